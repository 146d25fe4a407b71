// The small widgets of the paste window: the yellow note listing the values that differ from
// a cell's (dragged with the mouse), the legend line with its "!" sample, and the "!" box
// drawn at the end of a marked cell.
// Main (GUI) thread only.
#pragma once

#include <QLabel>
#include <QPoint>
#include <QRect>

class QPainter;

namespace lurax {

// The "!" box: 15 pixels wide at the right end of `r`, yellow framed in black.
void RysujZnakRoznicy(QPainter& c, QRect r);

class TNotkaWklejania : public QLabel {
public:
    explicit TNotkaWklejania(QWidget* parent);
    bool Przeciagana() const { return przeciaganie_; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool przeciaganie_ = false;
    QPoint chwyt_;
};

class TZnakLegendy : public QLabel {
public:
    explicit TZnakLegendy(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace lurax
