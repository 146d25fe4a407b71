/*
 * Looks units up in one constant table and converts quantities between them by powers of ten. A
 * code goes through NrJednostki, which turns it into a position from 1 using an index built at
 * compile time; Jednostka then gives the entry, so the -1 of an unknown code has to be caught in
 * between. ZgodneJednostki decides on positions which units go together, and both the conversion
 * and the filter of the unit lists rely on it. Names from exchange files take the opposite way, by
 * a walk over the table.
 */
#include "core/units/zbiorJednos.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"

#include <cassert>
#include <algorithm>
#include <array>
#include <cstdio>

namespace lurax {
namespace {

// Names keep the exponent marks as the internal code's single bytes 0xB2 and 0xB3.
constexpr TJednostka kJednostki[kLiczbaJednostek] = {
    {1, "020", "020", "szt", 0},        {1, "021", "020", "10 szt", 1},    {1, "022", "020", "100 szt", 2},
    {1, "023", "020", "1000 szt", 3},   {1, "026", "026", "para", 0},      {1, "090", "090", "kmpl", 0},
    {2, "032", "033", "10 kg", 1},      {2, "033", "033", "kg", 0},        {2, "034", "034", "Mg", 3},
    {2, "039", "033", "100 kg", 2},     {3, "040", "040", "metr", 0},      {3, "041", "040", "10 m", 1},
    {3, "042", "040", "100 m", 2},      {3, "043", "043", "km", 3},        {3, "044", "043", "100 km", 5},
    {3, "046", "040", "cm", -2},        {4, "050", "050", "m\xB2", 0},     {4, "051", "050", "1000 m\xB2", 3},
    {4, "052", "052", "HA", 4},         {4, "053", "053", "km\xB2", 6},    {4, "054", "050", "10 m\xB2", 1},
    {4, "055", "050", "100 m\xB2", 2},  {4, "056", "056", "cm\xB2", -4},   {4, "057", "057", "dm\xB2", -2},
    {4, "150", "150", "m\xB2 p.u.", 0}, {5, "060", "060", "m\xB3", 0},     {5, "061", "060", "1000 m\xB3", 3},
    {5, "063", "060", "10 m\xB3", 1},   {5, "064", "060", "100 m\xB3", 2}, {5, "066", "066", "dm\xB3", -3},
    {5, "160", "160", "m\xB3 kub.", 0}, {6, "070", "070", "mp", 0},        {0, "099", "099", "jednos", 0},
    {0, "148", "148", "m-godz", 0},     {0, "149", "149", "r-godz", 0},
};

// Position 1..35 of each three-digit code, 0 for a code the table lacks: codes are looked
// up for every resource row a list shows, so a walk over the table per lookup shows up.
constexpr std::array<std::int8_t, 1000> PozycjeKodow() {
    std::array<std::int8_t, 1000> p{};
    for (int i = 0; i < kLiczbaJednostek; ++i) {
        const char* k = kJednostki[i].Kod;
        int n = 0;
        for (int j = 0; j < 3; ++j) {
            // A throw reached during constant evaluation does not compile, so a malformed or
            // repeated code in the table stops the build.
            if (k[j] < '0' || k[j] > '9') throw "unit codes are three digits";
            n = n * 10 + (k[j] - '0');
        }
        if (k[3] != '\0') throw "unit codes are three digits";
        if (p[static_cast<size_t>(n)] != 0) throw "unit codes are unique";
        p[static_cast<size_t>(n)] = static_cast<std::int8_t>(i + 1);
    }
    return p;
}
constexpr std::array<std::int8_t, 1000> kPozycjeKodow = PozycjeKodow();

// 10^e in extended precision; negative powers divide, which keeps 150 cm = 1.5 m exact.
Extended Przesun(Extended x, int e) {
    // The powers needed here stay small enough to be exact, whereas a factor such as 0.01 has no
    // exact binary form.
    Extended p = 1.0L;
    for (int k = 0; k < (e < 0 ? -e : e); ++k) p *= 10.0L;
    return e < 0 ? x / p : x * p;
}

// Puts the fields in place of the "%s" marks from left to right. Inserted text is not scanned
// again, and marks left over once the fields run out are copied as they stand.
std::string Wypelnij(std::string_view wzor, std::initializer_list<std::string_view> pola) {
    std::string out;
    auto it = pola.begin();
    for (size_t i = 0; i < wzor.size(); ++i) {
        if (wzor[i] == '%' && i + 1 < wzor.size() && wzor[i + 1] == 's' && it != pola.end()) {
            out += *it++;
            ++i;
        } else {
            out += wzor[i];
        }
    }
    return out;
}

}  // namespace

const TJednostka& Jednostka(int nr) {
    assert(nr >= 1 && nr <= kLiczbaJednostek);
    return kJednostki[nr - 1];
}

int NrJednostki(std::string_view kod) {
    // Three digits keep n within 0..999, the bounds of the index; "033" gives 33 and from there
    // position 8.
    if (kod.size() != 3) return -1;
    int n = 0;
    for (const char c : kod) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    const int nr = kPozycjeKodow[static_cast<size_t>(n)];
    return nr ? nr : -1;
}

bool JednostkaNieznana(std::string_view kod) { return NrJednostki(kod) < 0; }

std::string_view NazwaJednostkiWidok(std::string_view kod) {
    const int n = NrJednostki(kod);
    return n < 0 ? std::string_view("brak") : std::string_view(Jednostka(n).Nazwa);
}

std::string NazwaJednostki(std::string_view kod) { return std::string(NazwaJednostkiWidok(kod)); }

std::string JednostkaPodstawowa(std::string_view kod) {
    const int n = NrJednostki(kod);
    return n < 0 ? std::string(kod) : std::string(Jednostka(n).Podstawa);
}

bool ZgodneJednostki(int i, int j) {
    const TJednostka& a = Jednostka(i);
    const TJednostka& b = Jednostka(j);
    // A special unit i such as "149" takes any j, but "020" as i refuses "149": the order of the
    // arguments matters.
    return a.Grupa == b.Grupa || a.Grupa == 0 || (a.Grupa == 1 && std::string_view(b.Kod) == "099");
}

std::string PotegiNaCyfry(std::string_view nazwa) {
    std::string s(nazwa);
    if (auto p = s.find('\xB2'); p != std::string::npos) s[p] = '2';
    if (auto p = s.find('\xB3'); p != std::string::npos) s[p] = '3';
    return s;
}

Extended PrzeliczJednostke(std::string_view zJednostki, std::string_view naJednostke, bool odwrotnie, Extended ilosc) {
    const int a = NrJednostki(zJednostki);
    const int b = NrJednostki(naJednostke);
    if (a < 0 || b < 0)
        throw EJednosError(Wypelnij("Brak jednostki miary: \"%s\"", {a < 0 ? zJednostki : naJednostke}));
    if (a == b) return ilosc;
    if (!ZgodneJednostki(a, b)) {
        const TJednostka& ja = Jednostka(a);
        const TJednostka& jb = Jednostka(b);
        // The texts from PotegiNaCyfry are temporaries that live until the whole expression ends,
        // long enough for Wypelnij to copy them.
        throw EJednosError(Wypelnij("Niezgodność jednostek:\r \"%s: %s\" -> \"%s: %s\""_cpv,
                                    {ja.Kod, PotegiNaCyfry(ja.Nazwa), jb.Kod, PotegiNaCyfry(jb.Nazwa)}));
    }
    // From "042" (100 m) to "040" (metr) e is 2, so 3 becomes 300; with odwrotnie e is -2 and a
    // price of 500 becomes 5.
    int e = Jednostka(a).Potega - Jednostka(b).Potega;
    if (odwrotnie) e = -e;
    return Przesun(ilosc, e);
}

bool JednostkaPasuje(std::string_view filtr, std::string_view kod) {
    // Has to come before the one-character case, which would look for codes beginning with R and
    // find none.
    if (filtr == "R") return kod == "149" || kod == "020" || kod == "099";
    const int n = NrJednostki(kod);
    if (filtr.empty()) return n > 0;
    if (filtr.size() == 1) return n > 0 && !kod.empty() && kod[0] == filtr[0];
    const int f = NrJednostki(filtr);
    // The filter's unit is the accepting side, so the filter "099" lets every known unit in. The
    // tests for f and n keep -1 away from Jednostka.
    return f > 0 && n > 0 && ZgodneJednostki(f, n);
}

void ListaJednostek(std::vector<TPozycjaJednostki>& lista, std::string_view filtr) {
    std::vector<TPozycjaJednostki> nowa;
    for (const TJednostka& j : kJednostki) {
        if (!JednostkaPasuje(filtr, j.Kod)) continue;
        const bool podstawowa = filtr == "R" ? std::string_view(j.Kod) == "149" : std::string_view(j.Kod) == j.Podstawa;
        nowa.push_back({std::string(j.Kod) + " - " + j.Nazwa, podstawowa});
    }
    std::stable_sort(nowa.begin(), nowa.end(),
                     [](const auto& a, const auto& b) { return AnsiCompareText(a.Tekst, b.Tekst) < 0; });
    // The old list is replaced only here, so a filter that views one of its texts stays readable
    // throughout the loop.
    lista = std::move(nowa);
}

void JednostkaZNazwy(std::string_view nazwa, std::string& kod) {
    kod.clear();
    // The table holds "metr" and "kmpl", so these two short forms would find nothing in the search
    // below. They are matched exactly, case included.
    if (nazwa == "m") {
        kod = "040";
        return;
    }
    if (nazwa == "kpl") {
        kod = "090";
        return;
    }
    // Exchange files give names in either letter code: compare both forms with the
    // table's names turned into export text the same way.
    std::string forma1 = AnsiLowerCase(nazwa);
    std::string forma2 = ZKoduWewnEksport(forma1);
    // The spelling with its blanks goes first; the second pass drops the blanks on both sides, so
    // "100szt" can still find "100 szt".
    for (int przebieg = 0; przebieg < 2; ++przebieg) {
        if (przebieg == 1) {
            forma1 = UsunSpacje(forma1);
            forma2 = UsunSpacje(forma2);
        }
        for (const TJednostka& j : kJednostki) {
            std::string t = ZKoduWewnEksport(AnsiLowerCase(j.Nazwa));
            if (przebieg == 1) t = UsunSpacje(t);
            if (t == forma1 || t == forma2) {
                kod = j.Kod;
                return;
            }
        }
    }
}

std::string JednostkaZNazwy(std::string_view nazwa) {
    std::string kod;
    JednostkaZNazwy(nazwa, kod);
    return kod;
}

}  // namespace lurax
