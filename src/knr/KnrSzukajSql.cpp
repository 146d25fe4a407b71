/*
 * Builds the SQL texts of a norm search as plain strings; no query is sent from here. PlanSzukania
 * picks the steps by scope and mode, makes each condition from the typed text, and usually passes
 * it to ZapytanieSzukania, which puts the catalogue and mode prefixes in front of it. Where a step
 * needs keys found by an earlier one, its text carries a placeholder: PaczkiKluczy turns the keys
 * into quoted lists and SqlPaczki puts one list in its place. Nothing is shared between calls, so
 * only the order of the steps in a plan matters.
 */
#include "knr/KnrSzukajSql.h"

#include "catalogs/zb_net.h"
#include "core/CpLiteral.h"

#include <sstream>

namespace lurax {

namespace {

// The backslash is escaped along with the wildcards because it is the escape character itself:
// "5%_a" becomes "5\%\_a".
std::string EscapeLike(std::string_view word) {
    std::string out;
    for (char c : word) {
        if (c == '\\' || c == '%' || c == '_') out += '\\';
        out += c;
    }
    return out;
}

// Stream extraction skips runs of whitespace, so double or trailing blanks yield no empty words,
// which as "%%" would match every text.
std::vector<std::string> Slowa(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The pattern must already be escaped by EscapeLike; only the wildcards a caller adds around the
// word stay active.
std::string Like(std::string_view column, const std::string& pattern) {
    return std::string(column) + " LIKE " + CytujSql(pattern) + " ESCAPE '\\'";
}

std::string PolaSzukania(std::string_view table) {
    std::string fields = "KAT,ROZ,TAB,KOL,WAR1,WAR2,PLUS";
    if (table == "NORMA") fields += ",IND_SR";
    if (table == "NORS" || table == "NORSN") fields += ",LP1,LP2,LP3";
    return fields;
}

// Each non-empty prefix ends in "AND ", so a condition has to follow it. Table names are compared
// in upper case, which ZapytanieSzukania ensures.
std::string PrefiksTrybu(std::string_view table, int mode) {
    bool material = mode == 11 || mode == 14, equipment = mode == 12 || mode == 15;
    if (table == "NORMA") {
        if (material) return "(WS IN ('B','D','E')) AND ";
        if (equipment) return "(WS = 'F') AND ";
    }
    if (table == "NORS") {
        if (material) return "(TYP='M') AND ";
        if (equipment) return "(TYP='S') AND ";
        if (mode >= 10 && mode <= 15) return "(TYP='' OR TYP='A' OR TYP='W') AND ";
    }
    return {};
}

// An empty restriction means no limit and returns before the validity check, which would refuse
// it. The value "A" is a special case: it selects four-character catalogues starting with A, the
// underscores being live wildcards here.
std::string PrefiksKatalogu(std::string_view table, int scope, std::string_view restriction) {
    if (restriction.empty()) return {};
    if (!OgraniczeniePoprawne(restriction)) throw EKnrSzukaj("Nieprawidłowe ograniczenie katalogu"_cp);
    if (restriction != "A") {
        // In mode 13 the names are searched without the catalogue limit; the final query over
        // "nors" applies it to the keys they gave.
        if (table == "NAZNORM2" && scope == kZakresScalone) return {};
        return "(KAT = " + CytujSql(restriction) + ") AND ";
    }
    return scope == kZakresScalone ? std::string{} : "(KAT LIKE 'A___') AND ";
}

TKrokSzukania Krok(std::string sql, TKrokSzukania::TCel cel = TKrokSzukania::Wyniki, bool keys = false) {
    return TKrokSzukania{cel, std::move(sql), keys};
}

std::string InBatch() { return "IN (" + std::string(kMiejscePaczki) + ")"; }

}  // namespace

std::string WarunekSlow(std::string_view column, std::string_view text) {
    std::string out;
    for (const auto& w : Slowa(text)) {
        if (!out.empty()) out += " AND";
        out += " (" + Like(column, "%" + EscapeLike(w) + "%") + ")";
    }
    return out;
}

// Empty text is refused too, so a caller that allows "no restriction" must test for it first, as
// PrefiksKatalogu does.
bool OgraniczeniePoprawne(std::string_view restriction) {
    if (restriction.empty() || restriction.size() > 4) return false;
    for (char c : restriction)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ')) return false;
    return true;
}

std::string ZapytanieSzukania(std::string_view table, const std::string& condition, int mode, int scope,
                              std::string_view restriction) {
    std::string t = UpperAscii(table);
    // The parts are joined by AND, so a condition with an OR at its top level must come in its own
    // brackets, or the prefixes would bind to its first half only.
    std::string cond = PrefiksKatalogu(t, scope, restriction) + PrefiksTrybu(t, mode) + condition;
    return "SELECT " + PolaSzukania(t) + " FROM " + t + " WHERE (" + cond + ")";
}

std::vector<std::string> PaczkiKluczy(const std::vector<std::string>& keys) {
    // Small batches let a new keystroke stop the search between them; each stays far below
    // the service's statement limit.
    constexpr std::size_t kZnakowPaczki = 3900, kKluczyPaczki = 512;
    std::vector<std::string> batches;
    for (auto& list : ListyKluczy(keys, kZnakowPaczki, kKluczyPaczki)) batches.push_back(std::move(list.Tekst));
    return batches;
}

std::vector<TKrokSzukania> PlanSzukania(int scope, int mode, const std::string& text, const std::string& r) {
    std::vector<TKrokSzukania> plan;
    if (mode == 3) {
        std::string filter = scope == kZakresNormy     ? " AND NORMA='T'"
                             : scope == kZakresScalone ? " AND NORMAS='T'"
                                                       : "";
        // The outer brackets hold both name columns together, so the filter after them applies to
        // a hit in either one.
        std::string cond =
            "((" + WarunekSlow("lower(nazwa)", text) + ") OR (" + WarunekSlow("lower(nazwadl)", text) + ")) " + filter;
        plan.push_back(Krok(ZapytanieSzukania("naznorm2", cond, mode, scope, r)));
    } else if (scope == kZakresNormy && (mode == 11 || mode == 12)) {
        plan.push_back(
            Krok(ZapytanieSzukania("norma", "(" + Like("IND_SR", EscapeLike(text) + "%") + ")", mode, scope, r)));
    } else if (scope == kZakresNormy && (mode == 14 || mode == 15)) {
        std::string table = mode == 14 ? "MATER" : "SPRZET";
        // The auxiliary query must come before the "norma" step, whose placeholder waits for the
        // INDE values found here.
        plan.push_back(Krok("SELECT INDE FROM " + table + " WHERE (" + WarunekSlow("lower(nazwa)", text) + ")",
                            TKrokSzukania::Pomocnicze));
        plan.push_back(Krok(ZapytanieSzukania("norma", "(IND_SR " + InBatch() + ")", mode, scope, r),
                            TKrokSzukania::Wyniki, true));
    } else if (scope == kZakresScalone && mode == 10) {
        plan.push_back(Krok(ZapytanieSzukania("nors", "(LP1 <> '') AND (" + Like("SYMB", EscapeLike(text) + "%") + ")",
                                              mode, scope, r)));
    } else if (scope == kZakresScalone && mode == 13) {
        // The same word condition serves two tables: "norsn" gives results directly, while
        // "naznorm2" only supplies keys for the last step.
        std::string words = WarunekSlow("lower(nazwa)", text);
        plan.push_back(Krok(ZapytanieSzukania("norsn", words, mode, scope, r)));
        plan.push_back(Krok(ZapytanieSzukania("naznorm2", words, mode, scope, r), TKrokSzukania::Pomocnicze));
        plan.push_back(Krok(ZapytanieSzukania("nors", "(LP1 <> '') AND (SYMB " + InBatch() + ")", mode, scope, r),
                            TKrokSzukania::Wyniki, true));
    }
    return plan;
}

// The batch goes in as it is, so it must be a finished quoted list from PaczkiKluczy: "IN (...)"
// then holds 'a','b' for two keys. A step without the placeholder comes back unchanged.
std::string SqlPaczki(const TKrokSzukania& step, const std::string& batch) {
    std::string sql = step.Sql;
    auto at = sql.find(kMiejscePaczki);
    if (at != std::string::npos) sql.replace(at, kMiejscePaczki.size(), batch);
    return sql;
}

}  // namespace lurax
