// The limit window.
#include "estimate/dialogs/limit/uKosztLimit.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "estimate/dialogs/limit/KosztLimit.h"
#include "estimate/qt/PodgladWydruku.h"
#include "exchange/export/qt/WydrukiExcel.h"
#include "print/WydrukiWermat.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/bajery.h"
#include "ui/okienko.h"
#include "ui/dialogs/uXEdytuj.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"
#include "estimate/qt/uKosztorys_Uslugi.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace lurax {

namespace {

// Pixel widths by column. The name column's 0 is a placeholder: DopasujNazwe gives it what the
// others leave. The fixed ones take 410 pixels together, or 220 when price and value are hidden.
constexpr int kSzerokosci[kKolumnLimitu] = {60, 0, 60, 100, 80, 110};

QColor TloTypu(std::uint8_t typ) {
    switch (typ) {
        case kTypRobocizna: return {238, 238, 255};
        case kTypMaterial: return {255, 238, 238};
        case kTypSprzet: return {238, 255, 238};
        default: return Qt::white;
    }
}

// Text colour of a type's band. Default-constructed colours stand in when no colour service is
// set, and a type other than labour or material takes the fcS colour.
TColor KolorTypu(std::uint8_t typ) {
    const TKoloryKosztorysu k = UslugiKosztorysu().Kolory ? UslugiKosztorysu().Kolory() : TKoloryKosztorysu{};
    switch (typ) {
        case kTypRobocizna: return static_cast<TColor>(k.fcR);
        case kTypMaterial: return static_cast<TColor>(k.fcM);
        default: return static_cast<TColor>(k.fcS);
    }
}

}  // namespace

TKosztLimit::TKosztLimit() = default;

TKosztLimit::~TKosztLimit() {
    // The grid paints from the list: it goes first.
    delete grid;
    grid = nullptr;
}

// Follows an estimate through a handle. The handle is replaced before the owned estimate is freed,
// so wermat_ does not point at a freed one. An empty wlasny_ is also what lets the change and
// closing notices act.
void TKosztLimit::UstawWermat(TUchwytKosztorysu k) {
    wermat_ = std::move(k);
    wlasny_.reset();
}

// Ties the window to one fixed estimate. With `wlasny` true the window owns it and frees it, and
// KosztorysZmieniony and KosztorysZamykany then return at once.
void TKosztLimit::UstawWermat(TWermat2* k, bool wlasny) {
    wermat_ = TUchwytKosztorysu::Staly(k);
    wlasny_.reset(wlasny ? k : nullptr);
}

TWermat2* TKosztLimit::Wermat() const { return wermat_.Wskaznik(); }

// Reads the radio button, not the options the list was built with, so a switch of mode has to be
// followed by a rebuild for the two to agree.
bool TKosztLimit::Ilosciowy() const { return !rbIloscWart->isChecked(); }

// ---------------------------------------------------------------- creation

void TKosztLimit::FormCreate() {
    SetCaption("Limit Kosztorysu");
    SetMinWidth(710);
    SetMaxWidth(780);
    SetMinHeight(300);
    SetDefWidth(710);
    SetDefHeight(347 + 60);
    hb->SetHelpButton(false);
    hb->SetTextAccept({});
    hb->SetTextCancel("Zamknij");
    Kontrolki();
    // Szukaj takes its text through this member, so another source of text can be assigned. False
    // means the search was given up.
    PodajTekst = [](std::string& t) { return XEdytujTekst("Szukanie", "Podaj szukany symbol/nazwę:"_cp, t); };
    PlaceInParent(26);
}

// Builds the bar, then the grid, and connects signals last, because PodlaczPasek needs the buttons
// and boxes to exist already.
void TKosztLimit::Kontrolki() {
    QFrame* p = KitPanel(pFrame);
    p->setFixedHeight(52);
    SetAlign(p, alTop);
    const QFont f = VclFont("MS Sans Serif", 11);
    // Buttons are 84 wide and placed 86 apart, which leaves a 2-pixel gap: the first ends at 88
    // and the next starts at 90.
    auto przycisk = [&](const std::string& opis, const std::string& hint, int x) {
        QPushButton* b = KitButton(p, opis, hint);
        b->setGeometry(x, 3, 84, 22);
        b->setFont(f);
        return b;
    };
    btnSzukaj = przycisk("F5 Szukaj", "F5 - Szukanie", 4);
    btnPorzadek = przycisk("F6 Porządek"_cp, "F6 - Zmiana porządku wyświetlania"_cp, 90);
    btnWydruk = przycisk("F2 Wydruk", "F2 - wydruk limitu", 176);
    btnExcel = przycisk("F7 Excel", "F7 - Zapis do pliku Excela (xls)", 262);
    auto radio = [&](const std::string& opis, int x, int w) {
        auto* r = new QRadioButton(ToQ(opis), p);
        r->setGeometry(x, 5, w, 18);
        r->setFont(f);
        return r;
    };
    rbIloscWart = radio("ilościowo - &wartościowy"_cp, 370, 170);
    rbIlosciowy = radio("&ilościowy"_cp, 550, 100);
    rbIlosciowy->setToolTip(ToQ("Wyświetla tylko Ilości (bez cen i wartości)"_cp));
    auto pole = [&](const std::string& opis, int x, int w) {
        auto* c = new QCheckBox(ToQ(opis), p);
        c->setGeometry(x, 29, w, 18);
        c->setFont(f);
        return c;
    };
    cbRoboc = pole("&Robocizna", 6, 100);
    cbMater = pole("&Materiały"_cp, 110, 100);
    cbSprzet = pole("&Sprzęt"_cp, 214, 90);
    cbGrupy = pole("Podział na &grupy"_cp, 310, 140);
    auto* lbl = new QLabel(ToQ("&Dokładność:"_cp), p);
    lbl->setFont(f);
    lbl->setGeometry(490, 30, 80, 16);
    edDokl = new QSpinBox(p);
    edDokl->setRange(0, 3);
    edDokl->setFont(f);
    edDokl->setGeometry(572, 27, 44, 21);
    edDokl->setToolTip(ToQ("Liczba cyfr po przecinku w kolumnie \"Ilość\""_cp));
    // The buddy makes the label's mnemonic move the focus to the spin box.
    lbl->setBuddy(edDokl);
    ZbudujSiatke();
    PodlaczPasek();
}

void TKosztLimit::ZbudujSiatke() {
    gridhdr = new TGridHeader(pFrame);
    gridhdr->setFixedHeight(20);
    SetAlign(gridhdr, alTop);
    grid = new TLurGrid(pFrame);
    grid->setObjectName(QStringLiteral("grid"));
    SetAlign(grid, alClient);
    grid->SetColor(clWhite);
    grid->SetColCount(kKolumnLimitu);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    grid->SetRowCount(1);
    grid->SetGridLineWidth(0);
    grid->SetOptions(goRowSelect | goAlwaysShowSelection);
    grid->setFont(VclFont("Courier New", 13));
    for (int k = 0; k < kKolumnLimitu; ++k) grid->SetColWidths(k, kSzerokosci[k]);
    grid->OnDrawCell = [this](QObject*, QPainter& c, int kol, int wiersz, QRect r, TGridDrawState s) {
        Rysuj(c, kol, wiersz, r, s & gdSelected);
    };
    // Grid rows count from 0 and list rows from 1, so grid row 4 asks about list row 5. The count
    // is tested before the row is read, because an empty list still has one grid row. Nothing can
    // be selected while the list is stale.
    grid->OnSelectCell = [this](QObject*, int, int wiersz, bool& moze) {
        moze = stan_ && !nieaktualny_ && wiersz < stan_->Limit().GetCount() &&
               TKosztLimitStan::Wybieralny(stan_->Limit().GetWiersz(wiersz + 1));
    };
    gridhdr->SetGrid(grid);
    gridhdr->SetColumns({"Symbol", "Nazwa", "J.M.", "Ilość"_cp, "Cena", "Wartość"_cp});
    gridhdr->SetSelected(kKolSymbol);
    gridhdr->OnClick = [this](QObject*, int kol) { Sortuj(kol); };
    gridhdr->OnRightClick = [this](QObject*, int kol) { Sortuj(kol); };
}

void TKosztLimit::PodlaczPasek() {
    // Rebuilds only for a change made by the user: pokazany_ stays false until the first show has
    // succeeded, and budowanie_ is set while the code itself moves the controls.
    auto przebuduj = [this] {
        if (pokazany_ && !budowanie_) Buduj();
    };
    // Switching modes toggles both radio buttons, one off and one on. Only the one going on
    // rebuilds, so one switch costs one build.
    for (QRadioButton* r : {rbIloscWart, rbIlosciowy})
        QObject::connect(r, &QRadioButton::toggled, this, [przebuduj](bool wl) {
            if (wl) przebuduj();
        });
    for (QCheckBox* c : {cbRoboc, cbMater, cbSprzet, cbGrupy})
        QObject::connect(c, &QCheckBox::toggled, this, przebuduj);
    QObject::connect(edDokl, &QSpinBox::valueChanged, this, przebuduj);
    QObject::connect(btnSzukaj, &QPushButton::clicked, this, [this] { Szukaj(); });
    QObject::connect(btnPorzadek, &QPushButton::clicked, this, [this] { NastepnyPorzadek(); });
    QObject::connect(btnExcel, &QPushButton::clicked, this, [this] { Excel(); });
    QObject::connect(btnWydruk, &QPushButton::clicked, this, [this] { Drukuj(); });
}

// ---------------------------------------------------------------- first show and closing

void TKosztLimit::FormInit() {
    TLurForm::FormInit();
    if (!wermat_) {
        close();
        return;
    }
    try {
        stan_ = std::make_unique<TKosztLimitStan>(wermat_);
        SetCaption(stan_->Tytul());
        const TOpcjeLimitu o = stan_->PoczatkoweWybory();
        {
            // The inner block ends this guard before Buduj, which raises and clears the same flag
            // itself.
            budowanie_ = true;
            auto koniec = qScopeGuard([this] { budowanie_ = false; });
            rbIloscWart->setChecked(o.Wartosci);
            rbIlosciowy->setChecked(!o.Wartosci);
            cbRoboc->setChecked(o.R);
            cbMater->setChecked(o.M);
            cbSprzet->setChecked(o.S);
            cbGrupy->setChecked(o.Grupy);
            edDokl->setValue(o.Dokl);
        }
        Buduj();
        // Closing here leaves pokazany_ false, so no control can start another build.
        if (stan_->BrakSrodkow()) {
            OkienkoInfo("Informacja", "Brak środków do utworzenia limitu !"_cp);
            close();
            return;
        }
        // Buduj has cleared the flag on its way out, so it is set again: unticking the boxes of
        // absent types must not start a rebuild.
        budowanie_ = true;
        auto koniec = qScopeGuard([this] { budowanie_ = false; });
        if (!stan_->Limit().JestR) cbRoboc->setChecked(false);
        if (!stan_->Limit().JestM) cbMater->setChecked(false);
        if (!stan_->Limit().JestS) cbSprzet->setChecked(false);
        pokazany_ = true;
        UpdateActiveLook();
    } catch (...) {
        // The window is closed before the error passes on, so it does not stay open half
        // initialised.
        close();
        throw;
    }
}

void TKosztLimit::FormClose(TCloseAction& action) {
    // The choices are put back once. zamkniety_ is shared with KosztorysZamykany: whichever comes
    // first restores them, and the other finds the flag set.
    TLurForm::FormClose(action);
    // The window's choices last only while it is open.
    if (stan_ && !std::exchange(zamkniety_, true)) stan_->Przywroc();
}

// ---------------------------------------------------------------- following the estimate

void TKosztLimit::KosztorysZmieniony(TWermat2& biezacy) {
    // An owned estimate is fixed, so notices about another window's estimate do not concern it.
    if (wlasny_ || zamkniety_ || !stan_) return;  // before the first show: it builds from it
    // The preview's printout reads the replaced estimate, which may be freed already.
    if (const auto w = wydruk_.lock(); w && w->Wermat != &biezacy && podglad_) podglad_->close();
    // One rebuild for all the changes of one step: an edit may report several.
    if (std::exchange(nieaktualny_, true)) return;
    grid->InvalidateGrid();
    // The zero timer fires once control is back in the event loop. If one step reports three
    // changes, the first sets the flag and queues this call, the other two return above, and one
    // rebuild follows. Until then Rysuj paints blank cells. With `this` as context, the call is
    // dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] { Aktualizuj(); });
}

void TKosztLimit::KosztorysZamykany() {
    // Setting zamkniety_ here also stops a queued Aktualizuj from rebuilding the list for an
    // estimate that is closing.
    if (wlasny_ || std::exchange(zamkniety_, true)) return;
    if (stan_) stan_->Przywroc();
}

// Rebuilds a stale list now instead of waiting for the timer. Sorting, searching, export and
// printing call it first, so they never work on outdated rows; the timer's own call then finds
// nothing to do.
void TKosztLimit::Aktualizuj() {
    if (nieaktualny_ && !zamkniety_) BudujListe();
}

// ---------------------------------------------------------------- building

void TKosztLimit::Buduj() {
    BudujListe();
    grid->setFocus();
}

// The focus stays where it is: a rebuild after a change made in another window must not
// take it from there.
void TKosztLimit::BudujListe() {
    if (!stan_) return;
    TLockUpdateScope<TLurForm> blokada(*this);
    TBusyCursorScope klepsydra;
    budowanie_ = true;
    auto koniec = qScopeGuard([this] { budowanie_ = false; });
    TOpcjeLimitu o;
    o.R = cbRoboc->isChecked();
    o.M = cbMater->isChecked();
    o.S = cbSprzet->isChecked();
    o.Wartosci = rbIloscWart->isChecked();
    o.Grupy = cbGrupy->isChecked();
    o.Dokl = edDokl->value();
    stan_->Buduj(o);
    // Cleared before the grid is touched. Sortuj below calls Aktualizuj, which would enter this
    // method again without end if the flag were still set, and OnSelectCell refuses rows while it
    // is. If the build raises, the flag keeps its value.
    nieaktualny_ = false;
    const TWermatLimit& l = stan_->Limit();
    const int n = l.GetCount();
    const bool ilosciowy = Ilosciowy();
    // An empty list keeps one grid row, which Rysuj paints blank because it lies past the list's
    // count.
    grid->SetRowCount(std::max(n, 1));
    for (int i = 1; i <= n; ++i)
        grid->SetRowHeights(i - 1, TKosztLimitStan::WysokoscWiersza(l.GetWiersz(i).RodzajWiersza, ilosciowy));
    if (n == 0) grid->SetRowHeights(0, 19);
    // The first row is a band: the current row moves to the first resource below it.
    if (grid->Row() == 0 && n > 1)
        for (int i = 1; i < n; ++i)
            if (TKosztLimitStan::Wybieralny(l.GetWiersz(i + 1))) {
                // i is already the grid row. With a band in row 0, a group header in row 1 and the
                // first selectable row in row 2, list row 3 passes the test and grid row 2 becomes
                // current.
                grid->SetRow(i);
                break;
            }
    // Price and value are hidden by zero width, so column indexes stay the same in both modes. The
    // name column takes up the 190 pixels freed, which is why DopasujNazwe has to run after this.
    grid->SetColWidths(kKolCena, ilosciowy ? 0 : kSzerokosci[kKolCena]);
    grid->SetColWidths(kKolWartosc, ilosciowy ? 0 : kSzerokosci[kKolWartosc]);
    // The fresh list is put in the order of the column still selected in the header.
    Sortuj(gridhdr->Selected());
    DopasujNazwe();
    PrzyciskiStan();
}

void TKosztLimit::Sortuj(int kol) {
    Aktualizuj();
    if (!stan_) return;
    // A negative order means the column cannot be sorted by, and the click changes nothing.
    const int porzadek = TKosztLimitStan::PorzadekKolumny(kol, Ilosciowy());
    if (porzadek < 0) return;
    stan_->Limit().Sortuj(porzadek);
    // The header marks the column KolumnaSortu names for the current mode, not simply the one
    // clicked.
    gridhdr->SetSelected(TKosztLimitStan::KolumnaSortu(kol, Ilosciowy()));
    grid->InvalidateGrid();
}

// The header's selected column is the only record of the current order, so F6 steps on from there
// and a click on a header moves the starting point.
void TKosztLimit::NastepnyPorzadek() { Sortuj(TKosztLimitStan::NastepnaKolumna(gridhdr->Selected(), Ilosciowy())); }

void TKosztLimit::Szukaj() {
    Aktualizuj();
    if (!stan_ || !PodajTekst) return;
    std::string tekst;
    // A cancelled prompt and an empty text both end the search without a message.
    if (!PodajTekst(tekst) || tekst.empty()) return;
    // The search is given the current grid row, and its result is used as a grid row too, with no
    // shift by one. A negative result means nothing was found.
    const int w = stan_->Szukaj(tekst, grid->Row());
    if (w < 0) {
        OkienkoInfo("Szukanie", "Nic takiego nie znaleziono.");
        return;
    }
    grid->SetRow(w);
    grid->MakeRowVisible(w);
}

void TKosztLimit::Excel() {
    Aktualizuj();
    if (stan_ && stan_->Limit().GetCount() > 0) EksportLimituDoExcela(*wermat_, stan_->Limit());
}

// The printout takes the window's list as it stands; the preview closes with this window,
// so the list outlives the printout, and with the estimate it reads.
void TKosztLimit::Drukuj() {
    Aktualizuj();
    if (!stan_ || !wermat_) return;
    auto w = std::make_shared<TWydrukLimit>();
    w->Wermat = wermat_.Wskaznik();
    w->UstawLimit(&stan_->Limit());
    // Stored before the move below empties w. The window locks this reference to learn which
    // estimate the printout reads, and closes the preview when that estimate is replaced.
    wydruk_ = w;
    podglad_ = PokazPodgladWydruku(this, std::move(w), Caption() + " - Wydruk", 25);
}

void TKosztLimit::DopasujNazwe() {
    // The name column gets what the others leave, but at least 60 pixels. In a viewport of 700 it
    // gets 700 - 410 = 290 with prices shown and 700 - 220 = 480 without.
    int reszta = 0;
    for (int k = 0; k < kKolumnLimitu; ++k)
        if (k != kKolNazwa) reszta += grid->ColWidths(k);
    grid->SetColWidths(kKolNazwa, std::max(60, grid->viewport()->width() - reszta));
    gridhdr->update();
}

void TKosztLimit::FormResize() {
    TLurForm::FormResize();
    // FormCreate sets the form's sizes before the grid is made, so a resize has to be accepted
    // without one.
    if (grid) DopasujNazwe();
}

// ---------------------------------------------------------------- keys and states

void TKosztLimit::FormKeyDown(int& key, TShiftState shift) {
    TLurForm::FormKeyDown(key, shift);
    // A key of 0 has been used up by the base class. Combinations with a modifier are left alone.
    if (key == 0 || shift != 0) return;
    QPushButton* b = key == Qt::Key_F2   ? btnWydruk
                     : key == Qt::Key_F5 ? btnSzukaj
                     : key == Qt::Key_F6 ? btnPorzadek
                     : key == Qt::Key_F7 ? btnExcel
                                         : nullptr;
    if (!b) return;
    // The key is consumed even when its button is disabled, so F7 on an empty list does not go on
    // to another handler. Going through click() keeps keys and mouse on one path.
    key = 0;
    if (b->isEnabled()) b->click();
}

void TKosztLimit::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    // Activation checks the buttons again, including whether a print preview is available.
    if (Active()) PrzyciskiStan();
}

void TKosztLimit::PrzyciskiStan() {
    const bool wiersze = stan_ && stan_->Limit().GetCount() > 0;
    btnSzukaj->setEnabled(wiersze);
    btnPorzadek->setEnabled(wiersze);
    btnWydruk->setEnabled(wiersze && JestPodgladWydruku());
    btnExcel->setEnabled(wiersze);
    // Without a state the four buttons are already disabled, and there is nothing to set the modes
    // and boxes by.
    if (!stan_) return;
    const bool zablokowane = stan_->TrybyZablokowane();
    // The mode with values needs both conditions, while the quantity mode depends on the lock
    // alone.
    rbIloscWart->setEnabled(!stan_->Przedmiar() && !zablokowane);
    rbIlosciowy->setEnabled(!zablokowane);
    cbRoboc->setEnabled(stan_->Limit().JestR);
    cbMater->setEnabled(stan_->Limit().JestM);
    cbSprzet->setEnabled(stan_->Limit().JestS);
}

// ---------------------------------------------------------------- drawing

void TKosztLimit::Rysuj(QPainter& c, int kol, int wiersz, QRect r, bool wybrany) {
    // A stale list is not read at all: the estimate behind it may have been replaced before the
    // rebuild runs.
    if (!stan_ || nieaktualny_ || wiersz >= stan_->Limit().GetCount()) {
        c.fillRect(r, Qt::white);
        return;
    }
    const TLimitWiersz& w = stan_->Limit().GetWiersz(wiersz + 1);
    const bool naCalosc =
        w.RodzajWiersza == TLimitWiersz::kNaglowekTypu || w.RodzajWiersza == TLimitWiersz::kNaglowekGrupy;
    if (naCalosc) {
        // Bands and group headers run across the whole row: each cell draws its part.
        int lewa = r.left();
        // Steps back from this cell to the left edge of the row. For column 2 at x = 350, after
        // columns of 60 and 290, the row starts at 0.
        for (int k = 0; k < kol; ++k) lewa -= grid->ColWidths(k);
        int szer = 0;
        for (int k = 0; k < kKolumnLimitu; ++k) szer += grid->ColWidths(k);
        const QRect pas(lewa, r.top(), szer, r.height());
        c.save();
        // The whole band is drawn for each cell, and the clip lets through only this cell's part.
        // The restore at the end lifts the clip for the next cell.
        c.setClipRect(r);
        if (w.RodzajWiersza == TLimitWiersz::kNaglowekTypu) {
            RysujPas(c, TKosztLimitStan::TytulTypu(w.Typ), w.Typ, pas);
        } else {
            c.fillRect(pas, TloTypu(w.Typ));
            if (Ilosciowy()) {
                c.setPen(QColor(Qt::gray).lighter(130));
                c.drawLine(pas.left(), pas.top(), pas.right(), pas.top());
            }
            QFont f = grid->font();
            f.setBold(true);
            c.setFont(f);
            c.setPen(Qt::black);
            c.drawText(pas.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       ToQKodWewn(TKosztLimitStan::Tekst(w, kKolNazwa, 0)));
        }
        c.restore();
        return;
    }
    if (wybrany) {
        // A selected cell is filled with the brush the painter arrives with, and its text keeps
        // the pen that came with it, so neither may be changed before this point.
        c.fillRect(r, c.brush());
    } else {
        c.fillRect(r, TloTypu(w.Typ));
        c.setPen(Qt::black);
    }
    QFont f = grid->font();
    // Rows that are not single resources stand out in bold.
    f.setBold(w.RodzajWiersza != TLimitWiersz::kSrodek);
    c.setFont(f);
    const std::string tekst = TKosztLimitStan::Tekst(w, kol, edDokl->value());
    // Columns from the quantity on are aligned right and the text columns left, each with a
    // 3-pixel margin on its own side.
    const bool prawa = kol >= kKolIlosc;
    const QRect t = prawa ? r.adjusted(0, 0, -3, 0) : r.adjusted(3, 0, 0, 0);
    const QString q = kol <= kKolJm ? ToQKodWewn(tekst) : ToQ(tekst);
    c.drawText(t, (prawa ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, q);
}

// `r` is the rectangle of the whole row, not of one cell. The caller clips, so a title starting
// 110 pixels in can run on across column borders.
void TKosztLimit::RysujPas(QPainter& c, const std::string& tytul, std::uint8_t typ, QRect r) {
    c.fillRect(r, QColor(254, 238, 209));
    c.setPen(QPen(Qt::black, 2));
    c.setBrush(Qt::NoBrush);
    // The 2-pixel pen straddles its path, so the frame is drawn one pixel inside to keep its full
    // thickness within the band.
    c.drawRect(r.adjusted(1, 1, -1, -1));
    c.setFont(VclFont("Tahoma", 13, fsBold));
    c.setPen(ToQColor(KolorTypu(typ)));
    c.drawText(QRect(r.left() + 110, r.top(), r.width() - 110, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
               ToQ(tytul));
}

}  // namespace lurax
