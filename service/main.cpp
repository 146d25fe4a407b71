// lurax-service: the reference online service on the loopback interface.
//   lurax-service [--port N] [--port-file FILE] [--cert FILE --key FILE] [--catalog DIR|FILE]
//                 [--data DIR | --store postgresql://...] [--test] [--idle-timeout SEC]
//                 [--session-ttl SEC] [--refuse-version V] [--fault SPEC]... [--cipher M:E:D]
//                 [--query-time MS] [--files DIR] [--max-body BYTES] [--body-time SEC]
//                 [--max-estimate BYTES] [--quota BYTES] [--max-sessions N] [--threads N]
//                 [--max-answer BYTES] [--header-time SEC] [--max-connections N]
//                 [--keep-alive SEC] [--anon-ttl SEC] [--login-decay SEC] [--page-index MB]
//                 [--temp DIR] [--temp-cap BYTES] [--upload-share BYTES] [--session-queries N]
//                 [--load-catalog postgresql://... [--catalog-reader ROLE]]
// --data names the folder of the lasting store (default $XDG_DATA_HOME/lurax-service, made
// with owner-only access); --store keeps everything in a PostgreSQL database instead, which
// several service processes may share. --catalog takes the folder of the sample scripts
// (built into a scratch database) or a prepared catalogue database file.
// --port 0 takes any free port; --port-file receives the port once the service listens.
// --test opens the control endpoint (/_control/...) and stops after 60 s without requests
// unless --idle-timeout says otherwise. SIGINT and SIGTERM stop the service.
// --cipher replaces the login cipher's key pair (modulus, public and private exponents);
// the client's public key setting must then match. --query-time limits one query's run.
// --files names the folder whose plain files are offered by GET "/files/NAME".
// --temp names the folder where large request bodies of signed-in users wait (DATA/tmp; a
// PostgreSQL store's service uses the default data folder's); --temp-cap bounds what waits
// there in all (1 GB) and --upload-share what one account's bodies may take of it (128 MB).
// --session-queries bounds the catalogue statements one session runs at once (3; an account
// twice as many): past it a statement is answered 503 with Retry-After.
// --max-body and --body-time bound one request body; --max-estimate and --quota bound one
// stored estimate and all of a user's estimates; --max-sessions bounds the sessions without a
// signed-in user of one client address (past it the oldest of them goes) and --anon-ttl their
// life in seconds; --login-decay SEC forgets one failed login per that time; --threads caps the requests served at
// once; --max-answer bounds the document of one query; --header-time bounds the wait for a request's headers and
// --max-connections the connections of one client address. --page-index bounds the memory
// that keeps the rows of paged catalogue statements for jumps to any page (128 MB; 0: none).
// --catalog postgresql://... serves a catalogue kept in PostgreSQL through a read-only role
// (the service refuses one that could change anything); --load-catalog ADDRESS puts the
// catalogue --catalog names into that database, with --catalog-reader ROLE (lurax_reader)
// as the role that reads it, and stops.
// --keep-alive is the wait for a kept-alive connection's next request (10 s, 2 s with
// --test). Files the service makes are the owner's alone (umask 077).
#include "CatalogLoad.h"
#include "Log.h"
#include "Service.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#ifdef LURAX_MIMALLOC
#include <mimalloc.h>
#else
#include <malloc.h>
#endif
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace lurax::service;

volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

bool ToIntArg(const char* text, int& value) {
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return text[used] == 0;
    } catch (...) {
        return false;
    }
}

// $XDG_DATA_HOME/lurax-service, or ~/.local/share/lurax-service.
std::string DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/lurax-service";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/lurax-service";
}

bool ToSize(const char* text, std::size_t& value) {
    try {
        std::size_t used = 0;
        const unsigned long long v = std::stoull(text, &used);
        value = static_cast<std::size_t>(v);
        return text[used] == 0 && v > 0;
    } catch (...) {
        return false;
    }
}

std::string DefaultCatalogDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("catalog") : (exe.parent_path() / "catalog").string();
}

bool ParseArguments(int argc, char** argv, TOptions& options) {
    bool shareGiven = false, folderCapGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        auto value = [&]() -> const char* { return argv[++i]; };
        std::string error;
        if (arg == "--test") {
            options.testMode = true;
        } else if (!hasValue) {
            std::fprintf(stderr, "lurax-service: %s needs a value\n", arg.c_str());
            return false;
        } else if (arg == "--port") {
            if (!ToIntArg(value(), options.port) || options.port < 0 || options.port > 65535) return false;
        } else if (arg == "--port-file") {
            options.portFile = value();
        } else if (arg == "--cert") {
            options.certFile = value();
        } else if (arg == "--key") {
            options.keyFile = value();
        } else if (arg == "--files") {
            options.filesDir = value();
        } else if (arg == "--catalog") {
            options.catalogDir = value();
        } else if (arg == "--load-catalog") {
            options.loadCatalogInto = value();
            if (!IsPostgresAddress(options.loadCatalogInto)) {
                std::fprintf(stderr, "lurax-service: --load-catalog takes a postgresql:// address\n");
                return false;
            }
        } else if (arg == "--catalog-reader") {
            options.catalogReader = value();
        } else if (arg == "--data") {
            options.dataDir = value();
        } else if (arg == "--store") {
            options.storeAddress = value();
            if (!IsPostgresAddress(options.storeAddress)) {
                std::fprintf(stderr, "lurax-service: --store takes a postgresql:// address\n");
                return false;
            }
        } else if (arg == "--max-body") {
            if (!ToSize(value(), options.maxBody)) return false;
        } else if (arg == "--body-time") {
            int seconds = 0;
            if (!ToIntArg(value(), seconds) || seconds < 1) return false;
            options.bodyTime = std::chrono::seconds(seconds);
        } else if (arg == "--max-estimate") {
            if (!ToSize(value(), options.storeLimits.maxEstimate)) return false;
        } else if (arg == "--quota") {
            std::size_t quota = 0;
            if (!ToSize(value(), quota)) return false;
            options.storeLimits.quota = static_cast<std::int64_t>(quota);
        } else if (arg == "--max-sessions") {
            if (!ToIntArg(value(), options.maxAnonymousSessions) || options.maxAnonymousSessions < 1) return false;
        } else if (arg == "--login-decay") {
            if (!ToIntArg(value(), options.loginDecay) || options.loginDecay < 1) return false;
        } else if (arg == "--anon-ttl") {
            if (!ToIntArg(value(), options.anonymousTtl) || options.anonymousTtl < 1) return false;
        } else if (arg == "--header-time") {
            int seconds = 0;
            if (!ToIntArg(value(), seconds) || seconds < 1) return false;
            options.headerTime = std::chrono::seconds(seconds);
        } else if (arg == "--max-connections") {
            if (!ToIntArg(value(), options.maxConnections) || options.maxConnections < 1) return false;
        } else if (arg == "--page-index") {
            int megabytes = 0;
            if (!ToIntArg(value(), megabytes) || megabytes < 0 || megabytes > (1 << 20)) return false;
            options.queryLimits.indexBytes = static_cast<std::size_t>(megabytes) << 20;
        } else if (arg == "--max-answer") {
            if (!ToSize(value(), options.queryLimits.maxAnswer)) return false;
        } else if (arg == "--session-queries") {
            if (!ToIntArg(value(), options.sessionQueries) || options.sessionQueries < 1) return false;
        } else if (arg == "--temp") {
            options.tempFolder = value();
        } else if (arg == "--temp-cap" || arg == "--upload-share") {
            std::size_t bytes = 0;
            if (!ToSize(value(), bytes)) return false;
            (arg == "--temp-cap" ? options.uploadLimits.folderCap : options.uploadLimits.perAccount) = bytes;
            (arg == "--temp-cap" ? folderCapGiven : shareGiven) = true;
        } else if (arg == "--keep-alive") {
            if (!ToIntArg(value(), options.keepAlive) || options.keepAlive < 1) return false;
        } else if (arg == "--threads") {
            if (!ToIntArg(value(), options.maxThreads) || options.maxThreads < 1) return false;
        } else if (arg == "--idle-timeout") {
            if (!ToIntArg(value(), options.idleTimeout) || options.idleTimeout < 0) return false;
        } else if (arg == "--session-ttl") {
            if (!ToIntArg(value(), options.sessionTtl) || options.sessionTtl < 1) return false;
        } else if (arg == "--refuse-version") {
            options.refusedVersions.push_back(value());
        } else if (arg == "--cipher") {
            if (!ParseCipherKey(value(), options.cipherKey)) {
                std::fprintf(stderr, "lurax-service: bad --cipher key\n");
                return false;
            }
        } else if (arg == "--query-time") {
            int ms = 0;
            if (!ToIntArg(value(), ms) || ms < 1) return false;
            options.queryLimits.maxTime = std::chrono::milliseconds(ms);
        } else if (arg == "--fault") {
            TFault fault;
            if (!ParseFault(value(), ';', fault, error)) {
                std::fprintf(stderr, "lurax-service: %s\n", error.c_str());
                return false;
            }
            options.faults.push_back(fault);
        } else {
            std::fprintf(stderr, "lurax-service: unknown option %s\n", arg.c_str());
            return false;
        }
    }
    if (options.certFile.empty() != options.keyFile.empty()) {
        std::fprintf(stderr, "lurax-service: --cert and --key go together\n");
        return false;
    }
    if (options.testMode && options.idleTimeout == 0) options.idleTimeout = 60;
    options.scriptsDir = DefaultCatalogDir();
    if (options.catalogDir.empty()) options.catalogDir = options.scriptsDir;
    if (options.dataDir.empty()) options.dataDir = DefaultDataDir();
    // Bodies wait beside the data (a PostgreSQL store's service keeps them in the default folder).
    if (options.tempFolder.empty()) {
        const std::string base = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
        if (!base.empty()) options.tempFolder = base + "/tmp";
    }
    if (!options.dataDir.empty() && !options.storeAddress.empty()) options.dataDir.clear();
    // A body carries one estimate at most, with its fields around it.
    options.maxBody = std::max(options.maxBody, options.storeLimits.maxEstimate + (1u << 20));
    // Unless told otherwise, an account may always have its largest save wait on disk, and the
    // folder one such save.
    if (!shareGiven)
        options.uploadLimits.perAccount = std::max<std::uint64_t>(options.uploadLimits.perAccount, options.maxBody);
    if (!folderCapGiven)
        options.uploadLimits.folderCap = std::max(options.uploadLimits.folderCap, options.uploadLimits.perAccount);
    return true;
}

// Memory a burst of requests took and freed goes back to the system, not kept for a next
// burst that may never come: the calling thread's share of it (mimalloc keeps freed memory
// per thread), or all of it (the system's allocator, in the sanitizers' builds).
void GiveBackMemory() {
#ifdef LURAX_MIMALLOC
    mi_collect(true);
#else
    malloc_trim(0);
#endif
}

// Connections cost a descriptor each: the soft limit goes up to the hard one.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

bool ReadWhole(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Written under a temporary name and renamed, so a reader never sees half a number.
bool WritePortFile(const std::string& path, int port) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << port << "\n";
        if (!out.flush()) return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// --load-catalog: the catalogue named by --catalog into a PostgreSQL database, then stop.
int LoadCatalogOnly(const TOptions& options) {
    RemoveStaleScratch();
    TCatalog catalog;
    std::string error;
    if (IsPostgresAddress(options.catalogDir) || !catalog.Load(options.catalogDir, error) ||
        !LoadCatalogIntoPostgres(catalog.Path(), options.loadCatalogInto, options.catalogReader, error)) {
        std::fprintf(stderr, "lurax-service: catalogue not loaded: %s\n",
                     error.empty() ? "--catalog names no SQLite catalogue" : error.c_str());
        return 1;
    }
    std::printf("lurax-service: catalogue loaded; role %s reads it\n", options.catalogReader.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef LURAX_MIMALLOC
    // The engine asks the allocator for 2 MB pages, which it never gives back: a program that
    // holds estimates reads them again soon, a service's burst of requests may come once.
    mi_option_disable(mi_option_large_os_pages);
    // Pages freed within a segment go back to the system at once. With a delay (the default)
    // they went back only at the next free in that segment, so the last pages of a burst stayed
    // for good once its threads were quiet: a flood of wide queries left 60-120 MB where the
    // service had held 18 (25 without the delay); collecting does not reach them.
    mi_option_set(mi_option_segment_decommit_delay, 0);
    mi_option_set(mi_option_decommit_extend_delay, 0);
#endif
    // What the service writes (the store, its journals, spooled bodies) is the owner's alone.
    umask(077);
    TOptions options;
    if (!ParseArguments(argc, argv, options)) return 2;

    if (!options.loadCatalogInto.empty()) return LoadCatalogOnly(options);

    std::string cert, key;
    if (!options.certFile.empty() && (!ReadWhole(options.certFile, cert) || !ReadWhole(options.keyFile, key))) {
        std::fprintf(stderr, "lurax-service: cannot start (certificate or key unreadable?)\n");
        return 1;
    }
    std::string error;
    TDatabases dbs;
    if (!OpenDatabases(options, dbs, error)) {
        std::fprintf(stderr, "lurax-service: the store cannot be used: %s\n", error.c_str());
        return 1;
    }
    if (!options.tempFolder.empty() && !PrepareTempFolder(options.tempFolder, error)) {
        std::fprintf(stderr, "lurax-service: %s\n", error.c_str());
        return 1;
    }
    TService service(options, std::move(dbs));
    RemoveStaleScratch();
    if (!service.LoadCatalog(options.catalogDir, error)) {
        std::fprintf(stderr, "lurax-service: catalogue not loaded: %s\n", error.c_str());
        // A PostgreSQL catalogue refused (a role that could write) is not served around.
        if (IsPostgresAddress(options.catalogDir)) return 1;
    }

    RaiseDescriptorLimit();
    THttpLimits limits;
    limits.maxBody = options.maxBody;
    limits.keptInMemory = options.keptInMemory;
    limits.tempFolder = options.tempFolder;
    limits.headerTime = options.headerTime;
    limits.bodyTime = options.bodyTime;
    limits.idleTime = std::chrono::seconds(options.keepAlive > 0 ? options.keepAlive : options.testMode ? 2 : 10);
    limits.perAddress = options.maxConnections;
    limits.workers = options.maxThreads;
    limits.workerIdle = GiveBackMemory;
    THttpServer server(
        limits, [&service](THttpRequest& req, THttpResponse& res) { return service.Early(req, res); },
        [&service](THttpRequest& req, TBodySpool& body, THttpResponse& res) { service.Handle(req, body, res); });
    if (!server.Start(options.port, cert, key, error)) {
        std::fprintf(stderr, "lurax-service: %s\n", error.c_str());
        return 1;
    }
    if (!options.portFile.empty() && !WritePortFile(options.portFile, server.Port())) {
        std::fprintf(stderr, "lurax-service: cannot write %s\n", options.portFile.c_str());
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);

    auto nextSweep = std::chrono::steady_clock::now();
    bool trimmed = true;
    while (!stopRequested && !(options.idleTimeout > 0 && service.IdleSeconds() > options.idleTimeout)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        server.Scan();
        // Once requests stop for a moment, the memory a burst of them took goes back to the
        // system (the allocator would keep it for the next burst, which may never come).
        const bool quiet = server.Busy() == 0 && service.IdleSeconds() > 0.5;
        if (quiet && !trimmed) GiveBackMemory();
        trimmed = quiet;
        if (std::chrono::steady_clock::now() < nextSweep) continue;
        nextSweep = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        try {
            service.Sweep();
        } catch (const std::exception& e) {
            LogEvent("session", std::string("the sweep of sessions and locks failed: ") + e.what());
        }
    }
    service.Stopping();
    server.Stop();
    return 0;
}
