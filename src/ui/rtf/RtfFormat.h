// Our own properties of QTextDocument formats that the RTF codec and the rich-text control
// share: protected and hidden characters, the kept bytes of a picture, and the justified
// alignment kept while the control shows justified paragraphs left-aligned.
// Main (GUI) thread, or any thread on a document of its own.
#pragma once

#include <QTextFormat>

namespace lurax::rtf {

enum : int {
    kChronione = QTextFormat::UserProperty + 0x5120,  // bool, character
    kUkryte,                                          // bool, character
    kObrazDane,                                       // QByteArray, image: the picture as read
    kObrazSlowo,                                      // QString, image: RTF type word ("pngblip")
    kObrazPikseleX,                                   // int, image: \picw as read
    kObrazPikseleY,                                   // int, image: \pich as read
    kWyjustowany,                                     // bool, block: justified, shown left
};

inline bool Chronione(const QTextCharFormat& f) { return f.boolProperty(kChronione); }
inline bool Ukryte(const QTextCharFormat& f) { return f.boolProperty(kUkryte); }

// Protection is a property only: the control enforces it.
inline void UstawChronione(QTextCharFormat& f, bool on) {
    if (on) f.setProperty(kChronione, true);
    else f.clearProperty(kChronione);
}

// Qt has no hidden characters: hidden text is drawn transparent, tiny and squeezed, so that
// it takes next to no room, and the writer knows it by the property.
inline void UstawUkryte(QTextCharFormat& f, bool on) {
    if (on) {
        f.setProperty(kUkryte, true);
        f.setForeground(Qt::transparent);
        f.setFontPointSize(1);
        f.setFontStretch(1);
        f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        f.setFontLetterSpacing(-1);
        f.setFontUnderline(false);
    } else {
        f.clearProperty(kUkryte);
    }
}

}  // namespace lurax::rtf
