// The estimate window's keys whose buttons are on no panel, through the X server with a window
// manager: the key alone presses such a button, so it acts wherever the button is enabled.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <QThread>

#include <cstdio>
#include <string>
#include <vector>

namespace lurax::test {
namespace {

int LiczbaWierszy(TXRoad& x) {
    const std::string s = x.Sonda("siatka grid");
    const auto p = s.find("wierszy=");
    int n = -1;
    if (p != std::string::npos) std::sscanf(s.c_str() + p, "wierszy=%d", &n);
    return n;
}

bool CzekajNaZmiane(TXRoad& x, int bylo) {
    for (int i = 0; i < 30; ++i) {
        if (LiczbaWierszy(x) != bylo) return true;
        QThread::msleep(100);
    }
    return false;
}

// T shows the table of the estimate's elements on every row of an estimate with groups: the
// rows fold to the groups, and the next T unfolds them.
TEST_F(XRoadTest, KeysOfButtonsOffThePanelActOnEveryRowTheyAreEnabledOn) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "drozd");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRT00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));

    struct TPrzypadek {
        const char* wiersz;
        std::vector<std::string> doWiersza;
        const char* klawisz;
    };
    const TPrzypadek przypadki[] = {
        {"header", {"Home"}, "t"},
        {"group", {"Home", "Down"}, "t"},
        {"position", {"Home", "Down", "Down"}, "t"},
    };
    for (const TPrzypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.klawisz) + " on the row: " + p.wiersz);
        x->Klawisze(p.doWiersza);
        const int przed = LiczbaWierszy(*x);
        ASSERT_GT(przed, 0) << x->Sonda("siatka grid");
        x->Klawisz(p.klawisz);
        ASSERT_TRUE(CzekajNaZmiane(*x, przed)) << x->Sonda("siatka grid") << x->Sonda("wiersze grid");
        const int po = LiczbaWierszy(*x);
        x->Klawisz(p.klawisz);
        EXPECT_TRUE(CzekajNaZmiane(*x, po)) << x->Sonda("siatka grid") << x->Sonda("wiersze grid");
        EXPECT_TRUE(x->FokusW("TKosztorys", "grid", 5000)) << x->Fokus();
    }
}

}  // namespace
}  // namespace lurax::test
