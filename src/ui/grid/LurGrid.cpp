/*
 * Keeps the text and objects of the grid's cells in rows_, which may be shorter than the grid's
 * row count, and adds selection, scrolling and drawing on top of TGridCore. A key goes through
 * KeyDown, which raises a direction flag, to SelectCell, which reads the flag to step over rows
 * the owner refuses. RowMovedData and RowCountChangedData keep rows_ in line with the rows of the
 * base class. Changes of the top row go through Layout(), which works out the position, and
 * SetTopRow, which applies it.
 */
#include "ui/grid/LurGrid.h"

#include "ui/platform/ext_Czcionki.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cctype>

namespace lurax {

namespace {

// Cells and Objects return references, so the answer for a cell that holds nothing has to be an
// object that outlives the call.
const std::string kNoText;
const std::any kNoObject;

// Clears the one-shot direction flags of a key however the key's handling ends.
class TDirection {
public:
    TDirection(bool& down, bool& up, int key) : down_(down), up_(up) {
        // SelectCell looks for another row only while one of these flags is set; for other keys
        // both are false and a refused cell is simply refused.
        down_ = key == Qt::Key_Down || key == Qt::Key_PageDown || key == Qt::Key_End;
        up_ = key == Qt::Key_Up || key == Qt::Key_PageUp || key == Qt::Key_Home;
    }
    ~TDirection() { down_ = up_ = false; }
    TDirection(const TDirection&) = delete;
    TDirection& operator=(const TDirection&) = delete;

private:
    bool& down_;
    bool& up_;
};

}  // namespace

TLurGrid::TLurGrid(QWidget* parent) : TGridCore(parent) {
    SetFixedCols(0);
    SetFixedRows(0);
    SetTopRow(0);
    SetLeftCol(0);
    SetCurrentDirect(0, 0);
    SetBorderStyle(bsNone);
    SetScrollBars(ssVertical);
}

// ---------------------------------------------------------------- cells

const std::string& TLurGrid::Cells(int col, int row) const {
    // The row is checked against rows_ and not RowCount(), because rows past the last filled one
    // have no entry. The reference returned points into rows_, so use it before cells or rows
    // change.
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size() || col < 0) return kNoText;
    const auto& texts = rows_[static_cast<std::size_t>(row)].Texts;
    return static_cast<std::size_t>(col) < texts.size() ? texts[static_cast<std::size_t>(col)] : kNoText;
}

void TLurGrid::SetCells(int col, int row, std::string text) {
    if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount()) return;
    auto& texts = RowCells(row).Texts;
    // The row's list grows just far enough: writing column 3 of a row that holds one text makes
    // four, with columns 1 and 2 empty. A cell outside the grid is ignored without an error.
    if (texts.size() <= static_cast<std::size_t>(col)) texts.resize(static_cast<std::size_t>(col) + 1);
    texts[static_cast<std::size_t>(col)] = std::move(text);
    InvalidateCell(col, row);
}

const std::any& TLurGrid::Objects(int col, int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size() || col < 0) return kNoObject;
    const auto& objects = rows_[static_cast<std::size_t>(row)].Objects;
    return static_cast<std::size_t>(col) < objects.size() ? objects[static_cast<std::size_t>(col)] : kNoObject;
}

void TLurGrid::SetObjects(int col, int row, std::any object) {
    if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount()) return;
    auto& objects = RowCells(row).Objects;
    if (objects.size() <= static_cast<std::size_t>(col)) objects.resize(static_cast<std::size_t>(col) + 1);
    objects[static_cast<std::size_t>(col)] = std::move(object);
}

// Rows are kept up to the last one that holds a cell: a grid whose owner paints its rows
// itself (an estimate of 50 000 rows) keeps none, and its row count costs nothing here.
TLurGrid::TRowCells& TLurGrid::RowCells(int row) {
    // Growing may move the whole vector, so references into it taken earlier are no longer valid.
    // The callers check that the row is in range.
    if (static_cast<std::size_t>(row) >= rows_.size()) rows_.resize(static_cast<std::size_t>(row) + 1);
    return rows_[static_cast<std::size_t>(row)];
}

void TLurGrid::RowMovedData(int from, int to) {
    const int last = std::max(from, to);
    // If even the smaller index lies past the stored rows, both rows are empty and there is
    // nothing to move.
    if (static_cast<std::size_t>(std::min(from, to)) >= rows_.size()) return;  // empty rows among empty rows
    // Makes the stored rows reach the larger index before the iterators are taken; the rotation
    // would otherwise run past the end.
    RowCells(last);
    auto first = rows_.begin();
    // The rows between shift by one and keep their order: with A B C D, moving 1 to 3 gives A C D
    // B, and moving 3 to 1 gives A D B C.
    if (from < to) std::rotate(first + from, first + from + 1, first + to + 1);
    else std::rotate(first + to, first + from, first + from + 1);
}

void TLurGrid::RowCountChangedData(int count) {
    // Only shrinking needs work, since added rows read as empty until they are written.
    if (static_cast<std::size_t>(count) < rows_.size()) rows_.resize(static_cast<std::size_t>(count));
}

// ---------------------------------------------------------------- properties

void TLurGrid::SetSelColor(TColor color) {
    selColor_ = color;
    InvalidateGrid();
}

void TLurGrid::SetTextColor(TColor color) {
    textColor_ = color;
    InvalidateGrid();
}

void TLurGrid::SetColsAlignment(std::string letters) {
    // One letter per column by position, in either case: C centres, R aligns right, another letter
    // aligns left. Columns past the end of the string are drawn as plain cells.
    colsAlignment_ = std::move(letters);
    InvalidateGrid();
}

void TLurGrid::SetAutoRowHeight(bool on) {
    autoRowHeight_ = on;
    InvalidateGrid();
}

// ---------------------------------------------------------------- points and cells

void TLurGrid::CellOffset(int X, int Y, int& DY, int& DX) const {
    int col, row;
    Layout().CellAtPos(X, Y, DY, DX, col, row);
}

bool TLurGrid::CellAtPos(int X, int Y, int& DY, int& DX, int& Col, int& Row) const {
    return Layout().CellAtPos(X, Y, DY, DX, Col, Row);
}

int TLurGrid::RowAt(int, int Y) const { return Layout().RowAt(Y); }

int TLurGrid::ColAt(int X, int) const { return Layout().ColAt(X); }

bool TLurGrid::PointInCell(int X, int Y, int Col, int Row) const {
    return Layout().ColAt(X) == Col && Layout().RowAt(Y) == Row;
}

// ---------------------------------------------------------------- scrolling

void TLurGrid::MakeRowVisible(int Row) {
    const int top = Layout().TopForMakeRowVisible(Row);
    if (top == TopRow()) return;
    TPaintSuspended suspended(*this);
    SetTopRow(top);
}

void TLurGrid::ScrollRowToY(int Row, int Y) {
    TPaintSuspended suspended(*this);
    SetTopRow(Layout().TopForScrollRowToY(Row, Y));
}

void TLurGrid::ScrollRowToThird(int Row, bool trzymaj) {
    ScrollRowToY(Row, height() / 3);
    // Without `trzymaj` an earlier waiting request is dropped. The top is read back after the
    // scroll, so ClientResized compares with what the view really got.
    trzeciWiersz_ = trzymaj ? Row : -1;
    trzeciGora_ = TopRow();
}

// A view taller than the rows below its top shows the rows above instead of empty space: a
// list filled or scrolled to its choice before its window had its size (a window manager
// sizes it after showing it) shows them with the size. A row placed a third down before the
// size is placed there again, unless the user has moved or scrolled since.
void TLurGrid::ClientResized() {
    // A changed current row, a changed top or a row that no longer exists ends the request. While
    // the height is still zero the request waits for the next resize.
    if (trzeciWiersz_ >= 0 && (Row() != trzeciWiersz_ || TopRow() != trzeciGora_ || trzeciWiersz_ >= RowCount()))
        trzeciWiersz_ = -1;
    if (trzeciWiersz_ >= 0 && Layout().ClientHeight > 0) {
        ScrollRowToThird(trzeciWiersz_, true);
        return;
    }
    BezPustegoMiejsca();
}

void TLurGrid::BezPustegoMiejsca() {
    if (Layout().ClientHeight <= 0) return;
    // The top is only ever moved up here, and not into the fixed rows.
    const int najwyzej = std::max(FixedRows(), Layout().MaxTopRow());
    if (TopRow() > najwyzej) SetTopRow(najwyzej);
}

void TLurGrid::InvalidateCol(int Col) {
    const TGridRect r = CellRect(Col, TopRow());
    if (r.Empty()) return;
    viewport()->update(QRect(r.Left, r.Top, r.Right - r.Left, Layout().ClientHeight - r.Top));
}

// ---------------------------------------------------------------- rows

void TLurGrid::Reset() {
    rows_.clear();
    // One row stays below the fixed ones to hold the selection, with height 0 so that it takes no
    // room.
    SetRowCount(FixedRows() + 1);
    SetRowHeights(RowCount() - 1, 0);
    SetCurrentDirect(Col(), RowCount() - 1);
    SetTopRow(FixedRows());
    InvalidateGrid();
}

void TLurGrid::ClearCells() {
    for (TRowCells& r : rows_) {
        r.Texts.clear();
        r.Objects.clear();
    }
    InvalidateGrid();
}

void TLurGrid::InsertRow(int Index) {
    // The new row is added at the end with the current row's height and then moved to its place.
    // With no fixed rows and five rows, InsertRow(2) moves row 5 to 2. An index out of range is
    // clamped to the nearest allowed place.
    const int height = RowHeights(Row());
    const int last = RowCount() - 1;
    const int lastHeight = RowHeights(last);
    SetRowCount(RowCount() + 1);
    SetRowHeights(last, lastHeight);
    SetRowHeights(RowCount() - 1, height);
    MoveRow(RowCount() - 1, std::clamp(Index, FixedRows(), RowCount() - 1));
}

void TLurGrid::DeleteCurrentRow() {
    const int old = Row();
    // The last row below the fixed ones is emptied instead of removed.
    if (RowCount() - FixedRows() <= 1) {
        if (static_cast<std::size_t>(old) < rows_.size()) rows_[static_cast<std::size_t>(old)] = TRowCells{};
        InvalidateRow(old);
        return;
    }
    // The selection goes to a selectable row above before the deletion, which is why the row to
    // delete is remembered in `old`.
    if (old > FixedRows()) {
        const int above = FindSelectable(old, false);
        if (above >= 0) SetRow(above);
    }
    DeleteRow(old);
}

void TLurGrid::MoveRowTo(int From, int To) {
    const int oldRow = Row(), oldTop = TopRow();
    MoveRow(From, To);
    const int shift = Row() - oldRow;
    // If the current row goes from 15 to 14 with the top at 10, the top becomes 9 and the row
    // stays five below it. Moving the current row itself does not scroll.
    if (From != oldRow && shift != 0 && oldRow >= oldTop) SetTopRow(oldTop + shift);
    // The current row keeps its place on the screen only while rows fill the view below it:
    // a row that came above it in a short list is shown, not hidden above empty space.
    BezPustegoMiejsca();
}

// ---------------------------------------------------------------- selection and keys

int TLurGrid::FindSelectable(int from, bool down) {
    const int step = down ? 1 : -1;
    // The base version is called by name: the override would scroll to each row it tried and start
    // this search again.
    for (int r = from + step; r >= FixedRows() && r < RowCount(); r += step)
        if (TGridCore::SelectCell(Col(), r)) return r;
    return -1;
}

bool TLurGrid::SelectCell(int col, int row) {
    if (TGridCore::SelectCell(col, row)) {
        MakeRowVisible(row);
        return true;
    }
    if (!movingDown_ && !movingUp_) return false;
    const bool down = movingDown_;
    // The row found is selected as a plain move, not as part of the key.
    movingDown_ = movingUp_ = false;
    const int found = FindSelectable(row, down);
    if (found >= 0) {
        // SetRow has already made the move, so false tells the caller not to select the refused
        // row as well.
        SetRow(found);
        return false;
    }
    // Nothing selectable is left that way, so only the view moves: down to the last row of the
    // range, or up to its first. The range is the whole grid unless the owner changes it.
    int first = FixedRows(), last = RowCount() - 1;
    if (OnGetRowsRange) OnGetRowsRange(this, first, last);
    if (down) MakeRowVisible(std::clamp(last, FixedRows(), RowCount() - 1));
    else if (first < TopRow()) SetTopRow(first);
    return false;
}

void TLurGrid::KeyDown(int& key, TShiftState shift) {
    // The key is kept because the base class receives it by reference and may change it.
    const int pressed = key, before = Row();
    {
        TDirection direction(movingDown_, movingUp_, key);
        TGridCore::KeyDown(key, shift);
    }
    if (pressed == Qt::Key_End) {
        const int r =
            TGridCore::SelectCell(Col(), RowCount() - 1) ? RowCount() - 1 : FindSelectable(RowCount() - 1, false);
        if (r >= 0) SetRow(r);
    } else if (pressed == Qt::Key_Home) {
        const int r = TGridCore::SelectCell(Col(), FixedRows()) ? FixedRows() : FindSelectable(FixedRows(), true);
        if (r >= 0) SetRow(r);
    } else if (pressed == Qt::Key_Down && Row() == before && OnDodajWiersz) {
        // Down left the current row where it was, as on the last row or when the rows below are
        // all refused.
        OnDodajWiersz(this);
    }
}

void TLurGrid::WMVScroll(TScrollCode code, int pos) {
    int key = 0;
    if (code == SB_LINEUP && Row() > FixedRows()) key = Qt::Key_Up;
    else if (code == SB_LINEDOWN && Row() < RowCount() - 1) key = Qt::Key_Down;
    else if (code == SB_PAGEUP) key = Qt::Key_PageUp;
    else if (code == SB_PAGEDOWN) key = Qt::Key_PageDown;
    // Thumb moves, and line steps with the selection already at the edge, scroll the view alone.
    if (!key) {
        TGridCore::WMVScroll(code, pos);
        return;
    }
    if (!TakeFocus()) return;
    {
        TPaintSuspended suspended(*this);
        SendKey(key);
        // A line step moves the selection by the key and the view by the base scroll; a page step
        // leaves both to the key.
        if (code == SB_LINEUP || code == SB_LINEDOWN) TGridCore::WMVScroll(code, pos);
    }
    UpdateScrollBars();
}

// ---------------------------------------------------------------- mouse

void TLurGrid::DblClick() {
    if (DblClickEnter) SendKey(Qt::Key_Return);
    else TGridCore::DblClick();
}

void TLurGrid::MouseDown(Qt::MouseButton button, TShiftState shift, int x, int y) {
    const int before = Row();
    TGridCore::MouseDown(button, shift, x, y);
    if (Row() != before) viewport()->repaint();
}

void TLurGrid::MouseMove(TShiftState shift, int x, int y) {
    // A repeated event at the same point is dropped, so it cannot change the row.
    if (QPoint(x, y) == lastMouse_) return;
    lastMouse_ = QPoint(x, y);
    const int before = Row();
    TGridCore::MouseMove(shift, x, y);
    if (Row() != before) viewport()->repaint();
}

// ---------------------------------------------------------------- drawing

void TLurGrid::DrawCell(QPainter& canvas, int col, int row, QRect rect, TGridDrawState state) {
    const bool selected = state & gdSelected;
    canvas.setFont(CellFont(selected));
    canvas.setBrush(ToQColor(selected ? selColor_ : Color()));
    canvas.setPen(ToQColor(selected ? textColor_ : clWindowText));
    const std::string& text = Cells(col, row);
    const bool aligned = static_cast<std::size_t>(col) < colsAlignment_.size();
    // The platform's cell: its text, then the owner's drawing. An aligned column is drawn
    // again over all of it, so without an owner's drawing the first text would never show.
    if (!aligned || OnDrawCell) {
        canvas.fillRect(rect, canvas.brush());
        if (!text.empty()) canvas.drawText(rect.left() + 2, rect.top() + 2 + canvas.fontMetrics().ascent(), ToQ(text));
        if (OnDrawCell) OnDrawCell(this, canvas, col, row, rect, state);
    }
    if (aligned)
        DrawAligned(
            canvas,
            static_cast<char>(std::toupper(static_cast<unsigned char>(colsAlignment_[static_cast<std::size_t>(col)]))),
            text, rect);
}

void TLurGrid::DrawAligned(QPainter& canvas, char letter, const std::string& text, QRect rect) {
    const QString q = ToQ(text);
    const QFontMetrics fm = canvas.fontMetrics();
    const int width = fm.horizontalAdvance(q);
    canvas.fillRect(rect, canvas.brush());
    // Wrapping wins over the alignment letter: text too wide for the cell is wrapped from the
    // left.
    if (autoRowHeight_ && width > rect.width()) {
        canvas.drawText(rect.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, q);
        return;
    }
    const int left = rect.left(), right = rect.left() + rect.width();
    int x = left + 2;
    // For a cell from 100 to 180 and a text 30 wide, C gives x = 125 and R gives x = 147.
    if (letter == 'C') x = (left + right - width) / 2;
    else if (letter == 'R') x = right - width - 3;
    canvas.drawText(x, rect.top() + 2 + fm.ascent(), q);
}

}  // namespace lurax
