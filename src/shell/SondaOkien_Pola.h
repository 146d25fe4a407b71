// The window probe's list of the fields a user can type into in the window with the keyboard,
// for a driver that types into each of them and reads back what it kept. Main (GUI) thread only.
#pragma once

#include <string>

namespace lurax {

// One line a field: "name|kind|longest|keyboard|x y|text". Name: the field's, or "#n" for the
// n-th field listed; kind: "liczba P D U" (a number field with P digits before the comma, D
// after, U 1 when negative values are allowed), "maska MASK" (a field under a mask), "memo"
// (text over several lines), "tekst" (plain text); longest: the most characters the field takes
// (0: no limit); keyboard: "1" when the field has it; x y: its middle on the screen; text: what
// it holds now. Fields of another window, hidden, disabled or read-only, and the grids' cell
// editors, are left out. "brak" when no window has the keyboard.
std::string PolaOknaZFokusem();

// The Alt letters that more than one shown and enabled control of the window with the keyboard
// underlines (buttons, tick boxes, labels of fields), one a line: "alt+x|the control the letter
// reaches|the others"; "brak" when no letter is shared.
std::string WspolneLiteryOkna();

}  // namespace lurax
