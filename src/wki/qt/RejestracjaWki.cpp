/*
 * Tells the window factory how to create each of the three table windows, how to recognise an open
 * one, and whether an open one can take a new request.
 */
#include "wki/qt/RejestracjaWki.h"

#include "ui/IChildHost.h"
#include "ui/WindowFactory.h"
#include "wki/qt/uWkiInw.h"

#include <typeinfo>

namespace lurax {

namespace {

template <class T>
void Zarejestruj(const char* nazwa) {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        QObject* owner = z.Zrodlo ? static_cast<QObject*>(z.Zrodlo) : nullptr;
        if (!owner && ChildHost()) owner = ChildHost()->ClientPanel();
        T* f = TLurForm::Create<T>(owner);
        // Called before show so that the window first appears with its choice panel.
        f->PokazWybor();
        f->show();
        return f;
    };
    // Compares the exact dynamic type; the null test comes first because typeid of a dereferenced
    // null pointer throws.
    k.JestKlasy = [](TLurForm* f) { return f && typeid(*f) == typeid(T); };
    k.Przyjmuje = [](TLurForm* f, const TZadanieOkna&) {
        auto* w = dynamic_cast<TWki*>(f);
        return w && w->WolneDoWyboru();
    };
    WindowFactory().Zarejestruj(nazwa, k);
}

}  // namespace

void RejestrujOknaWki() {
    Zarejestruj<TWkiInw>("TWkiInw");
    Zarejestruj<TWkiPkrb>("TWkiPkrb");
    Zarejestruj<TWkiPkpp>("TWkiPkpp");
}

}  // namespace lurax
