// The SQLite back-end of the service's databases: one connection guarded by a mutex (SQLite
// serialises writers anyway), WAL journal with full syncs so that a committed save survives a
// power cut, and a busy time-out for another process that reads the file (a backup).
// Writes that arrive while another is being committed are committed together (each in a
// savepoint of its own, so one that fails leaves the others): one sync then makes all of
// them lasting, and each caller returns only after it.
#include "Db.h"

#include <sqlite3.h>

#include <cctype>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace lurax::service {
namespace {

// "$7" becomes "?7": SQLite numbers "?NNN" parameters as given.
std::string Placeholders(const std::string& sql) {
    std::string out = sql;
    for (std::size_t i = 0; i + 1 < out.size(); ++i)
        if (out[i] == '$' && std::isdigit(static_cast<unsigned char>(out[i + 1]))) out[i] = '?';
    return out;
}

class TSqliteTx : public TDbTx {
public:
    explicit TSqliteTx(sqlite3* db) : db_(db) {}
    std::vector<TDbRow> Query(const std::string& sql, const TDbParams& params) override {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, Placeholders(sql).c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw EDb(sqlite3_errmsg(db_));
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(stmt, sqlite3_finalize);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int at = static_cast<int>(i) + 1;
            const TDbValue& v = params[i];
            if (v.GetKind() == TDbValue::Kind::Int)
                sqlite3_bind_int64(stmt, at, v.Int());
            else if (v.GetKind() == TDbValue::Kind::Bytes)
                sqlite3_bind_blob64(stmt, at, v.Bytes().data(), v.Bytes().size(), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(stmt, at);
        }
        std::vector<TDbRow> rows;
        while (true) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) throw EDb(sqlite3_errmsg(db_), rc == SQLITE_BUSY);
            TDbRow& row = rows.emplace_back();
            const int columns = sqlite3_column_count(stmt);
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_NULL:
                    row.emplace_back();
                    break;
                case SQLITE_INTEGER:
                case SQLITE_FLOAT:
                    row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(stmt, c)));
                    break;
                default: {
                    const void* data = sqlite3_column_blob(stmt, c);
                    const int size = sqlite3_column_bytes(stmt, c);
                    row.emplace_back(data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                                          : std::string());
                }
                }
            }
        }
        return rows;
    }

private:
    sqlite3* db_;
};

class TSqliteDb : public TDb {
public:
    explicit TSqliteDb(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw EDb("cannot open " + path + ": " + message);
        }
        sqlite3_busy_timeout(db_, 5000);
        Run(path == ":memory:" ? "PRAGMA journal_mode=MEMORY"
                               : "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF");
    }
    ~TSqliteDb() override { sqlite3_close(db_); }

    void Transact(const std::function<void(TDbTx&)>& steps, bool write) override {
        if (!write) {
            std::lock_guard lock(mutex_);
            Run("BEGIN");
            TRollback rollback{db_};
            TSqliteTx tx(db_);
            steps(tx);
            Run("COMMIT");
            rollback.done = true;
            return;
        }
        TPending mine;
        mine.steps = &steps;
        std::unique_lock queue(queueMutex_);
        queue_.push_back(&mine);
        while (!mine.done) {
            if (leading_) {
                committed_.wait(queue);
                continue;
            }
            // This caller commits everything that waits, its own write among it.
            leading_ = true;
            std::vector<TPending*> batch;
            batch.swap(queue_);
            queue.unlock();
            CommitBatch(batch);
            queue.lock();
            leading_ = false;
            for (TPending* p : batch) p->done = true;
            committed_.notify_all();
        }
        if (mine.error) std::rethrow_exception(mine.error);
    }
    std::string Dialect() const override { return "sqlite"; }

private:
    // Rolled back unless the steps got through and the commit took.
    struct TRollback {
        sqlite3* db;
        bool done = false;
        ~TRollback() {
            if (!done) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    };
    struct TPending {
        const std::function<void(TDbTx&)>* steps = nullptr;
        std::exception_ptr error;
        bool done = false;
    };

    // One transaction for the batch; every write in it learns its own outcome.
    void CommitBatch(const std::vector<TPending*>& batch) {
        std::lock_guard lock(mutex_);
        try {
            Run("BEGIN IMMEDIATE");
            TRollback rollback{db_};
            TSqliteTx tx(db_);
            for (TPending* p : batch) {
                Run("SAVEPOINT lurax_write");
                try {
                    (*p->steps)(tx);
                    Run("RELEASE lurax_write");
                } catch (...) {
                    p->error = std::current_exception();
                    // A failure that ended the whole transaction takes the others with it.
                    if (sqlite3_get_autocommit(db_)) throw;
                    Run("ROLLBACK TO lurax_write; RELEASE lurax_write");
                }
            }
            Run("COMMIT");
            rollback.done = true;
        } catch (...) {
            for (TPending* p : batch)
                if (!p->error) p->error = std::current_exception();
        }
    }

    void Run(const char* sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            const std::string text = message ? message : sqlite3_errstr(rc);
            sqlite3_free(message);
            throw EDb(text, rc == SQLITE_BUSY);
        }
    }

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::mutex queueMutex_;
    std::condition_variable committed_;
    std::vector<TPending*> queue_;
    bool leading_ = false;
};

}  // namespace

std::int64_t TDbValue::Int() const {
    if (kind_ == Kind::Int) return int_;
    if (kind_ == Kind::Bytes) {
        try {
            return std::stoll(bytes_);
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

bool TDbTx::One(const std::string& sql, const TDbParams& params, TDbRow& row) {
    auto rows = Query(sql, params);
    if (rows.empty()) return false;
    row = std::move(rows.front());
    return true;
}

std::unique_ptr<TDb> OpenSqliteDb(const std::string& path) { return std::make_unique<TSqliteDb>(path); }

}  // namespace lurax::service
