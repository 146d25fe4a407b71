// The estimate window's private messages that carry two numbers and, when sent, an answer:
// the row editor and other windows (the error list, the renumbering dialog) continue the
// window's update actions through them. Posted ones run after the current handler, in
// order; a sent one runs at once and gives its answer back.
// Main (GUI) thread only.
#pragma once

#include "estimate/KosztorysTryby.h"
#include "ui/vcl/FormMessages.h"

#include <QCoreApplication>

#include <cstdint>

namespace lurax {

class TKomunikatKosztorysu : public TFormMessage {
public:
    TKomunikatKosztorysu(TKomunikat k, std::intptr_t wParam, std::intptr_t lParam)
        : TFormMessage(QEvent::Type(QEvent::User + int(k)), wParam), LParamLiczba(lParam) {}
    std::intptr_t LParamLiczba;
    int Wynik = 0;
};

inline void PostKomunikatKosztorysu(QObject* okno, TKomunikat k, std::intptr_t wParam = 0, std::intptr_t lParam = 0) {
    PostFormMessage(okno, new TKomunikatKosztorysu(k, wParam, lParam));
}

// Handles the message at once; its answer (0 when nobody handled it).
inline int SendKomunikatKosztorysu(QObject* okno, TKomunikat k, std::intptr_t wParam = 0, std::intptr_t lParam = 0) {
    TKomunikatKosztorysu m(k, wParam, lParam);
    QCoreApplication::sendEvent(okno, &m);
    return m.Wynik;
}

}  // namespace lurax
