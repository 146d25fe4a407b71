// The price transfer between levels run twice in one program start: the second run used to
// freeze the program for good (the main thread waited for the transfer's thread, which waited
// for its network worker, which waited for the main thread).
#include "XRoad.h"
#include "XRoadKroki.h"

#include <sstream>

namespace lurax::test {
namespace {

TEST_F(XRoadTest, PriceTransferRunsTwiceInOneStart) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "przenosnik");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+c"));
    x->Klawisz("m");
    ASSERT_TRUE(x->FokusW("TCenMater", "grid"));
    x->Klawisz("F3");
    ASSERT_TRUE(x->FokusW("TCenPoziomy", "grid"));
    for (int raz = 1; raz <= 2; ++raz) {
        SCOPED_TRACE("transfer " + std::to_string(raz));
        x->Klawisz("F3");
        ASSERT_TRUE(x->FokusW("TCenPrzenies", "*"));
        // Enter from the source list: the level before the newest into the own one.
        x->Klawisz("Return");
        ASSERT_TRUE(x->FokusW("TCenPoziomy", "grid", 30000)) << x->Sonda("okna");
        EXPECT_EQ(x->Sonda("okna").find("TCenPrzenies"), std::string::npos);
    }
    // The program still answers and takes keys.
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TCenMater", "grid"));
}

// The materials window shows the prices a transfer with a typed coefficient wrote into the own
// level (its first price column) once the keyboard is back in it, each of two transfers.
TEST_F(XRoadTest, MaterialsWindowShowsTransferredPrices) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "przenosnik");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+c"));
    x->Klawisz("m");
    ASSERT_TRUE(x->FokusW("TCenMater", "grid"));
    // Down to the first cement: priced at 0,60 in the level before the newest.
    for (int i = 0; i < 6 && !x->CzekajNa("wiersz grid", "INDE=1510101|", 500); ++i) x->Klawisz("Down");
    ASSERT_TRUE(x->CzekajNa("wiersz grid", "|CENA2=0,60|")) << x->Sonda("wiersz grid");
    const struct {
        const char* wspolczynnik;
        const char* cena;
    } przypadki[] = {{"2,000", "|CENA1=1,20|"}, {"1,500", "|CENA1=0,90|"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wspolczynnik);
        x->Klawisz("F3");
        ASSERT_TRUE(x->FokusW("TCenPoziomy", "grid"));
        x->Klawisz("F3");
        ASSERT_TRUE(x->FokusW("TCenPrzenies", "*"));
        std::istringstream r(x->Sonda("prostokat edWsp"));
        int px = 0, py = 0, w = 0, h = 0;
        ASSERT_TRUE(r >> px >> py >> w >> h) << x->Sonda("prostokat edWsp");
        x->Klik(px + w / 2, py + h / 2);
        ASSERT_TRUE(x->FokusW("TCenPrzenies", "edWsp"));
        x->Klawisze({"End", "shift+Home"});
        x->Pisz(p.wspolczynnik);
        x->Klawisz("Return");
        ASSERT_TRUE(x->FokusW("TCenPoziomy", "grid", 30000)) << x->Sonda("okna");
        x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TCenMater", "grid"));
        EXPECT_TRUE(x->CzekajNa("wiersz grid", p.cena, 3000)) << x->Sonda("wiersz grid");
    }
}

// The transfer window's labels stand below its caption strip, where they can be read; the first
// one ("Z Poziomu:") used to lie under the caption.
TEST_F(XRoadTest, PriceTransferLabelsStandBelowTheCaption) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "etykieta");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+c"));
    x->Klawisz("m");
    ASSERT_TRUE(x->FokusW("TCenMater", "grid"));
    x->Klawisz("F3");
    ASSERT_TRUE(x->FokusW("TCenPoziomy", "grid"));
    for (int raz = 1; raz <= 2; ++raz) {
        SCOPED_TRACE("opening " + std::to_string(raz));
        x->Klawisz("F3");
        ASSERT_TRUE(x->FokusW("TCenPrzenies", "*"));
        EXPECT_EQ(x->Sonda("uklad"), "ok\n");
        x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TCenPoziomy", "grid"));
    }
}

}  // namespace
}  // namespace lurax::test
