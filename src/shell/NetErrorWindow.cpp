/*
 * Asks the user whether to repeat a failed exchange and brings the answer back to the asking
 * thread. AskRetryConnection and AskRetryTechBreak both end in Zapytaj, which builds the window on
 * the GUI thread and runs ShowForItem. That ties the window to the request, so releasing the
 * request closes the window as if the user had given up. The count of open questions and the note
 * that the user gave up are kept on the GUI thread, so they need no lock.
 */
#include "shell/NetErrorWindow.h"

#include "core/CpLiteral.h"
#include "core/MainThread.h"
#include "ui/platform/ext_Czekanie_qt.h"
#include "net/net.h"
#include "net/net_Monitor.h"
#include "net/net_Thread.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace lurax {

namespace {

QFont Czcionka(const char* face, int px, bool bold) {
    QFont f{QString::fromLatin1(face)};
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

const std::string kNapis = "Błąd komunikacji z serwerem!"_cp;

}  // namespace

TNetErrorWindow::TNetErrorWindow(const std::string& message, const std::string& header, const std::string& footer,
                                 QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("NetErrorWindow");
    setWindowTitle(ToQ(kNapis));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(10, 10, 10, 10);
    v->setSpacing(0);
    // Adds a label below what is already there and returns it. A gap of 0 adds no spacing, so the
    // first label sits right at the margin.
    auto etykieta = [&](const std::string& text, const QFont& font, int odstep) {
        auto* l = new QLabel(ToQLinie(text), this);
        l->setTextFormat(Qt::PlainText);
        l->setFont(font);
        if (odstep) v->addSpacing(odstep);
        v->addWidget(l);
        return l;
    };
    if (!header.empty()) lblHeader = etykieta(header, Czcionka("Verdana", 14, false), 0);
    lblMessage = etykieta(message, Czcionka("Times New Roman", 18, true), lblHeader ? 5 : 0);
    lblMessage->setObjectName("lblMessage");
    if (!footer.empty()) {
        lblFooter = etykieta(footer, Czcionka("Verdana", 14, false), 15);
        lblFooter->setContentsMargins(1, 0, 0, 0);
    }
    v->addSpacing(10);
    auto* h = new QHBoxLayout;
    h->setSpacing(15);
    btnPonow = new QPushButton(ToQ("Ponów"_cpv), this);
    btnAnuluj = new QPushButton(ToQ("Anuluj"_cpv), this);
    btnPonow->setObjectName("btnPonow");
    btnAnuluj->setObjectName("btnAnuluj");
    for (QPushButton* b : {btnPonow, btnAnuluj}) {
        b->setFont(Czcionka("Verdana", 16, true));
        const QFontMetrics fm(b->font());
        // Measured in the button's own font, so the font must be set first. A caption 60 pixels
        // wide gives a button 100 pixels wide.
        b->setFixedSize(fm.horizontalAdvance(b->text()) + 40, fm.height() + 8);
        h->addWidget(b);
    }
    h->addStretch();
    v->addLayout(h);
    // done() is called directly because reject() is overridden to do nothing; 1 and 0 become the
    // result of exec() in ShowForItem.
    connect(btnPonow, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnAnuluj, &QPushButton::clicked, this, [this] { done(0); });
    btnPonow->setDefault(true);
    v->setSizeConstraint(QLayout::SetFixedSize);
}

bool TNetErrorWindow::ShowForItem(THttpThreadItem* item) {
    // The release callback may run after this window is gone, so it holds a guarded pointer and
    // tests it on the GUI thread.
    QPointer<TNetErrorWindow> self(this);
    if (item)
        item->SetOpenWindow([self] {
            // A release may come from any thread: the window is closed on its own.
            QMetaObject::invokeMethod(
                qApp,
                [self] {
                    if (self) self->done(0);
                },
                Qt::QueuedConnection);
        });
    NetMonitor().Suppress(true);
    // The thread that sent the request may be the GUI thread itself, waiting for the worker
    // that asks: the window takes input even then.
    AllowInputDuringWaits(this, true);
    WaitPump().DropTypedAhead();  // no key typed before the question may answer it
    // Puts back the input rule, the monitor and the item's callback on every way out of exec(), an
    // exception included.
    struct Restore {
        TNetErrorWindow* w;
        THttpThreadItem* item;
        ~Restore() {
            AllowInputDuringWaits(w, false);
            NetMonitor().Suppress(false);
            if (item) item->ClearOpenWindow();
        }
    } restore{this, item};
    return exec() != 0;
}

std::string NapisBleduPolaczenia(const THttpThreadItem& item) {
    // The item's own copy: the request may be let go while the window is open.
    return kNapis + "   [" + (item.Command().empty() ? std::string("?") : item.Command()) + "]";
}

// A socket failure is described by its code and text alone; a service failure carries the
// service's own code as well.
std::string TekstBleduProby(const THttpThreadItem& item) {
    if (item.SocketFailure) return ENetSockError(item.ErrorCode, item.ErrorText).Message();
    return ENetServError(item.ErrorCode, item.ServiceErrorCode, item.ErrorText).Message();
}

bool TNetErrorWindows::Zapytaj(THttpThreadItem& item, const std::string& caption, const std::string& message,
                               const std::string& header, const std::string& footer) {
    // Filled in by reference from the GUI thread, which relies on Synchronize returning only after
    // the question has been answered.
    bool wynik = false;
    // The owner may be deleted while a worker's question waits for its turn; the window is then
    // made without a parent.
    QPointer<QWidget> owner(owner_);
    auto pytanie = [&] {
        TNetErrorWindow w(message, header, footer, owner);
        w.setWindowTitle(ToQ(caption));
        wynik = w.ShowForItem(&item);
    };
    // Through the program's synchronisation, which a main thread waiting for a worker serves.
    if (QThread::currentThread() == gui_->thread()) pytanie();
    else Synchronize(pytanie);
    return wynik;
}

// Without an application object no hook is set and hak_ stays -1, which the destructor tests for.
TNetErrorWindows::TNetErrorWindows(QObject* gui, QWidget* owner) : gui_(gui), owner_(owner) {
    if (LurApplication* app = LurApplication::Instance())
        hak_ = app->AddHook(hsNoteInput, [this](QObject*, QEvent* e) {
            // A key or mouse press ends the quiet time after "Anuluj", so the next failure asks
            // again.
            if (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress) zrezygnowal_ = false;
            return false;
        });
}

TNetErrorWindows::~TNetErrorWindows() {
    // The hook holds a pointer to this object, so it must not outlive it.
    if (LurApplication* app = LurApplication::Instance(); app && hak_ >= 0) app->RemoveHook(hak_);
}

// The test, the count and the question all run inside pytanie on the GUI thread. A failure that
// arrives while the window is open finds otwarte_ at 1 and returns false at once.
bool TNetErrorWindows::AskRetryConnection(THttpThreadItem& item) {
    bool wynik = false;
    auto pytanie = [&] {
        // The user knows of the loss already: a window refreshing behind the question, or
        // after "Anuluj" before the user did anything else, gives up without a second one.
        if (otwarte_ > 0 || zrezygnowal_) {
            item.FailureShown = true;
            return;
        }
        // Raised before the window opens, because its message loop can bring in further failures;
        // the guard lowers it again even after an exception.
        ++otwarte_;
        struct Zamknij {
            int& n;
            ~Zamknij() { --n; }
        } zamknij{otwarte_};
        wynik = Zapytaj(
            item, NapisBleduPolaczenia(item), TekstBleduProby(item),
            "Podczas komunikacji z serwerem Luraxa wystąpił błąd:"_cp,
            "Zaczekaj i kliknij \"Ponów\" - może to chwilowy problem.\rJeśli jednak błąd się ciągle powtarza - kliknij \"Anuluj\"."_cp);
        // Giving up sets both marks at once; "Ponów" leaves them alone.
        if (!wynik) zrezygnowal_ = item.FailureShown = true;
    };
    // Zapytaj, called from pytanie, already finds itself on the GUI thread and does not
    // synchronise a second time.
    if (QThread::currentThread() == gui_->thread()) pytanie();
    else Synchronize(pytanie);
    return wynik;
}

// Neither reads nor sets the marks of the connection question, so a technical break asks even
// right after "Anuluj" there.
bool TNetErrorWindows::AskRetryTechBreak(THttpThreadItem& item, const std::string& text) {
    return Zapytaj(item, kNapis, text, "", "Kliknij \"Ponów\" aby wznowić pracę programu."_cp);
}

}  // namespace lurax
