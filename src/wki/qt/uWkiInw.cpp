// The WKI and PKRB windows and the regulation buttons shared with the PKPP window.
#include "wki/qt/uWkiInw.h"

#include "core/CpLiteral.h"
#include "core/Katalogi.h"
#include "ui/IChildHost.h"
#include "ui/KitControls.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/bajery.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/FontMap.h"
#include "ui/vcl/VclColor.h"
#include "ui/vcl/VclText.h"
#include "wki/WkiTabele.h"

#include <QLabel>
#include <QRadioButton>

#include <filesystem>

namespace lurax {

// ---------------------------------------------------------------- WKI

void TWkiInw::FormCreate() {
    // Must come first: the lines below use pNowy without a check, so the base has to have built it
    // by then.
    TWki::FormCreate();
    IkonaOkna = "WKI";
    TytulOkna = "Wartość Kosztorysowa Inwestycji"_cp;
    Rozszerzenie = "WKI";
    // PrzedNowaTabela casts Tabela to this class unchecked, so the two have to change together.
    Tabela = std::make_unique<TWkiTabInw>();
    SetCaption(IkonaOkna);
    // Makes room for a second line of controls: the radio buttons end at 34 + 20 = 54, inside the
    // 58 pixels.
    pNowy->resize(pNowy->width(), 58);
    const QFont font = VclFont("MS Sans Serif", 11);
    lblNowyTryb = KitLabel(pNowy, "Początkowy układ wierszy:"_cp, font, clBlack);
    lblNowyTryb->setGeometry(8, 36, 150, 16);
    rbNowyTrybMin = new QRadioButton(ToQ("wg Rozporządzenia Rady Ministrów"_cp), pNowy);
    rbNowyTrybMin->setFont(font);
    rbNowyTrybMin->setGeometry(160, 34, 220, 20);
    // Qt keeps radio buttons of one parent mutually exclusive, so one is set from the start and
    // reading rbNowyTrybQuanbel alone tells the choice.
    rbNowyTrybMin->setChecked(true);
    rbNowyTrybQuanbel = new QRadioButton(ToQ("wg wzorca producenta programu"), pNowy);
    rbNowyTrybQuanbel->setFont(font);
    rbNowyTrybQuanbel->setGeometry(384, 34, 180, 20);
}

void TWkiInw::PrzedNowaTabela() { static_cast<TWkiTabInw&>(*Tabela).WgWzorca = rbNowyTrybQuanbel->isChecked(); }

// In new-table mode, moves to the row numbered "3" once the table panel is showing; if there is no
// such row, the current row stays.
void TWkiInw::PoOdswiezeniu() {
    if (!pTabela->isVisible() || !NowaTabela) return;
    const int i = Tabela->Wiersze.ZnajdzLp("3");
    if (i >= 0) IdzDo(&Tabela->Wiersze.Wiersz(i));
}

// ---------------------------------------------------------------- regulation buttons

void TWkiRozporz::BudujRozporz(const std::string& hintOpis) {
    // The other methods test only pBtnsRozporz before using both buttons, so the panel and its
    // buttons have to be built together.
    pBtnsRozporz = new TPanelEx(this);
    pBtnsRozporz->SetBevelOuter(bvNone);
    pBtnsRozporz->resize(228, 28);
    bOpis = new TLurBtn(pBtnsRozporz);
    bOpis->SetOpis("Opis");
    bOpis->SetTyp(sbF6);
    bOpis->setGeometry(0, 1, 64, 26);
    bOpis->setToolTip(ToQ(hintOpis));
    bOpis->OnClick = [this](QObject*) { PokazOpis(); };
    bRozporz = PrzyciskRozporz("Tekst &rozporządzenia"_cp, "Treść rozporządzenia MI z 18.05.2004 r."_cp, 68, 160,
                               [this] { PokazRozporzadzenie(); });
    pBtnsRozporz->raise();
}

TLurBtn* TWkiRozporz::PrzyciskRozporz(const std::string& opis, const std::string& hint, int x, int szer,
                                      std::function<void()> akcja) {
    auto* b = new TLurBtn(pBtnsRozporz);
    b->SetOpis(opis);
    b->SetTyp(sbPusty);
    b->setGeometry(x, 1, szer, 26);
    b->setToolTip(ToQ(hint));
    b->OnClick = [akcja = std::move(akcja)](QObject*) { akcja(); };
    return b;
}

// Keeps the panel at the right edge with a 9 pixel gap: a frame 900 wide puts it at 900 - 228 - 9
// = 663. A resize may arrive before BudujRozporz has run, hence the null check. The move precedes
// PokazRozporz, which tests the new position.
void TWkiRozporz::resizeEvent(QResizeEvent* e) {
    TWki::resizeEvent(e);
    if (pBtnsRozporz) {
        pBtnsRozporz->move(pFrame->width() - pBtnsRozporz->width() - 9, pCaption->height() + 7);
        pBtnsRozporz->raise();
        PokazRozporz();
    }
}

// Hides the panel when it would cover a visible table button, or whenever the table buttons and
// pInfoZazn show together. Button positions are mapped to this window because the panel's geometry
// is in its coordinates.
void TWkiRozporz::PokazRozporz() {
    bool widoczny = !(pBtnsTabela->isVisible() && pInfoZazn->isVisible());
    if (widoczny && pBtnsTabela->isVisible()) {
        const QRect panel = pBtnsRozporz->geometry();
        for (QWidget* b : pBtnsTabela->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (b->isVisible() && QRect(b->mapTo(this, QPoint()), b->size()).intersects(panel)) widoczny = false;
    }
    pBtnsRozporz->setVisible(widoczny);
}

// The file name is appended directly, so KatalogBibliotek must end with a separator. With the
// error code passed, a failed file check gives false instead of throwing.
bool TWkiRozporz::Dostepny(const char* klasa, const std::string& plik) {
    std::error_code ec;
    return WindowFactory().Jest(klasa) && std::filesystem::exists(KatalogBibliotek + plik, ec);
}

void TWkiRozporz::UstawPrzyciski() {
    TWki::UstawPrzyciski();
    if (!pBtnsRozporz) return;
    PokazRozporz();
    // A text the program does not carry, or a window not built, leaves its button disabled.
    bRozporz->setEnabled(Dostepny("TXRtfViewer", "R2.RTF"));
    bOpis->setEnabled(OpisDostepny());
}

// Activates a viewer that is already open instead of opening a second one. A new one is placed at
// least 30 pixels down, whatever gora says.
void TWkiRozporz::PokazTekst(const std::string& plik, const std::string& tytul, int gora) {
    if (TLurForm* okno = AktualneOkno("TXRtfViewer")) {
        if (Host()) Host()->ActivateChild(okno);
        return;
    }
    TZadanieOkna z("Plik", {}, KatalogBibliotek + plik);
    z.Tytul = tytul;
    if (TLurForm* okno = OtworzOkno("TXRtfViewer", z)) okno->PlaceInside(this, std::max(30, gora));
}

void TWkiRozporz::PokazRozporzadzenie() {
    // The button's state, set in UstawPrzyciski, also guards calls that do not come from a click.
    if (!bRozporz->isEnabled()) return;
    PokazTekst("R2.RTF", "Tekst Rozporządzenia MI z 18.05.2004 r."_cp, gornaRozporz_);
}

// ---------------------------------------------------------------- PKRB

void TWkiPkrb::FormCreate() {
    TWki::FormCreate();
    IkonaOkna = "PKRB";
    TytulOkna = "Planowanie Kosztów Robót Budowlanych"_cp;
    Rozszerzenie = "KRB";
    Tabela = std::make_unique<TWkiTabPkrb>();
    SetCaption(IkonaOkna);
    gornaRozporz_ = 300;
    BudujRozporz("F6 - Fragment rozporządzenia dotyczący PKRB"_cp);
    PlaceCascaded(900);
}

void TWkiPkrb::PokazOpis() {
    if (!bOpis->isEnabled()) return;
    // The offset follows the window height: 700 gives 400, while 320 gives 20, which PokazTekst
    // raises to 30.
    PokazTekst("R2PKRB.RTF", "PKRB: Rozporządzenie z 18.05.2004 r. - rozdział 3"_cp, height() - 300);
}

}  // namespace lurax
