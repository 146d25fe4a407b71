/*
 * Builds the norm names dialog, keeps its controls in step with the chosen kind and opens the
 * preview. Accepting first opens the price list when the fourth kind is checked, then settles the
 * symbol range, and only then creates a printout. The printout gets a callback that reads the
 * dialog's current fields each time it runs, except that the price list is the one opened by the
 * last accept. Records and price levels are loaded on the first show, not during construction.
 */
#include "knr/print/qt/uKnrNazDruk.h"

#include "catalogs/zbioryCen.h"
#include "catalogs/zbioryCen_Symbole.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "core/Prompter.h"
#include "knr/print/KnrWydrukNazw.h"
#include "knr/print/qt/PoleZakresu.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurNorma.h"
#include "ui/grid/WybPozCen.h"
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
#include <QRadioButton>

#include <algorithm>
#include <any>

namespace lurax {

namespace {

QFont CzcionkaDialogu() { return VclFont("MS Sans Serif", 11); }

}  // namespace

void TKnrNazDruk::FormCreate() {
    SetCaption("Drukowanie nazw norm");
    hb->SetTextAccept("Dalej");
    hb->SetTextCancel("Anuluj");
    auto* w = new TPanelEx(pFrame);
    w->SetBevelOuter(bvNone);
    SetAlign(w, alClient);
    // The buttons and `edSymCR` must exist before the signals are connected and `UaktualnijRodzaj`
    // runs below, since both use these pointers unchecked. The same holds for `cbStrony`.
    ZbudujRodzaje(w);
    ZbudujZakres(w);
    cbStrony = new QCheckBox(ToQ("Rozdziały na oddzielnych &stronach"_cp), w);
    cbStrony->setObjectName("cbStrony");
    cbStrony->setFont(CzcionkaDialogu());
    cbStrony->setGeometry(16, 252, 244, 20);
    cbStrony->setChecked(true);

    wpc = new TWybPozCen(this);
    wpc->Typ = wpcCenRob;
    wpc->Tytul = "Poziomy cen robót:"_cp;
    wpc->Kierunek = wLewo;
    wpc->PozycjaX = 0;
    wpc->PozycjaY = 21;
    wpc->Szerokosc = 74;
    wpc->Wysokosc = 20;
    for (QRadioButton* rb : {rbZak1, rbZak2, rbZak3, rbZak4})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            // Changing the kind toggles two buttons, one off and one on. Reacting only to the one
            // switched on updates the controls once for each change.
            if (on) UaktualnijRodzaj();
        });
    // `rbZak2` was checked before the signals were connected, so the starting state has to be
    // applied explicitly.
    UaktualnijRodzaj();

    SetFixedWidth(kSzerokosc);
    SetFixedHeight(kWysokosc);
    CenterWindow(kSzerokosc, kWysokosc);
}

void TKnrNazDruk::ZbudujRodzaje(QWidget* w) {
    const QFont font = CzcionkaDialogu();
    auto* rodzaje = new QGroupBox(ToQ(" Rodzaj wydruku: "), w);
    rodzaje->setFont(VclFont("MS Sans Serif", 11, fsBold));
    rodzaje->setGeometry(8, 4, 252, 124);
    auto* grupa = new QButtonGroup(this);
    QRadioButton** przyciski[] = {&rbZak1, &rbZak2, &rbZak3, &rbZak4};
    const std::string opisy[] = {"&1. Nazwy rozdziałów"_cp, "&2. Nazwy rozdziałów i tablic"_cp,
                                 "&3. Nazwy rozdziałów, tablic i norm"_cp, "&4. J.w. + ceny z cennika: "};
    for (int i = 0; i < 4; ++i) {
        auto* rb = new QRadioButton(ToQ(opisy[i]), rodzaje);
        rb->setObjectName(QString("rbZak%1").arg(i + 1));
        rb->setFont(font);
        // The last caption is narrower to leave room for the price list field on its row: 12 + 158
        // = 170, the left edge of `edSymCR`. Its top, 22 + 3 * 24 = 94, lines up with the field at
        // 92.
        rb->setGeometry(12, 22 + i * 24, i == 3 ? 158 : 236, 20);
        grupa->addButton(rb, i);
        *przyciski[i] = rb;
    }
    rbZak2->setChecked(true);

    edSymCR = new TLurEdit(rodzaje);
    edSymCR->setObjectName("edSymCR");
    edSymCR->SetCharCase(ecUpperCase);
    edSymCR->SetEditMask("\\CRaaaa;1;_");
    edSymCR->SetMaxLength(6);
    edSymCR->setFont(font);
    edSymCR->SetBtnWidth(16);
    edSymCR->setGeometry(170, 92, 74, 21);
    // The two fixed letters and four blanks fill the six places of the mask. Trimmed, this is only
    // "CR", two characters, so `OtworzCennik` refuses it until a level is entered.
    edSymCR->SetText("CR    ");
    edSymCR->OnBtnClick = [this](QObject*) { edSymCRBtnClick(); };
}

void TKnrNazDruk::ZbudujZakres(QWidget* w) {
    const QFont font = CzcionkaDialogu();
    QGroupBox* zakres = GrupaZakresu(w, 134, 110);
    edSymbOd = PoleZakresu(zakres, "edSymbOd", "&od:", 28, "normy");
    edSymbDo = PoleZakresu(zakres, "edSymbDo", "&do:", 66, "normy");
    edSymbOd->OnExit = [this](QObject*) { edSymbOdExit(); };
}

void TKnrNazDruk::FormShow() {
    TLurForm::FormShow();
    // Runs at every show, unlike the loading below, which the flag limits to the first.
    UaktualnijRodzaj();
    if (pokazany_) return;
    pokazany_ = true;
    update();
    {
        TBusyCursorScope kursor;
        if (!Rekordy) Rekordy = std::make_shared<TRekordyNazwZbioru>();
        ListaPozCen(kPozCR).Wczytaj(nullptr);
        wpc->WczytajPoziomy();
    }
    edSymbOd->setFocus();
}

// The third and fourth kinds both give depth 3; they differ only in `ZCenami`, which decides
// whether a price list goes along.
int TKnrNazDruk::Rodzaj() const {
    if (rbZak1->isChecked()) return 1;
    if (rbZak2->isChecked()) return 2;
    return rbZak3->isChecked() || rbZak4->isChecked() ? 3 : 0;
}

bool TKnrNazDruk::ZCenami() const { return rbZak4->isChecked(); }

// The price list field is usable only with the fourth kind, and the page option with all but the
// first. Disabling changes neither the text nor the check mark, so both come back as they were.
void TKnrNazDruk::UaktualnijRodzaj() {
    edSymCR->setEnabled(rbZak4->isChecked());
    cbStrony->setEnabled(!rbZak1->isChecked());
}

void TKnrNazDruk::edSymCRBtnClick() {
    edSymCR->setFocus();
    // The picker is given the field to stand by and the current level, trimmed of the mask's
    // blanks, before it is run. A negative result leaves the field as it was; otherwise at most
    // six characters are taken over, the field's limit.
    wpc->PozWzgl = edSymCR;
    wpc->Wybrany = Trim(edSymCR->Text());
    if (wpc->Execute() >= 0) edSymCR->SetText(wpc->Wybrany.substr(0, std::min<std::size_t>(6, wpc->Wybrany.size())));
}

void TKnrNazDruk::edSymbOdExit() { UzupelnijKoniecZakresu(edSymbOd, edSymbDo); }

// Opens the price list named in `edSymCR` into `Cennik`. On a bad symbol it reports the error,
// focuses the field and returns false, leaving the earlier `Cennik` in place.
bool TKnrNazDruk::OtworzCennik() {
    const std::string symbol = Trim(edSymCR->Text());
    // The symbol names a table of the price lists: only a whole works level symbol goes on.
    if (symbol.size() < 6 || !PoprawnySymbolCennika(symbol)) {
        OkienkoBlad("Błąd !"_cp, "Nie wybrano cennika !");
        edSymCR->setFocus();
        return false;
    }
    // The old list is let go before the new one is made, so the dialog does not hold both at once.
    // If making the new one throws, `Cennik` stays empty instead of pointing at a list for another
    // symbol.
    Cennik.reset();
    Cennik = NowyCennik ? NowyCennik(symbol) : std::make_shared<TCennikRobotZbioru>(symbol);
    return true;
}

bool TKnrNazDruk::SprawdzSymbole() {
    edSymbOdExit();
    return ZakresZKatalogiem(edSymbOd, edSymbDo);
}

std::shared_ptr<TWydrukNazNorm> TKnrNazDruk::NowyWydruk() {
    if (!Rekordy) Rekordy = std::make_shared<TRekordyNazwZbioru>();
    auto w = std::make_shared<TWydrukNazNorm>(Rekordy);
    // The preview may outlive the dialog's fields: then the printout keeps what it read last.
    w->Odczytaj = [dialog = QPointer<TKnrNazDruk>(this)](TWydrukNazNorm& wydruk) {
        if (!dialog) return;
        wydruk.Rodzaj = dialog->Rodzaj();
        // `Cennik` may still be set from an earlier accept, so it is passed only while the fourth
        // kind is checked. Editing `edSymCR` alone has no effect here until the next accept.
        wydruk.Cennik = dialog->ZCenami() ? dialog->Cennik : nullptr;
        wydruk.OddzielneStrony = dialog->cbStrony->isChecked();
        wydruk.SymbOd = dialog->edSymbOd->Text();
        wydruk.SymbDo = dialog->edSymbDo->Text();
    };
    return w;
}

void TKnrNazDruk::hbAccept(QObject*) {
    // The price list comes first: without a valid one the range is not even checked. If the range
    // then fails, the list stays open in `Cennik` and no preview appears.
    if (ZCenami() && !OtworzCennik()) return;
    if (!SprawdzSymbole()) return;
    OtworzOknoKlasy("TWydrukiPodglad", this, "WYDRUK NAZW NORM", std::shared_ptr<TWydruk>(NowyWydruk()),
                    kPodgladSzerokoscStrony);
}

void RejestrujOknoNazDruk() {
    TKlasaOkna k;
    k.Utworz = [](const TZadanieOkna& z) -> TLurForm* {
        auto* f = TLurForm::Create<TKnrNazDruk>(WlascicielOkna(z));
        f->edSymbOd->SetText(z.Symbol);
        // `any_cast` on a pointer gives null, rather than throwing, unless `Dane` holds exactly a
        // `std::string`. A missing or blank level thus leaves the empty "CR" pattern. The kind is
        // not changed, so the field stays disabled until the user picks the fourth one.
        if (const auto* poziom = std::any_cast<std::string>(&z.Dane); poziom && !Trim(*poziom).empty())
            f->edSymCR->SetText(*poziom);
        if (z.Zrodlo) f->CenterOver(z.Zrodlo, TKnrNazDruk::kSzerokosc, TKnrNazDruk::kWysokosc);
        f->show();
        return f;
    };
    k.JestKlasy = [](TLurForm* f) { return dynamic_cast<TKnrNazDruk*>(f) != nullptr; };
    WindowFactory().Zarejestruj("TKnrNazDruk", k);
}

}  // namespace lurax
