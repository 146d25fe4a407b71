// The session with the online service: the process-wide user and connection state, the
// command that starts or restores a session, the login exchange (enciphered messages, two
// passes, back-off after wrong passwords), the ping that keeps the session alive and the
// orderly shutdown of the online client.
// Threads: `UruchomKlienta` and `ZamknijKlienta` run on the main thread. `Polacz`,
// `Zaloguj` and `WymianaLogowania` run on the calling thread, or in a worker thread when a
// lost session is restored; the user object is guarded, so any thread may read it.
#pragma once

#include "core/Exceptions.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

namespace lurax {

// Login refusals, with the service's message.
LURAX_EXCEPTION(ENetUser, Exception);
LURAX_EXCEPTION(ENetUserExists, ENetUser);
LURAX_EXCEPTION(ENetUserUnknown, ENetUser);
LURAX_EXCEPTION(ENetUserPassword, ENetUser);

// The program's version as the service is told it; the shell sets it at start from the
// program's own version text (WersjaProgramuNET).
inline constexpr const char* kNetDefaultProgramVersion = "6.2.1NET";
void SetNetWersjaProgramu(const std::string& version);
std::string NetWersjaProgramu();

// The user of the online service. The login token is never kept; the enciphered first
// message of the last login is, in memory only, so that a lost session can be restored.
class TNetUser {
public:
    std::string Address() const;
    std::string HostName() const;
    std::string UserName() const;
    // The account's display name ("name and town"), as the service gave it at the login.
    std::string DisplayName() const;
    bool SignedIn() const;
    std::string FirstMessage() const;

    void SetAddressAndHost(const std::string& address, const std::string& hostName);
    void SetUserName(const std::string& name);
    void SetDisplayName(const std::string& name);
    void SetSignedIn(bool signedIn);
    void SetFirstMessage(const std::string& message);

    // Restores a lost session: signs out, reconnects and, when somebody had logged in,
    // logs in again by replaying the first message. True when the reconnect worked.
    bool Relogin();
    // The current session identifier (for error reports).
    std::string Sesja() const;

private:
    mutable std::mutex mutex_;
    std::string address_;
    std::string hostName_;
    std::string userName_;
    std::string displayName_;
    bool signedIn_ = false;
    std::string firstMessage_;
};

// The connection state: set by each session start; the second flag says that a signed-in
// session was started ("startLur"), so the exit path sends the stop command.
struct TNetConnection {
    bool Connected = false;
    bool Started = false;
};

// Makes the process-wide objects (user, connection, empty result cache), starts the ping
// thread and installs the re-login of lost sessions. Calling it again does nothing.
void UruchomKlienta();
// The process-wide objects; null before `UruchomKlienta` and after `ZamknijKlienta`.
TNetUser* NetUser();
TNetConnection* NetConnection();

// Starts a session ("startProg", after a "hello" probe) or restores it ("reConnect").
// False when the service refuses this program's version (see `OstatniBladPolaczenia`);
// socket failures and failed answers raise the online client's exceptions.
bool Polacz(bool reconnect);
std::string OstatniBladPolaczenia();
// The database check of the start-up steps (nothing to check: always true).
bool SprawdzBazeDanych();

// The login exchange: at most two "auth" passes; the result code (>0 signed in, 0 session
// without user, -1 unknown user, -2 wrong password or existing account, -3 refused,
// -4 no data) and the service's message. Sends "startLur" after a result >= 0 unless
// re-logging in.
int WymianaLogowania(TNetUser& user, const std::string& name, const std::string& password, bool relogin,
                     bool newAccount, std::string& message);
// Logs in or creates an account; raises ENetUser and its kin, or ENetError, on refusal.
// A wrong password waits first (100, 200, 400 ... ms for the same name, capped).
void Zaloguj(TNetUser& user, const std::string& name, const std::string& password, bool relogin, bool newAccount);
// The back-off before the next refusal of a wrong password, in milliseconds, and its cap.
int NetLoginBackoff();
inline constexpr int kNetLoginBackoffCap = 1600;

// "stopLur" with "closelur" = text; the session then ends on both sides.
void ZakonczSesje(const std::string& text);

// The ping period (300 s; tests shorten it). Takes effect at the next ping.
void SetNetPingInterval(std::chrono::milliseconds interval);
inline constexpr std::chrono::seconds kNetPingInterval{300};

// The orderly shutdown: prefetch and result cache, ping thread, user and connection, the
// re-login hook and the connection settings. Safe to call more than once.
void ZamknijKlienta();

}  // namespace lurax
