// What the program tells its child windows goes through the main window: idle time (the
// estimate windows' autosave), the program's activation and deactivation, and a click outside
// a window that closes on one (the frameless dialogs). The main window is the real one, with
// the application's idle dispatcher and state signal.
#include "shell/uMain.h"

#include "core/Katalogi.h"
#include "shell/Ustawienia.h"
#include "support/LurFormFixture.h"
#include "support/TempDir.h"
#include "ui/vcl/LurApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>

#include <cstdlib>

namespace lurax {
namespace {

class TSluchacz : public TLurForm {
public:
    int idle = 0, aktywacje = 0, dezaktywacje = 0;
    void AppIdle() override { ++idle; }
    void AppActivate() override { ++aktywacje; }
    void AppDeactivate() override { ++dezaktywacje; }
};

class OknaPotomne : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        KatalogExe = exe.Path() + "/";
        UstawKatalogi();
        UstawieniaDomyslne();
        main = new TMainForm(QRect(0, 0, 1280, 1024), QSize(1280, 1024));
        main->OnStart = [](TMainForm&, int) {};
        main->setGeometry(0, 0, 1000, 700);
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        QCoreApplication::sendPostedEvents();
    }
    void TearDown() override {
        delete main;
        ZwolnijKatalogi();
        UstawieniaDomyslne();
        unsetenv("XDG_CONFIG_HOME");
    }
    TSluchacz* Okno(QRect r) {
        auto* f = TLurForm::Create<TSluchacz>(main);
        f->setGeometry(r);
        f->show();
        QCoreApplication::sendPostedEvents();
        return f;
    }
    test::TempDir config, exe;
    TMainForm* main = nullptr;
};

TEST_F(OknaPotomne, IdleActivationAndOutsideClicksReachTheChildren) {
    TSluchacz* a = Okno(QRect(10, 10, 300, 200));
    TSluchacz* b = Okno(QRect(400, 10, 300, 200));

    LurApplication::Instance()->Idle().RunIdleNow();
    EXPECT_EQ(a->idle, 1);
    EXPECT_EQ(b->idle, 1);

    QMetaObject::invokeMethod(qApp, "applicationStateChanged", Q_ARG(Qt::ApplicationState, Qt::ApplicationInactive));
    QMetaObject::invokeMethod(qApp, "applicationStateChanged", Q_ARG(Qt::ApplicationState, Qt::ApplicationActive));
    for (TSluchacz* f : {a, b}) {
        EXPECT_EQ(f->dezaktywacje, 1);
        EXPECT_EQ(f->aktywacje, 1);
    }

    // The front window closes on a click outside it, not on one inside it; a window without
    // the flag stays whatever the click.
    main->ActivateChild(b);
    b->CloseOnOutsideClick = true;
    QPointer<TSluchacz> front(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(20, 20));
    QCoreApplication::sendPostedEvents();
    ASSERT_FALSE(front.isNull());
    EXPECT_TRUE(front->isVisible());
    QWidget* klient = main->ClientPanel();
    const QPoint poza(500, klient->height() - 20);
    ASSERT_FALSE(b->geometry().contains(b->parentWidget()->mapFromGlobal(klient->mapToGlobal(poza))));
    QTest::mouseClick(klient, Qt::LeftButton, {}, poza);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(front.isNull() || !front->isVisible());
    ASSERT_FALSE(QPointer<TSluchacz>(a).isNull());
    EXPECT_TRUE(a->isVisible());
}

// A dialog over the window that opened it (blocked meanwhile) closes on a click into that
// window: the blocked window drops the click only after the dialog saw it.
TEST_F(OknaPotomne, ADialogClosesOnAClickIntoTheBlockedWindowBehindIt) {
    TSluchacz* a = Okno(QRect(10, 10, 600, 400));
    auto* d = TLurForm::Create<TSluchacz>(a);
    d->setGeometry(QRect(20, 20, 200, 100));
    d->CloseOnOutsideClick = true;
    d->show();
    main->ActivateChild(d);
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(a->Blocked());
    QPointer<TSluchacz> dialog(d);
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(500, 350));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    EXPECT_FALSE(a->Blocked());
}

}  // namespace
}  // namespace lurax
