#include "QueryPostgres.h"

#include "CatalogLoad.h"
#include "QueryText.h"

#include "Db.h"
#include "Log.h"

#include "platform/CodePage.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <set>

namespace lurax::service {
namespace {

struct TPgRefusal {
    std::string message;
};

struct TPgResult {
    PGresult* r = nullptr;
    explicit TPgResult(PGresult* result) : r(result) {}
    ~TPgResult() { PQclear(r); }
    TPgResult(const TPgResult&) = delete;
    TPgResult& operator=(const TPgResult&) = delete;
    bool Ok() const {
        const auto status = PQresultStatus(r);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }
    std::string State() const { return StateOf(r); }
    static std::string StateOf(const PGresult* result) {
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        return state ? state : "";
    }
    std::string Message() const {
        const char* text = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
        return text ? text : PQresultErrorMessage(r);
    }
    std::string Value(int row, int column) const { return PQgetvalue(r, row, column); }
};

// The name in double quotes of a server message ("relation \"x\" does not exist").
std::string QuotedName(const std::string& message) {
    const auto open = message.find('"');
    const auto close = open == std::string::npos ? open : message.find('"', open + 1);
    return close == std::string::npos ? std::string() : message.substr(open + 1, close - open - 1);
}

// The client's messages for what the server refused.
TPgRefusal Refusal(const TPgResult& result) {
    const std::string state = result.State(), message = result.Message();
    if (state == "57014") return {"Przekroczony czas wykonania zapytania"};
    if (state == "25006" || state == "0A000") return {"Niedozwolone zapytanie (dozwolone jest tylko SELECT)"};
    if (message.find("multiple commands") != std::string::npos)
        return {"Niedozwolone zapytanie (po pierwszym poleceniu nie może być nic więcej)"};
    if (state == "42501") {
        const auto table = message.find("for table "), schema = message.find("for schema ");
        return {"Niedozwolone zapytanie (" +
                (table != std::string::npos    ? "tabela " + DuzeAscii(message.substr(table + 10))
                 : schema != std::string::npos ? "schemat " + DuzeAscii(message.substr(schema + 11))
                                               : message) +
                ")"};
    }
    return {"Błąd zapytania: " + message};
}

// Type oids of the server's built-in types.
constexpr unsigned kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700, kFloat8 = 701,
                   kNumeric = 1700;

TCell CellOf(const char* text, int length, unsigned type) {
    TCell cell;
    switch (type) {
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            cell.kind = kCellInteger;
            cell.integer = std::strtoll(text, nullptr, 10);
            break;
        case kBool:
            cell.kind = kCellInteger;
            cell.integer = text[0] == 't' ? 1 : 0;
            break;
        case kFloat4:
        case kFloat8:
        case kNumeric:
            cell.kind = kCellReal;
            cell.real = std::strtod(text, nullptr);
            break;
        case kBytea:
            cell.kind = kCellBlob;
            cell.bytes = FromPgBytea(text, length);
            break;
        default:
            cell.kind = kCellText;
            cell.bytes.assign(text, static_cast<std::size_t>(length));
            cell.real = std::strtod(cell.bytes.c_str(), nullptr);
    }
    return cell;
}

// Keeps the row of a single-row result unless a cap is reached; the refusal then.
std::optional<TPgRefusal> TakeRow(PGresult* part, int columns, std::vector<std::vector<TCell>>& rows,
                                  std::size_t& answerBytes, const TQueryLimits& limits) {
    if (rows.size() >= limits.maxRows) return TPgRefusal{"Zapytanie zwraca zbyt wiele wierszy"};
    answerBytes += RowOverhead(static_cast<std::size_t>(columns));
    std::vector<TCell> row;
    row.reserve(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i) {
        if (PQgetisnull(part, 0, i)) {
            row.emplace_back();
            continue;
        }
        const int length = PQgetlength(part, 0, i);
        // Counted before the bytes are copied: one huge cell is refused unkept.
        answerBytes += CellOverhead(static_cast<std::size_t>(length));
        if (answerBytes > limits.maxAnswer) return TPgRefusal{"Odpowiedź na zapytanie byłaby zbyt duża"};
        row.push_back(CellOf(PQgetvalue(part, 0, i), length, PQftype(part, i)));
    }
    if (answerBytes > limits.maxAnswer) return TPgRefusal{"Odpowiedź na zapytanie byłaby zbyt duża"};
    rows.push_back(std::move(row));
    return std::nullopt;
}

}  // namespace

struct TPgQueryEngine::TConnection {
    PGconn* conn = nullptr;
    ~TConnection() { PQfinish(conn); }

    // A statement of the service itself; a failure raises the client's refusal.
    void Exec(const std::string& sql, const std::vector<std::string>& params = {}) {
        std::vector<const char*> values;
        for (const auto& p : params) values.push_back(p.c_str());
        TPgResult result(PQexecParams(conn, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                      nullptr, nullptr, 0));
        if (!result.Ok()) throw Refusal(result);
    }
    // Asks the server to end a statement that is still sending rows (what it sent until then
    // is read and dropped by the caller).
    void Cancel() {
        if (PGcancel* cancel = PQgetCancel(conn)) {
            char error[256];
            PQcancel(cancel, error, sizeof error);
            PQfreeCancel(cancel);
        }
    }
};

TPgQueryEngine::TPgQueryEngine(std::string address, TQueryLimits limits, TQueryEngine::TRecentSource recent,
                               int connections)
    : address_(std::move(address)),
      limits_(limits),
      recent_(std::move(recent)),
      maxConnections_(connections < 1 ? 1 : connections),
      indexes_(limits.indexBytes) {}

TPgQueryEngine::~TPgQueryEngine() {
    for (TConnection* c : pool_) delete c;
}

bool TPgQueryEngine::Start(std::string& error) {
    // Only looks: the pooled connections, made in Acquire, carry the temporary objects.
    TConnection first;
    first.conn = PQconnectdb(address_.c_str());
    PQsetNoticeProcessor(first.conn, LogDatabaseNote, nullptr);
    if (PQstatus(first.conn) != CONNECTION_OK) {
        error = std::string("cannot connect to the catalogue database: ") + PQerrorMessage(first.conn);
        return false;
    }
    return CheckRole(first, error) && ReadMetadata(first, error);
}

// Whatever a statement may do, this role can do: it must not be able to change anything.
bool TPgQueryEngine::CheckRole(TConnection& c, std::string& error) {
    TPgResult role(
        PQexec(c.conn,
               "SELECT current_user, rolsuper OR rolcreaterole OR rolcreatedb OR rolbypassrls OR rolreplication,"
               " (SELECT count(*) FROM pg_roles o WHERE o.rolname <> current_user"
               "   AND pg_has_role(current_user, o.oid, 'MEMBER')),"
               " (SELECT string_agg(n.nspname || '.' || k.relname, ', ') FROM pg_class k"
               "   JOIN pg_namespace n ON n.oid = k.relnamespace"
               "   WHERE k.relkind IN ('r', 'p', 'v', 'm', 'f') AND n.nspname NOT LIKE 'pg\\_%'"
               "   AND n.nspname <> 'information_schema'"
               "   AND (has_table_privilege(k.oid, 'INSERT') OR has_table_privilege(k.oid, 'UPDATE')"
               "     OR has_table_privilege(k.oid, 'DELETE') OR has_table_privilege(k.oid, 'TRUNCATE')))"
               " FROM pg_roles WHERE rolname = current_user"));
    if (!role.Ok() || PQntuples(role.r) != 1) {
        error = "cannot check the catalogue role: " + role.Message();
        return false;
    }
    const std::string name = role.Value(0, 0);
    if (role.Value(0, 1) == "t" || role.Value(0, 2) != "0") {
        error = "the catalogue role \"" + name +
                "\" must only read (no superuser, role or database rights, row security bypass or other roles)";
        return false;
    }
    if (!PQgetisnull(role.r, 0, 3)) {
        error = "the catalogue role \"" + name + "\" must only read, but it may change " + role.Value(0, 3);
        return false;
    }
    return true;
}

bool TPgQueryEngine::ReadMetadata(TConnection& c, std::string& error) {
    std::set<std::string> tables;
    std::map<std::string, std::string> perUser;
    std::map<std::pair<std::string, std::string>, TColumnType> columns;
    std::map<std::string, TColumnType> aliases;
    TPgResult listed(
        PQexec(c.conn, (std::string("SELECT tbl, per_user FROM ") + kPgCatalogSchema + "._tables").c_str()));
    TPgResult typed(
        PQexec(c.conn, (std::string("SELECT tbl, col, typ, size, dec FROM ") + kPgCatalogSchema + "._col").c_str()));
    TPgResult named(
        PQexec(c.conn, (std::string("SELECT alias, typ, size, dec FROM ") + kPgCatalogSchema + "._alias").c_str()));
    TPgResult attributes(
        PQexec(c.conn, (std::string("SELECT k.oid, a.attnum, k.relname, a.attname FROM pg_class k"
                                    " JOIN pg_namespace n ON n.oid = k.relnamespace AND n.nspname = '") +
                        kPgCatalogSchema +
                        "' JOIN pg_attribute a ON a.attrelid = k.oid AND a.attnum > 0 AND NOT a.attisdropped"
                        " WHERE k.relkind = 'r' ORDER BY k.oid, a.attnum")
                           .c_str()));
    for (const TPgResult* r : {&listed, &typed, &named, &attributes})
        if (!r->Ok()) {
            error =
                "cannot read the catalogue's metadata (a catalogue loaded into the schema public by an older"
                " service must be loaded again with --load-catalog): " +
                r->Message();
            return false;
        }
    for (int i = 0; i < PQntuples(attributes.r); ++i)
        origins_[{static_cast<unsigned>(std::strtoul(attributes.Value(i, 0).c_str(), nullptr, 10)),
                  std::atoi(attributes.Value(i, 1).c_str())}] = {DuzeAscii(attributes.Value(i, 2)),
                                                                 DuzeAscii(attributes.Value(i, 3))};
    for (int i = 0; i < PQntuples(listed.r); ++i) {
        const std::string table = DuzeAscii(listed.Value(i, 0));
        tables.insert(table);
        if (listed.Value(i, 1) == "0") continue;
        std::string visible;
        bool owned = false;
        for (const auto& [key, origin] : origins_) {
            if (origin.first != table) continue;
            if (origin.second == TCatalog::kOwnerColumn) owned = true;
            else visible += (visible.empty() ? "" : ",") + PgQuotedName(origin.second);
        }
        perUser[table] = owned ? visible : std::string();
        perUser_[MaleAscii(table)] = owned ? visible : std::string();
    }
    for (int i = 0; i < PQntuples(typed.r); ++i)
        columns[{DuzeAscii(typed.Value(i, 0)), DuzeAscii(typed.Value(i, 1))}] =
            TColumnType{typed.Value(i, 2), std::atoi(typed.Value(i, 3).c_str()), std::atoi(typed.Value(i, 4).c_str())};
    for (int i = 0; i < PQntuples(named.r); ++i)
        aliases[DuzeAscii(named.Value(i, 0))] =
            TColumnType{named.Value(i, 1), std::atoi(named.Value(i, 2).c_str()), std::atoi(named.Value(i, 3).c_str())};
    catalog_.SetMetadata(std::move(tables), std::move(perUser), std::move(columns), std::move(aliases));
    return true;
}

TPgQueryEngine::TConnection* TPgQueryEngine::Acquire() {
    {
        std::unique_lock lock(poolMutex_);
        poolFreed_.wait(lock, [&] { return !pool_.empty() || connections_ < maxConnections_; });
        if (!pool_.empty()) {
            TConnection* c = pool_.back();
            pool_.pop_back();
            if (PQstatus(c->conn) == CONNECTION_OK) return c;
            delete c;  // a connection the server dropped is made again
        } else {
            ++connections_;
        }
    }
    try {
        return Connect();
    } catch (...) {
        std::lock_guard lock(poolMutex_);
        --connections_;
        poolFreed_.notify_one();
        throw;
    }
}

// A new connection carries its session's temporary objects: the owner's cell, a view
// without the owner column in place of each per-user table and the recent list's table.
TPgQueryEngine::TConnection* TPgQueryEngine::Connect() {
    auto c = std::make_unique<TConnection>();
    c->conn = PQconnectdb(address_.c_str());
    if (PQstatus(c->conn) != CONNECTION_OK) throw TPgRefusal{"Baza katalogów jest niedostępna"};
    // The database's messages go to the log, each one line with its time, not bare to stderr.
    PQsetNoticeProcessor(c->conn, LogDatabaseNote, nullptr);
    std::string setup = "SET client_encoding = 'UTF8'; SET search_path = " + std::string(kPgCatalogSchema) +
                        "; SET client_min_messages = warning;"
                        " BEGIN; CREATE TEMP TABLE lurax_owner (owner bigint); INSERT INTO lurax_owner VALUES (NULL);";
    for (const auto& [table, visible] : perUser_)
        setup += visible.empty()
                     ? " CREATE TEMP TABLE \"" + table + "\" (LIKE " + kPgCatalogSchema + ".\"" + table + "\");"
                     : " CREATE TEMP VIEW \"" + table + "\" AS SELECT " + visible + " FROM " + kPgCatalogSchema +
                           ".\"" + table + "\";";
    setup += " COMMIT";
    TPgResult made(PQexec(c->conn, setup.c_str()));
    if (!made.Ok()) throw TPgRefusal{"Baza katalogów jest niedostępna: " + made.Message()};
    return c.release();
}

void TPgQueryEngine::Release(TConnection* connection) {
    std::lock_guard lock(poolMutex_);
    if (PQtransactionStatus(connection->conn) == PQTRANS_IDLE) {
        pool_.push_back(connection);
    } else {
        delete connection;
        --connections_;
    }
    poolFreed_.notify_one();
}

// What Run needs of a client's statement: the checked text, its page and the key its rows and
// count are kept under (the owner is part of it: per-user views count different rows).
struct TPgQueryEngine::TStatement {
    std::string sql, base, key;
    long long pageSize = 0, offset = 0;
    bool limited = false, indexable = false;
    std::int64_t owner = 0;
};

// The rows of one page with its answer's head.
struct TPgQueryEngine::TPage {
    std::vector<std::vector<TCell>> rows;
    std::vector<TColumnType> types;
    std::string head;
};

namespace {

void CutPage(const TRowIndex& index, long long offset, long long pageSize, const TQueryLimits& limits,
             std::string& xml) {
    std::string refusal;
    if (!IndexPage(index, offset, pageSize, limits, xml, refusal)) throw TPgRefusal{refusal};
}

}  // namespace

TPgQueryEngine::TStatement TPgQueryEngine::Checked(const std::string& statement, TQueryUser user) const {
    TStatement s;
    if (std::string refusal = CheckStatement(statement, limits_.maxLength, s.sql); !refusal.empty())
        throw TPgRefusal{std::move(refusal)};
    if (std::string name = GrowingFunction(s.sql); !name.empty())
        throw TPgRefusal{"Niedozwolone zapytanie (funkcja " + name + ")"};
    s.sql = CaseBlindLike(s.sql);
    s.limited = SplitLimit(s.sql, s.base, s.pageSize, s.offset);
    if (s.limited) s.sql = s.base + " LIMIT " + std::to_string(s.pageSize) + " OFFSET " + std::to_string(s.offset);
    s.owner = user.add ? user.id : 0;
    s.key = std::to_string(s.owner) + ":" + s.base;
    // A page of a statement whose rows are kept is cut from them; a jump deep into a
    // statement reads its rows once into such an index instead of a walk past OFFSET rows.
    s.indexable = s.limited && s.pageSize > 0 && !MentionsRecent(s.base);
    return s;
}

// The statements of one request share its time: the next may run only what is left of it (and
// at most `most`), so reading an index, the page and the count together stay within it.
void TPgQueryEngine::TimeLeft(TConnection& c, std::chrono::steady_clock::time_point deadline,
                              std::chrono::milliseconds most) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) throw TPgRefusal{"Przekroczony czas wykonania zapytania"};
    c.Exec("SET LOCAL statement_timeout = " + std::to_string(std::min(left, most).count()));
}

// The owner and the recent list are written while the transaction may still write; the
// client's statement comes only after it became read-only.
void TPgQueryEngine::ReadOnlyFor(TConnection& c, const TStatement& s, TQueryUser user) {
    c.Exec("UPDATE pg_temp.lurax_owner SET owner = " + std::to_string(s.owner));
    if (perUser_.count("ostatnie") && MentionsRecent(s.sql) && user.add && recent_)
        for (const auto& symbol : recent_(user.id))
            c.Exec("INSERT INTO pg_temp.ostatnie (symbol) VALUES ($1)", {ToUtf8(symbol)});
    c.Exec("SET TRANSACTION READ ONLY");
    c.Exec("SET LOCAL statement_timeout = " + std::to_string(limits_.maxTime.count()));
}

// Prepares the statement; true when a table it names does not exist (the answer then says so).
bool TPgQueryEngine::PrepareFindsNoTable(TConnection& c, const std::string& sql, TQueryAnswer& answer) {
    TPgResult prepared(PQprepare(c.conn, "", sql.c_str(), 0, nullptr));
    if (prepared.Ok()) return false;
    if (prepared.State() != "42P01") throw Refusal(prepared);
    answer.noSuchTable = true;
    answer.message = "no such table: " + DuzeAscii(QuotedName(prepared.Message()));
    return true;
}

// The prepared statement's rows, one at a time: a refusal of the server ends the statement by
// itself, a cap of ours cancels it.
TPgQueryEngine::TPage TPgQueryEngine::ReadPage(TConnection& c) {
    TPgResult described(PQdescribePrepared(c.conn, ""));
    if (!described.Ok()) throw Refusal(described);
    const int columns = PQnfields(described.r);
    if (columns > limits_.maxColumns) throw TPgRefusal{"Zapytanie zwraca zbyt wiele kolumn"};
    TPage page;
    std::size_t answerBytes = 0;
    if (!PQsendQueryPrepared(c.conn, "", 0, nullptr, nullptr, nullptr, 0) || !PQsetSingleRowMode(c.conn))
        throw TPgRefusal{std::string("Błąd zapytania: ") + PQerrorMessage(c.conn)};
    std::optional<TPgRefusal> failed, capped;
    while (PGresult* next = PQgetResult(c.conn)) {
        TPgResult part(next);
        if (failed || capped) continue;  // what is left after the end
        const auto status = PQresultStatus(part.r);
        if (status == PGRES_TUPLES_OK) continue;
        if (status != PGRES_SINGLE_TUPLE) {
            failed = Refusal(part);
            continue;
        }
        capped = TakeRow(part.r, columns, page.rows, answerBytes, limits_);
        if (capped) c.Cancel();
    }
    if (failed) throw *failed;
    if (capped) throw *capped;
    page.head = PageHead(AnswerColumns(described.r), page.rows, page.types);
    return page;
}

// The rows of a paged statement in all: kept from an earlier count, else counted now.
long long TPgQueryEngine::Total(TConnection& c, const TStatement& s) {
    long long total = counts_.Find(s.key);
    if (total >= 0) return total;
    // Sent as one statement of the extended protocol: the client's text inside it cannot
    // bring a second.
    const std::string count = "SELECT COUNT(*) FROM (" + s.base + ") AS lurax_count";
    TPgResult counted(PQexecParams(c.conn, count.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0));
    if (!counted.Ok() || PQntuples(counted.r) != 1) throw Refusal(counted);
    total = std::atoll(counted.Value(0, 0).c_str());
    if (!MentionsRecent(s.base)) counts_.Keep(s.key, total);
    return total;
}

TQueryAnswer TPgQueryEngine::Run(const std::string& statement, TQueryUser user) {
    TQueryAnswer answer;
    TConnection* connection = nullptr;
    bool open = false;
    try {
        const TStatement s = Checked(statement, user);
        if (s.indexable)
            if (const auto kept = indexes_.Find(s.key)) {
                CutPage(*kept, s.offset, s.pageSize, limits_, answer.xml);
                return answer;
            }
        connection = Acquire();
        TConnection& c = *connection;
        const auto deadline = std::chrono::steady_clock::now() + limits_.maxTime;
        c.Exec("BEGIN ISOLATION LEVEL REPEATABLE READ");
        open = true;
        ReadOnlyFor(c, s, user);
        // A statement once found too large for an index, or too slow to read whole, is paged
        // with OFFSET from then on, not read again for every deep page. Reading it whole may
        // take half the time: the page alone is read in the rest.
        const bool indexing = s.indexable && s.offset >= kIndexFrom && unindexed_.Find(s.key) < 0;
        if (indexing) TimeLeft(c, deadline, limits_.maxTime / 2);
        if (indexing)
            if (std::unique_ptr<TRowIndex> index = ReadIndex(c, s.base, s.key)) {
                c.Exec("ROLLBACK");
                open = false;
                counts_.Keep(s.key, static_cast<long long>(index->Count()));
                CutPage(*index, s.offset, s.pageSize, limits_, answer.xml);
                indexes_.Keep(s.key, std::move(index));
                Release(connection);
                return answer;
            }
        // Before the prepare: a statement run meanwhile would replace the unnamed one.
        TimeLeft(c, deadline, limits_.maxTime);
        if (PrepareFindsNoTable(c, s.sql, answer)) {
            c.Exec("ROLLBACK");
            Release(connection);
            return answer;
        }
        const TPage page = ReadPage(c);
        if (s.limited) TimeLeft(c, deadline, limits_.maxTime);
        const long long total = s.limited ? Total(c, s) : static_cast<long long>(page.rows.size());
        c.Exec("ROLLBACK");
        open = false;
        answer.xml = AnswerDocument(page.head, page.rows, page.types, total);
    } catch (const TPgRefusal& refusal) {
        if (connection && open) PQclear(PQexec(connection->conn, "ROLLBACK"));
        answer = TQueryAnswer{};
        answer.xml = ErrorDocument(refusal.message);
    }
    if (connection) Release(connection);
    return answer;
}

std::vector<TAnswerColumn> TPgQueryEngine::AnswerColumns(const PGresult* described) const {
    std::vector<TAnswerColumn> columns(static_cast<std::size_t>(PQnfields(described)));
    for (int i = 0; i < PQnfields(described); ++i) {
        TAnswerColumn& column = columns[static_cast<std::size_t>(i)];
        column.name = DuzeAscii(PQfname(described, i));
        const auto origin = origins_.find({PQftable(described, i), PQftablecol(described, i)});
        column.known =
            (origin != origins_.end() && catalog_.ColumnOf(origin->second.first, origin->second.second, column.type)) ||
            catalog_.AliasOf(column.name, column.type);
    }
    return columns;
}

// Inside a savepoint: a statement stopped half-way (its rows do not fit) leaves the
// transaction usable for the page read the plain way. A failure of the statement itself is
// the client's refusal, as it would be for the page.
std::unique_ptr<TRowIndex> TPgQueryEngine::ReadIndex(TConnection& c, const std::string& base, const std::string& key) {
    std::unique_ptr<TRowIndex> index = indexes_.Start();
    if (!index) return nullptr;
    c.Exec("SAVEPOINT lurax_index");
    TPgResult prepared(PQprepare(c.conn, "", base.c_str(), 0, nullptr));
    if (!prepared.Ok()) {
        c.Exec("ROLLBACK TO SAVEPOINT lurax_index");
        return nullptr;  // the page's own statement reports it
    }
    TPgResult described(PQdescribePrepared(c.conn, ""));
    if (!described.Ok()) throw Refusal(described);
    const int columns = PQnfields(described.r);
    if (columns > limits_.maxColumns) throw TPgRefusal{"Zapytanie zwraca zbyt wiele kolumn"};
    if (!PQsendQueryPrepared(c.conn, "", 0, nullptr, nullptr, nullptr, 0) || !PQsetSingleRowMode(c.conn))
        throw TPgRefusal{std::string("Błąd zapytania: ") + PQerrorMessage(c.conn)};
    std::optional<TPgRefusal> failed;
    bool unfit = false;
    std::vector<TCell> row(static_cast<std::size_t>(columns));
    while (PGresult* next = PQgetResult(c.conn)) {
        TPgResult part(next);
        if (failed || unfit) continue;  // what is left after the end
        const auto status = PQresultStatus(part.r);
        if (status == PGRES_TUPLES_OK) continue;
        if (status != PGRES_SINGLE_TUPLE) {
            // Out of time reading the whole: the page alone is read within a time of its own.
            if (TPgResult::StateOf(part.r) == "57014") unfit = true;
            else failed = Refusal(part);
            continue;
        }
        std::size_t bytes = 0;
        for (int i = 0; i < columns; ++i) {
            TCell& cell = row[static_cast<std::size_t>(i)];
            const int length = PQgetlength(part.r, 0, i);
            bytes += CellOverhead(static_cast<std::size_t>(length));
            cell = PQgetisnull(part.r, 0, i) ? TCell{} : CellOf(PQgetvalue(part.r, 0, i), length, PQftype(part.r, i));
        }
        // A row larger than an answer may be is never kept (a page holding it is refused).
        unfit = bytes > limits_.maxAnswer || !index->Add(row);
        if (unfit) c.Cancel();
    }
    if (unfit) {
        unindexed_.Keep(key, 1);
        // A cancel that reached the server late may end the next statement instead: once more.
        try {
            c.Exec("ROLLBACK TO SAVEPOINT lurax_index");
        } catch (const TPgRefusal&) {
            c.Exec("ROLLBACK TO SAVEPOINT lurax_index");
        }
        return nullptr;
    }
    if (failed) throw *failed;
    c.Exec("RELEASE SAVEPOINT lurax_index");
    index->columns = AnswerColumns(described.r);
    return index;
}

}  // namespace lurax::service
