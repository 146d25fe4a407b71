// The program's settings: the process-wide variables that the settings file "LUR2006.INI"
// fills at start (`WczytajUstawienia`) and that are written back into it at exit
// (`ZapiszUstawienia`, into the settings object only; saving the file is the main window's).
// The keys, their types and their built-in defaults are one table (the settings schema),
// so reading and writing cannot drift apart. Keys this code does not know stay in the file.
//
// Passwords never go into the file, which the online service keeps for the user: the price
// service's password lives in the secret store, and without one only for the session.
// Main (GUI) thread only.
#pragma once

#include "core/MyIniFiles.h"
#include "core/Types.h"
#include "print/UstawieniaDrukarki.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lurax {

// ---- The variables, by section. Their initial values are the built-in defaults. Variables
// the core, the engine and the catalogue windows read live in core/ProgramState.h
// ("SymbKos1", "SymbKos2", "SlownikWspolny" = `WspolnySlownik`, "PoprzedniaWersja",
// "CoIleAutoZapis", "MaxKopieWermata", "MaxKopieDysk", "DomyslneBezZaokr", "NormyPokazCeny",
// the rounding level) and
// core/ext_EMail.h ("WysylkaEMail" = `PokazujInfoEMail`).

struct TParametrySystemu {
    bool Podpowiedzi = true;         // hints (balloons and tips) shown
    bool Animacje = true;            // start panel animations
    bool ObrazekMenu = true;         // start panel picture
    bool DormantBmps = true;         // kept in the file only
    int PoprzednieUruchomienie = 0;  // day number of the last run
    int ErrorCounter = 0;            // errors shown over all runs
    int Wydruki_WspMM = 180;         // scale factor of the printout layout
};

struct TUstawieniaKosztorys {
    int CoIleNumPozycji = 10;
    int CoIleNumSklad = 1;
    bool NowyKosPokazNAZiPC = false;
    bool PodsumowaniaPozI = true;
    bool ModZawartPozycji = false;
    bool SzybkieDopisPoz = false;
    bool KopiujCalySymbol = false;
    bool ZerowaIloscPoz = false;
    bool SprawdzNazwKos = true;
    bool KostreeDaty = false;  // the tree of estimates shows dates and authors
    bool SzablonyPodglad = true;
    bool KosztSzukPelne = false;
    bool ImportATH_zostawNazwyPoz = false;
};

// The price service's address when the settings name none.
inline constexpr const char* kDomyslnyAdresICB = "https://icb.example";

struct TUstawieniaCenniki {
    std::string PozCenMA1 = "?", PozCenMA2 = "?", PozCenMA3 = "?";
    std::string PozCenSP1 = "?", PozCenSP2 = "?", PozCenSP3 = "?";
    std::string PozCenSJ;
    std::string PozCenRO = "?";
    std::string PozCenNA = "?";
    std::string PozCenCR2, PozCenCR2s;
    bool MaterNoweNazwy = false;
    bool UkryjZeroweCeny = true;
    std::string DodKolumnyMA;  // the materials window's extra columns: " NAME," each
    bool icbLocal = false;
    std::string icbFile;
    std::string icbAddr = kDomyslnyAdresICB;
    std::string icbUser;
    std::string icbPass;  // in memory and in the secret store only
};

struct TUstawieniaOgolne {
    bool JestLuraxDOS = false;
    // Folders the user last chose; empty until then. Whoever proposes one passes it through
    // `platform::FolderOrDocuments`: empty, or a Windows drive path kept from an older
    // settings file, proposes the user's documents folder.
    std::string KatalogLurDOS;
    // The DOS edition's converter program (a path); none is installed with this program.
    std::string KonwerterDOS;
    std::string KatalogKALold;
    std::string KatAktual;
    std::string KatDokopCenyKw;
    std::string KatDokopPozCen;
    std::string KatDokopKoszt;
    std::string KatWykopKoszt;
    std::string KatImportATH;
    std::string KatExportATH;
    std::string KatExportXLS;
    std::string PlikDBEdit;
    bool FiltrowanieKart = false;
    Extended KalkMnoz = 1.0L, KalkDziel = 1.0L, KalkPlus = 0.0L, KalkMinus = 0.0L;
};

// Colours of the estimate window (Windows colour values, blue in the high byte).
struct TKoloryKosztorys {
    std::int32_t bcGridHdr = 0x008989F8, fcGridHdr = 0x00000000;
    std::int32_t bcWybrany = 0x00FF4040, fcWybrany = 0x00FFFFFF;
    std::int32_t bcZazn = 0x00F7F7F7, fcZazn = 0x000000FF;
    std::int32_t bcWklejony = 0x0033FF33, bcNagKoszt = 0x00AEDFF7;
    std::int32_t bcGrupy = 0x00C6ECD6, bcPozycje = 0x00DDF2F4;
    std::int32_t bcPozScal = 0x00F1E7C0, bcSkladniki = 0x00B8D7F5;
    std::int32_t bcSrodki = 0x00F5FFFF, fcR = 0x00D50000;
    std::int32_t fcM = 0x00004AD5, fcS = 0x00008000;
    std::int32_t fcT = 0x00000080;
};

struct TPokazInfoUstawienia {
    bool KosF4MatPopr = true;
    bool KosF4SprPopr = true;
    bool KosF4NorPopr = true;
    bool cenSzukajPodpowiedz = true;
};

inline TParametrySystemu ParametrySystemu;
inline TUstawieniaKosztorys UstawieniaKosztorys;
inline TUstawieniaCenniki UstawieniaCenniki;
inline TUstawieniaOgolne UstawieniaOgolne;
inline TKoloryKosztorys KoloryKosztorys;
inline TPokazInfoUstawienia PokazInfoUstawienia;

// ---- What the settings need from outside; each has a sound default.
struct TUstawieniaUslugi {
    // Today's day number (whole days of the date-time scale); default: today.
    std::function<int()> Dzisiaj;
    // The version written as "PoprzedniaWersja" and "wersja"; default `WersjaProgramuNET`.
    std::function<std::string()> WersjaProgramu;
    // Errors shown by the error dialog in this run; default: the dialog's count.
    std::function<int()> BledyTegoUruchomienia;
    // The secret store (keys and secrets cp1250). Without `Czytaj` nothing is remembered.
    std::function<std::optional<std::string>(const std::string& klucz)> CzytajSekret;
    std::function<bool(const std::string& klucz, const std::string& sekret)> ZapiszSekret;
    std::function<bool(const std::string& klucz)> UsunSekret;
};
TUstawieniaUslugi& UstawieniaUslugi();

// The secret store's key of the price service's password.
inline constexpr const char* kSekretICB = "icbPass";
// Whether the price service's password is remembered beyond the run (true after reading
// when one was found); set by its settings panel.
bool PamietajHaslo();
void UstawPamietajHaslo(bool pamietaj);

// Reads every key of the schema into its variable (the built-in default for an absent key
// or an unreadable number), then the rules: the rounding level becomes 5, a file written
// by a version before "03.11.r" numbers components by 1, a password found in the file moves
// to the secret store (the file loses it at the next write).
void WczytajUstawienia(TMyIniFile& ini);
// Writes every key of the schema into the settings object, in the schema's order; the main
// window writes "MainForm" itself. "ErrorCounter" grows by this run's errors not yet counted,
// so writing twice in one run counts each error once.
void ZapiszUstawienia(TMyIniFile& ini);
// True once `WczytajUstawienia` ran (until `UstawieniaDomyslne`).
bool UstawieniaWczytane();
// The same on the program's settings object (Ustawienia()).
void WczytajUstawienia();
void ZapiszUstawienia();

// Every variable above (and those of the core it fills) back to its built-in default; the
// error count starts again. For tests and a new user.
void UstawieniaDomyslne();

// ---- The schema itself, for tools and tests: section, key, and whether the routines above
// read and write it.
struct TOpisKlucza {
    std::string Sekcja, Klucz;
    bool Czytany, Zapisywany;
};
std::vector<TOpisKlucza> SchematUstawien();

}  // namespace lurax
