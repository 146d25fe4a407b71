// The estimate window's grid header and bottom panels decided without widgets: column
// lines per header mode with the settlement periods, sizing limits, zones, the values
// panel's texts and places, and the printout types with the selected one.
#include "estimate/KosztorysNaglowek.h"

#include "core/CpLiteral.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2_Obiekty_Wartosci.h"

#include <gtest/gtest.h>

using namespace lurax;

namespace {

// Each line reads "width,title", and only the first comma separates them: "199,Nazwa" becomes
// "Nazwa". A line without a comma would come back whole, because npos + 1 wraps to 0.
std::vector<std::string> Tytuly(const TKolumnyNaglowka& k) {
    std::vector<std::string> t;
    for (const std::string& l : k.Linie) t.push_back(l.substr(l.find(',') + 1));
    return t;
}

}  // namespace

TEST(Naglowek, TitlesPerModeWithWidthsLessOne) {
    TStanNaglowka s;
    // The index is the column number. Each line carries its width less one, so 20 gives "19," and
    // 200 gives "199,Nazwa"; an empty title still keeps its comma.
    s.Szerokosci = {20, 30, 200, 40, 50, 60, 70, 0, 0, 0};
    s.Tryb = 1;
    TKolumnyNaglowka k = KolumnyNaglowka(s);
    EXPECT_EQ(k.Linie.front(), "19,");
    EXPECT_EQ(k.Linie[2], "199,Nazwa");
    EXPECT_EQ(Tytuly(k),
              (std::vector<std::string>{"", "Symbol", "Nazwa", "Jedn.", "Ilość"_cp, "Wskaźnik"_cp, "Wartość"_cp}));
    // AutoSize is the index of the "Nazwa" column, so it moves from 2 to 5 when mode 2 puts more
    // columns in front of it.
    EXPECT_EQ(k.AutoSize, 2);
    s.Tryb = 2;
    k = KolumnyNaglowka(s);
    EXPECT_EQ(Tytuly(k), (std::vector<std::string>{"", "Lp", "P", "Symbol", "ST", "Nazwa", "Jedn.", "Ilość"_cp, "Cena",
                                                   "Wartość"_cp}));
    EXPECT_EQ(k.AutoSize, 5);
    s.Tryb = 0;
    EXPECT_TRUE(KolumnyNaglowka(s).Linie.empty());
}

// One state object serves all the rows, so each pass must set every field that varies. Only the
// titles from column 7 on are compared.
TEST(Naglowek, SettlementTitles) {
    TStanNaglowka s;
    s.Tryb = 2;
    s.Rozliczanie = s.JestKosztorys = true;
    s.Okres = "03/2026";
    struct Wiersz {
        bool okresy, poprzedni;
        std::vector<std::string> tytuly789;
    } const tabela[] = {
        {true, true, {"|przedmiar", "|do 02/2026", "|w 03/2026"}},
        {true, false, {"|przedmiar", "|poprzednio", "|w 03/2026"}},
        {false, true, {"Wykonanie|03/2026", "Cena", "Wartość"_cp}},
    };
    for (const Wiersz& w : tabela) {
        s.UkladOkresow = w.okresy;
        s.JestPoprzedni = w.poprzedni;
        // Cleared when there is no previous period, or the text of the row before would stay;
        // column 8 then reads "|poprzednio" instead of a date.
        s.Poprzedni = w.poprzedni ? "02/2026" : "";
        const auto t = Tytuly(KolumnyNaglowka(s));
        EXPECT_EQ(std::vector<std::string>(t.begin() + 7, t.end()), w.tytuly789);
    }
    // Rozliczanie is still on here, so the missing estimate alone brings back the plain title in
    // place of "Wykonanie|03/2026".
    s.JestKosztorys = false;  // no estimate: the plain titles
    EXPECT_EQ(Tytuly(KolumnyNaglowka(s))[7], "Ilość"_cp);
}

TEST(Naglowek, SizingLimitsAndZones) {
    EXPECT_FALSE(MoznaZmieniacKolumne(1, 0));
    EXPECT_TRUE(MoznaZmieniacKolumne(1, 1));
    EXPECT_FALSE(MoznaZmieniacKolumne(2, 2));
    EXPECT_TRUE(MoznaZmieniacKolumne(2, 3));

    TStrefyNaglowka s;
    s.SzerokoscKolumn = 700;
    s.SzerokoscKolumny0 = 20;  // c = 10
    s.WlasneSzerokosci = true;
    // The rows probe both sides of each edge. Zone 1 spans x 4 to 17 (c - 6 to c + 7) and y 8 to
    // 28. Zone 2 starts at x 661, which is 700 - 39, ends at y 18, and needs settlement, the
    // period layout and mode 2 together.
    struct Wiersz {
        bool rozl, okresy;
        int tryb, x, y, strefa;
    } const tabela[] = {
        {false, false, 2, 10, 8, 1},  {false, false, 2, 4, 8, 1},  {false, false, 2, 17, 28, 1},
        {false, false, 2, 3, 8, 0},   {false, false, 2, 18, 8, 0}, {false, false, 2, 10, 7, 0},
        {false, false, 2, 10, 29, 0}, {true, true, 2, 661, 3, 2},  {true, true, 2, 661, 18, 2},
        {true, true, 2, 660, 10, 0},  {true, true, 2, 661, 19, 0}, {true, false, 2, 690, 10, 0},
        {false, true, 2, 690, 10, 0}, {true, true, 1, 690, 10, 0},
    };
    for (const Wiersz& w : tabela) {
        s.Rozliczanie = w.rozl;
        s.UkladOkresow = w.okresy;
        s.Tryb = w.tryb;
        EXPECT_EQ(StrefaNaglowka(s, w.x, w.y), w.strefa) << w.x << "," << w.y;
    }
    s.WlasneSzerokosci = false;
    EXPECT_EQ(StrefaNaglowka(s, 10, 8), 0);
    EXPECT_EQ(PodpowiedzStrefy(1), "Domyślny układ kolumn"_cp);
    EXPECT_EQ(PodpowiedzStrefy(2), "Wybór okresu rozliczeniowego"_cp);
    EXPECT_EQ(PodpowiedzStrefy(0), "");
}

TEST(Wartosci, TextsAndPlaces) {
    TWartosci w;
    w.Ogolem = 1234567.891L;
    EXPECT_EQ(TekstWartosci(&w), NumStr2(1234567.891L));
    EXPECT_EQ(TekstWartosci(&w), "1 234 567,89");
    // The overflow flag wins over the number, which is still set. The mask has a fixed shape: nine
    // places before the comma, though the value has seven digits there.
    w.Przekroczenia[6] = true;
    EXPECT_EQ(TekstWartosci(&w), "### ### ###,##");
    // Each pair of texts stands side by side, with s at both ends and 2s between pairs: 50 and
    // 100, then 150 + 100 = 250 and 300, then 450 and 500, ending at 550 and leaving 50.
    EXPECT_EQ(TekstWartosci(nullptr), "");
    // 600 - 6 x 50 = 300 of room, s = 50.
    EXPECT_EQ(UkladWartosci(600, {50, 50, 50, 50, 50, 50}), (std::array<int, 6>{50, 100, 250, 300, 450, 500}));
}
