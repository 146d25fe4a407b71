// An estimate that exercises every branch of pricing a resource use (purchase-cost modes,
// item and level coefficients, unit conversion of norm quantities, one-off equipment,
// resources shared by many items, both sides, the kinds without purchase costs) and a dump
// of everything its calculation produces, each amount as its 80 bits in hex. Two builds of
// the engine that dump the same text calculate the same to the last bit. Test threads only.
#pragma once

#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Wartosci.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace lurax::testing {

// `grup` groups in threes (a top group and two subgroups), `pozycji` items dealt over them.
inline std::unique_ptr<TWermat2> KosztorysDoZrzutu(std::uint8_t typ, std::uint8_t typJednostek, int pozycji = 30,
                                                   int grup = 6) {
    auto k = std::make_unique<TWermat2>("ABC12346");
    TWermatUpdate update(*k);
    k->setTypKosztorysu(typ);
    k->setTypJednostek(typJednostek);
    for (TPoziomyCen* p : {&k->PoziomyCenT(), &k->PoziomyCenI()}) {
        p->setStawka(TPoziomyCen::kStawkaKz, 0.057L);
        p->setStawka(TPoziomyCen::kStawkaDopR, 0.1L);
        p->setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
        p->setWsp(1, 1.05L);
        p->setWsp(2, 0.97L);
        p->setWsp(3, 1.113L);
        p->NarzutyKo().UstawStawki(kOdR | kOdS, 0.653f);
        p->NarzutyZysk().UstawStawki(kOdR | kOdS | kOdKo, 0.117f);
    }
    std::vector<TGrupa*> grupy(static_cast<std::size_t>(grup));
    for (int g = 0; g < grup; ++g) {
        grupy[static_cast<std::size_t>(g)] = k->Grupy().DodajNowa();
        if (g % 3) grupy[static_cast<std::size_t>(g)]->setNadrzedna(grupy[static_cast<std::size_t>(g - g % 3)]);
        grupy[static_cast<std::size_t>(g)]->setSymbol(std::to_string(g + 1));
    }
    char symbol[16];
    for (int i = 0; i < pozycji; ++i) {
        TPozycja* p = grupy[static_cast<std::size_t>(i % grup)]->Pozycje().DodajNowa();
        // Every third item has a norm unit other than its own (converted in unit type 1).
        p->setSJMnor(i % 3 == 0 ? "055" : "050");
        p->setSJM("050");
        p->UstawIlosc("050", true, 1.37L + (i % 23) * 3.111L);
        if (i % 4 == 1) p->WspRMS().setWsp(1 + i % 3, 1.07L + (i % 5) * 0.013L);
        for (int u = 0; u < 7; ++u) {
            const int nr = (i * 5 + u * 11) % 29;
            const std::uint8_t rodzaj = u == 0 ? kTypRobocizna : u >= 5 ? kTypSprzet : kTypMaterial;
            std::snprintf(symbol, sizeof symbol, "%07d", 2000 + nr);
            // One equipment resource is in "020": a one-off cost at a distance.
            const char* jm = rodzaj == kTypSprzet ? (nr % 7 == 0 ? "020" : "148") : "033";
            TSrodek* s = k->Srodki().ZnajdzLubDodaj(rodzaj, rodzaj == kTypRobocizna ? "" : symbol, jm,
                                                    "Srodek " + std::to_string(nr));
            const Extended cena = 3.19L + nr * 1.777L;
            TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(false, static_cast<std::uint8_t>(nr % 5), 0.031L * (nr % 4), cena);
            TSrCenaI* c = s->CenyI().ZnajdzLubDodaj(false, nr % 2 == 0, 0.021L * (nr % 3), cena);
            TPozSrodek* uz = p->Srodki().Dodaj(*s, *t, *c, 0.125L + u * 0.333L + (i % 7) * 0.0071L);
            if (s->JestKjs()) uz->setOdleglosc(5 + i % 40);
        }
    }
    return k;
}

inline std::string BityKwoty(Extended x) {
    unsigned char b[10];
    std::memcpy(b, &x, sizeof b);
    char tekst[24];
    for (int i = 0; i < 10; ++i) std::snprintf(tekst + 2 * i, 3, "%02x", b[9 - i]);
    return tekst;
}

inline void ZrzutWartosci(std::string& out, const char* nazwa, const TWartosci& w) {
    out += nazwa;
    for (int i = 0; i < TWartosci::kPola; ++i) out += ' ' + BityKwoty(w.Kwota(i));
    out += '\n';
}

inline void ZrzutGrupy(std::string& out, const TWartosciGrupa& w) {
    out += "  h " + BityKwoty(w.IloscRoboczogodzin) + '\n';
    ZrzutWartosci(out, "  zw", w.WartosciPozZwykle());
    ZrzutWartosci(out, "  cr", w.WartosciPozCRupr());
    ZrzutWartosci(out, "  rz", w.WartosciPozRazem());
    ZrzutWartosci(out, "  dr", w.WartosciDoplataR());
}

// Every use's quantity, price and value; every item's unit and final values; every group's
// sums; every resource's and variant's total quantity; the estimate's totals.
inline std::string ZrzutPrzeliczenia(TWermat2& k) {
    k.Przelicz();
    std::string out;
    for (int g = 1; g <= k.Grupy().GetCount(); ++g) {
        TGrupa& grupa = *k.Grupy().Grupa(g);
        for (int i = 1; i <= grupa.Pozycje().GetCount(); ++i) {
            const TPozycja& p = *grupa.Pozycje().GetItem(i);
            out += "poz " + std::to_string(g) + '.' + std::to_string(i) + ' ' + std::to_string(p.PoliczonaJako) + ' ' +
                   BityKwoty(p.IloscJedn) + '\n';
            for (int u = 1; u <= p.Srodki().GetCount(); ++u) {
                const TWartosciSrodek& v = p.Srodki().GetItem(u)->Wartosci();
                out += "  u " + BityKwoty(v.IloscWsp) + ' ' + BityKwoty(v.Cena) + ' ' + BityKwoty(v.Wartosc) + '\n';
            }
            ZrzutWartosci(out, "  j", p.WartosciJedn());
            ZrzutWartosci(out, "  p", p.WartosciPoz());
        }
        out += "grupa " + std::to_string(g) + '\n';
        ZrzutGrupy(out, grupa.WartosciPoz());
        ZrzutGrupy(out, grupa.Wartosci());
    }
    for (int s = 1; s <= k.Srodki().GetCount(); ++s) {
        TSrodek& srodek = *k.Srodki().Srodek(s);
        out += "srodek " + BityKwoty(srodek.IloscRazem);
        for (int j = 1; j <= srodek.CenyT().GetCount(); ++j) out += " t" + BityKwoty(srodek.CenyT().GetItem(j)->Ilosc);
        for (int j = 1; j <= srodek.CenyI().GetCount(); ++j) out += " i" + BityKwoty(srodek.CenyI().GetItem(j)->Ilosc);
        out += '\n';
    }
    const TWartosciKosztorys& w = k.Wartosci();
    ZrzutWartosci(out, "kosztorys zw", w.WartosciPozZwykle());
    ZrzutWartosci(out, "kosztorys wsz", w.WartosciWszystkie());
    out += "netto " + BityKwoty(w.WartoscKosztNetto) + " vat " + BityKwoty(w.WartoscVAT) + " brutto " +
           BityKwoty(w.WartoscKosztBrutto) + " matinw " + BityKwoty(w.WartoscMatInw) + '\n';
    return out;
}

// The dump cut short for a golden file: each line that opens a section (an item, a group, a
// resource, the totals) with a 64-bit FNV-1a digest of the section's lines in its place.
inline std::string SkrotZrzutu(const std::string& zrzut) {
    std::string out, naglowek;
    std::uint64_t h = 0;
    auto zamknij = [&] {
        if (naglowek.empty()) return;
        char tekst[20];
        std::snprintf(tekst, sizeof tekst, "%016llx", static_cast<unsigned long long>(h));
        out += naglowek.substr(0, naglowek.find(' ', naglowek.find(' ') + 1)) + ' ' + tekst + '\n';
    };
    size_t od = 0;
    while (od < zrzut.size()) {
        size_t koniec = zrzut.find('\n', od);
        if (koniec == std::string::npos) koniec = zrzut.size();
        const std::string linia = zrzut.substr(od, koniec - od);
        od = koniec + 1;
        if (linia.rfind("==", 0) == 0) {
            zamknij();
            naglowek.clear();
            out += linia + '\n';
            continue;
        }
        if (!linia.empty() && linia[0] != ' ') {
            zamknij();
            naglowek = linia;
            h = 1469598103934665603ULL;
        }
        for (unsigned char c : linia + '\n') h = (h ^ c) * 1099511628211ULL;
    }
    zamknij();
    return out;
}

// The dump for every kind of estimate and both unit types.
inline std::string ZrzutWszystkichRodzajow() {
    std::string out;
    for (std::uint8_t typ = 0; typ <= TWermat2::kOfertowyBezKZ; ++typ) {
        for (std::uint8_t jedn = 0; jedn <= 1; ++jedn) {
            out += "== rodzaj " + std::to_string(typ) + " jednostki " + std::to_string(jedn) + '\n';
            auto k = KosztorysDoZrzutu(typ, jedn);
            out += ZrzutPrzeliczenia(*k);
        }
    }
    return out;
}

}  // namespace lurax::testing
