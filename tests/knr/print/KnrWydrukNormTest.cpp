// The list of installed norms built from a small catalogue held in memory: the levels by kind,
// the range with its open end, the title, the page header, progress, a listing error, and the
// document written to PDF.
#include "knr/print/KnrWydrukNorm.h"

#include "catalogs/zbiory.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "print/qt/DrukQt.h"
#include "support/Golden.h"
#include "support/LinieWydruku.h"
#include "support/PdfWydruku.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

namespace lurax {
namespace {

using testing::LinieWydruku;
using testing::Razem;

// Levels by prefix, as the catalogue's level lists give them (tables with open parts as dots,
// names and units in the internal letter code: `W`).
std::string W(const std::string& cp1250) { return NaKodWewn(cp1250); }

// Walks the levels through one cursor: WykazRestart selects a level by prefix and WykazNastepny
// hands out its rows in order. A restart for a deeper prefix abandons the current walk, so a
// caller must read a level to its end before descending.
class TWykazTestowy : public IWykazNorm {
public:
    using TWpis = std::tuple<std::string, std::string, std::string>;
    // Each symbol leads to the next level by serving as a key: "" lists 0202, which lists 0202-01,
    // then 0202-01-04-..-.., whose rows are the norms. A tuple holds symbol, name and unit, the
    // unit being filled only for norms.
    std::map<std::string, std::vector<TWpis>> Poziomy{
        {"",
         {{"0201", "Roboty ziemne", ""}, {"0202", W("Konstrukcje murowe"_cp), ""}, {"A001", "Elementy scalone", ""}}},
        {"0201", {{"0201-01", "Wykopy", ""}}},
        {"0202", {{"0202-01", "Roboty murowe", ""}, {"0202-02", "Konstrukcje betonowe", ""}}},
        {"0202-01", {{"0202-01-04-..-..", W("Ściany z cegieł"_cp), ""}}},
        {"0202-02", {{"0202-02-01-..-..", "Stropy", ""}}},
        {"0202-01-04-..-..",
         {{"0202-01-04-01-00", W("Ściany grubości 1 cegły"_cp), "m2"},
          {"0202-01-04-01-A0", W("Ściany grubości 1 cegły, wariant A"_cp), "m2"},
          {"0202-01-04-02-00+", W("Ściana własna"_cp), "m3"}}},
        {"0202-02-01-..-..", {{"0202-02-01-01-00", W("Strop gęstożebrowy"_cp), "m2"}}},
    };
    // Prefixes asked for, in call order, so a test can tell which levels were read.
    std::vector<std::string> Prefiksy;

    void WykazRestart(const std::string& prefiks) override {
        // Recorded before the lookup, so a prefix that then throws is kept too.
        Prefiksy.push_back(prefiks);
        auto i = Poziomy.find(prefiks);
        if (i == Poziomy.end())
            throw EZbiory("TZbiorNormowyDBF.WykazRestart - nieprawidłowy parametr ("_cp + prefiks + ")");
        // Points at the vector inside the map: adding other levels leaves it valid, erasing this
        // one does not. After a failed lookup the former list and position stay.
        biezacy_ = &i->second;
        poz_ = 0;
    }
    bool WykazNastepny(std::string& symbol, std::string& nazwa, std::string& jm) override {
        // Covers a call before the first restart as well as the end of a level; the three outputs
        // are then left untouched.
        if (!biezacy_ || poz_ >= biezacy_->size()) return false;
        std::tie(symbol, nazwa, jm) = (*biezacy_)[poz_++];
        return true;
    }

private:
    const std::vector<TWpis>* biezacy_ = nullptr;
    std::size_t poz_ = 0;
};

// The document's lines in cp1250, as the golden files keep them.
std::vector<std::string> DrukujNormy(TWydrukNorm& w) {
    // A fixed day keeps the output independent of when the test runs.
    w.Dzis = EncodeDate(2026, 12, 13);
    w.UstawStyle();
    w.Przygotuj();
    auto l = LinieWydruku(w.Tekst());
    for (std::string& s : l) s = ZKoduWewn(s);
    return l;
}

TEST(WydrukNorm, CataloguesInARange) {
    auto kp = std::make_shared<TWykazTestowy>();
    TWydrukNorm w(kp);
    w.Rodzaj = 0;
    w.SymbOd = "0202-  -  -  -   ";
    w.SymbDo = "A001-01-  -  -   ";
    EXPECT_TRUE(test::MatchesGoldenCp1250("knr/normy-katalogi-zakres.txt", Razem(DrukujNormy(w))));
    // Catalogues need the top level alone: one restart with the empty prefix and no descent.
    EXPECT_EQ(kp->Prefiksy, std::vector<std::string>{""});
}

TEST(WydrukNorm, OneCatalogueDownToItsNormsWithVariantLettersAndOwnNorms) {
    auto kp = std::make_shared<TWykazTestowy>();
    TWydrukNorm w(kp);
    w.Rodzaj = 3;
    w.SymbOd = w.SymbDo = "0202";
    // Starting at -1 makes the last check fail both when no build progress arrives and when it
    // stays at 0.
    int ostatni = -1;
    w.OnProgress = [&](TWydruk&, bool drukowanie, int postep) {
        // Reports from the printing phase are skipped, leaving the last value of the build.
        if (!drukowanie) ostatni = postep;
    };
    EXPECT_TRUE(test::MatchesGoldenCp1250("knr/normy-0202-normy.txt", Razem(DrukujNormy(w))));
    EXPECT_GT(ostatni, 0);
}

TEST(WydrukNorm, ChaptersOfOneCatalogue) {
    auto kp = std::make_shared<TWykazTestowy>();
    TWydrukNorm w(kp);
    w.Rodzaj = 1;
    w.SymbOd = "0202-  -  -  -   ";
    // The short form of the end is mixed on purpose with the blank-filled start above; both name
    // catalogue 0202.
    w.SymbDo = "0202";
    const auto l = DrukujNormy(w);
    EXPECT_EQ("", testing::PierwszyBrak(l, {"Nag2: " + "WYKAZ ZAINSTALOWANYCH NORM - ROZDZIAŁY"_cp, "Nag2: \"0202\"",
                                            "BOLD: 0202|" + "Konstrukcje murowe"_cp, "NORM: 0202-01|Roboty murowe",
                                            "NORM: 0202-02|Konstrukcje betonowe", "F BOLD: "}))
        << Razem(l);
    EXPECT_EQ(Razem(l).find("0201"), std::string::npos) << Razem(l);
}

// Plain string order would not do: "0202-01-04-01-A0" sorts after the end "0202" yet belongs to
// it, and "0202-01-04-..-.." sorts before "0202-01-04-01-00" yet must pass as its table. A full
// symbol as the end is closed, so 00 to 00 leaves out A0.
TEST(WydrukNorm, RangeKeys) {
    struct {
        const char *od, *do_, *symbol;
        bool w;
    } przypadki[] = {
        {"", "", "A001", true},
        {"0202", "0202", "0202-01-04-01-A0", true},   // variant letters below an open end
        {"0202", "0202", "0202-01-04-02-00+", true},  // an own norm too
        {"0202", "0202", "0201", false},
        {"0202-01", "0202-01", "0202-02", false},
        {"0202-01-04-01-00", "0202-01-04-01-00", "0202-01-04-..-..", true},  // the table above it
        {"0202-01-04-01-00", "0202-01-04-01-00", "0202-01-04-01-A0", false},
        {"0201", "0202-01", "0202-02", false},
        {"0201", "0202-01", "0202-01-04-01-A0", true},
    };
    for (const auto& p : przypadki) {
        const TZakresNorm z(p.od, p.do_);
        EXPECT_EQ(z.WZakresie(p.symbol), p.w) << p.od << " .. " << p.do_ << " : " << p.symbol;
    }
}

TEST(WydrukNorm, NoKindGivesAnEmptyDocumentAndAListingErrorEndsTheBuild) {
    auto kp = std::make_shared<TWykazTestowy>();
    TWydrukNorm w(kp);
    // Rodzaj is still at its default here, which selects no level, so the catalogue is never
    // asked.
    EXPECT_EQ(DrukujNormy(w), (std::vector<std::string>{"[", "]"}));
    EXPECT_TRUE(kp->Prefiksy.empty());

    // Chapter 0202-02 stays listed under 0202 but loses its own list, so a restart on it throws.
    kp->Poziomy.erase("0202-02");
    w.Rodzaj = 2;
    EXPECT_THROW(DrukujNormy(w), EZbiory);
}

TEST(WydrukNorm, PrintedToPdfItReadsAsTheList) {
    InstalujDrukQt();
    auto kp = std::make_shared<TWykazTestowy>();
    // The unit table's own spelling: the exponent in the internal letter code.
    kp->Poziomy["0202-01-04-..-.."].push_back({"0202-01-04-03-00", W("Ściana 2 m"_cp) + "\xB2", "m\xB2"});
    TWydrukNorm w(kp);
    w.UstawStyle();
    w.Rodzaj = 3;
    w.SymbOd = w.SymbDo = "0202-01";
    // The text is held in a string, so the Qt printing can be uninstalled before the checks.
    const std::string t = testing::TekstPdf(w, "normy");
    OdinstalujDrukQt();
    // These literals carry no _cp: the PDF text is compared in the source's encoding, with symbol,
    // unit and name joined as one row.
    for (const char* s : {"WYKAZ ZAINSTALOWANYCH NORM", "\"0202-01\"", "SYMBOL", "JEDN MIARY", "NAZWA", "Strona 1",
                          "0202-01-04-01-A0 m2 Ściany grubości 1 cegły, wariant A",
                          "0202-01-04-02-00+ m3 Ściana własna", "0202-01-04-03-00 m² Ściana 2 m²"})
        EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
    EXPECT_EQ(t.find("0202-02"), std::string::npos) << t;
}

}  // namespace
}  // namespace lurax
