// The estimate store of the service: each user's estimates under their symbols, with
// numbered backups, a restore point per estimate and one lock per estimate held by a
// session. Every operation names the user, so one account never sees, opens, lists or
// deletes another's estimates (each account has its own symbols). Locks live in the lasting
// database with their session and an expiry, so that they outlast a restart of the service:
// a lock counts while its session lives or until its expiry (renewed by each open and save
// of its session), and the client's automatic re-login carries it over to the new session.
// A lock whose session was stopped or replaced is free. Each write is one
// transaction: a failure leaves the previous version, and a save is answered only after
// its commit reached the disk. Each estimate is bounded in size and each user by a quota of
// the bytes kept for them (each distinct value once).
// An estimate's bytes cross memory once: a save writes them from the request's body into
// the database, an open reads them from the database into the answer. The bytes live apart
// from the estimate's row, once per distinct value of a user (told by their digest), so that
// a save writes only its own bytes, and a restore point, a backup or a restored backup of
// unchanged bytes is a reference, never a copy; a repeated save is told by the digest.
// Any thread: operations on one estimate take turns, others run side by side.
#pragma once

#include "Db.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lurax::service {

// The lasting SQLite store's file in the data folder.
inline constexpr const char* kStoreFileName = "lurax-store.db";

// What a store operation ends with: a plain answer, or the error the client reads.
struct TStoreResult {
    int status = 200;
    std::string code;     // "ELURAX-CODE" of a failure
    std::string message;  // UTF-8
    std::string line;     // the status line of "Lur_open", the text of other answers
    // "Lur_open" with the estimate: the whole answer, the status line, "\n" and the bytes
    // (read from the store straight into it).
    std::string data;
    // "ELURAX-PARAMS" of a failure: for a refusal by size, the bytes asked for and the most
    // that fits ("size,most"), so that the program can say both.
    std::string params;
};

struct TStoreLimits {
    // Bytes of one estimate. The largest a user reaches: 50 000 items come to about 37 MB
    // with realistic names; the same items each with a 1 000-character name and a
    // 2 000-character note besides, plus print templates (a few hundred KB) and the change
    // history (a few KB per editing period), to under 5 KB an item, about 250 MB.
    std::size_t maxEstimate = 256u << 20;
    std::int64_t quota = std::int64_t{1} << 30;  // bytes of all of a user's estimates and backups
};

class TStore {
public:
    // `alive` tells whether a session still lives; `lockTime` is how long a lock outlasts
    // the last open or save of its session when the session itself is gone (a restart).
    TStore(TDb& lasting, std::function<bool(const std::string&)> alive, std::chrono::milliseconds lockTime,
           TStoreLimits limits = {});
    TStore(const TStore&) = delete;
    TStore& operator=(const TStore&) = delete;

    TStoreResult Open(std::int64_t user, const std::string& session, const std::string& symbol, const std::string& mode,
                      bool lock);
    TStoreResult Save(std::int64_t user, const std::string& session, const std::string& symbol, bool create,
                      bool backup, std::string_view data);
    TStoreResult Close(std::int64_t user, const std::string& session, const std::string& symbol, bool erase,
                       bool restore);
    TStoreResult Restore(std::int64_t user, const std::string& session, const std::string& symbol, int number);
    TStoreResult Delete(std::int64_t user, const std::string& session, const std::string& symbol, int backups);
    // The answer document of "Lur_list" (rows of kListCells Base64 cells).
    std::string List(std::int64_t user, const std::string& mode, const std::string& symbol);

    // The user's recently used symbols, newest first.
    std::vector<std::string> Recent(std::int64_t user);

    // The locks of a session that ended or was replaced.
    void ReleaseSession(const std::string& session);
    void MoveLocks(const std::string& oldSession, const std::string& newSession);
    // Every lock goes (all sessions were ended at once).
    void ReleaseAll();
    // After a restart: the locks of sessions the last run served count for another lock time,
    // so that their clients can sign in again and carry them over.
    void ExtendLocks();
    // Drops the locks whose session is gone and whose time has passed.
    void SweepLocks();

    // Tests: the next write fails half-way, inside its transaction.
    void FailNextWrite();

    // Backups kept per estimate; the oldest go first.
    static constexpr int kMaxBackups = 20;
    // Entries of the list of recently used estimates.
    static constexpr int kMaxRecent = 20;
    // A symbol: 1 to 16 bytes, no control characters, no path separators, no ".".
    static bool ValidSymbol(const std::string& symbol);

private:
    // What is known of a stored estimate without reading its bytes.
    struct TEntry;
    // `rowLock` (a writer's `rowLock_`) keeps the estimate's row the writer's until its commit.
    static bool LoadIn(TDbTx& tx, std::int64_t user, const std::string& symbol, TEntry& entry,
                       const std::string& rowLock = {});
    bool Load(std::int64_t user, const std::string& symbol, TEntry& entry);
    TStoreResult WithBytes(std::int64_t user, const std::string& symbol, bool other);
    // The session holding the estimate's lock, empty when it is free; `row` gets the
    // session of the lock row whether it counts or not (empty: no row).
    std::string Holder(std::int64_t user, const std::string& symbol, std::string* row = nullptr);
    bool LockedByOther(std::int64_t user, const std::string& symbol, const std::string& session);
    // Takes the lock for the session; false when another live session holds it.
    bool TakeLock(std::int64_t user, const std::string& symbol, const std::string& session);
    void DropLock(std::int64_t user, const std::string& symbol);
    void Write(const std::function<void(TDbTx&)>& steps);
    void CheckFailPoint();
    void Touch(TDbTx& tx, std::int64_t user, const std::string& symbol);
    // The estimate's present version becomes its next backup (a reference to its value).
    void PushBackup(TDbTx& tx, std::int64_t user, const std::string& symbol);
    // Bytes the user keeps.
    static std::int64_t Usage(TDbTx& tx, std::int64_t user);
    void SaveIn(TDbTx& tx, std::int64_t user, const std::string& session, const std::string& symbol,
                const TEntry* entry, bool backup, std::string_view data, const std::string& opis,
                const std::string& digest);
    // PostgreSQL: the whole save in one call of the layout's routine; nothing when the service
    // itself must judge (another session's lock whose time has passed).
    std::optional<TStoreResult> SaveInOneCall(std::int64_t user, const std::string& session, const std::string& symbol,
                                              bool create, bool backup, std::string_view data);
    std::string Row(const std::string& fileName, const std::string& date, const std::string& data);

    TDb& lasting_;
    std::function<bool(const std::string&)> alive_;
    std::chrono::milliseconds lockTime_;
    TStoreLimits limits_;
    // Ends a statement that reads a row about to be written: two writers of one estimate (in
    // two service processes) take turns on it instead of both changing what they read.
    std::string rowLock_;
    // Operations on one estimate (its row, backups and lock) take turns; those on different
    // estimates run side by side, so that their writes can share one commit.
    std::mutex& KeyMutex(std::int64_t user, const std::string& symbol);
    std::array<std::mutex, 64> keyMutexes_;
    std::atomic<bool> failNext_{false};
};

}  // namespace lurax::service
