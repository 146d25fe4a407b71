// Columns and editable fields of the resource prices grid in each editing mode.
#include "estimate/dialogs/prices/CenyUklad.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Srodki.h"

#include <gtest/gtest.h>

using namespace lurax;

namespace {

TEST(CenyUklad, ColumnsOfBothSides) {
    const auto t = KolumnyCen(true, 3);
    // The 3 passed to KolumnyCen returns at the end of the field's pattern.
    EXPECT_EQ(t[5].Pole, "? L + 7 3");
    EXPECT_EQ(t[4].Szerokosc, 0);
    EXPECT_EQ(t[9].Szerokosc, 0);
    // The parts add up to 808; the hidden columns 4 and 9 contribute nothing.
    EXPECT_EQ(SzerokoscOkna(t, 16), 77 + 300 + 55 + 65 + 86 + 72 + 93 + 17 + 17 + 16 + 10);
    const auto i = KolumnyCen(false, 2);
    EXPECT_EQ(i[8].Naglowek, "%T|(KZ)");
    EXPECT_EQ(i[8].Szerokosc, 42);
    EXPECT_EQ(i[9].Pole, "? M X c;0;_");
}

TEST(CenyUklad, EditableFieldsByMode) {
    TWermat2 k;
    TSrodek* m = k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1111111", "033", "Cement");
    TSrCenaT* zwykly = m->CenyT().ZnajdzLubDodaj(false, 0, 0, 5);
    // Differs from zwykly by its marker 2 and rate of 0.05, and that alone opens field 9 on the T
    // side.
    TSrCenaT* procent = m->CenyT().ZnajdzLubDodaj(false, 2, 0.05L, 5);
    TSrCenaI* mi = m->CenyI().ZnajdzLubDodaj(false, false, 0, 5);
    TSrodek* r = k.Srodki().ZnajdzLubDodaj(kTypRobocizna, "", "149", "Robotnicy");
    TSrCenaT* rt = r->CenyT().ZnajdzLubDodaj(false, 0, 0, 20);
    using T = TTrybEdycji;
    const struct {
        TSrCena* cena;
        bool stronaT;
        T tryb;
        // In the TylkoCena mode this is the one field left open, so 6 gives "6" and 5 gives "5".
        int startowe;
        const char* pola;  // editable fields among 1, 5, 6, 8, 9, 10
    } przypadki[] = {
        {zwykly, true, T::Zwykly, 1, "1 5 6 8 10"}, {procent, true, T::Zwykly, 1, "1 5 6 8 9 10"},
        {rt, true, T::Zwykly, 1, "1 5 6 10"},       {zwykly, true, T::TylkoCena, 6, "6"},
        {zwykly, true, T::TylkoCena, 5, "5"},       {zwykly, true, T::ZBledow, 6, "6 10"},
        {zwykly, true, T::WpisywanieCen, 6, "6"},   {mi, false, T::Zwykly, 1, "1 5 6 8 9 10"},
        {mi, false, T::TylkoCena, 8, "8"},          {mi, false, T::ZBledow, 6, "6 8 10"},
        {mi, false, T::WpisywanieCen, 6, "6 8"},
    };
    // Each case joins the open fields into one string, so a field wrongly opened fails just as one
    // wrongly closed does. On the other side field 8 stays open in more modes: WpisywanieCen gives
    // "6 8" there against "6" here.
    for (const auto& p : przypadki) {
        std::string pola;
        for (int f : {1, 5, 6, 8, 9, 10})
            if (PoleEdytowalne(f, p.tryb, p.startowe, p.stronaT, *p.cena))
                pola += (pola.empty() ? "" : " ") + std::to_string(f);
        EXPECT_EQ(pola, p.pola) << static_cast<int>(p.tryb) << " side T " << p.stronaT;
    }
}

}  // namespace
