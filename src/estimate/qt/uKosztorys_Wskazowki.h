// The estimate window's tips part (`TKosztorysWskazowki`): the first tips of the mode and the
// row the user stands on (F1's balloons), the one-time hint of the limit button and the help
// topic of the control under F1. The window owns one and forwards the form's tip and help
// requests to it; the part reads the window's model (uKosztorys_Model.h) and names the mode
// machine and the estimate-level buttons it drives. Main (GUI) thread only.
#pragma once

#include <string>

class QWidget;

namespace lurax {

class TKosztorysPanel;
class TKosztorysTryby;
class TModelKosztorysu;
struct TStanWskazowek;

class TKosztorysWskazowki {
public:
    TKosztorysWskazowki(TModelKosztorysu& m, TKosztorysTryby& tryby, TKosztorysPanel& panel)
        : m_(m), tryby_(tryby), panel_(panel) {}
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

    TModelKosztorysu& m_;
    TKosztorysTryby& tryby_;
    TKosztorysPanel& panel_;
};

}  // namespace lurax
