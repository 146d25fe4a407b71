// The user's settings file on the server: fetched at start ("getIni") and sent back at exit
// ("saveIni") as an uploaded file. The file never carries secrets (passwords stay in the
// desktop's secret store), so it may travel and be kept by the service.
// Threads: any thread, through its own HTTP worker.
#pragma once

#include "core/Classes.h"

#include <memory>
#include <string>

namespace lurax {

// "getIni" with "getlurini" = name. With wait: the stream holds the file's bytes when the
// answer began with "File:"; otherwise it is empty and `text` holds the whole answer.
// Without wait the request is posted and nothing is returned.
std::unique_ptr<TMemoryStream> PobierzPlikUstawien(const std::string& name, bool wait, std::string& text);
// Uploads the file (UTF-8 path) with the command: field (command in lower case) = file name
// without folder, "rob" = 1 with the work flag, file part "userfile". True after a waited upload.
bool WyslijPlik(const std::string& path, bool rob, bool wait, const std::string& command);
// "saveIni" of the file when signed in; true without sending anything otherwise.
bool WyslijPlikUstawien(const std::string& path);

}  // namespace lurax
