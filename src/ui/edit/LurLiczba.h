// The number field of every window (quantities, prices, rates, coefficients, settings). The
// value is a long double shown in two forms: while the field has the focus a fixed layout
// mask (a sign position, integral and decimal digit positions, the decimal comma), without
// it plain fixed-point text. "." types ","; "*", "+", "/" (and "-" where negative values are
// not allowed) open the operand window (kalk.h) that combines the value with a second
// number; Shift+F9 opens the calculator. The layout rules are plain functions below, so they
// can be checked without a display. Main (GUI) thread only, except the functions (any thread).
#pragma once

#include "core/Types.h"
#include "ui/edit/LurEdit.h"
#include "ui/vcl/FormMessages.h"

#include <string>

namespace lurax {

// The mask of the focused form: the sign literal (" ", or "-" for a negative value) when
// negative values are allowed, `przed` - 1 optional digits, one required digit, then "," and
// `po` required digits, with saved literals and the blank "_".
std::string LiczbaMaska(int przed, int po, bool ujemne, bool minus);
// The value right-aligned under that mask (the sign at the sign position).
std::u16string LiczbaTekstMaski(Extended value, int przed, int po, bool ujemne);

// Reading a typed text: an empty integral part reads as 0, digits are right-aligned, blank
// decimals at the end become "0", a gap inside the integral part followed by digits is
// refused, and 0 is shown unsigned. `Tekst` is the edit text to show, `BadPos` where a
// refused text breaks (for the caret).
struct TLiczbaOcena {
    bool Ok = false;
    std::u16string Tekst;
    Extended Wartosc = 0;
    int BadPos = -1;
};
TLiczbaOcena OcenLiczbe(std::u16string editText, int przed, int po, bool ujemne);

// The private message that opens the operand window (WParam: the operator) or, with
// kKalkulatorPelny added, the calculator.
constexpr QEvent::Type WlaczKalkulatorMsg = FormMessageType(0x500);
constexpr std::intptr_t kKalkulatorPelny = 0x10000;

class TLurLiczba : public TCustomLurEdit {
public:
    explicit TLurLiczba(QWidget* parent = nullptr);

    int PrzedPrzecinkiem() const { return przed_; }
    void SetPrzedPrzecinkiem(int value);
    int PoPrzecinku() const { return po_; }
    void SetPoPrzecinku(int value);
    bool Ujemne() const { return ujemne_; }
    void SetUjemne(bool value);
    bool NullOk = false;
    // A text that is no number is refused quietly when the field is left (no beep, no balloon);
    // the typed value is taken on leaving either way.
    bool ValOnExit = false;
    bool JestKalkulator = true;
    bool IsNull() const;
    Extended Liczba() const { return liczba_; }
    void SetLiczba(Extended value);
    bool Focused() const { return focused_; }

    // Rebuilds the shown form from the value.
    void Zmien();
    void ValidateEdit() override;
    // The operand window with `op`, or the calculator; afterwards a negative value becomes 0
    // where negative values are not allowed.
    void WlaczKalkulator(char op, bool full);

protected:
    void KeyDown(int& key, TShiftState shift) override;
    void KeyPress(char16_t& ch) override;
    void FocusIn() override;
    void FocusOut() override;
    bool event(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void ZacznijWpisBezFokusu();
    void PrzyjmijWpis(bool cicho);
    int SignOffset() const { return ujemne_ ? 1 : 0; }
    bool TypeComma();
    void RefuseComma();
    void ClearAll();
    void ToggleSign();
    void ShowMasked(const std::u16string& text, bool minus);

    int przed_ = 5, po_ = 2;
    bool ujemne_ = true, focused_ = false, wpisPrzedFokusem_ = false;
    // A comma was refused in a field without decimals: the digits typed straight after it are
    // its decimals, not more whole units, and are dropped.
    bool poOdrzuconymPrzecinku_ = false;
    Extended liczba_ = 0;
};

}  // namespace lurax
