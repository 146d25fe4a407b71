// The program itself, driven for the end-to-end run of the user's own composite elements: it
// signs in (a new account in the first run, the same account in the second). In the first run
// it opens "Elementy scalone", makes an own element from a pattern and marks one of its norm
// items modified by changing its inputs; in the second it opens the element again and reports
// its items and the marked item's own inputs (E2eDriver.h runs it).
#include "E2eDriver.h"

#include "core/ext_Tekst.h"

#include <QPushButton>
#include "knr/qt/uKnrNScal.h"
#include "shell/ProgramStart.h"
#include "shell/uMainMenu.h"
#include "ui/edit/LurNorma.h"
#include "ui/okienko.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"

namespace {

using namespace lurax;
using e2e::Chwila;
using e2e::Say;

TKnrNScal* Otworz(TMainForm* main) {
    TMainMenu* menu = MainMenuOf(*main);
    QAction* item = menu ? menu->Pozycja("Normy/Elementy scalone") : nullptr;
    Say(std::string("Normy/Elementy scalone") + (item && item->isEnabled() ? " enabled" : " disabled"));
    if (!item || !item->isEnabled()) return nullptr;
    item->trigger();
    e2e::CzekajNa([main] { return dynamic_cast<TKnrNScal*>(main->LastActive()) != nullptr; });
    Chwila(300);
    auto* f = dynamic_cast<TKnrNScal*>(main->LastActive());
    if (!f) Say("composite elements window missing");
    return f;
}

void Wpisz(TKnrNScal* f, const std::string& symbol) {
    f->edSymbol->setFocus();
    f->edSymbol->SetText(symbol);
    QTest::keyClick(f->edSymbol, Qt::Key_Return);
    f->DoczytajWszystko();
    Chwila(500);
}

int Wiersz(TKnrNScal* f, const std::string& numer) {
    for (int r = 0; r < static_cast<int>(f->Wiersze().size()); ++r)
        if (f->WartoscKolumny(0, r) == numer) return r;
    return -1;
}

void Utworz(TMainForm* main) {
    TKnrNScal* f = Otworz(main);
    if (!f) return;
    Wpisz(f, "A301-01-01-08-00");
    if (!e2e::CzekajNa([f] { return f->edSymbWz->isVisible(); })) return Say("no pattern field");
    f->edSymbWz->SetText("A301-01-01-01-00");
    QTest::keyClick(f->edSymbWz, Qt::Key_Return);
    e2e::CzekajNa([f] { return !f->Wiersze().empty(); });
    Chwila(300);
    Say("made " + TrimRight(f->edSymbol->Text()) + " with " + std::to_string(f->Wiersze().size()) + " items");
    // The norm item A001 reads its norm's inputs until it is changed: the change makes its copy.
    f->grid2->setFocus();
    f->grid2->SetRow(Wiersz(f, "A001"));
    QTest::keyClick(f->grid2, Qt::Key_Right);
    Chwila(300);
    // The copy's question is answered Ok by the drive loop (OdpowiedzKopia).
    QTest::keyClick(f->grid2, Qt::Key_Return);
    e2e::CzekajNa([f] { return f->Zmodyfikowany(); }, 10000);
    Chwila(300);
    if (f->editor->FieldEditor()) QTest::keyClick(f->editor->FieldEditor(), Qt::Key_Escape);
    Chwila(300);
    Say(std::string("item A001 ") + (f->Zmodyfikowany() ? "modified" : "not modified"));
}

void Znajdz(TMainForm* main) {
    TKnrNScal* f = Otworz(main);
    if (!f) return;
    Wpisz(f, "A301-01-01-08-00+");
    Say("shown " + TrimRight(f->Symbol()) + " with " + std::to_string(f->Wiersze().size()) + " items");
    const int r = Wiersz(f, "A001");
    Say("mark of A001 [" + (r >= 0 ? f->WartoscKolumny(3, r) : std::string("?")) + "]");
    f->grid2->setFocus();
    f->grid2->SetRow(r);
    QTest::keyClick(f->grid2, Qt::Key_Right);
    Chwila(500);
    Say("own inputs " + std::to_string(f->Zmodyfikowany() ? f->Wiersze().size() : 0));
}

// The question before an item's copy is made is the work's own; any other window is not.
bool OdpowiedzKopia(QWidget* modal) {
    auto* box = dynamic_cast<TMsgOkienko*>(modal);
    if (!box || !modal->windowTitle().contains(QString::fromUtf8("modyfikację pozycji"))) return false;
    Say("asked: " + modal->windowTitle().toStdString());
    box->btnOk->click();
    return true;
}

void InstallDriver() {
    e2e::TSterowanie opcje;
    opcje.LimitMs = 40000;
    opcje.Okno = OdpowiedzKopia;
    e2e::Steruj([](TMainForm* main) { e2e::PierwszyPrzebieg() ? Utworz(main) : Znajdz(main); }, opcje);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
