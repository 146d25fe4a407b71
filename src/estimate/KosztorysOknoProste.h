// A stand-in for the estimate window where only the grid's rows are wanted (the maintainers'
// tools, the gallery, the benchmarks): an estimate open, nothing docked, nothing settled,
// no editor, the default palette. Main (GUI) thread only.
#pragma once

#include "estimate/KosztorysOkno.h"

namespace lurax {

class TKosztorysOknoProste : public IKosztorysOkno {
public:
    explicit TKosztorysOknoProste(TWermat2* k = nullptr) : K(k) {}

    TWermat2* K;
    TDokowanieOkna Dok;
    TStanZaznaczania Stan;
    TKoloryKosztorysu Kol;
    int WierszEdytora = -1;

    TWermat2* Kosztorys() override { return K; }
    TWermatMgr* Menedzer() override { return nullptr; }
    int Tryb() const override { return K ? 0 : 32; }
    bool Rozliczanie() const override { return false; }
    bool OknoSamouczka() const override { return false; }
    bool Aktywne() const override { return true; }
    TDokowanieOkna Dokowanie() const override { return Dok; }
    TStanZaznaczania& Zaznaczanie() override { return Stan; }
    bool ZrodloKopiiWolne() const override { return true; }
    void UstawZrodloKopii() override {}
    bool EdytorRysujeWiersz(int) const override { return false; }
    bool CzyWierszEdytowany(int row) const override { return row == WierszEdytora; }
    bool EdytorOpisuOtwarty(int) const override { return false; }
    const TKoloryKosztorysu& Kolory() const override { return Kol; }
    bool FazaPulsu() const override { return false; }
    bool PodsumowaniaPozI() const override { return true; }
    void OdswiezStan() override {}
    void OdswiezKolory() override {}
    void PokazLinieSkladnika(int) override {}
    TKosztDM* DaneKatalogow() override { return nullptr; }
    TKosztorysWiersze* WierszeOkna() override { return nullptr; }
    bool BledyIgnorowane() const override { return false; }
    void UstawIgnorujBledy(bool) override {}
    void UstawAutozapis() override {}
    void PoziomyAnulowane() override {}
    void PoziomyOdrzucone() override {}
    void AkceptujWybor() override {}
    void AnulujWybor() override {}
};

}  // namespace lurax
