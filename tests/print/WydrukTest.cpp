// The printout component: building, laying out with progress, replaying unchanged pages,
// stopping and laying out again.
#include "print/Wydruki.h"

#include "engine/Wermat2_Domyslne.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

// Builds `linii` numbered lines under one header line and records progress calls in `postep` as
// flag and percentage. Set `linii` before Przygotuj, which reads it; the default 200 gives the
// three pages expected below.
class TWydrukProbnyProsty : public TWydruk {
public:
    int linii = 200;
    std::vector<std::pair<bool, int>> postep;

    TWydrukProbnyProsty() {
        OnProgress = [this](TWydruk&, bool drukowanie, int p) { postep.emplace_back(drukowanie, p); };
    }
    void UstawStyle() override {
        TWydruk::UstawStyle();
        Tekst().Style.UstawStyl("NORM", 0, "Courier New", 0, 132);
    }
    void Przygotuj() override {
        TWydruk::Przygotuj();
        Tekst().NowaLiniaNaglowka().DodajPole(132, "NAG");
        TMLine& b = Tekst().NowyBlok();
        // All the lines go into this one block, so a document longer than a page depends on the
        // block being divisible.
        b.Wstepne.MoznaDzielic = true;
        for (int i = 0; i < linii; ++i) {
            b.NowaLinia().DodajPole(132, std::to_string(i));
            // Counting from 1 makes the last line report 100: four lines give 25, 50, 75 and 100.
            DoProgress(i + 1, linii);
        }
    }
};

class TOdbiorca : public IOdbiorcaStron {
public:
    // Holding shared pointers keeps earlier pages alive, so a later page cannot reuse a freed
    // address and pass for the same object.
    std::vector<std::shared_ptr<const TStronaWydruku>> strony;
    void DodajStrone(const std::shared_ptr<const TStronaWydruku>& s) override { strony.push_back(s); }
};

TEST(PrintComponent, BuildingThenLayingOutReportsProgressOfEachStage) {
    TWydrukProbnyProsty w;
    w.linii = 4;
    w.Przygotuj();
    EXPECT_EQ(w.postep, (std::vector<std::pair<bool, int>>{{false, 25}, {false, 50}, {false, 75}, {false, 100}}));
    w.postep.clear();
    w.Paginuj();
    // The header line is laid out but not counted.
    EXPECT_EQ(w.postep,
              (std::vector<std::pair<bool, int>>{{true, 0}, {true, 25}, {true, 50}, {true, 75}, {true, 100}}));
    EXPECT_TRUE(w.Gotowy());
    EXPECT_EQ(w.Etap(), 0);
    w.postep.clear();
    // A total of 0 must report 0 percent, and the flag is false again once the layout has ended.
    w.DoProgress(5, 0);
    EXPECT_EQ(w.postep, (std::vector<std::pair<bool, int>>{{false, 0}}));
}

TEST(PrintComponent, LinesPerPageComeFromTheDefaultPrintParameters) {
    TParamWydruku& p = DomyslneParamWydruku();
    const int stare = p.getParametr(TParamWydruku::kLiniiNaStr);
    p.setParametr(TParamWydruku::kLiniiNaStr, 70);
    TWydrukProbnyProsty w;
    w.Przygotuj();
    // The default parameters outlive this test, so the old value goes back at once; the checks
    // that follow read what the document itself kept.
    p.setParametr(TParamWydruku::kLiniiNaStr, stare);
    EXPECT_EQ(w.Tekst().LiniiNaStrone(), 70);
    EXPECT_NEAR(w.Tekst().Style.Styl("NORM").WysokoscZnaku, 4.2f, 1e-5f);
}

TEST(PrintComponent, UnchangedPagesAreReplayedAsTheSameObjects) {
    TWydrukProbnyProsty w;
    TOdbiorca odbiorca;
    std::vector<std::shared_ptr<const TStronaWydruku>> zdarzenia;
    w.Viewer = &odbiorca;
    w.OnNextPage = [&](TWydruk&, const std::shared_ptr<const TStronaWydruku>& s) { zdarzenia.push_back(s); };
    w.Przygotuj();
    w.Paginuj();
    ASSERT_EQ(odbiorca.strony.size(), 3u);
    const auto pierwsze = odbiorca.strony;
    int linii = 0;
    // Set only after the first layout, so it counts just the lines laid out by the second.
    w.Tekst().OnLinia = [&](TLinie&, TMLineWydruk&) { ++linii; };
    w.Paginuj();
    EXPECT_EQ(linii, 0) << "nothing laid out again";
    ASSERT_EQ(odbiorca.strony.size(), 6u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(odbiorca.strony[i + 3], pierwsze[i]);
        EXPECT_EQ(zdarzenia[i + 3], pierwsze[i]);
    }
}

TEST(PrintComponent, ChangedStylesOrLayoutSettingsLayTheDocumentOutAgain) {
    struct Wiersz {
        const char* zmiana;
        bool tylkoDomyslny;  // the document-level mark alone must be enough
        std::function<void(TMLineWydruk&)> zmien;
    } tabela[] = {
        {"style colour", false, [](TMLineWydruk& d) { d.Style.Styl("NORM").SetKolor(0xFF); }},
        {"first page", true, [](TMLineWydruk& d) { d.SetPierwszaStrona(3); }},
        {"frames", true, [](TMLineWydruk& d) { d.SetSiatka(true); }},
        {"lines per page", true, [](TMLineWydruk& d) { d.SetLiniiNaStrone(60); }},
    };
    for (const Wiersz& w : tabela) {
        TWydrukProbnyProsty wydruk;
        TOdbiorca odbiorca;
        wydruk.Viewer = &odbiorca;
        wydruk.Przygotuj();
        // Done before the first layout, so that the removal is not itself the change that forces
        // the second. The colour row keeps its styles because it edits NORM.
        if (w.tylkoDomyslny) wydruk.Tekst().Style.UsunStyle();
        wydruk.Paginuj();
        const auto przed = odbiorca.strony.front();
        w.zmien(wydruk.Tekst());
        wydruk.Paginuj();
        EXPECT_NE(odbiorca.strony.back(), przed) << w.zmiana;
        // Where both layouts make three pages, the list holds six and index 3 is the second
        // layout's first page, the counterpart of `przed`.
        EXPECT_NE(odbiorca.strony[odbiorca.strony.size() / 2], przed) << w.zmiana;
    }
}

TEST(PrintComponent, AStopLeavesThePagesMadeSoFarAndTheNextLayoutStartsAgain) {
    TWydrukProbnyProsty w;
    TOdbiorca odbiorca;
    w.Viewer = &odbiorca;
    w.Przygotuj();
    w.OnProgress = [](TWydruk& sender, bool drukowanie, int p) {
        if (drukowanie && p >= 50) sender.Przerwij();
    };
    w.Paginuj();
    EXPECT_TRUE(w.Przerwano());
    EXPECT_FALSE(w.Gotowy());
    ASSERT_EQ(odbiorca.strony.size(), 2u);  // the page in progress is finished too
    // Left in place, this handler would stop the next layout at 50 percent as well.
    w.OnProgress = nullptr;
    odbiorca.strony.clear();
    w.Paginuj();
    EXPECT_TRUE(w.Gotowy());
    EXPECT_EQ(odbiorca.strony.size(), 3u);
}

}  // namespace
}  // namespace lurax
