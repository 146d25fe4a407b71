// Resources against the catalogues and price lists of the estimate window: refreshing a
// resource from a catalogue record, and a variant's price compared with and written to the
// price lists.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Srodki.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"

namespace lurax {
namespace {

// Resources whose prices never go to or come from a list by symbol: labour, symbols
// without catalogue index and one-off equipment costs.
bool PozaCennikami(const TSrodek& s) {
    const int typ = s.Typ() & 0x7F;
    if (typ != kTypMaterial && typ != kTypSprzet) return true;
    return s.BezIndeksu() || s.JestKjs();
}

Extended StawkaKzStrony(const TWermat2& k) { return StawkaPoziomow(k.getPoziomyCen(), TPoziomyCen::kStawkaKz); }

}  // namespace

// ---- Refreshing from the catalogue

void TSrodek::UaktualnijZKatalogu(IZbiorWermata& katalog, IZbiorWermata* cennikT1, IZbiorWermata* cennikT2,
                                  IZbiorWermata* cennikI1, IZbiorWermata* cennikI2) {
    const int typ = fTyp & 0x7F;
    if (typ != kTypMaterial && typ != kTypSprzet) return;
    if (katalog.RodzajKatalogu() != typ) throw EWermatError("TSrodek.UaktualnijZKatalogu - Niewłaściwy katalog"_cp);
    // Everything is read and the unit checked before the first setter, so a bad record
    // changes nothing.
    const std::string symbol = katalog.PoleStr(1);
    if (Trim(symbol).empty()) throw EWermatError("TSrodek.UaktualnijZKatalogu - Brak bieżącego rekordu katalogu"_cp);
    std::string nazwa, jm;
    if (typ == kTypMaterial) {
        nazwa = NaKodWewn(katalog.PoleStr(3));
        jm = Trim(katalog.PoleStr(2));
        if (JednostkaNieznana(jm))
            throw ESafeException("Nieprawidłowa jednostka miary materiału: "_cp + "\"" + jm + "\"");
    } else {
        nazwa = NaKodWewn(katalog.PoleStr(2));
        jm = "148";
    }

    TWermatUpdate update(fKosztorys);
    setSymbol(symbol);
    setNazwa(nazwa);
    setSJM(jm);
    // An item that is itself this resource shows its symbol, name and unit; a norm item
    // keeps its uses in resource order.
    for (int i = 1; i <= fPozycje.GetCount(); ++i) {
        auto* p = static_cast<TPozycja*>(fPozycje.GetItem(i));
        const std::uint8_t t = p->Typ();
        if (t == kTypRobocizna || t == kTypMaterial || t == kTypSprzet) {
            p->setSymbol(fSymbol);
            p->setNazwa(fNazwa);
            p->setSJM(fSJM);
            p->setSJMnor(fSJM);
        } else {
            p->Srodki().Sortuj();
        }
    }

    IZbiorWermata* katalogMat = typ == kTypMaterial ? &katalog : nullptr;
    if (fKosztorys.PoziomyCenT().getStan(TPoziomyCen::kUstalone)) {
        Extended cena = CenaZCennika(cennikT1, katalogMat);
        if (Rowne(cena, 0)) cena = CenaZCennika(cennikT2, katalogMat);
        for (int i = 1; i <= fCenyT->GetCount(); ++i)
            if (!fCenyT->GetItem(i)->Zamrozona()) fCenyT->GetItem(i)->setCena(cena);
    }
    if (fKosztorys.PoziomyCenI().getStan(TPoziomyCen::kUstalone)) {
        bool zKZ = cennikI1 && cennikI1->CennikZKZ();
        Extended cena = CenaZCennika(cennikI1, katalogMat);
        if (Rowne(cena, 0)) {
            zKZ = cennikI2 && cennikI2->CennikZKZ();
            cena = CenaZCennika(cennikI2, katalogMat);
        }
        for (int i = 1; i <= fCenyI->GetCount(); ++i)
            if (!fCenyI->GetItem(i)->Zamrozona()) fCenyI->GetItem(i)->setCena(zKZ, cena);
    }
}

// ---- A variant against the price lists

Extended TSrCenaT::CenaDlaCennika(bool& zKZ) const {
    zKZ = false;
    return getCenaZKZ();
}

Extended TSrCenaI::CenaDlaCennika(bool& zKZ) const {
    zKZ = fWliczoneKZ;
    return getCena(fWliczoneKZ);
}

bool TSrCena::RoznaOdCennikow() const {
    if (!fSrodek || PozaCennikami(*fSrodek)) return false;
    const TWermat2& k = fSrodek->Kosztorys();
    IZbiorWermata* katalog = k.Zbior(JestMaterialem() ? zbMater : zbSprzet);
    if (!katalog || !katalog->Aktywny() || !katalog->ZnajdzKlucz(fSrodek->Symbol())) return false;
    bool zKZ = false;
    Extended p = CenaDlaCennika(zKZ);
    const Extended kz = StawkaKzStrony(k);

    // The own-prices list excuses the price it holds, with or without purchase costs.
    bool g = false;
    Extended q = fSrodek->CenaWlasna(g);
    if (zKZ == g && Rowne(p, q)) return false;
    if (zKZ != g) {
        if (zKZ) return false;
        if (Rowne(p * (1 + kz), q)) return false;
    }

    q = k.JestT() ? fSrodek->CenaZPoziomowT(g) : fSrodek->CenaZPoziomowI(g);
    if (zKZ != g) {
        if (zKZ) return false;
        p *= 1 + kz;
    }
    return Rozne(p, q);
}

Extended TSrCena::CenaDoCennika(IZbiorWermata* cennik, IZbiorWermata* katalogMat) const {
    bool zKZ = false;
    Extended p = CenaDlaCennika(zKZ);
    if (!fSrodek || !JestMaterialem()) return p;
    const bool cennikZKZ = cennik && cennik->CennikZKZ();
    if (zKZ != cennikZKZ) {
        // Purchase costs cannot be taken out of a price again.
        if (zKZ) throw EAbort();
        p *= 1 + StawkaKzStrony(fSrodek->Kosztorys());
    }
    if (katalogMat && katalogMat->Aktywny() && katalogMat->ZnajdzKlucz(fSrodek->Symbol())) {
        const std::string jm = Trim(katalogMat->PoleStr(2));
        if (!jm.empty() && jm != fSrodek->SJM()) p = PrzeliczJednostke(fSrodek->SJM(), jm, true, p);
    }
    return p;
}

bool TSrCena::ZapiszDoCennika(IZbiorWermata* cennik, IZbiorWermata* katalogMat) const {
    if (!fSrodek || !cennik || PozaCennikami(*fSrodek)) return false;
    Extended p = 0;
    try {
        p = CenaDoCennika(cennik, katalogMat);
    } catch (const EAbort&) {
        return false;
    }
    cennik->UstawCene(fSrodek->Symbol(), p);
    return true;
}

}  // namespace lurax
