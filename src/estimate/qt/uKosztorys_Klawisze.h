// The estimate window's keys part (`TKosztorysKlawisze`) and the decision it acts on.
//
// The decision: what a key of the estimate grid does in update mode, decided without widgets:
// the button it presses or the move it makes. The modifier groups are tried Alt, then Ctrl,
// then Shift, then none, and only the first group held is looked at (Ctrl+Shift+F7 is
// Ctrl+F7). Keys are Qt key codes; the numeric keypad's *, +, − and / come with `numeryczny`.
// Any thread (pure functions).
//
// The part: the grid's keys in update mode press the update panel's key buttons or move,
// collapse and mark rows; the key release, the typed "/", the rows the selection skips and
// the grid's other small events; a button pressed as a key keeps the key's modifiers for the
// action that reads them (in the window's model, where every action reads them). The window
// forwards the grid's and the form's key events to it; the part reads and changes the model
// (uKosztorys_Model.h) and names the parts its keys drive. Main (GUI) thread only.
#pragma once

#include "estimate/KosztWymiary.h"
#include "ui/vcl/VclTypes.h"

#include <string>

namespace lurax {

class TKosztorysEdycja;
class TKosztorysNaglowek;
class TKosztorysPrzyciski;
class TKosztorysTryby;
class TKosztorysWklejanie;
class TLurBtn;
class TModelKosztorysu;
class TWermatObj;
struct TKontrolkiKosztorysu;

enum class TAkcjaKlawisza {
    Brak,         // the key passes on to the grid
    Przycisk,     // presses `Przycisk`
    PrzedmiarWl,  // bill-of-quantities mode on (only with the grid tabs shown)
    PrzedmiarWyl,
    OdswiezStan,
    Zapisz,              // Ctrl+S
    MenuWklejania,       // the paste menu at the current row
    KrokZwin,            // Ctrl+Left
    KrokRozwin,          // Ctrl+Right
    TenSamRodzajWstecz,  // Ctrl+Up
    TenSamRodzajDalej,   // Ctrl+Down
    UkryjLinie,          // Shift+Left, Shift+numeric minus
    PokazLinie,          // Shift+Right, Shift+numeric plus
    Zwin,                // Left, numeric minus
    Rozwin,              // Right, numeric plus
    Zaznacz,             // Insert
    Enter,
    Esc,
    ICB,  // I: only when its button is enabled
    F12,  // the quantities button while it shows, else the names
};

struct TKlawiszSiatki {
    TAkcjaKlawisza Akcja = TAkcjaKlawisza::Brak;
    std::string Przycisk;
    bool operator==(const TKlawiszSiatki&) const = default;
};

TKlawiszSiatki KlawiszSiatki(int key, TShiftState shift, bool numeryczny, bool zakladki);

// The key release: "btnTypKoszt" for Alt+T, "bAktPozCen" for P alone, else "".
std::string KlawiszSiatkiPuszczony(int key, TShiftState shift);

class TKosztorysKlawisze {
public:
    // The parts whose actions the keys start.
    struct TCzesci {
        TKosztorysTryby& tryby;
        TKosztorysEdycja& edycja;
        TKosztorysNaglowek& naglowek;
        TKosztorysWklejanie& wklejanie;
        TKosztorysPrzyciski& przyciski;
    };
    TKosztorysKlawisze(TModelKosztorysu& m, TCzesci czesci) : m_(m), c_(czesci) {}
    TKosztorysKlawisze(const TKosztorysKlawisze&) = delete;
    TKosztorysKlawisze& operator=(const TKosztorysKlawisze&) = delete;

    // ---- The grid's and the form's key events.
    void KlawiszSiatki(int& key, TShiftState shift);
    void KlawiszPuszczony(int& key, TShiftState shift);
    void ZnakSiatki(char& key);
    // Enter and Esc that the grid or the row editor keep for themselves in update mode:
    // true when the form must leave the key alone.
    bool KlawiszSiatkiDlaFormy(int key, TShiftState shift) const;

    // ---- The grid's other small events.
    // The calculation rows under a position only show numbers: the selection skips them.
    bool WierszWybieralny(int row) const;
    void PrzesunietoSiatke();
    void DodajWiersz();
    void WyjscieZSiatki();
    void MyszOpuscilaSiatke();

    // ---- Buttons pressed as keys.
    // Presses a key button as a key with these modifiers would (nothing when it is hidden or
    // disabled); the actions read the modifiers through `Wcisniete`.
    void Nacisnij(TLurBtn* b, TShiftState shift = 0);
    // The modifiers of the key that pressed the button, else those held now.
    TShiftState Wcisniete() const;

    // ---- Rows.
    // The kind of the current row and its object (nullptr for rows without one).
    TRodzajWiersza RodzajBiezacego(TWermatObj*& obj) const;
    // Expands the current row's estimate, group or position by one step.
    void RozwinWiersz();

private:
    void MenuWklejaniaKlawiszem(TShiftState shift);
    void ZwinRozwinKrokiem(bool zwin);
    void KlawiszInsert(int& key);
    void NastepnaTegoRodzaju(bool wstecz);
    void LinieObmiaru(bool pokaz);
    void ZwinWiersz(bool numeryczny);
    int WierszZaGrupa(int row, TWermatObj* grupa) const;
    void AkcjaKlawisza(const TKlawiszSiatki& k, TShiftState shift, bool numeryczny);

    TModelKosztorysu& m_;
    TCzesci c_;
};

}  // namespace lurax
