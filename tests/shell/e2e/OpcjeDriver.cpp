// The program itself, driven for the end-to-end run of the print options' defaults: it signs
// in (a new account in the first run, the same account in the second), opens "Domyślne Opcje
// &Wydruków" from the menu and, in the first run, sets the lines per page to 70 and accepts;
// in the second run it reports the lines per page of the defaults the program read from the
// settings file the service kept. It closes the program the normal way (the settings file
// goes back to the service); E2eDriver.h runs it. Environment: LURAX_E2E_USER,
// LURAX_E2E_PASSWORD, LURAX_E2E_PHASE ("1" or "2").
#include "E2eDriver.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2_Domyslne.h"
#include "print/qt/options/uWydrukiOpcje.h"
#include "shell/ProgramStart.h"
#include "shell/uMain.h"

#include <QSpinBox>
#include <QTabWidget>

namespace {

using namespace lurax;
using e2e::Chwila;
using e2e::Say;

void Opcje(TMainForm* main) {
    Say("lines per page at start " + std::to_string(DomyslneParamWydruku().getParametr(TParamWydruku::kLiniiNaStr)));
    auto* f = e2e::ZMenu<TWydrukiOpcje>(main, "Ustawienia/Domyślne Opcje Wydruków", "print options");
    if (!f) return;
    if (!e2e::PierwszyPrzebieg()) {
        f->close();
        return;
    }
    f->pcStrony->setCurrentIndex(1);
    Chwila(100);
    QTest::mouseClick(f->edLiniiNaStr, Qt::LeftButton);
    f->edLiniiNaStr->selectAll();
    QTest::keyClicks(f->edLiniiNaStr, "70");
    Chwila(100);
    Say("typed " + f->edLiniiNaStr->text().toStdString());
    QTest::mouseClick(f->hb->AcceptButton(), Qt::LeftButton);
    Chwila(100);
    Say("accepted " + std::to_string(DomyslneParamWydruku().getParametr(TParamWydruku::kLiniiNaStr)));
}

void InstallDriver() { e2e::Steruj(Opcje, 25000); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
