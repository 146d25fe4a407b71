/*
 * Starts programs with posix_spawnp and collects their exit status with waitpid. A child is reaped
 * by polling, by ending it, or by a detached thread that waits for it; once reaped, its pid may be
 * reused by the system and must not be signalled again. The replaceable launcher is the only
 * shared state here, guarded by its mutex.
 */
#include "platform/Process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace lurax::platform {

namespace {

std::mutex g_launcherMutex;
Launcher g_launcher;

int ExitCodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

int StartProcess(const std::vector<std::string>& argv, pid_t& pid, const std::string& workDir) {
    if (argv.empty() || argv[0].empty()) return EINVAL;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow the caller's strings, so `argv` must stay unchanged until the spawn
    // returns.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    // Group 0 makes the child leader of a new group whose id equals its pid, which is what lets
    // EndProcess signal -pid.
    posix_spawnattr_setpgroup(&attr, 0);
    // The child would otherwise inherit the calling thread's blocked signals, and a blocked
    // SIGTERM would not reach it.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    const int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return rc;
}

bool ProcessEnded(pid_t pid, int& exitCode) {
    int status = 0;
    pid_t r;
    do r = waitpid(pid, &status, WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == 0) return false;
    exitCode = r < 0 ? -1 : ExitCodeOf(status);  // r < 0: no such child any more
    return true;
}

void EndProcess(pid_t pid) {
    int code = 0;
    if (ProcessEnded(pid, code)) return;
    kill(-pid, SIGTERM);
    // Grace of about 200 ms: 20 polls, 10 ms apart.
    for (int i = 0; i < 20; ++i) {
        if (ProcessEnded(pid, code)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(-pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
}

bool LaunchDetached(const std::vector<std::string>& argv) {
    {
        std::lock_guard lock(g_launcherMutex);
        if (g_launcher) return g_launcher(argv);
    }
    pid_t pid = 0;
    if (StartProcess(argv, pid) != 0) return false;
    // Without this wait the ended child would stay a zombie while this program runs. The thread
    // holds its own copy of the pid.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

void SetLauncher(Launcher launcher) {
    std::lock_guard lock(g_launcherMutex);
    g_launcher = std::move(launcher);
}

}  // namespace lurax::platform
