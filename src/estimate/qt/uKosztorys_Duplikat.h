// The estimate windows opened on another's estimate or for the assistant: a second view of
// an estimate window's estimate, and the tutorial window the assistant drives with its
// estimate and commands (the tutorial part uKosztorys_Szkolka.h keeps the role and runs the
// commands). The window factory creates them ("Duplikat", "Szkolka"); what is set up here
// goes through `IOknoDuplikatu`. Main (GUI) thread only.
#pragma once

#include <string>

namespace lurax {

class TKosztorysOtwieranie;
class TKosztorysSzkolka;
class TKosztorysTryby;
class TKosztorysZdarzenia;
class TLurForm;
class TModelKosztorysu;
class TStream;
class TWermatMgr;
struct TKontrolkiKosztorysu;

// What a second view and the tutorial's set-up reach of an estimate window, the new one and
// the one it shows; the window implements it.
class IOknoDuplikatu {
public:
    virtual ~IOknoDuplikatu() = default;
    // The window itself and its built controls.
    virtual TLurForm& FormaOkna() = 0;
    virtual const TKontrolkiKosztorysu& KontrolkiOkna() const = 0;
    // Its manager, mode and role.
    virtual TWermatMgr* Menedzer() = 0;
    virtual int Tryb() const = 0;
    virtual bool Rozliczanie() const = 0;
    virtual void UstawRozliczanieOkna(bool rozliczanie) = 0;
    // The parts the set-up drives: the data sets, the mode machine, the manager's events,
    // the tutorial's role, and the window's model (the pending ATH import).
    virtual TKosztorysOtwieranie& CzescOtwierania() = 0;
    virtual TKosztorysTryby& CzescTrybow() = 0;
    virtual TKosztorysZdarzenia& CzescZdarzen() = 0;
    virtual TKosztorysSzkolka& CzescSzkolki() = 0;
    virtual TModelKosztorysu& ModelOkna() = 0;
};

// A new window showing the other's estimate (the main window's second view); a print mode
// shows the other's pages. The new window closes again when it cannot show it.
TLurForm* NowyDuplikatKosztorysu(IOknoDuplikatu& inny);

// The assistant's tutorial window: reused or created, opened on the stream (or a new
// estimate without one), then the blank-separated commands run.
TLurForm* OtworzSzkolkeKosztorysu(TStream* strumien, const std::string& polecenia);

}  // namespace lurax
