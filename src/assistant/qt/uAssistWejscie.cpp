#include "assistant/qt/uAssistWejscie.h"

#include "core/ext_Czekanie.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>

namespace lurax {
namespace {

constexpr bool TeSameKlawisze() {
    const std::pair<int, int> pary[] = {{akEscape, Qt::Key_Escape}, {akLeft, Qt::Key_Left},       {akF1, Qt::Key_F1},
                                        {akShift, Qt::Key_Shift},   {akControl, Qt::Key_Control}, {akAlt, Qt::Key_Alt},
                                        {akTab, Qt::Key_Tab},       {akEnter, Qt::Key_Return},    {akEnd, Qt::Key_End}};
    for (const auto& [a, b] : pary)
        if (a != b) return false;
    return true;
}
static_assert(TeSameKlawisze(), "the playback's key numbers are the window kit's");

bool KursorSystemowy() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

qint64 TerazMs() {
    static QElapsedTimer t;
    if (!t.isValid()) t.start();
    return t.elapsed();
}

// A drawn arrow standing in for the pointer.
class TWskaznik final : public QWidget {
public:
    TWskaznik()
        : QWidget(nullptr,
                  Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFixedSize(13, 20);
        QPainterPath p;
        p.moveTo(0, 0);
        p.lineTo(0, 16);
        p.lineTo(4, 12);
        p.lineTo(7, 19);
        p.lineTo(9, 18);
        p.lineTo(6, 11);
        p.lineTo(12, 11);
        p.closeSubpath();
        ksztalt_ = p;
        setMask(QRegion(p.toFillPolygon().toPolygon()).united(QRect(0, 0, 2, 2)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillPath(ksztalt_, Qt::white);
        p.setPen(Qt::black);
        p.drawPath(ksztalt_);
    }

private:
    QPainterPath ksztalt_;
};

Qt::MouseButton PrzyciskQt(unsigned p) {
    return p == kfPrawy ? Qt::RightButton : p == kfSrodkowy ? Qt::MiddleButton : Qt::LeftButton;
}

}  // namespace

TAssistWejscieQt::TAssistWejscieQt(QObject* kontekst) : kontekst_(kontekst) {
    const QPoint p = QCursor::pos();
    x_ = p.x();
    y_ = p.y();
    czasPodwojnego_ = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    odlegloscPodwojnego_ = QGuiApplication::styleHints()->mouseDoubleClickDistance();
}

TAssistWejscieQt::~TAssistWejscieQt() { delete wskaznik_.data(); }

bool TAssistWejscieQt::ProgramAktywny() {
    const QString platforma = QGuiApplication::platformName();
    if (platforma == QLatin1String("offscreen") || platforma == QLatin1String("minimal")) return true;
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void TAssistWejscieQt::UstawKursor(TPunktAsysty p) {
    x_ = p.x;
    y_ = p.y;
    {
        std::lock_guard<std::mutex> lk(mutex_);
        ostatnie_.push_back({p.x, p.y});
        if (ostatnie_.size() > 4096) ostatnie_.pop_front();
    }
    QMetaObject::invokeMethod(
        kontekst_.data(),
        [this, p] {
            DostarczKursor({p.x, p.y});
        },
        Qt::QueuedConnection);
}

void TAssistWejscieQt::Klawisz(int kod, const std::string& tekst, bool wcisniety) {
    DoKolejki([this, kod, tekst, wcisniety] { DostarczKlawisz(kod, tekst, wcisniety); });
}

void TAssistWejscieQt::Przycisk(unsigned przycisk, bool wcisniety) {
    DoKolejki([this, przycisk, wcisniety] { DostarczPrzycisk(przycisk, wcisniety); });
}

void TAssistWejscieQt::DoKolejki(std::function<void()> dostawa) {
    {
        std::lock_guard<std::mutex> lk(mutex_);
        kolejka_.push_back(std::move(dostawa));
    }
    QMetaObject::invokeMethod(
        kontekst_.data(), [this] { Oproznij(); }, Qt::QueuedConnection);
}

// A delivery may itself start a wait or a dialog's loop; the calls posted meanwhile find the
// queue's next entry and go on with it only when no wait is running.
void TAssistWejscieQt::Oproznij() {
    for (;;) {
        if (MainThreadWaiting()) {
            if (!ponowienie_) {
                ponowienie_ = true;
                QTimer::singleShot(20, kontekst_.data(), [this] {
                    ponowienie_ = false;
                    Oproznij();
                });
            }
            return;
        }
        std::function<void()> dostawa;
        {
            std::lock_guard<std::mutex> lk(mutex_);
            if (kolejka_.empty()) return;
            dostawa = std::move(kolejka_.front());
            kolejka_.pop_front();
        }
        dostawa();
    }
}

void TAssistWejscieQt::RuchUzytkownika(QPoint g) {
    {
        std::lock_guard<std::mutex> lk(mutex_);
        for (const QPoint& p : ostatnie_)
            if (p == g) return;
        ostatnie_.clear();
    }
    x_ = g.x();
    y_ = g.y();
}

void TAssistWejscieQt::UstawOknoKlawiatury(QWidget* okno) { oknoKlawiatury_ = okno; }

void TAssistWejscieQt::UkryjWskaznik() {
    if (wskaznik_) wskaznik_->hide();
}

void TAssistWejscieQt::PrzesunTeraz(QPoint p) {
    x_ = p.x();
    y_ = p.y();
    DostarczKursor(p);
}

// The position the threads compare was set when the step was handed over: a delivery that
// comes later must not put an older one back.
void TAssistWejscieQt::DostarczKursor(QPoint p) {
    if (KursorSystemowy()) {
        QCursor::setPos(p);
        return;
    }
    if (!wskaznik_) wskaznik_ = new TWskaznik;
    // Just beside the point, so that the point itself stays on the widget under it.
    wskaznik_->move(p + QPoint(1, 1));
    wskaznik_->show();
    wskaznik_->raise();
}

void TAssistWejscieQt::DostarczKlawisz(int kod, const std::string& tekst, bool wcisniety) {
    const Qt::KeyboardModifier mod = kod == Qt::Key_Shift     ? Qt::ShiftModifier
                                     : kod == Qt::Key_Control ? Qt::ControlModifier
                                     : kod == Qt::Key_Alt     ? Qt::AltModifier
                                                              : Qt::NoModifier;
    if (mod != Qt::NoModifier) modyfikatory_ = wcisniety ? (modyfikatory_ | mod) : (modyfikatory_ & ~unsigned(mod));
    if (!ProgramAktywny()) return;
    // Keys are for the program's windows, never the assistant's own: while the activation of
    // the window an action focused is still on its way, they go to that window's focus.
    auto* asystent = qobject_cast<QWidget*>(kontekst_.data());
    auto nasz = [asystent](QWidget* w) { return w && (!asystent || (w != asystent && !asystent->isAncestorOf(w))); };
    QWidget* cel = QApplication::focusWidget();
    if (!nasz(cel) && oknoKlawiatury_)
        cel = oknoKlawiatury_->focusWidget() ? oknoKlawiatury_->focusWidget() : oknoKlawiatury_.data();
    if (!nasz(cel)) cel = QApplication::activeWindow();
    if (!nasz(cel)) return;
    Qt::KeyboardModifiers m(modyfikatory_);
    // A character typed with AltGr reaches the widget as the character, as the keyboard gives it.
    if (!tekst.empty() && (m & Qt::ControlModifier) && (m & Qt::AltModifier))
        m &= ~(Qt::ControlModifier | Qt::AltModifier);
    QKeyEvent e(wcisniety ? QEvent::KeyPress : QEvent::KeyRelease, kod, m, ToQ(tekst));
    QCoreApplication::sendEvent(cel, &e);
}

// A press makes its window the active one and the keys that follow go there, as under the
// user's hand: the user who started the lesson last clicked the assistant, which keeps the
// activation (and with it the keyboard) while the played click only sends events.
void TAssistWejscieQt::Aktywuj(QWidget* okno) {
    auto* asystent = qobject_cast<QWidget*>(kontekst_.data());
    if (!okno || okno == asystent || (okno->windowFlags() & Qt::WindowType_Mask) == Qt::Popup) return;
    oknoKlawiatury_ = okno;
    okno->activateWindow();
}

void TAssistWejscieQt::DostarczPrzycisk(unsigned przycisk, bool wcisniety) {
    const QPoint g(x_.load(), y_.load());
    const Qt::MouseButton b = PrzyciskQt(przycisk);
    if (wcisniety) przyciski_ |= b;
    else przyciski_ &= ~unsigned(b);
    if (!ProgramAktywny()) return;
    QWidget* w = wcisniety ? QApplication::widgetAt(g) : cel_.data();
    if (!w && !wcisniety) w = QApplication::widgetAt(g);
    if (!w || w == wskaznik_) return;
    QEvent::Type typ = wcisniety ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease;
    if (wcisniety) {
        const qint64 teraz = TerazMs();
        if (ostatniNacisk_ >= 0 && teraz - ostatniNacisk_ < czasPodwojnego_ &&
            (g - miejsceNacisku_).manhattanLength() <= odlegloscPodwojnego_) {
            typ = QEvent::MouseButtonDblClick;
            ostatniNacisk_ = -1;
        } else {
            ostatniNacisk_ = teraz;
        }
        miejsceNacisku_ = g;
        cel_ = w;
        Aktywuj(w->window());
    }
    QMouseEvent e(typ, w->mapFromGlobal(QPointF(g)), QPointF(g), b, Qt::MouseButtons(przyciski_),
                  Qt::KeyboardModifiers(modyfikatory_));
    QCoreApplication::sendEvent(w, &e);
}

}  // namespace lurax
