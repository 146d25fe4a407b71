// What the window libraries' registration functions share: the owner of a window a request
// creates, and the class whose every request gets a window of its own.
// Main (GUI) thread only.
#pragma once

#include "ui/WindowFactory.h"

#include <functional>

class QObject;

namespace lurax {

// The window that asks, else the main window (the host of the sub-windows), else the
// application.
QObject* WlascicielOkna(const TZadanieOkna& z);

// A class whose windows belong to their openers: a request never goes to an open window.
template <class TOkno>
TKlasaOkna KlasaOknaWlasnego(std::function<TLurForm*(const TZadanieOkna&)> utworz) {
    TKlasaOkna k;
    k.Utworz = std::move(utworz);
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TOkno*>(f) != nullptr; };
    k.Przyjmuje = [](TLurForm*, const TZadanieOkna&) { return false; };
    return k;
}

}  // namespace lurax
