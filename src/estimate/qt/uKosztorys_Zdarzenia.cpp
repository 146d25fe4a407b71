// The estimate window following its estimate manager: what each of the manager's events
// does in the window, the autosave that runs in idle time and the norm browse caches filled
// in idle time.
#include "estimate/qt/uKosztorys_Zdarzenia.h"

#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztDM.h"
#include "estimate/KosztEdytorStan.h"
#include "estimate/KosztWymiary.h"
#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/uKosztorys_Druk.h"
#include "estimate/qt/uKosztorys_Kontrolki.h"
#include "estimate/qt/uKosztorys_Naglowek.h"
#include "estimate/qt/uKosztorys_Podokna.h"
#include "estimate/qt/uKosztorys_Widok.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "print/qt/estimate/WidokWydrukow.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/PoZamknieciu.h"
#include "ui/bajery.h"
#include "ui/grid/LurGrid.h"
#include "ui/uLurForm.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace lurax {

TKosztorysZdarzenia::TKosztorysZdarzenia(TLurForm& forma, IKosztorysOkno& okno, IOknoZdarzen& zd,
                                         const TKontrolkiKosztorysu& k, TKosztorysDruk& druk,
                                         TKosztorysPodokna& podokna, TKosztorysNaglowek& naglowek,
                                         const std::unique_ptr<TKosztorysWiersze>& wiersze)
    : forma_(forma),
      okno_(okno),
      zd_(zd),
      k_(k),
      druk_(druk),
      podokna_(podokna),
      naglowek_(naglowek),
      wiersze_(wiersze) {}

TKosztorysZdarzenia::~TKosztorysZdarzenia() = default;

void TKosztorysZdarzenia::Podlacz(TWermatMgr& m) {
    autozapis_ = std::make_unique<TAutozapisMgr>(m);
    m.OnOtwarcie = [this](TWermatMgr&) { Otwarcie(); };
    m.OnZamkniecie = [this](TWermatMgr&) { Zamkniecie(); };
    m.OnZmieniony = [this](TWermatMgr&) { Zmieniony(); };
    m.OnPoliczony = [this](TWermatMgr&) { Policzony(); };
    m.OnZwijanie = [this](TWermatMgr&) { Zwijanie(); };
    m.OnProgress = [this](TWermatMgr&, int postep, const std::string& msg) { Postep(postep, msg); };
    m.OnKopia = [this](TWermatMgr&, bool tworzenie, TWermatKopia* kopia) { Kopia(tworzenie, kopia); };
}

bool TKosztorysZdarzenia::JestWermat() const { return okno_.Menedzer() && okno_.Menedzer()->JestWermat(); }

TWermatMgr& TKosztorysZdarzenia::Mgr() const { return *okno_.Menedzer(); }

// ---------------------------------------------------------------- the manager's events

void TKosztorysZdarzenia::Otwarcie() { UstawAutozapis(); }

void TKosztorysZdarzenia::Zamkniecie() {
    autozapis_->Zatrzymaj();
    druk_.ZamknijOkna();
    // A view of the estimate has nothing left to show.
    if (podokna_.Widok()) podokna_.Usun();
    for (TLurForm* f = forma_.SubForm(); f; f = f->SubForm()) {
        if (!ZamykanyZKosztorysem(*f)) continue;
        f->close();
        break;  // its own sub-windows go with it
    }
    if (TWidokWydrukow* widok = druk_.Widok()) widok->Zamknij();
    zd_.SiatkaOdNowa(false);
}

void TKosztorysZdarzenia::Zmieniony() {
    if (!JestWermat()) return;
    k_.grid->InvalidateGrid();
    Mgr().Przelicz();
    // The rows were rebuilt by the recalculation; wider numbers also need the new layout.
    if (wiersze_ && wiersze_->Wymiary().Zmierz() && wiersze_->UstawUklad(false)) {
        wiersze_->PrzebudujWiersze(false);
        naglowek_.OdswiezNaglowek();
    }
    if (forma_.Host() && forma_.Host()->IsUpdateLocked()) zd_.UkladOkna();
    // The printout windows keep their pages, told only that they are stale.
    druk_.OznaczNieaktualne();
    // The estimate may be a new object now (a restored undo copy): the view follows it.
    podokna_.KosztorysZmieniony();
}

void TKosztorysZdarzenia::Policzony() {
    if (!wiersze_ || !JestWermat()) return;
    wiersze_->UstawUklad(false);
    wiersze_->PrzebudujWiersze(false);
    naglowek_.OdswiezNaglowek();
    zd_.WierszZmieniony(k_.grid->Row());
}

void TKosztorysZdarzenia::Zwijanie() {
    if (!wiersze_) return;
    TStanZaznaczania& stan = okno_.Zaznaczanie();
    if (stan.ZaznaczanieDoKopii && !forma_.Active()) {
        stan.WierszeNieaktualne = true;  // rebuilt when the window is refreshed
        return;
    }
    TRodzajWiersza rodzaj;
    TWermatObj* stary = nullptr;
    wiersze_->RodzajWiersza(k_.grid->Row(), rodzaj, stary);
    wiersze_->PrzebudujWiersze(false);
    TWermatObj* nowy = nullptr;
    wiersze_->RodzajWiersza(k_.grid->Row(), rodzaj, nowy);
    if (stary && nowy == stary) {
        zd_.PrzyciskiWiersza(k_.grid->Row());
        return;
    }
    WybierzWiersz(WierszDlaObiektu(stary));
}

int TKosztorysZdarzenia::WierszDlaObiektu(TWermatObj* obj) {
    if (!obj || !wiersze_) return 0;
    const TMapaWierszy& mapa = wiersze_->Mapa();
    TPozycja* p = TMapaWierszy::PozycjaObiektu(obj);
    for (TPozycja* q = p; q; q = q->Nadrzedna())
        if (const int r = mapa.ZnajdzWiersz(-1, false, q, Rodzaje({rwPozycja})); r >= 0) return r;
    TWermatObj* grupa = p ? static_cast<TWermatObj*>(&p->Grupa()) : dynamic_cast<TGrupa*>(obj);
    if (grupa)
        if (const int r = mapa.ZnajdzWiersz(-1, false, grupa, Rodzaje({rwGrupa})); r >= 0) return r;
    return 0;
}

void TKosztorysZdarzenia::WybierzWiersz(int row) {
    TLurGrid* grid = k_.grid;
    if (grid->RowCount() == 0) return;
    row = std::clamp(row, 0, grid->RowCount() - 1);
    grid->SetRow(row);
    zd_.WierszZmieniony(grid->Row());
}

void TKosztorysZdarzenia::Postep(int postep, const std::string& msg) {
    auto* g = static_cast<QProgressBar*>(k_.gPostep);
    THintBar* hb = forma_.hb;
    g->setValue(std::clamp(postep, 0, 100));
    if (postep == 0) {
        const int w = std::max(0, hb->width() - 3 * hb->BtnWidth() - 18);
        k_.pPostep->setGeometry(hb->BtnWidth() + 4, 2, w, hb->height() - 4);
        k_.lblPostep->setGeometry(4, 0, std::min(w, 176), k_.pPostep->height());
        k_.lblPostep->setText(ToQ(msg));
        g->setGeometry(180, 3, std::max(0, w - 180), k_.pPostep->height() - 6);
        g->setVisible(g->width() > 0);
        k_.pPostep->show();
        k_.pPostep->raise();
        forma_.repaint();
    } else if (postep >= 100) {
        k_.pPostep->hide();
    }
    hb->update();
}

void TKosztorysZdarzenia::Kopia(bool tworzenie, TWermatKopia* kopia) {
    if (!kopia) return;
    if (tworzenie) {
        IKosztEdytor* edytor = zd_.EdytorWierszy();
        if (okno_.Tryb() == kTrybAktualizacja)
            kopia->Wiersz = edytor && edytor->Pracuje() && edytor->Dopisywanie() ? zd_.WierszEdytora() : k_.grid->Row();
        return;
    }
    if (!wiersze_ || !JestWermat()) return;
    Mgr().Przelicz();
    wiersze_->UstawUklad(false);
    wiersze_->PrzebudujWiersze(true);
    if (kopia->Wiersz >= 0) WybierzWiersz(kopia->Wiersz);
}

// ---------------------------------------------------------------- autosave and idle time

void TKosztorysZdarzenia::UstawAutozapis() {
    autozapis_->Start();
    if (okno_.Tryb() == kTrybAktualizacja && JestWermat() && wiersze_) wiersze_->PrzebudujWiersze(false);
}

void TKosztorysZdarzenia::Bezczynnosc() {
    const bool wydrukGotowy = okno_.Tryb() == kTrybWydruki && !forma_.hb->TextAccept().empty();
    if (autozapis_->Nalezny() && (okno_.Tryb() == kTrybAktualizacja || wydrukGotowy)) {
        try {
            autozapis_->Bezczynnosc();
        } catch (...) {
            LurApplication::HandleException(&forma_, std::current_exception());
        }
        return;
    }
    // The newest undo copy is read and calculated on a thread of its own meanwhile, so that
    // an undo swaps it in at once.
    if (JestWermat()) Mgr().PrzygotujCofniecie();
    // The norm browse caches fill a step at a time while the user does nothing; the count
    // is shared by all estimate windows, so that together they browse every tenth idle step.
    static int licznik = 0;
    TKosztDM* dm = zd_.DaneKatalogow();
    if (++licznik % 10 != 0 || !forma_.Active() || forma_.Blocked() || !dm) return;
    auto krok = [](TZbNorm& z, bool& koniec) {
        if (koniec || !z.Active()) return;
        std::string symbol, nazwa, jedn;
        try {
            if (!z.NastepnaGrupa(symbol, nazwa, jedn)) koniec = true;
        } catch (...) {
            koniec = true;  // a set that cannot be read is left for its own window to report
        }
    };
    krok(dm->Norma, normyKoniec_);
    krok(dm->NazNorm, nazNormKoniec_);
}

}  // namespace lurax
