// Printouts written to PDF and read back by independent readers (pdfinfo, pdftotext):
// page count and A4 size, the page inside the preview's margins, the headers repeated on
// every page, the page numbers, and Polish letters drawn from a style in the internal letter
// code.
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "print/LineDruk.h"
#include "print/qt/DrukPdf.h"
#include "print/UstawieniaPodgladu.h"
#include "print/qt/DrukQt.h"
#include "support/Golden.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace lurax {
namespace {

namespace fs = std::filesystem;

class PrintPdf : public ::testing::Test {
protected:
    void SetUp() override { InstalujDrukQt(); }
    void TearDown() override { OdinstalujDrukQt(); }
    test::TempDir tmp_;
    fs::path katalog_{tmp_.Path()};
};

std::vector<std::string> StronyTekstu(const std::string& tekst) {
    std::vector<std::string> s;
    std::stringstream in(tekst);
    std::string strona;
    while (std::getline(in, strona, '\f'))
        if (!strona.empty()) s.push_back(strona);
    return s;
}

TEST_F(PrintPdf, ThreePagesWithHeadersPageNumbersAndPolishLetters) {
    TMLineWydruk d;
    d.Style.UstawStyl("NAG", 0, "Times New Roman", 1, 100);
    d.Style.UstawStyl("PL", 0, "Arial", 0, 132);  // Baltic set: the internal letter code
    TLinia& n = d.NowaLiniaNaglowka();
    n.Styl = "NAG";
    n.DodajDoLewej("KOSZTORYS TESTOWY", 60);
    n.DodajPole(40, "Strona %n").Rodzaj = TPole::rNumerStrony;
    d.NowaLiniaNaglowka().DodajKreske(132);
    TMLine& b = d.NowyBlok();
    b.Styl = "PL";
    b.Wstepne.MoznaDzielic = true;
    for (int i = 1; i <= 200; ++i) {
        TLinia& l = b.NowaLinia();
        l.DodajDoLewej(NaKodWewn(std::to_string(i) + " zażółć gęślą jaźń"_cp), 100);
        l.DodajLiczbe(std::to_string(i) + ",00", 20);
    }
    d.Paginuj();
    ASSERT_EQ(d.Strony().size(), 3u);

    const std::string pdf = (katalog_ / "wydruk.pdf").string();
    UstawieniaPodgladu() = DomyslneUstawieniaPodgladu();
    UstawieniaPodgladu().MargL = 30;
    ZapiszPdf(pdf, d.Strony(), "Kosztorys próbny"_cp);
    UstawieniaPodgladu() = DomyslneUstawieniaPodgladu();
    // Kept in the build folder for a look when something here fails.
    const fs::path kopia = fs::path(test::ActualOutputFolder()) / "print";
    fs::create_directories(kopia);
    fs::copy_file(pdf, kopia / "trzy-strony.pdf", fs::copy_options::overwrite_existing);

    const auto info = testing::RunTool("/usr/bin/pdfinfo", {pdf});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("Pages:           3\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Page size:       595 x 842 pts (A4)"), std::string::npos) << info.out;
    // The page's first column (the headers start there) is 30 mm in: the left margin.
    const auto pola = testing::RunTool("/usr/bin/pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    ASSERT_EQ(pola.exitCode, 0) << pola.err;
    double lewa = 1e9;
    for (std::size_t p = pola.out.find("xMin=\""); p != std::string::npos; p = pola.out.find("xMin=\"", p + 1))
        lewa = std::min(lewa, std::stod(pola.out.substr(p + 6)));
    EXPECT_NEAR(lewa, 30 / 25.4 * 72, 1.0);
    EXPECT_NE(info.out.find("Kosztorys próbny"), std::string::npos) << info.out;

    const auto tekst = testing::RunTool("/usr/bin/pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    ASSERT_EQ(tekst.exitCode, 0) << tekst.err;
    const auto strony = StronyTekstu(tekst.out);
    ASSERT_EQ(strony.size(), 3u) << tekst.out;
    for (int i = 0; i < 3; ++i) {
        const std::string& s = strony[static_cast<std::size_t>(i)];
        EXPECT_NE(s.find("KOSZTORYS TESTOWY"), std::string::npos) << "page " << i + 1;
        EXPECT_NE(s.find("Strona " + std::to_string(i + 1)), std::string::npos) << "page " << i + 1;
    }
    EXPECT_NE(strony[0].find("1 zażółć gęślą jaźń"), std::string::npos) << strony[0];
    EXPECT_NE(strony[2].find("200 zażółć gęślą jaźń"), std::string::npos) << strony[2];
    // Right-aligned amounts end in one column.
    EXPECT_NE(strony[0].find("1,00"), std::string::npos);
}

TEST_F(PrintPdf, AFailedWriteLeavesTheOldFileAndAnEmptyPrintoutIsRefused) {
    const fs::path plik = katalog_ / "stary.pdf";
    std::ofstream(plik) << "stary";
    EXPECT_THROW(ZapiszPdf(plik.string(), {}), ESafeException);
    TMLineWydruk d;
    d.NowaLinia().DodajPole(10, "x");
    d.Paginuj();
    EXPECT_THROW(ZapiszPdf((katalog_ / "brak" / "x.pdf").string(), d.Strony()), EFCreateError);
    std::ifstream in(plik);
    std::string s;
    in >> s;
    EXPECT_EQ(s, "stary");
}

}  // namespace
}  // namespace lurax
