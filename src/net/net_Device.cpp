#include "net/net_Device.h"

#include "platform/XdgDirs.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace lurax {
namespace {

std::mutex deviceMutex;
std::string& DeviceFileSetting() {
    static auto* path = new std::string;  // never destroyed: late threads may still sign in
    return *path;
}

std::string DeviceFile() {
    const std::string& set = DeviceFileSetting();
    return set.empty() ? platform::XdgProgramFolder(platform::XdgKind::Data) + "urzadzenie.txt" : set;
}

// What the service gives out: letters and digits, 16 to 64 of them.
bool WellFormed(const std::string& token) {
    if (token.size() < 16 || token.size() > 64) return false;
    for (unsigned char c : token)
        if (!std::isalnum(c)) return false;
    return true;
}

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Lines "token hex-of-name"; names are kept as hexadecimal so that no byte of a name can
// break a line. A line of another form is passed over.
std::map<std::string, std::string> ReadTokens(const std::string& path) {
    std::map<std::string, std::string> tokens;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line) && tokens.size() < 1000) {
        std::istringstream fields(line);
        std::string token, name;
        if (fields >> token >> name && WellFormed(token) && name.size() <= 256) tokens[name] = token;
    }
    return tokens;
}

// A new file beside the old one, renamed over it: a failed write never loses the others.
void WriteTokens(const std::string& path, const std::map<std::string, std::string>& tokens) {
    const std::string partial = path + ".new";
    {
        const mode_t old = umask(077);
        std::ofstream out(partial, std::ios::trunc);
        umask(old);
        for (const auto& [name, token] : tokens) out << token << ' ' << name << '\n';
        out.flush();
        if (!out) return;
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
}

}  // namespace

std::string NetDeviceToken(const std::string& name) {
    std::lock_guard lock(deviceMutex);
    const auto tokens = ReadTokens(DeviceFile());
    const auto it = tokens.find(Hex(name));
    return it == tokens.end() ? std::string() : it->second;
}

void RememberNetDevice(const std::string& name, const std::string& token) {
    if (!WellFormed(token) || name.empty()) return;
    std::lock_guard lock(deviceMutex);
    const std::string path = DeviceFile();
    auto tokens = ReadTokens(path);
    auto& kept = tokens[Hex(name)];
    if (kept == token) return;
    kept = token;
    WriteTokens(path, tokens);
}

void SetNetDeviceFile(const std::string& path) {
    std::lock_guard lock(deviceMutex);
    DeviceFileSetting() = path;
}

}  // namespace lurax
