// The program itself, driven for the end-to-end run of the materials window: it signs in
// (a new account in the first run, the same account in the second), opens "Cenniki /
// Materiały" from the menu and then, in the first run, adds an own material with its keys and
// types its price into the own level "MA000W" (price column 2, where price entry starts); in the second run it finds the
// material and its price. It closes the program the normal way (the settings file, with the
// price columns, goes back to the service). Environment: LURAX_E2E_USER, LURAX_E2E_PASSWORD,
// LURAX_E2E_PHASE ("1" or "2").
#include "core/ext_Tekst.h"
#include "prices/qt/uCenMater.h"
#include "shell/ProgramStart.h"
#include "shell/uMain.h"
#include "shell/uMainMenu.h"
#include "shell/uNetLogin.h"
#include "ui/HintBar.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGridEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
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

void Klawisz(QWidget* w, Qt::Key key) {
    if (!w) return;
    w->setFocus();
    QTest::keyClick(w, key);
    Chwila();
}

void Wpisz(TCenMater* f, const char* tekst) {
    if (auto* e = dynamic_cast<TCustomLurEdit*>(f->editor->FieldEditor())) {
        e->SelectAll();
        QTest::keyClicks(e, QString::fromUtf8(tekst));
        Chwila();
    }
}

std::string Inde(TCenMater* f) { return Trim(f->Zbior()->FieldByName("INDE").AsString()); }

void Dodaj(TCenMater* f) {
    f->UstawPoziom(2, "MA000W");
    f->Zbior()->FindKey({"1510101"});
    Klawisz(f->grid, Qt::Key_F7);
    Wpisz(f, "1599777");  // a full mask moves on by itself
    Wpisz(f, "020");
    Wpisz(f, "Kotwa e2e");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Return);
    Klawisz(f->editor->FieldEditor(), Qt::Key_Escape);  // the next new row
    f->Zbior()->Refresh();
    Say(std::string("own material ") + (f->Zbior()->FindKey({"1599777+"}) ? "added" : "missing"));
    Klawisz(f->grid, Qt::Key_F12);
    Say(std::string("price entry ") + (f->Edycja() ? "open at " + Inde(f) : "closed"));
    Wpisz(f, "42,5");
    Klawisz(f->editor->FieldEditor(), Qt::Key_Down);
    if (f->editor->FieldEditor()) Klawisz(f->editor->FieldEditor(), Qt::Key_Escape);
    f->Zbior()->FindKey({"1599777+"});
    Say("price typed " + f->TekstKomorki(TCenMater::kCena2));
}

void Znajdz(TCenMater* f) {
    Say("column 2 " + f->Poziom(2));
    const bool jest = f->Zbior()->FindKey({"1599777+"});
    Say(std::string("own material ") + (jest ? "found " + TrimRight(f->Zbior()->FieldByName("NAZWA").AsString()) : "missing"));
    Say("price found " + f->TekstKomorki(TCenMater::kCena2));
}

void Materialy(TMainForm* main) {
    TMainMenu* menu = MainMenuOf(*main);
    QAction* item = menu ? menu->Pozycja("Cenniki/Materiały") : nullptr;
    Say(std::string("materials item ") + (item && item->isEnabled() ? "enabled" : "disabled"));
    if (item && item->isEnabled()) item->trigger();
    QTimer::singleShot(1500, main, [main] {
        auto* f = dynamic_cast<TCenMater*>(main->LastActive());
        Say(std::string("materials window ") + (f ? "opened" : "missing"));
        if (f && f->Zbior()->Active()) {
            if (PierwszyPrzebieg()) Dodaj(f);
            else Znajdz(f);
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
    QTimer::singleShot(300, main, [main] { Materialy(main); });
}

void InstallDriver() {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] { Drive(); });
    timer->start(100);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
