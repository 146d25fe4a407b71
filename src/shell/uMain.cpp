#include "shell/uMain.h"
#include "ui/DokopWki.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Katalogi.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "ui/platform/ext_Kontrolki.h"
#include "ui/bajery.h"
#include "ui/okienko.h"
#include "ui/okienko_Working.h"
#include "ui/uErrorDlg.h"
#include "ui/uLurForm.h"
#include "ui/vcl/FormMessages.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <unistd.h>

#include <cstdio>

namespace lurax {

namespace {

TMainForm* g_main = nullptr;

QRect PolePracy() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

QSize Ekran() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1024, 768);
}

bool WieloliniowaEdycja(const QWidget* w) {
    return w && (w->inherits("QPlainTextEdit") || w->inherits("QTextEdit") || w->inherits("lurax::TLurTekst"));
}

}  // namespace

TMainForm* MainForm() { return g_main; }

TMainForm::TMainForm(const QRect& workArea, const QSize& screen) {
    // Folder names that are never set resolve against the current folder: the slot.
    if (!KatalogTmp.empty() && chdir(KatalogTmp.c_str()) != 0) std::perror("lurax: chdir");
    RozpakujZasoby(ZrodlaZasobow());
    ekran_ = screen.isEmpty() ? Ekran() : screen;
    ustawienia_ = UstawPlikUstawien(workArea.isNull() ? PolePracy() : workArea, ekran_);

    setObjectName("MainForm");
    BuildFrame();
    BuildWindowMenu();
    WorkingDlg = new TWorkingDlg(this);
    SetInstallTitle();

    previousHost_ = ChildHost();
    SetChildHost(this);
    g_main = this;
    SetComponentPathMainForm(this);
    if (UstawMenu) UstawMenu(*this, true);
    ConnectApplication();

    PostFormMessage(this, FormMsg::Start, 0);
    started_ = true;
}

// The menu bar over the sunken frame of the client area where the child windows live.
void TMainForm::BuildFrame() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MainMenu = new QMenuBar(this);
    layout->setMenuBar(MainMenu);
    pClientFrame = new QFrame(this);
    pClientFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pClientFrame->setLineWidth(2);
    layout->addWidget(pClientFrame);
    pClient = new TPanelEx(pClientFrame);
    pClient->setObjectName("pClient");
    pClient->SetBevelOuter(bvNone);
    pClient->SetColor(0x9F9F9F);
    auto* inner = new QVBoxLayout(pClientFrame);
    inner->setContentsMargins(2, 2, 2, 2);
    inner->addWidget(pClient);
}

void TMainForm::BuildWindowMenu() {
    mnuOkna = MainMenu->addMenu(ToQ("&Okna"));
    mnuOkna->addSeparator();
    actRozmiesc = mnuOkna->addAction(ToQ("&Rozmieść sąsiadująco"_cpv));
    actRozmiescPion = mnuOkna->addAction(ToQ("R&ozmieść w pionie"_cpv));
    for (QAction* a : {actRozmiesc, actRozmiescPion}) a->setCheckable(true);
    connect(mnuOkna, &QMenu::aboutToShow, this, [this] { UpdateWindowMenu(); });
    // Choosing an item toggles its mark before the handler runs; the tiling decides the marks.
    connect(actRozmiesc, &QAction::triggered, this, [this](bool checked) {
        actRozmiesc->setChecked(!checked);
        TileFromMenu(false);
    });
    connect(actRozmiescPion, &QAction::triggered, this, [this](bool checked) {
        actRozmiescPion->setChecked(!checked);
        TileFromMenu(true);
    });
}

// An installation run has no menu and says which installation it is in the title.
void TMainForm::SetInstallTitle() {
    if (ustawienia_.TrybInst) {
        static const std::string kRodzaje[] = {" (pełna)"_cp, " (skrócona)"_cp, " (konwersja z DOSa)",
                                               " (konwersja z Luraxa 2000)", " (konwersja z Luraxa 2001)"};
        MainMenu->hide();
        setWindowTitle(windowTitle() + ToQ(" - Instalacja programu") + ToQ(kRodzaje[ustawienia_.TrybInst - 1]));
    } else {
        setWindowTitle(ToQ("e-LURAX - kosztorysowanie"));
    }
}

// The program's keys, idle work, error dialogs, activation and the assistant's notices.
void TMainForm::ConnectApplication() {
    if (LurApplication* app = LurApplication::Instance()) {
        keyHook_ = app->AddHook(hsMainKeys, [this](QObject* r, QEvent* e) { return GlobalKey(r, e); });
        // A window that closes on a click outside it sits over the window that opened it,
        // which is blocked meanwhile: the click is seen before the blocked window drops it.
        clickHook_ = app->AddHook(hsOutsideClick, [this](QObject* r, QEvent* e) {
            OutsideClick(r, e);
            return false;
        });
        idleHook_ = app->Idle().Add([this] { AppIdle(); });
        LurApplication::SetExceptionHandler([](QObject* r, std::exception_ptr e) { ErrorDlgShow(r, e); });
    }
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState s) { AppActivate(s == Qt::ApplicationActive); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget*) {
        if (started_ && isEnabled() && PowiadomAsystenta) PowiadomAsystenta("Zmiana interfejsu");
    });
}

TMainForm::~TMainForm() {
    started_ = false;
    if (LurApplication* app = LurApplication::Instance()) {
        app->RemoveHook(keyHook_);
        app->RemoveHook(clickHook_);
        app->Idle().Remove(idleHook_);
    }
    disconnect(qApp, nullptr, this, nullptr);
    FreeChildren();
    if (ChildHost() == this) SetChildHost(previousHost_);
    if (g_main == this) g_main = nullptr;
    SetComponentPathMainForm(nullptr);
    // The temporary folder can be deleted only once the current folder has left it.
    if (!KatalogExe.empty() && chdir(KatalogExe.c_str()) != 0) std::perror("lurax: chdir");
}

QWidget* TMainForm::ClientPanel() const { return pClient; }

void TMainForm::Pokaz() {
    setGeometry(ustawienia_.Rect);
    if (ustawienia_.Maximized) showMaximized();
    else show();
}

void TMainForm::OtworzPlik(const QString& file) {
    QMetaObject::invokeMethod(
        this,
        [this, file] {
            if (OnOtworzPlik) OnOtworzPlik(*this, file);
            else std::fprintf(stderr, "lurax: file to open: %s\n", file.toUtf8().constData());
        },
        Qt::QueuedConnection);
}

void TMainForm::SetStartPanel(QWidget* panel) {
    StartPanel = panel;
    if (!panel) return;
    panel->setParent(pClient);
    SetAlign(panel, alClient);
    panel->lower();
    panel->show();
}

void TMainForm::CloseHints() { CloseHintPanels(); }

TLurForm* TMainForm::FindChild(const std::function<bool(TLurForm*)>& isClass, TLurForm* except) const {
    for (TLurForm* f : children_)
        if (f != except && !f->Destroying() && isClass(f)) return f;
    return nullptr;
}

TLurForm* TMainForm::FindAndActivate(const std::function<bool(TLurForm*)>& isClass) {
    TLurForm* f = FindChild(isClass, nullptr);
    if (f) ActivateChild(f);
    return f;
}

// ---- Events

bool TMainForm::event(QEvent* e) {
    const QEvent::Type t = e->type();
    if (t == FormMsg::Start) {
        const int code = static_cast<int>(static_cast<TFormMessage*>(e)->WParam);
        if (OnStart) OnStart(*this, code);
        else StartupComplete = true;  // no start-up steps to wait for
        return true;
    }
    if (t == FormMsg::NowaWersja) {
        if (OnNowaWersja) OnNowaWersja(*this, static_cast<int>(static_cast<TFormMessage*>(e)->WParam));
        return true;
    }
    // Activated with nothing holding the keyboard: after signing in, after the assistant's
    // window closed. Qt gives the window its focus only after this event.
    if (t == QEvent::WindowActivate)
        QTimer::singleShot(0, this, [this] {
            if (isActiveWindow() && !QApplication::activeModalWidget()) KlawiaturaStartowi();
        });
    return QWidget::event(e);
}

void TMainForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
        // A normal window stays on the screen.
        const QRect screen(QPoint(0, 0), ekran_);
        const QRect r = geometry();
        const QRect clipped = r & screen;
        if (!clipped.isEmpty() && clipped != r) setGeometry(clipped);
    }
    for (TLurForm* f : std::vector<TLurForm*>(children_)) f->ApplyPlacement();
}

void TMainForm::AppActivate(bool active) {
    if (!started_ || !isEnabled()) return;
    const std::vector<TLurForm*> all = children_;
    if (active) {
        for (TLurForm* f : all) f->AppActivate();
        if (UstawMenu) UstawMenu(*this, Modalny());
    } else {
        CloseHintPanels();
        if (PowiadomAsystenta) PowiadomAsystenta("Przełączenie aplikacji"_cp);
        for (TLurForm* f : all) f->AppDeactivate();
    }
}

void TMainForm::AppIdle() {
    if (!started_ || !isEnabled()) return;
    for (TLurForm* f : std::vector<TLurForm*>(children_)) f->AppIdle();
}

// ---- Keys

void TMainForm::OutsideClick(QObject* receiver, QEvent* e) {
    if (e->type() != QEvent::MouseButtonPress) return;
    auto* w = qobject_cast<QWidget*>(receiver);
    if (!w || w->window() != this || forwarding_) return;
    auto* m = static_cast<QMouseEvent*>(e);
    TLurForm* front = children_.empty() ? nullptr : children_.front();
    if (m->button() == Qt::LeftButton && isActiveWindow() && front && front->CloseOnOutsideClick) {
        const QRect r(front->mapToGlobal(QPoint(0, 0)), front->size());
        if (!r.contains(m->globalPosition().toPoint())) front->close();
    }
}

bool TMainForm::GlobalKey(QObject* receiver, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(receiver);
    if (!w || w->window() != this || forwarding_) return false;
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    TLurForm* front = children_.empty() ? nullptr : children_.front();
    if (mods == Qt::ShiftModifier && k->key() == Qt::Key_Pause) throw Exception("TEST - wyświetlenie ErrorDlg"_cp);
    if (mods != Qt::ControlModifier) return false;
    switch (k->key()) {
        case Qt::Key_Tab:
            if (!children_.empty()) ActivateChild(children_.back());
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // A key an edit leaves unhandled climbs to its parents as the same event.
            static const QEvent* zEdycji = nullptr;
            if (WieloliniowaEdycja(w) || WieloliniowaEdycja(QApplication::focusWidget())) {
                zEdycji = e;
                return false;
            }
            if (e == zEdycji) return false;
        }
            if (front && front->btnCapMaximize->isVisibleTo(front) && front->btnCapMaximize->isEnabled())
                front->SetMaximized(!front->Maximized());
            return true;
        case Qt::Key_F4:
            if (front) front->close();
            return true;
        default: return false;
    }
}

void TMainForm::keyPressEvent(QKeyEvent* e) {
    // The main window previews its keys: the front window sees them first.
    // The front window previews keys that reach the main window from outside the windows
    // (a key from inside one was previewed on its way already).
    TLurForm* front = children_.empty() ? nullptr : children_.front();
    if (!forwarding_ && front && front->isVisible() && front->isEnabled() &&
        !TLurForm::FormOf(QApplication::focusWidget())) {
        QKeyEvent copy(e->type(), e->key(), e->modifiers(), e->text());
        forwarding_ = true;
        const bool consumed = QCoreApplication::sendEvent(front, &copy) && copy.isAccepted();
        forwarding_ = false;
        if (consumed) return;
    }
    if (forwarding_) {
        e->ignore();
        return;
    }
    if (e->key() == Qt::Key_Escape && !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        // An Esc a window left unhandled climbs here as the same event: it belongs to that
        // window, and never asks to close the program.
        if (!TLurForm::FormOf(QApplication::focusWidget())) {
            // An Esc too many of a user backing out of windows: the question that follows
            // keeps the program open on Enter.
            closeByEsc_ = true;
            close();
            closeByEsc_ = false;
        }
        return;
    }
    if (e->key() == Qt::Key_F1 && PowiadomAsystenta) {
        PowiadomAsystenta("Lista tematów"_cp);
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---- TChildManager's steps

bool TMainForm::ExtraBlocked(TLurForm* f) const { return Kosztorys_(Kosztorys.AktywnyPartner, f); }

void TMainForm::ContextChanged(TLurForm*) {
    if (started_ && PowiadomAsystenta) PowiadomAsystenta("Zmiana interfejsu");
}

void TMainForm::ModalChanged(bool modal) {
    if (UstawMenu) UstawMenu(*this, modal);
}

void TMainForm::ActivationDone() {
    if (UstawMenu) UstawMenu(*this, Modalny());
    // The last window took the keyboard with it.
    KlawiaturaStartowi();
}

void TMainForm::EndStartPanelView() {
    if (ZakonczWidokMenu) ZakonczWidokMenu();
}

void TMainForm::KlawiaturaStartowi() {
    if (children_.empty() && StartPanel && !TLurForm::FormOf(QApplication::focusWidget())) StartPanel->setFocus();
}

void TMainForm::ChildUnregistered(TLurForm* f) {
    if (f == split_) split_ = nullptr;
    // The window a table window collects rows from ends the collecting as it goes.
    WkiOknoZamkniete(f);
}

void TMainForm::KosztorysZamkniety() {
    if (!closing_ && OdswiezOstatnie) OdswiezOstatnie();
}

// ---- Closing

void TMainForm::closeEvent(QCloseEvent* e) {
    if (!CloseQuery()) {
        e->ignore();
        return;
    }
    FormClose();
    e->accept();
}

bool TMainForm::CloseQuery() {
    if (closing_) return true;
    if (!IsCtrlShiftDown()) {
        const std::string text = ustawienia_.TrybInst ? "Czy na pewno chcesz teraz\rprzerwać instalację programu ?"_cp
                                                      : "Czy na pewno chcesz zamknąć\rprogram Lurax ?"_cp;
        const int rodzaj = mbQuestion | (closeByEsc_ ? mbNieDomyslnie : 0);
        if (PokazOkienko("Zamykanie programu", text, rodzaj, mbTak | mbNie) != mrTak) return false;
    }
    closing_ = true;
    if (ustawienia_.TrybInst) return true;
    try {
        if (actRozmiesc->isChecked()) TileFromMenu(false);
        if (actRozmiescPion->isChecked()) TileFromMenu(true);
        while (!children_.empty()) {
            const size_t before = children_.size();
            children_.front()->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            if (children_.size() >= before) break;  // a window refused to close
        }
    } catch (const std::exception& ex) {
        const std::string msg =
            dynamic_cast<const Exception*>(&ex) ? static_cast<const Exception&>(ex).Message() : std::string(ex.what());
        const bool force =
            OkienkoTakNie("UWAGA! - możliwa utrata danych"_cp, "Przy zamykaniu wystąpił błąd:\r\""_cp + msg + "\"\r" +
                                                                   "Czy mimo to wymusić zamknięcie programu ?"_cp);
        if (!force) closing_ = false;
        return force;
    }
    if (!children_.empty()) closing_ = false;
    return children_.empty();
}

void TMainForm::FormClose() {
    TBusyCursorScope busy;
    if (!ustawienia_.TrybInst) {
        ustawienia_.Maximized = isMaximized();
        if (const QRect normal = normalGeometry(); !normal.isEmpty()) ustawienia_.Rect = normal;
        ZapamietajPozycjeOkna(ustawienia_.Rect, ustawienia_.Maximized, ekran_);
    }
    if (StartupComplete && !IsShiftDown()) {
        try {
            if (ZapiszUstawienia) ZapiszUstawienia();
            ZapiszPlikUstawien();
            if (WyslijUstawienia) {
                try {
                    WyslijUstawienia(Ustawienia()->FileName);
                } catch (const EAbort&) {
                } catch (const std::exception&) {
                    OkienkoBlad("Błąd"_cp, "Błąd przy wysyłce pliku konfiguracyjnego na serwer"_cp);
                }
            }
            ZapiszPozycjeOkna(ustawienia_.Maximized);
        } catch (...) {
            LurApplication::HandleException(this, std::current_exception());
        }
    }
    // Windows still open here were not closed through their questions; each lets go of what
    // it holds in the store before the session ends, or its release would fail afterwards.
    for (TLurForm* f : std::vector<TLurForm*>(children_)) {
        try {
            f->PrzedKoncemSesji();
        } catch (...) {
            LurApplication::HandleException(this, std::current_exception());
        }
    }
    if (ZakonczSesje) {
        try {
            ZakonczSesje();
        } catch (...) {}
    }
}

}  // namespace lurax
