// The program itself, driven for the end-to-end run of the operations on marked estimates: it
// creates a new account, stores two estimates in it, opens "Kosztorysy / Otwórz", copies the
// object's two estimates out with F6 into the folder LURAX_E2E_DIR (the summary box is
// answered "Nie"), then finds a group inside an estimate with F5 and opens the estimate at
// it, closes the estimate and then the program the normal way. Environment: LURAX_E2E_USER,
// LURAX_E2E_PASSWORD, LURAX_E2E_DIR.
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "estimate/qt/KosTree.h"
#include "estimate/qt/uKosztSzukaj.h"
#include "estimate/qt/uKosztWykop.h"
#include "estimate/qt/uKosztorys.h"
#include "shell/ProgramStart.h"
#include "shell/uMain.h"
#include "shell/uMainMenu.h"
#include "shell/uNetLogin.h"
#include "ui/HintBar.h"
#include "ui/edit/LurEdit.h"
#include "ui/okienko.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

using namespace lurax;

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

void Zapisz(const std::string& symbol, const std::string& grupa) {
    TWermat2 k(symbol);
    k.Nazwy().setPole(TNazwyKoszt::kBudowa, "Szkola");
    k.Nazwy().setPole(TNazwyKoszt::kObiekt, "Sala");
    k.Nazwy().setPole(TNazwyKoszt::kRodzajRobot, "Roboty " + symbol);
    TGrupa* g = k.Grupy().DodajNowa();
    g->setSymbol("1");
    g->setNazwa(NaKodWewn(grupa));
    k.Zapisz(symbol);
}

void Szukaj(TMainForm* main, TKosztorys* k) {
    k->kostree->setFocus();
    QTest::keyClick(k->kostree, Qt::Key_F5);
    Gdy(main, [main] { return Okno<TKosztSzukaj>(main) != nullptr; }, [main, k] {
        TKosztSzukaj* s = Okno<TKosztSzukaj>(main);
        Say(std::string("search window ") + (s ? "opened" : "missing"));
        if (!s) return Koniec(main);
        s->cbox->click();
        QTest::keyClicks(s->edit, "beton");
        Gdy(main, [s] { return !s->Wyniki().empty() && s->szukThread.State() == 0; }, [main, k, s] {
            Say("search hits " + std::to_string(s->Wyniki().size()) +
                (s->Wyniki().empty() ? std::string() : ": " + s->Wyniki()[0].Linia.substr(0, 3)));
            QTest::keyClick(s->edit, Qt::Key_Return);
            Gdy(main, [k] { return k->Tryb() >= kTrybOtwieranie; }, [main, k] {
                Say("estimate opened at the hit: " + k->edSym->Text() + " mode " + std::to_string(k->Tryb()));
                // The estimate is closed before the program (its store is let go while the
                // session still lives).
                QTimer::singleShot(500, main, [main, k] {
                    k->hbCancel(nullptr);
                    Gdy(main, [k] { return k->Tryb() == kTrybWybor; }, [main] { Koniec(main); });
                });
            });
        });
    });
}

void Wykop(TMainForm* main, TKosztorys* k) {
    k->kostree->Wybierz(k->kostree->ZnajdzSymbol("ABC01"));
    k->kostree->setFocus();
    QTest::keyClick(k->kostree, Qt::Key_F6);
    Say("mode after F6 " + std::to_string(k->Tryb()));
    QTest::mouseClick(k->hb->AcceptButton(), Qt::LeftButton);
    Gdy(main, [main] { return Okno<TKosztWykopUsun>(main) != nullptr; }, [main, k] {
        TKosztWykopUsun* w = Okno<TKosztWykopUsun>(main);
        Say(std::string("copy-out window ") + (w ? "at its destination" : "missing"));
        if (!w) return Koniec(main);
        w->edKat->SetText(qgetenv("LURAX_E2E_DIR").toStdString());
        QTest::mouseClick(w->hb->AcceptButton(), Qt::LeftButton);
        Gdy(main, [main, k] { return !Okno<TKosztWykopUsun>(main) && k->Tryb() == kTrybWybor; }, [main, k] {
            const std::string dir = qgetenv("LURAX_E2E_DIR").toStdString();
            Say(std::string("copied out ") +
                (std::filesystem::exists(dir + "/ABC01001.LUZ") && std::filesystem::exists(dir + "/ABC01002.LUZ")
                     ? "both"
                     : "not both"));
            Szukaj(main, k);
        });
    });
}

void Kosztorysy(TMainForm* main) {
    Zapisz("ABC01001", "Roboty betonowe");
    Zapisz("ABC01002", "Rozbiorki");
    TMainMenu* menu = MainMenuOf(*main);
    QAction* item = menu ? menu->Pozycja("Kosztorysy/Otwórz") : nullptr;
    Say(std::string("open item ") + (item && item->isEnabled() ? "enabled" : "disabled"));
    if (!item || !item->isEnabled()) return Koniec(main);
    item->trigger();
    Gdy(main, [main] {
        TKosztorys* k = Okno<TKosztorys>(main);
        return k && k->Tryb() == kTrybWybor && k->kostree->ZnajdzSymbol("ABC01002");
    }, [main] {
        TKosztorys* k = Okno<TKosztorys>(main);
        Say(std::string("estimate window ") + (k ? "lists the estimates" : "missing"));
        if (k) Wykop(main, k);
        else Koniec(main);
    });
}

void Drive() {
    static int phase = 0;
    static QElapsedTimer since;
    if (!since.isValid()) since.start();
    if (since.elapsed() > 40000) {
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
    if (auto* box = dynamic_cast<TMsgOkienko*>(modal); box && phase == 2) {
        QString text;
        for (QLabel* l : box->findChildren<QLabel*>()) text += l->text();
        if (text.contains(QStringLiteral("Zbiory zostały zapisane"))) {
            Say("summary shown: Nie");
            box->close();  // not "Tak": the folder is not shown
            return;
        }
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
    QTimer::singleShot(300, main, [main] { Kosztorysy(main); });
}

void InstallDriver() {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] { Drive(); });
    timer->start(100);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDriver)

int main(int argc, char** argv) { return lurax::UruchomProgram(argc, argv); }
