#include "print/qt/CelDrukuQt.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "print/qt/DrawMetafile.h"
#include "ui/vcl/VclText.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>

#include <cstdio>
#include <filesystem>

namespace lurax {

TCelQPrinter::TCelQPrinter(std::unique_ptr<QPrinter> drukarka) : fDrukarka(std::move(drukarka)) {}

TCelQPrinter::~TCelQPrinter() {
    if (fMalarz.isActive()) {
        fDrukarka->abort();
        fMalarz.end();
    }
}

TGeometriaDrukarki TCelQPrinter::Geometria(bool poziomo) {
    QPrinter& d = *fDrukarka;
    if (!d.isValid()) throw ESafeException("Brak dostępu do drukarki!\rSprawdź, czy jest podłączona."_cp);
    d.setPageOrientation(poziomo ? QPageLayout::Landscape : QPageLayout::Portrait);
    const QRect papier = d.paperRect(QPrinter::DevicePixel).toRect();
    const QRect druk = d.pageRect(QPrinter::DevicePixel).toRect();
    return {papier.width(), papier.height(), druk.x() - papier.x(), druk.y() - papier.y(),
            druk.width(),   druk.height(),   d.resolution()};
}

void TCelQPrinter::UstawKolor(bool kolor) { fDrukarka->setColorMode(kolor ? QPrinter::Color : QPrinter::GrayScale); }

void TCelQPrinter::ZacznijZadanie(const std::string& tytul, int czesc, bool poziomo) {
    PrzedZadaniem(czesc);
    fDrukarka->setDocName(ToQ(tytul));
    fDrukarka->setPageOrientation(poziomo ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Copies and order are the print loop's; the queue must not repeat or reverse sheets.
    fDrukarka->setCopyCount(1);
    fDrukarka->setPageOrder(QPrinter::FirstPageFirst);
    fDrukarka->setDuplex(QPrinter::DuplexNone);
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
    const bool ok = fMalarz.end();
    PoZadaniu(ok);
    if (!ok) throw ESafeException("Wybrano nieprawidłową drukarkę!"_cp);
}

void TCelQPrinter::Przerwij() {
    if (!fMalarz.isActive()) return;
    fDrukarka->abort();
    fMalarz.end();
    PoZadaniu(false);
}

TCelKolejka::TCelKolejka(const QPrinterInfo& kolejka)
    : TCelQPrinter(std::make_unique<QPrinter>(kolejka, QPrinter::HighResolution)) {}

namespace {

std::unique_ptr<QPrinter> DrukarkaPdf() {
    auto d = std::make_unique<QPrinter>(QPrinter::HighResolution);
    d->setOutputFormat(QPrinter::PdfFormat);
    d->setResolution(600);
    d->setPageSize(QPageSize(QPageSize::A4));
    d->setFullPage(true);
    d->setPageMargins(QMarginsF(0, 0, 0, 0));
    return d;
}

}  // namespace

TCelPdf::TCelPdf(std::string sciezka) : TCelQPrinter(DrukarkaPdf()), fSciezka(std::move(sciezka)) {}

std::string TCelPdf::Plik(int czesc) const {
    if (czesc != 2) return fSciezka;
    const auto kropka = fSciezka.rfind('.');
    const auto ukosnik = fSciezka.rfind('/');
    if (kropka == std::string::npos || (ukosnik != std::string::npos && kropka < ukosnik)) return fSciezka + " (2)";
    return fSciezka.substr(0, kropka) + " (2)" + fSciezka.substr(kropka);
}

TGeometriaDrukarki TCelPdf::Geometria(bool poziomo) {
    TGeometriaDrukarki g = TCelQPrinter::Geometria(poziomo);
    g.OffsetX = g.OffsetY = 0;
    g.SzerokoscDruku = g.SzerokoscFiz;
    g.WysokoscDruku = g.WysokoscFiz;
    return g;
}

void TCelPdf::PrzedZadaniem(int czesc) {
    fCzesc = czesc;
    fDrukarka->setOutputFileName(QString::fromStdString(Plik(czesc) + ".part"));
}

void TCelPdf::PoZadaniu(bool ukonczone) {
    const QString tymczasowy = QString::fromStdString(Plik(fCzesc) + ".part");
    if (!ukonczone) {
        QFile::remove(tymczasowy);
        return;
    }
    std::error_code blad;
    std::filesystem::rename(Plik(fCzesc) + ".part", Plik(fCzesc), blad);
    if (blad) {
        QFile::remove(tymczasowy);
        char b[512];
        std::snprintf(b, sizeof b, kSFCreateError, Plik(fCzesc).c_str());
        throw EFCreateError(b);
    }
}

}  // namespace lurax
