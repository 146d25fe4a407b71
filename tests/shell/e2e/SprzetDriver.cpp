// The program itself, driven for the end-to-end run of the equipment windows: it signs in
// (a new account in the first run, the same account in the second) and opens "Cenniki /
// Sprzęt" from the menu. In the first run F3 opens the equipment price-level files, where
// keys add the own level "SP061X"; the level goes to price column 1, an own unit is added
// with its keys and its price typed in price entry. In the second run the column, the unit
// and its price are found. The program closes the normal way (the settings file goes back to
// the service). Environment: LURAX_E2E_USER, LURAX_E2E_PASSWORD, LURAX_E2E_PHASE.
#include "core/ext_Tekst.h"
#include "prices/qt/uCenPoziomy.h"
#include "prices/qt/uCenSprzet.h"
#include "shell/ProgramStart.h"
#include "shell/uMain.h"
#include "shell/uMainMenu.h"
#include "shell/uNetLogin.h"
#include "ui/HintBar.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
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

void Wpisz(TLurGridEdit* editor, const char* tekst) {
    if (auto* e = dynamic_cast<TCustomLurEdit*>(editor->FieldEditor())) {
        e->SelectAll();
        QTest::keyClicks(e, QString::fromUtf8(tekst));
        Chwila();
    }
}

TCenPoziomy* OknoPoziomow() {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* p = dynamic_cast<TCenPoziomy*>(w)) return p;
    return nullptr;
}

void Dodaj(TMainForm* main, TCenSprzet* f) {
    Klawisz(f->grid, Qt::Key_F3);
    TCenPoziomy* p = OknoPoziomow();
    Say(std::string("level files ") + (p ? "opened" : "missing"));
    if (!p) return;
    QElapsedTimer t;
    t.start();
    while (p->Poziomy.empty() && t.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    Klawisz(p->grid, Qt::Key_F7);
    Wpisz(p->editor, "061X");  // four characters fill the mask and move on
    Wpisz(p->editor, "Moje e2e");
    Klawisz(p->editor->FieldEditor(), Qt::Key_Return);
    Chwila();
    Say("level added " + std::string(p->Biezacy() ? p->Biezacy()->Symbol : "none"));
    p->close();
    Chwila();
    main->ActivateChild(f);
    f->UstawPoziom(1, "SP061X");
    f->grid->setFocus();
    f->Zbior()->FindKey({"11101"});
    Klawisz(f->grid, Qt::Key_F7);
    Wpisz(f->editor, "12777");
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
    Say(std::string("own unit ") + (jest ? "found " + TrimRight(f->Zbior()->FieldByName("NAZWA").AsString()) : "missing"));
    Say("price found " + f->TekstKomorki(TCenSprzet::kCena1));
}

void Sprzet(TMainForm* main) {
    TMainMenu* menu = MainMenuOf(*main);
    QAction* item = menu ? menu->Pozycja("Cenniki/Sprzęt") : nullptr;
    Say(std::string("equipment item ") + (item && item->isEnabled() ? "enabled" : "disabled"));
    if (item && item->isEnabled()) item->trigger();
    QTimer::singleShot(1500, main, [main] {
        auto* f = dynamic_cast<TCenSprzet*>(main->LastActive());
        Say(std::string("equipment window ") + (f ? "opened" : "missing"));
        if (f && f->Zbior()->Active()) {
            if (PierwszyPrzebieg()) Dodaj(main, f);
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
    QTimer::singleShot(300, main, [main] { Sprzet(main); });
}

void InstallDriver() {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] { Drive(); });
    timer->start(100);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
