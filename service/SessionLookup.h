// Sessions named by bodies that this process has not seen signed in, looked up in the sessions'
// table on a thread of its own: where several processes serve one PostgreSQL store, a user
// signs in through one and saves through another. The event thread that reads bodies never
// waits on the database: it asks, the body that asked is taken as one of a session not known,
// and the answer serves the next request (the program repeats a save refused as busy). The
// questions waiting are bounded, so identifiers made up in numbers cost one lookup at a time.
// Any thread.
#pragma once

#include "Sessions.h"
#include "Uploads.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace lurax::service {

class TSessionLookup {
public:
    TSessionLookup(TSessions& sessions, TUploads& uploads);
    ~TSessionLookup();
    TSessionLookup(const TSessionLookup&) = delete;
    TSessionLookup& operator=(const TSessionLookup&) = delete;

    // Asks for the session to be looked up (an identifier of the form sessions are made with
    // only); a session found signed in becomes known to the uploads.
    void Ask(const std::string& session);

    static constexpr std::size_t kWaiting = 256;

private:
    void Run();

    TSessions& sessions_;
    TUploads& uploads_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::string> queue_;
    std::set<std::string> asked_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace lurax::service
