/*
 * Logs a print run in memory and reads back, as text, which page numbers were drawn on a given
 * side. A counter set to 1 by each new job stamps the draws that follow.
 */
#include "print/CelDruku.h"

#include "core/Exceptions.h"

namespace lurax {

TGeometriaDrukarki TCelNagrywajacy::Geometria(bool poziomo) {
    if (Blad) throw Exception("printer unavailable");
    return poziomo ? Poziom : Pion;
}

void TCelNagrywajacy::ZacznijZadanie(const std::string& tytul, int czesc, bool) {
    Zadania.push_back(tytul);
    Czesci.push_back(czesc);
    fStrona = 1;
}

void TCelNagrywajacy::RysujStrone(const TProstokat& r, const std::shared_ptr<const TStronaWydruku>&, int nr, bool,
                                  bool) {
    // The job number is the count of titles so far, so drawing before the first job records 0.
    Zdarzenia.push_back({static_cast<int>(Zadania.size()), fStrona, r, nr});
}

std::string TCelNagrywajacy::Strona(int zadanie, int strona) const {
    std::string s;
    for (const TZdarzenie& z : Zdarzenia) {
        if (z.Zadanie != zadanie || z.Strona != strona) continue;
        if (!s.empty()) s += ',';
        s += std::to_string(z.Nr);
    }
    return s;
}

}  // namespace lurax
