// Feeds arbitrary bytes to the estimate reader, plainly and tolerantly, through the store's
// stream and a plain memory stream (the latter reads the display flags too). Every outcome
// but a crash, a sanitizer report or a huge allocation is fine; a crasher found here is kept
// as a test case of the container tests.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Pliki.h"

#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

template <typename S>
void Czytaj(const std::uint8_t* dane, std::size_t rozmiar, bool tolerancyjnie) {
    S strumien;
    strumien.WriteBuffer(dane, static_cast<std::int64_t>(rozmiar));
    strumien.SetPosition(0);
    lurax::TWermat2 k;
    k.CzytanieTolerancyjne = tolerancyjnie;
    try {
        k.WczytajStrumien(strumien);
        // What was read must also write back.
        lurax::TPamiecKontenera kopia;
        k.ZapiszStrumien(kopia);
    } catch (const std::exception&) {}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar) {
    Czytaj<lurax::TPamiecKontenera>(dane, rozmiar, false);
    Czytaj<lurax::TMemoryStream>(dane, rozmiar, true);
    return 0;
}
