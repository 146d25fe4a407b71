// The search rules without a window, and a price taken into an estimate's resource.
#include "FakeIcb.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Ext.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Srodki.h"
#include "prices/IcbCena.h"
#include "prices/IcbSzukanie.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

using namespace lurax;
using namespace lurax::test;

// Checks the rules of a price search on plain values, then the taking of a found price into an
// estimate. The first tests call functions that turn criteria, symbols and lists into warnings,
// questions, an order and cell texts. The later ones build an estimate in Srodek and call
// PobierzCeneIcb, which converts the price, asks through the prompter and either stores it or
// throws EAbort. The prompter's answers must be set before each call, in the order of the
// questions, and its boxes cleared where a later check reads the first one again.
TEST(IcbSzukanie, WarningsFollowTheCriteriaAndTheSource) {
    const std::string pewniej = "Wyszukiwanie byłoby pewniejsze"_cp;
    const std::string krotkie = "Podano dość krótkie kryteria"_cp;
    // The source changes the outcome: without criteria the text speaks of downloading the base or,
    // for a local search, of displaying it. Three words bring the "pewniejsze" advice from either
    // source, while "abc", alone or with the symbol "12", is called too short for a search that is
    // not local.
    struct Case {
        std::string nazwa, symbol, producent;
        bool lokalnie;
        std::string poczatek;
    } cases[] = {
        {"", "", "", false, "Nie podano żadnych kryteriów wyszukiwania,\rpobrana zostanie CAŁA baza"_cp},
        {"", "", "", true, "Nie podano żadnych kryteriów wyszukiwania,\rwyświetlona zostanie CAŁA baza"_cp},
        {"cement portlandzki", "", "", false, ""},
        {"cement  portlandzki  szary", "", "", false, pewniej},
        {"ab c d", "", "", true, pewniej},
        {"abc", "", "", false, krotkie},
        {"abc", "12", "", false, krotkie},
        {"abc", "123", "", false, ""},
        {"ab", "", "", true, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OstrzezenieIcb(c.nazwa, c.symbol, c.producent, c.lokalnie).substr(0, c.poczatek.size()), c.poczatek)
            << c.nazwa << "|" << c.symbol;
    // The loop compares only beginnings, and an empty beginning fits every text, so here the whole
    // answer is compared.
    EXPECT_EQ(OstrzezenieIcb("cement portlandzki", "", "", false), "");
}

TEST(IcbSzukanie, SymbolsWidenByTheirKind) {
    // Materials shorten from 7 characters to 5 and from 5 to 3, other symbols from 5 to 2. The
    // dots fill the group up to the full length, 7 for a material ("123....") and 5 otherwise
    // ("12..."). A symbol of another length cannot be widened: the result is false and the shorter
    // symbol stays empty.
    struct Case {
        std::string symbol;
        bool materialy;
        std::string krotszy, grupa;
    } cases[] = {
        {"1234567", true, "12345", "asortymentów \"12345..\""_cp},
        {"12345", true, "123", "grupy \"123....\""},
        {"12345", false, "12", "grupy \"12...\""},
        {"1234567", false, "", ""},
        {"123", true, "", ""},
    };
    for (const Case& c : cases) {
        std::string krotszy, pytanie;
        EXPECT_EQ(ZmniejszKryteria(c.symbol, c.materialy, krotszy, pytanie), !c.krotszy.empty()) << c.symbol;
        EXPECT_EQ(krotszy, c.krotszy);
        if (!c.grupa.empty()) {
            EXPECT_EQ(pytanie.substr(0, 42), "Nie znaleziono żadnego pasującego rekordu.\r"_cp.substr(0, 42));
            // The group is looked for together with its " ?", so that it must stand at the end of
            // the question put to the user.
            EXPECT_NE(pytanie.find(c.grupa + " ?"), std::string::npos) << pytanie;
        }
    }
}

TEST(IcbSzukanie, PricesWithinHalfACentSortAsEqual) {
    const TMyIcbRMS a = Rms("3", "Alfa", "033", 10.003f), b = Rms("1", "Beta", "033", 10.0f),
                    c = Rms("2", "Gamma", "033", 9.5f);
    TWidokIcb lista = {&a, &b, &c};
    // Column 4 is the producer's price. 10.003 and 10.0 differ by 0.003, less than half a cent, so
    // they count as equal and a stays ahead of b although it costs more; 9.5 goes first.
    SortujWynikiIcb(lista, 4);
    EXPECT_EQ(lista, (TWidokIcb{&c, &a, &b}));
    // Column 0 sorts by symbol: "1", "2", "3".
    SortujWynikiIcb(lista, 0);
    EXPECT_EQ(lista, (TWidokIcb{&b, &c, &a}));
    EXPECT_EQ(KomorkaIcb(a, 4), "10,00");
    // A price the record does not have gives an empty cell, not "0,00".
    EXPECT_EQ(KomorkaIcb(a, 5), "");
    EXPECT_EQ(KomorkaIcb(a, 2), "033 - kg");
    // Polish needs three forms of the noun, and 12 takes the one for many although it ends in 2
    // like 2 or 22.
    EXPECT_EQ(OpisWczytanychIcb(1), " (wczytano 1 rekord)");
    EXPECT_EQ(OpisWczytanychIcb(3), " (wczytano 3 rekordy)");
    EXPECT_EQ(OpisWczytanychIcb(12), " (wczytano 12 rekordów)"_cp);
}

namespace {

// One estimate with a material in tonnes, priced 100 on the offer side and 120 with
// purchase costs on the investor side.
struct Srodek {
    // The pointers below lead to objects obtained from k and are never deleted here, so they hold
    // only as long as k does. A copied Srodek would still point into the first one.
    TWermat2 k;
    TSrodek* s = nullptr;
    TSrCenaT* t = nullptr;
    TSrCenaI* i = nullptr;
    Srodek() {
        k.setTypKosztorysu(TWermat2::kTradycyjny);
        TGrupa* g = k.Grupy().DodajNowa();
        g->setSymbol("1");
        TPozycja* p = g->Pozycje().DodajNowa();
        p->setSJMnor("020");
        p->setSJM("020");
        p->UstawIlosc("020", true, 1);
        // The unit "034" is the tonne, into which prices found per kilogram must be converted.
        s = k.Srodki().ZnajdzLubDodaj(kTypMaterial, "1234567", "034", "Cement");
        t = s->CenyT().ZnajdzLubDodaj(false, 0, 0, 100);
        // The second argument marks the 120 as including purchase costs; a new price must clear
        // that mark.
        i = s->CenyI().ZnajdzLubDodaj(false, true, 0, 120);
        // Ties the resource and both its prices to the item.
        p->Srodki().Dodaj(*s, *t, *i, 1);
    }
};

}  // namespace

TEST(IcbCena, APriceIsConvertedIntoTheResourcesUnitAndConfirmed) {
    Srodek d;
    ScriptedPrompter prompter;
    // 0,25 per kilogram is 250 per tonne; the wholesale price is the only one, taken unasked.
    const TMyIcbRMS kg = Rms("1", "Cement", "033", 0, 0.25f);
    prompter.answers = {mrTak};
    // Counts the calls of the price picker, which must stay at zero while there is nothing to
    // choose from.
    int pytania = 0;
    PobierzCeneIcb(kg, *d.t, [&](const std::vector<std::string>&, int&) { return ++pytania > 0; });
    EXPECT_EQ(pytania, 0);
    EXPECT_NEAR(static_cast<double>(d.t->Cena()), 250.0, 1e-9);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text,
              "Dotychczasowa cena: 100,00 \rWybrana teraz cena: 250,00 \rCzy na pewno wymienić ?"_cp);

    // Two prices: the user picks the final one; the investor's price is stored without
    // purchase costs, and the old one was marked as including them.
    const TMyIcbRMS dwie = Rms("1", "Cement", "034", 300, 0, 310);
    prompter.answers = {mrTak};
    prompter.boxes.clear();
    std::vector<std::string> linie;
    PobierzCeneIcb(dwie, *d.i, [&](const std::vector<std::string>& l, int& i) {
        linie = l;
        // The index counts the offered lines, not the record's price fields. The wholesale price
        // is 0 and gets no line, so 1 means the final price, 310.
        i = 1;
        return true;
    });
    EXPECT_EQ(linie, (std::vector<std::string>{"Cena producenta: 300,00", "Cena końcowa:    310,00"_cp}));
    EXPECT_FALSE(d.i->WliczoneKZ());
    EXPECT_NEAR(static_cast<double>(d.i->getCenaWpisana()), 310.0, 1e-9);
    // The question still describes the old price with its purchase costs, though the mark is gone
    // from the stored one.
    EXPECT_NE(prompter.boxes[0].text.find("120,00 (z KZ)"), std::string::npos) << prompter.boxes[0].text;

    // "Nie" leaves the price alone.
    prompter.answers = {mrNie};
    // An empty picker will do here, as kg has a single price and the picker is not called for it.
    EXPECT_THROW(PobierzCeneIcb(kg, *d.t, {}), EAbort);
    EXPECT_NEAR(static_cast<double>(d.t->Cena()), 250.0, 1e-9);
}

TEST(IcbCena, UnitsThatDoNotFitAreAskedAboutAndTheirPriceTakenAsItIs) {
    Srodek d;
    ScriptedPrompter prompter;
    const TMyIcbRMS m3 = Rms("1", "Cement", "060", 40);
    // Two questions come in turn: mrOk accepts the units that do not match, mrTak then confirms
    // the replacement.
    prompter.answers = {mrOk, mrTak};
    PobierzCeneIcb(m3, *d.t, {});
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[0].caption, "UWAGA !");
    EXPECT_EQ(prompter.boxes[0].text.substr(0, 24), "Niezgodność jednostek: \""_cp.substr(0, 24));
    EXPECT_NE(prompter.boxes[0].text.find("\rCena zostanie przeniesiona bez przeliczania."), std::string::npos);
    // The 40 per cubic metre is stored as 40 per tonne, since no factor links the two units.
    EXPECT_NEAR(static_cast<double>(d.t->Cena()), 40.0, 1e-9);

    // Cancelling at the unknown unit ends the whole operation with EAbort, so one answer is enough
    // and the 40 stored before remains.
    prompter.answers = {mrAnuluj};
    prompter.boxes.clear();
    EXPECT_THROW(PobierzCeneIcb(Rms("1", "Cement", "XYZ", 5), *d.t, {}), EAbort);
    EXPECT_EQ(prompter.boxes[0].text.substr(0, 34), "Nieznany symbol jednostki: \"XYZ\" !");
    EXPECT_NEAR(static_cast<double>(d.t->Cena()), 40.0, 1e-9);
}
