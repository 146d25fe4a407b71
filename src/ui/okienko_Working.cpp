/*
 * Shows, updates and frees the window seen while a long operation runs. Start stores its arguments
 * in the public fields and calls Open, which builds the form from them, so other fields must be
 * set beforehand and later changes to texts and flags wait for the next Open. The progress methods
 * write straight into the open form, and Repaint brings it up to date on screen. The throttle
 * clock and zip totals are shared by all instances.
 */
#include "ui/okienko_Working.h"

#include "core/CpLiteral.h"
#include "ui/okienko.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include <cmath>
#include <cstdio>

namespace lurax {

namespace {

// Shared by all wait windows: the last throttled repaint and the zip counters.
QElapsedTimer& OstatnieOdswiezenie() {
    static QElapsedTimer t;
    return t;
}
std::int64_t g_zipRazem = 0, g_zipPrzetworzone = 0;

}  // namespace

TWorkingDlg::TWorkingDlg(QObject* owner) : QObject(owner), Caption(" Zaczekaj chwilę..."_cp) {}

TWorkingDlg::~TWorkingDlg() { Close(); }

void TWorkingDlg::Start(const std::string& tekst, bool jestPostepLbl, bool jestPostepBar) {
    Tekst = tekst;
    JestPostepLbl = jestPostepLbl;
    JestPostepBar = jestPostepBar;
    Open();
}

void TWorkingDlg::Open() {
    Close();
    QWidget* before = QApplication::activeWindow();
    QWidget* focus = QApplication::focusWidget();
    auto* ownerWidget = qobject_cast<QWidget*>(parent());
    QWidget* over = ownerWidget ? ownerWidget->window() : before;

    auto* okno = new TMsgOkienko(over);
    // The guarded pointer turns null if the form is destroyed elsewhere, so Close cannot free it
    // twice.
    okno_ = okno;
    okno->TrybCzekania = true;
    okno->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    okno->setAttribute(Qt::WA_ShowWithoutActivating);
    okno->setFocusPolicy(Qt::NoFocus);
    okno->pbar->setRange(0, ZipAllSize32k > 0 ? ZipAllSize32k : 100);
    okno->pbar->setValue(0);

    okno->panLewy->hide();
    okno->panPrawy->hide();
    okno->panBtns->hide();
    okno->panPostep->setVisible(JestPostepLbl || JestPostepBar);
    // Start does not set this flag; whoever wants the second line sets JestPostepLbl2 before
    // opening.
    okno->panPostep2->setVisible(JestPostepLbl2);
    okno->lblPostep->setVisible(JestPostepLbl);
    okno->pbar->setVisible(JestPostepBar);
    okno->ani->show();
    okno->ani->Start();

    okno->setWindowTitle(ToQ(Caption));
    okno->UstawTekst(Tekst);
    if (ZipAllSize32k > 0)
        okno->lblPostep->setMinimumWidth(QFontMetrics(okno->lblPostep->font()).horizontalAdvance("WWWWWWWWWWW"));
    okno->lblPostep->clear();

    okno->OwnerControl = ScreenCenter ? nullptr : over;
    okno->Rozmiesc();
    // Comes after Rozmiesc because it shifts the place already found: y 300 with Podniesienie 40
    // becomes 260.
    if (Podniesienie) okno->move(okno->x(), okno->y() - Podniesienie);
    okno->show();
    okno->repaint();
    // The wait window must not take the focus from the window the user works in.
    if (before && before != okno) before->activateWindow();
    Repaint();
    if (focus && QApplication::focusWidget() != focus) focus->setFocus();
}

// okno_ is emptied before the form is hidden and deleted, so a call arriving meanwhile finds the
// window closed.
void TWorkingDlg::Close() {
    if (!okno_) return;
    TMsgOkienko* okno = okno_;
    okno_ = nullptr;
    okno->ani->Stop();
    okno->hide();
    delete okno;
}

// Input stays queued, but timers and posted calls may run here, so callers must expect other
// program code to act before it returns.
void TWorkingDlg::Repaint() {
    if (!okno_) return;
    okno_->repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TWorkingDlg::RepaintEvery(int ms) {
    QElapsedTimer& t = OstatnieOdswiezenie();
    if (t.isValid() && t.elapsed() < ms) return;
    // Restarted before painting, so a nested call from the event processing is throttled too. With
    // ms 50, a call after 30 ms returns and one after 50 paints.
    t.start();
    Repaint();
}

void TWorkingDlg::SetPostep(const std::string& text) {
    if (okno_) okno_->lblPostep->setText(" " + ToQJednaLinia(text) + "  ");
}

void TWorkingDlg::SetPostep2(const std::string& text) {
    if (okno_) okno_->lblPostep2->setText(" " + ToQJednaLinia(text));
}

// Turns units into per cent: 1 of 3 gives 33. The bar ignores a value outside its range.
void TWorkingDlg::SetPosition(std::int64_t n) {
    if (!okno_ || ProgressMax == 0) return;
    okno_->pbar->setValue(static_cast<int>(std::trunc(static_cast<double>(n) / ProgressMax * 100)));
}

// Converts the shown per cent back to units, adds one and converts again: at 10 with ProgressMax
// 50, 5 units become 6, shown as 12.
void TWorkingDlg::StepIt() {
    if (!okno_ || ProgressMax == 0) return;
    // Half-way values go to the even neighbour, as the program's Round always did.
    const double next = (okno_->pbar->value() * ProgressMax * 0.01 + 1) * 100 / ProgressMax;
    okno_->pbar->setValue(static_cast<int>(std::nearbyint(next)));
}

void TWorkingDlg::SetProgressMax(int value) {
    ProgressMax = value;
    if (okno_) okno_->pbar->setRange(0, 100);
}

int TWorkingDlg::Position() const { return okno_ ? okno_->pbar->value() : 0; }

// The meaning of fileSize depends on the type: TotalSize2Process gives the batch total and must
// come before the updates, whose sizes are added up. With a total of 2000, a first update of 500
// passes 25 to SetPosition, which shows 25 while ProgressMax is 100.
bool TWorkingDlg::ZipProgress(TZipProgressType type, const std::string& fileName, std::int64_t fileSize) {
    switch (type) {
        case TZipProgressType::NewFile:
            SetPostep2(FromQ(ToQ(fileName).toUpper()));
            Repaint();
            return false;
        case TZipProgressType::ProgressUpdate:
            g_zipPrzetworzone += fileSize;
            if (g_zipRazem > 0)
                SetPosition(static_cast<std::int64_t>(
                    std::nearbyint(static_cast<double>(g_zipPrzetworzone) / g_zipRazem * 100)));
            return false;
        case TZipProgressType::EndOfBatch: return g_zipPrzetworzone > 0 && g_zipPrzetworzone == g_zipRazem;
        case TZipProgressType::TotalFiles2Process: return false;
        case TZipProgressType::TotalSize2Process:
            g_zipRazem = fileSize;
            g_zipPrzetworzone = 0;
            return false;
    }
    return false;
}

// A rate of 512000 becomes " 500 KB/s ", padded to four places.
void TWorkingDlg::DownloadProgress(double bytesPerSecond, int percent) {
    char rate[64];
    std::snprintf(rate, sizeof rate, "%4.0f KB/s ", bytesPerSecond / 1024);
    SetPostep(rate);
    SetPosition(percent);
    Repaint();
}

}  // namespace lurax
