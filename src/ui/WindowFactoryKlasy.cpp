/*
 * Finds an owner for a requested window by falling through three candidates, the last being the
 * application object.
 */
#include "ui/WindowFactoryKlasy.h"

#include "ui/IChildHost.h"
#include "ui/uLurForm.h"

#include <QApplication>

namespace lurax {

QObject* WlascicielOkna(const TZadanieOkna& z) {
    if (z.Zrodlo) return z.Zrodlo;
    if (auto* host = dynamic_cast<QObject*>(ChildHost())) return host;
    return qApp;
}

}  // namespace lurax
