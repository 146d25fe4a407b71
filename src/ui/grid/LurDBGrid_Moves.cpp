// How the data grid moves its data set: scroll bar, wheel, keys and mouse, and the view
// placed around the current record.
#include "ui/grid/LurDBGrid.h"

#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace lurax {

namespace {

// One move of the current record seen by the rest of the program as one: the attached
// controls hear of it once at the end, and the after-scroll handler is held back so that
// the caller raises it once.
class THeldAfterScroll {
public:
    explicit THeldAfterScroll(TDataSet& ds) : ds_(ds), afterScroll_(std::exchange(ds.AfterScroll, nullptr)) {}
    ~THeldAfterScroll() { ds_.AfterScroll = std::move(afterScroll_); }
    THeldAfterScroll(const THeldAfterScroll&) = delete;
    THeldAfterScroll& operator=(const THeldAfterScroll&) = delete;

private:
    TDataSet& ds_;
    TDataSet::TNotify afterScroll_;
};

template <class F>
void AsOneScroll(TDataSet& ds, F&& move) {
    {
        THeldAfterScroll held(ds);
        TBezKontrolek controls(ds);
        move();
        controls.Zwolnij();
    }
    if (ds.AfterScroll) ds.AfterScroll(ds);
}

}  // namespace

void TLurDBGrid::ScrollLine(int direction) {
    TDataSet& ds = *DataSet();
    if (direction < 0) {
        // To the record above the first on screen, then back to the same screen row.
        const int below = DataLink().ActiveRecord();
        ds.MoveBy(-below - 1);
        ds.MoveBy(below);
    } else {
        const int above = DataLink().RecordCount() - 1 - DataLink().ActiveRecord();
        ds.MoveBy(above + 1);
        ds.MoveBy(-above);
    }
}

void TLurDBGrid::Page(int direction) {
    TDataSet& ds = *DataSet();
    const int pageRows = std::max(1, RowsThatFit() - 1);
    if (direction < 0) {
        const int fromTop = DataLink().ActiveRecord();
        ds.MoveBy(-fromTop);
        if (ds.MoveBy(-pageRows) != 0) ds.MoveBy(fromTop);
    } else {
        const int fromBottom = DataLink().RecordCount() - 1 - DataLink().ActiveRecord();
        ds.MoveBy(fromBottom);
        if (ds.MoveBy(pageRows) != 0) ds.MoveBy(-fromBottom);
    }
}

void TLurDBGrid::WMVScroll(TScrollCode code, int pos) {
    if (code == SB_THUMBTRACK || code == SB_ENDSCROLL) return;
    if (!TakeFocus() || !LinkActive()) return;
    TDataSet& ds = *DataSet();
    AsOneScroll(ds, [&] {
        switch (code) {
            case SB_LINEUP: ScrollLine(-1); break;
            case SB_LINEDOWN: ScrollLine(1); break;
            case SB_PAGEUP: Page(-1); break;
            case SB_PAGEDOWN: Page(1); break;
            case SB_THUMBPOSITION:
                if (pos == 0) ds.First();
                else if (pos == 1) Page(-1);
                else if (pos == 3) Page(1);
                else if (pos == 4) ds.Last();
                break;
            case SB_TOP: ds.First(); break;
            case SB_BOTTOM: ds.Last(); break;
            default: break;
        }
    });
    UpdateScrollBars();
}

void TLurDBGrid::UpdateScrollBars() {
    TGridCore::UpdateScrollBars();
    // Without record numbers the bar tells only top, middle or bottom, as the platform's does.
    QScrollBar* v = verticalScrollBar();
    const QSignalBlocker block(v);
    v->setRange(0, 4);
    v->setPageStep(1);
    TDataSet* ds = LinkActive() ? DataSet() : nullptr;
    v->setValue(!ds || ds->Bof() ? 0 : ds->Eof() ? 4 : 2);
}

void TLurDBGrid::CenterCurrentRow() { ShowCurrentAtRow(DataLink().BufferCount() / 2); }

void TLurDBGrid::ShowCurrentAtRow(int N) {
    if (!LinkActive()) return;
    TDataSet& ds = *DataSet();
    const int at = DataLink().ActiveRecord();
    TPaintSuspended suspended(*this);
    AsOneScroll(ds, [&] {
        // Going back by what was actually moved keeps the record at either end of the data.
        if (N > at) {
            ds.MoveBy(-ds.MoveBy(-N));
        } else if (N < at) {
            const int fromBottom = DataLink().BufferCount() - 1 - N;
            ds.MoveBy(-ds.MoveBy(fromBottom));
        }
    });
}

// ---------------------------------------------------------------- keys and mouse

void TLurDBGrid::DoKeyDown(int& key, TShiftState shift) {
    const bool ctrl = shift & ssCtrl;
    if (key == Qt::Key_Delete && ctrl) return;  // records are never deleted through the grid
    if (LinkActive() && !ctrl && (key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
        if (OnKeyDown) OnKeyDown(this, key, shift);
        if (!key) return;
        const int direction = key == Qt::Key_PageUp ? -1 : 1;
        AsOneScroll(*DataSet(), [&] { Page(direction); });
        key = 0;
        return;
    }
    TGridCore::DoKeyDown(key, shift);
}

void TLurDBGrid::KeyDown(int& key, TShiftState shift) {
    if (!LinkActive()) return;
    TDataSet& ds = *DataSet();
    const bool ctrl = shift & ssCtrl;
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_PageUp:
            if (ctrl) ds.MoveBy(-DataLink().ActiveRecord());
            else ds.Prior();
            break;
        case Qt::Key_Down:
        case Qt::Key_PageDown:
            if (ctrl) ds.MoveBy(DataLink().RecordCount() - 1 - DataLink().ActiveRecord());
            else ds.Next();
            break;
        case Qt::Key_Home: ds.First(); break;
        case Qt::Key_End: ds.Last(); break;
        case Qt::Key_Left: SetCol(std::max(0, Col() - 1)); break;
        case Qt::Key_Right: SetCol(std::min(ColCount() - 1, Col() + 1)); break;
        default: break;
    }
}

void TLurDBGrid::DblClick() {
    if (DblClickEnter) SendKey(Qt::Key_Return);
    else TGridCore::DblClick();
}

void TLurDBGrid::MouseDown(Qt::MouseButton button, TShiftState shift, int x, int y) {
    if (focusPolicy() != Qt::NoFocus) setFocus(Qt::MouseFocusReason);
    int dy, dx, col, row;
    if (button == Qt::LeftButton && LinkActive() && Layout().CellAtPos(x, y, dy, dx, col, row)) {
        SetCurrentDirect(col, Row());
        if (row < DataLink().RecordCount() && row != DataLink().ActiveRecord())
            DataSet()->MoveBy(row - DataLink().ActiveRecord());
        InvalidateGrid();
    }
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

}  // namespace lurax
