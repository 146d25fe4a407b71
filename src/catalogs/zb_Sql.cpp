// The free-SQL data set, and the key lists of its "IN (...)" conditions.
#include "catalogs/zb.h"

#include "core/CpLiteral.h"

namespace lurax {

// Packs the keys, in the order given, into as few breaks as the limits allow: a list takes the
// next literal while it has fewer than maxKeys keys and its text, a comma and the literal stay
// within budget. With a budget of 9, two literals of four characters share a list (4 + 1 + 4) and
// a third opens another. A literal longer than the budget still gets a list of its own; no keys
// give no lists.
std::vector<TListaKluczy> ListyKluczy(const std::vector<std::string>& keys, std::size_t budget, std::size_t maxKeys) {
    std::vector<TListaKluczy> lists;
    for (const auto& key : keys) {
        std::string literal = CytujSql(key);
        if (lists.empty() || lists.back().Ile >= maxKeys || lists.back().Tekst.size() + 1 + literal.size() > budget)
            lists.emplace_back();
        TListaKluczy& list = lists.back();
        if (list.Ile > 0) list.Tekst += ',';
        list.Tekst += literal;
        ++list.Ile;
    }
    return lists;
}

// ---------------------------------------------------------------- TZbiorSql

void TZbiorSql::Select(const std::string& fields, const std::string& tablePath) {
    auto p = tablePath.find_last_of("\\:");
    const std::string table = UpperAscii(p == std::string::npos ? tablePath : tablePath.substr(p + 1));
    if (!NazwaTabeliPoprawna(table)) throw Exception("Niepoprawna nazwa tabeli: \""_cp + tablePath + "\"");
    Tekst = "SELECT " + UpperAscii(fields) + " FROM " + table;
}

// Conditions are added at the end of the text, so they have to come before OrderBy. The brackets
// keep an OR inside one condition from reaching the ones joined to it by AND.
void TZbiorSql::DodajWarunek(const std::string& condition) {
    Tekst += Tekst.find(" WHERE") != std::string::npos ? " AND " : " WHERE ";
    Tekst += "(" + condition + ")";
}

void TZbiorSql::OrderBy(const std::string& fields) { Tekst += " ORDER BY " + UpperAscii(fields); }

void TZbiorSql::WyczyscWarunki(bool) {
    TZbiorX::WyczyscWarunki(false);
    Tekst.clear();
}

void TZbiorSql::DoBeforeOpen() {
    UstawSQL(Tekst);
    TZbiorX::DoBeforeOpen();
}

}  // namespace lurax
