// lurtool calc FORMULA: evaluates a quantity formula as the estimate does and prints its
// value; a faulty formula prints the message the user would see and exits 1.
// lurtool round VALUE STEP: the value rounded to a multiple of the step by the program's rule.
#include "Command.h"

#include "core/ext_Liczby.h"
#include "core/ext_Wzor.h"
#include "core/ext_Zaokr.h"
#include "platform/CodePage.h"

#include <iostream>

namespace {

// Enough decimals to show what the evaluator computed, without the noise of trailing zeros.
std::string ValueText(lurax::Extended v) { return lurax::ObetnijZera(lurax::FixStr(10, v)); }

int Calc(const lurtool::Args& args) {
    if (args.size() != 1) {
        std::cerr << "usage: lurtool calc FORMULA\n";
        return 2;
    }
    std::cout << lurax::ToUtf8(ValueText(lurax::ObliczWzor(lurax::FromUtf8(args[0])))) << '\n';
    return 0;
}

int Round(const lurtool::Args& args) {
    if (args.size() != 2) {
        std::cerr << "usage: lurtool round VALUE STEP\n";
        return 2;
    }
    lurax::Extended v = lurtool::NumberArg(args[0]);
    const lurax::Extended step = lurtool::NumberArg(args[1]);
    if (!(step > 0)) {
        std::cerr << "lurtool round: the step must be above zero\n";
        return 2;
    }
    lurax::ZaokraglijDo(v, step);
    std::cout << lurax::ToUtf8(ValueText(v)) << '\n';
    return 0;
}

lurtool::Registration calcReg{"calc", "FORMULA   the value of a quantity formula", &Calc};
lurtool::Registration roundReg{"round", "VALUE STEP   the value rounded to a multiple of the step", &Round};

}  // namespace
