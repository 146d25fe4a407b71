// The estimate window's part that follows its estimate manager (`TKosztorysZdarzenia`): what
// each of the manager's events does in the window (opened, closed, changed, recalculated,
// collapsed, progress, undo copies), the row selected after the row map changed, the autosave
// that runs in idle time and the norm browse caches filled in idle time. The window owns one
// and hands it the manager when it is created; the part reads and changes the window's model
// (uKosztorys_Model.h) and names the parts the events reach. Main (GUI) thread only.
#pragma once

#include <memory>
#include <string>

namespace lurax {

class TAutozapisMgr;
class TKosztorysDruk;
class TKosztorysNaglowek;
class TKosztorysPodokna;
class TKosztorysPrzyciski;
class TLurForm;
class TModelKosztorysu;
class TWermatKopia;
class TWermatMgr;
class TWermatObj;

class TKosztorysZdarzenia {
public:
    // The parts the manager's events reach.
    struct TCzesci {
        TKosztorysDruk& druk;
        TKosztorysPodokna& podokna;
        TKosztorysNaglowek& naglowek;
        TKosztorysPrzyciski& przyciski;
    };
    TKosztorysZdarzenia(TModelKosztorysu& m, TCzesci czesci);
    ~TKosztorysZdarzenia();
    TKosztorysZdarzenia(const TKosztorysZdarzenia&) = delete;
    TKosztorysZdarzenia& operator=(const TKosztorysZdarzenia&) = delete;

    // Takes the manager's events and builds the autosave clock on it (once, at creation).
    void Podlacz(TWermatMgr& m);
    const TAutozapisMgr& Autozapis() const { return *autozapis_; }

    // ---- the manager's events
    void Otwarcie();
    void Zamkniecie();
    void Zmieniony();
    void Policzony();
    void Zwijanie();
    // The progress strip over the hint bar: shown at 0, hidden at 100.
    void Postep(int postep, const std::string& msg);
    // An undo copy made (it keeps the row to come back to) or restored (the rows rebuilt).
    void Kopia(bool tworzenie, TWermatKopia* kopia);

    // Selects the row (clipped to the grid) and makes it visible.
    void WybierzWiersz(int row);
    // The autosave clock restarted from the settings; the rows of an open estimate follow.
    void UstawAutozapis();
    // Idle time: a due autosave runs, else the norm browse caches fill a step.
    void Bezczynnosc();

private:
    // A row to select after the map changed: the position's row, its parents', the group's, row 0.
    int WierszDlaObiektu(TWermatObj* obj);
    bool JestWermat() const;
    TWermatMgr& Mgr() const;

    TModelKosztorysu& m_;
    TCzesci c_;
    // The autosave clock ("CoIleAutoZapis"); the save itself runs in idle time.
    std::unique_ptr<TAutozapisMgr> autozapis_;
    bool normyKoniec_ = false, nazNormKoniec_ = false;  // the idle browse caches are full
};

}  // namespace lurax
