// lurtool print through the print loop into PDF, read back by pdfinfo and pdftotext.
#include "EstimateFixture.h"
#include "engine/WermatMgr_Uslugi.h"
#include "print/WydrukiWermat_Fabryka.h"
#include "support/RunTool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace lurax {
namespace {

namespace fs = std::filesystem;
using testing::KosztorysWydruku;

class PrintTool : public ::testing::Test {
protected:
    void SetUp() override { InstalujFabrykeWydrukow(); }
    void TearDown() override { UstawFabrykeWydrukow(nullptr); }

    std::string Plik() {
        KosztorysWydruku e(TWermat2::kOfertowy);
        // The five pages below: no title page and no technical description.
        TParamWydruku& pw = e.k->ParamWydruku();
        pw.setZakres(pw.getZakres() & static_cast<std::uint16_t>(~(ElementWyd(1) | ElementWyd(8))));
        const std::string p = (fs::path(tmp_.Path()) / "k.lur").string();
        e.k->ZapiszDoPliku(p);
        return p;
    }
    lurax::testing::ToolOutcome Drukuj(std::vector<std::string> args) {
        // The page counts below are those of the built-in heading blocks.
        args.insert(args.begin(), {"print", Plik(), "--built-in-headers"});
        args.insert(args.end(), {"--pdf", Pdf()});
        return lurax::testing::RunTool(LURAX_LURTOOL, args);
    }
    std::string Pdf(const std::string& dopisek = "") const {
        return (fs::path(tmp_.Path()) / ("w" + dopisek + ".pdf")).string();
    }
    // The text of one sheet, or of its left or right half (`pol` -1 or 1) of a landscape sheet.
    std::string Tekst(const std::string& pdf, int strona, int pol = 0) {
        std::vector<std::string> a = {
            "-layout", "-enc", "UTF-8", "-f", std::to_string(strona), "-l", std::to_string(strona)};
        if (pol != 0) a.insert(a.end(), {"-x", pol < 0 ? "0" : "421", "-y", "0", "-W", "421", "-H", "595"});
        a.insert(a.end(), {pdf, "-"});
        const auto t = lurax::testing::RunTool("/usr/bin/pdftotext", a);
        EXPECT_EQ(t.exitCode, 0) << t.err;
        return t.out;
    }
    std::string Info(const std::string& pdf) {
        const auto t = lurax::testing::RunTool("/usr/bin/pdfinfo", {pdf});
        EXPECT_EQ(t.exitCode, 0) << t.err;
        return t.out;
    }
    test::TempDir tmp_;
};

// The printout's five pages: 1 the composite-element table, 2 and 3 the calculation, 4 the
// bill of quantities, 5 the limit.
TEST_F(PrintTool, BookletOfEightPutsPagesEightAndOneOnTheFirstFront) {
    const auto r = Drukuj({"--mode", "booklet", "--pages", "1,2,3,2,3,2,3,4"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string info = Info(Pdf());
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_NE(info.find("842 x 595"), std::string::npos) << info;
    EXPECT_NE(Tekst(Pdf(), 1, -1).find("PRZEDMIAR ROBÓT"), std::string::npos);
    EXPECT_NE(Tekst(Pdf(), 1, 1).find("TABELA ELEMENTÓW SCALONYCH"), std::string::npos);
    EXPECT_EQ(Tekst(Pdf(), 1, 1).find("PRZEDMIAR"), std::string::npos);
    // The backs went into the second file, the last sheet's first.
    EXPECT_NE(Info(Pdf(" (2)")).find("Pages:           2"), std::string::npos);
    EXPECT_NE(r.err.find("od stron 2 i 3)"), std::string::npos) << r.err;  // positions 4 and 5
}

TEST_F(PrintTool, NormalSetAndBitmapBands) {
    auto r = Drukuj({"--mode", "normal", "--pages", "5, 1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(Info(Pdf()).find("Pages:           2"), std::string::npos);
    EXPECT_NE(Tekst(Pdf(), 1).find("LIMIT ILOŚCIOWO"), std::string::npos);
    EXPECT_FALSE(fs::exists(Pdf(" (2)")));

    r = Drukuj({"--mode", "normal", "--pages", "5", "--bw", "--bitmap"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(Info(Pdf()).find("Pages:           1"), std::string::npos);
    EXPECT_EQ(Tekst(Pdf(), 1).find("LIMIT"), std::string::npos);  // pictures, no text

    r = Drukuj({"--mode", "reduced", "--pages", "3-1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Podany zakres stron (3-1) jest nieprawidłowy"), std::string::npos) << r.err;
}

// One element saved as a printout file and printed from it reads like its direct print; the
// file's record tree is shown by wyd-dump.
TEST_F(PrintTool, SavedPrintoutPrintsLikeTheDirectPrint) {
    const std::string lur = Plik();
    const std::string wyd = (fs::path(tmp_.Path()) / "k.wyd").string();
    const auto zapis = lurax::testing::RunTool(
        LURAX_LURTOOL, {"print", lur, "--built-in-headers", "--element", "3", "--pdf", Pdf("a"), "--wyd", wyd});
    ASSERT_EQ(zapis.exitCode, 0) << zapis.err;
    const auto druk = lurax::testing::RunTool(LURAX_LURTOOL, {"print", wyd, "--pdf", Pdf("b")});
    ASSERT_EQ(druk.exitCode, 0) << druk.err;
    EXPECT_EQ(Tekst(Pdf("b"), 1), Tekst(Pdf("a"), 1));
    EXPECT_EQ(Tekst(Pdf("b"), 2), Tekst(Pdf("a"), 2));
    const auto zrzut = lurax::testing::RunTool(LURAX_LURTOOL, {"wyd-dump", wyd});
    ASSERT_EQ(zrzut.exitCode, 0) << zrzut.err;
    EXPECT_NE(zrzut.out.find("version 7"), std::string::npos);
    EXPECT_NE(zrzut.out.find("style \"1."), std::string::npos);  // the element's styles, numbered
    EXPECT_EQ(lurax::testing::RunTool(LURAX_LURTOOL, {"wyd-dump", Pdf("a")}).exitCode, 1);
}

// Plain --pdf writes each element while it is built; --dump keeps the documents and so builds
// the run whole first. Both give the same pages, read page by page, and the same element list
// with page numbers, on an estimate whose groups start new pages in the calculation and the
// bill of quantities; so does the print loop's PDF target (--mode normal) against the same
// loop over the pages built whole (--pages).
TEST_F(PrintTool, WrittenWhileBuiltReadsLikeTheRunBuiltWhole) {
    std::string lur;
    {
        KosztorysWydruku e(TWermat2::kOfertowy);
        TParamWydruku& pw = e.k->ParamWydruku();
        std::uint16_t zakres = 0;
        for (int el = 1; el <= 7; ++el) zakres |= ElementWyd(el);
        pw.setZakres(zakres);
        for (int opcja : {27, 29, 37, 38}) pw.setOpcja(opcja, true);  // groups and subgroups from a new page
        lur = (fs::path(tmp_.Path()) / "grupy.lur").string();
        e.k->ZapiszDoPliku(lur);
    }
    auto uruchom = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"print", lur, "--built-in-headers"});
        const auto r = lurax::testing::RunTool(LURAX_LURTOOL, args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    };
    auto stron = [&](const std::string& pdf) {
        std::smatch m;
        const std::string info = Info(pdf);
        return std::regex_search(info, m, std::regex("Pages: +([0-9]+)")) ? std::stoi(m[1]) : 0;
    };
    auto porownaj = [&](const std::string& budowany, const std::string& caly) {
        const int n = stron(caly);
        ASSERT_EQ(stron(budowany), n);
        for (int s = 1; s <= n; ++s) EXPECT_EQ(Tekst(budowany, s), Tekst(caly, s)) << "page " << s;
    };

    const std::string opis = uruchom({"--pdf", Pdf("b")});
    EXPECT_EQ(opis, uruchom({"--pdf", Pdf("c"), "--dump", Pdf("c.txt")}));
    EXPECT_NE(opis.find("Kalkulacja"), std::string::npos) << opis;
    // The title page, the table, the calculation from a new page for each group, the bill of
    // quantities likewise, the limit, the investor's materials and the labour.
    EXPECT_GE(stron(Pdf("c")), 10);
    porownaj(Pdf("b"), Pdf("c"));

    uruchom({"--mode", "normal", "--pdf", Pdf("d")});
    uruchom({"--mode", "normal", "--pages", "1-" + std::to_string(stron(Pdf("c"))), "--pdf", Pdf("e")});
    porownaj(Pdf("d"), Pdf("e"));
}

}  // namespace
}  // namespace lurax
