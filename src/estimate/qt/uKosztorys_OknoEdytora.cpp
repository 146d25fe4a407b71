/*
 * Answers the row editor's requests by passing them to the window, its model, or the parts for
 * editing and composition, and keeps no state of its own. What it records goes into the shared
 * model: the edited row, the active editor and whether the editor started a scaffolding choice. An
 * add inserts a temporary row first and removes it through the matching call; the steps after a
 * commit or a withdrawn line belong to the editing part.
 */
#include "estimate/qt/uKosztorys_OknoEdytora.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/qt/uKosztorys_Edycja.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Model.h"
#include "estimate/qt/uKosztorys_Sklad.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "ui/grid/LurGrid.h"

namespace lurax {

TWermat2* TKosztorysOknoEdytora::Kosztorys() { return okno_.Kosztorys(); }
TWermatMgr* TKosztorysOknoEdytora::Menedzer() { return okno_.Menedzer(); }
TKosztDM* TKosztorysOknoEdytora::DaneKatalogow() { return m_.DM.get(); }
bool TKosztorysOknoEdytora::Rozliczanie() const { return m_.Rozliczanie; }
bool TKosztorysOknoEdytora::OknoSamouczka() const { return m_.Szkolka; }
const TKoloryKosztorysu& TKosztorysOknoEdytora::Kolory() const { return okno_.Kolory(); }
TKosztWymiary& TKosztorysOknoEdytora::WymiaryWierszy() { return m_.Wiersze->Wymiary(); }

// The temporary row of an add stands under the editor until it is written or dropped.
void TKosztorysOknoEdytora::WstawWierszEdytora(int wiersz, TRodzajWiersza rodzaj) {
    m_.Wiersze->WstawWiersz(wiersz, rodzaj);
    m_.WierszEdytowany = wiersz;
}

void TKosztorysOknoEdytora::UsunWierszEdytora() {
    // Deletes the grid's current row, not the remembered one, so the cursor must still be on the
    // temporary row. The value -1 stands for no edited row.
    m_.K.grid->DeleteCurrentRow();
    m_.WierszEdytowany = -1;
}

TWermatObj* TKosztorysOknoEdytora::IdzDoWierszaRodzaju(bool wstecz, TRodzajWiersza rodzaj) {
    m_.Wiersze->IdzDoWiersza(wstecz, rodzaj);
    TRodzajWiersza r = rwNull;
    TWermatObj* o = nullptr;
    m_.Wiersze->RodzajWiersza(m_.K.grid->Row(), r, o);
    // The move may end on another kind of row, so the kind is read back: asking for `rwPozycja`
    // and landing on `rwPozOpis` gives null.
    return r == rodzaj ? o : nullptr;
}

void TKosztorysOknoEdytora::PrzebudujDoObiektu(TWermatObj* obiekt) {
    // The change is announced before the search, because the object's row is looked up among the
    // updated rows.
    m_.ZmianaKosztorysu();
    m_.Wiersze->SzukajWiersza(obiekt, false);
}

void TKosztorysOknoEdytora::WierszZmieniony(int row) { m_.ZmianaWiersza(row); }
void TKosztorysOknoEdytora::OdswiezStan() { okno_.OdswiezStan(); }
void TKosztorysOknoEdytora::UzyjEdytora(IKosztEdytor* edytor) { m_.Edytor = edytor; }

bool TKosztorysOknoEdytora::PoZatwierdzeniuEdytora(int tryb, TWermatObj* obiekt, bool otworzSkladniki) {
    return edycja_.PoZatwierdzeniu(tryb, obiekt, otworzSkladniki);
}

void TKosztorysOknoEdytora::PoCofnieciuLiniiEdytora(TWermatObj* obiekt, int kontynuacja) {
    edycja_.PoCofnieciuLinii(obiekt, kontynuacja);
}

// The window's Enter and Esc end a choice the editor started through the editor.
void TKosztorysOknoEdytora::WyborRusztowaniaEdytora(int parametr, TRusztLista* lista) {
    // Only parameter 1 marks the choice as the editor's; another value clears the mark. It is set
    // before the composition part acts.
    m_.RusztowanieEdytora = parametr == 1;
    sklad_.WyborRusztowania(parametr, lista);
}

}  // namespace lurax
