/*
 * Copies a SQLite catalogue into a PostgreSQL schema and sets what one reader role may see of it.
 * LoadCatalogIntoPostgres opens a TSource and a TTarget and works in a single transaction: it
 * makes the role and the schema, recreates and fills each plainly named table, then lets Grant
 * hand out the rights. The helpers throw on failure and the entry point turns that into false with
 * a reason. Since the connection then closes without a COMMIT, the server drops the unfinished
 * work.
 */
#include "CatalogLoad.h"

#include "Catalog.h"
#include "Db.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace lurax::service {
namespace {

// A name of the catalogue's schema.
std::string Qualified(const std::string& name) { return std::string(kPgCatalogSchema) + "." + PgQuotedName(name); }

// Carries a failure's text up to LoadCatalogIntoPostgres, which catches it as std::exception.
struct EFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Decides both the PostgreSQL type of a column and the way Field writes its values.
enum class TKind { Integer, Real, Bytes, Text };

struct TColumn {
    std::string name;
    TKind kind = TKind::Text;
    int key = 0;  // place in the primary key, 0 = none
};

// Each index is a list of column names in key order; the primary key, if there is one, comes
// first.
struct TTable {
    std::string name;
    std::vector<TColumn> columns;
    std::vector<std::vector<std::string>> indexes;
};

TKind KindOf(std::string declared) {
    declared = MaleAscii(declared);
    // Integer is tested first, as in SQLite's own affinity rules, so "BIGINT" and even "FLOATING
    // POINT" count as integers. An empty or unmatched declaration such as "VARCHAR(20)" becomes
    // text.
    if (declared.find("int") != std::string::npos) return TKind::Integer;
    if (declared.find("real") != std::string::npos || declared.find("floa") != std::string::npos ||
        declared.find("doub") != std::string::npos)
        return TKind::Real;
    if (declared.find("blob") != std::string::npos) return TKind::Bytes;
    return TKind::Text;
}

const char* TypeName(TKind kind) {
    switch (kind) {
        // SQLite integers take up to 64 bits, so a narrower type could refuse a value.
        case TKind::Integer: return "bigint";
        case TKind::Real: return "double precision";
        case TKind::Bytes: return "bytea";
        default: return "text";
    }
}

class TSource {
public:
    explicit TSource(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw EFailed("cannot open the catalogue " + path);
    }
    ~TSource() { sqlite3_close(db_); }
    sqlite3* Db() const { return db_; }

    // Returns the first column of every row, with NULL as an empty string; Table relies on that
    // for index columns. The statement is finished before the caller goes on.
    std::vector<std::string> Texts(const std::string& sql) const {
        std::vector<std::string> out;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw EFailed(std::string("catalogue: ") + sqlite3_errmsg(db_));
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(stmt, 0);
            out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        sqlite3_finalize(stmt);
        return out;
    }

    // The name goes between quotes unescaped, so the caller has to check it with PlainIdentifier
    // first.
    TTable Table(const std::string& name) const {
        TTable table{name, {}, {}};
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, ("PRAGMA table_xinfo(\"" + name + "\")").c_str(), -1, &stmt, nullptr);
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            const std::string column = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            const auto* declared = sqlite3_column_text(stmt, 2);
            // Field 6 is 1 only for hidden columns of virtual tables; generated columns carry 2 or
            // 3, pass this test and are copied as ordinary values.
            if (sqlite3_column_int(stmt, 6) == 1 || !PlainIdentifier(column))
                continue;  // hidden columns of virtual tables
            table.columns.push_back(
                {column, KindOf(declared ? reinterpret_cast<const char*>(declared) : ""), sqlite3_column_int(stmt, 5)});
        }
        sqlite3_finalize(stmt);
        std::vector<std::string> key;
        // Places in the primary key count from 1 and may differ from column order. For PRIMARY KEY
        // (B, A), B has place 1 and A place 2, so the key becomes B, A. The loop ends at the first
        // place no column holds, at once when there is no key.
        for (int place = 1;; ++place) {
            bool found = false;
            for (const auto& c : table.columns)
                if (c.key == place) {
                    key.push_back(c.name);
                    found = true;
                }
            if (!found) break;
        }
        if (!key.empty()) table.indexes.push_back(key);
        for (const auto& index : Texts("SELECT name FROM pragma_index_list('" + name + "') WHERE origin <> 'pk'")) {
            std::vector<std::string> columns =
                Texts("SELECT name FROM pragma_index_info('" + index + "') ORDER BY seqno");
            // An expression in an index has no column name, so Texts returns it as an empty string
            // and PlainIdentifier rejects the whole index.
            bool plain = !columns.empty();
            for (const auto& c : columns) plain = plain && PlainIdentifier(c);
            if (plain) table.indexes.push_back(columns);  // indexes over expressions are left out
        }
        return table;
    }

private:
    sqlite3* db_ = nullptr;
};

// Owns one connection. Everything sent through it falls into the transaction the caller opened,
// and closing it early abandons that transaction.
class TTarget {
public:
    explicit TTarget(const std::string& address) : conn_(PQconnectdb(address.c_str())) {
        if (PQstatus(conn_) != CONNECTION_OK)
            throw EFailed(std::string("cannot connect to the database: ") + PQerrorMessage(conn_));
    }
    ~TTarget() { PQfinish(conn_); }

    // Runs a single statement, because PQexecParams accepts no more than one. Parameters travel
    // apart from the SQL as text and need no quoting. A failure throws with the server's message.
    void Exec(const std::string& sql, const std::vector<std::string>& params = {}) {
        std::vector<const char*> values;
        for (const auto& p : params) values.push_back(p.c_str());
        PGresult* r = PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                                   nullptr, 0);
        const auto status = PQresultStatus(r);
        const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        const bool any = ok && PQntuples(r) > 0;
        last_ = any;
        // The message lives inside the result, so it is copied before PQclear frees it.
        const std::string message = PQresultErrorMessage(r);
        PQclear(r);
        if (!ok) throw EFailed(message);
    }
    // Whether the last statement returned a row.
    bool Found() const { return last_; }

    void Copy(const TTable& table, sqlite3* source) {
        // Both lists are built in the same order, so field i of the SELECT lands in column i of
        // the COPY.
        std::string columns, selected;
        for (const auto& c : table.columns) {
            columns += (columns.empty() ? "" : ",") + PgQuotedName(c.name);
            selected += (selected.empty() ? "" : ",") + ("\"" + c.name + "\"");
        }
        // From here until the copy has ended and its results are read, the connection accepts no
        // other statement.
        PGresult* started = PQexec(conn_, ("COPY " + Qualified(table.name) + " (" + columns + ") FROM STDIN").c_str());
        const bool ready = PQresultStatus(started) == PGRES_COPY_IN;
        PQclear(started);
        if (!ready) throw EFailed(PQerrorMessage(conn_));
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(source, ("SELECT " + selected + " FROM \"" + table.name + "\"").c_str(), -1, &stmt,
                               nullptr) != SQLITE_OK)
            throw EFailed(std::string("catalogue: ") + sqlite3_errmsg(source));
        // Finalizes the statement on the throwing paths as well.
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guard(stmt, sqlite3_finalize);
        std::string buffer;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (std::size_t i = 0; i < table.columns.size(); ++i) {
                // Fields are separated by tabs and rows end with a newline: 7, NULL and "ab"
                // become 7, a tab, \N, a tab, ab and a newline.
                if (i) buffer += '\t';
                Field(stmt, static_cast<int>(i), table.columns[i].kind, buffer);
            }
            buffer += '\n';
            // Rows are sent in blocks of a little over 1 MiB, so memory use does not grow with the
            // table.
            if (buffer.size() > (1u << 20)) Send(buffer);
        }
        Send(buffer);
        if (PQputCopyEnd(conn_, nullptr) != 1) throw EFailed(PQerrorMessage(conn_));
        // The server reports rows it refused only after the end of the copy. The results must then
        // be read until none is left, or the next statement would fail.
        PGresult* r = PQgetResult(conn_);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        const std::string message = PQresultErrorMessage(r);
        PQclear(r);
        while (PGresult* rest = PQgetResult(conn_)) PQclear(rest);
        if (!ok) throw EFailed("copy of " + table.name + ": " + message);
    }

private:
    // Leaves the buffer empty for the next block; an empty buffer, as from a table without rows,
    // sends nothing.
    void Send(std::string& buffer) {
        if (!buffer.empty() && PQputCopyData(conn_, buffer.data(), static_cast<int>(buffer.size())) != 1)
            throw EFailed(PQerrorMessage(conn_));
        buffer.clear();
    }

    // One value in COPY's text form; a value the column's type cannot hold becomes NULL.
    static void Field(sqlite3_stmt* stmt, int i, TKind kind, std::string& out) {
        // Read before any conversion, because SQLite no longer guarantees the type once the value
        // has been fetched as text.
        const int type = sqlite3_column_type(stmt, i);
        if (type == SQLITE_NULL) {
            out += "\\N";
            return;
        }
        if (kind == TKind::Integer || kind == TKind::Real) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            char* end = nullptr;
            const double value = std::strtod(text ? text : "", &end);
            // The whole text has to be a finite number: "12.5" passes, while "12 kg", an empty
            // text and an infinity become NULL.
            if (!text || end == text || *end != 0 || !std::isfinite(value)) {
                out += "\\N";
            } else if (kind == TKind::Integer) {
                // A stored integer is taken as 64 bits, since a double loses exactness beyond
                // 2^53. Other numbers are rounded, halves away from zero: 2.5 becomes 3.
                out += type == SQLITE_INTEGER ? std::to_string(sqlite3_column_int64(stmt, i))
                                              : std::to_string(std::llround(value));
            } else {
                char number[40];
                // Seventeen significant digits bring back the same double on reading.
                std::snprintf(number, sizeof number, "%.17g", value);
                out += number;
            }
            return;
        }
        // Numbers stored in a text column come out as their text. The size is asked after the
        // data, so that it matches the converted form; at size 0 the loops below do not touch the
        // pointer.
        const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, i));
        const int size = sqlite3_column_bytes(stmt, i);
        if (kind == TKind::Bytes) {
            static const char digits[] = "0123456789abcdef";
            // COPY consumes one of the two backslashes, leaving the \x that starts bytea's
            // hexadecimal form. A byte 0xA7 follows as "a7".
            out += "\\\\x";
            for (int k = 0; k < size; ++k) {
                out += digits[data[k] >> 4];
                out += digits[data[k] & 15];
            }
            return;
        }
        for (int k = 0; k < size; ++k) {
            const char c = static_cast<char>(data[k]);
            // Unescaped, a tab or newline would end the field or the row, and a text consisting of
            // \N would turn into NULL. Other bytes pass through as they are.
            switch (c) {
                case '\\': out += "\\\\"; break;
                case '\t': out += "\\t"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\0': break;  // the server's texts hold no NUL
                default: out += c;
            }
        }
    }

    PGconn* conn_;
    bool last_ = false;
};

// Replaces a table completely. With copyRows false it still gets its columns and indexes but stays
// empty.
void LoadTable(TTarget& target, const TSource& source, const TTable& table, bool copyRows) {
    std::string columns;
    for (const auto& c : table.columns)
        columns += (columns.empty() ? "" : ", ") + PgQuotedName(c.name) + " " + TypeName(c.kind);
    // Dropping the table also removes its earlier rights and row policy, so Grant can create the
    // policy again under the same name.
    target.Exec("DROP TABLE IF EXISTS " + Qualified(table.name) + " CASCADE");
    target.Exec("CREATE TABLE " + Qualified(table.name) + " (" + columns + ")");
    if (copyRows) target.Copy(table, source.Db());
    // Indexes are built after the rows, which is cheaper than updating them row by row. They are
    // plain ones: not even the primary key is enforced as unique.
    for (const auto& index : table.indexes) {
        std::string keys;
        for (const auto& c : index) keys += (keys.empty() ? "" : ", ") + PgQuotedName(c);
        target.Exec("CREATE INDEX ON " + Qualified(table.name) + " (" + keys + ")");
    }
}

// What the reader may see: the listed tables, per-user ones through row security and
// without their owner column, and the metadata that types the answers' columns.
void Grant(TTarget& target, const TSource& source, const std::string& reader,
           const std::map<std::string, TTable>& tables) {
    // The name is not escaped here; LoadCatalogIntoPostgres has already made sure that it is
    // plain.
    const std::string role = "\"" + reader + "\"";
    // The catalogue's schema only: what an older load granted on the shared one goes. The
    // shared schema's rights reach every role through PUBLIC, so revoking them from the reader
    // alone took nothing: they are taken from PUBLIC, which the schema's owner may do (the
    // database's owner from PostgreSQL 15 on); the store's role, the owner, keeps its own.
    target.Exec(std::string("GRANT USAGE ON SCHEMA ") + kPgCatalogSchema + " TO " + role);
    target.Exec("REVOKE ALL ON SCHEMA public FROM " + role);
    // On an older setup the store's role may reach its own tables in the shared schema through
    // PUBLIC alone: every role that owns something there keeps its use of the schema first.
    target.Exec(
        "DO $$ DECLARE r text; BEGIN"
        " FOR r IN SELECT DISTINCT pg_get_userbyid(c.relowner) FROM pg_class c"
        " JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'public' LOOP"
        " EXECUTE format('GRANT USAGE, CREATE ON SCHEMA public TO %I', r); END LOOP; END $$");
    target.Exec("REVOKE ALL ON SCHEMA public FROM PUBLIC");
    // Asks the server for the effective right, because a REVOKE that removed nothing need not
    // fail. A remaining right is only reported and the load goes on.
    target.Exec("SELECT 1 WHERE has_schema_privilege($1, 'public', 'USAGE')", {reader});
    if (target.Found())
        std::fprintf(stderr,
                     "lurax-service: the role %s still reaches the schema public through PUBLIC (the loading role does"
                     " not own it); as its owner or a superuser run: REVOKE ALL ON SCHEMA public FROM PUBLIC\n",
                     reader.c_str());
    // The function below reads a temporary table that does not exist in this session, so checking
    // its body now would refuse it. LOCAL ends the setting with the transaction.
    target.Exec("SET LOCAL check_function_bodies = off");
    // The owner lives in a temporary table of the reading session, written by the service
    // before the statement; a SELECT cannot write it.
    target.Exec("CREATE OR REPLACE FUNCTION " + Qualified("lurax_owner") +
                "() RETURNS bigint LANGUAGE sql STABLE"
                " AS 'SELECT owner FROM pg_temp.lurax_owner'");
    for (const char* meta : {"_tables", "_col", "_alias"})
        if (tables.count(meta)) target.Exec("GRANT SELECT ON " + Qualified(meta) + " TO " + role);
    const auto perUser = source.Texts("SELECT tbl FROM _tables WHERE per_user <> 0");
    const std::set<std::string> owned(perUser.begin(), perUser.end());
    for (const auto& name : source.Texts("SELECT tbl FROM _tables")) {
        // A name listed in _tables but not loaded, such as a view, gets no rights.
        const auto it = tables.find(name);
        if (it == tables.end()) continue;
        const std::string table = Qualified(name);
        std::string visible;
        bool hasOwner = false;
        for (const auto& c : it->second.columns) {
            if (DuzeAscii(c.name) == TCatalog::kOwnerColumn) hasOwner = true;
            else visible += (visible.empty() ? "" : ", ") + PgQuotedName(c.name);
        }
        // Tables not marked per user, and marked ones without an owner column, are granted whole.
        // The latter were created empty.
        if (!owned.count(name) || !hasOwner) {
            target.Exec("GRANT SELECT ON " + table + " TO " + role);
            continue;
        }
        // With row security on, the reader gets only rows a policy admits. If the session's owner
        // is 7, the policy below shows the rows whose USERID is 7; with no owner row the function
        // gives NULL and nothing matches.
        target.Exec("ALTER TABLE " + table + " ENABLE ROW LEVEL SECURITY");
        target.Exec("CREATE POLICY lurax_owner_rows ON " + table + " FOR SELECT TO " + role + " USING (" +
                    PgQuotedName(TCatalog::kOwnerColumn) + " = " + Qualified("lurax_owner") + "())");
        // The right covers the listed columns only, so the reader has to name them: SELECT * would
        // also ask for the owner column and be refused.
        target.Exec("GRANT SELECT (" + visible + ") ON " + table + " TO " + role);
    }
}

}  // namespace

bool LoadCatalogIntoPostgres(const std::string& sqlitePath, const std::string& address, const std::string& reader,
                             std::string& error) {
    try {
        // The name is later placed between double quotes, so it must contain none. "reader1"
        // passes; "Reader", "1reader" and an empty name do not. PlainIdentifier comes first and
        // rejects the empty name before its first character is read.
        if (!PlainIdentifier(reader) || reader != MaleAscii(reader) ||
            std::isdigit(static_cast<unsigned char>(reader[0])))
            throw EFailed("the reader role's name must be a plain lower-case name");
        TSource source(sqlitePath);
        TTarget target(address);
        target.Exec("SET client_min_messages = warning");
        // PostgreSQL rolls back table, role and schema changes too, so a failed load leaves the
        // previous catalogue in place.
        target.Exec("BEGIN");
        // CREATE ROLE has no IF NOT EXISTS form, so the role is looked up first; an existing one
        // keeps its settings.
        target.Exec("SELECT 1 FROM pg_roles WHERE rolname = $1", {reader});
        if (!target.Found()) target.Exec("CREATE ROLE \"" + reader + "\" LOGIN");
        target.Exec(std::string("CREATE SCHEMA IF NOT EXISTS ") + kPgCatalogSchema);
        const auto perUser = source.Texts("SELECT tbl FROM _tables WHERE per_user <> 0");
        const std::set<std::string> owned(perUser.begin(), perUser.end());
        std::map<std::string, TTable> tables;
        // The escaped underscore is literal, so this leaves out SQLite's internal tables such as
        // "sqlite_sequence". Views are not of type 'table' and are not loaded.
        for (const auto& name : source.Texts("SELECT name FROM sqlite_master WHERE type = 'table'"
                                             " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'")) {
            if (!PlainIdentifier(name)) continue;
            TTable table = source.Table(name);
            // Decides whether rows are copied: yes for a table not marked per user, yes for a
            // marked one with USERID, no for a marked one without it.
            bool hasOwner = false;
            for (const auto& c : table.columns) hasOwner = hasOwner || DuzeAscii(c.name) == TCatalog::kOwnerColumn;
            // A per-user table without owners is filled by the service for each query.
            LoadTable(target, source, table, !owned.count(name) || hasOwner);
            tables.emplace(name, std::move(table));
        }
        // Runs once all tables stand, since recreating a table would take away rights given
        // earlier.
        Grant(target, source, reader, tables);
        target.Exec("COMMIT");
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace lurax::service
