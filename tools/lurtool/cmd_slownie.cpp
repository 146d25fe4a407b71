// lurtool slownie AMOUNT: the amount in Polish words, as printed under invoices and
// estimates. The amount takes "," or "." as its decimal point.
#include "Command.h"

#include "core/Exceptions.h"
#include "core/ext_Liczby.h"
#include "platform/CodePage.h"

#include <cstdlib>
#include <iostream>

namespace {

// A plain decimal number: optional sign, digits, optional "," or "." and digits; nothing else.
lurax::Extended ParseAmount(const std::string& text) {
    std::string s = text;
    size_t i = s.empty() || (s[0] != '+' && s[0] != '-') ? 0 : 1;
    size_t digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            ++digits;
        } else if ((s[i] == ',' || s[i] == '.') && !point) {
            point = true;
            s[i] = '.';
        } else {
            digits = 0;
            break;
        }
    }
    if (digits == 0) throw lurax::EConvertError("'" + lurax::FromUtf8(text) + "' is not a valid floating point value");
    return std::strtold(s.c_str(), nullptr);
}

int Run(const lurtool::Args& args) {
    if (args.size() != 1) {
        std::cerr << "usage: lurtool slownie AMOUNT\n";
        return 2;
    }
    std::cout << lurax::ToUtf8(lurax::KwotaSlownie(ParseAmount(args[0]))) << '\n';
    return 0;
}

lurtool::Registration reg{"slownie", "AMOUNT   the amount in Polish words", &Run};

}  // namespace
