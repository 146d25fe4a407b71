// The caption strip above a grid: it mirrors the grid's column widths (or keeps its own in
// its `Columns` lines), draws each caption as a raised key-like cell, marks the selected
// column pressed or raised, lets captions span columns ("_"), leave a gap ("~") or take two
// lines ("|"), resizes columns with the mouse, and has two small buttons at its right end
// that jump to the first or last row. The window places it at the top (alTop) above its grid.
// Main (GUI) thread only.
#pragma once

#include "ui/grid/GridCore.h"
#include "ui/grid/GridHeaderModel.h"
#include "ui/grid/GridLayout.h"
#include "ui/vcl/VclTypes.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;

namespace lurax {

// (Sender, ColNr)
using TGridHeaderColEvent = std::function<void(QObject* Sender, int ColNr)>;
// (Sender, ColNr, Canvas, Rect)
using TGridHdrPaintEvent = std::function<void(QObject* Sender, int ColNr, QPainter& Canvas, QRect Rect)>;

class TGridHeader : public QWidget {
public:
    explicit TGridHeader(QWidget* parent = nullptr);

    TGridCore* Grid() const { return grid_; }
    void SetGrid(TGridCore* grid);
    // cp1250 lines: the captions; without a grid "width,caption".
    const std::vector<std::string>& Columns() const { return columns_; }
    void SetColumns(std::vector<std::string> lines);
    bool Buttons() const { return buttons_; }
    void SetButtons(bool on);
    int Selected() const { return selected_; }
    void SetSelected(int col);
    bool SelectedDown() const { return selectedDown_; }
    void SetSelectedDown(bool on);
    bool ColSizing = false;
    // Set by OnMouseMove to keep the cursor it chose over the sizing cursor.
    bool KeepCursor = false;
    int ColAutoSize() const { return colAutoSize_; }
    void SetColAutoSize(int col);

    // ---- colours (setting `Color` derives the five cell colours that follow it)
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TColor ColorLight() const { return colorLight_; }
    void SetColorLight(TColor c) { SetColour(colorLight_, c); }
    TColor ColorDark() const { return colorDark_; }
    void SetColorDark(TColor c) { SetColour(colorDark_, c); }
    TColor ColorBack() const { return colorBack_; }
    void SetColorBack(TColor c) { SetColour(colorBack_, c); }
    TColor ColorSelected() const { return colorSelected_; }
    void SetColorSelected(TColor c) { SetColour(colorSelected_, c); }
    TColor ColorSelLight() const { return colorSelLight_; }
    void SetColorSelLight(TColor c) { SetColour(colorSelLight_, c); }
    TColor ColorSelDark() const { return colorSelDark_; }
    void SetColorSelDark(TColor c) { SetColour(colorSelDark_, c); }
    TColor TextColor() const { return textColor_; }
    void SetTextColor(TColor c) { SetColour(textColor_, c); }
    TColor TextColorSel() const { return textColorSel_; }
    void SetTextColorSel(TColor c) { SetColour(textColorSel_, c); }

    // ---- columns
    int ColCount() const;
    int GetColWidth(int N) const;
    void SetColWidth(int N, int Width);
    int GetTotalWidth() const;
    TGridRect ColRect(int N) const;
    int ColAt(int X) const;
    int ColBorderAt(int X) const;
    void FitColumns();
    // Width of the buttons and of the room kept for the grid's scroll bar.
    int ScrollBarWidth() const { return scrollBarWidth_; }

    TGridHeaderColEvent OnClick, OnRightClick, OnColSizeStart, OnColSizeStop;
    TNotifyEvent OnBtnFirst, OnBtnLast, OnDblClick;
    TGridHdrPaintEvent OnPaintCol;
    TMouseEvent OnMouseDown, OnMouseUp;
    std::function<void(QObject* Sender, TShiftState Shift, int X, int Y)> OnMouseMove;

    // The buttons (tests click them).
    QAbstractButton* BtnFirst() const { return btnFirst_; }
    QAbstractButton* BtnLast() const { return btnLast_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    THeaderColumns ColumnGeometry() const;
    std::string CaptionOf(int col) const;
    int LineWidth() const;
    void SetColour(TColor& field, TColor value);
    void PaintCell(QPainter& p, const THeaderCell& cell);
    void DrawCaption(QPainter& p, const std::string& caption, TGridRect r);
    void PlaceButtons();
    void ButtonClicked(bool first);

    QPointer<TGridCore> grid_;
    std::vector<std::string> columns_;
    bool buttons_ = true;
    int selected_ = -1;
    bool selectedDown_ = true;
    int colAutoSize_ = -1;
    TColor color_ = clBtnFace, colorLight_ = clBtnHighlight, colorDark_ = clBtnShadow, colorBack_ = clBtnFace,
           colorSelected_ = clBtnFace, colorSelLight_ = clBtnHighlight, colorSelDark_ = clBtnShadow,
           textColor_ = clBtnText, textColorSel_ = clHighlight;
    QAbstractButton* btnFirst_ = nullptr;
    QAbstractButton* btnLast_ = nullptr;
    int scrollBarWidth_ = 16;
    int sizingCol_ = -1;
    int lastX_ = 0;
    bool moved_ = false;
};

}  // namespace lurax
