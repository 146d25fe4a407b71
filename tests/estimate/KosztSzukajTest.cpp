// The search over a tree of estimates without its window: matching and highlighting the
// words of a query, shortening a line to its column, the search job's order and limit, and
// what accepting a hit opens.
#include "estimate/KosztSzukaj.h"

#include "core/ext_Kody.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

constexpr char O = kZnacznikOd;
constexpr char Z = kZnacznikDo;

std::string M(std::string s) {
    for (char& c : s) c = c == '[' ? O : c == ']' ? Z : c;
    return s;
}

TEST(EstimateSearch, EveryWordMustMatchAndAPlaceIsHighlightedOnce) {
    const struct {
        const char* linia;
        const char* zapytanie;
        bool pasuje;
        const char* wynik;  // [ ] stand for the highlight marks
    } przypadki[] = {
        {"poz:\t1. 1, Beton B20", "beton bet", true, "poz:\t1. 1, [Beton] B20"},
        // The marks round "bet" split the word for the second search.
        {"poz:\t1. 1, Beton B20", "bet beton", false, ""},
        {"poz:\t1. 1, Beton B20", "  poz:   b20 ", true, "[poz:]\t1. 1, Beton [B20]"},
        {"rr:\tRoboty ziemne", "ziemne beton", false, ""},
        {"rr:\tRoboty ziemne", "   ", false, ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::string(p.linia) + " / " + p.zapytanie);
        std::string linia = p.linia;
        ASSERT_EQ(DopasujSlowa(linia, p.zapytanie), p.pasuje);
        if (p.pasuje) {
            EXPECT_EQ(linia, M(p.wynik));
        }
    }
}

TEST(EstimateSearch, LongLinesAreShortenedBetweenTheNameAndTheFirstMatch) {
    // With a letter 10 pixels wide the column takes width / 10 characters besides the marks.
    const struct {
        const char* tekst;
        int szerokosc;
        const char* wynik;
    } przypadki[] = {
        {"krotki [tekst]", 200, "krotki [tekst]"},
        // The cut starts 10 characters after the comma: the match stays visible.
        {"1.2. 3, aaaaaaaaaabbbbbbbbbbccccccccccdddddddddd [beton] e", 300, "1.2. 3, aaaaaaaa...d [beton] e"},
        // A match right after the comma: the cut lies between the first and the last match,
        // both highlights stay.
        {"1, [a]bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb[ccc]ddd", 200, "1, [a]bb...bbbb[ccc]ddd"},
        // No match near the end: the tail goes.
        {"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", 100, "zzzzzzz..."},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tekst);
        const std::string w = SkrocTekst(M(p.tekst), p.szerokosc, 10);
        EXPECT_EQ(w, M(p.wynik));
    }
}

// A tree whose nodes already have their records and search texts: no reader is needed.
struct TDrzewo {
    TKosTreeDane d;
    TKTNode* Dodaj(const std::string& symbol, std::uint8_t rodzaj, const std::string& nazwa,
                   std::vector<std::string> tresc = {}) {
        TKTElement* e = rodzaj == kRodzajBudowa   ? d.DodajBudowe(symbol)
                        : rodzaj == kRodzajObiekt ? d.DodajObiekt(symbol)
                                                  : d.DodajKosztorys(symbol, rodzaj);
        e->Wezel->UstawDane(nazwa, {});
        if (!tresc.empty()) e->Wezel->UstawSlot(1, TKTNode::NowaLista(tresc));
        return e->Wezel;
    }
    std::vector<TWynikSzukania> Szukaj(const std::string& zapytanie, bool tresc) {
        TZadanieSzukania z;
        z.Wezly = d.GetWszystkie();
        z.Zapytanie = zapytanie;
        z.Tresc = tresc;
        z.Wykonaj(nullptr);
        return z.Wyniki;
    }
};

TEST(EstimateSearch, SymbolHitsComeFirstThenTheLinesOfTheSameNode) {
    TDrzewo t;
    TKTNode* bud = t.Dodaj("001", kRodzajBudowa, "Szkola 001\r\nul. Dluga");
    TKTNode* ob = t.Dodaj("00101", kRodzajObiekt, "Sala");
    TKTNode* k = t.Dodaj("00101001", kRodzajKosztorys, "Roboty 001");
    t.Dodaj("00201001", kRodzajKosztorys, "Dach");
    const auto w = t.Szukaj("001", false);
    ASSERT_EQ(w.size(), 5u);
    EXPECT_EQ(w[0].Linia, "Szkola 001");
    EXPECT_EQ(w[0].Wezel, bud);
    // CR and LF each become a blank.
    EXPECT_EQ(w[1].Linia, M("bud:\tSzkola [001]  ul. Dluga"));
    EXPECT_EQ(w[2].Linia, "Sala");
    EXPECT_EQ(w[2].Wezel, ob);
    EXPECT_EQ(w[3].Linia, "Roboty 001");
    EXPECT_EQ(w[4].Linia, M("rr:\tRoboty [001]"));
    EXPECT_EQ(w[4].Wezel, k);
    // Also the display form with dashes.
    EXPECT_EQ(t.Szukaj("001-01-0", false).size(), 1u);
}

TEST(EstimateSearch, ATagLimitsTheContentHitsToItsKindOfLine) {
    TDrzewo t;
    t.Dodaj("ABC01001", kRodzajKosztorys, "Roboty",
            {"rr:\tRoboty", "gr:\t1, Beton", "poz:\t1. 1, Beton B20", "poz:\t1. 2, Zbrojenie", "rms:\t12, Beton"});
    const auto w = t.Szukaj("poz: beton", true);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].Linia, M("[poz:]\t1. 1, [Beton] B20"));
    // Without the content box only the header is searched.
    EXPECT_TRUE(t.Szukaj("poz: beton", false).empty());
}

TEST(EstimateSearch, TheThousandthLineEndsTheSearchWithTheNotice) {
    TDrzewo t;
    std::vector<std::string> linie(1005, "poz:\t1. 1, beton");
    t.Dodaj("ABC01001", kRodzajKosztorys, "Roboty", linie);
    t.Dodaj("ABC01002", kRodzajKosztorys, "beton");
    const auto w = t.Szukaj("beton", true);
    ASSERT_EQ(w.size(), 1001u);
    EXPECT_EQ(w.back().Wezel, nullptr);
    EXPECT_EQ(w.back().Linia, "[wyniki ograniczono do 1000 pozycji, sprecyzuj warunki szukania]");
}

TEST(EstimateSearch, AcceptingALineNamesThePlaceInsideTheEstimate) {
    const struct {
        const char* linia;
        TCelTrafienia::TRodzaj rodzaj;
        const char* gdzie;
        std::string szczegol;
    } przypadki[] = {
        {"[gr:]\t1.2, Roboty [beton]owe", TCelTrafienia::Grupa, "1.2", ""},
        {"poz:\t1.2. 3.1, [Beton] B20", TCelTrafienia::Pozycja, "1.2", "3.1"},
        {"poz:\t1.2. 3(opis), wykonanie [betonu]", TCelTrafienia::Pozycja, "1.2", "3"},
        {"rms:\t1234, Cement [portland]zki", TCelTrafienia::Srodek, "1234", NaKodWewn("Cement portlandzki")},
        {"adr:\tKielce, ul. [Betonowa]", TCelTrafienia::Kosztorys, "", ""},
        {"Szkola 001", TCelTrafienia::Kosztorys, "", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.linia);
        const TCelTrafienia c = CelTrafienia(M(p.linia));
        EXPECT_EQ(c.Rodzaj, p.rodzaj);
        EXPECT_EQ(c.Gdzie, p.gdzie);
        EXPECT_EQ(c.Szczegol, p.szczegol);
    }
}

}  // namespace
}  // namespace lurax
