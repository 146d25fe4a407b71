/*
 * Paints the caption strip and turns mouse actions on it into clicks, column resizing and jumps to
 * either end. Each operation builds a fresh THeaderColumns snapshot through ColumnGeometry, and
 * the model's functions decide from it which column is hit, which can be sized and how captions
 * merge. Widths are read from and written to the grid when one is set, otherwise the strip's own
 * lines. A resize runs from press through moves to release, with sizingCol_ at 0 or above marking
 * it as active. FitColumns then restores the balance between the strip's width and its columns.
 */
#include "ui/grid/GridHeader.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "ui/platform/ext_Czcionki.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclGraphics.h"
#include "ui/vcl/VclText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <algorithm>

namespace lurax {

namespace {

// The two small buttons: a raised key with an arrow to a bar, drawn in code.
class THeaderButton : public QAbstractButton {
public:
    THeaderButton(QWidget* parent, bool first) : QAbstractButton(parent), first_(first) {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
        setToolTip(ToQ(first ? "Przejście na początek zbioru"_cpv : "Przejście na koniec zbioru"_cpv));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), ToQColor(clBtnFace));
        DrawEdge3D(p, rect(), isDown() ? edSunkenOuter | edSunkenInner : edRaisedOuter | edRaisedInner, false);
        // A pressed button shifts its drawing one pixel right and down, so that it seems to sink.
        const int cx = width() / 2 + (isDown() ? 1 : 0), cy = height() / 2 + (isDown() ? 1 : 0);
        // The drawing scales with the smaller side: a 16 by 15 button gives 15 / 4 = 3, hence a
        // bar 7 pixels wide. The floor of 2 keeps it readable.
        const int half = std::max(2, std::min(width(), height()) / 4);
        const QColor ink = ToQColor(isEnabled() ? clBtnText : clGrayText);
        // A bar at the end it jumps to, and a triangle pointing at it.
        const int dir = first_ ? -1 : 1;
        const int barY = cy + dir * half;
        p.fillRect(QRect(cx - half, first_ ? barY - 1 : barY, 2 * half + 1, 2), ink);
        QPainterPath arrow;
        arrow.moveTo(cx - half, cy - dir * (half - 1));
        arrow.lineTo(cx + half + 1, cy - dir * (half - 1));
        arrow.lineTo(cx + 0.5, first_ ? barY + 1 : barY);
        arrow.closeSubpath();
        p.fillPath(arrow, ink);
    }

private:
    bool first_;
};

// Straight lines as the platform draws them: from the pen's place to the point, the point
// itself left out.
class TPen {
public:
    TPen(QPainter& p, int x, int y) : p_(p), x_(x), y_(y) {}
    void Color(TColor c) { color_ = ToQColor(c); }
    void LineTo(int x, int y) {
        // The starting pixel is painted and the end pixel is not, whichever way the line runs:
        // going left from 5 to 2 fills 3, 4 and 5. Chained calls therefore never paint a joint
        // twice.
        if (y == y_) p_.fillRect(x > x_ ? QRect(x_, y, x - x_, 1) : QRect(x + 1, y, x_ - x, 1), color_);
        else p_.fillRect(y > y_ ? QRect(x, y_, 1, y - y_) : QRect(x, y + 1, 1, y_ - y), color_);
        x_ = x;
        y_ = y;
    }

private:
    QPainter& p_;
    int x_, y_;
    QColor color_;
};

}  // namespace

TGridHeader::TGridHeader(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole rectangle first, which this attribute relies on, since Qt then
    // skips erasing the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only with a button down and the sizing cursor could not
    // appear on hover.
    setMouseTracking(true);
    scrollBarWidth_ = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    resize(width(), 30);
    // buttons_ is already true by default, but the button widgets do not exist until this call
    // creates them.
    SetButtons(true);
}

// ---------------------------------------------------------------- properties

void TGridHeader::SetGrid(TGridCore* grid) {
    // The QPointer turns null when the grid is destroyed, and the strip then goes back to its own
    // column lines.
    grid_ = grid;
    // ColSizing is read at this moment, so set it before the grid if the scroll bars are to be
    // switched off here.
    if (auto* db = dynamic_cast<TLurDBGrid*>(grid); db && ColSizing) db->SetScrollBars(ssNone);
    update();
    PlaceButtons();
}

void TGridHeader::SetColumns(std::vector<std::string> lines) {
    columns_ = std::move(lines);
    update();
}

void TGridHeader::SetButtons(bool on) {
    buttons_ = on;
    if (on && !btnFirst_) {
        btnFirst_ = new THeaderButton(this, true);
        btnLast_ = new THeaderButton(this, false);
        connect(btnFirst_, &QAbstractButton::clicked, this, [this] { ButtonClicked(true); });
        connect(btnLast_, &QAbstractButton::clicked, this, [this] { ButtonClicked(false); });
        btnFirst_->show();
        btnLast_->show();
    } else if (!on && btnFirst_) {
        delete btnFirst_;
        delete btnLast_;
        btnFirst_ = btnLast_ = nullptr;
    }
    PlaceButtons();
    // The buttons take room from the auto-size column, so its width must be worked out again.
    if (isVisible()) FitColumns();
}

void TGridHeader::SetSelected(int col) {
    if (col == selected_) return;
    selected_ = col;
    update();
}

void TGridHeader::SetSelectedDown(bool on) {
    if (on == selectedDown_) return;
    selectedDown_ = on;
    update();
}

void TGridHeader::SetColAutoSize(int col) {
    colAutoSize_ = col;
    FitColumns();
}

void TGridHeader::SetColour(TColor& field, TColor value) {
    if (field == value) return;
    field = value;
    update();
}

void TGridHeader::SetColor(TColor color) {
    // All five derived shades are overwritten, so a caller who wants one of them different must
    // set it after this call.
    const THeaderShades s = HeaderShades(ColorToRGB(color));
    color_ = color;
    colorDark_ = s.ColorDark;
    colorLight_ = s.ColorLight;
    colorSelected_ = s.ColorSelected;
    colorSelDark_ = s.ColorSelDark;
    colorSelLight_ = s.ColorSelLight;
    update();
}

// ---------------------------------------------------------------- columns

int TGridHeader::ColCount() const {
    if (!grid_) return static_cast<int>(columns_.size());
    if (auto* db = dynamic_cast<const TLurDBGrid*>(grid_.data())) return db->ColumnCount();
    return grid_->ColCount();
}

int TGridHeader::GetColWidth(int N) const {
    // An index out of range gives 0 with a grid but 100 without one.
    if (grid_) return N >= 0 && N < grid_->ColCount() ? grid_->ColWidths(N) : 0;
    return N >= 0 && N < static_cast<int>(columns_.size()) ? HeaderLineWidth(columns_[static_cast<std::size_t>(N)])
                                                           : 100;
}

void TGridHeader::SetColWidth(int N, int Width) {
    if (grid_) grid_->SetColWidths(N, Width);
    else if (N >= 0 && N < static_cast<int>(columns_.size()))
        columns_[static_cast<std::size_t>(N)] = HeaderLineWithWidth(columns_[static_cast<std::size_t>(N)], Width);
    update();
}

int TGridHeader::LineWidth() const {
    if (grid_ && !dynamic_cast<const TLurDBGrid*>(grid_.data())) return grid_->GridLineWidth();
    return 1;
}

THeaderColumns TGridHeader::ColumnGeometry() const {
    THeaderColumns c;
    c.LineWidth = LineWidth();
    c.Left = grid_ ? grid_->BorderOffset() : 0;
    const int n = ColCount();
    c.Widths.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) c.Widths.push_back(GetColWidth(i));
    return c;
}

std::string TGridHeader::CaptionOf(int col) const {
    if (col < 0 || col >= static_cast<int>(columns_.size())) return {};
    const std::string& line = columns_[static_cast<std::size_t>(col)];
    // With a grid the whole line is the caption, commas included; only without one is the part
    // before the first comma a width.
    return grid_ ? line : HeaderLineCaption(line);
}

int TGridHeader::GetTotalWidth() const { return ColumnGeometry().TotalWidth(); }

TGridRect TGridHeader::ColRect(int N) const {
    const THeaderColumns c = ColumnGeometry();
    const int shift = c.OffsetOf(N);
    return {2 + shift, 2, GetColWidth(N) - 2 + shift, height() - 3};
}

int TGridHeader::ColAt(int X) const { return ColumnGeometry().ColAt(X); }

int TGridHeader::ColBorderAt(int X) const { return ColumnGeometry().ColBorderAt(X); }

// Works in two directions. With no auto-size column the strip itself is resized to its columns
// plus the button room; with one, the strip's width is given and that column takes what the others
// leave.
void TGridHeader::FitColumns() {
    if (colAutoSize_ < 0) {
        resize(GetTotalWidth() + scrollBarWidth_, height());
        return;
    }
    if (!isVisible() || colAutoSize_ >= ColCount()) return;
    const THeaderColumns c = ColumnGeometry();
    const int client = width() - c.Left - (buttons_ ? scrollBarWidth_ : 0);
    const int w = THeaderSizing{c, colAutoSize_}.AutoSizeWidth(client);
    if (w != GetColWidth(colAutoSize_)) SetColWidth(colAutoSize_, w);
}

// ---------------------------------------------------------------- painting

void TGridHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(colorBack_));
    const THeaderColumns c = ColumnGeometry();
    std::vector<std::string> captions;
    // Captions are gathered for all columns before drawing, because HeaderCells may merge several
    // columns into one cell.
    for (int i = 0; i < c.Count(); ++i) captions.push_back(CaptionOf(i));
    for (const THeaderCell& cell : HeaderCells(c, captions)) PaintCell(p, cell);
}

void TGridHeader::PaintCell(QPainter& p, const THeaderCell& cell) {
    const int x = cell.X, w = cell.W, h = height();
    // Cells up to 3 pixels wide have no room for their edges, and a "~" caption leaves a gap where
    // the background shows.
    if (w <= 3 || cell.Caption == "~") return;
    const bool selected = cell.Col == selected_;
    TColor light = colorLight_, dark = colorDark_;
    if (selected) {
        // Swapping the light and dark edges makes the selected cell look pressed in.
        light = selectedDown_ ? colorSelDark_ : colorSelLight_;
        dark = selectedDown_ ? colorSelLight_ : colorSelDark_;
    }
    p.fillRect(QRect(x + 1, 0, w - 1, h - 1), ToQColor(selected ? colorSelected_ : color_));
    // One loop from the bottom left: dark along the bottom and up the right side, then light back
    // along the top and down the left. Each leg starts on the corner pixel the previous one left
    // out.
    TPen pen(p, x + 1, h - 2);
    pen.Color(dark);
    pen.LineTo(x + w - 1, h - 2);
    pen.LineTo(x + w - 1, 1);
    pen.Color(light);
    pen.LineTo(x + 1, 1);
    pen.LineTo(x + 1, h - 3);
    const QColor back = ToQColor(colorBack_), white = ToQColor(clWhite);
    p.fillRect(QRect(x, 0, 1, 1), back);
    p.fillRect(QRect(x + w - 1, 0, 1, 1), back);
    p.fillRect(QRect(x + w - 1, h - 2, 1, 1), white);
    p.fillRect(QRect(x, h - 2, 1, 1), white);
    // Column x + w is the first of the next cell, whose fill starts one pixel further right, so
    // this separator survives the next cell's painting.
    p.fillRect(QRect(x + w, 0, 1, h - 2), back);
    p.fillRect(QRect(x + w, h - 2, 1, 1), white);
    p.fillRect(QRect(x, h - 1, w + 1, 1), white);

    p.setPen(ToQColor(selected ? textColorSel_ : textColor_));
    p.setFont(font());
    // Only the first bar splits the caption; any later one is drawn as text. At height 30 the
    // upper line gets rows 2 to 14 and the lower one 14 to 27.
    const std::size_t bar = cell.Caption.find('|');
    if (bar != std::string::npos) {
        DrawCaption(p, cell.Caption.substr(0, bar), {x + 2, 2, x + w - 2, (h - 2) / 2});
        DrawCaption(p, cell.Caption.substr(bar + 1), {x + 2, (h - 2) / 2, x + w - 2, h - 3});
    } else {
        DrawCaption(p, cell.Caption, {x + 2, 2, x + w - 2, h - 3});
    }
    // Called last, so the handler can draw over the finished cell and its caption.
    if (OnPaintCol) OnPaintCol(this, cell.Col, p, QRect(x, 0, w, h - 1));
}

void TGridHeader::DrawCaption(QPainter& p, const std::string& caption, TGridRect r) {
    const QString text = ToQ(caption);
    const QFontMetrics fm(p.font());
    const int tw = fm.horizontalAdvance(text), th = fm.height();
    const int rw = r.Right - r.Left, rh = r.Bottom - r.Top;
    p.save();
    p.setClipRect(ToQRect(r));
    // With a 14 by 25 rectangle and text 40 wide and 13 high, all three tests hold and the text is
    // turned.
    if (tw > rw && tw >= th && rh > rw) {
        // Too wide for a tall narrow cell: turned to read upwards, in the small face.
        const QFont small = VclFont("Small Fonts", 10);
        const QFontMetrics sm(small);
        const int vw = sm.horizontalAdvance(text), vh = sm.height();
        DrawTextAtAngle(p, r.Left + (rw - vh) / 2, r.Top + (rh + vw) / 2, text, small, 90);
    } else {
        // Text too large for the cell starts at its left or top edge, so the clip cuts its end and
        // not its beginning: with width 40 and text 60 the offset of -10 is raised to 0. The
        // ascent is added because drawText takes the baseline.
        const int x = std::max(r.Left, r.Left + (rw - tw) / 2), y = std::max(r.Top, r.Top + (rh - th) / 2);
        p.drawText(x, y + fm.ascent(), text);
    }
    p.restore();
}

// ---------------------------------------------------------------- buttons

void TGridHeader::PlaceButtons() {
    if (!btnFirst_) return;
    const int bw = scrollBarWidth_, h = height();
    btnFirst_->setGeometry(width() - bw, 0, bw, h / 2);
    // The lower button takes the odd pixel of the halving but stops one row short of the bottom,
    // where the cells have their white line: height 30 gives 15 and 14.
    btnLast_->setGeometry(width() - bw, h / 2, bw, h - h / 2 - 1);
}

void TGridHeader::ButtonClicked(bool first) {
    if (grid_) {
        // The event queue takes ownership of the event, and the grid handles it later like a typed
        // key, through its own key handling.
        QApplication::postEvent(grid_,
                                new QKeyEvent(QEvent::KeyPress, first ? Qt::Key_Home : Qt::Key_End, Qt::NoModifier));
        return;
    }
    const TNotifyEvent& event = first ? OnBtnFirst : OnBtnLast;
    if (event) event(this);
}

void TGridHeader::resizeEvent(QResizeEvent*) {
    update();
    PlaceButtons();
    // Without an auto-size column FitColumns would resize the strip from inside its own resize
    // event and override the width just given, so it is skipped.
    if (colAutoSize_ >= 0) FitColumns();
}

// ---------------------------------------------------------------- mouse

void TGridHeader::mousePressEvent(QMouseEvent* e) {
    const int x = e->position().toPoint().x();
    if (OnMouseDown)
        OnMouseDown(this, e->button(), ShiftStateOf(e->modifiers(), e->buttons()), x, e->position().toPoint().y());
    if (e->button() != Qt::LeftButton || !ColSizing) return;
    const THeaderColumns c = ColumnGeometry();
    const THeaderSizing sizing{c, colAutoSize_};
    const int border = c.ColBorderAt(x);
    if (!sizing.Sizable(border)) return;
    // The column that changes is not always the one whose border was caught; it can be the next
    // one, right of the auto-size column.
    const int col = sizing.SizedBy(border);
    if (col < 0) return;
    try {
        if (OnColSizeStart) OnColSizeStart(this, col);
    } catch (const EAbort&) {
        // A handler can refuse the resize by raising EAbort. sizingCol_ is still unset here, so
        // the following moves are treated as plain hovering.
        return;
    }
    sizingCol_ = col;
    lastX_ = x;
    moved_ = false;  // the press holds the mouse until the release
}

void TGridHeader::mouseMoveEvent(QMouseEvent* e) {
    const int x = e->position().toPoint().x();
    // Reset on every move, so a handler that wants to keep its cursor must set the flag each time.
    KeepCursor = false;
    if (OnMouseMove) OnMouseMove(this, ShiftStateOf(e->modifiers(), e->buttons()), x, e->position().toPoint().y());
    if (sizingCol_ >= 0) {
        const THeaderColumns c = ColumnGeometry();
        // The width grows by the distance since the previous move, not since the press, so the
        // geometry must be read anew each time.
        const int width = THeaderSizing{c, colAutoSize_}.NewWidth(sizingCol_, x - lastX_);
        lastX_ = x;
        moved_ = true;
        SetColWidth(sizingCol_, width);
        FitColumns();
        return;
    }
    if (!ColSizing || KeepCursor) return;
    const THeaderColumns c = ColumnGeometry();
    const bool sizable = THeaderSizing{c, colAutoSize_}.Sizable(c.ColBorderAt(x));
    setCursor(sizable ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void TGridHeader::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (OnMouseUp) OnMouseUp(this, e->button(), ShiftStateOf(e->modifiers(), e->buttons()), pos.x(), pos.y());
    if (sizingCol_ >= 0) {
        const int col = sizingCol_;
        // Ended before the handler runs, so OnColSizeStop already finds the strip out of sizing. A
        // press and release on a border without a move raises neither OnColSizeStop nor OnClick.
        sizingCol_ = -1;
        if (moved_ && OnColSizeStop) OnColSizeStop(this, col);
        return;
    }
    // Letting go outside the strip cancels the click.
    if (!rect().contains(pos)) return;
    if (e->button() == Qt::LeftButton && OnClick) OnClick(this, ColAt(pos.x()));
    else if (e->button() == Qt::RightButton && OnRightClick) OnRightClick(this, ColAt(pos.x()));
}

void TGridHeader::mouseDoubleClickEvent(QMouseEvent*) {
    if (OnDblClick) OnDblClick(this);
}

}  // namespace lurax
