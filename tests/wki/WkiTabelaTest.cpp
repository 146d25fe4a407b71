// The table model and its file: numbering and sorting of rows, the visible positions, change
// notices, opening and closing, the deny-write lock, saving and loading, damaged files.
#include "WkiTestSupport.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lurax {
namespace {

namespace fs = std::filesystem;
using test::kCena;
using test::kIlosc;
using test::kLp;
using test::kNazwa;
using test::kWart;
using test::Wpisz;

std::vector<std::string> Lp(const TWkiWiersze& l) {
    std::vector<std::string> v;
    for (int i = 0; i < l.Count(); ++i) v.push_back(l.Wiersz(i).Tekst(kLp));
    return v;
}

class WkiTabela : public ::testing::Test {
protected:
    void SetUp() override { test::NowyUklad(t); }
    TWkiTabPkrb t;
    test::TempDir tmp;
};

TEST_F(WkiTabela, NumberingOfNewAndInsertedRows) {
    // A new row goes before a closing "xx" row and follows the number before it.
    t.Wiersze.DodajWartosci({"1"});
    t.Wiersze.DodajWartosci({"xx"});
    t.Wiersze.Dodaj();
    EXPECT_EQ(Lp(t.Wiersze), (std::vector<std::string>{"1", "2", "xx"}));

    // Inserting at 0 into 1, 2, 3, 5 renumbers up to the gap.
    TWkiTabPkrb u;
    u.Wyczysc(true);
    for (const char* lp : {"1", "2", "3", "5"}) u.Wiersze.DodajWartosci({lp});
    TWkiWiersz& nowy = u.Wiersze.Wstaw(0);
    EXPECT_EQ(Lp(u.Wiersze), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(&u.Wiersze.Wiersz(0), &nowy);
    // Inserting in the middle follows the predecessor.
    u.Wiersze.Wstaw(2);
    EXPECT_EQ(Lp(u.Wiersze), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(u.Wiersze.ZnajdzLp("6"), 5);
    EXPECT_EQ(u.Wiersze.ZnajdzLp("7"), -1);

    // A copy goes right after its model, with the first next number that no row holds (row
    // "1" of the run 1..6 gets "7", not its neighbour's "2") and no sums or computed cells;
    // its quantity and typed price give its own value to work out: it counts as its model does.
    TWkiWiersz& wzor = u.Wiersze.Wiersz(0);
    ASSERT_TRUE(Wpisz(wzor, {{kNazwa, "Wzór"}, {test::kJm, "m"}, {kIlosc, "2"}, {kCena, "10"}}));
    TWkiWiersz& kopia = u.Wiersze.DodajKopie(wzor);
    EXPECT_EQ(u.Wiersze.Indeks(kopia), 1);
    EXPECT_EQ(kopia.Komorki(), (std::vector<std::string>{"7", "", "Wzór", "m", "2,0", "10", "?"}));
    EXPECT_EQ(kopia.Komorka(kWart).getWartosc(), "?20,0");
    EXPECT_FALSE(kopia.Pusty());
    EXPECT_EQ(u.Wiersze.Suma(kWart), 2 * 20 * 10000);
    // A typed value with its price worked out copies neither: the copy has only its quantity.
    ASSERT_TRUE(Wpisz(kopia, {{kCena, "0"}, {kWart, "5"}}));
    EXPECT_EQ(u.Wiersze.DodajKopie(kopia).Komorki(), (std::vector<std::string>{"8", "", "Wzór", "m", "2,0", "", ""}));
}

TEST_F(WkiTabela, SortingByPositionNumbers) {
    struct {
        std::vector<std::string> wpisane, posortowane;
    } przypadki[] = {
        {{"10", "2", "1"}, {"1", "2", "10"}},
        {{"2", "1a", "1"}, {"1", "1a", "2"}},
        {{"b", "B", "a"}, {"B", "a", "b"}},
        {{"010", "9", "0011"}, {"9", "010", "0011"}},
    };
    for (const auto& p : przypadki) {
        t.Wiersze.Wyczysc();
        for (const auto& lp : p.wpisane) t.Wiersze.Dodaj().UstawTekst(kLp, lp);  // every LP change sorts
        EXPECT_EQ(Lp(t.Wiersze), p.posortowane);
    }
}

TEST_F(WkiTabela, VisiblePositionsAndExpanding) {
    TWkiWiersz& a = t.Wiersze.Dodaj();
    TWkiWiersz& a1 = a.Podwiersze().Dodaj();
    TWkiWiersz& a11 = a1.Podwiersze().Dodaj();
    TWkiWiersz& b = t.Wiersze.Dodaj();
    EXPECT_EQ(b.PozycjaWidoku(), 1);
    EXPECT_FALSE(a11.Widoczny());
    EXPECT_EQ(a11.PozycjaWidoku(), 2);  // expands its parents on the way
    EXPECT_TRUE(a.Rozwiniety() && a1.Rozwiniety() && a11.Widoczny());
    EXPECT_EQ(b.PozycjaWidoku(), 3);
    EXPECT_EQ(a11.Poziom(), 2);
    EXPECT_EQ(a11.Nadrzedny(), &a1);
    a.setRozwiniety(false);
    EXPECT_EQ(b.PozycjaWidoku(), 1);
    // Marks are set and tested for the whole tree.
    t.UstawZnacznik(2, true);
    EXPECT_TRUE(a11.Znacznik(2) && b.Znacznik(2) && t.JestZnacznik(2));
    t.UstawZnacznik(2, false);
    a11.UstawZnacznik(3, true);
    EXPECT_FALSE(t.JestZnacznik(2));
    EXPECT_TRUE(t.JestZnacznik(3));
}

// Changes that only move a computed cell tell nobody; the changed flag follows the notices.
TEST(WkiZmiany, QuietChanges) {
    struct {
        bool podwiersz;
        int kolumna;
        const char* przed;
        const char* po;
        bool zglaszana;
    } przypadki[] = {
        {false, kWart, "?100,0", "?200,0", false},  // one computed value for another
        {false, kWart, "", "?", false},
        {false, kWart, "?", "", false},
        {false, kWart, "1,0", "2,0", true},  // typed numbers
        {false, kNazwa, "", "?", true},      // text columns are never quiet
        {true, kNazwa, "a", "b", false},     // a row inside a collapsed one tells nobody
    };
    for (const auto& p : przypadki) {
        TWkiTabPkrb t;
        t.Wyczysc(true);
        TWkiWiersz& w = t.Wiersze.Dodaj();
        TWkiWiersz& x = p.podwiersz ? w.Podwiersze().Dodaj() : w;
        x.UstawWczytany(p.kolumna, p.przed);
        int zmiany = 0;
        t.OnZmiana = [&](TWkiObiekt&) { ++zmiany; };
        x.UstawTekst(p.kolumna, p.po);
        EXPECT_EQ(zmiany > 0, p.zglaszana) << p.przed << " -> " << p.po;
    }
}

}  // namespace
}  // namespace lurax
