// The kit the catalogue and price-list windows (norms, names, composite elements, materials,
// equipment, one-off costs, works price list) stand on:
//
// - `TKlawiszeKatalogu`: one key grammar for every such window. A window lists which key, in
//   which of its controls, presses which key button (or runs which action); a press reaches
//   the button through `TLurBtn::PerformClick`, so hidden and disabled buttons do nothing, and
//   the key is consumed either way. With Ctrl or Alt held the grid keys do nothing, unless an
//   entry names that chord itself.
// - `TAkordySerwisowe`: the hidden chords that switch a window's service mode, one table for
//   all catalogue windows: Ctrl+F12 switches the first level, Ctrl+S directly before Ctrl+F12
//   the second level of the windows that have one.
// - `TOknoKatalogu`: the picker protocol. An opener creates the window as its sub-window, sets
//   `PrefiksTytulu`, `SufiksTytulu`, `TrybWyboru`, `SymbolWybrany` (where to start), a colour
//   scheme (`UstawKolory`) and the callbacks; `Wybierz` (F11) stores the chosen symbol, sets
//   `CzyWybrano` and closes. While the window is freed it calls `PoWyborze` (after a choice),
//   lets the derived window close its data sets, then calls `PoZamknieciu`; an exception in a
//   callback goes to the application's handler and the window is freed all the same.
//   The keys typed with the key that closed it wait for those callbacks, and then go where
//   they took the keyboard (the opener's field given back, its next step).
//   A picker also corrects the catalogue it shows: a window that stored a record notes it
//   (`Zmiana`), and `PoZmianie` runs while it closes after a choice or such a change, the
//   window still whole. `SymbolZmiany` is the record last stored: a stored row moves the
//   cursor on, so the record the window stands on at the end is not the one corrected.
// - `TLadowaczListy`: the idle level loader. A window's level list is filled one entry per
//   step on a zero-interval timer while the list is incomplete; tests step it by hand.
// - Row-editor conventions: the delete question at the current row with a red selection.
//
// Main (GUI) thread only.
#pragma once

#include "ui/uLurForm.h"
#include "ui/LurBtn.h"
#include "ui/vcl/VclTypes.h"

#include <QPointer>

#include <functional>
#include <string>
#include <vector>

class QTimer;

namespace lurax {

// The caption icon colours of the catalogue windows: price lists green, norms, their names
// and composite elements pale blue, an estimate's pickers orange.
constexpr TColor kIkonaCennikow = 0x00CC00;
constexpr TColor kIkonaNorm = 0xFFA0A0;
constexpr TColor kIkonaKosztorysu = 0x1FAAED;

class TDataSet;
class TGridCore;
class TGridHeader;
class TLurBtn;

class TKlawiszeKatalogu {
public:
    // `gdzie`: the controls the key works in (the focused control or one holding it).
    void Dodaj(int key, std::vector<QWidget*> gdzie, TLurBtn* przycisk, TShiftState shift = 0);
    void Dodaj(int key, std::vector<QWidget*> gdzie, std::function<void()> akcja, TShiftState shift = 0);
    // Controls whose plain keys give nothing with Ctrl or Alt held (the grids).
    void Siatki(std::vector<QWidget*> siatki) { siatki_ = std::move(siatki); }
    // True when the key is the window's (consumed): pressed its button, ran its action, or a
    // grid swallowed it under Ctrl or Alt.
    bool Obsluz(QWidget* fokus, int key, TShiftState shift) const;

private:
    struct TWpis {
        int Key;
        TShiftState Shift;
        std::vector<QPointer<QWidget>> Gdzie;
        QPointer<TLurBtn> Przycisk;
        std::function<void()> Akcja;
    };
    static bool W(const std::vector<QPointer<QWidget>>& gdzie, QWidget* fokus);
    std::vector<TWpis> wpisy_;
    std::vector<QWidget*> siatki_;
};

class TAkordySerwisowe {
public:
    // 0 not a chord; -1 the prefix (consumed, remembered); 1 or 2 the level toggled.
    int Klawisz(int key, TShiftState shift);
    // The chord that starts editing a text shown for reading (the description windows):
    // Ctrl+F9.
    static bool AkordEdycji(int key, TShiftState shift);
    bool Poziom1() const { return poziom1_; }
    bool Poziom2() const { return poziom2_; }
    void Wylacz() { poziom1_ = poziom2_ = false; }

private:
    bool prefiks_ = false;
    bool poziom1_ = false, poziom2_ = false;
};

class TOknoKatalogu : public TLurForm {
public:
    ~TOknoKatalogu() override;

    std::string PrefiksTytulu;
    std::string SufiksTytulu;
    bool TrybWyboru = false;
    std::string SymbolWybrany;
    bool CzyWybrano = false;
    std::function<void(TOknoKatalogu*)> PoWyborze;
    std::function<void(void* Dane, TOknoKatalogu*)> PoZamknieciu;
    void* PoZamknieciuDane = nullptr;
    // A record was stored through this window (corrected, added, prices typed), and which.
    bool Zmieniono = false;
    std::string SymbolZmiany;
    std::function<void(TOknoKatalogu*)> PoZmianie;
    // The chosen symbol after a choice, else the record last stored.
    const std::string& SymbolPoZmianie() const { return CzyWybrano ? SymbolWybrany : SymbolZmiany; }

    // Applies the named colour scheme to the window's grids and headers and colours the
    // caption icon.
    virtual void UstawKolory(const std::string& schemat, TColor ikona);
    const std::string& Schemat() const { return schemat_; }

    // F11 of a picker: the symbol becomes the choice and the window closes.
    void Wybierz(const std::string& symbol);

    // The price-level symbols of the price columns of a window that has them (materials and
    // equipment three, the works price list two, the one-off costs one; empty for a column
    // switched off), none for other windows. Setting them: "BRAK" switches a column off, an
    // empty entry leaves it, and the program's remembered choice stays as it was (the opener
    // remembers its own). `ZapamietajKolumnyCen` gets them back while the window closes, the
    // window still whole (after `PoWyborze`).
    virtual std::vector<std::string> KolumnyCen() const { return {}; }
    virtual void UstawKolumnyCen(const std::vector<std::string>& kolumny) { (void)kolumny; }
    std::function<void(const std::vector<std::string>& kolumny)> ZapamietajKolumnyCen;
    // A window that prices norms takes the rates and price lists of its opener's norm price
    // data set (an estimate's), so that it shows the prices the estimate would give.
    virtual void KopiujUstawieniaCen(TDataSet* zrodlo) { (void)zrodlo; }

protected:
    // The grids (with their headers) a colour scheme applies to.
    void DodajSiatke(TGridHeader* header, QWidget* grid);
    // Calls `PoWyborze` once; a derived window calls it first thing in its destructor, so
    // that the callback sees the window whole. The base destructor calls it otherwise.
    void ZakonczWybor();
    void Zmiana(const std::string& symbol) {
        Zmieniono = true;
        SymbolZmiany = symbol;
    }

    TAkordySerwisowe Akordy;

    // A closing picker holds the keys typed with its closing key until it has reported.
    void closeEvent(QCloseEvent* e) override;

private:
    void Wywolaj(const std::function<void()>& f);

    std::string schemat_;
    std::vector<std::pair<QPointer<TGridHeader>, QPointer<QWidget>>> siatki_;
    bool poWyborzeWywolane_ = false;
};

class TLadowaczListy {
public:
    // `krok` adds one entry and returns false once the list is complete.
    explicit TLadowaczListy(std::function<bool()> krok);
    ~TLadowaczListy();
    TLadowaczListy(const TLadowaczListy&) = delete;
    TLadowaczListy& operator=(const TLadowaczListy&) = delete;

    // The list is to be filled from the start (or is complete already).
    void Start(bool kompletna = false);
    void Stop();
    bool Kompletna() const { return kompletna_; }
    // One step now; false when the list is (or becomes) complete.
    bool Krok();
    // Tests fill the list without the timer: steps until complete or `max` steps.
    int DoKonca(int max = 100000);
    // While held, the timer does not step (tests step by hand).
    static void WstrzymajCzasomierze(bool on);

private:
    std::function<bool()> krok_;
    QTimer* timer_;
    bool kompletna_ = true;
    int start_ = 0;  // counts the starts, so a step that starts the list anew keeps it going
};

// The Tak/Nie question titled "Potwierdź" before a record is deleted, asked while the grid
// shows its selection in red. True for Tak.
bool PotwierdzUsuniecie(QWidget& grid, const std::string& pytanie);

class TPanelEx;

// The strip of key buttons along a catalogue window's bottom edge.
TPanelEx* PanelPrzyciskow(QWidget* rodzic, int szerokosc);

// A key button on that strip: it never takes the focus, so the grid keeps the keys.
TLurBtn* PrzyciskKatalogu(QWidget* panel, const std::string& opis, TLurBtnTyp typ, std::function<void()> klik);

// One key button of such a strip, as a window lists them: the member that holds it, its
// caption, its key's picture, its hint and what a click does.
struct TOpisPrzycisku {
    TLurBtn** Przycisk;
    std::string Opis;
    TLurBtnTyp Typ;
    std::string Podpowiedz;
    std::function<void()> Klik;
};

// The strip with the listed buttons, in their order.
TPanelEx* PasekPrzyciskow(QWidget* rodzic, int szerokosc, std::vector<TOpisPrzycisku> przyciski);

}  // namespace lurax
