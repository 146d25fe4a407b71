// The estimate grid's keys in update mode: each presses a key button of the update panel
// or moves, collapses or marks rows; the key release, the typed "/", the selectable rows
// and the grid's other small events.
#include "estimate/qt/uKosztorys_Klawisze.h"
#include "estimate/qt/uKosztorys_Model.h"
#include "estimate/qt/uKosztorys_Przyciski.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/qt/KomunikatyKosztorysu.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys_Edycja.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Naglowek.h"
#include "estimate/qt/uKosztorys_Tryby.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "estimate/qt/uKosztorys_Wklej.h"
#include "estimate/qt/uKosztorys_Zakladki.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/bajery.h"
#include "ui/grid/LurGrid.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScopeGuard>

#include <map>

namespace lurax {

// ---------------------------------------------------------------- the decision

namespace {

using A = TAkcjaKlawisza;

TKlawiszSiatki P(const char* przycisk) { return {A::Przycisk, przycisk}; }
TKlawiszSiatki Z(A a) { return {a, {}}; }

// Backspace works with or without the tab row; the other Alt keys choose a tab, so they do nothing
// while the tabs are hidden.
TKlawiszSiatki KlawiszAlt(int key, bool zakladki) {
    if (key == Qt::Key_Backspace) return P("bAktCofnij");
    if (!zakladki) return {};
    if (key == Qt::Key_B) return Z(A::PrzedmiarWl);
    if (key == Qt::Key_S) return Z(A::PrzedmiarWyl);
    if (key == Qt::Key_F) return Z(A::OdswiezStan);
    return {};
}

TKlawiszSiatki KlawiszCtrl(int key) {
    switch (key) {
        case Qt::Key_C: return P("bAktKopiuj");
        case Qt::Key_S: return Z(A::Zapisz);
        case Qt::Key_V: return Z(A::MenuWklejania);
        case Qt::Key_F7: return P("bAktDodaj");
        case Qt::Key_Left: return Z(A::KrokZwin);
        case Qt::Key_Right: return Z(A::KrokRozwin);
        case Qt::Key_Up: return Z(A::TenSamRodzajWstecz);
        case Qt::Key_Down: return Z(A::TenSamRodzajDalej);
        default: return {};
    }
}

TKlawiszSiatki KlawiszShift(int key, bool num) {
    switch (key) {
        case Qt::Key_Backspace: return P("bAktGrupy");
        case Qt::Key_Left: return Z(A::UkryjLinie);
        case Qt::Key_Right: return Z(A::PokazLinie);
        // Minus and plus count here only from the numeric keypad, since on many layouts the main
        // keyboard's plus is itself typed with Shift and would otherwise show the measurement
        // lines.
        case Qt::Key_Minus: return num ? Z(A::UkryjLinie) : TKlawiszSiatki{};
        case Qt::Key_Plus: return num ? Z(A::PokazLinie) : TKlawiszSiatki{};
        case Qt::Key_F4: return P("bAktWybor");
        case Qt::Key_F6: return P("bAktOpis");
        case Qt::Key_F7: return P("bAktDodaj");
        case Qt::Key_F11: return P("bAktSklad");
        case Qt::Key_Menu: return Z(A::MenuWklejania);
        // The "*" of the main keyboard is a shifted key (Shift+8): the button advertises "*",
        // so it acts as the numeric keypad's does for a keyboard without one.
        case Qt::Key_Asterisk: return P("bAktRozwin");
        default: return {};
    }
}

TKlawiszSiatki KlawiszBez(int key, bool num) {
    static const std::map<int, const char*> przyciski = {
        {Qt::Key_Backspace, "bAktGrupy"}, {Qt::Key_Tab, "bAktTES"},   {Qt::Key_B, "bAktBledy"},
        {Qt::Key_L, "bAktLimit"},         {Qt::Key_O, "bAktOst"},     {Qt::Key_T, "bAktTabela"},
        {Qt::Key_U, "bAktUstaw"},         {Qt::Key_F4, "bAktWybor"},  {Qt::Key_F5, "bAktModyf"},
        {Qt::Key_F6, "bAktOpis"},         {Qt::Key_F7, "bAktDodaj"},  {Qt::Key_F8, "bAktUsun"},
        {Qt::Key_F9, "bAktWsp"},          {Qt::Key_F11, "bAktSklad"},
    };
    // A keypad key is settled here and never reaches the table below, so a keypad 1 does not press
    // bAktLP as the main keyboard's 1 does.
    if (num) {
        switch (key) {
            case Qt::Key_Minus: return Z(A::Zwin);
            case Qt::Key_Plus: return Z(A::Rozwin);
            case Qt::Key_Asterisk: return P("bAktRozwin");
            default: return {};
        }
    }
    if (const auto it = przyciski.find(key); it != przyciski.end()) return P(it->second);
    switch (key) {
        case Qt::Key_Asterisk: return P("bAktRozwin");
        case Qt::Key_1: return P("bAktLP");
        case Qt::Key_Left: return Z(A::Zwin);
        case Qt::Key_Right: return Z(A::Rozwin);
        case Qt::Key_Insert: return Z(A::Zaznacz);
        case Qt::Key_Menu: return Z(A::MenuWklejania);
        case Qt::Key_Return:
        case Qt::Key_Enter: return Z(A::Enter);
        case Qt::Key_Escape: return Z(A::Esc);
        case Qt::Key_I: return Z(A::ICB);
        case Qt::Key_F12: return Z(A::F12);
        default: return {};
    }
}

}  // namespace

// Decides only, touching no window state. The modifiers are ranked Alt, Ctrl, Shift and the first
// one held picks the table alone: Ctrl+Shift+F7 is read as Ctrl+F7, and Alt+F7 gives no action
// rather than falling back to plain F7.
TKlawiszSiatki KlawiszSiatki(int key, TShiftState shift, bool numeryczny, bool zakladki) {
    if (shift & ssAlt) return KlawiszAlt(key, zakladki);
    if (shift & ssCtrl) return KlawiszCtrl(key);
    if (shift & ssShift) return KlawiszShift(key, numeryczny);
    return KlawiszBez(key, numeryczny);
}

// Returns the button for keys that act on release, or an empty name. Alt+T is refused when Ctrl is
// held too, but Shift does not matter to it; P needs all three modifiers up. Plain T is not here
// because it already acts when pressed.
std::string KlawiszSiatkiPuszczony(int key, TShiftState shift) {
    if (key == Qt::Key_T && (shift & ssAlt) && !(shift & ssCtrl)) return "btnTypKoszt";
    if (key == Qt::Key_P && !(shift & (ssAlt | ssCtrl | ssShift))) return "bAktPozCen";
    return {};
}

// ---------------------------------------------------------------- the part

TShiftState TKosztorysKlawisze::Wcisniete() const { return m_.Wcisniete(); }

void TKosztorysKlawisze::Nacisnij(TLurBtn* b, TShiftState shift) { m_.Nacisnij(b, shift); }

bool TKosztorysKlawisze::KlawiszSiatkiDlaFormy(int key, TShiftState shift) const {
    // Enter and Esc of the grid and of the row editor's controls are their own keys in update
    // mode (Enter corrects the row or accepts the field, Esc cancels the edit); the hint bar
    // takes them from the other controls.
    return m_.Tryb.Biezacy() == kTrybAktualizacja && (m_.K.grid->hasFocus() || m_.EdytorPracuje()) &&
           !(shift & (ssShift | ssAlt | ssCtrl)) &&
           (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape);
}

// Gives rwNull and a null object while there are no rows yet. Callers cast the object by the
// returned kind, so the two must come from the same call and the kind must be checked before the
// cast.
TRodzajWiersza TKosztorysKlawisze::RodzajBiezacego(TWermatObj*& obj) const {
    TRodzajWiersza r = rwNull;
    obj = nullptr;
    if (m_.Wiersze) m_.Wiersze->RodzajWiersza(m_.K.grid->Row(), r, obj);
    return r;
}

namespace {

// The modifiers held when each key went down (there is one keyboard). A key that acts on its
// release acts as it was pressed: Alt let go a moment before T still makes Alt+T.
std::map<int, TShiftState>& PrzyWcisnieciu() {
    static std::map<int, TShiftState> m;
    return m;
}

// Null when no control has that name or when the control is not a TLurBtn; the caller then presses
// nothing.
TLurBtn* PrzyciskKlawisza(const TKontrolkiKosztorysu& k, const std::string& nazwa) {
    const auto it = k.Kontrolki.find(nazwa);
    return it == k.Kontrolki.end() ? nullptr : dynamic_cast<TLurBtn*>(it->second);
}

}  // namespace

void TKosztorysKlawisze::KlawiszSiatki(int& key, TShiftState shift) {
    // Stored before the mode check, so the release finds the right modifiers even if the mode
    // changes while the key is down.
    PrzyWcisnieciu()[key] = shift;
    if (m_.Tryb.Biezacy() != kTrybAktualizacja) return;
    // Keypad origin is asked of Qt here; the shift argument serves the Alt, Ctrl and Shift choice.
    const bool numeryczny = QGuiApplication::keyboardModifiers() & Qt::KeypadModifier;
    const TKlawiszSiatki k = lurax::KlawiszSiatki(key, shift, numeryczny, c_.naglowek.ZakladkiWidoczne());
    switch (k.Akcja) {
        case A::Brak: return;
        case A::Przycisk:
            // The key is consumed before the button is looked up, so it counts as used even when
            // no such button exists.
            key = 0;
            if (TLurBtn* b = PrzyciskKlawisza(m_.K, k.Przycisk)) Nacisnij(b, shift);
            return;
        // Insert decides for itself whether to consume the key, so it leaves before the common
        // zeroing below.
        case A::Zaznacz: KlawiszInsert(key); return;
        case A::ICB:
            // With the button disabled the key stays unconsumed, unlike the named buttons above,
            // whose keys are always zeroed.
            if (!m_.K.bAktICB->isEnabled()) return;
            key = 0;
            Nacisnij(m_.K.bAktICB, shift);
            return;
        default: break;
    }
    key = 0;
    AkcjaKlawisza(k, shift, numeryczny);
}

void TKosztorysKlawisze::AkcjaKlawisza(const TKlawiszSiatki& k, TShiftState shift, bool numeryczny) {
    switch (k.Akcja) {
        case A::PrzedmiarWl:
        case A::PrzedmiarWyl: m_.K.gridTabs->Wybierz(k.Akcja == A::PrzedmiarWl ? 0 : 1); break;
        case A::OdswiezStan: m_.K.gridTabs->Wybierz(2); break;
        case A::Zapisz:
            if (m_.Kosztorys()) m_.WermatMgr.get()->ZapiszZmiany();
            break;
        case A::MenuWklejania: MenuWklejaniaKlawiszem(shift); break;
        case A::KrokZwin:
        case A::KrokRozwin: ZwinRozwinKrokiem(k.Akcja == A::KrokZwin); break;
        case A::TenSamRodzajWstecz:
        case A::TenSamRodzajDalej: NastepnaTegoRodzaju(k.Akcja == A::TenSamRodzajWstecz); break;
        case A::UkryjLinie:
        case A::PokazLinie: LinieObmiaru(k.Akcja == A::PokazLinie); break;
        case A::Zwin: ZwinWiersz(numeryczny); break;
        case A::Rozwin: RozwinWiersz(); break;
        case A::Enter:
            // While rows are being marked or a WyborRusztowania choice is on, Enter accepts that
            // choice; otherwise it starts correcting the current row.
            if (m_.Stan.ZaznaczanieDoKopii || m_.Stan.WyborRusztowania) c_.tryby.Akceptuj();
            else Nacisnij(m_.K.bAktPopraw, shift);
            break;
        case A::Esc: c_.tryby.Anuluj(); break;
        case A::F12:
            // The settlement window's tab row holds the quantity editing button.
            Nacisnij(c_.naglowek.ZakladkiWidoczne() ? m_.K.bObmIlosci : m_.K.bAktNazwy, shift);
            break;
        default: break;
    }
}

// Shift with the key makes the menu move the rows.
void TKosztorysKlawisze::MenuWklejaniaKlawiszem(TShiftState shift) {
    // The held modifiers are replaced for the length of the menu call and put back by the guard on
    // every way out, an exception included. Restoring the former values instead of clearing them
    // keeps an outer override intact.
    const TShiftState bylo = m_.WcisnieteKlawisze;
    const bool ustawione = m_.WcisnieteUstawione;
    m_.WcisnieteKlawisze = shift;
    m_.WcisnieteUstawione = true;
    auto przywroc = qScopeGuard([&] {
        m_.WcisnieteKlawisze = bylo;
        m_.WcisnieteUstawione = ustawione;
    });
    c_.wklejanie.Menu(-1, -1);
}

// Unlike ZwinWiersz and RozwinWiersz, which act on the row's own object, this steps a whole level:
// on a group row the entire estimate, on a position row the list that position belongs to. Other
// rows do nothing.
void TKosztorysKlawisze::ZwinRozwinKrokiem(bool zwin) {
    TWermatObj* o = nullptr;
    const TRodzajWiersza r = RodzajBiezacego(o);
    if (r == rwGrupa && m_.Kosztorys())
        m_.WermatMgr.get()->ZwinRozwinStopniowo(*m_.Kosztorys(), zwin, true, false, false);
    else if (r == rwPozycja)
        m_.WermatMgr.get()->ZwinRozwinStopniowo(static_cast<TPozycja*>(o)->getLista(), zwin, true, false, false);
}

// Past the group's subtree: the next group that is not below it (-1: none).
int TKosztorysKlawisze::WierszZaGrupa(int row, TWermatObj* grupa) const {
    TKosztorysWiersze& w = *m_.Wiersze;
    auto* g = static_cast<TGrupa*>(grupa);
    // Each group found is tested by climbing its parents. With groups 1, 1.1, 1.1.1 and 2,
    // starting from 1, the next two have 1 among their parents and are passed over, so the row of
    // 2 is returned. The loop needs ZnajdzWiersz to search beyond the row it is given.
    for (int n = w.ZnajdzWiersz(row, false, nullptr, Rodzaje({rwGrupa})); n >= 0;
         n = w.ZnajdzWiersz(n, false, nullptr, Rodzaje({rwGrupa}))) {
        TGrupa* nastepna = w.GrupaWiersza(n);
        bool ponizej = false;
        for (TGrupa* x = nastepna ? nastepna->Nadrzedna() : nullptr; x; x = x->Nadrzedna()) ponizej |= x == g;
        if (!ponizej) return n;
    }
    return -1;
}

void TKosztorysKlawisze::KlawiszInsert(int& key) {
    TStanZaznaczania& stan = m_.Stan;
    TKosztorysWiersze& w = *m_.Wiersze;
    // The first Insert also starts the marking. If marking cannot start, the key is left
    // unconsumed and no row changes.
    if (!stan.ZaznaczanieDoKopii && !stan.WyborRusztowania && !w.RozpocznijZaznaczanie()) return;
    key = 0;
    const int row = m_.K.grid->Row();
    w.ZaznaczWiersz(row, !w.CzyZaznaczony(row));
    TWermatObj* o = nullptr;
    const TRodzajWiersza r = RodzajBiezacego(o);
    // After toggling, the selection moves on so that repeated Insert marks row after row: past a
    // group's whole subtree, from a position to the next group or position, and from any other row
    // to the one below. It stays at -1 at the end of the grid, and the current row is then kept.
    int dalej = -1;
    if (r == rwGrupa) dalej = WierszZaGrupa(row, o);
    else if (r == rwPozycja) dalej = w.ZnajdzWiersz(row, false, nullptr, Rodzaje({rwGrupa, rwPozycja}));
    else if (row + 1 < m_.K.grid->RowCount()) dalej = row + 1;
    if (dalej >= 0) m_.PokazWiersz(dalej);
    // Unmarking the last row ends the marking for a copy; a WyborRusztowania choice goes on with
    // nothing marked.
    if (stan.ZaznaczanieDoKopii && stan.BrakZaznaczen) c_.tryby.Anuluj();
    m_.StanZmieniony();
}

void TKosztorysKlawisze::NastepnaTegoRodzaju(bool wstecz) {
    TWermatObj* o = nullptr;
    const TRodzajWiersza r = RodzajBiezacego(o);
    // Only a group row looks for groups. From any other kind, such as the header or a measurement
    // line, the search is for a position.
    const TRodzajWiersza cel = r == rwGrupa ? rwGrupa : rwPozycja;
    m_.Wiersze->IdzDoWiersza(wstecz, cel);
}

void TKosztorysKlawisze::LinieObmiaru(bool pokaz) {
    TWermatObj* o = nullptr;
    if (RodzajBiezacego(o) != rwPozycja) return;
    auto* p = static_cast<TPozycja*>(o);
    // Flag 1 holds whether the lines are shown. When it already matches there is nothing to
    // change, and the rows are not scrolled either.
    if (p->getFlaga(1) == pokaz) return;
    m_.WermatMgr.get()->ZwinRozwin(*p, 1, pokaz ? 1 : -1);
    if (pokaz) m_.Wiersze->PokazZawartoscPozycji();
}

void TKosztorysKlawisze::ZwinWiersz(bool numeryczny) {
    TWermatObj* o = nullptr;
    const TRodzajWiersza r = RodzajBiezacego(o);
    // A row inside a position has nothing of its own to collapse, so the key goes back to the
    // previous position's row. After this test only the header, a group or a position is left.
    if (r != rwNagKoszt && r != rwGrupa && r != rwPozycja) {
        c_.edycja.DoPoprzedniejPozycji();
        return;
    }
    // The header row stands for the whole estimate, so the estimate itself is collapsed; it may be
    // null when none is open.
    TWermatObj* cel = r == rwNagKoszt ? static_cast<TWermatObj*>(m_.Kosztorys()) : o;
    // A collapse that changed something ends the key press. Left on an open group therefore
    // collapses it first, and moves to the parent only once there is nothing left to collapse.
    if (cel && m_.WermatMgr.get()->ZwinRozwinStopniowo(*cel, true, true, false, false)) return;
    // The keypad's minus only collapses; moving up to the parent belongs to the Left key.
    if (numeryczny) return;
    // Nothing collapsed: up to the parent row.
    TKosztorysWiersze& w = *m_.Wiersze;
    const int row = m_.K.grid->Row();
    int wyzej = -1;
    // A nested group looks upwards for its parent group and a top-level one for the estimate's
    // header. The header has no parent, so its row is kept.
    if (r == rwGrupa) {
        TGrupa* n = static_cast<TGrupa*>(o)->Nadrzedna();
        wyzej = n ? w.ZnajdzWiersz(row, true, n, Rodzaje({rwGrupa}))
                  : w.ZnajdzWiersz(row, true, nullptr, Rodzaje({rwNagKoszt}));
    } else if (r == rwPozycja) {
        auto* p = static_cast<TPozycja*>(o);
        // A position lying under another position goes up to that one, otherwise to the group that
        // holds it.
        wyzej = p->Nadrzedna() ? w.ZnajdzWiersz(row, true, p->Nadrzedna(), Rodzaje({rwPozycja}))
                               : w.ZnajdzWiersz(row, true, &p->Grupa(), Rodzaje({rwGrupa}));
    }
    if (wyzej >= 0) m_.PokazWiersz(wyzej);
}

void TKosztorysKlawisze::RozwinWiersz() {
    TWermatObj* o = nullptr;
    const TRodzajWiersza r = RodzajBiezacego(o);
    if (r != rwNagKoszt && r != rwGrupa && r != rwPozycja) return;
    TWermatObj* cel = r == rwNagKoszt ? static_cast<TWermatObj*>(m_.Kosztorys()) : o;
    // Goes no further when there is no estimate or nothing was expanded, so a repeated key does
    // not scroll the view again.
    if (!cel || !m_.WermatMgr.get()->ZwinRozwinStopniowo(*cel, false, true, false, false)) return;
    if (r == rwGrupa) {
        m_.Wiersze->PokazZawartoscGrupy();
    } else if (r == rwPozycja) {
        m_.Wiersze->PokazZawartoscPozycji();
        // The update buttons are set again for the same row, since the current row does not change
        // when its content unfolds.
        c_.przyciski.Ustaw(m_.K.grid->Row());
    }
}

void TKosztorysKlawisze::KlawiszPuszczony(int& key, TShiftState shift) {
    // The entry is taken out before the mode check, so modifiers from an old press cannot be
    // applied to a later release. If the press was not seen here, the release's own modifiers
    // stand.
    if (const auto it = PrzyWcisnieciu().find(key); it != PrzyWcisnieciu().end()) {
        shift = it->second;
        PrzyWcisnieciu().erase(it);
    }
    if (m_.Tryb.Biezacy() != kTrybAktualizacja) return;
    const std::string nazwa = KlawiszSiatkiPuszczony(key, shift);
    if (!nazwa.empty()) {
        key = 0;
        Nacisnij(nazwa == "btnTypKoszt" ? m_.K.btnTypKoszt : m_.K.bAktPozCen, shift);
    }
    // Sent after a release whether or not a button was pressed above, provided the grid has the
    // focus at this moment; pressing the button may have moved it elsewhere.
    if (m_.K.grid->hasFocus()) SendKomunikatKosztorysu(&m_.Forma, TKomunikat::EdycjaIlosci, 0);
}

// Handled as a typed character and not as a key, because the slash sits on different keys, with or
// without Shift, depending on the keyboard layout.
void TKosztorysKlawisze::ZnakSiatki(char& key) {
    if (m_.Tryb.Biezacy() != kTrybAktualizacja || key != '/') return;
    key = 0;
    Nacisnij(m_.K.bAktObmiar);
}

bool TKosztorysKlawisze::WierszWybieralny(int row) const { return m_.WierszWybieralny(row); }

void TKosztorysKlawisze::PrzesunietoSiatke() {
    // The row editor lies over the grid, so it has to follow when the grid scrolls under it; with
    // no edit going on there is nothing to move.
    if (!m_.EdytorPracuje()) return;
    if (TKosztEdytorOkno* e = m_.EdytorOkna.get()) e->Przesun();
}

void TKosztorysKlawisze::DodajWiersz() {
    TWermatObj* o = nullptr;
    // Only a position row asks for another row. F7 goes in as a key for the grid, so it takes the
    // same path as the user's own F7, which presses bAktDodaj.
    if (RodzajBiezacego(o) == rwPozycja) KlawiszPoKlawiszu(m_.K.grid, Qt::Key_F7);
}

void TKosztorysKlawisze::WyjscieZSiatki() {
    m_.K.pDlugaNazwa->hide();
    m_.K.pDlugaNazwa2->hide();
}

void TKosztorysKlawisze::MyszOpuscilaSiatke() {
    // Both the name panel and the short hint concern the row under the pointer, so neither may
    // stay once the pointer is gone.
    m_.K.pKosTreeNazwa->hide();
    m_.Forma.hb->ShowShortHint({});
}

}  // namespace lurax
