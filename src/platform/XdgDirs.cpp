/*
 * Finds the user's base folders, the program's own folders below them, and the folder to offer for
 * documents. Environment variables are read on each call and count only when they hold an absolute
 * path; fixed places under HOME come next. The document functions share one last resort,
 * XdgDocumentsFolder, which ends at "/" when HOME is unusable, so they give a path even then.
 */
#include "platform/XdgDirs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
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
    // Reached only by a value outside the enumeration, which is then treated as Data.
    return {"XDG_DATA_HOME", "/.local/share"};
}

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// The error_code overload does not throw for a missing or unreadable path; that counts as no
// folder.
bool IsFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs ("$HOME/..." or an absolute path); empty
// when the file or the line is missing.
std::string DocumentsDirOfUserDirs(const std::string& home) {
    const std::string config = XdgBase(XdgKind::Config);
    if (config.empty()) return {};
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    constexpr std::string_view key = "XDG_DOCUMENTS_DIR=\"";
    // The first line that starts with the key decides; one with a leading blank or '#' does not
    // match.
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        const std::size_t end = line.find('"', key.size());
        if (end == std::string::npos) return {};
        std::string value = line.substr(key.size(), end - key.size());
        // With HOME "/home/u", "$HOME/Docs" becomes "/home/u/Docs". What is still not absolute
        // after this is dropped below.
        if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
        return value.empty() || value[0] != '/' ? std::string() : value;
    }
    return {};
}

bool IsWindowsDrivePath(const std::string& folder) {
    return folder.size() >= 2 && folder[1] == ':' &&
           ((folder[0] >= 'A' && folder[0] <= 'Z') || (folder[0] >= 'a' && folder[0] <= 'z'));
}

}  // namespace

// An empty result means that neither the variable nor HOME holds an absolute path;
// XdgProgramFolder then turns to /tmp.
std::string XdgBase(XdgKind kind) {
    const TRule rule = RuleOf(kind);
    // Relative values are invalid by the rules and are ignored.
    if (const char* v = std::getenv(rule.variable); v && *v == '/') return v;
    if (const char* home = std::getenv("HOME"); home && *home == '/') return std::string(home) + rule.underHome;
    return {};
}

// Failures are not reported: the path comes back whether or not the folder could be made. Mode
// 0700 is set on the last folder only, not on parents created along the way.
std::string XdgProgramFolder(XdgKind kind, const std::string& name) {
    std::string base = XdgBase(kind);
    if (base.empty()) base = "/tmp/lurax-" + std::to_string(::getuid());
    const std::string folder = base + "/" + name;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    ::chmod(folder.c_str(), 0700);
    return folder + "/";
}

std::string XdgDocumentsFolder() {
    const char* h = std::getenv("HOME");
    const std::string home = h && *h == '/' ? h : "";
    if (home.empty()) return "/";
    // The configured folder counts only while it exists; after it come "Documents" under HOME and
    // then HOME itself.
    if (const std::string d = DocumentsDirOfUserDirs(home); IsFolder(d)) return WithSlash(d);
    if (IsFolder(home + "/Documents")) return home + "/Documents/";
    return WithSlash(home);
}

// A path such as "C:\Texts" is replaced unless a folder of that very name exists. Other non-empty
// text comes back as given, unchecked and with no slash added.
std::string FolderOrDocuments(const std::string& folder) {
    // A relative "C:\" names no folder here; were there one of that name, it is the user's.
    if (folder.empty() || (IsWindowsDrivePath(folder) && !IsFolder(folder))) return XdgDocumentsFolder();
    return folder;
}

std::string ProposedFolder(const std::vector<std::string>& candidates) {
    // The order of the candidates is the order of preference: the first absolute path that is an
    // existing folder wins.
    for (const std::string& c : candidates)
        if (!c.empty() && c[0] == '/' && IsFolder(c)) return WithSlash(c);
    return XdgDocumentsFolder();
}

}  // namespace lurax::platform
