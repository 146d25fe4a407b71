// The per-item blocks of texts read in parts (see Wermat2_Kontener_Teksty.h).
#include "engine/Wermat2_Kontener_Teksty.h"

#include "core/BlkStream.h"
#include "core/Classes.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Grupy_Naprzod.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Watki.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace lurax {
namespace {

// The items a few places ahead are asked for while this one takes its text.
constexpr int kTekstyNaprzod = 8;

// A part's view of its groups' bytes. Nothing is copied.
class TWidokTekstow final : public TMemoryStream {
public:
    TWidokTekstow(const char* bajty, std::int64_t n) { Pokaz(bajty, n); }
};

// The length of the text stored at `p` (as BlkReadStr takes it: a byte, or 254 and a word,
// or 255 and an int, not positive for none) with its prefix: the bytes it takes, or nothing
// when they run past `koniec`.
std::optional<std::int64_t> DlugoscTekstu(const char* p, const char* koniec) {
    if (p >= koniec) return std::nullopt;
    const auto b = static_cast<std::uint8_t>(*p);
    std::int64_t naglowek = 1, dlugosc = b;
    if (b == 254 || b == 255) {
        naglowek = b == 254 ? 3 : 5;
        if (koniec - p < naglowek) return std::nullopt;
        if (b == 254) {
            std::uint16_t w;
            std::memcpy(&w, p + 1, sizeof w);
            dlugosc = w;
        } else {
            std::int32_t i;
            std::memcpy(&i, p + 1, sizeof i);
            dlugosc = i;
        }
    }
    const std::int64_t razem = naglowek + std::max<std::int64_t>(dlugosc, 0);
    if (koniec - p < razem) return std::nullopt;
    return razem;
}

// Where each group's share starts, from the block's position; the last entry is the end of
// the last text. Nothing when a text runs past the bytes.
std::optional<std::vector<std::int64_t>> PoczatkiGrup(const TGrupy& grupy, const char* bajty, std::int64_t n) {
    const int g = grupy.GetCount();
    std::vector<std::int64_t> od(static_cast<std::size_t>(g) + 1, 0);
    const char* p = bajty;
    const char* koniec = bajty + n;
    for (int i = 1; i <= g; ++i) {
        for (int j = grupy.Grupa(i)->Pozycje().GetCount(); j > 0; --j) {
            const auto d = DlugoscTekstu(p, koniec);
            if (!d) return std::nullopt;
            p += *d;
        }
        od[static_cast<std::size_t>(i)] = p - bajty;
    }
    return od;
}

void CzytajTekstyGrupy(const TPozycje& pozycje, TStream& s, const TTekstPozycji& ustaw) {
    const int ile = pozycje.GetCount();
    for (int i = 1; i <= std::min(ile, kTekstyNaprzod); ++i) __builtin_prefetch(pozycje.GetItem(i));
    for (int i = 1; i <= ile; ++i) {
        if (i + kTekstyNaprzod <= ile) __builtin_prefetch(pozycje.GetItem(i + kTekstyNaprzod));
        std::string tekst;
        BlkReadStr(s, tekst);
        ustaw(*pozycje.GetItem(i), std::move(tekst));
    }
}

}  // namespace

bool WczytajTekstyWCzesciach(TWermat2& kosztorys, TStream& stream, const TTekstPozycji& ustaw) {
    const int watkow = watki::Rownolegle();
    TGrupy& grupy = kosztorys.Grupy();
    const int g = grupy.GetCount();
    if (watkow < 2 || g < 2) return false;
    // The all-items list must be the groups' lists one after another (no sub-items yet).
    int pozycji = 0;
    for (int i = 1; i <= g; ++i) pozycji += grupy.Grupa(i)->Pozycje().GetCount();
    if (pozycji < NajmniejPozycjiWCzesciach() || pozycji != kosztorys.getPozycje().GetCount()) return false;
    const std::int64_t poczatek = stream.Position();
    const std::int64_t zostalo = stream.Size() - poczatek;
    const char* bajty = zostalo > 0 ? stream.WezWprost(zostalo) : nullptr;
    if (!bajty) return false;
    stream.SetPosition(poczatek);
    const auto od = PoczatkiGrup(grupy, bajty, zostalo);
    if (!od) return false;
    const std::int64_t razem = od->back();
    // The first group of each part, by bytes; the last entry is g.
    std::vector<int> granice{0};
    for (int i = 1; i < g && static_cast<int>(granice.size()) < watkow; ++i)
        if ((*od)[static_cast<std::size_t>(i)] * watkow >= razem * static_cast<std::int64_t>(granice.size()))
            granice.push_back(i);
    granice.push_back(g);
    const int czesci = static_cast<int>(granice.size()) - 1;
    if (czesci < 2) return false;
    std::vector<TZmianyCzesci> zmiany;
    std::vector<std::exception_ptr> bledy;
    const bool rozlozone = RozlozZmiany(
        kosztorys, czesci, true,
        [&](int c) {
            const int pierwsza = granice[static_cast<std::size_t>(c)], za = granice[static_cast<std::size_t>(c) + 1];
            const std::int64_t odBajtu = (*od)[static_cast<std::size_t>(pierwsza)];
            TWidokTekstow widok(bajty + odBajtu, (*od)[static_cast<std::size_t>(za)] - odBajtu);
            for (int i = pierwsza; i < za; ++i) CzytajTekstyGrupy(grupy.Grupa(i + 1)->Pozycje(), widok, ustaw);
        },
        zmiany, bledy);
    if (!rozlozone) return false;
    // Every text lay whole in its part's bytes: a part can fail only for want of memory, which
    // one thread would have met as well.
    for (const TZmianyCzesci& z : zmiany) kosztorys.ZmianyCzesci(z);
    for (const std::exception_ptr& b : bledy)
        if (b) std::rethrow_exception(b);
    stream.SetPosition(poczatek + razem);
    return true;
}

}  // namespace lurax
