// lurtool est-dump FILE: the structure viewer's text of an estimate file: the tree of its
// objects and fields, one node per line indented by one blank per level. The file is read
// and calculated as the viewer does: a failure is reported on stderr and the tree shows
// what was read (exit 1 then). The lines go out as the objects describe themselves, never
// gathered into one text: a large estimate has over a million of them.
#include "Command.h"

#include "engine/Wermat2.h"
#include "engine/uWermatReader_Drzewo.h"
#include "platform/CodePage.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

namespace {

// Lines gathered into blocks of about 64 KiB for stdout.
class WyjscieBlokami {
public:
    ~WyjscieBlokami() { Oproznij(); }
    void Linia(int glebokosc, const std::string& tekst) {
        bufor_.append(static_cast<size_t>(glebokosc), ' ');
        bufor_ += lurax::ToUtf8(tekst);
        bufor_ += '\n';
        if (bufor_.size() >= kBlok) Oproznij();
    }
    void Oproznij() {
        std::fwrite(bufor_.data(), 1, bufor_.size(), stdout);
        bufor_.clear();
    }

private:
    static constexpr size_t kBlok = 64 * 1024;
    std::string bufor_;
};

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
    int bledyOpisu = 0;
    {
        lurax::TWermat2 kosztorys;
        lurax::TDrzewoWermata::WczytajPlik(kosztorys, args[0]);
        WyjscieBlokami wyjscie;
        bledyOpisu = lurax::TDrzewoWermata::Opisz(
            kosztorys, [&](int glebokosc, std::string tekst) { wyjscie.Linia(glebokosc, tekst); });
    }
    lurax::ObslugaWyjatkow = nullptr;
    if (bledyOpisu > 0) std::cout << lurax::ToUtf8(lurax::TDrzewoWermata::TekstBledow(bledyOpisu)) << '\n';
    std::cout.flush();
    return bledy > 0 || bledyOpisu > 0 ? 1 : 0;
}

lurtool::Registration estDumpReg{
    "est-dump", "FILE   the object tree of an estimate file, as the structure viewer shows it", &EstDump};

}  // namespace
