// Items and their companions: quantities in their units, sub-items, periods, agreement
// with the lines, the coefficients, works prices, auxiliary materials, purchase-cost
// lines, and every record stored and read back.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"

#include "core/BlkStream.h"
#include "core/Classes.h"
#include "core/ext_Zaokr.h"
#include "support/ExpectKw.h"

#include <gtest/gtest.h>

using namespace lurax;

namespace {

// An estimate with one group, ready to take items. The estimate owns the group and g merely points
// into it, so neither g nor the items made here may be used once k is gone.
struct Drzewo {
    TWermat2 k;
    TGrupa* g = nullptr;
    Drzewo() {
        g = k.Grupy().DodajNowa();
        g->setSymbol("1");
        g->setNazwa("G");
    }
    // Adds an item at the end of the group; nor is the unit of its norm and jm the unit of the
    // item itself, and conversions between the two are what many tests below rely on. The list
    // keeps ownership of the result.
    TPozycja* Pozycja(std::uint8_t typ, const std::string& nor, const std::string& jm) {
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setTyp(typ);
        p->setSJMnor(nor);
        p->setSJM(jm);
        return p;
    }
};

TEST(Items, QuantityNormalisedInTheEditingUnit) {
    Drzewo d;
    // Unit type 1: a norm item in 100 m2 is edited in m2.
    TPozycja* p = d.Pozycja(kTypNorma, "055", "050");
    EXPECT_EQ(p->getSJMed(), "050");
    p->setIloscEd(250);
    EXPECT_KW(p->Ilosc(), 250);
    // Ilosc is counted in the item's unit and IloscNor in the norm's: 250 m2 / 100 = 2.5.
    EXPECT_NEAR(static_cast<double>(p->IloscNor()), 2.5, 1e-12);
    p->setSJM("055");
    // The item's own unit is now 100 m2 but typing still happens in m2, so 250 is stored as 2.5.
    p->setIloscEd(250);
    EXPECT_NEAR(static_cast<double>(p->Ilosc()), 2.5, 1e-12);
    // A material item is edited in its norm unit.
    TPozycja* m = d.Pozycja(kTypMaterial, "033", "034");
    EXPECT_EQ(m->getSJMed(), "033");
    // Unit type 0: the norm unit for every kind.
    d.k.setTypJednostek(0);
    // The setting belongs to the estimate and is looked up when asked, so existing items switch
    // their editing unit without being touched.
    EXPECT_EQ(p->getSJMed(), "055");
    EXPECT_EQ(p->getSJMjedn(), "055");
}

TEST(Items, PrecisionDecidesAndEqualValuesStayQuiet) {
    Drzewo d;
    TPozycja* p = d.Pozycja(kTypNorma, "020", "020");
    d.k.setDokladnosc(1, 2);
    int zmiany = 0;
    // Connected after the setup, so creating the item and choosing the precision are not counted.
    d.k.OnChange = [&](TWermat2&) { ++zmiany; };
    p->UstawIlosc("020", true, 1.23456L);
    EXPECT_NEAR(static_cast<double>(p->Ilosc()), 1.23, 1e-12);
    EXPECT_EQ(zmiany, 1);
    // 1.234 rounds to the stored 1.23; the comparison is made after rounding, so nobody is
    // notified.
    p->UstawIlosc("020", true, 1.234L);
    EXPECT_EQ(zmiany, 1);
    // Without rounding the third decimal step is kept, more precision comes from the setting.
    d.k.setDokladnosc(1, 5);
    d.k.setBezZaokraglen(true);
    // With rounding switched off the five places of the setting apply and 1.23456 survives. With
    // it on, the same call gives three places, 1.235, although the setting is still 5.
    p->UstawIlosc("020", false, 1.23456L);
    EXPECT_NEAR(static_cast<double>(p->Ilosc()), 1.23456, 1e-12);
    d.k.setBezZaokraglen(false);
    p->UstawIlosc("020", false, 1.23456L);
    EXPECT_NEAR(static_cast<double>(p->Ilosc()), 1.235, 1e-12);
    // Norm inputs: five decimals when the norm unit is the item's unit under unit type 1.
    EXPECT_NEAR(static_cast<double>(p->ZaokraglijNaklad(0.0012345L)), 0.00123, 1e-12);
    TPozycja* q = d.Pozycja(kTypNorma, "055", "050");
    // The item's unit differs from the norm unit here, so the input keeps three places: 0.0012345
    // becomes 0.001.
    EXPECT_NEAR(static_cast<double>(q->ZaokraglijNaklad(0.0012345L)), 0.001, 1e-12);
}

TEST(Items, KindsSymbolsAndNames) {
    Drzewo d;
    TPozycja* p = d.g->Pozycje().DodajNowa();
    // The leading byte marks a name that was not found. It is written in octal because such an
    // escape ends after three digits, while a hex one would swallow the "B".
    EXPECT_EQ(p->getNazwa(), "\001BRAK NORMY");
    // The letter sets the kind first, and the symbol is then normalised for that kind: "  123" is
    // padded to the eight characters of a material.
    p->setTypSymbol('M', "  123");
    EXPECT_EQ(p->Typ(), kTypMaterial);
    EXPECT_EQ(p->Symbol(), "123     ");
    // Labour has a single symbol, so "42" is replaced by "999".
    p->setTypSymbol('R', "42");
    EXPECT_EQ(p->Symbol(), "999");
    EXPECT_EQ(p->getNazwa(), "\001BRAK ROBOTNIKA");
    // The blank letter would mean a norm; the "A300" at the start of the symbol turns the item
    // into earthworks.
    p->setTypSymbol(' ', "A300-01");
    EXPECT_EQ(p->Typ(), kTypWykop);
    p->setTypSymbol('C', "A12");
    EXPECT_EQ(p->Typ(), kTypScalona);
    EXPECT_EQ(p->getLiteraTypu(), 'C');
    // Scaffolding is equipment whose number begins with 48, and it shows the letter Z.
    p->setTypSymbol('Z', "480100");
    EXPECT_TRUE(p->JestRusztowaniem());
    EXPECT_EQ(p->getLiteraTypu(), 'Z');
    p->setSJM("020");
    p->setSJMnor("020");
    EXPECT_EQ(p->getNazwa(), "\001BRAK NAZWY");
    // The earthworks data exist only for items of a suitable kind; asking an equipment item for
    // them throws instead of creating them.
    EXPECT_THROW(p->getDaneNorB(), EWermatError);
    p->setSymbol2("x");
    p->setTyp(kTypNorma);
    EXPECT_EQ(p->Symbol2(), "");
}

TEST(Items, SubItemsFollowTheParentQuantityPerPeriod) {
    Drzewo d;
    TPozycja* a = d.Pozycja(kTypScalona, "020", "020");
    a->setNumer(3);
    a->UstawIlosc("020", true, 2);
    TPozycja* s1 = a->PozycjeScal().DodajNowa();
    TPozycja* s2 = a->PozycjeScal().DodajNowa();
    s1->setNumer(1);
    s2->setNumer(2);
    for (TPozycja* s : {s1, s2}) {
        s->setSJMnor("020");
        s->setSJM("020");
    }
    // These quantities belong to a parent quantity of 2, so the fixed ratios are 4 / 2 = 2 and 1 /
    // 2 = 0.5 per unit of the parent.
    s1->UstawIlosc("020", true, 4);
    s2->UstawIlosc("020", true, 1);
    // The number is built from the parent's and its own, 3 and 2.
    EXPECT_EQ(s2->getNumerPelny(), "3.2");
    EXPECT_EQ(s2->getPoziom(), 1);
    EXPECT_EQ(&s2->getLista(), &a->PozycjeScal());

    // Switching periods on creates the first one by itself, and quantities typed from here on go
    // to the current period.
    d.k.OkresyRozl().setAktywne(true);
    ASSERT_EQ(d.k.OkresyRozl().GetCount(), 1);
    a->setIloscEd(4);  // twice the parent's quantity in the current period
    EXPECT_KW(a->getIloscOkresuNr(1), 4);
    // The ratio carries over to the period: 4 * 2 = 8, and for the second sub-item 4 * 0.5 = 2.
    EXPECT_KW(s1->getIloscOkresuNr(1), 8);
    EXPECT_KW(s2->getIloscOkresuNr(1), 2);
    // Entry 0 sums the chain of preceding periods.
    d.k.OkresyRozl().Dodaj("B");
    // Typed into period B. Adding C then makes A and B the preceding ones, with 4 + 1 = 5 for the
    // parent and 5 * 2 = 10 for the first sub-item.
    a->setIloscEd(1);
    d.k.OkresyRozl().Dodaj("C");
    EXPECT_KW(a->getIloscPoprzednie(), 5);
    EXPECT_KW(s1->getIloscOkresuNr(0), 10);
    EXPECT_EQ(d.k.getSymbolOkres(), "  -  C");

    // A quantity change of a calculated composite resets its sub-items.
    s1->fPoliczona = true;
    a->UstawIlosc("020", true, 7);
    EXPECT_FALSE(s1->fPoliczona);
    // Deleting a sub-item notifies through the parent.
    a->fPoliczonaJedn = true;
    // Numbering starts at 1, so this removes s1, and the pointer must not be used below.
    a->PozycjeScal().Usun(1);
    EXPECT_FALSE(a->fPoliczonaJedn);
}

TEST(Items, AgreementOfQuantityAndLines) {
    struct Przypadek {
        long double q, s;
        bool zgodne;
    };
    // The quantity agrees when it is the sum cut or rounded up at some number of places: 12.346
    // allows 12.34, 12.3 and 12.4, and also 12 and 13, but not 12.36. Zero never stands for
    // 12.346, and 1 is too far from 0.123 although 0.2 is accepted.
    const Przypadek przypadki[] = {
        {12.34L, 12.346L, true}, {12.4L, 12.346L, true},   {12.3L, 12.346L, true}, {13, 12.346L, true},
        {12, 12.346L, true},     {12.36L, 12.346L, false}, {0, 12.346L, false},    {5, 5, true},
        {0.2L, 0.123L, true},    {1, 0.123L, false},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(ZgodneZaokraglenie(p.q, p.s), p.zgodne) << (double)p.q << " " << (double)p.s;
}

TEST(Companions, Coefficients) {
    // Built without an owner, so changes are seen only through its own OnChange. Components are
    // numbered 1 for R, 2 for M and 3 for S.
    TWspRMS w(nullptr);
    int zmiany = 0;
    w.OnChange = [&](TWspRMS&) { ++zmiany; };
    w.setWspRx(1, 1.2f);
    w.setWspRx(2, 1.1f);
    // The coefficient of a component is the product of its factors, 1.2 * 1.1 = 1.32.
    EXPECT_NEAR(w.getWsp(1), 1.32, 1e-6);
    EXPECT_EQ(w.IloscWsp(1), 2);
    // A factor of 1 has no effect and is dropped: the 1.1 moves up to the first place, so
    // positions are not stable after such a call.
    w.setWspRx(1, 1);
    EXPECT_NEAR(w.getWspRx(1), 1.1, 1e-6);
    EXPECT_NEAR(w.getWsp(1), 1.1, 1e-6);
    // A coefficient set as a whole is rounded to three places.
    w.setWsp(2, 1.23456L);
    EXPECT_NEAR(w.getWsp(2), 1.235, 1e-6);
    w.setWsp(3, 1.5L);
    // Appends a factor behind the existing one instead of replacing it, giving 1.5 * 1.2 = 1.8.
    w.DodajWsp(3, 1.2L);
    EXPECT_NEAR(w.getWspSx(1), 1.5, 1e-6);
    EXPECT_NEAR(w.getWspSx(2), 1.2, 1e-6);
    EXPECT_NEAR(w.getWsp(3), 1.8, 1e-6);
    w.setWsp(1, 10000);
    EXPECT_TRUE(w.Przekroczenie(1));
    // Three single factors, three whole coefficients and one added factor make seven changes.
    EXPECT_EQ(zmiany, 7);
    try {
        // Both the factor position and the component number are range-checked; the message names
        // the bad index.
        w.getWspMx(9);
        FAIL();
    } catch (const EWermatError& e) {
        EXPECT_EQ(e.Message(), "TWspRMS.Wsp_ - przekroczenie zakresu: 9");
    }
    EXPECT_THROW(w.getWsp(4), EWermatError);
}

TEST(Companions, WorksPriceAuxiliaryMaterialsAndPurchaseCosts) {
    Drzewo d;
    TPozycja* p = d.Pozycja(kTypNorma, "055", "050");
    TPozCena& c = p->CenaT();
    EXPECT_TRUE(c.UstawCene(1234.567L));  // 12.34567 per m2 -> 12.35
    EXPECT_NEAR(static_cast<double>(c.Cena()), 1235.0, 1e-9);
    // 1234.9 is 12.349 per m2 and rounds to the same 12.35, so the price does not change and the
    // result is false.
    EXPECT_FALSE(c.UstawCene(1234.9L));
    // The two flags depend on each other: making a price the user's own activates it, and
    // deactivating it also takes away the own mark.
    c.setWlasna(true);
    EXPECT_TRUE(c.Aktywna());
    c.setAktywna(false);
    EXPECT_FALSE(c.Wlasna());
    // A typed own price is an active one at once, as the stored mode byte reads back: the
    // item shows as "C" before the estimate is saved and reopened, not only after.
    c.setCena(2, 10);
    EXPECT_TRUE(c.Wlasna());
    EXPECT_TRUE(c.Aktywna());
    EXPECT_EQ(p->getLiteraTypu(), 'C');
    // The stored value is 1 although setCena was given mode 2, so the two codes must not be mixed.
    EXPECT_EQ(c.ZapiszTryb(false), 1);
    c.setAktywna(false);
    // Leaving early on an equal price would skip the flags, which were cleared one line above.
    c.setCena(2, 10);  // the same price: only the flags
    EXPECT_TRUE(c.Wlasna() && c.Aktywna());
    // A price from a list (mode 1) is not the user's own and leaves the active flag alone.
    c.setCena(1, 20);
    EXPECT_FALSE(c.Wlasna());
    EXPECT_TRUE(c.Aktywna());
    EXPECT_EQ(c.ListaPozycji().GetItem(1), p);
    // Both sides show the item alone, however often they are asked.
    EXPECT_EQ(p->CenaI().ListaPozycji().GetCount(), 1);
    EXPECT_EQ(c.ListaPozycji().GetCount(), 1);

    p->MaterPom().setStawka(0.123456L);
    // Rates keep five places: 0.123456 becomes 0.12346.
    EXPECT_NEAR(static_cast<double>(p->MaterPom().Stawka()), 0.12346, 1e-12);

    TListaKz& kz = p->ListaKz();
    kz.DodajMasowy("033", 2, 1.5L);
    kz.DodajProcent(100, 0.05L);
    kz.DodajProcent(50, 0.06L);
    kz.DodajProcent(50, 0.05L);
    kz.DodajProcent(0, 0.07L);
    // Afterwards the two 5 percent lines are one, with 100 + 50 = 150, the line for quantity 0 is
    // gone, and the line by mass stands last.
    kz.Sortuj();
    ASSERT_EQ(kz.GetCount(), 3);
    EXPECT_KW(kz.GetItem(1)->MM_Ilosc, 150);
    EXPECT_TRUE(kz.GetItem(3)->MatMasowe);
    d.k.setTypJednostek(0);
    // 150 * 0.05 = 7.5, 50 * 0.06 = 3 and 2 * 1.5 = 3, added up over the three lines.
    EXPECT_NEAR(static_cast<double>(kz.Policz(d.k)), 7.5 + 3.0 + 3.0, 1e-9);
}

TEST(Companions, SettlementPeriodNames) {
    TWermat2 k;
    TOkresyRozl& o = k.OkresyRozl();
    // Only the length is compared, because the name depends on the day the test runs.
    EXPECT_EQ(o.NowaNazwa().size(), 7u);  // this month, mm/yyyy
    o.Dodaj("12/2025");
    // The next month is derived from the last name, and December carries over into the new year.
    EXPECT_EQ(o.NowaNazwa(), "01/2026");
    o.Dodaj("Etap 1");
    // A name that is not a month cannot be counted on and is offered again unchanged; "13/2025"
    // below is treated likewise, as there is no month 13.
    EXPECT_EQ(o.NowaNazwa(), "Etap 1");
    o.Dodaj("13/2025");
    EXPECT_EQ(o.NowaNazwa(), "13/2025");
    EXPECT_EQ(o.getNazwaPoprzedniego(), "Etap 1");
    // Adding periods does not switch them on; that takes a separate call.
    EXPECT_FALSE(o.Aktywne());
    o.setAktywne(true);
    EXPECT_TRUE(o.Aktywne());
}

// Every companion and the item record with its blocks, written and read back.
TEST(Items, RecordsAndBlocksRoundTrip) {
    Drzewo d;
    TPozycja* p = d.Pozycja(kTypMaterial, "033", "034");
    p->setNumer(7);
    p->setSymbol("1234567");
    p->setNazwa("Cement");
    p->setOpis("opis");
    // The unit 034 holds 1000 of the norm unit 033, so 2.5 must come back together with a norm
    // quantity of 2500.
    p->UstawIlosc("034", true, 2.5L);
    p->WspRMS().setWspMx(1, 1.1f);
    p->MaterPom().setTyp(TMaterPom::kOdR);
    p->MaterPom().setStawka(0.02L);
    p->CenaI().setCenaWlasna(99);
    p->getNarzuty(0).setStawka(0.3f);
    p->Skladniki().DodajNowy()->setWzor("2*3");
    TPozycja* a = d.Pozycja(kTypScalona, "020", "020");
    a->setSymbol("A01");
    a->setSymbol2("drugi");
    a->CenaT().setCenaWlasna(5);
    TPozycja* s = a->PozycjeScal().DodajNowa();
    s->setTyp(kTypWykop);
    s->setNazwa("wykop");
    s->getDaneNorB().setZmienna(TDaneNorB::kH, 1.5f);
    s->getDaneNorB().setTyp("T");
    s->setNazwaJM("moja");
    // A sub-item of a sub-item, so that the nested reading and writing goes two levels deep.
    TPozycja* ss = s->PozycjeScal().DodajNowa();
    ss->setNazwa("gleboko");

    TMemoryStream m;
    // The item records come first and the blocks with the remaining data after them; the empty
    // block 999 tells the block reader where to stop.
    d.k.Grupy().Zapisz(m);
    d.k.Grupy().ZapiszBloki(m);
    BlkWriteBlock(m, 999, 0);

    TWermat2 w;
    m.SetPosition(0);
    w.Grupy().Wczytaj(m, 10);
    TPozycja* a0 = w.Grupy().Grupa(1)->Pozycje().GetItem(2);
    // At this stage only the plain record is read, so the composite still looks like a norm, yet
    // its own price is already there.
    EXPECT_EQ(a0->Typ(), kTypNorma);  // the kind is in block 400
    EXPECT_TRUE(a0->CenaT().Wlasna());
    // The blocks refer to items by group and number, so the groups must have been loaded into w
    // beforehand.
    BlkReadBlocks(m, 999, [&](std::uint16_t id, std::int32_t) {
        if (id == 122) return;
        if (id == 310) TPozycja::CzytajBlokOpisu(m, w);
        if (id == 400) TPozycja::CzytajBlokPodpozycji(m, w);
    });
    TPozycja* r = w.Grupy().Grupa(1)->Pozycje().GetItem(1);
    EXPECT_EQ(r->Numer(), 7);
    // Seven characters went in; the eighth is the blank added by normalising.
    EXPECT_EQ(r->Symbol(), "1234567 ");
    EXPECT_EQ(r->NazwaWlasna(), "Cement");
    EXPECT_EQ(r->Opis(), "opis");
    EXPECT_NEAR(static_cast<double>(r->Ilosc()), 2.5, 1e-12);
    EXPECT_NEAR(static_cast<double>(r->IloscNor()), 2500, 1e-9);
    EXPECT_NEAR(r->WspRMS().getWsp(2), 1.1, 1e-6);
    EXPECT_EQ(r->MaterPom().Typ(), TMaterPom::kOdR);
    EXPECT_NEAR(static_cast<double>(r->MaterPom().Stawka()), 0.02, 1e-12);
    EXPECT_TRUE(r->CenaI().Wlasna());
    EXPECT_KW(r->CenaI().Cena(), 99);
    // The two price sides are stored apart: the own price given to the investor's side must not
    // turn up on the other one.
    EXPECT_FALSE(r->CenaT().Aktywna());
    EXPECT_TRUE(r->getNarzuty(0).Zmienione());
    ASSERT_EQ(r->Skladniki().GetCount(), 1);
    EXPECT_EQ(r->Skladniki().GetItem(1)->Wzor(), "2*3");

    TPozycja* ra = w.Grupy().Grupa(1)->Pozycje().GetItem(2);
    EXPECT_EQ(ra->Typ(), kTypScalona);
    EXPECT_EQ(ra->Symbol2(), "drugi");
    EXPECT_KW(ra->CenaT().Cena(), 5);
    ASSERT_EQ(ra->PozycjeScal().GetCount(), 1);
    TPozycja* rs = ra->PozycjeScal().GetItem(1);
    EXPECT_EQ(rs->Typ(), kTypWykop);
    // An exact comparison works because 1.5 has an exact binary value.
    EXPECT_EQ(rs->getDaneNorB().getZmienna(TDaneNorB::kH), 1.5f);
    EXPECT_EQ(rs->getDaneNorB().Typ(), "T     ");
    EXPECT_EQ(rs->NazwaJMWlasna(), "moja");
    ASSERT_EQ(rs->PozycjeScal().GetCount(), 1);
    EXPECT_EQ(rs->PozycjeScal().GetItem(1)->NazwaWlasna(), "gleboko");

    // A reference past the items is a read error.
    TMemoryStream zly;
    // Group 1 exists but holds two items, so number 9 points past the end.
    BlkWriteInt(zly, 1);
    BlkWriteInt(zly, 9);
    zly.SetPosition(0);
    EXPECT_THROW(TPozycja::CzytajBlokOpisu(zly, w), EWermatReadError);
}

TEST(Items, MaterialRecordOfOldKindReadsAsMaterial) {
    Drzewo d;
    TPozycja* p = d.Pozycja(kTypMaterial, "020", "020");
    TMemoryStream m;
    p->Zapisz(m);
    m.SetPosition(0);
    // Rewrite the kind byte behind the header and the number.
    TMemoryStream naglowek;
    // Written to a separate stream just to learn the length of the header, so the offset below
    // does not depend on a fixed size. The 4 added to it skips the item number.
    p->ZapiszNaglowek(naglowek);
    m.SetPosition(naglowek.Size() + 4);
    BlkWriteByte(m, 3);
    m.SetPosition(0);
    TPozycja r(*d.g);
    // Kind 3 in the record must be taken as a material and not kept as it is.
    r.Wczytaj(m, 10);
    EXPECT_EQ(r.Typ(), kTypMaterial);
}

TEST(Items, PeriodsStoredAndReadBack) {
    Drzewo d;
    TPozycja* a = d.Pozycja(kTypScalona, "020", "020");
    a->UstawIlosc("020", true, 1);
    TPozycja* s = a->PozycjeScal().DodajNowa();
    s->UstawIlosc("020", true, 3);
    d.k.OkresyRozl().setAktywne(true);
    a->setIloscEd(2);
    TMemoryStream m;
    d.k.OkresyRozl().Zapisz(m);
    // Periods first, their quantities second; the two reads below must keep this order.
    d.k.OkresyRozl().ZapiszIlosci(m);
    m.SetPosition(0);
    d.k.OkresyRozl().Wczytaj(m);
    d.k.OkresyRozl().WczytajIlosci(m);
    EXPECT_TRUE(d.k.OkresyRozl().Aktywne());
    EXPECT_KW(a->getIloscOkresuNr(1), 2);
    // The stored period keeps the ratio of 3 to 1, so a parent quantity of 2 gives 6.
    EXPECT_KW(s->getIloscOkresuNr(1), 6);
}

TEST(Items, ValidationOfItems) {
    Drzewo d;
    // Without units, symbol or name this item is reported once, as empty, and not for each field
    // that it lacks.
    d.Pozycja(kTypMaterial, "", "");
    // An area norm with a unit that does not match, no symbol and no quantity: three separate
    // errors, expected in this order.
    TPozycja* p = d.Pozycja(kTypNorma, "055", "033");
    p->setNazwa("N");
    std::vector<int> kody;
    for (const TBlad& b : d.k.getBledy().Wszystkie()) kody.push_back(b.Kod);
    EXPECT_EQ(kody, (std::vector<int>{kBladPozycjaPusta, kBladSymbolPozycji, kBladJednostki, kBladIlosciZero}));
    // The quantity removes the zero error, and the calculation mark set by hand on the next line
    // brings in the missing labour price.
    p->UstawIlosc("033", true, 1);
    p->PoliczonaJako = 5;
    kody.clear();
    // The errors are asked for again because the list must reflect the changes just made.
    for (const TBlad& b : d.k.getBledy().Wszystkie()) kody.push_back(b.Kod);
    EXPECT_EQ(kody, (std::vector<int>{kBladPozycjaPusta, kBladSymbolPozycji, kBladJednostki, kBladBrakCenyRobot}));
}

}  // namespace
