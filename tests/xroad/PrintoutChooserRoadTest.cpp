// The chooser of saved printouts as a user meets it through the X server: "Otwórz" (F6) of the
// estimate's print menu opens it in the documents folder as the desktop names it
// (user-dirs.dirs), not at the root of the disk; a printout taken from another folder makes
// that folder the one it opens at the next time. A file that holds no printout is told in a
// plain message and the view stays open.
#include "XRoadKroki.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace lurax::test {
namespace {

// Alt+D, then F6 in the print menu: the chooser of saved printouts.
::testing::AssertionResult WyborWydruku(TXRoad& x) {
    if (auto m = MenuWydruku(x); !m) return m;
    x.Klawisz("F6");
    return x.CzekajNa("modal", "TExplorerDlg|Wybierz plik wydruku (*.wyd)|");
}

TEST_F(XRoadTest, SavedPrintoutsAreLookedForInTheDocumentsThenWhereOneWasLastTaken) {
    const std::string dom = x->home / "home";
    std::filesystem::create_directories(dom + "/Dokumenty");
    std::filesystem::create_directories(dom + "/Wydruki");
    std::ofstream(dom + "/Wydruki/stary.wyd") << "to nie jest wydruk";
    std::ofstream(x->home / "config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n";
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "otwarcie");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XOW00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;

    ASSERT_TRUE(WyborWydruku(*x));
    EXPECT_TRUE(x->CzekajNa("wybor", "katalog=" + dom + "/Dokumenty/\n", 5000)) << x->Sonda("wybor");
    x->Zrzut("wybor-wydruku-dokumenty");
    // "Wydruki" beside it in the tree, and its one file.
    x->Klawisz("alt+k");
    ASSERT_TRUE(x->FokusW("TExplorerDlg", "QTreeWidget"));
    x->Klawisz("w");
    ASSERT_TRUE(x->CzekajNa("wybor", "katalog=" + dom + "/Wydruki/\n", 5000)) << x->Sonda("wybor");
    x->Klawisz("alt+z");
    ASSERT_TRUE(x->FokusW("TExplorerDlg", "QListWidget"));
    x->Klawisz("Return");
    // The file holds no printout: the preview names it, the error is shown, both are closed.
    EXPECT_TRUE(x->CzekajNa("okna", "TWydrukiPodglad|Podgląd wydruku: " + dom + "/Wydruki/stary.wyd"))
        << x->Sonda("okna");
    // A plain message, not the program-fault dialog that offers to close the program; once
    // it is answered the view is still there.
    ASSERT_TRUE(x->FokusW("TMsgOkienko", "*", 10000)) << x->Sonda("modal");
    EXPECT_NE(x->Sonda("tekst lbl").find("Plik nie zawiera prawidłowego wydruku"), std::string::npos)
        << x->Sonda("tekst lbl");
    x->Zrzut("wybor-wydruku-blad");
    x->Klawisz("Return");
    EXPECT_TRUE(x->FokusW("TWydrukiPodglad", "*", 5000)) << x->Sonda("okna");
    ASSERT_TRUE(WrocDoWierszy(*x)) << StanProgramu(*x);

    ASSERT_TRUE(WyborWydruku(*x));
    EXPECT_TRUE(x->CzekajNa("wybor", "katalog=" + dom + "/Wydruki/\n", 5000)) << x->Sonda("wybor");
    x->Zrzut("wybor-wydruku-ostatni");
    x->Klawisz("Escape");
    EXPECT_TRUE(WrocDoWierszy(*x)) << StanProgramu(*x);
}

}  // namespace
}  // namespace lurax::test
