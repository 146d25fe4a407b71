// "runQuery": one SELECT of the client over the catalogue, answered as the client's XML
// document (cells Base64 of cp1250 bytes, reals with "." and the column's decimals, NULL
// cells marked, "a" counted without the LIMIT, columns typed from the catalogue's metadata).
// The statement comes from outside, so it runs on a read-only connection under an
// authorizer that allows reading whitelisted tables and calling whitelisted functions
// only, after checks of its kind, its length and what follows it; a progress handler ends
// it after the time limit and the rows are capped.
// Any thread may run queries: each takes a connection of its own from a guarded pool.
#pragma once

#include "Catalog.h"

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace lurax::service {

struct TQueryLimits {
    std::size_t maxLength = 64 * 1024;  // bytes of the statement
    std::chrono::milliseconds maxTime{5000};
    std::size_t maxRows = 100000;
};

struct TQueryAnswer {
    bool noSuchTable = false;  // answered as ELURAX_DB_NOSUCHTABLE
    std::string message;       // of a missing table
    std::string xml;           // the document otherwise (also for refused statements)
};

class TQueryEngine {
public:
    explicit TQueryEngine(const TCatalog& catalog, TQueryLimits limits = {}) : catalog_(catalog), limits_(limits) {}
    ~TQueryEngine();
    TQueryEngine(const TQueryEngine&) = delete;
    TQueryEngine& operator=(const TQueryEngine&) = delete;

    // The statement as the client sent it (cp1250 bytes).
    TQueryAnswer Run(const std::string& statement);

    // The answer document of a failed statement.
    static std::string ErrorDocument(const std::string& messageUtf8);

private:
    struct TConnection;
    TConnection* Acquire();
    void Release(TConnection* connection);

    const TCatalog& catalog_;
    TQueryLimits limits_;
    std::mutex poolMutex_;
    std::vector<TConnection*> pool_;
};

// Polish-aware case mapping of UTF-8 text (the letters of the client's code page).
std::string Utf8Upper(const std::string& text);
std::string Utf8Lower(const std::string& text);

}  // namespace lurax::service
