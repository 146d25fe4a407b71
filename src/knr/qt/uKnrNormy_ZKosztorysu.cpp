// The norms window's road from an estimate: the items marked in the estimate window that is
// the transfer source become a new own norm through the paste window.
#include "knr/qt/uKnrNormy_ZKosztorysu.h"

#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Tekst.h"
#include "knr/KnrWklej_Zapis.h"
#include "knr/qt/uKnrWklej.h"
#include "ui/uLurForm.h"
#include "ui/vcl/LurApplication.h"

#include <QScopeGuard>
#include <QTimer>

namespace lurax {

namespace {

const char* const kNicNieZaznaczono = "Nie zaznaczono nic w kosztorysie!";

}  // namespace

bool TKnrNormyZKosztorysu::GdyZrodlo() {
    if (!okno_.InfoWklejWidoczne()) return false;
    // The inputs level is reached inside a level change: the paste window opens after it.
    QTimer::singleShot(0, &forma_, [this] {
        try {
            Otworz();
        } catch (...) {
            LurApplication::HandleException(&forma_, std::current_exception());
        }
    });
    return true;
}

void TKnrNormyZKosztorysu::Otworz() {
    TLurForm* zrodlo = okno_.ZrodloPrzerzutu();
    if (!zrodlo) throw ESafeException(kNicNieZaznaczono);
    // Only the user's own norm can be written: refused before the estimate is asked.
    if (!okno_.KluczNormy().ends_with("+")) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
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
    auto* okno = TLurForm::Create<TKnrWklej>(&forma_);
    auto zwolnij = qScopeGuard([okno] { delete okno; });
    okno->UstawTryb(TKnrWklejDane::kNorma, okno_.SymbolNormy());
    for (TWermatObj* o : SrodkiDoNormy(rodzaj, lista)) okno->DodajWiersz(o);
    // A norm without inputs would bring the paste window back at once.
    if (okno->Dane().Wiersze().empty()) throw ESafeException(kNicNieZaznaczono);
    okno->PokazDoAkceptacji([this](TKnrWklej& w) { Zapisz(w); }, &forma_);
    zwolnij.dismiss();
}

void TKnrNormyZKosztorysu::Zapisz(TKnrWklej& okno) {
    TBusyCursorScope busy;
    TMagazynWlasny* m = MagazynWlasny();
    if (!m) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
    const std::string symbol = okno_.SymbolNormy();
    ZapiszNormeZWklejania(*m, okno.Dane(), okno_.KluczNormy());
    if (TLurForm* zrodlo = okno_.ZrodloPrzerzutu()) zrodlo->PrzerzutWykonany();
    okno_.PokazZapisanaNorme(symbol);
}

}  // namespace lurax
