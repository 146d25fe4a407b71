// Speaking to the service by hand over raw connections, as a script or an attacker would:
// multipart forms, requests, answers read with a time limit, the login's enciphered passes,
// and a signed-in user of its own connection. The tests of load and abuse do with these what
// the program never does.
// Threads: an object belongs to the thread that uses it.
#pragma once

#include "net/netcrypt.h"
#include "platform/Digest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace lurax::test::raw {

using Clock = std::chrono::steady_clock;

inline std::string Form(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [name, value] : fields)
        body += "--B0\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    return body + "--B0--\r\n";
}

inline std::string Request(const std::string& body, const std::string& extraHeaders = {}) {
    return "POST /svc HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; boundary=B0\r\n" +
           extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// One TCP connection to the service on the loopback interface.
class TRaw {
public:
    // `from`: the loopback address the connection comes from (127.0.0.x).
    explicit TRaw(int port, const char* from = nullptr) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        if (from) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            inet_pton(AF_INET, from, &local.sin_addr);
            bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        }
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~TRaw() {
        if (fd_ >= 0) close(fd_);
    }
    TRaw(const TRaw&) = delete;
    TRaw& operator=(const TRaw&) = delete;

    bool Send(const std::string& bytes) {
        std::size_t sent = 0;
        while (fd_ >= 0 && sent < bytes.size()) {
            const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return fd_ >= 0;
    }
    // The status of the next answer, its body to `body`; -1 when none came within the time
    // or the connection closed first.
    int Answer(std::chrono::milliseconds limit, std::string* body = nullptr) {
        const auto end = Clock::now() + limit;
        while (true) {
            const auto head = buffer_.find("\r\n\r\n");
            if (head != std::string::npos) {
                const auto lengthAt = buffer_.find("Content-Length: ");
                const std::size_t length =
                    lengthAt != std::string::npos && lengthAt < head ? std::stoul(buffer_.substr(lengthAt + 16)) : 0;
                if (buffer_.size() >= head + 4 + length) {
                    const int status = std::atoi(buffer_.c_str() + 9);
                    if (body) *body = buffer_.substr(head + 4, length);
                    buffer_.erase(0, head + 4 + length);
                    return status;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0 || fd_ < 0) return -1;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) return -1;
            char chunk[65536];
            const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) return -1;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // True when the service has closed the connection already (no wait).
    bool Closed() {
        if (fd_ < 0) return true;
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0) return false;
        char byte = 0;
        return recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
    }
    // True once the service closed the connection (within the time).
    bool ClosedWithin(std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        char chunk[4096];
        while (fd_ >= 0 && Clock::now() < end) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) return true;
        }
        return false;
    }

private:
    int fd_ = -1;
    std::string buffer_;
};

inline const std::string kHello = Request(Form({{"hello", "1"}, {"req", "hello"}}));

inline long long ResidentKb(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
    return -1;
}

// The first pass of a login (that makes the account, unless `create` is false), as the
// client enciphers it.
inline std::string FirstLoginPass(const std::string& name, const std::string& password = "haslo", bool create = true) {
    TNetCrypt crypt;
    crypt.Mode = 1;
    crypt.SetKey(GetNetPublicKey());
    return crypt.Encrypt(
        Base64Encode(MD5Hex(name + password) + ":127.0.0.1:" + name + ":test:" + (create ? "1" : "0") + ":startauth"));
}

inline std::string LoginAnswer(const std::string& body) {
    TNetCrypt crypt;
    crypt.Mode = 1;
    crypt.SetKey(GetNetPublicKey());
    return crypt.Decrypt(body.substr(0, body.find_last_not_of("\r\n") + 1));
}

// The second pass of a login: the challenge the first pass answered with.
inline std::string SecondLoginPass(const std::string& name, const std::string& challenge) {
    TNetCrypt crypt;
    crypt.Mode = 1;
    crypt.SetKey(GetNetPublicKey());
    return crypt.Encrypt(Base64Encode(challenge + ":127.0.0.1:" + name + ":test:0:stopauth"));
}

// A user on a kept-alive connection of its own: a session, signed in on request (the account
// made on first use), then commands that carry the session.
class TRawUser {
public:
    explicit TRawUser(int port, const char* from = nullptr) : connection_(port, from) {}

    // A new session; false when none was given.
    bool Start() {
        std::string id;
        if (!connection_.Send(Request(Form({{"data", "1"}, {"lurver", "6.2.1NET"}, {"req", "startProg"}}))) ||
            connection_.Answer(std::chrono::seconds(10), &id) != 200)
            return false;
        session_ = id.substr(0, id.find('\n'));
        return !session_.empty();
    }
    // Both passes of a login; the first pass's answer (deciphered) to `first`. True when signed in.
    // With `UseDevice` each pass carries the known device's token (as the program sends it) and
    // the token the service answers with replaces it.
    bool SignIn(const std::string& name, const std::string& password = "haslo", std::string* first = nullptr,
                bool create = true) {
        std::string body;
        if (session_.empty() && !Start()) return false;
        auto fields = [&](std::string message) {
            std::vector<std::pair<std::string, std::string>> f{{"auth", std::move(message)}, {"req", "auth"}};
            if (useDevice_) f.emplace_back("device", device_.empty() ? "0" : device_);
            return f;
        };
        if (Command(fields(FirstLoginPass(name, password, create)), &body) != 200) return false;
        const std::string answer = LoginAnswer(body);
        if (first) *first = answer;
        const std::string step = "[STEP]:stopauth;";
        if (answer.rfind(step, 0) != 0) return false;
        const auto from = answer.find(';', step.size()) + 1;
        const std::string challenge = answer.substr(from, answer.find(';', from) - from);
        if (Command(fields(SecondLoginPass(name, challenge)), &body) != 200) return false;
        const std::string second = LoginAnswer(body);
        const auto ok = second.find(";OK");
        if (ok == std::string::npos || ok == 0) return false;
        const std::string rest = second.substr(ok + 3);
        if (rest.empty()) return true;
        if (rest[0] != ';') return false;
        device_ = rest.substr(1);
        return true;
    }
    void UseDevice(const std::string& token = {}) {
        useDevice_ = true;
        device_ = token;
    }
    const std::string& Device() const { return device_; }
    // A command with the session's identifier (in the body and, as the program sends it, in a
    // header); the status (-1: no answer in time).
    int Command(std::vector<std::pair<std::string, std::string>> fields, std::string* body = nullptr,
                std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        if (!session_.empty()) fields.emplace_back("PHPSESSID", session_);
        const std::string header = session_.empty() ? std::string() : "Lurax-Session: " + session_ + "\r\n";
        if (!connection_.Send(Request(Form(fields), header))) return -1;
        return connection_.Answer(limit, body);
    }
    TRaw& Connection() { return connection_; }
    const std::string& Session() const { return session_; }

private:
    TRaw connection_;
    std::string session_;
    bool useDevice_ = false;
    std::string device_;
};

}  // namespace lurax::test::raw
