// The price levels' logic over a scripted catalogue, in the defaults mode (the two copies of
// the program's defaults): sets of levels with the rewrite question, price blocks, typed
// rates and their effect on the level symbols, the investor's indirect-cost base,
// placeholders and the surcharge label.
#include "estimate/dialogs/levels/PoziomyEdycja.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/MyIniFiles.h"
#include "core/Prompter.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2_Domyslne.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <map>

namespace lurax {
namespace {

// Catalogue with fixed answers: a test steers it through wiersz and wierszBloku, set before the
// call under test, and reads the row questions back from pytaniaOWiersz. Symbols not put into
// wpisy, such as MA999X, play the unknown lists.
class FakeKatalog : public IKatalogPoziomow {
public:
    FakeKatalog() {
        const std::vector<std::string> wspolne = {"CR000T - Pusty",  "CR000S - Pusty", "MA0000 - Pusty",
                                                  "MA000W - Własny", "SP0000 - Pusty", "SP000W - Własny"};
        // The shared entries go in first, because slots 1 and 8 are then replaced outright while
        // slots 2 to 7 are appended to. Filling them later would wipe out the 241 lists that the
        // block below refers to.
        for (int s = 1; s <= 8; ++s) wpisy[s] = wspolne;
        wpisy[1] = {"RO241R - Stawki robocizny"};
        wpisy[8] = {"NA241R - Narzuty"};
        for (int s : {2, 3}) wpisy[s].push_back("CR241T - Cennik robót");
        for (int s : {4, 5}) wpisy[s].insert(wpisy[s].end(), {"MA234R - Materiały", "MA241R - Materiały"});
        for (int s : {6, 7}) wpisy[s].push_back("SP241R - Sprzęt");
    }
    const std::vector<std::string>& Wpisy(int slot) override { return wpisy[slot]; }
    // Logs the question as "slot:symbol", for example "1:RO241R", and answers with wiersz. An
    // empty wiersz plays a user who cancels the choice.
    std::string WybierzWiersz(int slot, const std::string& symbol) override {
        pytaniaOWiersz.push_back(std::to_string(slot) + ":" + symbol);
        return wiersz;
    }
    // Only row "01" carries a rate, whatever the symbol; for other rows p is left untouched and
    // false is returned.
    bool PobierzStawkeR(const std::string&, const std::string& w, TPoziomyCen& p) override {
        if (w != "01") return false;
        p.setStawka(TPoziomyCen::kStawkaR, 30);
        return true;
    }
    // Percentages are stored as fractions, so 0.08 is 8 %. The indirect costs are set on labour
    // and equipment together.
    bool PobierzNarzuty(const std::string&, const std::string& w, TPoziomyCen& p) override {
        if (w != "01") return false;
        p.setStawka(TPoziomyCen::kStawkaKz, 0.08L);
        p.NarzutyKo().UstawStawki(kOdR | kOdS, 0.65f);
        return true;
    }
    // Block "01" of the T side is the only one found, so "00", "77" and any block of the other
    // side take the not-found path. The symbols come without their two kind letters: "241T" ends
    // up as CR241T in slot 2. The third value is the labour row, the last one the overhead row.
    bool ZnajdzBlok(bool stronaT, const std::string& poz, TBlokPoziomow& b) override {
        if (!stronaT || poz != "01") return false;
        b = {"Zestaw", "241R", wierszBloku, "241T", "000S", "241R", "241R", "241R", "01"};
        return true;
    }
    std::string NajnowszySymbol(int rodzaj) override { return rodzaj == 3 ? "MA241R" : "SP241R"; }

    std::map<int, std::vector<std::string>> wpisy;
    std::string wiersz = "01", wierszBloku = "01";
    std::vector<std::string> pytaniaOWiersz;
};

class PoziomyEdycjaTest : public ::testing::Test {
protected:
    // The two default sets outlive a single test and some tests write to them, so they are cleared
    // before the editor is prepared; otherwise results would depend on the order of the tests.
    void SetUp() override {
        DomyslnePoziomyCenT().Wyczysc();
        DomyslnePoziomyCenI().Wyczysc();
        e.Przygotuj(false);
    }
    // Writes the symbols straight into the current set, past the editor's own setters, so
    // SprawdzPoziomy has to follow before Brak is asked. Slots not listed keep what they held.
    // Slot numbers are not symbol indexes: slot 5, for one, is index 13.
    void Ustaw(const std::vector<std::pair<int, std::string>>& sloty) {
        for (auto& [slot, s] : sloty) e.Biezace().setSymbol(TPoziomyEdycja::IndeksSlotu(slot), s);
        e.SprawdzPoziomy();
    }
    std::string Sloty() {
        std::string s;
        for (int i = 1; i <= 8; ++i) s += e.Symbol(i) + (i < 8 ? " " : "");
        return s;
    }

    test::ScriptedPrompter prompter;
    FakeKatalog katalog;
    // Declared after katalog because it is constructed with it; members are built in this order
    // and destroyed in reverse.
    TPoziomyEdycja e{katalog, nullptr};
};

// Levels never chosen hold their kind's two letters and blanks (so does the tutorial's
// estimate): they are missing until the user picks a level, as a list known to no chooser is.
TEST_F(PoziomyEdycjaTest, LevelsNeverChosenAreMissingUntilPicked) {
    Ustaw({{1, "RO0000"},
           {2, "CR    "},
           {3, "CR    "},
           {4, "MA    "},
           {5, "MA    "},
           {6, "SP    "},
           {7, "SP    "},
           {8, "NA0000"}});
    // RO0000 and NA0000 are on neither slot's scripted list, yet they count as chosen: the zero
    // symbol means a deliberate empty level, unlike letters followed by blanks.
    EXPECT_FALSE(e.Brak(1));
    EXPECT_FALSE(e.Brak(8));
    for (int slot = 2; slot <= 7; ++slot) EXPECT_TRUE(e.Brak(slot)) << slot;
    EXPECT_FALSE(e.PoziomyKompletne());
    // "Nie" at the rewrite question fills the missing ones alone.
    prompter.answers.push_back(mrNie);
    e.WczytajBlokPoziomow("01", true, true);
    // Slots 1 and 8 keep their zero symbols although the block brings RO241R and NA241R; slots 2
    // to 7 are taken from the block.
    EXPECT_EQ(Sloty(), "RO0000 CR241T CR000S MA000W MA241R SP000W SP241R NA0000");
    EXPECT_TRUE(e.PoziomyKompletne());
}

TEST_F(PoziomyEdycjaTest, BlockOfLevelsAnswersTheRewriteQuestion) {
    struct Przypadek {
        const char* opis;
        bool brakujace;  // some slots missing before
        int odpowiedz;
        std::string wynik;
        size_t pytan;
    };
    // Slot 6 is what tells the two answers apart: the known SP241R survives "Nie" and becomes
    // SP000W after "Tak". The first case also shows that empty lists such as CR000T and MA0000 do
    // not raise the question by themselves, though they are replaced.
    const Przypadek przypadki[] = {
        {"nothing missing: all, no question", false, 0, "RO241R CR241T CR000S MA000W MA241R SP000W SP241R NA241R", 0},
        {"Tak: all", true, mrTak, "RO241R CR241T CR000S MA000W MA241R SP000W SP241R NA241R", 1},
        {"Nie: the missing and the empty ones", true, mrNie, "RO241R CR241T CR000S MA000W MA241R SP241R SP241R NA241R",
         1},
    };
    for (const Przypadek& p : przypadki) {
        // Cleared for each case so that the size counts this case's questions alone. The last case
        // leaves its box for the caption and text checks after the loop, so it must be one that
        // asks.
        prompter.boxes.clear();
        // Materials 1 holds an unknown list, works prices an empty one; equipment 1 a known one.
        Ustaw({{1, "RO241R"},
               {2, "CR000T"},
               {3, "CR000S"},
               {4, p.brakujace ? "MA999X" : "MA241R"},
               {5, "MA0000"},
               {6, "SP241R"},
               {7, "SP241R"},
               {8, "NA241R"}});
        // Queued only where a question is expected; a leftover answer would be waiting for the
        // next case.
        if (p.odpowiedz) prompter.answers.push_back(p.odpowiedz);
        e.WczytajBlokPoziomow("01", true, true);
        EXPECT_EQ(Sloty(), p.wynik) << p.opis;
        EXPECT_EQ(prompter.boxes.size(), p.pytan) << p.opis;
        EXPECT_TRUE(e.PoziomyKompletne()) << p.opis;
    }
    EXPECT_EQ(prompter.boxes.back().caption, "Zmiana poziomów cen i stawek"_cp);
    EXPECT_EQ(prompter.boxes.back().text,
              "Czy przepisać wszystkie poziomy/stawki ?\r(TAK - wszystkie,  NIE - tylko brakujące)"_cp);
    // The labour row and the overhead row were read.
    EXPECT_DOUBLE_EQ(static_cast<double>(e.Biezace().getStawka(TPoziomyCen::kStawkaR)), 30);
    // The rate was given as a float, and 0.65f is not exactly 0.65, hence the tolerance.
    EXPECT_NEAR(static_cast<double>(e.Biezace().NarzutyKo().getStawka()), 0.65, 1e-6);
}

TEST_F(PoziomyEdycjaTest, AnulujAbortsAndKeepsEverySlot) {
    // The unknown MA999X makes slot 4 missing, which is what brings up the question to cancel.
    Ustaw({{1, "RO241R"}, {4, "MA999X"}});
    const std::string przed = Sloty();
    prompter.answers.push_back(mrAnuluj);
    EXPECT_THROW(e.WczytajBlokPoziomow("01", true, true), EAbort);
    EXPECT_EQ(Sloty(), przed);
}

TEST_F(PoziomyEdycjaTest, BlockZeroAndUnknownBlocksApplyTheEmptySet) {
    for (const char* blok : {"00", "77"}) {
        Ustaw({{1, "RO241R"}, {2, "CR241T"}, {5, "MA241R"}, {8, "NA241R"}});
        e.WczytajBlokPoziomow(blok, true, false);
        EXPECT_EQ(Sloty(), "RO0000 CR000T CR000S MA0000 MA0000 SP0000 SP0000 NA0000") << blok;
        EXPECT_TRUE(e.PoziomyKompletne()) << blok;
    }
}

TEST_F(PoziomyEdycjaTest, EmptyLabourRowAsksForARowAndCancellingKeepsTheRate) {
    // The block now has no labour row, so the catalogue is asked for one, and the empty answer
    // cancels. The overhead row is still "01", which is why a single question is logged.
    katalog.wierszBloku = "";
    katalog.wiersz = "";
    e.Biezace().setStawka(TPoziomyCen::kStawkaR, 12.5L);
    e.WczytajBlokPoziomow("01", true, false);
    EXPECT_EQ(katalog.pytaniaOWiersz, std::vector<std::string>{"1:RO241R"});
    EXPECT_EQ(e.Symbol(1), "RO241R");
    EXPECT_DOUBLE_EQ(static_cast<double>(e.Biezace().getStawka(TPoziomyCen::kStawkaR)), 12.5);
}

TEST_F(PoziomyEdycjaTest, SetWithoutRatesLeavesLabourAndOverheadsButFillsMissingOnes) {
    Ustaw({{1, "RO241R"}, {8, "NA999X"}});
    e.WczytajBlokPoziomow("01", false, false);
    EXPECT_EQ(e.Symbol(1), "RO241R");
    // The missing overhead level gets the empty symbol, not the block's NA241R, because the set is
    // applied without its rates.
    EXPECT_EQ(e.Symbol(8), "NA0000");
    EXPECT_EQ(e.Symbol(2), "CR241T");
    EXPECT_TRUE(e.PoziomyKompletne());
}

TEST_F(PoziomyEdycjaTest, TypedRatesLeaveTheFilesOnlyWhenTheyChangeOnTheirStep) {
    Ustaw({{1, "RO241R"},
           {2, "CR241T"},
           {3, "CR000S"},
           {4, "MA000W"},
           {5, "MA241R"},
           {6, "SP000W"},
           {7, "SP241R"},
           {8, "NA241R"}});
    // Set directly on the levels, not through UstawStawke, so the symbols stay and these values
    // are the ones the typed rates are compared with.
    e.Biezace().setStawka(TPoziomyCen::kStawkaKz, 0.08L);
    e.Biezace().setStawka(TPoziomyCen::kStawkaR, 30);
    struct Przypadek {
        int kod;
        Extended wartosc;
        const char* ro;
        const char* na;
    };
    // The cases run on one state, so their order matters: 8.5 against the stored 8 % empties the
    // overhead symbol, which is still NA0000 when 31 against 30,00 empties the labour one.
    const Przypadek przypadki[] = {
        {ksKz, 8.0L, "RO241R", "NA241R"},          // 8,0 over a stored 8 %: no change
        {ksStawkaR, 30.004L, "RO241R", "NA241R"},  // rounds to the stored 30,00
        {ksVAT, 23, "RO241R", "NA241R"},           // VAT never touches the symbols
        {ksKz, 8.5L, "RO241R", "NA0000"},         {ksStawkaR, 31, "RO0000", "NA0000"},
    };
    for (const Przypadek& p : przypadki) {
        e.UstawStawke(p.kod, p.wartosc);
        EXPECT_EQ(e.Symbol(1), p.ro) << p.kod << " " << static_cast<double>(p.wartosc);
        EXPECT_EQ(e.Symbol(8), p.na) << p.kod << " " << static_cast<double>(p.wartosc);
    }
    EXPECT_NEAR(static_cast<double>(e.Biezace().getStawka(TPoziomyCen::kStawkaKz)), 0.085, 1e-7);
    EXPECT_NEAR(static_cast<double>(e.Biezace().getStawka(TPoziomyCen::kStawkaVAT)), 0.23, 1e-7);
    EXPECT_DOUBLE_EQ(static_cast<double>(e.Biezace().getStawka(TPoziomyCen::kStawkaR)), 31);
    // A level of the levels' own rates is no missing slot.
    EXPECT_TRUE(e.PoziomyKompletne());
}

TEST_F(PoziomyEdycjaTest, InvestorIndirectCostsStayOnLabourAndEquipment) {
    e.StronaT = false;
    e.UstawStawke(ksKo, 70);
    EXPECT_EQ(e.Biezace().NarzutyKo().getOdCzego(), kOdR | kOdS);
    // The first argument is the base of the indirect costs; asking for R+M has no effect while the
    // investor's bases are not free.
    e.UstawPodstawy(kOdR | kOdM, kOdR, kOdR);
    EXPECT_EQ(e.Biezace().NarzutyKo().getOdCzego(), kOdR | kOdS);
    // Free bases: the base stays where the user put it once the rate is set.
    e.WolnePodstawyI = true;
    e.UstawPodstawy(kOdR | kOdM, kOdR, kOdR);
    e.UstawStawke(ksKo, 60);
    EXPECT_EQ(e.Biezace().NarzutyKo().getOdCzego(), kOdR | kOdM);
    // Per-base rates of the investor side keep R and S apart.
    e.WolnePodstawyI = false;
    e.WybierzNarzutyOd(false);
    e.UstawStawke(ksOdR, 12.5L);
    e.UstawStawke(ksOdS, 10);
    EXPECT_NEAR(e.Biezace().NarzutyKo().StawkaOdR(), 0.125f, 1e-6);
    EXPECT_NEAR(e.Biezace().NarzutyKo().StawkaOdS(), 0.10f, 1e-6);
    EXPECT_EQ(e.Biezace().NarzutyKo().getOdCzego(), kOdR | kOdS);
    // Dropping the differentiation spreads the labour rate: equipment goes from 10 % to 12.5 %.
    e.AnulujZroznicowanie();
    EXPECT_NEAR(e.Biezace().NarzutyKo().StawkaOdS(), 0.125f, 1e-6);
}

TEST_F(PoziomyEdycjaTest, PlaceholdersResolveToTheNewestListAndUpdateTheDefaults) {
    e.Biezace().setSymbol(1, "");
    DomyslnePoziomyCenT().setSymbol(13, "MA0000");
    TPoziomyCen& p = e.Biezace();
    p.Assign(DomyslnePoziomyCenT());
    Ustaw({{5, "MA0000"}});
    // Written after Ustaw and only to the current set, while the defaults still hold MA0000. The
    // final check therefore proves that RozwinSymbole itself carried the resolved symbol over to
    // them.
    e.Biezace().setSymbol(13, "MA????");
    e.RozwinSymbole(true);
    EXPECT_EQ(e.Symbol(5), "MA241R");
    EXPECT_EQ(DomyslnePoziomyCenT().getSymbol(13), "MA241R");
}

TEST_F(PoziomyEdycjaTest, VatExemptionAndSurchargeLabel) {
    TPoziomyCen& p = e.Biezace();
    p.setStawka(TPoziomyCen::kStawkaVAT, 0.23L);
    e.PrzelaczVAT();
    EXPECT_TRUE(p.VATzwolniony);
    EXPECT_EQ(p.getStawka(TPoziomyCen::kStawkaVAT), 0);
    // Switching the exemption off clears the flag but does not bring back the 23 % held before it.
    e.PrzelaczVAT();
    EXPECT_FALSE(p.VATzwolniony);
    EXPECT_EQ(p.getStawka(TPoziomyCen::kStawkaVAT), 0);
    p.setOdCzegoDopl(3, kOdR | kOdS);
    // The sign of the rate picks the word: negative is a discount, positive a surcharge, and zero
    // names both.
    const std::pair<Extended, std::string> etykiety[] = {
        {-5, "Opust od R+S"}, {0, "Dopłata / opust od R+S"_cp}, {3, "Dopłata od R+S"_cp}};
    for (auto& [stawka, tekst] : etykiety) {
        e.UstawStawke(ksDopl, stawka);
        EXPECT_EQ(e.EtykietaDopl(), tekst);
    }
    // The rate is still 3 from the last case, so the typed text equals the automatic label and no
    // description of its own is kept.
    e.UstawOpisDoplaty(NaKodWewn2("Dopłata od R+S"_cp), e.EtykietaDopl());
    EXPECT_EQ(p.OpisDoplaty, "");
}

TEST_F(PoziomyEdycjaTest, DefaultsAcceptanceWritesBothSections) {
    e.SprawdzPoziomy();
    e.WczytajBlokPoziomow("00", true, false);
    // From here the block and the VAT rate go to the investor's set; the T side already holds its
    // empty set from the call above.
    e.StronaT = false;
    e.WczytajBlokPoziomow("00", true, false);
    e.UstawStawke(ksVAT, 8);
    TMyIniFile ini;
    EXPECT_TRUE(e.SaZmiany(true, true));
    EXPECT_EQ(e.Akceptuj(nullptr, {}, {}), TWynikAkceptacji::Zamknij);
    EXPECT_NEAR(static_cast<double>(DomyslnePoziomyCenI().getStawka(TPoziomyCen::kStawkaVAT)), 0.08, 1e-7);
    EXPECT_EQ(DomyslnePoziomyCenT().getSymbol(2), "RO0000");
    // Accepting makes the written values the new point of comparison, so the same question now
    // finds no changes.
    EXPECT_FALSE(e.SaZmiany(true, true));
}

}  // namespace
}  // namespace lurax
