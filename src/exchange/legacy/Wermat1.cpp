// The conversion frame and the title rows of a first-generation table.
#include "exchange/legacy/Wermat1.h"
#include "exchange/legacy/Wermat1_Wiersze.h"

#include "catalogs/dataset/DataSet.h"
#include "catalogs/dbase/DbfError.h"
#include "catalogs/zbiory.h"
#include "catalogs/zbioryInne.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"

#include <cmath>
#include <exception>
#include <filesystem>

namespace lurax {

namespace fs = std::filesystem;

namespace {

std::string NiePrawidlowy() { return "To nie jest prawidłowy zbiór Wermata1"_cp; }

// A table name comes from a folder listing or a command line: only its base name may name
// the file, so no name reaches outside the folder.
std::string NazwaTabeli(const std::string& tabela) {
    const std::string n = fs::path(tabela).filename().string();
    // A name with a folder part is refused, not shortened: "../x" has the base name "x", which
    // differs from the input, so it raises.
    if (n.empty() || n == "." || n == ".." || n != tabela) throw EWermatError(NiePrawidlowy());
    return n;
}

// The result is false in all cases, so a handler can show the box and leave in one statement.
bool BladKonwersji(const std::string& tabela) {
    OkienkoBlad("Błąd konwersji !"_cp,
                "Błąd odczytu przedmiaru \""_cp + SymbKosZKreskami(tabela) + "\" !\rKonwersja niemożliwa."_cp);
    return false;
}

// Empties the estimate when its scope is left by an exception, after the change bracket
// declared inside it has closed: no half-converted estimate can be saved.
class TCzyscPrzyBledzie {
public:
    // Remembers how many exceptions are in flight at the start. A higher count in the destructor
    // means this scope is being left by a new one; a conversion run during some other unwinding
    // starts at 1, ends normally at 1 and clears nothing.
    explicit TCzyscPrzyBledzie(TWermat2& k) : fK(k), fWyjatki(std::uncaught_exceptions()) {}
    ~TCzyscPrzyBledzie() {
        if (std::uncaught_exceptions() <= fWyjatki) return;
        // An exception escaping a destructor during unwinding would end the program, so a failing
        // Clear is swallowed.
        try {
            fK.Clear();
        } catch (...) {
            // The original error is what the caller must see.
        }
    }
    TCzyscPrzyBledzie(const TCzyscPrzyBledzie&) = delete;
    TCzyscPrzyBledzie& operator=(const TCzyscPrzyBledzie&) = delete;

private:
    TWermat2& fK;
    int fWyjatki;
};

// Rounds the stored number, turns it into flags and keeps those in `dozwolone`. A base the caller
// does not allow is dropped without an error, such as kOdKz in row " 41".
TOdCzego Baza(long double p2, TOdCzego dozwolone) {
    return static_cast<TOdCzego>(OdCzegoZLiczby(std::llround(p2)) & dozwolone);
}

// Coefficients are stored in tenths: 12 gives 1.2. Zero stands for "not given" and becomes the
// neutral 1.
long double Wsp(long double x) { return x == 0 ? 1.0L : x * 0.1L; }

// Positions count from 1. Right-trimmed texts may end before `poz`, and a missing letter reads as
// not set.
bool Litera(const std::string& s, std::size_t poz) { return s.size() >= poz && s[poz - 1] == 'T'; }

// Also counts from 1, and near the end gives what is left: Wycinek("ABCDEF", 5, 4) is "EF", and a
// start beyond the end gives an empty text.
std::string Wycinek(const std::string& s, std::size_t od, std::size_t ile) {
    return od - 1 < s.size() ? s.substr(od - 1, ile) : std::string();
}

}  // namespace

// ---------------------------------------------------------------- title rows

void TCzytnikWermat1::Flagi(const TWierszWermat1& w) {
    // The first row's name is a line of marks by position: "Trad" in 1-4, the fixed-price letters
    // of the two sides in 5 and 6, the offer test in 7, the DOS marks in 9-11. The body needs
    // these settings: DodajZasobWermat1 reads kBylyUstalone, and Pozycja also reads
    // kFlagaKonwZDOSa.
    const std::string& f = w.NAZ;
    const bool trad = f.compare(0, 4, "Trad") == 0;
    std::uint8_t typ = trad ? TWermat2::kTradycyjny : TWermat2::kInwestorski;
    // "Trad" without a T in position 7 is an offer estimate; with it, a traditional one. Any other
    // beginning stays kInwestorski.
    if (trad && !Litera(f, 7)) typ = TWermat2::kOfertowy;
    k.setTypKosztorysu(typ);
    TPoziomyCen* strony[2] = {&k.PoziomyCenT(), &k.PoziomyCenI()};
    for (int i = 0; i < 2; ++i) {
        strony[i]->setStan(TPoziomyCen::kBylyUstalone, Litera(f, 5 + i));
        strony[i]->setStan(TPoziomyCen::kUstalone, Litera(f, 5 + i));
        strony[i]->setStan(TPoziomyCen::kKonwersjaDOS, Litera(f, 10 + i));
    }
    k.setFlagi(TWermat2::kFlagaKonwZDOSa, Litera(f, 9) || Litera(f, 10) || Litera(f, 11));
}

void TCzytnikWermat1::Symbole(TPoziomyCen& p, const TWierszWermat1& w, bool t) {
    const std::string& n = w.NAZ;
    p.setSymbol(7, Wycinek(n, 1, 4));
    p.setSymbol(2, "0000");
    p.setSymbol(10, t ? Wycinek(n, 7, 4) : Wycinek(n, 11, 4));
    p.setSymbol(11, t ? Wycinek(n, 11, 4) : Wycinek(n, 19, 4));
    p.setSymbol(9, "0000");
    // The first generation wrote its empty lists under codes of their own.
    if (p.getSymbol(10) == "MA9000") p.setSymbol(10, "0000");
    if (p.getSymbol(11) == "SP9000") p.setSymbol(11, "0000");
    if (p.getSymbol(7) == (t ? "CR900T" : "CR900I")) p.setSymbol(7, "0000");
    // Rates are stored as percentages: 22 becomes 0.22.
    p.setStawka(TPoziomyCen::kStawkaVAT, w.P1 * 0.01L);
}

void TCzytnikWermat1::Tytul() {
    TNazwyKoszt& nazwy = k.Nazwy();
    TPoziomyCen& t = k.PoziomyCenT();
    TPoziomyCen& i = k.PoziomyCenI();
    const auto nazwa = [](const TWierszWermat1& w) { return NaKodWewn(w.NAZ); };
    struct TSlot {
        const char* gr;
        // `typ2` is a second accepted row kind, -1 where there is none.
        int typ, typ2;
        std::function<void(const TWierszWermat1&)> czytaj;
    };
    // The slots must stand in the table's row order, because the loop below goes forward once
    // through both. Slots with an empty reader still matter: they consume their row, which would
    // otherwise reach Tresc, where for instance a " 9" row of kind 9 would create a group.
    const TSlot sloty[] = {
        {" 01", 61, -1,
         [&](const TWierszWermat1& w) {
             nazwy.setPole(7, w.NAZ);
             const long double wt[3] = {w.P1, w.P2, w.WART}, wi[3] = {w.P1I, w.P2I, w.WARTI};
             for (int n = 0; n < 3; ++n) {
                 t.setWsp(n + 1, Wsp(wt[n]));
                 i.setWsp(n + 1, Wsp(wi[n]));
             }
         }},
        {" 02", 62, -1, [&](const TWierszWermat1& w) { nazwy.setPole(9, w.NAZ); }},
        {" 03", 1, -1, [&](const TWierszWermat1& w) { nazwy.setPole(2, w.NAZ); }},
        {" 04", 2, -1, [&](const TWierszWermat1& w) { nazwy.setPole(3, w.NAZ); }},
        {" 05", 3, -1, [&](const TWierszWermat1& w) { nazwy.setPole(4, w.NAZ); }},
        {" 08", 8, -1,
         [&](const TWierszWermat1& w) {
             // Rows " 08" and " 09" compete for the same print text; JestT decides which one is
             // stored, and both are consumed.
             if (k.JestT()) k.ParamWydruku().setTekst(3, nazwa(w));
         }},
        {" 09", 9, -1,
         [&](const TWierszWermat1& w) {
             if (!k.JestT()) k.ParamWydruku().setTekst(3, nazwa(w));
         }},
        {" 3", 3, -1, [&](const TWierszWermat1& w) { Kz(t, w); }},
        {" 31", 31, -1, [&](const TWierszWermat1& w) { Kz(i, w); }},
        {" 4", 4, -1, [&](const TWierszWermat1& w) { Ko(t, w, kOdR | kOdM | kOdKz | kOdS); }},
        {" 41", 41, -1, [&](const TWierszWermat1& w) { Ko(i, w, kOdR | kOdM | kOdS); }},
        {" 5", 5, -1,
         [&](const TWierszWermat1& w) {
             t.setNazwa(10, nazwa(w));
             Zysk(t, w, kOdR | kOdM | kOdKz | kOdS | kOdKo);
         }},
        {" 51", 51, -1, [&](const TWierszWermat1& w) { Zysk(i, w, kOdR | kOdM | kOdS | kOdKo); }},
        {" 55", 55, -1, [&](const TWierszWermat1& w) { i.setNazwa(10, nazwa(w)); }},
        {" 6", 6, -1,
         [&](const TWierszWermat1& w) {
             t.setNazwa(11, nazwa(w));
             t.setStawka(TPoziomyCen::kStawkaDopR, w.P1 * 0.01L);
         }},
        {" 61", 61, -1, [](const TWierszWermat1&) {}},
        {" 65", 65, -1, [&](const TWierszWermat1& w) { i.setNazwa(11, nazwa(w)); }},
        {" 7", 7, -1, [&](const TWierszWermat1& w) { Doplata(t, w); }},
        {" 71", 71, -1, [&](const TWierszWermat1& w) { Doplata(i, w); }},
        {" 8", 8, 7, [&](const TWierszWermat1& w) { Symbole(t, w, true); }},
        {" 81", 81, 71, [&](const TWierszWermat1& w) { Symbole(i, w, false); }},
        {" 9", 9, -1, [](const TWierszWermat1&) {}},
        {" 91", 91, -1, [](const TWierszWermat1&) {}},
        {" 95", 95, -1, [&](const TWierszWermat1& w) { Blok(t, w); }},
        {" 96", 96, -1, [&](const TWierszWermat1& w) { Blok(i, w); }},
        {" 97", 97, -1, [](const TWierszWermat1&) {}},
        {" 98", 98, -1, [](const TWierszWermat1&) {}},
        {" 99", 0, -1, [](const TWierszWermat1&) {}},
        {" 9A", 0, -1, [](const TWierszWermat1&) {}},
    };
    // A slot takes the current row only when the row is that slot's; a row missing from the
    // table then costs nothing but its own slot.
    for (const TSlot& s : sloty) {
        // At the end the reader still holds the last row's values, so the check must come before
        // Wiersz().
        if (z.Koniec()) return;
        const TWierszWermat1& w = z.Wiersz();
        if (w.GR != s.gr || w.LPK != 0 || (w.TYP != s.typ && w.TYP != s.typ2)) continue;
        // `w` refers to the reader's own row, which Dalej overwrites, so the slot must read it
        // first.
        s.czytaj(w);
        z.Dalej();
    }
}

void TCzytnikWermat1::Kz(TPoziomyCen& p, const TWierszWermat1& w) {
    p.setNazwa(7, NaKodWewn(w.NAZ));
    p.setStawka(TPoziomyCen::kStawkaKz, w.P1 * 0.01L);
}

// P1 is a percentage and P2 the base it is taken from, but WART goes into kStawkaR as it stands,
// without the factor 0.01.
void TCzytnikWermat1::Ko(TPoziomyCen& p, const TWierszWermat1& w, int dozwolone) {
    p.setNazwa(2, NaKodWewn(w.NAZ));
    p.NarzutyKo().setStawka(static_cast<Single>(w.P1 * 0.01L));
    p.NarzutyKo().setOdCzego(Baza(w.P2, static_cast<TOdCzego>(dozwolone)));
    p.setStawka(TPoziomyCen::kStawkaR, w.WART);
}

void TCzytnikWermat1::Zysk(TPoziomyCen& p, const TWierszWermat1& w, int dozwolone) {
    p.NarzutyZysk().setStawka(static_cast<Single>(w.P1 * 0.01L));
    p.NarzutyZysk().setOdCzego(Baza(w.P2, static_cast<TOdCzego>(dozwolone)));
}

void TCzytnikWermat1::Doplata(TPoziomyCen& p, const TWierszWermat1& w) {
    p.setNazwa(9, NaKodWewn(w.NAZ));
    p.setStawka(TPoziomyCen::kStawkaDopl, w.P1 * 0.01L);
    // The mask leaves nothing but kOdCalosci of the stored base.
    p.setOdCzegoDopl(3, Baza(w.P2, kOdCalosci));
}

void TCzytnikWermat1::Blok(TPoziomyCen& p, const TWierszWermat1& w) {
    p.setSymbol(1, NaKodWewn(w.NJM));
    p.setNazwa(1, NaKodWewn(w.NAZ));
}

// ---------------------------------------------------------------- entry points

void TCzytnikWermat1::SprawdzPierwszy() {
    // Koniec() is tested first because an empty table has no row to look at.
    if (z.Koniec() || z.Wiersz().GR != " 0" || z.Wiersz().LPK != 0 || z.Wiersz().TYP != 0 || z.Wiersz().SYM != "T")
        throw EWermatError(NiePrawidlowy());
}

// The order is fixed: the flags steer the reading of the body, and Ceny counts how many items use
// each price, so it needs all of them in place.
void TCzytnikWermat1::Czytaj() {
    SprawdzPierwszy();
    Flagi(z.Wiersz());
    z.Dalej();
    Tytul();
    Tresc();
    Ceny();
}

void CzytajWermat1(const std::string& folder, const std::string& tabela, TWermat2& kosztorys) {
    TStaryWermatDBF t;
    t.DatabaseName = folder;
    t.TableName = NazwaTabeli(tabela) + ".dbf";
    t.Aktywuj();
    TZrodloWermat1 z(t);
    // A bad name or a table that cannot be opened raises before this point and leaves `kosztorys`
    // as it was. From here on an exception leaves it empty.
    TCzyscPrzyBledzie czysc(kosztorys);
    {
        TWermatUpdate update(kosztorys);
        kosztorys.Clear();
        TCzytnikWermat1 c(z, kosztorys);
        c.Czytaj();
    }
}

bool KonwertujWermat1(const std::string& folder, const std::string& tabela, const std::string& symbol,
                      ISlownikNazw* slownik) {
    // The conversion fills a local estimate, so a failure simply discards it and the store is not
    // touched.
    TWermat2 k(symbol);
    // Errors of reading the table are the conversion's; a number in an item's coefficients
    // that cannot be read, and a failed save, are the caller's to report.
    try {
        CzytajWermat1(folder, tabela, k);
    } catch (const EWermatError&) {
        return BladKonwersji(tabela);
    } catch (const EZbiory&) {
        return BladKonwersji(tabela);
    } catch (const EDatabaseError&) {
        return BladKonwersji(tabela);
    } catch (const dbase::EDbfError&) {
        return BladKonwersji(tabela);
    } catch (const EStreamError&) {
        return BladKonwersji(tabela);
    }
    // These steps stand outside the try block, so their errors reach the caller. The names go to
    // the dictionary last, after a successful save.
    k.Przelicz();
    k.Zapisz(symbol);
    if (slownik) k.Nazwy().ZapiszDoSlownika(*slownik, false);
    return true;
}

TNaglowekWermat1 CzytajNaglowekWermat1(TStaryWermatDBF& tabela) {
    tabela.Aktywuj();
    TZrodloWermat1 z(tabela);
    if (z.Koniec() || z.Wiersz().GR != " 0" || z.Wiersz().SYM != "T") throw EWermatError(NiePrawidlowy());
    TNaglowekWermat1 n;
    struct TSlot {
        const char* gr;
        int typ;
        std::string* cel;
    };
    // Each slot points at the field it fills. With rows " 01" and " 03" but no " 02", the second
    // slot is passed over, Budowa is filled and AdresZamawiajacego stays empty.
    const TSlot sloty[] = {{" 01", 61, &n.Zamawiajacy},
                           {" 02", 62, &n.AdresZamawiajacego},
                           {" 03", 1, &n.Budowa},
                           {" 04", 2, &n.Obiekt},
                           {" 05", 3, &n.RodzajRobot}};
    z.Dalej();
    for (const TSlot& s : sloty) {
        // A table that ends early is no error here: the names found so far are returned.
        if (z.Koniec()) break;
        const TWierszWermat1& w = z.Wiersz();
        if (w.GR != s.gr || w.LPK != 0 || w.TYP != s.typ) continue;
        *s.cel = w.NAZ;
        z.Dalej();
    }
    return n;
}

}  // namespace lurax
