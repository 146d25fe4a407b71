// The norm description document: its block stream, its RTF, rebuilding it from the
// editor's RTF and from an old plain-text description.
#include "catalogs/KnrOpis.h"

#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "support/Golden.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace lurax {
namespace {

TKnrOpis::TAkapit Akapit(std::vector<TKnrOpis::TTekst> runs) {
    TKnrOpis::TAkapit a;
    a.Teksty = std::move(runs);
    return a;
}

// Paragraph, table, paragraph with every setting used.
TKnrOpis Przyklad() {
    TKnrOpis opis;
    TKnrOpis::TAkapit a = Akapit({{TKnrOpis::kBold, "Wyszczególnienie robót"_cp}});
    a.Wysrodkowany = true;
    a.OdstepPrzed = 6;
    opis.Dodaj(a);
    TTabelka t;
    t.UstawSymbol("0101");
    t.UstawTytul("Mury {z cegły}"_cp);
    t.DodajKolumne(1);
    t.UstawTekst(0, 1, "a");
    opis.Dodaj(t);
    TKnrOpis::TAkapit b = Akapit({{0, "a)\tmur \\ z C:"}, {TKnrOpis::kFont2 | TKnrOpis::kRed, "\xB2"}});
    b.WcieciePierwszejLinii = -10;
    b.WciecieZLewej = 30;
    b.WciecieZPrawej = 5;
    b.Tabulatory[0] = 40;
    opis.Dodaj(b);
    return opis;
}

std::string Strumien(const TKnrOpis& opis) {
    TMemoryStream s;
    opis.Zapisz(s);
    return std::string(s.Memory(), static_cast<std::size_t>(s.Size()));
}

TKnrOpis ZeStrumienia(const std::string& bajty) {
    TMemoryStream s;
    s.WriteBuffer(bajty.data(), static_cast<std::int64_t>(bajty.size()));
    s.SetPosition(0);
    TKnrOpis opis;
    opis.Wczytaj(s);
    return opis;
}

TEST(KnrOpisDocTest, StreamRoundTripAndEmptyDocument) {
    const std::string bajty = Strumien(Przyklad());
    const TKnrOpis r = ZeStrumienia(bajty);
    ASSERT_EQ(r.Elementy().size(), 3u);
    EXPECT_TRUE(std::holds_alternative<TTabelka>(r.Elementy()[1]));
    EXPECT_EQ(Strumien(r), bajty);

    // Only the end block: "BLOCK", id 900, an end offset equal to its own end.
    EXPECT_EQ(Strumien(TKnrOpis{}), std::string("BLOCK\x84\x03\x0b\0\0\0", 11));

    // An unknown block between two paragraphs is skipped.
    TMemoryStream s;
    BlkBeginBlock(s, 555);
    BlkWriteStr(s, "?");
    BlkEndBlock(s);
    Przyklad().Zapisz(s);
    EXPECT_EQ(ZeStrumienia(std::string(s.Memory(), static_cast<std::size_t>(s.Size()))).Elementy().size(), 3u);
}

TEST(KnrOpisDocTest, RtfMatchesGoldenAndDebianReaderReadsIt) {
    const std::string rtf = Przyklad().JakoRtf();
    EXPECT_TRUE(test::MatchesGolden("knr/opis.rtf", rtf));
    EXPECT_TRUE(TKnrOpis{}.JakoRtf().ends_with("\\f0\\fs20\r\n}\r\n"));

    test::TempDir dir;
    const std::string plik = dir.Path() + "/opis.rtf";
    std::ofstream(plik, std::ios::binary) << rtf;
    std::FILE* p = ::popen(("unrtf --html " + plik + " 2>/dev/null").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string tekst;
    char buf[512];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) tekst.append(buf, n);
    ASSERT_EQ(::pclose(p), 0);
    EXPECT_NE(tekst.find("Wyszczeg&oacute;lnienie rob&oacute;t"), std::string::npos) << tekst;
    EXPECT_NE(tekst.find("mur \\ z C:"), std::string::npos) << tekst;
}

TEST(KnrOpisDocTest, EditorRtfBackToTheDocument) {
    // Our own RTF with the table line the editor puts in place of the placeholder.
    TKnrOpis opis = Przyklad();
    TTabelki tabelki;
    tabelki.Wypelnij(opis);
    std::string rtf = opis.JakoRtf();
    rtf.replace(rtf.find(TKnrOpis::kZnacznikTabelki), 19, "\\plain\\b\\protect >>>TABELKA<<< (0101)");
    TKnrOpis r;
    r.ZRtf(rtf, tabelki);
    EXPECT_EQ(Strumien(r), Strumien(opis));

    struct Przypadek {
        const char* rtf;
        std::vector<std::pair<int, std::string>> runy;  // attributes, text of the first paragraph
    };
    const std::vector<Przypadek> przypadki = {
        {"{\\rtf1\\pard\\b gruby\\b0  zwykly\\par}", {{1, "gruby"}, {0, " zwykly"}}},
        {"{\\rtf1\\pard a\\b b\\par}", {{0, "a"}, {1, "b"}}},
        {"{\\rtf1\\pard \\\\word\\par}", {{0, "\\word"}}},
        {"{\\rtf1\\pard x{\\i y}z\\par}", {{0, "x"}, {2, "y"}, {0, "z"}}},
        {"{\\rtf1\\pard a{\\*\\bkmkstart q}b\\{\\}\\par}", {{0, "ab{}"}}},
        {"{\\rtf1\\pard \\'b3\\u731?\\u178?\\par}", {{0, "\xB3\xB2"}, {16, "\xB2"}}},
        {"{\\rtf1{\\fonttbl{\\f0\\fcharset238 V;}{\\f1\\fcharset0 V;}}\\pard\\f1\\'f8\\f0\\'f8\\par}",
         {{16, "\xF8"}, {0, "\xF8"}}},
    };
    for (const auto& p : przypadki) {
        r.ZRtf(p.rtf, tabelki);
        ASSERT_FALSE(r.Pusty()) << p.rtf;
        const auto& a = std::get<TKnrOpis::TAkapit>(r.Elementy()[0]);
        std::vector<std::pair<int, std::string>> runy;
        for (const auto& t : a.Teksty) runy.emplace_back(t.Atrybuty, t.Tekst);
        EXPECT_EQ(runy, p.runy) << p.rtf;
    }
    // Nothing is read without a paragraph start; an unprotected table line is plain text.
    r.ZRtf("{\\rtf1 text}", tabelki);
    EXPECT_TRUE(r.Pusty());
    r.ZRtf("{\\rtf1\\pard >>>TABELKA<<<\\par}", tabelki);
    ASSERT_EQ(r.Elementy().size(), 1u);
    EXPECT_TRUE(std::holds_alternative<TKnrOpis::TAkapit>(r.Elementy()[0]));
}

std::vector<std::string> Runy(const TKnrOpis::TElement& e) {
    std::vector<std::string> v;
    for (const auto& t : std::get<TKnrOpis::TAkapit>(e).Teksty) v.push_back(std::to_string(t.Atrybuty) + ":" + t.Tekst);
    return v;
}

TEST(KnrOpisDocTest, PlainTextConversion) {
    TKnrOpis opis;
    opis.ZTekstu(false, {
                            "   ZAŁOŻENIA"_cp,
                            "12.3. Roboty murowe",
                            "Mury grubości",
                            "10 m2",
                            "a) - ściany działowe"_cp,
                            "                     UWAGI",
                        });
    const auto& e = opis.Elementy();
    ASSERT_EQ(e.size(), 6u);
    // The heading of the first line, then the numbered point at level 2 in style 5 with the
    // following line appended.
    EXPECT_EQ(Runy(e[0]), std::vector<std::string>{"1:ZAŁOŻENIA"_cp});
    const auto& p = std::get<TKnrOpis::TAkapit>(e[1]);
    EXPECT_EQ(p.WcieciePierwszejLinii, -30);
    EXPECT_EQ(p.WciecieZLewej, 30);
    EXPECT_EQ(Runy(e[1]), (std::vector<std::string>{"0:12.3.\tRoboty murowe Mury grubości 10 m", "16:2"}));
    // The dash item keeps its first line where it was.
    const auto& d = std::get<TKnrOpis::TAkapit>(e[2]);
    EXPECT_EQ(Runy(e[2]), std::vector<std::string>{"0:a) -\tściany działowe"_cp});
    EXPECT_EQ(d.WciecieZLewej, 40);
    EXPECT_EQ(d.WcieciePierwszejLinii + d.WciecieZLewej, 30);
    // A capitals heading gives two empty style-1 paragraphs and the heading.
    EXPECT_TRUE(Runy(e[3]).empty());
    EXPECT_TRUE(Runy(e[4]).empty());
    EXPECT_TRUE(std::get<TKnrOpis::TAkapit>(e[4]).Wysrodkowany);
    EXPECT_EQ(Runy(e[5]), std::vector<std::string>{"1:UWAGI"});

    opis.ZTekstu(true, {"wstęp"_cp, "1. Mury", "z cegły"_cp, "2. Tynki"});
    ASSERT_EQ(opis.Elementy().size(), 2u);
    EXPECT_EQ(Runy(opis.Elementy()[0]), std::vector<std::string>{"0:1.\tMury z cegły"_cp});
    EXPECT_EQ(std::get<TKnrOpis::TAkapit>(opis.Elementy()[0]).OdstepPrzed, 0);
    opis.ZTekstu(true, {"bez", "numerów"_cp});
    EXPECT_EQ(Runy(opis.Elementy()[0]), std::vector<std::string>{"0:\tbez numerów"_cp});
}

}  // namespace
}  // namespace lurax
