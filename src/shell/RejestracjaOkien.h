// The program's window classes and the libraries that register them. Every window library
// offers one `RejestrujOkna...()` function; the shell calls them all at start, before the menu
// and the start panel ask the factory what exists. A test checks that every class asked for
// by name is registered once the library that owns it is built in. Main (GUI) thread only.
#pragma once

#include "shell/uMain.h"
#include "ui/WindowFactory.h"
#include "ui/uLurForm.h"

#include <string>
#include <vector>

namespace lurax {

// A window class that the menu, the start panel or another window opens by name, with the
// library that owns it ("estimate", "knr", "prices", "print", "wki", "shell", ...).
struct TOknoProgramu {
    const char* Klasa;
    const char* Biblioteka;
};
const std::vector<TOknoProgramu>& OknaProgramu();

// A window library built into the program and its registration function.
struct TBibliotekaOkien {
    const char* Nazwa;
    void (*Rejestruj)();
};
const std::vector<TBibliotekaOkien>& BibliotekiOkien();

// The shell's own windows (About, file associations).
void RejestrujOknaPowloki();
// The price-list windows, with the settings they keep in the program's settings.
void RejestrujOknaCen();
void RejestrujOknaPoziomowCen();
void RejestrujOknaMaleKosztorysu();
void RejestrujOknaOpcjiWydrukuProgramu();

// What the main window asks of an estimate window it holds (is it one, may it be tiled, ...).
void UstawOperacjeKosztorysu(TMainForm& main);

// Registers the windows of every library built in (idempotent).
void RejestrujOkna();

// Registers a plain window class of the shell: a new window owned by the asking window (else
// the main window) for each request. `T` is made with its default constructor.
template <class T>
void RejestrujProsteOkno(const std::string& nazwa) {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        QObject* owner = z.Zrodlo ? static_cast<QObject*>(z.Zrodlo) : MainForm();
        T* f = TLurForm::Create<T>(owner);
        f->show();
        return f;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<T*>(f) != nullptr; };
    WindowFactory().Zarejestruj(nazwa, k);
}

// The library that owns a class; empty for a class nobody owns.
std::string BibliotekaKlasy(const std::string& klasa);

}  // namespace lurax
