// The works price list window: its controls, life, levels, price columns and state display.
#include "prices/qt/uKnrCennik.h"

#include "core/units/zbiorJednos.h"
#include "catalogs/zbioryCen.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "ui/ProgramKonczy.h"
#include "ui/katalog/KontrolkiKatalogu.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/DokopWki.h"
#include "ui/bajery.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/grid/WybPozCen.h"
#include "ui/grid/WybZakres.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

namespace lurax {

namespace {

// Text colour of the group heading rows in the catalogue grid; a selected heading keeps the grid's
// own pen instead.
constexpr TColor kNaglowek = 0xCC0000;
// Length of the search key at each tab, from catalogues to norms. PokazPoziom cuts the key to it,
// so a full 13-character norm key shown at the chapters tab is searched by its first 6 characters.
constexpr int kDlugosciKlucza[4] = {4, 6, 9, 13};

// A level other than the first three lands on the norms tab.
int Zakladka(int poziom) {
    return poziom == kCRKatalogi ? 0 : poziom == kCRRozdzialy ? 1 : poziom == kCRTablice ? 2 : 3;
}
// The clamp turns a tab index of -1 (no current tab) into the catalogues level instead of reading
// before the array.
int PoziomZakladki(int t) {
    static constexpr int p[4] = {kCRKatalogi, kCRRozdzialy, kCRTablice, kCRNormy};
    return p[std::clamp(t, 0, 3)];
}

// The key form of a shown or typed symbol (dots as blanks), cut of trailing blanks.
std::string KluczZSymbolu(std::string symbol) {
    std::replace(symbol.begin(), symbol.end(), '.', ' ');
    // Blanks inside the key stay, because they hold positions; those at the end go, because
    // IdzDoSymbolu picks the level by the key's length.
    std::string k = SymbNormyNaKlucz(SymbNormyBezKresek(symbol));
    while (!k.empty() && k.back() == ' ') k.pop_back();
    return k;
}

// The result can be shorter than n: "AB  CD" cut to 4 gives "AB". Both sides of a comparison must
// therefore go through here with the same n, as they do in IdzDoSymbolu.
std::string Obetnij(std::string s, std::size_t n) {
    if (s.size() > n) s.resize(n);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

// Gives an empty string for a null window and for one whose Podglad does not exist yet, that is
// before FormCreate.
std::string PoziomKolumny(const TKnrCennik* okno, int kolumna) {
    return okno && okno->Podglad ? okno->Podglad->Poziom(kolumna) : std::string();
}

// ------------------------------------------------------------------------------ price columns
bool TPodgladCR::UstawPoziom(int kolumna, const std::string& symbol) {
    // The cached price is dropped only when the level really changed; the result tells the caller
    // the same.
    const bool zmiana = kolumny_.UstawPoziom(kolumna, symbol);
    if (zmiana) Wyczysc();
    return zmiana;
}

// The cache key holds the symbol and the unit mode but not the column, so the cache has to be
// emptied whenever another column or level is put on show.
void TPodgladCR::PokazKolumne(TZbNazNorm& naz) {
    Wyczysc();
    naz.SetCennik(1, kolumny_.Poziom(Pokazana));
}

// Remembers one norm's price, the last one asked for, so repeated questions about the same row do
// not read and convert it again. An empty answer is remembered too, except the early return for no
// data or no level.
std::string TPodgladCR::CenaNormy(TZbNazNorm& naz, bool jednostkaNormy) {
    if (!naz.Active() || naz.IsEmpty() || Poziom(Pokazana).empty()) return {};
    // The suffix keeps the norm's own unit and the basic unit apart, so flipping the mode cannot
    // return a price converted for the other one.
    const std::string symbol = naz.SymbolPelny() + (jednostkaNormy ? "J" : "P");
    if (symbol == cacheSymbol_) return cacheCena_;
    std::string tekst;
    if (CenaWKolumnie(naz.SymbolPelny(), Pokazana, bezCen_)) {
        tekst = Trim(naz.CenaTekst());
        const std::string jm = Trim(naz.FieldByName("SJM").AsString());
        const std::string pokazana = jednostkaNormy ? jm : JednostkaPodstawowa(jm);
        // Conversion is needed only when the shown unit differs from the stored one. It starts
        // from the numeric CENA1 as well as the text, and a blank price stays blank.
        if (!tekst.empty() && pokazana != jm)
            tekst = CenaWJednostce(tekst, naz.FieldByName("CENA1").AsFloat(), jm, pokazana);
    }
    cacheSymbol_ = symbol;
    cacheCena_ = tekst;
    return tekst;
}

// ------------------------------------------------------------------------------ creation
TKnrCennik::TKnrCennik()
    : zbiorNaz(std::make_unique<TZbNazNorm>()),
      zbiorWyk(std::make_unique<TZbWyk>()),
      zbiorNor(std::make_unique<TZbNorma>()) {}

// The order matters: the focus handler and AfterScroll use Podglad and the controls, so both are
// cut off before Podglad goes and the data sets close. A failure to close is swallowed, since an
// exception leaving a destructor would end the program. Last, the host forgets this window as a
// copy source, so it keeps no dangling pointer.
TKnrCennik::~TKnrCennik() {
    ZakonczWybor();
    QObject::disconnect(focusConn_);
    zbiorNaz->AfterScroll = nullptr;
    Podglad.reset();
    for (TDataSet* z : std::initializer_list<TDataSet*>{zbiorNaz.get(), zbiorWyk.get(), zbiorNor.get()}) {
        try {
            z->Close();
        } catch (...) {}
    }
    Zaznaczone.clear();
    if (IChildHost* h = Host(); h && h->ZrodloKopii() == this) h->SetZrodloKopii(nullptr);
}

// False until ZbudujGore has made the radio buttons.
bool TKnrCennik::Scalone() const { return rbScalone && rbScalone->isChecked(); }

void TKnrCennik::FormCreate() {
    SetCaption("CENNIK ROBÓT"_cp);
    SetTileable(true);
    SetMinWidth(505);
    SetMinHeight(350);
    CenterWindow(716, 0);
    ZbudujPrzyciski();
    ZbudujGore();
    ZbudujSiatki();
    ZbudujEdytor();
    // Comes after the buttons, the symbol entry and the grids, because the bindings take their
    // pointers as they are at this moment.
    ZbudujKlawisze();
    UstawKolory("CenRob", kIkonaCennikow);
    if (pCapIkona) pCapIkona->setToolTip("CR");
    Podglad = std::make_unique<TPodgladCR>(*this, KatalogiBezCen);
    // The list is loaded before the levels are set: UstawPoziom takes its default from it when the
    // remembered symbol is blank.
    ListaPozCen(2) = TListaPozCen(2);
    ListaPozCen(2).Wczytaj(nullptr);
    UstawPoziom(kKolumnaZwykla, *UstawieniaRobot().PozCenCR2);
    UstawPoziom(kKolumnaScalona, *UstawieniaRobot().PozCenCR2s);
    // Set after both calls above, because UstawPoziom clears this flag when it runs on a hidden
    // window.
    ZapamietujPoziomy = true;
    focusConn_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // A null new widget means the whole application lost the focus, which is ignored. Coming
        // back then has a null old widget and counts as entering the window.
        if (!now || !isAncestorOf(now) || !otwarty_) return;
        // Entering the window re-reads what other windows may have changed.
        if (!old || !isAncestorOf(old)) {
            // A record being edited or inserted must not be re-read under the user, so the refresh
            // waits for plain browsing. The cached price goes first, or the redrawn row could show
            // the old one.
            if (!Edycja() && zbiorNaz->State() == TDataSetState::dsBrowse) {
                Podglad->Wyczysc();
                zbiorNaz->Refresh();
            }
            ListaPozCen(2) = TListaPozCen(2);
            ListaPozCen(2).Wczytaj(nullptr);
        }
        // Runs for moves inside the window as well, because the buttons and hints depend on which
        // grid or field has the keyboard.
        UaktualnijWidok();
    });
}

void TKnrCennik::ZbudujPrzyciski() {
    auto wydruk = [this] {
        // With no such window class registered the command does nothing; PokazPrzyciski also keeps
        // the button disabled then.
        const TKlasaOkna* k = WindowFactory().Klasa("TKnrNazDruk");
        if (!k) return;
        TZadanieOkna z({}, TekstKolumny(kSymbol).substr(0, 4), {});
        z.Zrodlo = this;
        z.Dane = Podglad->Poziom(Podglad->Pokazana);
        k->Utworz(z);
    };
    auto poziomy = [this] {
        const TKlasaOkna* k = WindowFactory().Klasa("TCenPoziomy");
        if (!k) return;
        TZadanieOkna z("2");
        z.Zrodlo = this;
        k->Utworz(z);
    };
    TPanelEx* p = PasekPrzyciskow(
        pFrame, 716,
        {{&bWydruk, "Wydruk", sbF2, "F2 - Drukowanie nazw norm", wydruk},
         {&bAktPoz, "Akt.Poz", sbF3, "F3 - Aktualizacja poziomów cen"_cp, poziomy},
         {&bWybor, "Wybór"_cp, sbF4, "", [this] { bWyborClick(); }},
         {&bSzukaj, "Szukaj", sbF5, "F5 - Szukanie normy (po symbolu lub nazwie)", [this] { bSzukajClick(); }},
         {&bWstecz, "Wstecz", sbBackspace, "", [this] { bWsteczClick(); }},
         {&bWejdz, "Wejdź"_cp, sbEnter, "", [this] { bWejdzClick(); }},
         {&bPopraw, "Popraw", sbEnter, "Enter - Poprawianie ceny normy", [this] { bPoprawClick(); }},
         {&bDodaj, "Dodaj", sbF7, "F7 - Dopisanie nowej pozycji", [this] { bDodajClick(); }},
         {&bUsun, "Usuń"_cp, sbF8, "F8 - Usunięcie pozycji dodanej przez siebie"_cp, [this] { bUsunClick(); }},
         {&bWybPoz, "Wyb.Poz", sbF9, "F9 - Wybór cennika do wyświetlania"_cp, [this] { WybierzPoziomCen(); }},
         {&bPrzerzut, "Przerzut", sbF11, "F11 - Wybór normy"_cp, [this] { bPrzerzutClick(); }}});
    imgZazn = new QLabel(p);
    imgZazn->setObjectName("imgZazn");
    imgZazn->setText(QStringLiteral(u"\u2714 Zazn."));  // a check mark, not a code-page letter
    imgZazn->setFont(VclFont("MS Sans Serif", 11, fsBold));
    imgZazn->setStyleSheet("color: #c00000");
    imgZazn->setToolTip(ToQ("Insert, prawy klik - zaznaczenie normy"));
    imgZazn->hide();
}

void TKnrCennik::ZbudujGore() {
    auto* g = new TPanelEx(pFrame);
    g->SetBevelOuter(bvNone);
    g->resize(716, 56);
    SetAlign(g, alTop);
    pRodzaj = new TPanelEx(g);
    pRodzaj->setObjectName("pRodzaj");
    pRodzaj->SetBevelOuter(bvNone);
    pRodzaj->setGeometry(4, 4, 270, 24);
    rbZwykle = new QRadioButton(ToQ("roboty zwykłe"_cp), pRodzaj);
    rbScalone = new QRadioButton(ToQ("roboty scalone"), pRodzaj);
    rbZwykle->setObjectName("rbZwykle");
    rbScalone->setObjectName("rbScalone");
    rbZwykle->setGeometry(2, 2, 125, 20);
    rbScalone->setGeometry(130, 2, 135, 20);
    rbZwykle->setChecked(true);
    for (QRadioButton* r : {rbZwykle, rbScalone}) {
        r->setFont(VclFont("MS Sans Serif", 11, fsBold));
        r->setFocusPolicy(Qt::NoFocus);
        // Qt emits clicked for the user's action but not for setChecked, so code that sets the
        // buttons does not come back through here.
        QObject::connect(r, &QRadioButton::clicked, this, [this] { UstawScalone(Scalone()); });
    }
    pHeader = new TPanelEx(g);
    pHeader->setObjectName("pHeader");
    pHeader->SetBevelOuter(bvNone);
    pHeader->setGeometry(280, 0, 420, 30);
    KitLabel(pHeader, "SYMBOL NORMY:", VclFont("MS Sans Serif", 11, fsBold), clBlack)->setGeometry(4, 8, 110, 16);
    ZbudujPoleSymbolu(pHeader, QRect(116, 3, 240, 26));
    // Hidden until hbCancel opens it for typing a symbol; PokazPoziom hides it again with every
    // change of level.
    pHeader->hide();
    auto otwarte = [this] { return otwarty_; };
    // Shows the same level again at the same record, so a change of the name mode takes effect
    // without losing the place.
    auto odswiez = [this] { PokazPoziom(Poziom(), zbiorNaz->IsEmpty() ? std::string() : zbiorNaz->SymbolPelny()); };
    ZbudujTrybNazw(g, QRect(480, 32, 200, 22), otwarte, odswiez);
    ZbudujZakladki(g, [this](int index) {
        const std::string s = SymbolWiersza();
        PokazPoziom(PoziomZakladki(index), s);
    });
    ts = EtykietaSerwisowa(pCapText, "Ctrl+F12");
    ts->setAlignment(Qt::AlignCenter);
    ts->resize(80, 16);
}

void TKnrCennik::ZbudujSiatki() {
    TPanelEx* p = ZbudujSiatkeNazw(716, {{150, "Symbol"}, {400, "Nazwa"}, {55, "Jedn."}, {80, "BRAK", taRightJustify}});
    gridNaz->MyDrawCell = [this](QObject*, QPainter& c, QRect r, int col, TGridDrawState st, TAlignment&,
                                 std::string& text,
                                 bool& drawText) { RysujNazwy(c, r, col, static_cast<int>(st), text, drawText); };
    hdrNaz->OnClick = [this](QObject*, int kol) {
        // The chooser is started from the event loop, after the header has finished handling its
        // click. Other columns, and the price column during editing, do not react.
        if (kol == kCena && !Edycja()) QTimer::singleShot(0, this, [this] { bWybPoz->PerformClick(); });
    };
    gridNaz->installEventFilter(this);
    // The grid's mouse presses reach its viewport, not the grid: the right button marks there.
    gridNaz->viewport()->installEventFilter(this);
    hdrKnr = new TGridHeader(p);
    hdrKnr->setGeometry(0, 0, 716, 20);
    gridKnr = new TLurGrid(p);
    gridKnr->setObjectName("gridKnr");
    gridKnr->setFont(VclFont("Courier New", 15));
    gridKnr->SetColCount(2);
    gridKnr->SetColWidths(0, 125);
    gridKnr->SetColWidths(1, 300);
    gridKnr->DblClickEnter = true;
    hdrKnr->SetGrid(gridKnr);
    hdrKnr->SetColumns({"Symbol", "Nazwa"});
    DodajSiatke(hdrKnr, gridKnr);
    gridKnr->OnDrawCell = [this](QObject*, QPainter& c, int col, int row, QRect r, TGridDrawState st) {
        // The bounds check matters for an empty catalogue: the grid still has one row, "Brak
        // danych", while naglowkiKnr_ has no entries, and that row is drawn as a plain one.
        const bool nagl =
            row >= 0 && row < static_cast<int>(naglowkiKnr_.size()) && naglowkiKnr_[static_cast<std::size_t>(row)];
        c.fillRect(r, c.brush());
        if (nagl) {
            QFont f = c.font();
            f.setBold(true);
            c.setFont(f);
            if (!(st & gdSelected)) c.setPen(ToQColor(kNaglowek));
        }
        c.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, ToQKodWewn(gridKnr->Cells(col, row)));
    };
    gridKnr->hide();
    hdrKnr->hide();
    wpc = new TWybPozCen(this);
    wpc->DodWybor = "BRAK   (kolumna wyłączona)"_cp;
    wpc->Kierunek = wLewo;
}

void TKnrCennik::ZbudujKlawisze() {
    QWidget* g = gridNaz;
    QWidget* k = gridKnr;
    auto idz = [this] {
        // The typed text is copied before the entry is hidden and loses the focus.
        const std::string s = edSymbol->Text();
        pHeader->hide();
        gridNaz->setFocus();
        IdzDoSymbolu(s);
    };
    auto pelnaLista = [this] { return Poziom() == kCRNormy; };
    ZbudujKlawiszePoziomow({g, k}, pelnaLista, idz);
    const std::pair<int, TLurBtn*> f[] = {{Qt::Key_F2, bWydruk},   {Qt::Key_F3, bAktPoz}, {Qt::Key_F5, bSzukaj},
                                          {Qt::Key_F7, bDodaj},    {Qt::Key_F8, bUsun},   {Qt::Key_F9, bWybPoz},
                                          {Qt::Key_F11, bPrzerzut}};
    // The function keys work through the buttons, from either grid.
    for (const auto& [key, btn] : f) klawisze_.Dodaj(key, {g, k}, btn);
    klawisze_.Dodaj(Qt::Key_Insert, {g}, [this] { ZaznaczWiersz(); });
    // Ctrl+J switches the unit and the price columns together between the norm's own unit and the
    // basic one.
    auto jednostka = [this] {
        PokazJednostkeNormy = !PokazJednostkeNormy;
        Podglad->Wyczysc();
        gridNaz->InvalidateGrid();
    };
    klawisze_.Dodaj(Qt::Key_J, {g, k, edSymbol}, jednostka, ssCtrl);
    klawisze_.Dodaj(Qt::Key_Right, {edSymbol}, [this, idz] {
        // At the end of the typed text the right arrow acts as "go"; elsewhere it moves the
        // cursor. With "0201" typed, position 2 moves to 3, while position 4 jumps to the symbol.
        // Trailing blanks do not count as text.
        if (edSymbol->SelStart() >= static_cast<int>(TrimRight(edSymbol->Text()).size())) idz();
        else edSymbol->SetCursor(edSymbol->SelStart() + 1);
    });
}

// ------------------------------------------------------------------------------ life
void TKnrCennik::FormShow() {
    TOknoKatalogu::FormShow();
    // The transfer button belongs to a picker of a single norm. Collecting marks hides it together
    // with adding, deleting and printing, and shows the mark label instead.
    bPrzerzut->setVisible(TrybWyboru && !TrybZaznaczania);
    bDodaj->setVisible(!TrybZaznaczania);
    bUsun->setVisible(!TrybZaznaczania);
    bWydruk->setVisible(!TrybZaznaczania);
    imgZazn->setVisible(TrybZaznaczania);
}

// Opens the data sets and shows the first level. The caption is set to the opening text
// beforehand, because the opening can take a while. On an error the message is shown and the
// window closes itself.
void TKnrCennik::FormInit() {
    UaktualnijWidok();
    SetCaption(PrefiksTytulu + "CENNIK ROBÓT - Otwieranie zbiorów..."_cp);
    try {
        TBusyCursorScope busy;
        zbiorNaz->Open();
        zbiorWyk->Open();
        zbiorWyk->KatalogiOznaczone(KatalogiBezCen);
        std::sort(KatalogiBezCen.begin(), KatalogiBezCen.end());
        gridNaz->SetDataSet(zbiorNaz.get());
        // Must be set before the first level is shown: UaktualnijWidok stops after the caption
        // while it is false.
        otwarty_ = true;
        // A given symbol counts only if its first four characters, the catalogue, are not all
        // blank. Otherwise the window starts at the catalogues, on the default one of the chosen
        // kind of works.
        if (!Trim(SymbolWybrany.substr(0, std::min<std::size_t>(4, SymbolWybrany.size()))).empty())
            IdzDoSymbolu(SymbolWybrany);
        else PokazPoziom(kCRKatalogi, Scalone() ? "A302" : " 201");
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
        close();
        return;
    }
    // Attached after the first level is on screen, so the walk through the records while opening
    // does not update the buttons at every step.
    zbiorNaz->AfterScroll = [this](TDataSet&) {
        if (otwarty_ && !Edycja()) PokazPrzyciski();
    };
    UaktualnijWidok();
}

void TKnrCennik::FormResize() {
    TLurForm::FormResize();
    // A resize can come before ZbudujSiatki has made the grids.
    if (!gridNaz) return;
    UlozKolumny();
    // The columns are laid out once more from the event loop, when pending geometry changes have
    // settled and the grid's viewport has its final width.
    QTimer::singleShot(0, this, [this] { UlozKolumny(); });
}

void TKnrCennik::FormClose(TCloseAction& action) {
    // Closing peels off one layer at a time: first the open unit list, then the edit in progress,
    // and only then the window. When the whole program is ending, an edit does not hold the window
    // back.
    if (lbJM && lbJM->isVisible()) {
        lbJM->hide();
        action = caNone;
        return;
    }
    if (Edycja() && !ProgramKonczy()) {
        editor->NextField = -1;
        editor->Cancel();
        action = caNone;
        return;
    }
    TOknoKatalogu::FormClose(action);
}

void TKnrCennik::GetViewKey(std::string& key) {
    // "0" before the data is open, then "1" to "4" by tab; a missing current tab (-1) counts as
    // the first.
    key = zbiorNaz->Active() ? std::to_string(std::max(0, tabs->currentIndex()) + 1) : std::string("0");
}

void TKnrCennik::GetHelpTopic(QWidget*, std::string& key) { key = "Cen,CenRob"; }

// ------------------------------------------------------------------------------ kind and levels
void TKnrCennik::UstawScalone(bool scalone) {
    {
        QSignalBlocker a(rbZwykle), b(rbScalone);
        rbScalone->setChecked(scalone);
        rbZwykle->setChecked(!scalone);
    }
    // The shown column follows the kind of works even while the window is closed or hidden; the
    // level itself is displayed again only in an open, visible one.
    Podglad->Pokazana = scalone ? kKolumnaScalona : kKolumnaZwykla;
    if (otwarty_ && isVisible()) PokazPoziom(Poziom(), scalone ? "A302" : " 201");
}

// Puts a price level in one of the two columns. A blank symbol falls back to the list's entry for
// that kind of works, and then to "BRAK", so the column always gets some value. The level is
// stored in any case, but the data set, header and grid are touched only when this column is the
// one on screen.
void TKnrCennik::UstawPoziom(int kolumna, const std::string& symbol) {
    TBusyCursorScope busy;
    std::string s = Trim(symbol);
    if (s.empty()) {
        s = ListaPozCen(2).Symbol(kolumna == kKolumnaScalona ? 5 : 4);
        if (s.empty()) s = "BRAK";
    }
    Podglad->UstawPoziom(kolumna, s);
    if (kolumna == Podglad->Pokazana && isVisible() && otwarty_) {
        Podglad->PokazKolumne(*zbiorNaz);
        hdrNaz->SetColumns({"Symbol", "Nazwa", "Jedn.", Podglad->Podpis(kolumna)});
        gridNaz->InvalidateGrid();
    }
    // Setting a level on a hidden window switches off remembering, so that level, and later ones
    // until the flag is set again, are not written to the settings. "KOSZT" can be shown but is
    // not remembered either.
    if (!isVisible()) ZapamietujPoziomy = false;
    if (ZapamietujPoziomy && s != "KOSZT")
        *(kolumna == kKolumnaScalona ? UstawieniaRobot().PozCenCR2s : UstawieniaRobot().PozCenCR2) = s;
}

void TKnrCennik::ZwolnijPoziom(const std::string& symbol) {
    // Both columns are checked, since they may show the same level. A blank symbol is ignored, as
    // it would match a column that has no level.
    for (int k : {kKolumnaZwykla, kKolumnaScalona})
        if (!symbol.empty() && Podglad->Poziom(k) == symbol) UstawPoziom(k, "BRAK");
}

void TKnrCennik::WybierzPoziomCen() {
    if (Edycja()) return;
    bWybPoz->setDown(true);
    hb->ShowInfo("Wybierz cennik do wyświetlania w tej kolumnie"_cp);
    const int k = Podglad->Pokazana;
    wpc->Typ = k == kKolumnaScalona ? wpcCenRobScal : wpcCenRobStd;
    wpc->PozWzgl = gridNaz;
    // The chooser is placed over the price column, past the three before it: widths 150, 300 and
    // 55 put it at 508.
    wpc->PozycjaX = gridNaz->ColWidths(kSymbol) + gridNaz->ColWidths(kNazwa) + gridNaz->ColWidths(kJedn) + 3;
    wpc->PozycjaY = 0;
    wpc->Szerokosc = std::max(60, gridNaz->ColWidths(kCena));
    wpc->Wybrany = Podglad->Poziom(k);
    wpc->Execute();
    // Only the first six characters are the level's symbol: "BRAK   (kolumna wyłączona)" gives
    // "BRAK  ", which UstawPoziom trims to "BRAK". A blank result leaves the level as it was.
    const std::string w = wpc->Wybrany.substr(0, std::min<std::size_t>(6, wpc->Wybrany.size()));
    if (!Trim(w).empty()) UstawPoziom(k, w);
    bWybPoz->setDown(false);
    UaktualnijWidok();
}

// The one place that changes what the window shows: it settles the kind of works, the column, the
// tab, the data set's mode and the record, then swaps the grids. Tabs, buttons, typed symbols and
// the name mode all end up here.
void TKnrCennik::PokazPoziom(int poziom, const std::string& symbol) {
    TBusyCursorScope busy;
    // The symbol decides the kind of works: a leading "A" in either case selects "roboty scalone",
    // anything else the ordinary ones. With the kind panel hidden, or with no symbol, the present
    // choice stays.
    if (!symbol.empty() && pRodzaj->isVisible()) {
        QSignalBlocker a(rbZwykle), b(rbScalone);
        const bool a1 = AnsiUpCase(symbol[0]) == 'A';
        rbScalone->setChecked(a1);
        rbZwykle->setChecked(!a1);
    }
    Podglad->Pokazana = Scalone() ? kKolumnaScalona : kKolumnaZwykla;
    const int t = Zakladka(poziom);
    {
        // Blocked so that moving the tab from code is not taken for the user's choice and does not
        // start another change of level.
        QSignalBlocker b(tabs);
        tabs->setCurrentIndex(t);
    }
    pHeader->hide();
    // Has to come before the data set is switched, because DrugieNazwy below depends on whether
    // this panel is visible.
    pTrybNazwy->setVisible(Scalone() && (poziom == kCRTablice || poziom == kCRNormy));
    const std::string klucz = Obetnij(KluczZSymbolu(symbol), static_cast<std::size_t>(kDlugosciKlucza[t]));
    {
        // Updates are held while the data set changes mode and moves, so the steps in between are
        // not painted.
        TLockUpdateScope<TLurForm> lock(*this);
        Podglad->PokazKolumne(*zbiorNaz);
        hdrNaz->SetColumns({"Symbol", "Nazwa", "Jedn.", Podglad->Podpis(Podglad->Pokazana)});
        zbiorNaz->DrugieNazwy = pTrybNazwy->isVisible() && rbNowe->isChecked();
        // The mode must be switched before the search, so that the key is looked up among the new
        // level's records. The number is the base of the kind of works plus the tab: 20011 for
        // "scalone" tables, 20028 for ordinary norms.
        zbiorNaz->ZmienTryb((Scalone() ? 20009 : 20025) + t, "");
        if (poziom == kCRKatalogi) {
            WypelnijKatalogi(klucz);
        } else if (!klucz.empty() && !zbiorNaz->FindKey({klucz})) {
            // The exact key is tried first, then the same key with a plus at its end.
            zbiorNaz->FindKey({klucz + "+"});
        }
    }
    const bool kat = poziom == kCRKatalogi;
    gridKnr->setVisible(kat);
    hdrKnr->setVisible(kat);
    gridNaz->setVisible(!kat);
    hdrNaz->setVisible(!kat);
    UlozKolumny();
    if (poziom == kCRNormy && !klucz.empty()) PrzewinZnaleziony();
    UaktualnijWidok();
    if (LurFormServices().ZmianaKontekstu) LurFormServices().ZmianaKontekstu(this);
}

void TKnrCennik::PrzewinZnaleziony() {
    // The record before the found one stays in view above it, unless it belongs to an
    // excluded catalogue: then the found one starts the grid.
    TZbNazNorm& z = *zbiorNaz;
    if (!z.Active() || z.IsEmpty()) return;
    bool poprzedni = false, wykluczony = false;
    {
        TLockUpdateScope<TLurForm> lock(*this);
        // MoveBy returns how far it really moved, so 0 means the found record is the first and
        // nothing has to be undone. After a step back, the second MoveBy returns to the found
        // record.
        if (z.MoveBy(-1) == -1) {
            poprzedni = true;
            wykluczony = KatalogWykluczony(z.SymbolPelny(), Podglad->Pokazana, KatalogiBezCen);
            z.MoveBy(1);
        }
    }
    gridNaz->ShowCurrentAtRow(poprzedni && !wykluczony ? 1 : 0);
}

// Fills the catalogue grid from all records of the current mode, with group headings from the
// zbiorWyk list put in between. The rows are gathered and sorted first, then written to the grid
// together with their heading flags.
void TKnrCennik::WypelnijKatalogi(const std::string& klucz) {
    struct TWiersz {
        int Klucz;
        std::string Symbol, Nazwa;
        bool Naglowek;
    };
    std::vector<TWiersz> w;
    TWykLista& lista = zbiorWyk->GetLista();
    lista.KasujZnaczniki();
    for (zbiorNaz->First(); !zbiorNaz->Eof(); zbiorNaz->Next()) {
        const std::string kod = KodKatalogu(zbiorNaz->CzescSymbolu(1));
        int poz = -1, pozNagl = -1;
        // A heading row has an empty symbol; bWejdzClick recognises it by that.
        if (TWykLista::TWpis* n = lista.NaglowekKatalogu(kod, poz, pozNagl))
            w.push_back({pozNagl, "", NaKodWewn(n->Nazwa), true});
        if (poz < 0) poz = lista.IndeksKatalogu(kod);
        w.push_back({poz, kod, NaKodWewn(TrimRight(zbiorNaz->Nazwa())), false});
    }
    // Rows go by position in the list, then by symbol. The empty symbol puts a heading before a
    // catalogue with the same position.
    std::stable_sort(w.begin(), w.end(), [](const TWiersz& a, const TWiersz& b) {
        return a.Klucz != b.Klucz ? a.Klucz < b.Klucz : a.Symbol < b.Symbol;
    });
    gridKnr->SetRowCount(std::max<int>(1, static_cast<int>(w.size())));
    naglowkiKnr_.assign(w.size(), false);
    int wybrany = -1;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const int r = static_cast<int>(i);
        gridKnr->SetCells(0, r, w[i].Symbol);
        gridKnr->SetCells(1, r, w[i].Nazwa);
        naglowkiKnr_[i] = w[i].Naglowek;
        if (wybrany < 0 && !w[i].Naglowek && w[i].Symbol == KodKatalogu(klucz)) wybrany = r;
    }
    if (w.empty()) gridKnr->SetCells(1, 0, "Brak danych");
    // With no matching catalogue the selection goes to the first row, or to the second when the
    // first is a heading with something below it.
    if (wybrany < 0) wybrany = !w.empty() && w[0].Naglowek && w.size() > 1 ? 1 : 0;
    gridKnr->SetRow(wybrany);
    // The list is filled before the window has its size: the row stays a third down once it has.
    gridKnr->ScrollRowToThird(wybrany, true);
}

// The key's length picks the level to open: up to 4 characters the chapters of a catalogue, 5 or 6
// the tables of a chapter, more the norms.
void TKnrCennik::IdzDoSymbolu(const std::string& symbol) {
    const std::string klucz = KluczZSymbolu(symbol);
    const std::size_t n = klucz.size();
    int poziom = n <= 4 ? kCRRozdzialy : n <= 6 ? kCRTablice : kCRNormy;
    // Too short a key for the level below it stays a level above when nothing matches it.
    PokazPoziom(poziom, symbol);
    auto pasuje = [&](std::size_t dl) {
        return !zbiorNaz->IsEmpty() && Obetnij(zbiorNaz->SymbolKlucza(), dl) == Obetnij(klucz, dl);
    };
    // When the record found does not begin with the key, the display steps one level up: a
    // 4-character key goes to the catalogues, a 6-character one to the chapters, a 9-character one
    // to the tables. Longer keys stay at the norms, and an empty one stays at the chapters.
    if (n > 0 && n <= 9 && !pasuje(n)) PokazPoziom(n <= 4 ? kCRKatalogi : n <= 6 ? kCRRozdzialy : kCRTablice, symbol);
}

void TKnrCennik::bWsteczClick() {
    const int t = tabs->currentIndex();
    if (t > 0) PokazPoziom(PoziomZakladki(t - 1), SymbolWiersza());
}

void TKnrCennik::bWejdzClick() {
    const int t = tabs->currentIndex();
    if (t >= 3) return;
    std::string s = SymbolWiersza();
    // On a group heading, whose symbol is empty, entering takes the catalogue in the row below, if
    // there is one.
    if (t == 0 && s.empty() && gridKnr->Row() + 1 < gridKnr->RowCount()) s = gridKnr->Cells(0, gridKnr->Row() + 1);
    PokazPoziom(PoziomZakladki(t + 1), s);
}

// ------------------------------------------------------------------------------ texts
std::string TKnrCennik::SymbolWiersza() {
    // The catalogues live in their own grid, so their symbol comes from its cell; at the other
    // tabs it is built from the current record.
    if (tabs->currentIndex() == 0) return gridKnr->Row() >= 0 ? gridKnr->Cells(0, gridKnr->Row()) : std::string();
    return TekstKolumny(kSymbol);
}

bool TKnrCennik::JestNorma() const {
    return zbiorNaz->Active() && !zbiorNaz->IsEmpty() && RodzajSymbolu(zbiorNaz->SymbolPelny()) == kCRNormy &&
           !Trim(zbiorNaz->CzescSymbolu(4)).empty() && !Trim(zbiorNaz->CzescSymbolu(6)).empty();
}

std::string TKnrCennik::TekstKolumny(int kolumna) {
    if (!zbiorNaz->Active() || zbiorNaz->IsEmpty()) return {};
    switch (kolumna) {
        case kSymbol: {
            // Widths of the seven symbol parts; together they make the 13 characters of a full
            // norm key. Resizing pads a short part with blanks, so "2" in a two-character part
            // becomes "2 " and the parts after it keep their places.
            static constexpr std::size_t w[7] = {4, 2, 2, 1, 2, 1, 1};
            std::string c[7];
            for (int i = 0; i < 7; ++i) {
                std::string p = zbiorNaz->CzescSymbolu(i + 1);
                p.resize(w[i], ' ');
                c[i] = p;
            }
            return TrimRight(TekstSymboluCR({c[0], c[1], c[2], c[3], c[4], c[5], c[6]}));
        }
        case kNazwa: return NaKodWewn(TrimRight(zbiorNaz->Nazwa()));
        case kJedn: {
            const std::string jm = Trim(zbiorNaz->FieldByName("SJM").AsString());
            if (jm.empty()) return {};
            // The same choice of unit as in CenaNormy, so the unit shown always fits the price
            // beside it.
            return NazwaJednostki(PokazJednostkeNormy ? jm : JednostkaPodstawowa(jm));
        }
        case kCena: return Podglad->CenaNormy(*zbiorNaz, PokazJednostkeNormy);
        default: return {};
    }
}

void TKnrCennik::RysujNazwy(QPainter& c, QRect r, int col, int state, std::string& text, bool& drawText) {
    const auto st = static_cast<TGridDrawState>(state);
    const int poziom = Poziom();
    // The symbol part that is blank on a heading row of this level: part 2 among chapters, 3 among
    // tables, 5 among norms. At other levels 0 means no headings.
    const int czesc = poziom == kCRRozdzialy ? 2 : poziom == kCRTablice ? 3 : poziom == kCRNormy ? 5 : 0;
    const bool naglowek = czesc > 0 && Trim(zbiorNaz->CzescSymbolu(czesc)).empty();
    const std::string symbol = zbiorNaz->IsEmpty() ? std::string() : zbiorNaz->SymbolPelny();
    const bool wybrany = st & gdSelected;
    if (naglowek) {
        RysujNaglowek(c, r, wybrany);
    } else if (poziom == kCRNormy && TrybZaznaczania) {
        if (wybrany) c.fillRect(r, ToQColor(0xC0C0C0));
        else c.fillRect(r, Qt::white);
        // Marks are looked up by the symbol in its form without dashes, so whatever adds to
        // Zaznaczone must use that form too.
        c.setPen(Zaznaczone.count(SymbNormyBezKresek(symbol)) ? ToQColor(clRed) : QColor(Qt::black));
    } else if (poziom == kCRNormy && !wybrany && !CenaWKolumnie(symbol, Podglad->Pokazana, KatalogiBezCen) &&
               RodzajSymbolu(symbol) == kCRNormy) {
        // A norm with no price in the shown column is greyed, unless it is the selected row or
        // marks are being collected.
        c.setPen(ToQColor(clGray));
    }
    text = TekstKolumny(col);
    const int wyr = col == kCena ? Qt::AlignRight : Qt::AlignLeft;
    // Names and units come from TekstKolumny in the internal code (NaKodWewn for names), so they
    // need the matching conversion; symbols and prices use the ordinary one.
    const QString q = col == kNazwa || col == kJedn ? ToQKodWewn(text) : ToQ(text);
    c.drawText(r.adjusted(2, 1, -3, 0), wyr | Qt::AlignVCenter, q);
    // The text is already drawn here; the grid must not draw it a second time.
    drawText = false;
}

// ------------------------------------------------------------------------------ layout
void TKnrCennik::UlozKolumny() {
    if (!gridNaz) return;
    // Pending layout is applied first, so that the viewport widths read below are current.
    if (QLayout* l = pFrame->layout()) l->activate();
    const int p = Poziom();
    const int szer = width();
    int jm = 0, cena = 0;
    // Norms show unit and price, tables only the unit, and the other levels neither; a width of 0
    // hides a column. Up to 600 pixels of window width the norms use 40 and 60, from 601 on 55 and
    // 80.
    if (p == kCRNormy) {
        jm = szer <= 600 ? 40 : 55;
        cena = szer <= 600 ? 60 : 80;
    } else if (p == kCRTablice) {
        jm = szer >= 660 ? 80 : 55;
    }
    // The whole symbol with its plus fits, also in the selected row's bold font.
    QFont gruba = gridNaz->font();
    gruba.setBold(true);
    const int sym = std::max(150, QFontMetrics(gruba).horizontalAdvance("0000-00-00-00-00+") + 10);
    gridNaz->SetColWidths(kSymbol, sym);
    gridNaz->SetColWidths(kJedn, jm);
    gridNaz->SetColWidths(kCena, cena);
    const int reszta = sym + jm + cena + 4;
    // The name takes what is left, but at least 60: a viewport of 700 with 150, 55 and 80 taken
    // gives 700 - 289 - 3 = 408.
    gridNaz->SetColWidths(kNazwa, std::max(60, gridNaz->viewport()->width() - reszta - 3));
    hdrNaz->update();
    hdrNaz->SetButtons(gridNaz->viewport()->width() < gridNaz->width() - 30);
    if (gridKnr->parentWidget()) {
        const QRect g = gridNaz->geometry(), h = hdrNaz->geometry();
        hdrKnr->setGeometry(h);
        gridKnr->setGeometry(g);
        // The catalogue grid lies exactly over the name grid. Its symbol column is fixed at 125,
        // so its name column gains the difference to keep the same total width.
        gridKnr->SetColWidths(1, gridNaz->ColWidths(kNazwa) + sym - 125);
    }
    editor->SetGrid(gridNaz);
    UlozPrzyciski({bAktPoz, bWybor, bSzukaj, bWstecz, bWejdz, bPopraw, bDodaj, bUsun, bWybPoz, imgZazn, bPrzerzut}, 44,
                  4);
}

// ------------------------------------------------------------------------------ state display
void TKnrCennik::UpdateActiveLook() {
    TOknoKatalogu::UpdateActiveLook();
    if (otwarty_ && Active() && !Blocked()) UaktualnijWidok();
}

void TKnrCennik::UaktualnijWidok() {
    const std::string tryb = !zbiorNaz->Active()                  ? "Otwieranie zbiorów..."_cp
                             : TrybWyboru || Poziom() != kCRNormy ? "Wybór"_cp
                                                                  : std::string("Aktualizacja");
    SetCaption(PrefiksTytulu + "CENNIK ROBÓT - "_cp + tryb);
    // Until the data is open only the caption is kept up to date.
    if (!otwarty_) return;
    // The keyboard is not pulled back to the grids while the search window is visible.
    PrzywrocFokus(!(szukaj_ && szukaj_->isVisible()), {gridKnr, gridNaz});
    PokazPrzyciski();
    PokazHinty();
}

void TKnrCennik::PokazPrzyciski() {
    const bool gotowe = Active() && !Blocked();
    const bool nazwy = gridNaz->hasFocus() && !Edycja();
    const bool siatka = (nazwy || gridKnr->hasFocus()) && !Edycja();
    const int t = tabs->currentIndex();
    const bool normy = gotowe && nazwy && t == 3;
    // Also enabled in the symbol entry, and during editing in the unit column; other edited
    // columns have nothing to choose from here.
    bWybor->setEnabled(gotowe && (siatka || edSymbol->hasFocus() || (Edycja() && editor->ActiveField == kJedn)));
    bSzukaj->setEnabled(gotowe && siatka);
    bWstecz->setEnabled(gotowe && siatka && t > 0);
    bWejdz->setEnabled(gotowe && siatka && t < 3);
    // Working on a norm needs the norms tab with the name grid focused and no edit in progress.
    for (TLurBtn* b : {bPopraw, bDodaj, bUsun, bWybPoz, bPrzerzut}) b->setEnabled(normy);
    bAktPoz->setEnabled(normy && WindowFactory().Jest("TCenPoziomy"));
    imgZazn->setEnabled(normy);
    bWydruk->setEnabled(gotowe && WindowFactory().Jest("TKnrNazDruk"));
}

void TKnrCennik::PokazHinty() {
    // The missing tab index -1 is raised to 0, because t also indexes the hint array below.
    const int t = std::max(0, tabs->currentIndex());
    const bool siatka = gridNaz->hasFocus() || gridKnr->hasFocus();
    hb->SetTextAccept(TrybZaznaczania && t == 3 ? "&Dalej" : "");
    PokazHintyPoziomow(t, siatka, kJedn, "pełnego wykazu cen robót"_cp);
    if (wybZakres && wybZakres->isVisible()) {
        hb->ShowInfo("Wybierz zakres przeglądania"_cp);
    } else if (Edycja()) {
        const int pole = editor->ActiveField;
        // While editing, the hint follows the kind of symbol in the edited row, which may differ
        // from the tab on show.
        const int r = RodzajSymbolu(editor->WartosciPol()[kSymbol]);
        const int zakladka = r == kCRKatalogi ? 0 : r == kCRRozdzialy ? 1 : r == kCRTablice ? 2 : 3;
        std::string h;
        if (pole == kSymbol) h = HintSymbolu();
        else if (pole == kNazwa) h = HintNazwy(zakladka, "Podaj skróconą nazwę normy"_cp);
        else if (pole == kJedn) h = HintJednostki();
        else h = "Podaj wartość wyceny robót tej normy"_cp;
        hb->ShowInfo(h);
    } else if (siatka) {
        const std::string h[] = {"Wybierz katalog", "Wybierz rozdział"_cp, "Wybierz tablicę"_cp,
                                 TrybZaznaczania ? "Prawy klik - zaznacza,    Alt+D - Dalej" : ""};
        hb->ShowInfo(h[t]);
    }
}

// ------------------------------------------------------------------------------ keys
bool TKnrCennik::SprawdzKlawiszSerwisowy(int key, TShiftState shift) {
    if (!(shift == ssCtrl && key == Qt::Key_F12)) return false;
    TrybSerwisowy = !TrybSerwisowy;
    QApplication::beep();
    PokazEtykieteSerwisowa(TrybSerwisowy);
    if (zbiorNaz->Active() && !Edycja()) {
        // The cached price is dropped before the re-read, so that nothing worked out in the
        // previous mode stays on screen.
        Podglad->Wyczysc();
        zbiorNaz->Refresh();
    }
    UaktualnijWidok();
    return true;
}

void TKnrCennik::FormKeyDown(int& key, TShiftState shift) {
    QWidget* fokus = QApplication::focusWidget();
    // Keys are offered in order to the service switch, Alt+D, the window's key table and the base
    // form. Setting the key to 0 marks it as used, so it goes no further.
    if ((fokus == gridNaz || fokus == gridKnr || fokus == edSymbol) && SprawdzKlawiszSerwisowy(key, shift)) {
        key = 0;
        return;
    }
    if (key == Qt::Key_D && shift == ssAlt && TrybZaznaczania && Poziom() == kCRNormy) {
        key = 0;
        hbAccept(nullptr);
        return;
    }
    if (klawisze_.Obsluz(fokus, key, shift)) {
        key = 0;
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

void TKnrCennik::hbAccept(QObject*) {
    if (!TrybZaznaczania || Poziom() != kCRNormy) return;
    // The investment table collecting the marks takes them from here by the transfer protocol.
    if (JestWkiDokop() && Host()) Host()->ActivateChild(WkiDokop());
}

void TKnrCennik::hbCancel(QObject*) {
    // The first Esc in a grid opens the symbol entry, and a second one, now in the entry, closes
    // the window.
    if (edSymbol->hasFocus()) {
        close();
        return;
    }
    if (EscPodEdytorem(lbJM, editor, Edycja())) return;
    // Esc in the range chooser closes only the chooser; the list keeps the keyboard.
    if (wybZakres && wybZakres->isVisible()) {
        wybZakres->hide();
        if (tabs->currentIndex() == 0) gridKnr->setFocus();
        else gridNaz->setFocus();
        UaktualnijWidok();
        return;
    }
    // A picker gives the keyboard back to whoever opened it, as the norm picker does, instead of
    // keeping it in its own symbol entry.
    if (TrybWyboru && !TrybZaznaczania) {
        close();
        return;
    }
    // The entry starts with the current row's symbol, or empty when the level has no records.
    edSymbol->SetText(tabs->currentIndex() == 0 ? SymbolWiersza()
                      : zbiorNaz->IsEmpty()     ? std::string()
                                                : zbiorNaz->SymbolPelny());
    pHeader->show();
    edSymbol->setFocus();
    UaktualnijWidok();
}

}  // namespace lurax
