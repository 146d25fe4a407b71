// The pass that finds where each group's record starts (see Wermat2_Grupy_Poczatki.h). Each
// step mirrors one reader: TGrupa::CreateFromStream, TPozycje::Wczytaj, TPozycja::Wczytaj and
// the parts' readers it calls. A change of a record's layout there must be made here too;
// the container tests compare this pass with the positions the read itself reaches.
#include "engine/Wermat2_Grupy_Poczatki.h"

#include <cstring>
#include <string_view>

namespace lurax {
namespace {

// The fixed bytes of the records the pass steps over whole.
constexpr std::int64_t kWspRMS = 3 * (1 + 8) * 4;  // three rates, each with eight parts (Single)
constexpr std::int64_t kCena = 10 + 56;            // the price and the bytes kept zero
constexpr std::int64_t kUzycie = 3 * 4 + 10 + 1;   // three positions, the quantity, a flag
constexpr std::int64_t kMaterPom = 1 + 10;
constexpr std::int64_t kKwotyGrupy = 2 * 10;

class TKroki {
public:
    TKroki(std::span<const char> bajty, bool flagi)
        : fBajty(bajty.data()), fRozmiar(static_cast<std::int64_t>(bajty.size())), fFlagi(flagi) {}

    std::int64_t Pozycja() const { return fPoz; }

    bool Pomin(std::int64_t n) {
        if (n < 0 || n > fRozmiar - fPoz) return false;
        fPoz += n;
        return true;
    }

    // An object's header: the tag's length and letters, the flags byte in a stream with flags.
    bool Naglowek(std::string_view tag) {
        const auto n = static_cast<std::int64_t>(1 + tag.size() + (fFlagi ? 1 : 0));
        if (n > fRozmiar - fPoz) return false;
        const char* p = fBajty + fPoz;
        if (static_cast<std::uint8_t>(p[0]) != tag.size() || std::memcmp(p + 1, tag.data(), tag.size()) != 0)
            return false;
        fPoz += n;
        return true;
    }

    // A count the readers refuse below zero.
    bool Licznik(std::int32_t& n) {
        if (4 > fRozmiar - fPoz) return false;
        std::memcpy(&n, fBajty + fPoz, 4);
        fPoz += 4;
        return n >= 0;
    }

    // A text: its length in a byte, or after 254 in the next two bytes, after 255 in the next
    // four (none or below, an empty text).
    bool Tekst() {
        if (1 > fRozmiar - fPoz) return false;
        const auto b = static_cast<std::uint8_t>(fBajty[fPoz++]);
        if (b < 254) return Pomin(b);
        if (b == 254) {
            std::uint16_t w = 0;
            if (2 > fRozmiar - fPoz) return false;
            std::memcpy(&w, fBajty + fPoz, 2);
            fPoz += 2;
            return Pomin(w);
        }
        std::int32_t d = 0;
        if (4 > fRozmiar - fPoz) return false;
        std::memcpy(&d, fBajty + fPoz, 4);
        fPoz += 4;
        return d <= 0 || Pomin(d);
    }

private:
    const char* fBajty;
    std::int64_t fRozmiar;
    std::int64_t fPoz = 0;
    bool fFlagi;
};

bool Uzycia(TKroki& k) {
    std::int32_t n = 0;
    if (!k.Naglowek("#PSR#") || !k.Licznik(n)) return false;
    for (std::int32_t i = 0; i < n; ++i)
        if (!k.Naglowek("*PSR*") || !k.Pomin(kUzycie)) return false;
    return true;
}

bool LinieObmiaru(TKroki& k) {
    std::int32_t n = 0;
    if (!k.Naglowek("#SKL#") || !k.Licznik(n)) return false;
    for (std::int32_t i = 0; i < n; ++i)
        if (!k.Naglowek("*SKL*") || !k.Pomin(4 + 1) || !k.Tekst() || !k.Tekst() || !k.Pomin(4 * 10)) return false;
    return k.Pomin(1);
}

bool Pozycja(TKroki& k) {
    return k.Naglowek("$POZ$") && k.Pomin(4 + 1) && k.Tekst() && k.Tekst() && k.Tekst() && k.Tekst() &&
           k.Naglowek("*WSP*") && k.Pomin(kWspRMS) && k.Pomin(4 + 10 + 1 + 1) && k.Naglowek("*CR*") && k.Pomin(kCena) &&
           k.Naglowek("*CR*") && k.Pomin(kCena) && Uzycia(k) && k.Naglowek("*MP*") && k.Pomin(kMaterPom) &&
           LinieObmiaru(k);
}

bool Grupa(TKroki& k) {
    std::int32_t n = 0;
    if (!k.Naglowek("$GR$") || !k.Tekst() || !k.Tekst() || !k.Pomin(4) || !k.Naglowek("#POZYCJE#") || !k.Licznik(n))
        return false;
    for (std::int32_t i = 0; i < n; ++i)
        if (!Pozycja(k)) return false;
    return k.Pomin(kKwotyGrupy);
}

}  // namespace

std::optional<std::vector<std::int64_t>> PoczatkiGrup(std::span<const char> bajty, int n, int wersja, bool flagi) {
    // Before version 10 the objects carry no tags, which is what keeps this pass in step.
    if (wersja < 10 || n < 0) return std::nullopt;
    TKroki k(bajty, flagi);
    std::vector<std::int64_t> poczatki;
    poczatki.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i < n; ++i) {
        poczatki.push_back(k.Pozycja());
        if (!Grupa(k)) return std::nullopt;
    }
    poczatki.push_back(k.Pozycja());
    return poczatki;
}

}  // namespace lurax
