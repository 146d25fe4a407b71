// Typing into the row editor for the gallery's pictures: the text goes into the current
// field, which is then left forwards, and the posted work is let run. Main (GUI) thread only.
#pragma once

#include "estimate/qt/uKosztEdytor.h"

#include <QCoreApplication>

#include <exception>
#include <string>

namespace lurax::galeria {

inline void Czekaj() {
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A refused field keeps the editor where it is: the picture shows that.
inline void Wpisz(TKosztEdytorOkno& e, const std::string& tekst) {
    if (!tekst.empty()) e.UstawTekstKontrolki(tekst);
    try {
        e.Edytor().NastepnePole(true);
    } catch (const std::exception&) {}
    Czekaj();
}

}  // namespace lurax::galeria
