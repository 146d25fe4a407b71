/*
 * Fills an editor of norm inputs field by field and checks what each field accepts, what it fills
 * in by itself and what ends up in the list. A round starts with Zacznij on a row index, goes
 * through the Pole calls, which answer with Ok, a message in Blad or the index of an equal row in
 * Istniejacy, and ends with Akceptuj. The editor writes into the fixture's own vector, so a second
 * round counts on the row accepted in the first.
 */
#include "knr/KnrEdytorSrodkow.h"

#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"

#include <gtest/gtest.h>

#include <map>

namespace lurax {
namespace {

class Lists : public ISlownikSrodkow {
public:
    std::optional<TPozycjaSlownika> Material(const std::string& s) const override { return Find(materials, s); }
    std::optional<TPozycjaSlownika> Sprzet(const std::string& s) const override { return Find(equipment, s); }
    std::map<std::string, TPozycjaSlownika> materials{{"1234567", {"Cement", "033"}}};
    std::map<std::string, TPozycjaSlownika> equipment{{"12345", {"Koparka", "020"}}};

private:
    // The key must match exactly, with no trimming, and an unknown one gives an empty optional; a
    // found entry is handed out as a copy.
    static std::optional<TPozycjaSlownika> Find(const std::map<std::string, TPozycjaSlownika>& m,
                                                const std::string& s) {
        auto it = m.find(s);
        return it == m.end() ? std::nullopt : std::optional(it->second);
    }
};

struct Fixture : ::testing::Test {
    Lists lists;
    std::vector<TSrodekNormy> inputs{{"B", "1234567", "033", "", "Cement", 2.5L}};
    // Declared last because members are initialised in order and the editor is built on the two
    // above.
    TEdytorSrodkow ed{inputs, lists};
};

using Editor = Fixture;

TEST_F(Editor, LabourFillsItsDefaultsAndASecondOneMovesToTheFirst) {
    ed.Zacznij(0, true, true, false);
    ASSERT_TRUE(ed.PoleRodzaj('R').Ok);
    EXPECT_EQ(ed.Symbol, "999");
    EXPECT_EQ(ed.Nazwa, "Robotnik budowlany"_cp);
    EXPECT_EQ(ed.Jednostka, "149");
    ASSERT_TRUE(ed.PoleJednostka("149").Ok);
    ASSERT_TRUE(ed.PoleIlosc(1.5L).Ok);
    // The fixture starts with one row, so the accepted one lands at index 1, the index PoleRodzaj
    // reports below when labour is chosen again.
    EXPECT_EQ(ed.Akceptuj(), 1);
    EXPECT_TRUE(ed.NastepnyNowy());  // adding chains into the next new input
    EXPECT_EQ(inputs[1].Ws, "A");

    ed.Zacznij(1, true, true, false);
    auto second = ed.PoleRodzaj('R');
    EXPECT_TRUE(second.Ok);
    EXPECT_EQ(second.Istniejacy, 1);
}

TEST_F(Editor, FieldsRefuseWhatTheyCannotHold) {
    ed.Zacznij(0, true, true, false);
    auto kind = ed.PoleRodzaj('X');
    EXPECT_FALSE(kind.Ok);
    EXPECT_EQ(kind.Blad, "Błędna wartość - dozwolone są: R, M, S"_cp);
    ASSERT_TRUE(ed.PoleRodzaj('M').Ok);
    // One digit short of the listed symbol, a percent sign with a letter other than M, and a
    // symbol of the right length that the list lacks.
    for (std::string bad : {"123456", "%X", "7654321"}) {
        auto r = ed.PoleSymbol(bad);
        EXPECT_FALSE(r.Ok) << bad;
        EXPECT_EQ(r.Blad, "Nieznany symbol materiału"_cp);
    }
    // The amount is tested against zero, not for being positive: -3 passes.
    EXPECT_EQ(ed.PoleIlosc(0.0L).Blad, "Błąd - podaj ilość różną od zera !"_cp);
    EXPECT_TRUE(ed.PoleIlosc(-3.0L).Ok);
    EXPECT_FALSE(ed.PoleZnak("x").Ok);
    EXPECT_TRUE(ed.PoleZnak("^").Ok);
}

TEST_F(Editor, MaterialsByPercentAndBySymbol) {
    ed.Zacznij(0, true, true, false);
    ed.PoleRodzaj('M');
    ASSERT_TRUE(ed.PoleSymbol("%M").Ok);
    EXPECT_EQ(ed.Nazwa, "Materiały pomocnicze"_cp);
    EXPECT_EQ(ed.Jednostka, "");
    EXPECT_FALSE(ed.ZnakEdytowalny());
    ed.PoleIlosc(3.0L);
    ed.Akceptuj();
    // A percent material is stored under kind D, unlike the B of the fixture's material with a
    // symbol.
    EXPECT_EQ(inputs[1].Ws, "D");

    ed.Zacznij(1, true, true, false);
    ed.PoleRodzaj('M');
    EXPECT_EQ(ed.PoleSymbol("1234567 ").Istniejacy, 0);  // the same material is not added twice
}

TEST_F(Editor, EquipmentUnitsAreCheckedInTheEquipmentList) {
    ed.Zacznij(0, true, true, false);
    ed.PoleRodzaj('S');
    ASSERT_TRUE(ed.PoleSymbol("12345").Ok);
    EXPECT_EQ(ed.Nazwa, "Koparka");
    EXPECT_TRUE(ed.PoleJednostka("020").Ok);
    // A materials look-up would find nothing and let any unit pass.
    EXPECT_FALSE(ed.PoleJednostka("060").Ok);
}

TEST_F(Editor, CatalogueNormsAreNotWritten) {
    EXPECT_THROW(ed.Zacznij(0, false, false, false), EKatalogTylkoDoOdczytu);
    ed.Zacznij(0, false, false, true);  // the service mode may open it, the store still refuses
    EXPECT_THROW(ed.Akceptuj(), EKatalogTylkoDoOdczytu);
    EXPECT_EQ(inputs.size(), 1u);
}

}  // namespace
}  // namespace lurax
