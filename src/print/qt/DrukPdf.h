// Printout pages written as a PDF file of A4 sheets, each page drawn inside the paper margins
// as a printer prints it (the pages themselves run to their edges), by the writer of
// PisarzPdf.h. The file is written under a temporary name and renamed when complete, so a
// failure leaves an older file of that name intact. Main (GUI) thread only.
#pragma once

#include "print/Obraz.h"
#include "print/WydrukNaBiezaco.h"
#include "print/Wydruki.h"

#include <memory>
#include <string>
#include <vector>

namespace lurax {

// Millimetres kept free around a page on paper.
struct TMarginesy {
    float Lewy = 0, Prawy = 0, Gorny = 0, Dolny = 0;
};
// The preview's margins (the default print parameters' until the settings are read).
TMarginesy MarginesyPodgladu();

// `sciezka` is a UTF-8 path, `tytul` cp1250; the margins of the preview. Raises EFCreateError
// when the file cannot be written and ESafeException for a printout without pages.
void ZapiszPdf(const std::string& sciezka, const std::vector<std::shared_ptr<const TStronaWydruku>>& strony,
               const std::string& tytul = {});
// The same inside the margins given: each page scaled into the area within them.
void ZapiszPdfA4(const std::string& sciezka, const std::vector<std::shared_ptr<const TStronaWydruku>>& strony,
                 const TMarginesy& marginesy, const std::string& tytul = {});
// A printout built (`Przygotuj`) and not yet laid out: laid out now, each page written to the
// file as soon as it is laid out and then let go, so a printout of thousands of pages never
// holds them all. The printout keeps no pages afterwards (its next `Paginuj` lays out again);
// its own `OnNextPage` still sees every page.
void ZapiszPdfA4(const std::string& sciezka, TWydruk& wydruk, const TMarginesy& marginesy,
                 const std::string& tytul = {});
// The same for a printout not yet built: built now (`Przygotuj`), each finished part laid out
// and written while the rest is built, where the printout hands its parts on (see
// `TMLineWydruk::Wypusc`), then freed; what a printout of 50 000 items holds at once is then
// a part of it, not the whole. The printout is left empty: built again before any other use.
void ZbudujPdfA4(const std::string& sciezka, TWydruk& wydruk, const TMarginesy& marginesy,
                 const std::string& tytul = {});
// The whole print run of an estimate written so (WydrukNaBiezaco.h): what the file needs at
// once is one part of one element, whatever the estimate's size. Returns the elements
// written; raises ESafeException when the run has no pages.
std::vector<TElementNaBiezaco> ZbudujPdfA4(const std::string& sciezka, TWermatMgr& mgr, const TMarginesy& marginesy,
                                           const std::string& tytul = {});

}  // namespace lurax
