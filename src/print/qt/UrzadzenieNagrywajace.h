// A paint device that records into a picture: whatever is painted on it with QPainter (rich
// text, template blocks, drawings) lands in the same display list as the layout's own
// drawing, in device units of the 96 dpi reference. Recorded: text (with glyph positions from
// the font's advances), lines, rectangles, polygons and paths (as polygons), images and the
// clip rectangle. Main (GUI) thread only.
#pragma once

#include "print/Obraz.h"

#include <QPaintDevice>

#include <memory>

class QImage;

namespace lurax {

// An image's pixels as a display list's raster (ARGB, rows top down).
std::shared_ptr<const TRastr> RastrZObrazu(const QImage& obraz);

class TSilnikNagrywajacy;

class TUrzadzenieNagrywajace : public QPaintDevice {
public:
    // Records into `obraz`, which must outlive every painter opened on the device.
    explicit TUrzadzenieNagrywajace(TObraz& obraz);
    ~TUrzadzenieNagrywajace() override;

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric m) const override;

private:
    TObraz& fObraz;
    std::unique_ptr<TSilnikNagrywajacy> fSilnik;
};

}  // namespace lurax
