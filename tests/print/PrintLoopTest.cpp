// The print run without a printer: page sets, impositions, sheet geometry and the loop that
// drives a recording target through its jobs and questions.
#include "core/CpLiteral.h"
#include "print/WydrukiDrukuj.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

// Gives the text of the refusal. A set that is accepted yields "(none)", so a missing refusal
// shows up as a failed comparison instead of passing unnoticed.
std::string Blad(const std::string& zestaw, int ilosc) {
    try {
        ZestawStron(zestaw, ilosc);
    } catch (const EPrintDlgError& e) {
        return e.what();
    }
    return "(none)";
}

TEST(PageSet, KeepsOrderAndRepetitionsAndRefusesWhatIsWrong) {
    EXPECT_EQ(ZestawStron("2, 2", 5), (std::vector<int>{2, 2}));
    // Blanks are skipped, a range without an end counts as its first page, and a stray letter is
    // ignored: 4-5 gives 4 and 5, then come 1, 3 and 2.
    EXPECT_EQ(ZestawStron(" 4-5,1, 3- ,x2", 5), (std::vector<int>{4, 5, 1, 3, 2}));
    EXPECT_EQ(ZestawStron("1-5", 5), (std::vector<int>{1, 2, 3, 4, 5}));
    // A range running backwards is refused and not turned around.
    EXPECT_EQ(Blad("3-1", 5), "Podany zakres stron (3-1) jest nieprawidłowy !"_cp);
    EXPECT_EQ(Blad("2, 6", 5), "Nieprawidłowy numer strony: 6 !"_cp);
    EXPECT_EQ(Blad("0", 5), "Nieprawidłowy numer strony: 0 !"_cp);
    // A number too long for an int stops at the largest int instead of wrapping round, so it still
    // fails the check against the page count.
    EXPECT_EQ(Blad("4-99999999999", 5), "Nieprawidłowy numer strony: 2147483647 !"_cp);
    // Blank text and text without a single number are told apart by their messages.
    EXPECT_EQ(Blad("  ", 5), "Nie podano zestawu stron !"_cp);
    EXPECT_EQ(Blad("abc, ;", 5), "Podane numery stron (abc, ;)\rsą nieprawidłowe !"_cp);
}

TEST(Sheets, EachImpositionPlacesPagesSoTheStackReadsInOrder) {
    using V = std::vector<TArkusz>;
    // A sheet is front left, front right, back left, back right, and 0 is an empty place. Five
    // pages are filled up to eight: the outer sheet would hold 8, 1, 2, 7 and the inner 6, 3, 4,
    // 5, with 6, 7 and 8 left empty.
    EXPECT_EQ(ArkuszeDruku(5, kTrybKsiazeczka, true), (V{{0, 1, 2, 0}, {0, 3, 4, 5}}));
    EXPECT_EQ(ArkuszeDruku(8, kTrybKsiazeczka, true), (V{{8, 1, 2, 7}, {6, 3, 4, 5}}));
    EXPECT_EQ(ArkuszeDruku(6, kTrybZmniejszony, true), (V{{1, 2, 3, 4}, {5, 6, 0, 0}}));
    // Without duplex the back places stay 0, so three reduced pages need two sheets instead of
    // one.
    EXPECT_EQ(ArkuszeDruku(3, kTrybZmniejszony, false), (V{{1, 2, 0, 0}, {3, 0, 0, 0}}));
    // Normal size uses the left place of each side, and the right one stays 0.
    EXPECT_EQ(ArkuszeDruku(3, kTrybNormalny, true), (V{{1, 0, 2, 0}, {3, 0, 0, 0}}));
    EXPECT_EQ(ArkuszeDruku(2, kTrybNormalny, false), (V{{1, 0, 0, 0}, {2, 0, 0, 0}}));
    EXPECT_TRUE(ArkuszeDruku(0, kTrybKsiazeczka, true).empty());
}

// 254 dpi: a millimetre is ten device units. A4 with 5 mm the printer cannot reach.
TCelNagrywajacy Drukarka() {
    TCelNagrywajacy c;
    c.Pion = {2100, 2970, 50, 50, 2000, 2870, 254};
    c.Poziom = {2970, 2100, 50, 50, 2870, 2000, 254};
    return c;
}

TEST(SheetGeometry, MarginsBecomeRectanglesAndMirrorOnBacks) {
    const TCelNagrywajacy c = Drukarka();
    const TMarginesyDruku m;  // 50, 20, 20, 20
    TUkladArkusza u = UkladStrony(c.Pion, m, kTrybNormalny, true);
    // Rectangles count from the printable area, 50 units inside the paper. The left margin of 50
    // mm is 500 - 50 = 450, the right edge 2100 - 200 - 50 = 1850. On the back the wide margin
    // changes sides: 2100 - 500 - 50 = 1550.
    EXPECT_EQ(u.Przod[0], (TProstokat{450, 150, 1850, 2720}));
    EXPECT_EQ(u.Tyl[0], (TProstokat{150, 150, 1550, 2720}));
    EXPECT_TRUE(u.ZaMale.empty());
    u = UkladStrony(c.Poziom, m, kTrybZmniejszony, false);
    // Each half of the sheet is 1485 wide and gets the full set of margins: the left one ends at
    // 1485 - 200 - 50 = 1235, the right one starts at 1485 + 500 - 50 = 1935.
    EXPECT_EQ(u.Przod[0], (TProstokat{450, 150, 1235, 1850}));
    EXPECT_EQ(u.Przod[1], (TProstokat{1935, 150, 2720, 1850}));
    EXPECT_EQ(u.Tyl, u.Przod);
    u = UkladStrony(c.Poziom, m, kTrybKsiazeczka, true);
    // In a booklet the wide margin lies at the fold on both halves: the left one ends at 1485 -
    // 500 - 50 = 935. The halves mirror each other already, so the backs need no change.
    EXPECT_EQ(u.Przod[0], (TProstokat{150, 150, 935, 1850}));
    EXPECT_EQ(u.Przod[1], (TProstokat{1935, 150, 2720, 1850}));
    EXPECT_EQ(u.Tyl, u.Przod);

    // A margin of 0 falls inside the 5 mm border the printer cannot reach, while 20 mm clears it.
    EXPECT_EQ(UkladStrony(c.Pion, {0, 0, 20, 20}, kTrybNormalny, false).ZaMale, "górny, lewy"_cp);
    EXPECT_EQ(UkladStrony(c.Pion, {0, 0, 0, 0}, kTrybNormalny, false).ZaMale, "górny, lewy, prawy, dolny"_cp);
    // Two margins are still named in the question; with three, as below, the names are left out.
    EXPECT_EQ(PytanieOMarginesach("górny, lewy"_cp).substr(0, 35),
              "Ustawione marginesy (górny, lewy) są"_cp.substr(0, 35));
    EXPECT_EQ(PytanieOMarginesach("górny, lewy, prawy"_cp),
              "Ustawione marginesy są za małe\rw stosunku do możliwości tej drukarki\r(wydruk może być obcięty) !\r"
              "Czy na pewno kontynuować ?"_cp);
}

// The pages are blank because these tests look at page numbers and rectangles, not at content.
std::vector<std::shared_ptr<const TStronaWydruku>> StronyPetli(int n) {
    std::vector<std::shared_ptr<const TStronaWydruku>> s;
    for (int i = 0; i < n; ++i) s.push_back(std::make_shared<TStronaWydruku>(794, 1111));
    return s;
}

struct Przebieg {
    // Declared before the loop, which takes the target in its constructor and must be destroyed
    // first.
    TCelNagrywajacy cel = Drukarka();
    test::ScriptedPrompter prompter;
    TPetlaDruku petla;
    explicit Przebieg(int strony) : petla(cel, StronyPetli(strony)) { petla.Tytul = "Kosztorys"; }
    // The sides of one job as "3|2|1".
    std::string Zadanie(int z) {
        std::string s;
        // An empty side ends the list. The first side is taken regardless, so a job without sides
        // gives an empty string.
        for (int i = 1; !cel.Strona(z, i).empty() || i == 1; ++i) s += (i > 1 ? "|" : "") + cel.Strona(z, i);
        return s;
    }
};

TEST(PrintLoop, MarginsTooSmallAskAndNoPrintsNothing) {
    Przebieg r(2);
    r.petla.Marginesy = {0, 0, 0, 0};
    r.prompter.answers = {mrNie};
    // The first argument asks for a confirmation; with false, the margin question is the one box
    // that can appear here.
    EXPECT_FALSE(r.petla.Drukuj(false, "1-2"));
    ASSERT_EQ(r.prompter.boxes.size(), 1u);
    EXPECT_EQ(r.prompter.boxes[0].caption, "UWAGA !");
    EXPECT_TRUE(r.cel.Zadania.empty());
}

TEST(PrintLoop, SingleSidedJobsFollowTheOrderAndCopiesAreNotAsked) {
    Przebieg r(3);
    // Single-sided copies need no paper turned, so the second one follows as a job of its own
    // without a question.
    r.petla.Opcje.Kopie = 2;
    r.prompter.answers = {mrOk};
    ASSERT_TRUE(r.petla.Drukuj(true, "1-3"));
    EXPECT_EQ(r.prompter.boxes.size(), 1u);  // the confirmation only
    EXPECT_EQ(r.prompter.boxes[0].text, "Wydruk stron: 1-3\rRozmiar normalny\rWszystko w 2 egzemplarzach"_cp);
    EXPECT_EQ(r.cel.Zadania, (std::vector<std::string>{"Kosztorys", "Kosztorys"}));
    // The reversed order is on by default, so page 3 goes out first.
    EXPECT_EQ(r.Zadanie(1), "3|2|1");
    EXPECT_EQ(r.Zadanie(2), "3|2|1");
    EXPECT_EQ(r.cel.Zdarzenia[0].R, (TProstokat{450, 150, 1850, 2720}));

    Przebieg f(3);
    f.petla.Opcje.Odwr = false;
    // An empty title is replaced by a general one, so the job still has a name in the queue.
    f.petla.Tytul.clear();
    ASSERT_TRUE(f.petla.Drukuj(false, "2, 2"));
    EXPECT_EQ(f.Zadanie(1), "2|2");
    EXPECT_EQ(f.cel.Zadania[0], "Wydruk z Luraxa");
}

TEST(PrintLoop, DuplexPrintsFrontsThenBacksAndNamesTheFirstBack) {
    struct Case {
        bool odwr, odwr2;
        const char *przody, *tyly, *nazwa;
    };
    // The sheets are 1/2 and 3/4. With Odwr on, the backs go 2, 4, and Odwr2 decides whether the
    // fronts go 1, 3 or 3, 1. With Odwr off, the fronts go 1, 3 and the backs 4, 2, whatever Odwr2
    // says.
    for (const Case& c :
         {Case{true, false, "1|3", "2|4", "strony 2)"}, Case{true, true, "3|1", "2|4", "strony 2)"},
          Case{false, false, "1|3", "4|2", "strony 4)"}, Case{false, true, "1|3", "4|2", "strony 4)"}}) {
        Przebieg r(4);
        r.petla.Opcje.DwieStrony = true;
        r.petla.Opcje.Odwr = c.odwr;
        r.petla.Opcje.Odwr2 = c.odwr2;
        r.prompter.answers = {mrOk};
        ASSERT_TRUE(r.petla.Drukuj(false, "1-4"));
        EXPECT_EQ(r.cel.Zadania, (std::vector<std::string>{"Kosztorys (1)", "Kosztorys (2)"}));
        EXPECT_EQ(r.Zadanie(1), c.przody);
        EXPECT_EQ(r.Zadanie(2), c.tyly);
        ASSERT_EQ(r.prompter.boxes.size(), 1u);
        EXPECT_EQ(r.prompter.boxes[0].caption, "Czekam na odwrócenie kartek ..."_cp);
        const std::string& t = r.prompter.boxes[0].text;
        // The message ends with the page that opens the second job, so the user can check how the
        // stack was put back.
        EXPECT_EQ(t.substr(t.size() - std::string(c.nazwa).size()), c.nazwa) << t;
        // Backs mirror the margins.
        EXPECT_EQ(r.cel.Zdarzenia.back().R, (TProstokat{150, 150, 1550, 2720}));
    }
}

TEST(PrintLoop, BookletOfEightAndTheCopiesQuestionWithDuplex) {
    Przebieg r(8);
    r.petla.Opcje.Tryb = kTrybKsiazeczka;
    r.petla.Opcje.Kopie = 2;
    r.petla.Opcje.Odwr = false;
    r.prompter.answers = {mrOk, mrNie};  // backs turned; no second copy
    ASSERT_TRUE(r.petla.Drukuj(false, "1-8"));
    // The sheets are 8, 1, 2, 7 and 6, 3, 4, 5. Fronts go in sheet order and backs from the last
    // sheet, so 4 and 5 open the second job and are named in the box.
    EXPECT_EQ(r.Zadanie(1), "8,1|6,3");
    EXPECT_EQ(r.Zadanie(2), "4,5|2,7");
    EXPECT_EQ(r.prompter.boxes.back().caption, "Drukowanie kopii");
    // Declining the second copy is a normal end: the run returns true with the two jobs of the
    // first copy.
    EXPECT_EQ(r.cel.Zadania.size(), 2u);
    EXPECT_NE(r.prompter.boxes[0].text.find("stron 4 i 5)"), std::string::npos);
}

TEST(PrintLoop, AStopEndsTheRunAfterTheCurrentSideAndDropsTheJob) {
    Przebieg r(3);
    int kroki = 0;
    r.petla.OnPostep = [&](int zrobione, int razem) {
        kroki = zrobione;
        EXPECT_EQ(razem, 3);
    };
    // Progress is reported after a side is done and the stop is asked for after that, so one side,
    // page 3 in reversed order, is already out when the run ends.
    r.petla.Zatrzymaj = [&] { return kroki == 1; };
    EXPECT_THROW(r.petla.Drukuj(false, "1-3"), EAbort);
    EXPECT_EQ(r.Zadanie(1), "3");
    EXPECT_EQ(r.cel.Przerwane, (std::vector<int>{1}));
    // A dropped job is recorded as broken off and must not be closed as finished too.
    EXPECT_EQ(r.cel.Zakonczone, 0);
}

TEST(PrintLoop, APrinterThatCannotAnswerIsNamedAndCancellingTheBacksStops) {
    Przebieg r(2);
    r.cel.Blad = true;
    try {
        r.petla.Drukuj(false, "1-2");
        ADD_FAILURE();
    } catch (const ESafeException& e) {
        EXPECT_EQ(std::string(e.what()), "Wybrano nieprawidłową drukarkę!"_cp);
    }
    Przebieg d(2);
    d.petla.Opcje.DwieStrony = true;
    // No answer is scripted here. The fronts have already gone out as one job, and the job with
    // the backs is never opened.
    EXPECT_FALSE(d.petla.Drukuj(false, "1-2"));  // Anuluj at the backs
    EXPECT_EQ(d.cel.Zadania.size(), 1u);
}

TEST(TestPrint, FourPagesInNormalModeEightOtherwiseWithOnePointOnAll) {
    for (int tryb : {kTrybNormalny, kTrybZmniejszony}) {
        Przebieg r(1);
        r.petla.Opcje.Tryb = tryb;
        r.petla.Opcje.DwieStrony = true;
        r.prompter.answers = {mrOk, mrOk};
        int losowania = 0;
        ASSERT_TRUE(r.petla.WydrukProbny([&](int n) { return ++losowania, n - 1; }));
        EXPECT_EQ(losowania, 2);
        const int n = tryb == kTrybNormalny ? 4 : 8;
        EXPECT_EQ(static_cast<int>(r.cel.Zdarzenia.size()), n);
        EXPECT_EQ(r.cel.Zadania[0], "Wydruk próbny (1)"_cp);
        EXPECT_EQ(r.prompter.boxes[0].caption, "Wydruk próbny"_cp);
        EXPECT_EQ(r.prompter.boxes.size(), 2u);  // no confirmation
    }
    const auto s = StronyProbne(2, [](int n) { return n - 1; });
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0]->Szerokosc(), 420);
    EXPECT_EQ(s[0]->Wysokosc(), 588);
    // The page number is the last element put on the page. Even with the largest draw it starts at
    // 379, inside the width of 420.
    const TRunTekstu& t = std::get<TRunTekstu>(s[1]->Elementy().back());
    EXPECT_EQ(t.X, 379);
    EXPECT_EQ(s[1]->Tekst(t), u"2");
}

}  // namespace
}  // namespace lurax

namespace lurax {
namespace {

TEST(ElementSet, ConsecutiveChosenElementsMergeIntoRanges) {
    // Here each element carries its first and last page. The first two touch, 1-1 and 2-5, and
    // join into 1-5; the unchosen page 6 breaks the run, so 7 stands alone.
    std::vector<TRecElemWydr> e = {
        {"a", 1, 1, true}, {"b", 2, 5, true}, {"c", 6, 6, false}, {"d", 7, 7, true}, {"e", 8, 9, false}};
    EXPECT_EQ(ZestawElementow(e), "1-5, 7");
    // With nothing chosen the set is an empty string, not a range of zero pages.
    for (auto& x : e) x.Wybrany = false;
    EXPECT_EQ(ZestawElementow(e), "");
}

}  // namespace
}  // namespace lurax
