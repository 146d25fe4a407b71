// Remote queries: a SELECT statement goes to the service with "runQuery" and its answer, an
// XML document, comes back as a memory stream. Answers are kept in a process-wide cache
// keyed by the MD5 of the statement text; the cache is also filled at start-up with answers
// the service prepares in advance ("getBuffer", on the prefetch thread).
// Threads: any thread may query (each through its own HTTP worker). The cache is guarded by
// its own lock; the last query key is kept per thread, so `UsunZBufora` removes the answer
// of the calling thread's last query. `ZwolnijBufory` runs on the main thread.
#pragma once

#include "core/Classes.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace lurax {

// Entries the cache keeps for queries; a new answer at or above it evicts the entries whose
// keys sort first.
inline constexpr std::size_t kNetBufferLimit = 10000;
// The largest prefetched entry taken into the cache.
inline constexpr std::size_t kNetBufferEntryLimit = 64u << 20;

// The result cache: key (upper-case text) -> answer document. A cached entry is never
// replaced.
class TNetBuffers {
public:
    using TData = std::shared_ptr<const std::string>;

    TData Find(const std::string& key) const;
    bool Contains(const std::string& key) const;
    // A query's answer: first evicts at or above the limit. False when the key was held.
    bool AddQuery(const std::string& key, std::string data);
    // A prefetched answer (not bounded by the limit). False when the key was held.
    bool AddPrefetched(const std::string& key, std::string data);
    bool Remove(const std::string& key);
    void Clear();
    std::size_t Count() const;
    void SetLimit(std::size_t limit);  // tests

private:
    mutable std::mutex mutex_;
    std::map<std::string, TData> entries_;
    std::size_t limit_ = kNetBufferLimit;
};

// The process-wide cache (made empty at the start of the online client).
TNetBuffers& NetBuffers();

// The cache key of a statement: the upper-case hexadecimal MD5 of its bytes.
std::string NetQueryKey(const std::string& statement);

// Sends the statement ("runQuery") and returns a copy of its answer, the caller owning it.
// With the cache in use a cached answer is copied out without a query (and the service is
// told with a posted "updateBuffer"), and a fresh answer is cached. Without waiting the
// query is posted and nothing is returned.
std::unique_ptr<TMemoryStream> WykonajZapytanie(const std::string& statement, bool useCache, bool wait, bool addUser);
// Removes the cached answer of the calling thread's last query, if any.
void UsunZBufora();
// The calling thread's last query key (empty before its first query).
std::string OstatniKluczZapytania();
void ClearLastQueryKey();

// The prefetch thread: fetches the list of archives ("getBuffer" "list"), then each archive
// (a zip) and puts every entry, named by a cache key, into the cache unless the key is
// held. Quiet, without error windows; a failure ends it silently. The archives are read in
// memory: nothing is written to disk.
class TNetThreadBuffers {
public:
    // Starts the prefetch at once and registers it as the running one (a previous one is
    // stopped first). The hook runs in the prefetch thread when it ends.
    static void Create(std::function<void(void*)> onTerminate = nullptr, void* hookData = nullptr);
    // True while a registered prefetch is still working.
    static bool Running();
    // Waits for the registered prefetch to end by itself (tests, start-up); false on time-out.
    static bool WaitFor(std::chrono::milliseconds timeout);
};

// Stops the prefetch (waiting for it) and empties the cache; a failure raises Exception
// "Błąd usuwania bufora".
void ZwolnijBufory();

}  // namespace lurax
