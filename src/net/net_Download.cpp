// The file downloader.
#include "net/net_Download.h"

#include "core/CpLiteral.h"
#include "core/MainThread.h"
#include "core/WatekPracy.h"
#include "core/ext_Tekst.h"
#include "net/net_Http.h"
#include "platform/CodePage.h"

#include <openssl/evp.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace lurax {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// Streams the file in 64 KiB pieces, so its size does not matter for memory. A file that cannot be
// opened and a digest that cannot be set up or finished all give an empty string.
std::string Sha256OfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return {};
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last read usually comes up short and sets the stream's fail state, yet its bytes
        // still count, hence gcount and not the stream state decides.
        if (in.gcount() > 0) EVP_DigestUpdate(ctx.get(), buffer, static_cast<std::size_t>(in.gcount()));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) return {};
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0xA7 gives "a7", so the 32 bytes of SHA-256 become 64 digits.
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

TFileDownloader::TFileDownloader() {
    // The proxy is copied once here; a later change of the process-wide setting does not reach
    // this downloader.
    TNetRequest::GetProxy(proxy_.host, proxy_.port, proxy_.user, proxy_.password);
    thread_ = std::thread([this] { Execute(); });
}

TFileDownloader::~TFileDownloader() {
    {
        // Set under the lock so that the worker cannot miss it between testing its condition and
        // going to sleep. A running transfer reads the atomic flag without the lock.
        std::lock_guard lock(mutex_);
        terminated_ = true;
    }
    resume_.notify_all();
    DolaczWatek(thread_);  // its progress may be on its way to the main thread
}

void TFileDownloader::Pobierz(const std::string& url, const std::string& file) {
    {
        std::lock_guard lock(mutex_);
        url_ = url;
        target_ = file;
        error_.clear();
        start_ = Clock::now();
        // Due at once, so the first piece of the answer already calls the hook.
        nextProgress_ = start_;
        bytes_ = 0;
        size_ = 0;
        callerIsMain_ = IsMainThread();
        work_ = true;
    }
    done_.ResetEvent();
    resume_.notify_all();
    WaitWithMessages(done_);
    done_.ResetEvent();
    std::string error;
    {
        // The worker stores its error before it signals, so after the wait this is the result of
        // this download.
        std::lock_guard lock(mutex_);
        error = error_;
    }
    if (!error.empty()) throw ENetError("Nie udało się pobrać pliku"_cp + "\r" + error);
}

void TFileDownloader::PobierzSprawdzony(const std::string& url, const std::string& file, const std::string& sha256) {
    if (MaleAscii(url.substr(0, 8)) != "https://")
        throw ENetError("Nie udało się pobrać pliku"_cp + "\r" +
                        "Aktualizacja może przyjść tylko połączeniem szyfrowanym (https)"_cp);
    if (sha256.size() != 64) throw ENetError("Nie udało się pobrać pliku"_cp + "\r" + "Brak sumy kontrolnej pliku"_cp);
    Pobierz(url, file);
    // An unreadable file hashes to an empty string, which cannot equal 64 digits, so it is refused
    // as well. The given sum may be in capitals.
    if (Sha256OfFile(file) != MaleAscii(sha256)) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        throw ENetError("Nie udało się pobrać pliku"_cp + "\r" + "Suma kontrolna pliku się nie zgadza"_cp);
    }
}

float TFileDownloader::Predkosc() const {
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
    if (std::fabs(elapsed) < 1e-6) return 0.0f;
    // 2097152 bytes in 4000 ms: 2048 KB over 4 s gives 512.
    return static_cast<float>((static_cast<double>(bytes_) / 1024.0) / (elapsed * 0.001));
}

std::int32_t TFileDownloader::Procent() const {
    const std::int64_t size = size_;
    if (size <= 0) return 0;
    // Rounded to the nearest: 2 bytes of 3 give 67.
    return static_cast<std::int32_t>(std::llround(static_cast<double>(bytes_) * 100.0 / static_cast<double>(size)));
}

void TFileDownloader::Execute() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // The condition is tested before sleeping, so work handed over before the thread got
            // here is not lost.
            resume_.wait(lock, [this] { return work_ || terminated_; });
            if (terminated_) return;
            // Cleared before the download, so one request runs once.
            work_ = false;
        }
        Download();
        done_.SetEvent();
    }
}

// The body goes to a temporary file beside the target, renamed only after a complete
// answer with status 200; any failure becomes the error text with its class name.
void TFileDownloader::Download() {
    std::string url, target;
    {
        std::lock_guard lock(mutex_);
        url = url_;
        target = target_;
    }
    const std::string partial = target + ".part";
    std::string error;
    {
        // The inner block closes the file before it is renamed or removed.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        THttpExchange exchange;
        exchange.method = "GET";
        exchange.url = url;
        exchange.proxy = proxy_;
        exchange.cancelled = [this] { return terminated_.load(); };
        exchange.onData = [&](const char* data, std::size_t size) {
            // Looked up with the first piece, when the headers have arrived, and again with later
            // ones while no length is known.
            if (size_ == 0) {
                const std::string length = HeaderValue(exchange.headerLines, "Content-Length");
                if (!length.empty()) size_ = std::atoll(length.c_str());
            }
            out.write(data, static_cast<std::streamsize>(size));
            // False ends the transfer: the disk refused the data, or Monitor asked to stop.
            return static_cast<bool>(out) && Monitor(size);
        };
        THttpClient client;
        if (!out) {
            error = "EFCreateError: Cannot create file " + FromUtf8(partial);
        } else if (!client.Run(exchange)) {
            error = "ENetSockError: [" + std::to_string(exchange.errorNumber) + "] " + FromUtf8(exchange.errorText);
        } else if (exchange.status != 200) {
            // The body of such an answer has already gone into the partial file, which is removed
            // below.
            error = "ENetServError: [" + std::to_string(exchange.status) + "] " + FromUtf8(exchange.reason);
        } else if (!out.flush()) {
            error = "EWriteError: " + FromUtf8("Stream write error");
        }
    }
    std::error_code ec;
    if (error.empty()) {
        std::filesystem::rename(partial, target, ec);
        if (ec) error = "EFCreateError: Cannot create file " + FromUtf8(target);
    }
    if (!error.empty()) std::filesystem::remove(partial, ec);
    std::lock_guard lock(mutex_);
    error_ = error;
    url_.clear();
}

// Every piece of the answer: counted, and the hook at most about once a second.
bool TFileDownloader::Monitor(std::size_t length) {
    bytes_ += static_cast<std::int64_t>(length);
    if (terminated_) return false;
    const auto now = Clock::now();
    if (!OnProgress || now < nextProgress_) return true;
    // Counted from this call: after a report at 0 ms a piece at 400 ms is silent and one at 1000
    // ms reports.
    nextProgress_ = now + std::chrono::milliseconds(1000);
    try {
        if (callerIsMain_) Synchronize([this] { OnProgress(*this); });
        else OnProgress(*this);
    } catch (...) {
        return false;  // a failing hook stops the download (a write error of the transfer)
    }
    return true;
}

}  // namespace lurax
