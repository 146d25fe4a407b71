#include "Downloads.h"

#include "Answers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lurax::service {

bool TDownloads::PlainName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name[0] == '.') return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_' || c == '.' || c == '-')) return false;
    return true;
}

bool TDownloads::Serve(const THttpRequest& req, THttpResponse& res) {
    static const std::string prefix = "/files/";
    if (req.path.rfind(prefix, 0) != 0) return false;
    const std::string name = req.path.substr(prefix.size());
    const std::string path = folder_ + "/" + name;
    // The file goes out from its descriptor, piece by piece: never whole in memory. A plain
    // name has no folder in it, and a symbolic link is not followed: nothing outside the
    // folder is offered, whatever links were put in it.
    const int fd =
        folder_.empty() || !PlainName(name) ? -1 : open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) close(fd);
        ErrorAnswer(res, 404, "", "", "Nie ma takiego pliku");
        return true;
    }
    res.file = fd;
    res.fileSize = static_cast<std::uint64_t>(info.st_size);
    res.chunked = testMode_ && req.Param("chunked") == "1";
    res.SetHeader("Content-Type", "application/octet-stream");
    return true;
}

}  // namespace lurax::service
