// The estimate window as a transfer source: the copy menu of Ctrl+C (two windows side by
// side, marking on and off, marking for the norm windows), and the kit's transfer
// operations answered from the marks of the open estimate.
#include "estimate/qt/uKosztorys.h"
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

bool Rozmieszczone() { return UslugiKosztorysu().OknaRozmieszczone && UslugiKosztorysu().OknaRozmieszczone(); }

// The norm windows marked rows go to, by the class their library registers.
constexpr const char* kOknoNorm = "TKnrNormy";
constexpr const char* kOknoNormScal = "TKnrNScal";

}  // namespace

// The `WyborMenu` service, when set, replaces the menu's own modal loop and may return an action
// directly; the caller therefore checks for null and for disabled or hidden actions.
QAction* WybierzZMenu(QMenu* menu, QPoint punkt) {
    if (UslugiKosztorysu().WyborMenu) return UslugiKosztorysu().WyborMenu(menu, punkt);
    return menu->exec(punkt);
}

// The menu is built on the first click and kept, owned by the window. Texts, visibility and
// enabled state depend on the host's copy source and on the tiling, so they are set again before
// each opening.
void TKosztorys::bAktKopiujClick() {
    if (!mKopiuj) {
        mKopiuj = new QMenu(this);
        mKopiujOkna = mKopiuj->addAction(QString());
        mKopiujZazn = mKopiuj->addAction(QString());
        mKopiujX = mKopiuj->addSeparator();
        mKopiujNorma = mKopiuj->addAction(ToQ("Zaznaczanie pozycji do utworzenia &normy prostej"_cpv));
        mKopiujNorSc = mKopiuj->addAction(ToQ("Zaznaczanie pozycji do utworzenia &elementu scalonego"_cpv));
    }
    // The source window decides the marking entry. With this window as source it cancels marking,
    // with another window it cancels pasting or marking, and with none it starts marking, worded
    // by whether the windows are tiled.
    const TLurForm* zrodlo = Host() ? Host()->ZrodloKopii() : nullptr;
    const bool tiled = Rozmieszczone();
    mKopiujOkna->setText(ToQ(tiled ? "Wyłącz \"Okna sąsiadujące\""_cp : "Dwa okna sąsiadująco"_cp));
    mKopiujZazn->setText(ToQ(zrodlo == this ? "Anuluj zaznaczanie"
                             : zrodlo       ? "Anuluj wklejanie/zaznaczanie"
                             : tiled        ? "Rozpocznij zaznaczanie"
                                            : "W jednym oknie"));
    // When the copy source is some other kind of window, only the tiling entry stays visible. The
    // norm entries also need their window class to be available.
    const bool zKosztorysu = !zrodlo || dynamic_cast<const TKosztorys*>(zrodlo);
    for (QAction* a : {mKopiujZazn, mKopiujX, mKopiujNorma, mKopiujNorSc}) a->setVisible(zKosztorysu);
    mKopiujNorma->setEnabled(OknoDostepne(kOknoNorm));
    mKopiujNorSc->setEnabled(OknoDostepne(kOknoNormScal));
    QAction* a = WybierzZMenu(mKopiuj, bAktKopiuj->mapToGlobal(QPoint(0, bAktKopiuj->height())));
    if (!a || !a->isEnabled() || !a->isVisible()) return;
    if (a == mKopiujOkna) mKopiujOknaClick();
    else if (a == mKopiujZazn) mKopiujZaznClick();
    else if (a == mKopiujNorma) mKopiujNormaClick(false);
    else if (a == mKopiujNorSc) mKopiujNormaClick(true);
}

// Tiling works as a switch here: the same `Rozmiesc` call turns it off in the first branch and on
// in the second. Marking ends before the tiling goes and starts only after the windows are
// arranged.
void TKosztorys::mKopiujOknaClick() {
    if (Rozmieszczone()) {
        KoniecZaznaczania();
        if (UslugiKosztorysu().Rozmiesc) UslugiKosztorysu().Rozmiesc();
        return;
    }
    if (Host()) Host()->LockUpdate(true);
    // The guard releases the host's update lock on every way out, an exception included. It asks
    // for the host again instead of keeping a pointer across the rearrangement.
    auto odblokuj = qScopeGuard([this] {
        if (Host()) Host()->LockUpdate(false);
    });
    if (UslugiKosztorysu().Rozmiesc) UslugiKosztorysu().Rozmiesc();
    RozpocznijZaznaczanie();
}

void TKosztorys::mKopiujZaznClick() {
    if (TLurForm* z = Host() ? Host()->ZrodloKopii() : nullptr) {
        // The source's own cancel, as its hint bar's Esc runs it.
        if (auto* k = dynamic_cast<TKosztorys*>(z)) k->KoniecZaznaczania();
        else if (z->hb && z->hb->OnCancel) z->hb->OnCancel(z->hb);
        return;
    }
    RozpocznijZaznaczanie();
}

// The state is refreshed only when the rows part accepts the start. A refusal is silent, so
// callers that depend on marking must test `Stan.ZaznaczanieDoKopii` afterwards, as
// `mKopiujNormaClick` does.
void TKosztorys::RozpocznijZaznaczanie() {
    if (!wiersze_ || !wiersze_->RozpocznijZaznaczanie()) return;
    OdswiezStan();
}

// Starts marking for a norm window: folds the tree, makes sure something is marked, opens the norm
// window with this window as source and tiles the two. `scalone` selects the merged-norm window
// and its wider rule for the first mark.
void TKosztorys::mKopiujNormaClick(bool scalone) {
    if (!JestWermat()) return;
    if (Host()) Host()->LockUpdate(true);
    auto odblokuj = qScopeGuard([this] {
        if (Host()) Host()->LockUpdate(false);
    });
    WermatMgr->ZwinRozwinWszystko(0, 0, scalone ? -1 : 0, -1, -1, true);
    // Read before marking starts, because the start may set the flag. It tells marking that was
    // already running, whose marks are kept, from marking begun here.
    const bool bylo = Stan.ZaznaczanieDoKopii;
    RozpocznijZaznaczanie();
    if (!Stan.ZaznaczanieDoKopii) return;
    if (!bylo || wiersze_->NicNieZaznaczone()) {
        // Nothing is marked yet: the current row's position (for a merged norm the nearest
        // merged position with sub-positions around it, else the group, else the estimate).
        TWermatObj* o = PozycjaWWierszu(grid->Row());
        if (scalone) {
            // Climbs from the row's position to the nearest one, itself included, that is merged
            // and has sub-positions. A row without a position skips the loop, and climbing past
            // the top level leaves null, which leads to the fallback below.
            auto* p = static_cast<TPozycja*>(o);
            while (p && !(p->JestScalona() && p->PozycjeScal().GetCount() > 0)) p = p->Nadrzedna();
            o = p;
            if (!o) {
                TRodzajWiersza r;
                TWermatObj* w = nullptr;
                wiersze_->RodzajWiersza(grid->Row(), r, w);
                TPozycja* wp = PozycjaWWierszu(grid->Row());
                // A row belonging to a position gives that position's group; otherwise the row's
                // own object serves if it is a group. The cast gives null for anything else, and
                // the whole estimate is then taken.
                o = wp ? static_cast<TWermatObj*>(&wp->Grupa()) : dynamic_cast<TGrupa*>(w);
                if (!o) o = Kosztorys();
            }
        }
        if (o) {
            WermatMgr->ZwinRozwin(*o, 0, 2);
            wiersze_->Zaznacz(o, true);
        }
    }
    if (UslugiKosztorysu().OtworzOkno) UslugiKosztorysu().OtworzOkno(scalone ? kOknoNormScal : kOknoNorm, this);
    // `Rozmiesc` would undo an existing tiling, so it is called only while the windows are not
    // tiled.
    if (!Rozmieszczone() && UslugiKosztorysu().Rozmiesc) UslugiKosztorysu().Rozmiesc();
}

// ---------------------------------------------------------------- the source's side

std::uint8_t TKosztorys::PrzerzutSprawdz(bool& single, bool prepare) {
    // The checks rely on `Abort` not returning, since `k` is dereferenced right after them. The
    // transfer goes on only while this window is the host's copy source.
    TWermat2* k = Kosztorys();
    if (!k || !Host() || Host()->ZrodloKopii() != this) Abort();
    const std::uint8_t rodzaj = RodzajZaznaczenia(PoliczZaznaczone(*k), single);
    if (rodzaj == 0) Abort();
    // Preparing a transfer of resources or components first narrows the marks to that one kind,
    // then repaints the grid so that the user sees what will go.
    if (prepare && (rodzaj == kPrzerzutSrodki || rodzaj == kPrzerzutSkladniki)) {
        ZostawZaznaczoneRodzaju(*k, rodzaj);
        grid->InvalidateGrid();
    }
    return rodzaj;
}

void TKosztorys::PrzerzutPobierz(std::uint8_t kind, TPrzerzutLista& items) {
    if (TWermat2* k = Kosztorys()) PobierzZaznaczone(*k, kind, items);
}

// Only leaves a note in the window's state; marking is not ended here.
void TKosztorys::PrzerzutWykonany() { Stan.AnulujPoPrzerzucie = true; }

// Does nothing when marking is off, so callers need not check first. Ending goes through the hint
// bar's cancel handler, the same path as a cancel by the user.
void TKosztorys::KoniecZaznaczania() {
    if (Stan.ZaznaczanieDoKopii) hbCancel(nullptr);
}

}  // namespace lurax
