// The estimate window's content part (`TKosztorysSklad`): a position's measurement lines and a
// scaffolding position's working time (F11). Lines are shown, hidden or begun; the positions
// that load a scaffolding are chosen by marking them in the grid (message 0x82E, also for the
// row editor) and the dialog of its working time follows; the measurement lines get the
// simple unit they need. The window owns one and lends it the fields of the scaffolding
// choice; what the part asks of the window goes through `IKosztorysOkno` and `IOknoSkladu`.
// Main (GUI) thread only.
#pragma once

#include <memory>
#include <string>

class QObject;

namespace lurax {

class IKosztEdytor;
class IKosztorysOkno;
class TKosztDM;
class TKosztEdytorOkno;
class TKosztorysEdycja;
class TKosztorysPodokna;
class TKosztorysWiersze;
class TLurBtn;
class TLurForm;
class TLurGrid;
class TPozycja;
class TRusztLista;
class TWermatObj;

// What the content part asks of the estimate window beyond `IKosztorysOkno`.
class IOknoSkladu {
public:
    virtual ~IOknoSkladu() = default;
    // The row editor, nullptr until one is installed (it counts as idle then).
    virtual IKosztEdytor* EdytorWierszy() const = 0;
    // The row editor's controls over the grid, nullptr before the grid is built.
    virtual TKosztEdytorOkno* EdytorSiatkiJesli() = 0;
    // Selects the row (clipped to the grid); buttons, values and the hint bar follow.
    virtual void PokazWiersz(int row) = 0;
    // The catalogues' data module, nullptr without one.
    virtual TKosztDM* DaneKatalogow() = 0;
};

// The scaffolding choice's fields, which the window keeps.
struct TPolaRusztowania {
    // The owner of the list, a position outside the estimate: the time dialog's calculation
    // writes the quantity into it, and the scaffolding position takes it only when the
    // dialog is accepted.
    std::unique_ptr<TPozycja>& Zastepca;
    std::unique_ptr<TRusztLista>& Lista;
    std::string &Symbol, &NazwaSprzetu;
    TWermatObj*& Obiekt;  // the row to come back to
    bool& Edytora;        // the row editor started the choice
    int& WierszEdytowany;
};

// The controls the part works on, built by the window.
struct TKontrolkiSkladu {
    TLurGrid* grid = nullptr;
    TKosztorysWiersze* wiersze = nullptr;
    TLurBtn *bAktDodaj = nullptr, *bAktSklad = nullptr;
};

class TKosztorysSklad {
public:
    TKosztorysSklad(TLurForm& forma, IKosztorysOkno& okno, IOknoSkladu& sklad, TKosztorysEdycja& edycja,
                    TKosztorysPodokna& podokna, TPolaRusztowania pola)
        : forma_(forma), okno_(okno), sklad_(sklad), edycja_(edycja), podokna_(podokna), r_(pola) {}
    TKosztorysSklad(const TKosztorysSklad&) = delete;
    TKosztorysSklad& operator=(const TKosztorysSklad&) = delete;

    void Podlacz(const TKontrolkiSkladu& k) { k_ = k; }

    // F11 (the Skład button).
    void Przycisk();
    // Message 0x82E: 1 starts the choice of scaffolding positions with those of `lista`
    // marked, 3 takes the marks into the list and ends it, 2 ends it.
    void WyborRusztowania(int wParam, TRusztLista* lista);
    // Enter while choosing: refused with nothing marked, else the choice ends and goes on.
    void AkceptujWybor();
    void KoniecWyboru(bool akceptuj);
    // Gives the position the simple unit its measurement lines need; Anuluj aborts silently.
    void UproscJednostke(TPozycja& p, bool zKopia);

private:
    bool EdytorPracuje() const;
    void PoczatekWyboru(TRusztLista* lista);
    void ListaZWyboru(TRusztLista& lista);
    void PowrotZWyboru();

    TLurForm& forma_;
    IKosztorysOkno& okno_;
    IOknoSkladu& sklad_;
    TKosztorysEdycja& edycja_;
    TKosztorysPodokna& podokna_;
    TPolaRusztowania r_;
    TKontrolkiSkladu k_;
};

}  // namespace lurax
