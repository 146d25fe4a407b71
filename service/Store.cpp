#include "Store.h"
#include "platform/Digest.h"

#include "Cipher.h"
#include "StoreOpis.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstring>
#include <ctime>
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

// A limit for a message: whole megabytes, or kilobytes below one (never "0 MB").
std::string SizeText(std::size_t bytes) {
    return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes >> 10) + " KB";
}

// The error document of a list: the mode comes from outside, so its bytes are made plain
// ASCII (control characters and bytes that are not UTF-8 would break the document).
std::string ListError(const std::string& message) {
    std::string text;
    for (unsigned char c : message) {
        if (c == '<') text += "&lt;";
        else if (c == '>') text += "&gt;";
        else if (c == '&') text += "&amp;";
        else if (c == '"') text += "&quot;";
        else if (c < 0x20 || c >= 0x7F) text += '?';
        else text += static_cast<char>(c);
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<q><h e=\"1\"><e>" + text +
           "</e><i></i><co/></h><d r=\"0\" a=\"0\"/></q>\n";
}

const char* const kKey = "uid = $1 AND symb = $2";

// The digest that tells a repeated save (the same bytes again) without reading the stored ones.
std::string Fingerprint(std::string_view bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_sha256(), nullptr) != 1) return {};
    return std::string(reinterpret_cast<const char*>(md), n);
}

}  // namespace

// What is known of a stored estimate without reading its bytes.
struct TStore::TEntry {
    std::int64_t dataSize = 0;
    std::int64_t restoreSize = 0;
    std::string saved;
    std::string digest;  // of the bytes; empty when written by an older version
};

namespace {

// Whether the estimate's stored bytes are those of the digest; an estimate stored before
// digests were kept is digested from the database, in pieces.
bool SameAsStored(TDbTx& tx, std::int64_t user, const std::string& symbol, const std::string& storedDigest,
                  const std::string& digest) {
    if (!storedDigest.empty()) return storedDigest == digest;
    return tx.Digest("est", "data", kKey, {user, symbol}) == digest;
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

// The bytes of one stored value, read into memory (the rare operations that rewrite them).
std::string ReadAll(TDbTx& tx, const std::string& table, const std::string& column, const std::string& where,
                    const TDbParams& params, bool& found) {
    std::string bytes;
    found = tx.ReadBytes(table, column, where, params, [&](std::size_t size) {
        bytes.resize(size);
        return bytes.data();
    });
    return bytes;
}

}  // namespace

TStore::TStore(TDb& lasting, std::function<bool(const std::string&)> alive, std::chrono::milliseconds lockTime,
               TStoreLimits limits)
    : lasting_(lasting), alive_(std::move(alive)), lockTime_(lockTime), limits_(limits) {}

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

bool TStore::Load(std::int64_t user, const std::string& symbol, TEntry& entry) {
    bool found = false;
    lasting_.Transact(
        [&](TDbTx& tx) {
            TDbRow row;
            // Sizes come from the values' headers: the bytes are not read.
            found = tx.One("SELECT length(data), length(restore), saved, digest FROM est WHERE uid = $1 AND symb = $2",
                           {user, symbol}, row);
            if (!found) return;
            entry.dataSize = row[0].Int();
            entry.restoreSize = row[1].Int();
            entry.saved = row[2].Bytes();
            entry.digest = row[3].Bytes();
        },
        false);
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
    lasting_.Transact([&](TDbTx& tx) {
        // Another service process on the same database may have taken it since.
        TDbRow row;
        const std::string now = tx.One("SELECT session FROM elock WHERE uid = $1 AND symb = $2", {user, symbol}, row)
                                    ? row[0].Bytes()
                                    : std::string();
        taken = now == seen;
        if (taken)
            tx.Exec(
                "INSERT INTO elock(uid, symb, session, expires) VALUES($1, $2, $3, $4)"
                " ON CONFLICT(uid, symb) DO UPDATE SET session = excluded.session, expires = excluded.expires",
                {user, symbol, session, WallMs() + lockTime_.count()});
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

std::int64_t TStore::UsageWithout(TDbTx& tx, std::int64_t user, const std::string& symbol) {
    TDbRow est, bak;
    tx.One("SELECT COALESCE(SUM(size), 0) FROM est WHERE uid = $1 AND symb <> $2", {user, symbol}, est);
    tx.One("SELECT COALESCE(SUM(size), 0) FROM bak WHERE uid = $1", {user}, bak);
    return est[0].Int() + bak[0].Int();
}

// The present version becomes the next numbered backup; two digits carry the number in
// the list, so numbers restart from 1 (oldest first) before they would pass 99.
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
    // Copied inside the database, with the description it was stored with.
    tx.Exec(
        "INSERT INTO bak(uid, symb, num, data, saved, opis, size)"
        " SELECT uid, symb, CAST($3 AS BIGINT), data, saved, opis, length(data) FROM est WHERE uid = $1 AND symb = $2",
        {user, symbol, next});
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
        Write([&](TDbTx& tx) {
            tx.Exec(
                "INSERT INTO est(uid, symb, data, restore, saved, opis, size, digest)"
                " VALUES($1, $2, $3, $3, $4, $5, 0, $6)",
                {user, symbol, std::string(), Now(), Pack(OpisKosztorysu({})), Fingerprint({})});
            Touch(tx, user, symbol);
        });
        return Answer("OK,created");
    }
    if (!exists) return Answer("not found");
    bool other = LockedByOther(user, symbol, session);
    if (lock && mode != "check") {
        if (other || !TakeLock(user, symbol, session)) return Locked();
        // The restore point: what the estimate was when it was taken for editing.
        Write([&](TDbTx& tx) {
            tx.Exec("UPDATE est SET restore = data, size = 2 * length(data) WHERE uid = $1 AND symb = $2",
                    {user, symbol});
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
            found = tx.One("SELECT saved FROM est WHERE uid = $1 AND symb = $2", {user, symbol}, row);
            if (!found) return;
            const std::string saved = row[0].Bytes();
            tx.ReadBytes("est", "data", kKey, {user, symbol}, [&](std::size_t size) {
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
        return Safe("Kosztorys jest za duży do zapisania na serwerze (największy: " + SizeText(limits_.maxEstimate) +
                    ")");
    std::lock_guard guard(KeyMutex(user, symbol));
    TEntry entry;
    const bool exists = Load(user, symbol, entry);
    if (!exists && !create) return Safe("Kosztorys nie istnieje");
    if (exists && LockedByOther(user, symbol, session)) return Locked();
    const std::string opis = Pack(OpisKosztorysu(data));
    const std::string digest = Fingerprint(data);
    bool overQuota = false;
    Write([&](TDbTx& tx) {
        // A repeated save (a retry after a lost answer) brings the same bytes again and
        // makes no second backup.
        const bool pushBackup =
            exists && backup && entry.dataSize > 0 && !SameAsStored(tx, user, symbol, entry.digest, digest);
        const bool newRestore = !exists || backup;
        const std::int64_t restoreSize = newRestore ? static_cast<std::int64_t>(data.size()) : entry.restoreSize;
        const auto size = static_cast<std::int64_t>(data.size()) + restoreSize;
        const std::int64_t backupSize = pushBackup ? entry.dataSize : 0;
        overQuota = UsageWithout(tx, user, symbol) + size + backupSize > limits_.quota;
        if (overQuota) return;
        if (pushBackup) PushBackup(tx, user, symbol);
        if (newRestore) {
            tx.Exec(
                "INSERT INTO est(uid, symb, data, restore, saved, opis, size, digest)"
                " VALUES($1, $2, $3, $4, $5, $6, $7, $8)"
                " ON CONFLICT(uid, symb) DO UPDATE SET data = excluded.data, restore = excluded.restore,"
                " saved = excluded.saved, opis = excluded.opis, size = excluded.size, digest = excluded.digest",
                {user, symbol, TDbValue::Large(data), TDbValue::Large(data), Now(), opis, size, digest});
            tx.FillLarge("est", "data", kKey, {user, symbol}, data);
            tx.FillLarge("est", "restore", kKey, {user, symbol}, data);
        } else {  // the restore point stays as it is: not written again
            tx.Exec(
                "UPDATE est SET data = $1, saved = $2, opis = $3, size = $4, digest = $5 WHERE uid = $6 AND symb = $7",
                {TDbValue::Large(data), Now(), opis, size, digest, user, symbol});
            tx.FillLarge("est", "data", kKey, {user, symbol}, data);
        }
        Touch(tx, user, symbol);
        // The session's own lock lasts from its latest save.
        tx.Exec("UPDATE elock SET expires = $1 WHERE uid = $2 AND symb = $3 AND session = $4",
                {WallMs() + lockTime_.count(), user, symbol, session});
    });
    if (overQuota) return Safe("Brak miejsca na serwerze: przekroczony limit miejsca na kosztorysy użytkownika");
    return Answer("OK,size=" + std::to_string(data.size()));
}

TStoreResult TStore::Close(std::int64_t user, const std::string& session, const std::string& symbol, bool erase,
                           bool restore) {
    if (!ValidSymbol(symbol)) return Safe("Nieprawidłowy symbol kosztorysu");
    std::lock_guard guard(KeyMutex(user, symbol));
    if (LockedByOther(user, symbol, session)) return Locked();
    TEntry entry;
    const bool exists = Load(user, symbol, entry);
    Write([&](TDbTx& tx) {
        if (erase) {
            for (const char* table : {"est", "bak", "rec"})
                tx.Exec(std::string("DELETE FROM ") + table + " WHERE uid = $1 AND symb = $2", {user, symbol});
        } else if (restore && exists && entry.restoreSize > 0) {
            // The restore point is copied inside the database: its bytes are read only in
            // pieces for their digest, and its head for the list's cells.
            const std::string digest = tx.Digest("est", "restore", kKey, {user, symbol});
            if (!digest.empty() && !SameAsStored(tx, user, symbol, entry.digest, digest))
                tx.Exec(
                    "UPDATE est SET data = restore, saved = $1, opis = $2, size = 2 * length(restore), digest = $3"
                    " WHERE uid = $4 AND symb = $5",
                    {Now(), Pack(StoredOpis(tx, "est", "restore", kKey, {user, symbol})), digest, user, symbol});
        }
    });
    DropLock(user, symbol);
    return Answer("OK");
}

TStoreResult TStore::Restore(std::int64_t user, const std::string& session, const std::string& symbol, int number) {
    if (!ValidSymbol(symbol)) return Safe("Nieprawidłowy symbol kosztorysu");
    std::lock_guard guard(KeyMutex(user, symbol));
    if (LockedByOther(user, symbol, session)) return Locked();
    TEntry entry;
    const bool exists = Load(user, symbol, entry);
    bool found = false;
    Write([&](TDbTx& tx) {
        TDbRow row;
        found = tx.One("SELECT opis FROM bak WHERE uid = $1 AND symb = $2 AND num = $3", {user, symbol, number}, row);
        if (!found) return;
        const std::string opis = row[0].Bytes();
        const std::string data =
            ReadAll(tx, "bak", "data", "uid = $1 AND symb = $2 AND num = $3", {user, symbol, number}, found);
        const std::string digest = Fingerprint(data);
        // The replaced version is kept as a backup in its turn.
        if (exists && entry.dataSize > 0 && !SameAsStored(tx, user, symbol, entry.digest, digest))
            PushBackup(tx, user, symbol);
        if (exists) {  // the restore point stays
            tx.Exec(
                "UPDATE est SET data = $1, saved = $2, opis = $3, size = $4, digest = $5 WHERE uid = $6 AND symb = $7",
                {TDbValue::Large(data), Now(), opis, static_cast<std::int64_t>(data.size()) + entry.restoreSize, digest,
                 user, symbol});
        } else {
            tx.Exec(
                "INSERT INTO est(uid, symb, data, restore, saved, opis, size, digest)"
                " VALUES($1, $2, $3, $4, $5, $6, $7, $8)",
                {user, symbol, TDbValue::Large(data), TDbValue::Large(data), Now(), opis,
                 static_cast<std::int64_t>(2 * data.size()), digest});
            tx.FillLarge("est", "restore", kKey, {user, symbol}, data);
        }
        tx.FillLarge("est", "data", kKey, {user, symbol}, data);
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
    Write([&](TDbTx& tx) {
        // 0: the estimate with its backups; 2: only the current version (it is about to be
        // written again), the backups stay.
        for (const char* table : {"est", "rec", "bak"}) {
            if (backups == 2 && std::string(table) == "bak") continue;
            tx.Exec(std::string("DELETE FROM ") + table + " WHERE uid = $1 AND symb = $2", {user, symbol});
        }
    });
    DropLock(user, symbol);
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
    std::vector<TDbRow> found;
    auto query = [&](const char* sql, const TDbParams& params) {
        lasting_.Transact([&](TDbTx& tx) { found = tx.Query(sql, params); }, false);
    };
    if (mode == "std") {
        query("SELECT symb, saved, opis FROM est WHERE uid = $1 ORDER BY symb", {user});
        for (const auto& r : found) add(r[0].Bytes() + ".LUR", r[1].Bytes(), r[2].Bytes());
    } else if (mode == "ost") {
        query(
            "SELECT e.symb, e.saved, e.opis FROM rec r JOIN est e ON e.uid = r.uid AND e.symb = r.symb"
            " WHERE r.uid = $1 ORDER BY r.used DESC",
            {user});
        for (const auto& r : found) add(r[0].Bytes() + ".LUR", r[1].Bytes(), r[2].Bytes());
    } else if (mode == "pop" && !symbol.empty()) {
        query("SELECT num, saved, opis FROM bak WHERE uid = $1 AND symb = $2 ORDER BY num", {user, symbol});
        for (const auto& r : found) {
            char ext[8];
            std::snprintf(ext, sizeof ext, ".B%02d", static_cast<int>(r[0].Int() % 100));
            add(symbol + ext, r[1].Bytes(), r[2].Bytes());
        }
    } else if (mode == "pop") {
        // Estimates that have backups, described by their newest backup.
        query(
            "SELECT b.symb, b.saved, b.opis FROM bak b WHERE b.uid = $1 AND b.num ="
            " (SELECT MAX(num) FROM bak c WHERE c.uid = b.uid AND c.symb = b.symb) ORDER BY b.symb",
            {user});
        for (const auto& r : found) add(r[0].Bytes() + ".LUR", r[1].Bytes(), r[2].Bytes());
    } else {
        return ListError("Nieznany rodzaj listy: " + mode);
    }
    std::string columns;
    for (int i = 0; i < kListCells; ++i) columns += "<c t=\"string\" s=\"255\">C" + std::to_string(i) + "</c>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<q><h e=\"0\"><e></e><i></i><co>" + columns +
           "</co></h><d r=\"" + std::to_string(count) + "\" a=\"" + std::to_string(count) + "\">" + rows + "</d></q>\n";
}

std::vector<std::string> TStore::Recent(std::int64_t user) {
    std::vector<std::string> symbols;
    lasting_.Transact(
        [&](TDbTx& tx) {
            for (const auto& r : tx.Query("SELECT symb FROM rec WHERE uid = $1 ORDER BY used DESC", {user}))
                symbols.push_back(r[0].Bytes());
        },
        false);
    return symbols;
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
