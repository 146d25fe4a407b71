/*
 * Wraps a working dialog as the progress reporter that the .xlsx writers call: Start opens it,
 * Etap names a stage and resets the bar, Krok advances it, and the destructor closes it, so a
 * throwing writer leaves no window behind.
 */
#include "exchange/export/qt/EksportPostepOkno.h"

#include "ui/okienko.h"
#include "ui/okienko_Working.h"

namespace lurax {

TEksportPostepOkno::TEksportPostepOkno() : okno_(std::make_unique<TWorkingDlg>()) {}

TEksportPostepOkno::~TEksportPostepOkno() { Zamknij(); }

void TEksportPostepOkno::Start(const std::string& tytul) {
    okno_->ScreenCenter = true;
    okno_->Start(tytul, true, true);
}

void TEksportPostepOkno::Etap(const std::string& opis, int ile) {
    if (!okno_->IsOpen()) return;
    okno_->SetPostep(opis);
    // A stage with no units gets a maximum of 1, so the bar never has an empty range.
    okno_->SetProgressMax(ile > 0 ? ile : 1);
    okno_->SetPosition(0);
    okno_->Repaint();
}

void TEksportPostepOkno::Krok() {
    if (!okno_->IsOpen()) return;
    okno_->StepIt();
    okno_->RepaintThrottled();
}

void TEksportPostepOkno::Zamknij() {
    if (okno_ && okno_->IsOpen()) okno_->Close();
}

}  // namespace lurax
