// The start panel: its scale and place, the enable rules, context texts, recent buttons,
// one layout per burst of resizes, and the start's progress.
#include "shell/uMainFormMenu.h"

#include "core/CpLiteral.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cmath>
#include <set>

namespace lurax {
namespace {

// Checks the start panel without a main window: first the plain functions that compute its layout
// and context texts, then a panel whose callbacks are lambdas of the fixture. Elements are
// addressed by number; a test acts through calls such as Wykonaj and reads back the element's
// text, state or visibility. Commands and opened estimates are recorded in vectors instead of
// being carried out. Enabling depends on both UstawDostepnosc and the menu's answer, so the button
// tests call UstawDostepnosc first.
TEST(StartPanelLayout, ScaleAndPlaceOfThePicture) {
    const struct {
        QSize size;
        double scale;
        QRect picture;
    } cases[] = {
        {{510, 362}, 0.5, {0, 0, 510, 363}},                                                // the smallest scale
        {{300, 200}, 0.5, {0, 0, 510, 363}},                                                // never smaller
        {{1020, 725}, 1.0, {0, 0, 1020, 725}},   {{2040, 2000}, 2.0, {0, 60, 2040, 1450}},  // at most 60 pixels down
        {{1500, 725}, 1.0, {240, 0, 1020, 725}},                                            // centred across
    };
    // The smaller of the two ratios sets the scale: 1500x725 gives 1.0 by height, and the spare
    // 480 pixels leave 240 on the left. At 2040x2000 the picture is 1450 high; half of the spare
    // 550 would be 275, but the shift stops at 60. Half of 725 is rounded up to 363.
    for (const auto& c : cases) {
        const TUkladPanelu u = UkladPanelu(c.size);
        EXPECT_DOUBLE_EQ(u.Skala, c.scale) << c.size.width() << "x" << c.size.height();
        EXPECT_EQ(u.Obraz, c.picture) << c.size.width() << "x" << c.size.height();
    }
    const TUkladPanelu u = UkladPanelu({2040, 2000});
    // An element's design rectangle is scaled and then moved with the picture, so the 60 pixels of
    // shift are added after doubling.
    EXPECT_EQ(u.Element(ElementProjektu(201)->Projekt), QRect(68, 60 + 104, 224, 70));
}

TEST(StartPanelTexts, ContextTextsAndTheDefaultByState) {
    TStanPanelu s;
    s.KatalogiUzyteczne = true;
    EXPECT_EQ(TekstKontekstu(201, s), "Kosztorysy - NOWY:\r rozpoczyna tworzenie nowego kosztorysu"_cp);
    EXPECT_EQ(TekstKontekstu(212, s, "Szkoła"_cp), "Otwarcie kosztorysu:\rSzkoła"_cp);
    EXPECT_EQ(TekstKontekstu(0, s), "");
    s.Podpowiedzi = false;
    // rfind with position 0 tests only the beginning of the text, so the rest of the wording is
    // free to change.
    EXPECT_EQ(TekstKontekstu(0, s).rfind("Wita Państwa Lurax !"_cp, 0), 0u);
    s.Aktualizacja = true;
    EXPECT_EQ(TekstKontekstu(41, s).rfind("Wykonano pierwszy krok"_cp, 0), 0u);
    // Unusable catalogues win over the update step, which is still set here.
    s.KatalogiUzyteczne = false;
    EXPECT_EQ(TekstKontekstu(0, s).rfind("Praca niemożliwa"_cp, 0), 0u);
}

// The set aktywne plays the main menu's enabled items. Names are compared exactly, so the run of
// spaces before the slash in the last one matters.
struct StartPanelTest : ::testing::Test {
    TMainFormMenu panel;
    std::vector<std::string> wykonane, otwarte;
    std::set<std::string> aktywne = {"Kosztorysy/Nowy", "Pomoc/O Programie",
                                     "Administracja     /Skojarzenia plików"_cp};
    void SetUp() override {
        panel.WykonajPozycje = [this](const std::string& s) { wykonane.push_back(s); };
        panel.PozycjaAktywna = [this](const std::string& s) { return aktywne.count(s) > 0; };
        panel.OtworzOstatni = [this](const std::string& s) { otwarte.push_back(s); };
        panel.PobierzOstatnie = [] {
            return std::vector<std::string>{"ABC-01-001  Szkoła w Łodzi"_cp, "XYZ-02-002  Hala"};
        };
        panel.resize(1020, 725);
        // Lays the panel out at once; a resize alone leaves the layout for later, as the burst
        // test shows.
        panel.Rozmiesc(true);
    }
};

TEST_F(StartPanelTest, ButtonsFollowTheCataloguesAndTheMenu) {
    panel.UstawDostepnosc(true, true);
    EXPECT_TRUE(panel.Element(201)->Aktywny);   // its menu item is enabled
    EXPECT_FALSE(panel.Element(202)->Aktywny);  // its window is not built in
    EXPECT_FALSE(panel.Element(103)->Aktywny);  // no function in this system
    EXPECT_TRUE(panel.Element(100)->Aktywny);
    panel.UstawDostepnosc(true, false);
    EXPECT_FALSE(panel.Element(201)->Aktywny);
    EXPECT_TRUE(panel.Element(22)->Aktywny);  // About stays
    EXPECT_TRUE(panel.Element(107)->Aktywny == false);
    EXPECT_EQ(panel.Element(5)->Napis.rfind("Praca niemożliwa"_cp, 0), 0u);

    panel.UstawDostepnosc(true, true);
    panel.Wykonaj(201);
    panel.Wykonaj(100);  // opens its submenu
    EXPECT_TRUE(panel.Element(107)->Widoczny);
    panel.Wykonaj(107);
    // Button 100 leaves no entry here: opening the submenu runs no menu item.
    EXPECT_EQ(wykonane, (std::vector<std::string>{"Kosztorysy/Nowy", "Administracja     /Skojarzenia plików"_cp}));
    EXPECT_FALSE(panel.Element(107)->Widoczny);  // a command closes the submenu
}

// A list entry holds the symbol, two spaces and the name. The button shows its number and the
// symbol, the context text shows the name, and opening passes on the symbol alone. With two
// entries the third button stays empty, and pressing it opens nothing.
TEST_F(StartPanelTest, RecentButtonsKeepTheirSymbol) {
    panel.UstawDostepnosc(true, true);
    panel.OdswiezOstatnie();
    EXPECT_EQ(panel.Element(211)->Napis, "1. ABC-01-001");
    EXPECT_EQ(panel.Element(212)->Napis, "2. XYZ-02-002");
    EXPECT_EQ(panel.Element(213)->Napis, "");
    panel.OdswiezKontekst(211);
    EXPECT_EQ(panel.Element(5)->Napis, "Otwarcie kosztorysu:\rSzkoła w Łodzi"_cp);
    panel.OdswiezKontekst(213);  // an empty button has no text of its own
    EXPECT_EQ(panel.Element(5)->Napis, "");
    panel.Wykonaj(212);
    panel.Wykonaj(213);
    EXPECT_EQ(otwarte, std::vector<std::string>{"XYZ-02-002"});
}

TEST_F(StartPanelTest, OneLayoutPerBurstOfResizes) {
    panel.show();
    // Counted after show, so a layout made by showing the panel is not taken for one of the burst.
    const int przed = panel.Ulozen();
    for (int w = 900; w < 1000; w += 10) {
        panel.resize(w, 700);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(panel.Ulozen(), przed);
    // Long enough for the delayed layout to run; the ten resizes together must then have added
    // exactly one.
    QTest::qWait(300);
    EXPECT_EQ(panel.Ulozen(), przed + 1);
    EXPECT_EQ(panel.Uklad().Obraz.width(), static_cast<int>(std::lround(1020 * panel.Uklad().Skala)));
}

// The picture switch is a spot of the picture: over the picture it shows nothing of its own,
// without the picture it is framed like every other button.
TEST_F(StartPanelTest, ThePictureSwitchLeavesNoBoxOnThePicture) {
    bool obrazek = true;
    panel.ObrazekWlaczony = [&obrazek] { return obrazek; };
    for (const bool wlaczony : {true, false}) {
        obrazek = wlaczony;
        panel.Rozmiesc(true);
        const QRect r = panel.Element(6)->Prostokat;
        // The same rectangle is drawn without and with the element. Equal images mean that it adds
        // nothing over the picture; without the picture they must differ. Widoczny is set after
        // Rozmiesc, so the layout cannot undo it.
        panel.Element(6)->Widoczny = false;
        const QImage bez = panel.grab(r).toImage();
        panel.Element(6)->Widoczny = true;
        const QImage z = panel.grab(r).toImage();
        EXPECT_EQ(z == bez, wlaczony) << (wlaczony ? "a box on the picture" : "no frame without the picture");
        if (!wlaczony) {
            EXPECT_EQ(z.pixelColor(0, 0), QColor(Qt::black));
        }
    }
}

TEST_F(StartPanelTest, ProgressReplacesTheContextText) {
    IPostepStartu& postep = panel;
    postep.Dlugosc(14);
    EXPECT_TRUE(panel.Element(3)->Widoczny);
    EXPECT_FALSE(panel.Element(5)->Widoczny);
    // A one-line step gets a leading carriage return, which puts it on the second line; a text
    // that already has two lines is left as it is.
    postep.Krok("Logowanie");
    EXPECT_EQ(panel.Element(3)->Napis, "\rLogowanie");
    postep.Krok("Dwa\rwiersze");
    EXPECT_EQ(panel.Element(3)->Napis, "Dwa\rwiersze");
    postep.Postep(3);
    postep.Koniec();
    EXPECT_FALSE(panel.Element(3)->Widoczny);
    EXPECT_TRUE(panel.Element(5)->Widoczny);
}

}  // namespace
}  // namespace lurax
