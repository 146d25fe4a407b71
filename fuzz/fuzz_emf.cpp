// Feeds arbitrary bytes to the reader of the pictures that printout files hold: the check,
// then the playing into a display list. Every outcome but a crash, a sanitizer report, a
// hang or a huge allocation is fine; a crasher found here goes into tests/data/regress/emf/,
// which the print tests replay.
#include "print/Emf.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar) {
    const std::string_view b(reinterpret_cast<const char*>(dane), rozmiar);
    try {
        if (lurax::SprawdzEmf(b)) lurax::CzytajEmf(b);
    } catch (const std::exception&) {}
    return 0;
}
