// The refresh against the data module's catalogues and price lists.
#include "estimate/dialogs/prices/CenySprawdz.h"

#include "catalogs/zbKosztorys.h"
#include "catalogs/zbKosztorysCR.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "estimate/KosztDM.h"
#include "estimate/KosztEdytorKatalog.h"

#include <array>

namespace lurax {

const std::string kPytanieOZerowe = "Czy uzupełnić automatycznie\rceny w miejsce zerowych ?"_cp;

namespace {

// The value caches the refresh switches on, switched off again on every path.
class TBufory {
public:
    void Wlacz(TZbior& z, const std::string& pole) {
        if (!z.Active()) return;
        z.UstawCache("INDE", pole);
        wlaczone_.push_back(&z);
    }
    ~TBufory() {
        for (TZbior* z : wlaczone_) z->SetCacheEnabled(false);
    }

private:
    std::vector<TZbior*> wlaczone_;
};

void Kolejkuj(TZbior& z, const std::string& symbol) {
    if (z.Active() && z.CacheEnabled()) z.DodajDoCache(symbol);
}

// The unit look-ups of the price conversion read the catalogue's shared "MATERSJM" cache:
// the key queued there comes with the others in one query.
void KolejkujJednostke(TZbior& katalog, const std::string& symbol) {
    if (!katalog.Active() || !katalog.CacheEnabled()) return;
    katalog.UstawCache("MATERSJM", "INDE", "SJM");
    katalog.DodajDoCache(symbol);
    katalog.UstawCache("INDE", "NAZWA");
}

// Known to a catalogue when its name cache has a name for the symbol.
bool WKatalogu(TZbior& katalog, const std::string& symbol) {
    if (!katalog.Active() || !katalog.CacheEnabled()) return false;
    // "@" is what the cache holds for a key the table lacks.
    const std::string nazwa = katalog.WartoscZCache(symbol);
    return !nazwa.empty() && nazwa != "@";
}

// Whether the module's lists of the side are the ones the levels name.
bool ListyOtwarte(TKosztDM& dm, const TPoziomyCen& p, bool stronaT) {
    const std::pair<TZbior*, int> listy[] = {{stronaT ? &dm.CennikMT1 : &dm.CennikMI1, 10},
                                             {stronaT ? &dm.CennikMT2 : &dm.CennikMI2, 13},
                                             {stronaT ? &dm.CennikST1 : &dm.CennikSI1, 11},
                                             {stronaT ? &dm.CennikST2 : &dm.CennikSI2, 14},
                                             {stronaT ? dm.CennikRobT : dm.CennikRobI, 7}};
    for (auto [zbior, nr] : listy) {
        const std::string symbol = p.getSymbol(nr);
        if (!PoziomDoOtwarcia(symbol)) continue;
        if (!zbior || !zbior->Active() || AnsiUpperCase(zbior->ZbiorTabela()) != AnsiUpperCase(symbol)) return false;
    }
    return true;
}

// A resource's rows (catalogue, unit, the side's two price lists) asked for ahead of use.
void KolejkujSprawdzanySrodek(TKosztDM& dm, const std::array<TZbCenMS*, 4>& listy, TSrodek& s) {
    const std::uint8_t typ = s.Typ() & 0x7F;
    if (typ == kTypMaterial) {
        Kolejkuj(dm.Mater, s.Symbol());
        KolejkujJednostke(dm.Mater, s.Symbol());
        Kolejkuj(*listy[0], s.Symbol());
        Kolejkuj(*listy[1], s.Symbol());
    } else if (typ == kTypSprzet) {
        Kolejkuj(dm.Sprzet, s.Symbol());
        Kolejkuj(*listy[2], s.Symbol());
        Kolejkuj(*listy[3], s.Symbol());
    }
}

}  // namespace

bool SprawdzCeny(TWermat2& k, TKosztDM& dm, bool stronaT, const TOpcjeOdswiezania& opcje,
                 const TPytaniaOdswiezania& pytania) {
    const TPoziomyCen& poziomy = stronaT ? k.PoziomyCenT() : k.PoziomyCenI();
    const TDecyzjeOdswiezania decyzje =
        DecyzjeOdswiezania(TZmianyPoziomow::Z(poziomy), opcje, SaCenyDoSprawdzenia(k), pytania.NoweCeny);
    // Accepted new levels name lists the module may not have open yet: the new prices come
    // from the new lists.
    if (!ListyOtwarte(dm, poziomy, stronaT)) dm.Otworz(nullptr, k);
    dm.PrzypiszCenniki(k);

    const std::array<TZbCenMS*, 4> listy =
        stronaT ? std::array<TZbCenMS*, 4>{&dm.CennikMT1, &dm.CennikMT2, &dm.CennikST1, &dm.CennikST2}
                : std::array<TZbCenMS*, 4>{&dm.CennikMI1, &dm.CennikMI2, &dm.CennikSI1, &dm.CennikSI2};
    // The catalogues tell which resources the lists may price; the window may be the first
    // to need them.
    if (!dm.Mater.Active()) dm.Mater.Open();
    if (!dm.Sprzet.Active()) dm.Sprzet.Open();
    TBufory bufory;
    bufory.Wlacz(dm.Mater, "NAZWA");
    bufory.Wlacz(dm.Sprzet, "NAZWA");
    for (TZbCenMS* l : listy) bufory.Wlacz(*l, "CENA");

    TCennikiSrodkow cenniki = CennikiKosztorysu(k);
    TKosztorysKJS kjs(dm.CennikKjs);
    cenniki.KosztyKJS = &kjs;

    auto jestWKatalogu = [&dm](const TSrodek& s) {
        const bool mat = (s.Typ() & 0x7F) == kTypMaterial;
        return WKatalogu(mat ? static_cast<TZbior&>(dm.Mater) : dm.Sprzet, s.Symbol());
    };
    TOdswiezanieCen odswiezanie(k, stronaT, decyzje, opcje, cenniki, jestWKatalogu, pytania.Zerowe);

    TPrzebiegOdswiezania przebieg;
    przebieg.Postep = pytania.Postep;
    przebieg.Krok = pytania.Krok;
    przebieg.BladJednostki = pytania.BladJednostki;
    // The works prices come from the side's current list, composite elements from their own.
    TKosztorysCennikRobot robot(stronaT ? dm.CennikRobT : dm.CennikRobI);
    TKosztorysCennikRobot robotSc(stronaT ? dm.CennikRobScT : dm.CennikRobScI);
    przebieg.CennikRobot = &robot;
    przebieg.CennikRobotSc = &robotSc;
    przebieg.Kolejkuj = [&](TSrodek& s) { KolejkujSprawdzanySrodek(dm, listy, s); };
    return OdswiezWszystko(k, odswiezanie, decyzje.CenyRobot, przebieg);
}

}  // namespace lurax
