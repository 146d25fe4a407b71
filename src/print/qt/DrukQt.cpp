#include "print/qt/DrukQt.h"

#include "print/Jednostki.h"
#include "print/qt/MiernikQt.h"
#include "ui/uErrorDlg.h"

#include <memory>

namespace lurax {
namespace {

std::unique_ptr<TMiernikQt> gMiernik;

}  // namespace

void InstalujDrukQt() {
    if (!gMiernik) gMiernik = std::make_unique<TMiernikQt>();
    UstawMiernikTekstu(gMiernik.get());
    UstawDziennikDruku([](const std::string& tekst) { DebugLog(tekst); });
}

void OdinstalujDrukQt() {
    UstawMiernikTekstu(nullptr);
    UstawDziennikDruku(nullptr);
    gMiernik.reset();
}

}  // namespace lurax
