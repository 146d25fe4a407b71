// The program itself, driven for the end-to-end run of the equipment windows: it signs in
// (a new account in the first run, the same account in the second) and opens "Cenniki /
// Sprzęt" from the menu. In the first run F3 opens the equipment price-level files, where
// keys add the own level "SP061X"; the level goes to price column 1, an own unit is added
// with its keys and its price typed in price entry. In the second run the column, the unit
// and its price are found. The program closes the normal way (the settings file goes back to
// the service); E2eDriver.h runs it. Environment: LURAX_E2E_USER, LURAX_E2E_PASSWORD,
// LURAX_E2E_PHASE.
#include "E2eCenPoziomy.h"

#include "core/ext_Tekst.h"
#include "prices/qt/uCenPoziomy.h"
#include "prices/qt/uCenSprzet.h"
#include "shell/ProgramStart.h"
#include "shell/uMain.h"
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

void Dodaj(TMainForm* main, TCenSprzet* f) {
    if (!e2e::DodajPoziomCen(f->grid, "061X", "Moje e2e")) return;
    main->ActivateChild(f);
    f->UstawPoziom(1, "SP061X");
    f->grid->setFocus();
    f->Zbior()->FindKey({"11101"});
    Klawisz(f->grid, Qt::Key_F7);
    Wpisz(f->editor, "12777");  // a full index waits for Enter
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Wpisz(f->editor, "Koparka e2e");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Klawisz(f->editor->FieldEditor(), Qt::Key_Escape);  // the next new row
    f->Zbior()->Refresh();
    Say(std::string("own unit ") + (f->Zbior()->FindKey({"12777+"}) ? "added" : "missing"));
    Klawisz(f->grid, Qt::Key_F12);
    Say(std::string("price entry ") + (f->Edycja() ? "open at " + f->BiezacyIndeks() : "closed"));
    Wpisz(f->editor, "55");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Klawisz(f->grid, Qt::Key_F12);
    f->Zbior()->FindKey({"12777+"});
    Say("price typed " + f->TekstKomorki(TCenSprzet::kCena1));
}

void Znajdz(TCenSprzet* f) {
    Say("column 1 " + f->Poziom(1));
    const bool jest = f->Zbior()->FindKey({"12777+"});
    Say(std::string("own unit ") +
        (jest ? "found " + TrimRight(f->Zbior()->FieldByName("NAZWA").AsString()) : "missing"));
    Say("price found " + f->TekstKomorki(TCenSprzet::kCena1));
}

void Sprzet(TMainForm* main) {
    auto* f =
        e2e::ZMenu<TCenSprzet>(main, "Cenniki/Sprzęt", "equipment", [](TCenSprzet* f) { return f->Zbior()->Active(); });
    if (!f || !f->Zbior()->Active()) return;
    if (e2e::PierwszyPrzebieg()) Dodaj(main, f);
    else Znajdz(f);
}

void InstallDriver() { e2e::Steruj(Sprzet, 25000); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
