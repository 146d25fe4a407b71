#include "ui/edit/LurLiczba.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/SysUtils.h"
#include "core/ext_Liczby.h"
#include "ui/edit/kalk.h"
#include "ui/vcl/VclText.h"

#include <QKeyEvent>
#include <QPointer>

#include <cmath>
#include <utility>

namespace lurax {

namespace {

constexpr char16_t kBlank = u'_';

std::u16string Blanks(int n) { return std::u16string(size_t(std::max(n, 0)), kBlank); }

std::u16string EmptyNumber(char16_t sign, int przed, int po, bool ujemne) {
    std::u16string t = ujemne ? std::u16string(1, sign) : std::u16string();
    t += Blanks(przed);
    if (po > 0) t += u',' + Blanks(po);
    return t;
}

}  // namespace

std::string LiczbaMaska(int przed, int po, bool ujemne, bool minus) {
    std::string m = ujemne ? (minus ? "-" : " ") : "";
    m += std::string(size_t(std::max(przed - 1, 0)), '9') + "0";
    if (po > 0) m += "," + std::string(size_t(po), '0');
    return m + ";1;_";
}

std::u16string LiczbaTekstMaski(Extended value, int przed, int po, bool ujemne) {
    const std::string fixed = FixStr(po, value);
    const bool minus = !fixed.empty() && fixed[0] == '-';
    const std::string body = ujemne && minus ? fixed.substr(1) : fixed;
    const int width = przed + (po > 0 ? po + 1 : 0);
    std::u16string t = ujemne ? std::u16string(1, minus ? u'-' : u' ') : std::u16string();
    t += std::u16string(size_t(std::max(width - int(body.size()), 0)), u' ');
    for (char c : body) t += char16_t(static_cast<unsigned char>(c));
    return t;
}

TLiczbaOcena OcenLiczbe(std::u16string t, int przed, int po, bool ujemne) {
    TLiczbaOcena r;
    const int p = ujemne ? 1 : 0, comma = p + przed, len = int(t.size());
    auto blank = [&](int i) { return t[size_t(i)] == kBlank || t[size_t(i)] == u' '; };
    // 1. An empty integral part reads as 0.
    int i = p;
    while (i < len && blank(i)) ++i;
    if ((i >= len || t[size_t(i)] == u',') && i > p) t[size_t(i - 1)] = u'0';
    // 2. A gap inside the integral part may only be followed by blanks and the comma.
    int j = i;
    while (j < len && t[size_t(j)] >= u'0' && t[size_t(j)] <= u'9') ++j;
    if (j < len && t[size_t(j)] != u',')
        for (int k = j + 1; k < len; ++k)
            if (!blank(k) && t[size_t(k)] != u',') {
                r.BadPos = k;
                return r;
            }
    // 3. Right-aligned integral digits.
    for (int n = 0; n < przed && comma - 1 < len && blank(comma - 1); ++n) {
        for (int k = comma - 1; k > p; --k) t[size_t(k)] = t[size_t(k - 1)];
        t[size_t(p)] = kBlank;
    }
    // 4. Blank decimals at the end become 0.
    for (int k = len - 1; po > 0 && k > comma && blank(k); --k) t[size_t(k)] = u'0';
    // 5. The mask's own check of the required positions.
    TMaskEngine mask(LiczbaMaska(przed, po, ujemne, ujemne && !t.empty() && t[0] == u'-'));
    mask.SetEditText(t);
    if ((r.BadPos = mask.Validate()) >= 0) return r;
    t = mask.EditText();
    // 6. The number without blanks and without spaces after the sign.
    std::string number;
    for (char16_t c : t)
        if (c != kBlank && c != u' ') number += char(c);
    if (!TryStrToFloat(number, r.Wartosc)) {
        r.BadPos = p;
        return r;
    }
    // 7. Zero is shown unsigned.
    if (r.Wartosc == 0) {
        r.Wartosc = 0;
        t = EmptyNumber(u' ', przed, po, ujemne);
        t[size_t(comma - 1)] = u'0';
        for (int k = comma + 1; k < len; ++k) t[size_t(k)] = u'0';
    }
    r.Ok = true;
    r.Tekst = t;
    return r;
}

// ------------------------------------------------------------------------------ TLurLiczba
TLurLiczba::TLurLiczba(QWidget* parent) : TCustomLurEdit(parent) {
    selectOnClick_ = true;
    SetAlignment(taRightJustify);
    Zmien();
    ForgetChange();
}

bool TLurLiczba::IsNull() const {
    std::string t = Text();
    const size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
    t = a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
    return t.empty() || t == ",";
}

void TLurLiczba::ShowMasked(const std::u16string& text, bool minus) {
    SetEditMask(LiczbaMaska(przed_, po_, ujemne_, minus));
    SetEditText(QString::fromStdU16String(text));
}

void TLurLiczba::Zmien() {
    // A new look of the same value: no change event.
    const TNotifyEvent onChange = std::move(OnChange);
    OnChange = nullptr;
    struct Restore {
        TLurLiczba* self;
        TNotifyEvent handler;
        ~Restore() {
            self->OnChange = std::move(handler);
            self->ForgetChange();
        }
    } restore{this, onChange};
    const bool wasNull = NullOk && IsNull();
    if (focused_) {
        // A null field stays empty under the mask, so that passing through it keeps it null.
        if (wasNull) ShowMasked(EmptyNumber(u' ', przed_, po_, ujemne_), false);
        else ShowMasked(LiczbaTekstMaski(liczba_, przed_, po_, ujemne_), liczba_ < 0);
        return;
    }
    SetEditMask("");
    SetEditText(wasNull ? QString() : ToQ(FixStr(po_, liczba_)));
}

void TLurLiczba::SetLiczba(Extended value) {
    const QString before = EditText();
    liczba_ = value;
    if (NullOk && IsNull()) {  // a value makes the field non-null
        SetEditMask("");
        SetEditText("-");
    }
    Zmien();
    SelectAll();
    // A new value is a change (a new look of the same value is not).
    if (EditText() != before && OnChange) OnChange(this);
}

void TLurLiczba::SetPrzedPrzecinkiem(int value) {
    const std::string whole = std::to_string(static_cast<long long>(std::trunc(liczba_)));
    const bool negativeFraction = liczba_ < 0 && liczba_ > -1;  // "-0" as text
    if (int(whole.size()) + (negativeFraction ? 1 : 0) > value) liczba_ = 0;
    przed_ = std::max(value, 1);
    Zmien();
    SetLiczba(liczba_);
}

void TLurLiczba::SetPoPrzecinku(int value) {
    po_ = std::max(value, 0);
    Zmien();
    SetLiczba(liczba_);
}

void TLurLiczba::SetUjemne(bool value) {
    ujemne_ = value;
    liczba_ = std::fabs(liczba_);
    Zmien();
    SetLiczba(liczba_);
}

// ------------------------------------------------------------------------------ focus
void TLurLiczba::FocusIn() {
    if (std::exchange(wpisPrzedFokusem_, false) && focused_) {
        // Keys began the entry before the focus came: the focus keeps what they typed.
        const int caret = MaskState().SelStart();
        TCustomLurEdit::FocusIn();
        SetCursor(caret);
        return;
    }
    focused_ = true;
    Zmien();
    TCustomLurEdit::FocusIn();
}

// Keys can reach the field before its focus-in does (the window's activation is still on its
// way when the user types at once): they begin an entry as the focus would, so that the first
// one types over the value instead of going into its plain form.
void TLurLiczba::ZacznijWpisBezFokusu() {
    focused_ = true;
    wpisPrzedFokusem_ = true;
    Zmien();
    SetCursor(SignOffset());
}

void TLurLiczba::hideEvent(QHideEvent* e) {
    TCustomLurEdit::hideEvent(e);
    // An entry begun by keys that never got the focus gets no focus-out either.
    if (focused_ && !hasFocus()) {
        focused_ = wpisPrzedFokusem_ = false;
        Zmien();
    }
}

// However the focus leaves the field (Enter, Tab, an accelerator, a click elsewhere), what was
// typed becomes the value: the action the user leaves it for reads that value. A text
// that is no number keeps the last good value; the user hears and sees the refusal unless the
// field was asked to stay quiet (ValOnExit).
void TLurLiczba::PrzyjmijWpis(bool cicho) {
    if (!focused_ || Released()) return;
    // A refusal only aborts while a balloon counts as shown.
    const int shown = std::exchange(ErrorShown, cicho ? 1 : 0);
    try {
        ValidateEdit();
    } catch (const EAbort&) {}
    if (cicho) ErrorShown = shown;
}

void TLurLiczba::FocusOut() {
    PrzyjmijWpis(ValOnExit);
    focused_ = false;
    Zmien();
    TCustomLurEdit::FocusOut();
}

void TLurLiczba::ValidateEdit() {
    LogAfterRelease("TLurLiczba.ValidateEdit");
    if (!focused_) return;
    if (NullOk && IsNull()) {
        liczba_ = 0;
        return;
    }
    const TLiczbaOcena r = OcenLiczbe(EditText().toStdU16String(), przed_, po_, ujemne_);
    if (!r.Ok) {
        SetCursor(r.BadPos);
        ValidateError();
    }
    liczba_ = r.Wartosc;
    ShowMasked(r.Tekst, ujemne_ && r.Tekst[0] == u'-');
    SelectAll();
}

// ------------------------------------------------------------------------------ keys
void TLurLiczba::KeyDown(int& key, TShiftState shift) {
    if (!(key >= Qt::Key_0 && key <= Qt::Key_9)) poOdrzuconymPrzecinku_ = false;
    TCustomLurEdit::KeyDown(key, shift);
    if (key == Qt::Key_F9 && shift == ssShift) {
        key = 0;
        PostFormMessage(this, WlaczKalkulatorMsg, kKalkulatorPelny);
    }
}

void TLurLiczba::KeyPress(char16_t& ch) {
    bool nowyWpis = false;
    if (!focused_ && !Released() && isEnabled()) {
        ZacznijWpisBezFokusu();
        nowyWpis = true;
    }
    if (!focused_ || Released()) {
        TCustomLurEdit::KeyPress(ch);
        return;
    }
    if (ch == u'*' || ch == u'+' || ch == u'/' || (ch == u'-' && !ujemne_)) {
        if (JestKalkulator) PostFormMessage(this, WlaczKalkulatorMsg, char(ch));
        ch = 0;
        return;
    }
    if (ch == u'.') ch = u',';
    if (ch != u',' && ch != u'-' && (ch < u'0' || ch > u'9')) {
        ch = 0;
        return;
    }
    if (ch == u',' && po_ == 0) {
        ch = 0;
        RefuseComma();
        return;
    }
    if (poOdrzuconymPrzecinku_ && ch >= u'0' && ch <= u'9') {
        ch = 0;
        return;
    }
    if (ch == u',' && po_ > 0 && !TypeComma()) {
        ch = 0;
        return;
    }
    const int p = SignOffset(), len = int(EditText().size());
    const bool calePole = nowyWpis || (SelLength() > 0 && SelStart() <= p && SelStart() + SelLength() >= len);
    if (ch != u',' && calePole) ClearAll();
    if (ch == u'-') {  // only with negative values allowed here
        ToggleSign();
        ch = 0;
        return;
    }
    TCustomLurEdit::KeyPress(ch);
}

// The comma: true when it goes on to the mask (which moves past the comma).
bool TLurLiczba::TypeComma() {
    const int p = SignOffset(), comma = p + przed_;
    std::u16string t = EditText().toStdU16String();
    const char16_t sign = ujemne_ ? t[0] : u' ';
    const TMaskEngine& m = MaskState();
    int first = p;
    while (first < comma && m.IsBlankAt(first)) ++first;
    const int caret = SelStart();
    if (caret < first) {  // no digits before the caret: "0,"
        std::u16string n = EmptyNumber(sign, przed_, po_, ujemne_);
        n[size_t(comma - 1)] = u'0';
        SetEditText(QString::fromStdU16String(n));
        SetModified(true);
        SetCursor(comma + 1);
        return false;
    }
    bool gap = false;
    for (int k = first; k < caret; ++k) gap |= m.IsBlankAt(k);
    if (caret <= comma && !gap) {
        const std::u16string digits = t.substr(size_t(first), size_t(caret - first));
        std::u16string n = EmptyNumber(sign, przed_, po_, ujemne_);
        n.replace(size_t(comma - int(digits.size())), digits.size(), digits);
        SetEditText(QString::fromStdU16String(n));
        SetModified(true);
        SetCursor(comma);
        return true;
    }
    if (caret == comma + 1) return false;
    OneTimeError = "Przecinek niedozwolony w tym miejscu"_cp;
    ValidateError();
    return false;
}

// A field without decimals holds whole units: a comma passed on to the mask would be dropped
// and the decimals typed after it would multiply the number (1234,56 read as 123456).
void TLurLiczba::RefuseComma() {
    poOdrzuconymPrzecinku_ = true;
    OneTimeError = "Przecinek niedozwolony w tym miejscu"_cp;
    ValidateError();
}

void TLurLiczba::ClearAll() {
    ShowMasked(EmptyNumber(u' ', przed_, po_, ujemne_), false);
    SetModified(true);
    SetCursor(SignOffset());
}

void TLurLiczba::ToggleSign() {
    const int start = SelStart(), length = SelLength();
    std::u16string t = EditText().toStdU16String();
    const bool minus = t[0] != u'-';
    t[0] = minus ? u'-' : u' ';
    ShowMasked(t, minus);
    SetModified(true);
    if (start == 0) SetSel(1, std::max(1, start + length - 1));
    else SetSel(start, length);
}

bool TLurLiczba::event(QEvent* e) {
    if (e->type() != WlaczKalkulatorMsg) return TCustomLurEdit::event(e);
    const std::intptr_t w = static_cast<TFormMessage*>(e)->WParam;
    try {
        WlaczKalkulator(char(w & 0xFF), (w & kKalkulatorPelny) != 0);
    } catch (const EAbort&) {}
    return true;
}

void TLurLiczba::WlaczKalkulator(char op, bool full) {
    // The pop-ups run their own event loop, during which this field may be freed.
    QPointer<TLurLiczba> self(this);
    if (full) {
        ValidateEdit();
        Extended value = liczba_;
        const bool ok = Kalkulator(this, value);
        if (!self) return;
        if (ok) SetLiczba(value);
    } else {
        UruchomTkalk(op, this);
        if (!self) return;
    }
    if (!ujemne_ && liczba_ < 0) SetLiczba(0);
    SelectAll();
}

}  // namespace lurax
