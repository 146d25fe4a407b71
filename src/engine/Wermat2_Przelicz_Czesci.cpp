// The calculation and the check of a large estimate split over the kept threads (see
// Wermat2_Przelicz.h).
#include "engine/Wermat2.h"
#include "engine/Wermat2_Bledy.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Przelicz_Uzycia.h"
#include "engine/Wermat2_Przerwanie.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Watki.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace lurax {
namespace {

// Below this many items a whole calculation takes a few milliseconds: handing it to other
// threads would gain nothing worth their start.
constexpr int kNajmniejPozycji = 1000;
// Parts per thread: groups differ in size, and a thread that ends its part early takes the
// next instead of waiting for the slowest.
constexpr int kCzesciNaWatek = 4;

// Parts for n entries: a few per thread, never more than the entries.
int Czesci(int n) { return std::min(n, watki::Rownolegle() * kCzesciNaWatek); }

// Runs praca(c, od, do) for the consecutive ranges c of [0, n), each range once, on the kept
// threads and the caller; the exception of the first range that had one is thrown here once
// every range has ended. False, having run nothing, when the threads are another caller's.
bool Rozloz(TWermat2& kosztorys, int n, int czesci, const std::function<void(int, int, int)>& praca) {
    if (czesci < 2 || n < czesci) return false;
    auto poczatek = [&](int c) { return static_cast<int>(static_cast<std::int64_t>(n) * c / czesci); };
    std::vector<TZmianyCzesci> zmiany;
    std::vector<std::exception_ptr> bledy;
    if (!RozlozZmiany(
            kosztorys, czesci, false, [&](int c) { praca(c, poczatek(c), poczatek(c + 1)); }, zmiany, bledy))
        return false;
    for (const TZmianyCzesci& z : zmiany) kosztorys.ZmianyCzesci(z);
    for (const std::exception_ptr& blad : bledy)
        if (blad) std::rethrow_exception(blad);
    return true;
}

bool ZRusztowaniem(const TPozycje& pozycje) {
    for (int i = 1; i <= pozycje.GetCount(); ++i) {
        const TPozycja& p = *pozycje.GetItem(i);
        if (p.Rusztowanie() || ZRusztowaniem(p.PozycjeScal())) return true;
    }
    return false;
}

// The items of the estimate's groups (sub-items not counted), or -1 when any of them, or of
// their sub-items, has a scaffolding list.
int PozycjeBezRusztowan(const TWermat2& kosztorys) {
    const TGrupy& grupy = kosztorys.Grupy();
    int pozycji = 0;
    for (int i = 1; i <= grupy.GetCount(); ++i) {
        const TPozycje& pozycje = grupy.Grupa(i)->Pozycje();
        if (ZRusztowaniem(pozycje)) return -1;
        pozycji += pozycje.GetCount();
    }
    return pozycji;
}

// Every group's subgroup list is built in one pass over all groups the first time any group
// asks: asked here, the parts only read them.
void PrzygotujPodgrupy(TWermat2& kosztorys) {
    TGrupy& grupy = kosztorys.Grupy();
    if (grupy.GetCount() > 0) grupy.Grupa(1)->getPodGrupy(0);
}

// A one-off equipment cost keeps its amounts in an object made on the first look, which uses
// in several groups may take at once: made here for every such resource.
void PrzygotujKjs(TWermat2& kosztorys) {
    TSrodki& srodki = kosztorys.Srodki();
    for (int i = 1; i <= srodki.GetCount(); ++i)
        if (TSrodek& s = *srodki.Srodek(i); s.JestKjs()) s.Kjs();
}

}  // namespace

bool RozlozZmiany(TWermat2& kosztorys, int czesci, bool odczyt, const std::function<void(int)>& czesc,
                  std::vector<TZmianyCzesci>& zmiany, std::vector<std::exception_ptr>& bledy) {
    TZmianyCzesci wzor{LicznikiKosztorysu(kosztorys)};
    wzor.Odczyt = odczyt;
    zmiany.assign(static_cast<std::size_t>(czesci), wzor);
    bledy.assign(static_cast<std::size_t>(czesci), nullptr);
    const std::atomic<bool>* flaga = FlagaPrzerwania();
    return watki::Rozloz(czesci, [&](int c) {
        const TPrzerwanieBudowy przerwanie(flaga);
        const auto i = static_cast<std::size_t>(c);
        TZmianyCzesci* poprzednie = std::exchange(tZmianyCzesci, &zmiany[i]);
        try {
            czesc(c);
        } catch (...) {
            bledy[i] = std::current_exception();
        }
        tZmianyCzesci = poprzednie;
    });
}

int CzesciGrup(const TWermat2& kosztorys) {
    const TGrupy& grupy = kosztorys.Grupy();
    const int n = grupy.GetCount();
    if (n < 2 || watki::Rownolegle() < 2) return 0;
    int pozycji = 0;
    for (int i = 1; i <= n; ++i) pozycji += grupy.Grupa(i)->Pozycje().GetCount();
    return pozycji < kNajmniejPozycji ? 0 : Czesci(n);
}

bool RozlozGrupy(TWermat2& kosztorys, int czesci, const std::function<void(int, int, int)>& praca) {
    return Rozloz(kosztorys, kosztorys.Grupy().GetCount(), czesci, praca);
}

bool PrzeliczGlowneWCzesciach(TWermat2& kosztorys, TGrupyRO& glowne) {
    const int n = glowne.GetCount();
    if (n < 2 || watki::Rownolegle() < 2) return false;
    // Without the run's numbers each use would keep its variant's price in the variant,
    // which uses in other groups share.
    TUzyciaRachunku& uzycia = kosztorys.UzyciaRachunku();
    const std::uint64_t przebieg = kosztorys.PrzebiegCen();
    if (przebieg == 0 || uzycia.Pokolenie() == 0) return false;
    if (PozycjeBezRusztowan(kosztorys) < kNajmniejPozycji) return false;
    PrzygotujPodgrupy(kosztorys);
    PrzygotujKjs(kosztorys);
    // The run's rates and every price of the side, which the parts then only read: the same
    // values each use would take itself (a run of many items takes all prices at once). The
    // prices are taken in parts as well, each resource's variants by one part.
    const TStawkiPoziomow& stawki = uzycia.Stawki(kosztorys.getPoziomyCen(), przebieg);
    // A variant without an entry in the table keeps its price in itself, and a table that is
    // another list's would be filled by the uses as they come: either would be written by
    // several parts at once, so such an estimate is calculated on one thread.
    TSrodki& srodki = kosztorys.Srodki();
    if (!uzycia.ZacznijCeny(srodki, przebieg)) return false;
    const int zasobow = srodki.GetCount();
    const bool t = kosztorys.JestT();
    std::atomic<int> bezNumeru{0};
    const auto ceny = [&](int, int od, int doN) {
        bezNumeru += uzycia.WezCeny(srodki, stawki.Wsp, t, od + 1, doN + 1);
    };
    if (!Rozloz(kosztorys, zasobow, Czesci(zasobow), ceny)) ceny(0, 0, zasobow);
    if (bezNumeru.load() > 0) return false;
    return Rozloz(kosztorys, n, Czesci(n), [&](int, int od, int doN) {
        for (int i = od; i < doN; ++i) {
            SprawdzPrzerwanie();
            glowne.Grupa(i + 1)->Przelicz();
        }
    });
}

bool SprawdzGrupyWCzesciach(TWermat2& kosztorys, TBledy& bledy, bool przedmiar) {
    const int czesci = CzesciGrup(kosztorys);
    if (czesci == 0) return false;
    PrzygotujPodgrupy(kosztorys);
    TGrupy& grupy = kosztorys.Grupy();
    std::vector<TBledy> wlasne(static_cast<size_t>(czesci));
    const bool rozlozone = RozlozGrupy(kosztorys, czesci, [&](int c, int od, int doN) {
        for (int i = od; i < doN; ++i) {
            SprawdzPrzerwanie();
            grupy.GrupaBaza(i + 1)->Sprawdz(wlasne[static_cast<size_t>(c)], przedmiar);
        }
    });
    if (!rozlozone) return false;
    for (TBledy& b : wlasne) bledy.Dolacz(std::move(b));
    return true;
}

}  // namespace lurax
