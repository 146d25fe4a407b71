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

enum class TSkutek { Wiersze, Edytor };

// The key's effect, undone: the rows fold and unfold again (a second press), or the row editor
// opens on the row (Esc closes it).
::testing::AssertionResult Dziala(TXRoad& x, const std::string& klawisz, TSkutek skutek) {
    if (skutek == TSkutek::Edytor) {
        x.Klawisz(klawisz);
        if (!x.CzekajNa("edytor", "rodzaj=", 5000)) return ::testing::AssertionFailure() << "no row editor";
        x.Klawisz("Escape");
        return x.CzekajNa("edytor", "brak", 5000);
    }
    const int przed = LiczbaWierszy(x);
    x.Klawisz(klawisz);
    if (!CzekajNaZmiane(x, przed)) return ::testing::AssertionFailure() << "the rows stay: " << x.Sonda("siatka grid");
    const int po = LiczbaWierszy(x);
    x.Klawisz(klawisz);
    if (!CzekajNaZmiane(x, po)) return ::testing::AssertionFailure() << "the rows stay: " << x.Sonda("siatka grid");
    return ::testing::AssertionSuccess();
}

// Keys whose buttons the layout leaves off the panel while they are enabled: T shows the table
// of the estimate's elements on every row of an estimate with groups (its button is on no
// panel); in the narrow window beside another (tiled) Enter corrects a group row, as the row's
// hint says, though its button has no room there.
TEST_F(XRoadTest, KeysOfButtonsOffThePanelActOnEveryRowTheyAreEnabledOn) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "drozd");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRT00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));

    struct TPrzypadek {
        const char* opis;
        bool waskie;  // in the narrow window of two tiled ones
        std::vector<std::string> doWiersza;
        const char* klawisz;
        TSkutek skutek;
    };
    const TPrzypadek przypadki[] = {
        {"T on the header row", false, {"Home"}, "t", TSkutek::Wiersze},
        {"T on the group row", false, {"Home", "Down"}, "t", TSkutek::Wiersze},
        {"T on the position row", false, {"Home", "Down", "Down"}, "t", TSkutek::Wiersze},
        {"narrow: T on the position row", true, {"Home", "Down", "Down"}, "t", TSkutek::Wiersze},
        {"narrow: Enter on the group row", true, {"Home", "Down"}, "Return", TSkutek::Edytor},
    };
    bool waskie = false;
    for (const TPrzypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        if (p.waskie && !waskie) {
            // Tiled, the window behind becomes the narrow strip; Ctrl+Tab brings it forward.
            ASSERT_TRUE(x->Menu("alt+o"));
            x->Klawisz("r");
            ASSERT_TRUE(x->CzekajNa("tryby", "tryb=32 strony=0\ntryb=32 ", 20000)) << x->Sonda("tryby");
            ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
            x->Klawisz("ctrl+Tab");
            ASSERT_TRUE(x->CzekajNa("prostokat formularz", " 240 ", 10000)) << x->Sonda("prostokat formularz");
            ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
            waskie = true;
        }
        x->Klawisze(p.doWiersza);
        EXPECT_TRUE(Dziala(*x, p.klawisz, p.skutek));
        EXPECT_TRUE(x->FokusW("TKosztorys", "grid", 5000)) << x->Fokus();
    }
}

}  // namespace
}  // namespace lurax::test
