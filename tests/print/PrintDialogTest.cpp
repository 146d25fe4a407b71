// The print dialog over a recording target: captions from the pages, the booklet's forced
// duplex, the element panel's page set, a print run and a refused page set.
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "platform/CodePage.h"
#include "print/Kanwa.h"
#include "print/qt/CelDrukuQt.h"
#include "print/qt/DrukQt.h"
#include "print/qt/uWydrukiDrukuj.h"
#include "support/RunTool.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "testhost/TestHost.h"
#include "ui/WindowFactory.h"
#include "ui/LurBtn.h"
#include "ui/okienko.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace lurax {
namespace {

// Hands the dialog's run to a recording target the test keeps.
class TPrzekaz : public ICelDruku {
public:
    // The target is borrowed, so it has to outlive the dialog's run. The fixture keeps it as a
    // member and deletes the window in TearDown, before the members go.
    explicit TPrzekaz(TCelNagrywajacy& c) : c_(c) {}
    TGeometriaDrukarki Geometria(bool p) override { return c_.Geometria(p); }
    void ZacznijZadanie(const std::string& t, int cz, bool p) override { c_.ZacznijZadanie(t, cz, p); }
    void NowaStrona() override { c_.NowaStrona(); }
    void RysujStrone(const TProstokat& r, const std::shared_ptr<const TStronaWydruku>& s, int nr, bool bw,
                     bool bmp) override {
        c_.RysujStrone(r, s, nr, bw, bmp);
    }
    void ZakonczZadanie() override { c_.ZakonczZadanie(); }
    void Przerwij() override { c_.Przerwij(); }

private:
    // The dialog owns the forwarder it is handed and destroys it. What was forwarded stays
    // recorded in the test's own object and can be read after the run.
    TCelNagrywajacy& c_;
};

// Creates the window through its factory and then replaces its printer list and target, so the
// tests work the real controls while the output lands in cel_.
class PrintDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // These settings are global and acceptance writes them, so they are cleared here and again
        // in TearDown. The name set next belongs to the second entry of the list below, so a
        // remembered choice can be told from a plain first entry.
        UstawieniaDrukarki = {};
        UstawieniaDrukarki.NazDr = "Plik PDF";
        // At 254 dpi a millimetre is ten units: 2100 by 2970 is a 210 by 297 mm sheet, and a
        // border of 50 on each side leaves 2000 by 2870 to print on.
        cel_.Pion = {2100, 2970, 50, 50, 2000, 2870, 254};
        cel_.Poziom = {2970, 2100, 50, 50, 2870, 2000, 254};
        RejestrujOknaDruku();
        TZadanieDruku d;
        d.Tytul = "Kosztorys";
        for (int i = 0; i < 5; ++i) d.Strony.push_back(std::make_shared<TStronaWydruku>(794, 1111));
        d.PageNr = 2;
        // The numbers are page counts, not first pages: A takes page 1, B pages 2-3 and C pages
        // 4-5, which adds up to the five pages above.
        d.Elementy = {{"A", 1}, {"B", 2}, {"C", 2}};
        TZadanieOkna z;
        z.Dane = d;
        host_.show();
        // The class is looked up by name, so RejestrujOknaDruku has to run first.
        okno_ = dynamic_cast<TWydrukiDrukuj*>(WindowFactory().Klasa("TWydrukiDrukuj")->Utworz(z));
        ASSERT_TRUE(okno_);
        okno_->Drukarki = {{"Biuro  [Pokój 12]"_cp, "Biuro"}, {"Plik PDF", {}}};
        okno_->Cel = [this](const TPozycjaDrukarki& p) {
            wybrana_ = p.Opis;
            return std::make_unique<TPrzekaz>(cel_);
        };
        // Work the window has queued for itself runs here, after its list and target are in place
        // and before a test reads the controls.
        QApplication::processEvents();
    }
    void TearDown() override {
        // The pointer is null when a test has already closed the window, and deleting null does
        // nothing.
        delete okno_.data();
        UstawieniaDrukarki = {};
    }

    TTestHost host_{QSize(800, 600)};
    test::ScriptedPrompter prompter_;
    TCelNagrywajacy cel_;
    QPointer<TWydrukiDrukuj> okno_;
    std::string wybrana_;
};

TEST_F(PrintDialog, CaptionsAndTheRememberedPrinter) {
    EXPECT_EQ(FromQ(okno_->rbStrony1->text()), "&Całość (5 stron)"_cp);
    EXPECT_EQ(FromQ(okno_->rbStrony2->text()), "&Bieżąca strona (2)"_cp);
    // Index 1 comes from the stored printer name; without it the first entry would be the natural
    // choice.
    EXPECT_EQ(okno_->cbDrukarki->currentIndex(), 1);
    EXPECT_TRUE(okno_->rbStrony1->isChecked());
    EXPECT_TRUE(okno_->btnNormalne->Down());
    EXPECT_FALSE(okno_->btnTest->isVisible());
}

TEST_F(PrintDialog, BookletForcesDuplexAndGivesItBack) {
    // A booklet needs both sides of the sheet, so the box is ticked and locked. Going back to
    // normal size must undo both, because the box was unticked before.
    okno_->btnKsiazeczka->click();
    EXPECT_TRUE(okno_->cbDwustronnie->isChecked());
    EXPECT_FALSE(okno_->cbDwustronnie->isEnabled());
    EXPECT_TRUE(okno_->btnTest->isVisible());
    okno_->btnNormalne->click();
    EXPECT_FALSE(okno_->cbDwustronnie->isChecked());
    EXPECT_TRUE(okno_->cbDwustronnie->isEnabled());
}

// The mode buttons' key caps choose the mode from any control but the fields typed into.
TEST_F(PrintDialog, KeyCapsChooseTheModeButNotInTheFields) {
    // A combo box normally takes a typed letter as a search in its list, so this is the control
    // most likely to swallow the key.
    okno_->cbDrukarki->setFocus();
    const struct {
        Qt::Key klawisz;
        TLurBtn* wcisniety;
    } kroki[] = {
        {Qt::Key_K, okno_->btnKsiazeczka}, {Qt::Key_Z, okno_->btnZmniejszone}, {Qt::Key_N, okno_->btnNormalne}};
    for (const auto& k : kroki) {
        // The key goes to whichever control has the focus at that moment, as a real key press
        // would, and not to the combo by name.
        QTest::keyClick(QApplication::focusWidget(), k.klawisz);
        // Comparing all three buttons after each key also proves that the previous mode was
        // released. The last step is N, so the field check below starts from normal size.
        for (TLurBtn* b : {okno_->btnNormalne, okno_->btnZmniejszone, okno_->btnKsiazeczka})
            EXPECT_EQ(b->Down(), b == k.wcisniety) << FromQ(b->text()) << " after " << k.klawisz;
    }
    EXPECT_EQ(okno_->cbDrukarki->currentIndex(), 1) << "the letters choose no printer";
    okno_->edStrony->setFocus();
    // Taken as key caps, these two letters would leave the booklet button down; the normal button
    // staying down shows they were plain text.
    QTest::keyClicks(okno_->edStrony, "zk");
    EXPECT_EQ(okno_->edStrony->text(), "zk");
    EXPECT_TRUE(okno_->btnNormalne->Down());
}

TEST_F(PrintDialog, ElementsWriteThePageSet) {
    okno_->PokazElementy();
    EXPECT_TRUE(okno_->rbStrony3->isChecked());
    // All three elements start ticked, so 1, 2-3 and 4-5 join into one range. Unticking B removes
    // pages 2-3 and leaves 1 and 4-5.
    EXPECT_EQ(okno_->edStrony->text(), "1-5");
    okno_->cbElementy[1]->setChecked(false);
    EXPECT_EQ(okno_->edStrony->text(), "1, 4-5");
}

TEST_F(PrintDialog, AcceptPrintsTheSetAndStoresTheSettings) {
    okno_->rbStrony3->setChecked(true);
    // The page is repeated on purpose: two sides must come out. The blank in front must be gone
    // from the confirmation text checked below.
    okno_->edStrony->setText(" 2, 2 ");
    okno_->edKopie->setValue(1);
    prompter_.answers = {mrOk};
    okno_->hbAccept(nullptr);
    EXPECT_EQ(wybrana_, "Plik PDF");
    EXPECT_EQ(cel_.Strona(1, 1), "2");
    EXPECT_EQ(cel_.Strona(1, 2), "2");
    EXPECT_EQ(cel_.Zadania, (std::vector<std::string>{"Kosztorys"}));
    // The first 18 characters end with the page set, so the lines about size and copies do not
    // matter here.
    EXPECT_EQ(prompter_.boxes[0].text.substr(0, 18), "Wydruk stron: 2, 2");
    QApplication::processEvents();
    // processEvents does not carry out a deferred delete posted outside an event loop, so it is
    // sent explicitly before the window is expected to be gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(okno_.isNull());  // closed after printing
    EXPECT_EQ(UstawieniaDrukarki.NazDr, "Plik PDF");
}

TEST_F(PrintDialog, AWrongSetIsShownAndTheWindowStays) {
    okno_->rbStrony3->setChecked(true);
    okno_->edStrony->setText("3-1");
    okno_->hbAccept(nullptr);
    ASSERT_EQ(prompter_.boxes.size(), 1u);
    EXPECT_EQ(prompter_.boxes[0].caption, "Błąd w podanym zestawie stron !"_cp);
    EXPECT_EQ(prompter_.boxes[0].text, "Podany zakres stron (3-1) jest nieprawidłowy !"_cp);
    // The set is parsed before a job is opened, so a refused one leaves no trace on the target and
    // the user can correct the field.
    EXPECT_TRUE(cel_.Zadania.empty());
    EXPECT_FALSE(okno_.isNull());
}

// A file is read from its first page: the reversed order that suits a printer's output stack
// (on by default) must not turn a PDF made through the dialog around. The file is our own
// writer's, its Polish letters searchable text.
TEST_F(PrintDialog, APdfFileThroughTheDialogIsInReadingOrderWhateverTheReversedOrder) {
    InstalujDrukQt();
    test::TempDir tmp;
    // The space and the Polish letters in the path are part of the test: the name has to survive
    // both the writing and the message.
    const std::string plik = tmp.Path() + "/wydruki żółte/wydruk.pdf";
    std::filesystem::create_directories(tmp.Path() + "/wydruki żółte");
    TZadanieDruku d;
    d.Tytul = "Kosztorys";
    for (int i = 1; i <= 3; ++i) {
        auto s = std::make_shared<TStronaWydruku>(794, 1111);
        TKanwa k(*s);
        TOpisCzcionki f;
        f.Nazwa = "Arial";
        f.Wysokosc = 40;
        f.Charset = 238;
        k.UstawCzcionke(MiernikTekstu().Metryki(f), 0);
        // The suffix converts the last literal alone. The parts before it are plain ASCII, which
        // is the same in the code page.
        k.Tekst(100, 100, "Strona numer " + std::to_string(i) + " zażółć gęślą jaźń"_cp);
        d.Strony.push_back(s);
    }
    TZadanieOkna z;
    z.Dane = d;
    QPointer<TWydrukiDrukuj> okno = dynamic_cast<TWydrukiDrukuj*>(WindowFactory().Klasa("TWydrukiDrukuj")->Utworz(z));
    ASSERT_TRUE(okno);
    okno->Drukarki = {{"Plik PDF", {}}};
    // The path is captured by reference, so the window must be gone before plik is; it is deleted
    // further down.
    okno->Cel = [&plik](const TPozycjaDrukarki&) { return std::make_unique<TCelPdf>(plik); };
    QApplication::processEvents();
    // The order box stands unticked for a file; the printers' choice is kept for them.
    EXPECT_FALSE(okno->cbOdwrotnie->isChecked());
    EXPECT_FALSE(okno->cbOdwrotnie->isEnabled());
    // The box that says the file was written stands alone: the wait window is gone by then.
    struct TPrompterCzekania final : IPrompter {
        IPrompter& dalej;
        bool czekanie = false;
        explicit TPrompterCzekania(IPrompter& d) : dalej(d) {}
        // The check runs at the moment a box is requested, since afterwards it would be too late
        // to tell. The request is then passed on, so answers and recorded boxes work as before.
        int PokazOkienko(const std::string& caption, const std::string& text, int kind, int buttons) override {
            for (QWidget* w : QApplication::allWidgets())
                if (auto* o = dynamic_cast<TMsgOkienko*>(w); o && o->TrybCzekania && o->isVisible()) czekanie = true;
            return dalej.PokazOkienko(caption, text, kind, buttons);
        }
    } czekanie(prompter_);
    SetPrompter(&czekanie);
    okno->hbAccept(nullptr);
    // Put back before the checks, because the wrapper is a local object and a failed ASSERT leaves
    // the function.
    SetPrompter(&prompter_);
    EXPECT_FALSE(czekanie.czekanie);
    // No printer to make ready for a file; the one box says where the file went.
    ASSERT_EQ(prompter_.boxes.size(), 1u);
    EXPECT_EQ(prompter_.boxes[0].caption, "Zapis wydruku do pliku PDF");
    EXPECT_EQ(prompter_.boxes[0].text, "Wydruk zapisano w pliku:\r\""_cp + FromUtf8(plik) + "\"");
    delete okno.data();
    // The unticked box belonged to the file alone; storing it would have changed the order for
    // real printers.
    EXPECT_TRUE(UstawieniaDrukarki.Odwr);
    OdinstalujDrukQt();

    const auto wynik = testing::RunTool("/usr/bin/pdftotext", {"-layout", "-enc", "UTF-8", plik, "-"});
    ASSERT_EQ(wynik.exitCode, 0);
    std::vector<std::string> strony;
    std::stringstream in(wynik.out);
    // pdftotext ends each page with a form feed, so each piece is one page. Pieces without the
    // word are dropped, and leading layout blanks are cut off.
    for (std::string s; std::getline(in, s, '\f');)
        if (s.find("Strona") != std::string::npos) strony.push_back(s.substr(s.find("Strona")));
    ASSERT_EQ(strony.size(), 3u) << wynik.out;
    for (int i = 0; i < 3; ++i) {
        // This literal stays in UTF-8, without the code page suffix, because the tool was asked
        // for UTF-8 output.
        const std::string oczekiwany = "Strona numer " + std::to_string(i + 1) + " zażółć gęślą jaźń";
        EXPECT_EQ(strony[static_cast<std::size_t>(i)].substr(0, oczekiwany.size()), oczekiwany);
    }
    const auto info = testing::RunTool("/usr/bin/pdfinfo", {plik});
    // The blanks are pdfinfo's own column padding and have to match exactly.
    EXPECT_NE(info.out.find("Producer:        Lurax"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Page size:       595 x 842 pts (A4)"), std::string::npos) << info.out;
}

}  // namespace
}  // namespace lurax
