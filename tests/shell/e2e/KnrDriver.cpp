// The program itself, driven for the end-to-end run of the user's own norms: it signs in (a
// new account in the first run, the same account in the second). In the first run it names an
// own norm in the names window and gives it a labour input in the norms window; in the second
// it searches the norms by a word of that name and reports the hit (E2eDriver.h runs it).
#include "E2eDriver.h"

#include "core/ext_Tekst.h"
#include "knr/qt/uKnrNazwy.h"
#include "knr/qt/uKnrNormy.h"
#include "knr/qt/uKnrSzukaj.h"
#include "shell/ProgramStart.h"
#include "shell/uMainMenu.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"

namespace {

using namespace lurax;
using e2e::Chwila;
using e2e::Say;

// Types a field's text into the open field of a row editor and leaves it with Enter.
void Pole(TLurGridEdit* e, const std::string& text) {
    Chwila(50);
    if (!e->FieldEditor()) return;
    if (!text.empty()) e->SetEditText(text);
    QTest::keyClick(e->FieldEditor(), Qt::Key_Return);
    Chwila(100);
}

// The window of class T the main menu's item opens, once `gotowe` holds for it.
template <class T>
T* Otworz(TMainForm* main, const char* pozycja, std::function<bool(T*)> gotowe) {
    Say(std::string(pozycja) + (e2e::PozycjaWlaczona(main, pozycja) ? " enabled" : " disabled"));
    T* f = e2e::ZMenu<T>(main, pozycja, nullptr, std::move(gotowe));
    // The catalogue windows go on painting their grids from the data sets for a while after
    // their start; a key at once has crashed the program there, so the user's pace is kept.
    Chwila(1500);
    return f;
}

// The norms window's start is over once its data sets are open.
bool NormyGotowe(TKnrNormy* f) { return f->Elementy().zbiorNaz->Active(); }

void Naklady(TMainForm* main) {
    auto* f = Otworz<TKnrNormy>(main, "Normy/Normy proste", NormyGotowe);
    if (!f) return Say("norms window missing");
    f->Elementy().edSymbol->setFocus();
    f->Elementy().edSymbol->SetText("0202-01-03-09-00+");
    QTest::keyClick(f->Elementy().edSymbol, Qt::Key_Return);
    Chwila(500);
    f->Elementy().gridNorma->setFocus();
    QTest::keyClick(f->Elementy().gridNorma, Qt::Key_F7);
    Chwila(300);
    Pole(f->Elementy().editor, "R");
    Pole(f->Elementy().editor, "");   // unit 149
    Pole(f->Elementy().editor, "2");  // quantity: the accept
    Chwila(300);
    if (f->Elementy().editor->FieldEditor()) QTest::keyClick(f->Elementy().editor->FieldEditor(), Qt::Key_Escape);
    Chwila(300);
    Say("inputs " + std::to_string(f->Elementy().zbiorNor->RecordCount()));
}

void Nazwy(TMainForm* main) {
    auto* f = Otworz<TKnrNazwy>(main, "Normy/Nazwy norm", [](TKnrNazwy* f) { return f->zbiorNaz->Active(); });
    if (!f) return Say("names window missing");
    f->IdzDoSymbolu("0202-01-03-01-00");
    f->gridNaz->setFocus();
    QTest::keyClick(f->gridNaz, Qt::Key_F7);
    Chwila(300);
    Pole(f->editor, "0202-01-03-09-00");
    Pole(f->editor, "Sciana kominowa e2e");
    Pole(f->editor, "050");
    Chwila(300);
    if (f->editor->FieldEditor()) QTest::keyClick(f->editor->FieldEditor(), Qt::Key_Escape);
    f->IdzDoSymbolu("0202-01-03-09-00+");
    Say("named " + f->TekstKolumny(0));
    f->close();
    Chwila(300);
    Naklady(main);
}

void Szukaj(TMainForm* main) {
    auto* f = Otworz<TKnrNormy>(main, "Normy/Normy proste", NormyGotowe);
    if (!f) return Say("norms window missing");
    f->Elementy().gridWybor->setFocus();
    QTest::keyClick(f->Elementy().gridWybor, Qt::Key_F5);
    Chwila(300);
    TKnrSzukaj* s = f->OknoSzukania();
    if (!s) return Say("search window missing");
    s->rbTrybNaz->click();
    s->edTxt->setFocus();
    QTest::keyClicks(s->edTxt, QStringLiteral("kominowa"));
    e2e::CzekajNa([s] { return s->Wyniki.LiczbaTrafien > 0 && !s->Szuka(); }, 8000);
    Chwila(300);
    Say("hits " + std::to_string(s->Wyniki.LiczbaTrafien));
    Say("shown " + TrimRight(f->Elementy().edSymbol->Text()));
}

void InstallDriver() {
    e2e::Steruj([](TMainForm* main) { e2e::PierwszyPrzebieg() ? Nazwy(main) : Szukaj(main); }, 40000);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
