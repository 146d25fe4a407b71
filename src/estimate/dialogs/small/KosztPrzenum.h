// Renumbering the items of an open estimate: of the whole estimate, of one group, or of one
// group from a chosen item on. Plain C++, no widgets. Main (GUI) thread only.
#pragma once

#include <cstdint>

namespace lurax {

class TWermat2;
class TWermatMgr;
class TGrupa;
class TPozycja;
class TPozycje;

enum class TZakresPrzenum { Kosztorys, Grupa, Pozycje };

// Bounds of the two numbers the user types.
inline constexpr int kPrzenumStartMin = 1;
inline constexpr int kPrzenumStartMax = 9990;
inline constexpr int kPrzenumKrokMin = 1;
inline constexpr int kPrzenumKrokMax = 100;

// The start a scope proposes: the current item's number when renumbering from it, else 10.
std::int32_t StartPrzenumerowania(TZakresPrzenum zakres, const TPozycja& biezaca);

// Numbers the items of a list from position `od` (1-based) with n, n + krok, ... and sorts the
// list by number; returns the next number.
std::int32_t PrzenumerujListe(TPozycje& lista, int od, std::int32_t n, std::int32_t krok);

// The renumbering inside one change bracket of the estimate (closed on every path).
void PrzenumerujPozycje(TWermat2& k, TZakresPrzenum zakres, TPozycja& biezaca, std::int32_t start, std::int32_t krok);

// The same as one undo step of the manager ("Przenumerowanie pozycji").
void PrzenumerujPozycje(TWermatMgr& mgr, TZakresPrzenum zakres, TPozycja& biezaca, std::int32_t start,
                        std::int32_t krok);

}  // namespace lurax
