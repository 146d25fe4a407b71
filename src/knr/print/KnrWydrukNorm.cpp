/*
 * Prints the installed norms as nested blocks by walking the catalogue one level at a time.
 * Przygotuj lets the dialog fill the fields, turns the typed range into a TZakresNorm, writes the
 * headings and starts DodajPoziom at the catalogues. DodajPoziom lists the entries below a prefix,
 * keeps those in the range and calls itself for each of them until the depth equals Rodzaj. The
 * one Wykaz object serves all depths, and a restart abandons the listing in progress, so each
 * level is read to its end before the next begins.
 */
#include "knr/print/KnrWydrukNorm.h"

#include "catalogs/zbiory.h"
#include "catalogs/zbNorma.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "print/WydrukKatalogu.h"

#include <vector>

namespace lurax {
namespace {

constexpr int kKolNorm = TWydrukNorm::kKolumny;
constexpr std::size_t kDlugoscKlucza = 13;
// Symbols hold digits, capital variant letters and "+"; nothing in a key sorts above this.
constexpr char kNajwyzszyZnak = 'Z';

// The key of a typed or listed symbol: dashes out, dots (open parts) as blanks, key order,
// trailing blanks cut.
std::string Klucz(const std::string& symbol) {
    // The fixed length of 13 gives the reordering every position to work on; shorter symbols are
    // filled with blanks and longer ones are cut. "K202-01" ends up as "K20201".
    std::string s = ZamienZnak(UsunZnak(symbol, '-'), '.', ' ');
    s.resize(kDlugoscKlucza, ' ');
    return TrimRight(SymbNormyNaKlucz(s));
}

std::string BezKresek(const std::string& symbol) { return TrimRight(UsunZnak(symbol, '-')); }

std::string Wyswietlany(const std::string& bezKresek) {
    std::string s = SymbNormyZKreskami(bezKresek);
    // A symbol of blanks gives an empty string, which Naglowki takes as no range to print.
    const auto p = s.find_first_not_of(' ');
    return p == std::string::npos ? std::string() : s.substr(p);
}

}  // namespace

// ---------------------------------------------------------------- the catalogue's level lists

TWykazNormZbioru::TWykazNormZbioru() = default;
// Defined here because the header only declares TZbNorma, and the unique_ptr needs the whole class
// to delete it.
TWykazNormZbioru::~TWykazNormZbioru() = default;

void TWykazNormZbioru::WykazRestart(const std::string& prefiks) {
    if (!zbNor_) zbNor_ = std::make_unique<TZbNorma>();
    int tryb = 0;
    // The prefix length without dashes, dots and trailing blanks picks what is listed: 0
    // catalogues, 4 chapters, 6 tables, 8 the norms of a table. So "K202-01" counts 6 and lists
    // tables. Other lengths are refused, as there is no level below them.
    switch (TrimRight(ZamienZnak(SymbNormyBezKresek(prefiks), '.', ' ')).size()) {
        case 0: tryb = TZbNorm::kKatalogi; break;
        case 4: tryb = TZbNorm::kRozdzialy; break;
        case 6: tryb = TZbNorm::kTablice; break;
        case 8: tryb = TZbNorm::kNormyWariantu; break;
        default: throw EZbiory("TZbiorNormowyDBF.WykazRestart - nieprawidłowy parametr ("_cp + prefiks + ")");
    }
    zbNor_->ZmienTryb(tryb, prefiks);
}

bool TWykazNormZbioru::WykazNastepny(std::string& symbol, std::string& nazwa, std::string& jm) {
    if (!zbNor_ || !zbNor_->NastepnaGrupa(symbol, nazwa, jm)) return false;
    // "brak" stands for no unit, and the unit column is left blank for it.
    if (jm == "brak") jm.clear();
    return true;
}

// ---------------------------------------------------------------- range

TZakresNorm::TZakresNorm(const std::string& od, const std::string& do_) {
    const std::string s = BezKresek(od), e = BezKresek(do_);
    KS = Klucz(od);
    // An end of "K20201" becomes "K20201ZZZZZZ+", 13 characters, and an empty end becomes twelve Z
    // and a plus, past every key. A full 13-character key is left alone and ends the range exactly
    // there.
    KE = Klucz(do_);
    // The open end reaches past every norm below it, those with variant letters and "+" too.
    if (KE.size() < kDlugoscKlucza) KE.resize(kDlugoscKlucza - 1, kNajwyzszyZnak), KE += '+';
    OdWys = Wyswietlany(s);
    DoWys = Wyswietlany(e);
}

// Cutting both ends to the symbol's length lets the headings above the range pass. For "K202-01"
// to "K202-03" the catalogue key "K202" meets "K202" on both sides; table "K2020305" is compared
// with "K20203ZZ" and passes; chapter "K20204" is above "K20203" and fails. Without the cut "K202"
// would sort below the start and its whole branch would be lost.
bool TZakresNorm::WZakresie(const std::string& symbol) const {
    const std::string k = Klucz(symbol);
    return k >= KS.substr(0, k.size()) && k <= KE.substr(0, k.size());
}

// ---------------------------------------------------------------- printout

std::string TWydrukNorm::Tytul(int rodzaj) {
    switch (rodzaj) {
        case 0: return NaKodWewn("WYKAZ ZAINSTALOWANYCH KATALOGÓW NORM"_cp);
        case 1: return NaKodWewn("WYKAZ ZAINSTALOWANYCH NORM - ROZDZIAŁY"_cp);
        case 2: return "WYKAZ ZAINSTALOWANYCH NORM - TABLICE";
        default: return "WYKAZ ZAINSTALOWANYCH NORM";
    }
}

void TWydrukNorm::UstawStyle() {
    TWydruk::UstawStyle();
    TStyle& s = Tekst().Style;
    // The catalogue's names and units are printed in the internal letter code the styles
    // decode: cp1250 has no place for the exponents of "m²" and "m³".
    s.UstawStyl("NORM", 0, "Courier New", 0, 120);
    s.UstawStyl("BOLD", 0, "Courier New", 1, 120);
    s.UstawStyl("Nag1", 0, "Times New Roman", 2, 150);
    s.UstawStyl("Nag2", 0, "Times New Roman", 0, 120);
}

void TWydrukNorm::Przygotuj() {
    TWydruk::Przygotuj();
    if (Odczytaj) Odczytaj(*this);
    // Any other kind leaves before the headings, so the document stays empty. The limit of 3 also
    // keeps the prefixes within the lengths WykazRestart accepts.
    if (Rodzaj < 0 || Rodzaj > 3) return;
    const TZakresNorm z(SymbOd, SymbDo);
    Tekst().Korzen().Styl = "Nag2";
    Naglowki(z);
    // Reset because the same object may be prepared more than once. razem_ starts at 1 for the top
    // listing and grows with every heading found, so the total rises while the walk goes on.
    zrobione_ = 0;
    razem_ = 1;
    TMLine& blok = Tekst().NowyBlok();
    blok.Styl = "NORM";
    blok.Wstepne.MoznaDzielic = true;
    DodajPoziom(blok, "", 0, z);
}

void TWydrukNorm::Naglowki(const TZakresNorm& z) {
    TMLineWydruk& d = Tekst();
    d.NowaLinia().DodajNaSrodku(Tytul(Rodzaj), kKolNorm, "Nag2");
    // The range line depends on the start symbol; equal ends are shown as a single symbol.
    if (!z.OdWys.empty()) {
        const std::string zakres =
            z.OdWys != z.DoWys ? "od \"" + z.OdWys + "\" do \"" + z.DoWys + "\"" : "\"" + z.OdWys + "\"";
        d.NowaLinia().DodajNaSrodku(zakres, kKolNorm, "Nag2");
    }
    for (int i = 0; i < 2; ++i) d.NowaLinia().DodajPole(kKolNorm, "").SetStyl("Nag2");

    NaglowekStronyKatalogu(d, kKolNorm, Dzis);
    TLinia& kolumny = d.NowaLiniaNaglowka();
    kolumny.DodajNaSrodku("S Y M B O L", 17, "Nag2");
    kolumny.DodajOdstep(3).SetStyl("Nag2");
    // The unit column appears from tables down, under the same condition as in DodajPoziom, which
    // keeps the names under their heading.
    if (Rodzaj >= 2) kolumny.DodajDoLewej("JEDN MIARY", 12, "Nag2");
    kolumny.DodajNaSrodku("N A Z W A", 60, "Nag2");
    d.NowaLiniaNaglowka().DodajKreske(kKolNorm, 2).SetStyl("Nag2");
}

// Depth 0 lists catalogues and each call goes one deeper; entries at depth Rodzaj are plain lines
// with nothing below. With Rodzaj 2 the catalogues and chapters are bold headings and the tables
// are the leaves.
void TWydrukNorm::DodajPoziom(TMLine& blok, const std::string& prefiks, int glebokosc, const TZakresNorm& z) {
    const char* styl = glebokosc < Rodzaj ? "BOLD" : "NORM";
    std::vector<TMLine*> podbloki;
    std::vector<std::string> symbole;
    Wykaz->WykazRestart(prefiks);
    std::string symbol, nazwa, jm;
    while (Wykaz->WykazNastepny(symbol, nazwa, jm)) {
        // A skipped entry is never gone into, so its whole branch is left out.
        if (!z.WZakresie(symbol)) continue;
        TMLine& b = blok.NowyBlok();
        b.Styl = styl;
        TLinia& l = b.NowaLinia();
        l.DodajDoLewej(symbol, 20);
        if (Rodzaj >= 2) l.DodajDoLewej(jm, 12);
        l.DodajDoLewej(nazwa, 60);
        if (glebokosc < Rodzaj) {
            ++razem_;
            // The block's address is kept while further blocks are added to the same parent, so
            // adding must not move those already there.
            podbloki.push_back(&b);
            symbole.push_back(symbol);
        }
    }
    // The listing is restarted for each level below, so the entries of this level are read
    // whole before going down.
    for (std::size_t i = 0; i < podbloki.size(); ++i) {
        ++zrobione_;
        DodajPoziom(*podbloki[i], symbole[i], glebokosc + 1, z);
        // The blank line goes into the heading's footer and so closes the group after all its
        // entries.
        podbloki[i]->Stopka.Dodaj(styl).DodajPole(20, "");
    }
    DoProgress(zrobione_, razem_);
}

}  // namespace lurax
