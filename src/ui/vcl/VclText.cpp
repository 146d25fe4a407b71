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

}  // namespace lurax
