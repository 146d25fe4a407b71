/*
 * One worker thread takes session ids from a bounded queue, reads each one's user with the lock
 * released and passes a signed-in user to the uploads; destruction joins it and drops the ids
 * still waiting.
 */
#include "SessionLookup.h"

#include "Log.h"

#include <exception>

namespace lurax::service {

TSessionLookup::TSessionLookup(TSessions& sessions, TUploads& uploads)
    : sessions_(sessions), uploads_(uploads), thread_([this] { Run(); }) {}

TSessionLookup::~TSessionLookup() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    thread_.join();
}

void TSessionLookup::Ask(const std::string& session) {
    if (session.size() != 40 || session.find_first_not_of("0123456789ABCDEF") != std::string::npos) return;
    {
        std::lock_guard lock(mutex_);
        // The size is tested first, so a full queue leaves asked_ untouched; an id marked there
        // but never queued could not be asked for again.
        if (queue_.size() >= kWaiting || !asked_.insert(session).second) return;
        queue_.push_back(session);
    }
    ready_.notify_one();
}

void TSessionLookup::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        const std::string session = queue_.front();
        queue_.pop_front();
        lock.unlock();
        std::int64_t user = 0;
        try {
            user = sessions_.LiveUserOf(session);
        } catch (const std::exception& e) {
            LogEvent("store", std::string("a session could not be looked up: ") + e.what());
        }
        if (user > 0) uploads_.SignedIn(session, user);
        lock.lock();
        // Erased only after the lookup, so repeats meanwhile are dropped and later ones, even
        // after a failure, are looked up afresh.
        asked_.erase(session);
    }
}

}  // namespace lurax::service
