// The range dialog of the norm names printout against the reference service's catalogue:
// opened by F2 in the names window and in the works price list, its checks on accept, and
// "Dalej" showing a preview whose printout walks the service's names and works prices.
#include "knr/print/qt/uKnrNazDruk.h"
#include "support/WidgetProbe.h"

#include "core/units/zbiorJednos.h"
#include "core/ext_Kody.h"
#include "knr/print/KnrWydrukNazw.h"
#include "knr/print/qt/RejestracjaKnrDruk.h"
#include "knr/qt/KnrNormyFixture.h"
#include "knr/qt/RejestracjaKnr.h"
#include "knr/qt/uKnrNazwy.h"
#include "prices/CenCennikRob.h"
#include "prices/CenPoziomy.h"
#include "prices/qt/RejestracjaRobot.h"
#include "prices/qt/uKnrCennik.h"
#include "print/qt/estimate/RejestracjaWydrukowKosztorysu.h"
#include "print/qt/estimate/uWydrukiPodglad.h"
#include "support/LinieWydruku.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurEdit.h"

#include <QCheckBox>
#include <QRadioButton>

namespace lurax::test {
namespace {

using testing::LinieWydruku;
using testing::PierwszyBrak;
using testing::Razem;

// The three groups of windows are registered after the base SetUp and before any test body,
// because the tests open windows by key press and then look for them by type. The works settings
// are reset at both ends, so a price level chosen or added in one test is not met by the next.
class KnrNazDrukTest : public KnrNormyFixture {
protected:
    void SetUp() override {
        KnrNormyFixture::SetUp();
        ResetUstawienRobot();
        RejestrujOknaKnr();
        RejestrujOknaRobot();
        RejestrujOknaDrukuKnr();
        RejestrujOknaWydrukowKosztorysu();
    }
    void TearDown() override {
        // Runs while the base fixture still stands, the reverse of the order in SetUp.
        ResetUstawienRobot();
        KnrNormyFixture::TearDown();
    }
    // Windows land in the host whatever their owner.
    template <class T>
    static T* Znajdz() {
        return test::ZnajdzOkno<T>();
    }
    // The key goes straight to the given widget. Pending events are run before returning, so a
    // window whose opening was posted to the event loop can already be found by the next Znajdz.
    static void Klawisz(QWidget* w, Qt::Key key) {
        w->setFocus();
        QTest::keyClick(w, key);
        QCoreApplication::processEvents();
    }
    // "Dalej" by Enter on the page-break box (the symbol fields take Enter to move on).
    static TWydrukiPodglad* Dalej(TKnrNazDruk* d) {
        // A null result is how the tests see a refused accept. The search takes a preview already
        // in the host as well, so a refusal can be checked only before the first successful
        // "Dalej" of a test.
        Klawisz(d->cbStrony, Qt::Key_Return);
        return Znajdz<TWydrukiPodglad>();
    }
    // Builds the document without drawing it: styles first, then the content, and only then are
    // the lines read, each with its style in front and its cells split by "|".
    static std::vector<std::string> Zbuduj(TWydrukiPodglad* p) {
        p->Wydruk->UstawStyle();
        p->Wydruk->Przygotuj();
        return LinieWydruku(p->Wydruk->Tekst());
    }
};

TEST_F(KnrNazDrukTest, F2InTheNamesWindowPrintsTheTablesOfTheCurrentCatalogue) {
    auto* f = TLurForm::Create<TKnrNazwy>(host.get());
    f->show();
    host->ActivateChild(f);
    // The move to a symbol comes only after the data set is active, and F2 only after the print
    // button is enabled.
    Czekaj([f] { return f->zbiorNaz->Active(); });
    f->IdzDoSymbolu("0202");
    ASSERT_EQ(f->TekstKolumny(0), "0202");
    Czekaj([f] { return f->bWydruk->isEnabled(); });
    Klawisz(f->gridNaz, Qt::Key_F2);
    auto* d = Znajdz<TKnrNazDruk>();
    ASSERT_NE(d, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(d->Caption(), "Drukowanie nazw norm");
    EXPECT_EQ(d->width(), TKnrNazDruk::kSzerokosc);
    EXPECT_TRUE(d->rbZak2->isChecked());
    EXPECT_TRUE(d->cbStrony->isChecked());
    // The price list field is off for the tables and comes on with rbZak4, as the next test shows.
    // Without a chosen level it holds "CR" padded with blanks to six characters, the length of a
    // whole symbol such as CR241T.
    EXPECT_FALSE(d->edSymCR->isEnabled());
    EXPECT_EQ(d->edSymCR->Text(), "CR    ");

    TWydrukiPodglad* p = Dalej(d);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Caption(), "WYDRUK NAZW NORM");
    ASSERT_TRUE(p->Wydruk);
    const auto l = Zbuduj(p);
    const auto K = [](const std::string& s) { return NaKodWewn2(s); };
    // PierwszyBrak gives the first expected line that it misses, so an empty string means that all
    // were found, and on failure the message names the line.
    EXPECT_EQ(
        "", PierwszyBrak(l, {"Nag2: ZESTAWIENIE NAZW NORM",
                             "BOLD: 0202|_|" + K("KNR 2-02 Konstrukcje budowlane i roboty ogólnobudowlane"_cp),
                             "BOLD: ", "BOLD: 0202-01|_|Roboty murowe", "NORM: 0202-01-03||" + K("Ściany z cegieł"_cp),
                             "]", "[NORM", "BOLD: 0202-02|_|Konstrukcje betonowe"}))
        << Razem(l);
    // Blocks count from 0, so this is the second one, chapter 0202-02.
    EXPECT_TRUE(p->Wydruk->Tekst().Korzen().Blok(1).NowaStrona);
    EXPECT_EQ(Razem(l).find("0201"), std::string::npos) << Razem(l);
    // The tables kind goes no deeper than 0202-01-03, so a full norm symbol must not appear.
    EXPECT_EQ(Razem(l).find("0202-01-03-01-00"), std::string::npos) << Razem(l);
}

TEST_F(KnrNazDrukTest, F2InTheWorksPriceListPrintsItsPricesAndAcceptChecksTheFields) {
    auto* f = TLurForm::Create<TKnrCennik>(host.get());
    f->SymbolWybrany = "0202-01-03-01-00";
    f->show();
    host->ActivateChild(f);
    Czekaj([f] { return f->Otwarty(); });
    f->UstawPoziom(kKolumnaZwykla, "CR241T");
    f->IdzDoSymbolu("0202-01-03-01-00");
    Czekaj([f] { return f->bWydruk->isEnabled(); });
    Klawisz(f->gridNaz, Qt::Key_F2);
    auto* d = Znajdz<TKnrNazDruk>();
    ASSERT_NE(d, nullptr);
    QCoreApplication::processEvents();
    // The level set in the window with UstawPoziom is carried into the dialog.
    EXPECT_EQ(d->edSymCR->Text(), "CR241T");
    d->rbZak4->setChecked(true);
    EXPECT_TRUE(d->edSymCR->isEnabled());
    EXPECT_TRUE(d->cbStrony->isEnabled());

    // A price list that is not a whole level symbol stops the accept.
    d->edSymCR->SetText("CR24");
    // The answer is queued before "Dalej", since the box asks for it while the accept is still
    // running.
    prompter.answers.push_back(mrOk);
    EXPECT_EQ(Dalej(d), nullptr);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Nie wybrano cennika !");
    // So does a range without a catalogue.
    d->edSymCR->SetText("CR241T");
    // Both ends are emptied, as a blank end alone is accepted further down, where it takes the
    // start.
    d->edSymbOd->SetText("");
    d->edSymbDo->SetText("");
    prompter.answers.push_back(mrOk);
    EXPECT_EQ(Dalej(d), nullptr);
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[1].text, "Musisz podać co najmniej\rsymbol katalogu."_cp);

    d->edSymbOd->SetText("0202-01");
    d->edSymbDo->SetText("");
    d->cbStrony->setChecked(false);
    TWydrukiPodglad* p = Dalej(d);
    ASSERT_NE(p, nullptr);
    const auto l = Zbuduj(p);
    const std::string m2 = NazwaJednostki("050");
    EXPECT_EQ("", PierwszyBrak(l, {"Nag2: " + NaKodWewn2("CENNIK ROBÓT CR241T"_cp), "BOLD: 0202-01|_|Roboty murowe",
                                   "NORM: 0202-01-03-01-00 |" + m2 + "|" +
                                       NaKodWewn2("Ściany z cegieł pełnych grub. 1 ceg."_cp) + "|285,40",
                                   "NORM: 0202-01-03-02-00 |" + m2 + "|" +
                                       NaKodWewn2("Ściany z cegieł pełnych grub. 1,5 ceg."_cp) + "|"}))
        << Razem(l);
    // The end took the start: one chapter.
    EXPECT_EQ(Razem(l).find("0202-02"), std::string::npos) << Razem(l);
    // The accepted range added no third message.
    EXPECT_EQ(prompter.boxes.size(), 2u);
}

TEST_F(KnrNazDrukTest, AnOwnWorksLevelIsReadFromTheUsersStoreAndABadSymbolNamesNoTable) {
    DodajPoziom("CR061T", "Moje ceny");
    // The stored key has no dashes and puts each variant before or after its column: 0201, 02, 01,
    // then variant 0, column 01, variant 0, which is the norm shown as 0201-02-01-01-00.
    MagazynWlasny()->Zapisz("CR061T", nullptr, {{"SYMBOL", "020102010010"}, {"WART", "500"}});
    TCennikRobotZbioru wlasny("CR061T");
    // The upper bound fills the eight open places of the key with the highest byte and adds "+",
    // so own norms of the catalogue fall inside it too.
    wlasny.Zakres("0201", "0201" + std::string(8, '\xFF') + "+");
    EXPECT_EQ(wlasny.Cena("020102010010"), std::optional<Extended>(500));
    // A norm without a price gives no value, which the caller can tell from a price of zero.
    EXPECT_EQ(wlasny.Cena("020102010020"), std::nullopt);

    // The service's investor level keeps its prices in WARTI.
    TCennikRobotZbioru inwestorski("CR241I");
    inwestorski.Zakres("0202", "0202" + std::string(8, '\xFF') + "+");
    // The same norm costs 285,40 in CR241T, so a price taken from the other level would show here.
    EXPECT_EQ(inwestorski.Cena("020201030010"), std::optional<Extended>(280));

    // Each symbol is wrong in another way: too short, a prefix other than CR, text after a whole
    // symbol, small letters, a dash in place of a digit. The constructor itself throws, so no
    // object is left on which a price could be asked.
    for (const char* zly : {"CR24", "MA241T", "CR241T; DROP", "cr241t", "CR24-T"})
        EXPECT_THROW(TCennikRobotZbioru{zly}, EZbiory) << zly;
}

}  // namespace
}  // namespace lurax::test
