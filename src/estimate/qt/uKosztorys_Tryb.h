// The estimate window's mode part (`TKosztorysTryb`): the mode the window is in, the mode its
// next refresh moves to (or that it closes) and when the current mode began. The window's mode
// machine (uKosztorys_Tryby.cpp) enters the modes; this part only keeps the record, so a test
// or a creator can place a window in a mode without the steps of entering it.
// Main (GUI) thread only.
#pragma once

#include <QtGlobal>

namespace lurax {

class TKosztorysTryb {
public:
    // The mode of a window whose start has not run yet.
    static constexpr int kNieustawiony = -100;
    // What the next refresh does: nothing, or the window closes.
    static constexpr int kBezZmiany = 0;
    static constexpr int kZamkniecie = -1;

    int Biezacy() const { return tryb_; }
    // False until the start (or a creator) put the window into a mode.
    bool Ustawiony() const { return tryb_ != kNieustawiony; }
    // Records the mode as entered now, without the steps of entering it; the mode before.
    int Zmien(int tryb);
    qint64 Poczatek() const { return poczatek_; }

    // The mode the next refresh enters (`kZamkniecie`: the window closes instead).
    void Zaplanuj(int tryb) { nastepny_ = tryb; }
    int Zaplanowany() const { return nastepny_; }
    // The planned step, taken: the plan is empty afterwards.
    int WezZaplanowany();

private:
    int tryb_ = kNieustawiony;
    int nastepny_ = kBezZmiany;
    qint64 poczatek_ = 0;
};

}  // namespace lurax
