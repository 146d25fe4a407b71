// The users' settings files kept by the service: one file per user under the only name
// the program uses ("LUR2006.INI"; any folder part of a sent name is dropped and the rest
// compared without regard to case), bounded in size, kept in the lasting database.
// Any thread.
#pragma once

#include "Db.h"

#include <cstdint>
#include <string>

namespace lurax::service {

inline constexpr const char* kIniFileName = "LUR2006.INI";
inline constexpr std::size_t kMaxIniSize = 1u << 20;

class TIniFiles {
public:
    explicit TIniFiles(TDb& db) : db_(db) {}
    // The name as the program knows it, or empty when it is not a settings file's name.
    static std::string Reduce(const std::string& name);
    // False when the user has no file of that name.
    bool Get(std::int64_t user, const std::string& name, std::string& bytes);
    void Put(std::int64_t user, const std::string& name, const std::string& bytes);

private:
    TDb& db_;
};

}  // namespace lurax::service
