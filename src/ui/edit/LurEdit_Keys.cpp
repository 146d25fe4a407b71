// TCustomLurEdit: keys, typing, leaving the field and pasting through the mask.
#include "ui/edit/LurEdit.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/uErrorDlg.h"
#include "ui/uLurForm.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

namespace lurax {

bool TCustomLurEdit::event(QEvent* e) {
    // Tab must reach the key handling before Qt moves the focus with it.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            if (k->isAccepted()) return true;
        }
    }
    return QLineEdit::event(e);
}

void TCustomLurEdit::keyPressEvent(QKeyEvent* e) {
    try {
        if (!HandleKey(e)) QLineEdit::keyPressEvent(e);
    } catch (const EAbort&) {
        e->accept();  // a refused value: the balloon says why
    }
}

void TCustomLurEdit::keyReleaseEvent(QKeyEvent* e) {
    try {
        if (!HandleKeyRelease(e)) QLineEdit::keyReleaseEvent(e);
    } catch (const EAbort&) {
        e->accept();
    }
}

bool TCustomLurEdit::HandleKeyRelease(QKeyEvent* e) {
    int key = e->key();
    if (OnKeyUp) OnKeyUp(this, key, ShiftStateOf(e->modifiers()));
    if (key != 0) return false;
    e->accept();
    return true;
}

bool TCustomLurEdit::HandleKey(QKeyEvent* e) {
    LogAfterRelease("TCustomLurEdit.KeyDown");
    if (IsMasked()) {  // the user may have moved the caret with the mouse
        if (hasSelectedText()) mask_.SetSel(selectionStart(), int(selectedText().size()));
        else mask_.SetCursor(cursorPosition());
    }
    int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    KeyDown(key, ShiftStateOf(mods));
    if (key == 0) {
        e->accept();
        return true;
    }
    const bool ctrl = mods & Qt::ControlModifier, alt = mods & Qt::AltModifier;
    QString typed = e->text();
    if (ctrl && !alt && (key == Qt::Key_Return || key == Qt::Key_Enter)) typed = QString(QChar(u'\n'));
    else if (ctrl || alt) typed.clear();
    // Alt and a letter that no window or button took: the line and text editors underneath
    // would type the letter.
    if (alt && !ctrl && !e->text().isEmpty() && e->text()[0].isPrint()) {
        e->accept();
        return true;
    }
    if (!typed.isEmpty() && (typed[0].unicode() >= 32 || typed[0] == u'\n') && typed[0].unicode() != 127) {
        for (QChar c : typed) {
            char16_t ch = c.unicode();
            KeyPress(ch);
        }
        e->accept();
        return true;
    }
    // The line edit's own paste would take letters the text cannot keep.
    if (!IsMasked() && e->matches(QKeySequence::Paste)) {
        if (!isReadOnly()) PasteText(QApplication::clipboard()->text());
        e->accept();
        return true;
    }
    return IsMasked() && MaskedEditKey(e);
}

int TCustomLurEdit::CaretForArrows() const { return SelStart(); }

void TCustomLurEdit::KeyDown(int& key, TShiftState shift) {
    if (key != Qt::Key_Left && key != Qt::Key_F9) ErrorShown = 0;
    if (OnKeyDown) OnKeyDown(this, key, shift);
    if (key == 0) return;
    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && shift == ssShift)) {
        key = 0;
        Leave(false, false);
        return;
    }
    if (shift & (ssShift | ssCtrl | ssAlt)) return;
    if (key == Qt::Key_Left || key == Qt::Key_Right) ArrowAcross(key);
    else PlainKey(key);
}

// Tab and Enter leave the field, Escape cancels where the owner listens, End and Home move
// over the mask's edit positions, F4 presses the button.
void TCustomLurEdit::PlainKey(int& key) {
    switch (key) {
        case Qt::Key_Tab:
            key = 0;
            Leave(true, false);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            key = 0;
            Leave(true, true);
            break;
        case Qt::Key_Escape:
            if (OnCancel) {
                key = 0;
                Reset();
                OnCancel(this);
            }
            break;
        case Qt::Key_End:
            key = 0;
            if (IsMasked()) MaskedEnd();
            else SetCursor(int(EditText().size()));
            break;
        case Qt::Key_Home:
            key = 0;
            if (IsMasked()) MaskedHome();
            else SetCursor(0);
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (!MultiLineKeys()) key = 0;
            break;
        case Qt::Key_F4:
            key = 0;
            BtnClick();
            break;
        default: break;
    }
}

// Left at the first edit position (right at the last) leaves the field that way; with a
// selection of two or more the caret goes to the selection's start (end) instead.
void TCustomLurEdit::ArrowAcross(int& key) {
    const int caret = CaretForArrows(), sel = SelLength();
    const bool left = key == Qt::Key_Left;
    if (sel < 2) {
        const int edge = left ? (IsMasked() ? mask_.FirstEditPos() : 0)
                              : (IsMasked() ? mask_.LastEditPos() : int(EditText().size()));
        if (left ? caret <= edge : caret >= edge) {
            key = 0;
            Leave(!left, false);
        }
        return;
    }
    key = 0;
    const int from = left ? caret : caret + sel - 1, rest = left ? caret : caret + sel;
    const int at = IsMasked() ? mask_.NextEditPos(from) : rest;
    SetCursor(at < 0 ? rest : at);
}

// From the caret over blanks to a filled run, then to the first blank after that run.
void TCustomLurEdit::MaskedEnd() {
    const int last = mask_.LastEditPos();
    if (last < 0) return;
    int p = mask_.NextEditPos(SelStart());
    while (p >= 0 && p <= last && mask_.IsBlankAt(p)) p = mask_.NextEditPos(p + 1);
    while (p >= 0 && p <= last && !mask_.IsBlankAt(p)) p = mask_.NextEditPos(p + 1);
    SetCursor(p < 0 ? last : std::min(p, last));
}

// From the end of the selection back over blanks to a filled run, then to its start.
void TCustomLurEdit::MaskedHome() {
    const int first = mask_.FirstEditPos();
    if (first < 0) return;
    int p = mask_.PrevEditPos(SelStart() + SelLength() - 1);
    while (p >= first && mask_.IsBlankAt(p)) p = mask_.PrevEditPos(p - 1);
    while (p >= first) {
        const int before = mask_.PrevEditPos(p - 1);
        if (before < first || mask_.IsBlankAt(before)) break;
        p = before;
    }
    SetCursor(std::max(p, first));
}

void TCustomLurEdit::Leave(bool forwards, bool withEnter) {
    if (IsMasked()) ValidateEdit();
    LeftWithEnter = withEnter ? 1 : 0;
    const TNotifyEvent& handler = forwards ? OnLeaveRight : OnLeaveLeft;
    if (handler) handler(this);
    else NextControl(forwards);
}

void TCustomLurEdit::NextControl(bool forwards) {
    if (TLurForm* form = TLurForm::FormOf(this)) {
        if (forwards) form->FocusNext();
        else form->FocusPrev();
        return;
    }
    if (!parentWidget()) {
        DebugLog("/AV/ TCustomLurEdit.KeyDown - Leave");
        return;
    }
    // After the key, as a posted move: the handlers on the stack still use this field. Keys
    // typed with it wait for the move.
    OtworzPoKlawiszu(this, [this, forwards] { focusNextPrevChild(forwards); });
}

// ------------------------------------------------------------------------------ typing
void TCustomLurEdit::KeyPress(char16_t& ch) {
    if (released_) {
        ch = 0;
        return;
    }
    if (ch == u'\t' || ch == u'\r' || ch == 27 || (ch == u'\n' && !AcceptsLineBreak())) {
        ch = 0;
        return;
    }
    if (OnKeyPress) {
        const std::string one = FromQ(QString(QChar(ch)));
        char c = one.empty() ? 0 : one[0];
        OnKeyPress(this, c);
        if (c == 0) {
            ch = 0;
            return;
        }
        ch = ToQ(std::string_view(&c, 1))[0].unicode();
    }
    // A read-only field only shows its text: the letter goes nowhere (the owner's handler
    // above still saw it). The field types and pastes by itself, past the line edit's check.
    if (isReadOnly()) {
        ch = 0;
        return;
    }
    if (!ZnakZapisywalny(ch)) {
        OdmowZnaku();
        ch = 0;
        return;
    }
    TypeChar(ch);
}

bool TCustomLurEdit::ZnakZapisywalny(char16_t ch) const { return sciezka_ || ZnakZachowany(ch); }

void TCustomLurEdit::OdmowZnaku() {
    DoBeep();
    if (popup_) return;
    popup_ = new TErrorPopup(
        this, 10, "Tego znaku nie można zapisać:\rnie ma go w polskim alfabecie Windows (strona kodowa 1250)."_cp);
}

// A beep alone would leave the user guessing why a letter typed into a symbol's number part
// is not there: the field says so where the user looks.
void TCustomLurEdit::OdmowZnakuMaski(char16_t ch) {
    DoBeep();
    const int miejsce = mask_.NextEditPos(mask_.SelStart());
    if (OdmowaMiejscaCyfry.empty() || miejsce < 0 || (ch >= u'0' && ch <= u'9')) return;
    const TMaskKind rodzaj = mask_.Kind(miejsce);
    if (rodzaj != TMaskKind::Digit && rodzaj != TMaskKind::DigitOpt && rodzaj != TMaskKind::DigitOrSign) return;
    if (popup_) delete popup_.data();
    popup_ = new TErrorPopup(this, 5, OdmowaMiejscaCyfry);
}

void TCustomLurEdit::InsertPlain(const QString& text) { insert(text); }

void TCustomLurEdit::TypeChar(char16_t ch) {
    // The letter case holds for a masked field too (a mask's own ">" and "<" come after it).
    if (charCase_ == ecUpperCase) ch = MaskUpper(ch);
    else if (charCase_ == ecLowerCase) ch = MaskLower(ch);
    if (!IsMasked()) {
        InsertPlain(QString(QChar(ch)));
        return;
    }
    const bool accepted = mask_.Input(ch);
    modified_ = true;
    ShowMaskState();
    if (!accepted) {
        OdmowZnakuMaski(ch);
        return;
    }
    const int caret = mask_.SelStart(), last = mask_.LastEditPos();
    if (caret > last) {
        if (!LeaveWhenFull) return;
        if (!parentWidget() && !OnLeaveRight) {
            DebugLog("/AV/ TCustomLurEdit.KeyPress");
            return;
        }
        Leave(true, true);  // the mask is full: on as if by Enter
    } else if (caret == last && OnPrzedostZnak) {
        OnPrzedostZnak(this);
    }
}

bool TCustomLurEdit::MaskedEditKey(QKeyEvent* e) {
    const bool plain = !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    bool changed = false;
    if (e->matches(QKeySequence::Paste)) {
        PasteText(QApplication::clipboard()->text());
    } else if (e->matches(QKeySequence::Cut)) {
        if (mask_.SelLength() > 0) QApplication::clipboard()->setText(QString::fromStdU16String(mask_.SelectedText()));
        changed = mask_.ClearSelection();
    } else if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo) || e->key() == Qt::Key_Insert) {
        // The mask has no undo of its own and never inserts.
    } else if (e->key() == Qt::Key_Delete && plain) {
        changed = mask_.DeleteKey();
    } else if (e->key() == Qt::Key_Backspace && plain) {
        changed = mask_.Backspace();
    } else if (e->key() == Qt::Key_Left && plain) {
        mask_.CaretLeft();
    } else if (e->key() == Qt::Key_Right && plain) {
        mask_.CaretRight();
    } else {
        return false;
    }
    if (changed) modified_ = true;
    ShowMaskState();
    e->accept();
    return true;
}

void TCustomLurEdit::PasteText(const QString& pasted) {
    if (isReadOnly()) return;
    // Pasted letters the text cannot keep are left out, and the user is told.
    QString text;
    for (QChar c : pasted)
        if (ZnakZapisywalny(c.unicode()) || c == u'\n' || c == u'\r' || c == u'\t') text.append(c);
    if (text.size() != pasted.size()) OdmowZnaku();
    if (!IsMasked()) {
        InsertPlain(text);
        return;
    }
    if (mask_.Paste(text.toStdU16String())) modified_ = true;
    if (mask_.SelStart() > mask_.LastEditPos()) mask_.SetSel(0, mask_.MaxLength());
    ShowMaskState();
}

}  // namespace lurax
