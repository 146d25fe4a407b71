// Catalogue and estimate windows walked through the X server with a window manager, as a
// user goes: the block price levels' hint bar and keys, the composite elements' printout
// opened from the list of catalogues, Alt and a letter in a text field, a position's own
// description, and estimates copied out into a folder as zipped files.
#include "XRoadKroki.h"

#include <QDir>
#include <QThread>

#include <string>

namespace lurax::test {
namespace {
namespace walk67 {

// Cenniki > Narzuty, F11: the block levels name Enter and the other family in the hint bar,
// F5 (restoring the standard blocks, which has no action) changes nothing, I shows the
// investor family. Normy > Elementy scalone, Tab, F2: the range starts at the catalogue the
// list stands on, so Enter shows the preview at once.
TEST_F(XRoadTest, BlockLevelsKeysAndCompositePrintoutFromTheCatalogueList) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "blokowy");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+c"));
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TCenNarzuty", "grid"));
    x->Klawisz("F11");
    ASSERT_TRUE(x->FokusW("TCenPozBlok", "grid"));
    EXPECT_TRUE(x->CzekajNa("podpowiedz", "|Enter - Poprawianie pozycji     I - Poziomy inwestorskie|", 5000));
    const std::string przed = StanProgramu(*x);
    x->Klawisz("F5");
    QThread::msleep(1000);
    EXPECT_EQ(StanProgramu(*x), przed);
    x->Klawisz("i");
    EXPECT_TRUE(x->CzekajNa("wiersz", "TYP=I|", 5000));
    EXPECT_TRUE(x->CzekajNa("podpowiedz", "T - Poziomy tradycyjne (ofertowe)|", 5000));
    for (int i = 0; i < 3 && x->Sonda("okna").find("TCen") != std::string::npos; ++i) {
        x->Klawisz("Escape");
        QThread::msleep(1000);
    }
    ASSERT_EQ(x->Sonda("okna").find("TCen"), std::string::npos) << x->Sonda("okna");

    ASSERT_TRUE(x->Menu("alt+n"));
    x->Klawisz("e");
    ASSERT_TRUE(x->FokusW("TKnrNScal", "edSymbol"));
    x->Klawisz("Tab");
    x->Klawisz("F2");
    ASSERT_TRUE(x->FokusW("TKnrNScDruk", "edSymbOd"));
    EXPECT_TRUE(x->CzekajNa("tekst edSymbOd", "A", 3000)) << x->Sonda("tekst edSymbOd");
    x->Klawisz("Return");
    EXPECT_TRUE(x->FokusW("TWydrukiPodglad", "*", 30000)) << StanProgramu(*x);
    EXPECT_FALSE(x->CzekajNa("modal", "TMsgOkienko", 1000)) << x->Sonda("modal");
}

// Alt and a letter in the estimate's names (F12) types nothing. A position's own description
// by Shift+F6, accepted by Alt+A, then shown and hidden again;
// the estimate saved and copied out (F6 in the selection) into a new folder: one estimate
// skips the list and goes to the folder, the folder is made after the question, and the
// zipped estimate lies there.
TEST_F(XRoadTest, PositionDescriptionAndCopyOutIntoAFolder) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "wykopujacy");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRY00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    // F12, the estimate's names: Alt with a letter no key of the window takes types nothing.
    x->Klawisz("F12");
    ASSERT_TRUE(x->FokusW("TKosztNazwyEdycja", "edBudowa"));
    x->Pisz("Dom");
    x->Klawisze({"alt+s", "alt+f"});
    EXPECT_TRUE(x->CzekajNa("fokus", "|edBudowa|Dom\n", 3000)) << x->Fokus();
    x->Klawisz("Escape");
    if (x->CzekajNa("modal", "TMsgOkienko", 2000)) x->Klawisz("Return");
    ASSERT_TRUE(WrocDoWierszy(*x));
    x->Klawisz("End");
    x->Klawisz("shift+F6");
    ASSERT_TRUE(x->FokusW("TXRtfEditor", "*"));
    x->Klawisz("ctrl+a");
    x->Pisz("Opis pozycji");
    x->Klawisz("alt+a");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    EXPECT_TRUE(x->CzekajNa("podpowiedz", "Shift+F6 - Wyświetlenie opisu pozycji", 5000)) << x->Sonda("podpowiedz");
    x->Klawisz("shift+F6");
    EXPECT_TRUE(x->CzekajNa("siatka", "wiersze=4 ", 5000)) << x->Sonda("siatka");
    x->Klawisz("shift+F6");
    EXPECT_TRUE(x->CzekajNa("siatka", "wiersze=3 ", 5000)) << x->Sonda("siatka");

    x->Klawisz("ctrl+s");
    for (int i = 0; i < 3 && !x->CzekajNa("kosztorys", "brak", 1500); ++i) x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("kosztorys", "brak"));
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("o");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree"));
    x->Klawisz("End");
    x->Klawisz("F6");
    ASSERT_TRUE(x->CzekajNa("podpowiedz", "Zaznacz kosztorysy do wykopiowania", 5000));
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztWykopUsun", "TLurEdit"));
    EXPECT_TRUE(x->CzekajNa("podpowiedz", "|ENTER - Dalej|", 3000));
    // Proposed: the user's documents folder (here the home folder), no drive of another system.
    EXPECT_TRUE(x->CzekajNa("fokus", "|" + (x->home / "home/") + "\n", 3000)) << x->Fokus();
    const std::string folder = x->home.Path() + "/wykop";
    x->Klawisz("ctrl+a");
    x->Pisz(folder);
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("modal", "Nieprawidłowy katalog !", 8000)) << x->Sonda("modal");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("modal", "Operacja zakończona !", 15000)) << x->Sonda("modal");
    x->Klawisz("Escape");
    EXPECT_TRUE(x->FokusW("TKosztorys", "TKosTree", 8000));
    const QStringList pliki = QDir(QString::fromStdString(folder)).entryList(QDir::Files);
    EXPECT_EQ(pliki, QStringList{"XRY00001.LUZ"});
}

}  // namespace walk67
}  // namespace
}  // namespace lurax::test
