// Saving and mailing printouts: the package layout, the file-name checks, the folder copy
// with its overwrite questions, and the message handed to the mailer.
#include "print/WydrukiWyslij.h"

#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/OstatnieKatalogi.h"
#include "core/ext_EMail.h"
#include "support/FakeMailer.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/ZmiennaSrodowiska.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace lurax {
namespace {

namespace fs = std::filesystem;

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so the bytes are on disk before the next line of a test reads them. An existing file is
// truncated first.
void Write(const std::string& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
// Gives the four bytes of a number with the lowest first, so 3 becomes 03 00 00 00. The braces
// build the string from a list of characters, which keeps the zero bytes that a C string would end
// at.
std::string Int32(std::uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
            static_cast<char>(v >> 24)};
}

TEST(SendPrintoutsTest, PackageIsTheViewerThenEachFileWithHeadersOnlyForPrintouts) {
    test::TempDir dir;
    Write(dir / "viewer.exe", "MZviewer");
    Write(dir / "Dom.wyd", "abc");
    Write(dir / "notes.txt", "xy");
    const std::string pkg = dir / "out.exe";
    ZapiszPaczke(pkg, dir / "viewer.exe", {dir / "Dom.wyd", dir / "notes.txt"});

    // The byte 3 stands in a literal of its own because a hex escape takes in every hex digit
    // after it: written together with "Dom", the D would become part of the escape. The printout's
    // name goes in without its extension, while notes.txt adds only its two content bytes.
    const std::string expected = "MZviewer" + Int32(3) + std::string("\x03") + "Dom" +
                                 Int32(DosCzasPliku(dir / "Dom.wyd")) + Int32(3) + "abc" + "xy";
    EXPECT_EQ(Read(pkg), expected);
    // A time of zero would make the comparison above pass even if the file's date were never read.
    EXPECT_NE(DosCzasPliku(dir / "Dom.wyd"), 0u);
    EXPECT_FALSE(fs::exists(dir / "out.exe.tmp"));
}

TEST(SendPrintoutsTest, PackageWithAMissingFileNamesItAndKeepsTheOldPackage) {
    test::TempDir dir;
    Write(dir / "viewer.exe", "V");
    Write(dir / "out.exe", "old");
    try {
        // Reaching FAIL means nothing was thrown; it ends the test there, so the check of the old
        // package runs only after the expected exception.
        ZapiszPaczke(dir / "out.exe", dir / "viewer.exe", {dir / "gone.wyd"});
        FAIL();
    } catch (const ESafeException& e) {
        EXPECT_NE(std::string(e.what()).find("Nie można otworzyć pliku:\r"_cp), std::string::npos);
    }
    EXPECT_EQ(Read(dir / "out.exe"), "old");
}

TEST(SendPrintoutsTest, FileNamesWithSeparatorsDotsOrControlsAreRefused) {
    // A single dot inside a name is accepted, as "Dom.v2" below shows, but two in a row are
    // refused even in the middle. The last entry is 201 characters long.
    for (const std::string& bad :
         std::vector<std::string>{"", "a/b", "..", "a..b", "x\\y", "a:b", "t\tab", std::string(201, 'a')})
        EXPECT_FALSE(NazwaPlikuPoprawna(bad)) << bad;
    for (const std::string& good :
         std::vector<std::string>{"Kosztorys 1"_cp, "Paczka 13-12-2026"_cp, "Dom.v2"_cp, "Łódź"_cp})
        EXPECT_TRUE(NazwaPlikuPoprawna(good)) << good;
    EXPECT_THROW(SprawdzNazwePliku("../etc"), ESafeException);
}

TEST(SendPrintoutsTest, DefaultNameFollowsTheChoices) {
    TWysylkaWydrukow w;
    w.Nazwa = "K-12";
    std::tm t{};
    // The year counts from 1900 and the month from 0, so 126 and 11 mean December 2026. Noon keeps
    // the local date away from either midnight.
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 13, t.tm_hour = 12;
    const std::time_t day = std::mktime(&t);
    EXPECT_EQ(DomyslnaNazwaWysylki(w, day), "K-12");
    // The order of choices matters: the current printout gives its own name, a list gives the
    // wildcard, and a list sent with the viewer gives a dated package name.
    w.Biezacy = false;
    EXPECT_EQ(DomyslnaNazwaWysylki(w, day), "*.*");
    w.LurPokaz = true;
    EXPECT_EQ(DomyslnaNazwaWysylki(w, day), "Paczka 13-12-2026");
}

// A sending window's state over a temporary tree: tmp/, prog/ (saved printouts), out/.
struct SendFixture : ::testing::Test {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    TWysylkaWydrukow w;
    // Counts the calls of the saving callback, so a test can prove that a refused send never got
    // as far as writing.
    int saves = 0;
    void SetUp() override {
        for (const char* d : {"tmp", "prog", "out", "old"}) fs::create_directories(dir / d);
        // The temporary and program folders carry a closing slash while the target folder does
        // not.
        w.KatalogTmp = dir / "tmp/";
        w.KatalogProg = dir / "prog/";
        w.Katalog = dir / "out";
        w.KatalogProgramu = false;
        w.Nazwa = w.Plik = "Dom";
        // Takes the place of real printing to a file. It captures the fixture, which owns the
        // state holding the callback and so outlives it.
        w.ZapiszBiezacy = [this](const std::string& f) { ++saves, Write(f, "printout"); };
    }
};

TEST_F(SendFixture, SavingTheCurrentPrintoutElsewhereKeepsACopyInTheProgramFolder) {
    prompter.answers = {mrOk};
    ASSERT_TRUE(WykonajWysylke(w));
    EXPECT_EQ(Read(dir / "out/Dom.wyd"), "printout");
    EXPECT_EQ(Read(dir / "prog/Dom.wyd"), "printout");
    ASSERT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[1].caption, "Zapisano wszystkie wydruki !");

    // Into the program folder itself: no second copy, no question about one.
    fs::remove(dir / "prog/Dom.wyd");
    w.Katalog = dir / "prog";
    // The prompter collects its boxes across calls, so they are cleared before a second send is
    // counted.
    prompter.boxes.clear();
    prompter.answers = {mrOk};
    ASSERT_TRUE(WykonajWysylke(w));
    EXPECT_EQ(prompter.boxes.size(), 2u);
    EXPECT_EQ(Read(dir / "prog/Dom.wyd"), "printout");
}

// The choosers of saved printouts open where printouts were last saved, else where one was
// last opened from, else in the documents folder; a folder removed since is passed over.
TEST_F(SendFixture, OpeningSavedPrintoutsStartsWhereTheLastSaveWentElseTheLastOpening) {
    // Both variables point into the temporary tree, so the documents folder resolves to its root
    // and no settings of the real user are touched.
    test::ZmiennaSrodowiska h("HOME", dir.Path()), c("XDG_CONFIG_HOME", dir / "config");
    const std::string dokumenty = dir.Path() + "/";
    TOstatnieKatalogi& ostatnie = OstatnieKatalogi();
    const std::string out = dir / "out/", old = dir / "old/", gone = dir / "gone/";
    struct Przypadek {
        std::string zapis, otwarcie, wynik;
    };
    // The "gone" folder is never created, unlike "old" from SetUp, so {gone, old} must fall
    // through to the opening folder and {gone, gone} to the documents.
    for (const Przypadek& p :
         {Przypadek{"", "", dokumenty}, Przypadek{"", old, old}, Przypadek{out, old, out}, Przypadek{gone, old, old},
          Przypadek{gone, gone, dokumenty}, Przypadek{"C:\\", "", dokumenty}}) {
        ostatnie.ZapisWydrukow = p.zapis;
        ostatnie.OtwarcieWydrukow = p.otwarcie;
        EXPECT_EQ(KatalogOtwieraniaWydrukow(), p.wynik) << p.zapis << " | " << p.otwarcie;
    }

    // What a save into a folder and an opening from one leave behind.
    ostatnie = {};
    // Takes the path of the file, but what is remembered is its folder with a closing slash.
    ZapamietajOtwarcieWydruku(dir / "old/Dom.wyd");
    EXPECT_EQ(KatalogOtwieraniaWydrukow(), old);
    prompter.answers = {mrOk};
    ASSERT_TRUE(WykonajWysylke(w));
    // Compares the folders themselves and not their spelling, as the target was given without a
    // closing slash.
    EXPECT_TRUE(fs::equivalent(KatalogOtwieraniaWydrukow(), dir / "out"));
    // The remembered folders belong to an object shared by the whole program; left set, they would
    // carry this temporary tree into later tests.
    ostatnie = {};
}

TEST_F(SendFixture, ListSavedIntoItsOwnFolderIsRefused) {
    Write(dir / "out/a.wyd", "A");
    w.Biezacy = false;
    w.Lista = {dir / "out/a.wyd"};
    try {
        WykonajWysylke(w);
        FAIL();
    } catch (const ESafeException& e) {
        // A reverse search limited to position 0 is a test for a prefix, so text may follow the
        // opening sentence.
        EXPECT_EQ(std::string(e.what()).rfind("Nie można skopiować pliku do tego samego katalogu !"_cp, 0), 0u);
    }
    w.Lista.clear();
    EXPECT_THROW(WykonajWysylke(w), ESafeException);
}

TEST_F(SendFixture, OverwriteAllAsksOnceAndNoTwiceCopiesNothing) {
    // The folder names and contents cross over: the sources in old/ hold "new" and the targets in
    // out/ hold "old".
    for (const char* f : {"a.wyd", "b.wyd"}) Write(dir / "old/" + f, "new"), Write(dir / "out/" + f, "old");
    w.Biezacy = false;
    w.Lista = {dir / "old/a.wyd", dir / "old/b.wyd"};

    prompter.answers = {mrOk, mrNie, mrNie};
    EXPECT_FALSE(WykonajWysylke(w));
    EXPECT_EQ(prompter.boxes.size(), 3u);  // the confirmation and two questions, no result
    EXPECT_EQ(Read(dir / "out/a.wyd"), "old");

    prompter.boxes.clear();
    // One mrExtra answers for the remaining files too, so b.wyd is replaced without a question of
    // its own.
    prompter.answers = {mrOk, mrExtra};
    EXPECT_TRUE(WykonajWysylke(w));
    ASSERT_EQ(prompter.boxes.size(), 3u);  // confirmation, one question, the result
    EXPECT_EQ(prompter.boxes[1].buttons, mbTak | mbNie | mbAnuluj | mbExtra);
    EXPECT_EQ(Read(dir / "out/a.wyd"), "new");
    EXPECT_EQ(Read(dir / "out/b.wyd"), "new");

    // Nie on one of them: the result counts the copied ones.
    prompter.boxes.clear();
    // The targets already equal the sources after the previous run, yet both questions come again:
    // it is the existing name that counts. a.wyd is kept and b.wyd copied, hence 1 of 2.
    prompter.answers = {mrOk, mrNie, mrTak};
    EXPECT_TRUE(WykonajWysylke(w));
    EXPECT_EQ(prompter.boxes.back().caption, "Zapisano 1 z 2 wydruków !"_cp);
}

TEST_F(SendFixture, ABadTargetNameIsRefusedBeforeAnythingIsWritten) {
    for (const std::string& bad : std::vector<std::string>{"../x", "a/b"}) {
        w.Plik = bad;
        EXPECT_THROW(WykonajWysylke(w), ESafeException) << bad;
    }
    // With no callback run and no box shown, the name check must come before both the confirmation
    // and the saving.
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(SendFixture, MailGetsSubjectBodyAndAttachments) {
    // The mailer is not passed to the sending state; while it exists, messages land in its list.
    test::FakeMailer mailer;
    PokazujInfoEMail = false;
    w.Wyslij = true;
    prompter.answers = {mrOk};
    ASSERT_TRUE(WykonajWysylke(w));
    ASSERT_EQ(mailer.sent.size(), 1u);
    EXPECT_EQ(mailer.sent[0].subject, "Wydruk kosztorysu \"Dom\"");
    EXPECT_NE(mailer.sent[0].body.find(kAdresPrzegladarki), std::string::npos);
    // The attachment is the file in the temporary folder, separate from the copy kept in the
    // program folder.
    EXPECT_EQ(mailer.sent[0].attachments, std::vector<std::string>{dir / "tmp/Dom.wyd"});
    EXPECT_TRUE(fs::exists(dir / "prog/Dom.wyd"));  // the sent printout is kept

    // With the viewer: one package, named after the name field.
    Write(dir / "viewer.exe", "V");
    w.Przegladarka = dir / "viewer.exe";
    w.LurPokaz = true;
    // From here the name field and the printout's name differ, which shows that the package takes
    // the former.
    w.Plik = "Paczka";
    prompter.answers = {mrOk, mrTak};
    ASSERT_TRUE(WykonajWysylke(w));
    ASSERT_EQ(mailer.sent.size(), 2u);
    EXPECT_EQ(mailer.sent[1].attachments, std::vector<std::string>{dir / "tmp/Paczka.exe"});
    EXPECT_NE(mailer.sent[1].subject.find("(wraz z"), std::string::npos);
    EXPECT_EQ(Read(dir / "tmp/Paczka.exe").substr(0, 1), "V");

    // Declining the confirmation hands nothing over.
    prompter.answers = {mrAnuluj};
    EXPECT_FALSE(WykonajWysylke(w));
    EXPECT_EQ(mailer.sent.size(), 2u);
    PokazujInfoEMail = true;
}

}  // namespace
}  // namespace lurax
