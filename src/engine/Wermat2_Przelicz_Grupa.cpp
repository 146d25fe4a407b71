// The calculation of one group: the sums of its own items, its overheads and the surcharge
// on labour, the sums with its subgroups, and the split of its works-price total into
// components for the summary table.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Wartosci.h"

#include "core/ext_Zaokr.h"

#include <cmath>

namespace lurax {

void TGrupa::Przelicz() {
    const bool przedmiar = fKosztorys.getTrybPrzedmiar();
    fPoliczona = false;
    fZRusztowaniem = false;
    fWartosciPoz->Zeruj();
    const bool t = fKosztorys.JestT();
    for (int i = 1; i <= fPozycje->GetCount(); ++i) {
        TPozycja* p = fPozycje->GetItem(i);
        // The items are priced from the run's table of variants: their resources and
        // variants are not asked for.
        ZapowiedzKolejne(*fPozycje, i, t, false, false);
        p->Przelicz();
        fWartosciPoz->DodajPozycje(*p);
        fZRusztowaniem = fZRusztowaniem || p->JestRusztowaniem();
    }
    if (!przedmiar) LiczNarzuty();
    // Subgroups inherit the overhead sets: a changed group redoes its whole subtree.
    TGrupyRO& pod = getPodGrupy(0);
    for (int i = 1; i <= pod.GetCount(); ++i) pod.Grupa(i)->Przelicz();
    LiczZPodgrupami();
    fPoliczona = true;
    // A scaffolding item's quantity follows the labour hours of items in other groups,
    // which do not tell its group: the next calculation looks at the group again.
    if (fZRusztowaniem) fKosztorys.GrupyPrzeliczenia().ZRusztowaniem(*this);
}

// The sums with subgroups from the group's own sums and its subgroups' current values.
void TGrupa::LiczZPodgrupami() {
    fWartosci->Zeruj();
    fWartosci->Kopiuj(*fWartosciPoz);
    TGrupyRO& pod = getPodGrupy(0);
    for (int i = 1; i <= pod.GetCount(); ++i) fWartosci->DodajGrupe(*pod.Grupa(i));
    if (!fKosztorys.getTrybPrzedmiar()) {
        const bool trad = fKosztorys.JestTradycyjny();
        LiczRazem(*fWartosciPoz, trad);
        LiczRazem(*fWartosci, trad);
        fJednOdnies->setWartosc(fWartosci->WartosciPozRazem().Ogolem);
    }
}

// Indirect costs and profit of the group's own items: a lump sum in the price levels makes
// the group's own amount stand in for the rates; otherwise the traditional kinds charge the
// group's rates on its sum, the other kinds keep what their items charged.
void TGrupa::LiczNarzuty() {
    TWermat2& k = fKosztorys;
    const bool bez = k.getBezZaokraglen();
    const bool pelne = PelneGrupy();
    const bool trad = k.JestTradycyjny();
    TPoziomyCen& p = k.getPoziomyCen();
    const bool kwotaK = Rozne(p.KwotaKosztow, 0);
    const bool kwotaZ = Rozne(p.KwotaZysku, 0);
    TWartosciX& z = fWartosciPoz->WartosciPozZwykle();
    TWartosciX& d = fWartosciPoz->WartosciDoplataR();
    if (!bez) {
        z.Zaokraglij(pelne);
        fWartosciPoz->WartosciPozCRupr().Zaokraglij(pelne);
        d.Zaokraglij(pelne);
    }
    if (kwotaK) z.KosztyOgolne = fKwKoszt;
    else if (trad) z.KosztyOgolne = getNarzuty(1).Kwota(z);
    if (kwotaZ) z.Zysk = fKwZysku;
    else if (trad) z.Zysk = getNarzuty(2).Kwota(z);
    if (!bez) z.Zaokraglij(pelne);
    if (trad || kwotaK || kwotaZ) z.Sumuj();
    if (k.JestT()) {
        d.Robocizna = StawkaPoziomow(p, TPoziomyCen::kStawkaDopR) * z.Robocizna;
        d.KosztyOgolne = kwotaK ? 0 : getNarzuty(1).Kwota(d);
        d.Zysk = kwotaZ ? 0 : getNarzuty(2).Kwota(d);
        if (!bez) d.Zaokraglij(pelne);
        d.Sumuj();
    }
    SprawdzWartosci(z);
    SprawdzWartosci(fWartosciPoz->WartosciPozCRupr());
    SprawdzWartosci(d);
}

// The works-price total keeps its value (and its indirect-cost and profit shares, lump sums
// or not): the split only shows what the total consists of. The all-items record is built
// afresh, so a group split again without being recalculated does not count twice.
void TGrupa::RozbijProcentowo(const TWartosci& udzialy) {
    TWartosciX& c = fWartosciPoz->WartosciPozCRupr();
    RozbijKwote(c, udzialy, !fKosztorys.getBezZaokraglen(), PelneGrupy() ? 1.0L : 0.01L);
    LiczRazem(*fWartosciPoz, fKosztorys.JestTradycyjny());
    TWartosciX& r = fWartosciPoz->WartosciPozRazem();
    for (int i = 0; i < TWartosci::kPola - 1; ++i) r.Kwota(i) += c.Kwota(i);
    SprawdzWartosci(c);
    SprawdzWartosci(r);
}

void LiczRazem(TWartosciGrupa& w, bool tradycyjny) {
    TWartosciX& r = w.WartosciPozRazem();
    r.Zeruj();
    r.Dodaj(w.WartosciPozZwykle());
    if (tradycyjny) r.Sumuj();
    r.Ogolem += w.WartosciPozCRupr().Ogolem;
    SprawdzWartosci(r);
}

void RozbijKwote(TWartosci& c, const TWartosci& udzialy, bool zaokraglaj, Extended krok) {
    const Extended t = c.Ogolem;
    Extended suma = 0;
    int najwiekszy = 0;
    for (int i = 0; i < TWartosci::kPola - 1; ++i) {
        Extended x = t * udzialy.Kwota(i);
        if (zaokraglaj) ZaokraglijDo(x, krok);
        c.Kwota(i) = x;
        suma += x;
        if (std::fabs(x) > std::fabs(c.Kwota(najwiekszy))) najwiekszy = i;
    }
    Extended& reszta = c.Kwota(najwiekszy);
    reszta += t - suma;
    if (zaokraglaj) ZaokraglijDo(reszta, krok);
    c.Ogolem = t;
}

}  // namespace lurax
