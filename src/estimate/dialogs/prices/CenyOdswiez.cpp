// The decisions and the per-variant rules of the price refresh.
#include "estimate/dialogs/prices/CenyOdswiez.h"

#include "core/CpLiteral.h"
#include "core/ext_Zaokr.h"
#include "core/units/zbiorJednos.h"
#include "estimate/dialogs/prices/CenyNawias.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Obiekty_PozCena.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pozycja.h"

namespace lurax {

// Decides which prices a refresh takes from the price lists and applies that to each variant. The
// change flags copied here go into DecyzjeOdswiezania, which combines them with the options and
// the user's answer; TOdswiezanieCen then carries the decision to the resources. OdswiezWszystko
// runs the pass inside one update bracket, resources first and works prices after them. A
// variant's price is replaced when its kind was chosen, or when it is zero and the user agrees to
// fill zero prices; frozen variants keep theirs.
TZmianyPoziomow TZmianyPoziomow::Z(const TPoziomyCen& p) {
    TZmianyPoziomow z;
    z.R = p.getZmienione(2);
    z.M = p.getZmienione(3);
    z.S = p.getZmienione(4);
    z.CR = p.getZmienione(5);
    z.KZ = p.getZmienione(6);
    return z;
}

// The text is set into the question after "Zmieniono poziom ", and "\r" breaks the line where the
// phrase is long. An empty result means there is nothing to ask about.
std::string OpisZmianyPoziomu(bool roboty, bool materialy, bool sprzet) {
    if (roboty && materialy && sprzet) return "cennika robót\roraz cen materiałów i sprzętu"_cp;
    if (roboty && materialy) return "\rcennika robót i cen materiałów"_cp;
    if (roboty && sprzet) return "\rcennika robót i cen sprzętu"_cp;
    if (materialy && sprzet) return "cen materiałów i sprzętu"_cp;
    if (roboty) return "cennika robót"_cp;
    if (materialy) return "cen materiałów"_cp;
    if (sprzet) return "cen sprzętu"_cp;
    return {};
}

namespace {

// The zero symbols end with a blank that belongs to the comparison; without it such a symbol would
// count as real. Labour and other kinds do not count at all.
bool SymbolPrawdziwy(const TSrodek& s) {
    switch (s.Typ() & 0x7F) {
        case kTypMaterial: return s.Symbol() != "0000000 ";
        case kTypSprzet: return s.Symbol() != "00000 ";
        default: return false;
    }
}

bool Niepusty(const std::string& s) { return s.find_first_not_of(' ') != std::string::npos; }

}  // namespace

// Stops at the first works item with a symbol but no second symbol, or the first resource with a
// real symbol. If neither exists, the user is not asked about new prices.
bool SaCenyDoSprawdzenia(TWermat2& k) {
    TPozycjeRO& pozycje = k.getPozycje();
    for (int i = 1; i <= pozycje.GetCount(); ++i) {
        auto* p = static_cast<TPozycja*>(pozycje.PozycjaBaza(i));
        if (Niepusty(p->Symbol()) && p->Symbol2().empty()) return true;
    }
    for (int i = 1; i <= k.Srodki().GetCount(); ++i)
        if (SymbolPrawdziwy(*k.Srodki().Srodek(i))) return true;
    return false;
}

TDecyzjeOdswiezania DecyzjeOdswiezania(const TZmianyPoziomow& z, const TOpcjeOdswiezania& o, bool saCeny,
                                       const std::function<bool(const std::string&)>& pytaj) {
    TDecyzjeOdswiezania d;
    // Taking all prices needs no question, so the callback is not used.
    if (o.WszystkieCeny) {
        d.R = d.M = d.S = d.KZ = d.CenyRobot = true;
        d.MoznaUzupelniac = z.M || z.S;
        return d;
    }
    // When an option already forces works prices, their level is left out of the question, as the
    // answer could not change it.
    const bool roboty = z.CR && !o.PoziomyZDrugiegoWariantu && !o.PoKonwersjiDOS;
    const std::string opis = OpisZmianyPoziomu(roboty, z.M, z.S);
    // Stays false when there is nothing to check, nothing to describe or no callback, so material
    // and equipment prices are then not taken.
    bool tak = false;
    if (saCeny && !opis.empty() && pytaj) {
        std::string tekst = "Zmieniono poziom "_cp + opis + ".\rCzy mam pobrać nowe ceny ?"_cp;
        tak = pytaj(tekst);
    }
    // Labour and purchase costs follow their change flags without asking; their rates come from
    // the price levels, not from lists.
    d.R = z.R;
    d.M = z.M && tak;
    d.S = z.S && tak;
    d.KZ = z.KZ;
    d.CenyRobot = (z.CR && tak) || o.PoziomyZDrugiegoWariantu || o.PoKonwersjiDOS;
    // Independent of the answer: with changed material prices and a "no", M is false, yet zero
    // prices may still be offered for filling.
    d.MoznaUzupelniac = z.M || z.S;
    return d;
}

TOdswiezanieCen::TOdswiezanieCen(TWermat2& kosztorys, bool stronaT, const TDecyzjeOdswiezania& decyzje,
                                 const TOpcjeOdswiezania& opcje, const TCennikiSrodkow& cenniki,
                                 std::function<bool(const TSrodek&)> jestWKatalogu, std::function<bool()> pytajOZerowe)
    : fKosztorys(kosztorys),
      fStronaT(stronaT),
      fDecyzje(decyzje),
      fOpcje(opcje),
      fCenniki(cenniki),
      fJestWKatalogu(std::move(jestWKatalogu)),
      fPytajOZerowe(std::move(pytajOZerowe)) {}

// Labour passes because its price comes from the levels. A resource without an index fails, and
// with no callback set any other resource passes.
bool TOdswiezanieCen::JestWKatalogu(const TSrodek& s) const {
    if ((s.Typ() & 0x7F) == kTypRobocizna) return true;
    if (s.BezIndeksu()) return false;
    return !fJestWKatalogu || fJestWKatalogu(s);
}

// A negative field means not asked yet, so the question appears at most once for the whole refresh
// and its answer serves all later variants. A missing callback counts as "no".
bool TOdswiezanieCen::UzupelnicZerowa() {
    if (!fDecyzje.MoznaUzupelniac) return false;
    if (fOdpowiedzZerowe < 0) fOdpowiedzZerowe = fPytajOZerowe && fPytajOZerowe() ? 1 : 0;
    return fOdpowiedzZerowe == 1;
}

bool TOdswiezanieCen::Bierz(const TSrodek& s) const {
    switch (s.Typ() & 0x7F) {
        case kTypRobocizna: return fDecyzje.R;
        case kTypMaterial: return fDecyzje.M;
        case kTypSprzet: return fDecyzje.S;
        default: return false;
    }
}

// One-time costs have their own path; for other resources only the variants of the chosen side are
// visited.
void TOdswiezanieCen::OdswiezSrodek(TSrodek& s) {
    if (s.JestKjs()) {
        OdswiezKjs(s);
        return;
    }
    if (fStronaT) {
        for (int i = 1; i <= s.CenyT().GetCount(); ++i) OdswiezCeneT(*s.CenyT().GetItem(i));
    } else {
        for (int i = 1; i <= s.CenyI().GetCount(); ++i) OdswiezCeneI(*s.CenyI().GetItem(i));
    }
}

void TOdswiezanieCen::OdswiezKjs(TSrodek& s) {
    // Costs typed in or brought by an imported file are often in no list: a refresh must not
    // zero them, and without new equipment prices taken it leaves them as they are.
    TSrKjs& kjs = s.Kjs();
    // Empty costs have nothing to lose, so they are filled whatever the decisions say.
    if (kjs.Puste()) {
        kjs.UzupelnijZKatalogu(fCenniki.KosztyKJS);
        return;
    }
    IZbiorWermata* lista = fCenniki.KosztyKJS;
    // The values read here are discarded: the lookup only tests that the list knows the symbol
    // before the costs are overwritten.
    Extended zListy[4];
    if (!Bierz(s) || !lista || !lista->Aktywny() || !lista->KosztyJednorazowe(s.Symbol(), zListy)) return;
    kjs.UzupelnijZKatalogu(lista);
}

Extended TOdswiezanieCen::CenaZListT(const TSrodek& s) const {
    IZbiorWermata* pierwszy = fCenniki.CennikMT1;
    IZbiorWermata* drugi = fCenniki.CennikMT2;
    if ((s.Typ() & 0x7F) == kTypSprzet) {
        pierwszy = fCenniki.CennikST1;
        drugi = fCenniki.CennikST2;
    }
    Extended cena = s.CenaZCennika(pierwszy, fCenniki.KatalogMat);
    // The second list is consulted only when the first gives zero, so the first has priority.
    if (Rowne(cena, 0)) cena = s.CenaZCennika(drugi, fCenniki.KatalogMat);
    return cena;
}

Extended TOdswiezanieCen::CenaZListI(const TSrodek& s, bool& zKZ) const {
    const bool mat = (s.Typ() & 0x7F) == kTypMaterial;
    IZbiorWermata* lista = mat ? fCenniki.CennikMI1 : fCenniki.CennikSI1;
    Extended cena = s.CenaZCennika(lista, fCenniki.KatalogMat);
    if (Rowne(cena, 0)) {
        lista = mat ? fCenniki.CennikMI2 : fCenniki.CennikSI2;
        cena = s.CenaZCennika(lista, fCenniki.KatalogMat);
    }
    // Describes the list tried last, so it belongs to the price returned. Equipment, a null list
    // or an inactive one gives false.
    zKZ = mat && lista && lista->Aktywny() && lista->CennikZKZ();
    return cena;
}

void TOdswiezanieCen::OdswiezCeneT(TSrCenaT& c) {
    const TSrodek& s = *c.Srodek();
    if (c.Zamrozona() || !JestWKatalogu(s)) return;
    const bool bierz = Bierz(s);
    // A kind that was not chosen goes on only if its price is zero; an existing price of 10 stays.
    if (!bierz && !Rowne(c.getCenaZKZ(), 0)) return;
    const Extended nowa =
        (s.Typ() & 0x7F) == kTypRobocizna ? fKosztorys.PoziomyCenT().getStawka(TPoziomyCen::kStawkaR) : CenaZListT(s);
    // A chosen kind takes even a zero from the lists. Filling needs a nonzero find, and that test
    // comes first so the user is not asked when there is nothing to offer: price 0 and list price
    // 12.50 ask, price 0 and list price 0 do not.
    if (bierz || (!Rowne(nowa, 0) && UzupelnicZerowa())) c.setCena(nowa);
}

void TOdswiezanieCen::OdswiezCeneI(TSrCenaI& c) {
    const TSrodek& s = *c.Srodek();
    const TPoziomyCen& poziomy = fKosztorys.PoziomyCenI();
    const Extended stawkaKz = poziomy.getStawka(TPoziomyCen::kStawkaKz);
    const bool bierz = Bierz(s);
    switch (s.Typ() & 0x7F) {
        case kTypRobocizna: {
            if (c.Zamrozona()) return;
            if (!bierz && !Rowne(c.getCenaWpisana(), 0)) return;
            const Extended nowa = poziomy.getStawka(TPoziomyCen::kStawkaR);
            if (bierz || (!Rowne(nowa, 0) && UzupelnicZerowa())) c.setCenaBezKZ(nowa);
            return;
        }
        case kTypMaterial: {
            // Done before the catalogue test, so a material found in no list still receives the
            // current purchase-cost rate. A nonzero rate is replaced only if that level changed or
            // the levels came from the other variant.
            if (!c.Zamrozona() && (fOpcje.PoziomyZDrugiegoWariantu || fDecyzje.KZ || Rowne(c.Stawka(), 0)))
                c.setStawka(stawkaKz);
            if (!JestWKatalogu(s) || c.Zamrozona()) return;
            if (!bierz && !Rowne(c.getCenaZKZ(), 0)) return;
            bool zKZ = false;
            const Extended nowa = CenaZListI(s, zKZ);
            if (!(bierz || (!Rowne(nowa, 0) && UzupelnicZerowa()))) return;
            c.setCena(zKZ, nowa);
            // A list price without purchase costs is paired with the rate from the levels; one
            // that includes them needs none.
            if (!zKZ) c.setStawka(stawkaKz);
            return;
        }
        case kTypSprzet: {
            if (!JestWKatalogu(s) || c.Zamrozona()) return;
            if (!bierz && !Rowne(c.getCenaWpisana(), 0)) return;
            bool zKZ = false;
            const Extended nowa = CenaZListI(s, zKZ);
            if (bierz || (!Rowne(nowa, 0) && UzupelnicZerowa())) c.setCenaBezKZ(nowa);
            return;
        }
        default: return;
    }
}

bool OdswiezWszystko(TWermat2& k, TOdswiezanieCen& od, bool cenyRobot, const TPrzebiegOdswiezania& p) {
    TNawiasCen nawias(k);
    TSrodki& srodki = k.Srodki();
    const int n = srodki.GetCount();
    // Each resource is stepped twice, once for queueing and once for refreshing, so 50 resources
    // make 100 steps.
    if (p.Postep) p.Postep("Sprawdzanie cen środków"_cp, 2 * n);
    for (int i = 1; i <= n; ++i) {
        TSrodek& s = *srodki.Srodek(i);
        if (p.Kolejkuj && !s.JestKjs()) p.Kolejkuj(s);
        // Stepped even for a resource that was not queued, or the progress would fall short of its
        // total.
        if (p.Krok) p.Krok();
    }
    for (int i = 1; i <= n; ++i) {
        TSrodek& s = *srodki.Srodek(i);
        // A unit error is confined to its resource and the loop goes on. Any other exception ends
        // the refresh, and the bracket's destructor closes the update.
        try {
            od.OdswiezSrodek(s);
        } catch (const EJednosError& e) {
            if (p.BladJednostki)
                p.BladJednostki("Nie można pobrać ceny dla \""_cp + std::string(1, ZnakTypu(s.Typ())) + "-" +
                                s.Symbol() + "\"\r(" + e.Message() + ")");
        }
        if (p.Krok) p.Krok();
    }
    if (cenyRobot) {
        TPozycjeRO& pozycje = k.getPozycje();
        if (p.Postep) p.Postep("Uaktualnianie cen robót"_cp, pozycje.GetCount());
        for (int i = 1; i <= pozycje.GetCount(); ++i) {
            auto* poz = static_cast<TPozycja*>(pozycje.PozycjaBaza(i));
            // An item with a second symbol keeps its works price but still counts as a step.
            if (poz->Symbol2().empty()) poz->getCena().PobierzCene(p.CennikRobot, p.CennikRobotSc);
            if (p.Krok) p.Krok();
        }
    }
    // Closed explicitly because the result is needed; the destructor would close the bracket but
    // drop it.
    return nawias.Zamknij();
}

}  // namespace lurax
