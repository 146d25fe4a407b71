// The norms window's prices: rates, price lists, the "&CENY" switch, the price panel, totals.
#include "knr/qt/uKnrNormy_Ceny.h"

#include "catalogs/zbCen.h"
#include "catalogs/zbKosztorys.h"
#include "catalogs/zbioryCen.h"
#include "catalogs/zbioryCen_Symbole.h"
#include "catalogs/zbNorCen.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "knr/uKnrNormyTryby.h"
#include "engine/Wermat2_Domyslne.h"
#include "ui/KitControls.h"
#include "ui/uLurForm.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurLiczba.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/WybPozCen.h"
#include "ui/vcl/VclText.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QTabBar>

namespace lurax {

using N = TZbNorm;

namespace {
// Window widths without and with the price columns; Poszerz widens only a window that is exactly
// 735 wide.
constexpr int kSzerokosc = 735, kSzerokoscCen = 840;

// Gives symbol n from the settings without trailing blanks, or an empty string unless exactly six
// characters are left. Empty switches that price column off, so a blank or shorter setting never
// reaches the data set as a price list.
std::string CennikZUstawien(const TPoziomyCen& p, int n) {
    const std::string s = TrimRight(p.getSymbol(n));
    return s.size() == 6 ? s : std::string();
}
}  // namespace

// ------------------------------------------------------------------------------ settings
void TKnrNormyCeny::WczytajDomyslne() {
    // Works on its own copy of the default price levels, then moves the rates and four list
    // symbols into the window's data set. The rates go in first because UstawCenniki may recompute
    // prices when the box is checked, and that has to use the new rates.
    TZbNorCen& z = okno_.ZbiorCen();
    std::unique_ptr<TPoziomyCen> p = DomyslnePoziomyCenT().CreateKopia(nullptr);
    if (!Trim(p->getSymbol(1)).empty()) {
        // The block is applied to a copy: the program's defaults stay as the settings hold them.
        TZbBlok bloki;
        TZbNazwyPC nazwy;
        TZbCenRO stawki;
        TZbCenNA narzuty;
        TKosztorysPoziomy zbiory(bloki, nazwy, stawki, narzuty);
        p->WczytajBlok(zbiory);
    }
    z.SetStawkaR(static_cast<Single>(p->getStawka(TPoziomyCen::kStawkaR)));
    z.SetStawkaKz(static_cast<Single>(p->getStawka(TPoziomyCen::kStawkaKz)));
    z.SetStawkaKo(p->NarzutyKo().getStawka());
    z.SetStawkaZ(p->NarzutyZysk().getStawka());
    // Positions 10 and 13 are the material lists of columns 1 and 2, and 11 and 14 the equipment
    // lists, matching the parameter order m1, m2, s1, s2.
    UstawCenniki(CennikZUstawien(*p, 10), CennikZUstawien(*p, 13), CennikZUstawien(*p, 11), CennikZUstawien(*p, 14));
}

// Copies rates and the lists of columns 1 and 2 only from another TZbNorCen; a null pointer or a
// data set of another type is ignored. Unlike UstawCenniki it does not call Przelacz, so the
// caller decides when the view follows.
void TKnrNormyCeny::KopiujUstawienia(TDataSet* zrodlo) {
    auto* zr = dynamic_cast<TZbNorCen*>(zrodlo);
    if (!zr) return;
    TZbNorCen& z = okno_.ZbiorCen();
    // Counts from kStawkaR to kStawkaZ, so the rate constants must stay consecutive.
    for (int k = TZbNorCen::kStawkaR; k <= TZbNorCen::kStawkaZ; ++k) z.SetStawka(k, zr->GetStawka(k));
    for (int n = 1; n <= 2; ++n)
        for (int rodzaj : {TZbNorCen::kMaterialy, TZbNorCen::kSprzet}) z.SetCennik(n, rodzaj, zr->GetCennik(n, rodzaj));
}

void TKnrNormyCeny::UstawCenniki(const std::string& m1, const std::string& m2, const std::string& s1,
                                 const std::string& s2) {
    TZbNorCen& z = okno_.ZbiorCen();
    z.SetCennik(1, TZbNorCen::kMaterialy, m1);
    z.SetCennik(1, TZbNorCen::kSprzet, s1);
    z.SetCennik(2, TZbNorCen::kMaterialy, m2);
    z.SetCennik(2, TZbNorCen::kSprzet, s2);
    // Columns 3 and 4 are emptied, since this window prices from two columns.
    for (int n = 3; n <= 4; ++n)
        for (int rodzaj : {TZbNorCen::kMaterialy, TZbNorCen::kSprzet}) z.SetCennik(n, rodzaj, {});
    // With the box checked, going through Przelacz drops prices cached for the old lists and
    // clears the box if the new ones cannot be used. The null test covers a call made before the
    // box exists.
    if (k_.cbCeny && k_.cbCeny->isChecked()) Przelacz(false);
}

// ------------------------------------------------------------------------------ the switch
bool TKnrNormyCeny::CennikiZnane() const {
    // True when at least one of the four lists is set and no set list is unknown. One known list
    // with three empty gives true; one known and one unknown gives false; four empty give false.
    TZbNorCen& z = okno_.ZbiorCen();
    bool jakis = false;
    for (int n = 1; n <= 2; ++n)
        for (int rodzaj : {TZbNorCen::kMaterialy, TZbNorCen::kSprzet}) {
            const std::string s = z.GetCennik(n, rodzaj);
            if (s.empty()) continue;
            if (NieznanyPoziomCen(s)) return false;
            jakis = true;
        }
    return jakis;
}

// Applies the state of the price box. With zUzytkownika true it lays the window out again at
// levels 5 and 6; with false it recomputes the prices, and at level 6 leaves the layout to the
// caller unless the box had to be cleared.
void TKnrNormyCeny::Przelacz(bool zUzytkownika) {
    if (okno_.Otwierane()) return;  // the data sets are not open yet
    TZbNorCen& z = okno_.ZbiorCen();
    const bool zaznaczone = k_.cbCeny->isChecked();
    // Stored before the lists are checked, so clearing the box below for want of known lists does
    // not change the remembered choice.
    NormyPokazCeny = zaznaczone;
    const int poziom = okno_.PoziomOkna();
    if (zaznaczone && !CennikiZnane()) {
        // Blocks the box's signals so that clearing it here does not start another pass through
        // its click handling.
        const QSignalBlocker blokada(k_.cbCeny);
        k_.cbCeny->setChecked(false);
        // A user who asked for prices without usable lists gets the panel to enter them; a call
        // from code just leaves the box cleared.
        if ((poziom == 5 || poziom == 6) && zUzytkownika) {
            Panel();
            return;
        }
        // The price columns go with the box.
        if (poziom == 6) {
            okno_.UlozOkno();
            okno_.OdswiezWidok();
            k_.gridNorma->InvalidateGrid();
        }
    }
    if (poziom != 5 && poziom != 6) return;
    // Rates or lists may have changed, so cached results are dropped before the current norm is
    // priced again; in the other order the old ones could be reused.
    if (!zUzytkownika && k_.cbCeny->isChecked()) {
        if (z.MaCache()) z.Cache().Wyczysc();
        if (poziom == 6 && z.Active()) z.PoliczCene();
    }
    if (zUzytkownika || poziom == 5) {
        if (poziom == 6 && k_.cbCeny->isChecked()) Poszerz();
        okno_.UlozOkno();
        okno_.OdswiezWidok();
        k_.gridNorma->InvalidateGrid();
    }
}

void TKnrNormyCeny::Poszerz() {
    // The limit is raised first to make room for the wider window. A maximized window, or one the
    // user has resized from 735, keeps its size.
    forma_.SetMaxWidth(kSzerokoscCen);
    if (!forma_.Maximized() && forma_.width() == kSzerokosc) forma_.CenterWindow(kSzerokoscCen, 0);
}

// ------------------------------------------------------------------------------ totals
void TKnrNormyCeny::PokazWartosci() {
    TZbNorCen& z = okno_.ZbiorCen();
    if (!k_.pWartosci || !k_.cbCeny->isChecked() || !k_.pGridNorma->isVisible()) return;
    const bool jest = z.Active() && !z.IsEmpty();
    // Without a current record the amounts are shown blank rather than as zeros.
    auto kwota = [&](int k) { return ToQ(jest ? NumStr2(z.CenaSkladnika(k)) : std::string()); };
    k_.lblWartKz->setText(kwota(TZbNorCen::kKz));
    k_.lblWartKo->setText(kwota(TZbNorCen::kKp));
    k_.lblWartZysk->setText(kwota(TZbNorCen::kZ));
    k_.lblWartNormy->setText(kwota(TZbNorCen::kRazem));
    k_.lblWartNazJM->setText(ToQ("na ") + k_.lblNorNazJM->text());
    // Red marks a total that is incomplete or has no norm behind it.
    SetTextColor(k_.lblWartNormy, jest && z.CenaKompletna() ? clWindowText : clRed);
    const int sumaKolumn = k_.gridNorma->ColumnsWidth();
    // The inner panel takes the width the columns leave free plus 215, within 215 and the full
    // width. For a panel of 700, columns of 600 give 315 and columns of 800 give 215.
    k_.pWartosci2->resize(std::clamp(k_.pWartosci->width() - sumaKolumn + 215, 215, k_.pWartosci->width()),
                          k_.pWartosci2->height());
    const int wiersze = (z.Active() ? z.RecordCount() : 0) + 1;
    // The totals get the height left under the header and rows, at least 90, while the rows keep
    // at least 100. With a panel of 500, header 20, row height 17 and 9 records, the rows take 10
    // * 18 = 180 and the totals 298; with 40 records the result is negative and 90 is used.
    const int wys = std::max(90, k_.pGridNorma->height() - k_.hdrNorma->height() -
                                     std::max(100, wiersze * (k_.gridNorma->DefaultRowHeight() + 1)) - 2);
    if (k_.pWartosci->height() == wys) return;
    k_.pWartosci->resize(k_.pWartosci->width(), wys);
    // The panel sits at the bottom of the inputs panel: its new height moves the grid's bottom
    // edge only when the inputs panel lays its controls out again.
    if (QLayout* l = k_.pGridNorma->layout()) {
        l->invalidate();
        l->activate();
    }
}

// ------------------------------------------------------------------------------ price panel
void TKnrNormyCeny::Panel() {
    // Works as a toggle: a second call while the panel shows closes it through Opusc.
    TZbNorCen& z = okno_.ZbiorCen();
    if (k_.pPozCen->isVisible()) {
        Opusc();
        return;
    }
    // Both level lists are loaded before the fields are filled, because KolorujPoleCennika looks
    // the symbols up in them.
    ListaPozCen(kPozMA).Wczytaj(nullptr);
    ListaPozCen(kPozSP).Wczytaj(nullptr);
    k_.edCenyR->SetLiczba(z.StawkaR());
    // The data set holds these three rates as fractions and the panel shows percent: 0.65 appears
    // as 65. Akceptuj divides by 100 on the way back.
    k_.edCenyKz->SetLiczba(z.StawkaKz() * 100.0L);
    k_.edCenyKo->SetLiczba(z.StawkaKo() * 100.0L);
    k_.edCenyZ->SetLiczba(z.StawkaZ() * 100.0L);
    const std::pair<TLurEdit*, std::pair<int, int>> pola[] = {{k_.edCenyM1, {1, TZbNorCen::kMaterialy}},
                                                              {k_.edCenyM2, {2, TZbNorCen::kMaterialy}},
                                                              {k_.edCenyS1, {1, TZbNorCen::kSprzet}},
                                                              {k_.edCenyS2, {2, TZbNorCen::kSprzet}}};
    for (const auto& [pole, kol] : pola) {
        pole->SetText(z.GetCennik(kol.first, kol.second));
        KolorujPoleCennika(pole, kol.second);
    }
    // Bottom right corner of pCeny in form coordinates; the panel hangs below it, its right side
    // one pixel further left.
    const QPoint prawy = k_.tabs->parentWidget()->mapTo(
        &forma_, QPoint(k_.pCeny->x() + k_.pCeny->width(), k_.pCeny->y() + k_.pCeny->height()));
    k_.pPozCen->move(prawy.x() - k_.pPozCen->width() - 1, prawy.y());
    k_.pPozCen->show();
    k_.pPozCen->raise();
    k_.edCenyR->setFocus();
}

void TKnrNormyCeny::KolorujPoleCennika(TLurEdit* pole, int rodzaj) {
    // An empty field switches its column off; only a symbol that names no level is marked.
    const std::string s = TrimRight(pole->Text());
    const bool znany = s.empty() || ListaPozCen(rodzaj == TZbNorCen::kMaterialy ? kPozMA : kPozSP).Znajdz(s);
    pole->SetColor(znany ? clWindow : clRed);
    SetTextColor(pole, znany ? clWindowText : clWhite);
}

// Accepts an empty field or a six-character symbol found in the list for its kind. Otherwise it
// moves the focus to the field, shows the error there and returns false.
bool TKnrNormyCeny::SprawdzCennik(TLurEdit* pole, int rodzaj) {
    const std::string s = TrimRight(pole->Text());
    if (s.empty()) return true;  // the column is off
    if (s.size() == 6 && ListaPozCen(rodzaj == TZbNorCen::kMaterialy ? kPozMA : kPozSP).Znajdz(s)) return true;
    pole->setFocus();
    pole->OneTimeError = "Nieznany poziom cen: "_cp + s;
    pole->ValidateError();
    return false;
}

void TKnrNormyCeny::Akceptuj() {
    TZbNorCen& z = okno_.ZbiorCen();
    const std::pair<TLurEdit*, int> pola[] = {{k_.edCenyM1, TZbNorCen::kMaterialy},
                                              {k_.edCenyM2, TZbNorCen::kMaterialy},
                                              {k_.edCenyS1, TZbNorCen::kSprzet},
                                              {k_.edCenyS2, TZbNorCen::kSprzet}};
    // All four fields are checked before anything is stored, so one bad symbol leaves the rates
    // and lists as they were and the panel open.
    for (const auto& [pole, rodzaj] : pola)
        if (!SprawdzCennik(pole, rodzaj)) return;
    // Typed rates take effect with the lists; they last as long as the window.
    z.SetStawkaR(static_cast<Single>(k_.edCenyR->Liczba()));
    z.SetStawkaKz(static_cast<Single>(k_.edCenyKz->Liczba() / 100.0L));
    z.SetStawkaKo(static_cast<Single>(k_.edCenyKo->Liczba() / 100.0L));
    z.SetStawkaZ(static_cast<Single>(k_.edCenyZ->Liczba() / 100.0L));
    UstawCenniki(TrimRight(k_.edCenyM1->Text()), TrimRight(k_.edCenyM2->Text()), TrimRight(k_.edCenyS1->Text()),
                 TrimRight(k_.edCenyS2->Text()));
    k_.pPozCen->hide();
    okno_.OdswiezWidok();
    k_.cbCeny->setChecked(true);
    // May clear the box again: four empty fields pass the check above, yet CennikiZnane is then
    // false. That is why the box is read once more below.
    Przelacz(false);
    // The prices asked for show at once: the wider window and the price columns.
    if (okno_.PoziomOkna() == 6 && k_.cbCeny->isChecked()) {
        Poszerz();
        // Przelacz(false) does not lay out level 6 when the box stays checked, so it is done here.
        okno_.UlozOkno();
    }
    if (k_.pGridNorma->isVisible()) k_.gridNorma->setFocus();
}

// Closes the panel without storing what was typed; the next opening refills the fields from the
// data set. Does nothing when the panel is already hidden.
void TKnrNormyCeny::Opusc() {
    if (!k_.pPozCen->isVisible()) return;
    k_.pPozCen->hide();
    if (k_.pGridNorma->isVisible()) k_.gridNorma->setFocus();
    else k_.gridWybor->setFocus();
    okno_.OdswiezWidok();
}

// Lets the user pick a price level for one field, from the material or equipment picker according
// to the field. The choice changes only the field's text and colour until Akceptuj stores it; a
// negative result leaves the field alone.
void TKnrNormyCeny::WybierzCennik(TLurEdit* pole) {
    pole->setFocus();
    TWybPozCen* wpc = pole == k_.edCenyM1 || pole == k_.edCenyM2 ? k_.wpcMat : k_.wpcSpr;
    wpc->PozWzgl = pole;
    wpc->PozycjaX = 0;
    wpc->PozycjaY = pole->height();
    wpc->Wybrany = TrimRight(pole->Text());
    if (wpc->Execute() >= 0) {
        pole->SetText(wpc->Wybrany.substr(0, 6));
        KolorujPoleCennika(pole, wpc == k_.wpcMat ? TZbNorCen::kMaterialy : TZbNorCen::kSprzet);
    }
}

}  // namespace lurax
