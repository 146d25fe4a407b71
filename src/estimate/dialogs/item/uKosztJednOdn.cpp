// The reference units dialog.
#include "estimate/dialogs/item/uKosztJednOdn.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/WermatMgr.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/katalog/OknoKatalogu.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QPainter>

namespace lurax {

namespace {

// Widths of the code, name and quantity columns, 250 together. Edytuj adds them up again to lay
// the editor over the whole row, 255 wide.
constexpr int kKolumny[] = {40, 100, 110};
constexpr TColor kZaznaczenie = 0x808080;

}  // namespace

// The update bracket and the undo step of the window's whole life: closed on every way the
// window ends, the step dropped again when the estimate reported no change.
class TKosztJednOdn::TNawias {
public:
    explicit TNawias(TWermatMgr& mgr) : mgr_(mgr), wermat_(mgr.getWermat()) {
        // Taken before the bracket opens, so the undo step holds the estimate as it was before the
        // window touched it.
        mgr_.DodajKopie("Zmiana jednostek odn. kosztorysu"_cp);
        wermat_.BeginUpdate();
    }
    ~TNawias() {
        // An exception leaving a destructor would end the program, so a failure is reported here
        // instead.
        try {
            // Removes the latest undo step, which is this window's own as long as nobody added
            // another while it was open.
            if (!wermat_.EndUpdate()) mgr_.UsunOstatniaKopie();
        } catch (...) {
            LurApplication::HandleException(nullptr, std::current_exception());
        }
    }
    TNawias(const TNawias&) = delete;
    TNawias& operator=(const TNawias&) = delete;

private:
    TWermatMgr& mgr_;
    TWermat2& wermat_;
};

TKosztJednOdn::TKosztJednOdn() = default;

TKosztJednOdn::~TKosztJednOdn() {
    // Cut first: focus moves while the child widgets are being destroyed would otherwise call
    // OdswiezPrzyciski on a window half gone.
    QObject::disconnect(fokus_);
    // Closed before the callback, so the opener finds the change finished. If FormInit never ran
    // there is no bracket and this does nothing.
    nawias_.reset();
    if (!OnZamkniecie) return;
    try {
        OnZamkniecie();
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
    }
}

TJednOdnies& TKosztJednOdn::Jednostki() const { return WermatMgr->getWermat().JednOdnies(); }

// Builds the controls without touching the estimate, since `WermatMgr` is assigned after the
// window has been created; the data comes in FormInit.
void TKosztJednOdn::FormCreate() {
    SetCaption("Parametry ekonomiczno-techniczne");
    SetBorderIcons(0);
    SetFixedWidth(280);
    SetFixedHeight(300);
    hb->SetBtnWidth(80);
    hb->SetHelpButton(false);
    hb->SetTextAccept("");
    hb->SetTextCancel("Zamknij");
    auto* panel = new TPanelEx(pFrame);
    panel->SetBevelOuter(bvNone);
    SetAlign(panel, alClient);
    UtworzPrzyciski(panel);
    UtworzSiatke(panel);
    // Buttons and hint depend on whether the grid or the editor is in use, so they are refreshed
    // when the focus arrives at a widget of this window.
    fokus_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* nowy) {
        if (nowy && isAncestorOf(nowy)) OdswiezPrzyciski();
    });
}

void TKosztJednOdn::UtworzPrzyciski(QWidget* panel) {
    QWidget* pasek = KitPanel(panel);
    pasek->setFixedHeight(36);
    SetAlign(pasek, alTop);
    int x = 2;
    // Lays the buttons from left to right with a gap of 1: the first at 2 with width 54 puts the
    // second at 57, and the third lands at 108.
    auto przycisk = [&](const std::string& opis, TLurBtnTyp typ, int szer, std::function<void()> akcja) {
        auto* b = new TLurBtn(pasek);
        b->SetOpis(opis);
        b->SetTyp(typ);
        // A button taking the focus would make the editor's OnExit cancel the edit, and a click on
        // "Wybór" would lose the row being edited.
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(x, 2, szer, 32);
        x += szer + 1;
        b->OnClick = [akcja](QObject*) { akcja(); };
        return b;
    };
    bPopraw = przycisk("Popraw", sbEnter, 54, [this] { Popraw(); });
    bDodaj = przycisk("Dodaj", sbF7, 50, [this] { Dodaj(); });
    bUsun = przycisk("Usuń"_cp, sbF8, 50, [this] { Usun(); });
    bPrzerzut = przycisk("Przerzut", sbF11, 60, [this] { Przerzut(); });
    bPrzerzut->setToolTip(ToQ("F11 - Przerzut pozycji do kosztorysu"));
    bWybor = przycisk("Wybór"_cp, sbF4, 50, [this] { Wybor(); });
}

void TKosztJednOdn::UtworzSiatke(QWidget* panel) {
    hdr = new TGridHeader(panel);
    hdr->setFixedHeight(20);
    SetAlign(hdr, alTop);
    grid = new TLurGrid(panel);
    SetAlign(grid, alClient);
    grid->SetColCount(3);
    grid->SetRowCount(1);
    for (int k = 0; k < 3; ++k) grid->SetColWidths(k, kKolumny[k]);
    // The name (internal letter code, exponents kept) and the quantity are drawn here.
    grid->SetColsAlignment("L");
    grid->OnDrawCell = [this](QObject*, QPainter& c, int kol, int wiersz, QRect r, TGridDrawState) {
        // The code column is left to the grid's own drawing.
        if (kol == 0) return;
        c.fillRect(r, c.brush());
        const std::string& t = grid->Cells(kol, wiersz);
        c.drawText(r.adjusted(2, 0, -3, 0), Qt::AlignVCenter | (kol == 2 ? Qt::AlignRight : Qt::AlignLeft),
                   kol == 1 ? ToQKodWewn(t) : ToQ(t));
    };
    grid->SetOptions(grid->Options() | goRowSelect);
    grid->SetScrollBars(ssVertical);
    grid->SetSelColor(kZaznaczenie);
    hdr->SetGrid(grid);
    hdr->SetColumns({"_Jednostka odniesienia", "", "Ilość"_cp});
    UtworzEdytor(panel);
    UtworzListeJednostek(panel);
}

// The row editor: the unit's code (F4 chooses from the list), its name as the grid shows it,
// the quantity.
void TKosztJednOdn::UtworzEdytor(QWidget* panel) {
    editor = new TLurGridEdit(panel);
    editor->SetGrid(grid);
    editor->SetOpisPol({"T M x 999;0;_", "N T", "T L - 7 3"});
    editor->hide();
    // Field 1 is not typed in: it shows the name that SprawdzKod found for the code. Drawn by hand
    // because the name is in the internal letter code.
    editor->OnPaintBefore = [this](QObject*, QPainter& c, int pole, QRect r, int, int, bool& domyslnie) {
        if (pole != 1) return;
        domyslnie = false;
        c.fillRect(r, ToQColor(editor->Colors.Background));
        c.setPen(ToQColor(editor->Colors.Text));
        c.drawText(r.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, ToQKodWewn(editor->WartosciPol()[1]));
    };
    editor->OnFieldEnter = [this](QObject*) { OdswiezPrzyciski(); };
    editor->OnFieldExit = [this](QObject*) {
        // Just a forward step out of the code field is checked, so the user can still back out of
        // a row with an unknown code.
        if (editor->ActiveField == 0 && editor->WentForward && !SprawdzKod()) editor->FieldRejected = true;
    };
    editor->OnAccept = [this](QObject*) { AkceptujEdytor(); };
    editor->OnCancel = [this](QObject*) { AnulujEdytor(); };
    editor->OnExit = [this](QObject*) {
        // Leaving the editor drops the edit, except when the unit list has taken the keyboard;
        // Wybor relies on this exception.
        if (!lbJM->isVisible()) editor->Cancel();
    };
    editor->OnKeyDown = [this](QObject*, int& key, TShiftState shift) {
        if (key == Qt::Key_F4 && !shift && editor->ActiveField == 0) {
            key = 0;
            Wybor();
        }
    };
}

// The list of units a code is chosen from; the choice goes into the editor's code field.
void TKosztJednOdn::UtworzListeJednostek(QWidget* panel) {
    lbJM = new TLurListBox(panel);
    lbJM->CharCount = 3;
    lbJM->KodWewnetrzny = true;
    lbJM->hide();
    lbJM->OnAccept = [this](QObject*) {
        const std::string kod = lbJM->GetSelectedKey();
        lbJM->hide();
        // The code goes in twice: as the stored value of the field and, once editing has started
        // again, as the text of the open field.
        editor->SetFieldValue(0, kod);
        editor->StartEdit();
        editor->SetEditText(kod);
        if (TCustomLurEdit* e = editor->FieldEditor()) e->Leave(true, true);
    };
    lbJM->OnCancel = [this](QObject*) {
        lbJM->hide();
        // Goes back to the code field without changing the code.
        editor->StartEdit();
    };
}

void TKosztJednOdn::FormInit() {
    repaint();
    WypelnijSiatke();
    std::vector<TPozycjaJednostki> lista;
    ListaJednostek(lista, "");
    std::vector<std::string> linie;
    // The names keep the internal code: code page 1250 has no superscript for m² and m³.
    for (const TPozycjaJednostki& p : lista) linie.push_back(p.Tekst);
    lbJM->SetItems(linie);
    // Opened after the grid and the list are filled, so a failure while filling them leaves no
    // undo step behind.
    nawias_ = std::make_unique<TNawias>(*WermatMgr);
    grid->setFocus();
    OdswiezPrzyciski();
}

void TKosztJednOdn::WypelnijSiatke() {
    const TJednOdnies& j = Jednostki();
    // Unit 0 is the main one and is not included in GetCount(): with a count of 2 the rows are 0,
    // 1 and 2. Row numbers equal unit indexes, which deleting, accepting and "Przerzut" depend on.
    // With a count of 0 one row remains.
    grid->SetRowCount(j.GetCount() + 1);
    for (int n = 0; n <= j.GetCount(); ++n) {
        const std::string kod = j.getSJMx(n);
        // A unit without a code shows a blank row instead of a quantity of zero.
        const bool pusty = Trim(kod).empty();
        grid->SetCells(0, n, kod);
        grid->SetCells(1, n, pusty ? std::string() : j.getNazwaJMx(n));
        grid->SetCells(2, n, pusty ? std::string() : FixStr3(j.getIloscx(n)));
    }
    grid->InvalidateGrid();
}

// ------------------------------------------------------------------------------ looks

void TKosztJednOdn::OdswiezPrzyciski() {
    // Focus and activation events can arrive before UtworzSiatke has made the grid.
    if (!grid) return;
    // A single row with a blank code means there are no units yet, so just adding is possible.
    const bool v = grid->RowCount() > 1 || !Trim(grid->Cells(0, 0)).empty();
    const bool edycja = editor->Editing();
    for (TLurBtn* b : {bPopraw, bUsun, bPrzerzut}) b->setEnabled(v && !edycja);
    bDodaj->setEnabled(!edycja);
    bWybor->setEnabled(edycja && editor->ActiveField == 0);
    if (edycja && editor->ActiveField == 0) hb->ShowInfo("Symbol JM  (F4-Wybór)"_cp);
    else if (edycja) hb->ShowInfo("Ilość jednostek"_cp);
    else hb->ShowInfo(v ? "F11 - Przerzut" : "F7 - Dodaj");
}

void TKosztJednOdn::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    if (!grid || !Active()) return;
    OdswiezPrzyciski();
    // On return to the window the keyboard goes to the grid, unless a row edit or the unit list is
    // still open.
    if (!editor->Editing() && !lbJM->isVisible()) grid->setFocus();
}

// ------------------------------------------------------------------------------ actions

void TKosztJednOdn::Edytuj(int wiersz, bool nowy) {
    std::vector<std::string> wartosci;
    // Read before a row is inserted, so a new unit starts with the values of the row it is added
    // after.
    for (int k = 0; k < 3; ++k) wartosci.push_back(grid->Cells(k, grid->Row()));
    if (wiersz != grid->Row()) {
        grid->InsertRow(wiersz);
        grid->SetRow(wiersz);
    }
    // Measured after the insertion, when the edited row has its final position.
    const QRect r = ToQRect(grid->CellRect(0, wiersz));
    editor->setGeometry(grid->x() + grid->BorderOffset() - 1, grid->y() + grid->BorderOffset() + r.top() - 1,
                        kKolumny[0] + kKolumny[1] + kKolumny[2] + 5, r.height() + 2);
    // Kept because accepting and cancelling must act on this row even if the grid's current row
    // has changed.
    wierszEdycji_ = wiersz;
    editor->SetWartosciPol(wartosci);
    editor->SetNewRowMode(nowy);
    editor->ActiveField = 0;
    editor->StartEdit();
    OdswiezPrzyciski();
}

void TKosztJednOdn::Popraw() {
    if (!editor->Editing()) Edytuj(grid->Row(), false);
}

void TKosztJednOdn::Dodaj() {
    if (editor->Editing()) return;
    // The blank row of an empty list is filled in place as unit 0. Otherwise the new unit goes
    // below the current one: from row 2 it opens row 3.
    if (grid->RowCount() == 1 && Trim(grid->Cells(0, 0)).empty()) return Edytuj(0, true);
    Edytuj(grid->Row() + 1, true);
}

bool TKosztJednOdn::SprawdzKod() {
    const std::string kod = Trim(editor->WartosciPol()[0]);
    if (JednostkaNieznana(kod)) {
        editor->SetFieldError(" ");
        // Not opened directly, since the field is still in the middle of leaving and OnFieldExit
        // has yet to reject the step.
        OtworzPoKlawiszu(this, [this] { Wybor(); });
        return false;
    }
    // Fills the painted name field, so the name follows the code before the quantity is typed.
    editor->SetFieldValue(1, NazwaJednostki(kod));
    return true;
}

// The grid's current row may have moved while the unit list had the keyboard: the edited row
// is the one the editor was opened on.
void TKosztJednOdn::AkceptujEdytor() {
    const int wiersz = wierszEdycji_;
    TJednOdnies& j = Jednostki();
    // Unit 0 already has its place, so a first unit is just written into it; a later one needs a
    // new place at its row before its code and quantity are set.
    if (editor->NewRowMode() && wiersz > 0) j.DodajJednostke(wiersz);
    j.setSJMx(wiersz, Trim(editor->WartosciPol()[0]));
    // A quantity that is empty or not a number is stored as 0.
    j.setIloscx(wiersz, StrToFloatOrZero(Trim(editor->WartosciPol()[2])));
    WypelnijSiatke();
    // The refill comes from the estimate and not from the editor; the accepted row is then made
    // current again.
    grid->SetRow(wiersz);
    OdswiezPrzyciski();
}

void TKosztJednOdn::AnulujEdytor() {
    // Until it is accepted, a new unit exists as a grid row alone, so removing that row undoes it.
    // Row 0 was never inserted and stays, and an edit of an existing unit has nothing to remove.
    if (editor->NewRowMode() && wierszEdycji_ > 0 && wierszEdycji_ < grid->RowCount()) {
        grid->SetRow(wierszEdycji_);
        grid->DeleteCurrentRow();
    }
    OdswiezPrzyciski();
}

void TKosztJednOdn::Wybor() {
    if (!editor->Editing() || editor->ActiveField != 0) return;
    // While the field is open its text may not have reached the stored values yet, so what was
    // typed is taken from the field itself.
    const std::string typed = editor->FieldEditor() ? editor->GetEditText() : editor->WartosciPol()[0];
    lbJM->setGeometry(editor->x() + 2, editor->y() + editor->height(), 160, 150);
    lbJM->LocateText(Trim(typed));
    // Shown before it takes the focus: the editor's OnExit looks at the list's visibility to
    // decide whether to cancel the edit.
    lbJM->show();
    lbJM->raise();
    lbJM->setFocus();
    OdswiezPrzyciski();
}

void TKosztJednOdn::Usun() {
    // The disabled button also stands for the empty list, where there is nothing to delete.
    if (editor->Editing() || !bUsun->isEnabled()) return;
    if (!PotwierdzUsuniecie(*grid, "Czy usunąć jednostkę ?"_cp)) return;
    Jednostki().UsunJednostke(grid->Row());
    WypelnijSiatke();
    OdswiezPrzyciski();
}

void TKosztJednOdn::Przerzut() {
    if (editor->Editing() || !bPrzerzut->isEnabled()) return;
    // Row 0 is the main unit already, so nothing is set for it; the window closes either way.
    if (grid->Row() > 0) Jednostki().UstawGlowna(grid->Row());
    close();
}

void TKosztJednOdn::FormKeyDown(int& key, TShiftState shift) {
    // Plain keys pressed in the grid are handled here; with Shift, Alt or Ctrl, or with the focus
    // elsewhere, the base form gets them.
    if (grid->hasFocus() && !(shift & (ssShift | ssAlt | ssCtrl))) {
        TLurBtn* b = nullptr;
        switch (key) {
            case Qt::Key_Return:
            case Qt::Key_Enter: b = bPopraw; break;
            case Qt::Key_F7: b = bDodaj; break;
            case Qt::Key_F8: b = bUsun; break;
            case Qt::Key_F11: b = bPrzerzut; break;
            case Qt::Key_Escape:
                key = 0;
                close();
                return;
            default: break;
        }
        if (b) {
            // Zeroed so the key counts as used and is not handled a second time.
            key = 0;
            b->PerformClick();
            return;
        }
    }
    TLurForm::FormKeyDown(key, shift);
}

void TKosztJednOdn::hbCancel(QObject*) {
    // The hint bar sees Esc before the field: a new unit's quantity goes back to its code.
    if (editor->Editing()) return editor->Esc();
    close();
}

}  // namespace lurax
