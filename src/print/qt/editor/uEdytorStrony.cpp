// The page editor: building the window, loading a template, building the page, saving,
// cancelling, the keys and the controls' state.
#include "print/qt/editor/uEdytorStrony.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "ui/platform/ext_Czcionki.h"
#include "engine/Wermat2.h"
#include "print/Szablony_Types.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/dialogs/uXListBoxWybor.h"
#include "ui/grid/LurListBox.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QAbstractItemView>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QScrollBar>

#include <any>

namespace lurax {

namespace {

constexpr int kSzerokoscOkna = 780;
constexpr int kSzerokoscPaska = 16;

constexpr std::string_view kPodpowiedzWstawiania = "Wybierz blok i wstaw go klikając w wybranym miejscu strony"_cpv;

}  // namespace

// Mouse, wheel and size events of the page, its block panels and the client panel.
class TEdytorStrony::TFiltr : public QObject {
public:
    // The editor is the filter's parent, but its destructor deletes the filter explicitly, earlier
    // than Qt would.
    explicit TFiltr(TEdytorStrony& e) : QObject(&e), e_(e) {}

    bool eventFilter(QObject* o, QEvent* ev) override {
        // The client panel is watched only for its size; its other events pass on untouched.
        if (o == e_.Panel3) {
            if (ev->type() == QEvent::Resize) e_.UlozStrone();
            return false;
        }
        switch (ev->type()) {
            case QEvent::MouseMove:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel: break;
            default: return false;
        }
        // The wheel scrolls the page from anywhere on it or its blocks. While the scroll bar is
        // disabled, during editing, the event goes on to the page's or block's own handler.
        if (ev->type() == QEvent::Wheel && e_.ScrollBar->isEnabled()) {
            QApplication::sendEvent(e_.ScrollBar, ev);
            return true;
        }
        if (o == e_.pTlo) return e_.bloki_.MyszStrony(ev);
        if (auto* p = dynamic_cast<TPanelEx*>(o)) return e_.bloki_.MyszBloku(p, ev);
        return false;
    }

private:
    TEdytorStrony& e_;
};

namespace {

std::unique_ptr<recSzablon> NowySzablon() {
    auto s = std::make_unique<recSzablon>();
    s->Tradycyjny = true;
    return s;
}

}  // namespace

// The blocks are built over *fSzablon, so a loaded template is copied into that object rather than
// put in its place; replacing it would leave fBloki with a dangling reference.
TEdytorStrony::TEdytorStrony() : fSzablon(NowySzablon()), fBloki(std::make_unique<TBlokiDanych>(*fSzablon)) {
    WybierzZListy = [this](const std::string& tytul, const std::string& naglowek, const std::vector<std::string>& linie,
                           int& wybrana) {
        TXListBoxWybor d(this);
        d.Setup(&linie, 0, naglowek, tytul, 0);
        return d.Execute(wybrana);
    };
}

// The blocks go first: their panels are children of the page. The filter goes before the
// base window frees the controls it watches, whose last events must not reach this window
// (the block editors' filter goes with their part, before the base window as well).
TEdytorStrony::~TEdytorStrony() {
    fBloki.reset();
    delete fFiltr;
}

// The pointers lead to the editor's own copies and stay valid only until the next UstawDane or the
// end of the window. A receiver that wants to keep the data must copy it.
TKopieEdytoraStrony TEdytorStrony::Kopie() const {
    return {Szablony.get(), ParamWydruku.get(), Nazwy.get(), PoziomyCenT.get(), PoziomyCenI.get()};
}

// ---- Building the window

void TEdytorStrony::FormCreate() {
    TBusyCursorScope zajety;
    SetCaption("Edycja wyglądu wydruku ..."_cp);
    hb->SetHelpButton(false);
    hb->SetTextAccept("&Zapisz");
    hb->SetTextCancel("&Anuluj");
    // Created before the panels, which install it as they are built.
    fFiltr = new TFiltr(*this);
    BudujPasekProjektanta();
    BudujPasekGorny();

    Panel3 = new TPanelEx(pFrame);
    Panel3->setObjectName("Panel3");
    Panel3->SetBevelOuter(bvNone);
    Panel3->SetColor(clBtnShadow);
    SetAlign(Panel3, alClient);
    Panel3->installEventFilter(fFiltr);

    pTlo = new TPanelEx(Panel3);
    pTlo->setObjectName("pTlo");
    pTlo->SetBevelOuter(bvNone);
    pTlo->SetColor(0xE0E0E0);
    // Without tracking, Qt sends move events only while a button is held.
    pTlo->setMouseTracking(true);
    pTlo->setCursor(Qt::IBeamCursor);
    // Clearing `domyslnie` leaves the whole background to RysujTlo.
    pTlo->OnBeforePaint = [this](QObject*, QPainter& p, bool& domyslnie) {
        domyslnie = false;
        bloki_.RysujTlo(p);
    };
    pTlo->installEventFilter(fFiltr);

    ScrollBar = new QScrollBar(Qt::Vertical, Panel3);
    ScrollBar->setObjectName("ScrollBar");
    ScrollBar->setSingleStep(20);
    ScrollBar->setPageStep(300);
    // The page is one tall panel inside Panel3, and scrolling moves it up by the bar's value. The
    // block bar is placed again because the blocks moved with the page.
    QObject::connect(ScrollBar, &QScrollBar::valueChanged, this, [this](int v) {
        pTlo->move(pTlo->x(), -v);
        UstawBelke();
    });

    // The parts take these controls as pointers, so the page, the scroll bar, the filter and the
    // font bar must all exist by now.
    const TKontrolkiStrony strona{Panel3, pTlo, ScrollBar, fFiltr};
    bloki_.Zbuduj(strona);
    zakres_.Zbuduj(pTlo, ScrollBar);
    wstaw_.Zbuduj(Panel3);
    edytor_.Zbuduj(strona, {ToolBarTop, cbFontNames, cbFontSize});

    // Equal minimum and maximum fix the width; only the height can change.
    SetMinWidth(kSzerokoscOkna);
    SetMaxWidth(kSzerokoscOkna);
    SetMinHeight(400);
    // The window is centred across the client area: 1920 wide gives a left offset of (1920 - 780)
    // / 2 = 570. Without a known area it starts at the origin, 560 high.
    const QRect obszar = ClientArea();
    if (!obszar.isEmpty())
        SetBounds(obszar.x() + (obszar.width() - kSzerokoscOkna) / 2, obszar.y() + 30, kSzerokoscOkna,
                  obszar.height() - 30);
    else SetBounds(0, 0, kSzerokoscOkna, 560);
    TLurForm* korzen = RootForm();
    // A window that is its own root has nothing to be placed inside, so it passes null.
    PlaceInside(korzen != this ? korzen : nullptr, 30);
}

void TEdytorStrony::BudujPasekGorny() {
    pGora = new TPanelEx(pFrame);
    pGora->setObjectName("pGora");
    pGora->resize(pGora->width(), 34);
    SetAlign(pGora, alTop);
    btnWstaw = new TLurBtn(pGora);
    btnWstaw->setObjectName("btnWstaw");
    btnWstaw->SetTyp(sbF4);
    btnWstaw->SetOpis("Wstaw blok");
    btnWstaw->setToolTip(ToQ("Wstawienie nowego bloku z wybranymi danymi z kosztorysu"));
    btnWstaw->setGeometry(4, 3, 120, 28);
    btnWstaw->OnClick = [this](QObject*) { Wstaw(); };

    // The font bar of the block editors; shown only while one is open.
    ToolBarTop = new TPanelEx(pFrame);
    ToolBarTop->setObjectName("ToolBarTop");
    ToolBarTop->resize(ToolBarTop->width(), 28);
    SetAlign(ToolBarTop, alTop);
    cbFontNames = new QComboBox(ToolBarTop);
    cbFontNames->setObjectName("cbFontNames");
    cbFontNames->setGeometry(4, 3, 200, 22);
    cbFontSize = new QComboBox(ToolBarTop);
    cbFontSize->setObjectName("cbFontSize");
    cbFontSize->setGeometry(208, 3, 56, 22);
    ToolBarTop->hide();
}

void TEdytorStrony::BudujPasekProjektanta() {
    pButtons = new TPanelEx(pFrame);
    pButtons->setObjectName("pButtons");
    pButtons->resize(pButtons->width(), 32);
    SetAlign(pButtons, alTop);
    int x = 4;
    // Makes one button and moves `x` past it with a gap of 4: the first, 168 wide at 4, puts the
    // next at 176. The action is copied into the handler because the handler outlives this method.
    auto przycisk = [&](const char* nazwa, const std::string& opis, int szer, auto akcja) {
        auto* b = new TLurBtn(pButtons);
        b->setObjectName(nazwa);
        b->SetMargines(-2);
        b->SetOpis(opis);
        b->setGeometry(x, 4, szer, 24);
        b->OnClick = [akcja](QObject*) { akcja(); };
        x += szer + 4;
        return b;
    };
    btnDomyslne = przycisk("btnDomyslne", "Domyslne opisy i zakresy", 168, [this] { Domyslne(); });
    btnWyczysc = przycisk("btnWyczysc", "Usuń wszystkie bloki"_cp, 140, [this] { WyczyscBloki(); });
    auto* lbl = new QLabel(ToQ("Wspólna czcionka:"_cp), pButtons);
    lbl->setGeometry(x, 8, 104, 16);
    x += 106;
    cbFontNames2 = new QComboBox(pButtons);
    cbFontNames2->setObjectName("cbFontNames2");
    cbFontNames2->setGeometry(x, 5, 170, 22);
    // textActivated comes only from the user's choice, so filling the list or clearing its
    // selection in FormInit does not change the blocks' font.
    QObject::connect(cbFontNames2, &QComboBox::textActivated, this,
                     [this](const QString& t) { WspolnaCzcionka(FromQ(t)); });
    x += 174;
    btnWczytaj = przycisk("btnWczytaj", "Wczytaj wzorzec...", 128, [this] { WczytajWzorzec(); });
    // Stays hidden until PokazNarzedzia shows it.
    pButtons->hide();
}

void TEdytorStrony::FormInit() {
    for (int r = 6; r <= 36; ++r) cbFontSize->addItem(QString::number(r));
    UlozStrone();
    UstawKontrolki();
    update();
    QStringList czcionki;
    GetFontNames(czcionki);
    czcionki.sort();
    cbFontNames->addItems(czcionki);
    cbFontNames2->addItems(czcionki);
    // Filling an empty combo box selects its first entry; -1 clears that, so no common font seems
    // to be chosen.
    cbFontNames2->setCurrentIndex(-1);
    fBloki->OdswiezPanele(nullptr);
}

void TEdytorStrony::UlozStrone() {
    const TKontrolkiWstawiania& wst = wstaw_.Kontrolki();
    if (!wst.pPola) return;  // a resize while the window is still being built
    const int h = Panel3->height();
    const int w = Panel3->width() - kSzerokoscPaska;
    ScrollBar->setGeometry(w, 0, kSzerokoscPaska, h);
    // The page is five panel heights tall and the range covers four, so the end shows exactly its
    // last part: with h = 500 the page is 2500 high and at most 2000 is scrolled away.
    ScrollBar->setRange(0, 4 * h);
    // The horizontal place is kept, because PrzesunStrone sets it; the vertical one follows the
    // scroll bar.
    pTlo->setGeometry(pTlo->x(), -ScrollBar->value(), w, 5 * h);
    wst.pPola->resize(wst.pPola->width(), h);
    UlozPrzyciskiWstawiania(!wst.cblZakres->isHidden() ? RodzajWcisniety() : -1);
    ScrollBar->raise();
    UstawBelke();
}

int TEdytorStrony::SzerokoscStrony() const { return pTlo->width(); }

bool TEdytorStrony::Wstawianie() const { return wstaw_.Otwarty(); }

// Covers both the block editors and the row list; code that concerns only the former asks edytor_
// directly.
bool TEdytorStrony::Edycja() const { return edytor_.Otwarty() || zakres_.Otwarty(); }

// ---- Loading

void TEdytorStrony::UstawDane(TWermatSzablony& zbior, recSzablon& szablon, TPoziomyCen* poziomyI, TPoziomyCen* poziomyT,
                              TNazwyKoszt* nazwy, TParamWydruku* param, TUchwytKosztorysu kosztorys) {
    TLockUpdateScope<TEdytorStrony> blokada(*this);
    TBusyCursorScope zajety;
    // Without a handle from the caller, the estimate of the template set is used. It may still be
    // null, and the copies below are then made without one.
    fWermat = kosztorys ? std::move(kosztorys) : TUchwytKosztorysu::Staly(zbior.Kosztorys());
    TWermat2* k = fWermat.Wskaznik();
    if (k) {
        // Parts the caller passed win; the estimate's own fill in only those left null.
        if (!poziomyI) poziomyI = &k->PoziomyCenI();
        if (!poziomyT) poziomyT = &k->PoziomyCenT();
        if (!nazwy) nazwy = &k->Nazwy();
        if (!param) param = &k->ParamWydruku();
    }
    // Editing works on copies, so the caller's objects stay untouched. A part found neither in the
    // arguments nor in the estimate starts as a new default object.
    ParamWydruku = param ? TParamWydruku::CreateKopia(k, *param) : std::make_unique<TParamWydruku>(k);
    Nazwy = nazwy ? TNazwyKoszt::CreateKopia(k, *nazwy) : std::make_unique<TNazwyKoszt>(k);
    PoziomyCenT = poziomyT ? poziomyT->CreateKopia(k) : std::make_unique<TPoziomyCenT>(k);
    PoziomyCenI = poziomyI ? poziomyI->CreateKopia(k) : std::make_unique<TPoziomyCenI>(k);
    // The blocks hold plain pointers to these copies. They must be set again at each load, because
    // the assignments above have just destroyed the former ones.
    fBloki->Wermat = k;
    fBloki->Param = ParamWydruku.get();
    fBloki->Nazwy = Nazwy.get();
    fBloki->PoziomyT = PoziomyCenT.get();
    fBloki->PoziomyI = PoziomyCenI.get();
    Szablony.reset();
    Szablony = TWermatSzablony::CreateKopia(k, zbior);

    fMaskaPoziomow = MaskaPoziomowSzablonu(szablon);
    fMaskaWartosci = MaskaWartosciSzablonu(szablon);
    fBloki->WierszePoziomow = fMaskaPoziomow;
    fBloki->WierszeWartosci = fMaskaWartosci;
    KopiujSzablon(szablon, *fSzablon);
    fBloki->TypSzablonu = fSzablon->Typ;
    // Needs the copied template and the pointers set above. It works the masks out again from the
    // copy, and only then can MaskiDoBlokow hand them to the blocks it has loaded.
    PokazStrone();
    MaskiDoBlokow();
    fBloki->OdswiezPanele(nullptr);
    UstawKontrolki();
}

// Gives the current masks to each block of the two kinds; blocks of other kinds are left alone.
void TEdytorStrony::MaskiDoBlokow() {
    for (int i = 0; i < fBloki->Ilosc(); ++i) {
        recBlok& b = fBloki->Blok(i);
        if (b.Rodzaj == kBlokPoziomy) b.WierszeBloku = fMaskaPoziomow;
        if (b.Rodzaj == kBlokWartosci) b.WartosciBloku = fMaskaWartosci;
    }
}

// ---- The insert panel's requests

void TEdytorStrony::Wstaw() {
    // The button's enabled state, kept by UstawKontrolki, is the one test of whether inserting is
    // allowed, so calls that do not come from the button obey it too.
    if (btnWstaw->isEnabled()) wstaw_.Otworz();
}

bool TEdytorStrony::PrzedmiarWstawiania() const { return fWermat && fWermat->getTrybPrzedmiar(); }

// Without an estimate this answers true, while PrzedmiarWstawiania answers false.
bool TEdytorStrony::StronaTWstawiania() const { return !fWermat || fWermat->JestT(); }

void TEdytorStrony::ZmienMaskePoziomow(std::uint16_t maska) {
    fMaskaPoziomow = maska;
    // A page without such a block keeps the mask only in the field.
    if (recBlok* b = fBloki->BlokRodzaju(kBlokPoziomy)) b->WierszeBloku = fMaskaPoziomow;
}

void TEdytorStrony::ZmienMaskeWartosci(std::uint8_t maska) {
    fMaskaWartosci = maska;
    if (recBlok* b = fBloki->BlokRodzaju(kBlokWartosci)) b->WartosciBloku = fMaskaWartosci;
}

// Moves the page sideways only; its height belongs to the scroll bar.
void TEdytorStrony::PrzesunStrone(int x) { pTlo->move(x, pTlo->y()); }

// ---- The designer tools' requests

void TEdytorStrony::PokazNarzedzia() {
    pButtons->show();
    UlozPrzyciskiWstawiania(!wstaw_.Kontrolki().cblZakres->isHidden() ? RodzajWcisniety() : -1);
    WlaczPrzyciski();
    UstawBelke();
}

void TEdytorStrony::UstawMaski(std::uint16_t poziomy, std::uint8_t wartosci) {
    fMaskaPoziomow = poziomy;
    fMaskaWartosci = wartosci;
    fBloki->WierszePoziomow = fMaskaPoziomow;
    fBloki->WierszeWartosci = fMaskaWartosci;
}

void TEdytorStrony::PrzebudujStrone() {
    // The blocks are saved first because PokazStrone loads them again from the template; in the
    // other order the changes made on the page would be lost.
    ZapiszBloki();
    PokazStrone();
}

void TEdytorStrony::UsunBlokiStrony() {
    // The bar is hidden and bloki_ is told before the blocks are cleared, while they still exist.
    UkryjBelkeBlokow();
    bloki_.Zapomnij();
    fBloki->Wyczysc();
    WlaczPrzyciski();
    pTlo->update();
}

void TEdytorStrony::CzcionkaPaska(const std::string& nazwa) { cbFontNames->setCurrentText(ToQ(nazwa)); }

void TEdytorStrony::PoWczytaniuWzorca() {
    PokazStrone();
    // Has to follow PokazStrone, which sets the masks from the template just loaded.
    MaskiDoBlokow();
    WlaczPrzyciski();
    Zmiana();
}

// Rebuilds the page from the template in passes: load the blocks, make and draw a hidden panel for
// each, stack them by their real heights, then show them all. Updates are locked meanwhile.
void TEdytorStrony::PokazStrone() {
    TLockUpdateScope<TEdytorStrony> blokada(*this);
    UkryjBelkeBlokow();
    fBloki->Wczytaj();
    fMaskaPoziomow = MaskaPoziomowSzablonu(*fSzablon);
    fMaskaWartosci = MaskaWartosciSzablonu(*fSzablon);
    fBloki->WierszePoziomow = fMaskaPoziomow;
    fBloki->WierszeWartosci = fMaskaWartosci;
    TBusyCursorScope zajety;
    for (int i = 0; i < fBloki->Ilosc(); ++i) {
        recBlok& b = fBloki->Blok(i);
        const TProstokat& r = b.Prostokat;
        TPanelEx* p = bloki_.NowyPanel(b, {r.Left, r.Top, r.Szerokosc(), r.Wysokosc()});
        fBloki->Rysuj(&b, false);
        b.BrakDanychBloku = false;
        fBloki->OdznaczWszystkie();
        // The panel gets its size after drawing, from the block's own fields; the stored rectangle
        // only served to create it.
        p->resize(b.Szerokosc, b.Wysokosc);
    }
    fBloki->UstalProstokaty();
    fBloki->UlozPionowo();
    // Stacking changed the rectangles in the block data, so they are put back on the panels before
    // collisions are removed.
    for (int i = 0; i < fBloki->Ilosc(); ++i) {
        const TProstokat& r = fBloki->Blok(i).Prostokat;
        if (TPanelEx* p = PanelBloku(fBloki->Blok(i))) p->setGeometry(r.Left, r.Top, r.Szerokosc(), r.Wysokosc());
    }
    fBloki->UsunKolizje();
    // Panels are shown only when every one has its place.
    for (int i = 0; i < fBloki->Ilosc(); ++i)
        if (TPanelEx* p = PanelBloku(fBloki->Blok(i))) p->show();
    bloki_.Zapomnij();
    WlaczPrzyciski();
    fBloki->OdswiezPanele(nullptr);
    pTlo->setCursor(Qt::IBeamCursor);
    UstawKontrolki();
    SetCaption(TytulEdytora(fSzablon->Typ));
}

// ---- Saving and cancelling

void TEdytorStrony::ZapiszBloki() {
    fBloki->UstalProstokaty();
    fBloki->Zapisz();
}

// Copies the working template into the matching entry of the set and marks it as the user's own.
// OnZapisz runs last, so its receiver finds everything in place. The window is not closed here,
// which lets FormCloseQuery use this too.
void TEdytorStrony::Zatwierdz() {
    ZapiszBloki();
    recSzablon& cel = Szablony->PobierzSzablon(fSzablon->Przedmiar, fSzablon->Tradycyjny, fSzablon->Typ);
    KopiujSzablon(*fSzablon, cel);
    cel.Wlasny = true;
    if (OnZapisz) OnZapisz(this);
}

void TEdytorStrony::Zamknij() {
    // Set before close(), so that FormCloseQuery lets the window go without asking and FormKeyDown
    // leaves the controls alone afterwards.
    fZamykanie = true;
    UkryjBelkeBlokow();
    fBloki->Wyczysc();
    close();
}

void TEdytorStrony::Zapisz() {
    UkryjBelkeBlokow();
    // Changing the value runs the scroll handler, which brings the page back to its top.
    ScrollBar->setValue(0);
    // A block editor or the row list takes Zapisz as its own OK.
    if (zakres_.Otwarty()) {
        ZatwierdzZakres();
        return;
    }
    if (edytor_.Otwarty()) {
        ZatwierdzBlok();
        return;
    }
    Zatwierdz();
    Zamknij();
}

void TEdytorStrony::Anuluj() {
    // Closes one layer per call: the row list first, then the block's editor, and only with
    // neither open the window itself.
    if (zakres_.Otwarty()) {
        AnulujZakres();
        return;
    }
    if (edytor_.Otwarty()) {
        AnulujBlok();
        return;
    }
    if (fZmieniony) {
        const int r = PokazOkienko("Zapisać ?"_cp, "Dane zostały zmienione.\rCzy zapisać zmiany?"_cp, mbQuestion,
                                   mbTak | mbNie | mbAnuluj);
        if (r == mrTak) {
            // Neither the list nor an editor is open at this point, so Zapisz goes on to save the
            // template and close the window.
            Zapisz();
            return;
        }
        // An answer other than yes or no keeps the window open with its changes.
        if (r != mrNie) return;
    }
    Zamknij();
}

// Closing by the caption's button or with the program asks as Anuluj does, so a changed
// template is not dropped without a word.
bool TEdytorStrony::FormCloseQuery() {
    // Nothing is asked when the editor closes itself, when nothing changed, or when no data was
    // ever loaded.
    if (fZamykanie || !fZmieniony || !Szablony) return true;
    const int r = PokazOkienko("Zapisać ?"_cp, "Dane zostały zmienione.\rCzy zapisać zmiany?"_cp, mbQuestion,
                               mbTak | mbNie | mbAnuluj);
    // Only Zatwierdz is called, since the window is already closing and Zapisz would call close()
    // again.
    if (r == mrTak) Zatwierdz();
    return r == mrTak || r == mrNie;
}

// ---- Keys and the controls' state

void TEdytorStrony::FormKeyDown(int& key, TShiftState shift) {
    const bool bezModyfikatorow = !(shift & (ssShift | ssAlt | ssCtrl));
    if (key == Qt::Key_F12 && (shift & ssCtrl)) {
        TrybProjektanta();
        key = 0;
    } else if (Wstawianie() && wstaw_.Klawisz(key, shift, QApplication::focusWidget())) {
        key = 0;
    } else if (QAbstractButton* b = shift == ssAlt ? PrzyciskLitery(key) : nullptr) {
        key = 0;
        b->click();
    } else if (bezModyfikatorow) {
        switch (key) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (KlawiszEnter()) key = 0;
                break;
            case Qt::Key_Escape:
                if (KlawiszEscape()) key = 0;
                break;
            case Qt::Key_F4:
                if (edytor_.Otwarty()) break;  // the CPV fields take it for their browser
                btnWstaw->PerformClick();
                key = 0;
                break;
            case Qt::Key_Delete:
                // As its button, Delete rests while the insert panel is open.
                if (fBloki->Zaznaczony() && !edytor_.Otwarty() && !Wstawianie()) {
                    Usun();
                    key = 0;
                }
                break;
            case Qt::Key_Tab:
                if (TabPoBlokach(QApplication::focusWidget())) {
                    NastepnyBlok();
                    key = 0;
                }
                break;
            default: break;
        }
    }
    if (key != 0) TLurForm::FormKeyDown(key, shift);
    // A command may have closed the window, whose controls must then not be touched.
    if (!Destroying() && !fZamykanie) UstawKontrolki();
}

// The main window holds the buttons of every open window, and the letters of the page
// editor's bars are taken elsewhere too ("&Zakres" shares Z with "&Zapisz", "&Edytuj" and
// "&Anuluj" with the estimate's windows): the editor claims the letters of its own bars.
QAbstractButton* TEdytorStrony::PrzyciskLitery(int key) const {
    // Alt with the key is compared with each button's mnemonic: "&Zakres" answers to Alt+Z. Hidden
    // and disabled buttons do not count, so their letters stay free for others.
    const QKeySequence litera(Qt::ALT | Qt::Key(key));
    const QWidget* paski[] = {bloki_.Kontrolki().PanelButtons, edytor_.Kontrolki().pButtonsEdit};
    for (const QWidget* pasek : paski)
        for (QAbstractButton* b : pasek->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == litera) return b;
    return nullptr;
}

// Only tells whether FormKeyDown would find a button for the key; nothing is clicked.
bool TEdytorStrony::KlawiszOkna(int key, TShiftState shift) const {
    return shift == ssAlt && PrzyciskLitery(key) != nullptr;
}

// Tab walks the blocks from a block, the page or the window itself; in every other control
// (the fields of an editor, the lists and buttons) it keeps moving the focus.
bool TEdytorStrony::TabPoBlokach(QWidget* fokus) {
    return BlokPanelu(fokus) || fokus == this || fokus == pTlo || fokus == Panel3;
}

// Enter; true when taken here.
bool TEdytorStrony::KlawiszEnter() {
    if (edytor_.Otwarty()) return edytor_.KlawiszEnter();
    // The row list's OK, then the selected block's editor; the hint bar then shows no Zapisz,
    // so the key ends here either way.
    bool wziety = false;
    if (zakres_.Otwarty()) {
        ZatwierdzZakres();
        wziety = true;
    }
    // The list is tested again because ZatwierdzZakres may have left it open, and the block's
    // editor must not open over it.
    if (fBloki->Zaznaczony() && !zakres_.Otwarty()) {
        Edytuj();
        wziety = true;
    }
    return wziety;
}

// Escape closes the insert panel, else the row list, else the block's editor (not while the
// description list is open); true when taken here.
bool TEdytorStrony::KlawiszEscape() {
    if (Wstawianie()) {
        ZamknijWstawianie();
        FokusNaBloku();
    } else if (zakres_.Otwarty()) AnulujZakres();
    else if (edytor_.Otwarty() && !edytor_.ListaOtwarta()) AnulujBlok();
    else return false;
    return true;
}

// Without a selected block, or when that block has no panel, the focus goes to the page.
void TEdytorStrony::FokusNaBloku() {
    if (recBlok* b = fBloki->Zaznaczony())
        if (TPanelEx* p = bloki_.PanelBloku(*b)) return p->setFocus(Qt::OtherFocusReason);
    bloki_.FokusNaStronie();
}

// Works out every control's state afresh from what is open now, so it can be called after any
// change, in any order.
void TEdytorStrony::UstawKontrolki() {
    const bool edytor = edytor_.Otwarty();
    const bool edycja = Edycja();
    // Editing and inserting exclude each other. The panel is closed before its state is read
    // below, or the controls would be set for a panel that has just gone.
    if (edycja && Wstawianie()) ZamknijWstawianie();
    const bool wstawianie = Wstawianie();
    btnWstaw->setEnabled(!edycja && !Blocked() && !wstawianie && wstaw_.Mozliwe());
    const TKontrolkiBlokow& belka = bloki_.Kontrolki();
    belka.btnEdytuj->setEnabled(!wstawianie);
    belka.btnZakres->setEnabled(!wstawianie);
    belka.btnUsun->setEnabled(!wstawianie);
    cbFontNames2->setEnabled(!edytor);
    // The page must stay still under an open editor; this also stops the filter from sending the
    // wheel to the bar.
    ScrollBar->setEnabled(!edycja);
    ToolBarTop->setVisible(edytor);
    const bool przyciski = !edycja && !wstawianie;
    hb->SetTextAccept(przyciski ? "&Zapisz" : "");
    hb->SetTextCancel(przyciski ? "&Anuluj" : "");
    // While inserting, the hint explains how; with a block editor open the present text is left
    // alone; otherwise it is cleared and the editor's list hidden.
    if (wstawianie) hb->SetTextCenter(std::string(kPodpowiedzWstawiania));
    else if (!edytor) {
        hb->SetTextCenter({});
        edytor_.UkryjListe();
    }
}

void TEdytorStrony::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    // The window can become active before its parts are built, and UstawKontrolki needs their
    // controls.
    if (Active() && !Blocked() && wstaw_.Kontrolki().pPola) UstawKontrolki();
}

// ---- The parts' requests

QWidget* TEdytorStrony::EdytorBlokow() const { return edytor_.PanelEdytora(); }

bool TEdytorStrony::ListaCzcionekRozwinieta() const { return cbFontNames2->view()->isVisible(); }

// Besides answering whether editing is on, it places the edit buttons when a block editor is open.
bool TEdytorStrony::BelkaEdycji() {
    if (edytor_.Otwarty()) edytor_.PolozPrzyciskiEdycji();
    return Edycja();
}

void TEdytorStrony::ZwolnijRodzaj(int rodzaj) { PrzyciskRodzaju(rodzaj)->SetDown(false); }

void TEdytorStrony::UkryjBelkeBlokow() { bloki_.Kontrolki().PanelButtons->hide(); }

void TEdytorStrony::WczytajRodzaj(int rodzaj) {
    // The second part is asked only if the first does not know the kind; if neither does, the
    // exception stops the edit.
    if (!teksty_.Wczytaj(rodzaj) && !poziomy_.Wczytaj(rodzaj)) throw Exception("brak edytora bloku");
}

// The row list goes before the block editor, the same order as in Zapisz and Anuluj.
void TEdytorStrony::OkEdycji() { zakres_.Otwarty() ? ZatwierdzZakres() : ZatwierdzBlok(); }

void TEdytorStrony::AnulujEdycji() { zakres_.Otwarty() ? AnulujZakres() : AnulujBlok(); }

// ---- Registration

void RejestrujOknaEdytoraStrony() {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        // The pointer form of any_cast gives null for a request of another type, so wrong and
        // incomplete requests end in the same exception.
        const auto* d = std::any_cast<TZadanieEdytoraStrony>(&z.Dane);
        if (!d || !d->Szablony || !d->Szablon) throw Exception("TEdytorStrony - brak wzorca do edycji");
        auto* f = TLurForm::Create<TEdytorStrony>(z.Zrodlo);
        // The callback is copied into the handler, because `d` points into the request, which need
        // not outlive this call.
        f->UstawOnZapisz([f, zapisz = d->OnZapisz](QObject*) {
            if (zapisz) zapisz(f->Kopie());
        });
        // Deletes the window if showing or filling it throws; once it is filled, the guard is
        // dismissed and the caller gets the window.
        auto zwolnij = qScopeGuard([f] { delete f; });
        f->ShowNow();
        f->UstawDane(*d->Szablony, *d->Szablon, d->PoziomyCenI, d->PoziomyCenT, d->Nazwy, d->ParamWydruku,
                     d->Kosztorys);
        zwolnij.dismiss();
        return f;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TEdytorStrony*>(f) != nullptr; };
    WindowFactory().Zarejestruj("TEdytorStrony", k);
}

}  // namespace lurax
