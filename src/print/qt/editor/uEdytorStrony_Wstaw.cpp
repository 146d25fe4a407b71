// The page editor's insert panel: its buttons (one per kind, "at most one" kinds disabled
// while on the page), the row list under the price levels, values and signatures buttons,
// and the kind and rows a click on the page places.
#include "print/qt/editor/uEdytorStrony_Wstaw.h"

#include "core/CpLiteral.h"
#include "print/BlokiDanych.h"
#include "print/EdytorStrony.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/uLurForm.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclText.h"

#include <QLabel>
#include <QPainter>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace lurax {

namespace {

// The buttons are made 12 pixels narrower than this, 212, and stand at x 6, which leaves 6 on each
// side. Otworz also moves the page by the panel's width.
constexpr int kSzerokoscPanelu = 224;
constexpr int kWysokoscPrzycisku = 24;

bool MaListe(int rodzaj) { return rodzaj == kBlokPoziomy || rodzaj == kBlokWartosci || rodzaj == kBlokPodpis; }

// The kinds whose buttons keep "Wstaw blok" useful.
bool Danych(int rodzaj) { return rodzaj != kBlokStempel && rodzaj != kBlokMiejsce; }

}  // namespace

// Must run once, before the other methods use the controls: a second run would append a second set
// of buttons, and those past the end of RodzajeWstawiane() would have no kind.
void TEdytorStronyWstaw::Zbuduj(QWidget* obszar) {
    k_.pPola = new TPanelEx(obszar);
    k_.pPola->setObjectName("k_.pPola");
    k_.pPola->resize(kSzerokoscPanelu, 400);
    k_.pPola->hide();
    przewijanie_ = new QScrollArea(k_.pPola);
    przewijanie_->setFrameShape(QFrame::NoFrame);
    przewijanie_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // UlozPrzyciski sizes stos_ itself from the buttons and the row list, so the scroll area must
    // not stretch it.
    przewijanie_->setWidgetResizable(false);
    stos_ = new QWidget;
    przewijanie_->setWidget(stos_);
    for (const TRodzajWstawiany& r : RodzajeWstawiane()) {
        auto* b = new TLurBtn(stos_);
        b->setObjectName(QString::fromLatin1(r.Nazwa.data(), static_cast<int>(r.Nazwa.size())));
        b->SetMargines(4);
        b->SetOpis(std::string(r.Opis));
        if (!r.Podpowiedz.empty()) b->setToolTip(ToQ(r.Podpowiedz));
        b->resize(kSzerokoscPanelu - 12, kWysokoscPrzycisku);
        // The kind is copied so that the click handler holds a plain number. The handler also
        // holds `this`, so the panel object has to outlive its buttons.
        const int rodzaj = r.Rodzaj;
        b->OnClick = [this, rodzaj](QObject*) { Przycisk(rodzaj); };
        // Walked by the keyboard (the panel's keys move the focus): the button with the
        // keyboard shows a dotted frame.
        b->setFocusPolicy(Qt::TabFocus);
        // drawRect with a 1 pixel pen reaches one pixel past the rectangle's width and height,
        // hence -2 against +1. For a 212 by 24 rectangle at 0,0 the frame runs from 1 to 210
        // across and 1 to 22 down, one pixel inside each edge.
        b->OnPaint = [b](QObject*, QPainter& p, QRect r) {
            if (!b->hasFocus()) return;
            p.save();
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(1, 1, -2, -2));
            p.restore();
        };
        // Button i belongs to entry i of RodzajeWstawiane(). The lookups both ways, the layout and
        // the enabling rest on this, so no entry may be skipped here; UlozPrzyciski hides the ones
        // not meant for the user.
        k_.Przyciski.push_back(b);
    }
    k_.cblZakres = new QListWidget(stos_);
    k_.cblZakres->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    k_.cblZakres->setObjectName("k_.cblZakres");
    k_.cblZakres->setFont(VclFont("MS Sans Serif", 11));
    k_.cblZakres->hide();
    // itemChanged also fires for changes made by code, so filling and setting the list runs under
    // QSignalBlocker. The check set in WstawTeraz does come through here.
    QObject::connect(k_.cblZakres, &QListWidget::itemChanged, k_.cblZakres, [this] { ZmianaListy(); });
    k_.lblWstaw = new QLabel(
        ToQLinie("Wybierz rodzaj bloku (wyżej), a następnie\r\nkliknij po prawej w wybrane miejsce strony"_cp),
        k_.pPola);
    k_.lblWstaw->setFont(VclFont("MS Sans Serif", 10));
    k_.lblWstaw->resize(kSzerokoscPanelu - 8, 32);
    k_.btnZamknij = new TLurBtn(k_.pPola);
    k_.btnZamknij->setObjectName("k_.btnZamknij");
    k_.btnZamknij->SetMargines(-2);
    k_.btnZamknij->SetOpis("&Zamknij");
    k_.btnZamknij->setToolTip(ToQ("Powrót do edycji (rezygnacja ze wstawiania bloku)"_cp));
    k_.btnZamknij->resize(90, kWysokoscPrzycisku);
    k_.btnZamknij->OnClick = [this](QObject*) { Zamknij(); };
}

TLurBtn* TEdytorStronyWstaw::PrzyciskRodzaju(int rodzaj) const {
    const auto& r = RodzajeWstawiane();
    for (std::size_t i = 0; i < r.size() && i < k_.Przyciski.size(); ++i)
        if (r[i].Rodzaj == rodzaj) return k_.Przyciski[i];
    return nullptr;
}

// Przycisk raises the other buttons before it presses one, so the first one found down is the
// chosen kind; -1 means nothing is chosen.
int TEdytorStronyWstaw::RodzajWcisniety() const {
    const auto& r = RodzajeWstawiane();
    for (std::size_t i = 0; i < k_.Przyciski.size(); ++i)
        if (k_.Przyciski[i]->Down()) return r[i].Rodzaj;
    return -1;
}

// The visible buttons one under another from y 8, the row list right under the pressed one.
// What does not fit above the note at the bottom scrolls.
void TEdytorStronyWstaw::UlozPrzyciski(int zLista) {
    const auto& rodzaje = RodzajeWstawiane();
    // A kind whose list came out empty gets no gap under its button. All rows are taken to be as
    // high as the first: 5 rows of 14 pixels give 5 * 14 + 3 = 73.
    const bool lista = zLista >= 0 && k_.cblZakres->count() > 0;
    const int wysokoscListy = lista ? k_.cblZakres->count() * k_.cblZakres->sizeHintForRow(0) + 3 : 0;
    // The first loop adds up the visible buttons, because the need for a scroll bar must be known
    // before the second loop sets their widths. Ten buttons of 24 with no list give 8 + 4 + 240 =
    // 252.
    int wysokosc = 8 + wysokoscListy + 4;
    for (std::size_t i = 0; i < k_.Przyciski.size(); ++i) {
        const bool widoczny = !rodzaje[i].Projektant || okno_.ProjektantWstawiania();
        k_.Przyciski[i]->setVisible(widoczny);
        if (widoczny) wysokosc += k_.Przyciski[i]->height();
    }
    // The bottom 76 pixels stay free for the note and the close button. In a panel 400 high the
    // scroll area ends at 324, the note starts at 330 and the button at 370; a panel lower than 76
    // gives height 0, not a negative one.
    const QRect obszar(0, 0, k_.pPola->width(), std::max(0, k_.pPola->height() - 76));
    przewijanie_->setGeometry(obszar);
    // Room for the vertical bar is taken off the width when the content is too high; the
    // horizontal bar is switched off, so wider buttons would be cut at the right.
    const int pasek = wysokosc > obszar.height() ? przewijanie_->verticalScrollBar()->sizeHint().width() : 0;
    stos_->resize(obszar.width() - pasek, wysokosc);
    int y = 8;
    for (std::size_t i = 0; i < k_.Przyciski.size(); ++i) {
        TLurBtn* b = k_.Przyciski[i];
        // isVisibleTo asks whether the button would show once the panel does, so the layout also
        // works while the panel itself is still hidden.
        if (!b->isVisibleTo(k_.pPola)) continue;
        b->setGeometry(6, y, stos_->width() - 12, b->height());
        y += b->height();
        if (lista && rodzaje[i].Rodzaj == zLista) {
            k_.cblZakres->setGeometry(6, y, b->width(), wysokoscListy);
            y += wysokoscListy;
        }
    }
    k_.lblWstaw->move(6, k_.pPola->height() - 70);
    k_.btnZamknij->move(k_.pPola->width() - 5 - k_.btnZamknij->width(), k_.pPola->height() - 30);
}

void TEdytorStronyWstaw::Otworz() {
    k_.cblZakres->hide();
    k_.pPola->setGeometry(0, 0, kSzerokoscPanelu, k_.pPola->parentWidget()->height());
    k_.pPola->show();
    k_.pPola->raise();
    okno_.PrzesunStrone(k_.pPola->width());
    // The order matters: the focus goes to a button that is enabled and visible, so WlaczPrzyciski
    // and UlozPrzyciski have to run before FokusNaPanelu, which also scrolls to the button's final
    // place.
    WlaczPrzyciski();
    UlozPrzyciski(-1);
    okno_.OdswiezKontrolki();
    FokusNaPanelu();
}

// ---- The keyboard

int TEdytorStronyWstaw::IndeksPrzycisku(const QWidget* w) const {
    // The pointer is compared and not followed, so null or a foreign widget simply gives -1.
    for (std::size_t i = 0; i < k_.Przyciski.size(); ++i)
        if (k_.Przyciski[i] == w) return static_cast<int>(i);
    return -1;
}

bool TEdytorStronyWstaw::Dostepny(int i) const {
    const TLurBtn* b = k_.Przyciski[static_cast<std::size_t>(i)];
    return b->isVisibleTo(k_.pPola) && b->isEnabled();
}

// The focus to the next button that can be pressed from `od` in the direction of `krok`;
// at the end of the buttons it stays.
void TEdytorStronyWstaw::PrzejdzPrzycisk(int od, int krok) {
    const int n = static_cast<int>(k_.Przyciski.size());
    // `od` itself is not tried, so -1 with step 1 starts at the first button. From 2 with step 1
    // and button 3 disabled, the focus lands on 4. `krok` must not be 0, or the loop would not
    // end.
    for (int i = od + krok; i >= 0 && i < n; i += krok)
        if (Dostepny(i)) {
            TLurBtn* b = k_.Przyciski[static_cast<std::size_t>(i)];
            b->setFocus(Qt::TabFocusReason);
            przewijanie_->ensureWidgetVisible(b);
            return;
        }
}

void TEdytorStronyWstaw::FokusNaPanelu() {
    const int n = static_cast<int>(k_.Przyciski.size());
    // Starting from i - 1 makes PrzejdzPrzycisk try i first, and i is known to be available, so
    // the pressed button itself gets the focus.
    for (int i = 0; i < n; ++i)
        if (Dostepny(i) && k_.Przyciski[static_cast<std::size_t>(i)]->Down()) return PrzejdzPrzycisk(i - 1, 1);
    PrzejdzPrzycisk(-1, 1);
}

// Into the row list under the button that is down, on its first row that can be checked.
void TEdytorStronyWstaw::DoListy() {
    QListWidget* l = k_.cblZakres;
    // A current row is kept, so coming back to the list with Tab continues where the user left it;
    // clearing the list in PokazZakres resets it.
    if (l->currentRow() < 0)
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->flags() & Qt::ItemIsEnabled) {
                l->setCurrentRow(i);
                break;
            }
    l->setFocus(Qt::TabFocusReason);
    przewijanie_->ensureWidgetVisible(l);
}

// Enter: the kind that is down goes onto the page. Signatures with no row checked take the
// row the keyboard stands on.
void TEdytorStronyWstaw::WstawTeraz() {
    const int rodzaj = RodzajWcisniety();
    if (rodzaj < 0) return;
    // Checking the row fires itemChanged, but ZmianaListy ignores signatures, so no mask changes.
    // The check has to be set before WstawZKlawiatury for the row to count among the chosen
    // variants.
    if (rodzaj == kBlokPodpis && WariantyPodpisow().empty())
        if (QListWidgetItem* it = k_.cblZakres->currentItem(); it && (it->flags() & Qt::ItemIsEnabled))
            it->setCheckState(Qt::Checked);
    okno_.WstawZKlawiatury();
}

// Returns true when the key was used up here and false when it is left to others. `fokus` decides
// the case: the row list, one of the buttons, or something outside both.
bool TEdytorStronyWstaw::Klawisz(int key, TShiftState shift, QWidget* fokus) {
    const bool wLiscie = fokus == k_.cblZakres && k_.cblZakres->isVisible();
    const int i = IndeksPrzycisku(fokus);
    // Qt usually reports Shift+Tab as Key_Backtab, but Key_Tab with the shift state is taken as
    // the same step back.
    const bool wstecz = key == Qt::Key_Backtab || (key == Qt::Key_Tab && (shift & ssShift));
    if (shift & (ssAlt | ssCtrl)) return false;
    if (!wLiscie && i < 0) {
        // The keyboard left the panel (a click on the page): the walking keys bring it back.
        const bool chodzi = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Tab || wstecz;
        if (chodzi) FokusNaPanelu();
        return chodzi;
    }
    if (wLiscie) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            WstawTeraz();
            return true;
        }
        if (key != Qt::Key_Tab && !wstecz) return false;  // the arrows and Space are the list's
        // Tab and Shift+Tab both leave the list for the button that is down, the one the list
        // belongs to.
        FokusNaPanelu();
        return true;
    }
    const int rodzaj = RodzajeWstawiane()[static_cast<std::size_t>(i)].Rodzaj;
    TLurBtn* b = k_.Przyciski[static_cast<std::size_t>(i)];
    // Taken before the switch, so Enter below can tell a list that was already open from one that
    // its own Przycisk call has just opened.
    const bool lista = b->Down() && k_.cblZakres->isVisible();
    if (wstecz) {
        PrzejdzPrzycisk(i, -1);
        return true;
    }
    // Stands after the step back, otherwise Shift+Tab would be refused here too.
    if (shift & ssShift) return false;
    switch (key) {
        case Qt::Key_Up: PrzejdzPrzycisk(i, -1); return true;
        case Qt::Key_Down: PrzejdzPrzycisk(i, 1); return true;
        case Qt::Key_Tab:
            if (lista) DoListy();
            else PrzejdzPrzycisk(i, 1);
            return true;
        case Qt::Key_Space: Przycisk(rodzaj); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // On a raised button of a kind with rows, the first Enter presses it, opens the list
            // and moves into it, as `lista` is still false. Enter on that button with its list
            // already open, or on a kind without rows, goes straight to WstawTeraz.
            if (!b->Down()) Przycisk(rodzaj);
            if (b->Down() && MaListe(rodzaj) && k_.cblZakres->isVisible() && !lista) DoListy();
            else WstawTeraz();
            return true;
        default: return false;
    }
}

void TEdytorStronyWstaw::Zamknij() {
    k_.cblZakres->hide();
    k_.pPola->hide();
    okno_.PrzesunStrone(0);
    // With no button down RodzajWcisniety gives -1, so no kind stays chosen after the panel is
    // closed.
    for (TLurBtn* b : k_.Przyciski) b->SetDown(false);
    okno_.OdswiezKontrolki();
}

void TEdytorStronyWstaw::Przycisk(int rodzaj) {
    TLurBtn* przycisk = PrzyciskRodzaju(rodzaj);
    if (!przycisk) return;
    for (TLurBtn* b : k_.Przyciski)
        if (b != przycisk) b->SetDown(false);
    // Pressing the button that is already down raises it, which gives up the choice;
    // PokazZakres(-1) then hides the list and closes the gap under the button.
    przycisk->SetDown(!przycisk->Down());
    PokazZakres(przycisk->Down() && MaListe(rodzaj) ? rodzaj : -1);
}

void TEdytorStronyWstaw::WlaczPrzyciski() {
    const bool przedmiar = okno_.PrzedmiarWstawiania();
    bool jakis = false;
    const auto& rodzaje = RodzajeWstawiane();
    for (std::size_t i = 0; i < k_.Przyciski.size(); ++i) {
        const int r = rodzaje[i].Rodzaj;
        const bool wlaczony = !(rodzaje[i].JedenNaStronie && RodzajNaStronie(okno_.BlokiWstawiania(), r)) &&
                              !(przedmiar && (r == kBlokPoziomy || r == kBlokWartosci));
        k_.Przyciski[i]->setEnabled(wlaczony);
        // A disabled button must not stay down, or RodzajWcisniety would still report a kind that
        // may not be placed now.
        if (!wlaczony) k_.Przyciski[i]->SetDown(false);
        // Kinds refused by Danych do not count: when they are the sole ones still enabled,
        // `mozliwe_` becomes false and an open panel closes.
        jakis = jakis || (wlaczony && Danych(r));
    }
    mozliwe_ = jakis;
    if (!jakis && Otwarty()) Zamknij();
}

// The pointer is tested because the panel may be asked about before Zbuduj has made it.
bool TEdytorStronyWstaw::Otwarty() const { return k_.pPola && k_.pPola->isVisible(); }

// Reads whatever rows the list holds now. For levels and values the same item data are mask bits,
// so the caller has to know that signatures are chosen, as WstawTeraz checks first.
std::vector<int> TEdytorStronyWstaw::WariantyPodpisow() const {
    std::vector<int> warianty;
    for (int i = 0; i < k_.cblZakres->count(); ++i)
        if (k_.cblZakres->item(i)->checkState() == Qt::Checked)
            warianty.push_back(k_.cblZakres->item(i)->data(Qt::UserRole).toInt());
    return warianty;
}

void TEdytorStronyWstaw::ZmianaListy() {
    const int rodzaj = RodzajWcisniety();
    if (rodzaj == kBlokPoziomy) okno_.ZmienMaskePoziomow(MaskaZListyPoziomow(k_.cblZakres));
    else if (rodzaj == kBlokWartosci) okno_.ZmienMaskeWartosci(MaskaZListyWartosci(k_.cblZakres));
}

// ---- Row lists

void TEdytorStronyWstaw::WypelnijListe(QListWidget* lista, int rodzaj) {
    // An item joins the list as soon as it is constructed, so each setting below would fire
    // itemChanged and ZmianaListy would store a mask read from a half-filled list.
    const QSignalBlocker cisza(lista);
    lista->clear();
    const bool stronaT = okno_.StronaTWstawiania();
    for (const TWierszZakresu& w : WierszeZakresu(rodzaj, stronaT)) {
        auto* item = new QListWidgetItem(ToQ(w.Tekst), lista);
        item->setData(Qt::UserRole, static_cast<int>(w.Bit));
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
}

namespace {

// Copies the rows into plain values, so the mask and range functions work without the widget. The
// bit comes back from the item's int into the 16 bits it was stored from.
std::vector<TWierszZakresu> Wiersze(QListWidget* lista) {
    std::vector<TWierszZakresu> w;
    for (int i = 0; i < lista->count(); ++i) {
        const QListWidgetItem* it = lista->item(i);
        w.push_back({FromQ(it->text()), static_cast<std::uint16_t>(it->data(Qt::UserRole).toInt()),
                     it->checkState() == Qt::Checked, (it->flags() & Qt::ItemIsEnabled) != 0});
    }
    return w;
}

}  // namespace

void TEdytorStronyWstaw::UstawListe(QListWidget* lista, int rodzaj) {
    std::vector<TWierszZakresu> w = Wiersze(lista);
    const std::uint16_t maska =
        rodzaj == kBlokPoziomy ? okno_.MaskaPoziomowWstawiania() : okno_.MaskaWartosciWstawiania();
    TBlokiDanych& bloki = okno_.BlokiWstawiania();
    const std::uint16_t dane = rodzaj == kBlokPoziomy ? bloki.MaskaPoziomow() : bloki.MaskaWartosci();
    // Works on the copy; the loop below writes it back by index, so the rows must keep their
    // number and order.
    UstawZakres(w, rodzaj, maska, dane);
    // Without the blocker the first row written back would send a mask mixing new and old checks
    // to the window as if the user had changed it.
    const QSignalBlocker cisza(lista);
    for (int i = 0; i < lista->count(); ++i) {
        QListWidgetItem* it = lista->item(i);
        const TWierszZakresu& r = w[static_cast<std::size_t>(i)];
        it->setFlags(r.Wlaczony ? (Qt::ItemIsUserCheckable | Qt::ItemIsEnabled) : Qt::ItemIsUserCheckable);
        it->setCheckState(r.Zaznaczony ? Qt::Checked : Qt::Unchecked);
    }
}

std::uint16_t TEdytorStronyWstaw::MaskaZListyPoziomow(QListWidget* lista) {
    return MaskaZWierszyPoziomow(Wiersze(lista));
}

std::uint8_t TEdytorStronyWstaw::MaskaZListyWartosci(QListWidget* lista) {
    return MaskaZWierszyWartosci(Wiersze(lista));
}

// The rows are filled before UlozPrzyciski, which computes the list's height from their count.
// UstawListe may come last, since it changes flags and checks but not the number of rows.
void TEdytorStronyWstaw::PokazZakres(int rodzaj) {
    k_.cblZakres->hide();
    {
        const QSignalBlocker cisza(k_.cblZakres);
        // Cleared for kinds without rows too, so no checks of the previous kind remain for
        // WariantyPodpisow to find.
        k_.cblZakres->clear();
    }
    if (MaListe(rodzaj)) WypelnijListe(k_.cblZakres, rodzaj);
    UlozPrzyciski(MaListe(rodzaj) ? rodzaj : -1);
    if (!MaListe(rodzaj)) return;
    k_.cblZakres->show();
    k_.cblZakres->raise();
    UstawListe(k_.cblZakres, rodzaj);
}

}  // namespace lurax
