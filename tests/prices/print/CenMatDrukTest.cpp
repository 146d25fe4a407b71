// The range dialog of the materials list: opened by F2 in the materials window with the
// window's branch and price columns, the kind buttons with the prices box and the range,
// and "Dalej" showing the preview of the list the dialog's fields describe.
#include "CenMatDrukFixture.h"
#include "support/WidgetProbe.h"

#include "core/ext_Kody.h"
#include "prices/print/CenWydrukMater.h"
#include "prices/print/qt/RejestracjaCenDruk.h"
#include "prices/print/qt/uCenMatDruk.h"
#include "print/qt/estimate/RejestracjaWydrukowKosztorysu.h"
#include "print/qt/EmfViewer.h"
#include "print/qt/estimate/WidokWydrukow.h"
#include "print/qt/estimate/uWydrukiPodglad.h"
#include "support/Golden.h"
#include "support/LinieWydruku.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"

#include <QCheckBox>
#include <QRadioButton>

namespace lurax {
namespace {

using testing::LinieWydruku;
using testing::Razem;

class CenMatDrukTest : public test::CenMatDrukFixture {
protected:
    // The base set-up runs first: it adds the own article to the temporary account, and Dialog()
    // needs that catalogue to open its data set. Both registrations must be done before a test
    // body, since Dialog() asks the window factory for its class by name.
    void SetUp() override {
        test::CenMatDrukFixture::SetUp();
        RejestrujOknaDrukuCen();
        RejestrujOknaWydrukowKosztorysu();
    }
    void TearDown() override {
        WindowFactory().Wyrejestruj("TCenMatDruk");
        test::CenMatDrukFixture::TearDown();
    }
    // Windows land in the host whatever their owner.
    template <class T>
    static T* Znajdz() {
        return test::ZnajdzOkno<T>();
    }
    // The dialog as the materials window opens it on an article with two price columns.
    TCenMatDruk* Dialog() {
        TZadanieOkna z("", "0210101");
        // Price columns are numbered from one in the data set, so the second entry here is what
        // GetCennik(2) must return.
        z.Dane = std::vector<std::string>{"MA241R", "MA241M", ""};
        auto* d = dynamic_cast<TCenMatDruk*>(WindowFactory().Klasa("TCenMatDruk")->Utworz(z));
        Chwila();
        return d;
    }
    // "Dalej": the preview's printout, built as the preview builds it.
    static std::vector<std::string> Dalej(TCenMatDruk* d) {
        // The button's handler is called directly. Without a preview or a materials printout the
        // result is an empty list, so the caller's comparison fails instead of reading through a
        // null pointer. These checks cannot be fatal ones, because a fatal assertion needs a
        // function returning void.
        d->hbAccept(nullptr);
        Chwila();
        auto* p = Znajdz<TWydrukiPodglad>();
        if (!p || !p->Wydruk) return {};
        EXPECT_EQ(p->Caption(), "WYDRUK MATERIAŁÓW"_cp);
        EXPECT_EQ(p->widok->wydPodglad->ZoomLevel(), TEmfZoomLevel::zoomPageAvg);
        auto* w = dynamic_cast<TWydrukMater*>(p->Wydruk.get());
        if (!w) return {};
        // The date is pinned before Przygotuj builds the text, which is why the header can be
        // compared with 13-12-2026 on whatever day the test runs. The lines are taken out before
        // close, as the printout is held by the preview.
        w->Dzis = EncodeDate(2026, 12, 13);
        w->UstawStyle();
        w->Przygotuj();
        const auto l = LinieWydruku(w->Tekst());
        p->close();
        Chwila();
        return l;
    }
};

// The article 0210101 gives the starting symbol 02, its first two characters. Kind 3 is preset and
// is the one with the prices box enabled; choosing kind 2 disables the box but keeps the range.
TEST_F(CenMatDrukTest, GroupsFromABranchWithAnEmptyEnd) {
    TCenMatDruk* d = Dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Caption(), "Drukowanie materiałów"_cp);
    EXPECT_EQ(d->width(), TCenMatDruk::kSzerokosc);
    EXPECT_EQ(d->height(), TCenMatDruk::kWysokosc);
    EXPECT_TRUE(d->zbMater->Active());
    EXPECT_EQ(d->zbMater->GetCennik(2), "MA241M");
    EXPECT_EQ(d->Rodzaj(), 3);
    EXPECT_TRUE(d->cbCeny->isEnabled());
    EXPECT_EQ(Trim(d->edSymbOd->Text()), "02");

    d->rbZak2->click();
    EXPECT_FALSE(d->cbCeny->isEnabled());
    EXPECT_EQ(Trim(d->edSymbOd->Text()), "02");
    EXPECT_TRUE(test::MatchesGoldenCp1250("prices/materialy-grupy-02.txt", Razem(Dalej(d))));
    // The end took the start.
    EXPECT_EQ(Trim(d->edSymbDo->Text()), "02");
}

TEST_F(CenMatDrukTest, BranchesClearTheRangeAndListEveryBranch) {
    TCenMatDruk* d = Dialog();
    ASSERT_NE(d, nullptr);
    // Giving the end a value of its own makes the clearing visible in both fields, as the start
    // already holds 02.
    d->edSymbDo->SetText("03");
    d->rbZak1->click();
    EXPECT_EQ(Trim(d->edSymbOd->Text()), "");
    EXPECT_EQ(Trim(d->edSymbDo->Text()), "");
    const auto l = Dalej(d);
    EXPECT_EQ(
        "", testing::PierwszyBrak(l, {"H NORM: {Nag1}|Strona %n{Nag1}|13-12-2026{Nag1}",
                                      "H NORM: SYMBOL{Nag2}|" + NaKodWewn("    N A Z W Y   G A Ł Ę Z I"_cp) + "{Nag2}",
                                      "NORM: 02|" + NaKodWewn("Materiały instalacyjne"_cp),
                                      "NORM: 03|" + NaKodWewn("Materiały elektryczne"_cp),
                                      "NORM: 15|" + NaKodWewn("Materiały budowlane"_cp)}))
        << Razem(l);
    // Branch rows are plain in this list, while the list of articles prints its branch heading in
    // bold, as the F2 test expects. The symbol 021 also begins 02101 and 0210101, so its absence
    // rules out that group and what lies under it.
    EXPECT_EQ(Razem(l).find("BOLD"), std::string::npos) << Razem(l);
    EXPECT_EQ(Razem(l).find("021"), std::string::npos) << Razem(l);
}

// The settings are written before the window opens, because its levels come from them and are
// compared with the dialog's columns. The name BRAK in the third setting must not travel on as a
// column. Article 1520101 makes the range start at 15.
TEST_F(CenMatDrukTest, F2InTheMaterialsWindowAndEnterShowThePreview) {
    *UstawieniaMater().PozCenMA[0] = "MA241R";
    *UstawieniaMater().PozCenMA[1] = "MA241M";
    *UstawieniaMater().PozCenMA[2] = "BRAK";
    TCenMater* f = Otworz("1520101");
    ASSERT_TRUE(f->bWydruk->isEnabled());
    Klawisz(f->grid, Qt::Key_F2);
    auto* d = Znajdz<TCenMatDruk>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Trim(d->edSymbOd->Text()), "15");
    EXPECT_EQ(d->zbMater->GetCennik(1), f->Poziom(1));
    EXPECT_EQ(d->zbMater->GetCennik(2), f->Poziom(2));
    EXPECT_EQ(d->zbMater->GetCennik(3), "");
    EXPECT_TRUE(d->edSymbOd->hasFocus());
    d->cbCeny->setChecked(true);
    // Enter in the start field has to do the work of "Dalej". The printout keeps its own date
    // here, so the expected lines leave the header out.
    Klawisz(d->edSymbOd, Qt::Key_Return);
    auto* p = Znajdz<TWydrukiPodglad>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Caption(), "WYDRUK MATERIAŁÓW"_cp);
    ASSERT_TRUE(p->Wydruk);
    p->Wydruk->UstawStyle();
    p->Wydruk->Przygotuj();
    const auto l = LinieWydruku(p->Wydruk->Tekst());
    // The first article has a price in the first column alone and the second in the second column
    // alone, which shows that a missing price keeps its place: 410,00 does not slide to the left.
    EXPECT_EQ("", testing::PierwszyBrak(l, {"BOLD: 15||" + NaKodWewn("Materiały budowlane"_cp),
                                            "NORM: 1520101|m\xB3|Piasek do zapraw|85,00|",
                                            "NORM: 1550101|m\xB3|" + NaKodWewn("Beton zwykły C16/20"_cp) + "||410,00"}))
        << Razem(l);
    EXPECT_EQ(Razem(l).find("0210101"), std::string::npos) << Razem(l);
}

}  // namespace
}  // namespace lurax
