/*
 * Gives access to the program-wide state that needs more than a plain variable: derived folders,
 * the user's name, key state and the rounding level. A name set by a caller wins over the
 * system's, which is looked up once and kept. Key queries go through an installed provider under a
 * mutex; the user's name and the folders have no lock.
 */
#include "ProgramState.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <unistd.h>

namespace lurax {
namespace {

std::mutex gKeyMutex;
std::function<bool(ModifierKey)> gKeyProvider;

// Kept apart from the text so that an empty override still counts as one.
bool gUserOverridden = false;
std::string gUserOverride;

std::string ReadSystemUserName() {
    std::string name;
    passwd pw{};
    passwd* found = nullptr;
    char buf[4096];
    // A user without an entry gives 0 with `found` null. The name points into `buf`, so it is
    // copied out here.
    if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_name) name = found->pw_name;
    if (name.empty())
        if (const char* env = std::getenv("USER")) name = env;
    if (name.size() > 128) name.resize(128);
    return name;
}

// The process's user does not change while it runs; the look-up reads the user database
// (a file opened and parsed) and every new or cleared estimate asks for it.
const std::string& SystemUserName() {
    static const std::string name = ReadSystemUserName();
    return name;
}

bool KeyHeld(ModifierKey key) {
    // The provider runs with the mutex held, so it must not call these key routines itself: the
    // mutex is not recursive.
    std::lock_guard lock(gKeyMutex);
    return gKeyProvider && gKeyProvider(key);
}

}  // namespace

void KatalogRob(std::string& path) { path = KatalogDanych + "ROB/"; }

std::string KatalogRob() {
    std::string p;
    KatalogRob(p);
    return p;
}

std::string KatalogSlownika() { return WspolnySlownik ? KatalogWspolny : KatalogDanych; }

void NazwaUzytkownika(std::string& name) { name = gUserOverridden ? gUserOverride : SystemUserName(); }

std::string NazwaUzytkownika() {
    std::string n;
    NazwaUzytkownika(n);
    return n;
}

void SetNazwaUzytkownika(std::string name) {
    if (name.size() > 128) name.resize(128);
    gUserOverride = std::move(name);
    gUserOverridden = true;
}

void ResetNazwaUzytkownika() {
    gUserOverridden = false;
    gUserOverride.clear();
}

void SetKeyStateProvider(std::function<bool(ModifierKey)> provider) {
    std::lock_guard lock(gKeyMutex);
    gKeyProvider = std::move(provider);
}

bool IsShiftDown() { return KeyHeld(ModifierKey::Shift); }
bool IsCtrlDown() { return KeyHeld(ModifierKey::Ctrl); }
bool IsCtrlShiftDown() { return IsShiftDown() && IsCtrlDown(); }

void SetPoziomZaokraglania(int level) {
    PoziomZaokraglania = static_cast<std::uint8_t>(std::clamp(level, 0, 5));
    // Counted even when the clamped level equals the old one: 7 on top of 5 stores 5 again.
    ++ZmianyZaokraglania;
}

void SetSymbKos(int first, int second) {
    SymbKos1 = first;
    SymbKos2 = second;
}

void ResetProgramState() {
    KatalogTmp.clear();
    KatalogSys.clear();
    KatalogDanych.clear();
    KatalogWspolny.clear();
    KatalogCen.clear();
    KatalogNorm.clear();
    WspolnySlownik = false;
    ResetNazwaUzytkownika();
    // Without a provider both keys read as released.
    SetKeyStateProvider(nullptr);
    SetPoziomZaokraglania(5);
    PoprzedniaWersja.clear();
    MaxKopieWermata = 10;
    MaxKopieDysk = 3;
    CoIleAutoZapis = 10;
    DomyslneBezZaokr = false;
    SymbKos1 = 3;
    SymbKos2 = 2;
    DomyslnyNaglowek1.clear();
    DomyslnyNaglowek2.clear();
    ZwolnijPoziomCen = nullptr;
    OdswiezKonto = nullptr;
}

}  // namespace lurax
