// The settings file on the server.
#include "net/net_Ini.h"

#include "net/net.h"
#include "net/net_Session.h"
#include "platform/CodePage.h"

#include <cctype>
#include <cstring>

namespace lurax {

// Null comes back only without wait. An answer of "File:" alone is an empty file: an empty stream
// and an empty text.
std::unique_ptr<TMemoryStream> PobierzPlikUstawien(const std::string& name, bool wait, std::string& text) {
    text.clear();
    auto request = std::make_unique<TNetRequest>("getIni");
    request->AddField("getlurini", name);
    if (!wait) {
        TNetRequest::Post(std::move(request));
        return nullptr;
    }
    request->Execute();
    auto stream = std::make_unique<TMemoryStream>();
    request->ReadToStream(*stream);
    constexpr std::size_t kPrefix = 5;
    // The size is tested first so that the comparison never reads past a shorter answer; such an
    // answer goes to `text`.
    if (stream->Size() >= static_cast<int64_t>(kPrefix) && std::memcmp(stream->Memory(), "File:", kPrefix) == 0) {
        auto file = std::make_unique<TMemoryStream>();
        if (stream->Size() > static_cast<int64_t>(kPrefix))
            file->WriteBuffer(stream->Memory() + kPrefix, stream->Size() - static_cast<int64_t>(kPrefix));
        // Writing left the position at the end; the caller is to read from the start.
        file->SetPosition(0);
        return file;
    }
    text.assign(stream->Memory(), static_cast<std::size_t>(stream->Size()));
    stream->Clear();
    return stream;
}

// False means posted, not failed. Command "saveIni" with path "/home/u/lurax.ini" sends the field
// "saveini" = "lurax.ini", while the file part gets the full path.
bool WyslijPlik(const std::string& path, bool rob, bool wait, const std::string& command) {
    auto request = std::make_unique<TNetRequest>(command);
    std::string field = command;
    for (char& c : field) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto slash = path.find_last_of("/\\");
    request->AddField(field, FromUtf8(slash == std::string::npos ? path : path.substr(slash + 1)));
    if (rob) request->AddIntField("rob", 1);
    request->AddFileField("userfile", path);
    if (!wait) {
        TNetRequest::Post(std::move(request));
        return false;
    }
    request->Execute();
    return true;
}

bool WyslijPlikUstawien(const std::string& path) {
    // Having nobody signed in counts as success, so a caller doesn't take it for a failed upload.
    if (!NetUser() || !NetUser()->SignedIn()) return true;
    return WyslijPlik(path, false, true, "saveIni");
}

}  // namespace lurax
