/*
 * Keeps the edited table in tabela_ as the single source: WypelnijSiatke rebuilds the grid's
 * sizes, spans and items from it, and the cell delegate paints straight from it. One text editor
 * floats over the current cell (wiersz_, kol_); typing goes into the table at once, and moves
 * between cells end in OtworzKomorke. Adding or deleting rows and columns changes the table and
 * the current position first, then refills the grid. While code loads widgets, ladowanie_ silences
 * the handlers that would take the change for the user's. Accepting and closing share
 * zaakceptowana_, so the outcome is reported once.
 */
#include "knr/qt/opisy/uKnrOpisyTab.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Liczby.h"
#include "knr/qt/opisy/KnrTabelkaRys.h"
#include "ui/HintBar.h"
#include "ui/bajery.h"
#include "ui/okienko.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QHeaderView>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace lurax {

namespace {

// Takes the value WyrownanieKomorki gives for a cell: 1 is right, 2 is centre, anything else is
// left. The column's own Wyrownanie is numbered differently (the buttons use 1 for centre and 3
// for right), so it must not be passed here.
Qt::Alignment Wyrownanie(int w) {
    return (w == 1 ? Qt::AlignRight : w == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
}

// The grid's cells are drawn as the table's picture draws them, over their whole span; a
// span's covered cells are never drawn, the grid paints the span once.
class TRysownikKomorek : public QStyledItemDelegate {
public:
    // The window is the delegate's QObject parent and so deletes it; the grid itself does not take
    // ownership of a delegate.
    explicit TRysownikKomorek(const TKnrOpisyTab* okno)
        : QStyledItemDelegate(const_cast<TKnrOpisyTab*>(okno)), okno_(okno) {}
    // Reads the table at paint time and ignores the item's text, so a changed table shows as soon
    // as the cell is repainted. The bounds check covers moments when the grid still has more rows
    // or columns than the table, as between a deletion and the refill.
    void paint(QPainter* p, const QStyleOptionViewItem& opcja, const QModelIndex& i) const override {
        const TTabelka& t = okno_->Tabela();
        const int w = i.row(), k = i.column();
        if (w >= t.LiczbaWierszy() || k >= t.LiczbaKolumn() || t.Komorka(w, k).Pokryta) return;
        const bool czerwona = w == okno_->OznaczonyWiersz() || k == okno_->OznaczonaKolumna();
        p->fillRect(opcja.rect, czerwona ? BgrToQColor(kTloKomorki[3]) : QColor(Qt::white));
        RysujKomorke(t, w, k, false, 0, opcja.rect.top() + 1, opcja.rect.left() + 1, p);
    }

private:
    const TKnrOpisyTab* okno_;
};

}  // namespace

// The callback runs before the members and the base class are destroyed, so the receiver can still
// read Indeks() or Tabela() from the pointer. It must not keep the pointer afterwards.
TKnrOpisyTab::~TKnrOpisyTab() {
    if (OnZniszczona) OnZniszczona(this);
}

// Both build steps must come before the two connecting steps, which use the widgets through member
// pointers that are null until then.
void TKnrOpisyTab::FormCreate() {
    SetCaption("Edycja tabelki");
    hb->SetHelpButton(false);
    hb->SetBtnWidth(90);
    hb->SetTextAccept("&Akceptuj");
    hb->SetAcceptHint("Alt+A");
    hb->SetTextCancel("Cofnij");
    ZbudujGore();
    ZbudujSiatke();
    PodlaczPola();
    PodlaczPrzyciski();
    SetMinWidth(650);
    SetDefHeight(400);
    CenterWindow(640, 450);
}

namespace {

// The tool buttons of the top panel, left to right.
struct TPrzyciskTabelki {
    // A pointer to the window's member, which lets ZbudujGore create the buttons in one loop and
    // still store each in its named field.
    QToolButton* TKnrOpisyTab::*pole;
    std::string_view napis;
    int szerokosc;
    std::string_view podpowiedz;
};

// The order here is the order on screen, since each position follows from the widths before it; a
// new entry shifts the ones after it.
const TPrzyciskTabelki kPrzyciski[] = {
    {&TKnrOpisyTab::btnDodajKol, "Dodaj kolumnę"_cpv, 88,
     "Wstawia nową kolumnę do tabelki (na prawo od aktualnej)"_cpv},
    {&TKnrOpisyTab::btnUsunKol, "Usuń kolumnę"_cpv, 84, "Usuwa z tabelki nową kolumnę"_cpv},
    {&TKnrOpisyTab::btnDodajWiersz, "Dodaj wiersz"_cpv, 80, "Wstawia do tabelki nowy wiersz (poniżej aktualnego)"_cpv},
    {&TKnrOpisyTab::btnUsunWiersz, "Usuń wiersz"_cpv, 76, "F8 - Usuwa z tabelki wybrany wiersz"_cpv},
    {&TKnrOpisyTab::alignLeft, "<"_cpv, 22, "Wyrównanie kolumny do lewej strony"_cpv},
    {&TKnrOpisyTab::alignCenter, "="_cpv, 22, "Wycentrowanie całej kolumny"_cpv},
    {&TKnrOpisyTab::alignComma, ","_cpv, 22, "Wycentrowanie kolumny - słupka z liczbami"_cpv},
    {&TKnrOpisyTab::alignRight, ">"_cpv, 22, "Wyrównanie kolumny do prawej strony"_cpv},
    {&TKnrOpisyTab::cellCenter, "[=]"_cpv, 28,
     "Wycentrowanie wybranej komórki (niezależnie od ustawienia kolumny)"_cpv},
    {&TKnrOpisyTab::cellCenterNag, "nagł."_cpv, 40,
     "Włącza centrowanie dla komórek nagłówka, wyłącza dla pozostałych."_cpv},
    {&TKnrOpisyTab::btnColSpanDec, "-|"_cpv, 22, "Połączenie komórek w poziomie"_cpv},
    {&TKnrOpisyTab::btnColSpanInc, "|+"_cpv, 22, "Połączenie komórek w poziomie"_cpv},
    {&TKnrOpisyTab::btnRowSpanDec, "-_"_cpv, 22, "Połączenie komórek w pionie"_cpv},
    {&TKnrOpisyTab::btnRowSpanInc, "_+"_cpv, 22, "Połączenie komórek w pionie"_cpv},
};

}  // namespace

void TKnrOpisyTab::ZbudujGore() {
    auto* gora = new TPanelEx(pFrame);
    gora->SetBevelOuter(bvNone);
    gora->setFixedHeight(58);
    SetAlign(gora, alTop);
    auto* lt = new QLabel(ToQ("&Tytuł tabelki :"_cp), gora);
    lt->setGeometry(4, 6, 90, 20);
    edTitle = new QLineEdit(gora);
    edTitle->setGeometry(96, 4, 380, 22);
    lt->setBuddy(edTitle);
    auto* ls = new QLabel("&Symbol:", gora);
    ls->setGeometry(484, 6, 50, 20);
    edSymbol = new QLineEdit(gora);
    edSymbol->setGeometry(536, 4, 80, 22);
    ls->setBuddy(edSymbol);
    int x = 4;
    for (const TPrzyciskTabelki& p : kPrzyciski) {
        auto* b = new QToolButton(gora);
        b->setText(ToQ(p.napis));
        b->setGeometry(x, 31, p.szerokosc, 24);
        // Without focus on the button, a click leaves the caret in the cell being edited.
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(ToQ(p.podpowiedz));
        // Buttons are laid out 2 pixels apart: the first is at 4 with width 88, the next at 4 + 88
        // + 2 = 94, then 94 + 84 + 2 = 180.
        x += p.szerokosc + 2;
        this->*p.pole = b;
    }
    // These show the state of the current cell or its column. Qt flips a checkable button on every
    // click, even on the alignment already set, and the refill after the click puts the marks
    // right through OtworzKomorke. cellCenterNag runs a one-time action and so has no state to
    // show.
    for (QToolButton* b : {alignLeft, alignCenter, alignComma, alignRight, cellCenter}) b->setCheckable(true);
}

void TKnrOpisyTab::ZbudujSiatke() {
    grid = new QTableWidget(pFrame);
    SetAlign(grid, alClient);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The grid's own item editing stays off, because text is edited in the separate editor laid
    // over the cell.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setTabKeyNavigation(false);
    grid->setItemDelegate(new TRysownikKomorek(this));
    // Mouse events arrive at the viewport and key events at the grid itself, so both need the
    // filter.
    grid->viewport()->installEventFilter(this);
    grid->installEventFilter(this);
    // Without tracking, Qt sends moves only while a button is held, and the cursor could not
    // change over a column border.
    grid->viewport()->setMouseTracking(true);
    // As a child of the viewport the editor uses the same coordinates as visualRect, which
    // UmiescEdytor relies on.
    editor = new QTextEdit(grid->viewport());
    editor->setAcceptRichText(false);
    editor->setFrameShape(QFrame::NoFrame);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setLineWrapMode(QTextEdit::WidgetWidth);
    editor->document()->setDocumentMargin(1);
    QFont fe("Verdana");
    fe.setPixelSize(11);  // 8 points at 96 dpi
    editor->setFont(fe);
    editor->hide();
    editor->installEventFilter(this);
}

void TKnrOpisyTab::PodlaczPola() {
    QObject::connect(editor, &QTextEdit::textChanged, this, [this] {
        // OtworzKomorke loads the editor with setPlainText, which also emits textChanged; that
        // text came from the table and must not be written back.
        if (ladowanie_) return;
        // Written through as typed, so the row grows with the cell's lines.
        const std::string t = FromQ(editor->toPlainText());
        // QTextEdit emits textChanged for formatting changes too, so equal text ends here before
        // the table is touched.
        if (t == tabela_.Komorka(wiersz_, kol_).Tekst) return;
        tabela_.UstawTekst(wiersz_, kol_, t);
        if (QTableWidgetItem* it = grid->item(wiersz_, kol_)) it->setText(ToQ(t));
        // The same height formula as in WypelnijSiatke; the two must stay alike, or rows would
        // jump at the next refill.
        grid->setRowHeight(wiersz_, WysokoscWiersza(tabela_, wiersz_) + 2 + 4);
        UmiescEdytor();
    });
    // Scrolling takes the current cell along into the rows that can be seen.
    QObject::connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        // setCurrentCell inside OtworzKomorke can scroll the grid itself, and this handler must
        // not answer that with another move.
        if (ladowanie_ || !editor->isVisible()) return;
        const int gora = grid->rowAt(0), dol = grid->rowAt(grid->viewport()->height() - 1);
        // rowAt gives -1 below the last row, which happens when the rows end above the viewport's
        // bottom; the last row then counts as the lowest visible one.
        const int ostatni = dol < 0 ? grid->rowCount() - 1 : dol;
        if (gora >= 0 && wiersz_ < gora) return OtworzKomorke(gora, kol_);
        if (wiersz_ > ostatni) return OtworzKomorke(ostatni, kol_);
        UmiescEdytor();
    });

    edTitle->installEventFilter(this);
    edSymbol->installEventFilter(this);
    // textEdited fires for the user's typing and not for setText, so filling the fields in
    // WypelnijSiatke does not come back as an edit.
    QObject::connect(edTitle, &QLineEdit::textEdited, this, [this](const QString& s) { tabela_.UstawTytul(FromQ(s)); });
    QObject::connect(edSymbol, &QLineEdit::textEdited, this,
                     [this](const QString& s) { tabela_.UstawSymbol(FromQ(s)); });
    QObject::connect(grid, &QTableWidget::currentCellChanged, this, [this](int w, int k) {
        // OtworzKomorke sets the current cell itself, and ladowanie_ stops that from calling it
        // again. The coordinates are -1 when the grid has no current cell.
        if (!ladowanie_ && w >= 0 && k >= 0) OtworzKomorke(w, k);
    });
    QObject::connect(grid, &QTableWidget::cellClicked, this, [this](int w, int k) {
        // After the grid has finished its own handling of the click.
        QTimer::singleShot(0, this, [this, w, k] {
            // The table may have shrunk between the click and this delayed call, hence the second
            // look at the bounds.
            if (w < tabela_.LiczbaWierszy() && k < tabela_.LiczbaKolumn()) OtworzKomorke(w, k);
        });
    });
}

void TKnrOpisyTab::PodlaczPrzyciski() {
    QObject::connect(btnDodajKol, &QToolButton::clicked, this, [this] { DodajKolumne(); });
    QObject::connect(btnUsunKol, &QToolButton::clicked, this, [this] { UsunKolumne(); });
    QObject::connect(btnDodajWiersz, &QToolButton::clicked, this, [this] { DodajWiersz(); });
    QObject::connect(btnUsunWiersz, &QToolButton::clicked, this, [this] { UsunWiersz(); });
    const QToolButton* const wyrownania[] = {alignLeft, alignCenter, alignComma, alignRight};
    for (int i = 0; i < 4; ++i)
        QObject::connect(wyrownania[i], &QToolButton::clicked, this, [this, i] {
            tabela_.UstawWyrownanie(kol_, i);
            WypelnijSiatke();
        });
    QObject::connect(cellCenter, &QToolButton::clicked, this, [this] {
        tabela_.UstawWysrodkowana(wiersz_, kol_, cellCenter->isChecked());
        WypelnijSiatke();
    });
    QObject::connect(cellCenterNag, &QToolButton::clicked, this, [this] { CentrujNaglowek(); });
    // Changes the current cell's span by one in either direction and never goes below 1, which
    // means an unmerged cell: from a span of 1 the minus button asks for max(1, 0) = 1. The refill
    // then sets the grid's spans anew from the table.
    auto span = [this](bool kolumny, int d) {
        const TCell& c = tabela_.Komorka(wiersz_, kol_);
        if (kolumny) tabela_.UstawKolSpan(wiersz_, kol_, std::max(1, c.KolSpan + d));
        else tabela_.UstawWierSpan(wiersz_, kol_, std::max(1, c.WierSpan + d));
        WypelnijSiatke();
    };
    QObject::connect(btnColSpanDec, &QToolButton::clicked, this, [span] { span(true, -1); });
    QObject::connect(btnColSpanInc, &QToolButton::clicked, this, [span] { span(true, 1); });
    QObject::connect(btnRowSpanDec, &QToolButton::clicked, this, [span] { span(false, -1); });
    QObject::connect(btnRowSpanInc, &QToolButton::clicked, this, [span] { span(false, 1); });
}

// Clears the changed mark after the copy, so that only later edits count when the window is
// accepted or closed. The grid is not refilled here; that is left to FormInit or a call to
// WypelnijSiatke.
void TKnrOpisyTab::UstawTabele(const TTabelka& t, int indeks, bool nowa) {
    tabela_ = t;
    tabela_.UstawZmieniona(false);
    indeks_ = indeks;
    nowa_ = nowa;
}

void TKnrOpisyTab::FormInit() { WypelnijSiatke(); }

void TKnrOpisyTab::WypelnijSiatke() {
    // The editor's text is already in its cell, which may be gone or moved now.
    editor->hide();
    ladowanie_ = true;
    edTitle->setText(ToQ(tabela_.Tytul()));
    edSymbol->setText(ToQ(tabela_.Symbol()));
    // Spans set earlier would stay in force for cells that are no longer merged.
    grid->clearSpans();
    grid->setColumnCount(tabela_.LiczbaKolumn());
    grid->setRowCount(tabela_.LiczbaWierszy());
    for (int k = 0; k < tabela_.LiczbaKolumn(); ++k) grid->setColumnWidth(k, tabela_.Kolumna(k).Szerokosc + 2);
    for (int w = 0; w < tabela_.LiczbaWierszy(); ++w) {
        grid->setRowHeight(w, WysokoscWiersza(tabela_, w) + 2 + 4);
        for (int k = 0; k < tabela_.LiczbaKolumn(); ++k) {
            const TCell& c = tabela_.Komorka(w, k);
            // setItem hands the item to the grid, which deletes the one it replaces.
            grid->setItem(w, k, new QTableWidgetItem(ToQ(c.Tekst)));
            if (!c.Pokryta && (c.KolSpan > 1 || c.WierSpan > 1)) grid->setSpan(w, k, c.WierSpan, c.KolSpan);
        }
    }
    ladowanie_ = false;
    // The position is clamped in case the table is now smaller than it was; at least one row and
    // one column must remain.
    OtworzKomorke(std::min(wiersz_, tabela_.LiczbaWierszy() - 1), std::min(kol_, tabela_.LiczbaKolumn() - 1));
}

// Every change of the current cell ends here. It leaves the old cell, sets the button marks, loads
// the editor and lays it over the new cell.
void TKnrOpisyTab::OtworzKomorke(int wiersz, int kol) {
    ZapiszEdytor();
    // The result is not used, so the call can act only through its arguments; the position stored
    // below is the one it leaves in them, not necessarily the one asked for.
    tabela_.KomorkaGlowna(wiersz, kol);
    wiersz_ = wiersz;
    kol_ = kol;
    const int a = tabela_.Kolumna(kol).Wyrownanie;
    alignLeft->setChecked(a == 0);
    alignCenter->setChecked(a == 1);
    alignComma->setChecked(a == 2);
    alignRight->setChecked(a == 3);
    cellCenter->setChecked(tabela_.Komorka(wiersz, kol).Wysrodkowana);
    // The former value is restored instead of false, so a caller that is itself loading keeps its
    // guard.
    const bool stare = ladowanie_;
    ladowanie_ = true;
    grid->setCurrentCell(wiersz, kol);
    editor->setPlainText(ToQ(tabela_.Komorka(wiersz, kol).Tekst));
    QTextOption opcja = editor->document()->defaultTextOption();
    opcja.setAlignment(Wyrownanie(tabela_.WyrownanieKomorki(wiersz, kol)));
    editor->document()->setDefaultTextOption(opcja);
    editor->moveCursor(QTextCursor::End);
    ladowanie_ = stare;
    UmiescEdytor();
    editor->show();
    if (isVisible()) editor->setFocus();
}

// Over the cell's whole span, grown by 2 pixels and by its lines, clipped at the grid's
// visible edge.
void TKnrOpisyTab::UmiescEdytor() {
    if (!editor || wiersz_ >= grid->rowCount() || kol_ >= grid->columnCount()) return;
    QRect r = grid->visualRect(grid->model()->index(wiersz_, kol_)).adjusted(0, 0, 2, 2);
    int linie = 0;
    // Counts lines as wrapped on screen, not just paragraphs; a block not laid out yet counts as
    // one line.
    for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next())
        linie += b.layout() && b.layout()->lineCount() > 0 ? b.layout()->lineCount() : 1;
    // One line needs 13 + 7 = 20 pixels and three need 46. The cell's own height wins when it is
    // greater.
    r.setHeight(std::max(r.height(), 13 * linie + 7));
    editor->setGeometry(r.intersected(grid->viewport()->rect()));
}

// The editor's text is written through as typed; what remains is to leave its cell.
void TKnrOpisyTab::ZapiszEdytor() {
    if (!editor || !editor->isVisible() || wiersz_ >= tabela_.LiczbaWierszy() || kol_ >= tabela_.LiczbaKolumn()) return;
    const std::string t = FromQ(editor->toPlainText());
    if (t != tabela_.Komorka(wiersz_, kol_).Tekst) tabela_.UstawTekst(wiersz_, kol_, t);
}

// Moves by one cell in the direction given, stepping over the current cell's span. Going right or
// down past the edge adds a column or row: with 4 columns, a cell at column 2 with KolSpan 2 gives
// k = 4, so a column is added. Going left or up at the edge does nothing.
void TKnrOpisyTab::Przesun(int dw, int dk) {
    const TCell& c = tabela_.Komorka(wiersz_, kol_);
    if (dk > 0) {
        const int k = kol_ + c.KolSpan;
        if (k >= tabela_.LiczbaKolumn()) return DodajKolumne();
        return OtworzKomorke(wiersz_, k);
    }
    if (dw > 0) {
        const int w = wiersz_ + c.WierSpan;
        if (w >= tabela_.LiczbaWierszy()) return DodajWiersz();
        return OtworzKomorke(w, kol_);
    }
    if (dk < 0 && kol_ > 0) return OtworzKomorke(wiersz_, kol_ - 1);
    if (dw < 0 && wiersz_ > 0) return OtworzKomorke(wiersz_ - 1, kol_);
}

void TKnrOpisyTab::DodajWiersz() {
    ZapiszEdytor();
    // The new row goes below the whole merged cell, not just below its first row. When the table
    // refuses the insertion, the position stays as it was; otherwise it moves first, so the refill
    // opens the new row.
    const int w = wiersz_ + tabela_.Komorka(wiersz_, kol_).WierSpan;
    if (!tabela_.DodajWiersz(w)) return;
    wiersz_ = w;
    WypelnijSiatke();
}

void TKnrOpisyTab::DodajKolumne() {
    ZapiszEdytor();
    const int k = kol_ + tabela_.Komorka(wiersz_, kol_).KolSpan;
    if (!tabela_.DodajKolumne(k)) return;
    kol_ = k;
    WypelnijSiatke();
}

void TKnrOpisyTab::UsunWiersz() {
    if (tabela_.LiczbaWierszy() <= 1)
        return OkienkoBlad("Błąd"_cp, "Nie można usunąć ostatniego, jedynego wiersza."_cp);
    oznaczonyWiersz_ = wiersz_;
    WypelnijSiatke();
    // The refill has just opened the editor over the current cell, where it would cover part of
    // the red mark during the question.
    editor->hide();
    const bool tak = OkienkoTakNie("Potwierdź"_cp, "Czy na pewno chcesz usunąć ten wiersz ?"_cp);
    oznaczonyWiersz_ = -1;
    if (tak) {
        const int w = wiersz_;
        // Deleting the last row moves the position up: with 3 rows and row 2 current, it becomes
        // 1. In other cases the number stays and names the row that moved into the gap.
        if (wiersz_ == tabela_.LiczbaWierszy() - 1) --wiersz_;
        tabela_.UsunWiersz(w);
    }
    // Runs after a refusal too, since it repaints the row without the mark and brings the editor
    // back.
    WypelnijSiatke();
}

// Works like UsunWiersz, with the mark, the position and the refill applied to the column.
void TKnrOpisyTab::UsunKolumne() {
    if (tabela_.LiczbaKolumn() <= 1) return OkienkoBlad("Błąd"_cp, "Nie można usunąć ostatniej, jedynej kolumny."_cp);
    oznaczonaKolumna_ = kol_;
    WypelnijSiatke();
    editor->hide();
    const bool tak = OkienkoTakNie("Potwierdź"_cp, "Czy na pewno chcesz usunąć wybraną kolumnę ?"_cp);
    oznaczonaKolumna_ = -1;
    if (tak) {
        const int k = kol_;
        if (kol_ == tabela_.LiczbaKolumn() - 1) --kol_;
        tabela_.UsunKolumne(k);
    }
    WypelnijSiatke();
}

// The heading ends with the first row that WierszNumeracji recognises. If that is row 2, n is 3,
// rows 0 to 2 get centring and the rest lose it. With no such row, numeracja stays -1, n is 0 and
// agreeing turns centring off in the whole table.
void TKnrOpisyTab::CentrujNaglowek() {
    int numeracja = -1;
    for (int w = 0; w < tabela_.LiczbaWierszy() && numeracja < 0; ++w)
        if (tabela_.WierszNumeracji(w)) numeracja = w;
    const int n = numeracja + 1;
    const std::string pytanie =
        "Rozpoznano >> "_cp + std::to_string(n) + " wiersz" + Odmiana(n, "", "e", "y") +
        " << nagłówka tabelki.\rFunkcja ta włączy indywidualne centrowanie dla\r"_cp +
        "wszystkich komórek tych początkowych wierszy,\rnatomiast wyłączy je dla pozostałych."_cp;
    if (!OkienkoOkAnuluj("Automatyczne centrowanie nagłówka"_cp, pytanie)) return;
    for (int w = 0; w < tabela_.LiczbaWierszy(); ++w)
        for (int k = 0; k < tabela_.LiczbaKolumn(); ++k) tabela_.UstawWysrodkowana(w, k, w <= numeracja);
    WypelnijSiatke();
}

// Growth is limited by how far the columns end from 600. With start 100, dx 50, columns ending at
// 580 and a grid 630 wide, b is 580 and the cap 120, so the result is 120, not 150. A dx of -90
// would give 10 and is raised to 20.
int TKnrOpisyTab::SzerokoscPoPrzeciagnieciu(int start, int dx, int koniecKolumn, int szerokoscSiatki) {
    const int b = std::min(koniecKolumn, szerokoscSiatki);
    return std::max(20, std::min(start + dx, start + 600 - b));
}

int TKnrOpisyTab::KoniecKolumn() const {
    const int n = grid->columnCount() - 1;
    return grid->columnViewportPosition(n) + grid->columnWidth(n);
}

bool TKnrOpisyTab::Mysz(QEvent* e) {
    auto* m = static_cast<QMouseEvent*>(e);
    int x = m->position().toPoint().x();
    // Right of the last column the last border is still within reach.
    if (x > KoniecKolumn()) x -= 4;
    auto granica = [&]() -> int {
        for (int k = 0; k < grid->columnCount(); ++k) {
            const int prawa = grid->columnViewportPosition(k) + grid->columnWidth(k);
            if (std::abs(x - prawa) <= 3) return k;
        }
        return -1;
    };
    if (e->type() == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
        const int k = granica();
        if (k < 0) return false;
        rozmiar_ = k;
        rozmiarX_ = x;
        rozmiarStart_ = tabela_.Kolumna(k).Szerokosc;
        // The press is swallowed, so grabbing a border neither selects a cell nor counts as a
        // click on one.
        return true;
    }
    if (e->type() == QEvent::MouseMove) {
        if (rozmiar_ < 0) {
            const bool przy = granica() >= 0;
            grid->viewport()->setCursor(przy ? Qt::SplitHCursor : Qt::ArrowCursor);
            if (przy) hb->ShowInfo("Przeciągnij, aby zmienić szerokość kolumny"_cp);
            return false;
        }
        // The third argument is the columns' end as it was before the drag, since the column has
        // been resized on the way. If it started at 100 (shown as 102), now shows 132 and the end
        // is at 432, then 432 - 132 + 100 + 2 = 402.
        const int w = SzerokoscPoPrzeciagnieciu(rozmiarStart_, x - rozmiarX_,
                                                KoniecKolumn() - grid->columnWidth(rozmiar_) + rozmiarStart_ + 2,
                                                grid->viewport()->width());
        tabela_.UstawSzerokosc(rozmiar_, w);
        grid->setColumnWidth(rozmiar_, w + 2);
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease && rozmiar_ >= 0) {
        rozmiar_ = -1;
        // The refill recomputes row heights for the new width and lays the editor over its cell
        // again.
        WypelnijSiatke();
        return true;
    }
    return false;
}

bool TKnrOpisyTab::eventFilter(QObject* o, QEvent* e) {
    // The grid is null until ZbudujSiatke runs, and the tests below use it.
    if (!grid) return TLurForm::eventFilter(o, e);
    if (o == grid->viewport() && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseMove ||
                                  e->type() == QEvent::MouseButtonRelease))
        return Mysz(e);
    if (e->type() == QEvent::ShortcutOverride && (o == editor || o == grid || o == edTitle || o == edSymbol)) {
        // Accepting is the window's, not a main menu mnemonic's.
        auto* k = static_cast<QKeyEvent*>(e);
        const auto mod = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (mod == Qt::AltModifier &&
            (k->key() == Qt::Key_A || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter))
            e->accept();
        return false;
    }
    if ((o == edTitle || o == edSymbol) && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        const bool wejscie = e->type() == QEvent::FocusIn;
        hb->SetTextLeftNow(!wejscie       ? std::string()
                           : o == edTitle ? "Wprowadź tytuł tabelki"_cp
                                          : "Wprowadź symbol tabelki (np. \"0001\")"_cp);
        return TLurForm::eventFilter(o, e);
    }
    if (o == editor && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        return KlawiszEdytora(k->key(), k->modifiers());
    }
    if (o == grid && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool mod = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (mod) return false;
        switch (k->key()) {
            case Qt::Key_Down: Przesun(1, 0); return true;
            case Qt::Key_Up: Przesun(-1, 0); return true;
            case Qt::Key_Right:
            case Qt::Key_Tab: Przesun(0, 1); return true;
            case Qt::Key_Left:
            case Qt::Key_Backtab: Przesun(0, -1); return true;
            default: return false;
        }
    }
    return TLurForm::eventFilter(o, e);
}

// Arrows leave the cell at its edges: Left at its start, Right at its end, Up on its first
// line, Down on its last. Tab never goes into a cell.
bool TKnrOpisyTab::KlawiszEdytora(int key, Qt::KeyboardModifiers mod) {
    if (mod & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const QTextCursor c = editor->textCursor();
    // A copy tries the vertical move, so the visible caret stays put. movePosition works by
    // wrapped lines and returns false on the first or last one, which is when the cell is left.
    QTextCursor proba(c);
    const bool zaznaczanie = mod & Qt::ShiftModifier;
    switch (key) {
        case Qt::Key_Tab: Przesun(0, 1); return true;
        case Qt::Key_Backtab: Przesun(0, -1); return true;
        case Qt::Key_Left:
            if (zaznaczanie || c.hasSelection() || !c.atStart()) return false;
            Przesun(0, -1);
            return true;
        case Qt::Key_Right:
            if (zaznaczanie || c.hasSelection() || !c.atEnd()) return false;
            Przesun(0, 1);
            return true;
        case Qt::Key_Up:
            if (zaznaczanie || proba.movePosition(QTextCursor::Up)) return false;
            Przesun(-1, 0);
            return true;
        case Qt::Key_Down:
            if (zaznaczanie || proba.movePosition(QTextCursor::Down)) return false;
            Przesun(1, 0);
            return true;
        default: return false;
    }
}

void TKnrOpisyTab::FormKeyDown(int& key, TShiftState shift) {
    const TShiftState mod = shift & (ssShift | ssCtrl | ssAlt);
    if (key == Qt::Key_F8 && mod == 0) return UsunWiersz(), void(key = 0);
    if (mod == ssAlt && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_A))
        return hbAccept(this), void(key = 0);
    // Here Escape only leaves the title or symbol field and returns to the current cell; it does
    // not cancel the window.
    if ((key == Qt::Key_Return || key == Qt::Key_Escape) && (edTitle->hasFocus() || edSymbol->hasFocus())) {
        OtworzKomorke(wiersz_, kol_);
        key = 0;
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return;  // a new line inside the cell
    TLurForm::FormKeyDown(key, shift);
}

// The pending text is stored before the changed mark is read. Without changes OnZaakceptowana is
// not called, and closing then goes the way of a cancelled edit in FormCloseQuery.
void TKnrOpisyTab::hbAccept(QObject*) {
    ZapiszEdytor();
    if (tabela_.Zmieniona()) {
        zaakceptowana_ = true;
        if (OnZaakceptowana) OnZaakceptowana(this);
    }
    close();
}

bool TKnrOpisyTab::FormCloseQuery() {
    if (zaakceptowana_) return true;
    if (tabela_.Zmieniona() && !OkienkoTakNie("Potwierdź"_cp, "Czy na pewno chcesz anulować\rdokonane zmiany ?"_cp))
        return false;
    // From here the flag means that the outcome is settled, whether accepted or cancelled. It is
    // set before the callback, so a second close query neither asks nor reports again.
    zaakceptowana_ = true;  // reported once
    try {
        if (OnAnulowana) OnAnulowana(this);
    } catch (...) {
        // The window closes all the same; the application reports the error afterwards.
        QTimer::singleShot(0, qApp, [e = std::current_exception()] { std::rethrow_exception(e); });
    }
    return true;
}

}  // namespace lurax
