// Runs one of the project's command-line tools for black-box tests: an argument vector in
// (no shell), stdout, stderr and the exit code out.
#pragma once

#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace lurax::testing {

struct ToolOutcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

namespace detail {
inline std::string SlurpAndRemove(const std::string& name) {
    std::string s;
    if (FILE* f = std::fopen(name.c_str(), "rb")) {
        char buf[4096];
        while (size_t n = std::fread(buf, 1, sizeof buf, f)) s.append(buf, n);
        std::fclose(f);
    }
    std::remove(name.c_str());
    return s;
}
}  // namespace detail

// Both output streams go to files, not pipes, so a tool that prints a lot cannot block on a full
// pipe while this waits for it to end. The wait has no time limit. The exit code stays -1 when the
// tool could not be spawned or a signal ended it.
inline ToolOutcome RunTool(const std::string& program, const std::vector<std::string>& args) {
    char outName[] = "/tmp/lurax-tool-out-XXXXXX";
    char errName[] = "/tmp/lurax-tool-err-XXXXXX";
    // mkstemp writes the unique name into the array and creates the file; the descriptor is closed
    // at once because the child opens the file by name.
    close(mkstemp(outName));
    close(mkstemp(errName));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outName, O_WRONLY | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errName, O_WRONLY | O_TRUNC, 0600);
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `all`, so it must be complete before this loop and
    // stay untouched until the spawn.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ToolOutcome r;
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = detail::SlurpAndRemove(outName);
    r.err = detail::SlurpAndRemove(errName);
    return r;
}

inline ToolOutcome RunLurtool(const std::vector<std::string>& args) { return RunTool(LURAX_LURTOOL, args); }

}  // namespace lurax::testing
