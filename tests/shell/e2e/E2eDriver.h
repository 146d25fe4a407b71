// What an end-to-end driver needs around its own work: report lines on stderr, waits that
// keep the program running, windows opened from the menu, steps taken in order, and the drive
// loop that signs in (a new account in the first run, the same account in the next), lets the
// work answer its own modal windows, reports and closes any other, runs the driver's work once
// the main window is enabled and ends the process after a time limit.
// Environment: LURAX_E2E_USER, LURAX_E2E_PASSWORD, LURAX_E2E_PHASE ("1" or "2"; none for a
// driver of one run).
// Main (GUI) thread only.
#pragma once

#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "shell/uMain.h"
#include "shell/uMainMenu.h"
#include "shell/uNetLogin.h"
#include "../../support/SkalaLimitow.h"
#include "ui/okienko.h"
#include "ui/HintBar.h"
#include "ui/edit/LurEdit.h"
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
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace lurax::e2e {

inline void Say(const std::string& text) {
    std::fprintf(stderr, "E2E: %s\n", text.c_str());
    std::fflush(stderr);
}

inline void Say(const char* text) { Say(std::string(text)); }
inline void Say(const QString& text) { Say(text.toStdString()); }

// Every question of the run is answered Tak (Ok where there is none) and reported.
class TPrompterTak : public IPrompter {
public:
    int PokazOkienko(const std::string& caption, const std::string& text, int, int buttons) override {
        Say("question: " + ZKoduWewn(caption) + " / " + text);
        return (buttons & mbTak) || (buttons & mbOk) ? mrTak : mrAnuluj;
    }
};

// A driver of one run only is given no phase: its run is the first.
inline bool PierwszyPrzebieg() {
    const QByteArray faza = qgetenv("LURAX_E2E_PHASE");
    return faza.isEmpty() || faza == "1";
}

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

// A key to `w`, given the focus first, and a moment for what the key starts.
inline void Klawisz(QWidget* w, Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) {
    if (!w) return;
    w->setFocus();
    QTest::keyClick(w, key, m);
    Chwila(100);
}

// Types `tekst` over the whole text of the row editor's open field.
inline void Wpisz(TLurGridEdit* editor, const char* tekst) {
    if (auto* e = dynamic_cast<TCustomLurEdit*>(editor->FieldEditor())) {
        e->SelectAll();
        QTest::keyClicks(e, QString::fromUtf8(tekst));
        Chwila(100);
    }
}

inline void Zaloguj(TNetLogin* login, const std::function<void(TNetLogin*)>& przedAkceptacja = {}) {
    if (PierwszyPrzebieg()) QTest::mouseClick(login->rbNoweKonto, Qt::LeftButton, {}, QPoint(5, 10));
    login->edUser->clear();
    QTest::keyClicks(login->edUser, QString::fromUtf8(qgetenv("LURAX_E2E_USER")));
    QTest::keyClicks(login->edPass, QString::fromUtf8(qgetenv("LURAX_E2E_PASSWORD")));
    if (PierwszyPrzebieg()) QTest::keyClicks(login->edPass2, QString::fromUtf8(qgetenv("LURAX_E2E_PASSWORD")));
    Say("login dialog filled");
    if (przedAkceptacja) przedAkceptacja(login);
    QTest::mouseClick(login->hb->AcceptButton(), Qt::LeftButton);
}

// Runs `dalej` once `warunek` holds (checked every 100 ms), or after `ms` regardless; the
// program keeps running meanwhile.
inline void Gdy(QObject* ctx, std::function<bool()> warunek, std::function<void()> dalej, int ms = 15000) {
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
template <class T>
T* Okno(TMainForm* main) {
    for (int i = 0; i < main->GetChildCount(); ++i)
        if (auto* f = dynamic_cast<T*>(main->GetChild(i)); f && !f->Destroying()) return f;
    return nullptr;
}

// Like Okno, but only a window still shown: a closed window stays a child, hidden, until its
// deletion comes round, which a wait inside the work may hold off.
template <class T>
T* OknoWidoczne(TMainForm* main) {
    for (int i = 0; i < main->GetChildCount(); ++i)
        if (auto* f = dynamic_cast<T*>(main->GetChild(i)); f && !f->Destroying() && f->isVisible()) return f;
    return nullptr;
}

// Whether the main menu's item at `sciezka` is there and enabled.
inline bool PozycjaWlaczona(TMainForm* main, const char* sciezka) {
    TMainMenu* menu = MainMenuOf(*main);
    QAction* item = menu ? menu->Pozycja(sciezka) : nullptr;
    return item && item->isEnabled();
}

// Triggers the main menu's item at `sciezka` and waits until a window of class T is in front
// and `gotowe` holds for it; that window, or nullptr. With `opis` the item's state and the
// window's arrival are reported ("<opis> item enabled", "<opis> window opened").
template <class T>
T* ZMenu(TMainForm* main, const char* sciezka, const char* opis = nullptr, std::function<bool(T*)> gotowe = {}) {
    const bool wlaczona = PozycjaWlaczona(main, sciezka);
    if (opis) Say(std::string(opis) + " item " + (wlaczona ? "enabled" : "disabled"));
    if (!wlaczona) return nullptr;
    MainMenuOf(*main)->Pozycja(sciezka)->trigger();
    auto okno = [main] { return dynamic_cast<T*>(main->LastActive()); };
    CzekajNa([&] { return okno() && (!gotowe || gotowe(okno())); });
    // What the window's start changed is painted before the first key: a grid painted while
    // a key's query waits for the service has crashed the program.
    Chwila(200);
    T* f = okno();
    if (opis) Say(std::string(opis) + " window " + (f ? "opened" : "missing"));
    return f;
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

// A step of a planned run: `Wykonaj` once `Gotowe` holds.
struct TKrok {
    std::function<bool()> Gotowe;
    std::function<void()> Wykonaj;
};

// Takes `kroki` in order, each once its condition holds, no modal window is up and the program
// is not inside a wait for the service (a window built around such a wait exists before it is
// ready; on a slow machine the check would otherwise run in the middle of it) (checked
// every 100 ms; the drive loop's time limit bounds the waits). A step runs outside the
// checking timer and the next one waits until it returns, so a question a step opens is
// answered by the drive loop while the step waits in the question's loop. Gives the steps
// left, for a time-out report.
inline std::shared_ptr<const std::deque<TKrok>> Kolejno(QObject* ctx, std::deque<TKrok> kroki) {
    auto zostalo = std::make_shared<std::deque<TKrok>>(std::move(kroki));
    auto zajety = std::make_shared<bool>(false);
    auto* t = new QTimer(ctx);
    QObject::connect(t, &QTimer::timeout, ctx, [t, ctx, zostalo, zajety] {
        if (zostalo->empty()) {
            t->stop();
            t->deleteLater();
            return;
        }
        if (*zajety || QApplication::activeModalWidget() || MainThreadWaiting() || !zostalo->front().Gotowe()) return;
        std::function<void()> wykonaj = std::move(zostalo->front().Wykonaj);
        zostalo->pop_front();
        *zajety = true;
        QTimer::singleShot(0, ctx, [wykonaj, zajety] {
            wykonaj();
            *zajety = false;
        });
    });
    t->start(100);
    return zostalo;
}

// The start-up has ended as the user sees it: the menus are enabled again. The start-up flag
// is raised before the catalogues and estimates are checked, and keys that arrive in between
// reach a program still opening its catalogues.
inline bool StartSkonczony(TMainForm* main) {
    TMainMenu* menu = MainMenuOf(*main);
    return !menu || menu->mnuAdministracja->menuAction()->isEnabled();
}

struct TSterowanie {
    int LimitMs = 25000;
    bool ZamknijPoPracy = true;                         // false: the work ends the program itself (Zamknij)
    std::function<bool(QWidget*)> Okno;                 // answers a modal window of the work; true when it did
    std::function<void(TNetLogin*)> PrzedZalogowaniem;  // the filled login dialog, before it is accepted
    std::function<std::string()> PrzyLimicie;           // what the time-out report adds
};

// Runs `praca` once the program is up; other modal windows are reported and closed.
inline void Steruj(std::function<void(TMainForm*)> praca, TSterowanie opcje) {
    const int limitMs = opcje.LimitMs * test::kSkalaLimitow;
    auto* timer = new QTimer(qApp);
    auto phase = std::make_shared<int>(0);  // 0 login, 1 waiting for the start, 2 working
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        if (since->elapsed() > limitMs) {
            Say("time-out in phase " + std::to_string(*phase) + (opcje.PrzyLimicie ? ", " + opcje.PrzyLimicie() : ""));
            std::_Exit(5);
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* login = dynamic_cast<TNetLogin*>(modal); login && *phase == 0) {
            *phase = 1;
            Zaloguj(login, opcje.PrzedZalogowaniem);
            return;
        }
        // Only the work's windows are its own: one before the work starts is unexpected.
        if (modal && *phase == 2 && opcje.Okno && opcje.Okno(modal)) return;
        if (modal) {
            QString text = modal->windowTitle();
            for (QLabel* l : modal->findChildren<QLabel*>()) text += " | " + l->text();
            Say("unexpected window: " + text.toStdString());
            modal->close();
            return;
        }
        TMainForm* main = MainForm();
        if (*phase != 1 || !main || !main->StartupComplete || !main->MainMenu->isEnabled() || !StartSkonczony(main))
            return;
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
