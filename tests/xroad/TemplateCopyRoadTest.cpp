// A new estimate copied from a template, its prices declined ("Nie") and then taken ("Tak"),
// the copied groups accepted with Alt+D: the step after the review opens its window once the
// review has gone, never the program-fault dialog about a second sub-window.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <chrono>
#include <string>
#include <thread>

namespace lurax::test {
namespace {

// Kosztorysy > Nowy with "Kopiowanie ze wzorca": the symbol, the template's symbol, the
// questions answered (the prices' one by `ceny`), up to the review of the copied groups.
void KopiaZeWzorca(TXRoad& x, const std::string& symbol, const std::string& wzorzec, const std::string& ceny) {
    ASSERT_TRUE(x.Menu("alt+k"));
    x.Klawisz("n");
    ASSERT_TRUE(x.FokusW("TKosztorys", "edSym"));
    x.Klawisz("alt+w");
    x.Pisz(symbol);
    x.Klawisz("Return");
    ASSERT_TRUE(x.FokusW("TKosztorys", "edSymWzorzec"));
    x.Pisz(wzorzec);
    x.Klawisz("Return");
    bool oCeny = false;
    for (int i = 0; i < 4 && !x.FokusW("TKosztWzorzec", "grid", 3000); ++i) {
        const std::string pytanie = x.Sonda("modal");
        if (pytanie.find("Kopiowanie z wzorca") != std::string::npos) {
            oCeny = true;
            x.Klawisz(ceny);
        } else if (pytanie.rfind("|", 0) != 0) {
            x.Klawisz("Return");  // the template is open: its last saved version is copied
        }
    }
    EXPECT_TRUE(oCeny) << "the prices' question was not asked";
    ASSERT_TRUE(x.FokusW("TKosztWzorzec", "grid")) << StanProgramu(x);
}

TEST_F(XRoadTest, TemplateCopyAcceptedWithAndWithoutItsPrices) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "wzornik");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRW00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    x->Klawisz("ctrl+s");
    const struct {
        const char* symbol;
        const char* ceny;
        bool poziomy;  // without the template's prices the new estimate asks for its levels
    } kopie[] = {{"XRW00002", "n", true}, {"XRW00003", "Return", false}};
    for (const auto& k : kopie) {
        SCOPED_TRACE(k.symbol);
        KopiaZeWzorca(*x, k.symbol, "XRW00001", k.ceny);
        if (HasFatalFailure()) return;
        x->Klawisz("alt+d");
        // The review goes and the new estimate's next step has the keyboard.
        ASSERT_FALSE(x->FokusW("TKosztWzorzec", "*", 3000)) << StanProgramu(*x);
        x->BezBledu();
        EXPECT_EQ(x->Sonda("okna").find("TKosztWzorzec"), std::string::npos) << x->Sonda("okna");
        if (k.poziomy) {
            ASSERT_TRUE(x->FokusW("TKosztPoziomy", "*")) << StanProgramu(*x);
        }
        EXPECT_NE(x->Sonda("kosztorys").find(std::string("symbol=") + k.symbol), std::string::npos);
        // Esc leaves the levels (their cancel confirmed), back to the estimate's rows.
        for (int i = 0; i < 6 && !x->FokusW("TKosztorys", "grid", 1500); ++i)
            x->Klawisz(x->Sonda("modal").find("Anulowanie zmian") != std::string::npos ? "Return" : "Escape");
        ASSERT_TRUE(x->FokusW("TKosztorys", "grid")) << StanProgramu(*x);
    }
}

// The copy made without the template's prices ("Nie"), its levels accepted, a price typed away
// in the prices window, which is accepted: the estimate's error list stays open beside its
// rows. The estimate closed from there with "Tak" (saved) leaves the program running, its list
// gone with it.
TEST_F(XRoadTest, ClosingACopiedEstimateBesideItsErrorListKeepsTheProgram) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "wzornik3");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRW00021", nullptr, "0202010301", "4");
    if (HasFatalFailure()) return;
    x->Klawisz("ctrl+s");
    KopiaZeWzorca(*x, "XRW00022", "XRW00021", "n");
    if (HasFatalFailure()) return;
    x->Klawisz("alt+d");
    ASSERT_TRUE(x->FokusW("TKosztPoziomy", "*")) << StanProgramu(*x);
    // The levels taken (their question answered), the list of missing prices left by Esc: the
    // prices window has the keyboard.
    for (int i = 0; i < 8 && !x->FokusW("TKosztCeny", "grid", 1500); ++i) {
        const bool pytanie = x->Sonda("modal").rfind("-|", 0) != 0;
        x->Klawisz(pytanie || x->FokusW("TKosztPoziomy", "*", 100) ? "Return" : "Escape");
    }
    ASSERT_TRUE(x->FokusW("TKosztCeny", "grid")) << StanProgramu(*x);
    // Levels never set take the lists' prices: the current row's price typed away (0) leaves
    // a price missing, which the error list shows.
    x->Zrzut("wzorzec-ceny");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztCeny", "TLurLiczba")) << StanProgramu(*x);
    x->Klawisz("ctrl+a");
    x->Pisz("0");
    for (int i = 0; i < 4 && !x->FokusW("TKosztCeny", "grid", 1500); ++i) x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztCeny", "grid")) << StanProgramu(*x);
    x->Klawisz("alt+d");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid")) << StanProgramu(*x);
    ASSERT_TRUE(x->CzekajNa("okna", "Lista błędów w kosztorysie")) << StanProgramu(*x);
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("modal", "Zamykanie kosztorysu XRW-00-022")) << StanProgramu(*x);
    x->Klawisz("alt+t");
    EXPECT_TRUE(x->CzekajNa("okna", "Kosztorys: XRW-00-021", 15000)) << StanProgramu(*x);
    // The save before the close may take a while on a loaded machine: the copy's window is
    // waited for to go (a look that finds it still there is no failure yet).
    for (int i = 0; i < 60 && x->Sonda("okna").find("XRW-00-022") != std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_EQ(x->Sonda("okna").find("XRW-00-022"), std::string::npos) << StanProgramu(*x);
    EXPECT_EQ(x->Sonda("okna").find("Lista błędów"), std::string::npos) << x->Sonda("okna");
    x->BezBledu();
}

// The template's symbol typed whole stays in its field until Enter, which marks it and starts
// no copy; the next Enter starts it.
TEST_F(XRoadTest, TemplateSymbolIsMarkedByTheEnterTypedAfterIt) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "wzornik2");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRW00011", nullptr, "0202010301", "2");
    if (HasFatalFailure()) return;
    x->Klawisz("ctrl+s");
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TKosztorys", "edSym"));
    x->Klawisz("alt+w");
    x->Pisz("XRW00012");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztorys", "edSymWzorzec")) << StanProgramu(*x);
    x->Pisz("XRW00011");
    EXPECT_TRUE(x->FokusW("TKosztorys", "edSymWzorzec", 1500)) << x->Fokus();
    x->Klawisz("Return");
    EXPECT_FALSE(x->CzekajNa("modal", "Kopiowanie z wzorca", 2000)) << "the Enter that marks started the copy";
    EXPECT_TRUE(x->FokusW("TKosztorys", "edSymWzorzec", 1500)) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("fokus", "XRW-00-011", 1500)) << x->Fokus();
    x->Klawisz("Return");
    EXPECT_TRUE(x->CzekajNa("modal", "Kopiowanie z wzorca", 5000)) << StanProgramu(*x);
}

}  // namespace
}  // namespace lurax::test
