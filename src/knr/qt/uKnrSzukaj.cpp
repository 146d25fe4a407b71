// The norm search window: its controls, the restriction offer, the scopes and the modes.
#include "knr/qt/uKnrSzukaj.h"

#include "catalogs/zbWlasne.h"
#include "catalogs/zb_net.h"
#include "core/CpLiteral.h"
#include "core/Timers.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "knr/KnrSzukajSql.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/katalog/OknoKatalogu.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QPainter>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

namespace lurax {

namespace {

// Width of the mode group. The buttons and the content switches are placed from it, and PokazPanel
// adds 24 to it for the window's width.
constexpr int kSzerGrupy = 380;
constexpr int kKrok = 27;  // what the restriction line adds to the group box

// The names of found entries, asked on the main thread of the source the search uses.
std::vector<std::pair<std::string, std::string>> PobierzNazwy(IZrodloZapytan& zrodlo, const std::string& sql) {
    // A failed query gives an empty list, the same as a query with no rows, so the caller cannot
    // tell them apart by the result.
    std::vector<std::pair<std::string, std::string>> out;
    auto answer = zrodlo.Wykonaj(sql, false, false);
    if (!answer || answer->Blad) return out;
    // Rows shorter than two columns are skipped and null fields become empty strings. The name
    // loses its trailing spaces before its letters are converted.
    for (const auto& row : answer->Dane)
        if (row.size() >= 2) out.emplace_back(row[0].value_or(""), NaKodWewn(TrimRight(row[1].value_or(""))));
    return out;
}

// With a store of own norms, the search runs over that store merged with the common source;
// without one it uses the common source alone.
IZrodloZapytan& ZrodloSzukania() {
    if (TMagazynWlasny* m = MagazynWlasny()) return m->Scalone(ZrodloZapytan());
    return ZrodloZapytan();
}

// The button takes no focus, so the keyboard stays in the search field. Being checkable does not
// make it exclusive: ZbudujZawartosc takes care of that.
QPushButton* PrzyciskZawartosci(QWidget* p, const std::string& opis, const std::string& hint, int x, int w) {
    auto* b = new QPushButton(ToQ(opis), p);
    b->setCheckable(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(ToQ(hint));
    b->setFont(VclFont("MS Sans Serif", 11, fsBold));
    b->setStyleSheet("QPushButton:checked { background: #000080; color: white; }");
    b->setGeometry(x, 0, w, 20);
    return b;
}

}  // namespace

// The results ask for names through this function, which looks up the source anew at each call and
// not once at construction.
TKnrSzukaj::TKnrSzukaj() : Wyniki([](const std::string& sql) { return PobierzNazwy(ZrodloSzukania(), sql); }) {}

TKnrSzukaj::~TKnrSzukaj() {
    // The worker ends first, so that nothing it queued reaches a half-freed window.
    watek_.reset();
    // The timers' functions use this window, the search one its hint bar too, so they go while all
    // of that still exists.
    timerChanged.reset();
    timerSearching.reset();
}

// Builds the controls first, then the timers and the worker that report to them, and only then
// sets a mode, since the mode calls touch all of the controls.
void TKnrSzukaj::FormCreate() {
    SetCaption("SZUKANIE NORM");
    LooseSubForm = true;
    ZbudujParametry();
    ZbudujWyniki();
    hb->SetHelpButton(false);
    hb->SetTextAccept("");
    hb->SetAcceptHint("Enter - Koniec szukania, pozostawia aktualną pozycję"_cp);
    hb->SetTextCancel("Zamknij");
    hb->SetCancelHint("Esc - Zamyka okienko szukania");

    // The timer turns itself off before it orders the search, so one wait of two seconds gives one
    // search and not a repeated one.
    timerChanged = TimerFactory().CreateTimer([this] {
        timerChanged->SetEnabled(false);
        ZlecSzukanie();
    });
    timerChanged->SetInterval(2000);
    timerSearching = TimerFactory().CreateTimer([this] {
        // The counter runs 0, 1, 2, 3 and back to 0, so the text goes from no dots to three and
        // starts again.
        kropki_ = (kropki_ + 1) % 4;
        hb->SetTextLeft("Szukam" + std::string(static_cast<std::size_t>(kropki_), '.'));
    });
    timerSearching->SetInterval(1000);

    // The worker keeps working with this object, so it is created before the worker and must
    // outlive it; the destructor ends the worker first.
    wiersze_ = std::make_unique<TWierszeZapytan>(ZrodloSzukania());
    TKnrSearchThread::TZdarzenia z;
    // The worker's reports are queued to this window's thread and run from its event loop, so the
    // functions below may touch controls. With the window as context, Qt drops calls still waiting
    // when the window is destroyed.
    z.DoWatkuGlownego = [this](TKnrSearchThread::TWywolanie f) {
        QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
    };
    z.PoczatekSzukania = [this] { PoczatekSzukania(); };
    z.WynikiSzukania = [this](const std::vector<std::string>& rows, const std::string& text) {
        WynikiSzukania(rows, text);
    };
    z.PokazBlad = [this](const std::string& message) { PokazBlad(message); };
    watek_ = std::make_unique<TKnrSearchThread>(*wiersze_, std::move(z));

    // The panel fixes the window's size, which the placement on the next line needs. In an owner
    // of 1000 by 700, a window of 404 by 200 goes to 566, 430.
    PokazPanel(pSzukanie);
    if (auto* w = qobject_cast<QWidget*>(Owner())) PlaceAt(w, w->width() - width() - 30, w->height() - height() - 70);
    // Restores the last mode by the numbers of TrybKontrolek; 0, written by the symbol field,
    // counts as 2. For example 14 checks the content mode, by name, with M.
    const int t = OstatniTrybSzukania;
    wUstawianiu_ = true;
    (t == 0 || t == 2 ? rbTrybSym : t == 3 ? rbTrybNaz : rbTrybZaw)->setChecked(true);
    (t >= 13 ? bZawNaz : bZawInd)->setChecked(true);
    (t == 10 || t == 13 ? bZawN : t == 12 || t == 15 ? bZawS : bZawM)->setChecked(true);
    // setChecked does not emit clicked, so nothing has reacted to the new state yet. The calls
    // below apply it through rbTrybClick, which returns at once while this flag is on.
    wUstawianiu_ = false;
    UstawKatalog("", false);
    UstawTrybNazw(false);
    UstawTylkoScalone(false);
    // Runs last. A restored 10 or 13 has N checked, and this call moves the check to M, which
    // turns them into 11 or 14.
    UstawTrybScalone(false);
}

void TKnrSzukaj::ZbudujParametry() {
    const QFont font = VclFont("MS Sans Serif", 11);
    pSzukanie = new TPanelEx(pFrame);
    pSzukanie->setObjectName("pSzukanie");
    pSzukanie->SetBevelOuter(bvNone);
    SetAlign(pSzukanie, alClient);
    gbTryb = new QGroupBox(ToQ(" Tryb szukania "), pSzukanie);
    gbTryb->setFont(font);
    gbTryb->setGeometry(8, 4, kSzerGrupy, 80);
    auto radio = [&](const std::string& opis, int y) {
        auto* r = new QRadioButton(ToQ(opis), gbTryb);
        r->setGeometry(8, y, 200, 18);
        r->setFocusPolicy(Qt::NoFocus);
        // The clicked signal comes from the user's action and not from setChecked, hence the true:
        // it allows the tip about several words.
        QObject::connect(r, &QRadioButton::clicked, this, [this] { rbTrybClick(true); });
        return r;
    };
    rbTrybSym = radio("&1. Po symbolu normy", 16);
    rbTrybNaz = radio("&2. Po nazwie normy", 35);
    rbTrybZaw = radio("&3. Po zawartości normy"_cp, 54);
    cbTryb1Knr = new QCheckBox(gbTryb);
    // At 77 the line does not fit into a group 80 high. It starts hidden, and UstawKatalog shows
    // it together with 27 more pixels of height.
    cbTryb1Knr->setGeometry(8, 77, kSzerGrupy - 16, 18);
    cbTryb1Knr->setFocusPolicy(Qt::NoFocus);
    cbTryb1Knr->hide();
    // Changing the restriction makes a running search out of date, so it is stopped and the text
    // is treated as newly typed.
    QObject::connect(cbTryb1Knr, &QCheckBox::clicked, this, [this] {
        PrzerwijSzukanie();
        PoZmianieTekstu();
    });
    ZbudujZawartosc();
    ZbudujPolaSzukania(font);
}

void TKnrSzukaj::ZbudujZawartosc() {
    pZawartosc = new TPanelEx(gbTryb);
    pZawartosc->SetBevelOuter(bvNone);
    pZawartosc->setGeometry(kSzerGrupy - 136, 54, 128, 20);
    bZawM = PrzyciskZawartosci(pZawartosc, "M", "materiały"_cp, 0, 22);
    bZawS = PrzyciskZawartosci(pZawartosc, "S", "sprzęt"_cp, 22, 22);
    // N lies in the same place as M. UstawTrybScalone keeps N hidden in both settings and uses its
    // checked state alone as the sign of a search by item.
    bZawN = PrzyciskZawartosci(pZawartosc, "N", "normy", 0, 22);
    bZawNaz = PrzyciskZawartosci(pZawartosc, "Nazwa", "po nazwie", 48, 40);
    bZawInd = PrzyciskZawartosci(pZawartosc, "Indeks", "po symbolu/indeksie", 88, 40);
    // Two independent choices: what is searched for and by which property. All five buttons share
    // one parent, so Qt's own exclusivity would treat them as a single group.
    const std::vector<std::vector<QPushButton*>> grupy = {{bZawM, bZawS, bZawN}, {bZawNaz, bZawInd}};
    for (const auto& grupa : grupy)
        for (QPushButton* b : grupa)
            QObject::connect(b, &QPushButton::clicked, this, [this, b, grupa] {
                // A click on the checked button has just unchecked it. The loop checks it again,
                // so each group keeps a choice. The group is captured by value because the local
                // list is gone by then.
                for (QPushButton* inny : grupa) inny->setChecked(inny == b);
                rbTrybClick(true);
            });
}

void TKnrSzukaj::ZbudujPolaSzukania(const QFont& font) {
    lblEdit = KitLabel(pSzukanie, "Symbol:", font, clBlack);
    lblEdit->setGeometry(10, 94, 110, 22);
    const std::string blad =
        "Nieprawidłowy symbol normy||Podaj symbol według schematu:| X999-99-99-99-99|   1 4 katalog|"
        "   6 2 rozdział|   9 2 tabela|  12 2 kolumna|  15 1 wariant tabeli|  16 1 wariant kolumny"_cp;
    // Both symbol fields are made alike and in the same place; rbTrybClick shows at most one of
    // them.
    auto norma = [&](const char* nazwa) {
        auto* e = new TLurNorma(pSzukanie);
        e->setObjectName(nazwa);
        e->SetColor(clYellow);
        e->SetDozwolonyFragment(true);
        e->setFont(VclFont("Courier New", 15));
        e->ErrorMessage = blad;
        e->setGeometry(60, 92, 190, 24);
        return e;
    };
    edSym = norma("edSym");
    // This field starts no query: the typed symbol is reported straight away. While rbTrybClick
    // empties the field, the flag prevents a report of the empty text.
    edSym->OnChange = [this](QObject*) {
        if (wUstawianiu_) return;
        PrzerwijSzukanie();
        const std::string s = edSym->Text();
        // At least two characters must remain in the catalogue part: "2" is too short, "20" is
        // reported. An empty text gives an empty part and is ignored.
        if (TrimRight(s.substr(0, 4)).size() > 1) {
            OstatniTrybSzukania = 0;
            ZglosZnaleziony(s, "");
        }
    };
    edSym2 = norma("edSym2");
    edSym2->OnChange = [this](QObject*) { PoZmianieTekstu(); };
    edTxt = new TLurEdit(pSzukanie);
    edTxt->setObjectName("edTxt");
    edTxt->SetColor(clYellow);
    edTxt->setFont(VclFont("MS Sans Serif", 13));
    edTxt->setGeometry(90, 92, 160, 24);
    edTxt->OnChange = [this](QObject*) { PoZmianieTekstu(); };
    btnNast = PrzyciskKatalogu(pSzukanie, "Nast.", sbF3, [this] { btnNastClick(); });
    btnNast->setToolTip(ToQ("Następna znaleziona norma"_cp));
    btnNast->setGeometry(kSzerGrupy - 146, 90, 72, 28);
    btnLista = PrzyciskKatalogu(pSzukanie, "Lista", sbF4, [this] { btnListaClick(); });
    btnLista->setToolTip(ToQ("Lista znalezionych norm"));
    btnLista->setGeometry(kSzerGrupy - 72, 90, 72, 28);
}

void TKnrSzukaj::ZbudujWyniki() {
    pWyniki = new TPanelEx(pFrame);
    pWyniki->setObjectName("pWyniki");
    pWyniki->SetBevelOuter(bvNone);
    SetAlign(pWyniki, alClient);
    pWyniki->hide();
    const QFont font = VclFont("MS Sans Serif", 11);
    auto* gora = new TPanelEx(pWyniki);
    gora->SetBevelOuter(bvNone);
    // The height must be set before the alignment: a top-aligned panel gets its width from the
    // parent but keeps its own height.
    gora->resize(600, 50);
    SetAlign(gora, alTop);
    lblWynikiInfo = KitLabel(gora, "", VclFont("MS Sans Serif", 11, fsBold), 0x800000);
    lblWynikiInfo->setGeometry(6, 2, 440, 18);
    btnCofnij = PrzyciskKatalogu(gora, "Nowe szukanie", sbBackspace, [this] { btnCofnijClick(); });
    btnCofnij->setToolTip(ToQ("Backspace - zmiana parametrów szukania"_cp));
    btnCofnij->setGeometry(450, 0, 140, 24);
    tabs = new QTabBar(gora);
    tabs->setFont(font);
    tabs->setDrawBase(false);
    tabs->setFocusPolicy(Qt::NoFocus);
    for (const std::string& t : {std::string("Katalogi"), "Rozdziały"_cp, std::string("Tablice"), std::string("Normy")})
        tabs->addTab(ToQ(t));
    tabs->setGeometry(4, 26, 400, 24);
    // Connected after the tabs are added. QTabBar already signals a change when it gets its first
    // tab, and tabsChange would then run before the grid below exists.
    QObject::connect(tabs, &QTabBar::currentChanged, this, [this](int) { tabsChange(); });
    hdr = new TGridHeader(pWyniki);
    hdr->resize(600, 20);
    SetAlign(hdr, alTop);
    lbox = new TLurGrid(pWyniki);
    lbox->setObjectName("lbox");
    SetAlign(lbox, alClient);
    lbox->SetFixedRows(0);
    lbox->SetFixedCols(0);
    lbox->SetColCount(3);
    // The grid has a row from the start even without results, so the drawing code has to expect
    // rows with no entry behind them.
    lbox->SetRowCount(1);
    lbox->SetDefaultRowHeight(18);
    lbox->SetOptions(goRowSelect | goAlwaysShowSelection);
    hdr->SetGrid(lbox);
    hdr->SetColumns({"Symbol", "Nazwa", "l.norm"});
    lbox->OnDrawCell = [this](QObject*, QPainter& c, int col, int row, QRect r, TGridDrawState st) {
        // Rows are positions in linie_, which holds indexes into the results. A row beyond it has
        // no entry and is left undrawn.
        if (row < 0 || row >= static_cast<int>(linie_.size())) return;
        const int i = linie_[static_cast<std::size_t>(row)];
        const TSearchRec& e = Wyniki[i];
        // An entry from a level above the chosen tab serves as a heading for those under it: bold
        // and blue, and on a blue background when selected, where an ordinary entry gets grey.
        const bool wyzej = e.Poziom < tabs->currentIndex();
        const bool zazn = st & gdSelected;
        c.fillRect(r, zazn ? ToQColor(wyzej ? 0xFF0000 : 0x808080) : QColor(Qt::white));
        c.setFont(VclFont("Courier New", 13, wyzej ? static_cast<unsigned>(fsBold) : 0u));
        c.setPen(zazn ? QColor(Qt::white) : wyzej ? ToQColor(0xFF0000) : QColor(Qt::black));
        const QRect tr = r.adjusted(3, 0, -3, 0);
        if (col == 0) c.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter, ToQ(SymbNormyKropki(e.Symbol)));
        else if (col == 1) c.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter, ToQKodWewn(Wyniki.Nazwa(i)));
        else c.drawText(tr, Qt::AlignRight | Qt::AlignVCenter, QString::number(e.LiczbaNorm));
    };
    lbox->OnMouseDown = [this](QObject*, Qt::MouseButton, TShiftState, int, int) { WybierzLinie(lbox->Row()); };
}

// ------------------------------------------------------------------------------ set-up
void TKnrSzukaj::PrzesunPola(int dy) {
    gbTryb->resize(gbTryb->width(), gbTryb->height() + dy);
    for (QWidget* w : std::initializer_list<QWidget*>{lblEdit, edSym, edSym2, edTxt, btnNast, btnLista})
        w->move(w->x(), w->y() + dy);
    // The window is resized just when the search panel is the current one. isHidden() is used
    // because it also answers correctly before the window is shown.
    if (pWyniki->isHidden()) PokazPanel(pSzukanie);
}

void TKnrSzukaj::UstawKatalog(const std::string& katalog, bool wymuszony) {
    // Just the first four characters count, without trailing spaces, so a whole norm symbol can be
    // passed too.
    const std::string k = TrimRight(katalog.substr(0, 4));
    // Only a catalogue that can enter a statement is offered as the restriction.
    const bool jest = !Trim(k).empty() && OgraniczeniePoprawne(k);
    // The fields move only when the line appears or disappears. Two catalogues in a row raise the
    // group from 80 to 107 once, and an empty one brings it back to 80.
    if (jest != !cbTryb1Knr->isHidden()) {
        cbTryb1Knr->setVisible(jest);
        PrzesunPola(jest ? kKrok : -kKrok);
    }
    if (jest) {
        KatalogBiezacy = k;
        KatalogWymuszony = wymuszony;
        cbTryb1Knr->setText(ToQ("Szukanie ograniczone do bieżącego &katalogu \""_cp + Trim(k) + "\"  (szybciej)"));
        // A forced catalogue is checked whatever the user chose last, and the box is then disabled
        // below so that it stays so.
        cbTryb1Knr->setChecked(OstatnieOgraniczenie || wymuszony);
        if (wymuszony && k == "A300") edSym->SetTylkoWykopy(true);
    } else {
        KatalogBiezacy.clear();
        KatalogWymuszony = false;
    }
    // A typed symbol already names its catalogue, so the box is off in symbol mode; rbTrybClick
    // repeats this rule at each mode change.
    cbTryb1Knr->setEnabled(!rbTrybSym->isChecked() && !KatalogWymuszony);
}

void TKnrSzukaj::UstawTrybNazw(bool on) {
    TrybNazw = on;
    SetCaption(on ? "SZUKANIE NAZW NORM" : "SZUKANIE NORM");
    rbTrybZaw->setVisible(!on);
    // A hidden mode must not stay selected, so the choice falls back to the symbol before the
    // fields are set for it.
    if (on && rbTrybZaw->isChecked()) rbTrybSym->setChecked(true);
    rbTrybClick(false);
}

void TKnrSzukaj::UstawTylkoScalone(bool on) {
    TylkoScalone = on;
    edSym->SetTylkoScalone(on);
}

void TKnrSzukaj::UstawTrybScalone(bool on) {
    TrybScalone = on;
    if (on) {
        SetCaption("SZUKANIE ELEMENTÓW SCALONYCH"_cp);
        rbTrybSym->setText(ToQ("&1. Po symbolu elementu"));
        rbTrybNaz->setText(ToQ("&2. Po nazwie elementu"));
        rbTrybZaw->setText(ToQ("&3. Po zawartości elementu"_cp));
        edSym->SetTylkoScalone(true);
        bZawN->hide();
        // With N checked and the other two cleared, TrybKontrolek gives 10 or 13, so the content
        // search goes by item although no kind button is visible.
        bZawN->setChecked(true);
        for (QPushButton* b : {bZawM, bZawS}) {
            b->hide();
            b->setChecked(false);
        }
        bZawInd->setText("Symbol");
    } else {
        bZawN->hide();
        bZawM->show();
        bZawS->show();
        // Back among the visible buttons, a check left on the hidden N would select a kind the
        // user cannot see, so it passes to M.
        if (bZawN->isChecked()) {
            bZawN->setChecked(false);
            bZawM->setChecked(true);
        }
        bZawInd->setText("Indeks");
    }
    // False, because the program and not the user changed the mode: the fields are rearranged
    // without showing the tip.
    rbTrybClick(false);
}

// ------------------------------------------------------------------------------ modes
int TKnrSzukaj::TrybKontrolek() const {
    if (rbTrybSym->isChecked()) return 2;
    if (rbTrybNaz->isChecked()) return 3;
    // Content modes are 10 plus 3 for a search by name, plus 0 for N, 1 for M or 2 for S. By index
    // with M gives 11, by name with S gives 15.
    return 10 + (bZawNaz->isChecked() ? 3 : 0) + (bZawN->isChecked() ? 0 : bZawM->isChecked() ? 1 : 2);
}

// Brings the whole panel in line with the checked buttons: empties the fields, stops the search,
// picks the one field that fits, and renews the label, mask and hint.
void TKnrSzukaj::rbTrybClick(bool zUzytkownika) {
    if (wUstawianiu_) return;
    const int tryb = TrybKontrolek();
    pZawartosc->setVisible(tryb >= 10);
    {
        // Emptying the fields raises their change events; the flag marks these as the program's
        // own. The small guard object clears it at the end of the block even if one of the calls
        // throws.
        wUstawianiu_ = true;
        struct TKoniec {
            bool& f;
            ~TKoniec() { f = false; }
        } koniec{wUstawianiu_};
        edSym->SetText("");
        edSym2->SetText("");
        // The mask goes first, so the text is emptied without the old mask's rules; the new one is
        // set further down, on an empty field.
        edTxt->SetEditMask("");
        edTxt->SetText("");
    }
    PrzerwijSzukanie();
    const bool symbol = tryb == 2, pozycja = tryb == 10 || tryb == 13, indeks = tryb >= 10 && tryb <= 12;
    edSym->setVisible(symbol);
    // Mode 10 alone takes a norm symbol here. Mode 13 also looks for an item, but by its name, so
    // it uses the text field.
    edSym2->setVisible(tryb == 10);
    edTxt->setVisible(!symbol && tryb != 10);
    btnNast->setVisible(!symbol);
    btnLista->setVisible(!symbol);
    std::string etykieta = "Symbol:";
    if (tryb == 3) {
        etykieta = "Nazwa normy:";
    } else if (tryb >= 10) {
        // Built from two parts: 11 gives "Indeks materiału:", 10 "Symbol pozycji:", 13 "Nazwa
        // pozycji:".
        etykieta = std::string(!indeks   ? "Nazwa "
                               : pozycja ? "Symbol "
                                         : "Indeks ") +
                   (pozycja                    ? "pozycji:"
                    : tryb == 11 || tryb == 14 ? "materiału:"_cp
                                               : "sprzętu:"_cp);
    }
    lblEdit->setText(ToQ(etykieta));
    // The label takes its real width first, because the fields start from its right edge.
    lblEdit->adjustSize();
    const int x = lblEdit->x() + lblEdit->width();
    edSym->move(x + 2, edSym->y());
    edSym2->move(x + 2, edSym2->y());
    // The text field fills the space up to the next button. With the label ending at 90 and the
    // button at 234, it starts at 95 and is 134 wide; it does not go below 40.
    edTxt->setGeometry(x + 5, edTxt->y(), std::max(40, btnNast->x() - 5 - (x + 5)), edTxt->height());
    // VCL edit masks: each 9 accepts an optional digit, so a material index has up to seven and an
    // equipment index up to five. The other modes keep the empty mask set above.
    if (tryb == 11) edTxt->SetEditMask("9999999;0;_");
    if (tryb == 12) edTxt->SetEditMask("99999;0;_");
    cbTryb1Knr->setEnabled(!symbol && !KatalogWymuszony);
    hb->SetTextCenter(Hint());
    // During set-up the window is not on screen yet, so neither the look nor the tip is touched.
    if (isVisible()) {
        UpdateActiveLook();
        if (zUzytkownika) PokazPodpowiedz();
    }
}

std::string TKnrSzukaj::Hint() const {
    const int tryb = TrybKontrolek();
    if (tryb == 2) return "Podaj symbol normy";
    if (tryb == 3) return "Podaj fragment nazwy normy";
    // Modes 2 and 3 have returned already, so 12 or less means 10 to 12. Mode 14, for example,
    // gives "Podaj fragment nazwy materiału".
    const bool indeks = tryb <= 12, pozycja = tryb == 10 || tryb == 13;
    return std::string("Podaj ") +
           (!indeks   ? "fragment nazwy "
            : pozycja ? "symbol "
                      : "indeks ") +
           (pozycja                    ? "pozycji"
            : tryb == 11 || tryb == 14 ? "materiału"_cp
                                       : "sprzętu"_cp);
}

void TKnrSzukaj::PokazPodpowiedz() {
    // The tip concerns several words, so it makes sense just in a visible text field without a
    // digit mask and with nothing typed yet.
    if (!edTxt->isVisible() || !edTxt->EditMask().empty() || !Trim(edTxt->Text()).empty()) return;
    auto* p = new TInfoPanel(this);
    if (!p->UseKey("knrSzukajPodpowiedz")) return;
    p->SetPlacement(8);
    QPoint at;
    AnchorPoint(edTxt, 7, at);
    p->MoveTo(at);
    p->SetTitle("Możesz podać kilka słów, oddziel je spacją."_cp);
    // The tip follows the field it explains and the controls that can change the mode or
    // restriction under it.
    p->WatchControls({edTxt, rbTrybNaz, rbTrybZaw, cbTryb1Knr});
    p->CloseOnKey(edTxt);
    p->ShowNow();
}

// ------------------------------------------------------------------------------ layout
void TKnrSzukaj::PokazPanel(TPanelEx* panel) {
    TLockUpdateScope<TLurForm> lock(*this);
    // The old rectangle is taken before any size changes; the corner kept below is computed from
    // it.
    const QRect r = geometry();
    pSzukanie->setVisible(panel == pSzukanie);
    pWyniki->setVisible(panel == pWyniki);
    if (panel == pSzukanie) {
        // Before the first layout the caption and the hint bar have no height yet.
        const int ramka = std::max(pCaption->height(), 20) + std::max(hb->height(), 24);
        // The limits of the results panel go first: its minimum width of 500 would conflict with
        // the fixed 404 set next.
        SetMinWidth(0);
        SetMaxWidth(0);
        SetMinHeight(0);
        SetMaxHeight(0);
        SetFixedWidth(gbTryb->width() + 24);
        // Follows the group's height, so the restriction line makes the window taller. With the
        // smallest frame: 80 + 44 + 55 = 179, or 206 with the line.
        SetFixedHeight(gbTryb->height() + ramka + 55);
    } else {
        // The fixed size is lifted before the minimums are set, so the results can be resized by
        // the user.
        SetFixedWidth(0);
        SetFixedHeight(0);
        SetMinWidth(500);
        SetMaxWidth(0);
        SetMinHeight(200);
        SetMaxHeight(0);
        resize(600, 300);
    }
    // The bottom-right corner stays where it was.
    if (isVisible()) SetBounds(r.right() + 1 - width(), r.bottom() + 1 - height(), width(), height());
    // The kept corner can push a larger window past the edge of its area, so the position is
    // corrected after the move.
    KeepInClient();
    FormResize();
}

void TKnrSzukaj::FormResize() {
    TLurForm::FormResize();
    // The grid is tested first because it is created after the results panel: once it exists, the
    // panel pointer may be used. While the search panel shows there are no columns to fit.
    if (!lbox || !pWyniki->isVisible()) return;
    const int t = tabs->currentIndex();
    // Each level's symbols fit whole, whatever the font's width.
    const QFontMetrics fm(VclFont("Courier New", 13, fsBold));
    // Measured in bold, as the headings are drawn, on the longest symbol of the level plus 8
    // pixels. The last two tabs share the full norm symbol, with its ending "+".
    const int sym = t == 0   ? std::max(45, fm.horizontalAdvance("0000") + 8)
                    : t == 1 ? std::max(60, fm.horizontalAdvance("0000-00") + 8)
                             : std::max(125, fm.horizontalAdvance("0000-00-00-00-00+") + 8);
    // The count of norms has a column on the first three tabs; on the norms tab it gets no width
    // and the name gains the space.
    const int ln = t < 3 ? 50 : 0;
    lbox->SetColWidths(0, sym);
    lbox->SetColWidths(2, ln);
    lbox->SetColWidths(1, std::max(60, lbox->viewport()->width() - sym - ln - 3));
    hdr->update();
    // The button stays at the right edge, but not left of 300, so that in a narrow window it
    // leaves room for the information text.
    btnCofnij->move(std::max(300, pWyniki->width() - btnCofnij->width() - 6), 0);
}

void TKnrSzukaj::FormShow() {
    TLurForm::FormShow();
    // Text set before the window was shown has already started the two-second wait. The search is
    // then ordered at once, and the flag asks for the list when it ends.
    if (timerChanged->Enabled()) {
        PokazListePoSzukaniu = true;
        timerChanged->SetEnabled(false);
        ZlecSzukanie();
    }
}

}  // namespace lurax
