// The model, painting and scrolling of the grid core (keys and mouse in GridCore_Input.cpp).
#include "ui/grid/GridCore.h"

#include "core/CpLiteral.h"
#include "ui/platform/ext_Czcionki.h"
#include "ui/uErrorDlg.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace lurax {

// Clipping to the cell keeps a long message off the neighbours, and save and restore leave the
// painter as the caller had it, so `Paint` can go on with the next cell. The text box is inset by
// 2 pixels and held at zero, so a cell one pixel wide does not get a negative width.
void DrawCellError(QPainter& canvas, QRect rect, const std::exception& error) {
    DebugLog("/DrawCellException/ " + ExceptionClassName(error) + ": " + error.what());
    canvas.save();
    canvas.setClipRect(rect);
    canvas.fillRect(rect, QColor(255, 0, 0));
    canvas.setFont(VclFont("MS Sans Serif", 12, fsBold));
    canvas.setPen(ToQColor(clYellow));
    const QRect text(rect.left() + 2, rect.top() + 2, std::max(0, rect.width() - 2), std::max(0, rect.height() - 2));
    canvas.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ToQ("BŁĄD: "_cpv) + ToQ(error.what()));
    canvas.restore();
}

// What is restored is the viewport's own switch, not the state it inherits: a grid suspended
// while its window's updates are locked must paint again when the window unlocks.
TPaintSuspended::TPaintSuspended(QAbstractScrollArea& grid)
    : grid_(grid), wasEnabled_(!grid.viewport()->testAttribute(Qt::WA_ForceUpdatesDisabled)) {
    grid_.viewport()->setUpdatesEnabled(false);
}

// An inner bracket found the viewport already switched off, so it stores false and neither
// switches it on nor repaints; the outermost one does both.
TPaintSuspended::~TPaintSuspended() {
    grid_.viewport()->setUpdatesEnabled(wasEnabled_);
    if (wasEnabled_) grid_.viewport()->update();
}

// Going through `Layout` matters for a hidden grid, whose client size is estimated there first.
int GridRowTop(const TGridCore& grid) { return static_cast<int>(grid.Layout().RowTop(grid.Row())); }

// ---------------------------------------------------------------- the model

TGridCore::TGridCore(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the viewport before a paint, so `Paint` has to cover the whole client
    // itself: cells, lines (also the switched-off ones) and the area left over. A pixel it skips
    // keeps what was there before.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    layout_.Cols.SetDefaultSize(64);
    layout_.Rows.SetDefaultSize(24);
    layout_.Cols.SetCount(5);
    layout_.Rows.SetCount(5);
    // Row 0 and column 0 start as fixed, so cell 1, 1 is the first that scrolls and is the current
    // one.
    layout_.FixedRows = layout_.FixedCols = layout_.TopRow = layout_.LeftCol = row_ = col_ = 1;
    ApplyFrame();
    SetScrollBars(ssBoth);
    for (auto [bar, o] :
         {std::pair{verticalScrollBar(), Qt::Vertical}, std::pair{horizontalScrollBar(), Qt::Horizontal}}) {
        // The bars count rows and columns, not pixels, so a step of 1 is one whole line.
        bar->setSingleStep(1);
        connect(bar, &QScrollBar::actionTriggered, this, [this, o = o](int action) { OnScrollAction(o, action); });
        // Without `goThumbTracking` a drag is ignored while it lasts, and this release is what
        // moves the grid.
        connect(bar, &QScrollBar::sliderReleased, this, [this, bar = bar, o = o] {
            if (o == Qt::Vertical) WMVScroll(SB_THUMBPOSITION, bar->sliderPosition());
            else WMHScroll(SB_THUMBPOSITION, bar->sliderPosition());
        });
    }
}

// At least one column that scrolls remains: with one fixed column, asking for 0 gives 2. The
// current and left columns are pulled back directly, so neither the `OnSelectCell` veto nor
// `OnTopLeftChanged` is raised.
void TGridCore::SetColCount(int count) {
    count = std::max(count, layout_.FixedCols + 1);
    layout_.Cols.SetCount(count);
    col_ = std::min(col_, count - 1);
    layout_.LeftCol = std::min(layout_.LeftCol, count - 1);
    GeometryChanged();
}

void TGridCore::SetRowCount(int count) {
    count = std::max(count, layout_.FixedRows + 1);
    if (count == RowCount()) return;
    layout_.Rows.SetCount(count);
    // Cell stores are told when `RowCount` already gives the new count but before the current and
    // top rows are pulled into range, so an override must not use `Row()` or `TopRow()` as an
    // index here.
    RowCountChangedData(count);
    row_ = std::min(row_, count - 1);
    layout_.TopRow = layout_.ClampTopRow(layout_.TopRow);
    GeometryChanged();
}

void TGridCore::SetFixedCols(int count) {
    // One column stays outside the fixed ones. Because the count setters hold the count at
    // `FixedCols + 1` or more, the upper bound here does not fall below zero. The current and left
    // columns are then pushed out of the fixed area.
    layout_.FixedCols = std::clamp(count, 0, ColCount() - 1);
    col_ = std::max(col_, layout_.FixedCols);
    layout_.LeftCol = std::max(layout_.LeftCol, layout_.FixedCols);
    GeometryChanged();
}

void TGridCore::SetFixedRows(int count) {
    layout_.FixedRows = std::clamp(count, 0, RowCount() - 1);
    row_ = std::max(row_, layout_.FixedRows);
    layout_.TopRow = std::max(layout_.TopRow, layout_.FixedRows);
    GeometryChanged();
}

void TGridCore::SetDefaultColWidth(int width) {
    layout_.Cols.SetDefaultSize(width);
    GeometryChanged();
}

void TGridCore::SetDefaultRowHeight(int height) {
    layout_.Rows.SetDefaultSize(height);
    GeometryChanged();
}

void TGridCore::SetColWidths(int col, int width) {
    // An index out of range is ignored, and an unchanged width costs neither a repaint nor a
    // rebuild of the column starts.
    if (col < 0 || col >= ColCount() || ColWidths(col) == width) return;
    layout_.Cols.SetSize(col, width);
    GeometryChanged();
}

void TGridCore::SetRowHeights(int row, int height) {
    if (row < 0 || row >= RowCount() || RowHeights(row) == height) return;
    layout_.Rows.SetSize(row, height);
    GeometryChanged();
}

void TGridCore::SetGridLineWidth(int width) {
    layout_.Rows.SetLineWidth(width);
    layout_.Cols.SetLineWidth(width);
    GeometryChanged();
}

void TGridCore::SetOptions(TGridOptions options) {
    // Options change no sizes, so a repaint is enough and the scroll bars keep their ranges.
    options_ = options;
    viewport()->update();
}

void TGridCore::SetTopRow(int row) {
    row = layout_.ClampTopRow(row);
    // Compared after clamping, so a request that ends on the same row raises no event. A handler
    // of `OnTopLeftChanged` can therefore set the same row again without recursing, and it finds
    // the layout and the bars already updated.
    if (row == layout_.TopRow) return;
    layout_.TopRow = row;
    UpdateScrollBars();
    viewport()->update();
    TopLeftChanged();
}

void TGridCore::SetLeftCol(int col) {
    // The limit is the last column, not `MaxLeftCol`, so that code such as `FocusCell` can scroll
    // further than the bar's range. The inner maximum keeps the bounds in order for `std::clamp`.
    col = std::clamp(col, layout_.FixedCols, std::max(layout_.FixedCols, ColCount() - 1));
    if (col == layout_.LeftCol) return;
    layout_.LeftCol = col;
    UpdateScrollBars();
    viewport()->update();
    TopLeftChanged();
}

void TGridCore::TopLeftChanged() {
    if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TGridCore::MoveRow(int from, int to) {
    const int n = RowCount();
    if (from < 0 || to < 0 || from >= n || to >= n || from == to) return;
    layout_.Rows.Move(from, to);
    RowMovedData(from, to);
    // The current cell stays with its data. With row 3 current, moving 1 to 5 makes it 2, moving 5
    // to 2 makes it 4, and moving 3 itself takes it along to the target.
    if (row_ == from) row_ = to;
    else if (from < row_ && row_ <= to) --row_;
    else if (to <= row_ && row_ < from) ++row_;
    GeometryChanged();
}

void TGridCore::DeleteRow(int row) {
    if (row < 0 || row >= RowCount()) return;
    const bool current = row == row_;
    // Deleting is a move to the end followed by a smaller count, so cell stores need no delete
    // hook of their own: `RowMovedData` and `RowCountChangedData` carry it. `current` is read
    // beforehand because the move changes `row_`.
    MoveRow(row, RowCount() - 1);
    SetRowCount(RowCount() - 1);
    // The row after a deleted current row becomes current, not the last row the platform's
    // move would leave selected.
    if (current) row_ = std::min(row, RowCount() - 1);
}

bool TGridCore::SelectCell(int col, int row) {
    bool can = true;
    if (OnSelectCell) OnSelectCell(this, col, row, can);
    return can;
}

bool TGridCore::FocusCell(int col, int row) {
    // A hidden grid needs its estimated client size before the row and column can be scrolled into
    // view below.
    SyncClient();
    if (row < layout_.FixedRows || row >= RowCount() || col < layout_.FixedCols || col >= ColCount()) return false;
    if (!SelectCell(col, row)) return false;
    // The veto's handler may have moved the grid already.
    if (row >= RowCount() || col >= ColCount()) return false;
    // Set before any scrolling, so that `OnTopLeftChanged` handlers already see the new current
    // cell.
    row_ = row;
    col_ = col;
    SetTopRow(layout_.TopToShowRow(row));
    // With row selection the whole row is the selection, so the view does not scroll sideways.
    // Otherwise the left column advances one at a time until the cell's right edge fits. It stops
    // at the cell itself, so a column wider than the client shows from its left edge. Each step
    // raises `TopLeftChanged`.
    if (!(options_ & goRowSelect)) {
        if (col < layout_.LeftCol) SetLeftCol(col);
        else
            while (layout_.LeftCol < col && layout_.ColLeft(col) + ColWidths(col) > layout_.ClientWidth)
                SetLeftCol(layout_.LeftCol + 1);
    }
    viewport()->update();
    return true;
}

// Neither asks `SelectCell` nor scrolls nor repaints; the caller does what it needs of these.
// Values are clamped to the whole grid, so a fixed row or column is accepted here, unlike in
// `FocusCell`.
void TGridCore::SetCurrentDirect(int col, int row) {
    row_ = std::clamp(row, 0, RowCount() - 1);
    col_ = std::clamp(col, 0, ColCount() - 1);
}

// ---------------------------------------------------------------- look

void TGridCore::SetColor(TColor color) {
    color_ = color;
    viewport()->update();
}

void TGridCore::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    ApplyFrame();
}

void TGridCore::SetCtl3D(bool on) {
    ctl3D_ = on;
    ApplyFrame();
}

int TGridCore::BorderOffset() const {
    if (borderStyle_ == bsNone) return 0;
    return ctl3D_ ? 2 : 1;
}

void TGridCore::ApplyFrame() {
    if (borderStyle_ == bsNone) {
        setFrameStyle(QFrame::NoFrame);
    } else {
        setFrameStyle(ctl3D_ ? QFrame::Panel | QFrame::Sunken : QFrame::Box | QFrame::Plain);
        // Taking the width from `BorderOffset` keeps the drawn frame and the offset reported to
        // callers the same.
        setLineWidth(BorderOffset());
    }
}

void TGridCore::SetScrollBars(TScrollStyle style) {
    scrollBars_ = style;
    const bool v = style == ssVertical || style == ssBoth, h = style == ssHorizontal || style == ssBoth;
    // With the as-needed policy Qt shows a bar only while its range is not empty, so the ranges
    // set in `UpdateScrollBars` decide whether a bar appears.
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    UpdateScrollBars();
}

void TGridCore::GeometryChanged() {
    viewport()->update();
    // Setting the heights of 1000 rows posts one bar update, not 1000; the flag stays set until
    // the queued call runs. Until then the bars show the old range.
    if (barsScheduled_) return;
    barsScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first, so that a geometry change made during the update is scheduled again
            // and not lost.
            barsScheduled_ = false;
            UpdateScrollBars();
        },
        Qt::QueuedConnection);
}

void TGridCore::UpdateScrollBars() {
    // Changing a range can show or hide a bar, which resizes the viewport and leads back here
    // through `resizeEvent`. The nested call stops at this test, but the new client size has been
    // stored by then and is used for the values still to be set.
    if (updatingBars_) return;
    SyncClient();
    updatingBars_ = true;
    QScrollBar* v = verticalScrollBar();
    // The range starts at the fixed rows, so the bar's value is a row number and `WMVScroll` can
    // use its position as it is. If a program set the top row beyond the maximum, the bar stops at
    // its end while `TopRow` keeps its value.
    v->setRange(layout_.FixedRows, layout_.MaxTopRow());
    v->setPageStep(std::max(1, layout_.VisibleRowCount()));
    v->setValue(layout_.TopRow);
    QScrollBar* h = horizontalScrollBar();
    h->setRange(layout_.FixedCols, layout_.MaxLeftCol());
    h->setValue(layout_.LeftCol);
    updatingBars_ = false;
}

void TGridCore::SyncClient() const {
    // A shown grid learns its client size from the viewport's resize events. A hidden one
    // has no laid-out viewport yet, while windows fill and position their grids before they
    // show them: estimate the client from the frame and the scroll bars the rows will need.
    if (isVisible()) return;
    const QRect inside = contentsRect();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    int w = inside.width(), h = inside.height();
    const bool vertical = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
    const bool horizontal = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
    // The vertical bar is decided first because it narrows the room for columns. With 200 by 100
    // inside, a bar of 16 and rows of 125, the width becomes 184; columns of 190 then no longer
    // fit, and the height becomes 84.
    if (vertical && layout_.Rows.Extent() > h) w -= bar;
    if (horizontal && layout_.Cols.Extent() > w) h -= bar;
    layout_.ClientWidth = std::max(0, w);
    layout_.ClientHeight = std::max(0, h);
}

const TGridLayout& TGridCore::Layout() const {
    SyncClient();
    // The reference is to the live layout: a caller that holds it across `SetTopRow` sees the new
    // top row.
    return layout_;
}

void TGridCore::resizeEvent(QResizeEvent*) {
    layout_.ClientWidth = viewport()->width();
    layout_.ClientHeight = viewport()->height();
    // The hook runs with the new client size stored and before the bars are set, so an override
    // that changes column widths here has them counted in the ranges.
    ClientResized();
    UpdateScrollBars();
    // A grid resized while its window holds its updates (a window that grows to show a list
    // of results) is not repainted by the resize: the view would keep what was there before,
    // a smaller grid or the panel the list replaced, until the next key. Once the window has
    // settled, the whole view is drawn again.
    QTimer::singleShot(0, viewport(), [v = viewport()] { v->update(); });
}

// ---------------------------------------------------------------- painting

void TGridCore::InvalidateCell(int col, int row) {
    // Finding the cell costs a rebuild of the row tops while sizes are being changed: then
    // the next paint covers the whole client anyway.
    if (!isVisible()) return;
    if (!layout_.Rows.Built() || !layout_.Cols.Built()) {
        viewport()->update();
        return;
    }
    const TGridRect r = CellRect(col, row);
    if (!r.Empty()) viewport()->update(ToQRect(r));
}

void TGridCore::InvalidateRow(int row) {
    if (!isVisible()) return;
    if (!layout_.Rows.Built() || !layout_.Cols.Built()) {
        viewport()->update();
        return;
    }
    // The first scrolling column is used just to learn the row's top and bottom; the update then
    // spans the full client width, fixed columns included.
    const TGridRect r = CellRect(layout_.FixedCols < ColCount() ? layout_.LeftCol : 0, row);
    if (r.Empty()) return;
    viewport()->update(QRect(0, r.Top, layout_.ClientWidth, r.Bottom - r.Top));
}

void TGridCore::InvalidateGrid() { viewport()->update(); }

TGridDrawState TGridCore::CellState(int col, int row) const {
    // Fixed cells return at once, so they are not drawn as selected even if `SetCurrentDirect`
    // made one current.
    if (row < layout_.FixedRows || col < layout_.FixedCols) return gdFixed;
    TGridDrawState state = 0;
    const bool focused = hasFocus();
    if (focused && row == row_ && col == col_) state |= gdFocused;
    // With `goRowSelect`, focus and current cell 2, 4, cell 3, 4 gets `gdSelected` (1) and cell 2,
    // 4 gets `gdSelected | gdFocused` (3). Without focus the selection remains only under
    // `goAlwaysShowSelection`, and `gdFocused` goes.
    const bool inSelection = row == row_ && ((options_ & goRowSelect) || col == col_);
    if (inSelection && (focused || (options_ & goAlwaysShowSelection))) state |= gdSelected;
    return state;
}

const QFont& TGridCore::CellFont(bool bold) const {
    // Built on first use and kept until `changeEvent` drops it on a font change, so the returned
    // reference must not be held beyond that.
    std::optional<QFont>& f = cellFont_[bold ? 1 : 0];
    if (!f) {
        f = font();
        SetStdFont(*f, 0, bold);
    }
    return *f;
}

void TGridCore::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) cellFont_[0] = cellFont_[1] = std::nullopt;
}

void TGridCore::DrawCell(QPainter& canvas, int col, int row, QRect rect, TGridDrawState state) {
    // The brush was chosen by `Paint`: button face for fixed cells, the grid's colour for the
    // rest. An override that skips this fill must cover the rectangle itself, as nothing else
    // clears it.
    canvas.fillRect(rect, canvas.brush());
    if (OnDrawCell) OnDrawCell(this, canvas, col, row, rect, state);
}

void TGridCore::paintEvent(QPaintEvent*) {
    QPainter canvas(viewport());
    // A paint never lets an exception out: the cells catch their own, this the rest.
    try {
        Paint(canvas);
    } catch (const std::exception& e) {
        DebugLog("/DrawCellException/ " + ExceptionClassName(e) + ": " + e.what());
    }
}

void TGridCore::Paint(QPainter& canvas) {
    const TGridLayout& L = Layout();
    const QColor back = ToQColor(color_);
    int lastRow = -1, lastCol = -1, bottom = 0, right = 0;
    std::vector<int> cols;
    for (int c = 0; c < L.FixedCols && c < ColCount(); ++c) cols.push_back(c);
    // Columns between the fixed ones and `LeftCol` are scrolled out and left off the list; the
    // last one may be cut by the client's edge.
    for (int c = L.LeftCol; c < ColCount() && L.ColLeft(c) < L.ClientWidth; ++c) cols.push_back(c);
    auto paintRow = [&](int r) {
        for (std::size_t i = 0; i < cols.size(); ++i) {
            const int c = cols[i];
            TGridRect cell = L.CellRect(c, r);
            lastCol = std::max(lastCol, c);
            // A run of joined cells paints as one cell.
            for (; i + 1 < cols.size() && cols[i + 1] == cols[i] + 1 && Joined(cols[i], r); ++i) {
                // Only true neighbours join: with columns 0, 3 and 4 on screen, 0 and 3 are
                // adjacent in the list but not in the grid. The inner loop advances `i`, so the
                // outer one continues after the run, and `c` stays the run's first column for
                // `DrawCell`.
                const TGridRect next = L.CellRect(cols[i + 1], r);
                if (next.Empty()) break;
                cell.Right = next.Right;
                lastCol = std::max(lastCol, cols[i + 1]);
            }
            // Counted before empty cells are skipped, so the edges used for the area left over
            // include them and their lines.
            right = std::max(right, cell.Right + L.Cols.LineWidth());
            bottom = std::max(bottom, cell.Bottom + L.Rows.LineWidth());
            if (cell.Empty()) continue;
            const TGridDrawState state = CellState(c, r);
            const QRect rect = ToQRect(cell);
            // Each cell gets a fresh painter state, so a font, pen or clip set by one handler does
            // not reach the next cell.
            canvas.save();
            canvas.setClipRect(rect);
            canvas.setFont(font());
            canvas.setBrush(state & gdFixed ? ToQColor(clBtnFace) : back);
            canvas.setPen(ToQColor(clWindowText));
            try {
                DrawCell(canvas, c, r, rect, state);
            } catch (const std::exception& e) {
                DrawCellError(canvas, rect, e);
            }
            canvas.restore();
        }
        lastRow = r;
    };
    for (int r = 0; r < L.FixedRows && r < RowCount(); ++r) paintRow(r);
    for (int r = L.TopRow; r < RowCount() && L.RowTop(r) < L.ClientHeight; ++r) paintRow(r);
    // Drawn after the cells, whose rectangles leave the lines out, and only as far as the last row
    // and column reached above.
    PaintLines(canvas, lastRow, lastCol);
    // Below and right of the cells: the grid's colour.
    canvas.fillRect(QRect(right, 0, L.ClientWidth - right, L.ClientHeight), back);
    // In a client of 300 by 200 with cells ending at 260, 150, the strip on the right is 40 by 200
    // and this one 260 by 50, so the two do not overlap.
    canvas.fillRect(QRect(0, bottom, right, L.ClientHeight - bottom), back);
}

void TGridCore::PaintLines(QPainter& canvas, int lastRow, int lastCol) {
    const TGridLayout& L = Layout();
    const int lw = L.Rows.LineWidth();
    // One width serves both directions, which holds because `SetGridLineWidth` sets both axes
    // alike.
    if (lw <= 0 || lastRow < 0 || lastCol < 0) return;
    const int bottom =
        static_cast<int>(std::min<std::int64_t>(L.RowTop(lastRow) + L.Rows.Size(lastRow) + lw, L.ClientHeight));
    const int right =
        static_cast<int>(std::min<std::int64_t>(L.ColLeft(lastCol) + L.Cols.Size(lastCol) + lw, L.ClientWidth));
    const QColor back = ToQColor(color_);
    auto lineColor = [&](bool fixed, TGridOptions fixedOpt, TGridOptions opt) {
        if (fixed) return options_ & fixedOpt ? ToQColor(clBlack) : ToQColor(clBtnFace);
        // A line that is switched off is still painted, in the background colour: its pixels
        // belong to no cell and would otherwise keep old content.
        return options_ & opt ? ToQColor(clSilver) : back;
    };
    auto rows = [&](auto&& each) {
        for (int r = 0; r < L.FixedRows && r <= lastRow; ++r) each(r);
        for (int r = L.TopRow; r <= lastRow; ++r) each(r);
    };
    for (int c = 0; c <= lastCol; ++c) {
        // Columns scrolled out of view have no line on screen.
        if (c >= L.FixedCols && c < L.LeftCol) continue;
        const int x = static_cast<int>(L.ColLeft(c) + L.Cols.Size(c));
        if (x >= L.ClientWidth) break;
        const QColor kolor = lineColor(c < L.FixedCols, goFixedVertLine, goVertLine);
        // With no join handler a line is unbroken, so one rectangle does for the whole height.
        if (!OnJoinCells) {
            canvas.fillRect(QRect(x, 0, lw, bottom), kolor);
            continue;
        }
        // The line breaks where its two cells are joined.
        rows([&](int r) {
            // A joined run was painted across this gap, and a line here would cut through its
            // text.
            if (Joined(c, r)) return;
            const int y = static_cast<int>(L.RowTop(r));
            // The segment includes the row's own line but stops at the bottom edge: a row of 24
            // with a line of 1 starting at 25 and a bottom of 40 gives 15, not 25.
            canvas.fillRect(QRect(x, y, lw, static_cast<int>(std::min<std::int64_t>(L.Rows.Size(r) + lw, bottom - y))),
                            kolor);
        });
    }
    auto rowLine = [&](int r) {
        const int y = static_cast<int>(L.RowTop(r) + L.Rows.Size(r));
        canvas.fillRect(QRect(0, y, right, lw), lineColor(r < L.FixedRows, goFixedHorzLine, goHorzLine));
    };
    // Horizontal lines come last and run the full width, so their colour wins where they cross the
    // vertical ones.
    rows(rowLine);
}

// ---------------------------------------------------------------- scrolling

void TGridCore::WMVScroll(TScrollCode code, int pos) {
    const TGridLayout& L = Layout();
    const int maxTop = std::max(L.FixedRows, L.MaxTopRow());
    // A top row a program set below the last full page stays reachable from where it is.
    auto to = [&](int top) { SetTopRow(std::clamp(top, L.FixedRows, std::max(maxTop, L.TopRow))); };
    switch (code) {
        case SB_LINEUP: to(L.TopRow - 1); break;
        case SB_LINEDOWN:
            // With the top row at 90 and the last full page at 80, this does nothing, while a line
            // up gives 89.
            if (L.TopRow < maxTop) to(L.TopRow + 1);
            break;
        // Moves at least one row, even when a single row is taller than the client.
        case SB_PAGEUP: to(L.TopRow - std::max(1, L.VisibleRowCount())); break;
        case SB_PAGEDOWN:
            // Without the test, a page down from beyond the last full page would jump back up to
            // it.
            if (L.TopRow < maxTop) to(std::min(maxTop, L.TopRow + std::max(1, L.VisibleRowCount())));
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: to(std::min(pos, maxTop)); break;
        case SB_TOP: to(L.FixedRows); break;
        case SB_BOTTOM: to(maxTop); break;
        case SB_ENDSCROLL: break;
    }
    // Also needed when the top row did not change: it puts the bar back on the row really shown.
    UpdateScrollBars();
}

void TGridCore::WMHScroll(TScrollCode code, int pos) {
    const TGridLayout& L = Layout();
    const int maxLeft = L.MaxLeftCol();
    switch (code) {
        case SB_LINEUP: SetLeftCol(L.LeftCol - 1); break;
        case SB_LINEDOWN: SetLeftCol(std::min(maxLeft, L.LeftCol + 1)); break;
        // A page is two columns sideways; `SetLeftCol` stops the result at the first scrolling
        // column.
        case SB_PAGEUP: SetLeftCol(L.LeftCol - 2); break;
        case SB_PAGEDOWN: SetLeftCol(std::min(maxLeft, L.LeftCol + 2)); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: SetLeftCol(std::min(pos, maxLeft)); break;
        case SB_TOP: SetLeftCol(L.FixedCols); break;
        case SB_BOTTOM: SetLeftCol(maxLeft); break;
        case SB_ENDSCROLL: break;
    }
    UpdateScrollBars();
}

// Qt calls this when the slider's position has moved but its value has not. Steps and pages are
// worked out from the grid's own top row or left column; only the thumb codes use the bar's
// position. A horizontal page from column 3 thus aims at 5, whatever page step the bar has.
void TGridCore::OnScrollAction(Qt::Orientation orientation, int action) {
    QScrollBar* bar = orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
    TScrollCode code;
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        case QAbstractSlider::SliderMove:
            // A drag without tracking is dropped here; the `sliderReleased` connection made in the
            // constructor sends the final position.
            if (!(options_ & goThumbTracking)) return;
            code = SB_THUMBTRACK;
            break;
        default: return;
    }
    const int pos = bar->sliderPosition();
    if (orientation == Qt::Vertical) WMVScroll(code, pos);
    else WMHScroll(code, pos);
    // The bar applies its pending position after this slot: make it ours.
    if (code != SB_THUMBTRACK) bar->setSliderPosition(bar->value());
}

}  // namespace lurax
