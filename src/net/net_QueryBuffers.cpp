// The prefetch of prepared answers at start-up, and the release of the result cache.
#include "net/net_Query.h"

#include "core/CpLiteral.h"
#include "core/WatekPracy.h"
#include "core/ext_Tekst.h"
#include "net/net.h"

#include <zip.h>

#include <atomic>
#include <condition_variable>
#include <thread>

namespace lurax {
namespace {

// Archive names the service may give: they stay plain names.
bool PlainName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '.' && c != '-') return false;
    // Both of these pass the character test above, so they need a test of their own.
    return name != "." && name != "..";
}

// An entry's name without folders, upper-cased: the cache key it serves.
std::string EntryKey(const char* name) {
    // A null name becomes an empty key, which TakeEntry skips.
    std::string base = name ? name : "";
    const auto slash = base.find_last_of("/\\");
    // "dir/0a1f" gives "0A1F", the letter case NetQueryKey produces; a folder entry, ending in a
    // slash, gives an empty key.
    if (slash != std::string::npos) base = base.substr(slash + 1);
    for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return base;
}

class TPrefetch {
public:
    TPrefetch(std::function<void(void*)> hook, void* data) : hook_(std::move(hook)), data_(data) {
        // The thread starts in the constructor's body, when all members exist, because Run may use
        // the mutex and the condition variable at once.
        thread_ = std::thread([this] { Run(); });
    }
    ~TPrefetch() {
        // The flag is looked at between archives and between entries; it does not itself cut short
        // a request under way, so the join may last as long as that request.
        terminated_ = true;
        DolaczWatek(thread_);
    }
    bool Done() const { return done_; }
    bool WaitFor(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return doneCv_.wait_for(lock, timeout, [this] { return done_.load(); });
    }

private:
    void Run() {
        try {
            Execute();
        } catch (...) {
            // The prefetch fails silently: what it stored stays in the cache.
        }
        // The hook has a guard of its own, so it runs after a failed prefetch too, and an
        // exception from it cannot leave the thread function, which would end the process.
        try {
            if (hook_) hook_(data_);
        } catch (...) {}
        {
            // Although done_ is atomic, it is set under the mutex: otherwise a waiter that has
            // just tested it, but does not sleep yet, would miss the notification. It follows the
            // hook, so the prefetch counts as running until the hook has returned.
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        doneCv_.notify_all();
    }

    std::string Fetch(const std::string& what) {
        TNetRequest request("getBuffer");
        request.AddField("getbuffer", what);
        request.Quiet = true;
        request.NoErrorWindow = true;
        request.Execute();
        TMemoryStream& answer = request.Answer();
        return std::string(answer.Memory(), static_cast<std::size_t>(answer.Size()));
    }

    void Execute() {
        std::string names;
        {
            TNetRequest list("getBuffer");
            list.AddField("getbuffer", "list");
            list.Quiet = true;
            list.NoErrorWindow = true;
            list.Execute();
            names = list.ReadText();
        }
        std::string::size_type start = 0;
        // Names are separated by semicolons: "a; b;;c" takes "a" and "b" and stops at the empty
        // name, so "c" is not fetched. A trailing semicolon makes start equal to the size, which
        // find and substr still accept.
        while (!terminated_ && start <= names.size()) {
            const auto pos = names.find(';', start);
            const std::string name =
                BezBialychWokol(names.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
            if (name.empty()) break;  // an empty name ends the list
            if (PlainName(name)) {
                const std::string archive = Fetch(name);
                if (terminated_) break;
                if (!archive.empty()) TakeArchive(archive);
            }
            if (pos == std::string::npos) break;
            start = pos + 1;
        }
    }

    void TakeArchive(const std::string& bytes) {
        zip_error_t error;
        zip_error_init(&error);
        // The 0 leaves the buffer with the caller: libzip reads the bytes in place, so they must
        // outlive the archive, which is closed before this method returns.
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        if (!source) {
            zip_error_fini(&error);
            return;
        }
        zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
        zip_error_fini(&error);
        if (!archive) {
            // Only a successful open hands the source over to the archive; after a failed one it
            // must be freed here.
            zip_source_free(source);
            return;
        }
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        for (zip_int64_t i = 0; i < count && !terminated_; ++i) TakeEntry(archive, static_cast<zip_uint64_t>(i));
        zip_discard(archive);
    }

    void TakeEntry(zip_t* archive, zip_uint64_t index) {
        const std::string key = EntryKey(zip_get_name(archive, index, 0));
        // Testing the key first spares unpacking an answer already held. A query may still store
        // the key meanwhile, and then AddPrefetched keeps the query's answer.
        if (key.empty() || NetBuffers().Contains(key)) return;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) return;
        // The size is checked before the buffer is allocated from it.
        if (stat.size == 0 || stat.size > kNetBufferEntryLimit) return;
        zip_file_t* file = zip_fopen_index(archive, index, 0);
        if (!file) return;
        std::string content(static_cast<std::size_t>(stat.size), '\0');
        const zip_int64_t read = zip_fread(file, content.data(), stat.size);
        zip_fclose(file);
        if (read != static_cast<zip_int64_t>(stat.size)) return;  // damaged: skipped
        NetBuffers().AddPrefetched(key, std::move(content));
    }

    std::function<void(void*)> hook_;
    void* data_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> done_{false};
    std::mutex mutex_;
    std::condition_variable doneCv_;
    std::thread thread_;
};

std::mutex prefetchMutex;
std::unique_ptr<TPrefetch> prefetch;

// The pointer is moved out under the lock but destroyed outside it, so that Running(), even when
// called from the hook, does not block on the mutex while the thread is joined.
void StopPrefetch() {
    std::unique_ptr<TPrefetch> running;
    {
        std::lock_guard lock(prefetchMutex);
        running = std::move(prefetch);
    }
    running.reset();  // terminates and waits
}

}  // namespace

void TNetThreadBuffers::Create(std::function<void(void*)> onTerminate, void* hookData) {
    StopPrefetch();
    auto next = std::make_unique<TPrefetch>(std::move(onTerminate), hookData);
    std::lock_guard lock(prefetchMutex);
    prefetch = std::move(next);
}

bool TNetThreadBuffers::Running() {
    std::lock_guard lock(prefetchMutex);
    return prefetch && !prefetch->Done();
}

bool TNetThreadBuffers::WaitFor(std::chrono::milliseconds timeout) {
    std::lock_guard lock(prefetchMutex);
    return !prefetch || prefetch->WaitFor(timeout);
}

void ZwolnijBufory() {
    try {
        // The thread must have ended before the cache is emptied, or it could put further entries
        // into it afterwards.
        StopPrefetch();
        NetBuffers().Clear();
    } catch (...) {
        throw Exception("Błąd usuwania bufora"_cp);
    }
}

}  // namespace lurax
