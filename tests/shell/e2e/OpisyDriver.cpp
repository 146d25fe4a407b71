// The program itself, driven for the end-to-end run of the description editor: it signs in
// (a new account in the first run, the same account in the second) and opens the description
// of a table that holds tables, as F6 on its norm does. In the first run it starts editing,
// types a sentence before the text and accepts; in the second it reports the text it shows
// and the tables of the document. It closes the program the normal way. Environment:
// LURAX_E2E_USER, LURAX_E2E_PASSWORD, LURAX_E2E_PHASE ("1" or "2").
#include "catalogs/KnrOpis.h"
#include "knr/qt/opisy/uKnrOpisy2.h"
#include "shell/ProgramStart.h"
#include "shell/uMain.h"
#include "shell/uNetLogin.h"
#include "ui/HintBar.h"
#include "ui/rtf/RWRichEdit.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <variant>

namespace {

using namespace lurax;

void Say(const std::string& text) {
    std::fprintf(stderr, "E2E: %s\n", text.c_str());
    std::fflush(stderr);
}

bool PierwszyPrzebieg() { return qgetenv("LURAX_E2E_PHASE") == "1"; }

void Chwila() {
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
}

void Popraw(TKnrOpisy2* f) {
    f->edytor->setFocus();
    QTest::keyClick(f->edytor, Qt::Key_F9, Qt::ControlModifier);
    Chwila();
    Say(std::string("editing ") + (f->Edycja() ? "on" : "off"));
    f->edytor->moveCursor(QTextCursor::Start);
    QTest::keyClicks(f->edytor, QStringLiteral("Wstep e2e. "));
    QTest::keyClick(f->edytor, Qt::Key_A, Qt::AltModifier);
    Chwila();
    Say(std::string("accepted, editing ") + (f->Edycja() ? "on" : "off"));
}

void Pokaz(TKnrOpisy2* f) {
    const QString tekst = f->edytor->toPlainText();
    Say("text begins " + tekst.left(11).toStdString());
    int tabele = 0;
    for (const auto& e : f->Opis().Elementy()) tabele += std::holds_alternative<TTabelka>(e);
    Say("tables " + std::to_string(tabele));
}

void Opisy(TMainForm* main) {
    auto* f = dynamic_cast<TKnrOpisy2*>(TKnrOpisy2::PokazOpisNormy("0202-01-03-01-00", nullptr));
    Say(std::string("description window ") + (f ? "opened" : "missing"));
    QTimer::singleShot(1000, main, [main, f] {
        if (f) {
            if (PierwszyPrzebieg()) Popraw(f);
            else Pokaz(f);
        }
        QTimer::singleShot(500, main, [main] {
            main->SetClosing(true);
            main->close();
        });
    });
}

void Drive() {
    static int phase = 0;  // 0 login, 1 waiting for the start, 2 working
    static QElapsedTimer since;
    if (!since.isValid()) since.start();
    if (since.elapsed() > 25000) {
        Say("time-out in phase " + std::to_string(phase));
        std::_Exit(5);
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* login = dynamic_cast<TNetLogin*>(modal); login && phase == 0) {
        phase = 1;
        if (PierwszyPrzebieg()) QTest::mouseClick(login->rbNoweKonto, Qt::LeftButton, {}, QPoint(5, 10));
        login->edUser->clear();
        QTest::keyClicks(login->edUser, QString::fromUtf8(qgetenv("LURAX_E2E_USER")));
        QTest::keyClicks(login->edPass, QString::fromUtf8(qgetenv("LURAX_E2E_PASSWORD")));
        if (PierwszyPrzebieg()) QTest::keyClicks(login->edPass2, QString::fromUtf8(qgetenv("LURAX_E2E_PASSWORD")));
        Say("login dialog filled");
        QTest::mouseClick(login->hb->AcceptButton(), Qt::LeftButton);
        return;
    }
    if (modal) {
        QString text = modal->windowTitle();
        for (QLabel* l : modal->findChildren<QLabel*>()) text += " | " + l->text();
        Say("unexpected window: " + text.toStdString());
        modal->close();
        return;
    }
    TMainForm* main = MainForm();
    if (phase != 1 || !main || !main->StartupComplete || !main->MainMenu->isEnabled()) return;
    phase = 2;
    Say("main window enabled");
    QApplication::setActiveWindow(main);
    QTimer::singleShot(300, main, [main] { Opisy(main); });
}

void InstallDriver() {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] { Drive(); });
    timer->start(100);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
