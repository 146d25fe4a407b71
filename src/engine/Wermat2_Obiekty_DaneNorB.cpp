// Excavation data: the stored values, their notices and the derived trench volumes.
#include "engine/Wermat2_Obiekty_DaneNorB.h"

#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "core/ext_Liczby.h"
#include "core/ext_Wzor.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2_Obiekty_Skladniki.h"
#include "engine/Wermat2_Pozycja.h"

#include <cmath>

namespace lurax {

void TDaneNorB::setTyp(const std::string& typ) {
    std::string t = typ.substr(0, std::min<size_t>(typ.size(), 6));
    t.resize(6, ' ');
    // The comparison runs on the padded text, so setting "B" over a stored "B" with five blanks
    // counts as no change and sends no notice.
    if (t == fTyp) return;
    fTyp = t;
    Zmiana();
}

void TDaneNorB::setWzorWlasny(const std::string& wzor) {
    if (wzor == fWzorWlasny) return;
    fWzorWlasny = wzor;
    Zmiana();
}

void TDaneNorB::setZmienna(int n, Single x) {
    // Variables count from 1 and the array from 0. An equal value returns early, so a run of
    // setters notifies just for the values that differ.
    if (n < 1 || n > 6 || fWymiary[n - 1] == x) return;
    fWymiary[n - 1] = x;
    Zmiana();
}

// fPozycja is left out: the target stays attached to its own item and takes over just the values.
void TDaneNorB::Kopiuj(const TDaneNorB& z) {
    fTyp = z.fTyp;
    for (int i = 0; i < 6; ++i) fWymiary[i] = z.fWymiary[i];
    fWzorWlasny = z.fWzorWlasny;
}

void TDaneNorB::Assign(const TDaneNorB& z) {
    Kopiuj(z);
    Zmiana();
}

bool TDaneNorB::Rowne(const TDaneNorB& inne) const {
    if (fTyp != inne.fTyp) return false;
    // The own formula counts for type "D" alone. Two "B" records that differ in a leftover formula
    // are equal, because getWzor does not use it for them.
    if (!fTyp.empty() && fTyp[0] == 'D' && fWzorWlasny != inne.fWzorWlasny) return false;
    for (int i = 0; i < 6; ++i)
        if (fWymiary[i] != inne.fWymiary[i]) return false;
    return true;
}

void TDaneNorB::Zmiana() {
    if (!fPozycja) return;
    fPozycja->Changed(this, kZmianaWartosci, kMaskaEl1do8);
    fPozycja->KasujPoliczone(true);
}

// ---- Derived variables

std::string TDaneNorB::getNazwa16() const {
    switch (fTyp.size() >= 6 ? fTyp[5] : ' ') {
        case '1': return "Pp";
        case '2': return "Po";
        case '3': return "Pw";
        default: return {};
    }
}

std::string TDaneNorB::NazwaZmiennej(int n) const {
    // The order must follow the enum from kD to kZs, since the number minus 1 is the index.
    static const char* const kNazwy[] = {"d", "H",  "S",   "m",  "po", "ob", "Hw", "hr",
                                         "W", "Wy", "Wyp", "Wo", "Z",  "Zr", "Zs"};
    if (n >= 1 && n <= 15) return kNazwy[n - 1];
    return n == kP ? getNazwa16() : std::string();
}

std::string TDaneNorB::getWzor(int n) const {
    // With m = 0 the trapezoid Hw*(Hw*m+S) shrinks to the rectangle Hw*S, which has the same
    // value. For Hw 2, m 0.5 and S 1 the long form gives 2*(1+1) = 4.
    const bool bezSkarp = lurax::Rowne(Wymiar(kM), 0);
    const char litera = fTyp.empty() ? ' ' : fTyp[0];
    const char wariant = fTyp.size() >= 6 ? fTyp[5] : ' ';
    const bool tabela00 = fTyp.size() >= 3 && fTyp.compare(1, 2, "00") == 0;
    const char* hrObj = bezSkarp ? "hr*S" : "hr*(hr*m+S)";
    switch (n) {
        case kHw: return "H+po";
        case kHr: return "po+d+ob";
        case kW: return bezSkarp ? "Hw*S" : "Hw*(Hw*m+S)";
        case kWy:
            return litera == 'B' ? "pi*(d/2)^2" : litera == 'C' ? "2*pi*(d/2)^2" : litera == 'D' ? fWzorWlasny : "";
        case kWyp:
            // Keep this switch in step with the one for kP: for variants "1" to "3" the volume
            // here equals kP plus Wy.
            switch (wariant) {
                case '0': return "Wy";
                case '1': return "Wy+po*S";
                case '2': return hrObj;
                case '3': return "W";
                default: return {};
            }
        case kWo: return "W-Wyp";
        // Tables whose bits start with "00" split W-Wy into Zr, up to the height hr, and Zs for
        // the rest. The other types carry the whole of it in Z.
        case kZ: return tabela00 ? "" : "W-Wy";
        case kZr: return tabela00 ? "hr*(hr*m+S)-Wy" : "";
        case kZs: return tabela00 ? "W-Wy-Zr" : "";
        case kP:
            switch (wariant) {
                case '1': return "po*S";
                case '2': return std::string(hrObj) + "-Wy";
                case '3': return "W-Wy";
                default: return {};
            }
        default: return {};
    }
}

Extended TDaneNorB::getZmienna(int n) const { return Zmienna(n, 0); }

// `liczone` holds a bit for every variable whose formula is being evaluated further up:
// meeting one of them again is a loop in the formulas.
Extended TDaneNorB::Zmienna(int n, std::uint32_t liczone) const {
    if (n >= 1 && n <= 6) return Wymiar(n);
    if (n < kHw || n > kP) return 0;
    // The mask is passed by value, so marks hold along one chain of calls and not between
    // neighbours. Zs = W-Wy-Zr meets Wy directly and again inside Zr without a false loop, while
    // an own formula that uses Wyp comes back to Wy and raises.
    liczone |= 1u << n;
    std::string bufor;
    const std::string tekst = PodstawZmienne(getWzor(n), [&](std::string_view nazwa) -> const std::string* {
        for (int k = 1; k <= kP; ++k) {
            if (NazwaZmiennej(k) != nazwa) continue;
            if (liczone & (1u << k))
                throw EWermatError("Wzór wykopu odwołuje się sam do siebie (zmienna "_cp + std::string(nazwa) + ") !");
            bufor = FixStr2(Zmienna(k, liczone));
            // The pointer leads to the local buffer outside the lambda, which the next name found
            // overwrites.
            return &bufor;
        }
        return nullptr;
    });
    Extended x = 0;
    // Substitution stands outside this try, so the loop error reaches the caller, while a formula
    // that cannot be evaluated becomes 0. A nested variable that fails enters the outer formula as
    // 0.
    try {
        x = ObliczWzor(tekst);
    } catch (const Exception&) {
        x = 0;
    }
    // Beyond the range of a single there is no value to keep.
    if (!std::isfinite(x) || std::fabs(x) > 3.0e38L) x = 0;
    Single s = static_cast<Single>(x);
    ZaokraglijDoSingle(s, 0.01L);
    return s;
}

// ---- Stored form and description

void TDaneNorB::Wczytaj(TStream& stream, int wersja) {
    // The read order must match Zapisz. Fields are filled directly, with no notices, and what an
    // older version lacks keeps its present value.
    for (Single& w : fWymiary) BlkReadSingle(stream, w);
    if (wersja >= 5) BlkReadStr(stream, fWzorWlasny);
    if (wersja >= 6) BlkReadStr(stream, fTyp);
}

void TDaneNorB::Zapisz(TStream& stream) const {
    for (Single w : fWymiary) BlkWriteSingle(stream, w);
    BlkWriteStr(stream, fWzorWlasny);
    BlkWriteStr(stream, fTyp);
}

void TDaneNorB::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    auto linia = [&](const std::string& t) { callback(node, t, nullptr); };
    linia(OpisPolaStr("Typ", fTyp));
    linia(OpisPolaExt("d ", getZmienna(kD)));
    linia(OpisPolaExt("S ", getZmienna(kS)));
    linia(OpisPolaExt("m ", getZmienna(kM)));
    linia(OpisPolaExt("H ", getZmienna(kH)));
    linia(OpisPolaExt("po", getZmienna(kPo)));
    linia(OpisPolaExt("ob", getZmienna(kOb)));
    // This prints the formula text and evaluates nothing, so an own formula that refers to itself
    // cannot raise here.
    linia(OpisPolaStr("Wy", getWzor(kWy)));
}

}  // namespace lurax
