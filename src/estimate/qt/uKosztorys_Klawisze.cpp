// The estimate grid's keys in update mode: each presses a key button of the update panel
// or moves, collapses or marks rows; the key release, the typed "/", the selectable rows
// and the grid's other small events.
#include "estimate/qt/uKosztorys_Klawisze.h"

#include "estimate/qt/KomunikatyKosztorysu.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "estimate/qt/uKosztorys_Zakladki.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/grid/LurGrid.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScopeGuard>

#include <map>

namespace lurax {

// ---------------------------------------------------------------- the decision

namespace {

using A = TAkcjaKlawisza;

TKlawiszSiatki P(const char* przycisk) { return {A::Przycisk, przycisk}; }
TKlawiszSiatki Z(A a) { return {a, {}}; }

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
        case Qt::Key_Minus: return num ? Z(A::UkryjLinie) : TKlawiszSiatki{};
        case Qt::Key_Plus: return num ? Z(A::PokazLinie) : TKlawiszSiatki{};
        case Qt::Key_F4: return P("bAktWybor");
        case Qt::Key_F6: return P("bAktOpis");
        case Qt::Key_F7: return P("bAktDodaj");
        case Qt::Key_F11: return P("bAktSklad");
        case Qt::Key_Menu: return Z(A::MenuWklejania);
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

TKlawiszSiatki KlawiszSiatki(int key, TShiftState shift, bool numeryczny, bool zakladki) {
    if (shift & ssAlt) return KlawiszAlt(key, zakladki);
    if (shift & ssCtrl) return KlawiszCtrl(key);
    if (shift & ssShift) return KlawiszShift(key, numeryczny);
    return KlawiszBez(key, numeryczny);
}

std::string KlawiszSiatkiPuszczony(int key, TShiftState shift) {
    if (key == Qt::Key_T && (shift & ssAlt) && !(shift & ssCtrl)) return "btnTypKoszt";
    if (key == Qt::Key_P && !(shift & (ssAlt | ssCtrl | ssShift))) return "bAktPozCen";
    return {};
}

// ---------------------------------------------------------------- the window

TShiftState TKosztorys::Wcisniete() const {
    if (wcisnieteUstawione_) return wcisniete_;
    return ShiftStateOf(QGuiApplication::keyboardModifiers());
}

void TKosztorys::Nacisnij(TLurBtn* b, TShiftState shift) {
    const TShiftState bylo = wcisniete_;
    const bool bylyUstawione = wcisnieteUstawione_;
    wcisniete_ = shift;
    wcisnieteUstawione_ = true;
    struct TPrzywroc {
        TKosztorys& k;
        TShiftState s;
        bool u;
        ~TPrzywroc() {
            k.wcisniete_ = s;
            k.wcisnieteUstawione_ = u;
        }
    } przywroc{*this, bylo, bylyUstawione};
    // The table and the outside price search are on no panel, and the narrow layout has no
    // room for the correction that its rows still allow: their keys alone press them.
    if (b == bAktTabela || b == bAktICB || b == bAktPopraw) {
        if (b->isEnabled()) b->click();
    } else {
        b->PerformClick();
    }
}

void TKosztorys::FormKeyDown(int& key, TShiftState shift) {
    // Enter and Esc of the grid and of the row editor's controls are their own keys in update
    // mode (Enter corrects the row or accepts the field, Esc cancels the edit); the hint bar
    // takes them from the other controls.
    if (Tryb() == kTrybAktualizacja && (grid->hasFocus() || EdytorPracuje()) && !(shift & (ssShift | ssAlt | ssCtrl)) &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape))
        return;
    TLurForm::FormKeyDown(key, shift);
}

TRodzajWiersza TKosztorys::RodzajBiezacego(TWermatObj*& obj) const {
    TRodzajWiersza r = rwNull;
    obj = nullptr;
    if (wiersze_) wiersze_->RodzajWiersza(grid->Row(), r, obj);
    return r;
}

namespace {

// The modifiers held when each key went down (there is one keyboard). A key that acts on its
// release acts as it was pressed: Alt let go a moment before T still makes Alt+T.
std::map<int, TShiftState>& PrzyWcisnieciu() {
    static std::map<int, TShiftState> m;
    return m;
}

}  // namespace

void TKosztorys::gridKeyDown(int& key, TShiftState shift) {
    PrzyWcisnieciu()[key] = shift;
    if (Tryb() != kTrybAktualizacja) return;
    const bool numeryczny = QGuiApplication::keyboardModifiers() & Qt::KeypadModifier;
    const TKlawiszSiatki k = KlawiszSiatki(key, shift, numeryczny, naglowek_.ZakladkiWidoczne());
    switch (k.Akcja) {
        case A::Brak: return;
        case A::Przycisk:
            key = 0;
            if (TLurBtn* b = wybor_.Przycisk(k.Przycisk)) Nacisnij(b, shift);
            return;
        case A::Zaznacz: KlawiszInsert(key); return;
        case A::ICB:
            if (!bAktICB->isEnabled()) return;
            key = 0;
            Nacisnij(bAktICB, shift);
            return;
        default: break;
    }
    key = 0;
    switch (k.Akcja) {
        case A::PrzedmiarWl:
        case A::PrzedmiarWyl: gridTabs->Wybierz(k.Akcja == A::PrzedmiarWl ? 0 : 1); break;
        case A::OdswiezStan: gridTabs->Wybierz(2); break;
        case A::Zapisz:
            if (JestWermat()) WermatMgr->ZapiszZmiany();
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
            if (Stan.ZaznaczanieDoKopii || Stan.WyborRusztowania) hbAccept(grid);
            else Nacisnij(bAktPopraw, shift);
            break;
        case A::Esc: hbCancel(grid); break;
        case A::F12:
            // The settlement window's tab row holds the quantity editing button.
            Nacisnij(naglowek_.ZakladkiWidoczne() ? bObmIlosci : bAktNazwy, shift);
            break;
        default: break;
    }
}

// Shift with the key makes the menu move the rows.
void TKosztorys::MenuWklejaniaKlawiszem(TShiftState shift) {
    const TShiftState bylo = wcisniete_;
    const bool ustawione = wcisnieteUstawione_;
    wcisniete_ = shift;
    wcisnieteUstawione_ = true;
    auto przywroc = qScopeGuard([&] {
        wcisniete_ = bylo;
        wcisnieteUstawione_ = ustawione;
    });
    MenuWklejania(-1, -1);
}

void TKosztorys::ZwinRozwinKrokiem(bool zwin) {
    TWermatObj* o = nullptr;
    const TRodzajWiersza r = RodzajBiezacego(o);
    if (r == rwGrupa && Kosztorys()) WermatMgr->ZwinRozwinStopniowo(*Kosztorys(), zwin, true, false, false);
    else if (r == rwPozycja)
        WermatMgr->ZwinRozwinStopniowo(static_cast<TPozycja*>(o)->getLista(), zwin, true, false, false);
}

void TKosztorys::KlawiszInsert(int& key) {
    if (!Stan.ZaznaczanieDoKopii && !Stan.WyborRusztowania && !wiersze_->RozpocznijZaznaczanie()) return;
    key = 0;
    const int row = grid->Row();
    wiersze_->ZaznaczWiersz(row, !wiersze_->CzyZaznaczony(row));
    TWermatObj* o = nullptr;
    const TRodzajWiersza r = RodzajBiezacego(o);
    int dalej = -1;
    if (r == rwGrupa) {
        // Past the group's subtree: the next group that is not below it.
        auto* g = static_cast<TGrupa*>(o);
        for (int w = wiersze_->ZnajdzWiersz(row, false, nullptr, Rodzaje({rwGrupa})); w >= 0;
             w = wiersze_->ZnajdzWiersz(w, false, nullptr, Rodzaje({rwGrupa}))) {
            TGrupa* n = wiersze_->GrupaWiersza(w);
            bool ponizej = false;
            for (TGrupa* x = n ? n->Nadrzedna() : nullptr; x; x = x->Nadrzedna()) ponizej |= x == g;
            if (!ponizej) {
                dalej = w;
                break;
            }
        }
    } else if (r == rwPozycja) {
        dalej = wiersze_->ZnajdzWiersz(row, false, nullptr, Rodzaje({rwGrupa, rwPozycja}));
    } else if (row + 1 < grid->RowCount()) {
        dalej = row + 1;
    }
    if (dalej >= 0) WybierzWiersz(dalej);
    if (Stan.ZaznaczanieDoKopii && Stan.BrakZaznaczen) hbCancel(grid);
    OdswiezStan();
}

void TKosztorys::NastepnaTegoRodzaju(bool wstecz) {
    TWermatObj* o = nullptr;
    const TRodzajWiersza r = RodzajBiezacego(o);
    const TRodzajWiersza cel = r == rwGrupa ? rwGrupa : rwPozycja;
    wiersze_->IdzDoWiersza(wstecz, cel);
}

void TKosztorys::LinieObmiaru(bool pokaz) {
    TWermatObj* o = nullptr;
    if (RodzajBiezacego(o) != rwPozycja) return;
    auto* p = static_cast<TPozycja*>(o);
    if (p->getFlaga(1) == pokaz) return;
    WermatMgr->ZwinRozwin(*p, 1, pokaz ? 1 : -1);
    if (pokaz) wiersze_->PokazZawartoscPozycji();
}

void TKosztorys::ZwinWiersz(bool numeryczny) {
    TWermatObj* o = nullptr;
    const TRodzajWiersza r = RodzajBiezacego(o);
    if (r == rwNagKoszt || r == rwGrupa || r == rwPozycja) {
        TWermatObj* cel = r == rwNagKoszt ? static_cast<TWermatObj*>(Kosztorys()) : o;
        if (cel && WermatMgr->ZwinRozwinStopniowo(*cel, true, true, false, false)) return;
        if (numeryczny) return;
        // Nothing collapsed: up to the parent row.
        if (r == rwGrupa) {
            TGrupa* n = static_cast<TGrupa*>(o)->Nadrzedna();
            const int w = n ? wiersze_->ZnajdzWiersz(grid->Row(), true, n, Rodzaje({rwGrupa}))
                            : wiersze_->ZnajdzWiersz(grid->Row(), true, nullptr, Rodzaje({rwNagKoszt}));
            if (w >= 0) WybierzWiersz(w);
        } else if (r == rwPozycja) {
            auto* p = static_cast<TPozycja*>(o);
            const int w = p->Nadrzedna()
                              ? wiersze_->ZnajdzWiersz(grid->Row(), true, p->Nadrzedna(), Rodzaje({rwPozycja}))
                              : wiersze_->ZnajdzWiersz(grid->Row(), true, &p->Grupa(), Rodzaje({rwGrupa}));
            if (w >= 0) WybierzWiersz(w);
        }
        return;
    }
    edycja_.DoPoprzedniejPozycji();
}

void TKosztorys::RozwinWiersz() {
    TWermatObj* o = nullptr;
    const TRodzajWiersza r = RodzajBiezacego(o);
    if (r != rwNagKoszt && r != rwGrupa && r != rwPozycja) return;
    TWermatObj* cel = r == rwNagKoszt ? static_cast<TWermatObj*>(Kosztorys()) : o;
    if (!cel || !WermatMgr->ZwinRozwinStopniowo(*cel, false, true, false, false)) return;
    if (r == rwGrupa) {
        wiersze_->PokazZawartoscGrupy();
    } else if (r == rwPozycja) {
        wiersze_->PokazZawartoscPozycji();
        UstawPrzyciskiWiersza(grid->Row());
    }
}

void TKosztorys::gridKeyUp(int& key, TShiftState shift) {
    if (const auto it = PrzyWcisnieciu().find(key); it != PrzyWcisnieciu().end()) {
        shift = it->second;
        PrzyWcisnieciu().erase(it);
    }
    if (Tryb() != kTrybAktualizacja) return;
    const std::string nazwa = KlawiszSiatkiPuszczony(key, shift);
    if (!nazwa.empty()) {
        key = 0;
        Nacisnij(nazwa == "btnTypKoszt" ? btnTypKoszt : bAktPozCen, shift);
    }
    if (grid->hasFocus()) SendKomunikatKosztorysu(this, TKomunikat::EdycjaIlosci, 0);
}

void TKosztorys::gridKeyPress(char& key) {
    if (Tryb() != kTrybAktualizacja || key != '/') return;
    key = 0;
    Nacisnij(bAktObmiar);
}

void TKosztorys::gridSelectCell(int row, bool& canSelect) {
    // The calculation rows under a position only show numbers; the selection skips them.
    // Any other row refreshes the buttons through the window's selection handler.
    TRodzajWiersza r = rwNull;
    TWermatObj* o = nullptr;
    if (wiersze_) wiersze_->RodzajWiersza(row, r, o);
    if (r == rwSrodekT || (r >= rwPozR && r <= rwPozT) || (r >= rwCrR && r <= rwKosztI)) canSelect = false;
}

void TKosztorys::gridTopLeftChanged() {
    if (EdytorPracuje() && EdytorOkna) EdytorOkna->Przesun();
}

void TKosztorys::gridDodajWiersz() {
    TWermatObj* o = nullptr;
    if (RodzajBiezacego(o) == rwPozycja)
        QCoreApplication::postEvent(grid, new QKeyEvent(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier));
}

void TKosztorys::gridExit() {
    pDlugaNazwa->hide();
    pDlugaNazwa2->hide();
}

void TKosztorys::pGridMouseLeave() {
    pKosTreeNazwa->hide();
    hb->ShowShortHint({});
}

}  // namespace lurax
