// What a window shows as text: every string its widgets draw (captions, labels, list rows,
// painted grid cells, the hint bar), caught at the paint engine while the window renders
// itself, plus its window title and tool tips. And the check that those texts hold no letter
// outside the Polish alphabet, which is how a text in the wrong code page shows ("zwykůy",
// "mł" for "m³" is caught by its context only, so both are checked by the tests that know).
#pragma once

#include <QBrush>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QWidget>

#include <utility>
#include <vector>

namespace lurax::test {

// A paint device that draws nothing and keeps the text of every text item drawn on it, but
// a text painted over later by an opaque fill (a grid draws its plain cell text, then the
// owner fills the cell and writes it again in another letter code): the user never sees it.
class TZapisTekstow : public QPaintDevice {
public:
    TZapisTekstow(QSize size) : size_(size), engine_(this) {}
    QPaintEngine* paintEngine() const override { return const_cast<Silnik*>(&engine_); }
    QStringList Teksty() const {
        QStringList t;
        for (const auto& [tekst, miejsce] : teksty_) t << tekst;
        return t;
    }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth: return size_.width();
            case PdmHeight: return size_.height();
            case PdmWidthMM: return size_.width() * 254 / 960;
            case PdmHeightMM: return size_.height() * 254 / 960;
            case PdmNumColors: return 0x7fffffff;
            case PdmDepth: return 32;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return 96;
            case PdmDevicePixelRatio: return 1;
            default: return QPaintDevice::metric(m);
        }
    }

private:
    class Silnik : public QPaintEngine {
    public:
        explicit Silnik(TZapisTekstow* owner) : QPaintEngine(QPaintEngine::AllFeatures), owner_(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& s) override {
            if (s.state() & QPaintEngine::DirtyTransform) transform_ = s.transform();
            if (s.state() & QPaintEngine::DirtyBrush) brush_ = s.brush();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawRects(const QRectF* rects, int n) override {
            if (brush_.style() != Qt::SolidPattern || brush_.color().alpha() < 255) return;
            for (int i = 0; i < n; ++i) {
                const QRectF r = transform_.mapRect(rects[i]);
                std::erase_if(owner_->teksty_, [&](const auto& t) { return r.contains(t.second.center()); });
            }
        }
        void drawRects(const QRect* rects, int n) override {
            for (int i = 0; i < n; ++i) {
                const QRectF r(rects[i]);
                drawRects(&r, 1);
            }
        }
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            const QRectF r(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent());
            owner_->teksty_.emplace_back(item.text(), transform_.mapRect(r));
        }
        Type type() const override { return QPaintEngine::User; }

    private:
        TZapisTekstow* owner_;
        QTransform transform_;
        QBrush brush_;
    };
    QSize size_;
    Silnik engine_;
    std::vector<std::pair<QString, QRectF>> teksty_;
};

// The texts the widget and its visible children show now.
inline QStringList TekstyOkna(QWidget& w) {
    TZapisTekstow zapis(w.size().expandedTo(QSize(1, 1)));
    w.render(&zapis, QPoint(), QRegion(), QWidget::DrawChildren);
    QStringList t = zapis.Teksty();
    t << w.windowTitle();
    for (QWidget* c : w.findChildren<QWidget*>())
        if (c->isVisible() && !c->toolTip().isEmpty()) t << c->toolTip();
    return t;
}

// A letter a Polish text cannot hold: any non-ASCII letter but the eighteen Polish ones.
inline bool LiteraSpozaAlfabetu(QChar c) {
    static const QString polskie = QString::fromUtf8("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    return c.unicode() > 127 && c.isLetter() && !polskie.contains(c);
}

// The texts among `teksty` holding such a letter (empty: all are sound).
inline QStringList ObceLitery(const QStringList& teksty) {
    QStringList zle;
    for (const QString& t : teksty)
        for (QChar c : t)
            if (LiteraSpozaAlfabetu(c)) {
                zle << t;
                break;
            }
    return zle;
}

}  // namespace lurax::test
