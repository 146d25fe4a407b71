// The lines of the backup list of one estimate: "number. date (count noun)" for every stored
// backup, each with its number kept beside the text so that restoring never reads it back
// from what is shown. Plain C++, no widgets. Main (GUI) thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lurax {

struct TNetLurFileObj;

struct TLiniaKopii {
    std::string Tekst;  // cp1250
    std::int32_t Numer = 0;
};

// The line of one backup entry.
std::string TekstKopii(const TNetLurFileObj& kopia);

// The backups worth offering, in the store's order: a number above 0 and a known item count.
std::vector<TLiniaKopii> LinieKopii(const std::vector<const TNetLurFileObj*>& kopie);

}  // namespace lurax
