// The reference online service: one POST endpoint speaking the client's protocol, plus, in
// test mode, a control endpoint for fault injection and for what the service received.
// Handlers run on the HTTP server's pool threads; shared state is guarded.
#pragma once

#include "Accounts.h"
#include "Buffers.h"
#include "Catalog.h"
#include "Cipher.h"
#include "Downloads.h"
#include "Faults.h"
#include "IniFiles.h"
#include "Query.h"
#include "Sessions.h"
#include "Store.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace lurax::service {

struct TOptions {
    int port = 0;
    std::string portFile;
    std::string certFile;
    std::string keyFile;
    std::string catalogDir;
    std::string filesDir;     // files offered for download ("/files/NAME")
    bool testMode = false;
    int idleTimeout = 0;      // seconds without requests before stopping; 0 = never
    int sessionTtl = 1800;    // seconds
    std::vector<std::string> refusedVersions;
    std::vector<TFault> faults;
    TCipherKey cipherKey;      // the login cipher's key pair
    TQueryLimits queryLimits;
};

// What a test may ask the service about the requests it received.
struct TRecord {
    long long count = 0;
    std::string lastBody;
    std::string lastContentType;
    std::set<int> remotePorts;
};

class TService {
public:
    explicit TService(const TOptions& options);
    void Install(httplib::Server& server);
    // Cuts injected delays short once the service is stopping.
    void Stopping() { stopping_ = true; }
    // Seconds since the last request.
    double IdleSeconds() const;
    // Loads the catalogue and the prepared answers of the folder.
    bool LoadCatalog(const std::string& folder, std::string& error);

private:
    void HandleCommand(const httplib::Request& req, httplib::Response& res);
    void HandleControl(const httplib::Request& req, httplib::Response& res);
    void Dispatch(const std::string& command, const std::vector<struct TPart>& parts,
                  const httplib::Request& req, httplib::Response& res);
    bool RequireSession(const std::string& session, httplib::Response& res);
    // A valid session with a signed-in user.
    bool RequireUser(const std::string& session, httplib::Response& res);
    void Auth(const std::string& session, const std::string& message, httplib::Response& res);
    void RunQuery(const std::vector<struct TPart>& parts, httplib::Response& res);
    void GetBuffer(const std::string& what, httplib::Response& res);
    // The estimate store's commands ("Lur_..."), for a signed-in user.
    void StoreCommand(const std::string& command, const std::vector<struct TPart>& parts,
                      const std::string& session, httplib::Response& res);
    void GetIni(const std::string& session, const std::string& name, httplib::Response& res);
    void SaveIni(const std::vector<struct TPart>& parts, const std::string& session, httplib::Response& res);
    void Record(const std::string& command, const httplib::Request& req, const std::string& contentType);
    void Touch();

    TOptions options_;
    TSessions sessions_;
    TFaults faults_;
    TCatalog catalog_;
    TQueryEngine engine_;
    TAccounts accounts_;
    TBuffers buffers_;
    TStore store_;
    TIniFiles inis_;
    TDownloads downloads_;
    std::mutex recordMutex_;
    std::map<std::string, TRecord> records_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> inFlight_{0};
    std::atomic<int> maxInFlight_{0};
    std::atomic<long long> lastRequestMs_{0};
};

// Answers an error the way the client reads it: a status, "ELURAX-CODE" and
// "ELURAX-PARAMS" headers and a UTF-8 text body.
void ErrorAnswer(httplib::Response& res, int status, const std::string& code, const std::string& params,
                 const std::string& body, bool lowerCaseNames = false);

}  // namespace lurax::service
