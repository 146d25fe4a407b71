// The estimate window's sub-windows: the other families' windows opened for the estimate and
// the view of the estimate that may stand over the window.
#include "estimate/qt/uKosztorys_Podokna.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/qt/uKosztorys_Widok.h"
#include "ui/WindowFactory.h"
#include "ui/uLurForm.h"

namespace lurax {

TLurForm* TKosztorysPodokna::Otworz(const std::string& klasa, std::any dane) {
    const TKlasaOkna* k = WindowFactory().Klasa(klasa);
    if (!k || !k->Utworz) return nullptr;
    TZadanieOkna z;
    z.Zrodlo = &forma_;
    z.Dane = std::move(dane);
    return k->Utworz(z);
}

IWidokKosztorysu* TKosztorysPodokna::Widok() const { return dynamic_cast<IWidokKosztorysu*>(forma_.SubForm()); }

void TKosztorysPodokna::KosztorysZmieniony() {
    IWidokKosztorysu* w = Widok();
    TWermat2* k = okno_.Kosztorys();
    if (w && k) w->KosztorysZmieniony(*k);
}

// A view of the estimate gives back what it borrowed (the limit's print options) while the
// estimate is still there: freeing a window sends it no close.
void TKosztorysPodokna::Usun() {
    if (IWidokKosztorysu* w = Widok(); w && okno_.Kosztorys()) w->KosztorysZamykany();
    delete forma_.SubForm();
}

}  // namespace lurax
