// The estimate window's sub-window part (`TKosztorysPodokna`): the windows of other families
// the estimate window opens for its estimate (through the window factory, the window as
// their source), and its sub-window while it shows the window's estimate: told of every
// change of the estimate and given the chance to give back what it borrowed before it is
// freed. The window owns one; the estimate comes through `IKosztorysOkno`.
// Main (GUI) thread only.
#pragma once

#include <any>
#include <string>

namespace lurax {

class IKosztorysOkno;
class IWidokKosztorysu;
class TLurForm;

class TKosztorysPodokna {
public:
    TKosztorysPodokna(TLurForm& forma, IKosztorysOkno& okno) : forma_(forma), okno_(okno) {}
    TKosztorysPodokna(const TKosztorysPodokna&) = delete;
    TKosztorysPodokna& operator=(const TKosztorysPodokna&) = delete;

    // Opens a window of the class with the estimate window as its source; nullptr when the
    // class is not registered or did not open.
    TLurForm* Otworz(const std::string& klasa, std::any dane = {});
    // The sub-window showing the window's estimate, if that is what the sub-window is.
    IWidokKosztorysu* Widok() const;
    // The estimate changed (perhaps into a new object): the view follows it.
    void KosztorysZmieniony();
    // Frees the sub-window; a view of the estimate first gives back what it borrowed.
    void Usun();

private:
    TLurForm& forma_;
    IKosztorysOkno& okno_;
};

}  // namespace lurax
