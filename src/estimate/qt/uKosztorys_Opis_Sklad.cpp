// A position's measurement lines and a scaffolding position's working time (F11): lines shown,
// hidden or begun; the choice of the positions that load a scaffolding (message 0x82E) and
// the dialog of its working time; the simple unit that measurement lines need.
#include "estimate/ZadaniaPozycji.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Obiekty_Skladniki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztEdytor.h"
#include "ui/LurBtn.h"
#include "ui/grid/LurGrid.h"
#include "ui/okienko.h"

#include <QPointer>
#include <QScopeGuard>

namespace lurax {

namespace {

// Row kinds that lie under a position row. F11 on one of them first moves the selection to the
// position itself; a row of any other kind except rwPozycja makes F11 do nothing.
constexpr TRodzajeWierszy kZawartoscPozycji =
    Rodzaje({rwSrodek, rwSrPozRMS, rwSrPozKjs, rwMaterPom, rwSkladnik, rwPozOpis, rwPozCR});

// Both lists count from 1 and their counts are read again on each pass, so `f` may change flags
// but must not add or remove positions or groups while the walk runs.
void KazdaPozycjaGrup(TWermat2& k, const std::function<void(TPozycja&)>& f) {
    for (int i = 1; i <= k.Grupy().GetCount(); ++i) {
        TPozycje& poz = k.Grupy().Grupa(i)->Pozycje();
        for (int j = 1; j <= poz.GetCount(); ++j) f(*poz.GetItem(j));
    }
}

}  // namespace

// ---------------------------------------------------------------- F11

void TKosztorys::bAktSkladClick(QObject*) {
    if (!JestWermat()) return;
    // While the row editor works, F11 belongs to the object being edited and not to the grid row,
    // so the selection and the window's own choice stay untouched.
    if (EdytorPracuje()) {
        TKosztEdytor& e = EdytorOkna->Edytor();
        if (e.JestRusztowanie()) e.WyliczRusztowanie();
        else e.Skladniki();
        return;
    }
    TWermatObj* o = nullptr;
    TRodzajWiersza r = RodzajBiezacego(o);
    // Taken before the selection moves, because `r` then becomes rwPozycja. On a measurement line
    // of a scaffolding position this sends F11 to the lines below instead of to the scaffolding
    // choice.
    const bool naLinii = r == rwSkladnik;
    if (WZbiorze(kZawartoscPozycji, r)) {
        const int w =
            wiersze_->ZnajdzWiersz(grid->Row(), true, wiersze_->PozycjaWiersza(grid->Row()), Rodzaje({rwPozycja}));
        // When no position row is found the selection stays, `r` is read again as the same content
        // kind, and the check below ends the handler.
        if (w >= 0) WybierzWiersz(w);
        r = RodzajBiezacego(o);
    }
    if (r != rwPozycja) return;
    auto* p = static_cast<TPozycja*>(o);
    if (p->JestRusztowaniem() && !naLinii) {
        // A choice already running, marking for a copy, view mode or a position without
        // scaffolding data ends the command silently.
        if (Stan.WyborRusztowania || Stan.ZaznaczanieDoKopii || Kosztorys()->TrybPrzegladania() || !p->Rusztowanie())
            return;
        // The old list was built on the old substitute position, so it is freed before that
        // position is replaced.
        ListaRusztowania.reset();
        ZastepcaRusztowania = std::make_unique<TPozycja>(p->Grupa());
        // The choice works on a copy. The position keeps its own list until the dialog's OnAccept
        // sets the new one, so giving up needs no undo.
        ListaRusztowania = TRusztLista::CreateKopia(*ZastepcaRusztowania, 0, *p->Rusztowanie(), *Kosztorys());
        SymbolRusztowania = p->Symbol();
        NazwaSprzetuRusztowania.clear();
        // Lists count from 1, so this is the first resource. The name stays empty when the
        // position has no resources or the first one refers to none.
        if (p->Srodki().GetCount() > 0)
            if (TSrodek* s = p->Srodki().GetItem(1)->Srodek()) NazwaSprzetuRusztowania = s->Nazwa();
        WyborRusztowania(1, ListaRusztowania.get());
        return;
    }
    const int linie = p->Skladniki().GetCount();
    // Flag 1 means the lines are shown. With 3 lines shown F11 hides them; with 3 hidden it shows
    // them and moves to a line; with none it begins a new one, provided adding is enabled.
    if (p->getFlaga(1) && linie > 0) {
        WermatMgr->ZwinRozwin(*p, 1, -1);
    } else if (linie > 0) {
        WermatMgr->ZwinRozwin(*p, 1, 1);
        wiersze_->PokazZawartoscPozycji();
        const int w = wiersze_->ZnajdzWiersz(grid->Row(), false, nullptr, Rodzaje({rwSkladnik}));
        if (w >= 0) WybierzWiersz(w);
    } else if (bAktDodaj->isEnabled()) {
        edycja_.Dodaj(bAktSklad);
    }
}

// ---------------------------------------------------------------- the scaffolding choice

// 1 starts the choice with the positions of `lista` marked, 3 takes the marked positions
// into `lista` and ends it, 2 ends it.
void TKosztorys::WyborRusztowania(int wParam, TRusztLista* lista) {
    switch (wParam) {
        case 1: PoczatekWyboruRusztowania(lista); return;
        case 3:
            // Without a list there is nowhere to take the marks, so the call leaves before the
            // rows are restored.
            if (!lista) return;
            ListaZWyboruRusztowania(*lista);
            PowrotZWyboruRusztowania();
            return;
        default: PowrotZWyboruRusztowania(); return;
    }
}

void TKosztorys::PoczatekWyboruRusztowania(TRusztLista* lista) {
    TWermat2& k = *Kosztorys();
    // An add's temporary row has no object of its own: the add follows the editor's object,
    // and that row is where the temporary row comes back.
    TWermatObj* o = nullptr;
    if (RusztowanieEdytora && EdytorOkna && EdytorOkna->Edytor().Dopisywanie()) o = EdytorOkna->Edytor().Obiekt();
    else RodzajBiezacego(o);
    ObiektRusztowania = o;
    for (int i = 1; i <= k.Grupy().GetCount(); ++i) k.Grupy().Grupa(i)->setFlaga(3, false);
    // Flag 3 is the choice mark. Old marks are cleared on groups and positions before the list's
    // own are set; otherwise a mark left from earlier would be taken into the list on acceptance.
    KazdaPozycjaGrup(k, [](TPozycja& p) {
        p.setFlaga(0, true);
        p.setFlaga(3, false);
    });
    // A null list is allowed and leaves everything unmarked.
    for (int i = 1; lista && i <= lista->GetCount(); ++i) lista->GetItem(i)->Pozycja().setFlaga(3, true);
    Stan.WyborRusztowania = true;
    wiersze_->PrzebudujWiersze(false);
    ApplyColors();
    OdswiezStan();
}

// The list keeps its entries for positions still marked, adds the newly marked ones and
// drops the rest.
void TKosztorys::ListaZWyboruRusztowania(TRusztLista& lista) {
    // Flag 6 means "to be dropped". With A and B in the list and B and C marked, both entries get
    // the flag, B loses it, C is appended and A is removed, leaving B and C. A new entry must
    // start without flag 6, or the last loop would remove it at once.
    for (int i = 1; i <= lista.GetCount(); ++i) lista.GetItem(i)->setFlaga(6, true);
    KazdaPozycjaGrup(*Kosztorys(), [&lista](TPozycja& p) {
        if (!p.getFlaga(3)) return;
        const int n = lista.IndeksPozycji(&p);
        if (n > 0) lista.GetItem(n)->setFlaga(6, false);
        else lista.Add(new TRusztPozycja(p));
    });
    // Runs from the end because a removal shifts the later entries down; going forward would skip
    // the entry after each removed one.
    for (int i = lista.GetCount(); i >= 1; --i)
        if (lista.GetItem(i)->getFlaga(6)) lista.Usun(i);
}

// The remembered object comes into view and the rows are as before the choice.
void TKosztorys::PowrotZWyboruRusztowania() {
    // The group, or the merged position above a sub-position, is opened first so that the rebuilt
    // rows can contain the object. A null object passes both casts and opens nothing.
    if (auto* p = dynamic_cast<TPozycja*>(ObiektRusztowania)) {
        if (p->Nadrzedna()) p->Nadrzedna()->setFlaga(0, false);
        else p->Grupa().setFlaga(0, false);
    } else if (auto* g = dynamic_cast<TGrupa*>(ObiektRusztowania)) {
        g->setFlaga(0, false);
    }
    KazdaPozycjaGrup(*Kosztorys(), [](TPozycja& p) { p.setFlaga(0, true); });
    wiersze_->PrzebudujWiersze(false);
    // WierszEdytowany keeps the object's own row, or a negative value when it has none; the
    // fallback to the group's row below changes only the local `wiersz`.
    WierszEdytowany = wiersze_->ZnajdzWiersz(-1, false, ObiektRusztowania, Rodzaje({rwGrupa, rwPozycja}));
    int wiersz = WierszEdytowany;
    // A sub-position whose merged position is collapsed again has no row: its group's row.
    if (wiersz < 0)
        if (auto* p = dynamic_cast<TPozycja*>(ObiektRusztowania))
            wiersz = wiersze_->ZnajdzWiersz(-1, false, &p->Grupa(), Rodzaje({rwGrupa}));
    if (wiersz >= 0) WybierzWiersz(wiersz);
    // The rows were rebuilt, so an add in progress gets its temporary row again just below the
    // object: with the object in row 7 it goes into row 8.
    if (EdytorPracuje() && edytor_->Dopisywanie() && wiersz >= 0)
        EdytorOkna->WstawWierszTymczasowy(wiersz + 1, static_cast<TRodzajWiersza>(edytor_->RodzajEdytowany()));
}

void TKosztorys::AkceptujWyborRusztowania() {
    // With nothing marked the choice stays on, since its state is cleared only after this check.
    if (wiersze_->NicNieZaznaczone()) {
        OkienkoBlad("Błąd"_cp, "Nie zaznaczono żadnej pozycji !"_cp);
        return;
    }
    Stan.WyborRusztowania = false;
    ApplyColors();
    KoniecWyboruRusztowania(true);
}

void TKosztorys::KoniecWyboruRusztowania(bool akceptuj) {
    // The choice was started for the row editor, which gets the outcome itself; the window's own
    // list and dialog take no part.
    if (RusztowanieEdytora) {
        RusztowanieEdytora = false;
        if (EdytorOkna) EdytorOkna->Edytor().KoniecRusztowania(akceptuj);
        return;
    }
    if (!akceptuj) {
        WyborRusztowania(2, nullptr);
        ListaRusztowania.reset();
        OdswiezStan();
        return;
    }
    WyborRusztowania(3, ListaRusztowania.get());
    if (!ListaRusztowania) return;
    // The dialog's callbacks may run after this window is gone, so they reach it only through the
    // guarded pointer.
    QPointer<TKosztorys> ja(this);
    TZadanieRusztowania z;
    z.Lista = ListaRusztowania.get();
    z.Symbol = SymbolRusztowania;
    z.Nazwa = NazwaSprzetuRusztowania;
    z.KosztDM = DM.get();
    z.OnAccept = [ja] {
        if (!ja || !ja->ListaRusztowania) return;
        TWermatObj* o = nullptr;
        // The new list goes to the position of the current row. This works because the return from
        // the choice selected the scaffolding position again; if another kind of row is current,
        // nothing is changed.
        if (ja->RodzajBiezacego(o) != rwPozycja) return;
        ja->WermatMgr->DodajKopie("Modyfikacja czasu pracy rusztowania"_cp);
        // If setting the list throws, the update scope closes first and the copy made above is
        // then undone.
        auto cofnij = qScopeGuard([&] { ja->WermatMgr->Cofnij(); });
        {
            TWermatUpdate u(*ja->Kosztorys());
            static_cast<TPozycja*>(o)->setRusztowanie(ja->ListaRusztowania.get());
        }
        cofnij.dismiss();
        // With the list gone, OnPoAnulowaniu cannot start the choice again after an accepted
        // change.
        ja->ListaRusztowania.reset();
    };
    // Back to the list: the choice starts again with the same links.
    z.OnPoAnulowaniu = [ja] {
        if (ja && ja->ListaRusztowania) ja->WyborRusztowania(1, ja->ListaRusztowania.get());
    };
    podokna_.Otworz("TKosztRusztowanie", z);
}

// ---------------------------------------------------------------- the simple unit

void TKosztorys::UproscJednostke(TPozycja& p, bool zKopia) {
    const std::string prosta = JednostkaPodstawowa(p.SJMnor());
    const std::string stara = p.SJM();
    if (stara == prosta) return;
    // Without measurement lines there is nothing to convert, so the unit changes with no question
    // and no undo copy.
    if (p.Skladniki().GetCount() == 0) {
        TWermatUpdate u(*Kosztorys());
        p.setSJM(prosta);
        return;
    }
    // Nothing has been changed yet when the user refuses; the exception also stops the caller's
    // further steps.
    if (!OkienkoOkAnuluj(
            "Modyfikacja składników przedmiarowych pozycji"_cp,
            "Przedmiar musi być wprowadzany w jednostce prostej !\rCzy przeliczyć składniki tej pozycji na \""_cp +
                ZKoduWewn(NazwaJednostki(prosta)) + "\" ?"))
        throw EAbort();
    if (zKopia) WermatMgr->DodajKopie("Zmiana jednostki składników"_cp);
    // With `zKopia` false no copy is made here, so a failure must not undo one either: that would
    // take back a step belonging to the caller.
    auto cofnij = qScopeGuard([this, zKopia] {
        if (zKopia) WermatMgr->Cofnij();
    });
    {
        TWermatUpdate u(*Kosztorys());
        p.setSJM(prosta);
        TSkladniki& linie = p.Skladniki();
        for (int i = 1; i <= linie.GetCount(); ++i) {
            TSkladnik* s = linie.GetItem(i);
            // Converts from the saved `stara`, since the position already reports the new unit.
            // Only the multiplier of each line changes; its other values stay as entered.
            s->setKrotnosc(PrzeliczJednostke(stara, prosta, false, s->Krotnosc()));
        }
    }
    cofnij.dismiss();
}

}  // namespace lurax
