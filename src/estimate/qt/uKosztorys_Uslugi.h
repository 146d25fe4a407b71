// What the estimate window and its parts need from the program around it
// (`TUslugiKosztorysu`): the shell fills the services at start, tests set what they exercise.
// Main (GUI) thread only.
#pragma once

#include "core/Types.h"
#include "estimate/KosztEdytorStan.h"
#include "estimate/KosztorysOkno.h"

#include <QPoint>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace lurax {

class TExplorer;
class TLurForm;

// What the window needs from the program around it; the shell fills it at start, tests set
// what they exercise. Without an entry the window does the plain thing named.
struct TUslugiKosztorysu {
    std::function<bool()> NowyKosPokazNAZiPC;  // false
    std::function<bool()> SprawdzNazwKos;      // false
    std::function<bool()> KostreeDaty;         // false
    std::function<void(bool)> UstawKostreeDaty;
    std::function<std::string()> DomenaILogin;        // mode 10's second caption
    std::function<bool()> Zalogowany;                 // false
    std::function<bool()> MainClosing;                // false
    std::function<bool(TLurForm*)> JestZrodlemKopii;  // the main window's copy source
    std::function<bool()> OknaRozmieszczone;          // false
    // Opens another class's window for the request (the main window's factory road).
    std::function<TLurForm*(const std::string& klasa, TLurForm* wlasciciel)> OtworzOkno;
    // Called after the estimate's own-price question is reset for a new estimate.
    std::function<void()> UstawZapisCen;
    // The program's estimate palette, read at every paint; the default palette without it.
    std::function<TKoloryKosztorysu()> Kolory;
    std::function<bool()> PodsumowaniaPozI;  // true
    std::function<bool()> ZostawNazwyATH;    // false: a native counterpart takes the catalogue's name
    // The main window's side-by-side command (switches tiling on or off).
    std::function<void()> Rozmiesc;
    // Pops a menu up and returns the item chosen (tests answer without a popup).
    std::function<QAction*(QMenu* menu, QPoint punkt)> WyborMenu;
    // The folder of the ATH import ("KatImportATH") and its keeping.
    std::function<std::string()> KatImportATH;
    std::function<void(const std::string&)> UstawKatImportATH;
    // Shows the file chooser (tests choose without it); true when a file was chosen.
    std::function<bool(TExplorer& chooser)> WybierzPlik;
    // Lists the problems of an ATH import (tests read them without the list window).
    std::function<void(const std::vector<std::string>& linie)> PokazProblemy;
    // Asks a number (the conversion factor of a paste); false when cancelled.
    std::function<bool(const std::string& caption, const std::string& prompt, Extended& x)> PodajLiczbe;
    // The row editor's settings, read at the start of every edit; the defaults without it.
    std::function<TUstawieniaEdytora()> UstawieniaEdytora;
    // An estimate window went (its estimate now heads the service's recent list).
    std::function<void()> OknoZamkniete;
};
TUslugiKosztorysu& UslugiKosztorysu();

// Pops a menu up and returns the item chosen (the services' `WyborMenu` answers in tests).
QAction* WybierzZMenu(QMenu* menu, QPoint punkt);
// The class of another family's window can be opened (its buttons stay disabled else).
bool KlasaOknaDostepna(const std::string& klasa);

}  // namespace lurax
