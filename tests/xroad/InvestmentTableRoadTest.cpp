// An investment value table whose position numbers came from a price list as symbols of
// sixteen characters, opened through the X server: its position numbers show whole. A new
// table's symbol typed in capitals gets its dash after the estimate's part.
#include "XRoadKroki.h"

#include <filesystem>
#include <fstream>
#include <iterator>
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

// A table of one top-level row, its name, unit and quantity to be typed over.
const char* const kTabelaJednegoWiersza =
    "<tabela>\n"
    "<cpv symbol=\"\"/>\n"
    "<nazwa>Dom</nazwa>\n"
    "<kolumna typ=\"lp\" nazwa=\"Lp\" szer=\"108\"/>\n"
    "<kolumna typ=\"nazwa\" nazwa=\"Nazwa\" szer=\"0\"/>\n"
    "<kolumna typ=\"jm\" nazwa=\"Jm\" szer=\"60\"/>\n"
    "<kolumna typ=\"ilosc\" nazwa=\"Ilość\" szer=\"62\" ujemne=\"0\" cyfry1=\"5\" cyfry2=\"1\"/>\n"
    "<wiersz><pole>1</pole><pole>Stare</pole><pole>szt</pole><pole>1</pole></wiersz>\n"
    "</tabela>\n";

std::string CzytajPlik(const std::filesystem::path& plik) {
    std::ifstream f(plik, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Enter on the table's row, then Tab up to the name field (its text shown in the edit).
::testing::AssertionResult DoNazwy(TXRoad& x, const std::string& nazwa) {
    x.Klawisz("Return");
    for (int i = 0; i < 3; ++i) {
        if (x.CzekajNa("fokus", "|" + nazwa, 2000)) return ::testing::AssertionSuccess();
        x.Klawisz("Tab");
    }
    return x.CzekajNa("fokus", "|" + nazwa, 2000);
}

// Tab past the row's last field: the row is accepted and the grid has the keyboard again.
::testing::AssertionResult DoKonca(TXRoad& x) {
    for (int i = 0; i < 5 && !x.FokusW("TWkiInw", "TLurGrid", 1500); ++i) x.Klawisz("Tab");
    return x.FokusW("TWkiInw", "TLurGrid");
}

// Esc closes the table; "Tak" saves it and the list of tables comes back; Enter opens it again.
::testing::AssertionResult ZapiszIOtworz(TXRoad& x) {
    x.Klawisz("Escape");
    if (auto q = x.CzekajNa("okna", "Zamykanie pliku"); !q) return q << x.Sonda("okna");
    x.Klawisz("t");
    if (auto l = x.CzekajNa("siatka", "DOM1"); !l) return l << x.Fokus();
    x.Klawisz("Return");
    return x.FokusW("TWkiInw", "TLurGrid");
}

// A row's name, unit and quantity typed and each left by Tab (the last one past the row's
// end) are kept and saved; an edit ended by Esc is dropped; Shift+Tab back from a typed name
// keeps it too.
TEST_F(XRoadTest, AnInvestmentRowKeepsFieldsLeftByTab) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "tabulator");
    if (HasFatalFailure()) return;
    const std::filesystem::path folder = std::filesystem::path(x->home / "data") / "lurax" / "tabulator" / "WKI";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "DOM1.WKI", std::ios::binary) << kTabelaJednegoWiersza;
    ASSERT_TRUE(x->Menu("alt+i"));
    x->Klawisz("w");
    ASSERT_TRUE(x->CzekajNa("siatka", "DOM1")) << x->Sonda("siatka") << x->Fokus();
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TWkiInw", "TLurGrid"));

    ASSERT_TRUE(DoNazwy(*x, "Stare")) << x->Fokus();
    for (const char* pole : {"Ściany", "m2", "3"}) {
        x->Pisz(pole);
        x->Klawisz("Tab");
    }
    ASSERT_TRUE(DoKonca(*x)) << x->Fokus();
    ASSERT_TRUE(ZapiszIOtworz(*x));
    // The saved row: the typed unit and quantity, the old name gone (the new one is read back
    // by the program below).
    std::string plik = CzytajPlik(folder / "DOM1.WKI");
    for (const char* slad : {"ciany</pole>", "<pole>m2</pole>", "<pole>3,0</pole>"})
        EXPECT_NE(plik.find(slad), std::string::npos) << slad << "\n" << plik;
    EXPECT_EQ(plik.find("Stare"), std::string::npos) << plik;

    // Esc drops what was typed; Shift+Tab keeps it.
    ASSERT_TRUE(DoNazwy(*x, "Ściany")) << x->Fokus();
    x->Pisz("Dach");
    x->Klawisz("Tab");
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TWkiInw", "TLurGrid")) << x->Fokus();
    ASSERT_TRUE(DoNazwy(*x, "Ściany")) << x->Fokus();
    x->Pisz("Żurawie");
    x->Klawisz("shift+Tab");
    ASSERT_TRUE(DoKonca(*x)) << x->Fokus();
    ASSERT_TRUE(ZapiszIOtworz(*x));
    ASSERT_TRUE(DoNazwy(*x, "Żurawie")) << x->Fokus();
    x->Klawisz("Escape");
    plik = CzytajPlik(folder / "DOM1.WKI");
    EXPECT_NE(plik.find("urawie</pole>"), std::string::npos) << plik;
    EXPECT_EQ(plik.find("Dach"), std::string::npos) << plik;
}

}  // namespace
}  // namespace lurax::test
