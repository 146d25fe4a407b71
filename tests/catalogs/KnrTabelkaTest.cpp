// Description tables: spans, edits of rows and columns, limits, the numbering row and the
// stored block.
#include "catalogs/KnrTabelka.h"

#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

// A new table has one row and one column, so both loops start at 1 and insert at the current
// count, which appends. The modified flag is cleared last, otherwise a later check of Zmieniona()
// would see these inserts instead of the edit under test.
TTabelka Siatka(int wiersze, int kolumny) {
    TTabelka t;
    for (int k = 1; k < kolumny; ++k) t.DodajKolumne(k);
    for (int w = 1; w < wiersze; ++w) t.DodajWiersz(w);
    t.UstawZmieniona(false);
    return t;
}

// "g" an uncovered cell with its spans, "(w,k)" a cell covered by (w,k).
std::string Mapa(const TTabelka& t) {
    std::string s;
    for (int w = 0; w < t.LiczbaWierszy(); ++w) {
        for (int k = 0; k < t.LiczbaKolumn(); ++k) {
            const TCell& c = t.Komorka(w, k);
            // The span fields change meaning with Pokryta: in a covered cell they hold the row and
            // column of the cell that covers it. An uncovered cell prints width before height, so
            // "1x2" is one column wide and two rows tall.
            s += c.Pokryta ? "(" + std::to_string(c.WierSpan) + "," + std::to_string(c.KolSpan) + ")"
                           : std::to_string(c.KolSpan) + "x" + std::to_string(c.WierSpan);
            s += ' ';
        }
        s += '|';
    }
    return s;
}

TEST(KnrTabelkaTest, SpansFollowInsertsAndDeletes) {
    TTabelka t = Siatka(3, 3);
    t.UstawKolSpan(0, 0, 2);
    EXPECT_TRUE(t.Zmieniona());
    EXPECT_EQ(Mapa(t), "2x1 (0,0) 1x1 |1x1 1x1 1x1 |1x1 1x1 1x1 |");
    // A column between the merged ones widens the span; deleting it shrinks it back.
    ASSERT_TRUE(t.DodajKolumne(1));
    EXPECT_EQ(t.Komorka(0, 0).KolSpan, 3);
    EXPECT_EQ(t.LiczbaKolumn(), 4);
    t.UsunKolumne(1);
    EXPECT_EQ(Mapa(t), "2x1 (0,0) 1x1 |1x1 1x1 1x1 |1x1 1x1 1x1 |");
    // Rows likewise, for a vertical span.
    t.UstawWierSpan(0, 2, 2);
    // Cell (0,2) spans rows 0 and 1, so the new row 1 falls inside it and its height goes from 2
    // to 3.
    ASSERT_TRUE(t.DodajWiersz(1));
    EXPECT_EQ(t.Komorka(0, 2).WierSpan, 3);
    t.UsunWiersz(1);
    EXPECT_EQ(Mapa(t), "2x1 (0,0) 1x2 |1x1 1x1 (0,2) |1x1 1x1 1x1 |");
    // A span beyond the table is cut back to its edge; a covered cell ignores span setters.
    t.UstawKolSpan(2, 1, 9);
    EXPECT_EQ(t.Komorka(2, 1).KolSpan, 2);
    t.UstawKolSpan(0, 1, 1);
    EXPECT_TRUE(t.Komorka(0, 1).Pokryta);
}

TEST(KnrTabelkaTest, LimitsAndIndexErrors) {
    TTabelka t;
    for (int i = 1; i < 255; ++i) ASSERT_TRUE(t.DodajWiersz(i));
    t.UstawZmieniona(false);
    // Position 0 is valid, so the false comes from the 255-row limit and not from a bad index,
    // which throws instead. The refused insert must also leave the modified flag clear.
    EXPECT_FALSE(t.DodajWiersz(0));
    EXPECT_EQ(t.LiczbaWierszy(), 255);
    EXPECT_FALSE(t.Zmieniona());
    for (int i = 1; i < 255; ++i) ASSERT_TRUE(t.DodajKolumne(0));
    EXPECT_FALSE(t.DodajKolumne(3));
    EXPECT_EQ(t.LiczbaKolumn(), 255);

    struct Przypadek {
        std::function<void(TTabelka&)> akcja;
        std::string komunikat;
    };
    // Each action gets a fresh table of one row and two columns. The message gives the requested
    // index, then the count: Komorka(0, 2) ends in (2/2). An insert at the count itself appends,
    // so DodajKolumne needs 3 to fail.
    const std::vector<Przypadek> przypadki = {
        {[](TTabelka& x) { x.Komorka(0, 2); }, "Nieprawidłowy numer komórki tabeli (2/2)"_cp},
        {[](TTabelka& x) { x.Kolumna(5); }, "Nieprawidłowy numer kolumny tabeli (5/2)"_cp},
        {[](TTabelka& x) { x.UsunWiersz(1); }, "Nieprawidłowy numer wiersza tabeli (1/1)"_cp},
        {[](TTabelka& x) { x.DodajKolumne(3); }, "Nieprawidłowy numer kolumny tabeli (3/2)"_cp},
    };
    for (const auto& p : przypadki) {
        TTabelka x;
        x.DodajKolumne(1);
        try {
            p.akcja(x);
            ADD_FAILURE() << p.komunikat;
        } catch (const EListError& e) {
            EXPECT_EQ(std::string(e.what()), p.komunikat);
        }
    }
}

TEST(KnrTabelkaTest, NumberingRowAndAlignment) {
    struct Przypadek {
        std::vector<std::string> komorki;
        bool numeracja;
    };
    // Letters and two-digit numbers run as separate sequences, from "a" and from "01", and may be
    // mixed. An empty cell inside the row is skipped, but one in first place rejects it, as does a
    // wrong start ("b") or a gap ("a", "c").
    const std::vector<Przypadek> przypadki = {
        {{"a", "", "b", "01", "02"}, true},
        {{"01", "a", "02"}, true},
        {{"b", "c"}, false},
        {{"", "a"}, false},
        {{"a", "c"}, false},
        {{"01", "03"}, false},
    };
    for (const auto& p : przypadki) {
        TTabelka t = Siatka(1, static_cast<int>(p.komorki.size()));
        for (std::size_t k = 0; k < p.komorki.size(); ++k) t.UstawTekst(0, static_cast<int>(k), p.komorki[k]);
        EXPECT_EQ(t.WierszNumeracji(0), p.numeracja) << p.komorki[0] << p.komorki[1];
    }
    TTabelka t = Siatka(1, 4);
    // Column k gets setting k, but the result is a different code: 0 stays 0, 1 becomes 2, and
    // both 2 and 3 become 1.
    for (int k = 0; k < 4; ++k) t.UstawWyrownanie(k, k);
    EXPECT_EQ(t.WyrownanieKomorki(0, 0), 0);
    EXPECT_EQ(t.WyrownanieKomorki(0, 1), 2);
    EXPECT_EQ(t.WyrownanieKomorki(0, 2), 1);
    EXPECT_EQ(t.WyrownanieKomorki(0, 3), 1);
    t.UstawWysrodkowana(0, 0, true);
    EXPECT_EQ(t.WyrownanieKomorki(0, 0), 2);
    t.UstawSymbol("0001");
    EXPECT_EQ(t.Etykieta(), "Tablica 0001");
}

TEST(KnrTabelkaTest, StoredBlockSkipsCoveredCellsAndClampsSpans) {
    TTabelka t = Siatka(2, 2);
    t.UstawTytul("Tytuł"_cp);
    t.UstawWierSpan(0, 0, 2);
    t.UstawTekst(0, 0, "scalona");
    t.UstawTekst(1, 1, "d");
    t.UstawSzerokosc(1, 40);
    t.UstawWyrownanie(1, 2);
    TMemoryStream s;
    t.Zapisz(s);
    s.SetPosition(0);
    std::uint16_t id = 0;
    std::int32_t end = 0;
    ASSERT_TRUE(BlkReadBlockHeader(s, id, end));
    EXPECT_EQ(id, 200);
    TTabelka r;
    r.Wczytaj(s, end);
    EXPECT_EQ(s.Position(), end);  // the covered cell (1,0) has no entry
    // The block has no entry for (1,0), so equal maps mean the reader rebuilt its covered state
    // from the height of (0,0).
    EXPECT_EQ(Mapa(r), Mapa(t));
    EXPECT_EQ(r.Komorka(1, 1).Tekst, "d");
    EXPECT_EQ(r.Kolumna(1).Szerokosc, 40);
    EXPECT_EQ(r.Tytul(), "Tytuł"_cp);

    // A damaged record whose span reaches outside the table stays inside it.
    TMemoryStream d;
    BlkBeginBlock(d, 200);
    BlkWriteStr(d, "");
    BlkWriteStr(d, "");
    BlkWriteByte(d, 1);
    BlkWriteByte(d, 1);
    BlkWriteWord(d, 100);
    BlkWriteByte(d, 0);
    // These two bytes are the spans of the only cell; 200 by 200 in a one-cell table is cut to
    // 1x1. Reusing r also shows that loading replaces the 2x2 table read before.
    BlkWriteByte(d, 200);
    BlkWriteByte(d, 200);
    BlkWriteBool(d, false);
    BlkWriteStr(d, "x");
    BlkEndBlock(d);
    d.SetPosition(0);
    ASSERT_TRUE(BlkReadBlockHeader(d, id, end));
    r.Wczytaj(d, end);
    EXPECT_EQ(Mapa(r), "1x1 |");
}

}  // namespace
}  // namespace lurax
