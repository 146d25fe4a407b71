// The row messages the row editor sends its estimate window after a commit: the content
// check of a position (0x81A: parameter 3 asks whether the position needs its content and
// is answered 0, 1 or 2 in `Wynik`; 1 expands it) and the move to the next row in the
// single-field modes (0x81F number, 0x820 type, 0x821 period quantity, with the key that
// moves). The window's update actions handle them.
// Main (GUI) thread only.
#pragma once

#include "estimate/KosztorysTryby.h"
#include "ui/vcl/FormMessages.h"

#include <QCoreApplication>

namespace lurax {

class TKomunikatWiersza : public TFormMessage {
public:
    TKomunikatWiersza(QEvent::Type typ, std::intptr_t parametr, int klawisz)
        : TFormMessage(typ, parametr), Klawisz(klawisz) {}
    int Klawisz;  // a Qt key (Up, Down), 0 when none
    std::intptr_t Wynik = 0;
};

inline QEvent::Type TypKomunikatu(TKomunikat k) { return QEvent::Type(QEvent::User + int(k)); }

// Handled at once; the window's answer (0 when it does not handle the message).
inline std::intptr_t WyslijKomunikatWiersza(QObject& okno, TKomunikat k, std::intptr_t parametr, int klawisz) {
    TKomunikatWiersza m(TypKomunikatu(k), parametr, klawisz);
    QCoreApplication::sendEvent(&okno, &m);
    return m.Wynik;
}

}  // namespace lurax
