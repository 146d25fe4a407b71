// The composite elements window's road from an estimate: the groups and items marked in the
// estimate window that is the transfer source become a new own element through the paste
// window.
#include "knr/qt/uKnrNScal.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Czekanie.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "knr/KnrWklej_Zapis.h"
#include "knr/qt/uKnrWklej.h"
#include "ui/IChildHost.h"

#include <QScopeGuard>

namespace lurax {

// Only fills and shows the paste window. Nothing is stored until its acceptance calls
// ZapiszZWklejania.
void TKnrNScal::ZPozycjiKosztorysu(const std::string& symbol) {
    TLurForm* zrodlo = Host() ? Host()->ZrodloKopii() : nullptr;
    bool pojedynczy = false;
    std::uint8_t rodzaj = 0;
    try {
        // Joins the path of an aborted check, so a missing source window and an empty marking give
        // the same message.
        if (!zrodlo) Abort();
        rodzaj = zrodlo->PrzerzutSprawdz(pojedynczy, true);
    } catch (const EAbort&) {
        throw ESafeException("Nie zaznaczono nic w kosztorysie!");
    }
    if (rodzaj < 2 || rodzaj > 4)
        throw ESafeException("Zmień zaznaczenie w kosztorysie\r(tylko całe grupy, ewentualnie pozycje)"_cp);
    TBusyCursorScope busy;
    TPrzerzutLista lista;
    zrodlo->PrzerzutPobierz(rodzaj, lista);
    auto* okno = TLurForm::Create<TKnrWklej>(this);
    // Deletes the window if filling or showing it throws; dismiss comes last, once the window is
    // shown.
    auto zwolnij = qScopeGuard([okno] { delete okno; });
    okno->UstawTryb(TKnrWklejDane::kElement, symbol);
    auto* jeden = lista.size() == 1 ? static_cast<TWermatObj*>(lista.front()) : nullptr;
    auto* pozycja = dynamic_cast<TPozycja*>(jeden);
    // A single group or merged item is added through its content; otherwise each object is added
    // as an item. Two marked groups therefore take the second road.
    if (jeden && (dynamic_cast<TGrupa*>(jeden) || (pozycja && pozycja->JestScalona()))) {
        okno->DodajZawartosc(jeden);
    } else {
        for (void* o : lista) okno->DodajPozycje(static_cast<TWermatObj*>(o));
    }
    okno->PokazDoAkceptacji([this](TKnrWklej& w) { ZapiszZWklejania(w); }, this);
    zwolnij.dismiss();
}

void TKnrNScal::ZapiszZWklejania(TKnrWklej& okno) {
    TBusyCursorScope busy;
    const std::string symbol = okno.Dane().Symbol();
    ZapiszElementZWklejania(Magazyn(), okno.Dane(), KluczNScal(symbol));
    // The source is looked up again, because it may have been closed while the paste window
    // waited.
    if (TLurForm* zrodlo = Host() ? Host()->ZrodloKopii() : nullptr) zrodlo->PrzerzutWykonany();
    zbiorNorS_->KasujIndeks(symbol, true);
    UstawPoziom(kNScElement, symbol);
}

}  // namespace lurax
