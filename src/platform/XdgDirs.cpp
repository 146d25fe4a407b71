#include "platform/XdgDirs.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace lurax::platform {

namespace {

struct TRule {
    const char* variable;
    const char* underHome;
};

TRule RuleOf(XdgKind kind) {
    switch (kind) {
        case XdgKind::Config: return {"XDG_CONFIG_HOME", "/.config"};
        case XdgKind::Data: return {"XDG_DATA_HOME", "/.local/share"};
        case XdgKind::State: return {"XDG_STATE_HOME", "/.local/state"};
        case XdgKind::Cache: return {"XDG_CACHE_HOME", "/.cache"};
    }
    return {"XDG_DATA_HOME", "/.local/share"};
}

}  // namespace

std::string XdgBase(XdgKind kind) {
    const TRule rule = RuleOf(kind);
    // Relative values are invalid by the rules and are ignored.
    if (const char* v = std::getenv(rule.variable); v && *v == '/') return v;
    if (const char* home = std::getenv("HOME"); home && *home == '/') return std::string(home) + rule.underHome;
    return {};
}

std::string XdgProgramFolder(XdgKind kind, const std::string& name) {
    std::string base = XdgBase(kind);
    if (base.empty()) base = "/tmp/lurax-" + std::to_string(::getuid());
    const std::string folder = base + "/" + name;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    ::chmod(folder.c_str(), 0700);
    return folder + "/";
}

}  // namespace lurax::platform
