// The norms window's view (`TKnrNormyWidok`): the state display (caption, panels, where the
// keyboard goes, key buttons and their hints, the hint line), the layout of the columns and
// panels, the name panels and the texts of the inputs grid. The window owns one and runs it
// after every change; what the part asks of the window goes through `IOknoNorm`.
// Main (GUI) thread only.
#pragma once

#include "ui/vcl/VclTypes.h"

#include <string>

namespace lurax {

class IOknoNorm;
class TOknoKatalogu;
struct TElementyNorm;

class TKnrNormyWidok {
public:
    TKnrNormyWidok(TOknoKatalogu& forma, IOknoNorm& okno, TElementyNorm& k) : forma_(forma), okno_(okno), k_(k) {}
    TKnrNormyWidok(const TKnrNormyWidok&) = delete;
    TKnrNormyWidok& operator=(const TKnrNormyWidok&) = delete;

    // Caption, panels, focus, button states, key hints and hint line.
    void UaktualnijWidok();
    void PokazPrzyciski();
    void PokazHinty();
    // The name panels follow the expand button and the level.
    void RozwinNazwy();
    // Column widths and placement of the name and price panels.
    void UlozKontrolki();
    // Texts of the inputs grid's cells for the current record (columns 0..8).
    std::string TekstKomorki(int kolumna, bool& pogrubiony, TColor& kolor);

    // A search showed its hit here: when it closes, the keyboard goes to the hit.
    void PoSzukaniu() { poSzukaniu_ = true; }
    // F11 allowed at every level, not only at the norm levels.
    bool PrzerzutNaKazdymPoziomie() const { return przerzutNaKazdymPoziomie_; }
    void UstawPrzerzutNaKazdymPoziomie(bool tak) { przerzutNaKazdymPoziomie_ = tak; }

private:
    void KolumnyNaklady();
    void KolumnyListy();

    TOknoKatalogu& forma_;
    IOknoNorm& okno_;
    TElementyNorm& k_;
    bool poSzukaniu_ = false;
    bool przerzutNaKazdymPoziomie_ = false;
};

}  // namespace lurax
