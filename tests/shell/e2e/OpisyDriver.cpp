// The program itself, driven for the end-to-end run of the description editor: it signs in
// (a new account in the first run, the same account in the second) and opens the description
// of a table that holds tables, as F6 on its norm does. In the first run it starts editing,
// types a sentence before the text and accepts; in the second it reports the text it shows
// and the tables of the document. It closes the program the normal way; E2eDriver.h runs it.
// Environment: LURAX_E2E_USER, LURAX_E2E_PASSWORD, LURAX_E2E_PHASE ("1" or "2").
#include "E2eDriver.h"

#include "catalogs/KnrOpis.h"
#include "knr/qt/opisy/uKnrOpisy2.h"
#include "shell/ProgramStart.h"
#include "shell/uMain.h"
#include "ui/rtf/RWRichEdit.h"
#include "ui/vcl/VclText.h"

#include <QTextCursor>

#include <variant>

namespace {

using namespace lurax;
using e2e::Chwila;
using e2e::Say;

void Popraw(TKnrOpisy2* f) {
    f->edytor->setFocus();
    QTest::keyClick(f->edytor, Qt::Key_F9, Qt::ControlModifier);
    Chwila(100);
    Say(std::string("editing ") + (f->Edycja() ? "on" : "off"));
    f->edytor->moveCursor(QTextCursor::Start);
    QTest::keyClicks(f->edytor, QStringLiteral("Wstep e2e. "));
    QTest::keyClick(f->edytor, Qt::Key_A, Qt::AltModifier);
    Chwila(100);
    Say(std::string("accepted, editing ") + (f->Edycja() ? "on" : "off"));
}

void Pokaz(TKnrOpisy2* f) {
    const QString tekst = f->edytor->toPlainText();
    Say("text begins " + tekst.left(11).toStdString());
    int tabele = 0;
    for (const auto& e : f->Opis().Elementy()) tabele += std::holds_alternative<TTabelka>(e);
    Say("tables " + std::to_string(tabele));
}

void Opisy(TMainForm*) {
    auto* f = dynamic_cast<TKnrOpisy2*>(TKnrOpisy2::PokazOpisNormy("0202-01-03-01-00", nullptr));
    Say(std::string("description window ") + (f ? "opened" : "missing"));
    if (!f) return;
    // The description is read once the window shows.
    e2e::CzekajNa([f] { return f->isVisible() && !f->edytor->toPlainText().isEmpty(); });
    if (e2e::PierwszyPrzebieg()) Popraw(f);
    else Pokaz(f);
}

void InstallDriver() { e2e::Steruj(Opisy, 25000); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
