#include "engine/Wermat2_Limit.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Srodki.h"

#include "catalogs/units/zbiorJednos.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Zaokr.h"

#include <algorithm>
#include <cstdio>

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

// Row order: kind, then kind header < the groups' rows (by group, then row type) < kind
// total; resource rows of one section by the chosen keys.
int Klasa(const TLimitWiersz& w) {
    if (w.RodzajWiersza == TLimitWiersz::kNaglowekTypu) return 0;
    if (w.RodzajWiersza <= TLimitWiersz::kSumaGrupy) return 1;
    return 2;
}

template <typename T>
int Porownaj(const T& a, const T& b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

// Ordinal, case-sensitive: std::string compares bytes as unsigned.
int PorownajTeksty(const TLimitWiersz& a, const TLimitWiersz& b, bool nazwaPierwsza) {
    int r = nazwaPierwsza ? a.Nazwa.compare(b.Nazwa) : a.Symbol.compare(b.Symbol);
    if (r == 0) r = nazwaPierwsza ? a.Symbol.compare(b.Symbol) : a.Nazwa.compare(b.Nazwa);
    if (r == 0) r = a.Jednostka.compare(b.Jednostka);
    return r;
}

int PorownajSrodki(const TLimitWiersz& a, const TLimitWiersz& b, int kolejnosc) {
    int r = 0;
    switch (kolejnosc) {
        case TWermatLimit::kPoNazwie:
            r = PorownajTeksty(a, b, true);
            return r ? r : Porownaj(a.Cena, b.Cena);
        case TWermatLimit::kPoIlosci: r = Porownaj(a.Ilosc, b.Ilosc); break;
        case TWermatLimit::kPoCenie: r = Porownaj(a.Cena, b.Cena); break;
        case TWermatLimit::kPoWartosci: r = Porownaj(a.Wartosc, b.Wartosc); break;
        default:
            r = PorownajTeksty(a, b, false);
            return r ? r : Porownaj(a.Cena, b.Cena);
    }
    return r ? r : PorownajTeksty(a, b, false);
}

// What one build collects while it walks the resources. Rows go to one list per kind, each
// already in the order the lists are shown in: a group's header before its first row, its
// resource rows sorted as by symbol when the group closes, its sum after them.
struct TBudowa {
    std::vector<TLimitWiersz>* Typu[3] = {};   // labour, materials, equipment
    std::uint8_t Zadane = 0;       // kinds asked for
    bool ZCenami = false;
    bool T = true;                 // the offer side prices
    Extended SumyTypow[3] = {};
    std::uint8_t TypyKosztorysu = 0;
    Extended SumyGrupy[3] = {};
    std::uint8_t TypyGrupy = 0;
    const TGrupa* Grupa = nullptr; // the group being listed; none for the whole estimate
    int NrGrupy = 0;
    size_t Poczatek[3] = {};       // where the open section's resource rows start

    void Dodaj(const TSrodek& s, int i, Extended ilosc, Extended cena, Extended wartosc) {
        const std::uint8_t typ = kTypy[i];
        std::vector<TLimitWiersz>& w = *Typu[i];
        if (!(TypyGrupy & typ)) {
            if (Grupa) {
                TLimitWiersz n;
                n.Typ = typ;
                n.RodzajWiersza = TLimitWiersz::kNaglowekGrupy;
                n.Grupa = NrGrupy;
                n.Symbol = Grupa->getSymbolPelny();
                n.Nazwa = Grupa->getNazwa();
                w.push_back(std::move(n));
            }
            Poczatek[i] = w.size();
        }
        TLimitWiersz& r = w.emplace_back();
        r.Typ = typ;
        r.RodzajWiersza = TLimitWiersz::kSrodek;
        r.Grupa = NrGrupy;
        r.Symbol = s.Symbol();
        r.Nazwa = s.Nazwa();
        r.Jednostka = NazwaJednostki(s.SJM());
        r.Ilosc = ilosc;
        r.Cena = cena;
        r.Wartosc = wartosc;
        TypyGrupy |= typ;
        TypyKosztorysu |= typ;
    }

    void Wartosc(int i, Extended x) {
        SumyGrupy[i] += x;
        SumyTypow[i] += x;
    }

    // The rows of one resource at its current quantities (of the part being listed).
    void Srodek(const TSrodek& s) {
        if (s.JestKjs()) return;
        const std::uint8_t typ = s.Typ() & 0x7F;
        const int i = IndeksTypu(typ);
        if (i < 0 || !(Zadane & typ)) return;
        if (!ZCenami) {
            if (s.IloscRazem != 0) Dodaj(s, i, s.IloscRazem, 0, 0);
            return;
        }
        // The investor's own materials are not the contractor's to draw, so they stay off.
        if (T) {
            const TSrCenyT& ceny = s.CenyT();
            for (int j = 1; j <= ceny.GetCount(); ++j) {
                const TSrCenaT& c = *ceny.GetItem(j);
                if (c.WM() == 3 || c.WM() == 4 || Rowne(c.Ilosc, 0)) continue;
                const Extended wartosc = c.getWartosc();
                Dodaj(s, i, c.Ilosc, c.getCenaWsp(), wartosc);
                Wartosc(i, wartosc);
            }
        } else {
            const TSrCenyI& ceny = s.CenyI();
            for (int j = 1; j <= ceny.GetCount(); ++j) {
                const TSrCenaI& c = *ceny.GetItem(j);
                if (c.MatInw() || Rowne(c.Ilosc, 0)) continue;
                const Extended wartosc = c.getWartosc();
                Dodaj(s, i, c.Ilosc, c.getCenaWsp(), wartosc);
                Wartosc(i, wartosc);
            }
        }
    }

    void NowaGrupa(const TGrupa* g, int nr) {
        std::fill(std::begin(SumyGrupy), std::end(SumyGrupy), Extended(0));
        TypyGrupy = 0;
        Grupa = g;
        NrGrupy = nr;
    }

    // Sorts each kind's resource rows of the section and, for a group, adds its sums.
    void ZamknijGrupe() {
        for (int i = 0; i < 3; ++i) {
            if (!(TypyGrupy & kTypy[i])) continue;
            std::vector<TLimitWiersz>& w = *Typu[i];
            std::stable_sort(w.begin() + static_cast<std::ptrdiff_t>(Poczatek[i]), w.end(),
                             [](const TLimitWiersz& a, const TLimitWiersz& b) {
                                 return PorownajSrodki(a, b, TWermatLimit::kPoSymbolu) < 0;
                             });
            if (!Grupa) continue;
            TLimitWiersz& s = w.emplace_back();
            s.Typ = kTypy[i];
            s.RodzajWiersza = TLimitWiersz::kSumaGrupy;
            s.Grupa = NrGrupy;
            s.Wartosc = SumyGrupy[i];
        }
    }

    // Each listed kind between its header and its total.
    void ZamknijKosztorys(std::vector<TLimitWiersz>& wiersze) {
        size_t ile = 0;
        for (int i = 0; i < 3; ++i)
            if (TypyKosztorysu & kTypy[i]) ile += Typu[i]->size() + 2;
        wiersze.reserve(ile);
        for (int i = 0; i < 3; ++i) {
            if (!(TypyKosztorysu & kTypy[i])) continue;
            TLimitWiersz& n = wiersze.emplace_back();
            n.Typ = kTypy[i];
            n.RodzajWiersza = TLimitWiersz::kNaglowekTypu;
            std::move(Typu[i]->begin(), Typu[i]->end(), std::back_inserter(wiersze));
            TLimitWiersz& s = wiersze.emplace_back();
            s.Typ = kTypy[i];
            s.RodzajWiersza = TLimitWiersz::kSumaTypu;
            s.Wartosc = SumyTypow[i];
        }
    }
};

// The section a row sorts into, packed so that comparing keys orders rows by kind, then kind
// header < the groups' rows (by group, then row type) < kind total. Only resource rows of one
// section are then compared by the chosen keys.
std::uint64_t KluczSekcji(const TLimitWiersz& w) {
    const int klasa = Klasa(w);
    const std::uint64_t grupa = klasa == 1 ? static_cast<std::uint32_t>(w.Grupa) : 0;
    return (std::uint64_t(w.Typ) << 56) | (std::uint64_t(klasa) << 48) | (grupa << 8) | w.RodzajWiersza;
}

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
        b.Typu[i] = &fTypu[i];
    }
    if (param.getOpcja(kOpcjaLimitR)) b.Zadane |= kTypRobocizna;
    if (param.getOpcja(kOpcjaLimitM)) b.Zadane |= kTypMaterial;
    if (param.getOpcja(kOpcjaLimitS)) b.Zadane |= kTypSprzet;
    b.ZCenami = param.getOpcja(kOpcjaLimitWartosci) && !kosztorys.getTrybPrzedmiar();
    b.T = kosztorys.JestT();
    const bool grupami = param.getOpcja(kOpcjaLimitGrupy);

    // The sums below read the items' quantities, which only a current calculation holds.
    kosztorys.Przelicz();

    TSrodki& srodki = kosztorys.Srodki();
    const int ile = srodki.GetCount();
    for (int i = 1; i <= ile; ++i) {
        const TSrodek& s = *srodki.Srodek(i);
        if (s.JestKjs()) continue;
        switch (s.Typ() & 0x7F) {
            case kTypRobocizna: JestR = true; break;
            case kTypMaterial: JestM = true; break;
            case kTypSprzet: JestS = true; break;
            default: break;
        }
    }

    if (!grupami) {
        kosztorys.SumujSrodki();
        for (int i = 1; i <= ile; ++i) b.Srodek(*srodki.Srodek(i));
        b.ZamknijGrupe();
    } else {
        // A group touches only the resources its items name; they are listed in the
        // resource list's order, as a walk over the whole list would list them.
        TGrupy& grupy = kosztorys.Grupy();
        std::vector<TSrodek*> dotkniete;
        std::vector<int> nry;
        try {
            for (int g = 1; g <= grupy.GetCount(); ++g) {
                TGrupa& grupa = *grupy.Grupa(g);
                kosztorys.SumujSrodkiGrupy(grupa, dotkniete);
                b.NowaGrupa(&grupa, g);
                nry.clear();
                for (const TSrodek* s : dotkniete) nry.push_back(srodki.IndeksSrodka(s));
                std::sort(nry.begin(), nry.end());
                for (int nr : nry) b.Srodek(*srodki.Srodek(nr));
                b.ZamknijGrupe();
            }
        } catch (...) {
            kosztorys.SumujSrodki();
            throw;
        }
        // Others read the totals as the whole estimate's (summary, investor materials).
        kosztorys.SumujSrodki();
    }
    b.ZamknijKosztorys(fWiersze);
    for (auto& t : fTypu) t.clear();
    Numeruj();
}

const TLimitWiersz& TWermatLimit::GetWiersz(int i) const {
    if (i < 1 || i > GetCount()) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "TWermatLimit - Przekroczenie zakresu: %d/%d", i, GetCount());
        throw EWermatError(buf);
    }
    return fWiersze[static_cast<size_t>(i) - 1];
}

void TWermatLimit::Sortuj(int kolejnosc) {
    // The rows come nearly in section order, so sections are sorted on packed integer keys
    // and only the resource rows within each section by the chosen keys; positions are sorted
    // rather than the rows, which are large to move.
    const size_t n = fWiersze.size();
    std::vector<std::pair<std::uint64_t, std::uint32_t>> kolej(n);
    for (size_t i = 0; i < n; ++i) kolej[i] = {KluczSekcji(fWiersze[i]), static_cast<std::uint32_t>(i)};
    std::stable_sort(kolej.begin(), kolej.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t od = 0; od < n;) {
        size_t d = od + 1;
        while (d < n && kolej[d].first == kolej[od].first) ++d;
        if (d - od > 1 && fWiersze[kolej[od].second].RodzajWiersza == TLimitWiersz::kSrodek)
            std::stable_sort(kolej.begin() + static_cast<std::ptrdiff_t>(od), kolej.begin() + static_cast<std::ptrdiff_t>(d),
                             [this, kolejnosc](const auto& a, const auto& b) {
                                 return PorownajSrodki(fWiersze[a.second], fWiersze[b.second], kolejnosc) < 0;
                             });
        od = d;
    }
    std::vector<TLimitWiersz> posortowane;
    posortowane.reserve(n);
    for (const auto& k : kolej) posortowane.push_back(std::move(fWiersze[k.second]));
    fWiersze = std::move(posortowane);
    Numeruj();
}

// Resource rows are numbered from 1 in each section.
void TWermatLimit::Numeruj() {
    bool poprzedniSrodek = false;
    std::int32_t nr = 0;
    for (TLimitWiersz& w : fWiersze) {
        const bool srodek = w.RodzajWiersza == TLimitWiersz::kSrodek;
        nr = srodek ? (poprzedniSrodek ? nr + 1 : 1) : 0;
        w.Numer = nr;
        poprzedniSrodek = srodek;
    }
}

// An empty text finds nothing: a search box with nothing typed in does not move.
int TWermatLimit::Szukaj(std::string_view tekst) const {
    if (tekst.empty()) return -1;
    const std::string szukany = AnsiUpperCase(tekst);
    for (size_t i = 0; i < fWiersze.size(); ++i) {
        const TLimitWiersz& w = fWiersze[i];
        if (AnsiUpperCase(w.Symbol).find(szukany) != std::string::npos ||
            AnsiUpperCase(w.Nazwa).find(szukany) != std::string::npos)
            return static_cast<int>(i) + 1;
    }
    return -1;
}

}  // namespace lurax
