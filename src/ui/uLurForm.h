// The base of nearly every window: a child window inside the host's client panel with its
// own caption bar and caption buttons, a hint bar at the bottom (Enter, Esc, F1), the active,
// inactive and blocked looks, one sub-window per owning window, a help topic per control,
// deferred first-show work, placement inside the client area with size limits, maximized,
// minimized and docked states, and the three operations of the transfer protocol.
//
// Creation is two-phase: `TLurForm::Create<T>(owner, args...)` constructs the window, runs
// the base creation steps (serial number, caption buttons, size limits, the sub-window rule,
// registration with the host) and then the derived window's `FormCreate`. Closing a window
// always frees it; freeing a window frees its sub-window. Texts are cp1250.
// Main (GUI) thread only.
#pragma once

#include "ui/FormGeometry.h"
#include "ui/vcl/VclTypes.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace lurax {

class IChildHost;
class THintBar;
class TLurForm;
class TLurBtn;
class TPanelEx;

enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

// The items a transfer source hands to a target: the source's own objects (it keeps owning
// them); the kind code tells the target what they are.
using TPrzerzutLista = std::vector<void*>;

// What the base form asks of the assistant and of the settings; the shell installs them,
// and without them help and tips do nothing.
struct TLurFormServices {
    // Opens the assistant at a help topic (with its topic list when asked for the window).
    std::function<void(const std::string& Chapter, const std::string& Topic, bool WithList)> PokazTemat;
    std::function<bool()> AssistExists;    // the assistant window exists
    std::function<void()> FocusAssist;     // gives the assistant the focus after F1
    std::function<bool()> Podpowiedzi;     // the hint setting "Podpowiedzi" is on
    std::function<bool()> InBlockingWait;  // the main thread waits with messages
    // A window's view changed (level, tab, mode): the assistant follows the context.
    std::function<void(TLurForm*)> ZmianaKontekstu;
    // Applies the named colour scheme of the settings to a grid header and/or a grid
    // (either may be null); without it the kit's own colours stay.
    std::function<void(QWidget* Header, QWidget* Grid, const std::string& Schemat)> UstawKoloryGrida;
};
TLurFormServices& LurFormServices();

// A flat caption button showing one character of the system's caption symbols.
class TCapButton : public QAbstractButton {
public:
    TCapButton(QWidget* parent, char glyph, int fontHeight, const std::string& hint);
    char Glyph() const { return glyph_; }
    void SetGlyph(char glyph);
    QSize sizeHint() const override { return {17, 15}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    char glyph_;
};

class TLurForm : public QWidget {
public:
    // Constructs T, runs the base creation steps and then T's FormCreate. A failure frees
    // the window again and passes on.
    template <class T, class... A>
    static T* Create(QObject* owner, A&&... args) {
        static_assert(std::is_base_of_v<TLurForm, T>);
        std::unique_ptr<T> form(new T(std::forward<A>(args)...));
        TLurForm* base = form.get();
        base->InitForm(owner);
        base->FormCreate();
        return form.release();
    }

    TLurForm();
    ~TLurForm() override;
    TLurForm(const TLurForm&) = delete;
    TLurForm& operator=(const TLurForm&) = delete;

    // ---- Components (derived windows add theirs inside pFrame).
    TPanelEx* pFrame;
    TPanelEx* pCaption;
    TPanelEx* pCaptionBtns;
    TCapButton* btnCapHelp;
    TCapButton* btnCapMinimize;
    TCapButton* btnCapMaximize;
    TCapButton* btnCapClose;
    THintBar* hb;
    TPanelEx* pCapIkona;
    TPanelEx* pCapText;

    // ---- State.
    int SerialNo() const { return serialNo_; }
    QObject* Owner() const { return owner_; }
    IChildHost* Host() const { return host_; }
    TLurForm* ParentForm() const { return parentForm_; }
    TLurForm* SubForm() const { return subForm_; }
    bool Active() const { return active_; }
    bool Blocked() const { return blocked_; }
    bool Sizing() const { return sizing_; }
    bool Modal() const { return modal_; }
    bool LookDirty() const { return lookDirty_; }
    bool Maximized() const { return maximized_; }
    bool Minimized() const { return minimized_; }
    QRect NormalBounds() const { return normalBounds_; }
    int MinWidth() const { return FMinWidth; }
    int DefWidth() const { return FDefWidth; }
    int MaxWidth() const { return FMaxWidth; }
    int MinHeight() const { return FMinHeight; }
    int DefHeight() const { return FDefHeight; }
    int MaxHeight() const { return FMaxHeight; }
    TSizeLimits Limits() const { return {FMinWidth, FMaxWidth, FMinHeight, FMaxHeight}; }
    bool ShowingNow() const { return showingNow_; }
    bool Tileable() const { return tileable_; }
    int DockSide() const { return dockSide_; }
    bool SavedMaximized() const { return savedMaximized_; }
    const std::string& ContextName() const { return contextName_; }
    bool HelpPicking() const { return helpPicking_; }
    int LockCount() const { return lockCount_; }
    bool Destroying() const { return destroying_; }
    bool CloseOnOutsideClick = false;
    bool LooseSubForm = false;

    unsigned BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(unsigned icons);  // lays out the caption buttons again
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& text);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool value) { keyPreview_ = value; }

    // ---- Operations the host and other windows call.
    void SetActive(bool value);
    void SetBlocked(bool value);
    void ShowNow();
    void BringUp(bool modal);
    bool IsModalChain() const;
    TLurForm* RootForm();
    TLurForm* LastSubForm();
    TLurForm* ActiveSubForm();
    template <class T>
    T* ParentOfClass() const {
        for (TLurForm* f = parentForm_; f; f = f->parentForm_)
            if (auto* t = dynamic_cast<T*>(f)) return t;
        return nullptr;
    }
    bool IsFocusedForm() const;
    void LockUpdate(bool lock);
    void FocusNext();
    void FocusPrev();
    void SetContextName(const std::string& name);
    void ShowTips();
    void HelpFor(QWidget* control);
    void StartHelpPick();
    void EndHelpPick();
    // Clicks a key button after the current event.
    void PostFormClick(TLurBtn* button);
    // Gives the focus to the control that last had it inside this window, else to the first
    // control that takes it.
    void FocusOnActivate();
    // The innermost window holding an object (a control or the window itself).
    static TLurForm* FormOf(QObject* object);

    // ---- Size limits and placement.
    void SetMinWidth(int w);
    void SetDefWidth(int w);
    void SetMaxWidth(int w);
    void SetFixedWidth(int w);
    void SetMinHeight(int h);
    void SetDefHeight(int h);
    void SetMaxHeight(int h);
    void SetFixedHeight(int h);
    // Every move and resize goes through here: the size limits apply.
    void SetBounds(int left, int top, int width, int height);
    void SetBounds(QRect r) { SetBounds(r.x(), r.y(), r.width(), r.height()); }
    void CenterWindow(int width, int height);
    void CenterOver(QWidget* control, int width, int height);
    void PlaceCascaded(int width);
    void PlaceRect(QWidget* control, int x, int y, int width, int height);
    void PlaceAt(QWidget* control, int x, int y);
    void PlaceAboveOrBelow(QWidget* control, int y, int gap);
    void PlaceInside(TLurForm* form, int topOffset);
    void PlaceInParent(int topOffset);
    void KeepInClient();
    void RememberBounds(bool onlyVisible);
    QRect ClientArea() const;
    void ApplyPlacement();
    void SetMaximized(bool value);
    void SetMinimized(bool value);
    void UpdateMaximizeButton();
    bool IsTileable() const;
    void SetTileable(bool value);
    void SetDockSide(int side, bool relayout);
    TLurForm* DockPartner() const;
    void AdjustDockPartner();
    // The frame's answer for a point in window coordinates.
    int FormHitTest(QPoint p);

    // ---- Virtual operations (derived windows override).
    virtual void UpdateActiveLook();
    virtual void GetHelpTopic(QWidget* control, std::string& key);
    virtual void GetDefaultRect(QRect& rect);
    virtual void GetHalfRect(QRect& rect);
    virtual void SourceWindowChanged() {}
    virtual void ApplyColors() {}
    virtual void AppIdle() {}
    virtual std::uint8_t PrzerzutSprawdz(bool& single, bool prepare);  // base: silent abort
    virtual void PrzerzutPobierz(std::uint8_t kind, TPrzerzutLista& items);
    virtual void PrzerzutWykonany() {}
    virtual void ShowFirstTip(bool immediate);
    virtual void AppActivate() {}
    virtual void AppDeactivate() {}
    virtual void GetViewKey(std::string& key) { key.clear(); }
    // The program ends without closing this window the normal way (a stop signal, a failed
    // start): the window lets go of what it holds in the online store while the session
    // still lives, without asking.
    virtual void PrzedKoncemSesji() {}

protected:
    // The derived window's creation (after the base steps) and first-show work.
    virtual void FormCreate() {}
    virtual void FormInit() {}
    virtual void FormShow();
    virtual bool FormCloseQuery() { return true; }
    // Any action but caNone frees the window afterwards.
    virtual void FormClose(TCloseAction& action);
    virtual void FormResize();
    // Key preview: sees every key of the window's controls first; Key 0 consumes it.
    virtual void FormKeyDown(int& key, TShiftState shift);
    // The plain letter of a key button's cap (TLurBtn of types sbA..sbZ) shown and enabled in
    // this window clicks it; false when no such button shows the letter.
    bool KlawiszLiteryPrzycisku(int key);
    // A key with Alt or Ctrl that the window's key preview handles itself: it reaches
    // FormKeyDown before the main menu's mnemonics and shortcuts can take it.
    virtual bool KlawiszOkna(int key, TShiftState shift) const {
        (void)key, (void)shift;
        return false;
    }
    virtual void hbAccept(QObject* sender);
    virtual void hbCancel(QObject* sender);
    virtual void hbHelp(QObject* sender);

    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

    // Size limits as fields, for derived windows that set a zero default size directly.
    int FMinWidth = 300, FDefWidth = 300, FMaxWidth = 0;
    int FMinHeight = 200, FDefHeight = 200, FMaxHeight = 0;

private:
    friend class TLurFormHooks;
    void InitForm(QObject* owner);
    void BuildComponents();
    void BuildCaption();
    void BuildHintBar();
    void BuildCaptionText();
    void LayoutCaptionButtons();
    void BoundsChanged();
    void FinishPlacement();
    void ClearCascadeSlot();
    void btnCapCloseClick();
    void btnCapMaximizeClick();
    void btnCapMinimizeClick();
    void btnCapHelpClick();
    void MoveFocus(bool next);
    bool HelpPickEvent(QObject* receiver, QEvent* e);

    int serialNo_ = 0;
    QPointer<QObject> owner_;
    IChildHost* host_ = nullptr;
    bool registered_ = false;
    TLurForm* parentForm_ = nullptr;
    TLurForm* subForm_ = nullptr;
    bool active_ = false, blocked_ = false, sizing_ = false, modal_ = false, lookDirty_ = false;
    bool maximized_ = false, minimized_ = false, showingNow_ = false;
    bool tileable_ = false, savedMaximized_ = false, helpPicking_ = false, destroying_ = false;
    bool keyPreview_ = true;
    int dockSide_ = 0;
    int lockCount_ = 0;
    QRect normalBounds_;
    QRect lastBounds_;
    std::string contextName_;
    std::string caption_;
    unsigned borderIcons_ = biHelp;
    int helpHook_ = 0;
    // Visibility bookkeeping: the show work runs once per showing, not on a restore.
    bool formShown_ = false, minimizing_ = false;
    // A drag of the frame: the hit-test answer, where it began.
    int dragHit_ = 0;
    QPoint dragStart_;
    QRect dragRect_;
    QPointer<QWidget> lastFocus_;
};

}  // namespace lurax
