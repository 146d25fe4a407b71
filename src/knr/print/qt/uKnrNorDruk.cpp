/*
 * Builds the dialog for printing the list of norms and opens the preview with the chosen kind and
 * range. `hbAccept` settles and checks the two symbols, then passes on a printout whose callback
 * reads the fields whenever it is called. The kind is counted from 1 when set and from 0 when
 * read.
 */
#include "knr/print/qt/uKnrNorDruk.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Tekst.h"
#include "knr/print/KnrWydrukNorm.h"
#include "knr/print/qt/PoleZakresu.h"
#include "ui/bajery.h"
#include "ui/edit/LurNorma.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"
#include "ui/WindowFactory.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>

namespace lurax {

void TKnrNorDruk::FormCreate() {
    SetCaption("Drukowanie norm");
    hb->SetTextAccept("Dalej");
    hb->SetTextCancel("Anuluj");
    auto* w = new TPanelEx(pFrame);
    w->SetBevelOuter(bvNone);
    SetAlign(w, alClient);
    const QFont font = VclFont("MS Sans Serif", 11);

    auto* rodzaje = new QGroupBox(ToQ(" Rodzaj wydruku: "), w);
    rodzaje->setFont(VclFont("MS Sans Serif", 11, fsBold));
    rodzaje->setGeometry(8, 6, 252, 130);
    auto* grupa = new QButtonGroup(this);
    QRadioButton** przyciski[] = {&rbZak1, &rbZak2, &rbZak3, &rbZak4};
    const std::string opisy[] = {"&1. Wykaz katalogów"_cp, "&2. Wykaz rozdziałów"_cp, "&3. Wykaz tablic",
                                 "&4. Wykaz norm"};
    // No button is checked here, unlike a form with a default kind: until `UstawRodzaj` or the
    // user picks one, `Rodzaj` returns -1.
    for (int i = 0; i < 4; ++i) {
        auto* rb = new QRadioButton(ToQ(opisy[i]), rodzaje);
        rb->setObjectName(QString("rbZak%1").arg(i + 1));
        rb->setFont(font);
        rb->setGeometry(16, 24 + i * 24, 220, 20);
        grupa->addButton(rb, i);
        *przyciski[i] = rb;
    }

    QGroupBox* zakres = GrupaZakresu(w, 144, 110);
    edSymbOd = PoleZakresu(zakres, "edSymbOd", "&od:", 28, "normy");
    edSymbDo = PoleZakresu(zakres, "edSymbDo", "&do:", 66, "normy");
    edSymbOd->OnExit = [this](QObject*) { edSymbOdExit(); };

    SetFixedWidth(kSzerokosc);
    SetFixedHeight(kWysokosc);
    CenterWindow(kSzerokosc, kWysokosc);
}

void TKnrNorDruk::FormShow() {
    TLurForm::FormShow();
    // The source is opened and the start field focused on the first show only; showing the dialog
    // again keeps the user's place.
    if (pokazany_) return;
    pokazany_ = true;
    update();
    {
        TBusyCursorScope kursor;
        if (!Wykaz) Wykaz = std::make_shared<TWykazNormZbioru>();
    }
    edSymbOd->setFocus();
}

void TKnrNorDruk::UstawRodzaj(int rodzaj) {
    QRadioButton* rb[] = {rbZak1, rbZak2, rbZak3, rbZak4};
    // Buttons count from 1 here but from 0 in `Rodzaj`: setting 3 checks `rbZak3`, which is then
    // read back as 2. The range test also keeps the array index valid for whatever number a
    // request's mode produced.
    if (rodzaj >= 1 && rodzaj <= 4) rb[rodzaj - 1]->setChecked(true);
}

int TKnrNorDruk::Rodzaj() const {
    const QRadioButton* rb[] = {rbZak1, rbZak2, rbZak3, rbZak4};
    for (int i = 0; i < 4; ++i)
        if (rb[i]->isChecked()) return i;
    return -1;
}

void TKnrNorDruk::edSymbOdExit() { UzupelnijKoniecZakresu(edSymbOd, edSymbDo); }

std::shared_ptr<TWydrukNorm> TKnrNorDruk::NowyWydruk() {
    // Needed when a printout is asked for before the dialog was ever shown; otherwise `FormShow`
    // has already set the source.
    if (!Wykaz) Wykaz = std::make_shared<TWykazNormZbioru>();
    auto w = std::make_shared<TWydrukNorm>(Wykaz);
    // The preview may outlive the dialog's fields: then the printout keeps what it read last.
    w->Odczytaj = [dialog = QPointer<TKnrNorDruk>(this)](TWydrukNorm& wydruk) {
        // The pointer is null once the dialog is destroyed, and the callback then leaves the
        // printout's values alone.
        if (!dialog) return;
        wydruk.Rodzaj = dialog->Rodzaj();
        wydruk.SymbOd = dialog->edSymbOd->Text();
        wydruk.SymbDo = dialog->edSymbDo->Text();
    };
    return w;
}

void TKnrNorDruk::hbAccept(QObject*) {
    // The start field may still have the focus at this point, so its exit step is run by hand
    // before both fields are checked.
    edSymbOdExit();
    if (!PolaPoprawne({edSymbOd, edSymbDo})) return;
    OtworzOknoKlasy("TWydrukiPodglad", this, "WYDRUK NORM", std::shared_ptr<TWydruk>(NowyWydruk()),
                    kPodgladSzerokoscStrony);
}

}  // namespace lurax
