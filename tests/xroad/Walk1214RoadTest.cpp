// The ATH exchange as a user meets it through the X server: another program's file (one that
// came through a mail program as quoted-printable) imported from the estimate list, its
// problems listed, the estimate saved, exported from the list and imported again: the second
// estimate has the same groups and items as the first, and the file written names no basis
// the estimate did not have.
#include "XRoadKroki.h"

#include "support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace lurax::test {
namespace {

std::string Zawartosc(const std::string& sciezka) {
    std::ifstream in(sciezka, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The estimate's groups and items as the probe lists them, without the header line (symbol,
// mode and total differ between the two estimates).
std::string Drzewo(const std::string& sonda) {
    const std::size_t n = sonda.find('\n');
    return n == std::string::npos ? std::string() : sonda.substr(n + 1);
}

// Kosztorysy > Otwórz, Alt+A, "Import": the only ATH file of the home folder, the symbol, the
// problems the import met (the list titled "Import kosztorysu - problemy", left by "Dalej"),
// the price levels and resource prices taken as they come; the estimate is saved and closed.
// What the probe showed of the new estimate.
std::string Importuj(TXRoad& x, const std::string& symbol, bool problemy) {
    EXPECT_TRUE(x.Menu("alt+k"));
    x.Klawisz("o");
    EXPECT_TRUE(x.FokusW("TKosztorys", "TKosTree"));
    x.Klawisz("alt+a");
    EXPECT_TRUE(x.CzekajNa("modal", "QMenu"));
    x.Klawisz("i");
    EXPECT_TRUE(x.CzekajNa("modal", "Wybierz plik kosztorysu w formacie ATH"));
    x.Klawisz("alt+z");
    EXPECT_TRUE(x.FokusW("TExplorerDlg", "QListWidget"));
    x.Klawisz("Home");
    x.Klawisz("Return");
    EXPECT_TRUE(x.FokusW("TKosztorys", "edSym"));
    x.Zrzut("ath-symbol-" + symbol);
    // The eighth letter of the symbol takes it: no Enter, which would leave the list of the
    // problems that follows unread.
    x.Pisz(symbol);
    bool listaProblemow = false;
    for (int i = 0; i < 12; ++i) {
        const std::string modal = x.Sonda("modal");
        if (modal.find("Import kosztorysu - problemy") != std::string::npos) {
            listaProblemow = true;
            x.Zrzut("ath-problemy-" + symbol);
            x.Klawisz("alt+d");
        } else if (x.FokusW("TKosztCeny", "*", 100)) {
            x.Klawisz("alt+d");
        } else if (modal.rfind("-||", 0) != 0) {
            std::cerr << "the import asks: " << x.Fokus() << "  modal: " << modal;
            x.Klawisz("Return");
        } else if (x.FokusW("TKosztorys", "edSym", 100)) {
            x.Klawisz("Return");
        } else if (x.FokusW("TKosztPokaz", "*", 100)) {
            // The list of the estimate's errors (an item without norms) is left open by Esc.
            x.Zrzut("ath-bledy-" + symbol);
            x.Klawisz("Escape");
        } else if (x.CzekajNa("kosztorys", "symbol=" + symbol + " tryb=32", 100) && x.FokusW("TKosztorys", "*", 100)) {
            break;
        }
        x.CzekajNa("modal", "Import kosztorysu - problemy", 1500);
    }
    EXPECT_EQ(listaProblemow, problemy) << symbol;
    EXPECT_TRUE(x.CzekajNa("kosztorys", "symbol=" + symbol + " tryb=32"));
    for (int i = 0; i < 3 && !x.FokusW("TKosztorys", "grid", 1500); ++i) x.Klawisz("Escape");
    EXPECT_TRUE(x.FokusW("TKosztorys", "grid"));
    x.Zrzut("ath-kosztorys-" + symbol);
    const std::string sonda = x.Sonda("kosztorys");
    x.Klawisz("ctrl+s");
    EXPECT_TRUE(x.FokusW("TKosztorys", "grid"));
    for (int i = 0; i < 3 && !x.CzekajNa("kosztorys", "brak", 1500); ++i) x.Klawisz("Escape");
    EXPECT_TRUE(x.CzekajNa("kosztorys", "brak"));
    return sonda;
}

// Kosztorysy > Otwórz, Alt+A, "Eksport": the estimate under the cursor marked, written into
// the folder offered; the offer to show the folder declined.
void Eksportuj(TXRoad& x) {
    ASSERT_TRUE(x.Menu("alt+k"));
    x.Klawisz("o");
    ASSERT_TRUE(x.FokusW("TKosztorys", "TKosTree"));
    x.Klawisz("alt+a");
    ASSERT_TRUE(x.CzekajNa("modal", "QMenu"));
    x.Klawisz("e");
    ASSERT_TRUE(x.CzekajNa("podpowiedz", "Zaznacz kosztorysy do eksportu"));
    x.Klawisz("space");
    x.Klawisz("Return");
    ASSERT_TRUE(x.FokusW("TKosztWykopUsun", "TLurEdit"));
    x.Klawisz("alt+d");
    ASSERT_TRUE(x.CzekajNa("modal", "Operacja zakończona !"));
    x.Klawisz("alt+n");
    ASSERT_TRUE(x.FokusW("TKosztorys", "TKosTree"));
    x.Klawisz("Escape");
    ASSERT_TRUE(x.CzekajNa("kosztorys", "brak"));
}

TEST_F(XRoadTest, AthFileOfAnotherProgramThereAndBack) {
    const std::string domowy = x->home / "home";
    std::filesystem::create_directories(domowy);
    std::filesystem::copy_file(std::string(LURAX_FIXTURES_DIR) + "/ath/qp.ath", domowy + "/qp.ath");
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "walk1214");
    if (HasFatalFailure()) return;

    const std::string pierwszy = Importuj(*x, "QPA00001", true);
    if (HasFailure()) return;
    EXPECT_NE(pierwszy.find("G|1|Grupa±ę\n"), std::string::npos) << pierwszy;
    std::filesystem::remove(domowy + "/qp.ath");
    Eksportuj(*x);
    if (HasFatalFailure()) return;
    const std::string plik = domowy + "/QPA-00-001.ath";
    ASSERT_TRUE(std::filesystem::exists(plik)) << plik;
    const std::string tresc = Zawartosc(plik);
    EXPECT_EQ(tresc.find("KNR"), std::string::npos) << "an item without a symbol was given a basis:\n" << tresc;

    const std::string drugi = Importuj(*x, "QPA00002", false);
    if (HasFailure()) return;
    EXPECT_EQ(Drzewo(drugi), Drzewo(pierwszy));
}

// The tutorial's first lesson plays by itself; the user's click on the main window while the
// cursor glides stops it: the balloon at the play button says why and how to go on, and the
// lesson types nothing more.
TEST_F(XRoadTest, TutorialStopsAtTheUsersClick) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "walk14");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(x->Menu("alt+p"));
    x->Klawisz("s");
    ASSERT_TRUE(x->CzekajNa("okna", "TAssist", 10000));
    // The lesson from the topic list (the assistant stands at the screen's bottom right).
    x->Klik(695, 773);
    // An empty spot of the start panel, while the cursor is on its way to "NOWY".
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    x->Klik(1080, 560);
    EXPECT_TRUE(x->CzekajNa("tekst lblPlayInfo", "Kliknij, aby kontynuować.", 5000)) << x->Sonda("tekst lblPlayInfo");
    const std::string balon = x->Sonda("tekst lblPlayInfo");
    EXPECT_TRUE(balon.find("Przerwano przez kliknięcie myszką.") != std::string::npos ||
                balon.find("Ruszono myszką.") != std::string::npos)
        << balon;
    x->Zrzut("samouczek-zatrzymany");
    EXPECT_FALSE(x->CzekajNa("fokus", "SZK-00-001", 8000)) << x->Fokus();
}

// A new construction-cost table; F9 collects from the building list: the estimate list opens
// as the table's picker (its hint offers the aggregated table) beside the table, not over it.
// Then from the works price list: a position marked there is pasted into the table, and the
// collecting ends with the question after the paste.
TEST_F(XRoadTest, PkrbCollectsBesideItsNeighbour) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "walk13");
    if (HasFatalFailure()) return;
    // The new table's first row waits in its editor; Esc leaves it for the table's keys.
    ASSERT_TRUE(NowaTabelaPkrb(*x, "KRB", "Szkoła"));
    x->Klawisz("F9");
    ASSERT_TRUE(x->CzekajNa("modal", "QMenu"));
    x->Zrzut("pkrb-dokop");
    x->Klawisz("Down");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztorys", "*"));
    EXPECT_TRUE(x->CzekajNa("podpowiedz", "T - Tabela Zbiorcza", 5000)) << x->Sonda("podpowiedz");
    x->Zrzut("pkrb-obok");
    // Esc in the picker ends the collecting; the table has the keyboard again.
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TWkiPkrb", "TLurGrid"));

    // The works price list, beside the table at "A301" for marking: Insert marks a position,
    // Alt+D hands it over; Ctrl+V in the table offers "Wklej do tabelki", and the paste asks
    // whether the collecting ends.
    // Enter down to the level of positions, then down to the first position.
    ASSERT_TRUE(PierwszaPozycjaCennikaPkrb(*x));
    x->Klawisz("Insert");
    x->Zrzut("pkrb-cennik");
    x->Klawisz("alt+d");
    ASSERT_TRUE(x->FokusW("TWkiPkrb", "TLurGrid"));
    x->Klawisz("ctrl+v");
    ASSERT_TRUE(x->CzekajNa("modal", "QMenu"));
    x->Zrzut("pkrb-wklej");
    // "Wklej do tego wiersza" is disabled in an empty table: the first item Down reaches is
    // "Wklej do tabelki".
    x->Klawisze({"Down", "Return"});
    EXPECT_TRUE(x->CzekajNa("modal", "Wklejanie")) << x->Sonda("modal");
    x->Zrzut("pkrb-koniec");
    x->Klawisz("Return");
    EXPECT_TRUE(x->FokusW("TWkiPkrb", "TLurGrid"));
    EXPECT_EQ(x->Sonda("okna").find("TKnrCennik"), std::string::npos) << x->Sonda("okna");
    x->Zrzut("pkrb-wklejone");
}

}  // namespace
}  // namespace lurax::test
