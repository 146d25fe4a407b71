// A window's own Alt letters: the control that underlines a letter, and what the letter does
// to it. The main menu underlines some of the letters the windows use ("&Normy",
// "&Administracja", "&Okna"); where both carry a letter, the control of the window with the
// keyboard comes first, in every window, by one filter of the application's keys.
#pragma once

class QEvent;
class QKeySequence;
class QObject;
class QWidget;

namespace lurax {

// The control of `okno` that carries the Alt key `klawisz`: a button or tick box by its
// caption, or a field by its label's; shown and enabled. Null when none does.
QWidget* KontrolkaZKlawiszemAlt(const QWidget& okno, const QKeySequence& klawisz);

// What the letter does to that control: a label's field takes the keyboard, a button or tick
// box is pressed (taking the keyboard where it takes it on a click).
void NacisnijKlawiszAlt(QWidget& kontrolka);

// The window whose own letters come first while `fokus` has the keyboard: the dialog or
// message box it lies in, or the main window's child window; none in the main window's own
// controls (its menu's letters are its).
QWidget* OknoWlasnychLiter(QWidget* fokus);

// The application's filter of the Alt letters (a hook of its key preview): a letter Qt
// would give to another window (the main menu) or take turns with goes to the control of the
// window with the keyboard that underlines it. True when it consumed the event.
bool LiteraAltOkna(QObject* odbiorca, QEvent* e);

}  // namespace lurax
