// The estimate list window's logic without its widgets, over an estimate store in memory:
// what the window shows per task and stage, the source folder checks, the confirmation list,
// copying in from folders of zipped estimates (ours and Python's) and of estimate files with
// every answer to an existing target, a damaged source that leaves the target alone, the
// summaries with the deletion of the used archives, deleting names and the names printout.
#include "estimate/KosztWykaz.h"

#include "core/CpLiteral.h"
#include "core/ProgramState.h"
#include "core/Prompter.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_Nazwy.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/net/PlikLuz.h"
#include "estimate/KosztorysOtwieranie.h"
#include "print/Zrzut.h"
#include "support/ServiceProcess.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>

namespace lurax {
namespace {

namespace fs = std::filesystem;
using test::ScriptedPrompter;
using test::TempDir;

// ---------------------------------------------------------------- the look

struct LookCase {
    // Appears in the trace of a failed row; the remaining fields are the input state and what
    // WygladWykazu must return for it. An empty accept means that the button has no caption in
    // that state.
    const char* nazwa;
    TStanWykazu stan;
    std::string accept, cancel, srodek;
    bool tree, grid, zazn;
};

// Sets only the three fields that nearly all the cases vary. The other flags keep the defaults of
// TStanWykazu, and a test switches them on afterwards.
TStanWykazu Stan(int tryb, TFokusWykazu fokus, bool puste = false) {
    TStanWykazu s;
    s.Tryb = tryb;
    s.Fokus = fokus;
    s.DrzewoPuste = puste;
    return s;
}

TEST(KosztWykazWyglad, EachTaskAndStageShowsItsButtonsAndHints) {
    TStanWykazu edycja = Stan(kWykazNazwy, TFokusWykazu::Inny);
    // Both flags are needed for the row "names editing": one says that a name is being edited, the
    // other that it belongs to an object, which the expected hint mentions.
    edycja.EdycjaNazwy = edycja.EdytowanyObiekt = true;
    TStanWykazu usuwanie = Stan(kWykazNazwy, TFokusWykazu::Drzewo);
    usuwanie.Zaznaczanie = true;
    TStanWykazu potw = Stan(kWykazDokopiowanie, TFokusWykazu::Inny);
    potw.Potwierdzenie = true;
    // The confirmation states are copies of potw with one field changed, so a difference in the
    // expected look comes from that field alone. Between potw and potw4 it is just the number of
    // blanks before ALT+D in the hint, four against three.
    TStanWykazu edytor = potw;
    edytor.EdytorSiatki = true;
    TStanWykazu potw4 = potw;
    potw4.Tryb = kWykazKonwersja2000;
    const LookCase przypadki[] = {
        {"names browsing", Stan(kWykazNazwy, TFokusWykazu::Drzewo), "", "Zamknij", "ENTER - Poprawianie", true, false,
         false},
        {"names editing", edycja, "", "Anuluj", "Podaj nazwę obiektu"_cp, true, false, false},
        {"names marking", usuwanie, "OK", "Cofnij",
         "Zaznaczanie (odznaczanie) pozycji - INSERT lub prawy przycisk myszki"_cp, true, false, true},
        {"choice", Stan(kWykazWybor, TFokusWykazu::Drzewo), "OK", "Cofnij",
         "GWIAZDKA - Zwinięcie/rozwinięcie wszystkiego    ENTER - Wybór"_cp, true, false, false},
        {"choice empty", Stan(kWykazWybor, TFokusWykazu::Drzewo, true), "OK", "Cofnij", "BRAK KOSZTORYSÓW !"_cp, true,
         false, false},
        {"copy-in folder", Stan(kWykazDokopiowanie, TFokusWykazu::Katalog), "Akceptuj", "Zamknij",
         "Podaj katalog źródłowy  (F4-Wybór)   ENTER - Akceptacja"_cp, true, false, false},
        {"copy-in account", Stan(kWykazDokopiowanie, TFokusWykazu::RadioNET), "Akceptuj", "Zamknij",
         "ENTER - Pobranie listy kosztorysów"_cp, true, false, false},
        {"copy-in marking", Stan(kWykazDokopiowanie, TFokusWykazu::Drzewo), "Dalej", "Cofnij",
         "Zaznaczanie/odzn. pozycji - INSERT lub prawy przycisk myszki", true, false, true},
        {"copy-in empty folder", Stan(kWykazDokopiowanie, TFokusWykazu::Katalog, true), "Akceptuj", "Zamknij",
         "NIE ZNALEZIONO KOSZTORYSÓW W PODANYM KATALOGU !"_cp, true, false, false},
        {"copy-in confirmation", potw, "Dalej", "Cofnij", "ENTER - Poprawienie symbolu    ALT+D - Dalej", false, true,
         false},
        {"grid editor", edytor, "", "Anuluj", "Podaj 8-cyfrowy symbol kosztorysu", false, true, false},
        {"conversion confirmation", potw4, "Dalej", "Cofnij", "ENTER - Poprawienie symbolu   ALT+D - Dalej", false,
         true, false},
        {"conversion folder", Stan(kWykazKonwersja2000, TFokusWykazu::Katalog), "Akceptuj", "Zamknij",
         "Podaj katalog przedmiarowy Luraxa 2000  (F4-Wybór)"_cp, true, false, false},
    };
    for (const LookCase& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        // The look is computed from the state alone, with no window. An empty tree changes the
        // hint but keeps the button captions, as the pairs "choice" and "choice empty" show.
        const TWygladWykazu w = WygladWykazu(c.stan);
        EXPECT_EQ(w.Accept, c.accept);
        EXPECT_EQ(w.Cancel, c.cancel);
        EXPECT_EQ(w.Srodek, c.srodek);
        EXPECT_EQ(w.tree, c.tree);
        EXPECT_EQ(w.pGrid, c.grid);
        EXPECT_EQ(w.pZazn, c.zazn);
    }
}

TEST(KosztWykazWyglad, NamesButtonsOnlyWhileBrowsingAListAndFolderOnlyForTheFolderSource) {
    TStanWykazu s = Stan(kWykazNazwy, TFokusWykazu::Drzewo);
    EXPECT_TRUE(WygladWykazu(s).NazwyPrzyciski);
    // Marking hides the name buttons but leaves expanding enabled; an empty list, tried next,
    // turns off both.
    s.Zaznaczanie = true;
    EXPECT_FALSE(WygladWykazu(s).NazwyPrzyciski);
    EXPECT_TRUE(WygladWykazu(s).RozwinWlaczony);
    s = Stan(kWykazNazwy, TFokusWykazu::Drzewo, true);
    EXPECT_FALSE(WygladWykazu(s).NazwyPrzyciski);
    EXPECT_FALSE(WygladWykazu(s).RozwinWlaczony);
    s = Stan(kWykazDokopiowanie, TFokusWykazu::RadioNET);
    // With the source switched away from files the folder field must be disabled.
    s.DokopPlik = false;
    EXPECT_FALSE(WygladWykazu(s).KatalogWlaczony);
}

// ---------------------------------------------------------------- folders

TEST(KosztWykazKatalog, FolderChecksGiveTheirBoxes) {
    TempDir tmp;
    // Ends in a separator on purpose, while the case below passes the same folder without one: the
    // comparison must see them as the same folder.
    const std::string wlasny = tmp.Path() + "/KAL1/";
    fs::create_directories(wlasny);
    // SprawdzKatalog takes no folder of its own to compare with, it reads this variable, so it has
    // to be set before the loop.
    KatalogDanych = wlasny;
    // A missing folder on a reachable disk gives Brak. A path with a drive letter, or one below
    // /media whose medium is not there, gives BrakDysku, although neither folder exists either.
    struct Case {
        std::string folder;
        TKatalogZrodlowy ocena;
        std::string tekst;
    } przypadki[] = {
        {tmp.Path(), TKatalogZrodlowy::Dobry, ""},
        {tmp.Path() + "/KAL1", TKatalogZrodlowy::Wlasny,
         "Wybrano bieżący katalog zbiorów kosztorysowych\r(kat. źródłowy i docelowy nie może być ten sam) !"_cp},
        {tmp.Path() + "/brak", TKatalogZrodlowy::Brak, "Podany katalog nie istnieje !"},
        {"C:\\KOSZTORYSY\\", TKatalogZrodlowy::BrakDysku, "Nieprawidłowy dysk lub\rbrak dyskietki w napęcie !"_cp},
        {"/media/nikt-taki/PENDRIVE/luz", TKatalogZrodlowy::BrakDysku,
         "Nieprawidłowy dysk lub\rbrak dyskietki w napęcie !"_cp},
    };
    for (const Case& c : przypadki) {
        SCOPED_TRACE(c.folder);
        // A new prompter for each case, so the boxes are counted from zero.
        ScriptedPrompter p;
        EXPECT_EQ(OcenKatalog(c.folder), c.ocena);
        // The check returns true exactly when no box is expected, so an empty tekst serves as the
        // mark of a good folder.
        EXPECT_EQ(SprawdzKatalog(c.folder), c.tekst.empty());
        if (c.tekst.empty()) {
            EXPECT_TRUE(p.boxes.empty());
        } else {
            ASSERT_EQ(p.boxes.size(), 1u);
            EXPECT_EQ(p.boxes[0].caption, "Błąd !"_cp);
            EXPECT_EQ(p.boxes[0].text, c.tekst);
        }
    }
    // The variable outlives the test while the folder goes away with tmp, so later tests must not
    // find its path here.
    KatalogDanych.clear();
    EXPECT_EQ(ZSeparatorem("/a/b"), "/a/b/");
    // Several separators at the end shrink to one, not just a missing one added.
    EXPECT_EQ(ZSeparatorem("/a/b//"), "/a/b/");
}

// ---------------------------------------------------------------- the list

class KosztWykazLista : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* s : {"ABC01001", "ABC01002", "ABC02001"}) {
            // Adding an estimate also creates the building and the object it belongs to: these
            // three symbols give ABC with ABC01 and ABC02 below it. That is why the last building
            // and object can be named right after.
            TKTElement* e = drzewo.DodajKosztorys(s, kRodzajKosztorys);
            // The line break is deliberate: CR and LF each become a blank in a row, so the
            // expected name is "Roboty  ABC01001" with two blanks.
            e->Wezel->UstawDane(std::string("Roboty\r\n") + s, {});
            drzewo.OstatniaBudowa()->Wezel->UstawDane("Szkoła"_cp, {});
            drzewo.OstatniObiekt()->Wezel->UstawDane("Sala", {});
        }
        TKTElement* zly = drzewo.DodajKosztorys("ZLY00001", kRodzajSamodzielny);
        // The literal is split because a hex escape takes in every hex digit that follows: "\x01B"
        // would be read as the one character 0x1B. The leading \x01 is what marks the node as
        // unreadable.
        zly->Wezel->UstawDane(
            "\x01"
            "BŁĄD ODCZYTU"_cp,
            {});
    }
    // Plays the question whether a target is already in the store; only ABC01002 is.
    bool Istnieje(const std::string& s) const { return s == "ABC01002"; }

    TKosTreeDane drzewo;
    ScriptedPrompter prompter;
    std::vector<TWierszWykazu> wiersze;
};

TEST_F(KosztWykazLista, MarkedEstimatesBecomeRowsWithTheirTargetsAndNames) {
    // Marking an object marks the estimates under it, so this one call yields ABC01001 and
    // ABC01002.
    drzewo.UstawZaznaczenie(drzewo.ZnajdzSymbol("ABC01"), true);
    drzewo.UstawZaznaczenie(drzewo.ZnajdzSymbol("ZLY00001"), true);
    ASSERT_TRUE(UtworzListe(
        drzewo, [this](const std::string& s) { return Istnieje(s); }, wiersze));
    ASSERT_EQ(wiersze.size(), 2u);  // the unreadable estimate is left out
    EXPECT_EQ(wiersze[0].Zrodlo, "ABC01001");
    EXPECT_EQ(wiersze[0].Cel, "ABC-01-001");
    EXPECT_EQ(wiersze[0].Nazwa, "Roboty  ABC01001");
    EXPECT_FALSE(wiersze[0].Istnieje);
    EXPECT_TRUE(wiersze[1].Istnieje);
    // The row keeps its target with dashes, as it is edited; SymbolCelu gives back the plain eight
    // characters used by the store.
    EXPECT_EQ(SymbolCelu(wiersze[1]), "ABC01002");
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(KosztWykazLista, WithoutMarksTheSelectedBranchIsTakenAndNothingValidIsRefused) {
    // Nothing is marked and nothing selected yet, so there is no branch to fall back on. The
    // existence query may be null, as the successful call further down shows.
    EXPECT_FALSE(UtworzListe(drzewo, nullptr, wiersze));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Brak zaznaczonych pozycji !");
    EXPECT_EQ(prompter.boxes[0].text, "Nie wybrano żadnej pozycji."_cp);

    drzewo.Wybierz(drzewo.ZnajdzSymbol("ABC02"));
    ASSERT_TRUE(UtworzListe(drzewo, nullptr, wiersze));
    ASSERT_EQ(wiersze.size(), 1u);
    EXPECT_EQ(wiersze[0].Zrodlo, "ABC02001");
    // Falling back on the selected branch leaves its estimates marked in the tree.
    EXPECT_TRUE(drzewo.ZnajdzSymbol("ABC02001")->Zaznaczony);

    // Without this the mark left on ABC02001 would take precedence over the selection and still
    // give a valid row.
    drzewo.ZaznaczWszystkie(false);
    drzewo.Wybierz(drzewo.ZnajdzSymbol("ZLY00001"));
    EXPECT_FALSE(UtworzListe(drzewo, nullptr, wiersze));
    // Something was chosen here, but it cannot be read, so the text differs from the one for an
    // empty choice.
    EXPECT_EQ(prompter.boxes.back().text, "Nie wybrano żadnej prawidłowej pozycji !\r"_cp);
}

TEST(KosztWykazSymbol, TheEditorTakesOnlyValidSymbols) {
    EXPECT_EQ(OpisPolaSymbolu(), "T M X >aaa-99-99a");
    // Blanks around the symbol and small letters are accepted, and the last place may hold a
    // letter.
    for (const char* s : {"ABC-01-001", " ABC01001 ", "abc-01-00a"}) EXPECT_TRUE(SymbolCeluPoprawny(s)) << s;
    // In turn: too short, a letter in a digit's place, empty, and one character too long.
    for (const char* s : {"ABC-01-", "ABC-0X-001", "", "ABC-01-0011"}) EXPECT_FALSE(SymbolCeluPoprawny(s)) << s;
}

// ---------------------------------------------------------------- copy-in

std::string Estimate(const std::string& symbol, const std::string& roboty) {
    // Builds the bytes of a real estimate in memory, with the works name as the trace by which a
    // test later recognises its origin. The string is made from two pointers, so zero bytes inside
    // do not cut it short.
    TWermat2 k(symbol);
    k.Nazwy().setPole(TNazwyKoszt::kRodzajRobot, roboty);
    TPamiecKontenera c;
    k.ZapiszStrumien(c);
    return std::string(c.Memory(), c.Memory() + c.Size());
}

void Zapisz(const std::string& plik, const std::string& tresc) {
    // Binary mode keeps the bytes as they are; the content is an estimate or an archive, not text.
    std::ofstream f(plik, std::ios::binary);
    f << tresc;
}

std::string Roboty(const std::string& symbol) {
    // Loads the estimate into a new object, so the answer shows what was really stored and not
    // what some object still holds in memory.
    TWermat2 k(symbol);
    k.WczytajZSieci(symbol, true);
    return k.Nazwy().getPole(TNazwyKoszt::kRodzajRobot);
}

class KosztWykazDokopiowanie : public ::testing::Test {
protected:
    void SetUp() override {
        // Two of the three targets exist beforehand with the name "stary", while the sources say
        // "nowy", so the name read back tells which one won.
        magazyn.Zapisz("ABC01002", *Pamiec(Estimate("ABC01002", "stary")), false);
        magazyn.Zapisz("ABC01003", *Pamiec(Estimate("ABC01003", "stary")), false);
    }
    static std::unique_ptr<TPamiecKontenera> Pamiec(const std::string& s) {
        auto p = std::make_unique<TPamiecKontenera>();
        p->WriteBuffer(s.data(), static_cast<std::int64_t>(s.size()));
        return p;
    }
    // Zipped estimates ABC01001..3 in the source folder, packed by our writer.
    void Spakowane() {
        for (const char* s : {"ABC01001", "ABC01002", "ABC01003"}) {
            // The unpacked file goes to the working folder, so that the source folder holds the
            // archives alone.
            const std::string lur = robocze.Path() + "/" + s + ".LUR";
            Zapisz(lur, Estimate(s, std::string("nowy ") + s));
            SpakujPlikLuz(lur, zrodlo.Path() + "/" + s + ".LUZ");
        }
    }
    // Only prepares the run; the caller may still change a row before calling Wykonaj. A symbol
    // needs at least five characters, as "ABC01001" is cut into "ABC", "01" and "001" to form the
    // target ABC-01-001.
    TDokopiowanie Run(TKosTreeType typ, std::vector<std::string> symbole) {
        TDokopiowanie d;
        d.Typ = typ;
        d.Katalog = zrodlo.Path() + "/";
        for (const std::string& s : symbole)
            d.Wiersze.push_back({s, s.substr(0, 3) + "-" + s.substr(3, 2) + "-" + s.substr(5), "", false});
        // Collects the message of a row that failed, which lets the run go on. The handler refers
        // to the fixture, so the returned object must not outlive the test.
        d.Wyjatek = [this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const Exception& x) {
                bledy.push_back(x.Message());
            }
        };
        return d;
    }

    TMagazynWPamieci magazyn;
    // Declared after magazyn because it refers to it; being destroyed in reverse order, it ends
    // before the store does.
    TZakresMagazynu zakres{magazyn};
    TempDir zrodlo, robocze;
    ScriptedPrompter prompter;
    std::vector<std::string> bledy;
};

// Answers to "Kosztorys już istnieje !" for ABC01002 and ABC01003 (ABC01001 is new).
TEST_F(KosztWykazDokopiowanie, ExistingTargetsFollowTheAnswers) {
    Spakowane();
    // Each case gives the answers, the number of questions they lead to, the names left in
    // ABC01002 and ABC01003, and whether the run is broken off. "Wszystkie" settles the remaining
    // rows too, hence one question instead of two.
    struct Case {
        const char* nazwa;
        std::deque<int> odpowiedzi;
        int pytania;
        std::string r2, r3;
        bool przerwane;
    } przypadki[] = {
        {"Tak, Tak", {mrTak, mrTak}, 2, "nowy ABC01002", "nowy ABC01003", false},
        {"Nie, Tak", {mrNie, mrTak}, 2, "stary", "nowy ABC01003", false},
        {"Wszystkie", {mrExtra}, 1, "nowy ABC01002", "nowy ABC01003", false},
        {"Anuluj", {mrAnuluj}, 1, "stary", "stary", true},
    };
    for (const Case& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        // Puts the two old targets back, since the case before may have replaced them.
        SetUp();
        // The previous case copied this one in; left there, it would cause a question of its own
        // and spoil the count.
        magazyn.Usun("ABC01001", 0);
        prompter.boxes.clear();
        prompter.answers = c.odpowiedzi;
        TDokopiowanie d = Run(TKosTreeType::kttLurax2001zip, {"ABC01001", "ABC01002", "ABC01003"});
        // Cancelling leaves the run by EAbort and does not go through Wyjatek, so bledy stays
        // empty. ABC01001 was copied before the question and remains.
        if (c.przerwane) EXPECT_THROW(d.Wykonaj(), EAbort);
        else d.Wykonaj();
        ASSERT_EQ(static_cast<int>(prompter.boxes.size()), c.pytania);
        EXPECT_EQ(prompter.boxes[0].caption, "Kosztorys już istnieje !"_cp);
        EXPECT_EQ(prompter.boxes[0].text, "Kosztorys ABC-01-002 już istnieje.\rCzy mam go pokryć ?"_cp);
        EXPECT_EQ(Roboty("ABC01001"), "nowy ABC01001");
        EXPECT_EQ(Roboty("ABC01002"), c.r2);
        EXPECT_EQ(Roboty("ABC01003"), c.r3);
        EXPECT_TRUE(bledy.empty());
    }
    // Each replaced estimate keeps the store's backup of what it was.
    EXPECT_GE(magazyn.LiczbaKopii("ABC01003"), 1);
}

// A target open in a window of this program is neither asked about nor replaced: its row
// says so and the run goes on with the next.
TEST_F(KosztWykazDokopiowanie, TargetOpenInAWindowOfThisProgramIsLeftAlone) {
    Spakowane();
    // The query is shared by the whole program, so the guard below takes it back even when an
    // ASSERT leaves the test early.
    KosztorysWOknie() = [](const std::string& s) { return s == "ABC01002"; };
    struct TBez {
        ~TBez() { KosztorysWOknie() = nullptr; }
    } bez;
    // One answer is enough: the row of the open estimate is refused before any question, so the
    // answer goes to ABC01003.
    prompter.answers = {mrTak};
    TDokopiowanie d = Run(TKosTreeType::kttLurax2001zip, {"ABC01002", "ABC01003"});
    d.Wykonaj();
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_EQ(bledy[0], "Kosztorys ABC-01-002 jest otwarty w oknie tego programu !\rZamknij go najpierw."_cp);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Kosztorys ABC-01-003 już istnieje.\rCzy mam go pokryć ?"_cp);
    EXPECT_EQ(Roboty("ABC01002"), "stary");
    EXPECT_EQ(Roboty("ABC01003"), "nowy ABC01003");
}

TEST_F(KosztWykazDokopiowanie, DamagedSourceLeavesTheTargetAndTheRunGoesOn) {
    Spakowane();
    // Begins like a zip archive but has no valid content, so the error comes from unpacking and
    // not from a missing file.
    Zapisz(zrodlo.Path() + "/ABC01002.LUZ", "PK\x03\x04 nie archiwum");
    // The first 40 bytes of an estimate: a file that exists and opens but ends too early.
    Zapisz(zrodlo.Path() + "/ABC01003.LUR", Estimate("ABC01003", "plik").substr(0, 40));
    prompter.answers = {mrExtra};
    // The damaged source comes first, so the copied ABC01001 proves that the run went on after the
    // error.
    TDokopiowanie d = Run(TKosTreeType::kttLurax2001zip, {"ABC01002", "ABC01001"});
    d.Wykonaj();
    EXPECT_EQ(bledy.size(), 1u);
    EXPECT_EQ(Roboty("ABC01002"), "stary");
    // Lista takes in only the sources that were copied, with their full paths; the summary later
    // uses it to count them and to delete archives.
    EXPECT_EQ(d.Lista, std::vector<std::string>{zrodlo.Path() + "/ABC01001.LUZ"});
    bledy.clear();
    prompter.answers = {mrTak};
    // This type reads the plain estimate file, so the intact archive of the same symbol in the
    // folder does not help.
    TDokopiowanie f = Run(TKosTreeType::kttLurax2001, {"ABC01003"});
    f.Wykonaj();
    EXPECT_EQ(bledy.size(), 1u);
    EXPECT_EQ(Roboty("ABC01003"), "stary");
    EXPECT_TRUE(f.Lista.empty());
}

TEST_F(KosztWykazDokopiowanie, EstimateFilesAndTheAccountCopyUnderTheTargetSymbol) {
    // The file name is in small letters while the row asks for XYZ01001: the source is found
    // regardless of case.
    Zapisz(zrodlo.Path() + "/xyz01001.lur", Estimate("XYZ01001", "z pliku"));
    TDokopiowanie d = Run(TKosTreeType::kttLurax2001, {"XYZ01001"});
    // The content is stored under the target symbol, and nothing appears under the source's own.
    d.Wiersze[0].Cel = "XYZ-01-009";
    d.Wykonaj();
    EXPECT_EQ(Roboty("XYZ01009"), "z pliku");
    EXPECT_FALSE(magazyn.Istnieje("XYZ01001"));
    // Here the source is the store itself, which holds XYZ01009 since the run above. The folder
    // plays no part, and Lista gets the symbol instead of a path.
    TDokopiowanie n = Run(TKosTreeType::kttLuraxNET, {"XYZ01009"});
    n.Wiersze[0].Cel = "XYZ-02-001";
    n.Wykonaj();
    EXPECT_EQ(Roboty("XYZ02001"), "z pliku");
    EXPECT_EQ(n.Lista, std::vector<std::string>{"XYZ01009"});
    n.Podsumowanie();
    // A run without archives ends in a plain message, with no question about deleting.
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Dokopiowanie wybranych (1) kosztorysów zostało ukończone."_cp);
}

TEST_F(KosztWykazDokopiowanie, ZippedEstimatesOfAnotherWriterAreCopiedIn) {
    // Checks the reader against an archive that our own writer did not make: packed by Python,
    // with the archive and the entry named in small letters. The paths go in as arguments, so they
    // need no quoting inside the script.
    const std::string lur = robocze.Path() + "/PYT01001.LUR";
    Zapisz(lur, Estimate("PYT01001", "z pythona"));
    const std::string luz = zrodlo.Path() + "/pyt01001.luz";
    std::string out;
    ASSERT_EQ(test::RunProgram({"/usr/bin/python3", "-c",
                                "import sys, zipfile\n"
                                "with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                                "    z.write(sys.argv[1], 'pyt01001.lur')\n",
                                lur, luz},
                               &out),
              0)
        << out;
    TDokopiowanie d = Run(TKosTreeType::kttLurax2001zip, {"PYT01001"});
    d.Wykonaj();
    EXPECT_TRUE(bledy.empty());
    EXPECT_EQ(Roboty("PYT01001"), "z pythona");
}

TEST_F(KosztWykazDokopiowanie, SummaryOffersToDeleteTheUsedArchives) {
    Spakowane();
    // The order matters: cancelling keeps the archive, which the second round needs as its source
    // before "Tak" deletes it.
    for (int odpowiedz : {mrAnuluj, mrTak}) {
        // Without the target in the store the run asks nothing, and the prepared answer is left
        // for the summary.
        magazyn.Usun("ABC01001", 0);
        TDokopiowanie d = Run(TKosTreeType::kttLurax2001zip, {"ABC01001"});
        d.Wykonaj();
        prompter.boxes.clear();
        prompter.answers = {odpowiedz};
        d.Podsumowanie();
        ASSERT_EQ(prompter.boxes.size(), 1u);
        EXPECT_EQ(prompter.boxes[0].kind, mbConfirm);
        EXPECT_EQ(prompter.boxes[0].text,
                  "Dokopiowanie wybranych (1) kosztorysów zostało ukończone.\rJeśli chcesz od razu "
                  "USUNĄĆ z dysku\rużyte ŹRÓDŁOWE PLIKI LUZ - odpowiedz TAK."_cp);
        EXPECT_EQ(fs::exists(zrodlo.Path() + "/ABC01001.LUZ"), odpowiedz != mrTak);
        // Only archives used by this run may go; the other ones in the same folder stay after
        // either answer.
        EXPECT_TRUE(fs::exists(zrodlo.Path() + "/ABC01002.LUZ"));
    }
    prompter.boxes.clear();
    // With no row copied there is nothing to delete, so the summary says so and asks no question.
    TDokopiowanie pusty = Run(TKosTreeType::kttLurax2001zip, {});
    pusty.Podsumowanie();
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Nie udało się wkopiować żadnego kosztorysu"_cp);
}

// The older generation's conversion asks its own question and reports its end: after "Nie"
// nothing was converted, and the end says so instead of reporting the run done.
TEST_F(KosztWykazDokopiowanie, ConversionAsksBeforeConvertingAgain) {
    TKonwersja2000 k;
    k.Katalog = zrodlo.Path() + "/";
    // The folder holds no source for this row, which does not matter, because "Nie" ends the row
    // before anything is converted.
    k.Wiersze.push_back({"ABC01002", "ABC-01-002", "", true});
    prompter.answers = {mrNie};
    k.Wykonaj();
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "Kosztorys ABC-01-002 już istnieje.\rPrzekonwertować go ponownie ?"_cp);
    EXPECT_EQ(k.Przekonwertowane, 0);
    EXPECT_EQ(Roboty("ABC01002"), "stary");
    k.Podsumowanie();
    EXPECT_EQ(prompter.boxes.back().caption, "Konwersja zakończona"_cp);
    EXPECT_EQ(prompter.boxes.back().text, "Nie przekonwertowano żadnego kosztorysu."_cp);
}

// ---------------------------------------------------------------- names

TEST_F(KosztWykazLista, MarkedNamesAreDeletedByKindAfterTheQuestion) {
    std::vector<std::string> usuniete;
    // Writes the kind before the symbol, so one string checks both: "1ABC" is the building and
    // "3ABC01" an object.
    auto usun = [&usuniete](int rodzaj, const std::string& s) { usuniete.push_back(std::to_string(rodzaj) + s); };
    EXPECT_FALSE(UsunZaznaczoneNazwy(drzewo, usun));
    EXPECT_EQ(prompter.boxes.back().caption, "Brak zaznaczonych pozycji");
    EXPECT_EQ(prompter.boxes.back().text, "Nie zaznaczono pozycji do usunięcia !"_cp);
    drzewo.UstawZaznaczenie(drzewo.ZnajdzSymbol("ABC01"), true);
    // After a refusal the marks stay, so the same call can be repeated below with the other
    // answer.
    prompter.answers = {mrNie};
    EXPECT_FALSE(UsunZaznaczoneNazwy(drzewo, usun));
    EXPECT_EQ(prompter.boxes.back().text, "Czy na pewno usunąć zaznaczone nazwy ?"_cp);
    EXPECT_TRUE(usuniete.empty());
    prompter.answers = {mrTak};
    EXPECT_TRUE(UsunZaznaczoneNazwy(drzewo, usun));
    // The estimates under ABC01 are marked as well, yet only the object's name is passed on.
    EXPECT_EQ(usuniete, std::vector<std::string>{"3ABC01"});
    usuniete.clear();
    drzewo.UstawZaznaczenie(drzewo.ZnajdzSymbol("ABC"), true);
    prompter.answers = {mrTak};
    EXPECT_TRUE(UsunZaznaczoneNazwy(drzewo, usun));
    // ABC01 is there again, because deleting goes through the callback and leaves the nodes in the
    // tree. The building comes first, then its objects in the order of the tree.
    EXPECT_EQ(usuniete, (std::vector<std::string>{"1ABC", "3ABC01", "3ABC02"}));
}

TEST_F(KosztWykazLista, NamesPrintoutListsEveryRowUnderItsHeading) {
    TWydrukSlownik w(drzewo);
    // The styles are set before the content is prepared; the dump below is expected to show them
    // by name, as NAGLOWEK and BOLD.
    w.UstawStyle();
    w.Przygotuj();
    const std::string z = ZrzutUkladu(w.Tekst());
    const std::size_t naglowek = z.find("WYDRUK NAZW KOSZTORYSOWYCH");
    const std::size_t budowa = z.find("Szkoła");
    const std::size_t obiekt = z.find("ABC-01");
    const std::size_t kosztorys = z.find("ABC-01-002");
    ASSERT_NE(naglowek, std::string::npos) << z;
    ASSERT_NE(budowa, std::string::npos) << z;
    EXPECT_LT(naglowek, budowa);
    EXPECT_LT(obiekt, kosztorys);
    EXPECT_NE(z.find("NAGLOWEK"), std::string::npos);
    EXPECT_NE(z.find("BOLD"), std::string::npos);
    // The two blanks come from the CR and LF in the name, as in the rows of the list.
    EXPECT_NE(z.find("Roboty  ABC01002"), std::string::npos);
}

}  // namespace
}  // namespace lurax
