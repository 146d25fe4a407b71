// The tree control through which windows list estimates: buildings, objects and estimates of
// one source (online store, estimate folders, older tables, the DOS version, the dictionary),
// rows 20 pixels high painted in code (symbol, name, two dates, an information icon and the
// expand boxes), marking of rows with their branches, and owner painting of the row body and
// of two margins. What the tree holds lives in `TKosTreeDane`; this widget paints it and turns
// keys and the mouse into its operations.
// Main (GUI) thread only.
#pragma once

#include "estimate/KosTreeCzytnik.h"
#include "estimate/KosTreeDane.h"
#include "estimate/KosTreeLadowanie.h"
#include "estimate/KosTreeUklad.h"
#include "ui/vcl/VclTypes.h"

#include <QAbstractScrollArea>

#include <functional>
#include <memory>

class QPainter;

namespace lurax {

class TZbSlownik;
class TKosTree;

// Row state flags given to the owner's paint events.
enum : unsigned { kStanWybrany = 1, kStanFokus = 2, kStanZaznaczony = 4 };
using TKTPaintEvent =
    std::function<void(TKosTree* tree, TKTElement* item, unsigned stan, const QRect& rect, QPainter& p)>;
using TPostepEvent = std::function<void(int)>;
using TKTItemEvent = std::function<void(TKosTree* tree, TKTElement* item)>;
// Asked before a change; false refuses it.
using TKTAllowEvent = std::function<bool(TKosTree* tree, TKTElement* item)>;
using TKTMouseEvent = std::function<void(QObject* Sender, Qt::MouseButton button, TShiftState shift, int x, int y)>;

class TKosTree : public QAbstractScrollArea {
public:
    static constexpr int kWysokoscWiersza = 20;

    explicit TKosTree(QWidget* parent = nullptr);
    ~TKosTree() override;

    // ---- published properties
    TColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TColor c);
    bool BorderSingle = false;  // with Ctl3D off and a colour, a 1-pixel frame is drawn
    bool DblClickEnter = false;
    TKosTreeType Typ() const { return dane_.Typ; }
    void SetTyp(TKosTreeType typ);
    bool WyswietlNazwy() const { return nazwy_; }
    void SetWyswietlNazwy(bool v) { Ustaw(nazwy_, v); }
    bool WyswietlDaty() const { return uklad_.WyswietlDaty; }
    void SetWyswietlDaty(bool v) { Ustaw(uklad_.WyswietlDaty, v); }
    bool WyswietlIkonke() const { return uklad_.WyswietlIkonke; }
    void SetWyswietlIkonke(bool v) { Ustaw(uklad_.WyswietlIkonke, v); }
    bool WyswietlChkMrk() const { return uklad_.WyswietlChkMrk; }
    void SetWyswietlChkMrk(bool v) { Ustaw(uklad_.WyswietlChkMrk, v); }
    int MarginesLewy() const { return uklad_.MarginesLewy; }
    void SetMarginesLewy(int v) { Ustaw(uklad_.MarginesLewy, v); }
    int MarginesPrawy() const { return uklad_.MarginesPrawy; }
    void SetMarginesPrawy(int v) { Ustaw(uklad_.MarginesPrawy, v); }
    bool Zaznaczanie = false;
    bool WyswietlNowe() const { return dane_.WyswietlNowe; }
    void SetWyswietlNowe(bool v) { dane_.WyswietlNowe = v; }
    const std::string& Katalog() const { return dane_.Katalog; }
    void SetKatalog(const std::string& k) { dane_.Katalog = k; }
    // The dictionary of names (none: not attached).
    void SetSlownik(TZbSlownik* slownik);
    TColor Color() const { return color_; }
    void SetColor(TColor c) { Ustaw(color_, c); }
    TColor ColorSelected = 0xC0C0C0;  // silver
    TColor ColorUnfocusedSelected = 0xFFF0F0;
    // Folders of the older sources, the DOS settings reader and the store list.
    TKTZrodla& Zrodla() { return zrodla_; }

    // ---- events
    TKTPaintEvent OnMyItemPaint, OnMyLeftPaint, OnMyRightPaint;
    TNotifyEvent OnMyLeftClick, OnMyRightClick, OnStartZaznacz, OnScrolling, OnIkonkaClick;
    TPostepEvent OnProgress;
    std::function<void(QPainter&)> OnBeforePaint, OnAfterPaint;
    TNotifyEvent OnChange, OnEnter, OnExit, OnDblClick;
    TKTItemEvent OnExpanded, OnCollapsed, OnChecked;
    TKTAllowEvent OnExpanding, OnCollapsing, OnChanging, OnChecking;
    TKTMouseEvent OnMouseDown, OnMouseUp;
    std::function<void(QObject* Sender, TShiftState shift, int x, int y)> OnMouseMove;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;

    // ---- operations
    void Odswiez();
    void Clear();
    void KopiujUstawienia(const TKosTree& inny);
    std::string GetSymbol() const;
    std::uint8_t GetRodzaj() const;
    TKTNode* GetWybrany() const;
    bool IsEmpty() const { return dane_.IsEmpty(); }
    bool WszystkieZwiniete() const { return dane_.WszystkieZwiniete(); }
    TKTElement* ZnajdzSymbol(const std::string& symbol) const { return dane_.ZnajdzSymbol(symbol); }
    bool UstawSymbol(const std::string& tekst);
    bool NastepnyRodzaju(TRodzajeWezlow rodzaje);
    void ZaznaczWszystkie(bool stan);
    std::unique_ptr<TKTNodes> GetWszystkie() const { return dane_.GetWszystkie(); }
    std::unique_ptr<TKTNodes> GetZaznaczone() const { return dane_.GetZaznaczone(); }
    std::unique_ptr<TKTNodes> GetGalaz(const std::string& symbol) const { return dane_.GetGalaz(symbol); }
    TKosTreeKolumny ObliczKolumny(const TKTElement* item) const;
    // The part of the row at a point of the view (see KosTreeUklad.h).
    int HitTest(int x, int y) const;
    TKTElement* ElementW(int y) const;
    QRect ProstokatWiersza(const TKTElement* item) const;

    // The reader's report about a node (the tree's message $4EA): a standalone estimate moves
    // to the top level with the view kept in place; the changed rows are repainted.
    void wmNodeUpdate(TKTNode* node, int flagi, std::uint64_t pokolenie);
    TKTDataThread& Czytnik() { return *czytnik_; }

    TKosTreeDane& Dane() { return dane_; }
    const TKosTreeDane& Dane() const { return dane_; }
    bool Ladowanie() const { return ladowanie_; }
    // Selects a row and scrolls it into view.
    void Wybierz(TKTElement* item);
    void PokazWybrany();
    // The keypad's *: everything expanded while every top-level row is collapsed, else
    // everything collapsed and a selection inside a closed branch moved up to its top-level
    // row; the owner hears of it as of one expansion or collapse.
    void RozwinZwinWszystko();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    template <class T>
    void Ustaw(T& pole, const T& v) {
        pole = v;
        Odrysuj();
    }
    void Odrysuj();
    void UstawPaski();
    TKosTreeUklad Uklad() const;
    void RysujWiersz(QPainter& p, TKTElement* e, const QRect& r);
    void RysujPlus(QPainter& p, TKTElement* e, const TKosTreeKolumny& k, const QRect& r);
    void RysujIkonke(QPainter& p, const TKosTreeKolumny& k, const QRect& r);
    bool ZacznijZaznaczanie();
    void Przelacz(TKTElement* e);
    void PrzelaczRozwiniecie(TKTElement* e);
    void Klawisz(int key, Qt::KeyboardModifiers mods);
    void Nawigacja(int key);
    void ZmianaWyboru(TKTElement* e);

    void OdswiezWezel(TKTNode* node);

    TKosTreeDane dane_;
    std::unique_ptr<TKTDataThread> czytnik_;
    TKosTreeUklad uklad_;
    TKTZrodla zrodla_;
    std::unique_ptr<IKTSlownik> slownik_;
    TColor borderColor_ = 0;
    TColor color_ = 0xFFF0F0;
    bool nazwy_ = true;
    bool ladowanie_ = false;
    bool czyszczenie_ = false;
    int czescWcisnieta_ = kCzescBrak;
};

}  // namespace lurax
