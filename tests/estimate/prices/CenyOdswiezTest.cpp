// The price refresh after new price levels: the decisions and the question about new
// prices, and the rules for each variant on both sides, with the zero-price question.
#include "estimate/dialogs/prices/CenyOdswiez.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "engine/Wermat2_Wartosci.h"
#include "engine/FakeCenniki.h"
#include "exchange/ath/uKosztorysATH.h"
#include "support/ExpectKw.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

using namespace lurax;
using lurax::testing::FakeCennik;

namespace {

// Runs the decision step alone, with changed levels and options going in and the five flags of
// what to take coming out. The labour rate and the purchase cost rate are taken whenever they
// changed, while material, equipment and works prices depend on the answer to one question. With
// the first option set everything is taken unasked. The later tests pass such decisions to
// TOdswiezanieCen and look at the prices, first resource by resource and then through
// OdswiezWszystko.
TEST(CenyOdswiez, DecisionsAndTheQuestion) {
    // The flags in z are, in order, the labour rate, materials, equipment, the works list and the
    // purchase cost rate. The line break in the question moves with what it names: in the middle
    // for three things, in front for the works list with one other, absent for a single one.
    const struct {
        TZmianyPoziomow z;
        TOpcjeOdswiezania o;
        bool saCeny, odpowiedz;
        std::string pytanie;  // empty: not asked
        bool r, m, s, kz, cr;
    } przypadki[] = {
        // Everything new: all taken, nothing asked.
        {{}, {true, false, false}, true, false, "", true, true, true, true, true},
        // Only the labour rate: taken without a question.
        {{true, false, false, false, false}, {}, true, true, "", true, false, false, false, false},
        {{false, true, true, true, false},
         {},
         true,
         true,
         "cennika robót\roraz cen materiałów i sprzętu"_cp,
         false,
         true,
         true,
         false,
         true},
        {{false, true, false, true, true},
         {},
         true,
         false,
         "\rcennika robót i cen materiałów"_cp,
         false,
         false,
         false,
         true,
         false},
        {{false, false, true, true, false},
         {},
         true,
         true,
         "\rcennika robót i cen sprzętu"_cp,
         false,
         false,
         true,
         false,
         true},
        {{false, true, true, false, false},
         {},
         true,
         true,
         "cen materiałów i sprzętu"_cp,
         false,
         true,
         true,
         false,
         false},
        {{false, false, false, true, false}, {}, true, true, "cennika robót"_cp, false, false, false, false, true},
        {{false, false, true, false, false}, {}, true, true, "cen sprzętu"_cp, false, false, true, false, false},
        // Levels from the other variant: works prices always, and never named in the question.
        {{false, true, false, true, false},
         {false, true, false},
         true,
         false,
         "cen materiałów"_cp,
         false,
         false,
         false,
         false,
         true},
        {{false, false, false, false, false}, {false, false, true}, true, false, "", false, false, false, false, true},
        // Nothing to price: no question, the answer counts as no.
        {{false, true, true, false, false}, {}, false, true, "", false, false, false, false, false},
    };
    for (const auto& p : przypadki) {
        std::string zadane;
        int pytan = 0;
        // Stands in for the message box: it keeps the text, counts the calls and gives the answer
        // set for the case.
        TDecyzjeOdswiezania d = DecyzjeOdswiezania(p.z, p.o, p.saCeny, [&](const std::string& t) {
            zadane = t;
            ++pytan;
            return p.odpowiedz;
        });
        const std::string opis = p.pytanie.empty() ? "-" : p.pytanie;
        if (!p.pytanie.empty()) {
            EXPECT_EQ(pytan, 1) << opis;
            EXPECT_EQ(zadane, "Zmieniono poziom "_cp + p.pytanie + ".\rCzy mam pobrać nowe ceny ?"_cp) << opis;
        } else {
            // Not asking matters as much as the flags, since some of these cases have an answer
            // ready that must not be used.
            EXPECT_EQ(pytan, 0) << opis;
        }
        EXPECT_EQ(d.R, p.r) << opis;
        EXPECT_EQ(d.M, p.m) << opis;
        EXPECT_EQ(d.S, p.s) << opis;
        EXPECT_EQ(d.KZ, p.kz) << opis;
        EXPECT_EQ(d.CenyRobot, p.cr) << opis;
    }
}

// An estimate with one item and two price lists per side for both materials and equipment. The
// labour rates differ, 25 for the offer and 27 for the investor, so a price shows which side it
// came from.
struct KosztorysOdswiezany {
    TWermat2 k;
    TPozycja* p;
    FakeCennik mt1, mt2, st1, st2, mi1, mi2, si1, si2;
    // Points to the lists in this same object, so the struct must not be copied or moved: a copy
    // would still refer to the first one's lists.
    TCennikiSrodkow cenniki;
    int pytaniaOZerowe = 0;
    bool odpowiedzZerowe = false;

    KosztorysOdswiezany() {
        TGrupa* g = k.Grupy().DodajNowa();
        g->setSymbol("1");
        g->setNazwa("G");
        p = g->Pozycje().DodajNowa();
        p->setTyp(kTypNorma);
        p->setSJMnor("020");
        p->setSJM("020");
        p->UstawIlosc("020", true, 1);
        k.PoziomyCenT().setStawka(TPoziomyCen::kStawkaR, 25);
        k.PoziomyCenI().setStawka(TPoziomyCen::kStawkaR, 27);
        k.PoziomyCenI().setStawka(TPoziomyCen::kStawkaKz, 0.08L);
        cenniki.CennikMT1 = &mt1;
        cenniki.CennikMT2 = &mt2;
        cenniki.CennikST1 = &st1;
        cenniki.CennikST2 = &st2;
        cenniki.CennikMI1 = &mi1;
        cenniki.CennikMI2 = &mi2;
        cenniki.CennikSI1 = &si1;
        cenniki.CennikSI2 = &si2;
    }
    // Adds the resource to the item with one price on each side, both at the same amount and with
    // the same frozen flag.
    TSrodek* Uzyj(std::uint8_t typ, const std::string& symbol, Extended cena, bool zamrozona = false) {
        TSrodek* s = k.Srodki().ZnajdzLubDodaj(typ, symbol, "033", "N" + symbol);
        p->Srodki().Dodaj(*s, *s->CenyT().ZnajdzLubDodaj(zamrozona, 0, 0, cena),
                          *s->CenyI().ZnajdzLubDodaj(zamrozona, false, 0, cena), 1);
        return s;
    }
    // One TOdswiezanieCen serves all the resources, as it has to for the question about zero
    // prices to be asked once and its answer remembered. The callback counts the questions.
    void Odswiez(bool stronaT, const TDecyzjeOdswiezania& d, TOpcjeOdswiezania o = {}) {
        TOdswiezanieCen od(k, stronaT, d, o, cenniki, nullptr, [this] {
            ++pytaniaOZerowe;
            return odpowiedzZerowe;
        });
        for (int i = 1; i <= k.Srodki().GetCount(); ++i) od.OdswiezSrodek(*k.Srodki().Srodek(i));
    }
};

// Item numbers start at 1; Uzyj gives each resource a single price per side.
Extended CenaT(TSrodek* s) { return s->CenyT().GetItem(1)->Cena(); }
Extended CenaI(TSrodek* s) { return s->CenyI().GetItem(1)->Cena(); }

// With just the R decision the labour price goes from 20 to the offer rate 25. The frozen one
// stays at 19, and the material stays at 5 although the list has 9.
TEST(CenyOdswiez, OfferSideTakesLabourWithoutAQuestionAndKeepsFrozenPrices) {
    KosztorysOdswiezany d;
    TSrodek* r = d.Uzyj(kTypRobocizna, "", 20);
    TSrodek* rz = d.Uzyj(kTypRobocizna, "Z", 19, true);
    TSrodek* m = d.Uzyj(kTypMaterial, "1111111", 5);
    d.mt1.ceny["1111111"] = 9;
    TDecyzjeOdswiezania dec;
    dec.R = true;
    d.Odswiez(true, dec);
    EXPECT_KW(CenaT(r), 25);
    EXPECT_KW(CenaT(rz), 19);
    EXPECT_KW(CenaT(m), 5);
    EXPECT_EQ(d.pytaniaOZerowe, 0);
}

// The second list is used when the first does not have the symbol: 1111111 gets 9 from the first
// and 2222222 gets 11 from the second.
TEST(CenyOdswiez, OfferSideMaterialsAndEquipmentFromTheLists) {
    KosztorysOdswiezany d;
    TSrodek* m1 = d.Uzyj(kTypMaterial, "1111111", 5);
    TSrodek* m2 = d.Uzyj(kTypMaterial, "2222222", 5);
    // A price taken from the lists replaces the old one even when nothing is found, so this one
    // drops from 5 to 0.
    TSrodek* m3 = d.Uzyj(kTypMaterial, "3333333", 5);  // in neither list
    TSrodek* bez = d.Uzyj(kTypMaterial, "0000000 ", 5);
    TSrodek* s1 = d.Uzyj(kTypSprzet, "12345", 50);
    d.mt1.ceny["1111111"] = 9;
    d.mt2.ceny["2222222"] = 11;
    d.mt1.ceny["0000000"] = 99;
    d.st1.ceny["12345"] = 70;
    TDecyzjeOdswiezania dec;
    dec.M = dec.S = true;
    d.Odswiez(true, dec);
    EXPECT_KW(CenaT(m1), 9);
    EXPECT_KW(CenaT(m2), 11);
    EXPECT_KW(CenaT(m3), 0);
    EXPECT_KW(CenaT(bez), 5);
    EXPECT_KW(CenaT(s1), 70);
}

// Three resources have a zero price, yet the question comes once. With yes, the two found in the
// lists become 9 and 70; with no, they stay at 0. The one at 4 is never raised to the list's 8,
// because filling touches zero prices alone.
TEST(CenyOdswiez, ZeroPricesFilledOnlyAfterOneQuestion) {
    for (bool odpowiedz : {false, true}) {
        KosztorysOdswiezany d;
        d.odpowiedzZerowe = odpowiedz;
        TSrodek* zero1 = d.Uzyj(kTypMaterial, "1111111", 0);
        TSrodek* zero2 = d.Uzyj(kTypSprzet, "12345", 0);
        TSrodek* pelny = d.Uzyj(kTypMaterial, "2222222", 4);
        TSrodek* brak = d.Uzyj(kTypMaterial, "3333333", 0);  // the list has none either
        d.mt1.ceny["1111111"] = 9;
        d.st1.ceny["12345"] = 70;
        d.mt1.ceny["2222222"] = 8;
        TDecyzjeOdswiezania dec;  // lists changed, the answer about new prices was no
        // Allows the filling of zero prices while the M and S decisions stay off.
        dec.MoznaUzupelniac = true;
        d.Odswiez(true, dec);
        EXPECT_EQ(d.pytaniaOZerowe, 1);
        EXPECT_KW(CenaT(zero1), odpowiedz ? 9 : 0);
        EXPECT_KW(CenaT(zero2), odpowiedz ? 70 : 0);
        EXPECT_KW(CenaT(pelny), 4);
        EXPECT_KW(CenaT(brak), 0);
    }
    // Opened from the estimate window: no change flags, so nothing is asked or filled.
    KosztorysOdswiezany d;
    TSrodek* zero = d.Uzyj(kTypMaterial, "1111111", 0);
    d.mt1.ceny["1111111"] = 9;
    d.Odswiez(true, {});
    EXPECT_EQ(d.pytaniaOZerowe, 0);
    EXPECT_KW(CenaT(zero), 0);
}

TEST(CenyOdswiez, InvestorSideRatesAndPurchaseCostFlags) {
    KosztorysOdswiezany d;
    TSrodek* r = d.Uzyj(kTypRobocizna, "", 20);
    TSrodek* m1 = d.Uzyj(kTypMaterial, "1111111", 5);
    TSrodek* m2 = d.Uzyj(kTypMaterial, "2222222", 5);
    TSrodek* s = d.Uzyj(kTypSprzet, "12345", 50);
    d.mi1.ceny["1111111"] = 9;
    // This list's prices include purchase costs, so a price taken from it must carry the flag.
    d.mi1.zKZ = true;
    d.mi2.ceny["2222222"] = 11;
    d.si2.ceny["12345"] = 60;
    TDecyzjeOdswiezania dec;
    dec.R = dec.M = dec.S = true;
    d.Odswiez(false, dec);
    EXPECT_KW(CenaI(r), 27);
    TSrCenaI* c1 = m1->CenyI().GetItem(1);
    EXPECT_KW(c1->Cena(), 9);
    EXPECT_TRUE(c1->WliczoneKZ());
    TSrCenaI* c2 = m2->CenyI().GetItem(1);
    EXPECT_KW(c2->Cena(), 11);
    // The second list does not include them, so the price gets the rate from the investor's
    // levels, 8 %.
    EXPECT_FALSE(c2->WliczoneKZ());
    EXPECT_KW(c2->Stawka(), 0.08L);
    // Found in the second equipment list, the first being empty.
    EXPECT_KW(CenaI(s), 60);
}

// A rate of 3 % set on the price itself survives a refresh with no decisions. With KZ taken it is
// replaced by the 8 % of the levels.
TEST(CenyOdswiez, InvestorRateFollowsTheLevelsOnlyWhenAsked) {
    KosztorysOdswiezany d;
    TSrodek* m = d.Uzyj(kTypMaterial, "1111111", 5);
    m->CenyI().GetItem(1)->setStawka(0.03L);
    d.Odswiez(false, {});
    EXPECT_KW(m->CenyI().GetItem(1)->Stawka(), 0.03L);
    TDecyzjeOdswiezania dec;
    dec.KZ = true;
    d.Odswiez(false, dec);
    EXPECT_KW(m->CenyI().GetItem(1)->Stawka(), 0.08L);
}

}  // namespace

namespace {

// A materials catalogue that knows only units.
struct KatalogJednostek : IZbiorWermata {
    std::map<std::string, std::string> jednostki;
    bool Aktywny() const override { return true; }
    std::uint8_t RodzajKatalogu() const override { return kTypMaterial; }
    std::string Jednostka(std::string_view s) override {
        // Looked up in the form testing::Klucz gives, so the map's keys have to be written in that
        // form. An unknown symbol gives an empty unit.
        auto it = jednostki.find(lurax::testing::Klucz(s));
        return it == jednostki.end() ? std::string() : it->second;
    }
};

// The catalogue's unit for the first material does not agree with the estimate's, so its price
// cannot be converted. It must keep its 5 and be reported, and the second material must still get
// its 8.
TEST(CenyOdswiez, WholeRefreshReportsAUnitErrorAndGoesOn) {
    KosztorysOdswiezany d;
    TSrodek* zla = d.Uzyj(kTypMaterial, "1111111", 5);
    TSrodek* dobra = d.Uzyj(kTypMaterial, "2222222", 5);
    KatalogJednostek katalog;
    katalog.jednostki["1111111"] = "ZZZ";
    // Set before the refresh object is built from these lists.
    d.cenniki.KatalogMat = &katalog;
    d.mt1.ceny["1111111"] = 9;
    d.mt1.ceny["2222222"] = 8;
    TDecyzjeOdswiezania dec;
    dec.M = true;
    // No callback for zero prices is given: the decisions do not allow filling, so there is
    // nothing to ask.
    TOdswiezanieCen od(d.k, true, dec, {}, d.cenniki, nullptr, nullptr);
    std::vector<std::string> bledy, tytuly;
    int kroki = 0, kolejka = 0;
    TPrzebiegOdswiezania p;
    p.Postep = [&](const std::string& t, int) { tytuly.push_back(t); };
    p.Krok = [&] { ++kroki; };
    p.Kolejkuj = [&](TSrodek&) { ++kolejka; };
    p.BladJednostki = [&](const std::string& t) { bledy.push_back(t); };
    OdswiezWszystko(d.k, od, false, p);
    ASSERT_EQ(bledy.size(), 1u);
    // rfind from position 0 tests for a prefix, leaving the rest of the message open.
    EXPECT_EQ(bledy[0].rfind("Nie można pobrać ceny dla \"M-1111111"_cp, 0), 0u) << bledy[0];
    EXPECT_KW(CenaT(zla), 5);
    EXPECT_KW(CenaT(dobra), 8);
    EXPECT_EQ(tytuly, std::vector<std::string>{"Sprawdzanie cen środków"_cp});
    EXPECT_EQ(kroki, 4);
    // Both materials are queued, the one with the unit error included.
    EXPECT_EQ(kolejka, 2);
}

// The one-off equipment cost list: four amounts by equipment symbol.
struct ListaKjs : IZbiorWermata {
    // Reported by Aktywny() and nothing more: KosztyJednorazowe would still answer for a closed
    // list, so the refresh has to ask before it reads.
    bool aktywny = true;
    std::map<std::string, TSrKjs::TKwoty> koszty;
    bool Aktywny() const override { return aktywny; }
    bool KosztyJednorazowe(std::string_view s, Extended k[4]) override {
        auto it = koszty.find(lurax::testing::Klucz(s));
        // Leaves k untouched, so the amounts mean something just when the result is true.
        if (it == koszty.end()) return false;
        for (int i = 0; i < 4; ++i) k[i] = it->second[static_cast<std::size_t>(i)];
        return true;
    }
};

// The same order as the four amounts in ListaKjs: assembly, loading and the two transports.
TSrKjs::TKwoty Kwoty(const TSrKjs& k) { return {k.Montaz(), k.Zalad(), k.Transp1(), k.Transp2()}; }

// Costs held by the estimate are replaced only by the list's own record when equipment
// prices are taken; a closed list or one without the symbol never zeroes them, and an
// empty record is filled from the list.
TEST(CenyOdswiez, OneOffCostsKeptUnlessTakenFromTheList) {
    // Three sets that cannot be mistaken for each other, so the result shows whether the costs
    // were kept, taken or left empty.
    const TSrKjs::TKwoty wlasne{12, 8, 20, 7.5L}, zListy{100, 50, 30, 7}, puste{0, 0, 0, 0};
    struct Przypadek {
        const char* opis;
        bool puste, bierzS, lista, aktywna, maSymbol;
        TSrKjs::TKwoty wynik;
    };
    // "closed list" has the symbol and the decision to take it, so the list being closed is the
    // one thing that protects the estimate's costs. "empty, in the list, not taken" shows that
    // filling an empty record does not need the S decision.
    const Przypadek przypadki[] = {
        {"no list", false, true, false, false, false, wlasne},
        {"closed list", false, true, true, false, true, wlasne},
        {"symbol not in the list", false, true, true, true, false, wlasne},
        {"symbol not in the list, not taken", false, false, true, true, false, wlasne},
        {"in the list, not taken", false, false, true, true, true, wlasne},
        {"in the list, taken", false, true, true, true, true, zListy},
        {"empty, in the list, not taken", true, false, true, true, true, zListy},
        {"empty, not in the list", true, true, true, true, false, puste},
    };
    for (const auto& p : przypadki) {
        KosztorysOdswiezany d;
        TSrodek* s = d.k.Srodki().ZnajdzLubDodaj(kTypSprzet, "39010", "020", "Wywóz"_cp);
        // The test needs a resource that carries one-off costs; without them there would be no
        // Kjs() record to set.
        ASSERT_TRUE(s->JestKjs());
        if (!p.puste) s->Kjs().setKwoty(wlasne);
        ListaKjs lista;
        lista.aktywny = p.aktywna;
        if (p.maSymbol) lista.koszty["39010"] = zListy;
        if (p.lista) d.cenniki.KosztyKJS = &lista;
        TDecyzjeOdswiezania dec;
        dec.S = p.bierzS;
        d.Odswiez(true, dec);
        EXPECT_EQ(Kwoty(s->Kjs()), p.wynik) << p.opis;
    }
}

// Every value record of the estimate: items, groups, the whole, and the gross.
std::vector<Extended> Wartosci(TWermat2& k) {
    // Recalculated first, so the values reflect the resources as they are now and not as they were
    // before a refresh.
    k.Przelicz();
    std::vector<Extended> w;
    auto dodaj = [&](const TWartosci& x) {
        for (int j = 0; j < TWartosci::kPola; ++j) w.push_back(x.Kwota(j));
    };
    TPozycjeRO& p = k.getPozycje();
    for (int j = 1; j <= p.GetCount(); ++j) dodaj(static_cast<TPozycja*>(p.GetItem(j))->WartosciPoz());
    for (int j = 1; j <= k.Grupy().GetCount(); ++j) dodaj(k.Grupy().Grupa(j)->Wartosci().WartosciPozRazem());
    dodaj(k.Wartosci().WartosciWszystkie());
    w.push_back(k.Wartosci().WartoscKosztBrutto);
    return w;
}

// An imported file's transport item (one-off costs from km and kt, a symbol the list does
// not know) through the refresh that follows accepted levels: every value, the item's and
// the estimate's total among them, stays the same to the grosz.
TEST(CenyOdswiez, ImportedOneOffCostsSurviveTheRefreshAfterAcceptedLevels) {
    // Read as binary so that the file's bytes and line ends reach the importer unchanged. A file
    // that cannot be opened gives an empty text, and the checks after the import then stop the
    // test.
    std::ifstream plik(std::string(LURAX_FIXTURES_DIR) + "/ath/ofertowy.ath", std::ios::binary);
    std::stringstream tekst;
    tekst << plik.rdbuf();
    TPlikATH ath;
    ath.WczytajTekst("ofertowy.ath", tekst.str());
    TWermat2 k;
    ath.DoKosztorysu(k);
    TSrodek* kjs = nullptr;
    for (int i = 1; i <= k.Srodki().GetCount(); ++i)
        if (k.Srodki().Srodek(i)->JestKjs()) kjs = k.Srodki().Srodek(i);
    ASSERT_TRUE(kjs);
    // Fixes the starting amounts, so that the comparison after the refresh is with the costs from
    // the file.
    ASSERT_EQ(Kwoty(kjs->Kjs()), (TSrKjs::TKwoty{12, 8, 20, 7.5L}));
    const std::vector<Extended> przed = Wartosci(k);
    // A total of zero would make the comparison at the end pass without proving anything.
    ASSERT_NE(k.Wartosci().WartoscKosztBrutto, 0);

    // Active by default and with an empty map, so it answers false for any symbol.
    ListaKjs lista;  // open, without the file's symbol
    TCennikiSrodkow cenniki;
    cenniki.KosztyKJS = &lista;
    // Works on the side the imported estimate has, with no decisions taken.
    TOdswiezanieCen od(k, k.JestT(), {}, {}, cenniki, nullptr, nullptr);
    OdswiezWszystko(k, od, false, {});
    EXPECT_EQ(Kwoty(kjs->Kjs()), (TSrKjs::TKwoty{12, 8, 20, 7.5L}));
    // Exact equality: the refresh must leave the inputs alone, and the same inputs give the same
    // values when recalculated.
    EXPECT_EQ(Wartosci(k), przed);
}

}  // namespace
