// Workers per sending thread, releases and posted requests, against the reference service.
#include "support/NetTestSupport.h"
#include "support/ServiceProcess.h"

#include <atomic>
#include <barrier>
#include <condition_variable>
#include <future>
#include <set>
#include <thread>

namespace lurax {
namespace {

using test::TServiceProcess;

class NetThreadsTest : public test::NetClientTest {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        TNetRequest::SetURL(service.Url());
    }
    TServiceProcess service;
};

TEST_F(NetThreadsTest, ThreeThreadsSendAtOnceEachOnItsOwnWorker) {
    const std::size_t before = HttpThreadCount();
    service.Fault("hello;delay=600");  // long enough for all three to be under way together
    std::barrier start(3);
    std::mutex mutex;
    std::set<const THttpThread*> workers;
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i)
        threads.emplace_back([&] {
            TNetRequest request("hello");
            {
                std::lock_guard lock(mutex);
                workers.insert(&THttpThread::ForCurrentThread());
            }
            start.arrive_and_wait();
            request.Execute();
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(workers.size(), 3u);
    EXPECT_EQ(service.Count("hello"), 3);
    EXPECT_EQ(service.RecordValue("hello", "connections"), 3);
    EXPECT_EQ(service.RecordValue("hello", "maxInFlight"), 3);
    // Each worker ended with its thread.
    EXPECT_EQ(HttpThreadCount(), before);
    // Every counted wait started and ended.
    EXPECT_EQ(NetCounters().started, 3);
    EXPECT_EQ(NetCounters().running, 0);
    EXPECT_GT(NetCounters().bytesWritten, 0);
    EXPECT_GT(NetCounters().bytesRead, 0);
}

TEST_F(NetThreadsTest, OneThreadKeepsOneConnection) {
    for (int i = 0; i < 3; ++i) {
        TNetRequest request("hello");
        request.Execute();
    }
    EXPECT_EQ(service.RecordValue("hello", "connections"), 1);
    TNetRequest quiet("hello");
    quiet.Quiet = true;
    quiet.Execute();
    EXPECT_EQ(NetCounters().started, 3);  // a quiet request is not counted
}

// The wait ends early (as when the program closes); freeing the request releases its item.
TEST_F(NetThreadsTest, AbortedWaitReleasesTheExchangeUnderWay) {
    service.Fault("hello;delay=8000");
    SetNetWaiter([](TNetEvent& event) {
        if (!event.WaitFor(std::chrono::milliseconds(200))) throw EAbort();
    });
    auto request = std::make_unique<TNetRequest>("hello");
    EXPECT_THROW(request->Execute(), EAbort);
    // The release stops the exchange rather than waiting for the late answer.
    auto released = std::async(std::launch::async, [&] { request.reset(); });
    ASSERT_EQ(released.wait_for(std::chrono::seconds(6)), std::future_status::ready);
    SetNetWaiter(nullptr);
    TNetRequest next("ping");  // the thread's worker goes on
    next.NoErrorWindow = true;
    EXPECT_THROW(next.Execute(), ENetServError);  // no session: refused, but answered
}

// The service stops while an exchange is under way: freeing the request still returns, within
// the release's one bounded wait, and leaves the thread's worker usable.
TEST_F(NetThreadsTest, RequestReleasedAfterTheServiceStoppedReturns) {
    auto gone = std::make_unique<TServiceProcess>();
    TNetRequest::SetURL(gone->Url());
    gone->Fault("hello;delay=8000");
    SetNetWaiter([](TNetEvent& event) {
        if (!event.WaitFor(std::chrono::milliseconds(200))) throw EAbort();
    });
    auto request = std::make_unique<TNetRequest>("hello");
    EXPECT_THROW(request->Execute(), EAbort);
    gone.reset();
    auto released = std::async(std::launch::async, [&] { request.reset(); });
    ASSERT_EQ(released.wait_for(std::chrono::seconds(25)), std::future_status::ready);
    SetNetWaiter(nullptr);
    TNetRequest::SetURL(service.Url());
    TNetRequest next("ping");
    next.NoErrorWindow = true;
    EXPECT_THROW(next.Execute(), ENetServError);  // answered by the running service
}

// A wait given up while the request's completion hook runs longer than the release's limit:
// freeing the request lets it go only once the hook no longer uses it.
TEST_F(NetThreadsTest, RequestFreedPastTheReleaseLimitOutlivesItsHook) {
    SetHttpReleaseLimit(std::chrono::milliseconds(100));
    std::atomic<bool> started{false}, finished{false};
    SetNetWaiter([&](TNetEvent& event) {
        while (!started)
            if (event.WaitFor(std::chrono::milliseconds(5))) return;
        throw EAbort();
    });
    auto request = std::make_unique<TNetRequest>("hello");
    request->OnComplete = [&](TNetRequest& r) {
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        r.Declined = r.ReadLine() != "OK";  // the request is still used here
        finished = true;
    };
    EXPECT_THROW(request->Execute(), EAbort);
    request.reset();
    EXPECT_TRUE(finished);
    SetHttpReleaseLimit(std::chrono::milliseconds(20000));
    SetNetWaiter(nullptr);
    TNetRequest next("hello");  // the thread's worker goes on
    next.Execute();
    EXPECT_EQ(next.ReadLine(), "OK");
}

// A hook that never finishes (stuck on what the freeing thread holds) does not hang the
// program: past a second limit the program ends with the reason, rather than waiting for good
// or freeing the request under the hook. (No service: the error check's hook runs after the
// refused connection, and nothing the test starts keeps the ended program's output open.)
class NetStuckHookTest : public test::NetClientTest {};

TEST_F(NetStuckHookTest, ARequestFreedUnderAStuckHookEndsTheProgramWithTheReason) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(test::FreeARequestStuckInItsErrorCheck(),
                 "the code of the request \"hello\" did not finish within 400 ms of its release");
}

// The connection question after a failed answer waits for the thread that is freeing the
// request (as a window of the program waits for its window thread): the release still ends
// within its limit, and the question, answered later, no longer reaches the request.
TEST_F(NetThreadsTest, AQuestionWaitingForTheFreeingThreadDoesNotHoldTheRelease) {
    struct TWaitingWindows : INetErrorWindows {
        std::atomic<bool> asked{false}, freed{false};
        bool AskRetryConnection(THttpThreadItem&) override {
            asked = true;
            while (!freed) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return false;
        }
        bool AskRetryTechBreak(THttpThreadItem&, const std::string&) override { return false; }
    } windows;
    SetNetErrorWindows(&windows);
    SetHttpReleaseLimit(std::chrono::milliseconds(100));
    service.Fault("hello;status=500");
    SetNetWaiter([&](TNetEvent& event) {
        while (!windows.asked)
            if (event.WaitFor(std::chrono::milliseconds(5))) return;
        throw EAbort();
    });
    auto request = std::make_unique<TNetRequest>("hello");
    EXPECT_THROW(request->Execute(), EAbort);
    auto released = std::async(std::launch::async, [&] { request.reset(); });
    EXPECT_EQ(released.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    windows.freed = true;
    released.wait();
    SetNetErrorWindows(nullptr);
    SetHttpReleaseLimit(std::chrono::milliseconds(20000));
    SetNetWaiter(nullptr);
    service.Reset();
    TNetRequest next("hello");  // the thread's worker goes on
    next.Execute();
    EXPECT_EQ(next.ReadLine(), "OK");
}

TEST_F(NetThreadsTest, ReleasedQueuedItemIsNeverSent) {
    service.Fault("hello;delay=500");
    auto posted = std::make_unique<TNetRequest>("hello");
    TNetRequest::Post(std::move(posted));  // keeps the worker busy
    SetNetWaiter([](TNetEvent&) { throw EAbort(); });
    {
        TNetRequest queued("ping");
        EXPECT_THROW(queued.Execute(), EAbort);
    }  // released while still queued
    SetNetWaiter(nullptr);
    TNetRequest after("startProg");  // queued behind the posted one
    after.AddField("lurver", "x");
    after.Execute();
    EXPECT_EQ(service.Count("hello"), 1);
    EXPECT_EQ(service.Count("ping"), 0);
}

// Requests posted while the worker is busy are each picked by a look at the head of the
// queue, not by a pass over all that wait (which made a long queue quadratic).
TEST_F(NetThreadsTest, LongQueueIsPickedFromItsHead) {
    constexpr int kPosted = 2000;
    service.Fault("hello;delay=300;count=1");
    THttpThread& worker = THttpThread::ForCurrentThread();
    const std::uint64_t before = worker.PickSteps();
    TNetRequest::Post(std::make_unique<TNetRequest>("hello"));  // keeps the worker busy
    for (int i = 0; i < kPosted; ++i) {
        auto posted = std::make_unique<TNetRequest>("hello");
        posted->Quiet = true;
        TNetRequest::Post(std::move(posted));
    }
    TNetRequest after("startProg");
    after.AddField("lurver", "x");
    after.Execute();
    EXPECT_EQ(service.Count("hello"), kPosted + 1);
    EXPECT_LT(worker.PickSteps() - before, 4u * kPosted);
}

TEST_F(NetThreadsTest, PostedFailureGoesToTheHandler) {
    service.Fault("hello;status=500");
    std::mutex mutex;
    std::condition_variable cv;
    std::string message;
    SetNetAsyncErrorHandler([&](const std::exception& e) {
        std::lock_guard lock(mutex);
        message = e.what();
        cv.notify_all();
    });
    TNetRequest::Post(std::make_unique<TNetRequest>("hello"));
    std::unique_lock lock(mutex);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(5), [&] { return !message.empty(); }));
    EXPECT_NE(message.find("[500: Internal Server Error]"), std::string::npos);
}

TEST_F(NetThreadsTest, ShutdownEndsWorkersAndANewRequestGetsANewOne) {
    TNetRequest first("hello");
    first.Execute();
    EXPECT_GE(HttpThreadCount(), 1u);
    ShutdownHttpThreads();
    EXPECT_EQ(HttpThreadCount(), 0u);
    TNetRequest second("hello");
    second.Execute();
    EXPECT_EQ(HttpThreadCount(), 1u);
    EXPECT_EQ(service.Count("hello"), 2);
}

}  // namespace
}  // namespace lurax
