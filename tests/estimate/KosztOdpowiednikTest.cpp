// Native counterparts of exchange-format positions against a catalogue faked in memory: the
// number the counterpart takes, variants of a pattern, what a position of a native copy
// becomes, and the symbol proposed for the copy.
#include "estimate/KosztOdpowiednik.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Pozycja.h"
#include "support/EstimateGridFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace lurax {
namespace {

using lurax::testing::MaleKosztorysy;

// Finds native counterparts for positions that carry a foreign symbol in Symbol2, with three maps
// playing the catalogue. The ath map turns the foreign symbol into a norm symbol or a pattern,
// wzorce lists the norms of a pattern, and normy holds the names. SzukajOdpowiednika fills a
// TOdpowiednik from them, and DodajOdpowiednik must come after it, since it builds the new
// position from that result; KonwertujPozycje rewrites a position in place instead. The fixture is
// built anew for each test, so entries erased from a map do not reach the next one.
class FakeKatalog : public IKatalogOdpowiednikow {
public:
    std::map<std::string, std::string> ath, normy;
    std::map<std::string, std::vector<std::string>> wzorce;
    int zaladowane = 0;
    std::string SymbolZAth(const std::string& s) override { return ath.count(s) ? ath[s] : std::string(); }
    // Replaces s by the first variant and returns how many there are: "0202-01-03-0.-00" becomes
    // "0202-01-03-01-00" with the result 2. An unknown symbol gives 0 and leaves s as it was.
    int Warianty(std::string& s) override {
        const auto& w = wzorce[s];
        if (!w.empty()) s = w.front();
        return static_cast<int>(w.size());
    }
    bool Norma(const std::string& s, std::string& nazwa) override {
        if (!normy.count(s)) return false;
        nazwa = normy[s];
        return true;
    }
    bool Sprzet(const std::string&, std::string&) override { return false; }
    bool Material(const std::string&, std::string&) override { return false; }
    void ZaladujTresc(TPozycja&) override { ++zaladowane; }
    TCennikiSrodkow Cenniki(TWermat2&) override { return {}; }
};

class Odpowiedniki : public ::testing::Test {
protected:
    Odpowiedniki() {
        kat.ath["KNR-W 2-02 0101-01"] = "0202-01-01-01-00";
        // The dot makes this a pattern, so it has no name in normy and is reached through wzorce.
        kat.ath["KNR-W 2-02 0103-01"] = "0202-01-03-0.-00";
        kat.normy["0202-01-01-01-00"] = "Wykopy fundamentowe"_cp;
        kat.normy["0202-01-03-01-00"] = "Mury z cegły"_cp;
        kat.wzorce["0202-01-03-0.-00"] = {"0202-01-03-01-00", "0202-01-03-02-00"};
    }
    TPozycja* Ath(int numer, const std::string& symbol2) {
        TPozycja* p = d.Pozycja(g, 4);
        p->setNumer(numer);
        p->setSymbol2(symbol2);
        p->setNazwa("Pozycja obca");
        return p;
    }
    FakeKatalog kat;
    MaleKosztorysy d;
    // Must stay declared below d, because members are initialised in the order of declaration and
    // this one calls d.
    TGrupa* g = d.Grupa("1");
};

TEST_F(Odpowiedniki, TheCounterpartTakesTheFirstFreeNumberAfterThePosition) {
    TPozycja* p = Ath(10, "KNR-W 2-02 0101-01");
    // 11 is taken and 13 leaves a gap, so the counterpart of position 10 gets 12.
    d.Pozycja(g)->setNumer(11);
    d.Pozycja(g)->setNumer(13);
    TOdpowiednik o;
    ASSERT_EQ(SzukajOdpowiednika(kat, *p, true, o), TWynikOdpowiednika::Znaleziony);
    EXPECT_EQ(o.Litera, ' ');
    EXPECT_EQ(o.Symbol, "0202-01-01-01-00");
    EXPECT_EQ(o.Nazwa, NaKodWewn2("Wykopy fundamentowe"));
    TPozycja& n = DodajOdpowiednik(kat, *p, o, false);
    EXPECT_EQ(n.Numer(), 12);
    EXPECT_EQ(n.NazwaWlasna(), o.Nazwa);
    EXPECT_EQ(n.SJM(), p->SJM());
    EXPECT_EQ(kat.zaladowane, 1);
    // The list is sorted by number: 10, 11, 12, 13.
    ASSERT_EQ(g->Pozycje().GetCount(), 4);
    // GetItem counts from 1: item 3 is the position numbered 12.
    EXPECT_EQ(g->Pozycje().GetItem(3), &n);

    TPozycja& z = DodajOdpowiednik(kat, *p, o, true);  // the setting keeps the position's name
    // Numbers 10 to 13 are all in use by now, so the search for a free one runs past the end of
    // the list.
    EXPECT_EQ(z.Numer(), 14);
    EXPECT_EQ(z.NazwaWlasna(), "Pozycja obca");
}

TEST_F(Odpowiedniki, APatternOfTwoNormsAsksOrTakesTheFirstMarked) {
    TPozycja* p = Ath(1, "KNR-W 2-02 0103-01");
    TOdpowiednik o;
    // With true the search stops at the pattern and hands it back in Znaleziony; with false it
    // settles on the first variant and puts the mark \001 before its symbol.
    EXPECT_EQ(SzukajOdpowiednika(kat, *p, true, o), TWynikOdpowiednika::Warianty);
    EXPECT_EQ(o.Znaleziony, "0202-01-03-0.-00");
    ASSERT_EQ(SzukajOdpowiednika(kat, *p, false, o), TWynikOdpowiednika::Znaleziony);
    EXPECT_EQ(o.Symbol,
              "\001"
              "0202-01-03-01-00");

    // A native copy's position: the first variant's content, the pattern shown as not found.
    bool warianty = false;
    KonwertujPozycje(kat, *p, false, warianty);
    EXPECT_TRUE(warianty);
    EXPECT_EQ(p->Symbol(),
              "\001"
              "0202-01-03-0.-00");
    // Symbol2 is emptied only on a conversion that succeeds; the next test shows it kept when
    // there is no counterpart.
    EXPECT_TRUE(p->Symbol2().empty());
    EXPECT_EQ(p->NazwaWlasna(), NaKodWewn2("Mury z cegły"_cp));
    EXPECT_EQ(kat.zaladowane, 1);
}

TEST_F(Odpowiedniki, WithoutACounterpartNothingChanges) {
    // Three ways to fail: no foreign symbol, one that ath does not know, and one that ath
    // translates to a norm missing from normy.
    const std::vector<std::string> bez = {"", "KNR-W 9-99 0000-00", "KNR-W 2-02 0101-01"};
    kat.normy.erase("0202-01-01-01-00");
    for (const std::string& s : bez) {
        TPozycja* p = Ath(1, s);
        TOdpowiednik o;
        EXPECT_EQ(SzukajOdpowiednika(kat, *p, true, o), TWynikOdpowiednika::Brak) << s;
        bool warianty = false;
        KonwertujPozycje(kat, *p, false, warianty);
        EXPECT_EQ(p->Symbol2(), s);
        EXPECT_FALSE(warianty);
    }
}

TEST(KopiaNatywna, TheProposedSymbolEndsInA) {
    // The last digit gives way to the letter whatever its value, so the length stays the same; a
    // symbol without the number parts comes back unchanged.
    EXPECT_EQ(SymbolKopiiNatywnej("ABC-12-001"), "ABC-12-00A");
    EXPECT_EQ(SymbolKopiiNatywnej("ABC-12-345"), "ABC-12-34A");
    EXPECT_EQ(SymbolKopiiNatywnej("ABC"), "ABC");
}

}  // namespace
}  // namespace lurax
