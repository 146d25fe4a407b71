// The sample catalogue: an SQLite database in memory, built at start from the schema and
// sample scripts of the service's catalogue folder. Queries come with a later step; the
// loader only opens and fills the database. One thread loads; readers take the handle.
#pragma once

#include <string>

struct sqlite3;

namespace lurax::service {

class TCatalog {
public:
    TCatalog() = default;
    ~TCatalog();
    TCatalog(const TCatalog&) = delete;
    TCatalog& operator=(const TCatalog&) = delete;

    // Runs "schema.sql" and "sample.sql" of the folder; false with the reason on failure.
    bool Load(const std::string& folder, std::string& error);
    sqlite3* Db() const { return db_; }
    // Rows of a table (diagnostics and tests); -1 when it cannot be counted.
    long long CountRows(const std::string& table) const;

private:
    bool RunScript(const std::string& path, std::string& error);
    sqlite3* db_ = nullptr;
};

}  // namespace lurax::service
