// A catalogue for a benchmark's reference service: the sample catalogue of the service's
// scripts and the rows the benchmark adds, written to a database file that the service opens
// with --catalog. Needs LURAX_CATALOG_SCRIPTS and SQLite.
#pragma once

#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace lurax::bench {

inline std::string CzytajPlik(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// `n` rows by one prepared statement; `wiersz`(i, statement) binds the values of row i.
inline bool WstawWiersze(sqlite3* db, const char* sql, int n, const std::function<void(int, sqlite3_stmt*)>& wiersz) {
    sqlite3_stmt* insert = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql, -1, &insert, nullptr) == SQLITE_OK;
    for (int i = 0; ok && i < n; ++i) {
        wiersz(i, insert);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    return ok;
}

// The sample catalogue and what `dodaj` inserts, in one transaction; false when any step fails.
inline bool ZbudujKatalog(const std::string& path, const std::function<bool(sqlite3*)>& dodaj) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    const std::string scripts = LURAX_CATALOG_SCRIPTS;
    bool ok =
        sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr) == 0 &&
        sqlite3_exec(db, CzytajPlik(scripts + "/schema.sql").c_str(), nullptr, nullptr, nullptr) == 0 &&
        sqlite3_exec(db, CzytajPlik(scripts + "/sample.sql").c_str(), nullptr, nullptr, nullptr) == 0 && dodaj(db) &&
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == 0;
    sqlite3_close(db);
    return ok;
}

}  // namespace lurax::bench
