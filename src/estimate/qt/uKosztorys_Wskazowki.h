// The estimate window's tips part (`TKosztorysWskazowki`): the first tips of the mode and the
// row the user stands on (F1's balloons), the one-time hint of the limit button and the help
// topic of the control under F1. The window owns one and forwards the form's tip and help
// requests to it; what the part asks of the window goes through `IKosztorysOkno` and
// `IOknoWskazowek`. Main (GUI) thread only.
#pragma once

#include <memory>
#include <string>

class QWidget;

namespace lurax {

class IKosztEdytor;
class IKosztorysOkno;
class TKosztEdytorOkno;
class TKosztorysPanel;
class TKosztorysTryby;
class TKosztorysWiersze;
class TLurForm;
struct TKontrolkiKosztorysu;
struct TStanWskazowek;

// What the tips part asks of the estimate window beyond `IKosztorysOkno`.
class IOknoWskazowek {
public:
    virtual ~IOknoWskazowek() = default;
    // The row editor in use (nullptr: none) and its controls over the grid (nullptr before
    // the window is created).
    virtual IKosztEdytor* EdytorWierszy() const = 0;
    virtual TKosztEdytorOkno* EdytorSiatkiJesli() = 0;
    // An ATH file waits for the new estimate's symbol.
    virtual bool CzekaATH() const = 0;
};

class TKosztorysWskazowki {
public:
    TKosztorysWskazowki(TLurForm& forma, IKosztorysOkno& okno, IOknoWskazowek& wsk, const TKontrolkiKosztorysu& k,
                        TKosztorysTryby& tryby, TKosztorysPanel& panel,
                        const std::unique_ptr<TKosztorysWiersze>& wiersze)
        : forma_(forma), okno_(okno), wsk_(wsk), k_(k), tryby_(tryby), panel_(panel), wiersze_(wiersze) {}
    TKosztorysWskazowki(const TKosztorysWskazowki&) = delete;
    TKosztorysWskazowki& operator=(const TKosztorysWskazowki&) = delete;

    // The tips of the mode and the current row (asked: by F1, shown at once and kept).
    void Pokaz(bool asked);
    // The limit button's hint, once per window (message $804); the button then blinks.
    void PodpowiedzLimitu();
    // The help topic of the control (nullptr: the window's); `key` stays as it was when the
    // control has no name, so that the base form asks its parent.
    void Pomoc(QWidget* control, std::string& key) const;

private:
    void StanWiersza(TStanWskazowek& s) const;

    TLurForm& forma_;
    IKosztorysOkno& okno_;
    IOknoWskazowek& wsk_;
    const TKontrolkiKosztorysu& k_;
    TKosztorysTryby& tryby_;
    TKosztorysPanel& panel_;
    const std::unique_ptr<TKosztorysWiersze>& wiersze_;
};

}  // namespace lurax
