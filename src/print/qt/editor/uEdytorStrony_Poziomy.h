// The price-levels and values blocks in the page editor: the in-place editors of their row
// labels and price list names (`TEdytoryPoziomow`, built on the open editor's panel,
// uEdytorStrony_Edytor.h) and the row list of "Zakres" over the page (`TEdytorStronyZakres`),
// which shares the block editors' edit bar. Main (GUI) thread only.
#pragma once

#include "print/qt/editor/uEdytorStrony_Dane.h"

#include <cstdint>
#include <string>
#include <vector>

class QListWidget;
class QScrollBar;

namespace lurax {

class IOknoEdytora;
class TEdytorStronyBloki;
class TEdytorStronyEdytor;
class TEdytorStronyWstaw;
class TPanelEx;
class TPoziomyCen;

class TEdytoryPoziomow {
public:
    TEdytoryPoziomow(TEdytorStronyEdytor& e, const TDaneStrony& d) : e_(e), d_(d) {}
    TEdytoryPoziomow(const TEdytoryPoziomow&) = delete;
    TEdytoryPoziomow& operator=(const TEdytoryPoziomow&) = delete;

    // The editor of the block being edited built; false when its kind is none of these.
    bool Wczytaj(int rodzaj);

private:
    void WidocznoscPoziomow();
    std::vector<std::string> WartosciPoziomow(const TPoziomyCen& poziomy, std::uint16_t dane);
    void WierszPoziomow(int r, const TPoziomyCen& poziomy, std::uint16_t dane, const std::string& tekst);
    void UkladPoziomow(TPanelEx* p);
    void WczytajPoziomy();
    void ZapiszPoziomy();
    void WczytajWartosci();
    void ZapiszWartosci();

    TEdytorStronyEdytor& e_;
    TDaneStrony d_;
};

// "&Zakres" of a price-levels or values block: the rows it shows, checked in a list over the
// page; OK keeps them (in the template as well), Anuluj restores the rows it had.
class TEdytorStronyZakres {
public:
    TEdytorStronyZakres(IOknoEdytora& okno, TEdytorStronyEdytor& e, TEdytorStronyBloki& bloki,
                        TEdytorStronyWstaw& wstaw, const TDaneStrony& d)
        : okno_(okno), e_(e), bloki_(bloki), wstaw_(wstaw), d_(d) {}
    TEdytorStronyZakres(const TEdytorStronyZakres&) = delete;
    TEdytorStronyZakres& operator=(const TEdytorStronyZakres&) = delete;

    // The list on the page, hidden.
    void Zbuduj(TPanelEx* strona, QScrollBar* przewijanie);
    QListWidget* Lista() const { return cblZakres2; }
    bool Otwarty() const;

    void Zakres();
    void ZatwierdzZakres();
    void AnulujZakres();
    // Some enabled row of the list is checked (OK is useful).
    static bool SprawdzListeZakresu(QListWidget* lista);

private:
    void ZmianaListyZakresu();
    void FokusDoBloku();

    IOknoEdytora& okno_;
    TEdytorStronyEdytor& e_;
    TEdytorStronyBloki& bloki_;
    TEdytorStronyWstaw& wstaw_;
    TDaneStrony d_;
    QListWidget* cblZakres2 = nullptr;
    QScrollBar* ScrollBar = nullptr;
    // The rows before the list opened.
    std::uint16_t fMaskaPoziomowKopia = 0;
    std::uint8_t fMaskaWartosciKopia = 0;
};

}  // namespace lurax
