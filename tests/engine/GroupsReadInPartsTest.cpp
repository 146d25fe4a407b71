// A large estimate's groups read in parts on the kept threads give the estimate a read on one
// thread gives: the same objects, calculation, stored bytes, resource item lists in the same
// order, the same overhead sets, and the same change counts; damage anywhere in the records,
// or overhead and per-item text blocks cut short, give the one-thread read's message or, read
// tolerantly, what it kept.
#include "ContainerFixture.h"
#include "ZrzutPrzeliczenia.h"

#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Grupy_Naprzod.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Watki.h"
#include "support/TempDir.h"

#include "core/BlkStream.h"
#include "core/BufStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace lurax;
using namespace lurax::testing;

namespace {

// Bytes written as for a file (no display flags), to be read back from a file.
class TZapisDoPliku : public TMemoryStream {
public:
    TStreamKind Kind() const override { return TStreamKind::FileInMemory; }
};

// Each resource's and variant's item list, by the items' places: the order the uses' link
// leaves them in.
std::string ListySrodkow(TWermat2& k) {
    std::map<const TWermatObj*, std::string> miejsca;
    for (int g = 1; g <= k.Grupy().GetCount(); ++g) {
        const TPozycje& pozycje = k.Grupy().Grupa(g)->Pozycje();
        for (int i = 1; i <= pozycje.GetCount(); ++i)
            miejsca[pozycje.GetItem(i)] = std::to_string(g) + "." + std::to_string(i) + " ";
    }
    std::string out;
    const auto lista = [&](const TPozycjeRO& l) {
        for (int i = 1; i <= l.GetCount(); ++i) out += miejsca[l.GetItem(i)];
        out += "|";
    };
    for (int s = 1; s <= k.Srodki().GetCount(); ++s) {
        TSrodek& srodek = *k.Srodki().Srodek(s);
        lista(srodek.Pozycje());
        for (int j = 1; j <= srodek.CenyT().GetCount(); ++j) lista(srodek.CenyT().GetItem(j)->Pozycje());
        for (int j = 1; j <= srodek.CenyI().GetCount(); ++j) lista(srodek.CenyI().GetItem(j)->Pozycje());
        out += "\n";
    }
    return out;
}

// What a read left: its error, or the estimate as the checks see it.
std::string Odczyt(TMemoryStream& zrodlo, bool tolerancyjnie = false,
                   const std::function<void(TWermat2&)>& przygotuj = {}) {
    auto k = std::make_unique<TWermat2>("");
    k->CzytanieTolerancyjne = tolerancyjnie;
    if (przygotuj) przygotuj(*k);
    const std::uint64_t struktura = k->LicznikStruktury();
    const std::uint64_t pozaGrupami = k->ZmianyPozaGrupamiKopii();
    try {
        Wczytaj(*k, zrodlo);
    } catch (const std::exception& e) {
        return std::string("error: ") + e.what();
    }
    std::string out = std::string(k->Uszkodzony ? "damaged, " : "") + "structure +" +
                      std::to_string(k->LicznikStruktury() - struktura) + ", outside groups +" +
                      std::to_string(k->ZmianyPozaGrupamiKopii() - pozaGrupami) + "\n";
    out += ListySrodkow(*k);
    TMemoryStream zapis;
    Zapisz(*k, zapis);
    out += Bajty(zapis);
    out += Drzewo(*k);
    out += ZrzutPrzeliczenia(*k);
    return out;
}

// Where two results part, for the failure's message.
std::string PierwszaRoznica(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    const std::size_t od = i < 80 ? 0 : i - 80;
    return "at " + std::to_string(i) + ": ..." + a.substr(od, 160) + "\n  against ..." + b.substr(od, 160);
}

// The same read with the kept threads held by another caller: on one thread.
std::string OdczytNaJednymWatku(TMemoryStream& zrodlo, bool tolerancyjnie = false) {
    std::string wynik;
    EXPECT_TRUE(watki::Rozloz(2, [&](int c) {
        if (c == 0) wynik = Odczyt(zrodlo, tolerancyjnie);
    }));
    return wynik;
}

// Where block `blok` keeps its end (right after its tag and number), that end, and the
// length of its contents.
std::tuple<std::size_t, std::int32_t, std::int64_t> KoniecBloku(const std::string& bajty, std::uint16_t blok) {
    const std::string tag = std::string(kBlkTag) + static_cast<char>(blok & 0xFF) + static_cast<char>(blok >> 8);
    const std::size_t pole = bajty.find(tag);
    if (pole == std::string::npos) return {0, 0, 0};
    std::int32_t koniec;
    std::memcpy(&koniec, bajty.data() + pole + tag.size(), sizeof koniec);
    const std::int64_t dlugosc = koniec - static_cast<std::int64_t>(pole + tag.size() + sizeof koniec);
    return {pole + tag.size(), koniec, dlugosc};
}

// A damaged container read strictly and tolerantly, in parts and on one thread: the same
// message, or the same estimate kept.
void OdczytyJakJednego(TMemoryStream& m, int blok, int procent) {
    for (const bool tolerancyjnie : {false, true}) {
        const std::string jeden = OdczytNaJednymWatku(m, tolerancyjnie);
        EXPECT_EQ(jeden.rfind(tolerancyjnie ? "damaged" : "error", 0), 0u) << blok << " " << procent;
        const std::string dwa = Odczyt(m, tolerancyjnie);
        EXPECT_TRUE(dwa == jeden) << blok << " " << procent << " " << PierwszaRoznica(dwa, jeden);
    }
}

class GroupsReadInParts : public ::testing::Test {
protected:
    void SetUp() override {
        if (watki::Rownolegle() < 2) GTEST_SKIP() << "no threads to split over";
        // About 2 MB of group records in 40 groups, a top group and two subgroups each.
        kosztorys = KosztorysDoZrzutu(TWermat2::kTradycyjny, 1, 5000, 40);
        // Some items and groups with overhead sets of their own, each with rates of its own,
        // so that a set read from another's place shows in every part.
        int kolejny = 0;
        for (int g = 1; g <= kosztorys->Grupy().GetCount(); ++g) {
            TGrupa& grupa = *kosztorys->Grupy().Grupa(g);
            if (g % 4 == 1) grupa.getNarzuty(TPozycja::kNarzutyKoT).setStawkaOdM(0.02f * static_cast<float>(g));
            for (int i = 1; i <= grupa.Pozycje().GetCount(); ++i) {
                if (++kolejny % 3) continue;
                const float stawka = 0.001f * static_cast<float>(kolejny % 997 + 1);
                TPozycja& p = *grupa.Pozycje().GetItem(i);
                p.getNarzuty(kolejny % 9 == 0 ? TPozycja::kNarzutyKoI : TPozycja::kNarzutyZyskT).setStawkaOdR(stawka);
                if (kolejny % 2) p.getNarzuty(TPozycja::kNarzutyKoT).setStawkaOdS(stawka);
            }
        }
        // The per-item texts, of lengths that differ, on some items and not on others: a
        // text read from another item's place shows.
        kolejny = 0;
        for (int g = 1; g <= kosztorys->Grupy().GetCount(); ++g) {
            const TPozycje& pozycje = kosztorys->Grupy().Grupa(g)->Pozycje();
            for (int i = 1; i <= pozycje.GetCount(); ++i) {
                TPozycja& p = *pozycje.GetItem(i);
                const std::string n = std::to_string(++kolejny);
                if (kolejny % 3) p.setNumSpec("ST-" + n);
                if (kolejny % 5 == 0) p.setNazwaJM("jm " + n);
                if (kolejny % 7 == 0) p.setSymbol2("S2-" + std::string(static_cast<std::size_t>(kolejny % 300), 'x'));
            }
        }
    }
    StalyCzas czas;
    // 5 000 items: the per-item blocks and the uses' link split as a large estimate's do.
    TNajmniejPozycjiWCzesciach podzial{4096};
    std::unique_ptr<TWermat2> kosztorys;
};

TEST_F(GroupsReadInParts, GiveWhatOneThreadGives) {
    // From memory (with the display flags) and from a file read whole into memory (without).
    TMemoryStream zFlagami;
    Zapisz(*kosztorys, zFlagami);
    TZapisDoPliku doPliku;
    Zapisz(*kosztorys, doPliku);
    const test::TempDir katalog;
    TPlikWPamieci plik(katalog.Write("kosztorys.lur", Bajty(doPliku)));
    for (TMemoryStream* s : {static_cast<TMemoryStream*>(&zFlagami), static_cast<TMemoryStream*>(&plik)}) {
        const std::string jeden = OdczytNaJednymWatku(*s);
        ASSERT_EQ(jeden.rfind("error", 0), std::string::npos) << jeden.substr(0, 200);
        const std::string dwa = Odczyt(*s);
        EXPECT_TRUE(dwa == jeden) << "kind " << static_cast<int>(s->Kind()) << " " << PierwszaRoznica(dwa, jeden);
    }
}

TEST_F(GroupsReadInParts, DamageAnywhereGivesTheOneThreadMessage) {
    TMemoryStream m;
    Zapisz(*kosztorys, m);
    const std::string dobre = Bajty(m);
    // Where the items' and the uses' records lie, from the first group's to the last's.
    const auto miejsca = [&](const std::string& tag) {
        std::vector<std::size_t> w;
        for (std::size_t p = dobre.find(tag); p != std::string::npos; p = dobre.find(tag, p + 1)) w.push_back(p);
        return w;
    };
    const std::vector<std::size_t> pozycje = miejsca("$POZ$"), uzycia = miejsca("*PSR*");
    const std::vector<std::size_t> srodki = miejsca("$SR$"), warianty = miejsca("#CI#");
    ASSERT_GT(pozycje.size(), 1000u);
    ASSERT_GT(uzycia.size(), 1000u);
    ASSERT_GT(srodki.size(), 50u);
    ASSERT_GE(warianty.size(), srodki.size());
    const auto ktory = [](const std::vector<std::size_t>& w, int procent) { return w[w.size() * procent / 100]; };
    struct Uszkodzenie {
        const char* opis;
        std::size_t gdzie;
        std::string bajty;
    };
    const char dalekoPoza[4] = {'\xff', '\xff', '\xff', '\x7f'};
    std::vector<Uszkodzenie> uszkodzenia;
    for (int procent : {3, 30, 55, 80, 99}) {
        // An item's tag; a use naming a resource that is not there (the record after the
        // tag and the flags byte).
        uszkodzenia.push_back({"item tag", ktory(pozycje, procent) + 1, "X"});
        uszkodzenia.push_back({"use's resource", ktory(uzycia, procent) + 6, std::string(dalekoPoza, 4)});
    }
    // The resources before the groups, read beside the pass that finds the groups' starts:
    // a resource's tag, and a count of variants far past the bytes (after the list's tag and
    // the flags byte).
    uszkodzenia.push_back({"resource tag", ktory(srodki, 50) + 1, "X"});
    uszkodzenia.push_back({"variants' count", ktory(warianty, 70) + 6, std::string(dalekoPoza, 4)});
    // A use naming a variant that is not there, in two parts at once.
    uszkodzenia.push_back({"use's variant", ktory(uzycia, 40) + 10, std::string(dalekoPoza, 4)});
    uszkodzenia.push_back({"use's variant", ktory(uzycia, 90) + 10, std::string(dalekoPoza, 4)});
    std::string zle = dobre;
    for (const Uszkodzenie& u : uszkodzenia) {
        std::string jedno = dobre;
        jedno.replace(u.gdzie, u.bajty.size(), u.bajty);
        zle.replace(u.gdzie, u.bajty.size(), u.bajty);
        for (const std::string* b : {&jedno, &zle}) {
            UstawBajty(m, *b);
            const std::string jeden = OdczytNaJednymWatku(m);
            EXPECT_EQ(jeden.rfind("error", 0), 0u) << u.opis << " at " << u.gdzie;
            EXPECT_EQ(Odczyt(m), jeden) << u.opis << " at " << u.gdzie;
        }
    }
    // The records cut short in the last part.
    UstawBajty(m, dobre.substr(0, ktory(pozycje, 90)));
    const std::string jeden = OdczytNaJednymWatku(m);
    EXPECT_EQ(jeden.rfind("error", 0), 0u);
    EXPECT_EQ(Odczyt(m), jeden);
}

TEST_F(GroupsReadInParts, OverheadBlocksCutShortGiveWhatOneThreadGives) {
    TMemoryStream m;
    Zapisz(*kosztorys, m);
    const std::string dobre = Bajty(m);
    for (const std::uint16_t blok : {104, 106}) {
        const auto [pole, koniec, dlugosc] = KoniecBloku(dobre, blok);
        ASSERT_GT(dlugosc, 5000 * 21) << blok;
        // The block ends early (inside a set, and on a set's bound) in the first, a middle
        // and the last part: the sets after the end are missing, the next block is damage.
        for (const auto& [procent, reszta] : {std::pair{2, 11}, {45, 0}, {97, 11}}) {
            const std::int32_t krotszy =
                koniec - static_cast<std::int32_t>(dlugosc * (100 - procent) / 100 / 21 * 21 + reszta);
            std::string zle = dobre;
            std::memcpy(zle.data() + pole, &krotszy, sizeof krotszy);
            UstawBajty(m, zle);
            OdczytyJakJednego(m, blok, procent);
        }
    }
}

TEST_F(GroupsReadInParts, TextBlocksCutShortGiveWhatOneThreadGives) {
    TMemoryStream m;
    Zapisz(*kosztorys, m);
    const std::string dobre = Bajty(m);
    // Second symbols, technical-conditions numbers with their prefix, own unit names.
    for (const std::uint16_t blok : {304, 307, 309}) {
        const auto [pole, koniec, dlugosc] = KoniecBloku(dobre, blok);
        ASSERT_GT(dlugosc, 5000) << blok;
        // The block ends early, inside a text or on a text's bound, in the first, a middle
        // and the last part: the texts after the end are missing, the next block is damage.
        for (const int procent : {2, 45, 97}) {
            for (const int wiecej : {0, 1}) {
                const auto krotszy = static_cast<std::int32_t>(koniec - dlugosc * (100 - procent) / 100 - wiecej);
                std::string zle = dobre;
                std::memcpy(zle.data() + pole, &krotszy, sizeof krotszy);
                UstawBajty(m, zle);
                OdczytyJakJednego(m, blok, procent);
            }
        }
    }
}

// A read whose thread works alone only for now (a build nobody waits for yet) reads the groups
// left in parts once it no longer does, and gives what one thread gives. Let go after the first
// group and after a quarter of them the rest is read in parts (no progress call sees the
// groups grow one by one after that); near the end too few bytes are left and it goes on alone.
TEST_F(GroupsReadInParts, AReadAloneForNowSplitsTheGroupsLeftOnceLetGo) {
    TMemoryStream m;
    Zapisz(*kosztorys, m);
    const std::string jeden = OdczytNaJednymWatku(m);
    const int n = kosztorys->Grupy().GetCount();
    ASSERT_GE(n, 40);
    for (const auto& przypadek : {std::pair{1, true}, {n / 4, true}, {n - 3, false}}) {
        // Named, not bound: a structured binding cannot be captured by every compiler built with.
        const int po = przypadek.first;
        const bool wCzesciach = przypadek.second;
        std::atomic<bool> sam{true};
        std::vector<int> widziane;  // the groups read at each progress call from the release on
        std::string dwa;
        {
            const watki::TSam naRazie([&] { return sam.load(); });
            dwa = Odczyt(m, false, [&](TWermat2& k) {
                k.OnProgress = [&](TWermat2& w, int) {
                    const int ile = w.Grupy().GetCount();
                    if (ile == po && sam) sam = false;
                    if (!sam) widziane.push_back(ile);
                };
            });
        }
        ASSERT_FALSE(sam) << po;
        EXPECT_TRUE(dwa == jeden) << po << " " << PierwszaRoznica(dwa, jeden);
        const bool poJednej =
            std::any_of(widziane.begin(), widziane.end(), [&](int ile) { return ile > po + 1 && ile < n; });
        EXPECT_EQ(poJednej, !wCzesciach) << po;
    }
}

}  // namespace
