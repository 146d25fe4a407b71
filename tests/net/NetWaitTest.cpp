// The waits of the sending thread and where posted requests notify.
#include "support/NetTestSupport.h"
#include "support/ServiceProcess.h"

#include "core/MainThread.h"

#include <atomic>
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
