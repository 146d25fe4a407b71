// The page viewer with a few pages of a small printout, and the print dialog over them.
#include "Shots.h"

#include "core/CpLiteral.h"
#include "print/Kanwa.h"
#include "print/qt/DrukQt.h"
#include "print/qt/EmfViewer.h"
#include "print/qt/uWydrukiDrukuj.h"
#include "testhost/TestHost.h"

#include <QApplication>

namespace lurax {

namespace {

// Pages of 210 x 294 mm with a title, a framed table and coloured notes.
std::vector<std::shared_ptr<const TStronaWydruku>> StronyProbki(int ilosc) {
    // Comes first because the text measurer used for the fonts below needs the backend installed.
    InstalujDrukQt();
    std::vector<std::shared_ptr<const TStronaWydruku>> strony;
    for (int n = 1; n <= ilosc; ++n) {
        // The page's size in pixels at 96 to the inch: 210 / 25.4 * 96 is about 794, and 294 /
        // 25.4 * 96 about 1111.
        auto s = std::make_shared<TStronaWydruku>(794, 1111);
        TKanwa k(*s);
        TOpisCzcionki f;
        f.Nazwa = "Arial";
        f.Wysokosc = 28;
        f.Pogrubiona = true;
        k.UstawCzcionke(MiernikTekstu().Metryki(f), 0);
        k.Tekst(40, 30, "KOSZTORYS OFERTOWY - strona "_cp + std::to_string(n));
        f.Wysokosc = 16;
        f.Pogrubiona = false;
        k.UstawCzcionke(MiernikTekstu().Metryki(f), 0);
        k.UstawPioro({0, 1});
        for (int w = 0; w < 30; ++w) {
            // Rows are 30 high and touch each other. The last one, w = 29, runs from 960 to 990,
            // which leaves the total at 1020 clear below the table.
            const int y = 90 + w * 30;
            k.Ramka({40, y, 754, y + 30});
            // The closing number differs in every row as long as a page has under 100 of them:
            // page 2 runs from 200 to 229.
            k.Tekst(50, y + 6,
                    std::to_string(w + 1) + ".  Roboty ziemne, wykop fundamentowy "_cp + std::to_string(n * 100 + w));
        }
        k.UstawCzcionke(MiernikTekstu().Metryki(f), 0x0000C0);
        k.Tekst(40, 1020, "Razem: 12 345,67 zł"_cp);
        // Moves only the pointer; the page that the canvas refers to stays where it is.
        strony.push_back(std::move(s));
    }
    return strony;
}

QWidget* EmfViewerShot() {
    auto* v = new TEmfViewer;
    v->resize(640, 480);
    for (const auto& s : StronyProbki(3)) v->DodajStrone(s);
    v->SetZoomLevel(TEmfZoomLevel::zoomPageAvg);
    // The page is chosen after the pages are added, since before that there is no page 2.
    v->SetPageNr(2);
    return v;
}

QWidget* WydrukiDrukujShot() {
    auto* host = new TTestHost(QSize(640, 480));
    auto* f = TLurForm::Create<TWydrukiDrukuj>(host);
    // A fixed list of printers, so the shot does not depend on those of the machine. Each has a
    // label and a name; the PDF entry has an empty name.
    f->Drukarki = {{"Biuro  [Pokój 12]"_cp, "Biuro"}, {"Kolor_A3  [Sekretariat]", "Kolor_A3"}, {"Plik PDF", {}}};
    f->UstawStrony(StronyProbki(3), 2, {});
    // The parts of the printout are given by the page they start on, here 1 and 2 of the three
    // pages set above.
    f->DodajElement("Strona tytułowa"_cp, 1);
    f->DodajElement("Kosztorys ofertowy", 2);
    f->show();
    QApplication::processEvents();
    f->SetBounds(10, 10, f->width(), f->height());
    return host;
}

}  // namespace

// Both shots draw their pages anew through StronyProbki and share nothing else but the installed
// backend.
std::vector<GalleryShot> PrintShots() {
    return {
        {"emfviewer", "page viewer: three pages between page width and page height", EmfViewerShot},
        {"wydrukidrukuj", "print dialog: printers, pages, modes, options", WydrukiDrukujShot},
    };
}

}  // namespace lurax
