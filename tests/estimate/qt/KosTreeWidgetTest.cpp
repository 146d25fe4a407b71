// The tree of estimates as the user drives it: keys, the mouse on the row parts, marking with
// the right button, and what a marked row looks like.
#include "estimate/qt/kostree/KosTree.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "ui/vcl/LurApplication.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace lurax {
namespace {

class KosTreeWidget : public ::testing::Test {
protected:
    void SetUp() override {
        t = std::make_unique<TKosTree>();
        t->resize(700, 300);
        TKosTreeDane& d = t->Dane();
        for (const char* s : {"ABC01001", "ABC01002", "ABC02001", "XYZ01001"}) d.DodajKosztorys(s, kRodzajKosztorys);
        d.Dla([](TKTElement* e) { e->Wezel->UstawDane("nazwa " + e->Wezel->Symbol, {}); });
        t->Zaznaczanie = true;
        t->show();
        t->Wybierz(E("ABC"));
    }
    TKTElement* E(const char* s) { return t->Dane().ZnajdzSymbol(s); }
    std::string Wybrany() const { return t->GetSymbol(); }
    std::vector<std::string> Zaznaczone() {
        std::vector<std::string> s;
        auto q = t->GetZaznaczone();
        while (TKTNode* n = q->Pop()) s.push_back(n->Symbol);
        return s;
    }
    QPoint Punkt(const char* symbol, int x = 80) { return {x, t->ProstokatWiersza(E(symbol)).center().y()}; }
    void Prawy(const char* symbol, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::mouseClick(t->viewport(), Qt::RightButton, m, Punkt(symbol));
    }
    std::unique_ptr<TKosTree> t;
};

TEST_F(KosTreeWidget, NumpadStarOpensEverythingThenClosesEverything) {
    QTest::keyClick(t.get(), Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(t->Dane().Widoczne().size(), 9u);
    EXPECT_FALSE(t->WszystkieZwiniete());
    QTest::keyClick(t.get(), Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_TRUE(t->WszystkieZwiniete());
    EXPECT_EQ(t->Dane().Widoczne().size(), 2u);
    // With a modifier it is an ordinary character.
    QTest::keyClick(t.get(), Qt::Key_Asterisk, Qt::KeypadModifier | Qt::ControlModifier);
    EXPECT_TRUE(t->WszystkieZwiniete());
}

// Closing everything must not leave the selection on a hidden row (Enter would act on it), and
// the owner renews what shows the state ("Rozwiń"/"Zwiń") from the tree's events.
TEST_F(KosTreeWidget, NumpadStarClosingEverythingSelectsTheTopRowAndTellsTheOwner) {
    std::vector<std::string> zdarzenia;
    t->OnExpanded = [&](TKosTree*, TKTElement* e) { zdarzenia.push_back("+" + e->Wezel->Symbol); };
    t->OnCollapsed = [&](TKosTree*, TKTElement* e) { zdarzenia.push_back("-" + e->Wezel->Symbol); };
    QTest::keyClick(t.get(), Qt::Key_Asterisk, Qt::KeypadModifier);
    t->Wybierz(E("ABC01002"));
    QTest::keyClick(t.get(), Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_TRUE(t->WszystkieZwiniete());
    EXPECT_EQ(Wybrany(), "ABC");
    EXPECT_GE(t->Dane().IndeksWidocznego(t->Dane().Wybrany()), 0);
    EXPECT_EQ(zdarzenia, (std::vector<std::string>{"+ABC", "-ABC"}));
}

TEST_F(KosTreeWidget, InsertMarksAndMovesDownCharactersAreSwallowedTabGoesToTheOwner) {
    t->Zaznaczanie = false;
    int pytania = 0;
    t->OnStartZaznacz = [&](QObject*) { ++pytania; };  // declines: marking stays off
    QTest::keyClick(t.get(), Qt::Key_Insert);
    EXPECT_EQ(pytania, 1);
    EXPECT_TRUE(Zaznaczone().empty());
    t->OnStartZaznacz = [&](QObject*) { t->Zaznaczanie = true; };
    QTest::keyClick(t.get(), Qt::Key_Insert);
    EXPECT_EQ(Zaznaczone(), (std::vector<std::string>{"ABC", "ABC01", "ABC01001", "ABC01002", "ABC02", "ABC02001"}));
    EXPECT_EQ(Wybrany(), "XYZ");
    QTest::keyClicks(t.get(), "ABC");  // no incremental search
    EXPECT_EQ(Wybrany(), "XYZ");
    int tab = 0;
    t->OnKeyDown = [&](QObject*, int& key, TShiftState) { tab += key == Qt::Key_Tab; };
    QTest::keyClick(t.get(), Qt::Key_Tab);
    EXPECT_EQ(tab, 1);
}

// An owner's key handler that fails: a message for the user passes as it is, to be shown in
// its plain box; any other failure comes wrapped with the tree's name for the error report.
TEST_F(KosTreeWidget, KeyHandlerFailuresPassPlainMessagesAndWrapTheRest) {
    struct Przypadek {
        bool bezpieczny;
        std::string tekst;
    } przypadki[] = {{true, "Nie zaznaczono żadnego kosztorysu !"_cp}, {false, "Błąd w TKosTree.WndProc, msg=$6\r"_cp}};
    for (const Przypadek& p : przypadki) {
        t->OnKeyDown = [&](QObject*, int&, TShiftState) {
            if (p.bezpieczny) throw ESafeException("Nie zaznaczono żadnego kosztorysu !"_cp);
            throw Exception("zepsute");
        };
        std::exception_ptr blad;
        LurApplication::SetExceptionHandler([&](QObject*, std::exception_ptr e) { blad = e; });
        QTest::keyClick(t.get(), Qt::Key_F8);
        LurApplication::SetExceptionHandler({});
        ASSERT_TRUE(blad) << p.tekst;
        try {
            std::rethrow_exception(blad);
        } catch (const ESafeException& e) {
            EXPECT_TRUE(p.bezpieczny) << e.Message();
            EXPECT_EQ(e.Message(), p.tekst);
        } catch (const Exception& e) {
            EXPECT_FALSE(p.bezpieczny) << e.Message();
            EXPECT_EQ(e.Message().rfind(p.tekst, 0), 0u) << e.Message();
        }
    }
}

TEST_F(KosTreeWidget, RightClickMarksAndOpensTheBranchShiftRightClickMarksARange) {
    Prawy("ABC");
    EXPECT_EQ(Wybrany(), "ABC");
    EXPECT_TRUE(E("ABC")->Rozwiniety && E("ABC01")->Rozwiniety && E("ABC02")->Rozwiniety);
    Prawy("ABC01002");  // clearing one estimate clears its object and building
    EXPECT_EQ(Zaznaczone(), (std::vector<std::string>{"ABC01001", "ABC02", "ABC02001"}));
    // From ABC01002 (selected, unmarked) to ABC01: all take the clicked row's opposite state.
    Prawy("ABC01", Qt::ShiftModifier);
    EXPECT_EQ(Wybrany(), "ABC01");
    EXPECT_EQ(Zaznaczone(), (std::vector<std::string>{"ABC01", "ABC01001", "ABC01002", "ABC02", "ABC02001"}));
}

TEST_F(KosTreeWidget, LeftButtonOnTheBoxOpensTheRowReleaseOnTheIconOrSpaceReports) {
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, Punkt("ABC", 10));
    EXPECT_TRUE(E("ABC")->Rozwiniety);
    EXPECT_EQ(Wybrany(), "ABC");  // the box does not select
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, Punkt("ABC", 10));
    EXPECT_FALSE(E("ABC")->Rozwiniety);

    t->SetWyswietlIkonke(true);
    t->Wybierz(E("ABC01001"));
    int ikonki = 0;
    t->OnIkonkaClick = [&](QObject*) { ++ikonki; };
    const TKosTreeKolumny k = t->ObliczKolumny(E("ABC01001"));
    const QPoint ikonka = Punkt("ABC01001", k.IkonkaOd + 5);
    EXPECT_EQ(t->HitTest(ikonka.x(), ikonka.y()), kCzescIkonka);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, ikonka);
    EXPECT_EQ(ikonki, 1);
    // Pressed on the icon, released on the name: nothing.
    QTest::mousePress(t->viewport(), Qt::LeftButton, Qt::NoModifier, ikonka);
    QTest::mouseRelease(t->viewport(), Qt::LeftButton, Qt::NoModifier, Punkt("ABC01001", k.NazwaOd + 5));
    EXPECT_EQ(ikonki, 1);
    // The space bar on an estimate, as the icon's hint offers; not on an object.
    QTest::keyClick(t.get(), Qt::Key_Space);
    EXPECT_EQ(ikonki, 2);
    t->Wybierz(E("ABC01"));
    QTest::keyClick(t.get(), Qt::Key_Space);
    EXPECT_EQ(ikonki, 2);
}

TEST_F(KosTreeWidget, AMarkedRowIsRedAndAClosedBranchHidingOneIsUnderlined) {
    auto czerwone = [&](const char* symbol) {
        const QImage img = t->viewport()->grab().toImage();
        const QRect r = t->ProstokatWiersza(E(symbol));
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                n += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
        return n;
    };
    EXPECT_EQ(czerwone("XYZ"), 0);
    t->Dane().UstawZaznaczenie(E("XYZ01001"), true);
    const int podkreslenie = czerwone("XYZ");  // closed over a marked estimate
    EXPECT_GT(podkreslenie, 0);
    t->Dane().UstawZaznaczenie(E("XYZ"), true);
    EXPECT_GT(czerwone("XYZ"), 0);
}

}  // namespace
}  // namespace lurax
