// Texts of the shell's own windows: cp1250 with CR (or CR LF) line breaks shown in Qt
// labels, which break lines at LF. Any thread.
#pragma once

#include "ui/vcl/VclText.h"

namespace lurax {

inline QString ToQLinie(std::string_view cp1250) {
    QString s = ToQ(cp1250);
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

}  // namespace lurax
