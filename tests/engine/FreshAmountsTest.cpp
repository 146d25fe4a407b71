// The model's objects take memory that objects freed before them left with their amounts in
// it. An estimate read into the memory of a calculated one starts with every amount the read
// does not set at 0, and calculates to the same values as one read into fresh memory.
#include "ContainerFixture.h"

#include "engine/Wermat2_Srodki_Ceny.h"

#include <string>

using namespace lurax;
using namespace lurax::testing;

namespace {

void SprawdzZera(const TWartosci& w, const std::string& gdzie) {
    for (int i = 0; i < TWartosci::kPola; ++i) EXPECT_EQ(w.Kwota(i), 0) << gdzie << " amount " << i;
}

void SprawdzZera(TWermat2& k) {
    for (int g = 1; g <= k.Grupy().GetCount(); ++g) {
        TPozycje& pozycje = k.Grupy().Grupa(g)->Pozycje();
        for (int p = 1; p <= pozycje.GetCount(); ++p) {
            const TPozycja& poz = *pozycje.GetItem(p);
            const std::string gdzie = "item " + std::to_string(g) + "/" + std::to_string(p);
            SprawdzZera(poz.WartosciJedn(), gdzie);
            SprawdzZera(poz.WartosciPoz(), gdzie);
            EXPECT_EQ(poz.WartosciPoz().IloscRoboczogodzin, 0) << gdzie;
            EXPECT_EQ(poz.IloscJedn, 0) << gdzie;
            EXPECT_EQ(poz.IloscCala, 0) << gdzie;
            for (int u = 1; u <= poz.Srodki().GetCount(); ++u) {
                const TWartosciSrodek& w = poz.Srodki().GetItem(u)->Wartosci();
                EXPECT_EQ(w.IloscWsp, 0) << gdzie << " use " << u;
                EXPECT_EQ(w.Cena, 0) << gdzie << " use " << u;
                EXPECT_EQ(w.Wartosc, 0) << gdzie << " use " << u;
            }
        }
    }
    for (int s = 1; s <= k.Srodki().GetCount(); ++s) {
        const TSrodek& srodek = *k.Srodki().Srodek(s);
        for (int c = 1; c <= srodek.CenyT().GetCount(); ++c)
            EXPECT_EQ(srodek.CenyT().GetItem(c)->Ilosc, 0) << "resource " << s << " price " << c;
        for (int c = 1; c <= srodek.CenyI().GetCount(); ++c)
            EXPECT_EQ(srodek.CenyI().GetItem(c)->Ilosc, 0) << "resource " << s << " investor price " << c;
    }
}

TEST(FreshAmounts, AReadIntoTheMemoryOfACalculatedEstimateStartsAtZeroAndCalculatesTheSame) {
    StalyCzas czas;
    TPamiecKontenera m;
    Extended ogolem = 0;
    {
        Kosztorys d;
        ZbudujPelny(d);
        Zapisz(d.k, m);
    }
    {
        // Read as the next one is (a read lays its objects out together, apart from those
        // made one by one), calculated, then freed with every amount set.
        TWermat2 poprzedni;
        Wczytaj(poprzedni, m);
        poprzedni.Przelicz();
        ogolem = poprzedni.Wartosci().WartosciWszystkie().Ogolem;
        ASSERT_NE(ogolem, 0);
    }
    TWermat2 k;
    Wczytaj(k, m);
    SprawdzZera(k);
    k.Przelicz();
    EXPECT_EQ(k.Wartosci().WartosciWszystkie().Ogolem, ogolem);
}

}  // namespace
