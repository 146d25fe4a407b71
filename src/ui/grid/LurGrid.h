// The string grid of the program's lists that a window fills itself (price levels, result
// lists, the colour dialog): cells of cp1250 text and objects, the program's selected-row look,
// column alignment letters, word-wrapped cells, rows that cannot be selected skipped by the
// keys, an event for adding a row at the end, and whole-row scrolling that moves the
// selection with the view. Main (GUI) thread only.
#pragma once

#include "ui/grid/GridCore.h"

#include <any>
#include <string>
#include <vector>

namespace lurax {

// (Sender, var First, var Last): the rows the view may show when no selectable row is found.
using TSGGetVisibleRowsEvent = std::function<void(QObject* Sender, int& First, int& Last)>;

class TLurGrid : public TGridCore {
public:
    explicit TLurGrid(QWidget* parent = nullptr);

    // ---- cells
    const std::string& Cells(int col, int row) const;
    void SetCells(int col, int row, std::string text);
    // An object kept with a cell (empty when none); read it with std::any_cast.
    const std::any& Objects(int col, int row) const;
    void SetObjects(int col, int row, std::any object);

    // ---- properties
    TColor SelColor() const { return selColor_; }
    void SetSelColor(TColor color);
    TColor TextColor() const { return textColor_; }
    void SetTextColor(TColor color);
    bool DblClickEnter = false;
    const std::string& ColsAlignment() const { return colsAlignment_; }
    void SetColsAlignment(std::string letters);
    bool AutoRowHeight() const { return autoRowHeight_; }
    void SetAutoRowHeight(bool on);
    bool WantTab() const { return wantTab_; }
    void SetWantTab(bool on) { wantTab_ = on; }

    TNotifyEvent OnDodajWiersz;
    TSGGetVisibleRowsEvent OnGetRowsRange;

    // ---- points and cells
    void CellOffset(int X, int Y, int& DY, int& DX) const;
    bool CellAtPos(int X, int Y, int& DY, int& DX, int& Col, int& Row) const;
    int RowAt(int X, int Y) const;
    int ColAt(int X, int Y) const;
    bool PointInCell(int X, int Y, int Col, int Row) const;

    // ---- scrolling
    void MakeRowVisible(int Row);
    void ScrollRowToY(int Row, int Y);
    // The row a third down the view. With `trzymaj` a view that has not its size yet (a list
    // filled before its window was laid out) scrolls again when it gets it, while the row is
    // still the current one and nobody has scrolled the view since.
    void ScrollRowToThird(int Row, bool trzymaj = false);

    // ---- repainting
    void InvalidateCurrentRow() { InvalidateRow(Row()); }
    void InvalidateCol(int Col);

    // ---- rows
    void Reset();
    void ClearCells();
    void InsertRow(int Index);
    void DeleteCurrentRow();
    void MoveRowTo(int From, int To);

    void WMVScroll(TScrollCode code, int pos) override;

protected:
    // A view grown past the end of its rows shows the rows above instead of empty space.
    void ClientResized() override;
    bool SelectCell(int col, int row) override;
    void DrawCell(QPainter& canvas, int col, int row, QRect rect, TGridDrawState state) override;
    void KeyDown(int& key, TShiftState shift) override;
    void DblClick() override;
    void MouseDown(Qt::MouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void RowMovedData(int from, int to) override;
    void RowCountChangedData(int count) override;

private:
    // Moves the top up while the view has room below the last row.
    void BezPustegoMiejsca();
    // The row ScrollRowToThird placed and the top it gave, -1 when no such request waits.
    int trzeciWiersz_ = -1, trzeciGora_ = -1;
    struct TRowCells {
        std::vector<std::string> Texts;
        std::vector<std::any> Objects;
    };
    TRowCells& RowCells(int row);  // made when missing
    // The next row in the direction that the owner lets select, -1 when none.
    int FindSelectable(int from, bool down);
    void DrawAligned(QPainter& canvas, char letter, const std::string& text, QRect rect);

    std::vector<TRowCells> rows_;
    TColor selColor_ = 0x808080;
    TColor textColor_ = 0xFFFFFF;
    std::string colsAlignment_;
    bool autoRowHeight_ = false;
    bool movingDown_ = false, movingUp_ = false;
    QPoint lastMouse_{-1, -1};
};

}  // namespace lurax
