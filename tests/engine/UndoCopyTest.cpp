// Undo copies that take the unchanged groups' parts over from the last copy: after every
// kind of change, before and after the recalculation, the copy holds exactly the bytes of
// a full write, and it restores to the estimate a fresh read of a full write gives.
#include "ContainerFixture.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "engine/WermatMgr.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace lurax;
using namespace lurax::testing;

namespace {

// The full estimate of the container tests and two more top groups after it: "3" with a
// subgroup, "4" with an item carrying every per-item text and a description, and a
// composite item, so that parts holding blocks move when an earlier group grows.
struct Model {
    StalyCzas czas;
    Kosztorys d;
    TGrupa* g3 = nullptr;
    TGrupa* g31 = nullptr;
    TGrupa* g4 = nullptr;
    TPozycja* p3 = nullptr;
    TPozycja* p4 = nullptr;
    TPozycja* pod4 = nullptr;

    Model() {
        ZbudujPelny(d);
        g3 = d.Grupa("3");
        p3 = d.Pozycja(4, g3);
        d.Uzyj(p3, kTypRobocizna, 2, 30);
        d.Uzyj(p3, kTypMaterial, 1.5L, 8);
        g31 = d.Grupa("3.1", g3);
        d.Uzyj(d.Pozycja(2, g31), kTypMaterial, 1, 12);
        g4 = d.Grupa("4");
        p4 = d.Pozycja(3, g4);
        p4->setOpis("Opis");
        p4->setSymbol2("B-2");
        p4->setNumSpec("ST-02");
        p4->setNazwaJM("kpl");
        d.Uzyj(p4, kTypSprzet, 0.5L, 80, 0, 0, "148");
        TPozycja* scalona = d.Pozycja(1, g4);
        scalona->setTyp(kTypScalona);
        scalona->setSymbol("B 0000-00");
        pod4 = scalona->PozycjeScal().DodajNowa();
        pod4->setSJMnor("020");
        pod4->setSJM("020");
        pod4->UstawIlosc("020", true, 2);
        d.Uzyj(pod4, kTypRobocizna, 1, 15);
        d.k.Przelicz();
    }
};

std::string Pelna(TWermat2& k) {
    TMemoryStream m;
    k.ZapiszStrumien(m);
    return std::string(m.Memory(), static_cast<std::size_t>(m.Position()));
}

std::string TrescKopii(TWermatKopia& kopia) {
    return std::string(kopia.Dane.Memory(), static_cast<std::size_t>(kopia.Dane.Size()));
}

// What a full write of the estimate read back from the bytes gives.
std::string Odtworzona(const std::string& bajty) {
    TMemoryStream m;
    UstawBajty(m, bajty);
    TWermat2 k("ABC12345");
    k.WczytajStrumien(m);
    k.HistZmian().UsunOstatnia();
    return Pelna(k);
}

struct Przypadek {
    const char* nazwa;
    std::function<void(Model&)> zmiana;
    bool wGrupie;  // a change within one top-level tree: the other trees' parts are taken over
};

const std::vector<Przypadek>& Przypadki() {
    static const std::vector<Przypadek> p = {
        {"item quantity", [](Model& m) { m.p3->UstawIlosc("020", true, 9); }, true},
        {"longer item name before parts with blocks",
         [](Model& m) { m.p3->setNazwa("Pozycja o znacznie dłuższej nazwie niż była"_cp); }, true},
        {"use quantity", [](Model& m) { m.p3->Srodki().GetItem(1)->setIloscNor(3); }, true},
        {"own price", [](Model& m) { m.p4->CenaT().setCenaWlasna(99); }, true},
        {"sub-item", [](Model& m) { m.pod4->UstawIlosc("020", true, 5); }, true},
        {"description", [](Model& m) { m.p4->setOpis("Inny, dłuższy opis"_cp); }, true},
        {"number without the prefix", [](Model& m) { m.p3->setNumSpec("X-1"); }, true},
        {"item added", [](Model& m) { m.d.Pozycja(1, m.g31)->setNazwa("Nowa"); }, true},
        {"items renumbered", [](Model& m) { m.g4->Pozycje().Przenumeruj(1, 10); }, true},
        {"item moved", [](Model& m) { m.g4->Pozycje().PrzesunPozycje(1, 2); }, false},
        {"parent's overhead set", [](Model& m) { m.g3->getNarzuty(1).setStawka(0.3f); }, true},
        {"fixed amount on a path", [](Model& m) { m.g31->setKwKoszt(100); }, true},
        {"group collapsed", [](Model& m) { m.g4->setFlaga(0, true); }, false},
        {"use marked", [](Model& m) { m.p4->Srodki().GetItem(1)->setFlaga(4, true); }, false},
        {"item deleted with its resources", [](Model& m) { m.g3->Pozycje().Usun(1); }, false},
        {"new resource", [](Model& m) { m.d.Uzyj(m.p4, kTypMaterial, 1, 5); }, false},
        {"variant price", [](Model& m) { m.p4->Srodki().GetItem(1)->CenaT()->setCena(55); }, false},
        {"price level rate set in place",
         [](Model& m) { m.d.k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaKz, 0.07L); }, false},
        {"price level overhead set", [](Model& m) { m.d.k.PoziomyCenT().NarzutyKo().UstawStawki(kOdR, 0.5f); }, false},
        {"estimate kind", [](Model& m) { m.d.k.setTypKosztorysu(TWermat2::kOfertowy); }, false},
        {"group symbols renumbered",
         [](Model& m) {
             m.g3->UstawSymbol("7");
             m.d.k.Grupy().PrzenumerujNastepne(*m.g3);
         },
         false},
        {"group text", [](Model& m) { m.g4->TekstGrupy = "Tekst"; }, false},
        {"rounding level", [](Model&) { SetPoziomZaokraglania(2); }, false},
    };
    return p;
}

TEST(UndoCopy, EveryKindOfChangeGivesTheBytesOfAFullWrite) {
    for (const Przypadek& p : Przypadki()) {
        SCOPED_TRACE(p.nazwa);
        ResetProgramState();
        Model m;
        TWermat2& k = m.d.k;
        auto a = std::make_unique<TWermatKopia>(k, "a");
        ASSERT_EQ(TrescKopii(*a), Pelna(k));
        p.zmiana(m);
        // Taken before the recalculation (the window's copy before an edit) and after it:
        // the calculation rewrites item prices without a notice.
        auto b = std::make_unique<TWermatKopia>(k, "b", 0, a.get());
        ASSERT_EQ(TrescKopii(*b), Pelna(k));
        k.Przelicz();
        auto c = std::make_unique<TWermatKopia>(k, "c", 0, b.get());
        const std::string pelna = Pelna(k);
        ASSERT_EQ(TrescKopii(*c), pelna);
        if (p.wGrupie) {
            EXPECT_GT(b->CzesciPrzeniesione(), 0);
            EXPECT_GT(c->CzesciPrzeniesione(), 0);
        }
        EXPECT_EQ(Odtworzona(TrescKopii(*c)), Odtworzona(pelna));
    }
    ResetProgramState();
}

// Parts are taken only from a copy of the same estimate object: an equal estimate built
// again (as a restored copy is) starts from a full write.
TEST(UndoCopy, ACopyOfAnotherEstimateTakesNothingOver) {
    Model a, b;
    TWermatKopia z(a.d.k, "a");
    TWermatKopia kopia(b.d.k, "b", 0, &z);
    EXPECT_EQ(kopia.CzesciPrzeniesione(), 0);
    EXPECT_EQ(TrescKopii(kopia), Pelna(b.d.k));
    TWermatKopia nastepna(b.d.k, "c", 0, &kopia);
    EXPECT_GT(nastepna.CzesciPrzeniesione(), 0);
    EXPECT_EQ(TrescKopii(nastepna), Pelna(b.d.k));
}

}  // namespace
