/*
 * Carries print jobs to a system queue or to a PDF file behind one interface. A job runs as
 * ZacznijZadanie, then RysujStrone for each page with NowaStrona between sheets, then
 * ZakonczZadanie or Przerwij; starting a job already opens its first sheet in both targets.
 * Rectangles come in the device units that Geometria reports: the queue hands them to the painter
 * as they are, the PDF target turns them into millimetres.
 */
#include "print/qt/CelDrukuQt.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "print/Kanwa.h"
#include "print/qt/DrawMetafile.h"
#include "print/qt/PisarzPdf.h"
#include "print/qt/UrzadzenieNagrywajace.h"
#include "ui/vcl/VclText.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lurax {

TCelQPrinter::TCelQPrinter(std::unique_ptr<QPrinter> drukarka) : fDrukarka(std::move(drukarka)) {}

TCelQPrinter::~TCelQPrinter() {
    // A job still open here is cancelled. The abort has to precede end, which alone would complete
    // the document and let a half-printed job through to the queue.
    if (fMalarz.isActive()) {
        fDrukarka->abort();
        fMalarz.end();
    }
}

TGeometriaDrukarki TCelQPrinter::Geometria(bool poziomo) {
    QPrinter& d = *fDrukarka;
    if (!d.isValid()) throw ESafeException("Brak dostępu do drukarki!\rSprawdź, czy jest podłączona."_cp);
    // The orientation is set before the rectangles are read, because both follow it; the call
    // therefore also changes the printer's state.
    d.setPageOrientation(poziomo ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QRect papier = d.paperRect(QPrinter::DevicePixel).toRect();
    const QRect druk = d.pageRect(QPrinter::DevicePixel).toRect();
    return {papier.width(), papier.height(), druk.x() - papier.x(), druk.y() - papier.y(),
            druk.width(),   druk.height(),   d.resolution()};
}

void TCelQPrinter::UstawKolor(bool kolor) { fDrukarka->setColorMode(kolor ? QPrinter::Color : QPrinter::GrayScale); }

void TCelQPrinter::ZacznijZadanie(const std::string& tytul, int, bool poziomo) {
    fDrukarka->setDocName(ToQ(tytul));
    fDrukarka->setPageOrientation(poziomo ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Copies and order are the print loop's; the queue must not repeat or reverse sheets.
    fDrukarka->setCopyCount(1);
    fDrukarka->setPageOrder(QPrinter::FirstPageFirst);
    fDrukarka->setDuplex(QPrinter::DuplexNone);
    // Document name, copies and order belong to the whole job, so they are in place before begin
    // opens it.
    if (!fMalarz.begin(fDrukarka.get())) throw ESafeException("Wybrano nieprawidłową drukarkę!"_cp);
}

void TCelQPrinter::NowaStrona() {
    if (!fDrukarka->newPage()) throw ESafeException("Wybrano nieprawidłową drukarkę!"_cp);
}

void TCelQPrinter::RysujStrone(const TProstokat& r, const std::shared_ptr<const TStronaWydruku>& strona, int,
                               bool czarnoBialo, bool bitmapa) {
    RysujStroneNaDrukarce(fMalarz, QRect(r.Left, r.Top, r.Szerokosc(), r.Wysokosc()), *strona, czarnoBialo, bitmapa);
}

void TCelQPrinter::ZakonczZadanie() {
    if (!fMalarz.end()) throw ESafeException("Wybrano nieprawidłową drukarkę!"_cp);
}

void TCelQPrinter::Przerwij() {
    if (!fMalarz.isActive()) return;
    fDrukarka->abort();
    fMalarz.end();
}

TCelKolejka::TCelKolejka(const QPrinterInfo& kolejka)
    : TCelQPrinter(std::make_unique<QPrinter>(kolejka, QPrinter::HighResolution)) {}

namespace {

// The sheet of the PDF target: A4 in device units of this resolution.
constexpr int kDpiPdf = 600;
constexpr double kMmNaJednostke = 25.4 / kDpiPdf;
// 210 mm is 4960.6 units, rounded to 4961; 297 mm is 7015.7, rounded to 7016.
const int kSzerokoscA4 = static_cast<int>(std::lround(210 / kMmNaJednostke));
const int kWysokoscA4 = static_cast<int>(std::lround(297 / kMmNaJednostke));

}  // namespace

TCelPdf::TCelPdf(std::string sciezka) : fSciezka(std::move(sciezka)) {}

// A job not ended is dropped with its temporary file; an older file of the name stays.
TCelPdf::~TCelPdf() = default;

std::string TCelPdf::Plik(int czesc) const {
    if (czesc != 2) return fSciezka;
    // A dot counts only after the last slash: "a/druk.pdf" gives "a/druk (2).pdf", but "a.b/druk"
    // gives "a.b/druk (2)".
    const auto kropka = fSciezka.rfind('.');
    const auto ukosnik = fSciezka.rfind('/');
    if (kropka == std::string::npos || (ukosnik != std::string::npos && kropka < ukosnik)) return fSciezka + " (2)";
    return fSciezka.substr(0, kropka) + " (2)" + fSciezka.substr(kropka);
}

TGeometriaDrukarki TCelPdf::Geometria(bool poziomo) {
    const int w = poziomo ? kWysokoscA4 : kSzerokoscA4, h = poziomo ? kSzerokoscA4 : kWysokoscA4;
    return {w, h, 0, 0, w, h, kDpiPdf};
}

void TCelPdf::ZacznijZadanie(const std::string& tytul, int czesc, bool poziomo) {
    fPdf = std::make_unique<TPisarzPdf>(Plik(czesc), tytul);
    // Has to be set before NowaStrona, which takes the sheet's size from it. The part number is
    // kept because ZakonczZadanie names the finished file by it.
    fPoziomo = poziomo;
    fCzesc = czesc;
    NowaStrona();
}

void TCelPdf::NowaStrona() {
    const TGeometriaDrukarki g = Geometria(fPoziomo);
    fPdf->NowaStrona(g.SzerokoscFiz * kMmNaJednostke, g.WysokoscFiz * kMmNaJednostke);
}

void TCelPdf::RysujStrone(const TProstokat& r, const std::shared_ptr<const TStronaWydruku>& strona, int,
                          bool czarnoBialo, bool bitmapa) {
    const double x = r.Left * kMmNaJednostke, y = r.Top * kMmNaJednostke;
    const double w = r.Szerokosc() * kMmNaJednostke, h = r.Wysokosc() * kMmNaJednostke;
    if (!bitmapa) return fPdf->Rysuj(*strona, x, y, w, h, czarnoBialo);
    // Asked for as a bitmap (for printers that garble shapes): the page rendered as a printer
    // would get it, at a third of the sheet's resolution, and placed as one image.
    const int bw = std::max(1, r.Szerokosc() / 3), bh = std::max(1, r.Wysokosc() / 3);
    QImage obraz(bw, bh, QImage::Format_ARGB32);
    obraz.fill(Qt::white);
    {
        // The inner block ends the painter before the image's pixels are read below.
        QPainter p(&obraz);
        RysujStroneNaDrukarce(p, QRect(0, 0, bw, bh), *strona, czarnoBialo, true);
    }
    TStronaWydruku kartka(bw, bh);
    TKanwa(kartka).Rastr(RastrZObrazu(obraz), {0, 0, bw, bh});
    // Passed as false because black and white, if asked for, was already applied while the image
    // was rendered.
    fPdf->Rysuj(kartka, x, y, w, h, false);
}

void TCelPdf::ZakonczZadanie() {
    // Taken out of the member first, so the target is left without a writer even when Zakoncz
    // throws; the file is listed only once Zakoncz has returned.
    std::unique_ptr<TPisarzPdf> pdf = std::move(fPdf);
    pdf->Zakoncz();
    fZapisane.push_back(Plik(fCzesc));
}

void TCelPdf::Przerwij() { fPdf.reset(); }

}  // namespace lurax
