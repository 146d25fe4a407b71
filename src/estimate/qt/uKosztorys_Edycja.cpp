// The update actions that start the row editor (add, correct, modify the content, renumber,
// another estimate, the R/M/S coefficients and the price levels) and what follows the
// editor's commit: the content check, the next add, number, type and quantity editing from
// position to position, and the error list's hits.
#include "estimate/qt/uKosztorys_Edycja.h"

#include "estimate/KosztorysKolumny.h"
#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/ZadaniaPozycji.h"
#include "estimate/qt/KomunikatyKosztorysu.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys_Model.h"
#include "estimate/qt/uKosztorys_Naglowek.h"
#include "estimate/qt/uKosztorys_Odpowiedniki.h"
#include "estimate/qt/uKosztorys_Opis.h"
#include "estimate/qt/uKosztorys_Podokna.h"
#include "estimate/qt/uKosztorys_Przyciski.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Kody.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Obiekty_Skladniki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"
#include "ui/LurBtn.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurGrid.h"
#include "ui/okienko.h"
#include "ui/uLurForm.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>

namespace lurax {

namespace {

// The row kinds that lie under a position as its content. Modyfikuj climbs from such a row to its
// position first, and Dodaj stops at the first of them when it looks for the place of a new
// measurement line.
constexpr TRodzajeWierszy kZawartoscPozycji =
    Rodzaje({rwSrodek, rwSrPozRMS, rwSrPozKjs, rwMaterPom, rwSkladnik, rwPozOpis, rwPozCR});
constexpr int kStrzalkaGora = 38, kStrzalkaDol = 40;  // the arrow keys' numbers the editor sends

}  // namespace

TKosztorysEdycja::TKosztorysEdycja(TModelKosztorysu& m, IKosztorysOkno& okno, TCzesci czesci)
    : m_(m), forma_(m.Forma), okno_(okno), c_(czesci), podokna_(czesci.podokna) {}

// A manager alone is not enough: it can be there with no estimate loaded, so both are checked
// before an action touches the estimate.
bool TKosztorysEdycja::JestWermat() const {
    TWermatMgr* m = okno_.Menedzer();
    return m && m->JestWermat();
}

// A missing editor counts as one that is not working, so callers need no null check of their own.
bool TKosztorysEdycja::EdytorPracuje() const {
    const IKosztEdytor* e = m_.Edytor;
    return e && e->Pracuje();
}

// Gives the kind and, through `obj`, the object of the grid's current row. With no rows attached
// the answer is rwNull and nullptr. Callers cast `obj` statically on the strength of the kind, so
// the kind must be tested first and read again whenever the current row moves.
TRodzajWiersza TKosztorysEdycja::Rodzaj(TWermatObj*& obj) const {
    TRodzajWiersza r = rwNull;
    obj = nullptr;
    if (k_.wiersze) k_.wiersze->RodzajWiersza(k_.grid->Row(), r, obj);
    return r;
}

// Gives nullptr when the controls are not set, the name is not among them, or the control is not a
// TLurBtn; the caller must test the result.
TLurBtn* TKosztorysEdycja::Przycisk(const std::string& nazwa) const {
    if (!k_.Kontrolki) return nullptr;
    auto it = k_.Kontrolki->find(nazwa);
    return it == k_.Kontrolki->end() ? nullptr : dynamic_cast<TLurBtn*>(it->second);
}

// The one way into the row editor from here. Modes used in this part: 0 plain correction, 1 add, 2
// add within a running series, 5 the 'C' position of variant 12, 6 quantity, 8 an error list hit;
// Przenumeruj passes its caller's mode on. The window's state is refreshed after the start, so
// that it sees the editor already working.
void TKosztorysEdycja::Edytuj(TRodzajWiersza rodzaj, TWermatObj* obiekt, int pole, int tryb) {
    m_.EdytorOkna->Rozpocznij(rodzaj, obiekt, pole, tryb);
    okno_.OdswiezStan();
}

// Searches upwards only. When no position lies above, the current row stays where it is, so the
// caller has to check the row kind again.
void TKosztorysEdycja::DoPoprzedniejPozycji() {
    const int w = k_.wiersze->ZnajdzWiersz(k_.grid->Row(), true, nullptr, Rodzaje({rwPozycja}));
    if (w >= 0) m_.PokazWiersz(w);
}

// ---------------------------------------------------------------- add

void TKosztorysEdycja::Dodaj(QObject* sender) {
    if (!JestWermat() || EdytorPracuje()) return;
    TWermat2& k = *okno_.Kosztorys();
    TLurGrid* grid = k_.grid;
    const TShiftState ws = m_.Wcisniete();
    const bool shift = ws & ssShift, ctrl = ws & ssCtrl;
    // The series flag is used up here: it is copied and cleared before any branch can return, so a
    // cancelled question or a conversion does not leave the next manual add looking like a
    // continued one.
    const bool dalej = m_.DopisywanieDalej;
    m_.DopisywanieDalej = false;
    TWermatObj* o = nullptr;
    // An estimate without groups is treated as having no current row, which makes its first new
    // row a group at row 0.
    const TRodzajWiersza r = k.BrakGrup() ? rwNull : Rodzaj(o);
    const int row = grid->Row();
    TRodzajWiersza nowy = r;
    TWermatObj* obj = o;
    // The default place is just below the current row. Row kinds the switch does not handle keep
    // it, together with their own kind and object.
    int wiersz = row + 1;
    // The row of the next group below or, when there is none, the row count, which means the end
    // of the grid.
    auto dalszaGrupa = [&] {
        const int w = k_.wiersze->ZnajdzWiersz(row, false, nullptr, Rodzaje({rwGrupa}));
        return w < 0 ? grid->RowCount() : w;
    };
    switch (r) {
        case rwNull: nowy = rwGrupa, obj = nullptr, wiersz = 0; break;
        case rwNagKoszt:
            if ((shift || ctrl) && k.getFlagi(TWermat2::kFlagaATH)) return c_.odpowiedniki.Konwertuj();
            nowy = rwGrupa;
            // The lists count from 1, so the index equal to GetCount() is the last main group; the
            // new group goes to the end of the grid. With no main groups there is no object to
            // pass.
            if (TGrupyRO& glowne = k.getGrupyGlowne(); glowne.GetCount()) obj = glowne.Grupa(glowne.GetCount());
            else obj = nullptr;
            wiersz = grid->RowCount();
            break;
        case rwGrupa:
            wiersz = dalszaGrupa();
            if (!RodzajPoGrupie(*static_cast<TGrupa*>(o), dalej, shift, nowy)) return;
            break;
        case rwPozycja: {
            auto* p = static_cast<TPozycja*>(o);
            // Shift or Ctrl changes the meaning of the add button only, and only on a position
            // with a blank type letter and a second symbol. Ctrl is tested first, so with both
            // keys held the conversion wins over Dopisz.
            if ((shift || ctrl) && sender == k_.bAktDodaj && p->getLiteraTypu() == ' ' && !p->Symbol2().empty())
                return ctrl ? c_.odpowiedniki.Konwertuj() : c_.odpowiedniki.Dopisz();
            // A measurement line is placed above the first content row, group or position found
            // below, so it stays directly under its own position.
            if (sender == k_.bAktSklad) {
                nowy = rwSkladnik;
                const int w =
                    k_.wiersze->ZnajdzWiersz(row, false, nullptr, kZawartoscPozycji | Rodzaje({rwGrupa, rwPozycja}));
                wiersz = w < 0 ? grid->RowCount() : w;
                break;
            }
            wiersz = WierszPoPozycji(*p, row);
            // The sender picks the kind: the modify and delete buttons ask for a resource row
            // inside the position, any other sender for a new position. Modyfikuj relies on this
            // when it calls Dodaj with bAktModyf.
            nowy = (sender == k_.bAktModyf || sender == k_.bAktUsun) ? rwSrodek : rwPozycja;
            break;
        }
        default: break;
    }
    DodajWiersz(nowy, obj, wiersz, dalej);
}

// Chooses what is added from a group row. A running series always gives a position. Otherwise
// Shift, or a group that already has positions, gives a group; an empty group without a name gives
// a position, and an empty named one asks the user. False means the question was cancelled and
// nothing may be added.
bool TKosztorysEdycja::RodzajPoGrupie(TGrupa& g, bool dalej, bool shift, TRodzajWiersza& nowy) {
    nowy = rwGrupa;
    if (dalej) {
        nowy = rwPozycja;
    } else if (!shift && !TKosztorysWiersze::GrupaMaPozycje(g)) {
        if (g.BrakNazwy()) {
            nowy = rwPozycja;
        } else {
            ExtraCaption[1] = "&Pozycję"_cp, ExtraWidth[1] = 80;
            ExtraCaption[2] = "&Grupę"_cp, ExtraWidth[2] = 80;
            const int w = PokazOkienko("Rodzaj nowego wiersza", "Utworzyć pozycję czy kolejną grupę?"_cp, mbQuestion,
                                       mbExtra1 | mbExtra2 | mbAnuluj);
            if (w == mrExtra1) nowy = rwPozycja;
            else if (w != mrExtra2) return false;
        }
    }
    return true;
}

int TKosztorysEdycja::WierszPoPozycji(TPozycja& p, int row) {
    // After the position and the last sub-position of each expanded merged position.
    int od = row;
    // Flag 0 marks a collapsed position, whose sub-positions have no rows to step over. For
    // example, with an expanded position on row 10 and its last sub-position, collapsed, on row
    // 14, `od` becomes 14; if the next group or position is on row 17, the new row goes to 17. An
    // expanded last sub-position is followed one level deeper in the same way.
    for (TPozycja* q = &p; !q->getFlaga(0) && q->PozycjeScal().GetCount() > 0;) {
        q = q->PozycjeScal().GetItem(q->PozycjeScal().GetCount());
        const int w = k_.wiersze->ZnajdzWiersz(od, false, q, Rodzaje({rwPozycja}));
        if (w < 0) break;
        od = w;
    }
    const int w = k_.wiersze->ZnajdzWiersz(od, false, nullptr, Rodzaje({rwGrupa, rwPozycja}));
    return w < 0 ? k_.grid->RowCount() : w;
}

void TKosztorysEdycja::DodajWiersz(TRodzajWiersza nowy, TWermatObj* obj, int wiersz, bool dalej) {
    if (nowy == rwPozycja) c_.naglowek.UstawNaglowek(2);
    // On a measurement line the object is the line itself, not its position.
    if (nowy == rwSkladnik)
        if (TPozycja* p = TKosztorysWiersze::PozycjaObiektu(obj)) m_.JednostkaLinii(*p, true);
    TKosztEdytorOkno& e = *m_.EdytorOkna;
    // The editor works on a row of the grid, so a temporary one is put in before the edit starts.
    // If the start throws, the row is taken out again before the exception goes on; otherwise the
    // grid would keep a row with no object behind it.
    e.WstawWierszTymczasowy(wiersz, nowy);
    try {
        Edytuj(nowy, obj, 0, dalej ? 2 : 1);
    } catch (...) {
        e.UsunWierszTymczasowy();
        throw;
    }
}

// ---------------------------------------------------------------- correct and modify

void TKosztorysEdycja::Popraw(QObject* sender) {
    if (!JestWermat() || EdytorPracuje()) return;
    // The highlight of pasted rows ends with the first correction; the repaint removes it from the
    // screen even if no editor opens below.
    okno_.Zaznaczanie().PodswietlWklejone = false;
    k_.grid->InvalidateGrid();
    TWermatObj* o = nullptr;
    const TRodzajWiersza r = Rodzaj(o);
    // The description editor and the simple unit of measurement lines belong to the
    // position's details.
    if (r == rwNull) return;
    if (r == rwPozOpis) {
        if (TPozycja* p = k_.wiersze->PozycjaWiersza(k_.grid->Row())) c_.opis.Edytuj(*p);
        return;
    }
    if (r == rwSkladnik)
        if (TPozycja* p = k_.wiersze->PozycjaWiersza(k_.grid->Row())) m_.JednostkaLinii(*p, true);
    int pole = 0, tryb = 0;
    bool wybor = false;
    const int wariant = k_.wiersze->Wymiary().Wariant();
    if (r == rwPozycja) {
        auto* p = static_cast<TPozycja*>(o);
        // In a conversion copy, a position whose symbol is missing from the set opens straight on
        // field 3 with its choice list, but only in variants 4, 9 and 11.
        if (m_.KopiaKonwersji && BrakWZbiorze(p->Symbol()) && (wariant == 4 || wariant == 9 || wariant == 11))
            pole = 3, wybor = true;
        if (sender == k_.bAktModyf && p->getLiteraTypu() == 'C' && wariant == 12) tryb = 5;
    }
    if (r == rwSrPozKjs && sender == k_.bAktModyf) {
        auto* u = dynamic_cast<TPozSrodek*>(o);
        TSrodek* s = u ? u->Srodek() : nullptr;
        // Field 5 is opened directly in the measurement mode, or when the resource has Kjs data
        // that is not empty. The resource may be missing, hence the null test; then only the
        // measurement mode counts.
        if (okno_.Kosztorys()->getTrybPrzedmiar() || (s && s->JestKjs() && !s->Kjs().Puste())) pole = 5;
    }
    Edytuj(r, o, pole, tryb);
    TKosztEdytorOkno& e = *m_.EdytorOkna;
    // F4 opens the current field's choice, so it can be sent only after Edytuj has started the
    // editor and a field control exists.
    if (wybor && e.Kontrolka()) KlawiszPoKlawiszu(e.Kontrolka(), Qt::Key_F4);
}

void TKosztorysEdycja::Modyfikuj() {
    if (!JestWermat() || EdytorPracuje()) return;
    TKosztorysWiersze& w = *k_.wiersze;
    TWermatObj* o = nullptr;
    TRodzajWiersza r = Rodzaj(o);
    // From a content row the action moves to the position that owns it and reads the row again, so
    // the rest deals with positions only.
    if (WZbiorze(kZawartoscPozycji, r)) {
        const int wp = w.ZnajdzWiersz(k_.grid->Row(), true, w.PozycjaWiersza(k_.grid->Row()), Rodzaje({rwPozycja}));
        if (wp >= 0) m_.PokazWiersz(wp);
        r = Rodzaj(o);
    }
    if (r != rwPozycja) return;
    auto* p = static_cast<TPozycja*>(o);
    // For these two values there is no expanding: modifying means adding a resource row, which
    // Dodaj picks from the bAktModyf sender.
    if (p->PoliczonaJako == 3 || p->PoliczonaJako == 4) {
        if (k_.bAktDodaj->isEnabled()) Dodaj(k_.bAktModyf);
        return;
    }
    const bool robocizna12 = p->getLiteraTypu() == 'C' && w.Wymiary().Wariant() == 12;
    // The action works as a toggle: an expanded position that shows its resources is only
    // collapsed, and no editor opens.
    if (!p->getFlaga(0) && w.PokazujSrodki(*p) && !robocizna12) {
        okno_.Menedzer()->ZwinRozwin(*p, 0, -1);
        return;
    }
    if (!robocizna12) {
        if (!w.PokazujSrodki(*p)) return;
        okno_.Menedzer()->ZwinRozwin(*p, 0, 1);
        // Expanding changes the rows, so the position is looked up again from the top and its
        // measurement lines are stepped over. With the position on row 5 and lines on rows 6 and
        // 7, `n` ends at 8. If that row is not a resource or rwPozCR row, nothing is edited.
        int n = w.ZnajdzWiersz(-1, false, p, Rodzaje({rwPozycja}));
        TRodzajWiersza nr = rwNull;
        TWermatObj* no = nullptr;
        do {
            ++n;
            w.RodzajWiersza(n, nr, no);
        } while (nr == rwSkladnik);
        if (nr != rwSrPozRMS && nr != rwSrPozKjs && nr != rwPozCR) return;
        m_.PokazWiersz(n);
    }
    // A 'C' position in variant 12 arrives here still on its own row, and Popraw gives it mode 5;
    // other positions arrive on their first content row.
    if (k_.bAktPopraw->isEnabled()) Popraw(k_.bAktModyf);
}

// ---------------------------------------------------------------- renumber, others

void TKosztorysEdycja::NumerPozycji() {
    if (!JestWermat()) return;
    TWermatObj* o = nullptr;
    // From any other row the nearest position above is taken. The second check is needed because
    // there may be none.
    if (Rodzaj(o) != rwPozycja) DoPoprzedniejPozycji();
    if (Rodzaj(o) != rwPozycja) return;
    // The dialog takes the manager and the current position from this window, and on its
    // acceptance posts 0x81F: number editing goes on position by position.
    if (TLurForm* f = podokna_.Otworz("TKosztPrzenum")) f->PlaceInParent(0);
}

void TKosztorysEdycja::InnyKosztorys() {
    // While the row editor works F4 is the current field's choice, which the editor takes.
    if (EdytorPracuje()) return;
    const TKlasaOkna* k = WindowFactory().Klasa("TKosztorys");
    // The request's name carries the window's role over: a settlement window asks for
    // "Rozliczenia", any other for "Wybor". Without a registered window class nothing happens.
    if (k && k->Utworz) k->Utworz(TZadanieOkna(okno_.Rozliczanie() ? "Rozliczenia" : "Wybor"));
}

void TKosztorysEdycja::WspolczynnikiRMS() {
    if (!JestWermat()) return;
    // A row being edited keeps its own coefficients and writes them with the row.
    if (EdytorPracuje()) {
        m_.EdytorOkna->Edytor().WspolczynnikiRMS();
        return;
    }
    okno_.Zaznaczanie().PodswietlWklejone = false;
    TLurGrid* grid = k_.grid;
    grid->InvalidateGrid();
    TWermatObj* o = nullptr;
    if (Rodzaj(o) != rwPozycja) {
        // The upward search is limited to the position that owns the current row, so a
        // neighbouring position is not picked by mistake.
        const int w =
            k_.wiersze->ZnajdzWiersz(grid->Row(), true, k_.wiersze->PozycjaWiersza(grid->Row()), Rodzaje({rwPozycja}));
        if (w >= 0) m_.PokazWiersz(w);
    }
    if (Rodzaj(o) != rwPozycja) return;
    auto* p = static_cast<TPozycja*>(o);
    TZadanieWspRMS z;
    z.Wsp = &p->WspRMS();
    // A coefficient is shown only if the position has a resource of that type. Labour and
    // equipment without material give {true, false, true}.
    z.Widoczne = {false, false, false};
    for (int i = 1; i <= p->Srodki().GetCount(); ++i)
        if (TSrodek* s = p->Srodki().GetItem(i)->Srodek()) {
            if (s->Typ() == kTypRobocizna) z.Widoczne[0] = true;
            if (s->Typ() == kTypMaterial) z.Widoczne[1] = true;
            if (s->Typ() == kTypSprzet) z.Widoczne[2] = true;
        }
    // The window owns this part: while the window lives, so does the part.
    QPointer<TLurForm> ja(&forma_);
    // This runs when the dialog is accepted, by which time the window may be gone, the estimate
    // closed or the row changed. Everything is therefore checked again, and the position comes
    // from the row current at that moment, not from the pointer `p` taken above.
    z.OnAkceptacja = [ja, this](std::unique_ptr<TWspRMS> wsp) {
        if (!ja || !wsp || !JestWermat()) return;
        TWermatObj* o = nullptr;
        if (Rodzaj(o) != rwPozycja) return;
        TWermatMgr& m = *okno_.Menedzer();
        m.DodajKopie("Modyfikacja współczynników RMS"_cp);
        // The undo copy is made before the change. If the change throws, the inner block ends the
        // update first and this guard then takes the estimate back to the copy; only a completed
        // update dismisses it.
        auto cofnij = qScopeGuard([&] { m.Cofnij(); });
        {
            TWermatUpdate u(*okno_.Kosztorys());
            static_cast<TPozycja*>(o)->setWspRMS(*wsp);
        }
        cofnij.dismiss();
    };
    const TGridRect c = grid->CellRect(0, grid->Row());
    z.Miejsce.Podane = true;
    z.Miejsce.LewaSiatki = grid->mapTo(&forma_, QPoint(0, 0)).x();
    z.Miejsce.GoraSiatki = grid->mapTo(&forma_, QPoint(0, 0)).y();
    z.Miejsce.WysokoscSiatki = grid->height();
    // CellRect counts from the grid's own top, while the dialog is placed in the window's
    // coordinates, so the grid's offset is added. A grid at 120 with a row from 40 to 60 gives 160
    // and 180.
    z.Miejsce.GoraWiersza = z.Miejsce.GoraSiatki + c.Top;
    z.Miejsce.DolWiersza = z.Miejsce.GoraSiatki + c.Bottom;
    podokna_.Otworz("TKosztWspRMS", z);
}

void TKosztorysEdycja::PoziomyCen() {
    if (!JestWermat()) return;
    podokna_.Otworz("TKosztPoziomy");
}

// ---------------------------------------------------------------- after a commit

int TKosztorysEdycja::SprawdzTresc() {
    // Returns 0 when the current row is not a position. Otherwise WynikTresci decides from the
    // missing content and the setting, and the tutorial window counts as having the setting on.
    TWermatObj* o = nullptr;
    if (Rodzaj(o) != rwPozycja) return 0;
    auto* p = static_cast<TPozycja*>(o);
    const bool brak = BrakTresci(*p, k_.wiersze->Wymiary().Wariant());
    const int wynik = WynikTresci(brak, m_.EdytorOkna->Edytor().Ustawienia.ModZawartPozycji || okno_.OknoSamouczka());
    if (wynik == 2) {
        // Result 2 marks the position as collapsed before the message is posted. The message is
        // posted, not sent, so the next step runs only after this call has returned.
        p->setFlaga(0, true);
        PostKomunikatKosztorysu(&forma_, TKomunikat::Wiersz81A, 2);
    } else if (wynik == 1) {
        PostKomunikatKosztorysu(&forma_, TKomunikat::Wiersz81A, 1);
    }
    return wynik;
}

// The type skips positions other than norm positions.
void TKosztorysEdycja::Przenumeruj(int kierunek, int tryb) {
    if (EdytorPracuje()) return;
    if (kierunek == kStrzalkaGora || kierunek == kStrzalkaDol) {
        // Mode 4 edits the type, so it keeps going in the arrow's direction until it meets a
        // position with Typ() 0; other modes stop at the first position. The loop also ends when
        // there is no further row to go to. Any other `kierunek` skips the move and edits the
        // current row.
        for (;;) {
            if (!k_.wiersze->IdzDoWiersza(kierunek == kStrzalkaGora, rwPozycja)) break;
            if (tryb != 4) break;
            if (TPozycja* p = k_.wiersze->PozycjaWiersza(k_.grid->Row()); p && p->Typ() == 0) break;
        }
    }
    TWermatObj* o = nullptr;
    if (Rodzaj(o) == rwPozycja) Edytuj(rwPozycja, o, 0, tryb);
}

// Steps of quantity editing: 0 posts step 1 if the quantity button is down, the editor is idle and
// a position is current; 1 opens the quantity of the current position; 2 finishes the running
// edit; 3 moves by an arrow key first and then does what 1 does.
void TKosztorysEdycja::EdycjaIlosci(int wParam, int kierunek) {
    TLurBtn* ilosci = Przycisk("bObmIlosci");  // the settlement tabs bring it
    TWermatObj* o = nullptr;
    switch (wParam) {
        case 0:
            if (ilosci && ilosci->Down() && !EdytorPracuje() && Rodzaj(o) == rwPozycja)
                PostKomunikatKosztorysu(&forma_, TKomunikat::EdycjaIlosci, 1);
            return;
        case 2:
            if (EdytorPracuje()) m_.EdytorOkna->Edytor().Zakoncz(false);
            return;
        case 3:
            if (kierunek == kStrzalkaGora || kierunek == kStrzalkaDol)
                k_.wiersze->IdzDoWiersza(kierunek == kStrzalkaGora, rwPozycja);
            [[fallthrough]];
        case 1:
            // A quantity edit already running is left alone, so a repeated step 1 does not restart
            // it and lose what has been typed.
            if (EdytorPracuje() && m_.Edytor->TrybEdytora() == 6) return;
            // Only the measurement holds the period's quantity; the estimate's view would open
            // the position's value there.
            if (!okno_.Kosztorys() || !okno_.Kosztorys()->OkresyWPrzedmiarze()) return;
            // Any other running edit is broken off first, because the editor handles one row at a
            // time.
            if (EdytorPracuje()) m_.EdytorOkna->Edytor().Przerwij();
            if (Rodzaj(o) != rwPozycja) k_.wiersze->IdzDoWiersza(false, rwPozycja);
            if (Rodzaj(o) == rwPozycja) Edytuj(rwPozycja, o, 0, 6);
            return;
        default: return;
    }
}

// Chooses the next step from the mode the editor worked in. True is returned only when a further
// add has been posted; every other path gives false.
bool TKosztorysEdycja::PoZatwierdzeniu(int tryb, TWermatObj* obiekt, bool otworzSkladniki) {
    if (otworzSkladniki) {
        // The measurement lines open for entry under the new or changed position.
        if (TPozycja* p = TKosztorysWiersze::PozycjaObiektu(obiekt)) p->setFlaga(1, false);
        if ((tryb == 1 || tryb == 2) && (m_.EdytorOkna->Edytor().Ustawienia.ModZawartPozycji || okno_.OknoSamouczka()))
            PostKomunikatKosztorysu(&forma_, TKomunikat::Wiersz81A, 1);
        // F11 goes to the grid after flag 1 is cleared, so the lines are already unfolded when the
        // key is handled.
        KlawiszPoKlawiszu(k_.grid, Qt::Key_F11);
        return false;
    }
    switch (tryb) {
        case 0:
        case 7: SendKomunikatKosztorysu(&forma_, TKomunikat::Wiersz81A, 3); break;
        case 1:
        case 2:
            // Sent, not posted, because the answer is needed at once: 2 or more stops the series
            // of adds, while a lower result posts the next one.
            if (SendKomunikatKosztorysu(&forma_, TKomunikat::Wiersz81A, 3) >= 2) break;
            PostKomunikatKosztorysu(&forma_, TKomunikat::DalszeDopisywanie);
            return true;
        // Modes 3, 4 and 6 carry on downwards by passing the down arrow's number, as if the user
        // had pressed that key.
        case 3: SendKomunikatKosztorysu(&forma_, TKomunikat::Wiersz81F, 0, kStrzalkaDol); break;
        case 4: SendKomunikatKosztorysu(&forma_, TKomunikat::Wiersz820, 0, kStrzalkaDol); break;
        case 6: SendKomunikatKosztorysu(&forma_, TKomunikat::EdycjaIlosci, 3, kStrzalkaDol); break;
        default: break;
    }
    return false;
}

// After a cancelled position a single message is posted. After a measurement line, a positive
// `kontynuacja` goes back to the line's position and sends F11, and the value 2 also posts the
// content step. Zero or less does nothing.
void TKosztorysEdycja::PoCofnieciuLinii(TWermatObj* obiekt, int kontynuacja) {
    if (dynamic_cast<TPozycja*>(obiekt)) {
        PostKomunikatKosztorysu(&forma_, TKomunikat::Wiersz822);
        return;
    }
    auto* linia = dynamic_cast<TSkladnik*>(obiekt);
    if (!linia || kontynuacja <= 0) return;
    k_.wiersze->SzukajWiersza(&linia->Pozycja(), false);
    KlawiszPoKlawiszu(k_.grid, Qt::Key_F11);
    if (kontynuacja == 2) PostKomunikatKosztorysu(&forma_, TKomunikat::Wiersz81A, 3);
}

void TKosztorysEdycja::PokazBlad(int linia) {
    const TBledy& bledy = okno_.Kosztorys()->getBledy();
    if (linia < 0 || linia >= bledy.GetCount()) return;
    // `linia` counts from 0 and the list from 1, so the first line reads item 1. A number outside
    // the list has already been turned away.
    const TBlad& b = bledy.GetItem(linia + 1);
    TKosztorysWiersze& w = *k_.wiersze;
    switch (b.Kod) {
        // Codes 0, 1 and 3 need no object: the first two press a button and the third shows the
        // estimate's header row.
        case 0: m_.Nacisnij(k_.bAktNazwy); return;
        case 1: m_.Nacisnij(k_.bAktPozCen); return;
        case 3: m_.PokazWiersz(w.ZnajdzWiersz(-1, false, nullptr, Rodzaje({rwNagKoszt}))); return;
        default: break;
    }
    if (!b.Obiekt) return;
    w.SzukajWiersza(b.Obiekt, true);
    if (b.Kod != 7) {
        if (auto* p = dynamic_cast<TPozycja*>(b.Obiekt); p && p->getFlaga(0)) {
            // The faulty position is collapsed, so it is expanded; that shifts the rows, and the
            // object has to be searched for again before its content is shown.
            okno_.Menedzer()->ZwinRozwin(*p, 0, 1);
            w.SzukajWiersza(b.Obiekt, true);
            w.PokazZawartoscPozycji();
        }
    }
    c_.przyciski.Ustaw(k_.grid->Row());
    // Code 7 stops at showing the row and setting the buttons; no editor opens for it.
    if (b.Kod == 7) return;
    TWermatObj* o = nullptr;
    const TRodzajWiersza r = Rodzaj(o);
    // Editing must not start on a different object, so if the search did not land on the faulty
    // one the call throws. A field number of 0 below means there is nothing to edit for this code.
    if (o != b.Obiekt) throw Exception("TKosztorys.wmPokazBlad - Nie znaleziono odpowiedniego wiersza.");
    if (const int pole = PoleBledu(b.Kod)) Edytuj(r, o, pole, 8);
}

}  // namespace lurax
