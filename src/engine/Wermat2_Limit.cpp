#include "engine/Wermat2_Limit.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Srodki.h"

#include "catalogs/units/zbiorJednos.h"
#include "core/ext_Czekanie.h"
#include "core/ext_Kody.h"
#include "core/ext_Zaokr.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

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

// The order by symbol of a section's resource rows: symbol, name and unit as the resource's
// rank, then price, then arrival, which keeps equal rows in the resource list's order.
bool PrzedWpisem(const TLimitWpis& a, const TLimitWpis& b) {
    if (a.Ranga != b.Ranga) return a.Ranga < b.Ranga;
    if (a.Cena < b.Cena) return true;
    if (b.Cena < a.Cena) return false;
    return a.Kolej < b.Kolej;
}

// What one build collects while it walks the resources. Rows go to one list per kind, each
// already in the order the lists are shown in: a group's header before its first row, its
// resource rows sorted as by symbol when the group closes, its sum after them.
struct TBudowa {
    static constexpr size_t kZapowiedzWprzod = 8;
    // The lists are the limit's own, kept between builds for their storage.
    std::vector<TLimitWpis>* Typu[3] = {};    // labour, materials, equipment
    std::vector<TLimitWpis>* Sekcja[3] = {};  // the open section's resource rows of each kind
    // Rank of each resource (by its 1-based place in the list): equal symbol, name and unit
    // give equal ranks, so the sections' sorts compare integers.
    std::vector<std::int32_t>* Rangi = nullptr;
    Extended Wsp[3] = {1, 1, 1};   // price level coefficients of labour, materials, equipment
    std::uint8_t Zadane = 0;       // kinds asked for
    bool ZCenami = false;
    bool T = true;                 // the offer side prices
    Extended SumyTypow[3] = {};
    std::uint8_t TypyKosztorysu = 0;
    Extended SumyGrupy[3] = {};
    std::uint8_t TypyGrupy = 0;
    const TGrupa* Grupa = nullptr; // the group being listed; none for the whole estimate
    int NrGrupy = 0;

    // Whether the resource's rows are listed at all.
    bool Listowany(const TSrodek& s) const {
        if (s.JestKjs()) return false;
        const std::uint8_t typ = s.Typ() & 0x7F;
        return IndeksTypu(typ) >= 0 && (Zadane & typ);
    }

    void Ranguj(const TSrodki& srodki) {
        const int ile = srodki.GetCount();
        Rangi->assign(static_cast<size_t>(ile) + 1, 0);
        struct TKlucz {
            std::string_view Symbol, Nazwa, Jednostka;
            int Nr;
        };
        std::vector<TKlucz> klucze;
        klucze.reserve(static_cast<size_t>(ile));
        for (int i = 1; i <= ile; ++i) {
            const TSrodek& s = *srodki.Srodek(i);
            if (Listowany(s)) klucze.push_back({s.Symbol(), s.Nazwa(), NazwaJednostkiWidok(s.SJM()), i});
        }
        // Ordinal, case-sensitive: string_view compares bytes as unsigned, as the rows do.
        const auto teksty = [](const TKlucz& k) { return std::tie(k.Symbol, k.Nazwa, k.Jednostka); };
        std::sort(klucze.begin(), klucze.end(), [&](const TKlucz& a, const TKlucz& b) { return teksty(a) < teksty(b); });
        std::int32_t ranga = 0;
        for (size_t k = 0; k < klucze.size(); ++k) {
            if (k > 0 && teksty(klucze[k - 1]) < teksty(klucze[k])) ++ranga;
            (*Rangi)[static_cast<size_t>(klucze[k].Nr)] = ranga;
        }
    }

    void Dodaj(int nr, const TSrodek& s, int i, Extended ilosc, Extended cena, Extended wartosc) {
        std::vector<TLimitWpis>& w = *Sekcja[i];
        TLimitWpis& r = w.emplace_back();
        r.Srodek = &s;
        r.Ilosc = ilosc;
        r.Cena = cena;
        r.Wartosc = wartosc;
        r.NrGrupy = NrGrupy;
        r.Ranga = (*Rangi)[static_cast<size_t>(nr)];
        r.Kolej = static_cast<std::int32_t>(w.size());
        TypyGrupy |= kTypy[i];
        TypyKosztorysu |= kTypy[i];
    }

    void Wartosc(int i, Extended x) {
        SumyGrupy[i] += x;
        SumyTypow[i] += x;
    }

    // The rows of resource nr (its 1-based place in the list) at its current quantities (of
    // the part being listed). A price's value is its rounded price times its quantity,
    // rounded, as the price itself gives it.
    void Srodek(int nr, const TSrodek& s) {
        if (!Listowany(s)) return;
        const int i = IndeksTypu(s.Typ() & 0x7F);
        if (!ZCenami) {
            if (s.IloscRazem != 0) Dodaj(nr, s, i, s.IloscRazem, 0, 0);
            return;
        }
        // The investor's own materials are not the contractor's to draw, so they stay off.
        if (T) {
            const TSrCenyT& ceny = s.CenyT();
            for (int j = 1; j <= ceny.GetCount(); ++j) {
                const TSrCenaT& c = *ceny.GetItem(j);
                if (c.WM() == 3 || c.WM() == 4 || Rowne(c.Ilosc, 0)) continue;
                const Extended cena = c.getCenaWsp(Wsp);
                const Extended wartosc = c.getWartoscPrzyCenie(cena);
                Dodaj(nr, s, i, c.Ilosc, cena, wartosc);
                Wartosc(i, wartosc);
            }
        } else {
            const TSrCenyI& ceny = s.CenyI();
            for (int j = 1; j <= ceny.GetCount(); ++j) {
                const TSrCenaI& c = *ceny.GetItem(j);
                if (c.MatInw() || Rowne(c.Ilosc, 0)) continue;
                const Extended cena = c.getCenaWsp(Wsp);
                const Extended wartosc = c.getWartoscPrzyCenie(cena);
                Dodaj(nr, s, i, c.Ilosc, cena, wartosc);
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
            std::sort(sekcja.begin(), sekcja.end(), PrzedWpisem);
            w.insert(w.end(), sekcja.begin(), sekcja.end());
            sekcja.clear();
            if (!Grupa) continue;
            TLimitWpis& suma = w.emplace_back();
            suma.NrGrupy = NrGrupy;
            suma.Wartosc = SumyGrupy[i];
            suma.RodzajWiersza = TLimitWiersz::kSumaGrupy;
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
                    if (const TSrodek* s = wpisy[k + kZapowiedzWprzod].Srodek) s->ZapowiedzTeksty();
                Wiersz(wiersze.emplace_back(), kTypy[i], wpisy[k]);
            }
            TLimitWiersz& s = wiersze.emplace_back();
            s.Typ = kTypy[i];
            s.RodzajWiersza = TLimitWiersz::kSumaTypu;
            s.Wartosc = SumyTypow[i];
        }
    }

    static void Wiersz(TLimitWiersz& r, std::uint8_t typ, const TLimitWpis& e) {
        r.Typ = typ;
        r.RodzajWiersza = e.RodzajWiersza;
        r.Grupa = e.NrGrupy;
        r.Wartosc = e.Wartosc;
        if (e.RodzajWiersza == TLimitWiersz::kNaglowekGrupy) {
            r.Symbol = e.Grupa->getSymbolPelny();
            r.Nazwa = e.Grupa->getNazwa();
        } else if (e.RodzajWiersza == TLimitWiersz::kSrodek) {
            r.Symbol = e.Srodek->Symbol();
            r.Nazwa = e.Srodek->Nazwa();
            r.Jednostka = NazwaJednostkiWidok(e.Srodek->SJM());
            r.Ilosc = e.Ilosc;
            r.Cena = e.Cena;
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
        fSekcja[i].clear();
        b.Typu[i] = &fTypu[i];
        b.Sekcja[i] = &fSekcja[i];
    }
    b.Rangi = &fRangi;
    if (param.getOpcja(kOpcjaLimitR)) b.Zadane |= kTypRobocizna;
    if (param.getOpcja(kOpcjaLimitM)) b.Zadane |= kTypMaterial;
    if (param.getOpcja(kOpcjaLimitS)) b.Zadane |= kTypSprzet;
    b.ZCenami = param.getOpcja(kOpcjaLimitWartosci) && !kosztorys.getTrybPrzedmiar();
    b.T = kosztorys.JestT();
    const bool grupami = param.getOpcja(kOpcjaLimitGrupy);
    const TPoziomyCen& poziomy = kosztorys.getPoziomyCen();
    for (int n = 1; n <= 3; ++n) b.Wsp[n - 1] = WspPoziomow(poziomy, n);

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
    b.Ranguj(srodki);

    if (!grupami) {
        kosztorys.SumujSrodki();
        for (int i = 1; i <= ile; ++i) b.Srodek(i, *srodki.Srodek(i));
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
                // The group's resources are scattered in memory: their fetches overlap when
                // asked for at once, rather than one by one as each is listed.
                for (const TSrodek* s : dotkniete) s->ZapowiedzSiebie();
                nry.clear();
                for (const TSrodek* s : dotkniete) nry.push_back(srodki.IndeksSrodka(s));
                std::sort(nry.begin(), nry.end());
                for (int nr : nry) b.Srodek(nr, *srodki.Srodek(nr));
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
