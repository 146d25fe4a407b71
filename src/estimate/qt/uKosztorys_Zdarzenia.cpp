// The estimate window following its estimate manager: what each of the manager's events
// does in the window, the autosave that runs in idle time, the norm browse caches filled
// in idle time, the entry into printing, the limit hint, the first tips and the help keys.
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztDM.h"
#include "estimate/KosztorysPomoc.h"
#include "estimate/qt/kostree/KosTree.h"
#include "estimate/qt/uKosztEdytor.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "print/qt/EmfViewer.h"
#include "print/qt/estimate/WidokWydrukow.h"
#include "ui/HintBar.h"
#include "ui/IChildHost.h"
#include "ui/WindowFactory.h"
#include "ui/LurBtn.h"
#include "ui/bajery.h"
#include "ui/edit/LurEdit.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurListBox.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/FormMessages.h"
#include "ui/vcl/LurApplication.h"
#include "ui/vcl/VclText.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTimer>

namespace lurax {

void TKosztorys::PodlaczMenedzera() {
    TWermatMgr& m = *WermatMgr;
    m.OnOtwarcie = [this](TWermatMgr&) { WermatMgrOtwarcie(); };
    m.OnZamkniecie = [this](TWermatMgr&) { WermatMgrZamkniecie(); };
    m.OnZmieniony = [this](TWermatMgr&) { WermatMgrZmieniony(); };
    m.OnPoliczony = [this](TWermatMgr&) { WermatMgrPoliczony(); };
    m.OnZwijanie = [this](TWermatMgr&) { WermatMgrZwijanie(); };
    m.OnProgress = [this](TWermatMgr&, int postep, const std::string& msg) { WermatMgrProgress(postep, msg); };
    m.OnKopia = [this](TWermatMgr&, bool tworzenie, TWermatKopia* kopia) { WermatMgrKopia(tworzenie, kopia); };
}

// ---------------------------------------------------------------- the manager's events

void TKosztorys::WermatMgrOtwarcie() { UstawAutozapis(); }

void TKosztorys::WermatMgrZamkniecie() {
    autozapis_->Zatrzymaj();
    druk_.ZamknijOkna();
    // A view of the estimate has nothing left to show.
    if (podokna_.Widok()) podokna_.Usun();
    if (TWidokWydrukow* widok = druk_.Widok()) widok->Zamknij();
    PrzebudujSiatke(false);
}

void TKosztorys::WermatMgrZmieniony() {
    if (!JestWermat()) return;
    grid->update();
    WermatMgr->Przelicz();
    // The rows were rebuilt by the recalculation; wider numbers also need the new layout.
    if (wiersze_ && wiersze_->Wymiary().Zmierz() && wiersze_->UstawUklad(false)) {
        wiersze_->PrzebudujWiersze(false);
        naglowek_.OdswiezNaglowek();
    }
    if (Host() && Host()->IsUpdateLocked()) FormResize();
    // The printout windows keep their pages, told only that they are stale.
    druk_.OznaczNieaktualne();
    // The estimate may be a new object now (a restored undo copy): the view follows it.
    podokna_.KosztorysZmieniony();
}

void TKosztorys::WermatMgrPoliczony() {
    if (!wiersze_ || !JestWermat()) return;
    wiersze_->UstawUklad(false);
    wiersze_->PrzebudujWiersze(false);
    naglowek_.OdswiezNaglowek();
    ZmianaWiersza(grid->Row());
}

void TKosztorys::WermatMgrZwijanie() {
    if (!wiersze_) return;
    if (Stan.ZaznaczanieDoKopii && !Active()) {
        Stan.WierszeNieaktualne = true;  // rebuilt when the window is refreshed
        return;
    }
    TRodzajWiersza rodzaj;
    TWermatObj* stary = nullptr;
    wiersze_->RodzajWiersza(grid->Row(), rodzaj, stary);
    wiersze_->PrzebudujWiersze(false);
    TWermatObj* nowy = nullptr;
    wiersze_->RodzajWiersza(grid->Row(), rodzaj, nowy);
    if (stary && nowy == stary) {
        UstawPrzyciskiWiersza(grid->Row());
        return;
    }
    WybierzWiersz(WierszDlaObiektu(stary));
}

int TKosztorys::WierszDlaObiektu(TWermatObj* obj) {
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

void TKosztorys::WybierzWiersz(int row) {
    if (grid->RowCount() == 0) return;
    row = std::clamp(row, 0, grid->RowCount() - 1);
    grid->SetRow(row);
    ZmianaWiersza(grid->Row());
}

void TKosztorys::WermatMgrProgress(int postep, const std::string& msg) {
    auto* g = static_cast<QProgressBar*>(gPostep);
    g->setValue(std::clamp(postep, 0, 100));
    if (postep == 0) {
        const int w = std::max(0, hb->width() - 3 * hb->BtnWidth() - 18);
        pPostep->setGeometry(hb->BtnWidth() + 4, 2, w, hb->height() - 4);
        lblPostep->setGeometry(4, 0, std::min(w, 176), pPostep->height());
        lblPostep->setText(ToQ(msg));
        g->setGeometry(180, 3, std::max(0, w - 180), pPostep->height() - 6);
        g->setVisible(g->width() > 0);
        pPostep->show();
        pPostep->raise();
        repaint();
    } else if (postep >= 100) {
        pPostep->hide();
    }
    hb->update();
}

void TKosztorys::WermatMgrKopia(bool tworzenie, TWermatKopia* kopia) {
    if (!kopia) return;
    if (tworzenie) {
        if (Tryb() == kTrybAktualizacja)
            kopia->Wiersz = edytor_ && edytor_->Pracuje() && edytor_->Dopisywanie() ? WierszEdytowany : grid->Row();
        return;
    }
    if (!wiersze_ || !JestWermat()) return;
    WermatMgr->Przelicz();
    wiersze_->UstawUklad(false);
    wiersze_->PrzebudujWiersze(true);
    if (kopia->Wiersz >= 0) WybierzWiersz(kopia->Wiersz);
}

// ---------------------------------------------------------------- autosave and idle time

void TKosztorys::UstawAutozapis() {
    autozapis_->Start();
    if (Tryb() == kTrybAktualizacja && JestWermat() && wiersze_) wiersze_->PrzebudujWiersze(false);
}

void TKosztorys::AppIdle() {
    const bool wydrukGotowy = Tryb() == kTrybWydruki && !hb->TextAccept().empty();
    if (autozapis_->Nalezny() && (Tryb() == kTrybAktualizacja || wydrukGotowy)) {
        try {
            autozapis_->Bezczynnosc();
        } catch (...) {
            LurApplication::HandleException(this, std::current_exception());
        }
        return;
    }
    // The norm browse caches fill a step at a time while the user does nothing.
    static int licznik = 0;
    if (++licznik % 10 != 0 || !Active() || Blocked() || !DM) return;
    auto krok = [](TZbNorm& z, bool& koniec) {
        if (koniec || !z.Active()) return;
        std::string symbol, nazwa, jedn;
        try {
            if (!z.NastepnaGrupa(symbol, nazwa, jedn)) koniec = true;
        } catch (...) {
            koniec = true;  // a set that cannot be read is left for its own window to report
        }
    };
    krok(DM->Norma, normyKoniec_);
    krok(DM->NazNorm, nazNormKoniec_);
}

void TKosztorys::AppActivate() {
    TLurForm::AppActivate();
    if (Active() && !Blocked() && Tryb() >= 0) OdswiezStan();
}

void TKosztorys::AppDeactivate() {
    TLurForm::AppDeactivate();
    timerGridSel->stop();
}

void TKosztorys::GetViewKey(std::string& key) { key = std::to_string(Tryb()); }

// ---------------------------------------------------------------- printing entry

TLurForm* TKosztorys::OtworzOknoDruku(const char* klasa) {
    return UslugiKosztorysu().OtworzOkno ? UslugiKosztorysu().OtworzOkno(klasa, this) : nullptr;
}

bool TKosztorys::ProgramKonczy() const { return UslugiKosztorysu().MainClosing && UslugiKosztorysu().MainClosing(); }

void TKosztorys::WejdzDoDruku() { UstawTryb(kTrybWydruki); }

void TKosztorys::WyjdzDoAktualizacji() {
    if (Tryb() == kTrybWydruki) UstawTryb(kTrybAktualizacja);
}

void TKosztorys::PodlaczWydruki() {
    TKontrolkiDruku k;
    k.pWydruki = pWydruki;
    k.pWydStrona = pWydStrona;
    k.pWydZoom = pWydZoom;
    k.pPostep = pPostep;
    k.cTypWydruku = cTypWydruku;
    k.bWydOpcje = bWydOpcje;
    k.bWydEdytuj = bWydEdytuj;
    k.bWydOtworz = bWydOtworz;
    k.bWydWyslij = bWydWyslij;
    k.bWydExcel = bWydExcel;
    k.bWydDoOkna = bWydDoOkna;
    k.bWybWydruki = bWybWydruki;
    k.lblPostep = lblPostep;
    k.gPostep = gPostep;
    druk_.Podlacz(k, *WermatMgr);
}

TWermatMgr* TKosztorys::MenedzerWydrukow() { return JestWermat() ? WermatMgr.get() : nullptr; }
void TKosztorys::KrokWydruku(int krok) { Wyslij(TKomunikat::Drukuj, krok); }

void TKosztorys::PoziomyStronyKosztorysu() {
    // The price levels open on the estimate side although the estimate is a bill of quantities.
    TZadanieOkna z("StronaKosztorysu");
    z.Zrodlo = this;
    if (const TKlasaOkna* k = WindowFactory().Klasa("TKosztPoziomy")) k->Utworz(z);
}

// ---------------------------------------------------------------- the limit hint and tips

void TKosztorys::PodpowiedzLimitu() {
    if (!Active() || Blocked()) return;
    tryby_.UstawPokazLimit(false);
    if (bAktLimit->property("tag").toInt() != 0 || !bAktLimit->isVisible()) return;
    auto* b = THintPanel::CreateAt(this, 8, bAktLimit);
    b->SetTitle("NOWOŚĆ! LIMIT!"_cp);
    b->WatchControls({grid});
    b->ShowAfter(0);
    b->HideAfter(30000);
    bAktLimit->setProperty("tag", 1);
    panel_.MrugajLimitem();
}

void TKosztorys::ShowFirstTip(bool asked) {
    CloseHintPanels();
    TStanWskazowek s;
    s.Tryb = Tryb();
    if (Tryb() == kTrybAktualizacja && JestWermat()) {
        TWermat2& k = WermatMgr->getWermat();
        const int grup = k.Grupy().GetCount();
        s.NowyKosztorys = k.getFlagi(TWermat2::kFlagaNowy) &&
                          (grup == 0 || (grup == 1 && k.Grupy().Grupa(1)->Pozycje().GetCount() < 4));
        s.BrakPozycji = k.BrakPozycji();
        s.PierwszaGrupaMaWiecejPozycji = grup > 0 && k.Grupy().Grupa(1)->Pozycje().GetCount() > 1;
        s.EdytorPracuje = EdytorPracuje();
        s.SiatkaMaFokus = grid->hasFocus();
        s.Zaznaczanie = Stan.ZaznaczanieDoKopii || Stan.WyborRusztowania;
        TRodzajWiersza r;
        TWermatObj* o = nullptr;
        wiersze_->RodzajWiersza(grid->Row(), r, o);
        s.Rodzaj = r;
        if (TPozycja* p = wiersze_->PozycjaWiersza(grid->Row()); p && r == rwPozycja)
            s.PozycjaRozwinieta = !p->getFlaga(0);
        if (edytor_ && s.EdytorPracuje) {
            s.Rodzaj = edytor_->RodzajEdytowany();
            s.Pole = edytor_->Pole();
            s.Dopisywanie = edytor_->Dopisywanie();
            s.DopisywanieCiagle = edytor_->DopisywanieCiagle();
            s.LiteraTypu = edytor_->LiteraTypu();
        }
    }
    const std::vector<TDymek> dymki = Wskazowki(s);
    for (std::size_t i = 0; i < dymki.size(); ++i) {
        const TDymek& d = dymki[i];
        QWidget* cel = d.Kotwica == "edytor" || d.Kotwica == "siatka" ? static_cast<QWidget*>(grid)
                       : d.Kotwica == "kostree"                       ? static_cast<QWidget*>(kostree)
                       : d.Kotwica == "edSym"                         ? static_cast<QWidget*>(edSym)
                       : Kontrolki.count(d.Kotwica)                   ? Kontrolki[d.Kotwica]
                                                                      : nullptr;
        if (!cel || !cel->isVisible()) continue;
        // The tip on choosing from the list points at the list, dropped for it.
        if (d.Wybierz && EdytorOkna) {
            if (!EdytorOkna->Lista()->isVisible()) EdytorOkna->Edytor().Wybierz();
            if (EdytorOkna->Lista()->isVisible()) cel = EdytorOkna->Lista();
        }
        int miejsce = cel == grid ? 8 : 7;
        // The editor's tips stand beside its field, in the grid's half that the field leaves free.
        if (QWidget* f = cel == grid ? QApplication::focusWidget() : cel;
            d.Kotwica == "edytor" && f && grid->isAncestorOf(f)) {
            cel = f;
            miejsce = f->mapTo(grid, f->rect().center()).x() < grid->width() / 2 ? 1 : 4;
        }
        auto* b = THintPanel::CreateAt(this, miejsce, cel);
        if (!d.Linia1.empty()) b->SetTitle(d.Linia1);
        if (!d.Linia2.empty()) b->SetText(d.Linia2);
        const bool ostatni = i + 1 == dymki.size();
        b->ShowAfter(!asked && ostatni ? 500 : 0);
        if (!asked && d.F5) b->HideAfter(3000);
    }
}

// ---------------------------------------------------------------- help keys

void TKosztorys::GetHelpTopic(QWidget* control, std::string& key) {
    TPytaniePomocy p;
    p.Tryb = Tryb();
    p.ImportATH = CzekaImportATH();
    p.WybNowyWcisniety = bWybNowy->Down();
    p.WyborDlaEdytora = bAktWybor->Kolor() == 0;
    if (control && control != this && control != pFrame) {
        p.Kontrolka = control->objectName().toStdString();
        if (p.Kontrolka.empty()) return;  // the base form asks the parent
        auto* przycisk = dynamic_cast<TLurBtn*>(control);
        p.PrzyciskKlawisza = przycisk != nullptr;
        const QWidget* rodzic = control->parentWidget();
        p.Pominiety = rodzic && (rodzic == pWydZoom || rodzic == pWydStrona || rodzic == pWybZazn);
    }
    key = TematPomocy(p);
}

}  // namespace lurax
