// lurtool wki-print FILE --pdf OUT: the printout of an investment cost table as a PDF file,
// laid out with the program's fonts (headless: the offscreen platform unless one is set).
#include "Command.h"
#include "WkiPliki.h"

#include "print/qt/DrukPdf.h"
#include "print/qt/DrukQt.h"
#include "wki/WkiWydruk.h"

#include <QGuiApplication>

#include <cstdlib>
#include <iostream>

namespace {

int Drukuj(const lurtool::Args& a) {
    if (a.size() != 3 || a[1] != "--pdf") {
        std::cerr << "usage: lurtool wki-print FILE --pdf OUT\n";
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int argc = 1;
    char nazwa[] = "lurtool";
    char* argv[] = {nazwa, nullptr};
    QGuiApplication app(argc, argv);
    lurax::InstalujDrukQt();
    struct Odinstaluj {
        ~Odinstaluj() { lurax::OdinstalujDrukQt(); }
    } odinstaluj;
    std::unique_ptr<lurax::TWkiTabela> t = lurtool::OtworzTabele(a[0]);
    lurax::TWkiWydruk wydruk(lurax::TytulTabeliWki(*t), *t);
    wydruk.Przygotuj();
    wydruk.Paginuj();
    lurax::ZapiszPdf(a[2], wydruk.Tekst().Strony(), wydruk.Tytul);
    t->Zamknij(false);
    return 0;
}

lurtool::Registration drukujReg{"wki-print", "FILE --pdf OUT   the printout of an investment cost table as PDF",
                                &Drukuj};

}  // namespace
