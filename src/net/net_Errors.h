// Errors of the online client and the decisions taken after a failed attempt: silent
// repetition, a question to the user, restoring a lost session, or an exception for the
// caller. The error check runs in the HTTP worker thread of the calling thread; the windows
// and the re-login it uses are plugged in by the user-interface and session code.
// The exception classes may be used from any thread; the Set... routines are meant for
// start-up and tests (they are guarded, so any thread may call them).
#pragma once

#include "core/Exceptions.h"

#include <cstdint>
#include <functional>
#include <string>

namespace lurax {

class TNetRequest;
class THttpThreadItem;

// Failures of the client itself.
LURAX_EXCEPTION(ENetError, Exception);

// A failed exchange the user was already told of in the connection window (and gave up
// there), or one that gave up quietly behind such a window: nothing shows it again.
class ENetPolaczenie : public ENetError {
public:
    using ENetError::ENetError;
    bool Pokazany() const { return pokazany_; }
    void SetPokazany(bool pokazany) { pokazany_ = pokazany; }

private:
    bool pokazany_ = false;
};

// A socket failure that is not repeated: "Błąd komunikacji z serwerem!" CR "[%d: %s]".
class ENetSockError : public ENetPolaczenie {
public:
    ENetSockError(std::int32_t errorNumber, const std::string& errorText);
    std::int32_t ErrorNumber() const { return errorNumber_; }

private:
    std::int32_t errorNumber_;
};

// An answer with a status other than 200 that is not repeated: "Błędna odpowiedź serwera!"
// CR and "[status, code]" when the service gave a code, else "[status: reason]".
class ENetServError : public ENetPolaczenie {
public:
    ENetServError(std::int32_t status, const std::string& serviceCode, const std::string& reason);
    std::int32_t Status() const { return status_; }
    const std::string& Reason() const { return reason_; }
    const std::string& ServiceCode() const { return serviceCode_; }

private:
    std::int32_t status_;
    std::string reason_;
    std::string serviceCode_;
};

// "ELURAX_NEW_VERSION": the message is the answer's text; the parameters are cut at ","
// into the version, "force" (an update is required) and a text.
class ENetNewVersion : public ENetError {
public:
    ENetNewVersion(const std::string& message, const std::string& parameters);
    const std::string& Version() const { return version_; }
    bool Forced() const { return forced_; }
    const std::string& Text() const { return text_; }

private:
    std::string version_;
    bool forced_ = false;
    std::string text_;
};

// A save the store refused for its size: over the most one estimate may take
// ("ELURAX_TOO_LARGE"), or over the room left of the account's space ("ELURAX_QUOTA"). A
// plain message that gives both sizes; the parameters "size,most" come from the service.
class ENetZaDuzy : public ESafeException {
public:
    ENetZaDuzy(bool limitKonta, std::int64_t rozmiar, std::int64_t najwiecej);
    bool LimitKonta() const { return limitKonta_; }
    std::int64_t Rozmiar() const { return rozmiar_; }
    std::int64_t Najwiecej() const { return najwiecej_; }

private:
    bool limitKonta_;
    std::int64_t rozmiar_;
    std::int64_t najwiecej_;
};

// Bytes as the messages give them: "36,7 MB" from a megabyte on, "5 KB" below it.
std::string TekstRozmiaru(std::int64_t bajty);

// The service's error codes (values of the "ELURAX-CODE" answer header).
inline constexpr const char* kElNewVersion = "ELURAX_NEW_VERSION";
inline constexpr const char* kElTechBreak = "ELURAX_TECH_BREAK";
inline constexpr const char* kElSafeException = "ELURAX_SAFE_EXCEPTION";
inline constexpr const char* kElDbNoSuchTable = "ELURAX_DB_NOSUCHTABLE";
inline constexpr const char* kElFileLocked = "ELURAX_FILE_LOCKED";
inline constexpr const char* kElSessionNo = "ELURAX_SESSION_NO";
inline constexpr const char* kElSessionBad = "ELURAX_SESSION_BAD";
inline constexpr const char* kElUserNo = "ELURAX_USER_NO";
inline constexpr const char* kElUserBad = "ELURAX_USER_BAD";
inline constexpr const char* kElUserAuth = "ELURAX_USER_AUTH";
inline constexpr const char* kElTooLarge = "ELURAX_TOO_LARGE";
inline constexpr const char* kElQuota = "ELURAX_QUOTA";

// True for the five codes that report a lost session or user.
bool IsSessionLostCode(const std::string& code);

// The windows that ask the user after a failed attempt. They are called in a worker thread
// while the thread that sent the request waits; an implementation that opens a window
// notes a closer in the item (`THttpThreadItem::SetOpenWindow`) so that a release can
// close it. Without an installed implementation every question is answered "Anuluj".
class INetErrorWindows {
public:
    virtual ~INetErrorWindows() = default;
    // The connection error window: true = "Ponów".
    virtual bool AskRetryConnection(THttpThreadItem& item) = 0;
    // The technical break window with the service's text: true = "Ponów".
    virtual bool AskRetryTechBreak(THttpThreadItem& item, const std::string& text) = 0;
};
void SetNetErrorWindows(INetErrorWindows* windows);  // nullptr: always "Anuluj"

// Restores a lost session: reconnects and logs in again, true when the reconnect worked.
// Installed by the session code; without it a lost session fails like any other answer.
// It runs in a worker thread; requests made inside it never start another re-login.
using TNetRelogin = std::function<bool()>;
void SetNetRelogin(TNetRelogin relogin);

// True while the calling thread runs the re-login.
bool InsideNetRelogin();

// The error check bound to every request: decides after a failed attempt between a
// silent repetition, a question and the exception for the caller (it writes the item's
// retry flag and pending exception and the request's declined flag). Before it waits for
// the user or the network (a question, a re-login) it lets go of the request and touches
// only the item after that.
void CheckAnswer(TNetRequest& request, THttpThreadItem& item);

}  // namespace lurax
