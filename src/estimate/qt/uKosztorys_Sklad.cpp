// A position's measurement lines and a scaffolding position's working time (F11): lines shown,
// hidden or begun; the choice of the positions that load a scaffolding (message 0x82E) and
// the dialog of its working time; the simple unit that measurement lines need.
#include "estimate/qt/uKosztorys_Sklad.h"
#include "estimate/qt/uKosztorys_Model.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/ZadaniaPozycji.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys_Edycja.h"
#include "estimate/qt/uKosztorys_Podokna.h"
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
#include "ui/uLurForm.h"

#include <QPointer>
#include <QScopeGuard>

namespace lurax {

// r_ binds references to the model's own fields, so whatever a choice stores here is the model's
// state. The initialisers follow the member order of TPolaRusztowania; the two strings, symbol
// then equipment name, would swap without a compile error. The controls in k_ stay null until
// Podlacz.
TKosztorysSklad::TKosztorysSklad(TModelKosztorysu& m, TKosztorysEdycja& edycja, TKosztorysPodokna& podokna)
    : m_(m), edycja_(edycja), podokna_(podokna), r_{m.ZastepcaRusztowania, m.ListaRusztowania,
                                                    m.SymbolRusztowania,   m.NazwaSprzetuRusztowania,
                                                    m.ObiektRusztowania,   m.RusztowanieEdytora,
                                                    m.WierszEdytowany} {}

namespace {

// Row kinds that belong to a position's content: from them F11 first climbs to the position's own
// row.
constexpr TRodzajeWierszy kZawartoscSkladu =
    Rodzaje({rwSrodek, rwSrPozRMS, rwSrPozKjs, rwMaterPom, rwSkladnik, rwPozOpis, rwPozCR});

// Groups and their positions count from 1, unlike grid rows, where -1 means not found.
void KazdaPozycjaGrupSkladu(TWermat2& k, const std::function<void(TPozycja&)>& f) {
    for (int i = 1; i <= k.Grupy().GetCount(); ++i) {
        TPozycje& poz = k.Grupy().Grupa(i)->Pozycje();
        for (int j = 1; j <= poz.GetCount(); ++j) f(*poz.GetItem(j));
    }
}

}  // namespace

bool TKosztorysSklad::EdytorPracuje() const { return m_.EdytorPracuje(); }

// ---------------------------------------------------------------- F11

void TKosztorysSklad::Przycisk() {
    // While the row editor works, the key goes to it. Otherwise the current row decides: a
    // scaffolding position starts the choice of the positions that load it, another position
    // shows, hides or begins its measurement lines.
    TWermatMgr* m = m_.WermatMgr.get();
    if (!m || !m->JestWermat()) return;
    TLurGrid* grid = k_.grid;
    const TStanZaznaczania& stan = m_.Stan;
    if (EdytorPracuje()) {
        TKosztEdytor& e = m_.EdytorOkna.get()->Edytor();
        if (e.JestRusztowanie()) e.WyliczRusztowanie();
        else e.Skladniki();
        return;
    }
    TWermatObj* o = nullptr;
    TRodzajWiersza r = rwNull;
    k_.wiersze->RodzajWiersza(grid->Row(), r, o);
    // Taken before r is read again below: on a measurement line of a scaffolding position F11 must
    // still fold the lines, not start the choice.
    const bool naLinii = r == rwSkladnik;
    if (WZbiorze(kZawartoscSkladu, r)) {
        // Searches upwards for the row of the same position. The row kind is then read afresh from
        // the grid; if no such row was found, r is still a content kind and the next check ends
        // the call.
        const int w =
            k_.wiersze->ZnajdzWiersz(grid->Row(), true, k_.wiersze->PozycjaWiersza(grid->Row()), Rodzaje({rwPozycja}));
        if (w >= 0) m_.PokazWiersz(w);
        k_.wiersze->RodzajWiersza(grid->Row(), r, o);
    }
    if (r != rwPozycja) return;
    auto* p = static_cast<TPozycja*>(o);
    if (p->JestRusztowaniem() && !naLinii) {
        if (stan.WyborRusztowania || stan.ZaznaczanieDoKopii || m_.Kosztorys()->TrybPrzegladania() || !p->Rusztowanie())
            return;
        r_.Lista.reset();
        r_.Zastepca = std::make_unique<TPozycja>(p->Grupa());
        r_.Lista = TRusztLista::CreateKopia(*r_.Zastepca, 0, *p->Rusztowanie(), *m_.Kosztorys());
        r_.Symbol = p->Symbol();
        r_.NazwaSprzetu.clear();
        if (p->Srodki().GetCount() > 0)
            if (TSrodek* s = p->Srodki().GetItem(1)->Srodek()) r_.NazwaSprzetu = s->Nazwa();
        WyborRusztowania(1, r_.Lista.get());
        return;
    }
    const int linie = p->Skladniki().GetCount();
    // Flag 1 tells that the lines are shown. With 3 lines shown the call hides them, with 3 hidden
    // it shows them and brings the first into view, and with none it begins a new one if adding is
    // enabled.
    if (p->getFlaga(1) && linie > 0) {
        m->ZwinRozwin(*p, 1, -1);
    } else if (linie > 0) {
        m->ZwinRozwin(*p, 1, 1);
        k_.wiersze->PokazZawartoscPozycji();
        const int w = k_.wiersze->ZnajdzWiersz(grid->Row(), false, nullptr, Rodzaje({rwSkladnik}));
        if (w >= 0) m_.PokazWiersz(w);
    } else if (k_.bAktDodaj->isEnabled()) {
        edycja_.Dodaj(k_.bAktSklad);
    }
}

// ---------------------------------------------------------------- the scaffolding choice

// 1 starts the choice with the positions of `lista` marked, 3 takes the marked positions
// into `lista` and ends it, 2 ends it.
void TKosztorysSklad::WyborRusztowania(int wParam, TRusztLista* lista) {
    // Taking the marks without a list returns early and leaves the choice as it is. With a list,
    // the marks are read before the rows are rebuilt.
    switch (wParam) {
        case 1: PoczatekWyboru(lista); return;
        case 3:
            if (!lista) return;
            ListaZWyboru(*lista);
            PowrotZWyboru();
            return;
        default: PowrotZWyboru(); return;
    }
}

void TKosztorysSklad::PoczatekWyboru(TRusztLista* lista) {
    TWermat2& k = *m_.Kosztorys();
    TKosztEdytorOkno* edytorOkna = m_.EdytorOkna.get();
    // An add's temporary row has no object of its own: the add follows the editor's object,
    // and that row is where the temporary row comes back.
    TWermatObj* o = nullptr;
    TRodzajWiersza r = rwNull;
    if (r_.Edytora && edytorOkna && edytorOkna->Edytor().Dopisywanie()) o = edytorOkna->Edytor().Obiekt();
    else k_.wiersze->RodzajWiersza(k_.grid->Row(), r, o);
    // PowrotZWyboru looks for this object, not for a row number, because the rebuilding below
    // changes the numbers.
    r_.Obiekt = o;
    for (int i = 1; i <= k.Grupy().GetCount(); ++i) k.Grupy().Grupa(i)->setFlaga(3, false);
    // Flag 0 folds a position and flag 3 marks it. Old marks go from groups and positions first,
    // so that just the entries of the list start marked; a null list starts with none.
    KazdaPozycjaGrupSkladu(k, [](TPozycja& p) {
        p.setFlaga(0, true);
        p.setFlaga(3, false);
    });
    for (int i = 1; lista && i <= lista->GetCount(); ++i) lista->GetItem(i)->Pozycja().setFlaga(3, true);
    m_.Stan.WyborRusztowania = true;
    k_.wiersze->PrzebudujWiersze(false);
    m_.Forma.ApplyColors();
    m_.StanZmieniony();
}

// The list keeps its entries for positions still marked, adds the newly marked ones and
// drops the rest.
void TKosztorysSklad::ListaZWyboru(TRusztLista& lista) {
    // Flag 6 means "to be dropped" during this pass. With entries A, B, C and marks on B and D,
    // all three get the flag, B loses it, D is added, then C and A are removed. B keeps its entry
    // and whatever was set in it.
    for (int i = 1; i <= lista.GetCount(); ++i) lista.GetItem(i)->setFlaga(6, true);
    KazdaPozycjaGrupSkladu(*m_.Kosztorys(), [&lista](TPozycja& p) {
        if (!p.getFlaga(3)) return;
        const int n = lista.IndeksPozycji(&p);
        if (n > 0) lista.GetItem(n)->setFlaga(6, false);
        else lista.Add(new TRusztPozycja(p));
    });
    // Backwards, because a removal shifts the entries after it.
    for (int i = lista.GetCount(); i >= 1; --i)
        if (lista.GetItem(i)->getFlaga(6)) lista.Usun(i);
}

// The remembered object comes into view and the rows are as before the choice.
void TKosztorysSklad::PowrotZWyboru() {
    TWermatObj* obiekt = r_.Obiekt;
    // The merged position or group that holds the object is unfolded, but the pass below folds the
    // positions again, so in the end it is the group that stays open.
    if (auto* p = dynamic_cast<TPozycja*>(obiekt)) {
        if (p->Nadrzedna()) p->Nadrzedna()->setFlaga(0, false);
        else p->Grupa().setFlaga(0, false);
    } else if (auto* g = dynamic_cast<TGrupa*>(obiekt)) {
        g->setFlaga(0, false);
    }
    KazdaPozycjaGrupSkladu(*m_.Kosztorys(), [](TPozycja& p) { p.setFlaga(0, true); });
    k_.wiersze->PrzebudujWiersze(false);
    // The model gets the object's own row, negative if it has none, while wiersz may fall back to
    // the group's row for display.
    r_.WierszEdytowany = k_.wiersze->ZnajdzWiersz(-1, false, obiekt, Rodzaje({rwGrupa, rwPozycja}));
    int wiersz = r_.WierszEdytowany;
    // A sub-position whose merged position is collapsed again has no row: its group's row.
    if (wiersz < 0)
        if (auto* p = dynamic_cast<TPozycja*>(obiekt))
            wiersz = k_.wiersze->ZnajdzWiersz(-1, false, &p->Grupa(), Rodzaje({rwGrupa}));
    if (wiersz >= 0) m_.PokazWiersz(wiersz);
    IKosztEdytor* e = m_.Edytor;
    // An add under way gets its temporary row back just below: with the object in row 7 it becomes
    // row 8.
    if (EdytorPracuje() && e->Dopisywanie() && wiersz >= 0)
        m_.EdytorOkna.get()->WstawWierszTymczasowy(wiersz + 1, static_cast<TRodzajWiersza>(e->RodzajEdytowany()));
}

void TKosztorysSklad::AkceptujWybor() {
    if (k_.wiersze->NicNieZaznaczone()) {
        OkienkoBlad("Błąd"_cp, "Nie zaznaczono żadnej pozycji !"_cp);
        return;
    }
    // Cleared before the choice is ended, so the rows are rebuilt with the choosing state already
    // off.
    m_.Stan.WyborRusztowania = false;
    m_.Forma.ApplyColors();
    KoniecWyboru(true);
}

void TKosztorysSklad::KoniecWyboru(bool akceptuj) {
    // A choice begun by the row editor is handed back to it with the answer, and the window's own
    // list is not touched. The mark is dropped first, so the next choice counts as the window's
    // own.
    if (r_.Edytora) {
        r_.Edytora = false;
        if (TKosztEdytorOkno* e = m_.EdytorOkna.get()) e->Edytor().KoniecRusztowania(akceptuj);
        return;
    }
    if (!akceptuj) {
        WyborRusztowania(2, nullptr);
        r_.Lista.reset();
        m_.StanZmieniony();
        return;
    }
    WyborRusztowania(3, r_.Lista.get());
    if (!r_.Lista) return;
    // The window owns this part: while the window lives, so does the part.
    QPointer<TLurForm> ja(&m_.Forma);
    // The task holds a bare pointer to the list, so r_.Lista has to keep it alive while the dialog
    // is open.
    TZadanieRusztowania z;
    z.Lista = r_.Lista.get();
    z.Symbol = r_.Symbol;
    z.Nazwa = r_.NazwaSprzetu;
    z.KosztDM = m_.DM.get();
    z.OnAccept = [ja, this] {
        if (!ja || !r_.Lista) return;
        TWermatObj* o = nullptr;
        TRodzajWiersza r = rwNull;
        // The result goes to the row that is current when the dialog is accepted; if that is not a
        // position, nothing is written and the list is kept.
        k_.wiersze->RodzajWiersza(k_.grid->Row(), r, o);
        if (r != rwPozycja) return;
        TWermatMgr& m = *m_.WermatMgr.get();
        m.DodajKopie("Modyfikacja czasu pracy rusztowania"_cp);
        // If storing the result throws, the guard goes back to the copy just made; it is dismissed
        // once the update block has closed.
        auto cofnij = qScopeGuard([&] { m.Cofnij(); });
        {
            TWermatUpdate u(*m_.Kosztorys());
            static_cast<TPozycja*>(o)->setRusztowanie(r_.Lista.get());
        }
        cofnij.dismiss();
        r_.Lista.reset();
    };
    // Back to the list: the choice starts again with the same links.
    z.OnPoAnulowaniu = [ja, this] {
        if (ja && r_.Lista) WyborRusztowania(1, r_.Lista.get());
    };
    podokna_.Otworz("TKosztRusztowanie", z);
}

// ---------------------------------------------------------------- the simple unit

void TKosztorysSklad::UproscJednostke(TPozycja& p, bool zKopia) {
    // A position already in its simple unit is left alone, and one without lines changes unit with
    // no question. With lines the user is asked first, and refusing throws EAbort before anything
    // has changed, so the caller's action stops too.
    const std::string prosta = JednostkaPodstawowa(p.SJMnor());
    const std::string stara = p.SJM();
    if (stara == prosta) return;
    if (p.Skladniki().GetCount() == 0) {
        TWermatUpdate u(*m_.Kosztorys());
        p.setSJM(prosta);
        return;
    }
    // The box shows code page 1250, which has no superscripts: "m3", as other messages name units.
    if (!OkienkoOkAnuluj(
            "Modyfikacja składników przedmiarowych pozycji"_cp,
            "Przedmiar musi być wprowadzany w jednostce prostej !\rCzy przeliczyć składniki tej pozycji na \""_cp +
                ZKoduWewn(PotegiNaCyfry(NazwaJednostki(prosta))) + "\" ?"))
        throw EAbort();
    TWermatMgr& m = *m_.WermatMgr.get();
    if (zKopia) m.DodajKopie("Zmiana jednostki składników"_cp);
    // Without zKopia no copy is made here, so a failure must not undo either: that would take back
    // an earlier step.
    auto cofnij = qScopeGuard([&m, zKopia] {
        if (zKopia) m.Cofnij();
    });
    {
        TWermatUpdate u(*m_.Kosztorys());
        p.setSJM(prosta);
        TSkladniki& linie = p.Skladniki();
        for (int i = 1; i <= linie.GetCount(); ++i) {
            TSkladnik* s = linie.GetItem(i);
            // Each line takes the change of unit in its multiplier alone. The old unit was saved
            // at the start because the position already reports the new one here.
            s->setKrotnosc(PrzeliczJednostke(stara, prosta, false, s->Krotnosc()));
        }
    }
    cofnij.dismiss();
}

}  // namespace lurax
