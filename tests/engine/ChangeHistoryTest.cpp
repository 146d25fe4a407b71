/*
 * Checks a history of editing periods: how stamping opens and extends them, how they survive being
 * stored and read back, how a file's date can start a history, and how entries are described. Time
 * comes from a clock the tests move by hand, and the user name is set by each test, so dates,
 * durations and names are exact. Round trips write blocks 110 and 111 to a memory stream; reading
 * them also opens a period for whoever reads.
 */
#include "engine/Wermat2_Obiekty_HistZmian.h"

#include "core/BlkStream.h"
#include "core/BufStream.h"
#include "core/Classes.h"
#include "core/ProgramState.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2_Ext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <utime.h>

using namespace lurax;

namespace {

class ZegarTestowy : public IZegarHistorii {
public:
    TDateTime Teraz() override { return data; }
    std::int64_t Sekundy() override { return sekundy; }
    TDateTime data = EncodeDate(2024, 3, 5) + EncodeTime(10, 0, 0, 0);
    // Past what a 32-bit millisecond tick count could hold (49.7 days).
    std::int64_t sekundy = 60LL * 24 * 3600;
};

class HistZmian : public ::testing::Test {
protected:
    void SetUp() override {
        poprzedni_ = UstawZegarHistorii(&zegar);
        SetNazwaUzytkownika("anna");
    }
    void TearDown() override {
        // The installed clock is a member of this fixture, so it has to be replaced before the
        // fixture is destroyed.
        UstawZegarHistorii(poprzedni_);
        ResetNazwaUzytkownika();
    }
    void Uplyw(int s) {
        zegar.sekundy += s;
        // Dates count in days: 90 s moves the date by 90 / 86400, and both readings stay in step.
        zegar.data += s / 86400.0;
    }

    ZegarTestowy zegar;
    IZegarHistorii* poprzedni_ = nullptr;
};

// Writes blocks 110 and 111 and reads them back the way the container reader does.
void Przepisz(const THistZmian& z, THistZmian& cel) {
    // The empty block 2 ends the sequence; it is the same id the reading loop is given.
    TMemoryStream s;
    z.Zapisz110(s);
    z.Zapisz111(s);
    BlkWriteBlock(s, 2, 0);
    s.SetPosition(0);
    BlkReadBlocks(s, 2, [&](uint16_t id, int32_t) {
        if (id == 110) cel.Wczytaj110(s);
        if (id == 111) cel.Wczytaj111(s);
    });
}

}  // namespace

TEST_F(HistZmian, NewEstimateAndStamps) {
    THistZmian h;
    // The count is the index of the last entry: -1 with no entry, 0 with the creation entry alone,
    // n with n periods after it.
    EXPECT_EQ(h.GetCount(), -1);
    EXPECT_EQ(h.TekstZmiany(), "");
    h.Nowa();
    EXPECT_EQ(h.GetCount(), 0);
    EXPECT_EQ(h.getAutor(), "anna");
    EXPECT_EQ(h.TekstUtworzenia(), "05-03-2024 anna");
    EXPECT_EQ(h.TekstZmiany(), "");  // no period yet

    Uplyw(90);
    h.Stempluj();  // opens the first period, dated now
    ASSERT_EQ(h.GetCount(), 1);
    EXPECT_EQ(h.getCzasOstatni(), 0);
    Uplyw(40);
    SetNazwaUzytkownika("jan");
    h.Stempluj();  // the same period, later
    ASSERT_EQ(h.GetCount(), 1);
    EXPECT_EQ(h.getCzasOstatni(), 40);
    EXPECT_EQ(h.getDataZmiany(), zegar.data);
    // The period keeps the name it was opened under, although "jan" made the later stamp.
    EXPECT_EQ(h.getZmienil(), "anna");
    EXPECT_EQ(h.TekstZmiany(), "05-03-2024 anna");

    h.UstawCzasSesji(1000);  // an undo copy carries on the period's time
    EXPECT_EQ(h.CzasSesji(), 1000);
    h.Stempluj();
    // The carried time replaces the 40 s already stamped instead of adding to it, so the total is
    // 1000, not 1040.
    EXPECT_EQ(h.CzasRazem(), 1000);

    h.UsunOstatnia();
    EXPECT_EQ(h.GetCount(), 0);
    h.UsunOstatnia();  // the creation entry stays
    EXPECT_EQ(h.GetCount(), 0);
}

TEST_F(HistZmian, IndexOutOfRange) {
    THistZmian h;
    h.Nowa();
    try {
        h.getCzas(1);
        FAIL();
    } catch (const EWermatError& e) {
        EXPECT_EQ(e.Message(), "THistZmian - Przekroczenie zakresu: 1/0");
    }
    EXPECT_THROW(h.getData(-1), EWermatError);
}

TEST_F(HistZmian, CreationOnlyHistoryReadsBackWithACopyAndANewPeriod) {
    THistZmian h;
    h.Nowa();
    TMemoryStream s;
    h.Zapisz111(s);
    s.SetPosition(kBlkHeaderSize);
    // With no periods, block 111 holds just the -1, so the author and date read back below come
    // from block 110.
    EXPECT_EQ(BlkGetInt(s), -1);
    EXPECT_EQ(s.Position(), s.Size());

    Uplyw(3600);
    SetNazwaUzytkownika("jan");
    THistZmian r;
    Przepisz(h, r);
    ASSERT_EQ(r.GetCount(), 2);
    EXPECT_EQ(r.getAutor(), "anna");
    EXPECT_EQ(r.getUzytkownik(1), "anna");  // the creation entry again, as the last period
    EXPECT_EQ(r.getData(1), r.getData(0));
    EXPECT_EQ(r.getUzytkownik(2), "jan");  // the reader's own period
    EXPECT_EQ(r.getCzas(2), 0);
    EXPECT_EQ(r.getData(2), zegar.data);
}

TEST_F(HistZmian, PeriodsStoredAndReadBackInOrder) {
    THistZmian h;
    h.Dodaj("anna", 0, 100.0);
    h.Dodaj("anna", 30, 101.0);
    h.Dodaj("jan", 45, 102.0);
    h.Dodaj("ewa", 60, 103.5);
    THistZmian r;
    SetNazwaUzytkownika("czytelnik");
    Przepisz(h, r);
    ASSERT_EQ(r.GetCount(), 4);
    const char* uzytkownicy[] = {"anna", "anna", "jan", "ewa", "czytelnik"};
    const int czasy[] = {0, 30, 45, 60, 0};
    for (int i = 0; i <= 4; ++i) {
        EXPECT_EQ(r.getUzytkownik(i), uzytkownicy[i]) << i;
        EXPECT_EQ(r.getCzas(i), czasy[i]) << i;
    }
    EXPECT_EQ(r.getData(3), 103.5);
    // 30 + 45 + 60, and 0 for the reader's period.
    EXPECT_EQ(r.CzasRazem(), 135);

    TMemoryStream zly;  // a count beyond the bytes left
    BlkWriteInt(zly, 1 << 30);
    zly.SetPosition(0);
    EXPECT_THROW(r.Wczytaj111(zly), EReadError);
}

TEST_F(HistZmian, FileDateStartsTheHistoryOfAFileWithoutOne) {
    char szablon[] = "/tmp/lurax-hist-XXXXXX";
    const int fd = ::mkstemp(szablon);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const TDateTime dzien = EncodeDate(2020, 6, 15) + EncodeTime(12, 30, 0, 0);
    std::tm tm{};
    // Years count from 1900 and months from 0, so 120 and 5 mean June 2020; the -1 below lets
    // mktime work out daylight saving time for the local 12:30.
    tm.tm_year = 120;
    tm.tm_mon = 5;
    tm.tm_mday = 15;
    tm.tm_hour = 12;
    tm.tm_min = 30;
    tm.tm_isdst = -1;
    const utimbuf czasy{std::mktime(&tm), std::mktime(&tm)};
    ASSERT_EQ(::utime(szablon, &czasy), 0);

    THistZmian h;
    h.Nowa();
    TMemoryStream pamiec;
    h.OdDatyPliku(pamiec);  // not a file: nothing changes
    EXPECT_EQ(h.getAutor(), "anna");
    {
        TBufFileStream plik(szablon);
        h.OdDatyPliku(plik);
    }
    ASSERT_EQ(h.GetCount(), 0);
    EXPECT_EQ(h.getAutor(), "");
    EXPECT_NEAR(h.getDataUtworzenia(), dzien, 1e-6);
    {
        TFileStream plik(szablon, fmOpenRead);
        // A fresh creation entry, so the second check cannot pass on the date left by the first
        // stream.
        h.Nowa();
        h.OdDatyPliku(plik);
    }
    EXPECT_NEAR(h.getDataUtworzenia(), dzien, 1e-6);
    std::filesystem::remove(szablon);
}

TEST_F(HistZmian, DescribesEveryEntry) {
    THistZmian h;
    h.Dodaj("anna", 0, EncodeDate(2024, 3, 5) + EncodeTime(9, 7, 0, 0));
    // 3725 s is 3600 + 2 x 60 + 5, shown as 1g 02m 05s; the 59 seconds of the date are cut off,
    // not rounded up to 14:01.
    h.Dodaj("jan", 3725, EncodeDate(2024, 3, 6) + EncodeTime(14, 0, 59, 0));
    std::vector<std::string> linie;
    h.OpiszPola(nullptr, [&](void*, const std::string& l, TWermatObj* d) {
        EXPECT_EQ(d, nullptr);
        linie.push_back(l);
    });
    ASSERT_EQ(linie.size(), 2u);
    EXPECT_EQ(linie[0], "Zmiany[00] = 2024-03-05 09:07  anna               00s");
    EXPECT_EQ(linie[1], "Zmiany[01] = 2024-03-06 14:00  jan         1g 02m 05s");
}
