// The estimate window as a paste target: the paste menu at the current row or at a mouse
// point, and the paste of what another estimate window (or this one) marked, inside one
// undo step; a move then removes the objects from their source inside one undo step there.
#include "estimate/qt/uKosztorys_Wklej.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/KosztEdytor.h"
#include "estimate/qt/uKosztorys_Model.h"
#include "estimate/qt/uKosztorys_Sklad.h"
#include "estimate/qt/uKosztorys_Uslugi.h"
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

void TKosztorysWklejanie::BudujMenu() {
    menu_ = new QMenu(&forma_);
    static const char* const nazwy[kMiejscWklejania] = {
        "mWklejGrTutaj",  "mWklejGrKoniec",  "mWklejPodGrupy", "mWklejPScTutaj", "mWklejPScKonPoz", "mWklejPScKonGr",
        "mWklejPozTutaj", "mWklejPozKonPoz", "mWklejPozKonGr", "mWklejSrodki",   "mWklejSkladniki"};
    for (int tag = 0; tag < kMiejscWklejania; ++tag) {
        pozycje_[tag] = menu_->addAction(QString());
        pozycje_[tag]->setObjectName(QString::fromLatin1(nazwy[tag]));
        pozycje_[tag]->setData(tag);
        if (tag == kWklejPodGrupy) grX_ = menu_->addSeparator();
        if (tag == kWklejPScKonGr) pScX_ = menu_->addSeparator();
        if (tag == kWklejPozKonGr) pozX_ = menu_->addSeparator();
    }
    anuluj_ = menu_->addAction(QStringLiteral("Anuluj"));
}

void TKosztorysWklejanie::Menu(int x, int y) {
    TWermat2* k = okno_.Kosztorys();
    TLurGrid* grid = grid_;
    const TKosztorysWiersze* wiersze = wiersze_;
    IKosztEdytor* edytor = m_.Edytor;
    if (okno_.Tryb() != kTrybAktualizacja || !k || !wiersze || k->TrybPrzegladania() || (edytor && edytor->Pracuje()))
        return;
    QPoint punkt;
    if (x < 0) {
        const TGridRect c = grid->CellRect(0, grid->Row());
        punkt = QPoint(grid->viewport()->width() / 3, c.Bottom);
    } else {
        int r = grid->RowAt(x, y);
        if (r < 0) r = grid->RowCount() - 1;
        if (!m_.WierszWybieralny(r)) r = wiersze->ZnajdzWiersz(r, true, nullptr, Rodzaje({rwPozycja}));
        if (r < 0) return;
        m_.PokazWiersz(r);
        punkt = QPoint(x, y);
    }
    IZrodloWklejania* zrodlo = Zrodlo();
    if (!zrodlo) return;
    try {
        rodzaj_ = zrodlo->PrzerzutSprawdz(pojedynczy_, true);
    } catch (const EAbort&) {
        return;
    }
    if (rodzaj_ == kPrzerzutScalone) rodzaj_ = kPrzerzutPozycje;
    przenies_ = m_.Wcisniete() & ssShift;
    if (!menu_) BudujMenu();
    const TMenuWklejania menu = MenuWklejania(rodzaj_, pojedynczy_, przenies_, Miejsce());
    for (int tag = 0; tag < kMiejscWklejania; ++tag) {
        QAction* a = pozycje_[tag];
        a->setText(ToQ(menu[tag].Opis));
        a->setVisible(menu[tag].Widoczna);
        a->setEnabled(menu[tag].Wlaczona);
    }
    grX_->setVisible(menu[kWklejGrTutaj].Widoczna);
    pScX_->setVisible(menu[kWklejPScTutaj].Widoczna);
    pozX_->setVisible(false);
    grid->InvalidateGrid();
    QAction* a = WybierzZMenu(menu_, grid->viewport()->mapToGlobal(punkt));
    if (!a || a == anuluj_ || !a->isVisible() || !a->isEnabled()) return;
    Wybrano(a->data().toInt());
}

void TKosztorysWklejanie::Wybrano(int tag) {
    miejsce_ = tag;
    if (m_.Wcisniete() & ssShift) przenies_ = true;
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
void UsunZeZrodla(IZrodloWklejania& zrodlo, std::uint8_t rodzaj, const TPrzerzutLista& lista, bool wTymSamym) {
    if (wTymSamym) {
        zrodlo.UsunPrzeniesioneDane(rodzaj, lista);
        return;
    }
    zrodlo.Menedzer()->DodajKopie("Przeniesienie zaznaczonych danych");
    try {
        zrodlo.UsunPrzeniesioneDane(rodzaj, lista);
    } catch (...) {
        zrodlo.Menedzer()->Cofnij();
        LurApplication::HandleException(zrodlo.OknoZrodla(), std::current_exception());
    }
}

}  // namespace

TKosztorysWklejanie::TKosztorysWklejanie(TModelKosztorysu& m, IKosztorysOkno& okno, TKosztorysSklad& sklad)
    : m_(m), forma_(m.Forma), okno_(okno), sklad_(sklad) {}

IZrodloWklejania* TKosztorysWklejanie::Zrodlo() const {
    const TModelKosztorysu* zrodlo =
        TModelKosztorysu::ModelOkna(forma_.Host() ? forma_.Host()->ZrodloKopii() : nullptr);
    return zrodlo ? zrodlo->ZrodloWklejania : nullptr;
}

bool TKosztorysWklejanie::JestWermat() {
    TWermatMgr* m = okno_.Menedzer();
    return m && m->JestWermat();
}

TMiejsceWklejania TKosztorysWklejanie::Miejsce() const {
    const TKosztorysWiersze& wiersze = *wiersze_;
    const int row = grid_->Row();
    TMiejsceWklejania m;
    m.Pozycja = wiersze.PozycjaWiersza(row);
    m.Grupa = m.Pozycja ? &m.Pozycja->Grupa() : wiersze.GrupaWiersza(row);
    TRodzajWiersza r;
    TWermatObj* o = nullptr;
    wiersze.RodzajWiersza(row, r, o);
    m.WierszGrupy = r == rwGrupa;
    m.WierszPozycji = r == rwPozycja;
    return m;
}

void TKosztorysWklejanie::Przygotuj(TWklejanie& w) {
    if (TKosztEdytorOkno* e = m_.EdytorOkna.get()) {
        w.KrokPozycji = e->Edytor().Ustawienia.CoIleNumPozycji;
        w.KrokSkladnikow = e->Edytor().Ustawienia.CoIleNumSklad;
    }
    w.PodajLiczbe = [](const std::string& z, const std::string& na, Extended& x) {
        const std::string prompt = "Przelicznik z \"" + z + "\" na \"" + na + "\":";
        if (UslugiKosztorysu().PodajLiczbe) return UslugiKosztorysu().PodajLiczbe("Podaj przelicznik", prompt, x);
        return XEdytujLiczbe("Podaj przelicznik", prompt, 8, x, 6);
    };
    // Inside the paste's own undo copy: the unit change takes no step of its own.
    w.UproscJednostke = [this](TPozycja& p) { sklad_.UproscJednostke(p, false); };
    w.Przygotuj();
}

// The pasted rows show lit, with the first of them current.
void TKosztorysWklejanie::PoWklejeniu(IZrodloWklejania& zrodlo, TWermatObj* pierwszy, bool przenies) {
    TStanZaznaczania& stan = okno_.Zaznaczanie();
    if (stan.ZaznaczanieDoKopii || przenies) zrodlo.KoniecZaznaczania();
    if (pierwszy) wiersze_->SzukajWiersza(pierwszy, false);
    okno_.Menedzer()->ZglosZwijanie();
    QKeyEvent gora(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(grid_, &gora);
    stan.PodswietlWklejone = true;
    grid_->InvalidateGrid();
    okno_.OdswiezStan();
}

void TKosztorysWklejanie::Wklej() {
    IZrodloWklejania* zrodlo = Zrodlo();
    if (!zrodlo || !JestWermat() || !zrodlo->Menedzer() || !zrodlo->Menedzer()->JestWermat()) return;
    TWermatMgr& mgr = *okno_.Menedzer();
    TWermat2& cel = mgr.getWermat();
    TWermat2& zr = zrodlo->Menedzer()->getWermat();
    const bool wTymSamym = &cel == &zr;
    const bool przenies = przenies_;
    TWermatObj* pierwszy = nullptr;
    {
        TBusyCursorScope zajety;
        mgr.DodajKopie("Wklejenie zaznaczonych danych");
        try {
            TWermatUpdate zmiana(cel);
            mgr.WyczyscFlage(4);
            TWklejanie w(cel, Miejsce(), miejsce_, rodzaj_);
            Przygotuj(w);
            if (rodzaj_ != kPrzerzutSkladniki) w.CenyZrodla = CenyZrodla(cel, zr);
            TPrzerzutLista lista;
            zrodlo->PrzerzutPobierz(rodzaj_, lista);
            zrodlo->PrzerzutWykonany();
            w.PomijajZaznaczone = przenies && wTymSamym;
            w.Wklej(lista);
            // Within one estimate the place is finished before the moved objects go: the
            // current row's position or list may be among them.
            w.Zakoncz();
            if (przenies) UsunZeZrodla(*zrodlo, rodzaj_, lista, wTymSamym);
            pierwszy = w.Pierwszy();
        } catch (...) {
            // The paste's own copy is restored in this window whatever the source did; the
            // error goes on to be shown.
            mgr.Cofnij();
            throw;
        }
        PoWklejeniu(*zrodlo, pierwszy, przenies);
    }
    if (IZrodloWklejania* z = Zrodlo();
        z && z != m_.ZrodloWklejania &&
        !(UslugiKosztorysu().OknaRozmieszczone && UslugiKosztorysu().OknaRozmieszczone()) &&
        PokazOkienko("Wklejanie", "Czy zakończyć już wklejanie ?"_cp, mbQuestion, mbTak | mbNie) == mrTak)
        z->KoniecZaznaczania();
}

}  // namespace lurax
