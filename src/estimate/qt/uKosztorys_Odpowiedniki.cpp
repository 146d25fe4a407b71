// Native counterparts of exchange-format positions from the estimate window: Shift+F7 adds
// the counterpart of the current position beside it (the native copy of the whole estimate,
// Ctrl+F7, is uKosztorys_Konwersja.cpp).
#include "estimate/qt/uKosztorys_Odpowiedniki.h"
#include "estimate/qt/uKosztorys_Model.h"
#include "estimate/qt/uKosztorys_Przyciski.h"
#include "estimate/qt/uKosztorys_Uslugi.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztDM.h"
#include "estimate/KosztOdpowiednik.h"
#include "ui/IChildHost.h"
#include "ui/WindowFactory.h"
#include "ui/dialogs/uXEdytuj.h"
#include "ui/grid/LurGrid.h"
#include "ui/katalog/OknoKatalogu.h"
#include "ui/okienko.h"
#include "ui/uLurForm.h"
#include "ui/vcl/LurApplication.h"

#include <QPointer>
#include <QScopeGuard>

namespace lurax {

namespace {
// A counterpart takes the position's name rather than the catalogue's (the program's setting).
bool ZostawNazwyATH() { return UslugiKosztorysu().ZostawNazwyATH && UslugiKosztorysu().ZostawNazwyATH(); }
}  // namespace

namespace {

constexpr const char* kTytulAth = "Dopisywanie na podstawie pozycji ATH";

}  // namespace

// The boxes of this action stand across the grid, 12 pixels below its current row.
int TKosztorysOdpowiedniki::OkienkoPrzyWierszu(const std::string& tytul, const std::string& tekst, int rodzaj,
                                               int przyciski) {
    // The cell's rectangle and the box share the viewport's coordinates: a row whose top is at 200
    // puts the box at 212.
    const TGridRect c = grid_->CellRect(0, grid_->Row());
    return PokazOkienkoXY(tytul, tekst, rodzaj, przyciski, grid_->viewport(), -1, c.Top + 12);
}

// Works only on a position row; the kind returned by `RodzajWiersza` is what makes the cast to
// `TPozycja` valid. A single match is added at once, no match ends with a message, and the
// remaining result, several variants, offers the catalogue picker.
void TKosztorysOdpowiedniki::Dopisz() {
    TWermatObj* o = nullptr;
    TRodzajWiersza r = rwNull;
    wiersze_->RodzajWiersza(grid_->Row(), r, o);
    TKosztDM* dm = m_.DM.get();
    if (!dm || r != rwPozycja) return;
    auto* p = static_cast<TPozycja*>(o);
    TOdpowiednik od;
    TWynikOdpowiednika wynik;
    {
        // The busy cursor covers the search alone: the block ends before a message box can open.
        TBusyCursorScope zajety;
        TKatalogOdpowiednikowDM kat(*dm);
        wynik = SzukajOdpowiednika(kat, *p, true, od);
    }
    if (wynik == TWynikOdpowiednika::Znaleziony) {
        Dodaj(od);
        return;
    }
    if (wynik == TWynikOdpowiednika::Brak) {
        OkienkoPrzyWierszu("Informacja",
                           "Nie znaleziono w zbiorze norm Luraxa\rodpowiednika symbolu: \""_cp + p->Symbol2() + "\".",
                           mbInfo, mbOk);
        return;
    }
    // The caption and width of the extra button are shared settings, so they must be set before
    // the box that shows `mbExtra1`.
    ExtraCaption[1] = "Wybierz wariant";
    ExtraWidth[1] = 120;
    const int w = OkienkoPrzyWierszu(
        kTytulAth, "Znaleziono różne warianty tej normy\rw bazie LURAXa ("_cp + Trim(od.Znaleziony) + ")", mbInfo,
        static_cast<int>(mbExtra1) | mbAnuluj);
    if (w == mrExtra1) WybierzWariant(od.Znaleziony);
    // Thrown after either answer, since nothing has been added yet: a variant picked in the
    // catalogue arrives later through its callback. Callers must let this silent abort pass.
    throw EAbort();
}

// The norm catalogue as a picker on the pattern; the chosen variant becomes the counterpart.
void TKosztorysOdpowiedniki::WybierzWariant(const std::string& wzorzec) {
    const TKlasaOkna* k = WindowFactory().Klasa("TKnrNormy");
    if (!k || !k->Utworz) return;
    TZadanieOkna z("Wybor", wzorzec);
    z.Zrodlo = &m_.Forma;
    // The window owns this part: while the window lives, so does the part.
    QPointer<TLurForm> ja(&m_.Forma);
    // Runs after this method has returned, so it holds copies of its captures and tests `ja`
    // before touching any member. The estimate's data is fetched again at that moment, and a
    // symbol the catalogue does not know adds nothing.
    auto wybrany = [ja, this](const std::string& symbol) {
        TKosztDM* dm = ja ? m_.DM.get() : nullptr;
        if (!dm) return;
        TKatalogOdpowiednikowDM kat(*dm);
        TOdpowiednik od;
        od.Symbol = od.Znaleziony = TrimRight(symbol);
        if (!kat.Norma(od.Symbol, od.Nazwa)) return;
        od.Nazwa = NaKodWewn2(od.Nazwa);
        // The picker window makes this call, so an exception from `Dodaj` is shown by the
        // application's handler instead of travelling up through the picker.
        try {
            Dodaj(od);
        } catch (...) {
            LurApplication::HandleException(ja, std::current_exception());
        }
    };
    // The choice can arrive by the request's callback, with the symbol as the first field, or by
    // the catalogue window's own. An empty list or an unset `CzyWybrano` means nothing was chosen.
    z.PoWyborze = [wybrany](const std::vector<std::string>& pola) {
        if (!pola.empty()) wybrany(pola[0]);
    };
    if (auto* f = dynamic_cast<TOknoKatalogu*>(k->Utworz(z))) {
        f->PoWyborze = [wybrany](TOknoKatalogu* o) {
            if (o->CzyWybrano) wybrany(o->SymbolWybrany);
        };
        // The variants are priced as the estimate prices its norms.
        if (TKosztDM* dm = m_.DM.get()) f->KopiujUstawieniaCen(&dm->Norma);
    }
}

// The current row is read anew, so after the picker the counterpart belongs to the position that
// is current when the choice arrives, not to the one the search began with.
void TKosztorysOdpowiedniki::Dodaj(const TOdpowiednik& od) {
    TWermatObj* o = nullptr;
    TRodzajWiersza r = rwNull;
    wiersze_->RodzajWiersza(grid_->Row(), r, o);
    TKosztDM* dm = m_.DM.get();
    if (!dm || r != rwPozycja) return;
    auto* p = static_cast<TPozycja*>(o);
    TBusyCursorScope zajety;
    TWermatMgr& m = *m_.WermatMgr.get();
    m.DodajKopie("Dopisanie pozycji na podstawie pozycji ATH");
    // Takes the change back if anything throws before `dismiss()`. It is declared before the
    // update scope, so on an exception that scope closes first and the undo follows.
    auto cofnij = qScopeGuard([&m] { m.Cofnij(); });
    m.WyczyscFlage(4);
    TPozycja* n = nullptr;
    {
        TWermatUpdate u(*m_.Kosztorys());
        TKatalogOdpowiednikowDM kat(*dm);
        n = &DodajOdpowiednik(kat, *p, od, ZostawNazwyATH());
    }
    // From here the addition stays, even if one of the display steps below throws.
    cofnij.dismiss();
    // The new position needs a row before it can be found. The cursor visits it to show its
    // contents, then returns to the original, so the update panel and the closing box both refer
    // to the original's row.
    wiersze_->PrzebudujWiersze(false);
    wiersze_->SzukajWiersza(n, false);
    wiersze_->PokazZawartoscPozycji();
    wiersze_->SzukajWiersza(p, false);
    przyciski_.Ustaw(grid_->Row());
    // Flag 4 was cleared before the addition and is now set on the new position; it and the
    // highlight switch must be in place before the repaint.
    TWermatMgr::UstawFlage(*n, 4);
    m_.Stan.PodswietlWklejone = true;
    grid_->InvalidateGrid();
    OkienkoPrzyWierszu("Informacja",
                       "Dodano katalogowy odpowiednik tej pozycji\r(porównaj ich zawartość i usuń pierwotną)"_cp,
                       mbInfo, mbOk);
}

}  // namespace lurax
