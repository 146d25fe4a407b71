// The exception family of the whole program. Every failure is an exception derived from
// `Exception`, whose message is cp1250 text ready for a message box. Messages of the
// runtime classes below are the ones the program has always shown (English, as the
// platform gave them); the subsystems add their own classes with Polish messages.
// Any thread may raise and catch these.
#pragma once

#include <exception>
#include <string>

namespace lurax {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }
    void SetMessage(std::string message) { message_ = std::move(message); }

private:
    std::string message_;
};

// The message of any exception: the program's own text of an `Exception`, else what().
inline std::string TekstWyjatku(const std::exception& e) {
    const auto* ex = dynamic_cast<const Exception*>(&e);
    return ex ? ex->Message() : std::string(e.what());
}

#define LURAX_EXCEPTION(Name, Base) \
    class Name : public Base {      \
    public:                         \
        using Base::Base;           \
    }

// A silent abort: ends a cancelled operation; nobody shows it.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
    using Exception::Exception;
};

// A message for the user, shown as a plain box without an error report.
LURAX_EXCEPTION(ESafeException, Exception);

// Text-to-number conversions.
LURAX_EXCEPTION(EConvertError, Exception);

// Streams.
LURAX_EXCEPTION(EStreamError, Exception);
LURAX_EXCEPTION(EReadError, EStreamError);
LURAX_EXCEPTION(EWriteError, EStreamError);
LURAX_EXCEPTION(EFileStreamError, EStreamError);
LURAX_EXCEPTION(EFOpenError, EFileStreamError);
LURAX_EXCEPTION(EFCreateError, EFileStreamError);

// Arithmetic faults (raised explicitly: the FPU's exceptions are masked on Linux).
LURAX_EXCEPTION(EMathError, Exception);
LURAX_EXCEPTION(EZeroDivide, EMathError);
LURAX_EXCEPTION(EOverflow, EMathError);
LURAX_EXCEPTION(EInvalidOp, EMathError);

// Lists and indexes.
LURAX_EXCEPTION(EListError, Exception);

// Raises the silent abort.
[[noreturn]] void Abort();

// The platform's stream messages.
inline constexpr const char* kSReadError = "Stream read error";
inline constexpr const char* kSWriteError = "Stream write error";
inline constexpr const char* kSFOpenError = "Cannot open file %s";
inline constexpr const char* kSFCreateError = "Cannot create file %s";

// The platform's arithmetic messages.
inline constexpr const char* kSZeroDivide = "Floating point division by zero";
inline constexpr const char* kSOverflow = "Floating point overflow";
inline constexpr const char* kSInvalidOp = "Invalid floating point operation";

// "List index out of bounds (%d)"
[[noreturn]] void RaiseListIndexError(long long index);

}  // namespace lurax
