// The estimate store against the reference service: create, save, lock, backups, restore,
// lists, deletion, other users, atomic writes; the status line and list readers.
// Estimates are built here with the block-stream routines: the head and the header blocks
// of a "Wermat" container (what the store's lists read), then filler bytes.
#include "support/NetTestSupport.h"
#include "support/PgServer.h"
#include "support/ServiceProcess.h"

#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Pliki.h"
#include "net/net_Session.h"
#include "net/net_Store.h"

#include <functional>
#include <memory>

namespace lurax {
namespace {

using test::TServiceProcess;

struct TTitleFixture {
    bool split = true;
    std::vector<std::string> texts = std::vector<std::string>(16);  // 1..15
    int items = 0;
    double created = 45000.5;   // 2023-03-15 12:00
    double changed = 45001.75;  // 2023-03-16 18:00
    std::size_t filler = 100;
    char fill = 'x';
};

// The head of a container (version 10, tagged section), its header blocks and filler.
std::string EstimateBytes(const TTitleFixture& t) {
    TMemoryStream s;
    BlkWriteHeader(s, "Wermat");
    BlkWriteWord(s, 10);
    BlkWriteByte(s, 8);
    BlkWriteStr(s, "$NAZWY$");
    for (int i : {2, 7, 9, 3, t.split ? 4 : 1}) BlkWriteStr(s, t.texts[static_cast<std::size_t>(i)].substr(0, 59));
    const int64_t offsetAt = s.Position();
    BlkWriteInt(s, 0);
    BlkWriteInt(s, 1);
    BlkWriteInt(s, t.items);
    for (int i = 0; i < 4; ++i) BlkWriteByte(s, 0);
    BlkWriteBool(s, false);
    const std::string filler(t.filler, t.fill);
    BlkWrite(s, filler.data(), static_cast<int64_t>(filler.size()));
    const auto tagged = static_cast<int32_t>(s.Position());
    BlkBeginBlock(s, 101);
    BlkWriteBool(s, t.split);
    for (int i = 1; i <= 15; ++i) BlkWriteStr(s, t.texts[static_cast<std::size_t>(i)]);
    BlkEndBlock(s);
    BlkBeginBlock(s, 110);
    BlkWrite(s, &t.created, 8);
    BlkWriteStr(s, "jan");
    BlkWrite(s, &t.changed, 8);
    BlkWriteStr(s, "ola");
    BlkWriteInt(s, 60);
    BlkEndBlock(s);
    BlkWriteBlock(s, 1, 0);
    BlkWriteBlock(s, 2, 0);
    s.SetPosition(offsetAt);
    BlkWriteInt(s, tagged);
    return std::string(s.Memory(), static_cast<std::size_t>(s.Size()));
}

std::string Version(char fill, int items = 3) {
    TTitleFixture t;
    t.fill = fill;
    t.items = items;
    t.texts[1] = "Kosztorys ";
    t.texts[1] += fill;
    return EstimateBytes(t);
}

std::string BajtyZapisu(TMemoryStream& s) { return std::string(s.Memory(), static_cast<std::size_t>(s.Size())); }

void Put(TMemoryStream& s, const std::string& bytes) {
    s.Clear();
    s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    s.SetPosition(0);
}

// The stored current version, read without a lock.
std::string StoredInStore(const std::string& symbol) {
    TNetLurMemStream s(symbol);
    s.OpenForRead(true);
    return s.Exists() ? BajtyZapisu(s) : std::string("<none>");
}

// Every case runs on both stores of the service: its SQLite file and PostgreSQL.
class NetStoreTest : public test::NetClientTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        if (GetParam() == "postgresql") LURAX_REQUIRE_POSTGRES();
        service = test::StartServiceOn(GetParam());
        ASSERT_TRUE(service && service->Port() != 0);
        TNetRequest::SetURL(service->Url());
        UruchomKlienta();
        sessionA = Login("Ala");
    }
    void TearDown() override {
        if (service) ZamknijKlienta();
        NetClientTest::TearDown();
    }
    // A new session signed in as the user (the account is made on first use).
    std::string Login(const std::string& name) {
        EXPECT_TRUE(Polacz(false));
        Zaloguj(*NetUser(), name, "haslo-" + name, false, true);
        return TNetRequest::GetSession();
    }
    void SaveNew(const std::string& symbol, const std::string& bytes) {
        TNetLurMemStream s(symbol);
        Put(s, bytes);
        s.SaveFile(true, false);
        EXPECT_EQ(s.Reply(), "OK,size=" + std::to_string(bytes.size()) + "\r");
    }
    std::string LockedCode(const std::string& symbol) {
        try {
            TNetLurMemStream s(symbol);
            s.OpenForEdit(false, true);
            return "opened";
        } catch (const ENetServError& e) {
            return e.ServiceCode();
        }
    }

    std::unique_ptr<TServiceProcess> stopped;  // its folder outlives the service started again on its data
    std::unique_ptr<TServiceProcess> service;
    std::string sessionA;
};

INSTANTIATE_TEST_SUITE_P(Stores, NetStoreTest, ::testing::Values("sqlite", "postgresql"));

TEST_P(NetStoreTest, CreatedSavedThenLockedAgainstASecondSessionUntilReleased) {
    {
        TNetLurMemStream s("ABC12345");
        s.OpenForEdit(true, false);
        EXPECT_EQ(s.Reply(), "OK,created");
        EXPECT_TRUE(s.Locked());
        EXPECT_EQ(s.Size(), 0);
        Put(s, Version('a'));
        s.SaveFile(true, false);
    }
    EXPECT_TRUE(IstniejeKosztorys("ABC12345"));
    EXPECT_FALSE(IstniejeKosztorys("NIEMA001"));

    TNetLurMemStream edit("ABC12345");
    edit.OpenForEdit(false, true);
    EXPECT_EQ(BajtyZapisu(edit), Version('a'));
    EXPECT_EQ(edit.Position(), 0);
    EXPECT_EQ(edit.Kind(), TStreamKind::Other);
    std::string size;
    EXPECT_TRUE(edit.ReplyValue("size", size));
    EXPECT_EQ(size, std::to_string(Version('a').size()));

    const std::string sessionB = Login("Ala");
    EXPECT_EQ(LockedCode("ABC12345"), "ELURAX_FILE_LOCKED");
    EXPECT_TRUE(KosztorysZablokowany("ABC12345"));
    EXPECT_EQ(StoredInStore("ABC12345"), Version('a'));  // reading stays possible
    TNetLurMemStream other("ABC12345");
    Put(other, Version('z'));
    EXPECT_THROW(other.SaveFile(true, true), ENetServError);
    EXPECT_EQ(service->Count("Lur_close"), 1);

    // Released by the holder's stop command, then taken by the second session.
    TNetRequest::SetSession(sessionA);
    TNetRequest stop("stopLur");
    stop.AddField("closelur", "Close lurax");
    stop.Execute();
    TNetRequest::SetSession(sessionB);
    EXPECT_FALSE(KosztorysZablokowany("ABC12345"));
    EXPECT_EQ(LockedCode("ABC12345"), "opened");
}

// The service lets a session take again a lock it holds (an open repeated after its answer
// was lost must succeed), so one estimate open in two windows of the program would have two
// editors whose later save silently replaced the earlier one. The client holds one lock per
// symbol and session: a second stream's open, save, restore and deletion are refused here
// with the service's locked answer, nothing sent; the holder saves; a session restored by
// "reConnect" keeps what it held; the released symbol opens again.
TEST_P(NetStoreTest, ASecondStreamOfTheSessionCannotLockSaveOrDeleteWhatTheFirstHolds) {
    SaveNew("RAZ00001", Version('a'));
    auto holder = std::make_unique<TNetLurMemStream>("RAZ00001");
    holder->OpenForEdit(false, true);
    EXPECT_TRUE(KosztorysTrzymany("RAZ00001"));
    EXPECT_TRUE(KosztorysZablokowany("RAZ00001"));
    EXPECT_FALSE(KosztorysTrzymany("RAZ00002"));

    auto refused = [this](const char* step, const std::function<void(TNetLurMemStream&)>& f) {
        const long long sent = service->Count("Lur_open") + service->Count("Lur_save") + service->Count("Lur_del") +
                               service->Count("Lur_restore");
        TNetLurMemStream other("RAZ00001");
        Put(other, Version('z'));
        try {
            f(other);
            ADD_FAILURE() << step << " went through";
        } catch (const ENetServError& e) {
            EXPECT_EQ(e.ServiceCode(), "ELURAX_FILE_LOCKED") << step;
        }
        EXPECT_EQ(service->Count("Lur_open") + service->Count("Lur_save") + service->Count("Lur_del") +
                      service->Count("Lur_restore"),
                  sent)
            << step;
    };
    refused("open", [](TNetLurMemStream& s) { s.OpenForEdit(false, true); });
    refused("head with the lock", [](TNetLurMemStream& s) { s.OpenFile("loadHdr", true); });
    refused("save", [](TNetLurMemStream& s) { s.SaveFile(true, true); });
    refused("restore", [](TNetLurMemStream& s) { s.RestoreBackup(1); });
    refused("delete", [](TNetLurMemStream& s) { s.RemoveFile(0); });
    EXPECT_EQ(StoredInStore("RAZ00001"), Version('a'));  // reading stays possible

    TMemoryStream b;
    Put(b, Version('b'));
    holder->SaveFile(b, true, true);
    EXPECT_EQ(StoredInStore("RAZ00001"), Version('b'));

    ASSERT_TRUE(Polacz(true));
    Zaloguj(*NetUser(), "Ala", "haslo-Ala", false, true);
    EXPECT_TRUE(KosztorysTrzymany("RAZ00001"));
    EXPECT_EQ(LockedCode("RAZ00001"), "ELURAX_FILE_LOCKED");

    holder.reset();
    EXPECT_FALSE(KosztorysTrzymany("RAZ00001"));
    EXPECT_FALSE(KosztorysZablokowany("RAZ00001"));
    EXPECT_EQ(LockedCode("RAZ00001"), "opened");
}

// A head taken with the lock answers the line only (the client sends its own bytes next);
// without the lock the head's reader still gets the bytes.
TEST_P(NetStoreTest, AHeadTakenWithTheLockCarriesNoBytes) {
    SaveNew("HDR00001", Version('h'));
    {
        TNetLurMemStream s("HDR00001");
        s.OpenFile("loadHdr", true);
        EXPECT_TRUE(s.Locked());
        EXPECT_EQ(s.Size(), 0);
        std::string size;
        EXPECT_TRUE(s.ReplyValue("size", size));
        EXPECT_EQ(size, std::to_string(Version('h').size()));
        const std::string sessionB = Login("Ala");
        EXPECT_EQ(LockedCode("HDR00001"), "ELURAX_FILE_LOCKED");
        TNetRequest::SetSession(sessionA);
    }
    TNetLurMemStream s("HDR00001");
    s.OpenForRead(false);
    EXPECT_EQ(BajtyZapisu(s), Version('h'));
}

TEST_P(NetStoreTest, BackupsAreListedRestoredAndARepeatedSaveMakesNoSecond) {
    SaveNew("BUD01001", Version('a', 1));
    TNetLurMemStream s("BUD01001");
    s.OpenForEdit(false, true);
    Put(s, Version('b', 2));
    s.SaveFile(true, true);
    s.SaveFile(true, true);  // a retry of the same save
    Put(s, Version('c', 3));
    s.SaveFile(true, true);

    auto list = ListaPlikowPop("BUD01001");
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->PodajPlik(0).Numer, 1);
    EXPECT_EQ(list->PodajPlik(0).IloscPozycji, 1);
    EXPECT_EQ(list->PodajPlik(1).Numer, 2);
    EXPECT_EQ(list->PodajPlik(1).IloscPozycji, 2);
    EXPECT_EQ(list->Strings(1), "BUD01001");
    EXPECT_FALSE(list->PodajPlik(1).Data.empty());
    EXPECT_EQ(ListaPlikowPop("")->Count(), 1);

    s.RestoreBackup(1);
    EXPECT_EQ(StoredInStore("BUD01001"), Version('a', 1));
    list = ListaPlikowPop("BUD01001");
    ASSERT_EQ(list->Count(), 3);  // the replaced version is kept too
    EXPECT_EQ(list->PodajPlik(2).IloscPozycji, 3);
    EXPECT_THROW(s.RestoreBackup(42), ESafeException);
}

// The backups past the most kept go oldest first, and their numbers start again from 1
// before they would pass 99 (two digits carry them in the list), on both stores.
TEST_P(NetStoreTest, ManyBackupsKeepTheNewestNumberedAgainBeforeTheyPass99) {
    SaveNew("BUD01002", Version('a', 1));
    TNetLurMemStream s("BUD01002");
    s.OpenForEdit(false, true);
    for (int items = 2; items <= 102; ++items) {
        Put(s, Version('a', items));
        s.SaveFile(true, true);
    }
    auto list = ListaPlikowPop("BUD01002");
    ASSERT_EQ(list->Count(), 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(list->PodajPlik(i).IloscPozycji, 82 + i) << i;
        EXPECT_LT(list->PodajPlik(i).Numer, 100) << i;
        if (i > 0) {
            EXPECT_GT(list->PodajPlik(i).Numer, list->PodajPlik(i - 1).Numer) << i;
        }
    }
    EXPECT_EQ(StoredInStore("BUD01002"), Version('a', 102));
}

// An estimate far larger than a body kept in memory (it waits in a file, is written from it
// and read back straight into the answer): every byte comes back, its backup and restore
// point too, and a repeated save of the same bytes makes no second backup.
TEST_P(NetStoreTest, ALargeEstimateRoundTripsWithItsBackupAndRestorePoint) {
    auto large = [](char seed) {
        std::string bytes = Version(seed);
        bytes.resize(3u << 20);
        for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13 ^ seed);
        return bytes;
    };
    // Compared whole, never printed: a difference is told by its size.
    auto same = [](const std::string& stored, const std::string& expected) {
        return stored == expected ? std::string("same") : "differs (" + std::to_string(stored.size()) + " bytes)";
    };
    const std::string first = large('a'), second = large('b'), third = large('c');
    SaveNew("DUZY0001", first);
    EXPECT_EQ(same(StoredInStore("DUZY0001"), first), "same");
    {
        TNetLurMemStream s("DUZY0001");
        s.OpenForEdit(false, true);
        EXPECT_EQ(same(BajtyZapisu(s), first), "same");
        Put(s, second);
        s.SaveFile(false, true);
        s.SaveFile(false, true);  // a retry of the same save: no second backup
    }
    EXPECT_EQ(same(StoredInStore("DUZY0001"), second), "same");
    EXPECT_EQ(ListaPlikowPop("DUZY0001")->Count(), 1);
    {
        TNetLurMemStream s("DUZY0001");
        s.OpenForEdit(false, true);
        Put(s, third);
        s.SaveFile(false, false);  // an autosave, undone by the release
        s.SetRestoreOnClose(true);
    }
    EXPECT_EQ(same(StoredInStore("DUZY0001"), second), "same");
    PrzywrocKopie("DUZY0001", 1);
    EXPECT_EQ(same(StoredInStore("DUZY0001"), first), "same");
    EXPECT_EQ(ListaPlikowPop("DUZY0001")->Count(), 2);  // the replaced version is kept too
}

// A save of bytes held elsewhere (an imported file, the manager's buffer) sends them from
// where they lie: the locked stream keeps the bytes it fetched, and a body whose length is no
// multiple of the pieces it is sent in arrives whole, its session part after it.
TEST_P(NetStoreTest, ASaveFromAnotherStreamSendsThoseBytesAndLeavesTheOpenedOnes) {
    SaveNew("OBCY0001", Version('a'));
    std::string other = Version('b');
    other.resize((1u << 20) + 7);
    for (std::size_t i = 4096; i < other.size(); ++i) other[i] = static_cast<char>(i * 7 + 3);
    TMemoryStream source;
    Put(source, other);
    source.SetPosition(5);
    {
        TNetLurMemStream s("OBCY0001");
        s.OpenForEdit(false, true);
        s.SaveFile(source, false, true);
        EXPECT_EQ(s.Reply(), "OK,size=" + std::to_string(other.size()) + "\r");
        EXPECT_TRUE(BajtyZapisu(s) == Version('a'));
    }
    EXPECT_EQ(source.Position(), 5);
    EXPECT_TRUE(StoredInStore("OBCY0001") == other);
    EXPECT_EQ(ListaPlikowPop("OBCY0001")->Count(), 1);
}

// An edit undone at the release lists the restored version by its own header blocks, which in
// a large estimate lie far past its head.
TEST_P(NetStoreTest, AnUndoneEditOfALargeEstimateIsListedByItsHeaderBlocks) {
    TTitleFixture large;
    large.items = 9;
    large.texts[4] = "Roboty ziemne";
    large.filler = 700 * 1024;
    SaveNew("DUZY0002", EstimateBytes(large));
    {
        TNetLurMemStream s("DUZY0002");
        s.OpenForEdit(false, true);
        Put(s, Version('b'));
        s.SaveFile(false, false);  // an autosave, undone by the release
        s.SetRestoreOnClose(true);
    }
    EXPECT_EQ(StoredInStore("DUZY0002").size(), EstimateBytes(large).size());
    auto list = ListaPlikowStd();
    const TNetLurFileObj* e = nullptr;
    ASSERT_TRUE(list->Nastepny(e));
    EXPECT_EQ(e->Symbol, "DUZY0002");
    EXPECT_EQ(e->Nazwa, "Roboty ziemne");
    EXPECT_EQ(e->IloscPozycji, 9);
}

TEST_P(NetStoreTest, ReleaseRestoresOrDeletesAsFlagged) {
    struct TCase {
        bool erase, restore;
        std::string field;   // the last field before "req"
        std::string stored;  // afterwards
    };
    const std::vector<TCase> cases = {
        {false, false, "symb", Version('b')},
        {false, true, "restore", Version('a')},  // the autosave is undone
        {true, true, "delete", "<none>"},        // delete wins
    };
    for (const auto& c : cases) {
        SaveNew("REL00001", Version('a'));
        {
            TNetLurMemStream s("REL00001");
            s.OpenForEdit(false, true);
            Put(s, Version('b'));
            s.SaveFile(false, false);  // an autosave
            s.SetDeleteOnClose(c.erase);
            s.SetRestoreOnClose(c.restore);
        }
        const std::string fields = service->Control("fields?cmd=Lur_close");
        const auto req = fields.find("|req|");
        const auto start = fields.rfind('\n', fields.rfind('\n', req) - 1) + 1;
        EXPECT_EQ(fields.substr(start, fields.find('|', fields.find('|', start) + 1) - start), "form-data|" + c.field)
            << fields;
        EXPECT_EQ(StoredInStore("REL00001"), c.stored) << c.field;
        UsunKosztorys("REL00001", true);
    }
    // A stream opened for reading holds nothing and sends nothing when freed.
    SaveNew("REL00001", Version('a'));
    const long long closes = service->Count("Lur_close");
    {
        TNetLurMemStream s("REL00001");
        s.OpenForRead(false);
    }
    EXPECT_EQ(service->Count("Lur_close"), closes);
}

TEST_P(NetStoreTest, AnEstimateWrittenByTheEngineIsListedWithItsTitle) {
    TWermat2 estimate;
    estimate.Nazwy().setPodzialBudObRR(true);
    estimate.Nazwy().setPole(TNazwyKoszt::kBudowa, "Przedszkole"_cp);
    estimate.Nazwy().setPole(TNazwyKoszt::kRodzajRobot, "Roboty ziemne");
    TPamiecKontenera container;  // as stored: without the display flags of undo copies
    estimate.ZapiszStrumien(container);
    SaveNew("PRZ01001", BajtyZapisu(container));

    auto list = ListaPlikowStd();
    ASSERT_EQ(list->Count(), 1);
    const TNetLurFileObj* e = nullptr;
    ASSERT_TRUE(list->Nastepny(e));
    EXPECT_EQ(e->Symbol, "PRZ01001");
    EXPECT_TRUE(e->Opisany);
    EXPECT_EQ(e->Budowa, "Przedszkole"_cp);
    EXPECT_EQ(e->Nazwa, "Roboty ziemne");
    EXPECT_EQ(e->IloscPozycji, 0);
}

TEST_P(NetStoreTest, ListRowsCarryTheEstimatesTitleDataDatesAndItemCount) {
    TTitleFixture split;
    split.items = 17;
    split.texts[2] = "Szkoła"_cp;
    split.texts[3] = "Sala gimnastyczna";
    split.texts[4] = "Roboty dachowe";
    split.texts[5] = "Kraków"_cp;
    split.texts[6] = "ul. Długa 1"_cp;
    split.texts[7] = "Gmina";
    split.texts[9] = "Rynek 1";
    split.texts[13] = "Jan";
    SaveNew("SZK01001", EstimateBytes(split));
    TTitleFixture plain;
    plain.split = false;
    plain.texts[1] = "Garaż"_cp;
    SaveNew("GAR01001", EstimateBytes(plain));
    SaveNew("ZLY00001", "to nie jest kosztorys");

    auto list = ListaPlikowStd();
    ASSERT_EQ(list->Count(), 3);
    const TNetLurFileObj* e = nullptr;
    ASSERT_TRUE(list->Nastepny(e));
    EXPECT_EQ(e->Symbol, "GAR01001");
    EXPECT_FALSE(e->Opisany);
    EXPECT_EQ(e->Nazwa, "Garaż"_cp);
    EXPECT_EQ(e->Numer, -1);
    ASSERT_TRUE(list->Nastepny(e));
    EXPECT_EQ(e->Symbol, "SZK01001");
    EXPECT_TRUE(e->Opisany);
    EXPECT_EQ(e->Nazwa, "Roboty dachowe");
    EXPECT_EQ(e->Budowa, "Szkoła"_cp);
    EXPECT_EQ(e->Obiekt, "Sala gimnastyczna");
    EXPECT_EQ(e->Uwagi, "Kraków\rul. Długa 1"_cp);
    EXPECT_EQ(e->Blok1, "Gmina\r\rRynek 1");
    EXPECT_EQ(e->Blok3, "Jan\r\r");
    EXPECT_EQ(e->Para1, "2023-03-15 12:00");
    EXPECT_EQ(e->Para2, "2023-03-16 18:00");
    EXPECT_EQ(e->IloscPozycji, 17);
    ASSERT_TRUE(list->Nastepny(e));
    EXPECT_EQ(e->Symbol, "ZLY00001");
    EXPECT_EQ(e->IloscPozycji, -1);
    EXPECT_FALSE(list->Nastepny(e));

    auto recent = ListaPlikowOst();
    ASSERT_EQ(recent->Count(), 3);
    EXPECT_EQ(recent->Strings(0), "ZLY00001");  // the newest first
}

TEST_P(NetStoreTest, AnotherUserCannotOpenListOrDeleteTheEstimate) {
    SaveNew("ALA00001", Version('a'));
    Login("Bolek");
    EXPECT_FALSE(IstniejeKosztorys("ALA00001"));
    EXPECT_EQ(StoredInStore("ALA00001"), "<none>");
    EXPECT_EQ(ListaPlikowStd()->Count(), 0);
    EXPECT_EQ(ListaPlikowOst()->Count(), 0);
    UsunKosztorys("ALA00001", true);
    TNetLurMemStream s("ALA00001");
    EXPECT_THROW(s.RestoreBackup(1), ESafeException);
    TNetRequest::SetSession(sessionA);
    EXPECT_EQ(StoredInStore("ALA00001"), Version('a'));

    UsunKosztorys("ALA00001", true);
    EXPECT_FALSE(IstniejeKosztorys("ALA00001"));
}

TEST_P(NetStoreTest, DeletingKeepsTheBackupsOnlyWhenAsked) {
    SaveNew("DEL00001", Version('a'));
    TNetLurMemStream s("DEL00001");
    Put(s, Version('b'));
    s.SaveFile(true, true);
    UsunKosztorys("DEL00001", false);
    EXPECT_FALSE(IstniejeKosztorys("DEL00001"));
    EXPECT_EQ(ListaPlikowPop("DEL00001")->Count(), 1);
    UsunKosztorys("DEL00001", true);
    EXPECT_EQ(ListaPlikowPop("DEL00001")->Count(), 0);
}

TEST_P(NetStoreTest, AFailedWriteLeavesThePreviousVersion) {
    SaveNew("ATM00001", Version('a'));
    service->Control("storefail");
    TNetLurMemStream s("ATM00001");
    Put(s, Version('b'));
    EXPECT_THROW(s.SaveFile(true, true), ENetServError);
    EXPECT_EQ(StoredInStore("ATM00001"), Version('a'));
    EXPECT_EQ(ListaPlikowPop("ATM00001")->Count(), 0);
}

// A save whose commit the disk did not make lasting is never acknowledged: the client is told
// it failed, and the store takes no more writes (their pages are in doubt) until the service
// is started again, which then acknowledges saves as before.
TEST_P(NetStoreTest, SavesWhoseSyncFailedAreRefusedAndWritesStopUntilARestart) {
    if (GetParam() != "sqlite") GTEST_SKIP() << "the journal synced apart is the SQLite store's";
    SaveNew("SYN00001", Version('a'));
    service->Control("syncfail");
    for (const char version : {'b', 'c'}) {
        TNetLurMemStream s("SYN00001");
        Put(s, Version(version));
        EXPECT_THROW(s.SaveFile(true, true), ENetServError) << version;
    }
    {
        TNetLurMemStream s("SYN00002");
        Put(s, Version('d'));
        EXPECT_THROW(s.SaveFile(true, false), ENetServError);
    }
    stopped = std::move(service);
    stopped->Stop();
    service = std::make_unique<TServiceProcess>(std::vector<std::string>{"--data", stopped->Folder() + "/data"});
    TNetRequest::SetURL(service->Url());
    Login("Ala");
    TNetLurMemStream s("SYN00001");
    Put(s, Version('e'));
    s.SaveFile(true, true);
    EXPECT_EQ(s.Reply(), "OK,size=" + std::to_string(Version('e').size()) + "\r");
    EXPECT_EQ(StoredInStore("SYN00001"), Version('e'));
}

TEST_P(NetStoreTest, WithoutASignedInUserRestoreRefusesAndDeleteSendsNothing) {
    NetUser()->SetSignedIn(false);
    TNetLurMemStream s("ABC12345");
    try {
        s.RestoreBackup(1);
        FAIL();
    } catch (const ESafeException& e) {
        EXPECT_EQ(e.Message(), "Funkcja dostępna tylko dla zalogowanych użytkowników"_cp);
    }
    s.RemoveFile(0);
    EXPECT_EQ(service->Count("Lur_restore"), 0);
    EXPECT_EQ(service->Count("Lur_del"), 0);
}

TEST_P(NetStoreTest, StatusLineItems) {
    struct TCase {
        std::string line;
        bool exists, locked;
        std::string size;  // "-" when absent
    };
    const std::vector<TCase> cases = {
        {"not found", false, false, "-"},
        {"not found,size=3", true, false, "3"},
        {"OK, locked by Bolek", true, true, "-"},
        {"OK,size=12,,locked", true, false, "12"},  // the scan stops at the empty item
    };
    for (const auto& c : cases) {
        service->Fault("Lur_open;status=200;count=1;body=" + c.line + "\n");
        TNetLurMemStream s("ABC12345");
        s.OpenFile("check", false);
        std::string size = "-";
        s.ReplyValue("size", size);
        EXPECT_EQ(s.Exists(), c.exists) << c.line;
        EXPECT_EQ(s.IsLocked(), c.locked) << c.line;
        EXPECT_EQ(size, c.size) << c.line;
        EXPECT_EQ(s.Size(), 0) << c.line;
    }
}

TEST_P(NetStoreTest, ListAnswersThatCannotBeUsedFail) {
    const std::string shortRow =
        "<q><h><e/><i/><co><c t=\"string\" s=\"8\">A</c></co></h><d r=\"1\" a=\"1\"><w><v>QQ==</v></w></d></q>";
    const std::string failed = "<q><h e=\"1\"><e>brak tabeli</e><i/><co/></h><d r=\"0\" a=\"0\"/></q>";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {shortRow, "Błędna odpowiedź serwera"},
        {"<q>", "Błędna odpowiedź serwera"},
        {failed, "Błąd pobierania danych: brak tabeli"},
    };
    for (const auto& [body, message] : cases) {
        service->Fault("Lur_list;status=200;count=1;body=" + body);
        try {
            ListaPlikowStd();
            ADD_FAILURE() << body;
        } catch (const Exception& e) {
            EXPECT_EQ(ToUtf8(e.Message()), message);
        }
    }
}

// One estimate and all of a user's estimates with their backups are bounded: a save over
// either is refused with its own status, and the message says which and gives both sizes;
// what was stored stays. The quota weighs what is kept: a new estimate's restore point and
// bytes the user already keeps are references, not copies.
TEST_P(NetStoreTest, ASaveOverTheEstimateCapOrTheUsersQuotaIsRefusedAndTheStoredKept) {
    ZamknijKlienta();
    ShutdownHttpThreads();
    service = test::StartServiceOn(GetParam(), {"--max-estimate", "4096", "--quota", "10000"});
    ASSERT_TRUE(service && service->Port() != 0);
    TNetRequest::SetURL(service->Url());
    UruchomKlienta();
    Login("Ala");
    SaveNew("LIMIT001", std::string(3000, 'a'));
    auto save = [](const std::string& symbol, const std::string& bytes, bool create) {
        try {
            TNetLurMemStream s(symbol);
            Put(s, bytes);
            s.SaveFile(create, false);
            return std::string("saved");
        } catch (const ENetZaDuzy& e) {
            return (e.LimitKonta() ? "quota " : "size ") + std::to_string(e.Rozmiar()) + "/" +
                   std::to_string(e.Najwiecej()) + ": " + ToUtf8(e.Message());
        } catch (const Exception& e) {
            return ToUtf8(e.Message());
        }
    };
    EXPECT_EQ(save("LIMIT001", std::string(5000, 'b'), false),
              "size 5000/4096: Kosztorys jest za duży do zapisania: 5 KB, najwięcej 4 KB.");
    EXPECT_EQ(save("LIMIT002", std::string(4000, 'c'), true), "saved");  // 7000 bytes kept
    EXPECT_EQ(save("LIMIT003", std::string(4000, 'd'), true),
              "quota 4000/3000: Brak miejsca na serwerze na ten kosztorys: potrzeba 4 KB, wolne 3 KB.");
    EXPECT_EQ(save("LIMIT003", std::string(3000, 'a'), true), "saved");   // the bytes of LIMIT001, kept once
    EXPECT_EQ(save("LIMIT002", std::string(2000, 'e'), false), "saved");  // kept besides the restore point
    EXPECT_EQ(save("LIMIT002", std::string(4000, 'f'), false),
              "quota 4000/3000: Brak miejsca na serwerze na ten kosztorys: potrzeba 4 KB, wolne 3 KB.");
    EXPECT_EQ(StoredInStore("LIMIT001"), std::string(3000, 'a'));
    EXPECT_EQ(StoredInStore("LIMIT002"), std::string(2000, 'e'));
    EXPECT_EQ(StoredInStore("LIMIT003"), std::string(3000, 'a'));
}

// The list's mode comes from outside: whatever it holds, the error document stays readable.
TEST_P(NetStoreTest, AnUnknownListModeGetsAWellFormedErrorDocument) {
    try {
        TNetLurFileList list("x<&\"\x01\xB3</e>", "");
        ADD_FAILURE() << "an unknown mode was listed";
    } catch (const Exception& e) {
        EXPECT_EQ(ToUtf8(e.Message()),
                  "Błąd pobierania danych: Nieznany rodzaj listy: x<&\"?"
                  "?</e>");
    }
}

}  // namespace
}  // namespace lurax
