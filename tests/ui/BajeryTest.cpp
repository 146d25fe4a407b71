/*
 * Draws dotted lines, panels and arrows into images and probes single pixels, and drives hint
 * balloons through showing, hiding and freeing on a real form. The balloon tests share a fixture
 * whose form owns two edits, one low and one high, and whose teardown closes the balloons left
 * open. Event handlers record states and order, while QPointers tell when a balloon has been
 * deleted. The close handler and the store of "do not show again" choices are program-wide, so a
 * test that points them at its own locals clears them before it returns.
 */
#include "support/WidgetProbe.h"
#include "core/MyIniFiles.h"
#include "ui/bajery.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPainter>
#include <QTest>

namespace lurax {
namespace {

TEST(DotLines, DotsOnEvenCoordinatesOnly) {
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        // The ends may come in either order and the larger one is left out: from 12 to 5 the even
        // columns are 6, 8 and 10.
        GetDotLines().HLine(p, clRed, 12, 5, 3, clWhite);
        GetDotLines().HLine(p, clBlue, 190, 0, 50, clWhite);  // longer than one strip
        GetDotLines().VLine(p, clGreen, 20, 7, 9, clWhite);
    }
    std::vector<int> xs;
    for (int x = 0; x < 20; ++x)
        if (test::PixelAt(img, x, 3) == clRed) xs.push_back(x);
    EXPECT_EQ(xs, (std::vector<int>{6, 8, 10}));
    // Even columns from 0 to 188 make 95 dots, so the joint between two strips neither drops nor
    // doubles one.
    EXPECT_EQ(test::CountColor(img, clBlue), 95);
    EXPECT_EQ(test::PixelAt(img, 188, 50), clBlue);
    EXPECT_EQ(test::PixelAt(img, 189, 50), clWhite);
    std::vector<int> ys;
    for (int y = 0; y < 30; ++y)
        if (test::PixelAt(img, 9, y) == clGreen) ys.push_back(y);
    EXPECT_EQ(ys, (std::vector<int>{8, 10, 12, 14, 16, 18}));
}

TEST(PanelEx, Caption2FitsTheHeightAndEmptyRestoresTheCaption) {
    TPanelEx panel;
    panel.resize(120, 40);
    panel.SetBorderWidth(4);
    panel.SetColor(clNavy);
    panel.SetFontColor(clWhite);
    panel.SetAutoHeight(true);
    panel.SetCaption2("Dluga podpowiedz ktora na pewno nie zmiesci sie w jednym wierszu panelu");
    // The 8 is the border width of 4 taken at the top and at the bottom; what is left must hold at
    // least three lines of text.
    const int lines = panel.height() - 8;
    EXPECT_GE(lines, 3 * panel.fontMetrics().height());
    QImage img = test::Shot(panel);
    EXPECT_EQ(test::PixelAt(img, 0, 0), clNavy);  // no bevel while the second caption shows
    int bright = 0;                               // the caption's pixels (anti-aliased: count the near-white ones)
    // Navy has no red at all, so a pixel with red above 180 can only come from the white text,
    // whatever the font's shapes.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) bright += QColor(img.pixel(x, y)).red() > 180;
    EXPECT_GT(bright, 20);

    const int h = panel.height();
    panel.SetCaption2("");
    // Clearing the second caption does not shrink the panel back; the height it grew to stays.
    EXPECT_EQ(panel.height(), h);
    panel.SetCaption("X");
    img = test::Shot(panel);
    EXPECT_EQ(test::PixelAt(img, 0, 0), ColorToRGB(clBtnHighlight));  // raised bevel again
}

TEST(PanelEx, FrameCallsRunTheEvents) {
    TPanelEx panel;
    panel.resize(200, 100);
    panel.SetMinWidth(150);
    // The handler changes the result only within 5 pixels of the left edge; elsewhere the htClient
    // already in r stands.
    panel.OnHitTest = [](QObject*, int x, int, int& r) {
        if (x < 5) r = htLeft;
    };
    EXPECT_EQ(panel.HitTest({2, 50}), htLeft);
    EXPECT_EQ(panel.HitTest({50, 50}), htClient);
    int resized = 0;
    panel.OnPanelResize = [&](QObject*, QRect& r) {
        // The minimum width is applied before the event runs, so the handler sees 150 and not the
        // proposed 90.
        EXPECT_EQ(r.width(), 150);
        ++resized;
    };
    QRect proposed(10, 10, 90, 100);
    panel.Sizing(proposed);
    EXPECT_EQ(proposed, QRect(10, 10, 150, 100));  // the right edge moved
    EXPECT_EQ(resized, 1);
    bool before = false, after = false;
    // Turning doDefault off skips the panel's own painting: the corner pixel stays red instead of
    // showing the bevel. The after-paint event still runs.
    panel.OnBeforePaint = [&](QObject*, QPainter& p, bool& doDefault) {
        before = true;
        p.fillRect(panel.rect(), Qt::red);
        doDefault = false;
    };
    panel.OnAfterPaint = [&](QObject*, QPainter&) { after = true; };
    const QImage img = test::Shot(panel);
    EXPECT_TRUE(before && after);
    EXPECT_EQ(test::PixelAt(img, 0, 0), clRed);
}

// Collects the arrows at any depth below w, told apart by C++ type, so the search does not depend
// on the class having a meta-object.
std::vector<TStrzalka2*> Arrows(QWidget& w) {
    std::vector<TStrzalka2*> out;
    for (QWidget* c : w.findChildren<QWidget*>())
        if (auto* a = dynamic_cast<TStrzalka2*>(c)) out.push_back(a);
    return out;
}

// The edits' heights matter: one at y 300 of 400 gets its balloon above it, the one at y 20 below
// it.
class BalloonTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.resize(600, 400);
        edit = new QLineEdit(&form);
        edit->setGeometry(20, 300, 150, 22);
        other = new QLineEdit(&form);
        other->setGeometry(300, 20, 150, 22);
        form.show();
        form.activateWindow();
        // Keyboard focus takes effect only in an active window, so without this wait the tests of
        // focus and keys would depend on timing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        edit->setFocus();
    }
    // Runs before the form is destroyed, so the balloons close while their parent still exists.
    void TearDown() override { CloseHintPanels(); }
    QWidget form;
    QLineEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(BalloonTest, LifeFromPendingToFreed) {
    QPointer<THintPanel> b = new THintPanel(&form);
    b->SetTitle("Tytul");
    b->SetText("Tresc podpowiedzi");
    b->SetPlacement(8);
    b->MoveTo(form.mapToGlobal(QPoint(300, 100)));
    // One letter for each event, so the final "SHF" proves both the order and that none ran twice.
    std::string log;
    b->OnShowPanel = [&](QObject*) { log += "S"; };
    b->OnHide = [&](QObject*) { log += "H"; };
    b->OnFree = [&](QObject*) { log += "F"; };
    EXPECT_EQ(b->State(), THintPanel::psPending);
    // A balloon counts as the last one from its creation, before it is visible.
    EXPECT_EQ(LastHintPanel(), b.data());
    EXPECT_TRUE(QTest::qWaitFor([&] { return b->State() == THintPanel::psShown; })) << b->State();
    EXPECT_TRUE(b->isVisible());
    // MoveTo takes a screen point, but this balloon is a child of the form, so its position reads
    // in the form's coordinates. Adding the beak's end B must give the requested point.
    EXPECT_EQ(b->pos() + b->Geometry().B, QPoint(300, 100));
    b->ShowAfter(5000);  // no effect once shown
    b->HideAfter(30);
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.isNull(); }));
    EXPECT_EQ(log, "SHF");
    EXPECT_EQ(LastHintPanel(), nullptr);
}

TEST_F(BalloonTest, CreateAtHidesWhenTheFocusLeavesOrOnAClick) {
    QPointer<THintPanel> b = THintPanel::CreateAt(&form, 10, edit);
    EXPECT_TRUE(b->Popup());
    EXPECT_TRUE(b->AutoHide());
    b->SetText("Podpowiedz pola");
    EXPECT_TRUE(QTest::qWaitFor([&] { return b->State() == THintPanel::psShown; })) << b->State();
    QPoint expected;
    AnchorPoint(edit, 4, expected);
    EXPECT_EQ(b->pos() + b->Geometry().B, expected);  // 4 pixels above the edit's top centre
    int reason = 0;
    // The state already holds the reason for hiding when OnHide runs, so the handler can read it
    // from the sender.
    b->OnHide = [&](QObject* s) { reason = static_cast<THintPanel*>(s)->State(); };
    other->setFocus();
    // The focus change hides the balloon at once, within setFocus; the freeing may come later,
    // hence the wait below.
    EXPECT_EQ(reason, THintPanel::psFocusLeft);
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.isNull(); }));

    b = THintPanel::CreateFor(&form, edit);  // lower part of the form: above it
    EXPECT_EQ(b->Placement(), 10);
    b->OnHide = [&](QObject* s) { reason = static_cast<THintPanel*>(s)->State(); };
    b->ShowNow();
    // The click lands in the middle, away from any cross: a popup closes on a click anywhere in
    // its body.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
    EXPECT_EQ(reason, THintPanel::psClosed);
    EXPECT_EQ(THintPanel::CreateFor(&form, other)->Placement(), 7);
}

TEST_F(BalloonTest, CloseCrossGoesToTheHandlerAndKeysHideHookedBalloons) {
    QObject mainWindow;
    THintPanel* seen = nullptr;
    SetHintCloseHandler(
        [&](QObject* o, THintPanel* p) {
            EXPECT_EQ(o, &mainWindow);
            seen = p;
        },
        &mainWindow);
    THintPanel* b = new THintPanel(&form);
    b->SetText("Wskazowka");
    b->ShowNow();
    const QPoint cross = b->Geometry().CrossCentre;
    QTest::mouseClick(b, Qt::LeftButton, {}, cross);
    EXPECT_EQ(seen, b);
    EXPECT_EQ(b->State(), THintPanel::psShown);  // the handler decides
    // The handler refers to locals of this test and must not outlive it.
    SetHintCloseHandler(nullptr, nullptr);

    // Ties the balloon to key presses in the edit; the balloon itself needs no focus for this.
    b->CloseOnKey(edit);
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(b->State(), THintPanel::psKey);
}

TEST_F(BalloonTest, ArrowsStartAtTheBalloonsCentreWhenItShows) {
    THintPanel* b = new THintPanel(&form);
    b->SetText("Tu kliknij");
    // Placement 0 has no beak, and the balloon is centred on the point it is moved to.
    b->SetPlacement(0);
    b->MoveTo(form.mapToGlobal(QPoint(150, 150)));
    const QPoint target = form.mapToGlobal(QPoint(500, 350));
    b->AddArrow(target);
    b->ShowNow();
    auto arrows = Arrows(form);
    ASSERT_EQ(arrows.size(), 1u);
    TStrzalka2* a = arrows.front();
    EXPECT_TRUE(a->isVisible());
    // Brings the arrow's end points up to date before they are read: point 0 is the start and
    // point 1 the target, both in screen coordinates.
    a->LayoutNow();
    EXPECT_EQ(a->ScreenPoint(0), b->mapToGlobal(QPoint(b->width() / 2, b->height() / 2)));
    EXPECT_EQ(a->ScreenPoint(1), target);
    // An arrow may lie across the form's controls, so clicks must pass through it.
    EXPECT_TRUE(a->testAttribute(Qt::WA_TransparentForMouseEvents));
    CloseHintPanels();
    EXPECT_TRUE(Arrows(form).empty());  // freed with the balloon
}

TEST_F(BalloonTest, InfoPanelRemembersNiePokazujWiecej) {
    // The choices outlive the panels that made them; without this an earlier test could already
    // have refused "Start".
    ResetPokazInfo();
    QPointer<TInfoPanel> info = new TInfoPanel(&form);
    ASSERT_TRUE(info->UseKey("Start"));
    info->SetText("Notatka");
    info->LayoutNow();
    EXPECT_EQ(info->pos() + info->Geometry().Offset, QPoint(300, 200));  // centred on the form
    info->NiePokazujWiecej();
    EXPECT_EQ(info->State(), THintPanel::psClosed);

    info = new TInfoPanel(&form);
    // A refused panel deletes itself inside UseKey, so only the QPointer may be looked at
    // afterwards.
    EXPECT_FALSE(info->UseKey("Start"));
    EXPECT_TRUE(info.isNull());  // freed at once
    ResetPokazInfo();
    info = new TInfoPanel(&form);
    EXPECT_TRUE(info->UseKey("Start"));
    SetPokazInfo("Inny", false);
    EXPECT_FALSE((new TInfoPanel(&form))->UseKey("Inny"));
}

TEST_F(BalloonTest, InfoPanelChoicesLiveInTheSettingsSection) {
    TMyIniFile ini;
    TIniPokazInfo store(ini);
    // From here the choices are read from and written to this ini section instead of the memory of
    // the program.
    SetPokazInfoStore(&store);
    IniWriteStr(ini.Section("PokazInfo"), "Kosztorys", "off");  // the file's Boolean forms
    EXPECT_FALSE((new TInfoPanel(&form))->UseKey("Kosztorys"));
    // The same key now answers differently, so UseKey must look at the section each time and keep
    // no earlier answer.
    IniWriteStr(ini.Section("PokazInfo"), "Kosztorys", "ON");
    EXPECT_TRUE((new TInfoPanel(&form))->UseKey("Kosztorys"));
    SetPokazInfo("Druk", false);
    std::string v;
    EXPECT_TRUE(IniFindValue(ini.Section("PokazInfo"), "Druk", v));
    EXPECT_EQ(v, "0");
    ResetPokazInfo();
    // The reset empties the whole section, including the "Kosztorys" entry written directly rather
    // than through SetPokazInfo.
    EXPECT_TRUE(ini.Section("PokazInfo").empty());
    // The store and its ini file are locals, so they are detached before they go.
    SetPokazInfoStore(nullptr);
}

TEST_F(BalloonTest, FitsInParentNearTheFormsEdges) {
    THintPanel* b = new THintPanel(&form);
    b->SetText("Tresc");
    b->SetPlacement(1);  // opens to the right of the anchor
    b->MoveTo(form.mapToGlobal(QPoint(10, 200)));
    EXPECT_TRUE(b->FitsInParent());
    // The anchor stays 10 pixels from the form's left edge; only the side on which the balloon
    // opens changes.
    b->SetPlacement(4);  // opens to the left: off the form
    EXPECT_FALSE(b->FitsInParent());
}

// A balloon at a field by a screen edge moves its beak along the field's side, or goes to the
// field's other side, rather than past the edge (below a field at the screen's foot it would
// be cut there); when no place has room it is pushed back onto the screen. It never covers its
// field when it could go aside.
TEST_F(BalloonTest, AtAScreenEdgeTheBalloonGoesToTheFieldsOtherSide) {
    const QRect ekran = form.screen()->availableGeometry();
    struct Przypadek {
        const char* opis;
        QPoint naEkranie;  // where the field's top-left goes
        // Placements 1 to 3 open to the right of the anchor, 4 to 6 to the left, 7 to 9 below and
        // 10 to 12 above. In the first case the 22-pixel field starts 30 above the screen's foot,
        // which leaves about 8 pixels under it, so 8 turns into 11.
        int placement, oczekiwana;
    } przypadki[] = {
        {"below, at the screen's foot", {ekran.left() + 200, ekran.bottom() - 30}, 8, 11},
        {"above, at the screen's top", {ekran.left() + 200, ekran.top() + 5}, 11, 8},
        {"right, at the screen's right edge", {ekran.right() - 160, ekran.top() + 200}, 2, 5},
        {"beside, at the screen's foot: opens upwards", {ekran.left() + 200, ekran.bottom() - 60}, 1, 3},
        {"beside, at the screen's top: opens downwards", {ekran.left() + 400, ekran.top() + 25}, 4, 5},
        {"below, at the screen's right edge: opens leftwards", {ekran.right() - 130, ekran.top() + 200}, 7, 9},
        {"below, room enough", {ekran.left() + 200, ekran.top() + 200}, 8, 8},
    };
    for (const Przypadek& c : przypadki) {
        // Shifts the edit by the distance between its wanted and present screen positions. It may
        // end up outside the form, but only its screen position matters here.
        edit->move(edit->pos() + c.naEkranie - edit->mapToGlobal(QPoint()));
        QPointer<THintPanel> b = THintPanel::CreateAt(&form, c.placement, edit);
        // Set before showing, since the balloon's size decides which placement has room.
        b->SetText("Podpowiedz pola, dosc dluga, by dymek mial\rswoja wysokosc\ri szerokosc\ri jeszcze linie");
        b->ShowNow();
        EXPECT_EQ(b->Placement(), c.oczekiwana) << c.opis;
        EXPECT_TRUE(ekran.contains(b->geometry())) << c.opis;
        const QRect pole(edit->mapToGlobal(QPoint()), edit->size());
        // The balloon's rectangle is shrunk by 10 pixels on each side, so a slight overlap at its
        // margin does not count as covering the field.
        EXPECT_FALSE(pole.intersects(b->geometry().adjusted(10, 10, -10, -10)))
            << c.opis << ": the balloon covers its field";
        // Removes the balloon before the field moves on to the next case.
        delete b.data();
    }
}

TEST(Strzalka, HeadDrawnAtTheNamedSide) {
    QWidget w;
    w.setAutoFillBackground(true);
    // Left at its default kind, which points right; the other arrow is set to point down.
    auto* right = new TStrzalka(&w);
    right->setGeometry(0, 0, 20, 9);
    auto* down = new TStrzalka(&w);
    down->SetRodzaj(rsWDol);
    down->setGeometry(30, 0, 9, 20);
    w.resize(60, 30);
    const QImage img = test::Shot(w);
    // Row 4 is the middle of the arrow's 9 rows and column 18 lies next to its right end. The down
    // arrow is checked the same way with the axes swapped, offset by its left edge at 30.
    EXPECT_EQ(test::PixelAt(img, 18, 4), clBlack);  // the tip of the right arrow
    EXPECT_NE(test::PixelAt(img, 14, 0), clBlack) << "head only near the shaft's end";
    EXPECT_EQ(test::PixelAt(img, 30 + 4, 18), clBlack);
}

}  // namespace
}  // namespace lurax
