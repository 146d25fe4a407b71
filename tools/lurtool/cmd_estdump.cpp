// lurtool est-dump FILE: the structure viewer's text of an estimate file: the tree of its
// objects and fields, one node per line indented by one blank per level. The file is read
// and calculated as the viewer does: a failure is reported on stderr and the tree shows
// what was read (exit 1 then).
#include "Command.h"

#include "engine/Wermat2.h"
#include "engine/uWermatReader_Drzewo.h"
#include "platform/CodePage.h"

#include <exception>
#include <iostream>

namespace {

int EstDump(const lurtool::Args& args) {
    if (args.size() != 1) {
        std::cerr << "usage: lurtool est-dump FILE\n";
        return 2;
    }
    int bledy = 0;
    lurax::ObslugaWyjatkow = [&](std::exception_ptr e) {
        ++bledy;
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            std::cerr << "lurtool est-dump: " << lurax::ToUtf8(x.what()) << '\n';
        } catch (...) {
            std::cerr << "lurtool est-dump: unknown error\n";
        }
    };
    lurax::TDrzewoWermata reader;
    reader.PokazPlik(args[0]);
    lurax::ObslugaWyjatkow = nullptr;
    std::cout << lurax::ToUtf8(reader.Tekst());
    if (reader.LiczbaBledow() > 0) std::cout << lurax::ToUtf8(reader.TekstBledow()) << '\n';
    return bledy > 0 || reader.LiczbaBledow() > 0 ? 1 : 0;
}

lurtool::Registration estDumpReg{"est-dump", "FILE   the object tree of an estimate file, as the structure viewer shows it",
                                 &EstDump};

}  // namespace
