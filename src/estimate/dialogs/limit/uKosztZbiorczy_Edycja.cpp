// The aggregation window's row editor: an estimate row's main reference unit (a three-digit
// code, with the list of units on F4 or after an unknown code) and its quantity, saved into
// the estimate when accepted.
#include "estimate/dialogs/limit/uKosztZbiorczy.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "estimate/dialogs/limit/KosztZbiorczy.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/HintBar.h"
#include "ui/bajery.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/vcl/VclText.h"
#include "estimate/qt/uKosztorys_Uslugi.h"

#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <set>

namespace lurax {

namespace {

// Lets the user edit one row in place: Popraw lays an editor of ten fields over the grid and opens
// the unit field, SprawdzJednostke judges the code when that field is left forwards, and
// AkceptujEdytor passes unit and quantity to stan_. The unit list feeds the same field: picking an
// entry writes its code there and leaves the field. UtworzEdytor has to run first, because the
// other methods use the editor and the list without a null test.
enum : int { kPoleJm = 3, kPoleIlosc = 4, kPol = 10 };

// One field per grid column; only the unit and the quantity are typed.
std::vector<std::string> OpisyPol() {
    // Each field starts with the same description and the two typed ones are then replaced, so
    // their indices must stay below kPol.
    std::vector<std::string> o(kPol, "N T");
    o[kPoleJm] = "T M x 999;0;_";
    o[kPoleIlosc] = "T L + 7 3";
    return o;
}

}  // namespace

void TKosztZbiorczy::UtworzEdytor() {
    editor = new TLurGridEdit(pFrame);
    editor->SetGrid(grid);
    editor->SetOpisPol(OpisyPol());
    editor->setFont(grid->font());
    editor->hide();
    // Outside its own editing the unit field shows the unit's name.
    editor->OnPaintBefore = [this](QObject*, QPainter& c, int pole, QRect r, int, int, bool& domyslnie) {
        // The other fields return with the default flag untouched, so only the unit field is drawn
        // here; its value is a code, which is turned into a name just for painting.
        if (pole != kPoleJm) return;
        domyslnie = false;
        const std::string kod = Trim(editor->WartosciPol()[kPoleJm]);
        c.setClipRect(r);
        c.drawText(r.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   ToQKodWewn(kod.empty() ? std::string() : NazwaJednostki(kod)));
    };
    // The field opens after this event: its hint follows once it has.
    editor->OnFieldEnter = [this](QObject*) { QTimer::singleShot(0, this, [this] { PokazWskazowke(); }); };
    // Only a forward exit is checked, so the user can step back out of the field with an unknown
    // code still in it.
    editor->OnFieldExit = [this](QObject*) {
        if (editor->ActiveField == kPoleJm && editor->WentForward && !SprawdzJednostke()) editor->FieldRejected = true;
    };
    editor->OnAccept = [this](QObject*) { AkceptujEdytor(); };
    editor->OnCancel = [this](QObject*) {
        grid->setFocus();
        PokazWskazowke();
    };
    // Leaving the editor drops the edit, except while the unit list is visible: opening the list
    // takes the focus away, and without this test that would cancel the row being edited.
    editor->OnExit = [this](QObject*) {
        if (!lbJM->isVisible() && editor->Editing()) editor->Cancel();
    };
    editor->OnKeyDown = [this](QObject*, int& key, TShiftState shift) {
        if (key == Qt::Key_F4 && !shift && editor->ActiveField == kPoleJm) {
            key = 0;
            ListaJednostek();
        }
    };
    lbJM = new TLurListBox(pFrame);
    lbJM->CharCount = 3;
    lbJM->KodWewnetrzny = true;
    lbJM->hide();
    // The key is read before the list hides. The code goes into both the stored field value and
    // the open edit text, so the two agree when the field is left.
    lbJM->OnAccept = [this](QObject*) {
        const std::string kod = lbJM->GetSelectedKey();
        lbJM->hide();
        editor->SetFieldValue(kPoleJm, kod);
        editor->StartEdit();
        editor->SetEditText(kod);
        if (TCustomLurEdit* e = editor->FieldEditor()) e->Leave(true, true);
    };
    lbJM->OnCancel = [this](QObject*) {
        lbJM->hide();
        if (editor->Editing()) editor->StartEdit();
    };
}

// Works only while the edit button is visible and enabled, so the Enter key obeys the same
// conditions as the button; a row that is not an estimate is ignored.
void TKosztZbiorczy::Popraw() {
    const int w = grid->Row();
    if (editor->Editing() || !btnPopraw->isVisible() || !btnPopraw->isEnabled() || w < 0 ||
        w >= static_cast<int>(stan_->Wiersze.size()))
        return;
    const TWierszZbiorczy& r = stan_->Wiersze[static_cast<std::size_t>(w)];
    if (!r.JestKosztorysem()) return;
    std::vector<std::string> wartosci(kPol);
    for (int k = 0; k < kPol; ++k) wartosci[static_cast<std::size_t>(k)] = TekstKomorki(k, w);
    // The copied cell texts are for display; the unit field needs the code itself, since that is
    // what gets checked and saved.
    wartosci[kPoleJm] = r.Jm;
    editor->SetWartosciPol(wartosci);
    // A quantity has no meaning without a unit, so its field stays locked until SprawdzJednostke
    // accepts a code.
    editor->SetFieldEditable(kPoleIlosc, !Trim(r.Jm).empty());
    PokazWierszEdytora();
    editor->ActiveField = kPoleJm;
    editor->StartEdit();
    PokazWskazowke();
}

void TKosztZbiorczy::PokazWierszEdytora() {
    const QRect r = ToQRect(grid->CellRect(0, grid->Row()));
    int szer = 0;
    // One pixel per column is added for the line between cells. Ten columns of 50 give 510, and
    // with the frame 514, cut to 500 in a grid 500 wide.
    for (int k = 0; k < kPol; ++k) szer += grid->ColWidths(k) + 1;
    editor->setGeometry(grid->x() + grid->BorderOffset() - 1, grid->y() + grid->BorderOffset() + r.top() - 1,
                        std::min(szer + 4, grid->width()), r.height() + 2);
    editor->raise();
}

// An empty code is accepted, but it clears and locks the quantity. An unknown code returns before
// the quantity is touched, so the typed number survives the correction.
bool TKosztZbiorczy::SprawdzJednostke() {
    const std::string kod = Trim(editor->WartosciPol()[kPoleJm]);
    if (!kod.empty() && !JednostkaPasuje("", kod)) {
        // A beep without a balloon: the list that opens says the rest.
        editor->SetFieldError(" ");
        OtworzPoKlawiszu(this, [this] { ListaJednostek(); });
        return false;
    }
    editor->SetFieldEditable(kPoleIlosc, !kod.empty());
    if (kod.empty()) editor->SetFieldValue(kPoleIlosc, "");
    return true;
}

void TKosztZbiorczy::ListaJednostek() {
    if (!editor->Editing() || editor->ActiveField != kPoleJm) return;
    // The list is filled on its first opening and reused afterwards.
    if (lbJM->count() == 0) {
        std::vector<TPozycjaJednostki> lista;
        lurax::ListaJednostek(lista, "");
        std::vector<std::string> linie;
        std::set<std::string> podstawowe;
        for (const TPozycjaJednostki& p : lista) {
            linie.push_back(p.Tekst);
            if (p.Podstawowa) podstawowe.insert(p.Tekst.substr(0, 3));
        }
        lbJM->SetItems(linie);
        // Basic units are found again by their three-character code, so the colouring does not
        // depend on the list box keeping the order of the source.
        for (int i = 0; i < lbJM->count(); ++i)
            if (podstawowe.count(lbJM->Items()[static_cast<std::size_t>(i)].substr(0, 3)))
                lbJM->item(i)->setForeground(Qt::blue);
    }
    // An open field editor may hold text not yet stored in the field, so it is asked first.
    const std::string wpisany = editor->FieldEditor() ? editor->GetEditText() : editor->WartosciPol()[kPoleJm];
    lbJM->setGeometry(editor->x() + editor->FieldLeft(kPoleJm), 0, 220, 0);
    lbJM->DropDownAt(editor->y(), editor->y() + editor->height(), grid);
    lbJM->LocateText(Trim(wpisany));
    // Must be visible before it takes the focus, because the editor's OnExit tests exactly that.
    lbJM->show();
    lbJM->raise();
    lbJM->setFocus();
}

void TKosztZbiorczy::AkceptujEdytor() {
    const int w = grid->Row();
    const std::string jm = Trim(editor->WartosciPol()[kPoleJm]);
    // Without a unit the quantity is saved as 0, whatever text its field holds.
    const Extended ilosc = jm.empty() ? 0 : StrToFloatOrZero(Trim(editor->WartosciPol()[kPoleIlosc]));
    grid->setFocus();
    TBusyCursorScope klepsydra;
    if (stan_->ZmienJednostke(w, jm, ilosc)) grid->InvalidateRow(w);
    PokazWskazowke();
}

// Cancelling peels off one layer at a time: the open list, then the row edit, then the window
// itself.
void TKosztZbiorczy::hbCancel(QObject* sender) {
    if (lbJM->isVisible()) return lbJM->OnCancel(lbJM);
    if (editor->Editing()) return editor->Cancel();
    TLurForm::hbCancel(sender);
}

// Closing during an edit cancels the edit and keeps the window open, unless the MainClosing
// service is set and returns true.
bool TKosztZbiorczy::FormCloseQuery() {
    lbJM->hide();
    if (!editor->Editing()) return true;
    editor->Cancel();
    const auto& konczy = UslugiKosztorysu().MainClosing;
    return konczy && konczy();
}

}  // namespace lurax
