// The settlement window's view tabs over the grid (bill of quantities, estimate, invoice),
// the quantity editing button beside them, and the closing of a settlement period asked
// for by another window.
#include "estimate/qt/uKosztorys_Naglowek.h"
#include "estimate/qt/uKosztorys_Model.h"
#include "estimate/qt/uKosztorys_Przyciski.h"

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
// The strip is 26 pixels high; the tabs and the button inside it get two fewer, 24.
constexpr int kWysokoscPaska = 26;
}  // namespace

void TKosztorysNaglowek::BudujZakladki() {
    m_.K.pZakladki = new TPanelEx(m_.K.pGrid);
    m_.K.pZakladki->setObjectName(QStringLiteral("pZakladki"));
    m_.K.pZakladki->SetBevelOuter(bvNone);
    m_.K.pZakladki->resize(m_.K.pZakladki->width(), kWysokoscPaska);
    SetAlign(m_.K.pZakladki, alTop);
    m_.K.gridTabs = new TZakladkiSiatki(m_.K.pZakladki);
    m_.K.gridTabs->setObjectName(QStringLiteral("gridTabs"));
    for (const std::string& t : {"O&BMIAR"_cp, "KO&SZTORYS"_cp, "&FAKTURA"_cp}) m_.K.gridTabs->addTab(ToQ(t));
    // Shown before `OnChanging` and `OnChange` are assigned, so the first choice of tab runs
    // neither handler.
    m_.K.gridTabs->Pokaz(kKosztorys);
    m_.K.gridTabs->move(4, 2);
    m_.K.gridTabs->resize(m_.K.gridTabs->sizeHint().width(), kWysokoscPaska - 2);
    m_.K.gridTabs->OnChanging = [this](int) { return ZakladkaZmienia(); };
    m_.K.gridTabs->OnChange = [this](int indeks) { ZakladkaZmieniona(indeks); };

    m_.K.bObmIlosci = new TLurBtn(m_.K.pZakladki);
    m_.K.bObmIlosci->setObjectName(QStringLiteral("bObmIlosci"));
    m_.K.bObmIlosci->SetOpis("Edycja ilości"_cp);
    m_.K.bObmIlosci->SetTyp(sbF12);
    m_.K.bObmIlosci->setToolTip(ToQ("F12 - Edycja ilości kolejnych pozycji"_cp));
    m_.K.bObmIlosci->setFocusPolicy(Qt::NoFocus);
    // The width is measured from the caption in the button's own font, with 40 pixels added. The
    // button stands 12 pixels right of the tabs, so the tabs must already have their size.
    const int szer = QFontMetrics(m_.K.bObmIlosci->font()).horizontalAdvance(ToQ("Edycja ilości"_cp)) + 40;
    m_.K.bObmIlosci->setGeometry(m_.K.gridTabs->x() + m_.K.gridTabs->width() + 12, 1, szer, kWysokoscPaska - 2);
    m_.K.bObmIlosci->OnClick = [this](QObject*) { EdycjaIlosci(); };
    m_.K.Kontrolki["bObmIlosci"] = m_.K.bObmIlosci;
    m_.K.pZakladki->hide();
}

// `isHidden()` reports only an explicit hide, so a shown strip counts even while its window is not
// yet on screen.
bool TKosztorysNaglowek::ZakladkiWidoczne() const { return m_.K.pZakladki && !m_.K.pZakladki->isHidden(); }

void TKosztorysNaglowek::UkladZakladek() {
    if (!m_.K.pZakladki) return;
    // The `JestWermat()` test also guards the end of this method, which reads the open estimate
    // without a null check.
    const bool widoczne = m_.Rozliczanie && !m_.K.grid->isHidden() && JestWermat();
    m_.K.pZakladki->setVisible(widoczne);
    m_.K.bObmIlosci->setEnabled(widoczne && m_.Tryb.Biezacy() == kTrybAktualizacja);
    if (!widoczne) {
        // Releases the button together with the strip; no `EdycjaIlosci` message is sent from
        // here.
        if (m_.K.bObmIlosci->Down()) m_.K.bObmIlosci->SetDown(false);
        return;
    }
    // The invoice view keeps its tab; the others follow the estimate's mode, which the keys
    // and other windows change too.
    if (m_.K.gridTabs->currentIndex() != kFaktura)
        m_.K.gridTabs->Pokaz(m_.WermatMgr.get()->getWermat().getTrybPrzedmiar() ? kObmiar : kKosztorys);
}

// Decides whether the tab may change. A pressed button means quantity editing is on, so message 2,
// the one `EdycjaIlosci` sends on release, goes out first. Focus on the tabs moves to the grid;
// the change is then allowed only if the grid holds the focus, so focus in another control refuses
// it.
bool TKosztorysNaglowek::ZakladkaZmienia() {
    if (m_.K.bObmIlosci->Down()) SendKomunikatKosztorysu(&m_.Forma, TKomunikat::EdycjaIlosci, 2);
    if (m_.K.gridTabs->hasFocus()) m_.K.grid->setFocus();
    return m_.K.grid->hasFocus();
}

// The invoice tab leaves the estimate's own mode as it was and only reports a changed state. The
// other two write the mode: tab 0 sets it to true, tab 1 to false.
void TKosztorysNaglowek::ZakladkaZmieniona(int indeks) {
    if (indeks == kFaktura) {
        m_.StanZmieniony();
        return;
    }
    if (TWermat2* k = m_.Kosztorys()) k->setTrybPrzedmiar(indeks == kObmiar);
}

void TKosztorysNaglowek::EdycjaIlosci() {
    // The new state is the opposite of the current one: a raised button goes down and sends 1, a
    // pressed one comes up and sends 2.
    const bool wcisniety = !m_.K.bObmIlosci->Down();
    m_.K.bObmIlosci->SetDown(wcisniety);
    SendKomunikatKosztorysu(&m_.Forma, TKomunikat::EdycjaIlosci, wcisniety ? 1 : 2);
}

// The switch to the bill of quantities does not depend on the result of the period question. The
// last call then brings the tabs in line with the mode, except that a chosen invoice tab stays.
void TKosztorysNaglowek::NowyOkres() {
    NowyOkresRozliczeniowy();
    if (TWermat2* k = m_.Kosztorys()) k->setTrybPrzedmiar(true);
    UkladZakladek();
}

}  // namespace lurax
