// The materials and equipment windows' row editing they share: the editor laid over the row,
// adding, cancelling, price entry and its prices stored, the checks before correcting and
// deleting.
#include "prices/qt/uCenKatalog.h"

#include "catalogs/zbKatalogCen.h"
#include "catalogs/zbWlasne.h"
#include "catalogs/zbioryCen_Symbole.h"
#include "catalogs/zbioryCen.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "prices/CenMater.h"
#include "prices/CenPoziomy.h"
#include "prices/CenSprzet.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGridEdit.h"
#include "ui/katalog/KontrolkiKatalogu.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <QRadioButton>

#include <algorithm>

namespace lurax {

void TCenKatalog::PolozEdytor() { UlozEdytorWiersza(editor, *grid, false); }

void TCenKatalog::StartEdytora(int pole) {
    PolozEdytor();
    editor->ActiveField = pole >= 0 ? pole : 0;
    editor->NextField = pole >= 0 ? pole : -1;
    editor->StartEdit();
    if (!editor->Editing()) {
        // No field of the row can be edited.
        zbKat_->AnulujWstawienie();
        editor->hide();
        grid->setFocus();
    }
    PokazPrzyciski();
    PokazHinty();
}

bool TCenKatalog::PrzedPoprawianiem(bool& ostrzezony, std::string_view ostrzezenie) {
    zbKat_->Refresh();
    if (zbKat_->IsEmpty()) return false;
    if (TrybWyboru && !wpisCen_) OkienkoInfoRaz(ostrzezony, std::string(ostrzezenie));
    // Below the second service level the records are corrected in the index order.
    if (PoziomSerwisowy < 2 && Tryb() != opis_.TrybIndeksu) {
        const std::string inde = BiezacyIndeks();
        UstawTryb(opis_.TrybIndeksu);
        zbKat_->FindKey({inde});
    }
    return true;
}

void TCenKatalog::Dodaj() {
    if (PoziomSerwisowy < 2 && Tryb() != opis_.TrybIndeksu) {
        const std::string inde = BiezacyIndeks();
        UstawTryb(opis_.TrybIndeksu);
        if (!inde.empty()) zbKat_->FindKey({inde});
    }
    PrzygotujEdytor(true);
    zbKat_->WstawPo();
    grid->InvalidateGrid();
    StartEdytora(0);
}

void TCenKatalog::AnulujEdycje() {
    if (!editor || !editor->isVisible()) return;
    if (editor->Editing()) {
        editor->Cancel();
        return;
    }
    zbKat_->AnulujWstawienie();
    editor->hide();
    grid->setFocus();
}

bool TCenKatalog::PotwierdzUsuwanie(const std::string& inde, std::span<const std::string_view> bledy) {
    if (inde.find('+') == std::string::npos && PoziomSerwisowy == 0) {
        const int poziom = std::clamp(zbKat_->Poziom(), 0, static_cast<int>(bledy.size()) - 1);
        PokazOkienko("Błąd"_cp, std::string(bledy[static_cast<std::size_t>(poziom)]), mbError, mbOk);
        return false;
    }
    return PotwierdzUsuniecie(*grid, "Czy na pewno chcesz usunąć tę pozycję ?"_cp);
}

// ------------------------------------------------------------------------------ price entry
void TCenKatalog::UstawWpisCen(bool on, bool zUzytkownika) {
    if (!on && Edycja()) {
        wpisCen_ = true;
        AnulujEdycje();
    }
    wpisCen_ = on;
    {
        QSignalBlocker b1(rbAktual), b2(rbWpisCen);
        rbAktual->setChecked(!on);
        rbWpisCen->setChecked(on);
    }
    rbWpisCen->setText(ToQ(NapisWpisu()));
    PrzewinWpis();
    PokazPrzyciski();
    PokazHinty();
    if (zUzytkownika)
        if (const auto& zmiana = LurFormServices().ZmianaKontekstu) zmiana(this);
}

bool TCenKatalog::PoziomKolumnyWlasny(int n) const {
    const std::string symbol = zbKat_->GetCennik(n);
    return opis_.Rodzaj == kPozMA ? PoziomMAWlasny(symbol) : PoziomSPWlasny(symbol);
}

void TCenKatalog::ZapiszCeny() {
    // The price columns write through to their levels when the row is posted. A level of the
    // service takes no price: what was typed there is refused once the user's own levels of
    // the row have stored theirs, so that a price typed beside it is not lost with it.
    bool zmiana = false, odrzucona = false;
    try {
        for (int n = 1; n <= 3; ++n) {
            if (!zbKat_->CennikKolumny(n)) continue;
            const std::string tekst = editor->WartosciPol()[static_cast<std::size_t>(opis_.KolumnyCen[n - 1])];
            const Extended cena = StrToFloatOrZero(tekst);
            TField& f = zbKat_->FieldByName("CENA" + std::to_string(n));
            if ((!f.IsNull() && Rowne(f.AsFloat(), cena)) || (f.IsNull() && Rowne(cena, 0))) continue;
            if (!PoziomKolumnyWlasny(n)) {
                odrzucona = true;
                continue;
            }
            if (!zmiana) zbKat_->Edit();
            zmiana = true;
            f.SetAsFloat(cena);
        }
        if (zmiana) zbKat_->Post();
    } catch (...) {
        if (zmiana) zbKat_->Cancel();
        throw;
    }
    if (zmiana) Zmiana(BiezacyIndeks());
    if (odrzucona) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
}

void TCenKatalog::CenaEnteremZapisuje() {
    if (!wpisCen_ || !editor->LeftWithEnter || editor->FieldRejected) return;
    const int pole = editor->ActiveField;
    if (std::find(std::begin(opis_.KolumnyCen), std::end(opis_.KolumnyCen), pole) == std::end(opis_.KolumnyCen)) return;
    // Accepted while the field is still open, as Down does: closing the field first would take
    // the focus from the row, which cancels it.
    editor->LeftWithEnter = 0;
    editor->Accept();
}

bool TCenKatalog::KoniecWpisu(int key, TShiftState shift) {
    const bool ctrl = shift & ssCtrl;
    return key == Qt::Key_Escape || key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Up ||
           key == Qt::Key_Down || key == Qt::Key_F5 || key == Qt::Key_F6 || key == Qt::Key_F9 || key == Qt::Key_F12 ||
           (ctrl && (key == Qt::Key_Home || key == Qt::Key_End));
}

}  // namespace lurax
