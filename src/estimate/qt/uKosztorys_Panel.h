// The estimate window's part for the update panel's estimate-level buttons
// (`TKosztorysPanel`): the limit or prices window (L) with the blinking of its button, the
// estimate settings (U), and the price search (I), whose chosen price goes into the resource
// use that was current when the search opened. The window owns one, hands it the controls and
// forwards the buttons to it; what the part asks of the window goes through `IKosztorysOkno`.
// Main (GUI) thread only.
#pragma once

#include <string>

class QTimer;

namespace lurax {

class IKosztorysOkno;
class TKosztorysPodokna;
class TKosztorysWiersze;
class TLurBtn;
class TLurForm;
class TLurGrid;
class TPozSrodek;
struct TMyIcbRMS;

// The controls the part works on, built by the window.
struct TKontrolkiPanelu {
    TLurGrid* grid = nullptr;
    TKosztorysWiersze* wiersze = nullptr;
    TLurBtn* bAktLimit = nullptr;
    QTimer* timerLimitBtn = nullptr;  // its "tag" property counts the blinks
};

class TKosztorysPanel {
public:
    TKosztorysPanel(TLurForm& forma, IKosztorysOkno& okno, TKosztorysPodokna& podokna)
        : forma_(forma), okno_(okno), podokna_(podokna) {}
    TKosztorysPanel(const TKosztorysPanel&) = delete;
    TKosztorysPanel& operator=(const TKosztorysPanel&) = delete;

    void Podlacz(const TKontrolkiPanelu& k) { k_ = k; }

    // The limit button blinks for a minute (its clock's ticks).
    void MrugajLimitem();
    void Mrugniecie();
    // L: the prices window on the current resource, or the limit window of a preview or a
    // bill of quantities.
    void Limit();
    // The estimate's prices window standing on a resource of that name (none: the first).
    TLurForm* OtworzCeny(const std::string& nazwa);
    // U: the estimate's settings.
    void Ustawienia();
    // The price search for the current resource use, placed by its row and searching for a
    // material's or equipment's name; it hands the chosen result back to `PrzeniesCene`.
    void SzukajCeny();
    // The price of a result chosen in the price search goes into the resource use that was
    // current when the search opened, on the estimate's side (the unit check, the choice among
    // the result's prices and the confirmation asked), as one undo step.
    void PrzeniesCene(const TMyIcbRMS& wynik);

private:
    bool JestWermat() const;
    bool UzycieIstnieje(const TPozSrodek& u);

    TLurForm& forma_;
    IKosztorysOkno& okno_;
    TKosztorysPodokna& podokna_;
    TKontrolkiPanelu k_;
    TPozSrodek* uzycie_ = nullptr;  // the use the price search was opened for
};

}  // namespace lurax
