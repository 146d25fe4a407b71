// lurtool est-calc FILE: the totals of an estimate as the program calculates them (R, M,
// Kz, S, Ko, Z, the total, lump sums, surcharge, net, VAT, gross, investor materials) and
// each group's totals, one per line. Reading the estimate file belongs to the container
// reader; until it is part of the engine the command reports that it cannot read files.
#include "Command.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Przelicz.h"
#include "platform/CodePage.h"

#include <iostream>

namespace {

// Prints an estimate held in memory (calculated first when it is stale); the file reader
// hands the estimate it read to this.
[[maybe_unused]] void Wypisz(lurax::TWermat2& kosztorys, std::ostream& out) {
    for (const std::string& linia : lurax::OpisWartosciKosztorysu(kosztorys)) out << lurax::ToUtf8(linia) << '\n';
}

int EstCalc(const lurtool::Args& args) {
    if (args.size() != 1) {
        std::cerr << "usage: lurtool est-calc FILE\n";
        return 2;
    }
    std::cerr << "lurtool est-calc: this build cannot read estimate files yet (" << args[0] << ")\n";
    return 1;
}

lurtool::Registration estCalcReg{"est-calc", "FILE   the calculated totals of an estimate and of its groups", &EstCalc};

}  // namespace
