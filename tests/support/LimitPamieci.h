// Runs a piece of a test in a child process under an address-space limit, for readers of
// outside input that must not allocate what a lying length asks for: the child may map at
// most `zapas` bytes beyond what it already maps at the fork, and reports how far its
// resident memory peaked above where it started.
//
// The limit is headroom over the child's mappings, not an absolute figure: the test process
// already maps its libraries and the arenas mimalloc (the program's allocator) reserves up
// front, so an absolute limit would measure those rather than the reader. What the reader
// itself took is measured as the growth of the resident peak (VmHWM, reset at the start).
// Under a sanitizer the shadow memory makes any such limit meaningless: callers skip there.
#pragma once

#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// gcc names a sanitizer by a macro; clang 14 only answers __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LURAX_POD_SANITYZEREM 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LURAX_POD_SANITYZEREM 1
#endif
#endif
#ifndef LURAX_POD_SANITYZEREM
#define LURAX_POD_SANITYZEREM 0
#endif

namespace lurax::testing {

inline constexpr bool kPodSanityzerem = LURAX_POD_SANITYZEREM != 0;

struct WynikPotomka {
    int Kod = -1;                  // the child's exit code; -1 when it was killed or crashed
    int Sygnal = 0;                // the signal that ended it, if one did
    std::int64_t PrzyrostKB = -1;  // growth of the resident peak over the start, in KiB
};

namespace detail {

// A "Vm...:" line of /proc/self/status, in KiB (-1 when absent).
inline std::int64_t StatusKB(const char* klucz) {
    std::ifstream f("/proc/self/status");
    for (std::string linia; std::getline(f, linia);)
        if (linia.rfind(klucz, 0) == 0) return std::stoll(linia.substr(std::string(klucz).size()));
    return -1;
}

}  // namespace detail

// `praca` returns the child's exit code. `sekund` ends a child that hangs (SIGALRM).
inline WynikPotomka WPotomkuZLimitem(const std::function<int()>& praca, std::int64_t zapas, unsigned sekund) {
    int rura[2];
    if (pipe(rura) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(rura[0]);
        const std::int64_t mapowane = detail::StatusKB("VmSize:") * 1024;
        const rlimit limit{static_cast<rlim_t>(mapowane + zapas), static_cast<rlim_t>(mapowane + zapas)};
        setrlimit(RLIMIT_AS, &limit);
        std::ofstream("/proc/self/clear_refs") << "5";  // the resident peak starts again here
        const std::int64_t start = detail::StatusKB("VmRSS:");
        alarm(sekund);
        int kod = 3;
        try {
            kod = praca();
        } catch (...) {
            kod = 4;
        }
        const std::int64_t przyrost = detail::StatusKB("VmHWM:") - start;
        (void)!write(rura[1], &przyrost, sizeof przyrost);
        _exit(kod);
    }
    close(rura[1]);
    WynikPotomka w;
    std::int64_t przyrost = -1;
    if (read(rura[0], &przyrost, sizeof przyrost) == static_cast<ssize_t>(sizeof przyrost)) w.PrzyrostKB = przyrost;
    close(rura[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) w.Kod = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) w.Sygnal = WTERMSIG(status);
    return w;
}

}  // namespace lurax::testing
