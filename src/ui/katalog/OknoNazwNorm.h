// The body of the windows that browse the norm catalogues' names level by level (the norm
// names window, the works price list): the key buttons along the bottom, the symbol field,
// the black "stare nazwy"/"nowe nazwy" switch of the "A" catalogues, the level tabs, the names
// grid with its header, the row editor with its units list and the range chooser. A window
// states what is its own (its columns, levels, extra buttons and grids, what a click does) and
// the body does the rest alike: the same keys, hints, focus and button row.
//
// Main (GUI) thread only.
#pragma once

#include "ui/katalog/KontrolkiKatalogu.h"
#include "ui/katalog/OknoKatalogu.h"
#include "ui/vcl/VclTypes.h"

#include <QMetaObject>
#include <QRect>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPainter;
class QRadioButton;
class QTabBar;

namespace lurax {

class TGridHeader;
class TLurDBGrid;
class TLurGridEdit;
class TLurListBox;
class TLurNorma;
class TPanelEx;
class TWybZakres;

class TOknoNazwNorm : public TOknoKatalogu {
public:
    TPanelEx *pHeader = nullptr, *pTrybNazwy = nullptr;
    TLurNorma* edSymbol = nullptr;
    QTabBar* tabs = nullptr;
    QRadioButton *rbStare = nullptr, *rbNowe = nullptr;
    QLabel* ts = nullptr;
    TGridHeader* hdrNaz = nullptr;
    TLurDBGrid* gridNaz = nullptr;
    TLurGridEdit* editor = nullptr;
    TLurListBox* lbJM = nullptr;
    TWybZakres* wybZakres = nullptr;
    TLurBtn *bWydruk = nullptr, *bWybor = nullptr, *bSzukaj = nullptr, *bWstecz = nullptr, *bWejdz = nullptr,
            *bPopraw = nullptr, *bDodaj = nullptr, *bUsun = nullptr;

    bool Edycja() const;
    virtual void UaktualnijWidok() = 0;
    // Enter: the row editor on the current record; F7: on a new one. Neither while a record
    // is edited or where the shown level's records take no editing; Enter not on an empty list.
    void bPoprawClick();
    void bDodajClick();

protected:
    // The shown level's records take the row editor.
    virtual bool WierszeEdytowalne() const = 0;
    // No record stands under the cursor to correct (the data set read afresh where it must).
    virtual bool BrakRekordu() = 0;
    // Opens the row editor on the current record or on a new one.
    virtual void OtworzEdytor(bool nowy) = 0;
    // One column of the names grid: its width and alignment, and its header's caption.
    struct TKolumnaNazw {
        int Szerokosc;
        std::string Naglowek;
        TAlignment Wyrownanie = taLeftJustify;
    };

    // The black switch of old and new names at `miejsce` of `rodzic`, set to the program's
    // choice. A click while `gotowe` stores the choice and runs `poZmianie`.
    void ZbudujTrybNazw(QWidget* rodzic, const QRect& miejsce, std::function<bool()> gotowe,
                        std::function<void()> poZmianie);
    // The symbol field (a norm symbol, a fragment allowed, with its plus) at `miejsce`.
    void ZbudujPoleSymbolu(QWidget* rodzic, const QRect& miejsce);
    // The level tabs (catalogues, chapters, tables, columns) under the window's top strip.
    void ZbudujZakladki(QWidget* rodzic, std::function<void(int)> klik);
    // The names grid with its header on a panel filling the window; returns the panel.
    TPanelEx* ZbudujSiatkeNazw(int szerokosc, const std::vector<TKolumnaNazw>& kolumny);
    // The row editor over the names grid and its units list; cancelling or leaving it closes
    // it. The window adds what its fields do.
    void ZbudujEdytorWiersza(std::function<void()> akceptuj);
    // The grid keys of the levels (back, in, Enter, Esc) in `siatki`, the range chooser (F4)
    // there and in the symbol field, and the symbol field's own keys: Enter goes to the typed
    // symbol (`idz`), Esc closes the window.
    void ZbudujKlawiszePoziomow(const std::vector<QWidget*>& siatki, std::function<bool()> naPelnejLiscie,
                                std::function<void()> idz);

    // The range chooser (F4) under the tabs, from the symbol `probka` of the current row;
    // `wybrano` gets the range chosen.
    void PokazWyborZakresu(std::string probka, std::function<void(int)> wybrano);
    // The key buttons shown share the bottom row from its left; the printout button stands
    // at its right end, `margines` from the edge.
    void UlozPrzyciski(const std::vector<QWidget*>& przyciski, int minSzerokosc, int margines);
    // Puts the focus back where the keys belong (the open editor's field, else the first
    // grid shown) unless a chooser, the symbol field or the units list has it. `wolne`: no
    // window of the window's own (a search, a panel) holds it.
    void PrzywrocFokus(bool wolne, const std::vector<QWidget*>& siatki);
    // The hints every level shares: Esc's caption, F4's, and back and in for tab `zakladka`
    // (`pelnaLista` names what the last level shows).
    void PokazHintyPoziomow(int zakladka, bool siatka, int poleJednostki, const std::string& pelnaLista);
    // The editor's hints for the symbol, the unit and the name of a record at tab `zakladka`
    // (`nazwaNormy` at a norm).
    static std::string HintSymbolu();
    static std::string HintJednostki();
    static std::string HintNazwy(int zakladka, const std::string& nazwaNormy);
    // A heading row of the names grid (a catalogue's, chapter's or table's name among the
    // rows below it): bold in the heading colour, white on it when selected (not while the
    // selection is red for a question).
    void RysujNaglowek(QPainter& c, const QRect& r, bool wybrany) const;
    // Shows or hides the service mode's label at the caption bar's right end.
    void PokazEtykieteSerwisowa(bool widoczna);

    TKlawiszeKatalogu klawisze_;
    QMetaObject::Connection focusConn_;
    std::string nazwaJednostkiEd_;
    bool otwarty_ = false;
};

}  // namespace lurax
