// The update panel's estimate-level buttons: the limit or prices window (L) with the blinking
// of its button, the estimate settings (U) and the price search (I) with its price taken over.
#include "estimate/qt/uKosztorys_Panel.h"

#include "estimate/KosztorysOkno.h"
#include "estimate/qt/uKosztorys_Podokna.h"
#include "estimate/qt/uKosztorys_Wiersze.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Srodki_Ceny.h"
#include "engine/Wermat2_Ext.h"
#include "engine/WermatMgr.h"
#include "prices/IcbCena.h"
#include "ui/LurBtn.h"
#include "ui/WindowFactory.h"
#include "ui/dialogs/uXListBoxWybor.h"
#include "ui/grid/GridCore.h"
#include "ui/grid/LurGrid.h"
#include "ui/uLurForm.h"
#include "ui/vcl/VclTypes.h"

#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

namespace lurax {

namespace {

constexpr TColor kAqua = 0xFFFF00;  // red 0, green 255, blue 255
constexpr int kMrugniecia = 60;

}  // namespace

bool TKosztorysPanel::JestWermat() const {
    TWermatMgr* m = okno_.Menedzer();
    return m && m->JestWermat();
}

void TKosztorysPanel::MrugajLimitem() {
    k_.timerLimitBtn->setProperty("tag", 0);
    k_.timerLimitBtn->start();
}

void TKosztorysPanel::Mrugniecie() {
    TLurBtn* b = k_.bAktLimit;
    if (!b->isEnabled()) return;
    b->SetColor(b->Color() == kAqua ? clBtnFace : kAqua);
    const int tag = k_.timerLimitBtn->property("tag").toInt() + 1;
    k_.timerLimitBtn->setProperty("tag", tag);
    if (tag >= kMrugniecia) k_.timerLimitBtn->stop();
}

void TKosztorysPanel::Limit() {
    k_.timerLimitBtn->stop();
    k_.bAktLimit->SetColor(clBtnFace);
    TWermat2* k = okno_.Kosztorys();
    if (!k) return;
    if (k->Srodki().GetCount() == 0) throw ESafeException("Brak środków w kosztorysie !"_cp);
    if (k->TrybPrzegladania() || k->getTrybPrzedmiar()) {
        podokna_.Otworz("TKosztLimit");
        return;
    }
    TRodzajWiersza r = rwNull;
    TWermatObj* o = nullptr;
    k_.wiersze->RodzajWiersza(k_.grid->Row(), r, o);
    std::string nazwa;
    if (r == rwSrodek || r == rwSrPozRMS)
        if (auto* u = dynamic_cast<TPozSrodek*>(o); u && u->Srodek()) nazwa = u->Srodek()->Nazwa();
    OtworzCeny(nazwa);
}

TLurForm* TKosztorysPanel::OtworzCeny(const std::string& nazwa) {
    if (!JestWermat()) return nullptr;
    // The prices window clears the levels' difference marks itself when it opens.
    TZadanieOkna z("Limit", nazwa);
    z.Zrodlo = &forma_;
    z.Dane = nazwa;
    const TKlasaOkna* k = WindowFactory().Klasa("TKosztCeny");
    return k && k->Utworz ? k->Utworz(z) : nullptr;
}

void TKosztorysPanel::Ustawienia() {
    if (TLurForm* f = podokna_.Otworz("TUstawKoszt")) f->BringUp(true);
}

// ---------------------------------------------------------------- the price search's price

void TKosztorysPanel::SzukajCeny() {
    TRodzajWiersza r = rwNull;
    TWermatObj* o = nullptr;
    k_.wiersze->RodzajWiersza(k_.grid->Row(), r, o);
    uzycie_ = r == rwSrodek || r == rwSrPozRMS ? dynamic_cast<TPozSrodek*>(o) : nullptr;
    TPrzerzutIcb p;
    p.Rodzaj = 0;
    if (const TSrodek* s = uzycie_ ? uzycie_->Srodek() : nullptr) {
        const int typ = s->Typ() & 0x7F;
        if (typ == kTypMaterial || typ == kTypSprzet) {
            p.Rodzaj = typ;
            p.Nazwa = s->Nazwa();
            p.Umiesc = [grid = k_.grid](TLurForm& okno) { okno.PlaceAboveOrBelow(grid, GridRowTop(*grid) + 10, 15); };
        }
    }
    p.PoPrzerzucie = [this](const TMyIcbRMS& wynik) { PrzeniesCene(wynik); };
    podokna_.Otworz("TCenICB", std::move(p));
}

void TKosztorysPanel::PrzeniesCene(const TMyIcbRMS& wynik) {
    // The price goes to the use that was current when the search opened; the user may have
    // moved on, or the use may be gone since.
    TPozSrodek* u = uzycie_;
    if (!u || !JestWermat() || !UzycieIstnieje(*u))
        throw ESafeException("Pozycja, dla której szukano ceny, już nie istnieje !"_cp);
    TWermat2& k = *okno_.Kosztorys();
    TWermatMgr& m = *okno_.Menedzer();
    m.DodajKopie("Pobranie ceny z Intercenbudu"_cp);
    auto cofnij = qScopeGuard([&m] { m.Cofnij(); });
    {
        TWermatUpdate zm(k);
        TSrCena& cena = k.JestT() ? static_cast<TSrCena&>(*u->CenaT()) : static_cast<TSrCena&>(*u->CenaI());
        PobierzCeneIcb(wynik, cena, [this](const std::vector<std::string>& linie, int& i) {
            TXListBoxWybor lista(&forma_);
            lista.Setup(&linie, 0, "Dostępne ceny:"_cp, "Którą cenę przerzucić ?"_cp, 0);
            return lista.Execute(i);
        });
    }
    cofnij.dismiss();
    uzycie_ = nullptr;
}

bool TKosztorysPanel::UzycieIstnieje(const TPozSrodek& u) {
    // An undo or a deletion frees uses; a pointer is only trusted when the estimate holds it.
    TPozycjeRO& pozycje = okno_.Kosztorys()->getPozycje();
    for (int i = 1; i <= pozycje.GetCount(); ++i) {
        const TPozSrodki& uzycia = static_cast<TPozycja*>(pozycje.GetItem(i))->Srodki();
        for (int j = 1; j <= uzycia.GetCount(); ++j)
            if (uzycia.GetItem(j) == &u) return true;
    }
    return false;
}

}  // namespace lurax
