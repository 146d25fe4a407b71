// The free-SQL data set.
#include "catalogs/zb.h"

#include "core/CpLiteral.h"

namespace lurax {

// ---------------------------------------------------------------- TZbiorSql

void TZbiorSql::Select(const std::string& fields, const std::string& tablePath) {
    auto p = tablePath.find_last_of("\\:");
    const std::string table = UpperAscii(p == std::string::npos ? tablePath : tablePath.substr(p + 1));
    if (!NazwaTabeliPoprawna(table)) throw Exception("Niepoprawna nazwa tabeli: \""_cp + tablePath + "\"");
    Tekst = "SELECT " + UpperAscii(fields) + " FROM " + table;
}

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
