/*
 * Computes font metrics by arithmetic alone and hands out the measurer in use: the one behind a
 * global pointer, or a static fallback while that is null.
 */
#include "print/Miernik.h"

#include <algorithm>

namespace lurax {
namespace {

IMiernikTekstu* gMiernik = nullptr;

}  // namespace

std::shared_ptr<const TMetrykiCzcionki> TMiernikStaly::Metryki(const TOpisCzcionki& opis) {
    auto m = std::make_shared<TMetrykiCzcionki>();
    // Without a requested width, three fifths of the height: 20 gives 12, while 1 gives 0, raised
    // to 1.
    const int w = opis.Szerokosc > 0 ? opis.Szerokosc : std::max(1, opis.Wysokosc * 3 / 5);
    m->Wysokosc = std::max(1, opis.Wysokosc);
    m->Wznios = m->Wysokosc * 4 / 5;
    m->SredniaSzerokosc = w;
    m->Charset = opis.Charset;
    for (int b = 0; b < 256; ++b) m->Szerokosci[b] = b < 0x20 ? 0 : w;
    m->Run.Nazwa = opis.Nazwa;
    m->Run.Wysokosc = m->Wysokosc;
    m->Run.Pogrubiona = opis.Pogrubiona;
    m->Run.Kursywa = opis.Kursywa;
    m->Run.Podkreslona = opis.Podkreslona;
    return m;
}

IMiernikTekstu& MiernikTekstu() {
    static TMiernikStaly staly;
    return gMiernik ? *gMiernik : staly;
}

// Not owned: the measurer must outlive its installation. Passing the result back restores the
// previous state, null included.
IMiernikTekstu* UstawMiernikTekstu(IMiernikTekstu* miernik) {
    IMiernikTekstu* poprzedni = gMiernik;
    gMiernik = miernik;
    return poprzedni;
}

}  // namespace lurax
