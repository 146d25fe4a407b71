// The bill of quantities of composite elements built from a small composite catalogue held in
// memory: the three details, the headings and page breaks by chapter, excavations with their
// data and base excavations, a catalogue given alone, a pair of elements that refer to each
// other, and the document written to PDF.
#include "knr/print/KnrWydrukNScal.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "knr/KnrNScalPoziom.h"
#include "print/qt/DrukQt.h"
#include "support/Golden.h"
#include "support/LinieWydruku.h"
#include "support/PdfWydruku.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace lurax {
namespace {

using testing::LinieWydruku;
using testing::Razem;

// Printed text is in the program's letter code.
std::string K(const std::string& t) { return NaKodWewn2(t); }
// The unit name printed for code 060, which both elements of the pair have.
const std::string kM3 = "m3";

// Makes one row of NORS. LP1 to LP3 are the path of an item inside its element, and the number of
// filled ones is its depth: A003, A002, A001 is an item on the third level. SYMBOL is a key, with
// the variant before the column, while SYMB follows the printed order: the item A30101010200 means
// A301-01-01-02-00, whose own rows are under the key A30101010020. Rows with a formula in WZOR
// carry a quantity of 0.
TWierszNS Poz(const char* symbol, const char* lp1, const char* lp2, const char* lp3, const char* typ, const char* mod,
              const char* symb, const char* sjm, const char* ilosc, const char* wzor = "") {
    return {{"SYMBOL", symbol}, {"LP1", lp1},   {"LP2", lp2}, {"LP3", lp3},     {"TYP", typ},
            {"MOD", mod},       {"SYMB", symb}, {"SJM", sjm}, {"ILOSC", ilosc}, {"WZOR", wzor}};
}

// Makes one row of NORSB. An empty LP1 makes it the header of the excavation itself; a filled one
// ties the data to that item of an element, as A005 below. Only D and H differ between the rows,
// so a result that depends on H shows which row was used.
TWierszNS Wykop(const char* symbol, const char* lp1, const char* typ, const char* d, const char* h) {
    return {{"SYMBOL", symbol}, {"LP1", lp1},  {"LP2", ""},   {"LP3", ""},    {"TYP", typ},  {"D", d},
            {"H", h},           {"S", "1.20"}, {"M", "1.25"}, {"PO", "0.15"}, {"OB", "0.30"}};
}

// The composite catalogue: level lists made from the elements' rows as the data set makes
// them, names, materials and machines.
class TKatalogTestowy : public IWykazNorm, public IMagazynNScal {
public:
    // Keyed by table name: NORS has the items, NORSN the names given to single items, NORSB the
    // data of excavations. Rows of one element stand in the order in which they are to be printed,
    // because Wiersze hands them out without sorting.
    std::map<std::string, std::vector<TWierszNS>> tabele{
        {"NORS",
         {
             // Catalogue A300: a base excavation with formulas, an excavation with a header.
             Poz("A30000030000", "A001", "", "", "R", "", "999", "149", "0", "Wy*0.5"),
             Poz("A30000030000", "A002", "", "", "M", "", "1510101", "034", "0", "H*2"),
             Poz("A30010030010", "", "", "", "W", "", "A30000030000", "040", "0"),
             // A301-01-01-01-00: every kind of item, an own copy three levels deep, an
             // excavation through its header, one with its own data and no rows (its base).
             Poz("A30101010010", "A001", "", "", " ", "", "020201030100", "050", "2"),
             Poz("A30101010010", "A002", "", "", " ", "M", "020201030100", "050", "1"),
             Poz("A30101010010", "A003", "", "", "A", "M", "A30101010200", "060", "1"),
             Poz("A30101010010", "A003", "A001", "", "R", "", "999", "149", "0.5"),
             Poz("A30101010010", "A003", "A002", "", "A", "M", "A30101010200", "060", "1"),
             Poz("A30101010010", "A003", "A002", "A001", "M", "", "1510101", "034", "0.1"),
             Poz("A30101010010", "A004", "", "", "W", "", "A30010030100", "040", "1"),
             Poz("A30101010010", "A005", "", "", "W", "", "A30010030200", "040", "1"),
             Poz("A30101010010", "A006", "", "", "S", "", "11101", "148", "0.05"),
             Poz("A30101010010", "A007", "", "", "R", "", "999", "149", "0", "2*3"),
             Poz("A30101010020", "A001", "", "", "R", "", "999", "149", "0.4"),
             Poz("A30101010020", "A002", "", "", "M", "", "1510101", "034", "0.05"),
             // The pair.
             Poz("A30101020010", "A001", "", "", "A", "", "A30101020200", "060", "1"),
             Poz("A30101020010", "A002", "", "", "R", "", "999", "149", "0.5"),
             Poz("A30101020020", "A001", "", "", "A", "", "A30101020100", "060", "2"),
             Poz("A30101020020", "A002", "", "", "M", "", "1510101", "034", "0.1"),
             // A second chapter with an own element that has no name.
             Poz("A30102010010", "A001", "", "", "R", "", "999", "149", "3"),
             Poz("A30102010020+", "A001", "", "", "M", "", "1510101", "034", "7"),
         }},
        {"NORSN",
         {{{"SYMBOL", "A30101010010"}, {"LP1", "A003"}, {"LP2", ""}, {"LP3", ""}, {"NAZWA", "Przykanalik własny"_cp}}}},
        {"NORSB",
         {Wykop("A30010030010", "", "B01000", "0.30", "1.50"),
          Wykop("A30101010010", "A005", "B00000", "0.40", "2.00")}},
    };
    // The key length is the level: 4 characters for a catalogue, 6 for a chapter, 8 for a table,
    // 12 for an element. The first value is the unit code, filled only for elements. The own
    // element A30102010020+ is left out on purpose of the test data, so that a missing name is met
    // too.
    std::map<std::string, std::pair<std::string, std::string>> nazwy{
        {"A300", {"", "Elementy scalone - wykopy"}},
        {"A30000", {"", "Wykopy - normy bazowe"}},
        {"A3000003", {"", "Wykopy pod rurociągi jednorurowe"_cp}},
        {"A30000030000", {"040", "Wykop bazowy pod rurociąg jednorurowy"_cp}},
        {"A30010", {"", "Wykopy - rurociągi jednorurowe"_cp}},
        {"A3001003", {"", "Wykopy jednorurowe o skarpach"}},
        {"A30010030010", {"040", "Wykop pod rurociąg jednorurowy"_cp}},
        {"A301", {"", "Elementy scalone - sieci zewnętrzne"_cp}},
        {"A30101", {"", "Kanały"_cp}},
        {"A3010101", {"", "Kanały z rur"_cp}},
        {"A30101010010", {"060", "Kanał z rur z podsypką"_cp}},
        {"A30101010020", {"060", "Przykanalik"}},
        {"A3010102", {"", "Elementy powiązane"_cp}},
        {"A30101020010", {"060", "Pierwszy z pary"}},
        {"A30101020020", {"060", "Drugi z pary"}},
        {"A30102", {"", "Studnie"}},
        {"A30102010", {"", "Studnie betonowe"}},  // named with its table variant
        {"A30102010010", {"020", "Studnia"}},
        {"020201030010", {"050", "Ściany z cegieł pełnych grub. 1 ceg."_cp}},
    };
    std::vector<std::string> listy;  // the prefixes of the lists asked for

    // ---- level lists
    void WykazRestart(const std::string& prefiks) override {
        // Recorded as received, before the conversion to a key, so that a test can check which
        // lists the printout asked for.
        listy.push_back(prefiks);
        // A table comes back in its printed form, such as "A301-01-01-..-0.", so its dots are
        // turned into blanks before the key is made.
        const std::string p = KluczNScal(ZamienZnak(prefiks, '.', ' '));
        // Picks the key length of the level below the prefix: nothing gives catalogues (4), a
        // catalogue gives chapters (6), a chapter gives tables with their variant (9), and
        // anything longer gives elements. The 13 there leaves room for the "+" of an own element.
        const std::size_t dl = p.empty() ? 4 : p.size() == 4 ? 6 : p.size() == 6 ? 9 : 13;
        // The set makes one entry of many rows and puts the entries in key order: the ten rows of
        // A30101010010 yield a single element.
        std::set<std::string> klucze;
        for (const TWierszNS& r : tabele["NORS"]) {
            const std::string k = Pole(r, "SYMBOL");
            if (k.starts_with(p)) klucze.insert(k.substr(0, std::min(dl, k.size())));
        }
        lista_.clear();
        for (const std::string& k : klucze) {
            const std::string s = SymbolNScal(k);
            // Turns the key into the text of its level. For the table A30101010 the first ten
            // characters are "A301-01-01" and the character at index 14 is the variant 0, which
            // gives "A301-01-01-..-0.".
            lista_.push_back(dl == 4   ? k
                             : dl == 6 ? s.substr(0, 7)
                             : dl == 9 ? s.substr(0, 10) + "-..-" + s.substr(14, 1) + "."
                                       : TrimRight(s));
        }
        poz_ = 0;
    }
    // Name and unit are cleared rather than filled, so the printout has to get them through Nazwa.
    // At the end of the list the arguments stay as they were.
    bool WykazNastepny(std::string& symbol, std::string& nazwa, std::string& jm) override {
        if (poz_ >= lista_.size()) return false;
        symbol = lista_[poz_++];
        nazwa = jm = "";
        return true;
    }

    // ---- rows and names
    std::vector<TWierszNS> Wiersze(const std::string& tabela, const std::string& symbol) override {
        // The symbol must match whole, so an own element is found only with its "+". An unknown
        // table name gives an empty result.
        std::vector<TWierszNS> w;
        for (const auto& r : tabele[tabela])
            if (Pole(r, "SYMBOL") == symbol) w.push_back(r);
        return w;
    }
    // On a missing name it returns false and leaves both arguments untouched, so the caller cannot
    // count on their being cleared.
    bool Nazwa(const std::string& symbol, std::string& jm, std::string& nazwa) override {
        auto it = nazwy.find(symbol);
        if (it == nazwy.end()) return false;
        std::tie(jm, nazwa) = it->second;
        return true;
    }
    // Knows one material, and Sprzet one machine. The unit is returned as a code: 034 is printed
    // as Mg.
    bool Material(const std::string& indeks, std::string& nazwa, std::string& jm) override {
        if (indeks != "1510101") return false;
        nazwa = "Cement portlandzki";
        jm = "034";
        return true;
    }
    bool Sprzet(const std::string& indeks, std::string& nazwa, std::string& jm) override {
        if (indeks != "11101") return false;
        nazwa = "Koparka";
        jm = "148";
        return true;
    }
    bool Naklady(const std::string&, std::vector<TWierszNS>&) override { return false; }
    // Quantities pass unchanged whatever the units, so the printed numbers depend on the rows and
    // formulas alone.
    Extended Przelicz(const std::string&, const std::string&, Extended ilosc) override { return ilosc; }
    // Printing must only read. The four writing methods throw, so a write on the way would break
    // the test instead of passing unnoticed.
    void Zapisz(const std::string&, const TWierszNS&) override { throw Exception("tylko do odczytu"); }
    void Usun(const std::string&, const TWierszNS&) override { throw Exception("tylko do odczytu"); }
    void ZapiszNazwe(const std::string&, const std::string&, const std::string&) override {
        throw Exception("tylko do odczytu");
    }
    void UsunNazwe(const std::string&) override { throw Exception("tylko do odczytu"); }
    std::vector<TWierszNS> WlasneOdPrefiksu(const std::string&, const std::string&) override { return {}; }

private:
    // There is one list and one position in it. A new WykazRestart drops what is still unread, so
    // a list has to be read to its end before the list of a lower level is asked for.
    std::vector<std::string> lista_;
    std::size_t poz_ = 0;
};

class WydrukNScalTest : public ::testing::Test {
protected:
    // One object serves as both the list of norms and the store, and the test keeps its own
    // pointer to read listy. It must be declared before w, which is constructed from it.
    std::shared_ptr<TKatalogTestowy> k = std::make_shared<TKatalogTestowy>();
    TWydrukNormScal w{k, k};

    std::vector<std::string> Drukuj(int szczegoly, const std::string& od, const std::string& do_) {
        w.Szczegoly = szczegoly;
        w.SymbOd = od;
        w.SymbDo = do_;
        // A fixed date keeps the result the same whatever day the test runs.
        w.Dzis = EncodeDate(2026, 12, 13);
        w.UstawStyle();
        w.Przygotuj();
        return LinieWydruku(w.Tekst());
    }
    // The first line of each root block that starts a new page.
    std::vector<std::string> NoweStrony() {
        std::vector<std::string> s;
        TMLine& korzen = w.Tekst().Korzen();
        for (int i = 0; i < korzen.IloscBlokow(); ++i)
            if (korzen.Blok(i).NowaStrona) s.push_back(testing::LiniaWydruku(korzen.Blok(i).Wstepne.GetLinia(0)));
        return s;
    }
};

TEST_F(WydrukNScalTest, MainItemsOfACatalogueUnderItsHeadingsEachChapterOnANewPage) {
    EXPECT_TRUE(test::MatchesGoldenCp1250("knr/nscal-a301-glowne.txt", Razem(Drukuj(0, "A301", "A301"))));
    // Only the second chapter is listed, because the first one begins with the printout and needs
    // no break.
    EXPECT_EQ(NoweStrony(), std::vector<std::string>{"BOLD: " + K("ROZDZIAŁ"_cp) + "|A301-02|Studnie"});
    w.OddzielneStrony = false;
    // The switch acts when the content is built, so Przygotuj is called again; the range and
    // styles set by Drukuj are still in w.
    w.Przygotuj();
    EXPECT_TRUE(NoweStrony().empty());
}

TEST_F(WydrukNScalTest, FirstExpansionOpensTheItemsOfEachElementOnce) {
    EXPECT_TRUE(test::MatchesGoldenCp1250("knr/nscal-a301-01-rozwiniecie.txt",
                                          Razem(Drukuj(1, "A301-01-01-01-00", "A301-01-02"))));
}

// Down to the third stored level; the pair of elements ends where an element comes back on its
// own path.
TEST_F(WydrukNScalTest, FullExpansionGoesDownEveryLevelAndAPairOfElementsEnds) {
    const auto l = Drukuj(2, "A301-01", "A301-01");
    EXPECT_TRUE(test::MatchesGoldenCp1250("knr/nscal-a301-01-pelne.txt", Razem(l)));
    const std::string znak = TWydrukNormScal::ZnakPowtorzenia();
    // The first element holds the second with quantity 1, and that one holds the first with
    // quantity 2. The inner entry is already on the path, so it is printed with the repetition
    // mark and not opened. Starting from the second element the same happens with the quantities
    // swapped. Each level down adds a dot before the item number.
    EXPECT_EQ("", testing::PierwszyBrak(
                      l, {"BOLD: NORMA|A301-01-02-01-00|_|Pierwszy z pary|" + kM3,
                          "NORM: A001|_|A|A301-01-02-02-00|_||Drugi z pary|" + kM3 + "|1,00000",
                          "NORM: .A001|_|A|A301-01-02-01-00|_|" + znak + "|Pierwszy z pary|" + kM3 + "|2,00000",
                          "BOLD: NORMA|A301-01-02-02-00|_|Drugi z pary|" + kM3,
                          "NORM: A001|_|A|A301-01-02-01-00|_||Pierwszy z pary|" + kM3 + "|2,00000",
                          "NORM: .A001|_|A|A301-01-02-02-00|_|" + znak + "|Drugi z pary|" + kM3 + "|1,00000"}))
        << Razem(l);
}

TEST_F(WydrukNScalTest, ACatalogueGivenAloneIsPrintedWhole) {
    // The start has blanks after the catalogue and the end is empty, which together mean the whole
    // of A300.
    EXPECT_TRUE(test::MatchesGoldenCp1250("knr/nscal-a300.txt", Razem(Drukuj(1, "A300-  -  -  -   ", ""))));
    // The list of catalogues, asked for with an empty prefix, is read once, and no list is read
    // inside A301, which lies outside the range.
    EXPECT_EQ(std::count(k->listy.begin(), k->listy.end(), ""), 1);
    EXPECT_EQ(
        std::count_if(k->listy.begin(), k->listy.end(), [](const std::string& p) { return p.starts_with("A301"); }), 0);
}

TEST_F(WydrukNScalTest, PrintedToPdfItReadsAsTheBill) {
    InstalujDrukQt();
    w.Szczegoly = 1;
    w.SymbOd = w.SymbDo = "A301-01-01-01-00";
    w.UstawStyle();
    const std::string t = testing::TekstPdf(w, "nscal");
    // Removed as soon as the text is read, before the checks, so the printing set up here does not
    // stay on for other tests.
    OdinstalujDrukQt();
    // The last line shows a formula at work: item A004 opens the excavation A300-10-03-01-00,
    // whose header has H 1.50, and the base excavation asks for H*2 of cement, so 3,00 is printed.
    // Item A005, with its own H of 2.00, would give 4,00.
    for (const std::string s :
         {"PRZEDMIARY ELEMENTÓW SCALONYCH", "Strona 1", "SYMBOL", "JEDN MIARY", "ILOŚĆ",
          "KATALOG A301 Elementy scalone - sieci zewnętrzne", "ROZDZIAŁ A301-01 Kanały",
          "TABLICA A301-01-01-..-0. Kanały z rur", "NORMA A301-01-01-01-00 Kanał z rur z podsypką m3",
          "A004 W A300-10-03-01-00 Wykop pod rurociąg jednorurowy metr 1,00000",
          ".A002 M 1510101 Cement portlandzki Mg 3,00"})
        EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
    // The range ends at the first element, so the second has no heading of its own. It still
    // occurs as item A003, but there under the name from NORSN.
    EXPECT_EQ(t.find("A301-01-01-02-00 Przykanalik m3"), std::string::npos) << t;
}

}  // namespace
}  // namespace lurax
