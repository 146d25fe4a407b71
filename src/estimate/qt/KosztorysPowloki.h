// What the shell reads and asks of an estimate window (`IKosztorysPowloki`): the main window's
// commands over the front window, the options that change every open estimate, and what the
// window probe reports. The estimate window implements it; the shell finds it by a cast of
// the form and so needs neither the window's header nor its parts. Main (GUI) thread only.
#pragma once

#include <string>

namespace lurax {

class IKosztEdytor;
class TKosztorysWiersze;
class TWermat2;
class TWermatMgr;
struct TKontrolkiKosztorysu;

class IKosztorysPowloki {
public:
    virtual ~IKosztorysPowloki() = default;

    // ---- the main window's commands
    // The windows can be put side by side; the window docked beside this one is active.
    virtual bool MoznaRozmiescic() const = 0;
    virtual bool AktywnyPartner() const = 0;
    // Marking for a transfer ends here (the source's cancel); nothing when not marking.
    virtual void KoniecZaznaczania() = 0;

    // ---- the options changed: the open estimate follows them
    virtual void OdswiezPoZaokragleniu() = 0;
    virtual void OdswiezPoOpcjachWydruku() = 0;
    virtual void UstawAutozapis() = 0;

    // ---- what is open and shown
    // The manager (nullptr before the window is created) and its open estimate (nullptr
    // while none is open).
    virtual TWermatMgr* Menedzer() = 0;
    virtual bool JestWermat() const = 0;
    virtual TWermat2* Kosztorys() = 0;
    // The symbol typed in the symbol field, without dashes and blanks; the window's mode.
    virtual std::string Symbol() const = 0;
    virtual int Tryb() const = 0;
    // The active window of the main window.
    virtual bool Aktywne() const = 0;
    // The pages the print view holds (0 without a view).
    virtual int StronyWydruku() const = 0;
    // The row editor (idle until one is installed) and whether it edits now.
    virtual IKosztEdytor* GetEdytor() const = 0;
    virtual bool EdytorPracuje() const = 0;
    // The window's controls and the grid's rows (valid once the window is created).
    virtual const TKontrolkiKosztorysu& Elementy() const = 0;
    virtual TKosztorysWiersze& Wiersze() = 0;
};

}  // namespace lurax
