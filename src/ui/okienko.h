// The program's message box and wait window. Every prompt of the program is one box: a large
// text, question or exclamation pictures at both sides and a row of buttons chosen by flags,
// or, for a confirmation that must not happen by accident, the keys T, A, K pressed one after
// the other. The same form without buttons, with an animation and progress lines, is the
// non-modal wait window of long operations (`TWorkingDlg`).
//
// The boxes are reached through the program's prompter (core/Prompter.h): the shell installs
// `TOkienkoPrompter`, tests a scripted one. Texts are cp1250 and always shown as plain text.
// Main (GUI) thread only.
#pragma once

#include "core/Prompter.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <cstdint>
#include <string>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace lurax {

// Button flags beyond those of the prompter, and the results of their buttons.
enum : int { mbCofnij = 0x20, mbWszystkie = 0x40, mbExtra1 = 0x80, mbExtra2 = 0x100, mbExtra3 = 0x200 };
enum : int { mrExtra1 = 3, mrExtra2 = 4, mrExtra3 = 5, mrWszystkie = 8 };

// Captions and widths of the three extra buttons (index 1..3). A caller sets them before a
// box with extra buttons; they keep their values for later boxes. An empty caption keeps
// the design caption, a width of 0 the design width 80.
inline std::array<std::string, 4> ExtraCaption;
inline std::array<int, 4> ExtraWidth{};

// The T-A-K confirmation: which of the three keys are down, and what a key does.
class TTakKlawisze {
public:
    enum : int { Nic = 0, Potwierdzone = mrTak, Odmowa = mrNie };
    // A character typed or a key button clicked; returns the box's result or Nic.
    int Klawisz(char c);
    void Puszczone() { T = A = K = false; }
    bool T = false, A = false, K = false;
};

// A small looping picture of a search, shown while the wait window is open.
class TAnimacja : public QWidget {
public:
    explicit TAnimacja(QWidget* parent);
    void Start();
    void Stop();
    bool Active() const;
    int Frame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QTimer* timer_;
    int frame_ = 0;
};

class TMsgOkienko : public QDialog {
public:
    // Design client size.
    static constexpr int kSzerokosc = 400, kWysokosc = 219;

    explicit TMsgOkienko(QWidget* parent = nullptr);
    ~TMsgOkienko() override;

    // ---- Components.
    QFrame *panLewy, *panPrawy;
    QLabel *iqmark1, *iqmark2, *iexclam1, *iexclam2;
    QFrame *Panel3, *Panel2;
    QLabel *lbl, *lbl2;
    QFrame* panPostep;
    QLabel* lblPostep;
    QProgressBar* pbar;
    QFrame* panPostep2;
    QLabel* lblPostep2;
    QFrame* panBtns;
    QPushButton *btnOk, *btnNo, *btnCancel, *btnAll, *btnExtra, *btnExtra2, *btnExtra3;
    QFrame* panTAK;
    QLabel* lblTAK;
    QFrame* pTAK;
    QPushButton *btnT, *btnA, *btnK, *btnN;
    TAnimacja* ani;
    QTimer* TimerClose;

    // Placement: the control whose client area holds the point (X, Y); -1 centres.
    QPointer<QWidget> OwnerControl;
    int X = -1, Y = -1;

    // Steps 3 to 5 of building a box: pictures, colour, buttons, texts, automatic close.
    void Przygotuj(const std::string& caption, const std::string& text, int kind, int buttons);
    // Puts the text into the labels: a leading vertical tab left-aligns, a form feed sends
    // the rest to the fixed-width second label.
    void UstawTekst(const std::string& text);
    // Sizes and places the box (also done when it is shown).
    void Rozmiesc();
    // The wait window's own sizing: no buttons, the label's height plus 20 and the progress
    // lines.
    bool TrybCzekania = false;
    bool LeftAligned() const { return leftAligned_; }
    const TTakKlawisze& Tak() const { return tak_; }
    // The close box and Esc: "Anuluj" (the wait window ignores them).
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ZbudujTresc();
    void ZbudujPostep();
    void ZbudujPrzyciski();
    void ZbudujTak();
    bool Klawisz(QKeyEvent* e);
    void TakZnak(char c);
    void PokazTak();
    void RozmiescTeksty(int& width, int& panel2Height);
    void RozmiescPrzyciski(int& width);
    void UmiescNaEkranie(int width, int height);
    int SzerokoscDlaTytulu() const;
    int BoczneSzerokosci() const;

    TTakKlawisze tak_;
    QPushButton* domyslny_ = nullptr;  // the button Enter presses
    bool leftAligned_ = false;
    bool laidOut_ = false;
};

// A kind flag of the boxes: "Nie" is the button Enter presses, for a question whose "Tak"
// cannot be undone.
constexpr int mbNieDomyslnie = 0x20;

// The box, always shown (the prompter's real work): modally, centred over the active window,
// or at (X, Y) of the control's client area. Returns the modal result.
int PokazOkienkoBox(const std::string& caption, const std::string& text, int kind, int buttons,
                    QWidget* control = nullptr, int x = -1, int y = -1);

// Through the prompter; the position counts only for the real boxes.
int PokazOkienkoXY(const std::string& caption, const std::string& text, int kind, int buttons, QWidget* control, int x,
                   int y);

// Wrappers beside those of core/Prompter.h (PokazOkienko, OkienkoBlad, OkienkoInfo,
// OkienkoTakNie, OkienkoInfoRaz). All modal.
void OkienkoInfoAuto(const std::string& caption, const std::string& text);
bool OkienkoTakNieXY(const std::string& caption, const std::string& text, QWidget* control, int x, int y);
bool OkienkoOkAnuluj(const std::string& caption, const std::string& text);
bool OkienkoOkAnulujXY(const std::string& caption, const std::string& text, QWidget* control, int x, int y);
bool OkienkoPowtorzAnuluj(const std::string& caption, const std::string& text);
bool OkienkoTAK(const std::string& caption, const std::string& text);
bool OkienkoTAKXY(const std::string& caption, const std::string& text, QWidget* control, int x, int y);
// Asks only while `answer` is 0: Tak stores 1, Nie 2, anything else aborts silently.
// True when the answer is 1.
bool OkienkoTakNieZapamietaj(std::uint8_t& answer, const std::string& text);

// The real prompter: the boxes above. The shell installs it at start.
class TOkienkoPrompter final : public IPrompter {
public:
    int PokazOkienko(const std::string& caption, const std::string& text, int kind, int buttons) override;
    void OkienkoInfoRaz(bool& show, const std::string& text) override;
    int PokazOkienkoZPrzyciskiem(const std::string& caption, const std::string& text, int kind, int buttons,
                                 const std::string& extraCaption, int extraWidth) override;
};

}  // namespace lurax
