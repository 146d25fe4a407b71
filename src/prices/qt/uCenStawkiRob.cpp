// The labour-rates window.
#include "prices/qt/uCenStawkiRob.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "core/ext_Zaokr.h"
#include "prices/qt/uKnrCennik.h"
#include "ui/grid/LurDBGrid.h"

#include <cstdio>

namespace lurax {

namespace {
// Writes the number as "%.2Lf", so 12.5 becomes 12.50. That format reads a long double, so the
// value passed must keep that type.
std::string LiczbaStawki(const std::string& tekst) {
    char b[64];
    std::snprintf(b, sizeof b, "%.2Lf", StrToFloatOrZero(tekst));
    return b;
}
}  // namespace

TCenStawkiRob::TCenStawkiRob() : TCenStawkiBaza(std::make_unique<TZbCenRO>(), 0) {}

std::string* TCenStawkiRob::Domyslny() const { return UstawieniaRobot().PozCenRO; }

void TCenStawkiRob::GetHelpTopic(QWidget*, std::string& key) { key = "Cen,Roboc"; }

// The lists run in parallel over six columns, and their order must match the cases of
// TekstKomorki. The digits in prawe are the numbers of the four numeric columns.
void TCenStawkiRob::Kolumny(std::vector<std::string>& n, std::vector<int>& s, std::string& prawe) const {
    n = {"_Poziom stawek robocizny", "", "Stawka", "__Dodatki płac uzupełniających"_cp, "", ""};
    s = {25, 250, 80, 70, 70, 70};
    prawe = "2345";
}

std::string TCenStawkiRob::TekstKomorki(int k) const {
    // Returns before any field is read when the set is closed or has no rows.
    if (!zbCen->Active() || zbCen->IsEmpty()) return {};
    switch (k) {
        case 0: return Trim(zbCen->FieldByName("GC").AsString());
        case 1: return NaKodWewn2(TrimRight(zbCen->FieldByName("NAZWA_GC").AsString()));
        case 2: return FixStr2(zbCen->FieldByName("SZG_01").AsFloat());
        case 3: return FixStr1(zbCen->FieldByName("SZ_A").AsFloat());
        case 4: return FixStr1(zbCen->FieldByName("SZ_B").AsFloat());
        case 5: return FixStr1(zbCen->FieldByName("SZ_C").AsFloat());
        default: return {};
    }
}

// One description per field, in the order in which Rekord reads the texts. A new group differs
// from a correction just in the first letter of the code field, T against N.
std::vector<std::string> TCenStawkiRob::OpisPol(bool nowy) const {
    return {
        std::string(nowy ? "T" : "N") + " M X 00;1;_", "T T 1 29", "T L + 3 2", "T L + 3 1", "T L + 3 1", "T L + 3 1"};
}

std::string TCenStawkiRob::Podpowiedz(int pole) const {
    static const std::string h[6] = {"Podaj 2-cyfrowy kod poziomu",
                                     "Podaj nazwę poziomu stawek robocizny"_cp,
                                     "Podaj wartość stawki zaszeregowania"_cp,
                                     "Podaj wartość dodatku do płacy (premia)"_cp,
                                     "Podaj wartość dodatku do płacy (choroba / urlop)"_cp,
                                     "Podaj wartość dodatku do płacy (ubezpieczenie)"_cp};
    // A field number outside 0 to 5 gives an empty hint.
    return pole >= 0 && pole < 6 ? h[pole] : std::string();
}

// Needs at least six texts, as w[0] to w[5] are read without a length check. The name goes back
// through ZKoduWewn2, the counterpart of NaKodWewn2 in TekstKomorki.
TRekordWlasny TCenStawkiRob::Rekord(const std::vector<std::string>& w) const {
    return {{"GC", Trim(w[0])},
            {"NAZWA_GC", ZKoduWewn2(TrimRight(w[1]))},
            {"SZG_01", LiczbaStawki(w[2])},
            {"SZ_A", LiczbaStawki(w[3])},
            {"SZ_B", LiczbaStawki(w[4])},
            {"SZ_C", LiczbaStawki(w[5])}};
}

}  // namespace lurax
