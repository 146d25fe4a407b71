// The materials window: its controls, its life (creation, first show, close, destruction),
// its keys, buttons and hints.
#include "prices/qt/uCenMater.h"

#include "catalogs/zbioryCen.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Tekst.h"
#include "prices/CenMater.h"
#include "ui/ProgramKonczy.h"
#include "ui/katalog/KontrolkiKatalogu.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/grid/WybPozCen.h"
#include "ui/grid/WybZakres.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>
#include <QTabBar>

namespace lurax {

namespace {
// Sets up the materials window over the shared body of TCenKatalog and keeps its keys, buttons and
// hints in step with its state. FormCreate builds the controls in a fixed order, then restores the
// price levels and the names switch from the settings. PokazPrzyciski and PokazHinty derive what
// is shown from the browse level Tryb(), the service level with its check boxes, the price entry
// flag wpisCen_, the running edit and the focus. Key handlers test the same state before they act,
// and closing first ends whatever is open inside the window.
constexpr TOpisOknaCen kOpis{3,
                             {TCenMater::kCena1, TCenMater::kCena2, TCenMater::kCena3},
                             640,
                             "MATERIAŁY - "_cpv,
                             "Otwieranie zbioru MATER...",
                             TZbMater::kPodgrupy,
                             TZbMater::kIndeks,
                             TZbMater::kNazwa,
                             TZbMater::kNazwa,
                             65,
                             8};
}  // namespace

// The base is constructed before the member zbMater, so it starts with nullptr and gets the set in
// the body, once the set exists.
TCenMater::TCenMater() : TCenKatalog(kOpis, nullptr), zbMater(std::make_unique<TZbMater>()) {
    UstawZbiorKatalogu(zbMater.get());
}

// Price columns are numbered 1 to 3 and the settings array starts at 0. The pointer leads to the
// stored setting itself, so writing through it changes the setting.
std::string* TCenMater::UstawieniePoziomu(int n) { return UstawieniaMater().PozCenMA[n - 1]; }

// Runs while zbMater is still alive: members are destroyed after this body, and the base after
// them.
TCenMater::~TCenMater() { ZwolnijZbior(zbMater.get()); }

bool TCenMater::NoweNazwy() const { return rbNowe && rbNowe->isChecked(); }
// A box counts only at service level 2. One left checked has no effect once the level drops, and
// below that level the box pointer is not even read. The same holds for the next two.
bool TCenMater::Wsp() const { return PoziomSerwisowy == 2 && cbWSP->isChecked(); }
bool TCenMater::Naz2() const { return PoziomSerwisowy == 2 && cbNAZ2->isChecked(); }
bool TCenMater::IndeX() const { return PoziomSerwisowy == 2 && cbINDE->isChecked(); }

void TCenMater::UstawZbior(TZbMater* zbior) { PrzejmijZbior(zbior); }

// ------------------------------------------------------------------------------ creation
void TCenMater::FormCreate() {
    SetCaption("Materiały"_cp);
    SetTileable(true);
    SetMinWidth(505);
    SetMinHeight(300);
    CenterWindow(640, 420);
    // The order matters: the names panels hang on pGora, the unit list on the grid's parent, and
    // the key table takes the grid and bLiczenie, so those must already exist.
    ZbudujPrzyciski();
    ZbudujGore({" Gałęzie "_cp, " Grupy "_cp, " Asortymenty "_cp, " Artykuły "_cp}, 330);
    ZbudujGoreWlasna();
    ZbudujWidok();
    ZbudujEdytorWlasny();
    ZbudujKlawiszeWlasne();
    if (pCapIkona) pCapIkona->setToolTip("MA");
    TListaPozCen& lista = ListaPozCen(3);
    // The list of levels is read here just when it is still empty, and before the stored levels
    // are set below.
    if (lista.Count() == 0) lista.Wczytaj(nullptr);
    TUstawieniaMater& u = UstawieniaMater();
    for (int n = 1; n <= 3; ++n) UstawPoziom(n, *u.PozCenMA[n - 1]);
    // Switched on after the loop, so that putting the stored levels back does not count as a new
    // choice to be stored.
    ZapamietujPoziomy = true;
    // setChecked does not emit clicked, so restoring the switch does not run UstawNoweNazwy.
    rbNowe->setChecked(*u.MaterNoweNazwy);
    rbStare->setChecked(!*u.MaterNoweNazwy);
    UstawKolory("Cenniki", kIkonaCennikow);
    PodlaczAktywacje();
}

void TCenMater::PrzyciskiWlasne(std::vector<TOpisPrzycisku>& lista) {
    WstawPrzycisk(lista, &bPoprzKol, {&bLiczenie, "Licz.cen", sbL, {}, [this] { bLiczenieClick(); }});
}

void TCenMater::Drukuj() {
    // The printout lists the catalogue with this window's price columns, from the current branch.
    const TKlasaOkna* k = WindowFactory().Klasa("TCenMatDruk");
    // With no printout window registered nothing happens; PokazPrzyciski disables the button by
    // the same registration.
    if (!k) return;
    TZadanieOkna z("", BiezacyIndeks());
    z.Zrodlo = this;
    z.Dane = KolumnyCen();
    k->Utworz(z);
}

// The names switch and the second service level's boxes at the top.
void TCenMater::ZbudujGoreWlasna() {
    const QFont font = VclFont("MS Sans Serif", 11);
    pTrybNazwy = new TPanelEx(pGora);
    pTrybNazwy->SetBevelOuter(bvNone);
    pTrybNazwy->resize(190, 20);
    auto radio = [&](const std::string& text, int x) {
        auto* r = new QRadioButton(ToQ(text), pTrybNazwy);
        r->setFont(font);
        // The buttons here take no focus, so a click leaves it in the grid. The grid's keys and
        // most of the conditions in PokazPrzyciski depend on that.
        r->setFocusPolicy(Qt::NoFocus);
        r->setGeometry(x, 0, 95, 18);
        return r;
    };
    rbStare = radio("stare nazwy", 0);
    rbNowe = radio("nowe nazwy", 95);
    QObject::connect(rbStare, &QRadioButton::clicked, this, [this] { UstawNoweNazwy(false); });
    QObject::connect(rbNowe, &QRadioButton::clicked, this, [this] { UstawNoweNazwy(true); });

    pSerwis = new TPanelEx(pGora);
    pSerwis->SetBevelOuter(bvNone);
    pSerwis->resize(330, 20);
    pSerwis->hide();
    // Takes the handler as a pointer to a member function, which the connection calls on this
    // window, so the three boxes share one builder.
    auto box = [&](const std::string& text, int x, int w, void (TCenMater::*klik)()) {
        auto* c = new QCheckBox(ToQ(text), pSerwis);
        c->setFont(font);
        c->setFocusPolicy(Qt::NoFocus);
        c->setGeometry(x, 0, w, 18);
        QObject::connect(c, &QCheckBox::clicked, this, [this, klik] { (this->*klik)(); });
        return c;
    };
    cbWSP = box("SYM,&WSP", 0, 80, &TCenMater::cbWSPClick);
    cbNAZ2 = box("&NAZ2", 80, 60, &TCenMater::cbNAZ2Click);
    cbINDE = box("&INDE_x", 140, 70, &TCenMater::cbINDEClick);
    bInneKol = KitButton(pSerwis, "Inne &kol.", {});
    bInneKol->setFont(font);
    bInneKol->setGeometry(215, 0, 70, 19);
    bInneKol->setFocusPolicy(Qt::NoFocus);
    QObject::connect(bInneKol, &QPushButton::clicked, this, [this] { PokazPopupKolumn(); });
}

void TCenMater::ZbudujKlawiszeWlasne() {
    ZbudujKlawisze();
    QWidget* g = grid;
    klawisze_.Dodaj(Qt::Key_L, {g}, bLiczenie);
    // Enter corrects the row where correcting is open and otherwise goes one level down. In a
    // picker outside price entry it does neither on an article, so the catalogue is not edited by
    // accident while choosing.
    auto enter = [this] {
        if (bPopraw->isVisible() && bPopraw->isEnabled()) {
            if (TrybWyboru && !wpisCen_) return;
            // Popraw resets zadanePole_ at its start. The field is passed by value, so the request
            // still reaches it.
            Popraw(zadanePole_, jednoPole_);
            return;
        }
        if (TrybWyboru && !wpisCen_ && Tryb() > TZbMater::kPodgrupy) return;
        bWejdz->PerformClick();
    };
    // Qt tells the main Enter (Key_Return) from the keypad's (Key_Enter), so both are bound.
    klawisze_.Dodaj(Qt::Key_Return, {g}, enter);
    klawisze_.Dodaj(Qt::Key_Enter, {g}, enter);
    klawisze_.Dodaj(Qt::Key_F12, {g}, [this] {
        // Above the articles F12 works just with the WSP or INDE_x box on, as branches and groups
        // have no prices to type.
        if (Active() && (Tryb() > TZbMater::kPodgrupy || Wsp() || IndeX())) UstawWpisCen(!wpisCen_, true);
    });
}

// ------------------------------------------------------------------------------ life
bool TCenMater::FormCloseQuery() {
    // Closing takes one layer at a time: the first attempt hides the unit list, the next ends the
    // price entry or the edit, and a further one closes the window.
    if (lbJM && lbJM->isVisible()) {
        lbJM->hide();
        return false;
    }
    if (Edycja()) {
        if (wpisCen_) UstawWpisCen(false);
        else AnulujEdycje();
        // When the whole program is ending, dropping the edit does not stop the close.
        if (!ProgramKonczy()) return false;
    }
    // The question belongs to service level 2 and is left out while the application shuts down,
    // when a dialog would hold it up.
    if (PoziomSerwisowy == 2 && !QApplication::closingDown())
        return PokazOkienko("Zamknąć ?"_cp, "Na pewno zamknąć okno materiałów ?"_cp, mbQuestion, mbTak | mbNie) ==
               mrTak;
    return true;
}

void TCenMater::GetViewKey(std::string& key) {
    const int m = Tryb();
    // The browse levels get their number plus one, so 0 gives "1"; those past kPodgrupy share the
    // view "4".
    key = m <= TZbMater::kPodgrupy ? std::to_string(m + 1) : "4";
}

void TCenMater::GetHelpTopic(QWidget* control, std::string& key) {
    if (wpisCen_) key = "Cen,MaterWpis";
    else if (!control || control == this) key = "Cen,Mater";
    else key = Tryb() > TZbMater::kPodgrupy ? "Cen,MaterAkt" : "Cen,MaterPrz";
}

// ------------------------------------------------------------------------------ keys
bool TCenMater::KlawiszSiatki(int key, TShiftState shift) {
    // True means the key is used up. In price entry the plain movement keys go through RuchWpisu,
    // which passes over rows with nothing to type; with a modifier held they are left to the grid.
    if (wpisCen_ && shift == 0 &&
        (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
        RuchWpisu(key);
        return true;
    }
    // NAZ2's keys are taken and do nothing.
    return Naz2() && (key == Qt::Key_F9 || key == Qt::Key_F10 || key == Qt::Key_F11);
}

// ------------------------------------------------------------------------------ buttons and hints
void TCenMater::PokazPrzyciski() {
    const int m = Tryb();
    // A window not yet shown counts as active, so its buttons are already right at the first show.
    const bool aktywne = Active() || !isVisible() || IsFocusedForm();
    const bool g = grid->hasFocus();
    // At most one of the two is true, and both are false while the editor has the focus. That is
    // why some conditions below also ask for edycja.
    const bool g3 = g && m > TZbMater::kPodgrupy, g0 = g && m <= TZbMater::kPodgrupy;
    const bool edycja = Edycja();
    // Correcting a branch or group row is open at service level 2 with the WSP or INDE_x box on.
    const bool serwisowy = g0 && PoziomSerwisowy == 2 && (Wsp() || IndeX());
    const TWindowFactory& f = WindowFactory();
    bWybor->setEnabled(aktywne && !wpisCen_ && (g3 || g0 || (edycja && editor->ActiveField == kJednostka)));
    bSzukaj->setEnabled(aktywne && (g3 || g0 || (edycja && wpisCen_)) && f.Jest("TCenSzukaj"));
    bWstecz->setEnabled(aktywne && (g3 || g0) && m > 0);
    bPopraw->setEnabled(aktywne && (g3 || serwisowy));
    bWejdz->setEnabled(aktywne && g0);
    // Reads the enabled state set just above, so the order counts. Popraw and Wejdz stand in for
    // each other, and a branch row shows Popraw only when it can be corrected.
    bPopraw->setVisible(m > TZbMater::kPodgrupy || bPopraw->isEnabled());
    bWejdz->setVisible(!bPopraw->isVisible());
    bPorz->setEnabled(aktywne && (g3 || g0 || (edycja && wpisCen_)));
    bDodaj->setEnabled(aktywne && g3 && !wpisCen_);
    bUsun->setEnabled(aktywne && g3 && !wpisCen_);
    bWybPoz->setEnabled(aktywne && (g3 || (edycja && wpisCen_)) && !Naz2());
    bWydruk->setVisible(!wpisCen_);
    bWydruk->setEnabled(aktywne && (g3 || g0) && f.Jest("TCenMatDruk"));
    bAktPoz->setEnabled(aktywne && g3 && !wpisCen_ && f.Jest("TCenPoziomy"));
    bPrzerzut->setVisible(TrybWyboru && !wpisCen_);
    bPrzerzut->setEnabled(aktywne && g3);
    bLiczenie->setVisible(PoziomSerwisowy == 2);
    bLiczenie->setEnabled(aktywne && g3);
    bPoprzKol->setVisible(wpisCen_);
    bNastKol->setVisible(wpisCen_);
    bPoprzKol->setEnabled(edycja);
    bNastKol->setEnabled(edycja);
    for (QCheckBox* c : {cbWSP, cbNAZ2, cbINDE}) c->setEnabled(aktywne && (g3 || g0) && !wpisCen_);
    bInneKol->setEnabled(aktywne && (g3 || g0));
    UlozPrzyciski({bWydruk, bAktPoz, bWybor, bSzukaj, bPorz, bWstecz, bWejdz, bPopraw, bDodaj, bUsun, bWybPoz,
                   bLiczenie, bPrzerzut, bPoprzKol, bNastKol},
                  36, PrzyciskiKolumn());
}

void TCenMater::PokazHinty() {
    const int m = Tryb();
    const bool g = grid->hasFocus();
    TytulOkna();
    bWybor->setToolTip(ToQ(g                                               ? "F4 - Wybór innego zakresu"_cp
                           : Edycja() && editor->ActiveField == kJednostka ? "F4 - Wybór jednostki"_cp
                                                                           : ""));
    static constexpr std::string_view wstecz[] = {"", "Backspace - Cofnięcie do wykazu gałęzi"_cpv,
                                                  "Backspace - Cofnięcie do wykazu grup"_cpv,
                                                  "Backspace - Cofnięcie do wykazu asortymentów"_cpv};
    static constexpr std::string_view wejdz[] = {"Enter - Przejście do wykazu grup"_cpv,
                                                 "Enter - Przejście do wykazu asortymentów"_cpv,
                                                 "Enter - Przejście do pełnego wykazu materiałów"_cpv, ""};
    // Index into both tables: 0 has no way back and 3 no way further, hence their empty texts.
    // Modes above 3 share the last entry.
    const int w = std::min(m, 3);
    bWstecz->setToolTip(ToQ(wstecz[w]));
    bWejdz->setToolTip(ToQ(wejdz[w]));
    std::string srodek;
    // The first match wins: the open range list, then the field being edited, then the grid. With
    // the focus elsewhere the text stays empty and clears the old hint.
    if (wybZakres->isVisible()) srodek = "Wybierz zakres przeglądania"_cp;
    else if (Edycja()) srodek = HintPola(editor->ActiveField);
    else if (g) {
        if (IndeX()) srodek = "F12 - edycja kolumny INDE(NEW)";
        else if (m == TZbMater::kGrupyGlowne) srodek = "Wybierz gałąź"_cp;
        else if (m == TZbMater::kGrupy) srodek = "Wybierz grupę"_cp;
        else if (m == TZbMater::kPodgrupy) srodek = "Wybierz asortyment";
        else if (Naz2() && !BezPoziomowWpisu())
            srodek =
                "(Shift/Alt/Ctrl+)F9 - Przerzut końcówek     F10 - Przerzut pełnych nazw     F11 - x0 z myślnikami"_cp;
        else srodek = PodpowiedzWpisu();
    }
    hb->SetTextCenter(srodek);
}

}  // namespace lurax
