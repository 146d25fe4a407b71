// The hand-over from a window to the step that follows it. A step that opens the next window
// runs from the event loop once the current window is gone and its owner's sub-window slot
// is free again, never from the accept handler of a window that is still its owner's
// sub-window; "próba utworzenia drugiego podokna" then means a programming fault.
// A sub-window that shows its owner's open estimate is marked, and closes with that estimate.
// Main (GUI) thread only.
#pragma once

#include <functional>

class QObject;

namespace lurax {

class TLurForm;

// Runs the step once the window has been destroyed; dropped when its owner goes first.
void PoZamknieciu(TLurForm& okno, std::function<void()> krok);

// The window points into its owner's open estimate: it closes when the estimate closes.
void ZamykajZKosztorysem(TLurForm& okno);
bool ZamykanyZKosztorysem(const QObject& okno);

}  // namespace lurax
