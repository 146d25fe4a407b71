// The pick list's drop-down: geometry and colours of its lines, and runs of a choice driven by
// keys and the mouse, with the owner's veto and an empty list.
#include "EditFixture.h"

#include "core/CpLiteral.h"
#include "platform/CodePage.h"
#include "ui/grid/WybPozCen.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclText.h"

#include <QFontMetrics>
#include <QTimer>

#include <functional>
#include <vector>

namespace lurax {
namespace {

TEST(UkladPopup, ScrollsOnlyWhenTheLinesDoNotFitAndKeepsThePresetVisible) {
    // 5 lines fit easily: all visible, no arrows.
    TUkladPopup u = UkladPopup(5, 300, 60, 0, 30, 16, 768, 100, 2);
    // The width is the text's 300 plus 20.
    EXPECT_FALSE(u.Scroll);
    EXPECT_EQ(u.Visible, 5);
    EXPECT_EQ(u.Width, 320);
    EXPECT_EQ(u.Height, 30 + 16 + 14 + 5 * 16);
    // 100 lines below y = 500 of a 768 screen: (768 - 500 - 60) / 16 = 13 fit, 2 go to arrows.
    u = UkladPopup(100, 40, 60, 80, 30, 16, 768, 500, 50);
    // 50 must be the last of the 11 visible lines, so the first is 50 - 11 + 1 = 40. The width
    // stays at the requested 80, because the text needs only 40 + 20 = 60. The height counts two
    // arrow rows of 16 as the 32.
    EXPECT_TRUE(u.Scroll);
    EXPECT_EQ(u.Visible, 11);
    EXPECT_EQ(u.Width, 80);
    EXPECT_EQ(u.First, 40);
    EXPECT_EQ(u.Height, 30 + 16 + 14 + 32 + 11 * 16);
    // The last line as preset gives 99 - 11 + 1 = 89, so the list does not scroll past its end.
    EXPECT_EQ(UkladPopup(100, 40, 60, 0, 30, 16, 768, 500, 99).First, 89);
}

// For material and labour prices the sixth character of the code picks the colour, as M and W do
// in the first two cases. Lines of kind wpcRoboc2 have no such letter and go by their words, an
// additional line has its own colour 6, and a block line stays at 0 even with an M.
TEST(KolorLiniiWPC, ByKindSourceAndWords) {
    struct Case {
        TTypWPC typ;
        const char* linia;
        bool dodatkowa;
        int kolor;
    };
    const Case cases[] = {
        {wpcMater, "MA241M - Ceny ministerialne", false, 1},
        {wpcMater, "MA000W - Ceny własne", false, 5},
        {wpcMater, "MA241R - Ceny R", false, 3},
        {wpcMater, "MA241S - Ceny S", false, 4},
        {wpcCenRob, "CR241T - Cennik T", false, 4},
        {wpcMater, "BRAK   (kolumna wyłączona)", true, 6},
        {wpcBlok, "MA241M - blok", false, 0},
        {wpcRoboc2, "01 - Stawka remontowa", false, 2},
        {wpcRoboc2, "01 - Stawka inżynieryjna", false, 5},
        {wpcNarzuty2, "01 - Narzuty budownictwa budre", false, 0},
    };
    // The table is in UTF-8 and the function expects the program's code page, so the text is
    // converted first; the Polish words would not match otherwise.
    for (const Case& c : cases) EXPECT_EQ(KolorLiniiWPC(c.typ, FromUtf8(c.linia), c.dodatkowa), c.kolor) << c.linia;
    // TColor keeps red in its low byte, so 0x0000FF is red.
    EXPECT_EQ(KolorWPC(2), TColor(0x0000FF));
}

class WybPozCenTest : public test::EditFixture {
protected:
    void SetUp() override {
        // Must come first, since the form passed to the pick list below comes from the base
        // fixture.
        EditFixture::SetUp();
        wpc = new TWybPozCen(form.get());
        // The tests rely on this order: indices 0, 1 and 2 are the values that Execute returns.
        wpc->Items = {"MA231R - Ceny I kw 2023", "MA241M - Ceny ministerialne", "MA241R - Ceny I kw 2024"};
        wpc->PozycjaX = 20;
        wpc->PozycjaY = 20;
        wpc->Tytul = "Ceny";
    }
    // Runs the steps one after another inside the choice's loop, each after the drop-down
    // has opened (again).
    void Script(std::vector<std::function<void(TPopupWindow&)>> steps) {
        // Only arms the script. It has to be called before Execute, which blocks in its own loop
        // and lets the timers run the steps.
        steps_ = std::move(steps);
        Next();
    }
    void Next() {
        QTimer::singleShot(0, form.get(), [this] {
            // Stops quietly when no drop-down is open, so a test should check something its step
            // has set, and not only that Execute returned.
            if (steps_.empty() || !wpc->Popup()) return;
            auto step = steps_.front();
            // The step leaves the queue before it runs, because its keys may close the drop-down
            // and start another round.
            steps_.erase(steps_.begin());
            step(*wpc->Popup());
            // The next step waits for a new timer call, which gives a refused choice time to open
            // its list again.
            if (!steps_.empty()) Next();
        });
    }
    static void KeyTo(TPopupWindow& w, int key) { QTest::keyClick(&w, Qt::Key(key)); }

    TWybPozCen* wpc = nullptr;
    std::vector<std::function<void(TPopupWindow&)>> steps_;
};

TEST_F(WybPozCenTest, PresetLineIsHighlightedAndKeysPick) {
    wpc->Wybrany = "MA241M";
    // A value the test does not expect from the list, so it would show if the step had not run.
    int highlighted = -2;
    Script({[&](TPopupWindow& w) {
        highlighted = w.Highlighted();
        KeyTo(w, Qt::Key_Down);
        KeyTo(w, Qt::Key_Return);
    }});
    EXPECT_EQ(wpc->Execute(), 2);
    EXPECT_EQ(highlighted, 1);
    EXPECT_EQ(wpc->Wybrany, "MA241R - Ceny I kw 2024");
    EXPECT_FALSE(wpc->Running());
    EXPECT_EQ(wpc->Popup(), nullptr);

    wpc->Wybrany.clear();  // empty: the first line
    Script({[&](TPopupWindow& w) {
        highlighted = w.Highlighted();
        KeyTo(w, Qt::Key_Escape);
    }});
    // Escape gives -1 and leaves the empty choice as it was.
    EXPECT_EQ(wpc->Execute(), -1);
    EXPECT_EQ(highlighted, 0);
    EXPECT_EQ(wpc->Wybrany, "");
}

TEST_F(WybPozCenTest, RefusedPickReopensOrEnds) {
    int calls = 0;
    wpc->OnWybor = [&](QObject*, const std::string& wybrany, bool& akceptuj, bool& zamknij) {
        ++calls;
        akceptuj = wybrany.compare(0, 6, "MA241M") != 0;
        zamknij = false;
    };
    Script({[](TPopupWindow& w) {
                KeyTo(w, Qt::Key_Down);
                KeyTo(w, Qt::Key_Return);
            },
            [](TPopupWindow& w) {
                KeyTo(w, Qt::Key_End);
                KeyTo(w, Qt::Key_Return);
            }});
    EXPECT_EQ(wpc->Execute(), 2);
    // The owner is asked once per pick, the refused one included.
    EXPECT_EQ(calls, 2);

    // Leaves zamknij untouched, and so a single refusal ends the choice. The line chosen before is
    // cleared too.
    wpc->OnWybor = [&](QObject*, const std::string&, bool& akceptuj, bool&) { akceptuj = false; };
    Script({[](TPopupWindow& w) { KeyTo(w, Qt::Key_Return); }});
    EXPECT_EQ(wpc->Execute(), -1);
    EXPECT_EQ(wpc->Wybrany, "");
}

TEST_F(WybPozCenTest, ZamknijEndsWithNothing) {
    Script({[](TPopupWindow& w) {
        // Aims at the middle of the row just below the last visible line, counted from the top: 30
        // for the title, 7 more, the visible lines, then half a line.
        const int y = 30 + 7 + w.Uklad().Visible * w.LineHeight() + w.LineHeight() / 2;
        // The pointer first enters the list and then moves to the row, so the row is reached by a
        // move before it is clicked.
        QTest::mouseMove(&w, QPoint(40, 45));
        QTest::mouseMove(&w, QPoint(40, y));
        QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(40, y));
    }});
    EXPECT_EQ(wpc->Execute(), -1);
    EXPECT_EQ(wpc->Wybrany, "");
}

// The title tab is as wide as its title, whichever way the list opens: a long title over a
// narrow button was cut to its last letters ("racje:").
TEST_F(WybPozCenTest, TheTitleTabHoldsTheWholeTitle) {
    wpc->Tytul = "Ostatnie operacje:";
    // Narrower than the title, so the tab has to grow beyond the button.
    wpc->Szerokosc = 24;
    // Measured in the title's own font and with its text converted for one line; another font
    // would give a width that proves nothing.
    const int tytul = QFontMetrics(VclFont("Times New Roman", 14, fsBold)).horizontalAdvance(ToQJednaLinia(wpc->Tytul));
    for (TLewoPrawo kierunek : {wPrawo, wLewo}) {
        wpc->Kierunek = kierunek;
        int zakladka = 0, prawa = 0, wysokosc = 0;
        Script({[&](TPopupWindow& w) {
            // The tab's top edge is the mask's first row.
            const QRect gora = w.mask().intersected(QRect(0, 0, w.width(), 1)).boundingRect();
            zakladka = gora.width();
            prawa = w.geometry().right();
            wysokosc = w.height();
            KeyTo(w, Qt::Key_Escape);
        }});
        EXPECT_EQ(wpc->Execute(), -1);
        // The 10 pixels on top of the text's width leave room at its sides.
        EXPECT_GE(zakladka, tytul + 10) << kierunek;
        EXPECT_GT(wysokosc, 0);
        // Opening to the left the list still ends at the button's right edge.
        if (kierunek == wLewo) {
            // The button starts at PozycjaX = 20 and is 24 wide, so its last pixel is 20 + 24 - 1
            // = 43, converted to screen coordinates. QRect::right also names the last pixel, which
            // makes the two comparable.
            EXPECT_EQ(prawa, form->mapToGlobal(QPoint(20 + 24 - 1, 0)).x());
        }
    }
}

TEST_F(WybPozCenTest, EmptyListCallsOnBrakPoz) {
    // With this kind the lines do not come from Items, so the three set by the fixture do not
    // count and the list is empty.
    wpc->Typ = wpcMaterInw;  // no ministerial material levels loaded
    int brak = 0;
    wpc->OnBrakPoz = [&](QObject*) { ++brak; };
    wpc->Wybrany = "MA241M";
    // No script is armed: the call must return by itself, without opening a drop-down that would
    // wait for a key.
    EXPECT_EQ(wpc->Execute(), -1);
    EXPECT_EQ(brak, 1);
    // An empty list also clears the preset, so the caller does not take the old code for a choice.
    EXPECT_EQ(wpc->Wybrany, "");
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

TEST_F(WybPozCenTest, ALongListScrollsWithThePresetInView) {
    wpc->Items.clear();
    for (int i = 0; i < 300; ++i) wpc->Items.push_back("MA" + std::to_string(1000 + i) + " - poziom");
    wpc->Wybrany = "MA1250";
    bool scroll = false;
    int first = -1, visible = 0, highlighted = -1;
    Script({[&](TPopupWindow& w) {
        scroll = w.Uklad().Scroll;
        first = w.FirstVisible();
        visible = w.Uklad().Visible;
        highlighted = w.Highlighted();
        KeyTo(w, Qt::Key_Escape);
    }});
    EXPECT_EQ(wpc->Execute(), -1);
    EXPECT_TRUE(scroll);
    EXPECT_EQ(highlighted, 250);
    EXPECT_LE(first, 250);
    // Together with the check above: the preset lies between the first visible line and the last,
    // first + visible - 1.
    EXPECT_LT(250, first + visible);
}

}  // namespace
}  // namespace lurax
