// The paste window with the window factory: it is made by the window that writes what it
// lists, so a request runs that window's road from the estimate.
#include "knr/qt/uKnrNScal.h"
#include "knr/qt/uKnrNormy.h"
#include "knr/qt/uKnrWklej.h"

#include "ui/WindowFactory.h"

namespace lurax {

void RejestrujOknoWklejania() {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        if (auto* s = dynamic_cast<TKnrNScal*>(z.Zrodlo)) {
            s->ZPozycjiKosztorysu(z.Symbol);
            return s->SubForm();
        }
        if (auto* n = dynamic_cast<TKnrNormy*>(z.Zrodlo)) {
            n->NormaZKosztorysu();
            return n->SubForm();
        }
        return nullptr;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TKnrWklej*>(f) != nullptr; };
    k.Przyjmuje = [](TLurForm*, const TZadanieOkna&) { return false; };
    WindowFactory().Zarejestruj("TKnrWklej", k);
}

}  // namespace lurax
