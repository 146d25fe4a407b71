// The estimate window as a paste target: the paste menu at the current row or at a mouse
// point, and the paste of what another estimate window (or this one) marked, inside one
// undo step; a move then removes the objects from their source inside one undo step there.
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/ext_Czekanie.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/Prompter.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztorysPrzerzut.h"
#include "estimate/KosztorysWklej.h"
#include "estimate/qt/uKosztEdytor.h"
#include "ui/IChildHost.h"
#include "ui/dialogs/uXEdytuj.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <QKeyEvent>
#include <QMenu>
#include <QScopeGuard>

namespace lurax {

QAction* WybierzZMenu(QMenu* menu, QPoint punkt);

namespace {

TKosztorys* ZrodloKosztorys(const TKosztorys& k) {
    return k.Host() ? dynamic_cast<TKosztorys*>(k.Host()->ZrodloKopii()) : nullptr;
}

}  // namespace

static void BudujMenuWklejania(TKosztorys& k) {
    k.mWklej = new QMenu(&k);
    static const char* const nazwy[kMiejscWklejania] = {
        "mWklejGrTutaj",  "mWklejGrKoniec",  "mWklejPodGrupy", "mWklejPScTutaj", "mWklejPScKonPoz", "mWklejPScKonGr",
        "mWklejPozTutaj", "mWklejPozKonPoz", "mWklejPozKonGr", "mWklejSrodki",   "mWklejSkladniki"};
    for (int tag = 0; tag < kMiejscWklejania; ++tag) {
        k.mWklejPoz[tag] = k.mWklej->addAction(QString());
        k.mWklejPoz[tag]->setObjectName(QString::fromLatin1(nazwy[tag]));
        k.mWklejPoz[tag]->setData(tag);
        if (tag == kWklejPodGrupy) k.mWklejGrX = k.mWklej->addSeparator();
        if (tag == kWklejPScKonGr) k.mWklejPScX = k.mWklej->addSeparator();
        if (tag == kWklejPozKonGr) k.mWklejPozX = k.mWklej->addSeparator();
    }
    k.mWklejAnuluj = k.mWklej->addAction(QStringLiteral("Anuluj"));
}

void TKosztorys::MenuWklejania(int x, int y) {
    TWermat2* k = Kosztorys();
    if (FTryb != kTrybAktualizacja || !k || !Wiersze || k->TrybPrzegladania() || EdytorPracuje()) return;
    QPoint punkt;
    if (x < 0) {
        const TGridRect c = grid->CellRect(0, grid->Row());
        punkt = QPoint(grid->viewport()->width() / 3, c.Bottom);
    } else {
        int r = grid->RowAt(x, y);
        if (r < 0) r = grid->RowCount() - 1;
        bool wybieralny = true;
        gridSelectCell(r, wybieralny);
        if (!wybieralny) r = Wiersze->ZnajdzWiersz(r, true, nullptr, Rodzaje({rwPozycja}));
        if (r < 0) return;
        WybierzWiersz(r);
        punkt = QPoint(x, y);
    }
    TKosztorys* zrodlo = ZrodloKosztorys(*this);
    if (!zrodlo) return;
    try {
        WklejRodzaj = zrodlo->PrzerzutSprawdz(WklejPojedynczy, true);
    } catch (const EAbort&) {
        return;
    }
    if (WklejRodzaj == kPrzerzutScalone) WklejRodzaj = kPrzerzutPozycje;
    WklejPrzenies = Wcisniete() & ssShift;
    if (!mWklej) BudujMenuWklejania(*this);
    TMiejsceWklejania m;
    TRodzajWiersza r;
    TWermatObj* o = nullptr;
    Wiersze->RodzajWiersza(grid->Row(), r, o);
    m.WierszGrupy = r == rwGrupa;
    m.WierszPozycji = r == rwPozycja;
    m.Pozycja = Wiersze->PozycjaWiersza(grid->Row());
    m.Grupa = m.Pozycja ? &m.Pozycja->Grupa() : Wiersze->GrupaWiersza(grid->Row());
    const TMenuWklejania menu = lurax::MenuWklejania(WklejRodzaj, WklejPojedynczy, WklejPrzenies, m);
    for (int tag = 0; tag < kMiejscWklejania; ++tag) {
        QAction* a = mWklejPoz[tag];
        a->setText(ToQ(menu[tag].Opis));
        a->setVisible(menu[tag].Widoczna);
        a->setEnabled(menu[tag].Wlaczona);
    }
    mWklejGrX->setVisible(menu[kWklejGrTutaj].Widoczna);
    mWklejPScX->setVisible(menu[kWklejPScTutaj].Widoczna);
    mWklejPozX->setVisible(false);
    grid->InvalidateGrid();
    QAction* a = WybierzZMenu(mWklej, grid->viewport()->mapToGlobal(punkt));
    if (!a || a == mWklejAnuluj || !a->isVisible() || !a->isEnabled()) return;
    mWklejClick(a->data().toInt());
}

void TKosztorys::UsunPrzeniesioneDane(std::uint8_t rodzaj, const TPrzerzutLista& lista) {
    if (TWermat2* k = Kosztorys()) UsunPrzeniesione(*k, rodzaj, lista);
}

void TKosztorys::mWklejClick(int tag) {
    WklejMiejsce = tag;
    if (Wcisniete() & ssShift) WklejPrzenies = true;
    Wklej();
}

namespace {

// The source's prices come along within one estimate, or when the target prices its own
// side from the same kind of levels and the user wants them.
bool CenyZrodla(TWermat2& cel, TWermat2& zrodlo) {
    if (&cel == &zrodlo) return true;
    if (cel.getTrybPrzedmiar()) return false;
    const TPoziomyCen& poziomy = cel.JestT() ? zrodlo.PoziomyCenT() : zrodlo.PoziomyCenI();
    if (!poziomy.getStan(1)) return false;
    return PokazOkienko("Wklejanie", "Czy kopiować również źródłowe ceny ?"_cp, mbQuestion, mbTak | mbNie) == mrTak;
}

// A move takes the objects out of their source. Within one estimate the paste's undo copy
// covers the removal too (one step), and a failure there must restore that copy, so the
// error simply goes on. Between two estimates the source has its own step, rolled back
// when the removal fails; the paste stays.
void UsunZeZrodla(TKosztorys& zrodlo, std::uint8_t rodzaj, const TPrzerzutLista& lista, bool wTymSamym) {
    if (wTymSamym) {
        zrodlo.UsunPrzeniesioneDane(rodzaj, lista);
        return;
    }
    zrodlo.WermatMgr->DodajKopie("Przeniesienie zaznaczonych danych");
    try {
        zrodlo.UsunPrzeniesioneDane(rodzaj, lista);
    } catch (...) {
        zrodlo.WermatMgr->Cofnij();
        LurApplication::HandleException(&zrodlo, std::current_exception());
    }
}

}  // namespace

TMiejsceWklejania TKosztorys::MiejsceWklejania() const {
    TMiejsceWklejania m;
    m.Pozycja = Wiersze->PozycjaWiersza(grid->Row());
    m.Grupa = m.Pozycja ? &m.Pozycja->Grupa() : Wiersze->GrupaWiersza(grid->Row());
    TRodzajWiersza r;
    TWermatObj* o = nullptr;
    Wiersze->RodzajWiersza(grid->Row(), r, o);
    m.WierszGrupy = r == rwGrupa;
    m.WierszPozycji = r == rwPozycja;
    return m;
}

void TKosztorys::PrzygotujWklejanie(TWklejanie& w) {
    if (EdytorOkna) {
        w.KrokPozycji = EdytorOkna->Edytor().Ustawienia.CoIleNumPozycji;
        w.KrokSkladnikow = EdytorOkna->Edytor().Ustawienia.CoIleNumSklad;
    }
    w.PodajLiczbe = [](const std::string& z, const std::string& na, Extended& x) {
        const std::string prompt = "Przelicznik z \"" + z + "\" na \"" + na + "\":";
        if (UslugiKosztorysu().PodajLiczbe) return UslugiKosztorysu().PodajLiczbe("Podaj przelicznik", prompt, x);
        return XEdytujLiczbe("Podaj przelicznik", prompt, 8, x, 6);
    };
    // Inside the paste's own undo copy: the unit change takes no step of its own.
    w.UproscJednostke = [this](TPozycja& p) { UproscJednostke(p, false); };
    w.Przygotuj();
}

// The pasted rows show lit, with the first of them current.
void TKosztorys::PoWklejeniu(TKosztorys& zrodlo, TWermatObj* pierwszy, bool przenies) {
    if (Stan.ZaznaczanieDoKopii || przenies) zrodlo.KoniecZaznaczania();
    if (pierwszy) Wiersze->SzukajWiersza(pierwszy, false);
    WermatMgr->ZglosZwijanie();
    QKeyEvent gora(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(grid, &gora);
    Stan.PodswietlWklejone = true;
    grid->InvalidateGrid();
    OdswiezStan();
}

void TKosztorys::Wklej() {
    TKosztorys* zrodlo = ZrodloKosztorys(*this);
    if (!zrodlo || !JestWermat() || !zrodlo->JestWermat()) return;
    TWermat2& cel = WermatMgr->getWermat();
    TWermat2& zr = zrodlo->WermatMgr->getWermat();
    const bool wTymSamym = &cel == &zr;
    const bool przenies = WklejPrzenies;
    TWermatObj* pierwszy = nullptr;
    {
        TBusyCursorScope zajety;
        WermatMgr->DodajKopie("Wklejenie zaznaczonych danych");
        try {
            TWermatUpdate zmiana(cel);
            WermatMgr->WyczyscFlage(4);
            TWklejanie w(cel, MiejsceWklejania(), WklejMiejsce, WklejRodzaj);
            PrzygotujWklejanie(w);
            if (WklejRodzaj != kPrzerzutSkladniki) w.CenyZrodla = CenyZrodla(cel, zr);
            TPrzerzutLista lista;
            zrodlo->PrzerzutPobierz(WklejRodzaj, lista);
            zrodlo->PrzerzutWykonany();
            w.PomijajZaznaczone = przenies && wTymSamym;
            w.Wklej(lista);
            // Within one estimate the place is finished before the moved objects go: the
            // current row's position or list may be among them.
            w.Zakoncz();
            if (przenies) UsunZeZrodla(*zrodlo, WklejRodzaj, lista, wTymSamym);
            pierwszy = w.Pierwszy();
        } catch (...) {
            // The paste's own copy is restored in this window whatever the source did; the
            // error goes on to be shown.
            WermatMgr->Cofnij();
            throw;
        }
        PoWklejeniu(*zrodlo, pierwszy, przenies);
    }
    if (TKosztorys* z = ZrodloKosztorys(*this);
        z && z != this && !(UslugiKosztorysu().OknaRozmieszczone && UslugiKosztorysu().OknaRozmieszczone()) &&
        PokazOkienko("Wklejanie", "Czy zakończyć już wklejanie ?"_cp, mbQuestion, mbTak | mbNie) == mrTak)
        z->KoniecZaznaczania();
}

}  // namespace lurax
