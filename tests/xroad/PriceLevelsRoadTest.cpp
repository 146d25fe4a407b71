// The estimate's price levels ("P") typed through the X server: a rate typed and left by an
// arrow is kept as Tab keeps it, a click into a rate begins a new entry, so that what is
// typed replaces the rate instead of mixing with it, and Alt+I and Alt+O switch the side from
// inside a rate although the main menu and the side boxes underline the same letters. Rates
// that differ per base are described in a label that hides the base buttons beneath it.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <QImage>
#include <QRect>

#include <cstdlib>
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
// Alt+P opens the list of level sets from a rate; its Esc gives the keyboard back to that rate,
// so the rate typed next goes there, not into the labour level's name. Twice in one start.
TEST_F(XRoadTest, EscOutOfTheLevelSetsGoesBackToTheRate) {
    DoStawkiKo(*x);
    if (HasFatalFailure()) return;
    for (const char* stawka : {"66,0", "71,5"}) {
        SCOPED_TRACE(stawka);
        x->Klawisz("alt+p");
        ASSERT_TRUE(x->FokusW("TKosztPoziomy", "QListWidget")) << x->Fokus();
        x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TKosztPoziomy", "edStawkaKo")) << x->Fokus();
        x->Pisz(stawka);
        x->Klawisz("Tab");
        EXPECT_EQ(Stawka(*x, "edStawkaKo"), stawka);
        x->Klawisz("shift+Tab");
        ASSERT_TRUE(x->FokusW("TKosztPoziomy", "edStawkaKo")) << x->Fokus();
    }
    for (int i = 0; i < 3 && !x->FokusW("TKosztorys", "grid", 1500); ++i) x->Klawisz("Escape");
}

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

QRect Prostokat(TXRoad& x, const std::string& nazwa) {
    std::istringstream r(x.Sonda("prostokat " + nazwa));
    int px = 0, py = 0, w = 0, h = 0;
    if (!(r >> px >> py >> w >> h)) return {};
    return QRect(px, py, w, h);
}

// Pixels of the label's right part, past its short text, that stand out from its background:
// the base buttons of the row lie there under the label.
int ObcePiksele(const QImage& ekran, const QRect& l) {
    const int tlo = qGray(ekran.pixel(l.right() - 4, l.center().y()));
    int n = 0;
    for (int y = l.top() + 3; y < l.bottom() - 2; ++y)
        for (int x = l.left() + 85; x < l.right() - 3; ++x)
            if (std::abs(qGray(ekran.pixel(x, y)) - tlo) > 50) ++n;
    return n;
}

// Rates of 1 % on labour, 2 % on materials and none on equipment typed into the per-base panel
// of indirect costs, the panel left by Esc: the row shows their description, readable, not the buttons under it.
// Twice: opening the panel again from the label and leaving it again.
TEST_F(XRoadTest, PriceLevelsDescribeRatesPerBaseOverTheBaseButtons) {
    DoStawkiKo(*x);
    if (HasFatalFailure()) return;
    const std::string plik = x->home / "ekran.png";
    for (const char* otwiera : {"btnRozwinKo", "lblNarzutyOdKo"}) {
        SCOPED_TRACE(otwiera);
        const QRect b = Prostokat(*x, otwiera);
        ASSERT_FALSE(b.isEmpty()) << otwiera << " is not shown";
        x->Klik(b.center().x(), b.center().y());
        ASSERT_TRUE(x->FokusW("TKosztPoziomy", "TLurLiczba", 5000)) << "the per-base panel did not take the keyboard";
        x->Pisz("1");
        x->Klawisz("Tab");
        x->Pisz("2");
        x->Klawisze({"Tab", "Tab"});
        x->Pisz("0");
        x->Klawisze({"Tab", "Escape"});
        ASSERT_TRUE(x->CzekajNa("tekst lblNarzutyOdKo", "R:1%  M:2%|wl|widoczny", 5000));
        EXPECT_TRUE(x->FokusW("TKosztPoziomy", "*", 2000));
        const QRect l = Prostokat(*x, "lblNarzutyOdKo");
        ASSERT_EQ(x->Sonda("zrzut " + plik), "ok\n");
        EXPECT_EQ(ObcePiksele(QImage(QString::fromStdString(plik)), l), 0) << "buttons show through the label";
    }
    x->Zrzut("rates-per-base");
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

// An indirect-cost amount typed in place of the rate ("W") and accepted straight from its
// field, by Enter and by Alt+D ("Dalej"): the levels opened again show that amount. Twice in one start,
// the second time reached by the arrows in the rate's place.
TEST_F(XRoadTest, AnAmountTypedInPlaceOfTheRateIsAcceptedFromItsField) {
    DoStawkiKo(*x);
    if (HasFatalFailure()) return;
    x->Klawisz("w");
    for (auto [kwota, klawisz] : {std::pair{"1750,25", "Return"}, {"980,50", "alt+d"}}) {
        SCOPED_TRACE(klawisz);
        ASSERT_TRUE(x->FokusW("TKosztPoziomy", "EdKwota1")) << x->Fokus();
        x->Pisz(kwota);
        x->Klawisz(klawisz);
        // Enter may first take the keyboard on to the next field; Alt+D then accepts.
        if (!x->FokusW("TKosztorys", "grid", 3000)) x->Klawisz("alt+d");
        ASSERT_TRUE(x->FokusW("TKosztorys", "grid", 5000)) << StanProgramu(*x);
        x->Klawisz("p");
        ASSERT_TRUE(x->FokusW("TKosztPoziomy", "*"));
        ASSERT_TRUE(x->CzekajNa("tekst EdKwota1", "|widoczny", 5000)) << x->Sonda("tekst EdKwota1");
        EXPECT_EQ(Stawka(*x, "EdKwota1"), kwota);
        for (int i = 0; i < 20 && !x->FokusW("TKosztPoziomy", "EdKwota1", 1000); ++i) x->Klawisz("Down");
    }
    for (int i = 0; i < 3 && !x->FokusW("TKosztorys", "grid", 1500); ++i) x->Klawisz("Escape");
}

}  // namespace
}  // namespace lurax::test
