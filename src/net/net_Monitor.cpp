/*
 * Counts requests and socket bytes for the whole process and passes the reports on to a second,
 * optional monitor. A report changes the counters under the mutex, releases it and only then calls
 * the installed monitor, so that monitor may itself call NetCounters() without a deadlock.
 */
#include "net/net_Monitor.h"

#include <atomic>
#include <mutex>

namespace lurax {
namespace {

class TCountingMonitor : public INetTransferMonitor {
public:
    void RequestStarted() override {
        {
            std::lock_guard lock(mutex_);
            ++counters_.running;
            ++counters_.started;
        }
        if (auto* m = installed.load()) m->RequestStarted();
    }
    void RequestEnded() override {
        {
            std::lock_guard lock(mutex_);
            // A reset can fall between a request's start and its end; without this test the late
            // end would take the figure from 0 to -1.
            if (counters_.running > 0) --counters_.running;
        }
        if (auto* m = installed.load()) m->RequestEnded();
    }
    void Suppress(bool on) override {
        {
            std::lock_guard lock(mutex_);
            counters_.suppressed = on;
        }
        if (auto* m = installed.load()) m->Suppress(on);
    }
    void SocketStatus(int reason, std::int64_t value) override {
        if (reason != kSocketRead && reason != kSocketWrite) return;
        {
            std::lock_guard lock(mutex_);
            (reason == kSocketRead ? counters_.bytesRead : counters_.bytesWritten) += value;
        }
        if (auto* m = installed.load()) m->SocketStatus(reason, value);
    }
    THttpCounters Counters() {
        std::lock_guard lock(mutex_);
        return counters_;
    }
    void Reset() {
        std::lock_guard lock(mutex_);
        counters_ = {};
    }

    // Not owned, so it must outlive its installation. Each report loads it once, so the null test
    // and the call see the same pointer.
    std::atomic<INetTransferMonitor*> installed{nullptr};

private:
    std::mutex mutex_;
    THttpCounters counters_;
};

// Never destroyed: workers of threads that end late may still report.
TCountingMonitor& Counting() {
    static auto* monitor = new TCountingMonitor;
    return *monitor;
}

}  // namespace

THttpCounters NetCounters() { return Counting().Counters(); }
void ResetNetCounters() { Counting().Reset(); }
void SetNetTransferMonitor(INetTransferMonitor* monitor) { Counting().installed = monitor; }
INetTransferMonitor& NetMonitor() { return Counting(); }

}  // namespace lurax
