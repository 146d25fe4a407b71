// The range dialog of the list of installed norms opened by F2 in the norms window on the
// reference service's catalogue: its kind and symbol from the window, the end taking the
// start, a preview with the printout of the service's catalogue on "Dalej".
#include "knr/print/qt/uKnrNorDruk.h"
#include "support/WidgetProbe.h"

#include "core/ext_Kody.h"
#include "knr/print/KnrWydrukNorm.h"
#include "knr/print/qt/RejestracjaKnrDruk.h"
#include "knr/qt/KnrNormyFixture.h"
#include "knr/qt/RejestracjaKnr.h"
#include "print/qt/estimate/RejestracjaWydrukowKosztorysu.h"
#include "print/qt/EmfViewer.h"
#include "print/qt/estimate/WidokWydrukow.h"
#include "print/qt/estimate/uWydrukiPodglad.h"
#include "support/LinieWydruku.h"
#include "ui/HintBar.h"
#include "ui/WindowFactory.h"

#include <QRadioButton>

namespace lurax::test {
namespace {

using testing::LinieWydruku;
using testing::Razem;

class KnrNorDrukTest : public KnrNormyFixture {
protected:
    void SetUp() override {
        KnrNormyFixture::SetUp();
        RejestrujOknaKnr();
        RejestrujOknaDrukuKnr();
        RejestrujOknaWydrukowKosztorysu();
    }
    // Windows land in the host whatever their owner.
    template <class T>
    static T* Znajdz() {
        return test::ZnajdzOkno<T>();
    }
};

TEST_F(KnrNorDrukTest, F2OnTheChaptersOfACatalogueAndDalejShowTheChaptersList) {
    TKnrNormy* f = Otworz();
    Wpisz(f, "0202");
    ASSERT_EQ(f->Tryb(), TZbNorm::kRozdzialy);
    f->Elementy().gridWybor->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->Elementy().bWydruk->isEnabled());
    Klawisz(f->Elementy().gridWybor, Qt::Key_F2);
    auto* d = Znajdz<TKnrNorDruk>();
    ASSERT_NE(d, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(d->Caption(), "Drukowanie norm");
    EXPECT_EQ(d->width(), TKnrNorDruk::kSzerokosc);
    EXPECT_TRUE(d->rbZak2->isChecked());
    EXPECT_EQ(d->Rodzaj(), 1);

    // Leaving the start with a blank end copies it.
    d->edSymbOdExit();
    EXPECT_EQ(d->edSymbDo->Text(), d->edSymbOd->Text());

    d->hbAccept(nullptr);
    QCoreApplication::processEvents();
    auto* p = Znajdz<TWydrukiPodglad>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Caption(), "WYDRUK NORM");
    EXPECT_EQ(p->widok->wydPodglad->ZoomLevel(), TEmfZoomLevel::zoomPageAvg);
    ASSERT_TRUE(p->Wydruk);
    p->Wydruk->UstawStyle();
    p->Wydruk->Przygotuj();
    // The printout's texts are in the internal letter code.
    auto l = LinieWydruku(p->Wydruk->Tekst());
    for (std::string& s : l) s = ZKoduWewn(s);
    EXPECT_EQ(
        "", testing::PierwszyBrak(l, {"Nag2: " + "WYKAZ ZAINSTALOWANYCH NORM - ROZDZIAŁY"_cp, "Nag2: \"0202\"",
                                      "BOLD: 0202|" + "KNR 2-02 Konstrukcje budowlane i roboty ogólnobudowlane"_cp,
                                      "NORM: 0202-01|Roboty murowe", "NORM: 0202-02|Konstrukcje betonowe", "F BOLD: "}))
        << Razem(l);
    EXPECT_EQ(Razem(l).find("0201"), std::string::npos) << Razem(l);
}

}  // namespace
}  // namespace lurax::test
