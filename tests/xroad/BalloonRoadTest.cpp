// Tip balloons at a field as openbox shows them: a main window placed low on the screen (its
// place remembered from the last run) puts the new estimate's symbol field so near the
// screen's foot that its tip below it would leave the screen; the tip stands whole on the
// screen and beside the field, not over it. A new estimate's row editor shows its tips beside
// its field, not over the field or the hint bar.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <QRect>
#include <QSettings>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace lurax::test {
namespace {
namespace dymki {

constexpr int kEkranW = 1280, kEkranH = 1024;  // the X server's screen (TXRoad)

// The main window's place as the last run left it: not maximised, low on the screen.
void ZapamietajPolozenie(TXRoad& x, int lewa, int gora, int prawa, int dol) {
    std::filesystem::create_directories(x.home / "config/lurax");
    QSettings r(QString::fromStdString(x.home / "config/lurax/registry.ini"), QSettings::IniFormat);
    r.setValue("Software/LuraxNET/wndpos/ScreenRes", QString("%1x%2").arg(kEkranW).arg(kEkranH));
    r.setValue("Software/LuraxNET/wndpos/Left", QString::number(lewa));
    r.setValue("Software/LuraxNET/wndpos/Top", QString::number(gora));
    r.setValue("Software/LuraxNET/wndpos/Right", QString::number(prawa));
    r.setValue("Software/LuraxNET/wndpos/Bottom", QString::number(dol));
}

QRect Prostokat(const std::string& linia) {
    int l = 0, t = 0, w = 0, h = 0;
    if (std::sscanf(linia.c_str(), "%d %d %d %d", &l, &t, &w, &h) != 4) return {};
    return QRect(l, t, w, h);
}

std::vector<QRect> Dymki(TXRoad& x) {
    std::vector<QRect> d;
    std::istringstream in(x.Sonda("dymki"));
    for (std::string linia; std::getline(in, linia);)
        if (const QRect r = Prostokat(linia); !r.isEmpty()) d.push_back(r);
    return d;
}

std::string Tekst(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// The balloon's body (its window holds a margin round the drawn balloon) whole on the screen
// and clear of the field.
::testing::AssertionResult Obok(const QRect& dymek, const QRect& pole) {
    if (!QRect(0, 0, kEkranW, kEkranH).contains(dymek))
        return ::testing::AssertionFailure() << "the balloon " << Tekst(dymek) << " leaves the screen";
    if (dymek.adjusted(10, 10, -10, -10).intersects(pole))
        return ::testing::AssertionFailure() << "the balloon " << Tekst(dymek) << " covers its field " << Tekst(pole);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult CzekajNaDymek(TXRoad& x) {
    if (x.CzekajNa("dymki", " ", 10000)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no tip showed: " << x.Sonda("dymki");
}

TEST_F(XRoadTest, ATipAtAFieldByTheScreensFootStaysWholeBesideIt) {
    ZapamietajPolozenie(*x, 100, 830, 1100, 1010);
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "sikora");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TKosztorys", "edSym"));
    ASSERT_TRUE(CzekajNaDymek(*x));
    const QRect pole = Prostokat(x->Sonda("prostokat edSym"));
    const std::vector<QRect> d = Dymki(*x);
    ASSERT_EQ(d.size(), 1u) << x->Sonda("dymki");
    // The field is low enough that the tip below it, as it stands elsewhere, would be cut.
    ASSERT_GT(pole.bottom() + 4 + d[0].height(), kEkranH)
        << "the field " << Tekst(pole) << " is not near the screen's foot: the window was placed elsewhere";
    EXPECT_TRUE(Obok(d[0], pole));
    EXPECT_EQ(x->Sonda("uklad"), "ok\n");
    x->Zrzut("balloon-low-field");
}

// The editor's tips on a new estimate, in a maximised window: beside the field it edits, at its
// height, clear of the hint bar at the foot of the window.
TEST_F(XRoadTest, TheEditorsTipStandsBesideItsField) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "kawka");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TKosztorys", "edSym"));
    x->Pisz("XBA00001");
    x->Klawisz("Return");
    bool grupa = false;
    for (int i = 0; i < 8 && !(grupa = x->CzekajNa("edytor", "rodzaj=" + std::to_string(kRwGrupa) + " ", 3000)); ++i)
        x->Klawisz("Return");
    ASSERT_TRUE(grupa) << StanProgramu(*x);
    ASSERT_TRUE(CzekajNaDymek(*x));
    const std::string f = x->Fokus();  // "window|class|name|text"
    const std::vector<QRect> d = Dymki(*x);
    ASSERT_FALSE(d.empty());
    const QRect pole = Prostokat(x->Sonda("prostokat fokus"));
    const QRect pasek = Prostokat(x->Sonda("prostokat pasek"));
    ASSERT_FALSE(pole.isEmpty()) << f;
    ASSERT_FALSE(pasek.isEmpty()) << f;
    for (const QRect& r : d) {
        EXPECT_TRUE(Obok(r, pole)) << f;
        EXPECT_TRUE(r.top() < pole.center().y() && pole.center().y() < r.bottom())
            << "the balloon " << Tekst(r) << " stands away from its field " << Tekst(pole);
        EXPECT_FALSE(r.adjusted(10, 10, -10, -10).intersects(pasek)) << Tekst(r) << " over the hint bar";
    }
    EXPECT_EQ(x->Sonda("uklad"), "ok\n");
    x->Zrzut("balloon-editor");
    for (int i = 0; i < 4 && !x->CzekajNa("edytor", "brak", 1500); ++i) x->Klawisz("Escape");
}

// Adding the first position of a new estimate: at its type the editor drops its choice list
// and the tip "Wybierz podstawę pozycji z listy..." stands beside that list, at its height.
TEST_F(XRoadTest, TheTypeTipPointsAtTheEditorsChoiceList) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "szpak");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TKosztorys", "edSym"));
    x->Pisz("XBA00002");
    x->Klawisz("Return");
    bool grupa = false;
    for (int i = 0; i < 8 && !(grupa = x->CzekajNa("edytor", "rodzaj=" + std::to_string(kRwGrupa) + " ", 3000)); ++i)
        x->Klawisz("Return");
    ASSERT_TRUE(grupa) << StanProgramu(*x);
    x->Pisz("Grupa");
    x->Klawisz("Return");
    const std::string typ = "rodzaj=" + std::to_string(kRwPozycja) + " pole=2";
    for (int i = 0; i < 3 && !x->CzekajNa("edytor", typ, 1500); ++i) x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", typ)) << StanProgramu(*x);
    ASSERT_TRUE(x->CzekajNa("prostokat lbWyborEdytora", " ", 10000)) << "the choice list did not drop: " << x->Fokus();
    ASSERT_TRUE(CzekajNaDymek(*x));
    const QRect lista = Prostokat(x->Sonda("prostokat lbWyborEdytora"));
    const std::vector<QRect> d = Dymki(*x);
    ASSERT_EQ(d.size(), 1u) << x->Sonda("dymki");
    EXPECT_TRUE(Obok(d[0], lista));
    // Beside the list: the balloon's body reaches to within a pointer's length of its side,
    // at a height the list spans.
    const QRect body = d[0].adjusted(10, 10, -10, -10);
    const int odstep = std::min(std::abs(body.left() - lista.right()), std::abs(lista.left() - body.right()));
    EXPECT_LT(odstep, 40) << "the balloon " << Tekst(d[0]) << " is away from the list " << Tekst(lista);
    EXPECT_TRUE(body.top() < lista.bottom() && lista.top() < body.bottom())
        << "the balloon " << Tekst(d[0]) << " is not at the list's height " << Tekst(lista);
    x->Zrzut("balloon-type-list");
    for (int i = 0; i < 4 && !x->CzekajNa("edytor", "brak", 1500); ++i) x->Klawisz("Escape");
}

// The items of the start panel that show a caption, with where they lie on the screen.
std::vector<std::pair<std::string, QRect>> ElementyPanelu(TXRoad& x) {
    std::vector<std::pair<std::string, QRect>> e;
    std::istringstream in(x.Sonda("panel"));
    for (std::string linia; std::getline(in, linia);) {
        const std::size_t a = linia.find('|'), b = linia.rfind('|');
        if (a == std::string::npos || a == b || b == a + 1) continue;  // no caption
        const QRect r = Prostokat(x.Sonda("miejsce kod:" + linia.substr(0, a)));
        if (!r.isEmpty()) e.emplace_back(linia.substr(0, b), r);
    }
    return e;
}

// The start panel with a recent estimate: its tip covers none of the panel's captions (the
// recent list, the hints switch beside it), and no two balloons overlap; twice, the second
// time after the estimate was opened from the list and closed.
TEST_F(XRoadTest, TheStartPanelsTipCoversNoneOfItsCaptions) {
    ZapisanyKosztorys(*x, "balonowa", "XRB00001");
    if (HasFatalFailure()) return;
    for (int raz = 1; raz <= 2; ++raz) {
        ASSERT_TRUE(CzekajNaDymek(*x)) << "time " << raz;
        x->Zrzut("balloon-start-" + std::to_string(raz));
        const std::vector<QRect> d = Dymki(*x);
        const auto elementy = ElementyPanelu(*x);
        ASSERT_FALSE(elementy.empty()) << x->Sonda("panel");
        for (std::size_t i = 0; i < d.size(); ++i) {
            const QRect body = d[i].adjusted(10, 10, -10, -10);
            for (std::size_t j = i + 1; j < d.size(); ++j)
                EXPECT_FALSE(body.intersects(d[j].adjusted(10, 10, -10, -10)))
                    << "balloons " << Tekst(d[i]) << " and " << Tekst(d[j]) << " overlap, time " << raz;
            for (const auto& [opis, r] : elementy)
                EXPECT_FALSE(body.intersects(r))
                    << "the balloon " << Tekst(d[i]) << " covers " << opis << " " << Tekst(r) << ", time " << raz;
        }
        EXPECT_EQ(x->Sonda("uklad"), "ok\n");
        ASSERT_TRUE(x->KliknijPanel("Ostatni1"));
        ASSERT_TRUE(x->CzekajNa("kosztorys", "symbol=XRB00001"));
        if (x->CzekajNa("fokus", "TKosztPokaz|", 1500)) x->Klawisz("Escape");
        ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
        ZapiszIZamknij(*x);
        if (HasFatalFailure()) return;
    }
}

}  // namespace dymki
}  // namespace
}  // namespace lurax::test
