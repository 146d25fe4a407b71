// The data grid's link to its data set, columns, drawing and geometry (moves in
// LurDBGrid_Moves.cpp).
#include "ui/grid/LurDBGrid.h"

#include "core/ext_Czekanie.h"
#include "ui/platform/ext_Czcionki.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace lurax {

// Passes the data set's events on to the grid. The grid's destructor clears grid_, so each handler
// tests it before calling.
class TLurDBGrid::TGridLink : public TDataLink {
public:
    explicit TGridLink(TLurDBGrid* grid) : grid_(grid) {}
    TLurDBGrid* grid_;

    void ActiveChanged() override {
        if (grid_) grid_->ActiveChanged();
    }
    void DataSetChanged() override {
        if (grid_) grid_->DataChanged();
    }
    void DataSetScrolled(int) override {
        // A scroll can change both the record count and the active record, so it is handled as a
        // full change.
        if (grid_) grid_->DataChanged();
    }
    void RecordChanged(TField*) override {
        // The changed field is ignored and the whole current row is repainted.
        if (grid_) grid_->InvalidateRow(grid_->Row());
    }
};

namespace {

// Points the link at the record of a row while its fields are read, and back afterwards.
class TRecordOfRow {
public:
    // The old index is read in the initializer list, before the body moves the link. The
    // destructor puts it back on every way out of the scope, so the link must outlive this object.
    TRecordOfRow(TDataLink& link, int row) : link_(link), saved_(link.ActiveRecord()) { link_.SetActiveRecord(row); }
    ~TRecordOfRow() { link_.SetActiveRecord(saved_); }
    TRecordOfRow(const TRecordOfRow&) = delete;
    TRecordOfRow& operator=(const TRecordOfRow&) = delete;

private:
    TDataLink& link_;
    int saved_;
};

// Decides the alignment of default columns: the listed types go to the right, the rest to the
// left.
bool IsNumeric(TFieldType t) {
    switch (t) {
        case TFieldType::ftSmallint:
        case TFieldType::ftInteger:
        case TFieldType::ftWord:
        case TFieldType::ftFloat:
        case TFieldType::ftCurrency:
        case TFieldType::ftBCD:
        case TFieldType::ftLargeint: return true;
        default: return false;
    }
}

}  // namespace

TLurDBGrid::TLurDBGrid(QWidget* parent) : TGridCore(parent), link_(std::make_unique<TGridLink>(this)) {
    SetFixedCols(0);
    SetFixedRows(0);
    SetTopRow(0);
    SetLeftCol(0);
    SetCurrentDirect(0, 0);
    SetRowCount(1);
    SetColCount(1);
    SetOptions(goVertLine | goHorzLine | goRowSelect | goAlwaysShowSelection);
    SetBorderStyle(bsNone);
    QFont f = font();
    SetStdFont(f, 0, false);
    setFont(f);
    // Runs after setFont because the height is measured from the font. It ends in ClientResized,
    // which uses link_, already created in the initializer list.
    ApplyRowHeight();
}

TLurDBGrid::~TLurDBGrid() {
    // Must come before the detach, so that events raised by detaching no longer reach a grid being
    // destroyed.
    link_->grid_ = nullptr;
    link_->SetDataSet(nullptr);
}

TDataSet* TLurDBGrid::DataSet() const { return link_->DataSet(); }

void TLurDBGrid::SetDataSet(TDataSet* dataSet) {
    // Set before attaching, so the link already asks for a screenful of records when it meets the
    // data set.
    link_->SetBufferCount(RowsThatFit());
    link_->SetDataSet(dataSet);
}

bool TLurDBGrid::LinkActive() const { return link_->Active(); }

TDataLink& TLurDBGrid::DataLink() const { return *link_; }

// ---------------------------------------------------------------- following the data set

void TLurDBGrid::ActiveChanged() {
    // Columns are bound first because the repaint requested by DataChanged reads fields through
    // the pointers kept in columns_.
    BindColumns();
    if (LinkActive()) link_->SetBufferCount(RowsThatFit());
    DataChanged();
}

void TLurDBGrid::DataChanged() {
    // Setting the row count or the current cell may lead back here, for example through
    // ClientResized; the flag ends such a nested call.
    if (syncing_) return;
    syncing_ = true;
    // One row remains even without records; CellText returns an empty text for it.
    SetRowCount(std::max(1, link_->RecordCount()));
    SetCurrentDirect(Col(), std::max(0, link_->ActiveRecord()));
    syncing_ = false;
    UpdateScrollBars();
    InvalidateGrid();
}

void TLurDBGrid::ClientResized() {
    const int fit = RowsThatFit();
    if (LinkActive() && fit != link_->BufferCount()) link_->SetBufferCount(fit);
    DataChanged();
}

int TLurDBGrid::RowsThatFit() const {
    // Only whole rows count: 205 px with 19 px rows and a 1 px line gives 205 / 20 = 10. The inner
    // limit prevents a division by zero, the outer one keeps at least one buffer.
    return std::max(1, Layout().ClientHeight / std::max(1, DefaultRowHeight() + GridLineWidth()));
}

// Columns given by the window keep their order and widths and only have their field pointers
// renewed, or set to null when the link is inactive. Default columns are rebuilt from the visible
// fields on each call, which also resets their widths.
void TLurDBGrid::BindColumns() {
    TDataSet* ds = LinkActive() ? DataSet() : nullptr;
    if (!defaultColumns_) {
        for (TDBGridColumn& c : columns_) c.Field = ds ? ds->FindField(c.FieldName) : nullptr;
        return;
    }
    columns_.clear();
    // The column list is now empty while the grid keeps its column count, so drawing code must
    // compare an index with ColumnCount before using columns_.
    if (!ds) return;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        TField& f = ds->Fields(i);
        if (f.Visible)
            columns_.push_back({f.FieldName(), f.DisplayLabel.empty() ? f.FieldName() : f.DisplayLabel,
                                IsNumeric(f.DataType()) ? taRightJustify : taLeftJustify, &f});
    }
    SetColCount(std::max(1, ColumnCount()));
    const int charWidth = QFontMetrics(font()).averageCharWidth();
    for (int i = 0; i < ColumnCount(); ++i) {
        // Field cannot be null here, since the loop above has just filled it for each column.
        const TField& f = *columns_[static_cast<std::size_t>(i)].Field;
        // A string field of 100 characters is cut to 40; with 7 px characters and margins of 3 the
        // column gets 40 * 7 + 6 = 286 px.
        const int chars = f.DataType() == TFieldType::ftString ? std::clamp(f.Size(), 4, 40) : 10;
        SetColWidths(i, chars * charWidth + 2 * margines_);
    }
}

void TLurDBGrid::AddColumn(std::string fieldName, int width, TAlignment alignment, std::string title) {
    // The first column given by the window throws away the default ones; later calls append.
    if (defaultColumns_) columns_.clear();
    defaultColumns_ = false;
    columns_.push_back({std::move(fieldName), std::move(title), alignment, nullptr});
    SetColCount(ColumnCount());
    SetColWidths(ColumnCount() - 1, width);
    // With defaultColumns_ off this only looks up the fields, so the width set just above
    // survives.
    BindColumns();
    InvalidateGrid();
}

void TLurDBGrid::ClearColumns() {
    columns_.clear();
    defaultColumns_ = true;
    // Builds the default columns at once if the link is active; otherwise the list stays empty
    // until ActiveChanged.
    BindColumns();
    InvalidateGrid();
}

// ---------------------------------------------------------------- properties

void TLurDBGrid::SetMargines(int value) {
    margines_ = value;
    InvalidateGrid();
}

void TLurDBGrid::SetMarginesGorny(int value) {
    marginesGorny_ = value;
    InvalidateGrid();
}

void TLurDBGrid::SetSelColor(TColor color) {
    selColor_ = color;
    InvalidateRow(Row());
}

void TLurDBGrid::SetGridColor(TColor color) {
    gridColor_ = color;
    InvalidateGrid();
}

void TLurDBGrid::SetMyRowHeight(int height) {
    myRowHeight_ = height;
    ApplyRowHeight();
}

void TLurDBGrid::ApplyRowHeight() {
    // A fixed height survives every font change that would make the platform recompute it.
    const int height = myRowHeight_ > 0 ? myRowHeight_ : QFontMetrics(font()).height() + 3;
    if (height != DefaultRowHeight()) SetDefaultRowHeight(height);
    // Called even for an unchanged height; a new one changes how many rows fit and so the link's
    // buffer count.
    ClientResized();
}

void TLurDBGrid::changeEvent(QEvent* e) {
    TGridCore::changeEvent(e);
    if (e->type() == QEvent::FontChange) ApplyRowHeight();
}

void TLurDBGrid::SetHideSelection(bool on) {
    hideSelection_ = on;
    InvalidateRow(Row());
}

// ---------------------------------------------------------------- geometry

int TLurDBGrid::ColumnsWidth() const {
    int width = 1;
    // Each column brings its 1 px line: widths 100 and 50 give 1 + 101 + 51 = 153.
    for (int i = 0; i < ColCount(); ++i) width += ColWidths(i) + 1;
    return width;
}

int DBGridRowTop(const TLurDBGrid& grid) { return static_cast<int>(grid.Layout().RowTop(grid.Row())); }

QRect TLurDBGrid::CurrentRowRect() const {
    const int top = DBGridRowTop(*this);
    // Both corner points belong to a QRect, hence the - 1: a 19 px row at top 40 ends at 58.
    return QRect(QPoint(0, top), QPoint(ColumnsWidth() - 1, top + DefaultRowHeight() - 1));
}

void TLurDBGrid::CellOffset(int X, int Y, int& DY, int& DX) const {
    int col, row;
    // The indices and the result are dropped; outside the cells the offset in the missing
    // direction is 0.
    Layout().CellAtPos(X, Y, DY, DX, col, row);
}

int TLurDBGrid::ColAt(int X, int) const { return Layout().ColAt(X); }

// ---------------------------------------------------------------- drawing

std::string TLurDBGrid::CellText(int col, int row) {
    if (col >= ColumnCount() || row >= link_->RecordCount()) return {};
    TField* field = columns_[static_cast<std::size_t>(col)].Field;
    if (!field) return {};
    // Stays in force until the returned string has been built, so the field is read from this
    // row's record.
    TRecordOfRow record(*link_, row);
    return field->IsBlob() ? field->AsString() : field->DisplayText();
}

void TLurDBGrid::Paint(QPainter& canvas) {
    // A repaint that arrives while the main thread waits (for a query of this very data set,
    // say) must not move the data set's record under the operation that waits: reading the
    // rows then painted from buffers being refilled. The viewport paints opaquely, so the
    // last picture stays until the wait is over.
    if (MainThreadWaiting()) return RepaintAfterWait();
    if (!LinkActive()) {
        canvas.fillRect(viewport()->rect(), ToQColor(Color()));
        return;
    }
    // The cells are painted first, and the grid lines then go on top of them.
    TGridCore::Paint(canvas);
    const QColor line = ToQColor(gridColor_);
    const TGridLayout& L = Layout();
    int right = 0;
    for (int c = L.LeftCol; c < ColCount() && L.ColLeft(c) < L.ClientWidth; ++c) {
        // After the loop this holds the right edge of the last column drawn, where the horizontal
        // lines stop.
        right = static_cast<int>(L.ColLeft(c) + ColWidths(c));
        canvas.fillRect(QRect(right, 0, 1, L.ClientHeight), line);
    }
    // Rows of 19 px put lines at 19, 39, 59 and on to the bottom of the client, below the last
    // record too.
    for (int y = DefaultRowHeight(); y < L.ClientHeight; y += DefaultRowHeight() + 1)
        canvas.fillRect(QRect(0, y, right + 1, 1), line);
}

void TLurDBGrid::RepaintAfterWait() {
    if (!afterWait_) {
        // A timer's tick is held back while the main thread waits, so it comes after the wait.
        afterWait_ = new QTimer(this);
        afterWait_->setSingleShot(true);
        afterWait_->setInterval(30);
        QObject::connect(afterWait_, &QTimer::timeout, viewport(), [this] { viewport()->update(); });
    }
    // Starting a running timer restarts it, so several held-back paints end in one update.
    afterWait_->start();
}

void TLurDBGrid::DrawCell(QPainter& canvas, int col, int row, QRect rect, TGridDrawState state) {
    if (!LinkActive()) {
        canvas.fillRect(rect, ToQColor(Color()));
        return;
    }
    // With the selection hidden the cell is drawn as a plain one, and the handler gets the state
    // without gdSelected.
    const bool selected = (state & gdSelected) && !hideSelection_;
    canvas.setFont(CellFont(selected));
    canvas.setBrush(ToQColor(selected ? selColor_ : Color()));
    canvas.setPen(ToQColor(selected ? clWhite : clBlack));
    canvas.fillRect(rect, canvas.brush());
    TAlignment align = col < ColumnCount() ? columns_[static_cast<std::size_t>(col)].Alignment : taLeftJustify;
    bool drawText = true;
    // Read before the handler runs, which may replace the text, change the alignment or turn off
    // the text drawing below.
    std::string text = CellText(col, row);
    if (MyDrawCell) {
        // The owner reads the fields of the row it draws.
        if (row < link_->RecordCount()) {
            TRecordOfRow record(*link_, row);
            MyDrawCell(this, canvas, rect, col, selected ? state : state & ~gdSelected, align, text, drawText);
        } else {
            // This row has no record, so the handler runs without moving the link.
            MyDrawCell(this, canvas, rect, col, selected ? state : state & ~gdSelected, align, text, drawText);
        }
    }
    if (!drawText) return;
    const QString q = ToQ(text);
    // Measured after the handler, so a font it has set on the canvas counts in the placement.
    const QFontMetrics fm = canvas.fontMetrics();
    const int width = fm.horizontalAdvance(q);
    const int left = rect.left(), right = rect.left() + rect.width();
    int x = left + margines_;
    // For a cell from 0 to 100, a 30 px text and a margin of 3, x is 67; centred it would be 35.
    if (align == taRightJustify) x = right - margines_ - width;
    else if (align == taCenter) x = (left + right - width) / 2;
    // drawText takes the baseline, so the ascent is added to the top margin.
    canvas.drawText(x, rect.top() + marginesGorny_ + fm.ascent(), q);
}

}  // namespace lurax
