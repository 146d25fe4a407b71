// The reference online service: one POST endpoint speaking the client's protocol, plus, in
// test mode, a control endpoint for fault injection and for what the service received.
// What users store lives in the lasting database (an SQLite file in the data folder, or
// PostgreSQL); sessions and locks in the volatile one. Request bodies are bounded in size
// and time before they are kept, and a large one is kept only for a live signed-in session.
// Handlers run on the HTTP server's pool threads; shared state is guarded.
#pragma once

#include "Accounts.h"
#include "Answers.h"
#include "Buffers.h"
#include "Catalog.h"
#include "Cipher.h"
#include "Downloads.h"
#include "Faults.h"
#include "FolderPeers.h"
#include "HttpServer.h"
#include "IniFiles.h"
#include "Query.h"
#include "SessionLookup.h"
#include "Sessions.h"
#include "Store.h"
#include "Turns.h"
#include "Uploads.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace lurax::service {

struct TOptions {
    int port = 0;
    std::string dataDir;                    // the lasting SQLite store's folder
    std::string storeAddress;               // "postgresql://...": the store on a PostgreSQL server instead
    std::size_t maxBody = 40u << 20;        // bytes of a request body
    std::size_t keptInMemory = 256u << 10;  // a larger body waits in a file (a signed-in session's) or memory
    std::string tempFolder;                 // the service's own folder for bodies waiting in files
    TUploadLimits uploadLimits;
    std::chrono::seconds bodyTime{120};   // to receive one body
    std::uint64_t openMemory = 1u << 30;  // bytes held by the answers of opens not yet sent, in all
    int maxAnonymousSessions = 2000;      // sessions without a user per client address
    int anonymousTtl = 300;               // seconds a session without a user lives
    int loginDecay = 30;                  // seconds after which one failed login is forgotten
    int maxThreads = 64;                  // requests served at once
    int keepAlive = 0;                    // seconds; 0 = the default of the mode
    int maxConnections = 256;             // per client address
    std::chrono::seconds headerTime{30};  // to receive a request's headers
    TStoreLimits storeLimits;
    std::string portFile;
    std::string certFile;
    std::string keyFile;
    std::string catalogDir;       // a folder of scripts, a prepared SQLite file or "postgresql://..."
    std::string scriptsDir;       // the folder beside the binary (prepared answers of a PostgreSQL catalogue)
    std::string loadCatalogInto;  // "postgresql://...": put the catalogue there and stop
    std::string catalogReader = "lurax_reader";  // the read-only role of a PostgreSQL catalogue
    std::string filesDir;                        // files offered for download ("/files/NAME")
    std::string logFile;                         // the log's file (empty: standard error)
    std::size_t logSize = 64u << 20;             // bytes; past it the file is renamed aside
    bool testMode = false;
    int idleTimeout = 0;    // seconds without requests before stopping; 0 = never
    int sessionTtl = 1800;  // seconds
    std::vector<std::string> refusedVersions;
    std::vector<TFault> faults;
    TCipherKey cipherKey;  // the login cipher's key pair
    TQueryLimits queryLimits;
    int sessionQueries = 3;  // catalogue statements one session runs at once (an account: twice as many)
};

// What a test may ask the service about the requests it received.
struct TRecord {
    long long count = 0;
    std::string lastBody;
    std::string lastContentType;
    std::set<int> remotePorts;
};

// The service's two databases; in PostgreSQL both are one.
struct TDatabases {
    std::unique_ptr<TDb> lasting;
    std::unique_ptr<TDb> volatileOwn;  // empty when the lasting database holds the volatile tables
    TDb& Volatile() { return volatileOwn ? *volatileOwn : *lasting; }
};
// Opens and prepares the databases the options name; false with a message.
bool OpenDatabases(const TOptions& options, TDatabases& dbs, std::string& error);

class TService {
public:
    TService(const TOptions& options, TDatabases dbs);
    // Refuses a request before its body when its headers already tell (too large, chunked).
    // Decides where a large body waits: a file for a session known to be signed in (its
    // header "Lurax-Session"), memory for any other, each within its budget; a request of a
    // session known to be signed in frees its connection from the caps of connections.
    bool Early(THttpRequest& req, THttpResponse& res);
    // Serves a request whose body came.
    void Handle(THttpRequest& req, TBodySpool& body, THttpResponse& res);
    // Cuts injected delays short once the service is stopping.
    void Stopping() { stopping_ = true; }
    // Seconds since the last request.
    double IdleSeconds() const;
    // Loads the catalogue (a folder of scripts, a prepared database or a PostgreSQL address)
    // and the prepared answers of the catalogue folder.
    bool LoadCatalog(const std::string& catalog, std::string& error);
    // Drops expired sessions; run periodically.
    void Sweep();

private:
    // The user of a session known to be signed in; one not known is looked up for later.
    std::int64_t SignedInSession(const std::string& session);
    // Takes the shares a body of the length needs, counted as its bytes arrive; false with an
    // answer when it could not fit now.
    bool HoldBody(THttpRequest& req, std::int64_t user, std::uint64_t length, THttpResponse& res);
    // Whether the disk of the temporary folder has room for a body of the length and its copy
    // in the store; false with an answer when not.
    bool RoomOnDisk(std::uint64_t length, THttpResponse& res);
    std::uint64_t FreeStorePages();
    // Receives the body within the limits; false when an answer was given instead.
    // The body is seen where it lies (in memory, or the file it waits in mapped).
    bool ReceiveBody(TBodySpool& spool, THttpResponse& res, std::string_view& body);
    void HandleCommand(const THttpRequest& req, THttpResponse& res, std::string_view body);
    // The command's own work; the command's name and the signed-in user (0: none) are
    // noted as soon as they are known, for the log.
    void Serve(const THttpRequest& req, THttpResponse& res, std::string_view body, std::string& command,
               std::int64_t& user);
    void HandleControl(const THttpRequest& req, THttpResponse& res);
    void ControlFields(const std::string& command, THttpResponse& res);
    void StartSession(const std::string& command, const std::string& session, const std::string& version,
                      const THttpRequest& req, THttpResponse& res);
    void Dispatch(const std::string& command, const std::vector<struct TPart>& parts, const THttpRequest& req,
                  THttpResponse& res, std::int64_t& user);
    bool RequireSession(const std::string& session, THttpResponse& res, std::int64_t* user = nullptr);
    // A valid session with a signed-in user, who goes to `user`.
    bool RequireUser(const std::string& session, THttpResponse& res, std::int64_t& user);
    // `device`: the known device's token the program sent with the sign-in (null: a program
    // that knows none, answered as before).
    void Auth(const std::string& session, const std::string& message, const std::string& address, const TPart* device,
              THttpResponse& res);
    void RunQuery(const std::vector<struct TPart>& parts, const std::string& session, std::int64_t user,
                  THttpResponse& res);
    void GetBuffer(const std::string& what, THttpResponse& res);
    // Counts an open's answer of `bytes` against what all opens may hold; false (answered busy)
    // when it would pass it.
    bool HoldOpenBytes(std::uint64_t bytes, THttpResponse& res);
    // The estimate store's commands ("Lur_..."), for a signed-in user.
    void StoreCommand(const std::string& command, const std::vector<struct TPart>& parts, const std::string& session,
                      std::int64_t user, THttpResponse& res);
    void GetIni(std::int64_t user, const std::string& name, THttpResponse& res);
    void SaveIni(const std::vector<struct TPart>& parts, std::int64_t user, THttpResponse& res);
    void Record(const std::string& command, const THttpRequest& req, std::string_view body,
                const std::string& contentType);
    void Touch();

    TOptions options_;
    TDatabases dbs_;
    TSessions sessions_;
    TFaults faults_;
    TCatalog catalog_;
    std::unique_ptr<TCatalogQueries> engine_;
    TAccounts accounts_;
    TBuffers buffers_;
    TStore store_;
    TIniFiles inis_;
    TDownloads downloads_;
    std::unique_ptr<TFolderPeers> folderPeers_;  // before the uploads, which ask it
    TUploads uploads_;
    TSessionLookup lookup_;
    // Catalogue statements and opens of estimates in hand per session and per account (the
    // program runs at most three statements at once: the window's, the prefetch's, a search's).
    TTurns queries_;
    TTurns opens_{3, 4};
    std::mutex recordMutex_;
    std::map<std::string, TRecord> records_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> inFlight_{0};
    std::atomic<int> maxInFlight_{0};
    std::atomic<long long> lastRequestMs_{0};
    std::atomic<std::uint64_t> openBytes_{0};
};

// Whether a text names a PostgreSQL database ("postgresql://..." or "postgres://...").
bool IsPostgresAddress(const std::string& text);

}  // namespace lurax::service
