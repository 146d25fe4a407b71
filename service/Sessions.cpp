#include "Sessions.h"

#include "Log.h"

#include <openssl/rand.h>

#include <map>
#include <stdexcept>
#include <vector>

namespace lurax::service {

namespace {
// A session touched within this time is not written again (fewer writes under load).
constexpr std::int64_t kTouchGrainMs = 1000;
}  // namespace

std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1) throw std::runtime_error("no random source");
    static const char* hex = "0123456789ABCDEF";
    std::string text;
    for (unsigned char b : buffer) {
        text += hex[b >> 4];
        text += hex[b & 15];
    }
    return text;
}

TSessions::TSessions(TDb& db, std::chrono::seconds ttl, int maxAnonymous, std::chrono::seconds anonTtl)
    : db_(db), ttl_(ttl), anonTtl_(std::min(anonTtl, ttl)), maxAnonymous_(maxAnonymous) {}

std::int64_t TSessions::NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t TSessions::AliveSince() const {
    return NowMs() - std::chrono::duration_cast<std::chrono::milliseconds>(ttl_).count();
}

std::string TSessions::Create(const std::string& address) {
    std::string id = RandomHex(20);
    bool refused = false, pushedOut = false;
    db_.Transact([&](TDbTx& tx) {
        pushedOut = false;
        // The count is kept per address, so a new session costs the same however many exist.
        TDbRow row;
        if (tx.One("SELECT n FROM anon WHERE addr = $1", {address}, row) && row[0].Int() >= maxAnonymous_) {
            // The address is at its cap: its oldest session that never signed in makes room
            // (a flood from one address pushes out only its own, and never locks it out).
            TDbRow oldest;
            refused =
                !tx.One("SELECT id FROM sess WHERE addr = $1 AND uid = 0 ORDER BY last_use LIMIT 1", {address}, oldest);
            if (refused) return;
            Drop(tx, oldest[0].Bytes());
            pushedOut = true;
        }
        tx.Exec("INSERT INTO anon(addr, n) VALUES($1, 1) ON CONFLICT(addr) DO UPDATE SET n = anon.n + 1", {address});
        tx.Exec("INSERT INTO sess(id, last_use, uid, addr) VALUES($1, $2, 0, $3)",
                {std::string(id), NowMs(), std::string(address)});
    });
    if (pushedOut)
        LogEvent("session", "a session without a signed-in user of the address " + LogSafe(address, 64) +
                                " was pushed out by a new one (" + std::to_string(maxAnonymous_) +
                                " such sessions per address)");
    if (refused)
        LogEvent("session", "a new session of the address " + LogSafe(address, 64) + " was refused (" +
                                std::to_string(maxAnonymous_) + " sessions of signed-in users per address)");
    return refused ? std::string() : id;
}

TSessionCheck TSessions::Touch(const std::string& id, std::int64_t* user) {
    if (user) *user = 0;
    if (id.empty()) return TSessionCheck::Missing;
    TSessionCheck check = TSessionCheck::Unknown;
    const std::int64_t now = NowMs();
    // Mostly the session is alive and was touched a moment ago: one read answers, with no
    // transaction to wait for. Otherwise the write below reads it again.
    TDbRow seen;
    if (db_.Dialect() == "postgresql") {
        const std::int64_t alive = AliveSince();
        // One statement reads the session and moves its time on when that is due, so that
        // a request after a pause (a user's next save, minutes later) waits for one round
        // trip here as well, not for a transaction of three. The read beside the update
        // sees the row as it was before it, hence the update's row first.
        if (!db_.WriteOne("WITH t AS (UPDATE sess SET last_use = $2 WHERE id = $1 AND last_use >= $3 AND "
                          "last_use < $4 RETURNING uid, last_use) "
                          "SELECT uid, last_use FROM t UNION ALL "
                          "SELECT uid, last_use FROM sess WHERE id = $1 AND NOT EXISTS (SELECT 1 FROM t)",
                          {id, now, alive, now - kTouchGrainMs}, seen))
            return check;
        if (seen[1].Int() >= alive) {
            if (user) *user = seen[0].Int();
            return TSessionCheck::Valid;
        }
        Remove(id);
        return check;
    }
    if (!db_.ReadOne("SELECT uid, last_use FROM sess WHERE id = $1", {id}, seen)) return check;
    if (seen[1].Int() >= AliveSince() && now - seen[1].Int() <= kTouchGrainMs) {
        if (user) *user = seen[0].Int();
        return TSessionCheck::Valid;
    }
    db_.Transact([&](TDbTx& tx) {
        TDbRow row;
        if (!tx.One("SELECT uid, last_use FROM sess WHERE id = $1", {id}, row)) return;
        if (row[1].Int() < AliveSince()) {
            Drop(tx, id);
            return;
        }
        if (now - row[1].Int() > kTouchGrainMs) tx.Exec("UPDATE sess SET last_use = $1 WHERE id = $2", {now, id});
        if (user) *user = row[0].Int();
        check = TSessionCheck::Valid;
    });
    return check;
}

std::string TSessions::Renew(const std::string& oldId, const std::string& address) {
    Remove(oldId);
    return Create(address);
}

void TSessions::Remove(const std::string& id) {
    db_.Transact([&](TDbTx& tx) { Drop(tx, id); });
}

void TSessions::Drop(TDbTx& tx, const std::string& id) {
    // One statement takes the row: of two processes dropping a session, one counts it.
    TDbRow row;
    if (!tx.One("DELETE FROM sess WHERE id = $1 RETURNING uid, addr", {id}, row)) return;
    if (row[0].Int() == 0) tx.Exec("UPDATE anon SET n = n - 1 WHERE addr = $1 AND n > 0", {row[1].Bytes()});
}

bool TSessions::Alive(const std::string& id) {
    bool alive = false;
    db_.Transact(
        [&](TDbTx& tx) {
            TDbRow row;
            alive = tx.One("SELECT 1 FROM sess WHERE id = $1 AND last_use >= $2", {id, AliveSince()}, row);
        },
        false);
    return alive;
}

void TSessions::ExpireAll() {
    db_.Transact([&](TDbTx& tx) {
        tx.Exec("DELETE FROM sess");
        tx.Exec("DELETE FROM anon");
    });
}

std::size_t TSessions::Count() {
    std::size_t count = 0;
    db_.Transact(
        [&](TDbTx& tx) {
            TDbRow row;
            tx.One("SELECT COUNT(*) FROM sess", {}, row);
            count = static_cast<std::size_t>(row[0].Int());
        },
        false);
    return count;
}

void TSessions::Sweep() {
    const std::int64_t since = AliveSince();
    const std::int64_t anonymousSince =
        NowMs() - std::chrono::duration_cast<std::chrono::milliseconds>(anonTtl_).count();
    db_.Transact([&](TDbTx& tx) {
        // Sessions that never signed in go after a few minutes.
        // The rows deleted are the ones counted off (another process may sweep at once).
        std::map<std::string, std::int64_t> gone;
        for (const auto& r :
             tx.Query("DELETE FROM sess WHERE last_use < $1 OR (uid = 0 AND last_use < $2) RETURNING addr, uid",
                      {since, anonymousSince}))
            if (r[1].Int() == 0) ++gone[r[0].Bytes()];
        for (const auto& [addr, n] : gone)
            tx.Exec("UPDATE anon SET n = CASE WHEN n > $1 THEN n - $1 ELSE 0 END WHERE addr = $2", {n, addr});
        tx.Exec("DELETE FROM anon WHERE n = 0");
    });
}

std::int64_t TSessions::UserOf(const std::string& id) {
    std::int64_t user = 0;
    db_.Transact(
        [&](TDbTx& tx) {
            TDbRow row;
            if (tx.One("SELECT uid FROM sess WHERE id = $1", {id}, row)) user = row[0].Int();
        },
        false);
    return user;
}

std::int64_t TSessions::LiveUserOf(const std::string& id) {
    std::int64_t user = 0;
    db_.Transact(
        [&](TDbTx& tx) {
            TDbRow row;
            if (tx.One("SELECT uid FROM sess WHERE id = $1 AND last_use >= $2", {id, AliveSince()}, row))
                user = row[0].Int();
        },
        false);
    return user;
}

void TSessions::SetChallenge(const std::string& id, std::int64_t userId, const std::string& name,
                             const std::string& challenge) {
    const std::int64_t end = NowMs() + std::chrono::duration_cast<std::chrono::milliseconds>(kChallengeTtl).count();
    db_.Transact([&](TDbTx& tx) {
        tx.Exec("UPDATE sess SET challenge = $1, ch_uid = $2, ch_name = $3, ch_end = $4 WHERE id = $5",
                {challenge, userId, name, end, id});
    });
}

bool TSessions::Confirm(const std::string& id, const std::string& challenge, const std::string& name,
                        std::int64_t& userId) {
    if (challenge.empty()) return false;
    bool confirmed = false;
    db_.Transact([&](TDbTx& tx) {
        TDbRow s;
        if (!tx.One("SELECT uid, uname, challenge, ch_uid, ch_name, ch_end, used_ch FROM sess WHERE id = $1", {id}, s))
            return;
        const std::string held = s[2].Bytes();
        if (s[2].IsNull() || held.empty()) {
            if (s[0].Int() != 0 && s[6].Bytes() == challenge && s[1].Bytes() == name) {
                userId = s[0].Int();
                confirmed = true;
            }
            return;
        }
        const bool match = held == challenge && s[4].Bytes() == name && NowMs() <= s[5].Int();
        // Single use, matched or not.
        if (!match) {
            tx.Exec("UPDATE sess SET challenge = NULL WHERE id = $1", {id});
            return;
        }
        // Taken in one statement, only as it was read: of two passes with it, one binds.
        TDbRow bound;
        if (!tx.One("UPDATE sess SET uid = ch_uid, uname = ch_name, used_ch = challenge, challenge = NULL"
                    " WHERE id = $1 AND challenge = $2 RETURNING uid",
                    {id, challenge}, bound))
            return;
        // A signed-in session no longer counts against its address.
        if (s[0].Int() == 0)
            tx.Exec("UPDATE anon SET n = n - 1 WHERE addr = (SELECT addr FROM sess WHERE id = $1) AND n > 0", {id});
        userId = s[3].Int();
        confirmed = true;
    });
    return confirmed;
}

}  // namespace lurax::service
