/*
 * Turns QPainter calls into elements of a TObraz. The device supplies sizes and resolution and
 * hands QPainter its engine; the engine keeps the latest transform, pen, brush and clip from
 * updateState, and its draw methods combine them with the given shapes. Coordinates are mapped and
 * rounded to whole units before they are recorded, as the elements carry no transform. A clip
 * stays open in the list until the state changes it or painting ends, so the painter must be ended
 * before the picture is complete.
 */
#include "print/qt/UrzadzenieNagrywajace.h"

#include "print/Jednostki.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <cmath>

namespace lurax {
namespace {

// Red goes into the lowest byte and alpha is dropped: (255, 128, 0) becomes 0x0080FF.
TKolor KolorZQt(const QColor& c) {
    return static_cast<TKolor>(c.red()) | (static_cast<TKolor>(c.green()) << 8) | (static_cast<TKolor>(c.blue()) << 16);
}

// Each edge is rounded by itself rather than the width, so rectangles sharing an edge still share
// it afterwards; 0.4 to 10.6 becomes 0 to 11.
TProstokat Prost(const QRectF& r) {
    return {static_cast<int>(std::lround(r.left())), static_cast<int>(std::lround(r.top())),
            static_cast<int>(std::lround(r.right())), static_cast<int>(std::lround(r.bottom()))};
}

}  // namespace

// The conversion makes each pixel one 32-bit 0xAARRGGBB value that can be copied by rows. A null
// image gives a raster of size 0 without pixels.
std::shared_ptr<const TRastr> RastrZObrazu(const QImage& obraz) {
    const QImage img = obraz.convertToFormat(QImage::Format_ARGB32);
    auto r = std::make_shared<TRastr>();
    r->Szerokosc = img.width();
    r->Wysokosc = img.height();
    r->Piksele.resize(static_cast<std::size_t>(img.width()) * static_cast<std::size_t>(img.height()));
    for (int y = 0; y < img.height(); ++y) {
        const auto* wiersz = reinterpret_cast<const std::uint32_t*>(img.constScanLine(y));
        std::copy(wiersz, wiersz + img.width(), r->Piksele.begin() + static_cast<std::ptrdiff_t>(y) * img.width());
    }
    return r;
}

class TSilnikNagrywajacy : public QPaintEngine {
public:
    // Claiming all features makes QPainter pass its calls on instead of emulating parts of them
    // first.
    explicit TSilnikNagrywajacy(TObraz& obraz) : QPaintEngine(AllFeatures), fObraz(obraz) {}

    bool begin(QPaintDevice*) override {
        fObciecie = false;
        return true;
    }
    bool end() override {
        ZakonczObciecie();
        return true;
    }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState& s) override {
        const auto f = s.state();
        // The transform is taken before the clip, because the clip rectangle below is mapped with
        // it.
        if (f & DirtyTransform) fT = s.transform();
        if (f & DirtyPen) fPen = s.pen();
        if (f & DirtyBrush) fBrush = s.brush();
        if (f & (DirtyClipPath | DirtyClipRegion | DirtyClipEnabled)) {
            // The former clip is closed before a new one is added, so at most one is open at a
            // time and clips do not nest.
            ZakonczObciecie();
            if (s.isClipEnabled() && s.clipOperation() != Qt::NoClip) {
                // Only a bounding rectangle is recorded: a circle of radius 10 clips as a square
                // with sides of 20.
                const QRectF r =
                    (f & DirtyClipPath) ? s.clipPath().boundingRect() : QRectF(s.clipRegion().boundingRect());
                if (!r.isEmpty()) {
                    fObraz.Dodaj(TObciecie{Prost(fT.mapRect(r))});
                    fObciecie = true;
                }
            }
        }
    }

    void drawLines(const QLineF* linie, int n) override {
        for (int i = 0; i < n; ++i) {
            const QLineF l = fT.map(linie[i]);
            fObraz.Dodaj(TOdcinek{Pioro(), static_cast<int>(std::lround(l.x1())), static_cast<int>(std::lround(l.y1())),
                                  static_cast<int>(std::lround(l.x2())), static_cast<int>(std::lround(l.y2()))});
        }
    }

    void drawRects(const QRectF* r, int n) override {
        if (!fT.isScaling() && fT.isRotating()) return QPaintEngine::drawRects(r, n);
        for (int i = 0; i < n; ++i) fObraz.Dodaj(TProstokatEl{Prost(fT.mapRect(r[i])), ZPiorem(), Pioro(), Pedzel()});
    }

    void drawPolygon(const QPointF* p, int n, PolygonDrawMode tryb) override {
        TWielokat w;
        for (int i = 0; i < n; ++i) {
            const QPointF q = fT.map(p[i]);
            w.Punkty.push_back({static_cast<int>(std::lround(q.x())), static_cast<int>(std::lround(q.y()))});
        }
        // A polyline stays open and gets no brush; the other modes make a closed polygon.
        w.Zamkniety = tryb != PolylineMode;
        w.ZPiorem = ZPiorem();
        w.Pioro = Pioro();
        if (w.Zamkniety) w.Pedzel = Pedzel();
        fObraz.Dodaj(std::move(w));
    }

    // Each subpath becomes a polygon of its own with curves flattened to short lines; one with
    // fewer than two points is dropped.
    void drawPath(const QPainterPath& sciezka) override {
        for (const QPolygonF& p : sciezka.toSubpathPolygons()) {
            if (p.size() >= 2) drawPolygon(p.constData(), static_cast<int>(p.size()), OddEvenMode);
        }
    }

    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override {
        drawImage(r, pm.toImage(), sr, Qt::AutoColor);
    }

    void drawImage(const QRectF& r, const QImage& img, const QRectF& sr, Qt::ImageConversionFlags) override {
        TRastrEl el;
        // The source rectangle is widened to whole pixels, so 0.5 to 9.5 takes 0 to 10.
        el.Rastr = RastrZObrazu(img.copy(sr.toAlignedRect()));
        el.R = Prost(fT.mapRect(r));
        fObraz.Dodaj(std::move(el));
    }

    void drawTextItem(const QPointF& punkt, const QTextItem& ti) override {
        const QString s = ti.text();
        if (s.isEmpty()) return;
        const QFont font = ti.font();
        const QFontMetricsF fm(font);
        // The square root of the determinant is the mean scale of both axes: doubling each gives 4
        // and so 2.
        const double skala = std::sqrt(std::abs(fT.determinant()));
        TCzcionkaRunu c;
        const QString rodzina = QFontInfo(font).family();
        c.Nazwa = rodzina.toStdString();
        c.Windows = !QFontDatabase::families().contains(rodzina);
        c.Wysokosc = static_cast<int>(std::lround(QFontInfo(font).pixelSize() * skala));
        c.Pogrubiona = font.bold();
        c.Kursywa = font.italic();
        c.Podkreslona = font.underline();
        std::vector<int> poz;
        std::u16string tekst;
        double x = 0;
        for (QChar ch : s) {
            tekst.push_back(ch.unicode());
            // The running place stays unrounded and only the stored copy is rounded, so errors do
            // not add up: advances of 5.4 give 0, 5, 11, 16.
            poz.push_back(static_cast<int>(std::lround(x * skala)));
            x += fm.horizontalAdvance(ch);
        }
        const QPointF p = fT.map(punkt);
        fObraz.DodajTekst(fObraz.Czcionka(c), KolorZQt(fPen.color()), static_cast<int>(std::lround(p.x())),
                          static_cast<int>(std::lround(p.y())), tekst, poz.data(),
                          static_cast<int>(std::lround(x * skala)));
    }

private:
    bool ZPiorem() const { return fPen.style() != Qt::NoPen; }
    TPioro Pioro() const {
        const double skala = std::sqrt(std::abs(fT.determinant()));
        // A cosmetic pen keeps width 0 at every scale; others grow with the transform, 1.5 at
        // scale 2 giving 3.
        return {KolorZQt(fPen.color()), fPen.isCosmetic() ? 0 : static_cast<int>(std::lround(fPen.widthF() * skala))};
    }
    // Patterns and gradients are reduced to the brush's plain colour.
    TWypelnienie Pedzel() const {
        if (fBrush.style() == Qt::NoBrush) return {};
        return {true, KolorZQt(fBrush.color())};
    }
    void ZakonczObciecie() {
        if (fObciecie) fObraz.Dodaj(TKoniecObciecia{});
        fObciecie = false;
    }

    TObraz& fObraz;
    QTransform fT;
    QPen fPen;
    QBrush fBrush;
    // True while the list holds a TObciecie whose TKoniecObciecia is still to come.
    bool fObciecie = false;
};

TUrzadzenieNagrywajace::TUrzadzenieNagrywajace(TObraz& obraz)
    : fObraz(obraz), fSilnik(std::make_unique<TSilnikNagrywajacy>(obraz)) {}

// Defined here because the header only declares the engine's class, and unique_ptr needs the full
// type to delete it.
TUrzadzenieNagrywajace::~TUrzadzenieNagrywajace() = default;

QPaintEngine* TUrzadzenieNagrywajace::paintEngine() const { return fSilnik.get(); }

int TUrzadzenieNagrywajace::metric(PaintDeviceMetric m) const {
    switch (m) {
        case PdmWidth: return fObraz.Szerokosc();
        case PdmHeight: return fObraz.Wysokosc();
        case PdmWidthMM: return static_cast<int>(std::lround(JednostkiNaMm(fObraz.Szerokosc())));
        case PdmHeightMM: return static_cast<int>(std::lround(JednostkiNaMm(fObraz.Wysokosc())));
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        // Reporting kLogPixels makes Qt turn point sizes into pixels at the picture's own
        // resolution.
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return kLogPixels;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
    }
}

}  // namespace lurax
