// An investment value table whose position numbers came from a price list as symbols of
// sixteen characters, opened through the X server: its position numbers show whole. A new
// table's symbol typed in capitals gets its dash after the estimate's part.
#include "XRoadKroki.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace lurax::test {
namespace {

// A table of the investment kind as the program stores it: a row "1" holding, expanded, a
// sub-row numbered by a works price-list symbol.
const char* const kTabelaZSymbolem =
    "<tabela>\n"
    "<cpv symbol=\"\"/>\n"
    "<nazwa>Szkoła</nazwa>\n"
    "<kolumna typ=\"lp\" nazwa=\"Lp\" szer=\"108\"/>\n"
    "<kolumna typ=\"nazwa\" nazwa=\"Nazwa\" szer=\"0\"/>\n"
    "<kolumna typ=\"jm\" nazwa=\"Jm\" szer=\"60\"/>\n"
    "<kolumna typ=\"ilosc\" nazwa=\"Ilość\" szer=\"62\" ujemne=\"0\" cyfry1=\"5\" cyfry2=\"1\"/>\n"
    "<kolumna typ=\"cena\" nazwa=\"Cena\" szer=\"78\" ujemne=\"0\" cyfry1=\"7\" cyfry2=\"0\"/>\n"
    "<kolumna typ=\"wart\" nazwa=\"Wartość\" szer=\"78\" ujemne=\"0\" cyfry1=\"6\" cyfry2=\"1\"/>\n"
    "<wiersz rozwin=\"1\"><pole>1</pole><pole>Roboty ziemne</pole><pole/><pole/><pole/><pole>?</pole>\n"
    "<wiersz><pole>2-02-0101-01.04A</pole><pole>Wykopy</pole><pole>m3</pole><pole>2</pole><pole>50</pole>"
    "<pole>?</pole></wiersz>\n"
    "</wiersz>\n"
    "</tabela>\n";

// Inwestycje > WKI: the table list offers the seeded table, Enter opens it. The sub-row's
// number needs at least 16 x 7 pixels of text beside the tree's indent (28) and margin (6):
// more than the 118 pixels the stored width of twelve characters and one level gives.
TEST_F(XRoadTest, AnInvestmentTableShowsAWholePriceListSymbol) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "inwestor");
    if (HasFatalFailure()) return;
    const std::filesystem::path folder = std::filesystem::path(x->home / "data") / "lurax" / "inwestor" / "WKI";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "SYMBOL16.WKI", std::ios::binary) << kTabelaZSymbolem;

    ASSERT_TRUE(x->Menu("alt+i"));
    x->Klawisz("w");
    ASSERT_TRUE(x->CzekajNa("siatka", "SYMBOL16")) << x->Sonda("siatka") << x->Fokus();
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("okna", "SYMBOL16")) << x->Sonda("okna");
    ASSERT_TRUE(x->FokusW("TWkiInw", "TLurGrid"));
    x->Zrzut("wki-symbol16");
    const std::string kolumny = x->Sonda("kolumny");
    int lp = 0;
    std::istringstream(kolumny) >> lp;
    EXPECT_GE(lp, 16 * 7 + 28 + 6) << "the position numbers' column: " << kolumny;
    EXPECT_EQ(x->Sonda("uklad"), "ok\n");
}

// Inwestycje > WKI with no table saved: the new table's symbol typed as "BUDY1" with Shift
// held for the capitals: the letter after the estimate's three is dropped and the digit
// brings the dash, "BUD-1"; Alt+D takes it without an error.
TEST_F(XRoadTest, ANewInvestmentSymbolTypedInCapitalsGetsItsDash) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "kawka");
    ASSERT_TRUE(x->Menu("alt+i"));
    x->Klawisz("w");
    ASSERT_TRUE(x->FokusW("TWkiInw", "TLurEdit"));
    x->Pisz("BUDY1");
    ASSERT_TRUE(x->CzekajNa("fokus", "|BUD-1", 5000)) << x->Fokus();
    x->Klawisz("alt+d");
    ASSERT_TRUE(x->CzekajNa("okna", "TWkiNazwy", 20000)) << x->Sonda("okna");
    EXPECT_EQ(x->Sonda("okna").find("TErrorPopup"), std::string::npos) << x->Sonda("okna");
}

}  // namespace
}  // namespace lurax::test
