/*
 * Keeps two tables through short transactions: lfail, with a failure count and the time of the
 * last failure per key, and lknown, with the time a key was last marked. Decay is worked out when
 * a row is read, and only a further failure writes the reduced count back. Pauses are therefore
 * derived from stored times and no timer runs. Sweep removes rows that have run out.
 */
#include "LoginCounts.h"

#include <algorithm>

namespace lurax::service {
namespace {

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::chrono::seconds TLoginCounts::PauseAfter(int count, int free, std::chrono::seconds maxPause) {
    // The clamp limits the pause to 64 s even under a larger maxPause. With free = 3, counts 3, 4
    // and 6 give 1 s, 2 s and 8 s.
    const int doublings = std::clamp(count - free, 0, 6);
    return std::min<std::chrono::seconds>(std::chrono::seconds(1LL << doublings), maxPause);
}

// When the key has no row, `row` stays as the caller made it, so a fresh TRow reads as zero
// failures.
bool TLoginCounts::Read(TDbTx& tx, const std::string& key, TRow& row, bool forUpdate) {
    // Two processes counting one key at once take turns on its row (PostgreSQL); SQLite's
    // writer is alone anyway.
    const bool pg = db_.Dialect() == "postgresql";
    TDbRow found;
    if (!tx.One(std::string("SELECT n, last FROM lfail WHERE k = $1") + (forUpdate && pg ? " FOR UPDATE" : ""), {key},
                found))
        return false;
    row.count = static_cast<int>(found[0].Int());
    row.last = found[1].Int();
    return true;
}

TLoginCounts::TRow TLoginCounts::Decayed(TRow row, std::int64_t now) const {
    if (row.count <= 0 || now <= row.last || decayMs_ <= 0) return row;
    const std::int64_t periods = (now - row.last) / decayMs_;
    if (periods <= 0) return row;
    row.count = periods >= row.count ? 0 : row.count - static_cast<int>(periods);
    // Moves on by whole periods only, so the started one still counts. With a decay of 60 s, count
    // 5 and last 0, at 150 s two periods have passed: the count is 3 and last is 120 s.
    row.last += periods * decayMs_;
    return row;
}

bool TLoginCounts::Paused(const std::string& key, int free, std::chrono::seconds maxPause) {
    TRow row;
    bool found = false;
    db_.Transact([&](TDbTx& tx) { found = Read(tx, key, row, false); }, false);
    if (!found) return false;
    const std::int64_t now = NowMs();
    // Kept before Decayed moves it on; measured from the moved time, the pause would begin again
    // with each decay period.
    const std::int64_t last = row.last;
    row = Decayed(row, now);
    if (row.count < free) return false;
    return now - last <
           std::chrono::duration_cast<std::chrono::milliseconds>(PauseAfter(row.count, free, maxPause)).count();
}

int TLoginCounts::Count(const std::string& key) {
    TRow row;
    db_.Transact([&](TDbTx& tx) { Read(tx, key, row, false); }, false);
    return Decayed(row, NowMs()).count;
}

int TLoginCounts::Fail(const std::string& key) {
    int count = 0;
    // Reading, decaying and writing share one transaction, so the row lock holds until the new
    // count is stored. Storing `now` also restarts the decay from this failure.
    db_.Transact([&](TDbTx& tx) {
        const std::int64_t now = NowMs();
        TRow row;
        Read(tx, key, row, true);
        row = Decayed(row, now);
        count = row.count + 1;
        tx.Exec(
            "INSERT INTO lfail(k, n, last) VALUES($1, $2, $3)"
            " ON CONFLICT(k) DO UPDATE SET n = excluded.n, last = excluded.last",
            {key, count, now});
    });
    return count;
}

void TLoginCounts::Forget(const std::string& key) {
    db_.Transact([&](TDbTx& tx) { tx.Exec("DELETE FROM lfail WHERE k = $1", {key}); });
}

void TLoginCounts::MarkKnown(const std::string& key) {
    db_.Transact([&](TDbTx& tx) {
        tx.Exec("INSERT INTO lknown(k, at) VALUES($1, $2) ON CONFLICT(k) DO UPDATE SET at = excluded.at",
                {key, NowMs()});
    });
}

// Age is not looked at: a key stays known until Sweep removes it, and asking does not renew it.
bool TLoginCounts::Known(const std::string& key) {
    bool known = false;
    db_.Transact(
        [&](TDbTx& tx) {
            TDbRow row;
            known = tx.One("SELECT 1 FROM lknown WHERE k = $1", {key}, row);
        },
        false);
    return known;
}

void TLoginCounts::Sweep(std::chrono::hours keepKnown) {
    const std::int64_t now = NowMs();
    // A count of n has decayed to nothing n periods after its last failure; no count that
    // earns a pause lasts more than a few hundred.
    db_.Transact([&](TDbTx& tx) {
        // With n = 3, a decay of 60 s and last at 0, the row goes once 180 s have passed, when
        // Decayed already gives 0.
        tx.Exec("DELETE FROM lfail WHERE last + n * $1 < $2", {decayMs_, now});
        tx.Exec("DELETE FROM lknown WHERE at < $1",
                {now - std::chrono::duration_cast<std::chrono::milliseconds>(keepKnown).count()});
    });
}

}  // namespace lurax::service
