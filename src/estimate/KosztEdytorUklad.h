// Where the row editor's fields lie in the edited row: one cell per field of the row kind,
// in pixels from the row's left edge, with the row kind's indents applied, and the labels
// drawn between them. The controls are placed and the edited row is painted from these
// cells. Main (GUI) thread only.
#pragma once

#include "estimate/KosztWymiary.h"

#include <string>
#include <vector>

namespace lurax {

class TKosztEdytor;

struct TKomorkaEdytora {
    int Pole = 0;  // 0: a label
    TZakres Z;
    bool DoPrawej = false;  // right-aligned
    bool Tahoma = false;
    std::string Etykieta;  // a label's text (cp1250)
};

// The cells of the row the editor edits; `poziom` is the group's level or the position's
// nesting depth (the editor's subgroup and composite-content flags add one).
std::vector<TKomorkaEdytora> KomorkiEdytora(const TKosztWymiary& w, const TKosztEdytor& ed, int poziom,
                                            bool rozliczanie, bool specyfikacja);
// The vertical offset of the fields of the edited row kind.
int TekstYEdytora(const TKosztWymiary& w, TRodzajWiersza rodzaj);

}  // namespace lurax
