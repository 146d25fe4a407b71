// lurtool ini-get FILE SECTION KEY: prints the value of a key of a settings file.
// lurtool ini-set FILE SECTION KEY VALUE: sets it and saves the file (created when missing).
// Arguments and output are UTF-8; the file holds cp1250 text, as the program writes it.
// A missing key gives exit code 1 and a message on stderr.
#include "Command.h"

#include "core/MyIniFiles.h"
#include "platform/CodePage.h"

#include <iostream>

namespace {

using lurax::FromUtf8;
using lurax::ToUtf8;

int Get(const lurtool::Args& args) {
    if (args.size() != 3) {
        std::cerr << "usage: lurtool ini-get FILE SECTION KEY\n";
        return 2;
    }
    lurax::TMyIniFile ini;
    ini.FileName = args[0];
    ini.Load();
    std::string value;
    const lurax::TMyIniSection* section = ini.FindSection(FromUtf8(args[1]));
    if (!section || !lurax::IniFindValue(*section, FromUtf8(args[2]), value)) {
        std::cerr << "no key " << args[2] << " in section [" << args[1] << "]\n";
        return 1;
    }
    std::cout << ToUtf8(value) << '\n';
    return 0;
}

int Set(const lurtool::Args& args) {
    if (args.size() != 4) {
        std::cerr << "usage: lurtool ini-set FILE SECTION KEY VALUE\n";
        return 2;
    }
    lurax::TMyIniFile ini;
    ini.FileName = args[0];
    ini.Load();
    lurax::IniWriteStr(ini.Section(FromUtf8(args[1])), FromUtf8(args[2]), FromUtf8(args[3]));
    ini.Save();
    return 0;
}

lurtool::Registration regGet{"ini-get", "FILE SECTION KEY   the value of a key of a settings file", &Get};
lurtool::Registration regSet{"ini-set", "FILE SECTION KEY VALUE   sets a key of a settings file and saves it", &Set};

}  // namespace
