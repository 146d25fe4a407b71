// The estimate window's tutorial part (`TKosztorysSzkolka`): which window is the assistant's
// tutorial window, how a window becomes it and gives it up, the tutorial's estimate made
// ready for a lesson, the lesson's commands run once the rows show, and what the assistant
// reads of the window (a row's position, a group's row, the row editor's fields). The window
// owns one and keeps the creation of the tutorial window; what the part asks of the window
// goes through `IKosztorysOkno` and `IOknoSzkolki`. Main (GUI) thread only.
#pragma once

#include <cstdint>
#include <string>

namespace lurax {

class IKosztorysOkno;
class TKosztEdytorOkno;
class TKosztorysPodokna;
class TKosztorysTryb;
class TKosztorysWiersze;
class TLurForm;
class TPozycja;
class TWermat2;
struct TKontrolkiKosztorysu;
enum class TKomunikat : int;

// What the tutorial part asks of the estimate window beyond `IKosztorysOkno`.
class IOknoSzkolki {
public:
    virtual ~IOknoSzkolki() = default;
    // The window's role as the tutorial window, shown in its caption.
    virtual void OznaczSzkolke(bool szkolka) = 0;
    virtual void PokazTrybOkna() = 0;
    // The grid's rows, nullptr before the window is created.
    virtual TKosztorysWiersze* WierszeOkna() = 0;
    // The row editor's controls, nullptr before the window is created.
    virtual TKosztEdytorOkno* EdytorSiatkiJesli() = 0;
    virtual bool EdytorWToku() const = 0;
    // Selects the row and makes it visible.
    virtual void PokazWiersz(int row) = 0;
    // The estimate changed: rows rebuilt.
    virtual void PrzebudujPoZmianie() = 0;
    virtual void PostujKomunikat(TKomunikat k, std::intptr_t wParam) = 0;
};

class TKosztorysSzkolka {
public:
    TKosztorysSzkolka(TLurForm& forma, IKosztorysOkno& okno, IOknoSzkolki& szkolka, const TKontrolkiKosztorysu& k,
                      TKosztorysTryb& tryb, TKosztorysPodokna& podokna)
        : forma_(forma), okno_(okno), szkolka_(szkolka), k_(k), tryb_(tryb), podokna_(podokna) {}
    ~TKosztorysSzkolka();
    TKosztorysSzkolka(const TKosztorysSzkolka&) = delete;
    TKosztorysSzkolka& operator=(const TKosztorysSzkolka&) = delete;

    // The tutorial window, nullptr when none is.
    static TLurForm* Okno();
    // The tutorial window closes; one that stays (the user kept the estimate) gives its role up.
    static void Zamknij();

    // This window becomes the tutorial window (the one before it is closed).
    void Zostan();
    // The window stops being the tutorial window and keeps what it shows.
    void Opusc();
    // The tutorial may take the window: its editor and dialogs end and its estimate closes
    // (the user's own one only as the window's close would, asking); false when it stays.
    bool Zwolnij();
    // A new estimate's symbol accepted in the tutorial's first lesson moves the lesson on
    // instead of creating the estimate; true when it did.
    bool Dalej();
    // The lesson's estimate takes the user's price levels and the accuracy of a new one.
    static void PrzygotujKosztorys(TWermat2& w);
    // The commands to run once the estimate's rows show ("\x01": none, the first row is
    // started instead).
    void UstawPolecenia(std::string polecenia) { polecenia_ = std::move(polecenia); }
    // The rows show: the waiting commands run after the current handler.
    void PoOtwarciu();
    // Runs the blank-separated commands on the rows.
    void Polecenia(const std::string& polecenia);

    // ---- what the assistant reads
    TPozycja* PozycjaWWierszu(int row) const;
    int WierszGrupy(int n) const;
    std::string TekstPolaEdytora(int n) const;

private:
    bool JestWermat() const;

    TLurForm& forma_;
    IKosztorysOkno& okno_;
    IOknoSzkolki& szkolka_;
    const TKontrolkiKosztorysu& k_;
    TKosztorysTryb& tryb_;
    TKosztorysPodokna& podokna_;
    std::string polecenia_;
};

}  // namespace lurax
