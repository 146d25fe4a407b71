// The estimate grid's mouse in update mode: a double click edits one field, clicks on the
// tree glyphs and toggles collapse and show, the right button marks rows, and the column
// under the mouse gives its hint and the balloons of texts too long for their column.
#include "estimate/KosztorysKolumny.h"
#include "estimate/qt/KomunikatyKosztorysu.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/grid/LurGrid.h"

#include <algorithm>

namespace lurax {

namespace {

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

bool GrupaMaElementy(TGrupa& g) { return g.Pozycje().GetCount() > 0 || g.getPodGrupy(0).GetCount() > 0; }

}  // namespace

// Another window than this one holds marked data.
static bool InneZrodlo(const TKosztorys& k) {
    const TLurForm* z = k.Host() ? k.Host()->ZrodloKopii() : nullptr;
    return z && z != &k;
}

void TKosztorys::gridDblClick() {
    if (Tryb() != kTrybAktualizacja || UkladKompaktowy() || InneZrodlo(*this) || Stan.WyborRusztowania ||
        EdytorPracuje() || !Kosztorys() || Kosztorys()->TrybPrzegladania())
        return;
    const QPoint p = grid->property("mysz").toPoint();
    const TTrafienie t = Traf(*wiersze_, p.x(), p.y());
    if (t.Row != grid->Row() || t.Pole < 0) return;
    TStanEdycjiKolumny s;
    s.Przedmiar = Kosztorys()->getTrybPrzedmiar();
    s.OkresyPrzedmiar = Kosztorys()->OkresyWPrzedmiarze();
    if (t.Rodzaj == rwPozycja) s.Litera = static_cast<TPozycja*>(t.Obj)->getLiteraTypu();
    if (t.Pole > 0 && KolumnaEdytowalna(t.Rodzaj, t.Pole, s)) {
        try {
            EdytorOkna->Rozpocznij(t.Rodzaj, t.Obj, t.Pole, 8);
            OdswiezStan();
            return;
        } catch (const EAbort&) {}
    }
    Nacisnij(bAktPopraw);
}

void TKosztorys::gridMouseUp(Qt::MouseButton button, TShiftState shift, int x, int y) {
    if (!grid->hasFocus() || Tryb() != kTrybAktualizacja || !wiersze_) return;
    gridMouseMove(shift, x, y);
    if (button == Qt::LeftButton) KlikLewym(x, y);
    else if (button == Qt::RightButton) KlikPrawym(shift, x, y);
}

void TKosztorys::KlikLewym(int x, int y) {
    const TTrafienie t = Traf(*wiersze_, x, y);
    if (t.Rodzaj == rwPozycja && t.Pole == 3 && !wiersze_->Wymiary().Waski() && !UkladKompaktowy() &&
        !Stan.WyborRusztowania && !InneZrodlo(*this) && static_cast<TPozycja*>(t.Obj)->getLiteraTypu() == 'W' &&
        ZnacznikWykopu(*static_cast<TPozycja*>(t.Obj), t.Row, x, y))
        return;
    if (t.Pole < 0 && t.Obj && ZwinRozwinZnakiem(t.Rodzaj, t.Pole, t.Obj)) {
        UstawPrzyciskiWiersza(grid->Row());
        return;
    }
    if (Stan.ZaznaczanieDoKopii && !(UslugiKosztorysu().OknaRozmieszczone && UslugiKosztorysu().OknaRozmieszczone())) {
        MenuWklejania(x, y);
        return;
    }
    SendKomunikatKosztorysu(this, TKomunikat::EdycjaIlosci, 0);
}

// The marker circle at the right end of an excavation symbol opens its parameters.
bool TKosztorys::ZnacznikWykopu(TPozycja& p, int row, int x, int y) {
    int dy = 0, dx = 0;
    grid->CellOffset(x, y, dy, dx);
    const int prawa = wiersze_->Wymiary().Pozycja.Symbol.R + p.getPoziom() * wiersze_->Wymiary().WcieciePozycji();
    if (dx < prawa - 8 || dx > prawa) return false;
    WybierzWiersz(row);
    edycja_.Edytuj(rwPozycja, &p, 3, 8);
    return true;
}

// The tree glyphs left of a row (`pole` below 0) collapse and expand its contents.
bool TKosztorys::ZwinRozwinZnakiem(TRodzajWiersza rodzaj, int pole, TWermatObj* obj) {
    if (rodzaj == rwGrupa && pole == -1 && GrupaMaElementy(*static_cast<TGrupa*>(obj))) {
        WermatMgr->ZwinRozwin(*obj, 0, 0);
        return true;
    }
    if (rodzaj != rwPozycja) return false;
    auto* p = static_cast<TPozycja*>(obj);
    const bool rozwijalna = p->Srodki().GetCount() > 0 || p->PozycjeScal().GetCount() > 0;
    const int bit = pole == -4 ? (rozwijalna ? 0 : -1) : pole == -3 ? 1 : (p->MaOpis() ? 2 : -1);
    if (bit < 0) return false;
    WermatMgr->ZwinRozwin(*p, bit, 0);
    WybierzWiersz(wiersze_->ZnajdzWiersz(-1, false, p, Rodzaje({rwPozycja})));
    wiersze_->PokazZawartoscPozycji();
    return true;
}

// The right button marks the row (with Shift, the rows up to the current one).
void TKosztorys::KlikPrawym(TShiftState shift, int x, int y) {
    const TTrafienie t = Traf(*wiersze_, x, y);
    if (t.Row < 0) return;
    if (!Stan.ZaznaczanieDoKopii && InneZrodlo(*this)) {
        MenuWklejania(x, y);
        return;
    }
    if (!wiersze_->RozpocznijZaznaczanie()) return;
    const bool wartosc = !wiersze_->CzyZaznaczony(t.Row);
    const int od = (shift & ssShift) ? std::min(grid->Row(), t.Row) : t.Row;
    const int doW = (shift & ssShift) ? std::max(grid->Row(), t.Row) : t.Row;
    for (int r = od; r <= doW; ++r) wiersze_->ZaznaczWiersz(r, wartosc);
    WybierzWiersz(t.Row);
    if (!wartosc && Stan.ZaznaczanieDoKopii && wiersze_->NicNieZaznaczone()) hbCancel(grid);
    OdswiezStan();
}

void TKosztorys::gridMouseMove(TShiftState, int x, int y) {
    grid->setProperty("mysz", QPoint(x, y));
    if (Tryb() != kTrybAktualizacja || EdytorPracuje() || Stan.ZaznaczanieDoKopii || Stan.WyborRusztowania || !wiersze_)
        return;
    const TTrafienie t = Traf(*wiersze_, x, y);
    TStanKolumny s;
    if (t.Rodzaj == rwGrupa || t.Rodzaj == rwPozycja) s.Zwinieta = t.Obj->getFlaga(0);
    s.OkresyPrzedmiar = Kosztorys() && Kosztorys()->OkresyWPrzedmiarze();
    hb->ShowShortHint(PodpowiedzKolumny(t.Rodzaj, t.Pole, s));
    const bool biezacy = t.Row == grid->Row();
    const bool nazwa = biezacy && ((t.Rodzaj == rwGrupa && t.Pole == 2) || (t.Rodzaj == rwPozycja && t.Pole == 5) ||
                                   (t.Rodzaj == rwSrodek && t.Pole == 3) || (t.Rodzaj == rwSkladnik && t.Pole == 2));
    const bool wynik = biezacy && t.Rodzaj == rwSkladnik && t.Pole == 3;
    auto pokaz = [](TPanelEx* d, bool tak) {
        tak = tak && d->property("tag").toInt() == 1;
        d->setVisible(tak);
        if (tak) d->raise();
    };
    pokaz(pDlugaNazwa, nazwa);
    pokaz(pDlugaNazwa2, wynik);
}

}  // namespace lurax
