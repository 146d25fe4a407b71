// Price variants of resources: prices with purchase costs and level coefficients, the
// setters, finding, adding and exact merging of variants, and their stored records.
#include "engine/Wermat2.h"
#include "core/CpLiteral.h"
#include "engine/Wermat2_Kontener.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Srodki.h"

#include "core/BlkStream.h"
#include "core/ext_Zaokr.h"

#include <functional>

namespace lurax {
namespace {

// Takes x by value and returns the rounded copy, so a stored price or quantity passed in stays as
// it is.
Extended Do(Extended x, Extended krok) {
    ZaokraglijDo(x, krok);
    return x;
}

}  // namespace

// ---- TSrCena

bool TSrCena::JestMaterialem() const { return fSrodek && (fSrodek->Typ() & 0x7F) == kTypMaterial; }

// The type is masked with 0x7F, so its high bit plays no part in the choice. Labour takes
// coefficient 1, equipment 3, and material together with every other type takes 2. Without a
// resource the factor is 1 and prices pass through unscaled.
Extended TSrCena::WspPoziomow() const {
    if (!fSrodek) return 1;
    const TPoziomyCen& p = fSrodek->Kosztorys().getPoziomyCen();
    // On the coefficient's 0.001 step: the single's binary error would move grosze.
    switch (fSrodek->Typ() & 0x7F) {
        case kTypRobocizna: return lurax::WspPoziomow(p, 1);
        case kTypSprzet: return lurax::WspPoziomow(p, 3);
        default: return lurax::WspPoziomow(p, 2);
    }
}

// A variant with no resource has nobody to notify, so its setters change it silently.
void TSrCena::Zmiana() {
    if (fSrodek) fSrodek->Zmiana(kZmianaNormy);
}

// A variant without a resource is in no estimate yet: joining one changes the structure
// count, which the kept selection follows as well.
void TSrCena::ZmianaWyboru() {
    if (fSrodek) fSrodek->Kosztorys().ZmianaWyboruCen();
}

// Stores the price on the 0.01 step and tells the caller whether it changed; raising the
// notification is left to the caller. Rounding comes before the comparison, so 12.344 given to a
// variant holding 12.34 returns false and leaves Zmieniona untouched.
bool TSrCena::UstawCene(Extended x) {
    ZaokraglijDo(x, 0.01L);
    if (!Rozne(x, fCena)) return false;
    fCena = x;
    Zmieniona = true;
    return true;
}

// Resets what both kinds of variant share. The derived versions call this first, then clear their
// own fields and report the selection change; Ilosc and Zmieniona keep their values.
void TSrCena::Wyczysc() {
    fCena = fStawka = 0;
    fZamrozona = false;
}

bool TSrCena::CenaZerowa() const { return Rowne(getCenaZKZ(), 0); }
// Rounded twice: getCenaZKZ already returns a price on the 0.01 step, and the product with the
// coefficient is rounded again. For 11.00 and a coefficient of 1.2 this gives 13.20.
Extended TSrCena::getCenaWsp() const { return Do(getCenaZKZ() * WspPoziomow(), 0.01L); }

// Same price with coefficients supplied by the caller, in the order labour, material, equipment at
// indexes 0, 1, 2. As in WspPoziomow, a type that is neither labour nor equipment uses the
// material one.
Extended TSrCena::getCenaWsp(const Extended wspPoziomow[3]) const {
    if (!fSrodek) return getCenaWsp();
    const int typ = fSrodek->Typ() & 0x7F;
    const Extended w = typ == kTypRobocizna ? wspPoziomow[0] : typ == kTypSprzet ? wspPoziomow[2] : wspPoziomow[1];
    return Do(getCenaZKZ() * w, 0.01L);
}
Extended TSrCena::getCenaWpisana() const { return Do(fCena, 0.01L); }
Extended TSrCena::getWartosc() const { return getWartoscPrzyCenie(getCenaWsp()); }
// The price arrives already rounded and the product is rounded once more, so the value agrees with
// the displayed price times the quantity, not with an unrounded price.
Extended TSrCena::getWartoscPrzyCenie(Extended cenaWsp) const { return Do(cenaWsp * Ilosc, 0.01L); }
Extended TSrCena::getWartoscKZ() const { return Do(getCenaWspKZ() * Ilosc, 0.01L); }

// The rate keeps five decimals and exists for materials alone; for another type any value becomes
// 0. How it is read depends on the variant: a fraction of the price, or in TSrCenaT with fWM equal
// to 1 an amount added to it.
void TSrCena::setStawka(Extended x) {
    x = JestMaterialem() ? Do(x, 0.00001L) : 0;
    if (!Rozne(x, fStawka)) return;
    fStawka = x;
    Zmiana();
}

void TSrCena::setZamrozona(bool b) {
    if (b == fZamrozona) return;
    fZamrozona = b;
    Zmiana();
}

// Changes the total quantity by scaling every use of this variant by one factor. Going from 10 to
// 15 gives 1.5, so a use of 4 becomes 6. Old and new totals are compared at the print precision n,
// and a difference below it does nothing.
void TSrCena::setIlosc(Extended q) {
    if (!fSrodek) return;
    TWermat2& k = fSrodek->Kosztorys();
    const int n = k.ParamWydruku().getParametr(TParamWydruku::kLimitDokl);
    Extended stara = Ilosc;
    ZaokraglijDoMiejsc(q, n);
    ZaokraglijDoMiejsc(stara, n);
    if (Rowne(q, stara)) return;
    // No factor can lead from zero to another quantity, and the division below would have a zero
    // divisor. The exception comes before any use is touched.
    if (Rowne(stara, 0)) throw ESafeException("Nie można odtworzyć wyzerowanego nakładu"_cp);
    const Extended f = q / stara;
    TWermatUpdate update(k);
    // The total is set here, not summed from the uses: the next calculation sums afresh.
    k.ZmianaPowiazanSrodkow();
    // Each entry of the item list stands for one use; the uses are collected first, as
    // changing quantities does not change the list.
    for (int i = 1; i <= fPozycje.GetCount(); ++i) {
        TPozycja* p = static_cast<TPozycja*>(fPozycje.GetItem(i));
        const std::uint8_t typ = p->Typ();
        // An item that is itself a resource carries the quantity directly, so its own norm
        // quantity is scaled instead of a use inside it.
        if (typ == kTypRobocizna || typ == kTypMaterial || typ == kTypSprzet) {
            p->setIloscNor(p->IloscNor() * f);
        } else {
            // The i-th entry of this item is its n-th use of this variant.
            int ktory = 0;
            // With entries A, B, A the third one has one earlier A, so ktory is 1 and the loop
            // below skips the first matching use and scales the second. Without this count, an
            // item using the variant twice would have its first use scaled twice.
            for (int j = 1; j < i; ++j) ktory += fPozycje.GetItem(j) == p;
            TPozSrodki& uz = p->Srodki();
            for (int u = 1; u <= uz.GetCount(); ++u) {
                TPozSrodek* s = uz.GetItem(u);
                // A use refers to one variant from each list, and this method serves both kinds,
                // so a match on either side counts.
                if (s->Srodek() != fSrodek || (s->CenaT() != this && s->CenaI() != this)) continue;
                if (ktory-- == 0) {
                    s->setIloscNor(s->getIloscNor() * f);
                    break;
                }
            }
        }
    }
    Ilosc = q;
}

// ---- TSrCenaT

std::unique_ptr<TSrCenaT> TSrCenaT::CreateFromStream(TSrodek* srodek, int wersja, TStream& stream) {
    // The fields must be taken in the order in which Zapisz writes them: two 10-byte extended
    // numbers, a flag and a mode byte, 22 bytes after the header.
    auto c = std::make_unique<TSrCenaT>(srodek);
    c->WczytajNaglowek(stream, wersja);
    TRekordStaly<10 + 10 + 1 + 1> r(stream);
    r.WezExtended(c->fCena);
    r.WezExtended(c->fStawka);
    c->fZamrozona = r.WezBool();
    c->fWM = r.Wez<std::uint8_t>();
    // A mode outside 0 to 4 falls back to 0, the same rule setWM applies.
    if (c->fWM > 4) c->fWM = 0;
    return c;
}

void TSrCenaT::Zapisz(TStream& stream) const {
    ZapiszNaglowek(stream);
    BlkWriteExtended(stream, fCena);
    BlkWriteExtended(stream, fStawka);
    BlkWriteBool(stream, fZamrozona);
    BlkWriteByte(stream, fWM);
}

void TSrCenaT::Wyczysc() {
    TSrCena::Wyczysc();
    fWM = 0;
    ZmianaWyboru();
}

// Adds purchase costs only for a material in an estimate where BezKZ() holds; otherwise the
// entered price is returned. Mode 1 adds the rate as an amount, 2 as a fraction, 4 adds nothing,
// and 0 and 3 use the rate from the price levels. For a price of 100, mode 1 with rate 5 and mode
// 2 with rate 0.05 both give 105, and mode 0 with a level rate of 0.08 gives 108.
Extended TSrCenaT::getCenaZKZ() const {
    Extended c = fCena;
    if (fSrodek && fSrodek->Kosztorys().BezKZ() && JestMaterialem()) {
        switch (fWM) {
            case 1: c = fCena + fStawka; break;
            case 2: c = fCena * (1 + fStawka); break;
            case 4: break;
            default: c = fCena * (1 + StawkaPoziomow(fSrodek->Kosztorys().PoziomyCenT(), TPoziomyCen::kStawkaKz));
        }
    }
    return Do(c, 0.01L);
}

// Purchase costs enter here in mode 3 alone. With a price of 100, a level rate of 0.08 and a
// coefficient of 1, mode 3 gives 108 and mode 0 gives 100, although getCenaWsp returns 108 for
// both.
Extended TSrCenaT::getCenaWspKZ() const {
    const bool zKZ = fSrodek && fSrodek->Kosztorys().BezKZ() && fWM == 3;
    return Do((zKZ ? getCenaZKZ() : fCena) * WspPoziomow(), 0.01L);
}

// Modes describe purchase costs, so a variant that is not a material is held at 0, as is any value
// above 4.
void TSrCenaT::setWM(std::uint8_t wm) {
    if (!JestMaterialem() || wm > 4) wm = 0;
    if (wm == fWM) return;
    fWM = wm;
    ZmianaWyboru();
    Zmiana();
}

void TSrCenaT::setCena(Extended x) {
    if (UstawCene(x)) Zmiana();
}

void TSrCenaT::ZapowiedzIndeks() const {
    ZapowiedzZawsze();
    if (fSrodek) fSrodek->CenyT().ZapowiedzWpis(fNrWLiscie);
}

// A position exists only within the resource's list, so a detached variant raises an error instead
// of returning an index.
int TSrCenaT::getListIndex() const {
    if (!fSrodek) throw EWermatError("TSrCenaT.getListIndex - (fSrodek = nil)");
    return PozycjaW(fSrodek->CenyT());
}

// Equality covers the settings that define a variant, not its quantity or its items, because Scal
// uses it to find duplicates whose uses are then joined.
bool TSrCenaT::TaSama(const TSrCenaT& w) const {
    return Rowne(fCena, w.fCena) && Rowne(fStawka, w.fStawka) && fZamrozona == w.fZamrozona && fWM == w.fWM;
}

void TSrCenaT::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    callback(node, OpisListy("Pozycje", &fPozycje), &fPozycje);
    callback(node, OpisPolaBool("Zamrozona", fZamrozona), nullptr);
    callback(node, OpisPolaExt("Cena    ", getCenaZKZ()), nullptr);
    callback(node, OpisPolaExt("CenaBKZ ", fCena), nullptr);
    callback(node, OpisPolaNapis("WM      ", std::string(1, ZnakWM(fWM))), nullptr);
    callback(node, OpisPolaExt("Stawka  ", fStawka), nullptr);
}

// ---- TSrCenaI

std::unique_ptr<TSrCenaI> TSrCenaI::CreateFromStream(TSrodek* srodek, int wersja, TStream& stream) {
    auto c = std::make_unique<TSrCenaI>(srodek);
    c->WczytajNaglowek(stream, wersja);
    TRekordStaly<10 + 10 + 1 + 10 + 1> r(stream);
    // The price is stored in one of two slots, with costs first and without costs last, and the
    // slot in use tells which kind it is.
    const Extended zKZ = r.WezExtended();
    r.WezExtended(c->fStawka);
    c->fZamrozona = r.WezBool();
    const Extended bezKZ = r.WezExtended();
    c->fMatInw = r.WezBool();
    // A non-zero first slot wins: 53 and 0 load as 53 with costs included, 0 and 50 as 50 without
    // them. Two zeros take the first branch. The flag is set for materials alone.
    if (Rozne(zKZ, 0) || Rowne(bezKZ, 0)) {
        c->fCena = zKZ;
        c->fWliczoneKZ = c->JestMaterialem();
    } else {
        c->fCena = bezKZ;
        c->fWliczoneKZ = false;
    }
    return c;
}

void TSrCenaI::Zapisz(TStream& stream) const {
    ZapiszNaglowek(stream);
    BlkWriteExtended(stream, fWliczoneKZ ? fCena : 0);
    BlkWriteExtended(stream, fStawka);
    BlkWriteBool(stream, fZamrozona);
    BlkWriteExtended(stream, fWliczoneKZ ? 0 : fCena);
    BlkWriteBool(stream, fMatInw);
}

void TSrCenaI::Wyczysc() {
    TSrCena::Wyczysc();
    fWliczoneKZ = fMatInw = false;
    ZmianaWyboru();
}

// Uses the variant's own rate, not the level rate that TSrCenaT may take, and does not depend on
// BezKZ(). A price of 100 with rate 0.075 gives 107.50; once costs are included the price is
// returned as entered.
Extended TSrCenaI::getCenaZKZ() const {
    return Do(JestMaterialem() && !fWliczoneKZ ? fCena * (1 + fStawka) : fCena, 0.01L);
}

Extended TSrCenaI::getCenaWspKZ() const { return Do(getCenaZKZ() * WspPoziomow(), 0.01L); }

// With false this returns the entered number, even if it already includes costs; fWliczoneKZ tells
// what that number means.
Extended TSrCenaI::getCena(bool zKZ) const { return zKZ ? getCenaZKZ() : getCenaWpisana(); }

void TSrCenaI::setMatInw(bool b) {
    b = b && JestMaterialem();
    if (b == fMatInw) return;
    fMatInw = b;
    ZmianaWyboru();
    Zmiana();
}

void TSrCenaI::setCenaBezKZ(Extended x) {
    ZaokraglijDo(x, 0.01L);
    // The same number is still a change when costs were included before: 100 at rate 0.05 then
    // goes from 100 with costs to 105.
    if (!Rozne(x, fCena) && !fWliczoneKZ) return;
    fCena = x;
    fWliczoneKZ = false;
    Zmieniona = true;
    Zmiana();
}

void TSrCenaI::setCenaZKZ(Extended x) {
    ZaokraglijDo(x, 0.01L);
    if (!Rozne(x, fCena) && fWliczoneKZ) return;
    const bool wliczone = JestMaterialem();
    // For a resource that is not a material the flag stays false, so the check above cannot
    // recognise an unchanged price; this one does and avoids a needless notification.
    if (!Rozne(x, fCena) && wliczone == fWliczoneKZ) return;
    fCena = x;
    fWliczoneKZ = wliczone;
    Zmieniona = true;
    Zmiana();
}

void TSrCenaI::setCena(bool zKZ, Extended x) {
    if (zKZ) setCenaZKZ(x);
    else setCenaBezKZ(x);
}

void TSrCenaI::ZapowiedzIndeks() const {
    ZapowiedzZawsze();
    if (fSrodek) fSrodek->CenyI().ZapowiedzWpis(fNrWLiscie);
}

int TSrCenaI::getListIndex() const {
    if (!fSrodek) throw EWermatError("TSrCenaI.getListIndex - (fSrodek = nil)");
    return PozycjaW(fSrodek->CenyI());
}

// The cost flag is part of the comparison, since 100 with costs and 100 without them are different
// prices.
bool TSrCenaI::TaSama(const TSrCenaI& w) const {
    return Rowne(fCena, w.fCena) && Rowne(fStawka, w.fStawka) && fZamrozona == w.fZamrozona &&
           fWliczoneKZ == w.fWliczoneKZ && fMatInw == w.fMatInw;
}

void TSrCenaI::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    callback(node, OpisListy("Pozycje", &fPozycje), &fPozycje);
    callback(node, OpisPolaBool("Zamrozona", fZamrozona), nullptr);
    callback(node, OpisPolaBool("WliczoneKZ", fWliczoneKZ), nullptr);
    callback(node, OpisPolaExt("CenaZKZ   ", getCenaZKZ()), nullptr);
    callback(node, OpisPolaExt("Stawka    ", fStawka), nullptr);
    callback(node, OpisPolaBool("MatInw    ", fMatInw), nullptr);
}

// ---- Lists of variants

namespace {

// Re-points to v every use that refers to w, then w goes (the last re-pointed use frees
// it; a variant without uses is deleted here).
template <typename TLista, typename TCena>
void Przenies(TLista& lista, TSrodek* srodek, TCena& w, const std::function<void(TPozSrodek&)>& przepnij) {
    while (true) {
        // The count is read before the re-pointing because w may no longer exist afterwards.
        // Progress relies on each re-pointed use leaving this list, so every round takes the
        // current last entry.
        const int n = w.Pozycje().GetCount();
        if (n == 0) {
            lista.Usun(lista.IndexOf(&w));
            return;
        }
        auto* p = static_cast<TPozycja*>(w.Pozycje().GetItem(n));
        // Looks for one use of exactly this variant; an item that uses it several times is handled
        // again in later rounds.
        TPozSrodek* u = p->Srodki().SzukajSrodka(srodek, &w);
        if (!u) {
            // An entry without its use cannot be re-pointed; it is dropped.
            w.Pozycje().TWermatLista::Usun(n);
            continue;
        }
        przepnij(*u);
        if (n == 1) return;  // w went with its last use
    }
}

}  // namespace

// The resource is being built: its estimate is already set (declared before its lists).
TSrCenyT::TSrCenyT(TSrodek* srodek) : TWermatLista("#CT#", true), fSrodek(srodek) {
    if (srodek) NalezyDo(LicznikiKosztorysu(srodek->Kosztorys()), true);
}

TSrCenyI::TSrCenyI(TSrodek* srodek) : TWermatLista("#CI#", true), fSrodek(srodek) {
    if (srodek) NalezyDo(LicznikiKosztorysu(srodek->Kosztorys()), true);
}

namespace {

// Nothing reaches a variant once the whole estimate is being cleared: its items went first,
// their uses without unlinking.
bool ZwolnijBezWizyty(const TSrodek* srodek) { return srodek && srodek->Kosztorys().BlokiBezWizyt(); }

}  // namespace

TSrCenyT::~TSrCenyT() {
    if (ZwolnijBezWizyty(fSrodek)) ZwolnijBlokiZWidokami<TSrCenaT, TPozycjeRO>(&TSrCenaT::fPozycje);
}

TSrCenyI::~TSrCenyI() {
    if (ZwolnijBezWizyty(fSrodek)) ZwolnijBlokiZWidokami<TSrCenaI, TPozycjeRO>(&TSrCenaI::fPozycje);
}

void TSrCenyT::Wczytaj(TStream& stream, int wersja) {
    WczytajNaglowek(stream, wersja);
    // The old variants go before the count is checked, so a damaged count leaves the list empty.
    // Each variant read is released to the list, which takes it over.
    Clear();
    const std::int32_t n = BlkGetInt(stream);
    if (n < 0) throw EWermatReadError("Plik jest uszkodzony !");
    for (int i = 0; i < n; ++i) Add(TSrCenaT::CreateFromStream(fSrodek, wersja, stream).release());
}

void TSrCenyT::Zapisz(TStream& stream) const {
    ZapiszNaglowek(stream);
    BlkWriteInt(stream, GetCount());
    for (int i = 1; i <= GetCount(); ++i) GetItem(i)->Zapisz(stream);
}

void TSrCenyT::Sortuj() {
    // Unfrozen variants come first, then frozen ones, each group by rising price with purchase
    // costs: 12.00, 15.00, then a frozen 9.00.
    SortujWg([](const TWermatObj* a, const TWermatObj* b) {
        const auto* x = static_cast<const TSrCena*>(a);
        const auto* y = static_cast<const TSrCena*>(b);
        if (x->Zamrozona() != y->Zamrozona()) return !x->Zamrozona();
        return x->getCenaZKZ() < y->getCenaZKZ();
    });
}

// Returns the first match in list order, skipping oprocz. A negative price matches any price, and
// wm 0 or 5 matches any mode and rate. For a resource that is not a material wm is forced to 0, so
// mode and rate are ignored.
TSrCenaT* TSrCenyT::Szukaj(const TSrCenaT* oprocz, bool zamrozona, Extended stawka, std::uint8_t wm,
                           Extended cena) const {
    ZaokraglijDo(cena, 0.01L);
    if (fSrodek && (fSrodek->Typ() & 0x7F) == kTypMaterial) ZaokraglijDo(stawka, 0.00001L);
    else wm = 0, stawka = 0;
    for (int i = 1; i <= GetCount(); ++i) {
        TSrCenaT* v = GetItem(i);
        if (v == oprocz) continue;
        if (cena >= 0 && Rozne(v->Cena(), cena)) continue;
        if (v->Zamrozona() != zamrozona) continue;
        if (wm != 0 && wm != 5 && (v->WM() != wm || Rozne(v->Stawka(), stawka))) continue;
        return v;
    }
    return nullptr;
}

TSrCenaT* TSrCenyT::ZnajdzLubDodaj(bool zamrozona, std::uint8_t wm, Extended stawka, Extended cena) {
    if (TSrCenaT* v = Znajdz(zamrozona, stawka, wm, cena)) return v;
    // A negative price, which the search treats as any price, here means that the price is taken
    // from the levels, or 0 without a resource.
    if (cena < 0) {
        bool zKZ = false;
        cena = fSrodek ? fSrodek->CenaZPoziomowT(zKZ) : 0;
    }
    auto v = std::make_unique<TSrCenaT>(fSrodek);
    v->UstawCene(cena);
    v->fZamrozona = zamrozona;
    // The value 5 has a meaning for searching alone and is stored as 0; a mode is kept just for
    // materials.
    v->fWM = (wm == 5 || wm > 4 || !(fSrodek && (fSrodek->Typ() & 0x7F) == kTypMaterial)) ? 0 : wm;
    v->fStawka = 0;
    if (stawka > 0 && v->JestMaterialem()) v->fStawka = Do(stawka, 0.00001L);
    TSrCenaT* wynik = v.get();
    Add(v.release());
    return wynik;
}

// Joins every variant equal to v into v, which survives with all their uses.
void TSrCenyT::Scal(TSrCenaT& v) {
    bool zmiana = false;
    for (int i = GetCount(); i >= 1; --i) {
        // Moving the uses removes w from the list, so the index is checked against the current
        // count before each access.
        TSrCenaT* w = i <= GetCount() ? GetItem(i) : nullptr;
        if (!w || w == &v || !w->TaSama(v)) continue;
        Przenies(*this, fSrodek, *w, [&v](TPozSrodek& u) { u.setCenaT(v); });
        zmiana = true;
        fSrodek->Kosztorys().Changed(this, kZmianaTekstow, 96);
    }
    if (zmiana) Sortuj();
}

void TSrCenyI::Wczytaj(TStream& stream, int wersja) {
    WczytajNaglowek(stream, wersja);
    Clear();
    const std::int32_t n = BlkGetInt(stream);
    if (n < 0) throw EWermatReadError("Plik jest uszkodzony !");
    for (int i = 0; i < n; ++i) Add(TSrCenaI::CreateFromStream(fSrodek, wersja, stream).release());
}

void TSrCenyI::Zapisz(TStream& stream) const {
    ZapiszNaglowek(stream);
    BlkWriteInt(stream, GetCount());
    for (int i = 1; i <= GetCount(); ++i) GetItem(i)->Zapisz(stream);
}

void TSrCenyI::Sortuj() {
    SortujWg([](const TWermatObj* a, const TWermatObj* b) {
        const auto* x = static_cast<const TSrCena*>(a);
        const auto* y = static_cast<const TSrCena*>(b);
        if (x->Zamrozona() != y->Zamrozona()) return !x->Zamrozona();
        return x->getCenaZKZ() < y->getCenaZKZ();
    });
}

TSrCenaI* TSrCenyI::Szukaj(const TSrCenaI* oprocz, bool zamrozona, Extended stawka, bool zKZ, Extended cena) const {
    ZaokraglijDo(cena, 0.01L);
    const bool material = fSrodek && (fSrodek->Typ() & 0x7F) == kTypMaterial;
    // A negative rate stands for any rate, but it survives only for a material sought without
    // costs; in the other cases the rate sought becomes 0.
    if (material && !zKZ) ZaokraglijDo(stawka, 0.00001L);
    else stawka = 0;
    for (int i = 1; i <= GetCount(); ++i) {
        TSrCenaI* v = GetItem(i);
        if (v == oprocz) continue;
        if (cena >= 0 && Rozne(v->getCena(zKZ), cena)) continue;
        // When searching with costs, a variant without them fits only if its rate is 0. One of 100
        // at rate 0.05 shows 105 with costs, yet a search for 105 with costs skips it, because
        // that price would move with the rate.
        if (!(stawka < 0 || Rowne(v->Stawka(), stawka) || (zKZ && v->WliczoneKZ()))) continue;
        if (v->Zamrozona() != zamrozona) continue;
        return v;
    }
    return nullptr;
}

TSrCenaI* TSrCenyI::ZnajdzLubDodaj(bool zamrozona, bool zKZ, Extended stawka, Extended cena) {
    if (TSrCenaI* v = Znajdz(zamrozona, stawka, zKZ, cena)) return v;
    // The call may also change zKZ to say whether the level price includes costs, so the flag
    // below must be set after it.
    if (cena < 0) cena = fSrodek ? fSrodek->CenaZPoziomowI(zKZ) : 0;
    auto v = std::make_unique<TSrCenaI>(fSrodek);
    ZaokraglijDo(cena, 0.01L);
    v->fCena = cena;
    v->fWliczoneKZ = zKZ && v->JestMaterialem();
    v->fZamrozona = zamrozona;
    // A rate of zero or less is not stored and leaves the new variant's default.
    if (stawka > 0 && v->JestMaterialem()) v->fStawka = Do(stawka, 0.00001L);
    TSrCenaI* wynik = v.get();
    Add(v.release());
    return wynik;
}

// Works as the merge in TSrCenyT does, but re-points the other price of each use; the list is
// sorted again only if something was joined.
void TSrCenyI::Scal(TSrCenaI& v) {
    bool zmiana = false;
    for (int i = GetCount(); i >= 1; --i) {
        TSrCenaI* w = i <= GetCount() ? GetItem(i) : nullptr;
        if (!w || w == &v || !w->TaSama(v)) continue;
        Przenies(*this, fSrodek, *w, [&v](TPozSrodek& u) { u.setCenaI(v); });
        zmiana = true;
        fSrodek->Kosztorys().Changed(this, kZmianaTekstow, 96);
    }
    if (zmiana) Sortuj();
}

}  // namespace lurax
