// Files the service offers for download (the program's update and other files): plain GET
// of "/files/NAME" from one folder given at start, answered with "Content-Length". Names
// are a single plain file name ([A-Za-z0-9_.-], not starting with "."), so no request
// reaches outside the folder. In test mode "?chunked=1" answers without a length.
// Stateless apart from the folder: any thread.
#pragma once

#include <string>

namespace httplib {
class Server;
}

namespace lurax::service {

class TDownloads {
public:
    TDownloads(std::string folder, bool testMode) : folder_(std::move(folder)), testMode_(testMode) {}
    void Install(httplib::Server& server);
    static bool PlainName(const std::string& name);

private:
    std::string folder_;
    bool testMode_;
};

}  // namespace lurax::service
