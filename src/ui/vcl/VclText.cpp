/*
 * Converts between the program's byte strings and QString, one character at a time or by way of
 * UTF-8. The plain functions take a code page; the KodWewn ones first translate between the
 * internal letter code and cp1250, and let a small table of extra characters override the code
 * page. The line break variants run the converted string through one shared helper. Paths bypass
 * all of this and stay UTF-8.
 */
#include "ui/vcl/VclText.h"

#include "core/ext_Kody.h"

namespace lurax {

QString ToQ(std::string_view text, CodePage cp) {
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    // One byte gives one QChar, so a position in the text is the same position in the string.
    for (unsigned char b : text) out.append(QChar(ToUnicode(cp, b)));
    return out;
}

std::string FromQ(const QString& text, CodePage cp) {
    const QByteArray utf8 = text.toUtf8();
    return FromUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), cp);
}

namespace {

QString Breaks(QString s, QChar with) {
    // CR LF must go first: replaced singly, its two characters would give two breaks. With a
    // blank, "a", CR LF, "b" becomes "a b".
    s.replace(QLatin1String("\r\n"), QString(with));
    s.replace(QLatin1Char('\r'), with);
    if (with != QLatin1Char('\n')) s.replace(QLatin1Char('\n'), with);
    return s;
}

}  // namespace

QString ToQLinie(std::string_view text, CodePage cp) { return Breaks(ToQ(text, cp), QLatin1Char('\n')); }

QString ToQJednaLinia(std::string_view text, CodePage cp) { return Breaks(ToQ(text, cp), QLatin1Char(' ')); }

QString ToQKodWewnLinie(std::string_view text) { return Breaks(ToQKodWewn(text), QLatin1Char('\n')); }

QString ToQKodWewnJednaLinia(std::string_view text) { return Breaks(ToQKodWewn(text), QLatin1Char(' ')); }

QString ToQKodWewn(std::string_view text) {
    QString out;
    for (unsigned char b : ZKoduWewn(text)) {
        char16_t u = ToUnicode(CodePage::Cp1250, b);
        // The table is searched after the code page lookup and wins over it, here and in
        // FromQKodWewn, so the extra characters survive the way there and back.
        for (const auto& x : kZnakiDodatkoweKoduWewn)
            if (x.Cp1250 == b) u = x.Unicode;
        out.append(QChar(u));
    }
    return out;
}

std::string FromQKodWewn(const QString& text) {
    std::string cp;
    for (QChar c : text) {
        int b = FromUnicode(CodePage::Cp1250, c.unicode());
        for (const auto& x : kZnakiDodatkoweKoduWewn)
            if (x.Unicode == c.unicode()) b = x.Cp1250;
        // The loop sees UTF-16 units, so a character stored as a surrogate pair becomes two
        // question marks.
        cp += b < 0 || c.isSurrogate() ? '?' : char(b);
    }
    return NaKodWewn(cp);
}

QString ToQSciezka(std::string_view path) {
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

std::string FromQSciezka(const QString& text) { return text.toStdString(); }

bool ZnakZachowany(char16_t ch, bool kodWewn) {
    // FromUnicode answers with a negative number for a character the code page lacks.
    if (FromUnicode(CodePage::Cp1250, ch) >= 0) return true;
    if (kodWewn)
        for (const auto& x : kZnakiDodatkoweKoduWewn)
            if (x.Unicode == ch) return true;
    return false;
}

}  // namespace lurax
