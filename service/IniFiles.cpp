#include "IniFiles.h"

#include "Catalog.h"

namespace lurax::service {

std::string TIniFiles::Reduce(const std::string& name) {
    const auto slash = name.find_last_of("/\\");
    const std::string base = AsciiUpper(slash == std::string::npos ? name : name.substr(slash + 1));
    return base == kIniFileName ? base : std::string();
}

bool TIniFiles::Get(std::int64_t user, const std::string& name, std::string& bytes) {
    std::lock_guard lock(mutex_);
    const auto it = files_.find({user, name});
    if (it == files_.end()) return false;
    bytes = it->second;
    return true;
}

void TIniFiles::Put(std::int64_t user, const std::string& name, std::string bytes) {
    std::lock_guard lock(mutex_);
    files_[{user, name}] = std::move(bytes);
}

}  // namespace lurax::service
