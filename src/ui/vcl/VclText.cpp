#include "ui/vcl/VclText.h"

namespace lurax {

QString ToQ(std::string_view text, CodePage cp) {
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (unsigned char b : text) out.append(QChar(ToUnicode(cp, b)));
    return out;
}

std::string FromQ(const QString& text, CodePage cp) {
    const QByteArray utf8 = text.toUtf8();
    return FromUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), cp);
}

namespace {

QString Breaks(std::string_view text, CodePage cp, QChar with) {
    QString s = ToQ(text, cp);
    s.replace(QLatin1String("\r\n"), QString(with));
    s.replace(QLatin1Char('\r'), with);
    if (with != QLatin1Char('\n')) s.replace(QLatin1Char('\n'), with);
    return s;
}

}  // namespace

QString ToQLinie(std::string_view text, CodePage cp) { return Breaks(text, cp, QLatin1Char('\n')); }

QString ToQJednaLinia(std::string_view text, CodePage cp) { return Breaks(text, cp, QLatin1Char(' ')); }

}  // namespace lurax
