/*
 * Moves the program's settings between an INI object and global variables by walking one table, in
 * which an entry names a section and key and holds a pointer to the variable, its default and its
 * direction. The same table serves reading, writing, resetting to defaults and listing the keys.
 * Values that differ between reading and writing, such as the rounding level, go through shadow
 * variables that ZapiszUstawienia fills just before it walks the table. The price service's
 * password bypasses the table and goes to the secret store, governed by g_hasloZnane.
 * WczytajUstawienia should run before ZapiszUstawienia, since writing stores whatever the
 * variables hold at that moment.
 */
#include "shell/Ustawienia.h"

#include "estimate/KosztWlasne.h"
#include "print/Jednostki.h"
#include "print/UstawieniaPodgladu.h"
#include "print/WydrukiWermat.h"
#include "ui/edit/kalk.h"

#include "core/CpLiteral.h"
#include "core/Katalogi.h"
#include "core/OstatnieKatalogi.h"
#include "core/ProgramState.h"
#include "core/StartUtils.h"
#include "core/ext_EMail.h"
#include "core/ext_Liczby.h"
#include "ui/uErrorDlg.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <type_traits>
#include <variant>

namespace lurax {

namespace {

// How a key is read and written.
enum class Typ { Bool, Int, Kolor, Real, Tekst };
// Read and write by the routines here, or only one of them.
enum Kierunek : unsigned { kCzyt = 1, kPis = 2, kOba = 3 };

// Colours are int too (std::int32_t is int here), told apart by the type only.
static_assert(std::is_same_v<std::int32_t, int>);
using Wskaznik = std::variant<bool*, int*, Extended*, std::string*>;
using Wartosc = std::variant<bool, int, Extended, std::string>;

// One row of the table. The alternatives held in zmienna and domyslna must both match typ, because
// std::get throws std::bad_variant_access on a mismatch; the helpers B, I, K, KluczReal and T
// guarantee the match. The row doesn't own the variable or the two names, so they must last as
// long as the table does, which is until the program ends.
struct Klucz {
    const char* sekcja;
    const char* nazwa;
    Typ typ;
    Wskaznik zmienna;
    Wartosc domyslna;
    unsigned kierunek = kOba;
};

constexpr const char* kInst = "Instalacja";
constexpr const char* kPS = "ParametrySystemu";
constexpr const char* kUK = "UstawieniaKosztorys";
constexpr const char* kUC = "UstawieniaCenniki";
constexpr const char* kUD = "UstawieniaDrukarki";
constexpr const char* kUO = "UstawieniaOgolne";
constexpr const char* kKK = "KoloryKosztorys";
constexpr const char* kPI = "PokazInfo";

// Variables written under a key whose value is computed at the write, not kept.
int g_poziomDoZapisu = 5;
// Errors of this run alone, written as "LastErrCounter"; the total over all runs is
// ParametrySystemu.ErrorCounter.
int g_ostatnieBledy = 0;
bool g_zapisCenWlasnych = false;
// Kept apart from PoprzedniaWersja, so that a save leaves the version read from the file intact
// for the rest of the run.
std::string g_wersjaDoZapisu;
// This run's errors already added to "ErrorCounter".
int g_bledyDodane = 0;
// Set as the last step of WczytajUstawienia, so a read that throws part way on a first load leaves
// it false.
bool g_wczytane = false;
// A password was known when the settings were read: it is kept at the write.
bool g_hasloZnane = false;

// The helpers tie the type of the variable to that of its default, so a row with a wrong pair
// doesn't compile. Without a last argument a key is both read and written.
Klucz B(const char* s, const char* n, bool* v, bool d, unsigned k = kOba) { return {s, n, Typ::Bool, v, d, k}; }
Klucz I(const char* s, const char* n, int* v, int d, unsigned k = kOba) { return {s, n, Typ::Int, v, d, k}; }
Klucz K(const char* n, std::int32_t* v, std::int32_t d) { return {kKK, n, Typ::Kolor, v, d, kOba}; }
Klucz KluczReal(const char* s, const char* n, Extended* v, Extended d) { return {s, n, Typ::Real, v, d, kOba}; }
// The default is taken as std::string so that a literal such as "" reaches the variant as text and
// not as a pointer, which could convert to bool.
Klucz T(const char* s, const char* n, std::string* v, std::string d, unsigned k = kOba) {
    return {s, n, Typ::Tekst, v, std::move(d), k};
}

// The installation and the system parameters.
std::vector<Klucz> KluczeSystemu() {
    // The rows point into the global object, while the defaults are copied from a freshly built
    // one, dps, so changing an initial value in the struct changes the default here as well. A row
    // must not point into dps, which dies on return. "PoprzedniaWersja" has two rows: one reads
    // into PoprzedniaWersja, the other writes from g_wersjaDoZapisu.
    auto& ps = ParametrySystemu;
    const TParametrySystemu dps;
    return {
        I(kInst, "SymbKos1", &SymbKos1, 3),
        I(kInst, "SymbKos2", &SymbKos2, 2),
        B(kPS, "SlownikWspolny", &WspolnySlownik, true),
        B(kPS, "Podpowiedzi", &ps.Podpowiedzi, dps.Podpowiedzi),
        B(kPS, "Animacje", &ps.Animacje, dps.Animacje),
        B(kPS, "ObrazekMenu", &ps.ObrazekMenu, dps.ObrazekMenu),
        B(kPS, "DormantBmps", &ps.DormantBmps, dps.DormantBmps),
        I(kPS, "PoprzednieUruchomienie", &ps.PoprzednieUruchomienie, dps.PoprzednieUruchomienie),
        T(kPS, "PoprzedniaWersja", &PoprzedniaWersja, "", kCzyt),
        T(kPS, "PoprzedniaWersja", &g_wersjaDoZapisu, "", kPis),
        I(kPS, "ErrorCounter", &ps.ErrorCounter, dps.ErrorCounter),
        I(kPS, "LastErrCounter", &g_ostatnieBledy, 0, kPis),
        I(kPS, "Wydruki_WspMM", &ps.Wydruki_WspMM, dps.Wydruki_WspMM),
    };
}

// The estimate settings.
std::vector<Klucz> KluczeKosztorysow() {
    // Variables outside the struct, such as CoIleAutoZapis, have their defaults given as literals
    // in their rows. "PoziomZaokraglania" and "ZapisCenWlasnych" are kPis rows: what the file
    // holds for them is not read back, and ZapiszUstawienia sets their shadow variables before
    // each write.
    auto& uk = UstawieniaKosztorys;
    const TUstawieniaKosztorys duk;
    return {
        I(kUK, "CoIleAutoZapis", &CoIleAutoZapis, 10),
        I(kUK, "MaxKopieWermata", &MaxKopieWermata, 10),
        I(kUK, "MaxKopieDysk", &MaxKopieDysk, 3),
        I(kUK, "CoIleNumPozycji", &uk.CoIleNumPozycji, duk.CoIleNumPozycji),
        I(kUK, "CoIleNumSklad", &uk.CoIleNumSklad, duk.CoIleNumSklad),
        I(kUK, "PoziomZaokraglania", &g_poziomDoZapisu, 5, kPis),
        B(kUK, "NowyKosPokazNAZiPC", &uk.NowyKosPokazNAZiPC, duk.NowyKosPokazNAZiPC),
        B(kUK, "PodsumowaniaPozI", &uk.PodsumowaniaPozI, duk.PodsumowaniaPozI),
        B(kUK, "ModZawartPozycji", &uk.ModZawartPozycji, duk.ModZawartPozycji),
        B(kUK, "SzybkieDopisPoz", &uk.SzybkieDopisPoz, duk.SzybkieDopisPoz),
        B(kUK, "KopiujCalySymbol", &uk.KopiujCalySymbol, duk.KopiujCalySymbol),
        B(kUK, "DomyslneBezZaokr", &DomyslneBezZaokr, true),
        B(kUK, "ZerowaIloscPoz", &uk.ZerowaIloscPoz, duk.ZerowaIloscPoz),
        B(kUK, "SprawdzNazwKos", &uk.SprawdzNazwKos, duk.SprawdzNazwKos),
        B(kUK, "WydrukiBezEdycji", &WydrukiBezEdycji, false),
        B(kUK, "KostreeDaty", &uk.KostreeDaty, duk.KostreeDaty),
        B(kUK, "SzablonyPodglad", &uk.SzablonyPodglad, duk.SzablonyPodglad),
        B(kUK, "KosztSzukPelne", &uk.KosztSzukPelne, duk.KosztSzukPelne),
        B(kUK, "ZapisCenWlasnych", &g_zapisCenWlasnych, false, kPis),
        B(kUK, "ImportATH_zostawNazwyPoz", &uk.ImportATH_zostawNazwyPoz, duk.ImportATH_zostawNazwyPoz),
    };
}

// The price list settings.
std::vector<Klucz> KluczeCennikow() {
    // The "icbUser" row also triggers the password step: ZapiszUstawienia compares key names and
    // calls ZapiszHasloICB after this one. Renaming or removing the row would stop the password
    // from being stored or deleted.
    auto& uc = UstawieniaCenniki;
    const TUstawieniaCenniki duc;
    return {
        T(kUC, "PozCenMA1", &uc.PozCenMA1, duc.PozCenMA1),
        T(kUC, "PozCenMA2", &uc.PozCenMA2, duc.PozCenMA2),
        T(kUC, "PozCenMA3", &uc.PozCenMA3, duc.PozCenMA3),
        T(kUC, "PozCenSP1", &uc.PozCenSP1, duc.PozCenSP1),
        T(kUC, "PozCenSP2", &uc.PozCenSP2, duc.PozCenSP2),
        T(kUC, "PozCenSP3", &uc.PozCenSP3, duc.PozCenSP3),
        T(kUC, "PozCenSJ", &uc.PozCenSJ, duc.PozCenSJ),
        T(kUC, "PozCenRO", &uc.PozCenRO, duc.PozCenRO),
        T(kUC, "PozCenNA", &uc.PozCenNA, duc.PozCenNA),
        T(kUC, "PozCenCR2", &uc.PozCenCR2, duc.PozCenCR2),
        T(kUC, "PozCenCR2s", &uc.PozCenCR2s, duc.PozCenCR2s),
        B(kUC, "MaterNoweNazwy", &uc.MaterNoweNazwy, duc.MaterNoweNazwy),
        B(kUC, "NormyPokazCeny", &NormyPokazCeny, true),
        B(kUC, "NorScNoweNazwy", &NorScNoweNazwy, true),
        B(kUC, "UkryjZeroweCeny", &uc.UkryjZeroweCeny, duc.UkryjZeroweCeny),
        T(kUC, "DodKolumnyMA", &uc.DodKolumnyMA, duc.DodKolumnyMA),
        B(kUC, "icbLocal", &uc.icbLocal, duc.icbLocal),
        T(kUC, "icbFile", &uc.icbFile, duc.icbFile),
        T(kUC, "icbAddr", &uc.icbAddr, duc.icbAddr),
        T(kUC, "icbUser", &uc.icbUser, duc.icbUser),
        // "icbPass" is handled apart: it never goes into the file.
    };
}

// The printer settings.
std::vector<Klucz> KluczeDrukarki() {
    // The key names are the file's format and need not match the fields: "2str" fills DwieStrony.
    // Renaming a key makes existing files fall back to the default for it.
    auto& ud = UstawieniaDrukarki;
    const TUstawieniaDrukarki dud;
    return {
        T(kUD, "NazDr", &ud.NazDr, dud.NazDr),
        I(kUD, "Tryb", &ud.Tryb, dud.Tryb),
        B(kUD, "Odwr", &ud.Odwr, dud.Odwr),
        B(kUD, "Odwr2", &ud.Odwr2, dud.Odwr2),
        B(kUD, "2str", &ud.DwieStrony, dud.DwieStrony),
        B(kUD, "NoAbort", &ud.NoAbort, dud.NoAbort),
        B(kUD, "NoEMF", &ud.NoEMF, dud.NoEMF),
        B(kUD, "Kolor", &ud.Kolor, dud.Kolor),
        I(kUD, "Kopie", &ud.Kopie, dud.Kopie),
    };
}

// The general settings.
std::vector<Klucz> KluczeOgolne() {
    auto& uo = UstawieniaOgolne;
    const TUstawieniaOgolne duo;
    // The table keeps pointers into this object, so OstatnieKatalogi() must return the same
    // long-lived object on each call.
    TOstatnieKatalogi& ok = OstatnieKatalogi();
    return {
        B(kUO, "JestLuraxDOS", &uo.JestLuraxDOS, duo.JestLuraxDOS),
        T(kUO, "KatalogLurDOS", &uo.KatalogLurDOS, duo.KatalogLurDOS),
        T(kUO, "KonwerterDOS", &uo.KonwerterDOS, duo.KonwerterDOS),
        T(kUO, "KatalogKALold", &uo.KatalogKALold, duo.KatalogKALold),
        T(kUO, "KatAktual", &uo.KatAktual, duo.KatAktual),
        T(kUO, "KatDokopCenyKw", &uo.KatDokopCenyKw, duo.KatDokopCenyKw),
        T(kUO, "KatDokopPozCen", &uo.KatDokopPozCen, duo.KatDokopPozCen),
        T(kUO, "KatDokopKoszt", &uo.KatDokopKoszt, duo.KatDokopKoszt),
        T(kUO, "KatWykopKoszt", &uo.KatWykopKoszt, duo.KatWykopKoszt),
        T(kUO, "KatImportATH", &uo.KatImportATH, duo.KatImportATH),
        T(kUO, "KatExportATH", &uo.KatExportATH, duo.KatExportATH),
        T(kUO, "KatExportXLS", &uo.KatExportXLS, duo.KatExportXLS),
        T(kUO, "KatZapisWydr", &ok.ZapisWydrukow, ""),
        T(kUO, "KatOtwWydr", &ok.OtwarcieWydrukow, ""),
        T(kUO, "KatZapisPDF", &ok.ZapisPdf, ""),
        T(kUO, "KatExcelWydr", &ok.EksportExcel, ""),
        T(kUO, "KatKolory", &ok.Kolory, ""),
        T(kUO, "KatStyle", &ok.Style, ""),
        T(kUO, "KatTeksty", &ok.Teksty, ""),
        T(kUO, "KatObrazki", &ok.Obrazki, ""),
        T(kUO, "PlikDBEdit", &uo.PlikDBEdit, duo.PlikDBEdit),
        B(kUO, "FiltrowanieKart", &uo.FiltrowanieKart, duo.FiltrowanieKart),
        KluczReal(kUO, "KalkMnoz", &uo.KalkMnoz, duo.KalkMnoz),
        KluczReal(kUO, "KalkDziel", &uo.KalkDziel, duo.KalkDziel),
        KluczReal(kUO, "KalkPlus", &uo.KalkPlus, duo.KalkPlus),
        KluczReal(kUO, "KalkMinus", &uo.KalkMinus, duo.KalkMinus),
    };
}

// The estimate window colours.
std::vector<Klucz> KluczeKolorow() {
    // The section also holds a "wersja" key, which has no row here; ZapiszUstawienia adds it
    // itself.
    auto& kk = KoloryKosztorys;
    const TKoloryKosztorys dkk;
    return {
        K("bcGridHdr", &kk.bcGridHdr, dkk.bcGridHdr),
        K("fcGridHdr", &kk.fcGridHdr, dkk.fcGridHdr),
        K("bcWybrany", &kk.bcWybrany, dkk.bcWybrany),
        K("fcWybrany", &kk.fcWybrany, dkk.fcWybrany),
        K("bcZazn", &kk.bcZazn, dkk.bcZazn),
        K("fcZazn", &kk.fcZazn, dkk.fcZazn),
        K("bcWklejony", &kk.bcWklejony, dkk.bcWklejony),
        K("bcNagKoszt", &kk.bcNagKoszt, dkk.bcNagKoszt),
        K("bcGrupy", &kk.bcGrupy, dkk.bcGrupy),
        K("bcPozycje", &kk.bcPozycje, dkk.bcPozycje),
        K("bcPozScal", &kk.bcPozScal, dkk.bcPozScal),
        K("bcSkladniki", &kk.bcSkladniki, dkk.bcSkladniki),
        K("bcSrodki", &kk.bcSrodki, dkk.bcSrodki),
        K("fcR", &kk.fcR, dkk.fcR),
        K("fcM", &kk.fcM, dkk.fcM),
        K("fcS", &kk.fcS, dkk.fcS),
        K("fcT", &kk.fcT, dkk.fcT),
    };
}

// Which hints are shown.
std::vector<Klucz> KluczeInfo() {
    // "WysylkaEMail" fills a variable outside the struct, PokazujInfoEMail, hence its literal
    // default.
    const TPokazInfoUstawienia dpi;
    return {
        B(kPI, "WysylkaEMail", &PokazujInfoEMail, true),
        B(kPI, "KosF4MatPopr", &PokazInfoUstawienia.KosF4MatPopr, dpi.KosF4MatPopr),
        B(kPI, "KosF4SprPopr", &PokazInfoUstawienia.KosF4SprPopr, dpi.KosF4SprPopr),
        B(kPI, "KosF4NorPopr", &PokazInfoUstawienia.KosF4NorPopr, dpi.KosF4NorPopr),
        B(kPI, "cenSzukajPodpowiedz", &PokazInfoUstawienia.cenSzukajPodpowiedz, dpi.cenSzukajPodpowiedz),
    };
}

// The schema in the order of reading and writing.
const std::vector<Klucz>& Schemat() {
    // Built once, on the first call, and shared by reading, writing, resetting and listing. The
    // rows hold pointers, not values, so the table stays correct as the variables change.
    static const std::vector<Klucz> schemat = [] {
        std::vector<Klucz> v;
        // A new group of keys must be added to this list to take part in anything; its place here
        // decides when its keys are read and written.
        for (auto czesc : {KluczeSystemu, KluczeKosztorysow, KluczeCennikow, KluczeDrukarki, KluczeOgolne,
                           KluczeKolorow, KluczeInfo})
            for (auto& k : czesc()) v.push_back(std::move(k));
        return v;
    }();
    return schemat;
}

// Assigns the variable even when the key is absent, since the Ini routines then return the
// default. Reading a second file therefore leaves no values over from the first.
void Czytaj(TMyIniFile& ini, const Klucz& k) {
    const TMyIniSection& s = ini.Section(k.sekcja);
    switch (k.typ) {
        case Typ::Bool: *std::get<bool*>(k.zmienna) = IniReadBool(s, k.nazwa, std::get<bool>(k.domyslna)); break;
        case Typ::Int:
        // Colours share the integer reader, which must accept the form that IniWriteHex produces
        // in Zapisz.
        case Typ::Kolor: *std::get<int*>(k.zmienna) = IniReadInt(s, k.nazwa, std::get<int>(k.domyslna)); break;
        case Typ::Real:
            *std::get<Extended*>(k.zmienna) = IniReadFloat(s, k.nazwa, std::get<Extended>(k.domyslna));
            break;
        case Typ::Tekst:
            *std::get<std::string*>(k.zmienna) = IniReadStr(s, k.nazwa, std::get<std::string>(k.domyslna));
            break;
    }
}

// The counterpart of Czytaj: stores the variable's present value, even when it equals the default.
void Zapisz(TMyIniFile& ini, const Klucz& k) {
    TMyIniSection& s = ini.Section(k.sekcja);
    switch (k.typ) {
        case Typ::Bool: IniWriteBool(s, k.nazwa, *std::get<bool*>(k.zmienna)); break;
        case Typ::Int: IniWriteInt(s, k.nazwa, *std::get<int*>(k.zmienna)); break;
        case Typ::Kolor: IniWriteHex(s, k.nazwa, *std::get<int*>(k.zmienna)); break;
        case Typ::Real: IniWriteFloat(s, k.nazwa, *std::get<Extended*>(k.zmienna)); break;
        case Typ::Tekst: IniWriteStr(s, k.nazwa, *std::get<std::string*>(k.zmienna)); break;
    }
}

// Picks the default by the pointed-to type, so numbers and colours need no separate case: for an
// int* V is int, and the int alternative of domyslna is copied.
void UstawDomyslna(const Klucz& k) {
    std::visit(
        [&k](auto* zmienna) {
            using V = std::remove_pointer_t<decltype(zmienna)>;
            *zmienna = std::get<V>(k.domyslna);
        },
        k.zmienna);
}

// Asks the installed service first, then the error dialog, and gives 0 while no dialog exists.
// ZapiszUstawienia takes the result as a running total, not as the errors since the last call.
int BledyTegoUruchomienia() {
    if (auto& f = UstawieniaUslugi().BledyTegoUruchomienia) return f();
    const TErrorDlg* dlg = ErrorDlg();
    return dlg ? dlg->Log.ErrorCount : 0;
}

std::string WersjaDoZapisu() {
    if (auto& f = UstawieniaUslugi().WersjaProgramu) return f();
    return WersjaProgramuNET();
}

// The price service's password: a value still in the file (written by an older version)
// moves to the secret store; otherwise the store's value is taken.
void CzytajHasloICB(TMyIniFile& ini) {
    // A non-empty value in the file wins over the secret store. An empty one, which is what
    // ZapiszHasloICB leaves behind, counts as absent and leads to the store. The file's text isn't
    // touched here; it is blanked at the next write.
    const TUstawieniaUslugi& u = UstawieniaUslugi();
    std::string zPliku;
    if (IniFindValue(ini.Section(kUC), "icbPass", zPliku) && !zPliku.empty()) {
        UstawieniaCenniki.icbPass = zPliku;
        if (u.ZapiszSekret) u.ZapiszSekret(kSekretICB, zPliku);
    } else {
        // With no store installed, or no secret in it, the password becomes empty, so one left
        // from an earlier read doesn't linger.
        const std::optional<std::string> zSejfu = u.CzytajSekret ? u.CzytajSekret(kSekretICB) : std::nullopt;
        UstawieniaCenniki.icbPass = zSejfu.value_or(std::string());
    }
    // This choice decides whether the next save keeps the secret or deletes it.
    g_hasloZnane = !UstawieniaCenniki.icbPass.empty();
}

// Stores the password only when it is both wanted and non-empty; in the other cases the stored
// secret is deleted. g_hasloZnane starts out false, so a save made before CzytajHasloICB has run,
// or before UstawPamietajHaslo(true), removes the secret.
void ZapiszHasloICB(TMyIniFile& ini) {
    const TUstawieniaUslugi& u = UstawieniaUslugi();
    // The key stays, empty, so that the section keeps its shape for other versions.
    IniWriteStr(ini.Section(kUC), "icbPass", "");
    const std::string& haslo = UstawieniaCenniki.icbPass;
    if (g_hasloZnane && !haslo.empty()) {
        if (u.ZapiszSekret) u.ZapiszSekret(kSekretICB, haslo);
    } else if (u.UsunSekret) {
        u.UsunSekret(kSekretICB);
    }
}

}  // namespace

bool PamietajHaslo() { return g_hasloZnane; }
// Changes the flag alone. The secret store follows at the next ZapiszUstawienia, so clearing the
// flag leaves the password usable in memory for this run.
void UstawPamietajHaslo(bool pamietaj) { g_hasloZnane = pamietaj; }

// One shared object whose functions start out empty; each user tests a function before calling it.
// The secret store has to be installed before WczytajUstawienia, or a remembered password isn't
// found.
TUstawieniaUslugi& UstawieniaUslugi() {
    static TUstawieniaUslugi uslugi;
    return uslugi;
}

// The table is read first because the later steps pass on or override what it filled. The version
// rule compares plain text: "03.10.r" sorts before "03.11.r", and so does the empty text of a file
// with no version, so both get CoIleNumSklad 1 whatever the file says.
void WczytajUstawienia(TMyIniFile& ini) {
    for (const Klucz& k : Schemat())
        if (k.kierunek & kCzyt) Czytaj(ini, k);
    // Hands the two values just read to the code that applies them; filling the variables alone
    // isn't enough.
    SetSymbKos(SymbKos1, SymbKos2);
    UstawWydruki_WspMM(ParametrySystemu.Wydruki_WspMM);
    // The number fields' operand window remembers its last operands between runs.
    const TUstawieniaOgolne& uo = UstawieniaOgolne;
    // The order must be multiply, divide, plus, minus, the order of TPamiecKalk's fields. The cast
    // narrows Extended to Single, so a value may lose digits here.
    PamiecKalk() = {static_cast<Single>(uo.KalkMnoz), static_cast<Single>(uo.KalkDziel),
                    static_cast<Single>(uo.KalkPlus), static_cast<Single>(uo.KalkMinus)};
    // ErrorCounter now holds the file's total, which doesn't include this run, so the next save
    // must add all of this run's errors.
    g_bledyDodane = 0;
    // The key is written but not read, so each load starts at level 5 whatever level was saved.
    SetPoziomZaokraglania(5);
    // Own prices are never saved whatever the file says: the question stays on "never".
    TKosztWlasne::UstawZapisCen();
    CzytajHasloICB(ini);
    WczytajUstawieniaPodgladu(ini);
    // Files of versions before components were numbered by one keep their old step.
    if (PoprzedniaWersja < "03.11.r") UstawieniaKosztorys.CoIleNumSklad = 1;
    g_wczytane = true;
}

bool UstawieniaWczytane() { return g_wczytane; }

// First brings the computed and shadow variables up to date, then writes the rows, since Zapisz
// sees only what the row pointers lead to. Anything refreshed after the loop would reach the file
// one save late.
void ZapiszUstawienia(TMyIniFile& ini) {
    const TUstawieniaUslugi& u = UstawieniaUslugi();
    const int bledy = BledyTegoUruchomienia();
    // The date-time scale counts days, with the time of day as the fraction: 45000.75 is stored as
    // 45000.
    ParametrySystemu.PoprzednieUruchomienie = u.Dzisiaj ? u.Dzisiaj() : static_cast<int>(std::floor(Now()));
    // Adds only what is new since the last save. With 40 in the file and 3 errors so far, the
    // first save gives 43; if the run then reaches 5 errors, the next adds 5 - 3 and gives 45.
    ParametrySystemu.ErrorCounter += bledy - g_bledyDodane;
    g_bledyDodane = bledy;
    g_ostatnieBledy = bledy;
    g_wersjaDoZapisu = WersjaDoZapisu();
    // Copies the level in force, which the user may have changed since loading, into the variable
    // the row points to.
    g_poziomDoZapisu = PoziomZaokraglania;
    g_zapisCenWlasnych = false;
    const TPamiecKalk& kalk = PamiecKalk();
    // The operands change in PamiecKalk() during the run, while the rows point at these fields, so
    // they are copied back before writing.
    UstawieniaOgolne.KalkMnoz = kalk.Mnoz;
    UstawieniaOgolne.KalkDziel = kalk.Dziel;
    UstawieniaOgolne.KalkPlus = kalk.Plus;
    UstawieniaOgolne.KalkMinus = kalk.Minus;

    for (const Klucz& k : Schemat()) {
        // Leaves out the read-only row of "PoprzedniaWersja"; writing it would put the previous
        // version in the file before the other row replaced it.
        if (!(k.kierunek & kPis)) continue;
        Zapisz(ini, k);
        // Drops the spelling without the underscore, so the scale factor stands under one key. The
        // string_view makes this a comparison of text, not of pointers.
        if (std::string_view(k.nazwa) == "Wydruki_WspMM") IniDeleteKey(ini.Section(kPS), "WydrukiWspMM");
        if (std::string_view(k.nazwa) == "icbUser") ZapiszHasloICB(ini);
    }
    ZapiszUstawieniaPodgladu(ini);
    // "wersja" is written only when the colour section has none, so a version already there stays
    // through later saves, unlike "PoprzedniaWersja", which each save replaces.
    std::string wersja;
    if (!IniFindValue(ini.Section(kKK), "wersja", wersja)) IniWriteStr(ini.Section(kKK), "wersja", g_wersjaDoZapisu);
}

void WczytajUstawienia() { WczytajUstawienia(UstawieniaIni()); }
void ZapiszUstawienia() { ZapiszUstawienia(UstawieniaIni()); }

// Resets the rows that are read. The write-only ones lead to shadow variables that
// ZapiszUstawienia fills anew anyway.
void UstawieniaDomyslne() {
    for (const Klucz& k : Schemat())
        if (k.kierunek & kCzyt) UstawDomyslna(k);
    SetSymbKos(SymbKos1, SymbKos2);
    // The password has no row, so it is cleared by hand. The secret store isn't touched now, but
    // with g_hasloZnane false the next save deletes the secret there.
    UstawieniaCenniki.icbPass.clear();
    g_hasloZnane = false;
    g_bledyDodane = 0;
    g_wczytane = false;
    SetPoziomZaokraglania(5);
}

// Rows for the same section and key are merged into one description. "PoprzedniaWersja", with one
// row to read and one to write, comes out once with both flags true, while "PoziomZaokraglania"
// comes out as written but not read.
std::vector<TOpisKlucza> SchematUstawien() {
    std::vector<TOpisKlucza> opis;
    std::map<std::pair<std::string, std::string>, std::size_t> pozycje;  // a key read and written apart
    for (const Klucz& k : Schemat()) {
        // opis.size() is the index a new description will get. For a pair already known
        // try_emplace keeps the old index, so the flags below are added to the first description.
        const auto [it, nowy] = pozycje.try_emplace({k.sekcja, k.nazwa}, opis.size());
        if (nowy) opis.push_back({k.sekcja, k.nazwa, false, false});
        TOpisKlucza& o = opis[it->second];
        o.Czytany |= (k.kierunek & kCzyt) != 0;
        o.Zapisywany |= (k.kierunek & kPis) != 0;
    }
    // These two keys are written outside the table, so the loop can't find them; another key
    // handled that way has to be added here too.
    opis.push_back({kUC, "icbPass", false, true});
    opis.push_back({kKK, "wersja", false, true});
    return opis;
}

}  // namespace lurax
