// The estimate type dialog.
#include "estimate/dialogs/type/uKosztTyp.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/WermatMgr.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/bajery.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <iterator>

namespace lurax {

namespace {

// Lets the user pick an estimate's type, units, purchase costs, rounding and decimals, then writes
// the choice under an undo copy. FormCreate builds the controls, and FormInit fills them from the
// estimate before enabling is worked out. Clicks and letter keys meet in cbTypClick and rbClick,
// which keep the boxes and pairs exclusive and refresh what depends on them. The controls
// themselves hold the choice until Wybor collects it, and Akceptuj is where it reaches the
// estimate. When the new type lacks price levels, the outcome waits for the levels window.
constexpr int kSzerokosc = 466, kWysokosc = 345;
constexpr int kLewaRadia = 182, kPrawaRadia = 308;

// The caption's colour; a disabled control keeps the grey of its disabled look.
void Kolor(QWidget* w, TColor c) {
    QPalette p = w->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::WindowText, ToQColor(c));
        p.setColor(g, QPalette::ButtonText, ToQColor(c));
    }
    w->setPalette(p);
}

// The caption draws its accelerator; the window's own key handling acts on it.
template <class B>
B* BezSkrotu(B* b) {
    // Qt derives a shortcut from the "&" in a caption whenever the text is set, so this has to run
    // after every setText.
    b->setShortcut(QKeySequence());
    return b;
}

void Kreska(QWidget* rodzic, int y) {
    auto* f = new QFrame(rodzic);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    f->setGeometry(8, y, kSzerokosc - 16, 2);
}

}  // namespace

void TKosztTyp::FormCreate() {
    pCaption->hide();
    SetBorderIcons(0);
    SetFixedWidth(kSzerokosc);
    SetFixedHeight(kWysokosc);
    CloseOnOutsideClick = true;
    hb->SetHelpButton(false);
    hb->SetBtnWidth(80);
    hb->SetTextAccept("Wybierz");
    hb->SetTextCancel("Anuluj");
    BudujTypy();
    BudujPary();
    BudujDokladnosc();
}

void TKosztTyp::BudujTypy() {
    const QFont f = VclFont("MS Sans Serif", 13, fsBold);
    auto box = [&](const std::string& tekst, const std::string& podp, int y) {
        auto* c = BezSkrotu(new QCheckBox(ToQ(tekst), pFrame));
        c->setFont(f);
        c->setToolTip(ToQLinie(podp));
        c->setGeometry(16, y, 220, 20);
        // Connected to clicked, which setChecked does not emit, so checking boxes from code does
        // not re-enter the handler.
        QObject::connect(c, &QCheckBox::clicked, this, [this, c] { cbTypClick(c); });
        return c;
    };
    cbTrad = box("Kosztorys &Tradycyjny", "- narzuty liczone dopiero na końcu grupy"_cp, 10);
    cbInw = box("Kosztorys &Inwestorski", "- narzuty liczone już dla każdej pozycji"_cp, 34);
    cbTradInw = box("Kosztorys &Ofertowy",
                    "- jak inwestorski, ale ceny z tradycyjnego\rdawniej:Tradycyjny jako Inwestorski "_cp, 58);
    cbPrzedm = box("&P R Z E D M I A R", "- praca na samym przedmiarze, bez cen"_cp, 82);
    cbTrad->setChecked(true);
    lblBrakPozCen = KitLabel(pFrame, "", VclFont("MS Sans Serif", 11, fsBold), clMaroon);
    // A label paints no background of its own by default; without this the yellow set below would
    // not show.
    lblBrakPozCen->setAutoFillBackground(true);
    QPalette p = lblBrakPozCen->palette();
    p.setColor(QPalette::Window, ToQColor(clYellow));
    lblBrakPozCen->setPalette(p);
    lblBrakPozCen->setAlignment(Qt::AlignCenter);
    lblBrakPozCen->setWordWrap(true);
    lblBrakPozCen->setGeometry(244, 22, 208, 56);
    lblBrakPozCen->hide();
    Kreska(pFrame, 110);
}

void TKosztTyp::BudujPary() {
    const QFont fl = VclFont("MS Sans Serif", 13, fsBold), fr = VclFont("MS Sans Serif", 13);
    auto para = [&](int i, const std::string& etykieta, const std::string& a, const std::string& pa,
                    const std::string& b, const std::string& pb, int y) {
        QLabel* l = KitLabel(pFrame, etykieta, fl, clBlack);
        l->setGeometry(16, y, kLewaRadia - 16 - 4, 20);  // ends before the choices
        auto radio = [&](const std::string& tekst, const std::string& podp, int x, int w) {
            auto* r = BezSkrotu(new QRadioButton(ToQ(tekst), pFrame));
            // All six radio buttons share pFrame as parent, so Qt's automatic exclusion would
            // allow one checked button among them all. With it off, Zaznacz keeps each pair
            // exclusive, and it also rechecks a button that a second click has just unchecked.
            r->setAutoExclusive(false);
            r->setFont(fr);
            r->setToolTip(ToQLinie(podp));
            r->setGeometry(x, y, w, 20);
            QObject::connect(r, &QRadioButton::clicked, this, [this, r] { rbClick(r); });
            return r;
        };
        // With the current constants the first choice is 182 to 304 and the second 308 to 458,
        // leaving gaps of 4 and 8 pixels.
        pary_[i] = {l, radio(a, pa, kLewaRadia, kPrawaRadia - kLewaRadia - 4),
                    radio(b, pb, kPrawaRadia, kSzerokosc - kPrawaRadia - 8)};
    };
    para(0, "&Jednostki miary pozycji :", "normowe", "takie, jak w KNR", "proste", "100m2 -> m2 itp.", 120);
    para(1, "&Koszty zakupu :", "oddzielnie", "wydzielona wartość pozycji "_cp, "w cenie materiałów"_cp,
         "BKZ, czyli Bez (oddzielnych) Kosztów Zakupu"_cp, 148);
    para(2, "&Dokładność wyliczeń :"_cp, "z zaokrągleniami"_cp, "liczone, jak na wydruku", "bez zaokrągleń"_cp,
         "liczone w pamięci, zaokrągla tylko na wydruku"_cp, 194);
    // The named members point at the same widgets as pary_: a is the left choice and b the right
    // one. Wybor and Pokaz use the names, while toggling and exclusion go through the pairs.
    lblTrybJedn = pary_[0].lbl, rbJednNormowe = pary_[0].a, rbJednProste = pary_[0].b;
    lblTrybBKZ = pary_[1].lbl, rbBKZnie = pary_[1].a, rbBKZtak = pary_[1].b;
    lblTrybZaokr = pary_[2].lbl, rbZaokrTak = pary_[2].a, rbZaokrNie = pary_[2].b;
    lblTrybBKZinfo = KitLabel(pFrame, "(nie dotyczy kosztorysu inwestorskiego)", VclFont("MS Sans Serif", 11), clGray);
    lblTrybBKZinfo->setGeometry(kLewaRadia, 170, 260, 16);
    lblTrybBKZinfo->hide();
    Kreska(pFrame, 222);
}

void TKosztTyp::BudujDokladnosc() {
    const QFont fl = VclFont("MS Sans Serif", 13, fsBold), f = VclFont("MS Sans Serif", 13);
    lblDokl = KitLabel(pFrame, "Miejsca po przecinku :", fl, clBlack);
    lblDokl->setGeometry(16, 230, 200, 20);
    auto suwak = [&](QLabel*& lbl, QSlider*& tb, int od, int doo, int y) {
        lbl = KitLabel(pFrame, "", f, clBlack);
        lbl->setGeometry(36, y + 3, kLewaRadia - 36 - 4, 20);
        tb = new QSlider(Qt::Horizontal, pFrame);
        tb->setRange(od, doo);
        tb->setPageStep(1);
        tb->setTickPosition(QSlider::TicksBelow);
        tb->setTickInterval(1);
        tb->setGeometry(kLewaRadia, y, 200, 26);
    };
    suwak(lblDoklIlosc, tbDoklIlosc, 1, 5, 252);
    suwak(lblDoklCena, tbDoklCena, 2, 4, 282);
    // Start values are set before the handlers are connected, so the two captions are written by
    // hand at the end of this method. They must agree with these numbers.
    tbDoklIlosc->setValue(3);
    tbDoklCena->setValue(2);
    QObject::connect(tbDoklIlosc, &QSlider::valueChanged, this,
                     [this](int v) { lblDoklIlosc->setText(ToQ("Ilość w pozycji:  "_cp + std::to_string(v))); });
    QObject::connect(tbDoklCena, &QSlider::valueChanged, this, [this](int v) {
        // Position 3 is not offered. Setting 2 re-enters this handler, which writes the caption
        // for 2, and the outer call returns so that it cannot overwrite it with 3.
        if (KrokCeny(v) != v) {
            tbDoklCena->setValue(KrokCeny(v));
            return;
        }
        lblDoklCena->setText(ToQ("Cena j. pozycji:  " + std::to_string(v)));
    });
    lblDoklIlosc->setText(ToQ("Ilość w pozycji:  3"_cp));
    lblDoklCena->setText(ToQ("Cena j. pozycji:  2"));
}

void TKosztTyp::FormInit() {
    if (WermatMgr && WermatMgr->JestWermat()) {
        const TWermat2& k = WermatMgr->getWermat();
        if (k.OkresyRozl().Aktywne()) cbPrzedm->setText(ToQ("O &B M I A R"));
        // The new caption has brought back a shortcut, so it is cleared again. FormKeyDown looks
        // for "&B" in this caption to decide whether B acts.
        BezSkrotu(cbPrzedm);
        Pokaz(CzytajTyp(k));
    }
    // Until this is set OdswiezWlaczenia returns at once, so the clicks simulated while filling
    // the controls do not enable or disable anything; the call below does it once for the complete
    // choice.
    pokazany_ = true;
    OdswiezWlaczenia();
    // In browsing mode the type boxes are disabled, so focus is left where it was.
    for (QCheckBox* c : Typy())
        if (c->isChecked() && c->isEnabled()) c->setFocus();
}

// ---------------------------------------------------------------- showing

void TKosztTyp::Pokaz(const TWyborTypu& w) {
    QCheckBox* typ = w.Typ == TTypWyboru::Przedmiar     ? cbPrzedm
                     : w.Typ == TTypWyboru::Ofertowy    ? cbTradInw
                     : w.Typ == TTypWyboru::Inwestorski ? cbInw
                                                        : cbTrad;
    for (QCheckBox* c : Typy()) c->setChecked(c == typ);
    // Run as if clicked, to colour the captions and bring the levels warning up to date. It needs
    // only the type, so the pairs and sliders may follow later.
    cbTypClick(typ);
    // Zaznacz marks a pair without the side effects of rbClick. An estimate with norm units and 4
    // price decimals is therefore shown with 4, although the slider is disabled.
    Zaznacz(w.JednProste ? rbJednProste : rbJednNormowe);
    Zaznacz(w.BKZ ? rbBKZtak : rbBKZnie);
    Zaznacz(w.BezZaokr ? rbZaokrNie : rbZaokrTak);
    tbDoklIlosc->setValue(w.DoklIlosc);
    tbDoklCena->setValue(w.DoklCena);
}

// Reads disabled controls as well, so a value that does not apply to the chosen type still travels
// in the record. With no other box checked the type is Tradycyjny.
TWyborTypu TKosztTyp::Wybor() const {
    TWyborTypu w;
    w.Typ = cbPrzedm->isChecked()    ? TTypWyboru::Przedmiar
            : cbInw->isChecked()     ? TTypWyboru::Inwestorski
            : cbTradInw->isChecked() ? TTypWyboru::Ofertowy
                                     : TTypWyboru::Tradycyjny;
    w.JednProste = rbJednProste->isChecked();
    w.BKZ = rbBKZtak->isChecked();
    w.BezZaokr = rbZaokrNie->isChecked();
    w.DoklIlosc = tbDoklIlosc->value();
    w.DoklCena = KrokCeny(tbDoklCena->value());
    return w;
}

// ---------------------------------------------------------------- choices

void TKosztTyp::cbTypClick(QCheckBox* box) {
    // A click on the checked box leaves it checked: one of the four always is.
    for (QCheckBox* c : Typy()) {
        // Keeps the boxes silent while their states are rewritten, since for a moment none or two
        // of them may be checked.
        const QSignalBlocker b(c);
        c->setChecked(c == box);
        Kolor(c, c == box ? clRed : clWindowText);
    }
    SprawdzPoziomy();
    OdswiezWlaczenia();
}

void TKosztTyp::SprawdzPoziomy() {
    const TWyborTypu w = Wybor();
    std::string tekst;
    // The warning is worked out for the type ticked in the dialog, before anything is written, so
    // it follows each click. Without an open estimate the text stays empty and the label is
    // hidden.
    if (WermatMgr && WermatMgr->JestWermat()) tekst = BrakPoziomowCen(WermatMgr->getWermat(), w.Typ);
    lblBrakPozCen->setText(ToQLinie(tekst));
    lblBrakPozCen->setVisible(!tekst.empty());
    lblTrybBKZinfo->setVisible(w.Typ == TTypWyboru::Inwestorski);
}

const TKosztTyp::TPara* TKosztTyp::ParaRadia(QRadioButton* rb) const {
    for (const TPara& p : pary_)
        if (p.a == rb || p.b == rb) return &p;
    return nullptr;
}

void TKosztTyp::Zaznacz(QRadioButton* rb) {
    const TPara* p = ParaRadia(rb);
    // A button outside the three pairs is ignored.
    if (!p) return;
    QRadioButton* drugi = rb == p->a ? p->b : p->a;
    rb->setChecked(true);
    drugi->setChecked(false);
    Kolor(rb, clRed);
    Kolor(drugi, clWindowText);
    // The label's accelerator leads to the unchecked button, so pressing it toggles.
    p->lbl->setBuddy(drugi);
}

void TKosztTyp::rbClick(QRadioButton* rb) {
    Zaznacz(rb);
    // Norm units go with 2 price decimals: with 4 chosen under simple units, a click on "normowe"
    // brings the slider back to 2 just before it is disabled. Clicking "normowe" when it is
    // already chosen does the same.
    if (rb == rbJednNormowe) tbDoklCena->setValue(2);
    OdswiezWlaczenia();
}

void TKosztTyp::PrzelaczPare(const TPara& p) {
    // Testing one button is enough because both buttons of a pair are enabled and disabled
    // together.
    if (!p.a->isEnabled()) return;
    // The target is the unchecked button, so repeating the key alternates between the two choices.
    QRadioButton* cel = p.a->isChecked() ? p.b : p.a;
    cel->setFocus();
    rbClick(cel);
}

void TKosztTyp::OdswiezWlaczenia() {
    // Calls made too early or while the window is blocked are dropped, not queued;
    // UpdateActiveLook runs this again when the window is active.
    if (!pokazany_ || Blocked()) return;
    const bool przeglad = WermatMgr && WermatMgr->JestWermat() && WermatMgr->getWermat().TrybPrzegladania();
    const TWlaczenia e = Wlaczenia(Wybor(), przeglad);
    for (QWidget* w : std::initializer_list<QWidget*>{lblTrybBKZ, rbBKZnie, rbBKZtak}) w->setEnabled(e.KosztyZakupu);
    // Only the price decimals depend on the type and units; the quantity slider is left alone.
    tbDoklCena->setEnabled(e.DoklCena);
    lblDoklCena->setEnabled(e.DoklCena);
    for (QCheckBox* c : Typy()) c->setEnabled(e.Typy);
}

void TKosztTyp::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    // Browsing mode is read from the estimate again here, so a change made while another window
    // was in front reaches the type boxes.
    if (Active()) OdswiezWlaczenia();
}

void TKosztTyp::FormKeyDown(int& key, TShiftState shift) {
    // The dialog has no text field: a plain underlined letter acts as with Alt.
    if (shift == ssAlt || shift == 0) {
        // P works under both captions of the bill-of-quantities box, B only when the caption is "O
        // &B M I A R".
        QCheckBox* box = key == Qt::Key_T                                                      ? cbTrad
                         : key == Qt::Key_I                                                    ? cbInw
                         : key == Qt::Key_O                                                    ? cbTradInw
                         : key == Qt::Key_P                                                    ? cbPrzedm
                         : key == Qt::Key_B && cbPrzedm->text().contains(QStringLiteral("&B")) ? cbPrzedm
                                                                                               : nullptr;
        // A letter whose box is disabled is not consumed and goes on to the base form.
        if (box && box->isEnabled()) {
            box->setFocus();
            cbTypClick(box);
            key = 0;
            return;
        }
        const int para = key == Qt::Key_J ? 0 : key == Qt::Key_K ? 1 : key == Qt::Key_D ? 2 : -1;
        // Unlike the boxes, a pair's letter is consumed even when the pair is disabled: K under
        // Inwestorski changes nothing and goes no further.
        if (para >= 0) {
            PrzelaczPare(pary_[para]);
            key = 0;
            return;
        }
    }
    TLurForm::FormKeyDown(key, shift);
}

// The main menu underlines some of the same letters ("&Kosztorysy", "&Inwestycje", "&Okna",
// "&Pomoc"): the dialog's own Alt keys come to it first.
bool TKosztTyp::KlawiszOkna(int key, TShiftState shift) const {
    // These must stay in step with the letters handled in FormKeyDown; one missing here could be
    // taken by the main menu when pressed with Alt.
    static constexpr int klawisze[] = {Qt::Key_T, Qt::Key_I, Qt::Key_O, Qt::Key_P,
                                       Qt::Key_B, Qt::Key_J, Qt::Key_K, Qt::Key_D};
    return shift == ssAlt && std::find(std::begin(klawisze), std::end(klawisze), key) != std::end(klawisze);
}

void TKosztTyp::GetHelpTopic(QWidget*, std::string& key) { key = "Koszt,AktTypy"; }

// ---------------------------------------------------------------- accepting

void TKosztTyp::hbAccept(QObject*) { Akceptuj(); }

void TKosztTyp::Akceptuj() {
    // With no estimate open there is nothing to write, so accepting just closes.
    if (!WermatMgr || !WermatMgr->JestWermat()) return close(), void();
    TWermat2& k = WermatMgr->getWermat();
    const TWyborTypu w = Wybor();
    // The copy has to precede the first write, since both the guard below and a cancelled levels
    // window return to it.
    WermatMgr->DodajKopie("Zmiana typu kosztorysu"_cp);
    // Whatever fails before the levels are settled takes the estimate back; the dialog stays.
    auto cofnij = qScopeGuard([this] { WermatMgr->Cofnij(); });
    bool zmiana = false;
    {
        k.BeginUpdate();
        // If writing throws, the update bracket is closed before the outer guard undoes the
        // change, because this guard belongs to the inner scope.
        auto koniec = qScopeGuard([&k] { k.EndUpdateBezZmian(); });
        ZapiszTyp(k, w);
        // Dismissed before the normal end, so the bracket is not ended a second time if EndUpdate
        // throws.
        koniec.dismiss();
        zmiana = k.EndUpdate();
    }
    if (zmiana) DomyslneBezZaokr = w.BezZaokr;
    // Must follow the write, as readiness is judged for the side the estimate now uses. Changing
    // Tradycyjny to Inwestorski with only the traditional levels set is not ready and goes on to
    // the levels window; choosing Przedmiar ends here.
    if (PoziomyGotowe(k) || !OtworzPoziomy) {
        cofnij.dismiss();
        // Accepting without a change should not leave an undo step that does nothing.
        if (!zmiana) WermatMgr->UsunOstatniaKopie();
        close();
        if (zmiana && OnZmiana) OnZmiana();
        return;
    }
    TWermatMgr* mgr = WermatMgr;
    // The answer arrives through a callback that may come after the dialog has been destroyed. The
    // manager is therefore captured separately: the estimate is settled either way, and the dialog
    // is closed only if it still exists.
    QPointer<TKosztTyp> ja(this);
    const bool otwarte = OtworzPoziomy(*this, [mgr, ja](bool przyjete) {
        if (!przyjete) {
            // Cancelling the levels takes back the type change too, and the dialog is not closed,
            // so another type can be chosen.
            mgr->Cofnij();
            return;
        }
        mgr->UsunOstatniaKopie();
        if (ja) ja->close();
    });
    // Once the levels window is open, the callback decides about the undo copy. If it could not be
    // opened, the guard takes the estimate back on return and the dialog stays.
    if (otwarte) cofnij.dismiss();
}

}  // namespace lurax
