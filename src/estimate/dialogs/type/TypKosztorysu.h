// The choices of the estimate type dialog as plain data: read from an estimate, written back
// into it, and the rules that tie the controls together (which price levels the chosen type
// needs, what is enabled, the unit-price decimals). No Qt. Main (GUI) thread only, as the
// dialog that uses it.
#pragma once

#include <cstdint>
#include <string>

namespace lurax {

class TWermat2;

// The four exclusive type boxes.
enum class TTypWyboru { Tradycyjny, Inwestorski, Ofertowy, Przedmiar };

struct TWyborTypu {
    TTypWyboru Typ = TTypWyboru::Tradycyjny;
    bool JednProste = false;  // simple units (else the norms' units)
    bool BKZ = false;         // purchase costs inside the material prices
    bool BezZaokr = false;    // intermediate values kept unrounded
    int DoklIlosc = 3;        // 1..5
    int DoklCena = 2;         // 2 or 4

    bool operator==(const TWyborTypu&) const = default;
};

// What the estimate holds now.
TWyborTypu CzytajTyp(const TWermat2& k);
// The estimate kind the choice gives; `stary` is kept when only the bill of quantities is chosen.
std::uint8_t RodzajKosztorysu(const TWyborTypu& w, std::uint8_t stary);
// Writes the choice into the estimate (inside the caller's change bracket).
void ZapiszTyp(TWermat2& k, const TWyborTypu& w);

// The warning under the type boxes: empty when the chosen type needs no levels or its side's
// levels are set.
std::string BrakPoziomowCen(const TWermat2& k, TTypWyboru typ);
// The levels of the side the estimate now uses are set (or it needs none).
bool PoziomyGotowe(const TWermat2& k);

// Enabled states of the dialog's groups.
struct TWlaczenia {
    bool KosztyZakupu = true, DoklCena = true, Typy = true;
};
TWlaczenia Wlaczenia(const TWyborTypu& w, bool przegladanie);

// The unit-price track bar skips 3.
inline int KrokCeny(int pozycja) { return pozycja == 3 ? 2 : pozycja; }

}  // namespace lurax
