// Modified inputs of the elements of composite norms (KNR\NORSM): labour, materials,
// auxiliary materials and equipment with their own quantities.
// Threads: as every data set, one thread.
#pragma once

#include "catalogs/zbNormaS.h"

namespace lurax {

class TZbMater;
class TZbSprzet;

class TZbNorSM : public TZbNormS {
public:
    explicit TZbNorSM(int pageSize = 50);

    // Set by the window to its own catalogues (not owned).
    TZbMater* Mater = nullptr;
    TZbSprzet* Sprzet = nullptr;

    // "R", "M", "S" or a blank by the WS kind of the input.
    char RodzajSrodka() const;
    void UstawRodzajSrodka(char kind);
    std::string NazwaSrodka() const;
    // Restricts the data set to the inputs of one element.
    void FiltrujElement(const std::string& symbol, const std::string& lp1, const std::string& lp2,
                        const std::string& lp3);
};

}  // namespace lurax
