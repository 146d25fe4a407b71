// The item renumbering window.
#include "estimate/dialogs/small/uKosztPrzenum.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/bajery.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/edit/LurLiczba.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <cstdio>

namespace lurax {

// Asks for the scope, the first number and the step of a renumbering, checks both numbers and
// hands them to PrzenumerujPozycje. FormCreate builds the controls; Ustaw, which writes into them,
// comes after it and supplies the manager and the current item. A click on a scope proposes a new
// first number. Accepting and choosing manual editing both close the window first and then work
// from local copies.
TKosztPrzenum::TKosztPrzenum() = default;
TKosztPrzenum::~TKosztPrzenum() = default;

void TKosztPrzenum::FormCreate() {
    SetCaption("Przenumerowanie pozycji kosztorysu");
    // Equal minimum and maximum sizes fix the window, which suits the absolute positions given to
    // the controls below.
    SetMinWidth(433);
    SetMinHeight(355);
    SetMaxWidth(433);
    SetMaxHeight(355);
    hb->SetTextAccept("OK");
    hb->SetTextCancel("Anuluj");
    auto* panel = new QWidget(pFrame);
    SetAlign(panel, alClient);
    gbZakres = new QGroupBox(ToQ(" Automatyczne przenumerowanie pozycji "), panel);
    gbZakres->setGeometry(12, 10, 400, 190);
    rbKosztorys = new QRadioButton(ToQ("Wszystkie pozycje w &kosztorysie"), gbZakres);
    rbGrupa = new QRadioButton(gbZakres);
    rbPozycje = new QRadioButton(gbZakres);
    int y = 26;
    for (QRadioButton* rb : {rbKosztorys, rbGrupa, rbPozycje}) {
        rb->setGeometry(14, y, 375, 22);
        y += 26;
        // The clicked signal comes from the user, not from setChecked, so choosing the default
        // scope below does not call ZmianaZakresu before Ustaw has given an item.
        QObject::connect(rb, &QRadioButton::clicked, this, [this] { ZmianaZakresu(); });
    }
    rbKosztorys->setObjectName(QStringLiteral("rbKosztorys"));
    rbGrupa->setObjectName(QStringLiteral("rbGrupa"));
    rbPozycje->setObjectName(QStringLiteral("rbPozycje"));
    rbGrupa->setChecked(true);
    // Makes a labelled field for whole, non-negative numbers. The digit count is only a coarse
    // limit: 3 digits admit 999 as a step, so hbAccept still has to check the range.
    auto liczba = [&](const std::string& etykieta, int przed, int yy, const char* nazwa) {
        auto* l = new QLabel(ToQ(etykieta), gbZakres);
        l->setGeometry(14, yy, 250, 22);
        auto* e = new TLurLiczba(gbZakres);
        e->setObjectName(QString::fromLatin1(nazwa));
        e->SetPrzedPrzecinkiem(przed);
        e->SetPoPrzecinku(0);
        e->SetUjemne(false);
        e->setGeometry(270, yy, 70, 22);
        // The buddy lets the label's Alt shortcut move the focus into the field.
        l->setBuddy(e);
        return e;
    };
    edStart = liczba("&Zacznij numerować od wartości:"_cp, 4, 112, "edStart");
    edInc = liczba("Numeruj kolejne pozycje &co:", 3, 144, "edInc");
    // These values stand until a scope is clicked; Ustaw does not change them.
    edStart->SetLiczba(10);
    edInc->SetLiczba(10);
    btnEdytuj = new TLurBtn(panel);
    btnEdytuj->setObjectName(QStringLiteral("btnEdytuj"));
    btnEdytuj->SetTyp(sbWlasny);
    btnEdytuj->SetOpis("Ręczna &edycja kolumny LP"_cp);
    btnEdytuj->setGeometry(12, 214, 400, 32);
    btnEdytuj->OnClick = [this](QObject*) {
        // The opener's editing starts after this window is gone, and the numbers typed with
        // the key that chose it go into that editing. This window goes with its close: the
        // opener's editing looks after its own window.
        auto edycja = OnEdycja;
        close();
        // The callback was copied to a local because the member may be gone once the window is
        // closed.
        if (edycja) OtworzPoKlawiszu(qApp, edycja);
    };
    CenterWindow(433, 355);
}

// Keeps pointers to both objects, not copies, so the item too must live until the window is
// accepted or closed.
void TKosztPrzenum::Ustaw(TWermatMgr& mgr, TPozycja& pozycja) {
    mgr_ = &mgr;
    pozycja_ = &pozycja;
    char bufor[64];
    std::snprintf(bufor, sizeof bufor, "%d", pozycja.Numer());
    rbGrupa->setText(ToQ("Wszystkie pozycje w aktualnej &grupie ("_cp + pozycja.Grupa().getSymbolPelny() + ")"));
    rbPozycje->setText(ToQ("&Pozycje w grupie począwszy od wybranej ("_cp + std::string(bufor) + ")"));
    // The keyboard starts on the chosen scope, as a group of choices is entered at its choice.
    rbGrupa->setFocus();
}

TZakresPrzenum TKosztPrzenum::Zakres() const {
    if (rbKosztorys->isChecked()) return TZakresPrzenum::Kosztorys;
    if (rbPozycje->isChecked()) return TZakresPrzenum::Pozycje;
    return TZakresPrzenum::Grupa;
}

// Replaces the first number, even one already typed, and leaves the step alone. Without an item
// the field keeps its value.
void TKosztPrzenum::ZmianaZakresu() {
    if (pozycja_) edStart->SetLiczba(StartPrzenumerowania(Zakres(), *pozycja_));
}

void TKosztPrzenum::hbAccept(QObject*) {
    edStart->ValidateEdit();
    edInc->ValidateEdit();
    const auto start = static_cast<std::int32_t>(edStart->Liczba());
    const auto krok = static_cast<std::int32_t>(edInc->Liczba());
    // A wrong value keeps the window open with the focus in its field. The limits also stand as
    // text in the message, so a change of the constants must be made there too.
    if (start < kPrzenumStartMin || start > kPrzenumStartMax) {
        hb->ShowErrorBeep("Podaj wartość od 1 do 9990"_cp);
        edStart->setFocus();
        return;
    }
    if (krok < kPrzenumKrokMin || krok > kPrzenumKrokMax) {
        hb->ShowErrorBeep("Podaj wartość od 1 do 100"_cp);
        edInc->setFocus();
        return;
    }
    // The members are copied before close, since the window may not outlive it.
    TWermatMgr* mgr = mgr_;
    TPozycja* pozycja = pozycja_;
    const TZakresPrzenum zakres = Zakres();
    close();
    // If Ustaw was never called, the window just closes.
    if (mgr && pozycja) PrzenumerujPozycje(*mgr, zakres, *pozycja, start, krok);
}

}  // namespace lurax
