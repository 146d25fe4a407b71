/*
 * Turns the rows collected in `TKnrWklejDane` into records of a norm or of a composite element,
 * and answers the catalogue look-ups those rows are compared with. The look-ups build SQL, run it
 * through one helper and hand back text in code page 1250. Both writers rewind the shared row
 * cursor, read the rows to the end and convert names from the internal letter code. The name
 * record is written before the rows that carry the same key.
 */
#include "knr/KnrWklej_Zapis.h"

#include "catalogs/zbWlasne.h"
#include "catalogs/zbioryInne.h"
#include "catalogs/zb_SqlLokalny.h"
#include "catalogs/zb_net.h"
#include "core/ext_Kody.h"
#include "core/ext_Symbole.h"
#include "core/ext_Tekst.h"
#include "knr/KnrNScalKopie.h"
#include "knr/KnrNScalPoziom.h"
#include "knr/KnrSearchResults.h"

namespace lurax {

namespace {

// Without a store of the user's own records the service is queried alone.
IZrodloZapytan& ZrodloWklejania() {
    return MagazynWlasny() ? MagazynWlasny()->Scalone(ZrodloZapytan()) : ZrodloZapytan();
}

// A null or failed answer gives the same empty list as a query with no match, so the look-ups
// report both as not found. NULL values become empty strings, which lets callers trim and join
// them without a check.
std::vector<std::vector<std::string>> Zapytaj(const std::string& sql) {
    std::vector<std::vector<std::string>> wynik;
    auto a = ZrodloWklejania().Wykonaj(sql, true, false);
    if (!a || a->Blad) return wynik;
    for (const auto& w : a->Dane) {
        std::vector<std::string> r;
        for (const auto& v : w) r.push_back(v.value_or(""));
        wynik.push_back(std::move(r));
    }
    return wynik;
}

}  // namespace

// ------------------------------------------------------------------------------ catalogues
bool TZbioryWklejaniaSerwis::Norma(const std::string& symbol, std::string& nazwa, std::string& nazwaDluga) {
    auto w = Zapytaj("SELECT NAZWA,NAZWADL FROM NAZNORM2 WHERE SYMBOL=" + CytujSql(KluczSymbolu(symbol)));
    if (w.empty()) return false;
    nazwa = w[0][0];
    nazwaDluga = w[0].size() > 1 ? w[0][1] : std::string();
    return true;
}

// The output arguments are set only when the material is found; on false they keep what the caller
// had.
bool TZbioryWklejaniaSerwis::Material(const std::string& indeks, std::string& nazwa, std::string& nazwaLaczona,
                                      std::string& jm) {
    const std::string i = Trim(indeks);
    auto w = Zapytaj("SELECT NAZWA,SJM,NAZWA2 FROM MATER WHERE INDE=" + CytujSql(i));
    if (w.empty()) return false;
    nazwa = TrimRight(w[0][0]);
    jm = Trim(w[0][1]);
    // The classification lines above the material within its group of three characters.
    std::vector<std::string> linie{w[0][2]};
    // Descending order puts the nearest preceding line right after the material's own. Index
    // "1234567" reads from "123" up to, but not including, itself; an index of three characters or
    // fewer gives an empty range.
    for (auto& r : Zapytaj("SELECT NAZWA2 FROM MATER WHERE INDE>=" + CytujSql(i.substr(0, 3)) + " AND INDE<" +
                           CytujSql(i) + " ORDER BY INDE DESC"))
        linie.push_back(r[0]);
    nazwaLaczona = NazwaLaczonaMaterialu(nazwa, linie);
    return true;
}

bool TZbioryWklejaniaSerwis::Sprzet(const std::string& indeks, std::string& nazwa) {
    auto w = Zapytaj("SELECT NAZWA FROM SPRZET WHERE INDE=" + CytujSql(Trim(indeks)));
    if (w.empty()) return false;
    nazwa = TrimRight(w[0][0]);
    return true;
}

// ------------------------------------------------------------------------------ a norm
std::string WsZRodzaju(char rodzaj) { return rodzaj == 'R' ? "A" : rodzaj == 'S' ? "F" : "B"; }

void ZapiszNormeZWklejania(TMagazynWlasny& m, TKnrWklejDane& d, const std::string& klucz) {
    if (!klucz.ends_with("+")) throw EKatalogTylkoDoOdczytu(TekstTylkoDoOdczytu());
    std::optional<TRekordWlasny> stary;
    if (auto dane = m.Dane("NAZNORM2")) {
        const int kol = dane->Kolumna("SYMBOL");
        // Only the stored symbol is trimmed, so `klucz` has to come without trailing blanks; the
        // "+" it must end with ensures that.
        for (const auto& w : dane->wiersze)
            if (kol >= 0 && TrimRight(w[static_cast<std::size_t>(kol)].Tekst()) == klucz) {
                stary.emplace();
                for (std::size_t c = 0; c < dane->kolumny.size() && c < w.size(); ++c)
                    (*stary)[dane->kolumny[c]] = w[c].JestNull() ? std::nullopt : std::optional(w[c].Tekst());
            }
    }
    // Starting from the stored record keeps the columns not set here, such as the long name, when
    // an existing norm is edited.
    TRekordWlasny nazwa = stary.value_or(TRekordWlasny{});
    nazwa["SYMBOL"] = klucz;
    nazwa["NAZWA"] = ZKoduWewn2(d.Nazwa);
    nazwa["SJM"] = d.Jm;
    m.Zapisz("NAZNORM2", stary ? &*stary : nullptr, nazwa);
    // The cursor lives in `d` and may stand anywhere after an earlier reading; without the rewind
    // the rows before it would be left out.
    d.OdPoczatku();
    char rodzaj = ' ';
    std::string symbol, jm;
    Extended ilosc = 0;
    while (d.NastepnyWierszNormy(rodzaj, symbol, jm, ilosc))
        m.Zapisz("NORMA", nullptr,
                 {{"SYMBOL", klucz},
                  {"WS", WsZRodzaju(rodzaj)},
                  {"IND_SR", symbol},
                  {"KOD_SWW", jm},
                  {"IL_SR", SqlLiczbaTekst(ilosc)},
                  {"WYR", std::string()}});
}

// ------------------------------------------------------------------------------ an element
std::vector<TWierszNors> WierszeElementu(TKnrWklejDane& d, const std::string& klucz) {
    std::vector<TWierszNors> wynik;
    std::string lp[3];
    d.OdPoczatku();
    int poziom = 0;
    char rodzaj = ' ';
    std::string symbol, znacznik, nazwa, jm;
    Extended ilosc = 0;
    std::size_t nr = 0;
    while (d.NastepnyWierszElementu(poziom, rodzaj, symbol, znacznik, nazwa, jm, ilosc)) {
        // Counted before the level check, so that a skipped row does not shift the later ones
        // against the cursor.
        const TWierszWklejania& w = d.Wiersze()[nr++];
        if (poziom < 1 || poziom > 3) continue;
        lp[poziom - 1] = NastepnyNumer(lp[poziom - 1]);
        // A new row restarts the numbering below it: levels 1, 2, 2, 1 give A001, A001/A001,
        // A001/A002, A002.
        for (int i = poziom; i < 3; ++i) lp[i].clear();
        TWierszNS r;
        r["SYMBOL"] = klucz;
        r["LP1"] = lp[0];
        r["LP2"] = lp[1];
        r["LP3"] = lp[2];
        r["TYP"] = std::string(1, rodzaj);
        // Blank, A and W rows refer to another entry, so their symbol is stored in key form
        // without dashes; labour always gets "999", and other symbols stay as they are.
        const bool odwolanie = rodzaj == ' ' || rodzaj == 'A' || rodzaj == 'W';
        r["SYMB"] = rodzaj == 'R'                  ? "999"
                    : odwolanie && !symbol.empty() ? TrimRight(SymbNormyBezKresek(PadRight(symbol, 17)))
                                                   : symbol;
        r["MOD"] = znacznik;
        r["SJM"] = jm;
        r["ILOSC"] = TekstLiczby(ilosc);
        // Inputs take their names from the price catalogues; an item keeps its own name where
        // it is its own or differs from the catalogue's.
        const bool wlasnaNazwa = odwolanie && (znacznik == "M" || !w.InneNazwy.empty());
        wynik.push_back({std::move(r), wlasnaNazwa ? ZKoduWewn2(nazwa) : std::string()});
    }
    return wynik;
}

void ZapiszElementZWklejania(IMagazynNScal& m, TKnrWklejDane& d, const std::string& klucz) {
    m.ZapiszNazwe(klucz, d.Jm, ZKoduWewn2(d.Nazwa));
    for (const TWierszNors& w : WierszeElementu(d, klucz)) {
        m.Zapisz("NORS", w.Wiersz);
        if (w.Nazwa.empty()) continue;
        TWierszNS n;
        // The name row repeats the four key fields of its "NORS" row, which is how the two are
        // matched.
        for (const char* p : {"SYMBOL", "LP1", "LP2", "LP3"}) n[p] = w.Wiersz.at(p);
        n["NAZWA"] = w.Nazwa;
        m.Zapisz("NORSN", n);
    }
}

}  // namespace lurax
