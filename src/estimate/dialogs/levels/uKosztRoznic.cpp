// TKosztRoznic: the grid of groups and items, the row editor, restore and expand.
#include "estimate/dialogs/levels/uKosztRoznic.h"

#include "core/CpLiteral.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Liczby.h"
#include "engine/WermatMgr.h"
#include "estimate/dialogs/levels/uKosztPoziomy.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/KitControls.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurLiczba.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"
#include "estimate/qt/uKosztorys_Uslugi.h"

#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <any>

namespace lurax {

namespace {

// Pixels: the row height, which UstawWysokosc multiplies by the row count, then the width of one
// rate column and of the single amount column, between which UstawKolumny chooses.
constexpr int kWiersz = 21, kKolumnaStawki = 50, kKolumnaKwoty = 100;

// Reads a typed number leniently: commas become points and spaces go, so "1 234,5" reaches stold
// as "1234.5". Empty text, or text stold cannot read, gives 0 instead of an exception.
Extended Liczba(const std::string& tekst) {
    std::string s = tekst;
    for (char& c : s)
        if (c == ',') c = '.';
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    try {
        return s.empty() ? 0 : std::stold(s);
    } catch (...) {
        return 0;
    }
}

}  // namespace

TKosztRoznic::TKosztRoznic(TWermatMgr& mgr, int rodzaj, int temat)
    : mgr_(mgr),
      model_(std::make_unique<TRoznicowanie>(TUchwytKosztorysu(mgr, TUchwytKosztorysu::TRodzaj::Tymczasowy), rodzaj,
                                             temat)) {}

TKosztRoznic::~TKosztRoznic() = default;

// Makes the widgets only. Captions, columns and rows wait for FormInit, which asks the model for
// them.
void TKosztRoznic::FormCreate() {
    SetMinWidth(600);
    SetMinHeight(200);
    hb->SetTextAccept("");
    hb->SetTextCancel("Zamknij");
    pPrzyciski = new TPanelEx(pFrame);
    pPrzyciski->resize(600, 30);
    SetAlign(pPrzyciski, alTop);
    btnPrzywroc = KitButton(pPrzyciski, "", "F10");
    btnRozwin = KitButton(pPrzyciski, "Zwiń grupy"_cp, "*");
    QObject::connect(btnPrzywroc, &QPushButton::clicked, this, [this] { btnPrzywrocClick(); });
    QObject::connect(btnRozwin, &QPushButton::clicked, this, [this] { btnRozwinClick(); });
    ZbudujSiatkeRoznic();
    ZbudujEdytorRoznic();
}

// Groups bold in the estimate's group colour, items in its item colour; numbers at the right.
void TKosztRoznic::ZbudujSiatkeRoznic() {
    gridhdr = new TGridHeader(pFrame);
    gridhdr->setFixedHeight(22);
    SetAlign(gridhdr, alTop);
    grid = new TLurGrid(pFrame);
    SetAlign(grid, alClient);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    grid->SetDefaultRowHeight(kWiersz);
    gridhdr->SetGrid(grid);
    gridhdr->SetColor(clNavy);
    gridhdr->SetTextColor(clWhite);
    // The grid keeps one row even when the model has none, so the row number is tested against the
    // list before it is used as an index; a row past the end is painted in the item colour.
    grid->OnDrawCell = [this](QObject*, QPainter& c, int kol, int wiersz, QRect r, TGridDrawState stan) {
        const auto& w = model_->Wiersze();
        const bool grupa = wiersz < static_cast<int>(w.size()) && !w[wiersz].Pozycja;
        const TKoloryKosztorysu kolory = UslugiKosztorysu().Kolory ? UslugiKosztorysu().Kolory() : TKoloryKosztorysu{};
        c.fillRect(r, stan & gdSelected ? QColor(ToQColor(clHighlight))
                                        : QColor(ToQColor(grupa ? kolory.bcGrupy : kolory.bcPozycje)));
        c.setFont(VclFont("Courier New", 13, grupa ? 1 : 0));
        c.setPen(stan & gdSelected ? QColor(ToQColor(clHighlightText)) : QColor(Qt::black));
        const QString t = ToQ(model_->Komorka(kol, wiersz));
        // Columns from 2 hold rates or amounts and align right, as does column 0 of an item;
        // column 0 of a group and the names stay left.
        const bool liczba = kol >= 2 || (kol == 0 && wiersz < static_cast<int>(w.size()) && w[wiersz].Pozycja);
        c.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignVCenter | (liczba ? Qt::AlignRight : Qt::AlignLeft), t);
    };
    grid->OnSelectCell = [this](QObject*, int, int, bool&) { DodajPolozenie(); };
    grid->OnKeyDown = [this](QObject*, int& key, TShiftState shift) { gridKeyDown(key, shift); };
    // The 2 stands for the one-pixel lines after columns 0 and 1. The row editor below adds 3,
    // because PolozEdytor sets it one pixel further left than the cells.
    grid->OnMouseDown = [this](QObject*, Qt::MouseButton, TShiftState, int x, int) {
        ZapamietajPole(x, grid->ColWidths(0) + grid->ColWidths(1) + 2);
    };
}

// UstawKolumny gives every value column the same width, so a division finds the field: with
// 50-pixel rates a press 60 pixels right of `lewa` gives 60 / 51 + 2 = 3, the second rate. A press
// left of the rates remembers no field but still asks for the editor to be placed.
void TKosztRoznic::ZapamietajPole(int x, int lewa) {
    if (x > lewa && grid->ColCount() > 2) polePoMyszy_ = (x - lewa) / (grid->ColWidths(2) + 1) + 2;
    DodajPolozenie();
}

// A typed value goes into the model at once; Enter moves to the next row.
void TKosztRoznic::ZbudujEdytorRoznic() {
    gridedit = new TLurGridEdit(pFrame);
    gridedit->SetGrid(grid);
    gridedit->hide();
    gridedit->OnFieldEnter = [this](QObject*) { hb->SetTextCenter(model_->Podpowiedz(gridedit->ActiveField)); };
    gridedit->OnFieldExit = [this](QObject*) {
        const int pole = gridedit->ActiveField;
        // A field that was only passed through writes nothing, so its value is not put through
        // Liczba and back.
        if (!gridedit->FieldEditor() || !gridedit->FieldEditor()->Modified()) return;
        // Into the row the editor stands on: a click on another row has moved the grid already.
        model_->UstawWartosc(pole, wierszEdytora_, Liczba(gridedit->GetEditText()));
        // Every row that follows the edited one shows the new rate: the whole grid is painted
        // again (the grid's own update would paint only its frame).
        grid->InvalidateGrid();
    };
    // Enter on the last row has no next row to go to, so the editor is just placed there again.
    // The flag is up while ZamknijEdycje ends the edit, and then the row must not move.
    gridedit->OnAccept = [this](QObject*) {
        if (zamykaEdycje_) return;
        if (grid->Row() >= grid->RowCount() - 1) DodajPolozenie();
        else {
            grid->SetRow(grid->Row() + 1);
            DodajPolozenie();
        }
    };
    gridedit->OnCancel = [this](QObject*) { close(); };
    // A click elsewhere in the window takes the keyboard from the rate: the row stays open, and
    // the click places the editor anew.
    gridedit->OnExit = [](QObject*) {};
    gridedit->OnKeyDown = [this](QObject*, int& key, TShiftState shift) { grideditKeyDown(key, shift); };
    gridedit->OnMouseDown = [this](QObject*, Qt::MouseButton, TShiftState, int x, int) {
        ZapamietajPole(x, grid->ColWidths(0) + grid->ColWidths(1) + 3);
    };
    gridedit->OnEditCreate = [this](QObject*, TCustomLurEdit* e) {
        // An offer or investor rate takes no calculator: "*" there folds the groups.
        if (auto* l = dynamic_cast<TLurLiczba*>(e); l && model_->Rodzaj() != 0) l->JestKalkulator = false;
    };
}

// The order matters: the header and the editor need their columns before Wypelnij sets widths and
// queues the editor, and UstawWysokosc needs the row count that Wypelnij brings.
void TKosztRoznic::FormInit() {
    TRoznicowanie& m = *model_;
    SetCaption(m.Tytul());
    const bool przyciski = !m.TrybKwot();
    pPrzyciski->setVisible(przyciski);
    btnPrzywroc->setText(ToQ(m.TekstPrzywroc() + "  (F10)"));
    // The width follows the label, which comes from the model. The second button is placed from
    // this one's right edge, so it has to come after.
    btnPrzywroc->setGeometry(4, 4, btnPrzywroc->fontMetrics().horizontalAdvance(btnPrzywroc->text()) + 43, 22);
    btnRozwin->setVisible(m.Rodzaj() != 0);
    btnRozwin->setGeometry(btnPrzywroc->geometry().right() + 7, 4, 110, 22);
    // Both lists keep the grid's column order, so field n of the editor lies on column n. Outside
    // the amounts mode each character of Kolumny() makes one rate column headed by it: three
    // characters give five columns in all.
    std::vector<std::string> naglowki = {"LP", "Nazwa"}, opisy = {"N T", "N T"};
    if (m.TrybKwot()) {
        naglowki.push_back("Kwota");
        opisy.push_back("T L + 8 2");
    } else {
        for (char c : m.Kolumny()) {
            naglowki.emplace_back(1, c);
            opisy.push_back("T L + 3 1");
        }
    }
    gridhdr->SetColumns(naglowki);
    gridedit->SetOpisPol(opisy);
    Wypelnij();
    UstawWysokosc();
    grid->setFocus();
    DodajPolozenie();
}

// Rebuilds the model's rows and then fits the grid to them. The grid gets at least one row, so its
// RowCount can exceed the model's list; PolozEdytor therefore tests against the list and hides the
// editor when there is nothing to edit.
void TKosztRoznic::Wypelnij() {
    TRoznicowanie& m = *model_;
    m.Wypelnij();
    const int wartosci = m.TrybKwot() ? 1 : static_cast<int>(m.Kolumny().size());
    grid->SetColCount(2 + wartosci);
    grid->SetRowCount(std::max<int>(1, static_cast<int>(m.Wiersze().size())));
    FormResize();
    grid->InvalidateGrid();
    DodajPolozenie();
}

void TKosztRoznic::FormResize() {
    TLurForm::FormResize();
    UstawKolumny();
    DodajPolozenie();
}

// Needs the column count set already, as it works out the number of value columns from it. The
// guard lets a resize through that comes before FormCreate has made the grid.
void TKosztRoznic::UstawKolumny() {
    if (!grid || !model_) return;
    const TRoznicowanie& m = *model_;
    const int lp = m.SzerokoscLP();
    const int kol = m.TrybKwot() ? kKolumnaKwoty : kKolumnaStawki;
    const int wartosci = grid->ColCount() - 2;
    grid->SetColWidths(0, lp);
    for (int i = 0; i < wartosci; ++i) grid->SetColWidths(2 + i, kol);
    // The name takes what the other columns leave, but at least 60. With 600 pixels for the rows,
    // an LP of 40 and three rates: 600 - 40 - 3 * 51 - 6 = 401.
    grid->SetColWidths(1, std::max(60, SzerokoscWierszy() - lp - wartosci * (kol + 1) - 6));
    for (int i = 0; i < grid->ColCount(); ++i) gridhdr->SetColWidth(i, grid->ColWidths(i));
}

int TKosztRoznic::SzerokoscWierszy() const {
    const QScrollBar* pasek = grid->verticalScrollBar();
    return grid->width() - (pasek->isVisible() ? pasek->width() : 0);
}

// Makes the window as tall as its rows: ten rows take 10 * 21 + 31 = 241 pixels, plus the bars
// and, while visible, the button panel. The first call centres the window at a width of 800; later
// ones keep its place and width and then bring it back inside the client area.
void TKosztRoznic::UstawWysokosc() {
    const int wiersze = std::max<int>(1, static_cast<int>(model_->Wiersze().size()));
    const int h = wiersze * kWiersz + 31 + (pPrzyciski->isVisible() ? pPrzyciski->height() : 0) + gridhdr->height() +
                  hb->height() + pCaption->height();
    if (ulozone_) {
        SetBounds(x(), y(), width(), h);
        KeepInClient();
    } else {
        CenterWindow(800, h);
        ulozone_ = true;
    }
}

void TKosztRoznic::DodajPolozenie() {
    // Once per batch of row changes, after the grid has moved.
    if (polozenieCzeka_) return;
    polozenieCzeka_ = true;
    // The call runs when control is back in the event loop, and is dropped if the window is
    // destroyed first. The flag falls before the work, so a request made during the placing queues
    // a new one. Columns are set again because the scroll bar may have come or gone since.
    QTimer::singleShot(0, this, [this] {
        polozenieCzeka_ = false;
        UstawKolumny();
        PolozEdytor();
    });
}

// The open edit is closed first, while wierszEdytora_ still names the row it was typed in.
void TKosztRoznic::PolozEdytor() {
    ZamknijEdycje();
    const int wiersz = grid->Row();
    if (wiersz < 0 || wiersz >= static_cast<int>(model_->Wiersze().size())) {
        gridedit->hide();
        return;
    }
    std::vector<std::string> wartosci = {model_->Komorka(0, wiersz), model_->Komorka(1, wiersz)};
    // The value fields get the text of Wartosc, not that of Komorka, which the grid paints.
    for (int k = 2; k < grid->ColCount(); ++k) wartosci.push_back(model_->Wartosc(k, wiersz));
    gridedit->SetWartosciPol(wartosci);
    // Rows lie one pixel more than their height apart: with a height of 21, row 5 under a top row
    // of 3 starts 2 * 22 = 44 pixels below the border. The editor reaches one pixel above and
    // below the row.
    const int top = grid->BorderOffset() + (wiersz - grid->TopRow()) * (grid->DefaultRowHeight() + 1);
    gridedit->setGeometry(grid->x() + grid->BorderOffset() - 1, grid->y() + top - 1, SzerokoscWierszy() - 2,
                          grid->DefaultRowHeight() + 2);
    gridedit->show();
    gridedit->raise();
    // A field remembered from a mouse press wins once and is then forgotten. Otherwise the editor
    // stays in the field it had, though not before 2, as LP and the name are not edited.
    gridedit->ActiveField = polePoMyszy_ >= 2 ? polePoMyszy_ : std::max(2, gridedit->ActiveField);
    gridedit->NextField = gridedit->ActiveField;
    polePoMyszy_ = -1;
    // Set before the edit starts, since OnFieldExit stores the typed value in this row.
    wierszEdytora_ = wiersz;
    gridedit->StartEdit();
}

void TKosztRoznic::ZamknijEdycje() {
    if (!gridedit->Editing()) return;
    // The rollback lowers the flag even if Accept throws; left up, it would stop Enter from moving
    // on.
    const QScopedValueRollback zamyka(zamykaEdycje_, true);
    gridedit->Accept();
}

// Takes over the keys that change the row or act on the window; the rest stay with the editor,
// among them Home and End without Ctrl. The key is copied and zeroed, which marks it as used.
void TKosztRoznic::grideditKeyDown(int& key, TShiftState shift) {
    const bool ctrlSam = shift == ssCtrl;
    const bool doSiatki = key == Qt::Key_Escape || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
                          key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_F6 || key == Qt::Key_F10 ||
                          key == Qt::Key_Asterisk || ((key == Qt::Key_Home || key == Qt::Key_End) && ctrlSam);
    if (!doSiatki) return;
    int k = key;
    key = 0;
    // The typed value is stored before the row moves, the groups fold or the window closes.
    ZamknijEdycje();
    if (k == Qt::Key_Escape) return close(), void();
    if (k == Qt::Key_F10) return btnPrzywrocClick();
    if (k == Qt::Key_Asterisk) return btnRozwinClick();
    int wiersz = grid->Row();
    const int ostatni = grid->RowCount() - 1;
    if (k == Qt::Key_Up) --wiersz;
    else if (k == Qt::Key_Down) ++wiersz;
    else if (k == Qt::Key_PageUp) wiersz -= grid->VisibleRowCount();
    else if (k == Qt::Key_PageDown) wiersz += grid->VisibleRowCount();
    else if (k == Qt::Key_Home) wiersz = 0;
    else if (k == Qt::Key_End) wiersz = ostatni;
    // Jumps past either end stop at it: Page Down from row 8 of 10 with five visible asks for 13
    // and lands on 9.
    grid->SetRow(std::clamp(wiersz, 0, ostatni));
    DodajPolozenie();
}

// For the time the grid itself has the keyboard. Keys not listed, the arrows among them, go on to
// the grid with `key` untouched.
void TKosztRoznic::gridKeyDown(int& key, TShiftState shift) {
    if (shift & (ssAlt | ssCtrl | ssShift)) return;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: DodajPolozenie(); break;
        case Qt::Key_Escape: close(); break;
        case Qt::Key_Asterisk: btnRozwinClick(); break;
        case Qt::Key_F10: btnPrzywrocClick(); break;
        default: return;
    }
    key = 0;
}

void TKosztRoznic::btnRozwinClick() {
    // The "*" key comes here as well as the button, so hiding the button is not enough to rule out
    // these two cases.
    if (model_->Rodzaj() == 0 || model_->TrybKwot()) return;
    // Folding renumbers the rows, so the open edit has to be stored while wierszEdytora_ is still
    // right.
    ZamknijEdycje();
    model_->PrzelaczGrupy();
    btnRozwin->setText(ToQ(model_->GrupyTylko() ? "Rozwiń grupy"_cp : "Zwiń grupy"_cp));
    Wypelnij();
    UstawWysokosc();
}

void TKosztRoznic::btnPrzywrocClick() {
    TBusyCursorScope busy;
    // A value still being typed is stored before the restore, so it cannot land on top of the
    // restored ones afterwards.
    ZamknijEdycje();
    model_->Przywroc();
    grid->InvalidateGrid();
    DodajPolozenie();
}

void TKosztRoznic::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    // A window that is inactive or blocked must not pull the keyboard to itself.
    if (!grid || !Active() || Blocked()) return;
    grid->setFocus();
    DodajPolozenie();
}

void TKosztRoznic::hbCancel(QObject*) { close(); }

void TKosztRoznic::FormClose(TCloseAction& action) {
    TLurForm::FormClose(action);
    // Closing does not discard the field being typed: it goes into the model first. In the amounts
    // mode the model is then closed before PoKwotach tells the opener, so the order of these calls
    // matters.
    ZamknijEdycje();
    if (!model_->TrybKwot()) return;
    model_->Zamknij();
    if (PoKwotach) PoKwotach();
}

void RejestrujOknoRoznic() {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        auto* poziomy = dynamic_cast<TKosztPoziomy*>(z.Zrodlo);
        // The cast gives null unless the request holds exactly a pair of ints, `rodzaj` and
        // `temat`. Without it, a levels window as the source or that window's manager, no window
        // is made.
        const auto* dane = std::any_cast<std::pair<int, int>>(&z.Dane);
        if (!poziomy || !dane || !poziomy->Edycja().Mgr()) return nullptr;
        auto* f = TLurForm::Create<TKosztRoznic>(poziomy, *poziomy->Edycja().Mgr(), dane->first, dane->second);
        // Turns null when the levels window is destroyed, which can happen before the posted call
        // runs; hence the test inside it.
        QPointer<TKosztPoziomy> wlasciciel(poziomy);
        // Posted, as the levels window takes the amounts after this window has gone.
        f->PoKwotach = [wlasciciel] {
            QTimer::singleShot(0, wlasciciel.data(), [wlasciciel] {
                if (wlasciciel) wlasciciel->PoRoznicowaniu();
            });
        };
        f->show();
        return f;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TKosztRoznic*>(f) != nullptr; };
    WindowFactory().Zarejestruj("TKosztRoznic", k);
}

}  // namespace lurax
