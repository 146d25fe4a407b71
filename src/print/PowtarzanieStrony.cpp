/*
 * Steps once on the press itself, then lets the timer step: the first tick swaps the long pause
 * for the short interval, and later ticks only repeat `kierunek_`, until `Pusc` stops them.
 */
#include "print/PowtarzanieStrony.h"

namespace lurax {

namespace {
constexpr int kPierwszaPauza = 500;
constexpr int kPowtarzanie = 100;
}  // namespace

TPowtarzanieStrony::TPowtarzanieStrony(std::function<void(int)> krok)
    : krok_(std::move(krok)), timer_(TimerFactory().CreateTimer([this] { Tik(); })) {}

void TPowtarzanieStrony::Nacisnij(int kierunek) {
    kierunek_ = kierunek < 0 ? -1 : 1;
    krok_(kierunek_);
    pierwszy_ = true;
    // Switched off first, so a press during repetition starts a full first pause again.
    timer_->SetEnabled(false);
    timer_->SetInterval(kPierwszaPauza);
    timer_->SetEnabled(true);
}

void TPowtarzanieStrony::Pusc() { timer_->SetEnabled(false); }

void TPowtarzanieStrony::Tik() {
    if (pierwszy_) {
        // Restarted so that the shorter interval counts from this tick.
        pierwszy_ = false;
        timer_->SetEnabled(false);
        timer_->SetInterval(kPowtarzanie);
        timer_->SetEnabled(true);
    }
    krok_(kierunek_);
}

int NastepnyNumerOkna(const std::vector<int>& numery) { return numery.empty() ? 1 : numery.back() + 1; }

}  // namespace lurax
