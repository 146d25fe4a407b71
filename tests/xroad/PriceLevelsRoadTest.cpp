// The estimate's price levels ("P") typed through the X server: a rate typed and left by an
// arrow is kept as Tab keeps it, a click into a rate begins a new entry, so that what is
// typed replaces the rate instead of mixing with it, and Alt+I and Alt+O switch the side from
// inside a rate although the main menu and the side boxes underline the same letters.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <sstream>

namespace lurax::test {
namespace {

// Signed up, a new estimate with its first group: the estimate window's rows have the keyboard.
void KosztorysPoziomow(TXRoad& x) {
    ZalozKonto(x, "kruk");
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(x.Menu("alt+k"));
    x.Klawisz("n");
    ASSERT_TRUE(x.FokusW("TKosztorys", "edSym"));
    x.Pisz("XRP00001");
    x.Klawisz("Return");
    for (int i = 0; i < 8 && !x.CzekajNa("edytor", "rodzaj=3 ", 3000); ++i) x.Klawisz("Return");
    x.Pisz("Grupa");
    x.Klawisz("Return");
    for (int i = 0; i < 3 && !x.CzekajNa("edytor", "brak", 1500); ++i) x.Klawisz("Escape");
    ASSERT_TRUE(x.FokusW("TKosztorys", "grid"));
}

// The value of a rate as the window shows it, without the blanks of its mask.
std::string Stawka(TXRoad& x, const std::string& pole) {
    const std::string t = x.Sonda("tekst " + pole);
    std::string s;
    for (char c : t.substr(0, t.find('|')))
        if (c != '_' && c != ' ') s += c;
    return s;
}

// The program started with an estimate, its price levels opened ("p") and Down from field to
// field up to the indirect costs' rate.
void DoStawkiKo(TXRoad& x) {
    ASSERT_TRUE(x.UruchomProgram()) << x.Blad();
    KosztorysPoziomow(x);
    if (::testing::Test::HasFatalFailure()) return;
    x.Klawisz("p");
    ASSERT_TRUE(x.FokusW("TKosztPoziomy", "*"));
    for (int i = 0; i < 20 && !x.FokusW("TKosztPoziomy", "edStawkaKo", 1000); ++i) x.Klawisz("Down");
    ASSERT_TRUE(x.FokusW("TKosztPoziomy", "edStawkaKo"));
}

TEST_F(XRoadTest, PriceLevelsKeepWhatIsTypedAndSwitchSides) {
    DoStawkiKo(*x);
    if (HasFatalFailure()) return;
    x->Pisz("70");
    x->Klawisz("Down");
    ASSERT_TRUE(x->FokusW("TKosztPoziomy", "edStawkaZysk"));
    EXPECT_EQ(Stawka(*x, "edStawkaKo"), "70,0");

    // A click into the purchase costs' rate, "10" typed and Tab: the rate is 10.
    ASSERT_NE(Stawka(*x, "edStawkaKz"), "10,0");
    std::istringstream r(x->Sonda("prostokat edStawkaKz"));
    int px = 0, py = 0, w = 0, h = 0;
    ASSERT_TRUE(r >> px >> py >> w >> h) << x->Sonda("prostokat edStawkaKz");
    x->Klik(px + w / 2, py + h / 2);
    ASSERT_TRUE(x->FokusW("TKosztPoziomy", "edStawkaKz"));
    x->Pisz("10");
    x->Klawisz("Tab");
    ASSERT_FALSE(x->FokusW("TKosztPoziomy", "edStawkaKz", 2000));
    EXPECT_EQ(Stawka(*x, "edStawkaKz"), "10,0");
    EXPECT_EQ(Stawka(*x, "edStawkaKo"), "70,0");

    // An amount of profit is offered on the offer side only.
    ASSERT_TRUE(x->CzekajNa("tekst btnKwotaZysk", "|widoczny", 5000));
    x->Klawisz("alt+i");
    // The investor side was never priced: its prices are copied from the offer side (Tak).
    EXPECT_TRUE(x->CzekajNa("modal", "Kosztorys inwestorski nie był dotąd liczony !", 5000));
    x->Klawisz("Return");
    EXPECT_TRUE(x->CzekajNa("tekst btnKwotaZysk", "|ukryty", 5000)) << x->Sonda("modal");
    EXPECT_TRUE(x->FokusW("TKosztPoziomy", "*", 2000));
    x->Klawisz("alt+o");
    EXPECT_TRUE(x->CzekajNa("tekst btnKwotaZysk", "|widoczny", 5000)) << x->Sonda("modal");
    EXPECT_TRUE(x->CzekajNa("modal", "-||-", 2000));
    for (int i = 0; i < 3 && !x->FokusW("TKosztorys", "grid", 1500); ++i) x->Klawisz("Escape");
}

// A rate typed to its last decimal stays in its field: the Tab typed after it goes to the next
// field, not past it. The "+" calculator's operand typed to its last decimal waits for Enter,
// which closes the calculator and leaves the window open with the sum in the rate. Twice.
TEST_F(XRoadTest, PriceLevelsFullRateWaitsForTheKeyTypedAfterIt) {
    DoStawkiKo(*x);
    if (HasFatalFailure()) return;
    for (const char* stawka : {"65,5", "70,0"}) {
        SCOPED_TRACE(stawka);
        x->Pisz(stawka);
        EXPECT_TRUE(x->FokusW("TKosztPoziomy", "edStawkaKo", 1500)) << "the full rate left its field by itself";
        x->Klawisz("Tab");
        EXPECT_TRUE(x->FokusW("TKosztPoziomy", "edStawkaZysk")) << x->Fokus();
        EXPECT_EQ(Stawka(*x, "edStawkaKo"), stawka);
        x->Klawisz("shift+Tab");
        ASSERT_TRUE(x->FokusW("TKosztPoziomy", "edStawkaKo")) << x->Fokus();
    }
    for (const char* skladnik : {"5,0", "2,5"}) {
        SCOPED_TRACE(skladnik);
        const std::string przed = Stawka(*x, "edStawkaKo");
        x->Pisz("+");
        ASSERT_TRUE(x->CzekajNa("modal", "Tkalk", 3000)) << x->Sonda("modal");
        x->Pisz(skladnik);
        EXPECT_TRUE(x->CzekajNa("modal", "Tkalk", 1000)) << "the full operand closed the calculator";
        x->Klawisz("Return");
        EXPECT_FALSE(x->CzekajNa("modal", "Tkalk", 1000)) << "Enter did not close the calculator";
        ASSERT_TRUE(x->FokusW("TKosztPoziomy", "edStawkaKo")) << x->Fokus() << x->Sonda("modal");
        EXPECT_NE(Stawka(*x, "edStawkaKo"), przed);
    }
    EXPECT_EQ(Stawka(*x, "edStawkaKo"), "77,5");
    for (int i = 0; i < 3 && !x->FokusW("TKosztorys", "grid", 1500); ++i) x->Klawisz("Escape");
}

// Esc on a new estimate's price levels asks whether to drop the changes: Alt+T answers "Tak"
// there, although the main menu and the levels window underline the same letter, the second
// time after an Alt+N that went back to the levels.
TEST_F(XRoadTest, AltTAnswersTheQuestionOverANewEstimatesLevels) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "wróbel");
    if (HasFatalFailure()) return;
    const std::string pytanie = "|Anulowanie zmian w Poziomach Cen|";
    for (const bool najpierwNie : {false, true}) {
        SCOPED_TRACE(najpierwNie ? "after Nie" : "at once");
        ASSERT_TRUE(x->Menu("alt+k"));
        x->Klawisz("n");
        ASSERT_TRUE(x->FokusW("TKosztorys", "edSym"));
        x->Pisz(najpierwNie ? "XRQ00002" : "XRQ00001");
        x->Klawisz("Return");
        for (int i = 0; i < 8 && !x->FokusW("TKosztPoziomy", "*", 3000); ++i) x->Klawisz("Return");
        ASSERT_TRUE(x->FokusW("TKosztPoziomy", "*")) << StanProgramu(*x);
        x->Klawisz("Escape");
        ASSERT_TRUE(x->CzekajNa("modal", pytanie)) << x->Sonda("modal");
        if (najpierwNie) {
            x->Klawisz("alt+n");
            ASSERT_TRUE(x->CzekajNa("modal", "-||")) << x->Sonda("modal");
            ASSERT_TRUE(x->FokusW("TKosztPoziomy", "*")) << x->Fokus();
            x->Klawisz("Escape");
            ASSERT_TRUE(x->CzekajNa("modal", pytanie)) << x->Sonda("modal");
        }
        x->Zrzut(std::string("pytanie-poziomy-") + (najpierwNie ? "2" : "1"));
        x->Klawisz("alt+t");
        EXPECT_FALSE(x->CzekajNa("modal", pytanie, 2000)) << x->Sonda("modal");
        EXPECT_FALSE(x->CzekajNa("okna", "Wprowadź Poziomy Cen", 2000)) << x->Sonda("okna");
        x->Zrzut(std::string("po-tak-poziomy-") + (najpierwNie ? "2" : "1"));
        for (int i = 0; i < 6 && !x->CzekajNa("kosztorys", "brak", 1500); ++i) x->Klawisz(i % 2 ? "n" : "Escape");
        ASSERT_TRUE(x->CzekajNa("kosztorys", "brak")) << StanProgramu(*x);
    }
}

}  // namespace
}  // namespace lurax::test
