// Runs one of the project's command-line tools for black-box tests: the command line in,
// stdout and stderr together and the exit code out. Arguments are the caller's to quote.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace lurax::testing {

struct ToolOutcome {
    std::string out;  // without the final newline
    int code = -1;
};

inline ToolOutcome RunTool(const std::string& commandLine) {
    ToolOutcome r;
    FILE* p = popen((commandLine + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
    return r;
}

inline ToolOutcome RunLurtool(const std::string& args) { return RunTool(std::string(LURAX_LURTOOL) + " " + args); }

}  // namespace lurax::testing
