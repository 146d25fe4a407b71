// "runQuery" over a catalogue kept in PostgreSQL (put there by `LoadCatalogIntoPostgres`),
// for firms that run several service processes. The statement comes from outside, so the
// service connects as a role that may only read: it refuses to start on a role that is a
// superuser, may create roles or databases, bypasses row security, belongs to another role
// or may change any table. Each statement runs in a transaction made read-only before it,
// under a statement timeout, prepared alone (the server refuses a second statement), its
// columns counted before it runs and its rows read one at a time against the caps on rows
// and answer size; the transaction is rolled back after it. Per-user tables let a row through
// only when its owner is the transaction's owner, a value the service writes into a
// temporary table of the connection before the transaction turns read-only (a SELECT cannot
// write it); temporary views of the tables' names leave out the owner column, and the recent
// list is a temporary table filled the same way. The client's SQLite-style "LIMIT o,n" is
// rewritten and its LIKE made case-blind as SQLite's; the row count of a paged statement is cached as for the SQLite
// catalogue. Any thread may run queries: each takes a connection of its own from a guarded pool.
#pragma once

#include "Catalog.h"
#include "Query.h"
#include "RowIndex.h"

#include <memory>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct pg_result;

namespace lurax::service {

class TPgQueryEngine : public TCatalogQueries {
public:
    // At most `connections` connections to the server; queries beyond them wait their turn.
    TPgQueryEngine(std::string address, TQueryLimits limits, TQueryEngine::TRecentSource recent, int connections = 16);
    ~TPgQueryEngine() override;
    TPgQueryEngine(const TPgQueryEngine&) = delete;
    TPgQueryEngine& operator=(const TPgQueryEngine&) = delete;

    // Connects, checks that the role only reads and reads the catalogue's metadata; false
    // with the reason.
    bool Start(std::string& error);
    TQueryAnswer Run(const std::string& statement, TQueryUser user = {}) override;

private:
    struct TConnection;
    struct TStatement;
    struct TPage;
    // The steps of Run.
    TStatement Checked(const std::string& statement, TQueryUser user) const;
    void ReadOnlyFor(TConnection& connection, const TStatement& statement, TQueryUser user);
    bool PrepareFindsNoTable(TConnection& connection, const std::string& sql, TQueryAnswer& answer);
    static void TimeLeft(TConnection& connection, std::chrono::steady_clock::time_point deadline,
                         std::chrono::milliseconds most);
    TPage ReadPage(TConnection& connection);
    long long Total(TConnection& connection, const TStatement& statement);
    TConnection* Acquire();
    TConnection* Connect();
    // Back to the pool; a connection left inside a transaction is closed instead.
    void Release(TConnection* connection);
    bool CheckRole(TConnection& connection, std::string& error);
    bool ReadMetadata(TConnection& connection, std::string& error);
    // The names and known types of a described statement's columns.
    std::vector<TAnswerColumn> AnswerColumns(const pg_result* described) const;
    // Every row of the statement in a new index; none when they do not fit, could not be read
    // in the time of one statement (the key is then noted as one to page with OFFSET) or
    // indexes are off.
    std::unique_ptr<TRowIndex> ReadIndex(TConnection& connection, const std::string& base, const std::string& key);

    // Pages from this far on are cut from an index of the statement's rows; those before it
    // are read with OFFSET, which steps past that few rows in no time.
    static constexpr long long kIndexFrom = 1000;

    std::string address_;
    TQueryLimits limits_;
    TQueryEngine::TRecentSource recent_;
    TCatalog catalog_;  // metadata only
    // Where a result column comes from: (table's oid, column number) -> (TABLE, COLUMN).
    std::map<std::pair<unsigned, int>, std::pair<std::string, std::string>> origins_;
    // Per-user tables (lower case) with their visible columns, quoted ("" = no owner column).
    std::map<std::string, std::string> perUser_;
    std::mutex poolMutex_;
    std::condition_variable poolFreed_;
    std::vector<TConnection*> pool_;
    int connections_ = 0;  // open, pooled or in use
    int maxConnections_;
    TCountCache counts_;
    TCountCache unindexed_;  // statements paged with OFFSET (their rows do not fit an index)
    TRowIndexCache indexes_;
};

}  // namespace lurax::service
