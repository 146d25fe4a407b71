/*
 * Turns a side's print settings into list rows, resets them to built-in values, and works out row
 * indexes for selection and dragging. The settings are an order, where 0 marks an empty place, and
 * a bit set of enabled elements. Rows come from both, so an element can be listed yet switched
 * off.
 */
#include "print/OpcjeWydruku.h"

#include "catalogs/zbWlasne.h"
#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "engine/Wermat2_Ext.h"

#include <algorithm>
#include <cstdlib>

namespace lurax {

std::string KatalogZalacznikowDomyslnych() {
    // The copy's own folder goes with the copy: texts written there would not outlive the run.
    return KatalogKonta.empty() ? KatalogTmp : KatalogKonta;
}

std::string NazwaNaLiscie(int element, bool przedmiar) {
    switch (element) {
        case 1: return "Strona Tytułowa"_cp;
        case 2: return przedmiar ? "Spis Działów"_cp : "Tabela Elementów Scalonych"_cp;
        case 3: return przedmiar ? "Kosztorys Ślepy"_cp : "Kalkulacja"_cp;
        case 4: return "Przedmiar Robót"_cp;
        case 5: return "Limit";
        case 6: return "Zestawienie Materiałów Inwestora"_cp;
        case 7: return "Kalkulacja Robocizny";
        case 8: return "Opis Techniczny";
        case 9: return "Załącznik nr 1"_cp;
        case 10: return "Załącznik nr 2"_cp;
        case 11: return "Załącznik nr 3"_cp;
        default: return {};
    }
}

std::vector<TWierszElementu> WierszeElementow(const TParamWydruku& p, bool przedmiar) {
    std::vector<TWierszElementu> w;
    for (int i = 1; i <= TParamWydruku::kPozycje; ++i) {
        const int e = p.getKolejnosc(i);
        if (e == 0) continue;
        w.push_back({e, NazwaNaLiscie(e, przedmiar), (p.getZakres() & ElementWyd(e)) != 0});
    }
    return w;
}

int WierszDoWyboru(const std::vector<TWierszElementu>& wiersze, int element) {
    for (std::size_t i = 0; i < wiersze.size(); ++i) {
        if (wiersze[i].Element != element) continue;
        // Starts at the element's own row, so that one wins when enabled: with rows 1 on, 8 off, 2
        // on, asking for 8 gives index 2.
        for (std::size_t j = i; j < wiersze.size(); ++j)
            if (wiersze[j].Wlaczony) return static_cast<int>(j);
        break;
    }
    return 0;
}

void UstawWbudowanyZakres(TParamWydruku& p, TParamWydruku::TStrona strona) {
    const bool przedmiar = strona == TParamWydruku::kStronaP;
    TParamWydruku::TKolejnosc k{};
    const std::vector<std::uint8_t> kolejnosc =
        przedmiar ? std::vector<std::uint8_t>{1, 8, 2, 4, 5, 3} : std::vector<std::uint8_t>{1, 8, 2, 3, 4, 5, 6, 7};
    // The bill-of-quantities order fills only six places; the rest stay 0 from the initialisation
    // and so make no row.
    std::copy(kolejnosc.begin(), kolejnosc.end(), k.begin());
    p.setKolejnosci(strona, k);
    const std::uint16_t zakres = przedmiar
                                     ? ElementWyd(1) | ElementWyd(2) | ElementWyd(4)
                                     : ElementWyd(1) | ElementWyd(2) | ElementWyd(3) | ElementWyd(4) | ElementWyd(5);
    p.setZakres(strona, zakres);
}

int CelPrzeciagania(int z, int yStart, int y, int wysokosc, int gora, int wierszy) {
    if (wysokosc <= 0 || wierszy <= 0) return -1;
    // Doubling the distance avoids rounding half of an odd height: at 15, a move of 7 is ignored
    // and 8 counts.
    if (2 * std::abs(y - yStart) <= wysokosc) return -1;
    // With height 20, 3 rows scrolled away and y = 45, the target is 2 + 3 = 5; the clamp keeps
    // results beyond the list on its first or last row.
    const int cel = std::clamp(y / wysokosc + gora, 0, wierszy - 1);
    return cel == z ? -1 : cel;
}

}  // namespace lurax
