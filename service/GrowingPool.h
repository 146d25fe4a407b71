// The HTTP server's task queue: a thread per connection being served, made when all are
// busy and kept for later connections, up to a cap. A kept-alive connection holds its
// thread between requests, so a fixed pool would lock further clients out; past the cap
// new connections wait for a free thread.
// `enqueue` is called by the listening thread; `shutdown` once, at the end.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace lurax::service {

class TGrowingPool;

// Where others find the pool that the library owns, for as long as it lives.
struct TPoolHandle {
    std::mutex mutex;
    TGrowingPool* pool = nullptr;
    bool Pressed();
};

class TGrowingPool : public httplib::TaskQueue {
public:
    explicit TGrowingPool(int maxThreads, std::shared_ptr<TPoolHandle> handle = nullptr)
        : max_(maxThreads < 1 ? 1 : maxThreads), handle_(std::move(handle)) {
        if (handle_) {
            std::lock_guard lock(handle_->mutex);
            handle_->pool = this;
        }
    }
    ~TGrowingPool() override {
        if (handle_) {
            std::lock_guard lock(handle_->mutex);
            handle_->pool = nullptr;
        }
        shutdown();
    }

    void enqueue(std::function<void()> fn) override {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(fn));
        if (idle_ < static_cast<int>(jobs_.size()) && static_cast<int>(threads_.size()) < max_)
            threads_.emplace_back([this] { Work(); });
        ready_.notify_one();
    }

    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            stopping_ = true;
        }
        ready_.notify_all();
        for (auto& t : threads_) t.join();
    }

    int Threads() {
        std::lock_guard lock(mutex_);
        return static_cast<int>(threads_.size());
    }

    // Every thread the cap allows is serving a connection, or connections wait for one.
    bool Pressed() {
        std::lock_guard lock(mutex_);
        return !jobs_.empty() || (static_cast<int>(threads_.size()) >= max_ && idle_ == 0);
    }

private:
    void Work() {
        while (true) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                ++idle_;
                ready_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
                --idle_;
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
    }

    int max_;
    int idle_ = 0;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::shared_ptr<TPoolHandle> handle_;
};

inline bool TPoolHandle::Pressed() {
    std::lock_guard lock(mutex);
    return pool && pool->Pressed();
}

}  // namespace lurax::service
