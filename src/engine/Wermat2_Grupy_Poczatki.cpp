// The pass that finds where each group's record starts (see Wermat2_Grupy_Poczatki.h). Each
// step mirrors one reader: TGrupa::CreateFromStream, TPozycje::Wczytaj, TPozycja::Wczytaj and
// the parts' readers it calls, and before the groups TSrodek::CreateFromStream with its
// price lists. A change of a record's layout there must be made here too; the container tests
// compare this pass with the positions the read itself reaches.
#include "engine/Wermat2_Grupy_Poczatki.h"

#include "engine/Wermat2_Ext.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

namespace lurax {
namespace {

// The fixed bytes of the records the pass steps over whole.
constexpr std::int64_t kWspRMS = 3 * (1 + 8) * 4;  // three rates, each with eight parts (Single)
constexpr std::int64_t kCena = 10 + 56;            // the price and the bytes kept zero
constexpr std::int64_t kUzycie = 3 * 4 + 10 + 1;   // three positions, the quantity, a flag
constexpr std::int64_t kMaterPom = 1 + 10;
constexpr std::int64_t kKwotyGrupy = 2 * 10;
constexpr std::int64_t kKosztyJednorazowe = 4 * 10;
constexpr std::int64_t kWariantCenyT = 10 + 10 + 1 + 1;
constexpr std::int64_t kWariantCenyI = 10 + 10 + 1 + 10 + 1;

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
        std::string_view t;
        return Tekst(t);
    }

    bool Tekst(std::string_view& t) {
        if (1 > fRozmiar - fPoz) return false;
        const auto b = static_cast<std::uint8_t>(fBajty[fPoz++]);
        std::int64_t n = b;
        if (b == 254) {
            std::uint16_t w = 0;
            if (2 > fRozmiar - fPoz) return false;
            std::memcpy(&w, fBajty + fPoz, 2);
            fPoz += 2;
            n = w;
        } else if (b == 255) {
            std::int32_t d = 0;
            if (4 > fRozmiar - fPoz) return false;
            std::memcpy(&d, fBajty + fPoz, 4);
            fPoz += 4;
            n = d < 0 ? 0 : d;
        }
        t = std::string_view(fBajty + fPoz, static_cast<std::size_t>(std::min(n, fRozmiar - fPoz)));
        return Pomin(n);
    }

    bool Bajt(std::uint8_t& b) {
        if (1 > fRozmiar - fPoz) return false;
        b = static_cast<std::uint8_t>(fBajty[fPoz++]);
        return true;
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

// A price variant of either side: its header and fixed bytes (TSrCenaT: the price, the rate,
// two flags; TSrCenaI: the price, the rate, a flag, the price without overheads, a flag).
bool CenySrodka(TKroki& k, std::string_view tag, std::int64_t wariant) {
    std::int32_t n = 0;
    if (!k.Naglowek(tag) || !k.Licznik(n)) return false;
    for (std::int32_t i = 0; i < n; ++i)
        if (!k.Naglowek("*") || !k.Pomin(wariant)) return false;
    return true;
}

// TSrodek::CreateFromStream: the one-off equipment costs follow where the unit says so.
bool SrodekKrokami(TKroki& k, int wersja) {
    std::uint8_t typ = 0;
    std::string_view jm;
    if (!k.Naglowek("$SR$") || !k.Bajt(typ) || !k.Tekst() || !k.Tekst() || !k.Tekst(jm)) return false;
    if ((typ & 0x7F) == kTypSprzet && jm == "020" && wersja > 2 &&
        !(k.Naglowek("*KJS*") && k.Pomin(kKosztyJednorazowe)))
        return false;
    return CenySrodka(k, "#CT#", kWariantCenyT) && CenySrodka(k, "#CI#", kWariantCenyI);
}

bool Grupa(TKroki& k) {
    std::int32_t n = 0;
    if (!k.Naglowek("$GR$") || !k.Tekst() || !k.Tekst() || !k.Pomin(4) || !k.Naglowek("#POZYCJE#") || !k.Licznik(n))
        return false;
    for (std::int32_t i = 0; i < n; ++i)
        if (!Pozycja(k)) return false;
    return k.Pomin(kKwotyGrupy);
}

std::optional<std::vector<std::int64_t>> PoczatkiKrokami(TKroki& k, int n) {
    std::vector<std::int64_t> poczatki;
    poczatki.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i < n; ++i) {
        poczatki.push_back(k.Pozycja());
        if (!Grupa(k)) return std::nullopt;
    }
    poczatki.push_back(k.Pozycja());
    return poczatki;
}

}  // namespace

std::optional<std::vector<std::int64_t>> PoczatkiGrup(std::span<const char> bajty, int n, int wersja, bool flagi) {
    // Before version 10 the objects carry no tags, which is what keeps this pass in step.
    if (wersja < 10 || n < 0) return std::nullopt;
    TKroki k(bajty, flagi);
    return PoczatkiKrokami(k, n);
}

std::optional<TPoczatkiZaSrodkami> PoczatkiGrupZaSrodkami(std::span<const char> bajty, int wersja, bool flagi) {
    if (wersja < 10) return std::nullopt;
    TKroki k(bajty, flagi);
    std::int32_t srodkow = 0;
    if (!k.Naglowek("#SRODKI#") || !k.Licznik(srodkow)) return std::nullopt;
    for (std::int32_t i = 0; i < srodkow; ++i)
        if (!SrodekKrokami(k, wersja)) return std::nullopt;
    TPoczatkiZaSrodkami wynik;
    if (!k.Naglowek("#GRUPY#") || !k.Licznik(wynik.Grup)) return std::nullopt;
    wynik.Pierwsza = k.Pozycja();
    TKroki grupy(bajty.subspan(static_cast<std::size_t>(wynik.Pierwsza)), flagi);
    auto poczatki = PoczatkiKrokami(grupy, wynik.Grup);
    if (!poczatki) return std::nullopt;
    wynik.Poczatki = std::move(*poczatki);
    return wynik;
}

}  // namespace lurax
