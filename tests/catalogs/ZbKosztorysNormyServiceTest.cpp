// Loading items from the sample catalogue of the reference service through the adapters of
// the norm data sets: a norm with its inputs priced from the price lists, and a composite.
#include "catalogs/zbCen.h"
#include "catalogs/zbKosztorys.h"
#include "catalogs/zbKosztorysNormy.h"
#include "catalogs/zbMater.h"
#include "catalogs/zbNazNorm2.h"
#include "catalogs/zbNorS.h"
#include "catalogs/zbNorSB.h"
#include "catalogs/zbNorSM.h"
#include "catalogs/zbNorSN.h"
#include "catalogs/zbNorma.h"
#include "catalogs/zbSprzet.h"
#include "catalogs/zbWyk.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "core/ext_Kody.h"

#include "ZbServiceFixture.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

// Loads estimate items from the sample catalogue the way the estimate engine does it. Data sets
// are wrapped in adapters, the adapters are gathered by pointer in a TZrodlaNormy, and a TPozycja
// carrying a symbol pulls its content through them. The fixture holds the data sets, the estimate
// and one group to which the tests add their item. The adapters are locals of each test and must
// stay alive until the load has finished.
class ZbKosztorysNormyServiceTest : public test::ZbServiceFixture {
protected:
    TZbNorma norma;
    TZbNazNorm nazwy;
    TZbWyk wyk;
    TZbMater mater;
    TZbSprzet sprzet;
    TZbCenMA ma1;
    TZbCenSP sp1;
    TWermat2 k;
    TGrupa* g = nullptr;

    void SetUp() override {
        // The base set-up must come first, because the Open calls below already need its service.
        // The table names are also set before opening, as they decide which price list is read.
        test::ZbServiceFixture::SetUp();
        ma1.SetZbiorTabela("MA241R");
        sp1.SetZbiorTabela("SP241R");
        // The list type is spelled out because the four pointers have different types and could
        // not be deduced as one.
        for (TDataSet* z : std::initializer_list<TDataSet*>{&ma1, &sp1, &mater, &sprzet}) z->Open();
        g = k.Grupy().DodajNowa();
        g->setSymbol("1");
    }
};

TEST_F(ZbKosztorysNormyServiceTest, ANormWithItsInputsAndPrices) {
    TKosztorysNaklady an(norma);
    TKosztorysNazwyNorm ann(nazwy);
    TKosztorysKatalogiNorm ak(wyk);
    TKosztorysCennik cm(ma1), cs(sp1);
    TKosztorysMater am(mater);
    TKosztorysSprzet as(sprzet);
    TZrodlaNormy z;
    z.NazwyNorm = &ann;
    z.Katalogi = &ak;
    z.KatalogSprz = &as;
    z.Cenniki.KatalogMat = &am;
    z.Cenniki.CennikMT1 = &cm;
    z.Cenniki.CennikST1 = &cs;

    TPozycja* p = g->Pozycje().DodajNowa();
    // The symbol must be set before SciagnijNorme, which uses it to find the norm.
    p->setSymbol("0202-01-03-01-00");
    p->setSJM("050");
    p->SciagnijNorme(an, z);

    EXPECT_EQ(p->SJMnor(), "050");
    // Seven inputs: labour, three materials, auxiliary materials, bricks, a machine.
    TPozSrodki& u = p->Srodki();
    // Six items come from seven inputs: the auxiliary materials do not become an item but a rate
    // on the position, checked at the end as 0.02 of kind kOdM.
    ASSERT_EQ(u.GetCount(), 6);
    // In the flag column the three materials listed before the auxiliary ones have true and the
    // bricks after them false. Labour has price 0, as no labour price list is connected here.
    struct {
        std::uint8_t typ;
        const char* symbol;
        const char* jm;
        double ilosc, cena;
        bool mp;
    } oczekiwane[] = {
        {kTypRobocizna, "999", "149", 2.5, 0, false},       {kTypMaterial, "1510101 ", "034", 0.012, 550, true},
        {kTypMaterial, "1520101 ", "060", 0.05, 85, true},  {kTypMaterial, "1530101 ", "020", 104, 1.2, true},
        {kTypMaterial, "1540101 ", "060", 0.03, 10, false}, {kTypSprzet, "21101 ", "148", 0.04, 40, false}};
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        // Items are numbered from 1 and the array from 0.
        const auto& o = oczekiwane[i - 1];
        TPozSrodek* s = u.GetItem(i);
        EXPECT_EQ(s->Srodek()->Typ(), o.typ);
        EXPECT_EQ(s->Srodek()->Symbol(), o.symbol);
        EXPECT_EQ(s->Srodek()->SJM(), o.jm);
        EXPECT_NEAR(static_cast<double>(s->IloscNor()), o.ilosc, 1e-9);
        EXPECT_NEAR(static_cast<double>(s->CenaT()->Cena()), o.cena, 1e-9);
        EXPECT_EQ(s->LiczMaterPom(), o.mp);
    }
    // The item keeps its name in internal coding, so the expected text has to be converted the
    // same way before comparing.
    EXPECT_EQ(u.GetItem(2)->Srodek()->Nazwa(), NaKodWewn2("Cement portlandzki CEM I 32,5"));
    EXPECT_EQ(p->MaterPom().Typ(), TMaterPom::kOdM);
    EXPECT_NEAR(static_cast<double>(p->MaterPom().Stawka()), 0.02, 1e-9);
}

TEST_F(ZbKosztorysNormyServiceTest, ACompositeNorm) {
    TZbNorS nors;
    TZbNorSM norsm;
    TZbNorSN norsn;
    TZbNorSB norsb;
    // nors gets plain pointers to the other sets, so they must be linked before the load and
    // outlive it.
    nors.NorSNaz = &norsn;
    nors.NazNorm = &nazwy;
    nors.Mater = &mater;
    nors.Sprzet = &sprzet;
    norsm.Mater = &mater;
    norsm.Sprzet = &sprzet;
    TKosztorysNormyScalone ae(nors, norsm, norsb);
    TKosztorysNaklady an(norma);
    TKosztorysNazwyNorm ann(nazwy);
    TKosztorysKatalogiNorm ak(wyk);
    TKosztorysMater am(mater);
    TKosztorysSprzet as(sprzet);
    TZrodlaNormy z;
    z.NazwyNorm = &ann;
    z.Katalogi = &ak;
    z.KatalogSprz = &as;
    // No price lists are connected in this test, so it checks structure and not prices.
    z.Cenniki.KatalogMat = &am;

    TPozycja* p = g->Pozycje().DodajNowa();
    p->setTyp(kTypScalona);
    p->setSymbol("A001-01-01-01-00");
    p->setSJM("050");
    // Here ae supplies the make-up of the composite, while an supplies the inputs of the norm
    // found inside it.
    p->SciagnijNormeScalona(ae, an, z);

    EXPECT_EQ(p->SJMnor(), "050");
    TPozycje& sub = p->PozycjeScal();
    // The components become sub-items of p: a norm, a material and labour, in that order.
    ASSERT_EQ(sub.GetCount(), 3);
    TPozycja* norma1 = sub.GetItem(1);
    EXPECT_EQ(norma1->Typ(), kTypNorma);
    EXPECT_EQ(norma1->Numer(), 1);
    // The first key part equals the opening segment of the composite's symbol, A001-01-01-01-00,
    // and so leads back to the composite and not to the component norm.
    EXPECT_EQ(norma1->KluczeNorS().LP1, "A001");
    EXPECT_EQ(norma1->Srodki().GetCount(), 6);  // the norm's inputs from the catalogue
    EXPECT_EQ(norma1->MaterPom().Typ(), TMaterPom::kOdM);
    // The quantity is kept as text, with a decimal comma and five places.
    EXPECT_EQ(norma1->Skladniki().GetItem(1)->getTekst(), "1,00000");
    EXPECT_EQ(sub.GetItem(2)->Typ(), kTypMaterial);
    // A component that is no norm is wrapped as an item with a single input.
    ASSERT_EQ(sub.GetItem(2)->Srodki().GetCount(), 1);
    EXPECT_EQ(sub.GetItem(2)->Srodki().GetItem(1)->Srodek()->Symbol(), "1599001+");
    EXPECT_EQ(sub.GetItem(3)->Typ(), kTypRobocizna);
    EXPECT_EQ(sub.GetItem(3)->Srodki().GetItem(1)->Srodek()->Nazwa(), "Robotnik budowlany");
}

}  // namespace
}  // namespace lurax
