// The aggregation window on estimates made in memory: the side it opens on, a refused mark
// in the hint bar, accepting without marks, the collective limit handed to a limit window
// that owns it, and a reference unit picked from the unit list and saved into the estimate.
#include "estimate/dialogs/limit/KosztZbiorczy.h"
#include "estimate/dialogs/limit/uKosztLimit.h"
#include "estimate/dialogs/limit/uKosztZbiorczy.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ProgramState.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Obiekty_JednOdnies.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/Wermat2_Tabela.h"
#include "print/WydrukiWermat.h"
#include "print/qt/EmfViewer.h"
#include "print/qt/estimate/RejestracjaWydrukowKosztorysu.h"
#include "print/qt/estimate/WidokWydrukow.h"
#include "print/qt/estimate/uWydrukiPodglad.h"
#include "support/EstimateGridFixture.h"
#include "support/FakeWermatStore.h"
#include "support/ScriptedPrompter.h"
#include "ui/HintBar.h"
#include "testhost/TestHost.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/vcl/LurApplication.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPointer>
#include <QListWidgetItem>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace lurax {
namespace {

using testing::MaleKosztorysy;

// Fixture for the aggregation window. Otworz gives it a three-level tree whose estimates come from
// Kosztorys instead of a store, and exceptions that reach the application handler are kept as
// texts in bledy, so a test can check the refusal shown to the user.
class OknoZbiorcze : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        LurApplication::SetExceptionHandler([this](QObject*, std::exception_ptr e) {
            // An exception_ptr can only be examined by throwing it again. The program's own
            // exceptions leave their message, anything else leaves "?".
            try {
                std::rethrow_exception(e);
            } catch (const Exception& x) {
                bledy.push_back(x.Message());
            } catch (...) {
                bledy.push_back("?");
            }
        });
        host = std::make_unique<TTestHost>(QSize(1000, 700));
        host->show();
    }
    void TearDown() override {
        // Does nothing when the window has already deleted itself, since the pointer is null then.
        delete okno.data();
        host.reset();
        LurApplication::SetExceptionHandler(nullptr);
        ResetProgramState();
    }
    static void Czekaj() {
        for (int i = 0; i < 10; ++i) {
            // Deferred deletes need this explicit call outside an event loop; without it closed
            // windows and their previews would still be found alive.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // Estimates by symbol: "I" in the symbol's last place has investor levels, "T" contractor.
    static std::unique_ptr<TWermat2> Kosztorys(const std::string& symbol) {
        auto d = std::make_unique<MaleKosztorysy>();
        d->Uzyj(d->Pozycja(d->Grupa("1")), kTypMaterial, 1, 10, "033", "2010101");
        // Any last character other than "I" gives contractor levels, so "ABC-12-345" counts as a
        // contractor's estimate too. The symbol must not be empty.
        TPoziomyCen& p = symbol.back() == 'I' ? d->k.PoziomyCenI() : d->k.PoziomyCenT();
        p.setStan(TPoziomyCen::kUstalone, true);
        p.setStan(TPoziomyCen::kBylyUstalone, true);
        d->Policz();
        // The estimate goes through a memory stream into a new object that carries the requested
        // symbol, so the result does not depend on d, which is destroyed on return.
        TPamiecKontenera c;
        d->k.ZapiszStrumien(c);
        // Writing leaves the position at the end, so it is moved back before reading.
        c.SetPosition(0);
        auto k = std::make_unique<TWermat2>(symbol);
        k->WczytajStrumien(c);
        return k;
    }
    TKosztZbiorczy* Otworz(const std::vector<std::string>& kosztorysy, bool limit) {
        auto* f = TLurForm::Create<TKosztZbiorczy>(host.get());
        okno = f;
        // The loader is set before the tree is handed over, so that every estimate the window
        // opens by symbol is made by Kosztorys.
        f->Stan().Wczytaj = Kosztorys;
        // The building is row 0 and the object row 1, so the estimates start at row 2. Tests use
        // these indexes both for the grid and for Stan().Wiersze.
        std::vector<TKosztZbiorczy::TPozycjaDrzewa> drzewo = {{"ABC", "Budowa", 1}, {"ABC-12", "Obiekt", 2}};
        for (const std::string& s : kosztorysy) drzewo.push_back({s, "Kosztorys " + s, 3});
        if (limit) f->LimitZbiorczy(drzewo);
        else f->TabelaZbiorcza(drzewo, true);
        f->show();
        Czekaj();
        return f;
    }

    test::ScriptedPrompter prompter;
    std::unique_ptr<TTestHost> host;
    QPointer<TKosztZbiorczy> okno;
    std::vector<std::string> bledy;
};

TEST_F(OknoZbiorcze, OpensOnTheSideMoreEstimatesWerePricedFor) {
    // Two investor estimates against one open the investor side; one against one is a tie, and the
    // contractor side wins it.
    struct Przypadek {
        std::vector<std::string> kosztorysy;
        bool inwestorski;
    } przypadki[] = {
        {{"ABC-12-34I", "ABC-12-35I", "ABC-12-36T"}, true},
        {{"ABC-12-34I", "ABC-12-36T"}, false},
    };
    for (const Przypadek& p : przypadki) {
        TKosztZbiorczy* f = Otworz(p.kosztorysy, false);
        EXPECT_EQ(f->rbTypInw->isChecked(), p.inwestorski);
        EXPECT_EQ(f->Caption(), "Tworzenie Zbiorczej Tabeli Elementów Scalonych"_cp);
        // Deleted before the next case, since okno follows only the window opened last.
        delete f;
    }
}

TEST_F(OknoZbiorcze, ABuildingWithoutValuesStaysUnmarkedAndSaysWhy) {
    TKosztZbiorczy* f = Otworz({"ABC-12-34T", "ABC-12-35T"}, false);
    f->PrzelaczZaznaczenie(0);  // all marked by the first show: now none
    ASSERT_EQ(f->Stan().IleZaznaczonych(), 0);
    // Both estimates have contractor levels only, so on the investor side there is nothing to
    // mark.
    f->rbTypInw->setChecked(true);
    Czekaj();
    // Toggling the building row acts on the estimates below it. None can be marked, so the row
    // stays unmarked and the hint names the last one refused, 35T and not 34T.
    f->PrzelaczZaznaczenie(0);
    EXPECT_FALSE(f->Stan().Wiersze[0].Zaznaczony);
    EXPECT_EQ(f->hb->TextCenter(), "Kosztorys ABC-12-35T nie był liczony jako inwestorski !"_cp);
    // Going back to the contractor side marks both estimates by itself, without another toggle.
    f->rbTypTrad->setChecked(true);
    Czekaj();
    EXPECT_EQ(f->Stan().IleZaznaczonych(), 2);
    EXPECT_EQ(f->hb->TextCenter(), "zaznaczono wszystkie dostępne w tym trybie kosztorysy"_cp);
}

TEST_F(OknoZbiorcze, AcceptingWithoutMarksIsRefused) {
    TKosztZbiorczy* f = Otworz({"ABC-12-34T"}, true);
    // Row 2 is the only estimate and was marked when the window opened, so one toggle leaves no
    // marks.
    f->PrzelaczZaznaczenie(2);
    ASSERT_EQ(f->Stan().IleZaznaczonych(), 0);
    f->grid->setFocus();
    QTest::keyClick(f->grid, Qt::Key_Return);
    Czekaj();
    // Asserted, because the next line reads the first element. The refusal arrives as an exception
    // through the application handler, and the window remains open.
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_EQ(bledy[0], "Nie zaznaczono żadnego kosztorysu !"_cp);
    EXPECT_TRUE(okno);
}

TEST_F(OknoZbiorcze, TheCollectiveLimitOpensInALimitWindowThatOwnsIt) {
    TKosztZbiorczy* f = Otworz({"ABC-12-34T", "ABC-12-35I"}, true);
    EXPECT_EQ(f->Stan().IleZaznaczonych(), 2) << "a quantity limit takes estimates of either side";
    f->grid->setFocus();
    QTest::keyClick(f->grid, Qt::Key_Return);
    Czekaj();
    EXPECT_TRUE(bledy.empty());
    TKosztLimit* l = nullptr;
    for (QWidget* w : host->findChildren<QWidget*>())
        if (auto* x = dynamic_cast<TKosztLimit*>(w)) l = x;
    ASSERT_TRUE(l);
    // The combined estimate is made for this limit window, which therefore has to own it, unlike a
    // window that only gets a pointer to an open estimate.
    EXPECT_TRUE(l->WlasnyWermat());
    EXPECT_EQ(l->Caption(), "Limit Zbiorczy");
    EXPECT_TRUE(l->rbIlosciowy->isChecked());
    EXPECT_FALSE(l->rbIloscWart->isEnabled()) << "a collective limit made without values offers none";
    EXPECT_TRUE(okno) << "the window stays for another result";
}

TEST_F(OknoZbiorcze, TheCollectiveTableOpensInThePreviewThatOwnsItsPrintout) {
    RejestrujOknaWydrukowKosztorysu();
    // Opened by hand, because Otworz passes true to TabelaZbiorcza and this test needs false,
    // which gives the kZbTabela mode checked below.
    auto* f = TLurForm::Create<TKosztZbiorczy>(host.get());
    okno = f;
    f->Stan().Wczytaj = Kosztorys;
    f->TabelaZbiorcza({{"ABC", "Budowa", 1},
                       {"ABC-12", "Obiekt", 2},
                       {"ABC-12-34T", "Kosztorys 1", 3},
                       {"ABC-12-35T", "Kosztorys 2", 3}},
                      false);
    f->show();
    Czekaj();
    ASSERT_EQ(f->Tryb(), kZbTabela);
    ASSERT_EQ(f->Stan().IleZaznaczonych(), 2);
    f->hb->AcceptButton()->click();
    Czekaj();
    EXPECT_TRUE(bledy.empty());
    TWydrukiPodglad* p = nullptr;
    for (QWidget* w : host->findChildren<QWidget*>())
        if (auto* x = dynamic_cast<TWydrukiPodglad*>(w)) p = x;
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Caption(), "Zbiorcza Tabela Elementów Scalonych"_cp);
    EXPECT_EQ(p->widok->wydPodglad->ZoomLevel(), TEmfZoomLevel::zoomPageAvg);
    auto* w = dynamic_cast<TWydrukTabelaElScal*>(p->Wydruk.get());
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->WlasnyWermat);
    EXPECT_EQ(w->Wermat->Zbiorczy, 1);
    EXPECT_EQ(w->Tabela().GetCount() > 0, true);
    // w is a plain pointer and does not count, so 1 means that the preview holds the only shared
    // reference and the printout is released with it.
    EXPECT_EQ(p->Wydruk.use_count(), 1) << "the preview alone holds the printout";
    QPointer<TWydrukiPodglad> podglad(p);
    f->close();
    Czekaj();
    EXPECT_FALSE(podglad) << "the preview closes with the window";
}

// Enter edits an estimate row's unit and quantity in place: F4 and an unknown code drop the
// unit list (base units in blue) positioned on the typed code, Esc goes back to the field, a
// code picked there moves on to the quantity, and the accepted row is saved in the store.
TEST_F(OknoZbiorcze, TheUnitListGivesTheReferenceUnitSavedWithItsQuantity) {
    test::FakeWermatStore store;
    UstawWermatStore(&store);
    {
        MaleKosztorysy d;
        d.PozycjaRMS(d.Grupa("1"));
        d.Policz();
        TPamiecKontenera c;
        d.k.ZapiszStrumien(c);
        // The store keeps the estimate under its symbol without dashes: ABC12345 for the window's
        // ABC-12-345.
        store.wpisy["ABC12345"].dane.assign(static_cast<const char*>(c.Memory()), static_cast<std::size_t>(c.Size()));
    }
    TKosztZbiorczy* f = Otworz({"ABC-12-345"}, false);
    // The hint of the first show's marks has had its time.
    for (QTimer* t : f->findChildren<QTimer*>()) t->stop();
    // The first estimate row, below the building and the object.
    f->grid->SetRow(2);
    f->grid->setFocus();
    QTest::keyClick(f->grid, Qt::Key_Return);
    ASSERT_TRUE(f->editor->Editing());
    // Field 3 of the editor is the unit and field 4 the quantity.
    EXPECT_EQ(f->editor->ActiveField, 3);
    EXPECT_EQ(f->hb->TextCenter(), "Podaj symbol jednostki miary  (F4 - Wybór)"_cp);
    QTest::keyClicks(f->editor->FieldEditor(), "05");
    QTest::keyClick(f->editor->FieldEditor(), Qt::Key_F4);
    Czekaj();
    ASSERT_TRUE(f->lbJM->isVisible());
    // Two typed characters are enough to position the list: "05" selects 050.
    EXPECT_EQ(f->lbJM->GetSelectedKey(), "050");
    const std::vector<std::string>& linie = f->lbJM->Items();
    // One comparison covers both ways: 020 must be blue and 021 must not be. Other units are
    // passed over.
    for (std::size_t i = 0; i < linie.size(); ++i) {
        const std::string kod = linie[i].substr(0, 3);
        if (kod == "020" || kod == "021") {
            EXPECT_EQ(f->lbJM->item(static_cast<int>(i))->foreground().color() == Qt::blue, kod == "020") << linie[i];
        }
    }
    // The loop says nothing when a line is absent, so the presence of 021 is checked separately.
    EXPECT_NE(std::find(linie.begin(), linie.end(), "021 - 10 szt"), linie.end());
    QTest::keyClick(f->lbJM, Qt::Key_Escape);
    Czekaj();
    EXPECT_FALSE(f->lbJM->isVisible());
    ASSERT_TRUE(f->editor->Editing());
    EXPECT_EQ(f->editor->ActiveField, 3);

    // Replaces the "05" that is still in the field after Esc.
    f->editor->SetEditText("999");
    QTest::keyClick(f->editor->FieldEditor(), Qt::Key_Return);
    Czekaj();
    ASSERT_TRUE(f->lbJM->isVisible()) << "an unknown code opens the list";
    // The third character completes the code, so the unit is picked, the list closes and editing
    // moves on without Enter.
    QTest::keyClicks(f->lbJM, "055");
    Czekaj();
    EXPECT_FALSE(f->lbJM->isVisible());
    ASSERT_TRUE(f->editor->Editing());
    EXPECT_EQ(f->editor->ActiveField, 4);
    EXPECT_EQ(f->hb->TextCenter(), "Podaj ilość jednostek odniesienia"_cp);
    // The quantity is typed with a decimal comma: "12,5" is read as 12.5.
    QTest::keyClicks(f->editor->FieldEditor(), "12,5");
    QTest::keyClick(f->editor->FieldEditor(), Qt::Key_Return);
    Czekaj();
    EXPECT_FALSE(f->editor->Editing());
    EXPECT_TRUE(bledy.empty());
    const TWierszZbiorczy& w = f->Stan().Wiersze[2];
    EXPECT_EQ(w.Jm, "055");
    EXPECT_NEAR(static_cast<double>(w.Ilosc), 12.5, 1e-9);
    // Read back from the bytes in the store into a fresh estimate, which shows that the unit and
    // quantity were saved and not just kept in the window's row.
    TWermat2 k;
    TPamiecKontenera c;
    const std::string& dane = store.wpisy["ABC12345"].dane;
    c.WriteBuffer(dane.data(), static_cast<std::int64_t>(dane.size()));
    c.SetPosition(0);
    k.WczytajStrumien(c);
    EXPECT_EQ(k.JednOdnies().SJM(), "055");
    EXPECT_NEAR(static_cast<double>(k.JednOdnies().Ilosc()), 12.5, 1e-9);
}

}  // namespace
}  // namespace lurax
