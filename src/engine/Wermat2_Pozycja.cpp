/*
 * Implements an item of an estimate: its place in a group or under a parent item, its texts and
 * units, and the companions it owns, such as measurement lines, resource uses, prices, overheads
 * and coefficients. Most setters compare first, store, and then report through Changed, which
 * marks calculated values stale and passes the notice up the parents to the group. Code that
 * writes a field directly must therefore send the notice itself. Rarely needed parts are made on
 * first use, and the const getters show shared empty values until then.
 */
#include "engine/Wermat2_Pozycja.h"

#include "core/units/zbiorJednos.h"
#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"

#include <algorithm>
#include <new>
#include <cstddef>
#include <stdexcept>

namespace lurax {

// Units that can't be converted leave the quantity as it is instead of stopping the calculation
// with an error.
Extended PrzeliczIlosc(const std::string& z, const std::string& na, Extended x) {
    if (z == na) return x;
    try {
        return PrzeliczJednostke(z, na, false, x);
    } catch (const EJednosError&) {
        return x;
    }
}

// The same fallback as PrzeliczIlosc, but the value is converted as a price per unit, which scales
// the other way: 2 m is 0.002 km, while 2 per m is 2000 per km.
Extended PrzeliczCene(const std::string& z, const std::string& na, Extended x) {
    if (z == na) return x;
    try {
        return PrzeliczJednostke(z, na, true, x);
    } catch (const EJednosError&) {
        return x;
    }
}

// ---- Life cycle

struct TPozycja::TNarzutyDalsze {
    explicit TNarzutyDalsze(TPozycja* p) : Zestawy{{TWermatNarzuty(p), TWermatNarzuty(p), TWermatNarzuty(p)}} {}
    std::array<TWermatNarzuty, kNarzutow - kNarzutowWPozycji> Zestawy;
};

TPozycja::TPozycja(TGrupa& grupa, TPozycja* nadrzedna)
    : TPozycjaBaza("$POZ$"),
      fPozycjeScal(grupa, this),
      fGrupa(grupa),
      fNadrzedna(nadrzedna),
      fSkladniki(*this),
      fSrodki(*this),
      fListaKz(this),
      fWspRMS(this),
      fCenaT(*this),
      fCenaI(*this),
      fNarzuty{{TWermatNarzuty(this), TWermatNarzuty(this), TWermatNarzuty(this)}},
      fMaterPom(*this) {
    static_assert(kNarzutowWPozycji == 3, "every overhead set needs its owner above");
    // What the row map reads of every item (the flags end the header; then the calculation
    // mode and the sub-items' list up to its entries) within 96 bytes: two lines at any
    // 16-byte step. A member put before them adds a line to every row built.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(offsetof(TPozycja, PoliczonaJako) < 64 &&
                      offsetof(TPozycja, fPozycjeScal) + sizeof(TWermatObj) + sizeof(std::vector<TWermatObj*>) <= 96,
                  "the row map's fields of an item must stay on its first two lines");
#pragma GCC diagnostic pop
    ZerujBajty(IloscJedn, IloscCala, fIlosc, fIloscNor);
}

// Serves only the sets from kNarzutowWPozycji up, so set 3 is place 0 here; other numbers throw.
// The block is made on the first request and is not replaced in this method, so references to its
// sets stay good.
TWermatNarzuty& TPozycja::NarzutyDalsze(int n) {
    static_assert(kNarzutow - kNarzutowWPozycji == 3, "every overhead set needs its owner above");
    if (n < kNarzutowWPozycji || n >= kNarzutow) throw std::out_of_range("TPozycja: overhead set");
    if (!fNarzutyDalsze) fNarzutyDalsze = std::make_unique<TNarzutyDalsze>(this);
    return fNarzutyDalsze->Zestawy[static_cast<std::size_t>(n - kNarzutowWPozycji)];
}

TPozycja::~TPozycja() {
    // Sub-items and resource uses go first: both reach back into this item while leaving.
    fPozycjeScal.ZwolnijZWlascicielem();
    fSrodki.ZwolnijZWlascicielem();
}

// Moves the calculated values of all resource uses into one block, in list order. The asking use
// may not be in the list yet, and then it gets an extra last place: with 4 listed uses the block
// has 5 places and the asker's is at index 4.
void TPozycja::DajWartosciUzyc(const TPozSrodek& pytajacy) const {
    const int n = fSrodki.GetCount();
    const bool wLiscie = fSrodki.IndexOf(&pytajacy) > 0;
    const auto miejsc = static_cast<std::size_t>(wLiscie ? n : n + 1);
    auto* nowe = static_cast<TWartosciSrodek*>(pula::Przydziel(miejsc * sizeof(TWartosciSrodek)));
    // The pool hands out raw memory, so each place is constructed before anything is copied into
    // it.
    for (std::size_t i = 0; i < miejsc; ++i) ::new (static_cast<void*>(&nowe[i])) TWartosciSrodek;
    const auto daj = [](const TPozSrodek& u, TWartosciSrodek& v) {
        // Values a use already has are carried over before its pointer moves to the new place; a
        // use without any starts from the constructed state.
        if (u.fWartosci) v.Kopiuj(*u.fWartosci);
        u.fWartosci = &v;
    };
    for (int i = 1; i <= n; ++i) daj(*fSrodki.GetItem(i), nowe[static_cast<std::size_t>(i - 1)]);
    if (!wLiscie) daj(pytajacy, nowe[static_cast<std::size_t>(n)]);
    TObliczone& o = Obliczone();
    // The old block is freed only now, because the copies above read from it. Its places are given
    // back without running destructors, so TWartosciSrodek must not come to own anything.
    if (o.Uzycia) pula::Zwolnij(o.Uzycia, o.Miejsc * sizeof(TWartosciSrodek));
    o.Uzycia = nowe;
    // Freeing needs the block's size, so the number of places is kept with the pointer.
    o.Miejsc = miejsc;
}

// The block of uses goes before the record that holds its address and size. Both sizes must equal
// those asked for at allocation.
void TPozycja::TZwolnijObliczone::operator()(TObliczone* o) const noexcept {
    if (o->Uzycia) pula::Zwolnij(o->Uzycia, o->Miejsc * sizeof(TWartosciSrodek));
    pula::Zwolnij(o, sizeof(TObliczone));
}

void TPozycja::ZapowiedzCzesciZwalniane() const noexcept {
    // The blocks of the general allocator an item's free gives back, each written as it
    // goes: its longer texts and its lists' arrays (a text held in place asks for a line of
    // the item, which is asked for already).
    __builtin_prefetch(fNazwa.data(), 1);
    __builtin_prefetch(fSklad.data(), 1);
    __builtin_prefetch(fSymbol.data(), 1);
    fSrodki.ZapowiedzTablice();
    fSkladniki.ZapowiedzTablice();
    fPozycjeScal.ZapowiedzTablice();
    fListaKz.ZapowiedzTablice();
}

// Gives the length of the item's leading part, from its start through fObliczone. fWspRMS lies
// beyond it; the asserts stop the build if a reordering of the members breaks this.
std::ptrdiff_t TPozycja::BajtyZwalniane() noexcept {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(offsetof(TPozycja, fObliczone) > offsetof(TPozycja, fListaKz) &&
                      offsetof(TPozycja, fNarzutyDalsze) < offsetof(TPozycja, fObliczone) &&
                      offsetof(TPozycja, fObliczone) < offsetof(TPozycja, fWspRMS),
                  "the members an item's destructor reads end with the calculated values' block");
    return static_cast<std::ptrdiff_t>(offsetof(TPozycja, fObliczone) + sizeof(fObliczone));
#pragma GCC diagnostic pop
}

// A list holding only this item, for code that works on lists. It is built once and kept, so the
// reference lasts as long as the item.
TPozycjeRO& TPozycja::ListaSiebie() {
    if (!fListaSiebie) {
        fListaSiebie = std::make_unique<TPozycjeRO>();
        fListaSiebie->Add(this);
    }
    return *fListaSiebie;
}

// An item without keys answers with one shared empty set, so the caller can't tell missing keys
// from empty ones.
const TKluczeNorS& TPozycja::KluczeNorS() const {
    static const TKluczeNorS kBrak;
    return fKluczeNorS ? *fKluczeNorS : kBrak;
}

void TPozycja::setKluczeNorS(const TKluczeNorS& klucze) {
    // Overwriting in place keeps references handed out by KluczeNorS valid.
    if (fKluczeNorS) *fKluczeNorS = klucze;
    else fKluczeNorS = std::make_unique<TKluczeNorS>(klucze);
}

// Takes over the content of `z`, while the group and the parent stay this item's own. `z` must be
// another item, since the resource and sub-item lists are cleared before the source's are read.
// Overheads are copied only with `tryb` 1.
void TPozycja::Assign(const TPozycja& z, int tryb) {
    TWermatUpdate update(Kosztorys());
    setFlaga(0, z.getFlaga(0));
    setNumer(z.fNumer);
    // The type comes before the symbol because setSymbol normalises by type. Symbol2 follows both,
    // since each of these setters clears it when it changes something.
    setTyp(z.fTyp);
    setSymbol(z.fSymbol);
    setSymbol2(z.Symbol2());
    setNumSpec(z.NumSpec());
    setNazwa(z.getNazwa());
    setOpis(z.Opis());
    // Written without setSJM and so without its notice; the Changed at the end covers it. The
    // units must be in place before setSkladniki, which calculates the lines at once.
    fSJM = z.fSJM;
    setSJMnor(z.fSJMnor);
    PrzypiszTekst(&TTeksty::NazwaJM, z.NazwaJMWlasna());
    setSkladniki(z.fSkladniki);
    fIlosc = z.fIlosc;
    fIloscNor = z.fIloscNor;
    setWspRMS(z.fWspRMS);
    fCenaT.Assign(z.fCenaT, tryb != 1);
    fCenaI.Assign(z.fCenaI, tryb != 1);
    if (tryb == 1) {
        // The sets held apart exist on neither item unless made: copying an inherited set
        // leaves an inherited set, which is what a set never made is.
        const int ile = fNarzutyDalsze || z.fNarzutyDalsze ? kNarzutow : kNarzutowWPozycji;
        // The cast is needed because getNarzuty may first refresh an inherited set of `z` from its
        // group.
        for (int i = 0; i < ile; ++i) NarzutyDoOdczytu(i).Kopiuj(const_cast<TPozycja&>(z).getNarzuty(i), true);
    }
    fMaterPom.Assign(z.fMaterPom);
    fSrodki.Clear();
    for (int i = 1; i <= z.fSrodki.GetCount(); ++i) fSrodki.DodajKopie(*z.fSrodki.GetItem(i), tryb);
    fDaneNorB.reset();
    fPozycjeScal.Clear();
    for (int i = 1; i <= z.fPozycjeScal.GetCount(); ++i) fPozycjeScal.DodajKopie(*z.fPozycjeScal.GetItem(i), tryb);
    // getDaneNorB throws for any type but kTypWykop, hence the check; the type was already taken
    // from `z` above.
    if (fTyp == kTypWykop && z.fDaneNorB) getDaneNorB().Kopiuj(*z.fDaneNorB);
    if (z.fRusztowanie && !fRusztowanie) UtworzRusztowanie();
    Changed(this, kZmianaNormy, kMaskaEl1do8);
}

// ---- Place in the tree

TGrupaBaza* TPozycja::GrupaBaza() const { return &fGrupa; }

TWermat2& TPozycja::Kosztorys() const { return fGrupa.Kosztorys(); }

TLicznikiModelu* TPozycja::Liczniki() const { return LicznikiKosztorysu(fGrupa.Kosztorys()); }

// A sub-item lives in its parent's list and a top-level item in the group's, so getIndeks counts
// among siblings only.
TPozycje& TPozycja::getLista() const { return fNadrzedna ? fNadrzedna->PozycjeScal() : fGrupa.Pozycje(); }

int TPozycja::getIndeks() const { return getLista().IndexOf(this); }

// Counts the parents: 0 for an item directly in a group, 1 for its sub-item.
int TPozycja::getPoziom() const {
    int n = 0;
    for (const TPozycja* p = fNadrzedna; p; p = p->fNadrzedna) ++n;
    return n;
}

// Joins the numbers from the top down: item 1 under item 4 under item 2 gives "2.4.1".
std::string TPozycja::getNumerPelny() const {
    const std::string nr = std::to_string(fNumer);
    return fNadrzedna ? fNadrzedna->getNumerPelny() + "." + nr : nr;
}

// ---- Setters

void TPozycja::Zmiana(int rodzaj) { Changed(this, rodzaj, kMaskaEl1do8); }

void TPozycja::setNumer(std::int32_t n) {
    if (n == fNumer) return;
    fNumer = n;
    Zmiana(kZmianaPozycji);
}

// Symbol2 and the fDaneNorB data belong to the old type, so both are dropped before the notice.
void TPozycja::setTyp(std::uint8_t t) {
    if (t == fTyp) return;
    fTyp = t;
    PrzypiszTekst(&TTeksty::Symbol2, {});
    fDaneNorB.reset();
    Zmiana(kZmianaNormy);
}

void TPozycja::setSymbol(const std::string& s) {
    std::string n = s;
    // Normalised before the comparison, so another spelling of the same symbol is no change and
    // keeps Symbol2.
    NormalizujSymbol(fTyp, n);
    if (n == fSymbol) return;
    fSymbol = n;
    PrzypiszTekst(&TTeksty::Symbol2, {});
    Zmiana(kZmianaNormy);
}

void TPozycja::setSymbol2(const std::string& s) {
    if (ZmienTekst(&TTeksty::Symbol2, s)) Zmiana(kZmianaTekstow);
}

void TPozycja::setNumSpec(const std::string& s) {
    if (ZmienTekst(&TTeksty::NumSpec, s)) Zmiana(kZmianaTekstow);
}

void TPozycja::setNazwa(const std::string& s) {
    if (s == fNazwa) return;
    fNazwa = s;
    Zmiana(kZmianaTekstow);
}

void TPozycja::setOpis(const std::string& s) {
    if (ZmienTekst(&TTeksty::Opis, s)) Zmiana(kZmianaTekstow);
}

// A unit name of the item's own described the old unit, so it is cleared. The lines are marked
// stale before the notice goes out, so a listener that calculates at once gets the new factor.
void TPozycja::setSJM(const std::string& kod) {
    if (kod == fSJM) return;
    fSJM = kod;
    PrzypiszTekst(&TTeksty::NazwaJM, {});
    LinieDoPrzeliczenia();
    Zmiana(kZmianaWartosci);
}

void TPozycja::setSJMnor(const std::string& kod) {
    if (kod == fSJMnor) return;
    fSJMnor = kod;
    LinieDoPrzeliczenia();
    Zmiana(kZmianaNormy);
}

// The measurement lines' unit factor follows the item's units: a change of either unit
// makes the lines' sum stale, so the next calculation takes the new factor.
void TPozycja::LinieDoPrzeliczenia() {
    if (fSkladniki.GetCount() == 0) return;
    fSkladniki.fPoliczoneWart = false;
    // The sum is carried to the item's quantity again only when the lines include quantity lines.
    if (fSkladniki.MaLinieIlosci()) fSkladniki.fPoliczoneDoPoz = false;
}

void TPozycja::setSJMed(const std::string& kod) {
    if (kod != getSJMed()) setSJM(kod);
}

void TPozycja::setTypSymbol(char litera, const std::string& symbol) {
    std::uint8_t typ;
    switch (litera) {
        case 'J':
        case 'S':
        case 'Z': typ = kTypSprzet; break;
        case 'M': typ = kTypMaterial; break;
        case 'R': typ = kTypRobocizna; break;
        case 'W': typ = kTypWykop; break;
        case 'A': typ = kTypScalona; break;
        default:
            // Letters without a case of their own, such as ' ' and 'C', take the type from the
            // symbol. "A300" must be tested before the plain "A", which would otherwise claim it
            // as an aggregated item.
            typ = symbol.rfind("A300", 0) == 0          ? kTypWykop
                  : !symbol.empty() && symbol[0] == 'A' ? kTypScalona
                                                        : kTypNorma;
    }
    TWermatUpdate update(Kosztorys());
    setTyp(typ);
    // Only the price variant in use now is switched, and any letter but 'C' turns it off. The type
    // is set before the symbol because normalising the symbol depends on it.
    getCena().setAktywna(litera == 'C');
    setSymbol(symbol);
    // Another letter leaves an existing scaffolding list in place; JestRusztowaniem also tests the
    // symbol, so the list alone does not make the item scaffolding.
    if (litera == 'Z' && !fRusztowanie) UtworzRusztowanie();
}

// Placeholders begin with the character \001, while a stored name is returned as it is. An empty
// item shows the placeholder of its type even when a name is stored.
std::string TPozycja::getNazwa() const {
    if (JestPusta()) {
        switch (fTyp) {
            case kTypNorma: return "\001BRAK NORMY";
            case kTypRobocizna: return "\001BRAK ROBOTNIKA";
            case kTypMaterial: return "\001" + NaKodWewn("BRAK MATERIAŁU"_cpv);
            case kTypSprzet: return "\001" + NaKodWewn("BRAK SPRZĘTU"_cpv);
            default: return "\001" + NaKodWewn("BRAK ZAWARTOŚCI"_cpv);
        }
    }
    return fNazwa.empty() ? std::string("\001BRAK NAZWY") : fNazwa;
}

// The order decides: an active price wins over KJS resources, those over scaffolding, and only
// then does the plain type give the letter.
char TPozycja::getLiteraTypu() const {
    if (getCena().Aktywna()) return 'C';
    if (MaKjs()) return 'J';
    if (JestRusztowaniem()) return 'Z';
    return ZnakTypu(fTyp);
}

// ---- Units

const std::string& TPozycja::getSJMjedn() const {
    // An empty text means not worked out yet. Changed and KasujPoliczone empty it, so anything
    // else that affects the units must do so too.
    if (fSJMjedn.empty()) fSJMjedn = Kosztorys().getTypJednostek() == 0 ? fSJMnor : JednostkaPodstawowa(fSJM);
    return fSJMjedn;
}

std::string TPozycja::getSJMed() const {
    const bool norma = fTyp == kTypNorma || JestScalona();
    return norma && Kosztorys().getTypJednostek() == 1 ? JednostkaPodstawowa(fSJM) : fSJMnor;
}

void TPozycja::setNazwaJM(const std::string& tekst) {
    // A name equal to the standard one is stored as empty, so getNazwaJM goes on following the
    // unit.
    const std::string nowa = tekst == NazwaJednostki(getSJMjedn()) ? std::string() : tekst;
    if (ZmienTekst(&TTeksty::NazwaJM, nowa)) Zmiana(kZmianaTekstow);
}

std::string TPozycja::getNazwaJM() const {
    const std::string& wlasna = NazwaJMWlasna();
    return wlasna.empty() ? NazwaJednostki(getSJMjedn()) : wlasna;
}

// ---- Rarely set texts

const std::string& TPozycja::Tekst(std::string TTeksty::*pole) const {
    // Without the block a shared empty text is returned. Such a reference does not turn into the
    // item's text once the block is made, so it should not be kept across a change.
    static const std::string pusty;
    return fTeksty ? (*fTeksty).*pole : pusty;
}

// Stores without any notice; callers send it where one is due. An empty text makes no block, and a
// block once made stays even if its texts become empty.
void TPozycja::PrzypiszTekst(std::string TTeksty::*pole, std::string tekst) {
    if (!fTeksty) {
        if (tekst.empty()) return;
        fTeksty = std::make_unique<TTeksty>();
    }
    (*fTeksty).*pole = std::move(tekst);
}

void TPozycja::CzytajTekst(TStream& stream, std::string TTeksty::*pole) {
    std::string tekst;
    BlkReadStr(stream, tekst);
    PrzypiszTekst(pole, std::move(tekst));
}

// Returns true only for a real change, so the setters notify only then.
bool TPozycja::ZmienTekst(std::string TTeksty::*pole, const std::string& tekst) {
    if (tekst == Tekst(pole)) return false;
    PrzypiszTekst(pole, tekst);
    return true;
}

// ---- Companions

TPozCena& TPozycja::getCena() const { return Kosztorys().JestT() ? fCenaT : fCenaI; }

void TPozycja::setWspRMS(const TWspRMS& zrodlo) {
    fWspRMS.Kopiuj(zrodlo);
    // Kopiuj is silent, so the notice is sent here. With the coefficients as its source, Changed
    // marks the unit values stale.
    Changed(&fWspRMS, kZmianaWartosci, kMaskaEl1do8);
}

void TPozycja::setSkladniki(const TSkladniki& zrodlo) {
    TWermatUpdate update(Kosztorys());
    fSkladniki.Zastap(zrodlo);
    // Changed marks the line sums stale and Policz then works them out; the other way round, the
    // fresh sums would be marked stale again.
    Changed(&fSkladniki, kZmianaWartosci, kMaskaEl1do8);
    fSkladniki.Policz();
}

void TPozycja::UtworzRusztowanie() {
    if (!fRusztowanie) fRusztowanie = std::make_unique<TRusztLista>(*this);
}

// Null removes the list. The copy is complete before it replaces the old one, so the item's own
// list may be the source, and a copy that throws leaves the old list in place.
void TPozycja::setRusztowanie(const TRusztLista* zrodlo) {
    TWermatUpdate update(Kosztorys());
    std::unique_ptr<TRusztLista> nowa;
    if (zrodlo) {
        TWermat2& z = zrodlo->Pozycja().Kosztorys();
        // Between two estimates the shift is the difference in their group counts: 7 groups here
        // and 4 in the source give 3. Within one estimate it is 0.
        const int przesuniecie = &z == &Kosztorys() ? 0 : Kosztorys().Grupy().GetCount() - z.Grupy().GetCount();
        nowa = TRusztLista::CreateKopia(*this, przesuniecie, *zrodlo, Kosztorys());
    }
    fRusztowanie = std::move(nowa);
    if (fRusztowanie) {
        fRusztowanie->Sortuj();
        fRusztowanie->Policz();
    }
    Changed(this, kZmianaWartosci, kMaskaEl1do8);
}

// Made on the first call, for kTypWykop only; other types throw. setTyp drops the data, so a
// reference must not be kept across a change of type.
TDaneNorB& TPozycja::getDaneNorB() {
    if (fTyp != kTypWykop) throw EWermatError(std::string("TPozycja.getDaneNorB - pozycja typu ") + ZnakTypu(fTyp));
    if (!fDaneNorB) fDaneNorB = std::make_unique<TDaneNorB>(*this);
    return *fDaneNorB;
}

bool TPozycja::JestRusztowaniem() const { return fRusztowanie && JestSymbolemRusztowania(fTyp, fSymbol); }

bool TPozycja::MaRusztowanieAuto() const { return JestRusztowaniem() && fRusztowanie->Automatyczna; }

bool TPozycja::MaKjs() const { return fSrodki.PierwszyKjs(); }

// A set not changed on the item is copied from the group at each call, so it follows the group's
// current values; a changed set is returned as it is.
TWermatNarzuty& TPozycja::getNarzuty(int n) {
    TWermatNarzuty& z = NarzutyDoOdczytu(n);
    if (!z.Zmienione()) z.Kopiuj(fGrupa.getNarzuty(n), false);
    return z;
}

// ---- Change entry

void TPozycja::Changed(TWermatObj* obiekt, int rodzaj, std::uint32_t maska) {
    // Texts do not enter the calculation, so a text change is passed up with every calculated flag
    // left alone.
    if (rodzaj != kZmianaTekstow) {
        const bool pozycja = obiekt && dynamic_cast<TPozycja*>(obiekt) != nullptr;
        const bool pomiar = obiekt && (obiekt == &fSkladniki || obiekt == fDaneNorB.get() ||
                                       dynamic_cast<TSkladnik*>(obiekt) != nullptr);
        // Coefficients, prices, auxiliary materials and resources change the unit values.
        if (obiekt != this && !pozycja && !pomiar) fPoliczonaJedn = false;
        // Measurement changes affect the quantity and not the unit values, so only the line sums
        // and the item's total are marked.
        if (pomiar) {
            fSkladniki.fPoliczoneWart = false;
            if (fSkladniki.MaLinieIlosci()) fSkladniki.fPoliczoneDoPoz = false;
        }
        // An aggregated item builds on its sub-items, so a change in one makes its own unit values
        // stale.
        if (JestScalona() && obiekt != this && dynamic_cast<TPozycja*>(obiekt)) fPoliczonaJedn = false;
        fPoliczona = false;
        fSJMjedn.clear();
    }
    // A parent gets this item as the source and not the inner object, which is how it recognises a
    // change in a sub-item. A top-level item hands the group the source as it received it.
    if (fNadrzedna) fNadrzedna->Changed(this, rodzaj, maska);
    else fGrupa.Changed(obiekt, rodzaj, maska);
}

// Finds the set's number by its address, first among the sets in the item and then in the separate
// block, where place 1 is set 4. A set that is in neither is ignored.
void TPozycja::NarzutyZmienione(TWermatNarzuty& narzuty) {
    int n = 0;
    while (n < kNarzutowWPozycji && &fNarzuty[n] != &narzuty) ++n;
    if (n == kNarzutowWPozycji) {
        if (!fNarzutyDalsze) return;
        const auto& dalsze = fNarzutyDalsze->Zestawy;
        const auto it =
            std::find_if(dalsze.begin(), dalsze.end(), [&](const TWermatNarzuty& z) { return &z == &narzuty; });
        if (it == dalsze.end()) return;
        n = kNarzutowWPozycji + static_cast<int>(it - dalsze.begin());
    }
    // A set edited to match the group's goes back to being inherited. The return avoids a second
    // notice, as clearing the mark calls this method again and that call reaches Changed.
    if (narzuty.Zmienione() && narzuty.Rowne(fGrupa.getNarzuty(n))) {
        narzuty.KasujZmienione();  // notifies again, now as an inherited set
        return;
    }
    Changed(this, kZmianaNormy, kMaskaEl1do8);
}

// Clears the flags down the whole tree of sub-items without sending a notice. The line values go
// only on request, and the quantity taken from the lines only where IloscZgodna is set and there
// are quantity lines.
void TPozycja::KasujPoliczone(bool zeSkladnikami) {
    fPoliczona = fPoliczonaJedn = false;
    fSJMjedn.clear();
    if (zeSkladnikami && fSkladniki.GetCount() > 0) {
        fSkladniki.KasujWartosci();
        if (IloscZgodna && fSkladniki.MaLinieIlosci()) fSkladniki.fPoliczoneDoPoz = false;
    }
    for (int i = 1; i <= fPozycjeScal.GetCount(); ++i) fPozycjeScal.GetItem(i)->KasujPoliczone(zeSkladnikami);
}

void TPozycja::UsunCeny() {
    for (int i = 0; i < 3; ++i) fNarzuty[i].KasujZmienione();
    // Both price variants are cleared, not only the one getCena would return.
    fCenaT.Wyczysc(true);
    fCenaI.Wyczysc(true);
    for (int i = 1; i <= fPozycjeScal.GetCount(); ++i) fPozycjeScal.GetItem(i)->UsunCeny();
}

// ---- Dump

void TPozycja::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    auto linia = [&](const std::string& t) { callback(node, t, nullptr); };
    linia(OpisPolaInt("Numer    ", fNumer));
    linia(OpisPolaStr("Typ      ", std::string(1, ZnakTypu(fTyp))));
    linia(OpisPolaNapis("Symbol   ", fSymbol));
    linia(OpisPolaNapis("Symbol2  ", Symbol2()));
    linia(OpisPolaNapis("NumSpec  ", NumSpec()));
    linia(OpisPolaNapis("Nazwa    ", getNazwa()));
    linia(OpisPolaNapis("Opis     ", Opis()));
    linia(OpisPolaNapis("SJMnor   ", fSJMnor));
    linia(OpisPolaNapis("SJM      ", fSJM));
    linia(OpisPolaNapis("SJMed    ", getSJMed()));
    linia(OpisPolaNapis("SJMjedn  ", getSJMjedn()));
    linia(OpisPolaNapis("fNazwaJM ", NazwaJMWlasna()));
    linia(OpisPolaExt("IloscNor ", fIloscNor));
    linia(OpisPolaExt("Ilosc    ", fIlosc));
    linia(OpisPolaExt("IloscEd  ", getIloscEd()));
    linia(OpisPolaExt("IloscJedn", IloscJedn));
    callback(node, "CenaT", &fCenaT);
    callback(node, "CenaI", &fCenaI);
    // Read through getNarzuty, so inherited sets show the group's current values.
    callback(node, "NarzutyKoI  ", &getNarzuty(0));
    callback(node, "NarzutyKoT  ", &getNarzuty(1));
    callback(node, "NarzutyZyskT", &getNarzuty(2));
    callback(node, "WspRMS", &fWspRMS);
    callback(node, OpisListy("Skladniki", &fSkladniki), &fSkladniki);
    if (JestRusztowaniem()) callback(node, OpisListy("Rusztowanie", fRusztowanie.get()), fRusztowanie.get());
    callback(node, OpisListy("Srodki", &fSrodki), &fSrodki);
    if (fTyp == kTypWykop && fDaneNorB) callback(node, "DaneNorB", fDaneNorB.get());
    if (fPozycjeScal.GetCount() > 0) callback(node, OpisListy("PozycjeScal", &fPozycjeScal), &fPozycjeScal);
    callback(node, "MaterPom", &fMaterPom);
    callback(node, OpisListy("ListaKz", &fListaKz), &fListaKz);
    linia(OpisPolaBool("fPoliczona    ", fPoliczona));
    linia(OpisPolaBool("fPoliczonaJedn", fPoliczonaJedn));
    linia(OpisPolaHex("PoliczonaJako ", &PoliczonaJako, 1));
    callback(node, "WartosciJedn", &WartosciJedn());
    callback(node, "WartosciPoz ", &WartosciPoz());
}

}  // namespace lurax
