// The picker price-list columns of the estimate window.
#include "estimate/KolumnyCen.h"

#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "core/ext_Tekst.h"

namespace lurax {

namespace {
// Symbols of the estimate's price levels.
enum : int { kCR = 7, kMA1 = 10, kSP1 = 11, kMA2 = 13, kSP2 = 14, kCRs = 15 };

}  // namespace

// The length test comes first because substr throws when its start lies past the end of the text.
// "MA12" gives "12" and so a second list; "MA0000" gives "0000" and "MA" nothing, so neither has
// one.
bool JestDrugiCennik(const std::string& symbol) {
    const std::string s = symbol.size() > 2 ? BezSpacjiWokol(symbol.substr(2, 4)) : std::string();
    return !s.empty() && s != "0000";
}

std::array<std::string, 3> TKolumnyCen::Kolumny(TRodzaj rodzaj, const TPoziomyCen& poziomy, bool przedmiar) {
    std::array<std::string, 3> k;
    const bool ustalone = poziomy.getStan(TPoziomyCen::kUstalone);
    if (rodzaj == kRoboty) {
        // Without kUstalone the slots are left alone and the answer is what they already hold.
        if (ustalone) {
            fSloty[7] = poziomy.getSymbol(kCR);
            fSloty[8] = poziomy.getSymbol(kCRs);
        }
        k[0] = fSloty[7];
        k[1] = fSloty[8];
        if (!przedmiar) k[0] = "KOSZT";
        return k;
    }
    const int pierwszy = rodzaj == kMaterialy ? 1 : 4;
    if (ustalone) {
        // Price levels fill the last column first: slot 3 for materials, slot 6 for equipment. The
        // first column (slot 1 or 4) is never set from them.
        fSloty[pierwszy + 2] = poziomy.getSymbol(rodzaj == kMaterialy ? kMA1 : kSP1);
        const std::string drugi = poziomy.getSymbol(rodzaj == kMaterialy ? kMA2 : kSP2);
        // With no second list the middle slot, 2 or 5, keeps its earlier text.
        if (JestDrugiCennik(drugi)) fSloty[pierwszy + 1] = drugi;
    }
    for (int i = 0; i < 3; ++i) k[i] = fSloty[pierwszy + i];
    return k;
}

void TKolumnyCen::Zapamietaj(TRodzaj rodzaj, const std::array<std::string, 3>& kolumny, bool przedmiar) {
    if (przedmiar) return;
    if (rodzaj == kRoboty) {
        // Stored as empty, so that Kolumny later hands back the text that leaves the picker's
        // column as it is.
        for (int i = 0; i < 2; ++i) fSloty[7 + i] = kolumny[i] == kBrak ? std::string() : kolumny[i];
        return;
    }
    const int pierwszy = rodzaj == kMaterialy ? 1 : 4;
    for (int i = 0; i < 3; ++i) fSloty[pierwszy + i] = kolumny[i];
    if (fSloty[pierwszy].empty()) fSloty[pierwszy] = kBrak;
}

}  // namespace lurax
