// Small faults of the keyboard in the running program, each through the X server with a
// window manager: a new estimate's symbol, the information window's list, the choice list of
// an item's type and an ATH import whose price levels are cancelled.
#include "XRoadKroki.h"

#include <QColor>
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

namespace lurax::test {
namespace {

// Kosztorysy > Nowy: the last letter of the symbol leaves the estimate uncreated, so that the
// user may still go to the tree and back by Tab and tick "Kopiowanie ze wzorca" (Alt+W); Enter
// creates it and goes on to the template's symbol.
TEST_F(XRoadTest, ANewEstimateWaitsForEnterAfterItsWholeSymbol) {
    ZapisanyKosztorys(*x, "wzorzec1", "XRN00001");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TKosztorys", "edSym"));
    x->Pisz("XRN00002");
    EXPECT_FALSE(x->CzekajNa("kosztorys", "symbol=", 2000)) << "created by its last letter: " << StanProgramu(*x);
    ASSERT_TRUE(x->FokusW("TKosztorys", "edSym", 3000)) << StanProgramu(*x);
    x->Klawisz("Tab");
    EXPECT_TRUE(x->FokusW("TKosztorys", "TKosTree", 5000)) << StanProgramu(*x);
    x->Klawisz("Tab");
    EXPECT_TRUE(x->FokusW("TKosztorys", "edSym", 5000)) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("fokus", "XRN-00-002", 3000)) << StanProgramu(*x);
    EXPECT_EQ(x->Sonda("kosztorys"), "brak\n");
    // Ticked, the box gives the keyboard back to the symbol; only then is Enter the symbol's.
    x->Klawisz("alt+w");
    ASSERT_TRUE(x->FokusW("TKosztorys", "edSym", 5000)) << StanProgramu(*x);
    x->Klawisz("Return");
    EXPECT_TRUE(x->FokusW("TKosztorys", "edSymWzorzec")) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("kosztorys", "symbol=XRN00002")) << StanProgramu(*x);
}

// An estimate's symbol holds the letters A to Z only: a Polish letter typed into it is refused
// as it is typed (a letter place or a digit place alike; the words beside the field are the
// window suite's to check), the field keeps the rest of what was typed and no estimate is made;
// the same symbol with "Z" makes it.
TEST_F(XRoadTest, ASymbolWithAPolishLetterIsRefusedInWords) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "symbol1");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TKosztorys", "edSym"));
    for (const auto& [wpisany, pokazany] : {std::pair{"ŹAB00001", "AB0-00-01_"}, std::pair{"ZAB0000ż", "ZAB-00-00_"}}) {
        SCOPED_TRACE(wpisany);
        x->Klawisz("Home");
        x->Pisz(wpisany);
        ASSERT_TRUE(x->CzekajNa("fokus", std::string("|") + pokazany + "\n", 3000)) << x->Fokus();
        EXPECT_EQ(x->Sonda("kosztorys"), "brak\n");
    }
    x->Klawisz("Home");
    x->Pisz("ZAB00001");
    ASSERT_TRUE(x->CzekajNa("fokus", "|ZAB-00-001\n", 3000)) << x->Fokus();
    x->Klawisz("Return");
    EXPECT_TRUE(x->CzekajNa("kosztorys", "symbol=ZAB00001")) << StanProgramu(*x);
}

// The information window of an estimate (Space on it in the tree): a click puts the keyboard
// into its history list, whose selected row is drawn as the selection of a focused list
// (the highlight colour, not grey) on the screen, also after Down.
TEST_F(XRoadTest, TheInformationListShowsItsSelectionAsFocused) {
    ZapisanyKosztorys(*x, "info1", "XRI00001");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("o");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree"));
    x->Klawisz("space");
    ASSERT_TRUE(x->FokusW("TKosztInfo", "edKomentarz")) << StanProgramu(*x);
    int l = 0, t = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(x->Sonda("prostokat lbHistoria").c_str(), "%d %d %d %d", &l, &t, &w, &h), 4);
    x->Klik(l + w / 2, t + 8);
    ASSERT_TRUE(x->FokusW("TKosztInfo", "lbHistoria")) << StanProgramu(*x);
    for (const char* klawisz : {"", "Down"}) {
        SCOPED_TRACE(klawisz);
        if (*klawisz) x->Klawisz(klawisz);
        ASSERT_TRUE(x->FokusW("TKosztInfo", "lbHistoria")) << StanProgramu(*x);
        const std::string plik = x->home / "ekran.png";
        ASSERT_EQ(x->Sonda("zrzut " + plik), "ok\n");
        const QImage ekran(QString::fromStdString(plik));
        // The row under the click, or the one below it after Down; between its columns.
        const QColor c = ekran.pixelColor(l + w / 2 + 20, t + 8 + (*klawisz ? 13 : 0));
        EXPECT_GT(c.blue(), c.red() + 40) << c.name().toStdString();
        EXPECT_GT(c.blue(), c.green() + 40) << c.name().toStdString();
    }
}

// F4 at a position's type drops the list of types with the keyboard in it; the arrows walk
// it and Enter takes the type chosen ("A", a composite element), whose symbol is asked next.
TEST_F(XRoadTest, TheTypeListTakesArrowsAndEnter) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "typy1");
    if (HasFatalFailure()) return;
    NowyKosztorys(*x, "XRT00001", nullptr, "0202010301", "12,5");
    if (HasFatalFailure()) return;
    x->Klawisz("End");
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("edytor", "rodzaj=" + std::to_string(kRwPozycja) + " pole=2"));
    x->Klawisz("F4");
    ASSERT_TRUE(x->FokusW("TKosztorys", "lbWyborEdytora")) << StanProgramu(*x);
    x->Klawisze({"Down", "Down"});
    ASSERT_TRUE(x->FokusW("TKosztorys", "lbWyborEdytora")) << StanProgramu(*x);
    x->Klawisz("Return");
    EXPECT_TRUE(x->CzekajNa("edytor", "rodzaj=" + std::to_string(kRwPozycja) + " pole=3")) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("podpowiedz", "Podaj symbol elementu scalonego")) << StanProgramu(*x);
    EXPECT_TRUE(x->FokusW("TKosztorys", "TLurNorma")) << StanProgramu(*x);
}

// An item's name taken from the catalogue, longer than its field (one line high): the field
// shows the name's beginning when the keyboard reaches it, not its last line; for two items.
TEST_F(XRoadTest, ALongCatalogueNameShowsFromItsBeginning) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "nazwisko");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TKosztorys", "edSym"));
    x->Pisz("XRN00001");
    x->Klawisz("Return");
    for (int i = 0; i < 8 && !x->CzekajNa("edytor", "rodzaj=" + std::to_string(kRwGrupa) + " ", 3000); ++i)
        x->Klawisz("Return");
    x->Pisz("Grupa");
    x->Klawisz("Return");
    auto pole = [](int n) { return "rodzaj=" + std::to_string(kRwPozycja) + " pole=" + std::to_string(n); };
    for (int raz = 1; raz <= 2; ++raz) {
        for (int i = 0; i < 3 && !x->CzekajNa("edytor", pole(3), 1500); ++i) x->Klawisz("Return");
        ASSERT_TRUE(x->CzekajNa("edytor", pole(3))) << "time " << raz << ": " << StanProgramu(*x);
        x->Pisz("0202010301");
        x->Klawisz("Return");
        for (int i = 0; i < 3 && !x->CzekajNa("edytor", pole(5), 1500); ++i) x->Klawisz("Return");
        ASSERT_TRUE(x->FokusW("TKosztorys", "QPlainTextEdit")) << "time " << raz;
        EXPECT_EQ(x->Sonda("poczatek-pola"), "poczatek\n") << "time " << raz;
        x->Zrzut("nazwa-" + std::to_string(raz));
        for (int i = 0; i < 6 && !x->CzekajNa("edytor", pole(7), 1500); ++i) x->Klawisz("Return");
        ASSERT_TRUE(x->CzekajNa("edytor", pole(7)));
        x->Pisz("2");
        x->Klawisz("Return");
    }
    for (int i = 0; i < 3 && !x->CzekajNa("edytor", "brak", 1500); ++i) x->Klawisz("Escape");
}

// An ATH file imported under a symbol whose price levels window is then left by Esc: the
// window goes back to the symbol with the file still waiting ("Nowy - ATH"), and a second
// symbol takes the same file without choosing it again.
TEST_F(XRoadTest, AnImportWhoseLevelsAreCancelledKeepsItsFile) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "importujacy");
    if (HasFatalFailure()) return;
    std::filesystem::copy_file(std::string(LURAX_FIXTURES_DIR) + "/ath/ofertowy.ath", x->home / "home/XRA.ath");
    ASSERT_TRUE(x->Menu("alt+k"));
    x->Klawisz("o");
    ASSERT_TRUE(x->FokusW("TKosztorys", "TKosTree"));
    x->Klawisz("alt+a");
    ASSERT_TRUE(x->CzekajNa("modal", "QMenu"));
    x->Klawisz("i");
    ASSERT_TRUE(x->CzekajNa("modal", "Wybierz plik kosztorysu w formacie ATH"));
    x->Klawisz("alt+z");
    ASSERT_TRUE(x->FokusW("TExplorerDlg", "QListWidget"));
    x->Klawisz("Home");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztorys", "edSym"));
    ASSERT_TRUE(x->CzekajNa("okna", "Nowy - ATH"));
    x->Pisz("XRA00001");
    x->Klawisz("Return");
    // The list of the import's problems is left by Enter; the levels window follows.
    for (int i = 0; i < 5 && !x->CzekajNa("okna", "Wprowadź Poziomy Cen", 2000); ++i) x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("okna", "Wprowadź Poziomy Cen")) << StanProgramu(*x);
    // Esc (as often as the field and the window take it); the question whether to drop the
    // levels taken from the file: "Tak".
    for (int i = 0; i < 4 && !x->FokusW("TKosztorys", "edSym", 1500); ++i)
        x->Klawisz(x->CzekajNa("modal", "Anulowanie zmian", 500) ? "alt+t" : "Escape");
    ASSERT_TRUE(x->FokusW("TKosztorys", "edSym")) << StanProgramu(*x);
    EXPECT_TRUE(x->CzekajNa("okna", "Nowy - ATH")) << x->Sonda("okna");
    x->Klawisz("ctrl+a");
    x->Pisz("XRA00002");
    x->Klawisz("Return");
    for (int i = 0; i < 10 && !x->CzekajNa("kosztorys", "symbol=XRA00002 tryb=32", 2000); ++i)
        x->Klawisz(x->FokusW("TKosztCeny", "*", 100) ? "alt+d" : "Return");
    EXPECT_TRUE(x->CzekajNa("kosztorys", "symbol=XRA00002 tryb=32")) << StanProgramu(*x);
}

}  // namespace
}  // namespace lurax::test
