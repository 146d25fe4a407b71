// The waits of the sending thread and where posted requests notify.
#include "support/NetTestSupport.h"
#include "support/ServiceProcess.h"

#include "core/MainThread.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace lurax {
namespace {

class NetWaitTest : public test::NetClientTest {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        TNetRequest::SetURL(service.Url());
    }
    test::TServiceProcess service;
};

// Posted requests notify on the main thread once switched on: the main thread serves the
// call while it waits for its own request.
TEST_F(NetWaitTest, PostedRequestsNotifyOnTheMainThreadWhenSwitchedOn) {
    ASSERT_TRUE(IsMainThread());
    for (const bool synchronized : {false, true}) {
        SetNetSynchronizedNotifications(synchronized);
        std::atomic<bool> notified{false};
        std::atomic<bool> onMain{false};
        auto posted = std::make_unique<TNetRequest>("hello");
        posted->OnSucceeded = [&](TNetRequest&) {
            onMain = IsMainThread();
            notified = true;
        };
        TNetRequest::Post(std::move(posted));
        for (int i = 0; i < 500 && !notified; ++i) {
            TNetRequest probe("hello");  // waits through WaitWithMessages, serving calls
            probe.Execute();
        }
        ASSERT_TRUE(notified);
        EXPECT_EQ(onMain, synchronized);
    }
}

// A thread that posted a request ends while the main thread is blocked on it: the network
// worker that ends with the thread finishes the request without waiting for the main
// thread (which would hang the program for good), twice in a row.
TEST_F(NetWaitTest, AThreadThatPostedEndsWhileTheMainThreadBlocksOnIt) {
    SetNetSynchronizedNotifications(true);
    SetThreadWaitCheck(true);
    std::atomic<int> reports{0};
    SetThreadWaitReport([&](const std::string&) { ++reports; });
    for (int run = 0; run < 2; ++run) {
        std::atomic<bool> notified{false};
        std::thread sender([&] {
            auto posted = std::make_unique<TNetRequest>("hello");
            posted->OnSucceeded = [&](TNetRequest&) { notified = IsMainThread(); };
            TNetRequest::Post(std::move(posted));
        });
        {
            TBlockingWait blocked(sender.get_id());
            sender.join();
        }
        for (int i = 0; i < 1000 && !notified; ++i) {
            if (!CheckSynchronize()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(notified) << "run " << run;
    }
    EXPECT_EQ(reports, 0);
    SetThreadWaitReport({});
}

// A repeated attempt reuses the item: its event must not still be set from the first one.
TEST_F(NetWaitTest, EachAttemptOfAnItemIsWaitedForAgain) {
    service.Fault("hello;drop;delay=100;count=1");
    TNetRequest request("hello");
    request.Execute();
    EXPECT_EQ(request.ReadLine(), "OK");
    EXPECT_EQ(service.Count("hello"), 2);
}

}  // namespace
}  // namespace lurax
