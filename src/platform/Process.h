// Starting programs with an argument vector (never through a shell), watching and ending
// them. UTF-8 arguments. Any thread may call these; a process handle belongs to its caller.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lurax::platform {

// Starts argv[0] (looked up in PATH when it has no '/') with the given arguments, in a
// process group of its own so that it can be ended with everything it started.
// Returns 0 and the process id, or the errno of the failure (ENOENT, EACCES, EINVAL...).
// A working folder, when given, must exist (else ENOENT).
int StartProcess(const std::vector<std::string>& argv, pid_t& pid, const std::string& workDir = {});

// True once the process has ended; its exit code (128 + signal when a signal ended it) is
// stored. Reaps the process, so ask again only until it answers true.
bool ProcessEnded(pid_t pid, int& exitCode);

// Ends the process group (SIGTERM, then SIGKILL after a short grace) and reaps the process.
void EndProcess(pid_t pid);

// Starts a program that runs on its own (a document viewer, the mail program); a
// background thread reaps it. Tests replace the launcher to see the argument vector.
using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
bool LaunchDetached(const std::vector<std::string>& argv);
void SetLauncher(Launcher launcher);  // empty: the real one

}  // namespace lurax::platform
