// The operand window of the number fields and the calculator. Typing an operator in a number
// field opens `Tkalk` over it: the field's value, the operator and a second number (the last
// operand used with that operator); Enter applies it. The four remembered operands are
// shared by all number fields and kept in single precision; the settings load and save them
// ("KalkMnoz", "KalkDziel", "KalkPlus", "KalkMinus"). Shift+F9 opens `Kalkulator`: one line
// with a formula of the program's evaluator whose value becomes the field's.
// Both are top-level pop-ups that run until closed. Main (GUI) thread only, except
// `KalkOblicz` (any thread).
#pragma once

#include "core/Types.h"

#include <QWidget>

class QLabel;

namespace lurax {

class TLurEdit;
class TLurLiczba;
class TPanelEx;

struct TPamiecKalk {
    Single Mnoz = 1, Dziel = 1, Plus = 0, Minus = 0;
    Single& Dla(char op);  // "*", "/", "+" or "-"
};
TPamiecKalk& PamiecKalk();

// value op operand; false for a division by zero.
bool KalkOblicz(char op, Extended value, Extended operand, Extended& result);

class Tkalk : public QWidget {
public:
    explicit Tkalk(TLurLiczba* owner);

    TPanelEx* Panel1;
    TLurLiczba* l1;
    QLabel* znak;
    TLurLiczba* l2;

    // Runs over `edit` until the operand is accepted (Enter, Tab, Right at its end) or the
    // window is cancelled (Esc). True when the field's value changed. A division by zero
    // is refused in a balloon under the field (silent abort, nothing remembered).
    bool Execute(char op, TLurLiczba* edit);
    // Sizes and places the window over `edit` for `op` (the first steps of Execute).
    void Przygotuj(char op, TLurLiczba* edit);

private:
    void Finish(bool ok);
    bool ok_ = false;
};

// The calculator's window: one line with a formula (its value's text at first); Enter
// evaluates it (an error is refused in a balloon under the line), Esc cancels.
class TKalkulator : public QWidget {
public:
    TKalkulator(QWidget* near, Extended value);
    TLurEdit* Linia;
    bool Ok = false;
    Extended Wynik = 0;

private:
    void Oblicz();
};

// The calculator: opens under `near` with `value`; true with the confirmed result in `value`.
// False too when `near` was freed meanwhile.
bool Kalkulator(QWidget* near, Extended& value);
// The operand window over `edit` (owned by it, freed afterwards even when `edit` went away).
bool UruchomTkalk(char op, TLurLiczba* edit);

}  // namespace lurax
