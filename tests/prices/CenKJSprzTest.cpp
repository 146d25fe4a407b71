// The one-off equipment costs window: the level by "?" and by symbol with its label, blank
// costs on groups and without a level, Up and Down over units only, costs corrected into an
// own level (the service's refuses), and J of the equipment window opening and repositioning
// the one window.
#include "CenMaterFixture.h"

#include "catalogs/zbioryCen_Symbole.h"
#include "prices/CenPoziomy.h"
#include "prices/CenSprzet.h"
#include "prices/qt/uCenKJSprz.h"
#include "prices/qt/uCenSprzet.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"

#include <QLabel>

namespace lurax {
namespace {

class CenKJSprzTest : public test::CenMaterFixture {
protected:
    void SetUp() override {
        test::CenMaterFixture::SetUp();
        ResetUstawienSprzet();
        RejestrujOknaSprzetu();
    }
    void TearDown() override {
        for (const char* k : {"TCenSprzet", "TCenPoziomy", "TCenSzukaj", "TCenKJSprz"}) WindowFactory().Wyrejestruj(k);
        ResetUstawienSprzet();
        test::CenMaterFixture::TearDown();
    }
    std::vector<TCenKJSprz*> Okna() {
        std::vector<TCenKJSprz*> w;
        for (QWidget* x : host->findChildren<QWidget*>())
            if (auto* f = dynamic_cast<TCenKJSprz*>(x)) w.push_back(f);
        return w;
    }
    TCenKJSprz* Otworz() {
        auto* f = TLurForm::Create<TCenKJSprz>(host.get());
        f->show();
        host->ActivateChild(f);
        Czekaj([f] { return f->Zbior()->Active(); });
        Chwila();
        f->grid->setFocus();
        return f;
    }
    static std::string Inde(TCenKJSprz* f) { return f->TekstKomorki(TCenKJSprz::kIndeks); }
};

TEST_F(CenKJSprzTest, LevelsCostsAndMoves) {
    *UstawieniaSprzet().PozCenSJ = "?";
    TCenKJSprz* f = Otworz();
    // "?" takes the last SJ level of the list.
    EXPECT_EQ(f->Poziom(), "SJ241R");
    EXPECT_TRUE(f->lblPoziom->text().startsWith("SJ241R - "));
    ASSERT_TRUE(f->Zbior()->FindKey({"11101"}));
    EXPECT_EQ(f->TekstKomorki(TCenKJSprz::kMont), "500,00");
    EXPECT_EQ(f->TekstKomorki(TCenKJSprz::kTra2), "6,50");
    // Up and Down go from unit to unit over the group rows.
    Klawisz(f->grid, Qt::Key_Down);
    EXPECT_EQ(Inde(f), "21101");
    Klawisz(f->grid, Qt::Key_Up);
    EXPECT_EQ(Inde(f), "11101");
    ASSERT_TRUE(f->Zbior()->FindKey({"2"}));
    EXPECT_EQ(f->TekstKomorki(TCenKJSprz::kMont), "");
    // The service's level keeps its costs.
    ASSERT_TRUE(f->Zbior()->FindKey({"11101"}));
    prompter.boxes.clear();
    Klawisz(f->grid, Qt::Key_Return);
    ASSERT_TRUE(f->Edycja());
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Chwila();
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().text, TekstTylkoDoOdczytu());
    // An own level takes the corrected costs.
    DodajPoziom("SJ061X", "Moje koszty");
    f->UstawPoziom("SJ061X");
    EXPECT_EQ(*UstawieniaSprzet().PozCenSJ, "SJ061X");
    ASSERT_TRUE(f->Zbior()->FindKey({"21101"}));
    Klawisz(f->grid, Qt::Key_Return);
    ASSERT_TRUE(f->Edycja());
    auto* e = static_cast<TCustomLurEdit*>(f->editor->FieldEditor());
    e->SelectAll();
    QTest::keyClicks(e, "120");
    for (int i = 0; i < 4 && f->Edycja(); ++i) Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Chwila();
    auto t = NowyZbiorPozCen("SJ061X");
    t->ReadOnly = true;
    t->Aktywuj();
    ASSERT_TRUE(t->ZnajdzKlucz("21101"));
    EXPECT_EQ(t->PoleFloat(2), 120);
    t->Zamknij();
    // "BRAK" switches the level off: blank costs and no correcting.
    f->UstawPoziom("BRAK");
    ASSERT_TRUE(f->Zbior()->FindKey({"11101"}));
    EXPECT_EQ(f->TekstKomorki(TCenKJSprz::kMont), "");
    EXPECT_FALSE(f->bPopraw->isEnabled());
    // A symbol the list does not know is named so.
    f->UstawPoziom("SJ999X");
    EXPECT_EQ(f->lblPoziom->text(), "SJ999X - BRAK NAZWY !");
}

TEST_F(CenKJSprzTest, JOfTheEquipmentWindowOpensAndRepositions) {
    auto* s = TLurForm::Create<TCenSprzet>(host.get());
    s->show();
    host->ActivateChild(s);
    Czekaj([s] { return s->Zbior()->Active(); });
    Chwila();
    ASSERT_TRUE(s->Zbior()->FindKey({"21101"}));
    Klawisz(s->grid, Qt::Key_J);
    ASSERT_EQ(Okna().size(), 1u);
    TCenKJSprz* k = Okna()[0];
    Czekaj([k] { return k->Zbior()->Active(); });
    Chwila();
    EXPECT_EQ(Inde(k), "21101");
    host->ActivateChild(s);
    s->grid->setFocus();
    ASSERT_TRUE(s->Zbior()->FindKey({"51101"}));
    Klawisz(s->grid, Qt::Key_J);
    ASSERT_EQ(Okna().size(), 1u);
    EXPECT_EQ(Inde(k), "51101");
}

}  // namespace
}  // namespace lurax
