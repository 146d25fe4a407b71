// The calculation of the whole estimate: its top groups, the resource totals, the rounding
// of the sums, the split of works prices, lump sums, surcharge or discount, VAT, gross,
// the investor's materials and the overflow flags.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Przerwanie.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Wartosci.h"

#include "core/ext_Zaokr.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace lurax {
namespace {

constexpr int kOpcjaTabRozbicieCR = 12;

// Numbers the calculation run while it lasts (and lets it go whatever happens), so the
// variants' prices kept in one run are never taken in another. Runs of every estimate draw
// from one sequence: a variant never sees a number twice.
class TPrzebiegCen {
public:
    explicit TPrzebiegCen(std::uint64_t& nr) : fNr(nr), fPoprzedni(nr) { fNr = ++gOstatni; }
    ~TPrzebiegCen() { fNr = fPoprzedni; }
    TPrzebiegCen(const TPrzebiegCen&) = delete;
    TPrzebiegCen& operator=(const TPrzebiegCen&) = delete;

private:
    static inline std::atomic<std::uint64_t> gOstatni{0};
    std::uint64_t& fNr;
    std::uint64_t fPoprzedni;
};

// What a counted use adds to its resource's total: the item's quantity times the use's
// quantity with coefficient (worked out here unless the item's pricing did), rounded to
// the printout's places. Inline: an extended passed to a call goes through memory.
[[gnu::always_inline]] inline Extended WkladUzycia(const TPozycja& p, TPozSrodek& u, Extended q, bool bezZaokraglen,
                                                   int dokl) {
    if (p.PoliczonaJako != 1) u.LiczIlosc();
    Extended x = q * u.Wartosci().IloscWsp;
    if (!bezZaokraglen) ZaokraglijDoMiejsc(x, dokl);
    return x;
}

// A single amount held within the bound; true when it does not fit nine digits.
bool SprawdzKwote(Extended& x) {
    x = Ograniczona(x);
    return !MiesciSie(9, x);
}

}  // namespace

void SprawdzWartosci(TWartosci& w) {
    for (int i = 0; i < TWartosci::kPola; ++i) w.Kwota(i) = Ograniczona(w.Kwota(i));
    w.SprawdzZakres(8, 9, 9);
}

// Singles are used as the decimals they were entered as: every rate and coefficient stored as
// a 4-byte single goes back on its setter's decimal step before use (overhead rates 0.0001,
// the levels' purchase-cost and labour-surcharge rates and coefficients 0.001, the item
// coefficients 0.001), so a product that ends on half a grosz rounds the same way whichever
// of them carries the value.
Extended Stawka(Single s, Extended krok) { return ZaokraglonaDo(s, krok); }

// The levels hand out the stored single widened; narrowing it back is exact.
Extended StawkaPoziomow(const TPoziomyCen& p, int n) {
    return Stawka(static_cast<Single>(p.getStawka(n)), n == TPoziomyCen::kStawkaR ? 0.01L : 0.001L);
}

Extended WspPoziomow(const TPoziomyCen& p, int n) { return Stawka(static_cast<Single>(p.getWsp(n)), 0.001L); }

void TWermat2::Przelicz() {
    // The rounding level is the program's, changed without a notice to any estimate: a
    // calculation at another level redoes everything.
    if (fPoziomPoliczenia != PoziomZaokraglania) {
        for (int i = 1; i <= fGrupy->GetCount(); ++i) fGrupy->GrupaBaza(i)->KasujPoliczone(false);
        fPoliczony = false;
        // The errors name amounts and overflows of the values about to change.
        KasujBledy();
    }
    if (fPoliczony) return;
    TPrzebiegCen przebieg(fPrzebiegCen);
    fUzyciaRachunku.Przygotuj(*fSrodki);
    const TUstawieniaGrup ustawienia = UstawieniaGrup();
    const bool wszystkie = WszystkieGrupyOdNowa(ustawienia);
    fWartosci->Zeruj();
    PrzeliczGrupy(wszystkie);
    // The items that recalculated have already replaced their contributions.
    if (!fStan.SumyPelne) SumujSrodki();
    const bool rozbite = !fTrybPrzedmiar && LiczSumyKosztorysu();
    fPoziomPoliczenia = PoziomZaokraglania;
    fGrupyPrzeliczenia.OznaczRusztowania();
    fStan.GrupyPelne = true;
    fStan.Rozbite = rozbite;
    fStan.ZmianyPoza = ZmianyPozaGrupami();
    fStan.Ustawienia = ustawienia;
    fPoliczony = true;
    if (OnPoliczony) OnPoliczony(*this);
}

// Groups may keep their values only when every change since the last complete calculation
// went through a group (which marked it) and that calculation left no split works prices in
// the groups' records. Otherwise every group and every resource total is done afresh.
bool TWermat2::WszystkieGrupyOdNowa(const TUstawieniaGrup& ustawienia) {
    const bool wszystkie = !fStan.GrupyPelne || fStan.Rozbite || fStan.ZmianyPoza != ZmianyPozaGrupami() ||
                           !(fStan.Ustawienia == ustawienia);
    fStan.GrupyPelne = false;
    if (wszystkie || !SumySrodkowAktualne()) fStan.SumyPelne = false;
    return wszystkie;
}

// Every top group, or the groups marked since the last run; then the top groups' sums into
// the estimate's records.
void TWermat2::PrzeliczGrupy(bool wszystkie) {
    std::vector<TGrupa*> oznaczone = fGrupyPrzeliczenia.Wez();
    TGrupyRO& glowne = getGrupyGlowne();
    if (wszystkie) {
        if (!PrzeliczGlowneWCzesciach(*this, glowne)) {
            for (int i = 1; i <= glowne.GetCount(); ++i) {
                SprawdzPrzerwanie();
                glowne.Grupa(i)->Przelicz();
            }
        }
        fGrupyPrzeliczenia.Buduj(glowne, fPokolenieGlownych);
    } else {
        PrzeliczOznaczone(std::move(oznaczone));
    }
    fGrupyPrzeliczenia.DodajDo(*fWartosci);
}

// The estimate's records from the top groups' sums: rounded, the all-items and whole
// records, the works prices split or added, then the lump sums, net, VAT and gross. True
// when the works prices were split into the groups' records.
bool TWermat2::LiczSumyKosztorysu() {
    TWartosciKosztorys& w = *fWartosci;
    const bool bez = fBezZaokraglen;
    const bool pelne = PelneGrupy();
    const bool trad = JestTradycyjny();
    TWartosciX& zwykle = w.WartosciPozZwykle();
    TWartosciX& cr = w.WartosciPozCRupr();
    TWartosciX& dopR = w.WartosciDoplataR();
    TWartosciX& razem = w.WartosciPozRazem();
    TWartosciX& wszystkie = w.WartosciWszystkie();
    if (!bez) {
        zwykle.Zaokraglij(pelne);
        cr.Zaokraglij(pelne);
        dopR.Zaokraglij(pelne);
    }
    if (trad) {
        zwykle.Sumuj();
        dopR.Sumuj();
    }
    zwykle.Udzialy(w.RozbicieProcentowe());
    razem.Dodaj(zwykle);
    if (!bez) razem.Zaokraglij(pelne);
    if (trad) razem.Sumuj();
    wszystkie.Dodaj(zwykle);
    wszystkie.Dodaj(dopR);
    if (!bez) wszystkie.Zaokraglij(pelne);
    if (trad) wszystkie.Sumuj();
    bool rozbite = false;
    if (fParamWydruku->getOpcja(kOpcjaTabRozbicieCR) && Rozne(zwykle.Ogolem, 0)) {
        RozbijCeny();
        rozbite = true;
    } else {
        razem.Ogolem += cr.Ogolem;
        wszystkie.Ogolem += cr.Ogolem;
    }
    fJednOdnies->setWartosc(razem.Ogolem);
    LiczKoszt();
    SprawdzWartosci(zwykle);
    SprawdzWartosci(cr);
    SprawdzWartosci(razem);
    SprawdzWartosci(wszystkie);
    return rozbite;
}

// The groups marked since the last run, each with its subtree (a parent before its
// subgroups, so that each is done once), then the sums with subgroups of every group above
// them (the deepest first) and the kept sums of their top groups.
void TWermat2::PrzeliczOznaczone(std::vector<TGrupa*> oznaczone) {
    auto poziom = [](const TGrupa* g) {
        int n = 0;
        for (g = g->Nadrzedna(); g; g = g->Nadrzedna()) ++n;
        return n;
    };
    std::vector<std::pair<int, TGrupa*>> wg;
    wg.reserve(oznaczone.size());
    for (TGrupa* g : oznaczone) wg.emplace_back(poziom(g), g);
    std::stable_sort(wg.begin(), wg.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<int, TGrupa*>> nadrzedne;
    std::vector<TGrupa*> glowneZmienione;
    for (const auto& [p, g] : wg) {
        if (g->fPoliczona && !g->ZRusztowaniem()) continue;
        g->Przelicz();
        int n = p;
        TGrupa* glowna = g;
        for (TGrupa* a = g->Nadrzedna(); a; a = a->Nadrzedna()) {
            nadrzedne.emplace_back(--n, a);
            glowna = a;
        }
        glowneZmienione.push_back(glowna);
    }
    std::sort(nadrzedne.begin(), nadrzedne.end(), std::greater<>());
    nadrzedne.erase(std::unique(nadrzedne.begin(), nadrzedne.end()), nadrzedne.end());
    for (const auto& para : nadrzedne) {
        TGrupa* a = para.second;
        a->fPoliczona = false;
        a->LiczZPodgrupami();
        a->fPoliczona = true;
    }
    std::sort(glowneZmienione.begin(), glowneZmienione.end());
    glowneZmienione.erase(std::unique(glowneZmienione.begin(), glowneZmienione.end()), glowneZmienione.end());
    TGrupyRO& glowne = getGrupyGlowne();
    // Many top groups changed (or their list did): the tree afresh costs no more.
    const bool odNowa = !fGrupyPrzeliczenia.Aktualne(fPokolenieGlownych) ||
                        glowneZmienione.size() * 8 > static_cast<std::size_t>(glowne.GetCount());
    if (odNowa || !fGrupyPrzeliczenia.Popraw(glowne, glowneZmienione))
        fGrupyPrzeliczenia.Buduj(glowne, fPokolenieGlownych);
}

// Every group splits its own works-price total; then each group's record with subgroups and
// the estimate's record are rebuilt from those splits, children before parents (a parent
// stands before its subgroups in the list). The totals stay as they were, so the net is
// the same with the split or without it.
void TWermat2::RozbijCeny() {
    TWartosciKosztorys& w = *fWartosci;
    const bool trad = JestTradycyjny();
    for (int i = 1; i <= fGrupy->GetCount(); ++i) fGrupy->Grupa(i)->RozbijProcentowo(w.RozbicieProcentowe());
    for (int i = fGrupy->GetCount(); i >= 1; --i) {
        TGrupa& g = *fGrupy->Grupa(i);
        TWartosciX& cr = g.Wartosci().WartosciPozCRupr();
        cr.Zeruj();
        cr.Dodaj(g.WartosciPoz().WartosciPozCRupr());
        TGrupyRO& pod = g.getPodGrupy(0);
        for (int j = 1; j <= pod.GetCount(); ++j) cr.Dodaj(pod.Grupa(j)->Wartosci().WartosciPozCRupr());
        LiczRazem(g.Wartosci(), trad);
        TWartosciX& r = g.Wartosci().WartosciPozRazem();
        for (int j = 0; j < TWartosci::kPola - 1; ++j) r.Kwota(j) += cr.Kwota(j);
        SprawdzWartosci(cr);
        SprawdzWartosci(r);
    }
    TWartosciX& cr = w.WartosciPozCRupr();
    cr.Zeruj();
    TGrupyRO& glowne = getGrupyGlowne();
    for (int i = 1; i <= glowne.GetCount(); ++i) cr.Dodaj(glowne.Grupa(i)->Wartosci().WartosciPozCRupr());
    if (!fBezZaokraglen) cr.Zaokraglij(PelneGrupy());
    // The components were split to add up to each total; the total itself is what counts.
    w.WartosciPozRazem().Dodaj(cr);
    w.WartosciWszystkie().Dodaj(cr);
    if (trad) {
        const Extended razem = w.WartosciPozRazem().Ogolem, wszystkie = w.WartosciWszystkie().Ogolem;
        w.WartosciPozRazem().Sumuj();
        w.WartosciWszystkie().Sumuj();
        // A remainder of rounded components never moves a total.
        if (Rozne(razem, w.WartosciPozRazem().Ogolem)) w.WartosciPozRazem().Ogolem = razem;
        if (Rozne(wszystkie, w.WartosciWszystkie().Ogolem)) w.WartosciWszystkie().Ogolem = wszystkie;
    }
}

// Lump sums, surcharge, net, VAT, gross and the investor's materials.
void TWermat2::LiczKoszt() {
    TWartosciKosztorys& w = *fWartosci;
    const TPoziomyCen& p = getPoziomyCen();
    const bool bez = fBezZaokraglen;
    // A top group that carries an amount (its own or its subgroups') has it in its sums
    // already; the estimate's lump sum then stays out, so it is never counted twice.
    bool kwotaWGrupach[2] = {false, false};
    fWyboryRachunku.KwotyWGrupach(*this, kwotaWGrupach);
    w.WartoscKwotaKosztow = kwotaWGrupach[0] ? 0 : p.KwotaKosztow;
    w.WartoscKwotaZysku = kwotaWGrupach[1] ? 0 : p.KwotaZysku;
    const Extended d = StawkaPoziomow(p, TPoziomyCen::kStawkaDopl);
    const TOdCzego s = p.getOdCzegoDopl(3);
    Extended doplata = SumaOdCzego(w.WartosciWszystkie(), s, d);
    if (s & kOdKo) doplata += d * w.WartoscKwotaKosztow;
    if (s & kOdZ) doplata += d * w.WartoscKwotaZysku;
    if (!bez) ZaokraglijKwote(doplata, PelneGrupy());
    w.WartoscDoplaty = doplata;
    Extended netto = w.WartosciWszystkie().Ogolem + w.WartoscKwotaKosztow + w.WartoscKwotaZysku + doplata;
    Extended vat = netto * StawkaPoziomow(p, TPoziomyCen::kStawkaVAT);
    if (!bez) {
        ZaokraglijKwote(netto, PelneKosztorysu());
        ZaokraglijKwote(vat, PelneKosztorysu());
    }
    Extended brutto = netto + vat;
    if (!bez) ZaokraglijKwote(brutto, PelneKosztorysu());
    w.PrzekroczenieNetto = SprawdzKwote(netto);
    w.PrzekroczenieBrutto = SprawdzKwote(brutto);
    SprawdzKwote(vat);
    w.WartoscKosztNetto = netto;
    w.WartoscVAT = vat;
    w.WartoscKosztBrutto = brutto;
    Extended matInw = LiczMatInw();
    if (!bez) ZaokraglijKwote(matInw, PelneKosztorysu());
    SprawdzKwote(matInw);
    w.WartoscMatInw = matInw;
}

// Each counted use adds q x its quantity with coefficient (rounded to the printout's
// places) to its resource and to its variant of the estimate's side. A use counts when its
// item has uses and no own works price, and every item above it is composite or excavation.
void TWermat2::SumujSrodki(TGrupa* grupa) {
    const bool przedmiar = fTrybPrzedmiar;
    const bool t = JestT();
    // A stored LimitDokl above 9 is clamped to 9 places where it is applied (ZaokraglijDoMiejsc).
    const int dokl = fParamWydruku->getParametr(TParamWydruku::kLimitDokl);
    if (!grupa && SumujSrodkiWgNumerow(dokl)) return;
    for (int i = 1; i <= fSrodki->GetCount(); ++i) {
        TSrodek& s = *fSrodki->Srodek(i);
        s.IloscRazem = 0;
        if (przedmiar) continue;
        if (t)
            for (int j = 1; j <= s.CenyT().GetCount(); ++j) s.CenyT().GetItem(j)->Ilosc = 0;
        else
            for (int j = 1; j <= s.CenyI().GetCount(); ++j) s.CenyI().GetItem(j)->Ilosc = 0;
    }
    // The contributions start from nothing, so the walk below leaves each use's own.
    OznaczSumy(!grupa);
    auto wGrupie = [&](TGrupa& g) {
        const bool t = JestT();
        for (int i = 1; i <= g.Pozycje().GetCount(); ++i) {
            ZapowiedzKolejne(g.Pozycje(), i, t, true, true);
            DodajWklad(*g.Pozycje().GetItem(i), true, true, dokl);
        }
    };
    if (grupa) {
        // One group's totals are not the estimate's: the next calculation sums all afresh.
        wGrupie(*grupa);
        fStan.SumyPelne = false;
    } else {
        for (int i = 1; i <= fGrupy->GetCount(); ++i) wGrupie(*fGrupy->Grupa(i));
    }
}

namespace {

// What DodajWkladWgNumerow needs of the estimate, taken once for the walk.
struct TRachunekSum {
    bool T = false;
    bool BezZaokraglen = false;
    int Dokl = 0;
    std::uint32_t Pokolenie = 0;
};

// A use's contribution with the numbers it is summed under.
struct TWkladSumy {
    Extended Ilosc;
    std::int32_t Srodek, Cena;
};

// Works out the contribution of each use of the item and of its sub-items (kept in the use)
// and hands every contribution that is not 0 to dodaj(srodek, cena, x), in the order of the
// estimate's walk.
template <typename Dodaj>
void WkladyWgNumerow(TPozycja& p, bool liczona, const TRachunekSum& r, Dodaj& dodaj) {
    TPozSrodki& uzycia = p.Srodki();
    const int n = uzycia.GetCount();
    if (n > 0) {
        ZapowiedzSrodki(uzycia, r.T, true, false);
        const bool liczy = liczona && !p.getCena().Wlasna();
        const Extended q = p.IloscJedn;
        for (int i = 1; i <= n; ++i) {
            TPozSrodek& u = *uzycia.GetItem(i);
            const Extended x = liczy ? WkladUzycia(p, u, q, r.BezZaokraglen, r.Dokl) : 0;
            u.WkladIlosci = x;
            if (x == 0) continue;
            std::int32_t srodek = 0, cena = 0;
            u.NumeryRachunku(r.Pokolenie, r.T, srodek, cena);
            dodaj(srodek, cena, x);
        }
    }
    TPozycje& pod = p.PozycjeScal();
    const bool podLiczone = liczona && p.JestScalona();
    for (int i = 1; i <= pod.GetCount(); ++i) WkladyWgNumerow(*pod.GetItem(i), podLiczone, r, dodaj);
}

template <typename Dodaj>
void WkladyGrupy(TGrupa& grupa, const TRachunekSum& r, Dodaj& dodaj) {
    TPozycje& pozycje = grupa.Pozycje();
    for (int j = 1; j <= pozycje.GetCount(); ++j) {
        ZapowiedzKolejne(pozycje, j, r.T, true, false);
        WkladyWgNumerow(*pozycje.GetItem(j), true, r, dodaj);
    }
}

// A large estimate's contributions worked out on the kept threads, each part's in a list of
// its own; the lists are then added in the parts' order, which is the walk's, so that each
// sum gets the same additions in the same order as on one thread.
bool WkladyWCzesciach(TWermat2& k, const TRachunekSum& r) {
    const int czesci = CzesciGrup(k);
    if (czesci == 0) return false;
    std::vector<std::vector<TWkladSumy>> wklady(static_cast<size_t>(czesci));
    TGrupy& grupy = k.Grupy();
    const bool rozlozone = RozlozGrupy(k, czesci, [&](int c, int od, int doN) {
        std::vector<TWkladSumy>& lista = wklady[static_cast<size_t>(c)];
        auto dodaj = [&](std::int32_t srodek, std::int32_t cena, Extended x) { lista.push_back({x, srodek, cena}); };
        for (int i = od; i < doN; ++i) WkladyGrupy(*grupy.Grupa(i + 1), r, dodaj);
    });
    if (!rozlozone) return false;
    TUzyciaRachunku& sumy = k.UzyciaRachunku();
    const bool przedmiar = k.getTrybPrzedmiar();
    for (const std::vector<TWkladSumy>& lista : wklady) {
        for (const TWkladSumy& w : lista) {
            sumy.IloscSrodka(w.Srodek) += w.Ilosc;
            if (!przedmiar) sumy.IloscCeny(w.Cena) += w.Ilosc;
        }
    }
    return true;
}

}  // namespace

// The walk of SumujSrodki over every group's items, with each use's contribution added to
// the sums by number instead of to its resource and variant: the same additions in the
// same order, into two small arrays instead of thousands of scattered objects.
bool TWermat2::SumujSrodkiWgNumerow(int dokl) {
    const std::uint32_t pokolenie = fUzyciaRachunku.ZacznijSumy(*fSrodki);
    OznaczSumy(true);
    const TRachunekSum r{JestT(), fBezZaokraglen, dokl, pokolenie};
    if (!WkladyWCzesciach(*this, r)) {
        auto dodaj = [this](std::int32_t srodek, std::int32_t cena, Extended x) {
            fUzyciaRachunku.IloscSrodka(srodek) += x;
            if (!fTrybPrzedmiar) fUzyciaRachunku.IloscCeny(cena) += x;
        };
        for (int i = 1; i <= fGrupy->GetCount(); ++i) WkladyGrupy(*fGrupy->Grupa(i), r, dodaj);
    }
    if (fUzyciaRachunku.ZakonczSumy(*fSrodki, JestT(), fTrybPrzedmiar)) return true;
    fUzyciaRachunku.Zmiana();
    return false;
}

namespace {

// Adds the contributions the uses keep, in the order DodajWklad walks them.
void DodajZachowanyWklad(const TPozycja& p, bool t, bool przedmiar) {
    const TPozSrodki& uzycia = p.Srodki();
    for (int i = 1; i <= uzycia.GetCount(); ++i) {
        const TPozSrodek& u = *uzycia.GetItem(i);
        const Extended d = u.WkladIlosci;
        if (d == 0) continue;
        if (u.Srodek()) u.Srodek()->IloscRazem += d;
        if (przedmiar) continue;
        if (t && u.CenaT()) u.CenaT()->Ilosc += d;
        else if (!t && u.CenaI()) u.CenaI()->Ilosc += d;
    }
    const TPozycje& pod = p.PozycjeScal();
    for (int i = 1; i <= pod.GetCount(); ++i) DodajZachowanyWklad(*pod.GetItem(i), t, przedmiar);
}

void SrodkiPozycji(const TPozycja& p, std::vector<TSrodek*>& srodki) {
    const TPozSrodki& uzycia = p.Srodki();
    for (int i = 1; i <= uzycia.GetCount(); ++i)
        if (TSrodek* s = uzycia.GetItem(i)->Srodek()) srodki.push_back(s);
    const TPozycje& pod = p.PozycjeScal();
    for (int i = 1; i <= pod.GetCount(); ++i) SrodkiPozycji(*pod.GetItem(i), srodki);
}

}  // namespace

void TWermat2::SumujSrodkiGrupy(TGrupa& grupa, std::vector<TSrodek*>& srodki) {
    srodki.clear();
    for (int i = 1; i <= grupa.Pozycje().GetCount(); ++i) SrodkiPozycji(*grupa.Pozycje().GetItem(i), srodki);
    std::sort(srodki.begin(), srodki.end(), std::less<TSrodek*>());
    srodki.erase(std::unique(srodki.begin(), srodki.end()), srodki.end());
    const bool t = JestT();
    for (TSrodek* s : srodki) {
        s->IloscRazem = 0;
        if (fTrybPrzedmiar) continue;
        if (t)
            for (int j = 1; j <= s->CenyT().GetCount(); ++j) s->CenyT().GetItem(j)->Ilosc = 0;
        else
            for (int j = 1; j <= s->CenyI().GetCount(); ++j) s->CenyI().GetItem(j)->Ilosc = 0;
    }
    // A complete calculation left in every use the contribution the walk below would work
    // out again (the same product rounded the same way), unless something changed since:
    // a change clears fPoliczony, the settings of the sums can change without a notice.
    const bool zachowane = fPoliczony && fPoziomPoliczenia == PoziomZaokraglania &&
                           fStan.UstawieniaSum == UstawieniaSum() && fStan.SumyZmianyPoza == ZmianyPozaGrupami() &&
                           fStan.SumyPowiazania == fZmianyPowiazan;
    // As for SumujSrodki of one group: the next calculation sums all afresh.
    fStan.SumyPelne = false;
    const int dokl = fParamWydruku->getParametr(TParamWydruku::kLimitDokl);
    for (int i = 1; i <= grupa.Pozycje().GetCount(); ++i) {
        if (zachowane) DodajZachowanyWklad(*grupa.Pozycje().GetItem(i), t, fTrybPrzedmiar);
        else DodajWklad(*grupa.Pozycje().GetItem(i), true, true, dokl);
    }
}

void TWermat2::OznaczSumy(bool odNowa) {
    fStan.SumyPelne = true;
    fStan.SumyOdNowa = odNowa;
    fStan.SumyZmianyPoza = ZmianyPozaGrupami();
    fStan.SumyPowiazania = fZmianyPowiazan;
    fStan.UstawieniaSum = UstawieniaSum();
}

void TWermat2::SumujSrodkiJesliTrzeba() {
    if (!(fStan.SumyOdNowa && SumySrodkowAktualne())) SumujSrodki();
}

bool TWermat2::SumySrodkowAktualne() const {
    return fStan.SumyPelne && fStan.SumyZmianyPoza == ZmianyPozaGrupami() && fStan.SumyPowiazania == fZmianyPowiazan &&
           fStan.UstawieniaSum == UstawieniaSum();
}

TWermat2::TUstawieniaSum TWermat2::UstawieniaSum() const {
    return {fTypKosztorysu, fTrybPrzedmiar, fBezZaokraglen, fParamWydruku->getParametr(TParamWydruku::kLimitDokl)};
}

TWermat2::TUstawieniaGrup TWermat2::UstawieniaGrup() const {
    TUstawieniaGrup u;
    u.Sumy = UstawieniaSum();
    u.TypJednostek = fDokladnosc[0];
    u.DoklIlosci = fDokladnosc[1];
    u.DoklCeny = fDokladnosc[2];
    u.Okresy = fOkresyRozl->Aktywne();
    const TPoziomyCen& p = getPoziomyCen();
    u.KwotaKosztow = p.KwotaKosztow;
    u.KwotaZysku = p.KwotaZysku;
    u.StawkaDopR = p.getStawka(TPoziomyCen::kStawkaDopR);
    const TWermatNarzuty* zestawy[3] = {&fPoziomyCenI->NarzutyKo(), &fPoziomyCenT->NarzutyKo(),
                                        &fPoziomyCenT->NarzutyZysk()};
    for (int i = 0; i < 3; ++i) {
        const TWermatNarzuty& n = *zestawy[i];
        const Single stawki[5] = {n.StawkaOdR(), n.StawkaOdM(), n.StawkaOdKz(), n.StawkaOdS(), n.StawkaOdKo()};
        for (int j = 0; j < 5; ++j) u.Narzuty[static_cast<size_t>(i * 5 + j)] = stawki[j];
    }
    return u;
}

void TWermat2::PoprawSumySrodkow(TPozycja& p) {
    if (!SumySrodkowAktualne()) return;
    bool liczona = true;
    for (const TPozycja* n = p.Nadrzedna(); n && liczona; n = n->Nadrzedna()) liczona = n->JestScalona();
    DodajWklad(p, liczona, false, fParamWydruku->getParametr(TParamWydruku::kLimitDokl));
}

// Replaces the contributions of the item's uses, and of its sub-items' uses, by what they
// are now; `liczona` tells whether the item's uses count at all, `odNowa` that the totals
// were just cleared (the stored contributions are then void).
void TWermat2::DodajWklad(TPozycja& p, bool liczona, bool odNowa, int dokl) {
    TPozSrodki& uzycia = p.Srodki();
    const int n = uzycia.GetCount();
    if (n > 0) {
        const bool t = JestT();
        // After the item's calculation (not from nothing) its uses are at hand already, and
        // their resources and variants are met only for a contribution that changed: asked
        // for ahead, a run over every item that changes none would fetch them all for
        // nothing.
        ZapowiedzSrodki(uzycia, t, odNowa, odNowa);
        const bool liczy = liczona && !p.getCena().Wlasna();
        const Extended q = p.IloscJedn;
        for (int i = 1; i <= n; ++i) {
            TPozSrodek& u = *uzycia.GetItem(i);
            const Extended x = liczy ? WkladUzycia(p, u, q, fBezZaokraglen, dokl) : 0;
            const Extended d = odNowa ? x : x - u.WkladIlosci;
            u.WkladIlosci = x;
            if (d == 0) continue;
            if (!odNowa) fStan.SumyOdNowa = false;
            if (u.Srodek()) u.Srodek()->IloscRazem += d;
            if (fTrybPrzedmiar) continue;
            if (t && u.CenaT()) u.CenaT()->Ilosc += d;
            else if (!t && u.CenaI()) u.CenaI()->Ilosc += d;
        }
    }
    TPozycje& pod = p.PozycjeScal();
    const bool podLiczone = liczona && p.JestScalona();
    for (int i = 1; i <= pod.GetCount(); ++i) DodajWklad(*pod.GetItem(i), podLiczone, odNowa, dokl);
}

// Materials only: on the investor's side the variants marked as the investor's, on the
// contractor's side the variants whose purchase-cost mode makes them the investor's; each
// at its price with purchase costs and the levels' coefficient.
Extended TWermat2::LiczMatInw() const { return fWyboryRachunku.SumaMatInw(*this); }

}  // namespace lurax
