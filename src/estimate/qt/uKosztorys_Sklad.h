// The estimate window's content part (`TKosztorysSklad`): a position's measurement lines and a
// scaffolding position's working time (F11). Lines are shown, hidden or begun; the positions
// that load a scaffolding are chosen by marking them in the grid (message 0x82E, also for the
// row editor) and the dialog of its working time follows; the measurement lines get the
// simple unit they need. The fields of the scaffolding choice, the estimate and the row
// editor are the window's model's (uKosztorys_Model.h). Main (GUI) thread only.
#pragma once

#include <memory>
#include <string>

class QObject;

namespace lurax {

class TKosztorysEdycja;
class TKosztorysPodokna;
class TKosztorysWiersze;
class TLurBtn;
class TLurGrid;
class TModelKosztorysu;
class TPozycja;
class TRusztLista;
class TWermatObj;

// The scaffolding choice's fields, which the model keeps.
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
    TKosztorysSklad(TModelKosztorysu& m, TKosztorysEdycja& edycja, TKosztorysPodokna& podokna);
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

    TModelKosztorysu& m_;
    TKosztorysEdycja& edycja_;
    TKosztorysPodokna& podokna_;
    TPolaRusztowania r_;
    TKontrolkiSkladu k_;
};

}  // namespace lurax
