// The refresh against the reference service's sample catalogue: new material and equipment
// lists taken after "yes", every price list asked once for all its symbols.
#include "estimate/dialogs/prices/CenySprawdz.h"

#include "catalogs/zb.h"
#include "catalogs/zb_net.h"
#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "estimate/KosztDM.h"
#include "net/net.h"
#include "net/net_Session.h"
#include "net/net_Thread.h"
#include "support/ServiceProcess.h"
#include "support/SerwisLogowanie.h"
#include "support/ExpectKw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace lurax {
namespace {

// A statement that only asks for the table's fields (the data set's first step).
bool Pusty(const std::string& sql) {
    // Callers pass lower-case text, so the ending is compared as it stands. The length test has to
    // come first, because the subtraction of the two sizes would wrap round for a statement
    // shorter than the ending.
    const std::string koniec = "limit 0,0";
    return sql.size() >= koniec.size() && sql.compare(sql.size() - koniec.size(), koniec.size(), koniec) == 0;
}

// The service, counting the statements that read rows of each table.
class TLicznikZapytan : public IZrodloZapytan {
public:
    // Counts on a lower-case copy and forwards the statement itself unchanged, so the service gets
    // exactly what the program sent. A statement that names several of the tables is counted once
    // for each of them.
    std::optional<TOdpowiedzZapytania> Wykonaj(const std::string& sql, bool useBuffer, bool addUser) override {
        std::string male = sql;
        // The parameter is an unsigned char because tolower is undefined for negative values,
        // which bytes above 127 would give where char is signed.
        std::transform(male.begin(), male.end(), male.begin(), [](unsigned char c) { return std::tolower(c); });
        // The blank that ends "from mater " keeps out tables whose names merely begin with those
        // letters.
        for (const char* t : {"ma241r", "ma241m", "sp241r", "from mater "})
            if (male.find(t) != std::string::npos && !Pusty(male)) ++zapytania[t];
        return ZrodloSieciowe().Wykonaj(sql, useBuffer, addUser);
    }
    void UsunZBufora() override { ZrodloSieciowe().UsunZBufora(); }
    // Reading a missing key through operator[] gives 0, so a table that was never asked for fails
    // the comparison with 1 in the ordinary way.
    std::map<std::string, int> zapytania;
};

class CenySprawdzSerwis : public ::testing::Test {
protected:
    // A failed login is a fatal failure here, so the test body is skipped, while TearDown still
    // runs.
    void SetUp() override { ASSERT_TRUE(test::ZalogujDoSerwisu(service)); }
    void TearDown() override {
        // Repeats the reset made in the test body, which an exception there would skip, leaving a
        // pointer to a counter that no longer exists.
        UstawZrodloZapytan(nullptr);
        test::WylogujZSerwisu();
    }
    test::TServiceProcess service;
};

TEST_F(CenySprawdzSerwis, NewListsTakenAfterYesWithOneQueryPerList) {
    TWermat2 k;
    TGrupa* g = k.Grupy().DodajNowa();
    g->setSymbol("1");
    TPozycja* p = g->Pozycje().DodajNowa();
    p->setSJMnor("020");
    p->setSJM("020");
    // Gives each resource a single variant on either side, which is why the checks at the end can
    // read its price from item 1.
    auto uzyj = [&](std::uint8_t typ, const std::string& symbol, const std::string& jm, Extended cena) {
        TSrodek* s = k.Srodki().ZnajdzLubDodaj(typ, symbol, jm, "N" + symbol);
        p->Srodki().Dodaj(*s, *s->CenyT().ZnajdzLubDodaj(false, 0, 0, cena),
                          *s->CenyI().ZnajdzLubDodaj(false, false, 0, cena), 1);
        return s;
    };
    TSrodek* piasek = uzyj(kTypMaterial, "1520101", "060", 5);
    TSrodek* beton = uzyj(kTypMaterial, "1550101", "060", 0);  // only in the second list
    TSrodek* obcy = uzyj(kTypMaterial, "1999999", "060", 3);   // not in the catalogue
    TSrodek* bez = uzyj(kTypMaterial, "0000000 ", "060", 2);   // never refreshed
    TSrodek* koparka = uzyj(kTypSprzet, "11101", "148", 1);

    TPoziomyCen& t = k.PoziomyCenT();
    t.setSymbol(7, "CR241T");
    t.setSymbol(11, "SP241R");
    t.setStan(TPoziomyCen::kUstalone, true);
    // The copy is the state before the user's change, so it must be taken before the new symbols
    // are set. OznaczRoznice then compares the two: 10 and 13 differ through the lines below, 11
    // through the symbol altered in the copy, and 7 is equal in both. The question therefore
    // speaks of materials and equipment but not of works.
    std::unique_ptr<TPoziomyCen> stare = t.CreateKopia(&k);
    t.setSymbol(10, "MA241R");
    t.setSymbol(13, "MA241M");
    t.setSymbol(11, "SP241R");
    stare->setSymbol(11, "SP0000");
    t.OznaczRoznice(*stare);

    TKosztDM dm;
    // Opened before the counter is installed, so statements sent while opening do not spoil the
    // counts.
    dm.Otworz(nullptr, k);
    TLicznikZapytan licznik;
    UstawZrodloZapytan(&licznik);
    std::vector<std::string> pytania;
    int zerowe = 0;
    TPytaniaOdswiezania odp;
    odp.NoweCeny = [&](const std::string& tekst) {
        pytania.push_back(tekst);
        return true;
    };
    // The comma expression counts the call and answers "no".
    odp.Zerowe = [&] { return ++zerowe, false; };
    SprawdzCeny(k, dm, true, {}, odp);
    UstawZrodloZapytan(nullptr);

    ASSERT_EQ(pytania.size(), 1u);
    EXPECT_EQ(pytania[0], "Zmieniono poziom cen materiałów i sprzętu.\rCzy mam pobrać nowe ceny ?"_cp);
    // beton started at 0, yet this question is not asked, since the second list supplied 410 for
    // it.
    EXPECT_EQ(zerowe, 0);
    EXPECT_KW(piasek->CenyT().GetItem(1)->Cena(), 85);
    EXPECT_KW(beton->CenyT().GetItem(1)->Cena(), 410);
    EXPECT_KW(obcy->CenyT().GetItem(1)->Cena(), 3);
    EXPECT_KW(bez->CenyT().GetItem(1)->Cena(), 2);
    EXPECT_KW(koparka->CenyT().GetItem(1)->Cena(), 180);
    // One statement per list, although four material symbols are in use: a query for each symbol
    // would give a higher count.
    for (const char* tabela : {"ma241r", "ma241m", "sp241r"}) EXPECT_EQ(licznik.zapytania[tabela], 1) << tabela;
    // The catalogue: the names and the units, each in one query.
    EXPECT_EQ(licznik.zapytania["from mater "], 2);
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

// New works lists after "yes": items without a second symbol take the list's price (an item
// the list lacks gets none); an item with a second symbol keeps its own.
TEST_F(CenySprawdzSerwis, WorksPricesFromTheNewListOfTheSide) {
    TWermat2 k;
    TGrupa* g = k.Grupy().DodajNowa();
    g->setSymbol("1");
    // Every item starts at 7, so the three outcomes can be told apart: replaced, cleared to 0 and
    // kept.
    auto pozycja = [&](const std::string& symbol, const std::string& symbol2) {
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setTyp(kTypNorma);
        p->setSymbol(symbol);
        p->setSymbol2(symbol2);
        p->setSJMnor("020");
        p->setSJM("020");
        p->UstawIlosc("020", true, 1);
        p->getCena().setCena(1, 7);
        return p;
    };
    TPozycja* wLiscie = pozycja("0202-01-03-01-00", "");
    TPozycja* brak = pozycja("0202-99-99-01-00", "");
    // Has the same symbol as wLiscie, so only the second symbol can explain why its price stays at
    // 7.
    TPozycja* drugi = pozycja("0202-01-03-01-00", "Poz. 1a");
    TPoziomyCen& t = k.PoziomyCenT();
    t.setSymbol(7, "CR000T");
    t.setStan(TPoziomyCen::kUstalone, true);
    // Taken between the two symbols of position 7, so the works list is the one difference, and
    // the question names it alone.
    std::unique_ptr<TPoziomyCen> stare = t.CreateKopia(&k);
    t.setSymbol(7, "CR241T");
    t.OznaczRoznice(*stare);

    TKosztDM dm;
    dm.Otworz(nullptr, k);
    std::vector<std::string> pytania;
    TPytaniaOdswiezania odp;
    odp.NoweCeny = [&](const std::string& tekst) {
        pytania.push_back(tekst);
        return true;
    };
    SprawdzCeny(k, dm, true, {}, odp);
    ASSERT_EQ(pytania.size(), 1u);
    EXPECT_EQ(pytania[0], "Zmieniono poziom cennika robót.\rCzy mam pobrać nowe ceny ?"_cp);
    EXPECT_KW(wLiscie->getCena().Cena(), 285.40);
    // The 7 is not left standing: with no price in the new list, the item drops to 0.
    EXPECT_KW(brak->getCena().Cena(), 0);
    EXPECT_KW(drugi->getCena().Cena(), 7);
}

}  // namespace
}  // namespace lurax
