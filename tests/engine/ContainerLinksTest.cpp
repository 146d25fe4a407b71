// The links of a large read: every use of the stream in the item lists of its resource and
// of both its variants, once, in reading order, whether the links were made on one thread
// or split over several, with another read running beside it, or after a read cut short.
#include "ContainerFixture.h"

#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Grupy_Naprzod.h"
#include "engine/Wermat2_Watki.h"

#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace lurax;
using namespace lurax::testing;

namespace {

using TWpisy = std::vector<const TWermatObj*>;

// Enough uses that a read splits its links (over 2 x 16 384, with the threshold of the read's
// parts held at 4 096 items) on a machine with threads.
constexpr int kPozycji = 700, kUzycNaPozycje = 80, kSrodkow = 600;

// Items of three groups using resources with three offer and two investor variants each,
// picked so that neighbouring uses name far-apart resources and every variant.
void Zbuduj(Kosztorys& d) {
    std::vector<TSrodek*> srodki;
    for (int i = 0; i < kSrodkow; ++i) {
        TSrodek* s =
            d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, std::to_string(1000000 + i), "020", "M" + std::to_string(i));
        for (int c = 0; c < 3; ++c) s->CenyT().ZnajdzLubDodaj(false, 0, 0, 10 + c);
        for (int c = 0; c < 2; ++c) s->CenyI().ZnajdzLubDodaj(false, false, 0, 20 + c);
        srodki.push_back(s);
    }
    TGrupa* grupy[3] = {d.g, d.Grupa("2"), d.Grupa("3")};
    unsigned los = 12345;
    for (int p = 0; p < kPozycji; ++p) {
        TPozycja* poz = d.Pozycja(1, grupy[p % 3]);
        for (int u = 0; u < kUzycNaPozycje; ++u) {
            los = los * 1103515245u + 12345u;
            TSrodek* s = srodki[(los >> 8) % kSrodkow];
            poz->Srodki().Dodaj(*s, *s->CenyT().GetItem(1 + static_cast<int>((los >> 20) % 3)),
                                *s->CenyI().GetItem(1 + static_cast<int>((los >> 24) % 2)), 1);
        }
    }
}

TWpisy Lista(const TPozycjeRO& l) {
    TWpisy w;
    for (int i = 1; i <= l.GetCount(); ++i) w.push_back(l.GetItem(i));
    return w;
}

// Each list as its uses give it: the items walked in reading order (group by group), an
// item once per use.
void SprawdzListy(const TWermat2& k) {
    std::map<const TWermatObj*, TWpisy> oczekiwane;
    int uzyc = 0;
    for (int g = 1; g <= k.Grupy().GetCount(); ++g) {
        const TPozycje& poz = k.Grupy().Grupa(g)->Pozycje();
        for (int p = 1; p <= poz.GetCount(); ++p) {
            const TPozycja* pozycja = poz.GetItem(p);
            for (int u = 1; u <= pozycja->Srodki().GetCount(); ++u) {
                const TPozSrodek* uzycie = pozycja->Srodki().GetItem(u);
                ASSERT_NE(uzycie->Srodek(), nullptr);
                oczekiwane[uzycie->Srodek()].push_back(pozycja);
                oczekiwane[uzycie->CenaT()].push_back(pozycja);
                oczekiwane[uzycie->CenaI()].push_back(pozycja);
                ++uzyc;
            }
        }
    }
    int wpisow = 0;
    for (int i = 1; i <= k.Srodki().GetCount(); ++i) {
        const TSrodek* s = k.Srodki().Srodek(i);
        EXPECT_EQ(Lista(s->Pozycje()), oczekiwane[s]) << "resource " << i;
        wpisow += s->Pozycje().GetCount();
        for (int c = 1; c <= s->CenyT().GetCount(); ++c)
            EXPECT_EQ(Lista(s->CenyT().GetItem(c)->Pozycje()), oczekiwane[s->CenyT().GetItem(c)]) << i << " T" << c;
        for (int c = 1; c <= s->CenyI().GetCount(); ++c)
            EXPECT_EQ(Lista(s->CenyI().GetItem(c)->Pozycje()), oczekiwane[s->CenyI().GetItem(c)]) << i << " I" << c;
    }
    EXPECT_EQ(wpisow, uzyc);
}

class ContainerLinks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Kosztorys d;
        Zbuduj(d);
        tresc = new TPamiecKontenera;
        Zapisz(d.k, *tresc);
    }
    static void TearDownTestSuite() {
        delete tresc;
        tresc = nullptr;
    }
    static TPamiecKontenera* tresc;
    // Few items: the link splits as a large estimate's does.
    TNajmniejPozycjiWCzesciach podzial{4096};
};
TPamiecKontenera* ContainerLinks::tresc = nullptr;

TEST_F(ContainerLinks, LargeReadLinksEveryUseInReadingOrder) {
    TWermat2 k;
    Wczytaj(k, *tresc);
    ASSERT_EQ(k.Srodki().GetCount(), kSrodkow);
    SprawdzListy(k);
}

// The threads serve one read at a time: two reads at once both come out whole (one of
// them links alone), and so does a read while the threads are held by other work.
TEST_F(ContainerLinks, ReadsSideBySideBothLinkWhole) {
    const std::string bajty = Bajty(*tresc);
    for (int runda = 0; runda < 3; ++runda) {
        TWermat2 a, b;
        std::thread obok([&] {
            TPamiecKontenera m;
            UstawBajty(m, bajty);
            b.WczytajStrumien(m);
        });
        TPamiecKontenera m;
        UstawBajty(m, bajty);
        a.WczytajStrumien(m);
        obok.join();
        SprawdzListy(a);
        SprawdzListy(b);
    }
    TWermat2 c;
    watki::Rozloz(2, [&](int czesc) {
        if (czesc != 0) return;
        TPamiecKontenera m;
        UstawBajty(m, bajty);
        c.WczytajStrumien(m);
    });
    SprawdzListy(c);
}

// A read that meets a damaged use far into the items links every use it kept, as a whole
// read does, and gives the damage's error.
TEST_F(ContainerLinks, ReadStoppedByDamageLinksWhatItKept) {
    const std::string bajty = Bajty(*tresc);
    const std::string tag = "\x05*PSR*";
    std::vector<std::size_t> uzycia;
    for (std::size_t p = bajty.find(tag); p != std::string::npos; p = bajty.find(tag, p + 1)) uzycia.push_back(p);
    ASSERT_EQ(uzycia.size(), static_cast<std::size_t>(kPozycji * kUzycNaPozycje));
    for (double czesc : {0.3, 0.9}) {
        std::string zle = bajty;
        zle[uzycia[static_cast<std::size_t>(static_cast<double>(uzycia.size()) * czesc)] + 1] = '#';
        TPamiecKontenera m;
        UstawBajty(m, zle);
        TWermat2 k;
        try {
            k.WczytajStrumien(m);
            ADD_FAILURE() << "read " << czesc;
        } catch (const EWermatReadError& e) {
            EXPECT_EQ(e.Message(), "Plik jest uszkodzony !") << czesc;
        }
        SprawdzListy(k);
    }
}

}  // namespace
