/*
 * Collects rows for a new norm or merged element from items picked in a cost estimate.
 * DodajPozycje and DodajZawartosc walk groups and positions recursively and append rows in tree
 * order, each quantity divided by that of its direct parent. DodajWiersz takes single resources
 * instead, sums repeated ones into one row and keeps the rows sorted. Both ways look symbols up
 * through SzukajWZbiorach and record where the estimate differs from the catalogues. The finished
 * rows are then read one at a time by the Nastepny methods, which share one cursor.
 */
#include "knr/KnrWklej.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"

#include <algorithm>
#include <cmath>

namespace lurax {

namespace {

// Counted in bytes, since Domyslne cuts the name with substr.
constexpr std::size_t kDlugoscNazwy = 59;
// Rows are still made at this level, but their contents are left out with a message.
constexpr int kMaksPoziom = 3;

// The list stays sorted and free of duplicates; the binary search relies on that order, so texts
// must enter only through here.
void DodajRoznice(std::vector<std::string>& lista, const std::string& tekst) {
    auto it = std::lower_bound(lista.begin(), lista.end(), tekst);
    if (it == lista.end() || *it != tekst) lista.insert(it, tekst);
}

// The rank a row sorts by in a norm: labour, materials, auxiliary materials, equipment.
char RangaRodzaju(const std::string& rodzaj, const std::string& symbol) {
    if (rodzaj == "R") return 'a';
    if (rodzaj == "M") return symbol.starts_with("%") ? 'c' : 'b';
    if (rodzaj == "S") return 'd';
    // An unknown kind gets a blank, which sorts ahead of all the letters above.
    return ' ';
}

// Removes one leading marker character at most, so that names can be compared and shown without
// it.
std::string BezZnacznika(const std::string& nazwa) {
    return !nazwa.empty() && nazwa[0] == kZnacznikBraku ? nazwa.substr(1) : nazwa;
}

std::string Cudzyslow(const std::string& s) { return "\"" + s + "\""; }

// The tolerance also treats a tiny remainder as zero, because the values tested here go on to
// serve as divisors.
bool Zero(Extended x) { return std::fabs(x) < 1e-12L; }

}  // namespace

// The text is put in the internal code because it can stand in a row as a name, next to names
// taken from the estimate.
std::string TekstBrakuMaterialu() { return NaKodWewn("Brak materiału o takim indeksie"_cpv); }
std::string TekstBrakuSprzetu() { return NaKodWewn("Brak sprzętu o takim indeksie"_cpv); }
std::string NaglowekKosztorysu() { return NaKodWewn("W kosztorysie:\r"_cpv); }

// ------------------------------------------------------------------------------ reference units
Extended OdniesienieGrupy(TGrupa& g) {
    const TJednOdnies& j = g.JednOdnies();
    // The unit and the quantity must both be there: the quantity becomes a divisor for the rows
    // below the group, and the unit goes into the group's own row.
    if (Trim(j.SJM()).empty() || Zero(j.Ilosc()))
        throw ESafeException("Brak jednostki odniesienia w wierszu grupy "_cp +
                             Cudzyslow(BezZnacznika(ZKoduWewn(g.getNazwa()))) +
                             " !\rWycofaj się i uzupełnij najpierw te dane w kosztorysie."_cp);
    return j.Ilosc();
}

Extended OdniesienieKosztorysu(TWermat2& k) {
    const TJednOdnies& j = k.JednOdnies();
    if (Trim(j.SJM()).empty() || Zero(j.Ilosc()))
        throw ESafeException(
            "Brak jednostki odniesienia w wierszu kosztorysu!\rWycofaj się i uzupełnij najpierw te dane."_cp);
    return j.Ilosc();
}

// A sub-item's quantity is divided by its parent's: a parent without one would give an
// infinite quantity, so it is refused like a group without a reference unit.
Extended OdniesieniePozycji(TPozycja& p) {
    if (Zero(p.Ilosc()))
        throw ESafeException("Brak ilości w wierszu pozycji "_cp + Cudzyslow(BezZnacznika(ZKoduWewn(p.getNazwa()))) +
                             " !\rWycofaj się i uzupełnij najpierw te dane w kosztorysie."_cp);
    return p.Ilosc();
}

// With kind 4 a position is replaced by its resources, while any other object passes through as it
// is. The void pointers must have been made from TWermatObj pointers, because the cast back cannot
// check or adjust them. The result only borrows the objects.
std::vector<TWermatObj*> SrodkiDoNormy(std::uint8_t rodzaj, const std::vector<void*>& zaznaczone) {
    std::vector<TWermatObj*> wynik;
    for (void* v : zaznaczone) {
        auto* o = static_cast<TWermatObj*>(v);
        auto* p = rodzaj == 4 ? dynamic_cast<TPozycja*>(o) : nullptr;
        if (!p) {
            wynik.push_back(o);
            continue;
        }
        for (int i = 1; i <= p->Srodki().GetCount(); ++i) wynik.push_back(p->Srodki().GetItem(i));
    }
    return wynik;
}

// ------------------------------------------------------------------------------ mode
void TKnrWklejDane::UstawTryb(int tryb, const std::string& symbol) {
    // Sets only the mode and symbol; rows collected earlier stay. The mode later decides the title
    // and the rounding of quantities.
    tryb_ = tryb;
    symbol_ = symbol;
}

std::string TKnrWklejDane::Tytul() const {
    return Trim(symbol_) + " - Tworzenie " + (tryb_ == kElement ? "ELEMENTU SCALONEGO" : "NORMY") +
           " z pozycji w kosztorysie";
}

// ------------------------------------------------------------------------------ look-up
TWynikZbiorow TKnrWklejDane::SzukajWZbiorach(char rodzaj, const std::string& symbol) {
    TWynikZbiorow w;
    std::string nazwa, nazwa2, jm;
    switch (rodzaj) {
        case 'N':
        case 'A':
        case 'W':
            w.Znaleziony = zbiory_.Norma(symbol, nazwa, nazwa2);
            // A missing norm goes on to the common end with this text as its name, while a missing
            // material or equipment returns at once with its own text.
            if (!w.Znaleziony) nazwa = "Brak normy o takim symbolu";
            break;
        case 'M':
            w.Znaleziony = zbiory_.Material(symbol, nazwa, nazwa2, jm);
            if (!w.Znaleziony) return {false, TekstBrakuMaterialu(), {}, {}};
            break;
        // Labour is never looked up: any symbol counts as found, with a fixed name and unit.
        case 'R': return {true, NaKodWewn("Robotnik budowlany"), {}, "149"};
        case 'S':
            w.Znaleziony = zbiory_.Sprzet(symbol, nazwa);
            if (!w.Znaleziony) return {false, TekstBrakuSprzetu(), {}, "148"};
            jm = "148";
            break;
        default: break;
    }
    // Trailing blanks are cut and the text put in the internal code, so that callers can compare
    // it directly with a name from the estimate.
    w.Nazwa = NaKodWewn(TrimRight(nazwa));
    w.Nazwa2 = NaKodWewn(TrimRight(nazwa2));
    w.Jm = Trim(jm);
    return w;
}

// ------------------------------------------------------------------------------ default name
void TKnrWklejDane::Domyslne(const std::string& nazwa, const std::string& jm) {
    // The first non-empty name wins: later items leave both the name and the unit alone, so a name
    // already set survives every further call.
    if (!Nazwa.empty()) return;
    Nazwa = BezZnacznika(nazwa).substr(0, kDlugoscNazwy);
    Jm = Trim(jm);
}

// Without a parent group the estimate itself supplies the name and unit.
void TKnrWklejDane::DomyslneGrupy(TGrupa* nadrzedna, TWermat2& k) {
    if (nadrzedna) Domyslne(nadrzedna->getNazwa(), nadrzedna->JednOdnies().SJM());
    else Domyslne(k.Nazwy().getNazwa(), k.JednOdnies().SJM());
}

void TKnrWklejDane::DomyslnePozycji(TPozycja& p) {
    // A sub-item takes the defaults of its parent position, a top-level one those of its group.
    if (TPozycja* n = p.Nadrzedna()) Domyslne(n->getNazwa(), n->SJM());
    else Domyslne(p.Grupa().getNazwa(), p.Grupa().JednOdnies().SJM());
}

// ------------------------------------------------------------------------------ adding
void TKnrWklejDane::Dodaj(const char* metoda, TWermatObj* obiekt, bool zawartosc) {
    // Always throws, so the code after a call to it can rely on a valid object. A null object
    // fails both casts and ends here as "nil".
    auto blad = [&] {
        throw Exception(std::string("TKnrWklej.") + metoda + " - błędny parametr: "_cp +
                        (obiekt ? obiekt->ClassName() : "nil"));
    };
    if (auto* g = dynamic_cast<TGrupa*>(obiekt)) {
        // When only the contents are taken, the group itself becomes the new element and gives it
        // its name; otherwise the group is a row and its parent gives the name.
        DomyslneGrupy(zawartosc ? g : g->Nadrzedna(), g->Kosztorys());
        if (zawartosc) ZawartoscGrupy(*g, 1);
        else
            DodajGrupe(*g, 1,
                       g->Nadrzedna() ? OdniesienieGrupy(*g->Nadrzedna()) : OdniesienieKosztorysu(g->Kosztorys()));
        return;
    }
    auto* p = dynamic_cast<TPozycja*>(obiekt);
    if (!p) blad();
    if (!zawartosc) {
        DomyslnePozycji(*p);
        DodajPozycjeElementu(*p, 1,
                             p->Nadrzedna() ? OdniesieniePozycji(*p->Nadrzedna()) : OdniesienieGrupy(p->Grupa()));
        return;
    }
    Domyslne(p->getNazwa(), p->SJM());
    // The position gets no row of its own here; its sub-items start at level 1, measured against
    // its quantity.
    const Extended odniesienie = OdniesieniePozycji(*p);
    for (int i = 1; i <= p->PozycjeScal().GetCount(); ++i)
        DodajPozycjeElementu(*p->PozycjeScal().GetItem(i), 1, odniesienie);
}

void TKnrWklejDane::DodajPozycje(TWermatObj* obiekt) { Dodaj("DodajPozycje", obiekt, false); }

void TKnrWklejDane::DodajZawartosc(TWermatObj* obiekt) { Dodaj("DodajZawartosc", obiekt, true); }

void TKnrWklejDane::ZawartoscGrupy(TGrupa& g, int poziom) {
    // One reference quantity serves all direct children, positions first and then subgroups, which
    // DodajGrupe in turn unfolds by calling back here one level deeper.
    const Extended odniesienie = OdniesienieGrupy(g);
    for (int i = 1; i <= g.Pozycje().GetCount(); ++i)
        DodajPozycjeElementu(*g.Pozycje().GetItem(i), poziom, odniesienie);
    TGrupyRO& podgrupy = g.getPodGrupy(0);
    for (int i = 1; i <= podgrupy.GetCount(); ++i) DodajGrupe(*podgrupy.Grupa(i), poziom, odniesienie);
}

void TKnrWklejDane::DodajGrupe(TGrupa& g, int poziom, Extended odniesienieNadrz) {
    // Fetched before the row is built, so a group without a reference unit throws without leaving
    // its own row behind.
    const Extended odniesienie = OdniesienieGrupy(g);
    TWierszWklejania w;
    // The dashes carry the depth: "A" at level 1, "-A" at level 2, "--A" at level 3. The last
    // character is the kind.
    w.Typ = std::string(static_cast<std::size_t>(poziom - 1), '-') + "A";
    w.Znacznik = "M";
    w.Nazwa = BezZnacznika(g.getNazwa());
    w.Jm = Trim(g.JednOdnies().SJM());
    // The quantity per one unit of the parent: a group of 20 inside one of 100 gives 0.2.
    w.Ilosc = odniesienie / odniesienieNadrz;
    wiersze_.push_back(std::move(w));
    // The group's row is already in the list at this point; the depth limit drops only what lies
    // inside it.
    if (poziom >= kMaksPoziom) {
        OkienkoBlad("Uwaga", "Pominięto zawartość grupy: "_cp + ZKoduWewn(BezZnacznika(g.getNazwa())) + "\r" +
                                 "(przekracza dopuszczalne zagłębienie el.scalonych)"_cp);
        return;
    }
    ZawartoscGrupy(g, poziom + 1);
}

void TKnrWklejDane::DodajPozycjeElementu(TPozycja& p, int poziom, Extended odniesienie) {
    char rodzaj = ZnakTypu(p.Typ());
    // A position without a type is treated as a norm, which NastepnyWierszElementu turns back into
    // a blank.
    if (rodzaj == ' ' || rodzaj == '\0') rodzaj = 'N';
    TWierszWklejania w;
    w.Typ = std::string(static_cast<std::size_t>(poziom - 1), '-') + rodzaj;
    w.Symbol = Trim(p.Symbol());
    // No symbol means there is nothing to look up: the row keeps the estimate's name and gets the
    // marker "M".
    const bool wlasna = w.Symbol.empty();
    const std::string nazwa = BezZnacznika(p.getNazwa());
    if (wlasna) {
        w.Znacznik = "M";
        w.Nazwa = nazwa;
    } else {
        const TWynikZbiorow z = SzukajWZbiorach(rodzaj, w.Symbol);
        w.BrakWZbiorach = !z.Znaleziony;
        // A match with either catalogue name counts as equal and takes the first one. The test for
        // an empty second name keeps an unnamed position from matching a missing one. On a
        // difference the estimate's name stays and the catalogue's is listed.
        if (nazwa == z.Nazwa || (!z.Nazwa2.empty() && nazwa == z.Nazwa2)) {
            w.Nazwa = z.Nazwa;
        } else {
            w.Nazwa = nazwa;
            DodajRoznice(w.InneNazwy, z.Nazwa);
        }
    }
    w.Jm = Trim(p.SJM());
    w.Ilosc = p.Ilosc() / odniesienie;
    wiersze_.push_back(std::move(w));
    // Only a merged position without a symbol is unfolded; one with a symbol stands for its
    // contents.
    if (!wlasna || !p.JestScalona()) return;
    if (poziom >= kMaksPoziom) {
        OkienkoBlad("Uwaga", "Pominięto zawartość pozycji: "_cp + p.Symbol() + "\r" + Cudzyslow(ZKoduWewn(nazwa)) +
                                 "\r" + "(przekracza dopuszczalne zagłębienie el.scalonych)"_cp);
        return;
    }
    // Sub-items are measured against this position, not against the reference passed in: with 50
    // here, a sub-item of 10 gives 0.2 whatever the outer quantity is.
    const Extended nadrz = OdniesieniePozycji(p);
    for (int i = 1; i <= p.PozycjeScal().GetCount(); ++i)
        DodajPozycjeElementu(*p.PozycjeScal().GetItem(i), poziom + 1, nadrz);
}

// ------------------------------------------------------------------------------ norm rows
void TKnrWklejDane::DodajWiersz(TWermatObj* obiekt) {
    // Auxiliary materials of this class are passed over silently; any other object that is not a
    // resource use raises the exception below.
    if (dynamic_cast<TMaterPom*>(obiekt)) return;
    auto* u = dynamic_cast<TPozSrodek*>(obiekt);
    if (!u || !u->Srodek())
        throw Exception("TKnrWklej.DodajWiersz - błędny parametr: "_cp + (obiekt ? obiekt->ClassName() : "nil"));
    Domyslne(u->Pozycja().getNazwa(), u->Pozycja().SJM());
    DodajSrodek(*u);
}

void TKnrWklejDane::DodajSrodek(const TPozSrodek& u) {
    const TSrodek& s = *u.Srodek();
    // The top bit is masked off before the kind is compared; whatever is neither labour nor
    // equipment counts as a material.
    const std::uint8_t typ = s.Typ() & 0x7F;
    const std::string rodzaj(1, typ == kTypRobocizna ? 'R' : typ == kTypSprzet ? 'S' : 'M');
    const std::string symbol = Trim(s.Symbol());
    const std::string jm = Trim(s.SJM());
    const Extended ilosc = u.getIloscNorJedn();
    const std::string nazwa = BezZnacznika(s.Nazwa());
    const TWynikZbiorow z = SzukajWZbiorach(rodzaj[0], symbol);
    const bool nazwaRowna = nazwa == z.Nazwa || (!z.Nazwa2.empty() && nazwa == z.Nazwa2);

    // A kind and symbol already listed get no second row; the new use is added to the existing
    // one.
    auto it = std::find_if(wiersze_.begin(), wiersze_.end(),
                           [&](const TWierszWklejania& w) { return w.Typ == rodzaj && w.Symbol == symbol; });
    if (it == wiersze_.end()) {
        TWierszWklejania w;
        w.Typ = rodzaj;
        w.Symbol = symbol;
        w.BrakWZbiorach = !z.Znaleziony;
        // Unlike element rows, a norm row takes the name from the look-up, even the "not found"
        // text, and the estimate's name goes to the differences.
        w.Nazwa = z.Nazwa;
        // A resource the catalogues lack keeps its own unit: the input needs one.
        w.Jm = z.Jm.empty() ? jm : z.Jm;
        const char ranga = RangaRodzaju(rodzaj, symbol);
        // The search needs rows sorted by rank and then symbol, which holds while all of them are
        // inserted here. Labour comes first (a), then materials (b), materials with "%" (c) and
        // equipment (d).
        it = std::upper_bound(
            wiersze_.begin(), wiersze_.end(), w, [&](const TWierszWklejania& a, const TWierszWklejania& b) {
                return std::string(1, ranga) + a.Symbol < std::string(1, RangaRodzaju(b.Typ, b.Symbol)) + b.Symbol;
            });
        // Inserting can move the whole list in memory, so the iterator is taken anew from the
        // result.
        it = wiersze_.insert(it, std::move(w));
    }
    if (!nazwaRowna) DodajRoznice(it->InneNazwy, nazwa);
    // Every use, the first as well, is converted into the row's unit: a first use in another
    // unit than the catalogue's would otherwise stand unconverted and unflagged.
    Extended x = ilosc;
    if (!it->Jm.empty() && jm != it->Jm) {
        // A differing unit is listed even when the conversion succeeds, so SaRoznice reports it
        // either way.
        DodajRoznice(it->InneJm, NazwaJednostki(jm));
        // Units fit both ways or not at all: "r-godz" takes any unit as a filter, but labour
        // counted in kg cannot be converted into it and is flagged instead.
        if (!jm.empty() && JednostkaPasuje(it->Jm, jm) && JednostkaPasuje(jm, it->Jm))
            x = PrzeliczJednostke(jm, it->Jm, false, ilosc);
        else it->JmNiezgodna = true;
    }
    // A use whose unit could not be converted is added with its raw number; JmNiezgodna marks such
    // a sum.
    it->Ilosc += x;
}

// ------------------------------------------------------------------------------ reading the rows
bool TKnrWklejDane::SaRoznice() const {
    // Unit conflicts need no test of their own, because JmNiezgodna is set only after an entry
    // went into InneJm.
    return std::any_of(wiersze_.begin(), wiersze_.end(),
                       [](const TWierszWklejania& w) { return !w.InneNazwy.empty() || !w.InneJm.empty(); });
}

std::string TKnrWklejDane::TekstIlosci(const TWierszWklejania& w) const {
    // The first argument depends on the mode: 5 for an element, 3 for a norm.
    return FixStr(tryb_ == kElement ? 5 : 3, w.Ilosc);
}

// The number is read back from its text, so the value handed on equals the one shown, not the
// unrounded sum.
Extended TKnrWklejDane::IloscZWiersza(const TWierszWklejania& w) const { return StrToFloatOrZero(TekstIlosci(w)); }

bool TKnrWklejDane::NastepnyWierszNormy(char& rodzaj, std::string& symbol, std::string& jm, Extended& ilosc) {
    // At the end of the rows the output arguments are left untouched. The cursor is not reset
    // here, and NastepnyWierszElementu moves the same one, so a pass should use just one of the
    // two.
    if (kursor_ >= wiersze_.size()) return false;
    const TWierszWklejania& w = wiersze_[kursor_++];
    rodzaj = w.Typ.empty() ? ' ' : w.Typ.back();
    symbol = w.Symbol;
    jm = w.Jm;
    ilosc = IloscZWiersza(w);
    return true;
}

bool TKnrWklejDane::NastepnyWierszElementu(int& poziom, char& rodzaj, std::string& symbol, std::string& znacznik,
                                           std::string& nazwa, std::string& jm, Extended& ilosc) {
    if (kursor_ >= wiersze_.size()) return false;
    const TWierszWklejania& w = wiersze_[kursor_++];
    poziom = w.Poziom();
    rodzaj = w.Typ.empty() ? ' ' : w.Typ.back();
    // Ordinary norms are handed on with a blank kind, undoing the default set in
    // DodajPozycjeElementu.
    if (rodzaj == 'N') rodzaj = ' ';
    symbol = w.Symbol;
    znacznik = w.Znacznik;
    nazwa = w.Nazwa;
    jm = w.Jm;
    ilosc = IloscZWiersza(w);
    return true;
}

}  // namespace lurax
