// The estimate window's print view over a fake run: tabs per element, where the view jumps
// while pages arrive, the tab keys and the window's keys, the page arrows on the clock, and
// where printout windows are placed.
#include "print/qt/estimate/WidokWydrukow.h"
#include "print/qt/estimate/uKosztWydruk.h"

#include "print/Obraz.h"
#include "print/qt/EmfViewer.h"
#include "support/FakeTimers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>

namespace lurax {
namespace {

// The manager's bookkeeping of a run: elements in print order with continuous pages.
class FakeZrodlo : public IZrodloWydrukow {
public:
    struct Element {
        int rodzaj, pierwsza, stron;
    };
    std::vector<Element> e;
    int WydrukiIlosc() const override { return static_cast<int>(e.size()); }
    int WydrukiRodzaj(int i) const override { return e.at(static_cast<std::size_t>(i)).rodzaj; }
    int WydrukiStrona(int i) const override {
        const Element& x = e.at(static_cast<std::size_t>(i));
        return x.stron > 0 ? x.pierwsza : -1;
    }
    std::string WydrukiOpis(int i) const override {
        const Element& x = e.at(static_cast<std::size_t>(i));
        return "E" + std::to_string(x.rodzaj) + " (" + std::to_string(x.stron) + ")";
    }
    int WydrukNaStronie(int s) const override {
        for (std::size_t i = 0; i < e.size(); ++i)
            if (e[i].pierwsza <= s && s < e[i].pierwsza + e[i].stron) return static_cast<int>(i);
        return -1;
    }
};

class PrintView : public ::testing::Test {
protected:
    void SetUp() override {
        auto z = std::make_unique<FakeZrodlo>();
        zrodlo = z.get();
        widok.UstawZrodlo(std::move(z));
        widok.ZbudujPanele(&strona, &zoom);
        widok.resize(500, 600);
        widok.show();
        widok.OnKlawisz = [this](int key) { klawisze.push_back(key); };
    }

    // One run; `poStronie` is called after each page with the element and its page number.
    void Uruchom(const std::vector<std::pair<int, int>>& elementy,
                 const std::function<void(int, int)>& poStronie = {}) {
        zrodlo->e.clear();
        widok.Start();
        int nastepna = 1;
        for (auto [rodzaj, stron] : elementy) {
            zrodlo->e.push_back({rodzaj, nastepna, 0});
            widok.NowaStrona(rodzaj, nullptr);
            for (int s = 0; s < stron; ++s) {
                ++zrodlo->e.back().stron;
                widok.NowaStrona(rodzaj, std::make_shared<TStronaWydruku>(794, 1111));
                if (poStronie) poStronie(rodzaj, s + 1);
            }
            nastepna += stron;
        }
        widok.Stop();
    }

    bool Klawisz(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { return widok.KlawiszPodgladu(key, mods); }

    test::FakeTimers zegar;  // before the view: its page repeat takes a timer at creation
    QWidget strona, zoom;
    TWidokWydrukow widok{nullptr};
    FakeZrodlo* zrodlo = nullptr;
    std::vector<int> klawisze;
};

TEST_F(PrintView, TabsFollowTheElementsAndTheCalculationIsShownFirst) {
    Uruchom({{1, 2}, {3, 3}, {4, 1}});
    ASSERT_EQ(widok.wydZakladki->count(), 3);
    EXPECT_EQ(widok.wydZakladki->tabText(1).toStdString(), "E3 (3)");
    EXPECT_EQ(widok.wydPodglad->IloscStron(), 6);
    EXPECT_EQ(widok.wydPodglad->PageNr(), 3);
    EXPECT_EQ(widok.Zakladka(), 1);
    EXPECT_EQ(widok.ElementStrony(), 3);
    EXPECT_EQ(widok.lblWydStrona->text().toStdString(), "3/6");
}

TEST_F(PrintView, AChosenTabOrARememberedPlaceHoldsTheView) {
    // The user picks the title page while the calculation is still to come.
    Uruchom({{1, 2}, {3, 3}}, [this](int rodzaj, int nr) {
        if (rodzaj == 1 && nr == 1) widok.WybierzZakladke(0);
    });
    EXPECT_EQ(widok.wydPodglad->PageNr(), 1);
    EXPECT_EQ(widok.Zakladka(), 0);

    widok.wydPodglad->SetPageNr(5);
    widok.wydPodglad->ZapamietajPozycje();
    Uruchom({{1, 2}, {3, 3}});
    EXPECT_EQ(widok.wydPodglad->PageNr(), 5);
    EXPECT_EQ(widok.Zakladka(), 1) << "the tab of the page shown";

    Uruchom({});
    EXPECT_EQ(widok.wydZakladki->count(), 0);
    EXPECT_FALSE(strona.isVisible()) << "no page counter without pages";
    EXPECT_EQ(widok.ElementStrony(), 0);
}

TEST_F(PrintView, ATabWithoutPagesRefusesTheChange) {
    zrodlo->e = {{1, 1, 1}, {3, 2, 0}};
    widok.Start();
    widok.NowaStrona(1, nullptr);
    widok.NowaStrona(1, std::make_shared<TStronaWydruku>(794, 1111));
    widok.NowaStrona(3, nullptr);
    EXPECT_FALSE(widok.wydZakladkiChange(1));
    EXPECT_TRUE(widok.wydZakladkiChange(0));
    EXPECT_FALSE(widok.wydZakladkiChange(5));
}

TEST_F(PrintView, CtrlPagesThroughTabsAndTheWindowKeysAreHandedOn) {
    Uruchom({{1, 1}, {3, 2}, {4, 2}});
    widok.WybierzZakladke(2);
    EXPECT_TRUE(Klawisz(Qt::Key_PageDown, Qt::ControlModifier));
    EXPECT_EQ(widok.Zakladka(), 2) << "nothing after the last tab, the key still consumed";
    EXPECT_TRUE(Klawisz(Qt::Key_PageUp, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(widok.Zakladka(), 1);
    EXPECT_EQ(widok.wydPodglad->PageNr(), 2);
    EXPECT_TRUE(Klawisz(Qt::Key_Home, Qt::ControlModifier));
    EXPECT_EQ(widok.wydPodglad->PageNr(), 2) << "every Ctrl key is the view's";

    for (int key :
         {Qt::Key_Return, Qt::Key_Escape, Qt::Key_F3, Qt::Key_F4, Qt::Key_F6, Qt::Key_F7, Qt::Key_F9, Qt::Key_F11})
        EXPECT_TRUE(Klawisz(key)) << key;
    EXPECT_EQ(klawisze.size(), 8u);
    EXPECT_FALSE(Klawisz(Qt::Key_F4, Qt::ShiftModifier));
    EXPECT_FALSE(Klawisz(Qt::Key_F3, Qt::AltModifier));
    EXPECT_FALSE(Klawisz(Qt::Key_Down));
    EXPECT_EQ(klawisze.size(), 8u);
}

TEST_F(PrintView, APageArrowHeldStepsAtOnceThenAfterHalfASecondThenEveryTenth) {
    Uruchom({{1, 10}});
    ASSERT_EQ(widok.wydPodglad->PageNr(), 1);
    EXPECT_FALSE(widok.bWydStronaUp->isEnabled());
    QTest::mousePress(widok.bWydStronaDn, Qt::LeftButton);
    EXPECT_EQ(widok.wydPodglad->PageNr(), 2);
    zegar.Advance(499);
    EXPECT_EQ(widok.wydPodglad->PageNr(), 2);
    zegar.Advance(1);
    EXPECT_EQ(widok.wydPodglad->PageNr(), 3);
    zegar.Advance(200);
    EXPECT_EQ(widok.wydPodglad->PageNr(), 5);
    QTest::mouseRelease(widok.bWydStronaDn, Qt::LeftButton);
    zegar.Advance(1000);
    EXPECT_EQ(widok.wydPodglad->PageNr(), 5);
    EXPECT_TRUE(widok.bWydStronaUp->isEnabled());
}

TEST_F(PrintView, ZoomNameAndArrowsFollowTheLevel) {
    EXPECT_EQ(widok.lblWydZoom->text(), QString::fromUtf8("Wysokość strony"));
    EXPECT_FALSE(widok.bWydZoomDn->isEnabled());
    for (int i = 0; i < 6; ++i) widok.bWydZoomUp->click();
    EXPECT_EQ(widok.lblWydZoom->text(), QString::fromUtf8("Powiększenie 3"));
    EXPECT_FALSE(widok.bWydZoomUp->isEnabled());
    widok.Zamknij();
    EXPECT_EQ(widok.wydPodglad->ZoomLevel(), TEmfZoomLevel::zoomPageH);
}

// The print row of a window as wide as the window: key buttons and the print-kind list from
// the left, the zoom and page panels at the right. Narrowed, it wraps its buttons to a further
// row (every key stays in sight) and hides the list and the panels that have no room; nothing
// it shows lies over another control or past the panel.
TEST(PrintRow, ANarrowPanelWrapsItsButtonsAndHidesWhatDoesNotFit) {
    test::FakeTimers zegar;
    QWidget panel;
    std::vector<QWidget*> lewe;
    int x = 4;
    for (int szer : {43, 46, 81, 40, 51, 56}) {
        auto* b = new QWidget(&panel);
        b->setGeometry(x, 3, szer, 33);
        lewe.push_back(b);
        x += szer;
    }
    auto* lista = new QComboBox(&panel);
    lista->setGeometry(x + 8, 8, 160, 22);
    lewe.push_back(lista);
    auto* strona = new QWidget(&panel);
    auto* zoom = new QWidget(&panel);
    TWidokWydrukow widok(nullptr);
    widok.ZbudujPanele(strona, zoom, lewe);
    widok.wydPodglad->DodajStrone(std::make_shared<TStronaWydruku>(794, 1111));
    widok.wydPodgladChange();
    panel.show();

    struct Case {
        int szerokosc, wysokosc;
        bool lista, zoom, strona;
    } const cases[] = {
        {1000, 39, true, true, true},     // room for everything
        {763, 39, true, false, true},     // the zoom panel would lie over the list by a pixel
        {603, 39, true, false, false},    // so would the page panel
        {493, 39, true, false, false},    // the list ends 4 pixels before the right
        {492, 39, false, false, true},    // the list goes; the page panel clears the last button
        {300, 72, true, false, false},    // the last button wraps, the list follows it
        {200, 72, false, false, false},   // three buttons a row, no room for the list
        {100, 138, false, false, false},  // narrower than the window gets: a button or two a row
    };
    for (const Case& c : cases) {
        panel.resize(c.szerokosc, 39);
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(lewe[static_cast<std::size_t>(i)]->isVisible()) << c.szerokosc << " " << i;
        EXPECT_EQ(panel.height(), c.wysokosc) << c.szerokosc;
        EXPECT_EQ(lista->isVisible(), c.lista) << c.szerokosc;
        EXPECT_EQ(zoom->isVisible(), c.zoom) << c.szerokosc;
        EXPECT_EQ(strona->isVisible(), c.strona) << c.szerokosc;
        std::vector<QWidget*> widoczne;
        for (QWidget* w : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible()) widoczne.push_back(w);
        for (std::size_t i = 0; i < widoczne.size(); ++i) {
            EXPECT_TRUE(panel.rect().contains(widoczne[i]->geometry())) << c.szerokosc;
            for (std::size_t j = i + 1; j < widoczne.size(); ++j)
                EXPECT_FALSE(widoczne[i]->geometry().intersects(widoczne[j]->geometry())) << c.szerokosc;
        }
    }
}

TEST(PrintoutWindowPlace, CycleOfFiveReachingTheEdges) {
    struct Case {
        int numer, x, y;
    } const cases[] = {{1, 300, 50}, {2, 305, 70}, {5, 320, 130}, {6, 300, 50}, {7, 305, 70}};
    for (const Case& c : cases) {
        const QRect r = PolozenieOknaWydruku(c.numer, 900, 700, 300, 350);
        EXPECT_EQ(r, QRect(c.x, c.y, 900 - c.x, 700 - c.y)) << c.numer;
    }
    // A small client area: shrunk across, moved up by what the minimum height does not allow.
    EXPECT_EQ(PolozenieOknaWydruku(5, 500, 400, 300, 350), QRect(186, 50, 314, 350));
}

}  // namespace
}  // namespace lurax
