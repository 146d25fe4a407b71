/*
 * Turns the grid's mouse events into edits, folding, marking and hints while the window is in
 * update mode. A handler asks the rows part what lies under the client point and then decides by
 * row kind and field number. A release that passes its guards runs the move handler first, so hint
 * and balloons match the click. The move handler also stores the point in the grid's `mysz`
 * property, where the double click, which carries no coordinates, reads it. Marking state, mode
 * and editor are read from the window and the model.
 */
#include "estimate/qt/uKosztorys_Mysz.h"

#include "core/Exceptions.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztEdytorStan.h"
#include "estimate/KosztorysKolumny.h"
#include "estimate/KosztorysOkno.h"
#include "estimate/qt/KomunikatyKosztorysu.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys_Edycja.h"
#include "estimate/qt/uKosztorys_Klawisze.h"
#include "estimate/qt/uKosztorys_Model.h"
#include "estimate/qt/uKosztorys_Przyciski.h"
#include "estimate/qt/uKosztorys_Uslugi.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "estimate/qt/uKosztorys_Wklej.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/grid/LurGrid.h"
#include "ui/uLurForm.h"

#include <algorithm>

namespace lurax {

namespace {

// Row -1 with a null Obj stands for no row. Pole above 0 is a column, below 0 a glyph of the tree
// area.
struct TTrafienie {
    int Pole = 0, Row = -1;
    TWermatObj* Obj = nullptr;
    TRodzajWiersza Rodzaj = rwNull;
};

TTrafienie Traf(const TKosztorysWiersze& w, int x, int y) {
    TTrafienie t;
    w.PoleWPunkcie(x, y, t.Pole, t.Obj, t.Rodzaj, t.Row);
    return t;
}

// An empty group has nothing to fold, so a click on its glyph falls through to the later steps of
// `KlikLewym`.
bool GrupaMaElementy(TGrupa& g) { return g.Pozycje().GetCount() > 0 || g.getPodGrupy(0).GetCount() > 0; }

}  // namespace

// Only references are kept, so the model, the window and the four parts must outlive this one.
// `Podlacz` has to supply the controls before the first event, as the handlers use the grid
// without a null check.
TKosztorysMysz::TKosztorysMysz(TModelKosztorysu& m, IKosztorysOkno& okno, TCzesci czesci)
    : m_(m),
      forma_(m.Forma),
      okno_(okno),
      edycja_(czesci.edycja),
      wklejanie_(czesci.wklejanie),
      klawisze_(czesci.klawisze),
      przyciski_(czesci.przyciski) {}

bool TKosztorysMysz::EdytorPracuje() const {
    const IKosztEdytor* e = m_.Edytor;
    return e && e->Pracuje();
}

// Another window than this one holds marked data.
bool TKosztorysMysz::InneZrodlo() const { return !okno_.ZrodloKopiiWolne(); }

void TKosztorysMysz::Dwuklik() {
    TWermat2* kosztorys = okno_.Kosztorys();
    if (okno_.Tryb() != kTrybAktualizacja || m_.Kompaktowy() || InneZrodlo() || okno_.Zaznaczanie().WyborRusztowania ||
        EdytorPracuje() || !kosztorys || kosztorys->TrybPrzegladania())
        return;
    const QPoint p = k_.grid->property("mysz").toPoint();
    const TTrafienie t = Traf(*k_.wiersze, p.x(), p.y());
    // A stored point on another row than the current one is ignored, and so is a glyph, which the
    // release handler deals with.
    if (t.Row != k_.grid->Row() || t.Pole < 0) return;
    TStanEdycjiKolumny s;
    s.Przedmiar = kosztorys->getTrybPrzedmiar();
    s.OkresyPrzedmiar = kosztorys->OkresyWPrzedmiarze();
    if (t.Rodzaj == rwPozycja) s.Litera = static_cast<TPozycja*>(t.Obj)->getLiteraTypu();
    if (t.Pole > 0 && KolumnaEdytowalna(t.Rodzaj, t.Pole, s)) {
        // An editor that refuses with EAbort is no error: control drops to the Popraw button
        // below, as for a column that cannot be edited.
        try {
            m_.EdytorOkna->Rozpocznij(t.Rodzaj, t.Obj, t.Pole, 8);
            okno_.OdswiezStan();
            return;
        } catch (const EAbort&) {}
    }
    klawisze_.Nacisnij(k_.bAktPopraw);
}

void TKosztorysMysz::Puszczenie(Qt::MouseButton button, TShiftState shift, int x, int y) {
    if (!k_.grid->hasFocus() || okno_.Tryb() != kTrybAktualizacja || !k_.wiersze) return;
    Ruch(shift, x, y);
    if (button == Qt::LeftButton) KlikLewym(x, y);
    else if (button == Qt::RightButton) KlikPrawym(shift, x, y);
}

void TKosztorysMysz::KlikLewym(int x, int y) {
    const TTrafienie t = Traf(*k_.wiersze, x, y);
    const TStanZaznaczania& stan = okno_.Zaznaczanie();
    // The row kind is tested before the casts. A click that misses the marker circle makes the
    // last call return false and goes on to the steps below.
    if (t.Rodzaj == rwPozycja && t.Pole == 3 && !k_.wiersze->Wymiary().Waski() && !m_.Kompaktowy() &&
        !stan.WyborRusztowania && !InneZrodlo() && static_cast<TPozycja*>(t.Obj)->getLiteraTypu() == 'W' &&
        ZnacznikWykopu(*static_cast<TPozycja*>(t.Obj), t.Row, x, y))
        return;
    if (t.Pole < 0 && t.Obj && ZwinRozwinZnakiem(t.Rodzaj, t.Pole, t.Obj)) {
        przyciski_.Ustaw(k_.grid->Row());
        return;
    }
    // An unset `OknaRozmieszczone` service counts as false, so the menu opens.
    if (stan.ZaznaczanieDoKopii && !(UslugiKosztorysu().OknaRozmieszczone && UslugiKosztorysu().OknaRozmieszczone())) {
        wklejanie_.Menu(x, y);
        return;
    }
    SendKomunikatKosztorysu(&forma_, TKomunikat::EdycjaIlosci, 0);
}

// The marker circle at the right end of an excavation symbol opens its parameters.
bool TKosztorysMysz::ZnacznikWykopu(TPozycja& p, int row, int x, int y) {
    int dy = 0, dx = 0;
    k_.grid->CellOffset(x, y, dy, dx);
    const TKosztWymiary& w = k_.wiersze->Wymiary();
    const int prawa = w.Pozycja.Symbol.R + p.getPoziom() * w.WcieciePozycji();
    // With Symbol.R 60, level 2 and an indent of 10, `prawa` is 80 and offsets 72 to 80 hit; `dy`
    // is not tested.
    if (dx < prawa - 8 || dx > prawa) return false;
    m_.PokazWiersz(row);
    edycja_.Edytuj(rwPozycja, &p, 3, 8);
    return true;
}

// The tree glyphs left of a row (`pole` below 0) collapse and expand its contents.
bool TKosztorysMysz::ZwinRozwinZnakiem(TRodzajWiersza rodzaj, int pole, TWermatObj* obj) {
    if (rodzaj == rwGrupa && pole == -1 && GrupaMaElementy(*static_cast<TGrupa*>(obj))) {
        okno_.Menedzer()->ZwinRozwin(*obj, 0, 0);
        return true;
    }
    if (rodzaj != rwPozycja) return false;
    auto* p = static_cast<TPozycja*>(obj);
    const bool rozwijalna = p->Srodki().GetCount() > 0 || p->PozycjeScal().GetCount() > 0;
    // -1 means nothing to fold: glyph -4 on a position without contents gives -1 and the click is
    // not consumed, while -2 with a description gives 2.
    const int bit = pole == -4 ? (rozwijalna ? 0 : -1) : pole == -3 ? 1 : (p->MaOpis() ? 2 : -1);
    if (bit < 0) return false;
    okno_.Menedzer()->ZwinRozwin(*p, bit, 0);
    // Folding can shift rows, so the position's row is looked up again.
    m_.PokazWiersz(k_.wiersze->ZnajdzWiersz(-1, false, p, Rodzaje({rwPozycja})));
    k_.wiersze->PokazZawartoscPozycji();
    return true;
}

// The right button marks the row (with Shift, the rows up to the current one).
void TKosztorysMysz::KlikPrawym(TShiftState shift, int x, int y) {
    const TTrafienie t = Traf(*k_.wiersze, x, y);
    if (t.Row < 0) return;
    if (!okno_.Zaznaczanie().ZaznaczanieDoKopii && InneZrodlo()) {
        wklejanie_.Menu(x, y);
        return;
    }
    TKosztorysWiersze& w = *k_.wiersze;
    if (!w.RozpocznijZaznaczanie()) return;
    // The clicked row decides for the whole range: with row 4 current and Shift on an unmarked row
    // 9, rows 4 to 9 all become marked; had 9 been marked, all would be cleared.
    const bool wartosc = !w.CzyZaznaczony(t.Row);
    const int od = (shift & ssShift) ? std::min(k_.grid->Row(), t.Row) : t.Row;
    const int doW = (shift & ssShift) ? std::max(k_.grid->Row(), t.Row) : t.Row;
    for (int r = od; r <= doW; ++r) w.ZaznaczWiersz(r, wartosc);
    // Comes after the range is computed, because it moves the current row that anchors the range.
    m_.PokazWiersz(t.Row);
    // Clearing the last mark while marking for a copy leaves that mode as Esc would.
    if (!wartosc && okno_.Zaznaczanie().ZaznaczanieDoKopii && w.NicNieZaznaczone()) m_.Anuluj();
    okno_.OdswiezStan();
}

void TKosztorysMysz::Ruch(TShiftState, int x, int y) {
    // Stored ahead of the guards, so `Dwuklik` has a fresh point even when no hint is shown.
    k_.grid->setProperty("mysz", QPoint(x, y));
    const TStanZaznaczania& stan = okno_.Zaznaczanie();
    if (okno_.Tryb() != kTrybAktualizacja || EdytorPracuje() || stan.ZaznaczanieDoKopii || stan.WyborRusztowania ||
        !k_.wiersze)
        return;
    const TTrafienie t = Traf(*k_.wiersze, x, y);
    TStanKolumny s;
    if (t.Rodzaj == rwGrupa || t.Rodzaj == rwPozycja) s.Zwinieta = t.Obj->getFlaga(0);
    TWermat2* kosztorys = okno_.Kosztorys();
    s.OkresyPrzedmiar = kosztorys && kosztorys->OkresyWPrzedmiarze();
    k_.hb->ShowShortHint(PodpowiedzKolumny(t.Rodzaj, t.Pole, s));
    const bool biezacy = t.Row == k_.grid->Row();
    const bool nazwa = biezacy && ((t.Rodzaj == rwGrupa && t.Pole == 2) || (t.Rodzaj == rwPozycja && t.Pole == 5) ||
                                   (t.Rodzaj == rwSrodek && t.Pole == 3) || (t.Rodzaj == rwSkladnik && t.Pole == 2));
    const bool wynik = biezacy && t.Rodzaj == rwSkladnik && t.Pole == 3;
    // A balloon needs its `tag` property at 1 as well as the mouse over its column; otherwise this
    // move hides it.
    auto pokaz = [](TPanelEx* d, bool tak) {
        tak = tak && d->property("tag").toInt() == 1;
        d->setVisible(tak);
        if (tak) d->raise();
    };
    pokaz(k_.pDlugaNazwa, nazwa);
    pokaz(k_.pDlugaNazwa2, wynik);
}

}  // namespace lurax
