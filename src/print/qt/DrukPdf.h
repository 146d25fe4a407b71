// Printout pages written as a PDF file, one PDF page of 210 x 294 mm per printout page. The
// file is written under a temporary name and renamed when complete, so a failure leaves an
// older file of that name intact. Main (GUI) thread only.
#pragma once

#include "print/Obraz.h"

#include <memory>
#include <string>
#include <vector>

namespace lurax {

// `sciezka` is a UTF-8 path, `tytul` cp1250. Raises EFCreateError when the file cannot be
// written and ESafeException for a printout without pages.
void ZapiszPdf(const std::string& sciezka, const std::vector<std::shared_ptr<const TStronaWydruku>>& strony,
               const std::string& tytul = {});

// Millimetres kept free around a page on paper.
struct TMarginesy {
    float Lewy = 0, Prawy = 0, Gorny = 0, Dolny = 0;
};
// The same on A4 sheets (210 x 297 mm), each page drawn scaled into the area inside the
// margins, as a printer prints it.
void ZapiszPdfA4(const std::string& sciezka, const std::vector<std::shared_ptr<const TStronaWydruku>>& strony,
                 const TMarginesy& marginesy, const std::string& tytul = {});

}  // namespace lurax
