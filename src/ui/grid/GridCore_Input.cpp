// Keys, mouse and wheel of the grid core: the platform grid's handling, which the program's
// grids extend.
#include "ui/grid/GridCore.h"

#include "ui/vcl/VclText.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

namespace lurax {

bool TGridCore::event(QEvent* e) {
    // Tab reaches a grid that wants it before the focus chain takes it.
    if (e->type() == QEvent::KeyPress && wantTab_) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

// Held keys are kept once each in pressedKeys_, so auto-repeat presses add nothing and one erase
// on release is enough.
void TGridCore::keyPressEvent(QKeyEvent* e) {
    int key = e->key();
    if (std::find(pressedKeys_.begin(), pressedKeys_.end(), key) == pressedKeys_.end()) pressedKeys_.push_back(key);
    DoKeyDown(key, ShiftStateOf(e->modifiers()));
    if (OnKeyPress && !e->text().isEmpty()) {
        // Only the first char of the converted text reaches OnKeyPress. Keys that yield no text,
        // such as the arrows, raise no OnKeyPress.
        const std::string text = FromQ(e->text());
        char c = text.empty() ? '\0' : text[0];
        if (c) OnKeyPress(this, c);
    }
    e->accept();
}

void TGridCore::keyReleaseEvent(QKeyEvent* e) {
    int key = e->key();
    e->accept();
    // An auto-repeated release keeps the key held.
    if (e->isAutoRepeat()) return;
    const auto held = std::find(pressedKeys_.begin(), pressedKeys_.end(), key);
    // A release whose press was not recorded here, or was forgotten on focus loss, raises no
    // OnKeyUp.
    if (held == pressedKeys_.end()) return;
    pressedKeys_.erase(held);
    if (OnKeyUp) OnKeyUp(this, key, ShiftStateOf(e->modifiers()));
}

void TGridCore::DoKeyDown(int& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
    // A key that is 0 after the handler counts as used up, and the grid's own movement is skipped.
    if (key) KeyDown(key, shift);
}

// Works out the wanted cell and scroll position in locals first, clamps them, and only then
// applies what changed, so the cases below may step out of range freely.
void TGridCore::KeyDown(int& key, TShiftState shift) {
    const TGridLayout& L = Layout();
    const bool rowSelect = options_ & goRowSelect, ctrl = shift & ssCtrl;
    int row = row_, col = col_, top = L.TopRow, left = L.LeftCol;
    // A page is one row short of the visible count, so one row stays in view as a landmark: 10
    // visible rows page by 9. The minimum of 1 keeps the keys moving in a very low grid.
    const int page = std::max(1, L.VisibleRowCount() - 1);
    switch (key) {
        case Qt::Key_Up: --row; break;
        case Qt::Key_Down: ++row; break;
        case Qt::Key_PageUp:
            row -= page;
            top -= page;
            break;
        case Qt::Key_PageDown:
            row += page;
            top += page;
            break;
        case Qt::Key_Home:
            // With row selection Home goes to the first row only, with Ctrl to the first row and
            // column, otherwise to the first column of the same row. End mirrors this.
            if (rowSelect || ctrl) row = L.FixedRows;
            if (!rowSelect || ctrl) col = L.FixedCols;
            break;
        case Qt::Key_End:
            if (rowSelect || ctrl) row = RowCount() - 1;
            if (!rowSelect || ctrl) col = ColCount() - 1;
            break;
        case Qt::Key_Left:
            // When whole rows are selected the current column means little to the user, so Left
            // and Right scroll sideways instead.
            if (rowSelect) --left;
            else --col;
            break;
        case Qt::Key_Right:
            if (rowSelect) ++left;
            else ++col;
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (!(options_ & goTabs)) return;
            // Tab does not wrap: on the last column the clamp below brings the step back to the
            // same cell.
            col += (key == Qt::Key_Tab && !(shift & ssShift)) ? 1 : -1;
            break;
        default: return;
    }
    row = std::clamp(row, L.FixedRows, RowCount() - 1);
    col = std::clamp(col, L.FixedCols, ColCount() - 1);
    // The inner max keeps the upper bound from falling under the lower one, which std::clamp
    // requires, when the grid cannot scroll.
    top = std::clamp(top, L.FixedRows, std::max(L.FixedRows, L.MaxTopRow()));
    left = std::clamp(left, L.FixedCols, std::max(L.FixedCols, L.MaxLeftCol()));
    if (top != L.TopRow) SetTopRow(top);
    if (left != L.LeftCol) SetLeftCol(left);
    if (row != row_ || col != col_) FocusCell(col, row);
}

// ---------------------------------------------------------------- mouse and wheel

bool TGridCore::TakeFocus() {
    if (hasFocus()) return true;
    // A grid that cannot take the focus at all is no refusal by another control, so the caller may
    // go on.
    if (!isEnabled() || !isVisible() || focusPolicy() == Qt::NoFocus) return true;
    setFocus(Qt::OtherFocusReason);
    // In an inactive window the focus lands when the window is activated; only a refusal
    // inside the active window (a control that keeps it) stops the move.
    return hasFocus() || !window()->isActiveWindow();
}

void TGridCore::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    MouseDown(e->button(), ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TGridCore::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    MouseMove(ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TGridCore::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    MouseUp(e->button(), ShiftStateOf(e->modifiers(), e->buttons()), p.x(), p.y());
}

void TGridCore::mouseDoubleClickEvent(QMouseEvent*) { DblClick(); }

void TGridCore::MouseDown(Qt::MouseButton button, TShiftState shift, int x, int y) {
    if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
    if (button == Qt::LeftButton) {
        int dy, dx, col, row;
        // A press on a fixed row or column moves nothing and starts no drag, yet OnMouseDown below
        // is still raised.
        if (layout_.CellAtPos(x, y, dy, dx, col, row) && row >= layout_.FixedRows && col >= layout_.FixedCols) {
            selecting_ = true;
            if (row != row_ || col != col_) FocusCell(col, row);
        }
    }
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TGridCore::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
    // The flag says the drag began on a data cell, the shift state that the left button is still
    // down. Both are needed, as the release may have gone unseen.
    if (!selecting_ || !(shift & ssLeft)) return;
    int dy, dx, col, row;
    if (!layout_.CellAtPos(x, y, dy, dx, col, row) || row < layout_.FixedRows || col < layout_.FixedCols) return;
    // Under row selection a sideways drag inside one row is ignored, since the selection would
    // look the same.
    if (row != row_ || (col != col_ && !(options_ & goRowSelect))) FocusCell(col, row);
}

void TGridCore::MouseUp(Qt::MouseButton button, TShiftState shift, int x, int y) {
    // Cleared before the handlers run, so they see the drag as finished. The copy lets OnClick
    // fire only if the press began on a data cell.
    const bool wasSelecting = selecting_;
    selecting_ = false;
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
    if (wasSelecting && button == Qt::LeftButton && OnClick) OnClick(this);
}

void TGridCore::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TGridCore::wheelEvent(QWheelEvent* e) {
    // Fine wheels and touchpads send less than the 120 units of one notch, so the remainder is
    // carried over: deltas of 50, 50 and 50 give one line and leave 30. Division truncates towards
    // zero, so both directions behave alike.
    wheelRest_ += e->angleDelta().y();
    const int lines = wheelRest_ / 120;
    wheelRest_ -= lines * 120;
    if (lines) WheelLines(lines);
    e->accept();
}

void TGridCore::WheelLines(int lines) {
    for (; lines > 0; --lines) WMVScroll(SB_LINEUP, 0);
    for (; lines < 0; ++lines) WMVScroll(SB_LINEDOWN, 0);
}

void TGridCore::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    viewport()->update();
    if (OnEnter) OnEnter(this);
}

void TGridCore::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    // Releases now go to another widget, so the held keys must be forgotten here.
    pressedKeys_.clear();
    viewport()->update();
    if (OnExit) OnExit(this);
}

}  // namespace lurax
