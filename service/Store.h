// The estimate store of the service: each user's estimates under their symbols, with
// numbered backups, a restore point per estimate and one lock per estimate held by a
// session. Every operation names the user, so one account never sees, opens, lists or
// deletes another's estimates (each account has its own symbols). A lock whose session has
// ended (stopped, replaced or expired) counts as free. Writes run in one SQLite transaction:
// a failure leaves the previous version.
// All operations are guarded (the service's handler threads share one store).
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace lurax::service {

// What a store operation ends with: a plain answer, or the error the client reads.
struct TStoreResult {
    int status = 200;
    std::string code;     // "ELURAX-CODE" of a failure
    std::string message;  // UTF-8
    std::string line;     // the status line of "Lur_open", the text of other answers
    std::string data;     // estimate bytes after the status line
};

class TStore {
public:
    // `alive` tells whether a session still exists (a lock of an ended session is free).
    explicit TStore(std::function<bool(const std::string&)> alive);
    ~TStore();
    TStore(const TStore&) = delete;
    TStore& operator=(const TStore&) = delete;

    TStoreResult Open(std::int64_t user, const std::string& session, const std::string& symbol,
                      const std::string& mode, bool lock);
    TStoreResult Save(std::int64_t user, const std::string& session, const std::string& symbol, bool create,
                      bool backup, const std::string& data);
    TStoreResult Close(std::int64_t user, const std::string& session, const std::string& symbol, bool erase,
                       bool restore);
    TStoreResult Restore(std::int64_t user, const std::string& session, const std::string& symbol, int number);
    TStoreResult Delete(std::int64_t user, const std::string& session, const std::string& symbol, int backups);
    // The answer document of "Lur_list" (rows of kListCells Base64 cells).
    std::string List(std::int64_t user, const std::string& mode, const std::string& symbol);

    // The locks of a session that ended or was replaced.
    void ReleaseSession(const std::string& session);
    void MoveLocks(const std::string& oldSession, const std::string& newSession);

    // Tests: the next write fails half-way, inside its transaction.
    void FailNextWrite();

    // Backups kept per estimate; the oldest go first.
    static constexpr int kMaxBackups = 20;
    // Entries of the list of recently used estimates.
    static constexpr int kMaxRecent = 20;
    // A symbol: 1 to 16 bytes, no control characters, no path separators, no ".".
    static bool ValidSymbol(const std::string& symbol);

private:
    struct TEntry;
    bool Load(std::int64_t user, const std::string& symbol, TEntry& entry);
    // The session holding the estimate's lock, empty when it is free.
    std::string Holder(std::int64_t user, const std::string& symbol);
    bool LockedByOther(std::int64_t user, const std::string& symbol, const std::string& session);
    void Exec(const std::string& sql);
    void Write(const std::function<void()>& steps);
    void CheckFailPoint();
    void Touch(std::int64_t user, const std::string& symbol);
    void PushBackup(std::int64_t user, const std::string& symbol, const std::string& data);
    std::string Row(const std::string& fileName, const std::string& date, const std::string& data);

    std::function<bool(const std::string&)> alive_;
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    bool failNext_ = false;
    std::int64_t clock_ = 0;  // order of use for the recent list
};

}  // namespace lurax::service
