// TLurTekst: letter case rules, the internal letter code and the wrapping multi-line form.
#include "ui/edit/LurEdit.h"

#include "core/Exceptions.h"
#include "ui/vcl/VclText.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <climits>

namespace lurax {

namespace {

// Ctrl+Alt keys of the internal letter code: the Polish letters (lower, upper) and the three
// characters of the program's own fonts.
struct PolishKey {
    int key;
    char16_t lower, upper;
};
// The last three rows hold the same character in both columns, so neither Shift nor the case rules
// affect them.
constexpr PolishKey kPolishKeys[] = {
    {Qt::Key_A, u'ą', u'Ą'}, {Qt::Key_C, u'ć', u'Ć'},     {Qt::Key_E, u'ę', u'Ę'},     {Qt::Key_L, u'ł', u'Ł'},
    {Qt::Key_N, u'ń', u'Ń'}, {Qt::Key_O, u'ó', u'Ó'},     {Qt::Key_S, u'ś', u'Ś'},     {Qt::Key_X, u'ź', u'Ź'},
    {Qt::Key_Z, u'ż', u'Ż'}, {Qt::Key_0, 0xFB01, 0xFB01}, {Qt::Key_2, 0x00B2, 0x00B2}, {Qt::Key_3, 0x00B3, 0x00B3},
};

QString ToCrLf(QString s) { return s.replace("\n", "\r\n"); }

}  // namespace

TLurTekst::TLurTekst(QWidget* parent) : TCustomLurEdit(parent) {}

// 0 leaves the case alone, 1 raises a letter typed at position 0, 2 raises every typed letter.
// Other values are ignored and the old setting stays.
void TLurTekst::SetWielkieLitery(int value) {
    if (value >= 0 && value <= 2) wielkieLitery_ = value;
}

void TLurTekst::SetMaxLength(int value) {
    TCustomLurEdit::SetMaxLength(value);
    // A negative length selects the multi-line form: -1 builds the inner editor, and a later 40
    // removes it again. Repeating the same form changes nothing.
    BuildMemo(value < 0);
}

void TLurTekst::BuildMemo(bool on) {
    if (on == (memo_ != nullptr)) return;
    // Read before the switch, because EditText and SetEditText choose their target by memo_. For
    // the same reason memo_ is nulled below before the text is written back, with line breaks
    // turned to spaces: "a\nb" becomes "a b".
    const QString current = EditText();
    if (!on) {
        delete memo_;
        memo_ = nullptr;
        setFocusProxy(nullptr);
        SetEditText(QString(current).replace('\n', ' '));
        return;
    }
    memo_ = new QPlainTextEdit(this);
    memo_->setFrameStyle(QFrame::NoFrame);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo_->document()->setDocumentMargin(1);
    // Colour and font come from the field (inherited, so later changes reach the editor).
    memo_->setGeometry(rect());
    memo_->installEventFilter(this);
    setFocusProxy(memo_);
    // Filled before textChanged is connected, so moving the text into the new editor neither marks
    // the field modified nor raises a change.
    memo_->setPlainText(current);
    memo_->show();
    connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
        // Text set by the program still raises the change and refits the height; only the modified
        // mark is held back, through settingMemo_.
        if (!settingMemo_) SetModified(true);
        RaiseChange();
        UpdateHeight();
    });
}

QString TLurTekst::EditText() const { return memo_ ? memo_->toPlainText() : TCustomLurEdit::EditText(); }

void TLurTekst::SetEditText(const QString& text) {
    if (!memo_) {
        TCustomLurEdit::SetEditText(text);
        return;
    }
    settingMemo_ = true;
    memo_->setPlainText(text);
    settingMemo_ = false;
}

std::string TLurTekst::Text() const {
    // The editor separates lines with a bare "\n", while callers get "\r\n". Positions in SelStart
    // and SetSel count the shown text, so they do not match offsets in this result once there is a
    // line break.
    const QString shown = memo_ ? ToCrLf(EditText()) : EditText();
    return kodWewn_ ? FromQKodWewn(shown) : FromQ(shown);
}

void TLurTekst::SetText(const std::string& text) {
    if (memo_) SetEditText(kodWewn_ ? ToQKodWewnLinie(text) : ToQLinie(text));
    else SetEditText(kodWewn_ ? ToQKodWewn(text) : ToQ(text));
}

int TLurTekst::SelStart() const { return memo_ ? memo_->textCursor().selectionStart() : TCustomLurEdit::SelStart(); }

int TLurTekst::SelLength() const {
    if (!memo_) return TCustomLurEdit::SelLength();
    const QTextCursor c = memo_->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TLurTekst::SetSel(int start, int length) {
    if (!memo_) {
        TCustomLurEdit::SetSel(start, length);
        return;
    }
    QTextCursor c = memo_->textCursor();
    const int n = int(memo_->toPlainText().size());
    if (n > 0 && start <= 0 && start + length >= n) {
        // The whole text chosen keeps the caret at its start: a field one line high then shows
        // a long name from its beginning, as it is read, not its last line.
        c.setPosition(n);
        // SelStart and SelLength read the ordered ends, so this backward selection still reports 0
        // and n.
        c.setPosition(0, QTextCursor::KeepAnchor);
    } else {
        // Both ends are clamped separately: with 5 characters, start 3 and length 10 select
        // positions 3 to 5.
        c.setPosition(std::clamp(start, 0, n));
        c.setPosition(std::clamp(start + length, 0, n), QTextCursor::KeepAnchor);
    }
    memo_->setTextCursor(c);
}

void TLurTekst::InsertPlain(const QString& text) {
    if (memo_) memo_->insertPlainText(text);
    else TCustomLurEdit::InsertPlain(text);
}

bool TLurTekst::UpperAt(int pos, bool shiftDiffersFromCaps) const {
    return shiftDiffersFromCaps || wielkieLitery_ == 2 || (wielkieLitery_ == 1 && pos == 0);
}

bool TLurTekst::ZnakZapisywalny(char16_t ch) const {
    return TCustomLurEdit::ZnakZapisywalny(ch) || ZnakZachowany(ch, kodWewn_);
}

void TLurTekst::KeyPress(char16_t& ch) {
    // The case is changed before the base class handles the character. With a selection SelStart
    // is its beginning, so typing over the whole text counts as position 0.
    if (!Released() && UpperAt(SelStart(), false)) ch = MaskUpper(ch);
    TCustomLurEdit::KeyPress(ch);
}

void TLurTekst::KeyDown(int& key, TShiftState shift) {
    TCustomLurEdit::KeyDown(key, shift);
    // The base class goes first and may use the key up by setting it to 0; the letter code must
    // not act on it then. A letter inserted below zeroes the key in the same way.
    if (key == 0 || !kodWewn_ || !(shift & ssCtrl) || !(shift & ssAlt)) return;
    for (const PolishKey& k : kPolishKeys) {
        if (k.key != key) continue;
        // Caps Lock is not known to the toolkit: Shift alone decides besides the case rules.
        InsertPlain(QString(QChar(UpperAt(SelStart(), shift & ssShift) ? k.upper : k.lower)));
        SetModified(true);
        key = 0;
        return;
    }
}

void TLurTekst::FocusIn() {
    TCustomLurEdit::FocusIn();
    UpdateHeight();
}

void TLurTekst::UpdateHeight() {
    if (!memo_) return;
    LogAfterRelease("TLurTekst.UpdateHeight");
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(memo_->document()->documentLayout());
    int lines = 0;
    for (QTextBlock b = memo_->document()->begin(); b.isValid(); b = b.next()) {
        // The plain-text layout breaks blocks into lines lazily; without this a block not yet laid
        // out would report a wrong line count.
        if (layout) layout->ensureBlockLayout(b);
        lines += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    }
    const int fontHeight = font().pixelSize() > 0 ? font().pixelSize() : fontMetrics().height();
    // Wrapped lines count separately: three paragraphs, one wrapped in two, make 4 lines. At 12
    // pixels that is 48, or 52 with a single 3D border.
    int h = fontHeight * lines;
    if (BorderStyle() == bsSingle) h += Ctl3D() ? 4 : 2;
    int least = 0, most = INT_MAX;
    if (IGridEditHost* g = GridEditHost()) {
        QWidget* editor = g->EditorWidget();
        // In a grid the field never shrinks below the resting height less its offset, and may grow
        // down to the bottom of the editor's parent.
        least = g->RestingHeight() - y() - 1;
        if (editor && editor->parentWidget()) most = editor->parentWidget()->height() - editor->y() - y();
    } else if (parentWidget()) {
        most = parentWidget()->height() - y();
    }
    // The upper limit is applied last, so it wins if the two limits cross.
    h = std::min(std::max(h, least), most);
    if (OnHeightChanged) OnHeightChanged(this, h);
    // The width is kept, so the resizeEvent this causes sees no new width and does not call back
    // here.
    if (h != height()) resize(width(), h);
}

void TLurTekst::resizeEvent(QResizeEvent* e) {
    const int oldWidth = memo_ ? memo_->width() : 0;
    TCustomLurEdit::resizeEvent(e);
    if (!memo_) return;
    memo_->setGeometry(rect());
    // Only a new width can change the wrapping; reacting to height as well would make this and
    // UpdateHeight call each other.
    if (memo_->width() != oldWidth) UpdateHeight();
}

bool TLurTekst::eventFilter(QObject* watched, QEvent* e) {
    if (watched != memo_) return TCustomLurEdit::eventFilter(watched, e);
    try {
        switch (e->type()) {
            case QEvent::KeyPress: return HandleKey(static_cast<QKeyEvent*>(e));
            case QEvent::KeyRelease: return HandleKeyRelease(static_cast<QKeyEvent*>(e));
            // The focus proxy sends focus to the inner editor, so its focus events are passed on
            // to the field's handlers here. The break lets the editor process them too, for its
            // caret.
            case QEvent::FocusIn: FocusIn(); break;
            case QEvent::FocusOut: FocusOut(); break;
            default: break;
        }
    } catch (const EAbort&) {
        // An abort ends the handling of this event: it counts as consumed, and the exception does
        // not travel on into the toolkit's event dispatch.
        return true;
    }
    return false;
}

}  // namespace lurax
