// Session start, login exchange, re-login, ping thread and shutdown of the online client.
#include "net/net_Session.h"

#include "core/CpLiteral.h"
#include "core/WatekPracy.h"
#include "core/ext_Tekst.h"
#include "net/net.h"
#include "net/net_Device.h"
#include "net/net_Query.h"
#include "net/net_Store.h"
#include "net/net_Wait.h"
#include "net/netcrypt.h"

#include <condition_variable>
#include <memory>
#include <thread>

namespace lurax {
namespace {

// ---- Process-wide state of the session code.
struct TClientState {
    // Held only for short reads and writes. It is not recursive, so code that holds it must not
    // call NetUser(), NetConnection() or the settings functions, which lock it themselves.
    std::mutex mutex;  // guards the pointers and the settings below
    // Doubles as the "already started" mark that UruchomKlienta tests.
    std::unique_ptr<TNetUser> user;
    std::unique_ptr<TNetConnection> connection;
    std::string version = kNetDefaultProgramVersion;
    std::chrono::milliseconds pingInterval = kNetPingInterval;
};
TClientState& State() {
    static auto* state = new TClientState;  // never destroyed: late threads may read it
    return *state;
}

// The back-off of wrong passwords: plain values of the login, guarded.
std::mutex backoffMutex;
// In milliseconds, kept between 100 and kNetLoginBackoffCap by BackOff and put back to 100 by a
// login that goes through.
int loginDelay = 100;
std::string lastRefusedName;

// ---- The ping thread: every interval, while a session exists, a "ping" on its own worker.
class TPingThread {
public:
    TPingThread() : thread_([this] { Execute(); }) {}
    ~TPingThread() {
        {
            // The flag changes under the mutex that the wait uses. Otherwise the thread could test
            // it, miss the notification and sleep on for a whole interval.
            std::lock_guard lock(mutex_);
            terminated_ = true;
        }
        wake_.notify_all();
        // A std::thread that is still joinable when destroyed ends the program, so this comes
        // before the members go.
        DolaczWatek(thread_);
    }

private:
    void Execute() {
        while (true) {
            std::chrono::milliseconds interval;
            {
                // Read afresh in each round, so a new interval counts from the next wait on. This
                // lock is released before mutex_ is taken, so the two are never held together.
                std::lock_guard lock(State().mutex);
                interval = State().pingInterval;
            }
            {
                std::unique_lock lock(mutex_);
                // The predicate absorbs spurious wake-ups. A true result means shutdown and ends
                // the thread; false means the interval ran out and a ping is due.
                if (wake_.wait_for(lock, interval, [this] { return terminated_; })) return;
            }
            // Without a session there is nothing to keep alive; the thread just waits for the next
            // round.
            if (TNetRequest::GetSession().empty()) continue;
            try {
                TNetRequest ping("ping");
                ping.NoErrorWindow = true;
                ping.Quiet = true;
                ping.Execute();
            } catch (...) {
                // A missed ping is harmless: the next one, or the next command, tells.
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool terminated_ = false;
    // Must stay the last member. Members are constructed in order of declaration, and the thread
    // starts using the mutex, the condition variable and the flag at once.
    std::thread thread_;
};

std::mutex pingMutex;
std::unique_ptr<TPingThread> pingThread;

bool ValidSessionId(const std::string& id) {
    if (id.empty() || id.size() > 128) return false;
    // The unsigned char matters: std::isalnum is undefined for negative values, which a plain char
    // may hold for bytes above 127.
    for (unsigned char c : id)
        if (!std::isalnum(c)) return false;
    return true;
}

// A whole decimal integer, or false.
bool ToInt(const std::string& text, int& value) {
    const std::string t = BezBialychWokol(text);
    // Ten characters at most, sign included, so the sum below cannot overflow a long long. On
    // every false return the caller's value stays untouched.
    if (t.empty() || t.size() > 10) return false;
    // Skips a leading minus: "-3" starts at index 1 and gives v = 3, then -3. A lone "-" has no
    // digits and is refused by the next test.
    std::size_t i = t[0] == '-' ? 1 : 0;
    if (i == t.size()) return false;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        v = v * 10 + (t[i] - '0');
    }
    value = static_cast<int>(t[0] == '-' ? -v : v);
    return true;
}

// Cuts at no more than maxPieces - 1 semicolons, and the last piece keeps the rest: "a;b;c;d;e"
// with 4 gives "a", "b", "c" and "d;e". There is at least one piece even for an empty text, so
// callers may read pieces[0] unchecked.
std::vector<std::string> SplitSemicolon(const std::string& text, std::size_t maxPieces) {
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    while (pieces.size() + 1 < maxPieces) {
        const auto pos = text.find(';', start);
        if (pos == std::string::npos) break;
        pieces.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

void StartLur() {
    TNetRequest start("startLur");
    start.Execute();
    const std::string answer = start.ReadText();
    // An answer that does not begin with "OK" is a refusal. Its first six characters are dropped
    // and the rest becomes the exception's text; an answer of six or fewer gives an empty text.
    if (answer.rfind("OK", 0) != 0) throw ESafeException(answer.size() > 6 ? answer.substr(6) : std::string());
    std::lock_guard lock(State().mutex);
    if (State().connection) State().connection->Started = true;
}

// Called by Zaloguj for result -2, before it throws. Refusals of one name in a row wait 100, 200,
// 400, 800 and 1600 ms and then stay at 1600. A different name halves the delay instead, so 800
// becomes 400, but never below 100.
void BackOff(const std::string& name) {
    int delay;
    {
        std::lock_guard lock(backoffMutex);
        if (name != lastRefusedName) {
            loginDelay = std::max(loginDelay / 2, 100);
            lastRefusedName = name;
        } else {
            loginDelay = std::min(loginDelay * 2, kNetLoginBackoffCap);
        }
        // Copied out so that the sleep runs without the lock; otherwise NetLoginBackoff and other
        // logins would block for the whole delay.
        delay = loginDelay;
    }
    NetSleep(std::chrono::milliseconds(delay));
}

}  // namespace

// ---- TNetUser

std::string TNetUser::Address() const {
    std::lock_guard lock(mutex_);
    return address_;
}
std::string TNetUser::HostName() const {
    std::lock_guard lock(mutex_);
    return hostName_;
}
std::string TNetUser::UserName() const {
    std::lock_guard lock(mutex_);
    return userName_;
}
std::string TNetUser::DisplayName() const {
    std::lock_guard lock(mutex_);
    return displayName_;
}
bool TNetUser::SignedIn() const {
    std::lock_guard lock(mutex_);
    return signedIn_;
}
std::string TNetUser::FirstMessage() const {
    std::lock_guard lock(mutex_);
    return firstMessage_;
}
void TNetUser::SetAddressAndHost(const std::string& address, const std::string& hostName) {
    std::lock_guard lock(mutex_);
    address_ = address;
    hostName_ = hostName;
}
void TNetUser::SetUserName(const std::string& name) {
    std::lock_guard lock(mutex_);
    userName_ = name;
}
void TNetUser::SetDisplayName(const std::string& name) {
    std::lock_guard lock(mutex_);
    displayName_ = name;
}
void TNetUser::SetSignedIn(bool signedIn) {
    std::lock_guard lock(mutex_);
    signedIn_ = signedIn;
}
void TNetUser::SetFirstMessage(const std::string& message) {
    std::lock_guard lock(mutex_);
    firstMessage_ = message;
}

// False comes only from a refused program version. A failed connection or a refused login leaves
// as an exception from Polacz or Zaloguj. No lock is held here, because each accessor takes mutex_
// itself.
bool TNetUser::Relogin() {
    SetSignedIn(false);
    if (!Polacz(true)) return false;
    // Nobody had logged in: the new session alone is what can be restored.
    if (FirstMessage().empty()) return true;
    // The password can be empty because a re-login sends the stored first message instead of
    // building one from name and password.
    Zaloguj(*this, UserName(), std::string(), true, false);
    return true;
}

std::string TNetUser::Sesja() const { return TNetRequest::GetSession(); }

// ---- Settings

void SetNetWersjaProgramu(const std::string& version) {
    std::lock_guard lock(State().mutex);
    State().version = version;
}

std::string NetWersjaProgramu() {
    std::lock_guard lock(State().mutex);
    return State().version;
}

// Does not wake the ping thread: a wait already running finishes with its old length.
void SetNetPingInterval(std::chrono::milliseconds interval) {
    std::lock_guard lock(State().mutex);
    State().pingInterval = interval;
}

int NetLoginBackoff() {
    std::lock_guard lock(backoffMutex);
    return loginDelay;
}

// ---- Life of the online client

void UruchomKlienta() {
    {
        std::lock_guard lock(State().mutex);
        if (State().user) return;
        State().user = std::make_unique<TNetUser>();
        State().connection = std::make_unique<TNetConnection>();
    }
    // Done after the lock on the state is released, as are the next steps. The ping thread takes
    // that same lock as its first action.
    NetBuffers().Clear();
    {
        std::lock_guard lock(pingMutex);
        pingThread = std::make_unique<TPingThread>();
    }
    // The hook captures nothing and looks the user up at each call, so it reports failure instead
    // of using a stale pointer when no user exists.
    SetNetRelogin([]() -> bool {
        TNetUser* user = NetUser();
        return user && user->Relogin();
    });
}

// The lock covers only the reading of the pointer. The object belongs to the state and dies in
// ZamknijKlienta, so callers must not keep the pointer beyond that.
TNetUser* NetUser() {
    std::lock_guard lock(State().mutex);
    return State().user.get();
}

TNetConnection* NetConnection() {
    std::lock_guard lock(State().mutex);
    return State().connection.get();
}

void ZamknijKlienta() {
    try {
        ZwolnijBufory();
    } catch (...) {
        // Nothing is left to do with a cache that failed to free at the end.
    }
    {
        std::lock_guard lock(pingMutex);
        // Stops the ping thread before the user, connection and session are cleared, so no ping
        // starts during the rest of the shutdown.
        pingThread.reset();
    }
    SetNetRelogin(nullptr);
    {
        std::lock_guard lock(State().mutex);
        State().user.reset();
        State().connection.reset();
    }
    {
        std::lock_guard lock(backoffMutex);
        loginDelay = 100;
        lastRefusedName.clear();
    }
    ClearLastQueryKey();
    TNetRequest::SetLastConnectionError("");
    // An empty session is also what the ping thread takes as "no session". The program version,
    // ping interval, CA file, plain HTTP switch and socket timeout are not reset here.
    TNetRequest::SetSession("");
    TNetRequest::SetProxy("", "", "", "");
    TNetRequest::SetURL(kDefaultServiceUrl);
}

// ---- Session start

bool Polacz(bool reconnect) {
    const std::string version = NetWersjaProgramu();
    if (!reconnect) {
        // A reachability probe that fails at once, without repetition.
        TNetRequest hello("hello");
        hello.AddField("hello", "1");
        hello.AddField("lurver", version);
        hello.NoErrorWindow = true;
        hello.MaxAttempts = 0;
        hello.Execute();
    }
    TNetRequest start(reconnect ? "reConnect" : "startProg");
    start.AddField("data", "1");
    start.AddField("lurver", version);
    start.NoErrorWindow = true;
    start.Execute();
    const std::string answer = BezBialychWokol(start.ReadLine());
    // Must be tested before ValidSessionId: the bare word "version" is alphanumeric and would pass
    // as a session identifier.
    if (answer.rfind("version", 0) == 0) {
        TNetRequest::SetLastConnectionError("Niepoprawny numer wersji programu Lurax"_cp);
        return false;
    }
    if (!ValidSessionId(answer)) throw ENetError("Nieprawidłowa odpowiedź serwera"_cp);
    // Needs both the old and the new identifier, so it has to run before SetSession overwrites the
    // old one.
    if (reconnect) PrzeniesBlokady(TNetRequest::GetSession(), answer);
    TNetRequest::SetSession(answer);
    std::lock_guard lock(State().mutex);
    if (State().connection) State().connection->Connected = true;
    return true;
}

std::string OstatniBladPolaczenia() { return TNetRequest::GetLastConnectionError(); }

bool SprawdzBazeDanych() { return true; }

// ---- Login

int WymianaLogowania(TNetUser& user, const std::string& name, const std::string& password, bool relogin,
                     bool newAccount, std::string& message) {
    std::string address, host;
    LocalHostAndAddress(address, host);
    user.SetAddressAndHost(address, host);
    TNetCrypt crypt;
    crypt.Mode = 1;
    crypt.SetKey(GetNetPublicKey());

    // This result and message stand if no pass brings a usable answer; Zaloguj turns -4 into
    // ENetError.
    int result = -4;
    message = "Brak danych";
    // Pass 0 of a fresh login sends this digest in place of the password; the next pass sends the
    // token from the service's answer.
    std::string token = relogin ? std::string() : MD5Hex(name + password);
    const std::string loginName = relogin ? user.UserName() : name;
    std::string step = "startauth";
    // The known device's token goes with both passes ("0": none yet, give one); a service
    // that knows no tokens passes the field over.
    const std::string device = NetDeviceToken(loginName);
    // A typical login: pass 0 sends step "startauth" and gets "[STEP]:stopauth;17;tok;Anna", which
    // sets result 17 and display name Anna. Pass 1 sends "tok" with step "stopauth" and gets
    // "17;OK;dev", which ends the loop with message "OK" and "dev" remembered for this device.
    for (int pass = 0; pass < 2; ++pass) {
        std::string enciphered;
        if (pass == 0 && relogin) {
            enciphered = user.FirstMessage();
        } else {
            const std::string plain =
                token + ":" + address + ":" + loginName + ":" + host + ":" + (newAccount ? "1" : "0") + ":" + step;
            enciphered = crypt.Encrypt(Base64Encode(plain));
            // Only pass 0 of a real login is stored. A re-login replays it unchanged, so a session
            // can be restored again and again.
            if (pass == 0) user.SetFirstMessage(enciphered);
        }
        TNetRequest auth("auth");
        auth.AddField("auth", enciphered);
        auth.AddField("device", device.empty() ? "0" : device);
        auth.NoErrorWindow = relogin;
        auth.Execute();
        const std::string answer = crypt.Decrypt(BezBialychWokol(auth.ReadText()));
        if (answer.rfind("[STEP]:", 0) != 0) {
            const auto semicolon = answer.find(';');
            int code = 0;
            // If the first field is not a number, the result and message of the earlier pass, or
            // the initial ones, remain.
            if (ToInt(answer.substr(0, semicolon), code)) {
                result = code;
                message = semicolon == std::string::npos ? std::string() : answer.substr(semicolon + 1);
            }
            // "id;OK;token": the device's token, kept for the next sign-ins of the name.
            const auto second = message.find(';');
            // Only a positive result carries a device token. The text of a refusal may contain
            // semicolons and is left whole.
            if (result > 0 && second != std::string::npos) {
                RememberNetDevice(loginName, message.substr(second + 1));
                message.erase(second);
            }
            break;
        }
        const auto pieces = SplitSemicolon(answer, 4);
        // Seven is the length of "[STEP]:". What follows goes back to the service as the step of
        // the next pass.
        step = pieces[0].substr(7);
        token = pieces.size() > 2 ? pieces[2] : std::string();
        if (step == "stopauth") {
            int code = 0;
            if (pieces.size() > 1 && ToInt(pieces[1], code)) result = code;
            if (pieces.size() > 3 && !relogin) user.SetDisplayName(pieces[3]);
        }
    }
    // Also sent for result 0, a session without a user. If it throws, Zaloguj never reaches the
    // point where it marks the user as signed in.
    if (result >= 0 && !relogin) StartLur();
    return result;
}

void Zaloguj(TNetUser& user, const std::string& name, const std::string& password, bool relogin, bool newAccount) {
    std::string message;
    const int result = WymianaLogowania(user, name, password, relogin, newAccount, message);
    if (result == -3) throw ENetUser(message);
    // Covers a wrong password and, for a new account, a name already taken; both wait before the
    // exception is raised.
    if (result == -2) {
        BackOff(name);
        if (newAccount) throw ENetUserExists(message);
        throw ENetUserPassword(message);
    }
    if (result == -1) {
        if (newAccount) throw ENetUser("Nie udało się założyć konta:"_cp + "\r" + message);
        throw ENetUserUnknown(message);
    }
    if (result < 0) throw ENetError(message);
    if (result > 0) {
        // On a re-login the user object already holds the name.
        if (!relogin) user.SetUserName(name);
        user.SetSignedIn(true);
    } else {
        user.SetSignedIn(false);
    }
    // Reached only with a result of 0 or more, as each refusal has thrown by now.
    std::lock_guard lock(backoffMutex);
    loginDelay = 100;
}

void ZakonczSesje(const std::string& text) {
    TNetRequest stop("stopLur");
    stop.AddField("closelur", text);
    stop.NoErrorWindow = true;
    stop.NoRelogin = true;  // a session already gone needs no restoring to be ended
    // The session is over on this side whatever the answer.
    auto forget = [] {
        TNetRequest::SetSession("");
        // NetUser() locks the state and releases it before returning, so it has to be called
        // before the lock below is taken.
        if (TNetUser* user = NetUser()) user->SetSignedIn(false);
        std::lock_guard lock(State().mutex);
        if (State().connection) State().connection->Started = false;
    };
    try {
        stop.Execute();
    } catch (...) {
        // The local state is cleared first, then the caller still learns that the stop command
        // failed.
        forget();
        throw;
    }
    forget();
}

}  // namespace lurax
