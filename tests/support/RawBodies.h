// Bodies that a raw connection starts and leaves unfinished, and the wait until the service
// has counted what of them came. A test that asks whether a later body is refused must first
// know that the earlier ones are held: how long the service takes to read them depends on the
// machine's load, so that is waited for, never slept.
// Threads: the test thread.
#pragma once

#include "support/RawHttp.h"
#include "support/ServiceProcess.h"

#include <chrono>
#include <cstdlib>
#include <string>

namespace lurax::test::raw {

// The headers of a save of `length` bytes, and `sent` bytes of its body; the rest is sent
// later or never.
inline std::string HalfSave(std::size_t length, const std::string& session = {}, std::size_t sent = 512 * 1024) {
    return "POST /svc HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=B0\r\n" +
           (session.empty() ? std::string() : "Lurax-Session: " + session + "\r\n") +
           "Content-Length: " + std::to_string(length) + "\r\n\r\n" + std::string(sent, 'x');
}

// Waits until the service holds at least `bytes` of bodies in memory ("memory") or in files
// ("files") and the connection is still open with no answer: the body was taken and counted.
// The bound only ends a wait that would never succeed.
inline bool Taken(const TServiceProcess& service, TRaw& connection, const std::string& where, long long bytes) {
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < end) {
        const std::string held = service.Control("held");
        const auto at = held.find(where + "=");
        if (at != std::string::npos && std::atoll(held.c_str() + at + where.size() + 1) >= bytes) break;
        if (connection.Answer(std::chrono::milliseconds(10)) != -1) return false;
    }
    return connection.Answer(std::chrono::milliseconds(1)) == -1 && !connection.Closed();
}

}  // namespace lurax::test::raw
