// The scaffolding working time dialog by keys: crew compositions and idle factors filled
// from the reference service's tables at the first show (overlapping ranges: the later row
// wins) while given ones stay, refused crew and quantity values, the size unit list, and the
// money of two links worked through to the scaffolding item's quantity and value.
#include "OknoPozycjiFixture.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "estimate/KosztDM.h"
#include "estimate/dialogs/item/uKosztRusztowanie.h"
#include "support/CalculationFixture.h"
#include "ui/HintBar.h"
#include "ui/edit/LurEdit.h"
#include "ui/LurBtn.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/vcl/VclColor.h"

#include <QAbstractButton>

namespace lurax {
namespace {

using testing::Kosztorys;

// An estimate with a scaffolding item and served items whose labour hours are their norm.
struct Budowa {
    Kosztorys d;
    TPozycja* ruszt;
    Budowa() {
        ruszt = d.Pozycja(1);
        ruszt->setTyp(kTypSprzet);
        ruszt->setTypSymbol('Z', "4801-01");
        ruszt->CenaT().setWlasna(true);
        ruszt->CenaT().setCenaWlasna(2);
    }
    TRusztPozycja* Link(const std::string& symbol, Extended godziny, Single sklad, Single wsp) {
        TPozycja* p = d.Pozycja(1);
        p->setSymbol(symbol);
        d.Uzyj(p, kTypRobocizna, godziny, 10, 0, 0, "149");
        auto* r = ruszt->Rusztowanie()->Add(new TRusztPozycja(*p));
        r->SkladZespolu = sklad;
        r->WspPrzestoju = wsp;
        return r;
    }
    TRusztLista& Lista() { return *ruszt->Rusztowanie(); }
};

class KosztRusztowanieTest : public test::OknoPozycjiFixture {
protected:
    TKosztRusztowanie* Okno(Budowa& b, TKosztDM* dm = nullptr) {
        auto* f = TLurForm::Create<TKosztRusztowanie>(host.get());
        f->Lista = &b.Lista();
        f->Symbol = "4801-01";
        f->Nazwa = "Rusztowanie";
        f->KosztDM = dm;
        f->OnPoAkceptacji = [this] { ++akceptacje; };
        f->OnPoAnulowaniu = [this] { ++anulowania; };
        okno = f;
        return Pokaz(f);
    }
    QPointer<TKosztRusztowanie> okno;
    int akceptacje = 0, anulowania = 0;
};

// Two links of 10 and 5 machine hours (crew 1, idle factor 1) and size 3: sum 15, total
// 45, the scaffolding item's quantity; at its own price of 2.00 per unit it is worth 90.
TEST_F(KosztRusztowanieTest, TwoLinksGiveTheSumTheTotalAndTheItemsQuantity) {
    Budowa b;
    b.Link("0202-01-03-01-00", 10, 1, 1);
    b.Link("0202-01-04-01-00", 5, 1, 1);
    b.Lista().setIloscNor(3);
    TKosztRusztowanie* f = Okno(b);
    ASSERT_EQ(f->grid->RowCount(), 5);
    EXPECT_EQ(f->TekstKomorki(5, 0), "10,00");
    EXPECT_EQ(f->TekstKomorki(8, 2), "15,000");
    EXPECT_EQ(f->TekstKomorki(8, 3), "3,000");
    EXPECT_EQ(f->TekstKomorki(8, 4), "45,000");
    EXPECT_EQ(f->TekstKomorki(4, 4), NaKodWewn("Czas pracy rusztowania :"_cp));
    f->hb->AcceptButton()->click();
    Czekaj();
    EXPECT_FALSE(okno);
    EXPECT_EQ(akceptacje, 1);
    EXPECT_EQ(anulowania, 0);
    EXPECT_KW(b.ruszt->Ilosc(), 45);
    b.d.Policz();
    EXPECT_KW(b.ruszt->WartosciPoz().Ogolem, 90);
}

TEST_F(KosztRusztowanieTest, RefusedCrewAndQuantityValues) {
    Budowa b;
    b.Link("0202-01-03-01-00", 10, 2, 1);
    TKosztRusztowanie* f = Okno(b);
    Klawisz(Qt::Key_Return);
    ASSERT_TRUE(f->edPoz->Editing());
    EXPECT_EQ(f->edPoz->ActiveField, 4);
    EXPECT_TRUE(f->btnPrzywroc->isEnabled());
    Pisz("2");  // the item has 1
    Klawisz(Qt::Key_Return);
    EXPECT_EQ(f->edPoz->ActiveField, 4);
    ASSERT_TRUE(f->edPoz->FieldEditor() && f->edPoz->FieldEditor()->CurrentPopup());
    EXPECT_EQ(f->edPoz->FieldEditor()->CurrentPopup()->Lines().front(), "Nie można wpisać większej wartości,"_cp);
    EXPECT_EQ(f->edPoz->FieldEditor()->CurrentPopup()->Lines().back(), "niż podana w samej pozycji (1,000) !"_cp);
    f->edPoz->SetEditText("0,5");
    Klawisz(Qt::Key_Return);
    ASSERT_EQ(f->edPoz->ActiveField, 6);
    f->edPoz->SetEditText("0");
    Klawisz(Qt::Key_Return);
    EXPECT_EQ(f->edPoz->ActiveField, 6);  // a crew of 0 is refused
    f->edPoz->SetEditText("4");
    Klawisz(Qt::Key_Return);
    Klawisz(Qt::Key_Return);
    EXPECT_FALSE(f->edPoz->Editing());
    const TRusztPozycja& l = *b.Lista().GetItem(1);
    EXPECT_KW(l.getIlosc(), 0.5L);
    EXPECT_EQ(l.SkladZespolu, 4);
    // 10 h for the whole item, half of it counted: 5 / (4 x 1).
    EXPECT_EQ(f->TekstKomorki(8, 0), "1,250");
    Klawisz(Qt::Key_Escape);
    EXPECT_FALSE(okno);
    EXPECT_EQ(anulowania, 1);
}

TEST_F(KosztRusztowanieTest, ASizeUnitOtherThanPiecesOrHoursOpensTheUnitList) {
    Budowa b;
    b.Link("0202-01-03-01-00", 10, 1, 1);
    TKosztRusztowanie* f = Okno(b);
    f->grid->SetRow(2);  // the size row (the sum row cannot be chosen)
    Klawisz(Qt::Key_Return);
    ASSERT_TRUE(f->edWlk->Editing());
    EXPECT_EQ(f->edWlk->ActiveField, 7);
    f->edWlk->SetEditText("033");
    Klawisz(Qt::Key_Return);
    EXPECT_TRUE(f->lbJM->isVisible());
    Klawisz(Qt::Key_Escape);
    f->edWlk->SetEditText("020");
    Klawisz(Qt::Key_Return);
    Pisz("2");
    Klawisz(Qt::Key_Return);
    EXPECT_EQ(b.Lista().getSJM(), "020");
    EXPECT_KW(b.Lista().getIloscNor(), 2);
    EXPECT_EQ(f->TekstKomorki(8, 3), "20,000");
}

// The row editors show what they edit whole: the item's Polish name in its own letters (the
// strip paints it as it paints the same name handed over in cp1250), the unit code's three
// digits in their box and both units of the unit list.
TEST_F(KosztRusztowanieTest, RowEditorsShowTheNameTheUnitCodeAndBothUnitsWhole) {
    Budowa b;
    b.Link("0202-01-03-01-00", 10, 1, 1)->Pozycja().setNazwa(NaKodWewn("Ściany z cegieł, grubość 1 cegły"_cp));
    TKosztRusztowanie* f = Okno(b);
    Klawisz(Qt::Key_Return);
    ASSERT_TRUE(f->edPoz->Editing());
    const QImage jakJest = f->edPoz->grab().toImage();
    std::vector<std::string> v = f->edPoz->WartosciPol();
    v[3] = ZKoduWewn(v[3]);
    f->edPoz->PolaKoduWewn.clear();
    f->edPoz->SetWartosciPol(v);
    EXPECT_TRUE(jakJest == f->edPoz->grab().toImage()) << "the name in the strip has other letters";
    Klawisz(Qt::Key_Escape);

    f->grid->SetRow(2);
    Klawisz(Qt::Key_Return);
    ASSERT_TRUE(f->edWlk->Editing());
    ASSERT_EQ(f->edWlk->ActiveField, 7);
    TCustomLurEdit* kod = f->edWlk->FieldEditor();
    ASSERT_TRUE(kod);
    EXPECT_GE(kod->width(), QFontMetrics(kod->font()).horizontalAdvance(QStringLiteral("000")));
    Klawisz(Qt::Key_F4);
    ASSERT_TRUE(f->lbJM->isVisible());
    EXPECT_GE(f->lbJM->viewport()->height(), 2 * f->lbJM->sizeHintForRow(0)) << "a unit hides in the list";
}

// Up and Down in a row editor take the row as Enter through its last field would and move
// the selection: the typed value is kept, a refused one keeps its field; the size row's Up
// goes back over the sum row to the last link.
TEST_F(KosztRusztowanieTest, ArrowsInTheRowEditorsTakeTheRowAndMove) {
    Budowa b;
    b.Link("0202-01-03-01-00", 10, 1, 1);
    b.Link("0202-01-04-01-00", 5, 1, 1);
    TKosztRusztowanie* f = Okno(b);
    Klawisz(Qt::Key_Return);
    ASSERT_TRUE(f->edPoz->Editing());
    f->edPoz->SetEditText("0,5");
    Klawisz(Qt::Key_Down);
    EXPECT_FALSE(f->edPoz->Editing());
    EXPECT_EQ(f->grid->Row(), 1);
    EXPECT_KW(b.Lista().GetItem(1)->getIlosc(), 0.5L);

    Klawisz(Qt::Key_Return);
    ASSERT_TRUE(f->edPoz->Editing());
    f->edPoz->SetEditText("9");  // the item has 1
    Klawisz(Qt::Key_Up);
    EXPECT_TRUE(f->edPoz->Editing()) << "a refused quantity left its field";
    EXPECT_EQ(f->grid->Row(), 1);
    f->edPoz->SetEditText("0,25");
    Klawisz(Qt::Key_Up);
    EXPECT_FALSE(f->edPoz->Editing());
    EXPECT_EQ(f->grid->Row(), 0);
    EXPECT_KW(b.Lista().GetItem(2)->getIlosc(), 0.25L);

    f->grid->SetRow(3);  // the size row
    Klawisz(Qt::Key_Return);
    ASSERT_TRUE(f->edWlk->Editing());
    f->edWlk->SetEditText("055");
    Klawisz(Qt::Key_Up);
    EXPECT_FALSE(f->edWlk->Editing());
    EXPECT_EQ(f->grid->Row(), 1);
    EXPECT_EQ(b.Lista().getSJM(), "055");
}

// The sum, size and total labels are one text each: no column line crosses them, in the
// grid nor in the size row's editor, while the link rows keep their lines.
TEST_F(KosztRusztowanieTest, SummaryLabelsRunOverTheirCellsWithoutColumnLines) {
    Budowa b;
    b.Link("0202-01-03-01-00", 10, 1, 1);
    TKosztRusztowanie* f = Okno(b);
    f->grid->SetRow(2);
    f->grid->clearFocus();  // the size row painted as the others, not selected
    const QImage siatka = f->grid->viewport()->grab().toImage();
    const QColor linia = ToQColor(clSilver);
    auto linia_w = [&](const QImage& obraz, int x, int y) { return obraz.pixelColor(x, y) == linia; };
    for (int kol : {3, 4, 5, 6, 7}) {
        const TGridRect link = f->grid->CellRect(kol, 0);
        const int x = link.Right, yLink = (link.Top + link.Bottom) / 2;
        EXPECT_TRUE(linia_w(siatka, x, yLink)) << "no line right of column " << kol << " in a link row";
        for (int wiersz = 1; wiersz <= 3; ++wiersz) {
            const TGridRect r = f->grid->CellRect(kol, wiersz);
            const bool etykieta = kol < TKosztRusztowanie::OstatniaKolumnaEtykiety(wiersz - 1);
            EXPECT_EQ(linia_w(siatka, x, (r.Top + r.Bottom) / 2), !etykieta) << "column " << kol << ", row " << wiersz;
        }
    }

    f->grid->setFocus();
    Klawisz(Qt::Key_Return);
    ASSERT_TRUE(f->edWlk->Editing());
    const QImage pasek = f->edWlk->grab().toImage();
    const QColor pionowa = ToQColor(f->edWlk->Colors.VertLines);
    const int y = f->edWlk->BaseHeight() / 2;
    for (int pole = 1; pole <= 6; ++pole)
        EXPECT_NE(pasek.pixelColor(f->edWlk->FieldLeft(pole), y), pionowa) << "a line left of field " << pole;
    EXPECT_EQ(pasek.pixelColor(f->edWlk->FieldLeft(8), y), pionowa) << "the size field lost its line";
}

class KosztRusztowanieSerwisTest : public KosztRusztowanieTest {
protected:
    void TearDown() override {
        KosztRusztowanieTest::TearDown();
        dm.reset();
    }
    test::SerwisKatalogu serwis;
    std::unique_ptr<TKosztDM> dm = std::make_unique<TKosztDM>();
};

TEST_F(KosztRusztowanieSerwisTest, ZeroCrewAndIdleFactorsComeFromTheTablesOthersStay) {
    Budowa b;
    b.Link("0202-01-03-01-00", 10, 0, 0);
    b.Link("0202-01-06-01-00", 10, 0, 0);  // two ranges: the later row wins
    b.Link("0202-01-07-01-00", 10, 7, 1.5f);
    b.Link("0201-02-01-01-00", 10, 0, 0);  // in no range
    TKosztRusztowanie* f = Okno(b, dm.get());
    struct Oczekiwane {
        Single sklad, wsp;
    };
    const Oczekiwane o[] = {{3, 0.85f}, {4, 0.85f}, {7, 1.5f}, {0, 0.85f}};
    // Sorted by group and number: the order they were added in.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b.Lista().GetItem(i + 1)->SkladZespolu, o[i].sklad) << i;
        EXPECT_FLOAT_EQ(b.Lista().GetItem(i + 1)->WspPrzestoju, o[i].wsp) << i;
    }
    EXPECT_EQ(f->SkladZespolu("0202-01-06-01-00"), 4);
    EXPECT_FLOAT_EQ(static_cast<float>(f->WspPrzestoju()), 0.85f);  // "48", then "4801"
}

}  // namespace
}  // namespace lurax
