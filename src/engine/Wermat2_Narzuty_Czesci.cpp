// The overhead sets of the groups and their items read (see Wermat2_Narzuty_Czesci.h).
#include "engine/Wermat2_Narzuty_Czesci.h"

#include "core/Classes.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Grupy_Naprzod.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Watki.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace lurax {
namespace {

// The items a few places ahead are asked for while this one is read.
constexpr int kNarzutyNaprzod = 8;

// A set's record: its flag byte and five rates (TWermatNarzuty::Wczytaj).
constexpr std::int64_t kBajtowRekorduNarzutow = 21;

// A part's view of its groups' bytes. Nothing is copied.
class TWidokNarzutow final : public TMemoryStream {
public:
    TWidokNarzutow(const char* bajty, std::int64_t n) { Pokaz(bajty, n); }
};

}  // namespace

// The items were built long before these blocks, so every set is a miss: the sets some items
// ahead are asked for meanwhile. Asked for a whole group's items at once (hundreds), most of
// the asks found no room and were lost, and the items' first lines, fetched with them, are not
// read here at all.
void CzytajNarzutyPozycji(const TPozycje& pozycje, TStream& s, int n, int m) {
    const int ile = pozycje.GetCount();
    auto zapowiedz = [&](int i) {
        TPozycja& p = *pozycje.GetItem(i);
        ZapowiedzPole(p.NarzutyDoOdczytu(n));
        if (m >= 0) ZapowiedzPole(p.NarzutyDoOdczytu(m));
    };
    for (int i = 1; i <= std::min(ile, kNarzutyNaprzod); ++i) zapowiedz(i);
    for (int i = 1; i <= ile; ++i) {
        if (i + kNarzutyNaprzod <= ile) zapowiedz(i + kNarzutyNaprzod);
        TPozycja& p = *pozycje.GetItem(i);
        p.NarzutyDoOdczytu(n).Wczytaj(s);
        if (m >= 0) p.NarzutyDoOdczytu(m).Wczytaj(s);
    }
}

void CzytajNarzutyGrupy(TGrupa& grupa, TStream& s, int n, int m) {
    grupa.getNarzuty(n).Wczytaj(s);
    if (m >= 0) grupa.getNarzuty(m).Wczytaj(s);
    CzytajNarzutyPozycji(grupa.Pozycje(), s, n, m);
}

bool WczytajNarzutyWCzesciach(TWermat2& kosztorys, TStream& stream, int n, int m) {
    const int watkow = watki::Rownolegle();
    TGrupy& grupy = kosztorys.Grupy();
    const int g = grupy.GetCount();
    if (watkow < 2 || g < 2) return false;
    const std::int64_t naGrupe = kBajtowRekorduNarzutow * (m >= 0 ? 2 : 1);
    // Where each group's share starts, from the stream's position.
    std::vector<std::int64_t> od(static_cast<std::size_t>(g) + 1, 0);
    int pozycji = 0;
    for (int i = 1; i <= g; ++i) {
        const TGrupa& grupa = *grupy.Grupa(i);
        // A group's set asked for takes its parent's rates on the way (then overwritten): with
        // parents linked, a part would write the sets of groups another part reads.
        if (grupa.Nadrzedna()) return false;
        const int ile = grupa.Pozycje().GetCount();
        pozycji += ile;
        od[static_cast<std::size_t>(i)] = od[static_cast<std::size_t>(i) - 1] + naGrupe * (1 + ile);
    }
    // Few items: the sets take about what waking the kept threads for them costs.
    if (pozycji < NajmniejPozycjiWCzesciach()) return false;
    const std::int64_t poczatek = stream.Position();
    const std::int64_t razem = od[static_cast<std::size_t>(g)];
    const char* bajty = stream.WezWprost(razem);
    if (!bajty) return false;
    // The first group of each part, by bytes; the last entry is g.
    std::vector<int> granice{0};
    for (int i = 1; i < g && static_cast<int>(granice.size()) < watkow; ++i)
        if (od[static_cast<std::size_t>(i)] * watkow >= razem * static_cast<std::int64_t>(granice.size()))
            granice.push_back(i);
    granice.push_back(g);
    const int czesci = static_cast<int>(granice.size()) - 1;
    const bool rozlozone = watki::Rozloz(czesci, [&](int c) {
        const int pierwsza = granice[static_cast<std::size_t>(c)], za = granice[static_cast<std::size_t>(c) + 1];
        const std::int64_t odBajtu = od[static_cast<std::size_t>(pierwsza)];
        TWidokNarzutow widok(bajty + odBajtu, od[static_cast<std::size_t>(za)] - odBajtu);
        for (int i = pierwsza; i < za; ++i) CzytajNarzutyGrupy(*grupy.Grupa(i + 1), widok, n, m);
    });
    if (!rozlozone) stream.SetPosition(poczatek);
    return rozlozone;
}

}  // namespace lurax
