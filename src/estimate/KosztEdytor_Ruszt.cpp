// The working time of a scaffolding position from the row editor: the calculation list, the
// window's choice of the positions that load the scaffolding, and the answers of the time
// dialog. Main (GUI) thread only.
#include "estimate/KosztEdytor.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Pozycja.h"

#include <cmath>
#include <cstdio>

namespace lurax {

void TKosztEdytor::WyliczRusztowanie() {
    if (!fAktywny || !JestRusztowanie() || !PoleRMS() || !fKosztorys) return;
    // A scaffolding symbol typed in this edit may not have made a list yet.
    if (!fRuszt) NowaListaRusztowania();
    if (!fRuszt) return;
    fRusztWylicz = TRusztLista::CreateKopia(fRuszt->Pozycja(), 0, *fRuszt, *fKosztorys);
    if (fWidok.Shift()) {
        fRusztWylicz->setPozycjaNor(nullptr);
        fRusztWylicz->setIloscNor(1);
    }
    PokazRusztowanie();
}

void TKosztEdytor::PokazRusztowanie() {
    if (!fRusztWylicz) return;
    fAktywny = false;
    WyliczanieRusztowania = true;
    PodOknem = true;
    fWidok.UkryjKontrolke();
    fWidok.WyborRusztowania(1, fRusztWylicz.get());
}

void TKosztEdytor::KoniecRusztowania(bool akceptuj) {
    if (!WyliczanieRusztowania) return;
    WyliczanieRusztowania = false;
    // Active before the window restores its rows: an add gets its temporary row back.
    fAktywny = true;
    if (!akceptuj) {
        PodOknem = false;
        fWidok.WyborRusztowania(2, nullptr);
        fRusztWylicz.reset();
        UstawPole(fPole, false);
        return;
    }
    fWidok.WyborRusztowania(3, fRusztWylicz.get());
    UstawPole(fPole, false);
    // The field just took the keyboard, which clears the flag; the dialog takes it next, and
    // the field must not end the edit when it loses it.
    PodOknem = true;
    std::string symbol = Wartosc(3);
    while (!symbol.empty() && symbol.back() == ' ') symbol.pop_back();
    // Without the dialog nothing was calculated: the edit keeps its list.
    if (!fRusztWylicz || !fWidok.OknoRusztowania(*fRusztWylicz, symbol, NazwaRusztowania)) {
        fRusztWylicz.reset();
        PodOknem = false;
    }
}

void TKosztEdytor::OstrzezenieRusztowania() {
    const TPozycja* p = fRusztWylicz ? fRusztWylicz->PozycjaNor() : nullptr;
    if (!p) return;
    char miejsce[64];
    std::snprintf(miejsce, sizeof miejsce, "[gr:%s poz:%d]", p->Grupa().Symbol().c_str(), p->Numer());
    OkienkoInfo("Uwaga - Sprawdź wielkość rusztowania !"_cp,
                "Określ, zgodnie z projektem organizacji robót,\rwielkość rzeczywiście ustawionego rusztowania.\r"
                "Dopóki jej nie zmienisz, wartość będzie aktualizowana\rzgodnie z ilością/obmiarem w pozycji "_cp +
                    miejsce + ".");
}

void TKosztEdytor::SprawdzCzasRusztowania() {
    if (!fRusztWylicz) return;
    const int cyfry = KontrolkaPola(fPole).Cyfry;
    // The total (sum x size) becomes the quantity: it is what must fit the field.
    if (fRusztWylicz->Ilosc >= std::pow(10.0L, static_cast<Extended>(cyfry)))
        throw ESafeException("Przekroczono dopuszczalną wartość !"_cp);
}

void TKosztEdytor::PrzejmijRusztowanie() {
    PodOknem = false;
    if (!fRusztWylicz) return;
    const Extended ilosc = fRusztWylicz->Ilosc;
    fRuszt = std::move(fRusztWylicz);
    if (fAktywny) fWidok.UstawTekstKontrolki(FixStr(KontrolkaPola(fPole).Dziesietne, ilosc));
}

}  // namespace lurax
