// Scaffolding: the working time of links, the scaffolding item's quantity from its list,
// the loop guard, removed items, copies into another estimate and the stored block.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"

#include "core/BlkStream.h"
#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "support/ExpectKw.h"

#include <gtest/gtest.h>

using namespace lurax;

namespace {

// Replaces the engine's calculation hook for a test's lifetime.
struct Hak {
    // The initializer saves the current hook before the constructor body replaces it, and the
    // destructor puts it back. Hooks therefore nest, provided they are destroyed in reverse order:
    // a test's own Hak, declared after BudowaRusztu, hands back the empty hook and not the
    // engine's.
    std::function<void(TPozycja&)> poprzedni = PrzeliczeniePozycji;
    explicit Hak(std::function<void(TPozycja&)> f) { PrzeliczeniePozycji = std::move(f); }
    ~Hak() { PrzeliczeniePozycji = std::move(poprzedni); }
};

// The linked item's hours are set by hand here, so the item calculation is kept away.
struct BudowaRusztu {
    // Declared before the estimate, so the empty hook is in place before any item exists and stays
    // until the estimate is destroyed.
    Hak bezLiczenia{[](TPozycja&) {}};
    TWermat2 k;
    TGrupa* g = nullptr;
    TPozycja* robota = nullptr;
    TPozycja* ruszt = nullptr;
    // Builds one group in a fixed order that tests rely on: the labour item is number 1 and the
    // scaffolding item number 2, counted from 1. The hours belong to the labour item's whole
    // quantity of 10.
    explicit BudowaRusztu(Extended godziny = 120) {
        g = k.Grupy().DodajNowa();
        g->setSymbol("1");
        robota = Nowa(kTypNorma, "050");
        robota->UstawIlosc("050", true, 10);
        robota->WartosciPoz().IloscRoboczogodzin = godziny;
        ruszt = Nowa(kTypSprzet, "050");
        // This type and symbol make the item count as scaffolding; the tests then take its list
        // from Rusztowanie().
        ruszt->setTypSymbol('Z', "4801-01");
    }
    TPozycja* Nowa(std::uint8_t typ, const std::string& jm) {
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setTyp(typ);
        p->setSJMnor(jm);
        p->setSJM(jm);
        return p;
    }
    TRusztPozycja* Link(TPozycja* p, Single sklad, Single wsp) {
        auto* r = ruszt->Rusztowanie()->Add(new TRusztPozycja(*p));
        r->SkladZespolu = sklad;
        r->WspPrzestoju = wsp;
        return r;
    }
};

// Time is the linked hours divided by crew times coefficient: 120 / (4 × 1.5) = 20. An own
// quantity takes its share of the hours, so 5 of 10 gives 10.
TEST(Scaffolding, WorkingTimeOfALink) {
    BudowaRusztu b;
    ASSERT_TRUE(b.ruszt->JestRusztowaniem());
    int liczenia = 0;
    Hak hak([&](TPozycja& p) {
        ++liczenia;
        EXPECT_EQ(&p, b.robota);
    });
    TRusztPozycja* r = b.Link(b.robota, 4, 1.5f);
    EXPECT_KW(r->getCzasPracy(), 20);
    // Asking for the time runs the calculation hook once, on the linked item and not on the
    // scaffolding.
    EXPECT_EQ(liczenia, 1);
    r->setIlosc(5);
    EXPECT_TRUE(r->MaIloscWlasna());
    EXPECT_KW(r->getCzasPracy(), 10);
    EXPECT_KW(r->getIlosc(), 5);
    // The whole quantity, or more, counts as the whole.
    for (Extended x : {10.0L, 12.0L}) {
        // 12 exceeds the item's 10, so the link drops its own quantity and reports 10 again.
        r->setIlosc(x);
        EXPECT_FALSE(r->MaIloscWlasna()) << static_cast<double>(x);
        EXPECT_KW(r->getIlosc(), 10);
    }
    // No crew or no coefficient: no time, and no division by zero.
    r->SkladZespolu = 0;
    EXPECT_KW(r->getCzasPracy(), 0);
    r->SkladZespolu = 4;
    r->WspPrzestoju = 0;
    EXPECT_KW(r->getCzasPracy(), 0);
}

TEST(Scaffolding, ListSetsTheQuantityInAutomaticMode) {
    BudowaRusztu b(12.3456L);
    TRusztLista& l = *b.ruszt->Rusztowanie();
    b.Link(b.robota, 1, 1);
    l.setIloscNor(2);
    l.Policz();
    // 12.3456 is rounded to 12.346 before it is multiplied by the scaffold size 2, giving 24.692;
    // the unrounded product would be 24.691.
    EXPECT_KW(l.CzasPracy, 12.346L);
    EXPECT_KW(l.Ilosc, 24.692L);
    EXPECT_KW(b.ruszt->Ilosc(), 24.692L);
    EXPECT_KW(b.ruszt->IloscNor(), 24.692L);
    // The new quantity leaves the scaffolding item marked as not calculated, so its values are due
    // for another calculation.
    EXPECT_FALSE(b.ruszt->fPoliczona);

    // Times are rounded per link before they are summed.
    BudowaRusztu c(0.0004L);
    // Each 0.0004 rounds to 0, so the sum is 0; adding first would give 0.0012, which rounds to
    // 0.001.
    for (int i = 0; i < 3; ++i) c.Link(c.robota, 1, 1);
    c.ruszt->Rusztowanie()->Policz();
    EXPECT_KW(c.ruszt->Rusztowanie()->CzasPracy, 0);

    // A quantity set by hand ends the automatic mode.
    b.ruszt->UstawIlosc("050", true, 3);
    EXPECT_FALSE(l.Automatyczna);
    l.Policz();
    EXPECT_KW(b.ruszt->Ilosc(), 3);
}

TEST(Scaffolding, ScaffoldSizeFromALinkedNormItem) {
    BudowaRusztu b;
    TRusztLista& l = *b.ruszt->Rusztowanie();
    TPozycja* n = b.Nowa(kTypNorma, "055");
    n->UstawIlosc("055", true, 3);
    // While the norm item is linked, unit and size are read from it. Setting the size it already
    // has keeps the link; setting a different unit cuts it, and the size 3 remains as the list's
    // own value.
    l.setPozycjaNor(n);
    EXPECT_EQ(l.getSJM(), "055");
    EXPECT_KW(l.getIloscNor(), 3);
    l.setIloscNor(3);
    EXPECT_EQ(l.PozycjaNor(), n);
    l.setSJM("050");
    EXPECT_EQ(l.PozycjaNor(), nullptr);
    EXPECT_EQ(l.getSJM(), "050");
    EXPECT_KW(l.getIloscNor(), 3);
}

TEST(Scaffolding, LinkToScaffoldingIsALoop) {
    BudowaRusztu b;
    TPozycja* drugie = b.Nowa(kTypSprzet, "050");
    drugie->setTypSymbol('Z', "4801-02");
    b.ruszt->UstawIlosc("050", true, 7);
    // Setting the quantity by hand has just ended the automatic mode, so it is switched back on;
    // otherwise Policz would keep the 7 without proving anything about the loop.
    b.ruszt->Rusztowanie()->Automatyczna = true;
    b.Link(b.robota, 4, 1.5f);
    b.Link(drugie, 1, 1);
    bool liczono = false;
    Hak hak([&](TPozycja&) { liczono = true; });
    std::string komunikat;
    // Policz hands the error to this handler instead of throwing it, and the old quantity
    // survives. The handler holds references to locals, so it is cleared right after the call.
    ObslugaWyjatkow = [&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const EWermatError& w) {
            komunikat = w.Message();
        }
    };
    b.ruszt->Rusztowanie()->Policz();
    ObslugaWyjatkow = nullptr;
    EXPECT_EQ(komunikat, "TRusztPozycja - Zapętlenie przy liczeniu czasu pracy rusztowań !"_cp);
    EXPECT_KW(b.ruszt->Ilosc(), 7);
    // The loop is found before the linked item is calculated.
    liczono = false;
    // Asked directly, the link throws to its caller.
    EXPECT_THROW(b.ruszt->Rusztowanie()->GetItem(2)->getRoboczogodziny(), EWermatError);
    EXPECT_FALSE(liczono);
}

TEST(Scaffolding, RemovedItemsLeaveTheLists) {
    BudowaRusztu b;
    TPozycja* n = b.Nowa(kTypNorma, "055");
    n->UstawIlosc("055", true, 3);
    TRusztLista& l = *b.ruszt->Rusztowanie();
    l.setPozycjaNor(n);
    b.Link(b.robota, 4, 1.5f);
    b.Link(n, 4, 1.5f);
    // The item is used twice, as a link and as the source of the scaffold size. Both uses go, but
    // the unit and size last read from it are kept.
    b.g->Pozycje().Usun(b.g->Pozycje().IndexOf(n));
    ASSERT_EQ(l.GetCount(), 1);
    EXPECT_EQ(&l.GetItem(1)->Pozycja(), b.robota);
    EXPECT_EQ(l.PozycjaNor(), nullptr);
    EXPECT_EQ(l.getSJM(), "055");
    EXPECT_KW(l.getIloscNor(), 3);
    b.g->Pozycje().Usun(1);
    EXPECT_EQ(l.GetCount(), 0);

    // Items of a removed group (and of its subgroups) leave the lists as well.
    TGrupa* inna = b.k.Grupy().DodajNowa();
    TGrupa* pod = b.k.Grupy().DodajNowa();
    pod->setNadrzedna(inna);
    TPozycja* p1 = inna->Pozycje().DodajNowa();
    TPozycja* p2 = pod->Pozycje().DodajNowa();
    b.Link(p1, 1, 1);
    b.Link(p2, 1, 1);
    // Removing the parent group takes its subgroup along, so both links vanish.
    b.k.Grupy().Usun(b.k.Grupy().IndexOf(inna));
    EXPECT_EQ(l.GetCount(), 0);
}

TEST(Scaffolding, CopiedIntoAnotherEstimate) {
    BudowaRusztu z;
    z.Link(z.robota, 4, 1.5f)->setIlosc(5);
    z.ruszt->Rusztowanie()->Policz();
    TWermat2 cel;
    cel.Grupy().DodajNowa()->setSymbol("A");
    TGrupa* kopia = cel.Grupy().KopiujGrupe(*z.g, nullptr, true, true);
    // A second step after the group copy: it gives the copied scaffolding its links, which must
    // point at the copied items and not at those of the source estimate.
    TRusztLista::KopiujRusztowania(cel, z.k);
    TPozycja* r = kopia->Pozycje().GetItem(2);
    ASSERT_TRUE(r->JestRusztowaniem());
    ASSERT_EQ(r->Rusztowanie()->GetCount(), 1);
    const TRusztPozycja& link = *r->Rusztowanie()->GetItem(1);
    EXPECT_EQ(&link.Pozycja(), kopia->Pozycje().GetItem(1));
    EXPECT_KW(link.IloscWlasna, 5);
    EXPECT_EQ(link.SkladZespolu, 4);
    EXPECT_KW(r->Ilosc(), z.ruszt->Ilosc());
}

TEST(Scaffolding, StoredBlockAndItsOlderForm) {
    BudowaRusztu b;
    b.Link(b.robota, 4, 1.5f)->setIlosc(5);
    TRusztLista& l = *b.ruszt->Rusztowanie();
    l.setIloscNor(2.5L);
    l.Automatyczna = false;

    TMemoryStream m;
    b.k.Grupy().Zapisz(m);
    b.k.Grupy().ZapiszBloki(m);
    BlkWriteBlock(m, 999, 0);
    TWermat2 w;
    m.SetPosition(0);
    // Groups and items are read first, because the scaffolding blocks refer to items that must
    // already exist.
    w.Grupy().Wczytaj(m, 10);
    BlkReadBlocks(m, 999, [&](std::uint16_t id, std::int32_t) {
        if (id == 303) TRusztLista::CzytajBlok(m, w, id);
    });
    TPozycja* r = w.Grupy().Grupa(1)->Pozycje().GetItem(2);
    ASSERT_TRUE(r->JestRusztowaniem());
    const TRusztLista& rl = *r->Rusztowanie();
    EXPECT_FALSE(rl.Automatyczna);
    EXPECT_KW(rl.getIloscNor(), 2.5L);
    // No unit was set in this test, so this is the list's default; the labour item's own unit is
    // 050.
    EXPECT_EQ(rl.getSJM(), "055");
    ASSERT_EQ(rl.GetCount(), 1);
    EXPECT_EQ(&rl.GetItem(1)->Pozycja(), w.Grupy().Grupa(1)->Pozycje().GetItem(1));
    EXPECT_KW(rl.GetItem(1)->IloscWlasna, 5);
    EXPECT_EQ(rl.GetItem(1)->WspPrzestoju, 1.5f);

    // Block 302: the flag means manual, and links have no own quantity.
    TMemoryStream s;
    // Group 1, item 2: the scaffolding item that receives the list.
    for (int v : {1, 2}) BlkWriteInt(s, v);
    BlkWriteBool(s, false);
    BlkWriteInt(s, -1);
    BlkWriteStr(s, "050");
    BlkWriteExtended(s, 4);
    BlkWriteInt(s, 1);
    // The link's target is group 1, item 1; its crew and coefficient follow.
    for (int v : {1, 1}) BlkWriteInt(s, v);
    BlkWriteSingle(s, 3);
    BlkWriteSingle(s, 2);
    s.SetPosition(0);
    TRusztLista::CzytajBlok(s, w, 302);
    const TRusztLista& st = *r->Rusztowanie();
    EXPECT_TRUE(st.Automatyczna);
    EXPECT_KW(st.getIloscNor(), 4);
    // One link, not two: the block read replaces the earlier list instead of adding to it.
    ASSERT_EQ(st.GetCount(), 1);
    EXPECT_EQ(st.GetItem(1)->SkladZespolu, 3);
    EXPECT_KW(st.GetItem(1)->IloscWlasna, 0);

    // A count beyond the bytes left is damage, and the list stays as it was.
    TMemoryStream zly;
    for (int v : {1, 2}) BlkWriteInt(zly, v);
    BlkWriteBool(zly, true);
    BlkWriteInt(zly, -1);
    BlkWriteStr(zly, "050");
    BlkWriteExtended(zly, 4);
    // The stream ends right after this count, so not even one link could follow.
    BlkWriteInt(zly, 1000000);
    zly.SetPosition(0);
    EXPECT_THROW(TRusztLista::CzytajBlok(zly, w, 303), EWermatReadError);
    // Addresses are compared: the item still holds the same list object as before the failed read.
    EXPECT_EQ(r->Rusztowanie(), &st);
}

}  // namespace
