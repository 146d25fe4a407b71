// The resource prices window's private messages, the error and occurrence lists, the row
// editor's keys (marker list, default values) and the own price-list question.
#include "estimate/dialogs/prices/uKosztCeny.h"

#include "core/CpLiteral.h"
#include "core/ext_Liczby.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Srodki_Ceny.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztWlasne.h"
#include "estimate/dialogs/prices/CenyEdycja.h"
#include "estimate/dialogs/prices/CenyKomorki.h"
#include "estimate/dialogs/small/ZadaniaMalych.h"
#include "estimate/KosztorysOkno.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/vcl/FormMessages.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace lurax {

namespace {

// Carries the parts of the resource prices window that start from queued messages, list windows
// and editor keys. event() turns a message into a number and Komunikat() picks the action, so
// posted work runs after the handler that asked for it has returned. The rest acts on the current
// grid row, whose number is also the index into wiersze_.Wiersze. tryb_ tells how an edit was
// started and decides which messages and keys apply.
constexpr int kDymekMs = 30000;
constexpr int kKolumnaWartosci = 7;

// Opens a window of the factory for this window; false when its class is not there.
bool OtworzOkno(TLurForm* zrodlo, const char* klasa, std::any dane) {
    const TKlasaOkna* k = WindowFactory().Klasa(klasa);
    if (!k || !k->Utworz) return false;
    TZadanieOkna z;
    z.Zrodlo = zrodlo;
    z.Dane = std::move(dane);
    k->Utworz(z);
    return true;
}

}  // namespace

void TKosztCeny::GetHelpTopic(QWidget*, std::string& key) { key = "Koszt,AktCeny"; }

// Message numbers are offsets from QEvent::User. The whole range from kMsgStan to kMsgDymek is
// consumed, even a number Komunikat() does not handle. Exceptions are shown here because Qt does
// not support throwing out of an event handler.
bool TKosztCeny::event(QEvent* e) {
    const int nr = static_cast<int>(e->type()) - static_cast<int>(QEvent::User);
    if (nr >= kMsgStan && nr <= kMsgDymek) {
        auto* m = dynamic_cast<TFormMessage*>(e);
        try {
            Komunikat(nr, m ? m->WParam : 0, m ? m->LParam.data() : nullptr);
        } catch (...) {
            LurApplication::HandleException(this, std::current_exception());
        }
        return true;
    }
    return TLurForm::event(e);
}

void TKosztCeny::Komunikat(int nr, std::intptr_t wParam, QObject* lParam) {
    if (!mgr_ || !pokazany_) return;
    switch (nr) {
        case kMsgStan:
            // With 1 the state messages still waiting are removed, as the single update below
            // covers them all.
            if (wParam == 1) RemoveFormMessages(this, FormMessageType(kMsgStan));
            UaktualnijStan();
            return;
        case kMsgEdycjaCen:
            if (tryb_ != TTrybEdycji::WpisywanieCen) return;
            if (edit->isVisible()) edit->Cancel();
            Popraw(false, 6);
            return;
        case kMsgBledyCen:
            // Posted by this window (itself as the object): open the list at the position;
            // from the list: the line the user picked.
            pozycjaBledow_ = static_cast<int>(wParam);
            if (lParam == this) OtworzBledy(pozycjaBledow_);
            else EdytujZListy(pozycjaBledow_);
            return;
        case kMsgWystapienie: SkokDoPozycji(static_cast<int>(wParam)); return;
        case kMsgDrugieZrodlo:
            if (wParam == 1) PostFormMessage(this, FormMessageType(kMsgDrugieZrodlo), 0);
            else {
                WybierzZrodlo(2);
                // Releases the button that its click handler left pressed while the choice of
                // source 2 was due.
                bWybPoz->setDown(false);
            }
            return;
        case kMsgDymek: DymekSortowania(); return;
        default: return;
    }
}

// ---------------------------------------------------------------- the lists

void TKosztCeny::OtworzBledy(int pozycja) {
    OtworzOkno(this, "TKosztPokaz", TZadanieBledowCen{TUchwytKosztorysu(*mgr_), pozycja});
}

// The line is a zero-based index into the list BrakiCen() gives now, so its order must match the
// one the user saw. An entry without a row in the grid leaves the selection and the mode
// unchanged.
void TKosztCeny::EdytujZListy(int linia) {
    std::vector<std::pair<std::string, TWermatObj*>> braki;
    mgr_->getWermat().Srodki().BrakiCen(&braki);
    if (linia < 0 || linia >= static_cast<int>(braki.size())) return;
    auto* cena = dynamic_cast<TSrCena*>(braki[linia].second);
    int wiersz = -1;
    for (int i = 0; cena && i < static_cast<int>(wiersze_.Wiersze.size()) && wiersz < 0; ++i)
        if (wiersze_.Wiersze[i].Cena == cena) wiersz = i;
    if (wiersz < 0) return;
    // Puts the row about a third of the way down: row 50 with 30 visible rows gives top row 40,
    // and row 5 gives 0, not -5.
    grid->SetTopRow(std::max(0, wiersz - grid->VisibleRowCount() / 3));
    grid->SetRow(wiersz);
    tryb_ = TTrybEdycji::ZBledow;
    Popraw(false, 6);
}

void TKosztCeny::Wystapienia() {
    const int r = grid->Row();
    if (r < 0 || r >= static_cast<int>(wiersze_.Wiersze.size())) return;
    const TWierszCen& w = wiersze_.Wiersze[r];
    if (w.Cena) OtworzOkno(this, "TKosztPokaz", TZadanieWystapien{w.Cena, nullptr});
    else if (w.Pozycja) OtworzOkno(this, "TKosztPokaz", TZadanieWystapien{nullptr, &w.Pozycja->getCena()});
}

void TKosztCeny::SkokDoPozycji(int indeks) {
    const int r = grid->Row();
    if (r < 0 || r >= static_cast<int>(wiersze_.Wiersze.size())) return;
    const TWierszCen& w = wiersze_.Wiersze[r];
    TPozycjeX* lista = w.Cena      ? static_cast<TPozycjeX*>(&w.Cena->Pozycje())
                       : w.Pozycja ? static_cast<TPozycjeX*>(&w.Pozycja->getCena().ListaPozycji())
                                   : nullptr;
    // The number counts from 1, unlike the row index above, and belongs to the list of the row
    // selected now.
    if (!lista || indeks < 1 || indeks > lista->GetCount()) return;
    auto* p = dynamic_cast<TPozycja*>(lista->PozycjaBaza(indeks));
    if (!p) return;
    // The row the estimate window selects: the item's use of the resource, else the item.
    TWermatObj* cel = p;
    if (w.Cena) {
        TPozSrodki& uzycia = p->Srodki();
        for (int i = 1; i <= uzycia.GetCount(); ++i) {
            TPozSrodek* u = uzycia.GetItem(i);
            // Both prices of the use are compared, as the row may hold either one; the first match
            // ends the search.
            if (u->CenaT() == w.Cena || u->CenaI() == w.Cena) {
                cel = u;
                break;
            }
        }
    }
    // Looked up before hbAccept() runs; the QPointer turns null if the estimate window is
    // destroyed in the meantime, and the search is then skipped.
    QPointer<TLurForm> kosztorys = OknoKosztorysu();
    skok_ = true;
    hbAccept(nullptr);
    if (auto* k = dynamic_cast<IKosztorysOkno*>(kosztorys.data()); k && k->WierszeOkna())
        k->WierszeOkna()->SzukajWiersza(cel, true);
}

// ---------------------------------------------------------------- the row editor's keys

void TKosztCeny::editKeyDown(int& key, TShiftState shift) {
    (void)shift;
    TSrCena* c = CenaWiersza();
    if (!c) return;
    const int pole = edit->ActiveField;
    switch (key) {
        case Qt::Key_F4:
            // The top bit of Typ() is masked off, so 0x81 counts as type 1. Clearing key marks it
            // as used, by the VCL convention.
            if (stronaT_ && pole == 8 && (c->Srodek()->Typ() & 0x7F) == kTypMaterial) {
                key = 0;
                ListaWyroznikow();
            }
            return;
        case Qt::Key_F10:
            key = 0;
            WartoscDomyslna();
            return;
        case Qt::Key_F12:
            if (tryb_ != TTrybEdycji::WpisywanieCen) return;
            key = 0;
            tryb_ = TTrybEdycji::Zwykly;
            edit->Cancel();
            KoniecEdycji();
            return;
        case Qt::Key_Up:
        case Qt::Key_Down: {
            if (tryb_ != TTrybEdycji::WpisywanieCen) return;
            const int krok = key == Qt::Key_Up ? -1 : 1;
            key = 0;
            // The typed price is kept; the selection change restarts the edit in the next row.
            const int start = grid->Row();
            // start is read before this call, so the step counts from the edited row even if
            // accepting moves the selection. Rows without a price are passed over: from row 4 with
            // a heading at 5, Down goes to 6.
            edit->Accept();
            int r = start + krok;
            while (r >= 0 && r < static_cast<int>(wiersze_.Wiersze.size()) && !wiersze_.Wiersze[r].Cena) r += krok;
            if (r >= 0 && r < static_cast<int>(wiersze_.Wiersze.size())) grid->SetRow(r);
            return;
        }
        default: return;
    }
}

void TKosztCeny::ListaWyroznikow() {
    if (!lbWyborWM) {
        lbWyborWM = new TLurListBox(pFrame);
        lbWyborWM->setObjectName(QStringLiteral("lbWyborWM"));
        lbWyborWM->setFont(grid->font());
        lbWyborWM->KodWewnetrzny = true;
        lbWyborWM->CharCount = 1;
        lbWyborWM->SetSorted(false);
        lbWyborWM->SetItems({kZwyklyMaterialWewn, std::string("# - mat.inwestora (liczy Kz)"),
                             std::string("$ - mat.inwestora (bez Kz)")});
        // The marker goes into the row being edited, which keeps what was typed before it.
        lbWyborWM->OnAccept = [this](QObject*) {
            const std::string t = lbWyborWM->GetSelectedKey();
            lbWyborWM->hide();
            if (!edit->isVisible()) return;
            edit->SetEditText(t.empty() ? std::string(" ") : t);
            if (edit->FieldEditor()) edit->FieldEditor()->setFocus();
        };
        lbWyborWM->OnCancel = [this](QObject*) {
            lbWyborWM->hide();
            if (edit->isVisible() && edit->FieldEditor()) edit->FieldEditor()->setFocus();
        };
    }
    // Below the editor at the marker column, or above it where the grid ends.
    const int x = std::max(0, std::min(edit->x() + edit->FieldLeft(8), pFrame->width() - 260));
    const int h = lbWyborWM->sizeHintForRow(0) * 3 + 6;
    int y = edit->y() + edit->height();
    // With a row hint of 20 the list is 66 high. Under an editor at 300, 22 high, it would reach
    // 388, so in a grid that ends at 380 it opens upwards at 234.
    if (y + h > grid->y() + grid->height()) y = edit->y() - h;
    lbWyborWM->setGeometry(x, y, 260, h);
    const std::string biezacy = edit->GetEditText();
    // The numbers follow the order of SetItems(), which is why sorting is off; other text, such as
    // "@" or none, selects the ordinary material.
    lbWyborWM->setCurrentRow(biezacy == "#" ? 1 : biezacy == "$" ? 2 : 0);
    lbWyborWM->show();
    lbWyborWM->raise();
    lbWyborWM->setFocus();
}

// Opening the marker list takes the focus from the editor, and without this check that would
// cancel the edit being marked. It works because ListaWyroznikow() shows the list before focusing
// it.
void TKosztCeny::editExit() {
    if (!ListaWyroznikowOtwarta()) edit->Cancel();
}

bool TKosztCeny::ListaWyroznikowOtwarta() const { return lbWyborWM && lbWyborWM->isVisible(); }

void TKosztCeny::ZamknijListeWyroznikow() {
    if (lbWyborWM) lbWyborWM->hide();
}

// Handles two fields only: the purchase cost rate (8) of a material on the investor side, and the
// price (6). The rate is kept as a fraction and shown as a percentage, so 0.08 becomes 8.
void TKosztCeny::WartoscDomyslna() {
    TSrCena* c = CenaWiersza();
    if (!c || !mgr_) return;
    TWermat2& k = mgr_->getWermat();
    const TPoziomyCen& poziomy = stronaT_ ? k.PoziomyCenT() : k.PoziomyCenI();
    TSrodek& s = *c->Srodek();
    const std::uint8_t typ = s.Typ() & 0x7F;
    const int pole = edit->ActiveField;
    if (!stronaT_ && pole == 8 && typ == kTypMaterial) {
        edit->SetEditText(FixStr1(poziomy.getStawka(TPoziomyCen::kStawkaKz) * 100));
        return;
    }
    if (pole != 6) return;
    Extended cena = 0;
    bool zKZ = false;
    if (typ == kTypRobocizna) {
        cena = poziomy.getStawka(TPoziomyCen::kStawkaR);
    } else {
        // The second comparison price is used only when the first is zero: 0 and 12.5 give n = 2
        // and 12.5. The flag for included purchase costs must come from the same source as the
        // price.
        const int n = Rowne(s.CenaPorownawcza(1), 0) ? 2 : 1;
        cena = s.CenaPorownawcza(n);
        zKZ = s.CenaPorownawczaZKZ(n);
    }
    const std::string tekst = NumStr(2, cena);
    edit->SetEditText(tekst);
    // Column 10 carries the mark of an individual price, which a default one does not have.
    edit->SetFieldValue(10, "");
    if (!stronaT_ && typ == kTypMaterial)
        edit->SetFieldValue(8, zKZ ? kBezStawki : FixStr1(poziomy.getStawka(TPoziomyCen::kStawkaKz) * 100));
    // The default price counts as the one the row had, except a typed labour or equipment
    // price on the investor side.
    if (stronaT_ || typ == kTypMaterial) cenaPrzedEdycja_ = tekst;
}

void TKosztCeny::PytajOCennikWlasny(TSrCena& c, const std::string& cenaPrzed) {
    (void)cenaPrzed;
    TSrodek& s = *c.Srodek();
    if (s.BezIndeksu() || !c.RoznaOdCennikow()) return;
    bool tak = false;
    try {
        tak = TKosztWlasne::Zapytaj(c, dm_);
    } catch (const EAbort&) {
        // EAbort counts as a no; any other exception goes on to the caller.
        tak = false;
    }
    if (!tak) return;
    // The comparison prices held by the resource are cleared before the sources are read again, as
    // the own list may have changed.
    s.ZerujPorownawcze(0);
    WczytajPorownawcze();
    grid->InvalidateGrid();
}

// ---------------------------------------------------------------- the sort balloon

void TKosztCeny::DymekSortowania() {
    // It closes when the grid loses the focus: it waits until the grid has it (the values
    // panel that opens first has it until it closes).
    if (dymekPokazany_ || !isVisible() || !grid->hasFocus() || pWartosci->isVisible()) return;
    // Set only once all conditions hold, so a message that came too early uses nothing up and a
    // later one can still show the balloon.
    dymekPokazany_ = true;
    THintPanel* d = THintPanel::CreateAt(this, 7, hdr);
    d->WatchControls({grid});
    d->SetTitle("Zmiana uporządkowania"_cp);
    d->SetText("Kliknij nagłówek kolumny oznaczony trójkątem,\raby zmienić kolejność wierszy."_cp);
    // One arrow, at the header the rows are sorted by now.
    int x = 0;
    // Adds the widths of columns 0 to 6; with a sum of 600 and a value column of 100 the arrow
    // points at x = 650.
    for (int i = 0; i < kKolumnaWartosci; ++i) x += grid->ColWidths(i);
    d->AddArrow(hdr->mapToGlobal(QPoint(x + grid->ColWidths(kKolumnaWartosci) / 2, hdr->height() - 4)));
    d->HideAfter(kDymekMs);
    dymek_ = d;
}

}  // namespace lurax
