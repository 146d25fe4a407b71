// Turning the ATH records into a new estimate: title, kind, rates, the group tree (nesting
// beyond five levels folded), items of the three kinds, resource uses with their prices,
// auxiliary materials, repeated uses merged, scaffolding links and measurement lines. What
// cannot be carried over goes to the message list.
#include "exchange/ath/uKosztorysATH.h"
#include "exchange/ath/uKosztorysATH_Czytnik.h"
#include "exchange/ath/uKosztorysATH_Import.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Obiekty_Ruszt.h"
#include "engine/Wermat2_Pula.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Wartosci.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <unordered_map>

namespace lurax {
namespace {

constexpr int kGlebokosc = 5;

// Empties the estimate when its scope is left by an exception, after the change bracket
// declared inside it has closed: no half-imported estimate can be saved.
class TCzyscPrzyBledzie {
public:
    explicit TCzyscPrzyBledzie(TWermat2& k) : fK(k), fWyjatki(std::uncaught_exceptions()) {}
    ~TCzyscPrzyBledzie() {
        if (std::uncaught_exceptions() <= fWyjatki) return;
        try {
            fK.Clear();
        } catch (...) {
            // The original error is what the caller must see.
        }
    }
    TCzyscPrzyBledzie(const TCzyscPrzyBledzie&) = delete;
    TCzyscPrzyBledzie& operator=(const TCzyscPrzyBledzie&) = delete;

private:
    TWermat2& fK;
    int fWyjatki;
};

}  // namespace

namespace {

bool JestKjs(const TAthRMS& r) { return r.Typ == kAthS && r.KodJM == "020" && r.KosztJednorazowy; }

// The unit in which the quantity q per unit `jm` is one: 0.01 per m3 is once per 100 m3.
std::string JednostkaNormy(const std::string& jm, Extended q) {
    const std::string podstawa = JednostkaPodstawowa(jm);
    for (int i = 1; i <= kLiczbaJednostek; ++i) {
        const std::string kod = Jednostka(i).Kod;
        if (kod == jm || JednostkaPodstawowa(kod) != podstawa) continue;
        if (std::fabs(PrzeliczCene(kod, jm, 1) - q) <= 1e-9L * q) return kod;
    }
    return {};
}

// The record's one-off costs as the estimate keeps them: the file's first transport covers
// its own distance, the estimate's 10 km; the further rate is per 5 km, the file's per km.
TSrKjs::TKwoty KwotyKjs(const TAthRMS& r) {
    return {r.KosztMontazu, r.KosztZaladunku,
            r.Odleglosc != 0 ? r.KosztTransportu * 10 / r.Odleglosc : r.KosztTransportu, r.KosztKm * 5};
}

int OdlegloscKjs(const TAthRMS& r) { return r.Odleglosc > 0 ? static_cast<int>(std::lround(r.Odleglosc)) : 0; }

// What per unit `jm` makes one unit `jmNormy` (0.01 per m is once per 100 m). Units that do
// not convert into each other take the norms as they are, as the calculation does.
Extended NormaJednostki(const std::string& jmNormy, const std::string& jm) {
    try {
        return PrzeliczJednostke(jmNormy, jm, true, 1);
    } catch (const EJednosError&) {
        return 1;
    }
}

}  // namespace

void TPlikATH::TImport::Komunikat(const TPozycja& p, const std::string& tekst) {
    char nr[16];
    std::snprintf(nr, sizeof nr, "%3d", static_cast<int>(p.Numer()));
    f.Komunikaty.push_back(FormatujATH("gr:%s poz:%s - %s", {p.Grupa().Symbol(), nr, tekst}));
}

void TPlikATH::TImport::Naglowek() {
    TNazwyKoszt& n = k.Nazwy();
    n.setPodzialBudObRR(false);
    std::string nazwa = f.NazwaKosztorysu.empty() ? f.TekstyTytulu[6] : f.NazwaKosztorysu;
    if (nazwa.empty()) nazwa = f.NazwaPliku;
    n.setPole(1, nazwa);
    static constexpr int kPola[kTekstowTytulu - 1] = {7, 9, 10, 12, 13, 15, 2, 5, 4};
    for (int i = 0; i < kTekstowTytulu - 1; ++i) n.setPole(kPola[i], f.TekstyTytulu[i]);
    if (!f.Obiekt.empty()) n.setPole(3, f.Obiekt);
    n.setCPVsymbol(f.CPVSymbol);
    n.setCPVnazwa(f.CPVNazwa);
    if (f.PodzialOpisu) n.setPodzialBudObRR(true);
    // The estimator's name is kept in the internal letter code, as the export reads it.
    k.ParamWydruku().setTekst(3, NaKodWewn(f.TekstyTytulu[kTekstowTytulu - 1]));
    k.setOfertowy(!f.Inwestorski);
    // A contractor's kind named by this program's file (traditional, without purchase costs).
    const int rodzaj = f.RodzajKosztorysu;
    if (!f.Inwestorski && rodzaj >= TWermat2::kTradycyjny && rodzaj <= TWermat2::kOfertowyBezKZ &&
        rodzaj != TWermat2::kInwestorski)
        k.setTypKosztorysu(static_cast<std::uint8_t>(rodzaj));
    k.Wartosci().athWartosc = f.Wartosc;
    k.Wartosci().athZMatInw = f.BezMatInw;
    k.setTrybPrzedmiar(f.BezWartosci);
    k.setFlagi(TWermat2::kFlagaATH, true);
    // A file of another program is taken without rounding, as its figures were made; this
    // program's file says how the estimate rounded them.
    k.setBezZaokraglen(f.BezZaokraglen != 0);
    k.setTypJednostek(static_cast<std::uint8_t>(f.TypJednostek >= 0 ? f.TypJednostek : 1));
    if (f.DokladnoscIlosci >= 0) {
        k.setDokladnosc(1, static_cast<std::uint8_t>(f.DokladnoscIlosci));
        k.setDokladnosc(2, static_cast<std::uint8_t>(f.DokladnoscCen));
    }
}

void TPlikATH::TImport::Stawki() {
    if (f.BezWartosci) return;
    TPoziomyCen& p = k.getPoziomyCen();
    p.setStan(TPoziomyCen::kBylyUstalone, true);
    p.setStawka(TPoziomyCen::kStawkaR, f.Stawki[kStawkaR]);
    p.setStawka(TPoziomyCen::kStawkaKz, f.MaStawkeKzPoziomow ? f.StawkaKzPoziomow : f.Stawki[kStawkaKz]);
    for (int i = 0; i < 3; ++i)
        if (f.WspPoziomow[i] != 1) p.setWsp(i + 1, f.WspPoziomow[i]);
    // The exact base sets where this program wrote them beside the NORMA lines.
    auto baza = [&](int i) {
        return static_cast<std::uint8_t>(f.BazyDokladne[i] >= 0 ? f.BazyDokladne[i] : f.OdCzego[i]);
    };
    p.NarzutyKo().setStawka(f.Stawki[kStawkaKo]);
    p.NarzutyKo().setOdCzego(baza(kBazaKo));
    p.NarzutyZysk().setStawka(f.Stawki[kStawkaZ]);
    p.NarzutyZysk().setOdCzego(baza(kBazaZ));
    p.setStawka(TPoziomyCen::kStawkaDopl, f.Stawki[kStawkaDopl]);
    p.setOdCzegoDopl(3, baza(kBazaDopl));
    p.setStawka(TPoziomyCen::kStawkaVAT, f.Stawki[kStawkaVAT]);
    if (k.JestT()) k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaDopR, f.Stawki[kStawkaDopR]);
    p.KwotaKosztow = f.KwotaKosztow;
    p.KwotaZysku = f.KwotaZysku;
    if (f.VATzwolniony) {
        p.VATzwolniony = true;
        p.setStawka(TPoziomyCen::kStawkaVAT, f.StawkaVATzwolniona);
    }
}

void TPlikATH::TImport::Grupy() {
    fGrupy.reserve(f.Grupy.size());
    for (const auto& r : f.Grupy) {
        TGrupa* g = k.Grupy().DodajNowa();
        fGrupy.push_back(g);
        g->setSymbol("0");
        g->setNazwa(NaKodWewn(r->Nazwa));
        // Before the nesting: no group has a parent yet whose amount this one would clear.
        if (!f.BezWartosci) {
            if (r->KwotaKosztow != 0) g->setKwKoszt(r->KwotaKosztow);
            if (r->KwotaZysku != 0) g->setKwZysku(r->KwotaZysku);
        }
    }
}

// A one-off cost counts once per norm unit, and a file gives quantities per unit of the
// item: an item whose one-off cost has 0.01 per m3 had its norms per 100 m3, and gets that
// norm unit back, its other norms converted to it.
// The same walk over the inputs counts each file resource's uses (see TCeny::Uzyc): a
// walk of its own read every input record once more.
void TPlikATH::TImport::JednostkiNorm() {
    RodzajeZasobow();
    fNormaKjs.assign(f.Pozycje.size(), 0);
    fJmNormy.assign(f.Pozycje.size(), {});
    std::vector<bool> zbadana(f.Pozycje.size(), false);
    // This program's file names the norm unit where it is not the item's: nothing to guess.
    for (std::size_t i = 0; i < f.Pozycje.size(); ++i) {
        const TAthPoz& rp = *f.Pozycje[i];
        if (rp.Rodzaj != TAthPoz::kPozycja || rp.KodJMNormy.empty()) continue;
        fNormaKjs[i] = NormaJednostki(rp.KodJMNormy, rp.KodJM);
        fJmNormy[i] = rp.KodJMNormy;
        zbadana[i] = true;
    }
    for (const TAthNaklad& n : f.Naklady) {
        if (n.Pomocniczy != TAthNaklad::kZwykly || n.Zasob < 0) continue;
        TCeny& c = fCeny[static_cast<std::size_t>(n.Zasob)];
        ++c.Uzyc;
        if (zbadana[n.Pozycja]) continue;
        const TAthPoz& rp = *f.Pozycje[n.Pozycja];
        if (rp.Rodzaj != TAthPoz::kPozycja || c.Rodzaj != kRodzajKjs) continue;
        zbadana[n.Pozycja] = true;
        if (!(n.Ilosc > 0)) continue;
        if (std::fabs(n.Ilosc - 1) <= 1e-12L) {
            fNormaKjs[n.Pozycja] = 1;
            continue;
        }
        std::string jm = JednostkaNormy(rp.KodJM, n.Ilosc);
        if (jm.empty()) continue;
        fNormaKjs[n.Pozycja] = n.Ilosc;
        fJmNormy[n.Pozycja] = std::move(jm);
    }
}

void TPlikATH::TImport::Pozycje() {
    fPozycje.reserve(f.Pozycje.size());
    for (std::size_t i = 0; i < f.Pozycje.size(); ++i) {
        const TAthPoz& r = *f.Pozycje[i];
        TPozycja* p = k.Grupy().Grupa(r.Grupa + 1)->Pozycje().DodajNowa();
        fPozycje.push_back(p);
        Pozycja(r, *p, static_cast<int>(i));
    }
}

void TPlikATH::TImport::Pozycja(const TAthPoz& r, TPozycja& p, int i) {
    p.setNumer((i + 1) * fKrokPoz);
    p.setNazwa(NaKodWewn(r.Nazwa));
    for (int j = 0; j < 3; ++j) p.WspRMS().setWsp(j + 1, r.Wsp[j]);
    switch (r.Rodzaj) {
        case TAthPoz::kPozycja:
            p.setTyp(kTypNorma);
            p.setSymbol(r.SymbolWlasny);
            p.setSymbol2(NaKodWewn(r.Podstawa));
            p.setSJMnor(fJmNormy[static_cast<std::size_t>(i)].empty() ? r.KodJM
                                                                      : fJmNormy[static_cast<std::size_t>(i)]);
            if (!r.KodJMWlasny.empty() && JednostkaPodstawowa(r.KodJMWlasny) == JednostkaPodstawowa(r.KodJM)) {
                p.setSJM(r.KodJMWlasny);
                p.UstawIlosc(r.KodJMWlasny, true, r.IloscWlasna);
            } else {
                p.setSJM(r.KodJM);
                p.UstawIlosc(r.KodJM, true, r.Ilosc);
            }
            if (r.KorektaNormy != 1) p.WspRMS().DodajWspRMS(r.KorektaNormy);
            CenaPozycji(r, p);
            break;
        case TAthPoz::kRusztowanie:
            p.setTyp(kTypSprzet);
            p.setSymbol("48000");
            p.setSJMnor("148");
            p.setSJM("148");
            break;
        default: p.setIloscNor(r.Kursy); break;
    }
}

// The works price in the state this program's file names (key cr); otherwise a fixed price
// is the file's unit price as the estimate's own, exact.
void TPlikATH::TImport::CenaPozycji(const TAthPoz& r, TPozycja& p) {
    TPozCena& c = p.getCena();
    if (r.StanCeny == TAthPoz::kCenaNieznana) {
        if (!r.CenaStala) return;
        c.setAktywna(true);
        c.setCenaDokladna(r.CenaJedn);
        return;
    }
    // The price is per unit of the item, the estimate's per norm unit.
    const Extended cena = p.SJMnor() == r.KodJM ? r.CenaPozycji : PrzeliczCene(r.KodJM, p.SJMnor(), r.CenaPozycji);
    if (r.StanCeny == TAthPoz::kCenaNieaktywna && Rowne(cena, 0)) return;
    c.setCenaDokladna(cena);
    if (r.StanCeny == TAthPoz::kCenaAktywna) c.setWlasna(false);
    else if (r.StanCeny == TAthPoz::kCenaNieaktywna) c.setAktywna(false);
}

void TPlikATH::TImport::Zagniezdzenie() {
    TGrupa* ostatnie[kGlebokosc + 1] = {};
    bool zaGleboko = false;
    for (std::size_t i = 0; i < f.Grupy.size(); ++i) {
        const int n = f.Grupy[i]->Poziom;
        TGrupa* g = k.Grupy().Grupa(static_cast<int>(i) + 1);
        g->setNadrzedna(n <= 1 ? nullptr : ostatnie[std::min(n - 1, kGlebokosc)]);
        if (n >= 1 && n <= kGlebokosc) ostatnie[n] = g;
        else if (n > kGlebokosc) zaGleboko = true;
    }
    k.Grupy().KasujPozycje();
    if (zaGleboko) {
        f.Komunikaty.push_back(FormatujATH("Podgrupy powyżej %d. poziomu zagnieżdżenia umieszczono na poziomie %d."_cpv,
                                           {std::to_string(kGlebokosc), std::to_string(kGlebokosc)}));
        for (int i = k.Grupy().GetCount() - 1; i >= 1; --i) {
            TGrupa* g = k.Grupy().Grupa(i);
            if (g->getPoziom() != kGlebokosc || g->Pozycje().GetCount() > 0) continue;
            TGrupa* nast = k.Grupy().Grupa(i + 1);
            // Only names the file gave: a level it skipped has none, and the placeholder of a
            // nameless group is no part of the name.
            const std::string wyzsza = g->BrakNazwy() ? std::string() : g->getNazwa();
            const std::string nizsza = nast->BrakNazwy() ? std::string() : nast->getNazwa();
            nast->setNazwa(wyzsza.empty() || nizsza.empty() ? wyzsza + nizsza : wyzsza + "\r\n" + nizsza);
            std::replace(fGrupy.begin(), fGrupy.end(), g, static_cast<TGrupa*>(nullptr));
            k.Grupy().UsunZostawPodgrupy(i);
        }
    }
    // Every group came without a symbol: the siblings are numbered 1, 2, 3... in list order,
    // as the model would number each new one after those before it (which, asked group by
    // group, walks all the siblings for each).
    std::unordered_map<const TGrupa*, int> numery;
    numery.reserve(static_cast<std::size_t>(k.Grupy().GetCount()));
    for (int i = 1; i <= k.Grupy().GetCount(); ++i) {
        TGrupa* g = k.Grupy().Grupa(i);
        g->setSymbol(std::to_string(++numery[g->Nadrzedna()]));
    }
}

void TPlikATH::TImport::RodzajeZasobow() {
    fCeny.resize(f.Zasoby.size());
    fNrSrodka.resize(f.Zasoby.size());
    // A file lists the price variants of a resource one after another: only where the kind,
    // unit or name changes is the name converted and looked up (a key built and looked up for
    // each of 75 000 file resources was a cache miss or two each at 50 000 items).
    std::unordered_map<std::string, std::int32_t> wgNazwy;
    const TAthRMS* poprzedni = nullptr;
    for (std::size_t i = 0; i < f.Zasoby.size(); ++i) {
        const TAthRMS& r = *f.Zasoby[i];
        if (poprzedni && r.Typ == poprzedni->Typ && r.KodJM == poprzedni->KodJM && r.Nazwa == poprzedni->Nazwa) {
            fNrSrodka[i] = fNrSrodka[i - 1];
        } else {
            std::string klucz = std::string(1, static_cast<char>(r.Typ)) + r.KodJM + '\t' + NaKodWewn(r.Nazwa);
            fNrSrodka[i] =
                wgNazwy.try_emplace(std::move(klucz), static_cast<std::int32_t>(wgNazwy.size())).first->second;
        }
        poprzedni = &r;
        std::uint8_t& rodzaj = fCeny[i].Rodzaj;
        if (r.Typ == kAthNieznany) rodzaj = kRodzajNieznany;
        else if (JestKjs(r)) rodzaj = kRodzajKjs;
        else if (r.Typ == kAthS && r.KodJM == "020") rodzaj = kRodzajWSztukach;
    }
    fSrodki.assign(wgNazwy.size(), nullptr);
}

void TPlikATH::TImport::Naklady() {
    for (const TAthNaklad& n : f.Naklady) Naklad(n);
}

// Only the first auxiliary input of an item is taken: an item has one rate of auxiliary
// materials.
void TPlikATH::TImport::NakladPomocniczy(const TAthNaklad& n, TPozycja& p) {
    if (n.Zasob < 0) {
        Komunikat(p, "Pominięto nieznany rodzaj nakładów pomocniczych"_cp);
    } else if (p.MaterPom().Typ() != TMaterPom::kBrak) {
        std::string opis;
        OpisTypuMaterPom(p.MaterPom().Typ(), opis);
        Komunikat(p, "Pominięto kolejne nakłady pomocnicze (poza pierwszym: "_cp + opis + ")");
    } else {
        p.MaterPom().setTyp(n.Pomocniczy);
        p.MaterPom().setStawka(n.Ilosc * 0.01L);
    }
}

// Transport and scaffolding items take their inputs through the model, which prices them
// itself: the prices kept for the file's resources no longer hold.
void TPlikATH::TImport::NakladModelu(const TAthNaklad& n, const TAthRMS& r, TPozycja& p) {
    fPrzezModel = true;
    ++fPokolenieCen;
    const TAthPoz& rp = *f.Pozycje[n.Pozycja];
    if (rp.Rodzaj == TAthPoz::kTransport) {
        Transport(rp, r, p);
        return;
    }
    p.Srodki().DodajSrodek(kTypSprzet, p.Symbol(), 0, true, false, r.CenaI, 0, r.RodzajCenyT, false, r.CenaT, true, 1,
                           "148", NaKodWewn(r.Nazwa));
}

void TPlikATH::TImport::Naklad(const TAthNaklad& n) {
    TPozycja& p = *fPozycje[n.Pozycja];
    if (n.Pomocniczy != TAthNaklad::kZwykly) return NakladPomocniczy(n, p);
    if (n.Zasob < 0) {
        Komunikat(p, "Pominięto nieprawidłowy środek"_cp);
        return;
    }
    const TAthRMS& r = *f.Zasoby[n.Zasob];
    const std::uint8_t rodzaj = fCeny[static_cast<std::size_t>(n.Zasob)].Rodzaj;
    if (rodzaj == kRodzajNieznany) {
        Komunikat(p, "Pominięto nieznany rodzaj środka ("_cp + r.Nazwa + ")");
        return;
    }
    const TAthPoz& rp = *f.Pozycje[n.Pozycja];
    if (rp.Rodzaj == TAthPoz::kTransport || rp.Rodzaj == TAthPoz::kRusztowanie) return NakladModelu(n, r, p);
    TPozSrodki& uzycia = p.Srodki();
    const Extended normaKjs = fNormaKjs[static_cast<std::size_t>(n.Pozycja)];
    // The file's quantities are per unit of the item; the norms are per norm unit.
    const Extended czynnik = normaKjs > 0 ? 1 / normaKjs : 1;
    if (rodzaj == kRodzajKjs) {
        const int km = OdlegloscKjs(r);
        if (normaKjs > 0 && std::fabs(n.Ilosc - normaKjs) <= 1e-9L * normaKjs) {
            const TCeny& c = Ceny(n.Zasob, r);
            uzycia.Dodaj(*c.Srodek, *c.T, *c.I, km);
            return;
        }
        // A share of a one-off cost that no norm unit makes whole: its cost as a price.
        Komunikat(p, "Koszt jednorazowy ("_cp + r.Nazwa + ") przyjęto jako sprzęt w jednostce \"10 szt\""_cp);
        WDziesiatkach(n, r, TSrKjs::Koszt(KwotyKjs(r), km), n.Ilosc * czynnik);
        return;
    }
    if (rodzaj == kRodzajWSztukach) {
        // Equipment counted in pieces without one-off costs stays equipment; in pieces it
        // would become a one-off cost, whose price the estimate takes from elsewhere.
        Komunikat(p, "Sprzęt liczony w sztukach ("_cp + r.Nazwa + ") przyjęto w jednostce \"10 szt\""_cp);
        WDziesiatkach(n, r, f.Inwestorski ? r.CenaI : r.CenaT, n.Ilosc * czynnik);
        return;
    }
    Zwykly(n, r, n.Ilosc * czynnik);
}

// As the model's DodajSrodek, with the resource found once per file resource: every
// resource of a file shares its kind's default symbol, and the model's look-up by symbol
// would walk all of them for each input and for each new resource.
void TPlikATH::TImport::Zwykly(const TAthNaklad& n, const TAthRMS& r, Extended ilosc) {
    TPozycja& p = *fPozycje[n.Pozycja];
    const TCeny& c = Ceny(n.Zasob, r);
    TPozSrodek* u = p.Srodki().Dodaj(*c.Srodek, *c.T, *c.I, ilosc);
    if (!n.LiczPomocnicze) u->setLiczMaterPom(false);
}

// Equipment in tens of pieces: a tenth of the quantity at ten times the price.
void TPlikATH::TImport::WDziesiatkach(const TAthNaklad& n, const TAthRMS& r, Extended cena, Extended ilosc) {
    TPozycja& p = *fPozycje[n.Pozycja];
    TSrodek*& s = fWDziesiatkach[n.Zasob];
    if (!s) {
        auto nowy = std::make_unique<TSrodek>(k);
        nowy->Ustaw(kTypSprzet, r.SymbolDomyslny, "021", NaKodWewn(r.Nazwa));
        s = nowy.get();
        k.Srodki().Add(nowy.release());
    }
    TSrCenaT& t = *s->CenyT().ZnajdzLubDodaj(false, 0, 0, f.Inwestorski ? 0 : cena * 10);
    TSrCenaI& i = *s->CenyI().ZnajdzLubDodaj(false, true, 0, f.Inwestorski ? cena * 10 : 0);
    p.Srodki().Dodaj(*s, t, i, ilosc / 10);
}

const TPlikATH::TImport::TCeny& TPlikATH::TImport::Ceny(std::int32_t zasob, const TAthRMS& r) {
    TCeny& c = fCeny[static_cast<std::size_t>(zasob)];
    if (c.Pokolenie == fPokolenieCen) return c;
    const bool pierwszy = c.Pokolenie < 0;
    c.Srodek = &Srodek(zasob, r);
    c.T = &WariantT(*c.Srodek, r);
    c.I = &WariantI(*c.Srodek, r);
    c.Pokolenie = fPokolenieCen;
    if (pierwszy) {
        // File resources of one kind, unit and name share a resource (and often a variant):
        // a list already in use grows at least twofold, never to an exact size each time.
        for (TPozycjeRO* l : {&c.Srodek->Pozycje(), &c.T->Pozycje(), &c.I->Pozycje()})
            l->Rezerwuj(std::max(l->GetCount() + c.Uzyc, 2 * l->GetCount()));
    }
    return c;
}

namespace {

Extended Do(Extended x, Extended krok) {
    ZaokraglijDo(x, krok);
    return x;
}

// What a price variant is, as merging compares it: found exactly, or added. A search of
// the model's own would take a variant of another mode or investor flag at the same price.
struct TWariant {
    bool Zamrozona = false;
    std::uint8_t WM = 0;
    bool WliczoneKZ = true, MatInw = false;
    Extended Stawka = 0, Cena = 0;
};

template <typename Lista, typename Rowny>
auto* SzukajWariantu(const Lista& lista, Rowny rowny) {
    for (int i = 1; i <= lista.GetCount(); ++i)
        if (rowny(*lista.GetItem(i))) return lista.GetItem(i);
    return static_cast<decltype(lista.GetItem(1))>(nullptr);
}

TSrCenaT& WariantT(TSrodek& s, const TWariant& w) {
    const bool mat = (s.Typ() & 0x7F) == kTypMaterial;
    const std::uint8_t wm = mat && w.WM <= 4 ? w.WM : 0;
    const Extended stawka = mat && w.Stawka > 0 ? Do(w.Stawka, 0.00001L) : 0, cena = Do(w.Cena, 0.01L);
    if (TSrCenaT* v = SzukajWariantu(s.CenyT(), [&](const TSrCenaT& v) {
            return Rowne(v.Cena(), cena) && Rowne(v.Stawka(), stawka) && v.Zamrozona() == w.Zamrozona && v.WM() == wm;
        }))
        return *v;
    TSrCenaT* v = s.CenyT().ZnajdzLubDodaj(w.Zamrozona, wm == 0 ? 5 : wm, stawka, cena);
    if (v->WM() != wm || Rozne(v->Stawka(), stawka)) {
        // Found with another mode (mode 0 matches any): a variant of its own.
        auto nowy = std::make_unique<TSrCenaT>(&s);
        v = nowy.get();
        s.CenyT().Add(nowy.release());
        v->setCena(cena);
        v->setZamrozona(w.Zamrozona);
    }
    v->setWM(wm);
    v->setStawka(stawka);
    return *v;
}

TSrCenaI& WariantI(TSrodek& s, const TWariant& w) {
    const bool mat = (s.Typ() & 0x7F) == kTypMaterial;
    const bool wliczone = mat && w.WliczoneKZ, matInw = mat && w.MatInw;
    const Extended stawka = mat && !wliczone && w.Stawka > 0 ? Do(w.Stawka, 0.00001L) : 0, cena = Do(w.Cena, 0.01L);
    if (TSrCenaI* v = SzukajWariantu(s.CenyI(), [&](const TSrCenaI& v) {
            return Rowne(v.Cena(), cena) && Rowne(v.Stawka(), stawka) && v.Zamrozona() == w.Zamrozona &&
                   v.WliczoneKZ() == wliczone && v.MatInw() == matInw;
        }))
        return *v;
    auto nowy = std::make_unique<TSrCenaI>(&s);
    TSrCenaI* v = nowy.get();
    s.CenyI().Add(nowy.release());
    v->setCena(wliczone, cena);
    v->setStawka(stawka);
    v->setZamrozona(w.Zamrozona);
    v->setMatInw(matInw);
    return *v;
}

}  // namespace

// The file's side gets the variant this program's file describes (key rc) when it gives the
// price the file states (`ce`, which another program may have edited); otherwise the price
// as the standard keys say it. The other side gets a zero price.
TSrCenaT& TPlikATH::TImport::WariantT(TSrodek& s, const TAthRMS& r) {
    if (f.Inwestorski) return lurax::WariantT(s, {});
    if (r.MaWariant) {
        const TWariant w{r.Zamrozona, r.WM, true, false, r.StawkaWariantu, r.CenaWariantu};
        TSrCenaT& v = lurax::WariantT(s, w);
        if (std::fabs(v.getCenaWsp() - r.CenaT) <= 0.005L) return v;
        if (v.Pozycje().GetCount() == 0) s.CenyT().Remove(&v);
    }
    return lurax::WariantT(s, {false, r.RodzajCenyT, true, false, 0, r.CenaT});
}

TSrCenaI& TPlikATH::TImport::WariantI(TSrodek& s, const TAthRMS& r) {
    if (!f.Inwestorski) return lurax::WariantI(s, {});
    if (r.MaWariant) {
        TSrCenaI& v = lurax::WariantI(s, {r.Zamrozona, 0, r.WliczoneKZ, r.MatInw, r.StawkaWariantu, r.CenaWariantu});
        if (std::fabs(v.getCenaWsp() - r.CenaI) <= 0.005L) return v;
        if (v.Pozycje().GetCount() == 0) s.CenyI().Remove(&v);
    }
    return lurax::WariantI(s, {false, 0, true, r.MatInw, 0, r.CenaI});
}

TSrodek& TPlikATH::TImport::Srodek(std::int32_t zasob, const TAthRMS& r) {
    TSrodek*& s = fSrodki[static_cast<std::size_t>(fNrSrodka[static_cast<std::size_t>(zasob)])];
    if (!s) {
        const std::string nazwa = NaKodWewn(r.Nazwa);
        // Scaffolding and transport inputs add resources through the model; after one of
        // them the model is asked first. Otherwise a resource not taken yet is new to the
        // estimate, which the import emptied.
        if (fPrzezModel) s = k.Srodki().Znajdz(r.Typ, r.SymbolDomyslny, r.KodJM, nazwa);
        if (!s) {
            auto nowy = std::make_unique<TSrodek>(k);
            nowy->Ustaw(r.Typ, r.SymbolDomyslny, r.KodJM, nazwa);
            if (JestKjs(r)) nowy->Kjs().setKwoty(KwotyKjs(r));
            s = nowy.get();
            k.Srodki().Add(nowy.release());
        }
    }
    return *s;
}

void TPlikATH::TImport::Transport(const TAthPoz& rp, const TAthRMS& r, TPozycja& p) {
    if (r.Typ == kAthS) {
        const auto km = static_cast<Extended>(std::round(rp.Odleglosc));
        TPozSrodek* u = p.Srodki().DodajSrodek(kTypSprzet, r.SymbolDomyslny, 0, false, false, 0, 0, 0, false, 0, true,
                                               km, "020", NaKodWewn(r.Nazwa));
        TSrodek& s = *u->Srodek();
        p.setTyp(kTypSprzet);
        p.setSJMnor("020");
        p.setSJM("020");
        p.setIloscNor(rp.Kursy);
        p.setSymbol(s.Symbol());
        p.setNazwa(s.Nazwa());
        s.Kjs().setKwoty(KwotyKjs(r));
        if (r.Odleglosc == 0) Komunikat(p, "Zerowa odległość transportu ("_cp + r.Nazwa + ")");
        return;
    }
    p.setSJMnor(r.KodJM);
    p.setSJM(r.KodJM);
    p.setIloscNor(1);
    TPozSrodek* u = p.Srodki().DodajSrodek(r.Typ, r.SymbolDomyslny, 0, false, false, 0, 0, 0, false, 0, true, 1,
                                           r.KodJM, p.NazwaWlasna() + " - " + NaKodWewn(r.Nazwa));
    TSrodek& s = *u->Srodek();
    p.setTyp(r.Typ);
    p.setSymbol(s.Symbol());
    p.setNazwa(s.Nazwa());
    if (f.Inwestorski) u->CenaI()->setCenaZKZ(rp.Wartosc);
    else u->CenaT()->setCena(rp.Wartosc);
}

// Repeated inputs of another program's file are summed into one. This program's file
// writes an item's uses as the estimate has them: each repeated use was priced and rounded
// on its own there (to whole złoty at the lowest rounding level), and summed it would move
// the item's value.
void TPlikATH::TImport::Scalenie() {
    const bool scalaj = !f.ZTegoProgramu();
    for (TPozycja* p : fPozycje) {
        std::string opis;
        if (scalaj && p->Srodki().ScalPowtorzone(opis))
            Komunikat(*p, "Poprawiono/zsumowano powtarzające się nakłady w pozycji ("_cp + opis + ")");
        p->Srodki().Sortuj();
    }
    TSrodki& srodki = k.Srodki();
    srodki.Sortuj();
    for (int i = 1; i <= srodki.GetCount(); ++i) {
        if (f.Inwestorski) srodki.Srodek(i)->CenyI().Sortuj();
        else srodki.Srodek(i)->CenyT().Sortuj();
    }
}

// Links by scaffolding number; a number of 0 or below and an item's link to itself make
// none (the first would tie every item without a reference to the scaffold).
void TPlikATH::TImport::Rusztowania() {
    std::unordered_map<std::int32_t, std::vector<std::size_t>> wgNumeru;
    for (std::size_t j = 0; j < f.Pozycje.size(); ++j)
        if (f.Pozycje[j]->Rusztowanie > 0) wgNumeru[f.Pozycje[j]->Rusztowanie].push_back(j);
    for (std::size_t p = 0; p < f.Pozycje.size(); ++p) {
        const TAthPoz& r = *f.Pozycje[p];
        if (r.Rodzaj != TAthPoz::kRusztowanie || r.NrRusztowania <= 0) continue;
        TRusztLista lista(*fPozycje[p]);
        const auto it = wgNumeru.find(r.NrRusztowania);
        if (it != wgNumeru.end()) {
            for (const std::size_t j : it->second) {
                if (j == p) continue;
                auto link = std::make_unique<TRusztPozycja>(*fPozycje[j]);
                link->SkladZespolu = r.ww;
                link->WspPrzestoju = r.sz;
                lista.Add(link.release());
            }
        }
        fPozycje[p]->setRusztowanie(&lista);
    }
}

void TPlikATH::TImport::Skladniki() {
    TPozycja* biezaca = nullptr;
    Extended ilosc = 0;
    TSkladnik* linia = nullptr;
    bool zWzorem = false;
    for (const auto& l : f.Skladniki) {
        if (f.Pozycje[l->Pozycja]->Rodzaj == TAthPoz::kTransport) continue;
        TPozycja* p = fPozycje[l->Pozycja];
        if (p != biezaca) {
            // In the item's own unit: in a larger norm unit (100 m3) the quantity would be
            // cut to that unit's decimals.
            if (biezaca) biezaca->UstawIlosc(biezaca->SJM(), true, ilosc);
            biezaca = p;
            ilosc = p->Ilosc();
            linia = nullptr;
        }
        if (l->Rodzaj == TAthSkl::kTekst || !linia || zWzorem) {
            TSkladniki& lista = p->Skladniki();
            linia = lista.DodajNowy();
            linia->setNumer((lista.GetCount()) * fKrokSkl);
            linia->setTyp(TSkladnik::kWzor);
            zWzorem = false;
        }
        if (l->Rodzaj == TAthSkl::kTekst) {
            linia->setNazwa(NaKodWewn(l->Tekst));
            continue;
        }
        linia->setWzor(NaKodWewn(l->Tekst));
        zWzorem = true;
        if (!l->Komentarz.empty()) linia->setNazwa(NaKodWewn(l->Komentarz));
    }
    if (biezaca) biezaca->UstawIlosc(biezaca->SJM(), true, ilosc);
}

void TPlikATH::DoKosztorysu(TWermat2& kosztorys, int krokPozycji, int krokSkladnikow) {
    Komunikaty.resize(static_cast<std::size_t>(KomunikatowPoOdczycie));
    TCzyscPrzyBledzie czysc(kosztorys);
    TImport i(*this, kosztorys, krokPozycji, krokSkladnikow);
    {
        TWermatUpdate update(kosztorys);
        kosztorys.Clear();
        // The whole estimate is built here: its objects lie in runs it owns, in the order
        // they are made (closed before the update's end, whose listeners are not the import).
        pula::TZakresBudowy budowa;
        i.Naglowek();
        i.Stawki();
        i.Grupy();
        i.JednostkiNorm();
        i.Pozycje();
        i.Zagniezdzenie();
        i.Naklady();
        i.Scalenie();
        i.Rusztowania();
        i.Skladniki();
    }
    i.Porownaj();
}

}  // namespace lurax
