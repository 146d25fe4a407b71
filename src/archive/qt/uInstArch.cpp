/*
 * Builds and drives a two-tab window: zipped catalogue tables on one tab, a tree of zipped
 * estimates on the other. FormCreate builds both tabs and connects the tab signal last; from then
 * on tabsChange sets the size limits, refreshes the current tab's list and ends in
 * UpdateActiveLook. That method derives what is enabled and where the focus goes from the selected
 * archive, the radio buttons and the individual choice panel. Keys go first to the tab letters,
 * then to the choice panel, then to the base form, while accepting starts the restore of the
 * current tab.
 */
#include "archive/qt/uInstArch.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "estimate/qt/kostree/KosTree.h"
#include "ui/ListaRysowana.h"
#include "ui/ComCtrlsFix.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/okienko.h"
#include "ui/okienko_Working.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

namespace lurax {

namespace {

// The exact size on the tables tab, but only the minimum on the estimates tab.
constexpr int kSzerokosc = 570, kWysokosc = 350;

TLurBtn* Przycisk(QWidget* rodzic, const std::string& opis, TLurBtnTyp typ, const std::string& podp, QRect r) {
    auto* b = new TLurBtn(rodzic);
    b->SetOpis(opis);
    b->SetTyp(typ);
    if (!podp.empty()) b->setToolTip(ToQLinie(podp));
    b->setGeometry(r);
    return b;
}

}  // namespace

TInstArch::TInstArch(TMiejscaArchiwum miejsca) : miejsca_(std::move(miejsca)) {}

// Defined here because the header only forward-declares TWorkingDlg, and `wdlg` needs the complete
// type to delete it.
TInstArch::~TInstArch() = default;

void TInstArch::FormCreate() {
    SetCaption("Archiwum");
    SetMinWidth(kSzerokosc);
    SetMinHeight(kWysokosc);
    CenterWindow(kSzerokosc, kWysokosc);
    hb->SetHelpButton(false);
    hb->SetTextAccept("Przywróć"_cp);
    hb->SetBtnWidth(95);
    lblKatArch = KitLabel(pFrame, "", VclFont("MS Sans Serif", 11), clNavy);
    lblKatArch->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblKatArch->setFixedHeight(18);
    lblKatArch->setCursor(Qt::PointingHandCursor);
    lblKatArch->setToolTip(ToQ("Kliknij, by otworzyć Eksploratora Windows z tym folderem..."_cpv));
    // A QLabel has no click signal, so eventFilter catches the mouse release on it.
    lblKatArch->installEventFilter(this);
    SetAlign(lblKatArch, alTop);
    tabs = new TPageControl(pFrame);
    SetAlign(tabs, alClient);
    tabZbiory = new QWidget;
    tabKosztorysy = new QWidget;
    tabs->addTab(tabZbiory, ToQ("&Archiwum zbiorów"_cpv));
    tabs->addTab(tabKosztorysy, ToQ("Archiwum &kosztorysów"_cpv));
    BudujZbiory();
    // Must follow BudujZbiory, whose `tabZbiory` contents include the `pZbDol` panel that the
    // choice copies its place from.
    BudujWybor();
    BudujKosztorysy();
    wdlg = std::make_unique<TWorkingDlg>(this);
    // Connected last: adding the first tab already emits currentChanged, and tabsChange would then
    // use `pZbWybor` and the lists before they exist.
    QObject::connect(tabs, &QTabWidget::currentChanged, this, [this](int) { tabsChange(); });
}

void TInstArch::BudujZbiory() {
    QWidget* t = tabZbiory;
    lbZbiory = new TListaRysowana(t);
    lbZbiory->WysokoscLinii = 18;
    // Six lines of 18 pixels plus 4 make 112, so from y 6 the list ends at 118, where `pZbDol`
    // begins.
    lbZbiory->setGeometry(6, 6, 250, 18 * 6 + 4);
    lbZbiory->OnRysuj = [this](QPainter& p, int i, const QRect& r, bool w) { RysujArchiwum(p, i, r, w); };
    lbZbiory->OnZmiana = [this] { lbZbioryClick(); };
    lbZbiory->OnAkceptuj = [this] { hbAccept(nullptr); };
    // Lines are looked up in `archiwa_` by index, so the list's line count must match it; at()
    // throws on an index out of range.
    lbZbiory->OnTekst = [this](int i) {
        return QString::fromStdString(archiwa_.at(static_cast<std::size_t>(i)).Linia());
    };
    btnZbNowe = Przycisk(t, "Załóż &NOWE archiwum"_cp, sbWlasny, "", QRect(264, 6, 180, 28));
    btnZbWykop = Przycisk(t, "Wykopiuj", sbWlasny, "", QRect(264, 40, 90, 26));
    btnZbDokop = Przycisk(t, "Dokopiuj", sbWlasny, "", QRect(358, 40, 90, 26));
    btnZbUsun = Przycisk(t, "Usuń"_cp, sbWlasny, "", QRect(452, 40, 90, 26));
    // Named as the probe and the X-level tests find them.
    btnZbNowe->setObjectName(QStringLiteral("btnZbNowe"));
    btnZbWykop->setObjectName(QStringLiteral("btnZbWykop"));
    btnZbDokop->setObjectName(QStringLiteral("btnZbDokop"));
    btnZbUsun->setObjectName(QStringLiteral("btnZbUsun"));
    lblZbInfo = KitLabel(t, "", VclFont("MS Sans Serif", 11), clBlack);
    lblZbInfo->setWordWrap(true);
    lblZbInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblZbInfo->setGeometry(264, 72, 284, 44);
    pZbDol = new QWidget(t);
    pZbDol->setGeometry(0, 118, kSzerokosc - 10, 100);
    KitLabel(pZbDol, "Zbiory do odtworzenia:", VclFont("MS Sans Serif", 11, fsBold), clBlack)
        ->setGeometry(8, 2, 200, 16);
    rbZbiory1 = new QRadioButton(ToQ("wszystkie"), pZbDol);
    rbZbiory2 = new QRadioButton(ToQ("wybrane katalogi:"), pZbDol);
    rbZbiory3 = new QRadioButton(ToQ("indywidualne zbiory"), pZbDol);
    rbZbiory1->setChecked(true);
    int y = 22;
    for (QRadioButton* rb : {rbZbiory1, rbZbiory2, rbZbiory3}) {
        rb->setGeometry(18, y, 150, 20);
        y += 24;
        // Uses clicked rather than toggled, which would fire twice per choice: once for the button
        // released and once for the one set.
        QObject::connect(rb, &QRadioButton::clicked, this, [this] { UpdateActiveLook(); });
    }
    btnZbWybierz =
        Przycisk(pZbDol, "wybierz...", sbWlasny, "F4 - Wybór zbiorów do odtworzenia"_cp, QRect(170, 68, 80, 22));
    cbZbKatCen = new QCheckBox(ToQ("CEN  (zbiory cenowe)"), pZbDol);
    cbZbKatKnr = new QCheckBox(ToQ("KNR  (zbiory normowe)"), pZbDol);
    cbZbKatKart = new QCheckBox(ToQ("KART  (kartoteka, faktury)"), pZbDol);
    y = 22;
    // Counts along with the boxes below, so their order must stay that of the category numbers: 0
    // CEN, 1 KNR, 2 KART. Otherwise a box would show another category's patterns.
    int kategoria = 0;
    for (QCheckBox* cb : {cbZbKatCen, cbZbKatKnr, cbZbKatKart}) {
        cb->setGeometry(300, y, 240, 20);
        cb->setToolTip(ToQ(archiwum::WzorceKategorii(kategoria++)));
        y += 24;
    }
    btnZbNowe->OnClick = [this](QObject*) { btnZbNoweClick(); };
    btnZbWykop->OnClick = [this](QObject*) { btnZbWykopClick(); };
    btnZbDokop->OnClick = [this](QObject*) { btnZbDokopClick(); };
    btnZbUsun->OnClick = [this](QObject*) { btnZbUsunClick(); };
    btnZbWybierz->OnClick = [this](QObject*) { btnZbWybierzClick(); };
}

void TInstArch::BudujWybor() {
    pZbWybor = new QWidget(tabZbiory);
    pZbWybor->setAutoFillBackground(true);
    // Covers the lower panel exactly; UpdateActiveLook shows only one of the two at a time.
    pZbWybor->setGeometry(pZbDol->geometry());
    const char* naglowki[] = {"Zbiory cenowe:", "Zbiory normowe:", "Zbiory inne:"};
    QListWidget** listy[] = {&lbZbWybor1, &lbZbWybor2, &lbZbWybor3};
    // Columns start every 160 pixels, at 8, 168 and 328; the last ends at 478, left of the OK
    // button at 490.
    for (int i = 0; i < 3; ++i) {
        KitLabel(pZbWybor, naglowki[i], VclFont("MS Sans Serif", 11), clBlack)->setGeometry(8 + i * 160, 0, 150, 16);
        auto* lb = new QListWidget(pZbWybor);
        lb->setObjectName(QStringLiteral("lbZbWybor%1").arg(i + 1));
        lb->setGeometry(8 + i * 160, 16, 150, 82);
        lb->setFont(VclFont("MS Sans Serif", 11));
        lb->setUniformItemSizes(true);
        // Mouse presses in an item view arrive at its viewport, so the filter goes there, and the
        // positions it gets suit itemAt directly.
        lb->viewport()->installEventFilter(this);
        *listy[i] = lb;
    }
    btnZbWyborOK = Przycisk(pZbWybor, "OK", sbWlasny, "", QRect(490, 72, 60, 26));
    btnZbWyborOK->OnClick = [this](QObject*) { btnZbWyborOKClick(); };
    pZbWybor->hide();
}

void TInstArch::BudujKosztorysy() {
    auto* gora = new TPanelEx(tabKosztorysy);
    gora->SetBevelOuter(bvNone);
    gora->setFixedHeight(40);
    SetAlign(gora, alTop);
    lblKoszt = KitLabel(
        gora, "Zaznacz (prawym przyciskiem) kosztorysy do odtworzenia:", VclFont("MS Sans Serif", 11, fsBold), clBlack);
    lblKoszt->setGeometry(8, 12, 360, 16);
    bKosztSzukaj = Przycisk(gora, "Szukaj", sbF5, "F5 - Szukanie kosztorysu w archiwum", QRect(372, 4, 85, 33));
    bKosztUsun =
        Przycisk(gora, "Usuń"_cp, sbF8, "F8 - Usunięcie wybranych kosztorysów z archiwum"_cp, QRect(462, 4, 85, 33));
    bKosztSzukaj->OnClick = [this](QObject*) { bKosztSzukajClick(); };
    bKosztUsun->OnClick = [this](QObject*) { bKosztUsunClick(); };
    kosTree = new TKosTree(tabKosztorysy);
    SetAlign(kosTree, alClient);
    kosTree->SetTyp(TKosTreeType::kttLurax2001zip);
    kosTree->SetWyswietlChkMrk(true);
    kosTree->SetWyswietlDaty(false);
    kosTree->SetWyswietlNowe(false);
    kosTree->SetMarginesLewy(0);
    kosTree->SetMarginesPrawy(0);
    kosTree->SetColor(0xFFF0F0);
    kosTree->ColorSelected = 0xC0C0C0;
    kosTree->ColorUnfocusedSelected = 0xFFF0F0;
    kosTree->DblClickEnter = false;
    kosTree->Zaznaczanie = true;
    // The tree holds the focus on this tab, so the F5 and F8 named in the button hints are picked
    // up from its key event.
    kosTree->OnKeyDown = [this](QObject*, int& key, TShiftState shift) { kosTreeKeyDown(key, shift); };
    kosTree->OnProgress = [this](int n) { kosTreeProgress(n); };
}

// ---------------------------------------------------------------- look and keys

void TInstArch::FormInit() {
    update();
    // Called directly because the first tab is already current, and the signal comes only when the
    // tab changes.
    tabsChange();
}

void TInstArch::PokazKosztorysy() {
    // A real switch runs tabsChange through the signal; if this tab is already current,
    // setCurrentWidget emits nothing.
    tabs->setCurrentWidget(tabKosztorysy);
    show();
    BringUp(false);
}

void TInstArch::tabsChange() {
    // AppActivate comes here too, so it also closes an open choice; `Indywidualne` is left as it
    // was.
    pZbWybor->hide();
    const std::string przywroc = "kliknij \"Przywróć\" >>>"_cp;
    if (tabs->currentWidget() == tabZbiory) {
        SetFixedWidth(kSzerokosc);
        SetFixedHeight(kWysokosc);
        hb->ShowInfo("Wybierz zbiory i " + przywroc);
        OdswiezArchiwa({});
    } else {
        // Undoes the fixed size of the tables tab, which would otherwise stay in force after the
        // switch.
        SetMaxWidth(0);
        SetMaxHeight(0);
        SetMinWidth(kSzerokosc);
        SetMinHeight(kWysokosc);
        hb->ShowInfo("Wybierz kosztorysy i " + przywroc);
        OdswiezKosztorysy();
    }
    UpdateActiveLook();
}

void TInstArch::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    // An inactive or blocked window still updates its controls but does not pull the focus to
    // itself.
    const bool fokus = Active() && !Blocked();
    if (tabs->currentWidget() == tabKosztorysy) {
        if (fokus && !kosTree->hasFocus()) kosTree->setFocus();
        return;
    }
    // isVisible is also false while the window itself is not shown, whereas isHidden reads only
    // the panel's own flag. The lower panel below goes by that flag, so it gets its state even
    // before the window appears.
    const bool wybor = pZbWybor->isVisible();
    // The individual choice covers the lower panel: hidden under it, its controls take no keys.
    pZbDol->setVisible(pZbWybor->isHidden());
    const bool archiwum = !WybraneArchiwum().empty();
    btnZbWykop->setEnabled(archiwum && !wybor);
    btnZbUsun->setEnabled(archiwum && !wybor);
    // Needs a selected archive, the third radio button and a closed choice. KlawiszWyboru relies
    // on this state for F4.
    btnZbWybierz->setEnabled(archiwum && !wybor && rbZbiory3->isChecked());
    for (QCheckBox* cb : {cbZbKatCen, cbZbKatKnr, cbZbKatKart}) cb->setEnabled(rbZbiory2->isChecked());
    lbZbiory->setEnabled(!wybor);
    btnZbNowe->setEnabled(!wybor);
    // With the hint bar disabled, its button cannot start a restore while the choice is still
    // open.
    hb->setEnabled(!wybor);
    if (!fokus) return;
    QWidget* cel = wybor ? static_cast<QWidget*>(lbZbWybor1) : lbZbiory;
    // Example: with the choice closed and the focus on a radio button, `wybor` and the ancestor
    // test are both false, so they agree and the focus stays. With the choice open, a focus
    // outside its panel makes them differ, and the first list takes it.
    QWidget* teraz = QApplication::focusWidget();
    // The focus moves only when it is outside the part of the tab now in use.
    const bool wCzesci = teraz && isAncestorOf(teraz) && (wybor == pZbWybor->isAncestorOf(teraz));
    if (!wCzesci) cel->setFocus();
}

// Alt+A and Alt+K are the tabs' letters: the main menu's "&Administracja" and "&Kosztorysy"
// must not take them first.
bool TInstArch::KlawiszOkna(int key, TShiftState shift) const {
    // Ctrl is excluded because Windows reports AltGr as Ctrl+Alt, and AltGr+A types a Polish
    // letter.
    return (shift & ssAlt) && !(shift & ssCtrl) && (key == Qt::Key_A || key == Qt::Key_K);
}

// A used key is set to 0 and goes no further, even when its tab is already current. Esc in an open
// choice therefore does not reach the base form. The choice keys count only without Alt, Ctrl or
// Shift.
void TInstArch::FormKeyDown(int& key, TShiftState shift) {
    if (KlawiszOkna(key, shift)) {
        QWidget* cel = key == Qt::Key_A ? tabZbiory : tabKosztorysy;
        if (tabs->currentWidget() != cel) tabs->setCurrentWidget(cel);
        key = 0;
        return;
    }
    if (!(shift & (ssAlt | ssCtrl | ssShift)) && KlawiszWyboru(key)) {
        key = 0;
        return;
    }
    TLurForm::FormKeyDown(key, shift);
}

// The individual choice from the keyboard, whose buttons take no focus: F4 opens it as
// "wybierz..." does, Enter takes the ticked tables as "OK" does, Esc leaves it unchanged
// instead of closing the window.
bool TInstArch::KlawiszWyboru(int key) {
    if (tabs->currentWidget() != tabZbiory) return false;
    // While the choice is open only Enter and Esc are taken; another key, F4 included, gives false
    // and passes on to the base form.
    if (pZbWybor->isVisible()) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) btnZbWyborOKClick();
        else if (key == Qt::Key_Escape) UkryjWybor();
        else return false;
        return true;
    }
    // Testing the button's state applies the conditions of UpdateActiveLook to the key, so F4
    // cannot open the choice when the button could not.
    if (key != Qt::Key_F4 || !btnZbWybierz->isEnabled()) return false;
    btnZbWybierzClick();
    return true;
}

void TInstArch::kosTreeKeyDown(int& key, TShiftState shift) {
    // Combinations with a modifier keep their key value, so other handlers can still use them.
    if (shift & (ssAlt | ssCtrl | ssShift)) return;
    if (key == Qt::Key_F5) bKosztSzukaj->PerformClick();
    else if (key == Qt::Key_F8) bKosztUsun->PerformClick();
    else return;
    key = 0;
}

void TInstArch::kosTreeProgress(int postep) {
    // `postep` is 0 at the start, negative at the end and otherwise a running count. Only
    // multiples of 25 are shown: 25 and 50 change the text, 26 does not, which spares a redraw for
    // each estimate.
    if (postep == 0) hb->SetTextLeftNow("Wczytywanie listy kosztorysów..."_cp);
    else if (postep < 0) hb->SetTextLeft({});
    else if (postep % 25 == 0)
        hb->SetTextLeftNow("Wczytywanie listy kosztorysów... ("_cp + std::to_string(postep) + ")");
}

bool TInstArch::eventFilter(QObject* o, QEvent* e) {
    if (o == lblKatArch && e->type() == QEvent::MouseButtonRelease) {
        // The handler is injectable and may be empty; the release is consumed either way.
        if (Dialogi.OtworzFolder) Dialogi.OtworzFolder(FromQ(lblKatArch->text()));
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress) {
        // Right of the check box a press toggles the item under the pointer too.
        for (QListWidget* lb : {lbZbWybor1, lbZbWybor2, lbZbWybor3}) {
            if (o != lb->viewport()) continue;
            const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
            QListWidgetItem* it = lb->itemAt(p);
            // Up to x 16 the press is left to Qt, which toggles the check box itself; toggling
            // here as well would cancel that out. A press at x 40 is handled below.
            if (!it || p.x() < 17) break;
            it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            // The press is swallowed, so the list does not move its current line itself; it is set
            // by hand.
            lb->setCurrentItem(it);
            return true;
        }
    }
    return TLurForm::eventFilter(o, e);
}

void TInstArch::hbAccept(QObject*) {
    // The sender is not used, which is why the list's OnAkceptuj can pass nullptr: accepting an
    // archive line starts the restore just as the button does.
    if (tabs->currentWidget() == tabZbiory) PrzywrocZbiory();
    else PrzywrocKosztorysy();
}

// Called while the failure is being handled, so the exception itself reaches the handler.
void TInstArch::Blad(const std::exception&) { LurApplication::HandleException(this, std::current_exception()); }

// ---------------------------------------------------------------- registration

void RejestrujOknaArchiwum() {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        // The owner is the window that made the request, or else the child host if it is also a
        // QObject. The dynamic_cast gives null when it is not, and the window is then created
        // without an owner.
        QObject* wlasciciel = z.Zrodlo ? static_cast<QObject*>(z.Zrodlo) : nullptr;
        if (!wlasciciel)
            if (IChildHost* host = ChildHost()) wlasciciel = dynamic_cast<QObject*>(host);
        auto* f = TLurForm::Create<TInstArch>(wlasciciel);
        // PokazKosztorysy shows the window itself, so show() is needed only in the other case.
        if (z.Tryb == "Kosztorysy") f->PokazKosztorysy();
        else f->show();
        return f;
    };
    // Goes by dynamic_cast, so a class derived from TInstArch would match too.
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TInstArch*>(f) != nullptr; };
    WindowFactory().Zarejestruj("TInstArch", k);
}

}  // namespace lurax
