// The equipment window's row editing: correcting, adding own units, the index check,
// storing, price entry and deleting.
#include "prices/qt/uCenSprzet.h"

#include "catalogs/zbCen.h"
#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "prices/CenPoziomy.h"
#include "prices/CenSprzet.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/katalog/OknoKatalogu.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QRadioButton>

namespace lurax {

void TCenSprzet::ZbudujEdytorWlasny() {
    ZbudujEdytor();
    editor->OnFieldExit = [this](QObject*) {
        if (editor->ActiveField == kIndeks && !SprawdzIndeks()) editor->FieldRejected = true;
        CenaEnteremZapisuje();
    };
    editor->OnExit = [this](QObject*) {
        if (wpisCen_ && rbAktual->hasFocus()) UstawWpisCen(false);
        else editor->Cancel();
    };
}

std::string TCenSprzet::HintPola(int pole) const {
    switch (pole) {
        case kIndeks: return "Podaj indeks sprzętu"_cp;
        case kDodIndeks: return "Podaj indeks " + gridhdr->Columns()[kDodIndeks];
        case kNazwa: {
            static constexpr std::string_view n[] = {"Podaj nazwę grupy"_cpv, "Podaj nazwę podgrupy"_cpv,
                                                     "Podaj nazwę sprzętu"_cpv};
            return std::string(n[std::min(std::max(Zbior()->Poziom(), 0), 2)]);
        }
        case kCena1:
        case kCena2:
        case kCena3: return "Podaj cenę sprzętu"_cp;
        default: return {};
    }
}

void TCenSprzet::PrzygotujEdytor(bool dodawanie) {
    std::vector<std::string> wart(6);
    for (int k = 0; k < 6; ++k) wart[static_cast<std::size_t>(k)] = TekstKomorki(k);
    for (int k : {kCena1, kCena2, kCena3}) {
        std::string& w = wart[static_cast<std::size_t>(k)];
        w.erase(std::remove(w.begin(), w.end(), ' '), w.end());
    }
    auto opis = [](bool e, const std::string& reszta) { return std::string(e ? "T" : "N") + reszta; };
    std::vector<std::string> o(6);
    o[kIndeks] = opis(!wpisCen_ && (dodawanie || PoziomSerwisowy == 2), " M X 99999;1;_");
    o[kDodIndeks] = opis(!wpisCen_ && !DodatkowyIndeks.empty() && grid->ColWidths(kDodIndeks) > 0, " M X 99999;1;_");
    o[kNazwa] = opis(!wpisCen_, " T 1 40");
    for (int n = 1; n <= 3; ++n)
        o[static_cast<std::size_t>(kCena1 + n - 1)] = opis(wpisCen_ && !Zbior()->GetCennik(n).empty(), " L + 4 2");
    editor->SetOpisPol(o);
    editor->PolaKoduWewn = {kNazwa};
    // The index's last digit does not accept it: the Enter typed after it would otherwise
    // accept the name copied from the row F7 was pressed on.
    editor->PolaDoEntera = {kIndeks, kDodIndeks};
    editor->SetWartosciPol(wart);
    editor->SetNewRowMode(dodawanie);
}

void TCenSprzet::Popraw(int pole, bool) {
    if (!PrzedPoprawianiem(
            *UstawieniaSprzet().KosF4SprPopr,
            "Uwaga: Poprawianie głównego zbioru sprzętu !\rAby przerzucić symbol do kosztorysu, naciśnij F11."_cp))
        return;
    PrzygotujEdytor(false);
    if (wpisCen_) {
        if (!Zbior()->JestSprzetem()) {
            grid->setFocus();
            return;
        }
        // A price typed into a level of the service would only be refused: the entry starts in
        // the first column whose level the user can write, else in the first with a level.
        int pierwsze = -1;
        for (int n = 1; n <= 3 && pierwsze < 0; ++n)
            if (PoziomSPWlasny(Zbior()->GetCennik(n))) pierwsze = kCena1 + n - 1;
        for (int n = 1; n <= 3 && pierwsze < 0; ++n)
            if (!Zbior()->GetCennik(n).empty()) pierwsze = kCena1 + n - 1;
        if (pierwsze < 0) {
            grid->setFocus();
            return;
        }
        if (pole < kCena1 || pole > kCena3 || Zbior()->GetCennik(pole - kCena1 + 1).empty()) pole = pierwsze;
    } else {
        Zbior()->Edit();
    }
    StartEdytora(pole);
}

bool TCenSprzet::SprawdzIndeks() {
    const bool dodawanie = editor->NewRowMode();
    const std::string wpisany = editor->WartosciPol()[kIndeks];
    if (!IndeksSprzetuPoprawny(wpisany)) {
        editor->SetFieldError(BladIndeksuSprzetu());
        return false;
    }
    const std::string stary = Trim(Zbior()->FieldByName("INDE").AsString());
    if (!dodawanie && Trim(wpisany) == stary) return true;
    // Only "+" keys are the user's to store: an own unit keeps its "+" at every level.
    const bool wlasny = !dodawanie && !stary.empty() && stary.back() == '+';
    const std::string klucz = KluczSprzetu(wpisany, wlasny ? 0 : PoziomSerwisowy);
    if (Zbior()->KluczWolny({klucz})) {
        editor->SetFieldValue(kIndeks, klucz);
        if (!dodawanie) editor->SetFieldValue(kDodIndeks, "");
        return true;
    }
    // A taken index ends the row; the grid stands on the record that has it.
    editor->Cancel();
    Zbior()->FindKey({klucz});
    return true;
}

void TCenSprzet::Zapisz() {
    const bool nowy = editor->NewRowMode();
    try {
        TBusyCursorScope busy;
        if (wpisCen_) {
            if (Zbior()->JestSprzetem()) ZapiszCeny();
        } else {
            ZapiszRekord();
        }
    } catch (const EKatalogTylkoDoOdczytu& e) {
        OkienkoInfo("Informacja", e.Message());
        return;
    }
    // The editor closes its row after this returns: the next row opens after that and takes
    // what is typed meanwhile.
    if (nowy) OtworzPoKlawiszu(this, [this] { Dodaj(); });
    else if (wpisCen_) OtworzPoKlawiszu(this, [this] { Zbior()->NastepnySprzet(); });
    else Zbior()->Next();
}

void TCenSprzet::ZapiszRekord() {
    const std::vector<std::string>& w = editor->WartosciPol();
    const bool nowy = editor->NewRowMode();
    const std::string stary = nowy ? std::string() : Trim(Zbior()->FieldByName("INDE").AsString());
    const std::string inde = Trim(w[kIndeks]);
    try {
        if (Zbior()->State() == TDataSetState::dsBrowse) Zbior()->Edit();
        if (!nowy && inde != stary) {
            Zbior()->FieldByName("INDEOLD").SetAsString("");
            Zbior()->FieldByName("SEKOC").SetAsString("");
        }
        Zbior()->FieldByName("INDE").SetAsString(inde);
        if (!DodatkowyIndeks.empty() && grid->ColWidths(kDodIndeks) > 0)
            Zbior()->FieldByName(DodatkowyIndeks).SetAsString(Trim(w[kDodIndeks]));
        Zbior()->FieldByName("NAZWA").SetAsString(ZKoduWewn2(TrimRight(w[kNazwa])));
        Zbior()->Post();
    } catch (...) {
        Zbior()->AnulujWstawienie();
        throw;
    }
    Zmiana(inde);
    if (!nowy && inde != stary) PrzeniesCenyWlasne(stary, inde);
}

void TCenSprzet::PrzeniesCenyWlasne(const std::string& stary, const std::string& nowy) {
    // Only the user's own levels are written; the service's keep what they have.
    for (int n = 1; n <= 3; ++n) {
        TZbCenMS* l = Zbior()->CennikKolumny(n);
        if (!l || !PoziomWlasny(Zbior()->GetCennik(n))) continue;
        if (!l->Active()) l->Open();
        if (l->FiltrujKlucz({stary})) {
            if (nowy.empty()) {
                l->Delete();
            } else {
                l->Edit();
                l->FieldByName("INDE").SetAsString(nowy);
                l->Post();
            }
        }
        l->FiltrujKlucz({""});
    }
    Zbior()->Refresh();
}

void TCenSprzet::Usun() {
    if (!Zbior()->Active() || Zbior()->IsEmpty()) return;
    const std::string inde = BiezacyIndeks();
    static constexpr std::string_view bledy[] = {"Nie można usuwać części"_cpv, "Nie można usuwać rozdzialów"_cpv,
                                                 "Usuwać można tylko dodane\rprzez siebie pozycje (z plusem)"_cpv};
    if (!PotwierdzUsuwanie(inde, bledy)) return;
    try {
        Zbior()->Delete();
    } catch (const EKatalogTylkoDoOdczytu& e) {
        OkienkoInfo("Informacja", e.Message());
        return;
    }
    PrzeniesCenyWlasne(inde, {});
}

// ------------------------------------------------------------------------------ price entry
void TCenSprzet::PrzewinWpis() {
    if (!wpisCen_ || wOtwarciu_ || !Zbior()->Active() || Zbior()->ControlsDisabled() || Zbior()->IsEmpty()) return;
    if (!Zbior()->JestSprzetem()) {
        if (!Zbior()->Eof()) Zbior()->NastepnySprzet();
        return;
    }
    if (Tryb() != TZbSprzet::kIndeks || Edycja()) return;
    // The editor opens on the row once the scroll that brought it here is over; the price
    // typed with the key that scrolled goes into it.
    OtworzPoKlawiszu(this, [this] {
        if (wpisCen_ && !Edycja() && Zbior()->Active()) Popraw();
    });
}

void TCenSprzet::EdytorKlawisz(int& key, TShiftState shift) {
    if (!wpisCen_ || !KoniecWpisu(key, shift)) return;
    const int k = key == Qt::Key_Escape ? Qt::Key_F12 : key;
    key = 0;
    editor->Cancel();
    grid->setFocus();
    int kk = k;
    FormKeyDown(kk, k == Qt::Key_Home || k == Qt::Key_End ? shift : TShiftState(0));
}

}  // namespace lurax
