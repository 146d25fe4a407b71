/*
 * Builds the window that maps ATH symbols to own symbols and steers its focus, keys, sort order
 * and test translation. FormCreate makes the data set and the controls, and FormInit opens the
 * table and gives the grid the focus. The window is in one of three states, told by which control
 * is visible: row editor, test panel or plain grid. OdswiezKontrolki and the cancel handler check
 * them in that order, and a focus handler for the whole application calls the former on each focus
 * move within the window. The grid and the header share one order, held by the data set and
 * changed through UstawPorzadek.
 */
#include "exchange/qt/uKnrWykAth.h"

#include "catalogs/zbWyk.h"
#include "core/CpLiteral.h"
#include "core/ext_Czekanie.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QLabel>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

namespace lurax {

namespace {

constexpr TColor kKolorAth = 16773360;  // the ATH test edit's light blue
constexpr TColor kKolorLur = 15203839;  // the own-symbol test edit's light yellow
// The deletion code in uKnrWykAth_Edycja.cpp restores the selection from its own constant with
// this value, so the two must change together.
constexpr TColor kZaznaczenie = 8421504;

// One column as the grid and the row editor share it: the field name, the width in characters and
// the hint shown while that field is edited.
struct TKolumna {
    const char* pole;
    int znaki;
    std::string_view podpowiedz;
};

// The position in this array is the grid column, the editor field and the index of the hint. The
// first three entries are the ATH side and the other five the own side; the painting, the header
// click and the header titles rely on that split at 3.
const TKolumna kKolumny[8] = {
    {"AKAT", 15, "Podaj nazwę katalogu ATH"_cpv},
    {"ANR1", 9, "Podaj 1. część symbolu (przed myślnikiem)"_cpv},
    {"ANR2", 7, "Podaj 2. część symbolu (po myślniku)"_cpv},
    {"SKAT", 4, "Podaj symbol katalogu LURAXa"_cpv},
    {"SROZ", 5, "Podaj numer rozdziału LURAXa (lub zakres)"_cpv},
    {"STAB", 5, "Podaj numer tabelki LURAXa (lub zakres)"_cpv},
    {"SKOL", 5, "Podaj numer kolumny LURAXa (lub zakres)"_cpv},
    {"SWAR", 3, "Podaj wariant tabelki LURAXa (lub zakres)"_cpv},
};

// The grid's standard face is too wide for eight columns in a window 480 wide: the cells
// are drawn in a smaller one, bold in the current row.
QFont CzcionkaKomorki(bool pogrubiona) { return VclFont("Courier New", 12, pogrubiona ? unsigned(fsBold) : 0u); }

// Measured with the bold face, so that the current row fits as well. If a digit is 8 pixels wide,
// 15 characters give 15 * 8 + 7 = 127 pixels; the text starts 3 pixels from the left edge.
int Szerokosc(int znaki) { return znaki * QFontMetrics(CzcionkaKomorki(true)).horizontalAdvance(QChar('0')) + 7; }

}  // namespace

TKnrWykAth::~TKnrWykAth() {
    // The handler uses members of this class, and Qt would drop the connection only in the QObject
    // destructor, after those members are gone. Focus changes while the window is torn down must
    // not reach it.
    QObject::disconnect(fokus_);
    // The grid lets go of the data set before the data set goes.
    if (Grid) Grid->SetDataSet(nullptr);
}

void TKnrWykAth::FormCreate() {
    SetCaption("Wykaz norm Athenasoft");
    SetMinWidth(480);
    SetMaxWidth(480);
    SetMinHeight(300);
    CenterWindow(480, 600);
    // The data set must exist before UtworzSiatke, which hands it to the grid.
    zb_ = std::make_unique<TZbWykAth>();
    auto* w = new TPanelEx(pFrame);
    w->SetBevelOuter(bvNone);
    SetAlign(w, alClient);
    UtworzTest(w);
    UtworzPrzyciski(w);
    UtworzSiatke(w);
    // Connected last, because the handler touches the panels, the editor, the grid and the
    // buttons. When the focus moves to another part of this window, outside both the test panel
    // and the editor, the panel closes. The controls are refreshed also when no widget has the
    // focus, but not when another window takes it.
    fokus_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (pTest->isVisible() && now && isAncestorOf(now) && !pTest->isAncestorOf(now) && !Edytor->isAncestorOf(now))
            UkryjTest();
        if (!now || isAncestorOf(now)) OdswiezKontrolki();
    });
}

void TKnrWykAth::UtworzPrzyciski(QWidget* w) {
    pPrzyciski = KitPanel(w);
    pPrzyciski->setFixedHeight(38);
    SetAlign(pPrzyciski, alTop);
    // Running left edge of the next button, advanced by the width plus 2: the first stands at 4,
    // the second at 4 + 66 + 2 = 72, the third at 72 + 64 + 2 = 138.
    int x = 4;
    auto przycisk = [&](const std::string& opis, TLurBtnTyp typ, const std::string& podpowiedz, int szer,
                        std::function<void()> akcja) {
        auto* b = new TLurBtn(pPrzyciski);
        b->SetOpis(opis);
        b->SetTyp(typ);
        b->setToolTip(ToQ(podpowiedz));
        b->setGeometry(x, 3, szer, 32);
        // A click must leave the focus in the grid, since OdswiezKontrolki enables these buttons
        // only while the grid has it.
        b->setFocusPolicy(Qt::NoFocus);
        x += szer + 2;
        b->OnClick = [akcja](QObject*) { akcja(); };
        return b;
    };
    btnDodNowe = przycisk("Dod.nowe", sbF2, "F2 - Dopisanie nowych katalogów na podstawie zbioru WYK.DBF"_cp, 66,
                          [this] { DodNowe(); });
    btnSprawdz = przycisk("Sprawdź"_cp, sbF3, "F3 - Sprawdzenie błędów, np. czy nie ma powtarzających się symboli"_cp,
                          64, [this] { Sprawdz(); });
    btnTest = przycisk("TEST", sbF5, "F5 - Testowanie powiązań symboli"_cp, 54, [this] { PokazTest(); });
    btnPorz = przycisk("Porządek"_cp, sbF6, "F6 - Zmiana porządku sortowania"_cp, 68,
                       [this] { UstawPorzadek(1 - Porzadek()); });
    btnPopraw = przycisk("Popraw", sbEnter, "Enter - poprawianie rekordu", 64, [this] { Popraw(); });
    btnDodaj = przycisk("Dodaj", sbF7, "F7 - dodanie nowego rekordu", 56, [this] { Dodaj(); });
    btnUsun = przycisk("Usuń"_cp, sbF8, "F8 - usunięcie rekordu"_cp, 56, [this] { Usun(); });
}

void TKnrWykAth::UtworzTest(QWidget* w) {
    const QFont font = VclFont("MS Sans Serif", 11);
    pTest = KitPanel(w);
    pTest->setFixedHeight(54);
    // Top-aligned like the button bar; PokazTest and UkryjTest show one and hide the other.
    SetAlign(pTest, alTop);
    lblSymA = KitLabel(pTest, "Symbol w formacie ATH:", font, clBlack);
    lblSymA->setGeometry(8, 4, 200, 16);
    edSymA = new TLurEdit(pTest);
    edSymA->setObjectName("edSymA");
    edSymA->setFont(font);
    edSymA->SetCharCase(ecUpperCase);
    edSymA->SetMaxLength(40);
    edSymA->setGeometry(8, 22, 210, 22);
    edSymA->SetColor(kKolorAth);
    lblSymS = KitLabel(pTest, "Symbol w formacie LURAXa:", font, clBlack);
    lblSymS->setGeometry(240, 4, 200, 16);
    edSymS = new TLurNorma(pTest);
    edSymS->setObjectName("edSymS");
    edSymS->setFont(font);
    edSymS->SetDozwolonyFragment(true);
    // A whole symbol typed stays in the test panel: leaving the panel would hide the translation.
    edSymS->LeaveWhenFull = false;
    edSymS->setGeometry(240, 22, 180, 22);
    edSymS->SetColor(kKolorLur);
    pTest->hide();
    TimerAth = new QTimer(this);
    TimerLur = new QTimer(this);
    for (QTimer* t : {TimerAth, TimerLur}) {
        // Each change restarts the single-shot timer, so the translation runs once, a second after
        // the last change, and not for each letter.
        t->setSingleShot(true);
        t->setInterval(1000);
    }
    edSymA->OnChange = [this](QObject*) {
        // Stopping the other timer makes the field edited last decide the direction; otherwise a
        // pending translation could overwrite what is being typed.
        TimerLur->stop();
        TimerAth->start();
    };
    edSymS->OnChange = [this](QObject*) {
        TimerAth->stop();
        TimerLur->start();
    };
    QObject::connect(TimerAth, &QTimer::timeout, this, [this] { Tlumacz(true); });
    QObject::connect(TimerLur, &QTimer::timeout, this, [this] { Tlumacz(false); });
}

void TKnrWykAth::UtworzSiatke(QWidget* w) {
    Header = new TGridHeader(w);
    Header->setFixedHeight(22);
    SetAlign(Header, alTop);
    Grid = new TLurDBGrid(w);
    Grid->setObjectName("Grid");
    SetAlign(Grid, alClient);
    Grid->SetScrollBars(ssVertical);
    std::vector<std::string> opisy, naglowki;
    for (const TKolumna& k : kKolumny) {
        Grid->AddColumn(k.pole, Szerokosc(k.znaki));
        // The character count that sets the column width also goes into the editor's field
        // description, one description per column in the same order.
        opisy.push_back("E T 0 " + std::to_string(k.znaki));
    }
    Grid->SetSelColor(kZaznaczenie);
    Header->SetGrid(Grid);
    // The titles stand in columns 0 and 3, where the two spans begin; UstawPorzadek marks the same
    // two columns as selected.
    Header->SetColumns({"__Format Athenasoft", "", "", "____Format Luraxa", "", "", "", ""});
    Header->SetColor(clNavy);
    Header->SetTextColor(clWhite);
    Header->SetColorSelected(clYellow);
    Header->SetTextColorSel(clBlack);
    Header->OnClick = [this](QObject*, int kol) { UstawPorzadek(kol < 3 ? 0 : 1); };
    Grid->MyDrawCell = [](QObject*, QPainter& c, QRect r, int kol, TGridDrawState stan, TAlignment&, std::string& tekst,
                          bool& rysuj) {
        const bool wybrany = stan & gdSelected;
        // Only rows that are not selected get the colour of their side; filling a selected cell
        // would cover the selection colour.
        if (!wybrany) c.fillRect(r, ToQColor(kol < 3 ? kKolorAth : kKolorLur));
        c.setFont(CzcionkaKomorki(wybrany));
        const QFontMetrics fm = c.fontMetrics();
        // drawText takes the baseline, so the text is centred from the font's ascent and descent:
        // a cell 20 high with ascent 11 and descent 3 puts it at (20 + 11 - 3) / 2 = 14 below the
        // top.
        c.drawText(r.left() + 3, r.top() + (r.height() + fm.ascent() - fm.descent()) / 2, ToQ(tekst));
        // The text has been drawn here already, so the grid is told not to draw it.
        rysuj = false;
    };
    Edytor = new TLurGridEdit(w);
    Edytor->SetGrid(Grid);
    Edytor->SetOpisPol(opisy);
    Edytor->hide();
    Edytor->OnAccept = [this](QObject*) { Akceptuj(); };
    Edytor->OnCancel = [this](QObject*) { Anuluj(); };
    Edytor->OnFieldEnter = [this](QObject*) { OdswiezKontrolki(); };
    Edytor->OnKeyDown = [this](QObject*, int& key, TShiftState) {
        if (key != Qt::Key_PageDown) return;
        // Clearing the key marks it as used before the row is accepted.
        key = 0;
        Edytor->Accept();
    };
    Grid->SetDataSet(zb_.get());
}

void TKnrWykAth::FormInit() {
    TBusyCursorScope kursor;
    hb->SetTextLeftNow("Otwieranie zbioru...");
    // The index is chosen before opening. The call of UstawPorzadek below then marks the header,
    // and reorders only if the data set's mode differs from 1.
    zb_->UstawIndeks(TZbWykAth::kXLUR);
    zb_->Open();
    UstawPorzadek(1);
    hb->SetTextLeft("");
    Grid->setFocus();
    OdswiezKontrolki();
}

int TKnrWykAth::Porzadek() const { return zb_->Tryb(); }

void TKnrWykAth::UstawPorzadek(int tryb) {
    // Choosing the order already in use on an open table keeps the current row; a real change, or
    // a table not yet open, goes to the first row. The header and the grid are refreshed in both
    // cases.
    if (tryb != zb_->Tryb() || !zb_->Active()) {
        zb_->UstawIndeks(tryb);
        if (!zb_->Active()) zb_->Open();
        zb_->First();
    }
    Header->SetSelected(tryb == TZbWykAth::kXATH ? 0 : 3);
    Grid->InvalidateGrid();
}

void TKnrWykAth::OdswiezKontrolki() {
    const bool siatka = Grid->hasFocus();
    // The buttons act on the current row or the whole table, so they are disabled while the editor
    // or the test panel has the focus.
    for (TLurBtn* b : {btnDodNowe, btnSprawdz, btnTest, btnPorz, btnPopraw, btnDodaj, btnUsun}) b->setEnabled(siatka);
    if (Edytor->isVisible()) {
        hb->SetTextCancel("Anuluj");
        const int pole = Edytor->ActiveField;
        // ActiveField is checked against the eight columns before it indexes the hints.
        if (pole >= 0 && pole < 8) hb->ShowInfo(std::string(kKolumny[pole].podpowiedz));
        return;
    }
    if (pTest->isVisible()) {
        hb->SetTextCancel("Cofnij");
        if (edSymA->hasFocus()) {
            hb->ShowInfo("Podaj symbol normy ATH");
            // The order follows the field being typed in, so the grid is sorted by the symbol the
            // user is entering. The test avoids a needless repaint on each refresh.
            if (Porzadek() != 0) UstawPorzadek(0);
        } else if (edSymS->hasFocus()) {
            hb->ShowInfo("Podaj symbol normy Luraxa");
            if (Porzadek() != 1) UstawPorzadek(1);
        } else {
            (Porzadek() == 0 ? static_cast<QWidget*>(edSymA) : edSymS)->setFocus();
        }
        return;
    }
    hb->SetTextCancel("Zamknij");
    hb->ShowInfo("F5 - Testowanie powiązań symboli"_cp);
    // The focus is pulled back to the grid only while this form has it, so a refresh does not take
    // it from another window.
    if (!Grid->hasFocus() && IsFocusedForm()) Grid->setFocus();
}

void TKnrWykAth::FormKeyDown(int& key, TShiftState shift) {
    // The shortcuts work only from the grid and without Shift, Ctrl or Alt; other keys, and keys
    // typed in the editor or the test panel, go on to the base form.
    if (Grid->hasFocus() && !(shift & (ssShift | ssCtrl | ssAlt))) {
        TLurBtn* b = nullptr;
        switch (key) {
            case Qt::Key_F2: b = btnDodNowe; break;
            case Qt::Key_F3: b = btnSprawdz; break;
            case Qt::Key_F5: b = btnTest; break;
            case Qt::Key_F6: b = btnPorz; break;
            case Qt::Key_Return:
            case Qt::Key_Enter: b = btnPopraw; break;
            case Qt::Key_F7: b = btnDodaj; break;
            case Qt::Key_F8: b = btnUsun; break;
            default: break;
        }
        if (b) {
            // The key is cleared before the click, since the action may open a message box or the
            // editor, and the same key must not be handled again.
            key = 0;
            b->PerformClick();
            return;
        }
    }
    TLurForm::FormKeyDown(key, shift);
}

void TKnrWykAth::hbAccept(QObject* sender) {
    // Accepting goes to the open editor first, then to correcting the current row, and only then
    // to the base form.
    if (Edytor->isVisible()) return Edytor->Accept();
    if (Grid->hasFocus()) return btnPopraw->PerformClick();
    TLurForm::hbAccept(sender);
}

void TKnrWykAth::hbCancel(QObject* sender) {
    // Cancel closes one layer at a time: the editor, then the test panel, and the window itself
    // only when neither is shown.
    if (Edytor->isVisible()) return Edytor->Cancel();
    if (pTest->isVisible()) return UkryjTest();
    TLurForm::hbCancel(sender);
}

// ---------------------------------------------------------------- test panel

void TKnrWykAth::PokazTest() {
    pPrzyciski->hide();
    pTest->show();
    (Porzadek() == 0 ? static_cast<QWidget*>(edSymA) : edSymS)->setFocus();
    OdswiezKontrolki();
}

void TKnrWykAth::UkryjTest() {
    // A translation still waiting must not run after the panel is closed. The panel is also hidden
    // before the grid takes the focus, so the focus handler finds it invisible and does not call
    // this method again.
    TimerAth->stop();
    TimerLur->stop();
    pTest->hide();
    pPrzyciski->show();
    Grid->setFocus();
    OdswiezKontrolki();
}

void TKnrWykAth::Tlumacz(bool zAth) {
    // The answer is set without its own change event, which would start the other timer.
    TCustomLurEdit* cel = zAth ? static_cast<TCustomLurEdit*>(edSymS) : edSymA;
    const std::string wynik = zAth ? zb_->SymbolZAth(edSymA->Text()) : zb_->SymbolDoAth(edSymS->Text());
    // The handler is moved out, leaving the field without one while the text is set, and put back
    // afterwards so that typing there starts its timer again.
    const TNotifyEvent zdarzenie = std::exchange(cel->OnChange, nullptr);
    cel->SetText(wynik);
    cel->OnChange = zdarzenie;
    Grid->InvalidateGrid();
}

}  // namespace lurax
