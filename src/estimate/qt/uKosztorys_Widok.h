// What a window showing the estimate window's open estimate hears of it. Plain C++, so
// that a dialog can be such a view without the estimate window's header.
// Main (GUI) thread only.
#pragma once

namespace lurax {

class TWermat2;

// A window over the estimate window (its sub-window) that shows the window's open estimate.
// The manager may replace the estimate object (an undo copy restored, a level edit
// committed), and the old one may be freed before the window hears of it, so a view must
// never touch it again. The estimate window tells its view of every change and of the
// close, after which it frees the view.
class IWidokKosztorysu {
public:
    virtual ~IWidokKosztorysu() = default;
    // The estimate changed; `biezacy` is the one the manager holds now, perhaps a new object.
    virtual void KosztorysZmieniony(TWermat2& biezacy) = 0;
    // The estimate is about to close and is still there: the view gives back what it borrowed.
    virtual void KosztorysZamykany() = 0;
};

}  // namespace lurax
