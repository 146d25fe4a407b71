// The program's window classes and the libraries that register them. Every window library
// offers one `RejestrujOkna...()` function; the shell calls them all at start, before the menu
// and the start panel ask the factory what exists. A test checks that every class asked for
// by name is registered once the library that owns it is built in. Main (GUI) thread only.
#pragma once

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

// Registers the windows of every library built in (idempotent).
void RejestrujOkna();

// The library that owns a class; empty for a class nobody owns.
std::string BibliotekaKlasy(const std::string& klasa);

}  // namespace lurax
