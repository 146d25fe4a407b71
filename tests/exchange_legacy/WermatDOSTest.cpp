// The DOS converter watched and read back, with a stand-in converter among the fixtures.
#include "support/StaryWermat.h"

#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "core/ext_Kody.h"
#include "exchange/legacy/WermatDOS.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace lurax {
namespace {

using test::W;

// A file that cannot be opened gives an empty string, so Wywolania reads as empty when no call was
// recorded.
std::string Czytaj(const std::string& plik) {
    std::ifstream f(plik, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class WermatDOS : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dane / "");
        fs::create_directories(tmp / "");
        k.Program = std::string(LURAX_FIXTURES_DIR) + "/dos/konwerter.sh";
        k.KatalogDanych = dane.Path();
        k.KatalogTmp = tmp.Path();
        k.KrokMs = 50;
        test::ZapiszStaryWermat(dane.Path(), "zrodlo", {W(" 0", 0, 0, "T", "TradTTT")});
        fs::rename(dane / "zrodlo.DBF", dane / "zrodlo.dbf");
    }
    // The mode is kept in a file in the data folder, where the script can read it, so one test can
    // change it between calls.
    void Tryb(const std::string& t) { dane.Write("tryb", t); }
    // The script adds a line for each call, so the text gives both the number of calls and their
    // order.
    std::string Wywolania() { return Czytaj(dane / "calls.txt"); }
    // Only the converter's own products are looked for. The source table, the mode file and the
    // call list have to stay for the next step of a test.
    bool SprzataneDane() {
        return !fs::exists(dane / "x.dbf") && !fs::exists(dane / "y.dbf") && !fs::exists(dane / "wynik.txt");
    }
    test::TempDir dane, tmp;
    TKonwerterDOS k;
    test::ScriptedPrompter prompter;
};

TEST_F(WermatDOS, AResultIsPlacedAndTheConvertersFilesRemoved) {
    for (const char* tryb : {"ok", "trwa"}) {
        SCOPED_TRACE(tryb);
        Tryb(tryb);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(KonwertujDOS(k, "KOSZT1"));
        // A converter still running once its result is complete is ended, not waited for.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        // The result must arrive in the temporary folder unchanged, under the fixed name
        // PRZED_DOS.DBF.
        EXPECT_EQ(Czytaj(tmp / "PRZED_DOS.DBF"), Czytaj(dane / "zrodlo.dbf"));
        EXPECT_TRUE(SprzataneDane());
    }
    // The call list is not cleared between the two modes, so it holds one line from each.
    EXPECT_EQ(Wywolania(), "KOSZT1\nKOSZT1\n");
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(WermatDOS, ErrorsOfTheConverterAreShownAndLeaveNoTable) {
    // The cases are an error text from the converter, a result without one, and no result file to
    // open. In the first, byte 0x86 is "ą" in Mazovia and must be shown converted. Its literal is
    // split because the following b is a hex digit and would be read as part of the escape.
    struct {
        const char* tryb;
        std::string tekst;
    } przypadki[] = {
        {"blad", "Podczas konwersji przedmiaru wystąpił błąd:\r\""_cp +
                     MazoviaNaWin("Brak pliku d\x86"
                                  "b") +
                     "\""},
        {"pusty", "Podczas konwersji przedmiaru wystąpił nieokreślony błąd !"_cp},
        {"brak", "Nie mogę otworzyć pliku "_cp + FromUtf8((fs::path(dane.Path()) / "wynik.txt").string())},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tryb);
        prompter.boxes.clear();
        // An old table is planted first: if it survived a failed run, the caller could import the
        // previous estimate under the new name.
        tmp.Write("PRZED_DOS.DBF", "the previous estimate's table");
        Tryb(p.tryb);
        EXPECT_FALSE(KonwertujDOS(k, "KOSZT1"));
        ASSERT_EQ(prompter.boxes.size(), 1u);
        EXPECT_EQ(prompter.boxes[0].caption, "Błąd konwersji"_cp);
        EXPECT_EQ(prompter.boxes[0].text, p.tekst);
        EXPECT_FALSE(fs::exists(tmp / "PRZED_DOS.DBF"));
        EXPECT_TRUE(SprzataneDane());
    }
}

TEST_F(WermatDOS, AnIndexFaultAsksAndRebuildsTheIndexesFirst) {
    Tryb("ntx");
    // Refusing the rebuild ends in a silent abort: only the question was shown, and the converter
    // was called just once.
    prompter.answers = {mrNie};
    EXPECT_THROW(KonwertujDOS(k, "KOSZT1"), EAbort);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "Błąd konwersji"_cp);
    EXPECT_NE(prompter.boxes[0].text.find("Wybierz \"Tak\", aby przeprowadzić teraz\r"_cp), std::string::npos);
    EXPECT_EQ(Wywolania(), "KOSZT1\n");

    prompter.answers = {mrTak};
    EXPECT_TRUE(KonwertujDOS(k, "KOSZT1"));
    // The first line is left from the refused run. The accepted one adds three: the attempt that
    // meets the fault, idxall, and the repeated conversion. The mode file is not rewritten, so the
    // rebuild itself must clear the fault.
    EXPECT_EQ(Wywolania(), "KOSZT1\nKOSZT1\nidxall\nKOSZT1\n");
    EXPECT_TRUE(fs::exists(tmp / "PRZED_DOS.DBF"));
    EXPECT_TRUE(SprzataneDane());
}

TEST_F(WermatDOS, WithoutAConverterOneBoxAndASilentAbort) {
    // An empty path and a path to a file that does not exist must end alike, with one box and then
    // EAbort.
    for (const std::string& program : {std::string(), dane / "VEVADEZ.EXE"}) {
        SCOPED_TRACE(program);
        prompter.boxes.clear();
        k.Program = program;
        EXPECT_THROW(KonwertujDOS(k, "KOSZT1"), EAbort);
        ASSERT_EQ(prompter.boxes.size(), 1u);
        EXPECT_EQ(prompter.boxes[0].caption, "BŁĄD - Nie można wywołać programu VEVADEZ.EXE"_cp);
        // Searching backwards from position 0 can match only at the start, so this checks how the
        // text begins.
        EXPECT_EQ(prompter.boxes[0].text.rfind("Wystąpił błąd:\r"_cp, 0), 0u);
        EXPECT_NE(prompter.boxes[0].text.find("KonwerterDOS"), std::string::npos);
    }
    // A name that would read as an option never reaches a converter.
    k.Program = std::string(LURAX_FIXTURES_DIR) + "/dos/konwerter.sh";
    // This is a plain refusal, returned as false and not thrown. The missing call list proves that
    // the script was not started, since it records its calls there.
    EXPECT_FALSE(KonwertujDOS(k, "-rf"));
    EXPECT_FALSE(fs::exists(dane / "calls.txt"));
}

TEST(PoprawNazwyDOS, OnlyRecordsWhoseNamesChangeAreWritten) {
    test::TempDir dir;
    test::ZapiszStaryWermat(dir.Path(), "PRZED_DOS", {W(" 0", 0, 0, "T", "TradTTT"), W(" 01", 0, 9, "", "Sciany")});
    {
        // A Mazovia name as the converter writes it: bytes as they are.
        auto t = dbase::Table::Open(dir / "PRZED_DOS.DBF");
        // Records are numbered from 1, so this is the group row, whose plain name is replaced
        // here.
        dbase::Record r = t->Read(2);
        // SetRaw stores the bytes without converting them. 0x9E is "ś" in Mazovia, so after the
        // correction the field must read "ściany".
        r.SetRaw(4, std::string("\x9E") + "ciany");
        t->Write(r);
    }
    auto t = dbase::Table::Open(dir / "PRZED_DOS.DBF");
    const std::string pierwszy = t->Read(1).Bytes();
    // The table is released before PoprawNazwyDOS opens the same file; the bytes to compare were
    // copied out beforehand.
    t.reset();
    PoprawNazwyDOS(dir.Path());
    t = dbase::Table::Open(dir / "PRZED_DOS.DBF");
    // The whole record is compared, not just its name, so any rewriting that altered another field
    // would show.
    EXPECT_EQ(t->Read(1).Bytes(), pierwszy);
    EXPECT_EQ(t->Read(2).GetString(4), "ściany"_cp);
}

}  // namespace
}  // namespace lurax
