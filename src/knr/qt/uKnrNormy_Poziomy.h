// The norms window's levels (`TKnrNormyPoziomy`): moving between catalogues, chapters, tables,
// columns, variants and inputs (a typed symbol, down, up, tabs, the variants switch, next and
// previous, the range chooser), the data set's level changes, and the level list filled in
// idle time with the row to select when it arrives. The window owns one and passes it its
// keys and the data set's events; what the part asks of the window goes through `IOknoNorm`.
// Main (GUI) thread only.
#pragma once

#include "knr/uKnrNormyTryby.h"

#include <memory>
#include <string>
#include <vector>

namespace lurax {

class IOknoNorm;
class TLadowaczListy;
class TOknoKatalogu;
struct TElementyNorm;

class TKnrNormyPoziomy {
public:
    TKnrNormyPoziomy(TOknoKatalogu& forma, IOknoNorm& okno, TElementyNorm& k);
    ~TKnrNormyPoziomy();
    TKnrNormyPoziomy(const TKnrNormyPoziomy&) = delete;
    TKnrNormyPoziomy& operator=(const TKnrNormyPoziomy&) = delete;

    // Moves to the level that fits a typed symbol; true when it names an existing norm.
    bool PokazSymbol(const std::string& symbol, bool otworzNaklady);
    // A search's hit shown (variants off); true when the window shows it now.
    bool PokazZnaleziona(const std::string& symbol);
    // A jump (typed symbol, opening, a norm just written) to the level with its parameter.
    void Skocz(int mode, const std::string& param);
    void ZmienTryb(int mode, const std::string& param);

    void Wejdz();
    void Wstecz();
    void Plus();
    void Minus();
    // The range chooser (F4 in the grids).
    void Zakres();
    // A tab chosen by the user (tab bar, range chooser) or by the variants switch.
    void ZmianaZakladki(bool zUzytkownika, bool zWariantow = false);
    void PrzelaczWarianty();

    // The data set's level change, before and after.
    void PrzedZmianaTrybu();
    void PoZmianieTrybu();

    // ---- The level list.
    std::string SymbolWiersza() const;
    void ZapamietajSymbol(const std::string& symbol, int mode);
    // The user moved in the list: a late row no longer takes the selection.
    void ZapomnijSymbol() { symbolDoZaznaczenia_.clear(); }
    const std::string& SymbolDoZaznaczenia() const { return symbolDoZaznaczenia_; }
    // How the pending level change was started: 0 going up, 1 a jump, 2 going down.
    int ZrodloZmiany() const { return zrodloZmiany_; }
    // One entry of the level list; false once the list is complete.
    bool DoczytajListe();
    void DoczytajWszystko();
    bool ListaKompletna() const;
    void WstawDoListy(const std::string& symbol, const std::string& nazwa, const std::string& jm,
                      const std::string& cena, int klucz);
    // The idle loading stops (the window goes).
    void Zatrzymaj();

private:
    void PokazNazwyPoziomu(int mode, const std::string& param);

    TOknoKatalogu& forma_;
    IOknoNorm& okno_;
    TElementyNorm& k_;
    std::string symbolDoZaznaczenia_;
    int zrodloZmiany_ = 1;
    std::unique_ptr<TLadowaczListy> ladowacz_;
    std::vector<TWierszListy> klucze_;
};

}  // namespace lurax
