#include "print/qt/DrukPdf.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "print/Jednostki.h"
#include "print/PamiecWydruku.h"
#include "print/UstawieniaPodgladu.h"
#include "print/qt/Odtwarzacz.h"
#include "ui/vcl/VclText.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>

namespace lurax {

namespace {

constexpr double kWysokoscA4MM = 297;

// `obszar` gives the rectangle (in mm) each page is drawn into on a sheet of the size given.
void Zapisz(const std::string& sciezka, const std::vector<std::shared_ptr<const TStronaWydruku>>& strony,
            const std::string& tytul, QSizeF arkuszMM, QRectF obszarMM) {
    if (strony.empty()) throw ESafeException("Wydruk nie ma żadnej strony"_cp);
    ZarezerwujPamiecWydruku();
    QSaveFile plik(QString::fromStdString(sciezka));
    auto blad = [&] {
        char b[512];
        std::snprintf(b, sizeof b, kSFCreateError, sciezka.c_str());
        return EFCreateError(b);
    };
    if (!plik.open(QIODevice::WriteOnly)) throw blad();
    {
        QPdfWriter pdf(&plik);
        pdf.setCreator(QStringLiteral("Lurax"));
        pdf.setTitle(ToQ(tytul));
        pdf.setPageLayout(QPageLayout(QPageSize(arkuszMM, QPageSize::Millimeter),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        pdf.setResolution(600);
        QPainter p;
        if (!p.begin(&pdf)) throw blad();
        const double sx = pdf.width() / arkuszMM.width(), sy = pdf.height() / arkuszMM.height();
        const QRectF cel(obszarMM.x() * sx, obszarMM.y() * sy, obszarMM.width() * sx, obszarMM.height() * sy);
        for (std::size_t i = 0; i < strony.size(); ++i) {
            if (i > 0) pdf.newPage();
            OdtworzObraz(p, *strony[i], cel);
        }
        if (!p.end()) throw blad();
    }
    if (!plik.commit()) throw blad();
}

}  // namespace

TMarginesy MarginesyPodgladu() {
    const TUstawieniaPodgladu& u = UstawieniaPodgladu();
    TMarginesy m;
    m.Lewy = static_cast<float>(u.MargL);
    m.Prawy = static_cast<float>(u.MargR);
    m.Gorny = static_cast<float>(u.MargT);
    m.Dolny = static_cast<float>(u.MargB);
    return m;
}

void ZapiszPdf(const std::string& sciezka, const std::vector<std::shared_ptr<const TStronaWydruku>>& strony,
               const std::string& tytul) {
    ZapiszPdfA4(sciezka, strony, MarginesyPodgladu(), tytul);
}

void ZapiszPdfA4(const std::string& sciezka, const std::vector<std::shared_ptr<const TStronaWydruku>>& strony,
                 const TMarginesy& m, const std::string& tytul) {
    const double w = std::max(1.0, kSzerokoscStronyMM - double(m.Lewy) - m.Prawy);
    const double h = std::max(1.0, kWysokoscA4MM - double(m.Gorny) - m.Dolny);
    // One scale for both directions, so the letters keep their shape.
    const double skala = std::min(w / kSzerokoscStronyMM, h / kWysokoscStronyMM);
    Zapisz(sciezka, strony, tytul, QSizeF(kSzerokoscStronyMM, kWysokoscA4MM),
           QRectF(m.Lewy, m.Gorny, kSzerokoscStronyMM * skala, kWysokoscStronyMM * skala));
}

}  // namespace lurax
