// The estimate window's side of its grid: what the row part reads of the window, and when the
// rows are measured, laid out and rebuilt (a change of the estimate, a new grid width).
#include "engine/Wermat2_Pozycja.h"
#include "estimate/qt/uKosztEdytor.h"
#include "estimate/qt/uKosztorys_Kanwa.h"
#include "estimate/qt/uKosztorys.h"

#include "engine/WermatMgr.h"
#include "estimate/qt/uKosztorys_Wiersze.h"
#include "ui/IChildHost.h"
#include "ui/grid/GridHeader.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/FormMessages.h"

#include <QEvent>
#include <QTimer>

namespace lurax {

namespace {

// Lays the rows out again whenever the grid's size changes (the window's own resize comes
// before the panels give the grid its new size). The filter sees the resize before the grid
// has taken it, so the layout runs once the events of the moment are through; a burst of
// resizes lays out once.
class TSledzRozmiar : public QObject {
public:
    TSledzRozmiar(QObject* parent, std::function<void()> f) : QObject(parent), fZmiana(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize && !fCzeka) {
            fCzeka = true;
            QTimer::singleShot(0, this, [this] {
                fCzeka = false;
                fZmiana();
            });
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> fZmiana;
    bool fCzeka = false;
};

}  // namespace

void TKosztorys::PodlaczPrzyciski() {
    TKontrolkiPrzyciskow k;
    k.pCapTypKoszt = pCapTypKoszt;
    k.pDlugaNazwa = pDlugaNazwa;
    k.pDlugaNazwa2 = pDlugaNazwa2;
    k.btnTypKoszt = btnTypKoszt;
    k.bAktOpcje = bAktOpcje;
    k.bAktTES = bAktTES;
    k.bAktWybor = bAktWybor;
    k.bAktLimit = bAktLimit;
    k.bAktBledy = bAktBledy;
    k.bAktSklad = bAktSklad;
    k.bAktPopraw = bAktPopraw;
    k.bAktDodaj = bAktDodaj;
    k.bAktUsun = bAktUsun;
    k.Kontrolki = &Kontrolki;
    przyciski_.Podlacz(k);
}

// The current row changed: the update buttons follow it, and the hint bar while the editor
// is idle.
void TKosztorys::ZmianaWiersza(int Row) {
    if (Tryb() < kTrybOtwieranie || Tryb() > kTrybAktualizacja) return;
    UstawPrzyciskiWiersza(Row);
    if (Tryb() == kTrybAktualizacja && !EdytorPracuje()) UstawHintBar();
}

void TKosztorys::PodlaczSiatke() {
    wiersze_ = std::make_unique<TKosztorysWiersze>(*this, *grid);
    EdytorOkna = std::make_unique<TKosztEdytorOkno>(*this);
    edytor_ = &EdytorOkna->Edytor();
    wiersze_->RysujEdytowany = [this](IKanwaWiersza& k, int w, int h) { return EdytorOkna->RysujWiersz(k, w, h); };
    grid->installEventFilter(new TSledzRozmiar(this, [this] {
        if (grid->isVisible() && Kosztorys()) PrzebudujSiatke(false);
    }));
}

bool TKosztorys::EdytorRysujeWiersz(int row) const { return EdytorPracuje() && row == grid->Row(); }

bool TKosztorys::CzyWierszEdytowany(int row) const {
    if (row >= 0 && row == WierszEdytowany) return true;
    if (!EdytorPracuje() || !wiersze_) return false;
    TRodzajWiersza r;
    TWermatObj* o = nullptr;
    wiersze_->RodzajWiersza(row, r, o);
    return EdytorOkna->Edytor().CzyWierszEdytowany(TKosztorysWiersze::PozycjaObiektu(o));
}

TWermat2* TKosztorys::Kosztorys() { return JestWermat() ? &WermatMgr->getWermat() : nullptr; }

TDokowanieOkna TKosztorys::Dokowanie() const {
    TDokowanieOkna d;
    d.Strona = DockSide() == 1   ? TDokowanieOkna::dkLewa
               : DockSide() == 2 ? TDokowanieOkna::dkPrawa
                                 : TDokowanieOkna::dkBrak;
    if (d.Strona == TDokowanieOkna::dkBrak) return d;
    d.JestKopia = KopiaKonwersji;
    if (auto* p = dynamic_cast<TKosztorys*>(DockPartner())) d.PartnerJestKopia = p->KopiaKonwersji;
    return d;
}

bool TKosztorys::ZrodloKopiiWolne() const {
    const TLurForm* zrodlo = Host() ? Host()->ZrodloKopii() : nullptr;
    return !zrodlo || zrodlo == this;
}

void TKosztorys::UstawZrodloKopii() {
    if (Host()) Host()->SetZrodloKopii(this);
}

const TKoloryKosztorysu& TKosztorys::Kolory() const {
    // Read afresh: a new colour scheme needs only a repaint.
    kolory_ = UslugiKosztorysu().Kolory ? UslugiKosztorysu().Kolory() : TKoloryKosztorysu{};
    return kolory_;
}

bool TKosztorys::FazaPulsu() const { return timerGridSel->property("tag").toInt() == 1; }

bool TKosztorys::PodsumowaniaPozI() const {
    return !UslugiKosztorysu().PodsumowaniaPozI || UslugiKosztorysu().PodsumowaniaPozI();
}

void TKosztorys::OdswiezKolory() { ApplyColors(); }

void TKosztorys::PokazLinieSkladnika(int indeks) { Wyslij(TKomunikat::LinieObmiaru, indeks); }

void TKosztorys::ZmianaKosztorysu() {
    Stan.WierszeNieaktualne = false;
    PrzebudujSiatke(true);
}

void TKosztorys::PrzebudujSiatke(bool zmierz) {
    if (!wiersze_) return;
    if (!Kosztorys()) {
        wiersze_->PrzebudujWiersze(true);
        return;
    }
    if (zmierz) wiersze_->Wymiary().Zmierz();
    // A new width rebuilds only when the layout changed; a changed estimate always does.
    if (wiersze_->UstawUklad(false) || zmierz) {
        wiersze_->PrzebudujWiersze(false);
        // The model has no row yet for a row being added: the temporary row goes back.
        if (EdytorPracuje() && edytor_->Dopisywanie() && WierszEdytowany > 0 &&
            WierszEdytowany <= wiersze_->Mapa().Ilosc())
            wiersze_->WstawWiersz(WierszEdytowany, static_cast<TRodzajWiersza>(edytor_->RodzajEdytowany()));
        naglowek_.OdswiezNaglowek();
        ZmianaWiersza(grid->Row());
    }
    if (EdytorOkna) EdytorOkna->Przesun();
}

void TKosztorys::PokazZnalezioneMiejsce() {
    const std::string miejsce = otwieranie_.WezZnalezione();
    if (wiersze_ && Kosztorys() && !miejsce.empty()) wiersze_->ZnalezioneMiejsce(miejsce);
}

}  // namespace lurax
