// Per-group differentiation of overheads without its widgets: the rows (groups of the working
// copy, each followed by its items unless only groups are shown), the rate columns a subject
// allows, the texts of the cells, and what an edit, the restore and the closing do to the
// working copy. Kinds: 0 traditional, 1 offer, 2 investor. Subjects: 0 investor indirect
// costs, 1 offer indirect costs, 2 offer profit (rates); 3 and 4 indirect-cost amounts, 5
// profit amounts (per top-level group). The working copy is reached through a handle at each
// use, and the rows are taken again from the copy there is when it is another object or its
// groups changed (an undo replaces the working copy and frees the old one on another thread).
// Main (GUI) thread only.
#pragma once

#include "core/Types.h"
#include "engine/UchwytKosztorysu.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lurax {

class TGrupa;
class TPozycja;
class TWermat2;
class TWermatNarzuty;

struct TWierszRoznic {
    TGrupa* Grupa = nullptr;      // the row's group (an item row: its group)
    TPozycja* Pozycja = nullptr;  // set for an item row
};

class TRoznicowanie {
public:
    TRoznicowanie(TUchwytKosztorysu kopia, int rodzaj, int temat);

    bool TrybKwot() const { return temat_ >= 3; }
    int Rodzaj() const { return rodzaj_; }
    int Temat() const { return temat_; }
    bool GrupyTylko() const { return grupyTylko_; }
    // The rate columns in order R, M, T, S, K ("" in the amounts mode).
    const std::string& Kolumny() const { return kolumny_; }
    const std::vector<TWierszRoznic>& Wiersze() const;

    std::string Tytul() const;
    // "Przywróć stawki: " or "Przywróć domyślną stawkę: " and the levels' description.
    std::string TekstPrzywroc() const;
    // Column 0 width: 21 px per level of the deepest group + 33.
    int SzerokoscLP() const;

    void Wypelnij();
    // Shows or hides the items (offer and investor kinds only).
    void PrzelaczGrupy();

    // Cell text: column 0 the number, 1 the name, 2.. the rates x 100 or the amount.
    std::string Komorka(int kol, int wiersz) const;
    // The editor's value fields (column 2 ..) for a row, as texts with the decimal comma.
    std::string Wartosc(int kol, int wiersz) const;
    void UstawWartosc(int kol, int wiersz, Extended wartosc);
    std::string Podpowiedz(int kol) const;
    // Every group and item back to inheriting the subject's set.
    void Przywroc();
    // The amounts mode's closing: the levels' amount from the groups (or the amount at opening).
    void Zamknij();

private:
    int Zbior() const;
    TWermatNarzuty& Narzuty(const TWierszRoznic& w) const;
    TWermatNarzuty& NarzutyPoziomow() const;
    // The row, or null out of range; the rows follow the working copy there is now.
    const TWierszRoznic* Wiersz(int wiersz) const;
    void Wypelnij(TWermat2& k) const;

    TUchwytKosztorysu k_;
    int rodzaj_, temat_;
    bool grupyTylko_;
    std::string kolumny_;
    mutable std::vector<TWierszRoznic> wiersze_;
    // The structure count of the copy the rows were taken from (unique to each estimate).
    mutable std::uint64_t struktura_ = 0;
    Extended kwotaKosztow_ = 0, kwotaZysku_ = 0;
};

}  // namespace lurax
