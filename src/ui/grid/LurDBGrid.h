// The data grid of the catalogue windows: a grid over a data set of the catalogues, drawn in
// the program's look, whose rows are the records of the data set's window (as many buffers
// as rows on screen, so a paint reads only the screen's records). Scroll bar, wheel and page
// keys move the current record with the view so that it keeps its screen row, raising the
// data set's after-scroll event once per move; a failing field draws the red error cell.
// Main (GUI) thread only.
#pragma once

#include "catalogs/dataset/DataSet.h"
#include "ui/grid/GridCore.h"

class QTimer;

#include <memory>
#include <string>
#include <vector>

namespace lurax {

// (Sender, Canvas, ARect, DataCol, State, var Align, var Text, var DrawText)
using TMyDrawCell = std::function<void(QObject* Sender, QPainter& Canvas, QRect ARect, int DataCol,
                                       TGridDrawState State, TAlignment& Align, std::string& Text, bool& DrawText)>;

struct TDBGridColumn {
    std::string FieldName;
    std::string Title;  // empty = the field's caption
    TAlignment Alignment = taLeftJustify;
    TField* Field = nullptr;  // bound while the data set is open
};

class TLurDBGrid : public TGridCore {
public:
    explicit TLurDBGrid(QWidget* parent = nullptr);
    ~TLurDBGrid() override;

    // The data set shown (the platform's data source); none = an empty grid.
    TDataSet* DataSet() const;
    void SetDataSet(TDataSet* dataSet);
    bool LinkActive() const;
    // The grid's link: its view of the data set's window holds the rows on screen.
    TDataLink& DataLink() const;

    // ---- columns: given by the window, or one per visible field when none are given
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    const TDBGridColumn& Columns(int index) const { return columns_[static_cast<std::size_t>(index)]; }
    void AddColumn(std::string fieldName, int width, TAlignment alignment = taLeftJustify, std::string title = {});
    void ClearColumns();

    // ---- properties
    int Margines() const { return margines_; }
    void SetMargines(int value);
    int MarginesGorny() const { return marginesGorny_; }
    void SetMarginesGorny(int value);
    TColor SelColor() const { return selColor_; }
    void SetSelColor(TColor color);
    TColor GridColor() const { return gridColor_; }
    void SetGridColor(TColor color);
    // Runs with the data set on the record of the row drawn.
    TMyDrawCell MyDrawCell;
    bool DblClickEnter = false;
    int DefRowHeight() const { return DefaultRowHeight(); }
    int MyRowHeight() const { return myRowHeight_; }
    void SetMyRowHeight(int height);
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool on);

    // ---- geometry
    int ColumnsWidth() const;
    QRect CurrentRowRect() const;
    void CellOffset(int X, int Y, int& DY, int& DX) const;
    int ColAt(int X, int Y) const;

    // ---- moving the view around the current record
    void CenterCurrentRow();
    void ShowCurrentAtRow(int N);

    void WMVScroll(TScrollCode code, int pos) override;
    void DoKeyDown(int& key, TShiftState shift) override;

protected:
    void Paint(QPainter& canvas) override;
    void DrawCell(QPainter& canvas, int col, int row, QRect rect, TGridDrawState state) override;
    void KeyDown(int& key, TShiftState shift) override;
    void DblClick() override;
    void MouseDown(Qt::MouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState, int, int) override {}
    void ClientResized() override;
    void UpdateScrollBars() override;
    void changeEvent(QEvent* e) override;

private:
    class TGridLink;
    friend class TGridLink;

    void ActiveChanged();
    void DataChanged();
    void BindColumns();
    void ApplyRowHeight();
    int RowsThatFit() const;
    std::string CellText(int col, int row);
    // Paints once the main thread's wait is over (see Paint).
    void RepaintAfterWait();
    // Moves of the current record that keep its screen row (scroll bar and page keys).
    void Page(int direction);
    void ScrollLine(int direction);

    std::unique_ptr<TGridLink> link_;
    std::vector<TDBGridColumn> columns_;
    bool defaultColumns_ = true;
    int margines_ = 3, marginesGorny_ = 2;
    TColor selColor_ = 0x808080, gridColor_ = 0xC0C0C0;
    int myRowHeight_ = 0;
    bool hideSelection_ = false;
    bool syncing_ = false;
    QTimer* afterWait_ = nullptr;
};

int DBGridRowTop(const TLurDBGrid& grid);

}  // namespace lurax
