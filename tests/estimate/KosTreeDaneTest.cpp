// The tree of estimates without its widget: rows added as the loaders add them, look-ups by
// symbol, branches, marks and the hit test of a row.
#include "estimate/KosTreeDane.h"
#include "estimate/KosTreeUklad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lurax {
namespace {

std::vector<std::string> Symbole(TKTNodes& q) {
    std::vector<std::string> s;
    q.Reset();
    while (TKTNode* n = q.GetNext()) s.push_back(n->Symbol);
    return s;
}

std::string Wybrany(const TKosTreeDane& d) { return d.Wybrany() ? d.Wybrany()->Wezel->Symbol : "<none>"; }

// ABC with objects 01 (two estimates) and 02 (one), a standalone estimate, XYZ with one.
class KosTreeDane : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* s : {"ABC01001", "ABC01002", "ABC02001"}) d.DodajKosztorys(s, kRodzajKosztorys);
        d.DodajKosztorys("ABD00001", kRodzajSamodzielny);
        d.DodajKosztorys("XYZ01001", kRodzajKosztorys);
    }
    TKTElement* E(const char* s) { return d.ZnajdzSymbol(s); }
    std::vector<std::string> Zaznaczone() { return Symbole(*d.GetZaznaczone()); }
    TKosTreeDane d;
};

TEST_F(KosTreeDane, EstimatesBringTheirBuildingsAndObjectsInTreeOrder) {
    EXPECT_EQ(Symbole(*d.GetWszystkie()),
              (std::vector<std::string>{"ABC", "ABC01", "ABC01001", "ABC01002", "ABC02", "ABC02001", "ABD00001", "XYZ",
                                        "XYZ01", "XYZ01001"}));
    EXPECT_EQ(E("ABC01001")->Rodzic, E("ABC01"));
    EXPECT_EQ(E("ABD00001")->Rodzic, nullptr);
    EXPECT_EQ(E("ABC")->Kolor, 0x000000);
    EXPECT_EQ(E("ABC01")->Kolor, 0x008000);
    EXPECT_EQ(E("ABC01001")->Kolor, 0x800000);
    EXPECT_EQ(E("ABD00001")->Kolor, 0x000080);
    EXPECT_EQ(E("ABC01001")->Wezel->GetSymbol(), "ABC-01-001");
}

TEST_F(KosTreeDane, UstawSymbolSelectsTheDeepestMatchOrTheNextEstimate) {
    const struct {
        const char* przed;  // selected before
        const char* tekst;
        bool wynik;
        const char* wybrany;
    } przypadki[] = {
        {nullptr, "ABC01002 Roboty dachowe", true, "ABC01002"},
        {nullptr, "ABC01", true, "ABC01"},
        {nullptr, "ABC02999", true, "ABC02"},  // the object, as the estimate is unknown
        {nullptr, "ABC", true, "ABC"},
        {nullptr, "QQQ01001", false, "ABC01001"},     // nothing: the first estimate
        {"ABC01002", "QQQ01001", false, "ABC02001"},  // the next estimate after the selection
        {"XYZ01001", "QQQ01001", false, "XYZ01001"},  // none after it: the selection stays
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        d.Wybierz(p.przed ? E(p.przed) : nullptr);
        EXPECT_EQ(d.UstawSymbol(p.tekst), p.wynik);
        EXPECT_EQ(Wybrany(d), p.wybrany);
    }
    // A selected row inside closed branches is opened up to.
    EXPECT_TRUE(E("XYZ")->Rozwiniety && E("XYZ01")->Rozwiniety);
    EXPECT_GE(d.IndeksWidocznego(E("XYZ01001")), 0);
}

TEST_F(KosTreeDane, GetGalazGivesThePathToASymbolAndEverythingUnderIt) {
    EXPECT_EQ(Symbole(*d.GetGalaz("ABC01")), (std::vector<std::string>{"ABC", "ABC01", "ABC01001", "ABC01002"}));
    EXPECT_EQ(Symbole(*d.GetGalaz("ABD")), (std::vector<std::string>{"ABD00001"}));
    EXPECT_EQ(Symbole(*d.GetGalaz("ABC01002")), (std::vector<std::string>{"ABC", "ABC01", "ABC01002"}));
}

TEST_F(KosTreeDane, MarkingGoesDownTheBranchAndClearingUpTheAncestors) {
    d.UstawZaznaczenie(E("ABC"), true);
    EXPECT_EQ(Zaznaczone(), (std::vector<std::string>{"ABC", "ABC01", "ABC01001", "ABC01002", "ABC02", "ABC02001"}));
    EXPECT_FALSE(d.Przelacz(E("ABC01002")));
    EXPECT_EQ(Zaznaczone(), (std::vector<std::string>{"ABC01001", "ABC02", "ABC02001"}));
    EXPECT_TRUE(TKosTreeDane::ZaznaczonyPonizej(E("ABC")));
    EXPECT_FALSE(TKosTreeDane::ZaznaczonyPonizej(E("XYZ")));
    d.ZaznaczWszystkie(false);
    EXPECT_TRUE(Zaznaczone().empty());
}

TEST_F(KosTreeDane, ARangeTakesEveryRowBetweenInEitherDirectionHiddenOnesToo) {
    // From ABC01002 back to ABC01 (the tree is closed: the estimates are hidden).
    d.ZaznaczZakres(E("ABC01002"), E("ABC01"), true);
    EXPECT_EQ(Zaznaczone(), (std::vector<std::string>{"ABC01", "ABC01001", "ABC01002"}));
    // Clearing a row clears its object too, which leaves nothing marked.
    d.ZaznaczZakres(E("ABC01001"), E("ABC01002"), false);
    EXPECT_EQ(Zaznaczone(), std::vector<std::string>{});
}

TEST_F(KosTreeDane, TheDictionarySourceMarksAnOpenRowAlone) {
    d.Typ = TKosTreeType::kttSlownik;
    d.Rozwin(E("ABC"), true);
    d.Przelacz(E("ABC"));
    EXPECT_EQ(Zaznaczone(), std::vector<std::string>{"ABC"});
    d.Przelacz(E("XYZ"));  // closed: with its branch
    EXPECT_EQ(Zaznaczone(), (std::vector<std::string>{"ABC", "XYZ", "XYZ01", "XYZ01001"}));
}

TEST_F(KosTreeDane, ARemovedRowsNodeWaitsAmongTheOrphansUntilClear) {
    TKTNode* n = E("ABC02001")->Wezel;
    d.Usun(E("ABC02"));
    EXPECT_EQ(n->Item, nullptr);
    EXPECT_EQ(d.ZnajdzSymbol("ABC02001"), nullptr);
    EXPECT_EQ(d.Sieroty(), 2);
    n->SetNazwa("still readable");
    EXPECT_EQ(n->GetNazwa(), "still readable");
    d.Clear();
    EXPECT_EQ(d.Sieroty(), 0);
    EXPECT_TRUE(d.IsEmpty());
}

TEST_F(KosTreeDane, UstawDaneLoadsTheNodeAndBuildsItsHeaderSearchText) {
    TKTNode* b = E("ABC")->Wezel;
    EXPECT_FALSE(b->Zaladowany());
    b->UstawDane("Szkola\r\nnr 3", "Krakow\r\nul. Dluga 1");
    EXPECT_TRUE(b->Zaladowany());
    std::vector<std::string> linie;
    for (const TKTLinia* l = b->Slot(0); l; l = l->Nastepna) linie.push_back(l->Tekst);
    EXPECT_EQ(linie, (std::vector<std::string>{"bud:\tSzkola  nr 3", "adr:\tKrakow  ul. Dluga 1"}));
    EXPECT_EQ(b->Slot(1), TKTNode::kPusty);
    EXPECT_EQ(b->GetOpis(), "Szkola\r\nnr 3\r\n\r\nKrakow\r\nul. Dluga 1");
}

TEST(KosTreeNodes, PoppingUnderTheCursorMovesItToTheNextNode) {
    TKTNode a(nullptr, 3, "A"), b(nullptr, 3, "B"), c(nullptr, 3, "C");
    TKTNodes q;
    q.PushBack(&b);
    q.PushBack(&c);
    q.PushFront(&a);
    q.Reset();
    EXPECT_EQ(q.GetNext(), &a);
    EXPECT_EQ(q.Pop(), &a);
    EXPECT_EQ(q.GetNext(), &b);
    EXPECT_EQ(q.GetNext(), &c);
    EXPECT_EQ(q.GetNext(), nullptr);
    EXPECT_EQ(q.Count(), 2);
}

TEST(KosTreeUklad, HitTestGivesTheRowPartForEachColumnSwitch) {
    // Width 600 with a 16-pixel scroll arrow: right = 584 - right margin.
    const struct {
        bool daty, ikonka, chk;
        int x;
        std::uint8_t rodzaj;
        int poziom;
        int czesc;
    } przypadki[] = {
        {false, false, false, -1, 3, 2, kCzescBrak},
        {false, false, false, 5, 3, 2, kCzescLewy},     // left margin 10
        {false, false, false, 576, 3, 2, kCzescPrawy},  // right margin 10: right = 574
        {false, false, false, 590, 3, 2, kCzescBrak},   // past the right margin
        {false, false, false, 18, 1, 0, kCzescPlus},    // building box at 20
        {false, false, false, 36, 2, 1, kCzescPlus},    // object box at 36
        {false, false, false, 36, 3, 2, kCzescBrak},    // no box for an estimate
        {false, false, false, 60, 3, 2, kCzescSymbol},
        {false, false, false, 200, 3, 2, kCzescNazwa},   // name from 10 + 20 + 125 = 155
        {true, false, false, 320, 3, 2, kCzescDataUtw},  // right columns from 574 - 265 = 309
        {true, false, false, 450, 3, 2, kCzescDataMod},
        {true, false, false, 450, 1, 0, kCzescBrak},   // only estimates have the right columns
        {true, true, false, 560, 4, 0, kCzescIkonka},  // from 574 - 21 - 265 = 288: icon at 553
        {true, true, true, 560, 3, 2, kCzescChkMrk},   // from 267: icon 532..553, check 553..574
        {false, true, true, 540, 3, 2, kCzescIkonka},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.x);
        TKosTreeUklad u;
        u.Szerokosc = 600;
        u.MarginesLewy = 10;
        u.MarginesPrawy = 10;
        u.WyswietlDaty = p.daty;
        u.WyswietlIkonke = p.ikonka;
        u.WyswietlChkMrk = p.chk;
        EXPECT_EQ(u.HitTest(p.x, true, p.poziom, p.rodzaj), p.czesc);
    }
    TKosTreeUklad u;
    u.Szerokosc = 600;
    EXPECT_EQ(u.HitTest(100, false, 0, 3), kCzescBrak);  // no row at that height
}

}  // namespace
}  // namespace lurax
