// Composite elements: the structure checks that tell files of older versions (numeric
// positions, missing memo fields, quantities with fewer decimals) from foreign ones, and the
// conversions that bring them to the current layout.
#include "catalogs/zbioryNorS.h"

#include "support/TempDir.h"
#include "ZbioryDbfFixture.h"
#include "catalogs/dbase/DbfTable.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace lurax {
namespace {

namespace fs = std::filesystem;

// Writes composite-element files in several older shapes and checks what opening them reports and
// what the conversion leaves on disk. A description of the differences drives the building of a
// raw NORS file; a table object then opens it, and the outcome is compared either as a short text
// or record by record. The folders are global program state, set before the tables are made and
// reset after each case. Position texts are the thread through the cases: a number such as 7
// becomes A007, while zero and blank become empty.
TEST(NumerLP, OlderPositionTexts) {
    // The number is trimmed and padded to three digits behind an A, so " 12 " gives A012. A text
    // already in the new form comes back unchanged.
    const std::pair<const char*, const char*> przypadki[] = {
        {"7", "A007"}, {" 12 ", "A012"}, {"123", "A123"}, {"0", ""}, {"", ""}, {"  ", ""}, {"A007", "A007"},
    };
    for (const auto& [stary, nowy] : przypadki) EXPECT_EQ(NumerLP(stary), nowy) << stary;
}

// How an older NORS file differs from the current one.
struct TStaryNors {
    char lp = 'C';          // 'N' numeric positions, 'D' dates (a foreign file)
    int decimals = 5;       // of ILOSC
    bool wzor = true;       // has WZOR
    const char* lp1 = "7";  // the first record's first position
};

class ZbioryNorS : public ::testing::Test {
protected:
    ZbioryNorS() {
        // The folders must be set before a table object is made, since the table takes its path
        // from them.
        KatalogNorm = dir.Path() + "/";
        KatalogTmp = dir.Path() + "/tmp/";
        fs::create_directories(KatalogTmp);
    }
    // The folders are global; without the reset they would still point to this deleted directory
    // in later tests.
    ~ZbioryNorS() override { ResetProgramState(); }

    // A NORS file with three records; the first position of each is 7, 0 and empty.
    void StaryNors(const TStaryNors& s) {
        // Raw field numbers used further down follow from this order: the key takes 0 to 6, the
        // positions 7 to 9, and ILOSC is 14.
        std::vector<dbase::FieldDescriptor> f;
        const std::pair<const char*, int> klucz[] = {{"KAT", 4},  {"ROZ", 2},  {"TAB", 2}, {"KOL", 2},
                                                     {"WAR1", 1}, {"WAR2", 1}, {"PLUS", 1}};
        for (const auto& [n, w] : klucz) f.push_back(dbase::CharField(n, w));
        for (const char* lp : {"LP1", "LP2", "LP3"})
            f.push_back(s.lp == 'N'   ? dbase::NumField(lp, 4, 0)
                        : s.lp == 'D' ? dbase::DateField(lp)
                                      : dbase::CharField(lp, 4));
        f.push_back(dbase::CharField("TYP", 1));
        f.push_back(dbase::CharField("MOD", 1));
        f.push_back(dbase::CharField("SYMB", 13));
        f.push_back(dbase::CharField("SJM", 3));
        f.push_back(dbase::NumField("ILOSC", 13, s.decimals));
        // WZOR comes after ILOSC, so leaving it out does not shift the number 14 used for the
        // quantity.
        if (s.wzor) f.push_back(dbase::MemoField("WZOR"));
        f.push_back(dbase::MemoField("OPIS"));
        for (const char* w : {"WSPR", "WSPM", "WSPS"}) f.push_back(dbase::NumField(w, 6, 3));
        auto t = dbase::Table::Create(dir.Path() + "/NORS.DBF", f);
        // One value for each record: a real number, a zero and a blank, the last two of which the
        // conversion must both turn into an empty position.
        const char* lp1[] = {s.lp1, "0", ""};
        for (int i = 0; i < 3; ++i) {
            dbase::Record r = t->NewRecord();
            r.SetString(0, "0202");
            r.SetString(1, "01");
            r.SetString(2, "01");
            r.SetString(3, "0" + std::to_string(i + 1));
            if (s.lp == 'N') {
                // Written as text, because a blank numeric field has to be told from a stored
                // zero.
                r.SetString(7, lp1[i]);
                // The second position is 12 in all three records; the third is left blank.
                r.SetInteger(8, 12);
            } else if (s.lp == 'C') {
                r.SetString(7, "A00" + std::to_string(i + 1));
            }
            // Gives 1.125, 2.25 and 3.375, which fit into three decimals as well as five, so a
            // conversion must not change them.
            r.SetNumber(14, 1.125L * (i + 1));
            t->Append(r);
        }
        t->Close();
    }

    // The conversion a file needs, as "kind|description", or the exception's class.
    template <typename T>
    std::string Potrzeba() {
        // The table is local, so it is gone before the caller replaces the file. An exception of a
        // class not caught here passes on and fails the test.
        T t;
        try {
            t.Aktywuj();
            return "ok";
        } catch (const EZbioryKonwersja& e) {
            return std::to_string(e.Typ) + "|" + e.Opis;
        } catch (const EZbioryTypPola&) {
            return "EZbioryTypPola";
        }
    }

    test::TempDir dir;
};

TEST_F(ZbioryNorS, StructureChecksTellOlderFilesFromForeignOnes) {
    struct Przypadek {
        TStaryNors plik;
        std::string wynik;
    };
    // Kind 1 is the change of position types, kind 0 the other older layouts. Date positions
    // belong to no known layout and give a type error with no conversion offered.
    const Przypadek przypadki[] = {
        {{}, "ok"},
        {{'N', 5, true}, "1|" + "Wymagana zmiana typu pól LP"_cp},
        {{'C', 3, true}, "0|" + "Za mała liczba miejsc po przecinku pola ILOSC"_cp},
        {{'C', 5, false}, "0|Brak pola WZOR lub OPIS"},
        // Numeric positions without WZOR: one conversion of the positions adds the field too.
        {{'N', 5, false}, "1|" + "Wymagana zmiana typu pól LP"_cp},
        {{'D', 5, true}, "EZbioryTypPola"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wynik);
        fs::remove(dir.Path() + "/NORS.DBF");
        // The memo and index files go too, or a case could meet the texts or tags of the one
        // before.
        fs::remove(dir.Path() + "/NORS.DBT");
        fs::remove(dir.Path() + "/NORS.MDX");
        StaryNors(p.plik);
        EXPECT_EQ(Potrzeba<TNorSPozDBF>(), p.wynik);
    }
}

TEST_F(ZbioryNorS, NumericPositionsAreConvertedAndTheTagsMade) {
    // Combines three older traits: numeric positions, three decimals and no WZOR. A single
    // question must cover them together.
    StaryNors({'N', 3, false});
    // Answers yes to the questions and records their texts.
    test::TSkryptowanePytania tak(true);
    TNorSPozDBF t;
    t.OtworzLubUtworz();
    ASSERT_EQ(tak.Pytania.size(), 1u);
    EXPECT_NE(tak.Pytania[0].find("Wymagana zmiana typu pól LP"_cp), std::string::npos);

    ASSERT_TRUE(t.Active());
    EXPECT_EQ(t.IndexName(), "XNORS");
    ASSERT_EQ(t.IndexDefs().size(), 1u);
    EXPECT_EQ(t.IndexDefs()[0].expression, "KAT+ROZ+TAB+WAR1+KOL+WAR2+PLUS+LP1+LP2+LP3");
    // Field 7 is LP1, the first after the seven key fields; it must have become a character field.
    EXPECT_EQ(t.Tabela()->Fields()[7].type, 'C');
    dbase::FieldDescriptor ilosc;
    t.OpisPolaFizycznego("ILOSC", ilosc);
    EXPECT_EQ(ilosc.decimals, 5);
    EXPECT_TRUE(t.Tabela()->FieldIndex("WZOR") >= 0);

    std::vector<std::string> rekordy;
    for (t.First(); !t.Eof(); t.Next())
        rekordy.push_back(t.SymbolPelny() + "|" + t.PoleStr(TNorSPozDBF::LP1) + "|" + t.PoleStr(TNorSPozDBF::LP2) +
                          "|" + t.PoleStr(TNorSPozDBF::LP3));
    EXPECT_EQ(rekordy,
              (std::vector<std::string>{"0202010101   |A007|A012|", "0202010102   ||A012|", "0202010103   ||A012|"}));
    EXPECT_TRUE(fs::exists(dir.Path() + "/NORS.DB$"));

    // Opened again, the file is the class's own.
    t.Zamknij();
    // The table is closed first, as Potrzeba opens the same file with an object of its own.
    EXPECT_EQ(Potrzeba<TNorSPozDBF>(), "ok");
}

TEST_F(ZbioryNorS, APositionTooLargeForTheNewFieldStopsTheConversion) {
    // 1234 fits a numeric field of four digits, but with the letter A it would need five
    // characters where LP1 has four.
    StaryNors({'N', 5, true, "1234"});
    // The bytes are taken before the conversion, to prove that the failure loses nothing.
    const std::string stary = dbase::test::ReadFileBytes(dir.Path() + "/NORS.DBF");
    test::TSkryptowanePytania tak(true);
    TNorSPozDBF t;
    try {
        t.OtworzLubUtworz();
        ADD_FAILURE() << "no error";
    } catch (const EZbioryStruktura& e) {
        EXPECT_NE(e.Message().find("Nieprawidłowy numer pozycji: LP1 = 1234"_cp), std::string::npos);
    }
    // After the failure the untouched original is found under DB$, byte for byte.
    EXPECT_EQ(dbase::test::ReadFileBytes(dir.Path() + "/NORS.DB$"), stary);
}

TEST_F(ZbioryNorS, QuantitiesWithFewerDecimalsAreConverted) {
    StaryNors({'C', 3, true});
    test::TSkryptowanePytania tak(true);
    TNorSPozDBF t;
    t.OtworzLubUtworz();
    ASSERT_TRUE(t.Active());
    t.First();
    // Exact comparison works since 1.125 has an exact binary form and passes through the wider
    // field without rounding.
    EXPECT_EQ(t.PoleFloat(TNorSPozDBF::ILOSC), 1.125L);
    EXPECT_EQ(t.PoleStr(TNorSPozDBF::LP1), "A001");
    EXPECT_EQ(Potrzeba<TNorSPozDBF>(), "ok");
}

TEST_F(ZbioryNorS, OtherCompositeTablesCheckTheirOwnFields) {
    // NORSB without TYP; NORSN with numeric positions.
    std::vector<dbase::FieldDescriptor> klucz;
    for (const auto& [n, w] : std::initializer_list<std::pair<const char*, int>>{
             {"KAT", 4}, {"ROZ", 2}, {"TAB", 2}, {"KOL", 2}, {"WAR1", 1}, {"WAR2", 1}, {"PLUS", 1}})
        klucz.push_back(dbase::CharField(n, w));
    // Copies the bare key, so klucz can serve the second table as well.
    auto b = klucz;
    for (const char* lp : {"LP1", "LP2", "LP3"}) b.push_back(dbase::CharField(lp, 4));
    for (const char* p : {"D", "H", "S", "M", "PO", "OB"}) b.push_back(dbase::NumField(p, 4, 2));
    dbase::Table::Create(dir.Path() + "/NORSB.DBF", b)->Close();
    EXPECT_EQ(Potrzeba<TNorSDaneBDBF>(), "0|Brak pola TYP");

    auto n = klucz;
    // The width is 3 here and 4 in the NORS files above; the numeric type is what calls for the
    // conversion.
    for (const char* lp : {"LP1", "LP2", "LP3"}) n.push_back(dbase::NumField(lp, 3, 0));
    n.push_back(dbase::CharField("NAZWA", 59));
    dbase::Table::Create(dir.Path() + "/NORSN.DBF", n)->Close();
    EXPECT_EQ(Potrzeba<TNorSNazDBF>(), "1|" + "Wymagana zmiana typu pól LP"_cp);
    // A missing field that is no older layout is no conversion.
    fs::remove(dir.Path() + "/NORSN.DBF");
    // Takes off NAZWA, the last field added. With it gone the numeric positions no longer pass for
    // an older layout and raise a type error.
    n.pop_back();
    dbase::Table::Create(dir.Path() + "/NORSN.DBF", n)->Close();
    TNorSNazDBF t;
    EXPECT_THROW(t.Aktywuj(), EZbioryTypPola);
}

}  // namespace
}  // namespace lurax
