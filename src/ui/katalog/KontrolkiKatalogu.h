// The controls the catalogue and price-list windows build alike, so that each window states
// only what is its own (names, places, what a click does):
//
// - the tab bar of a window's levels, which never takes the focus from the grid and reports
//   the tab clicked before the bar moves (the window decides whether to follow);
// - the service mode's label in the caption bar, yellow on black, hidden until the chord;
// - the row editor laid over a grid's current row, and the list of units of measure that F4
//   opens under its unit field: Enter puts the chosen code into the field and accepts it, Esc
//   goes back to the field;
// - the opening of what a window shows, as one bracket: a failure never leaves a half-open
//   window behind.
//
// Main (GUI) thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QFont;
class QLabel;
class QRect;
class QTabBar;
class QWidget;

namespace lurax {

class TLurDBGrid;
class TLurForm;
class TLurGridEdit;
class TLurListBox;

// Gives a control a plain key press after the event being handled (a field that goes on by
// itself, a list's choice taken by Enter, the next new row); the keys typed meanwhile follow it
// in their order to where it takes the keyboard.
void PostujKlawisz(QWidget* w, int key);

// The level tabs at `miejsce`; `klik` gets the index of a tab clicked.
QTabBar* ZakladkiPoziomow(QWidget* rodzic, const QFont& font, const std::vector<std::string>& nazwy,
                          const QRect& miejsce, std::function<void(int)> klik);

// The service mode's label in the caption bar (hidden).
QLabel* EtykietaSerwisowa(QWidget* pasek, const std::string& tekst);

// The hidden units list for `editor`, a child of `rodzic`.
TLurListBox* ListaJednostekEdytora(QWidget* rodzic, TLurGridEdit* editor);

// Fills the list with the units the filter admits ("R" labour units, "" all), puts it under
// the editor at `x` of the editor's parent, stands it on the text of field `pole` and gives
// it the focus.
void PokazListeJednostek(TLurListBox* lista, TLurGridEdit* editor, int pole, int x, std::string_view filtr = {});

// Lays the row editor over the grid's current row, or under it for a new row (`ponizej`),
// as wide as the grid's columns and at least as high as a row.
void UlozEdytorWiersza(TLurGridEdit* editor, const TLurDBGrid& grid, bool ponizej);

// Esc in a window with a row editor: the units list closes first (back to its field), then
// the editor is cancelled. False when neither was open, and the window goes on with its own.
bool EscPodEdytorem(TLurListBox* lista, TLurGridEdit* editor, bool edycja);

// Runs `otworz` (the window's data sets opened, its hint bar telling what is being opened);
// the hint is cleared either way. A failure goes to the application's handler and closes the
// window: false then, and the caller returns at once.
bool OtworzZbioryOkna(TLurForm& okno, const std::function<void()>& otworz);

}  // namespace lurax
