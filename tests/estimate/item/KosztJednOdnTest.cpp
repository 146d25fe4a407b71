// The reference units dialog by keys on an estimate of an in-memory store: a new estimate's
// main unit typed in place, an unknown code opening the unit list, deleting the main unit,
// moving the third unit to the top, and the update bracket with its undo step on every way
// the window ends.
#include "OknoPozycjiFixture.h"

#include "core/CpLiteral.h"
#include "core/Katalogi.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/WermatMgr.h"
#include "estimate/dialogs/item/uKosztJednOdn.h"
#include "support/FakeWermatStore.h"
#include "support/TempDir.h"
#include "ui/LurBtn.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"

namespace lurax {
namespace {

class KosztJednOdnTest : public test::OknoPozycjiFixture {
protected:
    void SetUp() override {
        OknoPozycjiFixture::SetUp();
        ResetProgramState();
        KatalogDanych = tmp.Path() + "/";
        mgr.Nowy("ABC12345");
    }
    void TearDown() override {
        OknoPozycjiFixture::TearDown();
        ResetProgramState();
    }
    TKosztJednOdn* Okno(QObject* wlasciciel = nullptr) {
        auto* f = TLurForm::Create<TKosztJednOdn>(wlasciciel ? wlasciciel : host.get());
        f->WermatMgr = &mgr;
        f->OnZamkniecie = [this] { ++zamkniecia; };
        okno = f;
        return Pokaz(f);
    }
    TJednOdnies& J() { return mgr.getWermat().JednOdnies(); }
    // Main unit 020 x 10, then 050 x 20 and 060 x 30.
    void TrzyJednostki() {
        J().setSJMx(0, "020");
        J().setIloscx(0, 10);
        for (int n : {1, 2}) {
            J().DodajJednostke(n);
            J().setSJMx(n, n == 1 ? "050" : "060");
            J().setIloscx(n, n * 10 + 10);
        }
    }
    std::vector<std::string> Kody() {
        std::vector<std::string> k;
        for (int w = 0; w < okno->grid->RowCount(); ++w) k.push_back(okno->grid->Cells(0, w));
        return k;
    }

    test::TempDir tmp;
    test::FakeWermatStore store;
    TWermatMgr mgr;
    QPointer<TKosztJednOdn> okno;
    int zamkniecia = 0;
};

TEST_F(KosztJednOdnTest, F7OnANewEstimateEditsTheMainUnitInPlace) {
    TKosztJednOdn* f = Okno();
    EXPECT_EQ(f->grid->RowCount(), 1);
    EXPECT_FALSE(f->bPopraw->isEnabled());
    Klawisz(Qt::Key_F7);
    ASSERT_TRUE(f->editor->Editing());
    EXPECT_EQ(f->grid->RowCount(), 1);
    EXPECT_TRUE(f->bWybor->isEnabled());
    Pisz("998");  // no such unit: refused, the list opens
    Klawisz(Qt::Key_Return);
    EXPECT_TRUE(f->lbJM->isVisible());
    EXPECT_EQ(f->editor->ActiveField, 0);
    // The units read as the estimate shows them, with their superscripts.
    EXPECT_EQ(f->lbJM->findItems(QString::fromUtf8("050 - m²"), Qt::MatchExactly).size(), 1);
    EXPECT_EQ(f->lbJM->findItems(QString::fromUtf8("060 - m³"), Qt::MatchExactly).size(), 1);
    Klawisz(Qt::Key_Escape);
    EXPECT_FALSE(f->lbJM->isVisible());
    ASSERT_TRUE(f->editor->Editing());
    f->editor->SetEditText("020");
    Klawisz(Qt::Key_Return);
    EXPECT_EQ(f->editor->WartosciPol()[1], "szt");
    Pisz("12,5");
    Klawisz(Qt::Key_Return);
    EXPECT_FALSE(f->editor->Editing());
    EXPECT_EQ(J().getSJMx(0), "020");
    EXPECT_EQ(J().getIloscx(0), 12.5L);
    EXPECT_EQ(J().GetCount(), 0);
    EXPECT_EQ(f->grid->Cells(2, 0), "12,500");
    EXPECT_TRUE(f->bPopraw->isEnabled());
}

TEST_F(KosztJednOdnTest, DeletingTheMainUnitPromotesTheFirstAdditional) {
    TrzyJednostki();
    TKosztJednOdn* f = Okno();
    EXPECT_EQ(Kody(), (std::vector<std::string>{"020", "050", "060"}));
    prompter.answers = {mrNie, mrTak};
    Klawisz(Qt::Key_F8);
    EXPECT_EQ(Kody().size(), 3u);
    Klawisz(Qt::Key_F8);
    EXPECT_EQ(prompter.boxes.back().text, "Czy usunąć jednostkę ?"_cp);
    EXPECT_EQ(Kody(), (std::vector<std::string>{"050", "060"}));
    EXPECT_EQ(J().getIloscx(0), 20);
    EXPECT_EQ(f->grid->SelColor(), 0x808080);
}

TEST_F(KosztJednOdnTest, F11OnTheThirdUnitMakesItTheMainOneAndCloses) {
    TrzyJednostki();
    TKosztJednOdn* f = Okno();
    f->grid->SetRow(2);
    Klawisz(Qt::Key_F11);
    EXPECT_FALSE(okno);
    EXPECT_EQ(J().getSJMx(0), "060");
    EXPECT_EQ(J().getSJMx(1), "020");
    EXPECT_EQ(J().getSJMx(2), "050");
    EXPECT_EQ(zamkniecia, 1);
}

TEST_F(KosztJednOdnTest, AddingBelowTheCurrentRowInsertsAnAdditionalUnit) {
    TrzyJednostki();
    Okno();
    Klawisz(Qt::Key_F7);  // below row 0
    okno->editor->SetEditText("033");
    Klawisz(Qt::Key_Return);
    Pisz("4");
    Klawisz(Qt::Key_Return);
    EXPECT_EQ(Kody(), (std::vector<std::string>{"020", "033", "050", "060"}));
    EXPECT_EQ(J().getIloscx(1), 4);
    Klawisz(Qt::Key_F7);  // cancelled: the inserted row goes again
    Klawisz(Qt::Key_Escape);
    EXPECT_EQ(Kody().size(), 4u);
}

// Esc in the quantity of a new unit goes back to its code with the row kept; Esc in the code
// gives the row up.
TEST_F(KosztJednOdnTest, EscInANewUnitGoesBackToItsCodeFirst) {
    TrzyJednostki();
    Okno();
    Klawisz(Qt::Key_F7);
    okno->editor->SetEditText("033");
    Klawisz(Qt::Key_Return);
    ASSERT_EQ(okno->editor->ActiveField, 2);
    Pisz("4");
    Klawisz(Qt::Key_Escape);
    ASSERT_TRUE(okno->editor->Editing());
    EXPECT_EQ(okno->editor->ActiveField, 0);
    EXPECT_EQ(Kody().size(), 4u);
    Klawisz(Qt::Key_Escape);
    EXPECT_FALSE(okno->editor->Editing());
    EXPECT_EQ(Kody(), (std::vector<std::string>{"020", "050", "060"}));
    EXPECT_EQ(J().GetCount(), 2);
}

// A new unit below the last one, its code refused and the list left by Esc, then the row
// given up: the units the estimate holds are all still listed, the current row where it was.
TEST_F(KosztJednOdnTest, GivingUpANewUnitAfterTheListKeepsTheUnitsAbove) {
    TrzyJednostki();
    Okno();
    okno->grid->SetRow(2);
    Klawisz(Qt::Key_F7);
    Pisz("998");
    Klawisz(Qt::Key_Return);
    ASSERT_TRUE(okno->lbJM->isVisible());
    Klawisz(Qt::Key_Escape);
    ASSERT_TRUE(okno->editor->Editing());
    Klawisz(Qt::Key_Escape);
    EXPECT_FALSE(okno->editor->Editing());
    EXPECT_EQ(Kody(), (std::vector<std::string>{"020", "050", "060"}));
    EXPECT_EQ(okno->grid->Row(), 2);
    EXPECT_EQ(J().GetCount(), 2);
}

TEST_F(KosztJednOdnTest, TheBracketClosesOnEveryEndAndAnUnchangedRunLeavesNoUndoStep) {
    TWermat2& k = mgr.getWermat();
    const int kopie = mgr.IloscKopii();
    Okno();
    EXPECT_EQ(k.PoziomAktualizacji(), 1);
    EXPECT_EQ(mgr.IloscKopii(), kopie + 1);
    Klawisz(Qt::Key_Escape);
    EXPECT_FALSE(okno);
    EXPECT_EQ(k.PoziomAktualizacji(), 0);
    EXPECT_EQ(mgr.IloscKopii(), kopie);
    EXPECT_EQ(zamkniecia, 1);

    // An owner freed with the window open: the change keeps its undo step.
    auto* wlasciciel = TLurForm::Create<TLurForm>(host.get());
    Pokaz(wlasciciel);
    Okno(wlasciciel);
    Klawisz(Qt::Key_F7);
    okno->editor->SetEditText("020");
    Klawisz(Qt::Key_Return);
    Klawisz(Qt::Key_Return);
    EXPECT_EQ(J().getSJMx(0), "020");
    delete wlasciciel;
    Czekaj();
    EXPECT_FALSE(okno);
    EXPECT_EQ(k.PoziomAktualizacji(), 0);
    EXPECT_EQ(mgr.IloscKopii(), kopie + 1);
    EXPECT_EQ(mgr.getKopia(kopie).Opis, "Zmiana jednostek odn. kosztorysu"_cp);
    EXPECT_EQ(zamkniecia, 2);
}

}  // namespace
}  // namespace lurax
