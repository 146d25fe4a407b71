// The estimate window's row part on a real grid: the current object kept across a rebuild,
// finding an object's row (exposing it), the search hit, the row being added, marking, the
// hit test and the posted rebuild of a stale map.
#include "support/EstimateGridFixture.h"

#include "core/CpLiteral.h"
#include "estimate/KosztEdytorStan.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "ui/grid/LurGrid.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <vector>

using namespace lurax;
using namespace lurax::testing;

namespace {

struct OknoWierszy {
    MaleKosztorysy d;
    FakeKosztorysOkno okno;
    TLurGrid grid;
    std::unique_ptr<TKosztorysWiersze> w;
    TGrupa* g1 = nullptr;
    TGrupa* g2 = nullptr;
    TPozycja* a = nullptr;
    TPozycja* b = nullptr;

    OknoWierszy() {
        g1 = d.Grupa("1");
        a = d.PozycjaRMS(g1);
        d.Linia(a, "2");
        g2 = d.Grupa("2");
        b = d.PozycjaRMS(g2);
        d.Policz();
        okno.K = &d.k;
        okno.Podsumowania = false;
        grid.resize(900, 400);
        w = std::make_unique<TKosztorysWiersze>(okno, grid);
        w->UstawSzerokoscStrzalki(17);
        Odswiez();
    }
    void Odswiez() {
        d.Policz();
        w->Wymiary().Zmierz();
        w->UstawUklad(true);
        w->PrzebudujWiersze(true);
    }
    TRodzajWiersza Rodzaj(int row) {
        TRodzajWiersza r;
        TWermatObj* o;
        w->RodzajWiersza(row, r, o);
        return r;
    }
    TWermatObj* Obiekt(int row) {
        TRodzajWiersza r;
        TWermatObj* o;
        w->RodzajWiersza(row, r, o);
        return o;
    }
};

}  // namespace

// Rows: 0 N, 1 G1, 2 a, 3-8 its content, 9 G2, 10 b, 11-16 its content.
TEST(KosztorysWiersze, CurrentObjectStaysCurrentAcrossARebuild) {
    OknoWierszy o;
    ASSERT_EQ(o.grid.RowCount(), 17);
    ASSERT_EQ(o.Obiekt(10), o.b);
    o.grid.SetRow(10);
    o.a->setFlaga(0, true);  // its content goes
    o.w->PrzebudujWiersze(false);
    EXPECT_EQ(o.grid.Row(), 4);
    EXPECT_EQ(o.Obiekt(o.grid.Row()), o.b);
    EXPECT_EQ(o.w->TrybNaglowka(), 2);
    EXPECT_EQ(o.grid.RowHeights(0), 26);
    EXPECT_EQ(o.grid.RowHeights(4), 24);
}

TEST(KosztorysWiersze, SzukajWierszaExposesTheObject) {
    OknoWierszy o;
    TPozSrodek* u = o.b->Srodki().GetItem(2);
    o.b->setFlaga(0, true);
    o.g2->setFlaga(0, true);
    o.w->PrzebudujWiersze(true);
    ASSERT_EQ(o.w->ZnajdzWiersz(0, false, u, Rodzaje({rwSrodek})), -1);
    EXPECT_TRUE(o.w->SzukajWiersza(u, true));
    EXPECT_FALSE(o.b->getFlaga(0));
    EXPECT_FALSE(o.g2->getFlaga(0));
    EXPECT_EQ(o.Obiekt(o.grid.Row()), u);

    // A line shown only in its list: the position's row, and the list opened at the line.
    TSkladnik* l = o.a->Skladniki().GetItem(1);
    o.w->UstawSzerokoscStrzalki(17);
    o.grid.resize(440, 400);
    o.w->UstawUklad(true);
    ASSERT_TRUE(o.w->Wymiary().Kompaktowy());
    EXPECT_TRUE(o.w->SzukajWiersza(l, false));
    EXPECT_EQ(o.Obiekt(o.grid.Row()), o.a);
    EXPECT_EQ(o.okno.LinieSkladnikow, std::vector<int>{0});

    TSrodek* zasob = o.d.k.Srodki().Srodek(1);
    try {
        o.w->SzukajWiersza(zasob, false);
        FAIL();
    } catch (const EWermatError& e) {
        EXPECT_EQ(std::string(e.what()), "TKosztorys.SzukajWiersza - Nieprawidłowy typ obiektu"_cp);
    }
}

TEST(KosztorysWiersze, SearchHitFindsTheDeepestPosition) {
    OknoWierszy o;
    TPozycja* pod = o.b->PozycjeScal().DodajNowa();
    pod->setNumer(3);
    o.b->setNumer(7);
    o.Odswiez();
    o.w->ZnalezioneMiejsce("2:7.3");
    EXPECT_EQ(o.Obiekt(o.grid.Row()),
              o.b->PoliczonaJako == 0 || o.b->PoliczonaJako == 3 ? static_cast<TWermatObj*>(pod) : o.b);
    o.w->ZnalezioneMiejsce("2:7.9");
    EXPECT_EQ(o.Obiekt(o.grid.Row()), o.b);
    o.w->ZnalezioneMiejsce("1");
    EXPECT_EQ(o.Obiekt(o.grid.Row()), o.g1);
    // A content hit opens nothing while the prices window is not registered.
    const int przed = o.grid.Row();
    o.w->ZnalezioneMiejsce("[2:Cement]");
    EXPECT_EQ(o.grid.Row(), przed);
}

TEST(KosztorysWiersze, RowBeingAddedAndTheNextRebuild) {
    OknoWierszy o;
    o.w->WstawWiersz(9, rwPozycja);
    EXPECT_EQ(o.grid.RowCount(), 18);
    EXPECT_EQ(o.Rodzaj(9), rwNowy);
    EXPECT_EQ(o.Obiekt(9), nullptr);
    EXPECT_EQ(o.grid.RowHeights(9), 24);
    EXPECT_EQ(o.grid.Row(), 9);
    EXPECT_EQ(o.Rodzaj(10), rwGrupa);
    o.w->PrzebudujWiersze(true);
    EXPECT_EQ(o.grid.RowCount(), 17);
}

// The window's side of a rebuild: a row editor that adds a row of `rodzaj` at `wiersz`, and
// what the rebuild reports.
struct EdytorDopisuje final : IKosztEdytor, IOknoWierszy {
    bool pracuje = true;
    int wiersz = -1, rodzaj = rwPozycja, naglowki = 0;
    std::vector<int> zmiany;

    bool Pracuje() const override { return pracuje; }
    int TrybEdytora() const override { return 1; }
    int Pole() const override { return 1; }
    int RodzajEdytowany() const override { return rodzaj; }
    bool MoznaWybrac() const override { return false; }
    std::string OpisWyboru() const override { return {}; }
    bool PoleRMS() const override { return false; }
    bool PoleOpisu() const override { return false; }
    bool JestRusztowanie() const override { return false; }
    char LiteraTypu() const override { return ' '; }
    bool Dopisywanie() const override { return true; }
    bool DopisywanieCiagle() const override { return false; }
    IKosztEdytor* EdytorWierszy() const override { return const_cast<EdytorDopisuje*>(this); }
    TKosztEdytorOkno* EdytorSiatkiJesli() override { return nullptr; }
    int WierszEdytora() const override { return wiersz; }
    void NaglowekPoPrzebudowie() override { ++naglowki; }
    void WierszZmieniony(int row) override { zmiany.push_back(row); }
};

// A changed estimate rebuilds the rows and puts the row being added back under the editor; a
// new width with the same layout rebuilds nothing; without an estimate the rows go.
TEST(KosztorysWiersze, RebuildKeepsTheRowBeingAdded) {
    OknoWierszy o;
    EdytorDopisuje e;
    o.w.reset();
    o.w = std::make_unique<TKosztorysWiersze>(o.okno, e, o.grid);
    o.w->UstawSzerokoscStrzalki(17);
    o.Odswiez();
    e.wiersz = 11;
    o.okno.Stan.WierszeNieaktualne = true;
    o.w->KosztorysZmieniony();
    EXPECT_FALSE(o.okno.Stan.WierszeNieaktualne);
    EXPECT_EQ(o.grid.RowCount(), 18);
    EXPECT_EQ(o.Rodzaj(11), rwNowy);
    EXPECT_EQ(o.Obiekt(11), nullptr);
    EXPECT_EQ(o.Obiekt(10), o.b);
    EXPECT_EQ(o.grid.Row(), 11);
    EXPECT_TRUE(o.w->CzyEdytowany(11));
    EXPECT_FALSE(o.w->CzyEdytowany(10));
    EXPECT_EQ(e.naglowki, 1);
    EXPECT_EQ(e.zmiany, std::vector<int>{11});

    o.w->Przebuduj(false);
    EXPECT_EQ(e.naglowki, 1);
    EXPECT_EQ(o.grid.RowCount(), 18);

    // The editor idle: the rebuild keeps no row for it.
    e.pracuje = false;
    o.w->Przebuduj(true);
    EXPECT_EQ(o.grid.RowCount(), 17);
    EXPECT_EQ(e.naglowki, 2);

    o.okno.K = nullptr;
    o.w->Przebuduj(true);
    EXPECT_EQ(e.naglowki, 2);
    EXPECT_LT(o.grid.RowCount(), 17);
}

TEST(KosztorysWiersze, StartingToMarkClearsAndRefreshes) {
    OknoWierszy o;
    o.a->setFlaga(3, true);
    o.okno.ZrodloWolne = false;
    EXPECT_FALSE(o.w->RozpocznijZaznaczanie());
    o.okno.ZrodloWolne = true;
    EXPECT_TRUE(o.w->RozpocznijZaznaczanie());
    EXPECT_TRUE(o.okno.Stan.ZaznaczanieDoKopii);
    EXPECT_TRUE(o.okno.Stan.BrakZaznaczen);
    EXPECT_EQ(o.okno.ZrodloUstawione, 1);
    EXPECT_EQ(o.okno.OdswiezeniaKolorow, 1);
    EXPECT_TRUE(o.w->RozpocznijZaznaczanie());  // already on
    o.w->ZaznaczWiersz(2, true);
    EXPECT_TRUE(o.w->CzyZaznaczony(2));
    EXPECT_TRUE(o.w->CzyZaznaczony(3));
    o.w->ZaznaczWiersz(4, false);  // a total row: not a row that marks
    EXPECT_TRUE(o.w->CzyZaznaczony(2));
    o.w->ZaznaczWiersz(5, false);  // a resource row clears its position too
    EXPECT_FALSE(o.w->CzyZaznaczony(2));
    EXPECT_TRUE(o.w->CzyZaznaczony(3));
}

TEST(KosztorysWiersze, FieldUnderAPointOfTheGrid) {
    OknoWierszy o;
    const TKosztWymiary& w = o.w->Wymiary();
    const int y = o.grid.CellRect(0, 2).Top + 5;
    int pole;
    TWermatObj* obj;
    TRodzajWiersza rodzaj;
    int row;
    o.w->PoleWPunkcie((w.Pozycja.Symbol.L + w.Pozycja.Symbol.R) / 2, y, pole, obj, rodzaj, row);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(rodzaj, rwPozycja);
    EXPECT_EQ(obj, o.a);
    EXPECT_EQ(pole, 3);
    o.w->PoleWPunkcie(5, 5, pole, obj, rodzaj, row);
    EXPECT_EQ(rodzaj, rwNagKoszt);
    EXPECT_EQ(pole, 1);
}

// A map that the model moved away from answers nothing and rebuilds itself once the
// current handler has returned.
TEST(KosztorysWiersze, StaleMapIsRebuiltLater) {
    OknoWierszy o;
    o.d.Pozycja(o.g2);
    EXPECT_EQ(o.Rodzaj(2), rwNull);
    EXPECT_TRUE(o.okno.Stan.WierszeNieaktualne);
    QCoreApplication::processEvents();
    EXPECT_EQ(o.Rodzaj(2), rwPozycja);
    EXPECT_EQ(o.grid.RowCount(), 18);
    EXPECT_FALSE(o.okno.Stan.WierszeNieaktualne);
}

TEST(KosztorysWiersze, GoingToRowsAndShowingContent) {
    OknoWierszy o;
    o.grid.resize(900, 175);  // row 9 below the screen while the top row is 0
    o.w->PrzebudujWiersze(true);
    o.grid.SetRow(0);
    EXPECT_TRUE(o.w->IdzDoWiersza(false, rwGrupa));
    EXPECT_EQ(o.grid.Row(), 1);
    EXPECT_TRUE(o.w->IdzDoObiektu(false, rwPozycja, o.b));
    EXPECT_EQ(o.Obiekt(o.grid.Row()), o.b);
    EXPECT_FALSE(o.w->IdzDoWiersza(false, rwGrupa));
    EXPECT_EQ(o.w->ZnajdzOdBiezacego(true, Rodzaje({rwGrupa})), 9);

    // The first position's content is brought into view, the position staying visible.
    o.grid.SetRow(2);
    o.grid.SetTopRow(0);
    ASSERT_LT(o.grid.TopRow() + o.grid.VisibleRowCount(), 10);
    o.w->PokazZawartoscPozycji();
    EXPECT_GE(o.grid.TopRow() + o.grid.VisibleRowCount(), 10);
    EXPECT_LE(o.grid.TopRow(), 2);
}
