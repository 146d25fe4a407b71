// Marks of the estimate's objects (flag bit 3) with which rows are chosen for a transfer
// or for the scaffolding calculation.
#include "estimate/KosztorysMapa.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "estimate/KosztorysOkno.h"

#include <exception>

namespace lurax {

namespace {

constexpr int kZnak = 3;

// Whether a group, its subgroups or anything of their positions is marked.
bool PozycjaZaznaczona(const TPozycja& p) {
    // Tests run from the position itself to its measurement lines, its uses and, by recursion, the
    // positions nested under it; the first mark found ends the walk.
    if (p.getFlaga(kZnak)) return true;
    const TSkladniki& s = p.Skladniki();
    for (int i = 1; i <= s.GetCount(); ++i)
        if (s.GetItem(i)->getFlaga(kZnak)) return true;
    const TPozSrodki& u = p.Srodki();
    for (int i = 1; i <= u.GetCount(); ++i)
        if (u.GetItem(i)->getFlaga(kZnak)) return true;
    const TPozycje& pod = p.PozycjeScal();
    for (int i = 1; i <= pod.GetCount(); ++i)
        if (PozycjaZaznaczona(*pod.GetItem(i))) return true;
    return false;
}

}  // namespace

bool TMapaWierszy::CzyZaznaczony(int Row) const {
    const TStanZaznaczania& z = fOkno.Zaznaczanie();
    // Outside the two choosing modes a flag still set on an object is not reported.
    if (!z.ZaznaczanieDoKopii && !z.WyborRusztowania) return false;
    TRodzajWiersza r;
    TWermatObj* o;
    RodzajWiersza(Row, r, o);
    // A stale map or a row outside it comes back without an object and ends here, as do kinds up
    // to rwNowy and from rwRazemGrT on.
    if (r <= rwNowy || r >= rwRazemGrT || !o) return false;
    try {
        // A row whose object is not of its kind's class is a fault of the map: reported,
        // and the row counts as not marked.
        bool zgodny = true;
        if (r == rwSrPozRMS || r == rwSrPozKjs) zgodny = dynamic_cast<TPozSrodek*>(o) != nullptr;
        else if (r == rwSrodekT) zgodny = dynamic_cast<TPozycjaKz*>(o) != nullptr;
        else if (r == rwMaterPom) zgodny = dynamic_cast<TMaterPom*>(o) != nullptr;
        else if (r == rwPozCR) zgodny = dynamic_cast<TPozCena*>(o) != nullptr;
        // Thrown only to be caught a few lines below, so that the handler receives a real
        // exception naming the object's class.
        if (!zgodny) throw EWermatError(std::string("TKosztorys.CzyZaznaczony - ") + o->ClassName());
        return o->getFlaga(kZnak);
    } catch (...) {
        // The handler is optional. The exception goes no further either way, so one bad row does
        // not stop the caller.
        if (ObslugaWyjatkow) ObslugaWyjatkow(std::current_exception());
        return false;
    }
}

bool TMapaWierszy::PozycjaDoRusztowania(const TPozycja& p) const {
    return p.Typ() == kTypNorma && !p.Nadrzedna() && !p.Srodki().SzukajSprzetu48();
}

void TMapaWierszy::ZaznaczPozycje(TPozycja& p, bool value) {
    // Copy marking leaves scaffolding positions out, while scaffolding choice admits only the
    // positions PozycjaDoRusztowania accepts. The early return also skips the lines, uses and
    // nested positions, for clearing as well as for setting. A nested position has a parent and so
    // fails the scaffolding test, which makes the recursion below mark nothing in that mode.
    if (fOkno.Zaznaczanie().WyborRusztowania ? !PozycjaDoRusztowania(p) : p.JestRusztowaniem()) return;
    p.setFlaga(kZnak, value);
    TSkladniki& s = p.Skladniki();
    for (int i = 1; i <= s.GetCount(); ++i) s.GetItem(i)->setFlaga(kZnak, value);
    TPozSrodki& u = p.Srodki();
    for (int i = 1; i <= u.GetCount(); ++i) u.GetItem(i)->setFlaga(kZnak, value);
    TPozycje& pod = p.PozycjeScal();
    for (int i = 1; i <= pod.GetCount(); ++i) ZaznaczPozycje(*pod.GetItem(i), value);
}

void TMapaWierszy::ZaznaczWDol(TWermatObj& obj, bool value) {
    const bool rusztowanie = fOkno.Zaznaczanie().WyborRusztowania;
    if (auto* k = dynamic_cast<TWermat2*>(&obj)) {
        // While scaffolding is chosen, the estimate and its groups only pass the call down; marks
        // then sit on positions and their parts.
        if (!rusztowanie) k->setFlaga(kZnak, value);
        TGrupyRO& g = k->getGrupyGlowne();
        for (int i = 1; i <= g.GetCount(); ++i) ZaznaczWDol(*g.Grupa(i), value);
    } else if (auto* g = dynamic_cast<TGrupa*>(&obj)) {
        if (!rusztowanie) g->setFlaga(kZnak, value);
        TGrupyRO& pod = g->getPodGrupy(0);
        for (int i = 1; i <= pod.GetCount(); ++i) ZaznaczWDol(*pod.Grupa(i), value);
        TPozycje& p = g->Pozycje();
        for (int i = 1; i <= p.GetCount(); ++i) ZaznaczPozycje(*p.GetItem(i), value);
    } else if (auto* p = dynamic_cast<TPozycja*>(&obj)) {
        ZaznaczPozycje(*p, value);
    } else if (dynamic_cast<TSkladnik*>(&obj) || dynamic_cast<TPozSrodek*>(&obj)) {
        // Lines and uses have nothing below them to visit. An object of a class not tested here
        // keeps its flag.
        obj.setFlaga(kZnak, value);
    }
}

// A cleared mark cannot leave what holds the object marked: the positions above it, its
// group, the parent groups and the estimate lose theirs too.
void TMapaWierszy::OdznaczWGore(TWermatObj& obj) {
    const bool rusztowanie = fOkno.Zaznaczanie().WyborRusztowania;
    TPozycja* p = nullptr;
    TGrupa* g = nullptr;
    // A position or a group starts the climb above itself, since ZaznaczWDol has already dealt
    // with its own flag. A part of a position starts at the position that holds it.
    if (auto* pz = dynamic_cast<TPozycja*>(&obj)) {
        p = pz->Nadrzedna();
        g = &pz->Grupa();
    } else if (auto* gr = dynamic_cast<TGrupa*>(&obj)) {
        g = gr->Nadrzedna();
    } else if ((p = PozycjaObiektu(&obj))) {
        g = &p->Grupa();
    }
    for (; p; p = p->Nadrzedna()) {
        // An ancestor the current mode would not mark keeps its flag, but the climb continues past
        // it.
        if (rusztowanie ? PozycjaDoRusztowania(*p) : !p->JestRusztowaniem()) p->setFlaga(kZnak, false);
        g = &p->Grupa();
    }
    // Groups take no marks in scaffolding mode, and the estimate has nothing above it.
    if (rusztowanie || dynamic_cast<TWermat2*>(&obj)) return;
    TWermat2* k = nullptr;
    for (; g; g = g->Nadrzedna()) {
        g->setFlaga(kZnak, false);
        k = &g->Kosztorys();
    }
    // No group was climbed, as for a top-level group, so the window's open estimate is used
    // instead.
    if (!k) k = fOkno.Kosztorys();
    if (k) k->setFlaga(kZnak, false);
}

void TMapaWierszy::Zaznacz(TWermatObj* Obj, bool Value) {
    if (!Obj) return;
    ZaznaczWDol(*Obj, Value);
    if (!Value) OdznaczWGore(*Obj);
    TStanZaznaczania& z = fOkno.Zaznaczanie();
    bool zmiana = false;
    // The full walk of NicNieZaznaczone is reached only when clearing while marks are recorded. It
    // must follow both passes above, because it reads the flags they change.
    if (Value && z.BrakZaznaczen) {
        z.BrakZaznaczen = false;
        zmiana = true;
    } else if (!Value && !z.BrakZaznaczen && NicNieZaznaczone()) {
        z.BrakZaznaczen = true;
        zmiana = true;
    }
    if (zmiana) fOkno.OdswiezStan();
}

bool TMapaWierszy::ZaznaczonyPrzodek(const TPozycja& Pos) const {
    // The search starts at the parent, so the position's own mark does not count.
    for (const TPozycja* p = Pos.Nadrzedna(); p; p = p->Nadrzedna())
        if (p->getFlaga(kZnak)) return true;
    return false;
}

bool TMapaWierszy::NicNieZaznaczone() const {
    TWermat2* k = fOkno.Kosztorys();
    if (!k) return true;
    TGrupy& grupy = k->Grupy();
    for (int i = 1; i <= grupy.GetCount(); ++i) {
        const TGrupa& g = *grupy.Grupa(i);
        if (g.getFlaga(kZnak)) return false;
        const TPozycje& p = g.Pozycje();
        for (int j = 1; j <= p.GetCount(); ++j)
            if (PozycjaZaznaczona(*p.GetItem(j))) return false;
    }
    return true;
}

}  // namespace lurax
