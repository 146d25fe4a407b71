// Composite-norm data sets against the reference service: the elements of the sample's
// composite norm with their kinds, symbols, names and units, level filters, own names,
// modified inputs, the level list of composite catalogues and the excavation widths.
#include "catalogs/zbMater.h"
#include "catalogs/zbNazNorm2.h"
#include "catalogs/zbNorBSW.h"
#include "catalogs/zbNorS.h"
#include "catalogs/zbNorSM.h"
#include "catalogs/zbNorSN.h"
#include "catalogs/zbSprzet.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"

#include "ZbServiceFixture.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

class ZbNorSServiceTest : public test::ZbServiceFixture {};

TEST(ZbNormSTest, ModesOfTheCompositeWindow) {
    TZbNorSN z;  // keeps its modes as given
    const std::pair<int, int> levels[] = {{10000, 1}, {10001, 2}, {10002, 3}, {10003, -1}, {10004, 4},
                                          {30000, 5}, {30002, 7}, {30003, 8}, {10007, -1}};
    for (const auto& [mode, level] : levels) {
        z.setZbiorTryb(mode);
        EXPECT_EQ(z.PoziomTrybu(), level) << mode;
    }
    const std::pair<int, int> next[] = {{10000, 10001}, {10001, 10002}, {10002, 10004}, {10004, 30000}, {30000, 30001}};
    for (const auto& [mode, following] : next) {
        EXPECT_EQ(z.NastepnyTryb(mode), following) << mode;
        EXPECT_EQ(z.PoprzedniTryb(following), mode) << following;
    }
    EXPECT_EQ(z.PoprzedniTryb(30002), 30001);
    EXPECT_EQ(TZbNormS::KluczSymbolu("A001-01-01-01-00"), "A00101010010");
}

struct TElement {
    std::string lp, typ, symbol, nazwa, jm;
};

std::vector<TElement> Elementy(TZbNorS& z, int level) {
    std::vector<TElement> out;
    for (z.First(); !z.Eof(); z.Next())
        out.push_back({z.LP(level), std::string(1, z.Typ()), z.Symbol(), z.Nazwa(), z.Jm()});
    return out;
}

void Sprawdz(const std::vector<TElement>& actual, const std::vector<TElement>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].lp, expected[i].lp);
        EXPECT_EQ(actual[i].typ, expected[i].typ) << expected[i].lp;
        EXPECT_EQ(actual[i].symbol, expected[i].symbol) << expected[i].lp;
        EXPECT_EQ(actual[i].nazwa, expected[i].nazwa) << expected[i].lp;
        EXPECT_EQ(actual[i].jm, expected[i].jm) << expected[i].lp;
    }
}

TEST_F(ZbNorSServiceTest, ElementsOfACompositeNorm) {
    TZbNorSN own;
    TZbNazNorm names;
    TZbMater mater;
    TZbSprzet sprzet;
    TZbNorS nors;
    nors.NorSNaz = &own;
    nors.NazNorm = &names;
    nors.Mater = &mater;
    nors.Sprzet = &sprzet;

    nors.FiltrujPoziom("A001-01-01-01-00", "", "", "");
    Sprawdz(Elementy(nors, 1), {{"A001", " ", "0202-01-03-01-00 ", "Mur z cegły pełnej gr. 1 ceg."_cp, "050"},
                                {"A002", "M", "1599001+", "Kotwa stalowa (materiał własny)"_cp, "020"},
                                {"A003", "R", "", "Robotnik budowlany", "149"}});

    // Without an own name the norm's name comes from the names data set.
    nors.FiltrujPoziom("A001-01-01-02-00", "", "", "");
    Sprawdz(Elementy(nors, 1), {{"A001", "W", "0202-01-03-01-00 ", "Ściany z cegieł pełnych grub. 1 ceg."_cp, "050"}});

    // The level-2 elements of A001: a modified norm keeps its own unit, a short symbol is
    // padded in its display form, auxiliary materials are named without a look-up.
    nors.Mater = nullptr;
    nors.FiltrujPoziom("A001-01-01-02-00", "A001", "", "");
    // The short symbol's name is whatever the names data set gives for it.
    const std::string unknown = names.NazwaSymbolu("0202-01-03-01-0  ");
    Sprawdz(Elementy(nors, 2), {{"A001", " ", "0202-01-03-01-0  ", unknown, "060"},
                                {"A002", "M", "%M", NaKodWewn("Materiały pomocnicze"_cp), ""}});
    nors.FiltrujPoziom("A001-01-01-02-00", "A001", "A001", "");
    EXPECT_TRUE(nors.IsEmpty());
}

// The steps of the composite-element window over the elements of a level: the next element
// is the one whose number is one code higher, the previous one stands a record back, and
// the window's "go on" moves by the element level of its mode.
TEST_F(ZbNorSServiceTest, StepsBetweenElements) {
    TZbNorS nors;
    auto gdzie = [&] { return TrimRight(nors.FieldByName("SYMBOL").AsString()) + " " + nors.LP(1) + "/" + nors.LP(2); };

    nors.ZmienTryb(TZbNormS::kElementy1, "");
    ASSERT_TRUE(nors.ZnajdzElement("A001-01-01-01-00", "A001", "", ""));
    nors.NastepnyElement(1);
    EXPECT_EQ(gdzie(), "A00101010010 A002/");
    nors.NastepnyElement(1);
    EXPECT_EQ(gdzie(), "A00101010010 A003/");
    nors.PoprzedniElement();
    EXPECT_EQ(gdzie(), "A00101010010 A002/");
    EXPECT_EQ(nors.PrzejdzDalej("A001-01-01-01-00"), "");  // an element step stays in its group
    EXPECT_EQ(gdzie(), "A00101010010 A003/");

    // Level 2 below element A001 of the second composite norm.
    nors.ZmienTryb(TZbNormS::kElementy2, "");
    ASSERT_TRUE(nors.ZnajdzElement("A001-01-01-02-00", "A001", "A001", ""));
    nors.PrzejdzDalej("A001-01-01-02-00");
    EXPECT_EQ(gdzie(), "A00101010020 A001/A002");
    nors.PoprzedniElement();
    EXPECT_EQ(gdzie(), "A00101010020 A001/A001");
}

TEST_F(ZbNorSServiceTest, OwnNamesAreWrittenOnlyWhenTheyChange) {
    TZbNorSN own;
    TZbNazNorm names;
    TZbNorS nors;
    nors.NorSNaz = &own;
    nors.NazNorm = &names;
    nors.FiltrujPoziom("A001-01-01-01-00", "", "", "");
    ASSERT_TRUE(own.ZnajdzElement("A001-01-01-01-00", "A001", "", ""));
    EXPECT_FALSE(own.ZnajdzElement("A001-01-01-01-00", "A002", "", ""));

    nors.First();
    EXPECT_NO_THROW(nors.UstawNazwe("Mur z cegły pełnej gr. 1 ceg."_cp));
    EXPECT_EQ(own.State(), TDataSetState::dsBrowse);
    // A new name needs an edit the server's read-only data set refuses.
    EXPECT_THROW(nors.UstawNazwe("Inna nazwa"), EDatabaseError);
    // Elements other than norms have no own names.
    nors.Next();
    EXPECT_NO_THROW(nors.UstawNazwe("Inna nazwa"));
}

TEST_F(ZbNorSServiceTest, ModifiedInputsOfAnElement) {
    TZbMater mater;
    TZbNorSM m;
    m.Mater = &mater;
    m.FiltrujElement("A001-01-01-01-00", "A001", "", "");
    m.Open();
    std::vector<std::string> seen;
    for (m.First(); !m.Eof(); m.Next()) seen.push_back(std::string(1, m.RodzajSrodka()) + " " + m.NazwaSrodka());
    EXPECT_EQ(seen, (std::vector<std::string>{"R Robotnik budowlany", "M Cegła budowlana pełna kl. 15"_cp}));
    m.FiltrujElement("A001-01-01-01-00", "A002", "", "");
    EXPECT_TRUE(m.IsEmpty());
}

TEST_F(ZbNorSServiceTest, LevelListOfCompositeCatalogues) {
    TZbNorS nors;
    nors.ZmienTryb(TZbNorm::kKatalogi, "");
    std::string symbol, name, unit;
    ASSERT_TRUE(nors.NastepnaGrupa(symbol, name, unit));
    EXPECT_EQ(symbol, "A001");
    EXPECT_EQ(name, "Elementy scalone - roboty murowe");
    ASSERT_TRUE(nors.NastepnaGrupa(symbol, name, unit));
    EXPECT_EQ(symbol, "A300");
    ASSERT_TRUE(nors.NastepnaGrupa(symbol, name, unit));
    EXPECT_EQ(symbol, "A301");
    EXPECT_FALSE(nors.NastepnaGrupa(symbol, name, unit));
}

TEST_F(ZbNorSServiceTest, ExcavationWidthRowOfATypeAndDiameter) {
    TZbNorBSW bsw;
    EXPECT_FALSE(TZbNorBSW::ZnajdzWierszBSW(bsw, "F", 0));
    const std::tuple<const char*, Extended, bool, const char*> cases[] = {
        {"F", 0.8L, true, "F 0.50"}, {"F", 1.5L, true, "F 1.00"}, {"F", 1.0L, true, "F 1.00"},
        {"G", 0.5L, true, "G 0.50"}, {"F", 0.3L, false, ""},      {"G", 0.3L, false, ""},
        {"H", 1.0L, false, ""}};
    for (const auto& [type, diameter, found, row] : cases) {
        ASSERT_EQ(TZbNorBSW::ZnajdzWierszBSW(bsw, type, diameter), found)
            << type << " " << static_cast<double>(diameter);
        if (!found) continue;
        char text[16];
        std::snprintf(text, sizeof text, "%s %.2f", bsw.FieldByName("A").AsString().c_str(),
                      static_cast<double>(bsw.FieldByName("D").AsFloat()));
        EXPECT_EQ(std::string(text), row);
    }
    // The row reached carries the widths.
    ASSERT_TRUE(TZbNorBSW::ZnajdzWierszBSW(bsw, "F", 0.8L));
    EXPECT_EQ(bsw.FieldByName("SP").AsFloat(), 0.6L);
}

}  // namespace
}  // namespace lurax
