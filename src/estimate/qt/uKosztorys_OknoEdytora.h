// What the row editor's controls (`TKosztEdytorOkno`) ask of the estimate window, answered
// from the window's model and the parts that own the steps after a commit
// (`TKosztorysOknoEdytora`): the open estimate, the grid's rows, the temporary row of an add
// and the scaffolding choice. The window builds one with its parts and hands it to the
// controls. Main (GUI) thread only.
#pragma once

#include "estimate/qt/uKosztEdytor_Okno.h"

namespace lurax {

class IKosztorysOkno;
class TKosztorysEdycja;
class TKosztorysSklad;
class TModelKosztorysu;

class TKosztorysOknoEdytora : public IOknoEdytoraWierszy {
public:
    TKosztorysOknoEdytora(TModelKosztorysu& m, IKosztorysOkno& okno, TKosztorysEdycja& edycja, TKosztorysSklad& sklad)
        : m_(m), okno_(okno), edycja_(edycja), sklad_(sklad) {}
    TKosztorysOknoEdytora(const TKosztorysOknoEdytora&) = delete;
    TKosztorysOknoEdytora& operator=(const TKosztorysOknoEdytora&) = delete;

    TWermat2* Kosztorys() override;
    TWermatMgr* Menedzer() override;
    TKosztDM* DaneKatalogow() override;
    bool Rozliczanie() const override;
    bool OknoSamouczka() const override;
    const TKoloryKosztorysu& Kolory() const override;
    TKosztWymiary& WymiaryWierszy() override;
    void WstawWierszEdytora(int wiersz, TRodzajWiersza rodzaj) override;
    void UsunWierszEdytora() override;
    TWermatObj* IdzDoWierszaRodzaju(bool wstecz, TRodzajWiersza rodzaj) override;
    void PrzebudujDoObiektu(TWermatObj* obiekt) override;
    void WierszZmieniony(int row) override;
    void OdswiezStan() override;
    void UzyjEdytora(IKosztEdytor* edytor) override;
    bool PoZatwierdzeniuEdytora(int tryb, TWermatObj* obiekt, bool otworzSkladniki) override;
    void PoCofnieciuLiniiEdytora(TWermatObj* obiekt, int kontynuacja) override;
    void WyborRusztowaniaEdytora(int parametr, TRusztLista* lista) override;

private:
    TModelKosztorysu& m_;
    IKosztorysOkno& okno_;
    TKosztorysEdycja& edycja_;
    TKosztorysSklad& sklad_;
};

}  // namespace lurax
