// Uses of a whole estimate's read entering their item lists in one pass (TOdroczoneUzycia).
#include "core/Classes.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupy_Naprzod.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Pula.h"
#include "engine/Wermat2_Przelicz_Uzycia.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Watki.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace lurax {
TOdroczoneUzycia::TOdroczoneUzycia(TWermat2& kosztorys, std::int64_t bajtow) : fKosztorys(kosztorys) {
    // A stored use takes at least 29 bytes: room for as many as the stream can hold spares
    // the regrowing of a list of tens of thousands (memory not written is not touched).
    constexpr std::int64_t kBajtowUzycia = 29;
    fWpisy.swap(Zapas());
    fWpisy.clear();
    if (bajtow > 0) fWpisy.reserve(static_cast<std::size_t>(bajtow / kBajtowUzycia));
    // One buffer per part of a read in parts, so that the join takes no room.
    fDolaczone.reserve(static_cast<std::size_t>(watki::Rownolegle()));
    // The resources are numbered as they are read (DodajSrodek): the numbers hold for every
    // use read after them (a later change of the links or kinds makes a new numbering, and
    // the uses then look again).
    TUzyciaRachunku& rachunek = kosztorys.fUzyciaRachunku;
    rachunek.Zmiana();
    rachunek.ZacznijNumeracje(kosztorys.Srodki());
    fKosztorys.fOdroczoneUzycia = this;
}

void TOdroczoneUzycia::RezerwujSrodki(int srodkow) {
    if (srodkow <= 0) return;
    const auto n = static_cast<std::size_t>(srodkow);
    fPierwszy.reserve(n);
    fNumery.reserve(n);
    fSloty.reserve(3 * n);
    fListy.reserve(3 * n);
}

void TOdroczoneUzycia::DodajSrodek(TSrodek& s) {
    // Taken while the resource just read is in the caches: a walk over all of them after
    // the read waited for each resource, its lists and its variants again.
    fKosztorys.fUzyciaRachunku.Numeruj(s);
    const TSrCenyT& t = s.CenyT();
    const TSrCenyI& c = s.CenyI();
    const auto pierwszy = static_cast<std::int32_t>(fSloty.size());
    fPierwszy.push_back(pierwszy);
    const int nt = t.GetCount(), ni = c.GetCount();
    if (nt >= kWiecejCen || ni >= kWiecejCen) fCeny.push_back({pierwszy, nt, ni});
    fSloty.push_back({&s, 0, static_cast<std::uint16_t>(std::min<int>(nt, kWiecejCen)),
                      static_cast<std::uint16_t>(std::min<int>(ni, kWiecejCen))});
    fListy.push_back(&s.Pozycje());
    // Each side's variants are numbered in the resources' order: a resource's first ones
    // follow from the counts before it (the investor ones counted among themselves until
    // SrodkiWczytane knows where they start).
    fNumery.push_back({fCenT, fCenI, static_cast<std::uint8_t>(s.Typ() & 0x7F), s.JestKjs()});
    fCenT += nt;
    fCenI += ni;
    for (int j = 1; j <= nt; ++j) {
        fSloty.push_back({t.GetItem(j), 0, 0, 0});
        fListy.push_back(&t.GetItem(j)->Pozycje());
    }
    for (int j = 1; j <= ni; ++j) {
        fSloty.push_back({c.GetItem(j), 0, 0, 0});
        fListy.push_back(&c.GetItem(j)->Pozycje());
    }
}

void TOdroczoneUzycia::SrodkiWczytane() {
    const TSrodki& srodki = fKosztorys.Srodki();
    TUzyciaRachunku& rachunek = fKosztorys.fUzyciaRachunku;
    if (fPierwszy.size() != static_cast<std::size_t>(srodki.GetCount())) {
        // Resources that did not come through DodajSrodek: all are taken again, in order.
        fPierwszy.clear();
        fSloty.clear();
        fListy.clear();
        fNumery.clear();
        fCeny.clear();
        fCenT = fCenI = 0;
        rachunek.ZacznijNumeracje(srodki);
        for (int i = 1; i <= srodki.GetCount(); ++i) DodajSrodek(*srodki.Srodek(i));
    }
    fPokolenie = rachunek.ZakonczNumeracje();
    fPoczatekI = rachunek.PoczatekCenInwestora();
}

TOdroczoneUzycia::~TOdroczoneUzycia() {
    fKosztorys.fOdroczoneUzycia = nullptr;
    try {
        Polacz();
    } catch (...) {
        // No room to link them: the uses stay unlinked (and say so when written) rather
        // than pointing at lists that do not hold them.
        KazdyBufor([](const std::vector<TWpis>& wpisy) { Odlacz(wpisy); });
    }
    OddajDolaczone();
    fWpisy.clear();
    fWpisy.swap(Zapas());
}

std::vector<TOdroczoneUzycia::TWpis>& TOdroczoneUzycia::Zapas() {
    // For a large estimate the buffer is tens of megabytes, which the allocator maps afresh
    // for every read and the system then zeroes page by page as the uses fill it (a few
    // per cent of an undo restore at 50 000 items). Kept, it is written where it was; like
    // the pool's slabs, it stays for the life of the thread.
    thread_local std::vector<TWpis> zapas;
    return zapas;
}

TOdroczoneUzycia::TZapasCzesci& TOdroczoneUzycia::ZapasCzesci() {
    // The same for the parts' buffers and counts: made by the calling thread for each part,
    // filled on the kept threads and joined here, they were mapped afresh for every read and
    // each part waited on the zeroing of the pages it filled.
    thread_local TZapasCzesci zapas;
    return zapas;
}

void TOdroczoneUzycia::OddajDolaczone() noexcept {
    std::vector<std::vector<TWpis>>& zapas = ZapasCzesci().Wpisy;
    for (std::vector<TWpis>& b : fDolaczone) {
        // Room for one a thread was reserved when the parts took theirs (TCzesc): no growth here.
        if (zapas.size() >= zapas.capacity()) break;
        b.clear();
        zapas.push_back(std::move(b));
    }
    fDolaczone.clear();
}

bool TOdroczoneUzycia::Dodaj(TPozSrodek& uzycie, std::int32_t ns, std::int32_t nt, std::int32_t ni) {
    if (ns < 1 || ns > static_cast<std::int32_t>(fPierwszy.size())) return false;
    const std::int32_t p = fPierwszy[static_cast<std::size_t>(ns - 1)];
    const TSlot& zasob = fSloty[static_cast<std::size_t>(p)];
    std::int32_t cenyT = zasob.CenyT, cenyI = zasob.CenyI;
    if (cenyT == kWiecejCen || cenyI == kWiecejCen) {
        const auto it = std::lower_bound(fCeny.begin(), fCeny.end(), p,
                                         [](const TCeny& c, std::int32_t slot) { return c.Slot < slot; });
        cenyT = it->CenyT;
        cenyI = it->CenyI;
    }
    if (nt < 1 || nt > cenyT || ni < 1 || ni > cenyI) return false;
    const TWpis w{&uzycie, &uzycie.fPozycja, p, p + nt, p + cenyT + ni};
    TSlot& s = fSloty[static_cast<std::size_t>(w.S)];
    TSlot& t = fSloty[static_cast<std::size_t>(w.T)];
    TSlot& i = fSloty[static_cast<std::size_t>(w.I)];
    if (TCzesc* czesc = tCzesc) {
        czesc->fWpisy.push_back(w);
        // Counted by the part, each part in slots of its own, added up at the join.
        std::vector<std::int32_t>& ile = czesc->fIle;
        if (ile.empty()) ile.assign(fSloty.size(), 0);
        ++ile[static_cast<std::size_t>(w.S)];
        ++ile[static_cast<std::size_t>(w.T)];
        ++ile[static_cast<std::size_t>(w.I)];
    } else {
        Ogon().push_back(w);
        ++s.Ile;
        ++t.Ile;
        ++i.Ile;
    }
    uzycie.fSrodek = static_cast<TSrodek*>(s.Obiekt);
    uzycie.fCenaT = static_cast<TSrCenaT*>(t.Obiekt);
    uzycie.fCenaI = static_cast<TSrCenaI*>(i.Obiekt);
    // What TPozSrodek::Odswiez would take from the resource and variants just set.
    const TNumery& nr = fNumery[static_cast<std::size_t>(ns - 1)];
    uzycie.fTypRach = nr.Typ;
    uzycie.fKjsRach = nr.Kjs;
    uzycie.fNrSrodka = ns;
    uzycie.fNrCenyT = nr.T0 + nt;
    uzycie.fNrCenyI = fPoczatekI + nr.I0 + ni;
    uzycie.fPokolenie = fPokolenie;
    // The positions just read are where the resource and variants stand: the next write
    // of the use need not visit them to learn it.
    uzycie.ZapamietajPolozenia(fKosztorys.Liczniki()->Polozenia, ns, nt, ni);
    return true;
}

void TOdroczoneUzycia::ZapowiedzUzycia(TStream& stream, int n, bool flagi) const {
    // Records of uses: a header (tag length, tag, the flags where the stream has them) and
    // three positions, the quantity and a flag. Only a hint: bytes that are not such records
    // ask for nothing wrong, just for nothing useful.
    constexpr int kNajwiecej = 32;
    constexpr std::int64_t kRekord = 3 * 4 + 10 + 1;
    n = std::min(n, kNajwiecej);
    if (n <= 0) return;
    const char* p = stream.WezWprost(1);
    if (!p) return;
    stream.Seek(-1, soCurrent);
    const std::int64_t naglowek = 1 + static_cast<std::uint8_t>(p[0]) + (flagi ? 1 : 0);
    const std::int64_t dlugosc = n * (naglowek + kRekord);
    p = stream.WezWprost(dlugosc);
    if (!p) return;
    stream.Seek(-dlugosc, soCurrent);
    for (int j = 0; j < n; ++j, p += naglowek + kRekord) {
        std::int32_t ns;
        std::memcpy(&ns, p + naglowek, sizeof ns);
        if (ns < 1 || ns > static_cast<std::int32_t>(fPierwszy.size())) continue;
        const TSlot* s = &fSloty[static_cast<std::size_t>(fPierwszy[static_cast<std::size_t>(ns - 1)])];
        __builtin_prefetch(s);
        __builtin_prefetch(reinterpret_cast<const char*>(s) + 64);
        // The numbers a use takes from its resource lie in a table of their own: without
        // asking for them too, each use waited for its resource's entry there.
        __builtin_prefetch(&fNumery[static_cast<std::size_t>(ns - 1)]);
    }
}

bool TOdroczoneUzycia::Usun(const TPozSrodek& uzycie) {
    // A failed read frees the uses it read last first, so they are found at the end. The
    // slots' counts of the entry found go down by one each.
    const auto usun = [&](std::vector<TWpis>& wpisy, auto&& odlicz) {
        for (auto it = wpisy.rbegin(); it != wpisy.rend(); ++it) {
            if (it->Uzycie != &uzycie) continue;
            for (std::int32_t slot : {it->S, it->T, it->I}) odlicz(static_cast<std::size_t>(slot));
            wpisy.erase(std::next(it).base());
            return true;
        }
        return false;
    };
    if (TCzesc* czesc = tCzesc) return usun(czesc->fWpisy, [czesc](std::size_t slot) { --czesc->fIle[slot]; });
    const auto odlicz = [this](std::size_t slot) { --fSloty[slot].Ile; };
    for (auto it = fDolaczone.rbegin(); it != fDolaczone.rend(); ++it)
        if (usun(*it, odlicz)) return true;
    return usun(fWpisy, odlicz);
}

std::size_t TOdroczoneUzycia::IleWpisow() const {
    std::size_t ile = 0;
    KazdyBufor([&](const std::vector<TWpis>& wpisy) { ile += wpisy.size(); });
    return ile;
}

bool TOdroczoneUzycia::RozszerzListy(std::size_t od, std::size_t doo, std::vector<TWermatObj**>& miejsce,
                                     bool bezLicznikow) {
    // The lists live in their resources and variants, apart from each other: each is asked
    // for a few ahead of its turn.
    constexpr std::size_t kNaprzod = 8;
    std::size_t i = od;
    try {
        for (; i < doo; ++i) {
            if (i + kNaprzod < doo) fListy[i + kNaprzod]->ZapowiedzSiebie();
            if (fSloty[i].Ile <= 0) continue;
            if (bezLicznikow && !fListy[i]->ZmianyBezLicznikow()) break;
            miejsce[i] = fListy[i]->DolaczPuste(fSloty[i].Ile);
        }
    } catch (...) {
        // No room: the lists grown so far give their empty entries back.
        CofnijListy(od, i);
        throw;
    }
    if (i == doo) return true;
    CofnijListy(od, i);
    return false;
}

void TOdroczoneUzycia::CofnijListy(std::size_t od, std::size_t doo) {
    for (std::size_t i = od; i < doo; ++i)
        if (fSloty[i].Ile > 0) fListy[i]->UsunOstatnie(fSloty[i].Ile);
}

void TOdroczoneUzycia::WpiszUzycia(std::size_t od, std::size_t doo, std::vector<TWermatObj**>& miejsce) const {
    // The places a use goes to lie in as many lists as there are resources and variants,
    // too many to stay in the caches: each is asked for some uses ahead.
    constexpr std::size_t kWpisowNaprzod = 16;
    const auto tu = [od, doo](std::int32_t slot) {
        return static_cast<std::size_t>(slot) >= od && static_cast<std::size_t>(slot) < doo;
    };
    KazdyBufor([&](const std::vector<TWpis>& wpisy) {
        const std::size_t m = wpisy.size();
        for (std::size_t j = 0; j < m; ++j) {
            if (j + kWpisowNaprzod < m) {
                if (const TWpis& d = wpisy[j + kWpisowNaprzod]; tu(d.S)) {
                    __builtin_prefetch(miejsce[static_cast<std::size_t>(d.S)], 1);
                    __builtin_prefetch(miejsce[static_cast<std::size_t>(d.T)], 1);
                    __builtin_prefetch(miejsce[static_cast<std::size_t>(d.I)], 1);
                }
            }
            const TWpis& w = wpisy[j];
            if (!tu(w.S)) continue;
            *miejsce[static_cast<std::size_t>(w.S)]++ = w.Pozycja;
            *miejsce[static_cast<std::size_t>(w.T)]++ = w.Pozycja;
            *miejsce[static_cast<std::size_t>(w.I)]++ = w.Pozycja;
        }
    });
}

bool TOdroczoneUzycia::PolaczRownolegle(std::vector<TWermatObj**>& miejsce) {
    // Below this many uses a part is over before a kept thread has woken for it; and below
    // four uses an item of the fewest items that split (65 536: at 5 000 items of eight uses)
    // the whole link takes about what waking them costs.
    constexpr std::size_t kUzycNaCzesc = 16384;
    const std::size_t m = IleWpisow();
    if (m < 4 * static_cast<std::size_t>(std::max(NajmniejPozycjiWCzesciach(), 0))) return false;
    const int czesci = static_cast<int>(std::min<std::size_t>(watki::Rownolegle(), m / kUzycNaCzesc));
    if (czesci < 2) return false;
    // Parts of about equal work: growing a list (a miss on it and an allocation) costs about
    // as much as writing six entries.
    constexpr std::uint64_t kListaJakWpisow = 6;
    const std::size_t n = fSloty.size();
    std::uint64_t praca = 0;
    for (const TSlot& s : fSloty) praca += static_cast<std::uint64_t>(s.Ile) + kListaJakWpisow;
    // A part ends where a resource's slots begin: the three slots of a use (its resource's and
    // two of its variants') then lie in one part, which knows its uses by the first alone.
    std::vector<std::size_t> granice{0};
    std::uint64_t dotad = 0;
    const std::size_t srodkow = fPierwszy.size();
    for (std::size_t r = 0; r < srodkow && static_cast<int>(granice.size()) < czesci; ++r) {
        const auto od = static_cast<std::size_t>(fPierwszy[r]);
        const std::size_t doo = r + 1 < srodkow ? static_cast<std::size_t>(fPierwszy[r + 1]) : n;
        for (std::size_t i = od; i < doo; ++i) dotad += static_cast<std::uint64_t>(fSloty[i].Ile) + kListaJakWpisow;
        if (dotad * static_cast<std::uint64_t>(czesci) >= praca * granice.size()) granice.push_back(doo);
    }
    granice.resize(static_cast<std::size_t>(czesci) + 1, n);
    granice.back() = n;
    // Per part: 1 linked, 2 a list that counts its changes met (nothing left changed).
    std::vector<std::uint8_t> stan(static_cast<std::size_t>(czesci), 0);
    const auto cofnijPolaczone = [&] {
        for (int c = 0; c < czesci; ++c)
            if (stan[static_cast<std::size_t>(c)] == 1)
                CofnijListy(granice[static_cast<std::size_t>(c)], granice[static_cast<std::size_t>(c) + 1]);
    };
    bool rozlozone = false;
    try {
        rozlozone = watki::Rozloz(czesci, [&](int c) {
            // The lists' arrays in runs of the estimate being read (see Polacz).
            pula::TZakresBudowy budowa;
            pula::TTabliceWBiegach tablice;
            const std::size_t od = granice[static_cast<std::size_t>(c)], doo = granice[static_cast<std::size_t>(c) + 1];
            if (!RozszerzListy(od, doo, miejsce, true)) {
                stan[static_cast<std::size_t>(c)] = 2;
                return;
            }
            stan[static_cast<std::size_t>(c)] = 1;
            WpiszUzycia(od, doo, miejsce);
        });
    } catch (...) {
        // A part found no room (and gave its lists back): the others give theirs back too.
        cofnijPolaczone();
        throw;
    }
    if (!rozlozone) return false;
    if (std::find(stan.begin(), stan.end(), 2) == stan.end()) return true;
    cofnijPolaczone();
    return false;
}

TOdroczoneUzycia::TCzesc::TCzesc(std::int64_t bajtow) {
    // A buffer an earlier read's part filled, where this thread kept one.
    TZapasCzesci& zapas = ZapasCzesci();
    zapas.Wpisy.reserve(static_cast<std::size_t>(watki::Rownolegle()));
    zapas.Ile.reserve(static_cast<std::size_t>(watki::Rownolegle()));
    if (!zapas.Wpisy.empty()) {
        fWpisy.swap(zapas.Wpisy.back());
        zapas.Wpisy.pop_back();
    }
    if (!zapas.Ile.empty()) {
        fIle.swap(zapas.Ile.back());
        zapas.Ile.pop_back();
    }
    // As the whole read's buffer (see the constructor): a use's record takes 29 bytes or more.
    // Parts differ in size by a few per cent: a buffer made anew is made an eighth larger, so
    // that any kept one serves any part of the next read alike.
    const auto n = static_cast<std::size_t>(std::max<std::int64_t>(bajtow, 0) / 29);
    if (fWpisy.capacity() < n) fWpisy.reserve(n + n / 8);
}

TOdroczoneUzycia::TNaWatku::TNaWatku(TCzesc& czesc) noexcept : fPoprzednia(std::exchange(tCzesc, &czesc)) {}

TOdroczoneUzycia::TNaWatku::~TNaWatku() { tCzesc = fPoprzednia; }

void TOdroczoneUzycia::Dolacz(TCzesc& czesc) {
    // Taken where it lies and counted slot by slot in order: appending the buffer and
    // counting it use by use copied every use once more and waited on a slot for each.
    const std::size_t n = std::min(czesc.fIle.size(), fSloty.size());
    for (std::size_t i = 0; i < n; ++i) fSloty[i].Ile += czesc.fIle[i];
    if (!czesc.fWpisy.empty()) fDolaczone.push_back(std::move(czesc.fWpisy));
    czesc.fWpisy.clear();
    czesc.fIle.clear();
    // Room for it reserved when the part took its own (TCzesc): no growth here.
    if (std::vector<std::vector<std::int32_t>>& zapas = ZapasCzesci().Ile; zapas.size() < zapas.capacity())
        zapas.push_back(std::move(czesc.fIle));
}

void TOdroczoneUzycia::Porzuc(TCzesc& czesc) noexcept {
    Odlacz(czesc.fWpisy);
    czesc.fWpisy.clear();
    czesc.fIle.clear();
}

void TOdroczoneUzycia::Odlacz(const std::vector<TWpis>& wpisy) noexcept {
    for (const TWpis& w : wpisy) {
        TPozSrodek& u = *w.Uzycie;
        u.fSrodek = nullptr;
        u.fCenaT = nullptr;
        u.fCenaI = nullptr;
        u.fPokolenie = 0;
    }
}

void TOdroczoneUzycia::Polacz() {
    if (IleWpisow() == 0) return;
    // Every list grows once, by the count of its waiting uses, and each use is written
    // straight into its three places in reading order: a list keeps the order a use-by-use
    // link gives (existing entries, then reading order), with no buffer sorted by list and
    // no copy out of it. Nothing fails once the lists have grown. A large read splits this
    // by slots over the kept threads: each list is grown and written by one of them, in the
    // same order.
    // The lists grown here are the item lists of resources and price variants, grown once
    // each and never read when the whole estimate is freed: inside the read's build scope
    // their arrays lie in its runs and go back untouched.
    std::vector<TWermatObj**> miejsce(fSloty.size(), nullptr);
    if (!PolaczRownolegle(miejsce)) {
        pula::TTabliceWBiegach tablice;
        RozszerzListy(0, fSloty.size(), miejsce, false);
        WpiszUzycia(0, fSloty.size(), miejsce);
    }
    // The links are new, but the resources, the variants and their numbers are as they
    // were numbered for this read: the numbers the uses took stay valid.
    ++fKosztorys.fZmianyPowiazan;
    for (TSlot& s : fSloty) s.Ile = 0;
    fWpisy.clear();
    OddajDolaczone();
}

}  // namespace lurax
