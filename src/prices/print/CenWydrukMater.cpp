/*
 * Lays out the catalogue listing: a title, page headings and one line for each catalogue row in
 * the chosen range. `Przygotuj` first lets `Odczytaj` refresh the choices, then builds the
 * headings and the body; without a valid kind or a data set it adds neither. Headings and rows
 * share their column widths and the conditions for units and price columns, so a change to one
 * must be made in the other to keep them aligned. Progress is estimated from the digits of the
 * indexes, not from a count of rows.
 */
#include "prices/print/CenWydrukMater.h"

#include "core/units/zbiorJednos.h"
#include "catalogs/zbMater.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "print/WydrukKatalogu.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace lurax {
namespace {

constexpr int K = TWydrukMater::kKolumny;
// With units and three prices a line takes 9 + 9 + 42 + 3 * 10 = 90 of the 120 columns.
constexpr int kSymbol = 9, kJm = 9, kNazwa = 42, kCena = 10;

// The list's texts the system keeps in its printer letter code, all in one place.
struct TTekstyMater {
    std::string_view Tytul;
    std::string_view Naglowki[4];
};

const TTekstyMater& Teksty() {
    static const TTekstyMater t{
        "ZESTAWIENIE MATERIAŁÓW"_cpv,
        {"N A Z W Y   G A Ł Ę Z I"_cpv, "N A Z W Y   G R U P", "N A Z W Y   A S O R T Y M E N T Ó W"_cpv,
         "N A Z W Y   M A T E R I A Ł Ó W"_cpv},
    };
    return t;
}

bool ZUnitami(int rodzaj) { return rodzaj >= 2; }

}  // namespace

std::string TWydrukMater::Tytul() { return NaKodWewn(Teksty().Tytul); }

std::string TWydrukMater::NaglowekRodzaju(int rodzaj) {
    return rodzaj >= 0 && rodzaj <= 3 ? NaKodWewn(Teksty().Naglowki[rodzaj]) : std::string();
}

int TWydrukMater::PunktPostepu(const std::string& indeks, const char* pusty, char dopelnienie) {
    std::string s = Trim(indeks.substr(0, 5));
    if (s.empty()) s = pusty;
    // Padding to five places makes short and long indexes comparable: "12" becomes 12000 with '0'
    // and 12999 with '9', so a range from "12" to "12" still has a length of 999.
    s.resize(5, dopelnienie);
    int n = 0;
    // An own index may carry "+" (and a damaged one anything): only its leading digits count.
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) c = dopelnienie;
        n = n * 10 + (c - '0');
    }
    return n;
}

void TWydrukMater::UstawStyle() {
    TWydruk::UstawStyle();
    TStyle& s = Tekst().Style;
    StyleKatalogu(s, 140);
    s.UstawStyl("NagStart", 0, "Times New Roman", 0, 100);
}

void TWydrukMater::Przygotuj() {
    TWydruk::Przygotuj();
    // Runs before the check below because it may set `Rodzaj`, which starts at -1 and would end
    // the work there.
    if (Odczytaj) Odczytaj(*this);
    if (Rodzaj < 0 || Rodzaj > 3 || !Zbior) return;
    const bool ceny = Rodzaj == 3 && Ceny;
    // Widths count in the 120 columns of the list's own style, whatever style a field takes.
    Tekst().Korzen().Styl = "NORM";
    Naglowki(ceny);
    Tresc(ceny);
}

void TWydrukMater::Naglowki(bool ceny) {
    TMLineWydruk& d = Tekst();
    d.NowaLinia().DodajNaSrodku(Tytul(), K, "NagStart");
    for (int i = 0; i < 2; ++i) d.NowaLinia().DodajPole(K, "").SetStyl("NagStart");

    NaglowekStronyKatalogu(d, K, Dzis);
    TLinia& kolumny = d.NowaLiniaNaglowka();
    kolumny.DodajDoLewej("SYMBOL", kSymbol, "Nag2");
    if (ZUnitami(Rodzaj)) kolumny.DodajDoLewej("J. M.", kJm, "Nag2");
    kolumny.DodajDoLewej("    " + NaglowekRodzaju(Rodzaj), kNazwa, "Nag2");
    if (ceny)
        for (int n = 1; n <= 3; ++n)
            if (Zbior->JestCennik(n)) kolumny.DodajDoPrawej(Zbior->GetCennik(n), kCena, "Nag2");
    d.NowaLiniaNaglowka().DodajKreske(K, 2).SetStyl("Nag2");
    d.NowaLiniaNaglowka().DodajPole(K, "").SetStyl("Nag2");
}

void TWydrukMater::Tresc(bool ceny) {
    TZbMater& zb = *Zbior;
    // The mode and range are set anew on each build, since the data set is shared and may still
    // carry those of an earlier printout. `First` likewise brings the walk back from wherever it
    // last stopped.
    zb.UstawIndeks(static_cast<std::uint8_t>(Rodzaj));
    const std::string od = Trim(SymbOd), do_ = Trim(SymbDo);
    zb.SetRange({od}, {do_});
    if (!zb.Active()) zb.Open();
    zb.First();

    // An empty start counts as 10000 and an empty end as 99999.
    const int poczatek = PunktPostepu(od, "10", '0'), koniec = PunktPostepu(do_, "99", '9');
    int pozycja = -1;
    // Long lists run on across pages; the blank line before an upper row is dropped at the
    // top of a page.
    TMLine& blok = Tekst().NowyBlok();
    blok.Styl = "NORM";
    blok.Wstepne.MoznaDzielic = true;
    bool pierwszy = true;
    while (!zb.Eof() && !Przerwano()) {
        const bool wyzej = zb.Poziom() < zb.PoziomTrybu();
        const char* styl = wyzej ? "BOLD" : "NORM";
        // The first row gets no blank line of its own, as the page headings already end with one.
        if (wyzej && !pierwszy) {
            TLinia& odstep = blok.Wstepne.Dodaj(styl);
            odstep.Pomijaj = true;
            odstep.DodajPole(K, "");
        }
        pierwszy = false;
        TLinia& l = blok.Wstepne.Dodaj(styl);
        const std::string inde = TrimRight(zb.FieldByName("INDE").AsString());
        l.DodajDoLewej(inde, kSymbol);
        if (ZUnitami(Rodzaj)) {
            const std::string kod = Trim(zb.FieldByName("SJM").AsString());
            // Rows of levels 0 and 1, and rows without a unit code, get an empty cell, which keeps
            // the names in their column.
            const bool zJm = zb.Poziom() >= 2 && !kod.empty();
            l.DodajDoLewej(zJm ? NazwaJednostki(kod) : std::string(), kJm);
        }
        l.DodajDoLewej(NaKodWewn2(TrimRight(zb.FieldByName("NAZWA").AsString())), kNazwa);
        // Upper rows appear in the list of articles too, but get no price cells.
        if (ceny && zb.JestMaterialem())
            for (int n = 1; n <= 3; ++n)
                if (zb.JestCennik(n)) l.DodajDoPrawej(zb.CenaTekst(n), kCena);

        zb.Next();
        // The position comes from the row that is next to be printed and is held between the two
        // ends, because an index with few digits or other characters could fall outside them. In
        // the range "12" to "12", the row "1205" gives 12050, reported as 50 of 999. After the
        // last row it jumps to the end.
        const int p =
            zb.Eof() ? koniec
                     : std::max(poczatek, std::min(PunktPostepu(zb.FieldByName("INDE").AsString(), "0", '0'), koniec));
        // Neighbouring rows often share their first five digits, so the same position is not
        // reported twice.
        if (p != pozycja) {
            pozycja = p;
            DoProgress(p - poczatek, koniec - poczatek);
        }
    }
}

}  // namespace lurax
