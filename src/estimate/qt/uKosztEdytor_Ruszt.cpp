// The row editor's scaffolding calculation in the estimate window: the window's choice of
// positions (message 0x82E) and the time dialog through the window factory, whose answers
// go back to the editor while it lives. Main (GUI) thread only.
#include "estimate/qt/uKosztEdytor.h"

#include "estimate/KosztDM.h"
#include "estimate/ZadaniaPozycji.h"
#include "ui/uLurForm.h"
#include "ui/WindowFactory.h"

namespace lurax {

void TKosztEdytorOkno::WyborRusztowania(int parametr, TRusztLista* lista) {
    fOkno.WyborRusztowaniaEdytora(parametr, lista);
}

bool TKosztEdytorOkno::OknoRusztowania(TRusztLista& lista, const std::string& symbol, const std::string& nazwa) {
    const TKlasaOkna* klasa = WindowFactory().Klasa("TKosztRusztowanie");
    if (!klasa || !klasa->Utworz) return false;
    std::weak_ptr<int> zycie = fZycie;
    auto edytor = [this, zycie](void (TKosztEdytor::*f)()) {
        return [this, zycie, f] {
            if (!zycie.expired()) (fEdytor.get()->*f)();
        };
    };
    TZadanieRusztowania z;
    z.Lista = &lista;
    z.Symbol = symbol;
    z.Nazwa = nazwa;
    z.KosztDM = fOkno.DaneKatalogow();
    z.OnInit = edytor(&TKosztEdytor::OstrzezenieRusztowania);
    z.OnAccept = edytor(&TKosztEdytor::SprawdzCzasRusztowania);
    z.OnPoAkceptacji = edytor(&TKosztEdytor::PrzejmijRusztowanie);
    z.OnPoAnulowaniu = edytor(&TKosztEdytor::PokazRusztowanie);
    TZadanieOkna zad;
    zad.Zrodlo = &fForma;
    zad.Dane = z;
    try {
        return klasa->Utworz(zad) != nullptr;
    } catch (const std::exception& e) {
        PokazBlad(e);
        return false;
    }
}

}  // namespace lurax
