// The price multiplication dialog against the reference service: the quarter's coefficients
// inherited down the catalogue, a typed factor, the range taken from "od" when "do" is empty,
// zero source prices skipped, and a target that is not the user's refused.
#include "CenMaterFixture.h"

#include "catalogs/zbCen.h"
#include "core/Prompter.h"
#include "core/ext_Liczby.h"
#include "prices/qt/uCenMatLicz.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurLiczba.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

namespace lurax {
namespace {

class CenMatLiczTest : public test::CenMaterFixture {
protected:
    TCenMatLicz* Dialog() {
        auto* d = TLurForm::Create<TCenMatLicz>(host.get());
        d->Zrodlo = "MA241R";
        d->Cel = "MA000W";
        d->Kwartal = "1";
        d->zbMater->Dzis = [] { return EncodeDate(2024, 1, 15); };
        d->show();
        Czekaj([d] { return d->zbMater->Active(); });
        return d;
    }
    static double Cena(const char* inde) {
        TZbCenMA l;
        l.SetZbiorTabela("MA000W");
        l.Open();
        return static_cast<double>(l.Cena(inde));
    }
};

TEST_F(CenMatLiczTest, MultipliesByInheritedCoefficientsOrATypedFactor) {
    TCenMatLicz* d = Dialog();
    // The coefficient 1,020 of assortment 15101 reaches its material; "do" takes "od".
    d->edSymbOd->SetText("15101");
    d->edSymbDo->SetText("");
    d->edSymbOdExit();
    EXPECT_EQ(Trim(d->edSymbDo->Text()), "15101");
    prompter.answers = {mrOk, mrOk};
    EXPECT_EQ(d->PomnozCeny(), 1);
    EXPECT_NEAR(Cena("1510101"), 0.55 * 1.02, 0.006);
    EXPECT_EQ(prompter.boxes.back().text, "Operacja zakończona.\rPrzeliczono 1 cen."_cp);

    // A typed factor over a whole branch: materials without a source price are neither
    // written nor counted.
    d->rbMnozWsp2->setChecked(true);
    d->edMnozWsp->SetLiczba(2);
    d->edSymbOd->SetText("15");
    d->edSymbDo->SetText("15");
    prompter.answers = {mrOk, mrOk};
    EXPECT_EQ(d->PomnozCeny(), 5);
    EXPECT_NEAR(Cena("1520101"), 170.0, 0.001);
    EXPECT_NEAR(Cena("1560101"), 640.0, 0.001);
    EXPECT_EQ(Cena("1550101"), 0.0);

    // Anuluj at the confirmation changes nothing.
    prompter.answers = {mrAnuluj};
    EXPECT_EQ(d->PomnozCeny(), -1);
    EXPECT_NEAR(Cena("1520101"), 170.0, 0.001);
}

TEST_F(CenMatLiczTest, LevelBoxesKeepTheirPrefixWhileTyped) {
    // The user types the four characters after the fixed "MA", in either box, over a
    // selected symbol or into an empty box; a small letter comes out capital.
    TCenMatLicz* d = Dialog();
    struct TPrzypadek {
        TLurEdit* pole;
        const char* przed;
        const char* klawisze;
        const char* po;
    };
    for (const TPrzypadek& p :
         {TPrzypadek{d->edMnozCen1, "MA241R", "241m", "MA241M"}, TPrzypadek{d->edMnozCen2, "MA241R", "000W", "MA000W"},
          TPrzypadek{d->edMnozCen1, "MA", "241R", "MA241R"}, TPrzypadek{d->edMnozCen2, "MA241R", "MA000W", "MA000W"}}) {
        p.pole->SetText(p.przed);
        p.pole->setFocus();
        p.pole->SelectAll();
        QTest::keyClicks(p.pole, p.klawisze);
        EXPECT_EQ(p.pole->Text(), p.po) << p.klawisze;
    }
    // The typed pair is what the run reads and what the materials window keeps.
    d->edSymbOd->SetText("15101");
    d->edSymbDo->SetText("15101");
    prompter.answers = {mrOk, mrOk};
    EXPECT_EQ(d->PomnozCeny(), 1);
    EXPECT_EQ(d->Zrodlo, "MA241R");
    EXPECT_EQ(d->Cel, "MA000W");
}

// "inny:" chosen with the arrow from "wg kolumny WSP" hands the keyboard to the factor; a
// factor typed there and left by the range's Alt letter is the one the run multiplies by.
TEST_F(CenMatLiczTest, FactorChosenByArrowAndLeftByAltLetterIsUsed) {
    TCenMatLicz* d = Dialog();
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    d->rbMnozWsp1->setFocus();
    QTest::keyClick(d->rbMnozWsp1, Qt::Key_Down);
    ASSERT_TRUE(d->rbMnozWsp2->isChecked());
    QTest::qWait(20);
    ASSERT_EQ(QApplication::focusWidget(), d->edMnozWsp);
    QTest::keyClicks(d->edMnozWsp, "1,1");
    d->edSymbOd->setFocus(Qt::ShortcutFocusReason);
    QTest::qWait(20);
    EXPECT_NEAR(static_cast<double>(d->edMnozWsp->Liczba()), 1.1, 1e-9);
    d->edSymbOd->SetText("15201");
    d->edSymbDo->SetText("15201");
    prompter.answers = {mrOk, mrOk};
    EXPECT_EQ(d->PomnozCeny(), 1);
    EXPECT_NEAR(Cena("1520101"), 93.5, 0.001);
}

TEST_F(CenMatLiczTest, OnlyAnOwnLevelTakesTheResults) {
    TCenMatLicz* d = Dialog();
    d->edMnozCen2->SetText("MA241M");
    d->edSymbOd->SetText("15");
    EXPECT_THROW(d->PomnozCeny(), EKatalogTylkoDoOdczytu);
    d->edMnozCen2->SetText("MA000W");
    d->edMnozCen1->SetText("MA9Z9Z");
    EXPECT_THROW(d->PomnozCeny(), ESafeException);
    EXPECT_TRUE(prompter.boxes.empty());
}

// A run shows its prices at once in the materials window that opened the dialog, while the
// dialog stays in front of it with the keyboard.
TEST_F(CenMatLiczTest, TheOpenersColumnShowsTheComputedPricesAtOnce) {
    TCenMater* f = Otworz({}, false, [](TCenMater* w) { w->UstawPoziom(1, "MA000W"); });
    NaIndeks(f, "1510101");
    f->PoziomSerwisowy = 2;
    f->bLiczenieClick();
    TCenMatLicz* d = nullptr;
    Czekaj([&d] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* l = dynamic_cast<TCenMatLicz*>(w)) d = l;
        return d && d->zbMater->Active();
    });
    d->edMnozCen1->SetText("MA241R");
    d->edMnozCen2->SetText("MA000W");
    d->rbMnozWsp2->setChecked(true);
    d->edMnozWsp->SetLiczba(3);
    d->edSymbOd->SetText("15101");
    d->edSymbDo->SetText("15101");
    prompter.answers = {mrOk, mrOk};
    ASSERT_EQ(d->PomnozCeny(), 1);
    EXPECT_NEAR(Cena("1510101"), 0.55 * 3, 0.001);
    EXPECT_EQ(Inde(f), "1510101");
    EXPECT_EQ(f->Zbior()->CenaTekst(1), "1,65");
    d->close();
}

}  // namespace
}  // namespace lurax
