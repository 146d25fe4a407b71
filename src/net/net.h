// Requests to the online service. A `TNetRequest` collects a command and form fields into a
// multipart body; `Execute` hands it to the calling thread's own HTTP worker and waits,
// `Post` sends it without waiting. The connection settings (service address, session,
// proxy, TLS) are process-wide; a request copies them when it is made, so changing them
// never touches a request under way.
// Threads: a request belongs to the thread that made it (any thread may make requests;
// each gets its own worker and connection). The static settings may be read and written
// from any thread.
#pragma once

#include "core/Classes.h"
#include "net/net_Errors.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
}

namespace lurax {

class THttpThreadItem;

// Proxy of the connection: host and port, optional user and password (basic).
struct TNetProxy {
    std::string host;
    std::string port;
    std::string user;
    std::string password;
};

// The environment variable that gives the proxy password when the proxy comes from the
// command line (a password is never taken from the command line itself).
inline constexpr const char* kProxyPasswordVariable = "LURAX_PROXY_PASSWORD";

// The address used when nothing else was set.
inline constexpr const char* kDefaultServiceUrl = "http://127.0.0.1:8080/";

// Time of one socket operation (connect, each send, each receive) in milliseconds.
inline constexpr int kNetSocketTimeout = 15000;

class TNetRequest {
public:
    // ---- Process-wide connection settings.
    static void SetURL(const std::string& address);
    static std::string GetURL();
    static void SetSession(const std::string& identifier);
    static std::string GetSession();
    static void SetProxy(const std::string& host, const std::string& port, const std::string& user,
                         const std::string& password);
    // True when a proxy host is set.
    static bool GetProxy(std::string& host, std::string& port, std::string& user, std::string& password);
    // Applies the command-line form host:port[:user]. A fourth field (a password in the
    // clear) is ignored; the password comes from kProxyPasswordVariable when a user is given.
    static void ApplyProxyArgument(const std::string& text);
    // The last connection error text (written by the session start).
    static void SetLastConnectionError(const std::string& text);
    static std::string GetLastConnectionError();

    // Replaces the given parts of an address; empty arguments keep the old parts.
    static std::string BuildURL(const std::string& address, const std::string& protocol, const std::string& host,
                                const std::string& port, const std::string& path);
    // The address with "://" and every "/" turned into blanks, and " (proxy: host)".
    static std::string ServerDescription();

    // TLS is built in; raises ENetError "Nie można załadować biblioteki OpenSSL" when the
    // HTTP library has no TLS support. The folder is not used.
    static void LoadTls(const std::string& folder);
    // An extra CA file (PEM) trusted besides the system's store, for test servers.
    static void SetCAFile(const std::string& path);
    static std::string GetCAFile();
    // Plain http goes only to this machine unless allowed here; the login never goes
    // in the clear to another machine.
    static void SetAllowPlainHttp(bool allow);
    static bool GetAllowPlainHttp();
    // Socket time-out in milliseconds (kNetSocketTimeout unless changed; tests shorten it).
    static void SetSocketTimeout(int milliseconds);
    static int GetSocketTimeout();

    // Clears every setting above (the end of the online client, tests).
    static void ResetConnectionSettings();

    // ---- A request.
    explicit TNetRequest(std::string command);
    virtual ~TNetRequest();
    TNetRequest(const TNetRequest&) = delete;
    TNetRequest& operator=(const TNetRequest&) = delete;

    // Multipart (every command) or url-encoded body; switching to multipart makes a new
    // boundary. Only before the first field.
    void SetMultipart(bool multipart);
    bool Multipart() const { return multipart_; }
    const std::string& Boundary() const { return boundary_; }
    const std::string& ContentType() const { return contentType_; }

    void AddField(const std::string& name, const std::string& text);
    void AddIntField(const std::string& name, std::int64_t value);
    void AddStreamField(const std::string& name, TStream& stream);  // the whole stream
    void AddXmlField(const std::string& name, const pugi::xml_document& document);
    void AddFileField(const std::string& name, const std::string& path);  // UTF-8 path
    void AddFileStreamField(const std::string& name, const std::string& fileName, TStream& stream);

    // Sends the request and waits; raises the exception of a failed exchange.
    void Execute();
    // Fire and forget: the worker sends it and frees it. A failure goes to the handler of
    // `SetNetAsyncErrorHandler`.
    static void Post(std::unique_ptr<TNetRequest> request);

    // A request of class R with the document as the field "data", executed.
    template <class R = TNetRequest>
    static void SendXml(const std::string& command, const pugi::xml_document& document) {
        R request(command);
        request.AddXmlField("data", document);
        request.Execute();
    }
    // Executes the command and loads its answer into the document.
    template <class R = TNetRequest>
    static void ReceiveXml(const std::string& command, pugi::xml_document& document) {
        R request(command);
        request.Execute();
        request.ReadXml(document);
    }

    // ---- The answer, read from its current position.
    bool IsEmptyAnswer();
    std::string ReadLine();              // up to the line break, UTF-8 to cp1250
    std::string ReadText();              // the rest, UTF-8 to cp1250, CR LF and LF turned into CR
    void ReadToStream(TStream& stream);  // the rest, unconverted, appended
    void ReadXml(pugi::xml_document& document);
    void SaveAnswer(const std::string& fileName);  // UTF-8 file name
    TMemoryStream& Answer() { return answer_; }

    // ---- Properties.
    const std::string& Command() const { return command_; }
    const std::string& URL() const { return url_; }
    const std::string& SessionCopy() const { return session_; }
    const TNetProxy& Proxy() const { return proxy_; }
    std::int32_t MaxAttempts = 2;  // attempts made silently after socket failures
    bool Quiet = false;            // not counted by the transfer monitor
    bool NoErrorWindow = false;    // failures become exceptions without a question
    bool Declined = false;         // the service answered a code the caller handles
    bool NoRelogin = false;        // a lost session is not restored (set inside a re-login)

    // Optional hooks: completion (worker, after a clean exchange), error check (worker,
    // consulted first), success and failure notifications (the waiting thread).
    std::function<void(TNetRequest&)> OnComplete;
    std::function<void(TNetRequest&, THttpThreadItem&)> OnCheckError;
    std::function<void(TNetRequest&)> OnSucceeded;
    std::function<void(TNetRequest&)> OnFailed;

    THttpThreadItem* Item() const { return item_; }

    // The body of one attempt: the fields, "req", then "PHPSESSID" with the session that is
    // current now (when the request was made with one) and the closing line.
    std::string AttemptBody(const std::string& currentSession) const;
    // The same body in two pieces, as an attempt sends it: the fields, shared (an estimate of
    // tens of megabytes is not copied for each attempt, and the piece outlives a request freed
    // while its exchange runs), then the session part and the closing line.
    std::shared_ptr<const std::string> SharedFields() const { return body_; }
    std::string AttemptTail(const std::string& currentSession) const;
    // The body without the session part, as finished for sending.
    const std::string& BodyFields() const { return *body_; }

private:
    friend class THttpThreadItem;
    void Finish();
    void AppendPart(const std::string& name, const std::string& fileName, bool binary, std::string_view value);
    // The whole stream as a binary part (a memory stream straight from its memory).
    void AppendStream(const std::string& name, const std::string& fileName, TStream& stream);
    std::unique_ptr<THttpThreadItem> MakeItem(bool asynchronous);

    THttpThreadItem* item_ = nullptr;
    std::string command_;
    std::string url_;
    std::string session_;
    TNetProxy proxy_;
    bool multipart_ = false;
    bool finished_ = false;
    std::string boundary_;
    std::string contentType_;
    std::shared_ptr<std::string> body_ = std::make_shared<std::string>();
    TMemoryStream answer_;
};

// A request that carries an XML document; the same as its base.
class TNetXmlDataRequest : public TNetRequest {
public:
    using TNetRequest::TNetRequest;
};

// The machine's host name and the dotted form of its first IPv4 address.
void LocalHostAndAddress(std::string& address, std::string& hostName);

// Where failures of posted requests go (the application's handler); without one they are
// written to the standard error stream.
void SetNetAsyncErrorHandler(std::function<void(const std::exception&)> handler);

// True for an address of this machine (127.0.0.0/8, ::1, "localhost").
bool IsLoopbackHost(const std::string& host);

}  // namespace lurax
