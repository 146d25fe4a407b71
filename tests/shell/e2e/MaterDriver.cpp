// The program itself, driven for the end-to-end run of the materials window: it signs in
// (a new account in the first run, the same account in the second), opens "Cenniki /
// Materiały" from the menu and then, in the first run, adds an own material with its keys and
// types its price into the own level "MA000W" (price column 2, where price entry starts); in the second run it finds
// the material and its price. It closes the program the normal way (the settings file, with the price columns, goes
// back to the service); E2eDriver.h runs it. Environment: LURAX_E2E_USER, LURAX_E2E_PASSWORD, LURAX_E2E_PHASE ("1" or
// "2").
#include "E2eDriver.h"

#include "core/ext_Tekst.h"
#include "prices/qt/uCenMater.h"
#include "shell/ProgramStart.h"
#include "shell/uMain.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGridEdit.h"

namespace {

using namespace lurax;
using e2e::Chwila;
using e2e::Klawisz;
using e2e::Say;
using e2e::Wpisz;

std::string Inde(TCenMater* f) { return Trim(f->Zbior()->FieldByName("INDE").AsString()); }

void Dodaj(TCenMater* f) {
    f->UstawPoziom(2, "MA000W");
    f->Zbior()->FindKey({"1510101"});
    Klawisz(f->grid, Qt::Key_F7);
    Wpisz(f->editor, "1599777");  // a full index waits for Enter
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Wpisz(f->editor, "020");
    Wpisz(f->editor, "Kotwa e2e");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Klawisz(f->editor->FieldEditor(), Qt::Key_Escape);  // the next new row
    f->Zbior()->Refresh();
    Say(std::string("own material ") + (f->Zbior()->FindKey({"1599777+"}) ? "added" : "missing"));
    Klawisz(f->grid, Qt::Key_F12);
    Say(std::string("price entry ") + (f->Edycja() ? "open at " + Inde(f) : "closed"));
    Wpisz(f->editor, "42,5");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Down);
    if (f->editor->FieldEditor()) Klawisz(f->editor->FieldEditor(), Qt::Key_Escape);
    f->Zbior()->FindKey({"1599777+"});
    Say("price typed " + f->TekstKomorki(TCenMater::kCena2));
}

void Znajdz(TCenMater* f) {
    Say("column 2 " + f->Poziom(2));
    const bool jest = f->Zbior()->FindKey({"1599777+"});
    Say(std::string("own material ") +
        (jest ? "found " + TrimRight(f->Zbior()->FieldByName("NAZWA").AsString()) : "missing"));
    Say("price found " + f->TekstKomorki(TCenMater::kCena2));
}

void Materialy(TMainForm* main) {
    auto* f = e2e::ZMenu<TCenMater>(main, "Cenniki/Materiały", "materials",
                                    [](TCenMater* f) { return f->Zbior()->Active(); });
    if (!f || !f->Zbior()->Active()) return;
    if (e2e::PierwszyPrzebieg()) Dodaj(f);
    else Znajdz(f);
}

void InstallDriver() { e2e::Steruj(Materialy, 25000); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
