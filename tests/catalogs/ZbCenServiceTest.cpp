// Price lists, the materials and equipment catalogues and their estimate adapters against the
// reference service and its sample catalogue.
#include "catalogs/zbCen.h"
#include "catalogs/zbKosztorys.h"
#include "catalogs/zbMater.h"
#include "catalogs/zbSprzet.h"
#include "catalogs/zbioryCen_Symbole.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"

#include "ZbServiceFixture.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

class ZbCenServiceTest : public test::ZbServiceFixture {};

std::vector<std::string> Indeksy(TZbior& z) {
    std::vector<std::string> out;
    for (z.First(); !z.Eof(); z.Next()) out.push_back(z.FieldByName("INDE").AsString());
    return out;
}

TEST_F(ZbCenServiceTest, PricesWithAndWithoutTheValueCache) {
    TZbCenMA ceny;
    ceny.SetZbiorTabela("MA241R");
    EXPECT_EQ(ceny.Sciezka(), "CEN\\MA241R");
    ceny.Open();

    // Without the cache every call is a query of its own.
    long long before = Queries();
    EXPECT_EQ(ceny.Cena("1510101"), 0.55L);
    EXPECT_EQ(ceny.Cena("1550101"), 0);  // concrete is not in this list
    EXPECT_EQ(Queries() - before, 2);
    EXPECT_EQ(zb_cache::Wartosc("CEN\\MA241R", "1510101"), std::nullopt);

    // With it, the service is asked once per index, a missing one included.
    ceny.UstawCache("INDE", "CENA");
    before = Queries();
    EXPECT_EQ(ceny.Cena("1520101"), 85);
    EXPECT_EQ(ceny.Cena("1550101"), 0);
    const long long asked = Queries() - before;
    EXPECT_EQ(ceny.Cena("1520101"), 85);
    EXPECT_EQ(ceny.Cena("1550101"), 0);
    EXPECT_EQ(Queries() - before, asked);
    EXPECT_EQ(zb_cache::Wartosc("CEN\\MA241R", "1520101"), "85");
    EXPECT_EQ(zb_cache::Wartosc("CEN\\MA241R", "1550101"), "0");

    // Keys registered beforehand come in one batch; "@" marks the absent ones as 0.
    ceny.DodajDoCache("1530101");
    ceny.DodajDoCache("1599001+");
    before = Queries();
    EXPECT_EQ(ceny.Cena("1599001+"), 0);
    EXPECT_EQ(ceny.Cena("1530101"), 1.2L);
    EXPECT_EQ(Queries() - before, 2);  // the columns and one page of the batch

    // Another list keeps its cache apart.
    ceny.SetZbiorTabela("MA241M");
    EXPECT_EQ(ceny.Cena("1510101"), 0.6L);
    EXPECT_EQ(zb_cache::Wartosc("CEN\\MA241R", "1510101"), std::nullopt);
}

TEST_F(ZbCenServiceTest, APriceStaysWhatTheServerHas) {
    TZbCenMA ceny;
    ceny.SetZbiorTabela("MA241R");
    ceny.Open();
    // Setting the price it already has is no edit.
    EXPECT_NO_THROW(ceny.UstawCene("1510101", 0.55L));
    // A new price (or a new index) is refused by the read-only server list.
    for (const char* index : {"1510101", "1550101"}) {
        try {
            ceny.UstawCene(index, 7);
            ADD_FAILURE() << index;
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), kSDataSetReadOnly);
        }
        EXPECT_EQ(ceny.State(), TDataSetState::dsBrowse);
    }
    EXPECT_EQ(ceny.Cena("1510101"), 0.55L);
    EXPECT_EQ(ceny.Cena("1550101"), 0);
}

TEST_F(ZbCenServiceTest, LabourAndOverheadRatesIntoPriceLevels) {
    TZbCenRO ro;
    int zmiany = 0;
    ro.OnZmianaCennika = [&](TDataSet&) { ++zmiany; };
    ro.SetCennik("RO241R");
    EXPECT_EQ(ro.Cennik(), "RO241R");
    EXPECT_EQ(zmiany, 1);
    ASSERT_TRUE(ro.FindKey({"02"}));
    EXPECT_NEAR(static_cast<double>(ro.StawkaRG()), 35.2, 1e-9);
    TPoziomyCenT t;
    ro.PobierzDoPoziomow(t);
    EXPECT_EQ(t.getNazwa(2), NaKodWewn("Roboty instalacyjne"));
    EXPECT_NEAR(static_cast<double>(t.getStawka(TPoziomyCen::kStawkaR)), 35.2, 1e-5);

    TZbCenNA na;
    na.SetCennik("NA241R");
    ASSERT_TRUE(na.FindKey({"01"}));
    TPoziomyCenT wyk;
    wyk.setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
    wyk.DodDoplata = 5;
    na.PobierzDoPoziomow(wyk);
    EXPECT_EQ(wyk.getNazwa(9), NaKodWewn("Budownictwo ogólne"_cp));
    EXPECT_NEAR(static_cast<double>(wyk.getStawka(TPoziomyCen::kStawkaKz)), 0.08, 1e-6);
    EXPECT_NEAR(wyk.NarzutyKo().getStawka(), 0.65, 1e-6);
    EXPECT_NEAR(wyk.NarzutyZysk().getStawka(), 0.12, 1e-6);
    EXPECT_EQ(wyk.NarzutyKo().getOdCzego(), kOdR | kOdS);            // OD_K 9
    EXPECT_EQ(wyk.NarzutyZysk().getOdCzego(), kOdR | kOdS | kOdKo);  // OD_Z 25
    EXPECT_EQ(wyk.getOdCzegoDopl(3), kOdCalosci);
    EXPECT_EQ(wyk.getStawka(TPoziomyCen::kStawkaVAT), 0);
    EXPECT_EQ(wyk.DodDoplata, 0);

    TPoziomyCenI inw;
    na.PobierzDoPoziomow(inw);
    EXPECT_EQ(inw.NarzutyKo().getOdCzego(), kOdR | kOdS);
    EXPECT_EQ(inw.NarzutyZysk().getOdCzego(), kOdR | kOdS | kOdKo);
    EXPECT_EQ(inw.getOdCzegoDopl(3), kOdCalosci);  // the whole total of the investor's side
}

// A works list chosen by symbol keeps the index it had and still reports the change.
TEST_F(ZbCenServiceTest, AWorksListKeepsItsIndex) {
    class TCennikRobot : public TZbCen {
    public:
        TCennikRobot() {
            DodajPoleStr("SYMBOL", 13);
            DodajPoleFloat("WART", 10, 2);
            UstawKlucz("XSYM", "SYMBOL");
        }
    } cr;
    int zmiany = 0;
    cr.OnZmianaCennika = [&](TDataSet&) { ++zmiany; };
    cr.SetCennik("CR241T");
    EXPECT_EQ(cr.PoleIndeksu(0), "SYMBOL");
    EXPECT_EQ(cr.IndexFields(), "CR241T.SYMBOL");
    EXPECT_EQ(zmiany, 1);
    ASSERT_TRUE(cr.FindKey({"020201030010"}));
    EXPECT_EQ(cr.PoleFloat(2), 285.4L);
}

TEST_F(ZbCenServiceTest, BlocksAndNamesOfLevels) {
    TZbBlok blok;
    blok.Open();
    ASSERT_TRUE(blok.Znajdz(true, "01"));
    EXPECT_EQ(blok.FieldByName("P_MA").AsString(), "241R");
    ASSERT_TRUE(blok.Znajdz(false, "01"));
    EXPECT_EQ(blok.FieldByName("P_MA").AsString(), "241M");
    EXPECT_FALSE(blok.Znajdz(true, "07"));

    TZbNazwyPC nazwy;
    nazwy.Open();
    EXPECT_EQ(nazwy.NazwaCennika("MA241R"), "Ceny materiałów I kw 2024 (próbne)"_cp);
    EXPECT_EQ(nazwy.NazwaCennika("MA991M"), std::string(40, '.'));
    EXPECT_EQ(nazwy.NazwaCennika("MA241"), std::string(40, '.'));  // a prefix names nothing

    int tryby = 0;
    nazwy.OnAfterZmianaTrybu = [&](TDataSet&) { ++tryby; };
    nazwy.UstawTryb(kPozSP);
    EXPECT_EQ(tryby, 1);
    std::vector<std::string> symbole;
    for (nazwy.First(); !nazwy.Eof(); nazwy.Next()) symbole.push_back(nazwy.PoleStr(1));
    EXPECT_EQ(symbole, (std::vector<std::string>{"SP0000", "SP000W", "SP241R"}));
}

TEST_F(ZbCenServiceTest, MaterialLevelsByMode) {
    TZbMater m;
    m.Open();
    EXPECT_EQ(m.RecordCount(), 20);
    int trybZmian = 0;
    m.OnZmianaTrybu = [&](TDataSet&) { ++trybZmian; };

    m.UstawIndeks(TZbMater::kGrupy);
    EXPECT_EQ(Indeksy(m), (std::vector<std::string>{"15", "151", "152", "153", "154", "155", "156"}));
    EXPECT_EQ(m.NormalizujKlucz(0, "1234567"), "123");
    EXPECT_TRUE(m.FindKey({"1530101"}));  // cut to its group
    EXPECT_EQ(m.PoleStr(1), "153");
    EXPECT_EQ(m.Poziom(), 1);
    EXPECT_EQ(m.PoziomTrybu(), 1);

    m.UstawIndeks(TZbMater::kGrupyGlowne | 0x80);  // the high bit: the index of mode 0, no level
    EXPECT_EQ(m.RecordCount(), 20);
    EXPECT_EQ(m.WarunekPoziomu(), "");

    m.UstawIndeks(TZbMater::kNazwa);
    EXPECT_TRUE(m.FindKey({"woda technologiczna"}));
    EXPECT_EQ(m.PoleStr(1), "15401");
    EXPECT_EQ(trybZmian, 3);

    // A search by index from another mode comes back to that mode.
    EXPECT_TRUE(m.ZnajdzMaterial("1530101"));
    EXPECT_EQ(m.Tryb(), TZbMater::kNazwa);
    m.UstawIndeks(TZbMater::kIndeks);
    ASSERT_TRUE(m.ZnajdzMaterial("15"));
    m.NastepnyMaterial();
    EXPECT_EQ(m.PoleStr(1), "1510101");
    EXPECT_TRUE(m.JestMaterialem());
    ASSERT_TRUE(m.ZnajdzMaterial("1599001+"));
    EXPECT_TRUE(m.MaterialUzytkownika());
}

TEST_F(ZbCenServiceTest, LongNamesAndUnits) {
    TZbMater m;
    m.Open();
    ASSERT_TRUE(m.ZnajdzMaterial("1510101"));
    EXPECT_EQ(m.PobierzNazwe(false), "Cement portlandzki CEM I 32,5");
    EXPECT_EQ(m.PobierzNazwe(true), "Spoiwa mineralne cementy portlandzki CEM I 32,5");
    EXPECT_EQ(m.PoleStr(1), "1510101");  // back on the record it started on
    ASSERT_TRUE(m.ZnajdzMaterial("1540101"));
    EXPECT_EQ(m.PobierzNazwe(true), "Woda");  // no lines: the name
    ASSERT_TRUE(m.ZnajdzMaterial("15101"));
    EXPECT_EQ(m.PobierzNazwe(true), "- cementy");  // a group: its own line

    // Units go through the shared cache: asked once, whatever data set asks.
    m.UstawIndeks(TZbMater::kNazwa);
    EXPECT_EQ(m.JednostkaMaterialu("1510101"), "033");
    EXPECT_EQ(m.Tryb(), TZbMater::kIndeks);
    EXPECT_FALSE(m.CacheEnabled());
    EXPECT_EQ(zb_cache::Wartosc("MATERSJM", "1510101"), "033");
    TZbMater other;
    other.Open();
    const long long opened = Queries();
    EXPECT_EQ(other.JednostkaMaterialu("1510101"), "033");
    EXPECT_EQ(Queries(), opened);
    EXPECT_EQ(m.JednostkaMaterialu("9999999"), "");
    // A cache of the data set's own comes back after the units.
    m.UstawCache("INDE", "NAZWA");
    EXPECT_EQ(m.JednostkaMaterialu("1520101"), "060");
    std::string name, key, value;
    m.PodajCache(name, key, value);
    EXPECT_EQ(name + "|" + key + "|" + value, "CEN\\MATER|INDE|NAZWA");
    EXPECT_TRUE(m.CacheEnabled());
}

TEST_F(ZbCenServiceTest, PriceColumnsMoveBetweenColumns) {
    TZbMater m;
    m.Open();
    std::vector<int> zdarzenia;
    m.OnZmianaCennika = [&](TDataSet&, int nr) { zdarzenia.push_back(nr); };
    m.SetCennik2("MA241R");
    EXPECT_EQ(m.Cennik2(), "MA241R");
    EXPECT_TRUE(m.JestCennik(0));
    ASSERT_TRUE(m.ZnajdzMaterial("1510101"));
    EXPECT_EQ(m.CenaTekst(2), "0,55");
    EXPECT_NE(m.LastSql().find("MA241R.CENA AS CENA2"), std::string::npos);

    m.SetCennik1("MA241R");  // moves from column 2 to column 1
    EXPECT_EQ(m.Cennik1(), "MA241R");
    EXPECT_EQ(m.Cennik2(), "");
    EXPECT_EQ(zdarzenia, (std::vector<int>{2, 1}));
    EXPECT_EQ(m.PoleStr(1), "1510101");  // reopened on its key
    EXPECT_EQ(m.CenaTekst(1), "0,55");
    EXPECT_EQ(m.CenaTekst(2), "");
    EXPECT_EQ(m.FieldByName("CENA1").DisplayLabel, "MA241R");

    m.SetCennik1("MA241R");  // the same again: nothing
    EXPECT_EQ(zdarzenia.size(), 2u);

    m.SetCennik3("MA241M");
    ASSERT_TRUE(m.ZnajdzMaterial("1550101"));
    EXPECT_TRUE(m.MaCene());
    EXPECT_EQ(m.CenaTekst(1), "");
    EXPECT_EQ(m.CenaTekst(3), "410,00");
    ASSERT_TRUE(m.ZnajdzMaterial("15"));
    EXPECT_EQ(m.CenaTekst(3), "");  // a group shows no price

    m.SetCennik1("");
    m.SetCennik3("");
    EXPECT_FALSE(m.JestCennik(0));
    EXPECT_EQ(m.LastSql().find("JOIN"), std::string::npos);
}

TEST_F(ZbCenServiceTest, EquipmentLevelsAndOneOffCosts) {
    TZbSprzet s;
    s.UstawIndeks(TZbSprzet::kPodgrupy);
    s.Open();
    EXPECT_EQ(Indeksy(s), (std::vector<std::string>{"1", "11", "2", "21", "3", "31", "4", "48", "5", "51"}));
    s.UstawIndeks(TZbSprzet::kIndeks);
    ASSERT_TRUE(s.ZnajdzSprzet("1"));
    s.NastepnySprzet();
    EXPECT_EQ(s.PoleStr(1), "11101");
    s.NastepnySprzet();
    EXPECT_EQ(s.PoleStr(1), "21101");
    s.PoprzedniSprzet();
    EXPECT_EQ(s.PoleStr(1), "11101");

    int zdarzenie = 0;
    s.OnZmianaCennika = [&](TDataSet&, int nr) { zdarzenie = nr; };
    s.SetCennik1("SP241R");
    s.SetCennikKJS("SJ241R");
    EXPECT_EQ(zdarzenie, TZbSprzet::kCennikKJS);
    EXPECT_EQ(s.CennikKJS(), "SJ241R");
    EXPECT_EQ(s.FieldByName("MONT").DisplayLabel, "Montaż"_cp);
    EXPECT_FALSE(s.FieldByName("CENA1").Visible);  // the costs take the price columns' place
    ASSERT_TRUE(s.ZnajdzSprzet("11101"));
    EXPECT_EQ(s.FieldByName("MONT").AsFloat(), 500);
    EXPECT_EQ(s.FieldByName("TRA2").AsFloat(), 6.5L);
    EXPECT_THROW(s.GetCennik(0), EDatabaseError);

    s.SetCennikKJS("");
    EXPECT_EQ(s.CennikKJS(), "");
    EXPECT_FALSE(s.FieldByName("MONT").Visible);
}

TEST_F(ZbCenServiceTest, QuarterCoefficientAndExtraColumns) {
    TZbMater m;
    m.Dzis = [] { return EncodeDate(2024, 3, 2); };
    EXPECT_EQ(m.KwartalCennika(), "1");
    TZbMater later;
    later.Dzis = [] { return EncodeDate(2024, 3, 4); };
    EXPECT_EQ(later.KwartalCennika(), "2");

    m.Open();
    ASSERT_TRUE(m.DodajWspolczynnik());
    ASSERT_TRUE(m.ZnajdzMaterial("15101"));
    EXPECT_EQ(m.WspolczynnikTekst(), "1,02");
    EXPECT_EQ(m.GrupaWspolczynnika(), "15101");
    ASSERT_TRUE(m.ZnajdzMaterial("151"));
    EXPECT_EQ(m.WspolczynnikTekst(), "");

    // The other columns of the table: a short "W" column is shown, the other quarters not.
    m.DodajPolaDodatkowe();
    ASSERT_EQ(m.LiczbaPolDodatkowych(), 4);
    std::string names;
    for (int i = 0; i < m.LiczbaPolDodatkowych(); ++i)
        names += m.PoleDodatkowe(i).FieldName() + (m.PoleDodatkowe(i).Visible ? "+ " : "- ");
    EXPECT_EQ(names, "WSP_2- WSP_3- WSP_4- W1+ ");
    ASSERT_TRUE(m.ZnajdzMaterial("1510101"));
    EXPECT_EQ(m.PoleDodatkowe(3).AsString(), "A1");
    EXPECT_TRUE(m.DodajNazwe2());
    EXPECT_THROW(later.UstawWspolczynnik("1,1"), Exception);  // no coefficient field yet
}

// The estimate reads prices through the adapters: a material's price converted to the unit
// of the estimate's resource.
TEST_F(ZbCenServiceTest, TheEngineReadsConvertedPrices) {
    TZbCenMA ceny;
    ceny.SetZbiorTabela("MA241R");
    ceny.Open();
    TZbMater mater;
    mater.Open();
    TKosztorysCennik cennik(ceny);
    TKosztorysMater katalog(mater);
    cennik.BuforCen(true);
    EXPECT_TRUE(ceny.CacheEnabled());

    bool zKZ = true;
    EXPECT_NEAR(static_cast<double>(CenaZCennikaZb(kTypMaterial, "1510101", "034", &zKZ, &katalog, &cennik)), 550,
                1e-9);
    EXPECT_FALSE(zKZ);
    EXPECT_NEAR(static_cast<double>(CenaZCennikaZb(kTypMaterial, "1510101", "033", nullptr, &katalog, &cennik)), 0.55,
                1e-9);
    EXPECT_EQ(CenaZCennikaZb(kTypMaterial, "1550101", "060", nullptr, &katalog, &cennik), 0);
    EXPECT_EQ(katalog.RodzajKatalogu(), kTypMaterial);
    ASSERT_TRUE(katalog.ZnajdzKlucz("1530101 "));
    EXPECT_EQ(katalog.PoleStr(2), "020");
    EXPECT_EQ(katalog.PoleStr(99), "");
    cennik.BuforCen(false);
    EXPECT_FALSE(ceny.CacheEnabled());
    EXPECT_THROW(cennik.UstawCene("1510101", 1), EDatabaseError);

    TZbCenMA ministerialne;
    ministerialne.SetZbiorTabela("MA052M");
    EXPECT_TRUE(TKosztorysCennik(ministerialne).CennikZKZ());

    TZbSprzet sprzet;
    sprzet.SetCennikKJS("SJ241R");
    sprzet.Open();
    TKosztorysSprzet sp(sprzet);
    EXPECT_EQ(sp.RodzajKatalogu(), kTypSprzet);
    Extended koszty[4] = {};
    ASSERT_TRUE(sp.KosztyJednorazowe("11101", koszty));
    EXPECT_EQ(koszty[0], 500);
    EXPECT_EQ(koszty[1], 120);
    EXPECT_EQ(koszty[2], 300);
    EXPECT_EQ(koszty[3], 6.5L);
    EXPECT_FALSE(sp.KosztyJednorazowe("21101", koszty));
    TZbCenKJS lista;
    lista.SetZbiorTabela("SJ241R");
    lista.Open();
    EXPECT_TRUE(TKosztorysKJS(lista).KosztyJednorazowe("11101 ", koszty));
}

// One material of an estimate against the service's price lists, end to end: the levels'
// price, the own-prices list, a comparison list read through its value cache, the price
// written back, and a refresh from the catalogue's current record.
TEST_F(ZbCenServiceTest, AResourceAgainstTheServicesPriceLists) {
    TZbCenMA ma1, ma2, maW;
    TZbCenSP sp1, spW;
    ma1.SetZbiorTabela("MA241R");
    ma2.SetZbiorTabela("MA241M");
    maW.SetZbiorTabela("MA000W");
    sp1.SetZbiorTabela("SP241R");
    spW.SetZbiorTabela("SP000W");
    TZbMater mater;
    TZbSprzet sprzet;
    for (TDataSet* z : std::initializer_list<TDataSet*>{&ma1, &ma2, &maW, &sp1, &spW, &mater, &sprzet}) z->Open();
    TKosztorysCennik a1(ma1), a2(ma2), aW(maW), s1(sp1), sW(spW);
    TKosztorysMater am(mater);
    TKosztorysSprzet as(sprzet);

    TWermat2 k;
    k.setZbior(zbCennikMT1, &a1);
    k.setZbior(zbCennikMT2, &a2);
    k.setZbior(zbCennikST1, &s1);
    k.setZbior(zbCennikST2, &s1);
    k.setZbior(zbCennikMW, &aW);
    k.setZbior(zbCennikSW, &sW);
    k.setZbior(zbMater, &am);
    k.setZbior(zbSprzet, &as);
    k.PoziomyCenT().setStan(TPoziomyCen::kUstalone, true);
    TGrupa* g = k.Grupy().DodajNowa();
    g->setSymbol("1");
    TPozycja* p = g->Pozycje().DodajNowa();
    p->setSJMnor("020");
    p->setSJM("020");
    TSrodek* s = k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1510101", "034", "Cement");
    TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(false, 0, 0, 600);
    p->Srodki().Dodaj(*s, *t, *s->CenyI().ZnajdzLubDodaj(false, false, 0, 600), 1);

    // MA241R has cement at 0.55 per kg: 550 per tonne, so 600 differs and 550 does not.
    bool zKZ = true;
    EXPECT_NEAR(static_cast<double>(s->CenaZPoziomowT(zKZ)), 550, 1e-9);
    EXPECT_TRUE(t->RoznaOdCennikow());
    t->setCena(550);
    EXPECT_FALSE(t->RoznaOdCennikow());
    // Into a list the price goes in the catalogue's unit. The price the list holds already
    // needs no write; another one is refused by the server list, which keeps its price.
    EXPECT_NEAR(static_cast<double>(t->CenaDoCennika(&a1, &am)), 0.55, 1e-9);
    EXPECT_TRUE(t->ZapiszDoCennika(&a1, &am));
    t->setCena(700);
    EXPECT_THROW(t->ZapiszDoCennika(&a1, &am), EDatabaseError);
    EXPECT_EQ(ma1.State(), TDataSetState::dsBrowse);
    EXPECT_NEAR(static_cast<double>(ma1.Cena("1510101")), 0.55, 1e-9);

    // A comparison list is read through its value cache, which is off again afterwards.
    k.Srodki().UstawPorownanieCenniki(1, &a2, &am, &s1);
    EXPECT_NEAR(static_cast<double>(s->CenaPorownawcza(1)), 600, 1e-9);
    EXPECT_FALSE(ma2.CacheEnabled());

    // The catalogue's current record renames the resource and the levels reprice it.
    ASSERT_TRUE(mater.ZnajdzMaterial("1530101"));
    s->UaktualnijZKatalogu(am, &a1, &a2, nullptr, nullptr);
    EXPECT_EQ(s->Symbol(), "1530101 ");
    EXPECT_EQ(s->SJM(), "020");
    EXPECT_NEAR(static_cast<double>(t->Cena()), 1.20, 1e-9);
}

// A predefined block applied to an estimate's contractor levels from the service's block
// table, level names, labour rates and overheads.
TEST_F(ZbCenServiceTest, ABlockOfLevelsAppliedFromTheService) {
    TZbBlok bloki;
    TZbNazwyPC nazwy;
    TZbCenRO stawki;
    TZbCenNA narzuty;
    TKosztorysPoziomy zbiory(bloki, nazwy, stawki, narzuty);

    TWermat2 k;
    TPoziomyCen& p = k.PoziomyCenT();
    p.setSymbol(1, "01");
    p.WczytajBlok(zbiory);
    EXPECT_EQ(p.getSymbol(2), "RO241R");
    EXPECT_EQ(p.getSymbol(7), "CR241T");
    EXPECT_EQ(p.getSymbol(13), "MA241R");
    EXPECT_EQ(p.getSymbol(9), "NA241R");
    EXPECT_EQ(ZKoduWewn(p.getNazwa(13)), "Ceny materiałów I kw 2024 (próbne)"_cp);
    EXPECT_EQ(ZKoduWewn(p.getNazwa(9)), "Budownictwo ogólne"_cp);  // the overhead row's own name
    EXPECT_NEAR(static_cast<double>(p.getStawka(TPoziomyCen::kStawkaR)), 30, 1e-6);
    EXPECT_NEAR(static_cast<double>(p.getStawka(TPoziomyCen::kStawkaKz)), 0.08, 1e-6);
    EXPECT_NEAR(static_cast<double>(p.NarzutyKo().getStawka()), 0.65, 1e-6);
    EXPECT_EQ(p.NarzutyKo().getOdCzego(), kOdR | kOdS);
    EXPECT_NEAR(static_cast<double>(p.NarzutyZysk().getStawka()), 0.12, 1e-6);
    EXPECT_EQ(p.NarzutyZysk().getOdCzego(), kOdR | kOdS | kOdKo);

    // A block the table does not have changes nothing.
    p.setSymbol(1, "77");
    p.WczytajBlok(zbiory);
    EXPECT_EQ(p.getSymbol(2), "RO241R");
}

}  // namespace
}  // namespace lurax
