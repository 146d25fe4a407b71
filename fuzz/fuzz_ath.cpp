// Feeds arbitrary bytes to the ATH reader; what it reads is written again, read back and
// imported into an estimate. Every outcome but a crash, a sanitizer report, a hang or a huge
// allocation is fine; a crasher found here is kept as a row of the reader's tests.
#include "engine/Wermat2.h"
#include "exchange/ath/uKosztorysATH.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar) {
    const std::string_view tekst(reinterpret_cast<const char*>(dane), rozmiar);
    lurax::TPlikATH f;
    try {
        f.WczytajTekst("fuzz", tekst);
        lurax::TPlikATH g;
        g.WczytajTekst("fuzz", f.Tekst());
        lurax::TWermat2 k;
        g.DoKosztorysu(k);
        k.Przelicz();
    } catch (const std::exception&) {}
    return 0;
}
