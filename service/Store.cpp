#include "Store.h"
#include "platform/Digest.h"

#include "Cipher.h"
#include "StoreOpis.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace lurax::service {
namespace {

constexpr const char* kLockedMessage = "Kosztorys jest otwarty w innym oknie lub przez innego użytkownika";

class TStmt {
public:
    TStmt(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~TStmt() { sqlite3_finalize(stmt_); }
    TStmt(const TStmt&) = delete;
    TStmt& operator=(const TStmt&) = delete;

    TStmt& Int(int index, std::int64_t value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    // Symbols and estimates alike are bytes (symbols are cp1250).
    TStmt& Bytes(int index, const std::string& value) {
        sqlite3_bind_blob64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT);
        return *this;
    }
    TStmt& Text(int index, const std::string& value) {
        sqlite3_bind_text(stmt_, index, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // True with a row; false when done.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(sqlite3_errmsg(db_));
    }
    std::int64_t ColInt(int column) { return sqlite3_column_int64(stmt_, column); }
    std::string ColBytes(int column) {
        const void* data = sqlite3_column_blob(stmt_, column);
        const int size = sqlite3_column_bytes(stmt_, column);
        return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)) : std::string();
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

TStoreResult Failure(int status, const std::string& code, const std::string& message) {
    TStoreResult r;
    r.status = status;
    r.code = code;
    r.message = message;
    return r;
}

TStoreResult Safe(const std::string& message) { return Failure(400, "ELURAX_SAFE_EXCEPTION", message); }
TStoreResult Locked() { return Failure(423, "ELURAX_FILE_LOCKED", kLockedMessage); }

TStoreResult Answer(const std::string& line) {
    TStoreResult r;
    r.line = line;
    return r;
}

std::string Now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// The list cells of an estimate, kept with it so that a list never parses estimates:
// each cell as a 32-bit length and its bytes.
std::string Pack(const std::vector<std::string>& cells) {
    std::string out;
    for (const auto& cell : cells) {
        const auto n = static_cast<std::uint32_t>(cell.size());
        out.append(reinterpret_cast<const char*>(&n), sizeof n);
        out += cell;
    }
    return out;
}

std::vector<std::string> Unpack(const std::string& packed) {
    std::vector<std::string> cells;
    std::size_t at = 0;
    while (at + 4 <= packed.size() && cells.size() < kListCells) {
        std::uint32_t n = 0;
        std::memcpy(&n, packed.data() + at, sizeof n);
        at += 4;
        if (n > packed.size() - at) break;
        cells.push_back(packed.substr(at, n));
        at += n;
    }
    cells.resize(kListCells);
    return cells;
}

std::string XmlText(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '<' ? std::string("&lt;") : c == '&' ? std::string("&amp;") : std::string(1, c);
    return out;
}

}  // namespace

struct TStore::TEntry {
    std::string data;
    std::string restore;
    std::string saved;
};

TStore::TStore(std::function<bool(const std::string&)> alive) : alive_(std::move(alive)) {
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK)
        throw std::runtime_error("the estimate store cannot be opened");
    Exec("CREATE TABLE est(user INTEGER, symb BLOB, data BLOB, restore BLOB, saved TEXT, opis BLOB,"
         " PRIMARY KEY(user, symb));"
         "CREATE TABLE bak(user INTEGER, symb BLOB, num INTEGER, data BLOB, saved TEXT, opis BLOB,"
         " PRIMARY KEY(user, symb, num));"
         "CREATE TABLE lck(user INTEGER, symb BLOB, session TEXT, PRIMARY KEY(user, symb));"
         "CREATE TABLE rec(user INTEGER, symb BLOB, used INTEGER, PRIMARY KEY(user, symb));");
}

TStore::~TStore() { sqlite3_close(db_); }

bool TStore::ValidSymbol(const std::string& symbol) {
    if (symbol.empty() || symbol.size() > 16) return false;
    for (unsigned char c : symbol)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '.' || c == ':') return false;
    return true;
}

void TStore::Exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "sqlite error";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

void TStore::Write(const std::function<void()>& steps) {
    Exec("BEGIN IMMEDIATE");
    try {
        steps();
        CheckFailPoint();
        Exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void TStore::CheckFailPoint() {
    if (!failNext_) return;
    failNext_ = false;
    throw std::runtime_error("injected failure of a store write");
}

void TStore::FailNextWrite() {
    std::lock_guard lock(mutex_);
    failNext_ = true;
}

bool TStore::Load(std::int64_t user, const std::string& symbol, TEntry& entry) {
    TStmt q(db_, "SELECT data, restore, saved FROM est WHERE user=? AND symb=?");
    q.Int(1, user).Bytes(2, symbol);
    if (!q.Step()) return false;
    entry.data = q.ColBytes(0);
    entry.restore = q.ColBytes(1);
    entry.saved = q.ColBytes(2);
    return true;
}

std::string TStore::Holder(std::int64_t user, const std::string& symbol) {
    TStmt q(db_, "SELECT session FROM lck WHERE user=? AND symb=?");
    q.Int(1, user).Bytes(2, symbol);
    if (!q.Step()) return {};
    const std::string session = q.ColBytes(0);
    return alive_ && alive_(session) ? session : std::string();
}

bool TStore::LockedByOther(std::int64_t user, const std::string& symbol, const std::string& session) {
    const std::string holder = Holder(user, symbol);
    return !holder.empty() && holder != session;
}

void TStore::Touch(std::int64_t user, const std::string& symbol) {
    TStmt(db_, "INSERT OR REPLACE INTO rec(user, symb, used) VALUES(?, ?, ?)")
        .Int(1, user)
        .Bytes(2, symbol)
        .Int(3, ++clock_)
        .Step();
    // Only the newest entries stay.
    TStmt(db_, "DELETE FROM rec WHERE user=? AND symb NOT IN"
               " (SELECT symb FROM rec WHERE user=? ORDER BY used DESC LIMIT ?)")
        .Int(1, user)
        .Int(2, user)
        .Int(3, kMaxRecent)
        .Step();
}

// The previous version becomes the next numbered backup; two digits carry the number in
// the list, so numbers restart from 1 (oldest first) before they would pass 99.
void TStore::PushBackup(std::int64_t user, const std::string& symbol, const std::string& data) {
    std::string saved;
    {
        TStmt q(db_, "SELECT saved FROM est WHERE user=? AND symb=?");
        q.Int(1, user).Bytes(2, symbol);
        if (q.Step()) saved = q.ColBytes(0);
    }
    std::int64_t next = 1;
    {
        TStmt q(db_, "SELECT COALESCE(MAX(num), 0) FROM bak WHERE user=? AND symb=?");
        q.Int(1, user).Bytes(2, symbol);
        if (q.Step()) next = q.ColInt(0) + 1;
    }
    if (next > 99) {
        std::vector<std::int64_t> numbers;
        {
            TStmt q(db_, "SELECT num FROM bak WHERE user=? AND symb=? ORDER BY num");
            q.Int(1, user).Bytes(2, symbol);
            while (q.Step()) numbers.push_back(q.ColInt(0));
        }
        // Ascending, each number moves down to a slot that is already free.
        for (std::size_t i = 0; i < numbers.size(); ++i)
            TStmt(db_, "UPDATE bak SET num=? WHERE user=? AND symb=? AND num=?")
                .Int(1, static_cast<std::int64_t>(i) + 1)
                .Int(2, user)
                .Bytes(3, symbol)
                .Int(4, numbers[i])
                .Step();
        next = static_cast<std::int64_t>(numbers.size()) + 1;
    }
    TStmt(db_, "INSERT INTO bak(user, symb, num, data, saved, opis) VALUES(?, ?, ?, ?, ?, ?)")
        .Int(1, user)
        .Bytes(2, symbol)
        .Int(3, next)
        .Bytes(4, data)
        .Bytes(5, saved)
        .Bytes(6, Pack(OpisKosztorysu(data)))
        .Step();
    TStmt(db_, "DELETE FROM bak WHERE user=? AND symb=? AND num NOT IN"
               " (SELECT num FROM bak WHERE user=? AND symb=? ORDER BY num DESC LIMIT ?)")
        .Int(1, user)
        .Bytes(2, symbol)
        .Int(3, user)
        .Bytes(4, symbol)
        .Int(5, kMaxBackups)
        .Step();
}

TStoreResult TStore::Open(std::int64_t user, const std::string& session, const std::string& symbol,
                          const std::string& mode, bool lock) {
    if (!ValidSymbol(symbol)) return Safe("Nieprawidłowy symbol kosztorysu");
    if (mode != "create" && mode != "loadAll" && mode != "open" && mode != "loadHdr" && mode != "check")
        return Safe("Nieprawidłowy tryb otwarcia kosztorysu");
    std::lock_guard guard(mutex_);
    TEntry entry;
    const bool exists = Load(user, symbol, entry);
    if (mode == "create") {
        if (exists) return Safe("Kosztorys o tym symbolu już istnieje");
        Write([&] {
            TStmt(db_, "INSERT INTO est(user, symb, data, restore, saved, opis) VALUES(?, ?, x'', x'', ?, ?)")
                .Int(1, user)
                .Bytes(2, symbol)
                .Bytes(3, Now())
                .Bytes(4, Pack(OpisKosztorysu({})))
                .Step();
            if (lock)
                TStmt(db_, "INSERT OR REPLACE INTO lck(user, symb, session) VALUES(?, ?, ?)")
                    .Int(1, user)
                    .Bytes(2, symbol)
                    .Bytes(3, session)
                    .Step();
            Touch(user, symbol);
        });
        return Answer("OK,created");
    }
    if (!exists) return Answer("not found");
    const bool other = LockedByOther(user, symbol, session);
    if (lock && mode != "check") {
        if (other) return Locked();
        // The restore point: what the estimate was when it was taken for editing.
        Write([&] {
            TStmt(db_, "INSERT OR REPLACE INTO lck(user, symb, session) VALUES(?, ?, ?)")
                .Int(1, user)
                .Bytes(2, symbol)
                .Bytes(3, session)
                .Step();
            TStmt(db_, "UPDATE est SET restore=data WHERE user=? AND symb=?").Int(1, user).Bytes(2, symbol).Step();
            Touch(user, symbol);
        });
    }
    TStoreResult r = Answer("OK,size=" + std::to_string(entry.data.size()) + ",saved=" + entry.saved +
                            (other ? ",locked" : ""));
    if (mode != "check") r.data = std::move(entry.data);
    return r;
}

TStoreResult TStore::Save(std::int64_t user, const std::string& session, const std::string& symbol, bool create,
                          bool backup, const std::string& data) {
    if (!ValidSymbol(symbol)) return Safe("Nieprawidłowy symbol kosztorysu");
    std::lock_guard guard(mutex_);
    TEntry entry;
    const bool exists = Load(user, symbol, entry);
    if (!exists && !create) return Safe("Kosztorys nie istnieje");
    if (exists && LockedByOther(user, symbol, session)) return Locked();
    const std::string opis = Pack(OpisKosztorysu(data));
    Write([&] {
        if (!exists) {
            TStmt(db_, "INSERT INTO est(user, symb, data, restore, saved, opis) VALUES(?, ?, ?, ?, ?, ?)")
                .Int(1, user)
                .Bytes(2, symbol)
                .Bytes(3, data)
                .Bytes(4, data)
                .Bytes(5, Now())
                .Bytes(6, opis)
                .Step();
        } else {
            // A repeated save (a retry after a lost answer) brings the same bytes again and
            // makes no second backup.
            if (backup && !entry.data.empty() && entry.data != data) PushBackup(user, symbol, entry.data);
            TStmt(db_, backup ? "UPDATE est SET data=?1, restore=?1, saved=?2, opis=?3 WHERE user=?4 AND symb=?5"
                              : "UPDATE est SET data=?1, saved=?2, opis=?3 WHERE user=?4 AND symb=?5")
                .Bytes(1, data)
                .Bytes(2, Now())
                .Bytes(3, opis)
                .Int(4, user)
                .Bytes(5, symbol)
                .Step();
        }
        Touch(user, symbol);
    });
    return Answer("OK,size=" + std::to_string(data.size()));
}

TStoreResult TStore::Close(std::int64_t user, const std::string& session, const std::string& symbol, bool erase,
                           bool restore) {
    if (!ValidSymbol(symbol)) return Safe("Nieprawidłowy symbol kosztorysu");
    std::lock_guard guard(mutex_);
    if (LockedByOther(user, symbol, session)) return Locked();
    TEntry entry;
    const bool exists = Load(user, symbol, entry);
    Write([&] {
        if (erase) {
            for (const char* table : {"est", "bak", "rec"})
                TStmt(db_, (std::string("DELETE FROM ") + table + " WHERE user=? AND symb=?").c_str())
                    .Int(1, user)
                    .Bytes(2, symbol)
                    .Step();
        } else if (restore && exists && !entry.restore.empty() && entry.restore != entry.data) {
            TStmt(db_, "UPDATE est SET data=restore, saved=?, opis=? WHERE user=? AND symb=?")
                .Bytes(1, Now())
                .Bytes(2, Pack(OpisKosztorysu(entry.restore)))
                .Int(3, user)
                .Bytes(4, symbol)
                .Step();
        }
        TStmt(db_, "DELETE FROM lck WHERE user=? AND symb=?").Int(1, user).Bytes(2, symbol).Step();
    });
    return Answer("OK");
}

TStoreResult TStore::Restore(std::int64_t user, const std::string& session, const std::string& symbol,
                             int number) {
    if (!ValidSymbol(symbol)) return Safe("Nieprawidłowy symbol kosztorysu");
    std::lock_guard guard(mutex_);
    if (LockedByOther(user, symbol, session)) return Locked();
    std::string data, opis;
    {
        TStmt q(db_, "SELECT data, opis FROM bak WHERE user=? AND symb=? AND num=?");
        q.Int(1, user).Bytes(2, symbol).Int(3, number);
        if (!q.Step()) return Safe("Nie ma kopii zapasowej nr " + std::to_string(number));
        data = q.ColBytes(0);
        opis = q.ColBytes(1);
    }
    TEntry entry;
    const bool exists = Load(user, symbol, entry);
    Write([&] {
        // The replaced version is kept as a backup in its turn.
        if (exists && !entry.data.empty() && entry.data != data) PushBackup(user, symbol, entry.data);
        if (exists)
            TStmt(db_, "UPDATE est SET data=?, saved=?, opis=? WHERE user=? AND symb=?")
                .Bytes(1, data)
                .Bytes(2, Now())
                .Bytes(3, opis)
                .Int(4, user)
                .Bytes(5, symbol)
                .Step();
        else
            TStmt(db_, "INSERT INTO est(user, symb, data, restore, saved, opis) VALUES(?, ?, ?, ?, ?, ?)")
                .Int(1, user)
                .Bytes(2, symbol)
                .Bytes(3, data)
                .Bytes(4, data)
                .Bytes(5, Now())
                .Bytes(6, opis)
                .Step();
        Touch(user, symbol);
    });
    return Answer("OK");
}

TStoreResult TStore::Delete(std::int64_t user, const std::string& session, const std::string& symbol,
                            int backups) {
    if (!ValidSymbol(symbol)) return Safe("Nieprawidłowy symbol kosztorysu");
    if (backups != 0 && backups != 2) return Safe("Nieprawidłowy parametr usuwania kosztorysu");
    std::lock_guard guard(mutex_);
    if (LockedByOther(user, symbol, session)) return Locked();
    Write([&] {
        // 0: the estimate with its backups; 2: only the current version (it is about to be
        // written again), the backups stay.
        for (const char* table : {"est", "lck", "rec", "bak"}) {
            if (backups == 2 && std::string(table) == "bak") continue;
            TStmt(db_, (std::string("DELETE FROM ") + table + " WHERE user=? AND symb=?").c_str())
                .Int(1, user)
                .Bytes(2, symbol)
                .Step();
        }
    });
    return Answer("OK");
}

std::string TStore::Row(const std::string& fileName, const std::string& date, const std::string& opis) {
    std::vector<std::string> cells = Unpack(opis);
    cells[0] = fileName;
    cells[3] = date;
    std::string row = "<w>";
    for (const auto& cell : cells) row += "<v>" + Base64Encode(cell) + "</v>";
    return row + "</w>";
}

std::string TStore::List(std::int64_t user, const std::string& mode, const std::string& symbol) {
    std::string rows;
    int count = 0;
    auto add = [&](const std::string& fileName, const std::string& date, const std::string& opis) {
        rows += Row(fileName, date, opis);
        ++count;
    };
    std::lock_guard guard(mutex_);
    if (mode == "std") {
        TStmt q(db_, "SELECT symb, saved, opis FROM est WHERE user=? ORDER BY symb");
        q.Int(1, user);
        while (q.Step()) add(q.ColBytes(0) + ".LUR", q.ColBytes(1), q.ColBytes(2));
    } else if (mode == "ost") {
        TStmt q(db_, "SELECT e.symb, e.saved, e.opis FROM rec r JOIN est e ON e.user=r.user AND e.symb=r.symb"
                     " WHERE r.user=? ORDER BY r.used DESC");
        q.Int(1, user);
        while (q.Step()) add(q.ColBytes(0) + ".LUR", q.ColBytes(1), q.ColBytes(2));
    } else if (mode == "pop" && !symbol.empty()) {
        TStmt q(db_, "SELECT num, saved, opis FROM bak WHERE user=? AND symb=? ORDER BY num");
        q.Int(1, user).Bytes(2, symbol);
        while (q.Step()) {
            char ext[8];
            std::snprintf(ext, sizeof ext, ".B%02d", static_cast<int>(q.ColInt(0)));
            add(symbol + ext, q.ColBytes(1), q.ColBytes(2));
        }
    } else if (mode == "pop") {
        // Estimates that have backups, described by their newest backup.
        TStmt q(db_, "SELECT b.symb, b.saved, b.opis FROM bak b WHERE b.user=? AND b.num ="
                     " (SELECT MAX(num) FROM bak c WHERE c.user=b.user AND c.symb=b.symb) ORDER BY b.symb");
        q.Int(1, user);
        while (q.Step()) add(q.ColBytes(0) + ".LUR", q.ColBytes(1), q.ColBytes(2));
    } else {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<q><h e=\"1\"><e>" +
               XmlText("Nieznany rodzaj listy: " + mode) + "</e><i></i><co/></h><d r=\"0\" a=\"0\"/></q>\n";
    }
    std::string columns;
    for (int i = 0; i < kListCells; ++i)
        columns += "<c t=\"string\" s=\"255\">C" + std::to_string(i) + "</c>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<q><h e=\"0\"><e></e><i></i><co>" + columns +
           "</co></h><d r=\"" + std::to_string(count) + "\" a=\"" + std::to_string(count) + "\">" + rows +
           "</d></q>\n";
}

void TStore::ReleaseSession(const std::string& session) {
    std::lock_guard guard(mutex_);
    TStmt(db_, "DELETE FROM lck WHERE session=?").Bytes(1, session).Step();
}

void TStore::MoveLocks(const std::string& oldSession, const std::string& newSession) {
    std::lock_guard guard(mutex_);
    TStmt(db_, "UPDATE lck SET session=? WHERE session=?").Bytes(1, newSession).Bytes(2, oldSession).Step();
}

}  // namespace lurax::service
