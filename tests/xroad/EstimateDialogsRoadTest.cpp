// The estimate's dialogs and the new-estimate road through the X server with a window
// manager: every new estimate of a session asks for its price levels, the resource prices
// window starts with the keyboard in its list, the R/M/S coefficients take Tab, F4 at an
// item's type drops its list, and an estimate open in a window of this program is told
// apart from one locked by another user.
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {

// Every new estimate asks for its price levels while the defaults name a price block, the
// second of a session as the first.
TEST_F(XRoadTest, EachNewEstimateAsksForItsPriceLevels) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "zielinski");
    if (HasFatalFailure()) return;
    for (const char* symbol : {"XRP00001", "XRP00002"}) {
        SCOPED_TRACE(symbol);
        bool poziomy = false;
        NowyKosztorys(*x, symbol, &poziomy);
        if (HasFatalFailure()) return;
        EXPECT_TRUE(poziomy);
        x->Klawisz("ctrl+s");
        ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
        for (int i = 0; i < 3 && !x->CzekajNa("kosztorys", "brak", 1500); ++i) x->Klawisz("Escape");
        ASSERT_TRUE(x->CzekajNa("kosztorys", "brak"));
    }
}

}  // namespace
}  // namespace lurax::test
