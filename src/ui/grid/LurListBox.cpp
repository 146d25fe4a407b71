// TLurListBox: typed search, keys, mouse and the drop-down placement.
#include "ui/grid/LurListBox.h"

#include "core/ext_Kody.h"
#include "ui/platform/ext_Czcionki.h"
#include "ui/vcl/VclText.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace lurax {

// Places and runs a pick list that drops down over its parent widget. Rebuild keeps the rows of
// the widget parallel to items_, so a row number indexes the original text that the selection and
// the search read. Typed characters gather in typed_ as long as they begin the item found; a
// complete key, Enter or a mouse release ends in DoAccept, while Esc or losing the focus calls
// OnCancel. The size of a drop-down comes from the number of rows, so the items must be set before
// it is placed.
TDropDownPlace DropDownPlace(int height, int yAbove, int yBelow, int limitTop, int limitBottom) {
    const int below = limitBottom - yBelow, above = yAbove - limitTop;
    // With limits 0 to 200 and a field from 50 to 70, a height of 100 fits in the 130 pixels below
    // and goes to 70. The comparison is strict, so a height equal to the space does not count as
    // fitting.
    if (height < below) return {yBelow, height};
    if (height < above) return {yAbove - height, height};
    // Neither side fits, so the list is cut to the larger one: in the same field a height of 150
    // becomes 130 below. Equal sides go above.
    if (above < below) return {yBelow, below};
    return {yAbove - above, above};
}

TLurListBox::TLurListBox(QWidget* parent) : QListWidget(parent) {
    QFont f = font();
    SetStdFont(f, 0, true);
    setFont(f);
    // This height is given to every item and multiplied by the count when the list is placed, so
    // both must use the same value.
    itemHeight_ = QFontMetrics(f).height() + 2;
    setUniformItemSizes(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Moves must arrive without a pressed button for the row to follow the pointer.
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// ------------------------------------------------------------------------------ items
void TLurListBox::Rebuild() {
    // Sorts items_ itself, not a copy, so switching the sorting off later does not bring back the
    // earlier order. Items that compare equal keep their relative order.
    if (sorted_)
        std::stable_sort(items_.begin(), items_.end(),
                         [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
    // Clearing the widget also drops the current row, so a caller that adds items must select
    // again afterwards.
    clear();
    for (const std::string& s : items_) {
        auto* item = new QListWidgetItem(KodWewnetrzny ? ToQKodWewn(s) : ToQJednaLinia(s), this);
        item->setSizeHint(QSize(0, itemHeight_));
    }
}

void TLurListBox::SetItems(std::vector<std::string> items) {
    items_ = std::move(items);
    Rebuild();
}

void TLurListBox::AddItem(std::string item) {
    items_.push_back(std::move(item));
    Rebuild();
}

void TLurListBox::ClearItems() {
    items_.clear();
    clear();
}

void TLurListBox::SetSorted(bool on) {
    sorted_ = on;
    Rebuild();
}

void TLurListBox::SetItemIndex(int index) {
    if (index < 0 || index >= count()) {
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    setCurrentRow(index);
}

std::string TLurListBox::GetSelectedText() const {
    const int i = currentRow();
    // The current row counts only while it is also selected; otherwise the text is empty.
    if (i < 0 || i >= int(items_.size()) || !item(i)->isSelected()) return {};
    return items_[static_cast<size_t>(i)];
}

std::string TLurListBox::GetSelectedKey() const {
    std::string s = GetSelectedText();
    // With CharCount 3, "KPL komplet" gives "KPL". A shorter item is returned whole.
    if (CharCount > 0 && int(s.size()) > CharCount) s.resize(static_cast<size_t>(CharCount));
    return s;
}

void TLurListBox::LocateText(const std::string& text) {
    int found = -1;
    for (int i = 0; i < int(items_.size()) && found < 0; ++i) {
        const std::string& s = items_[static_cast<size_t>(i)];
        // A sorted list stops at the first item not before the text, which need not begin with it;
        // an unsorted one needs a true prefix. When nothing is found, -1 clears the selection.
        if (sorted_ ? AnsiCompareStr(s, text) >= 0 : s.compare(0, text.size(), text) == 0) found = i;
    }
    SetItemIndex(found);
}

// ------------------------------------------------------------------------------ placement
void TLurListBox::Limits(QWidget* control, int& top, int& bottom) const {
    QWidget* parent = parentWidget();
    if (control && parent) {
        // Both points are taken in the common window, and their difference is the control's place
        // in the parent's coordinates, which setGeometry expects.
        const QPoint p = control->mapTo(parent->window(), QPoint(0, 0)) - parent->mapTo(parent->window(), QPoint(0, 0));
        top = p.y();
        bottom = p.y() + control->height();
    } else {
        top = 0;
        bottom = parent ? parent->height() : height();
    }
}

void TLurListBox::DropDownAt(int yAbove, int yBelow, QWidget* control) {
    int top = 0, bottom = 0;
    Limits(control, top, bottom);
    const TDropDownPlace place = DropDownPlace(count() * itemHeight_ + 4, yAbove, yBelow, top, bottom);
    setGeometry(x(), place.Top, width(), place.Height);
}

void TLurListBox::DropDownBelow(int top, QWidget* control) {
    int limitTop = 0, bottom = 0;
    Limits(control, limitTop, bottom);
    // A top below the limit would give a negative height, hence the floor of 0.
    setGeometry(x(), top, width(), std::max(0, std::min(bottom - top, count() * itemHeight_ + 4)));
}

// ------------------------------------------------------------------------------ input
void TLurListBox::DoAccept() {
    if (currentRow() >= 0 && OnAccept) OnAccept(this);
}

void TLurListBox::TypeChar(char ch) {
    if (!AutoFind) return;
    const std::string candidate = typed_ + AnsiUpCase(ch);
    // A key that begins no item keeps the row the user stands on: Enter still takes it.
    const bool jest = std::any_of(items_.begin(), items_.end(), [&](const std::string& s) {
        return sorted_ ? AnsiCompareStr(s, candidate) >= 0 : s.compare(0, candidate.size(), candidate) == 0;
    });
    if (!jest) return;
    LocateText(candidate);
    const std::string selected = GetSelectedText();
    // In a sorted list the row may have moved to a later item that does not begin with the
    // candidate. The character is then not added to typed_, and the next key continues from the
    // old beginning.
    if (selected.compare(0, candidate.size(), candidate) != 0) return;
    typed_ = candidate;
    // With CharCount 3, typing K, P, L on "KPL komplet" accepts at the L. With CharCount 0 the
    // whole item must be typed. The key is emptied before the handler runs, so the next search
    // starts afresh.
    if (typed_ == GetSelectedKey()) {
        typed_.clear();
        DoAccept();
    }
}

void TLurListBox::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    // Enter on the numeric keypad carries this modifier and would otherwise fail the test for no
    // modifiers.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    switch (key) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_End:
        case Qt::Key_Home:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Moving by hand breaks the link between the typed beginning and the row, so the
            // search starts again.
            typed_.clear();
            QListWidget::keyPressEvent(e);
            return;
        default: break;
    }
    if (mods == Qt::NoModifier) {
        switch (key) {
            case Qt::Key_Backspace:
                // Only the typed beginning gets shorter; the row stays where it is.
                if (!typed_.empty()) typed_.pop_back();
                e->accept();
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                e->accept();
                DoAccept();
                return;
            case Qt::Key_Escape:
                e->accept();
                if (OnCancel) OnCancel(this);
                return;
            default: break;
        }
    }
    const QString text = e->text();
    // Shift is let through for capitals. Printable keys are consumed even with AutoFind off, so
    // the base class's own keyboard search does not see them.
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier)) && text.size() == 1 && text[0].unicode() >= 32) {
        const std::string ch = FromQ(text);
        e->accept();
        if (ch.size() == 1) TypeChar(ch[0]);
        return;
    }
    QListWidget::keyPressEvent(e);
}

void TLurListBox::mouseMoveEvent(QMouseEvent* e) {
    const int y = int(e->position().y());
    // The first move after showing is the pointer's old place, not the user's choice.
    if (lastMouseY_ >= 0) {
        if (QListWidgetItem* it = itemAt(e->position().toPoint())) setCurrentItem(it);
    }
    lastMouseY_ = y;
}

void TLurListBox::mouseReleaseEvent(QMouseEvent* e) {
    // A release outside the items leaves the current row as it was, and DoAccept then takes that
    // row.
    if (QListWidgetItem* it = itemAt(e->position().toPoint())) setCurrentItem(it);
    e->accept();
    DoAccept();
}

void TLurListBox::focusOutEvent(QFocusEvent* e) {
    QListWidget::focusOutEvent(e);
    // A popup that takes the focus, such as a context menu, does not cancel the choice, nor does a
    // loss of focus once the list is hidden.
    if (isVisible() && e->reason() != Qt::PopupFocusReason && OnCancel) OnCancel(this);
}

void TLurListBox::showEvent(QShowEvent* e) {
    QListWidget::showEvent(e);
    // -1 marks that no pointer position is known yet, which makes mouseMoveEvent ignore the first
    // move.
    lastMouseY_ = -1;
}

void TLurListBox::hideEvent(QHideEvent* e) {
    QListWidget::hideEvent(e);
    lastMouseY_ = -1;
}

}  // namespace lurax
