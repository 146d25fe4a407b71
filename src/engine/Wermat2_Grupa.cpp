/*
 * Keeps one group of the estimate and decides what goes stale when its texts, items, overhead
 * rates or fixed amounts change. Notices pass through Changed, which drops the calculated state
 * and tells the estimate; on a thread reading a part it only counts them in tZmianyCzesci until
 * the parts join. A group knows just its parent, so lists of subgroups are built on demand from
 * the estimate's flat list, where parents must stand before their children, and are refilled once
 * that list's generation moves. Inherited overhead sets are copied from their source whenever they
 * are asked for.
 */
#include "engine/Wermat2_Grupa.h"

#include "core/BlkStream.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace lurax {

TGrupa::TGrupa(TWermat2& kosztorys) : TGrupaBaza("$GR$"), fKosztorys(kosztorys) {
    fJednOdnies = std::make_unique<TJednOdnies>(*this);
    fPozycje = std::make_unique<TPozycje>(*this);
    fWartosci = std::make_unique<TWartosciGrupa>();
    fWartosciPoz = std::make_unique<TWartosciGrupa>();
    for (auto& n : fNarzuty) n = std::make_unique<TWermatNarzuty>(this);
    KasujPoliczona();
}

TGrupa::~TGrupa() {
    // The subtree goes with its root, through the list so that each removal is noted; a
    // clear of the whole list has freed the subtree already.
    TGrupy& grupy = fKosztorys.Grupy();
    // Going down keeps the index valid: removing a child takes its own subtree along, and those
    // groups stand after it in the list. Only direct children are matched, since deeper groups go
    // with their parents.
    if (!grupy.UsuwaWszystkie())
        for (int i = grupy.GetCount(); i >= 1; --i)
            if (grupy.Grupa(i)->fNadrzedna == this) grupy.Usun(i);
    fPodGrupy.reset();
    fPodGrupyWsz.reset();
    fPozycje.reset();
    // Last, so that a mark set during the steps above goes as well and the estimate keeps none for
    // a freed group.
    fKosztorys.GrupyPrzeliczenia().Odznacz(*this);
}

// Reads the fields in the order Zapisz writes them, so the two must change together. A record of
// version 8 or lower has no fixed amounts, and both stay 0.
std::unique_ptr<TGrupa> TGrupa::CreateFromStream(TWermat2& kosztorys, int wersja, TStream& stream) {
    auto g = std::make_unique<TGrupa>(kosztorys);
    g->WczytajNaglowek(stream, wersja);
    BlkReadStr(stream, g->fSymbol);
    BlkReadStr(stream, g->fNazwa);
    Single stawka = -1;
    BlkReadSingle(stream, stawka);
    // Zapisz stores -1 when set 0 is inherited; that value leaves the set without a rate of its
    // own.
    if (stawka != -1.0f) {
        g->fNarzuty[0]->setStawka(stawka);
        g->fNarzuty[0]->setOdCzego(kOdR | kOdS);
    }
    g->fPozycje->Wczytaj(stream, wersja);
    if (wersja > 8) {
        BlkReadExtended(stream, g->fKwKoszt);
        BlkReadExtended(stream, g->fKwZysku);
        if (TZmianyCzesci* z = tZmianyCzesci; z && z->Odczyt) ++z->KwotyGrup;
        else kosztorys.ZmianaKwotGrup();
    }
    g->KasujPoliczona();
    return g;
}

void TGrupa::Zapisz(TStream& stream, std::uint8_t* cechy) const {
    ZapiszNaglowek(stream);
    BlkWriteStr(stream, fSymbol);
    BlkWriteStr(stream, fNazwa);
    BlkWriteSingle(stream, fNarzuty[0]->Zmienione() ? fNarzuty[0]->getStawka() : -1.0f);
    fPozycje->Zapisz(stream, cechy);
    // The group's own amounts, not the results of getKwKoszt and getKwZysku: a stored sum would be
    // read back as a fixed amount.
    BlkWriteExtended(stream, fKwKoszt);
    BlkWriteExtended(stream, fKwZysku);
}

void TGrupa::ZapiszBloki(TStream& stream, const std::uint8_t* cechy) const {
    fJednOdnies->Zapisz(stream);
    fPozycje->ZapiszBloki(stream, cechy);
}

void TGrupa::Assign(const TGrupa& z, bool zNarzutami, bool wszystkiePozycje) {
    TWermatUpdate update(fKosztorys);
    setFlaga(0, z.getFlaga(0));
    // getNarzuty first refreshes the inherited sets of `z` from their source, which writes to `z`;
    // hence the const_cast.
    if (zNarzutami)
        for (int i = 0; i < kNarzutow; ++i) fNarzuty[i]->Kopiuj(const_cast<TGrupa&>(z).getNarzuty(i), true);
    setSymbol(z.fSymbol);
    setNazwa(z.getNazwa());
    fPozycje->Clear();
    for (int i = 1; i <= z.fPozycje->GetCount(); ++i) {
        const TPozycja& p = *z.fPozycje->GetItem(i);
        if (p.JestRusztowaniem() && !wszystkiePozycje) continue;
        fPozycje->DodajKopie(p, zNarzutami ? 1 : 0);
    }
    if (z.fJednOdnies->Domyslne()) fJednOdnies->setDomyslne(true);
    else fJednOdnies->Kopiuj(*z.fJednOdnies, false);
    Changed(this, kZmianaNormy, kMaskaEl1do8);
}

// ---- Accessors

TGrupaBaza* TGrupa::NadrzednaBaza() const { return fNadrzedna; }

int TGrupa::getIndeks() const { return fKosztorys.Grupy().IndexOf(this); }

void TGrupa::setSymbol(const std::string& s) {
    if (s == fSymbol) return;
    fSymbol = s;
    Changed(this, kZmianaGrup, kMaskaEl1do8);
}

std::string TGrupa::getNazwa() const { return fNazwa.empty() ? std::string("\001BRAK NAZWY GRUPY") : fNazwa; }

void TGrupa::setNazwa(const std::string& s) {
    if (s == fNazwa) return;
    fNazwa = s;
    Changed(this, kZmianaTekstow, kMaskaEl1do8);
}

// Joins the symbols from the top group down: 2 under 1 under A gives A.1.2.
std::string TGrupa::getSymbolPelny() const {
    return fNadrzedna ? fNadrzedna->getSymbolPelny() + "." + fSymbol : fSymbol;
}

int TGrupa::getPoziom() const {
    int n = 0;
    for (const TGrupa* g = fNadrzedna; g; g = g->fNadrzedna) ++n;
    return n;
}

int TGrupa::GlebokoscPodgrup() {
    TGrupyRO& pod = getPodGrupy(0);
    int wynik = 0;
    for (int i = 1; i <= pod.GetCount(); ++i) wynik = std::max(wynik, 1 + pod.Grupa(i)->GlebokoscPodgrup());
    return wynik;
}

// True when no later group lies deeper than `poziom` in this branch; the next entry alone decides,
// as a subtree is one run of the list. With levels 0, 1, 2, 1 the third group is last for `poziom`
// 1 but not for 0.
bool TGrupa::OstatniaNaPoziomie(int poziom) const {
    const TGrupy& grupy = fKosztorys.Grupy();
    const int i = getIndeks();
    return i >= grupy.GetCount() || grupy.Grupa(i + 1)->getPoziom() <= poziom;
}

// Both parent chains drop their subgroup lists, the old one before the link changes and the new
// one after it. `grupa` must not be this group or one below it: the links would form a ring and
// the second walk would never end.
void TGrupa::setNadrzedna(TGrupa* grupa) {
    if (grupa == fNadrzedna) return;
    for (TGrupa* g = fNadrzedna; g; g = g->fNadrzedna) g->KasujPodGrupy();
    fNadrzedna = grupa;
    for (TGrupa* g = fNadrzedna; g; g = g->fNadrzedna) g->KasujPodGrupy();
}

void TGrupa::PrzeniesPod(TGrupa* grupa) {
    if (grupa == fNadrzedna) return;
    setNadrzedna(grupa);
    Changed(this, kZmianaGrup, kMaskaEl1do8);
    // The group and every group below it may take other overhead rates now.
    KasujPoliczone(false);
    TGrupyRO& pod = getPodGrupy(1);
    for (int i = 1; i <= pod.GetCount(); ++i) pod.Grupa(i)->KasujPoliczone(false);
}

void TGrupa::KasujPodGrupy() {
    fPodGrupy.reset();
    fPodGrupyWsz.reset();
}

// A list is reused while its stored generation equals the group list's. The reference lasts only
// until KasujPodGrupy or a refill, so don't hold it across a change of structure. A `rodzaj` other
// than 0 means all descendants.
TGrupyRO& TGrupa::getPodGrupy(int rodzaj) {
    const TGrupy& grupy = fKosztorys.Grupy();
    const std::uint64_t pokolenie = grupy.PokoleniePodgrup();
    auto& lista = rodzaj == 0 ? fPodGrupy : fPodGrupyWsz;
    auto& pokolenieListy = rodzaj == 0 ? fPokoleniePodGrup : fPokoleniePodGrupWsz;
    if (lista && pokolenieListy == pokolenie) return *lista;
    const int n = grupy.GetCount();
    if (rodzaj == 0) {
        // One pass fills the direct subgroups of every group whose list is missing or stale,
        // so asking each group in turn (a tree, a summary table) stays linear in the number
        // of groups.
        auto aktualna = [pokolenie](const TGrupa* g) { return g->fPodGrupy && g->fPokoleniePodGrup == pokolenie; };
        std::vector<TGrupa*> nowe;
        for (int i = 1; i <= n; ++i) {
            TGrupa* g = grupy.Grupa(i);
            if (!aktualna(g)) {
                g->fPodGrupy = std::make_unique<TGrupyRO>();
                g->fPokoleniePodGrup = pokolenie;
                nowe.push_back(g);
            }
        }
        if (!aktualna(this)) {  // a group not (yet) in the list
            fPodGrupy = std::make_unique<TGrupyRO>();
            fPokoleniePodGrup = pokolenie;
        }
        // Only lists created in this pass are filled; adding to one that is still current would
        // enter its subgroups twice.
        std::unordered_set<const TGrupa*> doWypelnienia(nowe.begin(), nowe.end());
        for (int i = 1; i <= n; ++i) {
            TGrupa* g = grupy.Grupa(i);
            if (g->fNadrzedna && doWypelnienia.count(g->fNadrzedna)) g->fNadrzedna->fPodGrupy->Add(g);
        }
        return *fPodGrupy;
    }
    pokolenieListy = pokolenie;
    lista = std::make_unique<TGrupyRO>();
    // Descendants in list order: a group belongs when its parent chain reaches this group.
    // Parents stand before their children, so one pass that marks members as it goes finds
    // every descendant, each parent before its subtree.
    std::unordered_set<const TGrupa*> czlonkowie{this};
    for (int i = 1; i <= n; ++i) {
        TGrupa* g = grupy.Grupa(i);
        if (g->fNadrzedna && czlonkowie.count(g->fNadrzedna)) {
            czlonkowie.insert(g);
            lista->Add(g);
        }
    }
    return *lista;
}

// ---- Overhead sets

TWermatNarzuty* TGrupa::ZrodloNarzutow(int n) {
    if (fNadrzedna) return &fNadrzedna->getNarzuty(n);
    // A top group has a source for sets 0 to 2 only; sets 3 to 5 get nullptr and keep what they
    // hold.
    switch (n) {
        case 0: return &fKosztorys.PoziomyCenI().NarzutyKo();
        case 1: return &fKosztorys.PoziomyCenT().NarzutyKo();
        case 2: return &fKosztorys.PoziomyCenT().NarzutyZysk();
        default: return nullptr;
    }
}

// An inherited set is copied afresh at each call, and ZrodloNarzutow calls this on the parent, so
// the refresh climbs to the nearest group with rates of its own or to the price levels. An `n`
// outside 0 to 5 throws from at().
TWermatNarzuty& TGrupa::getNarzuty(int n) {
    TWermatNarzuty& z = *fNarzuty.at(n);
    if (z.Zmienione()) return z;
    if (TWermatNarzuty* zrodlo = ZrodloNarzutow(n)) z.Kopiuj(*zrodlo, false);
    return z;
}

void TGrupa::NarzutyZmienione(TWermatNarzuty& narzuty) {
    int n = 0;
    while (n < kNarzutow && fNarzuty[n].get() != &narzuty) ++n;
    if (n < kNarzutow) ZmianaNarzutow(n, true);
}

// `wlasne`: set n of this group changed; the groups above hear of it only for their sums.
void TGrupa::ZmianaNarzutow(int n, bool wlasne) {
    // Stops re-entry: a notice for this group's sets that arrives while one is being handled is
    // dropped. The flag is cleared on an exception too, or later changes would be ignored.
    if (fWNarzutach) return;
    fWNarzutach = true;
    try {
        TWermatNarzuty& narzuty = *fNarzuty[n];
        TWermatNarzuty* zrodlo = ZrodloNarzutow(n);
        // Rates set equal to the source's stop being the group's own, so it follows the source
        // again.
        if (zrodlo && narzuty.Zmienione() && narzuty.Rowne(*zrodlo)) narzuty.KasujZmienione();
        Changed(this, kZmianaTypu, kMaskaEl1do8);
        if (wlasne) KasujDziedziczace(n);
    } catch (...) {
        fWNarzutach = false;
        throw;
    }
    fWNarzutach = false;
    if (fNadrzedna) fNadrzedna->ZmianaNarzutow(n, false);
}

// The subgroups that take set n from this group (and theirs in turn) charge it on their
// items too: those items are calculated again. A subgroup with rates of its own stops the
// descent, since its subgroups take its rates.
void TGrupa::KasujDziedziczace(int n) {
    TGrupyRO& pod = getPodGrupy(0);
    for (int i = 1; i <= pod.GetCount(); ++i) {
        TGrupa* g = pod.Grupa(i);
        if (g->fNarzuty[n]->Zmienione()) continue;
        g->KasujPoliczone(false);
        g->KasujDziedziczace(n);
    }
}

// ---- Fixed amounts

Extended TGrupa::getKwKoszt() const {
    // An own amount hides those below; 0 means none is set. With 0 here and subgroups giving 100
    // and 50, the result is 150.
    if (Rozne(fKwKoszt, 0)) return fKwKoszt;
    Extended suma = 0;
    TGrupyRO& pod = const_cast<TGrupa*>(this)->getPodGrupy(0);
    for (int i = 1; i <= pod.GetCount(); ++i) suma += pod.Grupa(i)->getKwKoszt();
    return suma;
}

Extended TGrupa::getKwZysku() const {
    if (Rozne(fKwZysku, 0)) return fKwZysku;
    Extended suma = 0;
    TGrupyRO& pod = const_cast<TGrupa*>(this)->getPodGrupy(0);
    for (int i = 1; i <= pod.GetCount(); ++i) suma += pod.Grupa(i)->getKwZysku();
    return suma;
}

// Compares with the effective amount, not the own one. If subgroups give 100 and 50, entering 150
// changes nothing and they keep their amounts; entering 200 stores 200 here and zeroes both.
void TGrupa::UstawKwote(bool koszty, Extended x) {
    if (!Rozne(x, koszty ? getKwKoszt() : getKwZysku())) return;
    auto kwota = [koszty](TGrupa* g) -> Extended& { return koszty ? g->fKwKoszt : g->fKwZysku; };
    kwota(this) = x;
    fKosztorys.ZmianaKwotGrup();
    KasujPoliczona();
    auto zeruj = [&](TGrupa* g) {
        if (kwota(g) == 0) return;
        kwota(g) = 0;
        g->KasujPoliczona();
    };
    TGrupyRO& wsz = getPodGrupy(1);
    for (int i = 1; i <= wsz.GetCount(); ++i) zeruj(wsz.Grupa(i));
    // Ancestors are zeroed because their own amount would hide the new one; they then show the sum
    // of their subgroups. Sibling branches keep their amounts.
    for (TGrupa* g = fNadrzedna; g; g = g->fNadrzedna) zeruj(g);
    // The amounts enter the group sums and the estimate's lump sums: the totals are stale.
    Changed(this, kZmianaWartosci, kMaskaEl1do8);
}

void TGrupa::setKwKoszt(Extended x) { UstawKwote(true, x); }
void TGrupa::setKwZysku(Extended x) { UstawKwote(false, x); }

// ---- Change entry

void TGrupa::Changed(TWermatObj* obiekt, int rodzaj, std::uint32_t /*maska*/) {
    if (rodzaj == kZmianaTypu || rodzaj == kZmianaZaokraglen) {
        // Items are dropped before `rodzaj` is narrowed to a change of values, since a change of
        // rounding must also reach their components.
        for (int i = 1; i <= fPozycje->GetCount(); ++i)
            fPozycje->GetItem(i)->KasujPoliczone(rodzaj == kZmianaZaokraglen);
        rodzaj = kZmianaWartosci;
    }
    if (TZmianyCzesci* z = tZmianyCzesci; z && z->Odczyt) {
        // Read apart on a part's thread: the estimate is told when the parts join.
        if (rodzaj != kZmianaTekstow) {
            fPoliczona = false;
            ++z->WGrupach;
        }
        fZnacznikKopii = NowyZnacznik();
        // Kinds outside the range 0 to kZmianaTekstow share the last slot, so the index stays
        // within the array.
        ++z->Rodzaje[rodzaj >= 0 && rodzaj <= kZmianaTekstow ? static_cast<std::size_t>(rodzaj)
                                                             : z->Rodzaje.size() - 1];
        return;
    }
    // A change of text leaves the calculated values valid; it only renews the undo mark and
    // notifies.
    if (rodzaj != kZmianaTekstow) {
        KasujPoliczona();
        fKosztorys.ZmianaWGrupie();
    }
    fZnacznikKopii = NowyZnacznik();
    fKosztorys.ZmianaZGrupy();
    fKosztorys.Changed(obiekt, rodzaj, kMaskaEl1do8);
}

// Sends no change notice; the caller sees to that, as PrzeniesPod does.
void TGrupa::KasujPoliczone(bool zeSkladnikami) {
    for (int i = 1; i <= fPozycje->GetCount(); ++i) fPozycje->GetItem(i)->KasujPoliczone(zeSkladnikami);
    KasujPoliczona();
    fZnacznikKopii = NowyZnacznik();
}

void TGrupa::KasujPoliczona() {
    fPoliczona = false;
    // A group read apart is marked as it joins the list.
    if (TZmianyCzesci* z = tZmianyCzesci; z && z->Odczyt) return;
    // Clearing the flag alone is not enough: this mark tells the estimate's next calculation about
    // the group.
    fKosztorys.GrupyPrzeliczenia().Oznacz(*this);
}

void TGrupa::UsunCeny(bool glowna) {
    fZnacznikKopii = NowyZnacznik();
    if (glowna) {
        fKwKoszt = fKwZysku = 0;
        fKosztorys.ZmianaKwotGrup();
    }
    // Sets 0 to 2, which a top group takes from the price levels, become inherited again; sets 3
    // to 5 stay as they are.
    for (int i = 0; i < 3; ++i) fNarzuty[i]->KasujZmienione();
    for (int i = 1; i <= fPozycje->GetCount(); ++i) fPozycje->GetItem(i)->UsunCeny();
}

// ---- Reference units

TJednOdnies* TGrupa::JednOdniesNadrzedne() { return fNadrzedna ? &fNadrzedna->JednOdnies() : &fKosztorys.JednOdnies(); }

std::vector<TJednOdnies*> TGrupa::JednOdniesPodrzedne() {
    std::vector<TJednOdnies*> wynik;
    TGrupyRO& pod = getPodGrupy(0);
    for (int i = 1; i <= pod.GetCount(); ++i) wynik.push_back(&pod.Grupa(i)->JednOdnies());
    return wynik;
}

void TGrupa::Powiadom(TWermatObj& obj, int rodzaj, std::uint32_t maska) { fKosztorys.Powiadom(obj, rodzaj, maska); }

TJednOdnies* TGrupa::JednOdniesNr(int nr) { return fKosztorys.JednOdniesNr(nr); }

// ---- Dump

void TGrupa::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    auto linia = [&](const std::string& t) { callback(node, t, nullptr); };
    linia(OpisPolaBool("fPoliczona", fPoliczona));
    callback(node, "Wartosci   ", fWartosci.get());
    callback(node, "WartosciPoz", fWartosciPoz.get());
    // The dump is not purely a read: getNarzuty refreshes inherited sets and getPodGrupy may
    // refill the subgroup lists.
    callback(node, "NarzutyKoI  ", &getNarzuty(0));
    callback(node, "NarzutyKoT  ", &getNarzuty(1));
    callback(node, "NarzutyZyskT", &getNarzuty(2));
    linia(OpisPolaExt("KwKoszt     ", getKwKoszt()));
    linia(OpisPolaExt("KwZysku     ", getKwZysku()));
    linia(OpisPolaNapis("fSymbSort   ", fSymbSort));
    linia(OpisPolaNapis("SymbolPelny ", getSymbolPelny()));
    linia(OpisPolaNapis("Nazwa       ", getNazwa()));
    callback(node, "JednOdnies  ", fJednOdnies.get());
    callback(node, OpisListy("Pozycje", fPozycje.get()), fPozycje.get());
    linia(OpisPolaInt("PoziomGrupy", getPoziom()));
    callback(node, OpisListy("PodGrupy    ", &getPodGrupy(0)), &getPodGrupy(0));
    callback(node, OpisListy("PodGrupyWsz ", &getPodGrupy(1)), &getPodGrupy(1));
}

}  // namespace lurax
