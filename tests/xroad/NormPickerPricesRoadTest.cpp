// The norm picker opened from an estimate prices a norm as the estimate does: a new estimate
// whose purchase-cost rate is typed in place of the program's default, F4 on the symbol of its
// first item, a norm typed into the picker: the norm's total counts the estimate's rate, twice
// in one program start.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <string>

namespace lurax::test {
namespace {
namespace ceny_wybieraka {

std::string Pole(int pole) { return "rodzaj=" + std::to_string(kRwPozycja) + " pole=" + std::to_string(pole); }

// Kosztorysy > Nowy with the purchase-cost rate typed into the price levels on the way, up to
// the symbol of the first item.
void KosztorysZeStawkaKz(TXRoad& x, const std::string& symbol, const std::string& stawka) {
    ASSERT_TRUE(x.Menu("alt+k"));
    x.Klawisz("n");
    ASSERT_TRUE(x.FokusW("TKosztorys", "edSym"));
    x.Pisz(symbol);
    x.Klawisz("Return");
    bool grupa = false, wpisana = false;
    for (int i = 0; i < 8 && !(grupa = x.CzekajNa("edytor", "rodzaj=" + std::to_string(kRwGrupa) + " ", 3000)); ++i) {
        if (!wpisana && x.Fokus().find("edStawkaKz") != std::string::npos) {
            x.Klawisz("ctrl+a");
            x.Pisz(stawka);
            wpisana = true;
        }
        x.Klawisz("Return");
    }
    ASSERT_TRUE(wpisana) << "the price levels never asked: " << x.Fokus();
    ASSERT_TRUE(grupa) << x.Fokus() << x.Sonda("modal");
    x.Pisz("Mury");
    x.Klawisz("Return");
    for (int i = 0; i < 4 && !x.CzekajNa("edytor", Pole(3), 2000); ++i) x.Klawisz("Return");
    ASSERT_TRUE(x.CzekajNa("edytor", Pole(3))) << x.Sonda("edytor") << x.Fokus();
}

// F4 on the item's symbol, the norm typed into the picker's symbol field: its total.
std::string SumaWWybieraku(TXRoad& x, const std::string& norma) {
    x.Klawisz("F4");
    EXPECT_TRUE(x.FokusW("TKnrNormy", "*"));
    // The picker may open with its list in front: Esc there goes to the symbol field.
    if (!x.FokusW("TKnrNormy", "edSymbol", 3000)) x.Klawisz("Escape");
    EXPECT_TRUE(x.FokusW("TKnrNormy", "edSymbol"));
    x.Klawisz("ctrl+a");
    x.Pisz(norma);
    x.Klawisz("Return");
    EXPECT_TRUE(x.FokusW("TKnrNormy", "gridNorma"));
    EXPECT_TRUE(x.CzekajNa("tekst lblWartNormy", ",", 10000));
    const std::string t = x.Sonda("tekst lblWartNormy");
    return t.substr(0, t.find('|'));
}

// 0202-01-03-01-00 with labour 75,00, materials 138,66, equipment 1,60, indirect costs 49,79
// and profit 15,17: the program's 8 % purchase costs give 11,09 and a total of 291,31, the
// estimate's 10 % give 13,87 and 294,09.
TEST_F(XRoadTest, TheNormPickerOfAnEstimatePricesWithTheEstimatesRates) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "cenywybieraka");
    if (HasFatalFailure()) return;
    KosztorysZeStawkaKz(*x, "CEN01001", "10");
    if (HasFatalFailure()) return;
    for (int raz = 0; raz < 2; ++raz) {
        SCOPED_TRACE(raz);
        EXPECT_EQ(SumaWWybieraku(*x, "0202-01-03-01-00"), "294,09");
        // Esc leaves the picker for the item's symbol field.
        x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TKnrNormy", "edSymbol"));
        x->Klawisz("Escape");
        ASSERT_TRUE(x->CzekajNa("edytor", Pole(3))) << x->Sonda("edytor") << x->Fokus();
    }
}

}  // namespace ceny_wybieraka
}  // namespace
}  // namespace lurax::test
