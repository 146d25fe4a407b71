/*
 * Lays out RTF through a painter on a recording device, then places the recorded picture on the
 * canvas at its used height.
 */
#include "print/qt/RysownikRtfQt.h"

#include "print/qt/UrzadzenieNagrywajace.h"
#include "ui/rtf/RtfRoutines.h"

#include <QtGui/QPainter>
#include <memory>

namespace lurax {

int TRysownikRtfQt::RysujRtf(TKanwa* kanwa, const TProstokat& r, std::string_view rtf, int& pozycja, double skala,
                             bool kolory) {
    if (rtf.empty() || r.Szerokosc() <= 0 || r.Wysokosc() <= 0) {
        pozycja = 0;
        return 0;
    }
    auto obraz = std::make_shared<TObraz>(r.Szerokosc(), r.Wysokosc());
    int wysokosc = 0;
    {
        // Leaving this block ends the painter, which records the end of an open clip before the
        // picture is used. Without a canvas, height and position are still returned.
        TUrzadzenieNagrywajace urzadzenie(*obraz);
        QPainter p(&urzadzenie);
        int poz = pozycja;
        wysokosc = RtfNaKanwie(p, QRect(0, 0, r.Szerokosc(), r.Wysokosc()), rtf, &poz, skala, kolory, kanwa != nullptr);
        pozycja = poz;
    }
    if (kanwa && wysokosc > 0) {
        obraz->UstawRozmiar(r.Szerokosc(), wysokosc);
        kanwa->RysujObraz(obraz, {r.Left, r.Top, r.Right, r.Top + wysokosc});
    }
    return wysokosc;
}

}  // namespace lurax
