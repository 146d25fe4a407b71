// The print options window over the program's defaults, on the calculation's panel, and the
// style editor over its sample calculation with one style highlighted.
#include "Shots.h"

#include "engine/Wermat2_Domyslne.h"
#include "print/LineDruk.h"
#include "print/Wydruki.h"
#include "print/Wermat2_Szablony.h"
#include "print/qt/DrukQt.h"
#include "print/qt/options/uWydrukiOpcje.h"
#include "print/qt/options/uWydrukiStyle.h"
#include "testhost/TestHost.h"

#include <QApplication>

namespace lurax {

namespace {

QWidget* WydrukiOpcjeShot() {
    // The drawing backend and the templates are installed before the window is made, so it can use
    // both from its creation.
    InstalujDrukQt();
    InstalujSzablony();
    auto* host = new TTestHost(QSize(660, 580));
    auto* f = TLurForm::Create<TWydrukiOpcje>(host);
    // Set between creation and the first showing, so the window comes up on this panel.
    f->PierwszyElement = 3;
    f->show();
    QApplication::processEvents();
    QApplication::processEvents();
    // Only moves the window; the size it chose for itself is kept.
    f->SetBounds(10, 10, f->width(), f->height());
    QApplication::processEvents();
    return host;
}

QWidget* WydrukiStyleShot() {
    InstalujDrukQt();
    // Static so that it outlives this function, as the window on the returned host does.
    static TParamWydruku param;
    auto* host = new TTestHost(QSize(740, 620));
    auto* f = TLurForm::Create<TWydrukiStyle>(host);
    f->UstawDane(param, TUchwytKosztorysu());
    f->show();
    f->SetBounds(10, 10, f->width(), f->height());
    QApplication::processEvents();
    // The search below needs the sample's pages. They are prepared here only if showing the window
    // has not done it already.
    if (!f->Przygotowany()) f->Przygotuj();
    // Point at the first item line so that its style shows in grey.
    TMLineWydruk& d = f->Pokazany().Tekst();
    if (!d.Strony().empty()) {
        const TStronaWydruku& s = *d.Strony().front();
        // The page is drawn with a margin of 5 pixels on each side: 10 are taken off the size
        // here, and 5 are added back to each coordinate passed to Wskaz.
        const int szer = f->pbStrona->width() - 10, wys = f->pbStrona->height() - 10;
        // Probes the first page on a grid of 15 page units, row by row from the top, and both
        // loops stop once a style is highlighted.
        for (int y = 0; y < s.Wysokosc() && !f->Podswietlony(); y += 15)
            for (int x = 0; x < s.Szerokosc() && !f->Podswietlony(); x += 15) {
                d.SzukajX = x;
                d.SzukajY = y;
                // The search leaves its find in this field, so it is cleared for each point;
                // otherwise a hit from an earlier point could pass for this one.
                d.ZnalezionyStyl = nullptr;
                d.TrybSzukania = 1;
                d.Szukaj();
                d.TrybSzukania = 1;
                // Turns page units into widget pixels: with a page 800 wide drawn on 400 pixels, x
                // = 300 gives 5 + 300 * 400 / 800 = 155. Multiplying first matters, since x /
                // width alone is 0 in whole numbers; long long keeps the product from overflowing.
                if (d.ZnalezionyStyl && d.ZnalezionyStyl->Nazwa == "kaPozycja")
                    f->Wskaz(QPoint(5 + static_cast<int>(static_cast<long long>(x) * szer / s.Szerokosc()),
                                    5 + static_cast<int>(static_cast<long long>(y) * wys / s.Wysokosc())));
            }
    }
    QApplication::processEvents();
    return host;
}

}  // namespace

std::vector<GalleryShot> OpcjeWydrukuShots() {
    return {
        {"wydrukiopcje", "print options: the defaults of new estimates on the calculation's panel", WydrukiOpcjeShot},
        {"wydrukistyle", "style editor: the sample calculation at 60 %, the item style highlighted", WydrukiStyleShot},
    };
}

}  // namespace lurax
