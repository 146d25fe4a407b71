// The local table base: opening or creating after the question, conversion with the previous
// data kept beside the new file, and the table data set's browsing and editing.
#include "ZbioryDbfFixture.h"

#include "catalogs/dbase/DbfTable.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Kody.h"

#include <gtest/gtest.h>

#include <functional>

using namespace lurax;
using lurax::dbase::test::ReadFileBytes;
using lurax::dbase::test::TempDir;
using lurax::test::Dodaj;
using lurax::test::PolaTestowe;
using lurax::test::TSkryptowanePytania;
using lurax::test::TTestowa;
namespace fs = std::filesystem;

namespace {

// An older file: INDE only 6 wide, OPIS a text field, no WM and no UWAGI.
void StaryPlik(const fs::path& path) {
    auto t = dbase::Table::Create(
        path, {dbase::CharField("INDE", 6), dbase::NumField("NR", 6, 0), dbase::NumField("CENA", 12, 2),
               dbase::DateField("DATA"), dbase::BinaryField("DANE"), dbase::CharField("OPIS", 30),
               dbase::CharField("WM", 1)});
    // Record numbers its fields from 0 while the table object numbers them from 1, so slot 5 here
    // is read back as PoleStr(6). The first record becomes R1, 10 and "Opis 1".
    for (int i = 1; i <= 3; ++i) {
        dbase::Record r = t->NewRecord();
        r.SetString(0, "R" + std::to_string(i));
        r.SetInteger(1, i * 10);
        r.SetString(5, "Opis "_cp + std::to_string(i));
        t->Append(r);
    }
}

// Makes the conversion observable: Kroki logs the hooks before and after it, Uzupelnienia counts
// the requests for standard records, and WTrakcie runs just before the records are copied.
// PsujKopie throws after the base has copied them, so the failure arrives with the new file
// already filled.
class TZKonwersja : public TTestowa {
public:
    using TTestowa::TTestowa;
    bool PsujKopie = false;
    int Uzupelnienia = 0;
    std::vector<std::string> Kroki;
    void PrzedKonwersja(std::int32_t) override { Kroki.push_back("przed"); }
    void PoKonwersji(std::int32_t) override { Kroki.push_back("po"); }
    std::function<void()> WTrakcie;
    void KonwersjaStruktPrzenies(std::int32_t typ, TZbiorDBF& zrodlo) override {
        if (WTrakcie) WTrakcie();
        TZbiorDBF::KonwersjaStruktPrzenies(typ, zrodlo);
        if (PsujKopie) throw EZbiory("kopia przerwana");
    }
    void UzupelnijZbior() override { ++Uzupelnienia; }
};

// Sets the program-wide temporary folder for one test. The destructor body clears the path before
// the member dir is destroyed, so KatalogTmp does not name a folder whose owner is gone.
struct TmpFolder {
    TempDir dir;
    TmpFolder() { KatalogTmp = dir.Path() + "/"; }
    ~TmpFolder() { KatalogTmp.clear(); }
};

}  // namespace

TEST(ZbioryDbfKonwersja, ConversionCopiesRecordsAndKeepsThePreviousFilesAsBackup) {
    TempDir dir;
    TmpFolder tmp;
    StaryPlik(dir / "TEST.DBF");
    const std::string stary = ReadFileBytes(dir / "TEST.DBF");

    TSkryptowanePytania tak(true);
    TZKonwersja t(dir.Path());
    t.OtworzLubUtworz();
    ASSERT_EQ(tak.Pytania.size(), 1u);
    // The box is recorded as caption, a bar, then text. INDE grows from 6 to 8 and OPIS turns from
    // text to memo. The absent UWAGI gets no note because it is declared optional.
    EXPECT_EQ(tak.Pytania[0], "Zbiór: "_cp + (dir / "TEST.DBF") +
                                  "|INDE - zmiana rozmiaru (6->8)\r\nOPIS - zmiana typu (String->Memo)\r"
                                  "Czy wykonać teraz konwersję do nowego formatu ?"_cp);
    EXPECT_EQ(t.Kroki, (std::vector<std::string>{"przed", "po"}));
    EXPECT_EQ(t.Uzupelnienia, 1);

    ASSERT_TRUE(t.Active());
    EXPECT_EQ(t.Tabela()->Fields()[0].length, 8);
    EXPECT_EQ(t.Tabela()->Fields()[5].type, 'M');
    EXPECT_EQ(t.RecordCount(), 3);
    t.First();
    EXPECT_EQ(t.PoleStr(1), "R1");
    EXPECT_EQ(t.PoleInt(2), 10);
    EXPECT_EQ(t.PoleStr(6), "Opis 1"_cp);
    // The backup is the old file byte for byte, not a rewritten copy.
    EXPECT_EQ(ReadFileBytes(dir / "TEST.DB$"), stary);
    EXPECT_FALSE(fs::exists(tmp.dir / "TEST.DBF"));
}

TEST(ZbioryDbfKonwersja, AFailedCopyKeepsTheOldDataAndAddsNoStandardRecords) {
    TempDir dir;
    TmpFolder tmp;
    StaryPlik(dir / "TEST.DBF");
    const std::string stary = ReadFileBytes(dir / "TEST.DBF");

    TZKonwersja t(dir.Path());
    t.PsujKopie = true;
    // The second argument says that no backup is wanted, yet the old file must stay because the
    // copy did not finish.
    EXPECT_THROW(t.Konwersja(0, false), EZbiory);
    EXPECT_EQ(t.Kroki, (std::vector<std::string>{"przed", "po"}));  // PoKonwersji runs anyway
    EXPECT_EQ(t.Uzupelnienia, 0);
    EXPECT_EQ(ReadFileBytes(dir / "TEST.DB$"), stary);
    EXPECT_TRUE(fs::exists(dir / "TEST.DBF"));  // the new (possibly incomplete) file
}

TEST(ZbioryDbfKonwersja, TheBackupLiesBesideTheTableWhileTheRecordsAreCopied) {
    TempDir dir;
    TmpFolder tmp;
    StaryPlik(dir / "TEST.DBF");
    const std::string stary = ReadFileBytes(dir / "TEST.DBF");
    TZKonwersja t(dir.Path());
    // Were the program to end here, the old data would already be safe beside the table,
    // and nothing of it would sit in the temporary folder that is deleted at the exit.
    bool sprawdzone = false;
    t.WTrakcie = [&] {
        EXPECT_EQ(ReadFileBytes(dir / "TEST.DB$"), stary);
        EXPECT_TRUE(fs::is_empty(tmp.dir.Path()));
        sprawdzone = true;
    };
    t.Konwersja(0, false);
    // Without this flag the test would pass even if the hook, and the checks inside it, had never
    // run.
    EXPECT_TRUE(sprawdzone);
    EXPECT_EQ(t.RecordCount(), 3);
    // Without a backup wanted, a conversion that went well leaves no old files at all.
    EXPECT_FALSE(fs::exists(dir / "TEST.DB$"));
    EXPECT_FALSE(fs::exists(dir / "TEST$K.DBF"));
}

TEST(ZbioryDbfKonwersja, UnknownConversionKindOfTheBaseIsAProgrammingError) {
    TempDir dir;
    TmpFolder tmp;
    StaryPlik(dir / "TEST.DBF");
    TTestowa t(dir.Path());
    try {
        // The base class copies for kind 0. Any further kind belongs to a derived class, and
        // TTestowa handles none. The old file has been set aside by the time the error is raised,
        // which the last check relies on.
        t.Konwersja(3, true);
        FAIL();
    } catch (const EZbioryInternal& e) {
        EXPECT_EQ(
            e.Message(),
            "TZbiorDBF.KonwersjaStruktPrzenies - zły typ_konw\r(powinno to być obsłużone już w klasie pochodnej)"_cp);
    }
    EXPECT_TRUE(fs::exists(dir / "TEST.DB$"));
}

TEST(ZbioryDbfKonwersja, MissingFileIsCreatedOnYesAndAbortsSilentlyOnNo) {
    TempDir dir;
    {
        // The block matters: the destructor clears the program-wide prompter, so this one has to
        // be gone before the next one installs itself.
        TSkryptowanePytania nie(false);
        TTestowa t(dir.Path());
        EXPECT_THROW(t.OtworzLubUtworz(), EAbort);
        ASSERT_EQ(nie.Pytania.size(), 1u);
        EXPECT_NE(nie.Pytania[0].find("Nie znaleziono pliku: \r "_cp + AnsiLowerCase((dir / "TEST.DBF"))),
                  std::string::npos);
        EXPECT_FALSE(fs::exists(dir / "TEST.DBF"));
    }
    TSkryptowanePytania tak(true);
    TTestowa t(dir.Path());
    t.OtworzLubUtworz();
    EXPECT_TRUE(t.Active());
    EXPECT_EQ(t.IndexDefs().size(), 4u);
}

TEST(ZbioryDbfKonwersja, ADamagedStructureIsRecreatedKeepingThePreviousFiles) {
    TempDir dir;
    auto fields = PolaTestowe();
    // A date where a number is declared cannot be converted, so the table is made anew and the old
    // files are set aside, the memo file included, as TEST.DT$.
    fields[2] = dbase::DateField("CENA");
    dbase::Table::Create(dir / "TEST.DBF", fields)->Close();
    const std::string stary = ReadFileBytes(dir / "TEST.DBF");
    TTestowa t(dir.Path());
    t.OtworzLubUtworz(true);
    EXPECT_TRUE(t.Active());
    EXPECT_EQ(t.Tabela()->Fields()[2].type, 'N');
    EXPECT_EQ(ReadFileBytes(dir / "TEST.DB$"), stary);
    EXPECT_TRUE(fs::exists(dir / "TEST.DT$"));
}

TEST(ZbioryDbfKonwersja, TableBrowsingRangesFiltersBookmarksAndInsertionAfter) {
    TempDir dir;
    TTestowa t(dir.Path());
    t.UtworzZbior();
    t.Aktywuj();
    // The digit of the key becomes NR and a leading B sets WM, so "B2" is stored as B2, 2, true.
    // B3 comes last on purpose, to tell index order from record order.
    for (const char* k : {"A1", "B1", "B2", "C1", "B3"}) Dodaj(t, k, k[1] - '0', k[0] == 'B');

    t.SetIndexName("INDE");
    // The bounds are shorter than the 8-character key and match by their beginning, so B to B
    // takes in B1, B2 and B3.
    t.SetRange({std::string("B")}, {std::string("B")});
    std::string seen;
    for (t.First(); !t.Eof(); t.Next()) seen += t.PoleStr(1) + ",";
    EXPECT_EQ(seen, "B1,B2,B3,");
    t.CancelRange();
    EXPECT_EQ(t.RecordCount(), 5);

    t.SetFilterText("NR=1");
    t.SetFiltered(true);
    // A1, B1 and C1 have NR equal to 1.
    EXPECT_EQ(t.RecordCount(), 3);
    t.Resetuj();  // filter off, first tag current
    EXPECT_EQ(t.RecordCount(), 5);

    EXPECT_TRUE(t.ZnajdzKlucz("B2"));
    EXPECT_EQ(t.PoleStr(1), "B2");
    const auto mark = t.GetBookmark();
    t.First();
    t.GotoBookmark(mark);
    EXPECT_EQ(t.PoleStr(1), "B2");

    t.SetKey();
    t.UstawPoleKlucza("INDE", std::string("C1"));
    EXPECT_TRUE(t.GotoKey());
    EXPECT_EQ(t.PoleInt(2), 1);
    EXPECT_FALSE(t.FindKey({std::string("Z")}));
    // A failed search leaves the table on the record where it stood.
    EXPECT_EQ(t.PoleStr(1), "C1");

    t.FindKey({std::string("B1")});
    t.WstawPo();  // before B2
    // In INDE order B2 follows B1, so the new record goes in before B2 and the flag is set.
    // Cancelling returns to B1, where the insertion began.
    EXPECT_TRUE(t.WstawionoPrzed);
    t.AnulujWstawienie();
    EXPECT_EQ(t.PoleStr(1), "B1");
    t.Last();
    t.WstawPo();  // at the end: appended
    EXPECT_FALSE(t.WstawionoPrzed);
    t.UstawPoleStr(1, "D1");
    t.Post();
    EXPECT_EQ(t.RecordCount(), 6);

    EXPECT_TRUE(t.FindKey({std::string("B2")}));
    t.Delete();
    // After a deletion the next record in index order becomes current.
    EXPECT_EQ(t.PoleStr(1), "B3");
    EXPECT_EQ(t.RecordCount(), 5);
    EXPECT_EQ(t.LiczbaRekordowPliku(), 6);  // deleted records still take their place
}
