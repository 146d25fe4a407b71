// An investment value table whose position numbers came from a price list as symbols of
// sixteen characters, opened through the X server: its position numbers show whole. A new
// table's symbol typed in capitals gets its dash after the estimate's part. A copied row is
// priced as its model; a row to delete shows red while the question asks.
#include "XRoadKroki.h"

#include <QColor>
#include <QImage>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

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

// How many pixels of the screen's rectangle "x y width height" (as the probe gives it) hold
// the colour, read from a picture of the screen taken now.
int Piksele(TXRoad& x, const std::string& prostokat, QColor kolor) {
    int l = 0, t = 0, w = 0, h = 0;
    if (std::sscanf(prostokat.c_str(), "%d %d %d %d", &l, &t, &w, &h) != 4) return -1;
    const std::string plik = x.home / "wklejanie.png";
    if (x.Sonda("zrzut " + plik) != "ok\n") return -1;
    const QImage ekran(QString::fromStdString(plik));
    int n = 0;
    for (int y = t; y < t + h; ++y)
        for (int i = l; i < l + w; ++i) {
            const QColor p = ekran.pixelColor(i, y);
            if (std::abs(p.red() - kolor.red()) + std::abs(p.green() - kolor.green()) +
                    std::abs(p.blue() - kolor.blue()) <
                60)
                ++n;
        }
    return n;
}

// A construction-cost table collecting from the works price list beside it: a marked position
// pasted into the table, then twice into its row. The pasted rows show in magenta; the second
// paste into the row meets the row the first wrote, which shows in red while the question
// whether to overwrite it is up (answered Anuluj, then Tak), though the question has the
// keyboard. The names keep their room beside the widened numbers. While the position waits
// the hint tells how to paste it.
TEST_F(XRoadTest, RowsAPasteMeetsShowRedWhileItAsks) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "wklejajacy");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(NowaTabelaPkrb(*x, "KRB", "Szkoła"));
    ASSERT_TRUE(PierwszaPozycjaCennikaPkrb(*x));
    x->Klawisz("Insert");
    x->Klawisz("alt+d");
    ASSERT_TRUE(x->FokusW("TWkiPkrb", "TLurGrid"));
    // The position waits to be pasted: the hint says how, not to choose it again.
    EXPECT_TRUE(x->CzekajNa("podpowiedz", "|Prawy klik - wkleja|", 5000)) << x->Sonda("podpowiedz");
    const std::string siatka = x->Sonda("prostokat fokus");
    const QColor czerwony(255, 0, 0), magenta(255, 0, 255);

    // Into the empty table ("Wklej do tego wiersza" is disabled), then into its row, whose
    // first item is then enabled; the collecting goes on (Nie).
    for (const char* dokad : {"do tabelki", "do wiersza"}) {
        SCOPED_TRACE(dokad);
        x->Klawisz("ctrl+v");
        ASSERT_TRUE(x->CzekajNa("modal", "QMenu"));
        x->Klawisze({"Down", "Return"});
        ASSERT_TRUE(x->CzekajNa("modal", "|Wklejanie|")) << x->Sonda("modal");
        x->Klawisz("n");
        ASSERT_TRUE(x->FokusW("TWkiPkrb", "TLurGrid"));
        EXPECT_GT(Piksele(*x, siatka, magenta), 2000) << "the pasted rows are not magenta";
        x->Zrzut(std::string("wki-wklejone-") + (dokad[3] == 't' ? "tabelka" : "wiersz"));
    }
    // Side by side the long position number from the price list gives way to the names:
    // "Obiekt" keeps what the fixed columns leave (it once kept three letters).
    const std::string kolumny = x->Sonda("kolumny");
    int lp = 0, cpv = 0, obiekt = 0;
    std::istringstream(kolumny) >> lp >> cpv >> obiekt;
    EXPECT_GE(obiekt, 10 * 7) << "the columns: " << kolumny;

    // The row the paste would overwrite is red while the question is up: Esc (Anuluj), then Tak.
    for (const char* odpowiedz : {"Escape", "t"}) {
        SCOPED_TRACE(odpowiedz);
        x->Klawisz("ctrl+v");
        ASSERT_TRUE(x->CzekajNa("modal", "QMenu"));
        x->Klawisze({"Down", "Return"});
        ASSERT_TRUE(x->CzekajNa("modal", "|Wklejanie do wiersza|")) << x->Sonda("modal");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_GT(Piksele(*x, siatka, czerwony), 2000) << "the row to overwrite is not red";
        x->Zrzut(std::string("wki-pokryc-") + odpowiedz);
        x->Klawisz(odpowiedz);
        if (std::string(odpowiedz) == "t") {
            ASSERT_TRUE(x->CzekajNa("modal", "|Wklejanie|")) << x->Sonda("modal");
            x->Klawisz("n");
        }
        ASSERT_TRUE(x->FokusW("TWkiPkrb", "TLurGrid"));
        EXPECT_LT(Piksele(*x, siatka, czerwony), 100) << "red stays after the question";
    }
}

// A table of one priced row: quantity 2 and price 50 give its value.
const char* const kTabelaWyceniona =
    "<tabela>\n"
    "<cpv symbol=\"\"/>\n"
    "<nazwa>Hala</nazwa>\n"
    "<kolumna typ=\"lp\" nazwa=\"Lp\" szer=\"41\"/>\n"
    "<kolumna typ=\"nazwa\" nazwa=\"Nazwa\" szer=\"0\"/>\n"
    "<kolumna typ=\"jm\" nazwa=\"Jm\" szer=\"60\"/>\n"
    "<kolumna typ=\"ilosc\" nazwa=\"Ilość\" szer=\"62\" ujemne=\"0\" cyfry1=\"5\" cyfry2=\"1\"/>\n"
    "<kolumna typ=\"cena\" nazwa=\"Cena\" szer=\"78\" ujemne=\"0\" cyfry1=\"7\" cyfry2=\"0\"/>\n"
    "<kolumna typ=\"wart\" nazwa=\"Wartość\" szer=\"78\" ujemne=\"0\" cyfry1=\"6\" cyfry2=\"1\"/>\n"
    "<wiersz><pole>1</pole><pole>Ściany</pole><pole>m2</pole><pole>2,0</pole><pole>50</pole><pole>?</pole></wiersz>\n"
    "</tabela>\n";

// F7 on a priced row copies it; Enter through the copy's fields accepts it as it is: the copy
// is priced as its model (so the next new row is its sibling "3", and the saved copy has its
// value). F8 on the copy shows it red while the question stands below it; Nie keeps it.
TEST_F(XRoadTest, AnInvestmentRowCopyIsPricedAndItsDeleteShowsRed) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "kopista");
    if (HasFatalFailure()) return;
    const std::filesystem::path folder = std::filesystem::path(x->home / "data") / "lurax" / "kopista" / "WKI";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "HAL1.WKI", std::ios::binary) << kTabelaWyceniona;
    ASSERT_TRUE(x->Menu("alt+i"));
    x->Klawisz("w");
    ASSERT_TRUE(x->CzekajNa("siatka", "HAL1")) << x->Sonda("siatka") << x->Fokus();
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TWkiInw", "TLurGrid"));
    const std::string siatka = x->Sonda("prostokat fokus");

    x->Klawisz("F7");
    ASSERT_TRUE(x->CzekajNa("fokus", "TLurTekst|-|2", 5000)) << x->Fokus();
    for (int i = 0; i < 5; ++i) x->Klawisz("Return");
    EXPECT_TRUE(x->CzekajNa("fokus", "TLurTekst|-|3", 5000)) << "the copy was not priced: " << x->Fokus();
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TWkiInw", "TLurGrid"));

    x->Klawisz("F8");
    ASSERT_TRUE(x->CzekajNa("modal", "|Potwierdź|")) << x->Sonda("modal");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_GT(Piksele(*x, siatka, QColor(255, 0, 0)), 2000) << "the row to delete is not red";
    int gl = 0, gt = 0, bl = 0, bt = 0;
    std::sscanf(siatka.c_str(), "%d %d", &gl, &gt);
    std::sscanf(x->Sonda("prostokat modal").c_str(), "%d %d", &bl, &bt);
    EXPECT_GE(bt, gt + 2 * 20) << "the question covers the row";
    EXPECT_LE(bt, gt + 4 * 20) << "the question stands away from the row";
    x->Zrzut("wki-usun-czerwony");
    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TWkiInw", "TLurGrid"));

    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("okna", "Zamykanie pliku")) << x->Sonda("okna");
    x->Klawisz("t");
    ASSERT_TRUE(x->CzekajNa("siatka", "HAL1")) << x->Fokus();
    const std::string plik = CzytajPlik(folder / "HAL1.WKI");
    std::size_t wyceniane = 0;
    for (std::size_t p = plik.find("<pole>?100,0</pole>"); p != std::string::npos; p = plik.find("<pole>?100,0", p + 1))
        ++wyceniane;
    EXPECT_EQ(wyceniane, 2u) << plik;
}

// Three priced rows numbered 1 to 3.
const char* const kTabelaTrzechWierszy =
    "<tabela>\n"
    "<cpv symbol=\"\"/>\n"
    "<nazwa>Trzy</nazwa>\n"
    "<kolumna typ=\"lp\" nazwa=\"Lp\" szer=\"41\"/>\n"
    "<kolumna typ=\"nazwa\" nazwa=\"Nazwa\" szer=\"0\"/>\n"
    "<kolumna typ=\"jm\" nazwa=\"Jm\" szer=\"60\"/>\n"
    "<kolumna typ=\"ilosc\" nazwa=\"Ilość\" szer=\"62\" ujemne=\"0\" cyfry1=\"5\" cyfry2=\"1\"/>\n"
    "<kolumna typ=\"cena\" nazwa=\"Cena\" szer=\"78\" ujemne=\"0\" cyfry1=\"7\" cyfry2=\"0\"/>\n"
    "<kolumna typ=\"wart\" nazwa=\"Wartość\" szer=\"78\" ujemne=\"0\" cyfry1=\"6\" cyfry2=\"1\"/>\n"
    "<wiersz><pole>1</pole><pole>Ściany</pole><pole>m2</pole><pole>2,0</pole><pole>50</pole><pole>?</pole></wiersz>\n"
    "<wiersz><pole>2</pole><pole>Stropy</pole><pole>m2</pole><pole>2,0</pole><pole>50</pole><pole>?</pole></wiersz>\n"
    "<wiersz><pole>3</pole><pole>Dach</pole><pole>m2</pole><pole>2,0</pole><pole>50</pole><pole>?</pole></wiersz>\n"
    "</tabela>\n";

// F11 opens no column dialog (it would keep nothing marked in it). F7 on row "2" of three
// copies it with the first number that no row holds, "4" (its neighbour's "3" would be
// refused); Enter through the copy keeps it and starts "5"; the saved table has four rows.
TEST_F(XRoadTest, F7InTheMiddleOfAnInvestmentTableOffersAFreeNumber) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "srodek");
    if (HasFatalFailure()) return;
    const std::filesystem::path folder = std::filesystem::path(x->home / "data") / "lurax" / "srodek" / "WKI";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "TRZY1.WKI", std::ios::binary) << kTabelaTrzechWierszy;
    ASSERT_TRUE(x->Menu("alt+i"));
    x->Klawisz("w");
    ASSERT_TRUE(x->CzekajNa("siatka", "TRZY1")) << x->Sonda("siatka") << x->Fokus();
    x->Klawisz("Return");
    ASSERT_TRUE(x->FokusW("TWkiInw", "TLurGrid"));

    x->Klawisz("F11");
    EXPECT_FALSE(x->CzekajNa("okna", "TWkiEdKol", 1500)) << x->Sonda("okna");
    ASSERT_TRUE(x->FokusW("TWkiInw", "TLurGrid"));
    x->Klawisz("Down");
    ASSERT_TRUE(x->CzekajNa("siatka", "wiersz=1 ")) << x->Sonda("siatka");
    x->Klawisz("F7");
    ASSERT_TRUE(x->CzekajNa("fokus", "TLurTekst|-|4", 5000)) << x->Fokus();
    for (int i = 0; i < 5; ++i) x->Klawisz("Return");
    EXPECT_TRUE(x->CzekajNa("fokus", "TLurTekst|-|5", 5000)) << "the copy was not kept: " << x->Fokus();
    x->Zrzut("wki-f7-srodek");
    x->Klawisz("Escape");
    ASSERT_TRUE(x->FokusW("TWkiInw", "TLurGrid"));
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("okna", "Zamykanie pliku")) << x->Sonda("okna");
    x->Klawisz("t");
    ASSERT_TRUE(x->CzekajNa("siatka", "TRZY1")) << x->Fokus();
    const std::string plik = CzytajPlik(folder / "TRZY1.WKI");
    EXPECT_NE(plik.find("<pole>4</pole>"), std::string::npos) << plik;
    EXPECT_EQ(plik.find("<pole>5</pole>"), std::string::npos) << plik;
    std::size_t wyceniane = 0;
    for (std::size_t p = plik.find("<pole>?100,0</pole>"); p != std::string::npos; p = plik.find("<pole>?100,0", p + 1))
        ++wyceniane;
    EXPECT_EQ(wyceniane, 4u) << plik;
}

// Inwestycje > WKI, a new table "ŁÓD" (typed with its dash) named in the title-data dialog and
// saved with Tak: its file is named in UTF-8, the list offers it and Enter opens it again; the
// same symbol typed once more is refused by its own name, and the folder holds one file.
TEST_F(XRoadTest, AnInvestmentTableOfAPolishSymbolKeepsItsName) {
    ASSERT_TRUE(x->UruchomProgram()) << x->Blad();
    ZalozKonto(*x, "polak");
    if (HasFatalFailure()) return;
    const std::filesystem::path folder = std::filesystem::path(x->home / "data") / "lurax" / "polak" / "WKI";
    ASSERT_TRUE(x->Menu("alt+i"));
    x->Klawisz("w");
    ASSERT_TRUE(x->FokusW("TWkiInw", "TLurEdit"));
    x->Pisz("łód-");
    x->Klawisz("alt+d");
    ASSERT_TRUE(x->FokusW("TWkiNazwy", "TLurEdit")) << x->Sonda("okna");
    x->Pisz("Szkoła");
    x->Klawisz("alt+a");
    ASSERT_TRUE(x->FokusW("TWkiInw", "TLurGrid")) << x->Sonda("okna");
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("okna", "Zamykanie pliku")) << x->Sonda("okna");
    x->Klawisz("t");
    ASSERT_TRUE(x->CzekajNa("siatka", "ŁÓD|Szkoła")) << x->Sonda("siatka");
    EXPECT_TRUE(std::filesystem::exists(folder / "ŁÓD.WKI"));
    x->Klawisz("Return");
    ASSERT_TRUE(x->CzekajNa("okna", "WKI ŁÓD: Szkoła")) << x->Sonda("okna");
    x->Klawisz("Escape");
    ASSERT_TRUE(x->CzekajNa("siatka", "ŁÓD|Szkoła")) << x->Sonda("siatka") << x->Sonda("okna");

    x->Klawisz("n");
    ASSERT_TRUE(x->FokusW("TWkiInw", "TLurEdit"));
    x->Pisz("łód-");
    x->Klawisz("alt+d");
    EXPECT_TRUE(x->CzekajNa("tekst lbl", "Plik o symbolu \"ŁÓD\" już istnieje !", 5000)) << x->Sonda("tekst lbl");
    x->Klawisz("Return");
    int pliki = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".WKI") ++pliki;
    EXPECT_EQ(pliki, 1);
}

}  // namespace
}  // namespace lurax::test
