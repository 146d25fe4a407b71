/*
 * Builds the printed document of a cost table by turning its columns and rows into text fields on
 * a fixed grid. Przygotuj runs the steps in page order: title block, column header, rows, sum. The
 * header, the rows and the sum take their column widths from ustawTabSzer, and each skips the
 * columns it marks as negative. Column objects are shared by the whole table and bound to one cell
 * at a time, so a column must be bound to the right row before its width or text is read.
 */
#include "wki/WkiWydruk.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "platform/CodePage.h"
#include "wki/WkiKolumny.h"
#include "wki/WkiTabela.h"

namespace lurax {
namespace {

constexpr int K = TWkiWydruk::kKolumny;

void PustaLinia(TLinia& l) { l.DodajPole(K, " "); }

// In column headings "|" stands for a line break.
std::string Podpis(std::string s) {
    for (char& c : s)
        if (c == '|') c = '\n';
    return s;
}

}  // namespace

void TWkiWydruk::UstawStyle() {
    TWydruk::UstawStyle();
    TStyle& s = Tekst().Style;
    const char* tnr = "Times New Roman";
    s.UstawStyl("nagNazwa", 0, tnr, 1, 110).SetCharset(238);
    s.UstawStyl("nagOpis", 0, tnr, 0, 120).SetCharset(238);
    s.UstawStyl("nagTytul", 0x000000FF, tnr, 1, 80).SetCharset(238);
    s.UstawStyl("nagStr", 0, tnr, 2, 160).SetCharset(238);
    s.UstawStyl("nagTab", 0, tnr, 0, 140).SetCharset(238);
    // Wiersze builds these three names from the row's level, so they must stay numbered from 0 to
    // 2.
    s.UstawStyl("wiersz0", 0x00800000, tnr, 0, 110);
    s.UstawStyl("wiersz1", 0x00000080, tnr, 0, 110);
    s.UstawStyl("wiersz2", 0x00008080, tnr, 0, 110);
    s.UstawStyl("suma", 0, tnr, 0, 110);
    // The two odstep styles serve only the spacer lines around rows and sub-rows.
    s.UstawStyl("odstep1", 0, tnr, 0, 200);
    s.UstawStyl("odstep2", 0, tnr, 0, 300);
}

// Columns with a width of their own take it plus one for the gap; the others share what is left of
// the 110. With fixed widths 5, 8 and 6 the fixed part is 6 + 9 + 7 = 22, so two automatic columns
// get 44 each. A remainder of the division stays unused.
std::vector<int> TWkiWydruk::ustawTabSzer(TWkiWiersze* lista) {
    const int n = Tabela.Kolumny.Count();
    if (n > 11) throw EWkiError("TWydrukWki - ustawTabSzer - za dużo kolumn !"_cp);
    std::vector<int> szer(static_cast<std::size_t>(n), -1);
    int stale = 0, auto_ = 0;
    for (int i = 0; i < n; ++i) {
        TWkiKolumna& k = Tabela.Kolumny.Kolumna(i);
        if (!k.DoWydruku()) continue;
        // Fetching the cell binds the shared column to the list's first row, and the width is then
        // asked for that row. An empty list measures with no row bound.
        if (lista && lista->Count() > 0) lista->Wiersz(0).Komorka(i);
        else k.Wiaz(nullptr, {});
        const int w = k.SzerokoscWydruku();
        if (w <= 0) {
            szer[static_cast<std::size_t>(i)] = 0;
            ++auto_;
        } else {
            szer[static_cast<std::size_t>(i)] = w + 1;
            stale += w + 1;
        }
    }
    // If the fixed columns already fill the grid, the automatic ones get 0 rather than a negative
    // width, which would read as "left out".
    const int reszta = auto_ > 0 ? std::max(0, (K - stale) / auto_) : 0;
    // 0 can only mean an automatic column here: fixed ones are at least 2 and omitted ones are -1.
    for (int& w : szer)
        if (w == 0) w = reszta;
    return szer;
}

void TWkiWydruk::Przygotuj() {
    TWydruk::Przygotuj();
    Tekst().Korzen().Styl = "wiersz0";
    Tytulowe();
    Naglowek();
    TMLine& wiersze = Tekst().NowyBlok();
    wiersze.Styl = "wiersz0";
    wiersze.Wstepne.MoznaDzielic = true;
    Wiersze(Tabela.Wiersze, wiersze);
    Suma();
}

void TWkiWydruk::Tytulowe() {
    TMLineWydruk& d = Tekst();
    PustaLinia(d.NowaLinia());
    // The symbol is UTF-8 while the title is in the program's code page, so it is converted before
    // the two are joined.
    d.NowaLinia().DodajNaSrodku(AnsiUpperCase(Tytul) + "   " + FromUtf8(Tabela.Symbol()), K, "nagTytul");
    PustaLinia(d.NowaLinia());
    // Indent 20, label 20 and text 70 add up to the full 110 columns.
    auto wiersz = [&](const std::string& etykieta, const std::string& tekst, const char* styl) {
        TLinia& l = d.NowaLinia();
        l.DodajOdstep(20);
        l.DodajDoLewej(etykieta, 20, "nagOpis");
        l.DodajDoLewej(tekst, 70, styl);
    };
    if (!Tabela.CPVsymbol().empty()) wiersz("CPV: " + Tabela.CPVsymbol(), Tabela.CPVnazwa(), "nagOpis");
    if (!Tabela.Nazwa().empty()) wiersz("Nazwa inwestycji:", Tabela.Nazwa(), "nagNazwa");
    if (!Tabela.Lokalizacja().empty()) {
        wiersz("Lokalizacja:", Tabela.Lokalizacja(), "nagNazwa");
        TLinia& l = d.NowaLinia();
        // A second indent takes the place of the label, so this line starts under the location
        // text above.
        l.DodajOdstep(20);
        l.DodajOdstep(20);
        l.DodajDoLewej(Tabela.Lokalizacja2(), 70, "nagNazwa");
    }
}

void TWkiWydruk::Naglowek() {
    TMLineWydruk& d = Tekst();
    const std::vector<int> szer = ustawTabSzer(&Tabela.Wiersze);
    PustaLinia(d.NowaLinia());
    PustaLinia(d.NowaLinia());
    TLinia& strona = d.NowaLiniaNaglowka();
    // 45 on the left plus the field of 20 leaves 45 on the right, which centres the page number.
    strona.DodajOdstep(45);
    strona.DodajNaSrodku("Strona %n", 20, "nagStr").Rodzaj = TPole::rNumerStrony;
    d.NowaLiniaNaglowka().DodajKreske(K, 2).SetStyl("nagTab");
    TLinia& podpisy = d.NowaLiniaNaglowka();
    for (int i = 0; i < Tabela.Kolumny.Count(); ++i) {
        const int w = szer[static_cast<std::size_t>(i)];
        if (w < 0) continue;
        TWkiKolumna& k = Tabela.Kolumny.Kolumna(i);
        // Over right-aligned columns the caption is moved 3 to the right, nearer the figures, and
        // its field shortened to match: width 12 becomes 3 + 9. Columns of 4 or less have no room
        // for that.
        if (k.DoPrawej && w > 4) {
            podpisy.DodajOdstep(3);
            podpisy.DodajNaSrodku(Podpis(k.Naglowek), w - 3, "nagTab");
        } else {
            podpisy.DodajNaSrodku(Podpis(k.Naglowek), w, "nagTab");
        }
    }
    d.NowaLiniaNaglowka().DodajKreske(K, 2).SetStyl("nagTab");
}

// Prints one list and calls itself for the sub-rows, passing the row's own block so that the
// blocks nest like the rows. Widths are worked out anew for each list.
void TWkiWydruk::Wiersze(TWkiWiersze& lista, TMLine& blok) {
    const std::vector<int> szer = ustawTabSzer(&lista);
    const int lp = Tabela.Kolumny.Szukaj<TWkiKolLP>();
    for (int r = 0; r < lista.Count(); ++r) {
        TWkiWiersz& w = lista.Wiersz(r);
        TMLine& b = blok.NowyBlok();
        const int poziom = w.Poziom();
        b.Styl = "wiersz0";
        if (poziom == 0) b.NowaLinia().DodajNaSrodku(" ", K, "odstep1");
        // Rows deeper than level 2 share the style of level 2.
        const std::string styl = "wiersz" + std::to_string(std::min(poziom, 2));
        TLinia& l = b.NowaLinia();
        for (int i = 0; i < Tabela.Kolumny.Count(); ++i) {
            const int s = szer[static_cast<std::size_t>(i)];
            if (s < 0) continue;
            TWkiKolumna& k = w.Komorka(i);
            std::string tekst;
            try {
                tekst = k.TekstWydruku();
            } catch (const EWkiError&) {
                // A value waiting for its own price prints empty, as the grid shows it.
            }
            if (k.DoPrawej) l.DodajDoPrawej(tekst, s, styl);
            else l.DodajDoLewej(tekst, s, styl);
        }
        if (!w.Rozwiniety() || !w.MaPodwiersze()) continue;
        // The rule above the sub-rows starts after the "lp" column: if the columns up to it take
        // 6, the rule is 104 long. Omitted columns count as 0, not -1.
        int doLp = 0;
        for (int i = 0; i <= lp && i < Tabela.Kolumny.Count(); ++i)
            doLp += std::max(0, szer[static_cast<std::size_t>(i)]);
        TLinia& kreska = b.NowaLinia();
        kreska.DodajOdstep(doLp);
        kreska.DodajCienkaKreske(K - doLp);
        b.NowaLinia().DodajNaSrodku(" ", K, "odstep2");
        // Being a footer line of the block, it can be added before the sub-rows.
        b.NowaLiniaStopki().DodajNaSrodku(" ", K, "odstep2");
        Wiersze(w.Podwiersze(), b);
    }
}

void TWkiWydruk::Suma() {
    TMLineWydruk& d = Tekst();
    // The sum belongs to no row, so the widths are measured without one.
    const std::vector<int> szer = ustawTabSzer(nullptr);
    PustaLinia(d.NowaLiniaStopki());
    d.NowaLiniaStopki().DodajKreske(K);
    TLinia& l = d.NowaLiniaStopki();
    for (int i = 0; i < Tabela.Kolumny.Count(); ++i) {
        const int s = szer[static_cast<std::size_t>(i)];
        if (s < 0) continue;
        const bool prawa = Tabela.Kolumny.Kolumna(i).DoPrawej;
        const std::string tekst = Tabela.KomorkaRazem(i).TekstWydruku();
        if (prawa) l.DodajDoPrawej(tekst, s, "suma");
        else l.DodajDoLewej(tekst, s, "suma");
    }
    d.NowaLiniaStopki().DodajKreske(K);
}

}  // namespace lurax
