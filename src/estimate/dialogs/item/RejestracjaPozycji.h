// Registers the item dialogs with the window factory: "TKosztWspRMS", "TKosztRusztowanie",
// "TKosztJednOdn" and "TKosztNorB", each opened with its request (ZadaniaPozycji.h) in
// `TZadanieOkna::Dane`. Main (GUI) thread only.
#pragma once

namespace lurax {

void RejestrujOknaPozycji();

}  // namespace lurax
