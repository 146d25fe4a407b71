// The groups of a large estimate read in parts on the kept threads (see Wermat2_Grupy_Czesci.h).
#include "engine/Wermat2_Grupy_Czesci.h"

#include "core/Classes.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Grupy_Naprzod.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Przelicz_Grupy.h"
#include "engine/Wermat2_Pula.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Watki.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace lurax {
namespace {

// A part's view of its run of records, read as the whole stream is: of the same kind, so that
// the readers look for the display flags alike. Nothing is copied.
class TWidokCzesci final : public TMemoryStream {
public:
    TWidokCzesci(const char* bajty, std::int64_t n, TStreamKind rodzaj) : fRodzaj(rodzaj) { Pokaz(bajty, n); }
    TStreamKind Kind() const override { return fRodzaj; }

private:
    TStreamKind fRodzaj;
};

// What one part read: its groups in order, its waiting uses, whether it came exactly to the
// end of its run.
struct TCzesc {
    explicit TCzesc(std::int64_t bajtow) : Uzycia(bajtow) {}
    std::vector<std::unique_ptr<TGrupa>> Grupy;
    TOdroczoneUzycia::TCzesc Uzycia;
    bool Cala = false;
};

// The first record of each part, by bytes (the records of one part follow each other): as
// many parts as `czesci`, fewer when the groups are fewer or one holds most of the bytes;
// the last entry is n.
std::vector<int> Granice(const std::vector<std::int64_t>& poczatki, int n, int czesci) {
    const std::int64_t razem = poczatki[static_cast<std::size_t>(n)];
    std::vector<int> granice{0};
    for (int i = 1; i < n && static_cast<int>(granice.size()) < czesci; ++i)
        if (poczatki[static_cast<std::size_t>(i)] * czesci >= razem * static_cast<std::int64_t>(granice.size()))
            granice.push_back(i);
    granice.push_back(n);
    return granice;
}

// Frees what the parts read, telling the estimate nothing: its uses are in no list, and the
// notices of the groups' frees are counted where no one looks.
void Porzuc(TWermat2& kosztorys, std::vector<TCzesc>& czesci) noexcept {
    TZmianyCzesci nikomu{LicznikiKosztorysu(kosztorys)};
    nikomu.Odczyt = true;
    TZmianyCzesci* poprzednie = std::exchange(tZmianyCzesci, &nikomu);
    for (TCzesc& c : czesci) {
        TOdroczoneUzycia::Porzuc(c.Uzycia);
        c.Grupy.clear();
    }
    tZmianyCzesci = poprzednie;
}

// Joined in the parts' order: first the progress of every group (a stop asked for meanwhile
// drops the parts' groups as a failed part does); then the uses wait as they would have, in
// reading order (the room for them was kept for the whole stream's bytes, so nothing fails
// from here on), so that a group freed later finds its uses among them; then the notices;
// then the groups, each marked for the calculation and added as the one-thread read does.
void Dolacz(TWermat2& kosztorys, TGrupy& grupy, std::vector<TCzesc>& czesci, const std::vector<TZmianyCzesci>& zmiany,
            int n, int od) {
    try {
        for (int i = od + 1; i <= n; ++i) kosztorys.Postep(i + 1, n + 3);
    } catch (...) {
        Porzuc(kosztorys, czesci);
        throw;
    }
    TOdroczoneUzycia& uzycia = *kosztorys.OdroczoneUzycia();
    for (TCzesc& c : czesci) uzycia.Dolacz(c.Uzycia);
    for (const TZmianyCzesci& z : zmiany) kosztorys.ZmianyCzesci(z);
    TGrupyPrzeliczenia& przeliczenia = kosztorys.GrupyPrzeliczenia();
    for (TCzesc& c : czesci) {
        for (std::unique_ptr<TGrupa>& g : c.Grupy) {
            przeliczenia.Oznacz(*g);
            grupy.Dodaj(g.release());
        }
    }
}

}  // namespace

bool WczytajGrupyWCzesciach(TWermat2& kosztorys, TGrupy& grupy, TStream& stream, int wersja, int n, int od) {
    TOdroczoneUzycia* uzycia = kosztorys.OdroczoneUzycia();
    const int watkow = watki::Rownolegle();
    const int wszystkich = n;
    n -= od;
    if (!uzycia || n < 2 || watkow < 2) return false;
    const std::int64_t poczatek = stream.Position();
    const std::span<const char> reszta = ResztaWprost(stream, kNajmniejBajtowCzesci);
    if (reszta.empty()) return false;
    const char* bajty = reszta.data();
    const auto poczatki = PoczatkiGrupGotowe(reszta, n, wersja, StrumienZFlagami(stream));
    if (!poczatki || (*poczatki)[static_cast<std::size_t>(n)] < kNajmniejBajtowCzesci) return false;
    const std::vector<int> granice = Granice(*poczatki, n, watkow);
    const int ile = static_cast<int>(granice.size()) - 1;
    if (ile < 2) return false;
    const auto bajtyOd = [&](int grupa) { return (*poczatki)[static_cast<std::size_t>(grupa)]; };

    std::vector<TCzesc> czesci;
    czesci.reserve(static_cast<std::size_t>(ile));
    for (int c = 0; c < ile; ++c) czesci.emplace_back(bajtyOd(granice[c + 1]) - bajtyOd(granice[c]));
    std::vector<TZmianyCzesci> zmiany;
    std::vector<std::exception_ptr> bledy;
    const TStreamKind rodzaj = stream.Kind();
    const bool rozlozone = RozlozZmiany(
        kosztorys, ile, true,
        [&](int c) {
            TCzesc& czesc = czesci[static_cast<std::size_t>(c)];
            const int od = granice[static_cast<std::size_t>(c)], doo = granice[static_cast<std::size_t>(c) + 1];
            // The part's objects lie in runs of its own thread, as a read on one thread lays them.
            const pula::TZakresBudowy budowa;
            const TOdroczoneUzycia::TNaWatku naWatku(czesc.Uzycia);
            TWidokCzesci widok(bajty + bajtyOd(od), bajtyOd(doo) - bajtyOd(od), rodzaj);
            czesc.Grupy.reserve(static_cast<std::size_t>(doo - od));
            for (int i = od; i < doo; ++i) czesc.Grupy.push_back(TGrupa::CreateFromStream(kosztorys, wersja, widok));
            czesc.Cala = widok.Position() == widok.Size();
        },
        zmiany, bledy);
    const bool dobrze = rozlozone && std::none_of(bledy.begin(), bledy.end(), [](const auto& b) { return bool(b); }) &&
                        std::all_of(czesci.begin(), czesci.end(), [](const TCzesc& c) { return c.Cala; });
    if (!dobrze) {
        // The one-thread read then meets the same damage and says what it is.
        Porzuc(kosztorys, czesci);
        return false;
    }
    Dolacz(kosztorys, grupy, czesci, zmiany, wszystkich, od);
    stream.SetPosition(poczatek + bajtyOd(n));
    return true;
}

}  // namespace lurax
