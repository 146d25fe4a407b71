// A PDF writer for recorded pictures, written for large printouts: each page goes to the file
// as soon as it is drawn (its content stream compressed into buffers kept for the whole
// document), so the caller may free a page's display list right after; text stays text in the
// faces the pictures were measured with, each face embedded once per document as a subset
// addressed by glyph index, with a map back to Unicode so the file can be searched and copied
// (Polish letters included). Lines, rectangles, polygons, raster images, nested pictures and
// clips are drawn as the painter's player draws them, black-and-white by the same rules.
// The file is written under a temporary name and renamed by `Zakoncz`; a writer destroyed
// before that leaves an older file of the name intact.
//
// Main (GUI) thread only (faces are resolved through Qt's font database).
#pragma once

#include "print/Obraz.h"

#include <memory>
#include <string>

namespace lurax {

class TPisarzPdf {
public:
    // `sciezka` UTF-8, `tytul` cp1250. Raises EFCreateError when the file cannot be created.
    TPisarzPdf(const std::string& sciezka, const std::string& tytul);
    ~TPisarzPdf();
    TPisarzPdf(const TPisarzPdf&) = delete;
    TPisarzPdf& operator=(const TPisarzPdf&) = delete;

    // Closes the page before (written to the file) and opens one of the size given.
    void NowaStrona(double szerokoscMM, double wysokoscMM);
    // The whole picture stretched into the rectangle (mm from the sheet's top left corner).
    void Rysuj(const TObraz& obraz, double xMM, double yMM, double szerokoscMM, double wysokoscMM,
               bool czarnoBialo = false);
    // Writes the last page, the faces and the file's tables and renames the file into place.
    // Raises EFCreateError when writing fails.
    void Zakoncz();

    struct TStan;

private:
    std::unique_ptr<TStan> f;
};

}  // namespace lurax
