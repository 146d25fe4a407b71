// Remote queries and the result cache.
#include "net/net_Query.h"

#include "core/CpLiteral.h"
#include "net/net.h"
#include "net/netcrypt.h"

#include <mutex>
#include <set>
#include <utility>

namespace lurax {
namespace {

thread_local std::string lastKey;

std::unique_ptr<TMemoryStream> StreamOf(const std::string& data) {
    auto stream = std::make_unique<TMemoryStream>();
    if (!data.empty()) stream->WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
    stream->SetPosition(0);
    return stream;
}

// Keys whose use is reported by a request still queued or under way.
std::mutex pendingMutex;
std::set<std::string>& PendingUpdates() {
    static auto* keys = new std::set<std::string>;  // never destroyed: late workers free requests
    return *keys;
}

// The report of a key's use; the key may be reported again once this one is gone.
class TUpdateBufferRequest final : public TNetRequest {
public:
    explicit TUpdateBufferRequest(std::string key) : TNetRequest("updateBuffer"), key_(std::move(key)) {}
    ~TUpdateBufferRequest() override {
        std::lock_guard lock(pendingMutex);
        PendingUpdates().erase(key_);
    }
    TUpdateBufferRequest(const TUpdateBufferRequest&) = delete;
    TUpdateBufferRequest& operator=(const TUpdateBufferRequest&) = delete;

private:
    std::string key_;
};

// One report per key waits at a time: a run over a large estimate answers the same queries
// from the cache hundreds of thousands of times, and a report posted for each would queue
// them all ahead of the thread's next request (a save waited behind them for hours).
void PostUpdateBuffer(const std::string& key) {
    {
        std::lock_guard lock(pendingMutex);
        if (!PendingUpdates().insert(key).second) return;
    }
    auto update = std::make_unique<TUpdateBufferRequest>(key);
    update->AddField("upbuffer", key);
    update->Quiet = true;
    update->NoErrorWindow = true;
    TNetRequest::Post(std::move(update));
}

}  // namespace

// ---- TNetBuffers

TNetBuffers::TData TNetBuffers::Find(const std::string& key) const {
    std::lock_guard lock(mutex_);
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : it->second;
}

bool TNetBuffers::Contains(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return entries_.count(key) > 0;
}

bool TNetBuffers::AddQuery(const std::string& key, std::string data) {
    std::lock_guard lock(mutex_);
    if (entries_.count(key)) return false;
    while (!entries_.empty() && entries_.size() >= limit_) entries_.erase(entries_.begin());
    entries_.emplace(key, std::make_shared<const std::string>(std::move(data)));
    return true;
}

bool TNetBuffers::AddPrefetched(const std::string& key, std::string data) {
    std::lock_guard lock(mutex_);
    return entries_.emplace(key, std::make_shared<const std::string>(std::move(data))).second;
}

bool TNetBuffers::Remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    return entries_.erase(key) > 0;
}

void TNetBuffers::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

std::size_t TNetBuffers::Count() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void TNetBuffers::SetLimit(std::size_t limit) {
    std::lock_guard lock(mutex_);
    limit_ = limit == 0 ? 1 : limit;
}

TNetBuffers& NetBuffers() {
    static auto* buffers = new TNetBuffers;  // never destroyed: the prefetch may outlive main
    return *buffers;
}

// ---- Queries

std::string NetQueryKey(const std::string& statement) { return MD5Hex(statement); }

std::unique_ptr<TMemoryStream> WykonajZapytanie(const std::string& statement, bool useCache, bool wait, bool addUser) {
    const std::string key = NetQueryKey(statement);
    lastKey = key;
    if (useCache) {
        if (const auto cached = NetBuffers().Find(key)) {
            PostUpdateBuffer(key);
            return StreamOf(*cached);
        }
    }
    auto request = std::make_unique<TNetRequest>("runQuery");
    request->AddField("query", statement);
    request->AddField("buffer", useCache ? "0" : "1");
    if (addUser) request->AddField("add", "1");
    if (!wait) {
        TNetRequest::Post(std::move(request));
        return nullptr;
    }
    request->Execute();
    TMemoryStream& answer = request->Answer();
    std::string data(answer.Memory(), static_cast<std::size_t>(answer.Size()));
    auto result = StreamOf(data);
    if (useCache) NetBuffers().AddQuery(key, std::move(data));
    return result;
}

void UsunZBufora() {
    if (!lastKey.empty()) NetBuffers().Remove(lastKey);
}

std::string OstatniKluczZapytania() { return lastKey; }

void ClearLastQueryKey() { lastKey.clear(); }

}  // namespace lurax
