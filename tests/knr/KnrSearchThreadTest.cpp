/*
 * Tests the search thread against a fake row source and a fake main-thread queue, so that
 * cancelling, replacing and failing searches happen at chosen moments. The search blocks in the
 * row source until the test hands out passes, and what it reports is posted to the queue. The test
 * thread runs those posted calls itself, and they fill a plain record of starts, results and
 * errors that the checks read.
 */
#include "knr/KnrSearchThread.h"

#include "core/CpLiteral.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace lurax {
namespace {

using namespace std::chrono_literals;

// Rows by the word searched; every row waits until the test lets one more through, so a
// search can be caught in the middle.
class GatedRows : public IWierszeSzukania {
public:
    // Records the statement before anything can block or throw, so WaitForStatements sees a search
    // that has begun but has no row yet. Then it offers three rows, one pass each, and stops early
    // when the callback returns false.
    void Wykonaj(const std::string& sql, const std::function<bool(const std::string&)>& row) override {
        {
            std::lock_guard lock(m_);
            statements_.push_back(sql);
        }
        cv_.notify_all();
        if (sql.find("blad") != std::string::npos) throw Exception("Błąd serwera"_cp);
        std::string word = sql.find("wykop") != std::string::npos ? "0201020100" : "0202010100";
        for (int i = 10; i < 13; ++i) {
            std::unique_lock lock(m_);
            cv_.wait(lock, [&] { return passes_ > 0; });
            --passes_;
            // The callback runs without the lock, so the test can call Let or wait for statements
            // meanwhile.
            lock.unlock();
            if (!row(word + std::to_string(i) + " ")) return;
        }
    }
    // Passes add up and unused ones stay for later searches; a large number simply opens the gate.
    void Let(int n) {
        std::lock_guard lock(m_);
        passes_ += n;
        cv_.notify_all();
    }
    void WaitForStatements(std::size_t n) {
        std::unique_lock lock(m_);
        ASSERT_TRUE(cv_.wait_for(lock, 10s, [&] { return statements_.size() >= n; }));
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    int passes_ = 0;
    std::vector<std::string> statements_;
};

// The main thread's queue of posted calls, drained by the test.
struct MainQueue {
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::function<void()>> calls;
    void Post(std::function<void()> f) {
        std::lock_guard lock(m);
        calls.push_back(std::move(f));
        cv.notify_all();
    }
    // Runs posted calls until `done` holds.
    void RunUntil(const std::function<bool()>& done) {
        // One deadline for the whole wait, not 10 seconds per call, so a missing result fails the
        // test instead of hanging it.
        auto until = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            std::unique_lock lock(m);
            ASSERT_TRUE(cv.wait_until(lock, until, [&] { return !calls.empty(); }));
            auto f = std::move(calls.front());
            calls.pop_front();
            // Unlocked before the call runs, since the call itself or another thread may post
            // again.
            lock.unlock();
            f();
        }
    }
};

struct Seen {
    int starts = 0;
    std::vector<std::vector<std::string>> results;
    std::vector<std::string> errors;
};

// The handlers keep references to the queue and the record, so both must outlive the thread
// object; the tests declare them before it.
TKnrSearchThread::TZdarzenia Events(MainQueue& q, Seen& seen) {
    return {[&q](auto f) { q.Post(std::move(f)); }, [&seen] { ++seen.starts; },
            [&seen](const std::vector<std::string>& rows, const std::string&) { seen.results.push_back(rows); },
            [&seen](const std::string& m) { seen.errors.push_back(m); }};
}

TEST(KnrSearchThread, ANewRequestCancelsTheRunningOneAndOnlyItsResultsArrive) {
    GatedRows rows;
    MainQueue q;
    Seen seen;
    TKnrSearchThread t(rows, Events(q, seen));
    t.ZlecSzukanie({3, kZakresNormy, "wykop", ""});
    rows.WaitForStatements(1);
    rows.Let(1);  // the old search has one row when the new request comes
    t.ZlecSzukanie({3, kZakresNormy, "mur", ""});
    // Enough for both searches: a replaced search still waits at the gate and needs a pass before
    // it can notice and leave.
    rows.Let(100);
    q.RunUntil([&] { return !seen.results.empty(); });
    ASSERT_EQ(seen.results.size(), 1u);
    // Rows of the first search would begin with "0201", so these prove that the second one
    // answered.
    EXPECT_EQ(seen.results[0], (std::vector<std::string>{"020201010010 ", "020201010011 ", "020201010012 "}));
    EXPECT_TRUE(seen.errors.empty());
}

TEST(KnrSearchThread, ACancelledSearchPostsNothing) {
    GatedRows rows;
    MainQueue q;
    Seen seen;
    {
        TKnrSearchThread t(rows, Events(q, seen));
        t.ZlecSzukanie({3, kZakresNormy, "wykop", ""});
        rows.WaitForStatements(1);
        t.PrzerwijSzukanie();
        // Given before the block ends, so that a search held at the gate can finish while the
        // thread object is destroyed.
        rows.Let(100);
    }
    // Read without the queue's lock, which relies on nothing being posted once the block above has
    // ended.
    while (!q.calls.empty()) {
        q.calls.front()();
        q.calls.pop_front();
    }
    EXPECT_TRUE(seen.results.empty());
    EXPECT_EQ(seen.starts, 0);  // the start was already stale when the main thread got it
}

TEST(KnrSearchThread, AnErrorIsReportedInsteadOfResults) {
    GatedRows rows;
    MainQueue q;
    Seen seen;
    TKnrSearchThread t(rows, Events(q, seen));
    // This word makes the row source throw before its gate, so no passes are needed.
    t.ZlecSzukanie({3, kZakresNormy, "blad", ""});
    q.RunUntil([&] { return !seen.errors.empty(); });
    EXPECT_EQ(seen.errors[0], "Błąd serwera"_cp);
    EXPECT_TRUE(seen.results.empty());
}

}  // namespace
}  // namespace lurax
