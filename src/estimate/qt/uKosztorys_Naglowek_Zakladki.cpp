// The settlement window's view tabs over the k_.grid (bill of quantities, estimate, invoice),
// the quantity editing button beside them, and the closing of a settlement period asked
// for by another window.
#include "estimate/qt/uKosztorys_Naglowek.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/KomunikatyKosztorysu.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Zakladki.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/WermatMgr.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/VclAlignLayout.h"
#include "ui/uLurForm.h"
#include "ui/vcl/VclText.h"

#include <QFontMetrics>

namespace lurax {

namespace {
constexpr int kObmiar = 0, kKosztorys = 1, kFaktura = 2;
constexpr int kWysokoscPaska = 26;
}  // namespace

void TKosztorysNaglowek::BudujZakladki() {
    k_.pZakladki = new TPanelEx(k_.pGrid);
    k_.pZakladki->setObjectName(QStringLiteral("pZakladki"));
    k_.pZakladki->SetBevelOuter(bvNone);
    k_.pZakladki->resize(k_.pZakladki->width(), kWysokoscPaska);
    SetAlign(k_.pZakladki, alTop);
    k_.gridTabs = new TZakladkiSiatki(k_.pZakladki);
    k_.gridTabs->setObjectName(QStringLiteral("gridTabs"));
    for (const std::string& t : {"O&BMIAR"_cp, "KO&SZTORYS"_cp, "&FAKTURA"_cp}) k_.gridTabs->addTab(ToQ(t));
    k_.gridTabs->Pokaz(kKosztorys);
    k_.gridTabs->move(4, 2);
    k_.gridTabs->resize(k_.gridTabs->sizeHint().width(), kWysokoscPaska - 2);
    k_.gridTabs->OnChanging = [this](int) { return ZakladkaZmienia(); };
    k_.gridTabs->OnChange = [this](int indeks) { ZakladkaZmieniona(indeks); };

    k_.bObmIlosci = new TLurBtn(k_.pZakladki);
    k_.bObmIlosci->setObjectName(QStringLiteral("bObmIlosci"));
    k_.bObmIlosci->SetOpis("Edycja ilości"_cp);
    k_.bObmIlosci->SetTyp(sbF12);
    k_.bObmIlosci->setToolTip(ToQ("F12 - Edycja ilości kolejnych pozycji"_cp));
    k_.bObmIlosci->setFocusPolicy(Qt::NoFocus);
    const int szer = QFontMetrics(k_.bObmIlosci->font()).horizontalAdvance(ToQ("Edycja ilości"_cp)) + 40;
    k_.bObmIlosci->setGeometry(k_.gridTabs->x() + k_.gridTabs->width() + 12, 1, szer, kWysokoscPaska - 2);
    k_.bObmIlosci->OnClick = [this](QObject*) { EdycjaIlosci(); };
    k_.Kontrolki["bObmIlosci"] = k_.bObmIlosci;
    k_.pZakladki->hide();
}

bool TKosztorysNaglowek::ZakladkiWidoczne() const { return k_.pZakladki && !k_.pZakladki->isHidden(); }

void TKosztorysNaglowek::UkladZakladek() {
    if (!k_.pZakladki) return;
    const bool widoczne = okno_.Rozliczanie() && !k_.grid->isHidden() && JestWermat();
    k_.pZakladki->setVisible(widoczne);
    k_.bObmIlosci->setEnabled(widoczne && okno_.Tryb() == kTrybAktualizacja);
    if (!widoczne) {
        if (k_.bObmIlosci->Down()) k_.bObmIlosci->SetDown(false);
        return;
    }
    // The invoice view keeps its tab; the others follow the estimate's mode, which the keys
    // and other windows change too.
    if (k_.gridTabs->currentIndex() != kFaktura)
        k_.gridTabs->Pokaz(okno_.Menedzer()->getWermat().getTrybPrzedmiar() ? kObmiar : kKosztorys);
}

bool TKosztorysNaglowek::ZakladkaZmienia() {
    if (k_.bObmIlosci->Down()) SendKomunikatKosztorysu(&forma_, TKomunikat::EdycjaIlosci, 2);
    if (k_.gridTabs->hasFocus()) k_.grid->setFocus();
    return k_.grid->hasFocus();
}

void TKosztorysNaglowek::ZakladkaZmieniona(int indeks) {
    if (indeks == kFaktura) {
        okno_.OdswiezStan();
        return;
    }
    if (TWermat2* k = okno_.Kosztorys()) k->setTrybPrzedmiar(indeks == kObmiar);
}

void TKosztorysNaglowek::EdycjaIlosci() {
    const bool wcisniety = !k_.bObmIlosci->Down();
    k_.bObmIlosci->SetDown(wcisniety);
    SendKomunikatKosztorysu(&forma_, TKomunikat::EdycjaIlosci, wcisniety ? 1 : 2);
}

void TKosztorysNaglowek::NowyOkres() {
    NowyOkresRozliczeniowy();
    if (TWermat2* k = okno_.Kosztorys()) k->setTrybPrzedmiar(true);
    UkladZakladek();
}

}  // namespace lurax
