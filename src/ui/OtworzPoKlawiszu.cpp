#include "ui/OtworzPoKlawiszu.h"

#include "core/ext_Czekanie.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

namespace lurax {
namespace {

// The keys are kept by the wait pump, the one queue of keys typed ahead, so that they keep
// their order with those a wait keeps meanwhile; this only says how long.
class TOtwarcia final : public QObject {
public:
    static TOtwarcia& Ja() {
        static QPointer<TOtwarcia> ja;
        if (!ja) ja = new TOtwarcia(qApp);
        return *ja;
    }

    void Otworz(QObject* kontekst, std::function<void()> otworz) {
        ++czeka_;
        Uaktualnij();
        QMetaObject::invokeMethod(
            this,
            [this, k = QPointer<QObject>(kontekst), otworz = std::move(otworz)] {
                --czeka_;
                if (k) Uruchom(otworz);
                Uaktualnij();
            },
            Qt::QueuedConnection);
    }

    void DoZamkniecia(QObject* okno) {
        ++czeka_;
        Uaktualnij();
        // What the destructor opened is asked for by now, and holds the keys on by itself.
        connect(okno, &QObject::destroyed, this, [this] {
            --czeka_;
            Uaktualnij();
        });
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // A drop-down or a box of the opening may have the keyboard now; it is registered as
        // the active one once its showing is over.
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            QMetaObject::invokeMethod(
                this, [this] { Uaktualnij(); }, Qt::QueuedConnection);
        return false;
    }

private:
    // What held the keyboard when an opening began: a drop-down or box other than these is
    // what it opened.
    struct TPrzed {
        QPointer<QWidget> Popup, Modal;
    };

    explicit TOtwarcia(QObject* rodzic) : QObject(rodzic) {}

    void Uruchom(const std::function<void()>& otworz) {
        if (otwarcia_.empty()) qApp->installEventFilter(this);
        otwarcia_.push_back({QApplication::activePopupWidget(), QApplication::activeModalWidget()});
        // Also when it throws: the keys go on to what has the keyboard then.
        struct Koniec {
            TOtwarcia& t;
            ~Koniec() {
                t.otwarcia_.pop_back();
                if (t.otwarcia_.empty()) qApp->removeEventFilter(&t);
                t.Uaktualnij();
            }
        } koniec{*this};
        otworz();
    }

    // The latest opening has shown what takes the keys (a drop-down or a box), or none runs.
    bool Otwarte() const {
        if (otwarcia_.empty()) return true;
        const TPrzed& p = otwarcia_.back();
        QWidget* popup = QApplication::activePopupWidget();
        QWidget* modal = QApplication::activeModalWidget();
        return (popup && popup != p.Popup) || (modal && modal != p.Modal);
    }

    void Uaktualnij() {
        const bool trzymaj = czeka_ > 0 || !Otwarte();
        if (trzymaj == trzyma_) return;
        trzyma_ = trzymaj;
        WaitPump().HoldKeys(trzymaj);
    }

    int czeka_ = 0;  // openings asked for, not yet run, and windows closed, not yet gone
    std::vector<TPrzed> otwarcia_;
    bool trzyma_ = false;
};

}  // namespace

void OtworzPoKlawiszu(QObject* kontekst, std::function<void()> otworz) {
    TOtwarcia::Ja().Otworz(kontekst, std::move(otworz));
}

void KlawiszeDoZamkniecia(QObject* okno) {
    if (okno) TOtwarcia::Ja().DoZamkniecia(okno);
}

void KlawiszPoKlawiszu(QWidget* cel, int klawisz) {
    OtworzPoKlawiszu(cel, [cel, klawisz] {
        QKeyEvent e(QEvent::KeyPress, klawisz, Qt::NoModifier);
        QCoreApplication::sendEvent(cel, &e);
    });
}

}  // namespace lurax
