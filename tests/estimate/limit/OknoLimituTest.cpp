// The limit window on small estimates built in memory: its first state by the estimate's
// kind, the quantity mode, sorting, search, the print options it gives back, and the estimate
// without resources.
#include "estimate/dialogs/limit/KosztLimit.h"
#include "estimate/dialogs/limit/uKosztLimit.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "print/WydrukiWermat.h"
#include "print/qt/estimate/RejestracjaWydrukowKosztorysu.h"
#include "print/qt/estimate/uWydrukiPodglad.h"
#include "support/EstimateGridFixture.h"
#include "support/LinieWydruku.h"
#include "support/ScriptedPrompter.h"
#include "testhost/TestHost.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/LurApplication.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace lurax {
namespace {

using testing::MaleKosztorysy;

// Fixture for the limit window. Tests fill a small estimate, store print options in it with Opcje,
// then open the window with Otworz; the window works on the caller's estimate through a pointer,
// so that estimate has to stay alive as long as the window does.
class OknoLimitu : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        LurApplication::SetExceptionHandler([this](QObject*, std::exception_ptr) { ++bledy; });
        host = std::make_unique<TTestHost>(QSize(1000, 700));
        host->show();
    }
    void TearDown() override {
        // The pointer is null when the window has already closed and deleted itself, and the
        // delete then does nothing. It runs while the exception handler is still installed.
        delete okno.data();
        host.reset();
        // The handler captures this fixture, so it must be removed before the fixture is
        // destroyed.
        LurApplication::SetExceptionHandler(nullptr);
        ResetProgramState();
    }
    // Outside a running event loop Qt holds back deferred deletes, so they are sent explicitly;
    // without that a closed window would stay alive and okno would not turn null. Ten rounds are
    // made because handling one event can post another.
    static void Czekaj() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // Two groups with labour, a material and equipment; the material of the second group
    // is named "Cegła" so that a search can tell a resource from a group.
    static void Wypelnij(MaleKosztorysy& d) {
        d.PozycjaRMS(d.Grupa("1"));
        TGrupa* g = d.Grupa("2");
        g->setNazwa("Mury zewnętrzne"_cp);
        d.PozycjaRMS(g);
        d.Policz();
    }
    // Writes the six limit options into the estimate's print settings. Call it before Otworz, so
    // that the window starts from them.
    static void Opcje(TWermat2& k, bool r, bool m, bool s, bool wartosci, bool grupy, int dokl) {
        TOpcjeLimitu o;
        o.R = r, o.M = m, o.S = s, o.Wartosci = wartosci, o.Grupy = grupy, o.Dokl = dokl;
        o.Zapisz(k.ParamWydruku());
    }
    // Returns what okno still points at rather than f: a window that closes itself during Czekaj
    // is gone by then, and the caller gets null instead of a dangling pointer. Hence the
    // ASSERT_TRUE after most calls.
    TKosztLimit* Otworz(TWermat2& k) {
        auto* f = TLurForm::Create<TKosztLimit>(host.get());
        okno = f;
        f->UstawWermat(&k);
        f->show();
        Czekaj();
        return okno.data();
    }
    // Finds a row by its exact name and returns its grid row. The limit counts from 1 and the grid
    // from 0, so the third limit row gives 2; -1 means that no row has the name.
    int Wiersz(const char* nazwa) const {
        const TWermatLimit& l = okno->Stan()->Limit();
        for (int i = 1; i <= l.GetCount(); ++i)
            if (l.GetWiersz(i).Nazwa == nazwa) return i - 1;
        return -1;
    }

    test::ScriptedPrompter prompter;
    std::unique_ptr<TTestHost> host;
    // Follows the window without owning it and becomes null once the window is deleted, which is
    // how tests see that it has closed.
    QPointer<TKosztLimit> okno;
    int bledy = 0;
};

TEST_F(OknoLimitu, FirstStateFollowsTheEstimateKind) {
    // The first three flags go into the estimate, the rest is expected from the window. In the
    // second case the options ask for values, yet a bill of quantities opens on quantities and the
    // value mode cannot be chosen.
    struct Przypadek {
        const char* nazwa;
        bool przedmiar, zbiorczy, opcjaWartosci;
        const char* tytul;
        bool wartosci, wartEnabled, ilEnabled;
    } przypadki[] = {
        {"priced", false, false, true, "Limit Kosztorysu", true, true, true},
        {"bill of quantities", true, false, true, "Limit", false, false, true},
        {"collective with values", false, true, true, "Limit Zbiorczy", true, true, true},
        {"collective without values", false, true, false, "Limit Zbiorczy", false, false, false},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        MaleKosztorysy d;
        Wypelnij(d);
        d.k.setTrybPrzedmiar(p.przedmiar);
        d.k.Zbiorczy = p.zbiorczy;
        Opcje(d.k, true, true, true, p.opcjaWartosci, false, 2);
        TKosztLimit* f = Otworz(d.k);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->Caption(), p.tytul);
        EXPECT_EQ(f->rbIloscWart->isChecked(), p.wartosci);
        EXPECT_EQ(f->rbIlosciowy->isChecked(), !p.wartosci);
        EXPECT_EQ(f->rbIloscWart->isEnabled(), p.wartEnabled);
        EXPECT_EQ(f->rbIlosciowy->isEnabled(), p.ilEnabled);
        // A column counts as hidden when its width is 0.
        EXPECT_EQ(f->grid->ColWidths(kKolCena) > 0, p.wartosci);
        EXPECT_EQ(f->grid->ColWidths(kKolWartosc) > 0, p.wartosci);
        // Deleted by hand before the loop body ends, because the window holds a pointer to d.k and
        // d is destroyed there.
        delete f;
    }
    EXPECT_EQ(bledy, 0);
}

TEST_F(OknoLimitu, QuantityModeHidesPricesSumsAndTurnsAPriceSortIntoSymbol) {
    MaleKosztorysy d;
    Wypelnij(d);
    Opcje(d.k, true, true, true, true, true, 2);
    TKosztLimit* f = Otworz(d.k);
    ASSERT_TRUE(f);
    // Sorting by price is possible only while prices are shown, so it is done before the switch to
    // quantities.
    f->Sortuj(kKolCena);
    EXPECT_EQ(f->gridhdr->Selected(), kKolCena);
    // Makes sure that at least one sum row is visible first; otherwise the check for zero heights
    // after the switch could pass without having tested a change.
    bool sumy = false;
    const TWermatLimit& l = f->Stan()->Limit();
    for (int i = 1; i <= l.GetCount(); ++i)
        sumy |= l.GetWiersz(i).RodzajWiersza >= TLimitWiersz::kSumaGrupy && f->grid->RowHeights(i - 1) > 0;
    EXPECT_TRUE(sumy) << "the value mode shows group sums and kind totals";

    f->rbIlosciowy->setChecked(true);
    Czekaj();
    EXPECT_EQ(f->grid->ColWidths(kKolCena), 0);
    EXPECT_EQ(f->grid->ColWidths(kKolWartosc), 0);
    EXPECT_EQ(f->gridhdr->Selected(), kKolSymbol);
    EXPECT_FALSE(d.k.ParamWydruku().getOpcja(44));
    // Sum rows are still in the list in quantity mode and are only given height 0, so limit row i
    // remains grid row i - 1.
    for (int i = 1; i <= f->Stan()->Limit().GetCount(); ++i) {
        const TLimitWiersz& w = f->Stan()->Limit().GetWiersz(i);
        if (w.RodzajWiersza == TLimitWiersz::kSumaGrupy || w.RodzajWiersza == TLimitWiersz::kSumaTypu) {
            EXPECT_EQ(f->grid->RowHeights(i - 1), 0) << i;
        }
    }
}

TEST(KosztLimitStan, F6StepsThroughTheSortColumns) {
    // Each list is a chain in which neighbours form one check: the quantity chain of four columns
    // gives symbol to name, name to quantity and quantity back to symbol, skipping price and
    // value.
    struct Krok {
        bool ilosciowy;
        std::vector<int> kolumny;
    } kroki[] = {
        {false, {kKolSymbol, kKolNazwa, kKolIlosc, kKolCena, kKolWartosc, kKolSymbol}},
        {true, {kKolSymbol, kKolNazwa, kKolIlosc, kKolSymbol}},
    };
    for (const Krok& k : kroki) {
        for (std::size_t i = 0; i + 1 < k.kolumny.size(); ++i)
            EXPECT_EQ(TKosztLimitStan::NastepnaKolumna(k.kolumny[i], k.ilosciowy), k.kolumny[i + 1])
                << k.ilosciowy << i;
    }
    // A column that has no sort order gives -1. The value column has one, but in quantity mode it
    // falls back to the symbol order, as the window does when its prices are hidden.
    EXPECT_EQ(TKosztLimitStan::PorzadekKolumny(kKolJm, false), -1);
    EXPECT_EQ(TKosztLimitStan::PorzadekKolumny(kKolWartosc, false), TWermatLimit::kPoWartosci);
    EXPECT_EQ(TKosztLimitStan::PorzadekKolumny(kKolWartosc, true), TWermatLimit::kPoSymbolu);
}

TEST_F(OknoLimitu, F6KeySortsByTheNextColumn) {
    MaleKosztorysy d;
    Wypelnij(d);
    Opcje(d.k, true, true, true, true, false, 2);
    TKosztLimit* f = Otworz(d.k);
    ASSERT_TRUE(f);
    f->grid->setFocus();
    QTest::keyClick(f->grid, Qt::Key_F6);
    // The first press already gives the name column, since the window opens sorted by symbol.
    EXPECT_EQ(f->gridhdr->Selected(), kKolNazwa);
    QTest::keyClick(f->grid, Qt::Key_F6);
    EXPECT_EQ(f->gridhdr->Selected(), kKolIlosc);
}

TEST_F(OknoLimitu, ClosingGivesBackTheSixPrintSettings) {
    for (bool przedmiar : {false, true}) {
        SCOPED_TRACE(przedmiar);
        MaleKosztorysy d;
        Wypelnij(d);
        d.k.setTrybPrzedmiar(przedmiar);
        Opcje(d.k, true, false, true, true, false, 1);
        // A copy taken before the window opens, to compare with after it has closed.
        const TOpcjeLimitu przed = TOpcjeLimitu::Czytaj(d.k.ParamWydruku());
        TKosztLimit* f = Otworz(d.k);
        ASSERT_TRUE(f);
        f->cbMater->setChecked(true);
        f->cbRoboc->setChecked(false);
        f->cbGrupy->setChecked(true);
        f->edDokl->setValue(3);
        f->rbIlosciowy->setChecked(true);
        Czekaj();
        // The open window writes its changes straight into the estimate's print settings. Without
        // this check the equality after closing would also hold for a window that never touched
        // them.
        EXPECT_NE(TOpcjeLimitu::Czytaj(d.k.ParamWydruku()), przed);
        f->close();
        Czekaj();
        EXPECT_FALSE(okno);
        EXPECT_EQ(TOpcjeLimitu::Czytaj(d.k.ParamWydruku()), przed);
    }
}

TEST_F(OknoLimitu, SearchSelectsResourcesOnlyAndSaysWhenNothingMatches) {
    MaleKosztorysy d;
    Wypelnij(d);
    Opcje(d.k, true, true, true, true, true, 2);
    TKosztLimit* f = Otworz(d.k);
    ASSERT_TRUE(f);
    std::string odpowiedz;
    // Stands in for the question about the text to find. It reads odpowiedz by reference, so each
    // search gets the text set just before it, and true means the answer was accepted.
    f->PodajTekst = [&](std::string& t) {
        t = odpowiedz;
        return true;
    };
    struct Przypadek {
        std::string tekst;
        int wiersz;  // -1: the selection stays
        bool komunikat;
    } przypadki[] = {
        {"zewn", -1, false},  // only in the second group's name
        {"nie ma", -1, true},
        {"", -1, false},
    };
    const int m = Wiersz("M3");
    ASSERT_GE(m, 0);
    // Typed in lower case while the row is named "M3": the search ignores case.
    const std::vector<std::pair<std::string, int>> trafienia = {{"m3", m}};
    for (const auto& [t, w] : trafienia) {
        odpowiedz = t;
        f->Szukaj();
        EXPECT_EQ(f->grid->Row(), w);
    }
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        const int przed = f->grid->Row();
        // Boxes from earlier cases stay in the list, so only growth counts: "nie ma" adds one, and
        // the empty text after it must leave the number as it is.
        const std::size_t okienka = prompter.boxes.size();
        odpowiedz = p.tekst;
        f->Szukaj();
        EXPECT_EQ(f->grid->Row(), przed);
        EXPECT_EQ(prompter.boxes.size() > okienka, p.komunikat);
        if (p.komunikat) {
            EXPECT_EQ(prompter.boxes.back().text, "Nic takiego nie znaleziono.");
        }
    }
}

TEST_F(OknoLimitu, AnEstimateWithoutResourcesSaysSoClosesAndKeepsItsOptions) {
    MaleKosztorysy d;
    // A plain item, unlike those made by PozycjaRMS, brings no labour, material or equipment into
    // the limit.
    d.Pozycja(d.Grupa("1"));
    d.Policz();
    Opcje(d.k, true, true, false, true, true, 2);
    const TOpcjeLimitu przed = TOpcjeLimitu::Czytaj(d.k.ParamWydruku());
    // The result is not used: the window closes itself while Otworz waits, so okno is already
    // null.
    Otworz(d.k);
    EXPECT_FALSE(okno);
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().caption, "Informacja");
    EXPECT_EQ(prompter.boxes.back().text, "Brak środków do utworzenia limitu !"_cp);
    EXPECT_EQ(TOpcjeLimitu::Czytaj(d.k.ParamWydruku()), przed);
}

// F2 hands the window's own list, as sorted and filtered, to a limit printout in the preview,
// which closes with the window.
TEST_F(OknoLimitu, F2PrintsTheWindowsListInThePreview) {
    RejestrujOknaWydrukowKosztorysu();
    MaleKosztorysy d;
    Wypelnij(d);
    // Only materials are switched on, which is why the printout must not contain the labour
    // heading.
    Opcje(d.k, false, true, false, true, false, 2);
    TKosztLimit* f = Otworz(d.k);
    ASSERT_TRUE(f);
    f->Sortuj(kKolNazwa);
    ASSERT_TRUE(f->btnWydruk->isEnabled());
    f->grid->setFocus();
    QTest::keyClick(f->grid, Qt::Key_F2);
    Czekaj();
    TWydrukiPodglad* p = nullptr;
    // The cast picks the preview out of all widgets under the host by its C++ type.
    for (QWidget* w : host->findChildren<QWidget*>())
        if (auto* x = dynamic_cast<TWydrukiPodglad*>(w)) p = x;
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Caption(), "Limit Kosztorysu - Wydruk");
    EXPECT_EQ(p->y(), f->y() + 25);
    auto* w = dynamic_cast<TWydrukLimit*>(p->Wydruk.get());
    ASSERT_TRUE(w);
    // Addresses are compared, not contents: the printout refers to the window's own list, so it
    // takes over its sorting and filter, and it must not outlive the window.
    EXPECT_EQ(&w->Limit(), &f->Stan()->Limit()) << "the printout reads the window's list";
    std::string tekst;
    TMLineWydruk& dok = w->Tekst();
    for (const std::string& l : testing::LinieWydruku(dok)) tekst += l + "\n";
    // Sorted by name, M3 is numbered 1 and M7 is numbered 2.
    EXPECT_NE(tekst.find("kaSrodki: 1|_|1000003 |_|M3|"), std::string::npos) << tekst;
    EXPECT_NE(tekst.find("kaSrodki: 2|_|1000007 |_|M7|"), std::string::npos) << tekst;
    EXPECT_EQ(tekst.find("R O B O C I Z N A"), std::string::npos) << "labour is not shown";
    // Taken before closing, because p itself would dangle once the preview is deleted.
    QPointer<TWydrukiPodglad> podglad(p);
    f->close();
    Czekaj();
    EXPECT_FALSE(podglad);
}

}  // namespace
}  // namespace lurax
