// The materials window's row editing: correcting, adding own materials, the index checks,
// storing, price entry with its moves, the unit list and deleting.
#include "prices/qt/uCenMater.h"

#include "core/units/zbiorJednos.h"
#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Zaokr.h"
#include "core/ext_Tekst.h"
#include "prices/CenMater.h"
#include "ui/OtworzPoKlawiszu.h"
#include "ui/HintBar.h"
#include "ui/LurBtn.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/grid/LurListBox.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRadioButton>

#include <algorithm>

namespace lurax {

namespace {
// Corrects, adds and deletes catalogue rows and takes typed prices through the grid's row editor.
// Popraw has PrzygotujEdytor turn the record into field texts and descriptions, SprawdzPole checks
// a field when it is left, and Zapisz stores either the prices or, through ZapiszRekord, the
// record. In price entry Zapisz queues RuchWpisu, which finds the next row with an open field, and
// PrzewinWpis queues Popraw there. Steps that open a row or a list from inside an editor event go
// through OtworzPoKlawiszu, because the editor is still finishing. wpisCen_, the service level and
// its check boxes decide which fields open.
const int kKolumnyCen[] = {TCenMater::kCena1, TCenMater::kCena2, TCenMater::kCena3};

// The unit is typed for an index longer than a group's (by maintainers, and for a new row) or
// for an own material's index with its "+".
bool JednostkaMaterialuEdytowalna(std::size_t dlugoscIndeksu, bool wpisCen, int poziomSerwisowy, bool dodawanie) {
    // The whole "and" is the condition of the choice. A seven-character index gives true for a new
    // row and false for a plain user's correction, eight characters give true either way, and four
    // or fewer give false.
    return !wpisCen && (dlugoscIndeksu > 4 && (poziomSerwisowy > 0 || dodawanie) ? true : dlugoscIndeksu == 8);
}

// A field the set lacks and a null one both read as empty text, so callers need no check of their
// own.
std::string Pole(const TDataSet& z, const std::string& nazwa) {
    TField* f = z.FindField(nazwa);
    return f && !f->IsNull() ? f->AsString() : std::string();
}
}  // namespace

void TCenMater::ZbudujEdytorWlasny() {
    ZbudujEdytor();
    editor->OnFieldExit = [this](QObject*) {
        const int pole = editor->ActiveField;
        if (!SprawdzPole(pole)) editor->FieldRejected = true;
        // The unit follows the index typed, not the row F7 was pressed on: a material added
        // from a branch's row gets the unit that the branch's row does not have.
        else if (pole == kIndeks && editor->Editing())
            editor->SetFieldEditable(kJednostka,
                                     JednostkaMaterialuEdytowalna(Trim(editor->WartosciPol()[kIndeks]).size(), wpisCen_,
                                                                  PoziomSerwisowy, editor->NewRowMode()));
        CenaEnteremZapisuje();
    };
    // Losing the focus drops the row, unless the unit list took it or a one-field correction
    // holds a change.
    editor->OnExit = [this](QObject*) {
        if (lbJM->isVisible()) return;
        if (jednoPole_ && editor->FieldEditor() && editor->FieldEditor()->Modified()) return;
        // Focus moving to rbAktual ends the whole price entry; otherwise just the open row is
        // dropped and the entry mode stays on.
        if (wpisCen_ && rbAktual->hasFocus()) UstawWpisCen(false);
        else editor->Cancel();
    };
    lbJM = new TLurListBox(grid->parentWidget());
    lbJM->setObjectName("lbJM");
    lbJM->CharCount = 3;
    lbJM->hide();
    lbJM->OnAccept = [this](QObject*) {
        const std::string kod = lbJM->GetSelectedKey();
        lbJM->hide();
        // The code goes into the row's value and, once the field is open again, into its edit box,
        // so that both agree.
        editor->SetFieldValue(kJednostka, kod);
        editor->StartEdit();
        editor->SetEditText(kod);
    };
    lbJM->OnCancel = [this](QObject*) {
        lbJM->hide();
        editor->StartEdit();
    };
}

std::string TCenMater::HintPola(int pole) const {
    switch (pole) {
        case kIndeks: return "Podaj indeks materiału"_cp;
        case kDodIndeks: return "Podaj indeks " + AnsiUpperCase(DodatkowyIndeks);
        case kJednostka: return "Podaj symbol jednostki miary  (F4-wybór)"_cp;
        case kNazwa: {
            static constexpr std::string_view n[] = {"Podaj nazwę gałęzi"_cpv, "Podaj nazwę grupy"_cpv,
                                                     "Podaj nazwę asortymentu"_cpv, "Podaj nazwę materiału"_cpv};
            // The level is held within 0 to 3, the range of the table.
            return std::string(n[std::min(std::max(Zbior()->Poziom(), 0), 3)]);
        }
        case kNazwa2: return "F10 - Kopiuj oryginalną nazwę"_cp;
        case kCena1:
        case kCena2:
        case kCena3: return "Podaj cenę materiału"_cp;
        case kSym:
        case kWsp: return {};
        default: {
            // Extra columns start at kDodatkowe, which is 10, so column 12 is extra field 2. A
            // number past the last extra field gives no hint.
            const int i = pole - kDodatkowe;
            return i >= 0 && i < Zbior()->LiczbaPolDodatkowych() ? "Podaj " + Zbior()->PoleDodatkowe(i).FieldName()
                                                                 : std::string();
        }
    }
}

// ------------------------------------------------------------------------------ preparing
void TCenMater::PrzygotujEdytor(bool dodawanie) {
    const int kolumny = grid->ColCount();
    std::vector<std::string> wart(static_cast<std::size_t>(kolumny));
    // The cell texts are a first filling. The unit and the name are then replaced by the stored
    // code and the stored name, since the cell may show another form.
    for (int k = 0; k < kolumny; ++k) wart[static_cast<std::size_t>(k)] = TekstKomorki(k);
    wart[kJednostka] = Trim(Pole(*Zbior(), "SJM"));
    wart[kNazwa] = NaKodWewn2(TrimRight(Pole(*Zbior(), NoweNazwy() && !Naz2() ? "NAZWA2" : "NAZWA")));
    const int naglowek = gridhdr->Selected();
    const bool x = IndeX(), n2 = Naz2();
    const std::string inde = wart[kIndeks];
    // Prices belong to full materials: seven digits, or eight characters with the plus. Shorter
    // indexes are branches, groups and assortments.
    const bool p = inde.size() >= 7 && !n2 && !x;
    // The first letter tells whether the field is open, T or N. ZapiszRekord reads it back to
    // decide whether the unit is stored.
    auto opis = [](bool edytowalne, const std::string& reszta) { return std::string(edytowalne ? "T" : "N") + reszta; };
    std::vector<std::string> o(static_cast<std::size_t>(kolumny));
    bool e0, e1;
    if (!x || dodawanie) {
        e0 = !wpisCen_ && (dodawanie || PoziomSerwisowy == 2);
        e1 = !DodatkowyIndeks.empty() && (!wpisCen_ || n2);
    } else {
        // In INDE_x correction the column with the selected heading is locked. With heading 0
        // selected the index is closed and the extra index open; with heading 2 both are open.
        e0 = naglowek != 0;
        e1 = naglowek != 1;
    }
    o[kIndeks] = opis(e0, " M X 9999999;1;_");
    o[kDodIndeks] = DodatkowyIndeks.empty()       ? "N M X"
                    : DodatkowyIndeks == "SYMMAT" ? opis(e1, " M X 99999999;1;_")
                                                  : opis(e1, " M X 9999999;1;_");
    const std::size_t dl = inde.size();
    const bool e2 = JednostkaMaterialuEdytowalna(dl, wpisCen_, PoziomSerwisowy, dodawanie);
    o[kJednostka] = opis(e2, " M X 999;1;_");
    // A unit not to be edited shows its name in place of its code.
    if (!e2 && dl > 4 && wart[kJednostka].size() == 3)
        wart[kJednostka] = NazwaJednostki(wart[kJednostka]);  // already in the internal letter code
    o[kNazwa] = opis(!wpisCen_ || n2, NoweNazwy() && !n2 ? " T 1 80" : " T 1 40");
    o[kNazwa2] = opis(n2, " T 1 80");
    // A price field opens in price entry, for a full material, and where the column has a level; a
    // column without one has nowhere to store the price.
    for (int n = 1; n <= 3; ++n)
        o[static_cast<std::size_t>(kKolumnyCen[n - 1])] =
            opis(wpisCen_ && !Zbior()->GetCennik(n).empty() && p, " L + 6 2");
    o[kSym] = "N T 0 5";
    o[kWsp] = opis(Wsp(), " L + 1 3 null");
    for (int k = kDodatkowe; k < kolumny; ++k) {
        const std::string h = gridhdr->Columns()[static_cast<std::size_t>(k)];
        const int i = k - kDodatkowe;
        const bool widoczna = grid->ColWidths(k) > 0 && h != "w1" && h != "w0";
        o[static_cast<std::size_t>(k)] =
            opis((!wpisCen_ || n2) && widoczna, " T 0 " + std::to_string(Zbior()->PoleDodatkowe(i).Size()));
    }
    // Prices are typed as numbers: the cell's text has thousands blanks.
    for (int k : kKolumnyCen) {
        // "1 234,50" becomes "1234,50".
        std::string& w = wart[static_cast<std::size_t>(k)];
        w.erase(std::remove(w.begin(), w.end(), ' '), w.end());
    }
    editor->SetOpisPol(o);
    editor->PolaKoduWewn = {kJednostka, kNazwa, kNazwa2};
    // The index's last digit does not accept it: the Enter typed after it would otherwise
    // accept the unit copied from the row F7 was pressed on.
    editor->PolaDoEntera = {kIndeks, kDodIndeks};
    editor->SetWartosciPol(wart);
    editor->SetNewRowMode(dodawanie);
}

// ------------------------------------------------------------------------------ correcting, adding
void TCenMater::Popraw(int pole, bool jednoPole) {
    // The request for a field is used up here, so it does not carry over to the next Enter, even
    // when the correction is then refused.
    zadanePole_ = -1;
    if (!PrzedPoprawianiem(
            *UstawieniaMater().KosF4MatPopr,
            "Uwaga: Poprawianie głównego zbioru materiałów !\rAby przerzucić symbol do kosztorysu, naciśnij F11."_cp))
        return;
    jednoPole_ = jednoPole;
    PrzygotujEdytor(false);
    // A material without a coefficient starts from a proposal: the first five characters of its
    // index as the symbol, 12345 for 1234567, and the neutral factor 1,000.
    if (jednoPole && pole == kWsp && editor->WartosciPol()[kWsp].empty()) {
        editor->SetFieldValue(kSym, Trim(Pole(*Zbior(), "INDE")).substr(0, 5));
        editor->SetFieldValue(kWsp, "1,000");
    }
    int domyslne = -1;
    // Price entry does not put the catalogue into edit state, as prices are stored in the levels.
    // For NAZ2 and INDE_x, which do change the record, ZapiszRekord starts the edit itself.
    if (wpisCen_) {
        const std::vector<int> pola = PolaEdytowalne(domyslne);
        if (pola.empty()) {
            grid->setFocus();
            return;
        }
        // A field that is closed on this row, or none at all, is replaced by the row's default
        // field.
        if (pole < 0 || std::find(pola.begin(), pola.end(), pole) == pola.end()) pole = domyslne;
    } else {
        Zbior()->Edit();
    }
    StartEdytora(pole);
}

void TCenMater::AnulujEdycje() {
    if (lbJM && lbJM->isVisible()) lbJM->hide();
    TCenKatalog::AnulujEdycje();
}

// ------------------------------------------------------------------------------ field checks
bool TCenMater::SprawdzPole(int pole) {
    switch (pole) {
        case kJednostka: {
            const std::string kod = Trim(editor->WartosciPol()[kJednostka]);
            if (!JednostkaPasuje("0", kod)) {
                // The list is opened after the key that left the field has been handled, so that
                // key does not reach the list.
                OtworzPoKlawiszu(this, [this] { ListaJednostek(); });
                editor->SetFieldError(" ");
                return false;
            }
            return true;
        }
        case kWsp:
            // A zero coefficient means no coefficient and is passed on as empty text.
            if (editor->WartosciPol()[kWsp] == "0,000") editor->SetFieldValue(kWsp, "");
            return true;
        case kIndeks: return SprawdzIndeks();
        default: return true;
    }
}

// True lets the user leave the field. That covers the cases where the old index was put back or
// the row was cancelled, so callers must not read it as "a new index was accepted".
bool TCenMater::SprawdzIndeks() {
    const bool dodawanie = editor->NewRowMode();
    const std::string wpisany = editor->WartosciPol()[kIndeks];
    const std::string stary = Trim(Pole(*Zbior(), "INDE"));
    const bool x = IndeX() && !dodawanie;
    if (x && TrimRight(wpisany) != stary &&
        PokazOkienko("Podmiana INDE",
                     "Czy na pewno chcesz zmienić *stare* INDE?!\rPole INDE_NEW jest w kolumnie obok...\r(i przestaw "
                     "uporządkowanie zbioru)"_cp,
                     mbQuestion, mbTak | mbNie) != mrTak) {
        // Declining the change restores the old index and counts as a valid field, so the rest of
        // the row can still be edited.
        editor->SetFieldValue(kIndeks, stary);
        return true;
    }
    if (Trim(wpisany).empty() && (DodatkowyIndeks == "INDE_OLD" || DodatkowyIndeks == "INDE_NEW")) return true;
    if (!IndeksMaterialuPoprawny(wpisany)) {
        editor->SetFieldError(BladIndeksuMaterialu());
        return false;
    }
    // An unchanged index is let through here, because the search for a free key would find the
    // record's own and report it as taken.
    if (!dodawanie && Trim(wpisany) == stary) return true;
    const std::string klucz = KluczMaterialu(wpisany, PoziomSerwisowy);
    // Cancels the pending row when the key is taken and stands on the record that has it.
    auto zakladka = Zbior()->GetBookmark();
    // A free key is written back to the field, since KluczMaterialu may have changed what was
    // typed.
    if (Zbior()->KluczWolny({klucz})) {
        editor->SetFieldValue(kIndeks, klucz);
        return true;
    }
    if (x) {
        // The index is the key of the catalogue and of every price level: a duplicate is refused.
        if (zakladka) Zbior()->GotoBookmark(*zakladka);
        // The search cancelled the pending edit and moved to the other record. Going back to the
        // bookmark and reopening the edit lets the user type another index in the same row.
        Zbior()->Edit();
        editor->SetFieldError("UWAGA - Indeks \"" + klucz + "\" jest już w użyciu!"_cp);
        return false;
    }
    // Outside INDE_x a taken index ends the row, and the window stays on the material that already
    // has it.
    editor->Cancel();
    return true;
}

// ------------------------------------------------------------------------------ storing
void TCenMater::Zapisz() {
    // Read before storing, as the choice of the next step below depends on it.
    const bool nowy = editor->NewRowMode();
    try {
        TBusyCursorScope busy;
        // Price entry with NAZ2 or INDE_x on edits names and indexes, which live in the catalogue,
        // so those rows go to ZapiszRekord.
        if (wpisCen_ && !Naz2() && !IndeX()) {
            if (Zbior()->JestMaterialem()) ZapiszCeny();
        } else {
            ZapiszRekord(nowy);
        }
    } catch (const EKatalogTylkoDoOdczytu& e) {
        // The maker's records and levels stay as they were; the row ends.
        jednoPole_ = false;
        // Just the read-only refusal ends here, with no move to another row. Other errors pass on
        // to the caller.
        OkienkoInfo("Informacja", e.Message());
        return;
    }
    jednoPole_ = false;
    // The editor closes its row after this returns: the next step starts after that and the
    // row it opens takes what is typed meanwhile.
    if (nowy) {
        // Adding goes on in a chain: a stored new row opens the next one until the user gives up a
        // row.
        OtworzPoKlawiszu(this, [this] { Dodaj(); });
    } else if (wpisCen_) {
        OtworzPoKlawiszu(this, [this] { RuchWpisu(Qt::Key_Down); });
    } else {
        Zbior()->Next();
    }
}

void TCenMater::ZapiszRekord(bool nowy) {
    const std::vector<std::string>& w = editor->WartosciPol();
    try {
        // A new row or a plain correction is already in insert or edit state; rows from price
        // entry arrive still browsing.
        if (Zbior()->State() == TDataSetState::dsBrowse) Zbior()->Edit();
        const std::string inde = Trim(w[kIndeks]);
        Zbior()->FieldByName("INDE").SetAsString(inde);
        if (!DodatkowyIndeks.empty())
            if (TField* f = Zbior()->FindField(DodatkowyIndeks)) f->SetAsString(Trim(w[kDodIndeks]));
        // A closed unit field may hold the unit's name in place of its code (see PrzygotujEdytor),
        // so it must not be written.
        if (inde.size() > 4 && editor->OpisPol()[kJednostka][0] == 'T')
            Zbior()->FieldByName("SJM").SetAsString(Trim(w[kJednostka]));
        const std::string nazwa = ZKoduWewn2(TrimRight(w[kNazwa]));
        // With NAZ2 on, the first name column is NAZWA whatever the names switch says, because
        // NAZWA2 then has its own column, stored further down.
        Zbior()->FieldByName(NoweNazwy() && !Naz2() ? "NAZWA2" : "NAZWA").SetAsString(nazwa);
        if (PoziomSerwisowy == 2)
            for (int k = kDodatkowe; k < static_cast<int>(w.size()); ++k)
                if (grid->ColWidths(k) > 0)
                    Zbior()->PoleDodatkowe(k - kDodatkowe).SetAsString(w[static_cast<std::size_t>(k)]);
        if (Wsp()) Zbior()->UstawWspolczynnik(w[kWsp]);
        if (Naz2()) Zbior()->FieldByName("NAZWA2").SetAsString(ZKoduWewn2(TrimRight(w[kNazwa2])));
        Zbior()->Post();
    } catch (...) {
        // A refused row leaves the catalogue as it was.
        Zbior()->AnulujWstawienie();
        // Passed on to Zapisz, which tells the user about a read-only catalogue and skips the move
        // to the next row.
        throw;
    }
    Zmiana(Trim(w[kIndeks]));
    (void)nowy;
}

// ------------------------------------------------------------------------------ price entry
std::string TCenMater::NapisWpisu() const {
    if (Wsp()) return Tryb() > TZbMater::kPodgrupy ? "Ceny / WSP" : "Wpis. WSP";
    return Naz2() ? "Wpis. nazw" : IndeX() ? "Wpis. INDE" : "Wpis. cen";
}

// An empty list means that nothing can be typed on this row: Popraw then does not open it, and
// RuchWpisu steps over it. In that case callers must not use `domyslne`.
std::vector<int> TCenMater::PolaEdytowalne(int& domyslne) const {
    std::vector<int> pola;
    if (!Zbior()->Active() || Zbior()->IsEmpty()) return pola;
    if (Naz2()) {
        pola = {kDodIndeks, kNazwa, kNazwa2};
        for (int k = kDodatkowe; k < grid->ColCount(); ++k) pola.push_back(k);
        domyslne = kNazwa2;
    } else if (IndeX()) {
        pola = {kIndeks, kDodIndeks};
        domyslne = kIndeks;
    } else if (Wsp() && !Zbior()->JestMaterialem()) {
        pola = {kWsp};
        domyslne = kWsp;
    } else if (Zbior()->JestMaterialem()) {
        for (int n = 1; n <= 3; ++n)
            if (!Zbior()->GetCennik(n).empty()) pola.push_back(kKolumnyCen[n - 1]);
        if (Wsp()) pola.push_back(kWsp);
        domyslne = pola.empty() ? -1 : pola.front();
        // With levels in columns 1 and 2 the entry starts in column 2. If just column 1 holds an
        // own level, the search below moves the start there; with no own level it stays in column
        // 2.
        if (std::find(pola.begin(), pola.end(), kCena2) != pola.end()) domyslne = kCena2;
        // A price typed into a level of the service would only be refused: the entry starts in
        // the second column when the user can write its level, else in the first such column.
        auto wlasna = [this](int pole) {
            // The coefficient column matches none of these, so it is not picked as a replacement
            // for a price column.
            for (int n = 1; n <= 3; ++n)
                if (kKolumnyCen[n - 1] == pole) return PoziomMAWlasny(Zbior()->GetCennik(n));
            return false;
        };
        if (domyslne >= 0 && !wlasna(domyslne)) {
            const auto w = std::find_if(pola.begin(), pola.end(), wlasna);
            if (w != pola.end()) domyslne = *w;
        }
    }
    return pola;
}

void TCenMater::RuchWpisu(int key) {
    if (!Zbior()->Active() || Zbior()->IsEmpty()) return;
    // A page is one row less than is visible, so a row of the old page stays in sight, and at
    // least one row.
    const int wiersze = std::max(1, grid->VisibleRowCount() - 1);
    const int krok = key == Qt::Key_Up || key == Qt::Key_PageUp ? -1 : 1;
    const int razem = key == Qt::Key_PageUp || key == Qt::Key_PageDown ? wiersze : 1;
    // With the controls disabled the windows do not follow each step, and PrzewinWpis returns at
    // once. They are enabled again on both ways out, and the row is opened by one call at the end.
    Zbior()->DisableControls();
    try {
        // A page goes in two parts: with 10 visible rows it is 9 rows, 8 in this jump and the last
        // in the loop, which checks the row it lands on.
        if (razem > 1) Zbior()->MoveBy(krok * (razem - 1));
        int d = 0;
        do {
            Zbior()->MoveBy(krok);
            // At either end the search stops where it is, even on a row with nothing to type;
            // without this the loop would not finish.
            if (krok > 0 ? Zbior()->Eof() : Zbior()->Bof()) break;
        } while (PolaEdytowalne(d).empty());
    } catch (...) {
        Zbior()->EnableControls();
        throw;
    }
    Zbior()->EnableControls();
    PrzewinWpis();
}

void TCenMater::PrzewinWpis() {
    if (!wpisCen_ || wOtwarciu_ || !Zbior()->Active() || Zbior()->ControlsDisabled() || Zbior()->IsEmpty()) return;
    // Rows that are not materials have no prices, so the entry looks for the next material instead
    // of opening the editor. WSP and NAZ2 entry at service level 2 do work on such rows.
    if (!(PoziomSerwisowy == 2 && (Wsp() || Naz2())) && !Zbior()->JestMaterialem()) {
        if (!Zbior()->Eof()) Zbior()->NastepnyMaterial();
        return;
    }
    if (gridhdr->Selected() > 1 || Edycja()) return;
    // The editor opens on the row once the scroll that brought it here is over; the price
    // typed with the key that scrolled goes into it.
    OtworzPoKlawiszu(this, [this] {
        // The entry may have ended or the set may have closed between queuing and running, so the
        // conditions are checked again.
        if (wpisCen_ && !Edycja() && Zbior()->Active()) Popraw();
    });
}

void TCenMater::EdytorKlawisz(int& key, TShiftState shift) {
    const int pole = editor->ActiveField;
    if (!wpisCen_) {
        if (key == Qt::Key_F10 && pole == kNazwa && !editor->NewRowMode()) {
            // Zero marks the key as used, so the editor does not act on it as well.
            key = 0;
            NazwaF10();
        } else if (key == Qt::Key_F4 && pole == kJednostka) {
            key = 0;
            ListaJednostek();
        } else if (key == Qt::Key_F10 && pole == kNazwa2) {
            key = 0;
            editor->SetEditText(editor->WartosciPol()[kNazwa]);
            // Text set from code is marked as a change made by the user, since Modified decides
            // elsewhere whether a row is kept or dropped.
            if (editor->FieldEditor()) editor->FieldEditor()->SetModified(true);
        }
        return;
    }
    if (!KoniecWpisu(key, shift)) return;
    // The key is kept aside before it is cleared, as the choices below still need it.
    const int k = key;
    key = 0;
    // Down on a changed field stores the row. No move is made here, because Zapisz queues the step
    // down itself and a second one would skip a row.
    if (k == Qt::Key_Down && editor->FieldEditor() && editor->FieldEditor()->Modified()) {
        editor->Accept();
        return;
    }
    editor->Cancel();
    // The editor is closed and the focus is back in the grid before a remaining key is replayed
    // through the grid's key table.
    grid->setFocus();
    if (k == Qt::Key_Escape || k == Qt::Key_F12) UstawWpisCen(false, true);
    else if (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown) RuchWpisu(k);
    else klawisze_.Obsluz(grid, k, shift);
}

void TCenMater::NazwaF10() {
    // With the new names shown, F10 offers the stored NAZWA; with the old ones it takes the name
    // from PobierzNazwe.
    const std::string nazwa = NoweNazwy() ? TrimRight(Pole(*Zbior(), "NAZWA")) : Zbior()->PobierzNazwe(true);
    editor->SetEditText(NaKodWewn2(nazwa));
    if (editor->FieldEditor()) editor->FieldEditor()->SetModified(true);
}

void TCenMater::ListaJednostek() {
    std::vector<TPozycjaJednostki> lista;
    // The qualifier picks the free function; the bare name would mean this method.
    lurax::ListaJednostek(lista, "0");
    std::vector<std::string> linie;
    for (const TPozycjaJednostki& p : lista) linie.push_back(p.Tekst);
    lbJM->SetItems(linie);
    const int x = editor->x() + editor->FieldLeft(kJednostka);
    // Under the row, or over it when the row stands low: never cut to a line by the panel's foot.
    const int wys = std::min(160, lbJM->count() * lbJM->ItemHeight() + 4);
    const TDropDownPlace m =
        DropDownPlace(wys, editor->y(), editor->y() + editor->height(), 0, lbJM->parentWidget()->height());
    lbJM->setGeometry(x, m.Top, 180, m.Height);
    // An open field gives the text as typed so far, a closed one the row's value.
    lbJM->LocateText(Trim(editor->FieldEditor() ? editor->GetEditText() : editor->WartosciPol()[kJednostka]));
    // Must come before setFocus: taking the focus from the editor runs its OnExit, which keeps the
    // row only when it finds the list visible.
    lbJM->show();
    lbJM->raise();
    lbJM->setFocus();
}

// ------------------------------------------------------------------------------ deleting
void TCenMater::Usun() {
    if (!Zbior()->Active() || Zbior()->IsEmpty()) return;
    const std::string inde = Trim(Pole(*Zbior(), "INDE"));
    static constexpr std::string_view bledy[] = {"Nie można usuwać gałęzi"_cpv, "Nie można usuwać grup"_cpv,
                                                 "Nie można usuwać asortymentów"_cpv,
                                                 "Usuwać można tylko dodane\rprzez siebie pozycje (z plusem)"_cpv};
    if (!PotwierdzUsuwanie(inde, bledy)) return;
    if (Zbior()->MaCene()) {
        if (odpUsunCeny_ == 0) {
            const int r = PokazOkienko("Potwierdź"_cp, "Czy usuwać również ceny\rz aktywnych cenników ?"_cp, mbConfirm,
                                       mbTak | mbNie | mbAnuluj);
            if (r != mrTak && r != mrNie) return;
            // The yes or no is kept, so later deletions do not ask again. Cancel is not kept, and
            // it stops the deletion of the material too.
            odpUsunCeny_ = r;
        }
        // Only the user's own levels can lose a price; the service's levels are not written.
        if (odpUsunCeny_ == mrTak)
            for (int n = 1; n <= 3; ++n) {
                TZbCenMS* l = Zbior()->CennikKolumny(n);
                // A column may have no level at all, hence the null test before its symbol is
                // checked.
                if (!l || !PoziomMAWlasny(Zbior()->GetCennik(n))) continue;
                if (!l->Active()) l->Open();
                // The level is narrowed to this index first, so Delete removes that price and is
                // skipped when the level has none.
                if (l->FiltrujKlucz({inde})) l->Delete();
                l->FiltrujKlucz({""});
            }
    }
    try {
        Zbior()->Delete();
    } catch (const EKatalogTylkoDoOdczytu& e) {
        // The catalogue refuses to delete a record that is not the user's; the refusal is shown as
        // a message and the window goes on.
        OkienkoInfo("Informacja", e.Message());
    }
}

}  // namespace lurax
