/*
 * Keeps one process-wide snapshot of the call stack and turns it into report text. The raise hook
 * and the fault handler fill it through CaptureStack; CapturedStack copies it out and the
 * formatting routines work on that copy. Addresses are stored relative to the executable's load
 * address, so the module range is worked out at program start. The other routines describe the
 * system, mask registered secrets and show the fatal error box, which can end the process.
 */
#include "core/CallStack.h"

#include "core/CpLiteral.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fstream>
#include <link.h>
#include <memory>
#include <mutex>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>

namespace lurax {

namespace callstack_detail {
std::atomic<bool> g_hookInstalled{false};
void NoteRaise(void* address);
bool HookLinked();
}  // namespace callstack_detail

namespace {

constexpr int kMaxFrames = 64;

// The program's executable: its load address and the end of its mapped segments.
struct OwnModule {
    std::uintptr_t base = 0;
    std::uintptr_t end = 0;
};

// Callback of dl_iterate_phdr; a nonzero result stops the walk. The end is the highest one among
// the loaded segments: one at p_vaddr 0x3000 with p_memsz 0x500 moves it to base + 0x3500 if it
// was lower.
int FindMain(dl_phdr_info* info, size_t, void* data) {
    auto* m = static_cast<OwnModule*>(data);
    m->base = info->dlpi_addr;
    for (int i = 0; i < info->dlpi_phnum; ++i)
        if (info->dlpi_phdr[i].p_type == PT_LOAD)
            m->end = std::max<std::uintptr_t>(
                m->end, info->dlpi_addr + info->dlpi_phdr[i].p_vaddr + info->dlpi_phdr[i].p_memsz);
    return 1;  // the first entry is the executable
}

const OwnModule& Own() {
    static const OwnModule m = [] {
        OwnModule r;
        dl_iterate_phdr(FindMain, &r);
        return r;
    }();
    return m;
}

// Both bounds are exclusive, so a null address is never taken for the program's own.
bool IsOwn(std::uintptr_t a) { return a > Own().base && a < Own().end; }
// With a base of 0x555555554000, the address 0x555555556A10 becomes 0x2A10.
std::uint32_t Relative(std::uintptr_t a) { return static_cast<std::uint32_t>(a - Own().base); }

// Process-wide, as the report reads whatever the last capture left; a spin flag keeps a
// capture from re-entering itself and two threads from mixing their entries.
std::atomic_flag g_capturing = ATOMIC_FLAG_INIT;
// The extra slot is for the fault address, which can precede kMaxFrames return addresses.
std::uint32_t g_stack[kMaxFrames + 1];
std::atomic<int> g_count{0};
std::atomic<std::uint32_t> g_raiseAddress{0};

std::string Hex8(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", v);
    return buf;
}

std::string Demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(name);
}

std::mutex g_secretsMutex;
std::vector<std::string> g_secrets;
TFatalErrorBox g_fatalBox;

// Working out the range here spares the first capture a walk over the loaded modules in the middle
// of a throw or a signal.
const struct Start {
    Start() {
        Own();
        InstallRaiseHook();
    }
} g_start;

}  // namespace

void callstack_detail::NoteRaise(void* address) {
    const auto a = reinterpret_cast<std::uintptr_t>(address);
    // A throw from library code leaves 0, which ExceptAddrText shows as 00000000.
    g_raiseAddress = IsOwn(a) ? Relative(a) : 0;
}

bool InstallRaiseHook() {
    // The hook hands each throw on to the next definition of this routine, so it is switched on
    // only when there is one.
    callstack_detail::g_hookInstalled = callstack_detail::HookLinked() && dlsym(RTLD_NEXT, "__cxa_throw") != nullptr;
    return callstack_detail::g_hookInstalled;
}

void RemoveRaiseHook() { callstack_detail::g_hookInstalled = false; }

// Must not be inlined: __builtin_return_address(0) has to be an address inside the direct caller,
// as the search below compares the frames with it.
[[gnu::noinline]] void CaptureStack(void* faultAddress, bool addFaultFirst) {
    // Gives up instead of waiting: a fault during a capture on the same thread would otherwise
    // wait forever for itself.
    if (g_capturing.test_and_set()) return;
    void* frames[kMaxFrames];
    const int n = backtrace(frames, kMaxFrames);
    // The list starts at the caller of the routine that called this one (the raise hook or
    // the fault handler). Found by the return address into that routine rather than by a count
    // of frames: a sanitizer build puts its own wrapper of backtrace() in between.
    int first = -1;
    for (int i = 0; i < n; ++i)
        if (first < 0 && frames[i] == __builtin_return_address(0)) first = i + 1;
    int count = 0, own = 0;
    if (addFaultFirst) g_stack[count++] = Relative(reinterpret_cast<std::uintptr_t>(faultAddress));
    // The bound lets count reach kMaxFrames + 1, exactly the size of g_stack.
    for (int i = first < 0 ? 0 : first; i < n && count <= kMaxFrames; ++i) {
        const auto a = reinterpret_cast<std::uintptr_t>(frames[i]);
        if (!IsOwn(a)) continue;
        if (first < 0 && ++own <= 2) continue;  // this routine and the one that called it
        g_stack[count++] = Relative(a);
    }
    g_count = count;
    g_capturing.clear();
}

std::vector<std::uint32_t> CapturedStack() {
    // Waits for a running capture, where CaptureStack would give up, so the count and the entries
    // belong together.
    while (g_capturing.test_and_set()) {}
    std::vector<std::uint32_t> out(g_stack, g_stack + g_count);
    g_capturing.clear();
    return out;
}

std::string FormatCallStack(int perLine) {
    const auto stack = CapturedStack();
    std::string out;
    for (size_t i = 0; i < stack.size(); ++i) {
        // The separator goes before each address but the first, so none trails. With perLine 6 the
        // seventh address follows a CR; zero or less keeps all on one line and avoids a division
        // by zero.
        if (i > 0) out += perLine > 0 && i % perLine == 0 ? "\r" : "  ";
        out += Hex8(stack[i]);
    }
    return out;
}

std::string CallStackSymbols() {
    std::string out;
    for (const auto rel : CapturedStack()) {
        out += Hex8(rel) + "  ";
        Dl_info info{};
        // The return address lies just after the call; look one byte back.
        const auto a = reinterpret_cast<void*>(Own().base + rel - 1);
        // dladdr knows only dynamic symbols, so a function missing from that table is shown as
        // "?".
        if (dladdr(a, &info) && info.dli_sname) out += Demangle(info.dli_sname);
        else out += "?";
        out += "\n";
    }
    return out;
}

std::string ExceptAddrText() { return Hex8(g_raiseAddress); }

// ---- System description

int GetWindowsKind(int platformId, int major, int minor, const std::string& servicePack) {
    std::string sp = servicePack;
    // When the text is all blanks, npos makes this erase everything, and the next line then works
    // on an empty string.
    sp.erase(0, sp.find_first_not_of(' '));
    sp.erase(sp.find_last_not_of(' ') + 1);
    if (platformId == 1) {  // the old family
        if (minor == 0) return sp == "B" ? 2 : 1;
        if (minor == 10) return sp == "A" ? 4 : 3;
        if (minor == 90) return 5;
        return 0;
    }
    if (platformId == 2) {  // NT
        switch (major) {
            case 3: return 6;
            case 4: return 7;
            case 5: return minor == 0 ? 8 : minor == 1 ? 9 : 0;
            case 6: return 10;
            default: return 0;
        }
    }
    return 0;
}

int GetWindowsKind() { return 0; }

std::string WindowsKindName(int kind) {
    static const char* names[] = {"?", "95", "95OSR2", "98", "98SE", "ME", "NT3", "NT4", "2000", "XP", "Vista"};
    // The bound must match the last index of names; a new kind needs both changed.
    return kind >= 0 && kind <= 10 ? names[kind] : "?";
}

std::string WindowsVersionText() {
    utsname u{};
    uname(&u);
    int major = 0, minor = 0, patch = 0;
    // A release such as "6.8.12-generic" gives 6, 8 and 12, printed as build c; parts that cannot
    // be read stay 0.
    std::sscanf(u.release, "%d.%d.%d", &major, &minor, &patch);
    std::string distro = "Linux";
    std::ifstream f("/etc/os-release");
    for (std::string line; std::getline(f, line);)
        if (line.rfind("PRETTY_NAME=", 0) == 0) {
            distro = line.substr(12);
            // The value's own quotation marks go, as the format below adds a pair.
            distro.erase(std::remove(distro.begin(), distro.end(), '"'), distro.end());
        }
    char buf[512];
    std::snprintf(buf, sizeof buf, "Linux %s, Version: %d.%d, Build: %x, \"%s\"", u.machine, major, minor, patch,
                  distro.c_str());
    return FromUtf8(buf);
}

bool LoadFreeRes(const std::string&) { return false; }  // no such library on this system
int FreeUserResources() { return 0; }
int FreeGDIResources() { return 0; }

// ---- Secrets

void RegisterReportSecret(const std::string& secret) {
    // An empty secret would be found at every position, and the loop in HideReportSecrets would
    // never end.
    if (secret.empty()) return;
    std::lock_guard lock(g_secretsMutex);
    g_secrets.push_back(secret);
}

void ForgetReportSecret(const std::string& secret) {
    std::lock_guard lock(g_secretsMutex);
    auto it = std::find(g_secrets.begin(), g_secrets.end(), secret);
    // Removes one entry only, so a secret registered twice stays hidden until it is forgotten
    // twice.
    if (it != g_secrets.end()) g_secrets.erase(it);
}

std::string HideReportSecrets(std::string text) {
    std::lock_guard lock(g_secretsMutex);
    for (const auto& s : g_secrets)
        for (size_t p; (p = text.find(s)) != std::string::npos;) text.replace(p, s.size(), "***");
    return text;
}

// ---- The last-resort box

std::string FatalErrorText(const std::exception& e, bool askContinue) {
    std::string cls = Demangle(typeid(e).name());
    if (cls.rfind("lurax::", 0) == 0) cls.erase(0, 7);
    std::string text = cls + ",  " + ExceptAddrText() + "\r" + e.what() + "\r\r";
    if (askContinue) text += "Czy kontynuować pracę programu ?"_cp;
    else text += FormatCallStack(6) + "\r\r" + "Prosimy zapisać komunikat i skontaktować się z firmą QUANBEL."_cp;
    // Masking comes last, over the finished text, because the exception's message may itself hold
    // a secret.
    return HideReportSecrets(text);
}

void SetFatalErrorBox(TFatalErrorBox box) { g_fatalBox = std::move(box); }

void ShowFatalError(const std::exception& e, bool askContinue) {
    const std::string caption = "Błąd w programie LURAX !"_cp;
    const std::string text = FatalErrorText(e, askContinue);
    bool goOn = false;
    if (g_fatalBox) {
        goOn = g_fatalBox(caption, text, askContinue);
    } else {
        std::string shown = text;
        std::replace(shown.begin(), shown.end(), '\r', '\n');
        std::fprintf(stderr, "%s\n%s\n", ToUtf8(caption).c_str(), ToUtf8(shown).c_str());
    }
    // Without an installed box goOn stays false, so a question nobody can answer ends the process.
    // _Exit runs no destructors or atexit handlers.
    if (askContinue && !goOn) std::_Exit(kFatalExitCode);
}

// ---- Fault signals

namespace {

void WriteErr(const char* s) {
    ssize_t r = write(STDERR_FILENO, s, std::strlen(s));
    (void)r;
}

void OnFault(int sig, siginfo_t*, void* context) {
    auto* uc = static_cast<ucontext_t*>(context);
    void* pc = reinterpret_cast<void*>(uc->uc_mcontext.gregs[REG_RIP]);
    // Captured before anything is printed, since CallStackSymbols below reads this snapshot.
    CaptureStack(pc, true);
    WriteErr("\nFatal fault (signal ");
    WriteErr(sigabbrev_np(sig) ? sigabbrev_np(sig) : "?");
    WriteErr(") at ");
    WriteErr(Hex8(Relative(reinterpret_cast<std::uintptr_t>(pc))).c_str());
    WriteErr("\nCall stack:\n");
    WriteErr(CallStackSymbols().c_str());
    signal(sig, SIG_DFL);
    // The signal is blocked while its handler runs, so this one takes effect on return, with the
    // default action.
    raise(sig);
}

}  // namespace

bool InstallFaultHandler() {
    // Static because the handler runs on this memory long after the function returns. A separate
    // stack lets it work even when the normal one has overflowed; sigaltstack sets it for the
    // calling thread only.
    static std::vector<char> altStack(64 * 1024);
    stack_t ss{};
    ss.ss_sp = altStack.data();
    ss.ss_size = altStack.size();
    sigaltstack(&ss, nullptr);
    void* warm[1];
    backtrace(warm, 1);  // loads the unwinder now, not inside the handler
    struct sigaction sa {};
    sa.sa_sigaction = OnFault;
    // SA_RESETHAND restores the default action on entry, so a second fault of the same kind inside
    // the handler cannot start it again.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    bool ok = true;
    // The call stands before "&& ok", so the remaining signals are still installed after one
    // fails.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) ok = sigaction(sig, &sa, nullptr) == 0 && ok;
    return ok;
}

}  // namespace lurax
