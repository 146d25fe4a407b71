/*
 * Writes time-stamped lines to standard error or to a rotated file, and holds back floods. Each
 * public logging call but the tick ends in `Line`, which counts lines per second by kind and
 * address and either writes the text or adds it to a tally. `Summarize` turns that tally into one
 * line per interval, driven by the next line or by `LogTick`. All of them share one `TState` under
 * its mutex.
 */
#include "Log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <utility>

namespace lurax::service {
namespace {

// Lines within one second: of one kind and address, of one kind without an address, of all.
constexpr int kLinesPerAddress = 10;
constexpr int kLinesPerKind = 20;
constexpr int kLinesInAll = 100;
// What was left out is told once per interval.
std::atomic<std::int64_t> summarySeconds{10};
// Files kept beside the one written.
constexpr int kKeptFiles = 4;

// `count` can exceed the sum of `perAddress`: lines without an address, and those of addresses
// past the bound, add to it alone.
struct TLeftOut {
    long long count = 0;
    std::map<std::string, long long> perAddress;  // of the kind's lines caused by addresses
};

// The one state of the log; every field is read and changed with `mutex` held.
struct TState {
    std::mutex mutex;
    std::int64_t second = 0;
    int inAll = 0;
    std::map<std::pair<std::string, std::string>, int> lines;  // (kind, address) this second
    std::int64_t intervalStart = 0;
    // By kind, gathered over the whole interval and not just this second; emptied by `Summarize`.
    std::map<std::string, TLeftOut> leftOut;
    std::FILE* file = nullptr;  // null: standard error
    std::string path;
    std::uint64_t maxBytes = 0;
    std::uint64_t written = 0;
};

// Built at the first call, so a line logged during static initialization finds it ready.
TState& State() {
    static TState state;
    return state;
}

std::string Stamp(std::chrono::system_clock::time_point now) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    char full[48];
    std::snprintf(full, sizeof full, "%s.%03dZ", text, static_cast<int>(ms));
    return full;
}

// The files shift one place (the oldest goes) and a new one begins; under the mutex.
void Rotate(TState& s) {
    std::fclose(s.file);
    // From the highest number down, so that each name is free before the next file takes it: .3
    // replaces .4, then .2 becomes .3, and at last the current file becomes .1.
    for (int i = kKeptFiles; i >= 1; --i) {
        const std::string from = i == 1 ? s.path : s.path + "." + std::to_string(i - 1);
        std::rename(from.c_str(), (s.path + "." + std::to_string(i)).c_str());
    }
    // Should this fail, `file` is null and `Write` falls back to standard error.
    s.file = std::fopen(s.path.c_str(), "a");
    s.written = 0;
}

// Under the mutex.
void Write(TState& s, std::chrono::system_clock::time_point now, const std::string& text) {
    const std::string line = Stamp(now) + " lurax-service: " + text + "\n";
    // Checked before writing, so a line is never split between two files.
    if (s.file && s.written + line.size() > s.maxBytes) Rotate(s);
    std::FILE* out = s.file ? s.file : stderr;
    std::fputs(line.c_str(), out);
    std::fflush(out);
    s.written += line.size();
}

// The summary of the interval that ended; under the mutex.
void Summarize(TState& s, std::chrono::system_clock::time_point now, std::int64_t second) {
    // `intervalStart` begins at 0, so the first call only starts the interval.
    if (second - s.intervalStart < summarySeconds) return;
    s.intervalStart = second;
    if (s.leftOut.empty()) return;
    std::string text = "lines left out in the last " + std::to_string(summarySeconds.load()) + " s (too many at once):";
    for (const auto& [kind, left] : s.leftOut) {
        text += " " + kind + " " + std::to_string(left.count);
        const auto most = std::max_element(left.perAddress.begin(), left.perAddress.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        // No address is named for a kind whose lines carried none.
        if (most != left.perAddress.end())
            text += " (" + std::to_string(most->second) + " of them of the address " + most->first + ", " +
                    std::to_string(left.perAddress.size()) + " address(es))";
        text += ";";
    }
    text.pop_back();
    s.leftOut.clear();
    // Straight to `Write`, not `Line`: the summary escapes the caps, and the mutex, already held,
    // is not locked again.
    Write(s, now, text);
}

std::int64_t SecondOf(std::chrono::system_clock::time_point now) {
    return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
}

void Line(const std::string& kind, const std::string* address, const std::string& text) {
    const auto now = std::chrono::system_clock::now();
    const std::int64_t second = SecondOf(now);
    TState& s = State();
    std::lock_guard lock(s.mutex);
    // Before the caps, so a due summary comes out even when this line is itself left out.
    Summarize(s, now, second);
    if (s.second != second) {
        s.second = second;
        s.inAll = 0;
        s.lines.clear();
    }
    int& lines = s.lines[{kind, address ? *address : std::string()}];
    const int cap = address ? kLinesPerAddress : kLinesPerKind;
    // The 11th line of one address within a second is left out, as is the 21st of a kind without
    // one. Lines left out do not raise `inAll`, so one noisy address cannot use up the total of
    // 100.
    if (++lines > cap || s.inAll >= kLinesInAll) {
        TLeftOut& left = s.leftOut[kind];
        ++left.count;
        // The addresses told apart are bounded: past them the rest only count.
        if (address && (left.perAddress.size() < 10000 || left.perAddress.count(*address))) ++left.perAddress[*address];
        return;
    }
    ++s.inAll;
    Write(s, now, text);
}

}  // namespace

void LogSummaryInterval(int seconds) { summarySeconds = std::max(1, seconds); }

bool LogToFile(const std::string& path, std::uint64_t maxBytes) {
    TState& s = State();
    std::lock_guard lock(s.mutex);
    // Opened before the old file is closed, so a failure leaves the log going where it went.
    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    if (!path.empty() && !file) return false;
    if (s.file) std::fclose(s.file);
    s.file = file;
    s.path = path;
    s.maxBytes = std::max<std::uint64_t>(maxBytes, 4096);
    s.written = file ? static_cast<std::uint64_t>(std::ftell(file)) : 0;
    return true;
}

// Makes text fit for one log line: "a", a line break, "b" and a tab give "a | b?". Bytes above 127
// pass unchanged. `max` limits the input, so line breaks can make the result longer.
std::string LogSafe(const std::string& text, std::size_t max) {
    std::string out;
    for (unsigned char c : text.substr(0, max)) {
        if (c == '\n') out += " | ";
        else out += c >= 32 && c != 127 ? static_cast<char>(c) : '?';
    }
    return out;
}

void LogEvent(const std::string& kind, const std::string& text) { Line(kind, nullptr, text); }

void LogEventOf(const std::string& kind, const std::string& address, const std::string& text) {
    Line(kind, &address, text);
}

// The address serves as the key of the caps too, so one client's failures do not silence another's
// until the total is reached. User 0 and an empty command show as "-".
void LogRequest(std::int64_t user, const std::string& address, const std::string& command, int status,
                const std::string& cause) {
    LogEventOf("request", address,
               "request refused or failed: account " + (user != 0 ? std::to_string(user) : "-") + ", address " +
                   LogSafe(address, 64) + ", command " + (command.empty() ? "-" : LogSafe(command, 40)) + ", status " +
                   std::to_string(status) + ": " + LogSafe(cause));
}

// Meant to be called periodically: without it, lines left out before a quiet spell would be told
// only when the next line comes.
void LogTick() {
    const auto now = std::chrono::system_clock::now();
    TState& s = State();
    std::lock_guard lock(s.mutex);
    Summarize(s, now, SecondOf(now));
}

// Trailing line breaks go first, as `LogSafe` would turn each newline into " | ". A null message
// counts as empty.
void LogDatabaseNote(void*, const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    LogEvent("database", "the database says: " + LogSafe(text, 1000));
}

}  // namespace lurax::service
