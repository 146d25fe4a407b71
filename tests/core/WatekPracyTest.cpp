// The rule of the threads: the main thread never blocks on a thread that can wait for it.
// The check reports a synchronised call from a thread the main thread is blocked on (also
// down a chain of blocking waits), and the worker of a window ends without such a block even
// when its last thread-local object still reaches the main thread.
#include "core/Exceptions.h"
#include "core/MainThread.h"
#include "core/WatekPracy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lurax {
namespace {

using namespace std::chrono_literals;

struct WatekPracyTest : ::testing::Test {
    std::mutex mutex;
    std::vector<std::string> raporty;

    void SetUp() override {
        ASSERT_TRUE(IsMainThread());
        SetThreadWaitCheck(true);
        SetThreadWaitReport([this](const std::string& r) {
            std::lock_guard lock(mutex);
            raporty.push_back(r);
        });
    }
    void TearDown() override {
        SetThreadWaitReport({});
        while (CheckSynchronize()) {}
    }
    std::size_t Raporty() {
        std::lock_guard lock(mutex);
        return raporty.size();
    }
};

// A thread that synchronises once `start` is set; whether the call was refused.
std::thread Synchronizujacy(std::atomic<bool>& start, std::atomic<bool>& odmowa) {
    return std::thread([&] {
        while (!start) std::this_thread::sleep_for(1ms);
        try {
            Synchronize([] {});
        } catch (const Exception&) {
            odmowa = true;
        }
    });
}

TEST_F(WatekPracyTest, SynchronizeFromAThreadTheMainThreadIsBlockedOnIsReported) {
    // Directly, and down a chain: main blocks on A, A on B, B synchronises.
    for (const bool lancuch : {false, true}) {
        SCOPED_TRACE(lancuch ? "chain" : "direct");
        raporty.clear();
        std::atomic<bool> start{false}, odmowa{false};
        std::thread b = Synchronizujacy(start, odmowa);
        std::thread a;
        std::thread::id naKogo = b.get_id();
        if (lancuch) {
            a = std::thread([&] {
                TBlockingWait czeka(b.get_id());
                start = true;
                b.join();
            });
            naKogo = a.get_id();
        }
        {
            TBlockingWait czeka(naKogo);
            if (!lancuch) start = true;
            (lancuch ? a : b).join();
        }
        EXPECT_TRUE(odmowa);
        ASSERT_EQ(Raporty(), 1u);
        EXPECT_NE(raporty[0].find("Synchronize"), std::string::npos) << raporty[0];
    }
}

TEST_F(WatekPracyTest, SynchronizeFromAThreadNobodyBlocksOnRunsOnTheMainThread) {
    std::atomic<bool> start{true}, odmowa{false};
    std::thread t = Synchronizujacy(start, odmowa);
    while (!odmowa && t.joinable()) {
        if (CheckSynchronize()) break;
        std::this_thread::sleep_for(1ms);
    }
    t.join();
    EXPECT_FALSE(odmowa);
    EXPECT_EQ(Raporty(), 0u);
}

// Like a thread's network worker: made on the thread, ended with it, and on its way out it
// still hands something to the main thread and waits for it.
struct TOstatniSynchronizujacy {
    std::atomic<int>* uruchomione = nullptr;
    ~TOstatniSynchronizujacy() {
        if (uruchomione) Synchronize([u = uruchomione] { ++*u; });
    }
};

TEST_F(WatekPracyTest, EndingAWorkerServesItsLastCallsToTheMainThread) {
    std::atomic<int> uruchomione{0};
    std::atomic<bool> poKoncu{false};
    TWatekPracy w;
    w.Uruchom(
        [&] {
            thread_local TOstatniSynchronizujacy ostatni;
            ostatni.uruchomione = &uruchomione;
        },
        [&] { poKoncu = uruchomione == 1; });
    std::this_thread::sleep_for(20ms);  // the worker is in its last call by now
    w.Zakoncz();
    EXPECT_EQ(uruchomione, 1);
    EXPECT_TRUE(poKoncu) << "the closing call runs after the thread's own objects are gone";
    EXPECT_FALSE(w.Trwa());
    EXPECT_EQ(Raporty(), 0u);
}

}  // namespace
}  // namespace lurax
