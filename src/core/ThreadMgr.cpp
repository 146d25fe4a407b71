#include "core/ThreadMgr.h"

#include "core/Exceptions.h"
#include "core/MainThread.h"

#include <algorithm>
#include <thread>

namespace lurax {

// ---- TJobThread

TJobThread::TJobThread(TThreadMgr* manager) : manager_(manager) {
    ++alive_;
    std::thread([this] { Execute(); }).detach();
}

void TJobThread::Synchronizuj(const std::function<void()>& call) { Synchronize(call); }

void TJobThread::RunJob() {
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
    }
    wake_.notify_one();
}

void TJobThread::CancelJob() {
    std::lock_guard lock(mutex_);
    requested_ = false;
    cancelled_ = true;
}

void TJobThread::Shutdown(TJobThreadEvent onTerminate) {
    onTerminate_ = std::move(onTerminate);
    manager_ = nullptr;
    {
        std::lock_guard lock(mutex_);
        requested_ = false;
        cancelled_ = true;
        terminated_ = true;
    }
    wake_.notify_one();
}

// Sleeps until a job is requested; the flags are taken under the lock so that a cancel
// made meanwhile is never lost.
bool TJobThread::NextRequest() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return requested_ || terminated_; });
    if (terminated_) return false;
    requested_ = false;
    cancelled_ = false;
    return true;
}

void TJobThread::RunOneJob() {
    TJobEvent execute;
    TThreadMgr* sender = nullptr;
    try {
        // The manager may be gone or may have cancelled the request by the time the main
        // thread runs these calls; they look at it there.
        Synchronize([&] {
            if (!manager_ || Cancelled()) return;
            sender = manager_;
            execute = manager_->OnJobExecute;
            manager_->DoJobBefore(this);
        });
        if (!sender || Cancelled()) return;
        if (execute) execute(sender, this);
        if (Cancelled()) return;
        Synchronize([&] {
            if (manager_ && !Cancelled()) manager_->DoJobAfter(this);
        });
    } catch (const EAbort&) {
        Synchronize([&] {
            if (manager_ && !Cancelled()) manager_->DoAborted();
        });
    } catch (...) {
        const auto error = std::current_exception();
        Synchronize([&] {
            if (manager_ && !Cancelled()) manager_->DoException(error);
        });
    }
}

void TJobThread::Execute() {
    while (NextRequest()) RunOneJob();
    // Shut down: the termination handler and the freeing run on the main thread.
    RunOnMainThread([this] {
        if (onTerminate_) onTerminate_(this);
        delete this;
    });
}

// ---- TThreadMgr

TThreadMgr::~TThreadMgr() {
    timer_.reset();
    if (thread_) thread_->Shutdown(OnThreadDestroy);
}

TJobThread* TThreadMgr::Thread() {
    if (!thread_) {
        thread_ = new TJobThread(this);
        if (OnThreadCreate) OnThreadCreate(this, thread_);
    }
    return thread_;
}

void TThreadMgr::StartJob(int n) {
    CancelJob();
    SetState(1);
    ticks_ = -std::max(n, 0) - 1;
    Tick();
}

void TThreadMgr::CancelJob() {
    if (thread_) thread_->CancelJob();
    SetState(0);
}

void TThreadMgr::SetState(std::uint8_t state) {
    if (state == state_) return;
    state_ = state;
    if (!timer_) {
        timer_ = TimerFactory().CreateTimer([this] { Tick(); });
        timer_->SetInterval(1000);
    }
    timer_->SetEnabled(state != 0);
    if (state == 0) {
        ticks_ = 0;
        if (OnProgress) OnProgress(this);
    }
}

void TThreadMgr::Tick() {
    if (ticks_ == -1) Thread()->RunJob();
    ++ticks_;
    if (OnProgress) OnProgress(this);
}

void TThreadMgr::DoJobBefore(TJobThread* thread) {
    SetState(2);
    if (OnProgress) OnProgress(this);
    if (OnJobBefore) OnJobBefore(this, thread);
}

void TThreadMgr::DoJobAfter(TJobThread* thread) {
    SetState(0);
    if (OnJobAfter) OnJobAfter(this, thread);
}

void TThreadMgr::DoException(std::exception_ptr error) {
    lastException_ = error;
    SetState(0);
    if (OnException) OnException(this, error);
}

// A job that ended with a silent abort raises no event; the manager is idle again.
void TThreadMgr::DoAborted() { SetState(0); }

}  // namespace lurax
