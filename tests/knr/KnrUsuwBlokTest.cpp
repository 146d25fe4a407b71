// Block deletion of own norm records: range keys, the question and summary texts, and the
// deletion on an own store in a temporary account folder.
#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "knr/KnrUsuwBlok.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lurax {
namespace {

using test::TempDir;

// Fills the blank places of an upper bound, so that a record with any character there still sorts
// within the range.
const std::string Z(1, kNajwyzszyZnakKlucza);

std::string Powtorz(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += Z;
    return s;
}

TEST(KnrUsuwBlokTest, RangeKeys) {
    struct P {
        const char* symbol;
        bool gorny;
        std::string klucz;
    };
    // The key puts the first variant character before the column: "05-ab" becomes "a05b". A lower
    // bound stops after the last given part, with dots counting as blanks, while an upper bound is
    // filled to 13 characters and ends in the plus of own records: "0202" gets 4 + 8 + 1. In the
    // last case the blank variant in the middle is filled too, which keeps the column and "b" in
    // their places.
    const P przypadki[] = {
        {"0202-  -  -  -   ", false, "0202"},
        {"0202-  -  -  -   ", true, "0202" + Powtorz(8) + "+"},
        {"0202-01-03-05-ab ", false, "02020103a05b"},
        {"0202-01-03-05-ab ", true, "02020103a05b+"},
        {"0202-01-03-  -   ", true, "02020103" + Powtorz(4) + "+"},
        {"0202-01-..-  -   ", false, "020201"},
        {"0202-01-03-05- b ", true, "02020103" + Z + "05b+"},
    };
    for (const P& p : przypadki) {
        EXPECT_EQ(KluczZakresu(p.symbol, p.gorny), p.klucz) << p.symbol << " " << p.gorny;
    }
}

TEST(KnrUsuwBlokTest, QuestionText) {
    TOpcjeUsuwania o;
    const std::string pocz = "Czy na pewno usunąć wybrany zakres norm, nazw norm\r"_cp;
    struct P {
        const char* od;
        const char* do_;
        std::string zakres;
    };
    // Equal ends are named by their level, from catalogue down to a single symbol. With different
    // ends the wording depends on the end symbol: from a table to a chapter it reads up to the end
    // of "0202-02", from a catalogue to a chapter up to "0203-01" inclusive. Blank places in a
    // symbol are shown as dots.
    const P przypadki[] = {
        {"0202", "0202", "(tylko pozycje z plusem z katalogu \"0202\")"},
        {"0202-01", "0202-01", "(tylko pozycje z plusem z rozdziału \"0202-01\")"_cp},
        {"0202-01-03", "0202-01-03", "(tylko pozycje z plusem z tabelki \"0202-01-03\")"},
        {"0202-01-03-05", "0202-01-03-05", "(tylko pozycje z plusem o symbolu \"0202-01-03-05\")"},
        {"0202-01-03", "0202-02", "(tylko pozycje z plusem od \"0202-01-03\" do końca \"0202-02\")"_cp},
        {"0202", "0203-01", "(tylko pozycje z plusem od \"0202\" do \"0203-01\" włącznie)"_cp},
        {"0202-01-03-  -a  ", "0202-01-03-  -a  ", "(tylko pozycje z plusem o symbolu \"0202-01-03-..-a.\")"},
    };
    for (const P& p : przypadki) EXPECT_EQ(TekstPytania(o, p.od, p.do_), pocz + p.zakres + " ?") << p.od;

    TOpcjeUsuwania wszystko;
    // Without the plus condition the bracket speaks of all positions instead of those with a plus;
    // the ticked kinds extend the list in the first line.
    wszystko.bezPlusa = true;
    wszystko.opisy = wszystko.norsM = true;
    EXPECT_EQ(TekstPytania(wszystko, "0202", "0202"),
              "Czy na pewno usunąć wybrany zakres norm, nazw norm, opisów, elem. scalonych\r"_cp
              "(wszystkie pozycje z katalogu \"0202\") ?");
}

TEST(KnrUsuwBlokTest, SummaryText) {
    TOpcjeUsuwania tylkoNormy;
    tylkoNormy.nazwy = false;
    TOpcjeUsuwania kilka;
    kilka.opisy = kilka.norsB = true;
    struct P {
        TOpcjeUsuwania o;
        TLicznikiUsuwania ile;
        std::string tekst;
    };
    // Counters go by fixed place, not by what was ticked: in the last case places 5 to 7 belong to
    // files not chosen and are left out, and the 4 at place 8 is NORSB. A chosen file with 0 is
    // still listed, but when nothing at all was deleted a single message replaces the list. One
    // chosen file gives a plain sentence without the leading \x0b.
    const P przypadki[] = {
        {kilka, {}, "Nie znaleziono żadnych rekordów\rspełniających podane kryteria"_cp},
        {tylkoNormy, {7}, "Usunięto 7 rekordów ze zbioru NORMA.DBF"_cp},
        {kilka,
         {3, 1, 0, 0, 2, 0, 0, 0, 4},
         "\x0bUsunięto :\r - 3 rekordów ze zbioru NORMA.DBF\r - 1 rekordów ze zbioru NAZNORM.DBF"
         "\r - 0 rekordów ze zbioru NAZWY.DBF\r - 0 rekordów ze zbioru NOPIS.DBF\r - 2 rekordów ze zbioru OPISY.DBF"
         "\r - 4 rekordów ze zbioru NORSB.DBF"_cp},
    };
    for (const P& p : przypadki) EXPECT_EQ(TekstPodsumowania(p.o, p.ile), p.tekst);
}

// Each test gets its own store in a temporary folder. TearDown releases it before the member dir
// is destroyed with the fixture, so the store is let go while its folder still exists.
class KnrUsuwBlokMagazyn : public ::testing::Test {
protected:
    void SetUp() override { UstawKatalogiWlasne(dir / "konto"); }
    void TearDown() override { ZwolnijKatalogiWlasne(); }

    // Writes the symbol to both tables, so that one range deletion must remove a norm together
    // with its name.
    void Norma(const std::string& symbol) {
        MagazynWlasny()->Zapisz("NORMA", nullptr, {{"SYMBOL", symbol}, {"WS", "R"}, {"IND_SR", "999"}});
        MagazynWlasny()->Zapisz("NAZNORM2", nullptr, {{"SYMBOL", symbol}, {"NAZWA", "n " + symbol}});
    }
    // Sorted, so the comparison does not depend on the order in which the store keeps its rows.
    std::vector<std::string> Symbole(const std::string& tabela) {
        std::vector<std::string> s;
        auto d = MagazynWlasny()->Dane(tabela);
        const int k = d->Kolumna("SYMBOL");
        for (const auto& w : d->wiersze) s.push_back(w[static_cast<std::size_t>(k)].Tekst());
        std::sort(s.begin(), s.end());
        return s;
    }

    TempDir dir;
};

TEST_F(KnrUsuwBlokMagazyn, CatalogueAloneDeletesItsOwnRecordsWithVariantLetters) {
    for (const char* s : {"02010101 01 +", "02020101 01 +", "02020101a01b+", "02029999z99z+", "02030101 01 +"})
        Norma(s);
    TOpcjeUsuwania o;
    // The range runs from "0202" to "0202", eight highest characters and "+". It takes in the
    // blank variant, "a01b" and even "02029999z99z+", while the neighbours 0201 and 0203 sort
    // outside it.
    const auto ile = UsunZakres(*MagazynWlasny(), o, KluczZakresu("0202-  -  -  -   ", false),
                                KluczZakresu("0202-  -  -  -   ", true));
    EXPECT_EQ(ile[0], 3);
    EXPECT_EQ(ile[1], 3);
    const std::vector<std::string> zostaly = {"02010101 01 +", "02030101 01 +"};
    EXPECT_EQ(Symbole("NORMA"), zostaly);
    EXPECT_EQ(Symbole("NAZNORM2"), zostaly);
    EXPECT_EQ(TekstPodsumowania(o, ile).substr(0, 1), "\x0b");
}

TEST_F(KnrUsuwBlokMagazyn, EmptyRangeDeletesNothing) {
    Norma("02020101 01 +");
    TOpcjeUsuwania o;
    // With every kind ticked the deletion also goes through tables this test never wrote to, and
    // these must count as 0.
    o.opisy = o.nors = o.norsN = o.norsM = o.norsB = true;
    const auto ile = UsunZakres(*MagazynWlasny(), o, KluczZakresu("0303", false), KluczZakresu("0303", true));
    EXPECT_EQ(TekstPodsumowania(o, ile), "Nie znaleziono żadnych rekordów\rspełniających podane kryteria"_cp);
    EXPECT_EQ(Symbole("NORMA").size(), 1u);
}

}  // namespace
}  // namespace lurax
