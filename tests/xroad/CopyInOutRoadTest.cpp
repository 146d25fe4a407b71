// Estimates copied out of the account into a folder (F6 in the selection of estimates) and
// copied in again from it (F7) through the X server with a window manager, from the keyboard
// alone: the copy comes back under a symbol typed in the confirmation grid with the same total
// to the grosz, a copy-out overwrites no file the user keeps unasked, and a missing folder or
// a file that is no zipped estimate is refused with its message while the folder's files and
// the account stay as they were.
#include "XRoadKroki.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <filesystem>
#include <string>

namespace lurax::test {
namespace {
namespace dokop {

// "ogolem=..." of the probe's estimate header: the total as the program shows it.
std::string Ogolem(TXRoad& x) {
    const std::string k = x.Sonda("kosztorys");
    const auto od = k.find("ogolem=");
    return od == std::string::npos ? std::string() : k.substr(od + 7, k.find('\n', od) - od - 7);
}

QByteArray Zawartosc(const std::string& plik) {
    QFile f(QString::fromStdString(plik));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// F7 in the selection: the copy-in window with the keyboard in its folder edit, the folder typed
// over what it proposes and taken by Enter.
void Dokopiowanie(TXRoad& x, const std::string& folder) {
    x.Klawisz("F7");
    ASSERT_TRUE(x.CzekajNa("fokus", "TKosztWykaz|TLurEdit|")) << StanProgramu(x);
    x.Klawisz("ctrl+a");
    x.Pisz(folder);
    x.Klawisz("Return");
}

// A box with the caption has the keyboard.
::testing::AssertionResult Pyta(TXRoad& x, const std::string& tytul, int limitMs = 10000) {
    return x.CzekajNa("modal", "|" + tytul + "|", limitMs);
}

TEST_F(XRoadTest, EstimateCopiedOutAndBackInKeepsItsTotal) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "dokopujacy");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRC00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    const std::string suma = Ogolem(*x);
    ASSERT_FALSE(suma.empty());
    ASSERT_NE(suma, "0,00") << x->Sonda("kosztorys");
    ZapiszIZamknij(*x);
    if (HasFatalFailure()) return;

    // Out: F6 on the estimate, one estimate goes straight to the folder, which exists.
    const std::string folder = x->home.Path() + "/home/kopie";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    WyborKosztorysow(*x);
    if (HasFatalFailure()) return;
    x->Klawisz("End");
    x->Klawisz("F6");
    ASSERT_TRUE(x->CzekajNa("podpowiedz", "Zaznacz kosztorysy do wykopiowania", 5000)) << StanProgramu(*x);
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztWykopUsun", "TLurEdit")) << StanProgramu(*x);
    x->Klawisz("ctrl+a");
    x->Pisz(folder);
    x->Klawisz("Return");
    ASSERT_TRUE(Pyta(*x, "Operacja zakończona !", 15000)) << StanProgramu(*x);
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree", 8000)) << StanProgramu(*x);
    EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files), QStringList{"XRC00001.LUZ"});
    const QByteArray spakowany = Zawartosc(folder + "/XRC00001.LUZ");

    // Out again: the folder of the last copy-out is proposed, and "Nie" at the overwrite
    // question keeps the file there; with every file skipped no summary follows.
    x->Klawisz("End");
    x->Klawisz("F6");
    ASSERT_TRUE(x->CzekajNa("podpowiedz", "Zaznacz kosztorysy do wykopiowania", 5000)) << StanProgramu(*x);
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztWykopUsun", "TLurEdit")) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("fokus", "|" + folder, 3000)) << x->Fokus();
    x->Klawisz("Return");
    ASSERT_TRUE(Pyta(*x, "Potwierdź nadpisanie pliku", 15000)) << StanProgramu(*x);
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree", 8000)) << StanProgramu(*x);
    EXPECT_EQ(Zawartosc(folder + "/XRC00001.LUZ"), spakowany);

    // In: F7, the folder, Enter takes the estimate under the cursor into the confirmation grid,
    // where it stands red (the account holds it); Enter corrects its symbol, Alt+D copies it in.
    Dokopiowanie(*x, folder);
    ASSERT_TRUE(x->FokusW("TKosztWykaz", "tree", 10000)) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("drzewo", "XRC-00-001\n", 10000)) << x->Sonda("drzewo");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztWykaz", "grid", 5000)) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("wiersze", "|XRC-00-001\n", 3000)) << x->Sonda("wiersze");
    x->Klawisz("Return");
    // The editor opens on the target symbol.
    ASSERT_TRUE(x->CzekajNa("fokus", "TKosztWykaz|TLurEdit|-|XRC-00-001\n", 5000)) << StanProgramu(*x);
    x->Klawisz("ctrl+a");
    x->Pisz("XRC00002");
    x->Klawisz("Return");
    for (int i = 0; i < 3 && !x->FokusW("TKosztWykaz", "grid", 1500); ++i) x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztWykaz", "grid", 3000)) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("wiersze", "|XRC-00-002\n", 3000)) << x->Sonda("wiersze");
    x->Klawisz("alt+d");
    // The source files are kept: the question to delete them is refused.
    ASSERT_TRUE(Pyta(*x, "Dokopiowanie kosztorysów", 15000)) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("tekst lbl", "Dokopiowanie wybranych (1) kosztorysów zostało ukończone.", 1000))
        << x->Sonda("tekst lbl");
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree", 8000)) << StanProgramu(*x);
    EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files), QStringList{"XRC00001.LUZ"});

    // The copy opens with the total of the original.
    EXPECT_TRUE(x->CzekajNa("drzewo", "XRC-00-002\n", 10000)) << x->Sonda("drzewo");
    x->Klawisz("End");
    EXPECT_TRUE(x->CzekajNa("drzewo", "wybrany=XRC00002\n", 5000)) << x->Sonda("drzewo");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid", 15000)) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("kosztorys", "symbol=XRC", 5000));
    EXPECT_EQ(Ogolem(*x), suma) << x->Sonda("kosztorys");
}

// A copy-out over a file the folder already holds, "Zmień nazwę" at the overwrite question:
// the name box refuses "?", and the Polish name typed there names the new file as typed, while
// the old file stays.
TEST_F(XRoadTest, CopyOutRenamedAtTheOverwriteQuestionKeepsThePolishName) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "przemianowujacy");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRC00005");
    if (HasFatalFailure()) return;
    ZapiszIZamknij(*x);
    if (HasFatalFailure()) return;
    const std::string folder = x->home.Path() + "/home/kopie ąę";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    QFile stary(QString::fromStdString(folder + "/XRC00005.LUZ"));
    ASSERT_TRUE(stary.open(QIODevice::WriteOnly) && stary.write("stary") == 5);
    stary.close();

    WyborKosztorysow(*x);
    if (HasFatalFailure()) return;
    x->Klawisz("End");
    x->Klawisz("F6");
    ASSERT_TRUE(x->CzekajNa("podpowiedz", "Zaznacz kosztorysy do wykopiowania", 5000)) << StanProgramu(*x);
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztWykopUsun", "TLurEdit")) << StanProgramu(*x);
    x->Klawisz("ctrl+a");
    x->Pisz(folder);
    x->Klawisz("Return");
    ASSERT_TRUE(Pyta(*x, "Potwierdź nadpisanie pliku", 15000)) << StanProgramu(*x);
    x->Klawisz("alt+z");
    ASSERT_TRUE(Pyta(*x, "Zmiana nazwy pliku", 5000)) << StanProgramu(*x);
    x->Klawisze({"End", "question"});
    EXPECT_TRUE(x->CzekajNa("fokus", "TXEdytuj|TLurEdit|edit|XRC00005\n", 3000)) << x->Fokus();
    x->Klawisz("ctrl+a");
    x->Pisz("Kopia żółta");
    x->Klawisz("Return");
    ASSERT_TRUE(Pyta(*x, "Operacja zakończona !", 15000)) << StanProgramu(*x);
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree", 8000)) << StanProgramu(*x);
    EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files).join('|').toStdString(),
              "Kopia żółta.LUZ|XRC00005.LUZ");
    EXPECT_EQ(Zawartosc(folder + "/XRC00005.LUZ"), QByteArray("stary"));
}

// A folder that does not exist is refused with its message and the folder edit keeps what was
// typed; a file named as a zipped estimate that is none lists as unreadable and is refused at
// the confirmation, the file stays and the account gains nothing.
TEST_F(XRoadTest, CopyInRefusesAMissingFolderAndAFileThatIsNoArchive) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "ostrozny");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRD00001");
    if (HasFatalFailure()) return;
    ZapiszIZamknij(*x);
    if (HasFatalFailure()) return;
    WyborKosztorysow(*x);
    if (HasFatalFailure()) return;

    const std::string brak = x->home.Path() + "/home/nie-ma";
    Dokopiowanie(*x, brak);
    ASSERT_TRUE(Pyta(*x, "Błąd !", 5000)) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("tekst lbl", "Podany katalog nie istnieje !", 1000)) << x->Sonda("tekst lbl");
    x->Klawisz("Return");
    EXPECT_TRUE(x->CzekajNa("fokus", "TKosztWykaz|TLurEdit|-|" + brak + "\n", 5000)) << StanProgramu(*x);

    const std::string folder = x->home.Path() + "/home/obce";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    const QString obcy = QString::fromStdString(folder + "/XRD00009.LUZ");
    {
        QFile f(obcy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("to nie jest archiwum\n");
    }
    x->Klawisz("ctrl+a");
    x->Pisz(folder);
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztWykaz", "tree", 10000)) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("drzewo", "XRD-00-009\n", 10000)) << x->Sonda("drzewo");
    x->Klawisz("Return");
    ASSERT_TRUE(Pyta(*x, "Błąd !", 8000)) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("tekst lbl", "Nie wybrano żadnej prawidłowej pozycji !", 1000)) << x->Sonda("tekst lbl");
    x->Klawisz("Return");
    EXPECT_TRUE(x->FokusW("TKosztWykaz", "tree", 5000)) << StanProgramu(*x);
    for (int i = 0; i < 3 && !x->FokusW("TKosztorys", "TKosTree", 1500); ++i) x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree", 3000)) << StanProgramu(*x);
    EXPECT_TRUE(QFile::exists(obcy));
    const std::string drzewo = x->Sonda("drzewo");
    EXPECT_NE(drzewo.find("XRD-00-001\n"), std::string::npos) << drzewo;
    EXPECT_EQ(drzewo.find("XRD-00-009"), std::string::npos) << drzewo;
}

// The tutorial's own estimate, whose price levels of lists were never chosen (the kind's two
// letters and blanks): in the sources beside this file, or above the folder the test runs in.
std::string EstimateOfTheTutorial() {
    namespace fs = std::filesystem;
    const fs::path wzgledna = "src/resources/assist/Szkolka/03.pozycje.lur";
    const fs::path obok = fs::path(__FILE__).parent_path().parent_path().parent_path() / wzgledna;
    if (fs::exists(obok)) return obok.string();
    for (fs::path d = fs::current_path(); !d.empty() && d != d.root_path(); d = d.parent_path())
        if (fs::exists(d / wzgledna)) return (d / wzgledna).string();
    return {};
}

// The tutorial's estimate copied in from a folder with Polish letters: the marking tree goes on
// by Alt+D, the "Dalej" its bar shows, as by Enter. Its levels of lists never chosen are taken
// for no table: it opens with its own total, and in its price levels they are missing, asked
// for at "Dalej" ("Błędy w poziomach cen !"), Esc leaving without a program fault. Each step
// twice in one program start.
TEST_F(XRoadTest, TutorialEstimateCopiedInAsksForItsLevelsWithoutAFault) {
    const std::string zrodlo = EstimateOfTheTutorial();
    ASSERT_FALSE(zrodlo.empty());
    const std::string folder = x->home.Path() + "/home/szkółka ąę";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(zrodlo), QString::fromStdString(folder + "/XRS00003.LUR")));
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "uczen");
    if (HasFatalFailure()) return;
    WyborKosztorysow(*x);
    if (HasFatalFailure()) return;

    Dokopiowanie(*x, folder);
    ASSERT_TRUE(x->FokusW("TKosztWykaz", "tree", 10000)) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("drzewo", "XRS-00-003\n", 10000)) << x->Sonda("drzewo");
    for (int i = 0; i < 2; ++i) {
        if (i) {
            x->Klawisz("Escape");
            ASSERT_TRUE(x->FokusW("TKosztWykaz", "tree", 5000)) << StanProgramu(*x);
        }
        x->Klawisz("alt+d");
        ASSERT_TRUE(x->FokusW("TKosztWykaz", "grid", 5000)) << StanProgramu(*x);
        EXPECT_TRUE(x->CzekajNa("wiersze", "|XRS-00-003\n", 3000)) << x->Sonda("wiersze");
    }
    x->Klawisz("alt+d");
    ASSERT_TRUE(Pyta(*x, "Dokopiowanie kosztorysów", 15000)) << StanProgramu(*x);
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree", 8000)) << StanProgramu(*x);

    // Opened, it prices from its own rows: no list is asked for.
    ASSERT_TRUE(x->CzekajNa("drzewo", "wybrany=XRS00003\n", 5000)) << x->Sonda("drzewo");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid", 15000)) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("kosztorys", "ogolem=4435,20", 5000)) << x->Sonda("kosztorys");
    for (int otwarcie = 0; otwarcie < 2; ++otwarcie) {
        SCOPED_TRACE(otwarcie);
        x->Klawisz("p");
        ASSERT_TRUE(x->FokusW("TKosztPoziomy", "*", 15000)) << StanProgramu(*x);
        for (int i = 0; i < 2; ++i) {
            x->Klawisz("alt+d");
            ASSERT_TRUE(Pyta(*x, "Błędy w poziomach cen !", 8000)) << StanProgramu(*x);
            x->Klawisz("Return");
            ASSERT_TRUE(x->FokusW("TKosztPoziomy", "*", 5000)) << StanProgramu(*x);
        }
        for (int i = 0; i < 4 && !x->FokusW("TKosztorys", "grid", 2000); ++i) {
            ASSERT_FALSE(x->CzekajNa("modal", "TErrorDlg", 500)) << StanProgramu(*x);
            x->Klawisz("Escape");
        }
        ASSERT_TRUE(x->FokusW("TKosztorys", "grid", 3000)) << StanProgramu(*x);
        EXPECT_FALSE(x->CzekajNa("modal", "TErrorDlg", 500)) << StanProgramu(*x);
    }
    EXPECT_TRUE(x->CzekajNa("kosztorys", "ogolem=4435,20", 5000)) << x->Sonda("kosztorys");
}

}  // namespace dokop
}  // namespace
}  // namespace lurax::test
