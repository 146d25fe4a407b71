// The operator's log: one line on standard error per event, stamped with the time (UTC), so
// that every failed or refused request, every eviction and every pause can be found after
// the fact. A line never carries a secret (no password, token, session identifier or body).
// A flood of one kind of line (one client refused a thousand times a second) is kept to a
// few lines a second of that kind, and the next line tells how many were left out.
// Any thread.
#pragma once

#include <cstdint>
#include <string>

namespace lurax::service {

// One line of a kind ("request", "http", "session", "login", ...).
void LogEvent(const std::string& kind, const std::string& text);
// A failed or refused request: who (the account's number, 0 for none; the client's address),
// the command, the answer's status and its cause.
void LogRequest(std::int64_t user, const std::string& address, const std::string& command, int status,
                const std::string& cause);
// Text from outside made fit for one log line: control characters as "?", cut.
std::string LogSafe(const std::string& text, std::size_t max = 200);

}  // namespace lurax::service
