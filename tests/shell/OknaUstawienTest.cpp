// The screen colours (catalogue schemes, the estimate palette, ".kol" files, the offer after
// an update, the palette dialog) and the estimate settings and rounding windows.
#include "shell/uKolory.h"
#include "shell/uUstawKoszt.h"
#include "shell/uUstawZaokr.h"

#include "core/CpLiteral.h"
#include "core/Katalogi.h"
#include "core/ProgramState.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "testhost/TestHost.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/VclText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QSpinBox>
#include <QTest>

namespace lurax {
namespace {

// Palette, settings and service hooks are program-wide state, so each test starts from defaults
// and leaves nothing behind. Tests that show windows use the derived fixture and inherit this
// reset.
class KoloryTest : public ::testing::Test {
protected:
    void SetUp() override {
        UstawieniaDomyslne();
        KoloryKosztorys = {};
        UstawieniaUslugi().WersjaProgramu = [] { return std::string("09.03.1NET"); };
    }
    // Tests install hooks that capture their own locals by reference. Those locals are gone once
    // the test body ends, so the hooks are emptied here before another test could call through
    // them.
    void TearDown() override {
        KoloryUslugi() = {};
        UstawieniaUslugi() = {};
        KoloryKosztorys = {};
        SygnalyUstawien() = {};
    }
    test::TempDir dir;
};

TEST_F(KoloryTest, SchemesComeFromTheSettingsOrTheirDefaults) {
    TMyIniFile ini;
    // Fields are separated by "~": header background, header font, header text, grid background,
    // selection, then the rest. The first does not convert, the fourth is empty, and the last runs
    // to the end of the line, tilde included.
    ini.LoadFromText("[KOLORY]\r\nKoszt1=zly~Arial,x,y~$0000FF~~$00FF00~reszta~z tyldą\r\n"_cp);
    LoadColourSchemes(ini);
    TGridHeader header;
    TLurGrid grid;

    // No line: the built-in scheme.
    UstawKoloryGrida(&header, &grid, "Normy");
    EXPECT_EQ(header.Color(), 0x8E0000);
    EXPECT_EQ(header.TextColor(), clWhite);
    EXPECT_TRUE(header.font().bold());
    // Points become pixels at 96 dpi, rounded to nearest: 10 * 96 / 72 = 13.3 gives 13, and 11
    // points below give 14.7, so 15.
    EXPECT_EQ(header.font().pixelSize(), 13);  // 10 points
    EXPECT_EQ(grid.Color(), 0xFFECEC);
    EXPECT_EQ(grid.SelColor(), 0xFF4040);

    // The grid may be null; then only the header is coloured.
    UstawKoloryGrida(&header, nullptr, "Inne");
    EXPECT_TRUE(header.font().bold());
    EXPECT_TRUE(header.font().italic());
    EXPECT_EQ(header.font().pixelSize(), 15);  // 11 points

    // A damaged line: what does not convert reads as white, size 8, no style; the rest stays.
    UstawKoloryGrida(&header, &grid, "Koszt1");
    EXPECT_EQ(header.Color(), clWhite);
    EXPECT_EQ(header.TextColor(), 0x0000FF);
    EXPECT_EQ(grid.Color(), clWhite);
    EXPECT_EQ(KolorZaznaczenia("Koszt1"), 0x00FF00);
    EXPECT_EQ(CzcionkaPola("Arial,x,y").Rozmiar, 8);
    EXPECT_EQ(CzcionkaPola("").Nazwa, "Courier Quanbel");

    // An unknown name gets an empty scheme, which is written back with the others.
    EXPECT_EQ(KolorZaznaczenia("Nowy"), clWhite);
    TMyIniFile out;
    SaveColourSchemes(out);
    const std::string tekst = out.SaveToText();
    // Saving returns the damaged line exactly as it was read. The white and size 8 used in its
    // place are for display and must not overwrite the text in the settings.
    EXPECT_NE(tekst.find("Koszt1=zly~Arial,x,y~$0000FF~~$00FF00~reszta~z tyldą"_cp), std::string::npos);
    // "Mater" had no line in the loaded text, yet its built-in scheme is written out in full.
    EXPECT_NE(tekst.find("Mater=$006C00~MS Sans Serif,10,1~$FFFFFF~$F4FFF4~$FF4040~"), std::string::npos);
    // Merely asking for the colour of "Nowy" created its entry; five separators make six empty
    // fields.
    EXPECT_NE(tekst.find("Nowy=~~~~~\r\n"), std::string::npos);
}

TEST_F(KoloryTest, KolFilesRoundTripAndMissingKeysKeepTheirColour) {
    TKoloryKosztorys k;
    int n = 1;
    // Each field gets its own grey, 0x010101, 0x020202 and so on, so two keys swapped in writing
    // or reading would show as a mismatch.
    for (const TKolorPalety& p : PaletaKosztorysu()) k.*p.Pole = 0x010101 * n++;
    const std::string plik = dir / "moje.kol";
    ZapiszPlikKolorow(plik, k);
    TKoloryKosztorys wczytane;
    CzytajPlikKolorow(plik, wczytane);
    for (const TKolorPalety& p : PaletaKosztorysu()) EXPECT_EQ(wczytane.*p.Pole, k.*p.Pole) << p.Klucz;

    // The file holds one key, in decimal. Reading it must change that field and leave the others
    // as they were in the structure passed in.
    const std::string grupy = dir.Write("grupy.kol", "[KOLORY]\r\nbcGrupy=255\r\n");
    TKoloryKosztorys czesc;
    CzytajPlikKolorow(grupy, czesc);
    EXPECT_EQ(czesc.bcGrupy, 255);
    // Putting the one changed field back lets the loop below compare the whole palette with the
    // defaults, without an exception for it.
    czesc.bcGrupy = TKoloryKosztorys{}.bcGrupy;
    for (const TKolorPalety& p : PaletaKosztorysu()) EXPECT_EQ(czesc.*p.Pole, TKoloryKosztorys{}.*p.Pole) << p.Klucz;
}

// Another reader of INI files agrees on what a ".kol" file holds.
TEST_F(KoloryTest, KolFileIsReadByPythonsConfigParser) {
    if (!QFile::exists("/usr/bin/python3")) GTEST_SKIP() << "Debian's python3 is missing";
    const std::string plik = dir / "p.kol";
    ZapiszPlikKolorow(plik, TKoloryKosztorys{});
    QProcess p;
    // The parser lowercases keys by default; optionxform=str keeps their case. int(v) fails on
    // anything but plain decimal, so hexadecimal values would break the run. The script prints the
    // sections on one line and the key=value pairs on the next.
    p.start("/usr/bin/python3",
            {"-c",
             "import configparser,sys\nc=configparser.ConfigParser()\nc.optionxform=str\nc.read(sys.argv[1])\n"
             "print(','.join(c.sections()));print(','.join(k+'='+str(int(v)) for k,v in c['KOLORY'].items()))",
             QString::fromStdString(plik)});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QStringList linie = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split('\n');
    ASSERT_EQ(linie.size(), 2) << p.readAllStandardError().toStdString();
    EXPECT_EQ(linie[0].trimmed(), "KOLORY");
    const QStringList pary = linie[1].trimmed().split(',');
    // The count and the first and last pair pin the number and order of the keys as well as two
    // default colours. arg() prints decimal, so 0x008000 is expected as "fcS=32768". A change to
    // the palette has to be followed here.
    ASSERT_EQ(pary.size(), 17);
    EXPECT_EQ(pary[0], QString("bcGridHdr=%1").arg(0x8989F8));
    EXPECT_EQ(pary[16], QString("fcS=%1").arg(0x008000));
}

TEST_F(KoloryTest, NewDefaultsAreOfferedOnceAfterAnUpdate) {
    test::TempDir exe;
    KatalogExe = exe.Path() + "/";
    UstawKatalogi();
    // Releases the directories even when an ASSERT leaves the test early. Being declared after the
    // temporary directory, it is destroyed first, so the release happens while that directory
    // still exists.
    struct Koniec {
        ~Koniec() { ZwolnijKatalogi(); }
    } koniec;
    // An older version on record is what brings up the offer; the changed colour below shows
    // whether accepting it really restores the defaults.
    IniWriteStr(Ustawienia()->Section("KoloryKosztorys"), "wersja", "08.01.1NET");
    KoloryKosztorys.bcGrupy = 0x123456;
    int zastosowane = 0;
    KoloryUslugi().ZastosujKolory = [&] { ++zastosowane; };
    test::ScriptedPrompter prompter;
    prompter.answers = {mrTak};
    CheckColourDefaults("09.03.1");
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Domyślne kolory wierszy kosztorysu"_cp);
    EXPECT_EQ(KoloryKosztorys.bcGrupy, TKoloryKosztorys{}.bcGrupy);
    EXPECT_EQ(zastosowane, 1);
    // The version stored is the full text from the WersjaProgramu hook, suffix included, although
    // the call passed it without one. With it on record, the second call asks nothing and the box
    // count stays at one.
    EXPECT_EQ(IniReadStr(Ustawienia()->Section("KoloryKosztorys"), "wersja", ""), "09.03.1NET");
    CheckColourDefaults("09.03.1");  // the next start
    EXPECT_EQ(prompter.boxes.size(), 1u);
}

class OknaTest : public KoloryTest {
protected:
    // The base SetUp has to be called explicitly, as this one replaces it. The wait matters
    // because keyboard focus, which the key tests rely on, exists only in an active window.
    void SetUp() override {
        KoloryTest::SetUp();
        host.show();
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    TTestHost host{QSize(900, 700)};
};

TEST_F(OknaTest, PaletteDialogAsksBeforeDroppingAChange) {
    test::ScriptedPrompter prompter;
    auto* f = TLurForm::Create<TKoloryKoszt>(&host);
    f->show();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(f->ListBoxOpis->count(), 14);
    f->ListBoxOpis->setCurrentRow(3);  // "Wiersze wklejone": background only
    // Moving to another row only changes which colour boxes are shown; it must not count as a
    // change, or cancelling would ask for no reason.
    EXPECT_FALSE(f->KolorBoxFont->isVisibleTo(f));
    EXPECT_FALSE(f->Lista.Zmienione);
    // Qt sends activated only for a choice made by the user, so the test emits it itself; setting
    // the index from code would not reach the dialog's handler.
    emit f->ColorComboBoxTlo->activated(9);
    EXPECT_TRUE(f->Lista.Zmienione);
    // The answer has to be queued before the cancel, which asks its question within the call.
    // After "no" the program's palette is untouched: the dialog edits its own list, Lista.
    prompter.answers = {mrNie};
    f->hb->OnCancel(nullptr);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Czy zastosować zmienione kolory?"_cp);
    EXPECT_EQ(KoloryKosztorys.bcWklejony, TKoloryKosztorys{}.bcWklejony);
}

TEST_F(OknaTest, PaletteDialogSavesReadsAndApplies) {
    test::ScriptedPrompter prompter;
    const std::string plik = dir / "zapis.kol";
    // Saving and reading are given the same path, so the test can read back what it has just
    // saved.
    KoloryUslugi().PlikDoZapisu = [&] { return std::optional(plik); };
    KoloryUslugi().PlikDoOdczytu = [&] { return std::optional(plik); };
    KoloryUslugi().WybierzKolor = [](TColor) { return std::optional<TColor>(0x00ABCD); };
    int zastosowane = 0;
    KoloryUslugi().ZastosujKolory = [&] { ++zastosowane; };
    auto* f = TLurForm::Create<TKoloryKoszt>(&host);
    f->show();
    host.ActivateChild(f);
    QCoreApplication::sendPostedEvents();
    f->ListBoxOpis->setCurrentRow(12);         // "Transport": text only
    emit f->ColorComboBoxFont->activated(16);  // the own colour asks the colour dialog
    // Z saves the edited list, not yet accepted, to the file. The defaults then wipe the edit, and
    // C brings 0x00ABCD back, which can only have come from that file.
    QTest::keyClick(f->ListBoxOpis, Qt::Key_Z);
    f->UstawDomyslne();
    EXPECT_EQ(f->Lista.Pozycje[12].Tekst, TKoloryKosztorys{}.fcT);
    QTest::keyClick(f->ListBoxOpis, Qt::Key_C);
    EXPECT_EQ(f->Lista.Pozycje[12].Tekst, 0x00ABCD);
    // Accepting copies the list into the program's palette and has it applied once, without a
    // question.
    f->hb->OnAccept(nullptr);
    EXPECT_EQ(KoloryKosztorys.fcT, 0x00ABCD);
    EXPECT_EQ(zastosowane, 1);
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST(UstawZaokr, SampleLinesForTheLevels) {
    // The sample is a table 77 characters wide: a 38-character description, then 12-character
    // amounts starting at columns 38, 52 and 65. The paddings of 28 and 27 and the 52 spaces
    // further down follow from that.
    const std::string s28(28, ' '), s27(27, ' ');
    const std::string a3 = "A3   Montaż konstrukcji stalowej wiaty"_cp;
    const std::string razem = "        RAZEM KOSZTY BEZPOŚREDNIE ...."_cp;
    const std::string ogolem = "O G Ó Ł E M    KOSZTORYS  123-12-02-B               "_cp;
    const std::vector<std::string> l0 = PrzykladZaokraglenia(0);
    ASSERT_EQ(l0.size(), 12u);
    // 2.500 * 0.71 = 1.775, shown as 1,78 at level 5 and as 2,00 at level 0.
    EXPECT_EQ(l0[0], "M-godz   2.500   0.71    2,00");
    // A rounded amount ends in ",- ", as wide as a comma and two digits, so 2539,- and 2538,59
    // both fill 12 characters and the columns stay aligned.
    EXPECT_EQ(l0[1], s28 + "S    97,00" + s27 + "     2539,- ");
    EXPECT_EQ(l0[3], a3 + "     1847,- " + "  " + "    65546,- " + " " + "     2539,- ");
    EXPECT_EQ(l0[11], ogolem + "    97586,- ");
    const std::vector<std::string> l5 = PrzykladZaokraglenia(5);
    EXPECT_EQ(l5[0], "M-godz   2.500   0.71    1,78");
    EXPECT_EQ(l5[1], s28 + "S    97,35" + s27 + "     2538,59");
    EXPECT_EQ(l5[6], razem + "     4046,28" + "  " + "    71233,04" + " " + "     4125,56");
    EXPECT_EQ(l5[11], ogolem + "    97586,49");
    EXPECT_EQ(l5[2], std::string(77, '"'));
    EXPECT_EQ(l5[10], std::string(38, ' ') + std::string(39, '='));
    // Level 3: items keep their grosze, groups and the estimate do not; level 4 only the total.
    const std::vector<std::string> l3 = PrzykladZaokraglenia(3);
    // The last 12 characters are the final amount column. At level 3 the item keeps 2538,59 while
    // the group's 11142,88 becomes 11143; at level 4 the group keeps its grosze and only 97586,49
    // is rounded, down to 97586.
    EXPECT_EQ(l3[1].substr(l3[1].size() - 12), "     2538,59");
    EXPECT_EQ(l3[4], std::string(52, ' ') + "    11143,- ");
    EXPECT_EQ(PrzykladZaokraglenia(4)[11], ogolem + "    97586,- ");
    EXPECT_EQ(PrzykladZaokraglenia(4)[4], std::string(52, ' ') + "    11142,88");
}

TEST_F(OknaTest, RoundingAcceptedUnchangedNeitherSavesNorTells) {
    int powiadomienia = 0;
    SygnalyUstawien().ZmianaZaokraglenia = [&](int) { ++powiadomienia; };
    auto* f = TLurForm::Create<TUstawZaokr>(&host);
    f->show();
    // The window opens at the level in force, so accepting it straight away changes nothing and
    // must stay silent.
    EXPECT_EQ(f->Poziom(), 5);
    f->hbAccept(nullptr);
    EXPECT_EQ(powiadomienia, 0);
    auto* g = TLurForm::Create<TUstawZaokr>(&host);
    g->show();
    g->UstawPoziom(0);
    // The sample follows the level at once, before acceptance: 97,35 now reads 97,00.
    EXPECT_TRUE(g->Przyklad->toPlainText().contains("97,00"));
    g->hbAccept(nullptr);
    EXPECT_EQ(powiadomienia, 1);
    EXPECT_EQ(PoziomZaokraglania, 0);
    // The level is global and the fixture's TearDown does not reset it, so the test puts back the
    // 5 it started from.
    SetPoziomZaokraglania(5);
}

// The level chosen with the arrows and accepted with Alt+A, the accept button's letter (the
// main menu's "Administracja" would take it otherwise).
TEST_F(OknaTest, RoundingChosenByKeysIsAcceptedWithAltA) {
    int powiadomienia = 0;
    SygnalyUstawien().ZmianaZaokraglenia = [&](int) { ++powiadomienia; };
    // Each window opens at the level the previous one stored, and Up lowers it by one: 5 to 4,
    // then 4 to 3. The order of the list therefore matters.
    for (int poziom : {4, 3}) {
        auto* f = TLurForm::Create<TUstawZaokr>(&host);
        f->show();
        host.ActivateChild(f);
        QCoreApplication::sendPostedEvents();
        // Accepting may delete the window, so it is watched through a guarded pointer and may be
        // either gone or just hidden.
        QPointer<TUstawZaokr> okno(f);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(PoziomZaokraglania, poziom);
        EXPECT_TRUE(okno.isNull() || !okno->isVisible());
    }
    EXPECT_EQ(powiadomienia, 2);
    SetPoziomZaokraglania(5);
}

TEST_F(OknaTest, EstimateSettingsEnterWalksAndAcceptsInTheLast) {
    int powiadomienia = 0;
    SygnalyUstawien().ZmianaUstawien = [&] { ++powiadomienia; };
    auto* f = TLurForm::Create<TUstawKoszt>(&host);
    f->show();
    host.ActivateChild(f);
    QCoreApplication::sendPostedEvents();
    f->cbPokazNAZiPC->setFocus();
    EXPECT_FALSE(f->lblWylaczony->isVisibleTo(f));
    f->edAutozapis->setValue(0);
    EXPECT_TRUE(f->lblWylaczony->isVisibleTo(f));
    f->cbSzybkieDopis->setChecked(true);
    std::vector<QWidget*> odwiedzone;
    // The focus is noted before each Enter, so nine rounds record nine controls and leave the
    // focus on the tenth, k[10]. The Enter after the loop is the one that accepts.
    for (int i = 0; i < 9 && f->isVisible(); ++i) {
        odwiedzone.push_back(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // The always disabled name check is skipped.
    const std::vector<QWidget*> k = f->Kolejnosc();
    // k[1] is left out because it is disabled. The comparison also accepts a widget inside the
    // expected control, as the focus may sit in a child.
    std::vector<QWidget*> oczekiwane = {k[0], k[2], k[3], k[4], k[5], k[6], k[7], k[8], k[9], k[10]};
    ASSERT_GE(odwiedzone.size(), 9u);
    for (std::size_t i = 0; i < odwiedzone.size(); ++i)
        EXPECT_TRUE(oczekiwane[i] == odwiedzone[i] || oczekiwane[i]->isAncestorOf(odwiedzone[i])) << i;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(powiadomienia, 1);
    EXPECT_EQ(CoIleAutoZapis, 0);
    EXPECT_TRUE(UstawieniaKosztorys.SzybkieDopisPoz);
}

// A number reached by Enter takes the digits typed into it, as one reached by Tab does: the
// old value goes, nothing is refused or run together with it.
TEST_F(OknaTest, EstimateSettingsNumbersReachedByEnterTakeWhatIsTyped) {
    auto* f = TLurForm::Create<TUstawKoszt>(&host);
    f->show();
    host.ActivateChild(f);
    QCoreApplication::sendPostedEvents();
    f->cbPokazNAZiPC->setFocus();
    // The old values differ from the digits typed later, so a value that was kept or joined, such
    // as 510, would be noticed.
    f->edAutozapis->setValue(10);
    f->edNumKosztorys->setValue(2);
    f->edNumSkladniki->setValue(1);
    // With k[1] skipped, seven Enters lead from the first control to k[8], the autosave field. The
    // two number fields follow it, so the third Enter in the loop below is given in the last
    // control and accepts the window.
    for (int i = 0; i < 7; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(f->edAutozapis->isAncestorOf(QApplication::focusWidget()));
    for (const char* liczby : {"5", "1", "7"}) {
        QTest::keyClicks(QApplication::focusWidget(), liczby);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(CoIleAutoZapis, 5);
    EXPECT_EQ(UstawieniaKosztorys.CoIleNumPozycji, 1);
    EXPECT_EQ(UstawieniaKosztorys.CoIleNumSklad, 7);
}

// A number typed outside its range is not dropped for the old value: Enter, or the acceptance,
// stops at it with the nearest bound taken and the bar naming the range; the next Enter goes
// on, the next acceptance stores what the fields show.
TEST_F(OknaTest, EstimateSettingsTakeTheNearestBoundOfANumberOutOfRange) {
    auto wFokusie = [](QWidget* w) {
        QWidget* f = QApplication::focusWidget();
        return f == w || w->isAncestorOf(f);
    };
    // Selecting everything first makes the typed text replace the old number. The keys go to
    // whatever has the focus, so the field must take it before they are sent.
    auto wpisz = [](QSpinBox* e, const char* tekst) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), tekst);
    };
    const int dysk = MaxKopieDysk, pamiec = MaxKopieWermata;
    // Set before the window is created, and different from both the 0 typed later and the bound 1,
    // so it is clear whether a stopped acceptance stored anything.
    MaxKopieDysk = 5;
    auto* f = TLurForm::Create<TUstawKoszt>(&host);
    f->show();
    host.ActivateChild(f);
    QCoreApplication::sendPostedEvents();
    wpisz(f->edKopiePamiec, "2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // 2 lies below the range of 3 to 20, so 3 is taken and the focus stays. The value is now
    // valid, which is why the second Enter moves on.
    EXPECT_EQ(f->edKopiePamiec->value(), 3);
    EXPECT_TRUE(wFokusie(f->edKopiePamiec));
    EXPECT_TRUE(f->hb->ErrorState());
    EXPECT_EQ(f->hb->TextCenter(), "Wartość spoza zakresu od 3 do 20 - przyjęto 3"_cp);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(wFokusie(f->edAutozapis));
    QPointer<TUstawKoszt> okno(f);
    wpisz(f->edKopieDysk, "0");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(okno && okno->isVisible());
    EXPECT_EQ(f->edKopieDysk->value(), 1);
    EXPECT_TRUE(wFokusie(f->edKopieDysk));
    // The first Alt+A only corrected the field from 0 to 1; nothing is stored until the second.
    // That one also stores the 3 taken earlier for the copies in memory.
    EXPECT_EQ(MaxKopieDysk, 5);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(okno.isNull() || !okno->isVisible());
    EXPECT_EQ(MaxKopieDysk, 1);
    EXPECT_EQ(MaxKopieWermata, 3);
    MaxKopieDysk = dysk;
    MaxKopieWermata = pamiec;
}

// The key caps K and Z of the estimate settings open the palette and the rounding windows.
TEST_F(OknaTest, EstimateSettingsKeyCapsOpenTheirWindows) {
    // Counts the visible widgets of one type. The argument serves only to carry that type, so a
    // null pointer will do; allWidgets also lists hidden ones, hence the visibility check.
    auto widoczne = [](auto* wzor) {
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            if (dynamic_cast<decltype(wzor)>(w) && w->isVisible()) ++n;
        return n;
    };
    test::ScriptedPrompter prompter;
    auto* f = TLurForm::Create<TUstawKoszt>(&host);
    f->show();
    host.ActivateChild(f);
    QCoreApplication::sendPostedEvents();
    f->cbPokazNAZiPC->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(widoczne(static_cast<TKoloryKoszt*>(nullptr)), 1);
    // The letter was typed with a check box focused; it must open the palette without also
    // toggling the box.
    EXPECT_FALSE(f->cbPokazNAZiPC->isChecked());
    // The palette is closed first so that the focus can return to the settings window. Z is then
    // tried from a number field, where the key cap must work as well.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* k = dynamic_cast<TKoloryKoszt*>(w)) k->close();
    QCoreApplication::sendPostedEvents();
    f->edKopieDysk->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(widoczne(static_cast<TUstawZaokr*>(nullptr)), 1);
}

}  // namespace
}  // namespace lurax
