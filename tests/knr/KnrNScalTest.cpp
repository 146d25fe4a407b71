// The composite elements window's rules without a window: the level a symbol allows, the
// check of excavation symbols, item numbers, and the copies of item content compared as row
// sets on a small store (with a fault injected in the middle of a copy).
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Tekst.h"
#include "knr/KnrNScalEdytor.h"
#include "knr/KnrNScalKopie.h"
#include "knr/KnrNScalPoziom.h"
#include "knr/KnrNScalWykop.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace lurax {
namespace {

TEST(KnrNScalPoziom, ALevelIsLoweredToWhatTheSymbolAndNumbersGive) {
    // The first five fields go in, the last three must come out. An item level needs as many item
    // numbers as its depth: kNScPoz3 with A001 and A002 but no third number drops to kNScPoz2, and
    // kNScPoz1 with none drops to kNScElement. The corrected symbol keeps a fixed width, with
    // blanks for the missing parts and for an absent "+".
    struct Case {
        int poziom;
        const char *symbol, *lp1, *lp2;
        bool wykopy;
        int wynik;
        const char *prefiks, *nowy;
    } cases[] = {
        // Only a catalogue: its chapters.
        {kNScElement, "A301", "", "", false, kNScRozdzialy, "A301   ", "A301             "},
        // No table variant: the chapter's tables, not the elements.
        {kNScElement, "A301-01-02-01-", "", "", false, kNScTablice, "A301-01-02", "A301-01          "},
        {kNScElement, "A301-01-02-  -0", "", "", false, kNScElementyTablicy, "A301-01-02-", "A301-01-02-  -0  "},
        {kNScPoz2, "A301-01-02-03-00+", "A001", "", false, kNScPoz1, "A301-01-02-03-00+", "A301-01-02-03-00+"},
        {kNScPoz3, "A301-01-02-03-00", "A001", "A002", false, kNScPoz2, "A301-01-02-03-00", "A301-01-02-03-00 "},
        {kNScPoz1, "A301-01-02-03-00", "", "", false, kNScElement, "A301-01-02-03-00", "A301-01-02-03-00 "},
        {kNScTablice, "A301-01-02-03-00", "", "", false, kNScTablice, "A301-01-02-..-0", "A301-01          "},
        {kNScKatalogi, "A301-01", "", "", false, kNScKatalogi, "A301", "                 "},
        // The excavation mode forces "A300" and never lists catalogues.
        {kNScKatalogi, "", "", "", true, kNScRozdzialy, "A300   ", "A300             "},
        {kNScElement, "A301-10-03-01-00", "", "", true, kNScElement, "A300-10-03-01-00", "A300-10-03-01-00 "},
    };
    for (const Case& c : cases) {
        const TPoziomNScal p = KorygujPoziom(c.poziom, c.symbol, c.lp1, c.lp2, "", c.wykopy);
        EXPECT_EQ(p.Poziom, c.wynik) << c.symbol;
        EXPECT_EQ(p.Prefiks, c.prefiks) << c.symbol;
        EXPECT_EQ(p.Symbol, c.nowy) << c.symbol;
    }
    // In the excavation mode the chapters are the top, so going up from them stays there instead
    // of reaching the catalogues.
    EXPECT_EQ(PoziomWyzej(kNScRozdzialy, true), kNScRozdzialy);
    EXPECT_EQ(PoziomWyzej(kNScRozdzialy, false), kNScKatalogi);
    EXPECT_EQ(PoziomWyzej(kNScElement, false), kNScElementyTablicy);
    // The key is not the symbol with its dashes taken out: the ending 03-00 becomes 0030, not
    // 0300. The two calls must undo each other, the trailing "+" included.
    EXPECT_EQ(KluczNScal("A301-01-02-03-00+"), "A30101020030+");
    EXPECT_EQ(SymbolNScal("A30101020030+"), "A301-01-02-03-00+");
}

TEST(KnrNScalPoziom, ExcavationSymbolsAreCheckedPartByPart) {
    // The answer names the part at fault, with its allowed values where it has a fixed list, and
    // is empty for a good symbol. The column depends on the chapter: chapter 00 takes 00 and
    // refuses 05, chapter 10 refuses 00. The last two digits are judged singly: 04 fails on its
    // second digit (WAR2), 21 on its first (WAR1).
    const std::pair<const char*, const char*> cases[] = {
        {"A300-00-03-00-01", ""},
        {"A300-00-03-05-01", "KOL"},
        {"A300-10-03-00-01", "KOL"},
        {"A300-10-09-05-01", "TAB: 01..08"},
        {"A300-30-03-05-01", "ROZ: 00/10/20"},
        {"A300-10-03-05-04", "WAR2: 0..3"},
        {"A300-20-08-01-21+", "WAR1: 0/1"},
    };
    for (const auto& [symbol, blad] : cases) EXPECT_EQ(BladSymboluWykopu(symbol), blad) << symbol;
}

TEST(KnrNScalPoziom, ItemNumbers) {
    // The letter stays and the three digits count up with a carry, so B019 gives B020; an empty
    // number starts the series at A001.
    EXPECT_EQ(NastepnyNumer("A002"), "A003");
    EXPECT_EQ(NastepnyNumer(""), "A001");
    EXPECT_EQ(NastepnyNumer("B019"), "B020");
    std::string n;
    // A short number is brought to a capital letter and three digits. Zero and a letter without
    // digits are refused.
    EXPECT_TRUE(NormalizujNumer("a7", n));
    EXPECT_EQ(n, "A007");
    EXPECT_FALSE(NormalizujNumer("A000", n));
    EXPECT_FALSE(NormalizujNumer("A", n));
}

// ---- copies on a store of our own

class Magazyn : public IMagazynNScal {
public:
    // Table name to rows, kept in the order of writing; Wiersze does the sorting. Asking for a
    // table not there yet creates it empty, so no read fails for want of one.
    std::map<std::string, std::vector<TWierszNS>> tabele;
    std::map<std::string, std::pair<std::string, std::string>> nazwy;  // key -> unit, name
    // Inputs of the norms, under the key form of the symbol (020201030010), while an item refers
    // to the same norm as 020201030100.
    std::map<std::string, std::vector<TWierszNS>> normy;
    int zapisyDoAwarii = -1;  // the write that fails (counting from 1); -1 none

    std::vector<TWierszNS> Wiersze(const std::string& tabela, const std::string& symbol) override {
        std::vector<TWierszNS> w;
        for (const auto& r : tabele[tabela])
            if (Pole(r, "SYMBOL") == symbol) w.push_back(r);
        // Sorted by key, so the tests may pick rows by index and compare whole lists whatever the
        // order of writing.
        std::sort(w.begin(), w.end(),
                  [&](const TWierszNS& a, const TWierszNS& b) { return Klucz(tabela, a) < Klucz(tabela, b); });
        return w;
    }
    void Zapisz(const std::string& tabela, const TWierszNS& wiersz) override {
        // Counts down on each write and throws at the one that reaches 0, before the table is
        // touched. From then on the counter is no longer above 0, so writes made to restore the
        // old rows go through. Deletions and names are not counted.
        if (zapisyDoAwarii > 0 && --zapisyDoAwarii == 0) throw Exception("dysk pełny"_cp);
        // Removing the row of the same key first makes a write replace it, so a key never stands
        // twice after a write.
        Usun(tabela, wiersz);
        tabele[tabela].push_back(wiersz);
    }
    void Usun(const std::string& tabela, const TWierszNS& wiersz) override {
        auto& t = tabele[tabela];
        t.erase(std::remove_if(t.begin(), t.end(), [&](const TWierszNS& r) { return TenSamKlucz(tabela, r, wiersz); }),
                t.end());
    }
    bool Nazwa(const std::string& symbol, std::string& jm, std::string& nazwa) override {
        auto it = nazwy.find(symbol);
        // An unknown symbol leaves both output strings as they were.
        if (it == nazwy.end()) return false;
        std::tie(jm, nazwa) = it->second;
        return true;
    }
    void ZapiszNazwe(const std::string& symbol, const std::string& jm, const std::string& nazwa) override {
        nazwy[symbol] = {jm, nazwa};
    }
    void UsunNazwe(const std::string& symbol) override { nazwy.erase(symbol); }
    bool Naklady(const std::string& symbol, std::vector<TWierszNS>& naklady) override {
        // A norm not in the store and a norm without inputs look the same to the caller: an empty
        // list and false.
        naklady = normy[symbol];
        return !naklady.empty();
    }
    // "100" is a hundred of "050": a quantity per one becomes a hundred times larger.
    Extended Przelicz(const std::string& z, const std::string& na, Extended ilosc) override {
        // This one pair is converted, so 2 per "050" becomes 200 per "100"; other pairs, an empty
        // unit among them, return the quantity unchanged.
        if (z == "050" && na == "100") return ilosc * 100;
        return ilosc;
    }
    bool Material(const std::string&, std::string&, std::string&) override { return false; }
    bool Sprzet(const std::string&, std::string&, std::string&) override { return false; }
    std::vector<TWierszNS> WlasneOdPrefiksu(const std::string&, const std::string&) override { return {}; }

    static std::string Klucz(const std::string& tabela, const TWierszNS& w) {
        std::string k;
        // Padding to a fixed width makes the comparison go field by field. 13 characters hold a
        // full key with its "+", and an empty LP2 becomes blanks, which sort before "A001" and put
        // an item ahead of its content.
        for (const auto& p : KluczTabeli(tabela)) k += PadRight(Pole(w, p), 13) + "|";
        return k;
    }
    // The rows of an element as "LP1/LP2/LP3 field=value ..." lines for comparison.
    std::vector<std::string> Opis(const std::string& tabela, const std::string& symbol,
                                  std::initializer_list<const char*> pola) {
        std::vector<std::string> w;
        for (const auto& r : Wiersze(tabela, symbol)) {
            std::string t = Pole(r, "LP1") + "/" + Pole(r, "LP2") + "/" + Pole(r, "LP3");
            // A field the row does not have prints as empty, which is how the expected lines show
            // a coefficient that was not copied.
            for (const char* p : pola) t += std::string(" ") + p + "=" + Pole(r, p);
            w.push_back(t);
        }
        return w;
    }
};

TWierszNS Poz(const char* symbol, const char* lp1, const char* lp2, const char* lp3, const char* typ, const char* mod,
              const char* symb, const char* sjm, const char* ilosc) {
    // The coefficients WSPR and WSPM are left out of the row; a test that needs them sets them
    // afterwards.
    return {{"SYMBOL", symbol}, {"LP1", lp1},   {"LP2", lp2}, {"LP3", lp3},    {"TYP", typ},
            {"MOD", mod},       {"SYMB", symb}, {"SJM", sjm}, {"ILOSC", ilosc}};
}

class KnrNScalKopieTest : public ::testing::Test {
protected:
    // Pattern element W = A301-01-01-01-00 (unit "050"): a norm with coefficients, and an
    // element item A002 that carries its own copy two levels deep with inputs and a name.
    // Own element E = A301-01-01-02-00+ with a norm item A001 and an element item A002.
    void SetUp() override {
        auto& nors = m.tabele["NORS"];
        nors = {
            Poz(kW, "A001", "", "", " ", "", "020201030100", "050", "2"),
            Poz(kW, "A002", "", "", "A", "M", "A30101010300", "050", "3"),
            Poz(kW, "A002", "A001", "", " ", "M", "020201030100", "050", "4"),
            Poz(kW, "A002", "A001", "A001", "M", "", "1530101", "020", "5"),
            Poz(kE, "A001", "", "", " ", "", "020201030100", "100", "1"),
            Poz(kE, "A002", "", "", "A", "", "A30101010100", "100", "1"),
            Poz(kE, "A002", "A009", "", "M", "", "1530101", "020", "9"),
        };
        // A zero coefficient and a real one on the same row: the copy must leave out the first and
        // carry the second.
        nors[0]["WSPR"] = "0";
        nors[0]["WSPM"] = "1.5";
        // An input of the second-level item A002/A001; its LP numbers must shift together with the
        // item when the pattern is copied under another item.
        m.tabele["NORSM"] = {{{"SYMBOL", kW},
                              {"LP1", "A002"},
                              {"LP2", "A001"},
                              {"LP3", ""},
                              {"WS", "A"},
                              {"INDE", ""},
                              {"SJM", "149"},
                              {"ILOSC", "7"}}};
        m.tabele["NORSN"] = {{{"SYMBOL", kW}, {"LP1", "A002"}, {"LP2", ""}, {"LP3", ""}, {"NAZWA", "Moja pozycja"}}};
        // The pattern is priced per "050" while E's item A002 is per "100", so its top quantities
        // 2 and 3 must arrive as 200 and 300.
        m.nazwy["A30101010010"] = {"050", "Wzorzec"};
        m.nazwy["020201030010"] = {"050", "Ściana"_cp};
        // These rows use the norm's own field names; in NORSM the same data stands under INDE, SJM
        // and ILOSC.
        m.normy["020201030010"] = {
            {{"WS", "A"}, {"IND_SR", ""}, {"KOD_SWW", "149"}, {"IL_SR", "0.5"}, {"WYR", ""}},
            {{"WS", "B"}, {"IND_SR", "1530101"}, {"KOD_SWW", "020"}, {"IL_SR", "2"}, {"WYR", "^"}},
        };
    }
    // Keys as the rows hold them in SYMBOL. The SYMB of an item refers to the same element in the
    // other form, A30101010100 for W and A30101010200+ for E.
    static constexpr const char* kW = "A30101010010";
    static constexpr const char* kE = "A30101010020+";
    Magazyn m;
    // Not handed to the copies, yet the message boxes they raise gather in its list, so it has to
    // live through the whole test.
    test::ScriptedPrompter prompter;
    TKopieNScal kopie{m};
};

TEST_F(KnrNScalKopieTest, ANormItemMarkedModifiedGetsTheNormsInputsPerItsUnitAndLosesThemUnmarked) {
    TWierszNS poz = m.Wiersze("NORS", kE)[0];
    poz["MOD"] = "M";
    m.Zapisz("NORS", poz);
    // The row's MOD decides: "M" brings the norm's inputs into NORSM and returns true, an empty
    // mark removes them and returns false. The item is per "100" and the norm per "050", so 0.5
    // and 2 become 50 and 200.
    EXPECT_TRUE(kopie.ZastosujModyfikacje(poz));
    EXPECT_EQ(m.Opis("NORSM", kE, {"WS", "INDE", "SJM", "ILOSC", "WYR"}),
              (std::vector<std::string>{"A001// WS=A INDE= SJM=149 ILOSC=50 WYR=",
                                        "A001// WS=B INDE=1530101 SJM=020 ILOSC=200 WYR=^"}));
    poz["MOD"] = "";
    m.Zapisz("NORS", poz);
    EXPECT_FALSE(kopie.ZastosujModyfikacje(poz));
    EXPECT_TRUE(m.Wiersze("NORSM", kE).empty());
}

TEST_F(KnrNScalKopieTest, AnElementItemAtTheFirstLevelTakesTwoLevelsAndDropsTheThird) {
    // Index 1 is the item A002 itself: its empty LP2 sorts before its content A002/A009.
    TWierszNS poz = m.Wiersze("NORS", kE)[1];
    poz["MOD"] = "M";
    m.Zapisz("NORS", poz);
    // W's items A001 and A002 land at A002/A001 and A002/A002, and W's A002/A001 at
    // A002/A002/A001. W's A002/A001/A001 would need a fourth number and is dropped.
    EXPECT_TRUE(kopie.ZastosujModyfikacje(poz));
    // The old content under A002 went; top rows converted into the item's unit, the deeper
    // row kept its quantity, the zero coefficient stayed out.
    EXPECT_EQ(m.Opis("NORS", kE, {"TYP", "MOD", "ILOSC", "WSPR", "WSPM"}),
              (std::vector<std::string>{
                  "A001// TYP=  MOD= ILOSC=1 WSPR= WSPM=", "A002// TYP=A MOD=M ILOSC=1 WSPR= WSPM=",
                  "A002/A001/ TYP=  MOD= ILOSC=200 WSPR= WSPM=1.5",
                  "A002/A002/ TYP=A MOD=M ILOSC=300 WSPR= WSPM=", "A002/A002/A001 TYP=  MOD=M ILOSC=4 WSPR= WSPM="}));
    // The inputs of the pattern's level-2 item went one level deeper with it.
    EXPECT_EQ(m.Opis("NORSM", kE, {"WS", "ILOSC"}), (std::vector<std::string>{"A002/A002/A001 WS=A ILOSC=7"}));
    // The own name of W's item A002 moves down one level with it, like the inputs.
    EXPECT_EQ(m.Opis("NORSN", kE, {"NAZWA"}), (std::vector<std::string>{"A002/A002/ NAZWA=Moja pozycja"}));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "UWAGA !");
}

TEST_F(KnrNScalKopieTest, AnItemAtTheSecondLevelTakesOnlyTheTopItems) {
    // The destination is given as a dashed symbol, though the rows in the store carry the key
    // form. With two numbers already used there is room for one more level, so W's A001 and A002
    // become third numbers under A002/A009.
    const TKluczNS k{SymbolNScal(kE), "A002", "A009", ""};
    ASSERT_TRUE(kopie.KopiujElement(SymbolNScal(kW), k, "100"));
    EXPECT_EQ(m.Opis("NORS", kE, {"ILOSC"}),
              (std::vector<std::string>{"A001// ILOSC=1", "A002// ILOSC=1", "A002/A009/ ILOSC=9",
                                        "A002/A009/A001 ILOSC=200", "A002/A009/A002 ILOSC=300"}));
    EXPECT_EQ(prompter.boxes.size(), 1u);
}

TEST_F(KnrNScalKopieTest, ACopyIntoAnExcavationTakesNoQuantities) {
    // An excavation's own element: its item refers to W, whose top items have the quantities 2 and
    // 3 that must not come over.
    const char* kX = "A30010030010+";
    m.tabele["NORS"].push_back(Poz(kX, "A001", "", "", "A", "M", "A30101010100", "040", "1"));
    ASSERT_TRUE(kopie.KopiujElement(SymbolNScal(kW), {SymbolNScal(kX), "A001", "", ""}, ""));
    for (const auto& r : m.Wiersze("NORS", kX)) {
        // Rows with an LP2 are the copied content; the item's own row has a quantity from the
        // start and is passed over.
        if (!Pole(r, "LP2").empty()) {
            EXPECT_EQ(Pole(r, "ILOSC"), "") << Pole(r, "LP2");
        }
    }
}

TEST_F(KnrNScalKopieTest, AFailureInTheMiddleLeavesTheDestinationAsItWas) {
    const auto przed = m.Opis("NORS", kE, {"TYP", "SYMB", "ILOSC"});
    TWierszNS poz = m.Wiersze("NORS", kE)[1];
    poz["MOD"] = "M";
    // Two writes of the copy succeed and the third throws. The changed MOD stays in the local row
    // and was never stored, so the state to return to is the one described in przed.
    m.zapisyDoAwarii = 3;
    EXPECT_THROW(kopie.ZastosujModyfikacje(poz), Exception);
    m.zapisyDoAwarii = -1;
    // The old content A002/A009, which the copy replaces, must be back as well, and no name may be
    // left behind.
    EXPECT_EQ(m.Opis("NORS", kE, {"TYP", "SYMB", "ILOSC"}), przed);
    EXPECT_TRUE(m.Wiersze("NORSN", kE).empty());
}

TEST_F(KnrNScalKopieTest, RenumberingMovesOnlyTheItemsDependentRows) {
    m.tabele["NORSN"].push_back({{"SYMBOL", kE}, {"LP1", "A002"}, {"LP2", ""}, {"LP3", ""}, {"NAZWA", "Moja"}});
    m.tabele["NORSN"].push_back({{"SYMBOL", kE}, {"LP1", "A001"}, {"LP2", ""}, {"LP3", ""}, {"NAZWA", "Inna"}});
    // The key names the old number and the second argument the new one: A002/A009 becomes
    // A005/A009, while the row A002 stays for the caller to rewrite.
    kopie.PrzenumerujPodrzedne({SymbolNScal(kE), "A002", "", ""}, "A005");
    // The item row itself is the editor's; its content and own name follow the number.
    EXPECT_EQ(m.Opis("NORS", kE, {"TYP"}),
              (std::vector<std::string>{"A001// TYP= ", "A002// TYP=A", "A005/A009/ TYP=M"}));
    EXPECT_EQ(m.Opis("NORSN", kE, {"NAZWA"}), (std::vector<std::string>{"A001// NAZWA=Inna", "A005// NAZWA=Moja"}));
    // W has an A002 with content too, and a renumbering in E must leave its rows alone.
    EXPECT_EQ(m.Opis("NORS", kW, {"TYP"}).size(), 4u);
}

TEST_F(KnrNScalKopieTest, CyclesOfReferencesAreFoundAlsoThroughOtherElements) {
    // E refers to W; once W refers back to E, accepting W into E would loop.
    EXPECT_TRUE(kopie.Zapetlenie(SymbolNScal(kE), SymbolNScal(kE)));
    m.tabele["NORS"].push_back(Poz(kW, "A003", "", "", "A", "", "A30101010200+", "050", "1"));
    // The first argument is the element being edited, the second the one to be taken in. The
    // search follows the references of the second: W's new item A003 leads to E, which closes the
    // loop.
    EXPECT_TRUE(kopie.Zapetlenie(SymbolNScal(kE), SymbolNScal(kW)));
    // A norm has no items of its own in NORS, so nothing leads on from it.
    EXPECT_FALSE(kopie.Zapetlenie(SymbolNScal(kW), "0202-01-03-01-00"));
}

TEST_F(KnrNScalKopieTest, ANewExcavationFromItsPatternGetsOnlyAHeaderWithTheData) {
    const char* kP = "A30000030010";   // base excavation A300-00-03-00-01... pattern content
    const char* kN = "A30010030010+";  // new A300-10-03-01-00+
    m.tabele["NORS"].push_back(Poz(kP, "A001", "", "", "R", "", "999", "149", ""));
    m.tabele["NORS"].back()["WZOR"] = "H*2";
    m.tabele["NORSB"].push_back(
        {{"SYMBOL", kP}, {"LP1", ""}, {"LP2", ""}, {"LP3", ""}, {"TYP", "B01000"}, {"H", "1.80"}});
    // A key with all three numbers empty means the element as a whole, not an item in it.
    ASSERT_TRUE(kopie.KopiujElement(SymbolNScal(kP), {SymbolNScal(kN), "", "", ""}, ""));
    const auto nors = m.Wiersze("NORS", kN);
    ASSERT_EQ(nors.size(), 1u);
    EXPECT_EQ(Pole(nors[0], "TYP"), "W");
    EXPECT_EQ(Pole(m.Wiersze("NORSB", kN).at(0), "H"), "1.80");
    // Modifying it later replaces the header by the pattern's content.
    ASSERT_TRUE(kopie.KopiujElement(SymbolOdwolania(Pole(nors[0], "SYMB")), {SymbolNScal(kN), "", "", ""}, ""));
    EXPECT_EQ(m.Opis("NORS", kN, {"TYP", "WZOR"}), (std::vector<std::string>{"A001// TYP=R WZOR=H*2"}));
}

TEST_F(KnrNScalKopieTest, TheEditorRefusesAReferenceThatWouldLoopBack) {
    // W refers (A003) to E; taking W into E would loop through W.
    m.tabele["NORS"].push_back(Poz(kW, "A003", "", "", "A", "", "A30101010200+", "050", "1"));
    m.nazwy["A30101010010"] = {"050", "Wzorzec"};
    TEdytorNScal e(m, m.Wiersze("NORS", kE), {SymbolNScal(kE), "", "", ""}, true, false);
    // A new item after row 0, which is A001, so the editor offers A002. E already has that number,
    // hence the A003 typed in below.
    e.Zacznij(0, true);
    EXPECT_EQ(e.W[kPozNumer], "A002");
    e.W[kPozNumer] = "A003";
    ASSERT_TRUE(e.Wyjdz(kPozNumer).Ok);
    e.W[kPozTyp] = "A";
    ASSERT_TRUE(e.Wyjdz(kPozTyp).Ok);
    e.W[kPozSymbol] = SymbolNScal(kW);
    // Leaving a field runs its check. The loop is refused here, before anything is written, with
    // the reason in Blad and no message box.
    const TWyjscieNScal w = e.Wyjdz(kPozSymbol);
    EXPECT_FALSE(w.Ok);
    EXPECT_NE(w.Blad.find("zap"), std::string::npos);
    // A blank symbol is an own item marked "M", written without a copy step.
    e.W[kPozSymbol] = "A   -  -  -  -";
    ASSERT_TRUE(e.Wyjdz(kPozSymbol).Ok);
    EXPECT_EQ(e.W[kPozZnak], "M");
    // Typed with a decimal comma, stored with a point as 2.5.
    e.W[kPozIlosc] = "2,5";
    // False does not mean a failed write: the new row is looked up in the store right below.
    EXPECT_FALSE(e.Akceptuj());
    const auto nowy = m.Opis("NORS", kE, {"TYP", "MOD", "SYMB", "ILOSC"});
    EXPECT_NE(std::find(nowy.begin(), nowy.end(), "A003// TYP=A MOD=M SYMB= ILOSC=2.5"), nowy.end());
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST(KnrNScalWykop, AFormulaTakesTheExcavationsVariables) {
    TDaneNorB dane;
    // The formula reads H from the data at each call, so a new value changes the result: 1.5 gives
    // 3 and 2.25 gives 4.5. Both are exact in binary, so a float source loses nothing.
    dane.setZmienna(TDaneNorB::kH, 1.5f);
    EXPECT_DOUBLE_EQ(static_cast<double>(PoliczWzorWykopu("H*2", dane, false)), 3.0);
    dane.setZmienna(TDaneNorB::kH, 2.25f);
    EXPECT_DOUBLE_EQ(static_cast<double>(PoliczWzorWykopu("H*2", dane, false)), 4.5);
    // The last argument chooses what a broken formula does: true yields 0, false throws.
    EXPECT_EQ(PoliczWzorWykopu("H*(", dane, true), 0);
    EXPECT_THROW(PoliczWzorWykopu("H*(", dane, false), Exception);
}

}  // namespace
}  // namespace lurax
