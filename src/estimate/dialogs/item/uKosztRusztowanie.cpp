// The scaffolding working time dialog.
#include "estimate/dialogs/item/uKosztRusztowanie.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "estimate/KosztDM.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/ProgramKonczy.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace lurax {

namespace {

// Lists the links of Lista in a grid, followed by a sum row, a scaffolding size row and a total
// time row, and edits them in strips laid over the selected row. FormInit sorts the list, fills in
// missing crew sizes and idle factors and computes the totals. Popraw loads the strip edPoz for a
// link or edWlk for the size; field checks hold back bad values, and the accept handlers write
// into Lista, recompute and redraw. Edits thus reach Lista at once, row by row. The window's final
// outcome is kept in zaakceptowany_, by which the destructor picks the callback to run.
constexpr int kSzerokosci[9] = {22, 35, 120, 170, 80, 80, 60, 70, 80};
constexpr TColor kZielony = 0x008000;
constexpr TColor kSuma = 8421504, kWielkosc = 128, kCzas = 0x800000;
// Column numbers of the grid and field numbers of both strips at once. Column 7 has two names,
// because it is the idle factor in a link row and the unit in the size row.
enum { kIlosc = 4, kSklad = 6, kWsp = 7, kJM = 7, kWlk = 8 };

QFont CzcionkaSiatki() { return VclFont("Courier New", 12, fsBold); }

// Three digits of the unit's code and the caret.
int SzerokoscKoduJM(const QFont& f) { return QFontMetrics(f).horizontalAdvance(QStringLiteral("0000")) + 2; }

}  // namespace

// Kept in the internal letter code like the other cell texts, so that the drawing code can convert
// whatever TekstKomorki returns in the same way. The text is built once, on the first call.
const std::string& TKosztRusztowanie::EtykietaWielkosci() {
    static const std::string t = NaKodWewn("Wielkość rusztowania :"_cp);
    return t;
}

const std::string& TKosztRusztowanie::EtykietaCzasu() {
    static const std::string t = NaKodWewn("Czas pracy rusztowania :"_cp);
    return t;
}

TKosztRusztowanie::~TKosztRusztowanie() {
    // Qt would drop the connection only in the base destructor, after this class's members are
    // gone. Cutting it first keeps a focus change during the callback from running Odswiez on a
    // window being destroyed.
    QObject::disconnect(fokus_);
    const std::function<void()>& f = zaakceptowany_ ? OnPoAkceptacji : OnPoAnulowaniu;
    if (!f) return;
    // An exception leaving a destructor would end the program, so it is handed to the
    // application's handler here.
    try {
        f();
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
    }
}

void TKosztRusztowanie::FormCreate() {
    SetCaption("Wyliczanie czasu pracy rusztowania");
    SetMinWidth(750);
    SetMinHeight(250);
    hb->SetTextAccept("&Akceptuj");
    hb->SetAcceptHint("Alt+A - akceptacja wprowadzonego rusztowania");
    hb->SetTextCancel("Cofnij");
    auto* panel = new TPanelEx(pFrame);
    panel->SetBevelOuter(bvNone);
    SetAlign(panel, alClient);
    auto* pRuszt = new TPanelEx(panel);
    pRuszt->SetBevelOuter(bvNone);
    pRuszt->setFixedHeight(40);
    SetAlign(pRuszt, alTop);
    const QFont font = VclFont("MS Sans Serif", 13, fsBold);
    KitLabel(pRuszt, "   Symbol i nazwa rusztowania :", font, clBlack)->setGeometry(4, 2, 400, 18);
    lblRuszt2 = KitLabel(pRuszt, "", font, clNavy);
    lblRuszt2->setGeometry(4, 20, 400, 18);
    UtworzPrzyciski(panel);
    UtworzSiatke(panel);
    UtworzEdytory(panel);
    // Which buttons are enabled and which hint is shown depend on the focused control, so they are
    // worked out again whenever the focus moves to something inside this window.
    fokus_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* nowy) {
        if (nowy && isAncestorOf(nowy)) Odswiez();
    });
    const QWidget* wlasciciel = ParentForm();
    // The width follows the owner less 2 pixels but not below 750: an owner of 1280 gives 1278,
    // one of 700 gives 750. The height starts from the whole client area less 40, and FormShow
    // takes back what the rows do not need.
    const int szer = wlasciciel ? wlasciciel->width() - 2 : 750;
    SetDefWidth(std::max(750, szer));
    SetDefHeight(std::max(350, ClientArea().height() - 40));
    SetBounds(x(), y(), DefWidth(), DefHeight());
    if (wlasciciel) PlaceInParent(100);
}

void TKosztRusztowanie::UtworzPrzyciski(QWidget* panel) {
    QWidget* pasek = KitPanel(panel);
    pasek->setFixedHeight(36);
    SetAlign(pasek, alTop);
    int x = 4;
    auto przycisk = [&](const std::string& opis, TLurBtnTyp typ, const std::string& podp, int szer,
                        std::function<void()> akcja) {
        auto* b = new TLurBtn(pasek);
        b->SetOpis(opis);
        b->SetTyp(typ);
        b->setToolTip(ToQ(podp));
        // A click must not take the focus from the grid or an open strip. Losing it would cancel
        // the editing through the strip's OnExit before Wybor or Przywroc could act on the field.
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(x, 2, szer, 32);
        // Each button starts 2 pixels after the one before it: 4, 76, 144 and 206.
        x += szer + 2;
        // The action is captured by copy, because the parameter ends with this call while the
        // button keeps the handler.
        b->OnClick = [akcja](QObject*) { akcja(); };
        return b;
    };
    btnPopraw = przycisk("Popraw", sbEnter, "Enter - edycja wartości w wybranym wierszu"_cp, 70, [this] { Popraw(); });
    btnTablice = przycisk("Tablice", sbF6,
                          "F6 - Wyświetlenie założeń szczegółowych do rozdziału 202-16\r\nwraz z tablicami 9923 i 9924 "
                          "określającymi wartości współczynników."_cp,
                          66, [this] { Tablice(); });
    btnWybor = przycisk("Wybór"_cp, sbF4, "F4 - Wybór jednostki miary."_cp, 60, [this] { Wybor(); });
    btnPrzywroc = przycisk("Przywróć"_cp, sbF10, "", 70, [this] { Przywroc(); });
}

void TKosztRusztowanie::UtworzSiatke(QWidget* panel) {
    gridhdr = new TGridHeader(panel);
    gridhdr->setFixedHeight(32);
    SetAlign(gridhdr, alTop);
    grid = new TLurGrid(panel);
    SetAlign(grid, alClient);
    grid->SetColCount(9);
    // Just the three closing rows for now; FormShow adds one for each link.
    grid->SetRowCount(3);
    grid->SetDefaultRowHeight(18);
    for (int k = 0; k < 9; ++k) grid->SetColWidths(k, kSzerokosci[k]);
    grid->SetOptions(grid->Options() | goRowSelect);
    grid->SetScrollBars(ssVertical);
    gridhdr->SetGrid(grid);
    gridhdr->SetColumns({"Gr", "Poz", "Symbol", "Nazwa pozycji", "Ilość|(obmiar)"_cp, "Ilość|R-godz"_cp,
                         "Skład|zespołu"_cp, "Wsp.|przestoju", "Ilość|M-godz"_cp});
    gridhdr->SetColAutoSize(3);
    grid->OnSelectCell = [this](QObject*, int, int wiersz, bool& mozna) {
        // Link rows and the size row can be selected, the sum and total rows cannot. With 4 links
        // that allows rows 0 to 3 and 5, and skips 4 and 6.
        mozna = wiersz < LiczbaLinkow() || wiersz == LiczbaLinkow() + 1;
    };
    grid->OnDrawCell = [this](QObject*, QPainter& c, int kol, int wiersz, QRect r, TGridDrawState stan) {
        RysujKomorke(c, kol, wiersz, r, stan & gdSelected);
    };
    // The labels of the sum, size and total rows are one text over the cells before the unit
    // (size) or the value.
    grid->OnJoinCells = [this](int kol, int wiersz) {
        // 0 is the sum row, 1 the size row, 2 the total row. A cell is joined with the next one up
        // to the label's last column, so the label spans columns 0 to 6 in the size row and 0 to 7
        // in the other two.
        const int rodzaj = wiersz - LiczbaLinkow();
        return rodzaj >= 0 && rodzaj <= 2 && kol < OstatniaKolumnaEtykiety(rodzaj);
    };
}

void TKosztRusztowanie::UtworzEdytory(QWidget* panel) {
    edPoz = new TLurGridEdit(panel);
    edPoz->SetGrid(grid);
    edPoz->SetOpisPol(
        {"N T", "N L + 4 0", "N T", "N T", "T L - 7 3", "N L - 8 2", "T L + 2 0", "T L + 1 2", "N L - 8 3"});
    // The item's name comes as the item keeps it.
    edPoz->PolaKoduWewn = {3};
    edWlk = new TLurGridEdit(panel);
    edWlk->SetGrid(grid);
    edWlk->SetOpisPol({"N T", "N T", "N T", "N T", "N T", "N T", "N T", "T M x 999;1;_", "T L - 5 3"});
    for (TLurGridEdit* e : {edPoz, edWlk}) {
        e->hide();
        // Put off until the event loop runs again, so that the strip has finished changing its
        // state before Odswiez reads Editing and ActiveField.
        e->OnFieldEnter = [this](QObject*) { QTimer::singleShot(0, this, [this] { Odswiez(); }); };
        e->OnCancel = [this](QObject*) { QTimer::singleShot(0, this, [this] { Odswiez(); }); };
        e->OnExit = [this, e](QObject*) {
            // Leaving the strip drops the edit, except when the window is blocked or the unit list
            // is showing. The list takes the focus while the strip beneath it has to stay open for
            // the chosen code.
            if (!Blocked() && !lbJM->isVisible()) e->Cancel();
        };
    }
    PodlaczEdytory();
    PodlaczRysowanieWielkosci();
    UtworzListeJednostek(panel);
}

void TKosztRusztowanie::PodlaczEdytory() {
    edPoz->OnFieldExit = [this](QObject*) {
        // A value is checked when the user moves forward out of the field; going back to an
        // earlier field is allowed with a bad value still in place.
        if (edPoz->WentForward && !SprawdzPolePoz()) edPoz->FieldRejected = true;
    };
    edPoz->OnAccept = [this](QObject*) { AkceptujPoz(); };
    edPoz->OnKeyDown = [this](QObject*, int& key, TShiftState shift) {
        // Keys with a modifier are left to the strip. The ones handled below are zeroed first, so
        // that nothing after this handler acts on them again.
        if (shift) return;
        if (key == Qt::Key_F6) key = 0, btnTablice->PerformClick();
        else if (key == Qt::Key_F10) key = 0, btnPrzywroc->PerformClick();
        else if (key == Qt::Key_Up || key == Qt::Key_Down) PrzejdzWiersz(edPoz, std::exchange(key, 0));
    };
    edWlk->OnFieldExit = [this](QObject*) {
        // Of this strip's fields only the unit has a check; the size is taken by AkceptujWlk,
        // where unreadable text counts as zero.
        if (edWlk->ActiveField == kJM && edWlk->WentForward && !SprawdzJednostke()) edWlk->FieldRejected = true;
    };
    edWlk->OnAccept = [this](QObject*) { AkceptujWlk(); };
    edWlk->OnKeyDown = [this](QObject*, int& key, TShiftState shift) {
        if (shift) return;
        if (key == Qt::Key_F4) key = 0, btnWybor->PerformClick();
        else if (key == Qt::Key_Up || key == Qt::Key_Down) PrzejdzWiersz(edWlk, std::exchange(key, 0));
    };
    // The unit's code box is as wide as its three digits, the unit's name painted beside it.
    edWlk->OnEditCreate = [](QObject*, TCustomLurEdit* e) {
        if (e->EditMask().rfind("999", 0) == 0) e->resize(SzerokoscKoduJM(e->font()), e->height());
    };
}

void TKosztRusztowanie::PodlaczRysowanieWielkosci() {
    // The unit cell shows the unit's name beside (or instead of) the code.
    edWlk->OnPaintBefore = [this](QObject*, QPainter& c, int pole, QRect r, int x, int, bool& domyslnie) {
        if (pole >= kJM) {
            // While the code itself is being typed the default painting stays in force, and
            // OnPaintEdit below adds the name beside the box.
            if (pole == kJM && !(edWlk->Editing() && edWlk->ActiveField == kJM)) {
                domyslnie = false;
                c.fillRect(r, ToQColor(edWlk->Colors.Background));
                c.setPen(Qt::black);
                c.drawText(r.adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                           ToQKodWewn(NazwaJednostki(Trim(edWlk->WartosciPol()[kJM]))));
            }
            return;
        }
        // The first seven fields are one text: each covers the line at its left.
        domyslnie = false;
        // Every field but the first is widened to the left to cover the dividing line, so that the
        // label shows no breaks.
        if (pole > 0) r.setLeft(x);
        c.fillRect(r, ToQColor(edWlk->Colors.Background));
        // The same offset as for the label in RysujKomorke, 120 pixels left of column 5, so the
        // text does not jump when the strip opens over the row.
        const int x0 = edWlk->FieldLeft(5) - 120;
        c.save();
        // Each field draws the whole label but is clipped to its own part, and the pieces join
        // into one text. Without the clip, later fields would draw over areas already painted.
        c.setClipRect(r);
        c.setPen(Qt::black);
        c.setFont(CzcionkaSiatki());
        c.drawText(QRect(x0, r.top(), edWlk->FieldLeft(7) - x0, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   ToQKodWewn(EtykietaWielkosci()));
        c.restore();
    };
    // While the code is typed its box is painted by the strip; the name goes right of it.
    edWlk->OnPaintEdit = [this](QObject*, QPainter& c, int pole, QRect ramka, int x, int) {
        if (pole != kJM) return;
        const QRect r(ramka.right() + 4, ramka.top(), x + edWlk->FieldWidth(kJM) - ramka.right() - 5, ramka.height());
        c.setPen(Qt::black);
        c.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, ToQKodWewn(NazwaJednostki(Trim(edWlk->GetEditText()))));
    };
    // The unit's name lies outside the edit box, so the whole strip is repainted as the code
    // changes.
    edWlk->OnFieldChange = [this](QObject*) { edWlk->update(); };
}

void TKosztRusztowanie::UtworzListeJednostek(QWidget* panel) {
    lbJM = new TLurListBox(panel);
    lbJM->CharCount = 3;
    // The codes at the start of these items are the ones SprawdzJednostke accepts; a new unit has
    // to be added in both places.
    lbJM->SetItems({"020 - szt", "055 - r-godz"});
    lbJM->hide();
    lbJM->OnAccept = [this](QObject*) {
        const std::string kod = lbJM->GetSelectedKey();
        lbJM->hide();
        // The code is stored and the field reopened with it, then left through its own editor, so
        // that a picked unit takes the ordinary way out of the field just like a typed one.
        edWlk->SetFieldValue(kJM, kod);
        edWlk->StartEdit();
        edWlk->SetEditText(kod);
        if (TCustomLurEdit* e = edWlk->FieldEditor()) e->Leave(true, true);
    };
    lbJM->OnCancel = [this](QObject*) {
        lbJM->hide();
        edWlk->StartEdit();
    };
}

// ------------------------------------------------------------------------------ showing

void TKosztRusztowanie::FormShow() {
    TLurForm::FormShow();
    TBusyCursorScope kursor;
    lblRuszt2->setText(ToQKodWewn(" " + TrimRight(Symbol) + "  -  " + Nazwa));
    // One row for each link plus the sum, size and total rows.
    grid->SetRowCount(LiczbaLinkow() + 3);
    // Raised to at least the default height first, so that the surplus below can be measured on a
    // laid-out grid.
    SetBounds(x(), y(), width(), std::max(height(), DefHeight()));
    // Over the owner as at creation; the rows then decide how much of that height stays.
    if (ParentForm()) PlaceInParent(100);
    UlozTeraz();
    // The scaffolding's name as wide as it needs, within its panel.
    lblRuszt2->resize(std::min(lblRuszt2->sizeHint().width(), lblRuszt2->parentWidget()->width() - 8),
                      lblRuszt2->height());
    const int potrzeba = grid->RowCount() * (grid->DefaultRowHeight() + grid->GridLineWidth()) + 4;
    const int zapas = grid->height() - potrzeba;
    // The window gives back the height the rows leave unused, but stays at least 350 high. For 8
    // rows with a 1 pixel line the need is 8 * 19 + 4 = 156; a grid 700 high in a window of 900
    // has 544 to spare, which gives 356.
    const int h = zapas > 0 ? std::max(350, height() - zapas) : height();
    if (!ParentForm()) CenterWindow(width(), h);
    else if (h != height()) CenterOver(ParentForm(), width(), h);
    // The height may just have changed, and UlozKolumny needs the viewport's final width.
    UlozTeraz();
    UlozKolumny();
}

// The name column takes the width that the others leave.
void TKosztRusztowanie::UlozKolumny() {
    // The other eight columns take 547 plus 8 for their lines, 555 in all. A viewport of 1000
    // leaves 998 - 555 = 443, so the name gets 442; with 700 the rest would be 143 and the minimum
    // of 170 applies.
    int reszta = grid->viewport()->width() - 2;
    for (int k = 0; k < 9; ++k)
        if (k != 3) reszta -= kSzerokosci[k] + 1;
    grid->SetColWidths(3, std::max(kSzerokosci[3], reszta - 1));
}

void TKosztRusztowanie::FormResize() {
    TLurForm::FormResize();
    // Resizing can happen before the grid exists or before the window is shown; FormShow does the
    // layout for those cases.
    if (!grid || !isVisible()) return;
    UlozTeraz();
    UlozKolumny();
}

// The sizes below are measured on the laid-out window, before Qt's own deferred layout.
void TKosztRusztowanie::UlozTeraz() {
    // From the outside in, because each layout sets the rectangle that the next widget's layout
    // starts from.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(pFrame), grid->parentWidget()})
        if (w->layout()) w->layout()->setGeometry(w->contentsRect());
}

void TKosztRusztowanie::FormInit() {
    {
        TBusyCursorScope kursor;
        // Sorted before anything else, as the grid rows address links by their position in the
        // list. The repaint then shows the rows while the lookups are still running.
        Lista->Sortuj();
        repaint();
        Extended wsp = 0;
        // Lista counts its items from 1, while grid rows start at 0; Link adds the difference.
        for (int i = 1; i <= Lista->GetCount(); ++i) {
            TRusztPozycja& l = *Lista->GetItem(i);
            // Zero stands for a value not yet set, so a crew size or factor entered earlier is not
            // replaced by the default.
            if (l.SkladZespolu == 0) l.SkladZespolu = static_cast<Single>(SkladZespolu(l.Pozycja().Symbol()));
            if (l.WspPrzestoju == 0) {
                // The factor belongs to the scaffolding, the same for every link.
                if (wsp == 0) wsp = WspPrzestoju();
                l.WspPrzestoju = static_cast<Single>(wsp);
            }
        }
        // The totals are computed once, after the missing values have been filled in for all
        // links.
        Lista->Policz();
        grid->InvalidateGrid();
    }
    grid->setFocus();
    Odswiez();
    if (OnInit) OnInit();
}

int TKosztRusztowanie::SkladZespolu(const std::string& symbolPozycji) const {
    // Without the data module the result is 0, which FormInit treats as still unset and
    // SprawdzPolePoz refuses as a typed value.
    if (!KosztDM) return 0;
    return static_cast<int>(TZbRusztS::SkladRusztowania(KosztDM->RusztS, symbolPozycji));
}

Extended TKosztRusztowanie::WspPrzestoju() const {
    if (!KosztDM) return 0;
    return TZbRusztW::WspolczynnikRusztowania(KosztDM->RusztW, Symbol);
}

// Without a list the count is 0, so the grid has just its three closing rows.
int TKosztRusztowanie::LiczbaLinkow() const { return Lista ? Lista->GetCount() : 0; }

// The row must be below LiczbaLinkow; the closing rows have no link behind them.
TRusztPozycja& TKosztRusztowanie::Link(int wiersz) const { return *Lista->GetItem(wiersz + 1); }

// Texts come out in the internal letter code, and whoever shows them has to convert them. In the
// closing rows the label sits in column 4, from where RysujKomorke takes it for the whole joined
// area.
std::string TKosztRusztowanie::TekstKomorki(int kol, int wiersz) const {
    const int n = LiczbaLinkow();
    if (wiersz < n) {
        const TRusztPozycja& l = Link(wiersz);
        const TPozycja& p = l.Pozycja();
        switch (kol) {
            case 0: return p.Grupa().Symbol();
            case 1: return std::to_string(p.Numer());
            case 2: return p.Symbol();
            case 3: return p.getNazwa();  // internal letter code
            case 4: return FixStr3(l.getIlosc());
            case 5: return FixStr2(l.getRoboczogodziny());
            case 6: return FixStr0(l.SkladZespolu);
            case 7: return FixStr2(l.WspPrzestoju);
            default: return FixStr3(l.getCzasPracy());
        }
    }
    if (wiersz == n) return kol == 8 ? FixStr3(Lista->CzasPracy) : kol == 4 ? "S u m a  :" : "";
    if (wiersz == n + 1) {
        if (kol == 7) return NazwaJednostki(Lista->getSJM());
        if (kol == 8) return FixStr3(Lista->getIloscNor());
        return kol == 4 ? EtykietaWielkosci() : "";
    }
    if (kol == 8) return FixStr3(Lista->Ilosc);
    return kol == 4 ? EtykietaCzasu() : "";
}

void TKosztRusztowanie::RysujKomorke(QPainter& c, int kol, int wiersz, QRect r, bool wybrany) {
    if (!Lista) return;
    const int n = LiczbaLinkow();
    c.setFont(CzcionkaSiatki());
    TColor kolor = wybrany ? clWhite : clBlack;
    if (wiersz < n) {
        if (!wybrany && (kol == kSklad || kol == kWsp)) kolor = kZielony;
        // Red sets apart a link that has a quantity of its own. In a selected row white replaces
        // all these colours.
        if (!wybrany && kol == kIlosc && Link(wiersz).MaIloscWlasna()) kolor = clRed;
        c.setPen(ToQColor(kolor));
        const bool prawo = kol == 1 || kol >= 4;
        c.drawText(r.adjusted(2, 0, -3, 0), Qt::AlignVCenter | (prawo ? Qt::AlignRight : Qt::AlignLeft),
                   ToQKodWewn(TekstKomorki(kol, wiersz)));
        return;
    }
    const int rodzaj = wiersz - n;
    if (!wybrany) kolor = rodzaj == 0 ? kSuma : rodzaj == 1 ? kWielkosc : kCzas;
    c.setPen(ToQColor(kolor));
    const int ostatnia = OstatniaKolumnaEtykiety(rodzaj);
    // Cells to the right of the label are drawn separately: the unit and the value in the size
    // row, the value alone in the other two.
    if (kol > ostatnia) {
        c.drawText(r.adjusted(2, 0, -3, 0), Qt::AlignVCenter | (kol == 8 ? Qt::AlignRight : Qt::AlignLeft),
                   ToQKodWewn(TekstKomorki(kol, wiersz)));
        return;
    }
    // The cells up to the last one of the label are joined: one text, 120 pixels left of the
    // labour hours' column.
    const int x0 = grid->CellRect(5, wiersz).Left - 120;
    c.drawText(QRect(x0, r.top(), r.right() + 1 - x0, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
               ToQKodWewn(TekstKomorki(4, wiersz)));
}

// OnJoinCells and RysujKomorke both take the label's width from here, so the joined cells and the
// drawn text stay in agreement.
int TKosztRusztowanie::OstatniaKolumnaEtykiety(int rodzaj) { return rodzaj == 1 ? 6 : 7; }

// ------------------------------------------------------------------------------ looks

TLurGridEdit* TKosztRusztowanie::OtwartyEdytor() const {
    // At most one strip is open, because Popraw does nothing while either is being edited.
    if (edPoz->Editing()) return edPoz;
    if (edWlk->Editing()) return edWlk;
    return nullptr;
}

void TKosztRusztowanie::Odswiez() {
    if (!grid) return;
    TLurGridEdit* e = OtwartyEdytor();
    const bool siatka = grid->hasFocus();
    const int pole = e ? e->ActiveField : -1;
    btnPopraw->setEnabled(siatka);
    // The tables are offered from the grid and from the two fields whose values they explain, crew
    // size and idle factor.
    btnTablice->setEnabled(siatka || (e == edPoz && (pole == kSklad || pole == kWsp)));
    btnWybor->setEnabled(e == edWlk && pole == kJM);
    const bool przywroc = e == edPoz && (pole == kIlosc || pole == kSklad || pole == kWsp);
    btnPrzywroc->setEnabled(przywroc);
    std::string podp;
    if (przywroc)
        podp = pole == kIlosc   ? "F10 - Przywrócenie oryginalnej ilości zapisanej w pozycji"_cp
               : pole == kSklad ? "F10 - Przywrócenie domyślnego dla tej pozycji składu zespołu roboczego"_cp
                                : "F10 - Przywrócenie domyślnego dla tego rusztowania współczynnika przestoju"_cp;
    btnPrzywroc->setToolTip(ToQ(podp));
    // The captions follow what the buttons do: with a strip open hbAccept does nothing and
    // hbCancel ends just the editing.
    hb->SetTextAccept(e ? "" : "&Akceptuj");
    hb->SetTextCancel(e ? "Anuluj" : "Cofnij");
    if (e == edPoz && pole == kIlosc)
        hb->ShowInfo("Możesz zmniejszyć ilość, jeśli rusztowanie nie pracuje na całą pozycję  (F10-Domyślna)"_cp);
    else if (e == edPoz && pole == kSklad)
        hb->ShowInfo("Podaj skład zespołu roboczego   (F6 - Tablica 9923,  F10 - Przywróć domyślny)"_cp);
    else if (e == edPoz && pole == kWsp)
        hb->ShowInfo("Podaj wsp. przestoju rusztowania   (F6 - Tablica 9924,  F10 - Przywróć domyślny)"_cp);
    else if (e == edWlk && pole == kJM) hb->ShowInfo("Podaj symbol jednostki miary  (F4-Wybór)"_cp);
    else if (e == edWlk) hb->ShowInfo("Podaj wielkosć rusztowania"_cp);
    else hb->ShowInfo("ENTER - Poprawianie    F6 - Pokaż tablice    ESC - Powrót do zaznaczania"_cp);
}

void TKosztRusztowanie::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    if (!grid || !Active()) return;
    // The list comes first, since the strip beneath it is still open while a unit is being chosen
    // and would otherwise take the focus.
    if (lbJM->isVisible()) lbJM->setFocus();
    else if (TLurGridEdit* e = OtwartyEdytor()) e->StartEdit();
    else grid->setFocus();
    Odswiez();
}

// ------------------------------------------------------------------------------ editing

void TKosztRusztowanie::PolozEdytor(TLurGridEdit* e) {
    // CellRect is relative to the grid, whereas the strip is the grid's sibling on the panel.
    // Hence the grid's position and border are added, with one pixel more on each side to cover
    // the row's lines.
    const QRect r = ToQRect(grid->CellRect(0, grid->Row()));
    int szer = 0;
    for (int k = 0; k < 9; ++k) szer += grid->ColWidths(k) + 1;
    e->setGeometry(grid->x() + grid->BorderOffset() - 1, grid->y() + grid->BorderOffset() + r.top() - 1, szer + 2,
                   r.height() + 2);
}

void TKosztRusztowanie::Popraw() {
    if (OtwartyEdytor() || !Lista) return;
    // The sum and total rows fall through both branches below, so no strip opens for them.
    const int w = grid->Row(), n = LiczbaLinkow();
    if (w < n) {
        const TRusztPozycja& l = Link(w);
        std::vector<std::string> v(9);
        for (int k = 0; k < 4; ++k) v[k] = TekstKomorki(k, w);
        v[4] = FixStr3(l.getIlosc());
        v[5] = FixStr2(l.getRoboczogodziny());
        v[6] = FixStr0(l.SkladZespolu);
        v[7] = FixStr2(l.WspPrzestoju);
        v[8] = FixStr3(l.getCzasPracy());
        edPoz->SetWartosciPol(v);
        PolozEdytor(edPoz);
        edPoz->ActiveField = 0;
        edPoz->StartEdit();
    } else if (w == n + 1) {
        std::vector<std::string> v(9);
        v[4] = ZKoduWewn(EtykietaWielkosci());  // painted by the strip itself
        v[kJM] = Lista->getSJM();
        v[kWlk] = FixStr3(Lista->getIloscNor());
        edWlk->SetWartosciPol(v);
        PolozEdytor(edWlk);
        edWlk->ActiveField = 0;
        edWlk->StartEdit();
    }
    Odswiez();
}

bool TKosztRusztowanie::SprawdzPolePoz() {
    const int pole = edPoz->ActiveField;
    if (pole != kIlosc && pole != kSklad && pole != kWsp) return true;
    // Text that is not a number becomes zero, so the one test below refuses empty, unreadable and
    // zero input alike.
    const Extended x = StrToFloatOrZero(Trim(edPoz->WartosciPol()[static_cast<size_t>(pole)]));
    if (x == 0) {
        edPoz->SetFieldError("Błędna wartość"_cp);
        return false;
    }
    if (pole != kIlosc) return true;
    // The quantity of the item itself, in the unit the link counts in.
    const TRusztPozycja calosc(Link(grid->Row()).Pozycja());
    const Extended q = calosc.getIlosc();
    // The value must lie between zero and the item's own quantity, on the same side of zero. With
    // 12.5 in the item, 12.5 passes while 13 and -3 are refused; with -5, -3 passes and -6 and 2
    // are refused. The small margin absorbs rounding in the conversion.
    if ((x > 0 && x > q + 0.000001L) || (x < 0 && x < q - 0.000001L)) {
        edPoz->SetFieldError("Nie można wpisać większej wartości,|niż podana w samej pozycji ("_cp + FixStr3(q) +
                             ") !");
        return false;
    }
    return true;
}

void TKosztRusztowanie::AkceptujPoz() {
    const int w = grid->Row();
    TRusztPozycja& l = Link(w);
    const std::vector<std::string>& v = edPoz->WartosciPol();
    // The fields were checked on the way forward; here they are written into the link and the
    // totals follow from Policz.
    l.setIlosc(StrToFloatOrZero(Trim(v[kIlosc])));
    l.SkladZespolu = static_cast<Single>(StrToFloatOrZero(Trim(v[kSklad])));
    l.WspPrzestoju = static_cast<Single>(StrToFloatOrZero(Trim(v[kWsp])));
    Lista->Policz();
    grid->InvalidateGrid();
    // Enter and Down both go to the next row; ruch_ holds Up only while PrzejdzWiersz is accepting
    // on that key.
    grid->SendKey(ruch_ == Qt::Key_Up ? Qt::Key_Up : Qt::Key_Down);
    QTimer::singleShot(0, this, [this] { Odswiez(); });
}

// Up and Down leave the row as the grid's arrows would: the values typed so far are taken
// (a refused one keeps its field with its balloon, as Enter would) and the selection moves
// to the row above or below; Enter opens that row's editor.
void TKosztRusztowanie::PrzejdzWiersz(TLurGridEdit* e, int klawisz) {
    // Tells the accept handlers which key ended the editing. It is set before Accept, because they
    // run inside that call.
    ruch_ = klawisz;
    try {
        e->Accept();
    } catch (...) {
        // Cleared on a failure too, otherwise a later Enter would still move the selection in the
        // old direction.
        ruch_ = 0;
        throw;
    }
    ruch_ = 0;
}

bool TKosztRusztowanie::SprawdzJednostke() {
    const std::string kod = Trim(edWlk->WartosciPol()[kJM]);
    // Places the list on the typed code beforehand, in case it has to open.
    lbJM->LocateText(kod);
    if (kod == "020" || kod == "055") return true;
    // A blank error text refuses the field, and the list of units opens in place of a message. An
    // empty code takes this path as well.
    edWlk->SetFieldError(" ");
    OtworzPoKlawiszu(this, [this] { Wybor(); });
    return false;
}

void TKosztRusztowanie::AkceptujWlk() {
    const std::vector<std::string>& v = edWlk->WartosciPol();
    Lista->setSJM(Trim(v[kJM]));
    Lista->setIloscNor(StrToFloatOrZero(Trim(v[kWlk])));
    Lista->Policz();
    grid->InvalidateGrid();
    // The size row is the last one that can be selected, so Enter and Down stay on it and only Up
    // moves.
    if (ruch_ == Qt::Key_Up) grid->SendKey(Qt::Key_Up);
    QTimer::singleShot(0, this, [this] { Odswiez(); });
}

void TKosztRusztowanie::Wybor() {
    if (!edWlk->Editing() || edWlk->ActiveField != kJM) return;
    // An open field editor may hold typing that has not reached the stored field values, so its
    // text is preferred.
    const std::string kod = edWlk->FieldEditor() ? edWlk->GetEditText() : edWlk->WartosciPol()[kJM];
    // Both units in sight: the list is never scrolled past one of them.
    const int wys = lbJM->count() * lbJM->sizeHintForRow(0) + 2 * lbJM->frameWidth();
    lbJM->setGeometry(edWlk->x() + edWlk->FieldLeft(kJM), edWlk->y() + edWlk->height(), 150, wys);
    lbJM->LocateText(Trim(kod));
    // Shown before it takes the focus: the strip's OnExit cancels the editing unless the list is
    // already visible.
    lbJM->show();
    lbJM->raise();
    lbJM->setFocus();
}

void TKosztRusztowanie::Przywroc() {
    if (!edPoz->Editing()) return;
    const TRusztPozycja& l = Link(grid->Row());
    std::string tekst;
    switch (edPoz->ActiveField) {
        // A temporary link made from the item alone gives the item's full quantity, the same
        // figure SprawdzPolePoz uses as the limit.
        case kIlosc: tekst = FixStr3(TRusztPozycja(l.Pozycja()).getIlosc()); break;
        case kSklad: tekst = FixStr0(SkladZespolu(l.Pozycja().Symbol())); break;
        case kWsp: tekst = FixStr2(WspPrzestoju()); break;
        default: return;
    }
    // Changes only the text being edited; the link gets the value on accept, so cancelling still
    // drops it.
    edPoz->SetEditText(tekst);
}

void TKosztRusztowanie::Tablice() {
    const TLurGridEdit* e = OtwartyEdytor();
    // The idle factor field opens table 9924; the crew field and the grid open 9923.
    const bool wsp = e == edPoz && edPoz->ActiveField == kWsp;
    const TKlasaOkna* k = WindowFactory().Klasa("TKnrOpisy2");
    if (!k) return;
    TZadanieOkna z("Rozdzial", std::string(" 202|16|") + (wsp ? "9924" : "9923"));
    z.Zrodlo = this;
    k->Utworz(z);
}

void TKosztRusztowanie::FormKeyDown(int& key, TShiftState shift) {
    // These keys count while the grid has the focus; the strips handle theirs in their own
    // OnKeyDown.
    if (grid->hasFocus() && !(shift & (ssShift | ssAlt | ssCtrl))) {
        switch (key) {
            case Qt::Key_Return:
            case Qt::Key_Enter: key = 0; return btnPopraw->PerformClick();
            case Qt::Key_F6: key = 0; return btnTablice->PerformClick();
            case Qt::Key_Escape:
                key = 0;
                close();
                return;
            default: break;
        }
    }
    // Enter belongs to the open strip and is kept from the base form, whose own handling of the
    // key is skipped.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && OtwartyEdytor()) return;
    TLurForm::FormKeyDown(key, shift);
}

void TKosztRusztowanie::hbAccept(QObject*) {
    if (OtwartyEdytor()) return;
    // A refused accept leaves the window and the list as they are.
    if (OnAccept) OnAccept();
    // Set once OnAccept has returned. If that callback throws, neither this line nor the closing
    // is reached, and a later cancel still counts as one.
    zaakceptowany_ = true;
    close();
}

void TKosztRusztowanie::hbCancel(QObject*) {
    // The first cancel ends the editing and keeps the window; the next one closes it.
    if (TLurGridEdit* e = OtwartyEdytor()) return e->Cancel();
    close();
}

bool TKosztRusztowanie::FormCloseQuery() {
    TLurGridEdit* e = OtwartyEdytor();
    if (!e) return true;
    // An open strip turns the first attempt to close into the end of its editing, and the window
    // stays. Only when the whole program is ending does the closing go on at once.
    e->Cancel();
    return ProgramKonczy();
}

}  // namespace lurax
