// The key button: a small keyboard key cap naming the key that runs the command (F7, Enter,
// Tab...) beside, above or along the command's caption, or a picture of the window's choice
// instead of the cap. An "&" in the caption marks its Alt+letter key. Windows also click it
// from their key handlers (PerformClick). Texts are cp1250. Main (GUI) thread only.
#pragma once

#include "ui/vcl/VclTypes.h"

#include <QAbstractButton>
#include <QImage>

#include <string>

class QPainter;

namespace lurax {

enum TLurBtnTyp : int {
    sbA,
    sbB,
    sbC,
    sbD,
    sbE,
    sbF,
    sbG,
    sbH,
    sbI,
    sbJ,
    sbK,
    sbL,
    sbM,
    sbN,
    sbO,
    sbP,
    sbR,
    sbS,
    sbT,
    sbU,
    sbW,
    sbZ,
    sbF1,
    sbF2,
    sbF3,
    sbF4,
    sbF5,
    sbF6,
    sbF7,
    sbF8,
    sbF9,
    sbF10,
    sbF11,
    sbF12,
    sbBackspace,
    sbEnter,
    sbPlus,
    sbMinus,
    sbTab,
    sbGwiazdka,
    sbAltBkspc,
    sb1,
    sbPusty,
    sbWlasny,
    sbSlash,
    sbCtrlC
};
constexpr int kLurBtnTypCount = 46;

// (Sender, BtnCanvas, Active, Pressed, var DrawBtn, var DrawFrame)
using TLurBtnBPaint = std::function<void(QObject*, QPainter&, bool, bool, bool&, bool&)>;
// (Sender, BtnCanvas, BtnRect)
using TLurBtnPaint = std::function<void(QObject*, QPainter&, QRect)>;

// Where the picture and the caption of a button go.
struct TLurBtnLayout {
    enum Kind { Stacked, SideBySide, Vertical } Kind = Stacked;
    QRect Picture;           // empty when no picture is drawn
    QRect Text;              // the caption's rectangle
    bool CentreText = true;  // side by side: centred horizontally too
};
constexpr QSize kKeyCapSize{22, 17};
constexpr QSize kKeyFaceSize{20, 13};
// `iconSize` is the size of one half of the own icon (empty when it has none).
TLurBtnLayout ComputeLurBtnLayout(QSize size, int margines, bool ownIcon, QSize iconSize, bool pressedLook,
                                  int textHeight);

// The pictures of a key cap (per colour) and of a key face (per key type), enabled or grey.
const QPixmap& LurBtnKeyCap(int kolor, bool enabled);
const QPixmap& LurBtnKeyFace(TLurBtnTyp typ, bool enabled);

class TLurBtn : public QAbstractButton {
public:
    explicit TLurBtn(QWidget* parent = nullptr);

    TLurBtnTyp Typ() const { return typ_; }
    void SetTyp(TLurBtnTyp value);
    int Kolor() const { return kolor_; }
    void SetKolor(int value);  // clamped to 0..4
    const std::string& Opis() const { return opis_; }
    void SetOpis(const std::string& value);
    int Margines() const { return margines_; }
    void SetMargines(int value);
    TColor ColorDown() const { return colorDown_; }
    void SetColorDown(TColor value);
    bool Down() const { return down_; }
    void SetDown(bool value);
    const QImage& Ikonka() const { return ikonka_; }
    void SetIkonka(const QImage& value);
    bool ShowFrame() const { return showFrame_; }
    void SetShowFrame(bool value);
    // The background: the parent's colour while ParentColor is on (the default).
    TColor Color() const;
    void SetColor(TColor value);  // also turns ParentColor off
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);

    bool Hot() const { return hot_; }
    bool Pressed() const { return isDown(); }

    TNotifyEvent OnClick, OnMouseEnter, OnMouseLeave;
    TLurBtnBPaint BeforePaint;
    TLurBtnPaint OnPaint;

    // Clicks the button when it is visible and enabled.
    void PerformClick();

    // When one Alt+letter belongs to several buttons of a window, the visible and enabled one
    // with the highest preference is clicked (the windows prefer the buttons of the active
    // window); without a rule the first in the window's order.
    static void SetMnemonicPreference(std::function<int(const TLurBtn*)> rule);

    QSize sizeHint() const override { return {40, 33}; }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void Clicked();
    void DrawFace(QPainter& p, bool pressedLook);
    void DrawFrame(QPainter& p, bool pressedLook);

    TLurBtnTyp typ_ = sbWlasny;
    int kolor_ = 0;
    std::string opis_;
    int margines_ = 2;
    TColor colorDown_ = clBtnHighlight;
    bool down_ = false;
    QImage ikonka_;
    bool showFrame_ = true;
    TColor color_ = clBtnFace;
    bool parentColor_ = true;
    bool hot_ = false;
};

}  // namespace lurax
