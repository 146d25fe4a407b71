// TCustomLurEdit: properties, the mask and the text, focus, rejection and the ellipsis button.
#include "ui/edit/LurEdit.h"

#include "core/Exceptions.h"
#include "ui/LurBtn.h"
#include "ui/uErrorDlg.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/SymbolGlyphs.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"
#include "ui/edit/EditGeometry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <utility>

namespace lurax {

namespace {

QString FromU16(const std::u16string& s) { return QString::fromStdU16String(s); }

bool IsBlankText(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

TCustomLurEdit::TCustomLurEdit(QWidget* parent) : QLineEdit(parent), color_(clBtnFace) {
    setFrame(false);
    SetColor(clBtnFace);
    // textEdited comes from the user's edits and not from setText(), so a text set by code does
    // not count as modified.
    connect(this, &QLineEdit::textEdited, this, [this] { modified_ = true; });
    connect(this, &QLineEdit::textChanged, this, [this] {
        // The class raises this counter around its own writes and calls RaiseChange itself when
        // the state is complete.
        if (changeDetached_ > 0) return;
        // With a mask the engine holds the text: whatever else changed the widget's text
        // (a context menu, a drop) is put back.
        if (IsMasked() && text() != FromU16(mask_.EditText())) {
            ShowMaskState();
            return;
        }
        RaiseChange();
    });
    lastText_ = text();
}

TCustomLurEdit::~TCustomLurEdit() {
    // Balloons (the shown one and any waiting to be freed) go before the field's members.
    const QObjectList kids = children();
    // Works on a copy of the list, because deleting a child takes it out of children().
    for (QObject* child : kids)
        if (auto* p = dynamic_cast<TErrorPopup*>(child)) {
            // The link is cut first, so that the balloon no longer points at a field that is being
            // destroyed.
            p->edit_ = nullptr;
            delete p;
        }
}

void TCustomLurEdit::DoBeep() {
    if (Beep) Beep();
    else QApplication::beep();
}

void TCustomLurEdit::LogAfterRelease(const char* method) const {
    // After Release() the object lives until the event loop deletes it, so events can still
    // arrive; this records them.
    if (released_) DebugLog(std::string("/after release/ ") + method);
}

// ------------------------------------------------------------------------------ properties
void TCustomLurEdit::SetStyleMultiLine(bool value) {
    styleMultiLine_ = value;
    // Both depend on the flag: alignment other than left, and the text margin kept free for the
    // button, apply only when it is set.
    ApplyAlignment();
    ApplyButton();
}

void TCustomLurEdit::SetPasswordMode(bool value) {
    passwordMode_ = value;
    setEchoMode(value ? QLineEdit::Password : QLineEdit::Normal);
    // The program's password fields show "*", not the style's dot.
    setStyleSheet(value ? "QLineEdit { lineedit-password-character: 42; }" : QString());
    // Password fields are therefore left-aligned; switching the mode off does not set the flag
    // again.
    if (value) SetStyleMultiLine(false);
}

void TCustomLurEdit::SetAlignment(TAlignment value) {
    alignment_ = value;
    ApplyAlignment();
}

void TCustomLurEdit::ApplyAlignment() {
    Qt::Alignment a = Qt::AlignLeft;
    if (styleMultiLine_)
        a = alignment_ == taRightJustify ? Qt::AlignRight : alignment_ == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    setAlignment(a | Qt::AlignVCenter);
}

void TCustomLurEdit::SetBorderStyle(TBorderStyle value) {
    borderStyle_ = value;
    setFrame(value != bsNone);
}

void TCustomLurEdit::SetColor(TColor value) {
    color_ = value;
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(value));
    setPalette(pal);
}

void TCustomLurEdit::SetMaxLength(int value) {
    maxLength_ = value;
    // Zero or less means no limit of the field's own, which for QLineEdit is its default of 32767.
    setMaxLength(value > 0 ? value : 32767);
}

void TCustomLurEdit::SetBtnWidth(int value) {
    btnWidth_ = std::max(value, 0);
    ApplyButton();
}

// Makes the button match btnWidth_ and the field's present size, so it can be called again after
// any change. Width 0 removes the button and the text margin.
void TCustomLurEdit::ApplyButton() {
    if (btnWidth_ == 0) {
        delete button_;
        button_ = nullptr;
        setTextMargins(0, 0, 0, 0);
        return;
    }
    if (!button_) {
        // A child of the field, so that it moves, shows and hides with it.
        button_ = new TLurBtn(this);
        button_->SetTyp(sbWlasny);
        button_->SetMargines(-2);
        button_->SetColor(clBtnFace);
        button_->OnClick = [this](QObject*) { BtnClick(); };
        button_->OnPaint = [](QObject* sender, QPainter& p, QRect r) {
            auto* b = static_cast<TLurBtn*>(sender);
            p.setFont(b->font());
            p.setPen(b->isEnabled() ? Qt::black : Qt::gray);
            p.drawText(r, Qt::AlignCenter, QString(QChar(char16_t(SymbolGlyph(TSymbolFace::Marlett, '6')))));
        };
    }
    // A field of 100 x 22 with a button width of 20 gets the rectangle 78, 2, 20 x 18, which
    // leaves 2 pixels free at the right, top and bottom. The glyph is then min(20, 14) = 14 pixels
    // high.
    const QRect r(width() - (btnWidth_ + 2), 2, btnWidth_, std::max(height() - 4, 1));
    setTextMargins(0, 0, styleMultiLine_ ? btnWidth_ + 2 : 0, 0);
    button_->setGeometry(r);
    QFont f = button_->font();
    f.setPixelSize(std::max(1, std::min(r.width(), r.height() - 4)));
    button_->setFont(f);
    button_->show();
}

void TCustomLurEdit::BtnClick() {
    if (button_ && OnBtnClick && isEnabled()) OnBtnClick(this);
}

// Compares the room for text with the mask's need. At 7 pixels a character a mask of 10 needs 70;
// a left-aligned field 60 wide with a frame of 2 has 60 - 2 - 4 = 54, so it grows by 16 to 76. The
// next call finds 70 and changes nothing.
void TCustomLurEdit::FitWidthToMask() {
    if (!IsMasked()) return;
    const int needed = fontMetrics().averageCharWidth() * mask_.MaxLength();
    const int frame = hasFrame() ? 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
    const QMargins m = textMargins();
    const int client = width() - frame - m.left() - m.right() - 4;  // the line edit's own inner margins
    setGeometry(FitWidthToMaskBounds(geometry(), client, needed, alignment_));
}

void TCustomLurEdit::Release() {
    released_ = true;
    // Deferred, so a field can be released from within one of its own handlers.
    deleteLater();
}

// ------------------------------------------------------------------------------ text
void TCustomLurEdit::SetEditMask(const std::string& mask) {
    // Read before the mask changes, since both IsMasked() and the stored text depend on the old
    // one.
    const QString old = IsMasked() ? FromU16(mask_.Text()) : text();
    mask_.SetMask(mask);
    // Drops and the context menu's paste would bypass the mask.
    setDragEnabled(!IsMasked());
    setAcceptDrops(!IsMasked());
    setContextMenuPolicy(IsMasked() ? Qt::NoContextMenu : Qt::DefaultContextMenu);
    if (IsMasked()) {
        mask_.SetText(old.toStdU16String());
        ShowMaskState();
    } else {
        // Holds back textChanged during the write, so that OnChange comes at most once, from
        // RaiseChange.
        ++changeDetached_;
        setText(old);
        --changeDetached_;
        RaiseChange();
    }
}

// The text as displayed; Text() instead asks the mask for its own form of the value. Without a
// mask both read the widget.
QString TCustomLurEdit::EditText() const { return IsMasked() ? FromU16(mask_.EditText()) : text(); }

void TCustomLurEdit::SetEditText(const QString& value) {
    if (IsMasked()) {
        mask_.SetEditText(value.toStdU16String());
        mask_.SetSel(0, 0);
        ShowMaskState();
        return;
    }
    ++changeDetached_;
    setText(value);
    --changeDetached_;
    RaiseChange();
}

std::string TCustomLurEdit::Text() const { return FromQ(IsMasked() ? FromU16(mask_.Text()) : text()); }

void TCustomLurEdit::SetText(const std::string& value) {
    QString q = ToQ(value);
    // The case is applied only on this way in; SetEditText takes its value as it is.
    if (charCase_ == ecUpperCase) q = q.toUpper();
    else if (charCase_ == ecLowerCase) q = q.toLower();
    if (IsMasked()) {
        mask_.SetText(q.toStdU16String());
        mask_.SetSel(0, 0);
        ShowMaskState();
        return;
    }
    SetEditText(q);
}

std::string TCustomLurEdit::Sciezka() const { return FromQSciezka(EditText().trimmed()); }

void TCustomLurEdit::SetSciezka(const std::string& path) {
    sciezka_ = true;
    SetEditText(ToQSciezka(path));
}

void TCustomLurEdit::RaiseChange() {
    const QString now = EditText();
    // Compares with the last text reported, so setting the same text again raises nothing.
    // lastText_ is stored before the handler runs; a handler that sets the text again therefore
    // ends here once the text stops changing.
    if (now == lastText_) return;
    lastText_ = now;
    if (OnChange) OnChange(this);
}

// Copies the mask's text and selection into the widget. The selection comes after setText(), which
// moves the caret, and the counter keeps textChanged from calling back into this method.
void TCustomLurEdit::ShowMaskState() {
    ++changeDetached_;
    const QString t = FromU16(mask_.EditText());
    if (text() != t) setText(t);
    if (mask_.SelLength() > 0) setSelection(mask_.SelStart(), mask_.SelLength());
    else setCursorPosition(mask_.SelStart());
    --changeDetached_;
    RaiseChange();
}

// selectionStart() is -1 when nothing is selected, so the caret's position stands in.
int TCustomLurEdit::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }
int TCustomLurEdit::SelLength() const { return hasSelectedText() ? int(selectedText().size()) : 0; }

void TCustomLurEdit::SetSel(int start, int length) {
    // A field without the focus shows no selection (the focus chooses its own anyway).
    if (!hasFocus()) length = 0;
    if (IsMasked()) {
        mask_.SetSel(start, length);
        ShowMaskState();
        return;
    }
    if (length > 0) setSelection(start, length);
    else setCursorPosition(start);
}

// ------------------------------------------------------------------------------ focus
// A pop-up of the field (the operand window, the calculator) borrows the focus for a while:
// the field neither leaves its editing form nor starts a new entry for it.
void TCustomLurEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // The flag is cleared whatever the reason: if the focus comes back in another way than from a
    // pop-up, it counts as a new entry.
    if (std::exchange(focusLentToPopup_, false) && e->reason() == Qt::PopupFocusReason) return;
    // Kept for mousePressEvent, which follows when a click brought the focus.
    focusByClick_ = e->reason() == Qt::MouseFocusReason;
    FocusIn();
}

void TCustomLurEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    focusByClick_ = false;
    QWidget* popup = QApplication::activePopupWidget();
    // A field that sits inside the active pop-up is not lending its focus, so for it this is a
    // normal exit.
    if (e->reason() == Qt::PopupFocusReason && popup && !popup->isAncestorOf(this)) {
        focusLentToPopup_ = true;
        return;
    }
    focusLentToPopup_ = false;
    // OnExit may reject the value with EAbort. It ends here because an exception must not pass
    // through Qt's event dispatch.
    try {
        FocusOut();
    } catch (const EAbort&) {}
}

void TCustomLurEdit::FocusIn() {
    LogAfterRelease("TCustomLurEdit.WMSetFocus");
    // The starting point of this entry: Reset() goes back to oldValue_, and ValidateEdit skips a
    // field whose modified_ is still false.
    oldValue_ = EditText();
    modified_ = false;
    if (autoSizeOnMask_) FitWidthToMask();
    SelectEntry();
    // Called last, so that the handler can replace the selection just made.
    if (OnEnter) OnEnter(this);
}

void TCustomLurEdit::SelectEntry() {
    if (IsMasked() && mask_.FirstEditPos() >= 0) {
        // From the first editable position to the end of the filled part.
        const int first = mask_.FirstEditPos();
        int e = mask_.LastEditPos();
        while (e > first && mask_.IsBlankAt(e)) e = mask_.PrevEditPos(e - 1);
        // With nothing filled in, e has come down to the first position and is blank, so the
        // length is 0 and only the caret is placed.
        int end = e;
        if (!mask_.IsBlankAt(e)) {
            const int next = mask_.NextEditPos(e + 1);
            // Ending at the next editable position takes the separators along: with positions 0,
            // 1, 3 and 4 editable and 0 and 1 filled, 0 to 3 is selected. After the last position
            // the selection runs to the mask's end.
            end = next < 0 ? mask_.MaxLength() : next;
        }
        SetSel(first, end - first);
    } else if (autoSelect_) {
        SelectAll();
    }
}

void TCustomLurEdit::FocusOut() {
    LogAfterRelease("TCustomLurEdit.WMKillFocus");
    if (OnExit) OnExit(this);
}

void TCustomLurEdit::resizeEvent(QResizeEvent* e) {
    LogAfterRelease("TCustomLurEdit.WMSize");
    QLineEdit::resizeEvent(e);
    // The button's place is computed from the field's width and height, so it has to be laid out
    // again.
    if (btnWidth_ > 0) ApplyButton();
}

void TCustomLurEdit::moveEvent(QMoveEvent* e) {
    LogAfterRelease("TCustomLurEdit.WMMove");
    QLineEdit::moveEvent(e);
}

// ------------------------------------------------------------------------------ mouse
namespace {

void Notify(const TMouseEvent& handler, QObject* sender, QMouseEvent* e) {
    if (!handler) return;
    const QPoint at = e->position().toPoint();
    handler(sender, e->button(), ShiftStateOf(e->modifiers(), e->buttons()), at.x(), at.y());
}

}  // namespace

void TCustomLurEdit::mousePressEvent(QMouseEvent* e) {
    Notify(OnMouseDown, this, e);
    // The base class goes first, because it puts the caret where the click was; SelectEntry then
    // replaces that.
    QLineEdit::mousePressEvent(e);
    // Every click, not only the one that brings the focus: a caret put among the digits would
    // make the typing overwrite them one by one, and a digit that fills the last place would
    // leave the field and land in the next one. Shift with a later click extends a selection.
    const bool dajeFokus = std::exchange(focusByClick_, false);
    if (selectOnClick_ && e->button() == Qt::LeftButton && hasFocus() &&
        (dajeFokus || !(e->modifiers() & Qt::ShiftModifier)))
        SelectEntry();
}

void TCustomLurEdit::mouseMoveEvent(QMouseEvent* e) {
    Notify(OnMouseMove, this, e);
    QLineEdit::mouseMoveEvent(e);
}

void TCustomLurEdit::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    Notify(OnMouseUp, this, e);
    // A click counts only if the left button is let go inside the field, and it comes after
    // OnMouseUp.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick) OnClick(this);
}

void TCustomLurEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    QLineEdit::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton && OnDblClick) OnDblClick(this);
}

// ------------------------------------------------------------------------------ rejection
void TCustomLurEdit::Reset() {
    // A field the user has not changed keeps its text, even if code has set another since the
    // focus came in.
    if (!modified_) return;
    SetEditText(oldValue_);
    modified_ = false;
}

void TCustomLurEdit::ValidateEdit() {
    LogAfterRelease("TCustomLurEdit.ValidateEdit");
    // Only a masked field that was edited since the focus came in is checked; others pass.
    if (!IsMasked() || !modified_) return;
    const int bad = mask_.Validate();
    if (bad < 0) return;
    // The focus comes first: FocusIn selects the entry and would move a caret already placed on
    // the bad position.
    if (!hasFocus()) setFocus();
    SetCursor(bad);
    ValidateError();
}

void TCustomLurEdit::ValidateError() {
    // A stale one-time message must not surface at a later, unrelated rejection.
    const std::string message = OneTimeError.empty() ? ErrorMessage : OneTimeError;
    OneTimeError.clear();
    // Only the first rejection beeps and opens a balloon; until ErrorShown is back at 0, later
    // ones just abort. A blank message leaves the beep alone.
    if (ErrorShown == 0) {
        ++ErrorShown;
        DoBeep();
        if (!IsBlankText(message)) popup_ = new TErrorPopup(this, 10, message);
        // In a one-character text the next key then replaces the character.
        if (EditText().size() == 1) SelectAll();
    }
    // Runs even when nothing was shown, so the caller's action stops at every rejection.
    Abort();
}

bool PolaPoprawne(std::initializer_list<TCustomLurEdit*> pola) {
    for (TCustomLurEdit* e : pola) {
        try {
            e->setFocus();
            e->ValidateEdit();
        } catch (const EAbort&) {
            return false;
        }
    }
    return true;
}

}  // namespace lurax
