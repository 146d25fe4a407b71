// The R/M/S coefficients dialog.
#include "estimate/dialogs/item/uKosztWspRMS.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Zaokr.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/edit/LurLiczba.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <exception>

namespace lurax {

namespace {

// Geometry in pixels. Each factor field is 52 wide, with its "x" label from 54 to 64, so the next
// one starts 65 further on: the first stands at 118, the second at 183. The window widths are
// built from the same step, so a change here moves both.
constexpr int kWysokoscWiersza = 30;
constexpr int kLewyCzynnik = 118;
constexpr int kKrokCzynnika = 65;
const char* const kLitery[] = {"R", "M", "S"};

}  // namespace

// The accepted coefficients are handed over here, not at the moment of accepting. The focus
// connection goes first, since a focus change while the child fields are torn down would refresh a
// half-destroyed window. OnChange goes next because it captures this, while the object may live on
// with the receiver.
TKosztWspRMS::~TKosztWspRMS() {
    QObject::disconnect(fokus_);
    if (!wsp_) return;
    wsp_->OnChange = nullptr;
    if (!zaakceptowany_ || !OnAkceptacja) return;
    // An exception leaving a destructor would end the program, so it is reported here.
    try {
        OnAkceptacja(std::move(wsp_));
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
    }
}

// The dialog edits its own object, so a cancelled window leaves zrodlo as it was. OnChange is
// attached after the object is made, so making it does not count as a user's change.
void TKosztWspRMS::UstawWspolczynniki(const TWspRMS& zrodlo) {
    wsp_ = TWspRMS::CreateKopia(nullptr, zrodlo);
    wsp_->OnChange = [this](TWspRMS&) { zmieniony_ = true; };
}

void TKosztWspRMS::FormCreate() {
    SetCaption("Współczynniki RMS do pozycji"_cp);
    SetBorderIcons(0);
    SetFixedHeight(200);
    SetMinWidth(4 * kKrokCzynnika + 125);
    SetMaxWidth(4 * kKrokCzynnika + 125);
    hb->SetBtnWidth(80);
    hb->SetHelpButton(false);
    hb->SetTextAccept("&Akceptuj");
    hb->SetAcceptHint("Alt+A");
    hb->SetTextCancel("Anuluj");
    // Coefficients set before the window was created are kept; otherwise editing starts from a
    // default object.
    if (!wsp_) UstawWspolczynniki(TWspRMS(nullptr));
    auto* panel = new TPanelEx(pFrame);
    panel->SetBevelOuter(bvNone);
    SetAlign(panel, alClient);
    panel_ = panel;
    for (int k = 0; k < kRodzaje; ++k) UtworzWiersz(k, 6 + k * kWysokoscWiersza);
    btnF4 = new TLurBtn(panel);
    btnF4->SetTyp(sbF4);
    btnF4->SetOpis("Wymnożenie wartości z kilku czynników"_cp);
    btnF4->setToolTip(ToQ("Podanie wartości współczynnika jako iloczyn kilku czynników"_cp));
    // F4() works on the focused total, so a click on the button must not take the focus away from
    // it.
    btnF4->setFocusPolicy(Qt::NoFocus);
    btnF4->setGeometry(8, 6 + kRodzaje * kWysokoscWiersza + 2, 260, 26);
    btnF4->OnClick = [this](QObject*) { F4(); };
    // Which fields are shown, the button captions and the hint all depend on the focus, so a move
    // into, out of or within the window refreshes them.
    fokus_ = QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* stary, QWidget* nowy) {
        if ((stary && isAncestorOf(stary)) || (nowy && isAncestorOf(nowy))) Odswiez();
    });
}

void TKosztWspRMS::UtworzWiersz(int k, int y) {
    const QFont font = VclFont("MS Sans Serif", 13, fsBold);
    // Totals take four digits before the decimal point and factors two; both take three after it.
    // The starting value 1 is the neutral coefficient.
    auto liczba = [this](int przed, TColor kolor) {
        auto* e = new TLurLiczba(panel_);
        e->SetPrzedPrzecinkiem(przed);
        e->SetPoPrzecinku(3);
        e->SetUjemne(false);
        e->NullOk = false;
        e->SetColor(kolor);
        e->SetLiczba(1);
        return e;
    };
    lbl[k] = KitLabel(panel_, std::string(kLitery[k]) + ":", font, clBlack);
    lbl[k]->setGeometry(8, y + 3, 20, 18);
    ed[k] = liczba(4, kKolorSumy);
    // A total typed to its last place waits for the Enter or Tab the user types after it: gone
    // on by itself, that key went on once more (past M, or from the last total into the rows).
    ed[k]->LeaveWhenFull = false;
    ed[k]->setObjectName(QString::fromLatin1("ed") + QLatin1String(kLitery[k]));
    ed[k]->setGeometry(28, y, 72, 22);
    lbl0[k] = KitLabel(panel_, "=", font, clBlack);
    lbl0[k]->setGeometry(104, y + 3, 12, 18);
    for (int i = 0; i < TWspRMS::kCzesci; ++i) {
        TLurLiczba* e = liczba(2, kKolorCzynnika);
        e->setGeometry(kLewyCzynnik + i * kKrokCzynnika, y, 52, 22);
        edx[k][i] = e;
        e->setObjectName(QString::fromLatin1("ed%1%2").arg(QLatin1String(kLitery[k])).arg(i + 1));
        e->OnEnter = [this, e](QObject*) { KolorPola(e, true); };
        e->OnExit = [this, e](QObject*) { KolorPola(e, false); };
        // Fields are indexed from 0, but the handlers and the coefficient object count factors
        // from 1; there 0 stands for the total.
        e->OnLeaveRight = [this, k, i](QObject*) { WyjscieCzynnika(k, i + 1); };
        if (i + 1 < TWspRMS::kCzesci) {
            lblx[k][i] = KitLabel(panel_, "x", font, clBlack);
            lblx[k][i]->setGeometry(kLewyCzynnik + i * kKrokCzynnika + 54, y + 3, 10, 18);
        }
    }
    bvl[k] = new QFrame(panel_);
    bvl[k]->setFrameShape(QFrame::HLine);
    bvl[k]->setFrameShadow(QFrame::Sunken);
    bvl[k]->setGeometry(4, y + 25, 4 * kKrokCzynnika + 125 - 18, 2);
    ed[k]->OnEnter = [this, k](QObject*) { WejscieSumy(k); };
    ed[k]->OnExit = [this, k](QObject*) {
        // The typed value is stored before the colour is chosen, so the over-limit red is judged
        // on the new total.
        SumaOpuszczona(k);
        KolorPola(ed[k], false);
    };
    ed[k]->OnLeaveRight = [this, k](QObject*) { WyjscieSumy(k); };
}

void TKosztWspRMS::UmiescPrzyWierszu(QWidget* wlasciciel, const TMiejsceWiersza& m) {
    // A row ending in the upper half of the grid gets the window below it, other rows above. With
    // the grid top at 100, a height of 400 and a row bottom at 250, 150 < 200, so the window opens
    // at 253.
    const bool gorna = m.DolWiersza - m.GoraSiatki < m.WysokoscSiatki / 2;
    PlaceAt(wlasciciel, m.LewaSiatki + 120, gorna ? m.DolWiersza + 3 : m.GoraWiersza - 3 - height());
}

void TKosztWspRMS::FormInit() {
    for (int k = 0; k < kRodzaje; ++k) {
        lbl[k]->setVisible(widoczne_[k]);
        ed[k]->setVisible(widoczne_[k]);
    }
    Odswiez();
    for (int k = 0; k < kRodzaje; ++k)
        if (widoczne_[k]) {
            ed[k]->setFocus();
            return;
        }
    OkienkoBlad("BŁĄD!"_cp, "Brak środków w pozycji"_cp);
    close();
}

// ------------------------------------------------------------------------------ state

bool TKosztWspRMS::Pole(QWidget* w, int& k, int& i) const {
    // On success k is the kind from 0, and i is 0 for its total or the factor number from 1. On
    // failure both have run past their ranges and must not be used as indexes.
    for (k = 0; k < kRodzaje; ++k) {
        if (w == ed[k]) return i = 0, true;
        for (i = 1; i <= TWspRMS::kCzesci; ++i)
            if (w == edx[k][i - 1]) return true;
    }
    return false;
}

TLurLiczba* TKosztWspRMS::PoleFokusu(int& k, int& i) const {
    QWidget* w = QApplication::focusWidget();
    return w && Pole(w, k, i) ? static_cast<TLurLiczba*>(w) : nullptr;
}

bool TKosztWspRMS::CzynnikMaFokus(int k) const {
    int fk = 0, fi = 0;
    return PoleFokusu(fk, fi) && fk == k && fi > 0;
}

// The focus counts too, because a product being started has no stored factor yet, and hiding its
// field would throw the user out of it.
bool TKosztWspRMS::RownaWidoczne(int k) const {
    return widoczne_[k] && (wsp_->IloscWsp(k + 1) > 0 || CzynnikMaFokus(k));
}

void TKosztWspRMS::KolorPola(TLurLiczba* e, bool edycja) {
    int k = 0, i = 0;
    if (!Pole(e, k, i)) return;
    if (edycja) e->SetColor(clWindow);
    else if (i == 0 && wsp_->Przekroczenie(k + 1)) e->SetColor(clRed);
    else e->SetColor(i == 0 ? kKolorSumy : kKolorCzynnika);
}

void TKosztWspRMS::Odswiez() {
    // Showing, hiding and resizing can move the focus and call this method again; the flag stops
    // that nested run. The other tests cover calls made before the coefficients or the fields
    // exist.
    if (wOdswiezaniu_ || !wsp_ || !ed[0]) return;
    wOdswiezaniu_ = true;
    przekroczenie_ = false;
    int fk = -1, fi = -1;
    TLurLiczba* fokus = PoleFokusu(fk, fi);
    int n = 0;
    for (int k = 0; k < kRodzaje; ++k) {
        const int r = k + 1;
        n = std::max(n, wsp_->IloscWsp(r) + 1);
        if (widoczne_[k]) {
            // A field the user is typing in keeps the text until it is left.
            if (!(fokus == ed[k] && ed[k]->Modified())) ed[k]->SetLiczba(wsp_->getWsp(r));
            if (wsp_->Przekroczenie(r)) przekroczenie_ = true;
            KolorPola(ed[k], fokus == ed[k]);
        }
        // A hidden kind's product is hidden with its total.
        const bool rowna = RownaWidoczne(k);
        lbl0[k]->setVisible(rowna);
        // The kind being edited shows one empty place after its product: with two factors stored
        // and the focus in one of them, three fields are visible.
        const int ile = wsp_->IloscWsp(r) + (fk == k && fi > 0 ? 1 : 0);
        for (int i = 1; i <= TWspRMS::kCzesci; ++i) {
            TLurLiczba* e = edx[k][i - 1];
            if (!(fokus == e && e->Modified())) e->SetLiczba(wsp_->getWspX(r, i));
            e->setVisible(rowna && ile >= i);
            if (i > 1) lblx[k][i - 2]->setVisible(rowna && ile >= i);
        }
    }
    // The width follows the longest product plus one place, within 4 to 8 steps: five factors give
    // 6 * 65 + 125 = 515 pixels.
    n = std::clamp(n, 4, 8);
    const int szer = n * kKrokCzynnika + 125;
    if (szer != MinWidth()) {
        // The minimum is lowered first and raised last, so it never exceeds the maximum, whether
        // the window grows or shrinks.
        SetMinWidth(std::min(szer, MinWidth()));
        SetMaxWidth(szer);
        SetMinWidth(szer);
        SetBounds(x(), y(), szer, height());
    }
    for (QFrame* b : bvl) b->resize(szer - 18 - 8, 2);
    const bool suma = fokus && fi == 0;
    btnF4->setEnabled(Active() && suma && !RownaWidoczne(fk));
    if (suma || !fokus) {
        hb->SetTextAccept("&Akceptuj");
        hb->SetTextCancel("Anuluj");
        hb->ShowInfo(suma && !btnF4->isEnabled() ? "ENTER - Mnożniki"_cp : "");
    } else {
        // The caption "Cofnij" is also a state: hbCancel compares it to tell undoing a product
        // from closing the window.
        hb->SetTextAccept("");
        hb->SetTextCancel("Cofnij");
        hb->ShowInfo("Podaj kolejne mnożniki"_cp);
    }
    // The beep sounds when the error appears, not again on each refresh while it lasts.
    if (przekroczenie_ && !hb->ErrorState()) hb->ShowErrorBeep("Za duża wartość !"_cp);
    else if (!przekroczenie_ && hb->ErrorState()) hb->SetErrorState(false);
    wOdswiezaniu_ = false;
}

void TKosztWspRMS::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    Odswiez();
}

// ------------------------------------------------------------------------------ editing

void TKosztWspRMS::Zwin(int k) { UstawSume(k, wsp_->getWspX(k + 1, 1)); }

void TKosztWspRMS::UstawSume(int k, Extended x) {
    // A total equal to the product's leaves the factors as they are: they go first.
    while (wsp_->IloscWsp(k + 1) > 0) wsp_->setWspX(k + 1, 1, 1);
    wsp_->setWsp(k + 1, x);
}

void TKosztWspRMS::WejscieSumy(int k) {
    KolorPola(ed[k], true);
    // Cofnij returns to this value. F4 replaces it with the total it started from; a product
    // entered any other way is undone to 1.
    zapamietana_ = 1;
    // Typing into a total replaces its product: a product of one factor is no product.
    if (wsp_->Przekroczenie(k + 1)) Zwin(k);
    for (int j = 0; j < kRodzaje; ++j)
        if (wsp_->IloscWsp(j + 1) == 1) Zwin(j);
    Odswiez();
}

// Takes the typed total and moves on. With R and M shown and S hidden, M is the last one, and
// leaving it accepts the window unless it has a product, in which case the focus goes on to the
// next field.
void TKosztWspRMS::WyjscieSumy(int k) {
    ed[k]->ValidateEdit();
    wsp_->setWsp(k + 1, ed[k]->Liczba());
    // Lets the refresh rewrite the field, and keeps SumaOpuszczona from storing the value again
    // when the focus moves.
    ed[k]->SetModified(false);
    int ostatni = -1;
    for (int j = 0; j < kRodzaje; ++j)
        if (widoczne_[j]) ostatni = j;
    Odswiez();
    if (k == ostatni && !RownaWidoczne(k)) return Akceptuj();
    for (int j = k + 1; j < kRodzaje; ++j)
        if (widoczne_[j]) return ed[j]->setFocus();
    FocusNext();
}

// A total left backwards (Shift+Tab) or by a click into another field of the window keeps what
// was typed, as leaving it forwards does; the refresh of the field entered would show the old
// value again.
void TKosztWspRMS::SumaOpuszczona(int k) {
    QWidget* teraz = QApplication::focusWidget();
    // When the focus has gone outside this window the text stays unsaved and still marked as
    // modified.
    if (!ed[k]->Modified() || !teraz || FormOf(teraz) != this) return;
    try {
        ed[k]->ValidateEdit();
    } catch (const std::exception&) {
        return;  // the field says what is wrong when it is left forwards
    }
    wsp_->setWsp(k + 1, ed[k]->Liczba());
    ed[k]->SetModified(false);
    Odswiez();
}

// The number of factors before and after storing decides where the focus goes. With 2 x 3 stored,
// typing 4 in the third place leads to the fourth; leaving the third at 1 leads to the next kind.
// Resetting one factor of several to 1 shortens the product and leaves the focus where it is.
void TKosztWspRMS::WyjscieCzynnika(int k, int i) {
    TLurLiczba* e = edx[k][i - 1];
    e->ValidateEdit();
    const Extended x = e->Liczba();
    const int przed = wsp_->IloscWsp(k + 1);
    wsp_->setWspX(k + 1, i, static_cast<Single>(x));
    e->SetModified(false);
    const int po = wsp_->IloscWsp(k + 1);
    // The last factor is gone, so its fields are about to be hidden; the total takes the focus
    // first.
    if (po == 0) {
        ed[k]->setFocus();
    } else if (!Rozne(x, 1) && przed == po && i > po) {
        // The empty place after the product left as it is: the product is complete, the
        // keyboard goes on to the next kind instead of staying in that place.
        Odswiez();
        DoRodzaju(k, 1);
    } else if ((Rozne(x, 1) || przed == po) && i < TWspRMS::kCzesci) {
        Odswiez();
        edx[k][std::min(i, po)]->show();
        edx[k][std::min(i, po)]->setFocus();
    }
    Odswiez();
}

void TKosztWspRMS::F4() {
    int k = 0, i = 0;
    TLurLiczba* e = PoleFokusu(k, i);
    if (!e || i != 0) return;
    try {
        e->ValidateEdit();
    } catch (...) {}
    zapamietana_ = e->Liczba();
    e->SetModified(false);
    // The total becomes the first factor. From 1.2 the user goes on in the second field; a total
    // of 1 makes no factor, so typing starts in the first.
    wsp_->setWspX(k + 1, 1, static_cast<Single>(zapamietana_));
    TLurLiczba* cel = edx[k][Rozne(zapamietana_, 1) ? 1 : 0];
    // Qt gives no focus to a hidden widget, so the field is shown before setFocus.
    lbl0[k]->show();
    cel->show();
    cel->setFocus();
    Odswiez();
}

// Goes round the visible kinds in either direction. Adding kRodzaje keeps the index from turning
// negative: of three kinds, one step back from 0 gives (-1 + 3) % 3 = 2. The last step returns to
// k itself, so from a factor of the only visible kind the focus goes to its total.
void TKosztWspRMS::DoRodzaju(int k, int krok) {
    for (int n = 1; n <= kRodzaje; ++n) {
        const int j = ((k + krok * n) % kRodzaje + kRodzaje) % kRodzaje;
        if (widoczne_[j]) return ed[j]->setFocus();
    }
}

void TKosztWspRMS::FormKeyDown(int& key, TShiftState shift) {
    if (!(shift & (ssShift | ssAlt | ssCtrl))) {
        int k = 0, i = 0;
        const bool pole = PoleFokusu(k, i) != nullptr;
        switch (key) {
            // Escape takes the cancel button's path, so within a factor it undoes the product and
            // does not close the window.
            case Qt::Key_Escape: key = 0; return hbCancel(nullptr);
            case Qt::Key_Up:
            case Qt::Key_Down:
                if (!pole) break;
                // The key is cleared after this call because the direction is read from it.
                DoRodzaju(k, key == Qt::Key_Up ? -1 : 1);
                key = 0;
                return;
            case Qt::Key_F4: key = 0; return btnF4->PerformClick();
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Enter belongs to the fields: it takes their value and moves on.
                if (pole) return;
                break;
            default: break;
        }
    }
    TLurForm::FormKeyDown(key, shift);
}

// Accepting by the button or its shortcut need not leave the field, so its value is taken here. If
// validation throws, the accept stops before anything is stored.
void TKosztWspRMS::PrzejmijPole() {
    int k = 0, i = 0;
    TLurLiczba* e = PoleFokusu(k, i);
    if (!e) return;
    e->ValidateEdit();
    if (i == 0) wsp_->setWsp(k + 1, e->Liczba());
    else wsp_->setWspX(k + 1, i, static_cast<Single>(e->Liczba()));
    e->SetModified(false);
}

void TKosztWspRMS::Akceptuj() {
    PrzejmijPole();
    // Recomputes przekroczenie_ with the value just taken; the test below would otherwise use the
    // previous state.
    Odswiez();
    if (przekroczenie_) return OkienkoBlad("Błąd !"_cp, "Przekroczenie dozwolonej wartości !"_cp);
    // Set before close(), since FormCloseQuery reads it to skip the question and the destructor to
    // hand over the result.
    zaakceptowany_ = true;
    close();
}

void TKosztWspRMS::hbAccept(QObject*) { Akceptuj(); }

void TKosztWspRMS::hbCancel(QObject*) {
    int k = 0, i = 0;
    if (hb->TextCancel() == "Cofnij" && PoleFokusu(k, i)) {
        UstawSume(k, zapamietana_);
        // Focusing the total runs WejscieSumy, which resets the remembered value to 1, hence the
        // copy.
        const Extended przywrocona = zapamietana_;
        ed[k]->setFocus();
        // Entering the total forgets the value; the product was undone to it already.
        zapamietana_ = przywrocona;
        return Odswiez();
    }
    close();
}

bool TKosztWspRMS::FormCloseQuery() {
    // The question appears just for changes that would be lost; an accepted or untouched window
    // closes at once.
    if (zaakceptowany_ || !zmieniony_) return true;
    return OkienkoTakNie("Anulowanie zmian"_cp, "Czy na pewno chcesz anulować\rwszystkie zmiany współczynników ?"_cp);
}

}  // namespace lurax
