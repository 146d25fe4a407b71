// lurtool wyd-dump FILE.wyd: the record tree of a saved printout: the file's version, then
// the document as read (styles, blocks, runs with their flags, lines and fields). A damaged
// file prints the reader's message and exits 1.
#include "Command.h"

#include "platform/CodePage.h"
#include "print/Wydruki.h"
#include "print/Zrzut.h"

#include <iostream>

namespace {

int Run(const lurtool::Args& args) {
    if (args.size() != 1) {
        std::cerr << "usage: lurtool wyd-dump FILE.wyd\n";
        return 2;
    }
    try {
        lurax::TWydruk w;
        w.Wczytaj(args[0]);
        std::cout << "version " << w.Tekst().WersjaPliku() << '\n' << lurax::ZrzutUkladu(w.Tekst());
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "lurtool wyd-dump: " << lurax::ToUtf8(e.what()) << '\n';
        return 1;
    }
}

const lurtool::Registration reg{"wyd-dump", "FILE.wyd", &Run};

}  // namespace
