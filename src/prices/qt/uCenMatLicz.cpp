// The price multiplication dialog.
#include "prices/qt/uCenMatLicz.h"

#include "catalogs/zbCen.h"
#include "catalogs/zbWlasne.h"
#include "catalogs/zbioryCen.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Tekst.h"
#include "prices/CenMatLicz.h"
#include "prices/CenMater.h"
#include "prices/CenPoziomy.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurLiczba.h"
#include "ui/grid/WybPozCen.h"
#include "ui/okienko.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>

namespace lurax {

// Computes the prices of a materials level from another level times a coefficient, through a
// dialog that collects the choices. FormCreate builds the controls and FormInit fills them from
// the fields the opener set, then opens the catalogue used by every run. START goes through
// hbAccept to PomnozCeny, which checks the two levels, opens them for the length of the run and
// passes them with a TMnozenieCen to the free function of the same name. Zrodlo and Cel carry the
// chosen levels back to the opener.
TCenMatLicz::TCenMatLicz() : zbMater(std::make_unique<TZbMater>()) {}

// An exception leaving a destructor would end the program, so a failure to close the catalogue is
// swallowed here.
TCenMatLicz::~TCenMatLicz() {
    try {
        zbMater->Close();
    } catch (...) {}
}

// The mask pads a short symbol, so the cut text is trimmed: "MA12" followed by two blanks gives
// "MA12".
std::string TCenMatLicz::Symbol(const TLurEdit* pole) { return Trim(pole->Text().substr(0, 6)); }

void TCenMatLicz::FormCreate() {
    SetCaption("Liczenie cen materiałów"_cp);
    SetFixedWidth(286 + 8);
    SetFixedHeight(280 + 40);
    CenterWindow(286 + 8, 280 + 40);
    hb->SetTextAccept("START");
    hb->SetBtnWidth(80);
    hb->SetHelpButton(false);
    const QFont font = VclFont("MS Sans Serif", 11);
    auto* gora = new TPanelEx(pFrame);
    gora->SetBevelOuter(bvNone);
    gora->resize(286, 190);
    SetAlign(gora, alTop);
    tabs = new QTabBar(gora);
    tabs->setFont(font);
    tabs->setFocusPolicy(Qt::NoFocus);
    tabs->addTab(ToQ("Mnożenie"_cp));
    tabs->addTab(ToQ("Średnie"_cp));
    tabs->setGeometry(4, 4, 278, 24);
    tabMnoz = new TPanelEx(gora);
    tabMnoz->SetBevelOuter(bvNone);
    tabMnoz->setGeometry(4, 30, 278, 158);
    tabSred = new TPanelEx(gora);
    tabSred->SetBevelOuter(bvNone);
    tabSred->setGeometry(4, 30, 278, 158);
    KitLabel(tabSred, "będzie później..."_cp, font, clBlack)->setGeometry(20, 20, 200, 18);
    tabSred->hide();
    // Connected after the tabs and both panels exist: adding the first tab already makes it
    // current and emits the signal, which would reach panels not yet created.
    QObject::connect(tabs, &QTabBar::currentChanged, this, [this](int i) {
        tabMnoz->setVisible(i == 0);
        tabSred->setVisible(i == 1);
        hb->SetTextAccept(i == 0 ? "START" : "");
    });
    ZbudujMnozenie(font);
    ZbudujZakres(gora, font);
}

void TCenMatLicz::ZbudujMnozenie(const QFont& font) {
    // The chooser is passed as a reference to the member pointer, so wpc or wpcCel is filled in
    // before the caller sets its Typ.
    auto poziom = [&](const std::string& opis, int y, TWybPozCen*& chooser) {
        QLabel* l = KitLabel(tabMnoz, opis, font, clBlack);
        l->setGeometry(10, y + 2, 120, 18);
        auto* e = new TLurEdit(tabMnoz);
        l->setBuddy(e);
        e->SetCharCase(ecUpperCase);
        // "MA" is fixed: the user types only the four characters that follow it.
        e->SetEditMask(">M\\Aaaaa;1;_");
        e->SetText("MA");
        e->setGeometry(140, y, 90, 21);
        e->SetBtnWidth(14);
        chooser = new TWybPozCen(this);
        chooser->Tytul = "Cenniki materiałów:"_cp;
        chooser->Kierunek = wLewo;
        chooser->PozycjaX = 0;
        chooser->PozycjaY = 21;
        chooser->Szerokosc = 75;
        chooser->MinSzer = 0;
        // The click handler outlives this call, so it takes the box and the chooser as plain
        // pointer copies.
        TWybPozCen* c = chooser;
        e->OnBtnClick = [this, e, c](QObject*) { edMnozCenBtnClick(e, c); };
        return e;
    };
    edMnozCen1 = poziom("&cennik źródłowy:"_cp, 6, wpc);
    wpc->Typ = wpcMater;
    edMnozCen2 = poziom("c&ennik docelowy:"_cp, 34, wpcCel);
    // Computed prices are written only into the user's own levels.
    wpcCel->Typ = wpcWlasny;
    KitLabel(tabMnoz, "współczynnik:"_cp, font, clBlack)->setGeometry(10, 66, 120, 18);
    // Both buttons have the same parent, so Qt makes them exclusive: checking one clears the
    // other.
    rbMnozWsp1 = new QRadioButton(ToQ("wg kolumny WSP"), tabMnoz);
    rbMnozWsp1->setFont(font);
    rbMnozWsp1->setGeometry(20, 86, 150, 18);
    rbMnozWsp1->setChecked(true);
    rbMnozWsp2 = new QRadioButton(ToQ("inny:"), tabMnoz);
    rbMnozWsp2->setFont(font);
    rbMnozWsp2->setGeometry(20, 110, 60, 18);
    edMnozWsp = new TLurLiczba(tabMnoz);
    edMnozWsp->SetPrzedPrzecinkiem(1);
    edMnozWsp->SetPoPrzecinku(3);
    edMnozWsp->SetLiczba(1);
    edMnozWsp->setGeometry(90, 108, 70, 21);
    // The signal is clicked and not toggled, so a setChecked from code neither refreshes the look
    // nor moves the focus.
    for (QRadioButton* r : {rbMnozWsp1, rbMnozWsp2})
        QObject::connect(r, &QRadioButton::clicked, this, [this] {
            // Must come before the focus is moved: it enables the factor box, and Qt gives no
            // keyboard focus to a disabled widget.
            UpdateActiveLook();
            // After the event: an arrow that chose the button gives it the focus once its
            // click is over.
            if (rbMnozWsp2->isChecked()) QTimer::singleShot(0, edMnozWsp, [this] { edMnozWsp->setFocus(); });
        });
}

void TCenMatLicz::ZbudujZakres(TPanelEx* gora, const QFont& font) {
    auto zakres = [&](const std::string& opis, int y) {
        QLabel* l = KitLabel(gora, opis, font, clBlack);
        l->setGeometry(20, y + 2, 40, 18);
        auto* e = new TLurEdit(gora);
        l->setBuddy(e);
        // Seven optional digits, then a place that also takes a sign, so an own index with its
        // plus fits, as in 1234567+.
        e->SetEditMask("9999999#;0;_");
        e->setGeometry(70, y, 100, 21);
        return e;
    };
    // The boxes stand at 156 and 182, over the foot of the pages, which end at 188. As later
    // children of the same panel they lie above both pages and stay in sight when the tab changes.
    edSymbOd = zakres("&od:", 196 - 190 + 150);
    edSymbDo = zakres("&do:", 196 - 190 + 150 + 26);
    // Room for the lower box, which ends at 182 + 21 = 203, past the panel's first height of 190.
    gora->resize(286, 210);
    edSymbOd->OnExit = [this](QObject*) { edSymbOdExit(); };
}

void TCenMatLicz::FormInit() {
    edMnozCen1->SetText(Zrodlo.empty() ? "MA" : Zrodlo);
    edMnozCen2->SetText(Cel.empty() ? "MA" : Cel);
    edSymbOd->SetText(OdSymbolu);
    // Draws the filled boxes before the catalogue and the levels are opened, which can take a
    // while.
    repaint();
    {
        TBusyCursorScope busy;
        zbMater->Open();
        wpc->WczytajPoziomy();
        std::vector<std::string> wlasne;
        const TListaPozCen& l = ListaPozCen(3);
        // The list counts from one. The target chooser gets its lines from here, so that levels
        // the user cannot write are not offered.
        for (int i = 1; i <= l.Count(); ++i)
            if (PoziomMAWlasny(l.Pozycja(i)->Symbol)) {
                std::string nazwa = l.Pozycja(i)->Nazwa;
                wlasne.push_back(l.Pozycja(i)->Symbol + " - " + nazwa);
            }
        wpcCel->Items = wlasne;
    }
    edSymbOd->setFocus();
    UpdateActiveLook();
}

// The base window may ask for this before the controls are built. rbMnozWsp2 is created before
// edMnozWsp, so testing the latter covers both.
void TCenMatLicz::UpdateActiveLook() {
    TLurForm::UpdateActiveLook();
    if (!edMnozWsp) return;
    edMnozWsp->setEnabled(rbMnozWsp2->isChecked());
}

void TCenMatLicz::edMnozCenBtnClick(TLurEdit* pole, TWybPozCen* chooser) {
    chooser->PozWzgl = pole;
    chooser->Wybrany = pole->Text();
    chooser->Execute();
    // The chosen line may be a symbol with its name behind it, "MAABCD - name", of which the box
    // takes "MAABCD". An empty choice leaves the box as it was.
    if (!chooser->Wybrany.empty()) pole->SetText(chooser->Wybrany.substr(0, 6));
}

// A range with no upper end becomes a single material: 1234567 in the first box is copied to the
// second. An upper end already typed is kept.
void TCenMatLicz::edSymbOdExit() {
    if (Trim(edSymbDo->Text()).empty()) edSymbDo->SetText(edSymbOd->Text());
}

void TCenMatLicz::hbAccept(QObject*) {
    if (tabs->currentIndex() != 0) return;
    // START can come from the keyboard while the focus is still in the first box, before its exit
    // has filled the second.
    edSymbOdExit();
    repaint();
    edSymbOd->ValidateEdit();
    edSymbDo->ValidateEdit();
    PomnozCeny();
}

void TCenMatLicz::hbCancel(QObject*) {
    // Told before close(), while the dialog still stands. Zrodlo and Cel then hold the levels of
    // the last START that passed its checks, or else the opener's own values.
    if (OnZamkniecie) OnZamkniecie(this);
    close();
}

// Refusing the question gives -1, while an unfit level is reported by an exception, before either
// level is opened.
int TCenMatLicz::PomnozCeny() {
    TBusyCursorScope busy;
    TMnozenieCen m;
    m.Kwartal = Kwartal;
    m.WgWsp = rbMnozWsp1->isChecked();
    SprawdzPoleWsp(*zbMater, Kwartal);
    const std::string zrodlo = Symbol(edMnozCen1), cel = Symbol(edMnozCen2);
    // The symbols name tables: only a materials level's form is let through, and only an own
    // level is written.
    if (!SymbolPoziomuMA(zrodlo) || NieznanyPoziomCen(zrodlo)) throw ESafeException("Nieznany poziom cen: " + zrodlo);
    if (!PoziomMAWlasny(cel)) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
    // Stored after both checks, so a refused symbol is not remembered; a run the user then
    // declines still is.
    Zrodlo = zrodlo;
    Cel = cel;
    int n = -1;
    {
        // The block ends before the other windows refresh, so the levels are already closed when
        // their new prices are read.
        TZbCenMA zbCen1, zbCen2;
        zbCen1.SetZbiorTabela(zrodlo);
        zbCen2.SetZbiorTabela(cel);
        // Whatever happens, the hint is cleared and the levels closed.
        struct TKoniec {
            TCenMatLicz* f;
            TZbCenMA &a, &b;
            // Declared after the two sets, the guard is destroyed before them, on the early return
            // and on an exception too. It exists before the first Open, so a failure of the second
            // still closes the first.
            ~TKoniec() {
                f->hb->SetTextLeftNow("");
                try {
                    a.Close();
                    b.Close();
                } catch (...) {}
            }
        } koniec{this, zbCen1, zbCen2};
        zbCen1.Open();
        zbCen2.Open();
        if (!m.WgWsp) {
            edMnozWsp->ValidateEdit();
            m.Wsp = static_cast<float>(edMnozWsp->Liczba());
        }
        if (!OkienkoOkAnuluj("Potwierdź"_cp, "Czy rozpocząć operację mnożenia cen ?"_cp)) return -1;
        m.Od = edSymbOd->Text();
        m.Do = edSymbDo->Text();
        hb->SetTextLeftNow("...");
        m.Postep = [this](const std::string& inde) { hb->SetTextLeftNow(inde); };
        n = lurax::PomnozCeny(*zbMater, zbCen1, zbCen2, m);
    }
    // The windows showing the level read its new prices.
    OdswiezPoziomy(3);
    if (OnPrzeliczono) OnPrzeliczono(this);
    OkienkoInfoAuto("Informacja", "Operacja zakończona.\rPrzeliczono "_cp + std::to_string(n) + " cen.");
    return n;
}

}  // namespace lurax
