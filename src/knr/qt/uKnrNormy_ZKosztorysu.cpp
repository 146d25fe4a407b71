// The norms window's road from an estimate: the items marked in the estimate window that is
// the transfer source become a new own norm through the paste window.
#include "knr/qt/uKnrNormy.h"

#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Tekst.h"
#include "knr/KnrWklej_Zapis.h"
#include "knr/qt/uKnrWklej.h"
#include "ui/IChildHost.h"
#include "ui/edit/LurNorma.h"
#include "ui/vcl/LurApplication.h"

#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

namespace lurax {

namespace {

const char* const kNicNieZaznaczono = "Nie zaznaczono nic w kosztorysie!";

}  // namespace

bool TKnrNormy::NormaZKosztorysuGdyZrodlo() {
    if (!lblInfoWklej || lblInfoWklej->isHidden()) return false;
    // The inputs level is reached inside a level change: the paste window opens after it.
    QTimer::singleShot(0, this, [this] {
        try {
            NormaZKosztorysu();
        } catch (...) {
            LurApplication::HandleException(this, std::current_exception());
        }
    });
    return true;
}

void TKnrNormy::NormaZKosztorysu() {
    TLurForm* zrodlo = Host() ? Host()->ZrodloKopii() : nullptr;
    if (!zrodlo) throw ESafeException(kNicNieZaznaczono);
    // Only the user's own norm can be written: refused before the estimate is asked.
    if (!KluczNormy().ends_with("+")) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
    bool pojedynczy = false;
    std::uint8_t rodzaj = 0;
    try {
        rodzaj = zrodlo->PrzerzutSprawdz(pojedynczy, true);
    } catch (const EAbort&) {
        throw ESafeException(kNicNieZaznaczono);
    }
    if (rodzaj != 4 && rodzaj != 5)
        throw ESafeException("Zmień zaznaczenie w kosztorysie\r(najwyżej pojedyncze pozycje/nakłady)"_cp);
    TBusyCursorScope busy;
    TPrzerzutLista lista;
    zrodlo->PrzerzutPobierz(rodzaj, lista);
    auto* okno = TLurForm::Create<TKnrWklej>(this);
    auto zwolnij = qScopeGuard([okno] { delete okno; });
    okno->UstawTryb(TKnrWklejDane::kNorma, edSymbol->Text());
    for (TWermatObj* o : SrodkiDoNormy(rodzaj, lista)) okno->DodajWiersz(o);
    // A norm without inputs would bring the paste window back at once.
    if (okno->Dane().Wiersze().empty()) throw ESafeException(kNicNieZaznaczono);
    okno->PokazDoAkceptacji([this](TKnrWklej& w) { ZapiszNormeZKosztorysu(w); }, this);
    zwolnij.dismiss();
}

void TKnrNormy::ZapiszNormeZKosztorysu(TKnrWklej& okno) {
    TBusyCursorScope busy;
    TMagazynWlasny* m = MagazynWlasny();
    if (!m) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
    const std::string symbol = edSymbol->Text();
    ZapiszNormeZWklejania(*m, okno.Dane(), KluczNormy());
    if (TLurForm* zrodlo = Host() ? Host()->ZrodloKopii() : nullptr) zrodlo->PrzerzutWykonany();
    zbiorNor->KasujIndeks(symbol, true);
    ZrodloZmiany = 1;
    ZmienTryb(TZbNorm::kNormy, symbol);
}

}  // namespace lurax
