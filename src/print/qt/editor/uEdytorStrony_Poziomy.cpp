// The price-levels and values blocks in the page editor: the row list of "Zakres" over the
// page and the in-place editors of their row labels and price list names.
#include "print/qt/editor/uEdytorStrony_Poziomy.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "ui/platform/ext_Czcionki.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Wartosci.h"
#include "print/Szablony_Types.h"
#include "print/Wermat2_Szablony.h"
#include "print/EdytorStrony.h"
#include "print/qt/editor/uEdytorStrony_Bloki.h"
#include "print/qt/editor/uEdytorStrony_Edytor.h"
#include "print/qt/editor/uEdytorStrony_Wstaw.h"
#include "ui/KitControls.h"
#include "ui/vcl/VclColor.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/vcl/VclText.h"

#include <QCheckBox>
#include <QListWidget>
#include <QScrollBar>

#include <algorithm>

namespace lurax {

namespace {

// The rows of the price-levels editor in layout order (TWierszPoziomow).
struct TOpisWierszaPoziomow {
    // One row of the table. Its position r doubles as the bit number in the row masks and as the
    // index into the list from WartosciPoziomow, so a row moved here must move in both of those as
    // well.
    const char* Opis;
    const char* Baza;  // base field, nullptr for none
    const char* Wartosc;
    // A pointer to member, so one loop can read and write the label of whichever row it handles
    // through the template object.
    std::string recSzablon::*Etykieta;
    int Lista;  // the list whose name the value field edits, 0 for a read-only value
};

// For the materials and equipment rows the number in Lista merely marks the value as editable;
// WierszPoziomow picks the actual list from the data mask.
const TOpisWierszaPoziomow kWierszePoziomow[kWierszyPoziomow] = {
    {"edPoziomCenOpis1", nullptr, "edPoziomCen1", &recSzablon::OpisPoziomCR, 7},
    {"edPoziomCenOpis2", nullptr, "edPoziomCen2", &recSzablon::OpisPoziomRO, 2},
    {"edPoziomCenOpis3", nullptr, "edPoziomCen3", &recSzablon::OpisStawkaR, 0},
    {"edPoziomCenOpis4", nullptr, "edPoziomCen4", &recSzablon::OpisDoplR, 0},
    {"edPoziomCenOpis5", nullptr, "edPoziomCen5", &recSzablon::OpisPoziomMA, 10},
    {"edPoziomCenOpis5a", nullptr, "edPoziomCen5a", &recSzablon::OpisPoziomMA2, 13},
    {"edPoziomCenOpis6", nullptr, "edPoziomCen6", &recSzablon::OpisKz, 0},
    {"edPoziomCenOpis8", nullptr, "edPoziomCen8", &recSzablon::OpisPoziomSP, 11},
    {"edPoziomCenOpis8a", nullptr, "edPoziomCen8a", &recSzablon::OpisPoziomSP2, 14},
    {"edPoziomCenOpis9", "edKosztyOd", "edPoziomCen9", &recSzablon::OpisKo, 0},
    {"edPoziomCenOpis10", "edZyskOd", "edPoziomCen10", &recSzablon::OpisZysk, 0},
    {"edPoziomCenOpis11", "edDoplatyOd", "edPoziomCen11", &recSzablon::OpisDopl, 0},
    {"edPoziomCenOpis12", nullptr, "edPoziomCen12", &recSzablon::OpisVAT, 0},
};

// Rows come in pairs, an amount in digits followed by the same amount in words. The code relies on
// it: r / 2 picks the amount and r % 2 the form, so row 3 is the second amount in words.
struct TOpisWierszaWartosci {
    const char* Opis;
    const char* Wartosc;
    std::string recSzablon::*Etykieta;
};

// The loops over this table count to 6 by hand and test bit r of an 8-bit mask, so a new row means
// changing those loops too.
const TOpisWierszaWartosci kWierszeWartosci[6] = {
    {"mNettoOpis", "mNetto", &recSzablon::OpisNetto},
    {"mNettoOpisSlownie", "mNettoSlownie", &recSzablon::OpisSlownieNetto},
    {"mBruttoOpis", "mBrutto", &recSzablon::OpisBrutto},
    {"mBruttoOpisSlownie", "mBruttoSlownie", &recSzablon::OpisSlownieBrutto},
    {"mNettoMatInwOpis", "mNettoMatInw", &recSzablon::OpisMatInw},
    {"mMatInwSlownieOpis", "mMatInwSlownie", &recSzablon::OpisSlownieMatInw},
};

}  // namespace

// ---- "Zakres"

void TEdytorStronyZakres::Zbuduj(TPanelEx* strona, QScrollBar* przewijanie) {
    ScrollBar = przewijanie;
    // The list is a child of the page, so Qt deletes it together with the page. The other methods
    // use the pointer without a check, hence this has to run before them.
    cblZakres2 = new QListWidget(strona);
    cblZakres2->setObjectName("cblZakres2");
    QPalette szary = cblZakres2->palette();
    szary.setColor(QPalette::Base, ToQColor(clSilver));
    cblZakres2->setPalette(szary);
    cblZakres2->hide();
    // itemChanged also fires when code sets a check mark, not just on a click; ZmianaListyZakresu
    // drops such signals as long as the list is hidden.
    QObject::connect(cblZakres2, &QListWidget::itemChanged, cblZakres2, [this] { ZmianaListyZakresu(); });
}

// The list's visibility is the whole open or closed state; there is no separate flag, so hiding
// the list is what ends the mode.
bool TEdytorStronyZakres::Otwarty() const { return cblZakres2->isVisible(); }

bool TEdytorStronyZakres::SprawdzListeZakresu(QListWidget* lista) {
    for (int i = 0; i < lista->count(); ++i) {
        const QListWidgetItem* it = lista->item(i);
        // A checked but disabled row does not count, since it would leave the block with nothing
        // the user can influence.
        if (it->checkState() == Qt::Checked && (it->flags() & Qt::ItemIsEnabled)) return true;
    }
    return false;
}

void TEdytorStronyZakres::Zakres() {
    recBlok* b = d_.Bloki->Zaznaczony();
    // Quietly does nothing without a selected block of one of the two kinds, or while a block
    // editor is open, because that editor uses the same edit bar.
    if (!b || okno_.EdycjaEdytora() || (b->Rodzaj != kBlokPoziomy && b->Rodzaj != kBlokWartosci)) return;
    // Both masks are copied whatever the block's kind, so AnulujZakres can put them back without
    // asking which one was changed.
    fMaskaPoziomowKopia = d_.MaskaPoziomow;
    fMaskaWartosciKopia = d_.MaskaWartosci;
    wstaw_.WypelnijListe(cblZakres2, b->Rodzaj);
    // The geometry is taken before the button bar is hidden below; the list and the edit bar are
    // both placed against it.
    const QRect belka = bloki_.Kontrolki().PanelButtons->geometry();
    // The list is filled first because its size comes from its rows. Qt answers -1 for the row
    // height of an empty list, which the lower limit of 1 catches. With 13 rows of 17 pixels the
    // height is 224.
    const int wys = cblZakres2->count() * std::max(1, cblZakres2->sizeHintForRow(0)) + 3;
    const int szer = std::max(260, cblZakres2->sizeHintForColumn(0) + 30);
    int gora = belka.y() - wys;
    // The list goes above the bar unless its top would be scrolled out of view; then it opens
    // under the bar.
    if (gora < ScrollBar->value()) gora = belka.bottom() + 1;
    // QRect::right() is the last pixel inside, so 1 is added to get the true edge. A bar at x 300
    // and 200 wide ends at 500, and a list 260 wide starts at 240, flush with it on the right.
    cblZakres2->setGeometry(std::max(0, belka.right() + 1 - szer), gora, szer, wys);
    // The rows are set while the list is still hidden; after show() each signal raised here would
    // be taken for a click and written into the block.
    wstaw_.UstawListe(cblZakres2, b->Rodzaj);
    cblZakres2->show();
    cblZakres2->raise();
    bloki_.Kontrolki().PanelButtons->hide();
    e_.cbZmienWszedzie->setChecked(false);
    e_.cbZmienWszedzie->show();
    e_.btnOk->move(3, 2);
    e_.btnWyjdz->move(e_.btnOk->geometry().right() + 5, 2);
    e_.cbZmienWszedzie->move(e_.btnWyjdz->geometry().right() + 5, 2);
    // Matches the positions above. With both buttons 60 wide and a check box of 100, they start at
    // 3, 67 and 131, the box ends at 231, and the strip is 241 wide, which leaves 10 pixels on the
    // right.
    const int szerPaska = e_.btnOk->width() + 7 + e_.btnWyjdz->width() + 7 + e_.cbZmienWszedzie->width() + 7;
    e_.pButtonsEdit->setGeometry(std::max(0, belka.right() + 1 - szerPaska), belka.y(), szerPaska, 26);
    e_.pButtonsEdit->show();
    e_.pButtonsEdit->raise();
    // A block must keep at least one row, so OK is off until an enabled row is checked;
    // ZatwierdzZakres repeats the test for a call that does not come from the button.
    e_.btnOk->setEnabled(SprawdzListeZakresu(cblZakres2));
    okno_.OdswiezKontrolkiEdytora();
    // The list takes the keyboard: arrows walk its rows, Space checks one, Enter is OK.
    for (int i = 0; i < cblZakres2->count(); ++i)
        if (cblZakres2->item(i)->flags() & Qt::ItemIsEnabled) {
            // Disabled rows are skipped so that Space works at once. If every row is disabled the
            // current row is left alone.
            cblZakres2->setCurrentRow(i);
            break;
        }
    cblZakres2->setFocus(Qt::OtherFocusReason);
}

// The keyboard goes back from the closed list to the block.
void TEdytorStronyZakres::FokusDoBloku() {
    if (recBlok* b = d_.Bloki->Zaznaczony())
        if (TPanelEx* p = bloki_.PanelBloku(*b)) p->setFocus(Qt::OtherFocusReason);
}

// A click in the list: the block shows the rows at once.
void TEdytorStronyZakres::ZmianaListyZakresu() {
    recBlok* b = d_.Bloki->Zaznaczony();
    // A hidden list means the change came from code filling it, not from the user, and the block
    // must keep its rows.
    if (!b || !cblZakres2->isVisible()) return;
    // The mask goes into the working data and into the block in one step. AnulujZakres has to undo
    // both, and ZatwierdzZakres later takes the mask from the working data.
    if (b->Rodzaj == kBlokPoziomy)
        b->WierszeBloku = d_.MaskaPoziomow = TEdytorStronyWstaw::MaskaZListyPoziomow(cblZakres2);
    else b->WartosciBloku = d_.MaskaWartosci = TEdytorStronyWstaw::MaskaZListyWartosci(cblZakres2);
    e_.btnOk->setEnabled(SprawdzListeZakresu(cblZakres2));
}

void TEdytorStronyZakres::ZatwierdzZakres() {
    recBlok* b = d_.Bloki->Zaznaczony();
    // Guards against a call when the list is closed or has no usable row checked; in those cases
    // nothing changes and an open list stays open.
    if (!b || !cblZakres2->isVisible() || !SprawdzListeZakresu(cblZakres2)) return;
    cblZakres2->hide();
    e_.pButtonsEdit->hide();
    // From here on the block collection gets the new rows, before the rectangles are worked out
    // and the block is drawn.
    d_.Bloki->WierszePoziomow = d_.MaskaPoziomow;
    d_.Bloki->WierszeWartosci = d_.MaskaWartosci;
    d_.Bloki->UstalProstokaty();
    d_.Bloki->RysujBlok(d_.Bloki->IndeksBloku(b), false);
    if (b->Rodzaj == kBlokPoziomy) {
        // The mask is put into the template before ZmienWszedzie is told which part has changed,
        // so that it finds the new rows there.
        UstawMaskePoziomow(*d_.Szablon, d_.MaskaPoziomow);
        e_.ZmienWszedzie(kCzescWierszePoziomow);
    } else {
        UstawMaskeWartosci(*d_.Szablon, d_.MaskaWartosci);
        e_.ZmienWszedzie(kCzescWierszeWartosci);
    }
    // The panel takes the block's height after the redraw with the new rows. The rectangles are
    // then worked out a second time, so the collision test below sees the block at its new size
    // and moves its neighbours if it now overlaps them.
    if (TPanelEx* p = bloki_.PanelBloku(*b)) p->resize(p->width(), b->Wysokosc);
    d_.Bloki->UstalProstokaty();
    d_.Bloki->OdswiezPanele(nullptr);
    if (d_.Bloki->Koliduje(b->Prostokat, b)) d_.Bloki->Rozsun(b);
    d_.Bloki->OdswiezPanele(nullptr);
    wstaw_.WlaczPrzyciski();
    bloki_.UstawBelke();
    okno_.ZmianaEdytora();
    okno_.OdswiezKontrolkiEdytora();
    FokusDoBloku();
}

void TEdytorStronyZakres::AnulujZakres() {
    // Undoes what ZmianaListyZakresu wrote on each click. The masks return first and the selected
    // block then takes the one for its kind; the template was not touched while the list was open,
    // so it needs no undoing.
    d_.MaskaPoziomow = fMaskaPoziomowKopia;
    d_.MaskaWartosci = fMaskaWartosciKopia;
    if (recBlok* b = d_.Bloki->Zaznaczony()) {
        if (b->Rodzaj == kBlokPoziomy) b->WierszeBloku = d_.MaskaPoziomow;
        if (b->Rodzaj == kBlokWartosci) b->WartosciBloku = d_.MaskaWartosci;
    }
    cblZakres2->hide();
    e_.pButtonsEdit->hide();
    bloki_.UstawBelke();
    // OK may have been switched off by a list with nothing checked. The bar is shared with the
    // block editors, which would otherwise open with a dead OK button.
    e_.btnOk->setEnabled(true);
    e_.fEdytorZmieniony = false;
    okno_.OdswiezKontrolkiEdytora();
    FokusDoBloku();
}

// ---- Price levels

bool TEdytoryPoziomow::Wczytaj(int rodzaj) {
    // Builds the fields for the two kinds handled here; for any other kind it touches nothing and
    // returns false, so the caller can tell that the block is not one of these.
    if (rodzaj == kBlokPoziomy) WczytajPoziomy();
    else if (rodzaj == kBlokWartosci) WczytajWartosci();
    else return false;
    return true;
}

namespace {

const TPoziomyCen* PoziomyStrony(TWermat2* w, const TPoziomyCen* t, const TPoziomyCen* i) {
    // Without an estimate the first set is used. The result can be null, which the callers have to
    // check.
    return w && !w->JestT() ? i : t;
}

}  // namespace

void TEdytoryPoziomow::WidocznoscPoziomow() {
    TPanelEx* p = e_.PanelEdytora();
    if (!p) return;
    // The qualifier is needed: inside the class the method of the same name hides the free
    // function that combines the chosen rows with the data mask.
    const std::uint16_t w = lurax::WidocznoscPoziomow(d_.MaskaPoziomow, d_.Bloki->MaskaPoziomow());
    const TPoziomyCen* poziomy = PoziomyStrony(d_.Wermat.Wskaznik(), d_.PoziomyCenT.get(), d_.PoziomyCenI.get());
    const bool inwestor = d_.Wermat && !d_.Wermat->JestT();
    for (int r = 0; r < kWierszyPoziomow; ++r) {
        const bool pokaz = w & (1u << r);
        const TOpisWierszaPoziomow& o = kWierszePoziomow[r];
        // The lookups are not checked for null, so the fields of all rows must already exist;
        // WczytajPoziomy builds every row, shown or not, before it calls this.
        p->findChild<QWidget*>(o.Opis)->setVisible(pokaz);
        p->findChild<QWidget*>(o.Wartosc)->setVisible(pokaz);
        if (!o.Baza) continue;
        bool baza = pokaz;
        // On the offer side a non-zero amount of overheads is shown instead of the rate, and an
        // amount is not counted from anything, so the base text goes away. The profit row follows
        // the same rule with its own amount.
        if (r == wpKoszty) baza = pokaz && (inwestor || !d_.PoziomyCenT || d_.PoziomyCenT->KwotaKosztow == 0);
        if (r == wpZysk) baza = pokaz && (inwestor || !d_.PoziomyCenT || d_.PoziomyCenT->KwotaZysku == 0);
        // A surcharge with its own description does without the base text; the base appears just
        // when the description is empty and the default label is used.
        if (r == wpDoplaty) baza = pokaz && poziomy && poziomy->OpisDoplaty.empty();
        p->findChild<QWidget*>(o.Baza)->setVisible(baza);
    }
}

// The texts of the value fields, in row order: blind where the estimate prints blind.
std::vector<std::string> TEdytoryPoziomow::WartosciPoziomow(const TPoziomyCen& poziomy, std::uint16_t dane) {
    // No estimate counts as the offer side here, in line with PoziomyStrony.
    const bool offer = !d_.Wermat || d_.Wermat->JestT();
    auto slepy = [this](const std::string& t, bool krotki) {
        if (!d_.Wermat) return t;
        std::string s;
        krotki ? TekstSlepyKrotki(t, *d_.Wermat, s) : TekstSlepy(t, *d_.Wermat, s);
        return Trim(s);
    };
    // Rates are stored as fractions: 0.15 becomes 15 before it is formatted and the percent sign
    // is added. The sign is put on after the blind step, so it stays visible.
    auto proc = [&](Extended x) { return slepy(FixStr1(x * 100), true) + " %"; };
    auto nazwa = [&](int n) { return Trim(ZKoduWewn(poziomy.getNazwa(n))); };
    auto narzut = [&](const TWermatNarzuty& n, Extended kwota) {
        // An amount replaces the description of the rate when it is non-zero and the offer is
        // shown. On the investor's side the amounts read below are therefore ignored.
        return offer && kwota != 0 ? slepy(NumStr2(kwota), false) : Trim(n.Opis());
    };
    const Extended kwotaKo = d_.PoziomyCenT ? d_.PoziomyCenT->KwotaKosztow : 0,
                   kwotaZ = d_.PoziomyCenT ? d_.PoziomyCenT->KwotaZysku : 0;
    // The order is that of kWierszePoziomow, as the caller takes element r for row r. The choice
    // between lists 10 and 13 and between 11 and 14 must stay the same as in WierszPoziomow: with
    // dane equal to 64 the two rows show lists 13 and 11.
    return {nazwa(7),
            nazwa(2),
            slepy(FixStr2(poziomy.getStawka(TPoziomyCen::kStawkaR)), false),
            d_.PoziomyCenT ? proc(d_.PoziomyCenT->getStawka(TPoziomyCen::kStawkaDopR)) : std::string(),
            nazwa(dane & 16 ? 10 : 13),
            nazwa(13),
            proc(poziomy.getStawka(TPoziomyCen::kStawkaKz)),
            nazwa(dane & 64 ? 11 : 14),
            nazwa(14),
            narzut(poziomy.NarzutyKo(), kwotaKo),
            narzut(poziomy.NarzutyZysk(), kwotaZ),
            proc(poziomy.getStawka(TPoziomyCen::kStawkaDopl)),
            poziomy.VATzwolniony ? std::string("zwolniony") : proc(poziomy.getStawka(TPoziomyCen::kStawkaVAT))};
}

// One row: its label, its value (a list's name where the row edits one) and, for the
// overheads and the surcharge, what they are counted from.
void TEdytoryPoziomow::WierszPoziomow(int r, const TPoziomyCen& poziomy, std::uint16_t dane, const std::string& tekst) {
    const TOpisWierszaPoziomow& o = kWierszePoziomow[r];
    QWidget* opis = e_.NowaLinia(o.Opis);
    const bool opisDoplat = r == wpDoplaty;
    e_.DodajPole(opis, true, opisDoplat, TRodzajPola::TylkoOdczytPoziomow);
    // The surcharge label belongs to the price levels and falls back to a default text when empty;
    // the other labels come from the template through the row's member pointer.
    UstawTekstPolaEdytora(
        opis, opisDoplat ? (poziomy.OpisDoplaty.empty() ? "dopłata / opust"_cp : ZKoduWewn(poziomy.OpisDoplaty))
                         : (*d_.Szablon).*(o.Etykieta));
    QWidget* wartosc = e_.NowaLinia(o.Wartosc);
    e_.DodajPole(wartosc, false, o.Lista == 0, TRodzajPola::TylkoOdczytPoziomow);
    if (o.Lista) {
        // The list number is kept on the widget as a property, so ZapiszPoziomy stores the name
        // under the list it was read from and need not work out the choice again.
        const int lista = r == wpMaterialy ? (dane & 16 ? 10 : 13) : r == wpSprzet ? (dane & 64 ? 11 : 14) : o.Lista;
        wartosc->setProperty("lista", lista);
    }
    UstawTekstPolaEdytora(wartosc, tekst);
    if (o.Baza) {
        const std::string tekstBazy = r == wpKoszty ? OpisOdCzego(poziomy.NarzutyKo().getOdCzego(), false)
                                      : r == wpZysk ? OpisOdCzego(poziomy.NarzutyZysk().getOdCzego(), false)
                                                    : OpisOdCzego(poziomy.getOdCzegoDopl(3), false);
        QWidget* baza = e_.NowaLinia(o.Baza);
        e_.DodajPole(baza, true, true, TRodzajPola::TylkoOdczytPoziomow);
        UstawTekstPolaEdytora(baza, tekstBazy);
        baza->setEnabled(false);
        // The base text stands right after the label, so the label is full once both reach the
        // value field. With the value at 254 and the label ending at 152, a base 90 wide still
        // fits (252), while 95 gives 257 and the label is full.
        e_.Pole(opis)->Pelne = [opis, wartosc, tekstBazy] {
            const int szerBazy = QFontMetrics(opis->font()).horizontalAdvance(ToQ(tekstBazy));
            return wartosc->x() < opis->geometry().right() + 1 + szerBazy + 10;
        };
    } else {
        e_.Pole(opis)->Pelne = [opis] { return SzerokoscTekstuPola(opis) > opis->width() - 10; };
    }
    if (o.Lista) e_.Pole(wartosc)->Pelne = [wartosc] { return SzerokoscTekstuPola(wartosc) > wartosc->width() - 10; };
}

// Rows one under the other; a row with a base shares its label's width with the base.
void TEdytoryPoziomow::UkladPoziomow(TPanelEx* p) {
    int y = 2;
    for (const TOpisWierszaPoziomow& o : kWierszePoziomow) {
        QWidget* opis = p->findChild<QWidget*>(o.Opis);
        QWidget* wartosc = p->findChild<QWidget*>(o.Wartosc);
        // isVisibleTo asks whether the field would show if the panel did, so the layout also works
        // before the panel appears. Hidden rows take up no height.
        if (!opis->isVisibleTo(p)) continue;
        QWidget* baza = o.Baza ? p->findChild<QWidget*>(o.Baza) : nullptr;
        int prawa = 2 + 250;
        opis->setGeometry(2, y, 250, e_.WysokoscPola(opis));
        if (baza && baza->isVisibleTo(p)) {
            // Label and base share 250 pixels. A label text of 95 gives a label of 100 and leaves
            // the base 150, from x 102 to 252; a longer text can squeeze the base down to nothing.
            const int szer = std::min(250, SzerokoscTekstuPola(opis) + 5);
            opis->resize(szer, opis->height());
            baza->setGeometry(opis->geometry().right() + 1, y, 250 - szer, e_.WysokoscPola(baza));
        }
        wartosc->setGeometry(prawa + 2, y, p->width() - 6 - (prawa + 2), e_.WysokoscPola(wartosc));
        // Aligning the baselines can shift the fields vertically, so the base is moved to the
        // label's final y afterwards and the next row starts below the lower of the two.
        AlignTextBaselines(opis, wartosc, y);
        if (baza && baza->isVisibleTo(p)) baza->move(baza->x(), opis->y());
        y = std::max(opis->geometry().bottom(), wartosc->geometry().bottom()) + 1;
    }
    p->resize(p->width(), y + 4 - 2 + 2);
}

void TEdytoryPoziomow::WczytajPoziomy() {
    recBlok& b = *e_.fBlokEdytowany;
    TPanelEx* p = e_.NowyPanelEdytora("pPoziomyCen", MinimalnaSzerokoscBloku(kBlokPoziomy), b);
    const TPoziomyCen* poziomy = PoziomyStrony(d_.Wermat.Wskaznik(), d_.PoziomyCenT.get(), d_.PoziomyCenI.get());
    // There is nothing to fill the rows with, and the code below dereferences the pointer.
    if (!poziomy) throw Exception("brak poziomów cen"_cp);
    const std::uint16_t dane = d_.Bloki->MaskaPoziomow();
    const std::vector<std::string> wartosci = WartosciPoziomow(*poziomy, dane);
    for (int r = 0; r < kWierszyPoziomow; ++r) WierszPoziomow(r, *poziomy, dane, wartosci[r]);
    // Visibility is settled once all rows exist, and before the first visible label is looked for.
    WidocznoscPoziomow();
    e_.WczytajCzcionki();
    e_.fUklad = [this, p] { UkladPoziomow(p); };
    e_.fPierwszePole = nullptr;
    for (const TOpisWierszaPoziomow& o : kWierszePoziomow)
        if (QWidget* w = p->findChild<QWidget*>(o.Opis); w->isVisibleTo(p)) {
            e_.fPierwszePole = w;
            break;
        }
    e_.fZapisz = [this] { ZapiszPoziomy(); };
}

void TEdytoryPoziomow::ZapiszPoziomy() {
    TPanelEx* p = e_.PanelEdytora();
    // Worked out again because the loop below stores the visible rows and skips the hidden ones,
    // whose labels and list names keep their old values.
    WidocznoscPoziomow();
    // The same choice as in PoziomyStrony, repeated here because that function returns a pointer
    // to const and the names are about to be changed.
    TPoziomyCen* poziomy = d_.Wermat && !d_.Wermat->JestT() ? d_.PoziomyCenI.get() : d_.PoziomyCenT.get();
    for (const TOpisWierszaPoziomow& o : kWierszePoziomow) {
        QWidget* opis = p->findChild<QWidget*>(o.Opis);
        if (!opis->isVisibleTo(p)) continue;
        (*d_.Szablon).*(o.Etykieta) = TekstPolaEdytora(opis);
        QWidget* wartosc = p->findChild<QWidget*>(o.Wartosc);
        if (o.Lista && poziomy)
            poziomy->setNazwa(wartosc->property("lista").toInt(), NaKodWewn(TekstPolaEdytora(wartosc)));
    }
    e_.ZmienWszedzie(5);
}

// ---- Values

void TEdytoryPoziomow::WczytajWartosci() {
    recBlok& b = *e_.fBlokEdytowany;
    TPanelEx* p = e_.NowyPanelEdytora("pWartosciKosztorysu", MinimalnaSzerokoscBloku(kBlokWartosci), b);
    const std::uint8_t w = WidocznoscWartosci(d_.MaskaWartosci, d_.Bloki->MaskaWartosci());
    const bool slepa = d_.ParamWydruku && d_.ParamWydruku->getOpcja(TParamWydruku::kOpcjaSlepy);
    Extended kwoty[3] = {0, 0, 0};
    if (d_.Wermat) {
        const TWartosciKosztorys& k = d_.Wermat->Wartosci();
        kwoty[0] = k.WartoscKosztNetto;
        kwoty[1] = k.WartoscKosztBrutto;
        kwoty[2] = k.WartoscMatInw;
    }
    // Passes an amount through the blind text of the estimate; without an estimate the text is
    // returned as it is, and the amounts are then zeros.
    auto dlugi = [this](const std::string& t) {
        if (!d_.Wermat) return t;
        std::string s;
        TekstSlepy(t, *d_.Wermat, s);
        return Trim(s);
    };
    for (int r = 0; r < 6; ++r) {
        const TOpisWierszaWartosci& o = kWierszeWartosci[r];
        QWidget* opis = e_.NowyMemo(o.Opis, false);
        QWidget* wartosc = e_.NowyMemo(o.Wartosc, false);
        e_.DodajPole(opis, true, false);
        e_.DodajPole(wartosc, false, true);
        UstawTekstPolaEdytora(opis, (*d_.Szablon).*(o.Etykieta));
        // Rows 0 and 1 take the first amount, 2 and 3 the second, 4 and 5 the third.
        const Extended kwota = kwoty[r / 2];
        // Even rows show digits, which the estimate may blank. Odd rows show words, and in a blind
        // printout a line of dots stands in for them.
        UstawTekstPolaEdytora(wartosc, r % 2 == 0 ? dlugi(NumStr2(kwota))
                                       : slepa    ? std::string("..........")
                                                  : KwotaSlownie(kwota));
        e_.Pole(opis)->Pelne = [opis] { return SzerokoscTekstuPola(opis) > opis->width() - 10; };
        const bool pokaz = w & (1u << r);
        opis->setVisible(pokaz);
        wartosc->setVisible(pokaz);
    }
    e_.WczytajCzcionki();
    e_.fUklad = [this, p] {
        int y = 2;
        for (int r = 0; r < 6; ++r) {
            QWidget* opis = p->findChild<QWidget*>(kWierszeWartosci[r].Opis);
            QWidget* wartosc = p->findChild<QWidget*>(kWierszeWartosci[r].Wartosc);
            if (!opis->isVisibleTo(p)) continue;
            // A row in words gets a narrower label and so a wider value: its value starts at x 124
            // instead of 224.
            const int szer = r % 2 == 0 ? 220 : 120;
            opis->setGeometry(2, y, szer, opis->height());
            // The width is set before the height is asked for, since the height of wrapped text
            // depends on it.
            opis->resize(szer, e_.WysokoscPola(opis));
            const int x = opis->geometry().right() + 1 + 2;
            wartosc->setGeometry(x, y, p->width() - 6 - x, wartosc->height());
            wartosc->resize(wartosc->width(), e_.WysokoscPola(wartosc));
            AlignTextBaselines(opis, wartosc, y);
            y = std::max(opis->geometry().bottom(), wartosc->geometry().bottom()) + 1 + 1;
        }
        p->resize(p->width(), y + 4 - 2);
    };
    e_.fPierwszePole = nullptr;
    // Uses the mask rather than the widgets and stops at the first row shown; with no row shown
    // the first field stays null.
    for (int r = 0; r < 6 && !e_.fPierwszePole; ++r)
        if (w & (1u << r)) e_.fPierwszePole = p->findChild<QWidget*>(kWierszeWartosci[r].Opis);
    e_.fZapisz = [this] { ZapiszWartosci(); };
}

void TEdytoryPoziomow::ZapiszWartosci() {
    TPanelEx* p = e_.PanelEdytora();
    for (const TOpisWierszaWartosci& o : kWierszeWartosci) {
        QWidget* opis = p->findChild<QWidget*>(o.Opis);
        // Just the labels are stored, as the values are computed from the estimate. A hidden row
        // keeps the label it had in the template.
        if (opis->isVisibleTo(p)) (*d_.Szablon).*(o.Etykieta) = TekstPolaEdytora(opis);
    }
    e_.ZmienWszedzie(8);
}

}  // namespace lurax
