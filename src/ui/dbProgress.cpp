// TDBProgressDlg: the delayed, nested display of slow table work.
#include "ui/dbProgress.h"

#include "core/CpLiteral.h"
#include "ui/platform/ext_Kontrolki.h"
#include "ui/KitControls.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>

#include <chrono>

namespace lurax {

// ------------------------------------------------------------------------------ the timing
std::int64_t TDBProgressState::Now() const {
    if (Clock) return Clock();
    using namespace std::chrono;
    // A monotonic clock keeps a change of the system time from shortening or stretching the delay.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TDBProgressState::Begin() {
    active_ = true;
    shown_ = false;
    start_ = Now();
}

bool TDBProgressState::Refresh() {
    // The limit itself does not count: with a start at 1000, a refresh at 1500 returns false, one
    // at 1501 returns true, and later ones return false until HiddenByUser clears shown_.
    if (!active_ || shown_ || Now() - start_ <= kDelayMs) return false;
    shown_ = true;
    return true;
}

void TDBProgressState::Finish() {
    active_ = false;
    shown_ = false;
}

// ------------------------------------------------------------------------------ the window
namespace {

void RepaintVisibleForms() {
    // repaint draws at once, whereas update would wait for an event loop that the running work may
    // be holding up.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) w->repaint();
}

}  // namespace

TDBProgressDlg::TDBProgressDlg(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(400, 130);
    QFrame* panel1 = KitPanel(this, QFrame::Sunken);
    panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel1->setLineWidth(2);
    panel1->setGeometry(0, 0, 400, 130);
    QFrame* panel2 = KitPanel(panel1, QFrame::Plain, clBtnFace);
    panel2->setGeometry(5, 5, 390, 120);
    Label1 = KitLabel(panel2, "Czekaj cierpliwie...", VclFont("MS Sans Serif", 16, fsBold), clMaroon);
    Label1->setGeometry(10, 8, 370, 22);
    lblOpis = KitLabel(panel2, {}, VclFont("MS Sans Serif", 13), clBlack);
    lblOpis->setGeometry(10, 36, 370, 36);
    lblOpis->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblProgress = KitLabel(panel2, {}, VclFont("Courier New", 12), clBlack);
    lblProgress->setGeometry(10, 74, 370, 16);
    lblProgress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pbar = new QProgressBar(panel2);
    pbar->setRange(0, 100);
    pbar->setTextVisible(false);
    pbar->setGeometry(10, 94, 370, 16);
}

TDBProgressDlg::~TDBProgressDlg() {
    // Clears the installed pointer only if it refers to this window, so another installed display
    // is left in place.
    if (DBProgress() == this) SetDBProgress(nullptr);
}

void TDBProgressDlg::Place() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect s = screen->geometry();
    // Centred across and 150 pixels below the middle: on a 1920x1080 screen at the origin the
    // window goes to (760,625).
    move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2 + 150);
}

void TDBProgressDlg::Begin(const std::string& text) {
    opis_ = text;
    lblOpis->setText(ToQLinie(text));
    LabelPathEllipsis(lblOpis);
    lblProgress->clear();
    pbar->setValue(0);
    Place();
    // Starts the delay only after the texts and bar are reset; nothing is shown here, as that is
    // left to Refresh.
    State.Begin();
}

void TDBProgressDlg::Refresh() {
    // State.Refresh has to be called first because it also records the window as shown. If showing
    // the window took the activation from another one, it is handed back.
    if (State.Refresh() && isHidden()) {
        QWidget* before = QApplication::activeWindow();
        show();
        raise();
        if (before && QApplication::activeWindow() != before) before->activateWindow();
    }
    if (isVisible()) repaint();
    RepaintVisibleForms();
}

void TDBProgressDlg::Refresh(const std::string& text) {
    // A step text equal to the opening description is not repeated; the line keeps its previous
    // content.
    if (text != opis_) lblProgress->setText(ToQJednaLinia(text));
    Refresh();
}

void TDBProgressDlg::SetPosition(int percent) { pbar->setValue(percent); }

void TDBProgressDlg::Finish() {
    State.Finish();
    hide();
    RepaintVisibleForms();
}

void TDBProgressDlg::mousePressEvent(QMouseEvent* e) {
    // The panel and the texts hide the window; the next refresh brings it back.
    QWidget* at = childAt(e->position().toPoint());
    if (at == pbar || at == lblProgress) return;
    hide();
    // Clears the shown mark but not the start time, so once the delay has passed the very next
    // refresh shows the window again.
    State.HiddenByUser();
}

}  // namespace lurax
