// What the norms window's parts (levels, view, editing, a new norm's name) ask of the window:
// its switches, and the steps of the other parts, which the window passes on. The window
// implements it; a part never includes the window's header. Main (GUI) thread only.
#pragma once

#include "ui/vcl/VclTypes.h"

#include <string>

namespace lurax {

class TOknoKatalogu;

class IOknoNorm {
public:
    virtual ~IOknoNorm() = default;

    // ---- The window's switches.
    // The level shown: the mode of the browse data set.
    virtual int Tryb() const = 0;
    virtual bool Warianty() const = 0;
    virtual bool PokazCeny() const = 0;
    virtual bool Serwis() const = 0;
    // The window is still opening: its data sets are not open yet.
    virtual bool Otwierane() const = 0;
    // The window's search sub-window is on the screen.
    virtual bool SzukanieWidoczne() const = 0;
    // Esc of the window (the hint bar's cancel).
    virtual void Anuluj() = 0;

    // ---- Levels.
    virtual void ZmienTryb(int mode, const std::string& param) = 0;
    virtual std::string SymbolWiersza() const = 0;
    virtual void ZapamietajSymbol(const std::string& symbol, int mode) = 0;
    virtual bool ListaKompletna() const = 0;
    virtual void DoczytajWszystko() = 0;

    // ---- The view.
    virtual void UaktualnijWidok() = 0;
    virtual void UlozKontrolki() = 0;
    virtual void PokazHinty() = 0;
    virtual std::string TekstKomorki(int kolumna, bool& pogrubiony, TColor& kolor) = 0;

    // ---- Editing the inputs.
    virtual bool Edycja() const = 0;
    // The kind of the input being edited (R, M, S), ' ' when none.
    virtual char RodzajEdytowany() const = 0;
    // The inputs are being asked again for the same norm: no new norm's entry starts then.
    virtual bool CzytanieNakladow() const = 0;

    // ---- A new norm's name.
    virtual void PokazNowaNorme() = 0;
    virtual void UlozNowaNorme() = 0;
    virtual bool FokusNowejNormy() = 0;
    virtual void NowaNormaPoZmianie() = 0;
    // With an estimate as the transfer source its marked items make the norm: true then.
    virtual bool NormaZKosztorysuGdyZrodlo() = 0;
    // A norms window picking a pattern norm, a sub-window of this one (nullptr when none opens).
    virtual TOknoKatalogu* OknoWzorca() = 0;

    // ---- Prices.
    // The window as wide as the price columns need (when prices are shown).
    virtual void PoszerzDlaCen() = 0;
    virtual void PokazWartosciNormy() = 0;
};

}  // namespace lurax
