#include "Catalog.h"

#include <sqlite3.h>

#include <cctype>
#include <fstream>
#include <iterator>

namespace lurax::service {

TCatalog::~TCatalog() {
    if (db_) sqlite3_close(db_);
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
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool TCatalog::Load(const std::string& folder, std::string& error) {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = "cannot open the catalogue database";
        return false;
    }
    return RunScript(folder + "/schema.sql", error) && RunScript(folder + "/sample.sql", error);
}

long long TCatalog::CountRows(const std::string& table) const {
    if (!db_) return -1;
    // The name goes into the statement, so only plain identifiers are accepted.
    for (char c : table)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return -1;
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = "SELECT COUNT(*) FROM \"" + table + "\"";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return -1;
    long long count = -1;
    if (sqlite3_step(stmt) == SQLITE_ROW) count = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return count;
}

}  // namespace lurax::service
