// The printout of a table: the document model as a golden dump (title block, page headers,
// row blocks, sum lines), the column widths on the 110-column grid, and the PDF read back
// by pdftotext.
#include "WkiTestSupport.h"

#include "print/Zrzut.h"
#include "support/Golden.h"
#include "support/RunTool.h"
#include "support/TempDir.h"
#include "wki/WkiWydruk.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

using test::kCena;
using test::kIlosc;
using test::kJm;
using test::kNazwa;
using test::kWart;
using test::Wpisz;

// Two top-level rows; the second has two sub-rows and is expanded or not.
void Wypelnij(TWkiTabela& t, bool rozwin) {
    TWkiWiersz& a = t.Wiersze.Dodaj();
    ASSERT_TRUE(Wpisz(a, {{kNazwa, NaKodWewn("Roboty ziemne łąka"_cp)}, {kJm, "m3"}, {kIlosc, "2"}, {kCena, "50"}}));
    TWkiWiersz& b = t.Wiersze.Dodaj();
    ASSERT_TRUE(Wpisz(b, {{kNazwa, "Stan surowy"}}));
    ASSERT_TRUE(Wpisz(b.Podwiersze().Dodaj(), {{kNazwa, "Fundamenty"}, {kWart, "1200"}}));
    ASSERT_TRUE(Wpisz(b.Podwiersze().Dodaj(), {{kNazwa, NaKodWewn("Ściany"_cp)}, {kWart, "300"}}));
    b.UstawTekst(kWart, "?");
    b.setRozwiniety(rozwin);
}

std::string Zrzut(TWkiTabela& t) {
    TWkiWydruk w(TytulTabeliWki(t), t);
    w.Przygotuj();
    return ZrzutUkladu(w.Tekst());
}

TEST(WkiWydruk, DocumentModel) {
    TWkiTabPkrb t;
    t.Wyczysc(true);
    t.setCPVsymbol("45111200-0");
    t.setCPVnazwa("Roboty w zakresie przygotowania terenu"_cp);
    t.setNazwa("Hala sportowa");
    t.setLokalizacja("Kraków"_cp);
    t.setLokalizacja2("ul. Długa 1"_cp);
    Wypelnij(t, true);
    EXPECT_TRUE(test::MatchesGolden("wki/krb-rozwiniety.txt", Zrzut(t)));
    t.Wiersze.Wiersz(1).setRozwiniety(false);
    EXPECT_TRUE(test::MatchesGolden("wki/krb-zwiniety.txt", Zrzut(t)));
}

// Without a CPV code and locations only the title and the name are printed.
TEST(WkiWydruk, TitleBlockWithoutCpvAndLocations) {
    TWkiTabInw t;
    t.Wyczysc(true);
    t.setNazwa("Szkoła"_cp);
    const std::string z = Zrzut(t);
    EXPECT_EQ(z.find("CPV:"), std::string::npos);
    EXPECT_EQ(z.find("Lokalizacja:"), std::string::npos);
    EXPECT_NE(z.find("Nazwa inwestycji:"), std::string::npos);
    EXPECT_NE(z.find("WARTOŚĆ KOSZTORYSOWA INWESTYCJI"), std::string::npos);
}

// Fixed columns of 26 and 34 (default widths 25 x 8 + 6 and 33 x 8 + 6 pixels, 8 to a
// column, plus one) leave 50 for the two auto columns; hidden, narrow and never-printed
// columns get nothing.
TEST(WkiWydruk, ColumnWidths) {
    TWkiTabPkpp t;
    auto dodaj = [&](const char* typ, int szer) {
        auto k = t.KlasaKolumny(typ);
        if (szer != 1000) k->Szerokosc = szer;
        t.Kolumny.Dodaj(std::move(k));
    };
    auto liczba = [&](int cyfry) {
        auto k = std::make_unique<TWkiKolLiczba>();
        k->UstawFormat(false, false, cyfry, 0);
        t.Kolumny.Dodaj(std::move(k));
    };
    liczba(25);
    dodaj("nazwa", 1000);
    dodaj("tekst", -50);     // hidden
    dodaj("tekst", 3);       // narrower than 5 pixels
    dodaj("pkppkod", 1000);  // never printed
    liczba(33);
    dodaj("nazwa", 1000);
    t.Kolumny.PoWczytaniu();
    TWkiWydruk w("T", t);
    EXPECT_EQ(w.ustawTabSzer(nullptr), (std::vector<int>{26, 25, -1, -1, -1, 34, 25}));

    for (int i = 0; i < 5; ++i) dodaj("tekst", 100);
    try {
        w.ustawTabSzer(nullptr);
        FAIL() << "12 columns laid out";
    } catch (const EWkiError& e) {
        EXPECT_EQ(e.Message(), "TWydrukWki - ustawTabSzer - za dużo kolumn !"_cp);
    }
}

// The printout as a PDF through lurtool, read back by pdftotext.
TEST(WkiWydruk, PdfThroughLurtool) {
    test::TempDir tmp;
    const std::string plik = tmp / "HALA.KRB";
    {
        TWkiTabPkrb t;
        t.Otworz(true, plik);
        t.setNazwa("Hala sportowa");
        Wypelnij(t, true);
        t.Zamknij(true);
    }
    const std::string pdf = tmp / "hala.pdf";
    const auto druk = testing::RunLurtool({"wki-print", plik, "--pdf", pdf});
    ASSERT_EQ(druk.exitCode, 0) << druk.err;
    const auto tekst = testing::RunTool("/usr/bin/pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    ASSERT_EQ(tekst.exitCode, 0) << tekst.err;
    const std::string& s = tekst.out;
    for (const char* oczekiwany :
         {"PLANOWANE KOSZTY ROBÓT BUDOWLANYCH HALA", "Nazwa inwestycji:", "Hala sportowa", "Strona 1",
          "Obiekt (robota)", "[tys.]", "Roboty ziemne łąka", "50,-", "2.1", "Fundamenty", "2.2", "1 500,0", "1 500,1"})
        EXPECT_NE(s.find(oczekiwany), std::string::npos) << oczekiwany << "\n" << s;
    const bool razem = s.find("R A Z E M :") != std::string::npos || s.find("RAZEM:") != std::string::npos;
    EXPECT_TRUE(razem) << s;
    // The two caption lines of a column stand one above the other.
    const std::size_t wrb = s.find("Wrb"), tys = s.find("[tys.]");
    ASSERT_NE(wrb, std::string::npos);
    EXPECT_GT(s.find('\n', wrb), wrb);
    EXPECT_LT(s.find('\n', wrb), tys);
}

}  // namespace
}  // namespace lurax
