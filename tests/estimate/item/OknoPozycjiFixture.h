// A test host for the item dialogs: a window on it, keys to the focused control with the
// posted events run after each, and the scripted prompter for the boxes.
#pragma once

#include "core/ProgramState.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "support/NetTestSupport.h"
#include "support/ScriptedPrompter.h"
#include "support/ServiceProcess.h"
#include "testhost/TestHost.h"
#include "ui/uLurForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <memory>

namespace lurax::test {

class OknoPozycjiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<TTestHost>(QSize(1000, 700));
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        host->activateWindow();
    }
    void TearDown() override {
        host.reset();
        Czekaj();
    }
    // Shows the window and runs its first-show work.
    template <class T>
    T* Pokaz(T* f) {
        f->show();
        host->ActivateChild(f);
        Czekaj();
        return f;
    }
    static void Czekaj() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    static QWidget* Fokus() { return QApplication::focusWidget(); }
    static void Klawisz(int key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QWidget* w = Fokus();
        ASSERT_TRUE(w);
        QTest::keyClick(w, Qt::Key(key), m);
        Czekaj();
    }
    static void Pisz(const char* tekst) {
        QWidget* w = Fokus();
        ASSERT_TRUE(w);
        QTest::keyClicks(w, tekst);
        Czekaj();
    }

    ScriptedPrompter prompter;
    std::unique_ptr<TTestHost> host;
};

// The reference service with its sample catalogue, the client signed in for the object's
// life; a data module made after it reads the catalogue tables from it.
class SerwisKatalogu {
public:
    SerwisKatalogu() {
        Czysc();
        ResetProgramState();
        TNetRequest::SetURL(service_.Url());
        UruchomKlienta();
        EXPECT_TRUE(Polacz(false));
        Zaloguj(*NetUser(), "Ola", "haslo-Ola", false, true);
    }
    ~SerwisKatalogu() {
        ZamknijKlienta();
        ShutdownHttpThreads();
        Czysc();
        ResetProgramState();
    }
    SerwisKatalogu(const SerwisKatalogu&) = delete;
    SerwisKatalogu& operator=(const SerwisKatalogu&) = delete;

private:
    static void Czysc() {
        TNetRequest::ResetConnectionSettings();
        SetNetErrorWindows(nullptr);
        SetNetRelogin(nullptr);
        SetNetWaiter(nullptr);
        SetNetSynchronizedNotifications(false);
        SetNetAsyncErrorHandler(nullptr);
        ResetNetCounters();
    }
    TServiceProcess service_;
};

}  // namespace lurax::test
