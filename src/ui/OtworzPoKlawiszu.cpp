#include "ui/OtworzPoKlawiszu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

// Delivers a key as the window system does (shortcuts first, then the focus window). Qt's
// own exported entry, the one its test library types with.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods, const QString& text,
                                    bool autorep, ushort count);

namespace lurax {
namespace {

bool KluczowyKlawisz(QEvent::Type t) {
    return t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride;
}

// Installed on the application only while an opening waits or keys wait for their turn.
class TTrzymaneKlawisze final : public QObject {
public:
    static TTrzymaneKlawisze& Ja() {
        static QPointer<TTrzymaneKlawisze> ja;
        if (!ja) ja = new TTrzymaneKlawisze(qApp);
        return *ja;
    }

    void Otworz(QObject* kontekst, std::function<void()> otworz) {
        ++czeka_;
        Zainstaluj();
        QMetaObject::invokeMethod(
            this,
            [this, k = QPointer<QObject>(kontekst), otworz = std::move(otworz)] {
                --czeka_;
                if (k) Uruchom(otworz);
                else Dalej();
            },
            Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* odbiorca, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (t == QEvent::Show && !otwarcia_.empty() && odbiorca->isWidgetType() &&
            static_cast<QWidget*>(odbiorca)->isWindow()) {
            Dalej();  // a drop-down or a box of the opening may have the keyboard now
            return false;
        }
        if (!KluczowyKlawisz(t)) return false;
        if (puszczany_) {
            // The held key reached its window: it acts there as typed.
            if (t != QEvent::ShortcutOverride && odbiorca->isWindowType()) puszczany_ = false;
            return false;
        }
        if (!Trzyma()) return false;
        if (t == QEvent::ShortcutOverride) {
            // No shortcut acts ahead of its turn: the key comes as a plain press and is held.
            e->accept();
            return true;
        }
        // The window system's key comes to its window first, then to the focused control.
        if (!odbiorca->isWindowType() || !e->spontaneous()) return false;
        const auto& k = static_cast<const QKeyEvent&>(*e);
        kolejka_.push_back({t, k.key(), k.modifiers(), k.text(), k.isAutoRepeat(),
                            static_cast<ushort>(std::max(1, k.count())), static_cast<QWindow*>(odbiorca)});
        return true;
    }

private:
    struct TKlawisz {
        QEvent::Type Typ;
        int Kod;
        Qt::KeyboardModifiers Modyfikatory;
        QString Tekst;
        bool Powtorzony;
        ushort Ile;
        QPointer<QWindow> Okno;
    };
    // What held the keyboard when an opening began: a drop-down or box other than these is
    // what it opened.
    struct TPrzed {
        QPointer<QWidget> Popup, Modal;
    };

    explicit TTrzymaneKlawisze(QObject* rodzic) : QObject(rodzic) {}

    void Zainstaluj() {
        if (zainstalowany_) return;
        zainstalowany_ = true;
        qApp->installEventFilter(this);
    }

    void Uruchom(const std::function<void()>& otworz) {
        otwarcia_.push_back({QApplication::activePopupWidget(), QApplication::activeModalWidget()});
        // Also when it throws: the keys go on to what has the keyboard then.
        struct Koniec {
            TTrzymaneKlawisze& t;
            ~Koniec() {
                t.otwarcia_.pop_back();
                t.Dalej();
            }
        } koniec{*this};
        otworz();
    }

    // The latest opening has shown what takes the keys (a drop-down or a box), or has ended.
    bool Otwarte() const {
        if (otwarcia_.empty()) return true;
        const TPrzed& p = otwarcia_.back();
        QWidget* popup = QApplication::activePopupWidget();
        QWidget* modal = QApplication::activeModalWidget();
        return (popup && popup != p.Popup) || (modal && modal != p.Modal);
    }

    bool Trzyma() const { return czeka_ > 0 || !kolejka_.empty() || !Otwarte(); }

    void Dalej() {
        if (krokCzeka_) return;
        krokCzeka_ = true;
        QMetaObject::invokeMethod(
            this, [this] { Krok(); }, Qt::QueuedConnection);
    }

    // One key a step, so that a key that opens something hands the next keys to it.
    void Krok() {
        krokCzeka_ = false;
        if (czeka_ > 0 || !Otwarte()) return;  // the opening hands them on once it has opened
        if (kolejka_.empty()) {
            if (otwarcia_.empty() && zainstalowany_) {
                zainstalowany_ = false;
                qApp->removeEventFilter(this);
            }
            return;
        }
        TKlawisz k = std::move(kolejka_.front());
        kolejka_.pop_front();
        Dalej();
        QWindow* cel = Cel(k.Okno);
        if (!cel) return;
        puszczany_ = true;
        qt_handleKeyEvent(cel, k.Typ, k.Kod, k.Modyfikatory, k.Tekst, k.Powtorzony, k.Ile);
        puszczany_ = false;
    }

    // The window that would take a key typed now: a box shown but not yet made active by the
    // window manager takes it rather than the window it blocks.
    static QWindow* Cel(QWindow* okno) {
        QWindow* f = QGuiApplication::focusWindow();
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && !QApplication::activePopupWidget() && modal->windowHandle() &&
            (!f || QApplication::activeWindow() != modal))
            return modal->windowHandle();
        return f ? f : okno;
    }

    int czeka_ = 0;  // openings asked for, not yet run
    std::vector<TPrzed> otwarcia_;
    std::deque<TKlawisz> kolejka_;
    bool zainstalowany_ = false;
    bool krokCzeka_ = false;
    bool puszczany_ = false;
};

}  // namespace

void OtworzPoKlawiszu(QObject* kontekst, std::function<void()> otworz) {
    TTrzymaneKlawisze::Ja().Otworz(kontekst, std::move(otworz));
}

}  // namespace lurax
