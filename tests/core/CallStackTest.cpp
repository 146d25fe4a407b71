/*
 * Checks how raised exceptions and fatal faults are reported. A hook records the call stack at the
 * moment of the throw, and the recorded list is then read as symbols or as formatted addresses.
 * Other tests cover the mapping of Windows versions to kinds, the removal of registered secrets
 * from the error text, and the way the process ends. The hook, the frozen flag, the secrets and
 * the error box outlive a single test, so tests that change the last three put them back.
 */
#include "core/CallStack.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <string>

// Outside any anonymous namespace so that the executable exports their names.
// The helper throws on every path, so the compiler keeps the throw in the function itself.
[[gnu::noinline]] void LuraxTestThrowingHelper(int depth) {
    throw lurax::EConvertError("bad number " + std::to_string(depth));
}

[[gnu::noinline]] int LuraxTestCallerOfThrow(int depth) {
    LuraxTestThrowingHelper(depth);
    // Keeps work after the call, so it cannot become a tail call, which would take this function's
    // frame off the stack.
    asm volatile("");
    return depth + 1;
}

// The pointer is opaque to the compiler, so the store is really made (and not a null
// pointer, which the undefined-behaviour sanitizer would stop first).
[[gnu::noinline]] void LuraxTestFaultingHelper() {
    // Address 16 lies in the first page, which Linux normally leaves unmapped, so the store ends
    // in SIGSEGV.
    volatile int* volatile p = reinterpret_cast<volatile int*>(std::uintptr_t{16});
    *p = 1;
    asm volatile("");
}

namespace lurax {
namespace {

TEST(CallStack, ARaisedExceptionLeavesItsCallersInTheList) {
    ASSERT_TRUE(InstallRaiseHook());
    try {
        LuraxTestCallerOfThrow(1);
    } catch (const EConvertError&) {}
    // By now both helpers have been unwound; their names can only come from the list recorded at
    // the throw.
    const std::string symbols = CallStackSymbols();
    const size_t thrower = symbols.find("LuraxTestThrowingHelper");
    const size_t caller = symbols.find("LuraxTestCallerOfThrow");
    ASSERT_NE(thrower, std::string::npos) << symbols;
    ASSERT_NE(caller, std::string::npos) << symbols;
    EXPECT_LT(thrower, caller);  // innermost first, outermost last
    EXPECT_EQ(symbols.find("CaptureStack"), std::string::npos) << symbols;
    EXPECT_EQ(symbols.find("__cxa_throw"), std::string::npos) << symbols;
    EXPECT_NE(ExceptAddrText(), "00000000");

    // Frozen: a later raise leaves the report's stack alone.
    CallStackFrozen = true;
    try {
        throw EAbort();
    } catch (const EAbort&) {}
    // The flag is global: left set, it would keep later tests from recording their own exceptions.
    CallStackFrozen = false;
    EXPECT_EQ(CallStackSymbols(), symbols);
}

TEST(CallStack, FormatsSixPerLine) {
    try {
        LuraxTestCallerOfThrow(1);
    } catch (const EConvertError&) {}
    const auto stack = CapturedStack();
    ASSERT_GE(stack.size(), 2u);
    const std::string text = FormatCallStack(1);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), static_cast<long>(stack.size() - 1));
    char first[16];
    std::snprintf(first, sizeof first, "%08X", stack[0]);
    // Eight hexadecimal digits and two blanks make up the 10 characters compared.
    EXPECT_EQ(FormatCallStack(6).substr(0, 10), std::string(first) + "  ");
}

TEST(CallStack, WindowsKinds) {
    struct Case {
        int platform, major, minor;
        const char* sp;
        int kind;
    };
    // The service pack text is trimmed before it is compared, as " B " shows, and version numbers
    // must match exactly: 4.5 on platform 1 gives 0, the value for an unknown system.
    const Case cases[] = {{1, 4, 0, "", 1},  {1, 4, 0, " B ", 2}, {1, 4, 10, "", 3}, {1, 4, 10, "A", 4},
                          {1, 4, 90, "", 5}, {1, 4, 5, "", 0},    {2, 3, 51, "", 6}, {2, 4, 0, "", 7},
                          {2, 5, 0, "", 8},  {2, 5, 1, "", 9},    {2, 5, 2, "", 0},  {2, 6, 0, "", 10},
                          {2, 10, 0, "", 0}, {3, 5, 1, "", 0}};
    for (const auto& c : cases) EXPECT_EQ(GetWindowsKind(c.platform, c.major, c.minor, c.sp), c.kind);
    EXPECT_EQ(WindowsKindName(9), "XP");
    EXPECT_EQ(GetWindowsKind(), 0);
    EXPECT_EQ(WindowsVersionText().rfind("Linux ", 0), 0u);
    EXPECT_NE(WindowsVersionText().find(", Version: "), std::string::npos);
    EXPECT_FALSE(LoadFreeRes("/"));
}

TEST(CallStack, FatalTextHidesSecrets) {
    RegisterReportSecret("PHPSESSID=abc123");
    RegisterReportSecret("hasloProxy");
    const EConvertError e("request PHPSESSID=abc123 via user:hasloProxy@proxy failed");
    const std::string text = FatalErrorText(e, false);
    EXPECT_EQ(text.rfind("EConvertError,  ", 0), 0u) << text;
    EXPECT_EQ(text.find("abc123"), std::string::npos);
    EXPECT_EQ(text.find("hasloProxy"), std::string::npos);
    EXPECT_NE(text.find("Prosimy zapisać komunikat"_cp), std::string::npos);
    EXPECT_NE(FatalErrorText(e, true).find("Czy kontynuować pracę programu ?"_cp), std::string::npos);
    // Forgetting takes the secret off the list, after which the same message shows it again.
    ForgetReportSecret("PHPSESSID=abc123");
    ForgetReportSecret("hasloProxy");
    EXPECT_NE(FatalErrorText(e, false).find("abc123"), std::string::npos);
}

TEST(CallStackDeathTest, AFaultIsReportedAndEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The handler is installed inside the statement, so it exists only in the child process. The
    // report goes out first and the process still dies by the signal, with the faulting function
    // at the head of the list.
    EXPECT_EXIT(
        {
            InstallFaultHandler();
            LuraxTestFaultingHelper();
        },
        ::testing::KilledBySignal(SIGSEGV),
        "Fatal fault \\(signal SEGV\\)[^\n]*\nCall stack:\n[0-9A-F]{8}  LuraxTestFaultingHelper");
    // Stands in for the dialog and answers no, which must end the process with the fatal exit
    // code.
    SetFatalErrorBox([](const std::string&, const std::string&, bool) { return false; });
    EXPECT_EXIT(ShowFatalError(EConvertError("x"), true), ::testing::ExitedWithCode(kFatalExitCode), "");
    SetFatalErrorBox({});
}

}  // namespace
}  // namespace lurax
