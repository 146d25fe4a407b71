// The error check after a failed attempt and the exceptions of the online client.
#include "net/net_Errors.h"

#include "core/CpLiteral.h"
#include "net/net.h"
#include "net/net_Thread.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

namespace lurax {
namespace {

// Gives the bracketed tail of the error messages: 404, ": " and "Not Found" become "[404: Not
// Found]".
std::string Bracketed(std::int32_t number, const char* separator, const std::string& text) {
    return "[" + std::to_string(number) + separator + text + "]";
}

// Cuts at the first maxPieces - 1 commas and leaves the rest whole, so "a,b,c" with 2 gives "a"
// and "b,c". At least one piece comes back, an empty one for empty text, so callers may read
// pieces[0] unchecked.
std::vector<std::string> SplitComma(const std::string& text, std::size_t maxPieces) {
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    while (pieces.size() + 1 < maxPieces) {
        const auto pos = text.find(',', start);
        if (pos == std::string::npos) break;
        pieces.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

std::atomic<INetErrorWindows*> errorWindows{nullptr};
std::mutex reloginHookMutex;
// Allocated once and never freed, so a worker thread still running at exit can use it. The
// reference may be read or written only under reloginHookMutex.
TNetRelogin& ReloginHook() {
    static auto* hook = new TNetRelogin;
    return *hook;
}
// One re-login at a time: a thread that meets a lost session after another has already
// restored it only repeats its request.
std::mutex reloginMutex;
thread_local bool insideRelogin = false;

// The answer's text, read without moving the answer's position.
std::string AnswerText(TNetRequest& request) {
    TMemoryStream& answer = request.Answer();
    const auto position = answer.Position();
    answer.SetPosition(0);
    std::string text = request.ReadText();
    answer.SetPosition(position);
    return text;
}

bool AskConnection(THttpThreadItem& item) {
    // The question waits for the user (and the thread that may be freeing the request).
    item.LetGoOfRequest();
    INetErrorWindows* w = errorWindows.load();
    return w && w->AskRetryConnection(item);
}

bool AskTechBreak(THttpThreadItem& item, const std::string& text) {
    item.LetGoOfRequest();
    INetErrorWindows* w = errorWindows.load();
    return w && w->AskRetryTechBreak(item, text);
}

void Relogin(THttpThreadItem& item) {
    TNetRelogin hook;
    {
        // The hook is copied so that it runs without this lock; SetNetRelogin can then replace it
        // while a long re-login is in progress.
        std::lock_guard lock(reloginHookMutex);
        hook = ReloginHook();
    }
    if (!hook) return;
    std::lock_guard lock(reloginMutex);
    // Compared only once reloginMutex is held: a thread that waited here finds the new session in
    // place of the one its request was sent with, and returns without a second login.
    if (TNetRequest::GetSession() != item.SentSession) return;  // restored by another thread
    insideRelogin = true;
    item.LetGoOfRequest();  // the re-login waits for the network
    try {
        hook();
    } catch (...) {
        // The flag belongs to the thread, which goes on to serve other requests, so it is cleared
        // on the way out of a failed re-login too.
        insideRelogin = false;
        throw;
    }
    insideRelogin = false;
}

// Step 5: the service's own codes.
void ActOnServiceCode(TNetRequest& request, THttpThreadItem& item) {
    const std::string& code = item.ServiceErrorCode;
    if (code == kElNewVersion) {
        item.PendingException = std::make_exception_ptr(ENetNewVersion(AnswerText(request), item.ServiceErrorParams));
    } else if (code == kElTechBreak) {
        // The text is taken from the request before AskTechBreak lets go of it.
        if (AskTechBreak(item, AnswerText(request))) item.Retry = true;
        else item.PendingException = std::make_exception_ptr(EAbort("Operacja anulowana"_cp));
    } else if (code == kElTooLarge || code == kElQuota) {
        // Parameters "52428800,41943040" give a message with 50,0 MB and 40,0 MB. A missing second
        // number counts as 0 and is shown as "0 KB".
        const auto pieces = SplitComma(item.ServiceErrorParams, 2);
        const auto liczba = [&](std::size_t i) {
            return i < pieces.size() ? std::strtoll(pieces[i].c_str(), nullptr, 10) : 0;
        };
        item.PendingException = std::make_exception_ptr(ENetZaDuzy(code == kElQuota, liczba(0), liczba(1)));
    } else if (code == kElSafeException) {
        item.PendingException = std::make_exception_ptr(ESafeException(AnswerText(request)));
    } else if (code == kElDbNoSuchTable || code == kElFileLocked) {
        // Raises nothing by itself. If the status was a failure as well, CheckAnswer skips the
        // connection window and goes straight to ENetServError.
        request.Declined = true;
    } else if (IsSessionLostCode(code) && !request.NoRelogin &&
               (item.ReloginAttempt == 0 || item.AttemptCount > item.ReloginAttempt + 1)) {
        // The session is restored once per failure: not again for the attempt that follows a
        // restore (a service that refuses the new session too), but again when the user
        // repeats the request later ("Ponów" after the service was restarted meanwhile).
        bool installed;
        {
            std::lock_guard lock(reloginHookMutex);
            installed = static_cast<bool>(ReloginHook());
        }
        if (installed) {
            Relogin(item);
            item.ReloginAttempt = item.AttemptCount;
            item.Retry = true;
        }
    }
}

}  // namespace

ENetSockError::ENetSockError(std::int32_t errorNumber, const std::string& errorText)
    : ENetPolaczenie("Błąd komunikacji z serwerem!"_cp + "\r" + Bracketed(errorNumber, ": ", errorText)),
      errorNumber_(errorNumber) {}

// The service code takes the place of the reason in the message, as in "[500,
// ELURAX_FILE_LOCKED]"; the reason can still be read through Reason().
ENetServError::ENetServError(std::int32_t status, const std::string& serviceCode, const std::string& reason)
    : ENetPolaczenie("Błędna odpowiedź serwera!"_cp + "\r" +
                     (serviceCode.empty() ? Bracketed(status, ": ", reason) : Bracketed(status, ", ", serviceCode))),
      status_(status),
      reason_(reason),
      serviceCode_(serviceCode) {}

// Kilobytes are rounded up, so 1 byte shows as "1 KB" and 1025 bytes as "2 KB". Megabytes are
// rounded to the nearest tenth in whole numbers: 38500000 bytes make 367 tenths, "36,7 MB".
// Negative sizes count as 0.
std::string TekstRozmiaru(std::int64_t bajty) {
    constexpr std::int64_t kMB = 1 << 20, kKB = 1 << 10;
    bajty = std::max<std::int64_t>(bajty, 0);
    if (bajty < kMB) return std::to_string((bajty + kKB - 1) / kKB) + " KB";
    const std::int64_t dziesiate = (bajty * 10 + kMB / 2) / kMB;
    return std::to_string(dziesiate / 10) + "," + std::to_string(dziesiate % 10) + " MB";
}

ENetZaDuzy::ENetZaDuzy(bool limitKonta, std::int64_t rozmiar, std::int64_t najwiecej)
    : ESafeException(limitKonta ? "Brak miejsca na serwerze na ten kosztorys: potrzeba "_cp + TekstRozmiaru(rozmiar) +
                                      ", wolne " + TekstRozmiaru(najwiecej) + "."
                                : "Kosztorys jest za duży do zapisania: "_cp + TekstRozmiaru(rozmiar) +
                                      ", najwięcej "_cp + TekstRozmiaru(najwiecej) + "."),
      limitKonta_(limitKonta),
      rozmiar_(rozmiar),
      najwiecej_(najwiecej) {}

ENetNewVersion::ENetNewVersion(const std::string& message, const std::string& parameters) : ENetError(message) {
    // The third piece keeps its own commas: "7,force,a, b" gives version "7", a forced update and
    // the text "a, b". Only the exact word "force" sets the flag.
    const auto pieces = SplitComma(parameters, 3);
    version_ = pieces[0];
    forced_ = pieces.size() > 1 && pieces[1] == "force";
    if (pieces.size() > 2) text_ = pieces[2];
}

bool IsSessionLostCode(const std::string& code) {
    return code == kElSessionNo || code == kElSessionBad || code == kElUserNo || code == kElUserBad ||
           code == kElUserAuth;
}

// Only the pointer is kept, so the windows object stays the caller's and must outlive any question
// already being asked through it.
void SetNetErrorWindows(INetErrorWindows* windows) { errorWindows = windows; }

// An empty function removes the hook. A re-login already running finishes with its own copy of the
// old one.
void SetNetRelogin(TNetRelogin relogin) {
    std::lock_guard lock(reloginHookMutex);
    ReloginHook() = std::move(relogin);
}

bool InsideNetRelogin() { return insideRelogin; }

// Works in a fixed order: the request's own handler, the socket failure, the service code, then
// the HTTP status. The first step that sets a retry or a pending exception ends the check. If none
// does, the attempt stands as the result.
void CheckAnswer(TNetRequest& request, THttpThreadItem& item) {
    request.Declined = false;
    if (request.OnCheckError) {
        request.OnCheckError(request, item);
        if (item.Retry || item.PendingException) return;
    }
    if (item.SocketFailure) {
        // With MaxAttempts of 3, failures 1 and 2 are repeated silently and only the third reaches
        // the question.
        if (item.AttemptCount < request.MaxAttempts) {
            item.Retry = true;
        } else {
            if (!request.NoErrorWindow && !request.Declined) item.Retry = AskConnection(item);
            if (!item.Retry) {
                ENetSockError e(item.ErrorCode, item.ErrorText);
                // A posted note that asks nothing (a cache refresh) gives up quietly: the
                // next request the user waits for asks about the lost connection.
                e.SetPokazany(item.FailureShown || (request.NoErrorWindow && item.Asynchronous()));
                item.PendingException = std::make_exception_ptr(e);
            }
        }
    }
    if (item.Retry || item.PendingException) return;
    // The code is looked at before the status and without regard to it, so an answer that is no
    // HTTP failure can still end in an exception or a retry.
    if (!item.ServiceErrorCode.empty()) ActOnServiceCode(request, item);
    if (item.Retry || item.PendingException || !item.HttpFailure) return;
    if (!request.NoErrorWindow && !request.Declined) item.Retry = AskConnection(item);
    if (!item.Retry) {
        ENetServError e(item.ErrorCode, item.ServiceErrorCode, item.ErrorText);
        e.SetPokazany(item.FailureShown);
        item.PendingException = std::make_exception_ptr(e);
    }
}

}  // namespace lurax
