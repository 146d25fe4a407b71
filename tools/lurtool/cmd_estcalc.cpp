// lurtool est-calc FILE: the totals of an estimate as the program calculates them (R, M,
// Kz, S, Ko, Z, the total, lump sums, surcharge, net, VAT, gross, investor materials) and
// each group's totals, one per line.
#include "Command.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Przelicz.h"
#include "platform/CodePage.h"

#include <iostream>

namespace {

// Prints an estimate held in memory (calculated first when it is stale).
void Wypisz(lurax::TWermat2& kosztorys, std::ostream& out) {
    for (const std::string& linia : lurax::OpisWartosciKosztorysu(kosztorys)) out << lurax::ToUtf8(linia) << '\n';
}

int EstCalc(const lurtool::Args& args) {
    if (args.size() != 1) {
        std::cerr << "usage: lurtool est-calc FILE\n";
        return 2;
    }
    try {
        lurax::TWermat2 kosztorys;
        kosztorys.WczytajZPliku(args[0], true);
        Wypisz(kosztorys, std::cout);
    } catch (const std::exception& e) {
        std::cerr << "lurtool est-calc: " << lurax::ToUtf8(e.what()) << '\n';
        return 1;
    }
    return 0;
}

lurtool::Registration estCalcReg{"est-calc", "FILE   the calculated totals of an estimate and of its groups", &EstCalc};

}  // namespace
