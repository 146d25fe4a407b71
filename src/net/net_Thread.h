// The HTTP worker threads: one per thread that sends requests, made on its first request,
// held thread-locally and ended when that thread ends (or at `ShutdownHttpThreads`).
// Each worker owns one HTTP client with one kept-alive connection and a queue of items
// under its lock. An item carries one request through its attempts.
// Threads: items are shared by the sending thread and its worker; every state change made
// from outside the worker goes through the worker's lock. The worker touches an item's
// request only inside a marked stretch (preparing the body, then reading the answer and
// running the request's hooks), never while it waits for the network: a release that gives
// up waiting detaches the request only once the worker is outside such a stretch, so a freed
// request is never reached again.
#pragma once

#include "net/net_Wait.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace lurax {

class TNetRequest;
class THttpThread;
class THttpClient;

// States of an item; once released (10) no further state change is accepted.
enum THttpItemState : std::uint8_t {
    hisMade = 0,
    hisQueued = 1,
    hisRequeued = 2,
    hisPreparing = 3,
    hisSending = 4,
    hisReadingStatus = 5,
    hisChecking = 6,
    hisChecked = 7,
    hisNotifying = 8,
    hisNotified = 9,
    hisReleased = 10,
};

class THttpThreadItem {
public:
    THttpThreadItem(TNetRequest* request, bool asynchronous);
    ~THttpThreadItem();
    THttpThreadItem(const THttpThreadItem&) = delete;
    THttpThreadItem& operator=(const THttpThreadItem&) = delete;

    TNetRequest* Request() const { return request_; }
    // The request's command, kept by the item (it outlives a released request).
    const std::string& Command() const { return command_; }
    THttpThread* Worker() const { return worker_; }
    bool Asynchronous() const { return asynchronous_; }
    std::uint8_t State() const;

    // Results of the current attempt (written by the worker and the error check).
    bool Retry = false;
    std::int32_t AttemptCount = 0;
    std::int32_t ReloginAttempt = 0;  // the attempt after which the session was last restored
    bool SocketFailure = false;
    bool HttpFailure = false;
    std::int32_t ErrorCode = 0;      // the socket error number, else the HTTP status
    std::string ErrorText;           // its description, else the reason phrase
    std::string ServiceErrorCode;    // "ELURAX-CODE"
    std::string ServiceErrorParams;  // "ELURAX-PARAMS"
    std::exception_ptr PendingException;
    std::string SentSession;  // the session the attempt carried
    // The user already knows of this attempt's failure: the connection window asked and was
    // answered "Anuluj", or the question was left out behind another one (written by the
    // error windows). The exception says so, and nothing shows it again.
    bool FailureShown = false;

    // The window open for this item (noted by the window code) and its closer.
    void SetOpenWindow(std::function<void()> closer);
    void ClearOpenWindow();

    // Detaches the item from its request. A queued item is dropped at once; one the worker
    // is on is stopped and waited for (at most 20000 ms, then ENetError
    // "THttpThreadItem.ReleaseAndWait TIMEOUT", the item staying attached).
    void ReleaseAndWait();
    // The same for a request being freed: one wait within the limit, after which the item is
    // detached although its exchange may still be under way, so a freed request never waits
    // for the network without end. Past the limit it waits only while the worker runs the
    // request's own code (its hooks and the error check), which may use the request, and for
    // four more limits at most: code of the request stuck past that ends the program with the
    // reason on standard error (freeing the request under it would corrupt memory).
    void Abandon();

    // Signalled by the worker after each attempt.
    TNetEvent Done;

    // True once a release was asked: the worker stops the exchange at the next chance.
    bool ReleaseRequested() const;

    // The worker no longer uses the request in this attempt (before it waits for the user or
    // the network): what follows touches only the item, and a release may let the request go.
    void LetGoOfRequest();

    // A posted item owns its request and frees it with itself.
    void TakeOwnership(std::unique_ptr<TNetRequest> request);

private:
    friend class THttpThread;
    friend class TNetRequest;
    // The waiting side of one attempt: the notifications, then finishing; raises the pending
    // exception. True when the item is done (no further attempt).
    bool Notify();
    // A posted item's last notification, queued for the main thread with the request handed
    // over to it; false when there is none to queue (then `Notify` runs here).
    bool PostNotification();
    bool Finish();
    void Detach();
    bool ReleaseWithLimit(std::chrono::milliseconds limit);

    TNetRequest* request_;
    std::string command_;
    std::unique_ptr<TNetRequest> owned_;
    THttpThread* worker_ = nullptr;
    bool asynchronous_;
    std::uint8_t state_ = hisMade;  // guarded by the worker's lock once queued
    bool inRequest_ = false;        // the worker is using the request (the worker's lock)
    std::function<void()> windowCloser_;
    std::mutex windowMutex_;
};

class THttpThread {
public:
    THttpThread();
    ~THttpThread();  // Stop, then frees whatever is queued
    THttpThread(const THttpThread&) = delete;
    THttpThread& operator=(const THttpThread&) = delete;

    // The calling thread's worker, made and started on first use.
    static THttpThread& ForCurrentThread();

    // Appends the item to the queue (state 1) and wakes the worker; the queue owns it.
    void Enqueue(std::unique_ptr<THttpThreadItem> item);
    // Changes the state under the lock unless the item was released; false when released.
    bool SetState(THttpThreadItem& item, std::uint8_t state);
    std::uint8_t GetState(const THttpThreadItem& item);
    void Wake();
    std::mutex& Lock() { return lock_; }
    // Marks the worker as using the item's request, with the state given, unless the item was
    // released (false); `LeaveRequest` ends the stretch and wakes a release waiting for it.
    bool EnterRequest(THttpThreadItem& item, std::uint8_t state);
    void LeaveRequest(THttpThreadItem& item);
    // Waits, under the lock held, until the worker is no longer using the item's request;
    // false when it still does after the limit.
    bool WaitOutOfRequest(std::unique_lock<std::mutex>& lock, const THttpThreadItem& item,
                          std::chrono::milliseconds limit);

    // Ends the thread: wakes it, stops the exchange under way and waits for it. Items still
    // queued are dropped. Safe to call more than once.
    void Stop();
    // Ends the thread once nothing is left to send (the end of the thread that sent).
    void StopWhenIdle();
    bool Stopped() const;
    bool Terminated() const;
    std::thread::id ThreadId() const { return thread_.get_id(); }
    // Queue entries looked at by the picks so far (a few per request however long the queue).
    std::uint64_t PickSteps() const;

private:
    void Execute();
    THttpThreadItem* Pick();
    void Attempt(THttpThreadItem& item);
    void FinishAsynchronous(THttpThreadItem& item);

    std::unique_ptr<THttpClient> client_;
    std::list<std::unique_ptr<THttpThreadItem>> queue_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable leftRequest_;
    bool wakeSet_ = false;
    bool terminated_ = false;
    bool ending_ = false;
    bool stopped_ = false;
    std::uint64_t pickSteps_ = 0;
    std::mutex stopMutex_;
    std::thread thread_;
};

// The one bounded wait of a release (20 s; tests shorten it).
void SetHttpReleaseLimit(std::chrono::milliseconds limit);
// What the program does before a request stuck past its release ends it: keeps the user's
// unsaved work (the program's emergency copies). Run once, on a thread of its own, for at
// most four release limits (ten seconds at least); the program ends after it whatever it did. The words are told
// which thread freed the stuck request (code running on another thread may be using data
// the words would read).
void SetHttpLastWords(std::function<void(std::thread::id freeing)> words);

// Hands a failure of a posted request to the application's handler.
void ReportAsyncNetError(std::exception_ptr error);

// Workers alive now (one per thread that has sent and not ended).
std::size_t HttpThreadCount();
// Ends every worker (the end of the online client); threads that send again get new ones.
void ShutdownHttpThreads();

}  // namespace lurax
