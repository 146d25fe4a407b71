// Answers of the catalogue statements with the user's own rows among the service's.
#include "catalogs/zb_Scalanie.h"

#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"

#include <algorithm>
#include <cstdlib>

namespace lurax {

namespace {

// Aliases of the columns added behind the visible ones, each followed by a number. With no hidden
// column yet, a missing join key becomes __K0; the first ORDER BY expression becomes __O0. They
// are read back by position, so the aliases only have to differ from the statement's own names.
constexpr const char* kKluczUkryty = "__K";
constexpr const char* kPorzadekUkryty = "__O";
// Bounds both bazy_ and indeksy_. The test is "greater than" and comes before the insertion, so a
// map can reach 257 entries and is then emptied whole; no single entry is aged out.
constexpr std::size_t kMaksBaz = 256;

// NULL becomes an empty optional, which keeps it apart from an empty text.
std::optional<std::string> KomorkaSql(const TSqlWartosc& w) {
    if (w.JestNull()) return std::nullopt;
    return w.Tekst();
}

// The column type decides how a cell compares later. An "integer" or "real" cell becomes a number,
// so that 9 sorts before 10; as texts "10" would come before "9". Every other type stays text.
TSqlWartosc ZKomorki(const std::optional<std::string>& c, const std::string& typ) {
    if (!c) return {};
    if (typ == "integer" || typ == "real") return TSqlWartosc::Z(std::strtold(c->c_str(), nullptr));
    return TSqlWartosc::Z(*c);
}

// NULL has no form of its own here, which is why WarunekPrzed and Podzapytanie test for it and
// write the NULL case themselves.
std::string Literal(const TSqlWartosc& w) {
    return w.typ == TSqlWartosc::Typ::Liczba ? SqlLiczbaTekst(w.liczba) : CytujSql(w.tekst);
}

// The service's rows that an own row of an equal key of several columns hides.
std::string WykluczenieZlozone(const std::string& tabela, const TDaneWlasne& d) {
    // For the keys (A,1) and (B,2) on columns X and Y of table T the result reads NOT ((T.X='A'
    // AND T.Y=1) OR (T.X='B' AND T.Y=2)). The caller must pass at least one own row, since an
    // empty list would leave invalid SQL.
    std::string lista;
    for (const auto& w : d.wiersze) {
        std::string rowne;
        for (const int k : d.klucz) {
            // A key column absent from the own data makes the comparison impossible, so the whole
            // condition is dropped; Zloz adds nothing for an empty text.
            if (k < 0) return {};
            rowne += (rowne.empty() ? "" : " AND ") + tabela + "." + d.kolumny[static_cast<std::size_t>(k)] + "=" +
                     Literal(w[static_cast<std::size_t>(k)]);
        }
        lista += (lista.empty() ? "(" : " OR (") + rowne + ")";
    }
    return "NOT (" + lista + ")";
}

// The service's rows that sort at or before the key (ties: the service's row first), as an
// SQL condition over the ORDER BY expressions.
std::string WarunekPrzed(const std::vector<std::string>& wyr, const std::vector<bool>& malejaco,
                         const std::vector<TSqlWartosc>& klucz, std::size_t i = 0) {
    // Built by recursion over the order columns: a row is before the key when this column is
    // before, or when it is equal and the rest decides. ORDER BY A, B DESC with the key (5,'x')
    // gives: A is NULL or below 5, or A equals 5 and B is above 'x' or equal to it. Needs at least
    // one order expression, as the first is read without a test.
    const std::string& e = wyr[i];
    const TSqlWartosc& v = klucz[i];
    const bool ostatni = i + 1 == wyr.size();
    std::string mniej, rowne = v.JestNull() ? "(" + e + ") IS NULL" : "(" + e + ")=" + Literal(v);
    // NULL sorts first, so in a descending order it comes last.
    if (!malejaco[i]) mniej = v.JestNull() ? "0" : "((" + e + ") IS NULL OR (" + e + ")<" + Literal(v) + ")";
    else mniej = v.JestNull() ? "(" + e + ") IS NOT NULL" : "(" + e + ")>" + Literal(v);
    // Equality counts only at the last column, so a service row whose full key equals the own
    // row's is counted as standing before it. Strona must break ties the same way, or pages would
    // repeat or lose rows.
    if (ostatni) return "(" + mniej + " OR " + rowne + ")";
    return "(" + mniej + " OR (" + rowne + " AND " + WarunekPrzed(wyr, malejaco, klucz, i + 1) + "))";
}

int PorownajKlucze(const std::vector<TSqlWartosc>& a, const std::vector<TSqlWartosc>& b,
                   const std::vector<bool>& malejaco) {
    // Compares column by column and turns the sign for a descending one; 0 means all compared
    // columns are equal. This order must agree with the condition WarunekPrzed writes for the
    // service: one places the page's start, the other merges the rows within the page.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const int c = SqlPorownaj(a[i], b[i]);
        if (c != 0) return malejaco[i] ? -c : c;
    }
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- one statement

struct TZrodloScalone::TZadanie {
    // opis points into q.zlaczenia of the same TZadanie. The statement therefore has to be parsed
    // before Zlaczenia runs, and q must not be replaced afterwards; a copy of the TZadanie would
    // still point into the first one.
    struct TZlaczenie {
        const TSqlZlaczenie* opis = nullptr;
        bool lokalne = false;                                      // the joined table is wholly the user's
        std::shared_ptr<const TDaneWlasne> dane;                   // the joined table's own rows
        std::shared_ptr<const std::map<std::string, int>> indeks;  // its rows by the joined key
        std::vector<int> kolumnyKlucza;                            // in the service's rows: the main key columns
    };

    TSqlZapytanie q;
    bool useBuffer = true, addUser = false;
    // Wykonaj replaces a missing set by an empty one before any answer is built, so the later
    // steps use this pointer without testing it.
    std::shared_ptr<const TDaneWlasne> dane;
    std::vector<TZlaczenie> zlaczenia;
    std::vector<std::string> kolumny;   // column texts for the service
    std::vector<std::string> ukryte;    // hidden columns added after them
    std::vector<std::string> porzadek;  // ORDER BY expressions as written
    std::vector<bool> malejaco;
    std::string wykluczenie;   // own keys hiding the service's rows
    // Position in the service's answer, counted from 0: visible columns first, then hidden join
    // keys, then order values. With 3 visible columns and 1 hidden key it is 4.
    int pierwszyPorzadek = 0;  // the first hidden order column

    // One such join is enough to keep the statement from going to the service unchanged, even when
    // the main table has no own rows.
    bool Lokalne() const {
        for (const auto& z : zlaczenia)
            if (z.lokalne) return true;
        return false;
    }

    std::string Zrodla() const {
        std::string s = q.tekst.substr(q.zrodlaOd, q.zrodlaDo - q.zrodlaOd);
        // Erases from the last join to the first, because each erasure shifts the text behind it.
        // With the sources starting at 20 and local joins at 40-60 and 60-80, the cut at 40 is
        // made first and leaves the one at 20 valid. The positions in opis count from the start of
        // the whole statement, hence the subtraction.
        for (auto it = zlaczenia.rbegin(); it != zlaczenia.rend(); ++it)
            if (it->lokalne) s.erase(it->opis->od - q.zrodlaOd, it->opis->do_ - it->opis->od);
        return s;
    }

    // A statement to the service from the parts of this one.
    std::string Zloz(const std::string& lista, const std::string& dodatkowy, bool zPorzadkiem,
                     const std::string& limit) const {
        std::string s = std::string("SELECT ") + (q.distinct ? "DISTINCT " : "") + lista + " " + Zrodla();
        std::vector<std::string> w;
        // The parentheses keep an OR in the statement's own condition from taking in the
        // conditions joined after it with AND.
        if (q.warunek) w.push_back("(" + q.tekst.substr(q.warunekOd, q.warunekDo - q.warunekOd) + ")");
        if (!wykluczenie.empty()) w.push_back(wykluczenie);
        if (!dodatkowy.empty()) w.push_back(dodatkowy);
        for (std::size_t i = 0; i < w.size(); ++i) s += (i ? " AND " : " WHERE ") + w[i];
        if (zPorzadkiem && q.porzadekOd != std::string::npos)
            s += " " + q.tekst.substr(q.porzadekOd, q.porzadekDo - q.porzadekOd);
        return s + limit;
    }

    std::string ListaKolumn(bool zUkrytymi) const {
        std::string s;
        for (const auto& k : kolumny) s += (s.empty() ? "" : ",") + k;
        if (zUkrytymi)
            for (const auto& k : ukryte) s += "," + k;
        return s;
    }

    int Widoczne() const { return static_cast<int>(kolumny.size()); }
};

namespace {

// An own row as the statement sees it: the main table's columns and the joined ones.
class TWierszWlasny : public ISqlWiersz {
public:
    TWierszWlasny(const TSqlZapytanie& q, const TDaneWlasne& d, const std::vector<TSqlWartosc>& w,
                  const std::vector<std::pair<const TSqlZlaczenie*,
                                              std::pair<const TDaneWlasne*, const std::vector<TSqlWartosc>*>>>& z,
                  std::function<TSqlWartosc(const TSqlZapytanie&, const ISqlWiersz&)> podzapytanie = {})
        : q_(q), d_(d), w_(w), z_(z), podzapytanie_(std::move(podzapytanie)) {}

    // A row made without a resolver yields NULL for a subquery.
    TSqlWartosc Podzapytanie(const TSqlZapytanie& q) const override {
        return podzapytanie_ ? podzapytanie_(q, *this) : TSqlWartosc{};
    }

    // A name without a table is looked up in the main table first, then in the joined ones in
    // their order. A name qualified with the main table stops there and gives NULL if the column
    // is unknown. A join without a partner row is passed over, so its columns come out NULL, as in
    // a left join.
    TSqlWartosc Kolumna(std::string_view tabela, std::string_view nazwa) const override {
        if (tabela.empty() || tabela == q_.tabela) {
            const int i = d_.Kolumna(nazwa);
            if (i >= 0) return w_[static_cast<std::size_t>(i)];
            if (!tabela.empty()) return {};
        }
        for (const auto& [opis, wiersz] : z_)
            if (tabela == opis->tabela || tabela.empty()) {
                if (!wiersz.second) continue;
                const int i = wiersz.first->Kolumna(nazwa);
                if (i >= 0) return (*wiersz.second)[static_cast<std::size_t>(i)];
            }
        return {};
    }

private:
    const TSqlZapytanie& q_;
    const TDaneWlasne& d_;
    const std::vector<TSqlWartosc>& w_;
    const std::vector<std::pair<const TSqlZlaczenie*, std::pair<const TDaneWlasne*, const std::vector<TSqlWartosc>*>>>&
        z_;
    std::function<TSqlWartosc(const TSqlZapytanie&, const ISqlWiersz&)> podzapytanie_;
};

// A row of a subquery's table, with the outer row behind it for the names of other tables.
class TWierszPodzapytania : public ISqlWiersz {
public:
    TWierszPodzapytania(const TSqlZapytanie& q, const TDaneWlasne& d, const std::vector<TSqlWartosc>& w,
                        const ISqlWiersz& zewn)
        : q_(q), d_(d), w_(w), zewn_(zewn) {}
    // Unqualified names belong to the subquery's own table first and fall back to the outer row
    // only when that table lacks them. This is how a condition comparing the subquery's column
    // with one of the outer statement gets both values.
    TSqlWartosc Kolumna(std::string_view tabela, std::string_view nazwa) const override {
        if (tabela.empty() || tabela == q_.tabela) {
            const int i = d_.Kolumna(nazwa);
            if (i >= 0) return w_[static_cast<std::size_t>(i)];
            if (!tabela.empty()) return {};
        }
        return zewn_.Kolumna(tabela, nazwa);
    }

private:
    const TSqlZapytanie& q_;
    const TDaneWlasne& d_;
    const std::vector<TSqlWartosc>& w_;
    const ISqlWiersz& zewn_;
};

// The separator follows each part, so ("AB","C") and ("A","BC") give different keys. Indeks,
// Dolaczone and WierszSerwisuZLokalnymi must all pass the parts in the order of the join's pairs,
// otherwise the look-ups miss.
std::string KluczZlaczenia(const std::vector<std::string>& czesci) {
    std::string k;
    for (const auto& c : czesci) k += c + '\x01';
    return k;
}

// The joined rows of an own row (null where the joined table is the service's).
std::vector<std::pair<const TSqlZlaczenie*, std::pair<const TDaneWlasne*, const std::vector<TSqlWartosc>*>>> Dolaczone(
    const std::vector<TZrodloScalone::TZadanie::TZlaczenie>& zl, const TDaneWlasne& d,
    const std::vector<TSqlWartosc>& w) {
    // Gives one entry for each join, in the same order, also when no partner was found. In a pair,
    // second names the main table's column and first the joined table's: the key is built here
    // from second, while Indeks built its keys from first. The row pointers refer to the data held
    // by the join's shared pointer.
    std::vector<std::pair<const TSqlZlaczenie*, std::pair<const TDaneWlasne*, const std::vector<TSqlWartosc>*>>> out;
    for (const auto& z : zl) {
        const std::vector<TSqlWartosc>* wiersz = nullptr;
        if (z.dane && z.indeks) {
            std::vector<std::string> czesci;
            for (const auto& para : z.opis->pary) {
                const int i = d.Kolumna(para.second);
                czesci.push_back(i >= 0 ? w[static_cast<std::size_t>(i)].Tekst() : std::string());
            }
            if (auto it = z.indeks->find(KluczZlaczenia(czesci)); it != z.indeks->end())
                wiersz = &z.dane->wiersze[static_cast<std::size_t>(it->second)];
        }
        out.push_back({z.opis, {z.dane.get(), wiersz}});
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- the cache of one order

struct TZrodloScalone::TBaza {
    // wiersze and klucze run in parallel: entry j of both describes the j-th own row in the
    // statement's order. The two maps fill up as pages are asked for and hold only for this order
    // and these data versions.
    std::vector<int> wiersze;                      // own rows passing the condition, in order
    std::vector<std::vector<TSqlWartosc>> klucze;  // their values of the ORDER BY
    std::map<int, long long> przed;                // service rows up to own row j
    std::map<long long, int> poczatki;             // own rows before a merged offset
};

TZrodloScalone::TZrodloScalone(IZrodloZapytan& serwis, TMagazynWlasny& magazyn) : serwis_(serwis), magazyn_(magazyn) {}

TZrodloScalone::~TZrodloScalone() = default;

std::optional<TOdpowiedzZapytania> TZrodloScalone::Pytaj(const std::string& sql, const TZadanie& z) {
    // Counts the statements composed here; those Wykonaj passes on unchanged go to the service
    // directly and are not counted. The buffer and user flags are those of the statement being
    // answered.
    ++wyslane_;
    return serwis_.Wykonaj(sql, z.useBuffer, z.addUser);
}

// Chooses who answers. A statement that cannot be parsed, or that touches no own data, goes to the
// service as it came. A wholly local main table is answered by Lokalnie. Otherwise the service's
// part is rewritten by KolumnySerwisu and merged by Licz for a count or by Strona for rows.
// Zlaczenia must run before the first of these tests, since a local join alone already requires
// the merge.
std::optional<TOdpowiedzZapytania> TZrodloScalone::Wykonaj(const std::string& sql, bool useBuffer, bool addUser) {
    TZadanie z;
    try {
        z.q = SqlParsujZapytanie(sql);
    } catch (const ESqlLokalny&) {
        // Not a statement of the catalogue data sets: the service alone answers it.
        return serwis_.Wykonaj(sql, useBuffer, addUser);
    }
    z.useBuffer = useBuffer;
    z.addUser = addUser;
    const TZasiegWlasny zasieg = magazyn_.Zasieg(z.q.tabela);
    Zlaczenia(z);
    if (zasieg == TZasiegWlasny::Brak && !z.Lokalne()) return serwis_.Wykonaj(sql, useBuffer, addUser);
    if (zasieg != TZasiegWlasny::Brak) z.dane = magazyn_.Dane(z.q.tabela);
    if (!z.dane) z.dane = std::make_shared<TDaneWlasne>();

    // Held until the answer is complete, queries to the service included, so merged statements are
    // answered one after another and the cached bases change under one holder.
    std::lock_guard<std::recursive_mutex> lock(lock_);
    // Comes before the test for empty data: a wholly local table without rows still has to give an
    // empty answer from here rather than a question to the service.
    if (zasieg == TZasiegWlasny::Lokalny) return Lokalnie(z);
    if (z.dane->wiersze.empty() && !z.Lokalne()) return serwis_.Wykonaj(sql, useBuffer, addUser);

    KolumnySerwisu(z);
    if (z.q.agregat) return Licz(z);
    return Strona(z);
}

void TZrodloScalone::Zlaczenia(TZadanie& z) {
    for (const auto& j : z.q.zlaczenia) {
        TZadanie::TZlaczenie zl;
        zl.opis = &j;
        const TZasiegWlasny zj = magazyn_.Zasieg(j.tabela);
        zl.lokalne = zj == TZasiegWlasny::Lokalny;
        if (zj != TZasiegWlasny::Brak) {
            // Own rows find their joined row among the joined table's own rows (an own
            // norm's name); the service's rows keep the service's join.
            zl.dane = magazyn_.Dane(j.tabela);
            if (zl.dane) zl.indeks = Indeks(j, *zl.dane);
        }
        z.zlaczenia.push_back(std::move(zl));
    }
}

// The service's part: columns of own levels left empty there and filled here, the keys of
// the local joins and the order as hidden columns, the own rows' keys left out.
void TZrodloScalone::KolumnySerwisu(TZadanie& z) {
    for (const auto& k : z.q.kolumny) {
        bool lokalna = false;
        // The replacement "NULL AS alias" keeps the column's place, so positions in the service's
        // row stay equal to positions in q.kolumny; WierszSerwisuZLokalnymi relies on that when it
        // fills the gaps.
        for (const auto& zl : z.zlaczenia) lokalna = lokalna || (zl.lokalne && k.tabela == zl.opis->tabela);
        z.kolumny.push_back(lokalna ? "NULL AS " + k.alias : z.q.tekst.substr(k.od, k.do_ - k.od));
    }
    for (auto& zl : z.zlaczenia) {
        if (!zl.lokalne) continue;
        for (const auto& para : zl.opis->pary) {
            // A join key that the statement already selects is reused; otherwise it is added as a
            // hidden column. Its position is taken before the insertion: with 3 visible and no
            // hidden columns the key gets position 3 and the alias __K0.
            int gdzie = -1;
            for (std::size_t i = 0; i < z.q.kolumny.size(); ++i) {
                const auto& k = z.q.kolumny[i];
                if (k.nazwa == para.second && (k.tabela.empty() || k.tabela == z.q.tabela)) gdzie = static_cast<int>(i);
            }
            if (gdzie < 0) {
                gdzie = z.Widoczne() + static_cast<int>(z.ukryte.size());
                z.ukryte.push_back(z.q.tabela + "." + para.second + " AS " + kKluczUkryty +
                                   std::to_string(z.ukryte.size()));
            }
            zl.kolumnyKlucza.push_back(gdzie);
        }
    }
    // Must be set after the join keys and before the order columns are added, since it marks the
    // border between them.
    z.pierwszyPorzadek = z.Widoczne() + static_cast<int>(z.ukryte.size());
    for (std::size_t i = 0; i < z.q.porzadek.size(); ++i) {
        const auto& o = z.q.porzadek[i];
        z.porzadek.push_back(z.q.tekst.substr(o.od, o.do_ - o.od));
        z.malejaco.push_back(o.malejaco);
        // The service returns the values it sorted by, so the merge can compare its rows with own
        // rows without evaluating the expressions again.
        z.ukryte.push_back(z.porzadek.back() + " AS " + kPorzadekUkryty + std::to_string(i));
    }
    Wykluczenie(z);
}

void TZrodloScalone::Wykluczenie(TZadanie& z) {
    // With a single key column the own keys 5 and 7 give "NOT IN (5,7)". All own rows are listed,
    // also those failing the statement's condition: an own row replaces the service's even when
    // its changed values no longer match. When neither branch applies, the own rows are added and
    // hide nothing.
    if (magazyn_.Nadpisuje(z.q.tabela) && !z.dane->wiersze.empty() && z.dane->klucz.size() == 1 &&
        z.dane->klucz[0] >= 0) {
        std::string lista;
        for (const auto& w : z.dane->wiersze)
            lista += (lista.empty() ? "" : ",") + Literal(w[static_cast<std::size_t>(z.dane->klucz[0])]);
        z.wykluczenie =
            z.q.tabela + "." + z.dane->kolumny[static_cast<std::size_t>(z.dane->klucz[0])] + " NOT IN (" + lista + ")";
    } else if (magazyn_.KluczZlozony(z.q.tabela) && !z.dane->wiersze.empty()) {
        z.wykluczenie = WykluczenieZlozone(z.q.tabela, *z.dane);
    }
}

// ---------------------------------------------------------------- own rows in order

std::shared_ptr<TZrodloScalone::TBaza> TZrodloScalone::Baza(TZadanie& z) {
    // The key is the statement without its LIMIT plus the versions of all own data used. All pages
    // of one list thus share a base, while a changed version leads to a new one. malejaco must be
    // filled before this call because the sort below reads it.
    std::string klucz = z.Zloz(z.ListaKolumn(false), {}, true, {}) + "#" + std::to_string(z.dane->wersja);
    for (const auto& zl : z.zlaczenia)
        if (zl.dane) klucz += "#" + std::to_string(zl.dane->wersja);
    if (auto it = bazy_.find(klucz); it != bazy_.end()) return it->second;
    // Callers hold their entry, so dropping the others is safe even inside a nested call.
    if (bazy_.size() > kMaksBaz) bazy_.clear();
    auto b = std::make_shared<TBaza>();
    const TDaneWlasne& d = *z.dane;
    std::vector<std::pair<std::vector<TSqlWartosc>, int>> pary;
    for (std::size_t r = 0; r < d.wiersze.size(); ++r) {
        const auto dol = Dolaczone(z.zlaczenia, d, d.wiersze[r]);
        TWierszWlasny w(z.q, d, d.wiersze[r], dol, Podzapytania(z));
        if (z.q.warunek && !SqlPrawda(*z.q.warunek, w)) continue;
        std::vector<TSqlWartosc> k;
        for (const auto& o : z.q.porzadek) k.push_back(SqlOblicz(*o.wyr, w));
        pary.emplace_back(std::move(k), static_cast<int>(r));
    }
    // Stable, so own rows with equal order values keep the order they have in the own data.
    std::stable_sort(pary.begin(), pary.end(),
                     [&](const auto& a, const auto& c) { return PorownajKlucze(a.first, c.first, z.malejaco) < 0; });
    for (auto& [k, r] : pary) {
        b->klucze.push_back(std::move(k));
        b->wiersze.push_back(r);
    }
    bazy_[klucz] = b;
    return b;
}

// A scalar subquery of an own row ("the name of the input's material"): the own rows of its
// table first, then the service, asked with the outer row's values written in.
TSqlWartosc TZrodloScalone::Podzapytanie(const TSqlZapytanie& q, const ISqlWiersz& zewn, const TZadanie& z) {
    // Only the first selected column counts, and the first own row meeting the condition wins, so
    // an own row takes precedence over the service's. A wholly local table without a match gives
    // NULL and the service is not asked.
    if (q.kolumny.empty() || !q.kolumny[0].wyr) return {};
    const TZasiegWlasny zasieg = magazyn_.Zasieg(q.tabela);
    if (zasieg != TZasiegWlasny::Brak)
        if (auto d = magazyn_.Dane(q.tabela))
            for (const auto& w : d->wiersze) {
                TWierszPodzapytania r(q, *d, w, zewn);
                if (!q.warunek || SqlPrawda(*q.warunek, r)) return SqlOblicz(*q.kolumny[0].wyr, r);
            }
    if (zasieg == TZasiegWlasny::Lokalny) return {};
    auto zamien = [&](std::string_view tabela, std::string_view nazwa) -> std::optional<std::string> {
        // An empty result leaves the name as written, for columns the service can resolve itself.
        // Names of other tables belong to the outer row, which the service does not know here, so
        // their values are put in: an outer value 'A1' is written in place of its column name.
        if (tabela.empty() || tabela == q.tabela) return std::nullopt;
        const TSqlWartosc v = zewn.Kolumna(tabela, nazwa);
        return v.JestNull() ? std::string("NULL") : Literal(v);
    };
    std::string sql = "SELECT " + SqlTekst(*q.kolumny[0].wyr, zamien) + " AS W FROM " + q.tabela;
    if (q.warunek) sql += " WHERE " + SqlTekst(*q.warunek, zamien);
    const auto a = Pytaj(sql + " LIMIT 0,1", z);
    // A failed or empty answer becomes NULL and the row stays in the list, unlike in SerwisPrzed,
    // where a failure ends the whole statement.
    if (!a || a->Blad || a->Dane.empty() || a->Dane[0].empty() || a->Kolumny.empty()) return {};
    return ZKomorki(a->Dane[0][0], a->Kolumny[0].Typ);
}

std::function<TSqlWartosc(const TSqlZapytanie&, const ISqlWiersz&)> TZrodloScalone::Podzapytania(const TZadanie& z) {
    // The function refers to the TZadanie and does not copy it, so it must not be kept beyond the
    // statement being answered.
    return [this, &z](const TSqlZapytanie& q, const ISqlWiersz& w) { return Podzapytanie(q, w, z); };
}

// The rows of a joined own table by the join's key, made once for each version of it (not
// for every page).
std::shared_ptr<const std::map<std::string, int>> TZrodloScalone::Indeks(const TSqlZlaczenie& j, const TDaneWlasne& d) {
    std::string klucz = j.tabela + "#" + std::to_string(d.wersja);
    for (const auto& para : j.pary) klucz += "#" + para.first;
    // Taken here as well because Wykonaj reaches this through Zlaczenia, before it takes the lock
    // itself.
    std::lock_guard<std::recursive_mutex> lock(lock_);
    if (auto it = indeksy_.find(klucz); it != indeksy_.end()) return it->second;
    if (indeksy_.size() > kMaksBaz) indeksy_.clear();
    auto m = std::make_shared<std::map<std::string, int>>();
    for (std::size_t r = 0; r < d.wiersze.size(); ++r) {
        std::vector<std::string> czesci;
        for (const auto& para : j.pary) {
            const int i = d.Kolumna(para.first);
            czesci.push_back(i >= 0 ? d.wiersze[r][static_cast<std::size_t>(i)].Tekst() : std::string());
        }
        // emplace keeps the first row of a repeated key, so a join finds at most one partner.
        m->emplace(KluczZlaczenia(czesci), static_cast<int>(r));
    }
    indeksy_[klucz] = m;
    return m;
}

long long TZrodloScalone::SerwisPrzed(TZadanie& z, TBaza& b, int j) {
    // Each count costs a query, so it is kept for every own row j and reused by later pages of the
    // same order.
    if (auto it = b.przed.find(j); it != b.przed.end()) return it->second;
    const auto a = Pytaj(
        z.Zloz("COUNT(*) AS C", WarunekPrzed(z.porzadek, z.malejaco, b.klucze[static_cast<std::size_t>(j)]), false, {}),
        z);
    // Without the count the place of the own row is unknown and the page would start at a wrong
    // row, hence the exception.
    if (!a || a->Blad || a->Dane.empty() || a->Dane[0].empty() || !a->Dane[0][0])
        throw Exception("Błąd pobrania danych: "_cp + (a ? a->TekstBledu : std::string()));
    const long long n = std::strtoll(a->Dane[0][0]->c_str(), nullptr, 10);
    b.przed[j] = n;
    return n;
}

int TZrodloScalone::WlasnePrzed(TZadanie& z, TBaza& b, long long offset) {
    if (offset <= 0) return 0;
    if (auto it = b.poczatki.find(offset); it != b.poczatki.end()) return it->second;
    // Own row j stands at merged position (service rows before it) + j; find the first one
    // at or after the offset.
    int lo = 0, hi = static_cast<int>(b.wiersze.size());
    // The search works because the own rows are sorted: the count before them never falls, and
    // adding the index makes the position strictly grow. With 2, 2 and 7 service rows before own
    // rows 0, 1 and 2, their merged positions are 2, 3 and 9. For offset 5 it tests row 1 (3, too
    // early), then row 2 (9), and returns 2: two own rows lie before the page.
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (SerwisPrzed(z, b, mid) + mid >= offset) hi = mid;
        else lo = mid + 1;
    }
    b.poczatki[offset] = lo;
    return lo;
}

// ---------------------------------------------------------------- answers

namespace {

using TPodzapytania = std::function<TSqlWartosc(const TSqlZapytanie&, const ISqlWiersz&)>;

std::vector<std::optional<std::string>> KomorkiWlasne(const TZrodloScalone::TZadanie& z, int wiersz,
                                                      const std::vector<TKolumnaOdpowiedzi>& kolumny,
                                                      const TPodzapytania& podzapytania) {
    const TDaneWlasne& d = *z.dane;
    const auto& w = d.wiersze[static_cast<std::size_t>(wiersz)];
    const auto dol = Dolaczone(z.zlaczenia, d, w);
    TWierszWlasny r(z.q, d, w, dol, podzapytania);
    std::vector<std::optional<std::string>> out;
    // For "*" the cells follow the names of the answer's columns; otherwise they follow the
    // statement's expressions by position. A column beyond those expressions gets NULL.
    const bool gwiazdka = z.q.kolumny.size() == 1 && z.q.kolumny[0].nazwa == "*";
    for (std::size_t i = 0; i < kolumny.size(); ++i) {
        if (gwiazdka) out.push_back(KomorkaSql(r.Kolumna({}, UpperAscii(kolumny[i].Nazwa))));
        else if (i < z.q.kolumny.size()) out.push_back(KomorkaSql(SqlOblicz(*z.q.kolumny[i].wyr, r)));
        else out.push_back(std::nullopt);
    }
    return out;
}

using TKomorkiSerwisu = std::vector<std::optional<std::string>>;

// The order key of a service row: the values of its order columns.
std::vector<TSqlWartosc> KluczWierszaSerwisu(const TZrodloScalone::TZadanie& z,
                                             const std::vector<TKolumnaOdpowiedzi>& kolumny, const TKomorkiSerwisu& w) {
    std::vector<TSqlWartosc> k;
    for (std::size_t i = 0; i < z.porzadek.size(); ++i) {
        // Order values follow each other from pierwszyPorzadek on. This has to read the service's
        // uncut row, as the visible part no longer holds them.
        const std::size_t c = static_cast<std::size_t>(z.pierwszyPorzadek) + i;
        k.push_back(c < w.size() && c < kolumny.size() ? ZKomorki(w[c], kolumny[c].Typ) : TSqlWartosc{});
    }
    return k;
}

// A service row with the columns of the locally joined tables taken from their own rows (none
// where the row has no partner), cut to the visible columns.
TKomorkiSerwisu WierszSerwisuZLokalnymi(const TZrodloScalone::TZadanie& z, TKomorkiSerwisu w, int widoczne) {
    for (const auto& zl : z.zlaczenia) {
        if (!zl.lokalne || !zl.dane) continue;
        std::vector<std::string> czesci;
        for (int c : zl.kolumnyKlucza)
            czesci.push_back(static_cast<std::size_t>(c) < w.size() && w[static_cast<std::size_t>(c)]
                                 ? *w[static_cast<std::size_t>(c)]
                                 : std::string());
        // The keys are compared as text, with a NULL cell taken as empty text.
        auto it = zl.indeks->find(KluczZlaczenia(czesci));
        for (std::size_t i = 0; i < z.q.kolumny.size() && i < w.size(); ++i) {
            if (z.q.kolumny[i].tabela != zl.opis->tabela) continue;
            w[i] = std::nullopt;
            if (it == zl.indeks->end()) continue;
            const auto& jw = zl.dane->wiersze[static_cast<std::size_t>(it->second)];
            const int col = zl.dane->Kolumna(z.q.kolumny[i].nazwa);
            if (col >= 0) w[i] = KomorkaSql(jw[static_cast<std::size_t>(col)]);
        }
    }
    // Cut only after all joins are filled in, because kolumnyKlucza may point at the hidden
    // columns removed here.
    w.resize(static_cast<std::size_t>(widoczne));
    return w;
}

}  // namespace

std::optional<TOdpowiedzZapytania> TZrodloScalone::Lokalnie(TZadanie& z) {
    // KolumnySerwisu is not run for a local table, so the sort directions are set here, before
    // Baza sorts by them.
    z.malejaco.clear();
    for (const auto& o : z.q.porzadek) z.malejaco.push_back(o.malejaco);
    const auto baza = Baza(z);
    TBaza& b = *baza;
    TOdpowiedzZapytania a;
    const TDaneWlasne& d = *z.dane;
    if (z.q.agregat) {
        std::vector<std::optional<std::string>> wiersz;
        TWierszWlasny pusty(z.q, d, {}, {});
        for (const auto& k : z.q.kolumny) {
            a.Kolumny.push_back({k.alias, "integer", 0});
            wiersz.push_back(KomorkaSql(SqlOblicz(*k.wyr, pusty, static_cast<Extended>(b.wiersze.size()))));
        }
        a.Dane.push_back(std::move(wiersz));
        a.Wiersze = a.Wszystkie = 1;
        return a;
    }
    if (z.q.kolumny.size() == 1 && z.q.kolumny[0].nazwa == "*") {
        a.Kolumny = d.opisy;
    } else {
        for (const auto& k : z.q.kolumny) {
            TKolumnaOdpowiedzi o{k.alias, "string", 0};
            // A plain column of the main table takes over its stored description under the alias
            // asked for. Expressions and columns of joined tables are reported as "string".
            const int i = k.nazwa.empty() || (!k.tabela.empty() && k.tabela != z.q.tabela) ? -1 : d.Kolumna(k.nazwa);
            if (i >= 0) {
                o = d.opisy[static_cast<std::size_t>(i)];
                o.Nazwa = k.alias;
            }
            a.Kolumny.push_back(o);
        }
    }
    const long long n = static_cast<long long>(b.wiersze.size());
    // The offset is held between 0 and the row count, and a negative limit means no limit. With 10
    // rows, offset 8 and limit 5, od is 8 and ile is 2; an offset of 12 gives an empty page.
    // Wszystkie still reports all 10.
    const long long od = std::min(std::max(0LL, z.q.offset), n);
    const long long ile = z.q.limit < 0 ? n - od : std::min(z.q.limit, n - od);
    for (long long i = od; i < od + ile; ++i)
        a.Dane.push_back(KomorkiWlasne(z, b.wiersze[static_cast<std::size_t>(i)], a.Kolumny, Podzapytania(z)));
    a.Wiersze = static_cast<std::int32_t>(a.Dane.size());
    a.Wszystkie = static_cast<std::int32_t>(n);
    return a;
}

std::optional<TOdpowiedzZapytania> TZrodloScalone::Licz(TZadanie& z) {
    const auto baza = Baza(z);
    TBaza& b = *baza;
    const std::string licznik = z.q.tekst.substr(z.q.licznikOd, z.q.licznikDo - z.q.licznikOd);
    // Asks for the bare count, with the hidden service rows left out, and adds the own rows that
    // pass the condition: 40 and 3 give 43. The selected expressions are then evaluated here on
    // that sum.
    auto s = Pytaj(z.Zloz(licznik + " AS C", {}, false, {}), z);
    if (!s || s->Blad) return s;
    if (s->Dane.empty() || s->Dane[0].empty() || !s->Dane[0][0]) return s;
    const Extended n = std::strtold(s->Dane[0][0]->c_str(), nullptr) + static_cast<Extended>(b.wiersze.size());
    TOdpowiedzZapytania a;
    std::vector<std::optional<std::string>> wiersz;
    TWierszWlasny pusty(z.q, *z.dane, {}, {});
    for (const auto& k : z.q.kolumny) {
        a.Kolumny.push_back({k.alias, "integer", 0});
        wiersz.push_back(KomorkaSql(SqlOblicz(*k.wyr, pusty, n)));
    }
    a.Dane.push_back(std::move(wiersz));
    a.Wiersze = a.Wszystkie = 1;
    return a;
}

std::optional<TOdpowiedzZapytania> TZrodloScalone::Strona(TZadanie& z) {
    const auto baza = Baza(z);
    TBaza& b = *baza;
    const long long m = static_cast<long long>(b.wiersze.size());
    const bool zLimitem = z.q.limit >= 0;
    const long long o = std::max(0LL, z.q.offset);
    // The number of own rows before the page. It is looked up only with both an order and a limit;
    // without a limit the merge starts at the first own row.
    const int j0 = z.porzadek.empty() || !zLimitem ? 0 : WlasnePrzed(z, b, o);
    std::string limit;
    if (zLimitem) {
        // Without an order the service's rows come first and the own ones after them.
        const long long s0 = z.porzadek.empty() ? o : o - j0;
        // The service's offset leaves out the own rows already shown: offset 5 with two own rows
        // before it asks from 3. The full limit is requested because it is not yet known how many
        // own rows fall on this page.
        limit = " LIMIT " + std::to_string(s0) + "," + std::to_string(z.q.limit);
    }
    auto s = Pytaj(z.Zloz(z.ListaKolumn(true), {}, true, limit), z);
    if (!s || s->Blad) return s;
    const int widoczne = z.Widoczne();
    TOdpowiedzZapytania a;
    a.Kolumny.assign(s->Kolumny.begin(),
                     s->Kolumny.begin() + std::min<std::size_t>(s->Kolumny.size(), static_cast<std::size_t>(widoczne)));
    const long long n = zLimitem ? z.q.limit : (static_cast<long long>(s->Dane.size()) + m);
    std::size_t si = 0;
    // Without an order the own rows start where the service's end. With 30 service rows and offset
    // 28 the start is own row 0, after the last two service rows; with offset 33 it is own row 3.
    long long j = z.porzadek.empty() && zLimitem ? std::max(0LL, o - s->Wszystkie) : j0;
    const bool wlasnePoSerwisie = z.porzadek.empty();
    while (static_cast<long long>(a.Dane.size()) < n) {
        const bool maSerwis = si < s->Dane.size();
        const bool maWlasny = j < m;
        if (!maSerwis && !maWlasny) break;
        bool bierzSerwis = maSerwis;
        // On equal keys the service's row goes first, matching the "or equal" in WarunekPrzed.
        if (maSerwis && maWlasny && !wlasnePoSerwisie)
            bierzSerwis = PorownajKlucze(KluczWierszaSerwisu(z, s->Kolumny, s->Dane[si]),
                                         b.klucze[static_cast<std::size_t>(j)], z.malejaco) <= 0;
        if (bierzSerwis) {
            a.Dane.push_back(WierszSerwisuZLokalnymi(z, s->Dane[si++], widoczne));
        } else {
            a.Dane.push_back(KomorkiWlasne(z, b.wiersze[static_cast<std::size_t>(j)], a.Kolumny, Podzapytania(z)));
            ++j;
        }
    }
    // A full page ends at a known merged position, so the start of the next one is stored and
    // needs no counting queries. If the first 20 rows used 4 own ones, the page at offset 20 asks
    // the service from 16. A short page is not stored, since it ends before o + n.
    if (zLimitem && !z.porzadek.empty() && static_cast<long long>(a.Dane.size()) == n)
        b.poczatki[o + n] = static_cast<int>(j);
    a.Wiersze = static_cast<std::int32_t>(a.Dane.size());
    // The total over all pages: m counts every own row passing the condition, not only those on
    // this page.
    a.Wszystkie = s->Wszystkie + static_cast<std::int32_t>(m);
    return a;
}

}  // namespace lurax
