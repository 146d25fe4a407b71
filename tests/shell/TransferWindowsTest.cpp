// The transfer monitor with its progress window (driven by a test clock) and the error
// window that asks whether to repeat an exchange, also when the question comes from a
// worker thread.
#include "shell/HttpMonitor.h"
#include "shell/NetErrorWindow.h"

#include "core/CpLiteral.h"
#include "net/net.h"
#include "net/net_Monitor.h"
#include "support/ServiceProcess.h"
#include "net/net_Thread.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <cstdlib>
#include <thread>
#include <utility>

namespace lurax {
namespace {

class MonitorTest : public ::testing::Test {
protected:
    // Steps the monitor every 100 ms up to the time `until`; returns when the window
    // appeared and disappeared on the way (-1: not).
    void RunTo(std::int64_t until) {
        while (now < until) {
            now += 100;
            monitor.Krok();
            const bool shown = monitor.Pokazane();
            if (shown && shownAt < 0) shownAt = now;
            if (!shown && shownAt >= 0 && hiddenAt < 0) hiddenAt = now;
        }
    }
    std::int64_t now = 0, shownAt = -1, hiddenAt = -1;
    THttpMonitor monitor{nullptr, [this] { return now; }};
};

TEST_F(MonitorTest, ShortRequestsShowNothingLongOnesFromTheThirdSecond) {
    monitor.RequestStarted();
    RunTo(2000);
    monitor.RequestEnded();
    RunTo(4000);
    EXPECT_EQ(shownAt, -1);
    EXPECT_EQ(monitor.Okno(), nullptr);  // made on the first show only

    monitor.RequestStarted();  // at 4000
    RunTo(9000);
    monitor.RequestEnded();
    RunTo(11000);
    EXPECT_EQ(shownAt, 7000);
    EXPECT_EQ(hiddenAt, 9500);
    ASSERT_NE(monitor.Okno(), nullptr);
    EXPECT_FALSE(monitor.Okno()->isVisible());
}

TEST_F(MonitorTest, OverlappingRequestsKeepOneWindowUntilHalfASecondAfterTheLast) {
    monitor.RequestStarted();
    RunTo(1000);
    monitor.RequestStarted();
    RunTo(4000);
    monitor.RequestEnded();
    RunTo(6000);
    EXPECT_EQ(shownAt, 3000);
    EXPECT_EQ(hiddenAt, -1);
    monitor.RequestEnded();
    RunTo(7000);
    EXPECT_EQ(hiddenAt, 6500);
}

TEST_F(MonitorTest, AnErrorWindowSuppressesTheProgressWindow) {
    monitor.RequestStarted();
    RunTo(3500);
    ASSERT_TRUE(monitor.Pokazane());
    monitor.Suppress(true);
    EXPECT_FALSE(monitor.Pokazane());  // at once, not at the next step
    EXPECT_FALSE(monitor.Okno()->isVisible());
    RunTo(6000);
    EXPECT_FALSE(monitor.Pokazane());
    monitor.Suppress(false);
    RunTo(6200);
    EXPECT_TRUE(monitor.Pokazane());
    monitor.RequestEnded();
}

TEST_F(MonitorTest, SpeedsAreShownFromTheSamplesAndTheBallMovesWithTraffic) {
    monitor.RequestStarted();
    RunTo(3000);
    ASSERT_TRUE(monitor.Pokazane());
    const int ball = monitor.Okno()->ZielonaKula();
    monitor.SocketStatus(kSocketRead, 4096);
    monitor.SocketStatus(kSocketWrite, 1024);
    monitor.SocketStatus(99, 1 << 20);  // other reasons do not count
    RunTo(3200);
    EXPECT_EQ(monitor.Okno()->Odbior(), "20 KB/s");  // 4 KB over 0.2 s
    EXPECT_EQ(monitor.Okno()->Wysylanie(), " 5 KB/s");
    EXPECT_NE(monitor.Okno()->ZielonaKula(), ball);
    monitor.RequestEnded();
}

TEST(MonitorSpeed, OverTheSamplesUpToTheOldestWithTraffic) {
    std::array<std::int64_t, THttpMonitor::kProbki> s{};
    EXPECT_EQ(THttpMonitor::TekstPredkosci(THttpMonitor::Predkosc(s)), " 0 KB/s");
    s[0] = 1024;
    EXPECT_DOUBLE_EQ(THttpMonitor::Predkosc(s), 5.0);
    s[4] = 1024;  // five samples: one second
    EXPECT_DOUBLE_EQ(THttpMonitor::Predkosc(s), 2.0);
    s.fill(0);
    s[24] = 5 * 1024;  // the oldest sample: five seconds
    EXPECT_DOUBLE_EQ(THttpMonitor::Predkosc(s), 1.0);
}

TEST(NetErrorWindow, OnlyItsTwoButtonsEndItAndItSuppressesTheMonitor) {
    for (const bool retry : {true, false}) {
        TNetErrorWindow w("Błąd komunikacji z serwerem!\r[111: Connection refused]"_cp, "nagłówek"_cp, "stopka");
        bool suppressed = false;
        test::ModalGuard guard;
        test::WhenModal<TNetErrorWindow>([&](TNetErrorWindow* d) {
            suppressed = NetCounters().suppressed;
            if (const char* dir = std::getenv("LURAX_SHOTS_DIR"))
                d->grab().save(QString::fromUtf8(dir) + "/net-error-window.png");
            d->reject();  // Esc and the close box do nothing
            EXPECT_TRUE(d->isVisible());
            (retry ? d->btnPonow : d->btnAnuluj)->click();
        });
        EXPECT_EQ(w.ShowForItem(nullptr), retry);
        EXPECT_TRUE(suppressed);
        EXPECT_FALSE(NetCounters().suppressed);
        EXPECT_FALSE(w.windowFlags() & Qt::WindowSystemMenuHint);
    }
}

TEST(NetErrorWindow, AQuestionFromAWorkerThreadIsAskedOnTheGuiThread) {
    TNetErrorWindows windows(qApp);
    THttpThreadItem item(nullptr, false);
    item.SocketFailure = true;
    item.ErrorCode = 111;
    item.ErrorText = "Connection refused";
    std::string caption, message;
    test::ModalGuard guard;
    // The window appears once the worker's question reaches the GUI thread.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = dynamic_cast<TNetErrorWindow*>(QApplication::activeModalWidget());
        if (!d) return;
        poll.stop();
        caption = d->windowTitle().toStdString();
        message = d->lblMessage->text().toStdString();
        d->btnPonow->click();
    });
    poll.start(20);
    std::atomic<int> answer{-1};
    std::thread worker([&] { answer = windows.AskRetryConnection(item) ? 1 : 0; });
    while (answer < 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    worker.join();
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(caption, "Błąd komunikacji z serwerem!   [?]");
    EXPECT_EQ(message, "Błąd komunikacji z serwerem!\n[111: Connection refused]");
}

// One lost connection is one question: after "Anuluj" the next failures give up without a
// window, marked as shown, until the user presses a key or a button; then they ask again.
TEST(NetErrorWindow, AfterAnulujTheLossIsAskedAgainOnlyOnceTheUserActs) {
    TNetErrorWindows windows(qApp);
    int asked = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = dynamic_cast<TNetErrorWindow*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        ++asked;
        d->btnAnuluj->click();
    });
    poll.start(20);
    test::ModalGuard guard;
    auto zapytaj = [&] {
        THttpThreadItem item(nullptr, false);
        item.SocketFailure = true;
        item.ErrorCode = 7;
        item.ErrorText = "Couldn't connect to server";
        const bool ponow = windows.AskRetryConnection(item);
        return std::pair{ponow, item.FailureShown};
    };
    EXPECT_EQ(zapytaj(), std::pair(false, true));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(zapytaj(), std::pair(false, true));  // a window refreshing behind: no second window
    EXPECT_EQ(asked, 1);
    QWidget w;
    QTest::keyRelease(&w, Qt::Key_A);
    QTest::mouseMove(&w, QPoint(5, 5));
    EXPECT_EQ(zapytaj(), std::pair(false, true));  // neither a release nor a move is an action
    EXPECT_EQ(asked, 1);
    QTest::keyClick(&w, Qt::Key_A);
    EXPECT_EQ(zapytaj(), std::pair(false, true));
    EXPECT_EQ(asked, 2);
}

TEST(NetErrorWindow, AFailedAnswerWhileTheMainThreadWaitsAsksThroughTheWindow) {
    test::TServiceProcess service;
    TNetRequest::ResetConnectionSettings();
    TNetRequest::SetURL(service.Url());
    TNetErrorWindows windows(qApp);
    SetNetErrorWindows(&windows);
    service.Fault("hello;status=500;body=Awaria");
    std::string caption;
    std::atomic<int> asked{0};
    std::atomic<bool> done{false};
    // The main thread waits for the request: a real click on the window must get through
    // the wait (timers of the test would not: the wait drops them).
    std::atomic<bool> forced{false};
    const auto start = std::chrono::steady_clock::now();
    std::thread user([&] {
        while (!done) {
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    auto* d = dynamic_cast<TNetErrorWindow*>(QApplication::activeModalWidget());
                    if (!d || !d->isVisible()) return;
                    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(8)) {
                        forced = true;  // the clicks never got through: end the window without them
                        d->done(0);
                        return;
                    }
                    ++asked;
                    caption = d->windowTitle().toStdString();
                    QTest::mouseClick(asked == 1 ? d->btnPonow : d->btnAnuluj,
                                      Qt::LeftButton);  // once more, then give up
                },
                Qt::BlockingQueuedConnection);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
    });
    TNetRequest r("hello");
    r.AddField("hello", "1");
    EXPECT_THROW(r.Execute(), ENetServError);
    done = true;
    user.join();
    EXPECT_FALSE(forced);
    SetNetErrorWindows(nullptr);
    TNetRequest::ResetConnectionSettings();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(service.Count("hello"), 2);
    EXPECT_EQ(caption, "Błąd komunikacji z serwerem!   [hello]");
}

TEST(MonitorWait, TheProgressWindowShowsWhileTheMainThreadWaitsForALongRequest) {
    test::TServiceProcess service;
    TNetRequest::ResetConnectionSettings();
    TNetRequest::SetURL(service.Url());
    THttpMonitor monitor(nullptr);
    SetNetTransferMonitor(&monitor);
    service.Fault("hello;delay=3600");
    TNetRequest r("hello");
    r.AddField("hello", "1");
    r.Execute();
    SetNetTransferMonitor(nullptr);
    TNetRequest::ResetConnectionSettings();
    ASSERT_NE(monitor.Okno(), nullptr);  // made when it was first shown, during the wait
    EXPECT_TRUE(monitor.Pokazane());     // and still up: it hides half a second after the end
}

// The title is drawn whole: nothing of it reaches the columns just inside the frame, where a
// title wider than the window would be cut at both ends.
TEST(TransferWindowTest, TheWholeTitleFitsInsideTheFrame) {
    TNetProgressWindow okno(nullptr);
    QImage obraz(okno.size(), QImage::Format_RGB32);
    okno.render(&obraz);
    const QColor tlo = okno.palette().window().color();
    std::string przyRamce;
    for (int y = 2; y < 16; ++y)
        for (int x : {1, 2, okno.width() - 3, okno.width() - 2})
            if (obraz.pixelColor(x, y) != tlo) przyRamce += " " + std::to_string(x) + "," + std::to_string(y);
    EXPECT_EQ(przyRamce, "");
}

}  // namespace
}  // namespace lurax
