// The worker of each sending thread and the items it carries through their attempts.
#include "net/net_Thread.h"

#include "core/CpLiteral.h"
#include "core/MainThread.h"
#include "core/WatekPracy.h"
#include "net/net.h"
#include "net/net_Http.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <typeinfo>
#include <utility>

namespace lurax {
namespace {

std::atomic<long long> releaseLimitMs{20000};

std::chrono::milliseconds ReleaseLimit() { return std::chrono::milliseconds(releaseLimitMs.load()); }

std::mutex lastWordsMutex;
std::function<void(std::thread::id)> lastWords;

// The program's last words before it ends: on a thread of their own, so that words stuck
// themselves (on what the stuck request holds) delay the end by a bounded wait only.
void SayLastWords() {
    std::function<void(std::thread::id)> words;
    {
        std::lock_guard lock(lastWordsMutex);
        words = std::exchange(lastWords, nullptr);
    }
    if (!words) return;
    auto said = std::make_shared<std::promise<void>>();
    std::future<void> done = said->get_future();
    std::thread([words = std::move(words), said, caller = std::this_thread::get_id()] {
        try {
            words(caller);
        } catch (...) {}
        said->set_value();
    }).detach();
    // Writing and syncing the copies is local work: never less than a few seconds for it.
    if (done.wait_for(std::max<std::chrono::milliseconds>(4 * ReleaseLimit(), std::chrono::seconds(10))) !=
        std::future_status::ready)
        std::fprintf(stderr, "lurax: the emergency copies were not written in time\n");
}

// A stretch in which the worker uses the item's request; it ends however the code inside
// leaves.
class TInRequest {
public:
    TInRequest(THttpThread& worker, THttpThreadItem& item, bool entered) : worker_(worker), item_(item), in_(entered) {}
    ~TInRequest() { Leave(); }
    TInRequest(const TInRequest&) = delete;
    TInRequest& operator=(const TInRequest&) = delete;
    bool Inside() const { return in_; }
    void Leave() {
        if (in_) worker_.LeaveRequest(item_);
        in_ = false;
    }

private:
    THttpThread& worker_;
    THttpThreadItem& item_;
    bool in_;
};

// Every worker alive, so the end of the online client can stop them all.
std::mutex registryMutex;
// Shared with the holders, so a shutdown and the end of a thread may meet safely.
std::set<std::shared_ptr<THttpThread>>& Registry() {
    static auto* registry = new std::set<std::shared_ptr<THttpThread>>;  // never destroyed
    return *registry;
}

// The calling thread's worker; it ends with the thread.
struct TWorkerHolder {
    std::shared_ptr<THttpThread> worker;
    ~TWorkerHolder() {
        if (!worker) return;
        {
            std::lock_guard lock(registryMutex);
            Registry().erase(worker);
        }
        worker->StopWhenIdle();
        worker.reset();
    }
};
thread_local TWorkerHolder holder;

std::string ClassName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : type.name();
    std::free(name);
    return result;
}

// What an exchange raised, as the exception the caller receives.
std::exception_ptr AsNetException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception&) {
        return error;
    } catch (const std::exception& e) {
        return std::make_exception_ptr(ENetError("Unknown ExceptObject: " + ClassName(typeid(e))));
    } catch (...) {
        return std::make_exception_ptr(ENetError("Unknown ExceptObject: ?"));
    }
}

// The results of the previous attempt go before a new one.
void ClearOutcome(THttpThreadItem& item) {
    item.Retry = false;
    item.SocketFailure = false;
    item.HttpFailure = false;
    item.ErrorCode = 0;
    item.ErrorText.clear();
    item.ServiceErrorCode.clear();
    item.ServiceErrorParams.clear();
    item.PendingException = nullptr;
    item.FailureShown = false;
}

// The service is busy for a moment (503 with "Retry-After", the request not carried out): the
// request is repeated after the time it asks (at most a few seconds) as after a lost
// connection, silently within the request's attempts.
bool ServiceBusy(const THttpExchange& exchange) {
    if (exchange.status != 503) return false;
    const std::string after = HeaderValue(exchange.headerLines, "Retry-After");
    if (after.empty() || after.size() > 6 || after.find_first_not_of("0123456789") != std::string::npos) return false;
    constexpr int kMaxWaitMs = 3000;
    const int waitMs = std::min(kMaxWaitMs, std::atoi(after.c_str()) * 1000);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (std::chrono::steady_clock::now() < end && !(exchange.cancelled && exchange.cancelled()))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return true;
}

void NoteOutcome(THttpThreadItem& item, const THttpExchange& exchange) {
    if (!item.SocketFailure && ServiceBusy(exchange)) item.SocketFailure = true;
    if (item.SocketFailure) {
        item.ErrorCode = exchange.socketFailure ? exchange.errorNumber : exchange.status;
        item.ErrorText = exchange.socketFailure ? exchange.errorText : exchange.reason;
        return;
    }
    item.HttpFailure = exchange.status != 200;
    item.ErrorCode = exchange.status;
    item.ErrorText = exchange.reason;
    // The service's codes count only on a failed answer.
    if (item.HttpFailure) {
        item.ServiceErrorCode = HeaderValue(exchange.headerLines, "ELURAX-CODE");
        item.ServiceErrorParams = HeaderValue(exchange.headerLines, "ELURAX-PARAMS");
    }
}

}  // namespace

// ---- THttpThreadItem

THttpThreadItem::THttpThreadItem(TNetRequest* request, bool asynchronous)
    : request_(request), command_(request ? request->Command() : std::string()), asynchronous_(asynchronous) {}

THttpThreadItem::~THttpThreadItem() {
    if (owned_) {
        owned_->item_ = nullptr;  // the request must not release the item being freed
        owned_.reset();
    } else if (request_ && request_->item_ == this) {
        request_->item_ = nullptr;
    }
}

void THttpThreadItem::TakeOwnership(std::unique_ptr<TNetRequest> request) { owned_ = std::move(request); }

std::uint8_t THttpThreadItem::State() const { return worker_ ? worker_->GetState(*this) : state_; }

bool THttpThreadItem::ReleaseRequested() const { return State() == hisReleased; }

void THttpThreadItem::LetGoOfRequest() {
    if (worker_) worker_->LeaveRequest(*this);
}

void THttpThreadItem::SetOpenWindow(std::function<void()> closer) {
    std::lock_guard lock(windowMutex_);
    windowCloser_ = std::move(closer);
}

void THttpThreadItem::ClearOpenWindow() {
    std::lock_guard lock(windowMutex_);
    windowCloser_ = nullptr;
}

void THttpThreadItem::Detach() {
    if (request_ && request_->item_ == this) request_->item_ = nullptr;
    if (!owned_) request_ = nullptr;
}

bool THttpThreadItem::Notify() {
    if (!worker_->SetState(*this, hisNotifying)) return false;
    TNetRequest* request = request_;
    try {
        if (PendingException) {
            if (request->OnFailed) request->OnFailed(*request);
        } else if (!Retry) {
            if (request->OnSucceeded) request->OnSucceeded(*request);
        }
    } catch (...) {
        PendingException = AsNetException(std::current_exception());
    }
    worker_->SetState(*this, hisNotified);
    return true;
}

bool THttpThreadItem::PostNotification() {
    TNetRequest* request = request_;
    const bool last = PendingException || !Retry;
    if (!NetPostsToMainThread() || !owned_ || !last || !(request->OnSucceeded || request->OnFailed)) return false;
    if (!worker_->SetState(*this, hisNotifying)) return true;
    std::shared_ptr<TNetRequest> posted(std::move(owned_));
    posted->item_ = nullptr;
    request_ = nullptr;
    const std::exception_ptr failure = PendingException;
    NetPost([posted, failure] {
        try {
            if (failure) {
                if (posted->OnFailed) posted->OnFailed(*posted);
            } else if (posted->OnSucceeded) {
                posted->OnSucceeded(*posted);
            }
        } catch (...) {
            ReportAsyncNetError(AsNetException(std::current_exception()));
        }
    });
    worker_->SetState(*this, hisNotified);
    return true;
}

bool THttpThreadItem::Finish() {
    std::exception_ptr error = std::exchange(PendingException, nullptr);
    THttpThread* worker = worker_;
    bool done;
    {
        std::lock_guard lock(worker->Lock());
        done = state_ != hisNotified || !Retry || error;
        if (done && !asynchronous_) Detach();
        if (state_ != hisReleased) state_ = done ? hisReleased : hisRequeued;
    }
    worker->Wake();  // from here the worker may free the item
    if (error) std::rethrow_exception(error);
    return done;
}

bool THttpThreadItem::ReleaseWithLimit(std::chrono::milliseconds limit) {
    if (!worker_) {
        Detach();
        return true;
    }
    THttpThread* worker = worker_;
    std::unique_lock lock(worker->Lock());
    const std::uint8_t state = state_;
    if (state >= hisPreparing && state <= hisChecked) {
        state_ = hisReleased;
        lock.unlock();
        std::function<void()> closer;
        {
            std::lock_guard windowLock(windowMutex_);
            closer = windowCloser_;
        }
        if (closer) closer();
        // The worker may be asking the user through the main thread: a main thread that
        // waits here serves that call meanwhile.
        if (!CzekajObslugujac(Done, limit)) return false;
        lock.lock();
    } else {
        state_ = hisReleased;
    }
    Detach();
    lock.unlock();
    worker->Wake();
    return true;
}

void THttpThreadItem::ReleaseAndWait() {
    if (!ReleaseWithLimit(ReleaseLimit())) throw ENetError("THttpThreadItem.ReleaseAndWait TIMEOUT");
}

void THttpThreadItem::Abandon() {
    try {
        if (ReleaseWithLimit(ReleaseLimit())) return;
    } catch (...) {}
    // The worker did not finish in time (a service that stopped answering): the item is
    // already marked released, so the worker drops it at its next step and never enters
    // the request again. Code of the request's own that runs now still uses it: the request
    // is let go only after that, within four more limits. Past it that code is stuck (it waits
    // for something that never comes, or for this very thread): freeing the request under it
    // would corrupt memory and waiting on would hang the program for good, so the program
    // ends with the reason.
    if (!worker_) {
        Detach();
        return;
    }
    std::unique_lock lock(worker_->Lock());
    state_ = hisReleased;
    // Local code, unlike the network: a generous limit.
    const std::chrono::milliseconds hookLimit = 4 * ReleaseLimit();
    if (!worker_->WaitOutOfRequest(lock, *this, hookLimit)) {
        std::fprintf(stderr, "lurax: the code of the request \"%s\" did not finish within %lld ms of its release\n",
                     command_.c_str(), static_cast<long long>(hookLimit.count()));
        lock.unlock();
        SayLastWords();
        std::abort();
    }
    Detach();
}

// ---- THttpThread

THttpThread::THttpThread() : client_(std::make_unique<THttpClient>()) {
    thread_ = std::thread([this] { Execute(); });
}

THttpThread::~THttpThread() {
    Stop();
    std::lock_guard lock(lock_);
    queue_.clear();
}

THttpThread& THttpThread::ForCurrentThread() {
    if (!holder.worker || holder.worker->Stopped()) {
        std::lock_guard lock(registryMutex);
        if (holder.worker) Registry().erase(holder.worker);
        holder.worker = std::make_shared<THttpThread>();
        Registry().insert(holder.worker);
    }
    return *holder.worker;
}

void THttpThread::Enqueue(std::unique_ptr<THttpThreadItem> item) {
    {
        std::lock_guard lock(lock_);
        item->state_ = hisQueued;
        item->worker_ = this;
        queue_.push_back(std::move(item));
    }
    Wake();
}

bool THttpThread::SetState(THttpThreadItem& item, std::uint8_t state) {
    std::lock_guard lock(lock_);
    if (item.state_ == hisReleased) return false;
    item.state_ = state;
    return true;
}

bool THttpThread::EnterRequest(THttpThreadItem& item, std::uint8_t state) {
    std::lock_guard lock(lock_);
    if (item.state_ == hisReleased) return false;
    item.state_ = state;
    item.inRequest_ = true;
    return true;
}

void THttpThread::LeaveRequest(THttpThreadItem& item) {
    {
        std::lock_guard lock(lock_);
        item.inRequest_ = false;
    }
    leftRequest_.notify_all();
}

bool THttpThread::WaitOutOfRequest(std::unique_lock<std::mutex>& lock, const THttpThreadItem& item,
                                   std::chrono::milliseconds limit) {
    return leftRequest_.wait_for(lock, limit, [&] { return !item.inRequest_; });
}

std::uint64_t THttpThread::PickSteps() const {
    std::lock_guard lock(lock_);
    return pickSteps_;
}

std::uint8_t THttpThread::GetState(const THttpThreadItem& item) {
    std::lock_guard lock(lock_);
    return item.state_;
}

void THttpThread::Wake() {
    {
        std::lock_guard lock(lock_);
        wakeSet_ = true;
    }
    wake_.notify_all();
}

bool THttpThread::Stopped() const {
    std::lock_guard lock(lock_);
    return stopped_;
}

bool THttpThread::Terminated() const {
    std::lock_guard lock(lock_);
    return terminated_;
}

void THttpThread::StopWhenIdle() {
    {
        std::lock_guard lock(lock_);
        ending_ = true;
    }
    Wake();
    std::lock_guard stopLock(stopMutex_);
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        TBlockingWait waiting(thread_.get_id());
        thread_.join();
    }
    std::lock_guard lock(lock_);
    stopped_ = true;
}

void THttpThread::Stop() {
    {
        std::lock_guard lock(lock_);
        terminated_ = true;
    }
    Wake();
    {
        std::lock_guard stopLock(stopMutex_);
        if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
            TBlockingWait waiting(thread_.get_id());
            thread_.join();
            client_.reset();  // closes the kept-alive connection now
        }
    }
    // Whoever still waits for a queued item is told that the client has ended.
    std::lock_guard lock(lock_);
    stopped_ = true;
    for (auto& item : queue_) {
        if (item->state_ == hisReleased || item->asynchronous_) continue;
        item->PendingException = std::make_exception_ptr(ENetError("Klient usługi sieciowej został zamknięty"_cp));
        item->Done.SetEvent();
    }
}

THttpThreadItem* THttpThread::Pick() {
    std::unique_lock lock(lock_);
    while (true) {
        if (terminated_) return nullptr;
        wakeSet_ = false;
        // Released items go, unless a release still waits to detach them. Only those ahead of
        // the item picked are looked at: a thread that posts tens of thousands of requests
        // must not have the whole queue scanned for each one sent.
        for (auto it = queue_.begin(); it != queue_.end();) {
            THttpThreadItem& item = **it;
            ++pickSteps_;
            if (item.state_ == hisReleased && (item.request_ == nullptr || item.asynchronous_)) {
                it = queue_.erase(it);
            } else if (item.state_ == hisQueued || item.state_ == hisRequeued) {
                item.state_ = hisPreparing;
                item.inRequest_ = true;  // the attempt begins by reading the request
                return &item;
            } else {
                ++it;
            }
        }
        if (ending_) return nullptr;
        wake_.wait(lock, [this] { return wakeSet_ || terminated_; });
    }
}

void THttpThread::Execute() {
    while (THttpThreadItem* item = Pick()) {
        try {
            Attempt(*item);
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            try {
                NetPost([error] { ReportAsyncNetError(error); });
            } catch (...) {}
        }
    }
}

void THttpThread::Attempt(THttpThreadItem& item) {
    TInRequest preparing(*this, item, true);  // entered by Pick
    TNetRequest& request = *item.request_;
    const bool asynchronous = item.asynchronous_;
    ClearOutcome(item);
    ++item.AttemptCount;
    // A repeated request carries the session that is current now.
    item.SentSession = request.SessionCopy().empty() ? std::string() : TNetRequest::GetSession();
    const std::shared_ptr<const std::string> pola = request.SharedFields();
    const std::string ogon = request.AttemptTail(item.SentSession);
    request.Answer().Clear();
    // The exchange carries copies and a share of the fields: the request is not touched while
    // the network is waited for.
    THttpExchange exchange;
    exchange.url = request.URL();
    exchange.contentType = request.ContentType();
    exchange.body = pola.get();
    exchange.bodyTail = &ogon;
    exchange.session = item.SentSession;
    exchange.proxy = request.Proxy();
    exchange.cancelled = [this, &item] { return item.ReleaseRequested() || Terminated(); };
    preparing.Leave();

    if (SetState(item, hisSending)) {
        client_->Run(exchange);
        item.SocketFailure = exchange.socketFailure;
        // A release may have given up on the exchange meanwhile and freed the request.
        TInRequest answering(*this, item, EnterRequest(item, hisReadingStatus));
        if (answering.Inside()) {
            request.Answer().Write(exchange.answer.data(), static_cast<int64_t>(exchange.answer.size()));
            request.Answer().SetPosition(0);
            NoteOutcome(item, exchange);
            if (SetState(item, hisChecking)) {
                try {
                    if (item.SocketFailure || item.HttpFailure || item.PendingException) CheckAnswer(request, item);
                    else if (request.OnComplete) request.OnComplete(request);
                } catch (...) {
                    item.PendingException = AsNetException(std::current_exception());
                }
                SetState(item, hisChecked);
            }
        }
    }
    item.Done.SetEvent();  // a waiting thread owns the item from here
    if (asynchronous) FinishAsynchronous(item);
}

// A posted item: nobody waits, so the worker notifies and finishes it itself. Its
// notification goes to the main thread as a queued call that owns the request: the worker
// never waits for the main thread, which may be waiting for the thread this worker serves.
void THttpThread::FinishAsynchronous(THttpThreadItem& item) {
    item.Done.ResetEvent();
    if (!item.PostNotification()) item.Notify();
    item.Finish();  // raises a failure, which goes to the application's handler
}

// ---- Process-wide

void SetHttpReleaseLimit(std::chrono::milliseconds limit) { releaseLimitMs = limit.count(); }

void SetHttpLastWords(std::function<void(std::thread::id)> words) {
    std::lock_guard lock(lastWordsMutex);
    lastWords = std::move(words);
}

std::size_t HttpThreadCount() {
    std::lock_guard lock(registryMutex);
    return Registry().size();
}

void ShutdownHttpThreads() {
    // Stopped outside the lock: an ending worker thread ends its own nested worker, which
    // takes the lock.
    std::set<std::shared_ptr<THttpThread>> workers;
    {
        std::lock_guard lock(registryMutex);
        workers.swap(Registry());
    }
    for (const auto& worker : workers) worker->Stop();
}

}  // namespace lurax
