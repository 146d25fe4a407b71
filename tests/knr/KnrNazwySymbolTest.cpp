/*
 * Table-driven checks of three things: the level and stored form a typed symbol gets, the text a
 * symbol's parts give in the list column, and the service level that a run of key presses leads
 * to. The rows of a table do not depend on each other, so a case can be added or moved freely.
 */
#include "knr/KnrNazwySymbol.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

TEST(KnrNazwySymbol, TypedSymbolsGetTheirLevelAndStoredForm) {
    struct Case {
        std::string typed;
        int level;
        // Expected results for second argument 0 and 1: the same text, with a "+" at the end only
        // for 0. An empty or broken symbol still has a level but gives nullopt here.
        std::optional<std::string> own, service;
    };
    // The last position decides between table and norm: "02-1" or "02-1 " is stored as "02-1.",
    // while "02-12" is a norm. The unfinished "0202-01-0" is filled with 7 blanks to 16
    // characters, so its "+" comes 17th.
    const std::vector<Case> cases = {
        {"0202", kNazwyKatalog, "0202+", "0202"},
        {"0202-01", kNazwyRozdzial, "0202-01+", "0202-01"},
        {"0202-01-03-  -1", kNazwyTablica, "0202-01-03-..-1.+", "0202-01-03-..-1."},
        {"0202-01-03-02-1", kNazwyTablica, "0202-01-03-02-1.+", "0202-01-03-02-1."},
        {"0202-01-03-02-1 ", kNazwyTablica, "0202-01-03-02-1.+", "0202-01-03-02-1."},
        {"0202-01-03-02-12", kNazwyNorma, "0202-01-03-02-12+", "0202-01-03-02-12"},
        {"0202-01-03-02-12+", kNazwyNorma, "0202-01-03-02-12+", "0202-01-03-02-12"},
        {"0202-01-0", kNazwyNorma, "0202-01-0" + std::string(7, ' ') + "+", "0202-01-0" + std::string(7, ' ')},
        {"", kNazwyNorma, std::nullopt, std::nullopt},
        {"0 02", kNazwyKatalog, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(PoziomSymbolu(c.typed), c.level);
        EXPECT_EQ(NormalizujSymbolNazwy(c.typed, 0), c.own);
        EXPECT_EQ(NormalizujSymbolNazwy(c.typed, 1), c.service);
    }
    // The way back for editing turns each dot into a blank and keeps the length of 16.
    EXPECT_EQ(SymbolDoEdycji("0202-01-03-..-1."), "0202-01-03-  -1 ");
}

TEST(KnrNazwySymbol, SymbolColumnShowsEachLevel) {
    struct Case {
        TSymbolNazwy parts;
        std::string shown;
    };
    // The fourth part is shown after the fifth: "1", "02", "2" give "02-12". With the fifth empty,
    // ".." holds its place.
    const std::vector<Case> cases = {
        {{"0202", "", "", "", "", "", "+"}, "0202+"},
        {{"0202", "01", "", "", "", "", ""}, "0202-01"},
        {{"0202", "01", "03", "", "", "", ""}, "0202-01-03"},
        {{"0202", "01", "03", "1", "", "", "+"}, "0202-01-03-..-1.+"},
        {{"0202", "01", "03", "1", "02", "", ""}, "0202-01-03-02-1."},
        {{"0202", "01", "03", "1", "02", "2", "+"}, "0202-01-03-02-12+"},
    };
    for (const auto& c : cases) EXPECT_EQ(TekstKolumnySymbolu(c.parts), c.shown);
}

TEST(KnrNazwySymbol, ServiceChordsSwitchLevelsWithBeeps) {
    using K = TChordySerwisowe;
    struct Case {
        std::vector<K::TKlawisz> keys;
        int level, beeps;
        std::string label;
    };
    // The prefix is silent and counts only for the very next key: with Inny in between, KluczChord
    // gives level 1 and one beep, not level 2 and two. From a raised level KluczChord alone goes
    // back to 0 with one beep, so row four adds up to 2 + 1 = 3.
    const std::vector<Case> cases = {
        {{K::KluczChord}, 1, 1, "Ctrl+F12"},
        {{K::KluczChord, K::KluczChord}, 0, 2, ""},
        {{K::PrefiksChord, K::KluczChord}, 2, 2, "TOP SECRET"},
        {{K::PrefiksChord, K::KluczChord, K::PrefiksChord, K::KluczChord}, 0, 3, ""},
        {{K::KluczChord, K::PrefiksChord, K::KluczChord}, 2, 3, "TOP SECRET"},
        {{K::PrefiksChord, K::Inny, K::KluczChord}, 1, 1, "Ctrl+F12"},
        {{K::PrefiksChord, K::PrefiksChord}, 0, 0, ""},
    };
    for (const auto& c : cases) {
        // A fresh object for each case, because the level and a pending prefix carry over from key
        // to key.
        K chords;
        int beeps = 0;
        for (auto k : c.keys) beeps += chords.Klawisz(k);
        EXPECT_EQ(chords.Poziom(), c.level);
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_EQ(chords.Etykieta(), c.label);
    }
}

}  // namespace
}  // namespace lurax
