// The resource prices window's two choices made in other windows: a resource replaced by a
// record of the materials or equipment catalogue (W, F4), and another estimate as a
// comparison source, chosen in the estimate list. Main (GUI) thread only.
#include "estimate/dialogs/prices/uKosztCeny.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Tekst.h"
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

// The picker wrote the record through data sets of its own: the data module's catalogue page
// and the prices cached for the symbol may still hold what was there before.
void TKosztCeny::ZapomnijRekord(bool mat, const std::string& symbol) {
    TZbior& katalog = mat ? static_cast<TZbior&>(dm_->Mater) : static_cast<TZbior&>(dm_->Sprzet);
    if (katalog.Active()) katalog.Refresh();
    const std::string klucz = Trim(symbol);
    auto zapomnij = [&klucz](TZbior& cennik) {
        if (cennik.CacheEnabled()) cennik.ZapiszWCache(klucz, {});
    };
    if (mat)
        for (TZbior* c : {&dm_->CennikMT1, &dm_->CennikMT2, &dm_->CennikMI1, &dm_->CennikMI2}) zapomnij(*c);
    else
        for (TZbior* c : {&dm_->CennikST1, &dm_->CennikST2, &dm_->CennikSI1, &dm_->CennikSI2}) zapomnij(*c);
}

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
    TZadanieOkna z("Wybor", s->Symbol());
    z.Zrodlo = this;
    z.Tytul = Caption() + " - ";
    // A picker that is not a catalogue window of the kit answers through the request.
    z.PoWyborze = [ja, s](const std::vector<std::string>& pola) {
        if (ja && !pola.empty()) ja->ZamienSrodek(s, pola[0]);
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
        // The picker is in its correction mode: the user may correct the catalogue there, and
        // closing after such a change gives the resource the corrected record, as a choice
        // gives it the chosen one. One answer only, so the request's is not wired as well.
        k->PoWyborze = nullptr;
        k->PoZmianie = [ja, s](TOknoKatalogu* o) {
            if (ja) ja->ZamienSrodek(s, o->SymbolPoZmianie(), !o->CzyWybrano);
        };
        k->PlaceInParent(26);
    }
}

void TKosztCeny::ZamienSrodek(TSrodek* srodek, const std::string& symbol, bool poPoprawie) {
    if (!mgr_ || !dm_ || !mgr_->JestWermat() || symbol.empty()) return;
    TWermat2& k = mgr_->getWermat();
    // The catalogue window is not modal: the estimate may have merged or dropped the resource
    // since it opened.
    if (!JestNaLiscie(k.Srodki(), srodek)) return;
    const bool mat = (srodek->Typ() & 0x7F) == kTypMaterial;
    try {
        TBusyCursorScope klepsydra;
        dm_->PrzypiszCenniki(k);
        if (poPoprawie) ZapomnijRekord(mat, symbol);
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
    if (pWartosci->isVisible()) PokazWartosci(true, false);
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
