// An environment variable set for a test's lifetime. The earlier value (or its absence) comes
// back when the object goes, so later tests in the same process still see the folders the test
// runner gave them: unsetting instead left XDG_DATA_HOME empty for whatever ran next.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace lurax::test {

class ZmiennaSrodowiska {
public:
    ZmiennaSrodowiska(std::string nazwa, const std::string& wartosc) : nazwa_(std::move(nazwa)) {
        if (const char* stara = std::getenv(nazwa_.c_str())) stara_ = stara;
        setenv(nazwa_.c_str(), wartosc.c_str(), 1);
    }
    ~ZmiennaSrodowiska() {
        if (stara_) setenv(nazwa_.c_str(), stara_->c_str(), 1);
        else unsetenv(nazwa_.c_str());
    }
    ZmiennaSrodowiska(const ZmiennaSrodowiska&) = delete;
    ZmiennaSrodowiska& operator=(const ZmiennaSrodowiska&) = delete;

private:
    std::string nazwa_;
    std::optional<std::string> stara_;
};

}  // namespace lurax::test
