// lurtool slownie AMOUNT: the amount in Polish words, as printed under invoices and
// estimates. The amount takes "," or "." as its decimal point.
#include "Command.h"

#include "core/Exceptions.h"
#include "core/ext_Liczby.h"
#include "platform/CodePage.h"

#include <iostream>

namespace {

int Run(const lurtool::Args& args) {
    if (args.size() != 1) {
        std::cerr << "usage: lurtool slownie AMOUNT\n";
        return 2;
    }
    std::cout << lurax::ToUtf8(lurax::KwotaSlownie(lurtool::NumberArg(args[0]))) << '\n';
    return 0;
}

lurtool::Registration reg{"slownie", "AMOUNT   the amount in Polish words", &Run};

}  // namespace
