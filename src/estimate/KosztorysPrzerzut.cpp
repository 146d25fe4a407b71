/*
 * Works out what is marked in an estimate, collects the marked objects, and removes them again
 * after a move. Counting and collecting share one walk: groups from the main ones downwards, then
 * positions and their sub-positions, stopping at each marked object. RodzajZaznaczenia turns the
 * counts into a kind, and the same kind value has to go to the collecting and the removing call.
 * The collected list holds plain pointers into the estimate, so the tree must not lose those
 * objects between the two.
 */
#include "estimate/KosztorysPrzerzut.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"

#include <algorithm>
#include <functional>
#include <map>

namespace lurax {

namespace {

constexpr int kKolZnak = 3;

// The unmarked groups in tree order, each handed to `f`; a marked group goes to `marked`
// and its subtree is skipped.
template <class FG, class FU>
void ObejdzGrupy(TGrupyRO& grupy, const FG& zaznaczona, const FU& niezaznaczona) {
    // The model's lists are indexed from 1 to GetCount() inclusive.
    for (int i = 1; i <= grupy.GetCount(); ++i) {
        TGrupa* g = grupy.Grupa(i);
        if (g->getFlaga(kKolZnak)) {
            zaznaczona(*g);
            continue;
        }
        niezaznaczona(*g);
        ObejdzGrupy(g->getPodGrupy(0), zaznaczona, niezaznaczona);
    }
}

// The positions of a list in order: a marked one goes to `zaznaczona` (its sub-positions
// are skipped), an unmarked one to `niezaznaczona` and is descended into.
template <class FP, class FU>
void ObejdzPozycje(TPozycje& lista, const FP& zaznaczona, const FU& niezaznaczona) {
    for (int i = 1; i <= lista.GetCount(); ++i) {
        TPozycja* p = lista.GetItem(i);
        if (p->getFlaga(kKolZnak)) {
            zaznaczona(*p);
            continue;
        }
        niezaznaczona(*p);
        ObejdzPozycje(p->PozycjeScal(), zaznaczona, niezaznaczona);
    }
}

template <class L>
int Zaznaczone(const L& lista) {
    int n = 0;
    for (int i = 1; i <= lista.GetCount(); ++i) n += lista.GetItem(i)->getFlaga(kKolZnak) ? 1 : 0;
    return n;
}

// Clears the marks of the kind that is not transferred: for uses (5) the lines lose theirs,
// otherwise the uses do. The transferred kind's own marks stay untouched.
void OdznaczPozycje(TPozycje& lista, std::uint8_t rodzaj) {
    for (int i = 1; i <= lista.GetCount(); ++i) {
        TPozycja* p = lista.GetItem(i);
        p->setFlaga(kKolZnak, false);
        if (rodzaj == kPrzerzutSrodki)
            for (int j = 1; j <= p->Skladniki().GetCount(); ++j) p->Skladniki().GetItem(j)->setFlaga(kKolZnak, false);
        else
            for (int j = 1; j <= p->Srodki().GetCount(); ++j) p->Srodki().GetItem(j)->setFlaga(kKolZnak, false);
        OdznaczPozycje(p->PozycjeScal(), rodzaj);
    }
}

}  // namespace

TLicznikZaznaczen PoliczZaznaczone(TWermat2& k) {
    TLicznikZaznaczen n;
    auto pozycja = [&n](TPozycja& p) { ++(p.JestScalona() ? n.Scalone : n.Pozycje); };
    auto niezaznaczona = [&n](TPozycja& p) {
        n.Srodki += Zaznaczone(p.Srodki());
        n.Skladniki += Zaznaczone(p.Skladniki());
    };
    ObejdzGrupy(
        k.getGrupyGlowne(), [&n](TGrupa&) { ++n.Grupy; },
        [&](TGrupa& g) { ObejdzPozycje(g.Pozycje(), pozycja, niezaznaczona); });
    return n;
}

std::uint8_t RodzajZaznaczenia(const TLicznikZaznaczen& n, bool& pojedynczy) {
    // Kinds are tried from the smallest object up: uses, lines, positions, groups. One marked use
    // beside one marked position gives kPrzerzutSrodki with pojedynczy false, as the position
    // spoils the single choice.
    const int pozycje = n.Pozycje + n.Scalone;
    pojedynczy = false;
    if (n.Srodki > 0) {
        pojedynczy = n.Srodki == 1 && n.Grupy == 0 && pozycje == 0;
        return kPrzerzutSrodki;
    }
    if (n.Skladniki > 0) {
        pojedynczy = n.Skladniki == 1 && n.Grupy == 0 && pozycje == 0;
        return kPrzerzutSkladniki;
    }
    if (pozycje > 0) {
        pojedynczy = pozycje == 1 && n.Grupy == 0;
        // One ordinary position is enough for kPrzerzutPozycje: Pozycje 1 and Scalone 2 give 4,
        // Pozycje 0 and Scalone 2 give 3.
        return n.Pozycje > 0 ? kPrzerzutPozycje : kPrzerzutScalone;
    }
    if (n.Grupy > 0) {
        pojedynczy = n.Grupy == 1;
        return kPrzerzutGrupy;
    }
    return 0;
}

void ZostawZaznaczoneRodzaju(TWermat2& k, std::uint8_t rodzaj) {
    if (rodzaj != kPrzerzutSrodki && rodzaj != kPrzerzutSkladniki) return;
    k.setFlaga(kKolZnak, false);
    // There is no descent into subgroups here, so a subgroup is reached only as an entry of this
    // list.
    TGrupy& grupy = k.Grupy();
    for (int i = 1; i <= grupy.GetCount(); ++i) {
        TGrupa* g = grupy.Grupa(i);
        g->setFlaga(kKolZnak, false);
        OdznaczPozycje(g->Pozycje(), rodzaj);
    }
}

void PobierzZaznaczone(TWermat2& k, std::uint8_t rodzaj, std::vector<void*>& lista) {
    // Converted to TWermatObj* before it becomes void*, because UsunPrzeniesione casts back to
    // exactly that type. Storing another pointer type would make that cast invalid.
    auto dodaj = [&lista](TWermatObj* o) { lista.push_back(o); };
    auto zaznaczone = [&dodaj](auto& l) {
        for (int i = 1; i <= l.GetCount(); ++i)
            if (l.GetItem(i)->getFlaga(kKolZnak)) dodaj(l.GetItem(i));
    };
    // Uses and lines are looked for in every position of the unmarked groups.
    std::function<void(TPozycje&)> wszystkie = [&](TPozycje& l) {
        // Unlike ObejdzPozycje, this descent does not stop at a marked position, so marked uses
        // below it are collected too.
        for (int i = 1; i <= l.GetCount(); ++i) {
            TPozycja* p = l.GetItem(i);
            if (rodzaj == kPrzerzutSrodki) zaznaczone(p->Srodki());
            else zaznaczone(p->Skladniki());
            wszystkie(p->PozycjeScal());
        }
    };
    ObejdzGrupy(
        k.getGrupyGlowne(),
        [&](TGrupa& g) {
            if (rodzaj >= kPrzerzutGrupy && rodzaj <= kPrzerzutPozycje) dodaj(&g);
        },
        [&](TGrupa& g) {
            // Kinds 3 and 4 collect alike: every marked position reached, merged or ordinary.
            if (rodzaj == kPrzerzutScalone || rodzaj == kPrzerzutPozycje)
                ObejdzPozycje(
                    g.Pozycje(), [&](TPozycja& p) { dodaj(&p); }, [](TPozycja&) {});
            else if (rodzaj >= kPrzerzutSrodki) wszystkie(g.Pozycje());
        });
}

void UsunPrzeniesione(TWermat2& k, std::uint8_t rodzaj, const std::vector<void*>& lista) {
    TWermatUpdate zmiana(k);
    // Each list loses its items from the last index to the first, so the indexes found
    // before stay right and no item is looked for twice.
    std::vector<TGrupa*> grupy;
    // Keyed by the holding list, since marked objects may come from many positions and groups. All
    // indexes are read before the first removal shifts any.
    std::map<TWermatLista*, std::vector<int>> indeksy;
    for (void* o : lista) {
        if (rodzaj == kPrzerzutSrodki) {
            auto* u = static_cast<TPozSrodek*>(static_cast<TWermatObj*>(o));
            indeksy[&u->Pozycja().Srodki()].push_back(u->getIndeks());
        } else if (rodzaj == kPrzerzutSkladniki) {
            auto* s = static_cast<TSkladnik*>(static_cast<TWermatObj*>(o));
            indeksy[&s->Pozycja().Skladniki()].push_back(s->getIndeks());
        } else if (auto* g = dynamic_cast<TGrupa*>(static_cast<TWermatObj*>(o))) {
            // For kinds 2 to 4 the list mixes groups and positions, so the run-time type decides
            // where each goes.
            grupy.push_back(g);
        } else if (auto* p = dynamic_cast<TPozycja*>(static_cast<TWermatObj*>(o))) {
            indeksy[&p->getLista()].push_back(p->getIndeks());
        }
    }
    for (auto& [l, ind] : indeksy) {
        // Indexes 2, 5, 3 become 5, 3, 2: removing 5 first leaves 3 and 2 valid.
        std::sort(ind.begin(), ind.end(), std::greater<>());
        for (int i : ind)
            if (i > 0) l->Usun(i);
    }
    // Groups go last, and each index is looked up anew because the removal before it may have
    // shifted the list. A group no longer found is skipped.
    for (auto it = grupy.rbegin(); it != grupy.rend(); ++it)
        if (const int i = k.Grupy().IndexOf(*it); i > 0) k.Grupy().Usun(i);
}

}  // namespace lurax
