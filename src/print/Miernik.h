// How text is measured: the layout asks a measurer for the metrics of a font (its line
// height, ascent and the advance of every byte of its character set) and does all breaking,
// alignment and placing itself, so the same rules hold whatever answers. The Qt library
// (print/qt) answers with real fonts; `TMiernikStaly` is a deterministic monospace measurer
// for tests and for use without fonts. Main thread only.
#pragma once

#include "print/Obraz.h"

#include <array>
#include <memory>
#include <string>

namespace lurax {

// A font as a style asks for it: the Windows face, em height and average character width in
// device units (the original's character height and width), weight, slant, underline and
// character set.
struct TOpisCzcionki {
    std::string Nazwa = "Courier New";
    int Wysokosc = 0;
    int Szerokosc = 0;
    bool Pogrubiona = false, Kursywa = false, Podkreslona = false;
    int Charset = 186;
    bool operator==(const TOpisCzcionki&) const = default;
};

struct TMetrykiCzcionki {
    int Wysokosc = 0;          // height of one line of text as drawn
    int Wznios = 0;            // baseline below the top of a line
    int SredniaSzerokosc = 0;  // the average width, which sets tab stops
    int Charset = 186;
    std::array<int, 256> Szerokosci{};  // whole-unit advance of every byte
    TCzcionkaRunu Run;                  // how runs in this font are drawn

    int Szerokosc(std::string_view tekst) const {
        int w = 0;
        for (char c : tekst) w += Szerokosci[static_cast<unsigned char>(c)];
        return w;
    }
};

class IMiernikTekstu {
public:
    virtual ~IMiernikTekstu() = default;
    // The metrics of a font; the same object may be handed out again for an equal request.
    virtual std::shared_ptr<const TMetrykiCzcionki> Metryki(const TOpisCzcionki& opis) = 0;
};

// Every printable byte is as wide as the requested average width, a line is as high as the
// em height, the baseline at four fifths of it; control characters take no room.
class TMiernikStaly : public IMiernikTekstu {
public:
    std::shared_ptr<const TMetrykiCzcionki> Metryki(const TOpisCzcionki& opis) override;
};

// The installed measurer; the monospace one until another is installed.
IMiernikTekstu& MiernikTekstu();
IMiernikTekstu* UstawMiernikTekstu(IMiernikTekstu* miernik);  // nullptr: back to the monospace one

}  // namespace lurax
