// lurtool: diagnostics for maintainers and black-box tests.
#include "Command.h"

#include "core/Exceptions.h"
#include "core/SysUtils.h"
#include "platform/CodePage.h"

#include <iostream>
#include <map>

#ifdef LURTOOL_PELNY
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#endif

namespace lurtool {
namespace {

struct Entry {
    std::string usage;
    Handler handler;
};

std::map<std::string, Entry>& Commands() {
    static std::map<std::string, Entry> commands;
    return commands;
}

#ifdef LURTOOL_PELNY
// A command this program does not hold (and a line without one, for the list of them all):
// the whole command line goes to the program with every command, which lies beside this one.
// Returns only when it cannot be started.
int Przekaz(char** argv) {
    std::error_code blad;
    const auto ja = std::filesystem::read_symlink("/proc/self/exe", blad);
    const std::string pelny = (blad ? std::filesystem::path(argv[0]) : ja).parent_path() / LURTOOL_PELNY;
    ::execv(pelny.c_str(), argv);
    std::cerr << "lurtool: cannot start " << pelny << ": " << std::strerror(errno) << '\n';
    return 2;
}
#endif

int Usage() {
    std::cerr << "usage: lurtool COMMAND [ARGS...]\n";
    for (const auto& [name, e] : Commands()) std::cerr << "  lurtool " << name << ' ' << e.usage << '\n';
    return 2;
}

}  // namespace

Registration::Registration(std::string name, std::string usage, Handler handler) {
    Commands()[std::move(name)] = Entry{std::move(usage), std::move(handler)};
}

lurax::Extended NumberArg(const std::string& text) {
    const std::string cp = lurax::FromUtf8(text);
    lurax::Extended v = 0;
    if (lurax::TextToFloat(cp, v, ',') || lurax::TextToFloat(cp, v, '.')) return v;
    throw lurax::EConvertError("'" + cp + "' is not a valid floating point value");
}

}  // namespace lurtool

int main(int argc, char** argv) {
    using namespace lurtool;
#ifdef LURTOOL_PELNY
    if (argc < 2 || !Commands().count(argv[1])) return Przekaz(argv);
#endif
    if (argc < 2) return Usage();
    auto it = Commands().find(argv[1]);
    if (it == Commands().end()) return Usage();
    Args args(argv + 2, argv + argc);
    try {
        return it->second.handler(args);
    } catch (const lurax::Exception& e) {
        std::cerr << lurax::ToUtf8(e.Message()) << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
}
