// The local table base: creation, structure checks, index repair, tags, numbered fields,
// numbers and a file held by another process.
#include "ZbioryDbfFixture.h"

#include "catalogs/dbase/DbfSettings.h"
#include "catalogs/dbase/DbfTable.h"
#include "catalogs/dbase/DbfValue.h"
#include "core/CpLiteral.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace lurax;
using lurax::dbase::test::TempDir;
using lurax::test::Dodaj;
using lurax::test::PolaTestowe;
using lurax::test::TTestowa;
namespace fs = std::filesystem;

namespace {

// Tests the local table base through the small TTestowa table, from creating files to sharing them
// with another process. MakeFile writes a table of a chosen structure and closes it at once, so
// that a test can open a file that departs from the declaration. The tests then look at the result
// from two sides: through the numbered fields and tags, and through the raw bytes of the files.
// Table objects often live in inner blocks, because the files are changed or compared once those
// objects have let go of them.
void MakeFile(const fs::path& path, std::vector<dbase::FieldDescriptor> fields) {
    dbase::Table::Create(path, std::move(fields))->Close();
}

std::uint8_t HeaderByte(const fs::path& path, int offset) {
    // at() throws when the file is shorter than the offset, and the cast keeps bytes above 127
    // from turning negative.
    return static_cast<std::uint8_t>(dbase::test::ReadFileBytes(path).at(static_cast<std::size_t>(offset)));
}

}  // namespace

TEST(ZbioryDbf, CreationMakesEveryDeclaredKindAndTagAndValuesRoundTrip) {
    TempDir dir;
    // The SUB folder does not exist yet; creating the table makes it.
    TTestowa t(dir / "SUB");
    t.UtworzZbior();
    t.Aktywuj();

    const auto& f = t.Tabela()->Fields();
    ASSERT_EQ(f.size(), 8u);
    const std::string kinds = {f[0].type, f[1].type, f[2].type, f[3].type, f[4].type, f[5].type, f[6].type, f[7].type};
    EXPECT_EQ(kinds, "CNNDBMCC");
    EXPECT_EQ(f[0].length, 8);
    EXPECT_EQ(f[2].length, 12);
    EXPECT_EQ(f[2].decimals, 2);
    EXPECT_EQ(t.Tabela()->MemoBlockSize(), 64);
    EXPECT_EQ(t.Tabela()->Header().languageDriver, dbase::kLanguageDriver852);
    EXPECT_EQ(t.IndexDefs().size(), 4u);

    t.Append();
    t.UstawPoleStr(1, "Żółw"_cp);
    t.UstawPoleInt(2, 42);
    t.UstawPoleFloat(3, 12.345L);
    t.Pole(4).SetAsFloat(dbase::DateFromYmd(2024, 2, 29));
    // The length is given because the data starts with a zero byte, where a plain literal would
    // end and leave an empty string.
    t.PoleBlob(5).SetAsString(std::string("\x00\x01\xFF", 3));
    t.UstawPoleStr(6, "Długi opis"_cp);
    t.UstawPoleBool(7, true);
    t.Post();
    // The values are read back after closing, so they come from the files and not from the edit
    // buffer.
    t.Zamknij();

    t.Aktywuj();
    EXPECT_EQ(t.PoleStr(1), "Żółw"_cp);
    EXPECT_EQ(t.PoleInt(2), 42);
    EXPECT_NEAR(t.PoleFloat(3), 12.35L, 1e-12L);  // stored with 2 decimals
    EXPECT_EQ(t.Pole(4).AsFloat(), dbase::DateFromYmd(2024, 2, 29));
    EXPECT_EQ(t.BlobData(t.PoleBlob(5)), std::string("\x00\x01\xFF", 3));
    EXPECT_EQ(t.PoleStr(6), "Długi opis"_cp);
    EXPECT_TRUE(t.PoleBool(7));
    // Asking for blob access to a text field is a programming error, not an empty result.
    EXPECT_THROW(t.PoleBlob(1), EZbioryInternal);
    // The file keeps code page 852.
    dbase::Record raw = t.Tabela()->Read(1);
    // The four letters take one byte each in both code pages, so the first four bytes hold the
    // word and the rest of the 8-wide field is left out.
    EXPECT_EQ(raw.GetRaw(0).substr(0, 4), dbase::Translate("Żółw"_cp, CodePage::Cp1250, CodePage::Cp852));
}

TEST(ZbioryDbf, FieldNumbersOutsideTheDeclarationAndMissingOptionalFields) {
    TempDir dir;
    auto fields = PolaTestowe();
    fields.pop_back();  // no UWAGI
    MakeFile(dir / "TEST.DBF", fields);
    TTestowa t(dir.Path());
    t.Aktywuj();
    // Pola counts from 0, so this is field 8. A missing optional field does not stop the opening;
    // it gets -1, and using it raises an error whose text differs from the one for a number
    // outside the declaration.
    EXPECT_EQ(t.Pola[7].NrPola, -1);
    try {
        t.Pole(8);
        FAIL();
    } catch (const EZbioryInternal& e) {
        EXPECT_EQ(e.Message(), "TTestowa - Odwołanie do pola o nieprawidłowym numerze (8->-1)"_cp);
    }
    try {
        t.Pole(9);
        FAIL();
    } catch (const EZbioryInternal& e) {
        EXPECT_EQ(e.Message(), "TTestowa - Odwołanie do pola o numerze 9"_cp);
    }
}

TEST(ZbioryDbf, StructureChecksOfAnExistingFile) {
    struct Case {
        const char* what;
        std::function<void(std::vector<dbase::FieldDescriptor>&)> change;
        std::string opis;  // expected conversion notes; empty: opens (or another error)
        std::string blad;  // expected detail of a structure error
    };
    // Each case changes the structure in one way. A field wider than declared loses nothing and
    // opens as it is, a narrower one or a swap of text and memo asks for conversion, and a wrong
    // type or a missing required field is a structure error.
    const std::vector<Case> cases = {
        {"wider text", [](auto& f) { f[0] = dbase::CharField("INDE", 10); }, "", ""},
        {"narrower text", [](auto& f) { f[0] = dbase::CharField("INDE", 6); }, "INDE - zmiana rozmiaru (6->8)", ""},
        {"memo for text and text for memo",
         [](auto& f) {
             // The name is in small letters on purpose: it still matches OPIS, and the note shows
             // the declared spelling.
             f[5] = dbase::CharField("opis", 50);
             f[6] = dbase::MemoField("WM");
         },
         "OPIS - zmiana typu (String->Memo)\r\nWM - zmiana typu (Memo->String)", ""},
        {"date for a number", [](auto& f) { f[2] = dbase::DateField("CENA"); }, "", "Nieprawidłowy typ pola: CENA"_cp},
        {"required field missing", [](auto& f) { f.erase(f.begin()); }, "", "Brak pola: INDE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto fields = PolaTestowe();
        c.change(fields);
        MakeFile(dir / "TEST.DBF", fields);
        TTestowa t(dir.Path());
        try {
            t.Aktywuj();
            // Reached when no error was raised, which is right just for the case that expects
            // neither notes nor an error text.
            EXPECT_TRUE(c.opis.empty() && c.blad.empty());
            EXPECT_TRUE(t.Active());
        } catch (const EZbioryKonwersja& e) {
            EXPECT_EQ(e.Typ, 0);
            EXPECT_EQ(e.Opis, c.opis);
            EXPECT_EQ(e.Message(), "Wymagana konwersja zbioru");
        } catch (const EZbioryStruktura& e) {
            EXPECT_EQ(e.Message(), "TTestowa - " + (dir / "TEST.DBF") + "\r" + c.blad);
            EXPECT_FALSE(t.Active());
        }
    }
}

TEST(ZbioryDbf, AMissingIndexFileIsRebuiltAndAnUndeclaredOneRemoved) {
    TempDir dir;
    {
        TTestowa t(dir.Path());
        t.UtworzZbior();
        t.Aktywuj();
        Dodaj(t, "B", 2, true);
        // The small letter matters: the search for "A" below finds this record through XUP, whose
        // key is Upper(INDE).
        Dodaj(t, "a", 1, false);
        Dodaj(t, "C", 3, true);
    }
    const fs::path mdx = dir / "TEST.MDX";
    ASSERT_TRUE(fs::exists(mdx));
    // Byte 28 of the table header tells whether an index file belongs to the table. It stays 1
    // when that file is deleted from outside, and the last part of the test starts from that
    // mismatch.
    EXPECT_EQ(HeaderByte(dir / "TEST.DBF", 28), 1);

    // Declared tags: the missing index file comes back with every tag.
    fs::remove(mdx);
    TTestowa t(dir.Path());
    t.Aktywuj();
    EXPECT_TRUE(fs::exists(mdx));
    t.SetIndexName("XUP");
    EXPECT_TRUE(t.FindKey({std::string("A")}));
    EXPECT_EQ(t.PoleInt(2), 1);
    t.Zamknij();

    // No declared tags and a file without its index: the header flag is cleared.
    fs::remove(mdx);
    ASSERT_EQ(HeaderByte(dir / "TEST.DBF", 28), 1);
    TTestowa bez(dir.Path());
    // With no tags declared there is nothing to rebuild, so opening settles the mismatch by
    // clearing the flag and makes no index file.
    bez.BezIndeksow();
    bez.Otworz();
    EXPECT_EQ(HeaderByte(dir / "TEST.DBF", 28), 0);
    EXPECT_FALSE(fs::exists(mdx));
}

TEST(ZbioryDbf, DamagedIndexFileIsRebuiltWithoutAQuestion) {
    TempDir dir;
    {
        TTestowa t(dir.Path());
        t.UtworzZbior();
        t.Aktywuj();
        Dodaj(t, "X", 1);
    }
    // A hundred equal bytes are no index at all, yet the file exists, so this is a different case
    // from a missing one.
    dbase::test::WriteFileBytes(dir / "TEST.MDX", std::string(100, '\x07'));
    TTestowa t(dir.Path());
    t.Aktywuj();
    // The rebuilding state must be over once the table is open.
    EXPECT_FALSE(t.Reindeksowanie);
    EXPECT_EQ(t.IndexDefs().size(), 4u);
    EXPECT_TRUE(t.FindKey({std::string("X")}));
}

// A table opened read-only keeps its files byte for byte and its mode bits, whatever its
// index is like (missing, damaged, lacking a declared tag): the index is built in memory.
TEST(ZbioryDbf, AReadOnlyTableIsNeverModified) {
    const std::vector<std::pair<const char*, std::function<void(const TempDir&)>>> przypadki = {
        {"sound", [](const TempDir&) {}},
        {"index file missing", [](const TempDir& d) { fs::remove(d / "TEST.MDX"); }},
        {"index file damaged",
         [](const TempDir& d) { dbase::test::WriteFileBytes(d / "TEST.MDX", std::string(100, '\x07')); }},
    };
    for (const auto& [opis, zepsuj] : przypadki) {
        SCOPED_TRACE(opis);
        TempDir dir;
        {
            TTestowa t(dir.Path());
            t.BezIndeksow();  // only some of the declared tags in the file
            // The file gets the INDE tag alone, so even the sound case lacks XUP, which the
            // read-only object declares and uses.
            t.Indeksy = {"INDE=INDE"};
            t.UtworzZbior();
            t.Aktywuj();
            Dodaj(t, "B", 2);
            Dodaj(t, "a", 1);
        }
        zepsuj(dir);
        fs::permissions(dir / "TEST.DBF", fs::perms::owner_read | fs::perms::group_read);
        // Gathers bytes and mode bits of the table, memo and index files into one string, with "-"
        // for a missing file. An index file that appeared during reading would therefore change
        // the result as well.
        auto stan = [&] {
            std::string bajty;
            for (const char* plik : {"TEST.DBF", "TEST.DBT", "TEST.MDX"}) {
                const fs::path p = dir / plik;
                bajty += fs::exists(p) ? dbase::test::ReadFileBytes(p) +
                                             std::to_string(static_cast<int>(fs::status(p).permissions()))
                                       : std::string("-");
                bajty += '|';
            }
            return bajty;
        };
        const std::string przed = stan();
        {
            // The block closes the table before the files are compared, so a write made on closing
            // would be noticed too.
            TTestowa t(dir.Path());
            t.ReadOnly = true;
            t.Aktywuj();
            t.SetIndexName("XUP");
            EXPECT_TRUE(t.FindKey({std::string("A")}));
            // The record was stored as "a" with NR 1, so reaching it by "A" proves that the
            // in-memory index evaluates the expression.
            EXPECT_EQ(t.PoleInt(2), 1);
        }
        EXPECT_EQ(stan(), przed);
        fs::permissions(dir / "TEST.DBF", fs::perms::owner_write, fs::perm_options::add);
    }
}

TEST(ZbioryDbf, TagKindsFollowTheDeclarationText) {
    TempDir dir;
    TTestowa t(dir.Path());
    t.UtworzZbior();
    t.Aktywuj();
    Dodaj(t, "B", 2, true);
    Dodaj(t, "A", 1, false);
    Dodaj(t, "C", 3, true);

    struct Case {
        const char* tag;
        const char* wyrazenie;
        const char* warunek;
    };
    // The declaration text is split at the bar: INDE|WM="T" gives the key INDE and the condition
    // WM="T". Without a bar the condition is empty.
    for (const Case& c : {Case{"INDE", "INDE", ""}, Case{"XUP", "Upper(INDE)", ""}, Case{"XWM", "INDE", "WM=\"T\""}}) {
        std::string w, k;
        EXPECT_TRUE(t.OpisIndeksu(c.tag, w, k)) << c.tag;
        EXPECT_EQ(w, c.wyrazenie);
        EXPECT_EQ(k, c.warunek);
    }
    std::string w = "x", k = "y";
    EXPECT_FALSE(t.OpisIndeksu("BRAK", w, k));
    // Both strings held text before the call, so an unknown tag clears them and old content cannot
    // pass for a description.
    EXPECT_EQ(w + k, "");

    t.SetIndexName("XWM");  // the subset holds only records meeting the condition
    // B and C were stored with WM true and A with false, so two records remain and B comes first.
    EXPECT_EQ(t.RecordCount(), 2);
    t.First();
    EXPECT_EQ(t.PoleStr(1), "B");

    t.UtworzIndeks("XUP", "NR");  // an existing tag is replaced
    t.Zamknij();
    // The new key is read back after closing, which shows that the replacement reached the file.
    EXPECT_TRUE(t.OpisIndeksu("XUP", w, k));
    EXPECT_EQ(w, "NR");
}

TEST(ZbioryDbf, ANewTableInAFolderThatCannotBeMadeNamesTheFolder) {
    TempDir dir;
    // PLIK is an ordinary file, so a folder beneath it cannot be made whatever rights the user
    // running the test has.
    dbase::test::WriteFileBytes(dir / "PLIK", "x");
    TTestowa t(dir / ("PLIK"
                      "/"
                      "SUB"));
    try {
        t.UtworzZbior();
        FAIL();
    } catch (const EZbiory& e) {
        EXPECT_EQ(e.Message(), "Brak dostępu do katalogu \""_cp +
                                   (dir / ("PLIK"
                                           "/"
                                           "SUB")) +
                                   "\"");
    }
}

TEST(ZbioryDbf, NextNumberAndRecordCountOfTheFile) {
    TempDir dir;
    TTestowa t(dir.Path());
    EXPECT_EQ(t.LiczbaRekordowPliku(), 0);  // no file
    t.UtworzZbior();
    t.Aktywuj();
    EXPECT_EQ(t.NastepnyNumer("NR"), 1);
    // A blank field name gives -1, while an empty table gives 1 as the first number.
    EXPECT_EQ(t.NastepnyNumer("  "), -1);
    Dodaj(t, "A", 3);
    Dodaj(t, "B", 7);
    Dodaj(t, "C", 5);
    t.SetIndexName("INDE");
    t.First();
    t.Next();  // on "B"
    // The highest NR is 7, held by neither the last record nor the largest count, so 8 shows that
    // the maximum is taken. The search must give back the tag and the position, as the next checks
    // require.
    EXPECT_EQ(t.NastepnyNumer("NR"), 8);
    EXPECT_EQ(t.IndexName(), "INDE");
    EXPECT_EQ(t.PoleStr(1), "B");  // back where it was
    EXPECT_EQ(t.LiczbaRekordowPliku(), 3);
    t.Zamknij();
    // The count is also available while the table is closed.
    EXPECT_EQ(t.LiczbaRekordowPliku(), 3);
}

TEST(ZbioryDbf, BooleanFieldsAreTextTOrF) {
    TempDir dir;
    TTestowa t(dir.Path());
    t.UtworzZbior();
    t.Aktywuj();
    // T in either case means true; blank and any other tested letter mean false.
    for (const auto& [text, expected] :
         std::vector<std::pair<std::string, bool>>{{"t", true}, {"T", true}, {"", false}, {"N", false}, {"F", false}}) {
        t.Append();
        t.UstawPoleStr(7, text);
        t.Post();
        EXPECT_EQ(t.PoleBool(7), expected) << "\"" << text << "\"";
    }
    t.Edit();
    t.UstawPoleBool(7, true);
    t.Post();
    EXPECT_EQ(t.PoleStr(7), "T");
}

TEST(ZbioryDbf, AFileHeldByAnotherProcessIsBusy) {
    TempDir dir;
    {
        TTestowa t(dir.Path());
        // Made in a block so that this object is gone before the child process asks for exclusive
        // use.
        t.UtworzZbior();
    }
    // Two pipes keep the processes in step: the child reports through toParent that it holds the
    // file, and the parent tells it through toChild to let go.
    int toChild[2], toParent[2];
    ASSERT_EQ(::pipe(toChild), 0);
    ASSERT_EQ(::pipe(toParent), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child ends with _exit and this code, so it runs none of the test framework's exit
        // work and no destructors of objects copied from the parent. 1 means an exception, 2 and 3
        // a failed write or read.
        int rc = 0;
        try {
            dbase::OpenOptions o;
            o.exclusive = true;
            auto held = dbase::Table::Open(dir / "TEST.DBF", o);
            char c = 'r';
            if (::write(toParent[1], &c, 1) != 1) rc = 2;
            // Blocks until the parent has finished its attempt, so the file stays held throughout
            // it.
            if (::read(toChild[0], &c, 1) != 1) rc = 3;
        } catch (...) {
            rc = 1;
        }
        ::_exit(rc);
    }
    char c = 0;
    // Waits for the child's report; opening earlier could win the race and find the file free.
    ASSERT_EQ(::read(toParent[0], &c, 1), 1);
    TTestowa t(dir.Path());
    try {
        t.Aktywuj();
        ADD_FAILURE() << "opened a held file";
    } catch (const EZbioryBusy& e) {
        EXPECT_NE(e.Message().find("Zbiór jest zablokowany przez innego użytkownika !"_cp), std::string::npos);
        // Searching backwards from position 0 can match just at the start, so this checks that the
        // message begins with the class name.
        EXPECT_EQ(e.Message().rfind("TTestowa - ", 0), 0u);
    }
    EXPECT_FALSE(t.Active());
    c = 'q';
    ASSERT_EQ(::write(toChild[1], &c, 1), 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // waitpid has returned, so the child is gone and its hold on the file with it, which lets the
    // opening below succeed on the same object.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    t.Aktywuj();  // free again
    EXPECT_TRUE(t.Active());
}
