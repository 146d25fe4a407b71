// The user's own records against the reference service: an account signs in, gets its
// folders, writes an own material, a price in its own price list and an own norm, and after
// a restart of the store an estimate item is loaded from that norm with its inputs.
#include "catalogs/zbCen.h"
#include "catalogs/zbKosztorys.h"
#include "catalogs/zbKosztorysNormy.h"
#include "catalogs/zbMater.h"
#include "catalogs/zbNazNorm2.h"
#include "catalogs/zbNorma.h"
#include "catalogs/zbSprzet.h"
#include "catalogs/zbWlasne.h"
#include "catalogs/zbWyk.h"
#include "catalogs/zbioryCen.h"
#include "core/ProgramState.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "support/TempDir.h"
#include "support/ZmiennaSrodowiska.h"

#include "ZbServiceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace lurax {
namespace {

// Writes own records of a signed-in account and reads them back through the catalogue data sets,
// where they must appear among the service's rows. SetUp runs the base fixture, points
// XDG_DATA_HOME to a temporary folder and only then sets the account's folders, which are built
// from that variable; TearDown undoes this in reverse order. Tests write through a data set or
// straight into MagazynWlasny(), and then check searches, lists, counts, prices and an estimate
// item.
class ZbWlasneServiceTest : public test::ZbServiceFixture {
protected:
    void SetUp() override {
        test::ZbServiceFixture::SetUp();
        xdg.emplace("XDG_DATA_HOME", dane.Path());
        UstawKatalogiKonta("Zbyszek");
    }
    void TearDown() override {
        ZwolnijKatalogiWlasne();
        xdg.reset();
        test::ZbServiceFixture::TearDown();
    }
    test::TempDir dane;
    std::optional<test::ZmiennaSrodowiska> xdg;
};

TEST_F(ZbWlasneServiceTest, OwnRecordsOutliveARestartAndFeedAnItem) {
    {
        // The block ends these data sets before the store is released below.
        TZbMater m;
        m.UstawIndeks(4);
        m.Open();
        m.Append();
        // The trailing + makes the record an own one; a change to 1510101, which has none, is
        // refused at Post.
        m.FieldByName("INDE").SetAsString("1510199+");
        m.FieldByName("NAZWA").SetAsString("Cement mój"_cp);
        m.FieldByName("SJM").SetAsString("034");
        m.Post();
        TZbCenMA w;
        w.SetZbiorTabela("MA000W");
        w.Open();
        w.UstawCene("1510199+", 600);
        // The maker's material stays as it is.
        ASSERT_TRUE(m.FindKey({"1510101"}));
        m.Edit();
        m.FieldByName("NAZWA").SetAsString("inny");
        EXPECT_THROW(m.Post(), EKatalogTylkoDoOdczytu);
        m.Cancel();
    }
    // The reference is not used after ZwolnijKatalogiWlasne, which gives the store up.
    TMagazynWlasny& s = *MagazynWlasny();
    // A symbol is stored in another form than it is shown: 020201030090+ is 0202-01-03-09-00+,
    // which is not the same as leaving out the dashes.
    s.Zapisz("NAZNORM2", nullptr, {{"SYMBOL", "020201030090+"}, {"SJM", "050"}, {"NAZWA", "Ściana moja"_cp}});
    s.Zapisz("NORMA", nullptr,
             {{"SYMBOL", "020201030090+"}, {"WS", "A"}, {"IND_SR", ""}, {"KOD_SWW", "149"}, {"IL_SR", "3"}});
    // This input points to the own material written above, so the item's price can come from its
    // 600 in MA000W.
    s.Zapisz("NORMA", nullptr,
             {{"SYMBOL", "020201030090+"}, {"WS", "B"}, {"IND_SR", "1510199+"}, {"KOD_SWW", "034"}, {"IL_SR", "0.5"}});

    // The program ends and starts again for the same account.
    ZwolnijKatalogiWlasne();
    UstawKatalogiKonta("Zbyszek");
    EXPECT_EQ(KatalogCen, dane.Path() + "/lurax/zbyszek/CEN/");

    TZbMater mater;
    mater.SetCennik(1, "MA000W");
    mater.UstawIndeks(4);
    mater.Open();
    ASSERT_TRUE(mater.FindKey({"1510199+"}));
    EXPECT_EQ(mater.FieldByName("NAZWA").AsString(), "Cement mój"_cp);
    EXPECT_EQ(mater.FieldByName("CENA1").AsFloat(), 600);
    mater.Prior();
    EXPECT_EQ(mater.FieldByName("INDE").AsString().substr(0, 5), "15101");  // among the service's

    TZbNorma norma;
    // An input of the own norm corrected in the norm's own view, as the norm window does.
    ASSERT_TRUE(norma.PokazNorme("0202-01-03-09-00+"));
    ASSERT_EQ(norma.PoleStr(2), "A");
    EXPECT_EQ(norma.PoleFloat(5), 3);
    norma.Edit();
    // Changes the amount 3 to 4; the item loaded later must show 4.
    norma.UstawPoleFloat(5, 4);
    norma.Post();
    TZbNazNorm nazwy;
    TZbWyk wyk;
    TZbSprzet sprzet;
    TZbCenMA ma1;
    ma1.SetZbiorTabela("MA000W");
    for (TDataSet* z : std::initializer_list<TDataSet*>{&ma1, &sprzet}) z->Open();
    TKosztorysNaklady an(norma);
    TKosztorysNazwyNorm ann(nazwy);
    TKosztorysKatalogiNorm ak(wyk);
    TKosztorysCennik cm(ma1);
    TKosztorysMater am(mater);
    TKosztorysSprzet as(sprzet);
    TZrodlaNormy z;
    // z holds only pointers to the adapters, so they must live until SciagnijNorme is done.
    z.NazwyNorm = &ann;
    z.Katalogi = &ak;
    z.KatalogSprz = &as;
    z.Cenniki.KatalogMat = &am;
    z.Cenniki.CennikMT1 = &cm;
    TWermat2 k;
    TGrupa* g = k.Grupy().DodajNowa();
    g->setSymbol("1");
    TPozycja* p = g->Pozycje().DodajNowa();
    p->setSymbol("0202-01-03-09-00+");
    p->setSJM("050");
    p->SciagnijNorme(an, z);
    TPozSrodki& u = p->Srodki();
    ASSERT_EQ(u.GetCount(), 2);
    // Items are numbered from 1 and follow WS here. The first has an empty IND_SR and comes out as
    // labour.
    EXPECT_EQ(u.GetItem(1)->Srodek()->Typ(), kTypRobocizna);
    EXPECT_NEAR(static_cast<double>(u.GetItem(1)->IloscNor()), 4, 1e-9);
    EXPECT_EQ(u.GetItem(2)->Srodek()->Symbol(), "1510199+");
    EXPECT_NEAR(static_cast<double>(u.GetItem(2)->IloscNor()), 0.5, 1e-9);
    EXPECT_NEAR(static_cast<double>(u.GetItem(2)->CenaT()->Cena()), 600, 1e-9);
}

TEST_F(ZbWlasneServiceTest, LevelListsAndCountsHoldOwnNorms) {
    // Each call builds a new data set, so nothing read before the write is carried over in it.
    auto lista = [](int& ile) {
        TZbNazNorm n;
        n.ZmienTryb(TZbNorm::kKolumny, "");
        n.UstawPoziom(n, "0202-01-03-01-00");
        std::vector<std::string> got;
        std::string symbol, name, unit;
        while (n.NastepnaGrupa(symbol, name, unit)) got.push_back(symbol);
        ile = n.RecordCount();
        return got;
    };
    int ile = 0, ilePo = 0;
    const auto przed = lista(ile);
    MagazynWlasny()->Zapisz("NAZNORM2", nullptr, {{"SYMBOL", "020201030090+"}, {"SJM", "050"}, {"NAZWA", "Moja"}});
    const auto po = lista(ilePo);
    EXPECT_EQ(ilePo, ile + 1);
    EXPECT_EQ(po.size(), przed.size() + 1);
    // At this level the norm's last part is dotted out and the + is gone; column 09 sorts after
    // the service's ones.
    EXPECT_EQ(po.back(), "0202-01-03-09-..");
    TZbNazNorm n;
    ASSERT_TRUE(n.ZnajdzNorme("0202-01-03-09-00+", false));
    EXPECT_EQ(n.FieldByName("NAZWA").AsString(), "Moja");
}

// The list of a table's norms (the installed-norms printout walks it) names an own norm with
// its "+", whether the list is read from the names or served again from its cache.
TEST_F(ZbWlasneServiceTest, AnOwnNormKeepsItsPlusInTheListOfItsTable) {
    MagazynWlasny()->Zapisz("NAZNORM2", nullptr, {{"SYMBOL", "020201030090+"}, {"SJM", "050"}, {"NAZWA", "Moja"}});
    TZbNorma n;
    for (int raz = 0; raz < 2; ++raz) {
        n.ZmienTryb(TZbNorm::kNormyWariantu, "0202-01-03-..-..");
        std::vector<std::string> got;
        std::string symbol, name, unit, jm;
        while (n.NastepnaGrupa(symbol, name, unit)) {
            got.push_back(symbol);
            if (symbol.starts_with("0202-01-03-09")) jm = unit;
        }
        ASSERT_FALSE(got.empty()) << raz;
        EXPECT_EQ(got.back(), "0202-01-03-09-00+") << raz;
        // The same norm must not appear a second time without its plus.
        EXPECT_EQ(std::count(got.begin(), got.end(), "0202-01-03-09-00"), 0) << raz;
        // SJM holds the code 050, and the list gives the unit's text for it.
        EXPECT_EQ(jm, "m\xB2") << raz;
    }
}

TEST_F(ZbWlasneServiceTest, AnOwnWorksPriceListFillsThePriceColumn) {
    ASSERT_TRUE(UtworzPoziomCen("CR252T", "Moje ceny robót"_cp));
    // This key is the stored form of 0202-01-03-01-00, the norm searched for below.
    MagazynWlasny()->Zapisz("CR252T", nullptr, {{"SYMBOL", "020201030010"}, {"WART", "123.45"}});
    TZbNazNorm n;
    n.SetCennik("CR252T");
    ASSERT_TRUE(n.ZnajdzNorme("0202-01-03-01-00", false));
    // The L matters: where long double is wider than double, 123.45 and 123.45L are different
    // values and the comparison is exact.
    EXPECT_EQ(n.FieldByName("CENA1").AsFloat(), 123.45L);
    ASSERT_TRUE(n.ZnajdzNorme("0202-01-03-02-00", false));
    // A norm with no row in the price list gives NULL, not a price of 0.
    EXPECT_TRUE(n.FieldByName("CENA1").IsNull());
}

}  // namespace
}  // namespace lurax
