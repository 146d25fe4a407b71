// The estimate window following its estimate manager: what each of the manager's events
// does in the window, the autosave that runs in idle time and the norm browse caches filled
// in idle time.
#include "estimate/qt/uKosztorys_Zdarzenia.h"
#include "estimate/qt/uKosztorys_Model.h"
#include "estimate/qt/uKosztorys_Przyciski.h"

#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztDM.h"
#include "estimate/KosztEdytor.h"
#include "estimate/KosztEdytorStan.h"
#include "estimate/KosztWymiary.h"
#include "estimate/KosztorysOkno.h"
#include "estimate/KosztorysTryby.h"
#include "estimate/qt/uKosztEdytor.h"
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

TKosztorysZdarzenia::TKosztorysZdarzenia(TModelKosztorysu& m, TCzesci czesci) : m_(m), c_(czesci) {}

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
    // The idle time prepares undo (`Bezczynnosc`): the first one's restore is begun as an
    // estimate opens.
    m.PrzygotowujOdOtwarcia();
}

bool TKosztorysZdarzenia::JestWermat() const { return m_.WermatMgr.get() && m_.WermatMgr.get()->JestWermat(); }

TWermatMgr& TKosztorysZdarzenia::Mgr() const { return *m_.WermatMgr.get(); }

// ---------------------------------------------------------------- the manager's events

void TKosztorysZdarzenia::Otwarcie() { UstawAutozapis(); }

void TKosztorysZdarzenia::Zamkniecie() {
    // A row edit may have begun while the close was being asked (a key that waited in the
    // queue reaches the grid under the question): it holds the estimate's objects, which go
    // now, so it ends unaccepted here, not later on the freed estimate.
    if (m_.EdytorPracuje()) m_.EdytorOkna.get()->Edytor().Przerwij();
    autozapis_->Zatrzymaj();
    c_.druk.ZamknijOkna();
    // A view of the estimate has nothing left to show.
    if (c_.podokna.Widok()) c_.podokna.Usun();
    for (TLurForm* f = m_.Forma.SubForm(); f; f = f->SubForm()) {
        if (!ZamykanyZKosztorysem(*f)) continue;
        f->close();
        break;  // its own sub-windows go with it
    }
    if (TWidokWydrukow* widok = c_.druk.Widok()) widok->Zamknij();
    if (m_.Wiersze) m_.Wiersze->Przebuduj(false);
}

void TKosztorysZdarzenia::Zmieniony() {
    if (!JestWermat()) return;
    m_.K.grid->InvalidateGrid();
    Mgr().Przelicz();
    // The rows were rebuilt by the recalculation; wider numbers also need the new layout.
    if (m_.Wiersze && m_.Wiersze->Wymiary().Zmierz() && m_.Wiersze->UstawUklad(false)) {
        m_.Wiersze->PrzebudujWiersze(false);
        c_.naglowek.OdswiezNaglowek();
    }
    if (m_.Forma.Host() && m_.Forma.Host()->IsUpdateLocked()) m_.UkladOkna();
    // The printout windows keep their pages, told only that they are stale.
    c_.druk.OznaczNieaktualne();
    // The estimate may be a new object now (a restored undo copy): the view follows it.
    c_.podokna.KosztorysZmieniony();
}

void TKosztorysZdarzenia::Policzony() {
    if (!m_.Wiersze || !JestWermat()) return;
    m_.Wiersze->UstawUklad(false);
    m_.Wiersze->PrzebudujWiersze(false);
    c_.naglowek.OdswiezNaglowek();
    m_.ZmianaWiersza(m_.K.grid->Row());
}

void TKosztorysZdarzenia::Zwijanie() {
    if (!m_.Wiersze) return;
    TStanZaznaczania& stan = m_.Stan;
    if (stan.ZaznaczanieDoKopii && !m_.Forma.Active()) {
        stan.WierszeNieaktualne = true;  // rebuilt when the window is refreshed
        return;
    }
    TRodzajWiersza rodzaj;
    TWermatObj* stary = nullptr;
    m_.Wiersze->RodzajWiersza(m_.K.grid->Row(), rodzaj, stary);
    m_.Wiersze->PrzebudujWiersze(false);
    TWermatObj* nowy = nullptr;
    m_.Wiersze->RodzajWiersza(m_.K.grid->Row(), rodzaj, nowy);
    if (stary && nowy == stary) {
        c_.przyciski.Ustaw(m_.K.grid->Row());
        return;
    }
    WybierzWiersz(WierszDlaObiektu(stary));
}

int TKosztorysZdarzenia::WierszDlaObiektu(TWermatObj* obj) {
    if (!obj || !m_.Wiersze) return 0;
    const TMapaWierszy& mapa = m_.Wiersze->Mapa();
    TPozycja* p = TMapaWierszy::PozycjaObiektu(obj);
    for (TPozycja* q = p; q; q = q->Nadrzedna())
        if (const int r = mapa.ZnajdzWiersz(-1, false, q, Rodzaje({rwPozycja})); r >= 0) return r;
    TWermatObj* grupa = p ? static_cast<TWermatObj*>(&p->Grupa()) : dynamic_cast<TGrupa*>(obj);
    if (grupa)
        if (const int r = mapa.ZnajdzWiersz(-1, false, grupa, Rodzaje({rwGrupa})); r >= 0) return r;
    return 0;
}

void TKosztorysZdarzenia::WybierzWiersz(int row) { m_.PokazWiersz(row); }

void TKosztorysZdarzenia::Postep(int postep, const std::string& msg) {
    auto* g = static_cast<QProgressBar*>(m_.K.gPostep);
    THintBar* hb = m_.Forma.hb;
    g->setValue(std::clamp(postep, 0, 100));
    if (postep == 0) {
        const int w = std::max(0, hb->width() - 3 * hb->BtnWidth() - 18);
        m_.K.pPostep->setGeometry(hb->BtnWidth() + 4, 2, w, hb->height() - 4);
        m_.K.lblPostep->setGeometry(4, 0, std::min(w, 176), m_.K.pPostep->height());
        m_.K.lblPostep->setText(ToQ(msg));
        g->setGeometry(180, 3, std::max(0, w - 180), m_.K.pPostep->height() - 6);
        g->setVisible(g->width() > 0);
        m_.K.pPostep->show();
        m_.K.pPostep->raise();
        m_.Forma.repaint();
    } else if (postep >= 100) {
        m_.K.pPostep->hide();
    }
    hb->update();
}

void TKosztorysZdarzenia::Kopia(bool tworzenie, TWermatKopia* kopia) {
    if (!kopia) return;
    if (tworzenie) {
        IKosztEdytor* edytor = m_.Edytor;
        if (m_.Tryb.Biezacy() == kTrybAktualizacja)
            kopia->Wiersz =
                edytor && edytor->Pracuje() && edytor->Dopisywanie() ? m_.WierszEdytowany : m_.K.grid->Row();
        return;
    }
    if (!m_.Wiersze || !JestWermat()) return;
    Mgr().Przelicz();
    m_.Wiersze->UstawUklad(false);
    m_.Wiersze->PrzebudujWiersze(true);
    if (kopia->Wiersz >= 0) WybierzWiersz(kopia->Wiersz);
}

// ---------------------------------------------------------------- autosave and idle time

void TKosztorysZdarzenia::UstawAutozapis() {
    autozapis_->Start();
    if (m_.Tryb.Biezacy() == kTrybAktualizacja && JestWermat() && m_.Wiersze) m_.Wiersze->PrzebudujWiersze(false);
}

void TKosztorysZdarzenia::Bezczynnosc() {
    const bool wydrukGotowy = m_.Tryb.Biezacy() == kTrybWydruki && !m_.Forma.hb->TextAccept().empty();
    if (autozapis_->Nalezny() && (m_.Tryb.Biezacy() == kTrybAktualizacja || wydrukGotowy)) {
        try {
            autozapis_->Bezczynnosc();
        } catch (...) {
            LurApplication::HandleException(&m_.Forma, std::current_exception());
        }
        return;
    }
    // The newest undo copy is read and calculated on a thread of its own meanwhile, so that
    // an undo swaps it in at once.
    if (JestWermat()) Mgr().PrzygotujCofniecie();
    // The norm browse caches fill a step at a time while the user does nothing; the count
    // is shared by all estimate windows, so that together they browse every tenth idle step.
    static int licznik = 0;
    TKosztDM* dm = m_.DM.get();
    if (++licznik % 10 != 0 || !m_.Forma.Active() || m_.Forma.Blocked() || !dm) return;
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
