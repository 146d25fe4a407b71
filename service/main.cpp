// lurax-service: the reference online service on the loopback interface.
//   lurax-service [--port N] [--port-file FILE] [--cert FILE --key FILE] [--catalog DIR|FILE]
//                 [--data DIR | --store postgresql://...] [--test] [--idle-timeout SEC]
//                 [--session-ttl SEC] [--refuse-version V] [--fault SPEC]... [--cipher M:E:D]
//                 [--query-time MS] [--files DIR] [--max-body BYTES] [--body-time SEC]
//                 [--max-estimate BYTES] [--quota BYTES] [--max-sessions N] [--threads N]
//                 [--max-answer BYTES] [--header-time SEC] [--max-connections N]
//                 [--keep-alive SEC] [--anon-ttl SEC] [--login-decay SEC] [--page-index MB]
//                 [--temp DIR] [--temp-cap BYTES] [--upload-share BYTES] [--session-queries N]
//                 [--open-memory BYTES]
//                 [--load-catalog postgresql://... [--catalog-reader ROLE]] [--log FILE [--log-size BYTES]]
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
// --open-memory bounds what the answers of opens not yet sent hold, of all accounts (1 GB).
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
// --test). --log writes the log to FILE instead of standard error; past --log-size BYTES (64 MB) the
// file is renamed to FILE.1 (the older ones shift up to FILE.4, the oldest goes). Files the service makes are the
// owner's alone (umask 077).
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

// Options given that change the defaults settled after the parse.
struct TGiven {
    bool share = false, folderCap = false;
};

bool PositiveInt(const char* text, int& value) { return ToIntArg(text, value) && value > 0; }

bool Seconds(const char* text, std::chrono::seconds& value) {
    int seconds = 0;
    if (!PositiveInt(text, seconds)) return false;
    value = std::chrono::seconds(seconds);
    return true;
}

bool PostgresAddress(const char* text, std::string& value, const char* option) {
    value = text;
    if (IsPostgresAddress(value)) return true;
    std::fprintf(stderr, "lurax-service: %s takes a postgresql:// address\n", option);
    return false;
}

bool Text(const char* text, std::string& value) {
    value = text;
    return true;
}

// Each option that takes a value: its name and what it does with the value (false: refused).
using TOptionValue = bool (*)(const char*, TOptions&, TGiven&);
struct TOptionRule {
    const char* name;
    TOptionValue take;
};

constexpr TOptionRule kOptionRules[] = {
    {"--port",
     [](const char* v, TOptions& o, TGiven&) { return ToIntArg(v, o.port) && o.port >= 0 && o.port <= 65535; }},
    {"--port-file", [](const char* v, TOptions& o, TGiven&) { return Text(v, o.portFile); }},
    {"--cert", [](const char* v, TOptions& o, TGiven&) { return Text(v, o.certFile); }},
    {"--key", [](const char* v, TOptions& o, TGiven&) { return Text(v, o.keyFile); }},
    {"--files", [](const char* v, TOptions& o, TGiven&) { return Text(v, o.filesDir); }},
    {"--catalog", [](const char* v, TOptions& o, TGiven&) { return Text(v, o.catalogDir); }},
    {"--load-catalog",
     [](const char* v, TOptions& o, TGiven&) { return PostgresAddress(v, o.loadCatalogInto, "--load-catalog"); }},
    {"--catalog-reader", [](const char* v, TOptions& o, TGiven&) { return Text(v, o.catalogReader); }},
    {"--data", [](const char* v, TOptions& o, TGiven&) { return Text(v, o.dataDir); }},
    {"--store", [](const char* v, TOptions& o, TGiven&) { return PostgresAddress(v, o.storeAddress, "--store"); }},
    {"--max-body", [](const char* v, TOptions& o, TGiven&) { return ToSize(v, o.maxBody); }},
    {"--body-time", [](const char* v, TOptions& o, TGiven&) { return Seconds(v, o.bodyTime); }},
    {"--max-estimate", [](const char* v, TOptions& o, TGiven&) { return ToSize(v, o.storeLimits.maxEstimate); }},
    {"--quota",
     [](const char* v, TOptions& o, TGiven&) {
         std::size_t quota = 0;
         if (!ToSize(v, quota)) return false;
         o.storeLimits.quota = static_cast<std::int64_t>(quota);
         return true;
     }},
    {"--max-sessions", [](const char* v, TOptions& o, TGiven&) { return PositiveInt(v, o.maxAnonymousSessions); }},
    {"--login-decay", [](const char* v, TOptions& o, TGiven&) { return PositiveInt(v, o.loginDecay); }},
    {"--anon-ttl", [](const char* v, TOptions& o, TGiven&) { return PositiveInt(v, o.anonymousTtl); }},
    {"--header-time", [](const char* v, TOptions& o, TGiven&) { return Seconds(v, o.headerTime); }},
    {"--max-connections", [](const char* v, TOptions& o, TGiven&) { return PositiveInt(v, o.maxConnections); }},
    {"--page-index",
     [](const char* v, TOptions& o, TGiven&) {
         int megabytes = 0;
         if (!ToIntArg(v, megabytes) || megabytes < 0 || megabytes > (1 << 20)) return false;
         o.queryLimits.indexBytes = static_cast<std::size_t>(megabytes) << 20;
         return true;
     }},
    {"--max-answer", [](const char* v, TOptions& o, TGiven&) { return ToSize(v, o.queryLimits.maxAnswer); }},
    {"--session-queries", [](const char* v, TOptions& o, TGiven&) { return PositiveInt(v, o.sessionQueries); }},
    {"--temp", [](const char* v, TOptions& o, TGiven&) { return Text(v, o.tempFolder); }},
    {"--open-memory",
     [](const char* v, TOptions& o, TGiven&) {
         std::size_t bytes = 0;
         if (!ToSize(v, bytes)) return false;
         o.openMemory = bytes;
         return true;
     }},
    {"--temp-cap",
     [](const char* v, TOptions& o, TGiven& g) {
         std::size_t bytes = 0;
         if (!ToSize(v, bytes)) return false;
         o.uploadLimits.folderCap = bytes;
         return g.folderCap = true;
     }},
    {"--upload-share",
     [](const char* v, TOptions& o, TGiven& g) {
         std::size_t bytes = 0;
         if (!ToSize(v, bytes)) return false;
         o.uploadLimits.perAccount = bytes;
         return g.share = true;
     }},
    {"--log", [](const char* v, TOptions& o, TGiven&) { return Text(v, o.logFile); }},
    {"--log-size", [](const char* v, TOptions& o, TGiven&) { return ToSize(v, o.logSize); }},
    {"--keep-alive", [](const char* v, TOptions& o, TGiven&) { return PositiveInt(v, o.keepAlive); }},
    {"--threads", [](const char* v, TOptions& o, TGiven&) { return PositiveInt(v, o.maxThreads); }},
    {"--idle-timeout",
     [](const char* v, TOptions& o, TGiven&) { return ToIntArg(v, o.idleTimeout) && o.idleTimeout >= 0; }},
    {"--session-ttl", [](const char* v, TOptions& o, TGiven&) { return PositiveInt(v, o.sessionTtl); }},
    {"--refuse-version",
     [](const char* v, TOptions& o, TGiven&) {
         o.refusedVersions.push_back(v);
         return true;
     }},
    {"--cipher",
     [](const char* v, TOptions& o, TGiven&) {
         if (ParseCipherKey(v, o.cipherKey)) return true;
         std::fprintf(stderr, "lurax-service: bad --cipher key\n");
         return false;
     }},
    {"--query-time",
     [](const char* v, TOptions& o, TGiven&) {
         int ms = 0;
         if (!PositiveInt(v, ms)) return false;
         o.queryLimits.maxTime = std::chrono::milliseconds(ms);
         return true;
     }},
    {"--fault",
     [](const char* v, TOptions& o, TGiven&) {
         TFault fault;
         std::string error;
         if (!ParseFault(v, ';', fault, error)) {
             std::fprintf(stderr, "lurax-service: %s\n", error.c_str());
             return false;
         }
         o.faults.push_back(fault);
         return true;
     }},
};

const TOptionRule* RuleOf(const std::string& name) {
    for (const TOptionRule& rule : kOptionRules)
        if (name == rule.name) return &rule;
    return nullptr;
}

// The defaults that follow from what was given: folders, the test mode's idle stop, and the
// bounds of bodies and spooled uploads that must hold at least one largest estimate.
void SettleDefaults(TOptions& options, const TGiven& given) {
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
    if (!given.share)
        options.uploadLimits.perAccount = std::max<std::uint64_t>(options.uploadLimits.perAccount, options.maxBody);
    if (!given.folderCap)
        options.uploadLimits.folderCap = std::max(options.uploadLimits.folderCap, options.uploadLimits.perAccount);
}

bool ParseArguments(int argc, char** argv, TOptions& options) {
    TGiven given;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--test") {
            options.testMode = true;
            continue;
        }
        const TOptionRule* rule = RuleOf(arg);
        if (!rule) {
            std::fprintf(stderr, "lurax-service: unknown option %s\n", arg.c_str());
            return false;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "lurax-service: %s needs a value\n", arg.c_str());
            return false;
        }
        if (!rule->take(argv[++i], options, given)) return false;
    }
    if (options.certFile.empty() != options.keyFile.empty()) {
        std::fprintf(stderr, "lurax-service: --cert and --key go together\n");
        return false;
    }
    SettleDefaults(options, given);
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

#ifdef LURAX_MIMALLOC
void ConfigureAllocator() {
    // The engine asks the allocator for 2 MB pages, which it never gives back: a program that
    // holds estimates reads them again soon, a service's burst of requests may come once.
    mi_option_disable(mi_option_large_os_pages);
    // Pages freed within a segment go back to the system at once. With a delay (the default)
    // they went back only at the next free in that segment, so the last pages of a burst stayed
    // for good once its threads were quiet: a flood of wide queries left 60-120 MB where the
    // service had held 18 (25 without the delay); collecting does not reach them.
    mi_option_set(mi_option_segment_decommit_delay, 0);
    mi_option_set(mi_option_decommit_extend_delay, 0);
}
#else
void ConfigureAllocator() {}
#endif

THttpLimits HttpLimitsOf(const TOptions& options) {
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
    return limits;
}

// Serves until a stop signal or, with an idle timeout, until requests stop coming; sessions
// and locks are swept every 10 s.
void ServeUntilStopped(TService& service, THttpServer& server, const TOptions& options) {
    auto nextSweep = std::chrono::steady_clock::now();
    bool trimmed = true;
    while (!stopRequested && !(options.idleTimeout > 0 && service.IdleSeconds() > options.idleTimeout)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        server.Scan();
        LogTick();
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
}

}  // namespace

int main(int argc, char** argv) {
    ConfigureAllocator();
    // What the service writes (the store, its journals, spooled bodies) is the owner's alone.
    umask(077);
    TOptions options;
    if (!ParseArguments(argc, argv, options)) return 2;
    // A test sees what was left out of its log within seconds.
    if (options.testMode) LogSummaryInterval(2);
    if (!options.logFile.empty() && !LogToFile(options.logFile, options.logSize)) {
        std::fprintf(stderr, "lurax-service: cannot write the log %s\n", options.logFile.c_str());
        return 1;
    }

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
    const THttpLimits limits = HttpLimitsOf(options);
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

    ServeUntilStopped(service, server, options);
    service.Stopping();
    server.Stop();
    return 0;
}
