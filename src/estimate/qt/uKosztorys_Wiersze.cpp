#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/CpLiteral.h"
#include "core/ext_Czekanie.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys_Kanwa.h"
#include "estimate/qt/uKosztorys_Rysuj.h"
#include "ui/WindowFactory.h"
#include "ui/uLurForm.h"
#include "ui/grid/LurGrid.h"

#include <QEvent>
#include <QStyle>
#include <QTimer>

#include <charconv>

namespace lurax {

namespace {

// The busy cursor for the length of a scope.
class TZajety {
public:
    TZajety() { BusyCursor(true); }
    ~TZajety() { BusyCursor(false); }
    TZajety(const TZajety&) = delete;
    TZajety& operator=(const TZajety&) = delete;
};

// The grid's repainting held off for the length of a scope.
class TBezOdswiezania {
public:
    // The grid's own switch is restored, not the state it inherits from a locked window.
    explicit TBezOdswiezania(QWidget& w) : fW(w), fBylo(!w.testAttribute(Qt::WA_ForceUpdatesDisabled)) {
        fW.setUpdatesEnabled(false);
    }
    ~TBezOdswiezania() { fW.setUpdatesEnabled(fBylo); }
    TBezOdswiezania(const TBezOdswiezania&) = delete;
    TBezOdswiezania& operator=(const TBezOdswiezania&) = delete;

private:
    QWidget& fW;
    bool fBylo;
};

// The grid's cell-selection handler detached for the length of a scope.
class TBezWyboru {
public:
    explicit TBezWyboru(TLurGrid& g) : fG(g), fZdarzenie(std::move(g.OnSelectCell)) { fG.OnSelectCell = nullptr; }
    ~TBezWyboru() { fG.OnSelectCell = std::move(fZdarzenie); }
    TBezWyboru(const TBezWyboru&) = delete;
    TBezWyboru& operator=(const TBezWyboru&) = delete;

private:
    TLurGrid& fG;
    TSelectCellEvent fZdarzenie;
};

// Calls back whenever the grid's size changes (the window's own resize comes before the
// panels give the grid its new size). The filter sees the resize before the grid has taken
// it, so the call comes once the events of the moment are through; a burst of resizes calls
// once.
class TSledzRozmiar : public QObject {
public:
    explicit TSledzRozmiar(std::function<void()> f) : fZmiana(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize && !fCzeka) {
            fCzeka = true;
            QTimer::singleShot(0, this, [this] {
                fCzeka = false;
                fZmiana();
            });
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> fZmiana;
    bool fCzeka = false;
};

// The window of a grid without a row editor.
class TBezEdytora final : public IOknoWierszy {
public:
    IKosztEdytor* EdytorWierszy() const override { return nullptr; }
    TKosztEdytorOkno* EdytorSiatkiJesli() override { return nullptr; }
    int WierszEdytora() const override { return -1; }
    void NaglowekPoPrzebudowie() override {}
    void WierszZmieniony(int) override {}
};

IOknoWierszy& BezEdytora() {
    static TBezEdytora bez;
    return bez;
}

}  // namespace

TKosztorysWiersze::TKosztorysWiersze(IKosztorysOkno& okno, IOknoWierszy& wiersze, TLurGrid& grid)
    : fOkno(okno),
      fOknoWierszy(wiersze),
      fGrid(grid),
      fWymiary(okno),
      fMapa(okno, fWymiary),
      fOpisy(std::make_unique<TOpisyRtf>()),
      fRysownik(std::make_unique<TRysownikWierszy>(okno, fWymiary, fMapa)) {
    fGrid.SetColCount(1);
    fGrid.SetFixedCols(0);
    fGrid.SetFixedRows(0);
    fGrid.SetOptions(goThumbTracking);
    fGrid.SetGridLineWidth(0);
    fGrid.SetScrollBars(ssVertical);
    fGrid.OnDrawCell = [this](QObject*, QPainter& c, int col, int row, QRect r, TGridDrawState st) {
        gridDrawCell(c, col, row, r, st);
    };
    fMapa.WysokoscOpisu = [this](const TPozycja& p, int szerokosc) { return fOpisy->Wysokosc(p.Opis(), szerokosc); };
}

TKosztorysWiersze::TKosztorysWiersze(IKosztorysOkno& okno, TLurGrid& grid)
    : TKosztorysWiersze(okno, BezEdytora(), grid) {}

void TKosztorysWiersze::SledzRozmiar() {
    if (fSledzRozmiar) return;
    fSledzRozmiar = std::make_unique<TSledzRozmiar>([this] {
        if (fGrid.isVisible() && fOkno.Kosztorys()) Przebuduj(false);
    });
    fGrid.installEventFilter(fSledzRozmiar.get());
}

TKosztorysWiersze::~TKosztorysWiersze() {
    *fZyje = false;
    fGrid.OnDrawCell = nullptr;
}

// ---- lookups

void TKosztorysWiersze::RodzajWiersza(int Row, TRodzajWiersza& Kind, TWermatObj*& Obj) const {
    if (!fMapa.Aktualna()) PrzebudujPozniej();
    fMapa.RodzajWiersza(Row, Kind, Obj);
}

std::uint16_t TKosztorysWiersze::TagWiersza(int Row) const { return fMapa.TagWiersza(Row); }

TWermatObj* TKosztorysWiersze::ObiektRodzaju(int Row, TRodzajeWierszy Kinds) const {
    if (!fMapa.Aktualna()) PrzebudujPozniej();
    return fMapa.ObiektRodzaju(Row, Kinds);
}

TPozycja* TKosztorysWiersze::PozycjaWiersza(int Row) const { return fMapa.PozycjaWiersza(Row); }
TGrupa* TKosztorysWiersze::GrupaWiersza(int Row) const { return fMapa.GrupaWiersza(Row); }

// A stale map is rebuilt once the current handler has returned, never from inside a lookup
// or a paint that may be walking the model.
void TKosztorysWiersze::PrzebudujPozniej() const {
    if (fPrzebudowaCzeka) return;
    fPrzebudowaCzeka = true;
    fOkno.Zaznaczanie().WierszeNieaktualne = true;
    std::weak_ptr<bool> zyje = fZyje;
    auto* ja = const_cast<TKosztorysWiersze*>(this);
    QTimer::singleShot(0, &fGrid, [zyje, ja] {
        if (auto z = zyje.lock(); z && *z && ja->fPrzebudowaCzeka) ja->PrzebudujWiersze(true);
    });
}

// ---- rebuild

void TKosztorysWiersze::PrzebudujWiersze(bool Wyczysc) {
    fPrzebudowaCzeka = false;
    // The map is stale after any change of the model; its pointer is only compared.
    TRodzajWiersza rodzaj;
    const TWermatObj* cel = fMapa.ZapisanyObiekt(fGrid.Row(), rodzaj);
    const int staryWiersz = fGrid.Row(), staraGora = fGrid.TopRow();
    TMapaWierszy::TWynik w;
    {
        TZajety zajety;
        TBezOdswiezania bez(fGrid);
        if (Wyczysc) fMapa.Wyczysc();
        w = fMapa.Buduj(cel, rodzaj);
        UstawWysokosci();
        fGrid.SetColWidths(0, std::max(1, fGrid.Layout().ClientWidth));
        const int nowy = w.Wybrany >= 0 ? w.Wybrany : std::min(staryWiersz, fMapa.Ilosc() - 1);
        WybierzBezZdarzen(nowy);
        if (nowy == staryWiersz) {
            if (staraGora + fGrid.VisibleRowCount() < fGrid.RowCount()) fGrid.SetTopRow(staraGora);
        } else {
            fGrid.ScrollRowToThird(nowy);
        }
    }
    fGrid.InvalidateGrid();
    fTrybNaglowka = w.TrybNaglowka;
    TStanZaznaczania& z = fOkno.Zaznaczanie();
    z.PodswietlWklejone = false;
    if (fOkno.Aktywne()) z.WierszeNieaktualne = false;
}

void TKosztorysWiersze::KosztorysZmieniony() {
    fOkno.Zaznaczanie().WierszeNieaktualne = false;
    Przebuduj(true);
}

void TKosztorysWiersze::Przebuduj(bool Zmierz) {
    if (!fOkno.Kosztorys()) {
        PrzebudujWiersze(true);
        return;
    }
    if (Zmierz) fWymiary.Zmierz();
    // A new width rebuilds only when the layout changed; a changed estimate always does.
    if (UstawUklad(false) || Zmierz) {
        PrzebudujWiersze(false);
        // The model has no row yet for a row being added: the temporary row goes back.
        const IKosztEdytor* e = fOknoWierszy.EdytorWierszy();
        const int wiersz = fOknoWierszy.WierszEdytora();
        if (e && e->Pracuje() && e->Dopisywanie() && wiersz > 0 && wiersz <= fMapa.Ilosc())
            WstawWiersz(wiersz, static_cast<TRodzajWiersza>(e->RodzajEdytowany()));
        fOknoWierszy.NaglowekPoPrzebudowie();
        fOknoWierszy.WierszZmieniony(fGrid.Row());
    }
    if (TKosztEdytorOkno* e = fOknoWierszy.EdytorSiatkiJesli()) e->Przesun();
}

bool TKosztorysWiersze::CzyEdytowany(int Row) const {
    const IKosztEdytor* e = fOknoWierszy.EdytorWierszy();
    // The temporary row of an add lies under the editor only while that add goes on: an add
    // that went on to its resources' prices ends with no temporary row left to remove, and
    // its number then names an ordinary row, which must be drawn.
    if (e && e->Pracuje() && e->Dopisywanie() && Row >= 0 && Row == fOknoWierszy.WierszEdytora()) return true;
    TKosztEdytorOkno* okno = fOknoWierszy.EdytorSiatkiJesli();
    if (!e || !e->Pracuje() || !okno) return false;
    TRodzajWiersza r;
    TWermatObj* o = nullptr;
    RodzajWiersza(Row, r, o);
    return okno->Edytor().CzyWierszEdytowany(PozycjaObiektu(o));
}

void TKosztorysWiersze::UstawWysokosci() {
    const int n = fMapa.Ilosc();
    fGrid.SetRowCount(n);
    for (int i = 0; i < n; ++i) fGrid.SetRowHeights(i, fMapa.Wysokosc(i));
}

void TKosztorysWiersze::WybierzBezZdarzen(int row) {
    if (row < 0 || row >= fGrid.RowCount()) return;
    TBezWyboru bez(fGrid);
    fGrid.SetRow(row);
}

void TKosztorysWiersze::WstawWiersz(int Row, TRodzajWiersza Kind) {
    fOkno.Zaznaczanie().PodswietlWklejone = false;
    fGrid.InvalidateGrid();
    if (Row != 0) fGrid.InsertRow(Row);
    fMapa.WstawNowy(Row, Kind);
    fGrid.SetRowHeights(Row, fMapa.Wysokosc(Row));
    WybierzBezZdarzen(Row);
    fGrid.MakeRowVisible(Row);
}

// ---- search

int TKosztorysWiersze::ZnajdzWiersz(int From, bool Backward, const TWermatObj* Obj, TRodzajeWierszy Kinds) const {
    return fMapa.ZnajdzWiersz(From, Backward, Obj, Kinds);
}

int TKosztorysWiersze::ZnajdzOdBiezacego(bool Backward, TRodzajeWierszy Kinds) const {
    return fMapa.ZnajdzWiersz(fGrid.Row(), Backward, nullptr, Kinds);
}

bool TKosztorysWiersze::IdzDoWiersza(bool Backward, TRodzajWiersza Kind) {
    return IdzDoObiektu(Backward, Kind, nullptr);
}

bool TKosztorysWiersze::IdzDoObiektu(bool Backward, TRodzajWiersza Kind, const TWermatObj* Obj) {
    const int r = fMapa.ZnajdzWiersz(fGrid.Row(), Backward, Obj, Rodzaje({Kind}));
    if (r < 0) return false;
    fGrid.SetRow(r);
    fGrid.MakeRowVisible(r);
    return true;
}

namespace {

// The object whose row is sought, the position it belongs to and that position's group.
struct TCele {
    TWermatObj* Obj = nullptr;
    TPozycja* Poz = nullptr;
    TGrupa* Grupa = nullptr;
    TSkladnik* Linia = nullptr;
};

TCele CeleSzukania(TWermatObj* Obj) {
    TCele c;
    c.Obj = Obj;
    c.Linia = dynamic_cast<TSkladnik*>(Obj);
    if (dynamic_cast<TWermat2*>(Obj)) return c;
    if (auto* g = dynamic_cast<TGrupa*>(Obj)) {
        c.Grupa = g;
    } else if (auto* p = dynamic_cast<TPozycja*>(Obj)) {
        c.Poz = p;
    } else if (c.Linia || dynamic_cast<TPozCena*>(Obj) || dynamic_cast<TPozSrodek*>(Obj) ||
               dynamic_cast<TMaterPom*>(Obj)) {
        c.Poz = TMapaWierszy::PozycjaObiektu(Obj);
    } else {
        throw EWermatError("TKosztorys.SzukajWiersza - Nieprawidłowy typ obiektu"_cp);
    }
    if (c.Poz) c.Grupa = &c.Poz->Grupa();
    return c;
}

// Opens what hides the object: the parent positions, the position itself (or its lines for
// a measurement line) and its group; the group's parents stay as they are.
void Odslon(const TCele& c) {
    if (!c.Poz) return;
    for (TPozycja* n = c.Poz->Nadrzedna(); n; n = n->Nadrzedna()) n->setFlaga(0, false);
    if (c.Linia) c.Poz->setFlaga(1, true);
    else if (c.Obj != c.Poz) c.Poz->setFlaga(0, false);
    c.Grupa->setFlaga(0, false);
}

}  // namespace

bool TKosztorysWiersze::SzukajWiersza(TWermatObj* Obj, bool Srodek) {
    const TCele cele = CeleSzukania(Obj);
    Odslon(cele);
    PrzebudujWiersze(true);
    int wierszPozycji = -1;
    bool wlasny = false;
    const int kandydat = Kandydat(cele.Obj, cele.Poz, cele.Grupa, wierszPozycji, wlasny);
    if (kandydat >= 0 && kandydat != fGrid.Row()) {
        WybierzBezZdarzen(kandydat);
        if (Srodek) fGrid.ScrollRowToThird(kandydat);
        else fGrid.MakeRowVisible(kandydat);
    }
    if (cele.Linia && !wlasny && wierszPozycji >= 0) fOkno.PokazLinieSkladnika(cele.Linia->getIndeks() - 1);
    return kandydat >= 0;
}

// The last row standing for the object before its own row: its group, its position or a
// parent position of a sub-position not shown; the object's own row ends the scan.
int TKosztorysWiersze::Kandydat(const TWermatObj* obj, const TPozycja* poz, const TGrupa* grupa, int& wierszPozycji,
                                bool& wlasny) const {
    int kandydat = -1;
    for (int r = 0; r < fMapa.Ilosc(); ++r) {
        TRodzajWiersza rodzaj;
        TWermatObj* o;
        fMapa.RodzajWiersza(r, rodzaj, o);
        if (!o) continue;
        if (o == poz && rodzaj == rwPozycja) wierszPozycji = r;
        bool przodek = false;
        for (TPozycja* n = poz ? poz->Nadrzedna() : nullptr; n && !przodek; n = n->Nadrzedna())
            przodek = o == n && rodzaj == rwPozycja;
        const bool grupy = o == grupa && rodzaj == rwGrupa;
        if (o == obj || (poz && o == poz) || grupy || przodek) {
            kandydat = r;
            if (o == obj) {
                wlasny = true;
                break;
            }
        }
    }
    return kandydat;
}

void TKosztorysWiersze::PokazZawartoscPozycji() {
    int r = fGrid.Row();
    TPozycja* p = fMapa.PozycjaWiersza(r);
    while (p && !p->getFlaga(0) && p->PozycjeScal().GetCount() > 0) {
        TPozycja* ostatnia = p->PozycjeScal().GetItem(p->PozycjeScal().GetCount());
        const int w = fMapa.ZnajdzWiersz(r, false, ostatnia, Rodzaje({rwPozycja}));
        if (w < 0) break;
        r = w;
        p = ostatnia;
    }
    int dalej = fMapa.ZnajdzWiersz(r, false, nullptr, Rodzaje({rwGrupa, rwPozycja}));
    if (dalej < 0) dalej = fGrid.RowCount() - 1;
    fGrid.MakeRowVisible(dalej);
    fGrid.MakeRowVisible(fGrid.Row());
}

void TKosztorysWiersze::PokazZawartoscGrupy() {
    int dalej = fMapa.ZnajdzWiersz(fGrid.Row(), false, nullptr, Rodzaje({rwGrupa}));
    if (dalej < 0) dalej = fGrid.RowCount() - 1;
    fGrid.MakeRowVisible(dalej);
    fGrid.MakeRowVisible(fGrid.Row());
}

void TKosztorysWiersze::ZnalezioneMiejsce(const std::string& Miejsce) {
    TWermat2* k = fOkno.Kosztorys();
    if (!k || Miejsce.empty()) return;
    std::string s = Miejsce;
    const bool zawartosc = s.front() == '[';
    if (zawartosc) {
        s.erase(0, 1);
        if (!s.empty() && s.back() == ']') s.pop_back();
    }
    const std::size_t dwukropek = s.find(':');
    const std::string symbol = dwukropek == std::string::npos ? s : s.substr(0, dwukropek);
    const std::string reszta = dwukropek == std::string::npos ? std::string() : s.substr(dwukropek + 1);
    if (zawartosc) {
        if (k->getTrybPrzedmiar() || k->TrybPrzegladania()) return;
        // The prices window opens only once its library has registered it.
        if (const TKlasaOkna* klasa = WindowFactory().Klasa("TKosztCeny"); klasa && klasa->Utworz) {
            // The prices window stands on the resource the hit names.
            TZadanieOkna z("Limit", reszta);
            z.Zrodlo = dynamic_cast<TLurForm*>(&fOkno);
            z.Dane = reszta;
            klasa->Utworz(z);
        }
        return;
    }
    TGrupa* g = k->Grupy().SzukajSymboluPelnego(symbol, nullptr);
    if (!g) return;
    TWermatObj* najglebszy = g;
    TPozycje* lista = &g->Pozycje();
    std::size_t i = 0;
    while (lista && i < reszta.size()) {
        std::int32_t nr = 0;
        const char* b = reszta.data() + i;
        const auto [koniec, blad] = std::from_chars(b, reszta.data() + reszta.size(), nr);
        if (blad != std::errc() || koniec == b) break;
        TPozycja* p = lista->SzukajNumeru(nr, nullptr);
        if (!p) break;
        najglebszy = p;
        lista = &p->PozycjeScal();
        i = static_cast<std::size_t>(koniec - reszta.data());
        if (i < reszta.size() && reszta[i] == '.') ++i;
        else break;
    }
    SzukajWiersza(najglebszy, true);
}

// ---- marks

bool TKosztorysWiersze::RozpocznijZaznaczanie() {
    TStanZaznaczania& z = fOkno.Zaznaczanie();
    if (z.ZaznaczanieDoKopii || z.WyborRusztowania) return true;
    TWermat2* k = fOkno.Kosztorys();
    if (!fOkno.ZrodloKopiiWolne() || !k || k->BrakGrup()) return false;
    z.AnulujPoPrzerzucie = false;
    z.BrakZaznaczen = true;
    fOkno.UstawZrodloKopii();
    {
        TZajety zajety;
        z.ZaznaczanieDoKopii = true;
        if (TWermatMgr* m = fOkno.Menedzer()) {
            m->WyczyscFlage(3);
            m->WyczyscFlage(4);
        }
    }
    fOkno.OdswiezKolory();
    fOkno.OdswiezStan();
    fGrid.InvalidateGrid();
    return true;
}

void TKosztorysWiersze::ZaznaczWiersz(int Row, bool Value) {
    TRodzajWiersza r;
    TWermatObj* o;
    RodzajWiersza(Row, r, o);
    if (!WZbiorze(Rodzaje({rwNagKoszt, rwGrupa, rwPozycja, rwSrodek, rwSkladnik, rwPozOpis}), r)) return;
    Zaznacz(o, Value);
}

void TKosztorysWiersze::Zaznacz(TWermatObj* Obj, bool Value) {
    {
        TZajety zajety;
        fMapa.Zaznacz(Obj, Value);
    }
    fGrid.InvalidateGrid();
}

// ---- layout

bool TKosztorysWiersze::UstawUklad(bool Force) {
    fWymiary.UstawSzerokoscSiatki(fGrid.width());
    fWymiary.UstawSzerokoscStrzalki(fStrzalka >= 0 ? fStrzalka
                                                   : fGrid.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    return fWymiary.UstawUklad(Force);
}

void TKosztorysWiersze::PoleWPunkcie(int X, int Y, int& Field, TWermatObj*& Obj, TRodzajWiersza& Kind, int& Row) const {
    Row = fGrid.RowAt(X, Y);
    RodzajWiersza(Row, Kind, Obj);
    Field = 0;
    if (Kind == rwNull) return;
    int dy = 0, dx = 0;
    fGrid.CellOffset(X, Y, dy, dx);
    Field = fWymiary.PoleWiersza(Kind, Obj, dx, dy, fGrid.RowHeights(Row));
}

// ---- drawing

void TKosztorysWiersze::gridDrawCell(QPainter& Canvas, int, int ARow, QRect Rect, TGridDrawState) {
    // The edited row is the grid's current row, whichever control has the focus: while a
    // field is edited that is the editor's control, never the grid.
    TKosztEdytorOkno* edytor = fOknoWierszy.EdytorSiatkiJesli();
    if (edytor && fOkno.EdytorRysujeWiersz(ARow)) {
        TKanwaQt k(Canvas, Rect, *fOpisy);
        if (edytor->RysujWiersz(k, Rect.width(), Rect.height())) return;
    }
    if (!fMapa.Aktualna()) PrzebudujPozniej();
    TKanwaQt kanwa(Canvas, Rect, *fOpisy);
    TStanWiersza s;
    s.Row = ARow;
    s.Szerokosc = Rect.width();
    s.Wysokosc = Rect.height();
    s.Wybrany = ARow == fGrid.Row();
    s.IloscWierszy = fGrid.RowCount();
    s.Ostatni = ARow == s.IloscWierszy - 1;
    fRysownik->Rysuj(kanwa, s);
}

}  // namespace lurax
