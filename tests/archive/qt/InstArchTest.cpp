// The archive window over temporary folders, its modal steps scripted: a new archive is
// written and selected, the choice of tables reaches the restore, a restore rebuilds the
// indexes and hands the catalogues back; on the estimates tab the tree opens expanded only
// when small, marked estimates are restored (Wszystkie asks once) and deleted; Alt+A and
// Alt+K switch the tabs.
#include "archive/qt/uInstArch.h"

#include "archive/ArchiwumZip.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "estimate/qt/kostree/KosTree.h"
#include "ui/ListaRysowana.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "ui/ComCtrlsFix.h"
#include "ui/LurBtn.h"
#include "testhost/TestHost.h"
#include "ui/okienko.h"
#include "ui/vcl/VclText.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace lurax {
namespace {

// Binary mode keeps line ends as they are. A file that can't be opened reads as an empty string,
// so comparing it with expected text fails the test instead of throwing.
std::string Czytaj(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void ZrobZip(const std::string& plik, const std::vector<std::pair<std::string, std::string>>& wpisy) {
    int blad = 0;
    zip_t* z = zip_open(plik.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &blad);
    ASSERT_NE(z, nullptr);
    // The entry contents are borrowed from wpisy until zip_close, so a temporary list passed in
    // the call lives long enough.
    for (const auto& [n, t] : wpisy)
        ASSERT_GE(zip_file_add(z, n.c_str(), zip_source_buffer(z, t.data(), t.size(), 0), ZIP_FL_ENC_RAW), 0);
    ASSERT_EQ(zip_close(z), 0);
}

// Joins a window, a host and scripted prompts to temporary folders. The window gets its paths and
// callbacks through m, and the callbacks write into the fixture: odbudowane receives the tables
// whose indexes are to be rebuilt, and starty counts how often the catalogues were handed back.
// okno is a QPointer because the window may delete itself after a restore; it then turns null.
struct InstArchTest : ::testing::Test {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    TMiejscaArchiwum m;
    archiwum::TFoldery f;
    std::vector<std::string> odbudowane;
    int starty = 0;
    std::vector<std::vector<std::string>> listy;  // what the confirmation lists showed
    std::unique_ptr<TTestHost> host;
    QPointer<TInstArch> okno;

    void SetUp() override {
        f.archiwum = dir.Path() + "/arch/";
        f.rodzaje = {dir.Path() + "/cen/", dir.Path() + "/knr/", dir.Path() + "/konto/", dir.Path() + "/konto/"};
        for (const auto& p :
             {f.archiwum, f.rodzaje[0], f.rodzaje[1], f.rodzaje[2], dir.Path() + "/tmp/", dir.Path() + "/dane/"})
            fs::create_directories(p);
        m.KatalogZbiorow = f.archiwum;
        m.KatalogKosztorysow = f.archiwum + "KAL1/";
        m.KatalogTmp = dir.Path() + "/tmp/";
        m.KatalogDanych = dir.Path() + "/dane/";
        m.Foldery = [this] { return f; };
        m.OdbudujIndeksy = [this](const std::vector<std::string>& p) { odbudowane = p; };
        m.PoOdtworzeniuZbiorow = [this] { ++starty; };
        host = std::make_unique<TTestHost>(QSize(900, 600));
    }
    // The window goes before its host, since it was created on it. If it has already deleted
    // itself, okno is null and the delete does nothing.
    void TearDown() override {
        delete okno.data();
        host.reset();
    }
    TInstArch* Otworz(bool kosztorysy = false) {
        okno = TLurForm::Create<TInstArch>(host.get(), m);
        // The comma expression fills in the text and then returns true, which means the dialog was
        // confirmed. The steps are replaced before the window is shown, so no real dialog can
        // block the test.
        okno->Dialogi.Opis = [](std::string& o) { return o = "kopia przed zmianami", true; };
        okno->Dialogi.Shift = [] { return false; };
        // Each list offered for confirmation is recorded and accepted at once; whether files are
        // really replaced is decided by the next answer in prompter.
        okno->Dialogi.Lista = [this](const std::string&, const std::string&, const std::string&,
                                     const std::vector<std::string>& l, int, int) { return listy.push_back(l), true; };
        if (kosztorysy) okno->PokazKosztorysy();
        else okno->show();
        host->show();
        QApplication::processEvents();
        return okno;
    }
    std::string Wybrane() const { return fs::path(okno->WybraneArchiwum()).filename().string(); }
    void Luz(const std::string& symbol, const std::string& tresc) {
        // SetUp does not create the estimates folder, so it appears with the first archive written
        // here.
        fs::create_directories(m.KatalogKosztorysow);
        ZrobZip(m.KatalogKosztorysow + symbol + ".LUZ", {{symbol + ".LUR", tresc}});
    }
};

TEST_F(InstArchTest, NewArchiveIsWrittenWithItsCommentAndSelected) {
    std::ofstream(f.rodzaje[1] + "NORMA.DBF") << "norma";
    Otworz();
    EXPECT_EQ(okno->lbZbiory->Ilosc(), 0);
    // There is nothing to copy out while the list is empty; the button becomes active once the new
    // archive is selected.
    EXPECT_FALSE(okno->btnZbWykop->isEnabled());
    okno->btnZbNowe->PerformClick();
    QApplication::processEvents();
    EXPECT_EQ(Wybrane(), "LURARCH1.ZIP");
    EXPECT_EQ(archiwum::WpisyZip(okno->WybraneArchiwum()), std::vector<std::string>{"NORMA.DBF"});
    EXPECT_EQ(FromQ(okno->lblZbInfo->text()), "Archiwum zbiorów Luraxa\nkopia przed zmianami"_cp);
    EXPECT_TRUE(okno->btnZbWykop->isEnabled());

    // With Shift the typed name is used; a name that leaves the root is refused.
    okno->Dialogi.Shift = [] { return true; };
    std::string proponowana;
    // The proposed name is saved before it is overwritten, so the test can check both the proposal
    // and the use of the typed one. The extension is added by the window: "moje" becomes moje.zip.
    okno->Dialogi.Nazwa = [&](std::string& n) { return proponowana = n, n = "moje", true; };
    okno->btnZbNowe->PerformClick();
    EXPECT_EQ(proponowana.rfind("lurarch-", 0), 0u);
    EXPECT_EQ(Wybrane(), "moje.zip");
    okno->Dialogi.Nazwa = [](std::string& n) { return n = "../poza", true; };
    // The handler is called directly, so the exception reaches EXPECT_THROW without passing
    // through the button.
    EXPECT_THROW(okno->btnZbNoweClick(), ESafeException);
    EXPECT_FALSE(fs::exists(dir.Path() + "/poza.zip"));
    EXPECT_EQ(okno->lbZbiory->Ilosc(), 2);
}

TEST_F(InstArchTest, CopyOutKeepsTheNameAndCopyInRotatesAndIsSelected) {
    // Each archive holds an entry named after its number, which shows where the content went after
    // the rotation.
    for (int i = 1; i <= 5; ++i)
        ZrobZip(f.archiwum + "LURARCH" + std::to_string(i) + ".ZIP", {{"NR" + std::to_string(i), "x"}});
    const std::string obcy = dir.Path() + "/obcy/";
    fs::create_directories(obcy);
    ZrobZip(obcy + "LURARCH3.ZIP", {{"OBCY", "x"}});
    Otworz();
    okno->lbZbiory->UstawIndeks(0);
    // Which archive stands in row 0 depends on file dates, so its name is asked for instead of
    // assumed.
    const std::string pierwszy = Wybrane();
    okno->Dialogi.KatalogDocelowy = [&](std::string& k) { return k = obcy, true; };
    okno->btnZbWykop->PerformClick();
    EXPECT_EQ(prompter.boxes.back().text, "Wykopiowanie zakończone"_cp);
    EXPECT_EQ(Czytaj(obcy + pierwszy), Czytaj(f.archiwum + pierwszy));

    okno->Dialogi.PlikZrodlowy = [&](std::string& p) { return p = obcy + "LURARCH3.ZIP", true; };
    okno->btnZbDokop->PerformClick();
    EXPECT_EQ(prompter.boxes.back().text,
              "Dokopiowanie zakończone pomyślnie.\r(archiwum zapisano z nazwą: LURARCH5.ZIP)"_cp);
    // The foreign archive was called LURARCH3, yet it gets the number freed by the rotation:
    // LURARCH1 now holds NR2, and the newcomer is LURARCH5. The number of archives stays at five.
    EXPECT_EQ(Wybrane(), "LURARCH5.ZIP");
    EXPECT_EQ(archiwum::WpisyZip(f.archiwum + "LURARCH5.ZIP"), std::vector<std::string>{"OBCY"});
    EXPECT_EQ(archiwum::WpisyZip(f.archiwum + "LURARCH1.ZIP"), std::vector<std::string>{"NR2"});
    EXPECT_EQ(okno->lbZbiory->Ilosc(), 5);
}

TEST_F(InstArchTest, ChoiceModesReachTheRestoreWithTheirErrors) {
    ZrobZip(f.archiwum + "LURARCH1.ZIP",
            {{"MA0001.DBF", "m"}, {"RO0002.DBF", "r"}, {"NORMA.DBF", "n"}, {"NORMA.DBT", "t"}, {"XYZ.DBF", "x"}});
    Otworz();
    ASSERT_EQ(Wybrane(), "LURARCH1.ZIP");
    struct Przypadek {
        QRadioButton* tryb;
        std::string blad;
    } przypadki[] = {{okno->rbZbiory2, "Nie zaznaczono katalogów do odtworzenia !"_cp},
                     {okno->rbZbiory3, "Nie zaznaczono zbiorów do odtworzenia !"_cp}};
    // Both modes start with nothing checked, so accepting must fail with the message that belongs
    // to the mode.
    for (const auto& p : przypadki) {
        p.tryb->click();
        try {
            okno->hbAccept(nullptr);
            ADD_FAILURE() << p.blad;
        } catch (const ESafeException& e) {
            EXPECT_EQ(e.Message(), p.blad);
        }
    }
    // The individual choice lists the matching tables by category; OK keeps the checked ones.
    EXPECT_TRUE(okno->btnZbWybierz->isEnabled());
    okno->btnZbWybierz->PerformClick();
    EXPECT_TRUE(okno->pZbWybor->isVisible());
    // The archive list is locked while tables are being picked, because the choice refers to the
    // entries of the selected archive.
    EXPECT_FALSE(okno->lbZbiory->isEnabled());
    // MA0001 and RO0002 fall into the first category and NORMA into the second, where its memo
    // adds no line. XYZ matches no pattern and appears nowhere.
    ASSERT_EQ(okno->lbZbWybor1->count(), 2);
    EXPECT_EQ(okno->lbZbWybor1->item(0)->text(), "MA0001");
    EXPECT_EQ(okno->lbZbWybor1->item(1)->text(), "RO0002");
    ASSERT_EQ(okno->lbZbWybor2->count(), 1);
    EXPECT_EQ(okno->lbZbWybor3->count(), 0);
    okno->lbZbWybor1->item(1)->setCheckState(Qt::Checked);
    okno->btnZbWyborOK->PerformClick();
    EXPECT_FALSE(okno->pZbWybor->isVisible());
    EXPECT_EQ(okno->Indywidualne, std::set<std::string>{"RO0002"});
    prompter.answers = {mrNie};  // the list is shown, the replacement refused
    EXPECT_NO_THROW(okno->hbAccept(nullptr));
    ASSERT_EQ(listy.size(), 1u);
    EXPECT_EQ(listy[0], std::vector<std::string>{f.rodzaje[0] + "RO0002.DBF"});
    // Categories: norms only (the table with its memo file).
    okno->rbZbiory2->click();
    okno->cbZbKatKnr->setChecked(true);
    prompter.answers = {mrNie};
    okno->hbAccept(nullptr);
    // back() is the list of this second attempt; the one for RO0002 is still in front of it.
    EXPECT_EQ(listy.back(), (std::vector<std::string>{f.rodzaje[1] + "NORMA.DBF", f.rodzaje[1] + "NORMA.DBT"}));
    EXPECT_FALSE(fs::exists(f.rodzaje[1] + "NORMA.DBF"));
}

TEST_F(InstArchTest, RestoreReplacesTablesRebuildsIndexesAndClosesTheWindow) {
    // All three old files exist, so the test can tell a replaced table and memo from an index that
    // must disappear.
    for (const char* n : {"NORMA.DBF", "NORMA.DBT", "NORMA.MDX"}) std::ofstream(f.rodzaje[1] + n) << "stary";
    ZrobZip(f.archiwum + "LURARCH1.ZIP", {{"NORMA.DBF", "nowy dbf"}, {"NORMA.DBT", "nowy dbt"}});
    Otworz();
    // The answers are used in order: mrTak agrees to the replacement, mrOk closes the final
    // message. An extra question would shift them, which is why the number of boxes is checked
    // too.
    prompter.answers = {mrTak, mrOk};
    okno->hbAccept(nullptr);
    QApplication::processEvents();
    EXPECT_EQ(Czytaj(f.rodzaje[1] + "NORMA.DBF"), "nowy dbf");
    EXPECT_EQ(Czytaj(f.rodzaje[1] + "NORMA.DBT"), "nowy dbt");
    EXPECT_FALSE(fs::exists(f.rodzaje[1] + "NORMA.MDX"));
    // The fixture's callback only records the paths, so no index is built here and NORMA.MDX stays
    // absent.
    EXPECT_EQ(odbudowane, std::vector<std::string>{f.rodzaje[1] + "NORMA.DBF"});
    EXPECT_EQ(starty, 1);
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[1].text,
              "Przywracanie zbiorów z archiwum zakończone.\rProgram uzupełni teraz brakujące pliki indeksów."_cp);
    // The window may already be deleted, be on its way out or just be hidden; any of the three
    // counts as closed.
    EXPECT_TRUE(okno.isNull() || okno->Destroying() || !okno->isVisible());
}

TEST_F(InstArchTest, SmallTreesOpenExpandedAndLargeOnesStayCollapsed) {
    // An estimate adds three rows, as each symbol opens two levels of its own: B0101001 lies under
    // B01 and 01. Nine estimates make 27 rows and open expanded, ten make 30 and reach the limit
    // at which the tree stays collapsed.
    for (int n : {9, 10}) {
        // Archives from the previous round would add to the row count, so the folder is emptied
        // first.
        fs::remove_all(m.KatalogKosztorysow);
        for (int i = 1; i <= n; ++i) {
            Luz("B" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "01001", "x");
        }
        Otworz(true);
        EXPECT_EQ(okno->kosTree->Dane().Count(), 3 * n);
        EXPECT_EQ(okno->kosTree->WszystkieZwiniete(), n >= 10) << n;
        EXPECT_EQ(FromQ(okno->lblKatArch->text()), m.KatalogKosztorysow);
        delete okno.data();
    }
}

TEST_F(InstArchTest, MarkedEstimatesAreRestoredAndAllOverwritesWithoutAsking) {
    for (const char* s : {"AAA01001", "AAA01002", "AAA01003"}) Luz(s, std::string("nowy ") + s);
    for (const char* s : {"AAA01001", "AAA01002"}) std::ofstream(m.KatalogDanych + s + ".lur") << "stary";
    Otworz(true);
    EXPECT_EQ(okno->kosTree->GetSymbol(), "AAA");  // the tab opens on its first row
    // The selected row counts when nothing is marked, so the selection has to be cleared as well
    // to provoke the error.
    okno->kosTree->Dane().Wybierz(nullptr);
    EXPECT_THROW(okno->ZaznaczoneKosztorysy(), ESafeException);  // nothing marked or selected
    okno->kosTree->Dane().ZaznaczWszystkie(true);
    // Two of the three estimates already exist, but Wszystkie at the first leaves no second
    // question; mrOk answers the closing message.
    prompter.answers = {mrWszystkie, mrOk};
    okno->hbAccept(nullptr);
    ASSERT_EQ(listy.size(), 1u);
    EXPECT_EQ(listy[0].size(), 3u);
    // The line starts with the symbol in its dashed form, ten characters and three spaces. The
    // file on disk uses it without dashes, AAA01001.
    EXPECT_EQ(listy[0][0].substr(0, 13), "AAA-01-001   ");
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[0].caption, "Kosztorys już istnieje !"_cp);
    EXPECT_EQ(prompter.boxes[1].text, "Przywracanie kosztorysów zakończone."_cp);
    for (const char* s : {"AAA01001", "AAA01002", "AAA01003"})
        EXPECT_EQ(Czytaj(m.KatalogDanych + s + ".lur"), std::string("nowy ") + s);
}

TEST_F(InstArchTest, F8DeletesTheMarkedArchivesAfterTheConfirmation) {
    for (const char* s : {"AAA01001", "AAA01002", "BBB01001"}) Luz(s, "x");
    Otworz(true);
    TKosTreeDane& d = okno->kosTree->Dane();
    // Two of three estimates are marked, so BBB01001 shows that deletion keeps to the marks.
    d.UstawZaznaczenie(d.ZnajdzSymbol("AAA01001"), true);
    d.UstawZaznaczenie(d.ZnajdzSymbol("AAA01002"), true);
    prompter.answers = {mrTak, mrOk};
    okno->kosTree->setFocus();
    QTest::keyClick(okno->kosTree, Qt::Key_F8);
    ASSERT_EQ(prompter.boxes.size(), 2u);
    // Only the beginning is compared, because the text goes on with the temporary folder's path.
    EXPECT_EQ(prompter.boxes[0].text.rfind("Na pewno usunąć 2 pliki\rz katalogu "_cp, 0), 0u);
    EXPECT_EQ(prompter.boxes[1].text, "Usunięto 2 kosztorysy z archiwum."_cp);
    EXPECT_FALSE(fs::exists(m.KatalogKosztorysow + "AAA01001.LUZ"));
    EXPECT_TRUE(fs::exists(m.KatalogKosztorysow + "BBB01001.LUZ"));
    // The deleted estimate must leave the tree too, not just the disk, or it could be marked
    // again.
    EXPECT_EQ(okno->kosTree->Dane().ZnajdzSymbol("AAA01001"), nullptr);
}

TEST_F(InstArchTest, AltAAndAltKSwitchTheTabs) {
    Otworz(true);
    EXPECT_EQ(okno->tabs->currentWidget(), okno->tabKosztorysy);
    // The keys go to the control inside the current tab, first the tree and then the list, so the
    // shortcuts must work while a child has the focus.
    QTest::keyClick(okno->kosTree, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(okno->tabs->currentWidget(), okno->tabZbiory);
    // Switching to the tables tab also sets the width of the window, here 570.
    EXPECT_EQ(okno->width(), 570);
    QTest::keyClick(okno->lbZbiory, Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(okno->tabs->currentWidget(), okno->tabKosztorysy);
}

}  // namespace
}  // namespace lurax
