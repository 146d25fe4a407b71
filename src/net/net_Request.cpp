// Building a request's body, running it and reading its answer.
#include "net/net.h"

#include "core/MainThread.h"

#include "core/CpLiteral.h"
#include "net/net_Monitor.h"
#include "net/net_Thread.h"
#include "net/net_Wait.h"
#include "platform/CodePage.h"
#include "platform/PercentEncode.h"

#include <pugixml.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <sstream>

namespace lurax {
namespace {

std::string RandomBoundary() {
    // One generator per thread, seeded once, needs no lock. The 16 padded hexadecimal digits and
    // the terminating zero fit the 24 bytes.
    thread_local std::mt19937_64 generator{std::random_device{}()};
    char text[24];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(generator()));
    return std::string(text) + "_boundary";
}

// Accepts letters, digits and ! $ ' ( ) * , - . only. The characters & = + and % have a meaning of
// their own in a form body, so a value must not carry them as they are.
bool UrlSafe(unsigned char c) {
    if (c <= 0x20 || c >= 0x7F) return false;
    if (c == 0x22 || c == 0x23 || c == 0x25 || c == 0x26 || c == 0x2B || c == 0x2F) return false;
    if ((c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E)) return false;
    return true;
}

std::string UrlEncode(const std::string& value) { return platform::PercentEncode(value, UrlSafe); }

// Takes the whole stream whatever its position was, and leaves the position at the end.
std::string StreamBytes(TStream& stream) {
    std::string bytes(static_cast<std::size_t>(stream.Size()), '\0');
    stream.SetPosition(0);
    stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return bytes;
}

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Scheme and host of an address.
void SplitAddress(const std::string& url, std::string& scheme, std::string& host) {
    const auto p = url.find("://");
    scheme = p == std::string::npos ? std::string() : url.substr(0, p);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string rest = p == std::string::npos ? url : url.substr(p + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    // The last @ ends the user part, so one inside a password does not shift the host:
    // "u:p@q@host:8080" gives "host".
    if (const auto at = rest.rfind('@'); at != std::string::npos) rest = rest.substr(at + 1);
    // An IPv6 address keeps its brackets; its own colons would otherwise be taken for the start of
    // the port.
    if (!rest.empty() && rest.front() == '[') {
        host = rest.substr(0, rest.find(']') + 1);
    } else {
        host = rest.substr(0, rest.find(':'));
    }
}

// Plain http reaches only this machine unless allowed; the login never leaves it in clear.
void CheckTransport(const TNetRequest& request) {
    std::string scheme, host;
    SplitAddress(request.URL(), scheme, host);
    if (scheme != "http" || IsLoopbackHost(host)) return;
    // Allowing plain http does not lift the ban for "auth": that command is refused for any other
    // host regardless.
    if (request.Command() == "auth" || !TNetRequest::GetAllowPlainHttp())
        throw ENetError("Połączenie bez szyfrowania (http) jest dozwolone tylko z tym komputerem: "_cp + host);
}

std::mutex asyncHandlerMutex;
std::function<void(const std::exception&)>& AsyncHandler() {
    static auto* handler = new std::function<void(const std::exception&)>;
    return *handler;
}

}  // namespace

void SetNetAsyncErrorHandler(std::function<void(const std::exception&)> handler) {
    std::lock_guard lock(asyncHandlerMutex);
    AsyncHandler() = std::move(handler);
}

void ReportAsyncNetError(std::exception_ptr error) {
    // The handler is copied under the lock and called outside it, so it may itself install another
    // handler without a deadlock.
    std::function<void(const std::exception&)> handler;
    {
        std::lock_guard lock(asyncHandlerMutex);
        handler = AsyncHandler();
    }
    try {
        // Rethrowing is how the stored exception is examined, so the pointer must not be null.
        // What is not a std::exception is dropped without a report.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        if (handler) handler(e);
        else std::fprintf(stderr, "lurax: %s\n", ToUtf8(e.what()).c_str());
    } catch (...) {}
}

// The address, the session and the proxy are taken at construction, so a later change of the
// settings does not reach a request that already exists.
TNetRequest::TNetRequest(std::string command) : command_(std::move(command)) {
    url_ = GetURL();
    session_ = GetSession();
    GetProxy(proxy_.host, proxy_.port, proxy_.user, proxy_.password);
    NoRelogin = InsideNetRelogin();
    SetMultipart(true);
}

TNetRequest::~TNetRequest() {
    // A request freed while its item is still attached (an aborted wait) releases it first,
    // within one bounded wait; nothing leaves a destructor.
    if (item_) item_->Abandon();
}

// To be called before any field is added: parts already in the body keep the format and boundary
// they were written with.
void TNetRequest::SetMultipart(bool multipart) {
    multipart_ = multipart;
    if (multipart) {
        boundary_ = RandomBoundary();
        contentType_ = "multipart/form-data; boundary=" + boundary_;
    } else {
        boundary_.clear();
        contentType_ = "application/x-www-form-urlencoded";
    }
}

void TNetRequest::AppendPart(const std::string& name, const std::string& fileName, bool binary,
                             std::string_view value) {
    std::string& body = *body_;
    if (!multipart_) {
        if (!body.empty()) body += '&';
        // Only the value is encoded, so the name must need no encoding. The file name and the
        // binary flag have no place in this format and are ignored.
        body += name + "=" + UrlEncode(std::string(value));
        return;
    }
    // An estimate is tens of megabytes: the body grows once, not by doublings into fresh
    // pages, with room for the small fields that follow it (the command is added last).
    constexpr std::size_t kRoomAfter = 4096;
    // The 128 covers the fixed text of one part, at most 97 bytes of dashes, headers and line
    // ends.
    const std::size_t needed = body.size() + value.size() + name.size() + fileName.size() + boundary_.size() + 128;
    if (needed > body.capacity()) body.reserve(needed + kRoomAfter);
    body += "--" + boundary_ + "\r\n";
    if (fileName.empty()) body += "Content-Disposition: form-data; name=\"" + name + "\"\r\n";
    else body += "Content-Disposition: file; name=\"" + name + "\"; filename=\"" + fileName + "\"\r\n";
    if (binary) body += "Content-Type: Application/octet-string\r\n";
    body += "\r\n";
    body += value;
    body += "\r\n";
}

void TNetRequest::AddField(const std::string& name, const std::string& text) { AppendPart(name, {}, false, text); }

void TNetRequest::AddIntField(const std::string& name, std::int64_t value) {
    AppendPart(name, {}, false, std::to_string(value));
}

void TNetRequest::AddStreamField(const std::string& name, TStream& stream) { AppendStream(name, {}, stream); }

void TNetRequest::AppendStream(const std::string& name, const std::string& fileName, TStream& stream) {
    // An estimate of tens of megabytes goes from its memory into the body in one copy: a
    // copy in between would be as large and land in fresh pages.
    if (auto* pamiec = dynamic_cast<TMemoryStream*>(&stream)) {
        // The view covers the whole memory from its start, whatever the stream's position, as
        // StreamBytes does for other streams.
        AppendPart(name, fileName, true, std::string_view(pamiec->Memory(), static_cast<std::size_t>(pamiec->Size())));
        return;
    }
    AppendPart(name, fileName, true, StreamBytes(stream));
}

void TNetRequest::AddXmlField(const std::string& name, const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    AppendPart(name, {}, true, out.str());
}

void TNetRequest::AddFileField(const std::string& name, const std::string& path) {
    // Binary mode keeps line ends unchanged. A file that cannot be opened raises before the body
    // is touched.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EFOpenError("Cannot open file " + path);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    AppendPart(name, BaseName(path), true, bytes);
}

void TNetRequest::AddFileStreamField(const std::string& name, const std::string& fileName, TStream& stream) {
    // Only the last part of the path is sent, so local folder names stay out of the request.
    AppendStream(name, BaseName(fileName), stream);
}

void TNetRequest::Finish() {
    // Execute and Post both come here, and the flag keeps a request that is run again from getting
    // a second "req" field.
    if (finished_) return;
    finished_ = true;
    if (!command_.empty()) AddField("req", command_);
}

// The stored body is left unchanged and the session is added to a copy, so each attempt can carry
// a different session.
std::string TNetRequest::AttemptBody(const std::string& currentSession) const {
    return *body_ + AttemptTail(currentSession);
}

std::string TNetRequest::AttemptTail(const std::string& currentSession) const {
    std::string tail;
    const bool bezPol = body_->empty();
    // The stored session only decides whether the field is sent; the value written is the one
    // passed in.
    if (!session_.empty()) {
        if (multipart_) {
            tail = "--" + boundary_ + "\r\nContent-Disposition: form-data; name=\"PHPSESSID\"\r\n\r\n" +
                   currentSession + "\r\n";
        } else {
            // The separator is left out when there are no fields before it: "a=1" becomes
            // "a=1&PHPSESSID=abc", while an empty body gives "PHPSESSID=abc".
            tail = (bezPol ? "" : "&") + std::string("PHPSESSID=") + UrlEncode(currentSession);
        }
    }
    // The closing boundary must follow the last part, so it belongs to the tail and not to the
    // stored body. With no parts at all nothing is written.
    if (multipart_ && !(bezPol && tail.empty())) tail += "--" + boundary_ + "--\r\n";
    return tail;
}

std::unique_ptr<THttpThreadItem> TNetRequest::MakeItem(bool asynchronous) {
    auto item = std::make_unique<THttpThreadItem>(this, asynchronous);
    // A plain pointer, not an owner: the item itself goes to the worker's queue, and the
    // destructor uses this one to abandon it.
    item_ = item.get();
    return item;
}

void TNetRequest::Execute() {
    CheckTransport(*this);
    Finish();
    // An answer left from an earlier run is dropped before the worker can write a new one.
    answer_.Clear();
    THttpThread& worker = THttpThread::ForCurrentThread();
    auto owned = MakeItem(false);
    // Ownership moves to the worker with Enqueue, so the pointer for the waiting loop has to be
    // taken first.
    THttpThreadItem* item = owned.get();
    worker.Enqueue(std::move(owned));
    bool done = false;
    // Each pass waits for one attempt, and the loop goes on while Finish returns false. Start and
    // end are reported once per pass, so a request that needs two passes adds 2 to the started
    // count while the running count returns to its former value.
    while (!done) {
        if (!Quiet) NetMonitor().RequestStarted();
        try {
            // Another thread than the main one blocks on its worker here.
            TBlockingWait waiting(IsMainThread() ? std::thread::id() : worker.ThreadId());
            NetWaitFor(item->Done);
        } catch (...) {
            // The end is reported on this path too; otherwise an aborted wait would leave the
            // running count one too high.
            if (!Quiet) NetMonitor().RequestEnded();
            throw;  // the destructor releases the item
        }
        if (!Quiet) NetMonitor().RequestEnded();
        item->Notify();
        done = item->Finish();  // raises the attempt's exception
    }
    // The reading methods go on from the current position, so it is set back to the start of the
    // answer.
    answer_.SetPosition(0);
}

void TNetRequest::Post(std::unique_ptr<TNetRequest> request) {
    // This check runs in the calling thread before anything is queued, so a refused address raises
    // to the caller.
    CheckTransport(*request);
    request->Finish();
    THttpThread& worker = THttpThread::ForCurrentThread();
    auto item = request->MakeItem(true);
    // The item becomes the request's owner, because the caller keeps nothing that could free it.
    // The item has to be made first, since this move empties the pointer.
    item->TakeOwnership(std::move(request));
    worker.Enqueue(std::move(item));
}

// ---- Reading the answer.

bool TNetRequest::IsEmptyAnswer() { return answer_.Size() == 0; }

// Returns the text up to the next LF and moves past it: "ab\r\ncd" gives "ab" with the position at
// 4, then "cd" with the position at the end. A further call returns an empty string, the same as
// for a blank line, so the result alone does not show the end.
std::string TNetRequest::ReadLine() {
    const int64_t position = answer_.Position();
    const int64_t size = answer_.Size();
    const char* data = answer_.Memory();
    int64_t lf = position;
    while (lf < size && data[lf] != '\n') ++lf;
    if (lf >= size) {
        answer_.SetPosition(size);
        return FromUtf8(std::string_view(data + position, static_cast<std::size_t>(size - position)));
    }
    int64_t end = lf;
    // The comparison with position keeps a blank line from losing a CR that lies before the
    // current position.
    if (end > position && data[end - 1] == '\r') --end;
    answer_.SetPosition(lf + 1);
    return FromUtf8(std::string_view(data + position, static_cast<std::size_t>(end - position)));
}

std::string TNetRequest::ReadText() {
    const int64_t position = answer_.Position();
    const int64_t size = answer_.Size();
    std::string text;
    const char* data = answer_.Memory();
    for (int64_t i = position; i < size; ++i) {
        // The CR of a pair is skipped and its LF becomes the CR, so "a\r\nb\nc" gives "a\rb\rc"; a
        // CR on its own is kept.
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') continue;  // CR LF -> CR
        text += data[i] == '\n' ? '\r' : data[i];
    }
    answer_.SetPosition(size);
    return FromUtf8(text);
}

void TNetRequest::ReadToStream(TStream& stream) {
    const int64_t position = answer_.Position();
    const int64_t rest = answer_.Size() - position;
    // The rest of the answer is appended after what the target already holds, whatever its
    // position was.
    stream.Seek(0, soEnd);
    if (rest > 0) stream.WriteBuffer(answer_.Memory() + position, rest);
    answer_.SetPosition(answer_.Size());
}

void TNetRequest::ReadXml(pugi::xml_document& document) {
    if (IsEmptyAnswer()) throw ENetError("Nieprawidłowa odpowiedź serwera"_cp);
    const int64_t position = answer_.Position();
    const auto result =
        document.load_buffer(answer_.Memory() + position, static_cast<std::size_t>(answer_.Size() - position));
    // The answer counts as read even when parsing fails, so the position moves before the result
    // is tested.
    answer_.SetPosition(answer_.Size());
    if (!result) throw ENetError("Nieprawidłowa odpowiedź serwera"_cp);
}

void TNetRequest::SaveAnswer(const std::string& fileName) { answer_.SaveToFile(fileName); }

}  // namespace lurax
