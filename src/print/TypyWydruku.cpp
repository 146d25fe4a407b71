/*
 * Turns print parameters into a list index, and an entry's code back into parameters.
 * `WybranyTypWydruku` computes its indexes by hand, so its arithmetic must follow the order in
 * which `TypyWydruku` lists the entries.
 */
#include "print/TypyWydruku.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"

namespace lurax {

std::vector<TTypWydruku> TypyWydruku(bool przedmiar, bool tradycyjny) {
    if (przedmiar)
        return {{"Przedmiar prosty"_cp, 0},
                {"Przedmiar pełny"_cp, 8},
                {"Ślepy - pełny"_cp, 1},
                {"Ślepy - uproszczony"_cp, 3}};
    std::vector<TTypWydruku> typy{{"Wydruk pełny"_cp, 1}, {"Wydruk skrócony"_cp, 2}};
    if (!tradycyjny) typy.push_back({"Wydruk uproszczony"_cp, 3});
    typy.insert(typy.end(), {{"Ślepy - pełny"_cp, 5}, {"Ślepy - skrócony"_cp, 6}, {"Ślepy - uproszczony"_cp, 7}});
    return typy;
}

int WybranyTypWydruku(const TParamWydruku& p, bool przedmiar, bool tradycyjny) {
    const std::uint16_t z = p.getZakres();
    const int t = p.KalkTypWydr;
    if (przedmiar) {
        if (z & ElementWyd(4)) return p.getOpcja(kOpcjaNakladyWPrzedmiarze) ? 1 : 0;
        if (z & ElementWyd(3)) return t != 0 ? 3 : 2;
        return -1;
    }
    if (!(z & ElementWyd(3)) || t > 2) return -1;
    const bool slepy = p.getOpcja(TParamWydruku::kOpcjaSlepy);
    if (!slepy) return tradycyjny && t == 2 ? -1 : t;
    // Blind entries follow the 2 or 3 plain ones: short blind, with `t` 1, is index 3 in a
    // traditional list and 4 otherwise.
    return t + (tradycyjny ? 2 : 3);
}

void ZastosujTypWydruku(TParamWydruku& p, int kod, bool przedmiar) {
    // The low two bits give the kind: code 6 gives 2, so `KalkTypWydr` becomes 1, and its bit of
    // value 4 sets the blind option.
    const int rodzaj = kod % 4;
    std::uint16_t z = p.getZakres();
    if (rodzaj == 0) {
        p.setOpcja(kOpcjaNakladyWPrzedmiarze, (kod & 8) != 0);
        z |= ElementWyd(4);
    } else {
        p.KalkTypWydr = static_cast<std::uint8_t>(rodzaj - 1);
        if (!(z & ElementWyd(3))) {
            z |= ElementWyd(3);
            if (przedmiar) z &= static_cast<std::uint16_t>(~ElementWyd(4));
        }
    }
    p.setZakres(z);
    // For a bill of quantities the blind option stays as it was.
    if (!przedmiar) p.setOpcja(TParamWydruku::kOpcjaSlepy, (kod & 4) != 0);
}

}  // namespace lurax
