// Fault injection for tests: a command answered with a given status, service code,
// parameters and body, after a delay, or its connection dropped without an answer.
// Rules come from the command line (--fault) or the test control endpoint.
// All operations are guarded.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace lurax::service {

struct TFault {
    std::string command;
    int status = 0;  // 0: the normal answer (after the delay)
    std::string code;
    std::string params;
    std::string body;
    int delayMs = 0;
    bool drop = false;
    bool lowerCase = false;  // the error headers' names in lower case
    int retryAfter = -1;     // seconds of a "Retry-After" header; -1 = none
    int count = -1;          // how many requests it hits; -1 = all
};

// "command;status=N;code=X;params=X;body=X;delay=MS;drop;lower;retry=S;count=N" (all items but the
// command optional), items separated by the separator (";" on the command line, line
// breaks in the control endpoint's body, since parameters hold commas).
bool ParseFault(const std::string& rule, char separator, TFault& fault, std::string& error);

class TFaults {
public:
    void Add(const TFault& fault);
    // The rule for the command, counted as used once.
    std::optional<TFault> Take(const std::string& command);
    void Clear();

private:
    std::mutex mutex_;
    std::map<std::string, TFault> faults_;
};

}  // namespace lurax::service
