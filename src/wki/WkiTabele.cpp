// The three table kinds, their initial layouts, the design-cost columns and the tables' folder.
#include "wki/WkiTabele.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Tabela.h"
#include "platform/XdgDirs.h"
#include "wki/WkiEdytor.h"
#include "wki/WkiZrodlo.h"

#include <cmath>
#include <filesystem>
#include <sys/stat.h>

namespace lurax {
namespace {

// The column comes from the table's own virtual KlasaKolumny, so a type known only to a derived
// table, such as "pkppwrb", works here too. An empty naglowek keeps the heading the column already
// has.
TWkiKolumna& Dodaj(TWkiTabela& t, const char* typ, const std::string& naglowek = {}) {
    std::unique_ptr<TWkiKolumna> k = t.KlasaKolumny(typ);
    if (!naglowek.empty()) k->Naglowek = naglowek;
    return t.Kolumny.Dodaj(std::move(k));
}

// The rows of the two value-table layouts: the cost headings of the regulation of 18 May
// 2004 on planned investment costs, and the maker's model with its sub-headings.
struct TWierszUkladu {
    // Numbering starts again under each heading, so lp is not unique: the model layout has "1"
    // both as a heading and as the first sub-heading below it.
    const char* lp;
    std::string_view nazwa;
    int poziom;  // 0 a heading, 1 a sub-heading of the heading above
};

constexpr TWierszUkladu kUkladRozporzadzenia[] = {
    {"1", "Koszty przygotowania inwestycji"_cpv, 0},
    {"2", "Koszty przygotowania terenu"_cpv, 0},
    {"3", "Koszty prac projektowych"_cpv, 0},
    {"4", "Koszty robót budowlanych"_cpv, 0},
    {"5", "Koszty wyposażenia i urządzeń technicznych"_cpv, 0},
    {"6", "Koszty nadzorów i usług"_cpv, 0},
    {"7", "Inne koszty"_cpv, 0},
};

// Order carries the nesting: a row of level 1 goes under the nearest level 0 row above it, so the
// list has to open with a heading and sub-headings cannot be moved on their own.
constexpr TWierszUkladu kUkladWzorca[] = {
    {"1", "Koszty przygotowania inwestycji"_cpv, 0},
    {"1", "Opracowanie dokumentacji przedprojektowej"_cpv, 1},
    {"2", "Nabycie nieruchomości i praw"_cpv, 1},
    {"3", "Opłaty, uzgodnienia i opinie"_cpv, 1},
    {"4", "Przygotowanie terenu"_cpv, 1},
    {"2", "Koszty prac projektowych"_cpv, 0},
    {"1", "Koncepcja"_cpv, 1},
    {"2", "Projekt budowlany"_cpv, 1},
    {"3", "Projekt wykonawczy"_cpv, 1},
    {"4", "Przedmiar robót i kosztorys inwestorski"_cpv, 1},
    {"5", "Specyfikacje techniczne wykonania i odbioru robót"_cpv, 1},
    {"3", "Koszty robót budowlanych"_cpv, 0},
    {"4", "Koszty wyposażenia i uruchomienia"_cpv, 0},
    {"1", "Wyposażenie"_cpv, 1},
    {"2", "Urządzenia technologiczne"_cpv, 1},
    {"3", "Montaż i rozruch"_cpv, 1},
    {"4", "Szkolenie obsługi"_cpv, 1},
    {"5", "Odbiory i uruchomienie"_cpv, 1},
    {"5", "Koszty nadzorów"_cpv, 0},
    {"6", "Inne koszty"_cpv, 0},
};

template <std::size_t N>
void DodajWiersze(TWkiTabela& t, const TWierszUkladu (&uklad)[N]) {
    // Both indexes are used below to address the row's texts without a check, so the layout must
    // already contain the "lp" and "nazwa" columns when this is called.
    const int lp = t.Kolumny.Szukaj<TWkiKolLP>();
    const int nazwa = t.Kolumny.Szukaj<TWkiKolNazwa>();
    TWkiWiersz* glowny = nullptr;
    for (const TWierszUkladu& u : uklad) {
        std::vector<std::string> teksty(static_cast<std::size_t>(t.Kolumny.Count()));
        teksty[static_cast<std::size_t>(lp)] = u.lp;
        teksty[static_cast<std::size_t>(nazwa)] = NaKodWewn(u.nazwa);
        // glowny is null until the first heading has been added, which is why a layout cannot
        // begin with level 1.
        TWkiWiersze& lista = u.poziom == 0 ? t.Wiersze : glowny->Podwiersze();
        TWkiWiersz& w = lista.DodajWartosci(teksty);
        if (u.poziom == 0) glowny = &w;
    }
}

// A row being edited is judged by the text in its editor, not by the stored one, so the columns
// react to what the user has entered so far. A column that is not in the table (a negative index)
// counts as empty.
bool Pusta(TWkiWiersz& w, int i) { return i < 0 || (w.Edytor() ? w.TekstEdycji(i) : w.Tekst(i)).empty(); }

}  // namespace

// ---------------------------------------------------------------- tables

void TWkiTabInw::Wyczysc(bool uklad) {
    // The base clears first, so the columns added below start from its cleared state. With uklad
    // false nothing more is added here.
    TWkiTabela::Wyczysc(uklad);
    if (!uklad) return;
    Dodaj(*this, "lp");
    Dodaj(*this, "nazwa", "Nazwa");
    Dodaj(*this, "jm");
    Dodaj(*this, "ilosc");
    Dodaj(*this, "cena", "Wsk|[zł]"_cp);
    Dodaj(*this, "wart", "Wki|[tys.]");
    // The rows come last, because DodajWiersze sizes each row's texts by the number of columns and
    // looks two of them up.
    Kolumny.PoWczytaniu();
    if (WgWzorca) DodajWiersze(*this, kUkladWzorca);
    else DodajWiersze(*this, kUkladRozporzadzenia);
}

void TWkiTabPkpp::Wyczysc(bool uklad) {
    TWkiTabela::Wyczysc(uklad);
    if (!uklad) return;
    Dodaj(*this, "lp");
    Dodaj(*this, "cpv");
    Dodaj(*this, "nazwa", "Obiekt (robota)");
    Dodaj(*this, "pkppwrb");
    Dodaj(*this, "pkppkod");
    Dodaj(*this, "pkppwsk");
    Dodaj(*this, "pkppwpp");
    // This has to follow the last Dodaj: the design-cost columns look up one another's indexes in
    // their PoWczytaniu, and "pkppwrb" stands before the other three.
    Kolumny.PoWczytaniu();
}

// Handles only the four design-cost types; every other name goes to the base class, which is how
// "lp", "cpv" and "nazwa" get their columns in this table.
std::unique_ptr<TWkiKolumna> TWkiTabPkpp::KlasaKolumny(const std::string& typ) {
    std::unique_ptr<TWkiKolumna> k;
    if (typ == "pkppwrb") k = std::make_unique<TWkiKolPkppWrb>();
    else if (typ == "pkppwsk") k = std::make_unique<TWkiKolPkppWsk>();
    else if (typ == "pkppwpp") k = std::make_unique<TWkiKolPkppWpp>();
    else if (typ == "pkppkod") k = std::make_unique<TWkiKolPkppKod>();
    else return TWkiTabela::KlasaKolumny(typ);
    k->Szerokosc = k->SzerokoscDomyslna();
    return k;
}

void TWkiTabPkrb::Wyczysc(bool uklad) {
    TWkiTabela::Wyczysc(uklad);
    if (!uklad) return;
    Dodaj(*this, "lp");
    Dodaj(*this, "cpv");
    Dodaj(*this, "nazwa", "Obiekt (robota)");
    Dodaj(*this, "jm");
    Dodaj(*this, "ilosc", "Ilość|n"_cp);
    Dodaj(*this, "cena", "Wc|[zł]"_cp);
    Dodaj(*this, "wart", "Wrb|[tys.]");
    Kolumny.PoWczytaniu();
}

std::string TytulTabeliWki(const TWkiTabela& t) {
    // The investment value title is the fallback, so a new table kind needs its own test above it
    // or it will print under that title.
    if (dynamic_cast<const TWkiTabPkpp*>(&t)) return "Planowane koszty prac projektowych"_cp;
    if (dynamic_cast<const TWkiTabPkrb*>(&t)) return "Planowane koszty robót budowlanych"_cp;
    return "Wartość Kosztorysowa Inwestycji"_cp;
}

// ---------------------------------------------------------------- design-cost columns

void TPkppIndeksy::Znajdz(const TWkiTabela& t) {
    Wrb = t.Kolumny.Szukaj<TWkiKolPkppWrb>();
    Kod = t.Kolumny.Szukaj<TWkiKolPkppKod>();
    Wsk = t.Kolumny.Szukaj<TWkiKolPkppWsk>();
    Wpp = t.Kolumny.Szukaj<TWkiKolPkppWpp>();
}

TWkiKolPkppWrb::TWkiKolPkppWrb() {
    fKlucz = "pkppwrb";
    Naglowek = "Wrb|[tys.]";
    Tysiace = true;
    Cyfry1 = 6;
    Cyfry2 = 1;
    SumaPodwierszy = true;
    WRazem = true;
    Skala = 1000.0;
}

// A change to the value of works spreads to the rest of the row. Clearing it also clears the code
// and the indicator, which can be edited only while that value is present. If an indicator
// remains, the design cost is marked "?" and TWkiKolPkppWpp::getWartosc works it out on reading.
void TWkiKolPkppWrb::PoZmianie() {
    TWkiWiersz* w = Wiersz();
    PoZmianieLiczby();
    if (!w) return;
    Wroc(w);
    // The qualified call reads the stored text itself and passes by any override in the number
    // column.
    if (TWkiKolumna::Tekst().empty()) {
        if (fI.Kod >= 0) Kom(fI.Kod).UstawTekst({});
        if (fI.Wsk >= 0) Kom(fI.Wsk).UstawTekst({});
    }
    if (!Pusta(*w, fI.Wsk) && fI.Wpp >= 0) Kom(fI.Wpp).UstawTekst("?");
    // Kom led to other cells of the row, so the column is returned to its own before leaving.
    Wroc(w);
}

// Takes over the total of a table row, an estimate group or an estimate item. A price list item
// leaves the cell unchanged.
void TWkiKolPkppWrb::Wypelnij(const TWkiZrodlo& z) {
    switch (z.Typ()) {
        case TWkiZrodlo::Rodzaj::WierszTabeli: UstawTekst(Tekst(z.Wiersz()->Wartosci.Ogolem)); break;
        case TWkiZrodlo::Rodzaj::PozycjaCennika: break;
        case TWkiZrodlo::Rodzaj::Grupa: UstawTekst(Tekst(z.Grupa()->Wartosci().WartosciPozRazem().Ogolem)); break;
        case TWkiZrodlo::Rodzaj::Pozycja: UstawTekst(Tekst(z.Pozycja()->WartosciPoz().Ogolem)); break;
    }
}

std::string TWkiKolPkppWrb::Podpowiedz() { return "Podaj wartość robót budowlanych"_cp; }

std::int64_t TWkiKolPkppWrb::WartoscTys() {
    // Truncation comes before the division, and both drop towards zero: 12999.75 becomes 12999 and
    // then 12. The negated comparison also catches NaN, which compares false with everything, so
    // neither it nor a number too big for 64 bits reaches the cast.
    const Extended x = std::trunc(Liczba());
    if (!(std::fabs(x) < 9.2e18L)) throw EOverflow(kSOverflow);
    return static_cast<std::int64_t>(x) / 1000;
}

TWkiKolPkppKod::TWkiKolPkppKod() {
    fKlucz = "pkppkod";
    Naglowek = "Kod";
    Drukowana = false;
}

bool TWkiKolPkppKod::Edytowalna() { return Widoczna() && Wiersz() && !Pusta(*Wiersz(), fI.Wrb); }

// Picks the mask by the first character, since the codes under 1, 2 and 3 have different shapes;
// for anything else only one digit and a dot fit. With "2" typed, the mask becomes "9.>l.9<l". The
// text and caret are read before the mask changes and put back afterwards.
void TWkiKolPkppKod::UstawMaske(IWkiEdytor& pole) {
    const std::string tekst = pole.TekstPola();
    const char pierwszy = tekst.empty() ? ' ' : tekst[0];
    const char* maska = pierwszy == '1' ? "9.99.9" : pierwszy == '2' ? "9.>l.9<l" : pierwszy == '3' ? "9.9.<l" : "9.";
    // A new mask puts the caret back at the start: the next digit typed goes after this one.
    const int kursor = pole.Kursor();
    // Setting the mask and text can report a change of the field; the flag makes PoZmianiePola
    // ignore it, or it would call this method again.
    fMaska = true;
    pole.UstawMaske(std::string(maska) + ";1;_");
    pole.UstawTekstPola(tekst);
    pole.UstawKursor(kursor);
    fMaska = false;
}

void TWkiKolPkppKod::PoUtworzeniuPola(IWkiEdytor& edytor) {
    UstawMaske(edytor);
    // A freshly opened field counts as untouched until ZnakPola sees a key.
    Wpisany = false;
}

void TWkiKolPkppKod::PoZmianiePola(IWkiEdytor& edytor) {
    if (fMaska) return;
    UstawMaske(edytor);
    Zdarzenie(301, {});
}

// Lets the user skip the leading zero in codes under 1. At "1." the key 7 gives "1.07" with the
// caret at 5, past the second dot, and the key itself is swallowed. Digits 0 and 1 pass through,
// as they may begin a two-digit number.
void TWkiKolPkppKod::ZnakPola(IWkiEdytor& edytor, char& znak) {
    Wpisany = true;
    const std::string tekst = edytor.TekstPola();
    if (tekst.compare(0, 2, "1.") == 0) {
        if (edytor.Kursor() == 2 && znak >= '2' && znak <= '9') {
            edytor.UstawTekstPola(std::string("1.0") + znak);
            edytor.UstawKursor(5);
            znak = 0;
            return;
        }
        // After "1.1" the next digit could still follow; a typed dot says the number is complete,
        // so the text becomes "1.01".
        if (edytor.Kursor() == 3 && znak == '.' && tekst.size() > 2) {
            edytor.UstawTekstPola(std::string("1.0") + tekst[2]);
            edytor.UstawKursor(5);
        }
    }
    // The dots belong to the mask, so a typed one is dropped.
    if (znak == '.') znak = 0;
}

void TWkiKolPkppKod::Sprawdz(IWkiEdytor& edytor, std::string& tekst, bool& akceptuj) {
    // What an emptied field leaves behind is only the mask's dot; it is turned into an empty text
    // and accepted, which lets the user remove a code.
    if (tekst == " ." || Trim(tekst) == ".") {
        tekst.clear();
        return;
    }
    // Text that differs from the stored code, or that was typed at all, is refused here and
    // announced through event 301 with "x". Only an untouched, unchanged text passes. PoZmianie
    // resets Wpisany.
    if (tekst != TWkiKolumna::Tekst() || Wpisany) {
        akceptuj = false;
        Zdarzenie(301, "x");
        edytor.BladPola(edytor.PoleMaFokus() ? std::string("Nieprawidłowy kod"_cp) : std::string(" "));
    }
}

std::string TWkiKolPkppKod::Podpowiedz() { return "Wybierz kod określający rodzaj robót"_cp; }

TWkiKolPkppWsk::TWkiKolPkppWsk() {
    fKlucz = "pkppwsk";
    Naglowek = "Wsk|[%]";
    Cyfry1 = 2;
    Cyfry2 = 2;
}

bool TWkiKolPkppWsk::Edytowalna() { return Widoczna() && Wiersz() && !Pusta(*Wiersz(), fI.Wrb); }

// Keeps the design cost in step with the indicator: no indicator empties it, a new one marks it
// "?" for recalculation.
void TWkiKolPkppWsk::PoZmianie() {
    TWkiWiersz* w = Wiersz();
    if (!w) return;
    if (TWkiKolumna::Tekst().empty()) {
        if (fI.Wpp >= 0) Kom(fI.Wpp).UstawTekst({});
    } else {
        if (fI.Wpp >= 0) Kom(fI.Wpp).UstawTekst("?");
        if (!w->Edytor()) {
            // Only one level of a branch carries an indicator.
            auto wyczysc = [this](TWkiWiersz& x) {
                if (fI.Kod >= 0) x.Komorka(fI.Kod).UstawTekst({});
                if (fI.Wsk >= 0) x.Komorka(fI.Wsk).UstawTekst({});
            };
            // Only the direct parent and the direct sub-rows are cleared, not rows further up or
            // down.
            if (TWkiWiersz* p = w->Nadrzedny()) wyczysc(*p);
            for (int i = 0; i < w->Podwiersze().Count(); ++i) wyczysc(w->Podwiersze().Wiersz(i));
        }
    }
    // The same column object was used for the neighbouring rows' cells, so it must return to this
    // row before PoZmianieLiczby works on it.
    Wroc(w);
    PoZmianieLiczby();
}

std::string TWkiKolPkppWsk::Podpowiedz() { return "Podaj wsk. procentowy dla wyliczenia kosztu prac projektowych"_cp; }

TWkiKolPkppWpp::TWkiKolPkppWpp() {
    fKlucz = "pkppwpp";
    Naglowek = "Wpp|[tys.]";
    Tysiace = true;
    Cyfry1 = 6;
    Cyfry2 = 1;
    SumaPodwierszy = true;
    WRazem = true;
    Skala = 1000.0;
}

// A lone "?" means the cost is still to be calculated as indicator times value of works. The
// result is stored with the "?" in front, so it stays recognisable as calculated, yet no longer
// equals "?" and is not worked out again until a change resets it.
std::string TWkiKolPkppWpp::getWartosc() {
    TWkiWiersz* w = Wiersz();
    if (TWkiKolumna::Tekst() == "?" && w && !Pusta(*w, fI.Wsk) && fI.Wrb >= 0) {
        const Extended wsk = dynamic_cast<TWkiKolLiczba&>(Kom(fI.Wsk)).Liczba();
        const Extended wrb = dynamic_cast<TWkiKolLiczba&>(Kom(fI.Wrb)).Liczba();
        // Both factors are read by now; without the return to this row the result could be written
        // to another cell.
        Wroc(w);
        ZapiszWyliczona("?" + Tekst(wsk * wrb));
        return TWkiKolumna::Tekst();
    }
    return TWkiKolLiczba::getWartosc();
}

// The reverse of the code and indicator columns: a design cost is entered by hand only in a row
// without a value of works.
bool TWkiKolPkppWpp::Edytowalna() { return Widoczna() && Wiersz() && Pusta(*Wiersz(), fI.Wrb); }

// ---------------------------------------------------------------- folder

std::string KatalogWKIKonta(const std::string& konto) {
    // The name must be exactly one folder level. "." would drop the account level, ".." would
    // climb out, a leading "/" would make the path join discard the base folder, and a NUL would
    // cut short the path given to chmod.
    if (konto.empty() || konto == "." || konto == ".." || konto.find('/') != std::string::npos ||
        konto.find('\0') != std::string::npos)
        throw EWkiError("Nieprawidłowa nazwa konta: \""_cp + konto + "\".");
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(platform::XdgProgramFolder(platform::XdgKind::Data)) / konto / "WKI";
    // New folders get their mode from the process umask, so both the account folder and its WKI
    // folder are set to 0700 afterwards, also when they already existed.
    fs::create_directories(folder);
    ::chmod(folder.parent_path().c_str(), 0700);
    ::chmod(folder.c_str(), 0700);
    return folder.string() + "/";
}

}  // namespace lurax
