/*
 * Records a mode change with its start time and hands out the planned mode once, clearing the
 * plan.
 */
#include "estimate/qt/uKosztorys_Tryb.h"

#include <QDateTime>

namespace lurax {

int TKosztorysTryb::Zmien(int tryb) {
    const int stary = tryb_;
    tryb_ = tryb;
    poczatek_ = QDateTime::currentMSecsSinceEpoch();
    return stary;
}

int TKosztorysTryb::WezZaplanowany() {
    const int t = nastepny_;
    nastepny_ = kBezZmiany;
    return t;
}

}  // namespace lurax
