/*
 * Checks the dBASE table engine through its public calls and, where the stored form matters,
 * through the raw bytes of the files. Data goes from NewRecord or Read through the field setters
 * to Append or Write, and is then read back, often by a second handle after the first has gone out
 * of scope. Those inner scopes are part of the tests, because they end the handle before the files
 * are looked at or opened again. Refusals are compared by error kind, and the last test puts
 * failing file layers under the same calls.
 */
#include "DbfTestUtil.h"

#include "catalogs/dbase/DbfBatch.h"
#include "catalogs/dbase/DbfCursor.h"
#include "catalogs/dbase/DbfError.h"
#include "catalogs/dbase/DbfTable.h"
#include "catalogs/dbase/DbfValue.h"
#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "support/FaultyFileIo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

using namespace lurax;
using namespace lurax::dbase;
using lurax::dbase::test::TempDir;

namespace {

// The order must match the index enum below, and the widths are added up again in the record
// length check.
std::vector<FieldDescriptor> AllKinds() {
    return {CharField("NAZWA", 40), NumField("ILOSC", 12, 3), NumField("NR", 6, 0), DateField("DATA"),
            LogicalField("OK"),     MemoField("OPIS"),        BinaryField("DANE")};
}

// Indexes into AllKinds; a field added or moved there must be added or moved here too.
enum { kTabNazwa, kIlosc, kNr, kData, kOk, kOpis, kDane };

// When nothing is thrown the failure is recorded first, so a caller that expects Other still
// fails. Exceptions of other types pass through.
DbfErrorKind KindOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const EDbfError& e) {
        return e.Kind();
    }
    ADD_FAILURE() << "no EDbfError raised";
    return DbfErrorKind::Other;
}

}  // namespace

TEST(DbfTable, CreatesLevel5TableWithEveryKindAndReadsBackAfterReopen) {
    TempDir dir;
    const auto path = dir / "TEST.DBF";
    // The explicit length keeps the leading zero byte from ending the string. The literal is split
    // because the "e" of "end" would otherwise be read as another hex digit of \x1F.
    const std::string binary(
        "\x00\x01\xFF\x1A\x1F"
        "end",
        8);
    {
        auto t = Table::Create(path, AllKinds());
        for (int i = 1; i <= 3; ++i) {
            Record r = t->NewRecord();
            r.SetString(kTabNazwa, "pozycja " + std::to_string(i));
            r.SetNumber(kIlosc, i * 1.5L);
            r.SetInteger(kNr, i);
            // Gives 28 and 29 February, and for i = 3 a 30 February, which has to roll over to 1
            // March.
            r.SetDate(kData, DateFromYmd(2024, 2, 27 + i));
            r.SetBool(kOk, i % 2 == 1);
            // Record 2 gets an empty memo, which must read back as null.
            r.SetString(kOpis, i == 2 ? "" : "opis " + std::to_string(i));
            r.SetRaw(kDane, binary);
            EXPECT_EQ(t->Append(r), static_cast<std::uint32_t>(i));
        }
        Record r = t->Read(2);
        r.SetString(kTabNazwa, "zmieniona");
        r.SetNumber(kIlosc, -0.0005L);  // rounds away from zero to -0.001
        r.SetNull(kData);
        t->Write(r);
    }
    // The handle is gone by now, so these are the bytes it left on disk.
    const std::string bytes = dbase::test::ReadFileBytes(path);
    ASSERT_GT(bytes.size(), 32u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), kLevel5VersionWithMemo);
    EXPECT_EQ(static_cast<unsigned char>(bytes[kLanguageDriverOffset]), kLanguageDriver852);
    EXPECT_EQ(bytes[kProductionIndexFlagOffset], 0);
    EXPECT_EQ(bytes.back(), kEndOfFile);
    const std::string memo = dbase::test::ReadFileBytes(dir / "TEST.DBT");
    // The block size is stored low byte first; << binds tighter than |, so this is low | (high <<
    // 8).
    EXPECT_EQ(static_cast<unsigned char>(memo[20]) | static_cast<unsigned char>(memo[21]) << 8, kMemoBlockSize);

    // The lower-case name must find TEST.DBF even on a case-sensitive file system.
    auto t = Table::Open(dir / "test.dbf");
    ASSERT_EQ(t->RecordCount(), 3u);
    // The fixed part, seven descriptors of 32 bytes and the terminator: 32 + 224 + 1 = 257.
    EXPECT_EQ(t->Header().headerLength, 32u + 7 * 32 + 1);
    // One byte for the deletion flag, then the field widths, 88 in all; a memo or binary field
    // takes 10 bytes here, whatever the length of its content.
    EXPECT_EQ(t->Header().recordLength, 1u + 40 + 12 + 6 + 8 + 1 + 10 + 10);
    const Record r1 = t->Read(1);
    EXPECT_EQ(r1.GetString(kTabNazwa), "pozycja 1");
    // Numbers are stored as text, right-aligned: seven blanks and "1.500" fill the width of 12.
    EXPECT_EQ(r1.GetRaw(kIlosc), "       1.500");
    EXPECT_EQ(r1.GetNumber(kIlosc), 1.5L);
    EXPECT_EQ(r1.GetInteger(kNr), 1);
    EXPECT_EQ(r1.GetRaw(kData), "20240228");
    EXPECT_EQ(r1.GetDate(kData), DateFromYmd(2024, 2, 28));
    EXPECT_TRUE(r1.GetBool(kOk));
    EXPECT_EQ(r1.GetString(kOpis), "opis 1");
    EXPECT_EQ(r1.GetRaw(kDane), binary);
    const Record r2 = t->Read(2);
    EXPECT_EQ(r2.GetString(kTabNazwa), "zmieniona");
    EXPECT_EQ(r2.GetRaw(kIlosc), "      -0.001");
    EXPECT_TRUE(r2.IsNull(kData));
    EXPECT_TRUE(r2.IsNull(kOpis));
    EXPECT_FALSE(r2.GetBool(kOk));
    EXPECT_EQ(t->Read(3).GetDate(kData), DateFromYmd(2024, 3, 1));  // 2024 is a leap year
    EXPECT_EQ(t->Fields()[kIlosc].decimals, 3);
    EXPECT_EQ(t->FieldIndex("ilosc"), kIlosc);
    EXPECT_EQ(t->FieldIndex("BRAK"), -1);
}

TEST(DbfTable, MemosOfEveryBlockBoundarySurviveUpdatesOfTheirNeighbours) {
    TempDir dir;
    // The lengths lie around the 64-byte block size, with an empty memo and one of many blocks at
    // the ends; record i + 1 gets sizes[i].
    const std::vector<std::size_t> sizes = {0, 63, 64, 65, 100000};
    // Steps through the alphabet by 7, so all 26 letters pass before the text repeats. The next
    // 64-byte block starts 6 letters further on (448 mod 26), so a misplaced block changes the
    // text.
    auto make = [](std::size_t n, char seed) {
        std::string s(n, ' ');
        for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + seed) % 26);
        return s;
    };
    {
        auto t = Table::Create(dir / "MEMO.DBF", {CharField("K", 3), MemoField("M")});
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            Record r = t->NewRecord();
            r.SetString(1, make(sizes[i], 'x'));
            t->Append(r);
        }
        // Growing one memo must not overwrite the memo stored after it; shrinking reuses blocks.
        Record grow = t->Read(2);
        // From 63 to 200 characters, more than the blocks it had, with record 3's memo already
        // stored.
        grow.SetString(1, make(200, 'g'));
        t->Write(grow);
        Record shrink = t->Read(5);
        // Record 5 goes from 100000 characters down to 10 and back up, so the second growth meets
        // blocks given up by the first write.
        shrink.SetString(1, make(10, 's'));
        t->Write(shrink);
        Record again = t->Read(5);
        again.SetString(1, make(100000, 'x'));
        t->Write(again);
    }
    auto t = Table::Open(dir / "MEMO.DBF");
    EXPECT_EQ(t->MemoBlockSize(), 64);
    EXPECT_EQ(t->Read(1).GetString(1), "");
    EXPECT_TRUE(t->Read(1).IsNull(1));
    EXPECT_EQ(t->Read(2).GetString(1), make(200, 'g'));
    EXPECT_EQ(t->Read(3).GetString(1), make(64, 'x'));
    EXPECT_EQ(t->Read(4).GetString(1), make(65, 'x'));
    EXPECT_EQ(t->Read(5).GetString(1), make(100000, 'x'));
    // A copy appended from a record gets memo blocks of its own.
    Record copy = t->Read(4);
    t->Append(copy);
    Record changed = t->Read(6);
    changed.SetString(1, "inny");
    t->Write(changed);
    // Had the copy kept record 4's memo reference, writing "inny" to record 6 could have changed
    // this text too.
    EXPECT_EQ(t->Read(4).GetString(1), make(65, 'x'));
    EXPECT_EQ(t->Read(6).GetString(1), "inny");
}

TEST(DbfTable, PolishTextIsCodePage852InTheFileAndCp1250InMemory) {
    TempDir dir;
    const std::string text = "Zażółć gęślą jaźń ŻÓŁĆ"_cp;
    {
        auto t = Table::Create(dir / "PL.DBF", {CharField("NAZWA", 30), MemoField("OPIS"), CharField("SUROWE", 10)});
        // Field 2 is left out of the code page conversion; the reopened table below needs the same
        // call before the field is read as text.
        t->SetTranslation(2, false);
        Record r = t->NewRecord();
        r.SetString(0, text);
        r.SetString(1, text + "\r\n" + text);
        r.SetString(2, "\xA5\x88");  // already in the file's code page: stored as given
        t->Append(r);
    }
    auto t = Table::Open(dir / "PL.DBF");
    const Record r = t->Read(1);
    EXPECT_EQ(r.GetString(0), text);
    EXPECT_EQ(r.GetString(1), text + "\r\n" + text);
    // Both code pages use one byte for each of these letters, so the converted text has the length
    // of the original.
    const std::string in852 = FromUtf8("Zażółć gęślą jaźń ŻÓŁĆ", CodePage::Cp852);
    // A character field comes back raw at its full width of 30, so only the start is compared; the
    // memo on the next line has no padding.
    EXPECT_EQ(r.GetRaw(0).substr(0, in852.size()), in852);
    EXPECT_EQ(r.GetRaw(1), in852 + "\r\n" + in852);
    EXPECT_EQ(r.GetRaw(2), std::string("\xA5\x88") + std::string(8, ' '));
    t->SetTranslation(2, false);
    EXPECT_EQ(t->Read(1).GetString(2), "\xA5\x88");
}

TEST(DbfTable, DeletedRecordsAreHiddenFromCursorsUntilRecalled) {
    TempDir dir;
    auto t = Table::Create(dir / "DEL.DBF", {CharField("K", 2)});
    for (const char* k : {"a", "b", "c"}) {
        Record r = t->NewRecord();
        r.SetString(0, k);
        t->Append(r);
    }
    t->Delete(2);
    EXPECT_TRUE(t->IsDeleted(2));
    // Record 1 starts at headerLength, so one recordLength further is the first byte of record 2,
    // its deletion flag.
    EXPECT_EQ(dbase::test::ReadFileBytes(dir / "DEL.DBF")[t->Header().headerLength + t->Header().recordLength], '*');
    Cursor c(*t);
    std::string seen;
    for (bool ok = c.First(); ok; ok = c.Next()) seen += c.Current().GetString(0);
    EXPECT_EQ(seen, "ac");
    // Going to a record by number obeys the same visibility as walking.
    EXPECT_FALSE(c.GotoRecNo(2));
    c.SetShowDeleted(true);
    seen.clear();
    for (bool ok = c.First(); ok; ok = c.Next()) seen += c.Current().GetString(0);
    EXPECT_EQ(seen, "abc");
    t->Recall(2);
    c.SetShowDeleted(false);
    // Record 2 is visible again only because its flag was taken back; the cursor once more hides
    // deleted records.
    EXPECT_TRUE(c.GotoRecNo(2));
    EXPECT_FALSE(c.Current().Deleted());
}

TEST(DbfTable, CursorWalksBothWaysWithBookmarksAndFilters) {
    TempDir dir;
    auto t = Table::Create(dir / "CUR.DBF", {CharField("TAB", 4), NumField("ILOSC", 8, 2)});
    // The last row's "01 " counts as "01", since character fields are padded with blanks; the
    // first filter below therefore finds record 5 as well.
    const std::vector<std::pair<std::string, double>> rows = {{"01", 1}, {"02", 2.5}, {"01", 3}, {"A1", 4}, {"01 ", 5}};
    for (const auto& [tab, q] : rows) {
        Record r = t->NewRecord();
        r.SetString(0, tab);
        r.SetNumber(1, q);
        t->Append(r);
    }
    Cursor c(*t);
    EXPECT_TRUE(c.Last());
    EXPECT_EQ(c.RecNo(), 5u);
    // Failing to move sets Eof but leaves the cursor on record 5, so the Prior that follows
    // reaches record 4 and not 5.
    EXPECT_FALSE(c.Next());
    EXPECT_TRUE(c.Eof());
    EXPECT_EQ(c.RecNo(), 5u);
    EXPECT_TRUE(c.Prior());
    const Bookmark mark = c.GetBookmark();
    // The bookmark on record 4 has to survive this move to the other end of the table.
    c.First();
    EXPECT_FALSE(c.Prior());
    EXPECT_TRUE(c.Bof());
    EXPECT_TRUE(c.GotoBookmark(mark));
    EXPECT_EQ(c.RecNo(), 4u);

    // Covers field names in either case, both kinds of quotes, blanks around the operator, a
    // trailing * as wildcard, numeric comparison and a filter that matches nothing.
    const struct {
        const char* filter;
        std::vector<std::uint32_t> recnos;
    } cases[] = {
        {"TAB='01'", {1, 3, 5}}, {"tab = \"02\"", {2}}, {"TAB<>'01'", {2, 4}}, {"TAB='A*'", {4}},
        {"ILOSC>=3", {3, 4, 5}}, {"ILOSC < 2.5", {1}},  {"TAB='zz'", {}},
    };
    for (const auto& tc : cases) {
        // A new text replaces the previous filter, so the cases do not add up.
        c.SetFilterText(tc.filter);
        std::vector<std::uint32_t> got;
        for (bool ok = c.First(); ok; ok = c.Next()) got.push_back(c.RecNo());
        EXPECT_EQ(got, tc.recnos) << tc.filter;
    }
    c.SetFilterText("TAB='02'");
    // Record 1 has TAB "01" and is hidden by the filter; the empty text below removes the filter
    // and makes it reachable.
    EXPECT_FALSE(c.GotoRecNo(1));
    c.SetFilterText("");
    EXPECT_TRUE(c.GotoRecNo(1));
    // In turn: an unknown field, a missing operator, an unclosed quote and an unknown operator.
    for (const char* bad : {"BRAK='1'", "TAB", "TAB='1", "TAB ~ '1'"})
        EXPECT_EQ(KindOf([&] { c.SetFilterText(bad); }), DbfErrorKind::Other) << bad;

    // Editing through the cursor.
    c.Current().SetNumber(1, 9);
    // The cursor still stands on record 1, where GotoRecNo put it: the refused filters must not
    // have moved it. Post writes the edited current record to the table.
    c.Post();
    EXPECT_EQ(t->Read(1).GetNumber(1), 9);
}

TEST(DbfTable, NumbersAreRoundedHalfAwayFromZeroAndMustFitTheirWidth) {
    // Results are padded on the left to the width and on the right with zeros to the decimals. A
    // value that rounds to zero loses its minus sign: -0.004 with two decimals gives 0.00.
    const struct {
        long double value;
        int width, decimals;
        const char* text;
    } cases[] = {
        {2.675L, 8, 2, "    2.68"},
        {-2.5L, 4, 0, "  -3"},
        {0.5L, 3, 0, "  1"},
        {123.4L, 8, 3, " 123.400"},
        {-0.004L, 6, 2, "  0.00"},
        {99999.994L, 8, 2, "99999.99"},
        {1e15L, 16, 0, "1000000000000000"},
        {0.07L, 4, 2, "0.07"},
        {static_cast<long double>(1.005), 6, 2, "  1.01"},  // a double just below the half
    };
    for (const auto& tc : cases) {
        const auto text = FormatNumberText(tc.value, tc.width, tc.decimals);
        ASSERT_TRUE(text) << tc.text;
        EXPECT_EQ(*text, tc.text);
    }
    // Five digits exactly fill a width of 5, while the seven digits on the next line are too many
    // for 6.
    EXPECT_TRUE(FormatNumberText(99999, 5, 0));
    EXPECT_FALSE(FormatNumberText(1000000, 6, 0));
    // It is the rounded value that must fit: this becomes 100000.00, nine characters for a width
    // of 8, while 99999.994 above still fits.
    EXPECT_FALSE(FormatNumberText(99999.995L, 8, 2));
    // A decimal comma and leading blanks are accepted; blanks alone and trailing letters give no
    // value.
    EXPECT_EQ(ParseNumberText(" 12,50"), 12.5L);
    EXPECT_FALSE(ParseNumberText("   "));
    EXPECT_FALSE(ParseNumberText("1x"));

    TempDir dir;
    auto t = Table::Create(dir / "NUM.DBF", {NumField("N", 5, 2)});
    Record r = t->NewRecord();
    // With two decimals 1000 needs seven characters, "1000.00", and the field has five. The setter
    // itself refuses, before anything is appended.
    EXPECT_EQ(KindOf([&] { r.SetNumber(0, 1000); }), DbfErrorKind::Other);
    EXPECT_EQ(KindOf([&] { r.SetString(0, "abc"); }), DbfErrorKind::Other);
}

TEST(DbfTable, DatesAreDayCountsFrom1899) {
    // Day 0 is 30 December 1899, so 1 January 1900 is day 2.
    EXPECT_EQ(DateFromYmd(1899, 12, 30), 0);
    EXPECT_EQ(DateFromYmd(1900, 1, 1), 2);
    EXPECT_EQ(DateFromYmd(2000, 1, 1), 36526);
    // The fraction is the time of day, here 18:00, and the date text drops it.
    EXPECT_EQ(FormatDateText(DateFromYmd(2024, 2, 29) + 0.75), "20240229");
    EXPECT_EQ(ParseDateText("20240229"), DateFromYmd(2024, 2, 29));
    // In turn: 29 February outside a leap year, a blank inside, blanks only, month 13 and seven
    // digits instead of eight.
    for (const char* bad : {"20230229", "2024 229", "        ", "20241301", "2024022"})
        EXPECT_FALSE(ParseDateText(bad)) << bad;
}

TEST(DbfTable, CreationNeverReplacesAndOpeningIgnoresCase) {
    TempDir dir;
    Table::Create(dir / "CENY.DBF", {CharField("A", 1), MemoField("M")})->Close();
    // A name differing only in case counts as the same table, and so does the name without its
    // extension on the next line.
    EXPECT_EQ(KindOf([&] { Table::Create(dir / "ceny.dbf", {CharField("B", 1)}); }), DbfErrorKind::AlreadyExists);
    EXPECT_EQ(KindOf([&] { Table::Create(dir / "CENY", {CharField("B", 1)}); }), DbfErrorKind::AlreadyExists);
    auto t = Table::Open(dir / "Ceny.dbf");
    // The path is the name as found on disk, not as the caller spelled it; the memo file follows
    // it.
    EXPECT_EQ(t->Path().filename(), "CENY.DBF");
    EXPECT_EQ(t->MemoPath().filename(), "CENY.DBT");
    EXPECT_EQ(t->Fields()[0].name, "A");
    EXPECT_EQ(KindOf([&] { Table::Open(dir / "BRAK.DBF"); }), DbfErrorKind::NotFound);
    // In turn: no fields, a width of 0, a width over 254, names equal but for case, a name over 10
    // characters, a number wider than 20, 3 decimals in a width of 4 (0.123 needs five), and a
    // type that level 5 tables do not have.
    for (const auto& bad : std::vector<std::vector<FieldDescriptor>>{{},
                                                                     {CharField("A", 0)},
                                                                     {CharField("A", 255)},
                                                                     {CharField("A", 1), CharField("a", 1)},
                                                                     {CharField("ZADLUGANAZWA", 1)},
                                                                     {NumField("N", 21, 0)},
                                                                     {NumField("N", 4, 3)},
                                                                     {{"I", 'I', 4, 0}}})
        EXPECT_EQ(KindOf([&] { Table::Create(dir / "ZLE.DBF", bad); }), DbfErrorKind::Other);
    EXPECT_FALSE(Table::Exists(dir / "ZLE.DBF"));
    // Nothing is left behind by the refused creations.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

TEST(DbfTable, ProductionIndexFlagIsSetAndCleared) {
    TempDir dir;
    auto t = Table::Create(dir / "IDX.DBF", {CharField("A", 1)}, {.productionIndex = true});
    EXPECT_TRUE(t->ProductionIndex());
    t->Close();
    // Works on the file by path, so the table is closed first and opened again to see the change.
    Table::SetProductionIndexFlag(dir / "idx.dbf", false);
    EXPECT_FALSE(Table::Open(dir / "IDX.DBF")->ProductionIndex());
    Table::SetProductionIndexFlag(dir / "none.dbf", true);  // a missing file is no error
    auto w = Table::Open(dir / "IDX.DBF");
    w->SetFieldIndexFlag(0, true);
    // Ends the handle before the raw bytes are checked.
    w.reset();
    // The first descriptor starts at 32, right after the fixed header, and its last byte, 31, is
    // the index flag.
    EXPECT_EQ(dbase::test::ReadFileBytes(dir / "IDX.DBF")[32 + 31], 1);
    EXPECT_TRUE(Table::Open(dir / "IDX.DBF")->Fields()[0].indexFlag);
}

TEST(DbfTable, BatchAppendMapsFieldsIntoAReplacementThatTakesTheOldName) {
    TempDir dir;
    {
        auto old = Table::Create(
            dir / "KART.DBF", {CharField("FIRMA", 20), CharField("ILE", 6), MemoField("UWAGI"), CharField("STARE", 3)});
        for (int i = 1; i <= 3; ++i) {
            Record r = old->NewRecord();
            r.SetString(0, "Firma "_cp + std::to_string(i) + " Łódź"_cp);
            r.SetString(1, std::to_string(i * 10));
            // Only record 1 has a memo, long enough to take several blocks.
            r.SetString(2, i == 1 ? std::string(300, 'u') : "");
            old->Append(r);
        }
        // A deleted record is hidden from the source cursor, so two of the three records are
        // copied.
        old->Delete(3);
    }
    // Exclusive opening keeps other users from changing the old table between the copying and the
    // swap.
    auto old = Table::Open(dir / "KART.DBF", {.exclusive = true});
    // The new table is filled beside the old one, which keeps its name and content until
    // CommitReplacement.
    auto fresh = Table::CreateReplacement(
        dir / "KART.DBF", {CharField("NAZWA1", 10), NumField("ILE", 4, 0), MemoField("UWAGI"), DateField("DATA")});
    Cursor source(*old);
    // The pairs are target field, then source field. ILE goes from text to number on the way, and
    // DATA, which has no pair, stays null.
    EXPECT_EQ(BatchAppend(*fresh, source, {{"NAZWA1", "FIRMA"}, {"ILE", "ILE"}, {"UWAGI", "UWAGI"}}), 2u);
    EXPECT_EQ(KindOf([&] { BatchAppend(*fresh, source, {{"NAZWA1", "BRAK"}}); }), DbfErrorKind::Other);
    // The old handle holds KART.DBF exclusively, so it is let go before the replacement takes over
    // the name.
    old.reset();
    fresh->CommitReplacement();
    fresh.reset();

    auto t = Table::Open(dir / "KART.DBF");
    ASSERT_EQ(t->RecordCount(), 2u);
    EXPECT_EQ(t->FieldIndex("FIRMA"), -1);
    // Ten characters of "Firma 1 Łódź" fit, counted in a one-byte code page where Ł and ó take one
    // byte each.
    EXPECT_EQ(t->Read(1).GetString(0), "Firma 1 Łó"_cp);  // cut to the narrower field
    EXPECT_EQ(t->Read(2).GetInteger(1), 20);
    EXPECT_EQ(t->Read(1).GetString(2), std::string(300, 'u'));
    EXPECT_TRUE(t->Read(1).IsNull(3));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);  // no temporary files
}

TEST(DbfTable, AbandonedReplacementLeavesTheOldTableAlone) {
    TempDir dir;
    Table::Create(dir / "A.DBF", {CharField("X", 1)})->Close();
    {
        // The handle goes out of scope without CommitReplacement. The memo field gives the
        // replacement a second file, and both must be gone afterwards.
        auto fresh = Table::CreateReplacement(dir / "A.DBF", {MemoField("M")});
        Record r = fresh->NewRecord();
        fresh->Append(r);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    EXPECT_EQ(Table::Open(dir / "A.DBF")->Fields()[0].name, "X");
}

TEST(DbfTable, AppendBatchWritesAllRecordsAndRemoveDeletesTheFiles) {
    TempDir dir;
    {
        auto t = Table::Create(dir / "B.DBF", {NumField("N", 8, 0), MemoField("M")});
        // Declared after t, so it is destroyed before the table it refers to.
        AppendBatch batch(*t);
        for (int i = 1; i <= 5000; ++i) {
            Record r = t->NewRecord();
            r.SetInteger(0, i);
            if (i % 1000 == 0) r.SetString(1, "memo " + std::to_string(i));
            t->Append(r);
        }
        EXPECT_EQ(t->Read(4999).GetInteger(0), 4999);  // pending records are readable
        // Completes the batch while the table is still open; the checks below go through a new
        // handle.
        batch.Finish();
    }
    auto t = Table::Open(dir / "B.DBF");
    ASSERT_EQ(t->RecordCount(), 5000u);
    EXPECT_EQ(t->Read(5000).GetInteger(0), 5000);
    EXPECT_EQ(t->Read(3000).GetString(1), "memo 3000");
    // The open handle of this same process blocks the removal too, hence the reset before the
    // second try.
    EXPECT_EQ(KindOf([&] { Table::Remove(dir / "B.DBF"); }), DbfErrorKind::Locked);
    t.reset();
    // An index file of the same name must go together with the table.
    std::ofstream(dir / "B.MDX") << "x";
    Table::Remove(dir / "b.dbf");
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(DbfTable, Level7TablesWithBinaryNumbersAndTimestampsAreReadAndUpdated) {
    // A level 7 header (68 bytes), 48-byte descriptors: ID I4, KWOTA O8, KIEDY @8, ILE F6.1.
    const struct {
        const char* name;
        char type;
        int length, decimals;
    } fields[] = {{"ID", 'I', 4, 0}, {"KWOTA", 'O', 8, 0}, {"KIEDY", '@', 8, 0}, {"ILE", 'F', 6, 1}};
    // 68 + 192 + 1 = 261 bytes, terminator included.
    const int headerLength = 68 + 4 * 48 + 1;
    // The deletion flag and the widths 4, 8, 8 and 6 give 27 bytes.
    const int recordLength = 1 + 4 + 8 + 8 + 6;
    std::string h(headerLength, '\0');
    h[0] = kLevel7Version;
    h[1] = 124, h[2] = 1, h[3] = 1;
    h[4] = 1;  // one record
    // Low byte first: 261 is stored as 5, then 1. The record length of 27 fits its low byte, and
    // the high byte stays 0.
    h[8] = static_cast<char>(headerLength & 0xFF), h[9] = static_cast<char>(headerLength >> 8);
    h[10] = recordLength;
    for (int i = 0; i < 4; ++i) {
        // Descriptors follow each other from offset 68, so the second starts at 116. The name is
        // at its start, padded with the zeros already there; type, length and decimals are at 32,
        // 33 and 34.
        const std::size_t at = 68 + static_cast<std::size_t>(i) * 48;
        h.replace(at, std::strlen(fields[i].name), fields[i].name);
        h[at + 32] = fields[i].type;
        h[at + 33] = static_cast<char>(fields[i].length);
        h[at + 34] = static_cast<char>(fields[i].decimals);
    }
    h[headerLength - 1] = kFieldTerminator;
    // The blank in the first byte marks the record as not deleted.
    std::string rec(recordLength, ' ');
    // Field offsets add up the widths: 1, then 5, 13 and 21. The first three fields are binary,
    // the last is plain text.
    EncodeInt32(-42, &rec[1]);
    EncodeDouble(-1234.25, &rec[5]);
    EncodeTimestamp(DateFromYmd(2010, 5, 6) + 0.5, &rec[13]);
    rec.replace(21, 6, "  12.5");
    TempDir dir;
    dbase::test::WriteFileBytes(dir / "L7.DBF", h + rec + kEndOfFile);

    auto t = Table::Open(dir / "L7.DBF");
    ASSERT_TRUE(t->Header().Level7());
    ASSERT_EQ(t->FieldCount(), 4);
    Record r = t->Read(1);
    EXPECT_EQ(r.GetInteger(0), -42);
    EXPECT_EQ(r.GetNumber(1), -1234.25L);
    // Half a day is exact in binary, so comparing for equality works.
    EXPECT_EQ(r.GetDate(2), DateFromYmd(2010, 5, 6) + 0.5);
    EXPECT_EQ(r.GetNumber(3), 12.5L);
    // Stored big-endian with the sign bit flipped, so that bytes sort as values do.
    EXPECT_EQ(r.GetRaw(0), std::string("\x7F\xFF\xFF\xD6", 4));
    r.SetInteger(0, 7);
    r.SetNumber(1, 0.5);
    r.SetNull(2);
    t->Write(r);
    const Record back = t->Read(1);
    // Binary numbers are given as text without padding.
    EXPECT_EQ(back.GetString(0), "7");
    EXPECT_EQ(back.GetString(1), "0.5");
    EXPECT_TRUE(back.IsNull(2));
    // 3e9 is above 2147483647, the largest 32-bit signed value.
    EXPECT_EQ(KindOf([&] { r.SetNumber(0, 3e9L); }), DbfErrorKind::Other);
}

// Table writes meet a full disk or a failed flush: the operation raises, the table keeps the
// records it had, and a replacement leaves no temporary files behind.
TEST(DbfTable, FailedWritesKeepTheOldTable) {
    struct Case {
        const char* name;
        // A factory, because a case needs two layers: one for the replacement and one for the
        // appends.
        std::function<std::unique_ptr<FileIo>()> layer;
    };
    const std::vector<Case> cases = {
        {"full disk", [] { return std::make_unique<lurax::test::FullDiskIo>(); }},
        {"disk full after the header", [] { return std::make_unique<lurax::test::FullDiskIo>(200); }},
        {"failed flush", [] { return std::make_unique<lurax::test::FailingSyncIo>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            // Built before a failing layer is put in place, so these two records are surely on
            // disk.
            auto t = Table::Create(dir / "A.DBF", {CharField("X", 10)});
            for (const char* v : {"jeden", "dwa"}) {
                Record r = t->NewRecord();
                r.SetString(0, v);
                t->Append(r);
            }
        }
        {
            const std::unique_ptr<FileIo> io = c.layer();
            // Declared after io, so the layer is taken out of use before it is destroyed.
            ScopedFileIo zakres(*io);
            EXPECT_ANY_THROW({
                auto fresh = Table::CreateReplacement(dir / "A.DBF", {CharField("X", 10), MemoField("M")});
                for (int i = 0; i < 50; ++i) {
                    Record r = fresh->NewRecord();
                    r.SetString(0, "nowy");
                    r.SetString(1, std::string(600, 'm'));
                    fresh->Append(r);
                }
                fresh->CommitReplacement();
            });
        }
        // Only A.DBF remains; it has no memo field, so it has no memo file either.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);  // no temporary files
        std::uint32_t appended = 0;
        {
            const std::unique_ptr<FileIo> io = c.layer();
            ScopedFileIo zakres(*io);
            EXPECT_ANY_THROW({
                auto t = Table::Open(dir / "A.DBF");
                Record r = t->NewRecord();
                r.SetString(0, "trzy");
                for (int i = 0; i < 40; ++i) {
                    t->Append(r);
                    // Counted only after Append has returned, so an append that throws is not
                    // included. The error may also come only from the Flush after the loop, with
                    // all 40 counted.
                    ++appended;
                }
                t->Flush();
            });
        }
        // The table holds exactly the records whose append came back, each of them whole.
        auto t = Table::Open(dir / "A.DBF");
        // This opening is outside the block, so it reads through the normal file layer.
        ASSERT_EQ(t->RecordCount(), 2u + appended);
        EXPECT_EQ(t->Read(2).GetString(0), "dwa");
        for (std::uint32_t i = 3; i <= t->RecordCount(); ++i) EXPECT_EQ(t->Read(i).GetString(0), "trzy");
        // One field means that the two-field replacement never took the table's name.
        EXPECT_EQ(t->Fields().size(), 1u);
    }
}
