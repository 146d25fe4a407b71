// Against the reference service with its sample catalogue: the online-store source of the tree
// of estimates, and the data module opening the price lists of an estimate's levels.
#include "estimate/KosTreeLadowanie.h"
#include "estimate/KosztDM.h"
#include "estimate/KosztEdytorKatalog.h"
#include "estimate/KosztOdpowiednik.h"

#include "catalogs/zb.h"
#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pliki.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Store.h"
#include "net/net_Thread.h"
#include "support/KosztorysWSklepie.h"
#include "support/ServiceProcess.h"
#include "support/SerwisLogowanie.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lurax {
namespace {

// GoogleTest builds a new fixture object for every test, so each test has its own `service` member
// and its own login, and nothing one test leaves in the fixture reaches the next.
class EstimateService : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, though `TearDown` still runs, so no
    // test has to check the login itself.
    void SetUp() override { ASSERT_TRUE(test::ZalogujDoSerwisu(service)); }
    void TearDown() override {
        // A test may have set a query source that is a local variable of its body and left before
        // resetting it, as the last, throwing case of the price list test does. Clearing the
        // pointer first keeps the logout from going through an object that no longer exists.
        UstawZrodloZapytan(nullptr);
        test::WylogujZSerwisu();
    }
    test::TServiceProcess service;
};

// ---------------------------------------------------------------- the store source

void Zapisz(const std::string& symbol, TWermat2& k) { test::ZapiszWSklepie(symbol, k); }

// An empty `budowa` makes a standalone estimate with a plain name. Otherwise `nazwa` goes into the
// kind of works and the building and object names are filled in beside it.
void Kosztorys(const std::string& symbol, const std::string& budowa, const std::string& obiekt,
               const std::string& nazwa) {
    TWermat2 k;
    TNazwyKoszt& n = k.Nazwy();
    n.setPodzialBudObRR(!budowa.empty());
    n.setPole(budowa.empty() ? TNazwyKoszt::kProstaNazwa : TNazwyKoszt::kRodzajRobot, nazwa);
    if (!budowa.empty()) n.setPole(TNazwyKoszt::kBudowa, budowa), n.setPole(TNazwyKoszt::kObiekt, obiekt);
    n.setPole(TNazwyKoszt::kLokaliz1, "Kraków"_cp);
    // The symbol doubles as the second address line, so the test can tell which estimate a
    // building took its address from: "Kraków\r\nSZK01001" can only come from the first one.
    n.setPole(TNazwyKoszt::kLokaliz2, symbol);
    n.setPole(TNazwyKoszt::kZamawNazwa1, "Gmina");
    Zapisz(symbol, k);
}

// The eight characters of a symbol split 3 + 2 + 3: SZK01001 gives building SZK, object SZK01 and
// the estimate itself. Both SZK estimates share these two parents, which keep the names from
// SZK01001, while GAR00001 gets no parents at all.
TEST_F(EstimateService, TheStoreListBecomesBuildingsObjectsAndBothEstimateKinds) {
    Kosztorys("SZK01001", "Szkoła"_cp, "Sala", "Roboty dachowe");
    Kosztorys("SZK01002", "Inna szkoła"_cp, "Inna sala", "Tynki");  // building already named
    Kosztorys("GAR00001", "", "", "Garaż"_cp);
    TKosTreeDane d;
    d.Typ = TKosTreeType::kttLuraxNET;
    std::vector<int> postep;
    d.OnProgress = [&](int n) { postep.push_back(n); };
    WczytajZrodlo(d, {});
    std::vector<std::string> s;
    // The number after the colon is the node kind: 1 building, 2 object, 3 estimate inside an
    // object, 4 standalone estimate. `Dla` visits parents before their children, so the list
    // checks order and kinds together.
    d.Dla([&](TKTElement* e) { s.push_back(e->Wezel->Symbol + ":" + std::to_string(e->Wezel->Rodzaj)); });
    EXPECT_EQ(s, (std::vector<std::string>{"GAR00001:4", "SZK:1", "SZK01:2", "SZK01001:3", "SZK01002:3"}));
    // Three estimates give the steps 0 to 3, and a final -1 closes the progress.
    EXPECT_EQ(postep, (std::vector<int>{0, 1, 2, 3, -1}));

    auto rek = [&](const char* symbol) {
        TKTNodeRec r;
        TKTNode* n = d.ZnajdzSymbol(symbol)->Wezel;
        EXPECT_TRUE(n->Zaladowany()) << symbol;  // the store gives everything: never grey
        n->KopiaDanych(r);
        return r;
    };
    EXPECT_EQ(rek("SZK").Nazwa, "Szkoła"_cp);
    EXPECT_EQ(rek("SZK").Adres, "Kraków\r\nSZK01001"_cp);
    EXPECT_EQ(rek("SZK01").Nazwa, "Sala");
    const TKTNodeRec k3 = rek("SZK01001");
    EXPECT_EQ(k3.Nazwa, "Roboty dachowe");
    // An estimate inside a building has no address of its own in the record, since the building
    // carries it. The standalone GAR00001 below keeps its address.
    EXPECT_EQ(k3.Adres, "");
    // Only the first client name was filled in, and the two separators after it stay in the text.
    EXPECT_EQ(k3.Zamawiajacy, "Gmina\r\r");
    EXPECT_FALSE(k3.DataUtw.empty());
    const TKTNodeRec k4 = rek("GAR00001");
    EXPECT_EQ(k4.Nazwa, "Garaż"_cp);
    EXPECT_EQ(k4.Adres, "Kraków\r\nGAR00001"_cp);
}

// ---------------------------------------------------------------- the data module

// The service, except that statements naming the listed tables get no answer at all.
class TZrodloBezTabel : public IZrodloZapytan {
public:
    // The names are matched as plain substrings of the whole statement, case included, so they
    // must be spelled as the SQL has them. An empty list lets every statement through to the
    // network source.
    explicit TZrodloBezTabel(std::vector<std::string> tabele) : tabele_(std::move(tabele)) {}
    // `std::nullopt` stands for a lost connection, which the module must tell apart from a service
    // that answers that a list does not exist.
    std::optional<TOdpowiedzZapytania> Wykonaj(const std::string& sql, bool useBuffer, bool addUser) override {
        for (const std::string& t : tabele_)
            if (sql.find(t) != std::string::npos) return std::nullopt;
        return ZrodloSieciowe().Wykonaj(sql, useBuffer, addUser);
    }
    void UsunZBufora() override { ZrodloSieciowe().UsunZBufora(); }

private:
    std::vector<std::string> tabele_;
};

// Records every text in order and keeps only the last visibility, enough to check which table was
// opened first and that the label ends up hidden.
class TEtykieta : public IEtykietaOtwierania {
public:
    void Pokaz(bool v) override { widoczna = v; }
    void Tekst(const std::string& t) override { teksty.push_back(t); }
    bool widoczna = false;
    std::vector<std::string> teksty;
};

// Slots 7, 10 and 11 hold the first lists of works, materials and equipment. The state flag is set
// last and marks the side as chosen; it is the flag the opening test watches being cleared.
void Poziomy(TPoziomyCen& p, const std::string& cr, const std::string& ma, const std::string& sp) {
    p.setSymbol(7, cr);
    p.setSymbol(10, ma);
    p.setSymbol(11, sp);
    p.setStan(TPoziomyCen::kUstalone, true);
}

TEST_F(EstimateService, PriceListsOpenPerSideAndOnlyAMissingListUnsetsTheOtherSide) {
    // The estimate's type decides its own side, which is opened first. A missing list there
    // (MA999R in the last case) raises and leaves both flags alone, while the same list on the
    // other side only clears that side's flag. A table that gets no answer, MA241M or SJ241R,
    // changes no flag and raises nothing.
    const struct {
        const char* opis;
        std::uint8_t typ;
        const char* tma;  // contractor's first materials list
        const char* ima;  // investor's
        std::vector<std::string> bezOdpowiedzi;
        bool blad;  // the opening raises
        bool stanT, stanI;
        const char* pierwszy;  // the first table opened
    } przypadki[] = {
        {"investor first, missing contractor list",
         TWermat2::kInwestorski,
         "MA999R",
         "MA241R",
         {},
         false,
         false,
         true,
         "cr241i"},
        {"connection lost on the other side",
         TWermat2::kTradycyjny,
         "MA241R",
         "MA241M",
         {"MA241M"},
         false,
         true,
         true,
         "cr241t"},
        {"one-off costs missing", TWermat2::kTradycyjny, "MA241R", "MA241M", {"SJ241R"}, false, true, true, "cr241t"},
        {"own side missing", TWermat2::kTradycyjny, "MA999R", "MA241M", {}, true, true, true, "cr241t"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Declared before the data module, so it is destroyed after it and the module can still
        // send queries through it while closing.
        TZrodloBezTabel zrodlo(p.bezOdpowiedzi);
        UstawZrodloZapytan(&zrodlo);
        TWermat2 k;
        k.setTypKosztorysu(p.typ);
        Poziomy(k.PoziomyCenT(), "CR241T", p.tma, "SP241R");
        Poziomy(k.PoziomyCenI(), "CR241I", p.ima, "SP241R");
        TKosztDM dm;
        TEtykieta etykieta;
        if (p.blad) {
            EXPECT_ANY_THROW(dm.Otworz(&etykieta, k));
        } else {
            EXPECT_NO_THROW(dm.Otworz(&etykieta, k));
        }
        // The label must be hidden after a throwing opening as well, so this check stands before
        // the `continue`.
        EXPECT_FALSE(etykieta.widoczna);
        ASSERT_FALSE(etykieta.teksty.empty());
        // The label shows the table name in lower case: level CR241T appears as "cr241t".
        EXPECT_EQ(etykieta.teksty.front(), "Otwieranie zbioru: \"" + std::string(p.pierwszy) + "\"");
        EXPECT_EQ(k.PoziomyCenT().getStan(TPoziomyCen::kUstalone), p.stanT);
        EXPECT_EQ(k.PoziomyCenI().getStan(TPoziomyCen::kUstalone), p.stanI);
        if (p.blad) continue;
        EXPECT_EQ(dm.CennikRobT, &dm.CennikRobTt);
        // The cast gives both arms of the conditional one pointer type. With its side still set,
        // the investor pointer leads to the investor's own set, not to the one that serves in its
        // place.
        EXPECT_EQ(dm.CennikRobI, p.stanI ? static_cast<TZbCenCR*>(&dm.CennikRobIi) : &dm.CennikRobIt);
        EXPECT_TRUE(dm.CennikMW.Active() && dm.CennikSW.Active());
        // `zrodlo` ends with this pass of the loop, so the global pointer is reset while the
        // object still exists.
        UstawZrodloZapytan(nullptr);
    }
}

// A level never chosen holds its kind's two letters and blanks (the tutorial's estimate has
// them): it names no list, so its sets stay closed and nothing asks the service for a table.
TEST_F(EstimateService, LevelsNeverChosenOpenNoList) {
    // Slots 13, 14 and 15 hold the second lists of materials, equipment and works. All six slots
    // are blank on both sides, then slot 10 of the investor gets a real list to show that each
    // level is decided separately.
    TWermat2 k;
    k.setTypKosztorysu(TWermat2::kTradycyjny);
    for (TPoziomyCen* p : {&k.PoziomyCenT(), &k.PoziomyCenI()}) {
        Poziomy(*p, "CR    ", "MA    ", "SP    ");
        p->setSymbol(13, "MA    ");
        p->setSymbol(14, "SP    ");
        p->setSymbol(15, "CR    ");
    }
    k.PoziomyCenI().setSymbol(10, "MA241M");  // a chosen level beside them still opens
    TKosztDM dm;
    TEtykieta etykieta;
    ASSERT_NO_THROW(dm.Otworz(&etykieta, k));
    // The sets are of different classes, so the list type is spelled out to turn every pointer
    // into `TZbior*`.
    for (TZbior* z : std::initializer_list<TZbior*>{dm.CennikRobT, &dm.CennikRobScT, &dm.CennikMT1, &dm.CennikMT2,
                                                    &dm.CennikST1, &dm.CennikST2, dm.CennikRobI, &dm.CennikSI1})
        EXPECT_FALSE(z->Active()) << z->ZbiorTabela();
    EXPECT_TRUE(dm.CennikMI1.Active());
    // A blank level is not a missing list, so both sides stay set.
    EXPECT_TRUE(k.PoziomyCenT().getStan(TPoziomyCen::kUstalone));
    EXPECT_TRUE(k.PoziomyCenI().getStan(TPoziomyCen::kUstalone));
    EXPECT_EQ(dm.Norma.GetCennik(1, TZbNorCen::kMaterialy), "");
    // Position 1 is the first list of the estimate's own side and position 3 that of the other
    // side. Here the own side is the contractor's, whose level is blank, so only position 3 is
    // filled.
    EXPECT_EQ(dm.Norma.GetCennik(3, TZbNorCen::kMaterialy), "MA241M");
    // Besides blanks, an empty string and bare letters, zeros in place of the list number also
    // mean no list, with or without a closing letter.
    for (const char* s : {"CR    ", "MA    ", "SP    ", "CR", "", "MA0000", "CR000T"})
        EXPECT_FALSE(PoziomDoOtwarcia(s)) << s;
    EXPECT_TRUE(PoziomDoOtwarcia("MA241R"));
}

TEST_F(EstimateService, NormPricesTakeTheRatesAndTheOwnSidesListsFirst) {
    for (const std::uint8_t typ : {TWermat2::kTradycyjny, TWermat2::kInwestorski}) {
        SCOPED_TRACE(int(typ));
        TWermat2 k;
        // The type is set before the rates, and the rates written through `getPoziomyCen` must
        // come back from the norm set for either type.
        k.setTypKosztorysu(typ);
        Poziomy(k.PoziomyCenT(), "CR241T", "MA241R", "SP241R");
        Poziomy(k.PoziomyCenI(), "CR241I", "MA241M", "SP241R");
        k.getPoziomyCen().setStawka(TPoziomyCen::kStawkaR, 25.5L);
        k.getPoziomyCen().setStawka(TPoziomyCen::kStawkaKz, 6);
        TKosztDM dm;
        // The label is optional: opening with a null pointer works and shows nothing.
        dm.Otworz(nullptr, k);
        const bool t = typ == TWermat2::kTradycyjny;
        EXPECT_FLOAT_EQ(dm.Norma.StawkaR(), 25.5f);
        EXPECT_FLOAT_EQ(dm.Norma.StawkaKz(), 6.0f);
        EXPECT_EQ(dm.Norma.ZbiorWyk, &dm.Wyk);
        // Changing the type swaps positions 1 and 3: a contractor's estimate gives MA241R then
        // MA241M, an investor's gives MA241M then MA241R.
        EXPECT_EQ(dm.Norma.GetCennik(1, TZbNorCen::kMaterialy), t ? "MA241R" : "MA241M");
        EXPECT_EQ(dm.Norma.GetCennik(3, TZbNorCen::kMaterialy), t ? "MA241M" : "MA241R");
        EXPECT_EQ(dm.Norma.GetCennik(1, TZbNorCen::kSprzet), "SP241R");
        EXPECT_EQ(dm.Norma.GetCennik(2, TZbNorCen::kMaterialy), "");  // no second list

        // A bill of quantities prices nothing.
        k.setTrybPrzedmiar(true);
        // Opening has already filled the norm set with 25.5 and 6 and the list names, so it is set
        // up again after the mode changes. Both rates fall to zero and all four positions become
        // empty.
        dm.UstawCenyNormy(&k);
        EXPECT_FLOAT_EQ(dm.Norma.StawkaR(), 0.0f);
        EXPECT_FLOAT_EQ(dm.Norma.StawkaKz(), 0.0f);
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(dm.Norma.GetCennik(n, TZbNorCen::kMaterialy), "");

        // The estimate prices its resources from the module's lists.
        dm.PrzypiszCenniki(k);
        Extended cena = 0;
        // Checked with a fatal assertion because the next line dereferences the pointer.
        ASSERT_NE(k.Zbior(zbCennikMT1), nullptr);
        EXPECT_TRUE(k.Zbior(zbCennikMT1)->Cena("1520101", cena));
        EXPECT_EQ(cena, 85.0L);  // the contractor list MA241R on both sides
        // The estimate's materials set reports itself active exactly when the module's set is.
        EXPECT_EQ(k.Zbior(zbMater)->Aktywny(), dm.Mater.Active());
    }
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// The row editor and the equivalents search take catalogue names in code page 1250 and convert
// them once: a name starting with "Ł" (and holding "ą") comes out as the catalogue has it.
TEST_F(EstimateService, CatalogueNormNamesReachTheEditorInTheCatalogueCodePage) {
    TKosztDM dm;
    // Name look-ups need only this set, so the test opens it alone, without an estimate or any
    // price list.
    dm.NazNorm.Open();
    const std::string lawy = "Ławy fundamentowe betonowe prostokątne"_cp;
    std::string nazwa, jm;
    // Both catalogue adapters work on the module passed to them, so it is declared first and
    // outlives them.
    TKatalogEdytoraDM edytor(dm);
    ASSERT_TRUE(edytor.Norma("0202-02-01-01-00", nazwa, jm));
    // A second conversion of the code page would change the bytes of "Ł" and "ą", and the
    // comparison would fail.
    EXPECT_EQ(nazwa, lawy);
    EXPECT_EQ(jm, "060");
    ASSERT_TRUE(edytor.NazwaNormy("0202-02-01-01-00", nazwa, jm));
    EXPECT_EQ(nazwa, lawy);
    TKatalogOdpowiednikowDM odpowiedniki(dm);
    ASSERT_TRUE(odpowiedniki.Norma("0202-02-01-01-00", nazwa));
    EXPECT_EQ(nazwa, lawy);
}

}  // namespace
}  // namespace lurax
