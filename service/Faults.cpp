/*
 * Turns a text rule into a TFault and keeps at most one rule per command, handing out copies until
 * its count runs out. ParseFault only fills the given object; the rule affects Take once it is
 * passed to Add. The mutex covers each lookup together with its count change, so two threads
 * cannot both take the last use.
 */
#include "Faults.h"

#include <charconv>

namespace lurax::service {
namespace {

// Succeeds only if the number spans the whole text: "12x", an empty text and an overflowing number
// all fail.
bool ToInt(const std::string& text, int& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool ParseFault(const std::string& rule, char separator, TFault& fault, std::string& error) {
    fault = TFault();
    std::size_t start = 0;
    bool first = true;
    // With "a;drop" (size 6) start goes 0, 2, 7 and the loop ends; "<=" gives an empty rule one
    // pass.
    while (start <= rule.size()) {
        const auto comma = rule.find(separator, start);
        const std::string item = rule.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? rule.size() + 1 : comma + 1;
        // Doubled or trailing separators are skipped, but an empty first item is kept as the
        // command and rejected after the loop.
        if (item.empty() && !first) continue;
        if (first) {
            fault.command = item;
            first = false;
            continue;
        }
        const auto eq = item.find('=');
        // Only the first "=" splits, so "body=a=b" gives "a=b"; without one the whole item is the
        // key.
        const std::string key = item.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
        bool ok = true;
        if (key == "status") ok = ToInt(value, fault.status) && fault.status >= 100 && fault.status <= 599;
        else if (key == "code") fault.code = value;
        else if (key == "params") fault.params = value;
        else if (key == "body") fault.body = value;
        else if (key == "delay") ok = ToInt(value, fault.delayMs) && fault.delayMs >= 0 && fault.delayMs <= 60000;
        else if (key == "drop") fault.drop = true;
        else if (key == "lower") fault.lowerCase = true;
        else if (key == "retry") ok = ToInt(value, fault.retryAfter) && fault.retryAfter >= 0 && fault.retryAfter <= 60;
        else if (key == "count") ok = ToInt(value, fault.count);
        else ok = false;
        if (!ok) {
            error = "bad fault item: " + item;
            return false;
        }
    }
    if (fault.command.empty()) {
        error = "fault without a command";
        return false;
    }
    return true;
}

void TFaults::Add(const TFault& fault) {
    std::lock_guard lock(mutex_);
    faults_[fault.command] = fault;
}

std::optional<TFault> TFaults::Take(const std::string& command) {
    std::lock_guard lock(mutex_);
    const auto it = faults_.find(command);
    if (it == faults_.end()) return std::nullopt;
    TFault fault = it->second;
    // A count of 2 drops to 1, then to 0, which erases the rule; zero or negative counts are not
    // lowered, so that rule stays until replaced or cleared.
    if (it->second.count > 0 && --it->second.count == 0) faults_.erase(it);
    return fault;
}

void TFaults::Clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

}  // namespace lurax::service
