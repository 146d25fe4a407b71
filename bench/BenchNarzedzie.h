// Starting a command-line tool as a child, as the user does, for benchmarks that time the
// whole run of a tool and read its resident peak. Header-only; any thread.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace lurax::bench {

// Runs `program` with `args` and stdout to /dev/null; the child's resident peak in KiB, or -1
// when it could not start or did not end with 0.
inline long UruchomNarzedzie(const std::string& program, std::vector<std::string> args) {
    posix_spawn_file_actions_t akcje;
    posix_spawn_file_actions_init(&akcje);
    posix_spawn_file_actions_addopen(&akcje, 1, "/dev/null", O_WRONLY, 0);
    std::string nazwa = program;
    std::vector<char*> argv{nazwa.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    long szczyt = -1;
    if (posix_spawn(&pid, program.c_str(), &akcje, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage zuzycie{};
        wait4(pid, &status, 0, &zuzycie);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) szczyt = zuzycie.ru_maxrss;
    }
    posix_spawn_file_actions_destroy(&akcje);
    return szczyt;
}

}  // namespace lurax::bench
