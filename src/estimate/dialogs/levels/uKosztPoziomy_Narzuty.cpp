// TKosztPoziomy: the overheads block (rates, bases, per-base rates, amounts, VAT).
#include "estimate/dialogs/levels/uKosztPoziomy.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_Wartosci.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurLiczba.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclText.h"

#include <QLabel>
#include <QPushButton>

namespace lurax {

namespace {

// Position i in kLitery and kBity means the same cost base: the letter is the button's caption,
// the bit is what the button stands for. Thus 'T' at index 2 goes with kOdKz. The order matters
// because each row takes a prefix of it: ko the first 4 (R, M, T, S), zysk the first 5 (adding K),
// dopl all 6 (adding Z).
const char kLitery[] = "RMTSKZ";
constexpr TOdCzego kBity[6] = {kOdR, kOdM, kOdKz, kOdS, kOdKo, kOdZ};

// Joins the bits of the checked buttons, so R and S pressed give kOdR | kOdS. A hidden button
// counts as not pressed, even if its checked state was left on. isVisible() is also false while a
// parent is hidden, so the block must be on screen when this is called.
TOdCzego Zbior(const QPushButton* const* b, int n) {
    TOdCzego z = 0;
    for (int i = 0; i < n; ++i)
        if (b[i]->isVisible() && b[i]->isChecked()) z |= kBity[i];
    return z;
}

// Qt flips a checkable button before it emits clicked, so the handlers connected below already see
// the new state.
QPushButton* PrzyciskNarzutu(QWidget* p, const std::string& t, bool przelacznik) {
    QPushButton* b = KitButton(p, t);
    b->setCheckable(przelacznik);
    b->setFont(VclFont("MS Sans Serif", 10, 1));
    return b;
}

// Bits beyond the first n buttons are ignored. setChecked() does not emit clicked, so showing the
// data this way never comes back through btnOdCzegoClick.
void Ustaw(QPushButton* const* b, int n, TOdCzego z) {
    for (int i = 0; i < n; ++i) b[i]->setChecked(z & kBity[i]);
}

}  // namespace

// The order of building matters: pNarzuty is the parent of nearly everything made here, and
// BudujOpisIKwoty links its amount fields to edStawkaKo and edStawkaZysk in the tab order, so the
// rates must exist by then. Row positions are not set here but in UkladNarzutow.
void TKosztPoziomy::BudujNarzuty() {
    const QFont f = VclFont("MS Sans Serif", 11);
    pNarzuty = new TPanelEx(pRamka);
    pNarzuty->SetBevelOuter(bvNone);
    pNarzuty->resize(590, 140);
    auto etykieta = [&](const std::string& t) { return KitLabel(pNarzuty, t, f, clBlack); };
    lblKz = etykieta("Koszty zakupu i transportu "_cp);
    lblKo = etykieta("Koszty pośrednie"_cp);
    lblZysk = etykieta("Zysk");
    lblDopR = etykieta("Dopłata do robocizny "_cp);
    lblDopl = etykieta("Dopłata / opust"_cp);
    lblVAT = etykieta("Podatek VAT ");
    edStawkaKz = PoleLiczby(pNarzuty, 3, 1, false, "Podaj stawkę kosztów zakupu i transportu"_cp);
    edStawkaKo = PoleLiczby(pNarzuty, 3, 1, false, "");
    edStawkaZysk = PoleLiczby(pNarzuty, 3, 1, false, "");
    edStawkaKz->setObjectName("edStawkaKz");
    edStawkaKo->setObjectName("edStawkaKo");
    edStawkaZysk->setObjectName("edStawkaZysk");
    edStawkaDopR = PoleLiczby(pNarzuty, 3, 1, false, "Podaj stawkę dopłaty do robocizny"_cp);
    edStawkaDopl = PoleLiczby(pNarzuty, 3, 1, true, "Podaj stawkę dopłaty ogółem (R,M,T,S,K,Z-zmiana od czego)"_cp);
    edStawkaVAT = PoleLiczby(pNarzuty, 3, 1, false, "Podaj stawkę podatku VAT"_cp);
    BudujOdCzego();
    BudujOpisIKwoty();
    BudujRoznicowanie();
}

void TKosztPoziomy::BudujOdCzego() {
    for (int i = 0; i < 4; ++i) ko[i] = PrzyciskNarzutu(pNarzuty, std::string(1, kLitery[i]), true);
    for (int i = 0; i < 5; ++i) zysk[i] = PrzyciskNarzutu(pNarzuty, std::string(1, kLitery[i]), true);
    for (int i = 0; i < 6; ++i) dopl[i] = PrzyciskNarzutu(pNarzuty, std::string(1, kLitery[i]), true);
    for (auto* b : ko) QObject::connect(b, &QPushButton::clicked, this, [this, b] { btnOdCzegoClick(b); });
    for (auto* b : zysk) QObject::connect(b, &QPushButton::clicked, this, [this, b] { btnOdCzegoClick(b); });
    for (auto* b : dopl) QObject::connect(b, &QPushButton::clicked, this, [this, b] { btnOdCzegoClick(b); });
    btnKwotaKoszty = PrzyciskNarzutu(pNarzuty, "Kwota", true);
    btnKwotaZysk = PrzyciskNarzutu(pNarzuty, "Kwota", true);
    btnKwotaKoszty->setObjectName("btnKwotaKoszty");
    btnKwotaZysk->setObjectName("btnKwotaZysk");
    for (auto* b : {btnKwotaKoszty, btnKwotaZysk})
        QObject::connect(b, &QPushButton::clicked, this, [this, b] { btnOdCzegoClick(b); });
    btnVATzw = PrzyciskNarzutu(pNarzuty, "zwolniony", true);
    // The button's own flip does not decide anything: the edit state is switched first, and
    // PokazNarzuty then sets the check mark from VATzwolniony, which also disables the rate field.
    QObject::connect(btnVATzw, &QPushButton::clicked, this, [this] {
        edycja_->PrzelaczVAT();
        PokazDane();
    });
}

void TKosztPoziomy::BudujOpisIKwoty() {
    const QFont f = VclFont("MS Sans Serif", 11);
    edOpisDopl = new TLurEdit(pNarzuty);
    edOpisDopl->SetMaxLength(32);
    PodlaczEdycje(edOpisDopl, "Podaj własny opis (lub kliknij X, aby przywrócić standardowy)"_cp);
    btnOpisDoplReset = PrzyciskNarzutu(pNarzuty, "X", false);
    btnOpisDoplReset->setToolTip(ToQ("Przywrócenie domyślnego opisu"_cp));
    // An empty OpisDoplaty means the standard description, and PokazNarzuty hides edOpisDopl for
    // it.
    QObject::connect(btnOpisDoplReset, &QPushButton::clicked, this, [this] {
        edycja_->Biezace().OpisDoplaty.clear();
        PokazDane();
    });
    // A QLabel has no clicked signal, so the window watches the label's events through its event
    // filter.
    lblDopl->setCursor(Qt::PointingHandCursor);
    lblDopl->installEventFilter(this);
    // Pointers to the members are paired so that one pass creates both the panel and its field for
    // each row. The panels stay hidden until PrzelaczKwote opens them.
    for (auto [p, kw] : {std::pair{&PaKwota1, &EdKwota1}, {&PaKwota2, &EdKwota2}}) {
        *p = new TPanelEx(pNarzuty);
        (*p)->SetBevelOuter(bvNone);
        *kw = PoleLiczby(*p, 8, 2, true, "");
        (*kw)->setGeometry(0, 0, 100, 20);
        KitLabel(*p, "PLN", f, clBlack)->setGeometry(104, 3, 30, 14);
        (*p)->hide();
    }
    EdKwota1->setObjectName("EdKwota1");
    EdKwota2->setObjectName("EdKwota2");
    // An open amount stands in its rate's place for Tab and the arrows too: the rate is hidden
    // meanwhile, and the panels, made last, would come after every other field.
    QWidget::setTabOrder(edStawkaKo, EdKwota1);
    QWidget::setTabOrder(edStawkaZysk, EdKwota2);
    podpowiedzi_[EdKwota1] = "Podaj stawkę kosztów pośrednich (P-procenty, G-grupy )"_cp;
    podpowiedzi_[EdKwota2] = "Podaj stawkę zysku (P-procenty, G-grupy)"_cp;
    lblNarzutyOdKo = KitLabel(pNarzuty, "", f, clBlack);
    lblNarzutyOdZysk = KitLabel(pNarzuty, "", f, clBlack);
    lblNarzutyOdKo->setObjectName("lblNarzutyOdKo");
    lblNarzutyOdZysk->setObjectName("lblNarzutyOdZysk");
    for (QLabel* l : {lblNarzutyOdKo, lblNarzutyOdZysk}) {
        l->setFrameShape(QFrame::Box);
        // The description lies over the row's base buttons: it covers them, lest their
        // letters show through its text.
        l->setAutoFillBackground(true);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        l->hide();
    }
}

void TKosztPoziomy::BudujRoznicowanie() {
    // These two are children of pRamka, not of pNarzuty like the rest of the block, so
    // UkladNarzutow has to add the panel's own origin to their positions.
    btnRoznicKo = PrzyciskNarzutu(pRamka, "Różnicowanie"_cp, false);
    btnRoznicZy = PrzyciskNarzutu(pRamka, "Różnicowanie"_cp, false);
    btnRoznicKo->setObjectName("btnRoznicKo");
    btnRoznicZy->setObjectName("btnRoznicZy");
    QObject::connect(btnRoznicKo, &QPushButton::clicked, this, [this] { btnRoznicClick(false); });
    QObject::connect(btnRoznicZy, &QPushButton::clicked, this, [this] { btnRoznicClick(true); });
    btnRozwinKo = PrzyciskNarzutu(pNarzuty, "6", true);
    btnRozwinZysk = PrzyciskNarzutu(pNarzuty, "6", true);
    btnRozwinKo->setObjectName("btnRozwinKo");
    btnRozwinZysk->setObjectName("btnRozwinZysk");
    btnRozwinKo->setToolTip(ToQ("Wyświetl stawki kosztów pośrednich"_cp));
    btnRozwinZysk->setToolTip(ToQ("Wyświetl stawki zysku"_cp));
    // The down triangle marks a closed per-base editor. btnRozwinNarzutyClick changes it to the up
    // triangle and ZamknijNarzutyOd puts it back.
    for (auto* b : {btnRozwinKo, btnRozwinZysk}) b->setText(QString(QChar(0x25BC)));
    QObject::connect(btnRozwinKo, &QPushButton::clicked, this, [this] { btnRozwinNarzutyClick(false); });
    QObject::connect(btnRozwinZysk, &QPushButton::clicked, this, [this] { btnRozwinNarzutyClick(true); });
}

// The editor of per-base rates is a child of pRamka so that it can drop below the lower edge of
// pNarzuty without being clipped.
void TKosztPoziomy::BudujNarzutyOd() {
    const QFont f = VclFont("MS Sans Serif", 11);
    pNarzutyOd = new TPanelEx(pRamka);
    pNarzutyOd->SetColor(0x00C0FFFF);
    // The same order as kLitery without Z. PokazNarzuty fills edOd by these indexes, so the two
    // lists must change together.
    static const char* const od[5] = {"od R: ", "od M: ", "od T: ", "od S: ", "od K: "};
    for (int i = 0; i < 5; ++i) {
        lblOd[i] = KitLabel(pNarzutyOd, od[i], f, clNavy);
        edOd[i] = new TLurLiczba(pNarzutyOd);
        edOd[i]->SetPrzedPrzecinkiem(3);
        edOd[i]->SetPoPrzecinku(1);
        PodlaczEdycje(edOd[i], "");
    }
    btnOdAnuluj = KitButton(pNarzutyOd, "Anuluj zróżnicowanie"_cp);
    QObject::connect(btnOdAnuluj, &QPushButton::clicked, this, [this] {
        // Which row is being edited has to be read first, because ZamknijNarzutyOd ends that
        // choice. Passing false keeps it from moving the focus to edStawkaKz, as the focus belongs
        // in the rate of the row just cancelled.
        const bool zysk = edycja_->NarzutyOd() == &edycja_->Biezace().NarzutyZysk();
        edycja_->AnulujZroznicowanie();
        ZamknijNarzutyOd(false);
        Fokus(zysk ? edStawkaZysk : edStawkaKo);
    });
    pNarzutyOd->hide();
}

// Lays the rows out from the top, 21 pixels apart, with y as the running position. With StronaT
// the rows start at 2, 23, 44, 65, 86 and 107, and the panel is 128 + 22 = 150 high. Without it
// the labour supplement row drops out, the later rows move up, and the height is 129.
void TKosztPoziomy::UkladNarzutow() {
    const bool t = edycja_->StronaT, domyslne = edycja_->TrybDomyslny();
    int y = 2;
    auto wiersz = [&](QLabel* l, TLurLiczba* e, bool widoczny) {
        l->setVisible(widoczny);
        e->setVisible(widoczny);
        // A hidden row takes no space, and -1 is no usable position. Only the lblDopR row can be
        // hidden, and its result is not used.
        if (!widoczny) return -1;
        l->setGeometry(4, y + 3, 196, 16);
        e->setGeometry(202, y, 52, 20);
        const int r = y;
        y += 21;
        return r;
    };
    // The T base exists only with StronaT. Elsewhere its button is hidden and the next ones close
    // the gap: S stands at x = 322 with T present and at 302 without it.
    auto bazy = [&](QPushButton* const* b, int n, int yy) {
        int x = 262;
        for (int i = 0; i < n; ++i) {
            const bool ukryty = !t && kLitery[i] == 'T';
            b[i]->setVisible(!ukryty);
            if (ukryty) continue;
            b[i]->setGeometry(x, yy, 19, 19);
            x += 20;
        }
    };
    wiersz(lblKz, edStawkaKz, true);
    const int yKo = wiersz(lblKo, edStawkaKo, true);
    bazy(ko.data(), 4, yKo);
    const int yZ = wiersz(lblZysk, edStawkaZysk, true);
    bazy(zysk.data(), 5, yZ);
    wiersz(lblDopR, edStawkaDopR, t);
    const int yD = wiersz(lblDopl, edStawkaDopl, true);
    bazy(dopl.data(), 6, yD);
    const int yV = wiersz(lblVAT, edStawkaVAT, true);
    btnVATzw->setGeometry(262, yV, 70, 19);
    edOpisDopl->setGeometry(390, yD, 170, 20);
    btnOpisDoplReset->setGeometry(562, yD, 19, 19);
    btnKwotaKoszty->setGeometry(385, yKo, 50, 19);
    btnKwotaZysk->setGeometry(385, yZ, 50, 19);
    btnRozwinKo->setGeometry(440, yKo, 19, 19);
    btnRozwinZysk->setGeometry(440, yZ, 19, 19);
    // The amount panels and the description labels share the rate field's place at x = 202.
    // PokazNarzuty hides the rate when either of them is shown.
    PaKwota1->setGeometry(202, yKo, 140, 20);
    PaKwota2->setGeometry(202, yZ, 140, 20);
    lblNarzutyOdKo->setGeometry(202, yKo, 180, 19);
    lblNarzutyOdZysk->setGeometry(202, yZ, 180, 19);
    pNarzuty->resize(590, y + 22);
    // Differentiation needs an estimate with items. The default mode is tested first, so Kopia()
    // is not called in that mode.
    const bool pozycje = !domyslne && !edycja_->Kopia().BrakPozycji();
    btnKwotaKoszty->setVisible(t && !domyslne);
    btnKwotaZysk->setVisible(t && !domyslne);
    btnRoznicKo->setVisible(pozycje);
    btnRoznicZy->setVisible(pozycje && t);
    btnRozwinKo->setVisible(!domyslne);
    btnRozwinZysk->setVisible(!domyslne && t);
    // The coordinates are relative to pRamka, so this must run again whenever pNarzuty is moved.
    btnRoznicKo->setGeometry(pNarzuty->x() + 464, pNarzuty->y() + yKo, 100, 19);
    btnRoznicZy->setGeometry(pNarzuty->x() + 464, pNarzuty->y() + yZ, 100, 19);
}

// Refreshes the block from the current side's data, after first taking in the open amounts.
void TKosztPoziomy::PokazNarzuty() {
    TPoziomyEdycja& e = *edycja_;
    TPoziomyCen& p = e.Biezace();
    // An open amount is read from its field before anything is shown, so a refresh does not lose
    // what was typed. The other side of this: whoever opens an amount must load the field before
    // refreshing, or the field's old content replaces the stored amount.
    if (e.KwotaKosztowOtwarta) p.KwotaKosztow = EdKwota1->Liczba();
    if (e.KwotaZyskuOtwarta) p.KwotaZysku = EdKwota2->Liczba();
    // Rates are kept as fractions and shown as percentages: 0.125 appears as 12.5.
    edStawkaKz->SetLiczba(p.getStawka(TPoziomyCen::kStawkaKz) * 100);
    edStawkaKo->SetLiczba(p.NarzutyKo().getStawka() * 100.0L);
    edStawkaZysk->SetLiczba(p.NarzutyZysk().getStawka() * 100.0L);
    edStawkaDopl->SetLiczba(p.getStawka(TPoziomyCen::kStawkaDopl) * 100);
    edStawkaVAT->SetLiczba(p.getStawka(TPoziomyCen::kStawkaVAT) * 100);
    // Taken from Strona(true) whichever side is current, unlike the other rates, which come from
    // Biezace().
    edStawkaDopR->SetLiczba(e.Strona(true).getStawka(TPoziomyCen::kStawkaDopR) * 100);
    Ustaw(ko.data(), 4, p.NarzutyKo().getOdCzego());
    Ustaw(zysk.data(), 5, p.NarzutyZysk().getOdCzego());
    Ustaw(dopl.data(), 6, p.getOdCzegoDopl(3));
    // Without StronaT the bases of indirect costs are locked unless WolnePodstawyI frees them.
    // Locked buttons still show which bases apply.
    const bool wolne = e.StronaT || e.WolnePodstawyI;
    for (auto* b : ko) b->setEnabled(wolne);
    // While the per-base editor is open its fields are filled and the description labels are left
    // alone, since btnRozwinNarzutyClick has put its own text there. Otherwise each label
    // describes its row's rates and shows only when they differ between bases.
    if (const TWermatNarzuty* od = e.NarzutyOd()) {
        const TWermatNarzuty& n = *od;
        const Single st[5] = {n.StawkaOdR(), n.StawkaOdM(), n.StawkaOdKz(), n.StawkaOdS(), n.StawkaOdKo()};
        for (int i = 0; i < 5; ++i) edOd[i]->SetLiczba(st[i] * 100.0L);
    } else {
        for (auto [l, n] : {std::pair{lblNarzutyOdKo, &p.NarzutyKo()}, {lblNarzutyOdZysk, &p.NarzutyZysk()}}) {
            l->setText(ToQ("  " + n->Opis()));
            l->setToolTip(l->text());
            l->setVisible(n->StawkiRozne());
            l->raise();
        }
    }
    // Must follow the label update above, because the labels' visibility decides whether the rate
    // field may appear.
    edStawkaKo->setVisible(!e.KwotaKosztowOtwarta && !lblNarzutyOdKo->isVisible());
    edStawkaZysk->setVisible(!e.KwotaZyskuOtwarta && !lblNarzutyOdZysk->isVisible());
    lblKo->setText(ToQ(e.EtykietaKo()));
    lblZysk->setText(ToQ(e.EtykietaZysk()));
    lblDopl->setText(ToQ(e.EtykietaDopl()));
    edOpisDopl->SetText(p.OpisDoplaty);
    edOpisDopl->setVisible(!p.OpisDoplaty.empty());
    btnOpisDoplReset->setVisible(edOpisDopl->hasFocus());
    btnVATzw->setChecked(p.VATzwolniony);
    edStawkaVAT->setEnabled(!p.VATzwolniony);
    // Dark red lettering tells that differentiation is in force for the row.
    for (auto [b, z] : {std::pair{btnRoznicKo, false}, {btnRoznicZy, true}}) {
        QPalette pal = b->palette();
        pal.setColor(QPalette::ButtonText, e.RoznicowanieAktywne(z) ? QColor(160, 0, 0) : QColor(Qt::black));
        b->setPalette(pal);
    }
}

void TKosztPoziomy::btnOdCzegoClick(QPushButton* sender) {
    TPoziomyEdycja& e = *edycja_;
    // With the per-base editor open, a click only closes it. Qt has already flipped the button, so
    // the flip is undone and the bases stay as they were.
    if (e.NarzutyOd()) {
        sender->setChecked(!sender->isChecked());
        ZamknijNarzutyOd(true);
        return;
    }
    if (sender == btnKwotaKoszty || sender == btnKwotaZysk) {
        PrzelaczKwote(sender == btnKwotaZysk);
        return;
    }
    // All three rows are gathered and handed over together, although only one button has changed.
    e.UstawPodstawy(Zbior(ko.data(), 4), Zbior(zysk.data(), 5), Zbior(dopl.data(), 6));
    PokazDane();
}

void TKosztPoziomy::PrzelaczKwote(bool naZysk) {
    TPoziomyEdycja& e = *edycja_;
    // A reference into the edit state, so flipping it below changes the flag that PokazNarzuty
    // reads.
    bool& otwarta = naZysk ? e.KwotaZyskuOtwarta : e.KwotaKosztowOtwarta;
    TPanelEx* panel = naZysk ? PaKwota2 : PaKwota1;
    TLurLiczba* kwota = naZysk ? EdKwota2 : EdKwota1;
    TLurLiczba* stawka = naZysk ? edStawkaZysk : edStawkaKo;
    otwarta = !otwarta;
    (naZysk ? btnKwotaZysk : btnKwotaKoszty)->setChecked(otwarta);
    panel->setVisible(otwarta);
    if (otwarta) {
        // The field is loaded before the refresh because PokazNarzuty, with the flag now set,
        // copies the field back into the data.
        kwota->SetLiczba(naZysk ? e.Biezace().KwotaZysku : e.Biezace().KwotaKosztow);
        PokazDane();
        Fokus(kwota);
    } else {
        PokazDane();
        // After closing, the rate may still be hidden behind the description of differing rates. A
        // hidden field cannot take the focus, so edStawkaKz gets it instead.
        Fokus(stawka->isVisible() ? static_cast<QWidget*>(stawka) : edStawkaKz);
    }
}

// Opens the per-base editor for one row. If an editor is already open, either arrow just closes
// it, so the two rows are never edited at once.
void TKosztPoziomy::btnRozwinNarzutyClick(bool naZysk) {
    TPoziomyEdycja& e = *edycja_;
    if (e.NarzutyOd()) {
        ZamknijNarzutyOd(true);
        return;
    }
    e.WybierzNarzutyOd(naZysk);
    QPushButton* b = naZysk ? btnRozwinZysk : btnRozwinKo;
    b->setChecked(true);
    b->setText(QString(QChar(0x25B2)));
    int y = 4, n = 0;
    const QPushButton* const* bazy = naZysk ? zysk.data() : ko.data();
    // R is shown in every case, which gives the focus at the end a visible field. For the others
    // the row's base button must be visible and either enabled or checked. The ko row has only 4
    // buttons, so the i < 4 test also keeps index 4 from being read there.
    for (int i = 0; i < 5; ++i) {
        bool widoczny = i == 0;
        if (i > 0 && (naZysk || i < 4))
            widoczny = bazy[i]->isVisible() && (bazy[i]->isEnabled() || bazy[i]->isChecked());
        // With locked bases the indirect cost editor offers just R and S, whatever the buttons
        // show. The rows then stand at 4 and 23, y ends at 42, the cancel button is at 44 and the
        // panel is 68 high.
        if (!e.StronaT && !e.WolnePodstawyI && !naZysk) widoczny = i == 0 || i == 3;
        lblOd[i]->setVisible(widoczny);
        edOd[i]->setVisible(widoczny);
        if (!widoczny) continue;
        lblOd[i]->setGeometry(6, y + 2, 40, 14);
        edOd[i]->setGeometry(48, y, 52, 18);
        y += 19, ++n;
    }
    btnOdAnuluj->setGeometry(6, y + 2, 140, 20);
    pNarzutyOd->setGeometry(pNarzuty->x() + b->x() - 60, pNarzuty->y() + b->y() + 20, 152, y + 26);
    pNarzutyOd->show();
    pNarzutyOd->raise();
    QLabel* l = naZysk ? lblNarzutyOdZysk : lblNarzutyOdKo;
    // Set here because PokazNarzuty does not touch these labels while the editor is open. The
    // visible label also makes it keep the rate field hidden.
    l->setText(ToQ(naZysk ? "  Zróżnicowane stawki zysku"_cp : "  Zróżnicowane stawki kosztów"_cp));
    l->setToolTip({});
    l->show();
    (naZysk ? edStawkaZysk : edStawkaKo)->hide();
    PokazDane();
    Fokus(edOd[0]);
}

// Does nothing when no editor is open. With dalej the focus goes on to edStawkaKz; a caller that
// passes false places it itself.
void TKosztPoziomy::ZamknijNarzutyOd(bool dalej) {
    TPoziomyEdycja& e = *edycja_;
    if (!e.NarzutyOd()) return;
    // The choice must be cleared before PokazDane, so that PokazNarzuty goes back to describing
    // the rows in the labels and shows the rate fields again.
    e.BezNarzutowOd();
    pNarzutyOd->hide();
    for (auto* b : {btnRozwinKo, btnRozwinZysk}) {
        b->setChecked(false);
        b->setText(QString(QChar(0x25BC)));
    }
    PokazDane();
    if (dalej) Fokus(edStawkaKz);
}

void TKosztPoziomy::btnRoznicClick(bool naZysk) {
    TPoziomyEdycja& e = *edycja_;
    // Klasa() is dereferenced below, so the window class must be known to be registered first.
    if (e.TrybDomyslny() || !WindowFactory().Jest("TKosztRoznic")) return;
    // The subject is 0 without StronaT. With it, 1 and 2 are the rates of indirect costs and
    // profit, 4 and 5 their amounts: profit with its amount panel open gives 5.
    int temat = 0;
    if (e.StronaT) {
        temat = naZysk ? (e.KwotaZyskuOtwarta ? 5 : 2) : (e.KwotaKosztowOtwarta ? 4 : 1);
        // The typed amount is stored before the differentiation window is created, as no refresh
        // need have happened since the last keystroke.
        if (temat == 4) e.Biezace().KwotaKosztow = EdKwota1->Liczba();
        if (temat == 5) e.Biezace().KwotaZysku = EdKwota2->Liczba();
    }
    TZadanieOkna z("Roznicowanie");
    z.Zrodlo = this;
    z.Dane = std::pair<int, int>(e.RodzajRoznicowania(), temat);
    WindowFactory().Klasa("TKosztRoznic")->Utworz(z);
}

// Brings the amounts from the working copy back into the current side and the fields. A non-zero
// amount opens its panel if closed; a zero one leaves an open panel open and shows 0.
void TKosztPoziomy::PoRoznicowaniu() {
    TPoziomyEdycja& e = *edycja_;
    TPoziomyCen& kopia = e.Kopia().getPoziomyCen();
    for (bool naZysk : {false, true}) {
        Extended& kw = naZysk ? kopia.KwotaZysku : kopia.KwotaKosztow;
        const bool otwarta = naZysk ? e.KwotaZyskuOtwarta : e.KwotaKosztowOtwarta;
        // PrzelaczKwote loads the field with the side's previous amount, so the new one is written
        // only after it.
        if (Rozne(kw, 0) && !otwarta) PrzelaczKwote(naZysk);
        (naZysk ? e.Biezace().KwotaZysku : e.Biezace().KwotaKosztow) = kw;
        // The flag is read again instead of using otwarta, since the panel may have been opened
        // just above. The field must hold the new amount before PokazDane, or PokazNarzuty would
        // copy the old one back.
        if (naZysk ? e.KwotaZyskuOtwarta : e.KwotaKosztowOtwarta) (naZysk ? EdKwota2 : EdKwota1)->SetLiczba(kw);
    }
    PokazDane();
}

}  // namespace lurax
