// The search and block-operation windows reached from the estimate window's tree against the
// reference service: F6 copies a marked branch out as zipped estimates (three lines or fewer
// open at the destination), E writes it as workbooks read back by Debian's openpyxl, F8
// deletes after the confirmation, F5 finds a group inside an estimate and opens the estimate
// at it.
#include "estimate/qt/RejestracjaKosztorysu.h"
#include "estimate/qt/uKosztSzukaj.h"
#include "estimate/qt/uKosztWykop.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Czesci.h"

#include "core/CpLiteral.h"
#include "core/MyIniFiles.h"
#include "core/ProgramState.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/WermatMgr.h"
#include "engine/net/WermatMgr_Net.h"
#include "estimate/KosztWykop.h"
#include "estimate/qt/kostree/KosTree.h"
#include "ui/ListaRysowana.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Store.h"
#include "support/OknaKosztorysuWSerwisie.h"
#include "support/KosztorysWSklepie.h"
#include "support/NetTestSupport.h"
#include "support/RunTool.h"
#include "support/ScriptedPrompter.h"
#include "support/ServiceProcess.h"
#include "support/TempDir.h"
#include "support/ZmiennaSrodowiska.h"
#include "testhost/TestHost.h"
#include "ui/bajery.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurEdit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <QScopeGuard>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace lurax {
namespace {

namespace fs = std::filesystem;

// Stores a small estimate through the test helper. All of them share the building "Szkola" and the
// object "Sala", and the kind of works carries the symbol ("Roboty SZK01001"), so a test can tell
// names common to a branch from those of one estimate. The only group has symbol "1"; its name is
// passed on as given, so callers convert it with NaKodWewn first.
void ZapiszWGrupieSerwisu(const std::string& symbol, const std::string& grupa) {
    TWermat2 k(symbol);
    k.Nazwy().setPole(TNazwyKoszt::kBudowa, "Szkola");
    k.Nazwy().setPole(TNazwyKoszt::kObiekt, "Sala");
    k.Nazwy().setPole(TNazwyKoszt::kRodzajRobot, "Roboty " + symbol);
    TGrupa* g = k.Grupy().DodajNowa();
    g->setSymbol("1");
    g->setNazwa(grupa);
    test::ZapiszWSklepie(symbol, k);
}

// Finds an open window by its class among all of the application's widgets, since the windows are
// opened by the code under test and no pointer comes back. A window that is hidden or already
// being destroyed does not count, so nullptr means "closed" even while the object still waits to
// be deleted.
template <class T>
T* OknoWykazu() {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = dynamic_cast<T*>(w); t && !t->Destroying() && t->isVisible()) return t;
    return nullptr;
}

// Each test starts with two stored estimates under the branch SZK01 and the estimate window in its
// picking mode. Tests choose a place in the tree, press a key there and accept, then look for the
// window that opened.
class OperacjeNaZaznaczonych : public test::OknaKosztorysuWSerwisie {
protected:
    void SetUp() override {
        OknaKosztorysuWSerwisie::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before its service is used.
        if (HasFatalFailure()) return;
        UslugiKosztorysu().Zalogowany = [] { return true; };
        // Both symbols start with SZK01, so choosing that branch takes in two estimates. Only the
        // first has "beton" in its group's name, which is why the group search expects exactly one
        // hit.
        ZapiszWGrupieSerwisu("SZK01001", NaKodWewn("Roboty betonowe"));
        ZapiszWGrupieSerwisu("SZK01002", NaKodWewn("Rozbiorki"));
        okno = oknaKosztorysu.Utworz(host.get());
        okno->show();
        Czekaj();
        ASSERT_EQ(okno->Tryb(), kTrybWybor);
    }
    // Runs the event loop for a fixed number of rounds, because handling one event may post
    // another. It does not sleep, so work done on a background thread needs a waiting loop of its
    // own around it.
    static void Czekaj(int razy = 30) {
        for (int i = 0; i < razy; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // The key goes to the tree, which gets the focus first, as the block operations are started
    // from there.
    void Klawisz(int key) {
        okno->Elementy().kostree->setFocus();
        QTest::keyClick(okno->Elementy().kostree, Qt::Key(key));
        Czekaj();
    }

    test::TempDir cel;
    // Gives the queued answers to message boxes and records each box shown. Answers must be set
    // before the call that brings the question up.
    test::ScriptedPrompter prompter;
    QPointer<TKosztorys> okno;
};

TEST_F(OperacjeNaZaznaczonych, F6CopiesTheSelectedBranchOutAsZippedEstimates) {
    okno->Elementy().kostree->Wybierz(okno->Elementy().kostree->ZnajdzSymbol("SZK01"));
    Klawisz(Qt::Key_F6);
    ASSERT_EQ(okno->Tryb(), kTrybWykop);
    // Accepting in the estimate window opens the block-operation window for the chosen branch; a
    // second accept, in that window, does the work.
    okno->hbAccept(nullptr);
    Czekaj();
    TKosztWykopUsun* w = OknoWykazu<TKosztWykopUsun>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Operacja.Linie.size(), 2u);
    // Two lines: the list step is skipped and the window waits at its destination.
    EXPECT_TRUE(w->pKat->isVisible());
    w->edKat->SetText(cel.Path());
    prompter.answers = {mrNie};  // the folder is not shown
    w->hbAccept(nullptr);
    Czekaj();
    EXPECT_TRUE(fs::exists(cel.Path() + "/SZK01001.LUZ"));
    EXPECT_TRUE(fs::exists(cel.Path() + "/SZK01002.LUZ"));
    ASSERT_FALSE(prompter.boxes.empty());
    EXPECT_EQ(prompter.boxes.back().caption, "Operacja zakończona !"_cp);
    // After the copy the window has closed itself and the estimate window is back to picking,
    // ready for the next operation.
    EXPECT_EQ(OknoWykazu<TKosztWykopUsun>(), nullptr);
    EXPECT_EQ(okno->Tryb(), kTrybWybor);
}

TEST_F(OperacjeNaZaznaczonych, ECopiesTheBranchOutAsOneWorkbookPerEstimate) {
    okno->Elementy().kostree->Wybierz(okno->Elementy().kostree->ZnajdzSymbol("SZK01"));
    Klawisz(Qt::Key_E);
    ASSERT_EQ(okno->Tryb(), kTrybEksportExcel);
    okno->hbAccept(nullptr);
    Czekaj();
    TKosztWykopUsun* w = OknoWykazu<TKosztWykopUsun>();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->pKat->isVisible());
    w->edKat->SetText(cel.Path());
    prompter.answers = {mrNie};
    w->hbAccept(nullptr);
    Czekaj();
    // Prints the sheet names joined with "|", then a space and cell A1 of the sheet Kosztorys. No
    // expected sheet name has a space, so the first space in the output parts the two.
    const char* skrypt =
        "import sys, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "print('|'.join(wb.sheetnames), wb['Kosztorys']['A1'].value)\n";
    // Workbooks are named by the symbol with dashes, SZK-01-001, unlike the zipped estimates,
    // which use SZK01001.
    for (const char* symbol : {"SZK-01-001", "SZK-01-002"}) {
        const std::string plik = cel.Path() + "/" + symbol + ".xlsx";
        ASSERT_TRUE(fs::exists(plik)) << plik;
        const auto r = testing::RunTool("/usr/bin/python3", {"-c", skrypt, plik});
        // A workbook that openpyxl cannot open, or one without the sheet Kosztorys, ends the
        // script with an error, and its message is shown here.
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out.substr(0, r.out.find(' ')), "Tabela|Kosztorys|Przedmiar|Limit");
        // The sheet names are already pinned above, so the symbol can only come from cell A1.
        EXPECT_NE(r.out.find(symbol), std::string::npos) << r.out;
    }
    EXPECT_EQ(prompter.boxes.back().caption, "Operacja zakończona !"_cp);
    EXPECT_EQ(OknoWykazu<TKosztWykopUsun>(), nullptr);
}

// The ATH export proposes the user's documents folder (as the desktop names it), then the
// folder the last export went to.
TEST_F(OperacjeNaZaznaczonych, AthExportProposesTheDocumentsFolderThenTheLastOneUsed) {
    const std::string dokumenty = cel.Path() + "/Dokumenty", inny = cel.Path() + "/inny";
    fs::create_directories(dokumenty);
    fs::create_directories(inny);
    fs::create_directories(cel.Path() + "/xdg");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything reads it. By the XDG convention user-dirs.dirs is looked up in the folder
    // XDG_CONFIG_HOME names.
    std::ofstream(cel.Path() + "/xdg/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"" << dokumenty << "\"\n";
    test::ZmiennaSrodowiska xdg("XDG_CONFIG_HOME", cel.Path() + "/xdg");
    const TUslugiBlokowe zachowane = UslugiBlokowe();
    // The services are shared by the whole program, while the lambdas set below refer to this
    // test's local variable. The guard puts the old ones back however the test ends, so no later
    // test calls into a dead local.
    auto przywroc = qScopeGuard([&] { UslugiBlokowe() = zachowane; });
    std::string ostatni;  // the settings' "KatExportATH"
    UslugiBlokowe().KatExportATH = [&] { return ostatni; };
    UslugiBlokowe().UstawKatExportATH = [&](const std::string& k) { ostatni = k; };
    // Runs one whole export to the given folder and returns the folder the window proposed, read
    // before it is overwritten. A missing window is reported as a text, because gtest's ASSERT
    // macros cannot be used in a function that returns a value.
    auto eksport = [&](const std::string& dokad) {
        okno->Elementy().kostree->Wybierz(okno->Elementy().kostree->ZnajdzSymbol("SZK01"));
        okno->UstawTryb(kTrybEksportATH);
        Czekaj();
        okno->hbAccept(nullptr);
        Czekaj();
        TKosztWykopUsun* w = OknoWykazu<TKosztWykopUsun>();
        if (!w || !w->pKat->isVisible()) return std::string("(no destination)");
        const std::string proponowany = w->edKat->Text();
        w->edKat->SetText(dokad);
        prompter.answers = {mrNie};
        w->hbAccept(nullptr);
        Czekaj();
        return proponowany;
    };
    // Nothing is remembered yet, so the documents folder is proposed, though the export itself
    // goes elsewhere.
    EXPECT_EQ(eksport(inny), dokumenty);
    EXPECT_TRUE(fs::exists(inny + "/SZK-01-001.ath"));
    EXPECT_EQ(fs::path(ostatni), fs::path(inny));
    // The second export goes to the same folder, so the remembered value, even if written again,
    // still equals what was proposed.
    EXPECT_EQ(eksport(inny), ostatni);
}

TEST_F(OperacjeNaZaznaczonych, F8DeletesAfterTheConfirmation) {
    // One estimate is chosen here, not the branch, so its neighbour SZK01001 must survive.
    okno->Elementy().kostree->Wybierz(okno->Elementy().kostree->ZnajdzSymbol("SZK01002"));
    Klawisz(Qt::Key_F8);
    ASSERT_EQ(okno->Tryb(), kTrybUsuwanie);
    // One answer is used for each question. The accept in the estimate window already leads to the
    // first question, answered with cancel; the accept in the operation window asks again and gets
    // yes. That makes the two boxes counted below.
    prompter.answers = {mrAnuluj, mrTak};
    okno->hbAccept(nullptr);
    Czekaj();
    // The refusal leaves the window open; the second accept deletes.
    TKosztWykopUsun* w = OknoWykazu<TKosztWykopUsun>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(TWermat2::IstniejeWSieci("SZK01002"));
    w->hbAccept(nullptr);
    Czekaj();
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[0].text, "Czy na pewno usunąć te kosztorysy ?"_cp);
    EXPECT_FALSE(TWermat2::IstniejeWSieci("SZK01002"));
    EXPECT_TRUE(TWermat2::IstniejeWSieci("SZK01001"));
}

TEST_F(OperacjeNaZaznaczonych, F5FindsAGroupAndOpensTheEstimateAtIt) {
    Klawisz(Qt::Key_F5);
    TKosztSzukaj* s = OknoWykazu<TKosztSzukaj>();
    ASSERT_NE(s, nullptr);
    s->cbox->setChecked(true);
    s->edit->SetText("beton");
    // Waits up to 500 rounds of 10 ms, about five seconds. An idle thread alone is not enough, as
    // the search may not have started yet, so the loop also wants a result. On a timeout the
    // assertion below fails.
    for (int i = 0; i < 500 && (s->szukThread.State() != 0 || s->Wyniki().empty()); ++i) {
        Czekaj(2);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(s->Wyniki().size(), 1u);
    // The match is enclosed in \x01 and \x02. The literal is split after \x01 because "b" and "e"
    // are hexadecimal digits and would otherwise be read as part of the escape.
    EXPECT_EQ(s->Wyniki()[0].Linia,
              "gr:\t1, Roboty \x01"
              "beton\x02owe");
    std::vector<int> tryby;
    // Registered before the accept, so that the very first change of mode is caught.
    okno->Czesci().Tryby.UstawOnZmianaTrybu([&](int t) { tryby.push_back(t); });
    s->hbAccept(nullptr);
    // The symbol of the found group is already handed over when hbAccept returns, before any event
    // is processed.
    EXPECT_EQ(okno->Czesci().Otwieranie.Znalezione(), "1");
    EXPECT_EQ(okno->Elementy().edSym->Text(), "SZK-01-001");
    EXPECT_EQ(okno->Elementy().kostree->GetSymbol(), "SZK01001");
    Czekaj();
    ASSERT_FALSE(tryby.empty());
    // Only the first mode entered is pinned; those that follow while the estimate opens are left
    // free.
    EXPECT_EQ(tryby.front(), kTrybOtwieranie);
}

// Under the hits the names of the chosen line's building and object, or of the estimate,
// read in the background: readable, not a line of no height.
TEST_F(OperacjeNaZaznaczonych, F5ShowsTheNamesOfTheChosenHit) {
    Klawisz(Qt::Key_F5);
    TKosztSzukaj* s = OknoWykazu<TKosztSzukaj>();
    ASSERT_NE(s, nullptr);
    // Waits until the given thread manager is idle, then runs the event loop once more so that
    // results posted to the window reach its labels. It serves both the search and the reading of
    // names.
    auto czekaj = [&](TThreadMgr& m) {
        for (int i = 0; i < 500 && m.State() != 0; ++i) {
            Czekaj(2);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Czekaj();
    };
    // The search field must have the focus as soon as the window opens, so the user can type at
    // once.
    ASSERT_EQ(QApplication::focusWidget(), s->edit);
    QTest::keyClicks(s->edit, "szk-01");
    // Typed in small letters and with the dash, it still finds the node whose symbol is SZK01.
    czekaj(s->szukThread);
    ASSERT_FALSE(s->Wyniki().empty());
    ASSERT_EQ(s->Wyniki()[0].Wezel->Symbol, "SZK01");
    czekaj(s->kosztThread);
    EXPECT_EQ(s->lblKosztSymb->text(), "SZK-01-001");  // the tree's estimate chosen first
    EXPECT_EQ(s->lblKosztNaz->text(), QString::fromUtf8("- budowa: \"Szkola\"\n- obiekt: \"Sala\"\n"
                                                        "- rodzaj robót: \"Roboty SZK01001\""));
    // Row 0 is the branch, which has no kind of works of its own, so only the building and the
    // object are shown. Choosing it starts another background read, hence the second wait.
    s->lbox->UstawIndeks(0);
    czekaj(s->kosztThread);
    EXPECT_EQ(s->lblKosztSymb->text(), "SZK-01");
    EXPECT_EQ(s->lblKosztNaz->text(), "- budowa: \"Szkola\"\n- obiekt: \"Sala\"");
    // Two lines of text need more than the height of one, so a label squeezed to a single line
    // fails here.
    EXPECT_GT(s->lblKosztNaz->height(), s->lblKosztNaz->fontMetrics().height());
    EXPECT_TRUE(s->lblKosztNaz->isVisible());
}

// "ZBIORCZA TABELA" asks the aggregation window for the collective table printout (mode 2),
// and for the investment tables' transfer only while the window picks for them.
TEST_F(OperacjeNaZaznaczonych, TheCollectiveTableModeOpensTheTablePrintoutOrTheTransfer) {
    std::vector<std::string> tryby;
    TKlasaOkna k;
    // Stands in for the aggregation window: it notes the mode it was asked for and builds nothing,
    // returning nullptr.
    k.Utworz = [&tryby](const TZadanieOkna& z) -> TLurForm* {
        tryby.push_back(z.Tryb);
        return nullptr;
    };
    WindowFactory().Zarejestruj("TKosztZbiorczy", k);
    okno->Elementy().kostree->Wybierz(okno->Elementy().kostree->ZnajdzSymbol("SZK01"));
    Klawisz(Qt::Key_T);
    ASSERT_EQ(okno->Tryb(), kTrybTabela);
    okno->hbAccept(nullptr);
    // The same accept now asks for the transfer. T is not pressed again, so the flag alone makes
    // the difference.
    okno->UstawWyborDlaWki(true);
    okno->hbAccept(nullptr);
    okno->UstawWyborDlaWki(false);
    // The registered lambda refers to the local list, so it must be gone from the factory before
    // the test ends.
    WindowFactory().Wyrejestruj("TKosztZbiorczy");
    EXPECT_EQ(tryby, (std::vector<std::string>{"TabelaZbiorcza", "TabelaZbiorczaWki"}));
}

}  // namespace
}  // namespace lurax
