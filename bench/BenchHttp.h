// Plain HTTP exchanges with a reference service on the loopback interface, for benchmarks
// that play many clients at once (each on its own connection, without the client library's
// process-wide session).
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace lurax::bench {

// A multipart form POST to "/svc" with the fields given.
inline std::string FormRequest(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [name, value] : fields)
        body += "--B0\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    body += "--B0--\r\n";
    return "POST /svc HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: multipart/form-data; "
           "boundary=B0\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

inline int ConnectLoopback(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The status of one exchange on the connection (reconnecting when the service closed it).
inline int Exchange(int& fd, int port, const std::string& request) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (fd < 0) fd = ConnectLoopback(port);
        if (fd < 0) return -1;
        if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
            std::string in;
            char chunk[65536];
            while (true) {
                const auto head = in.find("\r\n\r\n");
                if (head != std::string::npos) {
                    const auto at = in.find("Content-Length: ");
                    const std::size_t length = at < head ? std::stoul(in.substr(at + 16)) : 0;
                    if (in.size() >= head + 4 + length) return std::atoi(in.c_str() + 9);
                }
                pollfd p{fd, POLLIN, 0};
                if (poll(&p, 1, 15000) <= 0) break;
                const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
                if (n <= 0) break;
                in.append(chunk, static_cast<std::size_t>(n));
            }
        }
        close(fd);
        fd = -1;
    }
    return -1;
}

}  // namespace lurax::bench
