// Print template sets: the fallback from the estimate's set to the user's, the system's and
// the built-in defaults, the local tables and copying parts of a template into the others.
#include "catalogs/zbioryWydr.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "print/BlokiDanych.h"
#include "print/Szablony_Types.h"
#include "print/Wermat2_Szablony.h"

#include "support/RunTool.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lurax {
namespace {

// Takes the whole buffer by pointer and length, so zero bytes inside a template survive and two
// templates can be compared byte for byte.
std::string TrescSzablonu(recSzablon& s) {
    return std::string(static_cast<const char*>(s.Stream.Memory()), static_cast<std::size_t>(s.Stream.Size()));
}

// The local tables in a private system-data and shared folder.
class PrintTemplateTables : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "sys");
        std::filesystem::create_directories(dir / "wsp");
        // The previous paths are kept for TearDown. Both globals already name the private folders
        // when InstalujSzablony runs, so the tables made by a test land under the temporary
        // directory.
        sys = std::exchange(KatalogSys, dir / "sys");
        wsp = std::exchange(KatalogWspolny, dir / "wsp");
        ZwolnijSzablony();
        InstalujSzablony();
    }
    void TearDown() override {
        // The sets are released while the globals still name the private folders; the old paths
        // come back afterwards.
        ZwolnijSzablony();
        KatalogSys = sys;
        KatalogWspolny = wsp;
    }
    // A system table that exists but has no rows stays empty, whereas a missing one is filled with
    // 21 templates. The local t ends with this method, before the caller goes on to use the table.
    void PustaTabelaSystemowa() {
        TWydrSysDBF t;
        t.OtworzLubUtworz(true);
    }
    test::TempDir dir;
    std::string sys, wsp;
};

TEST_F(PrintTemplateTables, MissingTemplateIsMadeInTheSystemSetAndCopiedDown) {
    PustaTabelaSystemowa();
    TWermat2 k("00000001");
    recSzablon& s = k.Szablony().PobierzSzablon(false, true, 4);
    EXPECT_FALSE(s.Wlasny);
    // GetItem counts from 1, so these counts must hold before item 1 of either set is read below.
    ASSERT_EQ(SzablonySystemowe().GetCount(), 1);
    ASSERT_EQ(SzablonyUzytkownika().GetCount(), 1);
    recSzablon& systemowy = SzablonySystemowe().GetItem(1);
    EXPECT_EQ(TrescSzablonu(SzablonyUzytkownika().GetItem(1)), TrescSzablonu(systemowy));
    EXPECT_EQ(TrescSzablonu(s), TrescSzablonu(systemowy));
    // An empty body of defaults: labels read back from it, no blocks.
    TBlokiDanych l(s);
    // The list was built on s, and reading it also fills the label fields of s, which is why the
    // labels are checked after this call.
    l.Wczytaj(false);
    EXPECT_EQ(l.Ilosc(), 0);
    EXPECT_EQ(s.OpisZamaw, "Inwestor:");
    EXPECT_EQ(s.OpisKosztSporz, "Kosztorys sporządził:"_cp);
    // A bill-of-quantities template answers whatever side is asked.
    recSzablon& p = k.Szablony().PobierzSzablon(true, false, 4);
    // Addresses are compared, not contents: both calls must return the same object, so the second
    // request must not add another template.
    EXPECT_EQ(&k.Szablony().PobierzSzablon(true, true, 4), &p);
}

TEST_F(PrintTemplateTables, SavingASetWithoutOwnTemplatesDeletesTheCurrentRows) {
    TWermatSzablony pelny(nullptr, TWermatSzablony::kUzytkownika);
    for (bool przedmiar : {false, true})
        for (bool trad : {true, false}) {
            // Bills of quantities have no traditional variant. Three of the four combinations
            // remain, with seven types each, which gives the 21 templates expected below.
            if (przedmiar && trad) continue;
            for (int typ = 0; typ < 7; ++typ) pelny.Dodaj(SzablonSystemowy(przedmiar, trad, typ));
        }
    ZapiszDBF(pelny);
    {
        TWydrukiDBF t;
        t.OtworzLubUtworz(true);
        t.Append();
        t.UstawPoleStr(TWydrukiDBF::NAZWA, "Stary");
        // The named row starts out as a default one, so the cleared flag checked at the end must
        // come from the save that follows.
        t.UstawPoleBool(TWydrukiDBF::DOMYSLNY, true);
        ZapiszSzablon(t, {2, nullptr, false, true});
        t.Post();
    }
    auto odczyt = WczytajDBF(TWermatSzablony::kUzytkownika);
    // The table now holds the 21 saved templates and the row "Stary", yet the set read back has
    // one template for each kind, not 22.
    ASSERT_EQ(odczyt->GetCount(), 21);
    EXPECT_TRUE(odczyt->GetItem(1).Wlasny);
    // Saving an empty set removes the current templates but keeps the user's named row, which
    // merely stops being the default.
    ZapiszDBF(TWermatSzablony(nullptr, TWermatSzablony::kUzytkownika));
    TWydrukiDBF t;
    t.OtworzLubUtworz(true);
    int wiersze = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        ++wiersze;
        EXPECT_EQ(t.PoleStr(TWydrukiDBF::NAZWA), "Stary");
        EXPECT_FALSE(t.PoleBool(TWydrukiDBF::DOMYSLNY));
    }
    EXPECT_EQ(wiersze, 1);
    // A set built without naming its table cannot be saved, and 2 is not a set that can be read.
    // Both are refused with an exception.
    EXPECT_THROW(ZapiszDBF(TWermatSzablony(nullptr)), Exception);
    EXPECT_THROW(WczytajDBF(2), Exception);
}

TEST_F(PrintTemplateTables, MissingSystemTableIsWrittenWithTheProgramsTemplates) {
    // No empty table was prepared here, so the first request for the system set has to create the
    // file checked below.
    EXPECT_EQ(SzablonySystemowe().GetCount(), 21);
    const std::string plik = dir / "sys/WYDRSYS.DBF";
    ASSERT_TRUE(std::filesystem::exists(plik));
    if (!std::filesystem::exists("/usr/lib/python3/dist-packages/dbfread")) GTEST_SKIP() << "python3-dbfread missing";
    // The reader's memo class assumes 512-byte blocks: the block size is taken from the memo
    // file's header, the rest of the reading is its own.
    const auto w = testing::RunTool("/usr/bin/python3", {"-c", R"PY(
import sys, struct
import dbfread.memo as memo
from dbfread import DBF
def getitem(self, index):
    if index <= 0:
        return None
    self.file.seek(20)
    bs = struct.unpack('<H', self.file.read(2))[0] or 512
    self.file.seek(index * bs)
    h = memo.DB4MemoHeader.read(self.file)
    return self.file.read(h.length).split(b'\x1f', 1)[0]
memo.DB4MemoFile.__getitem__ = getitem
r = [x for x in DBF(sys.argv[1], encoding='cp852') if x['nazwa'] == '#NOWY#' and x['domyslny'] == 'T' and x['stream']]
keys = sorted({(x['typ'], x['tradycyjny']) for x in r})
want = sorted({(t + 16 * p, 'F' if p or not s else 'T') for p in (0, 1) for s in (0, 1) for t in range(7)})
print(len(r), keys == want)
)PY",
                                                         plik});
    EXPECT_EQ(w.exitCode, 0) << w.err;
    // The script folds a bill's two sides into 'F' and adds 16 to its type: types 0 to 6 come
    // twice and 16 to 22 once, so 21 distinct keys. The printed count also shows that no row is
    // duplicated.
    EXPECT_EQ(w.out, "21 True\n");
}

TEST(PrintTemplateParts, SwitchGroupsAndLabelsReachTheOtherKinds) {
    TWermatSzablony z(nullptr);
    for (int typ = 0; typ < 7; ++typ) z.Dodaj(SzablonSystemowy(false, true, typ));
    recSzablon& zrodlo = z.GetItem(3);
    // Item 3 holds type 2, because the items count from 1 and the types from 0. Its masks and
    // label are changed so that a copied part can be told from the defaults.
    UstawMaskeWartosci(zrodlo, 1 | 4);
    UstawMaskePoziomow(zrodlo, 1024);
    zrodlo.OpisZamaw = "Zamawiający:"_cp;
    ZmienWszedzie(z, zrodlo, kCzescWierszeWartosci);
    ZmienWszedzie(z, zrodlo, kCzescWierszePoziomow);
    for (int i = 1; i <= 7; ++i) {
        if (i == 3) continue;
        recSzablon& s = z.GetItem(i);
        // The label is emptied first, so the "Inwestor:" found after reading must come from the
        // template's stream and not from a value left in the field.
        s.OpisZamaw.clear();
        TBlokiDanych l(s);
        l.Wczytaj(false);
        EXPECT_EQ(MaskaWartosciSzablonu(s), 1 | 4) << i;
        EXPECT_EQ(MaskaPoziomowSzablonu(s), 1024) << i;
        EXPECT_EQ(s.OpisZamaw, "Inwestor:") << i;  // part 3 was not copied
    }
    // Price-level switches stay out of a bill-of-quantities template; labels go in.
    recSzablon p;
    p.Przedmiar = true;
    SzablonDomyslny(p);
    // One call copies all the parts, yet the source's level mask of 1024 must not arrive. The
    // target was marked as a bill of quantities beforehand.
    KopiujCzescSzablonu(zrodlo, p, kCzescWszystko);
    TBlokiDanych l(p);
    l.Wczytaj(false);
    EXPECT_EQ(p.OpisZamaw, "Zamawiający:"_cp);
    EXPECT_EQ(MaskaPoziomowSzablonu(p), 2);  // none set
}

TEST(PrintTemplateParts, MasksAndElements) {
    recSzablon s;
    // Single switches, a pair (1024 | 32 = 1056) and all thirteen bits of 0x1FFF must come back
    // unchanged. The same template is reused, so each write must also clear the previous mask.
    for (std::uint16_t m : {1, 2, 2048, 4096, 1024 | 32, 0x1FFF}) {
        UstawMaskePoziomow(s, m);
        EXPECT_EQ(MaskaPoziomowSzablonu(s), m);
    }
    // An empty mask is not returned as zero: levels read back as 2 and values, below, as 3. Code
    // that reads a mask can't tell "none set" from that default.
    UstawMaskePoziomow(s, 0);
    EXPECT_EQ(MaskaPoziomowSzablonu(s), 2);
    UstawMaskeWartosci(s, 0);
    EXPECT_EQ(MaskaWartosciSzablonu(s), 3);
    UstawMaskeWartosci(s, 48);
    EXPECT_EQ(MaskaWartosciSzablonu(s), 48);
    // The two functions are inverses for these elements. An element without a template kind raises
    // EAbort, while in the other direction an unknown kind gives 0.
    for (int e : {1, 2, 3, 4, 5, 6, 8}) EXPECT_EQ(ElementSzablonu(RodzajWzorcaElementu(e)), e);
    for (int e : {7, 9, 11}) EXPECT_THROW(RodzajWzorcaElementu(e), EAbort);
    EXPECT_EQ(ElementSzablonu(9), 0);
}

}  // namespace
}  // namespace lurax
