// A table of a norm description: a titled grid of text cells with merged (spanned) cells,
// per-column widths and alignments, and an optional numbering row (a, b, ... or 01, 02, ...)
// that ends the header and marks the columns of values. The model, its span rules, the edits
// of rows and columns and its block in the description's block stream; drawing lives with
// the windows.
// Indexes are 0-based; a cell that is not covered spans a rectangle of cells, every other
// cell of it is covered and records the column and row of the cell that covers it.
// Threads: any thread, on a table of its own.
#pragma once

#include "core/Classes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lurax {

struct TCell {
    bool Pokryta = false;
    // For a covered cell: the column and row of the cell that covers it.
    std::uint8_t KolSpan = 1;
    std::uint8_t WierSpan = 1;
    bool Wysrodkowana = false;
    std::string Tekst;
};

struct TCol {
    std::uint16_t Szerokosc = 100;  // pixels at 96 dpi
    std::uint8_t Wyrownanie = 0;    // 0 left, 1 centre, 2 column of numbers, 3 right
};

struct TRow {
    std::vector<TCell> Komorki;  // one per column
};

class TTabelka {
public:
    static constexpr int kMaks = 255;
    static constexpr std::uint16_t kBlok = 200;

    // One column and one row with one empty cell.
    TTabelka();

    int LiczbaWierszy() const { return static_cast<int>(wiersze_.size()); }
    int LiczbaKolumn() const { return static_cast<int>(kolumny_.size()); }
    // Checked access; a bad index raises EListError.
    const TCell& Komorka(int wiersz, int kol) const;
    const TCol& Kolumna(int kol) const;
    const TRow& Wiersz(int wiersz) const;

    const std::string& Symbol() const { return symbol_; }
    const std::string& Tytul() const { return tytul_; }
    std::string Etykieta() const;
    bool Zmieniona() const { return zmieniona_; }
    void UstawZmieniona(bool v) { zmieniona_ = v; }

    // Setters mark the table modified only when the value changes.
    void UstawSymbol(const std::string& v);
    void UstawTytul(const std::string& v);
    void UstawTekst(int wiersz, int kol, const std::string& v);
    void UstawWysrodkowana(int wiersz, int kol, bool v);
    void UstawSzerokosc(int kol, int v);
    void UstawWyrownanie(int kol, int v);
    // Ignored for a covered cell; otherwise coverage is recomputed.
    void UstawKolSpan(int wiersz, int kol, int v);
    void UstawWierSpan(int wiersz, int kol, int v);

    void Przelicz();
    // False, without change, at 255 columns or rows.
    bool DodajKolumne(int i);
    bool DodajWiersz(int i);
    void UsunKolumne(int i);
    void UsunWiersz(int i);

    bool WierszNumeracji(int wiersz) const;
    // The index of the last numbering row of the table, -1 without one.
    int OstatniWierszNumeracji() const;
    // For drawing: 0 left, 1 right, 2 centre.
    int WyrownanieKomorki(int wiersz, int kol) const;
    // The cell that covers (wiersz, kol), or the cell itself.
    void KomorkaGlowna(int& wiersz, int& kol) const;

    // The table as block 200 of a description, and back from the body of such a block (the
    // stream after the block header, `end` the block's end).
    void Zapisz(TStream& s) const;
    void Wczytaj(TStream& s, std::int64_t end);

private:
    TCell& Edytuj(int wiersz, int kol);
    void Zmien() { zmieniona_ = true; }
    void Pokryj(int wiersz, int kol);

    std::vector<TRow> wiersze_;
    std::vector<TCol> kolumny_;
    std::string symbol_;
    std::string tytul_;
    bool zmieniona_ = false;
};

}  // namespace lurax
