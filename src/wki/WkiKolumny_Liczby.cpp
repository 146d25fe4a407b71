// The numeric kinds: the numeric base, quantity, price and value, and computed cells.
#include "core/CpLiteral.h"
#include "core/ext_Liczby.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Tabela.h"
#include "wki/WkiEdytor.h"
#include "wki/WkiKolumny.h"
#include "wki/WkiXml.h"
#include "wki/WkiZrodlo.h"

#include <algorithm>

namespace lurax {
namespace {

// A cell starting with "?" is computed: "?" alone still waits to be worked out, while "?12,5"
// already holds its result and is not worked out again until a rule resets it to "?".
bool Wyliczony(const std::string& s) { return !s.empty() && s[0] == '?'; }

// The rules below reach neighbours as plain columns but need their numbers. A column of another
// kind ends in the same silent abort as an absent one, so callers handle both with one EAbort
// catch.
TWkiKolLiczba& JakoLiczba(TWkiKolumna& k) {
    auto* l = dynamic_cast<TWkiKolLiczba*>(&k);
    if (!l) Abort();
    return *l;
}

}  // namespace

Extended LiczbaWki(const std::string& tekst) {
    std::string_view s = tekst;
    if (!s.empty() && s[0] == '?') s.remove_prefix(1);
    return StrToFloatOrZero(s);
}

// ---------------------------------------------------------------- TWkiKolLiczba

TWkiKolLiczba::TWkiKolLiczba() {
    fKlucz = "liczba";
    DoPrawej = true;
}

// Only the sign and digit counts come from the file. The thousands flag, the scale and the sum
// flags are neither read here nor written by ZapiszXml, so they stay as the kind's constructor set
// them.
void TWkiKolLiczba::WczytajXml(const pugi::xml_node& el) {
    TWkiKolumna::WczytajXml(el);
    Ujemne = WkiAtrybutInt(el, "ujemne") != 0;
    // Beyond 18 digits a number no longer fits what the sums hold.
    Cyfry1 = std::clamp(WkiAtrybutInt(el, "cyfry1"), 0, 18);
    Cyfry2 = std::clamp(WkiAtrybutInt(el, "cyfry2"), 0, 8);
}

void TWkiKolLiczba::ZapiszXml(pugi::xml_node& el) const {
    TWkiKolumna::ZapiszXml(el);
    el.append_attribute("ujemne") = Ujemne ? 1 : 0;
    el.append_attribute("cyfry1") = Cyfry1;
    el.append_attribute("cyfry2") = Cyfry2;
}

// Room is counted in characters: sign, whole digits, a separator for each full group of three
// beyond the first digits, then the decimals with their point. The value column has 6 whole
// digits, 1 separator and 1 decimal with its point, so 9 characters and a width of 9 * 8 + 6 = 78.
int TWkiKolLiczba::SzerokoscDomyslna() const {
    int znaki = (Ujemne ? 1 : 0) + Cyfry1 + (Tysiace && Cyfry1 > 0 ? (Cyfry1 - 1) / 3 : 0);
    if (Cyfry2 > 0) znaki += Cyfry2 + 1;
    return znaki * 8 + 6;
}

void TWkiKolLiczba::UstawFormat(bool ujemne, bool tysiace, int cyfry1, int cyfry2) {
    Ujemne = ujemne;
    Tysiace = tysiace;
    Cyfry1 = cyfry1;
    Cyfry2 = cyfry2;
    Szerokosc = SzerokoscDomyslna();
}

std::string TWkiKolLiczba::Tekst(Extended x) const { return FixStr(Cyfry2, x); }

// Only a lone "?" is summed, so a stored sum is reused until a change below resets it. Suma counts
// in ten-thousandths: 125000 becomes 12.5. The column is bound back to its own row before the
// store, or the sum could land in a sub-row.
void TWkiKolLiczba::SumujPodwiersze() {
    TWkiWiersz* w = Wiersz();
    if (TWkiKolumna::Tekst() != "?" || !SumaPodwierszy || !w || !w->MaPodwiersze()) return;
    const std::int64_t suma = w->Podwiersze().Suma(Indeks);
    Wroc(w);
    ZapiszWyliczona("?" + Tekst(static_cast<Extended>(suma) / 10000.0L));
}

std::string TWkiKolLiczba::getWartosc() {
    SumujPodwiersze();
    return TWkiKolumna::Tekst();
}

// A percentage counts as a fraction in calculations: quantity 50 with the unit "%" gives 0.5, so a
// price of 200 makes a value of 100. The cell itself keeps 50.
Extended TWkiKolLiczba::Liczba() {
    Extended x = LiczbaWki(getWartosc());
    if (Procentowa()) x /= 100.0L;
    return x;
}

// Liczba has divided a percentage by 100, so it is multiplied back for display. The scale works
// the other way from Sprawdz: a stored 12500 with scale 1000 shows as 12,5.
std::string TWkiKolLiczba::TekstWidoku() {
    const std::string t = getWartosc();
    if (t.empty() || t == "?") return {};
    Extended v = Liczba() / static_cast<Extended>(Skala);
    if (Procentowa()) v *= 100.0L;
    return Tysiace ? NumStr(Cyfry2, v) : FixStr(Cyfry2, v);
}

// Same number as TekstWidoku but without thousands grouping, as this text goes into the editor and
// comes back through Sprawdz.
std::string TWkiKolLiczba::TekstPola() {
    const std::string t = getWartosc();
    if (t.empty() || t == "?") return {};
    Extended v = Liczba() / static_cast<Extended>(Skala);
    if (Procentowa()) v *= 100.0L;
    return FixStr(Cyfry2, v);
}

// A copied row starts with an empty cell where the original was summed or computed, since such a
// result belongs to the original's own sub-rows and neighbours.
std::string TWkiKolLiczba::WartoscKopii() {
    if (SumaPodwierszy || JestWyliczona()) return {};
    return TWkiKolumna::Tekst();
}

bool TWkiKolLiczba::Edytowalna() { return Widoczna() && !JestWyliczona(); }

std::string TWkiKolLiczba::OpisPola() {
    return std::string("L ") + (Ujemne ? "-" : "+") + " " + std::to_string(Cyfry1) + " " + std::to_string(Cyfry2);
}

// Turns typed text into stored text. With scale 1000 a typed 1,5 is stored as 1500, and zero is
// stored as an empty cell. Text that is not a number is reported and left as typed, with the
// editor kept in the field.
void TWkiKolLiczba::Sprawdz(IWkiEdytor& edytor, std::string& tekst, bool& akceptuj) {
    Extended x = 0;
    try {
        x = StrToFloatOrZero(tekst);
    } catch (const EConvertError& e) {
        edytor.BladPola(e.Message());
        akceptuj = false;
        return;
    }
    tekst = Rowne(x, 0) ? std::string() : Tekst(x * static_cast<Extended>(Skala));
}

void TWkiKolLiczba::PoZmianie() { PoZmianieLiczby(); }

// A changed cell makes the parent's sum stale, so the parent's cell goes back to "?" and is summed
// when next read. Nothing happens while the row is being edited, as its text is then only in the
// edit buffer. The column must return to the changed row before event 3, so that a listener sees
// that row.
void TWkiKolLiczba::PoZmianieLiczby() {
    TWkiWiersz* w = Wiersz();
    if (!SumaPodwierszy || !w || w->Edytor()) return;
    if (TWkiWiersz* p = w->Nadrzedny()) {
        p->Komorka(Indeks);
        UstawTekst("?");
    }
    Wroc(w);
    Zdarzenie(3, {});
}

// ---------------------------------------------------------------- quantity

TWkiKolIlosc::TWkiKolIlosc() {
    fKlucz = "ilosc";
    Naglowek = "Ilość"_cp;
    Cyfry1 = 5;
    Cyfry2 = 1;
}

// While the row is edited the unit is taken from the edit buffer, so a "%" just entered already
// counts.
bool TWkiKolIlosc::Procentowa() {
    TWkiWiersz* w = Wiersz();
    if (!w || fJM < 0) return false;
    return (w->Edytor() ? w->TekstEdycji(fJM) : w->Tekst(fJM)) == "%";
}

// These are positions in the current column order, -1 for a kind the table lacks. They hold only
// until columns are inserted, after which PoWczytaniu has to run again.
void TWkiKolIlosc::PoWczytaniu() {
    fJM = Tabela->Kolumny.Szukaj<TWkiKolJM>();
    fCena = Tabela->Kolumny.Szukaj<TWkiKolCena>();
    fWart = Tabela->Kolumny.Szukaj<TWkiKolWart>();
}

// Decides which neighbour follows the new quantity. No quantity clears the price; a computed price
// is worked out anew; a typed price makes the value computed, so 4 at 25 gives 100. With no price,
// an existing value of 1000 makes the price computed, 250 for quantity 4.
void TWkiKolIlosc::PoZmianie() {
    TWkiWiersz* w = Wiersz();
    const std::string ilosc = TWkiKolumna::Tekst();
    try {
        TWkiKolumna& cena = Kom(fCena);
        const std::string c = cena.Tekst();
        if (ilosc.empty()) cena.UstawTekst({});
        else if (Wyliczony(c)) cena.UstawTekst("?");
        else if (!c.empty()) Kom(fWart).UstawTekst("?");
        else {
            TWkiKolLiczba& wart = JakoLiczba(Kom(fWart));
            const Extended v = wart.Liczba();
            if (Rozne(v, 0)) Kom(fCena).UstawTekst("?");
            else Kom(fWart).UstawTekst("?");
        }
    } catch (const EAbort&) {
        // A table without price or value columns has nothing to work out.
    }
    // Stands after the catch, so the parent's sum is reset even in a table without price or value
    // columns.
    Wroc(w);
    PoZmianieLiczby();
}

// A table row with a unit fills quantity and price here and in TWkiKolCena; one without a unit
// leaves both alone and fills only the value.
void TWkiKolIlosc::Wypelnij(const TWkiZrodlo& z) {
    switch (z.Typ()) {
        case TWkiZrodlo::Rodzaj::WierszTabeli:
            if (!z.Wiersz()->JM.empty()) UstawTekst(Tekst(z.Wiersz()->Ilosc));
            break;
        case TWkiZrodlo::Rodzaj::PozycjaCennika: UstawTekst(Tekst(1)); break;
        case TWkiZrodlo::Rodzaj::Grupa:
            if (!z.Grupa()->JednOdnies().SJM().empty()) UstawTekst(Tekst(z.Grupa()->JednOdnies().Ilosc()));
            break;
        case TWkiZrodlo::Rodzaj::Pozycja: UstawTekst(Tekst(z.Pozycja()->Ilosc())); break;
    }
}

std::string TWkiKolIlosc::Podpowiedz() { return "Podaj ewentualną ilość"_cp; }

// ---------------------------------------------------------------- price

TWkiKolCena::TWkiKolCena() {
    fKlucz = "cena";
    Naglowek = "Wskaźnik|[zł]"_cp;
    Cyfry1 = 7;
}

void TWkiKolCena::PoWczytaniu() {
    fIlosc = Tabela->Kolumny.Szukaj<TWkiKolIlosc>();
    fWart = Tabela->Kolumny.Szukaj<TWkiKolWart>();
}

// A waiting price is value divided by quantity: 100 for 50 % gives 100 / 0.5 = 200. Reading the
// neighbours may rebind this column, so each way out, exceptions included, binds it back to its
// row first.
std::string TWkiKolCena::getWartosc() {
    TWkiWiersz* w = Wiersz();
    if (TWkiKolumna::Tekst() != "?" || !w) return TWkiKolLiczba::getWartosc();
    try {
        const Extended wartosc = JakoLiczba(Kom(fWart)).Liczba();
        const Extended ilosc = JakoLiczba(Kom(fIlosc)).Liczba();
        Wroc(w);
        // Nothing to show for quantity 0: no division, and the cell waits as "?".
        if (Rowne(ilosc, 0)) return {};
        ZapiszWyliczona("?" + Tekst(wartosc / ilosc));
    } catch (const EAbort&) {
        Wroc(w);
        return {};
    } catch (...) {
        Wroc(w);
        throw;
    }
    return TWkiKolumna::Tekst();
}

std::string TWkiKolCena::TekstWidoku() {
    std::string t = TWkiKolLiczba::TekstWidoku();
    if (!t.empty()) t += ",-";
    return t;
}

// A price can be typed only once the row has a quantity to multiply. A computed price is closed as
// well, because it follows the value.
bool TWkiKolCena::Edytowalna() {
    TWkiWiersz* w = Wiersz();
    if (!w || !Widoczna() || JestWyliczona() || w->MaPodwiersze()) return false;
    bool ilosc = false;
    try {
        ilosc = !Kom(fIlosc).Tekst().empty();
    } catch (const EAbort&) {}
    Wroc(w);
    return ilosc;
}

// A typed price makes the value computed. Clearing the price turns a computed value into a plain
// one, "?1000" into "1000", so the amount is not lost. A row with sub-rows keeps its "?", as its
// value is their sum.
void TWkiKolCena::PoZmianie() {
    TWkiWiersz* w = Wiersz();
    const std::string c = TWkiKolumna::Tekst();
    try {
        if (!c.empty() && !Wyliczony(c)) {
            Kom(fWart).UstawTekst("?");
        } else if (c.empty() && !w->MaPodwiersze()) {
            TWkiKolumna& wart = Kom(fWart);
            const std::string v = wart.Tekst();
            if (Wyliczony(v)) wart.UstawTekst(v.substr(1));
        }
    } catch (const EAbort&) {}
    Wroc(w);
    PoZmianieLiczby();
}

void TWkiKolCena::Wypelnij(const TWkiZrodlo& z) {
    if (z.Typ() == TWkiZrodlo::Rodzaj::WierszTabeli) {
        if (!z.Wiersz()->JM.empty()) UstawTekst(Tekst(z.Wiersz()->Wskaznik));
    } else if (z.Typ() == TWkiZrodlo::Rodzaj::PozycjaCennika) {
        UstawTekst(Tekst(StrToFloatOrZero(z.Pole(4))));
    }
}

std::string TWkiKolCena::Podpowiedz() {
    return "Podaj cenę jednostkową lub zostaw puste, by wpisać wartość   (F4 - Wybór)"_cp;
}

std::string TWkiKolCena::PodpowiedzF4() { return "F4 - Wybór z cennika robót / scalonego"_cp; }

// ---------------------------------------------------------------- value

TWkiKolWart::TWkiKolWart() {
    fKlucz = "wart";
    Naglowek = "Wartość|[tys.]"_cp;
    Tysiace = true;
    Cyfry1 = 6;
    Cyfry2 = 1;
    SumaPodwierszy = true;
    WRazem = true;
    // Amounts are stored in full and only shown and typed in thousands, as the heading says.
    Skala = 1000.0;
}

void TWkiKolWart::PoWczytaniu() {
    fIlosc = Tabela->Kolumny.Szukaj<TWkiKolIlosc>();
    fCena = Tabela->Kolumny.Szukaj<TWkiKolCena>();
}

// The sub-rows' sum comes first; only a value still waiting after it is worked out as price times
// quantity. Without a quantity it stays waiting and reads as empty.
std::string TWkiKolWart::getWartosc() {
    SumujPodwiersze();
    TWkiWiersz* w = Wiersz();
    if (TWkiKolumna::Tekst() == "?" && w && fIlosc >= 0 && fCena >= 0) {
        TWkiKolLiczba& ilosc = JakoLiczba(Kom(fIlosc));
        if (!ilosc.Tekst().empty()) {
            const Extended q = ilosc.Liczba();
            TWkiKolumna& cena = Kom(fCena);
            // Looks at the raw text, not getWartosc: a waiting price would ask this value for its
            // number and the two would call each other without end.
            if (cena.Tekst() == "?") {
                Wroc(w);
                throw EWkiError("TWkiKolWart.getWartosc - zapętlenie"_cp);
            }
            const Extended c = JakoLiczba(cena).Liczba();
            Wroc(w);
            ZapiszWyliczona("?" + Tekst(c * q));
        }
        Wroc(w);
    }
    const std::string t = TWkiKolumna::Tekst();
    return t == "?" ? std::string() : t;
}

// A value stays open while the price is empty or computed, since the price then follows it. A
// typed price closes it.
bool TWkiKolWart::Edytowalna() {
    TWkiWiersz* w = Wiersz();
    if (!w || !Widoczna() || w->MaPodwiersze()) return false;
    bool wolna = true;
    if (fCena >= 0 && fIlosc >= 0) {
        const std::string c = Kom(fCena).Tekst();
        wolna = c.empty() || Wyliczony(c);
    }
    Wroc(w);
    return wolna;
}

// With a quantity present, a typed value makes the price computed and an emptied one clears it. A
// "?" in a row without sub-rows is ignored: it was set because the price is given, and resetting
// that price would leave both cells waiting for each other.
void TWkiKolWart::PoZmianie() {
    TWkiWiersz* w = Wiersz();
    const std::string v = TWkiKolumna::Tekst();
    try {
        if (!Kom(fIlosc).Tekst().empty() && (!Wyliczony(v) || w->MaPodwiersze()))
            Kom(fCena).UstawTekst(v.empty() ? "" : "?");
    } catch (const EAbort&) {}
    Wroc(w);
    PoZmianieLiczby();
}

// A group or position gives its total here and no price of its own; a catalogue item gives only
// quantity and price, from which the value follows.
void TWkiKolWart::Wypelnij(const TWkiZrodlo& z) {
    switch (z.Typ()) {
        case TWkiZrodlo::Rodzaj::WierszTabeli:
            if (z.Wiersz()->JM.empty()) UstawTekst(Tekst(z.Wiersz()->Wartosci.Ogolem));
            break;
        case TWkiZrodlo::Rodzaj::PozycjaCennika: break;
        case TWkiZrodlo::Rodzaj::Grupa: UstawTekst(Tekst(z.Grupa()->Wartosci().WartosciPozRazem().Ogolem)); break;
        case TWkiZrodlo::Rodzaj::Pozycja: UstawTekst(Tekst(z.Pozycja()->WartosciPoz().Ogolem)); break;
    }
}

std::string TWkiKolWart::Podpowiedz() { return "Podaj końcową wartość wiersza"_cp; }

}  // namespace lurax
