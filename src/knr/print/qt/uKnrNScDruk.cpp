/*
 * Builds the composite elements range dialog and turns its fields into a printout for the preview
 * window. Accepting runs `hbAccept`, which lets `Sprawdz` settle the symbol range and then hands a
 * printout from `NowyWydruk` to the preview. That printout gets the shared data sources and a
 * callback that reads the fields when it is called, not when the printout is made. The data
 * sources are created on the first show or the first printout, whichever comes first.
 */
#include "knr/print/qt/uKnrNScDruk.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Tekst.h"
#include "core/Prompter.h"
#include "knr/KnrNScalMagazyn.h"
#include "knr/print/KnrWydrukNScal.h"
#include "knr/print/qt/PoleZakresu.h"
#include "ui/bajery.h"
#include "ui/edit/LurNorma.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/KitControls.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"
#include "ui/WindowFactory.h"
#include "ui/WindowFactoryKlasy.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace lurax {

void TKnrNScDruk::FormCreate() {
    SetCaption("Drukowanie elementów scalonych"_cp);
    hb->SetTextAccept("Dalej");
    hb->SetTextCancel("Anuluj");
    auto* w = new TPanelEx(pFrame);
    w->SetBevelOuter(bvNone);
    SetAlign(w, alClient);
    const QFont font = VclFont("MS Sans Serif", 11);

    auto* szczegoly = new QGroupBox(ToQ(" Zawartość elementów: "_cp), w);
    szczegoly->setFont(VclFont("MS Sans Serif", 11, fsBold));
    szczegoly->setGeometry(8, 6, 252, 106);
    auto* grupa = new QButtonGroup(this);
    // Addresses of the member pointers, so that the loop can store each new button in its own
    // field; `Szczegoly` reads them later.
    QRadioButton** przyciski[] = {&rbSzczegoly1, &rbSzczegoly2, &rbSzczegoly3};
    const std::string opisy[][2] = {
        {"&1. Tylko główne pozycje"_cp, "Tylko główne pozycje każdego elementu scalonego, bez rozwinięcia"_cp},
        {"&2. Pierwsze rozwinięcie"_cp, "Rozwinięcie zawartości pozycji na pierwszym poziomie zagłębienia"_cp},
        {"&3. Pełne rozwinięcie"_cp, "Pełne rozwinięcie w głąb zawartości wszystkich pozycji"_cp},
    };
    for (int i = 0; i < 3; ++i) {
        auto* rb = new QRadioButton(ToQ(opisy[i][0]), szczegoly);
        rb->setObjectName(QString("rbSzczegoly%1").arg(i + 1));
        rb->setFont(font);
        rb->setToolTip(ToQ(opisy[i][1]));
        rb->setGeometry(16, 24 + i * 24, 220, 20);
        grupa->addButton(rb, i);
        *przyciski[i] = rb;
    }
    // One button is checked from the start, so the dialog opens with detail 0.
    rbSzczegoly1->setChecked(true);

    QGroupBox* zakres = GrupaZakresu(w, 118, 100);
    // Builds one end of the range: the field is the return value, while the button goes out
    // through `wybor` into the member passed by the caller. With y = 24 the button stands at 26.
    auto pole = [&](const char* nazwa, const char* etykieta, int y, QPushButton*& wybor) {
        TLurNorma* e = PoleZakresu(zakres, nazwa, etykieta, y, "elementu scalonego", {12, 30, 44, 176});
        // The pickers of the range are not offered here.
        wybor = new QPushButton("...", zakres);
        wybor->setGeometry(222, y + 2, 22, 24);
        wybor->setEnabled(false);
        return e;
    };
    edSymbOd = pole("edSymbOd", "&od:", 24, btnWybOd);
    edSymbDo = pole("edSymbDo", "&do:", 60, btnWybDo);
    edSymbOd->OnExit = [this](QObject*) { edSymbOdExit(); };

    cbStrony = new QCheckBox(ToQ("Rozdziały na oddzielnych &stronach"_cp), w);
    cbStrony->setObjectName("cbStrony");
    cbStrony->setFont(font);
    cbStrony->setGeometry(16, 228, 244, 20);
    cbStrony->setChecked(true);

    SetFixedWidth(kSzerokosc);
    SetFixedHeight(kWysokosc);
    CenterWindow(kSzerokosc, kWysokosc);
}

// Creates only what is still missing. Sources assigned beforehand are kept, and the second call,
// from `NowyWydruk` after `FormShow`, changes nothing.
void TKnrNScDruk::Otworz() {
    if (!Wykaz) Wykaz = std::make_shared<TWykazNScalZbioru>();
    if (!Magazyn) Magazyn = std::make_shared<TMagazynNScalSerwis>();
}

void TKnrNScDruk::FormShow() {
    TLurForm::FormShow();
    // Later shows stop here, so focus is set and the sources are opened only on the first one.
    if (pokazany_) return;
    pokazany_ = true;
    update();
    {
        // The inner block ends the busy cursor before the focus moves to the start field.
        TBusyCursorScope kursor;
        Otworz();
    }
    edSymbOd->setFocus();
}

// Tested from the deepest level down: third button 2, second 1, anything else 0.
int TKnrNScDruk::Szczegoly() const { return rbSzczegoly3->isChecked() ? 2 : rbSzczegoly2->isChecked() ? 1 : 0; }

void TKnrNScDruk::edSymbOdExit() { UzupelnijKoniecZakresu(edSymbOd, edSymbDo); }

std::shared_ptr<TWydrukNormScal> TKnrNScDruk::NowyWydruk() {
    Otworz();
    auto w = std::make_shared<TWydrukNormScal>(Wykaz, Magazyn);
    // The preview may outlive the dialog's fields: then the printout keeps what it read last.
    w->Odczytaj = [dialog = QPointer<TKnrNScDruk>(this)](TWydrukNormScal& wydruk) {
        // The `QPointer` turns null when the dialog is destroyed; a captured `this` would dangle
        // here.
        if (!dialog) return;
        wydruk.Szczegoly = dialog->Szczegoly();
        wydruk.SymbOd = dialog->edSymbOd->Text();
        wydruk.SymbDo = dialog->edSymbDo->Text();
        wydruk.OddzielneStrony = dialog->cbStrony->isChecked();
    };
    return w;
}

bool TKnrNScDruk::Sprawdz() {
    // Run by hand because accepting need not take the focus out of the start field, in which case
    // its `OnExit` has not run for the last text typed.
    edSymbOdExit();
    return ZakresZKatalogiem(edSymbOd, edSymbDo);
}

void TKnrNScDruk::hbAccept(QObject*) {
    if (!Sprawdz()) return;
    OtworzOknoKlasy("TWydrukiPodglad", this, "WYDRUK ELEMENTÓW SCALONYCH"_cp, std::shared_ptr<TWydruk>(NowyWydruk()),
                    kPodgladSzerokoscStrony);
}

void RejestrujNScDruk() {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        auto* f = TLurForm::Create<TKnrNScDruk>(WlascicielOkna(z));
        f->edSymbOd->SetText(z.Symbol);
        // Without a source window the dialog stays where `FormCreate` centred it. The fixed size
        // constants are used, so the placing does not depend on the form having been laid out by a
        // show.
        if (z.Zrodlo) f->CenterOver(z.Zrodlo, TKnrNScDruk::kSzerokosc, TKnrNScDruk::kWysokosc);
        f->show();
        return f;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TKnrNScDruk*>(f) != nullptr; };
    WindowFactory().Zarejestruj("TKnrNScDruk", k);
}

}  // namespace lurax
