// The spreadsheet export entry with the save-or-send box driven by the test, a recording
// mail program and opener, and Debian's readers checking the files written.
#include "exchange/export/qt/WydrukiExcel.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_EMail.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "platform/CodePage.h"
#include "platform/Process.h"
#include "support/FakeMailer.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"
#include "support/ServiceProcess.h"
#include "support/TempDir.h"
#include "ui/dialogs/uXZapiszWyslij.h"
#include "ui/edit/LurEdit.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QRadioButton>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace lurax {
namespace {

// What the test does in the box: the folder to save into (none: send by mail), the kind.
struct TWybor {
    std::string katalog;
    // Has an effect only when the box offers the choice of kind.
    bool xls = false;
    // Takes precedence over the other fields: the box is rejected before they are looked at.
    bool anuluj = false;
};

class WydrukiExcel : public ::testing::Test {
protected:
    void SetUp() override {
        // The remembered folder outlives a single test, so it is cleared to let each one start
        // without a previous export.
        KatalogOstatniegoEksportu().clear();
        stareHome_ = std::getenv("HOME") ? std::getenv("HOME") : "";
        // The folder first proposed comes from HOME, so it is pointed at an empty temporary folder
        // and the user's own stays untouched.
        setenv("HOME", home.Path().c_str(), 1);
        KatalogTmp = tmp.Path() + "/";
        PokazujInfoEMail = false;
        // The launcher only records the command and reports success, so no viewer is really
        // started.
        platform::SetLauncher([this](const std::vector<std::string>& argv) {
            otwarte.push_back(argv);
            return true;
        });
        k.setSymbol("ABC12345");
        k.setTypKosztorysu(TWermat2::kTradycyjny);
        TGrupa* g = k.Grupy().DodajNowa();
        g->setSymbol("1");
        g->setNazwa(NaKodWewn("Roboty"));
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setNumer(1);
        p->setSJMnor("020");
        p->setSJM("020");
        p->setNazwa(NaKodWewn("Tynk"));
        // The estimate is calculated once its group and item are complete, before any export reads
        // it.
        k.Przelicz();
    }
    void TearDown() override {
        // The launcher, HOME and the mail notice are shared by the whole process, so they are put
        // back for the tests that follow.
        platform::SetLauncher(nullptr);
        setenv("HOME", stareHome_.c_str(), 1);
        PokazujInfoEMail = true;
    }
    // Runs the box with the choice and records what it proposed.
    void Wybierz(const TWybor& w) {
        // The choice is made when the box opens, so Wybierz has to be called before the export. It
        // is captured by value because callers pass temporaries.
        test::WhenModal<TXZapiszWyslij>([this, w](TXZapiszWyslij* d) {
            // Read before anything is changed, so it holds the folder the program itself proposed.
            proponowany = d->edKatalog->EditText().toStdString();
            // isHidden reports the panel's own state, regardless of whether its parents are
            // visible yet.
            kindShown = !d->pFormatExcel->isHidden();
            if (w.anuluj) return d->reject();
            if (w.katalog.empty()) {
                d->rbWyslij->setChecked(true);
            } else {
                d->rbZapisz->setChecked(true);
                d->SetFolder(w.katalog);
            }
            if (kindShown) (w.xls ? d->rbExcelStary : d->rbExcelNowy)->setChecked(true);
            d->Akceptuj();
        });
    }

    test::TempDir home, tmp, a, b;
    test::ScriptedPrompter prompter;
    test::FakeMailer mailer;
    test::ModalGuard guard;
    TWermat2 k;
    std::string proponowany;
    bool kindShown = false;
    std::vector<std::vector<std::string>> otwarte;

private:
    std::string stareHome_;
};

// The output of a failed script is added to the test's report, so a reader's complaint about the
// file can be seen.
bool Czyta(const std::string& skrypt, const std::string& plik) {
    std::string out;
    const int rc = test::RunProgram({"/usr/bin/python3", "-c", skrypt, plik}, &out);
    if (rc != 0) ADD_FAILURE() << out;
    return rc == 0;
}

TEST_F(WydrukiExcel, CancelWritesAndShowsNothing) {
    // The folder is empty and the third value cancels, so the box closes with nothing chosen.
    Wybierz({{}, false, true});
    EksportTabeliDoExcela(k);
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_TRUE(fs::is_empty(home.Path()));
    EXPECT_TRUE(fs::is_empty(tmp.Path()));
    EXPECT_TRUE(mailer.sent.empty());
    EXPECT_EQ(proponowany, home.Path() + "/");  // never the program's folder
}

TEST_F(WydrukiExcel, ASavedExportRemembersItsFolderASentOneDoesNot) {
    const std::string symbol = k.getSymbol();
    prompter.answers = {mrTak};
    // With xls set, the file gets the .xls extension and is read back with xlrd, which handles the
    // old binary format.
    Wybierz({a.Path(), true});
    EksportTabeliDoExcela(k);
    const std::string plik = a / (symbol + "_Tabela.xls");
    ASSERT_TRUE(fs::exists(plik));
    EXPECT_TRUE(Czyta("import sys, xlrd; xlrd.open_workbook(sys.argv[1])", plik));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Export zakończony."_cp);
    EXPECT_EQ(prompter.boxes[0].text, "Plik został zapisany jako:\r"_cp + plik + "\rCzy mam go teraz wyświetlić ?"_cp);
    ASSERT_EQ(otwarte.size(), 1u);
    // Answering yes must open exactly the saved file, passed as a separate argument.
    EXPECT_EQ(otwarte[0], (std::vector<std::string>{"xdg-open", plik}));

    // The whole estimate is mailed: always a workbook, its kind not asked.
    Wybierz({});
    EksportCalegoKosztorysuDoExcela(k);
    // This is the folder of the table export above, so both kinds of export share one remembered
    // folder.
    EXPECT_EQ(proponowany, a.Path() + "/");
    EXPECT_FALSE(kindShown);
    ASSERT_EQ(mailer.sent.size(), 1u);
    const auto& m = mailer.sent[0];
    EXPECT_EQ(m.subject, ToUtf8("Wydruk całego kosztorysu "_cp + symbol + "  (Excel2007)"));
    const std::string kreski = std::string(65, '-') + "\r\n";
    EXPECT_EQ(m.body, ToUtf8("\r\n\r\n\r\n" + kreski + " Do maila załączono plik \""_cp + symbol + ".xlsx\"\r\n" +
                             " Jest to CAŁY KOSZTORYS wyeksportowany z programu Lurax,\r\n"_cp +
                             " który możesz otworzyć np. w programie MS Excel albo OpenOffice\r\n"_cp + kreski));
    ASSERT_EQ(m.attachments.size(), 1u);
    // The attachment is made in the temporary folder and not in the remembered one, where the user
    // would find an unexpected file.
    EXPECT_EQ(fs::path(m.attachments[0]).parent_path(), fs::path(tmp.Path()));
    EXPECT_TRUE(Czyta("import sys, openpyxl; openpyxl.load_workbook(sys.argv[1])", m.attachments[0]));

    // A sent export left the saved folder as it was.
    Wybierz({{}, false, true});
    EksportTabeliDoExcela(k);
    EXPECT_EQ(proponowany, a.Path() + "/");
    // Still the one box from the saved export: neither sending nor cancelling showed another.
    EXPECT_EQ(prompter.boxes.size(), 1u);
}

}  // namespace
}  // namespace lurax
