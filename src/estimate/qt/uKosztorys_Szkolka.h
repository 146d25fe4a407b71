// The estimate window's tutorial part (`TKosztorysSzkolka`): which window is the assistant's
// tutorial window, how a window becomes it and gives it up, the tutorial's estimate made
// ready for a lesson, the lesson's commands run once the rows show, and what the assistant
// reads of the window (a row's position, a group's row, the row editor's fields). The window
// owns one and keeps the creation of the tutorial window; the part reads and changes the
// window's model, lays the window out through the layout part and asks the rest of
// `IKosztorysOkno`. Main (GUI) thread only.
#pragma once

#include <cstdint>
#include <string>

namespace lurax {

class IKosztorysOkno;
class TKosztEdytorOkno;
class TKosztorysPodokna;
class TKosztorysTryb;
class TKosztorysWiersze;
class TKosztorysUklad;
class TLurForm;
class TModelKosztorysu;
class TPozycja;
class TWermat2;
struct TKontrolkiKosztorysu;
enum class TKomunikat : int;

class TKosztorysSzkolka {
public:
    TKosztorysSzkolka(TModelKosztorysu& m, IKosztorysOkno& okno, TKosztorysPodokna& podokna, TKosztorysUklad& uklad);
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

    TModelKosztorysu& m_;
    TLurForm& forma_;
    IKosztorysOkno& okno_;
    const TKontrolkiKosztorysu& k_;
    TKosztorysTryb& tryb_;
    TKosztorysPodokna& podokna_;
    TKosztorysUklad& uklad_;
    std::string polecenia_;
};

}  // namespace lurax
