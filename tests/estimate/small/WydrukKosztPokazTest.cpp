// The error list's printout: its lines in order, red ones in bold, long ones shortened, a
// cancel stopping the build; and F2 in the list window opening it in the preview.
#include "estimate/dialogs/small/WydrukKosztPokaz.h"
#include "estimate/dialogs/small/uKosztPokaz.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ProgramState.h"
#include "print/qt/DrukQt.h"
#include "print/qt/estimate/RejestracjaWydrukowKosztorysu.h"
#include "print/qt/estimate/uWydrukiPodglad.h"
#include "support/LinieWydruku.h"
#include "support/PdfWydruku.h"
#include "ui/LurBtn.h"
#include "testhost/TestHost.h"
#include "ui/vcl/LurApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>
#include <QTest>

namespace lurax {
namespace {

using testing::LinieWydruku;
using testing::Razem;

// Hands the lines to the printout through its Linie callback, lets Przygotuj build the text and
// returns it as strings such as "BOLD: text", so order and style are compared together. The
// callback keeps its own copy of the lines, because it stays in w after this function has
// returned. The PDF test sets the same callback but reads the text out of a printed document, and
// the window test starts from F2 in the list and reads the preview's Wydruk with the same
// LinieWydruku.
std::vector<std::string> Drukuj(TWydrukKosztPokaz& w, std::vector<TLiniaListy> linie) {
    w.Linie = [linie] { return linie; };
    w.Przygotuj();
    return LinieWydruku(w.Tekst());
}

TEST(WydrukKosztPokaz, LinesInOrderRedInBoldLongOnesShortened) {
    TWydrukKosztPokaz w;
    // Half as long again as the 100 columns of the NORM style, so it has to be shortened.
    const std::string dluga(150, 'x');
    const auto l = Drukuj(w, {{"Grupa 1  Brak ceny"_cp, false}, {"Grupa 2  Wartość za duża"_cp, true}, {dluga, false}});
    // The three list lines stand at indexes 1 to 3; one more line comes before them and one after.
    ASSERT_EQ(l.size(), 5u) << Razem(l);
    EXPECT_EQ(l[1], "NORM: Grupa 1  Brak ceny");
    EXPECT_EQ(l[2], "BOLD: Grupa 2  Wartość za duża"_cp);
    // Skips the style prefix: "NORM: " is six characters long.
    const std::string skrocona = l[3].substr(6);
    // The limit of 100 includes the three dots, and the lower bound of 95 makes sure that no more
    // is cut off than needed.
    EXPECT_LE(skrocona.size(), 100u);
    EXPECT_GE(skrocona.size(), 95u);
    EXPECT_EQ(skrocona.substr(skrocona.size() - 3), "...");
    EXPECT_TRUE(w.Tekst().Korzen().Wstepne.MoznaDzielic);
    EXPECT_EQ(w.Tekst().Style.Styl("BOLD").Atrybuty, 1);
    EXPECT_EQ(w.Tekst().Style.Styl("NORM").Kolumny, 100);
}

TEST(WydrukKosztPokaz, ACancelStopsTheLoop) {
    TWydrukKosztPokaz w;
    int raporty = 0;
    w.OnProgress = [&raporty](TWydruk& s, bool, int) {
        // The cancel comes from inside the third report. Ten lines are waiting, yet no fourth
        // report may follow, and the tree keeps the three entries made so far.
        if (++raporty == 3) s.Przerwij();
    };
    const auto l = Drukuj(w, std::vector<TLiniaListy>(10, {"linia", false}));
    EXPECT_EQ(raporty, 3);
    EXPECT_EQ(w.Tekst().Korzen().Wstepne.Count(), 3) << Razem(l);
}

// The list keeps its lines in the internal letter code (estimate names are stored in it):
// the printout reads as the list does, every Polish letter and the code's extra characters.
TEST(WydrukKosztPokaz, PrintedToPdfItReadsAsTheList) {
    // Qt printing has to be installed before TekstPdf prints, and is removed once the text is in
    // t.
    InstalujDrukQt();
    TWydrukKosztPokaz w;
    // "Ý", "ř" and "Ů" are how cp1250 carries the ligature "fi" and the superscripts.
    w.Linie = [] {
        return std::vector<TLiniaListy>{{NaKodWewn("1  Ława fundamentowa  Brak ceny materiału"_cp), true},
                                        {NaKodWewn("2  ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ mř mŮ Ýlc"_cp), false}};
    };
    const std::string t = testing::TekstPdf(w, "lista-bledow");
    OdinstalujDrukQt();
    // Traces the superscripts: "mř mŮ" in the source must be read from the PDF as "m² m³".
    for (const char* s : {"Ława fundamentowa Brak ceny materiału", "ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ m² m³"})
        EXPECT_NE(t.find(testing::JednaSpacja(s)), std::string::npos) << s << "\n" << t;
    // A PDF reader may return the ligature as one character or as the letters f and i; both count
    // as right.
    EXPECT_TRUE(t.find("ﬁlc") != std::string::npos || t.find("filc") != std::string::npos) << t;
}

// Holds the error list in a host window. TearDown deletes the list before the host, and QPointer
// makes that harmless when a test has already closed it, since the pointer is then null.
class OknoBledow : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        RejestrujOknaWydrukowKosztorysu();
        host = std::make_unique<TTestHost>(QSize(1000, 700));
        host->show();
    }
    void TearDown() override {
        delete okno.data();
        host.reset();
        ResetProgramState();
    }
    // Deferred deletions are sent explicitly because processEvents alone does not deliver them
    // outside a running event loop. It takes several rounds, since handling one event can post
    // another.
    static void Czekaj() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    std::unique_ptr<TTestHost> host;
    QPointer<TKosztPokaz> okno;
};

TEST_F(OknoBledow, F2OpensThePreviewOfTheListOwnedByTheList) {
    okno = TLurForm::Create<TKosztPokaz>(host.get());
    okno->BledyKosztorysow({"MAG-02-001\t   Brak cen"_cp, "MAG-02-002\t   Brak norm"});
    okno->show();
    host->ActivateChild(okno);
    Czekaj();
    ASSERT_TRUE(okno->btnWydruk->isEnabled());
    QTest::keyClick(okno->lb, Qt::Key_F2);
    Czekaj();
    TWydrukiPodglad* p = nullptr;
    // Looks among the list's own children first, then through the host's whole widget tree.
    for (QObject* o : okno->children())
        if (auto* x = dynamic_cast<TWydrukiPodglad*>(o)) p = x;
    if (!p)
        for (QWidget* w : host->findChildren<QWidget*>())
            if (auto* x = dynamic_cast<TWydrukiPodglad*>(w)) p = x;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Caption(), "Lista błędów w kosztorysach - WYDRUK"_cp);
    ASSERT_TRUE(p->Wydruk);
    const auto l = LinieWydruku(p->Wydruk->Tekst());
    // The tab after the symbol is gone from the printed line, while the three blanks stay.
    EXPECT_EQ(l[1], "NORM: MAG-02-001   Brak cen") << Razem(l);
    // Becomes null when the preview is deleted; the plain pointer p would be left dangling after
    // the close below.
    QPointer<TWydrukiPodglad> podglad(p);
    okno->close();
    Czekaj();
    EXPECT_FALSE(podglad) << "the preview closes with the list";
}

}  // namespace
}  // namespace lurax
