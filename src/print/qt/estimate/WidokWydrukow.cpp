/*
 * Shows a print run as it grows: pages go to the viewer and each element gets a tab. Page and tab
 * follow each other in both directions, and `wybrana_` holds the accepted tab, which can differ
 * from the one the tab bar draws as current. Marking a tab after a page move is done with the
 * bar's signals blocked, or the two would drive each other in a circle. A run calls `Start`, then
 * `NowaStrona` for each element and page, then `Stop`. The page and zoom panels belong to the
 * window and are optional, so their labels and arrows may be null.
 */
#include "print/qt/estimate/WidokWydrukow.h"

#include "core/CpLiteral.h"
#include "engine/WermatMgr.h"
#include "print/qt/EmfViewer.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <cstdio>

namespace lurax {

int TZrodloMenedzera::WydrukiIlosc() const { return m_.WydrukiIlosc(); }
int TZrodloMenedzera::WydrukiRodzaj(int i) const { return m_.WydrukiRodzaj(i); }
int TZrodloMenedzera::WydrukiStrona(int i) const { return m_.WydrukiStrona(i); }
std::string TZrodloMenedzera::WydrukiOpis(int i) const {
    std::string t;
    m_.WydrukiOpis(i, t);
    return t;
}
int TZrodloMenedzera::WydrukNaStronie(int strona) const { return m_.WydrukNaStronie(strona); }

// The order of the names follows the viewer's zoom levels, which `wydPodgladZoom` passes as
// numbers: 2 gives "Szerokość strony". A level outside 0 to 6 gives an empty text.
std::string NazwaZoomu(int poziom) {
    static const std::string nazwy[] = {"Wysokość strony"_cp,  "Widok pośredni"_cp, "Szerokość strony"_cp,
                                        "Szerokość tekstu"_cp, "Powiększenie 1"_cp, "Powiększenie 2"_cp,
                                        "Powiększenie 3"_cp};
    if (poziom < 0 || poziom > 6) return {};
    return nazwy[poziom];
}

TWidokWydrukow::TWidokWydrukow(QWidget* parent)
    : QWidget(parent), powtarzanie_([this](int kierunek) { KrokStrony(kierunek); }) {
    pWydrukiInfo = new QLabel(this);
    pWydrukiInfo->setAlignment(Qt::AlignCenter);
    pWydrukiInfo->setFixedHeight(20);
    SetAlign(pWydrukiInfo, alBottom);
    pWydrukiInfo->hide();
    wydZakladki = new QTabBar(this);
    wydZakladki->setObjectName(QStringLiteral("wydZakladki"));
    wydZakladki->setShape(QTabBar::TriangularSouth);
    wydZakladki->setExpanding(false);
    wydZakladki->setDrawBase(false);
    wydZakladki->setUsesScrollButtons(true);
    // A click on a tab leaves the keyboard where it was, normally on the viewer, the one widget
    // whose keys `eventFilter` reads.
    wydZakladki->setFocusPolicy(Qt::NoFocus);
    wydZakladki->setToolTip(ToQ("Kliknij na dowolnej zakładce, aby szybko przejść do danej strony"_cp));
    SetAlign(wydZakladki, alBottom);
    wydPodglad = new TEmfViewer(this);
    wydPodglad->setObjectName(QStringLiteral("wydPodglad"));
    wydPodglad->SetZoomLevel(TEmfZoomLevel::zoomPageH);
    wydPodglad->SetMarg(1, 5);
    wydPodglad->SetMarg(2, 5);
    wydPodglad->SetMarg(3, 5);
    wydPodglad->SetMarg(4, 10);
    wydPodglad->ShowMarg = false;
    SetAlign(wydPodglad, alClient);
    wydPodglad->installEventFilter(this);
    wydPodglad->OnChange = [this](QObject*) { wydPodgladChange(); };
    wydPodglad->OnMove = [this](QObject*) { wydPodgladMove(); };
    wydPodglad->OnZoom = [this](QObject*) { wydPodgladZoom(); };
    // A refused tab is put back to the last accepted one. Before any was accepted `wybrana_` is -1
    // and there is none to return to, so the bar stays on the refused tab.
    connect(wydZakladki, &QTabBar::currentChanged, this, [this](int n) {
        if (!wydZakladkiChange(n)) ZaznaczBezZmiany(wybrana_);
    });
    // A tab drawn as current before any was chosen takes a click as a change too.
    connect(wydZakladki, &QTabBar::tabBarClicked, this, [this](int n) {
        if (n >= 0 && n == wydZakladki->currentIndex() && n != wybrana_ && !wydZakladkiChange(n))
            ZaznaczBezZmiany(wybrana_);
    });
}

TWidokWydrukow::~TWidokWydrukow() = default;

// Call this once the panels stand in their parent: the layout works only when both share one, and
// the filter installed on it repeats the layout at each resize and show.
void TWidokWydrukow::ZbudujPanele(QWidget* pWydStrona, QWidget* pWydZoom, std::vector<QWidget*> lewe) {
    auto strzalka = [](QWidget* p, Qt::ArrowType t, int x, int y) {
        auto* b = new QToolButton(p);
        b->setArrowType(t);
        b->setGeometry(x, y, 18, 14);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    auto etykieta = [](QWidget* p, const std::string& t, QRect r, Qt::Alignment a) {
        auto* l = new QLabel(ToQ(t), p);
        l->setGeometry(r);
        l->setAlignment(a);
        return l;
    };
    pWydStrona->resize(110, 34);
    etykieta(pWydStrona, "Strona:", {2, 2, 80, 14}, Qt::AlignLeft);
    lblWydStrona = etykieta(pWydStrona, {}, {2, 17, 84, 15}, Qt::AlignLeft);
    lblWydStrona->setObjectName(QStringLiteral("lblWydStrona"));
    bWydStronaUp = strzalka(pWydStrona, Qt::UpArrow, 88, 2);
    bWydStronaDn = strzalka(pWydStrona, Qt::DownArrow, 88, 17);
    pWydZoom->resize(150, 34);
    pWydZoom->setToolTip(
        ToQLinie("Lewy klik na stronie - powiększenie, prawy - pomniejszenie.\r\n"
                 "Klawisze \"+\" i \"-\" działają tak samo."_cp));
    etykieta(pWydZoom, "Rozmiar podglądu:"_cp, {2, 2, 126, 14}, Qt::AlignLeft);
    lblWydZoom = etykieta(pWydZoom, NazwaZoomu(0), {2, 17, 126, 15}, Qt::AlignLeft);
    lblWydZoom->setObjectName(QStringLiteral("lblWydZoom"));
    bWydZoomUp = strzalka(pWydZoom, Qt::UpArrow, 130, 2);
    bWydZoomDn = strzalka(pWydZoom, Qt::DownArrow, 130, 17);
    connect(bWydZoomUp, &QToolButton::clicked, this, [this] { wydPodglad->Powieksz(); });
    connect(bWydZoomDn, &QToolButton::clicked, this, [this] { wydPodglad->Pomniejsz(); });
    for (QToolButton* b : {bWydStronaUp, bWydStronaDn}) {
        // Taken by value into the lambda, because the loop variable is gone by the time an arrow
        // is pressed.
        const int kierunek = b == bWydStronaUp ? -1 : 1;
        // Page arrows use press and release, not click, so `powtarzanie_` knows how long one is
        // held; it turns pages through `KrokStrony`. The release must reach `Pusc` to end the
        // hold.
        connect(b, &QToolButton::pressed, this, [this, kierunek] { powtarzanie_.Nacisnij(kierunek); });
        connect(b, &QToolButton::released, this, [this] { powtarzanie_.Pusc(); });
    }
    pStrona_ = pWydStrona;
    pZoom_ = pWydZoom;
    lewe_.assign(lewe.begin(), lewe.end());
    if (pWydStrona->parentWidget() == pWydZoom->parentWidget() && pWydStrona->parentWidget()) {
        pWydStrona->parentWidget()->installEventFilter(this);
        UlozPanele();
    }
    // The viewer's earlier signals found no labels, so the counter, the zoom name and the arrows
    // are brought up to date here.
    wydPodgladChange();
    wydPodgladZoom();
}

// Places the left controls first, noting in `koniec` how far right the first row is taken, then
// fits the page and zoom panels into the rest. Of the two the zoom panel gives way first. In a
// parent 400 wide the page panel (110) stands at 285 and the zoom panel (150) at 125, so with
// `koniec` 200 the page panel shows and the zoom panel hides.
void TWidokWydrukow::UlozPanele() {
    if (!pStrona_ || !pZoom_) return;
    QWidget* p = pStrona_->parentWidget();
    // The key buttons flow from the left and wrap to a further row rather than hide: their
    // keys act in any width, so each stays in sight. The print-kind list follows the last
    // button on its row and shows where it ends 4 pixels before the panel's right.
    constexpr int kMargines = 3, kOdstepListy = 8;
    int x = 4, y = kMargines, wiersz = 0, koniec = 0;
    for (const QPointer<QWidget>& c : lewe_) {
        // A control destroyed since `ZbudujPanele` has left a null pointer and takes no room.
        if (!c) continue;
        if (qobject_cast<QComboBox*>(c.data())) {
            // Centred on the height of the tallest button so far, so the list has to come after
            // the buttons in `lewe_`: a list 22 high in a row of 28 stands 3 lower.
            c->move(x + kOdstepListy, y + (wiersz - c->height()) / 2);
            const bool miesci = c->x() + c->width() <= p->width() - 4;
            c->setVisible(miesci);
            if (miesci) koniec = std::max(koniec, c->x() + c->width());
            continue;
        }
        // The first button of a row is not wrapped, even when wider than the panel; otherwise it
        // would leave an empty row above it.
        if (x > 4 && x + c->width() > p->width() - 4) {
            x = 4;
            y += wiersz;
        }
        c->move(x, y);
        c->show();
        x += c->width();
        wiersz = std::max(wiersz, c->height());
        // Once a button has wrapped, the first row counts as full to the edge, which hides both
        // panels on the right.
        koniec = std::max(koniec, y == kMargines ? c->x() + c->width() : p->width());
    }
    // Each row counts as high as the tallest button. With buttons 28 high one row needs 3 + 28 + 3
    // = 34; a second starts at y = 31 and makes it 62. Without buttons the page panel's height
    // stands in.
    const int pierwszy = kMargines + (wiersz ? wiersz : pStrona_->height()) + kMargines;
    const int wysokosc = std::max(pierwszy, y + wiersz + kMargines);
    // The resize can bring the panel's resize event back into this method through `eventFilter`.
    // That ends after one pass, because the height depends on the width and the controls, not on
    // the present height. With no left controls the panel keeps the height it was given.
    if (!lewe_.empty() && p->height() != wysokosc) {
        p->resize(p->width(), wysokosc);
        if (QWidget* r = p->parentWidget(); r && r->layout()) r->layout()->invalidate();
    }
    // The page and zoom panels stand at the right of the first row, where it leaves them room.
    const int ys = std::max(0, (pierwszy - pStrona_->height()) / 2);
    pStrona_->move(p->width() - pStrona_->width() - 5, ys);
    pZoom_->move(pStrona_->x() - pZoom_->width() - 10, ys);
    // Kept in a field because `wydPodgladChange` also decides on showing the page panel and must
    // not bring it back where it has no room.
    stronaMiesci_ = pStrona_->x() >= koniec;
    pZoom_->setVisible(stronaMiesci_ && pZoom_->x() >= koniec);
    pStrona_->setVisible(stronaMiesci_ && wydPodglad->IloscStron() > 0);
}

// ---------------------------------------------------------------- the print run

void TWidokWydrukow::Start() {
    pWydrukiInfo->clear();
    {
        // Removing the current tab makes the bar choose another and report it, which would move
        // the viewer through the elements of the old run.
        QSignalBlocker bez(wydZakladki);
        while (wydZakladki->count() > 0) wydZakladki->removeTab(0);
    }
    wybrana_ = -1;
    // The remembered place and the zoom are left alone, so a new run can return to them; `Zamknij`
    // drops both.
    wydPodglad->Wyczysc();
}

void TWidokWydrukow::PokazInfo(const std::string& tekst) {
    pWydrukiInfo->setText(ToQ(tekst));
    // Painted at once, because a run working on this thread may not get back to the event loop for
    // an ordinary update. The label's visibility is not changed here.
    pWydrukiInfo->repaint();
}

// Called with no page when an element starts and then with each of its pages. The pages belong to
// the newest element of the source: with three elements the tab named is number 2.
void TWidokWydrukow::NowaStrona(int element, const std::shared_ptr<const TStronaWydruku>& strona) {
    if (!strona) {
        // The first tab added to an empty bar becomes current and would be reported as a choice.
        // With the signal blocked it is drawn as current while `wybrana_` stays -1.
        QSignalBlocker bez(wydZakladki);
        wydZakladki->addTab(QStringLiteral("..."));
        return;
    }
    // The page goes in before any tab is chosen, so that a jump to the element finds its page in
    // the viewer.
    wydPodglad->DodajStrone(strona);
    if (!zrodlo_) return;
    const int n = zrodlo_->WydrukiIlosc() - 1;
    if (n < 0 || n >= wydZakladki->count()) return;
    wydZakladki->setTabText(n, ToQ(zrodlo_->WydrukiOpis(n)));
    // The view jumps to the calculation once it starts, unless the user looks elsewhere.
    if (wybrana_ < 0 && element == 3 && !wydPodglad->MaPozycje()) WybierzZakladke(n);
    update();
}

// Gives a finished run a marked tab when none was accepted on the way: the one holding the page
// shown, or the first when the source names none. The page does not move.
void TWidokWydrukow::Stop() {
    pWydrukiInfo->hide();
    if (wybrana_ >= 0 || wydPodglad->IloscStron() == 0) return;
    // The page shown stays: a remembered place restored during the run is kept.
    const int n = zrodlo_ ? zrodlo_->WydrukNaStronie(wydPodglad->PageNr()) : -1;
    ZaznaczBezZmiany(n >= 0 && n < wydZakladki->count() ? n : 0);
}

// ---------------------------------------------------------------- viewer and tabs

void TWidokWydrukow::wydPodgladChange() {
    const int n = wydPodglad->IloscStron(), nr = wydPodglad->PageNr();
    if (lblWydStrona) {
        char bufor[32];
        std::snprintf(bufor, sizeof bufor, "%d/%d", nr, n);
        lblWydStrona->setText(QString::fromLatin1(bufor));
        // Hidden while there are no pages, and also when `UlozPanele` found no room.
        lblWydStrona->parentWidget()->setVisible(n > 0 && stronaMiesci_);
    }
    if (bWydStronaUp) bWydStronaUp->setEnabled(nr > 1);
    if (bWydStronaDn) bWydStronaDn->setEnabled(nr < n);
}

// Follows the viewer to another page by marking that page's element. Going through
// `wydZakladkiChange` instead would throw the reader back: page 5 of an element that starts on
// page 3 would turn into page 3.
void TWidokWydrukow::wydPodgladMove() {
    wydPodgladChange();
    if (!zrodlo_ || wydPodglad->IloscStron() == 0) return;
    const int n = zrodlo_->WydrukNaStronie(wydPodglad->PageNr());
    if (n >= 0 && n < wydZakladki->count()) ZaznaczBezZmiany(n);
}

void TWidokWydrukow::wydPodgladZoom() {
    const int z = static_cast<int>(wydPodglad->ZoomLevel());
    if (lblWydZoom) lblWydZoom->setText(ToQ(NazwaZoomu(z)));
    if (bWydZoomUp) bWydZoomUp->setEnabled(z < 6);
    if (bWydZoomDn) bWydZoomDn->setEnabled(z > 0);
}

// Range and first page are checked before anything changes, so a refusal leaves the page and
// `wybrana_` as they were. `wybrana_` is set before the page moves, because the move can come back
// through `wydPodgladMove`.
bool TWidokWydrukow::wydZakladkiChange(int nowa) {
    if (!zrodlo_ || nowa < 0 || nowa >= zrodlo_->WydrukiIlosc()) return false;
    const int p = zrodlo_->WydrukiStrona(nowa);
    if (p == -1) return false;
    wybrana_ = nowa;
    wydPodglad->SetPageNr(p);
    ZaznaczBezZmiany(nowa);  // moving the page may have marked the previous element
    return true;
}

void TWidokWydrukow::WybierzZakladke(int n) {
    if (wydZakladkiChange(n)) ZaznaczBezZmiany(n);
}

// With -1 the bar keeps the tab it draws as current, and just `wybrana_` says that none is chosen.
void TWidokWydrukow::ZaznaczBezZmiany(int n) {
    QSignalBlocker bez(wydZakladki);
    if (n >= 0) wydZakladki->setCurrentIndex(n);
    wybrana_ = n;
}

int TWidokWydrukow::ElementZakladki() const {
    if (!zrodlo_ || wybrana_ < 0 || wybrana_ >= zrodlo_->WydrukiIlosc()) return 0;
    return zrodlo_->WydrukiRodzaj(wybrana_);
}

// This can differ from `ElementZakladki` where one element ends and the next starts on the same
// page: the tab tells what was chosen, the source which element it names for the page.
int TWidokWydrukow::ElementStrony() const {
    if (!zrodlo_ || wydPodglad->IloscStron() == 0) return 0;
    const int n = zrodlo_->WydrukNaStronie(wydPodglad->PageNr());
    return n >= 0 && n < zrodlo_->WydrukiIlosc() ? zrodlo_->WydrukiRodzaj(n) : 0;
}

void TWidokWydrukow::Zamknij() {
    Start();
    wydPodglad->ZapomnijPozycje();
    wydPodglad->SetZoomLevel(TEmfZoomLevel::zoomPageH);
}

// A step past either end is dropped, so an arrow held down on page 1 asks for page 0 and nothing
// happens.
void TWidokWydrukow::KrokStrony(int kierunek) {
    const int nr = wydPodglad->PageNr() + kierunek;
    if (nr >= 1 && nr <= wydPodglad->IloscStron()) wydPodglad->SetPageNr(nr);
}

// ---------------------------------------------------------------- keys

bool TWidokWydrukow::KlawiszPodgladu(int key, Qt::KeyboardModifiers mods) {
    if (!Zakladki) return false;
    // With tabs, each Ctrl key is consumed, also one that does nothing here, so the viewer does
    // not act on it. With no tab chosen Ctrl+PageDown goes from -1 to the first tab.
    if (mods & Qt::ControlModifier) {
        if (key == Qt::Key_PageUp && wybrana_ > 0) WybierzZakladke(wybrana_ - 1);
        if (key == Qt::Key_PageDown && wybrana_ + 1 < wydZakladki->count()) WybierzZakladke(wybrana_ + 1);
        return true;
    }
    // The keypad flag is ignored, since Enter on the numeric keypad carries it and should count as
    // a plain key.
    if ((mods & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_F3:
        case Qt::Key_F4:
        case Qt::Key_F6:
        case Qt::Key_F7:
        case Qt::Key_F9:
        case Qt::Key_F11:
            // The key is consumed even when no handler is set.
            if (OnKlawisz) OnKlawisz(key);
            return true;
        default: return false;
    }
}

bool TWidokWydrukow::eventFilter(QObject* o, QEvent* e) {
    // The panel's event is just observed and goes on to the panel; the null test covers a page
    // panel that has already been destroyed.
    if (pStrona_ && o == pStrona_->parentWidget() && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
        UlozPanele();
    if (o == wydPodglad && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (KlawiszPodgladu(k->key(), k->modifiers())) return true;
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace lurax
