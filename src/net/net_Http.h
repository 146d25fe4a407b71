// The HTTP client of one worker thread: HTTP/1.1 over libcurl with one kept-alive
// connection, the proxy and TLS settings of the request, the socket time-out, bodies sent in
// pieces of at most 16384 bytes and every byte counted for the transfer monitor.
// Threads: one client belongs to one thread.
#pragma once

#include "net/net.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lurax {

// Size of the pieces a body is sent in: an estimate of tens of megabytes in a few hundred
// writes to the socket, not thousands.
inline constexpr std::size_t kNetSendChunk = 256 * 1024;

struct THttpExchange {
    // In.
    std::string method = "POST";
    std::string url;
    std::string contentType;
    const std::string* body = nullptr;
    const std::string* bodyTail = nullptr;  // sent right after `body`
    // The session the body carries, also sent as the header "Lurax-Session": the service
    // knows from the headers whether a large body may wait on its disk.
    std::string session;
    TNetProxy proxy;
    std::function<bool()> cancelled;  // polled during the exchange; true stops it
    // When set, the answer's bytes go here instead of `answer` (and are not counted by the
    // transfer monitor); false stops the exchange.
    std::function<bool(const char* data, std::size_t size)> onData;
    // Out.
    bool socketFailure = false;
    std::int32_t errorNumber = 0;
    std::string errorText;
    std::int32_t status = 0;
    std::string reason;
    std::vector<std::string> headerLines;  // of the final answer, without line breaks
    std::string answer;
};

class THttpClient {
public:
    THttpClient();
    ~THttpClient();
    THttpClient(const THttpClient&) = delete;
    THttpClient& operator=(const THttpClient&) = delete;

    // Runs one exchange; false on a socket failure (with errorNumber and errorText set).
    bool Run(THttpExchange& exchange);

private:
    void Configure(THttpExchange& exchange);
    void* curl_;
    char errorBuffer_[256];
};

// The value of a header line of the answer whose name matches (case-insensitively);
// empty when there is none.
std::string HeaderValue(const std::vector<std::string>& lines, const std::string& name);

}  // namespace lurax
