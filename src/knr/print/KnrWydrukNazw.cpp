/*
 * Builds the names printout in one pass over the records of a key range. Przygotuj lets the dialog
 * fill the fields, writes the headings, turns the typed symbols into keys, loads the prices when
 * there is a price list, and then asks Rekordy for one record after another. The level of a
 * record, found from its deepest part that is not blank, decides its style, the page breaks and
 * blank lines before it, and whether it carries a unit and a price. Linia lays out each record in
 * the column widths set by Naglowki, so the two must change together.
 */
#include "knr/print/KnrWydrukNazw.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "knr/KnrUsuwBlok.h"
#include "print/WydrukKatalogu.h"

namespace lurax {
namespace {

constexpr int kKolNazw = TWydrukNazNorm::kKolumny;

bool Pusta(const std::string& s) { return Trim(s).empty(); }

// Printed texts are in the printer letter code, which the styles' character set decodes (the
// unit names carry its superscripts).
std::string Druk(const std::string& cp1250) { return NaKodWewn2(cp1250); }

std::string NaglowekNazw(int rodzaj) {
    switch (rodzaj) {
        case 1: return Druk("N A Z W Y   R O Z D Z I A Ł Ó W"_cp);
        case 2: return "N A Z W Y   T A B E L E K";
        default: return "N A Z W Y   N O R M";
    }
}

// The name of the base unit of a code; nothing for a record without a unit.
std::string JednostkaWydruku(const std::string& sjm) {
    const std::string kod = Trim(sjm);
    return kod.empty() ? std::string() : NazwaJednostki(JednostkaPodstawowa(kod));
}

}  // namespace

// ---------------------------------------------------------------- records

int TRekordNazwy::Poziom() const {
    // Tested from the deepest part up, since a norm also has its table and chapter filled. The
    // variants and the plus do not affect the level.
    if (!Pusta(Kol)) return 3;
    if (!Pusta(Tab)) return 2;
    if (!Pusta(Roz)) return 1;
    return 0;
}

// Each part is padded to its width so that a blank one still holds its place: "K202", "01", "03",
// no table variant and column "05" give "K2020103 05". Without the padding the column would slide
// into the variant's position and the price lookup would miss.
std::string TRekordNazwy::Klucz() const {
    return TrimRight(PadRight(Kat, 4) + PadRight(Roz, 2) + PadRight(Tab, 2) + PadRight(War1, 1) + PadRight(Kol, 2) +
                     PadRight(War2, 1) + PadRight(Plus, 1));
}

// Here the column comes before the table variant, unlike in the key. A norm fills 17 characters
// (4+1+2+1+2+1+2+1+3); a table with variant A reads "K202-01-03-..-A.".
std::string TRekordNazwy::SymbolWydruku() const {
    const std::string kat = PadRight(Kat, 4), roz = PadRight(Roz, 2), tab = PadRight(Tab, 2);
    switch (Poziom()) {
        case 0: return kat;
        case 1: return kat + "-" + roz;
        case 2:
            // A table without a variant letter is shown as the names window shows it.
            if (Pusta(War1)) return kat + "-" + roz + "-" + tab;
            return kat + "-" + roz + "-" + tab + "-..-" + War1.substr(0, 1) + ".";
        default:
            return kat + "-" + roz + "-" + tab + "-" + PadRight(Kol, 2) + "-" + PadRight(War1, 1) + PadRight(War2, 1) +
                   PadRight(Plus, 1);
    }
}

// Exactly six characters are accepted and the letter ranges are plain ASCII, so small and Polish
// letters are refused.
bool PoprawnySymbolCennika(const std::string& symbol) {
    if (symbol.size() != 6 || symbol.compare(0, 2, "CR") != 0) return false;
    for (std::size_t i = 2; i < 6; ++i) {
        const char c = symbol[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

std::string CenaZCennika(const std::string& symbol, const std::string& jm, std::optional<Extended> cena) {
    if (!cena) return {};
    Extended x = *cena;
    const std::string kod = Trim(jm);
    try {
        // x is assigned only when the conversion succeeds, so after the exception it still holds
        // the list's price.
        x = PrzeliczJednostke(kod, JednostkaPodstawowa(kod), true, x);
    } catch (const EJednosError&) {
        // A norm of an unknown unit keeps the list's price as it stands.
    }
    return KwotaStr(symbol.empty() || symbol[0] != 'A', x);
}

// ---------------------------------------------------------------- printout

std::string TWydrukNazNorm::Tytul() const {
    // The first letter of the range's start alone chooses the wording. ZCenami also guards the use
    // of Cennik, which may be null.
    const bool a = !SymbOd.empty() && SymbOd[0] == 'A';
    if (a) return ZCenami() ? "CENNIK ELEMENTÓW SCALONYCH  "_cp + Cennik->Symbol() : "NAZWY ELEMENTÓW SCALONYCH"_cp;
    return ZCenami() ? "CENNIK ROBÓT "_cp + Cennik->Symbol() : "ZESTAWIENIE NAZW NORM";
}

void TWydrukNazNorm::UstawStyle() {
    TWydruk::UstawStyle();
    TStyle& s = Tekst().Style;
    StyleKatalogu(s);
}

void TWydrukNazNorm::Naglowki() {
    TMLineWydruk& d = Tekst();
    d.NowaLinia().DodajNaSrodku(Druk(Tytul()), kKolNazw, "Nag2");
    for (int i = 0; i < 2; ++i) d.NowaLinia().DodajPole(kKolNazw, "").SetStyl("Nag2");

    NaglowekStronyKatalogu(d, kKolNazw, Dzis);
    // The columns are 17+3 for the symbol, 12 for the unit, 60 for the name and 15 for the price,
    // 107 of the 120 available. Linia writes the symbol in one field of 20.
    TLinia& kolumny = d.NowaLiniaNaglowka();
    kolumny.DodajNaSrodku("S Y M B O L", 17, "Nag2");
    kolumny.DodajOdstep(3).SetStyl("Nag2");
    kolumny.DodajDoLewej("JEDN MIARY", 12, "Nag2");
    kolumny.DodajNaSrodku(NaglowekNazw(Rodzaj), 60, "Nag2");
    if (ZCenami()) kolumny.DodajDoPrawej("C E N A  ", 15, "Nag2");
    d.NowaLiniaNaglowka().DodajKreske(kKolNazw, 2).SetStyl("Nag2");
    d.NowaLiniaNaglowka().DodajPole(kKolNazw, "").SetStyl("Nag2");
}

void TWydrukNazNorm::Przygotuj() {
    TWydruk::Przygotuj();
    // This must run before any field is read, since it may change Rodzaj, the range and the price
    // list.
    if (Odczytaj) Odczytaj(*this);
    if (Rodzaj < 1 || Rodzaj > 3) return;
    const bool strony = OddzielneStrony && Rodzaj >= 2;
    Tekst().Korzen().Styl = "Nag2";
    Naglowki();

    const std::string od = KluczZakresu(SymbOd, false), do_ = KluczZakresu(SymbDo, true);
    // The prices are loaded before the walk because Linia asks for them record by record.
    if (ZCenami()) Cennik->Zakres(od, do_);
    Rekordy->Otworz(Rodzaj, od, do_);

    auto nowyBlok = [this](bool nowaStrona) -> TMLine& {
        TMLine& b = Tekst().NowyBlok();
        b.Styl = "NORM";
        b.NowaStrona = nowaStrona;
        b.Wstepne.MoznaDzielic = true;
        return b;
    };
    // A pointer, because the current block is replaced whenever a new page starts; the records
    // that follow go into the new block.
    TMLine* blok = &nowyBlok(false);
    TRekordNazwy r;
    bool pierwszy = true;
    int poprzedni = -1;
    std::string katalog;
    while (Rekordy->Nastepny(r)) {
        const int c = r.Poziom();
        // A chapter right under its catalogue's heading stays on that heading's page.
        const bool podKatalogiem = c == 1 && poprzedni == 0 && r.Kat == katalog;
        // Example with separate pages: catalogue A, its chapter 01, then chapter 02. The first
        // record stays in the opening block, chapter 01 follows its catalogue's heading and stays
        // there, and chapter 02 starts a page because the record before it is not a catalogue.
        if (strony && c < 2 && !pierwszy && !podKatalogiem) blok = &nowyBlok(true);
        // A blank line sets off each heading above the printed level, but not at the top of a
        // block, where it would only push the page down.
        if (c < Rodzaj && blok->Wstepne.Count() > 0) {
            TLinia& pusta = blok->NowaLinia();
            pusta.Styl = "BOLD";
            pusta.DodajPole(20, "");
        }
        Linia(*blok, r, c);
        pierwszy = false;
        poprzedni = c;
        // Copied out because r is filled anew by the next read.
        if (c == 0) katalog = r.Kat;
    }
}

void TWydrukNazNorm::Linia(TMLine& blok, const TRekordNazwy& r, int c) {
    const char* styl = c < Rodzaj ? "BOLD" : "NORM";
    TLinia& l = blok.NowaLinia();
    l.Styl = styl;
    l.DodajDoLewej(r.SymbolWydruku(), 20);
    if (c >= 2) l.DodajDoLewej(JednostkaWydruku(r.Sjm), 12);
    else l.DodajOdstep(12);
    l.DodajDoLewej(Druk(r.Nazwa), 60);
    // Only norms are priced. The printed symbol is passed for its first letter, which selects the
    // amount's format, while the price itself is found by the key.
    if (ZCenami() && c == 3) {
        const std::string symbol = r.SymbolWydruku();
        l.DodajDoPrawej(CenaZCennika(symbol, r.Sjm, Cennik->Cena(r.Klucz())), 15);
    }
}

}  // namespace lurax
