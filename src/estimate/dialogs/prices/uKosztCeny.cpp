// The resource prices window.
#include "estimate/dialogs/prices/uKosztCeny.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Srodki_Ceny.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/WermatMgr.h"
#include "estimate/dialogs/prices/CenyEdycja.h"
#include "estimate/dialogs/prices/CenySprawdz.h"
#include "estimate/dialogs/prices/CenyZrodla.h"
#include "estimate/qt/KomunikatyKosztorysu.h"
#include "ui/vcl/FormMessages.h"
#include "estimate/KosztDM.h"
#include "estimate/qt/uKosztorys_Uslugi.h"  // the window's services and face
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/bajery.h"
#include "ui/okienko.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QTimer>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>

#include <algorithm>

namespace lurax {

namespace {

// The value column: the window opens sorted by it, and bands and sums show their amount from it.
constexpr int kKolWartosc = 7;
constexpr int kWysokoscPasa = 28;

// Bands, sums and works prices have no resource and give 0, which TloWiersza paints in the same
// colour as labour.
std::uint8_t TypWiersza(const TWierszCen& w) {
    if (w.Cena) return w.Cena->Srodek()->Typ();
    return 0;
}

QColor TloWiersza(const TWierszCen& w) {
    switch (TypWiersza(w)) {
        case kTypMaterial: return {255, 238, 238};
        case kTypSprzet: return {238, 255, 238};
        default: return {238, 238, 255};
    }
}

// A band's code has one letter and a sum's has two, so "R" is a band and "SR" a sum.
bool JestPasem(const TWierszCen& w) { return !w.MaObiekt() && w.Kod.size() == 1; }

// The values panel's lines and the row codes whose amounts they show.
struct TLiniaWartosci {
    std::string Opis;
    const char* Kod;
};
// The order binds the panel: PanelWartosci makes one amount label per line and PokazWartosci fills
// the labels by the same index.
std::vector<TLiniaWartosci> LinieWartosci() {
    return {{"Robocizna", "SR"},
            {"Materiały"_cp, "SM"},
            {"Sprzęt"_cp, "SS"},
            {"Ceny Robót"_cp, "CR"},
            {"Koszty bezpośrednie"_cp, "KB"},
            {"Koszty zakupu", "KZ"},
            {"Koszty pośrednie"_cp, "KP"},
            {"Zysk", "ZY"},
            {"Wartość kosztorysu"_cp, "RZ"}};
}

}  // namespace

TKosztCeny::TKosztCeny() = default;

TKosztCeny::~TKosztCeny() {
    // Freed without accepting or cancelling (its owner went first): the sources leave the
    // estimate when the manager still holds it; after either path they have left already.
    if (zrodla_ && mgr_ && mgr_->JestWermat() && &mgr_->getWermat() == zrodla_->Kosztorys()) zrodla_->Odlacz();
    // The balloon watches the grid: it goes before it.
    delete dymek_.data();
    // A preview still running holds the busy cursor, which would otherwise outlive the window.
    if (podglad_) BusyCursor(false);
    // The grid paints from the rows: it goes first.
    delete edit;
    edit = nullptr;
    delete grid;
    grid = nullptr;
}

// The context points at the estimate's own values, so it is built anew for each use and should not
// be kept past a change of the estimate.
TKontekstKomorek TKosztCeny::Kontekst() const {
    TKontekstKomorek k;
    k.StronaT = stronaT_;
    if (mgr_) {
        TWermat2& w = mgr_->getWermat();
        k.Wartosci = &w.Wartosci();
        k.DokladnoscLimitu = w.ParamWydruku().getParametr(6);
    }
    return k;
}

// Null for a band, a sum, a works price and the placeholder row of an empty grid. The editing
// methods take null as "nothing to edit here".
TSrCena* TKosztCeny::CenaWiersza() const {
    const int r = grid ? grid->Row() : -1;
    if (r < 0 || r >= static_cast<int>(wiersze_.Wiersze.size())) return nullptr;
    return wiersze_.Wiersze[r].Cena;
}

// ---------------------------------------------------------------- creation

void TKosztCeny::FormCreate() {
    SetCaption("Limit / Ceny kosztorysu");
    SetMinHeight(300);
    SetDefHeight(520);
    hb->SetHelpButton(false);
    Kontrolki();
    PanelWartosci();
}

void TKosztCeny::Kontrolki() {
    QFrame* p = KitPanel(pFrame);
    p->setFixedHeight(30);
    SetAlign(p, alTop);
    const QFont f = VclFont("MS Sans Serif", 11);
    int x = 4;
    // Lays the buttons out from left to right: x starts at 4 and moves by the width plus 4, so a
    // first button of 60 puts the next one at 68. A button created outside this helper has to set
    // its own place.
    auto przycisk = [&](const std::string& opis, const std::string& hint, int w) {
        QPushButton* b = KitButton(p, opis, hint);
        b->setGeometry(x, 4, w, 22);
        b->setFont(f);
        x += w + 4;
        return b;
    };
    bPopraw = przycisk("Popraw", "Enter - Poprawianie wiersza\r\nShift+Enter - Poprawianie samej cen'y", 60);
    bWymien = przycisk("W Wymień"_cp, "W - Wymiana środka na inny"_cp, 64);
    // The marker list's button takes the place of the replacement while the marker is edited.
    bWyborWM = KitButton(p, "F4 Wybór"_cp, "F4 - Przeglądanie/Aktualizacja zbioru"_cp);
    bWyborWM->setGeometry(bWymien->geometry());
    bWyborWM->setFont(f);
    bWyborWM->hide();
    bPokaz = przycisk("P Pokaż"_cp, "P - Miejsca wystąpienia środka w kosztorysie"_cp, 60);
    bBledy = przycisk("B Błędy"_cp, "B - Wyświetlenie wykazu błędów cenowych"_cp, 60);
    bTabela = przycisk("T Tabela", {}, 62);
    bWydruk = przycisk("F2 Wydruk", "F2 - Wydruk cen indywidualnych", 66);
    bWybPoz =
        przycisk("F9 Źródła"_cp, "F9 - Wybór źródła podglądanych cen (dowolny poziom cen lub inny kosztorys)"_cp, 70);
    bEdycjaCen = przycisk("F12 Ceny", "Tryb wpisywania cen (ciągły tryb edycji - tylko po kolumnach cen')"_cp, 64);
    bPrzerzut = przycisk("F11 Przerzut", "F11 - Przerzut zaznaczonych cen do kolumny kosztorysu", 84);
    bPrzerzut->hide();
    ImgZazn = new QLabel(QStringLiteral("\u2714"), p);
    ImgZazn->setToolTip(
        ToQ("Zaznacz wybrane ceny, aby je przerzucić\r\nz cennika do kosztorysu lub w drugą stronę."_cp));
    ImgZazn->setGeometry(x, 4, 18, 22);
    x += 20;
    auto pole = [&](const std::string& opis, int w) {
        auto* c = new QCheckBox(ToQ(opis), p);
        c->setGeometry(x, 6, w, 18);
        c->setFont(f);
        // Set before PodlaczPasek connects the boxes, so this does not start a building of rows.
        c->setChecked(true);
        x += w;
        return c;
    };
    cbRoboc = pole("&R", 36);
    cbMater = pole("&M", 36);
    cbSprzet = pole("&S", 36);
    cbCenRob = pole("&Ceny Robót"_cp, 96);
    ZbudujSiatke();
    ZbudujEdytor();
    PodlaczPasek(p);
}

void TKosztCeny::ZbudujSiatke() {
    hdr = new TGridHeader(pFrame);
    hdr->setFixedHeight(30);
    hdr->setFont(VclFont("Tahoma", 11, fsBold));
    SetAlign(hdr, alTop);
    grid = new TLurGrid(pFrame);
    grid->setObjectName(QStringLiteral("grid"));
    SetAlign(grid, alClient);
    grid->SetColor(clWhite);
    grid->SetColCount(11);
    grid->SetFixedCols(0);
    grid->SetFixedRows(0);
    grid->SetRowCount(1);
    grid->SetDefaultRowHeight(20);
    grid->SetOptions(goRowSelect | goAlwaysShowSelection);
    grid->setFont(VclFont("Courier New", 13));
    grid->OnDrawCell = [this](QObject*, QPainter& c, int kol, int wiersz, QRect r, TGridDrawState s) {
        Rysuj(c, kol, wiersz, r, s & gdSelected);
    };
    grid->OnSelectCell = [this](QObject*, int, int wiersz, bool& moze) {
        // Bands and sums refuse the selection, and so does the placeholder row of an empty grid.
        // The callback decides whether the move may happen, so the follow-up is posted to run
        // after it, when the grid's row is the new one. In price entry that message opens the next
        // edit.
        moze = wiersz < static_cast<int>(wiersze_.Wiersze.size()) && wiersze_.Wiersze[wiersz].MaObiekt();
        if (moze && !budowanieWierszy_)
            PostFormMessage(this, FormMessageType(tryb_ == TTrybEdycji::WpisywanieCen ? kMsgEdycjaCen : kMsgStan));
    };
    grid->OnKeyDown = [this](QObject*, int& key, TShiftState shift) { gridKeyDown(key, shift); };
    grid->OnDblClick = [this](QObject*) {
        // Quantity, price (and on the investor side the rate) alone; elsewhere the row.
        const int kol = grid->Col();
        if (kol == 5 || kol == 6 || (!stronaT_ && kol == 8)) Popraw(true, kol);
        else Popraw(false);
    };
    grid->OnMouseDown = [this](QObject*, Qt::MouseButton b, TShiftState s, int x, int y) { gridMouseDown(b, s, x, y); };
    grid->OnMouseUp = [this](QObject*, Qt::MouseButton b, TShiftState s, int x, int y) { gridMouseUp(b, s, x, y); };
    grid->OnMouseMove = [this](QObject*, TShiftState, int x, int y) { gridMouseMove(x, y); };
    // The column hints follow the mouse with no button held.
    grid->viewport()->setMouseTracking(true);
    hdr->SetGrid(grid);
    hdr->OnClick = [this](QObject*, int kol) {
        // Columns 3 and 4 show comparison sources 1 and 2, hence kol - 2. A click there chooses
        // the source instead of sorting.
        if (kol == 3 || kol == 4) WybierzZrodlo(kol - 2);
        else Sortuj(kol);
    };
    hdr->OnRightClick = [this](QObject*, int kol) {
        if (kol == 3 || kol == 4 || kol == 6) ZaznaczKolumne(kol, 0);
    };
}

void TKosztCeny::ZbudujEdytor() {
    edit = new TLurGridEdit(pFrame);
    edit->SetGrid(grid);
    edit->hide();
    // A price typed to its last decimal waits for the user's Enter: leaving by itself, it
    // ended the edit and the Enter typed after it started the row's edit again.
    edit->PolaDoEntera = {6};
    edit->OnFieldEnter = [this](QObject*) { editFieldEnter(); };
    edit->OnFieldExit = [this](QObject*) { editFieldExit(); };
    edit->OnAccept = [this](QObject*) { editAccept(); };
    edit->OnCancel = [this](QObject*) { KoniecEdycji(); };
    edit->OnExit = [this](QObject*) { editExit(); };
    edit->OnKeyDown = [this](QObject*, int& key, TShiftState shift) { editKeyDown(key, shift); };
}

void TKosztCeny::PodlaczPasek(QFrame* p) {
    for (QCheckBox* c : {cbRoboc, cbMater, cbSprzet, cbCenRob})
        QObject::connect(c, &QCheckBox::toggled, this, [this] {
            // Before the first show the row lists are not filled yet, so a change of a box has
            // nothing to build from.
            if (pokazany_) BudujWiersze();
        });
    QObject::connect(bPopraw, &QPushButton::clicked, this, [this] { Popraw(false); });
    QObject::connect(bTabela, &QPushButton::clicked, this, [this] { PokazWartosci(!pWartosci->isVisible()); });
    QObject::connect(bWydruk, &QPushButton::clicked, this, [this] { Drukuj(); });
    Przyciski(p);
    QObject::connect(bEdycjaCen, &QPushButton::clicked, this, [this] {
        // The mode is set before Popraw, which keeps price entry as it finds it but would
        // otherwise turn a call with a given field into the single-field mode. On the way out it
        // is reset before Cancel, so the edit ends in the ordinary mode.
        tryb_ = tryb_ == TTrybEdycji::WpisywanieCen ? TTrybEdycji::Zwykly : TTrybEdycji::WpisywanieCen;
        if (tryb_ == TTrybEdycji::WpisywanieCen) Popraw(false, 6);
        else if (edit->isVisible()) edit->Cancel();
        UaktualnijStan();
    });
}

void TKosztCeny::PanelWartosci() {
    // Inside the frame, so that it is disabled with the rest of the window while a window of
    // its own (the printout's preview) blocks it: an enabled button here took the keys from
    // the grid then, and kept them when the window came back.
    pWartosci = KitPanel(pFrame);
    pWartosci->setObjectName(QStringLiteral("pWartosci"));
    pWartosci->setFrameShape(QFrame::Box);
    pWartosci->setAutoFillBackground(true);
    const QFont f = VclFont("MS Sans Serif", 11);
    auto* tytul = new QLabel(ToQ("Limit - Wartość Kosztorysu"_cp), pWartosci);
    tytul->setFont(VclFont("Tahoma", 11, fsBold));
    tytul->setGeometry(10, 6, 260, 18);
    int y = 30;
    for (const TLiniaWartosci& l : LinieWartosci()) {
        auto* o = new QLabel(ToQ(l.Opis), pWartosci);
        o->setFont(f);
        o->setGeometry(10, y, 150, 18);
        auto* k = new QLabel(pWartosci);
        k->setFont(f);
        k->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        k->setGeometry(160, y, 110, 18);
        // The labels are kept in the order of LinieWartosci, which PokazWartosci relies on.
        kwoty_.push_back(k);
        y += 20;
    }
    QPushButton* zamknij = KitButton(pWartosci, "Zamknij", {});
    zamknij->setGeometry(100, y + 6, 80, 22);
    QObject::connect(zamknij, &QPushButton::clicked, this, [this] { PokazWartosci(false); });
    // Nine lines of 20 from 30 bring y to 210, so the button lies at 216 and the panel is 246
    // high; another line makes it taller by itself.
    pWartosci->resize(285, y + 36);
    pWartosci->hide();
}

void TKosztCeny::Kolumny() {
    const TKontekstKomorek k = Kontekst();
    kolumny_ = KolumnyCen(stronaT_, k.DokladnoscLimitu);
    // Prices reach the tens of thousands: the comparison and price columns fit one in the
    // grid's font, with the 4 pixels a right-aligned cell keeps at each side.
    const int cena = QFontMetrics(grid->font()).horizontalAdvance(ToQ(NumStr(2, 99999.99L))) + 8;
    for (int i : {3, 6}) kolumny_[i].Szerokosc = std::max(kolumny_[i].Szerokosc, cena);
    std::vector<std::string> naglowki;
    for (int i = 0; i < 11; ++i) {
        grid->SetColWidths(i, kolumny_[i].Szerokosc);
        naglowki.push_back(kolumny_[i].Naglowek);
    }
    hdr->SetColumns(naglowki);
    // The window is as wide as its columns: the Home/End buttons would only hide the last one.
    hdr->SetButtons(false);
    // The scroll bar's width comes from its size hint, so it is counted even when the bar is not
    // shown. The minimum and maximum below are both set to the result, which fixes the window's
    // width.
    const int szer = SzerokoscOkna(kolumny_, grid->verticalScrollBar()->sizeHint().width());
    SetMinWidth(szer);
    SetMaxWidth(szer);
    SetDefWidth(szer);
    std::vector<std::string> opisy;
    for (const TKolumnaCen& c : kolumny_) opisy.push_back(c.Pole);
    edit->SetOpisPol(opisy);
}

// ---------------------------------------------------------------- first show

void TKosztCeny::FormInit() {
    TLurForm::FormInit();
    // A window without a manager has nothing to show and closes before the side is read.
    if (!mgr_) {
        close();
        return;
    }
    // Read before Kolumny, which chooses the columns and their widths by the side.
    stronaT_ = mgr_->getWermat().JestT();
    Kolumny();
    PlaceInParent(Odstep);
    // Posted to the event loop, so the refresh of prices, which may take long and ask questions,
    // does not run inside this initialisation.
    QTimer::singleShot(0, this, [this] { PierwszePokazanie(); });
}

void TKosztCeny::PierwszePokazanie() {
    TWermat2& k = mgr_->getWermat();
    hb->SetTextCenter({});
    grid->setFocus();
    {
        TBusyCursorScope klepsydra;
        // The session starts before the refresh, so that cancelling goes back to the prices as
        // they were before it.
        sesja_ = std::make_unique<TSesjaCen>(*mgr_);
        if (dm_) {
            try {
                TPytaniaOdswiezania p;
                p.NoweCeny = [](const std::string& t) { return OkienkoTakNie("Pobieranie nowych cen", t); };
                p.Zerowe = [] { return OkienkoTakNie("Pobieranie nowych cen", kPytanieOZerowe); };
                p.BladJednostki = [](const std::string& t) { OkienkoBlad("Błąd"_cp, t); };
                // The refresh is not the user's change: cancelling undoes it without asking.
                SprawdzCeny(k, *dm_, stronaT_, Opcje, p);
            } catch (const std::exception& e) {
                // A failed refresh is reported and the window goes on with the prices it has.
                OkienkoBlad("Błąd"_cp, e.what());
            }
        }
        if (k.Srodki().GetCount() == 0) {
            // Without a manager FormCloseQuery lets the window close at once, with no question, no
            // undo and no call of OnAnuluj.
            mgr_ = nullptr;
            close();
            return;
        }
        listy_ = WypelnijListy(k, stronaT_);
        sort_ = {};
        zazn_ = std::make_unique<TZaznaczenia>(stronaT_);
        zrodla_ = std::make_unique<TZrodlaCen>(TUchwytKosztorysu(*mgr_));
        // When marking starts in the price column, the user's own lists take the place of source 1
        // and source 2 is emptied; the symbols shown before are kept first, since setting the
        // sources clears them.
        zazn_->ZapamietajZrodla = [this] {
            zrodla_->Zapamietaj();
            UstawZrodlo(1, TPoziomyCen::SymbolWlasnyMA(), TPoziomyCen::SymbolWlasnySP());
            UstawZrodlo(2, {}, {});
        };
        zazn_->PrzywrocZrodla = [this] {
            std::string m[2], s[2], ks[2];
            if (!zrodla_->Przywroc(m, s, ks)) return;
            for (int n = 1; n <= 2; ++n) {
                // A remembered source was either an estimate or price lists. A filled estimate
                // symbol decides for the estimate, and its list symbols are then empty.
                if (!ks[n - 1].empty()) PoWyborzeKosztorysu(n, ks[n - 1]);
                else UstawZrodlo(n, m[n - 1], s[n - 1]);
            }
        };
        {
            budowanieWierszy_ = true;
            auto koniec = qScopeGuard([this] { budowanieWierszy_ = false; });
            // sort_ was just reset, so this counts as a new column: the lists are sorted by value,
            // highest first, and the rows are built for the first time. Asking for the same column
            // again would flip the order instead.
            Sortuj(kKolWartosc);
        }
        PierwszeZrodla();
    }
    // Set once the rows and sources exist; until then the check boxes build nothing and
    // UpdateActiveLook does not reread the prices.
    pokazany_ = true;
    UaktualnijStan();
    const auto* kosztorys = dynamic_cast<IKosztorysOkno*>(OknoKosztorysu());
    // Without an estimate window to ask, errors count as not ignored and the list opens.
    const bool bledy = k.Srodki().BrakiCen(nullptr) && !(kosztorys && kosztorys->BledyIgnorowane());
    // The values are shown for a look and the keyboard stays in the list, where the user works;
    // when the price error list opens over the window by itself, the values panel would only
    // lie stacked under it, so then it waits for its key (T).
    if (!bledy) PokazWartosci(true, false);
    grid->setFocus();
    if (bledy) PostFormMessage(this, FormMessageType(kMsgBledyCen), 0, this);
    PostFormMessage(this, FormMessageType(kMsgDymek));
}

// ---------------------------------------------------------------- rows

void TKosztCeny::BudujWiersze() {
    if (!mgr_) return;
    TLockUpdateScope<TLurForm> blokada(*this);
    // Setting the row below asks OnSelectCell, which would post a state update or, in price entry,
    // open an edit. The flag holds that back while the rows change, and the guard drops it on
    // every way out.
    budowanieWierszy_ = true;
    auto koniec = qScopeGuard([this] { budowanieWierszy_ = false; });
    TRodzajeCen r;
    r.R = cbRoboc->isChecked();
    r.M = cbMater->isChecked();
    r.S = cbSprzet->isChecked();
    r.C = cbCenRob->isChecked();
    TWermat2& k = mgr_->getWermat();
    // Read before the rows are replaced, as the grid's row number still refers to the old ones.
    TSrCena* byla = CenaWiersza();
    // The current row is found again by its resource's name, since its number changes with the
    // sorting and with the kinds shown. Without a current price, as at the first building, the
    // name given by the opener is used.
    const std::string nazwa = byla ? byla->Srodek()->Nazwa() : NazwaSrodka;
    // The qualified name is needed because the member function of the same name hides the free
    // one. The purchase costs row appears on one side alone, and there only when the estimate does
    // not leave those costs out.
    wiersze_ = ::lurax::BudujWiersze(listy_, r, sort_.Odwrotnie, nazwa, stronaT_ && !k.BezKZ());
    const int n = static_cast<int>(wiersze_.Wiersze.size());
    // The grid keeps one row even when there is nothing to list; Rysuj paints that row white.
    grid->SetRowCount(std::max(n, 1));
    for (int i = 0; i < n; ++i) grid->SetRowHeights(i, JestPasem(wiersze_.Wiersze[i]) ? kWysokoscPasa : 20);
    if (wiersze_.Biezacy >= 0) {
        grid->SetRow(wiersze_.Biezacy);
        grid->MakeRowVisible(wiersze_.Biezacy);
    }
    grid->InvalidateGrid();
}

void TKosztCeny::Sortuj(int kol) {
    // False means a column that does not sort: header and rows stay as they are. The direction
    // reaches the rows through sort_.Odwrotnie, which BudujWiersze passes on.
    if (!::lurax::Sortuj(listy_, sort_, kol)) return;
    hdr->SetSelected(kol);
    BudujWiersze();
}

// ---------------------------------------------------------------- values panel and state

void TKosztCeny::PokazWartosci(bool pokaz, bool fokus) {
    if (!pokaz || !mgr_) {
        const bool byl = pWartosci->isVisible();
        pWartosci->hide();
        if (grid->isVisible()) grid->setFocus();
        // Popraw calls this with the panel already hidden too, so the balloon is asked for when
        // the panel really was open and the balloon has not been shown yet.
        if (byl && pokazany_ && !dymekPokazany_) PostFormMessage(this, FormMessageType(kMsgDymek));
        return;
    }
    const TWartosciKosztorys& w = mgr_->getWermat().Wartosci();
    const std::vector<TLiniaWartosci> linie = LinieWartosci();
    for (std::size_t i = 0; i < linie.size() && i < kwoty_.size(); ++i) {
        kwoty_[i]->setText(ToQ(KwotaLimitu(KwotaWiersza(linie[i].Kod, w))));
        // The investor side counts no separate purchase costs.
        kwoty_[i]->setEnabled(stronaT_ || std::string(linie[i].Kod) != "KZ");
    }
    // The position is given in the window's coordinates and converted, because the panel is a
    // child of the frame.
    pWartosci->move(pFrame->mapFrom(this, QPoint(180, 115)));
    pWartosci->show();
    pWartosci->raise();
    if (fokus) pWartosci->setFocus();
}

// Derives the state of the buttons, the hint bar and the focus from the edit, the preview, the
// marks and the current row. Code that changes one of these calls it afterwards, or posts
// kMsgStan, instead of setting buttons itself; the grid's keys obey the same button states.
void TKosztCeny::UaktualnijStan() {
    // This run does the work of the updates still waiting, so they are dropped.
    RemoveFormMessages(this, FormMessageType(kMsgStan));
    const bool edycja = edit && edit->isVisible();
    const bool wolne = Active() && !edycja && !podglad_;
    const bool znaczone = zazn_ && zazn_->Cokolwiek();
    TSrCena* c = CenaWiersza();
    const std::uint8_t typ = c ? c->Srodek()->Typ() & 0x7F : 0;
    bPopraw->setEnabled(wolne && !znaczone && c);
    bWymien->setEnabled(wolne && !znaczone && MoznaWymienic());
    for (QWidget* b : std::initializer_list<QWidget*>{bPokaz, bBledy, bTabela, cbRoboc, cbMater, cbSprzet, cbCenRob})
        b->setEnabled(wolne && !znaczone);
    // Narrows what the loop above has just set: showing the places of use needs a row with an
    // object, and works prices count as well.
    bPokaz->setEnabled(bPokaz->isEnabled() && grid->Row() < static_cast<int>(wiersze_.Wiersze.size()) &&
                       wiersze_.Wiersze[grid->Row()].MaObiekt());
    bWydruk->setEnabled(wolne && !znaczone && MoznaDrukowac());
    // Choosing a source stays possible while prices are marked, unlike the other commands.
    bWybPoz->setEnabled(wolne);
    ImgZazn->setEnabled(wolne);
    // Marks in the comparison columns go to the estimate; marks in the price column go the other
    // way, to the price list.
    const bool doKosztorysu = zazn_ && zazn_->Tryb() == TTrybZaznaczen::Porownawcze;
    const std::string cel = doKosztorysu ? "kosztorysu" : "cennika";
    bPrzerzut->setVisible(wolne && znaczone);
    bPrzerzut->setToolTip(ToQ("F11 - Przerzut zaznaczonych cen do kolumny " + cel));
    // Kept enabled in price entry even during an edit, as the same button ends that mode.
    bEdycjaCen->setEnabled((wolne && !znaczone) || tryb_ == TTrybEdycji::WpisywanieCen);
    // The marker list is offered in field 8 of a material on this side, in the place of the
    // replacement button.
    const bool markerT = edycja && stronaT_ && edit->ActiveField == 8 && typ == kTypMaterial;
    bWyborWM->setVisible(markerT);
    bWymien->setVisible(!markerT);
    // The texts go by priority: preview, edit, marks, then the plain state. The first three return
    // early, so the focus is returned to the grid in the plain state alone.
    if (podglad_) {
        hb->SetTextCenter("podgląd cen własnych..."_cp);
        return;
    }
    if (edycja) {
        hb->SetTextAccept({});
        hb->SetTextCancel("Anuluj");
        hb->SetCancelHint("Escape");
        return;
    }
    if (znaczone) {
        hb->SetTextAccept({});
        hb->SetTextCancel("Cofnij");
        hb->SetCancelHint("Escape - Anulowanie przerzutu cen");
        hb->SetTextCenter("Zaznaczanie cen...    F11 - Przerzut do "_cp + cel);
        return;
    }
    hb->SetTextAccept("&Dalej");
    hb->SetAcceptHint("Alt+D - Przejście do kosztorysu"_cp);
    hb->SetTextCancel("Cofnij");
    hb->SetCancelHint("Escape - Cofnięcie zmian w cenach jednostkowych"_cp);
    hb->SetTextCenter("ENTER - Poprawianie");
    if (Active() && !grid->hasFocus() && !pWartosci->isVisible()) grid->setFocus();
}

void TKosztCeny::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    if (!Active() || !mgr_ || !pokazany_) return;
    bWybPoz->setDown(false);
    // Other windows may have changed the price lists meanwhile.
    TSrodki& srodki = mgr_->getWermat().Srodki();
    // The prices kept on the resources are dropped first, so that the loading below asks for them
    // again and does not show the old ones. Resources are numbered from 1.
    for (int i = 1; i <= srodki.GetCount(); ++i) srodki.Srodek(i)->ZerujPorownawcze(0);
    WczytajPorownawcze();
    grid->InvalidateGrid();
    UaktualnijStan();
}

// ---------------------------------------------------------------- drawing

void TKosztCeny::Rysuj(QPainter& c, int kol, int wiersz, QRect r, bool wybrany) {
    // Reached for the placeholder row of an empty grid and after the manager was given up on
    // closing.
    if (wiersz >= static_cast<int>(wiersze_.Wiersze.size()) || !mgr_) {
        c.fillRect(r, Qt::white);
        return;
    }
    const TWierszCen& w = wiersze_.Wiersze[wiersz];
    if (JestPasem(w)) {
        // Bands run across the whole row: each cell draws its part.
        int lewa = r.left();
        // Finds where the whole row begins. With the first columns 80 and 200 wide, the cell of
        // column 2 starts at 280 and the sum gives 0. The band is then drawn whole in each cell
        // and clipped to it, so the parts join.
        for (int k = 0; k < kol; ++k) lewa -= grid->ColWidths(k);
        int szer = 0;
        for (int k = 0; k < 11; ++k) szer += grid->ColWidths(k);
        c.save();
        c.setClipRect(r);
        RysujPas(c, w, QRect(lewa, r.top(), szer, r.height()));
        c.restore();
        return;
    }
    if (!w.MaObiekt()) {
        RysujSume(c, w, kol, r);
        return;
    }
    const TKontekstKomorek kon = Kontekst();
    const QFont f = grid->font();
    if (wybrany) {
        // A selected row takes the brush and the pen the painter comes with; the row's own colours
        // are for the others.
        c.fillRect(r, c.brush());
    } else {
        c.fillRect(r, TloWiersza(w));
        c.setPen(kol == 3 || kol == 4 ? QColor(128, 128, 128) : QColor(Qt::black));
    }
    c.setFont(f);
    // Drawn before the text, which then lies over the mark.
    RysujZaznaczenie(c, w, kol, r, wybrany);
    // A works price's symbol and name run as one text across the first two columns.
    if (w.Pozycja && kol <= 1) {
        // Column 1 moves the start left by the width of column 0, so both cells draw the same text
        // from the same point and the clip leaves each its part.
        const QRect oba(kol == 0 ? r.left() : r.left() - grid->ColWidths(0), r.top(),
                        grid->ColWidths(0) + grid->ColWidths(1), r.height());
        c.save();
        c.setClipRect(r);
        c.drawText(oba.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, ToQKodWewn(TekstKomorki(w, 0, kon)));
        c.restore();
        return;
    }
    // The purchase costs rate is a number in column 9 on one side and in column 8 on the other, so
    // its alignment follows the side.
    const int kolKZ = stronaT_ ? 9 : 8;
    const bool prawa = (kol >= 3 && kol <= 7) || kol == kolKZ;
    // While prices are being fetched the comparison cells keep their background and show no text,
    // so painting does not ask for a price.
    if (pobieranie_ > 0 && (kol == 3 || kol == 4)) return;
    const std::string t = TekstKomorki(w, kol, kon);
    // The name and the unit ("m³") are in the internal letter code.
    const QString q = kol == 1 || kol == 2 ? ToQKodWewn(t) : ToQ(t);
    c.drawText(prawa ? r.adjusted(0, 0, -4, 0) : r.adjusted(4, 0, 0, 0),
               (prawa ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, q);
}

// Sum rows: their text in column 1, their amount in the value column.
void TKosztCeny::RysujSume(QPainter& c, const TWierszCen& w, int kol, QRect r) {
    const TKontekstKomorek kon = Kontekst();
    QFont f = grid->font();
    c.fillRect(r, Qt::white);
    f.setBold(true);
    c.setFont(f);
    c.setPen(Qt::black);
    if ((w.Kod == "KB" || w.Kod == "RZ")) {
        c.setPen(QColor(128, 128, 128));
        c.drawLine(r.left(), r.top(), r.right(), r.top());
        c.setPen(Qt::black);
    }
    if (kol == 1) c.drawText(r.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, ToQ(TekstKomorki(w, 1, kon)));
    if (kol == kKolWartosc)
        c.drawText(r.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, ToQ(TekstKomorki(w, kKolWartosc, kon)));
}

void TKosztCeny::RysujPas(QPainter& c, const TWierszCen& w, QRect r) {
    c.fillRect(r, QColor(254, 238, 209));
    c.setPen(QPen(Qt::black, 2));
    c.setBrush(Qt::NoBrush);
    c.drawRect(r.adjusted(1, 1, -1, -1));
    // The colours come from a service that may not be set; the default ones serve then.
    const TKoloryKosztorysu k = UslugiKosztorysu().Kolory ? UslugiKosztorysu().Kolory() : TKoloryKosztorysu{};
    const TColor kolor = w.Kod == "R"   ? static_cast<TColor>(k.fcR)
                         : w.Kod == "M" ? static_cast<TColor>(k.fcM)
                         : w.Kod == "S" ? static_cast<TColor>(k.fcS)
                                        : clBlack;
    c.setFont(VclFont("Tahoma", 13, fsBold));
    c.setPen(ToQColor(kolor));
    const TKontekstKomorek kon = Kontekst();
    c.drawText(QRect(r.left() + 100, r.top(), r.width() - 100, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
               ToQ(TekstKomorki(w, 1, kon)));
    c.drawText(QRect(r.left(), r.top(), r.width() - 42, r.height()), Qt::AlignRight | Qt::AlignVCenter,
               ToQ(TekstKomorki(w, kKolWartosc, kon)));
    if (w.Kod == "M" || w.Kod == "S") {
        QFont f = VclFont("Courier New", 13, fsBold);
        f.setUnderline(true);
        c.setFont(f);
        c.setPen(Qt::black);
        int x = r.left();
        // x walks over columns 0 to 5: at i == 3 it is the left edge of the first comparison
        // column, where the table name of source 1 goes, and after the loop it is the left edge of
        // the price column.
        for (int i = 0; i < 6; ++i) {
            if (i == 3 && zrodla_)
                c.drawText(QRect(x, r.top(), grid->ColWidths(3), r.height()), Qt::AlignCenter,
                           ToQ(zrodla_->Tabela(1, w.Kod == "S")));
            x += grid->ColWidths(i);
        }
        c.drawText(QRect(x, r.top(), grid->ColWidths(6), r.height()), Qt::AlignCenter,
                   ToQ(w.Kod == "M" ? "Ceny Mat" : "Ceny Sprz"));
    }
}

// ---------------------------------------------------------------- keys

void TKosztCeny::FormKeyDown(int& key, TShiftState shift) {
    // An open values panel takes Escape for itself; the zeroed key keeps the press from cancelling
    // the window as well.
    if (key == Qt::Key_Escape && pWartosci->isVisible()) {
        key = 0;
        PokazWartosci(false);
        return;
    }
    // Enter edits the row, the open markers' list takes every key (Esc too); "Dalej" accepts the window.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || ListaWyroznikowOtwarta()) return;
    if (key == Qt::Key_F2 && shift == 0 && Active() && MoznaDrukowac()) {
        key = 0;
        Drukuj();
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

// The keys go through the buttons' enabled state, so they obey UaktualnijStan. A key handled here
// is zeroed even when its button is disabled and goes no further; the cases that return leave it
// to the form.
void TKosztCeny::gridKeyDown(int& key, TShiftState shift) {
    if (shift & ssCtrl) return;
    const bool alt = shift & ssAlt;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (alt) return;
            // With Shift the price alone is edited, without it the whole row.
            if (bPopraw->isEnabled()) Popraw(shift & ssShift);
            break;
        case Qt::Key_T:
            if (bTabela->isEnabled()) PokazWartosci(!pWartosci->isVisible());
            break;
        case Qt::Key_W:
        case Qt::Key_F4:
            if (bWymien->isEnabled()) bWymien->click();
            break;
        case Qt::Key_P:
            if (bPokaz->isEnabled()) bPokaz->click();
            break;
        case Qt::Key_B:
            if (bBledy->isEnabled()) bBledy->click();
            break;
        case Qt::Key_F9:
            if (bWybPoz->isEnabled()) bWybPoz->click();
            break;
        case Qt::Key_F11:
            if (bPrzerzut->isVisible() && bPrzerzut->isEnabled()) bPrzerzut->click();
            break;
        case Qt::Key_Insert:
            if (alt) return;
            PrzelaczZaznaczenie();
            break;
        case Qt::Key_F12:
            if (bEdycjaCen->isEnabled()) bEdycjaCen->click();
            break;
        case Qt::Key_Dollar: {
            TSrCena* c = CenaWiersza();
            if (!c || !mgr_ || alt) return;
            sesja_->Zmiana(PrzelaczMatInw(mgr_->getWermat(), *c, stronaT_));
            grid->InvalidateGrid();
            // The selection moves down, so pressing the key repeatedly works through consecutive
            // rows.
            if (grid->Row() + 1 < grid->RowCount()) grid->SetRow(grid->Row() + 1);
            break;
        }
        default: return;
    }
    key = 0;
}

// ---------------------------------------------------------------- the row editor

void TKosztCeny::Popraw(bool tylkoCena, int pole) {
    TSrCena* c = CenaWiersza();
    if (!c || !mgr_) return;
    PokazWartosci(false);
    // Price entry and the visit from the error list outlive this call, as editAccept decides by
    // them what comes next; the two other modes are chosen anew for each edit.
    if (tryb_ != TTrybEdycji::WpisywanieCen && tryb_ != TTrybEdycji::ZBledow)
        tryb_ = tylkoCena || pole >= 0 ? TTrybEdycji::TylkoCena : TTrybEdycji::Zwykly;
    // The row's editing starts on its price, what this window is opened for; the name and the
    // other fields are a Shift+Tab or a Tab away.
    poleStartowe_ = pole >= 0 ? pole : 6;
    const TKontekstKomorek kon = Kontekst();
    const TWierszCen& w = wiersze_.Wiersze[grid->Row()];
    std::vector<std::string> pola;
    for (int i = 0; i < 11; ++i) pola.push_back(TekstKomorki(w, i, kon));
    // The name and the unit ("m³") are in the internal letter code, as in the grid.
    edit->PolaKoduWewn = {1, 2};
    std::vector<std::string> opisy;
    for (int i = 0; i < 11; ++i) {
        std::string o = kolumny_[i].Pole;
        // On this side the rate's format follows the row's marker: "@" stands for a transport
        // price, other markers for a rate.
        if (stronaT_ && i == 9 && c->Srodek()->Typ() == kTypMaterial) o = pola[8] == "@" ? "? L + 6 2" : "? L + 2 1";
        // A leading "?" leaves open whether the field can be edited and is settled here for the
        // row: "? L + 2 1" becomes "T L + 2 1" for an editable field and "N L + 2 1" for a locked
        // one.
        if (!o.empty() && o[0] == '?') o[0] = PoleEdytowalne(i, tryb_, poleStartowe_, stronaT_, *c) ? 'T' : 'N';
        opisy.push_back(o);
    }
    edit->SetOpisPol(opisy);
    edit->SetWartosciPol(pola);
    for (int i = 0; i < 11; ++i) edit->SetFieldEditable(i, PoleEdytowalne(i, tryb_, poleStartowe_, stronaT_, *c));
    // The price's text before the edit. editFieldExit and editAccept recognise a changed price by
    // comparing with it.
    cenaPrzedEdycja_ = pola[6];
    const TGridRect r = grid->CellRect(0, grid->Row());
    // The editor is one pixel larger than the row on the top, left and bottom, so its frame lies
    // around the row.
    edit->setGeometry(grid->x() + r.Left - 1, grid->y() + r.Top - 1, grid->width() - 2, (r.Bottom - r.Top) + 2);
    edit->show();
    edit->raise();
    edit->ActiveField = poleStartowe_;
    edit->NextField = poleStartowe_;
    edit->StartEdit();
    // Called after the editor is shown, since its visibility is what marks an edit in progress.
    UaktualnijStan();
}

void TKosztCeny::editFieldEnter() {
    TSrCena* c = CenaWiersza();
    if (!c) return;
    const std::uint8_t typ = c->Srodek()->Typ();
    const int pole = edit->ActiveField;
    std::string t;
    if (pole == 1) t = "Podaj nazwę środka"_cp;
    else if (pole == 6)
        t = typ == kTypRobocizna ? "Podaj stawkę robocizny   (F10 - domyślna)"_cp
            : typ == kTypSprzet  ? "Podaj cenę sprzętu   (F10 - domyślna)"_cp
                                 : "Podaj cenę materiału   (F10 - domyślna)"_cp;
    else if (pole == 10) t = "Wpisz literkę \"C\" jeśli chcesz zamrozić wprowadzoną cenę"_cp;
    else if (pole == 8 && stronaT_) t = "Podaj wyróżnik materiału (F4 - Wybór)"_cp;
    else if (pole == 9 && stronaT_)
        t = edit->WartosciPol()[8] == "@" ? "Podaj cenę jednostkową za transport"_cp
                                          : "Podaj stawkę kosztów zakupu i transportu"_cp;
    else if (pole == 8) {
        t = "Podaj stawkę kosztów zakupu  (zero - wliczone w cenę,  F10-domyślna)"_cp;
        // A zero rate reads as the price including purchase costs.
        if (edit->GetEditText() == kBezStawki) edit->SetEditText("0,0");
    } else if (pole == 9) t = "Podaj wyróżnik materiału - spacja lub $ (mat.inw.)"_cp;
    hb->SetTextCenter(t);
}

void TKosztCeny::editFieldExit() {
    const int pole = edit->ActiveField;
    const std::string tekst = edit->GetEditText();
    if (pole == 6) {
        // An untouched price must not work out the dependent fields again, or merely passing
        // through the field would change them.
        if (tekst == cenaPrzedEdycja_) return;
        TPolaWiersza p;
        for (int i = 0; i < 11; ++i) p[i] = edit->WartosciPol()[i];
        // The price text is taken from the active field itself, so the calculation uses what was
        // just typed.
        p[6] = tekst;
        PoZmianieCeny(p, stronaT_);
        // Just the value, the rate and column 10 are taken over, and each is written when it
        // differs.
        for (int i : {7, 8, 10})
            if (p[i] != edit->WartosciPol()[i]) edit->SetFieldValue(i, p[i]);
        return;
    }
    if (!stronaT_ && pole == 8 && (tekst == "0,0" || tekst.empty())) {
        edit->SetEditText(kBezStawki);
        return;
    }
    const std::string blad = SprawdzPole(pole, stronaT_, tekst);
    if (!blad.empty()) {
        // The field keeps its text with the error shown, and the rate below is not touched.
        edit->SetFieldError(blad);
        return;
    }
    // A rate belongs to its marker, so a new marker discards the old rate. The first character
    // decides: "%" or "@" starts the rate at "0,00", another marker or none empties it.
    if (stronaT_ && pole == 8 && tekst != edit->WartosciPol()[8]) {
        const std::string m = tekst.empty() ? std::string() : tekst.substr(0, 1);
        edit->SetFieldValue(9, m == "%" || m == "@" ? "0,00" : "");
    }
}

void TKosztCeny::editAccept() {
    TSrCena* c = CenaWiersza();
    if (!c || !mgr_) return KoniecEdycji();
    TPolaWiersza p;
    for (int i = 0; i < 11; ++i) p[i] = edit->WartosciPol()[i];
    // Mode, old price and fields are copied first, because KoniecEdycji resets the mode and the
    // steps after the block still need it.
    const TTrybEdycji tryb = tryb_;
    const std::string cenaPrzed = cenaPrzedEdycja_;
    {
        // The guard closes the editor after the row is written, and also when writing throws, so
        // no edit stays open over the row.
        auto koniec = qScopeGuard([this] { KoniecEdycji(); });
        if (dm_) dm_->PrzypiszCenniki(mgr_->getWermat());
        sesja_->Zmiana(ZapiszWiersz(mgr_->getWermat(), *c, stronaT_, p, cenaPrzed));
    }
    grid->InvalidateGrid();
    if (pWartosci->isVisible()) PokazWartosci(true, false);
    // Asked after the block, with the editor already closed. Prices are compared as texts, so an
    // unchanged one raises no question.
    if (p[6] != cenaPrzed) PytajOCennikWlasny(*c, cenaPrzed);
    // Price entry stops before a band or sum, where the next row has no object; the mode itself
    // stays on.
    if (tryb == TTrybEdycji::WpisywanieCen && grid->Row() + 1 < grid->RowCount() &&
        wiersze_.Wiersze[grid->Row() + 1].MaObiekt()) {
        // The next row's edit starts from the selection change.
        grid->SetRow(grid->Row() + 1);
    } else if (tryb == TTrybEdycji::ZBledow) {
        // An edit started from the price error list goes back to the list at the position it came
        // from.
        PostFormMessage(this, FormMessageType(kMsgBledyCen), pozycjaBledow_, this);
    }
}

void TKosztCeny::KoniecEdycji() {
    // Hidden before UaktualnijStan, which takes a visible editor for an edit in progress. Price
    // entry survives the end of a single edit; the other modes fall back to the ordinary one.
    edit->hide();
    ZamknijListeWyroznikow();
    if (tryb_ != TTrybEdycji::WpisywanieCen) tryb_ = TTrybEdycji::Zwykly;
    grid->setFocus();
    UaktualnijStan();
}

// ---------------------------------------------------------------- accepting and cancelling

void TKosztCeny::hbAccept(QObject*) {
    if (!mgr_ || edit->isVisible()) return;
    // Shift is read before the work starts, so releasing the key during it changes nothing.
    const bool scal = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    {
        TBusyCursorScope klepsydra;
        try {
            sesja_->Zatwierdz(scal);
        } catch (const std::exception& e) {
            // The error is shown and the window still closes as accepted.
            OkienkoBlad("Błąd"_cp, e.what());
        }
    }
    // The sources leave while the manager is still held. The cleared manager and the flag then let
    // FormCloseQuery pass without a question or an undo.
    if (zrodla_) zrodla_->Odlacz();
    mgr_ = nullptr;
    zaakceptowany_ = true;
    // Everything needed after close() is copied to locals, so the rest of the method reads no
    // member of a window that may be gone. The QPointer turns null if the estimate window goes
    // during the callback.
    QPointer<TLurForm> kosztorys = OknoKosztorysu();
    const bool skok = skok_;
    auto zatwierdz = OnZatwierdz;
    close();
    if (zatwierdz) zatwierdz();
    // The estimate window shows its error list when the prices left errors.
    if (kosztorys && !skok) PostKomunikatKosztorysu(kosztorys, TKomunikat::ListaBledow, 1);
}

// Takes back one step at a time: an open edit, then price entry, then the marks, and closes the
// window when none of them is left. During a preview it does nothing. Each step returns, so one
// press of Escape does not lose more than one of them.
void TKosztCeny::hbCancel(QObject*) {
    if (edit->isVisible()) {
        // Noted before KoniecEdycji resets the mode; an edit abandoned from the error list leads
        // back to the list.
        const bool zBledow = tryb_ == TTrybEdycji::ZBledow;
        edit->Cancel();
        KoniecEdycji();
        if (zBledow) PostFormMessage(this, FormMessageType(kMsgBledyCen), pozycjaBledow_, this);
        return;
    }
    if (podglad_) return;
    if (tryb_ == TTrybEdycji::WpisywanieCen) {
        tryb_ = TTrybEdycji::Zwykly;
        UaktualnijStan();
        return;
    }
    if (zazn_ && zazn_->Cokolwiek()) {
        zazn_->UsunZaznaczenia(wiersze_.Wiersze, 0);
        grid->InvalidateGrid();
        UaktualnijStan();
        return;
    }
    close();
}

bool TKosztCeny::FormCloseQuery() {
    if (!mgr_ || !sesja_ || zaakceptowany_) return true;
    if (edit->isVisible()) {
        edit->Cancel();
        KoniecEdycji();
        // An attempt to close during an edit ends the edit and leaves the window open; it takes a
        // second attempt to close it.
        return false;
    }
    // The sources leave the estimate before the undo may replace what they were told to.
    auto odlacz = [this] {
        if (zrodla_) zrodla_->Odlacz();
    };
    // Without changes there is no question in which to do it, so the sources leave now. With
    // changes they leave after the user says yes; on a no the window stays open with its sources
    // still working.
    if (!sesja_->Zmieniono()) odlacz();
    const bool zamknij = sesja_->Anuluj([&odlacz] {
        const bool tak = OkienkoTakNie("Zamykanie cen indywidualnych", "Czy na pewno anulować zmiany ?"_cp);
        if (tak) odlacz();
        return tak;
    });
    if (!zamknij) return false;
    // The rows and lists point at objects of the estimate that the undo may have replaced, so they
    // are emptied and the grid falls back to its single blank row before the manager is dropped.
    wiersze_ = {};
    listy_ = {};
    grid->SetRowCount(1);
    mgr_ = nullptr;
    if (OnAnuluj) OnAnuluj();
    return true;
}

}  // namespace lurax
