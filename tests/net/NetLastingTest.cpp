// What users store outlives the service: a restart on the same data finds accounts, settings
// files, estimates, backups and recent lists; a killed service loses no acknowledged save;
// an older data file is migrated and a newer one refused; several service processes on one
// PostgreSQL database share users, estimates and locks. Also the recent list and the
// per-user catalogue rows as queries see them.
#include "support/NetTestSupport.h"
#include "support/PgServer.h"
#include "support/ServiceProcess.h"
#include "support/TempDir.h"

#include "core/CpLiteral.h"
#include "net/net_Ini.h"
#include "net/net_Query.h"
#include "net/net_QueryXml.h"
#include "net/net_Session.h"
#include "net/net_Store.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lurax {
namespace {

using test::TServiceProcess;

std::string Bytes(TMemoryStream& s) { return std::string(s.Memory(), static_cast<std::size_t>(s.Size())); }

void SaveAs(const std::string& symbol, const std::string& bytes, bool create, bool backup) {
    TNetLurMemStream s(symbol);
    s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    s.SaveFile(create, backup);
    ASSERT_EQ(s.Reply(), "OK,size=" + std::to_string(bytes.size()) + "\r");
}

// The editor's save: through the stream that holds the lock, as the estimate manager saves.
void SaveThrough(TNetLurMemStream& holder, const std::string& bytes) {
    TMemoryStream data;
    data.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    data.SetPosition(0);
    holder.SaveFile(data, false, false);
    ASSERT_EQ(holder.Reply(), "OK,size=" + std::to_string(bytes.size()) + "\r");
}

std::string Stored(const std::string& symbol) {
    TNetLurMemStream s(symbol);
    s.OpenForRead(true);
    return s.Exists() ? Bytes(s) : std::string("<none>");
}

std::vector<std::string> Symbols(const std::unique_ptr<TNetLurFileList>& list) {
    std::vector<std::string> symbols;
    for (int i = 0; i < list->Count(); ++i) symbols.push_back(list->Strings(i));
    return symbols;
}

// Runs statements on an SQLite file outside the service.
void OnFile(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// The sample catalogue's scripts, as the service's build copies them beside it.
std::string SampleCatalogue() {
    const auto scripts = std::filesystem::path(LURAX_SERVICE).parent_path() / "catalog";
    std::string text;
    for (const char* name : {"schema.sql", "sample.sql"}) {
        std::ifstream in(scripts / name, std::ios::binary);
        text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return text;
}

std::string OneValue(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    std::string value = "<none>";
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(stmt, 0);
        value = text ? reinterpret_cast<const char*>(text) : "NULL";
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

// A client signed in to one service process; the next one may talk to another process.
class NetLastingTest : public test::NetClientTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        if (GetParam() == "postgresql") {
            LURAX_REQUIRE_POSTGRES();
            storeArgs = {"--store", test::TPgServer::Shared().NewDatabase()};
            ASSERT_NE(storeArgs[1], "");
        } else {
            storeArgs = {"--data", data.Path() + "/store"};
        }
    }
    void TearDown() override {
        if (connected) ZamknijKlienta();
        NetClientTest::TearDown();
    }
    std::unique_ptr<TServiceProcess> Start(std::vector<std::string> extra = {}) {
        extra.insert(extra.begin(), storeArgs.begin(), storeArgs.end());
        auto service = std::make_unique<TServiceProcess>(extra);
        EXPECT_NE(service->Port(), 0);
        return service;
    }
    // Signs in to the service (the account is made when `create`).
    void SignIn(const TServiceProcess& service, const std::string& name, bool create) {
        if (connected) ZamknijKlienta();
        ShutdownHttpThreads();
        TNetRequest::SetURL(service.Url());
        UruchomKlienta();
        connected = true;
        ASSERT_TRUE(Polacz(false));
        Zaloguj(*NetUser(), name, "haslo-" + name, false, create);
    }

    // The service code that refused opening the estimate for editing; "" when it opened.
    static std::string EditRefusal(const std::string& symbol) {
        try {
            TNetLurMemStream other(symbol);
            other.OpenForEdit(false, true);
            return {};
        } catch (const ENetServError& e) {
            return e.ServiceCode();
        }
    }

    // Signs in to a new service, stores an estimate and opens it for editing (the lock is
    // taken), then kills the service; `port` is where to start it again for the client.
    std::unique_ptr<TNetLurMemStream> EditThenKill(std::unique_ptr<TServiceProcess>& service, std::string& port,
                                                   const std::string& symbol) {
        service = Start();
        port = std::to_string(service->Port());
        SignIn(*service, "Ala", true);
        SaveAs(symbol, "przed restartem", true, false);
        auto edit = std::make_unique<TNetLurMemStream>(symbol);
        edit->OpenForEdit(false, true);
        service->Stop(true);
        return edit;
    }

    test::TempDir data;
    std::vector<std::string> storeArgs;
    bool connected = false;
};

INSTANTIATE_TEST_SUITE_P(Stores, NetLastingTest, ::testing::Values("sqlite", "postgresql"));

TEST_P(NetLastingTest, AStoppedServiceStartedAgainFindsAccountsSettingsEstimatesBackupsAndRecentList) {
    const std::string ini = data.Path() + "/LUR2006.INI";
    std::ofstream(ini, std::ios::binary) << "[Ustawienia]\r\nKatalog=C:\\Kosztorysy\r\n";
    {
        auto service = Start();
        SignIn(*service, "Ala", true);
        SaveAs("ABC00001", "pierwsza wersja", true, false);
        SaveAs("ABC00001", "druga wersja", false, true);
        SaveAs("XYZ00002", "inny kosztorys", true, false);
        ASSERT_TRUE(WyslijPlikUstawien(ini));
        ZamknijKlienta();
        connected = false;
        EXPECT_EQ(service->Stop(), 0);
    }
    auto service = Start();
    SignIn(*service, "Ala", false);  // an existing account, not a new one
    EXPECT_EQ(Stored("ABC00001"), "druga wersja");
    EXPECT_EQ(Symbols(ListaPlikowStd()), (std::vector<std::string>{"ABC00001", "XYZ00002"}));
    EXPECT_EQ(Symbols(ListaPlikowOst()), (std::vector<std::string>{"XYZ00002", "ABC00001"}));
    auto backups = ListaPlikowPop("ABC00001");
    ASSERT_EQ(backups->Count(), 1);
    EXPECT_EQ(backups->PodajPlik(0).Numer, 1);
    PrzywrocKopie("ABC00001", 1);
    EXPECT_EQ(Stored("ABC00001"), "pierwsza wersja");
    std::string text;
    auto settings = PobierzPlikUstawien("LUR2006.INI", true, text);
    EXPECT_EQ(Bytes(*settings), "[Ustawienia]\r\nKatalog=C:\\Kosztorysy\r\n");
}

TEST_P(NetLastingTest, AKilledServiceLosesNoAcknowledgedSave) {
    int acknowledged = 0;
    {
        auto service = Start();
        SignIn(*service, "Ala", true);
        SaveAs("PETLA001", "0", true, false);
        const std::string filler(84 * 1024, 'x');
        std::atomic<bool> saving{true};
        std::thread killer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            service->Stop(true);
        });
        try {
            for (int i = 1; i < 100000 && saving; ++i) {
                TNetLurMemStream s("PETLA001");
                const std::string bytes = std::to_string(i) + "|" + filler;
                s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
                s.SaveFile(false, false);
                if (s.Reply().rfind("OK,size=", 0) == 0) acknowledged = i;
            }
        } catch (...) {
            // The service died under the save: the exchange fails, as it would for a user.
        }
        killer.join();
        ZamknijKlienta();
        connected = false;
    }
    ASSERT_GT(acknowledged, 0);
    auto service = Start();
    SignIn(*service, "Ala", false);
    const std::string stored = Stored("PETLA001");
    const int found = std::atoi(stored.substr(0, stored.find('|')).c_str());
    // The save under way when the service died may or may not have reached the disk.
    EXPECT_GE(found, acknowledged);
    EXPECT_LE(found, acknowledged + 1);
}

// A large save is acknowledged once its journal is synced; the copy of its pages into the
// database is made afterwards, apart from the saves. Killed right after such saves, the
// service keeps the last one; left running, the database file takes the pages in.
TEST_P(NetLastingTest, LargeSavesReachTheDatabaseFileAfterTheirAnswerAndSurviveAKill) {
    if (GetParam() != "sqlite") GTEST_SKIP() << "the journal is SQLite's";
    const std::string file = data.Path() + "/store/lurax-store.db";
    std::string bytes(6u << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    {
        auto service = Start();
        SignIn(*service, "Ala", true);
        for (char round = 0; round < 3; ++round) {
            bytes[0] = round;
            SaveAs("DUZY0001", bytes, round == 0, false);
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::filesystem::file_size(file) < bytes.size() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_GE(std::filesystem::file_size(file), bytes.size());
        bytes[0] = 7;
        SaveAs("DUZY0001", bytes, false, false);
        service->Stop(true);
        ZamknijKlienta();
        connected = false;
    }
    auto service = Start();
    SignIn(*service, "Ala", false);
    EXPECT_TRUE(Stored("DUZY0001") == bytes);
}

// Saves arriving together share one commit and one sync; each is acknowledged only once that
// sync ended. Killed while six writers save at once, the service keeps every acknowledged save.
TEST_P(NetLastingTest, AServiceKilledAmidSavesOfSeveralEstimatesAtOnceKeepsEveryAcknowledgedOne) {
    constexpr int kWriters = 6;
    std::vector<int> acknowledged(kWriters, -1);
    {
        auto service = Start();
        SignIn(*service, "Ala", true);
        const std::string filler(20 * 1024, 'x');
        for (int w = 0; w < kWriters; ++w) SaveAs("RAZEM00" + std::to_string(w), "-1|", true, false);
        std::atomic<int> refused{0}, saved{0};
        std::atomic<bool> killed{false};
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w)
            writers.emplace_back([&, w] {
                const std::string symbol = "RAZEM00" + std::to_string(w);
                try {
                    for (int i = 0; !killed && i < 100000; ++i) {
                        TNetLurMemStream s(symbol);
                        const std::string bytes = std::to_string(i) + "|" + filler;
                        s.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
                        s.SaveFile(false, i % 5 == 0);
                        if (s.Reply().rfind("OK,size=", 0) != 0) {
                            ++refused;
                            continue;
                        }
                        acknowledged[static_cast<std::size_t>(w)] = i;
                        ++saved;
                    }
                } catch (...) {
                    // The service died under the save.
                }
            });
        // Killed once the writers are well under way.
        for (int i = 0; i < 1000 && saved < 60; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        killed = true;
        service->Stop(true);
        for (auto& t : writers) t.join();
        EXPECT_EQ(refused.load(), 0);
        ZamknijKlienta();
        connected = false;
    }
    auto service = Start();
    SignIn(*service, "Ala", false);
    for (int w = 0; w < kWriters; ++w) {
        const std::string stored = Stored("RAZEM00" + std::to_string(w));
        const int found = std::atoi(stored.substr(0, stored.find('|')).c_str());
        const int ack = acknowledged[static_cast<std::size_t>(w)];
        // The save under way when the service died may or may not have reached the disk.
        EXPECT_GE(found, ack) << w;
        EXPECT_LE(found, ack + 1) << w;
    }
}

// The locks of estimates being edited outlast a restart of the service: a second session is
// refused, and the editor's client, signing in again by itself, carries the lock over and saves.
TEST_P(NetLastingTest, ARestartMidEditKeepsTheLockForTheEditorWhoSavesAfterReLogin) {
    std::unique_ptr<TServiceProcess> service;
    std::string port;
    const auto edit = EditThenKill(service, port, "EDYCJA01");
    const std::string editor = TNetRequest::GetSession();
    service = Start({"--port", port});

    // Another session of the same account (another window, another computer).
    SignIn(*service, "Ala", false);
    EXPECT_EQ(EditRefusal("EDYCJA01"), "ELURAX_FILE_LOCKED") << "a second session took the estimate being edited";
    const std::string second = TNetRequest::GetSession();

    // The editor's client still holds its old session: its save signs in again first.
    TNetRequest::SetSession(editor);
    SaveThrough(*edit, "po restarcie");
    // PostgreSQL keeps the sessions too: there the editor's session simply goes on.
    const bool sessionsLost = GetParam() == "sqlite";
    EXPECT_EQ(TNetRequest::GetSession() != editor, sessionsLost);
    EXPECT_EQ(service->Count("reConnect"), sessionsLost ? 1 : 0);
    EXPECT_EQ(Stored("EDYCJA01"), "po restarcie");
    // The lock went with the editor to the new session: the second one is still refused.
    const std::string renewed = TNetRequest::GetSession();
    TNetRequest::SetSession(second);
    EXPECT_EQ(EditRefusal("EDYCJA01"), "ELURAX_FILE_LOCKED") << "the lock did not go with the editor";
    TNetRequest::SetSession(renewed);
}

// "Ponów" in the connection window after the service was restarted signs in again and
// repeats the save, which then succeeds (it used to meet the stale session every time).
TEST_P(NetLastingTest, PonowAfterARestartSignsInAgainAndSaves) {
    std::unique_ptr<TServiceProcess> service;
    std::string port;
    const auto edit = EditThenKill(service, port, "PONOW001");

    // The window is asked while the service is down; the user restarts it and clicks "Ponów".
    struct TRestartingWindows : test::TScriptedWindows {
        std::function<void()> restart;
        bool AskRetryConnection(THttpThreadItem& item) override {
            TScriptedWindows::AskRetryConnection(item);
            if (connectionAsked > 1) return false;
            restart();
            return true;
        }
    } windows;
    windows.restart = [&] { service = Start({"--port", port}); };
    SetNetErrorWindows(&windows);
    SaveThrough(*edit, "po ponowieniu");
    EXPECT_EQ(windows.connectionAsked, 1);
    EXPECT_EQ(service->Count("reConnect"), GetParam() == "sqlite" ? 1 : 0);
    EXPECT_EQ(Stored("PONOW001"), "po ponowieniu");
    SetNetErrorWindows(nullptr);
}

// A session in use lives past its time, each request moving it on (a user's requests come
// seconds or minutes apart); one left idle past its time ends, and the client signs in again.
TEST_P(NetLastingTest, ASessionInUseOutlivesItsTimeAndAnIdleOneEnds) {
    const auto service = Start({"--session-ttl", "3"});
    SignIn(*service, "Ala", true);
    const std::string session = TNetRequest::GetSession();
    for (int i = 0; i < 4; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        SaveAs("ZYWA0001", "zapis " + std::to_string(i), i == 0, false);
    }
    EXPECT_EQ(TNetRequest::GetSession(), session);
    EXPECT_EQ(service->Count("reConnect"), 0);

    std::this_thread::sleep_for(std::chrono::milliseconds(4000));
    SaveAs("ZYWA0001", "po przerwie", false, false);
    EXPECT_NE(TNetRequest::GetSession(), session);
    EXPECT_EQ(service->Count("reConnect"), 1);
    EXPECT_EQ(Stored("ZYWA0001"), "po przerwie");
}

// One service process per SQLite data folder, whatever is deleted from it; files in it are the owner's alone whatever
// the folder allows; a damaged store file is refused at start with a clear message.
TEST(NetDataFolderTest, ASecondProcessADamagedFileAndOpenRightsAreRefused) {
    test::TempDir data;
    const std::string folder = data.Path() + "/store", file = folder + "/lurax-store.db";
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms(0755));
    auto run = [&](std::string* output) {
        return test::RunProgram(
            {"sh", "-c", std::string(LURAX_SERVICE) + " --port 0 --data " + folder + " --idle-timeout 3 2>&1"}, output);
    };
    {
        TServiceProcess first({"--data", folder});
        std::string output;
        EXPECT_EQ(run(&output), 1);
        EXPECT_NE(output.find("another service process uses the data folder"), std::string::npos) << output;
        // Files in the folder deleted (a clean-up script, a hand): the second is still refused.
        std::filesystem::remove(folder + "/lurax-service.lock");
        EXPECT_EQ(run(&output), 1);
        EXPECT_NE(output.find("another service process uses the data folder"), std::string::npos) << output;
        OnFile(file, "SELECT 1");  // the file is there and readable by its owner
    }
    for (const char* name : {"lurax-store.db", "lurax-store.db-wal", "lurax-store.db-shm", "lurax-service.lock"}) {
        const std::string path = folder + "/" + name;
        if (!std::filesystem::exists(path)) continue;
        const auto perms = std::filesystem::status(path).permissions();
        EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
                  std::filesystem::perms::none)
            << name;
    }
    // Some bytes of the second page (a table's root) overwritten, as a failing disk would.
    {
        std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(4096 + 8);
        const std::string junk(200, '\xA5');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    std::string output;
    EXPECT_EQ(run(&output), 1);
    EXPECT_NE(output.find("is damaged"), std::string::npos) << output;
}

// One SQLite file belongs to one service process; several processes share PostgreSQL.
class NetSharedStoreTest : public NetLastingTest {};
INSTANTIATE_TEST_SUITE_P(Stores, NetSharedStoreTest, ::testing::Values("postgresql"));

TEST_P(NetSharedStoreTest, TwoServiceProcessesShareUsersEstimatesAndLocks) {
    auto first = Start();
    auto second = Start();
    SignIn(*first, "Ala", true);
    SaveAs("WSPOLNY1", "zapis przez pierwszy", true, false);
    TNetLurMemStream edit("WSPOLNY1");
    edit.OpenForEdit(false, true);  // the lock is held by a session of the first process

    // The second process knows the account, the estimate and the lock.
    SignIn(*second, "Ala", false);
    EXPECT_EQ(Stored("WSPOLNY1"), "zapis przez pierwszy");
    try {
        TNetLurMemStream other("WSPOLNY1");
        other.OpenForEdit(false, true);
        ADD_FAILURE() << "the lock of the other process was not honoured";
    } catch (const ENetServError& e) {
        EXPECT_EQ(e.ServiceCode(), "ELURAX_FILE_LOCKED");
    }
    SaveAs("WSPOLNY2", "zapis przez drugi", true, false);
    // The session of the first process is valid at the second one too (a load balancer may
    // send any request anywhere); ending it there frees the lock for everybody.
    first->Control("expire");
    try {
        TNetLurMemStream again("WSPOLNY1");
        again.OpenForEdit(false, true);
    } catch (const ENetServError& e) {
        ADD_FAILURE() << "an expired session still holds the lock: " << e.ServiceCode();
    }
    SignIn(*first, "Ala", false);
    EXPECT_EQ(Stored("WSPOLNY2"), "zapis przez drugi");
}

TEST(NetLastingFileTest, ANewerLayoutIsRefusedAndAnOlderOneMigrated) {
    test::TempDir data;
    const std::string folder = data.Path() + "/store", file = folder + "/lurax-store.db";
    { TServiceProcess made({"--data", folder}); }
    ASSERT_EQ(OneValue(file, "SELECT v FROM meta WHERE k='schema'"), "5");

    OnFile(file, "UPDATE meta SET v = 99 WHERE k = 'schema'");
    std::string output;
    const int code = test::RunProgram(
        {"sh", "-c", std::string(LURAX_SERVICE) + " --port 0 --data " + folder + " --idle-timeout 5 2>&1"}, &output);
    EXPECT_EQ(code, 1);
    EXPECT_NE(output.find("newer version of the service"), std::string::npos) << output;
    EXPECT_EQ(OneValue(file, "SELECT v FROM meta WHERE k='schema'"), "99");

    // The first layout: no sizes beside the bytes.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    OnFile(
        file,
        "CREATE TABLE meta(k TEXT PRIMARY KEY, v INTEGER NOT NULL); INSERT INTO meta VALUES('schema', 1);"
        "CREATE TABLE acc(id INTEGER PRIMARY KEY AUTOINCREMENT, name BLOB NOT NULL UNIQUE, salt BLOB NOT NULL,"
        " hash BLOB NOT NULL);"
        "CREATE TABLE ini(uid INTEGER NOT NULL, name BLOB NOT NULL, data BLOB NOT NULL, PRIMARY KEY(uid, name));"
        "CREATE TABLE est(uid INTEGER NOT NULL, symb BLOB NOT NULL, data BLOB NOT NULL, restore BLOB NOT NULL,"
        " saved BLOB NOT NULL, opis BLOB NOT NULL, PRIMARY KEY(uid, symb));"
        "CREATE TABLE bak(uid INTEGER NOT NULL, symb BLOB NOT NULL, num INTEGER NOT NULL, data BLOB NOT NULL,"
        " saved BLOB NOT NULL, opis BLOB NOT NULL, PRIMARY KEY(uid, symb, num));"
        "CREATE TABLE rec(uid INTEGER NOT NULL, symb BLOB NOT NULL, used INTEGER NOT NULL, PRIMARY KEY(uid, symb));"
        "INSERT INTO est VALUES(1, CAST('STARY001' AS BLOB), CAST('abc' AS BLOB), CAST('abcd' AS BLOB),"
        " CAST('2024-01-02 10:00:00' AS BLOB), x'');"
        "INSERT INTO bak VALUES(1, CAST('STARY001' AS BLOB), 1, CAST('ab' AS BLOB), CAST('2024-01-01' AS BLOB), x'');");
    { TServiceProcess migrated({"--data", folder}); }
    EXPECT_EQ(OneValue(file, "SELECT v FROM meta WHERE k='schema'"), "5");
    EXPECT_EQ(OneValue(file, "SELECT size FROM est"), "7");
    EXPECT_EQ(OneValue(file, "SELECT size FROM bak"), "2");
    EXPECT_EQ(OneValue(file, "PRAGMA integrity_check"), "ok");
}

// The layout that kept each estimate's bytes and restore point in its row (4): written here as
// that layout left it (an estimate whose digest was never kept, restore points equal to and
// other than the present version, backups, a value of many pages), it is migrated at start
// and every value reads back byte for byte, each referred to as often as its count says.
// A migration that fails half-way (here: a table of the new layout's name is in the way)
// refuses the start and leaves the old store as it was.
constexpr const char* kLayout4 =
    "CREATE TABLE meta(k TEXT PRIMARY KEY, v INTEGER NOT NULL); INSERT INTO meta VALUES('schema', 4);"
    "CREATE TABLE acc(id INTEGER PRIMARY KEY AUTOINCREMENT, name BLOB NOT NULL UNIQUE, salt BLOB NOT NULL,"
    " hash BLOB NOT NULL);"
    "CREATE TABLE ini(uid INTEGER NOT NULL, name BLOB NOT NULL, data BLOB NOT NULL, PRIMARY KEY(uid, name));"
    "CREATE TABLE est(uid INTEGER NOT NULL, symb BLOB NOT NULL, data BLOB NOT NULL, restore BLOB NOT NULL,"
    " saved BLOB NOT NULL, opis BLOB NOT NULL, size INTEGER NOT NULL DEFAULT 0, digest BLOB,"
    " PRIMARY KEY(uid, symb));"
    "CREATE TABLE bak(uid INTEGER NOT NULL, symb BLOB NOT NULL, num INTEGER NOT NULL, data BLOB NOT NULL,"
    " saved BLOB NOT NULL, opis BLOB NOT NULL, size INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(uid, symb, num));"
    "CREATE TABLE rec(uid INTEGER NOT NULL, symb BLOB NOT NULL, used INTEGER NOT NULL, PRIMARY KEY(uid, symb));"
    "CREATE TABLE elock(uid INTEGER NOT NULL, symb BLOB NOT NULL, session TEXT NOT NULL, expires INTEGER NOT NULL,"
    " PRIMARY KEY(uid, symb));"
    "CREATE INDEX elock_session ON elock(session); CREATE INDEX elock_expires ON elock(expires);"
    "CREATE INDEX est_size ON est(uid, symb, size); CREATE INDEX bak_size ON bak(uid, symb, num, size);"
    "INSERT INTO est VALUES(1, CAST('STARY001' AS BLOB), CAST('wersja b' AS BLOB), CAST('wersja a' AS BLOB),"
    " CAST('2024-01-02 10:00:00' AS BLOB), x'01', 16, NULL);"
    "INSERT INTO est VALUES(1, CAST('STARY002' AS BLOB), CAST('wersja a' AS BLOB), CAST('wersja a' AS BLOB),"
    " CAST('2024-01-03 10:00:00' AS BLOB), x'02', 16, NULL);"
    "INSERT INTO est VALUES(2, CAST('STARY001' AS BLOB), randomblob(400000), x'', CAST('2024-01-04' AS BLOB),"
    " x'03', 800000, NULL);"
    "UPDATE est SET restore = data WHERE uid = 2;"
    "INSERT INTO bak VALUES(1, CAST('STARY001' AS BLOB), 1, CAST('wersja a' AS BLOB), CAST('2024-01-01' AS BLOB),"
    " x'04', 8);"
    "INSERT INTO bak VALUES(1, CAST('STARY001' AS BLOB), 2, CAST('wersja 0' AS BLOB), CAST('2024-01-01' AS BLOB),"
    " x'05', 8);";

// Every stored value of the file, in the older layout or the new one, in one text.
std::string StoredValues(const std::string& file, bool migrated) {
    const std::string est = migrated ? "SELECT group_concat(e.uid || e.symb || hex(c.data) || hex(r.data) || e.saved"
                                       " || hex(e.opis) || e.size, '|') FROM (SELECT * FROM est ORDER BY uid, symb) e"
                                       " JOIN vbytes c ON c.id = e.cur JOIN vbytes r ON r.id = e.rest"
                                     : "SELECT group_concat(uid || symb || hex(data) || hex(restore) || saved"
                                       " || hex(opis) || size, '|') FROM (SELECT * FROM est ORDER BY uid, symb)";
    const std::string bak = migrated ? "SELECT group_concat(b.uid || b.symb || b.num || hex(c.data) || b.saved"
                                       " || hex(b.opis) || b.size, '|') FROM (SELECT * FROM bak ORDER BY uid, symb,"
                                       " num) b JOIN vbytes c ON c.id = b.cur"
                                     : "SELECT group_concat(uid || symb || num || hex(data) || saved || hex(opis)"
                                       " || size, '|') FROM (SELECT * FROM bak ORDER BY uid, symb, num)";
    const std::string all = OneValue(file, est) + "#" + OneValue(file, bak);
    // Compared whole, never printed: told by its size and hash.
    return std::to_string(all.size()) + ":" + std::to_string(std::hash<std::string>{}(all));
}

TEST(NetLastingFileTest, AStoreOfTheLayoutWithBytesInTheRowsMigratesByteForByte) {
    test::TempDir data;
    const std::string folder = data.Path() + "/store", file = folder + "/lurax-store.db";
    std::filesystem::create_directories(folder);
    OnFile(file, kLayout4);
    const std::string before = StoredValues(file, false);
    ASSERT_GT(std::stoul(before), 800000u);  // the large value's hexadecimal digits and more

    // In the way: the start is refused and nothing of the old store changes.
    OnFile(file, "CREATE TABLE vbytes(x)");
    std::string output;
    EXPECT_EQ(test::RunProgram(
                  {"sh", "-c", std::string(LURAX_SERVICE) + " --port 0 --data " + folder + " --idle-timeout 5 2>&1"},
                  &output),
              1);
    EXPECT_NE(output.find("vbytes"), std::string::npos) << output;
    EXPECT_EQ(OneValue(file, "SELECT v FROM meta WHERE k='schema'"), "4");
    EXPECT_EQ(StoredValues(file, false), before);
    OnFile(file, "DROP TABLE vbytes");

    { TServiceProcess migrated({"--data", folder}); }
    EXPECT_EQ(OneValue(file, "SELECT v FROM meta WHERE k='schema'"), "5");
    EXPECT_EQ(StoredValues(file, true), before);
    // The same bytes of a user are kept once ("wersja a": three rows of user 1 and one
    // backup; the large value: two rows of user 2); each value is referred to as counted.
    EXPECT_EQ(OneValue(file, "SELECT COUNT(*) FROM val"), "4");
    EXPECT_EQ(OneValue(file,
                       "SELECT COUNT(*) FROM val v WHERE refs <> (SELECT COUNT(*) FROM est WHERE cur = v.id)"
                       " + (SELECT COUNT(*) FROM est WHERE rest = v.id) + (SELECT COUNT(*) FROM bak WHERE cur = v.id)"),
              "0");
    EXPECT_EQ(OneValue(file, "SELECT COUNT(*) FROM val v JOIN vbytes b ON b.id = v.id WHERE v.size = length(b.data)"),
              "4");
    EXPECT_EQ(OneValue(file, "PRAGMA integrity_check"), "ok");
}

// The same migration on PostgreSQL: the values move inside the database, each read back
// byte for byte, the same bytes of a user kept once.
TEST(NetLastingPgTest, AStoreOfTheLayoutWithBytesInTheRowsMigratesByteForByte) {
    LURAX_REQUIRE_POSTGRES();
    const std::string address = test::TPgServer::Shared().NewDatabase();
    ASSERT_NE(address, "");
    auto psql = [&](const std::string& sql) {
        std::string output;
        EXPECT_EQ(test::RunProgram({"psql", "-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-d", address, "-c", sql},
                                   &output),
                  0)
            << output;
        while (!output.empty() && output.back() == '\n') output.pop_back();
        return output;
    };
    psql(
        "CREATE TABLE meta(k TEXT PRIMARY KEY, v BIGINT NOT NULL); INSERT INTO meta VALUES('schema', 4);"
        "CREATE TABLE acc(id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, name BYTEA NOT NULL UNIQUE,"
        " salt BYTEA NOT NULL, hash BYTEA NOT NULL);"
        "CREATE TABLE ini(uid BIGINT NOT NULL, name BYTEA NOT NULL, data BYTEA NOT NULL, PRIMARY KEY(uid, name));"
        "CREATE TABLE est(uid BIGINT NOT NULL, symb BYTEA NOT NULL, data BYTEA NOT NULL, restore BYTEA NOT NULL,"
        " saved BYTEA NOT NULL, opis BYTEA NOT NULL, size BIGINT NOT NULL DEFAULT 0, digest BYTEA,"
        " PRIMARY KEY(uid, symb));"
        "CREATE TABLE bak(uid BIGINT NOT NULL, symb BYTEA NOT NULL, num BIGINT NOT NULL, data BYTEA NOT NULL,"
        " saved BYTEA NOT NULL, opis BYTEA NOT NULL, size BIGINT NOT NULL DEFAULT 0, PRIMARY KEY(uid, symb, num));"
        "CREATE TABLE rec(uid BIGINT NOT NULL, symb BYTEA NOT NULL, used BIGINT NOT NULL, PRIMARY KEY(uid, symb));"
        "CREATE TABLE elock(uid BIGINT NOT NULL, symb BYTEA NOT NULL, session TEXT NOT NULL, expires BIGINT NOT NULL,"
        " PRIMARY KEY(uid, symb));"
        "CREATE INDEX elock_session ON elock(session); CREATE INDEX elock_expires ON elock(expires);"
        "CREATE INDEX est_size ON est(uid, symb, size); CREATE INDEX bak_size ON bak(uid, symb, num, size);"
        "INSERT INTO est VALUES(1, 'STARY001', 'wersja b', 'wersja a', '2024-01-02', '\\x01', 16, NULL),"
        " (1, 'STARY002', 'wersja a', 'wersja a', '2024-01-03', '\\x02', 16, NULL),"
        " (2, 'STARY001', decode(repeat('0123456789abcdef', 40000), 'hex'), '', '2024-01-04', '\\x03', 640000, NULL);"
        "UPDATE est SET restore = data WHERE uid = 2;"
        "INSERT INTO bak VALUES(1, 'STARY001', 1, 'wersja a', '2024-01-01', '\\x04', 8);");
    const std::string before =
        psql(
            "SELECT string_agg(uid || encode(symb, 'hex') || md5(data) || md5(restore) || encode(saved, 'hex')"
            " || encode(opis, 'hex') || size, '|' ORDER BY uid, symb) FROM est") +
        "#" +
        psql(
            "SELECT string_agg(uid || encode(symb, 'hex') || num || md5(data) || encode(saved, 'hex')"
            " || encode(opis, 'hex') || size, '|' ORDER BY uid, symb, num) FROM bak");
    ASSERT_EQ(std::count(before.begin(), before.end(), '|'), 2);  // three estimates

    { TServiceProcess migrated({"--store", address}); }
    EXPECT_EQ(psql("SELECT v FROM meta WHERE k = 'schema'"), "5");
    const std::string after =
        psql(
            "SELECT string_agg(e.uid || encode(e.symb, 'hex') || md5(c.data) || md5(r.data) || encode(e.saved, 'hex')"
            " || encode(e.opis, 'hex') || e.size, '|' ORDER BY e.uid, e.symb) FROM est e"
            " JOIN vbytes c ON c.id = e.cur JOIN vbytes r ON r.id = e.rest") +
        "#" +
        psql(
            "SELECT string_agg(b.uid || encode(b.symb, 'hex') || b.num || md5(c.data) || encode(b.saved, 'hex')"
            " || encode(b.opis, 'hex') || b.size, '|' ORDER BY b.uid, b.symb, b.num) FROM bak b"
            " JOIN vbytes c ON c.id = b.cur");
    EXPECT_EQ(after, before);
    EXPECT_EQ(psql("SELECT COUNT(*) FROM val"), "3");
    EXPECT_EQ(psql("SELECT COUNT(*) FROM val v WHERE refs <> (SELECT COUNT(*) FROM est WHERE cur = v.id)"
                   " + (SELECT COUNT(*) FROM est WHERE rest = v.id) + (SELECT COUNT(*) FROM bak WHERE cur = v.id)"),
              "0");
}

// A prepared catalogue database is served as it is, and a scratch folder that a killed run
// left behind is removed at start (one of a live process stays).
TEST(NetCatalogFileTest, APreparedCatalogueIsServedAndLeftoverScratchRemoved) {
    test::TempDir folder;
    const std::string file = folder.Path() + "/catalog.db";
    OnFile(file, SampleCatalogue() +
                     "INSERT INTO MATER (INDE,SJM,NAZWA) VALUES ('1599001','020','Materiał z bazy gotowej');");

    auto scratch = [](const std::string& name, int pid) {
        const auto path = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(path);
        std::ofstream(path / "pid") << pid << "\n";
        return path;
    };
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const auto leftover = scratch("lurax-catalog-" + std::to_string(gone) + "x", gone);
    const auto live = scratch("lurax-catalog-" + std::to_string(getpid()) + "y", getpid());

    TServiceProcess service({"--catalog", file});
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(std::filesystem::exists(live));
    std::filesystem::remove_all(live);

    TNetRequest::SetURL(service.Url());
    UruchomKlienta();
    ASSERT_TRUE(Polacz(false));
    Zaloguj(*NetUser(), "Ala", "haslo", false, true);
    auto answer = WykonajZapytanie("SELECT NAZWA FROM MATER WHERE INDE = '1599001'", false, true, false);
    ASSERT_TRUE(answer);
    TNetDBXML rows;
    rows.Wczytaj(*answer);
    std::vector<std::string> cells;
    ASSERT_TRUE(rows.First());
    rows.RowValues(cells);
    EXPECT_EQ(ToUtf8(cells.at(0)), "Materiał z bazy gotowej");
    ZamknijKlienta();
    ShutdownHttpThreads();
}

// A deep page of a table whose rows take longer to read than one query may run: the way to
// the page goes on where the last request for it stopped, and the rows read ahead after a jump
// have a time of their own, so the page is answered (with the rows of a fresh read) after a
// few requests instead of being refused every time.
TEST(NetCatalogFileTest, ADeepPageOfALargeTableIsAnsweredThoughItsRowsTakeLongerThanOneQuery) {
    test::TempDir folder;
    const std::string file = folder.Path() + "/catalog.db";
    constexpr int kNorms = 200000;
    OnFile(file, SampleCatalogue() +
                     "DELETE FROM NAZNORM2; WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                     std::to_string(kNorms - 1) +
                     ") INSERT INTO NAZNORM2 (SYMBOL,SJM,NAZWA,TYP_REKORDU)"
                     " SELECT printf('9%08d', i), 'm2', 'Norma nr ' || i, 'N' FROM n;");
    TServiceProcess service({"--catalog", file, "--query-time", "20"});
    TNetRequest::SetURL(service.Url());
    UruchomKlienta();
    ASSERT_TRUE(Polacz(false));
    Zaloguj(*NetUser(), "Ala", "haslo", false, true);
    // Each request may be refused for its time (a loaded machine reads few rows in 20 ms); the
    // page must come after some, each refusal saying why.
    auto page = [](long long from) {
        std::string cells;
        for (int asked = 0; asked < 1000; ++asked) {
            cells = test::FirstCells("SELECT T.SYMBOL FROM NAZNORM2 T LIMIT " + std::to_string(from) + ",3");
            if (cells.rfind("error: ", 0) != 0) break;
            EXPECT_EQ(cells, "error: Przekroczony czas wykonania zapytania");
        }
        return cells;
    };
    EXPECT_EQ(page(0), "900000000,900000001,900000002");
    EXPECT_EQ(page(5000), "900005000,900005001,900005002");  // a jump, its rows read on after it
    EXPECT_EQ(page(kNorms - 3), "900199997,900199998,900199999");
    EXPECT_EQ(page(4000), "900004000,900004001,900004002");  // behind the way: from the rows kept
    ZamknijKlienta();
    ShutdownHttpThreads();
}

// ---------------------------------------------------------------- recent list, own rows

class NetOwnRowsTest : public test::NetClientTest {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        TNetRequest::SetURL(service.Url());
        UruchomKlienta();
    }
    void TearDown() override {
        ZamknijKlienta();
        NetClientTest::TearDown();
    }
    void SignIn(const std::string& name) {
        ASSERT_TRUE(Polacz(false));
        Zaloguj(*NetUser(), name, "haslo", false, true);
    }
    TServiceProcess service;
};

TEST_F(NetOwnRowsTest, RecentEstimatesAndOwnRowsGoOnlyToTheirUser) {
    SignIn("Ala");  // the first account of a new store: the sample's own card belongs to it
    {
        TNetLurMemStream s("ABC00001");
        s.OpenForEdit(true, false);
    }
    {
        TNetLurMemStream s("ABC00002");
        s.OpenForEdit(true, false);
    }
    const std::string recent = "SELECT SYMBOL FROM OSTATNIE ORDER BY SYMBOL";
    EXPECT_EQ(test::FirstCells(recent, true), "ABC00001,ABC00002");
    EXPECT_EQ(test::FirstCells(recent, false), "");
    const std::string cards = "SELECT SNF FROM KART1 ORDER BY ID";
    EXPECT_EQ(test::FirstCells(cards, true), "WLASNA");
    EXPECT_EQ(test::FirstCells(cards, false), "INWESTOR,WYKONAWCA,BEZKODU");

    ASSERT_TRUE(Polacz(true));
    SignIn("Ola");
    EXPECT_EQ(test::FirstCells(recent, true), "");
    EXPECT_EQ(test::FirstCells(cards, true), "");

    // The statement cannot choose the owner.
    struct TCase {
        const char* statement;
        const char* error;
    } cases[] = {
        {"SELECT SNF FROM main.KART1", "Niedozwolone zapytanie (tabela KART1)"},
        {"SELECT SNF FROM KART1 WHERE USERID = 1", "Błąd zapytania: no such column: USERID"},
        {"SELECT lurax_owner()", "Niedozwolone zapytanie (funkcja lurax_owner)"},
        {"SELECT SYMBOL FROM temp.OSTATNIE", ""},
    };
    for (const auto& c : cases) {
        const std::string answer = test::FirstCells(c.statement, true);
        if (*c.error) EXPECT_EQ(answer, std::string("error: ") + c.error) << c.statement;
        else EXPECT_EQ(answer, "") << c.statement;
    }
}

}  // namespace
}  // namespace lurax
