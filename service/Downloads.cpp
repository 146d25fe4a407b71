#include "Downloads.h"

#include "Service.h"

#include <httplib.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>

namespace lurax::service {
namespace {

constexpr std::size_t kPiece = 64 * 1024;

// Sends the file piece by piece from where the library asks, so a large file never sits
// whole in memory.
bool SendPiece(std::ifstream& in, std::size_t offset, std::size_t length, httplib::DataSink& sink) {
    std::string buffer(std::min(length, kPiece), '\0');
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    return got > 0 && sink.write(buffer.data(), got);
}

}  // namespace

bool TDownloads::PlainName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name[0] == '.') return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_' || c == '.' || c == '-')) return false;
    return true;
}

void TDownloads::Install(httplib::Server& server) {
    server.Get("/files/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        const std::string path = folder_ + "/" + name;
        struct stat info {};
        if (folder_.empty() || !PlainName(name) || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            ErrorAnswer(res, 404, "", "", "Nie ma takiego pliku");
            return;
        }
        auto in = std::make_shared<std::ifstream>(path, std::ios::binary);
        if (!*in) {
            ErrorAnswer(res, 404, "", "", "Nie ma takiego pliku");
            return;
        }
        const auto size = static_cast<std::size_t>(info.st_size);
        if (testMode_ && req.get_param_value("chunked") == "1") {
            auto sent = std::make_shared<std::size_t>(0);
            res.set_chunked_content_provider("application/octet-stream",
                                             [in, sent, size](std::size_t, httplib::DataSink& sink) {
                                                 if (*sent >= size) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 const std::size_t before = *sent;
                                                 if (!SendPiece(*in, before, size - before, sink)) return false;
                                                 *sent = before + std::min(size - before, kPiece);
                                                 return true;
                                             });
            return;
        }
        res.set_content_provider(size, "application/octet-stream",
                                 [in, size](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                     return SendPiece(*in, offset, std::min(length, size - offset), sink);
                                 });
    });
}

}  // namespace lurax::service
