// TWki's table face: the grid of the open table as a tree with its sum row, the column
// widths, painting, the mouse and the keys, and the rows added, edited, deleted, expanded.
#include "wki/qt/uWki.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/platform/ext_Czcionki.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"
#include "wki/WkiKolumny.h"
#include "wki/qt/WkiEdytorSiatki.h"
#include "wki/qt/WkiRysuj.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>

#include <algorithm>
#include <utility>

namespace lurax {

namespace {

void DodajWidoczne(TWkiWiersze& lista, std::vector<TWkiWiersz*>& wynik) {
    for (int i = 0; i < lista.Count(); ++i) {
        TWkiWiersz& w = lista.Wiersz(i);
        wynik.push_back(&w);
        if (w.Rozwiniety()) DodajWidoczne(w.Podwiersze(), wynik);
    }
}

}  // namespace

void TWki::BudujTabele() {
    BudujPrzyciskiTabeli();
    BudujSiatkeTabeli();
    PodlaczSiatkeTabeli();
    BudujEdytorTabeli();
}

void TWki::BudujPrzyciskiTabeli() {
    pBtnsTabela = new TPanelEx(pTabela);
    pBtnsTabela->SetBevelOuter(bvNone);
    pBtnsTabela->resize(100, 34);
    SetAlign(pBtnsTabela, alTop);
    bTabPopraw = PrzyciskWki(pBtnsTabela, "Popraw", sbEnter, 4, 82, [this] { PoprawWiersz(); });
    bTabDodaj = PrzyciskWki(pBtnsTabela, "Dodaj", sbF7, 88, 70, [this] { DodajWiersz(0); });
    bTabUsun = PrzyciskWki(pBtnsTabela, "Usuń"_cp, sbF8, 160, 66, [this] { UsunWiersz(); });
    bTabRozwin = PrzyciskWki(pBtnsTabela, "Rozwiń"_cp, sbPusty, 228, 78, [this] { RozwinWszystko(); });
    bTabNazwy = PrzyciskWki(pBtnsTabela, "Nazwy", sbF12, 308, 70, [this] { PokazNazwy(false); });
    bTabKolumny = PrzyciskWki(pBtnsTabela, "Kolumny", sbF11, 380, 80, [this] { PokazKolumny(); });
    bTabDokop = PrzyciskWki(pBtnsTabela, "Dokop.", sbF9, 462, 70, [this] {
        if (Uslugi().WyborMenu) {
            if (QAction* a = Uslugi().WyborMenu(mDokop)) Dokopiuj(a);
            return;
        }
        mDokop->popup(bTabDokop->mapToGlobal(QPoint(0, bTabDokop->height())));
    });
    bTabWybor = PrzyciskWki(pBtnsTabela, "Wybór"_cp, sbF4, 534, 68, [this] {
        if (Edycja() && edytowany_ && !edytowany_->Komorka(editor->ActiveField).PodpowiedzF4().empty()) {
            if (TCustomLurEdit* e = editor->FieldEditor()) KlawiszPoKlawiszu(e, Qt::Key_F4);
            return;
        }
        if (!Edycja() && Uslugi().InnaInwestycja) Uslugi().InnaInwestycja(this);
    });
    pInfoZazn = new TPanelEx(pBtnsTabela);
    pInfoZazn->setObjectName("pInfoZazn");
    bTabDokop->setObjectName("bTabDokop");
    bTabWybor->setObjectName("bTabWybor");
    pInfoZazn->SetBevelOuter(bvNone);
    pInfoZazn->SetColor(clYellow);
    pInfoZazn->resize(230, 34);
    SetAlign(pInfoZazn, alRight);
    lblInfoZazn = KitLabel(pInfoZazn, "", VclFont("MS Sans Serif", 11), clBlack);
    lblInfoZazn->setGeometry(4, 1, 224, 32);
    pInfoZazn->hide();
}

void TWki::BudujSiatkeTabeli() {
    pGridTabela = new TPanelEx(pTabela);
    pGridTabela->SetBevelOuter(bvNone);
    SetAlign(pGridTabela, alClient);
    hdrTabela = new TGridHeader(pGridTabela);
    hdrTabela->resize(100, 34);
    SetAlign(hdrTabela, alTop);
    gridTabela = new TLurGrid(pGridTabela);
    SetAlign(gridTabela, alClient);
    gridTabela->SetFixedRows(0);
    gridTabela->SetFixedCols(0);
    gridTabela->SetDefaultRowHeight(20);
    gridTabela->SetOptions(goRowSelect | goVertLine | goHorzLine | goAlwaysShowSelection);
    hdrTabela->SetGrid(gridTabela);
}

void TWki::PodlaczSiatkeTabeli() {
    hdrTabela->OnColSizeStop = [this](QObject*, int col) {
        if (col < 0 || col >= Tabela->Kolumny.Count()) return;
        Tabela->Kolumny.Kolumna(col).Szerokosc = gridTabela->ColWidths(col);
        UstawSzerokosci();
    };
    hdrTabela->OnDblClick = [this](QObject*) {
        const int col = hdrTabela->ColAt(hdrTabela->mapFromGlobal(QCursor::pos()).x());
        if (col < 0 || col >= Tabela->Kolumny.Count()) return;
        TWkiKolumna& k = Tabela->Kolumny.Kolumna(col);
        k.Szerokosc = k.SzerokoscDomyslna();
        UstawSzerokosci();
    };
    gridTabela->OnDrawCell = [this](QObject*, QPainter& c, int col, int row, QRect r, TGridDrawState s) {
        RysujKomorke(c, col, row, r, s);
    };
    gridTabela->OnSelectCell = [this](QObject*, int, int row, bool& can) {
        if (suma_ && row == static_cast<int>(wiersze_.size())) {
            can = false;
            return;
        }
        if (row != gridTabela->Row()) {
            ResetKolorow();
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (pTabela->isVisible()) UstawHinty();
                },
                Qt::QueuedConnection);
        }
    };
    // The grid keeps its row colours when it loses the keyboard: the questions of a delete, a
    // paste and the neighbour closing take it, and the rows they mark (red) must show while
    // they ask; the pasted rows stay magenta until the row moves.
    gridTabela->OnEnter = [this](QObject*) { UstawHinty(); };
    gridTabela->OnKeyDown = [this](QObject*, int& key, TShiftState shift) { KlawiszTabeli(key, shift); };
    gridTabela->OnMouseUp = [this](QObject*, Qt::MouseButton b, TShiftState, int x, int y) { MyszPuszczona(b, x, y); };
    gridTabela->OnDblClick = [this](QObject*) {
        if (!editor->isVisible() && BiezacyWiersz()) PoprawWiersz();
    };
    gridTabela->viewport()->setMouseTracking(true);
    gridTabela->viewport()->installEventFilter(this);
}

void TWki::BudujEdytorTabeli() {
    editor = new TLurGridEdit(pGridTabela);
    edytorKolumn_ = std::make_unique<TWkiEdytorSiatki>(*editor);
    PodlaczEdytor();
}

// ---------------------------------------------------------------- the grid

int TWki::Row() const { return gridTabela->Row(); }

TWkiWiersz* TWki::WierszSiatki(int r) const {
    if (r < 0 || r >= static_cast<int>(wiersze_.size())) return nullptr;
    return wiersze_[static_cast<std::size_t>(r)];
}

void TWki::PrzebudujSiatke() {
    wiersze_.clear();
    DodajWidoczne(Tabela->Wiersze, wiersze_);
    suma_ = !wiersze_.empty();
    const int n = Tabela->Kolumny.Count();
    const int stary = gridTabela->Row();
    gridTabela->SetColCount(std::max(1, n));
    const int wierszy = static_cast<int>(wiersze_.size()) + (suma_ ? 1 : 0);
    gridTabela->SetRowCount(std::max(1, wierszy));
    // The grid's reset leaves its one row without height; every row gets the row height.
    gridTabela->SetDefaultRowHeight(20);
    std::vector<std::string> naglowki;
    for (int i = 0; i < n; ++i) {
        TWkiKolumna& k = Tabela->Kolumny.Kolumna(i);
        naglowki.push_back(k.Naglowek);
        // The position numbers' width follows the rows shown (their length and depth).
        if (dynamic_cast<TWkiKolLP*>(&k) && k.Widoczna()) k.Szerokosc = k.SzerokoscDomyslna();
    }
    hdrTabela->SetColumns(naglowki);
    UstawSzerokosci();
    if (!wiersze_.empty()) gridTabela->SetRow(std::clamp(stary, 0, static_cast<int>(wiersze_.size()) - 1));
    DopasujPoczatek();
    gridTabela->viewport()->update();
}

void TWki::DopasujPoczatek() {
    // A grid laid out while it was still small may have scrolled; rows that fit start at the top.
    if (gridTabela->TopRow() > 0 &&
        gridTabela->RowCount() * (gridTabela->DefaultRowHeight() + 1) <= gridTabela->viewport()->height())
        gridTabela->SetTopRow(0);
}

// Stored widths count the pixels of a narrower font than the grid's: a column whose field
// takes a code through a mask widens to show the whole code, frame and margins included.
int TWki::SzerokoscTekstu(const std::string& tekst) const {
    if (tekst.empty()) return 0;
    const QString t = ToQ(tekst);
    // The row editor writes in a bolder font than the grid's.
    const int w = std::max(QFontMetrics(gridTabela->font()).horizontalAdvance(t),
                           QFontMetrics(editor->font()).horizontalAdvance(t));
    return w + 14;
}

// The position numbers' column as wide as its longest number shown needs (tree indent,
// text, margin), in the grid's and the row editor's fonts.
int TWki::SzerokoscNumeru(const TWkiWiersz& w, int lp) const {
    QFont f = gridTabela->font();
    SetStdFont(f, 0, false);
    const QString t = ToQKodWewn(w.Tekst(lp));
    return w.Poziom() * 10 + 18 +
           std::max(QFontMetrics(f).horizontalAdvance(t), QFontMetrics(editor->font()).horizontalAdvance(t)) + 6;
}

int TWki::SzerokoscNumerow(int lp) const {
    int w = 0;
    for (const TWkiWiersz* r : wiersze_) w = std::max(w, SzerokoscNumeru(*r, lp));
    return w;
}

bool TWki::NumerUciety(const TWkiWiersz& w, int lp) const { return SzerokoscNumeru(w, lp) > gridTabela->ColWidths(lp); }

// The width a column is shown with. The position numbers' stored width counts at most twelve
// characters so the other columns stay in view; a longer number (a price-list symbol) widens
// the column to show it whole, up to a third of the grid.
int TWki::SzerokoscPokazana(int kolumna, int klient) const {
    const TWkiKolumna& k = Tabela->Kolumny.Kolumna(kolumna);
    if (k.Szerokosc <= 0) return k.Szerokosc;
    int s = std::max(k.Szerokosc, SzerokoscTekstu(k.NajszerszyTekst()));
    if (dynamic_cast<const TWkiKolLP*>(&k)) s = std::max(s, std::min(SzerokoscNumerow(kolumna), klient / 3));
    return s;
}

// A long position number may widen its column only with room the name columns can spare: in
// a narrow window (two windows side by side) they keep twenty letters, and the number, cut,
// shows whole in the mouse's tip.
void TWki::OddajSzerokoscNazwom(std::vector<int>& szer, int klient, int& stale, int auto_) const {
    const int najmniej = SzerokoscTekstu(std::string(20, 'n'));
    for (std::size_t i = 0; i < szer.size(); ++i) {
        const TWkiKolumna& k = Tabela->Kolumny.Kolumna(static_cast<int>(i));
        if (!dynamic_cast<const TWkiKolLP*>(&k)) continue;
        const int brak = najmniej * auto_ - (klient - stale);
        const int nadmiar = szer[i] - std::max(k.Szerokosc, SzerokoscTekstu(k.NajszerszyTekst()));
        const int oddane = std::min(brak, nadmiar);
        if (oddane <= 0) continue;
        szer[i] -= oddane;
        stale -= oddane;
    }
}

void TWki::UstawSzerokosci() {
    const int n = Tabela->Kolumny.Count();
    if (n == 0 || gridTabela->ColCount() != n) return;
    const int klient = gridTabela->viewport()->width();
    std::vector<int> szer(static_cast<std::size_t>(n));
    int stale = 0, auto_ = 0, pierwszaAuto = -1;
    for (int i = 0; i < n; ++i) {
        const int s = szer[static_cast<std::size_t>(i)] = SzerokoscPokazana(i, klient);
        if (s == 0) {
            ++auto_;
            if (pierwszaAuto < 0) pierwszaAuto = i;
        } else if (s > 0) {
            stale += s + 1;
        }
    }
    if (auto_ > 0) OddajSzerokoscNazwom(szer, klient, stale, auto_);
    const int naAuto = auto_ > 0 ? std::max(20, (klient - stale) / auto_ - 1) : 0;
    for (int i = 0; i < n; ++i) {
        const int s = szer[static_cast<std::size_t>(i)];
        const std::string tekst = Tabela->Kolumny.Kolumna(i).NajszerszyTekst();
        gridTabela->SetColWidths(i, s < 0 ? 0 : s == 0 ? std::max(naAuto, SzerokoscTekstu(tekst)) : s);
    }
    hdrTabela->SetColAutoSize(pierwszaAuto);
    hdrTabela->update();
    // The editor lays its fields over the grid's columns.
    if (!Edycja()) editor->SetGrid(gridTabela);
}

void TWki::RysujKomorke(QPainter& c, int col, int row, QRect r, unsigned state) {
    if (col >= Tabela->Kolumny.Count()) return;
    if (suma_ && row == static_cast<int>(wiersze_.size())) {
        Rysuj(Tabela->KomorkaRazem(col), c, r, 4, gridTabela->Color());
        return;
    }
    TWkiWiersz* w = WierszSiatki(row);
    if (!w) return;
    TWkiKolumna& k = w->Komorka(col);
    KolorWiersza(k, row);
    Rysuj(k, c, r, (state & gdSelected) ? 1 : 0, gridTabela->Color());
}

void TWki::IdzDo(TWkiWiersz* w) {
    if (!w) return;
    const int p = w->PozycjaWidoku();
    if (p >= LiczbaWierszySiatki() || WierszSiatki(p) != w) PrzebudujSiatke();
    gridTabela->SetRow(std::clamp(p, 0, std::max(0, static_cast<int>(wiersze_.size()) - 1)));
    gridTabela->MakeRowVisible(gridTabela->Row());
}

void TWki::Zmiana(TWkiObiekt& o) {
    TrybKolorow = 0;
    if (dynamic_cast<TWkiWiersz*>(&o)) {
        gridTabela->viewport()->update();
        return;
    }
    if (Edycja()) {
        // A row list changes under the open editor only through the columns' own rules
        // (a parent's sum); the rows on screen stay, the view follows after the editor.
        gridTabela->viewport()->update();
        return;
    }
    PrzebudujSiatke();
}

// ---------------------------------------------------------------- mouse

void TWki::MyszNadSiatka(int x, int y) {
    if (editor->isVisible()) return;
    int dx = 0, dy = 0, col = -1, row = -1;
    bool reka = false;
    QString podpowiedz;
    if (gridTabela->CellAtPos(x, y, dy, dx, col, row))
        if (TWkiWiersz* w = WierszSiatki(row); w && col < Tabela->Kolumny.Count()) {
            reka = PunktPrzycisku(w->Komorka(col), dx, dy) != 0;
            // A number longer than the widest the column may take shows whole in a tip.
            if (dynamic_cast<TWkiKolLP*>(&w->Komorka(col)) && NumerUciety(*w, col))
                podpowiedz = ToQKodWewn(w->Tekst(col));
        }
    gridTabela->viewport()->setCursor(reka ? Qt::PointingHandCursor : Qt::ArrowCursor);
    gridTabela->viewport()->setToolTip(podpowiedz);
}

void TWki::MyszPuszczona(Qt::MouseButton b, int x, int y) {
    if (editor->isVisible()) return;
    if (b == Qt::RightButton) {
        MenuWklejania(QPoint(x, y), true);
        return;
    }
    if (b != Qt::LeftButton) return;
    int dx = 0, dy = 0, col = -1, row = -1;
    if (!gridTabela->CellAtPos(x, y, dy, dx, col, row)) return;
    TWkiWiersz* w = WierszSiatki(row);
    if (!w || col >= Tabela->Kolumny.Count()) return;
    const int p = PunktPrzycisku(w->Komorka(col), dx, dy);
    if (p == 1) {
        w->setRozwiniety(!w->Rozwiniety());
        IdzDo(w);
    } else if (p == 2) {
        gridTabela->SetRow(row);
        DodajWiersz(2);
    }
}

// ---------------------------------------------------------------- keys

void TWki::FormKeyDown(int& key, TShiftState shift) {
    // Enter on a table row corrects the row (the grid's key); the bar's accept is the
    // printout, which has its own Alt+D.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift == 0 && QApplication::focusWidget() == gridTabela)
        return;
    TLurForm::FormKeyDown(key, shift);
    if (key == 0) return;
    if (key == Qt::Key_F6 && shift == 0) {
        QWidget* f = QApplication::focusWidget();
        // The new-table fields too: a window without saved tables starts there.
        const bool wybor = f == gridWybor || f == gridWybBud || f == edNowySymbol || f == edNowySymBud;
        if (wybor || f == gridTabela || (f && editor->isAncestorOf(f))) {
            key = 0;
            KlawiszF6();
        }
    }
}

void TWki::KlawiszWyboru(int& key, TShiftState shift) {
    if (shift != 0) return;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!NowaTabela) bWybWejdz->PerformClick();
            break;
        case Qt::Key_N: bWybNowy->PerformClick(); break;
        case Qt::Key_O: bWybOst->PerformClick(); break;
        case Qt::Key_F8: bWybUsun->PerformClick(); break;
        case Qt::Key_Escape: hbCancel(nullptr); break;
        default: return;
    }
    key = 0;
}

// An expanded row collapses; a collapsed one (or one without sub-rows) gives way to its parent.
void TWki::ZwinLubWyzej(TWkiWiersz& w) {
    if (w.Rozwiniety() && w.MaPodwiersze()) {
        w.setRozwiniety(false);
        IdzDo(&w);
    } else if (TWkiWiersz* p = w.Nadrzedny()) {
        IdzDo(p);
    }
}

void TWki::KlawiszTabeli(int& key, TShiftState shift) {
    TWkiWiersz* w = BiezacyWiersz();
    const bool numeryczny = QApplication::keyboardModifiers() & Qt::KeypadModifier;
    auto bezWiersza = [&] {
        if (!w) {
            key = 0;
            return true;
        }
        return false;
    };
    if (shift & ssCtrl) {
        if (key == Qt::Key_V) {
            key = 0;
            MenuWklejania(QPoint(), false);
        }
        return;
    }
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: bTabPopraw->PerformClick(); break;
        case Qt::Key_Escape: hbCancel(nullptr); break;
        case Qt::Key_Left:
        case Qt::Key_Minus:
            if (key == Qt::Key_Minus && !numeryczny) return;
            if (bezWiersza()) return;
            ZwinLubWyzej(*w);
            break;
        case Qt::Key_Right:
        case Qt::Key_Plus:
            if (key == Qt::Key_Plus && !numeryczny) return;
            if (bezWiersza()) return;
            if (w->MaPodwiersze()) {
                w->setRozwiniety(true);
                IdzDo(w);
            }
            break;
        case Qt::Key_F7:
            if (bTabDodaj->isEnabled()) DodajWiersz((shift & ssShift) ? 2 : 0);
            break;
        case Qt::Key_F8: bTabUsun->PerformClick(); break;
        case Qt::Key_F9: bTabDokop->PerformClick(); break;
        case Qt::Key_F11: bTabKolumny->PerformClick(); break;
        case Qt::Key_F12: bTabNazwy->PerformClick(); break;
        case Qt::Key_F4: bTabWybor->PerformClick(); break;
        case Qt::Key_Menu: MenuWklejania(QPoint(), false); break;
        default: return;
    }
    key = 0;
}

// ---------------------------------------------------------------- rows

// The editor shows from its first field to the end of the row (between fields it is not
// "editing" for a moment, and the window must not look as if the row were over).
bool TWki::Edycja() const { return editor && editor->isVisible(); }

void TWki::DodajWiersz(int parametr) {
    TWkiWiersz* w = BiezacyWiersz();
    TWkiWiersz* nowy = nullptr;
    if (!w) {
        nowy = &Tabela->Wiersze.Dodaj();
    } else {
        bool pod = parametr == 2 || (parametr == 0 && (QApplication::keyboardModifiers() & Qt::ShiftModifier));
        if (parametr == 0 && !pod && !w->Nadrzedny() && !w->MaPodwiersze() && w->Pusty()) {
            const int odp = PytaniePrzyWierszu(*gridTabela, "Rodzaj nowego wiersza",
                                               "Czy chcesz dopisywać składniki\rwewnątrz tego wiersza ?"_cp,
                                               mbTak | mbNie | mbAnuluj);
            if (odp == mrAnuluj) return;
            pod = odp == mrTak;
        }
        nowy = pod ? &w->Podwiersze().Dodaj() : &w->Lista().DodajKopie(*w);
    }
    IdzDo(nowy);
    RozpocznijEdycje(*nowy, true);
}

void TWki::PoprawWiersz() {
    if (TWkiWiersz* w = BiezacyWiersz()) RozpocznijEdycje(*w, false);
}

void TWki::PolozEdytor(TWkiWiersz&) {
    editor->SetGrid(gridTabela);
    const int y = gridTabela->y() + GridRowTop(*gridTabela) - 1;
    editor->move(gridTabela->x() + gridTabela->BorderOffset() - 1, y);
}

void TWki::RozpocznijEdycje(TWkiWiersz& w, bool nowy) {
    editor->SetNewRowMode(nowy);
    PolozEdytor(w);
    edytowany_ = &w;
    w.RozpocznijEdycje(*edytorKolumn_);
    editor->ActiveField = 0;
    editor->StartEdit();
    UstawHinty();
}

void TWki::PodlaczEdytor() {
    editor->OnEditCreate = [this](QObject*, TCustomLurEdit* pole) {
        if (!edytowany_) return;
        // Cell texts are held in the grid texts' letter code.
        if (auto* t = dynamic_cast<TLurTekst*>(pole)) {
            t->SetKodWewnetrzny(true);
            t->SetText(editor->WartosciPol()[static_cast<std::size_t>(editor->ActiveField)]);
            t->SelectAll();
        }
        edytowany_->Komorka(editor->ActiveField).PoUtworzeniuPola(*edytorKolumn_);
    };
    editor->OnFieldChange = [this](QObject*) {
        if (edytowany_) edytowany_->Komorka(editor->ActiveField).PoZmianiePola(*edytorKolumn_);
    };
    editor->OnKeyDown = [this](QObject*, int& key, TShiftState shift) {
        if (!edytowany_) return;
        int k = key == Qt::Key_F4 ? kWkiKlawiszF4 : key;
        edytowany_->Komorka(editor->ActiveField).KlawiszPola(*edytorKolumn_, k, shift & (ssShift | ssAlt | ssCtrl));
        if (k == 0) key = 0;
        wyjscieTabem_ = key == Qt::Key_Backtab || (key == Qt::Key_Tab && !(shift & (ssCtrl | ssAlt)));
    };
    editor->OnKeyPress = [this](QObject*, char& znak) {
        if (edytowany_) edytowany_->Komorka(editor->ActiveField).ZnakPola(*edytorKolumn_, znak);
    };
    editor->OnFieldEnter = [this](QObject*) { UstawHinty(); };
    editor->OnFieldExit = [this](QObject*) { PoPolu(); };
    editor->OnAccept = [this](QObject*) { ZakonczEdycje(); };
    editor->OnCancel = [this](QObject*) { AnulujEdycje(); };
    editor->OnExit = [this](QObject*) {
        // While the window is active the editor keeps the focus (a click elsewhere in it).
        if (FokusPozaEdytorem(QApplication::focusWidget())) return;
        if (Active() && Edycja())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (Edycja() && !FokusPozaEdytorem(QApplication::focusWidget())) editor->StartEdit();
                },
                Qt::QueuedConnection);
    };
    editor->OnPaintBefore = [this](QObject*, QPainter& c, int pole, QRect r, int, int, bool& domyslnie) {
        // A new row's fields after the one being entered stay blank.
        if (!edytowany_ || !domyslnie || pole < 0 || pole >= Tabela->Kolumny.Count()) return;
        domyslnie = false;
        Rysuj(edytowany_->Komorka(pole), c, r, 3, editor->Colors.Background);
    };
}

void TWki::PoPolu() {
    if (!edytowany_) return;
    const int i = editor->ActiveField;
    const std::string tekst = i < static_cast<int>(editor->WartosciPol().size())
                                  ? editor->WartosciPol()[static_cast<std::size_t>(i)]
                                  : std::string();
    // A field left by Tab or Shift+Tab keeps what was typed, as one left by Enter; only Esc
    // drops an edit.
    const bool zatwierdzone = editor->LeftWithEnter != 0 || akceptacja_ || std::exchange(wyjscieTabem_, false);
    if (!edytowany_->WyjscieZPola(i, zatwierdzone, tekst)) editor->FieldRejected = true;
}

void TWki::ZakonczEdycje() {
    TWkiWiersz* w = std::exchange(edytowany_, nullptr);
    if (!w) return;
    const bool nowy = editor->NewRowMode();
    w->ZakonczEdycje();
    PrzebudujSiatke();
    IdzDo(w);
    UstawHinty();
    if (nowy) {
        const bool pusty = w->Pusty();
        QPointer<TWki> ja(this);
        QMetaObject::invokeMethod(
            this,
            [ja, pusty] {
                if (ja && !ja->Edycja() && ja->pTabela->isVisible()) ja->DodajWiersz(pusty ? 2 : 1);
            },
            Qt::QueuedConnection);
    }
}

void TWki::AnulujEdycje() {
    TWkiWiersz* w = std::exchange(edytowany_, nullptr);
    if (!w) return;
    if (!editor->NewRowMode()) {
        w->AnulujEdycje();
        gridTabela->viewport()->update();
        UstawHinty();
        return;
    }
    w->AnulujEdycje();
    TWkiWiersz* cel = w->Indeks() > 0 ? &w->Lista().Wiersz(w->Indeks() - 1) : w->Nadrzedny();
    editor->SetNewRowMode(false);
    w->Lista().Usun(*w);
    PrzebudujSiatke();
    if (cel) IdzDo(cel);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (pTabela->isVisible()) UstawHinty();
        },
        Qt::QueuedConnection);
}

void TWki::UsunWiersz() {
    TWkiWiersz* w = BiezacyWiersz();
    if (!w || Edycja()) return;
    const int r = gridTabela->Row();
    ZaznaczZakres(r, clRed);
    gridTabela->viewport()->repaint();
    const int odp =
        PytaniePrzyWierszu(*gridTabela, "Potwierdź"_cp, "Czy na pewno usunąć ten wiersz ?"_cp, mbTak | mbNie);
    ResetKolorow();
    if (odp == mrTak) {
        w->Lista().Usun(*w);
        PrzebudujSiatke();
        gridTabela->SetRow(std::max(0, std::min(r - 1, static_cast<int>(wiersze_.size()) - 1)));
    }
    gridTabela->viewport()->update();
    UstawHinty();
}

namespace {

// The smallest level at which a row with sub-rows is collapsed, below expanded rows only.
int NajplytszyZwiniety(TWkiWiersze& l, int poziom) {
    int d = -1;
    for (int i = 0; i < l.Count(); ++i) {
        TWkiWiersz& w = l.Wiersz(i);
        if (!w.MaPodwiersze()) continue;
        if (!w.Rozwiniety()) return poziom;
        const int g = NajplytszyZwiniety(w.Podwiersze(), poziom + 1);
        if (g >= 0 && (d < 0 || g < d)) d = g;
    }
    return d;
}

void UstawRozwiniecie(TWkiWiersze& l, int poziom, int d) {
    for (int i = 0; i < l.Count(); ++i) {
        TWkiWiersz& w = l.Wiersz(i);
        UstawRozwiniecie(w.Podwiersze(), poziom + 1, d);
        w.setRozwiniety(poziom <= d);
    }
}

}  // namespace

void TWki::RozwinWszystko() {
    TWkiWiersz* w = BiezacyWiersz();
    const int d = NajplytszyZwiniety(Tabela->Wiersze, 0);
    UstawRozwiniecie(Tabela->Wiersze, 0, d);
    while (w && !w->Widoczny()) w = w->Nadrzedny();
    PrzebudujSiatke();
    if (w) IdzDo(w);
}

// ---------------------------------------------------------------- column events

void TWki::ZdarzenieKolumny(TWkiKolumna& k, int kod, const std::string& tekst) {
    if (kod == 3) {
        gridTabela->InvalidateCol(k.Indeks);
        return;
    }
    if (kod == 1) {
        if (pTabela->isVisible()) PrzebudujSiatke();
        return;
    }
    if (kod != 4) return;
    TWkiWiersz* w = edytowany_ ? edytowany_ : BiezacyWiersz();
    if (!w) return;
    const bool cpv = dynamic_cast<TWkiKolCPV*>(&k) != nullptr;
    TZadanieOkna z(cpv ? "WyborCPV" : "WyborWki", cpv ? tekst : std::string("A"));
    z.Zrodlo = this;
    const int kol = k.Indeks;
    QPointer<TWki> ja(this);
    z.PoWyborze = [ja, cpv, kol](const std::vector<std::string>& pola) {
        if (!ja || !ja->edytowany_ || pola.empty()) return;
        TWkiWiersz& r = *ja->edytowany_;
        TWkiTabela& t = *ja->Tabela;
        if (cpv) {
            ja->editor->SetEditText(pola[0]);
            return;
        }
        const auto pole = [&](std::size_t i) { return i < pola.size() ? pola[i] : std::string(); };
        if (int jm = t.Kolumny.Szukaj<TWkiKolJM>(); jm >= 0) r.Komorka(jm).UstawTekst(pole(2));
        const int cena = t.Kolumny.Szukaj<TWkiKolCena>();
        if (dynamic_cast<TWkiKolNazwa*>(&t.Kolumny.Kolumna(kol))) {
            ja->editor->SetEditText(pole(1));
            if (cena >= 0) r.Komorka(cena).UstawTekst(pole(3));
        } else {
            ja->editor->SetEditText(pole(3));
        }
    };
    if (TLurForm* okno = OtworzOkno(cpv ? kWkiKlasaCPV : kWkiKlasaCennik, z)) {
        okno->PlaceAt(gridTabela, 0, GridRowTop(*gridTabela) + 25);
    }
}

}  // namespace lurax
