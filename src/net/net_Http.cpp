/*
 * Runs one GET or POST at a time through a libcurl handle and writes the outcome into the caller's
 * THttpExchange. Run clears the results, has Configure reset the handle and set the options, adds
 * the method with its body and headers, and blocks until curl is done. Meanwhile curl calls back
 * to fetch body bytes, store header lines and answer data, and ask whether to go on; these
 * callbacks share one TTransfer that lives on Run's stack. Configure has to come before the
 * per-transfer options, because its reset would wipe them.
 */
#include "net/net_Http.h"

#include "net/net_Monitor.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

namespace lurax {
namespace {

void GlobalInit() {
    // curl's global set-up has to be finished before handles are made; clients created at the same
    // time in several threads wait here for the first one.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct TTransfer {
    THttpExchange* exchange;
    std::size_t sent = 0;
    // No overall limit: a transfer fails only when no byte moves for the whole time-out.
    std::chrono::milliseconds timeout{kNetSocketTimeout};
    std::chrono::steady_clock::time_point lastMove = std::chrono::steady_clock::now();
    curl_off_t lastTotal = 0;
    bool stalled = false;
};

// Treats the body and its tail as one run of bytes, with `sent` as the position in both. With a
// body of 100, a tail of 50 and room for 120, the first call copies 100 + 20 and the second the
// last 30; a return of 0 then tells curl the body is over.
std::size_t ReadBody(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<TTransfer*>(user);
    const std::string& body = *t->exchange->body;
    const std::string* tail = t->exchange->bodyTail;
    const std::size_t total = body.size() + (tail ? tail->size() : 0);
    const std::size_t n = std::min({size * count, kNetSendChunk, total - t->sent});
    const std::size_t zCiala = t->sent < body.size() ? std::min(n, body.size() - t->sent) : 0;
    if (zCiala) std::memcpy(buffer, body.data() + t->sent, zCiala);
    // Reached only when there is a tail, since without one the total ends with the body. In the
    // example above the second call starts in the tail at 120 + 0 - 100 = 20.
    if (n > zCiala) std::memcpy(buffer + zCiala, tail->data() + (t->sent + zCiala - body.size()), n - zCiala);
    t->sent += n;
    if (n) NetMonitor().SocketStatus(kSocketWrite, static_cast<std::int64_t>(n));
    return n;
}

// curl takes a count smaller than it offered as a write error, so a false from onData stops the
// transfer and Run reports a socket failure.
std::size_t WriteAnswer(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<TTransfer*>(user);
    if (t->exchange->onData) return t->exchange->onData(data, size * count) ? size * count : 0;
    t->exchange->answer.append(data, size * count);
    NetMonitor().SocketStatus(kSocketRead, static_cast<std::int64_t>(size * count));
    return size * count;
}

// A large answer (an estimate of tens of megabytes) is taken into room of its announced size
// rather than grown by doublings, each into fresh pages. The announcement is the peer's: it
// is trusted only up to a bound, past which the answer grows as it comes.
void ReserveAnswer(TTransfer& t, const std::string& line) {
    // 256 MB. An announced 300000000 bytes is over it and reserves nothing; the answer is still
    // received in full, as the reserve only saves copying.
    constexpr std::size_t kMaxReserve = 256u << 20;
    constexpr std::string_view kName = "content-length:";
    // The length test also keeps the loop below inside the line.
    if (t.exchange->onData || line.size() <= kName.size()) return;
    for (std::size_t i = 0; i < kName.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != kName[i]) return;
    const unsigned long long n = std::strtoull(line.c_str() + kName.size(), nullptr, 10);
    if (n > 0 && n <= kMaxReserve) t.exchange->answer.reserve(static_cast<std::size_t>(n));
}

std::string TrimLineEnd(const char* data, std::size_t n) {
    while (n && (data[n - 1] == '\r' || data[n - 1] == '\n')) --n;
    return std::string(data, n);
}

// Header lines of the last answer only: a status line starts a new set (a proxy's or an
// interim answer comes before the final one).
std::size_t ReadHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* ex = static_cast<TTransfer*>(user)->exchange;
    std::string line = TrimLineEnd(data, size * count);
    // "HTTP/1.1 404 Not Found" has its second space at 12, so the reason is "Not Found". A status
    // line without a second space leaves the reason empty.
    if (line.rfind("HTTP/", 0) == 0) {
        ex->headerLines.clear();
        ex->reason.clear();
        const auto first = line.find(' ');
        const auto second = first == std::string::npos ? first : line.find(' ', first + 1);
        if (second != std::string::npos) ex->reason = line.substr(second + 1);
    } else if (!line.empty()) {
        ReserveAnswer(*static_cast<TTransfer*>(user), line);
        ex->headerLines.push_back(std::move(line));
    }
    return size * count;
}

// curl calls this regularly, even while nothing moves, and a non-zero return aborts the transfer.
// Bytes in either direction restart the clock, so a slow transfer may last far longer than the
// time-out. `stalled` lets Run tell a time-out from a cancellation, since curl reports the same
// code for both.
int Progress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto* t = static_cast<TTransfer*>(user);
    if (t->exchange->cancelled && t->exchange->cancelled()) return 1;
    const auto now = std::chrono::steady_clock::now();
    if (downloaded + uploaded != t->lastTotal) {
        t->lastTotal = downloaded + uploaded;
        t->lastMove = now;
    } else if (now - t->lastMove > t->timeout) {
        t->stalled = true;
        return 1;
    }
    return 0;
}

// The casts matter: toupper is undefined for a negative char, which a byte above 127 can be.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

std::string TrimBlanks(std::string_view s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

// A POST sends the fields and their tail from the exchange, in chunks; the headers it
// needs are returned for the caller to free after the transfer.
curl_slist* SetMethod(CURL* c, THttpExchange& ex, TTransfer& transfer) {
    if (ex.method != "POST") {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
        return nullptr;
    }
    // Static because the exchange keeps the pointer after this returns; ReadBody dereferences the
    // body without a null check.
    static const std::string empty;
    const std::string& body = ex.body ? *ex.body : empty;
    if (!ex.body) ex.body = &empty;
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    const std::size_t ogon = ex.bodyTail ? ex.bodyTail->size() : 0;
    // Must equal what ReadBody will deliver, tail included: curl announces this length and expects
    // that many bytes.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size() + ogon));
    curl_easy_setopt(c, CURLOPT_UPLOAD_BUFFERSIZE, static_cast<long>(kNetSendChunk));
    curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadBody);
    curl_easy_setopt(c, CURLOPT_READDATA, &transfer);
    curl_slist* headers = curl_slist_append(nullptr, ("Content-Type: " + ex.contentType).c_str());
    // The session goes into the header line as it stands, so one with a line break, a blank or any
    // other character that is not a letter or digit is not sent as a header. The request still
    // goes out.
    const bool plain = std::all_of(ex.session.begin(), ex.session.end(),
                                   [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
    if (!ex.session.empty() && plain) headers = curl_slist_append(headers, ("Lurax-Session: " + ex.session).c_str());
    return curl_slist_append(headers, "Expect:");  // no interim answer round trip
}

bool FailExchange(THttpExchange& ex, CURLcode code, std::string text) {
    ex.socketFailure = true;
    ex.errorNumber = static_cast<std::int32_t>(code);
    ex.errorText = std::move(text);
    return false;
}

}  // namespace

// The first matching line wins, and only its first colon separates, so a value with colons of its
// own stays whole. A header with a blank value gives the same result as a missing one.
std::string HeaderValue(const std::vector<std::string>& lines, const std::string& name) {
    for (const auto& line : lines) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        if (EqualsNoCase(TrimBlanks(std::string_view(line).substr(0, colon)), name))
            return TrimBlanks(std::string_view(line).substr(colon + 1));
    }
    return {};
}

THttpClient::THttpClient() {
    GlobalInit();
    // May give null; Run checks for it and reports CURLE_FAILED_INIT.
    curl_ = curl_easy_init();
    errorBuffer_[0] = 0;
}

THttpClient::~THttpClient() {
    if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
}

// The reset drops every option, so whatever an exchange relies on has to be set here or in Run
// each time. curl keeps the address of errorBuffer_, not a copy, which ties the handle to this
// object.
void THttpClient::Configure(THttpExchange& ex) {
    CURL* c = static_cast<CURL*>(curl_);
    curl_easy_reset(c);  // keeps the open connection for the next exchange
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer_);
    // Keeps curl from using signals for its time-outs, which is not usable with several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_URL, ex.url.c_str());
    // Header names must keep their case and the answer its status line: HTTP/1.1 only.
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    // A redirect is handed back as the answer, with its own status and headers.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    const long timeout = TNetRequest::GetSocketTimeout();
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string ca = TNetRequest::GetCAFile();
    // The extra file is added to the system's certificate folder, which stays in use.
    if (!ca.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, ca.c_str());
    // An empty proxy also keeps curl from taking one from the environment.
    const std::string proxy = ex.proxy.host.empty()   ? std::string()
                              : ex.proxy.port.empty() ? ex.proxy.host
                                                      : ex.proxy.host + ":" + ex.proxy.port;
    curl_easy_setopt(c, CURLOPT_PROXY, proxy.c_str());
    curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    if (!ex.proxy.user.empty()) {
        curl_easy_setopt(c, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, ex.proxy.user.c_str());
        curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, ex.proxy.password.c_str());
    }
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteAnswer);
    // Progress is off by default in curl; without this line neither cancellation nor the stall
    // time-out would work.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
}

// True means that an answer arrived, whatever its status: a 404 returns true with status 404.
// After false the status stays 0, though header lines or part of the answer may already be filled
// in.
bool THttpClient::Run(THttpExchange& ex) {
    ex.socketFailure = false;
    ex.errorNumber = 0;
    ex.errorText.clear();
    ex.status = 0;
    ex.reason.clear();
    ex.headerLines.clear();
    ex.answer.clear();
    if (!curl_) return FailExchange(ex, CURLE_FAILED_INIT, curl_easy_strerror(CURLE_FAILED_INIT));
    CURL* c = static_cast<CURL*>(curl_);
    Configure(ex);
    TTransfer transfer{&ex};
    transfer.timeout = std::chrono::milliseconds(TNetRequest::GetSocketTimeout());
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);

    curl_slist* headers = SetMethod(c, ex, transfer);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);

    errorBuffer_[0] = 0;
    const CURLcode rc = curl_easy_perform(c);
    // curl holds the list by pointer, so the handle must forget it before it is freed.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);
    if (rc == CURLE_ABORTED_BY_CALLBACK && transfer.stalled)
        return FailExchange(ex, CURLE_OPERATION_TIMEDOUT,
                            "Timed out after " + std::to_string(transfer.timeout.count()) + " ms without data");
    // curl doesn't fill the buffer for every error; the general text of the code stands in when it
    // is empty.
    if (rc != CURLE_OK) return FailExchange(ex, rc, errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(rc));
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    ex.status = static_cast<std::int32_t>(status);
    return true;
}

}  // namespace lurax
