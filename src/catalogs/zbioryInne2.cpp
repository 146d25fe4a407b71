// The catalogue list WYK, the CPV dictionary and the PKPP indicator table.
#include "catalogs/zbioryInne2.h"

#include "catalogs/zbioryInne_Pomoc.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace lurax {

namespace {

using namespace typy_pol;

// Looks up catalogue coefficients, CPV codes and PKPP indicators in three system tables. The PKPP
// functions depend on the tag XKOD, which keeps the records of one code together in rising order
// of threshold, so a forward scan can stop early and the last threshold reached decides. ListaPkpp
// validates a code part by part, reads the category brackets where they apply and then lists the
// codes one level lower. The searches and scans move the table passed in and do not put it back.
constexpr char SOH = '\x01';

}  // namespace

// ---------------------------------------------------------------- WYK

TWykDBF::TWykDBF() {
    DatabaseName = KatalogSys;
    TableName = "WYK";
    Pola.Dodaj(TPoleDBF("TY", C, 2, 0));
    Pola.Dodaj(TPoleDBF("KNR", C, 12, 0));
    Pola.Dodaj(TPoleDBF("NAZWA", C, 50, 0));
    Pola.Dodaj(TPoleDBF("NOR_ILOSC", C, 8, 0));
    Pola.Dodaj(TPoleDBF("TYP", C, 6, 0));
    Pola.Dodaj(TPoleDBF("WSPR", N, 5, 3));
    Pola.Dodaj(TPoleDBF("P1", C, 2, 0, false));
    Pola.Dodaj(TPoleDBF("P2", C, 2, 0, false));
    Pola.Dodaj(TPoleDBF("ROZ", C, 50, 0, false));
    Pola.Dodaj(TPoleDBF("B", C, 1, 0, false));
    Pola.Dodaj(TPoleDBF("I", C, 1, 0, false));
    Pola.Dodaj(TPoleDBF("E", C, 1, 0, false));
    Pola.Dodaj(TPoleDBF("U", C, 1, 0, false));
    Indeksy.push_back("KNR=KNR");
    Indeksy.push_back("XTY=TY+KNR");
    SetIndexName("KNR");
}

// Looks up the first four characters of the symbol, trimmed, so "0202-15" searches for "0202". An
// unknown catalogue gives the neutral factor 1. The table is left with KNR as its current index.
Extended WspolczynnikWyk(TWykDBF& wyk, const std::string& symbol) {
    wyk.SetIndexName("KNR");
    const std::string katalog = Trim(symbol.substr(0, std::min<std::size_t>(4, symbol.size())));
    // A symbol without a catalogue names no entry (an empty key would match a blank one).
    if (katalog.empty()) return 1;
    if (!wyk.SzukajDokladnie({{"KNR", katalog}})) return 1;
    return wyk.PoleFloat(TWykDBF::WSPR);
}

// ---------------------------------------------------------------- CPV

TCpvDBF::TCpvDBF() {
    DatabaseName = KatalogSys;
    TableName = "CPV";
    Pola.Dodaj(TPoleDBF("POZ", I, 2, 0));
    Pola.Dodaj(TPoleDBF("KOD", C, 10, 0));
    Pola.Dodaj(TPoleDBF("NAZ", C, 150, 0));
    Indeksy.push_back("XKOD=KOD");
    SetIndexName("XKOD");
}

bool TCpvDBF::ZnajdzKlucz(const std::string& kod) {
    // Only the first eight characters count, so "45000000-7" is sought as "45000000" and any
    // suffix is ignored. Padding both sides to eight keeps a shorter code from matching a longer
    // one that merely begins with it.
    const std::string szukany = PadRight(kod, 8).substr(0, 8);
    TZbiorDBF::ZnajdzKlucz(TrimRight(szukany));
    if (IsEmpty()) return false;
    return PadRight(PoleStr(KOD), 8).substr(0, 8) == szukany;
}

// ---------------------------------------------------------------- PKPP

TPkppDBF::TPkppDBF() {
    DatabaseName = KatalogSys;
    TableName = "PKPP";
    Pola.Dodaj(TPoleDBF("KOD", C, 8, 0));
    Pola.Dodaj(TPoleDBF("OPIS", C, 254, 0));
    Pola.Dodaj(TPoleDBF("KAT_PODST", C, 1, 0));
    Pola.Dodaj(TPoleDBF("KAT_MAX", C, 1, 0));
    Pola.Dodaj(TPoleDBF("WART_MIN", I, 6, 0));
    Pola.Dodaj(TPoleDBF("WSK_MIN", N, 5, 2));
    Pola.Dodaj(TPoleDBF("WSK_MAX", N, 5, 2));
    // STR pads the threshold to six places, so text order equals number order: "   500" comes
    // before "  1000".
    Indeksy.push_back("XKOD=KOD+STR(WART_MIN,6)");
    SetIndexName("XKOD");
}

// Only KOD is set in the key, so the search stops at the lowest threshold of the code. When the
// code is missing, the table stands at the next greater key, and ListaPkpp uses that to start from
// a prefix.
bool TPkppDBF::ZnajdzKlucz(const std::string& kod) {
    SetKey();
    UstawPoleKlucza("KOD", kod);
    GotoNearest();
    return !IsEmpty() && PoleStr(KOD) == kod;
}

// Returns the WSK_MIN of the highest threshold not above the value. With thresholds 0, 1000 and
// 5000 a value of 2000 takes the record of 1000. An unknown code, or a value below the first
// threshold, gives 0.
Extended WskaznikPkpp(TPkppDBF& pkpp, const std::string& kod, Extended wartosc) {
    std::string k = Trim(kod);
    Extended wynik = 0;
    if (!pkpp.ZnajdzKlucz(k)) return wynik;
    const std::string kategoria = pkpp.PoleStr(TPkppDBF::KAT_PODST);
    if (!Trim(kategoria).empty()) {
        // The code takes the indicators of its base category.
        k = " kat" + kategoria;
        // The result can be ignored, because the loop compares KOD itself and leaves 0 when the
        // category is missing.
        pkpp.ZnajdzKlucz(k);
    }
    // The tag orders a code's records by threshold: the last one reached wins.
    while (!pkpp.Eof() && pkpp.PoleStr(TPkppDBF::KOD) == k && pkpp.PoleInt(TPkppDBF::WART_MIN) <= wartosc) {
        wynik = pkpp.PoleFloat(TPkppDBF::WSK_MIN);
        pkpp.Next();
    }
    return wynik;
}

namespace {

// "%5.2f" with the program's decimal comma.
std::string Wskaznik52(Extended x) {
    char buf[32];
    // The width of 5 matches the blank texts of TKategorie, so the columns line up: 3.5 becomes "
    // 3,50".
    std::snprintf(buf, sizeof buf, "%5.2f", static_cast<double>(x));
    std::string s = buf;
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// The brackets of the six categories for the value: their indicator texts and the bounds of
// the value's bracket (dolna -1: unset).
struct TKategorie {
    std::array<std::string, 6> Teksty{"     ", "     ", "     ", "     ", "     ", "     "};
    long long Dolna = -1;
    long long Gorna = 0;
};

// Category codes begin with a blank and so stand at the start of the tag; the scan ends at the
// first other code. With thresholds 0, 1000 and 5000 and a value of 2000, Dolna goes from -1 to 0
// to 1000, Gorna becomes 5000 and the text of 1000 replaces that of 0. All categories share this
// one pair of bounds.
TKategorie CzytajKategorie(TPkppDBF& pkpp, Extended wartosc) {
    TKategorie k;
    pkpp.First();
    for (; !pkpp.Eof(); pkpp.Next()) {
        const std::string kod = pkpp.PoleStr(TPkppDBF::KOD);
        if (kod.size() != 5 || kod.compare(0, 4, " kat") != 0) break;
        const char d = kod[4];
        if (d < '1' || d > '6') continue;
        const long long prog = pkpp.PoleInt(TPkppDBF::WART_MIN);
        if (prog > wartosc) {
            // The value lies below the first threshold met, so the bracket starts at 0.
            if (k.Dolna < 0) k.Dolna = 0;
            if (k.Gorna == 0) k.Gorna = prog;
        } else {
            if (prog > k.Dolna) k.Dolna = prog;
            k.Teksty[static_cast<std::size_t>(d - '1')] = Wskaznik52(pkpp.PoleFloat(TPkppDBF::WSK_MIN));
        }
    }
    return k;
}

std::string TekstZakresu(const TKategorie& k) {
    const auto liczba = [](long long x) { return NumStr0(static_cast<Extended>(x)); };
    if (k.Dolna > 0 && k.Gorna > 0) return "od " + liczba(k.Dolna) + " do " + liczba(k.Gorna) + " tys. PLN";
    if (k.Dolna > 0) return "powyżej "_cp + liczba(k.Dolna) + " tys. PLN";
    // A bracket from 0 without an upper threshold has nothing to name.
    if (k.Dolna == 0 && k.Gorna > 0) return "do " + liczba(k.Gorna) + " tys. PLN";
    return {};
}

// The indicator part of a list line and its kind (0 none, 1 one value, 2 a span, 3 categories).
std::string CzescWskaznika(TPkppDBF& pkpp, const TKategorie& k, int& u) {
    const std::string podst = pkpp.PoleStr(TPkppDBF::KAT_PODST);
    const Extended min = pkpp.PoleFloat(TPkppDBF::WSK_MIN);
    const Extended max = pkpp.PoleFloat(TPkppDBF::WSK_MAX);
    // The order of the tests matters: a base category outranks the record's own figures, and a
    // maximum turns a single value into a span.
    if (!Trim(podst).empty()) u = 3;
    else if (max != 0) u = 2;
    else if (min != 0) u = 1;
    else u = 0;
    switch (u) {
        case 1: return FixStr2(min);
        case 2: return FixStr2(min) + " - " + FixStr2(max);
        case 3: {
            const char od = podst[0];
            const std::string maks = pkpp.PoleStr(TPkppDBF::KAT_MAX);
            // Without KAT_MAX the span is the base category alone. Categories outside it stay as
            // five blanks, so "2" to "4" fills columns 2 to 4 of six.
            const char dok = maks.empty() ? od : maks[0];
            std::string s;
            for (char d = '1'; d <= '6'; ++d)
                s += d >= od && d <= dok ? k.Teksty[static_cast<std::size_t>(d - '1')] : std::string("     ");
            return s;
        }
        default: return {};
    }
}

}  // namespace

int ListaPkpp(TPkppDBF& pkpp, const std::string& kod, Extended wartosc, std::string& zakres,
              std::vector<TLiniaPkpp>& lista) {
    lista.clear();
    zakres.clear();
    std::string reszta = Trim(kod);
    std::string a = WytnijDo(reszta, ".");
    std::string b = WytnijDo(reszta, ".");
    std::string c = reszta;

    // The parts of the code that the table knows.
    if (!a.empty() && pkpp.ZnajdzKlucz(a)) {
        // The heading kinds 16 and 20 lie above the greatest kind of a listed code, 2 * 4 + 3 =
        // 11, so they cannot collide.
        lista.push_back({a + SOH + pkpp.PoleStr(TPkppDBF::OPIS), 16});
    } else {
        // An unknown first part makes the deeper parts meaningless, so the list falls back to the
        // top level.
        a.clear(), b.clear(), c.clear();
    }
    if (!b.empty() && pkpp.ZnajdzKlucz(a + "." + b)) {
        lista.push_back({a + "." + b + SOH + pkpp.PoleStr(TPkppDBF::OPIS), 20});
    } else {
        b.clear(), c.clear();
    }
    // The third part is only checked and gets no heading, since its own line appears in the list
    // below.
    if (!c.empty() && !pkpp.ZnajdzKlucz(a + "." + b + "." + c)) c.clear();
    std::string wazny = a;
    if (!b.empty()) wazny += "." + b;
    if (!c.empty()) wazny += "." + c;

    TKategorie kat;
    if (a == "1" && !b.empty()) {
        // This scan moves the table, so it has to come before the search for the prefix.
        kat = CzytajKategorie(pkpp, wartosc);
        zakres = TekstZakresu(kat);
    }

    // The codes one level below the valid part.
    const int g = a.empty() ? 0 : b.empty() ? 1 : 2;
    // The closing dot keeps "1." from also matching codes such as "10.2".
    const std::string prefiks = g == 0 ? std::string() : g == 1 ? a + "." : a + "." + b + ".";
    int wynik = -1;
    std::string poprzedni;
    bool jestPoprzedni = false;
    // No exact match is needed here; the search only places the table at the first code with the
    // prefix.
    pkpp.ZnajdzKlucz(prefiks);
    for (; !pkpp.Eof(); pkpp.Next()) {
        const std::string k = pkpp.PoleStr(TPkppDBF::KOD);
        if (k.compare(0, prefiks.size(), prefiks) != 0) break;
        // At most two characters may follow the prefix, so "1.10" is listed under "1." but "1.2.3"
        // is not. At the top level the same limit leaves out the " kat" records.
        if (k.size() > prefiks.size() + 2 || pkpp.PoleInt(TPkppDBF::WART_MIN) > wartosc) continue;
        int u = 0;
        const std::string czesc = CzescWskaznika(pkpp, kat, u);
        TLiniaPkpp linia{k + SOH + pkpp.PoleStr(TPkppDBF::OPIS) + SOH + czesc, g * 4 + u};
        // A higher threshold of the same code replaces its line.
        if (jestPoprzedni && k == poprzedni) {
            // The line keeps its position, so an index already stored in wynik stays right.
            lista.back() = std::move(linia);
            continue;
        }
        lista.push_back(std::move(linia));
        poprzedni = k;
        jestPoprzedni = true;
        // Only a valid three-part code can equal a listed one, as shorter codes lack the prefix;
        // otherwise the result stays -1. The index counts the heading lines too.
        if (k == wazny) wynik = static_cast<int>(lista.size()) - 1;
    }
    return wynik;
}

}  // namespace lurax
