// The service's HTTP layer, on libmicrohttpd: one event thread holds every connection, so a
// connection that is slow, idle or hostile costs a few kilobytes and never a thread. What
// one connection may hold is bounded: the request line and headers by a fixed memory per
// connection (a longer line or header block is answered 414/431 and the connection closed),
// the body by a declared size (past it 413 at once, and nothing more is read) and by a time
// (past it the connection is closed), the connections of one address and of all that carried no request of a
// signed-in session yet by counts, past which the one that waited longest makes room. The headers of a request must
// come within the header time (from the connection's opening, or from its last answer past the kept-alive wait) and its
// body within the body time; a connection past either is shut down. A request whose body came is served on a worker
// thread while its connection waits, set aside. `Scan` runs periodically on one thread; the handlers run on the
// workers.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct MHD_Daemon;
struct MHD_Connection;

namespace lurax::service {

struct TNoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

struct THttpRequest {
    std::string method;
    std::string path;
    std::string remoteAddr;
    int remotePort = 0;
    int localPort = 0;
    std::map<std::string, std::string, TNoCaseLess> headers;
    std::map<std::string, std::string> params;  // of the address's query
    std::string body;                           // filled by the handler from the spool when it wants it whole
    // Set by the early look at the headers: whether a large body may wait in a file (else it
    // stays in memory), what holds its share (given back when the request ends), and what
    // counts the body's bytes as they arrive (false: past a share, the connection is cut off).
    bool bodyToFile = false;
    std::shared_ptr<void> reservation;
    std::function<bool(std::size_t)> arriving;
    // Set by the early look too: the request names a session known to be signed in, so its
    // connection no longer counts against the caps of connections.
    bool signedIn = false;

    std::string Header(const std::string& name) const;
    std::string Param(const std::string& name) const;
};

// A body on its way in: in memory up to a size, then, when allowed, in an unnamed file of the
// temporary folder (the system's when none is named).
class TBodySpool {
public:
    explicit TBodySpool(std::size_t inMemory, std::string folder = {})
        : inMemory_(inMemory), folder_(std::move(folder)) {}
    // Whether the body may go to a file past the size kept in memory (else it all stays there).
    void AllowFile(bool allow) { allowFile_ = allow; }
    ~TBodySpool();
    TBodySpool(const TBodySpool&) = delete;
    TBodySpool& operator=(const TBodySpool&) = delete;
    bool Append(const char* data, std::size_t size);
    bool InFile() const { return file_ != nullptr; }
    std::size_t Size() const { return size_; }
    // The last bytes (the session field comes last).
    std::string Tail(std::size_t count);
    // The whole body; false when the file could not be read back.
    bool Take(std::string& body);
    // The whole body where it lies, valid while the spool lives: the file is mapped, not read.
    bool View(std::string_view& body);

private:
    std::size_t inMemory_;
    std::string folder_;
    bool allowFile_ = true;
    std::size_t size_ = 0;
    std::string memory_;
    std::FILE* file_ = nullptr;
    void* map_ = nullptr;
    std::size_t mapped_ = 0;
};

struct THttpResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool drop = false;   // close the connection without any answer
    bool close = false;  // close it after the answer
    int file = -1;       // or: a file's bytes (the descriptor is taken over)
    std::uint64_t fileSize = 0;
    bool chunked = false;  // the file without a length
    std::string note;      // the cause of a failure, for the operator's log only (never sent)
    std::shared_ptr<void> hold;  // kept until the answer was sent (a turn its bytes count in)

    void SetHeader(const std::string& name, const std::string& value);
    void SetContent(std::string content, const std::string& type);
};

struct THttpLimits {
    std::size_t maxBody = 40u << 20;
    std::size_t keptInMemory = 256u << 10;     // a body beyond this waits in a file, when allowed
    std::string tempFolder;                    // where such files are made (empty: the system's)
    std::size_t connectionMemory = 32u << 10;  // request line and headers of one connection
    std::chrono::seconds headerTime{30};
    std::chrono::seconds bodyTime{120};
    std::chrono::seconds idleTime{10};  // the kept-alive wait for the next request
    // Connections that carried no request of a signed-in session yet: of one client address,
    // and of all (past either, the oldest such connection makes room for a new one).
    int perAddress = 256;
    int unprovenConnections = 6000;
    int maxConnections = 8000;          // connections in all
    int workers = 64;                   // requests served at once
    // Run by a worker thread once it has been without work for a second after a job (to give
    // back the memory the thread's allocator kept).
    std::function<void()> workerIdle;
};

class THttpServer {
public:
    // Looks at a request whose headers came; answering it (false) refuses it before its body.
    // It decides where a large body may wait (`bodyToFile`).
    using TEarly = std::function<bool(THttpRequest&, THttpResponse&)>;
    // Serves a request whose body came; a throw answers 500 without its text.
    using THandler = std::function<void(THttpRequest&, TBodySpool&, THttpResponse&)>;

    THttpServer(THttpLimits limits, TEarly early, THandler handler);
    ~THttpServer();
    THttpServer(const THttpServer&) = delete;
    THttpServer& operator=(const THttpServer&) = delete;

    // Listens on 127.0.0.1 (port 0: any free one); TLS when a certificate and key (PEM) are given.
    bool Start(int port, const std::string& certPem, const std::string& keyPem, std::string& error);
    int Port() const { return port_; }
    // Stops listening, lets the requests being served finish and closes every connection.
    void Stop();
    // Shuts down the connections past their header or body time.
    int Scan();
    // Requests being served or waiting for a worker.
    int Busy() const;

    struct TImpl;

private:
    std::unique_ptr<TImpl> impl_;
    int port_ = 0;
};

}  // namespace lurax::service
