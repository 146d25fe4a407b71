#include "Service.h"
#include "platform/Digest.h"

#include "Multipart.h"

#include <httplib.h>

#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace lurax::service {
namespace {

constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr const char* kOriginalContentType = "X-Lurax-Original-Content-Type";

long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int PortOf(const sockaddr_storage& addr) {
    if (addr.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(addr).sin_port);
    if (addr.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(addr).sin6_port);
    return -1;
}

// Closes the connection of the request without an answer: the socket whose two ends
// match the request's ports is shut down (the HTTP library does not hand it out).
void DropConnection(const httplib::Request& req) {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        const int fd = std::atoi(entry->d_name);
        if (fd <= 2) continue;
        sockaddr_storage local{}, peer{};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
        if (PortOf(local) == req.local_port && PortOf(peer) == req.remote_port) {
            shutdown(fd, SHUT_RDWR);
            break;
        }
    }
    closedir(dir);
}

// Sleeps in short steps so that a stopping service is not held up.
void Delay(int ms, const std::atomic<bool>& stopping) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::min(ms, 60000));
    while (!stopping && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

std::string Field(const std::vector<TPart>& parts, std::string_view name) {
    const TPart* part = FindPart(parts, name);
    return part ? part->value : std::string();
}

std::string Hex(const std::string& bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

struct TInFlight {
    std::atomic<int>& now;
    explicit TInFlight(std::atomic<int>& n, std::atomic<int>& max) : now(n) {
        const int value = ++now;
        int seen = max.load();
        while (value > seen && !max.compare_exchange_weak(seen, value)) {
        }
    }
    ~TInFlight() { --now; }
};

}  // namespace

void ErrorAnswer(httplib::Response& res, int status, const std::string& code, const std::string& params,
                 const std::string& body, bool lowerCaseNames) {
    res.status = status;
    if (!code.empty()) res.set_header(lowerCaseNames ? "elurax-code" : "ELURAX-CODE", code);
    if (!params.empty()) res.set_header(lowerCaseNames ? "elurax-params" : "ELURAX-PARAMS", params);
    res.set_content(body, kTextType);
}

TService::TService(const TOptions& options)
    : options_(options), sessions_(std::chrono::seconds(options.sessionTtl)),
      engine_(catalog_, options.queryLimits),
      store_([this](const std::string& session) { return sessions_.Alive(session); }),
      downloads_(options.filesDir, options.testMode) {
    for (const auto& fault : options.faults) faults_.Add(fault);
    Touch();
}

bool TService::LoadCatalog(const std::string& folder, std::string& error) {
    return catalog_.Load(folder, error) && buffers_.Load(folder + "/prefetch.txt", error);
}

void TService::Touch() { lastRequestMs_ = NowMs(); }

double TService::IdleSeconds() const { return (NowMs() - lastRequestMs_.load()) / 1000.0; }

void TService::Install(httplib::Server& server) {
    // The body must reach the handler raw (the client's "file" parts are not standard):
    // the content type is moved aside before the library would parse the body.
    server.set_pre_routing_handler([](const httplib::Request& creq, httplib::Response&) {
        auto& req = const_cast<httplib::Request&>(creq);
        const std::string type = req.get_header_value("Content-Type");
        req.headers.erase("Content-Type");
        req.headers.emplace("Content-Type", "application/octet-stream");
        req.headers.emplace(kOriginalContentType, type);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    if (options_.testMode) {
        server.Get("/_control/.*", [this](const httplib::Request& req, httplib::Response& res) {
            HandleControl(req, res);
        });
        server.Post("/_control/.*", [this](const httplib::Request& req, httplib::Response& res) {
            HandleControl(req, res);
        });
    }
    downloads_.Install(server);
    server.Post(".*", [this](const httplib::Request& req, httplib::Response& res) { HandleCommand(req, res); });
}

void TService::Record(const std::string& command, const httplib::Request& req, const std::string& contentType) {
    if (!options_.testMode) return;
    std::lock_guard lock(recordMutex_);
    TRecord& r = records_[command];
    ++r.count;
    r.lastBody = req.body;
    r.lastContentType = contentType;
    r.remotePorts.insert(req.remote_port);
}

void TService::HandleCommand(const httplib::Request& req, httplib::Response& res) {
    Touch();
    TInFlight inFlight(inFlight_, maxInFlight_);
    const std::string contentType = req.get_header_value(kOriginalContentType);
    std::vector<TPart> parts;
    std::string error;
    if (!ParseMultipart(BoundaryOf(contentType), req.body, parts, error)) {
        Record("", req, contentType);
        ErrorAnswer(res, 400, "", "", "Nieprawidłowe zapytanie: " + error);
        return;
    }
    const std::string command = Field(parts, "req");
    Record(command, req, contentType);
    if (auto fault = faults_.Take(command)) {
        Delay(fault->delayMs, stopping_);
        if (fault->drop) {
            DropConnection(req);
            return;
        }
        if (fault->status != 0) {
            ErrorAnswer(res, fault->status, fault->code, fault->params, fault->body, fault->lowerCase);
            return;
        }
    }
    Dispatch(command, parts, req, res);
    Touch();
}

bool TService::RequireSession(const std::string& session, httplib::Response& res) {
    switch (sessions_.Touch(session)) {
    case TSessionCheck::Valid:
        return true;
    case TSessionCheck::Missing:
        ErrorAnswer(res, 401, "ELURAX_SESSION_NO", "", "Brak sesji");
        return false;
    case TSessionCheck::Unknown:
        break;
    }
    ErrorAnswer(res, 401, "ELURAX_SESSION_BAD", "", "Sesja wygasła lub jest nieznana");
    return false;
}

void TService::Dispatch(const std::string& command, const std::vector<TPart>& parts,
                        const httplib::Request&, httplib::Response& res) {
    const std::string session = Field(parts, "PHPSESSID");
    if (command == "hello") {
        res.set_content("OK\n", kTextType);
    } else if (command == "startProg" || command == "reConnect") {
        const std::string version = Field(parts, "lurver");
        const bool refused = version.empty() || std::find(options_.refusedVersions.begin(),
                                                          options_.refusedVersions.end(),
                                                          version) != options_.refusedVersions.end();
        if (refused) {
            res.set_content("version " + version + " refused\n", kTextType);
            return;
        }
        // A restored session keeps the locks of the one it replaces, while that one lives.
        const bool alive = command == "reConnect" && sessions_.Alive(session);
        const std::string id = command == "startProg" ? sessions_.Create() : sessions_.Renew(session);
        if (command == "reConnect") {
            if (alive)
                store_.MoveLocks(session, id);
            else
                store_.ReleaseSession(session);
        }
        res.set_content(id + "\n", kTextType);
    } else if (command == "ping") {
        if (RequireSession(session, res)) res.set_content("OK\n", kTextType);
    } else if (command == "stopLur") {
        if (RequireSession(session, res)) {
            sessions_.Remove(session);
            store_.ReleaseSession(session);
            res.set_content("OK\n", kTextType);
        }
    } else if (command == "auth") {
        if (RequireSession(session, res)) Auth(session, Field(parts, "auth"), res);
    } else if (command == "startLur") {
        if (RequireSession(session, res)) res.set_content("OK\n", kTextType);
    } else if (command == "runQuery") {
        if (RequireUser(session, res)) RunQuery(parts, res);
    } else if (command == "getBuffer") {
        // Prepared answers are catalogue rows: a session without a user simply gets none
        // (a session code here would make the client's prefetch restart the session).
        if (RequireSession(session, res)) {
            if (sessions_.UserOf(session) != 0)
                GetBuffer(Field(parts, "getbuffer"), res);
            else
                res.set_content("", kTextType);
        }
    } else if (command == "updateBuffer") {
        if (RequireSession(session, res)) {
            if (sessions_.UserOf(session) == 0 || buffers_.Used(Field(parts, "upbuffer")))
                res.set_content("OK\n", kTextType);
            else
                ErrorAnswer(res, 400, "ELURAX_SAFE_EXCEPTION", "", "Nieprawidłowy klucz bufora");
        }
    } else if (command.rfind("Lur_", 0) == 0 && command.size() > 4) {
        if (RequireUser(session, res)) StoreCommand(command, parts, session, res);
    } else if (command == "getIni") {
        if (RequireUser(session, res)) GetIni(session, Field(parts, "getlurini"), res);
    } else if (command == "saveIni") {
        if (RequireUser(session, res)) SaveIni(parts, session, res);
    } else if (RequireSession(session, res)) {
        ErrorAnswer(res, 400, "ELURAX_SAFE_EXCEPTION", "", "Nieznane polecenie: " + command);
    }
}

bool TService::RequireUser(const std::string& session, httplib::Response& res) {
    if (!RequireSession(session, res)) return false;
    if (sessions_.UserOf(session) != 0) return true;
    ErrorAnswer(res, 401, "ELURAX_USER_NO", "", "Funkcja dostępna tylko dla zalogowanych użytkowników");
    return false;
}

// The login: the first pass checks the account and leaves a challenge bound to the session;
// the second pass answers it. Answers are enciphered; their texts stay ASCII.
void TService::Auth(const std::string& session, const std::string& message, httplib::Response& res) {
    auto answer = [&](const std::string& text) {
        res.set_content(EncipherAnswer(options_.cipherKey, text), kTextType);
    };
    std::string encoded, plain;
    if (message.size() > 16384 || !DecipherMessage(options_.cipherKey, message, encoded) ||
        !Base64Decode(encoded, plain)) {
        answer("-3;Nieprawidlowy komunikat logowania");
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
        return;
    }
    const std::string& token = pieces[0];
    const std::string& name = pieces[2];
    const std::string& step = pieces[5];
    if (step == "startauth") {
        const TLoginOutcome outcome = accounts_.Login(name, token, pieces[4] == "1");
        if (outcome.code <= 0) {
            answer(std::to_string(outcome.code) + ";" + outcome.message);
            return;
        }
        const std::string challenge = RandomHex(16);
        sessions_.SetChallenge(session, outcome.code, name, challenge);
        answer("[STEP]:stopauth;" + std::to_string(outcome.code) + ";" + challenge + ";" + outcome.displayName);
    } else if (step == "stopauth") {
        std::int64_t userId = 0;
        if (sessions_.Confirm(session, token, name, userId))
            answer(std::to_string(userId) + ";OK");
        else
            answer("-3;Potwierdzenie logowania nieprawidlowe lub wygaslo");
    } else {
        answer("-3;Nieprawidlowy krok logowania");
    }
}

void TService::RunQuery(const std::vector<TPart>& parts, httplib::Response& res) {
    const TQueryAnswer answer = engine_.Run(Field(parts, "query"));
    if (answer.noSuchTable) {
        ErrorAnswer(res, 404, "ELURAX_DB_NOSUCHTABLE", "", answer.message);
        return;
    }
    res.set_content(answer.xml, "text/xml; charset=utf-8");
}

void TService::GetBuffer(const std::string& what, httplib::Response& res) {
    if (what == "list") {
        res.set_content(buffers_.List(), kTextType);
        return;
    }
    // Only names of the fixed set; anything else is simply no archive.
    const std::string zip = TBuffers::PlainName(what) ? buffers_.Archive(what, engine_) : std::string();
    res.set_content(zip, "application/zip");
}

void TService::StoreCommand(const std::string& command, const std::vector<TPart>& parts,
                            const std::string& session, httplib::Response& res) {
    const std::int64_t user = sessions_.UserOf(session);
    const std::string symbol = Field(parts, "symb");
    TStoreResult result;
    try {
        if (command == "Lur_open") {
            result = store_.Open(user, session, symbol, Field(parts, "mode"), Field(parts, "lock") == "1");
        } else if (command == "Lur_save") {
            const TPart* data = FindPart(parts, "data");
            result = store_.Save(user, session, symbol, Field(parts, "create") == "1", Field(parts, "backup") == "1",
                                 data ? data->value : std::string());
        } else if (command == "Lur_close") {
            result = store_.Close(user, session, symbol, Field(parts, "delete") == "1", Field(parts, "restore") == "1");
        } else if (command == "Lur_restore") {
            const std::string num = Field(parts, "num");
            const bool digits = !num.empty() && num.size() <= 4 &&
                                num.find_first_not_of("0123456789") == std::string::npos;
            result = digits ? store_.Restore(user, session, symbol, std::stoi(num))
                            : TStoreResult{400, "ELURAX_SAFE_EXCEPTION", "Nieprawidłowy numer kopii", {}, {}};
        } else if (command == "Lur_del") {
            const std::string backups = Field(parts, "backups");
            result = store_.Delete(user, session, symbol, backups == "2" ? 2 : backups == "0" ? 0 : -1);
        } else if (command == "Lur_list") {
            res.set_content(store_.List(user, Field(parts, "mode"), symbol), "text/xml; charset=utf-8");
            return;
        } else {
            result = TStoreResult{400, "ELURAX_SAFE_EXCEPTION", "Nieznane polecenie: " + command, {}, {}};
        }
    } catch (const std::exception&) {
        // The transaction was rolled back: the previous version stands.
        result = TStoreResult{500, "", "Błąd zapisu w magazynie kosztorysów", {}, {}};
    }
    if (result.status != 200) {
        ErrorAnswer(res, result.status, result.code, "", result.message);
        return;
    }
    if (command == "Lur_open")
        res.set_content(result.line + "\n" + result.data, "application/octet-stream");
    else
        res.set_content(result.line + "\n", kTextType);
}

void TService::GetIni(const std::string& session, const std::string& name, httplib::Response& res) {
    const std::string reduced = TIniFiles::Reduce(name);
    std::string bytes;
    if (!reduced.empty() && inis_.Get(sessions_.UserOf(session), reduced, bytes))
        res.set_content("File:" + bytes, "application/octet-stream");
    else
        res.set_content("Brak pliku", kTextType);
}

void TService::SaveIni(const std::vector<TPart>& parts, const std::string& session, httplib::Response& res) {
    const std::string reduced = TIniFiles::Reduce(Field(parts, "saveini"));
    const TPart* file = FindPart(parts, "userfile");
    if (reduced.empty() || !file) {
        ErrorAnswer(res, 400, "ELURAX_SAFE_EXCEPTION", "", "Nieprawidłowa nazwa pliku konfiguracyjnego");
        return;
    }
    if (file->value.size() > kMaxIniSize) {
        ErrorAnswer(res, 400, "ELURAX_SAFE_EXCEPTION", "", "Plik konfiguracyjny jest za duży");
        return;
    }
    inis_.Put(sessions_.UserOf(session), reduced, file->value);
    res.set_content("OK\n", kTextType);
}

void TService::HandleControl(const httplib::Request& req, httplib::Response& res) {
    const std::string what = req.path.substr(std::string("/_control/").size());
    const std::string command = req.get_param_value("cmd");
    if (what == "fault") {
        TFault fault;
        std::string error;
        // The rule comes as the body, one item a line: parameters and bodies hold "=" and ",".
        if (!ParseFault(req.body, '\n', fault, error)) {
            ErrorAnswer(res, 400, "", "", error);
            return;
        }
        faults_.Add(fault);
        res.set_content("OK\n", kTextType);
    } else if (what == "reset") {
        faults_.Clear();
        std::lock_guard lock(recordMutex_);
        records_.clear();
        maxInFlight_ = 0;
        res.set_content("OK\n", kTextType);
    } else if (what == "storefail") {
        store_.FailNextWrite();
        res.set_content("OK\n", kTextType);
    } else if (what == "expire") {
        sessions_.ExpireAll();
        res.set_content("OK\n", kTextType);
    } else if (what == "record") {
        std::lock_guard lock(recordMutex_);
        const TRecord& r = records_[command];
        res.set_content("count=" + std::to_string(r.count) + "\nconnections=" + std::to_string(r.remotePorts.size()) +
                            "\nmaxInFlight=" + std::to_string(maxInFlight_.load()) +
                            "\ncontentType=" + r.lastContentType + "\n",
                        kTextType);
    } else if (what == "body") {
        std::lock_guard lock(recordMutex_);
        res.set_content(records_[command].lastBody, "application/octet-stream");
    } else if (what == "fields") {
        std::string body, error, contentType;
        {
            std::lock_guard lock(recordMutex_);
            body = records_[command].lastBody;
            contentType = records_[command].lastContentType;
        }
        std::vector<TPart> parts;
        std::string out;
        if (!ParseMultipart(BoundaryOf(contentType), body, parts, error)) out = "error=" + error + "\n";
        for (const auto& p : parts)
            out += p.disposition + "|" + p.name + "|" + p.fileName + "|" + p.contentType + "|" + Hex(p.value) + "\n";
        res.set_content(out, kTextType);
    } else if (what == "uses") {
        res.set_content(std::to_string(buffers_.Uses(req.get_param_value("key"))) + "\n", kTextType);
    } else if (what == "accounts") {
        res.set_content(std::to_string(accounts_.Count()) + "\n", kTextType);
    } else if (what == "catalog") {
        res.set_content(std::to_string(catalog_.CountRows(req.get_param_value("table"))) + "\n", kTextType);
    } else {
        ErrorAnswer(res, 404, "", "", "unknown control " + what);
    }
}

}  // namespace lurax::service
