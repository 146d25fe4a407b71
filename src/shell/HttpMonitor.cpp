/*
 * Shows a small window with transfer speeds while network requests run long. Reports of requests
 * and bytes change counters and deadlines under one mutex, and each timer tick in
 * THttpMonitor::Krok compares those deadlines with the clock. The tick decides under the lock but
 * touches the window only after releasing it. Work on the timer or the window asked for by another
 * thread is queued to the GUI thread. The timer starts with the first request and keeps ticking
 * afterwards.
 */
#include "shell/HttpMonitor.h"

#include "core/CpLiteral.h"
#include "ui/platform/ext_Czekanie_qt.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace lurax {

namespace {

// A steady clock, so setting the system time can't move the show and hide deadlines.
std::int64_t Teraz() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool WatekGui(const QObject* o) { return QThread::currentThread() == o->thread(); }

// Runs the call on the object's thread: at once there, else queued.
template <class F>
void NaWatkuGui(QObject* o, F f) {
    // The queued call belongs to `o`, so Qt drops it if the object is destroyed first.
    if (WatekGui(o)) f();
    else QMetaObject::invokeMethod(o, std::move(f), Qt::QueuedConnection);
}

}  // namespace

// ---- The window

TNetProgressWindow::TNetProgressWindow(QWidget* mainWindow)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      main_(mainWindow) {
    setObjectName("NetProgressWindow");
    // Together with the no-focus flag this keeps the keyboard focus where the user is typing.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kSzerokosc, kWysokosc);
    UstawPredkosci(THttpMonitor::TekstPredkosci(0), THttpMonitor::TekstPredkosci(0));
}

void TNetProgressWindow::Krok() {
    zielona_ += krok_;
    // The step turns as the ball reaches an end, which keeps zielona_ within 0 to 8: from 7 it
    // goes to 8, then back to 7.
    if (zielona_ <= 0 || zielona_ >= 8) krok_ = -krok_;
    update();
}

void TNetProgressWindow::UstawPredkosci(const std::string& wysylanie, const std::string& odbior) {
    if (wysylanie == lewy_ && odbior == prawy_) return;
    lewy_ = wysylanie;
    prawy_ = odbior;
    update();
}

void TNetProgressWindow::Umiesc() {
    QRect obszar;
    if (main_) obszar = QRect(main_->mapToGlobal(QPoint(0, 0)), main_->size());
    else if (const QScreen* s = QGuiApplication::primaryScreen()) obszar = s->availableGeometry();
    // The 22 is half the window's height, so its centre lies on the three-quarter line. In an area
    // of 1000 by 800 at the origin it goes to x = 445, y = 578.
    move(obszar.left() + (obszar.width() - width()) / 2, obszar.top() + obszar.height() * 3 / 4 - 22);
}

QFont TNetProgressWindow::CzcionkaTytulu() {
    QFont tytul(QStringLiteral("Times New Roman"));
    tytul.setBold(true);
    const QString tekst = ToQ("Przesyłanie danych"_cpv);
    // The smallest size tried is 7, and it is kept even if the title is still too wide.
    for (int rozmiar = 15; rozmiar > 6; --rozmiar) {
        tytul.setPixelSize(rozmiar);
        if (QFontMetrics(tytul).horizontalAdvance(tekst) <= kSzerokosc - 4) break;
    }
    return tytul;
}

void TNetProgressWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(Qt::black);
    // The outline is drawn one pixel to the right of and below the rectangle's size, so without
    // the adjustment two edges would fall outside the window.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setFont(CzcionkaTytulu());
    p.drawText(QRect(0, 1, width(), 15), Qt::AlignCenter, ToQ("Przesyłanie danych"_cpv));
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 9; ++i) {
        p.setBrush(i == zielona_ ? QColor(0, 170, 0) : QColor(200, 0, 0));
        p.setPen(Qt::NoPen);
        // Balls stand 10 pixels apart; the last one starts at 90 and ends inside the 110 pixel
        // width.
        p.drawEllipse(QRect(10 + i * 10, 20, 7, 7));
    }
    QFont maly(QStringLiteral("Small Fonts"));
    maly.setPixelSize(10);
    p.setFont(maly);
    p.setPen(Qt::black);
    const int y = height() - 11;
    p.drawText(QRect(2, y, width() / 2 - 2, 10), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(lewy_));
    p.drawText(QRect(width() / 2, y, width() / 2 - 2, 10), Qt::AlignRight | Qt::AlignVCenter,
               QString::fromStdString(prawy_));
}

// ---- The monitor

THttpMonitor::THttpMonitor(QWidget* mainWindow, TZegar zegar)
    : main_(mainWindow), zegar_(zegar ? std::move(zegar) : TZegar(Teraz)), timer_(new QTimer(this)) {
    timer_->setInterval(kOkresKroku);
    connect(timer_, &QTimer::timeout, this, [this] { Krok(); });
    // The window matters most while the main thread waits for a long request.
    AllowInputDuringWaits(this, true);
}

THttpMonitor::~THttpMonitor() {
    // Withdraws the permission given in the constructor before the object goes away.
    AllowInputDuringWaits(this, false);
    // The window is created without a parent, so nothing else deletes it; a null pointer is fine
    // here.
    delete okno_.data();
}

void THttpMonitor::UruchomZegar() {
    NaWatkuGui(this, [this] {
        // A QTimer must be started on its own thread. An active one is left alone, because start()
        // would begin its interval again and frequent requests could keep putting off the tick.
        if (!timer_->isActive()) timer_->start();
    });
}

void THttpMonitor::RequestStarted() {
    {
        std::lock_guard lock(mutex_);
        const std::int64_t now = zegar_();
        // A pending deadline survives short gaps. A request at 0 sets it to 3000; if that ends at
        // 1000 and another starts at 1200, it stays 3000, so a chain of short requests brings up
        // the window too.
        if (liczba_ == 0 && now >= pokazanie_) pokazanie_ = now + kOpoznieniePokazania;
        ++liczba_;
        if (nastepnaProbka_ < 0) nastepnaProbka_ = now;
    }
    UruchomZegar();
}

void THttpMonitor::RequestEnded() {
    {
        std::lock_guard lock(mutex_);
        // The first test keeps an unmatched end from taking the count below zero. Only the last
        // end sets the hide time.
        if (liczba_ > 0 && --liczba_ == 0) ukrycie_ = zegar_() + kOpoznienieUkrycia;
    }
    QPointer<THttpMonitor> self(this);
    NaWatkuGui(this, [self] {
        if (self && self->okno_) self->okno_->Krok();
    });
}

void THttpMonitor::Suppress(bool on) {
    bool ukryj = false;
    {
        std::lock_guard lock(mutex_);
        // True only on the change to suppressed with the window marked as shown. Requests are
        // still counted meanwhile, and pokazanie_ is untouched, so Krok can show the window again
        // once suppression is lifted.
        ukryj = on && !wstrzymane_ && pokazane_;
        wstrzymane_ = on;
        if (ukryj) pokazane_ = false;
    }
    if (ukryj) {
        QPointer<THttpMonitor> self(this);
        NaWatkuGui(this, [self] {
            if (self) self->UkryjOkno();
        });
    }
}

void THttpMonitor::SocketStatus(int reason, std::int64_t value) {
    if (reason != kSocketRead && reason != kSocketWrite) return;
    // Bytes go into slot 0, the current interval, until Krok shifts the samples.
    std::lock_guard lock(mutex_);
    (reason == kSocketRead ? odczyt_ : zapis_)[0] += value;
}

bool THttpMonitor::Pokazane() const {
    std::lock_guard lock(mutex_);
    return pokazane_;
}

void THttpMonitor::Krok() {
    enum { Nic, Pokaz, Ukryj } co = Nic;
    bool probka = false, kulka = false;
    std::string wysylanie, odbior;
    {
        std::lock_guard lock(mutex_);
        const std::int64_t now = zegar_();
        const bool zajety = liczba_ > 0 && !wstrzymane_;
        // A new request within the half second makes `zajety` true, so the window stays up without
        // flicker.
        if (now >= ukrycie_ && pokazane_ && !zajety) {
            pokazane_ = false;
            co = Ukryj;
        } else if (now >= pokazanie_ && !pokazane_ && zajety) {
            pokazane_ = true;
            co = Pokaz;
        }
        // Samples are shifted even while the window is hidden, so its first figures already cover
        // the recent past.
        if (nastepnaProbka_ >= 0 && now >= nastepnaProbka_) {
            if (pokazane_) {
                probka = true;
                wysylanie = TekstPredkosci(Predkosc(zapis_));
                odbior = TekstPredkosci(Predkosc(odczyt_));
                kulka = odczyt_[0] + zapis_[0] > 4096;
            }
            // Runs from the oldest slot down, so each value is copied before it is overwritten;
            // the oldest drops out after 25 samples, or 5 seconds.
            for (int i = kProbki - 1; i > 0; --i) {
                odczyt_[i] = odczyt_[i - 1];
                zapis_[i] = zapis_[i - 1];
            }
            odczyt_[0] = zapis_[0] = 0;
            // Counted from the planned time, not from now, so late ticks don't add up: due at 1000
            // and run at 1030, the next is still 1200.
            nastepnaProbka_ += kOkresProbki;
            if (nastepnaProbka_ < now) nastepnaProbka_ = now + kOkresProbki;  // after a long stall
        }
    }
    if (co == Ukryj) UkryjOkno();
    if (co == Pokaz) PokazOkno();
    if (probka && okno_) {
        okno_->UstawPredkosci(wysylanie, odbior);
        if (kulka) okno_->Krok();
    }
}

void THttpMonitor::PokazOkno() {
    if (!okno_) okno_ = new TNetProgressWindow(main_);
    // Placed anew at each showing, since the main window may have moved.
    okno_->Umiesc();
    okno_->show();
}

void THttpMonitor::UkryjOkno() {
    if (okno_) okno_->hide();
}

double THttpMonitor::Predkosc(const std::array<std::int64_t, kProbki>& probki) {
    // Trailing zeros are cut so that a new transfer isn't averaged over time before it began;
    // zeros between samples still count. For 2048, 0, 4096 and then zeros, n is 3: 6 KB in 0.6 s
    // gives 10 KB/s.
    int n = kProbki;
    while (n > 0 && probki[n - 1] == 0) --n;
    if (n == 0) return 0;
    std::int64_t suma = 0;
    for (int i = 0; i < n; ++i) suma += probki[i];
    return static_cast<double>(suma) / 1024.0 / (n * 0.2);
}

std::string THttpMonitor::TekstPredkosci(double kbs) {
    char buf[32];
    // Rounded to whole numbers and padded to two places: 3.2 gives " 3 KB/s".
    std::snprintf(buf, sizeof buf, "%2.0f KB/s", kbs);
    return buf;
}

}  // namespace lurax
