// Feeds arbitrary bytes to the investment cost table reader as the file of each table kind,
// then writes what was read and reads that back. Every outcome but a crash, a sanitizer
// report or a huge allocation is fine; a crasher found here goes into
// tests/data/regress/wki/, which the table tests replay.
#include "wki/WkiTabele.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

namespace {

template <typename T>
void Czytaj(const std::string& dane) {
    T t;
    try {
        t.CzytajTekstXml(dane);
        const std::string zapis = t.TekstXml();
        T u;
        u.CzytajTekstXml(zapis);
        for (int i = 0; i < u.Kolumny.Count(); ++i) u.KomorkaRazem(i).TekstWidoku();
    } catch (const std::exception&) {}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string dane(reinterpret_cast<const char*>(data), size);
    Czytaj<lurax::TWkiTabInw>(dane);
    Czytaj<lurax::TWkiTabPkpp>(dane);
    return 0;
}
