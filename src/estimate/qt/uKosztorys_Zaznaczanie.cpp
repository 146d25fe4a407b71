// The estimate window as a transfer source: the copy menu of Ctrl+C (two windows side by
// side, marking on and off, marking for the norm windows), and the kit's transfer
// operations answered from the marks of the open estimate.
#include "estimate/qt/uKosztorys_Zaznaczanie.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/qt/uKosztorys_Uslugi.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztorysPrzerzut.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/LurBtn.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/VclText.h"

#include <QMenu>
#include <QScopeGuard>

namespace lurax {

namespace {

// The norm windows marked rows go to, by the class their library registers.
constexpr const char* kOknoNorm = "TKnrNormy";
constexpr const char* kOknoNormScal = "TKnrNScal";

}  // namespace

void TKosztorysZaznaczanie::Menu() {
    if (!menu_) {
        menu_ = new QMenu(&forma_);
        okna_ = menu_->addAction(QString());
        zazn_ = menu_->addAction(QString());
        separator_ = menu_->addSeparator();
        norma_ = menu_->addAction(ToQ("Zaznaczanie pozycji do utworzenia &normy prostej"_cpv));
        normaScalona_ = menu_->addAction(ToQ("Zaznaczanie pozycji do utworzenia &elementu scalonego"_cpv));
    }
    const TLurForm* zrodlo = forma_.Host() ? forma_.Host()->ZrodloKopii() : nullptr;
    const bool tiled = zaznaczanie_.OknaRozmieszczone();
    okna_->setText(ToQ(tiled ? "Wyłącz \"Okna sąsiadujące\""_cp : "Dwa okna sąsiadująco"_cp));
    zazn_->setText(ToQ(zrodlo == &forma_ ? "Anuluj zaznaczanie"
                       : zrodlo          ? "Anuluj wklejanie/zaznaczanie"
                       : tiled           ? "Rozpocznij zaznaczanie"
                                         : "W jednym oknie"));
    // Only an estimate window marks for a paste into an estimate window.
    const bool zKosztorysu = !zrodlo || dynamic_cast<const IKosztorysOkno*>(zrodlo);
    for (QAction* a : {zazn_, separator_, norma_, normaScalona_}) a->setVisible(zKosztorysu);
    norma_->setEnabled(zaznaczanie_.KlasaDostepna(kOknoNorm));
    normaScalona_->setEnabled(zaznaczanie_.KlasaDostepna(kOknoNormScal));
    QAction* a = WybierzZMenu(menu_, kopiuj_->mapToGlobal(QPoint(0, kopiuj_->height())));
    if (!a || !a->isEnabled() || !a->isVisible()) return;
    if (a == okna_) DwaOkna();
    else if (a == zazn_) PrzelaczZaznaczanie();
    else if (a == norma_) DlaNormy(false);
    else if (a == normaScalona_) DlaNormy(true);
}

void TKosztorysZaznaczanie::DwaOkna() {
    if (zaznaczanie_.OknaRozmieszczone()) {
        zaznaczanie_.KoniecZaznaczania();
        zaznaczanie_.RozmiescOkna();
        return;
    }
    IChildHost* host = forma_.Host();
    if (host) host->LockUpdate(true);
    auto odblokuj = qScopeGuard([host] {
        if (host) host->LockUpdate(false);
    });
    zaznaczanie_.RozmiescOkna();
    Rozpocznij();
}

void TKosztorysZaznaczanie::PrzelaczZaznaczanie() {
    if (TLurForm* z = forma_.Host() ? forma_.Host()->ZrodloKopii() : nullptr) {
        // The source's own cancel, as its hint bar's Esc runs it.
        if (auto* k = dynamic_cast<IOknoZaznaczania*>(z)) k->KoniecZaznaczania();
        else if (z->hb && z->hb->OnCancel) z->hb->OnCancel(z->hb);
        return;
    }
    Rozpocznij();
}

void TKosztorysZaznaczanie::Rozpocznij() {
    if (!wiersze_ || !wiersze_->RozpocznijZaznaczanie()) return;
    okno_.OdswiezStan();
}

void TKosztorysZaznaczanie::DlaNormy(bool scalone) {
    TWermatMgr* m = okno_.Menedzer();
    if (!m || !m->JestWermat()) return;
    IChildHost* host = forma_.Host();
    if (host) host->LockUpdate(true);
    auto odblokuj = qScopeGuard([host] {
        if (host) host->LockUpdate(false);
    });
    m->ZwinRozwinWszystko(0, 0, scalone ? -1 : 0, -1, -1, true);
    const TStanZaznaczania& stan = okno_.Zaznaczanie();
    const bool bylo = stan.ZaznaczanieDoKopii;
    Rozpocznij();
    if (!stan.ZaznaczanieDoKopii) return;
    if (!bylo || wiersze_->NicNieZaznaczone()) {
        // Nothing is marked yet: the current row's position (for a merged norm the nearest
        // merged position with sub-positions around it, else the group, else the estimate).
        const int row = grid_->Row();
        TPozycja* biezaca = row >= 0 && row < grid_->RowCount() ? wiersze_->PozycjaWiersza(row) : nullptr;
        TWermatObj* o = biezaca;
        if (scalone) {
            auto* p = static_cast<TPozycja*>(o);
            while (p && !(p->JestScalona() && p->PozycjeScal().GetCount() > 0)) p = p->Nadrzedna();
            o = p;
            if (!o) {
                TRodzajWiersza r;
                TWermatObj* w = nullptr;
                wiersze_->RodzajWiersza(row, r, w);
                o = biezaca ? static_cast<TWermatObj*>(&biezaca->Grupa()) : dynamic_cast<TGrupa*>(w);
                if (!o) o = okno_.Kosztorys();
            }
        }
        if (o) {
            m->ZwinRozwin(*o, 0, 2);
            wiersze_->Zaznacz(o, true);
        }
    }
    zaznaczanie_.OtworzDlaZaznaczonych(scalone ? kOknoNormScal : kOknoNorm);
    if (!zaznaczanie_.OknaRozmieszczone()) zaznaczanie_.RozmiescOkna();
}

// ---------------------------------------------------------------- the source's side

std::uint8_t TKosztorysZaznaczanie::Sprawdz(bool& single, bool prepare) {
    TWermat2* k = okno_.Kosztorys();
    if (!k || !forma_.Host() || forma_.Host()->ZrodloKopii() != &forma_) Abort();
    const std::uint8_t rodzaj = RodzajZaznaczenia(PoliczZaznaczone(*k), single);
    if (rodzaj == 0) Abort();
    if (prepare && (rodzaj == kPrzerzutSrodki || rodzaj == kPrzerzutSkladniki)) {
        ZostawZaznaczoneRodzaju(*k, rodzaj);
        grid_->InvalidateGrid();
    }
    return rodzaj;
}

void TKosztorysZaznaczanie::Pobierz(std::uint8_t kind, TPrzerzutLista& items) {
    if (TWermat2* k = okno_.Kosztorys()) PobierzZaznaczone(*k, kind, items);
}

}  // namespace lurax
