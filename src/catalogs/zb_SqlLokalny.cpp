// Reading the data sets' statements and evaluating them over local rows.
#include "catalogs/zb_SqlLokalny.h"

#include "catalogs/zb_net.h"
#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lurax {

// ---------------------------------------------------------------- values

std::string SqlLiczbaTekst(Extended v) {
    // Whole values below 1e18 fit a long long exactly and are written without a point or an
    // exponent, so 5 gives "5".
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e18L)
        return std::to_string(static_cast<long long>(v));
    char buf[64];
    // Takes the fewest digits, from 15 up, whose text reads back as the same value, so 0.1 is
    // written "0.1" and not with a tail of rounding digits.
    for (int digits = 15; digits <= 21; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*Lg", digits, v);
        if (std::strtold(buf, nullptr) == v) break;
    }
    return buf;
}

std::string TSqlWartosc::Tekst() const {
    switch (typ) {
        case Typ::Null: return {};
        case Typ::Liczba: return SqlLiczbaTekst(liczba);
        case Typ::Tekst: return tekst;
    }
    return {};
}

namespace {

// A text that reads whole as a number (leading and trailing blanks allowed, as SQLite does).
bool TekstLiczbowy(const std::string& t, Extended& v) {
    std::size_t a = 0, b = t.size();
    while (a < b && t[a] == ' ') ++a;
    while (b > a && t[b - 1] == ' ') --b;
    // An empty or all-blank text is not a number; without this test strtold would stop at once and
    // the check of its end would pass.
    if (a == b) return false;
    const std::string s = t.substr(a, b - a);
    char* end = nullptr;
    v = std::strtold(s.c_str(), &end);
    // The whole text must have been read. The letters are refused because strtold also accepts
    // hexadecimal such as "0x1F" and the words "nan" and "inf".
    return end == s.c_str() + s.size() && s.find_first_of("xXnN") == std::string::npos;
}

// "12abc" counts as 12 and "abc" as 0. NULL gives 0 here, so the operators that must yield NULL
// test for it before they call this.
Extended NaLiczbe(const TSqlWartosc& w) {
    if (w.typ == TSqlWartosc::Typ::Liczba) return w.liczba;
    if (w.typ == TSqlWartosc::Typ::Null) return 0;
    // SQLite reads the longest numeric prefix of a text.
    return std::strtold(w.tekst.c_str(), nullptr);
}

TSqlWartosc Logiczna(bool b) { return TSqlWartosc::Z(b ? 1.0L : 0.0L); }

// Orders texts by the Unicode values of their characters, not by their bytes: in code page 1250
// the letter Ł is byte A3 and Ą is A5, yet Ą (U+0104) comes before Ł (U+0141). When one text
// begins the other, the shorter comes first.
int PorownajTeksty(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        const char16_t x = ToUnicode(CodePage::Cp1250, static_cast<unsigned char>(a[i]));
        const char16_t y = ToUnicode(CodePage::Cp1250, static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// SQLite's affinity rules before a comparison: a numeric column turns a numeric-looking
// text of the other side into a number; a text column turns a bare value into text.
void Powinowactwa(TSqlWartosc& a, TSqlWartosc& b) {
    using P = TSqlWartosc::Powinowactwo;
    using T = TSqlWartosc::Typ;
    // A text that does not read whole as a number stays a text, and the two sides are then
    // compared as different types.
    auto naLiczbe = [](TSqlWartosc& w) {
        Extended v;
        if (w.typ == T::Tekst && TekstLiczbowy(w.tekst, v)) w = TSqlWartosc::Z(v);
    };
    auto naTekst = [](TSqlWartosc& w) {
        if (w.typ == T::Liczba) w = TSqlWartosc::Z(w.Tekst());
    };
    // At most one side is converted. A numeric column holding 5 equals the text '5' because the
    // text becomes a number; a text column holding '5' equals a bare 5 because the number becomes
    // text. Two columns of the same affinity are left as they are.
    if (a.powinowactwo == P::Liczba && b.powinowactwo != P::Liczba) naLiczbe(b);
    else if (b.powinowactwo == P::Liczba && a.powinowactwo != P::Liczba) naLiczbe(a);
    else if (a.powinowactwo == P::Tekst && b.powinowactwo == P::Brak) naTekst(b);
    else if (b.powinowactwo == P::Tekst && a.powinowactwo == P::Brak) naTekst(a);
}

// `esc` (none: -1) makes the character after it stand for itself, "%" and "_" included.
bool PasujeLike(const std::string& t, std::size_t i, const std::string& p, std::size_t j, int esc = -1) {
    // Walks the pattern from j and the text from i together. The match holds if both run out at
    // the same time, or earlier when a "%" ends the pattern.
    while (j < p.size()) {
        char c = p[j];
        // An escape character at the very end of the pattern has nothing to protect and is matched
        // as an ordinary character.
        const bool doslownie = esc >= 0 && static_cast<unsigned char>(c) == esc && j + 1 < p.size();
        if (doslownie) c = p[++j];
        if (c == '%' && !doslownie) {
            while (j < p.size() && p[j] == '%') ++j;
            // A "%" at the end takes whatever is left of the text, so no further trial is needed.
            if (j == p.size()) return true;
            // Tries the rest of the pattern at each remaining position, the end of the text
            // included, since "%" may stand for nothing. For 'abc' and 'a%c' the trial at 'b'
            // fails and the one at 'c' succeeds.
            for (std::size_t k = i; k <= t.size(); ++k)
                if (PasujeLike(t, k, p, j, esc)) return true;
            return false;
        }
        if (i >= t.size()) return false;
        if (c != '_' || doslownie) {
            const unsigned char x = static_cast<unsigned char>(t[i]);
            const unsigned char y = static_cast<unsigned char>(c);
            // Case is ignored for ASCII letters alone, as in SQLite's LIKE: 'A' matches 'a', but
            // 'Ą' does not match 'ą'. The test for 128 also keeps tolower and its locale away from
            // the national letters.
            if (x != y && !(x < 128 && y < 128 && std::tolower(x) == std::tolower(y))) return false;
        }
        ++i;
        ++j;
    }
    return i == t.size();
}

}  // namespace

// The order used for sorting and, after the NULL test and affinity in Porownanie, for the
// comparison operators. Two NULLs are equal here, which a sort needs, while the SQL operators give
// NULL for them.
int SqlPorownaj(const TSqlWartosc& a, const TSqlWartosc& b) {
    using T = TSqlWartosc::Typ;
    // Values of different types are ranked by the order of the types in the enumeration, so they
    // are never equal; a change of that order changes the sorting.
    if (a.typ != b.typ) return static_cast<int>(a.typ) < static_cast<int>(b.typ) ? -1 : 1;
    if (a.typ == T::Null) return 0;
    if (a.typ == T::Liczba) return a.liczba < b.liczba ? -1 : (a.liczba > b.liczba ? 1 : 0);
    return PorownajTeksty(a.tekst, b.tekst);
}

// ---------------------------------------------------------------- the tree

struct TSqlWezel {
    enum class Rodzaj {
        Stala,
        Kolumna,
        Minus,
        Nie,
        Binarny,
        Like,
        In,
        Between,
        IsNull,
        Funkcja,
        // COUNT is not computed from rows by the evaluator; its value is the number passed in by
        // the caller.
        Licznik,
        Przypadek,
        Podzapytanie
    };
    // A new node is thus a constant with a default value, and the parser returns such a node
    // unchanged for the word NULL.
    Rodzaj rodzaj = Rodzaj::Stala;
    TSqlWartosc stala;
    std::string tabela, nazwa;  // column; function name; binary operator in `nazwa`
    // The meaning depends on the kind: NOT for LIKE, IN, BETWEEN and IS NULL, DISTINCT for COUNT,
    // and for CASE the presence of a base expression.
    bool neg = false;
    // The order is fixed by the parser and relied on by SqlOblicz and SqlTekst: LIKE has text,
    // pattern and an optional escape; IN has the tested value and then the list; BETWEEN has
    // value, lower and upper bound.
    std::vector<TSqlWyrazenie> arg;
    std::size_t od = 0, do_ = 0;                     // COUNT: its text
    std::shared_ptr<const TSqlZapytanie> zapytanie;  // a subquery
};

namespace {

using R = TSqlWezel::Rodzaj;

// The values are taken by copy because the affinity rules may rewrite them before the comparison.
// NULL on either side makes the result NULL, for "<>" as well as for "=".
TSqlWartosc Porownanie(const std::string& op, TSqlWartosc a, TSqlWartosc b) {
    Powinowactwa(a, b);
    if (a.JestNull() || b.JestNull()) return {};
    const int c = SqlPorownaj(a, b);
    if (op == "=" || op == "==") return Logiczna(c == 0);
    if (op == "<>" || op == "!=") return Logiczna(c != 0);
    if (op == "<") return Logiczna(c < 0);
    if (op == "<=") return Logiczna(c <= 0);
    if (op == ">") return Logiczna(c > 0);
    // What remains is ">=", the one comparison sign of the parser not tested above.
    return Logiczna(c >= 0);
}

// Three-valued truth: 1 true, 0 false, -1 NULL.
int Prawda(const TSqlWartosc& w) {
    if (w.JestNull()) return -1;
    return NaLiczbe(w) != 0 ? 1 : 0;
}

// The way back from the codes of Prawda to an SQL value: -1 becomes NULL, 1 and 0 become the
// numbers.
TSqlWartosc Trojwartosciowa(int v) { return v < 0 ? TSqlWartosc{} : Logiczna(v == 1); }

TSqlWartosc Dwuargumentowy(const TSqlWezel& w, const ISqlWiersz& r, Extended n) {
    const std::string& op = w.nazwa;
    // The second side is not evaluated when the first settles the result, so an error it would
    // raise does not appear: 0 settles AND, 1 settles OR. NULL settles neither.
    if (op == "AND" || op == "OR") {
        const int a = Prawda(SqlOblicz(*w.arg[0], r, n));
        if (op == "AND" && a == 0) return Logiczna(false);
        if (op == "OR" && a == 1) return Logiczna(true);
        const int b = Prawda(SqlOblicz(*w.arg[1], r, n));
        // Here the first side is true or NULL. A false second side wins even over NULL; otherwise
        // a single NULL makes the result NULL.
        if (op == "AND") return b == 0 ? Logiczna(false) : Trojwartosciowa(a < 0 || b < 0 ? -1 : 1);
        // Here the first side is false or NULL, so NULL OR 1 is true while NULL OR 0 stays NULL.
        return b == 1 ? Logiczna(true) : Trojwartosciowa(a < 0 || b < 0 ? -1 : 0);
    }
    TSqlWartosc a = SqlOblicz(*w.arg[0], r, n);
    TSqlWartosc b = SqlOblicz(*w.arg[1], r, n);
    if (op == "||") {
        if (a.JestNull() || b.JestNull()) return {};
        return TSqlWartosc::Z(a.Tekst() + b.Tekst());
    }
    if (op == "+" || op == "-" || op == "*" || op == "/" || op == "%") {
        if (a.JestNull() || b.JestNull()) return {};
        const Extended x = NaLiczbe(a), y = NaLiczbe(b);
        // All numbers are kept as Extended, so the integer or real kind is worked out here: a real
        // operand or a fraction makes the result real. The mark is passed on with the result, so
        // that (7.0 + 1) / 3 is still a real division.
        const bool rz = a.rzeczywista || b.rzeczywista || x != std::floor(x) || y != std::floor(y);
        auto wynik = [rz](Extended v) {
            TSqlWartosc w = TSqlWartosc::Z(v);
            w.rzeczywista = rz;
            return w;
        };
        if (op == "+") return wynik(x + y);
        if (op == "-") return wynik(x - y);
        if (op == "*") return wynik(x * y);
        // Division or remainder by zero gives NULL, as in SQLite, and not an error.
        if (y == 0) return {};
        if (op == "%") return wynik(std::fmod(std::trunc(x), std::trunc(y)));
        // Integers divide towards zero: 7 / 2 is 3 and -7 / 2 is -3, whereas 7.0 / 2 is 3.5.
        return wynik(rz ? x / y : std::trunc(x / y));
    }
    return Porownanie(op, std::move(a), std::move(b));
}

std::string Malymi(const std::string& t) { return AnsiLowerCase(t); }

// SUBSTR by SQLite's rules. The start counts from 1, or from the end when negative; p1 and p2 are
// turned step by step into a zero-based start and a count, then cut to the text.
TSqlWartosc Podciag(const TSqlWartosc& x, Extended start, bool zDlugoscia, Extended dl) {
    if (x.JestNull()) return {};
    const std::string t = x.Tekst();
    const long long n = static_cast<long long>(t.size());
    long long p1 = static_cast<long long>(start);
    // Without a length the count is one more than the text has, because a start of 0 uses up one
    // of it below and the whole text must still come out.
    long long p2 = zDlugoscia ? static_cast<long long>(dl) : n + 1;
    // A start before the first character shortens the result: for 'abc', -5, 3 the start becomes
    // -2, the count 3 - 2 = 1, and the result is 'a'. With -2 and no length the start is 1 and the
    // result 'bc'.
    if (p1 < 0) {
        p1 += n;
        if (p1 < 0) {
            p2 += p1;
            p1 = 0;
        }
    } else if (p1 > 0) {
        --p1;
    } else if (p2 > 0) {
        // Position 0 lies before the first character and takes one place of the length, so 'abc',
        // 0, 2 gives 'a'.
        --p2;
    }
    // A negative length takes the characters before the start: 'abcd', 3, -2 has the zero-based
    // start 2, which moves to 0 with a count of 2, and gives 'ab'.
    if (p2 < 0) {
        p1 += p2;
        p2 = -p2;
        if (p1 < 0) {
            p2 += p1;
            p1 = 0;
        }
    }
    // A start past the end or a count used up gives an empty text, not NULL; this also keeps
    // substr from being called with a start beyond the text.
    if (p1 >= n || p2 <= 0) return TSqlWartosc::Z(std::string());
    return TSqlWartosc::Z(t.substr(static_cast<std::size_t>(p1), static_cast<std::size_t>(std::min(p2, n - p1))));
}

TSqlWartosc Funkcja(const TSqlWezel& w, const ISqlWiersz& r, Extended n) {
    std::vector<TSqlWartosc> a;
    // All arguments are evaluated before the name is looked at, so COALESCE does not stop at its
    // first value that is not NULL: an error in a later argument is still thrown.
    for (const auto& x : w.arg) a.push_back(SqlOblicz(*x, r, n));
    const std::string& f = w.nazwa;
    auto wymagaj = [&](std::size_t lo, std::size_t hi) {
        if (a.size() < lo || a.size() > hi) throw ESqlLokalny("Zła liczba argumentów funkcji "_cp + f);
    };
    if (f == "COALESCE" || f == "IFNULL") {
        for (auto& x : a)
            if (!x.JestNull()) return x;
        return {};
    }
    if (f == "NULLIF") {
        wymagaj(2, 2);
        // The first argument is returned also when the comparison is NULL, since only a true
        // equality turns it into NULL.
        return Prawda(Porownanie("=", a[0], a[1])) == 1 ? TSqlWartosc{} : a[0];
    }
    if (f == "SUBSTR" || f == "SUBSTRING") {
        wymagaj(2, 3);
        if (a[1].JestNull() || (a.size() == 3 && a[2].JestNull())) return {};
        return Podciag(a[0], NaLiczbe(a[1]), a.size() == 3, a.size() == 3 ? NaLiczbe(a[2]) : 0);
    }
    // The functions from here on take exactly one argument, which the code below reads as a[0].
    wymagaj(1, 1);
    const TSqlWartosc& x = a[0];
    if (x.JestNull()) return {};
    if (f == "UPPER") return TSqlWartosc::Z(AnsiUpperCase(x.Tekst()));
    if (f == "LOWER") return TSqlWartosc::Z(Malymi(x.Tekst()));
    // Counts bytes, which are characters in a single-byte code page such as 1250.
    if (f == "LENGTH") return TSqlWartosc::Z(static_cast<Extended>(x.Tekst().size()));
    if (f == "ABS") return TSqlWartosc::Z(std::fabs(NaLiczbe(x)));
    if (f == "TRIM" || f == "RTRIM" || f == "LTRIM") {
        std::string t = x.Tekst();
        if (f != "LTRIM")
            while (!t.empty() && t.back() == ' ') t.pop_back();
        if (f != "RTRIM")
            t.erase(0, t.find_first_not_of(' ') == std::string::npos ? t.size() : t.find_first_not_of(' '));
        return TSqlWartosc::Z(t);
    }
    throw ESqlLokalny("Nieznana funkcja " + f);
}

// IN as a row of equalities joined by OR, each with its own affinity conversion. The search stops
// at the first match, so later list items are not evaluated.
TSqlWartosc Lista(const TSqlWezel& w, const ISqlWiersz& r, Extended n) {
    TSqlWartosc x = SqlOblicz(*w.arg[0], r, n);
    if (x.JestNull()) return {};
    bool byloNull = false;
    for (std::size_t i = 1; i < w.arg.size(); ++i) {
        const int p = Prawda(Porownanie("=", x, SqlOblicz(*w.arg[i], r, n)));
        if (p == 1) return Logiczna(!w.neg);
        if (p < 0) byloNull = true;
    }
    // A NULL in the list leaves the answer open when nothing matched: 3 IN (1, NULL) and 3 NOT IN
    // (1, NULL) are both NULL. With no NULL the result is 0 for IN and 1 for NOT IN, an empty list
    // included.
    return byloNull ? TSqlWartosc{} : Logiczna(w.neg);
}

}  // namespace

// Evaluates a tree for one row by recursion. Columns and subqueries are asked of the row; n is the
// value that COUNT takes, so COUNT(*) + 1 with n = 4 gives 5.
TSqlWartosc SqlOblicz(const TSqlWezel& w, const ISqlWiersz& r, Extended n) {
    switch (w.rodzaj) {
        case R::Stala: return w.stala;
        case R::Kolumna: return r.Kolumna(w.tabela, w.nazwa);
        case R::Licznik: return TSqlWartosc::Z(n);
        case R::Minus: {
            const TSqlWartosc x = SqlOblicz(*w.arg[0], r, n);
            return x.JestNull() ? x : TSqlWartosc::Z(-NaLiczbe(x));
        }
        case R::Nie: {
            const int p = Prawda(SqlOblicz(*w.arg[0], r, n));
            return p < 0 ? TSqlWartosc{} : Logiczna(p == 0);
        }
        case R::Binarny: return Dwuargumentowy(w, r, n);
        case R::Like: {
            const TSqlWartosc t = SqlOblicz(*w.arg[0], r, n), p = SqlOblicz(*w.arg[1], r, n);
            if (t.JestNull() || p.JestNull()) return {};
            int esc = -1;
            if (w.arg.size() > 2) {
                const TSqlWartosc e = SqlOblicz(*w.arg[2], r, n);
                if (e.JestNull()) return {};
                if (e.Tekst().size() != 1) throw ESqlLokalny("ESCAPE expression must be a single character");
                // Read as an unsigned byte, so that an escape character above 127 cannot be
                // confused with -1, which means that there is none.
                esc = static_cast<unsigned char>(e.Tekst()[0]);
            }
            return Logiczna(PasujeLike(t.Tekst(), 0, p.Tekst(), 0, esc) != w.neg);
        }
        case R::In: return Lista(w, r, n);
        case R::Between: {
            // The value is evaluated once for each bound, because the comparison may convert it
            // differently against each of them.
            const int a = Prawda(Porownanie(">=", SqlOblicz(*w.arg[0], r, n), SqlOblicz(*w.arg[1], r, n)));
            const int b = Prawda(Porownanie("<=", SqlOblicz(*w.arg[0], r, n), SqlOblicz(*w.arg[2], r, n)));
            // One failed bound decides even if the other is NULL: 5 BETWEEN 9 AND NULL is false,
            // so its NOT BETWEEN is true. The negation is applied after this, and NULL is not
            // negated.
            const int v = (a == 0 || b == 0) ? 0 : (a < 0 || b < 0 ? -1 : 1);
            return v < 0 ? TSqlWartosc{} : Logiczna((v == 1) != w.neg);
        }
        case R::IsNull: return Logiczna(SqlOblicz(*w.arg[0], r, n).JestNull() != w.neg);
        case R::Funkcja: return Funkcja(w, r, n);
        case R::Podzapytanie: return r.Podzapytanie(*w.zapytanie);
        case R::Przypadek: {
            // arg: [base when neg], then WHEN/THEN pairs, then ELSE when nazwa is "E".
            std::size_t i = 0;
            TSqlWartosc baza;
            if (w.neg) baza = SqlOblicz(*w.arg[i++], r, n);
            // Leaves the ELSE expression out of the pairs; without it the loop could not tell ELSE
            // from a further WHEN.
            const std::size_t koniec = w.arg.size() - (w.nazwa == "E" ? 1 : 0);
            for (; i + 1 < koniec; i += 2) {
                // With a base each WHEN is tested by equality, so a NULL base matches none of
                // them, not even WHEN NULL, and the result comes from ELSE.
                const bool pasuje = w.neg ? Prawda(Porownanie("=", baza, SqlOblicz(*w.arg[i], r, n))) == 1
                                          : Prawda(SqlOblicz(*w.arg[i], r, n)) == 1;
                if (pasuje) return SqlOblicz(*w.arg[i + 1], r, n);
            }
            return w.nazwa == "E" ? SqlOblicz(*w.arg.back(), r, n) : TSqlWartosc{};
        }
    }
    return {};
}

// Writes a tree back as SQL. Compound expressions get brackets of their own, so the text needs no
// rules of precedence: a + b * c comes out as (a + (b * c)). The function zamien may put another
// text in place of a column; when it is empty or returns nothing, the column keeps its name.
std::string SqlTekst(const TSqlWezel& w,
                     const std::function<std::optional<std::string>(std::string_view, std::string_view)>& zamien) {
    auto t = [&](std::size_t i) { return SqlTekst(*w.arg[i], zamien); };
    auto lista = [&](std::size_t od) {
        std::string s;
        for (std::size_t i = od; i < w.arg.size(); ++i) s += (i > od ? "," : "") + t(i);
        return s;
    };
    switch (w.rodzaj) {
        case R::Stala:
            if (w.stala.JestNull()) return "NULL";
            return w.stala.typ == TSqlWartosc::Typ::Liczba ? SqlLiczbaTekst(w.stala.liczba) : CytujSql(w.stala.tekst);
        case R::Kolumna:
            if (zamien)
                if (auto z = zamien(w.tabela, w.nazwa)) return *z;
            return w.tabela.empty() ? w.nazwa : w.tabela + "." + w.nazwa;
        case R::Minus: return "(-" + t(0) + ")";
        case R::Nie: return "(NOT " + t(0) + ")";
        case R::Binarny: return "(" + t(0) + " " + w.nazwa + " " + t(1) + ")";
        case R::Like:
            return "(" + t(0) + (w.neg ? " NOT" : "") + " LIKE " + t(1) + (w.arg.size() > 2 ? " ESCAPE " + t(2) : "") +
                   ")";
        case R::In: return "(" + t(0) + (w.neg ? " NOT" : "") + " IN (" + lista(1) + "))";
        case R::Between: return "(" + t(0) + (w.neg ? " NOT" : "") + " BETWEEN " + t(1) + " AND " + t(2) + ")";
        case R::IsNull: return "(" + t(0) + (w.neg ? " IS NOT NULL)" : " IS NULL)");
        case R::Funkcja: return w.nazwa + "(" + lista(0) + ")";
        case R::Licznik:
            return w.arg.empty() ? "COUNT(*)" : std::string("COUNT(") + (w.neg ? "DISTINCT " : "") + lista(0) + ")";
        // The text of a subquery is copied as it was read, so zamien is not applied to the columns
        // inside it.
        case R::Podzapytanie: return "(" + w.zapytanie->tekst + ")";
        case R::Przypadek: {
            std::string s = "CASE";
            std::size_t i = 0;
            if (w.neg) s += " " + t(i++);
            const std::size_t koniec = w.arg.size() - (w.nazwa == "E" ? 1 : 0);
            for (; i + 1 < koniec; i += 2) s += " WHEN " + t(i) + " THEN " + t(i + 1);
            if (w.nazwa == "E") s += " ELSE " + SqlTekst(*w.arg.back(), zamien);
            return s + " END";
        }
    }
    return {};
}

// A row passes a condition only when it is true; NULL rejects it just as false does.
bool SqlPrawda(const TSqlWezel& w, const ISqlWiersz& r) { return Prawda(SqlOblicz(w, r)) == 1; }

// Adds names from left to right, repeated ones included, and does not clear the list first. A
// subquery hangs outside arg, so its columns are not collected.
void SqlKolumnyWyrazenia(const TSqlWezel& w, std::vector<std::string>& kolumny) {
    if (w.rodzaj == R::Kolumna) kolumny.push_back(w.tabela.empty() ? w.nazwa : w.tabela + "." + w.nazwa);
    for (const auto& a : w.arg) SqlKolumnyWyrazenia(*a, kolumny);
}

// ---------------------------------------------------------------- reading

namespace {

// One token of a statement with its range in the text, from od up to but not including do_.
struct TToken {
    enum class T { Nazwa, Tekst, Liczba, Znak, Koniec } t = T::Koniec;
    std::string s;  // names upper case (ASCII); texts unquoted; signs as written
    std::size_t od = 0, do_ = 0;
};

// A recursive descent parser that looks one token ahead. Each level of precedence has a method
// that reads its operands with the next tighter level, from Lub (OR) down to Podstawowe. tok_
// holds the first token not yet consumed, and the statement readers below use the public part to
// walk the clauses.
class TParser {
public:
    explicit TParser(std::string_view tekst) : x_(tekst) { Czytaj(); }

    TSqlWyrazenie Wyrazenie() { return Lub(); }
    bool Koniec() const { return tok_.t == TToken::T::Koniec; }
    const TToken& Biezacy() const { return tok_; }
    bool Slowo(const char* s) const { return tok_.t == TToken::T::Nazwa && tok_.s == s; }
    bool Znak(const char* s) const { return tok_.t == TToken::T::Znak && tok_.s == s; }
    // Consumes the token only on a match, which makes it the test for optional parts; on false
    // nothing has moved.
    bool Pomin(const char* s) {
        if (!Slowo(s) && !Znak(s)) return false;
        Czytaj();
        return true;
    }
    void Oczekuj(const char* s) {
        if (!Pomin(s)) Blad(std::string("oczekiwano ") + s);
    }
    std::string Nazwa() {
        if (tok_.t != TToken::T::Nazwa) Blad("oczekiwano nazwy");
        std::string s = tok_.s;
        Czytaj();
        return s;
    }
    long long Calkowita() {
        if (tok_.t != TToken::T::Liczba) Blad("oczekiwano liczby");
        const long long v = std::strtoll(tok_.s.c_str(), nullptr, 10);
        Czytaj();
        return v;
    }
    [[noreturn]] void Blad(const std::string& co) const {
        throw ESqlLokalny("Nieczytelne zapytanie (" + co + " w pozycji " + std::to_string(tok_.od) + ")");
    }
    std::size_t Pozycja() const { return tok_.od; }
    // The end of the last consumed token. Together with Pozycja it gives ranges that leave out the
    // blanks after a clause.
    std::size_t KoniecPoprzedniego() const { return poprzedniKoniec_; }

private:
    void Czytaj();
    TSqlWyrazenie Lub();
    TSqlWyrazenie Oraz();
    TSqlWyrazenie Negacja();
    TSqlWyrazenie Porownanie();
    TSqlWyrazenie Suma();
    TSqlWyrazenie Iloczyn();
    TSqlWyrazenie Zlaczenie();
    TSqlWyrazenie Jednoargumentowe();
    TSqlWyrazenie Podstawowe();
    TSqlWyrazenie Przypadek();
    TSqlWyrazenie Wywolanie(const std::string& nazwa, std::size_t poczatek);
    TSqlWyrazenie Podzapytanie();

    static TSqlWyrazenie Wezel(R rodzaj, std::vector<TSqlWyrazenie> arg, std::string nazwa = {}, bool neg = false) {
        auto w = std::make_shared<TSqlWezel>();
        w->rodzaj = rodzaj;
        w->arg = std::move(arg);
        w->nazwa = std::move(nazwa);
        w->neg = neg;
        return w;
    }

    // A view, not a copy: the caller's text must live as long as the parser.
    std::string_view x_;
    std::size_t i_ = 0;
    std::size_t poprzedniKoniec_ = 0;
    TToken tok_;
};

void TParser::Czytaj() {
    // Must come before tok_ is replaced, since the end of the old token is what KoniecPoprzedniego
    // reports.
    poprzedniKoniec_ = tok_.do_;
    while (i_ < x_.size() && std::isspace(static_cast<unsigned char>(x_[i_]))) ++i_;
    tok_ = TToken{};
    tok_.od = i_;
    if (i_ >= x_.size()) {
        tok_.do_ = i_;
        return;
    }
    const char c = x_[i_];
    auto nazwowy = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '$'; };
    if (c == '\'') {
        tok_.t = TToken::T::Tekst;
        ++i_;
        for (;;) {
            if (i_ >= x_.size()) Blad("niezamknięty tekst"_cp);
            if (x_[i_] == '\'') {
                // Two quotes in a row stand for one quote inside the text: 'a''b' is read as a'b.
                if (i_ + 1 < x_.size() && x_[i_ + 1] == '\'') {
                    tok_.s += '\'';
                    i_ += 2;
                    continue;
                }
                ++i_;
                break;
            }
            tok_.s += x_[i_++];
        }
    } else if (c == '"') {
        tok_.t = TToken::T::Nazwa;
        const std::size_t k = x_.find('"', i_ + 1);
        if (k == std::string_view::npos) Blad("niezamknięta nazwa"_cp);
        // Quoted names are put in upper case like the plain ones, so both forms of a column name
        // compare equal.
        tok_.s = UpperAscii(x_.substr(i_ + 1, k - i_ - 1));
        i_ = k + 1;
    } else if (std::isdigit(static_cast<unsigned char>(c)) ||
               (c == '.' && i_ + 1 < x_.size() && std::isdigit(static_cast<unsigned char>(x_[i_ + 1])))) {
        tok_.t = TToken::T::Liczba;
        // Takes digits and points only. A minus sign is a token of its own and is applied by
        // Jednoargumentowe.
        while (i_ < x_.size() && (std::isdigit(static_cast<unsigned char>(x_[i_])) || x_[i_] == '.'))
            tok_.s += x_[i_++];
    } else if (nazwowy(c)) {
        // A backslash may follow the first character, so a table name written with its directory
        // stays one token; BezKatalogu later cuts the directory off.
        tok_.t = TToken::T::Nazwa;
        while (i_ < x_.size() && (nazwowy(x_[i_]) || x_[i_] == '\\')) tok_.s += x_[i_++];
        tok_.s = UpperAscii(tok_.s);
    } else {
        tok_.t = TToken::T::Znak;
        // The signs of two characters are tried first; otherwise "<=" would be read as "<"
        // followed by "=".
        static const char* const dwa[] = {"<=", ">=", "<>", "!=", "==", "||"};
        for (const char* d : dwa)
            if (x_.substr(i_, 2) == d) tok_.s = d;
        if (tok_.s.empty()) tok_.s = std::string(1, c);
        i_ += tok_.s.size();
    }
    tok_.do_ = i_;
}

TSqlWyrazenie TParser::Lub() {
    // OR binds loosest, so a OR b AND c is read as a OR (b AND c).
    auto a = Oraz();
    while (Pomin("OR")) a = Wezel(R::Binarny, {a, Oraz()}, "OR");
    return a;
}

TSqlWyrazenie TParser::Oraz() {
    auto a = Negacja();
    while (Pomin("AND")) a = Wezel(R::Binarny, {a, Negacja()}, "AND");
    return a;
}

TSqlWyrazenie TParser::Negacja() {
    // NOT stands above the comparisons: NOT a = 1 negates the whole equality. The call to itself
    // allows NOT to be repeated.
    if (Pomin("NOT")) return Wezel(R::Nie, {Negacja()});
    return Porownanie();
}

TSqlWyrazenie TParser::Porownanie() {
    auto a = Suma();
    for (;;) {
        if (tok_.t == TToken::T::Znak && (tok_.s == "=" || tok_.s == "==" || tok_.s == "<>" || tok_.s == "!=" ||
                                          tok_.s == "<" || tok_.s == "<=" || tok_.s == ">" || tok_.s == ">=")) {
            const std::string op = tok_.s;
            Czytaj();
            a = Wezel(R::Binarny, {a, Suma()}, op);
            continue;
        }
        if (Pomin("IS")) {
            // The word after IS, or after IS NOT, has to be NULL; other uses of IS are refused as
            // unreadable.
            const bool neg = Pomin("NOT");
            Oczekuj("NULL");
            a = Wezel(R::IsNull, {a}, {}, neg);
            continue;
        }
        // A NOT found after an operand belongs to LIKE, IN or BETWEEN; if none of them follows,
        // the statement is refused below.
        const bool neg = Pomin("NOT");
        if (Pomin("LIKE")) {
            std::vector<TSqlWyrazenie> arg{a, Suma()};
            if (Pomin("ESCAPE")) arg.push_back(Suma());
            a = Wezel(R::Like, std::move(arg), {}, neg);
        } else if (Pomin("IN")) {
            Oczekuj("(");
            std::vector<TSqlWyrazenie> arg{a};
            if (!Znak(")")) do
                    arg.push_back(Wyrazenie());
                while (Pomin(","));
            Oczekuj(")");
            a = Wezel(R::In, std::move(arg), {}, neg);
        } else if (Pomin("BETWEEN")) {
            // The bounds are read at the level of sums, which leaves AND unread. In x BETWEEN 1
            // AND 5 AND y = 2 the first AND parts the bounds and the second goes back to Oraz.
            auto lo = Suma();
            Oczekuj("AND");
            a = Wezel(R::Between, {a, lo, Suma()}, {}, neg);
        } else if (neg) {
            Blad("oczekiwano LIKE, IN lub BETWEEN");
        } else {
            return a;
        }
    }
}

TSqlWyrazenie TParser::Suma() {
    // The loop groups from the left: 10 - 3 - 2 is (10 - 3) - 2, which is 5. Reading the right
    // side by recursion would give 9.
    auto a = Iloczyn();
    while (Znak("+") || Znak("-")) {
        const std::string op = tok_.s;
        Czytaj();
        a = Wezel(R::Binarny, {a, Iloczyn()}, op);
    }
    return a;
}

TSqlWyrazenie TParser::Iloczyn() {
    // Joining texts with "||" binds tighter than multiplication, as in SQLite, so its level lies
    // below this one.
    auto a = Zlaczenie();
    while (Znak("*") || Znak("/") || Znak("%")) {
        const std::string op = tok_.s;
        Czytaj();
        a = Wezel(R::Binarny, {a, Zlaczenie()}, op);
    }
    return a;
}

TSqlWyrazenie TParser::Zlaczenie() {
    auto a = Jednoargumentowe();
    while (Pomin("||")) a = Wezel(R::Binarny, {a, Jednoargumentowe()}, "||");
    return a;
}

TSqlWyrazenie TParser::Jednoargumentowe() {
    if (Pomin("-")) return Wezel(R::Minus, {Jednoargumentowe()});
    if (Pomin("+")) return Jednoargumentowe();
    return Podstawowe();
}

TSqlWyrazenie TParser::Podstawowe() {
    auto w = std::make_shared<TSqlWezel>();
    if (tok_.t == TToken::T::Tekst) {
        w->stala = TSqlWartosc::Z(tok_.s);
        Czytaj();
        return w;
    }
    if (tok_.t == TToken::T::Liczba) {
        w->stala = TSqlWartosc::Z(std::strtold(tok_.s.c_str(), nullptr));
        // The point marks the number as real even when its value is whole, so that 7.0 / 2 gives
        // 3.5 and 7 / 2 gives 3.
        w->stala.rzeczywista = tok_.s.find('.') != std::string::npos;
        Czytaj();
        return w;
    }
    if (Pomin("(")) {
        if (Slowo("SELECT")) return Podzapytanie();
        auto a = Wyrazenie();
        Oczekuj(")");
        return a;
    }
    if (Pomin("NULL")) return w;
    if (Pomin("CASE")) return Przypadek();
    // The position of the name is kept, as a COUNT has to record where its text begins and the
    // name is consumed before the bracket shows that it is a call.
    const std::size_t poczatek = tok_.od;
    std::string nazwa = Nazwa();
    if (Pomin("(")) return Wywolanie(nazwa, poczatek);
    w->rodzaj = R::Kolumna;
    if (Pomin(".")) {
        w->tabela = nazwa;
        w->nazwa = Nazwa();
    } else {
        w->nazwa = nazwa;
    }
    return w;
}

// "CASE ..." with "CASE" read, up to its "END".
TSqlWyrazenie TParser::Przypadek() {
    auto w = std::make_shared<TSqlWezel>();
    w->rodzaj = R::Przypadek;
    // Anything but WHEN directly after CASE is the base that the WHEN values are compared with; it
    // goes first in arg and neg marks it.
    if (!Slowo("WHEN")) {
        w->neg = true;
        w->arg.push_back(Wyrazenie());
    }
    while (Pomin("WHEN")) {
        w->arg.push_back(Wyrazenie());
        Oczekuj("THEN");
        w->arg.push_back(Wyrazenie());
    }
    if (Pomin("ELSE")) {
        w->nazwa = "E";
        w->arg.push_back(Wyrazenie());
    }
    Oczekuj("END");
    return w;
}

// A call of `nazwa` with its "(" read, up to its closing ")".
TSqlWyrazenie TParser::Wywolanie(const std::string& nazwa, std::size_t poczatek) {
    auto w = std::make_shared<TSqlWezel>();
    if (nazwa == "CAST") {
        // The price columns of the norm queries type their NULLs; the value is kept as it is.
        auto a = Wyrazenie();
        Oczekuj("AS");
        Nazwa();
        // A size such as (10,2) after the type is skipped up to its own bracket; the bracket
        // expected afterwards closes the CAST.
        if (Pomin("(")) {
            while (!Koniec() && !Znak(")")) Czytaj();
            Oczekuj(")");
        }
        Oczekuj(")");
        return a;
    }
    if (nazwa == "COUNT") {
        w->rodzaj = R::Licznik;
        w->od = poczatek;
        if (!Pomin("*")) {
            w->neg = Pomin("DISTINCT");  // marks COUNT(DISTINCT ...)
            do w->arg.push_back(Wyrazenie());
            while (Pomin(","));
        }
        Oczekuj(")");
        // Right after the closing bracket, so the range runs from the C of COUNT to that bracket
        // and covers the whole call.
        w->do_ = poprzedniKoniec_;
        return w;
    }
    w->rodzaj = R::Funkcja;
    w->nazwa = nazwa;
    if (!Znak(")")) do
            w->arg.push_back(Wyrazenie());
        while (Pomin(","));
    Oczekuj(")");
    return w;
}

// "(SELECT ...)" with the "(" read: the statement up to its closing ")" read on its own.
TSqlWyrazenie TParser::Podzapytanie() {
    const std::size_t od = tok_.od;
    // Brackets are counted over tokens, so one inside a quoted text does not disturb the depth. It
    // starts at 1 for the bracket already read.
    int glebokosc = 1;
    while (!Koniec()) {
        if (Znak("(")) ++glebokosc;
        if (Znak(")") && --glebokosc == 0) break;
        Czytaj();
    }
    if (Koniec()) Blad("niezamknięte podzapytanie"_cp);
    const std::size_t do_ = tok_.od;
    Czytaj();
    auto w = std::make_shared<TSqlWezel>();
    w->rodzaj = R::Podzapytanie;
    // The inner text is parsed as a statement of its own, so the positions recorded in it count
    // from its SELECT and not from the start of the outer statement.
    w->zapytanie = std::make_shared<const TSqlZapytanie>(SqlParsujZapytanie(x_.substr(od, do_ - od)));
    return w;
}

// Finds the first COUNT of a tree, going depth first from the left. A COUNT inside a subquery is
// not found, since it belongs to that statement.
bool MaLicznik(const TSqlWezel& w, const TSqlWezel** licznik) {
    if (w.rodzaj == R::Licznik) {
        *licznik = &w;
        return true;
    }
    for (const auto& a : w.arg)
        if (MaLicznik(*a, licznik)) return true;
    return false;
}

std::string BezKatalogu(const std::string& nazwa) {
    const auto p = nazwa.find_last_of('\\');
    return p == std::string::npos ? nazwa : nazwa.substr(p + 1);
}

// What may follow a column or end the list. These words must not be taken for an alias written
// without AS: in SELECT A FROM T, the word FROM is not a name for A.
bool Klauzula(const TParser& p) {
    return p.Koniec() || p.Znak(")") || p.Slowo("WHERE") || p.Slowo("ORDER") || p.Slowo("LIMIT") || p.Slowo("LEFT") ||
           p.Slowo("RIGHT") || p.Slowo("INNER") || p.Slowo("JOIN") || p.Slowo("FROM");
}

void CzytajKolumny(TParser& p, TSqlZapytanie& z) {
    do {
        TSqlKolumna k;
        k.od = p.Pozycja();
        if (p.Pomin("*")) {
            k.nazwa = "*";
        } else {
            k.wyr = p.Wyrazenie();
            if (k.wyr->rodzaj == R::Kolumna) {
                k.tabela = k.wyr->tabela;
                k.nazwa = k.wyr->nazwa;
            }
            const TSqlWezel* licznik = nullptr;
            if (MaLicznik(*k.wyr, &licznik)) {
                k.agregat = z.agregat = true;
                // With COUNT in several columns, the values of the last such column remain.
                z.licznikOd = licznik->od;
                z.licznikDo = licznik->do_;
                z.licznikDistinct = licznik->neg;
                z.licznikArgumenty = licznik->arg;
            }
        }
        // A column without an alias goes by its own name; a computed one has no name, so its alias
        // stays empty.
        if (p.Pomin("AS") || (!Klauzula(p) && !p.Znak(",") && p.Biezacy().t == TToken::T::Nazwa)) k.alias = p.Nazwa();
        else k.alias = k.nazwa;
        k.do_ = p.KoniecPoprzedniego();
        z.kolumny.push_back(std::move(k));
    } while (p.Pomin(","));
}

// ON pairs of a join: equalities of a joined column and a main-table column, joined by AND.
void ParyZlaczenia(const TSqlWezel& w, const std::string& tabela, TSqlZlaczenie& z, const TParser& p) {
    // Goes down both sides of each AND, so ON A.X = B.X AND A.Y = B.Y gives two pairs in the
    // written order.
    if (w.rodzaj == R::Binarny && w.nazwa == "AND") {
        ParyZlaczenia(*w.arg[0], tabela, z, p);
        ParyZlaczenia(*w.arg[1], tabela, z, p);
        return;
    }
    if (w.rodzaj != R::Binarny || w.nazwa != "=" || w.arg[0]->rodzaj != R::Kolumna || w.arg[1]->rodzaj != R::Kolumna)
        p.Blad("złączenie tylko przez równość kolumn"_cp);
    const TSqlWezel* a = w.arg[0].get();
    const TSqlWezel* b = w.arg[1].get();
    // The joined table's column goes first in the pair, whichever side it was written on: for the
    // joined table J both A.X = J.Y and J.Y = A.X give (Y, X).
    if (a->tabela != tabela) std::swap(a, b);
    z.pary.emplace_back(a->nazwa, b->nazwa);
}

// The joins after the table, each with its pairs of equal columns.
void CzytajZlaczenia(TParser& p, TSqlZapytanie& z) {
    for (;;) {
        const std::size_t od = p.Pozycja();
        // JOIN is only looked at here and not consumed, because the line that expects it below has
        // to find it with or without a word before it.
        if (!(p.Pomin("LEFT") || p.Pomin("RIGHT") || p.Pomin("INNER") || p.Slowo("JOIN"))) break;
        p.Pomin("OUTER");
        p.Oczekuj("JOIN");
        TSqlZlaczenie j;
        j.od = od;
        j.tabela = BezKatalogu(p.Nazwa());
        p.Oczekuj("ON");
        ParyZlaczenia(*p.Wyrazenie(), j.tabela, j, p);
        j.do_ = p.KoniecPoprzedniego();
        z.zlaczenia.push_back(std::move(j));
    }
}

void CzytajPorzadek(TParser& p, TSqlZapytanie& z) {
    // This range starts at the word ORDER, so cutting it out of the text removes the clause with
    // its keywords.
    z.porzadekOd = p.Pozycja();
    p.Oczekuj("ORDER");
    p.Oczekuj("BY");
    do {
        TSqlPorzadek o;
        o.od = p.Pozycja();
        o.wyr = p.Wyrazenie();
        // Taken before the direction is read, so the range of an item covers its expression
        // without ASC or DESC.
        o.do_ = p.KoniecPoprzedniego();
        if (p.Pomin("DESC")) o.malejaco = true;
        else p.Pomin("ASC");
        z.porzadek.push_back(std::move(o));
    } while (p.Pomin(","));
    z.porzadekDo = p.KoniecPoprzedniego();
}

}  // namespace

TSqlWyrazenie SqlParsujWyrazenie(std::string_view tekst) {
    TParser p(tekst);
    auto w = p.Wyrazenie();
    // Text left after a complete expression is an error; otherwise a mistyped condition would be
    // cut short without notice.
    if (!p.Koniec()) p.Blad("nadmiarowy tekst");
    return w;
}

// Reads a SELECT with its clauses in their fixed order: columns, table, joins, WHERE, ORDER BY,
// LIMIT. Besides the trees it records where the parts lie in the text. A clause out of order is
// left unread and ends in the error at the bottom.
TSqlZapytanie SqlParsujZapytanie(std::string_view tekst) {
    TSqlZapytanie z;
    // The statement keeps its own copy, as its positions refer to this text and the view passed in
    // may not live as long.
    z.tekst = std::string(tekst);
    TParser p(tekst);
    p.Oczekuj("SELECT");
    z.distinct = p.Pomin("DISTINCT");
    z.kolumnyOd = p.Pozycja();
    CzytajKolumny(p, z);
    z.kolumnyDo = p.KoniecPoprzedniego();
    z.zrodlaOd = p.Pozycja();
    p.Oczekuj("FROM");
    z.tabela = BezKatalogu(p.Nazwa());
    CzytajZlaczenia(p, z);
    z.zrodlaDo = p.KoniecPoprzedniego();
    if (p.Pomin("WHERE")) {
        // Unlike the ranges of ORDER BY and LIMIT, this one begins after the keyword and holds the
        // condition alone.
        z.warunekOd = p.Pozycja();
        z.warunek = p.Wyrazenie();
        z.warunekDo = p.KoniecPoprzedniego();
    }
    if (p.Slowo("ORDER")) CzytajPorzadek(p, z);
    if (p.Slowo("LIMIT")) {
        z.limitOd = p.Pozycja();
        p.Oczekuj("LIMIT");
        // The first number has two meanings: in LIMIT 20, 50 it is the offset and 50 the limit,
        // the same page as LIMIT 50 OFFSET 20.
        const long long a = p.Calkowita();
        if (p.Pomin(",")) {
            z.offset = a;
            z.limit = p.Calkowita();
        } else {
            z.limit = a;
            if (p.Pomin("OFFSET")) z.offset = p.Calkowita();
        }
    }
    if (!p.Koniec()) p.Blad("nadmiarowy tekst");
    return z;
}

}  // namespace lurax
