// The page editor's blocks on the page (`TEdytorStronyBloki`): their panels, pointing and
// selecting, dragging and widening with the page's own drag (a child panel has no frame of the
// window system), grid snapping and push-down, painting, cursors, the block button bar,
// deleting, Tab, placing the blocks of the insert panel and a new free text by a click on the
// page. The part owns the panels' drag state and the block bar; what it asks of the page
// editor goes through `IOknoBlokow`. Main (GUI) thread only.
#pragma once

#include "print/qt/editor/uEdytorStrony_Dane.h"

#include <QPoint>
#include <QPointer>
#include <QRect>

#include <vector>

class QEvent;
class QMouseEvent;
class QObject;
class QPainter;
class QScrollBar;
class QWidget;

namespace lurax {

class TLurBtn;
class TPanelEx;
struct recBlok;

// What the blocks ask of the page editor.
class IOknoBlokow {
public:
    virtual ~IOknoBlokow() = default;
    // A block editor or the row list over the page is open; the insert panel is open; the
    // designer mode is on.
    virtual bool EdycjaBlokow() const = 0;
    virtual bool WstawianieBlokow() const = 0;
    virtual bool ProjektantBlokow() const = 0;
    // The open block editor's panel, nullptr when none.
    virtual QWidget* EdytorBlokow() const = 0;
    // The designer bar's font list is dropped down (the blocks are not pointed at then).
    virtual bool ListaCzcionekRozwinieta() const = 0;
    // The open editor's or the row list's edit bar stands in for the block bar: true when it
    // does (the edit bar placed).
    virtual bool BelkaEdycji() = 0;
    // "&Edytuj" and "&Zakres" of the selected block.
    virtual void EdytujBlok() = 0;
    virtual void ZakresBloku() = 0;
    // The template changed; the controls' state refreshed.
    virtual void ZmianaBlokow() = 0;
    virtual void OdswiezKontrolkiBlokow() = 0;
    // The insert panel: the kind whose button is down (-1 none), that button released, the
    // checked signature rows, its buttons enabled by the kinds on the page, the panel closed.
    virtual int RodzajDoWstawienia() const = 0;
    virtual void ZwolnijRodzaj(int rodzaj) = 0;
    virtual std::vector<int> PodpisyDoWstawienia() const = 0;
    virtual void WlaczWstawianie() = 0;
    virtual void ZamknijWstawianieBlokow() = 0;
};

// The page's controls the blocks live on, built by the page editor.
struct TKontrolkiStrony {
    TPanelEx* Panel3 = nullptr;  // the client panel: the visible part of the page
    TPanelEx* pTlo = nullptr;    // the page
    QScrollBar* ScrollBar = nullptr;
    QObject* Filtr = nullptr;  // the editor's mouse filter, put on every panel
};

// The block bar, built by the part.
struct TKontrolkiBlokow {
    TPanelEx* PanelButtons = nullptr;
    TLurBtn *btnEdytuj = nullptr, *btnUsun = nullptr, *btnZakres = nullptr, *btnSymbol = nullptr;
};

class TEdytorStronyBloki : private TKontrolkiBlokow {
public:
    TEdytorStronyBloki(IOknoBlokow& okno, const TDaneStrony& d) : okno_(okno), d_(d) {}
    TEdytorStronyBloki(const TEdytorStronyBloki&) = delete;
    TEdytorStronyBloki& operator=(const TEdytorStronyBloki&) = delete;

    // The block bar on the page, hidden.
    void Zbuduj(const TKontrolkiStrony& k);
    const TKontrolkiBlokow& Kontrolki() const { return *this; }

    TPanelEx* PanelBloku(const recBlok& blok) const;
    recBlok* BlokPanelu(const QObject* panel);
    // A new panel on the page for the block, which owns it from here on.
    TPanelEx* NowyPanel(recBlok& blok, const QRect& granice);
    // No block is remembered as the last one pointed at (the page is built anew).
    void Zapomnij();

    // ---- Pointing, selecting, removing.
    void WskazBlok(TPanelEx* panel, int x, int y, int& wynik);
    void ZaznaczBlok(recBlok& blok);
    void UsunBlokZeStrony(recBlok& blok);
    // The keyboard went with a removed block's panel: the page takes it, so Tab walks the
    // blocks again from the top and the window's keys keep working.
    void FokusNaStronie();
    void PrzyciagnijDoSiatki(TPanelEx* panel);

    // ---- The mouse over a block's panel (an open editor's too) and over the page; true when taken.
    bool MyszBloku(TPanelEx* panel, QEvent* e);
    bool MyszStrony(QEvent* e);

    void RysujTlo(QPainter& p);

    // ---- The block bar and its buttons, Delete and Tab.
    void UstawBelke();
    void PokazSymbol();
    void Usun();
    void NastepnyBlok();

    // ---- Placing: the kind of the insert panel at a click, a block of a kind (or a
    // signature's variant), a new free text at the height of a click.
    void WstawBlok(int x, int y);
    void WstawZKlawiatury();
    void PolozBlok(int x, int y, int wariant);
    void NowyTekst(int y);

private:
    int SzerokoscStrony() const;
    void KursorBloku(TPanelEx* panel, int strefa, Qt::CursorShape& kursor, bool& wybrany);
    void RuchBloku(TPanelEx* panel, QRect& r);
    void KoniecRuchu(TPanelEx* panel);
    void RysujPanel(TPanelEx* panel, QPainter& p, bool& domyslnie);
    bool RuchMyszyBloku(TPanelEx* panel, QMouseEvent* m);
    bool NacisniecieBloku(TPanelEx* panel, QMouseEvent* m, bool edytor);
    void KursorStrony(QPoint p);

    IOknoBlokow& okno_;
    TDaneStrony d_;
    TPanelEx *Panel3 = nullptr, *pTlo = nullptr;
    QScrollBar* ScrollBar = nullptr;
    QObject* fFiltr = nullptr;
    // The last panel pointed at and where it stood.
    QPointer<TPanelEx> fOstatniPanel;
    QPoint fOstatniaPozycja;
    // A drag of a block panel: the panel, its hit code, where it began.
    QPointer<TPanelEx> fPrzeciagany;
    int fStrefa = 0;
    QPoint fStart;
    QRect fStartGranice;
    bool fPrzesunieto = false;
};

}  // namespace lurax
