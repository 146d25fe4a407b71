// The aggregation window.
#include "estimate/dialogs/limit/uKosztZbiorczy.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/units/zbiorJednos.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Liczby.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2_Domyslne.h"
#include "engine/Wermat2_Tabela.h"
#include "estimate/dialogs/limit/KosztZbiorczy.h"
#include "estimate/dialogs/limit/uKosztLimit.h"
#include "estimate/dialogs/small/ZadaniaMalych.h"
#include "ui/DokopWki.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/KitControls.h"
#include "ui/bajery.h"
#include "ui/okienko.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztorysOkno.h"
#include "ui/WindowFactory.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/okienko_Working.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QCheckBox>
#include <QKeySequence>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>

namespace lurax {

namespace {

// The order matters beyond naming: widths and header captions are listed in it, double-click
// editing tests the run from kZbKolJm to kZbKolWsk, and drawing right-aligns kZbKolIlosc to
// kZbKolWartI and centres everything from kZbKolBladT on. A new column must go into the right run
// and get its own caption in UstawKolumny.
enum : int {
    kZbKolZnak = 0,
    kZbKolSymbol,
    kZbKolNazwa,
    kZbKolJm,
    kZbKolIlosc,
    kZbKolWsk,
    kZbKolWartT,
    kZbKolWartI,
    kZbKolBladT,
    kZbKolBladI,
    kZbKolumn
};

// The wait window as the collective builds report to it.
class TPostepOkna : public IPostepZbiorczy {
public:
    // Holds the dialog by reference, so the dialog must be declared before this object and outlive
    // it, as in TworzLimit and TworzTabele.
    explicit TPostepOkna(TWorkingDlg& d) : d_(d) {}
    // Starts a stage. With a maximum of 0 the length is unknown, so the progress is switched off
    // and no maximum is set. The repaint is forced because the build runs inside hbAccept and does
    // not return to the event loop meanwhile.
    void Etap(const std::string& tekst, int maksimum) override {
        d_.Start(tekst, maksimum > 0, maksimum > 0);
        if (maksimum > 0) d_.SetProgressMax(maksimum);
        d_.Open();
        d_.Repaint();
    }
    // One step per estimate symbol reported. The throttled repaint keeps a long run of quick steps
    // from being spent on drawing.
    void Krok(const std::string& symbol) override {
        d_.SetPostep(symbol);
        d_.StepIt();
        d_.RepaintThrottled();
    }

private:
    TWorkingDlg& d_;
};

// Makes a multi-line name fit one grid row: "A\r\nB" gives "A | B", while a lone \r or \n becomes
// a space. The pairs must go first, or each would turn into two spaces.
std::string NaKreski(std::string s) {
    for (std::size_t p; (p = s.find("\r\n")) != std::string::npos;) s.replace(p, 2, " | ");
    std::replace(s.begin(), s.end(), '\r', ' ');
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

}  // namespace

TKosztZbiorczy::TKosztZbiorczy() : stan_(std::make_unique<TZbiorczyStan>()) {}

// The host may still hold this window as its copy source, so that is withdrawn first. The grid is
// deleted here by hand because its callbacks read stan_, which is destroyed once this body ends;
// the null pointer then makes FormResize return early.
TKosztZbiorczy::~TKosztZbiorczy() {
    WycofajZrodlo();
    delete grid;
    grid = nullptr;
}

int TKosztZbiorczy::Tryb() const { return stan_->Tryb; }

// ---------------------------------------------------------------- creation

void TKosztZbiorczy::FormCreate() {
    // No narrower than its standard width: the side buttons stand at 640 and would be cut.
    SetMinWidth(750);
    SetMinHeight(350);
    SetDefWidth(750);
    SetDefHeight(450);
    hb->SetBtnWidth(80);
    hb->SetTextAccept("&Dalej");
    hb->SetTextCancel("Cofnij");
    Kontrolki();
    // Keeps a message on the hint bar for 4 seconds: PokazWskazowke does nothing while the timer
    // runs, and the timeout calls it to bring the usual hint back. Code that shows a message to be
    // read starts this timer after it.
    timerUaktualnij = new QTimer(this);
    timerUaktualnij->setSingleShot(true);
    timerUaktualnij->setInterval(4000);
    QObject::connect(timerUaktualnij, &QTimer::timeout, this, [this] { PokazWskazowke(); });
    // Each call loads a fresh estimate object and hands its ownership to the caller, apart from
    // any object an open window works on.
    stan_->Wczytaj = [](const std::string& symbol) {
        auto k = std::make_unique<TWermat2>(symbol);
        k->Wczytaj(symbol);
        return k;
    };
    stan_->BladOtwarcia = [](const std::string& tekst) { OkienkoBlad("Błąd"_cp, tekst); };
    // Looks through the host's child windows for one that shows this estimate. The comparison is
    // with SymbolBezKresek, so the symbol must arrive in that same form. Without a host the answer
    // is false.
    stan_->Otwarty = [](const std::string& symbol) {
        IChildHost* host = ChildHost();
        for (int i = 0; host && i < host->GetChildCount(); ++i)
            if (auto* k = dynamic_cast<IKosztorysOkno*>(host->GetChild(i));
                k && k->Kosztorys() && k->Kosztorys()->SymbolBezKresek() == symbol)
                return true;
        return false;
    };
}

// Radio buttons exclude each other within one parent, so the three panels p, pLimit and pTabela
// give three independent choices. pLimit and pTabela lie on the same spot; Przygotuj shows one of
// them or neither, depending on the mode.
void TKosztZbiorczy::Kontrolki() {
    QFrame* p = KitPanel(pFrame);
    p->setFixedHeight(76);
    SetAlign(p, alTop);
    const QFont f = VclFont("MS Sans Serif", 11);
    auto radio = [&](QWidget* w, const std::string& opis, int x, int y, int szer) {
        auto* r = new QRadioButton(ToQ(opis), w);
        r->setGeometry(x, y, szer, 18);
        r->setFont(f);
        return r;
    };
    // The two type captions stay blank here, since their wording depends on the mode that
    // Przygotuj receives.
    rbTypTrad = radio(p, {}, 6, 4, 300);
    rbTypInw = radio(p, {}, 6, 24, 300);
    rbTypTrad->setChecked(true);
    pLimit = KitPanel(p);
    pLimit->setGeometry(310, 0, 260, 72);
    rbLimitIlosc = radio(pLimit, "I&lościowy"_cp, 4, 4, 240);
    rbLimitWartosc = radio(pLimit, "Ilościowo - &wartościowy"_cp, 4, 24, 240);
    rbLimitIlosc->setChecked(true);
    cbLimitBKZ = new QCheckBox(ToQ("&Ceny z kosztami zakupu"_cp), pLimit);
    cbLimitBKZ->setGeometry(4, 46, 240, 18);
    cbLimitBKZ->setFont(f);
    pTabela = KitPanel(p);
    pTabela->setGeometry(310, 0, 260, 76);
    rbTabelaRMS = radio(pTabela, "ze składnikami R, M, S itd."_cp, 4, 2, 250);
    rbTabelaOgolem = radio(pTabela, "tylko wartości ogółem"_cp, 4, 20, 250);
    rbTabelaWsk = radio(pTabela, "ogółem ze wskaźnikami"_cp, 4, 38, 250);
    rbTabelaOgolem->setChecked(true);
    cbTabelaBezVatu = new QCheckBox(ToQ("Bez podatku &VAT"_cp), pTabela);
    cbTabelaBezVatu->setGeometry(4, 56, 200, 18);
    cbTabelaBezVatu->setFont(f);
    btnOtworz = KitButton(p, "F5 Otwórz"_cp, "F5 - Otwórz kosztorys"_cp);
    btnOtworz->setGeometry(640, 8, 90, 24);
    btnPopraw = KitButton(p, "Popraw", "ENTER - Popraw jm/ilość"_cp);
    btnPopraw->setGeometry(640, 40, 90, 24);
    btnPopraw->hide();
    ZbudujSiatke();
    // Connected last: the initial setChecked calls above then start no ZmianaOpcji, and the grid
    // that PodlaczOpcje hooks into already exists.
    PodlaczOpcje();
}

void TKosztZbiorczy::ZbudujSiatke() {
    gridhdr = new TGridHeader(pFrame);
    gridhdr->setFixedHeight(32);
    SetAlign(gridhdr, alTop);
    grid = new TLurGrid(pFrame);
    grid->setObjectName(QStringLiteral("grid"));
    SetAlign(grid, alClient);
    grid->SetColor(clWhite);
    grid->SetColCount(kZbKolumn);
    // No fixed rows or columns, as the header is a separate control; grid row i is therefore
    // exactly stan_->Wiersze[i].
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    // One row stands in until Przygotuj knows the real count, so handlers check the row against
    // stan_->Wiersze and not against the grid.
    grid->SetRowCount(1);
    grid->SetDefaultRowHeight(20);
    grid->SetGridLineWidth(0);
    grid->SetOptions(goRowSelect | goAlwaysShowSelection);
    grid->setFont(VclFont("Courier New", 12));
    grid->OnDrawCell = [this](QObject*, QPainter& c, int kol, int wiersz, QRect r, TGridDrawState s) {
        Rysuj(c, kol, wiersz, r, s & gdSelected);
    };
    // A right click moves the selection to the clicked row and flips its mark. Clicks below the
    // last row are ignored.
    grid->OnMouseDown = [this](QObject*, Qt::MouseButton b, TShiftState, int x, int y) {
        if (b != Qt::RightButton) return;
        const int w = grid->RowAt(x, y);
        if (w < 0 || w >= static_cast<int>(stan_->Wiersze.size())) return;
        grid->SetRow(w);
        PrzelaczZaznaczenie(w);
    };
    gridhdr->SetGrid(grid);
    UtworzEdytor();
}

// Changing a choice makes toggled fire twice, for the button going off and the one going on. Only
// the latter is passed on, so ZmianaOpcji runs once, with the newly chosen button as its source.
void TKosztZbiorczy::PodlaczOpcje() {
    for (QRadioButton* r :
         {rbTypTrad, rbTypInw, rbLimitIlosc, rbLimitWartosc, rbTabelaRMS, rbTabelaOgolem, rbTabelaWsk})
        QObject::connect(r, &QRadioButton::toggled, this, [this, r](bool wl) {
            if (wl) ZmianaOpcji(r);
        });
    // Also catches the box being cleared by ZmianaOpcji, which is how LimitBKZ drops back to false
    // there.
    QObject::connect(cbLimitBKZ, &QCheckBox::toggled, this, [this](bool wl) { stan_->LimitBKZ = wl; });
    QObject::connect(cbTabelaBezVatu, &QCheckBox::toggled, this, [this](bool wl) { stan_->TabelaBezVat = wl; });
    QObject::connect(btnOtworz, &QPushButton::clicked, this, [this] { OtworzKosztorys(); });
    QObject::connect(btnPopraw, &QPushButton::clicked, this, [this] { Popraw(); });
    grid->OnDblClick = [this](QObject*) {
        // Only the unit, quantity and indicator columns open the editor on a double click;
        // elsewhere it does nothing.
        const int k = grid->Col();
        if (k >= kZbKolJm && k <= kZbKolWsk) Popraw();
    };
}

// Must run after FormCreate, whose controls it fills, and before the first show, because FormInit
// reads the mode and the rows set here. Rows keep the order of the tree. With no rows it reports
// the error and throws EAbort, so the caller gets no window to show.
void TKosztZbiorczy::Przygotuj(const std::vector<TPozycjaDrzewa>& drzewo, int tryb) {
    TBusyCursorScope klepsydra;
    stan_->Tryb = tryb;
    for (const TPozycjaDrzewa& d : drzewo) stan_->Dodaj(d.Symbol, d.Nazwa, d.Poziom);
    if (stan_->Wiersze.empty()) {
        OkienkoBlad("Błąd"_cp, "Nie znaleziono żadnego kosztorysu !"_cp);
        throw EAbort();
    }
    grid->SetRowCount(static_cast<int>(stan_->Wiersze.size()));
    const bool limit = tryb == kZbLimit;
    const std::string co = limit ? "Limit Zbiorczy" : "Tabela Zbiorcza";
    rbTypTrad->setText(ToQ(co + " dla koszt. &TRADYCYJNYCH"));
    rbTypInw->setText(ToQ(co + " dla koszt. &INWESTORSKICH"));
    pLimit->setVisible(limit);
    pTabela->setVisible(tryb == kZbTabela);
    btnPopraw->setVisible(!limit);
    if (!limit) {
        // The table modes start with indicators.
        ustawianie_ = true;
        rbTabelaWsk->setChecked(true);
        ustawianie_ = false;
        // Set by hand, because ustawianie_ has just kept ZmianaOpcji from copying the button's
        // state. In the kZbTabelaWki mode the button itself is on a hidden panel.
        stan_->TabelaWsk = true;
    }
}

void TKosztZbiorczy::LimitZbiorczy(const std::vector<TPozycjaDrzewa>& drzewo) {
    SetCaption("Tworzenie Zbiorczego Limitu");
    Przygotuj(drzewo, kZbLimit);
}

// Both table modes share the list and the indicators. They differ in the result: kZbTabela ends in
// a printout, kZbTabelaWki in a table offered to another window as a copy source.
void TKosztZbiorczy::TabelaZbiorcza(const std::vector<TPozycjaDrzewa>& drzewo, bool dlaWki) {
    SetCaption("Tworzenie Zbiorczej Tabeli Elementów Scalonych"_cp);
    Przygotuj(drzewo, dlaWki ? kZbTabelaWki : kZbTabela);
}

// ---------------------------------------------------------------- first show

void TKosztZbiorczy::FormInit() {
    TLurForm::FormInit();
    PlaceInParent(60);
    if (stan_->Tryb == kZbLimit) {
        // Without the edit button the buttons close up.
        btnOtworz->move(btnOtworz->x() - 50, btnOtworz->y());
    }
    hb->ShowInfoNow("Sprawdzanie kosztorysów..."_cp);
    UstawKolumny();
    {
        TBusyCursorScope klepsydra;
        // Checks every row before the type buttons are set from stan_->Inwestorski and before
        // ZmianaOpcji marks the rows.
        stan_->SprawdzWszystkie();
    }
    // The handler is silenced and ZmianaOpcji called once directly below. Relying on the signal
    // would not do: rbTypTrad is already checked since Kontrolki, so setting it again emits
    // nothing and the first marking would be skipped.
    ustawianie_ = true;
    (stan_->Inwestorski ? rbTypInw : rbTypTrad)->setChecked(true);
    ustawianie_ = false;
    ZmianaOpcji(stan_->Inwestorski ? rbTypInw : rbTypTrad);
    // The height follows the rows when they need less room.
    const int potrzeba = height() - grid->viewport()->height() + 20 * static_cast<int>(stan_->Wiersze.size()) + 4;
    // Example: height 700, viewport 560 and 20 rows need 700 - 560 + 400 + 4 = 544, so the window
    // shrinks to 544. With 5 rows the need is 244, and the default height of 450 is used. The 20
    // per row must match SetDefaultRowHeight.
    if (potrzeba < height()) SetBounds(x(), y(), width(), std::max(potrzeba, DefHeight()));
    grid->setFocus();
    PokazWskazowke();
}

// ---------------------------------------------------------------- options and columns

void TKosztZbiorczy::UstawKolumny() {
    // Columns are hidden by width 0, not removed, so the indexes stay fixed. One value and error
    // pair shows at a time, for the chosen estimate type, and the unit, quantity and indicator
    // columns show only in table modes with indicators.
    const bool inw = stan_->Inwestorski;
    const bool wsk = stan_->Tryb != kZbLimit && stan_->TabelaWsk;
    // The mark has no visible column of its own; Rysuj shows it by red text.
    grid->SetColWidths(kZbKolZnak, 0);
    grid->SetColWidths(kZbKolSymbol, 80);
    grid->SetColWidths(kZbKolJm, wsk ? 50 : 0);
    grid->SetColWidths(kZbKolIlosc, wsk ? 70 : 0);
    grid->SetColWidths(kZbKolWsk, wsk ? 70 : 0);
    grid->SetColWidths(kZbKolWartT, inw ? 0 : 90);
    grid->SetColWidths(kZbKolWartI, inw ? 90 : 0);
    grid->SetColWidths(kZbKolBladT, inw ? 0 : 15);
    grid->SetColWidths(kZbKolBladI, inw ? 15 : 0);
    gridhdr->SetColumns({"", "Symbol", "Nazwa", "Jedn.|odnies.", "Ilość|jedn."_cp, "Wskaźnik|na jedn."_cp,
                         inw ? "_Wartość|(inwest.)"_cp : "_Wartość|(trad.)"_cp, "", "_Błędy"_cp, ""});
    // The name column gets no width above; this call hands it whatever the others leave.
    FormResize();
}

void TKosztZbiorczy::FormResize() {
    TLurForm::FormResize();
    // A resize can arrive before ZbudujSiatke has made the grid.
    if (!grid) return;
    DopasujNazwe();
    // The grid's own size follows the layout after this event.
    QPointer<TKosztZbiorczy> ja(this);
    QTimer::singleShot(0, this, [ja] {
        if (ja) ja->DopasujNazwe();
    });
}

void TKosztZbiorczy::DopasujNazwe() {
    // Example for the traditional type without indicators: the other columns take 80 + 90 + 15 =
    // 185, so a 734 wide viewport with no scroll bar and a bar width of 16 leaves 734 - 16 - 185 =
    // 533 for the name. It does not go below 100; the columns may then be wider than the header,
    // which is what the button test checks.
    int reszta = 0;
    for (int k = 0; k < kZbKolumn; ++k)
        if (k != kZbKolNazwa) reszta += grid->ColWidths(k);
    // The header keeps a scroll bar's width after the columns: without the grid's bar the
    // columns leave that room, so the header stays within the window.
    const int pasek = grid->verticalScrollBar()->isVisible() ? 0 : gridhdr->ScrollBarWidth();
    grid->SetColWidths(kZbKolNazwa, std::max(100, grid->viewport()->width() - pasek - reszta));
    gridhdr->SetButtons(gridhdr->GetTotalWidth() > gridhdr->width());
    gridhdr->update();
}

// Copies the controls into stan_ and brings columns, marks and enabled states in line with them.
// The source decides how much is redone, so pass the control that changed.
void TKosztZbiorczy::ZmianaOpcji(QObject* zrodlo) {
    if (ustawianie_) return;
    stan_->Inwestorski = rbTypInw->isChecked();
    stan_->LimitWartosci = rbLimitWartosc->isChecked();
    stan_->TabelaRMS = rbTabelaRMS->isChecked();
    // In the kZbTabelaWki mode the layout buttons are hidden, so indicators once switched on stay
    // on whatever rbTabelaWsk says.
    stan_->TabelaWsk = rbTabelaWsk->isChecked() || (stan_->Tryb == kZbTabelaWki && stan_->TabelaWsk);
    UstawKolumny();
    const bool tabelowa = zrodlo == rbTabelaRMS || zrodlo == rbTabelaOgolem || zrodlo == rbTabelaWsk;
    // The table layout does not affect which estimates may be marked. Changing the type or the
    // kind of limit does, so the offered table is withdrawn and the marking is done again.
    if (!tabelowa) {
        WycofajZrodlo();
        if (stan_->ZaznaczWszystkie()) {
            hb->ShowInfo("zaznaczono wszystkie dostępne w tym trybie kosztorysy"_cp);
            timerUaktualnij->start();
        }
    }
    btnPopraw->setEnabled(stan_->Tryb != kZbLimit && stan_->TabelaWsk);
    // Purchase costs in prices apply only to a limit with values for traditional estimates. In any
    // other combination the box is cleared as well as disabled, so no hidden setting reaches the
    // build.
    const bool bkz = stan_->Tryb == kZbLimit && !stan_->Inwestorski && stan_->LimitWartosci;
    cbLimitBKZ->setEnabled(bkz);
    if (!bkz) cbLimitBKZ->setChecked(false);
    Odswiez();
}

// UpdateActiveLook also refreshes the hint, but a message just shown by ZmianaOpcji stays, because
// its timer is running.
void TKosztZbiorczy::Odswiez() {
    grid->InvalidateGrid();
    UpdateActiveLook();
}

// ---------------------------------------------------------------- marks and rows

void TKosztZbiorczy::PrzelaczZaznaczenie(int wiersz) {
    if (wiersz < 0 || wiersz >= static_cast<int>(stan_->Wiersze.size())) return;
    // A table built earlier no longer matches the marks once one changes, so it stops being
    // offered for copying.
    WycofajZrodlo();
    std::string odmowa;
    const bool znak = !stan_->Wiersze[static_cast<std::size_t>(wiersz)].Zaznaczony;
    // The state may refuse the mark and give the reason in odmowa; the user then hears a beep and
    // sees that text until the timer ends.
    stan_->Zaznacz(wiersz, znak, &odmowa);
    if (!odmowa.empty()) {
        hb->ShowErrorBeep(odmowa);
        timerUaktualnij->start();
    }
    grid->InvalidateGrid();
}

// Checks a single estimate again after it may have changed; group rows are skipped, having no
// estimate behind them.
void TKosztZbiorczy::SprawdzPonownie(int wiersz) {
    if (wiersz < 0 || wiersz >= static_cast<int>(stan_->Wiersze.size())) return;
    if (!stan_->Wiersze[static_cast<std::size_t>(wiersz)].JestKosztorysem()) return;
    TBusyCursorScope klepsydra;
    stan_->SprawdzKosztorys(wiersz);
    grid->InvalidateRow(wiersz);
}

void TKosztZbiorczy::OtworzKosztorys() {
    const int w = grid->Row();
    if (w < 0 || w >= static_cast<int>(stan_->Wiersze.size()) ||
        !stan_->Wiersze[static_cast<std::size_t>(w)].JestKosztorysem())
        return;
    const TKlasaOkna* k = WindowFactory().Klasa("TKosztorys");
    if (!k || !k->Utworz) return;
    TZadanieOkna z("Otworz", SymbKosBezKresek(stan_->Wiersze[static_cast<std::size_t>(w)].Symbol));
    z.Zrodlo = this;
    try {
        // The row is remembered only when a window was really made. UpdateActiveLook uses it to
        // check that estimate again when this window becomes active.
        if (k->Utworz(z)) otwartyWiersz_ = w;
    } catch (...) {
        // A window that could not be made is gone; nothing to tell.
    }
}

// ---------------------------------------------------------------- keys, hints, help

QAbstractButton* TKosztZbiorczy::WyborLitery(int key) const {
    // Finds the visible, enabled radio button or check box whose mnemonic is Alt with this key.
    // Visibility is tested relative to this window, so choices on the hidden one of the two
    // overlapping panels do not answer: Alt+C finds the purchase cost box only in limit mode.
    const QKeySequence litera(Qt::ALT | Qt::Key(key));
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if ((qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b)) && b->isVisibleTo(this) && b->isEnabled() &&
            QKeySequence::mnemonic(b->text()) == litera)
            return b;
    return nullptr;
}

// "&INWESTORSKICH" and "&Ceny z kosztami zakupu" share their letters with the main menu
// ("&Inwestycje", "&Cenniki"), which would take them first: the window claims the letters of
// its choices and acts on them as their mnemonics would.
bool TKosztZbiorczy::KlawiszOkna(int key, TShiftState shift) const {
    // Only Alt alone counts; Alt with Shift or Ctrl is left to others.
    return shift == ssAlt && WyborLitery(key) != nullptr;
}

// Setting key to 0 marks it as used. The order counts: choice letters first, then the editor's own
// keys, then the grid's keys, and the base form gets what remains.
void TKosztZbiorczy::FormKeyDown(int& key, TShiftState shift) {
    if (shift == ssAlt) {
        if (QAbstractButton* b = WyborLitery(key)) {
            key = 0;
            b->setFocus(Qt::ShortcutFocusReason);
            // A check box flips on each press, while a radio button that is already chosen is only
            // focused.
            if (qobject_cast<QCheckBox*>(b) || !b->isChecked()) b->click();
            return;
        }
    }
    // The row editor and the unit list take their own Enter and Esc.
    const bool wlasne = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
    // Returns with the key untouched, so that Enter and Esc reach the editor or list and do not
    // accept or close the window.
    if (wlasne && (editor->Editing() || lbJM->isVisible())) return;
    if (shift == 0 && grid->hasFocus()) {
        switch (key) {
            case Qt::Key_Space:
                key = 0;
                PrzelaczZaznaczenie(grid->Row());
                return;
            case Qt::Key_Insert:
                key = 0;
                PrzelaczZaznaczenie(grid->Row());
                // Insert moves down after marking, so holding it marks a run of rows; on the last
                // row the selection stays.
                if (grid->Row() + 1 < grid->RowCount()) grid->SetRow(grid->Row() + 1);
                return;
            case Qt::Key_F5:
                key = 0;
                OtworzKosztorys();
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // With the edit button Enter edits the row; the hint bar's button accepts.
                if (!btnPopraw->isVisible()) break;
                key = 0;
                Popraw();
                return;
            default: break;
        }
    }
    TLurForm::FormKeyDown(key, shift);
}

void TKosztZbiorczy::PokazWskazowke() {
    // A running timer means a message is still being read, so the hint waits for the timeout.
    if (timerUaktualnij && timerUaktualnij->isActive()) return;
    std::string t;
    if (editor && editor->Editing())
        t = editor->ActiveField == 3 ? "Podaj symbol jednostki miary  (F4 - Wybór)"_cp
                                     : "Podaj ilość jednostek odniesienia"_cp;
    else if (grid && grid->hasFocus())
        t = btnPopraw->isVisible() ? "ENTER - Popraw jm/ilość    F5 - Otwórz koszt."_cp
                                   : "INSERT - Zmiana zaznaczenia    F5 - Otwórz koszt."_cp;
    hb->ShowInfoNow(t);
}

void TKosztZbiorczy::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    if (!Active()) return;
    // Back from an estimate opened here: it may have been changed there.
    if (otwartyWiersz_ >= 0) {
        const int w = otwartyWiersz_;
        // Cleared before the check, so that a nested activation does not repeat it; -1 means no
        // row is waiting.
        otwartyWiersz_ = -1;
        SprawdzPonownie(w);
    }
    PokazWskazowke();
}

void TKosztZbiorczy::GetHelpTopic(QWidget*, std::string& key) {
    key = stan_->Tryb == kZbLimit ? "Koszt,WybLimit" : stan_->Tryb == kZbTabela ? "Koszt,WybTabela" : "";
}

// ---------------------------------------------------------------- results

void TKosztZbiorczy::hbAccept(QObject*) {
    TBusyCursorScope klepsydra;
    // Stops here with a message, so neither build starts without a marked estimate.
    if (stan_->IleZaznaczonych() == 0) throw ESafeException("Nie zaznaczono żadnego kosztorysu !"_cp);
    if (stan_->Tryb == kZbLimit) TworzLimit();
    else TworzTabele();
}

void TKosztZbiorczy::TworzLimit() {
    std::unique_ptr<TWermat2> z;
    {
        TWorkingDlg czekacz(this);
        // Closes the wait window when the block ends, also when the build throws, and so before
        // the limit window opens.
        auto zamknij = qScopeGuard([&czekacz] { czekacz.Close(); });
        TPostepOkna postep(czekacz);
        z = stan_->TworzLimit(DomyslneParamWydruku(), &postep);
    }
    auto* f = TLurForm::Create<TKosztLimit>(this);
    // Ownership passes to the limit window, which frees the estimate with itself. This has to come
    // before show, as that window requires its estimate beforehand.
    f->UstawWermat(z.release(), true);
    const QRect obszar = ClientArea();
    const int szer = std::clamp(obszar.width(), f->MinWidth(), f->MaxWidth() > 0 ? f->MaxWidth() : obszar.width());
    f->CenterWindow(szer, std::max(obszar.height(), f->MinHeight()));
    f->show();
}

void TKosztZbiorczy::TworzTabele() {
    std::vector<std::string> bledy;
    // Earlier results go first. If the build then fails, PrzerzutSprawdz finds no table and
    // refuses the copy instead of giving out old rows.
    tabela_.reset();
    wydruk_.reset();
    {
        TWorkingDlg czekacz(this);
        auto zamknij = qScopeGuard([&czekacz] { czekacz.Close(); });
        TPostepOkna postep(czekacz);
        if (stan_->Tryb == kZbTabela) wydruk_ = TworzWydrukTabeli(bledy, &postep);
        else tabela_ = stan_->TworzTabele(bledy, &postep);
    }
    // A single error is enough to drop the whole result: the list of errors is shown and
    // TabelaGotowa is not scheduled.
    if (!bledy.empty()) {
        tabela_.reset();
        wydruk_.reset();
        if (const TKlasaOkna* k = WindowFactory().Klasa("TKosztPokaz"); k && k->Utworz) {
            TZadanieOkna z;
            z.Zrodlo = this;
            z.Dane = TZadanieBledowKosztorysow{bledy};
            k->Utworz(z);
        }
        return;
    }
    QPointer<TKosztZbiorczy> ja(this);
    // Continues from the event loop, after hbAccept has returned and its busy cursor is gone. The
    // window may have been closed by then, hence the guarded pointer.
    QTimer::singleShot(0, this, [ja] {
        if (ja) ja->TabelaGotowa();
    });
}

void TKosztZbiorczy::TabelaGotowa() {
    if (stan_->Tryb == kZbTabela) {
        PokazWydrukTabeli();
        return;
    }
    if (!tabela_) return;
    if (stan_->Tryb == kZbTabelaWki && JestWkiDokop()) {
        // This window must be registered as the source before the other one is activated, so that
        // the table is already on offer when that window comes to the front.
        if (IChildHost* host = Host()) host->SetZrodloKopii(this);
        if (TLurForm* w = WkiDokop(); w && Host()) Host()->ActivateChild(w);
        return;
    }
    // Nothing takes the table now: it is kept for a collecting window opened later.
    hb->ShowInfo(stan_->Tryb == kZbTabelaWki ? "Tabela zbiorcza gotowa - brak okna WKI, które ją pobierze"_cp
                                             : "Tabela zbiorcza gotowa"_cp);
    timerUaktualnij->start();
}

void TKosztZbiorczy::WycofajZrodlo() {
    // Withdraws only this window's own offer; another window may have become the source since and
    // must keep its place.
    IChildHost* host = Host();
    if (host && host->ZrodloKopii() == this) host->SetZrodloKopii(nullptr);
}

std::uint8_t TKosztZbiorczy::PrzerzutSprawdz(bool& single, bool) {
    IChildHost* host = Host();
    // The copy is refused with EAbort unless this window is still the registered source and holds
    // a table.
    if (!host || host->ZrodloKopii() != this || !tabela_) throw EAbort();
    int zSymbolem = 0;
    // Table rows are numbered from 1. Only rows with a symbol count towards single: symbols "1",
    // "" and "" give true, two filled symbols give false.
    for (int i = 1; i <= tabela_->GetCount(); ++i) zSymbolem += !tabela_->GetWiersz(i)->Symbol.empty();
    single = zSymbolem == 1;
    return 0;
}

void TKosztZbiorczy::PrzerzutPobierz(std::uint8_t, TPrzerzutLista& items) {
    if (!tabela_) return;
    // Passes on all rows, including those without a symbol that PrzerzutSprawdz does not count.
    for (int i = 1; i <= tabela_->GetCount(); ++i) items.push_back(tabela_->GetWiersz(i));
}

// ---------------------------------------------------------------- drawing

std::string TKosztZbiorczy::TekstKomorki(int kol, int i) const {
    // The index is not checked here; Rysuj does that before calling.
    const TWierszZbiorczy& w = stan_->Wiersze[static_cast<std::size_t>(i)];
    switch (kol) {
        case kZbKolSymbol: return w.Symbol;
        case kZbKolNazwa: return NaKreski(w.Nazwa);
        case kZbKolJm: return w.Jm.empty() ? std::string() : NazwaJednostki(w.Jm);
        // A quantity means something only with its unit, so it stays blank for groups and for
        // estimates without one.
        case kZbKolIlosc: return w.JestKosztorysem() && !w.Jm.empty() ? FixStr3(w.Ilosc) : std::string();
        case kZbKolWsk: return stan_->Wskaznik(i);
        case kZbKolWartT: return stan_->Wartosc(i, false);
        case kZbKolWartI: return stan_->Wartosc(i, true);
        case kZbKolBladT: return stan_->ZnakBledu(i, false);
        case kZbKolBladI: return stan_->ZnakBledu(i, true);
        default: return {};
    }
}

void TKosztZbiorczy::Rysuj(QPainter& c, int kol, int wiersz, QRect r, bool wybrany) {
    // For the selected row the painter arrives with its brush and pen already set, and both are
    // kept.
    if (!wybrany) c.fillRect(r, Qt::white);
    else c.fillRect(r, c.brush());
    if (wiersz < 0 || wiersz >= static_cast<int>(stan_->Wiersze.size())) return;
    const TWierszZbiorczy& w = stan_->Wiersze[static_cast<std::size_t>(wiersz)];
    if (kol == kZbKolZnak || kol >= kZbKolumn) return;
    const std::string tekst = TekstKomorki(kol, wiersz);
    QFont f = grid->font();
    // Group rows are told from estimates by bold type.
    f.setBold(!w.JestKosztorysem());
    c.setFont(f);
    // Red means marked. The selected row keeps the selection's pen, so its mark is not visible by
    // colour until the selection moves on.
    if (!wybrany) c.setPen(w.Zaznaczony ? Qt::red : Qt::black);
    int wyr = Qt::AlignLeft;
    QRect t = r.adjusted(4, 0, 0, 0);
    // Numbers are set to the right with a 2 pixel margin, error signs centred over the full cell,
    // and other text to the left with a 4 pixel margin.
    if (kol >= kZbKolIlosc && kol <= kZbKolWartI) {
        wyr = Qt::AlignRight;
        t = r.adjusted(0, 0, -2, 0);
    } else if (kol >= kZbKolBladT) {
        wyr = Qt::AlignHCenter;
        t = r;
    }
    // Unit names are kept in the internal letter code.
    c.drawText(t, wyr | Qt::AlignVCenter, kol == kZbKolJm ? ToQKodWewn(tekst) : ToQ(tekst));
}

}  // namespace lurax
