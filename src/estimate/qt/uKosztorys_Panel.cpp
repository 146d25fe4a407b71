// The update panel's estimate-level buttons: the limit or prices window (L) with the blinking
// of its button, the estimate settings (U) and the price taken over from the price search.
#include "estimate/qt/uKosztorys.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Srodki_Ceny.h"
#include "engine/WermatMgr.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/grid/LurGrid.h"
#include "ui/vcl/VclTypes.h"

#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

namespace lurax {

namespace {

constexpr TColor kAqua = 0xFFFF00;  // red 0, green 255, blue 255
constexpr int kMrugniecia = 60;

}  // namespace

void TKosztorys::PodlaczPanel() {
    timerLimitBtn = new QTimer(this);
    timerLimitBtn->setInterval(1000);
    QObject::connect(timerLimitBtn, &QTimer::timeout, this, [this] { timerLimitBtnTimer(); });
    bAktLimit->OnClick = [this](QObject*) { bAktLimitClick(); };
    bAktUstaw->OnClick = [this](QObject*) { bAktUstawClick(); };
}

void TKosztorys::MrugajLimitem() {
    timerLimitBtn->setProperty("tag", 0);
    timerLimitBtn->start();
}

void TKosztorys::timerLimitBtnTimer() {
    if (!bAktLimit->isEnabled()) return;
    bAktLimit->SetColor(bAktLimit->Color() == kAqua ? clBtnFace : kAqua);
    const int tag = timerLimitBtn->property("tag").toInt() + 1;
    timerLimitBtn->setProperty("tag", tag);
    if (tag >= kMrugniecia) timerLimitBtn->stop();
}

void TKosztorys::bAktLimitClick() {
    timerLimitBtn->stop();
    bAktLimit->SetColor(clBtnFace);
    TWermat2* k = Kosztorys();
    if (!k) return;
    if (k->Srodki().GetCount() == 0) throw ESafeException("Brak środków w kosztorysie !"_cp);
    if (k->TrybPrzegladania() || k->getTrybPrzedmiar()) {
        podokna_.Otworz("TKosztLimit");
        return;
    }
    TRodzajWiersza r = rwNull;
    TWermatObj* o = nullptr;
    wiersze_->RodzajWiersza(grid->Row(), r, o);
    std::string nazwa;
    if (r == rwSrodek || r == rwSrPozRMS)
        if (auto* u = dynamic_cast<TPozSrodek*>(o); u && u->Srodek()) nazwa = u->Srodek()->Nazwa();
    OtworzCeny(nazwa);
}

TLurForm* TKosztorys::OtworzCeny(const std::string& nazwa) {
    if (!JestWermat()) return nullptr;
    // The prices window clears the levels' difference marks itself when it opens.
    TZadanieOkna z("Limit", nazwa);
    z.Zrodlo = this;
    z.Dane = nazwa;
    const TKlasaOkna* k = WindowFactory().Klasa("TKosztCeny");
    return k && k->Utworz ? k->Utworz(z) : nullptr;
}

void TKosztorys::bAktUstawClick() {
    if (TLurForm* f = podokna_.Otworz("TUstawKoszt")) f->BringUp(true);
}

// ---------------------------------------------------------------- the price search's price

void TKosztorys::bAktICBClick() {
    TRodzajWiersza r = rwNull;
    TWermatObj* o = nullptr;
    wiersze_->RodzajWiersza(grid->Row(), r, o);
    uzycieICB_ = r == rwSrodek || r == rwSrPozRMS ? dynamic_cast<TPozSrodek*>(o) : nullptr;
    podokna_.Otworz("TCenICB");
}

void TKosztorys::PrzeniesCeneICB(Extended cena) {
    // The price goes to the use that was current when the search opened; the user may have
    // moved on, or the use may be gone since.
    TPozSrodek* u = uzycieICB_;
    if (!u || !JestWermat() || !UzycieIstnieje(*u))
        throw ESafeException("Pozycja, dla której szukano ceny, już nie istnieje !"_cp);
    TWermat2& k = *Kosztorys();
    WermatMgr->DodajKopie("Pobranie ceny z Intercenbudu"_cp);
    auto cofnij = qScopeGuard([this] { WermatMgr->Cofnij(); });
    {
        TWermatUpdate zm(k);
        if (k.JestT()) u->CenaT()->setCena(cena);
        else u->CenaI()->setCenaBezKZ(cena);  // the search's prices are net of purchase costs
    }
    cofnij.dismiss();
    uzycieICB_ = nullptr;
}

bool TKosztorys::UzycieIstnieje(const TPozSrodek& u) {
    // An undo or a deletion frees uses; a pointer is only trusted when the estimate holds it.
    TPozycjeRO& pozycje = Kosztorys()->getPozycje();
    for (int i = 1; i <= pozycje.GetCount(); ++i) {
        const TPozSrodki& uzycia = static_cast<TPozycja*>(pozycje.GetItem(i))->Srodki();
        for (int j = 1; j <= uzycia.GetCount(); ++j)
            if (uzycia.GetItem(j) == &u) return true;
    }
    return false;
}

}  // namespace lurax
