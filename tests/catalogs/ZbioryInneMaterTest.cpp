// The local materials and equipment catalogues: searches, long names, the older layout and
// the producers' field, and the removal of obsolete standard records.
#include "ZbioryInneFixture.h"

#include "catalogs/zbioryInne.h"
#include "core/CpLiteral.h"
#include "platform/CodePage.h"

namespace lurax {
namespace {

using test::ZbioryInneTest;

// Builds the materials and equipment tables in a temporary folder and checks how records are
// searched, named, converted and removed. Rows go in through this helper or a similar loop, and
// the results are read back through the table object as index/name pairs. Older or foreign files
// are written below the table classes, so that the first opening has to recognise their layout.
// The order of opening and closing matters in these cases, since the structure check and the
// repair of tags take place when a table is activated.
void Material(TMaterDBF& m, const std::string& inde, const std::string& nazwa, const std::string& nazwa2 = "") {
    m.Append();
    m.UstawPoleStr(TMaterDBF::INDE, inde);
    m.UstawPoleStr(TMaterDBF::NAZWA, nazwa);
    m.UstawPoleStr(TMaterDBF::NAZWA2, nazwa2);
    m.Post();
}

// Walks in the order of the current tag, or in file order when none is set, and leaves the table
// at its end. Field 1 is the index in both tables listed this way.
std::vector<std::string> IndeksyTabeli(TZbiorDBF& t) {
    std::vector<std::string> v;
    for (t.First(); !t.Eof(); t.Next()) v.push_back(t.PoleStr(1) + "/" + t.FieldByName("NAZWA").AsString());
    return v;
}

TEST_F(ZbioryInneTest, MaterCreatesItsTagsAndSearchesByIndexOrName) {
    TMaterDBF m;
    Nowa(m);
    EXPECT_EQ(m.PelnaNazwa(), dir / "cen/MATER.DBF");
    // Five tags exist, yet none is current after creation, so the first search below cannot use an
    // index.
    EXPECT_EQ(m.IndexName(), "");
    const auto tagi = m.IndexDefs();
    ASSERT_EQ(tagi.size(), 5u);
    EXPECT_EQ(tagi[1].condition, "SJM=\"   \" or INDE=\"10\"");
    Material(m, "1001001", "Cegła"_cp);
    Material(m, "1001002", "Beton");

    EXPECT_TRUE(m.ZnajdzKlucz(" 1001002 "));  // no current index: a scan
    EXPECT_EQ(m.PoleStr(TMaterDBF::NAZWA), "Beton");
    m.SetIndexName("INDE");
    EXPECT_TRUE(m.ZnajdzKlucz("1001001"));
    // Part of an index is no match: 100100 is the beginning of both stored numbers and still finds
    // nothing.
    EXPECT_FALSE(m.ZnajdzKlucz("100100"));
    m.SetIndexName("NAZWA");
    EXPECT_TRUE(m.ZnajdzKlucz("Cegła"_cp));
    EXPECT_EQ(m.PoleStr(TMaterDBF::INDE), "1001001");
    EXPECT_FALSE(m.ZnajdzKlucz("Ceg"));
}

TEST_F(ZbioryInneTest, LongNameOfAMaterialTakesTheLinesAboveIt) {
    TMaterDBF m;
    Nowa(m);
    Material(m, "10", "Grupa", "Grupa ceramiki");
    Material(m, "1001001", "Cegła"_cp, "Cegła pełna"_cp);
    Material(m, "1001002", "C1", "- kl. 10");
    Material(m, "1001003", "C2", "  25x12");
    Material(m, "1001004", "C3", "  38x18");
    Material(m, "1001005", "Bez opisu");
    const struct {
        int rekord;
        std::string dluga;
    } przypadki[] = {
        {1, "Grupa ceramiki"},               // a group: its NAZWA2
        {2, "Cegła pełna"_cp},               // a base name
        {3, "Cegła pełna kl. 10"_cp},        // a variant under it
        {5, "Cegła pełna kl. 10 38x18"_cp},  // a detail skips the detail above, takes the variant
        {6, "Bez opisu"},                    // no NAZWA2: the short name
    };
    for (const auto& p : przypadki) {
        m.First();
        // First stands on record 1, so record 5 is reached by a move of 4. No tag is current,
        // which keeps the moves in file order and equal to record numbers.
        m.MoveBy(p.rekord - 1);
        EXPECT_EQ(m.NazwaMaterialu(true), p.dluga) << p.rekord;
        EXPECT_EQ(m.RecNo(), p.rekord);  // the position is restored
    }
    m.First();
    // Record 3, index 1001002: the short form gives its own NAZWA and ignores the lines above.
    m.MoveBy(2);
    EXPECT_EQ(m.NazwaMaterialu(false), "C1");
    EXPECT_TRUE(m.JestMaterialem());
    m.First();
    // Record 1 has the two-digit index 10, a group and not a material.
    EXPECT_FALSE(m.JestMaterialem());
}

TEST_F(ZbioryInneTest, MaterOfTheOlderLayoutIsConverted) {
    // This layout has no NAZWA2, the field whose absence marks the file as convertible.
    StaryPlik(dir / "cen/MATER.DBF",
              {dbase::CharField("INDE", 8), dbase::CharField("SJM", 3), dbase::CharField("NAZWA", 40),
               dbase::CharField("SEKOC", 7), dbase::CharField("INDEOLD", 7), dbase::CharField("SYMMAT", 8),
               dbase::CharField("WM", 1)},
              2, [](dbase::Record& r, int i) {
                  // Fields of a raw record count from 0, whereas the table classes count from 1: 0
                  // here is INDE, which PoleStr(1) reads.
                  r.SetString(0, "100100" + std::to_string(i + 1));
                  r.SetString(2, "Stary " + std::to_string(i + 1));
              });
    TMaterDBF m;
    try {
        // Activation reports the needed conversion by exception and leaves the work to
        // OtworzLubUtworz below.
        m.Aktywuj();
        FAIL() << "no conversion asked";
    } catch (const EZbioryKonwersja& e) {
        EXPECT_EQ(e.Typ, 0);
        EXPECT_EQ(e.Opis, "Brak pola z nowymi nazwami");
    }
    m.OtworzLubUtworz(true);
    ASSERT_TRUE(m.Active());
    EXPECT_EQ(IndeksyTabeli(m), (std::vector<std::string>{"1001001/Stary 1", "1001002/Stary 2"}));
    EXPECT_EQ(m.Pole(TMaterDBF::NAZWA2).AsString(), "");
    // The file as it was before the conversion stays beside the new one with the extension DB$.
    EXPECT_TRUE(std::filesystem::exists(dir / "cen/MATER.DB$"));
}

TEST_F(ZbioryInneTest, MaterWithAnotherMissingFieldIsNotTakenForTheOlderLayout) {
    // NAZWA2 is missing here as well, but so are SJM and others, so its absence alone does not
    // make a file an older one.
    StaryPlik(dir / "cen/MATER.DBF", {dbase::CharField("INDE", 8), dbase::CharField("NAZWA", 40)}, 0, nullptr);
    TMaterDBF m;
    EXPECT_THROW(m.Aktywuj(), EZbioryBrakPola);
}

TEST_F(ZbioryInneTest, MaterWithProducersKeepsTheirMaterialsOutOfTheIndexTag) {
    {
        // The inner block ends the table object before its file is read raw and deleted.
        TMaterDBF m;
        Nowa(m);  // INDE without a condition
    }
    // A later version adds PROD: copy the declared fields and add it.
    std::vector<dbase::FieldDescriptor> pola;
    {
        auto t = dbase::Table::Open(dir / "cen/MATER.DBF");
        pola = t->Fields();
    }
    pola.push_back(dbase::CharField("PROD", 5));
    std::filesystem::remove(dir / "cen/MATER.DBF");
    // The index file has to go with the table, or the rebuilt file would meet the tags made
    // without a condition.
    std::filesystem::remove(dir / "cen/MATER.MDX");
    StaryPlik(dir / "cen/MATER.DBF", pola, 3, [](dbase::Record& r, int i) {
        r.SetString(0, "100100" + std::to_string(i + 1));
        // PROD was added last, after eight declared fields, so its raw number is 8. The middle
        // record alone, 1001002, gets a producer.
        r.SetString(8, i == 1 ? "PRD01" : "");
    });
    TMaterDBF m;
    m.Aktywuj();  // the missing tags are created, INDE with the condition
    std::string wyr, war;
    ASSERT_TRUE(m.OpisIndeksu("INDE", wyr, war));
    EXPECT_EQ(war, "PROD=\"     \"");
    m.SetIndexName("INDE");
    // The count follows the current tag: three records in the file, less the one with a producer.
    EXPECT_EQ(m.RecordCount(), 2);
    m.Zamknij();

    // An existing plain tag INDE is made conditional at the next opening.
    m.Aktywuj();
    m.UtworzIndeks("INDE", "INDE");
    m.Zamknij();
    // The tag is described from the closed table; opening it first would already have put the
    // condition back.
    ASSERT_TRUE(m.OpisIndeksu("INDE", wyr, war));
    EXPECT_EQ(war, "");
    m.Aktywuj();
    ASSERT_TRUE(m.OpisIndeksu("INDE", wyr, war));
    EXPECT_EQ(war, "PROD=\"     \"");
}

TEST_F(ZbioryInneTest, CompletingMaterAndSprzetRemovesObsoleteRecords) {
    TMaterDBF m;
    Nowa(m);
    // A record with neither index nor name is dropped, while the next one, with a name alone, is a
    // heading and stays. Placeholders go when both the name and a seven-digit number fit: 0000001
    // and 0000008 are removed, 00000010 has eight digits and is kept.
    Material(m, "", "");
    Material(m, "", "Nagłówek"_cp);
    Material(m, "0000001", "Materiał do modyfikacji"_cp);
    Material(m, "0000002", "Cement");
    Material(m, "0000008", "Materiał do modyfikacji"_cp);
    Material(m, "00000010", "Materiał do modyfikacji"_cp);  // not a placeholder
    m.UzupelnijZbior();
    EXPECT_EQ(m.IndexName(), "");
    EXPECT_EQ(IndeksyTabeli(m),
              (std::vector<std::string>{"/Nagłówek"_cp, "0000002/Cement", "00000010/Materiał do modyfikacji"_cp}));

    TSprzetDBF s;
    EXPECT_EQ(s.PelnaNazwa(), dir / "cen/SPRZET.DBF");
    Nowa(s);
    const struct {
        const char* inde;
        const char* nazwa;
        // SEKOC decides for equipment without an index: "Pusty" has a name but no code and is
        // removed, "Z kodem" is kept for its 12345.
        const char* sekoc;
    } rekordy[] = {
        {"", "Pusty", ""}, {"", "Z kodem", "12345"}, {"00001", "Sprzęt do modyfikacji", ""}, {"00002", "Dźwig", ""}};
    for (const auto& r : rekordy) {
        s.Append();
        s.UstawPoleStr(TSprzetDBF::INDE, r.inde);
        // The literals are UTF-8 and the table holds code-page text, hence the conversion before
        // storing.
        s.UstawPoleStr(TSprzetDBF::NAZWA, FromUtf8(r.nazwa));
        s.UstawPoleStr(TSprzetDBF::SEKOC, r.sekoc);
        s.Post();
    }
    s.Zamknij();
    s.UzupelnijZbior();  // opens and closes the table itself
    EXPECT_FALSE(s.Active());
    s.Aktywuj();
    EXPECT_EQ(IndeksyTabeli(s), (std::vector<std::string>{"/Z kodem", "00002/Dźwig"_cp}));
}

}  // namespace
}  // namespace lurax
