/*
 * Keeps the program's arguments in one list and parses them once into a start-up record that later
 * callers read. UstawParametry stores the list, lets TakeProxy shorten the proxy argument, then
 * fills the record through the lookups, which all scan that same list. Names match without regard
 * to ASCII case, and the first match wins. Until UstawParametry has run, the list and the record
 * are empty.
 */
#include "core/CommandLine.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace lurax {

namespace {

std::vector<std::string> gArgs;
TParametryStartu gParsed;

// Only a-z change, whatever the locale; bytes of multi-byte characters must match exactly.
char DuzaLitera(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (DuzaLitera(a[i]) != DuzaLitera(b[i])) return false;
    return true;
}

bool StartsNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

// The "=" belongs to the name: these match as prefixes and the value starts right after. A switch
// missing here could be taken for a file to open, as "katINI=/x/a.lur" would be without its entry.
constexpr std::array kValueSwitches{
    "otworz=", "katEXE=", "url=", "prot=", "host=", "port=", "path=", "proxy=", "ash=", "katINI="};
constexpr std::array kPlainSwitches{"BezSprDLL", "NoSSL", "instbde"};

bool IsSwitch(std::string_view arg) {
    for (auto sw : kValueSwitches)
        if (StartsNoCase(arg, sw)) return true;
    for (auto sw : kPlainSwitches)
        if (EqualNoCase(arg, sw)) return true;
    return false;
}

// "host:port:user:password"; the password (everything after the third colon) is cut off the
// argument itself, so no later reader of the arguments sees it.
void TakeProxy(TParametryUslugi& u) {
    for (auto& arg : gArgs) {
        if (!StartsNoCase(arg, "proxy=")) continue;
        std::string_view rest = std::string_view(arg).substr(6);
        std::array<std::string, 3> part;
        for (int i = 0; i < 3 && !rest.empty(); ++i) {
            const auto colon = rest.find(':');
            part[i] = std::string(rest.substr(0, colon));
            // Without the npos case, npos + 1 would wrap to 0 and the same field would be read
            // again.
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
        u.JestProxy = true;
        u.ProxyHost = part[0];
        u.ProxyPort = part[1];
        u.ProxyUzytkownik = part[2];
        // For "proxy=h:80:u:a:b" the parts are h, 80 and u, and "a:b" is left, so the argument
        // becomes "proxy=h:80:u". `rest` points into `arg` and must not be read after that
        // assignment.
        if (!rest.empty()) {
            u.ProxyHasloPominiete = true;
            arg = "proxy=" + part[0] + ":" + part[1] + ":" + part[2];
            std::fputs("lurax: proxy password on the command line ignored; it will be asked for\n", stderr);
        }
        return;  // the first matching argument counts, as for every switch with a value
    }
}

std::string Value(std::string_view sw) {
    std::string v;
    WartoscParametru(sw, v);
    return v;
}

std::string FileToOpen(const std::string& startFolder) {
    std::string file;
    // An "otworz=" with an empty value still counts as given, so no other argument is searched.
    if (!WartoscParametru("otworz=", file)) {
        for (const auto& arg : gArgs)
            if (!IsSwitch(arg) && MaRozszerzenieProgramu(arg)) {
                file = arg;
                break;
            }
    }
    if (file.empty() || file.front() == '/' || startFolder.empty()) return file;
    // Purely textual: "../c.lur" from "/a/b" gives "/a/c.lur", with no symbolic links resolved.
    return (std::filesystem::path(startFolder) / file).lexically_normal().string();
}

}  // namespace

bool MaRozszerzenieProgramu(std::string_view name) {
    for (std::string_view ext : {".lur", ".luz", ".ath", ".wyd"})
        if (name.size() > ext.size() && EqualNoCase(name.substr(name.size() - ext.size()), ext)) return true;
    return false;
}

void UstawParametry(std::vector<std::string> args, std::string startFolder) {
    gArgs = std::move(args);
    gParsed = {};
    TParametryUslugi& u = gParsed.Usluga;
    // Needs gArgs already set, and runs before the lookups so that they see the shortened
    // argument.
    TakeProxy(u);
    u.Url = Value("url=");
    u.Prot = Value("prot=");
    u.Host = Value("host=");
    u.Port = Value("port=");
    u.Path = Value("path=");
    u.NoSSL = JestParametr("NoSSL");
    gParsed.Otworz = FileToOpen(startFolder);
    gParsed.KatExe = Value("katEXE=");
    gParsed.Ash = Value("ash=");
    gParsed.KatIni = Value("katINI=");
    gParsed.BezSprDLL = JestParametr("BezSprDLL");
    gParsed.InstBde = JestParametr("instbde");
}

void UstawParametry(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    std::error_code ec;
    const auto cwd = std::filesystem::current_path(ec);
    // If the current folder cannot be read, a relative file name stays relative.
    UstawParametry(std::move(args), ec ? std::string() : cwd.string());
}

const std::vector<std::string>& Parametry() { return gArgs; }

bool JestParametr(std::string_view sw) {
    for (const auto& arg : gArgs)
        if (EqualNoCase(arg, sw)) return true;
    return false;
}

// True with an empty value means "host=" was given bare; false means it is absent.
bool WartoscParametru(std::string_view sw, std::string& value) {
    value.clear();
    for (const auto& arg : gArgs)
        if (StartsNoCase(arg, sw)) {
            value = arg.substr(sw.size());
            return true;
        }
    return false;
}

const TParametryStartu& ParametryStartu() { return gParsed; }

}  // namespace lurax
