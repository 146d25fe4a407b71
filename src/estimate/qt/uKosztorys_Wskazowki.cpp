// The estimate window's first tips, the limit button's hint and the help keys.
#include "estimate/qt/uKosztorys_Wskazowki.h"
#include "estimate/qt/uKosztorys_Model.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztEdytorStan.h"
#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysPomoc.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/kostree/KosTree.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Panel.h"
#include "estimate/qt/uKosztorys_Tryby.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/grid/LurGrid.h"
#include "ui/uLurForm.h"

#include <QApplication>

namespace lurax {

// ---------------------------------------------------------------- the limit hint and tips

void TKosztorysWskazowki::PodpowiedzLimitu() {
    // This return comes before UstawPokazLimit(false) and before the tag is set, so a call made
    // while the form is inactive or blocked uses nothing up, and a later call can still bring the
    // hint.
    if (!m_.Forma.Active() || m_.Forma.Blocked()) return;
    tryby_.UstawPokazLimit(false);
    TLurBtn* limit = m_.K.bAktLimit;
    // The button's "tag" property is the once-per-window mark: an unset property reads as 0, and
    // it becomes 1 once the hint has been created. A hidden button returns before that, so it does
    // not count as shown.
    if (limit->property("tag").toInt() != 0 || !limit->isVisible()) return;
    auto* b = THintPanel::CreateAt(&m_.Forma, 8, limit);
    b->SetTitle("NOWOŚĆ! LIMIT!"_cp);
    b->WatchControls({m_.K.grid});
    b->ShowAfter(0);
    b->HideAfter(30000);
    limit->setProperty("tag", 1);
    panel_.MrugajLimitem();
}

// Fills in what the tips need to know about the estimate and the current row. It uses the manager
// and its estimate without testing them, so the caller must have checked both, as Pokaz does.
void TKosztorysWskazowki::StanWiersza(TStanWskazowek& s) const {
    TWermat2& k = m_.WermatMgr.get()->getWermat();
    const int grup = k.Grupy().GetCount();
    // Groups are numbered from 1, and the count is tested before Grupa(1) is read. With the flag
    // set, an estimate with no group, or with one group of 3 positions, counts as new; one with 4
    // positions or with two groups does not.
    s.NowyKosztorys =
        k.getFlagi(TWermat2::kFlagaNowy) && (grup == 0 || (grup == 1 && k.Grupy().Grupa(1)->Pozycje().GetCount() < 4));
    s.BrakPozycji = k.BrakPozycji();
    s.PierwszaGrupaMaWiecejPozycji = grup > 0 && k.Grupy().Grupa(1)->Pozycje().GetCount() > 1;
    IKosztEdytor* edytor = m_.Edytor;
    s.EdytorPracuje = edytor && edytor->Pracuje();
    s.SiatkaMaFokus = m_.K.grid->hasFocus();
    const TStanZaznaczania& stan = m_.Stan;
    s.Zaznaczanie = stan.ZaznaczanieDoKopii || stan.WyborRusztowania;
    TRodzajWiersza r;
    TWermatObj* o = nullptr;
    m_.Wiersze->RodzajWiersza(m_.K.grid->Row(), r, o);
    s.Rodzaj = r;
    // PozycjaWiersza alone does not decide: the row must itself be a position row, or the field
    // keeps its default. Flag 0 set means the position is folded, hence the negation.
    if (TPozycja* p = m_.Wiersze->PozycjaWiersza(m_.K.grid->Row()); p && r == rwPozycja)
        s.PozycjaRozwinieta = !p->getFlaga(0);
    // Must stay after the row's own kind is stored: while the editor works, the kind being edited
    // replaces it, and the field and typing details come from the editor too.
    if (edytor && s.EdytorPracuje) {
        s.Rodzaj = edytor->RodzajEdytowany();
        s.Pole = edytor->Pole();
        s.Dopisywanie = edytor->Dopisywanie();
        s.DopisywanieCiagle = edytor->DopisywanieCiagle();
        s.LiteraTypu = edytor->LiteraTypu();
    }
}

void TKosztorysWskazowki::Pokaz(bool asked) {
    // Tips still on screen go first, so that a repeated request replaces them instead of adding a
    // second set.
    CloseHintPanels();
    TStanWskazowek s;
    s.Tryb = m_.Tryb.Biezacy();
    // In other modes, or with no estimate open, the state carries just the mode and its defaults,
    // and StanWiersza must not be called.
    if (s.Tryb == kTrybAktualizacja && m_.WermatMgr.get() && m_.WermatMgr.get()->JestWermat()) StanWiersza(s);
    QWidget* grid = m_.K.grid;
    TKosztEdytorOkno* edytorOkna = m_.EdytorOkna.get();
    const std::vector<TDymek> dymki = Wskazowki(s);
    for (std::size_t i = 0; i < dymki.size(); ++i) {
        const TDymek& d = dymki[i];
        const auto kontrolka = m_.K.Kontrolki.find(d.Kotwica);
        // The fixed anchor names are tried before the map of controls. "edytor" and "siatka" both
        // lead to the grid and part ways further down; an unknown name gives nullptr and its tip
        // is skipped, as is one whose control is hidden.
        QWidget* cel = d.Kotwica == "edytor" || d.Kotwica == "siatka" ? grid
                       : d.Kotwica == "kostree"                       ? static_cast<QWidget*>(m_.K.kostree)
                       : d.Kotwica == "edSym"                         ? static_cast<QWidget*>(m_.K.edSym)
                       : kontrolka != m_.K.Kontrolki.end()            ? kontrolka->second
                                                                      : nullptr;
        if (!cel || !cel->isVisible()) continue;
        // The tip on choosing from the list points at the list, dropped for it.
        if (d.Wybierz && edytorOkna) {
            if (!edytorOkna->Lista()->isVisible()) edytorOkna->Edytor().Wybierz();
            // Visibility is asked again because Wybierz may not have opened the list; the tip then
            // stays at its first target.
            if (edytorOkna->Lista()->isVisible()) cel = edytorOkna->Lista();
        }
        // Worked out after the possible switch to the list, so a tip moved there gets 7 and not
        // the grid's 8.
        int miejsce = cel == grid ? 8 : 7;
        // The editor's tips stand beside its field, in the grid's half that the field leaves free.
        if (QWidget* f = cel == grid ? QApplication::focusWidget() : cel;
            d.Kotwica == "edytor" && f && grid->isAncestorOf(f)) {
            cel = f;
            // The field's centre is taken in grid coordinates: in a grid 800 wide, a centre at 300
            // gives 1 and one at 500 gives 4. When the grid itself has the focus, isAncestorOf is
            // false and the tip stays on the grid with 8.
            miejsce = f->mapTo(grid, f->rect().center()).x() < grid->width() / 2 ? 1 : 4;
        }
        auto* b = THintPanel::CreateAt(&m_.Forma, miejsce, cel);
        if (!d.Linia1.empty()) b->SetTitle(d.Linia1);
        if (!d.Linia2.empty()) b->SetText(d.Linia2);
        const bool ostatni = i + 1 == dymki.size();
        // Of three tips shown unasked, the first two get a delay of 0 and the last one 500. Under
        // F1 each gets 0, and HideAfter is not called for them.
        b->ShowAfter(!asked && ostatni ? 500 : 0);
        if (!asked && d.F5) b->HideAfter(3000);
    }
}

// ---------------------------------------------------------------- help keys

void TKosztorysWskazowki::Pomoc(QWidget* control, std::string& key) const {
    TPytaniePomocy p;
    p.Tryb = m_.Tryb.Biezacy();
    p.ImportATH = m_.CzekaATH();
    p.WybNowyWcisniety = m_.K.bWybNowy->Down();
    p.WyborDlaEdytora = m_.K.bAktWybor->Kolor() == 0;
    // For no control, the form itself or its frame, the name stays empty and the topic follows
    // from the mode and the button states alone.
    if (control && control != &m_.Forma && control != m_.Forma.pFrame) {
        p.Kontrolka = control->objectName().toStdString();
        if (p.Kontrolka.empty()) return;  // the base form asks the parent
        auto* przycisk = dynamic_cast<TLurBtn*>(control);
        p.PrzyciskKlawisza = przycisk != nullptr;
        const QWidget* rodzic = control->parentWidget();
        // Just the direct parent is compared; a control nested deeper in one of these panels is
        // not marked.
        p.Pominiety = rodzic && (rodzic == m_.K.pWydZoom || rodzic == m_.K.pWydStrona || rodzic == m_.K.pWybZazn);
    }
    key = TematPomocy(p);
}

}  // namespace lurax
