// A position's descriptions: F6 the works description of its norm in the catalogue's
// description window, Shift+F6 its own description shown, hidden or entered in the RTF
// editor over the grid row.
#include "estimate/qt/uKosztorys_Opis.h"
#include "estimate/qt/uKosztorys_Model.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/CpLiteral.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztDM.h"
#include "estimate/KosztEdytor.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/grid/LurGrid.h"
#include "ui/rtf/RtfRoutines.h"
#include "ui/rtf/uXRtfEditor.h"
#include "ui/uLurForm.h"
#include "ui/vcl/LurApplication.h"

#include <QMetaObject>
#include <QPointer>
#include <QScopeGuard>

namespace lurax {

namespace {

// Only a catalogue norm with no foreign basis has a works description of its own.
std::string SymbolNormy(char litera, const std::string& symbol, bool drugiSymbol) {
    if ((litera != ' ' && litera != 'C') || drugiSymbol) return {};
    return symbol;
}

}  // namespace

bool TKosztorysOpis::EdytorPracuje() const {
    const IKosztEdytor* e = m_.Edytor;
    return e && e->Pracuje();
}

void TKosztorysOpis::Przycisk() {
    TWermatMgr* m = m_.WermatMgr.get();
    if (!m || !m->JestWermat()) return;
    const bool shift = m_.Wcisniete() & ssShift;
    std::string symbol, opis;
    TPozycja* p = nullptr;
    const bool edytor = EdytorPracuje();
    if (edytor) {
        TKosztEdytor& e = (*m_.EdytorOkna).Edytor();
        e.PobierzOpis(symbol, opis);
        if ((e.LiteraTypu() != ' ' && e.LiteraTypu() != 'C') || e.OpisWlasnegoSymbolu()) symbol.clear();
    } else {
        TWermatObj* o = nullptr;
        TRodzajWiersza r = rwNull;
        wiersze_->RodzajWiersza(grid_->Row(), r, o);
        if (r != rwPozycja && r != rwPozOpis) wiersze_->IdzDoWiersza(true, rwPozycja);
        p = wiersze_->PozycjaWiersza(grid_->Row());
        if (!p) return;
        symbol = SymbolNormy(p->getLiteraTypu(), p->Symbol(), !p->Symbol2().empty());
        opis = p->Opis();
    }
    if (!shift) {
        const TStanZaznaczania& stan = m_.Stan;
        if (!Trim(symbol).empty() && !stan.WyborRusztowania && !stan.ZaznaczanieDoKopii) PokazOpisyRobot(symbol);
        return;
    }
    if (edytor) {
        if (Edytor(grid_->Row() + 1, symbol, opis)) (*m_.EdytorOkna).Edytor().UstawOpis(opis);
        // The description's editor had the keyboard: it goes back to the field being edited,
        // or the grid would hold it, where Enter ends nothing and Esc drops the row. Only once
        // the window is live again (its look is brought up to date by a posted message): a
        // disabled field takes no focus.
        QMetaObject::invokeMethod(
            &m_.Forma,
            [this] {
                if (EdytorPracuje()) (*m_.EdytorOkna).UstawFokus();
            },
            Qt::QueuedConnection);
        return;
    }
    Przelacz(*p);
}

// The works descriptions of the norm's table; that window falls back to the old list of
// works itself when the catalogue has no descriptions.
void TKosztorysOpis::PokazOpisyRobot(const std::string& symbol) {
    const TKlasaOkna* k = WindowFactory().Klasa("TKnrOpisy2");
    if (!k || !k->Utworz) return;
    TZadanieOkna z;
    z.Zrodlo = &m_.Forma;
    z.Symbol = TrimRight(symbol);
    k->Utworz(z);
}

void TKosztorysOpis::Przelacz(TPozycja& p) {
    TWermatObj* o = nullptr;
    TRodzajWiersza r = rwNull;
    wiersze_->RodzajWiersza(grid_->Row(), r, o);
    const TStanZaznaczania& stan = m_.Stan;
    if (p.getFlaga(2) && p.MaOpis()) {
        p.setFlaga(2, false);
        if (r == rwPozOpis) wiersze_->IdzDoWiersza(true, rwPozycja);
        wiersze_->PrzebudujWiersze(false);
    } else if (p.MaOpis()) {
        p.setFlaga(2, true);
        wiersze_->PrzebudujWiersze(false);
        const int w = wiersze_->ZnajdzWiersz(grid_->Row(), false, &p, Rodzaje({rwPozOpis}));
        if (w >= 0) m_.PokazWiersz(w);
    } else if (!stan.WyborRusztowania && !stan.ZaznaczanieDoKopii && !m_.Kosztorys()->TrybPrzegladania()) {
        Edytuj(p);
    }
    m_.ZmianaWiersza(grid_->Row());
}

void TKosztorysOpis::Edytuj(TPozycja& p) {
    const bool mial = p.MaOpis();
    if (!mial) wiersze_->WstawWiersz(grid_->Row() + 1, rwPozOpis);
    std::string opis = p.Opis();
    const bool przyjety = Edytor(grid_->Row(), SymbolNormy(p.getLiteraTypu(), p.Symbol(), !p.Symbol2().empty()), opis);
    // The temporary row goes before the estimate changes: the change rebuilds the rows.
    if (!mial) grid_->DeleteCurrentRow();
    if (przyjety) {
        TWermatMgr& m = *m_.WermatMgr.get();
        m.DodajKopie(mial ? "Zmiana opisu pozycji"_cp : "Wprowadzenie opisu pozycji"_cp);
        auto cofnij = qScopeGuard([&m] { m.Cofnij(); });
        {
            TWermatUpdate u(*m_.Kosztorys());
            p.setOpis(opis);
            p.setFlaga(2, false);
        }
        cofnij.dismiss();
        wiersze_->PrzebudujWiersze(false);
        const int w = wiersze_->ZnajdzWiersz(-1, false, &p, Rodzaje({rwPozycja}));
        if (w >= 0) m_.PokazWiersz(w);
    }
    m_.StanZmieniony();
}

bool TKosztorysOpis::Edytor(int row, const std::string& symbol, std::string& opis) {
    std::string domyslny;
    if (TKosztDM* dm = m_.DM.get(); !Trim(symbol).empty() && dm) {
        try {
            dm->Opisy.Opis(symbol, domyslny);
            if (!domyslny.empty()) domyslny = RtfZmienCzcionke(domyslny, "Times New Roman");
        } catch (const Exception&) {
            domyslny.clear();  // the catalogue is out of reach: the editor starts empty
        }
    }
    const TGridRect c = grid_->CellRect(0, row);
    const TZakres obszar = wiersze_->Wymiary().Pozycja.Opis;
    QRect r(c.Left, c.Top + 1, c.Right - c.Left, 20);
    if (obszar.Szer() > 0) r = QRect(obszar.L, c.Top + 1, obszar.Szer(), 20);
    wiersz_ = row;
    grid_->InvalidateGrid();
    m_.Forma.SetBlocked(true);
    // The window owns this part: while the window lives, so does the part.
    auto koniec = qScopeGuard([self = QPointer<TLurForm>(&m_.Forma), this] {
        if (!self) return;
        wiersz_ = -1;
        m_.Forma.SetBlocked(false);
        grid_->InvalidateGrid();
    });
    TXRtfEditor ed(&m_.Forma);
    ed.SetGrupa(gpKolor, false);
    ed.SetAutoWysokosc(true);
    ed.MinWysokosc = 20;
    ed.MaxWysokosc = 200;
    ed.NadKomorka(grid_->viewport(), r);
    ed.DomyslnyTekst = domyslny;
    std::string tekst = opis.empty() ? domyslny : opis;
    if (!opis.empty() && !domyslny.empty() && domyslny != opis)
        ed.SetBottomText("F10 - Domyślne wyszczególnienie robót ze zbioru"_cp);
    if (!ed.Execute(tekst)) return false;
    opis = tekst;
    return true;
}

}  // namespace lurax
