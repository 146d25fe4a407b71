#include "Query.h"
#include "QueryText.h"
#include "Utf8Case.h"
#include "platform/Digest.h"

#include "Cipher.h"
#include "platform/CodePage.h"
#include "core/ext_Tekst.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <cctype>
#include <cmath>
#include <cstring>
#include <deque>
#include <set>
#include <utility>

namespace lurax::service {
namespace {

using Clock = std::chrono::steady_clock;

void CaseFunction(sqlite3_context* context, sqlite3_value** argv, bool upper) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const std::string value(text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(argv[0])));
    const std::string result = upper ? Utf8Upper(value) : Utf8Lower(value);
    sqlite3_result_text(context, result.data(), static_cast<int>(result.size()), SQLITE_TRANSIENT);
}

// ---- What a statement may do.
const std::set<std::string>& AllowedFunctions() {
    static const std::set<std::string> names = {
        "abs",    "avg",       "coalesce", "count", "group_concat", "ifnull", "iif",     "instr", "length",
        "like",   "lower",     "ltrim",    "max",   "min",          "nullif", "replace", "round", "rtrim",
        "substr", "substring", "sum",      "total", "trim",         "typeof", "upper"};
    return names;
}

static_assert(kCellInteger == SQLITE_INTEGER && kCellReal == SQLITE_FLOAT && kCellText == SQLITE_TEXT &&
              kCellBlob == SQLITE_BLOB && kCellNull == SQLITE_NULL);

struct TRefusal {
    std::string message;
};

}  // namespace

struct TQueryEngine::TConnection {
    sqlite3* db = nullptr;
    const TCatalog* catalog = nullptr;
    Clock::time_point deadline;
    std::string denied;      // what the authorizer refused last
    std::int64_t owner = 0;  // whose rows the per-user views show

    // Statements kept open at a position, so that the next page of a paged query steps on
    // from where the last one stopped instead of from the first row: the catalogue is
    // read-only, so a kept statement's rows stay as they were. The rows stepped past go into a
    // row index from the first row on, which serves any page behind the position and, once the
    // statement has ended, every page of it on any connection. A statement whose rows do not
    // fit keeps only a window of rows just behind its position.
    struct TCursor {
        static constexpr std::size_t kWindowRows = 256;
        static constexpr std::size_t kWindowBytes = 4u << 20;
        // A page before the window means a restart from the first row (a statement steps
        // forward only). A grid paged upward asks for the pages before it one by one, so a
        // restart keeps this many rows before the page asked for: the next pages up come
        // from memory, and only one page in some hundred costs a walk from the start.
        static constexpr std::size_t kRowsBehindRestart = 16384;
        // A page this far ahead is a jump, not the next page of a walk: the statement is then
        // read to its end into the index, so that later jumps cost a page each.
        static constexpr long long kJumpRows = 1000;

        std::string key;  // the owner and the statement without its LIMIT
        sqlite3_stmt* stmt = nullptr;
        long long position = 0;                // rows stepped past
        bool ended = false;                    // the statement has no more rows
        std::unique_ptr<TRowIndex> index;      // rows [0, position) while they fit
        std::size_t windowRows = kWindowRows;  // raised by a restart for a page behind
        std::uint64_t used = 0;
        // Without an index, the last rows stepped past, so that a page that starts a little
        // earlier (a grid scrolled by a row) is served without starting again.
        std::deque<std::vector<TCell>> window;
        std::size_t windowBytes = 0;

        void Restart(TRowIndexCache& indexes) {
            sqlite3_reset(stmt);
            position = 0;
            ended = false;
            window.clear();
            windowBytes = 0;
            windowRows = kRowsBehindRestart;
            index = indexes.Start();
        }
        // Whether the row at `at` is held.
        bool Holds(long long at) const {
            return at < position && (index || at >= position - static_cast<long long>(window.size()));
        }
        std::vector<TCell> RowAt(long long at) const {
            if (index) return index->Row(static_cast<std::size_t>(at));
            return window[static_cast<std::size_t>(at - (position - static_cast<long long>(window.size())))];
        }
        // The row just stepped past.
        void Pass(std::vector<TCell> row) {
            ++position;
            if (index) {
                if (index->Add(row)) return;
                index.reset();  // the rows do not fit: a window from here
            }
            for (const TCell& cell : row) windowBytes += cell.bytes.size() + sizeof cell;
            window.push_back(std::move(row));
            while (window.size() > windowRows || (windowBytes > kWindowBytes && window.size() > 1)) {
                for (const TCell& cell : window.front()) windowBytes -= cell.bytes.size() + sizeof cell;
                window.pop_front();
            }
        }
        // A row stepped past unread: what is held no longer reaches up to the position.
        void Skip() {
            ++position;
            index.reset();
            window.clear();
            windowBytes = 0;
        }
    };
    static constexpr std::size_t kCursors = 4;
    std::vector<TCursor> cursors;
    std::uint64_t uses = 0;

    ~TConnection() {
        for (auto& c : cursors) sqlite3_finalize(c.stmt);
        if (db) sqlite3_close(db);
    }

    TCursor* FindCursor(const std::string& key) {
        for (auto& c : cursors)
            if (c.key == key) {
                c.used = ++uses;
                return &c;
            }
        return nullptr;
    }
    // Takes over the statement, putting away the least recently used when all are taken.
    TCursor* KeepCursor(const std::string& key, sqlite3_stmt* stmt, TRowIndexCache& indexes) {
        if (cursors.size() >= kCursors) {
            auto oldest = std::min_element(cursors.begin(), cursors.end(),
                                           [](const TCursor& a, const TCursor& b) { return a.used < b.used; });
            DropCursor(&*oldest);
        }
        TCursor& kept = cursors.emplace_back();
        kept.key = key;
        kept.stmt = stmt;
        kept.used = ++uses;
        kept.index = indexes.Start();
        return &kept;
    }
    void DropCursor(TCursor* cursor) {
        const auto it = cursors.begin() + (cursor - cursors.data());
        sqlite3_finalize(it->stmt);
        cursors.erase(it);
    }

    // `context` names the view an access comes from: the per-user tables and the owner
    // function are reachable only through the connection's own views.
    static int Authorize(void* data, int action, const char* a1, const char* a2, const char* database,
                         const char* context) {
        auto* self = static_cast<TConnection*>(data);
        const bool viaView = context && *context;
        switch (action) {
            case SQLITE_SELECT: return SQLITE_OK;
            case SQLITE_READ: {
                const std::string table = a1 ? a1 : "";
                const bool temp = database && std::strcmp(database, "temp") == 0;
                // Counts and joins may come without a database name.
                if (database && *database && !temp && std::strcmp(database, "main") != 0) break;
                if (self->catalog->PerUser(table)) {
                    if (temp || viaView) return SQLITE_OK;
                } else if (!temp && self->catalog->Readable(table)) {
                    return SQLITE_OK;
                }
                self->denied = "tabela " + (table.empty() ? std::string("?") : table);
                return SQLITE_DENY;
            }
            case SQLITE_FUNCTION:
                if (a2 && std::strcmp(a2, "lurax_owner") == 0) {
                    if (viaView) return SQLITE_OK;
                } else if (a2 && AllowedFunctions().count(MaleAscii(a2))) {
                    return SQLITE_OK;
                }
                self->denied = std::string("funkcja ") + (a2 ? a2 : "?");
                return SQLITE_DENY;
            default: break;
        }
        self->denied = "polecenie";
        return SQLITE_DENY;
    }

    static int Progress(void* data) { return Clock::now() > static_cast<TConnection*>(data)->deadline ? 1 : 0; }

    // Statements of the service itself, run with the authorizer out of the way.
    void Trusted(const std::string& sql, const std::vector<std::string>& texts = {}) {
        sqlite3_set_authorizer(db, nullptr, nullptr);
        struct TRestore {
            TConnection* c;
            ~TRestore() { sqlite3_set_authorizer(c->db, &TConnection::Authorize, c); }
        } restore{this};
        if (texts.empty()) {
            if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
                throw TRefusal{std::string("Baza katalogów jest niedostępna: ") + sqlite3_errmsg(db)};
            return;
        }
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw TRefusal{std::string("Baza katalogów jest niedostępna: ") + sqlite3_errmsg(db)};
        for (const auto& text : texts) {
            sqlite3_bind_text(stmt, 1, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
    }

    // Each per-user table is shadowed by a temporary view of the same name that keeps the
    // rows of the current owner; a table without an owner column becomes a temporary table
    // the service fills.
    void MakeViews() {
        for (const auto& [table, columns] : catalog->PerUserTables()) {
            if (columns.empty())
                Trusted("CREATE TEMP TABLE \"" + table + "\" AS SELECT * FROM main.\"" + table + "\" WHERE 0");
            else
                Trusted("CREATE TEMP VIEW \"" + table + "\" AS SELECT " + columns + " FROM main.\"" + table +
                        "\" WHERE " + TCatalog::kOwnerColumn + " = lurax_owner()");
        }
    }
};

TQueryEngine::~TQueryEngine() {
    for (TConnection* c : pool_) delete c;
}

TQueryEngine::TConnection* TQueryEngine::Acquire() {
    {
        std::lock_guard lock(poolMutex_);
        if (!pool_.empty()) {
            TConnection* c = pool_.back();
            pool_.pop_back();
            return c;
        }
    }
    auto* c = new TConnection;
    c->catalog = &catalog_;
    if (sqlite3_open_v2(catalog_.Path().c_str(), &c->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        delete c;
        throw TRefusal{"Baza katalogów jest niedostępna"};
    }
    for (const char* name : {"upper", "lower"}) {
        const bool upper = name[0] == 'u';
        sqlite3_create_function(
            c->db, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, reinterpret_cast<void*>(upper ? 1 : 0),
            [](sqlite3_context* context, int, sqlite3_value** argv) {
                CaseFunction(context, argv, sqlite3_user_data(context) != nullptr);
            },
            nullptr, nullptr);
    }
    sqlite3_create_function(
        c->db, "lurax_owner", 0, SQLITE_UTF8, c,
        [](sqlite3_context* context, int, sqlite3_value**) {
            sqlite3_result_int64(context, static_cast<TConnection*>(sqlite3_user_data(context))->owner);
        },
        nullptr, nullptr);
    sqlite3_limit(c->db, SQLITE_LIMIT_ATTACHED, 0);
    // No value a statement makes (an aggregate's string, a blob) may be larger than a whole
    // answer: group_concat over a wide join is refused at that size, not grown to gigabytes.
    sqlite3_limit(c->db, SQLITE_LIMIT_LENGTH,
                  static_cast<int>(std::min<std::size_t>(limits_.maxAnswer, std::numeric_limits<int>::max())));
    sqlite3_limit(c->db, SQLITE_LIMIT_SQL_LENGTH, static_cast<int>(limits_.maxLength * 2 + 256));
    sqlite3_set_authorizer(c->db, &TConnection::Authorize, c);
    sqlite3_progress_handler(c->db, 1000, &TConnection::Progress, c);
    try {
        c->MakeViews();
    } catch (...) {
        delete c;
        throw;
    }
    return c;
}

void TQueryEngine::Release(TConnection* connection) {
    std::lock_guard lock(poolMutex_);
    pool_.push_back(connection);
}

std::string TCatalogQueries::ErrorDocument(const std::string& messageUtf8) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<q><h e=\"1\"><e>" + XmlEscape(messageUtf8) +
           "</e><i></i><co/></h><d r=\"0\" a=\"0\"/></q>\n";
}

namespace {

struct TPrepared {
    sqlite3_stmt* stmt = nullptr;
    ~TPrepared() { sqlite3_finalize(stmt); }
};

// Prepares one statement; a refusal or error raises. True when a table was missing.
bool Prepare(sqlite3* db, const std::string& sql, std::string& denied, TPrepared& prepared, std::string& missing) {
    denied.clear();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &prepared.stmt, &tail);
    if (rc != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db);
        if (message.rfind("no such table", 0) == 0) {
            missing = message;
            return true;
        }
        if (rc == SQLITE_AUTH || !denied.empty())
            throw TRefusal{"Niedozwolone zapytanie (" + (denied.empty() ? message : denied) + ")"};
        throw TRefusal{"Błąd zapytania: " + message};
    }
    if (!prepared.stmt) throw TRefusal{"Puste zapytanie"};
    if (tail && SkipBlanks(tail, 0) != std::strlen(tail))
        throw TRefusal{"Niedozwolone zapytanie (po pierwszym poleceniu nie może być nic więcej)"};
    if (!sqlite3_stmt_readonly(prepared.stmt) || sqlite3_stmt_isexplain(prepared.stmt))
        throw TRefusal{"Niedozwolone zapytanie (dozwolone jest tylko SELECT)"};
    return false;
}

void Step(sqlite3* db, sqlite3_stmt* stmt, int rc) {
    if (rc == SQLITE_INTERRUPT) throw TRefusal{"Przekroczony czas wykonania zapytania"};
    // A value past the length limit (which is the answer's cap) could never be answered.
    if (rc == SQLITE_TOOBIG) throw TRefusal{"Odpowiedź na zapytanie byłaby zbyt duża"};
    throw TRefusal{std::string("Błąd zapytania: ") + sqlite3_errmsg(db)};
    (void)stmt;
}

// The statement as the connection runs it; raises the refusal otherwise.
std::string CheckedStatement(const std::string& statement, const TQueryLimits& limits) {
    std::string sql;
    if (std::string refusal = CheckStatement(statement, limits.maxLength, sql); !refusal.empty())
        throw TRefusal{std::move(refusal)};
    return sql;
}

}  // namespace

// What one run of a statement reads: the rows of the answer, counted against the limits as
// they come, from a fresh statement or from a kept one at its position.
struct TQueryEngine::TPage {
    TPage(sqlite3* db, sqlite3_stmt* stmt, const TQueryLimits& limits)
        : db(db),
          stmt(stmt),
          limits(limits),
          columns(sqlite3_column_count(stmt)),
          raw(static_cast<std::size_t>(columns)) {
        if (columns > limits.maxColumns) throw TRefusal{"Zapytanie zwraca zbyt wiele kolumn"};
    }

    sqlite3* db;
    sqlite3_stmt* stmt;
    const TQueryLimits& limits;
    int columns;
    std::vector<TRowIndex::TRawCell> raw;  // the current row's cells, nothing copied
    std::vector<std::vector<TCell>> rows;
    // What the answer will hold, counted as the cells come (Base64 adds a third).
    std::size_t answerBytes = 0;

    void Count(std::size_t bytes) {
        answerBytes += bytes;
        if (answerBytes > limits.maxAnswer) throw TRefusal{"Odpowiedź na zapytanie byłaby zbyt duża"};
    }
    void Take(std::vector<TCell> row) {
        if (rows.size() >= limits.maxRows) throw TRefusal{"Zapytanie zwraca zbyt wiele wierszy"};
        Count(RowOverhead(static_cast<std::size_t>(columns)));
        for (const TCell& cell : row)
            if (cell.kind == SQLITE_TEXT || cell.kind == SQLITE_BLOB) Count(CellOverhead(cell.bytes.size()));
        rows.push_back(std::move(row));
    }
    // The next row of the statement; false at its end.
    bool Next() {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) return false;
        if (rc != SQLITE_ROW) Step(db, stmt, rc);
        return true;
    }
    // The row's cells as the statement gives them and what their bytes add to an answer.
    std::size_t Look() {
        std::size_t bytes = 0;
        for (int i = 0; i < columns; ++i) {
            TRowIndex::TRawCell& cell = raw[static_cast<std::size_t>(i)];
            cell = TRowIndex::TRawCell{};
            cell.kind = sqlite3_column_type(stmt, i);
            if (cell.kind == SQLITE_INTEGER) {
                cell.integer = sqlite3_column_int64(stmt, i);
            } else if (cell.kind == SQLITE_FLOAT) {
                cell.real = sqlite3_column_double(stmt, i);
            } else if (cell.kind == SQLITE_TEXT || cell.kind == SQLITE_BLOB) {
                cell.data = static_cast<const char*>(cell.kind == SQLITE_TEXT
                                                         ? static_cast<const void*>(sqlite3_column_text(stmt, i))
                                                         : sqlite3_column_blob(stmt, i));
                cell.size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, i));
                bytes += CellOverhead(cell.size);
            }
        }
        return bytes;
    }
    // The row copied. A row only kept for a later page (`tooBig` given) is not refused here:
    // one larger than an answer may be is reported through `tooBig`, left uncopied, and never
    // kept.
    std::vector<TCell> Cells(bool* tooBig = nullptr) {
        std::vector<TCell> row(static_cast<std::size_t>(columns));
        const std::size_t bytes = Look();
        // Checked before the bytes are copied: one huge cell is refused uncopied.
        if (tooBig && bytes > limits.maxAnswer) {
            *tooBig = true;
            return row;
        }
        if (!tooBig && answerBytes + bytes > limits.maxAnswer)
            throw TRefusal{"Odpowiedź na zapytanie byłaby zbyt duża"};
        for (std::size_t i = 0; i < row.size(); ++i) {
            TCell& cell = row[i];
            cell.kind = raw[i].kind;
            cell.integer = raw[i].integer;
            cell.real = raw[i].real;
            if (cell.kind != SQLITE_TEXT && cell.kind != SQLITE_BLOB) continue;
            if (raw[i].data && raw[i].size > 0) cell.bytes.assign(raw[i].data, raw[i].size);
            if (cell.kind == SQLITE_TEXT) cell.real = std::strtod(cell.bytes.c_str(), nullptr);
        }
        return row;
    }

    void ReadAll() {
        while (Next()) Take(Cells());
    }

    // Steps past one row of the statement into what the cursor holds: into the index straight
    // from the statement (nothing copied on the way), else into the window.
    void Pass(TConnection::TCursor& c) {
        if (c.index) {
            const std::size_t bytes = Look();
            // A row larger than an answer may be is never kept.
            if (bytes <= limits.maxAnswer && c.index->Add(raw)) {
                ++c.position;
                return;
            }
            c.Skip();
            return;
        }
        bool tooBig = false;
        std::vector<TCell> row = Cells(&tooBig);
        if (!tooBig) {
            c.Pass(std::move(row));
        } else {  // never kept: what is held no longer reaches up to the position
            c.Skip();
        }
    }

    // The way to a deep page stops between rows once the page's time is out, the statement
    // kept where it stopped: asked again, the page reads on from there instead of from the
    // first row (`resumable` says so). The progress handler, later, only ends a step that is
    // stuck.
    void WalkTo(TConnection& connection, TConnection::TCursor& c, long long offset, bool restarted, bool& resumable) {
        // Without an index, only the rows just before the page are kept (after a restart,
        // those that the pages above it will ask for).
        const long long keepFrom =
            restarted ? offset - static_cast<long long>(TConnection::TCursor::kRowsBehindRestart) : offset;
        const Clock::time_point pageEnd = connection.deadline;
        connection.deadline = pageEnd + limits.maxTime;
        for (unsigned read = 0; !c.ended && c.position < offset; ++read) {
            if (read % 64 == 63 && Clock::now() >= pageEnd) {
                resumable = true;
                throw TRefusal{"Przekroczony czas wykonania zapytania"};
            }
            if (!Next()) c.ended = true;
            else if (!c.index && c.position < keepFrom) c.Skip();
            else Pass(c);
        }
    }

    // The page's rows: those held, then those read on from the position.
    void TakePage(TConnection::TCursor& c, long long offset, long long pageSize) {
        for (long long at = offset; c.Holds(at) && static_cast<long long>(rows.size()) < pageSize; ++at)
            Take(c.RowAt(at));
        while (!c.ended && static_cast<long long>(rows.size()) < pageSize) {
            if (!Next()) {
                c.ended = true;
                break;
            }
            std::vector<TCell> row = Cells();
            Take(row);
            c.Pass(std::move(row));
        }
    }

    // After a jump the rest is read too, so that the next jump anywhere is one page. That
    // reading is the statement's, not the page's: the page is in hand, so the rows read for
    // later jumps have a time of their own, one slice per jump. A slice that ends leaves the
    // position and the rows read so far for the next jump to read on from; a step stuck past
    // the statement's own limit gives up only what was read ahead, and the page is still
    // answered.
    void ReadAhead(TConnection& connection, TConnection::TCursor& c, TRowIndexCache& indexes) {
        const auto sliceEnd = Clock::now() + limits.maxTime;
        connection.deadline = sliceEnd + limits.maxTime;
        try {
            for (unsigned read = 0; c.index && !c.ended; ++read) {
                if (read % 64 == 0 && Clock::now() >= sliceEnd) break;
                if (!Next()) c.ended = true;
                else Pass(c);
            }
        } catch (const TRefusal&) {
            c.Restart(indexes);
        }
    }

    // A page of a kept statement; the index it finished, when it read the statement to its end.
    std::unique_ptr<TRowIndex> ReadFromCursor(TConnection& connection, TConnection::TCursor& c, long long offset,
                                              long long pageSize, TRowIndexCache& indexes, bool& resumable) {
        bool restarted = false;
        if (offset < c.position && !c.Holds(offset)) {
            c.Restart(indexes);
            restarted = true;
        }
        const bool jump = offset - c.position > TConnection::TCursor::kJumpRows;
        WalkTo(connection, c, offset, restarted, resumable);
        TakePage(c, offset, pageSize);
        if (jump && c.index && !c.ended) ReadAhead(connection, c, indexes);
        if (c.index && c.ended) return std::move(c.index);
        return nullptr;
    }
};

std::vector<TAnswerColumn> TQueryEngine::AnswerColumns(sqlite3_stmt* stmt, int columns) const {
    std::vector<TAnswerColumn> answerColumns(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i) {
        const char* name = sqlite3_column_name(stmt, i);
        const char* table = sqlite3_column_table_name(stmt, i);
        const char* origin = sqlite3_column_origin_name(stmt, i);
        TAnswerColumn& column = answerColumns[static_cast<std::size_t>(i)];
        column.name = name ? name : "";
        column.known = (table && origin && catalog_.ColumnOf(table, origin, column.type)) ||
                       (name && catalog_.AliasOf(name, column.type));
    }
    return answerColumns;
}

// The rows of a paged statement in all: from the count kept for it, else counted now (and
// kept, unless the rows are the user's recent estimates, which change).
long long TQueryEngine::TotalRows(TConnection& connection, const std::string& base, const std::string& key) {
    long long total = counts_.Find(key);
    if (total >= 0) return total;
    connection.deadline = Clock::now() + limits_.maxTime;
    TPrepared count;
    std::string missing;
    if (Prepare(connection.db, "SELECT COUNT(*) FROM (" + base + ") AS lurax_count", connection.denied, count, missing))
        throw TRefusal{missing};
    const int rc = sqlite3_step(count.stmt);
    if (rc != SQLITE_ROW) Step(connection.db, count.stmt, rc);
    total = sqlite3_column_int64(count.stmt, 0);
    if (!MentionsRecent(base)) counts_.Keep(key, total);
    return total;
}

// One statement's run: the connection it holds, how the statement is paged, the kept
// statement a later page reads on from.
struct TQueryEngine::TRun {
    TQueryEngine& engine;
    TQueryAnswer& answer;
    TConnection* connection = nullptr;
    TConnection::TCursor* cursor = nullptr;
    bool resumable = false;  // a refusal that leaves the kept statement where it stopped
    std::string sql, base;
    long long pageSize = 0, offset = 0;
    bool limited = false, indexable = false;
    std::string countKey;

    TRun(TQueryEngine& e, TQueryAnswer& a) : engine(e), answer(a) {}

    // The statement checked, a connection taken for it, its paging read off its LIMIT.
    void Start(const std::string& statement, TQueryUser user) {
        sql = CheckedStatement(statement, engine.limits_);
        connection = engine.Acquire();
        connection->deadline = Clock::now() + engine.limits_.maxTime;
        connection->owner = user.add ? user.id : 0;
        engine.FillRecent(*connection, sql, user);
        limited = SplitLimit(sql, base, pageSize, offset);
        // The owner is part of the key: per-user views count different rows.
        countKey = std::to_string(connection->owner) + ":" + base;
        indexable = limited && pageSize > 0 && !MentionsRecent(base);
    }

    // A page of a paged query comes from the statement's row index when one is kept.
    bool FromIndex() {
        if (!indexable) return false;
        const auto kept = engine.indexes_.Find(countKey);
        if (!kept) return false;
        std::string refusal;
        if (!IndexPage(*kept, offset, pageSize, engine.limits_, answer.xml, refusal)) throw TRefusal{refusal};
        return true;
    }

    // The statement prepared, or for a page past the first the kept statement to read on
    // from; false when it names a table that is not there (the answer says which).
    bool Open(TPrepared& main) {
        if (!(indexable && offset > 0))
            return !NoSuchTable(Prepare(connection->db, sql, connection->denied, main, answer.message));
        cursor = connection->FindCursor(countKey);
        if (cursor) return true;
        TPrepared kept;
        if (NoSuchTable(Prepare(connection->db, base, connection->denied, kept, answer.message))) return false;
        cursor = connection->KeepCursor(countKey, std::exchange(kept.stmt, nullptr), engine.indexes_);
        return true;
    }

    bool NoSuchTable(bool missing) {
        answer.noSuchTable = missing;
        return missing;
    }

    // The page read and answered with the rows in all: a page that read its statement to the
    // end keeps the finished index, else the count comes from the cache or a count.
    void Answer(TPrepared& main) {
        TPage page(connection->db, cursor ? cursor->stmt : main.stmt, engine.limits_);
        std::unique_ptr<TRowIndex> completed;
        if (cursor) completed = page.ReadFromCursor(*connection, *cursor, offset, pageSize, engine.indexes_, resumable);
        else page.ReadAll();
        std::vector<TAnswerColumn> answerColumns = engine.AnswerColumns(page.stmt, page.columns);
        std::vector<TColumnType> types;
        const std::string head = PageHead(answerColumns, page.rows, types);
        long long total = static_cast<long long>(page.rows.size());
        if (completed) {
            total = static_cast<long long>(completed->Count());
            engine.counts_.Keep(countKey, total);
            completed->columns = std::move(answerColumns);
            engine.indexes_.Keep(countKey, std::move(completed));
        } else if (limited) {
            total = engine.TotalRows(*connection, base, countKey);
        }
        answer.xml = AnswerDocument(head, page.rows, types, total);
    }

    // A kept statement that failed half-way is not to be read on from.
    void Refused(const TRefusal& refusal) {
        if (connection && cursor && !resumable) connection->DropCursor(cursor);
        answer = TQueryAnswer{};
        answer.xml = ErrorDocument(refusal.message);
    }
};

TQueryAnswer TQueryEngine::Run(const std::string& statement, TQueryUser user) {
    TQueryAnswer answer;
    TRun run{*this, answer};
    try {
        run.Start(statement, user);
        TPrepared main;
        if (!run.FromIndex() && run.Open(main)) run.Answer(main);
    } catch (const TRefusal& refusal) {
        run.Refused(refusal);
    }
    if (run.connection) Release(run.connection);
    return answer;
}

void TQueryEngine::FillRecent(TConnection& connection, const std::string& sql, TQueryUser user) {
    if (!catalog_.PerUser("OSTATNIE") || !MentionsRecent(sql)) return;
    connection.Trusted("DELETE FROM temp.\"OSTATNIE\"");
    if (!user.add || !recent_) return;
    std::vector<std::string> symbols;
    for (const auto& symbol : recent_(user.id)) symbols.push_back(ToUtf8(symbol));
    connection.Trusted("INSERT OR IGNORE INTO temp.\"OSTATNIE\"(SYMBOL) VALUES(?1)", symbols);
}

}  // namespace lurax::service
