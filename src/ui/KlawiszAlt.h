// A window's own Alt letters: the control that underlines a letter, and what the letter does
// to it. The main menu underlines some of the letters the windows use ("&Normy",
// "&Administracja"); where both carry a letter, the window's control comes first.
#pragma once

class QKeySequence;
class QWidget;

namespace lurax {

// The control of `okno` that carries the Alt key `klawisz`: a button or tick box by its
// caption, or a field by its label's; shown and enabled. Null when none does.
QWidget* KontrolkaZKlawiszemAlt(const QWidget& okno, const QKeySequence& klawisz);

// What the letter does to that control: a label's field takes the keyboard, a button or tick
// box takes it and is pressed.
void NacisnijKlawiszAlt(QWidget& kontrolka);

}  // namespace lurax
