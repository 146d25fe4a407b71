// lurtool assist-check ARCHIVE: the scripts and pages of a help archive, and every page that
// an item of a topic list, a `Next`, a `Goto` or a "goto" link names but the archive lacks.
// Exit code 1 when something is missing.
#include "Command.h"

#include "assistant/AssistCheck.h"
#include "assistant/uAssistArchiwum.h"
#include "core/Exceptions.h"
#include "platform/CodePage.h"

#include <iostream>

namespace {

int Run(const lurtool::Args& args) {
    if (args.size() != 1) {
        std::cerr << "usage: lurtool assist-check ARCHIVE\n";
        return 2;
    }
    try {
        const lurax::TSprawdzenieArchiwum w = lurax::SprawdzArchiwumPomocy(lurax::TAssistArchiwum(args[0]));
        for (const std::string& linia : w.Opis) std::cout << linia << '\n';
        for (const std::string& blad : w.Bledy) std::cout << "missing: " << blad << '\n';
        std::cout << (w.Bledy.empty() ? "ok\n" : std::to_string(w.Bledy.size()) + " missing\n");
        return w.Bledy.empty() ? 0 : 1;
    } catch (const lurax::Exception& e) {
        std::cerr << lurax::ToUtf8(e.Message()) << '\n';
        return 2;
    }
}

lurtool::Registration reg{"assist-check", "ARCHIVE   scripts and pages of a help archive; missing pages", &Run};

}  // namespace
