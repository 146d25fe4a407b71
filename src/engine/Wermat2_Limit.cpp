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

// What one build collects while it walks the resources.
struct TBudowa {
    std::vector<TLimitWiersz> Wiersze;
    std::uint8_t Zadane = 0;       // kinds asked for
    bool ZCenami = false;
    bool T = true;                 // the offer side prices
    Extended SumyTypow[3] = {};
    std::uint8_t TypyKosztorysu = 0;
    Extended SumyGrupy[3] = {};
    std::uint8_t TypyGrupy = 0;

    void Dodaj(const TSrodek& s, std::uint8_t typ, int grupa, Extended ilosc, Extended cena, Extended wartosc) {
        TLimitWiersz w;
        w.Typ = typ;
        w.RodzajWiersza = TLimitWiersz::kSrodek;
        w.Grupa = grupa;
        w.Symbol = s.Symbol();
        w.Nazwa = s.Nazwa();
        w.Jednostka = NazwaJednostki(s.SJM());
        w.Ilosc = ilosc;
        w.Cena = cena;
        w.Wartosc = wartosc;
        Wiersze.push_back(std::move(w));
        TypyGrupy |= typ;
        TypyKosztorysu |= typ;
    }

    void Wartosc(int i, Extended x) {
        SumyGrupy[i] += x;
        SumyTypow[i] += x;
    }

    // The rows of one resource at its current quantities (of the part being listed).
    void Srodek(const TSrodek& s, int grupa) {
        if (s.JestKjs()) return;
        const std::uint8_t typ = s.Typ() & 0x7F;
        const int i = IndeksTypu(typ);
        if (i < 0 || !(Zadane & typ)) return;
        if (!ZCenami) {
            if (s.IloscRazem != 0) Dodaj(s, typ, grupa, s.IloscRazem, 0, 0);
            return;
        }
        // The investor's own materials are not the contractor's to draw, so they stay off.
        if (T) {
            const TSrCenyT& ceny = s.CenyT();
            for (int j = 1; j <= ceny.GetCount(); ++j) {
                const TSrCenaT& c = *ceny.GetItem(j);
                if (c.WM() == 3 || c.WM() == 4 || Rowne(c.Ilosc, 0)) continue;
                const Extended wartosc = c.getWartosc();
                Dodaj(s, typ, grupa, c.Ilosc, c.getCenaWsp(), wartosc);
                Wartosc(i, wartosc);
            }
        } else {
            const TSrCenyI& ceny = s.CenyI();
            for (int j = 1; j <= ceny.GetCount(); ++j) {
                const TSrCenaI& c = *ceny.GetItem(j);
                if (c.MatInw() || Rowne(c.Ilosc, 0)) continue;
                const Extended wartosc = c.getWartosc();
                Dodaj(s, typ, grupa, c.Ilosc, c.getCenaWsp(), wartosc);
                Wartosc(i, wartosc);
            }
        }
    }

    void NowaGrupa() {
        std::fill(std::begin(SumyGrupy), std::end(SumyGrupy), Extended(0));
        TypyGrupy = 0;
    }

    // A header and a sum for each kind the group listed.
    void ZamknijGrupe(const TGrupa& g, int nr) {
        for (int i = 0; i < 3; ++i) {
            if (!(TypyGrupy & kTypy[i])) continue;
            TLimitWiersz n;
            n.Typ = kTypy[i];
            n.RodzajWiersza = TLimitWiersz::kNaglowekGrupy;
            n.Grupa = nr;
            n.Symbol = g.getSymbolPelny();
            n.Nazwa = g.getNazwa();
            Wiersze.push_back(std::move(n));
            TLimitWiersz s;
            s.Typ = kTypy[i];
            s.RodzajWiersza = TLimitWiersz::kSumaGrupy;
            s.Grupa = nr;
            s.Wartosc = SumyGrupy[i];
            Wiersze.push_back(std::move(s));
        }
    }

    void ZamknijKosztorys() {
        for (int i = 0; i < 3; ++i) {
            if (!(TypyKosztorysu & kTypy[i])) continue;
            TLimitWiersz n;
            n.Typ = kTypy[i];
            n.RodzajWiersza = TLimitWiersz::kNaglowekTypu;
            Wiersze.push_back(std::move(n));
            TLimitWiersz s;
            s.Typ = kTypy[i];
            s.RodzajWiersza = TLimitWiersz::kSumaTypu;
            s.Wartosc = SumyTypow[i];
            Wiersze.push_back(std::move(s));
        }
    }
};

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

bool Przed(const TLimitWiersz& a, const TLimitWiersz& b, int kolejnosc) {
    if (a.Typ != b.Typ) return a.Typ < b.Typ;
    const int ka = Klasa(a), kb = Klasa(b);
    if (ka != kb) return ka < kb;
    if (ka == 1 && a.Grupa != b.Grupa) return a.Grupa < b.Grupa;
    if (a.RodzajWiersza != b.RodzajWiersza) return a.RodzajWiersza < b.RodzajWiersza;
    if (a.RodzajWiersza != TLimitWiersz::kSrodek) return false;
    return PorownajSrodki(a, b, kolejnosc) < 0;
}

}  // namespace

void TWermatLimit::Buduj(TWermat2& kosztorys) {
    TBusyCursorScope kursor;
    fWiersze.clear();
    JestR = JestM = JestS = false;

    const TParamWydruku& param = kosztorys.ParamWydruku();
    TBudowa b;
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
        for (int i = 1; i <= ile; ++i) b.Srodek(*srodki.Srodek(i), 0);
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
                b.NowaGrupa();
                nry.clear();
                for (const TSrodek* s : dotkniete) nry.push_back(srodki.IndeksSrodka(s));
                std::sort(nry.begin(), nry.end());
                for (int nr : nry) b.Srodek(*srodki.Srodek(nr), g);
                b.ZamknijGrupe(grupa, g);
            }
        } catch (...) {
            kosztorys.SumujSrodki();
            throw;
        }
        // Others read the totals as the whole estimate's (summary, investor materials).
        kosztorys.SumujSrodki();
    }
    b.ZamknijKosztorys();
    fWiersze = std::move(b.Wiersze);
    Sortuj(kPoSymbolu);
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
    // Positions are sorted rather than the rows, which are large to move.
    std::vector<TLimitWiersz*> kolej;
    kolej.reserve(fWiersze.size());
    for (TLimitWiersz& w : fWiersze) kolej.push_back(&w);
    std::stable_sort(kolej.begin(), kolej.end(),
                     [kolejnosc](const TLimitWiersz* a, const TLimitWiersz* b) { return Przed(*a, *b, kolejnosc); });
    std::vector<TLimitWiersz> posortowane;
    posortowane.reserve(fWiersze.size());
    for (TLimitWiersz* w : kolej) posortowane.push_back(std::move(*w));
    fWiersze = std::move(posortowane);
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
