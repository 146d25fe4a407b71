// What an end-to-end driver needs around its own work: report lines on stderr, a wait that
// keeps the program running, and the drive loop that signs in (a new account in the first
// run, the same account in the next), reports and closes any other modal window, runs the
// driver's work once the main window is enabled and ends the process after a time limit.
// Environment: LURAX_E2E_USER, LURAX_E2E_PASSWORD, LURAX_E2E_PHASE ("1" or "2").
// Main (GUI) thread only.
#pragma once

#include "core/Prompter.h"
#include "core/ext_Kody.h"
#include "shell/uMain.h"
#include "shell/uNetLogin.h"
#include "ui/okienko.h"
#include "ui/HintBar.h"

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
#include <functional>
#include <memory>
#include <string>

namespace lurax::e2e {

inline void Say(const std::string& text) {
    std::fprintf(stderr, "E2E: %s\n", text.c_str());
    std::fflush(stderr);
}

// Every question of the run is answered Tak (Ok where there is none) and reported.
class TPrompterTak : public IPrompter {
public:
    int PokazOkienko(const std::string& caption, const std::string& text, int, int buttons) override {
        Say("question: " + ZKoduWewn(caption) + " / " + text);
        return (buttons & mbTak) || (buttons & mbOk) ? mrTak : mrAnuluj;
    }
};

inline bool PierwszyPrzebieg() { return qgetenv("LURAX_E2E_PHASE") == "1"; }

inline void Chwila(int ms = 200) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Waits, the program running meanwhile, until `warunek` holds; false when `limitMs` passed
// first. A loaded machine makes fixed pauses too short, so drivers wait for what they expect.
inline bool CzekajNa(const std::function<bool()>& warunek, int limitMs = 15000) {
    QElapsedTimer t;
    t.start();
    while (!warunek()) {
        if (t.elapsed() > limitMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

inline void Zaloguj(TNetLogin* login) {
    if (PierwszyPrzebieg()) QTest::mouseClick(login->rbNoweKonto, Qt::LeftButton, {}, QPoint(5, 10));
    login->edUser->clear();
    QTest::keyClicks(login->edUser, QString::fromUtf8(qgetenv("LURAX_E2E_USER")));
    QTest::keyClicks(login->edPass, QString::fromUtf8(qgetenv("LURAX_E2E_PASSWORD")));
    if (PierwszyPrzebieg()) QTest::keyClicks(login->edPass2, QString::fromUtf8(qgetenv("LURAX_E2E_PASSWORD")));
    Say("login dialog filled");
    QTest::mouseClick(login->hb->AcceptButton(), Qt::LeftButton);
}

// Runs `dalej` once `warunek` holds (checked every 100 ms), or after `ms` regardless; the
// program keeps running meanwhile.
inline void Gdy(QObject* ctx, std::function<bool()> warunek, std::function<void()> dalej, int ms = 10000) {
    auto* t = new QTimer(ctx);
    auto czas = std::make_shared<QElapsedTimer>();
    czas->start();
    QObject::connect(t, &QTimer::timeout, ctx, [t, czas, warunek, dalej, ms] {
        if (!warunek() && czas->elapsed() < ms) return;
        t->stop();
        t->deleteLater();
        dalej();
    });
    t->start(100);
}

// The main window's first child of class T that is not being destroyed.
template <class T> T* Okno(TMainForm* main) {
    for (int i = 0; i < main->GetChildCount(); ++i)
        if (auto* f = dynamic_cast<T*>(main->GetChild(i)); f && !f->Destroying()) return f;
    return nullptr;
}

// Closes the program the normal way (its files go back to the service).
inline void Zamknij(TMainForm* main) {
    main->SetClosing(true);
    main->close();
}

// A message box of the work answered with its first button, Tak, and reported; false for any
// other window.
inline bool OdpowiedzTak(QWidget* modal) {
    auto* box = dynamic_cast<TMsgOkienko*>(modal);
    if (!box) return false;
    QString text;
    for (QLabel* l : box->findChildren<QLabel*>()) text += l->text();
    Say("question: " + text.simplified().toStdString());
    QTest::keyClick(box, Qt::Key_Return);
    return true;
}

struct TSterowanie {
    int LimitMs = 25000;
    bool ZamknijPoPracy = true;           // false: the work ends the program itself (Zamknij)
    std::function<bool(QWidget*)> Okno;  // answers a modal window of the work; true when it did
};

// Runs `praca` once the program is up; other modal windows are reported and closed.
inline void Steruj(std::function<void(TMainForm*)> praca, TSterowanie opcje) {
    const int limitMs = opcje.LimitMs;
    auto* timer = new QTimer(qApp);
    auto phase = std::make_shared<int>(0);  // 0 login, 1 waiting for the start, 2 working
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        if (since->elapsed() > limitMs) {
            Say("time-out in phase " + std::to_string(*phase));
            std::_Exit(5);
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* login = dynamic_cast<TNetLogin*>(modal); login && *phase == 0) {
            *phase = 1;
            Zaloguj(login);
            return;
        }
        if (modal && opcje.Okno && opcje.Okno(modal)) return;
        if (modal) {
            QString text = modal->windowTitle();
            for (QLabel* l : modal->findChildren<QLabel*>()) text += " | " + l->text();
            Say("unexpected window: " + text.toStdString());
            modal->close();
            return;
        }
        TMainForm* main = MainForm();
        if (*phase != 1 || !main || !main->StartupComplete || !main->MainMenu->isEnabled()) return;
        *phase = 2;
        Say("main window enabled");
        QApplication::setActiveWindow(main);
        const bool zamknij = opcje.ZamknijPoPracy;
        QTimer::singleShot(300, main, [main, praca, zamknij] {
            praca(main);
            if (zamknij) QTimer::singleShot(500, main, [main] { Zamknij(main); });
        });
    });
    timer->start(100);
}

inline void Steruj(std::function<void(TMainForm*)> praca, int limitMs) {
    TSterowanie opcje;
    opcje.LimitMs = limitMs;
    Steruj(std::move(praca), std::move(opcje));
}

}  // namespace lurax::e2e
