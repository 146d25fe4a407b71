// Comparing an estimate with the one its ATH file gave back: net, VAT and gross, every group
// and every item to the grosz, and each item's works price and the kinds of its resources'
// prices. Items are compared in the order the export writes them (a composite item as its
// sub-items, items beside subgroups in a group of their own right after their group).
#pragma once

#include "AthKosztorysy.h"

#include "core/ext_Kody.h"
#include "engine/Wermat2_Obiekty_PozCena.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Srodki_Ceny.h"
#include "exchange/ath/uKosztorysATH.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace lurax::testing {

inline bool DoGrosza(Extended x, Extended y) { return std::fabs(static_cast<double>(x - y)) < 0.005; }

struct TPieniadze {
    Extended Netto = 0, VAT = 0, Brutto = 0;
    std::vector<Extended> Grupy;
};

// Each group of the source against the record it became: items beside subgroups went into a
// subgroup of their own, which the group's totals include.
inline TPieniadze Pieniadze(TWermat2& k, bool wedlugZrodla) {
    k.Przelicz();
    TPieniadze w{k.Wartosci().WartoscKosztNetto, k.Wartosci().WartoscVAT, k.Wartosci().WartoscKosztBrutto, {}};
    for (int i = 1; i <= k.Grupy().GetCount(); ++i) {
        TGrupa& g = *k.Grupy().Grupa(i);
        w.Grupy.push_back(g.Wartosci().WartosciPozRazem().Ogolem);
        if (wedlugZrodla && g.getPodGrupy(0).GetCount() > 0 && g.Pozycje().GetCount() > 0) w.Grupy.push_back(-1);
    }
    return w;
}

inline void PorownajKwotyDoGrosza(const TPieniadze& a, const TPieniadze& b, const std::string& opis) {
    EXPECT_TRUE(DoGrosza(a.Netto, b.Netto))
        << opis << ": net " << static_cast<double>(a.Netto) << " " << static_cast<double>(b.Netto);
    EXPECT_TRUE(DoGrosza(a.VAT, b.VAT)) << opis << ": VAT " << static_cast<double>(a.VAT) << " "
                                        << static_cast<double>(b.VAT);
    EXPECT_TRUE(DoGrosza(a.Brutto, b.Brutto))
        << opis << ": gross " << static_cast<double>(a.Brutto) << " " << static_cast<double>(b.Brutto);
    ASSERT_EQ(a.Grupy.size(), b.Grupy.size()) << opis;
    for (std::size_t i = 0; i < a.Grupy.size(); ++i) {
        if (a.Grupy[i] < 0) continue;  // the items' own subgroup, inside its group's totals
        EXPECT_TRUE(DoGrosza(a.Grupy[i], b.Grupy[i]))
            << opis << ": group record " << i + 1 << " " << static_cast<double>(a.Grupy[i]) << " "
            << static_cast<double>(b.Grupy[i]);
    }
}

// Export, then import into a new estimate.
inline std::unique_ptr<TWermat2> PrzezPlik(TWermat2& zrodlo, TPlikATH& eksport, TPlikATH& import) {
    eksport.ZKosztorysu(zrodlo);
    import.WczytajTekst("rt", eksport.Tekst());
    auto cel = std::make_unique<TWermat2>();
    import.DoKosztorysu(*cel);
    return cel;
}

inline void DodajWyeksportowana(TPozycja& p, std::vector<TPozycja*>& w) {
    if (p.JestScalona() && !p.getCena().Wlasna() && p.PozycjeScal().GetCount() > 0) {
        for (int i = 1; i <= p.PozycjeScal().GetCount(); ++i) DodajWyeksportowana(*p.PozycjeScal().GetItem(i), w);
        return;
    }
    w.push_back(&p);
}

inline std::vector<TPozycja*> PozycjePliku(TWermat2& k) {
    std::vector<TPozycja*> w;
    for (int i = 1; i <= k.Grupy().GetCount(); ++i) {
        TPozycje& l = k.Grupy().Grupa(i)->Pozycje();
        for (int j = 1; j <= l.GetCount(); ++j) DodajWyeksportowana(*l.GetItem(j), w);
    }
    return w;
}

// The kinds of an item's prices on the estimate's side: price, rate, frozen flag, the
// contractor's mode or the investor's flags (one-off costs and equipment in tens of pieces,
// which the file carries in their own ways, left out).
using TRodzajCeny = std::tuple<int, std::string, long long, long long, bool, int, bool, bool>;

inline std::vector<TRodzajCeny> RodzajeCen(const TPozycja& p, bool t) {
    std::vector<TRodzajCeny> w;
    for (int i = 1; i <= p.Srodki().GetCount(); ++i) {
        const TPozSrodek& u = *p.Srodki().GetItem(i);
        const TSrodek& s = *u.Srodek();
        if (s.JestKjs() || s.SJM() == "021") continue;
        const TSrCena& c = t ? static_cast<const TSrCena&>(*u.CenaT()) : *u.CenaI();
        const int wm = t ? u.CenaT()->WM() : 0;
        // A file's labour names, all one, come back as the reader names them.
        const bool robocizna = (s.Typ() & 0x7F) == kTypRobocizna;
        w.emplace_back(s.Typ() & 0x7F, robocizna ? std::string() : s.Nazwa(),
                       std::llround(static_cast<double>(c.Cena() * 100)),
                       std::llround(static_cast<double>(c.Stawka() * 100000)), c.Zamrozona(), wm,
                       !t && u.CenaI()->WliczoneKZ(), !t && u.CenaI()->MatInw());
    }
    std::sort(w.begin(), w.end());
    return w;
}

// Item by item: the value to the grosz, the works price's state and the kinds of prices.
inline void PorownajPozycje(TWermat2& zrodlo, TWermat2& cel, const std::string& opis) {
    const std::vector<TPozycja*> a = PozycjePliku(zrodlo), b = PozycjePliku(cel);
    ASSERT_EQ(a.size(), b.size()) << opis;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string gdzie =
            opis + ": item " + std::to_string(i + 1) + " " + ToUtf8(ZKoduWewnEksport(a[i]->getNazwa()));
        EXPECT_TRUE(DoGrosza(a[i]->WartosciPoz().Ogolem, b[i]->WartosciPoz().Ogolem))
            << gdzie << " " << static_cast<double>(a[i]->WartosciPoz().Ogolem) << " "
            << static_cast<double>(b[i]->WartosciPoz().Ogolem);
        if (!a[i]->JestScalona() && !a[i]->MaKjs()) {
            EXPECT_EQ(a[i]->getCena().Aktywna(), b[i]->getCena().Aktywna()) << gdzie;
            EXPECT_EQ(a[i]->getCena().Wlasna(), b[i]->getCena().Wlasna()) << gdzie;
        }
        // An own price stands for the item's resources, which do not travel with it.
        if (!a[i]->MaKjs() && !a[i]->getCena().Wlasna()) {
            EXPECT_EQ(RodzajeCen(*a[i], zrodlo.JestT()), RodzajeCen(*b[i], cel.JestT())) << gdzie;
        }
    }
}

}  // namespace lurax::testing
