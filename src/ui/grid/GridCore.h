// The grid core under the program's grids: a scroll area that draws its cells itself with the
// platform grid's model that windows rely on (column widths, row heights, fixed rows and
// columns, TopRow, Row and Col, grid lines, the options, the OnSelectCell veto, OnDrawCell),
// scrolling by whole rows. Geometry lives in TGridLayout; a paint and a hit test touch only
// the rows on screen. The platform's scroll messages are calls of `WMVScroll`; 120 wheel
// units make one line. Main (GUI) thread only.
#pragma once

#include "ui/grid/GridLayout.h"
#include "ui/vcl/VclTypes.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QRect>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace lurax {

enum TGridOption : unsigned {
    goFixedVertLine = 1,
    goFixedHorzLine = 2,
    goVertLine = 4,
    goHorzLine = 8,
    goRowSelect = 16,
    // The selection is drawn also while another control has the focus.
    goAlwaysShowSelection = 32,
    goThumbTracking = 64,
    goTabs = 128
};
using TGridOptions = unsigned;

enum TGridDrawFlag : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = unsigned;

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
// The codes of the platform's scroll messages.
enum TScrollCode {
    SB_LINEUP,
    SB_LINEDOWN,
    SB_PAGEUP,
    SB_PAGEDOWN,
    SB_THUMBPOSITION,
    SB_THUMBTRACK,
    SB_TOP,
    SB_BOTTOM,
    SB_ENDSCROLL
};

inline QRect ToQRect(const TGridRect& r) { return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }

class TGridCore;
// (Sender, ACol, ARow, var CanSelect)
using TSelectCellEvent = std::function<void(QObject* Sender, int ACol, int ARow, bool& CanSelect)>;
// (Sender, Canvas, ACol, ARow, Rect, State): the canvas is set up with the cell's brush, pen
// (the text colour) and font, and clipped to the cell.
using TDrawCellEvent =
    std::function<void(QObject* Sender, QPainter& Canvas, int ACol, int ARow, QRect Rect, TGridDrawState State)>;
// (ACol, ARow): true when the cell and the one right of it show as one: a run of joined
// cells is drawn by one OnDrawCell (its first column, the run's rectangle) with no line
// between them, so one text can run across several columns.
using TJoinCellsEvent = std::function<bool(int ACol, int ARow)>;
// (Sender, Button, Shift, X, Y)
using TMouseEvent = std::function<void(QObject* Sender, Qt::MouseButton Button, TShiftState Shift, int X, int Y)>;

// The red cell that stands for a cell whose drawing failed, and its line in the error log.
void DrawCellError(QPainter& canvas, QRect rect, const std::exception& error);

class TGridCore : public QAbstractScrollArea {
public:
    explicit TGridCore(QWidget* parent = nullptr);

    // ---- the model
    int ColCount() const { return layout_.ColCount(); }
    void SetColCount(int count);
    int RowCount() const { return layout_.RowCount(); }
    void SetRowCount(int count);
    int FixedCols() const { return layout_.FixedCols; }
    void SetFixedCols(int count);
    int FixedRows() const { return layout_.FixedRows; }
    void SetFixedRows(int count);
    int DefaultColWidth() const { return layout_.Cols.DefaultSize(); }
    void SetDefaultColWidth(int width);  // every column takes it
    int DefaultRowHeight() const { return layout_.Rows.DefaultSize(); }
    void SetDefaultRowHeight(int height);  // every row takes it
    int ColWidths(int col) const { return layout_.Cols.Size(col); }
    void SetColWidths(int col, int width);
    int RowHeights(int row) const { return layout_.Rows.Size(row); }
    void SetRowHeights(int row, int height);
    int GridLineWidth() const { return layout_.Rows.LineWidth(); }
    void SetGridLineWidth(int width);
    TGridOptions Options() const { return options_; }
    void SetOptions(TGridOptions options);

    int TopRow() const { return layout_.TopRow; }
    void SetTopRow(int row);
    int LeftCol() const { return layout_.LeftCol; }
    void SetLeftCol(int col);
    int VisibleRowCount() const { return layout_.VisibleRowCount(); }
    int Row() const { return row_; }
    void SetRow(int row) {
        if (row != row_) FocusCell(col_, row);
    }
    int Col() const { return col_; }
    void SetCol(int col) {
        if (col != col_) FocusCell(col, row_);
    }

    TGridRect CellRect(int col, int row) const { return Layout().CellRect(col, row); }
    // The geometry; before the grid is first shown its client size is estimated from its own.
    const TGridLayout& Layout() const;

    // ---- rows
    // Moves a row with its height and data; the current row follows the platform's rule.
    void MoveRow(int from, int to);
    void DeleteRow(int row);

    // ---- look
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool on);
    // Pixels of the border before the first cell: 2 for a 3-D border, 1 for a flat one.
    int BorderOffset() const;
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle style);

    // ---- messages
    // A scroll message of the vertical (horizontal) scroll bar.
    virtual void WMVScroll(TScrollCode code, int pos);
    virtual void WMHScroll(TScrollCode code, int pos);
    // A key as the window's key handling delivers it: OnKeyDown first, then the grid.
    virtual void DoKeyDown(int& key, TShiftState shift);
    void SendKey(int key, TShiftState shift = 0) { DoKeyDown(key, shift); }

    // ---- invalidation
    void InvalidateCell(int col, int row);
    void InvalidateRow(int row);
    void InvalidateGrid();
    // The grid's own update() paints only its frame, not the cells in the viewport: a window
    // that changed what the rows show calls InvalidateGrid (the plain call does not compile).
    using QAbstractScrollArea::update;
    void update() = delete;

    TSelectCellEvent OnSelectCell;
    TDrawCellEvent OnDrawCell;
    TJoinCellsEvent OnJoinCells;
    TNotifyEvent OnTopLeftChanged, OnClick, OnDblClick, OnEnter, OnExit;
    TKeyEvent OnKeyDown, OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TMouseEvent OnMouseDown, OnMouseUp;
    // Every move over the cells, with or without a button (the window turns tracking on).
    std::function<void(QObject* Sender, TShiftState Shift, int X, int Y)> OnMouseMove;

protected:
    // ---- the platform's behaviour, which the grids extend
    virtual bool SelectCell(int col, int row);
    // Fills the cell with the canvas's brush and raises OnDrawCell.
    virtual void DrawCell(QPainter& canvas, int col, int row, QRect rect, TGridDrawState state);
    virtual void KeyDown(int& key, TShiftState shift);
    virtual void Paint(QPainter& canvas);
    virtual void TopLeftChanged();
    virtual void DblClick();
    virtual void MouseDown(Qt::MouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(Qt::MouseButton button, TShiftState shift, int x, int y);
    // Wheel movement in whole lines (positive = away from the user).
    virtual void WheelLines(int lines);
    // Cell stores follow row moves and count changes through these.
    virtual void RowMovedData(int /*from*/, int /*to*/) {}
    virtual void RowCountChangedData(int /*count*/) {}
    // The client area changed size.
    virtual void ClientResized() {}

    // Moves the current cell there when SelectCell allows it, and shows it.
    bool FocusCell(int col, int row);
    // Sets the current cell without asking (data grids follow their data set).
    void SetCurrentDirect(int col, int row);
    // Takes the focus the way scroll messages need it; false when the focus stays elsewhere.
    bool TakeFocus();
    virtual void UpdateScrollBars();
    // Counts or sizes changed: repaint, and set the scroll bars' range once the caller's
    // loop is over (a window setting every row's height must not rebuild the row tops for
    // each row).
    void GeometryChanged();
    TGridDrawState CellState(int col, int row) const;
    // The program's standard cell font (face 0), plain or bold, made once per font change.
    const QFont& CellFont(bool bold) const;
    void changeEvent(QEvent* e) override;
    TGridLayout& MutableLayout() { return layout_; }
    bool Selecting() const { return selecting_; }

    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int, int) override {}
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

    bool wantTab_ = false;

private:
    void PaintLines(QPainter& canvas, int lastRow, int lastCol);
    bool Joined(int col, int row) const { return OnJoinCells && OnJoinCells(col, row); }
    void SyncClient() const;
    void ApplyFrame();
    void OnScrollAction(Qt::Orientation orientation, int action);

    mutable TGridLayout layout_;
    // Keys whose press this grid saw and whose release has not come yet: a release whose press
    // went elsewhere (a menu's letter, a closing window's key) does not act here.
    std::vector<int> pressedKeys_;
    TGridOptions options_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goAlwaysShowSelection;
    int row_ = 0, col_ = 0;
    TColor color_ = clWindow;
    TBorderStyle borderStyle_ = bsNone;
    bool ctl3D_ = true;
    TScrollStyle scrollBars_ = ssBoth;
    int wheelRest_ = 0;
    bool selecting_ = false;
    bool updatingBars_ = false;
    bool barsScheduled_ = false;
    mutable std::optional<QFont> cellFont_[2];
};

// Suspends a grid's painting and repaints it once at the end (nested brackets repaint once).
class TPaintSuspended {
public:
    explicit TPaintSuspended(QAbstractScrollArea& grid);
    ~TPaintSuspended();
    TPaintSuspended(const TPaintSuspended&) = delete;
    TPaintSuspended& operator=(const TPaintSuspended&) = delete;

private:
    QAbstractScrollArea& grid_;
    bool wasEnabled_;
};

// Top pixel of a grid's current row on its client area.
int GridRowTop(const TGridCore& grid);

}  // namespace lurax
