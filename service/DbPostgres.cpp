// The PostgreSQL back-end of the service's databases, over libpq: a small pool of
// connections, integers sent as text and byte strings
// as binary parameters, answers read as text (byte strings in hexadecimal form) but for large
// values, which come in binary form.
// Writes run at READ COMMITTED: every statement the service writes with is either a single
// atomic statement (an upsert, a counter moved in place, a delete that returns what it
// took) or follows a row lock taken first (the estimate's row, FOR UPDATE), so that writers
// of different rows never fail each other, and writers of one row wait their turn instead.
// (Serializable transactions failed under an ordinary crowd: their predicate locks cover
// whole index pages, so saves of different users' estimates "conflicted".) What can still
// fail and succeed when repeated (a deadlock, a key inserted by another process meanwhile)
// is repeated a few times after a random pause; past them the caller gets a conflict.
#include "Db.h"
#include "Log.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace lurax::service {
namespace {

constexpr unsigned kByteaOid = 17;
constexpr int kAttempts = 12;

// A failure that a repeat may mend: a serialization failure, a deadlock, a unique key that a
// concurrent writer inserted first (the repeat finds its row).
bool Repeatable(const std::string& state) { return state == "40001" || state == "40P01" || state == "23505"; }

// A pause before the next attempt: growing, and random so that two writers that met once do
// not meet again.
std::chrono::milliseconds Backoff(int attempt) {
    thread_local std::minstd_rand random{std::random_device{}()};
    const int ceiling = std::min(200, 4 << std::min(attempt, 6));
    return std::chrono::milliseconds(1 + static_cast<int>(random() % static_cast<unsigned>(ceiling)));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

struct TResult {
    PGresult* result;
    ~TResult() { PQclear(result); }
};

class TPgTx : public TDbTx {
public:
    // The transaction's BEGIN is not sent alone: it goes with the first statement, in one
    // round trip (a transaction of no statements sends nothing).
    TPgTx(PGconn* conn, const char* begin) : conn_(conn), begin_(begin) {}
    std::vector<TDbRow> Query(const std::string& sql, const TDbParams& params) override {
        TResult r{Exec(sql, params, 0)};
        std::vector<TDbRow> rows;
        const int count = PQntuples(r.result), columns = PQnfields(r.result);
        rows.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            TDbRow& row = rows.emplace_back();
            for (int c = 0; c < columns; ++c) {
                if (PQgetisnull(r.result, i, c)) {
                    row.emplace_back();
                    continue;
                }
                const char* text = PQgetvalue(r.result, i, c);
                const int length = PQgetlength(r.result, i, c);
                if (PQftype(r.result, c) == kByteaOid) row.emplace_back(FromPgBytea(text, length));
                else row.emplace_back(std::string(text, static_cast<std::size_t>(length)));
            }
        }
        return rows;
    }
    // A statement without parameters; the commit of a transaction that sent nothing is
    // nothing.
    void Plain(const char* sql) {
        if (begin_ && std::strcmp(sql, "COMMIT") == 0) return;
        TResult r{begin_ ? WithBegin(sql, 0, nullptr, nullptr, nullptr, 0) : PQexec(conn_, sql)};
        Check(r.result);
    }

    // A large value went with its statement.
    void FillLarge(const std::string&, const std::string&, const std::string&, const TDbParams&,
                   std::string_view) override {}

    bool ReadBytes(const std::string& table, const std::string& column, const std::string& where,
                   const TDbParams& params, const std::function<char*(std::size_t)>& place) override {
        // In binary form the value comes as its bytes, not as twice as many hexadecimal digits.
        TResult r{Exec("SELECT " + column + " FROM " + table + " WHERE " + where, params, 1)};
        if (PQntuples(r.result) == 0) return false;
        const auto size = static_cast<std::size_t>(PQgetlength(r.result, 0, 0));
        char* out = place(size);
        if (size > 0) std::memcpy(out, PQgetvalue(r.result, 0, 0), size);
        return true;
    }

    bool ReadPart(const std::string& table, const std::string& column, const std::string& where,
                  const TDbParams& params, std::size_t offset, std::size_t limit, std::string& part,
                  std::size_t& size) override {
        TResult r{Exec("SELECT substring(" + column + " FROM " + std::to_string(offset + 1) + " FOR " +
                           std::to_string(limit) + "), length(" + column + ") FROM " + table + " WHERE " + where,
                       params, 0)};
        if (PQntuples(r.result) == 0) return false;
        part = FromPgBytea(PQgetvalue(r.result, 0, 0), PQgetlength(r.result, 0, 0));
        size = static_cast<std::size_t>(std::strtoull(PQgetvalue(r.result, 0, 1), nullptr, 10));
        return true;
    }

    std::string Digest(const std::string& table, const std::string& column, const std::string& where,
                       const TDbParams& params) override {
        TResult r{Exec("SELECT sha256(" + column + ") FROM " + table + " WHERE " + where, params, 1)};
        if (PQntuples(r.result) == 0) return {};
        return std::string(PQgetvalue(r.result, 0, 0), static_cast<std::size_t>(PQgetlength(r.result, 0, 0)));
    }

private:
    // Integers go as text, byte strings as binary parameters (never escaped); the answer in
    // the format asked (0 text, 1 binary). Checked.
    PGresult* Exec(const std::string& sql, const TDbParams& params, int resultFormat) {
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size());
        std::vector<int> lengths(params.size()), formats(params.size());
        for (std::size_t i = 0; i < params.size(); ++i) {
            const TDbValue& v = params[i];
            if (v.GetKind() == TDbValue::Kind::Int) {
                texts[i] = std::to_string(v.Int());
                values[i] = texts[i].c_str();
            } else if (v.GetKind() == TDbValue::Kind::Bytes) {
                values[i] = v.View().data();
                lengths[i] = static_cast<int>(v.View().size());
                formats[i] = 1;
            }
        }
        const int n = static_cast<int>(params.size());
        PGresult* result = begin_
                               ? WithBegin(sql.c_str(), n, values.data(), lengths.data(), formats.data(), resultFormat)
                               : PQexecParams(conn_, sql.c_str(), n, nullptr, values.data(), lengths.data(),
                                              formats.data(), resultFormat);
        try {
            Check(result);
        } catch (...) {
            PQclear(result);
            throw;
        }
        return result;
    }

    // The pending BEGIN and the statement in one pipeline: the statement's result, or the
    // BEGIN's when that failed (the statement is then not run).
    PGresult* WithBegin(const char* sql, int n, const char* const* values, const int* lengths, const int* formats,
                        int resultFormat) {
        const char* begin = std::exchange(begin_, nullptr);
        if (!PQenterPipelineMode(conn_)) return PQexec(conn_, begin);
        const bool sent = PQsendQueryParams(conn_, begin, 0, nullptr, nullptr, nullptr, nullptr, 0) &&
                          PQsendQueryParams(conn_, sql, n, nullptr, values, lengths, formats, resultFormat) &&
                          PQpipelineSync(conn_);
        std::vector<PGresult*> results;
        // Every result up to the synchronisation point (none when nothing could be sent).
        while (sent) {
            PGresult* r = PQgetResult(conn_);
            if (!r && PQstatus(conn_) != CONNECTION_OK) break;
            if (!r) continue;  // the end of one statement's results
            if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                break;
            }
            results.push_back(r);
        }
        PQexitPipelineMode(conn_);
        PGresult* answer = nullptr;
        for (PGresult* r : results) {
            const auto status = PQresultStatus(r);
            if (!answer && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) answer = r;
        }
        if (!answer && !results.empty()) answer = results.back();
        for (PGresult* r : results)
            if (r != answer) PQclear(r);
        if (!answer) answer = PQmakeEmptyPGresult(conn_, PGRES_FATAL_ERROR);
        return answer;
    }

    void Check(PGresult* result) {
        const auto status = PQresultStatus(result);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        const std::string code = state ? state : "";
        throw EDb(PQerrorMessage(conn_), Repeatable(code));
    }
    PGconn* conn_;
    const char* begin_;
};

class TPgDb : public TDb {
public:
    TPgDb(const std::string& address, int connections) : address_(address), max_(connections) {
        // A wrong address fails at start, not at the first request.
        PGconn* first = Connect();
        free_.push_back(first);
        total_ = 1;
    }
    ~TPgDb() override {
        for (PGconn* c : free_) PQfinish(c);
    }

    // A connection taken from the pool goes back to it however the work ends.
    struct TGiveBack {
        TPgDb* db;
        PGconn* conn;
        ~TGiveBack() { db->Give(conn); }
    };

    void Transact(const std::function<void(TDbTx&)>& steps, bool write) override {
        PGconn* conn = Take();
        TGiveBack giveBack{this, conn};
        for (int attempt = 1;; ++attempt) {
            try {
                TPgTx tx(conn, write ? "BEGIN ISOLATION LEVEL READ COMMITTED"
                                     : "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
                // Rolled back unless the transaction ended, whatever the steps threw. A
                // failed COMMIT has ended it already: a ROLLBACK then only makes the server
                // warn that there is no transaction.
                struct TRollback {
                    PGconn* conn;
                    ~TRollback() {
                        if (PQtransactionStatus(conn) != PQTRANS_IDLE) PQclear(PQexec(conn, "ROLLBACK"));
                    }
                } rollback{conn};
                steps(tx);
                tx.Plain("COMMIT");
                return;
            } catch (const EDb& e) {
                if (!e.Conflict() || attempt >= kAttempts) throw;
            }
            std::this_thread::sleep_for(Backoff(attempt));
        }
    }
    // A single statement is a transaction of its own: no BEGIN and no COMMIT to wait for.
    bool ReadOne(const std::string& sql, const TDbParams& params, TDbRow& row) override {
        PGconn* conn = Take();
        TGiveBack giveBack{this, conn};
        TPgTx tx(conn, nullptr);
        return tx.One(sql, params, row);
    }
    // A statement outside a transaction block commits as it ends, durably (the server's
    // synchronous commit), as the COMMIT of a write transaction would.
    bool WriteOne(const std::string& sql, const TDbParams& params, TDbRow& row) override {
        return ReadOne(sql, params, row);
    }
    std::string Dialect() const override { return "postgresql"; }

private:
    PGconn* Connect() {
        PGconn* conn = PQconnectdb(address_.c_str());
        if (PQstatus(conn) != CONNECTION_OK) {
            const std::string message = PQerrorMessage(conn);
            PQfinish(conn);
            throw EDb("cannot connect to the database: " + message);
        }
        PQsetNoticeProcessor(conn, LogDatabaseNote, nullptr);  // a line with its time, not bare
        PQclear(PQexec(conn, "SET client_min_messages = warning"));
        return conn;
    }
    PGconn* Take() {
        std::unique_lock lock(mutex_);
        available_.wait(lock, [&] { return !free_.empty() || total_ < max_; });
        if (!free_.empty()) {
            PGconn* c = free_.back();
            free_.pop_back();
            if (PQstatus(c) == CONNECTION_OK) return c;
            PQreset(c);
            if (PQstatus(c) == CONNECTION_OK) return c;
            PQfinish(c);
            --total_;
        }
        ++total_;
        lock.unlock();
        try {
            return Connect();
        } catch (...) {
            std::lock_guard relock(mutex_);
            --total_;
            available_.notify_one();
            throw;
        }
    }
    void Give(PGconn* conn) {
        std::lock_guard lock(mutex_);
        free_.push_back(conn);
        available_.notify_one();
    }

    std::string address_;
    int max_;
    int total_ = 0;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<PGconn*> free_;
};

}  // namespace

std::string FromPgBytea(const char* text, int length) {
    if (length < 2 || text[0] != '\\' || text[1] != 'x') return std::string(text, static_cast<std::size_t>(length));
    std::string out;
    out.reserve(static_cast<std::size_t>(length - 2) / 2);
    for (int i = 2; i + 1 < length; i += 2) out += static_cast<char>(HexDigit(text[i]) * 16 + HexDigit(text[i + 1]));
    return out;
}

std::string PgQuotedName(const std::string& name) {
    std::string out = "\"";
    for (char c : name) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out + "\"";
}

std::unique_ptr<TDb> OpenPostgresDb(const std::string& address, int connections) {
    return std::make_unique<TPgDb>(address, connections < 1 ? 1 : connections);
}

}  // namespace lurax::service
