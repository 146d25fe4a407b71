// Failed sign-ins and the names known at an address, kept in the volatile tables: in memory
// beside an SQLite store, in PostgreSQL where several service processes share one store, so
// that a guesser who goes from one process to another meets the same pauses, and an owner
// known at an address by one process is known there by all. A count forgives: one failure is
// forgotten for each decay period without another. Times are wall clock milliseconds, which
// all processes share. Keys are opaque bytes chosen by the caller. Any thread.
#pragma once

#include "Db.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace lurax::service {

class TLoginCounts {
public:
    TLoginCounts(TDb& db, std::chrono::seconds decay) : db_(db), decayMs_(decay.count() * 1000) {}

    // Whether the key failed `free` times or more and its pause (doubling from 1 s with each
    // further failure, at most `maxPause`) has not yet passed since its last failure.
    bool Paused(const std::string& key, int free, std::chrono::seconds maxPause);
    // The failures of the key left after the decay.
    int Count(const std::string& key);
    // Counts one more failure; the count after it.
    int Fail(const std::string& key);
    void Forget(const std::string& key);
    // A name signed in at an address: noted, and asked after.
    void MarkKnown(const std::string& key);
    bool Known(const std::string& key);
    // Drops what no longer counts: failures decayed to nothing, names not seen for `keepKnown`.
    void Sweep(std::chrono::hours keepKnown = std::chrono::hours(24 * 30));

    // The pause that `count` failures earn past `free`.
    static std::chrono::seconds PauseAfter(int count, int free, std::chrono::seconds maxPause);

private:
    struct TRow {
        int count = 0;
        std::int64_t last = 0;
    };
    bool Read(TDbTx& tx, const std::string& key, TRow& row, bool forUpdate);
    // The count left of a row at `now`, and the time of its last failure moved on by what decayed.
    TRow Decayed(TRow row, std::int64_t now) const;

    TDb& db_;
    std::int64_t decayMs_;
};

}  // namespace lurax::service
