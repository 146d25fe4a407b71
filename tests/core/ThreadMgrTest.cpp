/*
 * Takes TThreadMgr through its cycle of request, countdown, run on a worker and return to idle.
 * Seconds come from fake timers, but the jobs run on real threads. The handlers add B, A or E to a
 * log, and the tests compare it to prove which events came and in what order. Events get through
 * only while the main thread serves its queue, so the tests pump with PumpUntil instead of simply
 * sleeping.
 */
#include "support/FakeTimers.h"
#include "core/Exceptions.h"
#include "core/MainThread.h"
#include "core/ThreadMgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace lurax {
namespace {

using namespace std::chrono_literals;

// Runs the main thread's queued calls until the condition holds (or 5 s pass).
bool PumpUntil(const std::function<bool()>& done) {
    // The limit runs on real time, independent of the fake clock.
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // Sleeps only when no queued call was run, so a backlog is served without pauses.
        if (!CheckSynchronize()) std::this_thread::sleep_for(1ms);
    }
    return true;
}

struct ThreadMgrTest : ::testing::Test {
    test::FakeTimers clock;
    std::string log;  // events in order, main-thread ones only
    std::atomic<int> executed{0};
    // Runs on the worker without a lock, so a test must set it before StartJob.
    std::function<void(TJobThread*)> job = [](TJobThread*) {};

    // Each test's manager is gone by now; its worker frees itself through the main thread.
    void TearDown() override {
        EXPECT_TRUE(PumpUntil([] { return TJobThread::Alive() == 0; }));
    }

    // The handlers capture the fixture, which outlives a manager declared in a test body.
    void Wire(TThreadMgr& m) {
        m.OnJobBefore = [this](TThreadMgr*, TJobThread*) { log += "B"; };
        m.OnJobExecute = [this](TThreadMgr*, TJobThread* t) {
            ++executed;
            job(t);
        };
        m.OnJobAfter = [this](TThreadMgr*, TJobThread*) { log += "A"; };
        m.OnException = [this](TThreadMgr*, std::exception_ptr) { log += "E"; };
    }
};

TEST_F(ThreadMgrTest, StartAtOnceRunsTheJobOnceAndReturnsToIdle) {
    TThreadMgr m;
    Wire(m);
    m.StartJob(0);
    // Even without a countdown the state is still 1 here, as the job cannot get further until the
    // queue is served.
    EXPECT_EQ(m.State(), 1);
    ASSERT_TRUE(PumpUntil([&] { return log == "BA"; }));
    EXPECT_EQ(m.State(), 0);
    EXPECT_EQ(m.Ticks(), 0);
    EXPECT_EQ(executed, 1);
}

TEST_F(ThreadMgrTest, JobStartsAfterThePauseAndANewRequestRestartsIt) {
    TThreadMgr m;
    Wire(m);
    m.StartJob(2);
    // Ticks are negative during the countdown, here -2 and then -1, and count upwards from 0 while
    // the job runs.
    EXPECT_EQ(m.Ticks(), -2);
    clock.Advance(1000);
    EXPECT_EQ(m.Ticks(), -1);
    m.StartJob(2);  // the next keystroke: the countdown starts again from 2
    clock.Advance(1000);
    EXPECT_EQ(m.Ticks(), -1);
    // Gives a job started by mistake a moment to show itself before the log is checked.
    std::this_thread::sleep_for(20ms);
    CheckSynchronize();
    EXPECT_EQ(log, "");
    EXPECT_EQ(executed, 0);
    clock.Advance(1000);  // two seconds after the second request
    ASSERT_TRUE(PumpUntil([&] { return log == "BA"; }));
    EXPECT_EQ(executed, 1);
    EXPECT_EQ(m.State(), 0);
}

TEST_F(ThreadMgrTest, RunningSecondsAreCounted) {
    TThreadMgr m;
    Wire(m);
    std::atomic<bool> release{false};
    job = [&](TJobThread*) {
        while (!release) std::this_thread::sleep_for(1ms);
    };
    m.StartJob(0);
    // The clock may advance only once state 2 is reached, so that the three seconds count as
    // running time.
    ASSERT_TRUE(PumpUntil([&] { return m.State() == 2; }));
    clock.Advance(3000);
    EXPECT_EQ(m.Ticks(), 3);
    release = true;
    ASSERT_TRUE(PumpUntil([&] { return m.State() == 0; }));
}

TEST_F(ThreadMgrTest, CancelWhileRunningSuppressesTheResult) {
    TThreadMgr m;
    Wire(m);
    std::atomic<bool> started{false}, sawCancel{false};
    job = [&](TJobThread* t) {
        started = true;
        while (!t->Cancelled()) std::this_thread::sleep_for(1ms);
        sawCancel = true;
    };
    m.StartJob(0);
    ASSERT_TRUE(PumpUntil([&] { return started.load(); }));
    m.CancelJob();
    // The manager is idle at once, although the worker stays in its loop until it sees the
    // cancellation.
    EXPECT_EQ(m.State(), 0);
    ASSERT_TRUE(PumpUntil([&] { return sawCancel.load(); }));
    std::this_thread::sleep_for(20ms);
    CheckSynchronize();
    EXPECT_EQ(log, "B");

    // The next request runs normally on the same worker.
    job = [](TJobThread*) {};
    m.StartJob(0);
    ASSERT_TRUE(PumpUntil([&] { return log == "BBA"; }));
}

TEST_F(ThreadMgrTest, SilentAbortReturnsToIdleWithoutEvents) {
    TThreadMgr m;
    Wire(m);
    job = [](TJobThread*) { Abort(); };
    m.StartJob(0);
    // The counter rises before the job aborts, so the idle state has to be awaited as well.
    ASSERT_TRUE(PumpUntil([&] { return executed == 1 && m.State() == 0; }));
    CheckSynchronize();
    EXPECT_EQ(log, "B");
    EXPECT_FALSE(m.LastException());
}

TEST_F(ThreadMgrTest, OtherExceptionsReachOnException) {
    TThreadMgr m;
    Wire(m);
    job = [](TJobThread*) { throw EConvertError("zła liczba"); };
    m.StartJob(0);
    ASSERT_TRUE(PumpUntil([&] { return log == "BE"; }));
    EXPECT_EQ(m.State(), 0);
    try {
        // Rethrowing shows that the type and message survive the way from the worker to the main
        // thread.
        std::rethrow_exception(m.LastException());
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "zła liczba");
    }
}

struct Params : TJobData {
    int value = 7;
};

TEST_F(ThreadMgrTest, DestroyingTheManagerLetsTheWorkerEndByItself) {
    std::atomic<bool> started{false};
    // Declared outside the block because the destroy handler runs after the manager is gone and
    // still writes here.
    TJobThread* destroyed = nullptr;
    int seenValue = 0;
    {
        TThreadMgr m;
        Wire(m);
        m.OnThreadCreate = [](TThreadMgr*, TJobThread* t) { t->Data = std::make_unique<Params>(); };
        m.OnThreadDestroy = [&](TJobThread* t) {
            destroyed = t;
            seenValue = t->DataAs<Params>()->value;
        };
        job = [&](TJobThread* t) {
            started = true;
            while (!t->Cancelled()) std::this_thread::sleep_for(1ms);
        };
        m.StartJob(0);
        ASSERT_TRUE(PumpUntil([&] { return started.load(); }));
    }
    ASSERT_TRUE(PumpUntil([&] { return destroyed != nullptr; }));
    // The value read in the destroy handler shows that the thread's data still exist at that
    // moment.
    EXPECT_EQ(seenValue, 7);
    EXPECT_EQ(log, "B");
}

}  // namespace
}  // namespace lurax
