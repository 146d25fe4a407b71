/*
 * Checks waiting on the main thread, the stack of busy cursors and the colour arithmetic. The
 * first test needs real threads, because the wait has to serve calls queued by others while it
 * lasts. The cursor stack outlives a single test, so pushes and pops must balance.
 */
#include "support/ScriptedPrompter.h"
#include "core/MainThread.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kolory.h"

#include <gtest/gtest.h>

#include <thread>

namespace lurax {
namespace {

using namespace std::chrono_literals;

TEST(Wait, ReturnsWhenSignalledWhileRunningQueuedCalls) {
    TWaitEvent done;
    bool ranOnMain = false, waitingSeen = false;
    std::thread worker([&] {
        std::this_thread::sleep_for(20ms);
        // Synchronize holds the worker until the main thread has run the call, and the event is
        // set only afterwards. A wait that did not serve the queue would never end.
        Synchronize([&] {
            ranOnMain = IsMainThread();
            waitingSeen = MainThreadWaiting();
        });
        done.SetEvent();
    });
    WaitWithMessages(done);
    worker.join();
    EXPECT_TRUE(ranOnMain);
    EXPECT_TRUE(waitingSeen);
    EXPECT_FALSE(MainThreadWaiting());

    // Another thread's wait just blocks and keeps its own flag.
    TWaitEvent second;
    bool flagInWorker = false;
    std::thread other([&] {
        std::thread([&] {
            std::this_thread::sleep_for(10ms);
            second.SetEvent();
        }).detach();
        WaitWithMessages(second);
        flagInWorker = !ThreadWaiting() && !MainThreadWaiting();
    });
    other.join();
    EXPECT_TRUE(flagInWorker);
}

TEST(Wait, CzekajSleepsAtLeastOneStep) {
    const auto start = std::chrono::steady_clock::now();
    // Even a zero wait sleeps for at least 100 ms.
    Czekaj(0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
    EXPECT_TRUE(IdleDone());
}

TEST(BusyCursorStack, PushPopAndStartUpStyle) {
    BusyCursor(true);
    BusyCursor(true);
    // Two pushes and one pop leave one entry, so the hourglass stays.
    BusyCursor(false);
    EXPECT_EQ(ScreenCursor(), crHourGlass);
    BusyCursor(true, true);  // the hourglass shows already: another hourglass
    EXPECT_EQ(ScreenCursor(), crHourGlass);
    BusyCursor(false);
    BusyCursor(false);
    BusyCursor(false);  // popping an empty stack does nothing
    EXPECT_EQ(ScreenCursor(), crDefault);
    EXPECT_EQ(BusyCursorDepth(), 0u);
    {
        // On an empty stack the start-up style shows its own cursor, and leaving the scope pops
        // it.
        TBusyCursorScope scope(true);
        EXPECT_EQ(ScreenCursor(), crAppStart);
    }
    EXPECT_EQ(ScreenCursor(), crDefault);
}

TEST(Colours, AdjustColor) {
    // Only the low three bytes count: -100 gives black, 100 gives white, and 0 merely drops the
    // top byte 0x12.
    EXPECT_EQ(AdjustColor(0x12345678, -100), 0);
    EXPECT_EQ(AdjustColor(0x12345678, 100), 0xFFFFFF);
    EXPECT_EQ(AdjustColor(0x12345678, 0), 0x345678);
    EXPECT_EQ(AdjustColor(0x00C86432, -50), 0x00643219);  // 200,100,50 halved
    EXPECT_EQ(AdjustColor(0x00000000, 50), 0x007F7F7F);   // 255 / 2 truncated
    // 0xFD is 11111101 in binary, and its low three bits, 101, make 5.
    EXPECT_EQ(StyleBits(0xFD), 5);
}

}  // namespace
}  // namespace lurax
