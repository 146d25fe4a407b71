// Resources against the window's catalogues and price lists: refreshing a resource from a
// catalogue record, the price lists' value cache around comparison look-ups, and a
// variant's price compared with and written to the price lists.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"

#include "FakeCenniki.h"
#include "support/ExpectKw.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

using namespace lurax;

namespace {

using lurax::testing::FakeCennik;
using lurax::testing::Klucz;

// A catalogue: records by index (fields from 1) and a current record.
struct FakeKatalog : IZbiorWermata {
    std::uint8_t rodzaj = kTypMaterial;
    std::map<std::string, std::vector<std::string>> rekordy;
    const std::vector<std::string>* biezacy = nullptr;

    explicit FakeKatalog(std::uint8_t r) : rodzaj(r) {}
    void Dodaj(const std::vector<std::string>& pola) { rekordy[pola.at(0)] = pola; }
    bool Aktywny() const override { return true; }
    std::uint8_t RodzajKatalogu() const override { return rodzaj; }
    bool ZnajdzKlucz(std::string_view s) override {
        auto it = rekordy.find(Klucz(s));
        biezacy = it == rekordy.end() ? nullptr : &it->second;
        return biezacy != nullptr;
    }
    std::string PoleStr(int n) override {
        return biezacy && n >= 1 && n <= static_cast<int>(biezacy->size()) ? (*biezacy)[n - 1] : std::string();
    }
    std::string Jednostka(std::string_view s) override {
        auto it = rekordy.find(Klucz(s));
        return rodzaj == kTypMaterial && it != rekordy.end() ? it->second.at(1) : std::string();
    }
};

struct KosztorysCennikow {
    TWermat2 k;
    TGrupa* g;
    KosztorysCennikow() {
        g = k.Grupy().DodajNowa();
        g->setSymbol("1");
        g->setNazwa("G");
    }
    TPozycja* Pozycja(std::uint8_t typ = kTypNorma) {
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setTyp(typ);
        p->setSJMnor("020");
        p->setSJM("020");
        p->UstawIlosc("020", true, 1);
        return p;
    }
    TPozSrodek* Uzyj(TPozycja* p, TSrodek* s, Extended cena, bool zamrozona = false) {
        TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(zamrozona, 0, 0, cena);
        TSrCenaI* i = s->CenyI().ZnajdzLubDodaj(zamrozona, false, 0, cena);
        return p->Srodki().Dodaj(*s, *t, *i, 1);
    }
    void PoziomyUstalone() {
        k.PoziomyCenT().setStan(TPoziomyCen::kUstalone, true);
        k.PoziomyCenI().setStan(TPoziomyCen::kUstalone, true);
    }
};

TEST(ResourcePriceLists, MaterialRefreshedFromTheCatalogue) {
    KosztorysCennikow d;
    d.PoziomyUstalone();
    TSrodek* m = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1111111", "033", "Stara");
    TSrodek* x = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "2000000", "033", "X");
    TPozycja* norma = d.Pozycja();
    d.Uzyj(norma, m, 10);
    d.Uzyj(norma, x, 1);
    // An item that is the material itself, at a frozen price.
    TPozycja* mat = d.Pozycja(kTypMaterial);
    mat->setSymbol("1111111");
    d.Uzyj(mat, m, 5, true);
    ASSERT_EQ(m->CenyT().GetCount(), 2);

    FakeKatalog katalog(kTypMaterial);
    katalog.Dodaj({"3000000", "034", "Cement łączony"_cp});
    katalog.Dodaj({"3000001", "777", "Zła"});
    FakeCennik t1, t2, i1, i2;
    t2.ceny["3000000"] = 12;  // T1 has none: T2 answers
    i1.ceny["3000000"] = 20;
    i1.zKZ = true;
    i2.ceny["3000000"] = 99;

    // A unit outside the table is refused before anything changes.
    ASSERT_TRUE(katalog.ZnajdzKlucz("3000001"));
    try {
        m->UaktualnijZKatalogu(katalog, &t1, &t2, &i1, &i2);
        FAIL();
    } catch (const ESafeException& e) {
        EXPECT_EQ(e.Message(), "Nieprawidłowa jednostka miary materiału: \"777\""_cp);
    }
    EXPECT_EQ(m->Symbol(), "1111111 ");
    EXPECT_EQ(m->SJM(), "033");

    const std::string symbolNormy = norma->Symbol();
    ASSERT_TRUE(katalog.ZnajdzKlucz("3000000"));
    m->UaktualnijZKatalogu(katalog, &t1, &t2, &i1, &i2);
    EXPECT_EQ(m->Symbol(), "3000000 ");
    EXPECT_EQ(m->Nazwa(), NaKodWewn("Cement łączony"_cpv));
    EXPECT_EQ(m->SJM(), "034");
    EXPECT_EQ(mat->Symbol(), "3000000 ");
    EXPECT_EQ(mat->NazwaWlasna(), m->Nazwa());
    EXPECT_EQ(mat->SJM(), "034");
    EXPECT_EQ(mat->SJMnor(), "034");
    // The norm item keeps its uses in resource order: the renamed material now follows X.
    EXPECT_EQ(norma->Symbol(), symbolNormy);
    EXPECT_EQ(norma->Srodki().GetItem(1)->Srodek(), x);
    EXPECT_EQ(norma->Srodki().GetItem(2)->Srodek(), m);

    // Repriced unless frozen: offer from T2, investor from I1 with I1's purchase costs.
    for (int i = 1; i <= m->CenyT().GetCount(); ++i) {
        const TSrCenaT* c = m->CenyT().GetItem(i);
        EXPECT_KW(c->Cena(), c->Zamrozona() ? 5 : 12);
    }
    for (int i = 1; i <= m->CenyI().GetCount(); ++i) {
        const TSrCenaI* c = m->CenyI().GetItem(i);
        EXPECT_KW(c->Cena(), c->Zamrozona() ? 5 : 20);
        EXPECT_EQ(c->WliczoneKZ(), !c->Zamrozona());
    }
    EXPECT_EQ(x->Symbol(), "2000000 ");
}

TEST(ResourcePriceLists, EquipmentRefreshedAndLabourLeftAlone) {
    KosztorysCennikow d;
    d.k.PoziomyCenI().setStan(TPoziomyCen::kUstalone, true);  // offer levels not set
    TSrodek* s = d.k.Srodki().ZnajdzLubDodaj(kTypSprzet, "11111", "099", "Stary");
    TPozycja* p = d.Pozycja(kTypSprzet);
    d.Uzyj(p, s, 7);
    FakeKatalog katalog(kTypSprzet);
    katalog.Dodaj({"22222", "Koparka łyżkowa"_cp});
    ASSERT_TRUE(katalog.ZnajdzKlucz("22222"));
    FakeCennik t1, i1, i2;
    t1.ceny["22222"] = 50;
    i1.zKZ = true;  // no price here: I2 answers, with its own flag
    i2.ceny["22222"] = 80;

    s->UaktualnijZKatalogu(katalog, &t1, nullptr, &i1, &i2);
    EXPECT_EQ(s->Symbol(), "22222 ");
    EXPECT_EQ(s->Nazwa(), NaKodWewn("Koparka łyżkowa"_cpv));
    EXPECT_EQ(s->SJM(), "148");
    EXPECT_EQ(p->Symbol(), "22222 ");
    EXPECT_EQ(p->SJMnor(), "148");
    EXPECT_KW(s->CenyT().GetItem(1)->Cena(), 7);
    EXPECT_KW(s->CenyI().GetItem(1)->Cena(), 80);
    EXPECT_FALSE(s->CenyI().GetItem(1)->WliczoneKZ());

    // A materials catalogue cannot refresh equipment; a catalogue off its records leaves
    // the resource as it was.
    FakeKatalog mater(kTypMaterial);
    EXPECT_THROW(s->UaktualnijZKatalogu(mater, &t1, nullptr, &i1, &i2), EWermatError);
    EXPECT_FALSE(katalog.ZnajdzKlucz("33333"));
    EXPECT_THROW(s->UaktualnijZKatalogu(katalog, &t1, nullptr, &i1, &i2), EWermatError);
    EXPECT_EQ(s->Symbol(), "22222 ");
    TSrodek* r = d.k.Srodki().ZnajdzLubDodaj(kTypRobocizna, "", "149", "Robotnik");
    r->UaktualnijZKatalogu(katalog, &t1, nullptr, &i1, &i2);
    EXPECT_EQ(r->Symbol(), "999");
    EXPECT_EQ(r->Nazwa(), "Robotnik");
}

TEST(ResourcePriceLists, ComparisonLookUpRunsWithTheListsValueCache) {
    KosztorysCennikow d;
    TSrodek* m = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1234567", "033", "M");
    FakeCennik cennikM, cennikS;
    FakeKatalog katalog(kTypMaterial);
    katalog.Dodaj({"1234567", "034", "M"});
    cennikM.ceny["1234567"] = 2000;  // per Mg
    cennikM.zKZ = true;
    d.k.Srodki().UstawPorownanieCenniki(1, &cennikM, &katalog, &cennikS);

    EXPECT_KW(m->CenaPorownawcza(1), 2);
    EXPECT_TRUE(m->CenaPorownawczaZKZ(1));
    EXPECT_EQ(cennikM.buforPrzyCenie, std::vector<bool>{true});
    EXPECT_FALSE(cennikM.bufor);
    EXPECT_EQ(cennikM.wlaczenia, 1);

    // A failing look-up gives 0 and still switches the cache off.
    m->ZerujPorownawcze(1);
    cennikM.rzuc = true;
    EXPECT_KW(m->CenaPorownawcza(1), 0);
    EXPECT_FALSE(m->CenaPorownawczaZKZ(1));
    EXPECT_EQ(cennikM.buforPrzyCenie, (std::vector<bool>{true, true}));
    EXPECT_FALSE(cennikM.bufor);
    // A closed list is not asked at all.
    m->ZerujPorownawcze(1);
    cennikM.aktywny = false;
    EXPECT_KW(m->CenaPorownawcza(1), 0);
    EXPECT_EQ(cennikM.wlaczenia, 2);
}

// Another estimate as the comparison: the price of the same resource on that estimate's
// side, a material found under another unit converted, a missing one raising (0 to compare).
TEST(ResourcePriceLists, ComparisonWithAnotherEstimate) {
    KosztorysCennikow d, inne;
    TSrodek* m = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1234567", "033", "M");
    TSrodek* brak = d.k.Srodki().ZnajdzLubDodaj(kTypSprzet, "12345", "148", "S");
    TSrodek* tam = inne.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1234567", "034", "M");
    tam->CenyT().ZnajdzLubDodaj(false, 0, 0, 2000);  // per Mg
    tam->CenyI().ZnajdzLubDodaj(false, true, 0, 3000);
    d.k.Srodki().UstawPorownanieKosztorys(1, &inne.k);

    EXPECT_KW(m->CenaPorownawcza(1), 2);
    EXPECT_FALSE(m->CenaPorownawczaZKZ(1));
    EXPECT_KW(brak->CenaPorownawcza(1), 0);
    bool zKZ = true;
    try {
        inne.k.CenaZWermata(kTypSprzet, "12345", zKZ, "148", "S");
        ADD_FAILURE();
    } catch (const EWermatError& e) {
        EXPECT_EQ(e.Message(),
                  "TWermat2.CenaZWermata - Nie znaleziono w Wermatu takiego środka\r(S 12345 - S - 148)"_cp);
    }

    inne.k.setOfertowy(false);  // the investor side answers with its own flag
    m->ZerujPorownawcze(1);
    EXPECT_KW(m->CenaPorownawcza(1), 3);
    EXPECT_TRUE(m->CenaPorownawczaZKZ(1));
    EXPECT_KW(inne.k.CenaZWermata(kTypMaterial, "1234567", zKZ, "034", "M"), 3000);
}

// The estimate's data sets for the price-list comparisons: a materials and an equipment
// catalogue, the own lists and the offer levels' lists (all four must be there).
struct ZListami : KosztorysCennikow {
    FakeCennik mw, sw, mt1, mt2, st1, st2;
    FakeKatalog mater{kTypMaterial}, sprzet{kTypSprzet};
    ZListami() {
        k.setZbior(zbCennikMW, &mw);
        k.setZbior(zbCennikSW, &sw);
        k.setZbior(zbCennikMT1, &mt1);
        k.setZbior(zbCennikMT2, &mt2);
        k.setZbior(zbCennikST1, &st1);
        k.setZbior(zbCennikST2, &st2);
        k.setZbior(zbMater, &mater);
        k.setZbior(zbSprzet, &sprzet);
        k.PoziomyCenT().setStan(TPoziomyCen::kUstalone, true);
        k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaKz, 0.05L);
        mater.Dodaj({"1234567", "033", "M"});
        sprzet.Dodaj({"12345", "S"});
    }
};

TEST(ResourcePriceLists, DifferenceFromThePriceLists) {
    struct Przypadek {
        const char* opis;
        Extended wlasna;
        bool wlasnaZKZ;
        Extended poziomy;
        bool poziomyZKZ;
        bool wynik;
    };
    // The offer variant costs 10.00 without purchase costs.
    const Przypadek przypadki[] = {
        {"own price equal", 10, false, 30, false, false},
        {"own price with purchase costs equal", 10.5L, true, 30, false, false},
        {"own price differs, levels equal", 11, false, 10, false, false},
        {"levels' price with purchase costs equal", 0, false, 10.5L, true, false},
        {"levels' price differs", 0, false, 12, false, true},
        {"levels' price with purchase costs differs", 0, false, 10, true, true},
    };
    for (const auto& c : przypadki) {
        ZListami d;
        TSrodek* m = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1234567", "033", "M");
        TSrCenaT* v = m->CenyT().ZnajdzLubDodaj(false, 0, 0, 10);
        if (c.wlasna != 0) d.mw.ceny["1234567"] = c.wlasna;
        d.mw.zKZ = c.wlasnaZKZ;
        d.mt1.ceny["1234567"] = c.poziomy;
        d.mt1.zKZ = c.poziomyZKZ;
        EXPECT_EQ(v->RoznaOdCennikow(), c.wynik) << c.opis;
    }

    ZListami d;
    d.mt1.ceny["1234567"] = 30;
    d.st1.ceny["12345"] = 30;
    d.mt1.ceny["0000000"] = 30;
    // An investor price with purchase costs against lists without them: no verdict.
    TSrodek* m = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1234567", "033", "M");
    TSrCenaI* vi = m->CenyI().ZnajdzLubDodaj(false, true, 0, 10);
    ASSERT_TRUE(vi->WliczoneKZ());
    EXPECT_FALSE(vi->RoznaOdCennikow());
    vi->setCenaBezKZ(10);
    EXPECT_TRUE(vi->RoznaOdCennikow());
    // Equipment compares too; labour, symbols without index, one-off costs and symbols the
    // catalogue lacks never differ.
    TSrodek* s = d.k.Srodki().ZnajdzLubDodaj(kTypSprzet, "12345", "148", "S");
    EXPECT_TRUE(s->CenyT().ZnajdzLubDodaj(false, 0, 0, 10)->RoznaOdCennikow());
    d.sprzet.Dodaj({"00000", "S"});
    d.mater.Dodaj({"0000000", "033", "M"});
    const std::tuple<std::uint8_t, const char*, const char*> bez[] = {{kTypRobocizna, "", "149"},
                                                                      {kTypMaterial, "0000000", "033"},
                                                                      {kTypSprzet, "00000", "148"},
                                                                      {kTypSprzet, "12345", "020"},
                                                                      {kTypMaterial, "7654321", "033"}};
    for (const auto& [typ, symbol, jm] : bez) {
        TSrodek* r = d.k.Srodki().ZnajdzLubDodaj(typ, symbol, jm, "N");
        EXPECT_FALSE(r->CenyT().ZnajdzLubDodaj(false, 0, 0, 10)->RoznaOdCennikow()) << symbol << " " << jm;
    }
}

TEST(ResourcePriceLists, PriceForAListAndWritingIt) {
    ZListami d;
    TSrodek* m = d.k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1234567", "033", "M");
    TSrCenaT* t = m->CenyT().ZnajdzLubDodaj(false, 0, 0, 10);
    FakeCennik bez, z;
    z.zKZ = true;
    EXPECT_KW(t->CenaDoCennika(&bez, &d.mater), 10);
    // A list with purchase costs gets the side levels' rate on top.
    EXPECT_KW(t->CenaDoCennika(&z, &d.mater), 10.5L);
    // The catalogue's unit is Mg while the resource counts kg.
    d.mater.Dodaj({"1234567", "034", "M"});
    EXPECT_KW(t->CenaDoCennika(&bez, &d.mater), 10000);
    EXPECT_KW(t->CenaDoCennika(&bez, nullptr), 10);

    EXPECT_TRUE(t->ZapiszDoCennika(&z, &d.mater));
    EXPECT_KW(z.zapisane.at("1234567 "), 10500);

    // A price with purchase costs cannot go to a list without them.
    TSrCenaI* i = m->CenyI().ZnajdzLubDodaj(false, true, 0, 12);
    EXPECT_THROW(i->CenaDoCennika(&bez, &d.mater), EAbort);
    EXPECT_FALSE(i->ZapiszDoCennika(&bez, &d.mater));
    EXPECT_TRUE(bez.zapisane.empty());
    EXPECT_TRUE(i->ZapiszDoCennika(&z, nullptr));
    EXPECT_KW(z.zapisane.at("1234567 "), 12);

    // Equipment goes as it is; the rest never goes to a list.
    TSrodek* s = d.k.Srodki().ZnajdzLubDodaj(kTypSprzet, "12345", "148", "S");
    EXPECT_TRUE(s->CenyT().ZnajdzLubDodaj(false, 0, 0, 40)->ZapiszDoCennika(&z, &d.mater));
    EXPECT_KW(z.zapisane.at("12345 "), 40);
    const std::tuple<std::uint8_t, const char*, const char*> nigdy[] = {{kTypRobocizna, "", "149"},
                                                                        {kTypMaterial, "0000000", "033"},
                                                                        {kTypSprzet, "00000", "148"},
                                                                        {kTypSprzet, "12346", "020"}};
    for (const auto& [typ, symbol, jm] : nigdy) {
        TSrodek* r = d.k.Srodki().ZnajdzLubDodaj(typ, symbol, jm, "N");
        EXPECT_FALSE(r->CenyT().ZnajdzLubDodaj(false, 0, 0, 10)->ZapiszDoCennika(&bez, &d.mater)) << symbol;
    }
    EXPECT_TRUE(bez.zapisane.empty());
}

}  // namespace
