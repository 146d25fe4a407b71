/*
 * Registers four windows with the window factory, so other code can open them by class name and a
 * `TZadanieOkna` alone. A request reaches the stored lambda, which picks the owner, creates the
 * window, hands over what the request carries and shows it last. The menu and the sending window
 * belong to the window that asked, the printout window to the main window, and the preview to
 * either.
 */
#include "print/qt/estimate/RejestracjaWydrukowKosztorysu.h"

#include "core/Exceptions.h"
#include "print/Wydruki.h"
#include "print/qt/EmfViewer.h"
#include "print/qt/estimate/KosztorysWydruki.h"
#include "print/qt/estimate/WidokWydrukow.h"
#include "print/qt/estimate/uKosztDrukMenu.h"
#include "print/qt/estimate/uKosztWydruk.h"
#include "print/qt/estimate/uWydrukiPodglad.h"
#include "print/qt/estimate/uWydrukiWyslij.h"
#include "ui/IChildHost.h"
#include "ui/WindowFactory.h"

#include <QScopeGuard>

namespace lurax {

namespace {

// Creates, sets up and shows; a window whose set-up fails is freed before the error passes.
template <class T, class F>
TLurForm* Utworz(QObject* owner, F&& ustaw) {
    T* f = TLurForm::Create<T>(owner);
    // The guard covers set-up code that throws, as `Pokaz` of the print menu does without an
    // estimate; the exception then passes on and no half-built window stays behind.
    auto zwolnij = qScopeGuard([f] { delete f; });
    ustaw(*f);
    zwolnij.dismiss();
    return f;
}

// Windows owned by the main window (the host of the child windows).
QObject* GlowneOkno() { return dynamic_cast<QObject*>(ChildHost()); }

template <class T>
void Zarejestruj(const char* nazwa, std::function<TLurForm*(const TZadanieOkna&)> utworz) {
    TKlasaOkna k;
    k.Utworz = std::move(utworz);
    // A null window gives false here too, since a `dynamic_cast` of null is null.
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<T*>(f) != nullptr; };
    WindowFactory().Zarejestruj(nazwa, k);
}

}  // namespace

void RejestrujOknaWydrukowKosztorysu() {
    Zarejestruj<TKosztDrukMenu>("TKosztDrukMenu", [](const TZadanieOkna& z) {
        return Utworz<TKosztDrukMenu>(z.Zrodlo, [](TKosztDrukMenu& f) { f.Pokaz(); });
    });
    Zarejestruj<TKosztWydruk>("TKosztWydruk", [](const TZadanieOkna& z) {
        // The pointer form of `any_cast` gives null instead of throwing when `Dane` holds
        // something else; the window then gets number 1.
        const auto* d = std::any_cast<TZadanieOknaWydruku>(&z.Dane);
        return Utworz<TKosztWydruk>(GlowneOkno(), [&](TKosztWydruk& f) {
            f.Ustaw(z.Zrodlo, d ? d->Numer : 1);
            f.show();
        });
    });
    Zarejestruj<TWydrukiPodglad>("TWydrukiPodglad", [](const TZadanieOkna& z) {
        QObject* owner = z.Zrodlo ? static_cast<QObject*>(z.Zrodlo) : GlowneOkno();
        return Utworz<TWydrukiPodglad>(owner, [&](TWydrukiPodglad& f) {
            // An empty shared pointer counts as no printout, so sending stays as the window set
            // it.
            if (const auto* w = std::any_cast<std::shared_ptr<TWydruk>>(&z.Dane); w && *w) {
                f.Wydruk = *w;
                f.MoznaWysylac = true;
            }
            f.PlikWydruku = z.Plik;
            if (z.Tryb == kPodgladOtworz) f.MoznaOtwierac = f.MoznaWysylac = true;
            // The page width the other windows ask for is the view between the page's
            // height and its width.
            if (z.Tryb == kPodgladSzerokoscStrony) f.widok->wydPodglad->SetZoomLevel(TEmfZoomLevel::zoomPageAvg);
            // An empty title keeps the caption the window already has.
            if (!z.Tytul.empty()) f.SetCaption(z.Tytul);
            f.show();
        });
    });
    Zarejestruj<TWydrukiWyslij>("TWydrukiWyslij", [](const TZadanieOkna& z) {
        return Utworz<TWydrukiWyslij>(z.Zrodlo, [](TWydrukiWyslij& f) {
            f.Ustaw();
            f.show();
        });
    });
}

}  // namespace lurax
