// The sample catalogue: an SQLite database built at start from the schema and sample
// scripts of the service's catalogue folder into a private temporary file, its column
// metadata completed from the tables themselves, then opened read-only. Queries open their
// own read-only connections to the same file (see Query.h).
// One thread loads; afterwards everything here is read-only and may be used from any thread.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>

struct sqlite3;

namespace lurax::service {

// Type of a result column as the client reads it: "string", "integer", "real" or "blob".
struct TColumnType {
    std::string type = "string";
    int size = 255;
    int decimals = 0;
};

class TCatalog {
public:
    TCatalog() = default;
    ~TCatalog();
    TCatalog(const TCatalog&) = delete;
    TCatalog& operator=(const TCatalog&) = delete;

    // Runs "schema.sql" and "sample.sql" of the folder; false with the reason on failure.
    bool Load(const std::string& folder, std::string& error);
    sqlite3* Db() const { return db_; }
    const std::string& Path() const { return path_; }
    // Rows of a table (diagnostics and tests); -1 when it cannot be counted.
    long long CountRows(const std::string& table) const;

    // Tables a query may read (upper case), and whether they are kept per user.
    bool Readable(const std::string& table) const;
    // The metadata of a table's column, of a computed column named by its alias.
    bool ColumnOf(const std::string& table, const std::string& column, TColumnType& type) const;
    bool AliasOf(const std::string& alias, TColumnType& type) const;

private:
    bool RunScript(const std::string& path, std::string& error);
    bool CompleteMetadata(std::string& error);
    bool ReadMetadata(std::string& error);
    void RemoveFiles();

    sqlite3* db_ = nullptr;
    std::string folder_;
    std::string path_;
    std::set<std::string> tables_;
    std::map<std::pair<std::string, std::string>, TColumnType> columns_;
    std::map<std::string, TColumnType> aliases_;
};

// Upper case of an ASCII text.
std::string AsciiUpper(std::string text);
// The kind prefix of a price-level table ("MA" of "MA241R"), empty for other names.
std::string PriceLevelKind(const std::string& table);

}  // namespace lurax::service
