// The estimate window's part that follows its estimate manager (`TKosztorysZdarzenia`): what
// each of the manager's events does in the window (opened, closed, changed, recalculated,
// collapsed, progress, undo copies), the row selected after the row map changed, the autosave
// that runs in idle time and the norm browse caches filled in idle time. The window owns one
// and hands it the manager when it is created; what the part asks of the window goes through
// `IKosztorysOkno` and `IOknoZdarzen`. Main (GUI) thread only.
#pragma once

#include <memory>
#include <string>

namespace lurax {

class IKosztEdytor;
class IKosztorysOkno;
class TAutozapisMgr;
class TKosztDM;
class TKosztorysDruk;
class TKosztorysNaglowek;
class TKosztorysPodokna;
class TKosztorysWiersze;
class TLurForm;
class TWermatKopia;
class TWermatMgr;
class TWermatObj;
struct TKontrolkiKosztorysu;

// What the events part asks of the estimate window beyond `IKosztorysOkno`.
class IOknoZdarzen {
public:
    virtual ~IOknoZdarzen() = default;
    // The grid rebuilt for what the manager holds now (measured anew when asked).
    virtual void SiatkaOdNowa(bool zmierz) = 0;
    // The panels laid out anew for the mode.
    virtual void UkladOkna() = 0;
    // The current row changed: buttons, values and the hint bar follow.
    virtual void WierszZmieniony(int row) = 0;
    // The row's buttons follow the row (the same object stays current).
    virtual void PrzyciskiWiersza(int row) = 0;
    // The row editor in use (nullptr: none) and the grid row under it (-1: none).
    virtual IKosztEdytor* EdytorWierszy() const = 0;
    virtual int WierszEdytora() const = 0;
    // The data module whose norm sets idle time browses (nullptr before the window is created).
    virtual TKosztDM* DaneKatalogow() = 0;
};

class TKosztorysZdarzenia {
public:
    TKosztorysZdarzenia(TLurForm& forma, IKosztorysOkno& okno, IOknoZdarzen& zd, const TKontrolkiKosztorysu& k,
                        TKosztorysDruk& druk, TKosztorysPodokna& podokna, TKosztorysNaglowek& naglowek,
                        const std::unique_ptr<TKosztorysWiersze>& wiersze);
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

    TLurForm& forma_;
    IKosztorysOkno& okno_;
    IOknoZdarzen& zd_;
    const TKontrolkiKosztorysu& k_;
    TKosztorysDruk& druk_;
    TKosztorysPodokna& podokna_;
    TKosztorysNaglowek& naglowek_;
    const std::unique_ptr<TKosztorysWiersze>& wiersze_;
    // The autosave clock ("CoIleAutoZapis"); the save itself runs in idle time.
    std::unique_ptr<TAutozapisMgr> autozapis_;
    bool normyKoniec_ = false, nazNormKoniec_ = false;  // the idle browse caches are full
};

}  // namespace lurax
