// Building a limit list: one pass over the resources takes what the rows need of each (rank,
// unit, kind, the variants' prices), then the whole estimate or each group in turn gives its
// rows from the quantities the uses contribute.
#include "engine/Wermat2_Limit.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Srodki.h"

#include "core/units/zbiorJednos.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Zaokr.h"

#include <algorithm>

namespace lurax {

namespace {

// Print options of the limit list.
constexpr int kOpcjaLimitR = 40;
constexpr int kOpcjaLimitM = 41;
constexpr int kOpcjaLimitS = 42;
constexpr int kOpcjaLimitWartosci = 44;
constexpr int kOpcjaLimitGrupy = 45;

constexpr std::uint8_t kTypy[3] = {kTypRobocizna, kTypMaterial, kTypSprzet};

// Position of a kind among labour, materials, equipment; -1 for anything else.
int IndeksTypu(std::uint8_t typ) {
    switch (typ) {
        case kTypRobocizna: return 0;
        case kTypMaterial: return 1;
        case kTypSprzet: return 2;
        default: return -1;
    }
}

// What one build collects. Rows go to one list per kind, each already in the order the
// lists are shown in: a group's header before its first row, its resource rows sorted as by
// symbol when the group closes, its sum after them.
//
// The quantities a group's rows show are the sums of its uses' contributions, each rounded
// once by the estimate's own summing (TPozSrodek::WkladIlosci). They are added here in the
// order that summing walks the uses, so every quantity, value and sum is what re-summing the
// resources group by group gives, bit for bit, without touching the resources at all.
struct TBudowa {
    static constexpr size_t kZapowiedzWprzod = 8;
    static constexpr size_t kKrotkaSeria = 16;
    // The lists are the limit's own, kept between builds for their storage.
    std::vector<TLimitWpis>* Typu[3] = {};    // labour, materials, equipment
    std::vector<TLimitWpis>* Sekcja[3] = {};  // the open section's resource rows of each kind
    std::vector<TLimitSrodek>* Srodki = nullptr;
    std::vector<TLimitWariant>* Warianty = nullptr;
    TLimitAdresy* Adresy = nullptr;  // none for the whole estimate
    std::vector<std::int32_t>* Nazwane = nullptr;
    std::vector<std::uint64_t>* Kolejnosc = nullptr;  // a section's order
    Extended Wsp[3] = {1, 1, 1};                      // price level coefficients of labour, materials, equipment
    std::uint8_t Zadane = 0;                          // kinds asked for
    bool ZCenami = false;
    bool T = true;  // the offer side prices
    Extended SumyTypow[3] = {};
    std::uint8_t TypyKosztorysu = 0;
    Extended SumyGrupy[3] = {};
    std::uint8_t TypyGrupy = 0;
    const TGrupa* Grupa = nullptr;  // the group being listed; none for the whole estimate
    int NrGrupy = 0;

    std::uint8_t TypySrodkow = 0;  // kinds the estimate has, asked for or not

    // Whether the resource's rows are listed at all; notes the kinds the estimate has.
    bool Listowany(const TSrodek& s) {
        if (s.JestKjs()) return false;
        const std::uint8_t typ = s.Typ() & 0x7F;
        if (IndeksTypu(typ) < 0) return false;
        TypySrodkow |= typ;
        return Zadane & typ;
    }

    // Entry `nr` of the resources' table; entry 0 (a resource not in the list) is never listed.
    TLimitSrodek& Wpis(int nr) const { return (*Srodki)[static_cast<size_t>(nr)]; }
    // The slots of resource nr's variants.
    size_t OdWariantu(int nr) const { return static_cast<size_t>(Wpis(nr).Warianty); }
    size_t DoWariantu(int nr) const { return static_cast<size_t>(Wpis(nr + 1).Warianty); }

    // One walk over the resource list: the kinds it has; each listed resource's kind, unit
    // and rank, its variants of the side with their prices, and its current (the whole estimate's)
    // quantities. A variant's price does not depend on the part listed, so it is taken once
    // here rather than on every group's row.
    void Poznaj(const TSrodki& srodki) {
        const int ile = srodki.GetCount();
        // One entry past the last ends its variants' slots.
        Srodki->assign(static_cast<size_t>(ile) + 2, TLimitSrodek{});
        Warianty->clear();
        // The uses name resources (without prices) or variants (with prices) by address.
        if (Adresy) Adresy->Wyczysc(static_cast<size_t>(ile) * (ZCenami ? 2 : 1));
        for (int nr = 1; nr <= ile; ++nr) {
            const TSrodek& s = *srodki.Srodek(nr);
            TLimitSrodek& r = Wpis(nr);
            r.Srodek = &s;
            r.Warianty = static_cast<std::int32_t>(Warianty->size());
            if (!Listowany(s)) continue;
            r.Typ = static_cast<std::int8_t>(IndeksTypu(s.Typ() & 0x7F));
            r.Jednostka = NazwaJednostkiWidok(s.SJM());
            r.Razem = s.IloscRazem;
            if (!ZCenami) {
                if (Adresy) Adresy->Dodaj(&s, nr);
                continue;
            }
            // The investor's own materials are not the contractor's to draw, so they stay off.
            if (T) {
                const TSrCenyT& ceny = s.CenyT();
                for (int j = 1; j <= ceny.GetCount(); ++j) {
                    const TSrCenaT& c = *ceny.GetItem(j);
                    DodajWariant(nr, c, c.WM() == 3 || c.WM() == 4);
                }
            } else {
                const TSrCenyI& ceny = s.CenyI();
                for (int j = 1; j <= ceny.GetCount(); ++j) {
                    const TSrCenaI& c = *ceny.GetItem(j);
                    DodajWariant(nr, c, c.MatInw());
                }
            }
        }
        Wpis(ile + 1).Warianty = static_cast<std::int32_t>(Warianty->size());
        Ranguj(ile);
    }

    void DodajWariant(int nr, const TSrCena& c, bool pominiety) {
        TLimitWariant& w = Warianty->emplace_back();
        w.Ilosc = c.Ilosc;
        w.Nr = nr;
        w.Pominiety = pominiety;
        if (!pominiety) w.Cena = c.getCenaWsp(Wsp);
        if (Adresy) Adresy->Dodaj(&c, static_cast<std::int32_t>(Warianty->size() - 1));
    }

    // Equal symbol, name and unit give equal ranks, so the sections' sorts compare integers.
    // The symbol's first eight bytes, read as one number, decide most comparisons.
    void Ranguj(int ile) {
        struct TKlucz {
            std::uint64_t Poczatek;
            std::string_view Symbol, Nazwa, Jednostka;
            std::int32_t Nr;
        };
        std::vector<TKlucz> klucze;
        klucze.reserve(static_cast<size_t>(ile));
        for (int nr = 1; nr <= ile; ++nr) {
            const TLimitSrodek& r = Wpis(nr);
            if (r.Typ < 0) continue;
            const std::string_view symbol = r.Srodek->Symbol();
            klucze.push_back({PoczatekTekstu(symbol), symbol, r.Srodek->Nazwa(), r.Jednostka, nr});
        }
        // Ordinal, case-sensitive: string_view compares bytes as unsigned, as the rows do.
        const auto porownaj = [](const TKlucz& a, const TKlucz& b) {
            if (a.Poczatek != b.Poczatek) return a.Poczatek < b.Poczatek ? -1 : 1;
            int c = a.Symbol.compare(b.Symbol);
            if (c == 0) c = a.Nazwa.compare(b.Nazwa);
            if (c == 0) c = a.Jednostka.compare(b.Jednostka);
            return c;
        };
        std::sort(klucze.begin(), klucze.end(), [&](const TKlucz& a, const TKlucz& b) { return porownaj(a, b) < 0; });
        std::int32_t ranga = 0;
        for (size_t k = 0; k < klucze.size(); ++k) {
            if (k > 0 && porownaj(klucze[k - 1], klucze[k]) != 0) ++ranga;
            Wpis(klucze[k].Nr).Ranga = ranga;
        }
    }

    // The first eight bytes as a number that orders as the bytes do (a shorter text padded
    // with zeros): texts whose numbers differ compare as their numbers.
    static std::uint64_t PoczatekTekstu(std::string_view t) {
        std::uint64_t x = 0;
        for (size_t i = 0; i < 8; ++i) x = (x << 8) | (i < t.size() ? static_cast<unsigned char>(t[i]) : 0u);
        return x;
    }

    // The group's own items, walked as the estimate's summing walks them: each item's uses,
    // then its sub-items'. A resource the group names starts from nothing in the group.
    void SumujGrupe(const TGrupa& grupa) {
        Nazwane->clear();
        const TPozycje& pozycje = grupa.Pozycje();
        for (int i = 1; i <= pozycje.GetCount(); ++i) Wklady(*pozycje.GetItem(i));
        // Listed in the resource list's order, as a walk over the whole list lists them.
        std::sort(Nazwane->begin(), Nazwane->end());
    }

    void Wklady(const TPozycja& p) {
        const TPozSrodki& uzycia = p.Srodki();
        for (int i = 1; i <= uzycia.GetCount(); ++i) {
            const TPozSrodek& u = *uzycia.GetItem(i);
            const Extended d = u.WkladIlosci;
            if (d == 0) continue;
            if (!ZCenami) {
                const std::int32_t nr = Adresy->Szukaj(u.Srodek());
                if (nr < 0) continue;
                TLimitSrodek& r = Wpis(nr);
                if (r.Grupa != NrGrupy) Nazwij(nr);
                r.Razem += d;
                continue;
            }
            const std::int32_t k =
                Adresy->Szukaj(T ? static_cast<const void*>(u.CenaT()) : static_cast<const void*>(u.CenaI()));
            if (k < 0) continue;
            TLimitWariant& w = (*Warianty)[static_cast<size_t>(k)];
            if (Wpis(w.Nr).Grupa != NrGrupy) Nazwij(w.Nr);
            w.Ilosc += d;
        }
        const TPozycje& pod = p.PozycjeScal();
        for (int i = 1; i <= pod.GetCount(); ++i) Wklady(*pod.GetItem(i));
    }

    void Nazwij(int nr) {
        TLimitSrodek& r = Wpis(nr);
        r.Grupa = NrGrupy;
        r.Razem = 0;
        for (size_t w = OdWariantu(nr); w < DoWariantu(nr); ++w) (*Warianty)[w].Ilosc = 0;
        Nazwane->push_back(nr);
    }

    void Dodaj(int nr, int i, Extended ilosc, Extended cena, Extended wartosc) {
        std::vector<TLimitWpis>& w = *Sekcja[i];
        TLimitWpis& r = w.emplace_back();
        r.Nr = nr;
        r.Ilosc = ilosc;
        r.Cena = cena;
        r.Wartosc = wartosc;
        r.NrGrupy = NrGrupy;
        r.Ranga = Wpis(nr).Ranga;
        TypyGrupy |= kTypy[i];
        TypyKosztorysu |= kTypy[i];
    }

    // The rows of resource nr (its 1-based place in the list) at the quantities of the part
    // being listed. A row's value is its price times its quantity, rounded, as the variant
    // gives it (TSrCena::getWartoscPrzyCenie).
    void Srodek(int nr) {
        const TLimitSrodek& r = Wpis(nr);
        if (r.Typ < 0) return;
        const int i = r.Typ;
        if (!ZCenami) {
            if (r.Razem != 0) Dodaj(nr, i, r.Razem, 0, 0);
            return;
        }
        for (size_t k = OdWariantu(nr); k < DoWariantu(nr); ++k) {
            const TLimitWariant& w = (*Warianty)[k];
            if (w.Pominiety || Rowne(w.Ilosc, 0)) continue;
            Extended wartosc = w.Cena * w.Ilosc;
            ZaokraglijDo(wartosc, 0.01L);
            Dodaj(nr, i, w.Ilosc, w.Cena, wartosc);
            SumyGrupy[i] += wartosc;
            SumyTypow[i] += wartosc;
        }
    }

    void NowaGrupa(const TGrupa* g, int nr) {
        std::fill(std::begin(SumyGrupy), std::end(SumyGrupy), Extended(0));
        TypyGrupy = 0;
        Grupa = g;
        NrGrupy = nr;
    }

    // Sorts each kind's resource rows of the section and, for a group, puts its header
    // before them and its sums after them.
    void ZamknijGrupe() {
        for (int i = 0; i < 3; ++i) {
            std::vector<TLimitWpis>& sekcja = *Sekcja[i];
            if (sekcja.empty()) continue;
            std::vector<TLimitWpis>& w = *Typu[i];
            if (Grupa) {
                TLimitWpis& n = w.emplace_back();
                n.Grupa = Grupa;
                n.NrGrupy = NrGrupy;
                n.RodzajWiersza = TLimitWiersz::kNaglowekGrupy;
            }
            Uporzadkuj(sekcja);
            for (const std::uint64_t k : *Kolejnosc) w.push_back(sekcja[static_cast<std::uint32_t>(k)]);
            sekcja.clear();
            if (!Grupa) continue;
            TLimitWpis& suma = w.emplace_back();
            suma.NrGrupy = NrGrupy;
            suma.Wartosc = SumyGrupy[i];
            suma.RodzajWiersza = TLimitWiersz::kSumaGrupy;
        }
    }

    // The section's order by symbol (rank, then price, then arrival) as positions, sorted as
    // integers: only rows of one rank, few, compare their prices, and the rows move once.
    void Uporzadkuj(const std::vector<TLimitWpis>& sekcja) const {
        std::vector<std::uint64_t>& k = *Kolejnosc;
        k.clear();
        for (size_t j = 0; j < sekcja.size(); ++j)
            k.push_back((static_cast<std::uint64_t>(static_cast<std::uint32_t>(sekcja[j].Ranga)) << 32) | j);
        std::sort(k.begin(), k.end());
        for (size_t od = 0; od < k.size();) {
            size_t d = od + 1;
            while (d < k.size() && (k[d] >> 32) == (k[od] >> 32)) ++d;
            // A rank's rows are mostly a resource's few variants: an insertion sort keeps
            // arrival order among equal prices without the buffer a stable sort asks for.
            const auto taniej = [&](std::uint64_t a, std::uint64_t b) {
                return sekcja[static_cast<std::uint32_t>(a)].Cena < sekcja[static_cast<std::uint32_t>(b)].Cena;
            };
            if (d - od > kKrotkaSeria) {
                std::stable_sort(k.begin() + static_cast<std::ptrdiff_t>(od),
                                 k.begin() + static_cast<std::ptrdiff_t>(d), taniej);
                od = d;
                continue;
            }
            for (size_t j = od + 1; j < d; ++j) {
                const std::uint64_t x = k[j];
                size_t m = j;
                for (; m > od && taniej(x, k[m - 1]); --m) k[m] = k[m - 1];
                k[m] = x;
            }
            od = d;
        }
    }

    // Each listed kind between its header and its total, the texts taken from the resources
    // and groups now.
    void ZamknijKosztorys(std::vector<TLimitWiersz>& wiersze) const {
        size_t ile = 0;
        for (int i = 0; i < 3; ++i)
            if (TypyKosztorysu & kTypy[i]) ile += Typu[i]->size() + 2;
        wiersze.reserve(ile);
        for (int i = 0; i < 3; ++i) {
            if (!(TypyKosztorysu & kTypy[i])) continue;
            TLimitWiersz& n = wiersze.emplace_back();
            n.Typ = kTypy[i];
            n.RodzajWiersza = TLimitWiersz::kNaglowekTypu;
            const std::vector<TLimitWpis>& wpisy = *Typu[i];
            for (size_t k = 0; k < wpisy.size(); ++k) {
                // The resources were last read groups ago; a few rows ahead their fetches overlap.
                if (k + kZapowiedzWprzod < wpisy.size())
                    if (const TSrodek* s = Wpis(wpisy[k + kZapowiedzWprzod].Nr).Srodek) s->ZapowiedzTeksty();
                Wiersz(wiersze, kTypy[i], wpisy[k]);
            }
            TLimitWiersz& s = wiersze.emplace_back();
            s.Typ = kTypy[i];
            s.RodzajWiersza = TLimitWiersz::kSumaTypu;
            s.Wartosc = SumyTypow[i];
        }
    }

    // The texts are built in place from the sources.
    void Wiersz(std::vector<TLimitWiersz>& wiersze, std::uint8_t typ, const TLimitWpis& e) const {
        if (e.RodzajWiersza == TLimitWiersz::kSrodek) {
            const TLimitSrodek& s = Wpis(e.Nr);
            // Braces, not parentheses: clang (the sanitizer and fuzz builds) has no
            // parenthesised aggregate initialisation yet.
            wiersze.push_back(TLimitWiersz{typ, e.RodzajWiersza, e.NrGrupy, 0, s.Srodek->Symbol(), s.Srodek->Nazwa(),
                                           std::string(s.Jednostka), e.Ilosc, e.Cena, e.Wartosc});
        } else if (e.RodzajWiersza == TLimitWiersz::kNaglowekGrupy) {
            wiersze.push_back(TLimitWiersz{typ, e.RodzajWiersza, e.NrGrupy, 0, e.Grupa->getSymbolPelny(),
                                           e.Grupa->getNazwa(), std::string(), Extended(0), Extended(0), e.Wartosc});
        } else {
            TLimitWiersz& r = wiersze.emplace_back();
            r.Typ = typ;
            r.RodzajWiersza = e.RodzajWiersza;
            r.Grupa = e.NrGrupy;
            r.Wartosc = e.Wartosc;
        }
    }
};

}  // namespace

void TWermatLimit::Buduj(TWermat2& kosztorys) {
    TBusyCursorScope kursor;
    // The list is rebuilt after each change; keeping its storage spares the fresh pages.
    fWiersze.clear();
    JestR = JestM = JestS = false;

    const TParamWydruku& param = kosztorys.ParamWydruku();
    TBudowa b;
    for (int i = 0; i < 3; ++i) {
        fTypu[i].clear();
        fSekcja[i].clear();
        b.Typu[i] = &fTypu[i];
        b.Sekcja[i] = &fSekcja[i];
    }
    b.Srodki = &fSrodki;
    b.Warianty = &fWarianty;
    b.Nazwane = &fNazwane;
    b.Kolejnosc = &fKolejnosc;
    if (param.getOpcja(kOpcjaLimitR)) b.Zadane |= kTypRobocizna;
    if (param.getOpcja(kOpcjaLimitM)) b.Zadane |= kTypMaterial;
    if (param.getOpcja(kOpcjaLimitS)) b.Zadane |= kTypSprzet;
    b.ZCenami = param.getOpcja(kOpcjaLimitWartosci) && !kosztorys.getTrybPrzedmiar();
    b.T = kosztorys.JestT();
    const bool grupami = param.getOpcja(kOpcjaLimitGrupy);
    // Only the groups' sums look resources up by address.
    if (grupami) b.Adresy = &fAdresy;
    const TPoziomyCen& poziomy = kosztorys.getPoziomyCen();
    for (int n = 1; n <= 3; ++n) b.Wsp[n - 1] = WspPoziomow(poziomy, n);

    // The sums below read the items' quantities, which only a current calculation holds.
    // Summing afresh leaves every use's rounded contribution in the use, which the groups'
    // sums add up, and the whole estimate's totals in the resources, which others read
    // (summary, investor materials).
    kosztorys.Przelicz();
    kosztorys.SumujSrodkiJesliTrzeba();

    const TSrodki& srodki = kosztorys.Srodki();
    b.Poznaj(srodki);
    JestR = b.TypySrodkow & kTypRobocizna;
    JestM = b.TypySrodkow & kTypMaterial;
    JestS = b.TypySrodkow & kTypSprzet;

    if (!grupami) {
        for (int nr = 1; nr <= srodki.GetCount(); ++nr) b.Srodek(nr);
        b.ZamknijGrupe();
    } else {
        const TGrupy& grupy = kosztorys.Grupy();
        for (int g = 1; g <= grupy.GetCount(); ++g) {
            const TGrupa& grupa = *grupy.Grupa(g);
            b.NowaGrupa(&grupa, g);
            b.SumujGrupe(grupa);
            for (int nr : fNazwane) b.Srodek(nr);
            b.ZamknijGrupe();
        }
    }
    b.ZamknijKosztorys(fWiersze);
    for (auto& t : fTypu) t.clear();
    Numeruj();
}

}  // namespace lurax
