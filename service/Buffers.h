// "getBuffer" and "updateBuffer": prepared answers for the client's start-up. The archives
// and the statements they answer come from the catalogue folder's "prefetch.txt" (lines
// "ARCHIVE|STATEMENT"; "#" starts a comment), a fixed set read at start. Each archive is a
// zip built with libzip on first request; each entry is named by the MD5 of its statement
// (upper-case hexadecimal, as the client keys its cache) and holds the statement's answer.
// "updateBuffer" only counts uses of keys. All operations are guarded.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace lurax::service {

class TCatalogQueries;

class TBuffers {
public:
    // Reads the list; a missing file leaves no archives. False with a reason when malformed.
    bool Load(const std::string& path, std::string& error);
    // "name1;name2;" (the client stops at the empty name).
    std::string List() const;
    // The zip of a known archive; empty for any other name.
    std::string Archive(const std::string& name, TCatalogQueries& engine);
    // Counts a use of a key; false for a text that is not a key.
    bool Used(const std::string& key);
    long long Uses(const std::string& key);

    static bool PlainName(const std::string& name);

private:
    std::vector<std::string> names_;
    std::map<std::string, std::vector<std::string>> statements_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> built_;
    std::map<std::string, long long> uses_;
};

}  // namespace lurax::service
