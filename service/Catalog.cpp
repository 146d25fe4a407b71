/*
 * Builds or opens the SQLite catalogue and answers questions about its tables and columns from
 * maps held in memory. Load either takes a ready file or has Build run the two scripts into a
 * scratch folder, then opens the result read-only and lets ReadMetadata fill the maps. Lookups
 * convert names with DuzeAscii, as the filling did, so both sides agree on case. SetMetadata fills
 * the same maps without a database. The scratch folder belongs to the object and goes with it or
 * with the next Load.
 */
#include "Catalog.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <vector>

namespace lurax::service {
namespace {

// Holds a prepared statement for one scope. A failed prepare leaves stmt null; stepping that
// yields no row and finalizing it does nothing, so loops simply end. Code that must tell a failure
// from an empty result tests stmt itself. Keep it a local and do not copy it, since both copies
// would finalize the same statement.
struct TStatement {
    sqlite3_stmt* stmt = nullptr;
    TStatement(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr); }
    ~TStatement() { sqlite3_finalize(stmt); }
    std::string Text(int i) const {
        const auto* t = sqlite3_column_text(stmt, i);
        // SQL NULL reads as an empty string.
        return t ? reinterpret_cast<const char*>(t) : "";
    }
};

}  // namespace

bool PlainIdentifier(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

std::string PriceLevelKind(const std::string& table) {
    // Compiled once, on first use. The match is case-sensitive and needs exactly four characters
    // after the prefix: "MA241R" gives "MA", while "ma241r" and "MA24" give nothing, so callers
    // convert the name first.
    static const std::regex pattern("^(RO|NA|CR|MA|SP|SJ)[0-9A-Z]{4}$");
    return std::regex_match(table, pattern) ? table.substr(0, 2) : std::string();
}

TCatalog::~TCatalog() {
    // The connection is closed before its file is deleted.
    if (db_) sqlite3_close(db_);
    RemoveFiles();
}

void TCatalog::RemoveFiles() {
    // folder_ is set only by Build, so a prepared database file passed to Load is not deleted
    // here.
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    folder_.clear();
}

bool TCatalog::RunScript(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    char* message = nullptr;
    if (sqlite3_exec(db_, script.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        error = path + ": " + (message ? message : "error");
        // SQLite allocated the message, so it is copied into error first and then freed with
        // SQLite's own function; freeing null is harmless.
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Every readable column gets a type in _col: the scripts list the columns the client reads
// closely; the rest come from the declared types, texts sized by their longest value.
bool TCatalog::CompleteMetadata(std::string& error) {
    std::vector<std::string> tables;
    {
        TStatement list(db_, "SELECT tbl FROM _tables");
        while (sqlite3_step(list.stmt) == SQLITE_ROW) tables.push_back(list.Text(0));
    }
    for (const std::string& table : tables) {
        if (!PlainIdentifier(table)) continue;
        // For "MA241R" the kind is "MA", and the group key looked up below is "#MA".
        const std::string kind = PriceLevelKind(DuzeAscii(table));
        std::vector<std::pair<std::string, std::string>> columns;
        {
            TStatement info(db_, "PRAGMA table_xinfo(\"" + table + "\")");
            while (sqlite3_step(info.stmt) == SQLITE_ROW) columns.emplace_back(info.Text(1), DuzeAscii(info.Text(2)));
        }
        for (const auto& [column, declared] : columns) {
            if (!PlainIdentifier(column)) continue;
            // A column counts as known through its own table, its price-level group or "*", the
            // same three places ColumnOf searches. A row added for a column already typed by its
            // group would hide the group's type, because ColumnOf tries the exact table first.
            TStatement known(db_, "SELECT 1 FROM _col WHERE col=?1 AND tbl IN (?2, ?3, '*')");
            sqlite3_bind_text(known.stmt, 1, column.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(known.stmt, 2, table.c_str(), -1, SQLITE_TRANSIENT);
            const std::string group = kind.empty() ? std::string() : "#" + kind;
            sqlite3_bind_text(known.stmt, 3, group.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(known.stmt) == SQLITE_ROW) continue;
            TColumnType type;
            // The first match wins and works on parts of the declared type: "BIGINT" contains
            // "INT" and becomes an integer, while "VARCHAR(20)" matches none and is measured from
            // its data.
            if (declared.find("INT") != std::string::npos) {
                type = {"integer", 10, 0};
            } else if (declared.find("REAL") != std::string::npos) {
                type = {"real", 12, 2};
            } else if (declared.find("BLOB") != std::string::npos) {
                type = {"blob", 0, 0};
            } else {
                TStatement longest(db_, "SELECT MAX(LENGTH(\"" + column + "\")) FROM \"" + table + "\"");
                int size = 1;
                // MAX over an empty table is NULL, which reads as 0 and is raised to 1. With the
                // values "ab" and "abcde" the size is 5.
                if (sqlite3_step(longest.stmt) == SQLITE_ROW) size = std::max(1, sqlite3_column_int(longest.stmt, 0));
                type = {"string", size, 0};
            }
            TStatement insert(db_, "INSERT INTO _col VALUES (?1, ?2, ?3, ?4, ?5)");
            sqlite3_bind_text(insert.stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert.stmt, 2, column.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert.stmt, 3, type.type.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert.stmt, 4, type.size);
            sqlite3_bind_int(insert.stmt, 5, type.decimals);
            if (sqlite3_step(insert.stmt) != SQLITE_DONE) {
                error = "cannot complete the column metadata of " + table;
                return false;
            }
        }
    }
    return true;
}

bool TCatalog::ReadMetadata(std::string& error) {
    TStatement tables(db_, "SELECT tbl, per_user FROM _tables");
    // This is the check that the file is a usable catalogue: opening a SQLite file reads little of
    // it, so a file that is no database also ends here.
    if (!tables.stmt) {
        error = "no _tables";
        return false;
    }
    while (sqlite3_step(tables.stmt) == SQLITE_ROW) {
        const std::string table = tables.Text(0);
        tables_.insert(DuzeAscii(table));
        // Tables not kept per user need only the entry in tables_.
        if (sqlite3_column_int(tables.stmt, 1) == 0 || !PlainIdentifier(table)) continue;
        std::string columns;
        bool owned = false;
        TStatement info(db_, "PRAGMA table_info(\"" + table + "\")");
        while (sqlite3_step(info.stmt) == SQLITE_ROW) {
            if (DuzeAscii(info.Text(1)) == kOwnerColumn) {
                owned = true;
                continue;
            }
            // Columns NAME, USERID and PRICE give the list "NAME","PRICE" with the quotes
            // included, ready to put into a SELECT.
            columns += (columns.empty() ? "" : ",") + std::string("\"") + info.Text(1) + "\"";
        }
        // Without an owner column the list stays empty even though columns were found; that
        // emptiness is the mark PerUserTables hands on.
        perUser_[DuzeAscii(table)] = owned ? columns : std::string();
    }
    TStatement columns(db_, "SELECT tbl, col, typ, size, dec FROM _col");
    while (sqlite3_step(columns.stmt) == SQLITE_ROW)
        columns_[{DuzeAscii(columns.Text(0)), DuzeAscii(columns.Text(1))}] =
            TColumnType{columns.Text(2), sqlite3_column_int(columns.stmt, 3), sqlite3_column_int(columns.stmt, 4)};
    TStatement aliases(db_, "SELECT alias, typ, size, dec FROM _alias");
    while (sqlite3_step(aliases.stmt) == SQLITE_ROW)
        aliases_[DuzeAscii(aliases.Text(0))] =
            TColumnType{aliases.Text(1), sqlite3_column_int(aliases.stmt, 2), sqlite3_column_int(aliases.stmt, 3)};
    return true;
}

bool TCatalog::Build(const std::string& folder, std::string& error) {
    std::string pattern = (std::filesystem::temp_directory_path() / "lurax-catalog-XXXXXX").string();
    // mkdtemp replaces the six X in place, hence the writable string, and creates a folder only
    // the current user can enter.
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder";
        return false;
    }
    // Recorded at once, so that a failure in any later step still leaves RemoveFiles a folder to
    // delete.
    folder_ = pattern;
    // The owner's process id, so that a later start can tell a leftover from a live folder.
    std::ofstream(folder_ + "/pid") << getpid() << "\n";
    path_ = folder_ + "/catalog.db";
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = "cannot create the catalogue database";
        return false;
    }
    // A scratch file built once: no journal, no syncs, one transaction.
    sqlite3_exec(db_, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
    // Order matters: the sample rows need the schema, and CompleteMetadata measures the rows. The
    // first failure stops the chain and leaves its reason in error.
    const bool built =
        RunScript(folder + "/schema.sql", error) && RunScript(folder + "/sample.sql", error) && CompleteMetadata(error);
    const bool committed = sqlite3_exec(db_, built ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK;
    // This connection can write; Load opens a new read-only one on the finished file.
    sqlite3_close(db_);
    db_ = nullptr;
    return built && committed;
}

bool TCatalog::Load(const std::string& folderOrFile, std::string& error) {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    // Whatever an earlier Load built is deleted before the new source is examined, so a failed
    // Load does not bring the old catalogue back.
    RemoveFiles();
    std::error_code ec;
    // Anything but a regular file is treated as a script folder; a path that does not exist then
    // fails on reading schema.sql.
    if (std::filesystem::is_regular_file(folderOrFile, ec)) {
        path_ = folderOrFile;
    } else if (!Build(folderOrFile, error)) {
        return false;
    }
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = "cannot open the catalogue database " + path_;
        return false;
    }
    return ReadMetadata(error);
}

void RemoveStaleScratch() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("lurax-catalog-", 0) != 0 || !entry.is_directory(ec)) continue;
        int pid = 0;
        // A missing or unreadable pid file leaves 0 here.
        std::ifstream(entry.path() / "pid") >> pid;
        // A folder without a readable owner is being made right now or is not ours to judge.
        if (pid <= 0 || (kill(pid, 0) != 0 && errno == ESRCH)) {
            if (pid > 0) std::filesystem::remove_all(entry.path(), ec);
        }
    }
}

long long TCatalog::CountRows(const std::string& table) const {
    // An empty table gives 0; -1 covers a closed database, a name that is not plain and a table
    // that cannot be read.
    if (!db_ || !PlainIdentifier(table)) return -1;
    TStatement count(db_, "SELECT COUNT(*) FROM \"" + table + "\"");
    if (!count.stmt || sqlite3_step(count.stmt) != SQLITE_ROW) return -1;
    return sqlite3_column_int64(count.stmt, 0);
}

void TCatalog::SetMetadata(std::set<std::string> tables, std::map<std::string, std::string> perUser,
                           std::map<std::pair<std::string, std::string>, TColumnType> columns,
                           std::map<std::string, TColumnType> aliases) {
    // All four maps are replaced together, without a lock, so this has to happen before other
    // threads start asking. The database handle is left as it is.
    tables_ = std::move(tables);
    perUser_ = std::move(perUser);
    columns_ = std::move(columns);
    aliases_ = std::move(aliases);
}

bool TCatalog::Readable(const std::string& table) const { return tables_.count(DuzeAscii(table)) > 0; }

bool TCatalog::ColumnOf(const std::string& table, const std::string& column, TColumnType& type) const {
    const std::string t = DuzeAscii(table), c = DuzeAscii(column);
    // The most specific entry wins. PRICE of "MA241R" is looked up under "MA241R", then under
    // "#MA", then under "*"; if none has it, type keeps the caller's value.
    auto it = columns_.find({t, c});
    if (it == columns_.end()) {
        const std::string kind = PriceLevelKind(t);
        if (!kind.empty()) it = columns_.find({"#" + kind, c});
    }
    if (it == columns_.end()) it = columns_.find({"*", c});
    if (it == columns_.end()) return false;
    type = it->second;
    return true;
}

bool TCatalog::AliasOf(const std::string& alias, TColumnType& type) const {
    const auto it = aliases_.find(DuzeAscii(alias));
    if (it == aliases_.end()) return false;
    type = it->second;
    return true;
}

}  // namespace lurax::service
