// The equipment window: its controls, its life, its keys, buttons and hints.
#include "prices/qt/uCenSprzet.h"

#include "catalogs/zbioryCen.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Tekst.h"
#include "prices/CenSprzet.h"
#include "ui/ProgramKonczy.h"
#include "ui/katalog/KontrolkiKatalogu.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/WybPozCen.h"
#include "ui/grid/WybZakres.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>

namespace lurax {

namespace {
// Gives the equipment window its controls, keys, button states and hints on top of the shared
// catalogue body. FormCreate builds buttons, grid, editor and key table in that order, because the
// later steps use what the earlier ones made. From then on the browse mode, the open editor and
// the price entry flag wpisCen_ decide what a key does, which buttons show and what the hint bar
// says. Row editing and column layout are reached through the same flags.
constexpr TOpisOknaCen kOpisCenSprzet{4,
                                      {TCenSprzet::kCena1, TCenSprzet::kCena2, TCenSprzet::kCena3},
                                      620,
                                      "SPRZĘT - "_cpv,
                                      "Otwieranie zbioru SPRZET.DBF",
                                      TZbSprzet::kPodgrupy,
                                      TZbSprzet::kIndeks,
                                      TZbSprzet::kNazwa,
                                      TZbSprzet::kSekocenbud,
                                      55,
                                      6};
}  // namespace

// The base gets a null data set because ZbSprzet, a member of this class, is constructed only
// after the base. The body then lends it the raw pointer; ownership stays with ZbSprzet.
TCenSprzet::TCenSprzet() : TCenKatalog(kOpisCenSprzet, nullptr), ZbSprzet(std::make_unique<TZbSprzet>()) {
    UstawZbiorKatalogu(ZbSprzet.get());
}

// Runs before the member ZbSprzet is destroyed, so the data set still exists while the shared body
// lets go of it.
TCenSprzet::~TCenSprzet() { ZwolnijZbior(ZbSprzet.get()); }

// Price columns count from 1 and the settings from 0: column 3 uses PozCenSP[2]. The pointer leads
// to the setting itself, so writing through it changes the setting.
std::string* TCenSprzet::UstawieniePoziomu(int n) { return UstawieniaSprzet().PozCenSP[n - 1]; }

void TCenSprzet::UstawZbior(TZbSprzet* zbior) { PrzejmijZbior(zbior); }

// ------------------------------------------------------------------------------ creation
void TCenSprzet::FormCreate() {
    SetCaption("SPRZĘT - Aktualizacja"_cp);
    SetTileable(true);
    SetMinWidth(505);
    SetMinHeight(300);
    // The same 620 as the opening width; UstawPoziomSerwisowy raises the limit to 690 at service
    // level 2.
    SetMaxWidth(620);
    CenterWindow(620, 420);
    ZbudujPrzyciski();
    // The equipment printout has no defined content: its key stays off.
    bWydruk->setToolTip(ToQ("F2 - Drukowanie wybranego zakresu zbioru"));
    ZbudujGore({"Grupy", "Podgrupy", "Jednostki"}, 260);
    ZbudujWidok();
    ZbudujEdytorWlasny();
    // Needs the grid and bKJedn to exist already, as it binds the keys to those pointers as they
    // stand now.
    ZbudujKlawiszeWlasne();
    if (pCapIkona) pCapIkona->setToolTip("SP");
    TListaPozCen& lista = ListaPozCen(4);
    // The list of equipment levels is shared, so it is read only when nothing has filled it yet.
    if (lista.Count() == 0) lista.Wczytaj(nullptr);
    for (int n = 1; n <= 3; ++n) UstawPoziom(n, *UstawieniaSprzet().PozCenSP[n - 1]);
    ZapamietujPoziomy = true;
    UstawKolory("Cenniki", kIkonaCennikow);
    PodlaczAktywacje();
}

// Hands over the address of bKJedn, since the button itself is still null when this list is put
// together.
void TCenSprzet::PrzyciskiWlasne(std::vector<TOpisPrzycisku>& lista) {
    WstawPrzycisk(lista, &bPrzerzut, {&bKJedn, "K.Jedn", sbJ, {}, [this] { bKJednClick(); }});
}

void TCenSprzet::ZbudujKlawiszeWlasne() {
    ZbudujKlawisze();
    QWidget* g = grid;
    klawisze_.Dodaj(Qt::Key_J, {g}, bKJedn);
    // Enter depends on the mode: it goes deeper from groups and subgroups, and corrects the row in
    // the list of units.
    auto enter = [this] {
        if (Tryb() <= TZbSprzet::kPodgrupy) {
            bWejdz->PerformClick();
            return;
        }
        // In a window opened as a picker, Enter must not start correcting the catalogue; only
        // price entry lets it through.
        if (TrybWyboru && !wpisCen_) return;
        bPopraw->PerformClick();
    };
    klawisze_.Dodaj(Qt::Key_Return, {g}, enter);
    klawisze_.Dodaj(Qt::Key_Enter, {g}, enter);
    // Price entry can be switched on or off only among units, the rows that carry prices.
    klawisze_.Dodaj(Qt::Key_F12, {g}, [this] {
        if (Active() && Tryb() > TZbSprzet::kPodgrupy) UstawWpisCen(!wpisCen_, true);
    });
}

// ------------------------------------------------------------------------------ life
bool TCenSprzet::FormCloseQuery() {
    // A close during editing first ends price entry or drops the row being corrected.
    if (Edycja()) {
        if (wpisCen_) UstawWpisCen(false);
        else AnulujEdycje();
        // The close is then refused, so a second one is needed to leave the window; while the
        // program is ending it goes straight on.
        if (!ProgramKonczy()) return false;
    }
    return true;
}

void TCenSprzet::GetViewKey(std::string& key) {
    // Mode 0 gives "1"; all modes past the subgroups share "3", so the ordering of units makes no
    // separate view.
    const int m = Tryb();
    key = m <= TZbSprzet::kPodgrupy ? std::to_string(m + 1) : "3";
}

void TCenSprzet::GetHelpTopic(QWidget*, std::string& key) { key = "Cen,Sprzet"; }

bool TCenSprzet::KlawiszSiatki(int key, TShiftState shift) {
    // Only plain Up and Down during price entry are taken over, to step from unit to unit; false
    // leaves other keys and shifted arrows to the caller.
    if (!wpisCen_ || shift != 0 || (key != Qt::Key_Up && key != Qt::Key_Down)) return false;
    if (key == Qt::Key_Down) Zbior()->NastepnySprzet();
    else Zbior()->PoprzedniSprzet();
    return true;
}

// ------------------------------------------------------------------------------ buttons and hints
void TCenSprzet::PokazPrzyciski() {
    const int m = Tryb();
    // A window not yet shown counts as active, so its buttons have proper states before it first
    // appears.
    const bool aktywne = Active() || !isVisible() || IsFocusedForm();
    const bool g = grid->hasFocus();
    // Grid focus split by mode: g2 among units, g0 among groups and subgroups, never both at once.
    const bool g2 = g && m > TZbSprzet::kPodgrupy, g0 = g && m <= TZbSprzet::kPodgrupy;
    const bool e = Edycja();
    const TWindowFactory& f = WindowFactory();
    bWybor->setEnabled(aktywne && (g2 || g0) && !wpisCen_);
    // During price entry the editor holds the focus instead of the grid, hence the extra condition
    // with e; the same one keeps ordering and level choice usable.
    bSzukaj->setEnabled(aktywne && (g2 || g0 || (e && wpisCen_)) && f.Jest("TCenSzukaj"));
    bWstecz->setEnabled(aktywne && (g2 || g0) && m > 0);
    bPopraw->setEnabled(aktywne && g2);
    bWejdz->setEnabled(aktywne && g0);
    // Both buttons answer to Enter, and these opposite conditions leave exactly one of them
    // visible.
    bPopraw->setVisible(m > TZbSprzet::kPodgrupy);
    bWejdz->setVisible(m <= TZbSprzet::kPodgrupy);
    bPorz->setEnabled(aktywne && (g2 || (e && wpisCen_)));
    bDodaj->setEnabled(aktywne && g2 && !wpisCen_);
    bUsun->setEnabled(aktywne && g2 && !wpisCen_);
    bWybPoz->setEnabled(aktywne && (g2 || (e && wpisCen_)));
    bAktPoz->setEnabled(aktywne && g2 && !wpisCen_ && f.Jest("TCenPoziomy"));
    bKJedn->setEnabled(aktywne && g2 && !wpisCen_ && !TrybWyboru && f.Jest("TCenKJSprz"));
    bWydruk->setVisible(!wpisCen_);
    bWydruk->setEnabled(false);
    bPrzerzut->setVisible(TrybWyboru && !wpisCen_);
    bPrzerzut->setEnabled(aktywne && g2);
    bPoprzKol->setVisible(wpisCen_);
    bNastKol->setVisible(wpisCen_);
    // The column buttons show for the whole of price entry but work only while a row is open in
    // the editor.
    bPoprzKol->setEnabled(e);
    bNastKol->setEnabled(e);
    // Comes after the visibility changes above, so the row is laid out for the buttons now
    // showing.
    UlozPrzyciski({bWydruk, bAktPoz, bWybor, bSzukaj, bPorz, bWstecz, bWejdz, bPopraw, bDodaj, bUsun, bWybPoz, bKJedn,
                   bPrzerzut, bPoprzKol, bNastKol},
                  36, PrzyciskiKolumn());
}

void TCenSprzet::PokazHinty() {
    const int m = Tryb();
    TytulOkna();
    if (m == TZbSprzet::kGrupy) {
        bWstecz->setToolTip({});
        bWejdz->setToolTip(ToQ("Enter - Przejście do wyboru podgrupy"_cp));
    } else if (m == TZbSprzet::kPodgrupy) {
        bWstecz->setToolTip(ToQ("Backspace - Cofnięcie do wyboru grupy"_cp));
        bWejdz->setToolTip(ToQ("Enter - Przejście do pełnego wykazu sprzętu"_cp));
    } else {
        bWstecz->setToolTip(ToQ("Backspace - Cofnięcie do wyboru podgrupy"_cp));
    }
    // The first match wins: range picker, open editor, grid. With none of them the text stays
    // empty and clears the centre of the bar.
    std::string srodek;
    if (wybZakres->isVisible()) srodek = "Wybierz zakres przeglądania"_cp;
    else if (Edycja()) srodek = HintPola(editor->ActiveField);
    else if (grid->hasFocus()) {
        if (m == TZbSprzet::kGrupy) srodek = "Wybierz grupę"_cp;
        else if (m == TZbSprzet::kPodgrupy) srodek = "Wybierz podgrupę"_cp;
        else srodek = PodpowiedzWpisu();
    }
    hb->SetTextCenter(srodek);
}

// ------------------------------------------------------------------------------ one-off costs
void TCenSprzet::bKJednClick() {
    const std::string inde = BiezacyIndeks();
    IChildHost* host = ChildHost();
    const TKlasaOkna* k = WindowFactory().Klasa("TCenKJSprz");
    if (!k) return;
    // An open window of this class is reused before a new one is made; without a host the loop is
    // skipped.
    for (int i = 0; host && i < host->GetChildCount(); ++i) {
        TLurForm* f = host->GetChild(i);
        // A class with no Przyjmuje accepts any of its windows. The question is put with an empty
        // request, without the index.
        if (!k->JestKlasy(f) || (k->Przyjmuje && !k->Przyjmuje(f, TZadanieOkna()))) continue;
        // The index is handed over before the window comes to the front.
        if (k->Wykonaj) k->Wykonaj(f, TZadanieOkna({}, inde));
        host->ActivateChild(f);
        return;
    }
    TZadanieOkna z({}, inde);
    k->Utworz(z);
}

}  // namespace lurax
