// The operator's log: one line per event, stamped with the time (UTC), so that every failed
// or refused request, every eviction and every pause can be found after the fact. A line
// never carries a secret (no password, token, session identifier or body).
// No client can silence it or fill it: lines of one client address are limited per second
// (10 of each kind), lines without an address per kind (20 a second), and all lines together
// (100 a second); what was left out is counted and told in one summary line per interval
// (10 s), written by `LogTick` whether or not more lines come. The lines go to standard error,
// or to a file that is renamed aside (FILE.1 .. FILE.4, the oldest gone) each time it passes
// its size, so the log never takes more than five times that size.
// Any thread.
#pragma once

#include <cstdint>
#include <string>

namespace lurax::service {

// Where the lines go from now on: a file of at most `maxBytes` before it is renamed aside, or
// standard error (empty name). False when the file cannot be opened.
bool LogToFile(const std::string& path, std::uint64_t maxBytes);
// The interval of the summaries of lines left out (10 s).
void LogSummaryInterval(int seconds);
// One line of a kind ("request", "http", "session", "login", ...).
void LogEvent(const std::string& kind, const std::string& text);
// One line of a kind caused by a client's address: limited per address, so that one client's
// flood leaves room for the others' lines.
void LogEventOf(const std::string& kind, const std::string& address, const std::string& text);
// A failed or refused request: who (the account's number, 0 for none; the client's address),
// the command, the answer's status and its cause.
void LogRequest(std::int64_t user, const std::string& address, const std::string& command, int status,
                const std::string& cause);
// Writes the summary of the lines left out once their interval is over; run periodically.
void LogTick();
// A message of the database (a notice of libpq): one line with its time.
void LogDatabaseNote(void*, const char* message);
// Text from outside made fit for one log line: control characters as "?", cut.
std::string LogSafe(const std::string& text, std::size_t max = 200);

}  // namespace lurax::service
