// Process-wide connection settings, the address rules and the host look-up.
#include "net/net.h"

#include "core/CpLiteral.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

namespace lurax {
namespace {

// The member initialisers are the defaults, both at first use and after ResetConnectionSettings.
struct TSettings {
    std::string url = kDefaultServiceUrl;
    std::string session;
    TNetProxy proxy;
    std::string lastError;
    std::string caFile;
    bool allowPlainHttp = false;
    int timeout = kNetSocketTimeout;
};

std::mutex settingsMutex;
TSettings& Settings() {
    static auto* settings = new TSettings;  // never destroyed: late threads may still read
    return *settings;
}

// Runs f on the settings under the mutex. The plain auto return type hands back a copy made before
// the lock is released, so no reference to shared data gets out. The mutex is not recursive: f
// must not call another accessor of the settings, or it would deadlock.
template <class F>
auto Locked(F f) {
    std::lock_guard lock(settingsMutex);
    return f(Settings());
}

// Keeps empty parts, so positions stay meaningful: "srv::jan" gives "srv", "" and "jan". An empty
// text gives one empty part.
std::vector<std::string> SplitColon(const std::string& text) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto pos = text.find(':', start);
        parts.push_back(text.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos) break;
        start = pos + 1;
    }
    return parts;
}

}  // namespace

void TNetRequest::SetURL(const std::string& address) {
    Locked([&](TSettings& s) {
        s.url = address;
        return 0;
    });
}
std::string TNetRequest::GetURL() {
    return Locked([](TSettings& s) { return s.url; });
}
void TNetRequest::SetSession(const std::string& identifier) {
    Locked([&](TSettings& s) {
        s.session = identifier;
        return 0;
    });
}
std::string TNetRequest::GetSession() {
    return Locked([](TSettings& s) { return s.session; });
}
void TNetRequest::SetProxy(const std::string& host, const std::string& port, const std::string& user,
                           const std::string& password) {
    // All four fields change under one lock, so a reader never sees the host of one proxy with the
    // password of another.
    Locked([&](TSettings& s) {
        s.proxy = {host, port, user, password};
        return 0;
    });
}
// Copies the whole proxy at once and fills all four outputs in either case; false means that no
// proxy host is set.
bool TNetRequest::GetProxy(std::string& host, std::string& port, std::string& user, std::string& password) {
    const TNetProxy p = Locked([](TSettings& s) { return s.proxy; });
    host = p.host;
    port = p.port;
    user = p.user;
    password = p.password;
    return !host.empty();
}

// Takes "host:port:user" with missing parts left empty; parts after the third are ignored. An
// empty text therefore clears the proxy.
void TNetRequest::ApplyProxyArgument(const std::string& text) {
    const auto parts = SplitColon(text);
    const std::string host = parts.size() > 0 ? parts[0] : std::string();
    const std::string port = parts.size() > 1 ? parts[1] : std::string();
    const std::string user = parts.size() > 2 ? parts[2] : std::string();
    std::string password;
    // The password comes from the environment, not from the argument, and only when a user is
    // named.
    if (!user.empty())
        if (const char* env = std::getenv(kProxyPasswordVariable)) password = env;
    SetProxy(host, port, user, password);
}

void TNetRequest::SetLastConnectionError(const std::string& text) {
    Locked([&](TSettings& s) {
        s.lastError = text;
        return 0;
    });
}
std::string TNetRequest::GetLastConnectionError() {
    return Locked([](TSettings& s) { return s.lastError; });
}
void TNetRequest::SetCAFile(const std::string& path) {
    Locked([&](TSettings& s) {
        s.caFile = path;
        return 0;
    });
}
std::string TNetRequest::GetCAFile() {
    return Locked([](TSettings& s) { return s.caFile; });
}
void TNetRequest::SetAllowPlainHttp(bool allow) {
    Locked([&](TSettings& s) {
        s.allowPlainHttp = allow;
        return 0;
    });
}
bool TNetRequest::GetAllowPlainHttp() {
    return Locked([](TSettings& s) { return s.allowPlainHttp; });
}
void TNetRequest::SetSocketTimeout(int milliseconds) {
    Locked([&](TSettings& s) {
        // Zero or a negative number selects the default instead of being stored.
        s.timeout = milliseconds > 0 ? milliseconds : kNetSocketTimeout;
        return 0;
    });
}
int TNetRequest::GetSocketTimeout() {
    return Locked([](TSettings& s) { return s.timeout; });
}
void TNetRequest::ResetConnectionSettings() {
    Locked([](TSettings& s) {
        s = TSettings();
        return 0;
    });
}

// Splits the address and replaces only the parts given as non-empty arguments. The rest
// "srv:80/app" splits into host "srv", port "80" and path "app"; with port "443" it becomes
// "srv:443/app". The path is held without its leading slash, which is added again at the end, so a
// path argument should come without one.
std::string TNetRequest::BuildURL(const std::string& address, const std::string& protocol, const std::string& host,
                                  const std::string& port, const std::string& path) {
    std::string oldProt, rest = address;
    if (const auto p = address.find("://"); p != std::string::npos) {
        oldProt = address.substr(0, p);
        rest = address.substr(p + 3);
    }
    std::string oldPath, hostPort = rest;
    // The path is cut off before the port is looked for, so a colon inside the path is not taken
    // for the port separator.
    if (const auto slash = rest.find('/'); slash != std::string::npos) {
        oldPath = rest.substr(slash + 1);
        hostPort = rest.substr(0, slash);
    }
    std::string oldHost = hostPort, oldPort;
    if (const auto colon = hostPort.find(':'); colon != std::string::npos) {
        oldHost = hostPort.substr(0, colon);
        oldPort = hostPort.substr(colon + 1);
    }
    const std::string& h = host.empty() ? oldHost : host;
    const std::string& po = port.empty() ? oldPort : port;
    const std::string& pa = path.empty() ? oldPath : path;
    std::string result = (protocol.empty() ? oldProt : protocol) + "://" + h;
    if (!po.empty()) result += ":" + po;
    if (!pa.empty()) result += "/" + pa;
    return result;
}

std::string TNetRequest::ServerDescription() {
    std::string text = GetURL();
    // Replaced as a whole before the single slashes; otherwise the colon would stay in the text.
    if (const auto p = text.find("://"); p != std::string::npos) text.replace(p, 3, " ");
    for (char& c : text)
        if (c == '/') c = ' ';
    std::string host, port, user, password;
    // Only the proxy's host is shown; its user and password stay out of the description.
    if (GetProxy(host, port, user, password)) text += " (proxy: " + host + ")";
    return text;
}

// The argument is not used. The check asks whether the libcurl in use was built with TLS support.
void TNetRequest::LoadTls(const std::string&) {
    const auto* info = curl_version_info(CURLVERSION_NOW);
    if (!info || !(info->features & CURL_VERSION_SSL)) throw ENetError("Nie można załadować biblioteki OpenSSL"_cp);
}

bool IsLoopbackHost(const std::string& host) {
    std::string h = host;
    // Strips the brackets that a URL puts around an IPv6 address, so "[::1]" is compared as "::1".
    if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
    if (h == "localhost" || h == "::1") return true;
    in_addr addr{};
    if (inet_pton(AF_INET, h.c_str(), &addr) == 1) return (ntohl(addr.s_addr) >> 24) == 127;
    return false;
}

void LocalHostAndAddress(std::string& address, std::string& hostName) {
    // The zeroed buffer and the size reduced by one guarantee a terminating zero even if
    // gethostname cuts a long name.
    char name[256] = {};
    hostName = gethostname(name, sizeof name - 1) == 0 ? name : "";
    address.clear();
    ifaddrs* list = nullptr;
    // On failure the address stays empty, while the host name is already set.
    if (getifaddrs(&list) != 0) return;
    std::string loopback;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface may have no address, hence the null test. Taking only IPv4 also keeps
        // colons out of the address, which WymianaLogowania puts into a colon-separated message.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
        // The first address that others can reach; the loopback one only when alone.
        if (IsLoopbackHost(text)) {
            if (loopback.empty()) loopback = text;
        } else if (address.empty()) {
            address = text;
        }
    }
    freeifaddrs(list);
    if (address.empty()) address = loopback;
}

}  // namespace lurax
