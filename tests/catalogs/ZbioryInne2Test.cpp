// The catalogue list WYK, the CPV dictionary and the PKPP indicators and lists.
#include "ZbioryInneFixture.h"

#include "catalogs/zbioryInne2.h"
#include "core/CpLiteral.h"

#include <memory>

namespace lurax {
namespace {

using test::ZbioryInneTest;

// Each test here builds a small table in the fixture's temporary folder and checks a lookup made
// on it. The table is created and opened with Nowa, rows are appended and posted, and the lookup
// then runs on the same open table. The PKPP tests share one set of rows, loaded by PkppTest
// before each test, so a changed row can alter the expected indicators, lists and ranges of
// several tests at once. SOH separates the columns of a list line.
const std::string SOH = "\x01";

TEST_F(ZbioryInneTest, WykGivesTheCoefficientOfTheSymbolsCatalogue) {
    TWykDBF wyk;
    Nowa(wyk);
    EXPECT_EQ(wyk.PelnaNazwa(), dir / "sys/WYK.DBF");
    ASSERT_EQ(wyk.Tabela()->FieldCount(), 13);  // the optional fields are created too
    const auto tagi = wyk.IndexDefs();
    ASSERT_EQ(tagi.size(), 2u);
    EXPECT_EQ(tagi[1].expression, "TY+KNR");
    // TY stays blank in these rows, so the lookup has to work with a blank first part of the key.
    // "02" is also the beginning of the other two catalogues, which shows up a search that stops
    // at a partial match.
    for (const auto& [knr, wspr] : {std::pair{"0202", 1.25L}, std::pair{"0203", 0.8L}, std::pair{"02", 3.0L}}) {
        wyk.Append();
        wyk.UstawPoleStr(TWykDBF::KNR, knr);
        wyk.UstawPoleFloat(TWykDBF::WSPR, wspr);
        wyk.Post();
    }
    struct {
        const char* symbol;
        Extended wynik;
    } przypadki[] = {
        {"0202-01-01-01", 1.25L},
        {"0203", 0.8L},
        {"02  -01", 3.0L},  // trimmed: the catalogue "02", not "0202"
        {"0299-01", 1},     // not listed
        {"", 1},
    };
    for (const auto& p : przypadki) EXPECT_NEAR(WspolczynnikWyk(wyk, p.symbol), p.wynik, 1e-9L) << p.symbol;
}

TEST_F(ZbioryInneTest, CpvFindsACodeByItsFirstEightCharacters) {
    TCpvDBF cpv;
    Nowa(cpv);
    for (const char* kod : {"45000000-7", "45100000-8", "45110000-1"}) {
        cpv.Append();
        cpv.UstawPoleStr(TCpvDBF::KOD, kod);
        cpv.Post();
    }
    // Only "45100000" is compared: the digit after the dash differs from the stored 8 and is
    // ignored.
    EXPECT_TRUE(cpv.ZnajdzKlucz("45100000-9"));
    EXPECT_EQ(cpv.PoleStr(TCpvDBF::KOD), "45100000-8");
    EXPECT_FALSE(cpv.ZnajdzKlucz("4510"));  // stands on 45100000-8, which is another code
    // Sorts after all three stored codes, so here there is not even a near match to reject.
    EXPECT_FALSE(cpv.ZnajdzKlucz("45200000"));
}

// Categories " kat1" .. " kat3" and a few codes:
//   1 buildings, 1.2 (categories 1-2), 1.2.1 one value, 1.2.2 a span, 1.2.3 two thresholds,
//   1.2.4 above the tested values, 1.2.5 categories 2-3; 2 and 2.1.
class PkppTest : public ZbioryInneTest {
protected:
    void SetUp() override {
        ZbioryInneTest::SetUp();
        tabela = std::make_unique<TPkppDBF>();  // after the folders are set
        Nowa(pkpp());
        // The category rows set the brackets of the range text. Their thresholds are 0, 500 and
        // 1000, so 700 lies between 500 and 1000; the 600 and 900 of the codes below do not count.
        Dodaj(" kat1", "", "", "", 0, 1.10L);
        Dodaj(" kat1", "", "", "", 500, 1.00L);
        Dodaj(" kat2", "", "", "", 0, 2.20L);
        Dodaj(" kat2", "", "", "", 500, 2.00L);
        Dodaj(" kat3", "", "", "", 1000, 3.30L);
        Dodaj("1", "Budynki", "", "", 0, 0);
        Dodaj("1.2", "Mieszkalne", "1", "2", 0, 0);
        Dodaj("1.2.1", "Jednorodzinne", "", "", 0, 1.5L);
        Dodaj("1.2.2", "Wielorodzinne", "", "", 0, 1.2L, 1.8L);
        Dodaj("1.2.3", "Zbiorowe", "", "", 0, 2.0L);
        Dodaj("1.2.3", "Zbiorowe", "", "", 600, 2.5L);
        Dodaj("1.2.4", "Hotele", "", "", 900, 3.0L);
        Dodaj("1.2.5", "Internaty", "2", "3", 0, 0);
        Dodaj("2", "Obiekty inżynierskie"_cp, "", "", 0, 0);
        Dodaj("2.1", "Drogi", "", "", 0, 4.0L);
    }

    // `prog` is the lowest value, in thousands of PLN, from which the row applies. A `max` of 0
    // means a single indicator, not a span, and an empty `kat` means the row refers to no
    // category.
    void Dodaj(const std::string& kod, const std::string& opis, const char* kat, const char* katMax, int prog,
               Extended min, Extended max = 0) {
        pkpp().Append();
        pkpp().UstawPoleStr(TPkppDBF::KOD, kod);
        pkpp().UstawPoleStr(TPkppDBF::OPIS, opis);
        pkpp().UstawPoleStr(TPkppDBF::KAT_PODST, kat);
        pkpp().UstawPoleStr(TPkppDBF::KAT_MAX, katMax);
        pkpp().UstawPoleInt(TPkppDBF::WART_MIN, prog);
        pkpp().UstawPoleFloat(TPkppDBF::WSK_MIN, min);
        pkpp().UstawPoleFloat(TPkppDBF::WSK_MAX, max);
        pkpp().Post();
    }

    static std::vector<std::string> Teksty(const std::vector<TLiniaPkpp>& l) {
        std::vector<std::string> t;
        for (const auto& x : l) t.push_back(x.Tekst + "#" + std::to_string(x.Obiekt));
        return t;
    }

    TPkppDBF& pkpp() { return *tabela; }
    // A pointer, because the table can be constructed only in SetUp, not together with the
    // fixture.
    std::unique_ptr<TPkppDBF> tabela;
};

// Code 1.2.3 has rows from 0 and from 600, so 700 gives 2.5 and 599 still gives 2.0. Code 1.2 has
// no indicator of its own and takes that of its lower category: 1.00 from 500 up, 1.10 below.
TEST_F(PkppTest, IndicatorIsThatOfTheHighestThresholdReached) {
    struct {
        const char* kod;
        Extended wartosc;
        Extended wynik;
    } przypadki[] = {
        {"1.2.3", 700, 2.5L}, {" 1.2.3 ", 599, 2.0L}, {"1.2.4", 700, 0},  // below its only threshold
        {"7.7", 5, 0},                                                    // unknown
        {"1.2", 700, 1.0L},   {"1.2", 100, 1.1L},                         // through category 1
    };
    for (const auto& p : przypadki) EXPECT_NEAR(WskaznikPkpp(pkpp(), p.kod, p.wartosc), p.wynik, 1e-9L) << p.kod;
}

TEST_F(PkppTest, ListOfAFullCodeShowsItsPartsItsSiblingsAndTheBracket) {
    std::string zakres;
    std::vector<TLiniaPkpp> lista;
    // The result is the zero-based position of the asked code in the list, here the fifth line.
    EXPECT_EQ(ListaPkpp(pkpp(), "1.2.3", 700, zakres, lista), 4);
    EXPECT_EQ(zakres, "od 500 do 1 000 tys. PLN");
    // 1.2.4 is left out, since its only threshold, 900, is above 700. In 1.2.5 the first five
    // characters are blank because category 1 is outside its span 2-3; category 2 gives 2.00, and
    // category 3 gives nothing below 1000.
    EXPECT_EQ(Teksty(lista),
              (std::vector<std::string>{
                  "1" + SOH + "Budynki#16",
                  "1.2" + SOH + "Mieszkalne#20",
                  "1.2.1" + SOH + "Jednorodzinne" + SOH + "1,50#9",
                  "1.2.2" + SOH + "Wielorodzinne" + SOH + "1,20 - 1,80#10",
                  "1.2.3" + SOH + "Zbiorowe" + SOH + "2,50#9",  // the higher threshold replaced it
                  "1.2.5" + SOH + "Internaty" + SOH + std::string(5, ' ') + " 2,00" + std::string(20, ' ') + "#11",
              }));
}

TEST_F(PkppTest, RangeTextFollowsTheValuesBracket) {
    const struct {
        Extended wartosc;
        std::string zakres;
    } przypadki[] = {{700, "od 500 do 1 000 tys. PLN"}, {100, "do 500 tys. PLN"}, {2000, "powyżej 1 000 tys. PLN"_cp}};
    for (const auto& p : przypadki) {
        std::string zakres;
        std::vector<TLiniaPkpp> lista;
        ListaPkpp(pkpp(), "1.2", p.wartosc, zakres, lista);
        EXPECT_EQ(zakres, p.zakres) << static_cast<double>(p.wartosc);
    }
}

TEST_F(PkppTest, ListOfAFirstPartOrOfAnUnknownCode) {
    std::string zakres = "stary";
    std::vector<TLiniaPkpp> lista;
    EXPECT_EQ(ListaPkpp(pkpp(), "2.9", 700, zakres, lista), -1);  // 2.9 is unknown: the lines under "2."
    // The old text is cleared, not kept, when the code is unknown.
    EXPECT_EQ(zakres, "");
    EXPECT_EQ(Teksty(lista), (std::vector<std::string>{"2" + SOH + "Obiekty inżynierskie"_cp + "#16",
                                                       "2.1" + SOH + "Drogi" + SOH + "4,00#5"}));

    // `lista` still holds the lines of the call before, so the exact comparison also proves that
    // they are replaced, not added to.
    EXPECT_EQ(ListaPkpp(pkpp(), "9", 700, zakres, lista), -1);  // the first level, without indicators
    EXPECT_EQ(Teksty(lista), (std::vector<std::string>{"1" + SOH + "Budynki" + SOH + "#0",
                                                       "2" + SOH + "Obiekty inżynierskie"_cp + SOH + "#0"}));
}

}  // namespace
}  // namespace lurax
