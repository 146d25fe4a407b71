// Parts of the estimate window built on the window's model alone, with no window: the update
// panel and the grid's rows read the mode, the roles, the marking, the row map and the row
// editor from the model, so a change to the model is what the part sees next.
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Model.h"
#include "estimate/qt/uKosztorys_Przyciski.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "engine/WermatMgr.h"
#include "estimate/KosztEdytorStan.h"
#include "estimate/KosztorysTryby.h"
#include "support/EstimateGridFixture.h"
#include "ui/grid/LurGrid.h"
#include "ui/uLurForm.h"

#include <gtest/gtest.h>

#include <memory>

using namespace lurax;
using namespace lurax::testing;

namespace {

// A row editor standing in a position's coefficients field.
class EdytorWPolu : public IKosztEdytor {
public:
    bool Pracuje() const override { return true; }
    int TrybEdytora() const override { return 2; }
    int Pole() const override { return 4; }
    int RodzajEdytowany() const override { return rwPozycja; }
    bool MoznaWybrac() const override { return true; }
    std::string OpisWyboru() const override { return "KNR"; }
    bool PoleRMS() const override { return true; }
    bool PoleOpisu() const override { return false; }
    bool JestRusztowanie() const override { return false; }
    char LiteraTypu() const override { return ' '; }
    bool Dopisywanie() const override { return false; }
    bool DopisywanieCiagle() const override { return false; }
};

// The model of a window in the update mode over a small estimate's rows: a group and a
// position with its uses.
struct ModelBezOkna {
    MaleKosztorysy d;
    FakeKosztorysOkno okno;
    TLurGrid grid;
    TLurForm forma;
    TKontrolkiKosztorysu kontrolki;
    TModelKosztorysu m{forma, kontrolki};
    int wierszPozycji = -1;

    ModelBezOkna() {
        d.PozycjaRMS(d.Grupa("1"));
        d.Policz();
        okno.K = &d.k;
        grid.resize(800, 300);
        m.WermatMgr = std::make_unique<TWermatMgr>();
        m.Wiersze = std::make_unique<TKosztorysWiersze>(okno, grid);
        m.Wiersze->Wymiary().Zmierz();
        m.Wiersze->UstawUklad(true);
        m.Wiersze->PrzebudujWiersze(true);
        m.Tryb.Zmien(kTrybAktualizacja);
        for (int row = 0; row < grid.RowCount() && wierszPozycji < 0; ++row) {
            TRodzajWiersza r;
            TWermatObj* o = nullptr;
            m.Wiersze->RodzajWiersza(row, r, o);
            if (r == rwPozycja) wierszPozycji = row;
        }
    }
};

}  // namespace

TEST(KosztorysModel, TheUpdatePanelFollowsTheModelWithoutAWindow) {
    ModelBezOkna t;
    TKosztorysPrzyciski przyciski(t.m);
    ASSERT_GE(t.wierszPozycji, 0);

    TStanAktualizacji s = przyciski.Stan(t.wierszPozycji);
    EXPECT_EQ(s.Tryb, kTrybAktualizacja);
    EXPECT_EQ(s.Rodzaj, rwPozycja);
    EXPECT_TRUE(s.JestPozycja);
    EXPECT_FALSE(s.Rozliczanie || s.KopiaKonwersji || s.ZaznaczanieDoKopii || s.EdytorPracuje);
    EXPECT_FALSE(przyciski.Podpowiedz(t.wierszPozycji).empty());

    // What other parts change in the model is what the panel reads next.
    t.m.Rozliczanie = t.m.KopiaKonwersji = true;
    t.m.Stan.ZaznaczanieDoKopii = t.m.Stan.WyborRusztowania = true;
    t.m.Tryb.Zmien(kTrybOtwieranie);
    s = przyciski.Stan(t.wierszPozycji);
    EXPECT_EQ(s.Tryb, kTrybOtwieranie);
    EXPECT_TRUE(s.Rozliczanie && s.KopiaKonwersji && s.ZaznaczanieDoKopii && s.WyborRusztowania);

    // The row editor installed in the model: its field decides, and the key text waits.
    EdytorWPolu edytor;
    t.m.Edytor = &edytor;
    s = przyciski.Stan(t.wierszPozycji);
    EXPECT_TRUE(s.EdytorPracuje && s.PoleRMS && s.MoznaWybrac);
    EXPECT_EQ(s.OpisWyboru, "KNR");
    EXPECT_EQ(przyciski.Podpowiedz(t.wierszPozycji), "");
}

// The events that cross parts reach only the listeners the window wired; a model without
// them (a part's test) takes the calls and does nothing.
TEST(KosztorysModel, EventsReachTheWiredListenersOnly) {
    TLurForm forma;
    TKontrolkiKosztorysu kontrolki;
    TModelKosztorysu m(forma, kontrolki);
    m.ZmianaWiersza(3);
    m.StanZmieniony();
    m.WejdzWTryb(kTrybNowy);
    EXPECT_EQ(m.Kosztorys(), nullptr);
    EXPECT_FALSE(m.EdytorPracuje() || m.CzekaATH());

    std::vector<int> wiersze, tryby;
    m.OnZmianaWiersza = [&](int row) { wiersze.push_back(row); };
    m.OnWejdzWTryb = [&](int tryb) { tryby.push_back(tryb); };
    m.ZmianaWiersza(3);
    m.WejdzWTryb(kTrybNowy);
    EXPECT_EQ(wiersze, std::vector<int>{3});
    EXPECT_EQ(tryby, std::vector<int>{kTrybNowy});
}

// The grid's rows ask the model across a rebuild: the row being added under the editor comes
// back at the row the model keeps, and the header and the current row's listeners hear of it.
TEST(KosztorysModel, TheRowsAskTheModelAcrossARebuild) {
    ModelBezOkna t;
    ASSERT_GE(t.wierszPozycji, 0);
    t.m.Wiersze = std::make_unique<TKosztorysWiersze>(t.okno, t.m.PytaniaWierszy(), t.grid);
    t.m.Wiersze->PrzebudujWiersze(true);
    const int wierszy = t.grid.RowCount();
    struct EdytorDopisu : EdytorWPolu {
        bool Dopisywanie() const override { return true; }
    } edytor;
    int naglowki = 0;
    std::vector<int> zmiany;
    t.m.OnPrzebudowa = [&] { ++naglowki; };
    t.m.OnZmianaWiersza = [&](int row) { zmiany.push_back(row); };
    t.m.Edytor = &edytor;
    t.m.WierszEdytowany = t.wierszPozycji + 1;

    t.m.Wiersze->Przebuduj(true);
    EXPECT_EQ(t.grid.RowCount(), wierszy + 1);
    TRodzajWiersza r;
    TWermatObj* o = nullptr;
    t.m.Wiersze->RodzajWiersza(t.wierszPozycji + 1, r, o);
    EXPECT_EQ(r, rwNowy);
    EXPECT_TRUE(t.m.Wiersze->CzyEdytowany(t.wierszPozycji + 1));
    EXPECT_EQ(naglowki, 1);
    EXPECT_EQ(zmiany, std::vector<int>{t.grid.Row()});

    // The editor gone from the model: the next rebuild keeps no row for it.
    t.m.Edytor = nullptr;
    t.m.Wiersze->Przebuduj(true);
    EXPECT_EQ(t.grid.RowCount(), wierszy);
    EXPECT_EQ(naglowki, 2);
}

// Another estimate window's state is reached from its form while its model lives, and from
// no other form.
TEST(KosztorysModel, AnotherWindowsModelIsFoundFromItsFormWhileItLives) {
    TLurForm forma, inna;
    TKontrolkiKosztorysu kontrolki, inneKontrolki;
    TModelKosztorysu m(forma, kontrolki);
    auto drugi = std::make_unique<TModelKosztorysu>(inna, inneKontrolki);
    EXPECT_EQ(TModelKosztorysu::ModelOkna(&forma), &m);
    EXPECT_EQ(TModelKosztorysu::ModelOkna(&inna), drugi.get());
    EXPECT_EQ(TModelKosztorysu::ModelOkna(nullptr), nullptr);
    drugi.reset();
    EXPECT_EQ(TModelKosztorysu::ModelOkna(&inna), nullptr);
    EXPECT_EQ(TModelKosztorysu::ModelOkna(&forma), &m);
}
