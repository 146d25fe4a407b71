// The program itself, driven for the end-to-end run of the archive window: it creates a new
// account with a norm table of its own and one zipped estimate in the archive folder, opens
// "Kosztorysy / Otwórz", goes to the archive mode (F9) and presses "Przejdź do Archiwum"
// (the estimate window closes, the archive window opens on its estimates), restores the
// archived estimate into the online store, then opens the archive window again, switches to
// the data sets with Alt+A, makes a new archive and restores every table from it, and checks
// that the catalogue menus are still usable. Every box and list is accepted. Environment:
// LURAX_E2E_USER, LURAX_E2E_PASSWORD.
#include "archive/qt/uInstArch.h"
#include "catalogs/zbioryNor.h"
#include "core/Katalogi.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/net/PlikLuz.h"
#include "estimate/qt/KosTree.h"
#include "estimate/qt/ListaRysowana.h"
#include "estimate/qt/uKosztSzukaj.h"
#include "estimate/qt/uKosztorys.h"
#include "shell/ProgramStart.h"
#include "shell/uMain.h"
#include "shell/uMainMenu.h"
#include "shell/uNetLogin.h"
#include "ui/ComCtrlsFix.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/dialogs/XDialog.h"
#include "ui/okienko.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

using namespace lurax;
namespace fs = std::filesystem;

void Say(const std::string& text) {
    std::fprintf(stderr, "E2E: %s\n", text.c_str());
    std::fflush(stderr);
}

template <class T> T* Okno(TMainForm* main) {
    for (QWidget* w : main->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<T*>(w); t && !t->Destroying() && t->isVisible()) return t;
    return nullptr;
}

void Gdy(TMainForm* main, std::function<bool()> warunek, std::function<void()> dalej, int ms = 10000) {
    auto* t = new QTimer(main);
    auto czas = std::make_shared<QElapsedTimer>();
    czas->start();
    QObject::connect(t, &QTimer::timeout, main, [t, czas, warunek, dalej, ms] {
        if (!warunek() && czas->elapsed() < ms) return;
        t->stop();
        t->deleteLater();
        dalej();
    });
    t->start(100);
}

void Koniec(TMainForm* main) {
    main->SetClosing(true);
    main->close();
}

// The account's own norm table and an archived estimate that is not in the store.
void Przygotuj() {
    TNormaDBF norma;
    norma.DatabaseName = KatalogNorm;
    norma.OtworzLubUtworz(true);
    norma.Zamknij();
    const std::string arch = KatalogDanychArchiwum();
    fs::create_directories(arch);
    TWermat2 k("ARC01001");
    k.Nazwy().setPole(TNazwyKoszt::kBudowa, "Archiwum");
    k.Nazwy().setPole(TNazwyKoszt::kObiekt, "Obiekt");
    k.Nazwy().setPole(TNazwyKoszt::kRodzajRobot, "Roboty archiwalne");
    k.ZapiszDoPliku(arch + "ARC01001.LUR");
    SpakujPlikLuz(arch + "ARC01001.LUR", arch + "ARC01001.LUZ");
    fs::remove(arch + "ARC01001.LUR");
    // The archive mode needs rows in the estimate window's tree.
    TWermat2 w("ABC01001");
    w.Nazwy().setPole(TNazwyKoszt::kRodzajRobot, "Roboty biezace");
    w.Zapisz("ABC01001");
}

// "Kosztorysy / Otwórz", F9 and "Przejdź do Archiwum"; then `dalej` with the archive window.
void DoArchiwum(TMainForm* main, std::function<void(TInstArch*)> dalej) {
    TMainMenu* menu = MainMenuOf(*main);
    QAction* item = menu ? menu->Pozycja("Kosztorysy/Otwórz") : nullptr;
    if (!item || !item->isEnabled()) return Say("open item disabled"), Koniec(main);
    item->trigger();
    Gdy(main, [main] {
        TKosztorys* k = Okno<TKosztorys>(main);
        return k && k->Tryb() == kTrybWybor && k->kostree->ZnajdzSymbol("ABC01001");
    }, [main, dalej] {
        TKosztorys* k = Okno<TKosztorys>(main);
        if (!k) return Say("estimate window missing"), Koniec(main);
        k->kostree->setFocus();
        QTest::keyClick(k->kostree, Qt::Key_F9);
        Say("mode after F9 " + std::to_string(k->Tryb()));
        Say(std::string("archive button ") +
            (k->bWybWyswietlArch->isVisible() && k->bWybWyswietlArch->isEnabled() ? "shown" : "not shown"));
        k->bWybWyswietlArch->PerformClick();
        Gdy(main, [main] { return Okno<TInstArch>(main) && !Okno<TKosztorys>(main); }, [main, dalej] {
            TInstArch* a = Okno<TInstArch>(main);
            if (!a) return Say("archive window missing"), Koniec(main);
            Say(std::string("archive window on ") + (a->tabs->currentWidget() == a->tabKosztorysy ? "estimates" : "data sets") +
                ", estimate window closed");
            dalej(a);
        });
    });
}

void Zbiory(TMainForm* main, TInstArch* a) {
    a->kosTree->setFocus();
    QTest::keyClick(a->kosTree, Qt::Key_A, Qt::AltModifier);
    Say(std::string("Alt+A shows ") + (a->tabs->currentWidget() == a->tabZbiory ? "data sets" : "estimates"));
    a->btnZbNowe->PerformClick();
    Say("archives " + std::to_string(a->Archiwa().size()) + ", selected " +
        fs::path(a->WybraneArchiwum()).filename().string());
    QPointer<TInstArch> okno = a;
    QTest::mouseClick(a->hb->AcceptButton(), Qt::LeftButton);
    Gdy(main, [okno] { return okno.isNull() || !okno->isVisible(); }, [main] {
        Say(std::string("after the restore NORMA.MDX ") + (fs::exists(KatalogNorm + "NORMA.MDX") ? "rebuilt" : "missing"));
        QTimer::singleShot(500, main, [main] {
            TMainMenu* menu = MainMenuOf(*main);
            QAction* item = menu ? menu->Pozycja("Cenniki/Materiały") : nullptr;
            Say(std::string("catalogues ") + (main->CatalogsUsable && item && item->isEnabled() ? "usable" : "not usable"));
            Koniec(main);
        });
    });
}

void Przywroc(TMainForm* main, TInstArch* a) {
    TKosTreeDane& d = a->kosTree->Dane();
    d.UstawZaznaczenie(d.ZnajdzSymbol("ARC01001"), true);
    // A picture of the program at this point, for review.
    if (const QByteArray shot = qgetenv("LURAX_E2E_SHOT"); !shot.isEmpty()) main->grab().save(QString::fromUtf8(shot));
    QPointer<TInstArch> okno = a;
    QTest::mouseClick(a->hb->AcceptButton(), Qt::LeftButton);
    Gdy(main, [okno] { return okno.isNull() || !okno->isVisible(); }, [main] {
        Say(std::string("estimate restored ") + (TWermat2::IstniejeWSieci("ARC01001") ? "into the store" : "nowhere"));
        DoArchiwum(main, [main](TInstArch* a) { Zbiory(main, a); });
    });
}

void Kosztorysy(TMainForm* main, TInstArch* a) {
    Gdy(main, [a] { return a->kosTree->ZnajdzSymbol("ARC01001") != nullptr; }, [main, a] {
        if (!a->kosTree->ZnajdzSymbol("ARC01001")) return Say("archived estimate not listed"), Koniec(main);
        a->kosTree->setFocus();
        QTest::keyClick(a->kosTree, Qt::Key_F5);
        TKosztSzukaj* s = Okno<TKosztSzukaj>(main);
        Say(std::string("F5 search ") + (s ? "opened" : "missing"));
        if (s) s->close();
        Gdy(main, [main, a] { return !Okno<TKosztSzukaj>(main) && a->Active() && !a->Blocked(); },
            [main, a] { Przywroc(main, a); });
    });
}

// Boxes and lists of the run are accepted.
bool Akceptuj(QWidget* modal) {
    if (auto* box = dynamic_cast<TMsgOkienko*>(modal)) {
        QString text;
        for (QLabel* l : box->findChildren<QLabel*>()) text += l->text() + " ";
        Say("box: " + text.simplified().left(70).toStdString());
        box->btnOk->click();
        return true;
    }
    if (auto* d = dynamic_cast<TXDialog*>(modal)) {
        Say("dialog: " + d->windowTitle().toStdString());
        d->Akceptuj();
        return true;
    }
    return false;
}

void Drive() {
    static int phase = 0;
    static QElapsedTimer since;
    if (!since.isValid()) since.start();
    if (since.elapsed() > 50000) {
        Say("time-out in phase " + std::to_string(phase));
        std::_Exit(5);
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* login = dynamic_cast<TNetLogin*>(modal); login && phase == 0) {
        phase = 1;
        QTest::mouseClick(login->rbNoweKonto, Qt::LeftButton, {}, QPoint(5, 10));
        login->edUser->clear();
        QTest::keyClicks(login->edUser, QString::fromUtf8(qgetenv("LURAX_E2E_USER")));
        QTest::keyClicks(login->edPass, QString::fromUtf8(qgetenv("LURAX_E2E_PASSWORD")));
        QTest::keyClicks(login->edPass2, QString::fromUtf8(qgetenv("LURAX_E2E_PASSWORD")));
        QTest::mouseClick(login->hb->AcceptButton(), Qt::LeftButton);
        return;
    }
    if (modal && phase == 2 && Akceptuj(modal)) return;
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
    QTimer::singleShot(300, main, [main] {
        Przygotuj();
        DoArchiwum(main, [main](TInstArch* a) { Kosztorysy(main, a); });
    });
}

void InstallDriver() {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] { Drive(); });
    timer->start(100);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
