/*
 * Keeps one measurer and one RTF renderer and lends the layout plain pointers to them, so the
 * layout's pointer is cleared before the measurer is destroyed.
 */
#include "print/qt/DrukQt.h"

#include "print/Jednostki.h"
#include "print/qt/MiernikQt.h"
#include "print/qt/RysownikRtfQt.h"
#include "ui/uErrorDlg.h"

#include <memory>

namespace lurax {
namespace {

std::unique_ptr<TMiernikQt> gMiernik;
TRysownikRtfQt gRysownikRtf;

}  // namespace

void InstalujDrukQt() {
    // A repeated call keeps the existing measurer.
    if (!gMiernik) gMiernik = std::make_unique<TMiernikQt>();
    UstawMiernikTekstu(gMiernik.get());
    UstawRysownikRtf(&gRysownikRtf);
    UstawDziennikDruku([](const std::string& tekst) { DebugLog(tekst); });
}

void OdinstalujDrukQt() {
    UstawMiernikTekstu(nullptr);
    // Another renderer installed meanwhile stays in place.
    if (RysownikRtf() == &gRysownikRtf) UstawRysownikRtf(nullptr);
    UstawDziennikDruku(nullptr);
    gMiernik.reset();
}

}  // namespace lurax
