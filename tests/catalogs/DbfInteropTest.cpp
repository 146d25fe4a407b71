// Debian's independent dBASE modules check the files: python3-dbfread reads what this engine
// writes, and this engine reads the older tables that python3-dbf writes.
#include "DbfTestUtil.h"

#include "catalogs/dbase/DbfTable.h"
#include "catalogs/dbase/DbfValue.h"
#include "core/CpLiteral.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

using namespace lurax;
using namespace lurax::dbase;
using lurax::dbase::test::TempDir;

namespace {

// Prints every record as "FIELD=value" lines (UTF-8; dates ISO, binary as hex), a blank
// line after each record. The reader's memo class assumes 512-byte blocks, so its block
// size alone is taken from the memo file's header; the rest of its reading is its own.
const char* kDbfreadDump = R"PY(
import sys, struct, datetime
import dbfread.memo as memo
from dbfread import DBF
orig = memo.DB4MemoFile.__getitem__
def getitem(self, index):
    if index <= 0:
        return None
    self.file.seek(20)
    bs = struct.unpack('<H', self.file.read(2))[0] or 512
    self.file.seek(index * bs)
    h = memo.DB4MemoHeader.read(self.file)
    data = self.file.read(h.length)
    return data.split(b'\x1f', 1)[0]
memo.DB4MemoFile.__getitem__ = getitem
out = []
for rec in DBF(sys.argv[1], char_decode_errors='strict'):
    for k, v in rec.items():
        if isinstance(v, (bytes, bytearray)):
            v = bytes(v).hex()
        elif isinstance(v, datetime.date):
            v = v.isoformat()
        out.append('%s=%s' % (k, v))
    out.append('')
sys.stdout.buffer.write('\n'.join(out).encode('utf-8'))
)PY";

// Three rows with the cases a level 3 reader meets: a memo of 1200 characters, which spans several
// 512-byte blocks, an unset date, an empty memo, and a logical field that is true, false or unset.
// The text is stored in code page 852.
const char* kDbfWriteDb3 = R"PY(
import sys, datetime, dbf
t = dbf.Table(sys.argv[1], 'NAZWA C(20); ILOSC N(8,2); DATA D; OPIS M; OK L', dbf_type='db3', codepage='cp852')
t.open(mode=dbf.READ_WRITE)
t.append(('Żółć gęś', 12.5, datetime.date(2003, 4, 5), 'Długi opis. ' * 100, True))
t.append(('abc', -3, None, '', False))
t.append(('krótki', 0.25, datetime.date(1999, 12, 31), 'ąę', None))
t.close()
)PY";

}  // namespace

TEST(DbfInterop, DbfreadReadsTheSameValuesFromATableWrittenHere) {
    if (!dbase::test::PythonHas("dbfread")) GTEST_SKIP() << "Debian's python3 with python3-dbfread is not installed";
    TempDir dir;
    const auto path = dir / "CENY.DBF";
    {
        // The table lives in an inner block, so that it is closed before the Python reader opens
        // the file.
        auto t = Table::Create(path, {CharField("NAZWA", 30), NumField("CENA", 10, 2), NumField("ILE", 5, 0),
                                      DateField("DATA"), MemoField("OPIS"), BinaryField("DANE")});
        Record r = t->NewRecord();
        r.SetString(0, "Zażółć gęślą jaźń"_cp);
        r.SetNumber(1, 1234.5L);
        r.SetInteger(2, -7);
        r.SetDate(3, DateFromYmd(2005, 6, 30));
        r.SetString(4, "Długi opis ŻÓŁĆ "_cp + std::string(100, 'x'));
        // The length is given because the data starts with a zero byte; taken as a plain C string
        // it would be empty.
        r.SetRaw(5, std::string("\x00\x01\x02\xFE", 4));
        t->Append(r);
        // With only the name set, the other fields must come out as None, not as zero or empty
        // text.
        Record e = t->NewRecord();
        e.SetString(0, "pusty");
        t->Append(e);
        Record gone = t->NewRecord();
        gone.SetString(0, "usunięty"_cp);
        // Append gives the record number that Delete needs. dbfread leaves deleted records out by
        // default, so this name must not appear in the output.
        t->Delete(t->Append(gone));
    }
    int status = 0;
    const std::string out = dbase::test::RunPython(kDbfreadDump, {path}, status);
    ASSERT_EQ(status, 0) << out;
    // The price loses its trailing zero because the reader returns a number. The script puts an
    // empty entry after each record and joins with newlines, which gives a blank line between
    // records but a single newline at the end.
    const std::string expected =
        "NAZWA=Zażółć gęślą jaźń\nCENA=1234.5\nILE=-7\nDATA=2005-06-30\n"
        "OPIS=Długi opis ŻÓŁĆ " +
        std::string(100, 'x') +
        "\nDANE=000102fe\n\n"
        "NAZWA=pusty\nCENA=None\nILE=None\nDATA=None\nOPIS=None\nDANE=None\n";
    EXPECT_EQ(out, expected);
}

TEST(DbfInterop, ReadsALevel3TableWithMemosWrittenByPythonDbf) {
    if (!dbase::test::PythonHas("dbf")) GTEST_SKIP() << "Debian's python3 with python3-dbf is not installed";
    TempDir dir;
    const auto path = dir / "stary.dbf";
    int status = 0;
    const std::string out = dbase::test::RunPython(kDbfWriteDb3, {path}, status);
    ASSERT_EQ(status, 0) << out;

    // The script wrote the name in small letters; Open is given capitals and has to find the table
    // all the same.
    auto t = Table::Open(dir / "STARY.DBF", {.readOnly = true});
    EXPECT_EQ(t->Header().version, kLevel3VersionWithMemo);
    ASSERT_EQ(t->RecordCount(), 3u);
    const Record r1 = t->Read(1);
    EXPECT_EQ(r1.GetString(0), "Żółć gęś"_cp);
    EXPECT_EQ(r1.GetNumber(1), 12.5L);
    EXPECT_EQ(r1.GetDate(2), DateFromYmd(2003, 4, 5));
    std::string opis;
    // Repeats the script's 12 characters 100 times, so a memo cut off at its first 512-byte block
    // would be noticed.
    for (int i = 0; i < 100; ++i) opis += "Długi opis. "_cp;
    EXPECT_EQ(r1.GetString(3), opis);
    EXPECT_TRUE(r1.GetBool(4));
    const Record r2 = t->Read(2);
    EXPECT_EQ(r2.GetNumber(1), -3);
    EXPECT_TRUE(r2.IsNull(2));
    EXPECT_EQ(r2.GetString(3), "");
    // A stored false must stay apart from the unset value, which record 3 reports as null.
    EXPECT_FALSE(r2.GetBool(4));
    const Record r3 = t->Read(3);
    EXPECT_EQ(r3.GetString(3), "ąę"_cp);
    EXPECT_EQ(r3.GetNumber(1), 0.25L);
    EXPECT_TRUE(r3.IsNull(4));
}
