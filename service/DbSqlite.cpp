// The SQLite back-end of the service's databases. One writer connection (SQLite serialises
// writers anyway) in WAL mode, and a few reader connections: in WAL mode a read sees the
// last commit without holding the writer back, so one user's long read never delays another's
// save. A busy time-out covers another process that reads the file (a backup).
// Group commit: writes that arrive while another is being committed are committed together
// (each in a savepoint of its own, so one that fails leaves the others). A commit only
// writes the journal (synchronous=NORMAL); the journal is then synced apart from the writer,
// so that the next group commits while the disk makes the last one lasting, and one sync
// covers every commit made before it began. Each caller returns only once a sync that began
// after its commit has ended: an acknowledged write survives a crash of the process and of
// the machine. (A read may see a commit whose sync is still under way.)
// Each connection keeps its statements prepared; large values go in and out through
// incremental BLOB I/O, between the pages and the caller's memory.
#include "Db.h"

#include <openssl/evp.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace lurax::service {
namespace {

// "$7" becomes "?7": SQLite numbers "?NNN" parameters as given.
std::string Placeholders(const std::string& sql) {
    std::string out = sql;
    for (std::size_t i = 0; i + 1 < out.size(); ++i)
        if (out[i] == '$' && std::isdigit(static_cast<unsigned char>(out[i + 1]))) out[i] = '?';
    return out;
}

// Incremental BLOB I/O moves at most this much in one call (its sizes are ints).
constexpr std::size_t kBlobPiece = std::size_t{1} << 30;
// A digest reads a value in pieces of this size.
constexpr std::size_t kDigestPiece = std::size_t{1} << 20;

// One connection with its prepared statements; used by one thread at a time.
class TSqliteConn {
public:
    TSqliteConn(const std::string& path, int flags) {
        if (sqlite3_open_v2(path.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw EDb("cannot open " + path + ": " + message);
        }
        sqlite3_busy_timeout(db_, 5000);
    }
    ~TSqliteConn() {
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }
    TSqliteConn(const TSqliteConn&) = delete;
    TSqliteConn& operator=(const TSqliteConn&) = delete;

    sqlite3* Db() const { return db_; }

    // The statement prepared once for the connection's life.
    sqlite3_stmt* Prepare(const std::string& sql) {
        if (const auto it = statements_.find(sql); it != statements_.end()) return it->second;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, Placeholders(sql).c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
            SQLITE_OK)
            throw EDb(sqlite3_errmsg(db_));
        // Statements built from outside text (the schema's steps) are few; a bound keeps it so.
        if (statements_.size() >= 256) {
            for (auto& [text, old] : statements_) sqlite3_finalize(old);
            statements_.clear();
        }
        statements_.emplace(sql, stmt);
        return stmt;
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

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

// A prepared statement is reset and its bindings cleared however its use ends.
struct TStatementUse {
    sqlite3_stmt* stmt;
    ~TStatementUse() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

class TSqliteTx : public TDbTx {
public:
    explicit TSqliteTx(TSqliteConn& conn) : conn_(conn) {}
    std::vector<TDbRow> Query(const std::string& sql, const TDbParams& params) override {
        sqlite3_stmt* stmt = conn_.Prepare(sql);
        TStatementUse use{stmt};
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int at = static_cast<int>(i) + 1;
            const TDbValue& v = params[i];
            // The parameters outlive the statement's run: their bytes are not copied.
            if (v.GetKind() == TDbValue::Kind::Int) sqlite3_bind_int64(stmt, at, v.Int());
            else if (v.IsLarge())  // zeros now, the bytes by FillLarge
                sqlite3_bind_zeroblob64(stmt, at, v.View().size());
            else if (v.GetKind() == TDbValue::Kind::Bytes)
                sqlite3_bind_blob64(stmt, at, v.View().data(), v.View().size(), SQLITE_STATIC);
            else sqlite3_bind_null(stmt, at);
        }
        std::vector<TDbRow> rows;
        while (true) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) throw EDb(sqlite3_errmsg(conn_.Db()), rc == SQLITE_BUSY);
            TDbRow& row = rows.emplace_back();
            const int columns = sqlite3_column_count(stmt);
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                    case SQLITE_NULL: row.emplace_back(); break;
                    case SQLITE_INTEGER:
                    case SQLITE_FLOAT:
                        row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(stmt, c)));
                        break;
                    default: {
                        const void* data = sqlite3_column_blob(stmt, c);
                        const int size = sqlite3_column_bytes(stmt, c);
                        row.emplace_back(
                            data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                                 : std::string());
                    }
                }
            }
        }
        return rows;
    }

    void FillLarge(const std::string& table, const std::string& column, const std::string& where,
                   const TDbParams& params, std::string_view bytes) override {
        if (bytes.empty()) return;
        TDbRow row;
        if (!One("SELECT rowid FROM " + table + " WHERE " + where, params, row))
            throw EDb("no row to fill in " + table);
        sqlite3_blob* blob = Open(table, column, row[0].Int(), true);
        for (std::size_t at = 0; at < bytes.size(); at += kBlobPiece) {
            const std::size_t n = std::min(kBlobPiece, bytes.size() - at);
            const int rc = sqlite3_blob_write(blob, bytes.data() + at, static_cast<int>(n), static_cast<int>(at));
            if (rc != SQLITE_OK) Fail(blob, rc);
        }
        sqlite3_blob_close(blob);
    }

    bool ReadBytes(const std::string& table, const std::string& column, const std::string& where,
                   const TDbParams& params, const std::function<char*(std::size_t)>& place) override {
        TDbRow row;
        // length() of a value does not read its bytes.
        if (!One("SELECT rowid, length(" + column + ") FROM " + table + " WHERE " + where, params, row)) return false;
        const auto size = static_cast<std::size_t>(row[1].Int());
        char* out = place(size);
        if (size == 0) return true;
        sqlite3_blob* blob = Open(table, column, row[0].Int(), false);
        for (std::size_t at = 0; at < size; at += kBlobPiece) {
            const std::size_t n = std::min(kBlobPiece, size - at);
            const int rc = sqlite3_blob_read(blob, out + at, static_cast<int>(n), static_cast<int>(at));
            if (rc != SQLITE_OK) Fail(blob, rc);
        }
        sqlite3_blob_close(blob);
        return true;
    }

    bool ReadPart(const std::string& table, const std::string& column, const std::string& where,
                  const TDbParams& params, std::size_t offset, std::size_t limit, std::string& part,
                  std::size_t& size) override {
        TDbRow row;
        if (!One("SELECT rowid, length(" + column + ") FROM " + table + " WHERE " + where, params, row)) return false;
        size = static_cast<std::size_t>(row[1].Int());
        part.resize(offset < size ? std::min(limit, size - offset) : 0);
        if (part.empty()) return true;
        sqlite3_blob* blob = Open(table, column, row[0].Int(), false);
        const int rc = sqlite3_blob_read(blob, part.data(), static_cast<int>(part.size()), static_cast<int>(offset));
        if (rc != SQLITE_OK) Fail(blob, rc);
        sqlite3_blob_close(blob);
        return true;
    }

    std::string Digest(const std::string& table, const std::string& column, const std::string& where,
                       const TDbParams& params) override {
        TDbRow row;
        if (!One("SELECT rowid, length(" + column + ") FROM " + table + " WHERE " + where, params, row)) return {};
        const auto size = static_cast<std::size_t>(row[1].Int());
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) throw EDb("no SHA-256 digest");
        sqlite3_blob* blob = size > 0 ? Open(table, column, row[0].Int(), false) : nullptr;
        std::string piece(std::min(size, kDigestPiece), '\0');
        for (std::size_t at = 0; at < size; at += piece.size()) {
            const std::size_t n = std::min(piece.size(), size - at);
            const int rc = sqlite3_blob_read(blob, piece.data(), static_cast<int>(n), static_cast<int>(at));
            if (rc != SQLITE_OK) Fail(blob, rc);
            EVP_DigestUpdate(context.get(), piece.data(), n);
        }
        if (blob) sqlite3_blob_close(blob);
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        EVP_DigestFinal_ex(context.get(), md, &n);
        return std::string(reinterpret_cast<const char*>(md), n);
    }

private:
    sqlite3_blob* Open(const std::string& table, const std::string& column, std::int64_t rowid, bool write) {
        sqlite3_blob* blob = nullptr;
        const int rc =
            sqlite3_blob_open(conn_.Db(), "main", table.c_str(), column.c_str(), rowid, write ? 1 : 0, &blob);
        if (rc != SQLITE_OK) Fail(blob, rc);
        return blob;
    }
    [[noreturn]] void Fail(sqlite3_blob* blob, int rc) {
        const std::string message = sqlite3_errmsg(conn_.Db());
        if (blob) sqlite3_blob_close(blob);
        throw EDb(message, rc == SQLITE_BUSY);
    }

    TSqliteConn& conn_;
};

// The journal (the "-wal" file) synced apart from the writer connection: any descriptor of a
// file syncs all of its written pages. Opened on first use, and again when the file was made
// anew (another inode); a new file's name in the folder is synced too. One thread at a time.
class TJournalSync {
public:
    explicit TJournalSync(std::string path) : path_(std::move(path)) {}
    ~TJournalSync() {
        if (fd_ >= 0) close(fd_);
    }
    TJournalSync(const TJournalSync&) = delete;
    TJournalSync& operator=(const TJournalSync&) = delete;

    // False with the reason when the disk refused.
    bool Sync(std::string& error) {
        if (fail.load()) {
            errno = EIO;
            return Failed("cannot sync " + path_, error);
        }
        struct stat now {};
        if (stat(path_.c_str(), &now) != 0) return Failed("the journal " + path_ + " is missing", error);
        if ((fd_ < 0 || now.st_ino != inode_ || now.st_dev != device_) && !Reopen(error)) return false;
        if (fdatasync(fd_) != 0) return Failed("cannot sync " + path_, error);
        return true;
    }

private:
    bool Reopen(std::string& error) {
        if (fd_ >= 0) close(fd_);
        fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd_ < 0 || fstat(fd_, &st) != 0) return Failed("cannot open " + path_, error);
        inode_ = st.st_ino;
        device_ = st.st_dev;
        const std::string folder = std::filesystem::path(path_).parent_path().string();
        const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool synced = dir >= 0 && fsync(dir) == 0;
        if (dir >= 0) close(dir);
        return synced || Failed("cannot sync the folder of " + path_, error);
    }
    bool Failed(const std::string& what, std::string& error) {
        error = what + ": " + std::strerror(errno);
        return false;
    }

public:
    std::atomic<bool> fail{false};  // tests: each sync fails

private:
    std::string path_;
    int fd_ = -1;
    ino_t inode_ = 0;
    dev_t device_ = 0;
};

// Copies the journal's pages back into the database on a thread and connection of its own.
// SQLite would do it inside the commit that passed the journal's limit: for a save of tens
// of megabytes that is a second write and two syncs of the whole value before the save is
// answered, and nothing of it is needed for the save to be lasting (the synced journal is).
// The copy never holds back the writer or the readers; one that could not take every page
// (a reader still on an older commit) is taken up again after the next commit.
class TCheckpointer {
public:
    explicit TCheckpointer(const std::string& path) : conn_(path, SQLITE_OPEN_READWRITE), thread_([this] { Work(); }) {}
    ~TCheckpointer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    TCheckpointer(const TCheckpointer&) = delete;
    TCheckpointer& operator=(const TCheckpointer&) = delete;

    // Installed on the writer: called after each commit with the journal's length in pages.
    // Small commits are copied in place, as SQLite does (its copy is short and, made between
    // commits, never runs beside a sync of the journal); a large one goes to the thread.
    static int AfterCommit(void* self, sqlite3* db, const char* name, int pages) {
        auto* c = static_cast<TCheckpointer*>(self);
        const int added = pages >= c->lastPages_ ? pages - c->lastPages_ : pages;  // a journal begun anew
        c->lastPages_ = pages;
        if (pages < kJournalPages) return SQLITE_OK;
        if (added >= kLargeCommit) c->Request();
        else sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        return SQLITE_OK;
    }

private:
    static constexpr int kJournalPages = 1000;  // SQLite's own limit for the copy
    static constexpr int kLargeCommit = 1024;   // pages of one commit (4 MB) copied apart

    void Request() {
        {
            std::lock_guard lock(mutex_);
            wanted_ = true;
        }
        wake_.notify_one();
    }
    void Work() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stopping_ || wanted_; });
            if (stopping_) return;
            wanted_ = false;
            lock.unlock();
            // A failure (a full disk) leaves the journal longer; the next commit asks again.
            // As a statement, not the C call: that one does nothing on a connection that has
            // not yet read the database and so does not know the journal is in use.
            sqlite3_exec(conn_.Db(), "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr);
            lock.lock();
        }
    }

    TSqliteConn conn_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;
    bool stopping_ = false;
    int lastPages_ = 0;   // the writer's thread only
    std::thread thread_;  // last: starts once the rest is made
};

// Rolled back unless the steps got through and the commit took.
struct TRollback {
    sqlite3* db;
    bool done = false;
    ~TRollback() {
        if (!done) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
};

class TSqliteDb : public TDb {
public:
    TSqliteDb(const std::string& path, int readers)
        : path_(path),
          maxReaders_(path == ":memory:" ? 0 : readers),
          writer_(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
        if (path == ":memory:") {
            writer_.Run("PRAGMA journal_mode=MEMORY");
            return;
        }
        writer_.Run("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=OFF");
        // The pages an estimate's replaced bytes leave are zeroed only where that costs no
        // extra write (the system's SQLite zeroes every freed page, which doubled what each
        // save wrote); the file is the owner's alone.
        writer_.Run("PRAGMA secure_delete=FAST");
        // A value of tens of megabytes is bound as zeros and then filled in place: with the
        // cache spilling into the journal in the middle of the transaction, each page was
        // written there as zeros, read back and written again. The cache may hold 64 MB of
        // changed pages (the largest estimate twice) before it spills; not unbounded, or a
        // migration that rewrites every stored value would have to fit in memory.
        writer_.Run("PRAGMA cache_spill=16384");
        if (!InWal()) {  // a file system without WAL: each commit syncs by itself
            writer_.Run("PRAGMA synchronous=FULL");
            return;
        }
        // Commits write the journal and `MakeLasting` syncs it; the copy into the database (with
        // its own syncs) is made apart by the checkpointer.
        writer_.Run("PRAGMA synchronous=NORMAL");
        journal_ = std::make_unique<TJournalSync>(path + "-wal");
        checkpointer_ = std::make_unique<TCheckpointer>(path);
        sqlite3_wal_hook(writer_.Db(), &TCheckpointer::AfterCommit, checkpointer_.get());
    }
    ~TSqliteDb() override {
        if (checkpointer_) sqlite3_wal_hook(writer_.Db(), nullptr, nullptr);
    }

    void FailSyncs() override {
        if (journal_) journal_->fail = true;
    }

    void Transact(const std::function<void(TDbTx&)>& steps, bool write) override {
        if (!write) {
            Read(steps);
            return;
        }
        TPending mine;
        mine.steps = &steps;
        {
            std::unique_lock queue(queueMutex_);
            queue_.push_back(&mine);
            while (!mine.done) {
                if (leading_) {
                    batchDone_.wait(queue);
                    continue;
                }
                // This caller commits everything that waits, its own write among it.
                leading_ = true;
                std::vector<TPending*> batch;
                batch.swap(queue_);
                queue.unlock();
                const std::uint64_t commit = CommitBatch(batch);
                queue.lock();
                leading_ = false;
                for (TPending* p : batch) {
                    p->commit = commit;
                    p->done = true;
                }
                batchDone_.notify_all();
            }
        }
        if (mine.error) std::rethrow_exception(mine.error);
        MakeLasting(mine.commit);
    }
    std::string Dialect() const override { return "sqlite"; }

private:
    struct TPending {
        const std::function<void(TDbTx&)>* steps = nullptr;
        std::exception_ptr error;
        std::uint64_t commit = 0;  // the number of the commit that took it
        bool done = false;
    };

    // Returns once the commit numbered is on the disk: one caller syncs the journal for all
    // commits made until then, the others wait for that sync (or the next one). A sync the
    // disk refused leaves the pages it held in doubt: the store takes no more writes.
    void MakeLasting(std::uint64_t commit) {
        if (!journal_) return;
        std::unique_lock lock(syncMutex_);
        while (synced_ < commit) {
            if (!syncError_.empty()) throw EDb(syncError_);
            if (syncing_) {
                syncDone_.wait(lock);
                continue;
            }
            syncing_ = true;
            const std::uint64_t target = committed_.load();
            lock.unlock();
            std::string error;
            const bool ok = journal_->Sync(error);
            lock.lock();
            syncing_ = false;
            if (ok) synced_ = std::max(synced_, target);
            else syncError_ = error;
            syncDone_.notify_all();
        }
    }

    bool InWal() {
        TSqliteTx tx(writer_);
        TDbRow row;
        return tx.One("PRAGMA journal_mode", {}, row) && row[0].Bytes() == "wal";
    }

    // A read on a reader connection of its own (the writer's, for a database in memory).
    void Read(const std::function<void(TDbTx&)>& steps) {
        if (maxReaders_ == 0) {
            std::lock_guard lock(writerMutex_);
            RunRead(writer_, steps);
            return;
        }
        std::unique_ptr<TSqliteConn> conn = TakeReader();
        struct TGiveBack {
            TSqliteDb* db;
            std::unique_ptr<TSqliteConn>& conn;
            ~TGiveBack() { db->GiveReader(std::move(conn)); }
        } giveBack{this, conn};
        RunRead(*conn, steps);
    }

    static void RunRead(TSqliteConn& conn, const std::function<void(TDbTx&)>& steps) {
        conn.Run("BEGIN");
        TRollback rollback{conn.Db()};
        TSqliteTx tx(conn);
        steps(tx);
        conn.Run("COMMIT");
        rollback.done = true;
    }

    std::unique_ptr<TSqliteConn> TakeReader() {
        std::unique_lock lock(readersMutex_);
        readerFree_.wait(lock, [&] { return !readers_.empty() || openReaders_ < maxReaders_; });
        if (!readers_.empty()) {
            auto conn = std::move(readers_.back());
            readers_.pop_back();
            return conn;
        }
        ++openReaders_;
        lock.unlock();
        try {
            auto conn = std::make_unique<TSqliteConn>(path_, SQLITE_OPEN_READWRITE);
            conn->Run("PRAGMA query_only=1");
            return conn;
        } catch (...) {
            lock.lock();
            --openReaders_;
            readerFree_.notify_one();
            throw;
        }
    }

    void GiveReader(std::unique_ptr<TSqliteConn> conn) {
        {
            std::lock_guard lock(readersMutex_);
            readers_.push_back(std::move(conn));
        }
        readerFree_.notify_one();
    }

    // One transaction for the batch; every write in it learns its own outcome. Returns the
    // commit's number.
    std::uint64_t CommitBatch(const std::vector<TPending*>& batch) {
        std::lock_guard lock(writerMutex_);
        sqlite3* db = writer_.Db();
        try {
            {
                std::lock_guard sync(syncMutex_);
                if (!syncError_.empty()) throw EDb(syncError_);
            }
            writer_.Run("BEGIN IMMEDIATE");
            TRollback rollback{db};
            TSqliteTx tx(writer_);
            for (TPending* p : batch) {
                writer_.Run("SAVEPOINT lurax_write");
                try {
                    (*p->steps)(tx);
                    writer_.Run("RELEASE lurax_write");
                } catch (...) {
                    p->error = std::current_exception();
                    // A failure that ended the whole transaction takes the others with it.
                    if (sqlite3_get_autocommit(db)) throw;
                    writer_.Run("ROLLBACK TO lurax_write; RELEASE lurax_write");
                }
            }
            writer_.Run("COMMIT");
            rollback.done = true;
        } catch (...) {
            for (TPending* p : batch)
                if (!p->error) p->error = std::current_exception();
        }
        return ++committed_;
    }

    std::string path_;
    int maxReaders_;
    std::mutex writerMutex_;
    TSqliteConn writer_;
    std::mutex queueMutex_;
    std::condition_variable batchDone_;
    std::vector<TPending*> queue_;
    bool leading_ = false;
    // Commits made and commits on the disk, by number.
    std::atomic<std::uint64_t> committed_{0};
    std::unique_ptr<TJournalSync> journal_;  // none for a database in memory
    std::unique_ptr<TCheckpointer> checkpointer_;  // likewise
    std::mutex syncMutex_;
    std::condition_variable syncDone_;
    std::uint64_t synced_ = 0;
    bool syncing_ = false;
    std::string syncError_;
    std::mutex readersMutex_;
    std::condition_variable readerFree_;
    std::vector<std::unique_ptr<TSqliteConn>> readers_;
    int openReaders_ = 0;
};

}  // namespace

std::int64_t TDbValue::Int() const {
    if (kind_ == Kind::Int) return int_;
    if (kind_ == Kind::Bytes) {
        try {
            return std::stoll(std::string(View()));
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

bool TDb::ReadOne(const std::string& sql, const TDbParams& params, TDbRow& row) {
    bool found = false;
    Transact([&](TDbTx& tx) { found = tx.One(sql, params, row); }, false);
    return found;
}

bool TDb::WriteOne(const std::string& sql, const TDbParams& params, TDbRow& row) {
    bool found = false;
    Transact([&](TDbTx& tx) { found = tx.One(sql, params, row); });
    return found;
}

std::unique_ptr<TDb> OpenSqliteDb(const std::string& path, int readers) {
    return std::make_unique<TSqliteDb>(path, readers);
}

}  // namespace lurax::service
