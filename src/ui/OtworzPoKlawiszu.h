// A drop-down, list or box that a key opens after the key's own event. The window system
// delivers the keys of one burst (a macro, a scanner, a fast hand on a busy machine) before
// anything posted meanwhile runs: a next key would reach the control that is being left, before
// what the first key opens, and Esc would end the row's edit instead of closing the drop-down.
// So the keys that arrive until it has opened are held, and then handed in their order to the
// control that has the keyboard: the drop-down or box once it shows, else the control that has
// it when the opening returns. They are kept as keys typed during a wait are (a message box
// that opens meanwhile drops them). Main (GUI) thread only.
#pragma once

#include <functional>

class QObject;
class QWidget;

namespace lurax {

// Runs `otworz` after the current event, holding the keys that arrive meanwhile until it has
// opened. Nothing runs when `kontekst` is gone by then; the held keys go on all the same.
void OtworzPoKlawiszu(QObject* kontekst, std::function<void()> otworz);

// Holds the keys that arrive from now until `okno` is gone: a window that reports its close
// from its destructor (a picker handing back its choice or the field it was opened from) gets
// them to what that report opens, not to the control that has the keyboard in between.
void KlawiszeDoZamkniecia(QObject* okno);

// Gives `cel` the key `klawisz` (no modifiers) after the current event, as a key of its own
// that opens a list or moves on; the keys that arrive meanwhile wait for what it does and then
// go to the control that has the keyboard. Nothing is given when `cel` is gone by then.
void KlawiszPoKlawiszu(QWidget* cel, int klawisz);

}  // namespace lurax
