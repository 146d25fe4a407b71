// A built limit list: its rows by position, the five sort orders and the search by text.
#include "engine/Wermat2_Limit.h"

#include "engine/Wermat2.h"

#include "core/ext_Kody.h"

#include <algorithm>
#include <cstdio>

namespace lurax {

namespace {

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
        case TWermatLimit::kPoNazwie: r = PorownajTeksty(a, b, true); return r ? r : Porownaj(a.Cena, b.Cena);
        case TWermatLimit::kPoIlosci: r = Porownaj(a.Ilosc, b.Ilosc); break;
        case TWermatLimit::kPoCenie: r = Porownaj(a.Cena, b.Cena); break;
        case TWermatLimit::kPoWartosci: r = Porownaj(a.Wartosc, b.Wartosc); break;
        default: r = PorownajTeksty(a, b, false); return r ? r : Porownaj(a.Cena, b.Cena);
    }
    return r ? r : PorownajTeksty(a, b, false);
}

// The section a row sorts into, packed so that comparing keys orders rows by kind, then kind
// header < the groups' rows (by group, then row type) < kind total. Only resource rows of one
// section are then compared by the chosen keys.
std::uint64_t KluczSekcji(const TLimitWiersz& w) {
    const int klasa = Klasa(w);
    const std::uint64_t grupa = klasa == 1 ? static_cast<std::uint32_t>(w.Grupa) : 0;
    return (std::uint64_t(w.Typ) << 56) | (std::uint64_t(klasa) << 48) | (grupa << 8) | w.RodzajWiersza;
}

}  // namespace

void TLimitAdresy::Wyczysc(size_t ile) {
    int bity = 1;
    while ((size_t{1} << bity) < 2 * ile) ++bity;
    fWpisy.assign(size_t{1} << bity, TWpis{});
    fMaska = fWpisy.size() - 1;
    fPrzesuniecie = 64 - bity;
    fIle = 0;
}

void TLimitAdresy::Dodaj(const void* adres, std::int32_t wartosc) {
    if (!adres) return;
    if (2 * (fIle + 1) > fWpisy.size()) Rozszerz();
    size_t i = Poczatek(adres);
    while (fWpisy[i].Adres && fWpisy[i].Adres != adres) i = (i + 1) & fMaska;
    if (fWpisy[i].Adres) return;
    fWpisy[i] = {adres, wartosc};
    ++fIle;
}

void TLimitAdresy::Rozszerz() {
    std::vector<TWpis> stare = std::move(fWpisy);
    Wyczysc(stare.size());
    for (const TWpis& w : stare)
        if (w.Adres) Dodaj(w.Adres, w.Wartosc);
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
    std::stable_sort(kolej.begin(), kolej.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t od = 0; od < n;) {
        size_t d = od + 1;
        while (d < n && kolej[d].first == kolej[od].first) ++d;
        if (d - od > 1 && fWiersze[kolej[od].second].RodzajWiersza == TLimitWiersz::kSrodek)
            std::stable_sort(kolej.begin() + static_cast<std::ptrdiff_t>(od),
                             kolej.begin() + static_cast<std::ptrdiff_t>(d),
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
