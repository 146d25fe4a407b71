// The estimate window's private messages that carry two numbers and, when sent, an answer:
// the row editor and other windows (the error list, the renumbering dialog) continue the
// window's update actions through them. Posted ones run after the current handler, in
// order, before the keys typed after them; a sent one runs at once and gives its answer back.
// Main (GUI) thread only.
#pragma once

#include "estimate/KosztorysTryby.h"
#include "ui/OtworzPoKlawiszu.h"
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

// Handles the message at once; its answer (0 when nobody handled it).
inline int SendKomunikatKosztorysu(QObject* okno, TKomunikat k, std::intptr_t wParam = 0, std::intptr_t lParam = 0) {
    TKomunikatKosztorysu m(k, wParam, lParam);
    QCoreApplication::sendEvent(okno, &m);
    return m.Wynik;
}

// Handles the message after the current handler. The keys typed meanwhile wait for it: a key
// of the same burst that opens a question (Esc asking to close the estimate, a delete) would
// otherwise run the message from the question's own loop, on the rows behind it, and the
// answer would find them changed. Nothing runs when the window is gone by then.
inline void PostKomunikatKosztorysu(QObject* okno, TKomunikat k, std::intptr_t wParam = 0, std::intptr_t lParam = 0) {
    OtworzPoKlawiszu(okno, [okno, k, wParam, lParam] { SendKomunikatKosztorysu(okno, k, wParam, lParam); });
}

}  // namespace lurax
