// The printout of the resource prices window.
#include "estimate/dialogs/prices/WydrukCenyInd.h"

#include "catalogs/zbKosztorys.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"

#include <cstdint>

namespace lurax {

namespace {

// The width in characters that the fields of a line have to add up to, in the header, in the price
// rows and in the band and sum lines alike. A width changed in one of them has to be changed in
// the others, or the columns no longer stand under each other.
constexpr int kSzer = 122;

// Windows colour values keep blue in the high byte.
constexpr std::int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

struct TKodPasa {
    const char* kod;
    const char* styl;
    std::string_view tytul;
};

// Bands, sums and totals in the order the window lists them.
const TKodPasa kKody[] = {
    {"R", "NAG_R", "ROBOCIZNA"_cpv},
    {"M", "NAG_M", "MATERIAŁY"_cpv},
    {"S", "NAG_S", "SPRZĘT"_cpv},
    // Works prices stand among the labour rows of the table.
    {"C", "NAG_R", "CENY ROBÓT"_cpv},
    {"SR", "NAG_C", "RAZEM Robocizna: "_cpv},
    {"SM", "NAG_C", "RAZEM Materiały: "_cpv},
    {"SS", "NAG_C", "RAZEM Sprzęt: "_cpv},
    {"CR", "NAG_C", "RAZEM Ceny Robót: "_cpv},
    {"KB", "NAG_C", "Koszty bezpośrednie: "_cpv},
    {"KZ", "NAG_C", "Koszty zakupu: "_cpv},
    {"KP", "NAG_C", "Koszty pośrednie: "_cpv},
    {"ZY", "NAG_C", "Zysk: "_cpv},
    {"RZ", "NAG_C", "WARTOŚĆ KOSZTORYSU"_cpv},
};

// Gives null for a code outside the table; BlokKodu then prints the code itself in the style
// "NAG_C".
const TKodPasa* Pas(const std::string& kod) {
    for (const TKodPasa& p : kKody)
        if (kod == p.kod) return &p;
    return nullptr;
}

bool JestJednym(const std::string& kod, std::initializer_list<const char*> kody) {
    for (const char* k : kody)
        if (kod == k) return true;
    return false;
}

// Every line of a band or sum block lies on the 122 columns of the table ("NAG_C"); its
// texts take the block's style, whose larger letters would not fit 122 of their own columns.
TLinia& LiniaTabeli(TLinie& linie) { return linie.Dodaj("NAG_C"); }

void PustaLinia(TLinie& linie, const std::string& styl) { LiniaTabeli(linie).DodajDoLewej(" ", kSzer, styl); }

}  // namespace

std::string ZrodloPasa(const std::string& kod, TWermat2& kosztorys) {
    if (kod != "M" && kod != "S") return {};
    const TSrodki::TPorownanie& p = kosztorys.Srodki().Porownanie(1);
    if (p.Kosztorys) return p.Kosztorys->getSymbol();
    // The cast gives null both when the source has no such list and when the list is of another
    // kind; the band then prints no source.
    const auto* cennik = dynamic_cast<const TKosztorysCennik*>(kod == "M" ? p.CennikM : p.CennikS);
    if (!cennik) return {};
    // The table path ("CEN\MA0012") ends in the list's table name.
    const std::string t = cennik->Zbior().ZbiorTabela();
    const std::size_t k = t.find_last_of("\\/");
    // For "CEN\MA0012" k is 3 and the name is "MA0012"; a name without a separator is taken whole.
    const std::string nazwa = k == std::string::npos ? t : t.substr(k + 1);
    // The blank keeps the right-aligned name off the edge of its field of 10 characters.
    return nazwa.empty() ? std::string() : nazwa + " ";
}

void TWydrukCenyInd::UstawStyle() {
    TWydruk::UstawStyle();
    TStyle& s = Tekst().Style;
    // The rows carry the estimate's names in its internal letter code; every other style
    // prints cp1250 literals.
    s.UstawStyl("NORM", Rgb(0, 0, 0), "Courier New", 0, 122);
    s.UstawStyl("START", Rgb(191, 0, 0), "Times New Roman", 1, 100).SetCharset(238);
    s.UstawStyl("START2", Rgb(0, 0, 0), "Times New Roman", 0, 122).SetCharset(238);
    s.UstawStyl("NAGL", Rgb(0, 0, 0), "Times New Roman", 0, 130).SetCharset(238);
    s.UstawStyl("NAG_R", Rgb(0, 0, 255), "Courier New", 1, 90).SetCharset(238);
    s.UstawStyl("NAG_M", Rgb(255, 63, 63), "Courier New", 1, 90).SetCharset(238);
    s.UstawStyl("NAG_S", Rgb(0, 127, 0), "Courier New", 1, 90).SetCharset(238);
    s.UstawStyl("NAG_C", Rgb(0, 0, 0), "Courier New", 1, 122).SetCharset(238);
}

// Builds the text in the order of the window's rows. A band or sum row opens a block of its own,
// and the price rows that follow are nested in it, so the footer of a band's block comes out below
// its prices.
void TWydrukCenyInd::Przygotuj() {
    TWydruk::Przygotuj();
    // Titles and column headers lie on the table's 122 columns too.
    Tekst().Korzen().Styl = "NORM";
    TWermat2& k = Wermat();
    // A reference to the window's own rows, not a copy: they must not be rebuilt while the loop
    // below runs.
    const std::vector<TWierszCen>& wiersze = Wiersze();
    const TKontekstKomorek kon = Kontekst();
    Tytul(k);
    NaglowekTabeli();
    // Price rows that come before the first band would go straight under the root.
    TMLine* biezacy = &Tekst().Korzen();
    const int razem = static_cast<int>(wiersze.size());
    for (int i = 0; i < razem; ++i) {
        const TWierszCen& w = wiersze[static_cast<std::size_t>(i)];
        if (w.MaObiekt()) WierszCeny(biezacy->NowyBlok(), w, kon);
        else biezacy = &BlokKodu(w, kon, k);
        DoProgress(i + 1, razem);
        // An interrupted run leaves the text with the rows added so far.
        if (Przerwano()) return;
    }
}

void TWydrukCenyInd::Tytul(TWermat2& k) {
    TMLineWydruk& d = Tekst();
    d.NowaLinia().DodajNaSrodku("LIMIT ILOŚCIOWO-WARTOŚCIOWY\rKOSZTORYS "_cp + k.getSymbol(), kSzer, "START");
    d.NowaLinia().DodajNaSrodku(" ", kSzer, "START");
    const TNazwyKoszt& n = k.Nazwy();
    auto dane = [&](const std::string& etykieta, const std::string& wartosc) {
        TLinia& l = d.NowaLinia();
        l.Styl = "START2";
        l.DodajDoLewej(etykieta, 15, "START2");
        // The value takes what the label's 15 characters leave, 107 of 122. The names are in the
        // internal letter code and this style prints cp1250, hence the conversion.
        l.DodajDoLewej(ZKoduWewn(wartosc), kSzer - 15, "START2");
    };
    // An estimate with its name split into site, object and kind of works prints three lines from
    // three fields; otherwise the one name field is printed.
    if (n.PodzialBudObRR()) {
        dane("Budowa:", n.getPole(2));
        dane("Obiekt:", n.getPole(3));
        dane("Rodzaj robót:"_cp, n.getPole(4));
    } else {
        dane("Nazwa robót:"_cp, n.getPole(1));
    }
    dane("Lokalizacja:", n.getLokalizacja());
    dane("Inwestor:", n.getFirma(7));
    for (int i = 0; i < 2; ++i) d.NowaLinia().DodajNaSrodku(" ", kSzer, "START");
}

// The widths are 10 + 60 + 7 + 10 + 12 + 11 + 12 = 122, and WierszCeny fills the same fields.
// These are header lines of the document, unlike the title lines above them.
void TWydrukCenyInd::NaglowekTabeli() {
    TMLineWydruk& d = Tekst();
    d.NowaLiniaNaglowka().DodajKreske(kSzer, 2);
    TLinia& n = d.NowaLiniaNaglowka();
    n.DodajDoLewej("Symbol", 10, "NAGL");
    n.DodajDoLewej(" Nazwa środka"_cp, 60, "NAGL");
    n.DodajDoLewej(" Jm", 7, "NAGL");
    n.DodajDoPrawej("Cennik  ", 10, "NAGL");
    n.DodajDoPrawej("Ilość "_cp, 12, "NAGL");
    n.DodajDoPrawej("Cena ", 11, "NAGL");
    n.DodajDoPrawej("Wartość "_cp, 12, "NAGL");
    d.NowaLiniaNaglowka().DodajKreske(kSzer, 2);
}

void TWydrukCenyInd::WierszCeny(TMLine& blok, const TWierszCen& w, const TKontekstKomorek& k) {
    blok.Styl = "NORM";
    TLinia& l = blok.NowaLinia();
    if (w.Pozycja) {
        // A works price has one text in place of symbol and name, so it takes both fields, 10 + 60
        // = 70. Cutting it to 65 leaves at least five blanks before the unit.
        l.DodajDoLewej(SkrocTekst(TekstKomorki(w, 0, k), 65), 70);
    } else {
        l.DodajDoLewej(TekstKomorki(w, 0, k), 10);
        l.DodajDoLewej(TekstKomorki(w, 1, k), 60);
    }
    l.DodajDoLewej(TekstKomorki(w, 2, k), 7);
    // Cell 3 is the first comparison source. Cell 4, the second one, is left out of the printout,
    // so the numbers jump to 5.
    l.DodajDoPrawej(TekstKomorki(w, 3, k), 10);
    l.DodajDoPrawej(TekstKomorki(w, 5, k), 12);
    l.DodajDoPrawej(TekstKomorki(w, 6, k), 11);
    l.DodajDoPrawej(TekstKomorki(w, 7, k), 12);
}

// Fills the lines before the nested rows (Wstepne) and those after them (Stopka). "KB" passes both
// tests for a blank line, so it gets two blanks, a rule, its text and a blank footer line. "KZ"
// gets one blank and its text, and "SR" its text alone. The returned block is where Przygotuj puts
// the price rows that follow.
TMLine& TWydrukCenyInd::BlokKodu(const TWierszCen& w, const TKontekstKomorek& k, TWermat2& kosztorys) {
    const TKodPasa* p = Pas(w.Kod);
    TMLine& b = Tekst().NowyBlok();
    const std::string styl = p ? p->styl : "NAG_C";
    b.Styl = styl;
    const std::string& kod = w.Kod;
    const bool pas = JestJednym(kod, {"R", "M", "S", "C"});
    if (pas || kod == "KB" || kod == "RZ") PustaLinia(b.Wstepne, styl);
    if (JestJednym(kod, {"KB", "KZ", "KP", "ZY"})) PustaLinia(b.Wstepne, styl);
    if (kod == "KB") {
        LiniaTabeli(b.Wstepne).DodajKreske(kSzer, 0);
        PustaLinia(b.Stopka, styl);
    } else if (kod == "RZ") {
        LiniaTabeli(b.Wstepne).DodajKreske(kSzer, 0);
        LiniaTabeli(b.Stopka).DodajKreske(kSzer, 0);
    }
    TLinia& l = LiniaTabeli(b.Wstepne);
    // The fields are 60 + 7 + 10 + 10 + 12 + 6 + 17 = 122. The last two replace the price and
    // value fields (11 + 12 = 23), so the amount has 17 characters and still ends at the right
    // edge of the values.
    l.DodajDoLewej(p ? std::string(p->tytul) : kod, 60, styl);
    l.DodajOdstep(7);
    l.DodajOdstep(10);
    l.DodajDoPrawej(ZrodloPasa(kod, kosztorys), 10, "NAG_C");
    l.DodajOdstep(12);
    l.DodajOdstep(6);
    l.DodajDoPrawej(k.Wartosci ? KwotaLimitu(KwotaWiersza(kod, *k.Wartosci)) : std::string(), 17, styl);
    if (pas) {
        LiniaTabeli(b.Wstepne).DodajKreske(kSzer, 1);
        LiniaTabeli(b.Stopka).DodajKreske(kSzer, 1);
    }
    return b;
}

}  // namespace lurax
