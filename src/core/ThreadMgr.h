// A background job for a window: the job starts a moment after the last request (so a
// search waits until the user stops typing), runs in a worker thread, and a new request
// cancels the one before. One worker per manager; its preparation, result and error events
// run on the main thread, the job itself in the worker.
// The manager is created, driven and destroyed on the main thread; `TJobThread::Cancelled`
// and `Synchronizuj` are for the job code in the worker.
#pragma once

#include "core/Timers.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace lurax {

class TThreadMgr;
class TJobThread;

// The job's parameters and results, attached by the window in OnThreadCreate.
class TJobData {
public:
    virtual ~TJobData() = default;
};

using TJobEvent = std::function<void(TThreadMgr* sender, TJobThread* thread)>;
using TJobThreadEvent = std::function<void(TJobThread* sender)>;
using TThreadMgrEvent = std::function<void(TThreadMgr* sender)>;
using TJobExceptionEvent = std::function<void(TThreadMgr* sender, std::exception_ptr error)>;

class TJobThread {
public:
    // True when the thread is ending or the current job was cancelled; job code polls it.
    bool Cancelled() const { return terminated_ || cancelled_; }
    // Runs the call on the main thread and waits for it.
    void Synchronizuj(const std::function<void()>& call);

    std::unique_ptr<TJobData> Data;  // freed with the thread
    template <typename T>
    T* DataAs() const {
        return dynamic_cast<T*>(Data.get());
    }

    // Worker threads not yet freed (a shut-down worker is freed on the main thread).
    static int Alive() { return alive_; }

private:
    friend class TThreadMgr;
    explicit TJobThread(TThreadMgr* manager);
    ~TJobThread() { --alive_; }
    void Execute();
    bool NextRequest();
    void RunOneJob();
    void RunJob();
    void CancelJob();
    void Shutdown(TJobThreadEvent onTerminate);

    TThreadMgr* manager_;  // read and written on the main thread only
    TJobThreadEvent onTerminate_;
    std::atomic<bool> requested_{false};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> terminated_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    static inline std::atomic<int> alive_{0};
};

class TThreadMgr {
public:
    TThreadMgr() = default;
    ~TThreadMgr();
    TThreadMgr(const TThreadMgr&) = delete;
    TThreadMgr& operator=(const TThreadMgr&) = delete;

    TJobEvent OnThreadCreate;
    TJobThreadEvent OnThreadDestroy;
    TJobEvent OnJobBefore;
    TJobEvent OnJobExecute;  // runs in the worker
    TJobEvent OnJobAfter;
    TThreadMgrEvent OnProgress;
    TJobExceptionEvent OnException;

    // 0 idle, 1 waiting for the start of a job, 2 a job runs.
    std::uint8_t State() const { return state_; }
    // While waiting: minus the ticks left before the start, minus one; while running: whole
    // seconds since the start; 0 when idle.
    std::int32_t Ticks() const { return ticks_; }
    std::exception_ptr LastException() const { return lastException_; }

    // Cancels the current job and requests a new one n timer ticks (seconds) from now;
    // with n = 0 at once.
    void StartJob(int n);
    void CancelJob();
    TJobThread* Thread();  // created on first use

private:
    friend class TJobThread;
    void SetState(std::uint8_t state);
    void Tick();
    void DoJobBefore(TJobThread* thread);
    void DoJobAfter(TJobThread* thread);
    void DoException(std::exception_ptr error);
    void DoAborted();

    std::unique_ptr<ITimer> timer_;
    TJobThread* thread_ = nullptr;  // frees itself once shut down
    std::uint8_t state_ = 0;
    std::int32_t ticks_ = 0;
    std::exception_ptr lastException_;
};

}  // namespace lurax
