// What an error report needs besides the message: the chain of return addresses of the
// program's own code at the moment the last exception was raised, the address it was raised
// at, a description of the running system, and the last-resort box for a fatal error.
// Every C++ throw in the program passes the raise hook (installed when the program starts);
// a fault signal is caught by the fault handler, which writes the report and ends the
// program. Addresses are offsets into the program's executable, so a maintainer reads them
// with `addr2line -e lurax`. Any thread may raise; the report is read on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace lurax {

// While set, raising an exception does not replace the captured stack (the error dialog
// sets it while it works).
inline std::atomic<bool> CallStackFrozen{false};

bool InstallRaiseHook();  // true when the hook is active
void RemoveRaiseHook();

// Records the return addresses of the program's own code above the caller of the caller
// (the capture machinery itself is left out), the fault address first when asked.
void CaptureStack(void* faultAddress, bool addFaultFirst);
std::vector<std::uint32_t> CapturedStack();
// The captured addresses as 8 upper-case hexadecimal digits separated by two blanks, a CR
// after every `perLine` addresses (none after the last).
std::string FormatCallStack(int perLine);
inline std::string CallStackText(int perLine) { return FormatCallStack(perLine); }
// One line per captured address: the address and the function it lies in.
std::string CallStackSymbols();
// Where the last exception was raised, in the same form.
std::string ExceptAddrText();

// The old Windows kinds (0 "?" ... 10 "Vista") from a version record, and the kind of the
// running system (0: not Windows).
int GetWindowsKind(int platformId, int major, int minor, const std::string& servicePack);
int GetWindowsKind();
std::string WindowsKindName(int kind);
// The running system for the report: "Linux <machine>, Version: <major>.<minor>,
// Build: <patch in hex>, " and the distribution's name in quotation marks.
std::string WindowsVersionText();

// Free-resource figures existed only on the old Windows family.
bool LoadFreeRes(const std::string& folder);
int FreeUserResources();
int FreeGDIResources();

// ---- Secrets never shown in a report: the online session id, passwords, proxy
// credentials. Their owners register them while they hold them.
void RegisterReportSecret(const std::string& secret);
void ForgetReportSecret(const std::string& secret);
std::string HideReportSecrets(std::string text);

// ---- The last-resort box.
inline constexpr int kFatalExitCode = 70;
// The box's text (cp1250) for the exception, secrets hidden.
std::string FatalErrorText(const std::exception& e, bool askContinue);
// Shows the box through the installed handler (stderr without one). When asked and the
// answer is "no", or without an answer, the process ends with kFatalExitCode.
void ShowFatalError(const std::exception& e, bool askContinue);
// The box: caption, text, whether it asks; returns true to go on.
using TFatalErrorBox = std::function<bool(const std::string& caption, const std::string& text, bool ask)>;
void SetFatalErrorBox(TFatalErrorBox box);

// Catches fault signals (segmentation fault, bus error, arithmetic fault, illegal
// instruction): writes the class of fault, the address and the captured stack to stderr
// and ends the process by the same signal.
bool InstallFaultHandler();

}  // namespace lurax
