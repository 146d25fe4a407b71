// The hint bar at the bottom of every window: three context texts (the centre one with
// colour and symbol tags), timed hints, an error state, and up to three buttons: help at the
// left, accept and cancel at the right. While the bar has the focus, Enter, Esc and F1 reach
// its accept, cancel and help handlers; windows bind the same keys through their key
// preview. Texts are cp1250. Main (GUI) thread only.
#pragma once

#include "ui/TimedHint.h"
#include "ui/vcl/VclTypes.h"

#include <QAbstractButton>
#include <QRect>
#include <QWidget>

#include <memory>
#include <string>

class QTimer;

namespace lurax {

// Where the buttons and the text area lie in a bar of the given size.
struct THintBarLayout {
    QRect Help, Accept, Cancel;  // empty (height 0) when the button is not shown
    int TextLeft = 0, TextRight = 0;
};
THintBarLayout ComputeHintBarLayout(int width, int height, int btnWidth, bool helpButton, bool acceptShown,
                                    bool cancelShown);

// A flat button of the bar: a glyph and a bold caption, raised while the mouse is over it.
class THintBarButton : public QAbstractButton {
public:
    enum class Glyph { Accept, Cancel, Help };
    THintBarButton(Glyph glyph, TColor textColor, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    Glyph glyph_;
    TColor textColor_;
    bool hot_ = false;
};

class THintBar : public QWidget {
public:
    // Without a timer the bar makes its own (a Qt timer); tests pass a fake one.
    explicit THintBar(QWidget* parent = nullptr, IHintTimer* timer = nullptr);
    ~THintBar() override;

    TNotifyEvent OnAccept, OnCancel, OnHelp;

    int BtnWidth() const { return btnWidth_; }
    void SetBtnWidth(int value);
    bool Active() const { return active_; }
    void SetActive(bool value);
    bool HelpButton() const { return helpButton_; }
    void SetHelpButton(bool value);
    // The help button gives way to the texts: it hides while they would not fit beside it
    // even in the smallest centre font (F1 still helps through the window). For windows that
    // may be narrowed to a strip.
    bool HelpGivesWay() const { return helpGivesWay_; }
    void SetHelpGivesWay(bool value);
    const std::string& TextAccept() const { return textAccept_; }
    void SetTextAccept(const std::string& value);
    const std::string& TextCancel() const { return textCancel_; }
    void SetTextCancel(const std::string& value);
    const std::string& TextLeft() const { return textLeft_; }
    void SetTextLeft(const std::string& value);
    const std::string& TextCenter() const { return textCenter_; }
    void SetTextCenter(const std::string& value);
    const std::string& TextRight() const { return textRight_; }
    void SetTextRight(const std::string& value);
    bool ErrorState() const { return errorState_; }
    void SetErrorState(bool value);
    void SetHelpHint(const std::string& value);
    void SetAcceptHint(const std::string& value);
    void SetCancelHint(const std::string& value);

    void ShowInfo(const std::string& text);
    void ShowInfoNow(const std::string& text);
    void SetTextLeftNow(const std::string& text);
    void ShowError(const std::string& text);
    void ShowErrorBeep(const std::string& text);
    void ShowTimedHint(const std::string& text, int delay, int duration);
    void ShowShortHint(const std::string& text);
    void SuppressHints(int ms);

    const TTimedHint& TimedHint() const { return timed_; }
    // The span between the buttons (x from TextArea().left() to right()).
    QRect TextArea() const;
    QAbstractButton* AcceptButton() const { return btnAccept_; }
    QAbstractButton* CancelButton() const { return btnCancel_; }
    QAbstractButton* HelpButtonWidget() const { return btnHelp_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Relayout();
    void RepaintText();
    void TextChanged();
    bool HelpHasRoom() const;
    int TextNeeds() const;
    void PaintCentre(class QPainter& p, int left, int right, const std::string& text, bool timed);

    std::unique_ptr<IHintTimer> ownTimer_;
    TTimedHint timed_;
    THintBarButton* btnHelp_;
    THintBarButton* btnAccept_;
    THintBarButton* btnCancel_;
    int btnWidth_ = 75;
    bool active_ = true;
    bool helpButton_ = true;
    bool helpGivesWay_ = false;
    bool errorState_ = false;
    std::string textAccept_, textCancel_, textLeft_, textCenter_, textRight_;
    int textLeftEdge_ = 0, textRightEdge_ = 0;
};

// Shows `tekst` on the left of `hb` whenever `w` takes the focus (the hint of a field).
void PodpowiedzFokusu(QWidget* w, THintBar* hb, const std::string& tekst);

}  // namespace lurax
