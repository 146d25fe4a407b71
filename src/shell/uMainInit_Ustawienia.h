// The first two steps of the main window's creation and the matching steps at its end:
// what the program carries is unpacked into the library folder, the settings file
// "LUR2006.INI" is placed in the copy's temporary folder with the saved window position
// moved into it, and at the end the settings file is saved (with a copy in the user's
// configuration folder, so a failed upload loses nothing) and the position written back to
// the user registry. Failures of the start raise EBladUruchomienia with the text to show.
// Main thread only.
#pragma once

#include <QRect>
#include <QSize>

#include <string>
#include <vector>

namespace lurax {

inline constexpr const char* kPlikUstawien = "LUR2006.INI";
inline constexpr const char* kKluczPozycji = "Software\\LuraxNET\\wndpos";

// Installation modes of "Instalacja"/"TrybInst": 0 normal work, 1..5 the install kinds.
int TrybInstalacji(const std::string& text);

// Copies every file of the given folders (Qt resource folders such as ":/lur" or folders on
// disk; missing ones are skipped) into `KatalogBibliotek`, which is created.
void RozpakujZasoby(const std::vector<std::string>& zrodla);
// The folders the program carries its files in: the resource folder ":/lur" and the
// installed data folder next to the program ("../share/lurax/lur/").
std::vector<std::string> ZrodlaZasobow();

struct TUstawieniaOkna {
    QRect Rect;  // the normal-state rectangle
    bool Maximized = true;
    int TrybInst = 0;
    bool Animacje = true;
    bool ObrazekMenu = true;
};

// Places and loads the settings file and computes the window position for the work area and
// the screen size.
TUstawieniaOkna UstawPlikUstawien(const QRect& workArea, const QSize& screen);
// The default rectangle of the work area.
QRect DomyslnyProstokat(const QRect& workArea, bool trybInstalacji);

// Section "MainForm" := the rectangle, the state and the screen size.
void ZapamietajPozycjeOkna(const QRect& normal, bool maximized, const QSize& screen);
// The registry copy of "MainForm" (deleted while the window is maximized).
void ZapiszPozycjeOkna(bool maximized);
// Saves the settings file and keeps a copy in the user's configuration folder.
void ZapiszPlikUstawien();

}  // namespace lurax
