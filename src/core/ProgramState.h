// Program-wide state that the core, the engine and the catalogues read and the shell sets:
// folder names, the user's name, key state, the rounding level, settings-driven symbol
// lengths and a few settings read at start-up. Plain variables with setters, so tests and
// the shell set them. Main thread only, unless a variable says otherwise.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace lurax {

// Frees the object held in the variable (nothing when it holds none) and empties it.
template <typename T>
void FreeAndNil(std::unique_ptr<T>& p) {
    p.reset();
}

// ---- Folders. Each ends with the path separator when not empty.
inline std::string KatalogTmp;       // the running copy's temporary directory
inline std::string KatalogSys;       // its system-data sub-folder
inline std::string KatalogDanych;    // its data sub-folder
inline std::string KatalogWspolny;   // the shared folder (nothing assigns it: empty)
inline std::string KatalogCen;       // the price-level folder (empty: the current folder)
inline std::string KatalogNorm;      // the norm folder (empty: the current folder)
inline bool WspolnySlownik = false;  // the setting of a shared dictionary

// The work folder of the data folder: "ROB" under `KatalogDanych`, with a closing separator.
void KatalogRob(std::string& path);
std::string KatalogRob();
// The folder of the dictionary and card tables: the shared folder when the dictionary is
// shared, otherwise the data folder of the running copy.
std::string KatalogSlownika();

// ---- The user and the keyboard.
// The system's name of the user running the program (at most 128 characters); empty when
// the system does not give it. `SetNazwaUzytkownika` overrides it (tests, the shell).
void NazwaUzytkownika(std::string& name);
std::string NazwaUzytkownika();
void SetNazwaUzytkownika(std::string name);
void ResetNazwaUzytkownika();

enum class ModifierKey { Shift, Ctrl };
// Where the key state comes from: the shell installs the window system's query; without
// one no key counts as held. Safe to call from any thread once installed.
void SetKeyStateProvider(std::function<bool(ModifierKey)> provider);
bool IsShiftDown();
bool IsCtrlDown();
bool IsCtrlShiftDown();

// ---- Calculation.
// The rounding level 0..5: from which stage amounts are rounded to whole złoty instead of
// grosze (0 single resources, 1 unit values of an item, 2 final values of an item, 3 all
// values of a group, 4 only the estimate's final value, 5 always to one grosz).
// It is 5 after every start; the stored setting is never read back.
// Set on the main thread only; a calculation on another thread reads it and tells by the count of
// changes whether it changed (and perhaps came back) under it.
inline std::atomic<std::uint8_t> PoziomZaokraglania{5};
inline std::atomic<unsigned> ZmianyZaokraglania{0};
void SetPoziomZaokraglania(int level);  // clamped to 0..5, counted

// ---- Settings read at start-up ("ParametrySystemu" and "UstawieniaKosztorys").
inline std::string PoprzedniaWersja;  // the version that last wrote the settings
inline int MaxKopieWermata = 10;      // undo copies kept in memory
inline int MaxKopieDysk = 3;          // disk copies kept in the work folder
inline int CoIleAutoZapis = 10;       // autosave interval in minutes
inline bool DomyslneBezZaokr = false;

// ---- Catalogue windows ("UstawieniaCenniki").
inline bool NormyPokazCeny = true;  // the norms window prices the inputs of a norm
inline bool NorScNoweNazwy = true;  // the names window shows the second names of "A" catalogues

// ---- Estimate symbols ("Instalacja"): lengths of the first and second parts of the
// 8-character estimate symbol; the third part has the rest.
inline int SymbKos1 = 3;
inline int SymbKos2 = 2;
void SetSymbKos(int first, int second);

// ---- Default header lines of printouts.
inline std::string DomyslnyNaglowek1;
inline std::string DomyslnyNaglowek2;

// ---- Notices to the main window, installed by the shell. Without a handler a notice
// does nothing.
// Asks every window holding the price-level file of the kind (0..5) and symbol to let go
// of it; a window may refuse with a silent abort.
inline std::function<void(int kind, const std::string& symbol)> ZwolnijPoziomCen;
// Refreshes the account item of the main menu after a login.
inline std::function<void()> OdswiezKonto;

// Puts every variable above back to its value at program start (for tests).
void ResetProgramState();

}  // namespace lurax
