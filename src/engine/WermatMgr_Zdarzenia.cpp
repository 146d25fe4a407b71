// The estimate manager: events, recalculation and the display flags of the estimate's
// objects (bit 0 collapsed, bits 1 and 2 details shown, bits 3 to 5 marks of the window).
#include "engine/WermatMgr.h"

#include "core/ext_Czekanie.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"

#include <algorithm>

namespace lurax {

// ---- Events. A handler's exception goes to the application's handler, never back into
// the operation that fired the event.

void TWermatMgr::Chron(const std::function<void()>& f) const {
    try {
        f();
    } catch (...) {
        // With no ObslugaWyjatkow set the exception is dropped, and the caller cannot tell that
        // the handler failed.
        if (ObslugaWyjatkow) ObslugaWyjatkow(std::current_exception());
    }
}

void TWermatMgr::DoOtwarcie() {
    Chron([this] {
        if (OnOtwarcie) OnOtwarcie(*this);
        // Runs whether or not a handler is set, and its own exceptions are caught by the same
        // guard.
        SprawdzDuplikat(true, true);
    });
}

void TWermatMgr::DoZamkniecie() {
    Chron([this] {
        if (OnZamkniecie) OnZamkniecie(*this);
        SprawdzDuplikat(true, true);
    });
}

void TWermatMgr::DoZmieniony() {
    // The pattern of the events below: this manager's handler runs first under its own guard, so
    // its failure does not keep the event from the duplicate, which then does the same for its own
    // duplicate.
    if (OnZmieniony) Chron([this] { OnZmieniony(*this); });
    if (fDuplikat) fDuplikat->DoZmieniony();
}

void TWermatMgr::DoPoliczony() {
    if (OnPoliczony) Chron([this] { OnPoliczony(*this); });
    if (fDuplikat) fDuplikat->DoPoliczony();
}

void TWermatMgr::DoWydrukStart() {
    if (OnWydrukStart) Chron([this] { OnWydrukStart(*this); });
    if (fDuplikat) fDuplikat->DoWydrukStart();
}

void TWermatMgr::DoWydrukProgress(int wydruk, int postep, bool drukowanie) {
    if (OnWydrukProgress) Chron([&] { OnWydrukProgress(*this, wydruk, postep, drukowanie); });
    if (fDuplikat) fDuplikat->DoWydrukProgress(wydruk, postep, drukowanie);
}

void TWermatMgr::DoWydrukNextPage(int wydruk, TStronaWydruku*& strona) {
    // The page pointer travels by reference, so a handler that changes it changes what the
    // duplicate's handler and the caller see.
    if (OnWydrukNextPage) Chron([&] { OnWydrukNextPage(*this, wydruk, strona); });
    if (fDuplikat) fDuplikat->DoWydrukNextPage(wydruk, strona);
}

void TWermatMgr::DoWydrukStop() {
    if (OnWydrukStop) Chron([this] { OnWydrukStop(*this); });
    if (fDuplikat) fDuplikat->DoWydrukStop();
}

void TWermatMgr::DoKopia(bool tworzenie, TWermatKopia* kopia) {
    if (OnKopia) Chron([&] { OnKopia(*this, tworzenie, kopia); });
    if (fDuplikat) fDuplikat->DoKopia(tworzenie, kopia);
}

void TWermatMgr::DoProgress(int postep, const std::string& msg) {
    if (OnProgress) Chron([&] { OnProgress(*this, postep, msg); });
    if (fDuplikat) fDuplikat->DoProgress(postep, msg);
}

void TWermatMgr::DoZwijanie() {
    if (OnZwijanie) Chron([this] { OnZwijanie(*this); });
    if (fDuplikat) fDuplikat->DoZwijanie();
}

void TWermatMgr::WermatZmieniony() {
    // Cleared before the event, so handlers already see the estimate as not autosaved.
    fAutozapisany = false;
    DoZmieniony();
}

void TWermatMgr::WermatPoliczony() { DoPoliczony(); }

void TWermatMgr::WermatPostep(int postep) {
    // Progress is reported only while a description is set; an empty one keeps the operation
    // silent.
    if (!fOpisPostepu.empty()) DoProgress(postep, fOpisPostepu);
}

void TWermatMgr::Przelicz() {
    if (fGlowny) {
        fGlowny->Przelicz();
        return;
    }
    TBusyCursorScope kursor;
    // An exception from the recalculation ends in the guard too, so this method returns normally
    // even when the calculation failed.
    Chron([this] { getWermat().Przelicz(); });
}

// ---- Display flags.

namespace {

bool ZPodpozycji(const TPozycja& p) {
    // A calculated item is judged by its stored PoliczonaJako, any other by its actual list: a
    // merged item with two sub-items passes, one with none does not and falls to PustaScalona.
    return p.fPoliczona ? p.PoliczonaJako == 0 : p.JestScalona() && p.PozycjeScal().GetCount() > 0;
}

bool PustaScalona(const TPozycja& p) {
    return p.fPoliczona ? p.PoliczonaJako == 3 : p.JestScalona() && p.PozycjeScal().GetCount() == 0;
}

template <typename F>
void KazdaPozycjaListy(const TPozycje& lista, const F& f) {
    for (int i = 1; i <= lista.GetCount(); ++i) f(*lista.GetItem(i));
}

// Sets bit 1 on an item and, unless the item is collapsed, on its sub-items by the same rule.
void UstawSzczegoly1(TPozycja& p, bool v) {
    p.setFlaga(1, v);
    // A collapsed item stops the descent, so the sub-items hidden under it keep their own setting.
    if (!p.getFlaga(0)) KazdaPozycjaListy(p.PozycjeScal(), [v](TPozycja& s) { UstawSzczegoly1(s, v); });
}

bool UstawBit(TWermatObj& o, int bit, bool v) {
    // Reports only a real change, so that callers can skip the event when everything already had
    // the wanted state.
    if (o.getFlaga(bit) == v) return false;
    o.setFlaga(bit, v);
    return true;
}

bool WszystkoPozycja(TPozycja& p, int zlozone, int pozostale, int sz1, int sz2) {
    bool zmiana = false;
    if (p.JestScalona()) {
        // In these parameters 0 means leave alone. For bit 0 a negative value collapses, so -1
        // sets the bit and 1 clears it; for bits 1 and 2 a positive value sets the bit.
        if (zlozone != 0) zmiana |= UstawBit(p, 0, zlozone < 0);
        // Sub-items are visited even under a collapsed item, unlike in UstawSzczegoly1.
        KazdaPozycjaListy(p.PozycjeScal(),
                          [&](TPozycja& s) { zmiana |= WszystkoPozycja(s, zlozone, pozostale, sz1, sz2); });
    } else if (pozostale != 0) {
        zmiana |= UstawBit(p, 0, pozostale < 0);
    }
    if (sz1 != 0) zmiana |= UstawBit(p, 1, sz1 > 0);
    if (sz2 != 0) zmiana |= UstawBit(p, 2, sz2 > 0);
    return zmiana;
}

template <typename L>
void UstawNaLiscie(L& lista, int bit, bool v) {
    for (int i = 1; i <= lista.GetCount(); ++i) lista.GetItem(i)->setFlaga(bit, v);
}

// The bit on an item, its rows, resource uses, purchase-cost entries, price records and
// sub-items.
void FlagaPozycji(TPozycja& p, int bit, bool v) {
    p.setFlaga(bit, v);
    UstawNaLiscie(p.Skladniki(), bit, v);
    UstawNaLiscie(p.Srodki(), bit, v);
    UstawNaLiscie(p.ListaKz(), bit, v);
    p.CenaT().setFlaga(bit, v);
    p.CenaI().setFlaga(bit, v);
    p.MaterPom().setFlaga(bit, v);
    KazdaPozycjaListy(p.PozycjeScal(), [bit, v](TPozycja& s) { FlagaPozycji(s, bit, v); });
}

// One step of collapsing (zwin) or expanding below an object.
class TStopniowo {
public:
    // A step has two passes: the Badaj methods record what is still in the opposite state, then
    // Grupa, Lista or Pozycja act on those findings. The findings are never reset, so each step
    // needs a new object.
    TStopniowo(bool zwin, bool rodzaj, bool sz1, bool sz2) : fZwin(zwin), fRodzaj(rodzaj), fSz1(sz1), fSz2(sz2) {}

    void BadajGrupe(TGrupa& g) {
        if (g.getFlaga(0) != fZwin) fG = true;
        // Items of a collapsed group are out of view and do not count, but its subgroups are
        // examined regardless.
        if (!g.getFlaga(0)) BadajPozycje(g.Pozycje());
        Podgrupy(g, [this](TGrupa& s) { BadajGrupe(s); });
    }
    void BadajPozycje(const TPozycje& lista) {
        KazdaPozycjaListy(lista, [this](TPozycja& p) { BadajPozycje(p); });
    }
    void BadajPozycje(TPozycja& p) {
        const bool zp = ZPodpozycji(p);
        if (zp && p.getFlaga(0) != fZwin) {
            const int d = p.getPoziom();
            // Collapsing picks the deepest open level, expanding the shallowest collapsed one.
            // With open items at levels 1 and 2, collapsing gets fL = 2, so the inner ones close
            // first. -1 means none found.
            fL = fL < 0 ? d : fZwin ? std::max(fL, d) : std::min(fL, d);
        } else if (!zp && !PustaScalona(p) && p.getFlaga(0) != fZwin) {
            fK = true;
        }
        // When collapsing, a set detail bit is work left to do; when expanding, a cleared one is.
        if (p.getFlaga(1) == fZwin) fS1 = true;
        if (p.getFlaga(2) == fZwin) fS2 = true;
        if (zp && !p.getFlaga(0)) BadajPozycje(p.PozycjeScal());
    }

    bool Grupa(TGrupa& g) {
        bool wynik;
        if (fZwin) {
            // Collapsing works from the inside out: the group itself closes only when the step
            // found nothing to do among its items.
            wynik = Lista(g.Pozycje());
            if (!wynik && fG) {
                g.setFlaga(0, true);
                wynik = true;
            }
        } else if (fG) {
            // Expanding works from the outside in: while any examined group is collapsed, the step
            // only opens groups and leaves the items for a later call.
            g.setFlaga(0, false);
            wynik = true;
        } else {
            wynik = Lista(g.Pozycje());
        }
        // The |= operator does not short-circuit, so every subgroup takes part in the step even
        // after an earlier one reported a change. Lista relies on the same.
        Podgrupy(g, [&](TGrupa& s) { wynik |= Grupa(s); });
        return wynik;
    }
    bool Lista(const TPozycje& lista) {
        bool wynik = false;
        KazdaPozycjaListy(lista, [&](TPozycja& p) { wynik |= Pozycja(p); });
        return wynik;
    }
    bool Pozycja(TPozycja& p) { return fZwin ? Zwin(p) : Rozwin(p); }

private:
    template <typename F>
    static void Podgrupy(TGrupa& g, const F& f) {
        TGrupyRO& pod = g.getPodGrupy(0);
        for (int i = 1; i <= pod.GetCount(); ++i) f(*pod.Grupa(i));
    }

    bool Zwin(TPozycja& p) {
        const bool zp = ZPodpozycji(p);
        // Sub-items go first, and a change below them keeps this item from closing in the same
        // step.
        const bool a = zp && Lista(p.PozycjeScal());
        if (fS2) p.setFlaga(2, false);
        // The options decide where a step ends, not what it clears. With fSz2 hiding the bit 2
        // details is a step of its own; without it the step goes straight on to bit 1 and the
        // items.
        if (fS2 && fSz2) return true;
        if (fS1) p.setFlaga(1, false);
        if ((fS1 && fSz1) || a) return true;
        if (fK) {
            // Items with sub-items are left to the level rule below, and empty merged ones are
            // passed over.
            if (!zp && !PustaScalona(p)) p.setFlaga(0, true);
            if (fRodzaj) return true;
        }
        // Only the level chosen while examining closes, so repeated calls fold the tree one level
        // at a time.
        if (zp && p.getPoziom() == fL) {
            p.setFlaga(0, true);
            return true;
        }
        return false;
    }

    bool Rozwin(TPozycja& p) {
        const bool zp = ZPodpozycji(p);
        // Collapsed levels come first: items at level fL open, other items with sub-items only
        // pass the step down, and details wait until no collapsed level was found.
        if (fL >= 0) {
            if (!zp) return false;
            if (p.getPoziom() == fL) {
                p.setFlaga(0, false);
                return true;
            }
            return Lista(p.PozycjeScal());
        }
        const bool a = zp && Lista(p.PozycjeScal());
        if (fK && fRodzaj) {
            if (!zp && !PustaScalona(p)) p.setFlaga(0, false);
            // True means that this stage used up the step, even for an item whose own flag was
            // left alone. It keeps the detail stages below for later calls.
            return true;
        }
        if (fS1 && fSz1) {
            p.setFlaga(1, true);
            return true;
        }
        if (fS2 && fSz2) {
            p.setFlaga(2, true);
            return true;
        }
        return a;
    }

    bool fZwin, fRodzaj, fSz1, fSz2;
    bool fG = false, fK = false, fS1 = false, fS2 = false;
    int fL = -1;
};

}  // namespace

void TWermatMgr::ZwinRozwin(TWermatObj& obiekt, int bit, int tryb) {
    // A negative tryb collapses or hides, 0 toggles, a positive one expands or shows. As bit 0
    // means collapsed, its value is reversed: tryb 1 gives false for bit 0 but true for bit 1.
    const bool v = tryb < 0 ? bit == 0 : tryb == 0 ? !obiekt.getFlaga(bit) : bit != 0;
    auto* p = dynamic_cast<TPozycja*>(&obiekt);
    if (bit == 1 && p) UstawSzczegoly1(*p, v);
    else obiekt.setFlaga(bit, v);
    ZglosZwijanie();
}

namespace {

bool Wszystko(TWermat2& k, int grupy, int zlozone, int pozostale, int szczegoly1, int szczegoly2) {
    bool zmiana = false;
    for (int i = 1; i <= k.Grupy().GetCount(); ++i) {
        TGrupa& g = *k.Grupy().Grupa(i);
        // The same sign rule as for items: negative collapses the group, positive expands it, 0
        // leaves it alone.
        if (grupy != 0) zmiana |= UstawBit(g, 0, grupy < 0);
        KazdaPozycjaListy(g.Pozycje(), [&](TPozycja& p) {
            zmiana |= WszystkoPozycja(p, zlozone, pozostale, szczegoly1, szczegoly2);
        });
    }
    return zmiana;
}

}  // namespace

bool TWermatMgr::ZwinRozwinWszystko(int grupy, int zlozone, int pozostale, int szczegoly1, int szczegoly2, bool zglos) {
    const bool zmiana = Wszystko(getWermat(), grupy, zlozone, pozostale, szczegoly1, szczegoly2);
    // The window lays out a just opened estimate so: the restore read beside the opening is
    // laid out the same, or its copy would not be the opened estimate's.
    if (zmiana) PoprawOtwierany([=](TWermat2& k) { Wszystko(k, grupy, zlozone, pozostale, szczegoly1, szczegoly2); });
    // Clearing zglos silences only the event; the result still tells the caller that something
    // changed.
    if (zmiana && zglos) ZglosZwijanie();
    return zmiana;
}

bool TWermatMgr::ZwinRozwinStopniowo(TWermatObj& obiekt, bool zwin, bool opcjaRodzaj, bool opcjaSzczegoly1,
                                     bool opcjaSzczegoly2) {
    TStopniowo s(zwin, opcjaRodzaj, opcjaSzczegoly1, opcjaSzczegoly2);
    bool wynik = false;
    if (auto* k = dynamic_cast<TWermat2*>(&obiekt)) {
        TGrupyRO& glowne = k->getGrupyGlowne();
        // All main groups are examined before the first one is changed, because the level and the
        // kinds found must hold for the whole estimate. Merging the loops would let each group act
        // on partial findings.
        for (int i = 1; i <= glowne.GetCount(); ++i) s.BadajGrupe(*glowne.Grupa(i));
        for (int i = 1; i <= glowne.GetCount(); ++i) wynik |= s.Grupa(*glowne.Grupa(i));
    } else if (auto* g = dynamic_cast<TGrupa*>(&obiekt)) {
        s.BadajGrupe(*g);
        wynik = s.Grupa(*g);
    } else if (auto* p = dynamic_cast<TPozycja*>(&obiekt)) {
        s.BadajPozycje(*p);
        wynik = s.Pozycja(*p);
    } else if (auto* lista = dynamic_cast<TPozycje*>(&obiekt)) {
        s.BadajPozycje(*lista);
        wynik = s.Lista(*lista);
    } else {
        // Other kinds of object have nothing to fold, so nothing changes and no event is sent.
        return false;
    }
    if (wynik) ZglosZwijanie();
    return wynik;
}

void TWermatMgr::ZglosZwijanie() { Ja().DoZwijanie(); }

void TWermatMgr::WyczyscFlage(int bit) {
    TWermat2& k = getWermat();
    // Clears the bit on the estimate, its groups and everything FlagaPozycji reaches below the
    // items. No folding event is sent from here.
    k.setFlaga(bit, false);
    for (int i = 1; i <= k.Grupy().GetCount(); ++i) {
        TGrupa& g = *k.Grupy().Grupa(i);
        g.setFlaga(bit, false);
        KazdaPozycjaListy(g.Pozycje(), [bit](TPozycja& p) { FlagaPozycji(p, bit, false); });
    }
}

void TWermatMgr::UstawFlage(TWermatObj& obiekt, int bit) {
    if (auto* p = dynamic_cast<TPozycja*>(&obiekt)) {
        // FlagaPozycji already covers the item itself and all its parts, hence the early return.
        FlagaPozycji(*p, bit, true);
        return;
    }
    obiekt.setFlaga(bit, true);
    if (auto* g = dynamic_cast<TGrupa*>(&obiekt)) {
        // For a group the bit goes to the group and the subgroups listed here, but not to the
        // items in them.
        TGrupyRO& pod = g->getPodGrupy(1);
        for (int i = 1; i <= pod.GetCount(); ++i) pod.Grupa(i)->setFlaga(bit, true);
    }
}

}  // namespace lurax
