// The settlement window's view tabs over the grid (bill of quantities, estimate, invoice),
// the quantity editing button beside them, and the closing of a settlement period asked
// for by another window.
#include "estimate/qt/KomunikatyKosztorysu.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Zakladki.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/WermatMgr.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/vcl/VclText.h"

#include <QFontMetrics>

namespace lurax {

namespace {
constexpr int kObmiar = 0, kKosztorys = 1, kFaktura = 2;
constexpr int kWysokoscPaska = 26;
}  // namespace

void TKosztorys::BudujZakladki() {
    pZakladki = new TPanelEx(pGrid);
    pZakladki->setObjectName(QStringLiteral("pZakladki"));
    pZakladki->SetBevelOuter(bvNone);
    pZakladki->resize(pZakladki->width(), kWysokoscPaska);
    SetAlign(pZakladki, alTop);
    gridTabs = new TZakladkiSiatki(pZakladki);
    gridTabs->setObjectName(QStringLiteral("gridTabs"));
    for (const std::string& t : {"O&BMIAR"_cp, "KO&SZTORYS"_cp, "&FAKTURA"_cp}) gridTabs->addTab(ToQ(t));
    gridTabs->Pokaz(kKosztorys);
    gridTabs->move(4, 2);
    gridTabs->resize(gridTabs->sizeHint().width(), kWysokoscPaska - 2);
    gridTabs->OnChanging = [this](int) { return gridTabsChanging(); };
    gridTabs->OnChange = [this](int indeks) { gridTabsChange(indeks); };

    bObmIlosci = new TLurBtn(pZakladki);
    bObmIlosci->setObjectName(QStringLiteral("bObmIlosci"));
    bObmIlosci->SetOpis("Edycja ilości"_cp);
    bObmIlosci->SetTyp(sbF12);
    bObmIlosci->setToolTip(ToQ("F12 - Edycja ilości kolejnych pozycji"_cp));
    bObmIlosci->setFocusPolicy(Qt::NoFocus);
    const int szer = QFontMetrics(bObmIlosci->font()).horizontalAdvance(ToQ("Edycja ilości"_cp)) + 40;
    bObmIlosci->setGeometry(gridTabs->x() + gridTabs->width() + 12, 1, szer, kWysokoscPaska - 2);
    bObmIlosci->OnClick = [this](QObject*) { bObmIlosciClick(); };
    Kontrolki["bObmIlosci"] = bObmIlosci;
    pZakladki->hide();
}

bool TKosztorys::ZakladkiWidoczne() const { return pZakladki && !pZakladki->isHidden(); }

void TKosztorys::UkladZakladek() {
    if (!pZakladki) return;
    const bool widoczne = FRozliczanie && !grid->isHidden() && JestWermat();
    pZakladki->setVisible(widoczne);
    bObmIlosci->setEnabled(widoczne && Tryb() == kTrybAktualizacja);
    if (!widoczne) {
        if (bObmIlosci->Down()) bObmIlosci->SetDown(false);
        return;
    }
    // The invoice view keeps its tab; the others follow the estimate's mode, which the keys
    // and other windows change too.
    if (gridTabs->currentIndex() != kFaktura)
        gridTabs->Pokaz(WermatMgr->getWermat().getTrybPrzedmiar() ? kObmiar : kKosztorys);
}

bool TKosztorys::gridTabsChanging() {
    if (bObmIlosci->Down()) SendKomunikatKosztorysu(this, TKomunikat::EdycjaIlosci, 2);
    if (gridTabs->hasFocus()) grid->setFocus();
    return grid->hasFocus();
}

void TKosztorys::gridTabsChange(int indeks) {
    if (indeks == kFaktura) {
        OdswiezStan();
        return;
    }
    if (TWermat2* k = Kosztorys()) k->setTrybPrzedmiar(indeks == kObmiar);
}

void TKosztorys::bObmIlosciClick() {
    const bool wcisniety = !bObmIlosci->Down();
    bObmIlosci->SetDown(wcisniety);
    SendKomunikatKosztorysu(this, TKomunikat::EdycjaIlosci, wcisniety ? 1 : 2);
}

void TKosztorys::wmNowyOkres() {
    NowyOkresRozliczeniowy();
    if (TWermat2* k = Kosztorys()) k->setTrybPrzedmiar(true);
    UkladZakladek();
}

}  // namespace lurax
