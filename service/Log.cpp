#include "Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>

namespace lurax::service {
namespace {

// Lines of one kind within one second, past which they are only counted.
constexpr int kLinesPerSecond = 20;

struct TKind {
    std::int64_t second = 0;
    int lines = 0;
    long long left = 0;  // lines left out since the last written one
};

std::mutex logMutex;
std::map<std::string, TKind> kinds;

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

}  // namespace

std::string LogSafe(const std::string& text, std::size_t max) {
    std::string out;
    for (unsigned char c : text.substr(0, max)) {
        if (c == '\n') out += " | ";
        else out += c >= 32 && c != 127 ? static_cast<char>(c) : '?';
    }
    return out;
}

void LogEvent(const std::string& kind, const std::string& text) {
    const auto now = std::chrono::system_clock::now();
    const std::int64_t second = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    std::lock_guard lock(logMutex);
    TKind& k = kinds[kind];
    if (k.second != second) {
        k.second = second;
        k.lines = 0;
    }
    if (++k.lines > kLinesPerSecond) {
        ++k.left;
        return;
    }
    std::string line = Stamp(now) + " lurax-service: " + text;
    if (k.left > 0) line += " (" + std::to_string(k.left) + " more lines of this kind left out before)";
    k.left = 0;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void LogRequest(std::int64_t user, const std::string& address, const std::string& command, int status,
                const std::string& cause) {
    LogEvent("request", "request refused or failed: account " + (user != 0 ? std::to_string(user) : "-") +
                            ", address " + LogSafe(address, 64) + ", command " +
                            (command.empty() ? "-" : LogSafe(command, 40)) + ", status " + std::to_string(status) +
                            ": " + LogSafe(cause));
}

}  // namespace lurax::service
