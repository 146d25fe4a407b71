// An ATH file's prices as the user meets them through the X server: the file imported three
// times in one program start, its price levels accepted each time, and the question whether
// to take the price lists' prices ("Pobieranie nowych cen") answered "Tak", "Nie" and Esc.
// The file prices cement at 0,50 a kg and the mixer at 35,00 where the lists say 0,55 and
// 40,00, and its two labour rows at 28,00 and 31,00: 970,00 as the file has it, 1025,00 with
// the lists' prices. Then a price typed by hand in the estimate and the lists changed in its
// levels, twice: the question comes each time, "Nie" keeps the typed price and "Tak" takes
// the list's.
#include "XRoad.h"
#include "XRoadKroki.h"

#include <filesystem>
#include <string>

namespace lurax::test {
namespace {

std::string Ogolem(TXRoad& x) {
    const std::string s = x.Sonda("kosztorys");
    const std::size_t i = s.find("ogolem=");
    return i == std::string::npos ? s : s.substr(i + 7, s.find('\n', i) - i - 7);
}

// Alt+D in the price levels window and "Tak" to whether its levels are accepted; whether the
// question "Pobieranie nowych cen" came (answered by `odpowiedz`) before the resource prices
// window, which Alt+D leaves.
bool AkceptujPoziomy(TXRoad& x, const std::string& odpowiedz, const std::string& zrzut) {
    x.Klawisz("alt+d");
    if (!x.CzekajNa("modal", "Zmiana poziomów cen")) {
        ADD_FAILURE() << "the levels were not accepted: " << StanProgramu(x);
        return false;
    }
    x.Klawisz("alt+t");
    bool pytanie = false;
    for (int i = 0; i < 40 && !pytanie && !x.FokusW("TKosztCeny", "grid", 250); ++i)
        pytanie = x.CzekajNa("modal", "Pobieranie nowych cen", 250);
    if (pytanie) {
        x.Zrzut(zrzut);
        x.Klawisz(odpowiedz);
    }
    EXPECT_TRUE(x.FokusW("TKosztCeny", "grid")) << StanProgramu(x);
    x.Klawisz("alt+d");
    return pytanie;
}

// Kosztorysy > Otwórz, Alt+A, "Import": the only ATH file of the home folder under `symbol`,
// its levels accepted as they come (the file's rates, the lists of the defaults' block).
bool Importuj(TXRoad& x, const std::string& symbol, const std::string& odpowiedz) {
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
    x.Pisz(symbol);
    x.Klawisz("Return");
    EXPECT_TRUE(x.CzekajNa("okna", "Wprowadź Poziomy Cen")) << StanProgramu(x);
    if (!x.FokusW("TKosztPoziomy", "*")) return false;
    x.Zrzut("ath-ceny-poziomy-" + symbol);
    const bool pytanie = AkceptujPoziomy(x, odpowiedz, "ath-ceny-pytanie-" + symbol);
    EXPECT_TRUE(x.CzekajNa("kosztorys", "symbol=" + symbol + " tryb=32")) << StanProgramu(x);
    for (int i = 0; i < 3 && !x.FokusW("TKosztorys", "grid", 1500); ++i) x.Klawisz("Escape");
    EXPECT_TRUE(x.FokusW("TKosztorys", "grid"));
    x.Zrzut("ath-ceny-kosztorys-" + symbol);
    return pytanie;
}

void ZapiszIZamknijKosztorys(TXRoad& x) {
    x.Klawisz("ctrl+s");
    EXPECT_TRUE(x.FokusW("TKosztorys", "grid"));
    for (int i = 0; i < 3 && !x.CzekajNa("kosztorys", "brak", 1500); ++i) x.Klawisz("Escape");
    EXPECT_TRUE(x.CzekajNa("kosztorys", "brak"));
}

TEST_F(XRoadTest, AnAthFilesPricesStayUnlessTheUserTakesTheLists) {
    const std::string domowy = x->home / "home";
    std::filesystem::create_directories(domowy);
    std::filesystem::copy_file(std::string(LURAX_FIXTURES_DIR) + "/ath/ceny-pliku.ath", domowy + "/ceny.ath");
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "cenowy");
    if (HasFatalFailure()) return;

    const struct {
        const char* symbol;
        const char* odpowiedz;
        const char* ogolem;
    } importy[] = {{"CEN00001", "alt+t", "1025,00"}, {"CEN00002", "alt+n", "970,00"}, {"CEN00003", "Escape", "970,00"}};
    for (const auto& c : importy) {
        SCOPED_TRACE(c.symbol);
        EXPECT_TRUE(Importuj(*x, c.symbol, c.odpowiedz)) << "no question whether to take the lists' prices";
        if (HasFailure()) return;
        EXPECT_EQ(Ogolem(*x), c.ogolem) << x->Sonda("kosztorys");
        if (std::string(c.symbol) != "CEN00003") ZapiszIZamknijKosztorys(*x);
    }

    // In the estimate's resource prices ("l"), the cement's price typed by hand (Down to the
    // cement, Enter, 0,70, Enter through the row's fields): 1170,00.
    x->Klawisz("l");
    ASSERT_TRUE(x->FokusW("TKosztCeny", "grid"));
    x->Klawisze({"Down", "Down"});
    ASSERT_TRUE(x->CzekajNa("siatka", "wiersz=5 ")) << x->Sonda("siatka");
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztCeny", "TLurLiczba"));
    x->Klawisz("ctrl+a");
    x->Pisz("0,7");
    for (int i = 0; i < 4 && !x->FokusW("TKosztCeny", "grid", 1500); ++i) x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TKosztCeny", "grid"));
    x->Zrzut("ath-ceny-recznie");
    x->Klawisz("alt+d");
    ASSERT_TRUE(x->FokusW("TKosztorys", "grid"));
    EXPECT_EQ(Ogolem(*x), "1170,00") << x->Sonda("kosztorys");

    // The materials lists swapped in the levels ("p", the swap button, "Tak"): the question
    // comes twice in a row, "Nie" keeps the typed price, "Tak" takes the first list's (the
    // equipment lists did not change: the mixer keeps 35,00).
    const struct {
        const char* odpowiedz;
        const char* ogolem;
    } pobrania[] = {{"alt+n", "1170,00"}, {"alt+t", "1020,00"}};
    for (const auto& c : pobrania) {
        SCOPED_TRACE(c.odpowiedz);
        x->Klawisz("p");
        ASSERT_TRUE(x->FokusW("TKosztPoziomy", "*"));
        int px = 0, py = 0;
        ASSERT_TRUE(SrodekKontrolki(*x, "btnM12", px, py));
        x->Klik(px, py);
        ASSERT_TRUE(x->CzekajNa("modal", "Potwierdź"));
        x->Klawisz("alt+t");
        ASSERT_TRUE(x->FokusW("TKosztPoziomy", "*"));
        EXPECT_TRUE(AkceptujPoziomy(*x, c.odpowiedz, "ath-ceny-ponownie")) << "no question after the lists changed";
        ASSERT_TRUE(x->FokusW("TKosztorys", "grid")) << StanProgramu(*x);
        EXPECT_EQ(Ogolem(*x), c.ogolem) << x->Sonda("kosztorys");
    }
}

// A file whose one item takes "robocizna" at two rates, 2 hours at 28,00 and 3 at 31,00: the
// imported estimate is worth 149,00, as the file says, not 5 hours at the first rate.
TEST_F(XRoadTest, AnAthItemKeepsItsTwoLabourRates) {
    const std::string domowy = x->home / "home";
    std::filesystem::create_directories(domowy);
    std::filesystem::copy_file(std::string(LURAX_FIXTURES_DIR) + "/ath/dwie-stawki.ath", domowy + "/stawki.ath");
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "stawki");
    if (HasFatalFailure()) return;
    Importuj(*x, "STA00001", "alt+n");
    if (HasFailure()) return;
    EXPECT_EQ(Ogolem(*x), "149,00") << x->Sonda("kosztorys");
}

}  // namespace
}  // namespace lurax::test
