// "runQuery": one SELECT of the client over the catalogue, answered as the client's XML
// document (cells Base64 of cp1250 bytes, reals with "." and the column's decimals, NULL
// cells marked, "a" counted without the LIMIT, columns typed from the catalogue's metadata).
// The statement comes from outside, so it runs on a read-only connection under an
// authorizer that allows reading whitelisted tables and calling whitelisted functions
// only, after checks of its kind, its length and what follows it; a progress handler ends
// it after the time limit, and columns, rows and the answer's bytes are capped while the
// rows are read. Per-user tables are read through views of the connection that keep the
// rows of one owner; the recent estimates come from the store. The row count of a paged
// statement is cached (the catalogue does not change while the service runs).
// Any thread may run queries: each takes a connection of its own from a guarded pool.
#pragma once

#include "Catalog.h"
#include "QueryLimits.h"
#include "QueryText.h"
#include "RowIndex.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lurax::service {

// Whose rows a statement reads in the per-user tables: the owner 0 (rows every user sees),
// or with `add` the session's user's own rows. Never taken from the statement.
struct TQueryUser {
    std::int64_t id = 0;
    bool add = false;
};

struct TQueryAnswer {
    bool noSuchTable = false;  // answered as ELURAX_DB_NOSUCHTABLE
    std::string message;       // of a missing table
    std::string xml;           // the document otherwise (also for refused statements)
};

// What answers the client's catalogue statements: the SQLite file (TQueryEngine) or a
// PostgreSQL database (TPgQueryEngine).
class TCatalogQueries {
public:
    virtual ~TCatalogQueries() = default;
    // The statement as the client sent it (cp1250 bytes).
    virtual TQueryAnswer Run(const std::string& statement, TQueryUser user = {}) = 0;
    // The answer document of a failed statement.
    static std::string ErrorDocument(const std::string& messageUtf8);
};

class TQueryEngine : public TCatalogQueries {
public:
    using TRecentSource = std::function<std::vector<std::string>(std::int64_t user)>;
    explicit TQueryEngine(const TCatalog& catalog, TQueryLimits limits = {}, TRecentSource recent = {})
        : catalog_(catalog), limits_(limits), recent_(std::move(recent)), indexes_(limits.indexBytes) {}
    ~TQueryEngine() override;
    TQueryEngine(const TQueryEngine&) = delete;
    TQueryEngine& operator=(const TQueryEngine&) = delete;

    TQueryAnswer Run(const std::string& statement, TQueryUser user = {}) override;

private:
    struct TConnection;
    struct TPage;  // the rows one run reads
    struct TRun;   // one statement's run
    TConnection* Acquire();
    void Release(TConnection* connection);
    void FillRecent(TConnection& connection, const std::string& sql, TQueryUser user);
    std::vector<TAnswerColumn> AnswerColumns(sqlite3_stmt* stmt, int columns) const;
    long long TotalRows(TConnection& connection, const std::string& base, const std::string& key);

    const TCatalog& catalog_;
    TQueryLimits limits_;
    TRecentSource recent_;
    std::mutex poolMutex_;
    std::vector<TConnection*> pool_;
    TCountCache counts_;
    TRowIndexCache indexes_;
};

}  // namespace lurax::service
