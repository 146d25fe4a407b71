// An estimate read from a container lays its objects in the pool's runs and gives every run
// back once it is freed: one object that outlived its estimate would keep a run for the
// life of the process, and a run that overlapped another would corrupt what was read.
#include "ContainerFixture.h"

#include "engine/Wermat2_Pula.h"
#include "engine/Wermat2_Srodki_Ceny.h"
#include "engine/WermatMgr_Zwalnianie.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace lurax;
using namespace lurax::testing;

namespace {

// Every kind of object, and enough items that the objects of one read fill several runs.
std::string ZapisanyKosztorys(int pozycji = 1500) {
    StalyCzas czas;
    Kosztorys d;
    ZbudujPelny(d);
    TGrupa* g = d.Grupa("3");
    for (int i = 0; i < pozycji; ++i) {
        TPozycja* p = d.Pozycja(i + 1, g);
        p->setNazwa("Pozycja " + std::to_string(i));
        for (std::uint8_t typ : {kTypRobocizna, kTypMaterial, kTypSprzet}) d.Uzyj(p, typ, 1.5L, 10 + i);
    }
    TMemoryStream s;
    Zapisz(d.k, s);
    return Bajty(s);
}

std::unique_ptr<TWermat2> Przeczytany(const std::string& bajty) {
    TMemoryStream s;
    UstawBajty(s, bajty);
    auto k = std::make_unique<TWermat2>();
    Wczytaj(*k, s);
    return k;
}

}  // namespace

TEST(EstimateRuns, EveryRunOfAReadGoesBackWhenItsEstimateIsFreed) {
    if (!pula::Czynna()) GTEST_SKIP() << "the sanitizer build uses the general allocator";
    const std::string bajty = ZapisanyKosztorys();
    CzekajNaZwolnienia();
    const std::size_t wUzyciu = pula::StanBiegow().WUzyciu;
    StalyCzas czas;

    // Read, written again and freed: the same bytes every time, from runs reused.
    std::string pierwszyZapis;
    std::size_t wszystkiePoPierwszym = 0;
    for (int i = 0; i < 3; ++i) {
        auto k = Przeczytany(bajty);
        EXPECT_GT(pula::StanBiegow().WUzyciu, wUzyciu + 1) << "the read should span several runs";
        TMemoryStream s;
        Zapisz(*k, s);
        if (i == 0) pierwszyZapis = Bajty(s);
        else EXPECT_TRUE(Bajty(s) == pierwszyZapis) << "read " << i;
        k.reset();
        EXPECT_EQ(pula::StanBiegow().WUzyciu, wUzyciu) << "read " << i;
        // The later reads take the first one's runs back from the store: no run is added.
        const std::size_t wszystkie = pula::StanBiegow().WUzyciu + pula::StanBiegow().WZapasie;
        if (i == 0) wszystkiePoPierwszym = wszystkie;
        else EXPECT_EQ(wszystkie, wszystkiePoPierwszym) << "read " << i;
    }

    // Freed on the thread that frees replaced estimates.
    ZwolnijWTle(Przeczytany(bajty));
    CzekajNaZwolnienia();
    EXPECT_EQ(pula::StanBiegow().WUzyciu, wUzyciu);

    // A container cut off in the middle of its items: the read stops with an error, and what
    // it had built goes with the estimate.
    TMemoryStream s;
    UstawBajty(s, bajty.substr(0, bajty.size() / 2));
    auto k = std::make_unique<TWermat2>();
    EXPECT_ANY_THROW(Wczytaj(*k, s));
    k.reset();
    EXPECT_EQ(pula::StanBiegow().WUzyciu, wUzyciu);
}

// The item lists of resources and price variants that a read links lie in its runs. Grown
// after the read (new items using a read resource) or shrunk (an item deleted), they keep
// their items in order, and the estimate's free still gives every run back.
TEST(EstimateRuns, ItemListsOfResourcesChangedAfterTheReadKeepTheirItemsAndEveryRunGoesBack) {
    if (!pula::Czynna()) GTEST_SKIP() << "the sanitizer build uses the general allocator";
    const std::string bajty = ZapisanyKosztorys();
    CzekajNaZwolnienia();
    const std::size_t wUzyciu = pula::StanBiegow().WUzyciu;
    StalyCzas czas;
    auto k = Przeczytany(bajty);
    TGrupa* g = k->Grupy().SzukajSymbolu("3", nullptr);
    ASSERT_NE(g, nullptr);
    TPozycja* pierwsza = g->Pozycje().GetItem(1);
    TPozSrodek* u = pierwsza->Srodki().GetItem(1);
    TSrodek& s = *u->Srodek();
    TSrCenaT& t = *u->CenaT();
    ASSERT_EQ(s.Pozycje().GetCount(), 1);
    ASSERT_EQ(t.Pozycje().GetCount(), 1);
    std::vector<TPozycja*> nowe;
    for (int i = 0; i < 20; ++i) {
        nowe.push_back(g->Pozycje().DodajNowa());
        nowe.back()->Srodki().Dodaj(s, t, *u->CenaI(), 1);
    }
    ASSERT_EQ(s.Pozycje().GetCount(), 21);
    EXPECT_EQ(s.Pozycje().GetItem(1), pierwsza);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(s.Pozycje().GetItem(i + 2), nowe[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(t.Pozycje().GetItem(i + 2), nowe[static_cast<std::size_t>(i)]) << i;
    }
    // The first item goes: its resources' lists lose it, the shared one keeps the new items.
    g->Pozycje().Usun(1);
    ASSERT_EQ(s.Pozycje().GetCount(), 20);
    EXPECT_EQ(s.Pozycje().GetItem(1), nowe.front());
    EXPECT_EQ(t.Pozycje().GetItem(20), nowe.back());
    k.reset();
    EXPECT_EQ(pula::StanBiegow().WUzyciu, wUzyciu);
}

// A larger estimate built by edits and closed leaves its slabs wholly free: the next read
// makes its runs of them instead of asking the system for fresh memory, and reads the same
// as a read from the runs it gives back.
TEST(EstimateRuns, AReadAfterAnEstimateBuiltByEditsTakesNoFreshMemory) {
    if (!pula::Czynna()) GTEST_SKIP() << "the sanitizer build uses the general allocator";
    const std::string bajty = ZapisanyKosztorys();
    ZapisanyKosztorys(2000);
    CzekajNaZwolnienia();
    StalyCzas czas;
    const pula::TStanBiegow przed = pula::StanBiegow();
    auto k = Przeczytany(bajty);
    EXPECT_GT(pula::StanBiegow().WUzyciu, przed.WUzyciu + 1) << "the read should span several runs";
    EXPECT_EQ(pula::StanBiegow().ZSystemu, przed.ZSystemu);
    TMemoryStream s;
    Zapisz(*k, s);
    k.reset();
    TMemoryStream ponownie;
    Zapisz(*Przeczytany(bajty), ponownie);
    EXPECT_TRUE(Bajty(s) == Bajty(ponownie));
}

// A whole estimate freed gives back every block it took, in the size class it took it from:
// built by edits (blocks of the free lists) and read (blocks of runs), the uses among them.
TEST(EstimateRuns, AnEstimateFreedWholeGivesBackEveryBlockOfEverySize) {
    if (!pula::Czynna()) GTEST_SKIP() << "every block comes from the general allocator here";
    const std::string bajty = ZapisanyKosztorys(300);
    CzekajNaZwolnienia();
    StalyCzas czas;
    const auto sprawdz = [](const pula::TLicznikiBlokow& przed, const char* jak) {
        const pula::TLicznikiBlokow& po = pula::LicznikiWatku();
        std::uint64_t wziete = 0;
        for (std::size_t k = 0; k < pula::kKlasRozmiaru; ++k) {
            wziete += po.Wziete[k] - przed.Wziete[k];
            EXPECT_EQ(po.Wziete[k] - przed.Wziete[k], po.Zwolnione[k] - przed.Zwolnione[k])
                << jak << ", blocks of " << (k + 1) * pula::kKrokKlasy << " bytes";
        }
        EXPECT_GT(wziete, 300u * 4) << jak;
    };
    pula::TLicznikiBlokow przed = pula::LicznikiWatku();
    ZapisanyKosztorys(300);
    sprawdz(przed, "built by edits");
    przed = pula::LicznikiWatku();
    Przeczytany(bajty).reset();
    sprawdz(przed, "read");
}
