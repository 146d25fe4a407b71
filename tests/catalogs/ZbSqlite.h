// A query source for tests backed by an SQLite database in memory: it answers the data sets'
// statements as the reference service does (SQLite underneath, texts compared by their
// UTF-8 bytes), so a merged answer can be checked against a database that simply holds
// every row. Texts are kept as UTF-8 in the database and travel as cp1250.
#pragma once

#include "catalogs/zb_net.h"
#include "core/ext_Kody.h"
#include "platform/CodePage.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace lurax::test {

class TSqliteZrodlo : public IZrodloZapytan {
public:
    TSqliteZrodlo() {
        sqlite3_open(":memory:", &db_);
        // Polish-aware case mapping, as the service registers it.
        for (int upper : {1, 0})
            sqlite3_create_function(
                db_, upper ? "upper" : "lower", 1, SQLITE_UTF8, reinterpret_cast<void*>(static_cast<long>(upper)),
                [](sqlite3_context* c, int, sqlite3_value** v) {
                    if (sqlite3_value_type(v[0]) == SQLITE_NULL) return sqlite3_result_null(c);
                    const std::string t = FromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v[0])));
                    const std::string r = ToUtf8(sqlite3_user_data(c) ? AnsiUpperCase(t) : AnsiLowerCase(t));
                    sqlite3_result_text(c, r.c_str(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
                },
                nullptr, nullptr);
    }
    ~TSqliteZrodlo() override { sqlite3_close(db_); }
    TSqliteZrodlo(const TSqliteZrodlo&) = delete;
    TSqliteZrodlo& operator=(const TSqliteZrodlo&) = delete;

    // Runs statements (cp1250) that set the database up; a failure raises.
    void Sql(const std::string& sql) {
        char* err = nullptr;
        const std::string u = ToUtf8(sql);
        if (sqlite3_exec(db_, u.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string blad = std::string(err ? err : "?") + " in " + u;
            sqlite3_free(err);
            throw std::runtime_error(blad);
        }
    }

    std::optional<TOdpowiedzZapytania> Wykonaj(const std::string& sql, bool, bool) override {
        ++Wyslane;
        TOdpowiedzZapytania a;
        const std::string u = ToUtf8(sql);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, u.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            a.Blad = true;
            a.TekstBledu = FromUtf8(sqlite3_errmsg(db_));
            return a;
        }
        const int n = sqlite3_column_count(st);
        for (int i = 0; i < n; ++i) {
            const char* t = sqlite3_column_decltype(st, i);
            std::string typ = t ? t : "";
            typ = typ == "REAL" ? "real" : typ == "INTEGER" ? "integer" : typ == "BLOB" ? "blob" : "string";
            if (!t && std::string(sqlite3_column_name(st, i)).find("COUNT") != std::string::npos) typ = "integer";
            a.Kolumny.push_back({sqlite3_column_name(st, i), typ, 40});
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<std::optional<std::string>> w;
            for (int i = 0; i < n; ++i) {
                if (sqlite3_column_type(st, i) == SQLITE_NULL) {
                    w.push_back(std::nullopt);
                    continue;
                }
                if (sqlite3_column_type(st, i) == SQLITE_INTEGER || sqlite3_column_type(st, i) == SQLITE_FLOAT)
                    if (a.Kolumny[static_cast<std::size_t>(i)].Typ == "string")
                        a.Kolumny[static_cast<std::size_t>(i)].Typ = "integer";
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                w.push_back(FromUtf8(t ? t : ""));
            }
            a.Dane.push_back(std::move(w));
        }
        sqlite3_finalize(st);
        a.Wiersze = static_cast<std::int32_t>(a.Dane.size());
        a.Wszystkie = a.Wiersze;
        // The count without the LIMIT, as the service gives it.
        if (auto p = sql.rfind(" LIMIT "); p != std::string::npos) {
            const std::string c = "SELECT COUNT(*) FROM (" + ToUtf8(sql.substr(0, p)) + ")";
            if (sqlite3_prepare_v2(db_, c.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                a.Wszystkie = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        return a;
    }
    void UsunZBufora() override {}

    int Wyslane = 0;

private:
    sqlite3* db_ = nullptr;
};

}  // namespace lurax::test
