// The norm names printout built from a small names catalogue and price list held in memory:
// the levels by kind, page breaks per catalogue and chapter, base units, prices per base unit
// (missing, composite, scaled), the titles, and the document written to PDF.
#include "knr/print/KnrWydrukNazw.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "print/qt/DrukQt.h"
#include "support/Golden.h"
#include "support/LinieWydruku.h"
#include "support/PdfWydruku.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace lurax {
namespace {

using testing::LinieWydruku;
using testing::Razem;

// Makes a record of any level from the parts given. An empty kol means a heading, for which both
// variants are left blank; a norm gets the variants "0", so 0202, 01, 03, 01 has the key
// 020201030010. An own norm adds "+" at the end of that key.
TRekordNazwy R(const char* kat, const char* roz, const char* tab, const char* kol, const char* sjm,
               const std::string& nazwa, const char* war = "0", const char* plus = " ") {
    const bool norma = *kol != 0;
    return {kat, roz, tab, norma ? war : " ", kol, norma ? "0" : " ", plus, sjm, nazwa};
}

// The names, walked in key order as the data set's level modes and range give them.
class TRekordyTestowe : public IRekordyNazw {
public:
    // The own norm repeats the symbol of the norm before it and differs only by "+". The table
    // with variant A is written out in full, since R would leave the variant of a heading blank.
    std::vector<TRekordNazwy> Wszystkie{
        R("0201", "", "", "", "", "Roboty ziemne"),
        R("0201", "02", "", "", "", "Wykopy"),
        R("0202", "", "", "", "", "Konstrukcje murowe"),
        R("0202", "01", "", "", "", "Roboty murowe"),
        R("0202", "01", "03", "", "", "Ściany z cegieł"_cp),
        R("0202", "01", "03", "01", "050", "Ściany grubości 1 cegły"_cp),
        R("0202", "01", "03", "01", "050", "Ściana własna"_cp, "0", "+"),
        R("0202", "01", "03", "02", "050", "Ściany grubości 1,5 cegły"_cp),
        R("0202", "01", "04", "", "060", "Kominy"),
        {"0202", "01", "04", "A", "", " ", " ", "", "Kominy, wariant A"},
        R("0202", "01", "04", "01", "064", "Kominy z cegieł, za 100 m3"_cp),
        R("0202", "02", "", "", "", "Konstrukcje betonowe"),
        R("0202", "02", "01", "", "", "Ławy"_cp),
        R("0202", "02", "01", "01", "060", "Ławy fundamentowe"_cp),
        R("A001", "", "", "", "", "Elementy scalone"),
        R("A001", "01", "", "", "", "Ściany"_cp),
        R("A001", "01", "01", "", "", "Ściany z cegły"_cp),
        R("A001", "01", "01", "01", "050", "Ściana z kotwami"_cp),
    };
    std::string Od, Do;

    // Both ends of the range belong to it, and the bounds are kept so that a test can check what
    // keys the printout made.
    void Otworz(int glebokosc, const std::string& od, const std::string& do_) override {
        Od = od;
        Do = do_;
        wybrane_.clear();
        // Strings compare their bytes as unsigned, so '\xFF' in the upper key lies above every
        // letter and digit, even where char is signed.
        for (const TRekordNazwy& r : Wszystkie)
            if (r.Poziom() <= glebokosc && r.Klucz() >= od && r.Klucz() <= do_) wybrane_.push_back(r);
        std::stable_sort(wybrane_.begin(), wybrane_.end(),
                         [](const TRekordNazwy& a, const TRekordNazwy& b) { return a.Klucz() < b.Klucz(); });
        poz_ = 0;
    }
    bool Nastepny(TRekordNazwy& r) override {
        if (poz_ >= wybrane_.size()) return false;
        r = wybrane_[poz_++];
        return true;
    }

private:
    std::vector<TRekordNazwy> wybrane_;
    std::size_t poz_ = 0;
};

class TCennikTestowy : public ICennikRobot {
public:
    // Keys are those of the names, the "+" included, so an own norm never takes the price of the
    // norm it stands beside.
    std::map<std::string, Extended> Ceny{
        {"020201030010", 285.40L},    // m2
        {"020201030010+", 300},       // an own norm's own price
        {"020201040010", 12345.67L},  // per 100 m3: 123,46 per m3
        {"A00101010010", 1234.5L},    // a composite element: a whole amount
    };                                // 0202-01-03-02-00 and 0202-02-01-01-00 are missing
    std::string Zakresy;

    std::string Symbol() const override { return "CR241T"; }
    // Notes the start of each range asked for, which shows how many times the prices were opened.
    void Zakres(const std::string& od, const std::string&) override { Zakresy += od + ";"; }
    // No value means no price in the list, which is not the same as a price of 0.
    std::optional<Extended> Cena(const std::string& klucz) override {
        const auto i = Ceny.find(klucz);
        return i == Ceny.end() ? std::nullopt : std::optional<Extended>(i->second);
    }
};

std::string Drukuj(TWydrukNazNorm& w) {
    w.Dzis = EncodeDate(2026, 12, 13);
    w.UstawStyle();
    w.Przygotuj();
    std::string s = Razem(LinieWydruku(w.Tekst()));
    // Adds one digit for each root block, 1 where it starts a new page. "new pages: 0" therefore
    // means a single block with no break.
    s += "new pages:";
    for (int i = 0; i < w.Tekst().Korzen().IloscBlokow(); ++i) s += w.Tekst().Korzen().Blok(i).NowaStrona ? " 1" : " 0";
    return s + "\n";
}

TEST(WydrukNazNorm, TablesOfOneCatalogueEachChapterOnItsOwnPage) {
    auto rekordy = std::make_shared<TRekordyTestowe>();
    TWydrukNazNorm w(rekordy);
    w.Rodzaj = 2;
    // Blanks after the catalogue count as not given: the lower key below comes out as plain
    // "0202".
    w.SymbOd = w.SymbDo = "0202-  -  -  -   ";
    EXPECT_TRUE(test::MatchesGoldenCp1250("knr/nazwy-0202-tablice-strony.txt", Drukuj(w)));
    // The upper key pads the open end with the highest key character and ends with "+".
    EXPECT_EQ(rekordy->Od, "0202");
    // Four characters of the catalogue and eight of filling make the twelve places of a key, and
    // the "+" after them takes in own norms as well.
    EXPECT_EQ(rekordy->Do, "0202" + std::string(8, '\xFF') + "+");

    // Without separate pages the whole range is one block.
    w.OddzielneStrony = false;
    EXPECT_NE(Drukuj(w).find("new pages: 0\n"), std::string::npos);
}

TEST(WydrukNazNorm, NormsWithPricesPerBaseUnit) {
    auto cennik = std::make_shared<TCennikTestowy>();
    TWydrukNazNorm w(std::make_shared<TRekordyTestowe>());
    w.Rodzaj = 3;
    w.Cennik = cennik;
    w.OddzielneStrony = false;
    // The range starts inside one catalogue and ends with the whole of another, so it passes from
    // ordinary norms to composite elements.
    w.SymbOd = "0202-01";
    w.SymbDo = "A001";
    EXPECT_TRUE(test::MatchesGoldenCp1250("knr/nazwy-normy-ceny.txt", Drukuj(w)));
    // A single entry shows that the prices were opened once for the whole range and not again for
    // each catalogue or chapter.
    EXPECT_EQ(cennik->Zakresy, "020201;");
}

TEST(WydrukNazNorm, ChaptersOnlyAndNoKind) {
    TWydrukNazNorm w(std::make_shared<TRekordyTestowe>());
    w.Rodzaj = 1;
    w.SymbOd = "0201";
    w.SymbDo = "0202";
    const std::string t = Drukuj(w);
    // Chapters are the deepest level: in normal type, with no unit, and no page breaks.
    const auto l = LinieWydruku(w.Tekst());
    EXPECT_EQ(
        "", testing::PierwszyBrak(
                l, {"H Nag2: S Y M B O L|_|JEDN MIARY|" + NaKodWewn2("N A Z W Y   R O Z D Z I A Ł Ó W"_cp),
                    "BOLD: 0201|_|Roboty ziemne", "NORM: 0201-02|_|Wykopy", "BOLD: ", "BOLD: 0202|_|Konstrukcje murowe",
                    "NORM: 0202-01|_|Roboty murowe", "NORM: 0202-02|_|Konstrukcje betonowe"}))
        << t;
    EXPECT_EQ(t.find("0202-01-03"), std::string::npos) << t;
    EXPECT_NE(t.find("new pages: 0\n"), std::string::npos) << t;

    TWydrukNazNorm bez(std::make_shared<TRekordyTestowe>());
    // Kind 0 chooses no level, so the printout is built without failing and holds just the two
    // brackets of the empty root block.
    bez.Rodzaj = 0;
    bez.SymbOd = bez.SymbDo = "0202";
    Drukuj(bez);
    EXPECT_EQ(LinieWydruku(bez.Tekst()), (std::vector<std::string>{"[", "]"}));
}

TEST(WydrukNazNorm, TitlesByCatalogueKindAndPrices) {
    struct {
        const char* od;
        bool ceny;
        std::string tytul;
    } przypadki[] = {
        {"0202", false, "ZESTAWIENIE NAZW NORM"},
        {"0202", true, "CENNIK ROBÓT CR241T"_cp},
        {"A001", false, "NAZWY ELEMENTÓW SCALONYCH"_cp},
        {"A001", true, "CENNIK ELEMENTÓW SCALONYCH  CR241T"_cp},
    };
    // The title follows from the starting symbol, the kind and the price list alone, so it is read
    // without building the document. A catalogue beginning with A gives the titles of composite
    // elements.
    for (const auto& p : przypadki) {
        TWydrukNazNorm w(std::make_shared<TRekordyTestowe>());
        w.Rodzaj = 3;
        w.SymbOd = p.od;
        if (p.ceny) w.Cennik = std::make_shared<TCennikTestowy>();
        EXPECT_EQ(w.Tytul(), p.tytul) << p.od;
    }
    // Prices belong to the norms' list only.
    TWydrukNazNorm w(std::make_shared<TRekordyTestowe>());
    // With kind 2 the price list is set but does not count, and the title stays that of the names.
    w.Rodzaj = 2;
    w.Cennik = std::make_shared<TCennikTestowy>();
    EXPECT_EQ(w.Tytul(), "ZESTAWIENIE NAZW NORM");
}

TEST(WydrukNazNorm, PrintedToPdfEachChapterStartsAPage) {
    InstalujDrukQt();
    TWydrukNazNorm w(std::make_shared<TRekordyTestowe>());
    w.UstawStyle();
    w.Rodzaj = 3;
    w.Cennik = std::make_shared<TCennikTestowy>();
    w.SymbOd = w.SymbDo = "0202";
    const std::string t = testing::TekstPdf(w, "nazwy-norm");
    OdinstalujDrukQt();
    // The text of the file has a form feed between pages, so one found before the second chapter's
    // heading shows that at least one page ended earlier.
    const auto p2 = t.find("0202-02 Konstrukcje betonowe");
    ASSERT_NE(p2, std::string::npos) << t;
    EXPECT_NE(t.rfind('\f', p2), std::string::npos) << "the second chapter is on a page of its own\n" << t;
    // The own norm shows its own 300,00 beside the 285,40 of the catalogue norm, and the chimneys,
    // priced at 12345.67 for 100 m3, show the price of a single m3.
    for (const char* s : {"CENNIK ROBÓT CR241T", "SYMBOL", "JEDN MIARY", "NAZWY NORM", "CENA", "Strona 1", "Strona 2",
                          "Ściany grubości 1 cegły 285,40", "0202-01-03-01-00+", "Ściana własna 300,00",
                          "Kominy z cegieł, za 100 m3 123,46"})
        EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
    // Printed symbols have a dash after the catalogue, so "0202-01" does not match and only a line
    // of catalogue 0201 could.
    EXPECT_EQ(t.find("0201"), std::string::npos) << t;
}

}  // namespace
}  // namespace lurax
