#include "print/qt/DrukPdf.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "print/Jednostki.h"
#include "print/qt/Odtwarzacz.h"
#include "ui/vcl/VclText.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cstdio>

namespace lurax {

void ZapiszPdf(const std::string& sciezka, const std::vector<std::shared_ptr<const TStronaWydruku>>& strony,
               const std::string& tytul) {
    if (strony.empty()) throw ESafeException("Wydruk nie ma żadnej strony"_cp);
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
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(kSzerokoscStronyMM, kWysokoscStronyMM), QPageSize::Millimeter),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        pdf.setResolution(600);
        QPainter p;
        if (!p.begin(&pdf)) throw blad();
        for (std::size_t i = 0; i < strony.size(); ++i) {
            if (i > 0) pdf.newPage();
            OdtworzObraz(p, *strony[i], QRectF(0, 0, pdf.width(), pdf.height()));
        }
        if (!p.end()) throw blad();
    }
    if (!plik.commit()) throw blad();
}

}  // namespace lurax
