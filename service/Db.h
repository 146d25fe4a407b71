// The service's own databases behind one small interface: an SQLite file (the default, one
// machine) or a PostgreSQL server (several service processes behind a load balancer).
// Statements use "$1".."$n" for parameters and the SQL both engines share (upserts with
// ON CONFLICT, RETURNING); values are integers, byte strings (owned, or borrowed from the
// caller for the statement's time) or NULL. Every statement runs
// inside `Transact`, which commits when the steps return and rolls back when they throw;
// a conflict between concurrent writers (on PostgreSQL a deadlock, or a key another process
// inserted first) repeats the steps, so they must not have effects outside the database.
// PostgreSQL writes at READ COMMITTED: steps that read a row to write what follows from it
// lock the row first (SELECT ... FOR UPDATE) or do both in one statement.
// Any thread may call `Transact`; a transaction belongs to the thread that runs it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lurax::service {

class TDbValue {
public:
    TDbValue() = default;
    TDbValue(std::int64_t value) : kind_(Kind::Int), int_(value) {}
    TDbValue(int value) : kind_(Kind::Int), int_(value) {}
    TDbValue(std::string bytes) : kind_(Kind::Bytes), bytes_(std::move(bytes)) {}
    TDbValue(const char* bytes) : kind_(Kind::Bytes), bytes_(bytes) {}
    // Bytes the caller keeps alive until the statement ran: they are not copied.
    static TDbValue Borrowed(std::string_view bytes) {
        TDbValue v;
        v.kind_ = Kind::Bytes;
        v.borrowed_ = bytes;
        v.isBorrowed_ = true;
        return v;
    }
    // A large value, borrowed too. SQLite stores zeros of its size with the statement (nothing
    // of it is built in memory) and `FillLarge` then writes the bytes in place; PostgreSQL
    // takes them with the statement as a binary parameter.
    static TDbValue Large(std::string_view bytes) {
        TDbValue v = Borrowed(bytes);
        v.large_ = true;
        return v;
    }

    enum class Kind { Null, Int, Bytes };
    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    std::int64_t Int() const;
    // The bytes, owned or borrowed: a copy, and a view that lives as long as they do.
    std::string Bytes() const { return std::string(View()); }
    std::string_view View() const { return isBorrowed_ ? borrowed_ : std::string_view(bytes_); }
    bool IsLarge() const { return large_; }

private:
    Kind kind_ = Kind::Null;
    std::int64_t int_ = 0;
    std::string bytes_;
    std::string_view borrowed_;
    bool isBorrowed_ = false;
    bool large_ = false;
};

using TDbRow = std::vector<TDbValue>;
using TDbParams = std::vector<TDbValue>;

// A failed statement; `Conflict` when a repeat may succeed.
class EDb : public std::runtime_error {
public:
    EDb(const std::string& message, bool conflict = false) : std::runtime_error(message), conflict_(conflict) {}
    bool Conflict() const { return conflict_; }

private:
    bool conflict_;
};

class TDbTx {
public:
    virtual ~TDbTx() = default;
    virtual std::vector<TDbRow> Query(const std::string& sql, const TDbParams& params = {}) = 0;
    void Exec(const std::string& sql, const TDbParams& params = {}) { Query(sql, params); }
    // The first row, or false when there is none.
    bool One(const std::string& sql, const TDbParams& params, TDbRow& row);

    // Large values, moved at most once between the caller's memory and the database.
    // `where` picks one row of the table with the parameters "$1".."$n".
    // Writes the bytes of a value that a statement just stored with `TDbValue::Large` into the
    // row's column (in SQLite, through incremental BLOB I/O; nothing to do in PostgreSQL).
    virtual void FillLarge(const std::string& table, const std::string& column, const std::string& where,
                           const TDbParams& params, std::string_view bytes) = 0;
    // Reads a byte column of the row straight into the memory that `place` gives for its size
    // (the size is told first). False when there is no row.
    virtual bool ReadBytes(const std::string& table, const std::string& column, const std::string& where,
                           const TDbParams& params, const std::function<char*(std::size_t)>& place) = 0;
    // At most `limit` bytes of a byte column of the row from `offset` on (fewer at the value's
    // end), and the value's whole size; false when there is no row.
    virtual bool ReadPart(const std::string& table, const std::string& column, const std::string& where,
                          const TDbParams& params, std::size_t offset, std::size_t limit, std::string& part,
                          std::size_t& size) = 0;
    // The SHA-256 digest of a byte column of the row, worked out without the value in memory
    // (SQLite: in pieces; PostgreSQL: by the server); empty when there is no row.
    virtual std::string Digest(const std::string& table, const std::string& column, const std::string& where,
                               const TDbParams& params) = 0;
};

class TDb {
public:
    virtual ~TDb() = default;
    // Runs the steps in one transaction. `write` asks for the writer's lock up front (SQLite)
    // and for a durable commit.
    virtual void Transact(const std::function<void(TDbTx&)>& steps, bool write = true) = 0;
    // One statement that only reads, on its own: its first row, false when there is none. On
    // PostgreSQL a single round trip (no BEGIN or COMMIT around it).
    virtual bool ReadOne(const std::string& sql, const TDbParams& params, TDbRow& row);
    // One statement that may write, committed as it ends: its first row, false when there is
    // none. On PostgreSQL a single round trip (no BEGIN or COMMIT around it); elsewhere a
    // write transaction of its own.
    virtual bool WriteOne(const std::string& sql, const TDbParams& params, TDbRow& row);
    // "sqlite" or "postgresql": the few statements that differ ask.
    virtual std::string Dialect() const = 0;
    // Tests: every later sync of the SQLite store's journal fails as a failing disk's would.
    virtual void FailSyncs() {}
};

// PostgreSQL's text forms: a byte string in its hexadecimal output ("\\x..."), and a plain
// name quoted in lower case (what an unquoted name of the client's statements becomes).
std::string FromPgBytea(const char* text, int length);
std::string PgQuotedName(const std::string& name);

// An SQLite file (created when missing) in WAL mode with full syncs, or ":memory:". Reads
// (`Transact` with write = false) go to connections of their own, so that a long read never
// holds a write back; `readers` of them at most.
std::unique_ptr<TDb> OpenSqliteDb(const std::string& path, int readers = 4);
// A PostgreSQL server by its connection address ("postgresql://..."); a few connections.
std::unique_ptr<TDb> OpenPostgresDb(const std::string& address, int connections = 4);

}  // namespace lurax::service
