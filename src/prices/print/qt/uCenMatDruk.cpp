/*
 * Builds the dialog's controls in code, keeps the fields in step with the chosen kind, and on
 * acceptance hands a new printout to the preview. The printout is not given the field values at
 * once: it holds a callback that reads them when the document is built. The data set is created
 * with the dialog, opened when it is first shown and shared with its printouts. Button ids 0 to 3
 * are also the printout's kinds, while `UstawRodzaj` counts from 1.
 */
#include "prices/print/qt/uCenMatDruk.h"

#include "catalogs/zbMater.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Tekst.h"
#include "prices/print/CenWydrukMater.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/bajery.h"
#include "ui/WindowFactory.h"
#include "ui/edit/LurEdit.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>

namespace lurax {

TCenMatDruk::TCenMatDruk() : zbMater(std::make_shared<TZbMater>()) {}
TCenMatDruk::~TCenMatDruk() = default;

void TCenMatDruk::FormCreate() {
    SetCaption("Drukowanie materiałów"_cp);
    hb->SetTextAccept("Dalej");
    hb->SetTextCancel("Anuluj");
    hb->SetHelpButton(false);
    SetBorderIcons(0);
    auto* w = new TPanelEx(pFrame);
    w->SetBevelOuter(bvNone);
    SetAlign(w, alClient);
    const QFont font = VclFont("MS Sans Serif", 11);
    const QFont bold = VclFont("MS Sans Serif", 11, fsBold);

    auto* rodzaje = new QGroupBox(ToQ(" Rodzaj wydruku: "), w);
    rodzaje->setFont(bold);
    rodzaje->setGeometry(8, 6, 160, 124);
    auto* grupa = new QButtonGroup(this);
    // Addresses of the members, so that the loop can store each button in its own field.
    QRadioButton** przyciski[] = {&rbZak1, &rbZak2, &rbZak3, &rbZak4};
    const std::string opisy[] = {"&1. Gałęzie"_cp, "&2. Grupy", "&3. Asortymenty", "&4. Wszystkie artykuły"_cp};
    for (int i = 0; i < 4; ++i) {
        auto* rb = new QRadioButton(ToQ(opisy[i]), rodzaje);
        rb->setObjectName(QString("rbZak%1").arg(i + 1));
        rb->setFont(font);
        rb->setGeometry(12, 22 + i * 24, 144, 20);
        grupa->addButton(rb, i);
        *przyciski[i] = rb;
    }
    // Checked before the signal is connected: the handler uses `cbCeny` and the index fields,
    // which are still null here. The direct call of `RodzajZmieniony` further down applies this
    // choice once they exist.
    rbZak4->setChecked(true);
    QObject::connect(grupa, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // The signal also comes for the button being switched off, so a change of kind would
        // otherwise be handled twice.
        if (on) RodzajZmieniony(id);
    });

    cbCeny = new QCheckBox(ToQ("&Ceny"), w);
    cbCeny->setObjectName("cbCeny");
    cbCeny->setFont(font);
    cbCeny->setGeometry(184, 106, 80, 20);

    auto* zakres = new QGroupBox(ToQ(" Zakres indeksów: "_cp), w);
    zakres->setFont(bold);
    zakres->setGeometry(8, 136, 266, 64);
    auto pole = [&](const char* nazwa, const char* etykieta, int x) {
        auto* l = KitLabel(zakres, etykieta, font, clBlack);
        l->setGeometry(x, 30, 26, 18);
        auto* e = new TLurEdit(zakres);
        e->setObjectName(nazwa);
        e->setFont(VclFont("Courier New", 13));
        // The mask has eight places, the same as the maximum length below.
        e->SetEditMask("9999999#");
        e->SetMaxLength(8);
        e->setGeometry(x + 28, 24, 96, 28);
        l->setBuddy(e);
        return e;
    };
    edSymbOd = pole("edSymbOd", "&od:", 8);
    edSymbDo = pole("edSymbDo", "&do:", 138);
    edSymbOd->OnExit = [this](QObject*) { edSymbOdExit(); };
    RodzajZmieniony(Rodzaj());

    SetFixedWidth(kSzerokosc);
    SetFixedHeight(kWysokosc);
    CenterWindow(kSzerokosc, kWysokosc);
}

void TCenMatDruk::FormShow() {
    TLurForm::FormShow();
    // Later shows skip the rest, so the data set is opened and the focus placed only once.
    if (pokazany_) return;
    pokazany_ = true;
    update();
    {
        // The inner block ends the busy cursor as soon as the data set is open, also when opening
        // throws.
        TBusyCursorScope kursor;
        if (!zbMater->Active()) zbMater->Open();
    }
    edSymbOd->setFocus();
}

void TCenMatDruk::RodzajZmieniony(int rodzaj) {
    // Disabling leaves the tick in place, which does no harm since the printout takes prices only
    // with kind 3, and the tick is still there when the user returns to articles.
    cbCeny->setEnabled(rodzaj == 3);
    // Choosing branches empties the range; going back to another kind does not restore it.
    if (rodzaj == 0) {
        edSymbOd->SetText("");
        edSymbDo->SetText("");
    }
}

void TCenMatDruk::UstawRodzaj(int rodzaj) {
    QRadioButton* rb[] = {rbZak1, rbZak2, rbZak3, rbZak4};
    if (rodzaj >= 1 && rodzaj <= 4) rb[rodzaj - 1]->setChecked(true);
}

int TCenMatDruk::Rodzaj() const {
    const QRadioButton* rb[] = {rbZak1, rbZak2, rbZak3, rbZak4};
    for (int i = 0; i < 4; ++i)
        if (rb[i]->isChecked()) return i;
    // Matches the button that `FormCreate` checks.
    return 3;
}

void TCenMatDruk::edSymbOdExit() {
    // A start of "12" with no end gives the range "12" to "12"; an end already entered is kept,
    // even when the start changes later.
    if (Trim(edSymbDo->Text()).empty()) edSymbDo->SetText(edSymbOd->Text());
}

std::shared_ptr<TWydrukMater> TCenMatDruk::NowyWydruk() {
    auto w = std::make_shared<TWydrukMater>(zbMater);
    // The preview may outlive the dialog's fields: then the printout keeps what it read last.
    w->Odczytaj = [dialog = QPointer<TCenMatDruk>(this)](TWydrukMater& wydruk) {
        if (!dialog) return;
        wydruk.Rodzaj = dialog->Rodzaj();
        wydruk.Ceny = dialog->cbCeny->isChecked();
        wydruk.SymbOd = Trim(dialog->edSymbOd->Text());
        wydruk.SymbDo = Trim(dialog->edSymbDo->Text());
    };
    return w;
}

void TCenMatDruk::hbAccept(QObject*) {
    // Repeated here because accepting need not move the focus out of the start field, and then
    // `OnExit` has not run. It comes before the check so that the end is checked with the value it
    // will be used with.
    edSymbOdExit();
    if (!PolaPoprawne({edSymbOd, edSymbDo})) return;
    OtworzOknoKlasy("TWydrukiPodglad", this, "WYDRUK MATERIAŁÓW"_cp, std::shared_ptr<TWydruk>(NowyWydruk()),
                    kPodgladSzerokoscStrony);
}

}  // namespace lurax
