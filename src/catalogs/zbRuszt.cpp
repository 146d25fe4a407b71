// Scaffolding rules: whole-table scans of three small server tables.
#include "catalogs/zbRuszt.h"

#include "core/ext_Tekst.h"

#include <functional>

namespace lurax {

namespace {

// Calls visit for every row from the first (opening a closed data set).
void KazdyWiersz(TDataSet& zbior, const std::function<void()>& visit) {
    if (!zbior.Active()) zbior.Open();
    // The scan has no early end and leaves the data set behind its last row, so a caller must not
    // count on its former position.
    for (zbior.First(); !zbior.Eof(); zbior.Next()) visit();
}

// Only lengthens: a text of n or more characters comes back unchanged.
std::string Dopelnij(std::string text, char fill, std::size_t n) {
    if (text.size() < n) text.append(n - text.size(), fill);
    return text;
}

}  // namespace

TZbRuszt::TZbRuszt(int pageSize) : TZbior(pageSize) {
    UstawSciezke("LUR\\RUSZT");
    DodajPoleStr("SYM", 7);
    UstawKlucz("XSYM", "SYM");
}

bool TZbRuszt::JestRusztowanie(TDataSet& zbior, const std::string& symbol) {
    const std::string prefix = symbol.substr(0, 6);
    bool found = false;
    KazdyWiersz(zbior, [&] {
        // Once a row has matched, the remaining rows are still visited but no longer compared.
        if (!found && zbior.FieldByName("SYM").AsString().substr(0, 6) == prefix) found = true;
    });
    return found;
}

TZbRusztS::TZbRusztS(int pageSize) : TZbior(pageSize) {
    UstawSciezke("LUR\\RUSZTS");
    DodajPoleStr("SYMOD", 10);
    DodajPoleStr("SYMDO", 10);
    DodajPoleInt("SKLAD", 2);
    UstawKlucz("XSYM", "SYMOD");
}

std::int64_t TZbRusztS::SkladRusztowania(TDataSet& zbior, const std::string& symbol) {
    const std::string s = UsunZnak(symbol, '-').substr(0, 8);
    std::int64_t result = 0;
    KazdyWiersz(zbior, [&] {
        const std::string od = UsunZnak(zbior.FieldByName("SYMOD").AsString(), '-');
        std::string to = UsunZnak(zbior.FieldByName("SYMDO").AsString(), '-');
        // A row without an upper end covers the symbols that begin with its SYMOD.
        if (to.empty()) to = od;
        // Blanks sort before digits and letters and "Z" after the digits and the other capitals,
        // so short ends cover all their continuations. The range "020201" to "020203" becomes
        // "020201  " to "020203ZZ" and holds "02020215". A later matching row overwrites an
        // earlier one.
        if (Dopelnij(od, ' ', 8) <= s && s <= Dopelnij(to, 'Z', 8)) result = zbior.FieldByName("SKLAD").AsInteger();
    });
    return result;
}

TZbRusztW::TZbRusztW(int pageSize) : TZbior(pageSize) {
    UstawSciezke("LUR\\RUSZTW");
    DodajPoleStr("IND", 6);
    DodajPoleFloat("WSP", 4, 2);
    UstawKlucz("XIND", "IND");
}

Extended TZbRusztW::WspolczynnikRusztowania(TDataSet& zbior, const std::string& index) {
    Extended result = 0;
    KazdyWiersz(zbior, [&] {
        // A padded IND would not be a prefix of the index, hence the trim. The last match wins:
        // with rows in IND order "12" comes after "1", so the longer prefix gives the factor for
        // "123".
        if (index.starts_with(TrimRight(zbior.FieldByName("IND").AsString())))
            result = zbior.FieldByName("WSP").AsFloat();
    });
    return result;
}

}  // namespace lurax
