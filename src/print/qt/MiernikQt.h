// Text measured with real fonts. The styles' Windows faces are mapped through the window
// kit's face table to the metric-compatible free faces; a font is built like the original's
// font creation: the em height as pixel size, no hinting, no kerning, whole-unit advances,
// and the asked average width reached by a horizontal scale against the face's average
// character width (the weighted lower-case average over the face's own advances).
// Main (GUI) thread only; a Qt application object must exist.
#pragma once

#include "print/Miernik.h"

#include <QFont>
#include <QRawFont>

#include <map>
#include <memory>
#include <tuple>

namespace lurax {

class TMiernikQt : public IMiernikTekstu {
public:
    std::shared_ptr<const TMetrykiCzcionki> Metryki(const TOpisCzcionki& opis) override;

private:
    using TKlucz = std::tuple<std::string, int, int, bool, bool, bool, int>;
    std::map<TKlucz, std::shared_ptr<const TMetrykiCzcionki>> fPamiec;
};

// The font a run is drawn with (pixel size, no hinting, no kerning).
QFont CzcionkaRunu(const TCzcionkaRunu& c);
// The face's average character width at the font's size by the weighted lower-case rule.
double SredniaSzerokoscZnaku(const QRawFont& font);

}  // namespace lurax
