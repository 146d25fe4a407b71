// Filling the ATH records from an estimate: title, rates and base sets of the estimate's
// side, one resource record per price variant of that side, groups (items beside subgroups
// get a group of their own), items, measurement lines and inputs with the auxiliary
// materials.
#include "exchange/ath/uKosztorysATH.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_PozCena.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Wartosci.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <map>
#include <unordered_map>

namespace lurax {
namespace {

std::string NazwaJM(const std::string& kod) {
    if (kod == "148") return "m-g";
    if (kod == "149") return "r-g";
    return ZKoduWewnEksport(NazwaJednostki(kod));
}

std::int32_t NaCalkowita(Extended x) {
    const long double r = std::round(x);
    if (!(r > INT_MIN)) return INT_MIN;
    if (!(r < INT_MAX)) return INT_MAX;
    return static_cast<std::int32_t>(r);
}

// The record number of each price variant the file carries, with what every input asks
// beside it: whether the variant's resource is a one-off cost. Open addressing in one
// array: a large estimate's inputs each cost one fetch here, where a node map cost three
// (its bucket, the node before, the node), and the resource itself a fourth.
class TNumeryCen {
public:
    struct TWpis {
        const TSrCena* Cena = nullptr;
        const TSrodek* Srodek = nullptr;
        std::int32_t Numer = 0;
        bool Kjs = false;
    };

    void Ustaw(const TSrCena& cena, const TSrodek& s, std::int32_t numer) {
        if ((fIle + 1) * 4 > fWpisy.size() * 3) Powieksz();
        TWpis& w = Miejsce(&cena);
        if (!w.Cena) ++fIle;
        w = {&cena, &s, numer, s.JestKjs()};
    }
    const TWpis* Znajdz(const TSrCena* cena) const {
        if (fWpisy.empty() || !cena) return nullptr;
        const TWpis& w = const_cast<TNumeryCen*>(this)->Miejsce(cena);
        return w.Cena ? &w : nullptr;
    }

private:
    // The entry of the variant, or the empty one where it would go.
    TWpis& Miejsce(const TSrCena* cena) {
        const std::size_t maska = fWpisy.size() - 1;
        std::size_t i = (reinterpret_cast<std::uintptr_t>(cena) >> 4) * 0x9E3779B97F4A7C15ull >> fPrzesuniecie;
        while (fWpisy[i].Cena && fWpisy[i].Cena != cena) i = (i + 1) & maska;
        return fWpisy[i];
    }
    void Powieksz() {
        std::vector<TWpis> stare(std::max<std::size_t>(16, fWpisy.size() * 2));
        stare.swap(fWpisy);
        fPrzesuniecie = 64 - std::countr_zero(fWpisy.size());
        for (const TWpis& w : stare)
            if (w.Cena) Miejsce(w.Cena) = w;
    }

    std::vector<TWpis> fWpisy;
    int fPrzesuniecie = 64;
    std::size_t fIle = 0;
};

}  // namespace

class TPlikATH::TEksport {
public:
    TEksport(TPlikATH& f, TWermat2& k, const std::function<std::string(std::string_view)>& nazwaKatalogu)
        : f(f), k(k), fNazwaKatalogu(nazwaKatalogu), fPrzedmiar(k.getTrybPrzedmiar()) {}

    void Naglowek();
    void Stawki();
    void Zasoby();
    void Grupy();

private:
    TAthRMS& Zasob(const TSrodek& s, const TSrCena& cena, bool matInw);
    std::int32_t ZasobKjs(const TPozSrodek& u);
    void Pozycja(TPozycja& p, std::int32_t grupa);
    void PozycjaZwykla(TPozycja& p, TAthPoz& r);
    void Skladniki(TPozycja& p, TAthPoz& r);
    void Naklady(TPozycja& p, TAthPoz& r);
    void DodajNaklad(TAthPoz& r, TAthNaklad n);
    std::int32_t ZasobPomocniczy();
    void SprawdzStawki(const TWermatNarzuty& n, std::string_view nazwa);
    void Nieprzeniesione(const std::string& co);

    TPlikATH& f;
    TWermat2& k;
    const std::function<std::string(std::string_view)>& fNazwaKatalogu;
    const bool fPrzedmiar;
    TNumeryCen fNumery;
    // One-off costs used inside norm items: one resource record per variant and distance.
    std::map<std::pair<const TSrCena*, int>, std::int32_t> fNumeryKjs;
    std::int32_t fPomocniczy = -1;
};

// Said once in the export's messages and written into the file, whose import repeats it.
void TPlikATH::TEksport::Nieprzeniesione(const std::string& co) {
    if (fPrzedmiar) return;  // a bill of quantities carries no money to lose
    const std::string tekst = "Nie można przenieść do pliku ATH: "_cp + co;
    for (const std::string& t : f.Nieprzeniesione)
        if (t == tekst) return;
    f.Nieprzeniesione.push_back(tekst);
    f.Komunikaty.push_back(tekst);
}

void TPlikATH::TEksport::Naglowek() {
    const TNazwyKoszt& n = k.Nazwy();
    f.NazwaKosztorysu = n.getPole(1);
    static constexpr int kPola[kTekstowTytulu - 1] = {7, 9, 10, 12, 13, 15, 2, 5, 4};
    for (int i = 0; i < kTekstowTytulu - 1; ++i) f.TekstyTytulu[i] = n.getPole(kPola[i]);
    f.TekstyTytulu[kTekstowTytulu - 1] = ZKoduWewnEksport(k.ParamWydruku().getTekst(3));
    f.CPVSymbol = n.getCPVsymbol();
    f.CPVNazwa = n.getCPVnazwa();
    f.Obiekt = n.getPole(3);
    f.PodzialOpisu = n.PodzialBudObRR();
    f.Inwestorski = !k.JestT();
    f.RodzajKosztorysu = k.getTypKosztorysu();
    f.BezMatInw = true;
    f.Wartosc = k.Wartosci().WartoscKosztBrutto;
}

// A set with different rates on its bases has no common rate for the file to name.
void TPlikATH::TEksport::SprawdzStawki(const TWermatNarzuty& n, std::string_view nazwa) {
    if (n.StawkiRozne()) Nieprzeniesione(std::string(nazwa) + " - różne stawki na różnych podstawach"_cp);
}

void TPlikATH::TEksport::Stawki() {
    TPoziomyCen& p = k.getPoziomyCen();
    if (fPrzedmiar) return;  // a bill of quantities carries no prices and no rates
    auto st = [](Extended x) { return static_cast<Single>(x); };
    f.Stawki[kStawkaR] = st(p.getStawka(TPoziomyCen::kStawkaR));
    f.Stawki[kStawkaKz] = f.Inwestorski || k.BezKZ() ? 0 : st(p.getStawka(TPoziomyCen::kStawkaKz));
    f.Stawki[kStawkaKo] = p.NarzutyKo().getStawka();
    f.OdCzego[kBazaKo] = p.NarzutyKo().getOdCzego();
    f.Stawki[kStawkaZ] = p.NarzutyZysk().getStawka();
    f.OdCzego[kBazaZ] = p.NarzutyZysk().getOdCzego();
    f.Stawki[kStawkaVAT] = p.VATzwolniony ? 0 : st(p.getStawka(TPoziomyCen::kStawkaVAT));
    f.Stawki[kStawkaDopR] = f.Inwestorski ? 0 : st(k.PoziomyCenT().getStawka(TPoziomyCen::kStawkaDopR));
    f.Stawki[kStawkaDopl] = st(p.getStawka(TPoziomyCen::kStawkaDopl));
    f.OdCzego[kBazaDopl] = p.getOdCzegoDopl(3);
    f.KwotaKosztow = p.KwotaKosztow;
    f.KwotaZysku = p.KwotaZysku;
    f.VATzwolniony = p.VATzwolniony;
    f.StawkaVATzwolniona = p.VATzwolniony ? st(p.getStawka(TPoziomyCen::kStawkaVAT)) : 0;
    SprawdzStawki(p.NarzutyKo(), "koszty pośrednie"_cpv);
    SprawdzStawki(p.NarzutyZysk(), "zysk");
    // The NORMA lines describe a base by R, M and S with one code; the exact sets go beside
    // them for this program's import.
    if (f.Stawki[kStawkaKo] != 0) f.BazyDokladne[kBazaKo] = f.OdCzego[kBazaKo];
    if (f.Stawki[kStawkaZ] != 0) f.BazyDokladne[kBazaZ] = f.OdCzego[kBazaZ];
    if (f.Stawki[kStawkaDopl] != 0) f.BazyDokladne[kBazaDopl] = f.OdCzego[kBazaDopl];
    if (Rozne(p.DodDoplata, 0)) Nieprzeniesione("dodatkowa dopłata kosztorysu"_cp);
    for (int i = 0; i < 3; ++i) f.WspPoziomow[i] = st(p.getWsp(i + 1));
    const Single kz = st(p.getStawka(TPoziomyCen::kStawkaKz));
    f.MaStawkeKzPoziomow = kz != f.Stawki[kStawkaKz];
    f.StawkaKzPoziomow = kz;
}

TAthRMS& TPlikATH::TEksport::Zasob(const TSrodek& s, const TSrCena& cena, bool matInw) {
    auto r = std::make_unique<TAthRMS>();
    r->Typ = s.Typ() & 0x7F;
    r->Nazwa = ZKoduWewnEksport(s.Nazwa());
    r->Indeks = s.Symbol();
    r->KodJM = s.SJM();
    r->NazwaJM = NazwaJM(r->KodJM);
    r->Cena = fPrzedmiar ? 0 : cena.getCenaWsp();
    r->MatInw = matInw;
    if (s.JestKjs()) {
        // A bill of quantities keeps the mark of a one-off cost, not its amounts.
        TSrKjs& kjs = const_cast<TSrodek&>(s).Kjs();
        r->KosztMontazu = fPrzedmiar ? 0 : kjs.Montaz();
        r->KosztZaladunku = fPrzedmiar ? 0 : kjs.Zalad();
        r->KosztTransportu = fPrzedmiar ? 0 : kjs.Transp1();
        r->Odleglosc = 10;
        r->KosztKm = fPrzedmiar ? 0 : kjs.Transp2() * 0.2L;
        r->KosztJednorazowy = true;
    }
    r->Numer = static_cast<std::int32_t>(f.Zasoby.size()) + 1;
    // A one-off cost's records carry its costs (km, kt) and, inside norm items, the cost at
    // a distance as their price: the import prices them from those.
    r->MaWariant = !fPrzedmiar && !s.JestKjs();
    r->CenaWariantu = cena.Cena();
    r->StawkaWariantu = cena.Stawka();
    r->Zamrozona = cena.Zamrozona();
    fNumery.Ustaw(cena, s, r->Numer);
    f.Zasoby.push_back(std::move(r));
    return *f.Zasoby.back();
}

// A one-off cost inside a norm item counts once per norm unit at the use's distance: its
// record names that distance (the first transport scaled to it, as a reader divides it back)
// and, for programs that read only prices, the cost at that distance as its price.
std::int32_t TPlikATH::TEksport::ZasobKjs(const TPozSrodek& u) {
    const TSrCena* cena = f.Inwestorski ? static_cast<const TSrCena*>(u.CenaI()) : u.CenaT();
    const int km = u.getOdleglosc();
    std::int32_t& nr = fNumeryKjs[{cena, km}];
    if (nr > 0) return nr;
    const TNumeryCen::TWpis* w = fNumery.Znajdz(cena);
    if (!w) return 0;
    auto r = std::make_unique<TAthRMS>(*f.Zasoby[static_cast<std::size_t>(w->Numer - 1)]);
    TSrKjs& kjs = u.Srodek()->Kjs();
    if (km > 0 && !fPrzedmiar) {
        r->Odleglosc = static_cast<Single>(km);
        r->KosztTransportu = kjs.Transp1() * km / 10;
    }
    r->Cena = fPrzedmiar ? 0 : kjs.Koszt(km);
    r->MaWariant = false;
    r->Numer = nr = static_cast<std::int32_t>(f.Zasoby.size()) + 1;
    f.Zasoby.push_back(std::move(r));
    return nr;
}

// Every variant travels whole in key rc: purchase costs by mass or by an own rate, the
// investor's material inside the value ("#") and outside it ("$"), an investor's price with
// or without purchase costs, frozen prices. Other programs read `ce` and `iin`.
void TPlikATH::TEksport::Zasoby() {
    const TSrodki& lista = k.Srodki();
    for (int i = 1; i <= lista.GetCount(); ++i) {
        const TSrodek& s = *lista.Srodek(i);
        if (f.Inwestorski) {
            for (int j = 1; j <= s.CenyI().GetCount(); ++j) {
                const TSrCenaI& c = *s.CenyI().GetItem(j);
                Zasob(s, c, c.MatInw()).WliczoneKZ = c.WliczoneKZ();
            }
        } else {
            for (int j = 1; j <= s.CenyT().GetCount(); ++j) {
                const TSrCenaT& c = *s.CenyT().GetItem(j);
                Zasob(s, c, c.WM() == 3 || c.WM() == 4).WM = c.WM();
            }
        }
    }
}

void TPlikATH::TEksport::Grupy() {
    TGrupy& grupy = k.Grupy();
    for (int i = 1; i <= grupy.GetCount(); ++i) {
        TGrupa& g = *grupy.Grupa(i);
        auto r = std::make_unique<TAthGrupa>();
        r->Poziom = g.getPoziom() + 1;
        // A nameless group stays nameless: its placeholder would come back as its name.
        if (!g.BrakNazwy()) r->Nazwa = ZKoduWewnEksport(g.getNazwa());
        const bool obok = g.getPodGrupy(0).GetCount() > 0 && g.Pozycje().GetCount() > 0;
        if (!fPrzedmiar && !obok) {
            r->KwotaKosztow = g.KwKosztWlasna();
            r->KwotaZysku = g.KwZyskuWlasna();
        }
        for (int n = 0; n < 6 && !fPrzedmiar; ++n)
            if (g.getNarzuty(n).Zmienione()) Nieprzeniesione("własne stawki narzutów grupy "_cp + g.getSymbolPelny());
        if (!fPrzedmiar) {
            r->MaWartosc = true;
            r->Wartosc = g.Wartosci().WartosciPozRazem().Ogolem;
        }
        const std::int32_t poziom = r->Poziom;
        const std::string nazwa = r->Nazwa;
        f.Grupy.push_back(std::move(r));
        if (obok) {
            // The format has no items beside subgroups: they get a subgroup of their own.
            auto p = std::make_unique<TAthGrupa>();
            p->Poziom = poziom + 1;
            p->Nazwa = nazwa + " (pozycje)";
            // The group's lump sums are charged on its own items' record, the profit on the
            // indirect costs rounded once with the items' (TGrupa::LiczNarzuty): on the
            // group record the profit would be rounded apart, a grosz off now and then.
            if (!fPrzedmiar) {
                p->KwotaKosztow = g.KwKosztWlasna();
                p->KwotaZysku = g.KwZyskuWlasna();
            }
            f.Grupy.push_back(std::move(p));
        }
        const auto nr = static_cast<std::int32_t>(f.Grupy.size()) - 1;
        for (int j = 1; j <= g.Pozycje().GetCount(); ++j) Pozycja(*g.Pozycje().GetItem(j), nr);
    }
}

void TPlikATH::TEksport::Pozycja(TPozycja& p, std::int32_t grupa) {
    if (p.JestScalona() && !p.getCena().Wlasna() && p.PozycjeScal().GetCount() > 0) {
        // A composite or excavation item travels as its sub-items, each an item of the
        // group: a fixed price would leave out the overheads and the labour surcharge that
        // the traditional kinds charge on the group, and the sub-items' values add up to
        // the item's exactly, each rounded as it was.
        for (int i = 1; i <= p.PozycjeScal().GetCount(); ++i) Pozycja(*p.PozycjeScal().GetItem(i), grupa);
        return;
    }
    auto r = std::make_unique<TAthPoz>();
    r->Grupa = grupa;
    r->Nazwa = ZKoduWewnEksport(p.getNazwa());
    for (int i = 0; i < 3; ++i) r->Wsp[i] = p.WspRMS().getWsp(i + 1);
    // An active price that is not the item's own follows the item's resources (the
    // calculation sets it from them): only an own price stands instead of them.
    const TPozCena& cena = p.getCena();
    const bool naklady = !cena.Wlasna();
    if (p.MaKjs()) {
        r->Rodzaj = TAthPoz::kTransport;
        r->Odleglosc = p.Srodki().GetItem(1)->getOdleglosc5();
        r->Kursy = NaCalkowita(p.IloscJedn);
        // The distance raised to 5 km costs the same: the cost counts started 5 km.
        if (Rozne(r->Kursy, p.IloscJedn))
            Nieprzeniesione("ułamkowa liczba kursów w pozycji "_cp + ZKoduWewnEksport(p.getNazwa()));
    } else {
        PozycjaZwykla(p, *r);
    }
    if (!fPrzedmiar) {
        r->MaWartosc = true;
        r->WartoscPoz = p.WartosciPoz().Ogolem;
    }
    const auto nr = static_cast<std::int32_t>(f.Pozycje.size());
    TAthGrupa& g = *f.Grupy[grupa];
    if (g.PierwszaPoz < 0) g.PierwszaPoz = nr;
    g.OstatniaPoz = nr;
    g.Pusta = false;
    TAthPoz& rp = *r;
    f.Pozycje.push_back(std::move(r));
    Skladniki(p, rp);
    if (naklady && !p.JestScalona()) Naklady(p, rp);
}

// The record of an item that is no transport: its basis, quantity, units and price.
void TPlikATH::TEksport::PozycjaZwykla(TPozycja& p, TAthPoz& r) {
    const TPozCena& cena = p.getCena();
    r.Rodzaj = TAthPoz::kPozycja;
    if (!p.Symbol2().empty()) {
        r.Pozycja = ZKoduWewnEksport(p.Symbol2());
    } else if (!Trim(p.Symbol()).empty()) {
        std::string slowo;
        PodstawaPozycji(p.getLiteraTypu(), p.Symbol(), fNazwaKatalogu, slowo);
        r.Pozycja = slowo + " " + Trim(p.Symbol());
    }
    // An item without a symbol has no basis: the word alone would come back as its
    // second symbol.
    if (r.Pozycja.size() > 40) r.Pozycja.resize(40);
    r.Ilosc = p.IloscJedn;
    r.KodJM = p.getSJMjedn();
    if (p.SJM() != r.KodJM && !fPrzedmiar) {
        r.KodJMWlasny = p.SJM();
        r.IloscWlasna = p.Ilosc();
    }
    // The norms travel per unit of the item's values; their own unit goes beside them, so
    // that the import puts them back where they were rounded. Only a norm item converts
    // its norms between the two units.
    if (p.Typ() == kTypNorma && p.SJMnor() != r.KodJM) r.KodJMNormy = p.SJMnor();
    r.NazwaJM = NazwaJM(r.KodJM);
    // Without resources an active price is the item's value: other programs get it as a
    // fixed price, this program its state from key cr.
    r.CenaStala = cena.Wlasna() || (cena.Aktywna() && p.Srodki().GetCount() == 0) || p.Typ() == kTypScalona ||
                  p.Typ() == kTypWykop;
    r.CenaJedn = fPrzedmiar ? 0 : p.WartosciJedn().Ogolem;
    // An inactive price of an item with resources is set from them by every calculation.
    const bool zeSrodkow = !cena.Aktywna() && p.Srodki().GetCount() > 0;
    if (!fPrzedmiar && !p.JestScalona() && !zeSrodkow) {
        r.StanCeny = cena.Wlasna()    ? TAthPoz::kCenaWlasna
                     : cena.Aktywna() ? TAthPoz::kCenaAktywna
                                      : TAthPoz::kCenaNieaktywna;
        // Per unit of the item's values, which the import makes its norm unit.
        r.CenaPozycji = PrzeliczCene(p.SJMnor(), p.getSJMjedn(), cena.Cena());
    }
    for (int n = 0; n < 3 && !fPrzedmiar; ++n)
        if (p.NarzutyDoOdczytu(n).Zmienione())
            Nieprzeniesione("własne stawki narzutów pozycji "_cp + ZKoduWewnEksport(p.getNazwa()));
}

void TPlikATH::TEksport::Skladniki(TPozycja& p, TAthPoz& r) {
    const TSkladniki& linie = p.Skladniki();
    if (linie.GetCount() == 0 || !p.IloscZgodna || p.SJM() != p.getSJMjedn()) return;
    const auto nrPoz = static_cast<std::int32_t>(f.Pozycje.size()) - 1;
    auto dodaj = [&](std::uint8_t rodzaj, std::string tekst) {
        auto l = std::make_unique<TAthSkl>();
        l->Pozycja = nrPoz;
        l->Rodzaj = rodzaj;
        l->Tekst = ZKoduWewnEksport(tekst);
        const auto nr = static_cast<std::int32_t>(f.Skladniki.size());
        if (r.PierwszySkl < 0) r.PierwszySkl = nr;
        r.OstatniSkl = nr;
        f.Skladniki.push_back(std::move(l));
    };
    for (int i = 1; i <= linie.GetCount(); ++i) {
        const TSkladnik& l = *linie.GetItem(i);
        if (!l.Nazwa().empty()) dodaj(TAthSkl::kTekst, l.Nazwa());
        std::string t;
        if (l.Typ() == TSkladnik::kWzor) {
            t = l.Wzor();
        } else {
            t = FixStr2(l.Dlugosc());
            if (l.Szerokosc() != 0) t += " * " + FixStr2(l.Szerokosc());
            if (l.Wysokosc() != 0) t += " * " + FixStr2(l.Wysokosc());
            if (l.Krotnosc() != 1) t = "(" + t + ") * " + FixStr2(l.Krotnosc());
        }
        dodaj(TAthSkl::kWzor, t);
    }
}

std::int32_t TPlikATH::TEksport::ZasobPomocniczy() {
    if (fPomocniczy >= 0) return fPomocniczy;
    auto r = std::make_unique<TAthRMS>();
    r->Typ = kAthM;
    r->Pomocniczy = true;
    r->Nazwa = "Materiał pomocniczy"_cp;
    r->NazwaJM = "%";
    r->KodJM = "147";
    r->Numer = static_cast<std::int32_t>(f.Zasoby.size()) + 1;
    fPomocniczy = static_cast<std::int32_t>(f.Zasoby.size());
    f.Zasoby.push_back(std::move(r));
    return fPomocniczy;
}

void TPlikATH::TEksport::DodajNaklad(TAthPoz& r, TAthNaklad n) {
    n.Pozycja = static_cast<std::int32_t>(f.Pozycje.size()) - 1;
    const auto nr = static_cast<std::int32_t>(f.Naklady.size());
    if (r.PierwszyNaklad < 0) r.PierwszyNaklad = nr;
    r.OstatniNaklad = nr;
    f.Naklady.push_back(n);
}

void TPlikATH::TEksport::Naklady(TPozycja& p, TAthPoz& r) {
    const TPozSrodki& uzycia = p.Srodki();
    for (int i = 1; i <= uzycia.GetCount(); ++i) {
        const TPozSrodek& u = *uzycia.GetItem(i);
        const TSrCena* cena = f.Inwestorski ? static_cast<const TSrCena*>(u.CenaI()) : u.CenaT();
        TAthNaklad n;
        const TNumeryCen::TWpis* w = fNumery.Znajdz(cena);
        const TSrodek* s = u.Srodek();
        // The resource is read only when the variant is not its own (or not numbered).
        const bool kjs = s && (w && w->Srodek == s ? w->Kjs : s->JestKjs());
        if (r.Rodzaj == TAthPoz::kPozycja && kjs) n.NumerZasobu = ZasobKjs(u);
        else n.NumerZasobu = w ? w->Numer : 0;
        n.Zasob = n.NumerZasobu - 1;
        n.Ilosc = u.getIloscNorJedn();
        n.LiczPomocnicze = u.LiczMaterPom();
        DodajNaklad(r, n);
    }
    const TMaterPom& mp = p.MaterPom();
    if (mp.Typ() != TMaterPom::kOdR && mp.Typ() != TMaterPom::kOdM) return;
    TAthNaklad n;
    n.Zasob = ZasobPomocniczy();
    n.NumerZasobu = f.Zasoby[n.Zasob]->Numer;
    n.Ilosc = mp.Stawka() * 100;
    n.LiczPomocnicze = false;
    n.Pomocniczy = mp.Typ() == TMaterPom::kOdR ? TAthNaklad::kProcentR : TAthNaklad::kProcentM;
    n.WartoscPomocn = mp.Wartosc * p.IloscJedn;
    DodajNaklad(r, n);
}

// The figures are written as the estimate calculates them, with its own rounding and unit
// type, which travel beside them: calculated without rounding, an estimate that rounds
// would reach the other side with other totals than the user saw.
void TPlikATH::ZKosztorysu(TWermat2& kosztorys, const std::function<std::string(std::string_view)>& nazwaKatalogu) {
    Wyczysc();
    try {
        kosztorys.Przelicz();
    } catch (const std::exception&) {
        // The export goes on with the values the estimate holds.
    }
    BezZaokraglen = kosztorys.getBezZaokraglen() ? 1 : 0;
    TypJednostek = kosztorys.getTypJednostek();
    DokladnoscIlosci = kosztorys.getDokladnosc(1);
    DokladnoscCen = kosztorys.getDokladnosc(2);
    TEksport e(*this, kosztorys, nazwaKatalogu);
    e.Naglowek();
    e.Stawki();
    e.Zasoby();
    e.Grupy();
}

}  // namespace lurax
