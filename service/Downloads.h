// Files the service offers for download (the program's update and other files): plain GET
// of "/files/NAME" from one folder given at start, answered with "Content-Length". Names
// are a single plain file name ([A-Za-z0-9_.-], not starting with "."), so no request
// reaches outside the folder. In test mode "?chunked=1" answers without a length.
// Stateless apart from the folder: any thread.
#pragma once

#include <string>

namespace lurax::service {

struct THttpRequest;
struct THttpResponse;

class TDownloads {
public:
    TDownloads(std::string folder, bool testMode) : folder_(std::move(folder)), testMode_(testMode) {}
    // Answers a GET of "/files/NAME"; false for any other address.
    bool Serve(const THttpRequest& req, THttpResponse& res);
    static bool PlainName(const std::string& name);

private:
    std::string folder_;
    bool testMode_;
};

}  // namespace lurax::service
