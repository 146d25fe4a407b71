// What the row editor's controls (`TKosztEdytorOkno`, uKosztEdytor.h) ask of the estimate
// window that holds them: the open estimate, the grid's rows and the steps after a commit.
// The window implements `IOknoEdytoraWierszy` privately; this header is small so that the
// window's header can name it without the controls. Main (GUI) thread only.
#pragma once

#include "estimate/KosztWymiary.h"

namespace lurax {

class IKosztEdytor;
class TKosztDM;
class TRusztLista;
class TWermat2;
class TWermatMgr;
class TWermatObj;
struct TKoloryKosztorysu;

// What the row editor's controls ask of the estimate window.
class IOknoEdytoraWierszy {
public:
    virtual ~IOknoEdytoraWierszy() = default;

    // ---- what is open
    // The open estimate (nullptr while none is open), its manager and the catalogues' data
    // module the editor checks its symbols in.
    virtual TWermat2* Kosztorys() = 0;
    virtual TWermatMgr* Menedzer() = 0;
    virtual TKosztDM* DaneKatalogow() = 0;
    // A settlement window; the assistant's tutorial window; the grid's colours.
    virtual bool Rozliczanie() const = 0;
    virtual bool OknoSamouczka() const = 0;
    virtual const TKoloryKosztorysu& Kolory() const = 0;

    // ---- the grid's rows
    // The row layout the edited fields are placed by.
    virtual TKosztWymiary& WymiaryWierszy() = 0;
    // The temporary row of an add, inserted at `wiersz` or taken out again (the grid's current
    // row); the grid row under the editor follows.
    virtual void WstawWierszEdytora(int wiersz, TRodzajWiersza rodzaj) = 0;
    virtual void UsunWierszEdytora() = 0;
    // Moves to the next (previous) row of the kind; the object of the row reached when that row
    // is of the kind, else nullptr.
    virtual TWermatObj* IdzDoWierszaRodzaju(bool wstecz, TRodzajWiersza rodzaj) = 0;
    // The rows rebuilt for the changed estimate and the object's row made current (throws
    // `Exception` when the estimate cannot be laid out).
    virtual void PrzebudujDoObiektu(TWermatObj* obiekt) = 0;
    // The current row changed: buttons, values and the hint bar follow.
    virtual void WierszZmieniony(int row) = 0;

    // ---- asking the window
    // The window's state changed: buttons and hints follow.
    virtual void OdswiezStan() = 0;
    // The window's buttons and keys ask this editor from now on.
    virtual void UzyjEdytora(IKosztEdytor* edytor) = 0;
    // What follows a commit (the content check, the measurement lines, the next add, the next
    // row); true when the next add was posted.
    virtual bool PoZatwierdzeniuEdytora(int tryb, TWermatObj* obiekt, bool otworzSkladniki) = 0;
    // What follows a cancelled add of a measurement line (the quantity asked again, or the
    // lines closed).
    virtual void PoCofnieciuLiniiEdytora(TWermatObj* obiekt, int kontynuacja) = 0;
    // The choice of scaffolding positions, run by the window's Enter and Esc for the editor.
    virtual void WyborRusztowaniaEdytora(int parametr, TRusztLista* lista) = 0;
};

}  // namespace lurax
