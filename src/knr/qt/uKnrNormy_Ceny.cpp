// The norms window: prices of the inputs. The rates and the two price columns given to the
// norm price data set (defaults of the program, or an estimate's), the display switch
// "&CENY", the price panel and the totals under the inputs.
#include "knr/qt/uKnrNormy.h"

#include "catalogs/zbCen.h"
#include "catalogs/zbKosztorys.h"
#include "catalogs/zbioryCen.h"
#include "catalogs/zbioryCen_Symbole.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "engine/Wermat2_Domyslne.h"
#include "ui/HintBar.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/edit/LurLiczba.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurDBGrid.h"
#include "ui/grid/LurGrid.h"
#include "ui/grid/WybPozCen.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

namespace lurax {

using N = TZbNorm;

namespace {
constexpr int kSzerokosc = 735, kSzerokoscCen = 840;

std::string CennikZUstawien(const TPoziomyCen& p, int n) {
    const std::string s = TrimRight(p.getSymbol(n));
    return s.size() == 6 ? s : std::string();
}
}  // namespace

// ------------------------------------------------------------------------------ controls
void TKnrNormy::ZbudujPanelCen() {
    const QFont font = VclFont("MS Sans Serif", 11);
    pCeny = new TPanelEx(tabs->parentWidget());
    pCeny->setObjectName("pCeny");
    pCeny->SetBevelOuter(bvNone);
    pCeny->resize(140, 22);
    cbCeny = new QCheckBox(ToQ("&CENY"), pCeny);
    cbCeny->setFont(VclFont("MS Sans Serif", 11, fsBold));
    cbCeny->setToolTip(ToQ("Wyświetlanie cen nakładów oraz liczenie wartości."_cp));
    cbCeny->setFocusPolicy(Qt::NoFocus);
    cbCeny->setGeometry(2, 2, 70, 18);
    QObject::connect(cbCeny, &QCheckBox::clicked, this, [this] { cbCenyClick(true); });
    btnCeny = KitButton(pCeny, "Poziomy", "Poziomy cen/stawki");
    btnCeny->setFont(font);
    btnCeny->setFocusPolicy(Qt::NoFocus);
    btnCeny->setGeometry(74, 1, 64, 20);
    QObject::connect(btnCeny, &QPushButton::clicked, this, [this] { btnCenyClick(); });
    pCeny->hide();
    ZbudujPoziomyCen(font);
    ZbudujWyboryCennikow();
}

void TKnrNormy::ZbudujPoziomyCen(const QFont& font) {
    pPozCen = new TPanelEx(this);
    pPozCen->setObjectName("pPozCen");
    pPozCen->SetBevelOuter(bvRaised);
    pPozCen->SetColor(clBtnFace);
    pPozCen->resize(250, 204);
    pPozCen->hide();
    int y = 8;
    auto etykieta = [&](const std::string& t, int x, int yy) {
        KitLabel(pPozCen, t, font, clBlack)->setGeometry(x, yy + 3, 110, 16);
    };
    auto liczba = [&](const std::string& opis, int przed, int po, const std::string& jedn) {
        etykieta(opis, 8, y);
        auto* e = new TLurLiczba(pPozCen);
        e->SetPrzedPrzecinkiem(przed);
        e->SetPoPrzecinku(po);
        e->SetUjemne(false);
        e->NullOk = false;
        e->setFont(font);
        e->setGeometry(120, y, 70, 21);
        KitLabel(pPozCen, jedn, font, clBlack)->setGeometry(194, y + 3, 24, 16);
        e->OnCancel = [this](QObject*) { pPozCenExit(); };
        y += 24;
        return e;
    };
    auto cennik = [&](const std::string& prefiks, int x) {
        auto* e = new TLurEdit(pPozCen);
        e->SetCharCase(ecUpperCase);
        e->SetMaxLength(6);
        e->setObjectName(QString::fromLatin1(prefiks.c_str()));
        e->setFont(font);
        e->SetBtnWidth(16);
        e->setGeometry(x, y, 78, 21);
        e->OnBtnClick = [this, e](QObject*) { edCenyBtnClick(e); };
        e->OnCancel = [this](QObject*) { pPozCenExit(); };
        return e;
    };
    edCenyR = liczba("Robocizna:", 3, 2, "zł"_cp);
    etykieta("Materiały:"_cp, 8, y);
    edCenyM1 = cennik("MA", 84);
    edCenyM2 = cennik("MA", 164);
    y += 24;
    etykieta("Sprzęt:"_cp, 8, y);
    edCenyS1 = cennik("SP", 84);
    edCenyS2 = cennik("SP", 164);
    y += 24;
    edCenyKz = liczba("Koszty zakupu:", 3, 1, "%");
    edCenyKo = liczba("Koszty pośrednie:"_cp, 3, 1, "%");
    edCenyZ = liczba("Zysk:", 3, 1, "%");
    edCenyZ->OnLeaveRight = [this](QObject*) { btnCenyOkClick(); };
    btnCenyOk = new TLurBtn(pPozCen);
    btnCenyOk->SetOpis("&Akceptuj");
    btnCenyOk->SetTyp(sbEnter);
    btnCenyOk->setGeometry(120, y + 4, 110, 28);
    btnCenyOk->OnClick = [this](QObject*) { btnCenyOkClick(); };
    pPozCen->resize(250, y + 40);
}

void TKnrNormy::ZbudujWyboryCennikow() {
    wpcMat = new TWybPozCen(this);
    wpcMat->Typ = wpcMater;
    wpcMat->Tytul = "Materiały"_cp;
    wpcSpr = new TWybPozCen(this);
    wpcSpr->Typ = wpcSprzet;
    wpcSpr->Tytul = "Sprzęt"_cp;
}

// ------------------------------------------------------------------------------ settings
void TKnrNormy::WczytajDomyslneCeny() {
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
    zbiorNor->SetStawkaR(static_cast<Single>(p->getStawka(TPoziomyCen::kStawkaR)));
    zbiorNor->SetStawkaKz(static_cast<Single>(p->getStawka(TPoziomyCen::kStawkaKz)));
    zbiorNor->SetStawkaKo(p->NarzutyKo().getStawka());
    zbiorNor->SetStawkaZ(p->NarzutyZysk().getStawka());
    UstawCenniki(CennikZUstawien(*p, 10), CennikZUstawien(*p, 13), CennikZUstawien(*p, 11), CennikZUstawien(*p, 14));
}

void TKnrNormy::KopiujUstawieniaCen(TDataSet* zrodlo) {
    auto* z = dynamic_cast<TZbNorCen*>(zrodlo);
    if (!z) return;
    for (int k = TZbNorCen::kStawkaR; k <= TZbNorCen::kStawkaZ; ++k) zbiorNor->SetStawka(k, z->GetStawka(k));
    for (int n = 1; n <= 2; ++n)
        for (int rodzaj : {TZbNorCen::kMaterialy, TZbNorCen::kSprzet})
            zbiorNor->SetCennik(n, rodzaj, z->GetCennik(n, rodzaj));
}

void TKnrNormy::UstawCenniki(const std::string& m1, const std::string& m2, const std::string& s1,
                             const std::string& s2) {
    zbiorNor->SetCennik(1, TZbNorCen::kMaterialy, m1);
    zbiorNor->SetCennik(1, TZbNorCen::kSprzet, s1);
    zbiorNor->SetCennik(2, TZbNorCen::kMaterialy, m2);
    zbiorNor->SetCennik(2, TZbNorCen::kSprzet, s2);
    for (int n = 3; n <= 4; ++n)
        for (int rodzaj : {TZbNorCen::kMaterialy, TZbNorCen::kSprzet}) zbiorNor->SetCennik(n, rodzaj, {});
    if (cbCeny && cbCeny->isChecked()) cbCenyClick(false);
}

// ------------------------------------------------------------------------------ the switch
bool TKnrNormy::CennikiZnane() const {
    bool jakis = false;
    for (int n = 1; n <= 2; ++n)
        for (int rodzaj : {TZbNorCen::kMaterialy, TZbNorCen::kSprzet}) {
            const std::string s = zbiorNor->GetCennik(n, rodzaj);
            if (s.empty()) continue;
            if (NieznanyPoziomCen(s)) return false;
            jakis = true;
        }
    return jakis;
}

void TKnrNormy::cbCenyClick(bool zUzytkownika) {
    if (wOtwarciu_) return;  // the data sets are not open yet
    const bool zaznaczone = cbCeny->isChecked();
    NormyPokazCeny = zaznaczone;
    const int poziom = PoziomTrybu(Tryb());
    if (zaznaczone && !CennikiZnane()) {
        const QSignalBlocker blokada(cbCeny);
        cbCeny->setChecked(false);
        if ((poziom == 5 || poziom == 6) && zUzytkownika) {
            btnCenyClick();
            return;
        }
        // The price columns go with the box.
        if (poziom == 6) {
            UlozKontrolki();
            UaktualnijWidok();
            gridNorma->update();
        }
    }
    if (poziom != 5 && poziom != 6) return;
    if (!zUzytkownika && cbCeny->isChecked()) {
        if (zbiorNor->MaCache()) zbiorNor->Cache().Wyczysc();
        if (poziom == 6 && zbiorNor->Active()) zbiorNor->PoliczCene();
    }
    if (zUzytkownika || poziom == 5) {
        if (poziom == 6 && cbCeny->isChecked()) UstawSzerokoscCen();
        UlozKontrolki();
        UaktualnijWidok();
        gridNorma->update();
    }
}

void TKnrNormy::UstawSzerokoscCen() {
    SetMaxWidth(kSzerokoscCen);
    if (!Maximized() && width() == kSzerokosc) CenterWindow(kSzerokoscCen, 0);
}

// ------------------------------------------------------------------------------ totals
void TKnrNormy::PokazWartosciNormy() {
    if (!pWartosci || !PokazCeny() || !pGridNorma->isVisible()) return;
    const bool jest = zbiorNor->Active() && !zbiorNor->IsEmpty();
    auto kwota = [&](int k) { return ToQ(jest ? NumStr2(zbiorNor->CenaSkladnika(k)) : std::string()); };
    lblWartKz->setText(kwota(TZbNorCen::kKz));
    lblWartKo->setText(kwota(TZbNorCen::kKp));
    lblWartZysk->setText(kwota(TZbNorCen::kZ));
    lblWartNormy->setText(kwota(TZbNorCen::kRazem));
    lblWartNazJM->setText(ToQ("na ") + lblNorNazJM->text());
    SetTextColor(lblWartNormy, jest && zbiorNor->CenaKompletna() ? clWindowText : clRed);
    const int sumaKolumn = gridNorma->ColumnsWidth();
    pWartosci2->resize(std::clamp(pWartosci->width() - sumaKolumn + 215, 215, pWartosci->width()),
                       pWartosci2->height());
    const int wiersze = (zbiorNor->Active() ? zbiorNor->RecordCount() : 0) + 1;
    const int wys = std::max(90, pGridNorma->height() - hdrNorma->height() -
                                     std::max(100, wiersze * (gridNorma->DefaultRowHeight() + 1)) - 2);
    if (pWartosci->height() != wys) pWartosci->resize(pWartosci->width(), wys);
}

// ------------------------------------------------------------------------------ price panel
void TKnrNormy::btnCenyClick() {
    if (pPozCen->isVisible()) {
        pPozCenExit();
        return;
    }
    ListaPozCen(kPozMA).Wczytaj(nullptr);
    ListaPozCen(kPozSP).Wczytaj(nullptr);
    edCenyR->SetLiczba(zbiorNor->StawkaR());
    edCenyKz->SetLiczba(zbiorNor->StawkaKz() * 100.0L);
    edCenyKo->SetLiczba(zbiorNor->StawkaKo() * 100.0L);
    edCenyZ->SetLiczba(zbiorNor->StawkaZ() * 100.0L);
    const std::pair<TLurEdit*, std::pair<int, int>> pola[] = {{edCenyM1, {1, TZbNorCen::kMaterialy}},
                                                              {edCenyM2, {2, TZbNorCen::kMaterialy}},
                                                              {edCenyS1, {1, TZbNorCen::kSprzet}},
                                                              {edCenyS2, {2, TZbNorCen::kSprzet}}};
    for (const auto& [pole, kol] : pola) {
        pole->SetText(zbiorNor->GetCennik(kol.first, kol.second));
        KolorujPoleCennika(pole, kol.second);
    }
    const QPoint prawy =
        tabs->parentWidget()->mapTo(this, QPoint(pCeny->x() + pCeny->width(), pCeny->y() + pCeny->height()));
    pPozCen->move(prawy.x() - pPozCen->width() - 1, prawy.y());
    pPozCen->show();
    pPozCen->raise();
    edCenyR->setFocus();
}

void TKnrNormy::KolorujPoleCennika(TLurEdit* pole, int rodzaj) {
    // An empty field switches its column off; only a symbol that names no level is marked.
    const std::string s = TrimRight(pole->Text());
    const bool znany = s.empty() || ListaPozCen(rodzaj == TZbNorCen::kMaterialy ? kPozMA : kPozSP).Znajdz(s);
    pole->SetColor(znany ? clWindow : clRed);
    SetTextColor(pole, znany ? clWindowText : clWhite);
}

bool TKnrNormy::SprawdzCennik(TLurEdit* pole, int rodzaj) {
    const std::string s = TrimRight(pole->Text());
    if (s.empty()) return true;  // the column is off
    if (s.size() == 6 && ListaPozCen(rodzaj == TZbNorCen::kMaterialy ? kPozMA : kPozSP).Znajdz(s)) return true;
    pole->setFocus();
    pole->OneTimeError = "Nieznany poziom cen: "_cp + s;
    pole->ValidateError();
    return false;
}

void TKnrNormy::btnCenyOkClick() {
    const std::pair<TLurEdit*, int> pola[] = {{edCenyM1, TZbNorCen::kMaterialy},
                                              {edCenyM2, TZbNorCen::kMaterialy},
                                              {edCenyS1, TZbNorCen::kSprzet},
                                              {edCenyS2, TZbNorCen::kSprzet}};
    for (const auto& [pole, rodzaj] : pola)
        if (!SprawdzCennik(pole, rodzaj)) return;
    // Typed rates take effect with the lists; they last as long as the window.
    zbiorNor->SetStawkaR(static_cast<Single>(edCenyR->Liczba()));
    zbiorNor->SetStawkaKz(static_cast<Single>(edCenyKz->Liczba() / 100.0L));
    zbiorNor->SetStawkaKo(static_cast<Single>(edCenyKo->Liczba() / 100.0L));
    zbiorNor->SetStawkaZ(static_cast<Single>(edCenyZ->Liczba() / 100.0L));
    UstawCenniki(TrimRight(edCenyM1->Text()), TrimRight(edCenyM2->Text()), TrimRight(edCenyS1->Text()),
                 TrimRight(edCenyS2->Text()));
    pPozCen->hide();
    UaktualnijWidok();
    cbCeny->setChecked(true);
    cbCenyClick(false);
    // The prices asked for show at once: the wider window and the price columns.
    if (PoziomTrybu(Tryb()) == 6 && cbCeny->isChecked()) {
        UstawSzerokoscCen();
        UlozKontrolki();
    }
    if (pGridNorma->isVisible()) gridNorma->setFocus();
}

void TKnrNormy::pPozCenExit() {
    if (!pPozCen->isVisible()) return;
    pPozCen->hide();
    if (pGridNorma->isVisible()) gridNorma->setFocus();
    else gridWybor->setFocus();
    UaktualnijWidok();
}

void TKnrNormy::edCenyBtnClick(TLurEdit* pole) {
    pole->setFocus();
    TWybPozCen* wpc = pole == edCenyM1 || pole == edCenyM2 ? wpcMat : wpcSpr;
    wpc->PozWzgl = pole;
    wpc->PozycjaX = 0;
    wpc->PozycjaY = pole->height();
    wpc->Wybrany = TrimRight(pole->Text());
    if (wpc->Execute() >= 0) {
        pole->SetText(wpc->Wybrany.substr(0, 6));
        KolorujPoleCennika(pole, wpc == wpcMat ? TZbNorCen::kMaterialy : TZbNorCen::kSprzet);
    }
}

}  // namespace lurax
