// The price transfer between levels run twice in one program start: the second run used to
// freeze the program for good (the main thread waited for the transfer's thread, which waited
// for its network worker, which waited for the main thread).
#include "XRoad.h"
#include "XRoadKroki.h"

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
