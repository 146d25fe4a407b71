// Varied estimates built through the engine from a seed, for tests that must run hundreds of
// estimates instead of a few fixtures: every estimate kind, rates on the bases a file can
// describe, lump sums of the estimate and of groups, VAT exemption, bill-of-quantities mode,
// nested groups with items beside subgroups, norm items with unit conversions, coefficients,
// auxiliary materials, measurement lines and one-off equipment costs, works prices, composite
// and excavation items, transport items, and resources with several price variants.
//
// With `TRodzaje` asked for, the same estimates also carry every price kind (the purchase-
// cost modes of contractor's materials, investor's materials inside and outside the value,
// investor's prices with and without purchase costs, frozen prices), every state of a works
// price (own, active but not own, inactive with a price), the levels' coefficients and
// both rounding modes; these come from a stream of their own, so the rest of a seed's
// estimate stays as it was without them.
//
// Numbers keep to what a person types: quantities with three decimals, norms with four,
// prices with two. The same seed always gives the same estimate, whatever the compiler: no
// expression draws twice (the order of a call's arguments is the compiler's choice).
#pragma once

#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Skladniki.h"
#include "engine/Wermat2_Srodki.h"
#include "platform/CodePage.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace lurax::testing {

// What a generated estimate holds, for tests that treat some features apart.
struct TCechyKosztorysu {
    std::uint8_t Typ = 0;
    bool Przedmiar = false;
    bool VATzwolniony = false;
    bool KwotyRyczaltowe = false;
    int KosztyJednorazoweWPozycjach = 0;
    int Scalone = 0;
    // With `TRodzaje`: how many variants of each contractor's mode WM 0-4, of investor's
    // prices without purchase costs, frozen, and items with an active price not their own
    // or an inactive one with a price.
    int WM[5] = {};
    int BezKZInwestora = 0, Zamrozone = 0, CenyAktywne = 0, CenyNieaktywne = 0;
    bool BezZaokraglen = false;
};

// The features beyond the plain estimates.
struct TRodzaje {
    bool Wszystkie = false;
};

class TGeneratorKosztorysow {
public:
    explicit TGeneratorKosztorysow(std::uint32_t ziarno, TRodzaje rodzaje = {})
        : fLos(ziarno), fDod(ziarno * 7919u + 17u), fRodzaje(rodzaje) {}

    std::unique_ptr<TWermat2> Kosztorys(TCechyKosztorysu* cechy = nullptr) {
        fK = std::make_unique<TWermat2>();
        fCechy = {};
        static constexpr std::uint8_t kTypy[] = {TWermat2::kTradycyjny, TWermat2::kOfertowy, TWermat2::kInwestorski,
                                                 TWermat2::kTradycyjnyBezKZ, TWermat2::kOfertowyBezKZ};
        fCechy.Typ = kTypy[Los(0, 4)];
        fK->setTypKosztorysu(fCechy.Typ);
        fK->setTypJednostek(static_cast<std::uint8_t>(Los(0, 1)));
        fK->Nazwy().setPole(1, "Kosztorys " + std::to_string(Los(1, 999)));
        Stawki();
        Zasoby();
        Grupy();
        if (fRodzaje.Wszystkie && Dod(1, 100) <= 30) {
            fCechy.BezZaokraglen = true;
            fK->setBezZaokraglen(true);
        }
        if (Szansa(12)) {
            fCechy.Przedmiar = true;
            fK->setTrybPrzedmiar(true);
        }
        if (cechy) *cechy = fCechy;
        return std::move(fK);
    }

private:
    int Los(int od, int doo) { return std::uniform_int_distribution<int>(od, doo)(fLos); }
    bool Szansa(int procent) { return Los(1, 100) <= procent; }
    int Dod(int od, int doo) { return std::uniform_int_distribution<int>(od, doo)(fDod); }
    // A decimal with the given number of decimals between the bounds.
    Extended Liczba(int od, int doo, int miejsc) {
        int mnoznik = 1;
        for (int i = 0; i < miejsc; ++i) mnoznik *= 10;
        return static_cast<Extended>(Los(od * mnoznik, doo * mnoznik)) / mnoznik;
    }

    // Rates on bases the NORMA lines of a file describe (Kz goes with M in a base).
    void Stawki() {
        TPoziomyCen& p = fK->getPoziomyCen();
        const bool t = fK->JestT();
        p.setStawka(TPoziomyCen::kStawkaR, Liczba(15, 40, 2));
        if (t && !fK->BezKZ()) p.setStawka(TPoziomyCen::kStawkaKz, Los(0, 10) * 0.01L);
        if (t && Szansa(40)) fK->PoziomyCenT().setStawka(TPoziomyCen::kStawkaDopR, Los(1, 20) * 0.01L);
        const std::uint8_t kz = t && !fK->BezKZ() ? kOdKz : 0;
        const std::uint8_t bazyKo[] = {kOdR | kOdS, static_cast<std::uint8_t>(kOdR | kOdM | kOdS | kz), kOdR};
        const std::uint8_t bazaKo = bazyKo[Los(0, 2)];
        p.NarzutyKo().UstawStawki(bazaKo, static_cast<Single>(Los(0, 80) * 0.01L));
        const std::uint8_t bazyZ[] = {kOdR | kOdS | kOdKo, kOdR | kOdS,
                                      static_cast<std::uint8_t>(kOdR | kOdM | kOdS | kz | kOdKo)};
        const std::uint8_t bazaZ = bazyZ[Los(0, 2)];
        p.NarzutyZysk().UstawStawki(bazaZ, static_cast<Single>(Los(0, 15) * 0.01L));
        if (Szansa(40)) {
            p.setStawka(TPoziomyCen::kStawkaDopl, Los(-10, 10) * 0.01L);
            p.setOdCzegoDopl(3, static_cast<std::uint8_t>(Szansa(50) ? int{kOdCalosci} : kOdR | kOdS));
        }
        static constexpr Extended kVat[] = {0.23L, 0.08L, 0.05L, 0};
        p.setStawka(TPoziomyCen::kStawkaVAT, kVat[Los(0, 3)]);
        if (Szansa(15)) {
            fCechy.VATzwolniony = true;
            p.VATzwolniony = true;
        }
        if (Szansa(15)) {
            fCechy.KwotyRyczaltowe = true;
            p.KwotaKosztow = Liczba(10, 900, 2);
            if (Szansa(50)) p.KwotaZysku = Liczba(10, 300, 2);
        }
        if (fRodzaje.Wszystkie && Dod(1, 100) <= 20)
            for (int n = 1; n <= 3; ++n) p.setWsp(n, 1 + Dod(0, 15) * 0.01L);
    }

    // A variant's kind: for a material the contractor's mode (with its rate or its amount
    // per unit of mass) and the investor's flags to match, an investor's price without
    // purchase costs with its own rate; a frozen price now and then.
    void RodzajCeny(TSrodek& s, TSrCenaT& t, TSrCenaI& c) {
        if (!fRodzaje.Wszystkie) return;
        if ((s.Typ() & 0x7F) == kTypMaterial) {
            const auto wm = static_cast<std::uint8_t>(Dod(0, 4));
            t.setWM(wm);
            if (wm == 1) t.setStawka(Dod(1, 300) * 0.01L);
            if (wm == 2) t.setStawka(Dod(1, 12) * 0.01L);
            c.setMatInw(wm == 3 || wm == 4);
            fCechy.WM[wm]++;
            if (Dod(1, 100) <= 35) {
                c.setCenaBezKZ(c.Cena());
                c.setStawka(Dod(1, 9) * 0.01L);
                fCechy.BezKZInwestora++;
            }
        }
        if (Dod(1, 100) <= 15) {
            t.setZamrozona(true);
            c.setZamrozona(true);
            fCechy.Zamrozone++;
        }
    }

    struct TZasob {
        TSrodek* s;
        std::vector<std::pair<TSrCenaT*, TSrCenaI*>> ceny;
    };

    TZasob Zasob(std::uint8_t typ, const std::string& symbol, const std::string& jm, const std::string& nazwa) {
        TZasob z{fK->Srodki().ZnajdzLubDodaj(typ, symbol, jm, nazwa), {}};
        const int warianty = Szansa(25) ? 2 : 1;
        for (int i = 0; i < warianty; ++i) {
            const Extended cena = Liczba(1, 300, 2);
            const bool matInw = typ == kTypMaterial && Szansa(10);
            // Purchase costs by the levels' rate: the modes by mass and by an own rate have
            // no place in a file.
            TSrCenaT* t = z.s->CenyT().ZnajdzLubDodaj(false, matInw ? 4 : 0, 0, cena);
            TSrCenaI* c = z.s->CenyI().ZnajdzLubDodaj(false, true, 0, cena);
            c->setMatInw(matInw);
            RodzajCeny(*z.s, *t, *c);
            z.ceny.emplace_back(t, c);
        }
        return z;
    }

    void Zasoby() {
        fR.push_back(Zasob(kTypRobocizna, "999", "149", "Robotnik"));
        const char* materialy[][3] = {{"1904011 ", "033", "Cement"},
                                      {"2000000 ", "060", "Piasek"},
                                      {"2305010 ", "020", "Cegła"},
                                      {"1502030 ", "040", "Rura"}};
        for (const auto& m : materialy) fM.push_back(Zasob(kTypMaterial, m[0], m[1], NaKodWewn(FromUtf8(m[2]))));
        fS.push_back(Zasob(kTypSprzet, "00100 ", "148", "Betoniarka"));
        fS.push_back(Zasob(kTypSprzet, "00200 ", "148", "Koparka"));
        const char* jednorazowe[][2] = {{"39010 ", "Samochód"}, {"39020 ", "Dźwig"}};
        for (const auto& j : jednorazowe) {
            TZasob z = Zasob(kTypSprzet, j[0], "020", NaKodWewn(FromUtf8(j[1])));
            TSrKjs& k = z.s->Kjs();
            k.setMontaz(Liczba(0, 200, 2));
            k.setZalad(Liczba(0, 50, 2));
            k.setTransp1(Liczba(5, 90, 2));
            k.setTransp2(Liczba(0, 20, 2));
            fJ.push_back(z);
        }
    }

    // One price variant per item (composite items included): two variants of one resource
    // in an item are two prices of one thing, which a file cannot tell apart.
    TPozSrodek* Uzyj(TPozycja* p, TZasob& z, Extended norma) {
        auto& c = z.ceny[static_cast<std::size_t>(fWariant) % z.ceny.size()];
        return p->Srodki().Dodaj(*z.s, *c.first, *c.second, norma);
    }
    TZasob& Jeden(std::vector<TZasob>& v) {
        return v[static_cast<std::size_t>(Los(0, static_cast<int>(v.size()) - 1))];
    }

    TGrupa* NowaGrupa(TGrupa* nadrzedna) {
        TGrupa* g = fK->Grupy().DodajNowa();
        g->setNadrzedna(nadrzedna);
        g->setSymbol(std::to_string(fK->Grupy().GetCount()));
        g->setNazwa("Grupa " + std::to_string(fK->Grupy().GetCount()));
        return g;
    }

    void Grupy() {
        const int glowne = Los(1, 3);
        for (int i = 0; i < glowne; ++i) {
            TGrupa* g = NowaGrupa(nullptr);
            const bool podgrupy = Szansa(40);
            if (!podgrupy || Szansa(50)) Pozycje(g);
            if (podgrupy) {
                for (int j = Los(1, 2); j > 0; --j) {
                    TGrupa* pg = NowaGrupa(g);
                    if (Szansa(20)) Pozycje(NowaGrupa(pg));
                    Pozycje(pg);
                }
            }
            if (fCechy.KwotyRyczaltowe && Szansa(50)) {
                g->setKwKoszt(Liczba(5, 400, 2));
                if (Szansa(50)) g->setKwZysku(Liczba(5, 100, 2));
            }
        }
    }

    void Pozycje(TGrupa* g) {
        for (int i = Los(1, 4); i > 0; --i) {
            fWariant = Los(0, 1);
            const int rodzaj = Los(1, 100);
            if (rodzaj <= 60) PozycjaNorma(g);
            else if (rodzaj <= 72) PozycjaCena(g);
            else if (rodzaj <= 86) PozycjaScalona(g, Szansa(50) ? kTypScalona : kTypWykop);
            else PozycjaTransport(g);
        }
    }

    TPozycja* Nowa(TPozycje& lista, std::uint8_t typ, const std::string& jmNor, const std::string& jm) {
        TPozycja* p = lista.DodajNowa();
        p->setNumer(lista.GetCount());
        p->setTyp(typ);
        p->setNazwa("Pozycja " + std::to_string(++fNumer));
        p->setSymbol2("KNR 2-01 0" + std::to_string(100 + fNumer) + "-01");
        p->setSJMnor(jmNor);
        p->setSJM(jm);
        return p;
    }

    // Norm units with the unit the quantity is given in.
    std::pair<std::string, std::string> Jednostki() {
        static const char* kPary[][2] = {{"060", "060"}, {"050", "050"}, {"040", "040"}, {"020", "020"},
                                         {"064", "060"}, {"055", "050"}, {"042", "040"}};
        const auto& j = kPary[Los(0, 6)];
        return {j[0], j[1]};
    }

    void Naklady(TPozycja* p) {
        TZasob& r = Jeden(fR);
        Uzyj(p, r, Liczba(0, 20, 4));
        const int pierwszy = Los(0, static_cast<int>(fM.size()) - 1);
        for (int i = Los(0, 2); i > 0; --i)
            Uzyj(p, fM[static_cast<std::size_t>(pierwszy + i) % fM.size()], Liczba(0, 50, 4));
        if (Szansa(60)) {
            TZasob& s = Jeden(fS);
            Uzyj(p, s, Liczba(0, 5, 4));
        }
    }

    void PozycjaNorma(TGrupa* g) {
        const auto [jmNor, jm] = Jednostki();
        TPozycja* p = Nowa(g->Pozycje(), kTypNorma, jmNor, jm);
        p->UstawIlosc(jm, true, Liczba(0, 500, 3));
        Naklady(p);
        if (Szansa(25)) {
            for (int k = 1; k <= 3; ++k)
                if (Szansa(50)) p->WspRMS().setWsp(k, 1 + Los(1, 30) * 0.01L);
        }
        if (Szansa(20)) {
            p->MaterPom().setTyp(Szansa(50) ? TMaterPom::kOdR : TMaterPom::kOdM);
            p->MaterPom().setStawka(Los(1, 5) * 0.01L);
        }
        if (Szansa(20)) {
            // The one-off cost of a norm: once per norm unit, with the transport distance.
            fCechy.KosztyJednorazoweWPozycjach++;
            TPozSrodek* u = Uzyj(p, Jeden(fJ), 0);
            u->setOdleglosc(Los(0, 6) * 5);
        }
        if (Szansa(25)) Linie(p);
        if (!fRodzaje.Wszystkie) return;
        const int cena = Dod(1, 100);
        if (cena <= 15) {
            // Active, and set from the resources by every calculation.
            p->getCena().setAktywna(true);
            fCechy.CenyAktywne++;
        } else if (cena <= 25) {
            // A price the item keeps without using it.
            p->getCena().setCena(2, Dod(100, 90000) * 0.01L);
            p->getCena().setAktywna(false);
            fCechy.CenyNieaktywne++;
        }
    }

    void Linie(TPozycja* p) {
        TSkladniki& l = p->Skladniki();
        TSkladnik* a = l.DodajNowy();
        a->setNumer(1);
        a->setNazwa("Obmiar");
        a->setTyp(TSkladnik::kWzor);
        const std::string dlugosc = FixStr3(Liczba(1, 20, 2));
        a->setWzor(dlugosc + "*" + std::to_string(Los(1, 9)));
        if (Szansa(50)) {
            TSkladnik* b = l.DodajNowy();
            b->setNumer(2);
            b->setTyp(TSkladnik::kWymiary);
            b->setDlugosc(Liczba(1, 30, 2));
            b->setSzerokosc(Liczba(1, 10, 2));
            if (Szansa(50)) b->setKrotnosc(Los(2, 4));
        }
        l.Policz();
    }

    void PozycjaCena(TGrupa* g) {
        const auto [jmNor, jm] = Jednostki();
        TPozycja* p = Nowa(g->Pozycje(), kTypNorma, jmNor, jm);
        p->UstawIlosc(jm, true, Liczba(0, 300, 3));
        if (Szansa(50)) Naklady(p);
        p->getCena().setAktywna(true);
        p->getCena().setCena(2, Liczba(1, 900, 2));
    }

    void PozycjaScalona(TGrupa* g, std::uint8_t typ) {
        fCechy.Scalone++;
        TPozycja* p = Nowa(g->Pozycje(), typ, "020", "020");
        p->UstawIlosc("020", true, Liczba(1, 20, 3));
        for (int i = Los(1, 3); i > 0; --i) {
            const auto [jmNor, jm] = Jednostki();
            TPozycja* s = Nowa(p->PozycjeScal(), kTypNorma, jmNor, jm);
            s->UstawIlosc(jm, true, Liczba(0, 100, 3));
            Naklady(s);
            if (Szansa(20)) {
                const int k = Los(1, 3);
                s->WspRMS().setWsp(k, 1 + Los(1, 30) * 0.01L);
            }
        }
    }

    void PozycjaTransport(TGrupa* g) {
        TZasob& z = Jeden(fJ);
        TPozycja* p = Nowa(g->Pozycje(), kTypSprzet, "020", "020");
        p->setSymbol2("");
        p->setSymbol(z.s->Symbol());
        p->setNazwa(z.s->Nazwa());
        p->UstawIlosc("020", true, Los(1, 9));
        TPozSrodek* u = Uzyj(p, z, 0);
        u->setOdleglosc(Los(2, 10) * 5);
    }

    std::mt19937 fLos, fDod;
    TRodzaje fRodzaje;
    std::unique_ptr<TWermat2> fK;
    TCechyKosztorysu fCechy;
    std::vector<TZasob> fR, fM, fS, fJ;
    int fNumer = 0;
    int fWariant = 0;
};

}  // namespace lurax::testing
