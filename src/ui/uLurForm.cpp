// TLurForm: creation and destruction, the caption bar, the looks, the private messages,
// showing and closing.
#include "ui/uLurForm.h"

#include "ui/KitControls.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/FormMessages.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/SymbolGlyphs.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclGraphics.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QPainter>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace lurax {

void InstallLurFormHooks();  // uLurForm_Keys.cpp

namespace {

// One counter serves all forms; InitForm raises it before use, so the first serial number is 1.
int& SerialCounter() {
    static int counter = 0;
    return counter;
}

// The class name a message shows: the type's own name, without namespaces.
std::string ClassNameOf(const QObject* object) {
    int status = 0;
    // typeid reads the object's type at run time. While a constructor or destructor runs, that is
    // the class it belongs to, not the final derived one.
    const char* mangled = typeid(*object).name();
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : mangled;
    // The name has been copied by now, and free accepts the null pointer left by a failed
    // demangling.
    std::free(d);
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

IChildHost*& HostSlot() {
    static IChildHost* host = nullptr;
    return host;
}

// Sets the margins of a panel's align layout: its bevels and border, as a panel's client
// rectangle excludes them.
void SetInset(TPanelEx* panel, int inset) {
    // A panel without a layout is left as it is, so the layout has to be in place before this
    // call.
    if (panel->layout()) panel->layout()->setContentsMargins(inset, inset, inset, inset);
}

TPanelEx* Panel(QWidget* parent, TAlign align) {
    auto* p = new TPanelEx(parent);
    SetAlign(p, align);
    return p;
}

}  // namespace

IChildHost* ChildHost() { return HostSlot(); }
void SetChildHost(IChildHost* host) { HostSlot() = host; }

TLurFormServices& LurFormServices() {
    static TLurFormServices services;
    return services;
}

// ------------------------------------------------------------------------- TCapButton
TCapButton::TCapButton(QWidget* parent, char glyph, int fontHeight, const std::string& hint)
    : QAbstractButton(parent), glyph_(glyph) {
    setFont(VclFont("Arial", fontHeight));
    setFocusPolicy(Qt::NoFocus);
    setToolTip(ToQ(hint));
    resize(17, 15);
}

void TCapButton::SetGlyph(char glyph) {
    glyph_ = glyph;
    update();
}

void TCapButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    const bool down = isDown() || isChecked();
    if (down) Frame3D(p, r, clBtnShadow, clBtnHighlight, 1);
    else Frame3D(p, r, clBtnHighlight, cl3DDkShadow, 1);
    p.fillRect(r, ToQColor(clBtnFace));
    p.setPen(ToQColor(isEnabled() ? clBtnText : clGrayText));
    // The glyph moves one pixel right and down on a pressed button. The shift follows the fill, so
    // the face stays in place.
    if (down) r.translate(1, 1);
    // A plain char may be signed, so the cast keeps glyph codes above 127 from turning negative.
    const char32_t c = SymbolGlyph(TSymbolFace::Marlett, static_cast<unsigned char>(glyph_));
    p.drawText(r, Qt::AlignCenter, QString::fromUcs4(&c, 1));
}

// -------------------------------------------------------------------------- TLurForm
TLurForm::TLurForm() : QWidget(nullptr) {
    setFont(VclFont("MS Sans Serif", 11));
    setAttribute(Qt::WA_OpaquePaintEvent);
    BuildComponents();
    resize(301, 198);
    // Taken after the resize, so the first remembered size is 301 by 198.
    lastBounds_ = geometry();
}

// The order matters: the caption and hint bar are created inside pFrame, the caption text inside
// pCaption, and the loop below needs all four panels to exist.
void TLurForm::BuildComponents() {
    pFrame = Panel(this, alClient);
    pFrame->setObjectName("pFrame");
    pFrame->SetBevelWidth(2);
    pFrame->SetBorderWidth(2);
    pFrame->setFont(VclFont("MS Sans Serif", 11));
    pFrame->setMouseTracking(true);  // the frame ring shows the sizing cursors
    pFrame->installEventFilter(this);
    BuildCaption();
    BuildHintBar();
    BuildCaptionText();

    // The frame and caption panels answer "transparent", so the window's frame answers.
    for (TPanelEx* p : {pFrame, pCaption, pCaptionBtns, pCapText})
        p->OnHitTest = [](QObject*, int, int, int& result) { result = htTransparent; };
    // The frame's margin is its bevel plus its border, 2 + 2 = 4 pixels, so it is worked out after
    // both widths are set. The caption gets 1 + 1 = 2.
    SetInset(pFrame, pFrame->BevelWidth() + pFrame->BorderWidth());
    SetInset(pCaption, 1 + pCaption->BorderWidth());
}

void TLurForm::BuildCaption() {
    pCaption = Panel(pFrame, alTop);
    pCaption->setObjectName("pCaption");
    pCaption->resize(pCaption->width(), 21);
    pCaption->setCursor(Qt::PointingHandCursor);
    pCaption->SetAlignment(taLeftJustify);
    pCaption->SetBevelOuter(bvLowered);
    pCaption->SetBorderWidth(1);
    pCaption->SetColor(0xC00000);
    pCaption->setFont(VclFont("MS Sans Serif", 11, fsBold));
    pCaption->SetFontColor(clCaptionText);

    pCaptionBtns = Panel(pCaption, alRight);
    pCaptionBtns->setObjectName("pCaptionBtns");
    pCaptionBtns->SetBevelOuter(bvNone);
    struct TCaptionButton {
        TCapButton* TLurForm::*button;
        char glyph;
        int fontHeight;
        std::string hint;
        void (TLurForm::*click)();
    };
    // Each row ties a button member to its glyph, font height, hint and click method, so the loop
    // can create and connect them alike.
    const TCaptionButton buttons[] = {
        {&TLurForm::btnCapHelp, 's', 11, "Pomoc do elementów ekranu"_cp, &TLurForm::btnCapHelpClick},
        {&TLurForm::btnCapMinimize, '0', 11, "Minimalizuj", &TLurForm::btnCapMinimizeClick},
        {&TLurForm::btnCapMaximize, '1', 11, "Ctrl+Enter - Maksymalizuj", &TLurForm::btnCapMaximizeClick},
        {&TLurForm::btnCapClose, 'r', 10, "Ctrl+F4 - Zamknij", &TLurForm::btnCapCloseClick},
    };
    for (const TCaptionButton& b : buttons) {
        TCapButton* button = this->*b.button = new TCapButton(pCaptionBtns, b.glyph, b.fontHeight, b.hint);
        // The click method is captured by value because the table is gone when this function
        // returns. With the form as context, the connection ends when the form is destroyed.
        connect(button, &QAbstractButton::clicked, this, [this, click = b.click] { (this->*click)(); });
    }
    btnCapHelp->setCheckable(true);  // stays down while help pick mode is on
}

void TLurForm::BuildHintBar() {
    hb = new THintBar(pFrame);
    hb->setObjectName("hb");
    hb->resize(hb->width(), 24);
    SetAlign(hb, alBottom);
    hb->SetTextCancel("Zamknij");
    hb->OnAccept = [this](QObject* s) { hbAccept(s); };
    hb->OnCancel = [this](QObject* s) { hbCancel(s); };
    hb->OnHelp = [this](QObject* s) { hbHelp(s); };
}

void TLurForm::BuildCaptionText() {
    pCapIkona = Panel(pCaption, alLeft);
    pCapIkona->setObjectName("pCapIkona");
    pCapIkona->resize(18, 17);
    pCapIkona->setFont(VclFont("Courier New", 18, fsBold));
    pCapIkona->SetFontColor(clBlack);
    pCapIkona->OnDblClick = [this](QObject*) { btnCapCloseClick(); };
    pCapIkona->hide();

    pCapText = Panel(pCaption, alClient);
    pCapText->setObjectName("pCapText");
    pCapText->SetAlignment(taLeftJustify);
    pCapText->SetBevelOuter(bvNone);
    // The font is copied from pCaption, so BuildCaption must have set it before.
    pCapText->setFont(pCaption->font());
}

// Gives a built window its place among the others: defaults first, then the link to the owner
// form, and the host last. A failure on the way leaves the window unregistered.
void TLurForm::InitForm(QObject* owner) {
    InstallLurFormHooks();
    owner_ = owner;
    serialNo_ = ++SerialCounter();
    LayoutCaptionButtons();
    lookDirty_ = false;
    FMinWidth = 300, FDefWidth = 300, FMaxWidth = 0;
    FMinHeight = 200, FDefHeight = 200, FMaxHeight = 0;
    // The host is taken from the slot here, so SetChildHost has to be called before the windows
    // are initialised.
    host_ = ChildHost();
    CenterWindow(300, 200);
    parentForm_ = nullptr;
    subForm_ = nullptr;
    if (!owner) return;  // a window without an owner stays out of the host's list
    if (auto* ownerForm = dynamic_cast<TLurForm*>(owner)) {
        // An owner form has at most one direct sub-form. A loose one gives way to the new window,
        // any other makes the creation fail. The exception comes before either link is set, so the
        // existing sub-form keeps its place.
        if (TLurForm* old = ownerForm->subForm_) {
            if (!old->LooseSubForm)
                throw Exception(ClassNameOf(this) +
                                ".Create - próba utworzenia drugiego podokna przed zamknięciem poprzedniego ("_cp +
                                ClassNameOf(old) + ")");
            // The old sub-form's destructor clears the owner's subForm_, so it must finish before
            // the new window is stored there.
            delete old;
        }
        parentForm_ = ownerForm;
        ownerForm->subForm_ = this;
    } else {
        // Another kind of owner frees its windows with itself.
        connect(owner, &QObject::destroyed, this, [this] { delete this; });
    }
    if (host_) {
        host_->RegisterChild(this);
        // Without a host this stays false, and the destructor then skips the unregistering.
        registered_ = true;
    }
}

namespace {

// While a window goes, the host activates another one and the focus leaves this window's
// control; that control's handlers belong to the derived window, already destroyed, so
// its focus events are dropped until the window is out of the host. The focus is taken out
// of the window at once, so freeing its controls later sends them none either.
class TFokusOdchodzacego : public QObject {
public:
    // A filter on the application object sees events before their receivers do, so one filter
    // covers every control of the window without touching them one by one.
    explicit TFokusOdchodzacego(QWidget* okno) : okno_(okno) { qApp->installEventFilter(this); }
    ~TFokusOdchodzacego() override { qApp->removeEventFilter(this); }
    TFokusOdchodzacego(const TFokusOdchodzacego&) = delete;
    TFokusOdchodzacego& operator=(const TFokusOdchodzacego&) = delete;

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::FocusOut && e->type() != QEvent::FocusIn) return false;
        if (!o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        // True drops the event. It is given only for the window and the widgets inside it, so the
        // window activated next still gets its focus events.
        return w == okno_ || okno_->isAncestorOf(w);
    }

private:
    QWidget* okno_;
};

}  // namespace

// The filter lives until the end of this body, while Qt frees the child controls only after it.
// That is why the focus must be moved out here.
TLurForm::~TLurForm() {
    destroying_ = true;
    TFokusOdchodzacego fokus(this);
    // The focus leaves now, while its events are dropped, not when the controls are freed.
    if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f)) f->clearFocus();
    EndHelpPick();
    try {
        // Sub-forms go first, and each does the same for its own: in a chain A, B, C, deleting A
        // takes C out of the host, then B, then A. A sub-form's destructor writes to this object's
        // subForm_, which is still valid here.
        delete subForm_;
        subForm_ = nullptr;
        // The owner's link is cleared only when it points to this window, so that of another
        // sub-form is kept.
        if (parentForm_ && parentForm_->subForm_ == this) parentForm_->subForm_ = nullptr;
        ClearCascadeSlot();
        if (registered_ && host_) {
            // Holds the host's update lock until the window is unregistered and its dock side
            // reset.
            TLockUpdateScope<IChildHost> lock(*host_);
            host_->UnregisterChild(this);
            registered_ = false;
            SetDockSide(0, false);
        }
    } catch (...) {
        // An exception leaving a destructor would end the program, so it is handed to the
        // application's handler instead.
        LurApplication::HandleException(nullptr, std::current_exception());
    }
}

// Places the buttons from left to right and fits the panel to them. With 17-pixel buttons, help
// stands at 0, maximise at 19 and close at 36, and the panel is 36 + 17 + 1 = 54 wide. With the
// close button alone it is 18.
void TLurForm::LayoutCaptionButtons() {
    const bool help = borderIcons_ & biHelp;
    btnCapHelp->setVisible(help);
    int x = 0;
    if (help) {
        btnCapHelp->move(x, 1);
        x = btnCapHelp->width() + 2;
    }
    // Either icon shows the maximise button, but UpdateActiveLook enables it only with biMaximize;
    // with biMinimize alone it is visible and grey.
    const bool maximize = borderIcons_ & (biMinimize | biMaximize);
    btnCapMaximize->setVisible(maximize);
    if (maximize) {
        btnCapMaximize->move(x, 1);
        x += btnCapMaximize->width();
    }
    btnCapMinimize->hide();
    btnCapClose->move(x, 1);
    pCaptionBtns->resize(x + btnCapClose->width() + 1, pCaptionBtns->height());
    // The caption's layout has to place its panels again, as the button panel's width has changed.
    if (pCaption->layout()) pCaption->layout()->invalidate();
}

void TLurForm::SetBorderIcons(unsigned icons) {
    borderIcons_ = icons;
    LayoutCaptionButtons();
    lookDirty_ = true;
    // A hidden form only keeps lookDirty_ set, and a FormLook message that finds it visible does
    // the work.
    if (isVisible()) UpdateActiveLook();
}

void TLurForm::SetCaption(const std::string& text) {
    caption_ = text;
    pCapText->SetCaption(" " + text);
    setWindowTitle(ToQ(text));
}

// ----------------------------------------------------------------- looks and activity
void TLurForm::SetActive(bool value) {
    if (active_ == value) return;
    active_ = value;
    lookDirty_ = true;
    // The look is posted, not changed at once, so a run of changes costs one repaint: the first
    // FormLook message clears lookDirty_ and those queued behind it find nothing to do.
    PostFormMessage(this, FormMsg::FormLook);
}

void TLurForm::SetBlocked(bool value) {
    if (blocked_ == value) return;
    blocked_ = value;
    lookDirty_ = true;
    PostFormMessage(this, FormMsg::FormLook);
}

// The form is live when active and not blocked. A live caption is navy with white text, an active
// but blocked one navy with silver text, and an inactive one grey with silver text.
void TLurForm::UpdateActiveLook() {
    lookDirty_ = false;
    const bool live = active_ && !blocked_;
    // Disabling the frame disables every control in it; each keeps its own enabled state
    // for when the frame is enabled again.
    pFrame->setEnabled(live);
    if (live) {
        btnCapHelp->setEnabled(borderIcons_ & biHelp);
        btnCapMinimize->setEnabled(borderIcons_ & biMinimize);
        btnCapMaximize->setEnabled(borderIcons_ & biMaximize);
    }
    const TColor face = active_ ? clNavy : clGray;
    const TColor text = live ? clWhite : clSilver;
    for (TPanelEx* p : {pCaption, pCaptionBtns, pCapText}) {
        p->SetColor(face);
        p->SetFontColor(text);
    }
    hb->SetActive(live);
}

// The focus must be in this form itself; a control of a sub-form in a window of its own does not
// count.
bool TLurForm::IsFocusedForm() const { return active_ && FormOf(QApplication::focusWidget()) == this; }

// The search goes from the object up through its parents and returns the nearest form, the object
// itself included. A null object gives nullptr.
TLurForm* TLurForm::FormOf(QObject* object) {
    for (QObject* o = object; o; o = o->parent()) {
        if (auto* f = dynamic_cast<TLurForm*>(o)) return f;
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow()) {
            // A top-level window stops the search unless it is a form itself.
            return dynamic_cast<TLurForm*>(w);
        }
    }
    return nullptr;
}

// Leaves the focus alone if it is already in this form. Otherwise it goes to the last focused
// control, then to the first child that accepts Tab focus, and at last to the visible form itself.
void TLurForm::FocusOnActivate() {
    QWidget* focus = QApplication::focusWidget();
    if (focus && FormOf(focus) == this) return;
    auto takes = [this](QWidget* w) {
        // isVisibleTo(this) also holds for a control whose form is not shown yet. isEnabled is
        // false for controls in a disabled frame, so they qualify only once UpdateActiveLook has
        // enabled it.
        return w && isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
    };
    QWidget* target = takes(lastFocus_) ? lastFocus_.data() : nullptr;
    if (!target)
        for (QWidget* w : findChildren<QWidget*>())
            if (takes(w)) {
                target = w;
                break;
            }
    if (target) target->setFocus(Qt::ActiveWindowFocusReason);
    else if (isVisible()) setFocus(Qt::ActiveWindowFocusReason);
}

// ------------------------------------------------------------------ chain of windows
bool TLurForm::IsModalChain() const {
    // Starts at the deepest sub-form and climbs to the root, so each form of a chain gives the
    // same answer. The const_cast is needed only because LastSubForm is not const.
    for (const TLurForm* f = const_cast<TLurForm*>(this)->LastSubForm(); f; f = f->parentForm_)
        if (f->modal_) return true;
    return false;
}

TLurForm* TLurForm::RootForm() {
    TLurForm* f = this;
    while (f->parentForm_) f = f->parentForm_;
    return f;
}

TLurForm* TLurForm::LastSubForm() {
    TLurForm* f = this;
    while (f->subForm_) f = f->subForm_;
    return f;
}

// Unlike LastSubForm, stops before a loose sub-form. In a chain A, B, C with C loose, A gets B
// here and C from LastSubForm.
TLurForm* TLurForm::ActiveSubForm() {
    TLurForm* f = this;
    while (f->subForm_ && !f->subForm_->LooseSubForm) f = f->subForm_;
    return f;
}

void TLurForm::LockUpdate(bool lock) {
    // While the host is sizing, a call changes neither painting nor the count.
    if (host_ && host_->IsSizing()) return;
    const bool hostLocked = host_ && host_->IsUpdateLocked();
    if (lock) {
        if (!hostLocked) setUpdatesEnabled(false);
        // Locks nest: after two locks, painting comes back with the second unlock, and a surplus
        // unlock is ignored. Under a locked host the count still runs, but the window's own update
        // flag is not touched.
        ++lockCount_;
    } else if (lockCount_ > 0) {
        if (--lockCount_ == 0 && !hostLocked) setUpdatesEnabled(true);
    }
}

void TLurForm::SetContextName(const std::string& name) {
    if (name == contextName_) return;
    contextName_ = name;
    if (host_) host_->ContextChanged(this);
}

void TLurForm::ShowTips() {
    // Other tip requests still in the queue are dropped, so several of them lead to one showing.
    RemoveFormMessages(this, FormMsg::FormTips);
    const TLurFormServices& s = LurFormServices();
    // Tips need Podpowiedzi to be set and to return true, whereas the two checks below count as
    // "no" when their function is not set.
    if (!s.Podpowiedzi || !s.Podpowiedzi()) return;
    if (s.AssistExists && s.AssistExists()) return;
    if (s.InBlockingWait && s.InBlockingWait()) return;
    ShowFirstTip(false);
}

void TLurForm::ShowFirstTip(bool) {}

void TLurForm::PostFormClick(TLurBtn* button) { PostFormMessage(this, FormMsg::FormClick, 0, button); }

// ------------------------------------------------------------------ the transfer base
std::uint8_t TLurForm::PrzerzutSprawdz(bool&, bool) { Abort(); }
void TLurForm::PrzerzutPobierz(std::uint8_t, TPrzerzutLista&) {}

// ----------------------------------------------------------------- showing, closing
void TLurForm::ShowNow() {
    // Tells FormShow not to post a FormInit of its own, which would run the initialisation twice.
    // The guard clears the flag even if an exception leaves this method.
    showingNow_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{showingNow_};
    show();
    SendFormMessage(this, FormMsg::FormInit);
    repaint();
}

// A hidden modal form is shown, and a visible form of either kind is activated in its host. A
// hidden form that is not modal stays hidden.
void TLurForm::BringUp(bool modal) {
    modal_ = modal;
    if (modal && isHidden()) show();
    else if (isVisible() && host_) host_->ActivateChild(this);
}

void TLurForm::FormShow() {
    ApplyColors();
    SourceWindowChanged();
    if (!showingNow_) PostFormMessage(this, FormMsg::FormInit);
}

void TLurForm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Qt can send a show event more than once for the same showing, so formShown_ limits FormShow
    // to the first.
    if (formShown_) return;
    formShown_ = true;
    FormShow();
    if (registered_ && host_) host_->ActivateChild(this);
}

void TLurForm::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // isHidden is true only when the window itself was hidden. When a parent was hidden, or while
    // minimizing_ is set, the flag stays and the next show event does not run FormShow again.
    if (isHidden() && !minimizing_) formShown_ = false;
}

void TLurForm::FormClose(TCloseAction& action) {
    // caNone is the one answer that keeps the window open; the others all become caFree.
    if (action != caNone) action = caFree;
}

// Closing can be refused twice, first by FormCloseQuery and then by FormClose answering caNone.
// Either way the event is ignored and the window stays.
void TLurForm::closeEvent(QCloseEvent* e) {
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    TCloseAction action = caHide;
    FormClose(action);
    if (action == caNone) {
        e->ignore();
        return;
    }
    // Whatever a derived handler asked for, a closed window is freed.
    e->accept();
    // The close may come from a click on one of the form's own buttons, so the form must outlive
    // that handler; it is freed later from the event loop.
    deleteLater();
}

void TLurForm::btnCapCloseClick() { close(); }

void TLurForm::btnCapMaximizeClick() {
    // A real click implies both conditions; the test is for direct calls, which must not maximise
    // a form that lacks the button.
    if (btnCapMaximize->isVisible() && btnCapMaximize->isEnabled()) SetMaximized(!maximized_);
}

void TLurForm::btnCapMinimizeClick() { SetMinimized(true); }

void TLurForm::btnCapHelpClick() { StartHelpPick(); }

void TLurForm::hbAccept(QObject*) {}
void TLurForm::hbCancel(QObject*) { close(); }
void TLurForm::hbHelp(QObject*) { HelpFor(this); }

// ------------------------------------------------------------------------ messages
bool TLurForm::event(QEvent* e) {
    const QEvent::Type t = e->type();
    if (t == FormMsg::FormLook) {
        if (lookDirty_ && isVisible()) {
            UpdateActiveLook();
            repaint();
        }
        return true;
    }
    if (t == FormMsg::FormTips) {
        ShowTips();
        return true;
    }
    if (t == FormMsg::FormInit) {
        FormInit();
        return true;
    }
    if (t == FormMsg::FormClick) {
        // The cast gives null for a null or different object, and then nothing is clicked.
        if (auto* b = dynamic_cast<TLurBtn*>(static_cast<TFormMessage*>(e)->LParam.data())) b->PerformClick();
        return true;
    }
    if (t == FormMsg::FormResized) {
        AdjustDockPartner();
        return true;
    }
    return QWidget::event(e);
}

}  // namespace lurax
