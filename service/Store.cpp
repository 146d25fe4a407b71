#include "Store.h"
#include "platform/Digest.h"

#include "Cipher.h"
#include "StoreOpis.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <limits>
#include <list>
#include <stdexcept>

namespace lurax::service {
namespace {

constexpr const char* kLockedMessage = "Kosztorys jest otwarty w innym oknie lub przez innego użytkownika";

std::int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

TStoreResult Failure(int status, const std::string& code, const std::string& message) {
    TStoreResult r;
    r.status = status;
    r.code = code;
    r.message = message;
    return r;
}

TStoreResult Safe(const std::string& message) { return Failure(400, "ELURAX_SAFE_EXCEPTION", message); }
TStoreResult Locked() { return Failure(423, "ELURAX_FILE_LOCKED", kLockedMessage); }

// A refusal by size names the bytes asked for and the most that fits, for the program's words.
TStoreResult TooLarge(int status, const std::string& code, const std::string& message, std::int64_t size,
                      std::int64_t most) {
    TStoreResult r = Failure(status, code, message);
    r.params = std::to_string(size) + "," + std::to_string(std::max<std::int64_t>(most, 0));
    return r;
}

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

// A limit for a message: whole megabytes, or kilobytes below one (never "0 MB").
std::string SizeText(std::size_t bytes) {
    return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes >> 10) + " KB";
}

// The digest that tells a repeated save (the same bytes again) without reading the stored ones.
std::string Fingerprint(std::string_view bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    // Values are kept once by their digest: an empty one would make every later value the same.
    if (EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("no SHA-256 digest");
    return std::string(reinterpret_cast<const char*>(md), n);
}

}  // namespace

// What is known of a stored estimate without reading its bytes: its row and its two values
// (the present version and the restore point).
struct TStore::TEntry {
    std::int64_t cur = 0;   // the value of the present version
    std::int64_t rest = 0;  // the value of the restore point
    std::int64_t dataSize = 0;
    std::int64_t restoreSize = 0;
    std::string saved;
    std::string digest;  // of the present version's bytes
};

namespace {

// The bytes of a value: one row of `vbytes`.
const char* const kBytesTable = "vbytes";
const char* const kBytesKey = "id = $1";

// A value with these bytes for the user, referred to once more: the one already kept when
// the user keeps the same bytes, else a new one (its bytes written from the caller's memory).
std::int64_t PutValue(TDbTx& tx, std::int64_t user, std::string_view bytes, const std::string& digest) {
    TDbRow row;
    tx.One(
        "INSERT INTO val(uid, digest, refs, size) VALUES($1, $2, 1, $3)"
        " ON CONFLICT(uid, digest) DO UPDATE SET refs = val.refs + 1 RETURNING id, refs",
        {user, digest, static_cast<std::int64_t>(bytes.size())}, row);
    const std::int64_t id = row[0].Int();
    if (row[1].Int() == 1) {
        // (No bytes: an empty value, which PostgreSQL's binary parameter would take for NULL.)
        tx.Exec("INSERT INTO vbytes(id, data) VALUES($1, $2) ON CONFLICT(id) DO UPDATE SET data = excluded.data",
                {id, bytes.empty() ? TDbValue(std::string()) : TDbValue::Large(bytes)});
        tx.FillLarge(kBytesTable, "data", kBytesKey, {id}, bytes);
    }
    return id;
}

void RefValue(TDbTx& tx, std::int64_t id) { tx.Exec("UPDATE val SET refs = refs + 1 WHERE id = $1", {id}); }

// One reference fewer; a value nothing refers to goes with its bytes.
void DropValue(TDbTx& tx, std::int64_t id) {
    tx.Exec("UPDATE val SET refs = refs - 1 WHERE id = $1", {id});
    tx.Exec("DELETE FROM vbytes WHERE id = $1 AND NOT EXISTS (SELECT 1 FROM val WHERE id = $1 AND refs > 0)", {id});
    tx.Exec("DELETE FROM val WHERE id = $1 AND refs <= 0", {id});
}

// The values of the estimate's backups up to a number lose their reference.
void DropBackupValues(TDbTx& tx, std::int64_t user, const std::string& symbol, std::int64_t upTo) {
    for (const auto& r :
         tx.Query("SELECT cur FROM bak WHERE uid = $1 AND symb = $2 AND num <= $3", {user, symbol, upTo}))
        DropValue(tx, r[0].Int());
}

// A writer that may change the user's values takes the account's row before the estimate's:
// one user's estimates share values (the same bytes are kept once), so two writers of
// different estimates would otherwise take the same values' rows in opposite orders and
// deadlock. Taken again by the same writer, it is simply held.
void LockValuesOf(TDbTx& tx, std::int64_t user, const std::string& rowLock) {
    if (!rowLock.empty()) tx.Query("SELECT 1 FROM acc WHERE id = $1 FOR NO KEY UPDATE", {user});
}

// The estimate's row and values go (its backups when asked). `rowLock` ends the statement
// that reads the row so that it is the writer's until the commit.
void DropEstimate(TDbTx& tx, std::int64_t user, const std::string& symbol, bool backups, const std::string& rowLock) {
    LockValuesOf(tx, user, rowLock);
    TDbRow row;
    if (tx.One("SELECT cur, rest FROM est WHERE uid = $1 AND symb = $2" + rowLock, {user, symbol}, row)) {
        DropValue(tx, row[0].Int());
        DropValue(tx, row[1].Int());
    }
    tx.Exec("DELETE FROM est WHERE uid = $1 AND symb = $2", {user, symbol});
    tx.Exec("DELETE FROM rec WHERE uid = $1 AND symb = $2", {user, symbol});
    if (!backups) return;
    DropBackupValues(tx, user, symbol, std::numeric_limits<std::int64_t>::max());
    tx.Exec("DELETE FROM bak WHERE uid = $1 AND symb = $2", {user, symbol});
}

// The list cells of a stored value, read from its head and the parts it points to (the
// header blocks, which follow the groups); the whole value only when those parts keep
// pointing further.
std::vector<std::string> StoredOpis(TDbTx& tx, const std::string& table, const std::string& column,
                                    const std::string& where, const TDbParams& params) {
    constexpr std::size_t kPart = 256 * 1024;
    constexpr int kParts = 8;
    TValueParts value;
    std::list<std::string> held;  // the parts' bytes
    std::string& head = held.emplace_back();
    if (!tx.ReadPart(table, column, where, params, 0, kPart, head, value.size)) return OpisKosztorysu({});
    value.parts.emplace(0, head);
    for (int read = 1; read < kParts; ++read) {
        std::int64_t missing = -1;
        std::vector<std::string> cells = OpisKosztorysu(value, missing);
        if (missing < 0) return cells;
        std::size_t size = 0;
        const auto at = static_cast<std::size_t>(missing);
        std::string& part = held.emplace_back();
        if (!tx.ReadPart(table, column, where, params, at, kPart, part, size) || size != value.size)
            return OpisKosztorysu({});
        value.parts[at] = part;
    }
    std::string whole;
    tx.ReadBytes(table, column, where, params, [&](std::size_t n) {
        whole.resize(n);
        return whole.data();
    });
    return OpisKosztorysu(whole);
}

}  // namespace

TStore::TStore(TDb& lasting, std::function<bool(const std::string&)> alive, std::chrono::milliseconds lockTime,
               TStoreLimits limits)
    : lasting_(lasting),
      alive_(std::move(alive)),
      lockTime_(lockTime),
      limits_(limits),
      // SQLite has one writer at a time: its rows need no lock of their own.
      rowLock_(lasting.Dialect() == "postgresql" ? " FOR UPDATE" : "") {}

bool TStore::ValidSymbol(const std::string& symbol) {
    if (symbol.empty() || symbol.size() > 16) return false;
    for (unsigned char c : symbol)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '.' || c == ':') return false;
    return true;
}

void TStore::Write(const std::function<void(TDbTx&)>& steps) {
    lasting_.Transact([&](TDbTx& tx) {
        steps(tx);
        CheckFailPoint();
    });
}

void TStore::CheckFailPoint() {
    if (!failNext_.exchange(false)) return;
    throw std::runtime_error("injected failure of a store write");
}

void TStore::FailNextWrite() { failNext_ = true; }

std::mutex& TStore::KeyMutex(std::int64_t user, const std::string& symbol) {
    const std::size_t h = std::hash<std::string>{}(symbol) ^ (std::hash<std::int64_t>{}(user)*0x9E3779B97F4A7C15ull);
    return keyMutexes_[h % keyMutexes_.size()];
}

bool TStore::LoadIn(TDbTx& tx, std::int64_t user, const std::string& symbol, TEntry& entry,
                    const std::string& rowLock) {
    LockValuesOf(tx, user, rowLock);
    TDbRow row;
    if (!tx.One("SELECT e.cur, e.rest, c.size, r.size, e.saved, c.digest FROM est e"
                " JOIN val c ON c.id = e.cur JOIN val r ON r.id = e.rest WHERE e.uid = $1 AND e.symb = $2" +
                    (rowLock.empty() ? rowLock : rowLock + " OF e"),
                {user, symbol}, row))
        return false;
    entry.cur = row[0].Int();
    entry.rest = row[1].Int();
    entry.dataSize = row[2].Int();
    entry.restoreSize = row[3].Int();
    entry.saved = row[4].Bytes();
    entry.digest = row[5].Bytes();
    return true;
}

bool TStore::Load(std::int64_t user, const std::string& symbol, TEntry& entry) {
    bool found = false;
    lasting_.Transact([&](TDbTx& tx) { found = LoadIn(tx, user, symbol, entry); }, false);
    return found;
}

std::string TStore::Holder(std::int64_t user, const std::string& symbol, std::string* rowSession) {
    TDbRow row;
    bool found = false;
    lasting_.Transact(
        [&](TDbTx& tx) {
            found = tx.One("SELECT session, expires FROM elock WHERE uid = $1 AND symb = $2", {user, symbol}, row);
        },
        false);
    if (rowSession) *rowSession = found ? row[0].Bytes() : std::string();
    if (!found) return {};
    const std::string session = row[0].Bytes();
    return row[1].Int() >= WallMs() || alive_(session) ? session : std::string();
}

bool TStore::LockedByOther(std::int64_t user, const std::string& symbol, const std::string& session) {
    const std::string holder = Holder(user, symbol);
    return !holder.empty() && holder != session;
}

bool TStore::TakeLock(std::int64_t user, const std::string& symbol, const std::string& session) {
    std::string seen;
    const std::string holder = Holder(user, symbol, &seen);
    if (!holder.empty() && holder != session) return false;
    bool taken = false;
    const std::int64_t expires = WallMs() + lockTime_.count();
    lasting_.Transact([&](TDbTx& tx) {
        // Another service process on the same database may have taken it since: the row is
        // taken only as it was seen, in one statement.
        TDbRow row;
        taken = seen.empty() ? tx.One(
                                   "INSERT INTO elock(uid, symb, session, expires) VALUES($1, $2, $3, $4)"
                                   " ON CONFLICT(uid, symb) DO NOTHING RETURNING 1",
                                   {user, symbol, session, expires}, row)
                             : tx.One(
                                   "UPDATE elock SET session = $1, expires = $2"
                                   " WHERE uid = $3 AND symb = $4 AND session = $5 RETURNING 1",
                                   {session, expires, user, symbol, seen}, row);
    });
    return taken;
}

void TStore::DropLock(std::int64_t user, const std::string& symbol) {
    lasting_.Transact([&](TDbTx& tx) { tx.Exec("DELETE FROM elock WHERE uid = $1 AND symb = $2", {user, symbol}); });
}

void TStore::Touch(TDbTx& tx, std::int64_t user, const std::string& symbol) {
    TDbRow row;
    tx.One("SELECT COALESCE(MAX(used), 0) FROM rec WHERE uid = $1", {user}, row);
    tx.Exec(
        "INSERT INTO rec(uid, symb, used) VALUES($1, $2, $3) ON CONFLICT(uid, symb) DO UPDATE SET used = excluded.used",
        {user, symbol, row[0].Int() + 1});
    // Only the newest entries stay.
    tx.Exec(
        "DELETE FROM rec WHERE uid = $1 AND used < (SELECT MIN(used) FROM"
        " (SELECT used FROM rec WHERE uid = $1 ORDER BY used DESC LIMIT $2) newest)",
        {user, kMaxRecent});
}

// What the user's estimates, restore points and backups keep: each distinct value once, as
// it is stored (a restore point or a backup of unchanged bytes costs nothing).
std::int64_t TStore::Usage(TDbTx& tx, std::int64_t user) {
    TDbRow row;
    tx.One("SELECT COALESCE(SUM(size), 0) FROM val WHERE uid = $1", {user}, row);
    return row[0].Int();
}

// The present version becomes the next numbered backup (a reference to its value); two
// digits carry the number in the list, so numbers restart from 1 (oldest first) before they
// would pass 99.
void TStore::PushBackup(TDbTx& tx, std::int64_t user, const std::string& symbol) {
    TDbRow row;
    tx.One("SELECT COALESCE(MAX(num), 0) FROM bak WHERE uid = $1 AND symb = $2", {user, symbol}, row);
    std::int64_t next = row[0].Int() + 1;
    if (next > 99) {
        const auto numbers = tx.Query("SELECT num FROM bak WHERE uid = $1 AND symb = $2 ORDER BY num", {user, symbol});
        // Ascending, each number moves down to a slot that is already free.
        for (std::size_t i = 0; i < numbers.size(); ++i)
            tx.Exec("UPDATE bak SET num = $1 WHERE uid = $2 AND symb = $3 AND num = $4",
                    {static_cast<std::int64_t>(i) + 1, user, symbol, numbers[i][0].Int()});
        next = static_cast<std::int64_t>(numbers.size()) + 1;
    }
    // With the description it was stored with.
    tx.Exec(
        "INSERT INTO bak(uid, symb, num, cur, saved, opis, size)"
        " SELECT e.uid, e.symb, CAST($3 AS BIGINT), e.cur, e.saved, e.opis, v.size FROM est e"
        " JOIN val v ON v.id = e.cur WHERE e.uid = $1 AND e.symb = $2",
        {user, symbol, next});
    tx.Exec("UPDATE val SET refs = refs + 1 WHERE id = (SELECT cur FROM est WHERE uid = $1 AND symb = $2)",
            {user, symbol});
    DropBackupValues(tx, user, symbol, next - kMaxBackups);
    tx.Exec("DELETE FROM bak WHERE uid = $1 AND symb = $2 AND num <= $3", {user, symbol, next - kMaxBackups});
}

TStoreResult TStore::Open(std::int64_t user, const std::string& session, const std::string& symbol,
                          const std::string& mode, bool lock) {
    if (!ValidSymbol(symbol)) return Safe("Nieprawidłowy symbol kosztorysu");
    if (mode != "create" && mode != "loadAll" && mode != "open" && mode != "loadHdr" && mode != "check")
        return Safe("Nieprawidłowy tryb otwarcia kosztorysu");
    std::lock_guard guard(KeyMutex(user, symbol));
    TEntry entry;
    const bool exists = Load(user, symbol, entry);
    if (mode == "create") {
        if (exists) return Safe("Kosztorys o tym symbolu już istnieje");
        if (lock && !TakeLock(user, symbol, session)) return Locked();
        bool made = false;
        Write([&](TDbTx& tx) {
            // Made meanwhile by another service process on the same database.
            TEntry found;
            made = LoadIn(tx, user, symbol, found, rowLock_);
            if (made) return;
            const std::int64_t empty = PutValue(tx, user, {}, Fingerprint({}));
            RefValue(tx, empty);  // the restore point
            tx.Exec("INSERT INTO est(uid, symb, cur, rest, saved, opis, size) VALUES($1, $2, $3, $3, $4, $5, 0)",
                    {user, symbol, empty, Now(), Pack(OpisKosztorysu({}))});
            Touch(tx, user, symbol);
        });
        if (made) return Safe("Kosztorys o tym symbolu już istnieje");
        return Answer("OK,created");
    }
    if (!exists) return Answer("not found");
    bool other = LockedByOther(user, symbol, session);
    if (lock && mode != "check") {
        if (other || !TakeLock(user, symbol, session)) return Locked();
        // The restore point: what the estimate was when it was taken for editing (a reference
        // to the present version's value).
        Write([&](TDbTx& tx) {
            TEntry now;
            if (LoadIn(tx, user, symbol, now, rowLock_) && now.rest != now.cur) {
                RefValue(tx, now.cur);
                DropValue(tx, now.rest);
                tx.Exec("UPDATE est SET rest = cur, size = $1 WHERE uid = $2 AND symb = $3",
                        {2 * now.dataSize, user, symbol});
            }
            Touch(tx, user, symbol);
        });
    }
    // A head taken with the lock is for bytes the client holds and sends next (a handed file):
    // it reads nothing but the line, so the stored bytes are not read for it.
    if (mode == "check" || (mode == "loadHdr" && lock))
        return Answer("OK,size=" + std::to_string(entry.dataSize) + ",saved=" + entry.saved + (other ? ",locked" : ""));
    return WithBytes(user, symbol, other);
}

// The answer of an open: the status line and the bytes, read straight into it in one
// transaction (the size in the line is that of the bytes sent).
TStoreResult TStore::WithBytes(std::int64_t user, const std::string& symbol, bool other) {
    TStoreResult r;
    bool found = false;
    lasting_.Transact(
        [&](TDbTx& tx) {
            TDbRow row;
            found = tx.One("SELECT saved, cur FROM est WHERE uid = $1 AND symb = $2", {user, symbol}, row);
            if (!found) return;
            const std::string saved = row[0].Bytes();
            found = tx.ReadBytes(kBytesTable, "data", kBytesKey, {row[1].Int()}, [&](std::size_t size) {
                r.line = "OK,size=" + std::to_string(size) + ",saved=" + saved + (other ? ",locked" : "");
                const std::size_t head = r.line.size() + 1;
                r.data.resize(head + size);
                std::memcpy(r.data.data(), r.line.data(), r.line.size());
                r.data[head - 1] = '\n';
                return r.data.data() + head;
            });
        },
        false);
    if (!found) return Answer("not found");
    return r;
}

TStoreResult TStore::Save(std::int64_t user, const std::string& session, const std::string& symbol, bool create,
                          bool backup, std::string_view data) {
    if (!ValidSymbol(symbol)) return Safe("Nieprawidłowy symbol kosztorysu");
    if (data.size() > limits_.maxEstimate)
        return TooLarge(
            413, "ELURAX_TOO_LARGE",
            "Kosztorys jest za duży do zapisania na serwerze (największy: " + SizeText(limits_.maxEstimate) + ")",
            static_cast<std::int64_t>(data.size()), static_cast<std::int64_t>(limits_.maxEstimate));
    std::lock_guard guard(KeyMutex(user, symbol));
    if (!rowLock_.empty())
        if (auto answer = SaveInOneCall(user, session, symbol, create, backup, data)) return *answer;
    TEntry seen;
    const bool existed = Load(user, symbol, seen);
    if (!existed && !create) return Safe("Kosztorys nie istnieje");
    if (existed && LockedByOther(user, symbol, session)) return Locked();
    const std::string opis = Pack(OpisKosztorysu(data));
    const std::string digest = Fingerprint(data);
    bool missing = false;
    std::int64_t needed = 0, room = 0;
    // Thrown inside the transaction, so that what the save wrote is rolled back.
    struct TOverQuota {};
    try {
        Write([&](TDbTx& tx) {
            TEntry entry;
            const bool exists = LoadIn(tx, user, symbol, entry, rowLock_);
            missing = !exists && !create;
            if (missing) return;
            const std::int64_t before = Usage(tx, user);
            SaveIn(tx, user, session, symbol, exists ? &entry : nullptr, backup, data, opis, digest);
            // Written, then weighed: only what the save adds counts (bytes the user already keeps
            // are referred to), and a save that keeps no more than before always passes.
            const std::int64_t after = Usage(tx, user);
            if (after <= before || after <= limits_.quota) return;
            // The estimate's bytes against the room beside everything else the user keeps.
            needed = static_cast<std::int64_t>(data.size());
            room = limits_.quota - (after - needed);
            throw TOverQuota{};
        });
    } catch (const TOverQuota&) {
        return TooLarge(507, "ELURAX_QUOTA",
                        "Brak miejsca na serwerze: przekroczony limit miejsca na kosztorysy użytkownika", needed, room);
    }
    if (missing) return Safe("Kosztorys nie istnieje");
    return Answer("OK,size=" + std::to_string(data.size()));
}

// One round trip for the call (its BEGIN goes with it) and one for the commit, whatever the
// save does; the steps are those of the general path below, in the database's own routine.
std::optional<TStoreResult> TStore::SaveInOneCall(std::int64_t user, const std::string& session,
                                                  const std::string& symbol, bool create, bool backup,
                                                  std::string_view data) {
    const std::string opis = Pack(OpisKosztorysu(data));
    const std::string digest = Fingerprint(data);
    std::string status;
    std::int64_t needed = 0, room = 0;
    // Thrown inside the transaction, so that what the save wrote is rolled back.
    struct TOverQuota {};
    try {
        Write([&](TDbTx& tx) {
            TDbRow row;
            tx.One(
                "SELECT status, needed, room FROM lurax_save_v1($1::BIGINT, $2::TEXT, $3::BYTEA, $4::INT, $5::INT,"
                " $6::BYTEA, $7::BYTEA, $8::BYTEA, $9::BYTEA, $10::BIGINT, $11::BIGINT, $12::BIGINT, $13::BIGINT,"
                " $14::BIGINT)",
                {user, session, symbol, create ? 1 : 0, backup ? 1 : 0, TDbValue::Large(data), digest, opis, Now(),
                 WallMs(), WallMs() + lockTime_.count(), limits_.quota, kMaxBackups, kMaxRecent},
                row);
            status = row[0].Bytes();
            needed = row[1].Int();
            room = row[2].Int();
            if (status == "quota") throw TOverQuota{};
        });
    } catch (const TOverQuota&) {
        return TooLarge(507, "ELURAX_QUOTA",
                        "Brak miejsca na serwerze: przekroczony limit miejsca na kosztorysy użytkownika", needed, room);
    }
    if (status == "ok") return Answer("OK,size=" + std::to_string(data.size()));
    if (status == "missing") return Safe("Kosztorys nie istnieje");
    if (status == "locked") return Locked();
    return std::nullopt;
}

// The save's writes in its transaction; `entry` is the stored estimate (none: a new one).
void TStore::SaveIn(TDbTx& tx, std::int64_t user, const std::string& session, const std::string& symbol,
                    const TEntry* entry, bool backup, std::string_view data, const std::string& opis,
                    const std::string& digest) {
    const bool exists = entry != nullptr;
    // A repeated save (a retry after a lost answer) brings the same bytes again and makes no
    // second backup.
    const bool pushBackup = exists && backup && entry->dataSize > 0 && entry->digest != digest;
    const bool newRestore = !exists || backup;
    const auto dataSize = static_cast<std::int64_t>(data.size());
    const std::int64_t size = dataSize + (newRestore ? 0 : entry->restoreSize);
    if (pushBackup) PushBackup(tx, user, symbol);
    const std::int64_t value = PutValue(tx, user, data, digest);
    if (newRestore) RefValue(tx, value);
    if (exists) {
        tx.Exec("UPDATE est SET cur = $1, rest = $2, saved = $3, opis = $4, size = $5 WHERE uid = $6 AND symb = $7",
                {value, newRestore ? value : entry->rest, Now(), opis, size, user, symbol});
        DropValue(tx, entry->cur);
        if (newRestore) DropValue(tx, entry->rest);
    } else {
        tx.Exec("INSERT INTO est(uid, symb, cur, rest, saved, opis, size) VALUES($1, $2, $3, $3, $4, $5, $6)",
                {user, symbol, value, Now(), opis, size});
    }
    Touch(tx, user, symbol);
    // The session's own lock lasts from its latest save.
    tx.Exec("UPDATE elock SET expires = $1 WHERE uid = $2 AND symb = $3 AND session = $4",
            {WallMs() + lockTime_.count(), user, symbol, session});
}

TStoreResult TStore::Close(std::int64_t user, const std::string& session, const std::string& symbol, bool erase,
                           bool restore) {
    if (!ValidSymbol(symbol)) return Safe("Nieprawidłowy symbol kosztorysu");
    std::lock_guard guard(KeyMutex(user, symbol));
    if (LockedByOther(user, symbol, session)) return Locked();
    Write([&](TDbTx& tx) {
        if (erase) {
            DropEstimate(tx, user, symbol, true, rowLock_);
            return;
        }
        TEntry entry;
        if (!restore || !LoadIn(tx, user, symbol, entry, rowLock_) || entry.restoreSize == 0 || entry.rest == entry.cur)
            return;
        // The restore point's value becomes the present version again: its head is read for
        // the list's cells, nothing is copied.
        RefValue(tx, entry.rest);
        tx.Exec("UPDATE est SET cur = rest, saved = $1, opis = $2, size = $3 WHERE uid = $4 AND symb = $5",
                {Now(), Pack(StoredOpis(tx, kBytesTable, "data", kBytesKey, {entry.rest})), 2 * entry.restoreSize, user,
                 symbol});
        DropValue(tx, entry.cur);
    });
    DropLock(user, symbol);
    return Answer("OK");
}

TStoreResult TStore::Restore(std::int64_t user, const std::string& session, const std::string& symbol, int number) {
    if (!ValidSymbol(symbol)) return Safe("Nieprawidłowy symbol kosztorysu");
    std::lock_guard guard(KeyMutex(user, symbol));
    if (LockedByOther(user, symbol, session)) return Locked();
    bool found = false;
    Write([&](TDbTx& tx) {
        // The estimate's row first, as every writer takes it: two never wait for each other.
        TEntry entry;
        const bool exists = LoadIn(tx, user, symbol, entry, rowLock_);
        TDbRow row;
        found = tx.One(
            "SELECT b.cur, b.opis, v.size, v.digest FROM bak b JOIN val v ON v.id = b.cur"
            " WHERE b.uid = $1 AND b.symb = $2 AND b.num = $3",
            {user, symbol, number}, row);
        if (!found) return;
        const std::int64_t value = row[0].Int();
        const std::string opis = row[1].Bytes();
        const std::int64_t size = row[2].Int();
        // Referred to first: the backups trimmed below may include this one.
        RefValue(tx, value);
        // The replaced version is kept as a backup in its turn.
        if (exists && entry.dataSize > 0 && entry.digest != row[3].Bytes()) PushBackup(tx, user, symbol);
        if (exists) {  // the restore point stays
            tx.Exec("UPDATE est SET cur = $1, saved = $2, opis = $3, size = $4 WHERE uid = $5 AND symb = $6",
                    {value, Now(), opis, size + entry.restoreSize, user, symbol});
            DropValue(tx, entry.cur);
        } else {
            RefValue(tx, value);
            tx.Exec("INSERT INTO est(uid, symb, cur, rest, saved, opis, size) VALUES($1, $2, $3, $3, $4, $5, $6)",
                    {user, symbol, value, Now(), opis, 2 * size});
        }
        Touch(tx, user, symbol);
    });
    if (!found) return Safe("Nie ma kopii zapasowej nr " + std::to_string(number));
    return Answer("OK");
}

TStoreResult TStore::Delete(std::int64_t user, const std::string& session, const std::string& symbol, int backups) {
    if (!ValidSymbol(symbol)) return Safe("Nieprawidłowy symbol kosztorysu");
    if (backups != 0 && backups != 2) return Safe("Nieprawidłowy parametr usuwania kosztorysu");
    std::lock_guard guard(KeyMutex(user, symbol));
    if (LockedByOther(user, symbol, session)) return Locked();
    // 0: the estimate with its backups; 2: only the current version (it is about to be
    // written again), the backups stay.
    Write([&](TDbTx& tx) { DropEstimate(tx, user, symbol, backups == 0, rowLock_); });
    DropLock(user, symbol);
    return Answer("OK");
}

void TStore::ReleaseSession(const std::string& session) {
    lasting_.Transact([&](TDbTx& tx) { tx.Exec("DELETE FROM elock WHERE session = $1", {session}); });
}

void TStore::MoveLocks(const std::string& oldSession, const std::string& newSession) {
    lasting_.Transact([&](TDbTx& tx) {
        tx.Exec("UPDATE elock SET session = $1, expires = $2 WHERE session = $3",
                {newSession, WallMs() + lockTime_.count(), oldSession});
    });
}

void TStore::ReleaseAll() {
    lasting_.Transact([&](TDbTx& tx) { tx.Exec("DELETE FROM elock"); });
}

void TStore::ExtendLocks() {
    lasting_.Transact([&](TDbTx& tx) {
        tx.Exec("UPDATE elock SET expires = $1 WHERE expires < $1", {WallMs() + lockTime_.count()});
    });
}

void TStore::SweepLocks() {
    std::vector<TDbRow> stale;
    const std::int64_t now = WallMs();
    lasting_.Transact(
        [&](TDbTx& tx) { stale = tx.Query("SELECT DISTINCT session FROM elock WHERE expires < $1", {now}); }, false);
    for (const auto& r : stale) {
        if (alive_(r[0].Bytes())) continue;
        lasting_.Transact([&](TDbTx& tx) {
            tx.Exec("DELETE FROM elock WHERE session = $1 AND expires < $2", {r[0].Bytes(), now});
        });
    }
}

}  // namespace lurax::service
