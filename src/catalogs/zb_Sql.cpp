// The free-SQL data set and the level-list store.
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

// ---------------------------------------------------------------- TZbiorIdx

TZbiorIdx::TWpis* TZbiorIdx::Pierwszy(const std::string& name) const {
    auto it = lancuchy_.find(name);
    return it == lancuchy_.end() ? nullptr : it->second.pierwszy;
}

TZbiorIdx::TWpis* TZbiorIdx::Dodaj(const std::string& name, TWpis* after) {
    TLancuch& l = lancuchy_[name];
    l.wpisy.push_back(std::make_unique<TWpis>());
    TWpis* w = l.wpisy.back().get();
    if (!after) after = l.ostatni;
    if (!after) {
        l.pierwszy = w;
    } else {
        w->Nastepny = after->Nastepny;
        after->Nastepny = w;
    }
    if (!w->Nastepny) l.ostatni = w;
    return w;
}

void TZbiorIdx::Usun(const std::string& name) { lancuchy_.erase(name); }

}  // namespace lurax
