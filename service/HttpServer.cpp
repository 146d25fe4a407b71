#include "HttpServer.h"

#include "Log.h"

#include <microhttpd.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <set>
#include <thread>

namespace lurax::service {

using Clock = std::chrono::steady_clock;

bool TNoCaseLess::operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

std::string THttpRequest::Header(const std::string& name) const {
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

std::string THttpRequest::Param(const std::string& name) const {
    const auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

void THttpResponse::SetHeader(const std::string& name, const std::string& value) {
    for (auto& [n, v] : headers)
        if (strcasecmp(n.c_str(), name.c_str()) == 0) {
            v = value;
            return;
        }
    headers.emplace_back(name, value);
}

void THttpResponse::SetContent(std::string content, const std::string& type) {
    body = std::move(content);
    SetHeader("Content-Type", type);
}

TBodySpool::~TBodySpool() {
    if (map_) munmap(map_, mapped_);
    if (file_) std::fclose(file_);
}

bool TBodySpool::View(std::string_view& body) {
    if (!file_) {
        body = memory_;
        return true;
    }
    if (std::fflush(file_) != 0) return false;
    if (size_ == 0) {
        body = {};
        return true;
    }
    if (!map_ || mapped_ != size_) {
        if (map_) munmap(map_, mapped_);
        map_ = nullptr;
        void* at = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fileno(file_), 0);
        if (at == MAP_FAILED) return false;
        map_ = at;
        mapped_ = size_;
    }
    body = std::string_view(static_cast<const char*>(map_), size_);
    return true;
}

namespace {

// An unnamed file (gone with its last descriptor) in the folder, or the system's temporary one.
std::FILE* OpenTemporary(const std::string& folder) {
    if (folder.empty()) return std::tmpfile();
    int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        // A file system without unnamed files: a named one, unlinked at once.
        std::string path = folder + "/body-XXXXXX";
        fd = mkostemp(path.data(), O_CLOEXEC);
        if (fd < 0) return nullptr;
        unlink(path.c_str());
    }
    std::FILE* file = fdopen(fd, "w+b");
    if (!file) close(fd);
    return file;
}

}  // namespace

bool TBodySpool::Append(const char* data, std::size_t size) {
    size_ += size;
    if (!file_ && memory_.size() + size <= inMemory_) {
        memory_.append(data, size);
        return true;
    }
    if (!allowFile_) {
        memory_.append(data, size);
        return true;
    }
    if (!file_) {
        file_ = OpenTemporary(folder_);
        if (!file_ || std::fwrite(memory_.data(), 1, memory_.size(), file_) != memory_.size()) return false;
        std::string().swap(memory_);
    }
    return std::fwrite(data, 1, size, file_) == size;
}

std::string TBodySpool::Tail(std::size_t count) {
    if (!file_) return memory_.substr(memory_.size() - std::min(count, memory_.size()));
    const std::size_t n = std::min(count, size_);
    std::string tail(n, '\0');
    std::fflush(file_);
    if (std::fseek(file_, static_cast<long>(size_ - n), SEEK_SET) != 0 || std::fread(tail.data(), 1, n, file_) != n)
        return {};
    return tail;
}

bool TBodySpool::Take(std::string& body) {
    if (!file_) {
        body = std::move(memory_);
        return true;
    }
    std::fflush(file_);
    body.resize(size_);
    std::rewind(file_);
    return std::fread(body.data(), 1, size_, file_) == size_;
}

namespace {

constexpr auto kNever = Clock::time_point::max();

// Worker threads made as requests wait, kept for later ones, up to a cap.
class TWorkers {
public:
    TWorkers(int max, std::function<void()> idle) : max_(std::max(1, max)), idleHook_(std::move(idle)) {}
    ~TWorkers() { Stop(); }
    // False once stopping: the job is not taken.
    bool Submit(std::function<void()> job) {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        jobs_.push_back(std::move(job));
        ++busy_;
        if (idle_ < static_cast<int>(jobs_.size()) && static_cast<int>(threads_.size()) < max_)
            threads_.emplace_back([this] { Work(); });
        ready_.notify_one();
        return true;
    }
    // Waits for the jobs given so far, then ends the threads.
    void Stop() {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            stopping_ = true;
        }
        ready_.notify_all();
        for (auto& t : threads_) t.join();
    }
    int Busy() {
        std::lock_guard lock(mutex_);
        return busy_;
    }

private:
    void Work() {
        bool rested = true;  // nothing done since the idle hook last ran on this thread
        while (true) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                ++idle_;
                const auto ready = [&] { return stopping_ || !jobs_.empty(); };
                // A thread left without work for a moment gives back what its jobs took.
                if (!rested && idleHook_ && !ready_.wait_for(lock, std::chrono::seconds(1), ready)) {
                    lock.unlock();
                    idleHook_();
                    rested = true;
                    lock.lock();
                }
                ready_.wait(lock, ready);
                --idle_;
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            rested = false;
            job();
            std::lock_guard lock(mutex_);
            --busy_;
        }
    }

    int max_;
    std::function<void()> idleHook_;
    int idle_ = 0;
    int busy_ = 0;
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
};

// One connection: its socket and the moment by which its next step must come.
struct TConnection {
    int fd = -1;
    Clock::time_point deadline = kNever;
    std::string address;
    std::uint64_t serial = 0;  // the order of opening
    bool proven = false;       // carried a request of a signed-in session
    bool cut = false;          // pushed out: counted no more
    bool shut = false;         // shut down past its header or body time
    bool waiting = true;       // for its next request (or its first)
    bool served = false;       // its request came whole and is being answered
    Clock::time_point since = Clock::now();  // of the wait for the next request, or of the request's body
    int requests = 0;
};

// One request on its way through.
struct TExchange {
    TExchange(std::size_t inMemory, const std::string& folder) : spool(inMemory, folder) {}
    THttpRequest request;
    TBodySpool spool;
    THttpResponse response;
    Clock::time_point bodyEnd = kNever;
    bool answered = false;   // a response was queued
    bool submitted = false;  // handed to a worker
    bool failed = false;     // refused before its body: the rest is ignored
};

MHD_Result CollectHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
    static_cast<THttpRequest*>(cls)->headers.emplace(key ? key : "", value ? value : "");
    return MHD_YES;
}

MHD_Result CollectParam(void* cls, MHD_ValueKind, const char* key, const char* value) {
    static_cast<THttpRequest*>(cls)->params.emplace(key ? key : "", value ? value : "");
    return MHD_YES;
}

// An answer's bytes with what is held for them until they were sent.
struct TSentBody {
    std::string bytes;
    std::shared_ptr<void> hold;
};

void FreeBody(void* cls) { delete static_cast<TSentBody*>(cls); }

ssize_t ReadFile(void* cls, std::uint64_t pos, char* buf, std::size_t max) {
    const int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(cls));
    const ssize_t n = pread(fd, buf, max, static_cast<off_t>(pos));
    if (n == 0) return MHD_CONTENT_READER_END_OF_STREAM;
    return n < 0 ? MHD_CONTENT_READER_END_WITH_ERROR : n;
}

void CloseFile(void* cls) { close(static_cast<int>(reinterpret_cast<std::intptr_t>(cls))); }

void Peer(MHD_Connection* connection, THttpRequest& request) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (!info || !info->client_addr) return;
    char text[INET6_ADDRSTRLEN] = {};
    const sockaddr* addr = info->client_addr;
    if (addr->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(addr);
        inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        request.remotePort = ntohs(in->sin_port);
    } else if (addr->sa_family == AF_INET6) {
        const auto* in = reinterpret_cast<const sockaddr_in6*>(addr);
        inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
        request.remotePort = ntohs(in->sin6_port);
    }
    request.remoteAddr = text;
}

}  // namespace

struct THttpServer::TImpl {
    THttpLimits limits;
    TEarly early;
    THandler handler;
    MHD_Daemon* daemon = nullptr;
    std::atomic<int> port{0};  // known once listening, read by the event thread
    std::string cert, key;
    TWorkers workers;
    std::mutex mutex;  // guards the connections, their deadlines, descriptors and counts
    std::set<TConnection*> connections;
    // Connections not proven (no request of a signed-in session yet), per address and in all.
    std::map<std::string, int> unproven;
    int unprovenAll = 0;
    std::uint64_t serials = 0;

    TImpl(THttpLimits l, TEarly e, THandler h)
        : limits(l), early(std::move(e)), handler(std::move(h)), workers(l.workers, l.workerIdle) {}

    TConnection* ConnectionOf(MHD_Connection* c) {
        const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        return info ? static_cast<TConnection*>(info->socket_context) : nullptr;
    }
    void SetDeadline(MHD_Connection* c, Clock::time_point when) {
        if (TConnection* conn = ConnectionOf(c)) {
            std::lock_guard lock(mutex);
            conn->deadline = when;
        }
    }

    // The library's own time-out (no byte moved for the kept-alive wait) is that wait: it ends a
    // connection idle between requests, and one whose reader stopped taking an answer. While a
    // request's body comes in it is off: the body has its time (checked as it arrives, and by
    // the deadline scan), and a pause of the service itself (the session looked up in the store,
    // the body's file written to a busy disk) would otherwise pass for a silent client and cut
    // a save off midway. Switched on again it counts from then.
    void KeepAliveWait(MHD_Connection* c, bool on) {
        const unsigned seconds = on ? static_cast<unsigned>(std::max<long long>(1, limits.idleTime.count())) : 0u;
        MHD_set_connection_option(c, MHD_CONNECTION_OPTION_TIMEOUT, seconds);
    }

    MHD_Result Queue(MHD_Connection* c, TExchange& x) {
        THttpResponse& r = x.response;
        x.answered = true;
        MHD_Response* m = nullptr;
        if (r.file >= 0) {
            const std::intptr_t fd = r.file;
            r.file = -1;
            m = r.chunked ? MHD_create_response_from_callback(MHD_SIZE_UNKNOWN, 64 * 1024, ReadFile,
                                                              reinterpret_cast<void*>(fd), CloseFile)
                          : MHD_create_response_from_fd64(r.fileSize, static_cast<int>(fd));
        } else {
            // The body is handed over as it is: a large estimate is not copied again.
            auto* body = new TSentBody{std::move(r.body), std::move(r.hold)};
            m = MHD_create_response_from_buffer_with_free_callback_cls(body->bytes.size(), body->bytes.data(), FreeBody,
                                                                       body);
            if (!m) delete body;
        }
        if (!m) return MHD_NO;
        for (const auto& [name, value] : r.headers) MHD_add_response_header(m, name.c_str(), value.c_str());
        if (r.close) MHD_add_response_header(m, MHD_HTTP_HEADER_CONNECTION, "close");
        const MHD_Result result = MHD_queue_response(c, static_cast<unsigned>(r.status), m);
        MHD_destroy_response(m);
        return result;
    }

    void Serve(MHD_Connection* c, TExchange& x) {
        try {
            handler(x.request, x.spool, x.response);
        } catch (const std::exception& e) {
            // The cause goes to the operator's log, never to the client.
            LogRequest(0, x.request.remoteAddr, "", 500, e.what());
            x.response = THttpResponse{};
            x.response.status = 500;
            x.response.SetContent("Błąd serwera", "text/plain; charset=utf-8");
        } catch (...) {
            LogRequest(0, x.request.remoteAddr, "", 500, "an unknown failure");
            x.response = THttpResponse{};
            x.response.status = 500;
            x.response.SetContent("Błąd serwera", "text/plain; charset=utf-8");
        }
        MHD_resume_connection(c);
    }

    MHD_Result Access(MHD_Connection* c, const char* url, const char* method, const char* upload,
                      std::size_t* uploadSize, void** context) {
        auto* x = static_cast<TExchange*>(*context);
        if (!x) {
            x = new TExchange(limits.keptInMemory, limits.tempFolder);
            *context = x;
            x->request.method = method ? method : "";
            x->request.path = url ? url : "";
            x->request.localPort = port;
            Peer(c, x->request);
            Begun(c);
            MHD_get_connection_values(c, MHD_HEADER_KIND, CollectHeader, &x->request);
            MHD_get_connection_values(c, MHD_GET_ARGUMENT_KIND, CollectParam, &x->request);
            x->bodyEnd = Clock::now() + limits.bodyTime;
            // The header time is over; the body's (with a grace for its own answer) begins.
            SetDeadline(c, x->bodyEnd + std::chrono::seconds(2));
            KeepAliveWait(c, false);
            if (early && !early(x->request, x->response)) {
                x->failed = true;
                KeepAliveWait(c, true);
                return Queue(c, *x);
            }
            x->spool.AllowFile(x->request.bodyToFile);
            if (x->request.signedIn) Prove(c);
            return MHD_YES;
        }
        if (*uploadSize != 0) {
            const std::size_t size = *uploadSize;
            *uploadSize = 0;
            if (x->failed || x->answered) return MHD_YES;
            // No answer can go out while a body is coming in (the library takes one only
            // before the body or after it): a body past its time or size, or one that cannot
            // be kept, ends its connection. Declared sizes were refused before the body.
            if (Clock::now() > x->bodyEnd || x->spool.Size() + size > limits.maxBody) return MHD_NO;
            if (x->request.arriving && !x->request.arriving(size)) return MHD_NO;
            if (!x->spool.Append(upload, size)) return MHD_NO;
            return MHD_YES;
        }
        if (x->answered) return MHD_YES;
        if (!x->submitted) {
            x->submitted = true;
            SetDeadline(c, kNever);
            KeepAliveWait(c, true);
            Served(c, true);
            MHD_suspend_connection(c);
            if (workers.Submit([this, c, x] { Serve(c, *x); })) return MHD_YES;
            // Stopping: the connection goes without an answer.
            MHD_resume_connection(c);
            x->response.drop = true;
            return MHD_YES;
        }
        if (x->response.drop) return MHD_NO;
        return Queue(c, *x);
    }

    void Completed(MHD_Connection* c, void** context) {
        delete static_cast<TExchange*>(*context);
        *context = nullptr;
        // The next request's headers must come within the kept-alive wait and the header time.
        if (TConnection* conn = ConnectionOf(c)) {
            std::lock_guard lock(mutex);
            conn->deadline = Clock::now() + limits.idleTime + limits.headerTime;
            conn->waiting = true;
            conn->served = false;
            conn->since = Clock::now();
        }
    }

    void Begun(MHD_Connection* c) {
        if (TConnection* conn = ConnectionOf(c)) {
            std::lock_guard lock(mutex);
            conn->waiting = false;
            conn->since = Clock::now();
            ++conn->requests;
        }
    }

    void Served(MHD_Connection* c, bool served) {
        if (TConnection* conn = ConnectionOf(c)) {
            std::lock_guard lock(mutex);
            conn->served = served;
        }
    }

    // A connection the library closed after the kept-alive wait, or with no request read from
    // it (a request line the library refused, a client that sent nothing), leaves a line with
    // its address: the operator sees idle and garbled clients as well as refused ones. Under
    // the mutex.
    void NoteClose(const TConnection& conn) {
        if (conn.cut || conn.shut || !conn.waiting) return;
        const auto idle = Clock::now() - conn.since;
        const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(idle).count();
        const std::string address = LogSafe(conn.address, 64);
        if (conn.requests == 0)
            LogEventOf("http", conn.address,
                       "a connection closed after " + std::to_string(seconds) +
                           " s without a request read from it (address " + address + ")");
        else if (idle + std::chrono::milliseconds(500) >= limits.idleTime)
            LogEventOf("http", conn.address,
                       "an idle connection closed after " + std::to_string(seconds) +
                           " s without a further request (address " + address + ")");
    }

    void Notify(MHD_Connection* c, void** socketContext, MHD_ConnectionNotificationCode code) {
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            auto* conn = new TConnection;
            const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD);
            conn->fd = info ? info->connect_fd : -1;
            conn->deadline = Clock::now() + limits.headerTime;
            THttpRequest peer;
            Peer(c, peer);
            conn->address = peer.remoteAddr;
            int pushed = 0;
            {
                std::lock_guard lock(mutex);
                conn->serial = ++serials;
                connections.insert(conn);
                *socketContext = conn;
                ++unproven[conn->address];
                ++unprovenAll;
                // Past a cap the longest waiting unproven connection goes, never the new one: a flood
                // from one address (or from many) cannot shut out a user who comes after it.
                if (unproven[conn->address] > limits.perAddress) pushed += PushOut(&conn->address, conn);
                if (unprovenAll > limits.unprovenConnections) pushed += PushOut(nullptr, conn);
            }
            if (pushed > 0)
                LogEventOf("http", conn->address,
                           "the longest waiting connection without a signed-in request was cut off for a new one (" +
                               std::to_string(limits.perAddress) + " per address, " +
                               std::to_string(limits.unprovenConnections) + " in all; address " +
                               LogSafe(conn->address, 64) + ")");
        } else if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
            auto* conn = static_cast<TConnection*>(*socketContext);
            if (!conn) return;
            std::lock_guard lock(mutex);  // the socket is closed after this: a scan no longer sees it
            NoteClose(*conn);
            Uncount(*conn);
            connections.erase(conn);
            delete conn;
            *socketContext = nullptr;
        }
    }

    // A connection that carried a request of a signed-in session counts against no cap.
    void Prove(MHD_Connection* c) {
        TConnection* conn = ConnectionOf(c);
        if (!conn) return;
        std::lock_guard lock(mutex);
        Uncount(*conn);
        conn->proven = true;
    }

    // Under the mutex.
    void Uncount(TConnection& conn) {
        if (conn.proven || conn.cut) return;
        if (--unproven[conn.address] <= 0) unproven.erase(conn.address);
        --unprovenAll;
    }

    // Which of two unproven connections goes first: one whose request is being answered goes
    // last (a sign-in's password being checked), and otherwise the one that has waited longest
    // for its next request or its body. A flood of slow connections, however fast it opens
    // new ones, so cuts its own: a client that sends its requests whole never waits long.
    static bool GoesBefore(const TConnection& a, const TConnection& b) {
        if (a.served != b.served) return !a.served;
        if (a.since != b.since) return a.since < b.since;
        return a.serial < b.serial;
    }

    // Shuts down the unproven connection that goes first (of the address, or of all); under
    // the mutex.
    int PushOut(const std::string* address, const TConnection* spare) {
        TConnection* oldest = nullptr;
        for (TConnection* conn : connections)
            if (conn != spare && !conn->proven && !conn->cut && conn->fd >= 0 &&
                (!address || conn->address == *address) && (!oldest || GoesBefore(*conn, *oldest)))
                oldest = conn;
        if (!oldest) return 0;
        Uncount(*oldest);
        oldest->cut = true;
        // Shut down, not closed: the library still owns the descriptor and closes it.
        shutdown(oldest->fd, SHUT_RDWR);
        return 1;
    }
};

namespace {

MHD_Result AccessThunk(void* cls, MHD_Connection* c, const char* url, const char* method, const char*,
                       const char* upload, std::size_t* uploadSize, void** context) {
    return static_cast<THttpServer::TImpl*>(cls)->Access(c, url, method, upload, uploadSize, context);
}

void CompletedThunk(void* cls, MHD_Connection* c, void** context, MHD_RequestTerminationCode) {
    static_cast<THttpServer::TImpl*>(cls)->Completed(c, context);
}

void NotifyThunk(void* cls, MHD_Connection* c, void** socketContext, MHD_ConnectionNotificationCode code) {
    static_cast<THttpServer::TImpl*>(cls)->Notify(c, socketContext, code);
}

// The library's own reports: refused connections (a cap reached), requests cut off (a line or
// header block too long, a body too large), each a line of the log (floods are thinned there).
void LibraryLog(void*, const char* format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    LogEvent("http", "connection refused or cut off: " + LogSafe(line));
}

// Each connection costs a descriptor (a signed-in one perhaps a second, for a body waiting in a
// file), beside the store's files and connections. Past the process's descriptors the library
// can accept nobody: a flood of connections below the caps would then shut out every user
// who came after it, where the caps cut off the longest waiting connection for each new one. So the
// caps fit within the descriptors, with room left for the rest of the service and for the
// connections of signed-in users.
void FitToDescriptors(THttpLimits& limits) {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return;
    constexpr long kKeptForTheRest = 256;
    const long usable = std::max(64L, static_cast<long>(std::min<rlim_t>(files.rlim_cur, 1L << 30)) - kKeptForTheRest);
    const int all = static_cast<int>(std::min<long>(limits.maxConnections, usable));
    const int unproven = std::min(limits.unprovenConnections, all * 3 / 4);
    if (all == limits.maxConnections && unproven == limits.unprovenConnections) return;
    limits.maxConnections = all;
    limits.unprovenConnections = unproven;
    limits.perAddress = std::min(limits.perAddress, unproven);
    LogEvent("http", "the process may open " + std::to_string(files.rlim_cur) + " files: at most " +
                         std::to_string(all) + " connections, " + std::to_string(unproven) +
                         " of them without a signed-in request");
}

}  // namespace

THttpServer::THttpServer(THttpLimits limits, TEarly early, THandler handler)
    : impl_(std::make_unique<TImpl>(limits, std::move(early), std::move(handler))) {}

THttpServer::~THttpServer() { Stop(); }

bool THttpServer::Start(int port, const std::string& certPem, const std::string& keyPem, std::string& error) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    impl_->cert = certPem;
    impl_->key = keyPem;
    const bool tls = !certPem.empty();
    FitToDescriptors(impl_->limits);
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
    if (tls) flags |= MHD_USE_TLS;
    const THttpLimits& l = impl_->limits;
    std::vector<MHD_OptionItem> options = {
        // First: the library reports through it from the next option on.
        {MHD_OPTION_EXTERNAL_LOGGER, reinterpret_cast<intptr_t>(&LibraryLog), nullptr},
        {MHD_OPTION_SOCK_ADDR, 0, &addr},
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<intptr_t>(l.connectionMemory), nullptr},
        {MHD_OPTION_CONNECTION_LIMIT, l.maxConnections, nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, static_cast<intptr_t>(std::max<long long>(1, l.idleTime.count())), nullptr},
        {MHD_OPTION_LISTEN_BACKLOG_SIZE, 1024, nullptr},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&CompletedThunk), impl_.get()},
        {MHD_OPTION_NOTIFY_CONNECTION, reinterpret_cast<intptr_t>(&NotifyThunk), impl_.get()},
    };
    if (tls) {
        options.push_back({MHD_OPTION_HTTPS_MEM_CERT, 0, impl_->cert.data()});
        options.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, impl_->key.data()});
        // TLS 1.2 and newer only: the older versions have known weaknesses. No key exchange
        // by the certificate's RSA key alone: a key stolen later would read every recorded
        // session, so only ephemeral (forward secret) exchanges are offered.
        options.push_back(
            {MHD_OPTION_HTTPS_PRIORITIES, 0,
             const_cast<char*>("NORMAL:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2:-RSA:-RSA-PSK:%SERVER_PRECEDENCE")});
    }
    options.push_back({MHD_OPTION_END, 0, nullptr});
    impl_->daemon = MHD_start_daemon(flags, 0, nullptr, nullptr, &AccessThunk, impl_.get(), MHD_OPTION_ARRAY,
                                     options.data(), MHD_OPTION_END);
    if (!impl_->daemon) {
        error = tls ? "cannot listen on 127.0.0.1:" + std::to_string(port) + " (or the certificate or key is unusable)"
                    : "cannot listen on 127.0.0.1:" + std::to_string(port);
        return false;
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(impl_->daemon, MHD_DAEMON_INFO_BIND_PORT);
    port_ = impl_->port = info ? info->port : port;
    return true;
}

void THttpServer::Stop() {
    if (!impl_ || !impl_->daemon) return;
    // No new connections; the requests being served finish and their connections resume.
    const MHD_socket listening = MHD_quiesce_daemon(impl_->daemon);
    impl_->workers.Stop();
    MHD_stop_daemon(impl_->daemon);
    if (listening != MHD_INVALID_SOCKET) close(listening);
    impl_->daemon = nullptr;
}

int THttpServer::Scan() {
    const auto now = Clock::now();
    std::map<std::string, int> cut;  // per address
    int all = 0;
    {
        std::lock_guard lock(impl_->mutex);
        for (TConnection* conn : impl_->connections) {
            if (conn->deadline > now || conn->fd < 0) continue;
            // Shut down, not closed: the library still owns the descriptor and closes it.
            shutdown(conn->fd, SHUT_RDWR);
            conn->deadline = kNever;
            conn->shut = true;
            ++cut[conn->address];
            ++all;
        }
    }
    for (const auto& [address, count] : cut)
        LogEventOf("http", address,
                   std::to_string(count) + " connection(s) of the address " + LogSafe(address, 64) +
                       " cut off: their headers or body did not come in time");
    return all;
}

int THttpServer::Busy() const { return impl_->workers.Busy(); }

}  // namespace lurax::service
