// The viewer's class in the window factory: what the main window's hidden "WermatReader"
// entry asks for.
#include "estimate/dialogs/viewer/uWermatReader.h"

#include "engine/Wermat2.h"
#include "engine/WermatMgr.h"
#include "ui/IChildHost.h"
#include "ui/WindowFactoryKlasy.h"

#include <memory>

namespace lurax {

namespace {

TWermatMgr* MenedzerOkna(TLurForm* okno) {
    const auto& menedzer = UslugiWermatReader().Menedzer;
    TWermatMgr* m = okno && menedzer ? menedzer(okno) : nullptr;
    return m && (m->JestWermatTymczasowy() || m->JestWermat()) ? m : nullptr;
}

TLurForm* Utworz(const TZadanieOkna& z) {
    TWermatMgr* mgr = MenedzerOkna(z.Zrodlo);
    // A window without an estimate: the main window asks for a file instead.
    if (z.Zrodlo && !mgr) return nullptr;
    // Created by the main window, not as the estimate window's sub-window; freed again when
    // the display cannot be made.
    std::unique_ptr<TWermatReader> f(TLurForm::Create<TWermatReader>(dynamic_cast<QObject*>(ChildHost())));
    if (!mgr) {
        f->PokazPlik(z.Plik);
    } else if (mgr->JestWermatTymczasowy()) {
        f->Pokaz(mgr->getWermatTymczasowy(), z.Zrodlo->Caption() + " (WermatTemp)");
    } else {
        f->Pokaz(mgr->getWermat(), z.Zrodlo->Caption() + " (Wermat)");
    }
    f->show();
    return f.release();
}

}  // namespace

void RejestrujOknaPodgladuKosztorysu() {
    // Every request gets a window of its own: two estimates are compared side by side.
    WindowFactory().Zarejestruj("TWermatReader", KlasaOknaWlasnego<TWermatReader>(Utworz));
}

}  // namespace lurax
