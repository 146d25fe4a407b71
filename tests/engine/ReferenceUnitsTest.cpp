/*
 * Checks TJednOdnies through a miniature owner tree: its nodes answer questions about parent,
 * children and lookup by number, so a change made on one node travels down to the groups that
 * inherit from it. Two tests then add, promote and remove additional units on a single node. The
 * last two go through a memory stream, one writing blocks and reading them into a second tree, the
 * other feeding in damaged bytes. A group has to exist before a block naming it is read, because
 * the lookup creates nothing.
 */
#include "engine/Wermat2_Obiekty_JednOdnies.h"

#include "core/BlkStream.h"
#include "core/Classes.h"
#include "engine/Wermat2_Ext.h"

#include <gtest/gtest.h>

#include <memory>

using namespace lurax;

namespace {

// A small estimate: the estimate's units, groups numbered from 1 with their parents.
struct KosztorysJednostek;

// Reaches the rest of the tree through k, so the methods that follow it are defined below, once
// that type is complete.
struct Wezel : IJednOdniesWlasciciel {
    KosztorysJednostek* k = nullptr;
    int nr = 0;      // 0 the estimate
    int rodzic = 0;  // parent group, 0 for a top group
    std::unique_ptr<TJednOdnies> jedn;

    bool JestKosztorysem() const override { return nr == 0; }
    int NrWlasciciela() const override { return nr; }
    TJednOdnies* JednOdniesNadrzedne() override;
    std::vector<TJednOdnies*> JednOdniesPodrzedne() override;
    void Powiadom(TWermatObj&, int rodzaj, std::uint32_t maska) override;
    TJednOdnies* JednOdniesNr(int n) override;
};

// Must stay where it was built: the nodes hold its raw address, and each TJednOdnies is built on a
// reference to its node. Groups sit behind pointers so that a growing vector does not move them.
struct KosztorysJednostek {
    Wezel glowny;
    std::vector<std::unique_ptr<Wezel>> grupy;
    int powiadomienia = 0;

    // The back pointer is set before the units are made, so the node can already answer whatever
    // they ask it.
    KosztorysJednostek() {
        glowny.k = this;
        glowny.jedn = std::make_unique<TJednOdnies>(glowny);
    }
    // The parent must exist already, as its number is used as an index. The node joins the list
    // before its units are made, which leaves a moment when its jedn is null. Numbers are one
    // above the index: the first group gets 1 and sits at grupy[0].
    TJednOdnies& Grupa(int rodzic) {
        auto w = std::make_unique<Wezel>();
        w->k = this;
        w->nr = static_cast<int>(grupy.size()) + 1;
        w->rodzic = rodzic;
        grupy.push_back(std::move(w));
        grupy.back()->jedn = std::make_unique<TJednOdnies>(*grupy.back());
        return *grupy.back()->jedn;
    }
    // No range check: nr runs from 0 to the number of groups.
    TJednOdnies& J(int nr) { return nr == 0 ? *glowny.jedn : *grupy[nr - 1]->jedn; }
};

TJednOdnies* Wezel::JednOdniesNadrzedne() {
    if (nr == 0) return nullptr;
    return rodzic == 0 ? k->glowny.jedn.get() : k->grupy[rodzic - 1]->jedn.get();
}

// Direct children only; deeper levels are reached by asking the children in turn. For the
// estimate, nr 0 matches the top groups. The null check passes over a group whose units are still
// being made.
std::vector<TJednOdnies*> Wezel::JednOdniesPodrzedne() {
    std::vector<TJednOdnies*> out;
    for (auto& g : k->grupy)
        if (g->rodzic == nr && g->jedn) out.push_back(g->jedn.get());
    return out;
}

// The counter belongs to the whole tree, so a test can tell how many notifications one change set
// off, whichever nodes they reached.
void Wezel::Powiadom(TWermatObj&, int rodzaj, std::uint32_t maska) {
    EXPECT_EQ(rodzaj, 6);
    EXPECT_EQ(maska, 510u);
    ++k->powiadomienia;
}

// A number past the last group gives null instead of an error here; the reader has to turn that
// into a refusal.
TJednOdnies* Wezel::JednOdniesNr(int n) {
    if (n <= 0) return k->glowny.jedn.get();
    return n <= static_cast<int>(k->grupy.size()) ? k->grupy[n - 1]->jedn.get() : nullptr;
}

// Anything not derived from Exception passes through and fails the calling test.
std::string KomunikatJednostek(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "no error";
}

}  // namespace

TEST(JednOdnies, InheritedUnitsFollowTheEstimateUntilAGroupGetsItsOwn) {
    KosztorysJednostek k;
    k.J(0).setSJM("050");
    k.J(0).setIlosc(120);
    TJednOdnies& g1 = k.Grupa(0);
    TJednOdnies& g2 = k.Grupa(1);  // a subgroup of group 1
    EXPECT_FALSE(k.J(0).Domyslne());
    EXPECT_TRUE(g1.Domyslne());
    EXPECT_EQ(g2.SJM(), "050");
    EXPECT_EQ(g2.Ilosc(), 120);

    // The setup above has sent notifications of its own, so counting starts afresh here.
    k.powiadomienia = 0;
    k.J(0).setIlosc(150);
    EXPECT_EQ(g1.Ilosc(), 150);
    EXPECT_EQ(g2.Ilosc(), 150);  // handed down level by level
    EXPECT_TRUE(g2.Domyslne());
    // One change, three nodes: the estimate, group 1 and its subgroup.
    EXPECT_EQ(k.powiadomienia, 3);

    // Setting a unit directly is what ends the inheriting; no separate call is needed.
    g1.setSJM("060");
    EXPECT_FALSE(g1.Domyslne());
    EXPECT_EQ(g2.SJM(), "060");  // the subgroup follows its own parent
    k.J(0).setSJM("040");
    EXPECT_EQ(g1.SJM(), "060");
    EXPECT_EQ(g1.getNazwaJM(), "m\xB3");

    g1.setDomyslne(true);  // back to inheriting: copies the estimate's units at once
    EXPECT_EQ(g1.SJM(), "040");
    EXPECT_EQ(g2.SJM(), "040");
    EXPECT_TRUE(g1.Domyslne());
}

TEST(JednOdnies, IndicatorsAndAdditionalUnits) {
    KosztorysJednostek k;
    TJednOdnies& j = k.J(0);
    j.setSJM("050");
    j.setIlosc(200);
    j.DodajJednostke(1);
    j.setSJMx(1, "060");
    j.setIloscx(1, 0);
    j.DodajJednostke(2);
    j.setSJMx(2, "040");
    j.setIloscx(2, 40);
    j.setWartosc(1000);
    // 1000 / 200 = 5 for the main unit, which is also index 0; the metre below gives 1000 / 40 =
    // 25.
    EXPECT_EQ(j.Wskaznik(), 5);
    EXPECT_EQ(j.getWskaznikx(0), 5);
    EXPECT_EQ(j.getWskaznikx(1), 0);  // zero quantity
    EXPECT_EQ(j.getWskaznikx(2), 25);
    EXPECT_EQ(j.getNazwaJMx(2), "metr");
    EXPECT_EQ(KomunikatJednostek([&] { j.getSJMx(3); }), "TJednOdnies - indeks spoza zakresu (3/2)");
    EXPECT_EQ(KomunikatJednostek([&] { j.setIloscx(-1, 1); }), "TJednOdnies - indeks spoza zakresu (-1/2)");
    // With two additional units in the list, place 4 would leave a gap.
    EXPECT_THROW(j.DodajJednostke(4), EWermatError);

    j.UstawGlowna(2);  // metre becomes the main unit, m² the first additional one
    EXPECT_EQ(j.SJM(), "040");
    EXPECT_EQ(j.Ilosc(), 40);
    ASSERT_EQ(j.GetCount(), 2);
    EXPECT_EQ(j.getSJMx(1), "050");
    EXPECT_EQ(j.getIloscx(1), 200);
    // Pushed from place 1 to 2 by the old main unit entering ahead of it.
    EXPECT_EQ(j.getSJMx(2), "060");

    j.UsunJednostke(0);  // the first additional unit takes the main unit's place
    EXPECT_EQ(j.SJM(), "050");
    EXPECT_EQ(j.GetCount(), 1);
    j.UsunJednostke(1);
    EXPECT_EQ(j.GetCount(), 0);
    j.UsunJednostke(0);  // no additional units: the main one is emptied
    EXPECT_EQ(j.SJM(), "");
    EXPECT_EQ(j.Ilosc(), 0);

    j.setSJM("050");
    j.DodajJednostke(1);
    j.setSJMx(1, "060");
    j.setSJM("");  // an empty main code drops the additional units
    EXPECT_EQ(j.GetCount(), 0);
}

TEST(JednOdnies, PromotingAUnitWithoutCodeKeepsTheOthers) {
    KosztorysJednostek k;
    TJednOdnies& j = k.J(0);
    j.setSJM("050");
    j.setIlosc(10);
    j.DodajJednostke(1);  // never given a code
    j.DodajJednostke(2);
    j.setSJMx(2, "040");
    j.setIloscx(2, 4);

    // The unit without a code moves up into the main place. Unlike setting an empty main code,
    // this keeps the metre, which slides from place 2 to 1.
    j.UsunJednostke(0);
    EXPECT_EQ(j.SJM(), "");
    EXPECT_EQ(j.Ilosc(), 0);
    ASSERT_EQ(j.GetCount(), 1);
    EXPECT_EQ(j.getSJMx(1), "040");
    EXPECT_EQ(j.getIloscx(1), 4);

    j.setSJM("060");
    j.DodajJednostke(1);
    j.UstawGlowna(1);  // the empty unit made the main one: m³ and metre stay
    EXPECT_EQ(j.SJM(), "");
    ASSERT_EQ(j.GetCount(), 2);
    EXPECT_EQ(j.getSJMx(1), "060");
    EXPECT_EQ(j.getSJMx(2), "040");
}

TEST(JednOdnies, StoredBlocksOfOwnUnitsOnly) {
    KosztorysJednostek k;
    k.J(0).setSJM("050");
    k.J(0).setIlosc(100);
    k.J(0).DodajJednostke(1);
    k.J(0).setSJMx(1, "060");
    k.J(0).setIloscx(1, 300);
    TJednOdnies& g1 = k.Grupa(0);
    TJednOdnies& g2 = k.Grupa(0);
    g2.setSJM("040");
    g2.setIlosc(12.5L);

    TMemoryStream s;
    k.J(0).Zapisz(s);
    const auto poEstymacie = s.Size();
    g1.Zapisz(s);  // inherited: nothing written
    EXPECT_EQ(s.Size(), poEstymacie);
    g2.Zapisz(s);
    // Closes the run: BlkReadBlocks is given the same id 2, and the callback sees just the two
    // unit blocks before it.
    BlkWriteBlock(s, 2, 0);

    KosztorysJednostek odczytany;
    // Both groups are made first, since a block carries a group's number but does not create the
    // group.
    odczytany.Grupa(0);
    odczytany.Grupa(0);
    s.SetPosition(0);
    int bloki = 0;
    EXPECT_TRUE(BlkReadBlocks(s, 2, [&](uint16_t id, int32_t) {
        EXPECT_EQ(id, 122);
        ++bloki;
        // Any node can serve as the entry point; the owner of the block is looked up through it by
        // number.
        TJednOdnies::Wczytaj(s, odczytany.glowny);
    }));
    EXPECT_EQ(bloki, 2);
    EXPECT_EQ(odczytany.J(0).SJM(), "050");
    EXPECT_EQ(odczytany.J(0).Ilosc(), 100);
    ASSERT_EQ(odczytany.J(0).GetCount(), 1);
    EXPECT_EQ(odczytany.J(0).getIloscx(1), 300);
    // Group 1 wrote no block, so it still inherits after reading.
    EXPECT_TRUE(odczytany.J(1).Domyslne());
    EXPECT_FALSE(odczytany.J(2).Domyslne());
    EXPECT_EQ(odczytany.J(2).SJM(), "040");
    EXPECT_EQ(odczytany.J(2).Ilosc(), 12.5L);
}

TEST(JednOdnies, DamagedBlocksAreRefused) {
    KosztorysJednostek k;
    TMemoryStream s;  // a group that the estimate does not have
    BlkWriteByte(s, 2);
    // Group 7 in a tree without groups: the lookup returns null.
    BlkWriteInt(s, 7);
    BlkWriteStr(s, "040");
    BlkWriteExtended(s, 1);
    s.SetPosition(0);
    EXPECT_THROW(TJednOdnies::Wczytaj(s, k.glowny), EWermatReadError);

    TMemoryStream d;  // a count of additional units far beyond the bytes left
    BlkWriteByte(d, 2);
    // Number 0 finds the estimate, so reading gets as far as the count.
    BlkWriteInt(d, 0);
    BlkWriteStr(d, "040");
    BlkWriteExtended(d, 1);
    BlkWriteInt(d, 100000000);
    d.SetPosition(0);
    EXPECT_THROW(TJednOdnies::Wczytaj(d, k.glowny), EReadError);
}
