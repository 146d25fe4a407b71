// The rich-text control's input: protection of markers, read-only and assistant behaviour,
// scroll steps, link clicks, the clipboard in RTF.
#include "ui/rtf/RWRichEdit.h"

#include "ui/rtf/RtfFormat.h"
#include "ui/rtf/RtfReader.h"
#include "ui/rtf/RtfWriter.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

#include <algorithm>

namespace lurax {
namespace {

// Stands between the user and QTextEdit and decides which key, mouse, wheel, paste and drop events
// change the text. Edits are checked against the protected property character by character through
// IsProtected, and ChangeAllowed turns that into a yes or no, asking OnProtectChange where its own
// rules do not settle the matter. While ladowanie_ is set these checks let changes through. A
// control without text interaction gets scrolling and link clicks from here, since the base class
// is bypassed for it. Copied text carries RTF next to the formats Qt supplies, and paste prefers
// that RTF.
const QString kMimeRtf = QStringLiteral("text/rtf");

// Fragment positions count from the start of the document, so they are turned into offsets within
// the block first. The block's line break lies in no fragment and gives false; IsProtected settles
// that case itself.
bool ZnakChroniony(const QTextBlock& b, int offset) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const int od = f.position() - b.position();
        if (offset >= od && offset < od + f.length()) return rtf::Chronione(f.charFormat());
    }
    return false;
}

// Alt, without Ctrl, and a key that would type a character.
bool AltLetter(const QKeyEvent& e) {
    const Qt::KeyboardModifiers mods = e.modifiers();
    return (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !e.text().isEmpty() && e.text()[0].isPrint();
}

}  // namespace

// A block's line break counts as protected when it borders protected text on either side:
// the marker's line breaks belong to the marker, as in the text "\r--- KONIEC STRONY ---\r".
bool TRWRichEdit::IsProtected(int pos) const {
    // Positions outside the text count as unprotected. Callers rely on this to ask about start - 1
    // or end without a check, and the widening loops stop at the ends of the text because of it.
    if (pos < 0 || pos >= GetTextLength()) return false;
    const QTextBlock b = document()->findBlock(pos);
    const int offset = pos - b.position();
    // A block's length includes its line break: "abc" has length 4, so offsets 0 to 2 are
    // characters and 3 is the break.
    if (offset < b.length() - 1) return ZnakChroniony(b, offset);
    const QTextBlock nast = b.next();
    // Length 1 means an empty line, which has no character to look at. Otherwise length - 2 is the
    // last character before the break.
    return (b.length() > 1 && ZnakChroniony(b, b.length() - 2)) ||
           (nast.isValid() && nast.length() > 1 && ZnakChroniony(nast, 0));
}

// Settles a change in three ways: as typing when the range is empty, as removal of whole markers
// when the caller says so, and otherwise by looking for a protected character in the range.
bool TRWRichEdit::ChangeAllowed(int start, int end, bool wholeMarkers) {
    if (ladowanie_) return true;
    bool chronione = false;
    if (start == end) {
        // Typing takes the format of the character before, at a line's start of the one after.
        const QTextBlock b = document()->findBlock(start);
        // An empty line next to a marker has a protected line break but no text. The length test
        // keeps typing possible there.
        chronione = start == b.position() ? IsProtected(start) && b.length() > 1 : IsProtected(start - 1);
    } else if (wholeMarkers) {
        // Only the neighbours just outside the range matter: if either is protected, the range
        // cuts a marker in two. OnProtectChange is not asked in this case.
        return !IsProtected(start - 1) && !IsProtected(end);
    } else {
        for (int i = start; i < end && !chronione; ++i) chronione = IsProtected(i);
    }
    if (!chronione) return true;
    return OnProtectChange && OnProtectChange(this, start, end);
}

// A selection lying in protected text takes in the whole marker.
void TRWRichEdit::WidenSelection() {
    // Setting the cursor below can signal a cursor change. poszerzanie_ stops a handler that leads
    // back here from widening again.
    if (!markery_ || poszerzanie_ || ladowanie_) return;
    const QTextCursor c = textCursor();
    int s = c.selectionStart(), e = c.selectionEnd();
    // A bare caret counts only with protected characters on both sides, so one at a marker's edge
    // stays put. A selection must begin and end in protected text; one reaching in from ordinary
    // text is left as it is.
    const bool wChronionym = s == e ? IsProtected(s - 1) && IsProtected(s) : IsProtected(s) && IsProtected(e - 1);
    if (!wChronionym) return;
    while (IsProtected(s - 1)) --s;
    while (IsProtected(e)) ++e;
    poszerzanie_ = true;
    QTextCursor n(document());
    n.setPosition(s);
    n.setPosition(e, QTextCursor::KeepAnchor);
    setTextCursor(n);
    poszerzanie_ = false;
}

// Delete or cut of a selection that holds protected text: only whole markers may go. Returns
// true when it dealt with the key (done or refused).
bool TRWRichEdit::DeleteSelection(bool cut) {
    QTextCursor c = textCursor();
    int s = c.selectionStart(), e = c.selectionEnd();
    bool chronione = false;
    for (int i = s; i < e && !chronione; ++i) chronione = IsProtected(i);
    // With false the key goes on to QTextEdit, which deletes or cuts ordinary text in its usual
    // way.
    if (!chronione || ladowanie_) return false;
    const QString znacznik = QString::fromLatin1(kZnacznik);
    const QString t = c.selectedText();
    // selectedText() gives line breaks as paragraph separators. A marker selected alone, or with
    // the break before it, is stretched to both of its breaks; otherwise the whole-marker check
    // would refuse it for its protected neighbours.
    if (t == znacznik || t == QChar(QChar::ParagraphSeparator) + znacznik) {
        const QTextBlock b = document()->findBlock(e - 1);
        s = std::max(0, b.position() - 1);
        // A 21-character marker in a block at position 10 has its break at 31, so the range
        // becomes 9 to 32. With separators at both ends, s then moves to 10 and the break at 9
        // stays.
        e = std::min(GetTextLength(), b.position() + b.length());
    }
    if (!ChangeAllowed(s, e, true)) return true;
    // Between two line breaks one stays, so that the lines around the marker stay apart.
    if (s > 0 && document()->characterAt(s) == QChar::ParagraphSeparator &&
        document()->characterAt(e - 1) == QChar::ParagraphSeparator)
        ++s;
    c.setPosition(s);
    c.setPosition(e, QTextCursor::KeepAnchor);
    // The clipboard must be filled before the removal. It receives the selection seen on screen,
    // not the stretched range, because `c` has not been set on the control yet.
    if (cut) QGuiApplication::clipboard()->setMimeData(createMimeDataFromSelection());
    c.removeSelectedText();
    setTextCursor(c);
    // Without this the next typed characters could inherit the marker's format, protection
    // included.
    setCurrentCharFormat(QTextCharFormat());
    return true;
}

// True means the key is finished with, whether carried out or refused; false lets keyPressEvent
// pass it to QTextEdit.
bool TRWRichEdit::KeyProtected(QKeyEvent* e) {
    if (ladowanie_) return false;
    QTextCursor c = textCursor();
    const int s = c.selectionStart(), k = c.selectionEnd();
    const bool usun = e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace;
    if (e->matches(QKeySequence::Cut)) return DeleteSelection(true);
    if (usun && c.hasSelection()) return DeleteSelection(false);
    if (usun) {
        // Delete takes the character after the caret and Backspace the one before: at position 5
        // they check [5, 6) and [4, 5). At the ends of the text the limits below give an empty
        // range, which is judged as typing.
        const int od = e->key() == Qt::Key_Delete ? s : s - 1;
        return !ChangeAllowed(std::max(0, od), std::min(GetTextLength(), od + 1));
    }
    // Return, Enter and Tab are named because their text is a control character, which isPrint()
    // rejects.
    const bool pisanie = !e->text().isEmpty() && (e->text().at(0).isPrint() || e->key() == Qt::Key_Return ||
                                                  e->key() == Qt::Key_Enter || e->key() == Qt::Key_Tab);
    if (!pisanie || (e->modifiers() & Qt::ControlModifier)) return false;
    if (!ChangeAllowed(s, k)) return true;
    // The change was allowed, but the caret may still carry a protected format; new text must not
    // become part of the marker.
    if (rtf::Chronione(currentCharFormat())) setCurrentCharFormat(QTextCharFormat());
    return false;
}

// Read-only: the view keys scroll, the rest is not the control's.
bool TRWRichEdit::KeyReadOnly(QKeyEvent* e) {
    QScrollBar* sb = verticalScrollBar();
    switch (e->key()) {
        case Qt::Key_PageUp: sb->triggerAction(QAbstractSlider::SliderPageStepSub); break;
        case Qt::Key_PageDown: sb->triggerAction(QAbstractSlider::SliderPageStepAdd); break;
        case Qt::Key_Home: sb->triggerAction(QAbstractSlider::SliderToMinimum); break;
        case Qt::Key_End: sb->triggerAction(QAbstractSlider::SliderToMaximum); break;
        case Qt::Key_Up: sb->triggerAction(QAbstractSlider::SliderSingleStepSub); break;
        case Qt::Key_Down: sb->triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
        // An ignored key is offered by Qt to the parent widget, so the window can still act on it.
        default: e->ignore(); return true;
    }
    e->accept();
    return true;
}

void TRWRichEdit::keyPressEvent(QKeyEvent* e) {
    if (isReadOnly()) {
        KeyReadOnly(e);
        return;
    }
    if (assist_) return;
    if (AltLetter(*e)) {
        // A command key that no shortcut of the window took: it goes on to the window and
        // types nothing (AltGr letters come without Alt and still type).
        e->ignore();
        return;
    }
    if (KeyProtected(e)) return;
    QTextEdit::keyPressEvent(e);
}

void TRWRichEdit::SetReadOnly(bool Value) {
    setReadOnly(Value);
    // Must come after setReadOnly(), which chooses interaction flags of its own and would
    // overwrite these.
    setTextInteractionFlags(Value || assist_ ? Qt::NoTextInteraction : Qt::TextEditorInteraction);
    setCursorWidth(Value ? 0 : 1);
    viewport()->setCursor(Value ? Qt::ArrowCursor : Qt::IBeamCursor);
}

void TRWRichEdit::SetAssist(bool Value) {
    assist_ = Value;
    setTextInteractionFlags(Value || isReadOnly() ? Qt::NoTextInteraction : Qt::TextEditorInteraction);
}

// ---- Mouse.

void TRWRichEdit::mousePressEvent(QMouseEvent* e) {
    // Stored before the early return, because mouseReleaseEvent measures from this point in every
    // mode.
    nacisk_ = e->position().toPoint();
    if (isReadOnly() || assist_) {
        if (isReadOnly() && e->button() == Qt::LeftButton && !hasFocus() && focusPolicy() != Qt::NoFocus) setFocus();
        return;
    }
    QTextEdit::mousePressEvent(e);
}

void TRWRichEdit::mouseReleaseEvent(QMouseEvent* e) {
    if (!isReadOnly() && !assist_) QTextEdit::mouseReleaseEvent(e);
    // A release counts as a click only close to the press. With a drag distance of 10, moving 6
    // pixels across and 5 down makes 11 and is a drag.
    if ((e->position().toPoint() - nacisk_).manhattanLength() <= QApplication::startDragDistance()) ClickLink(e);
}

void TRWRichEdit::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!isReadOnly() && !assist_) QTextEdit::mouseDoubleClickEvent(e);
}

void TRWRichEdit::mouseMoveEvent(QMouseEvent* e) {
    const bool link = !anchorAt(e->position().toPoint()).isEmpty();
    if (isReadOnly() || assist_) {
        viewport()->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return;
    }
    QTextEdit::mouseMoveEvent(e);
}

// Three steps of 25 pixels per notch; turning away from the user goes towards the start.
void TRWRichEdit::wheelEvent(QWheelEvent* e) {
    const int delta = e->angleDelta().y();
    if (delta == 0) {
        QTextEdit::wheelEvent(e);
        return;
    }
    QScrollBar* sb = verticalScrollBar();
    // A notch is 120, so 120 * 3 / 120 * 25 moves 75 pixels. The upper end needs no check, as the
    // scroll bar limits its value itself.
    sb->setValue(std::max(0, sb->value() - delta * 3 / 120 * kKrok));
    e->accept();
}

void TRWRichEdit::moveEvent(QMoveEvent* e) {
    QTextEdit::moveEvent(e);
    if (assist_) lower();
}

// The text of the link under `pos`: its run of characters with the same target, the hidden
// number included.
std::string TRWRichEdit::LinkTextAt(const QPoint& pos) const {
    const QString href = anchorAt(pos);
    if (href.isEmpty()) return {};
    const int p = cursorForPosition(pos).position();
    // charFormat() describes the character before the cursor's position, so selecting i to i + 1
    // yields the format of character i. Outside the text the result is empty and never equals
    // `href`, which ends the loops below.
    auto cel = [&](int i) {
        if (i < 0 || i >= GetTextLength()) return QString();
        QTextCursor c(document());
        c.setPosition(i);
        c.setPosition(i + 1, QTextCursor::KeepAnchor);
        const QTextCharFormat f = c.charFormat();
        return f.isAnchor() ? f.anchorHref() : QString();
    };
    // cursorForPosition() gives the nearest gap between characters, so the one under the pointer
    // may lie on either side of it.
    int s = cel(p) == href ? p : p - 1, e = s;
    while (cel(s - 1) == href) --s;
    while (cel(e) == href) ++e;
    QTextCursor c(document());
    c.setPosition(s);
    c.setPosition(e, QTextCursor::KeepAnchor);
    return FromQ(c.selectedText());
}

void TRWRichEdit::ClickLink(QMouseEvent* e) {
    if (!OnURLClickWithID) return;
    const std::string tekst = LinkTextAt(e->position().toPoint());
    if (!tekst.empty()) OnURLClickWithID(this, tekst, LinkID(tekst), e->button());
}

// ---- Clipboard, drop, context menu.

bool TRWRichEdit::canInsertFromMimeData(const QMimeData* source) const {
    // The base class does not know this format and would refuse a clipboard holding nothing but
    // RTF.
    return source->hasFormat(kMimeRtf) || QTextEdit::canInsertFromMimeData(source);
}

void TRWRichEdit::insertFromMimeData(const QMimeData* source) {
    QTextCursor c = textCursor();
    if (!ChangeAllowed(c.selectionStart(), c.selectionEnd())) return;
    if (source->hasFormat(kMimeRtf)) {
        const QByteArray rtf = source->data(kMimeRtf);
        // Joins the removal of the selection and the insertion into one undo step.
        c.beginEditBlock();
        c.removeSelectedText();
        WstawRtf(ParsujRtf(std::string_view(rtf.constData(), static_cast<std::size_t>(rtf.size()))), c);
        c.endEditBlock();
        setTextCursor(c);
    } else {
        QTextEdit::insertFromMimeData(source);
    }
    // Pasted text can bring page breaks of its own, which have to appear as marker lines like the
    // others.
    if (markery_) ConvertPageBreaks(true);
}

QMimeData* TRWRichEdit::createMimeDataFromSelection() const {
    QMimeData* m = QTextEdit::createMimeDataFromSelection();
    // The writer takes a whole document, so the selection is copied into a temporary one.
    QTextDocument kopia;
    QTextCursor(&kopia).insertFragment(textCursor().selection());
    const std::string rtf = ZapiszRtf(kopia);
    m->setData(kMimeRtf, QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())));
    return m;
}

void TRWRichEdit::dropEvent(QDropEvent* e) {
    const int p = cursorForPosition(e->position().toPoint()).position();
    bool chronione = !ChangeAllowed(p, p);
    // Dragging within the control can also remove the text from its old place, so the dragged
    // selection must hold no protected character either.
    if (e->source() == this) {
        const QTextCursor c = textCursor();
        for (int i = c.selectionStart(); i < c.selectionEnd() && !chronione; ++i) chronione = IsProtected(i);
    }
    if (chronione && !ladowanie_) {
        e->ignore();
        return;
    }
    QTextEdit::dropEvent(e);
}

void TRWRichEdit::contextMenuEvent(QContextMenuEvent* e) {
    if (isReadOnly() || assist_) return;
    std::unique_ptr<QMenu> menu(createStandardContextMenu(e->pos()));
    const QTextCursor c = textCursor();
    bool chronione = false;
    for (int i = c.selectionStart(); i < c.selectionEnd() && !chronione; ++i) chronione = IsProtected(i);
    // These actions call the editor directly and never pass through KeyProtected, so they are
    // disabled here, found by the object names Qt gives them.
    for (QAction* a : menu->actions()) {
        const QString n = a->objectName();
        if ((n == QLatin1String("edit-cut") || n == QLatin1String("edit-delete")) && chronione) a->setEnabled(false);
        if (n == QLatin1String("edit-paste") && !ChangeAllowed(c.selectionStart(), c.selectionEnd()))
            a->setEnabled(false);
    }
    menu->exec(e->globalPos());
}

}  // namespace lurax
