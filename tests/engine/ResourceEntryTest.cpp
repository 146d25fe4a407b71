// Resources entering items: new uses priced from the levels and price lists, replacements
// that ask whether a shared resource or price changes for all items, and copies of uses.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"

#include "support/ScriptedPrompter.h"
#include "support/ExpectKw.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"

#include "FakeCenniki.h"

#include <gtest/gtest.h>

#include <map>

using namespace lurax;

namespace {

using lurax::testing::FakeCennik;
using lurax::testing::Klucz;

// Knows the one key 30101 and leaves k untouched for others. The first value, 100, is the one read
// back later as Montaz.
struct FakeKjs : IZbiorWermata {
    bool Aktywny() const override { return true; }
    bool KosztyJednorazowe(std::string_view s, Extended k[4]) override {
        if (Klucz(s) != "30101") return false;
        k[0] = 100, k[1] = 50, k[2] = 200, k[3] = 10;
        return true;
    }
};

// An estimate with a single group, ready to take items. The group belongs to k, so g is valid as
// long as this object lives.
struct KosztorysNakladow {
    TWermat2 k;
    TGrupa* g;
    KosztorysNakladow() {
        g = k.Grupy().DodajNowa();
        g->setSymbol("1");
    }
    // Each call adds another item. The norm's unit and the item's own get the same code, so
    // quantities start out with no difference between the two.
    TPozycja* Pozycja(const std::string& jm = "050") {
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setSJMnor(jm);
        p->setSJM(jm);
        return p;
    }
    // No price lists are passed, so the price is exactly the one given. Calls with equal arguments
    // on different items end up sharing one resource and one price variant, which the tests of
    // shared changes rely on; another name gives a separate resource.
    TPozSrodek* Material(TPozycja* p, Extended cena, const std::string& nazwa = "Cegla") {
        return p->Srodki().DodajWymien(nullptr, kTypMaterial, "1530101", nazwa, "020", 10, cena, true, false, {});
    }
};

TEST(ResourceEntry, NewResourcesTakeDefaultPricesFromLevelsAndLists) {
    KosztorysNakladow d;
    TPoziomyCen& t = d.k.PoziomyCenT();
    TPoziomyCen& i = d.k.PoziomyCenI();
    FakeCennik mt1, mt2, mi1, st1, si2;
    FakeKjs kjs;
    mt2.ceny["1530101"] = 1.2L;  // the first offer list has none: the second answers
    mi1.ceny["1530101"] = 1.5L;
    // Marks this list's prices as including purchase costs; the flag should arrive on the investor
    // price together with the 1.5.
    mi1.zKZ = true;
    st1.ceny["21101"] = 90;
    si2.ceny["21101"] = 95;
    // Null places stand for lists that are not set and have to be passed over: the one before si2
    // is null, yet si2 still supplies the 95.
    TCennikiSrodkow c{nullptr, &mt1, &mt2, &mi1, nullptr, &st1, nullptr, nullptr, &si2, &kjs};
    TPozycja* p = d.Pozycja();

    // Offer levels not set: labour has no offer price.
    i.setStan(TPoziomyCen::kUstalone, true);
    i.setStawka(TPoziomyCen::kStawkaR, 25);
    i.setStawka(TPoziomyCen::kStawkaKz, 0.05L);
    // A price of -1 means that none is given, so it comes from the levels or the lists. The empty
    // symbol is filled in as 999 for labour.
    TPozSrodek* r = p->Srodki().DodajWymien(nullptr, kTypRobocizna, "", "Robotnik", "149", 2.5, -1, false, false, c);
    EXPECT_EQ(r->Srodek()->Symbol(), "999");
    EXPECT_KW(r->CenaT()->Cena(), 0);
    EXPECT_KW(r->CenaI()->getCena(false), 25);
    EXPECT_KW(r->IloscNor(), 2.5);

    t.setStan(TPoziomyCen::kUstalone, true);
    // Set after the first worker was entered, so the 20 shows up on the second one, on a new item.
    t.setStawka(TPoziomyCen::kStawkaR, 20);
    TPozSrodek* r2 =
        d.Pozycja()->Srodki().DodajWymien(nullptr, kTypRobocizna, "999", "Murarz", "149", 1, -1, false, false, c);
    EXPECT_KW(r2->CenaT()->Cena(), 20);

    TPozSrodek* m = p->Srodki().DodajWymien(nullptr, kTypMaterial, "1530101", "Cegla", "020", 104, -1, true, false, c);
    // mt1 has no entry for the brick, so the search goes on to mt2 and its 1.2.
    EXPECT_KW(m->CenaT()->Cena(), 1.2);
    EXPECT_TRUE(m->CenaI()->WliczoneKZ());
    EXPECT_KW(m->CenaI()->getCena(true), 1.5);
    // The price comes from the list, but the purchase-costs rate comes from the investor levels
    // set above.
    EXPECT_KW(m->CenaI()->Stawka(), 0.05);
    EXPECT_TRUE(m->LiczMaterPom());

    TPozSrodek* s =
        p->Srodki().DodajWymien(nullptr, kTypSprzet, "21101", "Betoniarka", "148", 0.04, -1, false, false, c);
    // The two sides are priced independently: 90 from the offer list, 95 from the investor one.
    EXPECT_KW(s->CenaT()->Cena(), 90);
    EXPECT_KW(s->CenaI()->getCena(false), 95);

    // A one-off cost: no unit price, its costs from the list, the quantity is the distance.
    TPozSrodek* j = p->Srodki().DodajWymien(nullptr, kTypSprzet, "30101", "Dźwig"_cp, "020", 25, -1, false, false, c);
    EXPECT_KW(j->CenaT()->Cena(), 0);
    EXPECT_KW(j->Srodek()->Kjs().Montaz(), 100);
    EXPECT_EQ(j->getOdleglosc(), 25);

    // The use list and the resources come out sorted.
    EXPECT_EQ(p->Srodki().GetItem(1)->Srodek()->Typ(), kTypRobocizna);
}

TEST(ResourceEntry, ReplacingWithSameDataOrOnlyTheQuantity) {
    KosztorysNakladow d;
    TPozycja* p = d.Pozycja();
    TPozSrodek* u = d.Material(p, 2);
    TSrCenaT* t = u->CenaT();

    // The change kinds are read while the update is still open, before EndUpdate closes it.
    // Entering identical data must hand back the same use and record no change.
    d.k.BeginUpdate();
    EXPECT_EQ(p->Srodki().DodajWymien(u, kTypMaterial, "1530101", "Cegla", "020", 10, 2, true, false, {}), u);
    EXPECT_EQ(d.k.RodzajeZmian(), 0);
    d.k.EndUpdate();

    // On a replacement, -1 leaves the present price alone, hence the same variant object
    // afterwards.
    EXPECT_EQ(p->Srodki().DodajWymien(u, kTypMaterial, "1530101", "Cegla", "020", 12.345678L, -1, true, false, {}), u);
    EXPECT_KW(u->IloscNor(), 12.34568L);  // rounded as the item's norm quantities
    EXPECT_EQ(u->CenaT(), t);

    // A one-off cost takes the distance rounded to an integer, halves to the even one.
    TPozSrodek* j = p->Srodki().DodajWymien(nullptr, kTypSprzet, "30101", "Dźwig"_cp, "020", 10, -1, false, false, {});
    // 12.5 is the telling case: rounding halves up would give 13, not 12.
    for (auto [km, wynik] : {std::pair{12.5L, 12}, {13.5L, 14}, {7.4L, 7}}) {
        EXPECT_EQ(p->Srodki().DodajWymien(j, kTypSprzet, "30101", "Dźwig"_cp, "020", km, -1, false, false, {}), j);
        EXPECT_EQ(j->getOdleglosc(), wynik);
    }

    KosztorysNakladow inny;
    // A use of the same code and price in another estimate, so belonging to a different item is
    // what gets it refused.
    TPozSrodek* obcy = inny.Material(inny.Pozycja(), 2);
    try {
        p->Srodki().DodajWymien(obcy, kTypMaterial, "1530101", "X", "020", 1, -1, true, false, {});
        // FAIL records the failure and returns without throwing, so the handler below cannot
        // swallow it.
        FAIL();
    } catch (const EWermatError& e) {
        EXPECT_EQ(e.Message(), "TPozSrodki.DodajWymien - wymieniany środek nie pochodzi z tej pozycji"_cp);
    }
}

TEST(ResourceEntry, RenamingASharedMaterialAsksForAllItems) {
    KosztorysNakladow d;
    std::vector<TPozSrodek*> u;
    // Five identical entries, one in each of five items, give one resource with five uses.
    for (int n = 0; n < 5; ++n) u.push_back(d.Material(d.Pozycja(), 2));
    TSrodek* r = u[0]->Srodek();
    ASSERT_EQ(r->Pozycje().GetCount(), 5);
    // With no answer scripted, the first question ends as cancelled. Boxes pile up over the test,
    // so their count includes earlier questions until it is cleared.
    test::ScriptedPrompter prompter;

    // Anuluj: nothing changes.
    EXPECT_THROW(
        u[0]->Pozycja().Srodki().DodajWymien(u[0], kTypMaterial, "1530101", "Nowa", "020", 10, -1, true, false, {}),
        EAbort);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Modyfikacja środka"_cp);
    EXPECT_EQ(prompter.boxes[0].text,
              "Środek występuje w 5 pozycjach\rw całym kosztorysie\rCzy chcesz dokonać "
              "wymiany\rwe wszystkich tych pozycjach ?"_cp);
    EXPECT_EQ(prompter.boxes[0].buttons, mbTak | mbNie | mbAnuluj);
    EXPECT_EQ(r->Nazwa(), "Cegla");
    EXPECT_EQ(u[0]->Pozycja().Srodki().GetCount(), 1);

    // Nie: this item alone gets a resource with the new name.
    prompter.answers = {mrNie};
    // Work goes on with the returned use: when one item splits off, it need not be the object that
    // was passed in.
    TPozSrodek* n0 =
        u[0]->Pozycja().Srodki().DodajWymien(u[0], kTypMaterial, "1530101", "Nowa", "020", 10, -1, true, false, {});
    EXPECT_EQ(n0->Srodek()->Nazwa(), "Nowa");
    EXPECT_NE(n0->Srodek(), r);
    // One of the five uses has left for the new resource.
    EXPECT_EQ(r->Pozycje().GetCount(), 4);
    EXPECT_KW(n0->CenaT()->Cena(), 2);  // the price goes with it

    // Tak: the shared resource is renamed; it merges with the resource of that name.
    prompter.answers = {mrTak};
    TPozSrodek* n1 =
        u[1]->Pozycja().Srodki().DodajWymien(u[1], kTypMaterial, "1530101", "Nowa", "020", 10, -1, true, false, {});
    EXPECT_EQ(n1, u[1]);
    // The old resource is gone after the merge: its four remaining uses joined the one already
    // under the new name, making five.
    EXPECT_EQ(d.k.Srodki().GetCount(), 1);
    EXPECT_EQ(n1->Srodek()->Pozycje().GetCount(), 5);
    // Both resources carried the price 2, so their variants fold into one.
    EXPECT_EQ(n1->Srodek()->CenyT().GetCount(), 1);

    // A change of kind never asks.
    prompter.boxes.clear();
    // The resource is shared by five items at this point, so a question would be due if a change
    // of kind could raise one.
    TPozSrodek* s =
        u[2]->Pozycja().Srodki().DodajWymien(u[2], kTypSprzet, "21101", "Betoniarka", "148", 1, -1, false, false, {});
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_EQ(s->Srodek()->Typ(), kTypSprzet);
    // The item that turned to equipment no longer counts among the material's five.
    EXPECT_EQ(n1->Srodek()->Pozycje().GetCount(), 4);
}

TEST(ResourceEntry, OfferPriceChangesJoinFreezeOrAsk) {
    KosztorysNakladow d;
    test::ScriptedPrompter prompter;
    TPozycja* a = d.Pozycja();
    TPozycja* b = d.Pozycja();
    TPozSrodek* ua = d.Material(a, 10);
    TPozSrodek* ub = d.Material(b, 10);
    TSrodek* r = ua->Srodek();
    // The questions below depend on both items starting from the very same price object, not just
    // equal prices.
    ASSERT_EQ(ua->CenaT(), ub->CenaT());

    // Shared price, Nie: b alone gets a new variant, frozen since the old one stays in use.
    prompter.answers = {mrNie};
    ub = b->Srodki().DodajWymien(ub, kTypMaterial, "1530101", "Cegla", "020", 10, 15, true, false, {});
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Modyfikacja ceny środka"_cp);
    EXPECT_EQ(prompter.boxes[0].text,
              "Środek z taką samą ceną występuje w 2\rpozycjach w całym kosztorysie\rCzy chcesz "
              "dokonać wymiany\rwe wszystkich tych pozycjach ?"_cp);
    EXPECT_KW(ub->CenaT()->Cena(), 15);
    EXPECT_TRUE(ub->CenaT()->Zamrozona());
    EXPECT_EQ(r->CenyT().GetCount(), 2);

    // Used by b alone: no question; the price of the first variant joins it, unfrozen, and
    // the variant left without items goes.
    ub = b->Srodki().DodajWymien(ub, kTypMaterial, "1530101", "Cegla", "020", 10, 10, true, false, {});
    // Still the one box from before, so nothing was asked this time.
    EXPECT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(ub->CenaT(), ua->CenaT());
    EXPECT_FALSE(ub->CenaT()->Zamrozona());
    EXPECT_EQ(r->CenyT().GetCount(), 1);

    // Price 0 makes a frozen variant.
    prompter.answers = {mrNie};
    // The join above made the price shared again, so the question returns and needs a fresh
    // answer.
    ub = b->Srodki().DodajWymien(ub, kTypMaterial, "1530101", "Cegla", "020", 10, 0, true, false, {});
    EXPECT_KW(ub->CenaT()->Cena(), 0);
    EXPECT_TRUE(ub->CenaT()->Zamrozona());

    // A price for a material used by one item alone: replaced without a question.
    TPozycja* c = d.Pozycja();
    // The other name keeps this resource apart from the one used by a and b, although the code is
    // the same.
    TPozSrodek* uc = d.Material(c, 3, "Inna");
    prompter.boxes.clear();
    uc = c->Srodki().DodajWymien(uc, kTypMaterial, "1530101", "Inna", "020", 10, 4, true, false, {});
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_KW(uc->CenaT()->Cena(), 4);
    // The variant with the old price 3 does not linger once its only use has moved to 4.
    EXPECT_EQ(uc->Srodek()->CenyT().GetCount(), 1);
}

// The investor's side follows the same rules on its own variants; the given price brings its
// purchase-costs flag.
TEST(ResourceEntry, InvestorPriceChangesJoinFreezeOrAsk) {
    KosztorysNakladow d;
    // In an estimate of this type the price given on entry goes to the investor's variants, so the
    // same calls as in the offer test leave the offer side alone.
    d.k.setTypKosztorysu(TWermat2::kInwestorski);
    test::ScriptedPrompter prompter;
    TPozycja* a = d.Pozycja();
    TPozycja* b = d.Pozycja();
    TPozSrodek* ua = d.Material(a, 10);
    TPozSrodek* ub = d.Material(b, 10);
    TSrodek* r = ua->Srodek();
    ASSERT_EQ(ua->CenaI(), ub->CenaI());

    prompter.answers = {mrNie};
    // The last flag says that the given 15 includes purchase costs; it is read back below as
    // WliczoneKZ.
    ub = b->Srodki().DodajWymien(ub, kTypMaterial, "1530101", "Cegla", "020", 10, 15, true, true, {});
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Modyfikacja ceny środka"_cp);
    EXPECT_KW(ub->CenaI()->getCena(true), 15);
    EXPECT_TRUE(ub->CenaI()->WliczoneKZ());
    EXPECT_TRUE(ub->CenaI()->Zamrozona());
    EXPECT_EQ(r->CenyI().GetCount(), 2);
    EXPECT_EQ(ua->CenaT(), ub->CenaT());  // the offer side is not touched

    // Both the price 10 and the cleared flag match the variant a still uses, so b rejoins it and
    // the frozen one disappears.
    ub = b->Srodki().DodajWymien(ub, kTypMaterial, "1530101", "Cegla", "020", 10, 10, true, false, {});
    EXPECT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(ub->CenaI(), ua->CenaI());
    EXPECT_FALSE(ub->CenaI()->Zamrozona());
    EXPECT_EQ(r->CenyI().GetCount(), 1);

    // Shared once more after the join, so an answer has to be ready.
    prompter.answers = {mrNie};
    ub = b->Srodki().DodajWymien(ub, kTypMaterial, "1530101", "Cegla", "020", 10, 0, true, false, {});
    EXPECT_KW(ub->CenaI()->getCena(false), 0);
    EXPECT_TRUE(ub->CenaI()->Zamrozona());
}

TEST(ResourceEntry, LabourPriceForAllItemsSetsTheLevelsRate) {
    KosztorysNakladow d;
    test::ScriptedPrompter prompter;
    d.k.PoziomyCenT().setStan(TPoziomyCen::kUstalone, true);
    d.k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaR, 20);
    TPozycja* a = d.Pozycja();
    TPozycja* b = d.Pozycja();
    // With no price given, both items take the 20 from the levels and so share one price.
    TPozSrodek* ua = a->Srodki().DodajWymien(nullptr, kTypRobocizna, "999", "R", "149", 1, -1, false, false, {});
    TPozSrodek* ub = b->Srodki().DodajWymien(nullptr, kTypRobocizna, "999", "R", "149", 2, -1, false, false, {});
    prompter.answers = {mrTak};
    // 22.456 is rounded to 22.46 before it is stored. Only a's use is passed in, but the answer
    // for all items carries the price to b and also writes it back as the labour rate of the offer
    // levels.
    EXPECT_EQ(a->Srodki().DodajWymien(ua, kTypRobocizna, "999", "R", "149", 1, 22.456L, false, false, {}), ua);
    EXPECT_EQ(ua->CenaT(), ub->CenaT());
    EXPECT_KW(ub->CenaT()->Cena(), 22.46);
    EXPECT_NEAR(static_cast<double>(d.k.PoziomyCenT().getStawka(TPoziomyCen::kStawkaR)), 22.46, 1e-5);
}

TEST(ResourceEntry, CopiesByPriceMode) {
    KosztorysNakladow zr;
    TPozycja* zp = zr.Pozycja("050");
    TPozSrodek* z = zp->Srodki().DodajWymien(nullptr, kTypMaterial, "1530101", "Cegla", "020", 2, 10, false, false, {});
    // The investor price is made to differ from the offer's 10, and a rate is added, so the copy
    // shows which values came from the source.
    z->CenaI()->setCena(true, 11);
    z->CenaT()->setStawka(0.1L);

    // Declared outside the loop because each estimate is handed their addresses and must not
    // outlive them. Only m knows a price.
    FakeCennik m, m2, s, s2;
    m.ceny["1530101"] = 7;
    // Expected values by mode: 1 carries over the source's prices, rate and flag; 2 drops them and
    // prices the material afresh from the target's lists, giving 7; 0 leaves both prices at zero.
    struct {
        int tryb;
        Extended cenaT, cenaI, stawkaT;
        bool zKZ;
    } przypadki[] = {{1, 10, 11, 0.1L, true}, {2, 7, 7, 0, false}, {0, 0, 0, 0, false}};
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.tryb);
        // Each mode into an estimate of its own whose levels give 7.
        KosztorysNakladow d;
        // The list places are all filled, with lists that know nothing where no answer is wanted,
        // so the 7 can come from m alone.
        for (TZbiorKosztorysu n : {zbCennikMT1, zbCennikMI1}) d.k.setZbior(n, &m);
        for (TZbiorKosztorysu n : {zbCennikMT2, zbCennikMI2}) d.k.setZbior(n, &m2);
        for (TZbiorKosztorysu n : {zbCennikST1, zbCennikSI1}) d.k.setZbior(n, &s);
        for (TZbiorKosztorysu n : {zbCennikST2, zbCennikSI2, zbMater}) d.k.setZbior(n, &s2);
        d.k.PoziomyCenT().setStan(TPoziomyCen::kUstalone, true);
        d.k.PoziomyCenI().setStan(TPoziomyCen::kUstalone, true);
        TPozycja* p = d.Pozycja("055");
        // Conversion is asked for in mode 1 only: the source's 2 per 1 m² becomes 2 × 100 = 200
        // for the unit 055, while the other modes keep 2.
        TPozSrodek* u = p->Srodki().DodajKopie(*z, c.tryb, c.tryb == 1);
        // The copy has to refer to a resource of the target estimate, never to the source's own.
        EXPECT_EQ(&u->Srodek()->Kosztorys(), &d.k);
        EXPECT_KW(u->CenaT()->Cena(), c.cenaT);
        EXPECT_KW(u->CenaT()->Stawka(), c.stawkaT);
        EXPECT_EQ(u->CenaI()->WliczoneKZ(), c.zKZ);
        EXPECT_KW(u->CenaI()->getCena(c.zKZ), c.cenaI);
        // Per 1 m² to per 100 m² when asked.
        EXPECT_KW(u->IloscNor(), c.tryb == 1 ? 200 : 2);
    }

    // A one-off cost brings its costs and its distance.
    TPozSrodek* j = zp->Srodki().DodajWymien(nullptr, kTypSprzet, "30101", "Dźwig"_cp, "020", 35, -1, false, false, {});
    // Changed on the source after entry, so the 120 found on the copy can only have been carried
    // over.
    j->Srodek()->Kjs().setMontaz(120);
    KosztorysNakladow d;
    // This estimate has no lists or levels set, so the distance and the costs have nowhere else to
    // come from.
    TPozSrodek* kj = d.Pozycja()->Srodki().DodajKopie(*j, 1, false);
    EXPECT_EQ(kj->getOdleglosc(), 35);
    EXPECT_KW(kj->Srodek()->Kjs().Montaz(), 120);
}

}  // namespace
