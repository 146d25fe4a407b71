// Small visual components the windows share: the panel with extra events and a word-wrapped
// second caption (frames and caption bars of the windows are made of it), drawn arrows, the
// picture that explains marking, dotted lines for grids and trees, and the balloons that
// show first-use tips, field hints and notes the user can switch off for good.
// Texts are cp1250. Main (GUI) thread only.
#pragma once

#include "ui/BalloonGeometry.h"
#include "ui/vcl/VclTypes.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>
#include <string>
#include <vector>

class QPainter;
class QTimer;

namespace lurax {
class TMyIniFile;
}

namespace lurax {

// ---------------------------------------------------------------------------- TPanelEx
class TPanelEx : public QWidget {
public:
    explicit TPanelEx(QWidget* parent = nullptr);

    // Events of the panel. Child windows have no frame of the window system: the window's
    // own frame code calls HitTest, Sizing, Moving, ExitSizeMove and the non-client mouse
    // notices below, which run these events as the system's messages did.
    std::function<void(QObject* Sender, int XPos, int YPos, int& Result)> OnHitTest;
    std::function<void(QObject* Sender, int HitTest, Qt::CursorShape& Result, bool& Chosen)> OnSetCursor;
    std::function<void(QObject*Sender, QRect&r)> OnPanelMove, OnPanelResize;
    TNotifyEvent OnExitSizeMove;
    std::function<void(QObject* Sender, bool& DoErase)> OnEraseBkgnd;
    TNotifyEvent OnMouseEnter, OnMouseLeave;
    std::function<void(QObject* Sender, QPainter& Canvas, bool& DoDefault)> OnBeforePaint;
    std::function<void(QObject* Sender, QPainter& Canvas)> OnAfterPaint;
    TNotifyEvent OnNCLMouseUp, OnNCLMouseDblClk, OnNextDlgCtl;
    TKeyEvent OnKeyDown, OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnClick, OnDblClick;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& value);
    const std::string& Caption2() const { return caption2_; }
    void SetCaption2(const std::string& value);
    bool AutoHeight() const { return autoHeight_; }
    void SetAutoHeight(bool value);
    bool AutoWidth() const { return autoWidth_; }
    void SetAutoWidth(bool value);
    int MinWidth() const { return minWidth_; }
    void SetMinWidth(int value) { minWidth_ = value; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut value);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut value);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int value);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int value);  // also the margins of an align layout inside
    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor value);

    // Fits the panel to Caption2 (AutoHeight / AutoWidth).
    void FitCaption2();
    // The frame code's calls.
    int HitTest(QPoint pos);
    void Sizing(QRect& proposed);  // MinWidth applied (the right edge moves), then OnPanelResize
    void Moving(QRect& proposed);
    void ExitSizeMove();
    void NCLMouseUp();
    void NCLMouseDblClk();
    // The cursor for a hit-test answer; false leaves the default cursor.
    bool CursorFor(int hitTest, Qt::CursorShape& cursor);

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    bool focusNextPrevChild(bool next) override;

private:
    QRect Caption2Rect() const;
    std::string caption_, caption2_;
    bool autoHeight_ = false, autoWidth_ = false;
    int minWidth_ = 0;
    TAlignment alignment_ = taCenter;
    TBevelCut bevelOuter_ = bvRaised, bevelInner_ = bvNone;
    int bevelWidth_ = 1, borderWidth_ = 0;
    TColor color_ = clBtnFace, fontColor_ = clWindowText;
};

// --------------------------------------------------------------------------- TStrzalka
enum TRodzajStrzalki { rsWPrawo, rsWLewo, rsWGore, rsWDol };

class TStrzalka : public QWidget {
public:
    explicit TStrzalka(QWidget* parent = nullptr);
    TColor Color() const { return color_; }
    void SetColor(TColor value) {
        color_ = value;
        update();
    }
    int LineWidth() const { return lineWidth_; }
    void SetLineWidth(int value) {
        lineWidth_ = value;
        update();
    }
    TRodzajStrzalki Rodzaj() const { return rodzaj_; }
    void SetRodzaj(TRodzajStrzalki value) {
        rodzaj_ = value;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TColor color_ = clBlack;
    int lineWidth_ = 3;
    TRodzajStrzalki rodzaj_ = rsWPrawo;
};

// -------------------------------------------------------------------------- TStrzalka2
// An arrow-shaped window pointing from one place to another; only the arrow is visible and
// mouse input passes through it.
class TStrzalka2 : public QWidget {
public:
    explicit TStrzalka2(QWidget* parent);
    // 0/1: start/end in the arrow's client coordinates; 2/3: start/end from a screen point.
    void SetPoint(int index, QPoint point);
    // 0 line width, 1 head length, 2 head angle in degrees.
    void SetParam(int index, int value);
    void SetColor(TColor value) {
        color_ = value;
        update();
    }
    bool AutoBounds() const { return autoBounds_; }
    void SetAutoBounds(bool value) { autoBounds_ = value; }
    void LayoutNow();
    // Screen points of the arrow (after layout): start, end, head 1, head 2.
    QPoint ScreenPoint(int index) const { return screen_[index]; }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void PostLayout();
    QPoint screen_[4];  // start, end, head 1, head 2 in screen coordinates
    int lineWidth_ = 3, headLength_ = 10, headAngle_ = 30;
    TColor color_ = clBlack;
    bool autoBounds_ = true;
    bool pending_ = false;
};

// ---------------------------------------------------------------------------- TImgZazn
class TImgZazn : public QWidget {
public:
    explicit TImgZazn(QWidget* parent = nullptr);
    TColor Color() const;
    void SetColor(TColor value);
    TColor ColorDisabled() const;
    void SetColorDisabled(TColor value);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);
    // The picture (normal or disabled), made once for all instances.
    static const QImage& Picture(bool enabled);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TColor color_ = clBtnFace;
    TColor colorDisabled_ = clBtnFace;
    bool parentColor_ = true;
};

// --------------------------------------------------------------------------- TDotLines
// Dotted lines for grids and trees. Dots lie on even canvas coordinates, so adjacent lines
// line up; lines are copied in strips from cached pattern images.
class TDotLines {
public:
    // From `fromX` up to `toX` (exclusive) at `y`; the start is raised to the next even x.
    void HLine(QPainter& canvas, TColor dotColor, int toX, int fromX, int y, TColor backColor);
    void VLine(QPainter& canvas, TColor dotColor, int toY, int fromY, int x, TColor backColor);

private:
    const QImage& Pattern(TColor dot, TColor back);
    std::map<std::pair<TColor, TColor>, QImage> patterns_;
};
TDotLines& GetDotLines();

// -------------------------------------------------------------------------- THintPanel
class THintPanel : public QWidget {
public:
    // Hidden, pending, white, close cross shown, shown at the next tick, stays until closed.
    explicit THintPanel(QWidget* owner);
    ~THintPanel() override;
    // A floating balloon at a control (placements 1-3 right of it, 4-6 left, 7-9 below,
    // 10-12 above), hidden when the focus leaves the control or on a click.
    static THintPanel* CreateAt(QWidget* owner, int placement, QWidget* control);
    // CreateAt above the control when it lies in the lower two thirds of its parent, else below.
    static THintPanel* CreateFor(QWidget* owner, QWidget* control);

    enum TState {
        psPending = 0,
        psShown = 1,
        psTimeout = 2,
        psClosed = 3,
        psFocusLeft = 4,
        psKey = 5,
        psHiddenByOwner = 6,
        psDestroyed = 7
    };
    int State() const { return state_; }

    TNotifyEvent OnShowPanel, OnHide, OnFree;

    bool AutoHide() const { return autoHide_; }
    void SetAutoHide(bool value) { autoHide_ = value; }
    bool Popup() const { return popup_; }
    void SetPopup(bool value);
    int Placement() const { return placement_; }
    void SetPlacement(int value);
    QPoint Anchor() const { return anchor_; }
    void SetTitle(const std::string& text);
    void SetText(const std::string& text);
    void SetCloseButton(bool value);
    void SetCloseText(const std::string& text);
    void MoveTo(QPoint screenPoint);
    TColor Color() const { return color_; }
    void SetColor(TColor value) {
        color_ = value;
        update();
    }

    void ShowAfter(int ms);
    void HideAfter(int ms);
    void WatchControls(const std::vector<QWidget*>& controls);
    void CloseOnKey(QWidget* edit);
    void AddArrow(QPoint screenPoint);
    void LayoutNow();
    bool FitsInParent();
    void HideNow() { Hide(psHiddenByOwner); }
    const TBalloonGeometry& Geometry() const { return geo_; }

    // The close action (the cross) and the click action (elsewhere on the balloon).
    virtual void NiePokazujWiecej();
    virtual void UkryjAuto();

    void ShowNow();
    void Hide(int reason);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

    void PostLayout();
    QWidget* owner_;
    QPoint anchor_;

private:
    void TimerTick();
    void FocusChanged(QWidget* now);

    QTimer* timer_;
    int hideAfter_ = 0;
    int state_ = psPending;
    bool autoHide_ = false, popup_ = false, closeButton_ = true, pending_ = false;
    int placement_ = 0;
    std::string title_, text_, closeText_;
    TColor color_ = clWhite;
    TBalloonGeometry geo_;
    std::vector<QPointer<QWidget>> watched_;
    QMetaObject::Connection focusMonitor_;
    QPointer<QWidget> keyEdit_;
    std::vector<QPointer<TStrzalka2>> arrows_;
};

// Where the "PokazInfo" choices are kept (the settings file); the default keeps them in memory.
class IPokazInfoStore {
public:
    virtual ~IPokazInfoStore() = default;
    virtual std::optional<std::string> Read(const std::string& key) = 0;
    virtual void Write(const std::string& key, const std::string& value) = 0;
    virtual void Clear() = 0;
};
void SetPokazInfoStore(IPokazInfoStore* store);  // nullptr: the in-memory store
// The choices in the section "PokazInfo" of a settings file (saving the file is its owner's).
class TIniPokazInfo : public IPokazInfoStore {
public:
    explicit TIniPokazInfo(TMyIniFile& ini) : ini_(ini) {}
    std::optional<std::string> Read(const std::string& key) override;
    void Write(const std::string& key, const std::string& value) override;
    void Clear() override;

private:
    TMyIniFile& ini_;
};
void SetPokazInfo(const std::string& key, bool show);
void ResetPokazInfo();

// A note the user can switch off for good ("Nie pokazuj więcej").
class TInfoPanel : public THintPanel {
public:
    explicit TInfoPanel(QWidget* owner);
    // False (and the panel freed) when the key was switched off; callers fill the panel only
    // when it returns true.
    bool UseKey(const std::string& key);
    void NiePokazujWiecej() override;

private:
    std::string key_;
};

// Frees every balloon, the most recent first.
void CloseHintPanels();
THintPanel* LastHintPanel();
// The close action of plain balloons goes here (the main window turns tips off).
void SetHintCloseHandler(std::function<void(QObject* handlerObject, THintPanel* panel)> handler, QObject* object);

// The screen point of a control's 3 x 3 grid (Pos 0..8); AnchorPoint moves it 4 pixels out.
void AnchorPoint(QWidget* control, int pos, QPoint& point);
void ControlPoint(QWidget* control, int pos, QPoint& point, int dy, int dx);

}  // namespace lurax
