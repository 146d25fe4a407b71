// The program itself, driven for the end-to-end run of the works price list: it signs in (a
// new account in the first run, the same account in the second) and opens "Cenniki / Cennik
// robót" from the menu. In the first run F3 opens the works price-level files, where keys add
// the own level "CR061T"; the level goes to the ordinary column and the price of the own norm
// "0202-01-03-01-00+" is typed in the row editor. In the second run the column and the price
// are found. The program closes the normal way (the settings file goes back to the service).
// Environment: LURAX_E2E_USER, LURAX_E2E_PASSWORD, LURAX_E2E_PHASE.
#include "E2eCenPoziomy.h"

#include "prices/qt/uCenPoziomy.h"
#include "prices/qt/uKnrCennik.h"
#include "shell/ProgramStart.h"
#include "shell/uMainMenu.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"

namespace {

using namespace lurax;
using e2e::Chwila;
using e2e::Klawisz;
using e2e::Say;
using e2e::Wpisz;

constexpr const char* kNorma = "0202-01-03-01-00+";

void NaNorme(TKnrCennik* f) {
    f->IdzDoSymbolu(kNorma);
    f->gridNaz->setFocus();
    Chwila(100);
}

void Dodaj(TMainForm* main, TKnrCennik* f) {
    NaNorme(f);
    if (!e2e::DodajPoziomCen(f->gridNaz, "061T", "Moje roboty e2e")) return;
    main->ActivateChild(f);
    f->UstawPoziom(kKolumnaZwykla, "CR061T");
    NaNorme(f);
    Klawisz(f->gridNaz, Qt::Key_Return);
    Say(std::string("price editor ") + (f->Edycja() ? "open" : "closed"));
    Wpisz(f->editor, "77");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    NaNorme(f);
    Say("price typed " + f->TekstKolumny(TKnrCennik::kCena));
}

void Znajdz(TKnrCennik* f) {
    Say("column " + PoziomKolumny(f, kKolumnaZwykla));
    NaNorme(f);
    Say("price found " + f->TekstKolumny(TKnrCennik::kCena));
}

void Cennik(TMainForm* main) {
    auto* f = e2e::ZMenu<TKnrCennik>(main, "Cenniki/Cennik robót", "works", [](TKnrCennik* f) { return f->Otwarty(); });
    if (!f || !f->Otwarty()) return;
    if (e2e::PierwszyPrzebieg()) Dodaj(main, f);
    else Znajdz(f);
}

void InstallDriver() { e2e::Steruj(Cennik, 25000); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
