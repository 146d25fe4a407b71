// The program itself, driven for the end-to-end run of the print options' defaults: it signs
// in (a new account in the first run, the same account in the second), opens "Domyślne Opcje
// &Wydruków" from the menu and, in the first run, sets the lines per page to 70 and accepts;
// in the second run it reports the lines per page of the defaults the program read from the
// settings file the service kept. It closes the program the normal way (the settings file
// goes back to the service). Environment: LURAX_E2E_USER, LURAX_E2E_PASSWORD,
// LURAX_E2E_PHASE ("1" or "2").
#include "core/CpLiteral.h"
#include "engine/Wermat2_Domyslne.h"
#include "print/qt/options/uWydrukiOpcje.h"
#include "shell/ProgramStart.h"
#include "shell/uMain.h"
#include "shell/uMainMenu.h"
#include "shell/uNetLogin.h"
#include "ui/HintBar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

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

void Opcje(TMainForm* main) {
    Say("lines per page at start " +
        std::to_string(DomyslneParamWydruku().getParametr(TParamWydruku::kLiniiNaStr)));
    TMainMenu* menu = MainMenuOf(*main);
    QAction* item = menu ? menu->Pozycja("Ustawienia/Domyślne Opcje Wydruków") : nullptr;
    Say(std::string("print defaults item ") + (item && item->isEnabled() ? "enabled" : "disabled"));
    if (item && item->isEnabled()) item->trigger();
    QTimer::singleShot(1000, main, [main] {
        auto* f = dynamic_cast<TWydrukiOpcje*>(main->LastActive());
        Say(std::string("print options window ") + (f ? "opened" : "missing"));
        if (f && PierwszyPrzebieg()) {
            f->pcStrony->setCurrentIndex(1);
            Chwila();
            QTest::mouseClick(f->edLiniiNaStr, Qt::LeftButton);
            f->edLiniiNaStr->selectAll();
            QTest::keyClicks(f->edLiniiNaStr, "70");
            Chwila();
            Say("typed " + f->edLiniiNaStr->text().toStdString());
            QTest::mouseClick(f->hb->AcceptButton(), Qt::LeftButton);
            Chwila();
            Say("accepted " + std::to_string(DomyslneParamWydruku().getParametr(TParamWydruku::kLiniiNaStr)));
        } else if (f) {
            f->close();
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
        Say("time-out in phase " + std::to_string(phase) + " after " + std::to_string(since.elapsed()) + " ms");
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
    QTimer::singleShot(300, main, [main] { Opcje(main); });
}

void InstallDriver() {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] { Drive(); });
    timer->start(100);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
