// The print options window driven by keys and the mouse: the element list (selection at
// opening, Space, the check-box column, dragging), the enabling rules of the panels, restoring
// defaults and the cancel question, acceptance as one undo step or none, and the defaults
// mode writing the settings and the user's templates.
#include "core/MyIniFiles.h"
#include "core/Prompter.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/WermatMgr.h"
#include "print/OpcjeWydruku.h"
#include "print/Wermat2_Szablony.h"
#include "print/WydrukiWermat.h"
#include "print/qt/DrukQt.h"
#include "print/qt/options/uWydrukiOpcje.h"
#include "support/FakeWermatStore.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "ui/LurBtn.h"
#include "testhost/TestHost.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QCheckBox>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <filesystem>
#include <gtest/gtest.h>

namespace lurax {
namespace {

// Runs the real window against temporary directories, a settings object in memory and counting
// hooks. The globals it changes are saved in SetUp and put back in TearDown, because later tests
// in the same process share them.
class PrintOptions : public ::testing::Test {
protected:
    void SetUp() override {
        InstalujDrukQt();
        RejestrujOknaOpcjiWydruku();
        std::filesystem::create_directories(dir / "sys");
        std::filesystem::create_directories(dir / "wsp");
        // The directories exist before the globals point at them, and the old values are kept for
        // TearDown.
        sys_ = std::exchange(KatalogSys, dir / "sys");
        wsp_ = std::exchange(KatalogWspolny, dir / "wsp");
        // Released first, so that a set left from an earlier test and its directories is not
        // carried over.
        ZwolnijSzablony();
        InstalujSzablony();
        // The copy is taken before the reset to built-in values; TearDown assigns it back.
        zapamietane_ = TParamWydruku::CreateKopia(nullptr, DomyslneParamWydruku());
        DomyslneParamWydruku().Domyslne();
        // The hooks are static members that capture this fixture, so TearDown clears them before
        // the fixture is destroyed.
        TWydrukiOpcje::Ustawienia = [this] { return &ini; };
        TWydrukiOpcje::ZapiszUstawienia = [this] { ++zapisy; };
        TWydrukiOpcje::KatalogZalacznikow = [this] { return dir.Path() + "/"; };
        TWydrukiOpcje::PrzebudujWydruki = [this] { ++przebudowy; };
        host_.show();
        // Key presses and focus depend on an active window, so the tests do not start without one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host_));
    }
    void TearDown() override {
        delete okno_.data();
        // Windows closed during the test may still be waiting for their deferred delete. They go
        // here, while the hooks, the defaults and the directories are still the test's own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TWydrukiOpcje::Ustawienia = nullptr;
        TWydrukiOpcje::ZapiszUstawienia = nullptr;
        TWydrukiOpcje::KatalogZalacznikow = nullptr;
        TWydrukiOpcje::PrzebudujWydruki = nullptr;
        DomyslneParamWydruku().Assign(*zapamietane_);
        WydrukiBezEdycji = false;
        // The templates are dropped before the directories change back, as they were loaded from
        // the temporary ones.
        ZwolnijSzablony();
        KatalogSys = sys_;
        KatalogWspolny = wsp_;
        OdinstalujDrukQt();
    }

    TWydrukiOpcje* Otworz(TWermatMgr* mgr, int element = 1) {
        auto* f = TLurForm::Create<TWydrukiOpcje>(&host_);
        // The manager and the first element are set before show, since opening selects the
        // element. Just the latest window is remembered in okno_, so a test closes or deletes one
        // before opening the next.
        f->Mgr = mgr;
        f->PierwszyElement = element;
        f->show();
        QCoreApplication::processEvents();
        okno_ = f;
        return f;
    }
    // Puts a fresh estimate into the manager and returns a reference to the manager's own object,
    // so a test can see what acceptance wrote to it.
    TWermat2& Nowy(std::uint8_t typ = TWermat2::kTradycyjny, bool przedmiar = false) {
        mgr.Nowy("ABC12345");
        TWermat2& k = mgr.getWermat();
        k.setTypKosztorysu(typ);
        k.setTrybPrzedmiar(przedmiar);
        return k;
    }
    // The list row's point in the check-box column or on the name.
    static QPoint Punkt(TListaWydrukow* l, int wiersz, bool pole) {
        // The row is counted from the first visible one, so the point stays right when the list is
        // scrolled. An x of 8 lies in the check box, 60 on the name.
        return {pole ? 8 : 60, (wiersz - l->Gora) * TListaWydrukow::kWiersz + 10};
    }
    static std::vector<std::string> Nazwy(TWydrukiOpcje* f) {
        std::vector<std::string> n;
        for (const auto& w : f->lbWydruki->Wiersze) n.push_back(w.Nazwa);
        return n;
    }

    test::TempDir dir;
    std::string sys_, wsp_;
    std::unique_ptr<TParamWydruku> zapamietane_;
    TMyIniFile ini;
    int zapisy = 0, przebudowy = 0;
    // Declared before the manager and therefore destroyed after it.
    test::FakeWermatStore store;
    TWermatMgr mgr;
    test::ScriptedPrompter prompter;
    TTestHost host_{QSize(1000, 800)};
    QPointer<TWydrukiOpcje> okno_;
};

TEST_F(PrintOptions, DisabledFirstElementMovesSelectionToNextEnabled) {
    TWermat2& k = Nowy();
    // Order 1, 8, 2, 3, ...: 8 is off, so asking for 8 selects element 2 behind it.
    k.ParamWydruku().setZakres(ElementWyd(1) | ElementWyd(2) | ElementWyd(3));
    TWydrukiOpcje* f = Otworz(&mgr, 8);
    EXPECT_EQ(f->WybranyElement(), 2);
    // The panel follows the element that was really selected, not the one asked for.
    EXPECT_TRUE(f->pZakTabela->isVisible());
    // An enabled element is selected as asked.
    delete f;
    f = Otworz(&mgr, 3);
    EXPECT_EQ(f->WybranyElement(), 3);
}

TEST_F(PrintOptions, SpaceAndCheckBoxColumnToggleDraggingReorders) {
    TWermat2& k = Nowy();
    TWydrukiOpcje* f = Otworz(&mgr, 1);
    TListaWydrukow* l = f->lbWydruki;
    // Taken before the first key, so each expectation below names exactly the elements that differ
    // from the start.
    const auto zakres = f->Param().getZakres();
    l->setFocus();
    QTest::keyClick(l, Qt::Key_Space);
    EXPECT_EQ(f->Param().getZakres(), zakres ^ ElementWyd(1));
    EXPECT_TRUE(f->pZakInne->isVisible()) << "a disabled element shows the explanation";
    // Space with Shift is not a toggle: the set stays as the plain Space left it.
    QTest::keyClick(l, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(f->Param().getZakres(), zakres ^ ElementWyd(1));
    // Row 2 is element 2 (order 1, 8, 2, ...).
    QTest::mouseClick(l, Qt::LeftButton, {}, Punkt(l, 2, true));
    EXPECT_EQ(f->Param().getZakres(), zakres ^ ElementWyd(1) ^ ElementWyd(2));
    QTest::mouseClick(l, Qt::LeftButton, {}, Punkt(l, 2, false));
    EXPECT_EQ(f->Param().getZakres(), zakres ^ ElementWyd(1) ^ ElementWyd(2)) << "a click on the name only selects";

    // Drag element 1 from row 0 down to row 3.
    QTest::mousePress(l, Qt::LeftButton, {}, Punkt(l, 0, false));
    // Built by hand so that it reports the left button as held while no button caused the event,
    // which is how Qt describes a drag.
    QMouseEvent ruch(QEvent::MouseMove, Punkt(l, 3, false), l->mapToGlobal(Punkt(l, 3, false)), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(l, &ruch);
    QTest::mouseRelease(l, Qt::LeftButton, {}, Punkt(l, 3, false));
    const auto& o = f->Param().getKolejnosci();
    // The order began 1, 8, 2, 3. Element 1 takes the place of row 3 and the others move up by
    // one; the selection stays with the element, not with the row.
    EXPECT_EQ(std::vector<int>(o.begin(), o.begin() + 4), (std::vector<int>{8, 2, 3, 1}));
    EXPECT_EQ(f->WybranyElement(), 1);
    // The estimate itself is untouched until acceptance.
    EXPECT_EQ(k.ParamWydruku().getKolejnosc(1), 1);
}

TEST_F(PrintOptions, EnablingRules) {
    Nowy(TWermat2::kTradycyjny);
    TWydrukiOpcje* f = Otworz(&mgr, 2);
    f->cbTabTylkoOgolem->setChecked(true);
    // Printing totals alone leaves nothing to split, so the boxes for splitting are locked. The
    // indicators box works the other way round and is open in just that case.
    for (QCheckBox* cb : {f->cbTabNazwyOsobno, f->cbTabRozbicieCR, f->cbTabRozbicieKonc})
        EXPECT_FALSE(cb->isEnabled()) << cb->text().toStdString();
    EXPECT_TRUE(f->cbTabWskazniki->isEnabled());
    f->cbTabTylkoOgolem->setChecked(false);
    EXPECT_TRUE(f->cbTabNazwyOsobno->isEnabled());
    EXPECT_FALSE(f->cbTabWskazniki->isEnabled());

    // The simplified calculation needs an offer or investor estimate, or the blind printout.
    EXPECT_FALSE(f->rbKalkUpr->isEnabled());
    // The calculation panel is hidden while element 2 is selected, so plain isVisible would be
    // false either way. isVisibleTo asks whether the label would show if its panel did.
    EXPECT_TRUE(f->lblKalkUprInfo->isVisibleTo(f->pZakKalk));
    f->cbSlepy->setChecked(true);
    EXPECT_TRUE(f->rbKalkUpr->isEnabled());
    EXPECT_FALSE(f->lblKalkUprInfo->isVisibleTo(f->pZakKalk));
}

TEST_F(PrintOptions, BillOfQuantitiesNamesAndFixedLimitKind) {
    TWermat2& k = Nowy(TWermat2::kOfertowy, true);
    // Set before opening, so that the window meets a stored value that differs from what it is
    // going to show.
    k.ParamWydruku().setOpcja(44, true);
    TWydrukiOpcje* f = Otworz(&mgr, 1);
    const auto nazwy = Nazwy(f);
    EXPECT_NE(std::find(nazwy.begin(), nazwy.end(), NazwaNaLiscie(2, true)), nazwy.end());
    EXPECT_NE(std::find(nazwy.begin(), nazwy.end(), NazwaNaLiscie(3, true)), nazwy.end());
    EXPECT_EQ(NazwaNaLiscie(2, true), "Spis Dzia\xB3\xF3w");
    EXPECT_FALSE(f->rbLimitRodzWart->isEnabled());
    EXPECT_TRUE(f->rbLimitRodzIlosc->isChecked());
    // Collects the controls of all panels. The locked limit buttons show quantity, and this must
    // not overwrite the stored option.
    f->PobierzOpcje(TWydrukiOpcje::pnWszystkie);
    EXPECT_TRUE(f->Param().getOpcja(44)) << "the stored limit kind stays";
    EXPECT_FALSE(f->cbSlepy->isVisibleTo(f)) << "no blind option for a bill of quantities";
}

TEST_F(PrintOptions, RestoringDefaultsThenCancelAsks) {
    Nowy();
    TWydrukiOpcje* f = Otworz(&mgr, 1);
    // One answer for each question in turn: yes to restoring the defaults, no to dropping the
    // changes, then yes to the same question at the second close.
    prompter.answers = {mrTak, mrNie, mrTak};
    f->btnWydDomyslne->OnClick(nullptr);
    EXPECT_TRUE(f->Zmieniony());
    EXPECT_FALSE(f->close()) << "\"Nie\" keeps the window";
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[1].caption, "Potwierd\x9F anulowanie zmian");
    EXPECT_TRUE(f->close());
    // Dropping the changes leaves the estimate alone, so there is nothing to undo.
    EXPECT_EQ(mgr.IloscKopii(), 0);

    // Option changes alone close without a question.
    f = Otworz(&mgr, 1);
    f->edLiniiNaStr->setValue(70);
    EXPECT_TRUE(f->close());
    // Still the three boxes from before: an edited field does not count as a change worth asking
    // about, while restored defaults do.
    EXPECT_EQ(prompter.boxes.size(), 3u);
}

TEST_F(PrintOptions, AcceptingIsOneUndoStepOrNone) {
    TWermat2& k = Nowy();
    TWydrukiOpcje* f = Otworz(&mgr, 1);
    f->hbAccept(nullptr);
    EXPECT_EQ(mgr.IloscKopii(), 0) << "nothing changed, no undo step";

    bool wywolane = false;
    f = Otworz(&mgr, 1);
    f->PoAkceptacji = [&](QObject* o) { wywolane = o == f; };
    f->edLiniiNaStr->setValue(70);
    f->edMargL->setValue(15);
    // Flipped from its present state, so it is a change whatever the default is.
    f->cbSymbolKoszt->setChecked(!f->cbSymbolKoszt->isChecked());
    f->cbWylaczEdycje->setChecked(true);
    f->hbAccept(nullptr);
    // All the edits are saved as one undo step, however many fields were touched.
    EXPECT_EQ(mgr.IloscKopii(), 1);
    EXPECT_EQ(k.ParamWydruku().getParametr(TParamWydruku::kLiniiNaStr), 70);
    EXPECT_EQ(k.ParamWydruku().getParametr(TParamWydruku::kMargLewy), 15);
    EXPECT_TRUE(wywolane);
    // This switch is a global of the program and not a part of the estimate's parameters.
    EXPECT_TRUE(WydrukiBezEdycji);
    // The counter runs through the whole test, so 1 also shows that the first acceptance, without
    // changes, rebuilt nothing.
    EXPECT_EQ(przebudowy, 1);
}

TEST_F(PrintOptions, DefaultsModeWritesSettingsAndTemplates) {
    // The word passed in the window request selects the defaults mode. No manager is set here, so
    // the parameters come from the program's defaults and not from an estimate.
    auto* f = dynamic_cast<TWydrukiOpcje*>(WindowFactory().Klasa("TWydrukiOpcje")->Utworz([&] {
        TZadanieOkna z("Domyslne");
        return z;
    }()));
    ASSERT_TRUE(f);
    // Remembered by hand, because this window did not come from Otworz and TearDown has to delete
    // it.
    okno_ = f;
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->TrybDomyslny());
    EXPECT_TRUE(f->pTypKoszt->isVisibleTo(f));
    EXPECT_FALSE(f->btnWydEdytuj->isEnabled());
    // The bill-of-quantities side of the defaults back to its built-in set.
    QTest::mouseClick(f->rbTypP, Qt::LeftButton);
    EXPECT_EQ(f->Param().Strona(), TParamWydruku::kStronaP);
    prompter.answers = {mrTak};
    f->btnWydDomyslne->OnClick(nullptr);
    EXPECT_EQ(f->Param().getZakres(TParamWydruku::kStronaP), ElementWyd(1) | ElementWyd(2) | ElementWyd(4));
    f->edLiniiNaStr->setValue(70);
    // A template of the user's set changes through the window's copy.
    f->Szablony().PobierzSzablon(false, true, 0);
    f->hbAccept(nullptr);

    EXPECT_EQ(DomyslneParamWydruku().getParametr(TParamWydruku::kLiniiNaStr), 70);
    TMyIniSection* s = ini.FindSection("DomyslneOpcjeWydruku");
    ASSERT_TRUE(s);
    EXPECT_EQ(IniReadStr(*s, "IloscLiniiNaStr", ""), "70");
    EXPECT_TRUE(ini.FindSection("DomyslneStyleWydruku"));
    // One acceptance writes both sections and asks for a single save.
    EXPECT_EQ(zapisy, 1);
    // The template set went to WYDRUKI: read again, it holds the window's set.
    auto odczyt = WczytajDBF(TWermatSzablony::kUzytkownika);
    EXPECT_EQ(odczyt->GetCount(), SzablonyUzytkownika().GetCount());
}

// The chosen estimate is read whole without taking the store's lock (an estimate open in a
// window holds it), not opened for editing.
TEST_F(PrintOptions, TakingAnotherEstimatesSettings) {
    TMagazynWPamieci magazyn;
    // Makes the store in memory the current one for this scope. Declared after the store, it ends
    // before the store is destroyed.
    TZakresMagazynu zakres(magazyn);
    {
        // The other estimate lives in its own block: it is saved and destroyed before the window
        // asks for it, so the values can come from the store alone.
        TWermat2 inny("ZZZ00001");
        TParamWydruku& p = inny.ParamWydruku();
        p.setParametr(TParamWydruku::kLiniiNaStr, 99);
        p.setZakres(ElementWyd(4));
        inny.Zapisz("ZZZ00001");
    }
    Nowy();
    TWydrukiOpcje* f = Otworz(&mgr, 1);
    // Each call asks once. The first is refused and must leave the window unmarked, the second
    // goes through.
    prompter.answers = {mrNie, mrTak};
    f->WczytajZKosztorysu("ZZZ00001");
    EXPECT_FALSE(f->Zmieniony()) << "\"Nie\" ends silently";
    f->WczytajZKosztorysu("ZZZ00001");
    EXPECT_TRUE(f->Zmieniony());
    EXPECT_EQ(f->Param().getParametr(TParamWydruku::kLiniiNaStr), 99);
    EXPECT_EQ(f->Param().getZakres(), ElementWyd(4));
    // The control is refreshed together with the parameters; otherwise acceptance would write the
    // old number back.
    EXPECT_EQ(f->edLiniiNaStr->value(), 99);
    // An estimate that cannot be read leaves the copies as they were.
    prompter.answers = {mrTak};
    // The question is answered with yes, so the failure comes from the reading itself, and the
    // values taken over before must survive it.
    EXPECT_ANY_THROW(f->WczytajZKosztorysu("ZZZ00002"));
    EXPECT_EQ(f->Param().getParametr(TParamWydruku::kLiniiNaStr), 99);
}

TEST(PrintOptionsRules, DragTarget) {
    struct Przypadek {
        // Start row, y at the press, y now, first visible row and the expected target, where -1
        // means no move.
        int z, yStart, y, gora, oczekiwany;
    } przypadki[] = {
        {0, 10, 19, 0, -1},  // within half a row of the start
        {0, 10, 21, 0, 1},   // more than half a row away
        {2, 50, 10, 0, 0},   // upwards
        {2, 50, 50, 0, -1},  // on itself
        {0, 10, 500, 0, 5},  // past the end: the last row
        {0, 10, 30, 3, 4},   // scrolled by three rows
    };
    // Rows are 20 high and there are 6. At y 21 the pointer has moved 11, more than 10, and 21 /
    // 20 gives row 1. At y 500 the result 25 is cut to the last row, 5. Scrolled by three, y 30
    // gives 1 + 3 = 4.
    for (const auto& p : przypadki)
        EXPECT_EQ(CelPrzeciagania(p.z, p.yStart, p.y, 20, p.gora, 6), p.oczekiwany) << p.z << " " << p.y;
}

}  // namespace
}  // namespace lurax
