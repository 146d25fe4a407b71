// The description editor's ruler: the first-line and following-lines positions, the right
// indent and up to five tab stops of the paragraph under the caret, shown as markers over a
// groove and changed by dragging them. Values are points; the ruler draws them at 4/3 pixel
// a point from the text's formatting rectangle. Main (GUI) thread only.
#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <string>

namespace lurax {

class TLinijkaOpisu : public QWidget {
public:
    enum TZnacznik { zBrak = -1, zIndent, zLmargin, zRmargin, zTab1 };
    static constexpr int kTabulatory = 5;

    struct TAkapitLinijki {
        int Pierwsza = 0;                                      // first line, points from the left edge
        int Lewa = 0;                                          // following lines, points from the left edge
        int Prawa = 0;                                         // right indent, points from the right edge
        std::array<int, kTabulatory> Tab{-1, -1, -1, -1, -1};  // -1 = none
        bool operator==(const TAkapitLinijki&) const = default;
    };

    explicit TLinijkaOpisu(QWidget* parent);

    // Truncated toward zero, as the ruler has always counted.
    static int Punkty(int piksele) { return 3 * piksele / 4; }
    static int Piksele(int punkty) { return 4 * punkty / 3; }

    void Ustaw(const TAkapitLinijki& a);
    const TAkapitLinijki& Akapit() const { return a_; }
    // The text's formatting rectangle in the ruler's x.
    void UstawObszar(int lewa, int prawa);
    // Where a marker stands, in the ruler's x.
    int X(TZnacznik z) const;
    int Przeciagany() const { return przeciagany_; }

    // A marker was moved or a tab stop was set or removed: the paragraph follows.
    std::function<void(const TAkapitLinijki&)> OnZmiana;
    // The marker's hint and value while it is dragged, for the hint bar.
    std::function<void(const std::string&)> OnPodpowiedz;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TZnacznik Trafiony(int x, int y) const;
    void Przeciagnij(int x, int y);
    void Zmieniono();

    TAkapitLinijki a_;
    int lewa_ = 0, prawa_ = 0;
    int przeciagany_ = zBrak;
    bool zdjety_ = false;  // a tab marker dragged off the ruler
};

}  // namespace lurax
