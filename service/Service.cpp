#include "Service.h"
#include "QueryPostgres.h"
#include "platform/Digest.h"

#include "DataFolder.h"
#include "Log.h"
#include "Multipart.h"
#include "StoreSchema.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <sys/statvfs.h>

namespace lurax::service {
namespace {

long long SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The declared body length; an unreadable one counts as too large.
std::uint64_t ContentLength(const THttpRequest& req) {
    const std::string text = req.Header("Content-Length");
    if (text.empty()) return 0;
    if (text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return UINT64_MAX;
    return std::stoull(text);
}

// Sleeps in short steps so that a stopping service is not held up.
void Delay(int ms, const std::atomic<bool>& stopping) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::min(ms, 60000));
    while (!stopping && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// What a failed answer said, for the log (its body is a short message).
std::string BodyText(const THttpResponse& res) { return res.body.substr(0, 200); }

struct TInFlight {
    std::atomic<int>& now;
    explicit TInFlight(std::atomic<int>& n, std::atomic<int>& max) : now(n) {
        const int value = ++now;
        int seen = max.load();
        while (value > seen && !max.compare_exchange_weak(seen, value)) {}
    }
    ~TInFlight() { --now; }
};

// A damaged store file is refused rather than served: what is read from it could be wrong.
bool CheckSqliteFile(TDb& db, const std::string& path, std::string& error) {
    std::string verdict;
    try {
        db.Transact(
            [&](TDbTx& tx) {
                for (const auto& row : tx.Query("PRAGMA quick_check(5)")) {
                    if (!verdict.empty()) verdict += "; ";
                    verdict += row.empty() ? std::string() : row[0].Bytes();
                }
            },
            false);
    } catch (const EDb& e) {
        verdict = e.what();
    }
    if (verdict == "ok") return true;
    error = "the store file " + path + " is damaged (" + verdict +
            "); restore it from a backup, or move it aside to start with an empty store";
    return false;
}

}  // namespace

bool OpenDatabases(const TOptions& options, TDatabases& dbs, std::string& error) {
    try {
        if (!options.storeAddress.empty()) {
            dbs.lasting = OpenPostgresDb(options.storeAddress, 8);
        } else {
            std::error_code ec;
            // Only the owner reads what users stored; a folder the user named keeps its rights,
            // the files in it are the owner's alone.
            if (std::filesystem::create_directories(options.dataDir, ec))
                std::filesystem::permissions(options.dataDir, std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::replace, ec);
            if (!LockDataFolder(options.dataDir, error)) return false;
            const std::string path = options.dataDir + "/" + kStoreFileName;
            OwnerOnlyFiles(path);
            dbs.lasting = OpenSqliteDb(path);
            if (!CheckSqliteFile(*dbs.lasting, path, error)) return false;
            dbs.volatileOwn = OpenSqliteDb(":memory:");
        }
        if (!PrepareLasting(*dbs.lasting, error)) return false;
        if (!options.dataDir.empty()) OwnerOnlyFiles(options.dataDir + "/" + kStoreFileName);
        PrepareVolatile(dbs.Volatile());
        PrepareDevices(*dbs.lasting);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

TService::TService(const TOptions& options, TDatabases dbs)
    : options_(options),
      dbs_(std::move(dbs)),
      sessions_(dbs_.Volatile(), std::chrono::seconds(options.sessionTtl), options.maxAnonymousSessions,
                std::chrono::seconds(options.anonymousTtl)),
      engine_(std::make_unique<TQueryEngine>(catalog_, options.queryLimits,
                                             [this](std::int64_t user) { return store_.Recent(user); })),
      accounts_(*dbs_.lasting, dbs_.Volatile(), std::chrono::seconds(options.loginDecay)),
      store_(
          *dbs_.lasting, [this](const std::string& id) { return sessions_.Alive(id); },
          std::chrono::seconds(options.sessionTtl), options.storeLimits),
      inis_(*dbs_.lasting),
      downloads_(options.filesDir, options.testMode),
      folderPeers_(options.tempFolder.empty() ? nullptr : std::make_unique<TFolderPeers>(options.tempFolder)),
      uploads_(options.uploadLimits),
      lookup_(sessions_, uploads_),
      queries_(options.sessionQueries, 2 * options.sessionQueries) {
    for (const auto& fault : options.faults) faults_.Add(fault);
    if (folderPeers_) uploads_.ShareFolder([peers = folderPeers_.get()] { return peers->Count(); });
    // The sessions of an SQLite store's last run are gone with it, their locks are not: the
    // clients get a session's time to sign in again and carry them over.
    if (dbs_.volatileOwn) store_.ExtendLocks();
    Touch();
}

bool IsPostgresAddress(const std::string& text) {
    return text.rfind("postgresql://", 0) == 0 || text.rfind("postgres://", 0) == 0;
}

bool TService::LoadCatalog(const std::string& catalog, std::string& error) {
    if (IsPostgresAddress(catalog)) {
        auto engine = std::make_unique<TPgQueryEngine>(catalog, options_.queryLimits,
                                                       [this](std::int64_t user) { return store_.Recent(user); });
        if (!engine->Start(error)) return false;
        engine_ = std::move(engine);
        return buffers_.Load(options_.scriptsDir + "/prefetch.txt", error);
    }
    std::error_code ec;
    const std::string folder =
        std::filesystem::is_regular_file(catalog, ec) ? std::filesystem::path(catalog).parent_path().string() : catalog;
    return catalog_.Load(catalog, error) && buffers_.Load(folder + "/prefetch.txt", error);
}

void TService::Sweep() {
    sessions_.Sweep();
    accounts_.Sweep();
    store_.SweepLocks();
}

void TService::Touch() { lastRequestMs_ = SteadyMs(); }

double TService::IdleSeconds() const { return (SteadyMs() - lastRequestMs_.load()) / 1000.0; }

bool TService::Early(THttpRequest& req, THttpResponse& res) {
    if (options_.testMode && req.path.rfind("/_control/", 0) == 0) return true;
    const std::string encoding = req.Header("Transfer-Encoding");
    const std::uint64_t length = ContentLength(req);
    if (req.method != "POST") {
        // Only the commands take a body: any other request's is refused before a byte of it.
        if (length == 0 && encoding.empty()) return true;
        ErrorAnswer(res, req.method == "GET" ? 400 : 404, "", "",
                    req.method == "GET" ? "Nieprawidłowe zapytanie" : "Nie ma takiego zasobu");
        res.note = "a body sent with " + LogSafe(req.method, 16) + " " + LogSafe(req.path, 80) + ", which takes none";
        LogRequest(0, req.remoteAddr, "", res.status, res.note);
        res.close = true;
        return false;
    }
    // A session seen signed in, named by the program in a header beside the body.
    const std::int64_t user = length > options_.uploadLimits.alwaysTaken ? SignedInSession(req.Header("Lurax-Session"))
                                                                         : uploads_.UserOf(req.Header("Lurax-Session"));
    req.signedIn = user > 0;
    if (!encoding.empty() && encoding != "identity") {
        ErrorAnswer(res, 411, "", "", "Wymagana jest długość treści zapytania");
        res.note = "a body without a length (" + LogSafe(encoding, 40) + ")";
    } else if (length > options_.maxBody) {
        // Only a save brings a body this large: the program tells it as an estimate too large.
        ErrorAnswer(res, 413, "ELURAX_TOO_LARGE",
                    std::to_string(length) + "," + std::to_string(options_.storeLimits.maxEstimate),
                    "Zapytanie jest za duże");
        res.note = "a body of " + req.Header("Content-Length") + " bytes declared";
    } else if (length > 0 && !HoldBody(req, user, length, res)) {
    } else {
        return true;
    }
    LogRequest(user, req.remoteAddr, "", res.status, res.note);
    res.close = true;
    return false;
}

// A session this process has not seen signed in is asked about in the sessions' table, off
// this thread (it reads bodies for every connection); the body is meanwhile one of a session
// not known.
std::int64_t TService::SignedInSession(const std::string& session) {
    const std::int64_t known = uploads_.UserOf(session);
    if (known == 0 && !session.empty()) lookup_.Ask(session);
    return known;
}

// A body that waits in a file needs room for itself (and then for its copy in the store): on a
// disk without it the save is refused before its body, in the words of a full quota, rather
// than cut off half-way.
bool TService::RoomOnDisk(std::uint64_t length, THttpResponse& res) {
    struct statvfs disk {};
    if (statvfs(options_.tempFolder.c_str(), &disk) != 0) return true;
    const std::uint64_t free = static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
    constexpr std::uint64_t kSpare = 16u << 20;  // the store's journal and the log
    // An SQLite store lies in the data folder, beside the temporary one: the copy goes there
    // too, into the pages that deletes left free in its file first. The store's free pages are
    // asked for (a read on this thread) only when the disk could not hold a whole copy besides.
    std::uint64_t copy = 0;
    if (dbs_.volatileOwn && free < 2 * length + kSpare) {
        const std::uint64_t pages = FreeStorePages();
        copy = length > pages ? length - pages : 0;
    }
    if (free >= length + copy + kSpare) return true;
    const std::uint64_t most = free > kSpare ? (free - kSpare) / (copy > 0 ? 2 : 1) : 0;
    ErrorAnswer(res, 507, "ELURAX_QUOTA", std::to_string(length) + "," + std::to_string(most),
                "Brak miejsca na dysku serwera");
    res.note = "a body of " + std::to_string(length) + " bytes refused: " + std::to_string(free) +
               " bytes free on the disk of the temporary folder";
    return false;
}

// Bytes of the SQLite store's pages that deletes left free (its file does not shrink).
std::uint64_t TService::FreeStorePages() {
    std::int64_t count = 0, size = 0;
    try {
        dbs_.lasting->Transact(
            [&](TDbTx& tx) {
                TDbRow row;
                if (tx.One("PRAGMA freelist_count", {}, row)) count = row[0].Int();
                if (tx.One("PRAGMA page_size", {}, row)) size = row[0].Int();
            },
            false);
    } catch (const EDb&) {
        return 0;
    }
    return static_cast<std::uint64_t>(std::max<std::int64_t>(count, 0) * std::max<std::int64_t>(size, 0));
}

// Nothing reaches the disk for a session not known to be signed in: its body stays in memory.
// The body's bytes count against the shares as they arrive; a body that could not fit now is
// refused at once.
bool TService::HoldBody(THttpRequest& req, std::int64_t user, std::uint64_t length, THttpResponse& res) {
    std::string why;
    std::shared_ptr<TUploadHold> hold = uploads_.Reserve(user, req.remoteAddr, length, why);
    if (!hold) {
        BusyAnswer(res, "a body of " + std::to_string(length) + " bytes refused: " + why);
        return false;
    }
    req.bodyToFile = user > 0 && length > options_.keptInMemory && !options_.tempFolder.empty();
    if (req.bodyToFile && !RoomOnDisk(length, res)) return false;
    TUploadHold* held = hold.get();
    const std::string address = req.remoteAddr;
    req.arriving = [this, held, user, address](std::size_t bytes) {
        // Test mode: a rule for "(body)" pauses the thread that reads every connection's bytes
        // while a body comes in, as a busy disk under the body's file does.
        if (options_.testMode)
            if (const auto pause = faults_.Take("(body)"); pause && pause->delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(pause->delayMs));
        std::string cause;
        if (uploads_.Grow(*held, bytes, cause)) return true;
        LogRequest(user, address, "", 0,
                   "the connection was cut off after " + std::to_string(held->Held()) + " bytes of its body: " + cause);
        return false;
    };
    req.reservation = std::move(hold);
    return true;
}

void TService::Handle(THttpRequest& req, TBodySpool& spool, THttpResponse& res) {
    const bool control = req.path.rfind("/_control/", 0) == 0;
    if (options_.testMode && control) {
        if (!spool.Take(req.body)) req.body.clear();
        HandleControl(req, res);
    } else if (req.method == "GET" && downloads_.Serve(req, res)) {
        if (res.status != 200) LogRequest(0, req.remoteAddr, "", res.status, "no file " + LogSafe(req.path, 80));
    } else if (req.method == "POST") {
        std::string_view body;
        if (ReceiveBody(spool, res, body)) HandleCommand(req, res, body);
        else LogRequest(0, req.remoteAddr, "", res.status, res.note.empty() ? BodyText(res) : res.note);
    } else {
        ErrorAnswer(res, 404, "", "", "Nie ma takiego zasobu");
        LogRequest(0, req.remoteAddr, "", 404, "no resource " + LogSafe(req.method, 16) + " " + LogSafe(req.path, 80));
    }
}

namespace {

// The value of the "PHPSESSID" field in the last bytes of a body; empty when not there.
std::string SessionInTail(const std::string& tail) {
    const auto at = tail.rfind("name=\"PHPSESSID\"");
    if (at == std::string::npos) return {};
    const auto start = tail.find("\r\n\r\n", at);
    if (start == std::string::npos) return {};
    const auto end = tail.find("\r\n", start + 4);
    return end == std::string::npos ? std::string() : tail.substr(start + 4, end - start - 4);
}

}  // namespace

bool TService::ReceiveBody(TBodySpool& spool, THttpResponse& res, std::string_view& body) {
    Touch();
    // A large body is served only for a live session with a signed-in user.
    if (spool.Size() > options_.keptInMemory) {
        std::int64_t user = 0;
        const std::string session = SessionInTail(spool.Tail(4096));
        if (!RequireSession(session, res, &user)) {
            res.note = "a large body without a valid session";
            return false;
        }
        if (user == 0) {
            ErrorAnswer(res, 401, "ELURAX_USER_NO", "", "Funkcja dostępna tylko dla zalogowanych użytkowników");
            res.note = "a large body of a session without a signed-in user";
            return false;
        }
    }
    if (!spool.View(body)) {
        ErrorAnswer(res, 500, "", "", "Błąd odbioru zapytania");
        res.note = "the body's file could not be mapped";
        return false;
    }
    return true;
}

void TService::Record(const std::string& command, const THttpRequest& req, std::string_view body,
                      const std::string& contentType) {
    if (!options_.testMode) return;
    std::lock_guard lock(recordMutex_);
    TRecord& r = records_[command];
    ++r.count;
    // Tests look at small requests; an estimate's tens of megabytes are not copied for them.
    constexpr std::size_t kKeptBody = 1u << 20;
    if (body.size() <= kKeptBody) r.lastBody = body;
    else r.lastBody = "(" + std::to_string(body.size()) + " bytes, not kept)";
    r.lastContentType = contentType;
    r.remotePorts.insert(req.remotePort);
}

// Serves a command; a failure the store could not get past (writers that kept meeting) is
// answered 503 with a time to come back, any other 500, and every answer but 200 leaves a
// line in the log.
void TService::HandleCommand(const THttpRequest& req, THttpResponse& res, std::string_view body) {
    std::string command;
    std::int64_t user = 0;
    try {
        Serve(req, res, body, command, user);
    } catch (const EDb& e) {
        if (e.Conflict()) BusyAnswer(res, e.what());
        else FailureAnswer(res, e.what());
    } catch (const std::exception& e) {
        FailureAnswer(res, e.what());
    }
    if ((res.status != 200 || !res.note.empty()) && !res.drop)
        LogRequest(user, req.remoteAddr, command, res.status, res.note.empty() ? BodyText(res) : res.note);
    else if (res.drop) LogRequest(user, req.remoteAddr, command, 0, "dropped without an answer (an injected fault)");
}

void TService::Serve(const THttpRequest& req, THttpResponse& res, std::string_view body, std::string& command,
                     std::int64_t& user) {
    Touch();
    TInFlight inFlight(inFlight_, maxInFlight_);
    const std::string contentType = req.Header("Content-Type");
    std::vector<TPart> parts;
    std::string error;
    if (!ParseMultipart(BoundaryOf(contentType), body, parts, error)) {
        Record("", req, body, contentType);
        ErrorAnswer(res, 400, "", "", "Nieprawidłowe zapytanie: " + error);
        return;
    }
    command = Field(parts, "req");
    Record(command, req, body, contentType);
    if (auto fault = faults_.Take(command)) {
        Delay(fault->delayMs, stopping_);
        if (fault->drop) {
            res.drop = true;
            return;
        }
        if (fault->status != 0) {
            ErrorAnswer(res, fault->status, fault->code, fault->params, fault->body, fault->lowerCase);
            if (fault->retryAfter >= 0) res.SetHeader("Retry-After", std::to_string(fault->retryAfter));
            res.note = "an injected fault";
            return;
        }
    }
    Dispatch(command, parts, req, res, user);
    Touch();
}

bool TService::RequireSession(const std::string& session, THttpResponse& res, std::int64_t* user) {
    switch (sessions_.Touch(session, user)) {
        case TSessionCheck::Valid: return true;
        case TSessionCheck::Missing: ErrorAnswer(res, 401, "ELURAX_SESSION_NO", "", "Brak sesji"); return false;
        case TSessionCheck::Unknown: break;
    }
    ErrorAnswer(res, 401, "ELURAX_SESSION_BAD", "", "Sesja wygasła lub jest nieznana");
    return false;
}

// A new session (startProg) or one restored under a new identifier (reConnect), for a client
// whose version is not refused.
void TService::StartSession(const std::string& command, const std::string& session, const std::string& version,
                            const THttpRequest& req, THttpResponse& res) {
    const bool refused = version.empty() || std::find(options_.refusedVersions.begin(), options_.refusedVersions.end(),
                                                      version) != options_.refusedVersions.end();
    if (refused) {
        res.SetContent("version " + version + " refused\n", kTextType);
        return;
    }
    // A restored session keeps the locks of the one it replaces: the client proves it
    // held that session by its identifier, even when the session itself was lost with a
    // restart of the service. Locks of a session whose time ran out are gone already.
    const std::string id =
        command == "startProg" ? sessions_.Create(req.remoteAddr) : sessions_.Renew(session, req.remoteAddr);
    if (command == "reConnect" && !id.empty() && !session.empty()) store_.MoveLocks(session, id);
    if (command == "reConnect") uploads_.Ended(session);
    if (id.empty()) {
        ErrorAnswer(res, 429, "", "", "Zbyt wiele otwartych sesji z tego adresu - spróbuj później");
        return;
    }
    res.SetContent(id + "\n", kTextType);
}

void TService::Dispatch(const std::string& command, const std::vector<TPart>& parts, const THttpRequest& req,
                        THttpResponse& res, std::int64_t& user) {
    const std::string session = Field(parts, "PHPSESSID");
    if (command == "hello") {
        res.SetContent("OK\n", kTextType);
    } else if (command == "startProg" || command == "reConnect") {
        StartSession(command, session, Field(parts, "lurver"), req, res);
    } else if (command == "ping") {
        if (RequireSession(session, res)) res.SetContent("OK\n", kTextType);
    } else if (command == "stopLur") {
        if (RequireSession(session, res)) {
            uploads_.Ended(session);
            sessions_.Remove(session);
            store_.ReleaseSession(session);
            res.SetContent("OK\n", kTextType);
        }
    } else if (command == "auth") {
        if (RequireSession(session, res))
            Auth(session, Field(parts, "auth"), req.remoteAddr, FindPart(parts, "device"), res);
    } else if (command == "startLur") {
        if (RequireSession(session, res)) res.SetContent("OK\n", kTextType);
    } else if (command == "runQuery") {
        if (RequireUser(session, res, user)) RunQuery(parts, session, user, res);
    } else if (command == "getBuffer") {
        // Prepared answers are catalogue rows: a session without a user simply gets none
        // (a session code here would make the client's prefetch restart the session).
        if (RequireSession(session, res, &user)) {
            if (user != 0) GetBuffer(Field(parts, "getbuffer"), res);
            else res.SetContent("", kTextType);
        }
    } else if (command == "updateBuffer") {
        if (RequireSession(session, res, &user)) {
            if (user == 0 || buffers_.Used(Field(parts, "upbuffer"))) res.SetContent("OK\n", kTextType);
            else ErrorAnswer(res, 400, "ELURAX_SAFE_EXCEPTION", "", "Nieprawidłowy klucz bufora");
        }
    } else if (command.rfind("Lur_", 0) == 0 && command.size() > 4) {
        if (RequireUser(session, res, user)) StoreCommand(command, parts, session, user, res);
    } else if (command == "getIni") {
        if (RequireUser(session, res, user)) GetIni(user, Field(parts, "getlurini"), res);
    } else if (command == "saveIni") {
        if (RequireUser(session, res, user)) SaveIni(parts, user, res);
    } else if (RequireSession(session, res)) {
        ErrorAnswer(res, 400, "ELURAX_SAFE_EXCEPTION", "", "Nieznane polecenie: " + command);
    }
}

bool TService::RequireUser(const std::string& session, THttpResponse& res, std::int64_t& user) {
    if (!RequireSession(session, res, &user)) return false;
    if (user != 0) {
        uploads_.SignedIn(session, user);
        return true;
    }
    ErrorAnswer(res, 401, "ELURAX_USER_NO", "", "Funkcja dostępna tylko dla zalogowanych użytkowników");
    return false;
}

// The login: the first pass checks the account and leaves a challenge bound to the session;
// the second pass answers it. Answers are enciphered; their texts stay ASCII.
void TService::Auth(const std::string& session, const std::string& message, const std::string& address,
                    const TPart* device, THttpResponse& res) {
    const std::string deviceToken = device ? std::string(device->value) : std::string();
    auto answer = [&](const std::string& text) { res.SetContent(EncipherAnswer(options_.cipherKey, text), kTextType); };
    std::string encoded, plain;
    if (message.size() > 16384 || !DecipherMessage(options_.cipherKey, message, encoded) ||
        !Base64Decode(encoded, plain)) {
        answer("-3;Nieprawidlowy komunikat logowania");
        res.note = "sign-in refused: a message that cannot be read";
        return;
    }
    // token:address:name:host:newAccount:step (names never hold ":").
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    while (pieces.size() < 7) {
        const auto colon = plain.find(':', start);
        pieces.push_back(plain.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    if (pieces.size() != 6) {
        answer("-3;Nieprawidlowy komunikat logowania");
        res.note = "sign-in refused: a message of the wrong form";
        return;
    }
    const std::string& token = pieces[0];
    const std::string& name = pieces[2];
    const std::string& step = pieces[5];
    if (step == "startauth") {
        const TLoginOutcome outcome = accounts_.Login(name, token, pieces[4] == "1", address, deviceToken);
        if (outcome.code <= 0) {
            answer(std::to_string(outcome.code) + ";" + outcome.message);
            res.note = "sign-in refused (" + std::to_string(outcome.code) + ", " + LogSafe(outcome.message, 80) +
                       ", name " + LogSafe(name, 64) + ")";
            return;
        }
        const std::string challenge = RandomHex(16);
        sessions_.SetChallenge(session, outcome.code, name, challenge);
        answer("[STEP]:stopauth;" + std::to_string(outcome.code) + ";" + challenge + ";" + outcome.displayName);
    } else if (step == "stopauth") {
        std::int64_t userId = 0;
        if (sessions_.Confirm(session, token, name, userId)) {
            uploads_.SignedIn(session, userId);
            // A program that sends the field gets its device's token: the one it sent when
            // that is valid for the account, else a new one.
            std::string known;
            if (device)
                known = accounts_.Devices().Used(deviceToken, userId) ? deviceToken : accounts_.Devices().Issue(userId);
            answer(std::to_string(userId) + ";OK" + (known.empty() ? "" : ";" + known));
        } else {
            answer("-3;Potwierdzenie logowania nieprawidlowe lub wygaslo");
            res.note = "sign-in refused: a confirmation that is wrong or expired (name " + LogSafe(name, 64) + ")";
        }
    } else {
        answer("-3;Nieprawidlowy krok logowania");
        res.note = "sign-in refused: an unknown step";
    }
}

void TService::RunQuery(const std::vector<TPart>& parts, const std::string& session, std::int64_t user,
                        THttpResponse& res) {
    // The answer's memory is held until it was sent: so is the turn.
    res.hold = queries_.Take(session, user);
    if (!res.hold) {
        BusyAnswer(res, "too many catalogue statements of the session or the account at once");
        return;
    }
    const std::string statement = Field(parts, "query");
    if (TablesNamed(statement) > options_.queryLimits.maxTables) {
        res.SetContent(TCatalogQueries::ErrorDocument("Zapytanie łączy zbyt wiele tabel"), "text/xml; charset=utf-8");
        res.note = "a statement of " + std::to_string(TablesNamed(statement)) + " tables refused";
        return;
    }
    TQueryAnswer answer = engine_->Run(statement, TQueryUser{user, Field(parts, "add") == "1"});
    // A statement refused while it ran (too wide, too large an answer, past its time).
    const std::string refusal = "<h e=\"1\"><e>";
    if (const auto at = answer.xml.find(refusal); at != std::string::npos && at < 200)
        res.note = "statement refused: " +
                   answer.xml.substr(at + refusal.size(), answer.xml.find("</e>", at) - at - refusal.size());
    if (answer.noSuchTable) {
        ErrorAnswer(res, 404, "ELURAX_DB_NOSUCHTABLE", "", answer.message);
        return;
    }
    res.SetContent(std::move(answer.xml), "text/xml; charset=utf-8");
}

}  // namespace lurax::service
