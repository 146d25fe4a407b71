// The composite-element tables over the online service and the user's own tables.
#include "knr/KnrNScalMagazyn.h"

#include "core/units/zbiorJednos.h"
#include "catalogs/zb.h"
#include "catalogs/zbWlasne.h"
#include "catalogs/zb_net.h"
#include "core/ext_Kody.h"
#include "core/ext_Tekst.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace lurax {

// Reads run as SQL through Zapytaj, against the service alone or merged with the user's own tables
// when there are any, while writes and deletes go through Wlasny, which raises the read-only error
// when there are none. Rows travel as column-to-text maps, and the helpers at the top read, format
// and compare them, a missing column counting as empty. Zapisz and ZapiszNazwe first look up the
// row they replace and hand it to the own store with the new one. WlasneOdPrefiksu skips the
// service and reads the own tables directly.
std::string Pole(const TWierszNS& w, const std::string& nazwa) {
    auto it = w.find(nazwa);
    return it == w.end() ? std::string() : it->second;
}

// Blank or absent text counts as 0. Conversion stops at the first character that does not fit a
// number, so "12x" gives 12.
Extended PoleLiczba(const TWierszNS& w, const std::string& nazwa) {
    const std::string t = Trim(Pole(w, nazwa));
    return t.empty() ? 0.0L : std::strtold(t.c_str(), nullptr);
}

// Rounds to six decimals and drops trailing zeros: 2.5 is printed as "2.500000" and becomes "2.5".
// Stripping stops at the decimal point, so 100 becomes "100." and then "100", keeping its own
// zeros.
std::string TekstLiczby(Extended x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6Lf", x);
    std::string t = buf;
    while (t.size() > 1 && t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
    return t;
}

// The order of the columns matters too, as PrzedWKluczu sorts by them from left to right. The
// lists are static, so the returned reference stays valid.
const std::vector<std::string>& KluczTabeli(const std::string& tabela) {
    static const std::vector<std::string> zwykly{"SYMBOL", "LP1", "LP2", "LP3"};
    static const std::vector<std::string> naklady{"SYMBOL", "LP1", "LP2", "LP3", "WS", "INDE"};
    return tabela == "NORSM" ? naklady : zwykly;
}

// Trailing blanks are ignored but leading ones count, so item numbers should be trimmed before
// they are compared.
bool TenSamKlucz(const std::string& tabela, const TWierszNS& a, const TWierszNS& b) {
    for (const std::string& k : KluczTabeli(tabela))
        if (TrimRight(Pole(a, k)) != TrimRight(Pole(b, k))) return false;
    return true;
}

namespace {

IZrodloZapytan& Zrodlo() {
    if (TMagazynWlasny* m = MagazynWlasny()) return m->Scalone(ZrodloZapytan());
    return ZrodloZapytan();
}

TMagazynWlasny& Wlasny() {
    TMagazynWlasny* m = MagazynWlasny();
    if (!m) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
    return *m;
}

// Empty text becomes an empty value, not a NULL; ZapiszNazwe, by contrast, carries NULLs over from
// the old record.
TRekordWlasny Rekord(const TWierszNS& w) {
    TRekordWlasny r;
    for (const auto& [k, v] : w) r[k] = v;
    return r;
}

// Values are compared as text, so item "10" comes before "2". Equal keys give false, as a sort
// requires.
bool PrzedWKluczu(const std::string& tabela, const TWierszNS& a, const TWierszNS& b) {
    for (const std::string& k : KluczTabeli(tabela)) {
        const std::string x = TrimRight(Pole(a, k)), y = TrimRight(Pole(b, k));
        if (x != y) return x < y;
    }
    return false;
}

// The columns each table is read with (what the service's tables and the own ones share).
const char* Kolumny(const std::string& tabela) {
    if (tabela == "NORS") return "SYMBOL,LP1,LP2,LP3,TYP,MOD,SYMB,SJM,ILOSC,WZOR,OPIS,WSPR,WSPM,WSPS";
    if (tabela == "NORSM") return "SYMBOL,LP1,LP2,LP3,WS,INDE,SJM,ILOSC,WYR";
    if (tabela == "NORSN") return "SYMBOL,LP1,LP2,LP3,NAZWA";
    // Any other name gets the columns of "NORSB", so a further table needs a line of its own
    // above.
    return "SYMBOL,LP1,LP2,LP3,TYP,D,H,S,M,PO,OB";
}

}  // namespace

std::vector<TWierszNS> TMagazynNScalSerwis::Zapytaj(const std::string& sql) {
    std::vector<TWierszNS> wynik;
    auto odp = Zrodlo().Wykonaj(sql, false, false);
    // No answer at all looks to the caller like an empty result; only an error reported by the
    // source is raised as EZbiory.
    if (!odp) return wynik;
    if (odp->Blad) throw EZbiory(odp->TekstBledu);
    for (const auto& dane : odp->Dane) {
        TWierszNS w;
        // Stops at the shorter of the two lists. Names are put in upper case because callers look
        // columns up that way, and a NULL becomes empty text.
        for (std::size_t c = 0; c < odp->Kolumny.size() && c < dane.size(); ++c)
            w[AnsiUpperCase(odp->Kolumny[c].Nazwa)] = dane[c].value_or("");
        // The count check keeps the trimming from adding item numbers to rows of tables that have
        // none.
        for (const char* lp : {"LP1", "LP2", "LP3"})
            if (w.count(lp)) w[lp] = Trim(w[lp]);
        wynik.push_back(std::move(w));
    }
    return wynik;
}

std::vector<TWierszNS> TMagazynNScalSerwis::Wiersze(const std::string& tabela, const std::string& symbol) {
    auto w = Zapytaj(std::string("SELECT ") + Kolumny(tabela) + " FROM " + tabela +
                     " WHERE SYMBOL=" + CytujSql(TrimRight(symbol)));
    // The query asks for no order, so key order is made here; rows with equal keys stay as they
    // arrived.
    std::stable_sort(w.begin(), w.end(),
                     [&](const TWierszNS& a, const TWierszNS& b) { return PrzedWKluczu(tabela, a, b); });
    return w;
}

void TMagazynNScalSerwis::Zapisz(const std::string& tabela, const TWierszNS& wiersz) {
    TMagazynWlasny& m = Wlasny();
    const TRekordWlasny nowy = Rekord(wiersz);
    std::optional<TRekordWlasny> stary;
    // The search goes by prefix and may also return longer symbols, so the full key is compared.
    // It finds only symbols ending in "+"; for others no old row is handed over.
    for (const TWierszNS& w : WlasneOdPrefiksu(tabela, Pole(wiersz, "SYMBOL")))
        if (TenSamKlucz(tabela, w, wiersz)) stary = Rekord(w);
    m.Zapisz(tabela, stary ? &*stary : nullptr, nowy);
}

void TMagazynNScalSerwis::Usun(const std::string& tabela, const TWierszNS& wiersz) {
    Wlasny().Usun(tabela, Rekord(wiersz));
}

bool TMagazynNScalSerwis::Nazwa(const std::string& symbol, std::string& jm, std::string& nazwa) {
    auto w = Zapytaj("SELECT SYMBOL,SJM,NAZWA FROM NAZNORM2 WHERE SYMBOL=" + CytujSql(TrimRight(symbol)));
    if (w.empty()) return false;
    // If there are several records, the last one is used.
    jm = TrimRight(Pole(w.back(), "SJM"));
    nazwa = TrimRight(Pole(w.back(), "NAZWA"));
    return true;
}

void TMagazynNScalSerwis::ZapiszNazwe(const std::string& symbol, const std::string& jm, const std::string& nazwa) {
    TMagazynWlasny& m = Wlasny();
    const std::string klucz = TrimRight(symbol);
    std::optional<TRekordWlasny> stary;
    if (auto d = m.Dane("NAZNORM2")) {
        const int kol = d->Kolumna("SYMBOL");
        for (const auto& w : d->wiersze)
            if (kol >= 0 && TrimRight(w[static_cast<std::size_t>(kol)].Tekst()) == klucz) {
                // The whole old record is taken over with its NULLs, so columns not set below keep
                // their values.
                stary.emplace();
                for (std::size_t c = 0; c < d->kolumny.size() && c < w.size(); ++c)
                    (*stary)[d->kolumny[c]] = w[c].JestNull() ? std::nullopt : std::optional(w[c].Tekst());
            }
    }
    TRekordWlasny nowy = stary.value_or(TRekordWlasny{});
    nowy["SYMBOL"] = klucz;
    nowy["SJM"] = jm;
    nowy["NAZWA"] = nazwa;
    if (!stary) {
        // A new record gets its type from the key's length, a final "+" included: up to 4
        // characters "K", 5 or 6 "R", 7 to 9 "T", longer "O". A key of 8 characters thus gives
        // "T".
        nowy["TYP_REKORDU"] = klucz.size() <= 4 ? "K" : klucz.size() <= 6 ? "R" : klucz.size() <= 9 ? "T" : "O";
        nowy["NORMA"] = "F";
        nowy["NORMAS"] = "T";
    }
    m.Zapisz("NAZNORM2", stary ? &*stary : nullptr, nowy);
}

void TMagazynNScalSerwis::UsunNazwe(const std::string& symbol) {
    Wlasny().Usun("NAZNORM2", {{"SYMBOL", TrimRight(symbol)}});
}

bool TMagazynNScalSerwis::Naklady(const std::string& symbol, std::vector<TWierszNS>& naklady) {
    // The order comes from the query here, since the rows are not sorted afterwards as in Wiersze.
    naklady =
        Zapytaj("SELECT SYMBOL,WS,IND_SR,KOD_SWW,IL_SR,WYR FROM NORMA WHERE SYMBOL=" + CytujSql(TrimRight(symbol)) +
                " ORDER BY SYMBOL,WS,IND_SR");
    return !naklady.empty();
}

Extended TMagazynNScalSerwis::Przelicz(const std::string& z, const std::string& na, Extended ilosc) {
    // Without both units, or with equal ones, there is nothing to convert and the quantity comes
    // back unchanged.
    if (Trim(z).empty() || Trim(na).empty() || Trim(z) == Trim(na)) return ilosc;
    return PrzeliczJednostke(Trim(z), Trim(na), true, ilosc);
}

// Groups of the price lists have short indexes: materials are 6 characters or more (without
// the plus), machines 4 or more.
bool TMagazynNScalSerwis::Material(const std::string& indeks, std::string& nazwa, std::string& jm) {
    const std::string i = Trim(indeks);
    // The plus is left out of the length only; the query uses the index with it. "12345+" counts
    // as 5 characters and is refused.
    if (UsunZnak(i, '+').size() < 6) return false;
    auto w = Zapytaj("SELECT INDE,SJM,NAZWA FROM MATER WHERE INDE=" + CytujSql(i));
    if (w.empty()) return false;
    nazwa = TrimRight(Pole(w[0], "NAZWA"));
    jm = Trim(Pole(w[0], "SJM"));
    return true;
}

bool TMagazynNScalSerwis::Sprzet(const std::string& indeks, std::string& nazwa, std::string& jm) {
    const std::string i = Trim(indeks);
    if (UsunZnak(i, '+').size() < 4) return false;
    auto w = Zapytaj("SELECT INDE,NAZWA FROM SPRZET WHERE INDE=" + CytujSql(i));
    if (w.empty()) return false;
    nazwa = TrimRight(Pole(w[0], "NAZWA"));
    // The unit code is fixed for equipment and is not read from the table.
    jm = "148";
    return true;
}

std::vector<TWierszNS> TMagazynNScalSerwis::WlasneOdPrefiksu(const std::string& tabela, const std::string& prefiks) {
    std::vector<TWierszNS> wynik;
    TMagazynWlasny* m = MagazynWlasny();
    auto d = m ? m->Dane(tabela) : nullptr;
    if (!d) return wynik;
    const int kol = d->Kolumna("SYMBOL");
    if (kol < 0) return wynik;
    const std::string p = TrimRight(prefiks);
    for (const auto& w : d->wiersze) {
        const std::string s = TrimRight(w[static_cast<std::size_t>(kol)].Tekst());
        // An empty prefix matches every symbol, so it gives all rows of the table that end in "+".
        if (!s.starts_with(p) || !s.ends_with("+")) continue;
        TWierszNS r;
        // NULLs become empty text, as in Zapytaj, so rows from both sources can be compared by
        // TenSamKlucz.
        for (std::size_t c = 0; c < d->kolumny.size() && c < w.size(); ++c)
            r[d->kolumny[c]] = w[c].JestNull() ? std::string() : w[c].Tekst();
        for (const char* lp : {"LP1", "LP2", "LP3"})
            if (r.count(lp)) r[lp] = Trim(r[lp]);
        wynik.push_back(std::move(r));
    }
    return wynik;
}

}  // namespace lurax
