// The windows around the estimate's print view, each over a stand-in estimate window: the
// print menu, the printout window, the preview of a saved printout and the sending window.
#include "print/qt/estimate/KosztorysWydruki.h"
#include "print/qt/estimate/RejestracjaWydrukowKosztorysu.h"
#include "print/qt/estimate/uKosztDrukMenu.h"
#include "print/qt/estimate/uKosztWydruk.h"
#include "print/qt/estimate/uWydrukiPodglad.h"
#include "print/qt/estimate/uWydrukiWyslij.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/WermatMgr.h"
#include "print/UstawieniaPodgladu.h"
#include "print/Wydruki.h"
#include "print/qt/EmfViewer.h"
#include "support/FakeWermatStore.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "print/qt/estimate/WidokWydrukow.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "testhost/TestHost.h"
#include "ui/WindowFactory.h"
#include "ui/vcl/VclAlignLayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace lurax {
namespace {

// What the printout windows see of an estimate window.
class TOknoKosztorysu : public TLurForm, public IKosztorysWydruki {
public:
    // The fixture assigns this once Create has returned and remains the owner; the window only
    // hands the pointer to the print windows through MenedzerWydrukow().
    TWermatMgr* mgr = nullptr;
    TEmfViewer* viewer = nullptr;
    // Step numbers in the order of the calls. The tests compare the whole vector, so a repeated or
    // extra step fails as well as a missing one.
    std::vector<int> kroki;
    int poziomy = 0, excel = 0;
    // The addresses are kept for comparison only. A window reports itself while it is going away,
    // so an entry here must not be dereferenced.
    std::vector<TLurForm*> zamkniete;
    TWermatMgr* MenedzerWydrukow() override { return mgr; }
    TEmfViewer* PodgladWydrukow() override { return viewer; }
    void KrokWydruku(int k) override { kroki.push_back(k); }
    void MenuExcel(QWidget*) override { ++excel; }
    void PoziomyStronyKosztorysu() override { ++poziomy; }
    void OknoWydrukuZamkniete(TLurForm* o) override { zamkniete.push_back(o); }

protected:
    // The viewer is a child of pFrame and goes with this window. Tests that add pages to
    // okno->viewer rely on it being there as soon as the fixture has set the window up.
    void FormCreate() override {
        SetCaption("Kosztorys");
        viewer = new TEmfViewer(pFrame);
        SetAlign(viewer, alClient);
    }
};

// Forty numbered lines on a grid of 132 columns.
class TWydrukLinii : public TWydruk {
public:
    void Przygotuj() override {
        TWydruk::Przygotuj();
        TMLine& b = Tekst().NowyBlok();
        b.Wstepne.MoznaDzielic = true;
        // The text runs from "Linia 0" to "Linia 39", each in a field 20 columns wide, so the
        // content is the same on every run.
        for (int i = 0; i < 40; ++i) b.NowaLinia().DodajDoLewej("Linia " + std::to_string(i), 20);
    }
};

// Gives each test a clean program state, its own temporary directory, a new estimate and a shown
// estimate window. C++ destroys members in reverse order, so dir is declared first to outlive
// everything that may still use its files.
class EstimatePrintWindows : public ::testing::Test {
protected:
    // The reset runs before the directories are assigned, so the values set here stand for the
    // whole test. The estimate is created before the window that is given the manager, because the
    // tests read and change its parameters through k().
    void SetUp() override {
        ResetProgramState();
        KatalogDanych = dir.Path() + "/";
        KatalogTmp = dir / "tmp/";
        std::filesystem::create_directories(KatalogTmp);
        RejestrujOknaWydrukowKosztorysu();
        host.show();
        mgr.Nowy("ABC12345");
        okno = TLurForm::Create<TOknoKosztorysu>(nullptr);
        okno->mgr = &mgr;
        okno->show();
    }
    // The window goes first because it still points at mgr, and only then is the estimate closed
    // without saving. Deleting through the QPointer is harmless if a test has already destroyed
    // the window.
    void TearDown() override {
        delete okno.data();
        mgr.ZamknijNowyBezZapisu();
        ResetProgramState();
    }
    TWermat2& k() { return mgr.getWermat(); }
    // Goes through the factory by class name, so the registration done in SetUp is exercised too.
    // The cast gives null for a window of another class. A test that does not close the menu by
    // accepting it deletes the menu itself.
    TKosztDrukMenu* Menu() {
        return dynamic_cast<TKosztDrukMenu*>(WindowFactory().Klasa("TKosztDrukMenu")->Utworz(Zadanie()));
    }
    // Zrodlo carries the estimate window to the window being created. Tests that need a number or
    // a printout as well add it in Dane.
    TZadanieOkna Zadanie() {
        TZadanieOkna z;
        z.Zrodlo = okno;
        return z;
    }
    // A saved printout file.
    std::string Plik() {
        // The base name matters: the sending window's test expects "linie" both in the radio
        // button's text and as the proposed file name.
        const std::string plik = dir / "linie.wyd";
        TWydrukLinii w;
        w.Przygotuj();
        w.Zapisz(plik);
        return plik;
    }

    test::TempDir dir;
    test::FakeWermatStore store;
    test::ScriptedPrompter prompter;
    TTestHost host{QSize(900, 700)};
    TWermatMgr mgr;
    QPointer<TOknoKosztorysu> okno;
};

TEST_F(EstimatePrintWindows, MenuLoadsTheCalculationFormAndItsAcceptanceRunsThePrint) {
    // The parameters are set before Menu() because the menu takes its ticks from them as it opens.
    // Type 1 stands for rbSkrocony; ticking rbUproszczony below must store 2.
    k().ParamWydruku().KalkTypWydr = 1;
    k().ParamWydruku().setOpcja(TParamWydruku::kOpcjaSlepy, true);
    QPointer<TKosztDrukMenu> m = Menu();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Caption(), "Drukowanie kosztorysu");
    EXPECT_TRUE(m->rbSkrocony->isChecked());
    EXPECT_TRUE(m->cbSlepy->isChecked());
    EXPECT_FALSE(m->pPrzedmiar->isVisible());
    m->rbUproszczony->setChecked(true);
    m->cbSlepy->setChecked(false);
    m->hbAccept(nullptr);
    EXPECT_EQ(k().ParamWydruku().KalkTypWydr, 2);
    EXPECT_FALSE(k().ParamWydruku().getOpcja(TParamWydruku::kOpcjaSlepy));
    // The accepted menu asks the estimate window for step 5 exactly once and leaves the printing
    // itself to that window.
    EXPECT_EQ(okno->kroki, std::vector<int>{5});
    QApplication::processEvents();
    EXPECT_FALSE(m);

    // After the print options accept changes, the panel shows the new parameters.
    m = Menu();
    // The new menu opened with type 2 and cbSlepy clear, as stored by the first half. Changing the
    // parameters behind its back means the checks below pass only if btnOpcjeClick reads them
    // again.
    k().ParamWydruku().KalkTypWydr = 0;
    k().ParamWydruku().setOpcja(TParamWydruku::kOpcjaSlepy, true);
    QObject opcje;
    m->btnOpcjeClick(&opcje);
    EXPECT_TRUE(m->rbPelny->isChecked());
    EXPECT_TRUE(m->cbSlepy->isChecked());
    delete m.data();
}

// The menu opens with the keyboard on the form that is ticked, as a radio group does, for
// every form: Space there keeps it instead of ticking the first one.
TEST_F(EstimatePrintWindows, MenuOpensWithTheKeyboardOnTheTickedForm) {
    // The type doubles as the index into zaznaczony, so 0 is rbPelny, 1 rbSkrocony and 2
    // rbUproszczony. Trying all three shows that the focus follows the tick and does not just land
    // on the first button.
    for (int typ : {1, 2, 0}) {
        k().ParamWydruku().KalkTypWydr = typ;
        QPointer<TKosztDrukMenu> m = Menu();
        ASSERT_TRUE(m);
        QApplication::processEvents();
        QRadioButton* zaznaczony[] = {m->rbPelny, m->rbSkrocony, m->rbUproszczony};
        EXPECT_TRUE(zaznaczony[typ]->isChecked());
        // focusWidget() gives the child that holds the focus inside this window, so the check does
        // not depend on the window being the active one.
        EXPECT_EQ(m->focusWidget(), zaznaczony[typ]) << typ;
        delete m.data();
    }
}

// With the type panel hidden the user cannot choose a type, so accepting must leave the stored 2
// alone for a later estimate printout. The kOpcjaSlepy option is set beforehand so that its
// clearing shows.
TEST_F(EstimatePrintWindows, BillOfQuantitiesKeepsThePrintTypeAndClearsBlanks) {
    k().setTrybPrzedmiar(true);
    k().ParamWydruku().KalkTypWydr = 2;
    k().ParamWydruku().setOpcja(TParamWydruku::kOpcjaSlepy, true);
    TKosztDrukMenu* m = Menu();
    EXPECT_EQ(m->Caption(), "Drukowanie przedmiaru");
    EXPECT_TRUE(m->pPrzedmiar->isVisible());
    EXPECT_FALSE(m->pTypWydruku->isVisible());
    m->hbAccept(nullptr);
    EXPECT_EQ(k().ParamWydruku().KalkTypWydr, 2);
    EXPECT_FALSE(k().ParamWydruku().getOpcja(TParamWydruku::kOpcjaSlepy));
}

// The same button is pressed twice with different price levels. Unsettled, it opens the levels,
// closes the menu and leaves the mode alone; settled, it leaves bill-of-quantities mode and the
// menu stays open with its caption and panels changed.
TEST_F(EstimatePrintWindows, GoingToTheEstimateNeedsSettledPriceLevels) {
    k().setTrybPrzedmiar(true);
    QPointer<TKosztDrukMenu> m = Menu();
    m->btnDoKosztClick();
    EXPECT_EQ(okno->poziomy, 1) << "unsettled: the price levels open instead";
    QApplication::processEvents();
    EXPECT_FALSE(m);
    EXPECT_TRUE(k().getTrybPrzedmiar());

    k().getPoziomyCen().setStan(TPoziomyCen::kUstalone, true);
    m = Menu();
    // Counted right before the click, so the difference of one is the copy made by the switch
    // itself and not by anything earlier in the test.
    const int kopie = mgr.IloscKopii();
    m->btnDoKosztClick();
    ASSERT_TRUE(m);
    EXPECT_FALSE(k().getTrybPrzedmiar());
    EXPECT_EQ(mgr.IloscKopii(), kopie + 1);
    EXPECT_EQ(m->Caption(), "Drukowanie kosztorysu");
    EXPECT_TRUE(m->pTypWydruku->isVisible());
    EXPECT_EQ(m->hb->TextCancel(), "Zamknij");
    delete m.data();
}

TEST_F(EstimatePrintWindows, PrintoutWindowCopiesThePagesAndTellsItsWindowWhenItGoes) {
    for (int i = 0; i < 3; ++i) okno->viewer->DodajStrone(std::make_shared<TStronaWydruku>(794, 1111));
    // A page other than the first is made current, so the check on PageNr() shows that the
    // position is carried over along with the pages.
    okno->viewer->SetPageNr(2);
    TZadanieOkna z = Zadanie();
    // This 2 is the printout's number, seen later in the caption and in Numer(). It has nothing to
    // do with the page number 2 set on the viewer above.
    z.Dane = TZadanieOknaWydruku{2};
    auto* w = dynamic_cast<TKosztWydruk*>(WindowFactory().Klasa("TKosztWydruk")->Utworz(z));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Caption(), "Kosztorys - Wydruk (2)");
    EXPECT_EQ(w->Numer(), 2);
    ASSERT_EQ(w->viewer->IloscStron(), 3);
    EXPECT_NE(w->viewer->Strona(0), okno->viewer->Strona(0)) << "its own copies";
    EXPECT_EQ(w->viewer->PageNr(), 2);
    EXPECT_FALSE(w->lblZmieniony->isVisible());
    w->OznaczNieaktualny();
    EXPECT_TRUE(w->lblZmieniony->isVisible());
    delete w;
    EXPECT_EQ(okno->zamkniete, std::vector<TLurForm*>{w});

    // Without an estimate window it cannot be set up and is freed.
    EXPECT_THROW(WindowFactory().Klasa("TKosztWydruk")->Utworz(TZadanieOkna{}), Exception);
}

TEST_F(EstimatePrintWindows, PreviewOfAFileSkipsTheChooserAndPaginatesOnlyWhenLinesChange) {
    int wybory = 0;
    // The hook stands in for the file dialog: it counts the call and answers false, as a cancelled
    // choice would. The count shows whether the window asked at all.
    TWydrukiPodglad::WybierzPlik = [&](TLurForm*, std::string&) { return ++wybory, false; };
    // These settings are shared by the whole program, so the test starts from known values and
    // puts the defaults back at its end.
    UstawieniaPodgladu() = {5, 10, 5, 5, 60, 1};
    TZadanieOkna z({}, {}, Plik());
    QPointer<TWydrukiPodglad> p = dynamic_cast<TWydrukiPodglad*>(WindowFactory().Klasa("TWydrukiPodglad")->Utworz(z));
    ASSERT_TRUE(p);
    QApplication::processEvents();
    ASSERT_TRUE(p);
    EXPECT_EQ(wybory, 0);
    EXPECT_TRUE(p->Gotowy());
    // The buttons' own state: the whole frame follows the window's activation.
    EXPECT_FALSE(p->bWydOtworz->isEnabledTo(p->pBtns));
    EXPECT_FALSE(p->bWydWyslij->isEnabledTo(p->pBtns));
    EXPECT_TRUE(p->bWydOpcje->isEnabledTo(p->pBtns));
    TEmfViewer* v = p->widok->wydPodglad;
    ASSERT_GT(v->IloscStron(), 0);
    // Kept to compare the page's identity. The same page object after a change of options means
    // that the pages were not laid out again.
    const auto pierwsza = v->Strona(0);

    p->bWydOpcjeClick();
    EXPECT_GT(p->pOpcje->y(), p->pBtns->geometry().bottom()) << "the options open under the row of buttons";
    EXPECT_FALSE(p->widok->bWydZoomUp->isEnabledTo(p->pBtns)) << "the whole row waits while the options are open";
    p->edMargL->setValue(20);
    p->OpcjeOK();
    EXPECT_EQ(v->MargLeft(), 20);
    EXPECT_EQ(v->Strona(0), pierwsza) << "margins alone keep the pages";
    EXPECT_TRUE(p->widok->bWydZoomUp->isEnabledTo(p->pBtns));

    const int stron = v->IloscStron();
    p->bWydOpcjeClick();
    // More lines on a page can never need more pages, but the forty lines may already fit on one,
    // so the count is checked as not greater rather than smaller.
    p->edLiniiNaStr->setValue(150);
    p->OpcjeOK();
    EXPECT_NE(v->Strona(0), pierwsza);
    EXPECT_LE(v->IloscStron(), stron);
    EXPECT_EQ(UstawieniaPodgladu().LiniiNaStr, 150);
    delete p.data();

    // A file that holds no printout is told about as a plain message, the window stays.
    p = dynamic_cast<TWydrukiPodglad*>(WindowFactory().Klasa("TWydrukiPodglad")->Utworz(z));
    QApplication::processEvents();
    const std::string obcy = (std::filesystem::path(::testing::TempDir()) / "nie-wydruk.wyd").string();
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the preview tries to read it.
    std::ofstream(obcy, std::ios::binary) << "to nie jest wydruk";
    TWydrukiPodglad::WybierzPlik = [&](TLurForm*, std::string& plik) { return plik = obcy, true; };
    try {
        // The call has to throw, and the next line is reached only if it does not. Another
        // exception type would pass the catch below and fail the test.
        p->bWydOtworzClick(true);
        ADD_FAILURE() << "a foreign file was taken";
    } catch (const ESafeException& e) {
        EXPECT_EQ(e.Message(), "Plik nie zawiera prawidłowego wydruku"_cp);
    }
    ASSERT_TRUE(p);
    // The progress panel must be hidden again even though the loading was broken off by the
    // exception.
    EXPECT_FALSE(p->pPostep->isVisible());
    delete p.data();
    // The counting hook returns for the last case. The foreign file's hook did not count, so
    // wybory is still 0 here and one question makes it 1.
    TWydrukiPodglad::WybierzPlik = [&](TLurForm*, std::string&) { return ++wybory, false; };

    // Neither a printout nor a file, and the chooser cancelled: the window goes at once.
    p = dynamic_cast<TWydrukiPodglad*>(WindowFactory().Klasa("TWydrukiPodglad")->Utworz(TZadanieOkna(kPodgladOtworz)));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(wybory, 1);
    EXPECT_FALSE(p);
    UstawieniaPodgladu() = DomyslneUstawieniaPodgladu();
}

TEST_F(EstimatePrintWindows, SendingWindowSavesThePreviewsPrintoutIntoTheChosenFolder) {
    EXPECT_THROW(WindowFactory().Klasa("TWydrukiWyslij")->Utworz(TZadanieOkna{}), Exception);
    auto wydruk = std::make_shared<TWydrukLinii>();
    wydruk->Wczytaj(Plik());
    TZadanieOkna z;
    // The base pointer type is spelled out so that Dane holds a shared_ptr<TWydruk> and not a
    // pointer to the test's own class.
    z.Dane = std::shared_ptr<TWydruk>(wydruk);
    auto* p = dynamic_cast<TWydrukiPodglad*>(WindowFactory().Klasa("TWydrukiPodglad")->Utworz(z));
    QApplication::processEvents();
    TZadanieOkna zw;
    // The source here is the preview and not the estimate window: the sending window takes the
    // printout from it, so the preview is deleted last.
    zw.Zrodlo = p;
    auto* w = dynamic_cast<TWydrukiWyslij*>(WindowFactory().Klasa("TWydrukiWyslij")->Utworz(zw));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->rbBiezacy->text().toStdString(), "&Tylko bieżący wydruk (linie)");
    EXPECT_FALSE(w->cbLurPokaz->isEnabled()) << "no viewer program installed";
    EXPECT_EQ(w->edPlik->text().toStdString(), "linie");
    const std::string cel = dir / "cel";
    std::filesystem::create_directories(cel);
    w->rbZapiszKat3->setChecked(true);
    w->edKat->setText(QString::fromStdString(cel));
    w->edPlik->setText(QStringLiteral("zapis"));
    // The answers are queued before hbAccept, which asks its questions while it runs.
    prompter.answers = {mrOk, mrOk};
    QPointer<TWydrukiWyslij> strzez(w);
    w->hbAccept(nullptr);
    // The name was typed as "zapis", so the window adds the .wyd ending itself.
    EXPECT_TRUE(std::filesystem::exists(cel + "/zapis.wyd"));
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.front().caption, "Zapisanie wydruków"_cp);
    QApplication::processEvents();
    EXPECT_FALSE(strzez) << "a finished action closes the window";
    delete p;
}

// The bar shows no cancel button, yet Esc leaves the window from any of its controls.
TEST_F(EstimatePrintWindows, SendingWindowClosesOnEsc) {
    auto wydruk = std::make_shared<TWydrukLinii>();
    wydruk->Wczytaj(Plik());
    TZadanieOkna z;
    z.Dane = std::shared_ptr<TWydruk>(wydruk);
    auto* p = dynamic_cast<TWydrukiPodglad*>(WindowFactory().Klasa("TWydrukiPodglad")->Utworz(z));
    QApplication::processEvents();
    TZadanieOkna zw;
    zw.Zrodlo = p;
    QPointer<TWydrukiWyslij> w = dynamic_cast<TWydrukiWyslij*>(WindowFactory().Klasa("TWydrukiWyslij")->Utworz(zw));
    ASSERT_TRUE(w);
    QApplication::processEvents();
    // The key is sent to a radio button and not to the window, so the test passes only if Esc
    // pressed in a control reaches the window.
    w->rbBiezacy->setFocus();
    QTest::keyClick(w->rbBiezacy, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(w) << "Esc should close the sending window";
    delete p;
}

}  // namespace
}  // namespace lurax
