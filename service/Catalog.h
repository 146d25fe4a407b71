// The catalogue: a prepared SQLite database opened read-only, or the sample one built at
// start from the schema and sample scripts of the service's catalogue folder into a private
// scratch folder (removed at exit; one left by a killed run is removed at the next start),
// its column metadata completed from the tables themselves. Queries open their own
// read-only connections to the same file (see Query.h). Per-user tables carry the owner of
// each row in the column USERID, which queries never see.
// One thread loads; afterwards everything here is read-only and may be used from any thread.
#pragma once

#include "core/ext_Tekst.h"

#include <map>
#include <string>
#include <set>
#include <string>
#include <utility>

struct sqlite3;

namespace lurax::service {

// Letters, digits and "_" only: a name that may be put into a statement in quotes.
bool PlainIdentifier(const std::string& name);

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

    // Runs "schema.sql" and "sample.sql" of the folder, or opens a prepared database file;
    // false with the reason on failure.
    bool Load(const std::string& folderOrFile, std::string& error);
    sqlite3* Db() const { return db_; }
    const std::string& Path() const { return path_; }
    // Rows of a table (diagnostics and tests); -1 when it cannot be counted.
    long long CountRows(const std::string& table) const;

    // Tables a query may read (upper case), and whether they are kept per user.
    bool Readable(const std::string& table) const;
    bool PerUser(const std::string& table) const { return perUser_.count(DuzeAscii(table)) > 0; }
    // Per-user tables (upper case) with their visible columns ("A,B,C"); a table without an
    // owner column has an empty list (its rows come from elsewhere).
    const std::map<std::string, std::string>& PerUserTables() const { return perUser_; }
    // The owner column of per-user tables.
    static constexpr const char* kOwnerColumn = "USERID";
    // Metadata read elsewhere (a catalogue kept in another database): readable tables, per-user
    // tables with their visible columns, column types by (table, column) and by alias, all
    // keys upper case.
    void SetMetadata(std::set<std::string> tables, std::map<std::string, std::string> perUser,
                     std::map<std::pair<std::string, std::string>, TColumnType> columns,
                     std::map<std::string, TColumnType> aliases);
    // The metadata of a table's column, of a computed column named by its alias.
    bool ColumnOf(const std::string& table, const std::string& column, TColumnType& type) const;
    bool AliasOf(const std::string& alias, TColumnType& type) const;

private:
    bool RunScript(const std::string& path, std::string& error);
    bool CompleteMetadata(std::string& error);
    bool ReadMetadata(std::string& error);
    bool Build(const std::string& folder, std::string& error);
    void RemoveFiles();

    sqlite3* db_ = nullptr;
    std::string folder_;
    std::string path_;
    std::set<std::string> tables_;
    std::map<std::string, std::string> perUser_;
    std::map<std::pair<std::string, std::string>, TColumnType> columns_;
    std::map<std::string, TColumnType> aliases_;
};

// Removes scratch folders of earlier runs whose process is gone.
void RemoveStaleScratch();
// The kind prefix of a price-level table ("MA" of "MA241R"), empty for other names.
std::string PriceLevelKind(const std::string& table);

}  // namespace lurax::service
