// Small zip helpers over libzip for the archives of data sets and estimates: the entries and
// comment of an archive, and one entry extracted to a file under a size cap. The archives are
// outside input: names are returned as stored and judged by the callers. Any thread (each
// call opens its own archive).
#pragma once

#include "core/Exceptions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lurax::archiwum {

// A failure of the zip library; `Kod` is libzip's error code (shown to the user).
class EArchiwumZip : public Exception {
public:
    EArchiwumZip(const std::string& tekst, int kod) : Exception(tekst), kod_(kod) {}
    int Kod() const { return kod_; }

private:
    int kod_;
};

// The largest entry extracted (a catalogue table is far smaller).
inline constexpr std::uint64_t kMaksRozmiarWpisu = 2ull << 30;

// The entry names of the archive as stored, in archive order.
std::vector<std::string> WpisyZip(const std::string& plik);
// The archive's comment as stored (bytes), empty when none.
std::string KomentarzZip(const std::string& plik);
// Writes the entry `wpis` (matched exactly) to `cel`; the file is complete when this returns
// true. False when the archive has no such entry; a read failure or an entry over the cap
// raises EArchiwumZip and leaves no `cel` behind.
bool WypakujWpis(const std::string& plik, const std::string& wpis, const std::string& cel,
                 std::uint64_t maks = kMaksRozmiarWpisu);

}  // namespace lurax::archiwum
