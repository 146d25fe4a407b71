// The resource prices window's two choices made in other windows: a resource replaced by a
// record of the materials or equipment catalogue (W, F4), and another estimate as a
// comparison source, chosen in the estimate list. Main (GUI) thread only.
#include "estimate/dialogs/prices/uKosztCeny.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Czekanie.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/WermatMgr.h"
#include "estimate/KosztDM.h"
#include "estimate/dialogs/prices/CenyNawias.h"
#include "estimate/dialogs/prices/CenyZrodla.h"
#include "ui/WindowFactory.h"
#include "ui/grid/LurGrid.h"
#include "ui/katalog/OknoKatalogu.h"
#include "ui/vcl/FormMessages.h"
#include "ui/vcl/LurApplication.h"

#include <QPointer>
#include <QPushButton>

namespace lurax {

namespace {

// The colour of the estimate window's caption icon, so the catalogue reads as its sub-window.
constexpr TColor kIkonaKosztorysu = 0x1FAAED;
// The estimate list opens this far below the top of the prices window.
constexpr int kOdstepWykazu = 100;

const char* KlasaKatalogu(const TSrodek& s) {
    const std::uint8_t typ = s.Typ() & 0x7F;
    return typ == kTypMaterial ? "TCenMater" : typ == kTypSprzet ? "TCenSprzet" : nullptr;
}

bool JestNaLiscie(TSrodki& srodki, const TSrodek* s) {
    for (int i = 1; i <= srodki.GetCount(); ++i)
        if (srodki.Srodek(i) == s) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- replacing a resource

bool TKosztCeny::MoznaWymienic() const {
    const TSrCena* c = CenaWiersza();
    const char* klasa = c ? KlasaKatalogu(*c->Srodek()) : nullptr;
    // The record is looked up in the data module's catalogue, so without one nothing is offered.
    return klasa && dm_ && mgr_ && WindowFactory().Jest(klasa);
}

void TKosztCeny::Wymien() {
    if (!MoznaWymienic()) return;
    TSrodek* s = CenaWiersza()->Srodek();
    const char* nazwa = KlasaKatalogu(*s);
    const TKlasaOkna* klasa = WindowFactory().Klasa(nazwa);
    if (!klasa || !klasa->Utworz) return;
    QPointer<TKosztCeny> ja(this);
    auto wybrano = [ja, s](const std::string& symbol) {
        if (ja) ja->ZamienSrodek(s, symbol);
    };
    TZadanieOkna z("Wybor", s->Symbol());
    z.Zrodlo = this;
    z.Tytul = Caption() + " - ";
    z.PoWyborze = [wybrano](const std::vector<std::string>& pola) {
        if (!pola.empty()) wybrano(pola[0]);
    };
    TLurForm* f = nullptr;
    try {
        f = klasa->Utworz(z);
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
        return;
    }
    if (auto* k = dynamic_cast<TOknoKatalogu*>(f)) {
        k->PrefiksTytulu = z.Tytul;
        k->UstawKolory("Koszt1", kIkonaKosztorysu);
        k->PoWyborze = [wybrano](TOknoKatalogu* o) {
            if (o->CzyWybrano) wybrano(o->SymbolWybrany);
        };
        k->PlaceInParent(26);
    }
}

void TKosztCeny::ZamienSrodek(TSrodek* srodek, const std::string& symbol) {
    if (!mgr_ || !dm_ || !mgr_->JestWermat()) return;
    TWermat2& k = mgr_->getWermat();
    // The catalogue window is not modal: the estimate may have merged or dropped the resource
    // since it opened.
    if (!JestNaLiscie(k.Srodki(), srodek)) return;
    const bool mat = (srodek->Typ() & 0x7F) == kTypMaterial;
    try {
        TBusyCursorScope klepsydra;
        dm_->PrzypiszCenniki(k);
        const bool jest = mat ? dm_->Mater.FindKey({symbol}) : dm_->Sprzet.FindKey({symbol});
        if (!jest) throw ESafeException("Brak w katalogu symbolu "_cp + symbol);
        IZbiorWermata* katalog = k.Zbior(mat ? zbMater : zbSprzet);
        TNawiasCen nawias(k);
        if (mat)
            srodek->UaktualnijZKatalogu(*katalog, k.Zbior(zbCennikMT1), k.Zbior(zbCennikMT2), k.Zbior(zbCennikMI1),
                                        k.Zbior(zbCennikMI2));
        else
            srodek->UaktualnijZKatalogu(*katalog, k.Zbior(zbCennikST1), k.Zbior(zbCennikST2), k.Zbior(zbCennikSI1),
                                        k.Zbior(zbCennikSI2));
        sesja_->Zmiana(nawias.Zamknij());
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
    }
    grid->InvalidateGrid();
    if (pWartosci->isVisible()) PokazWartosci(true);
    UaktualnijStan();
}

// ---------------------------------------------------------------- another estimate as a source

bool TKosztCeny::WybierzKosztorys(int n) {
    const TKlasaOkna* klasa = WindowFactory().Klasa("TKosztWykaz");
    if (!klasa || !klasa->Utworz) return false;
    QPointer<TKosztCeny> ja(this);
    const bool dalej = f9_ && n == 1;
    TZadanieOkna z("Wybor");
    z.Zrodlo = this;
    z.PoWyborze = [ja, n, dalej](const std::vector<std::string>& pola) {
        if (!ja || pola.empty() || pola[0].empty()) return;
        ja->PoWyborzeKosztorysu(n, pola[0]);
        // F9 goes on to source 2 once the list has let go.
        if (dalej) PostFormMessage(ja.data(), FormMessageType(kMsgDrugieZrodlo), 0);
    };
    try {
        if (TLurForm* f = klasa->Utworz(z)) f->PlaceInParent(kOdstepWykazu);
    } catch (...) {
        LurApplication::HandleException(this, std::current_exception());
    }
    // The choice is the list's: nothing changed here yet.
    return false;
}

void TKosztCeny::PoWyborzeKosztorysu(int n, const std::string& symbol) {
    if (!zrodla_) return;
    bool zmiana = false;
    {
        TBusyCursorScope klepsydra;
        try {
            zmiana = zrodla_->UstawKosztorys(n, symbol);
        } catch (...) {
            PoZmianieZrodla(n);
            LurApplication::HandleException(this, std::current_exception());
            return;
        }
    }
    if (zmiana) PoZmianieZrodla(n);
}

}  // namespace lurax
