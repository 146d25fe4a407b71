/*
 * Checks how estimates come back from their archives and how marked archives are deleted, working
 * on real zip files in a temporary folder. An estimate's archive is a .LUZ zip holding a .LUR with
 * the same symbol, and the functions receive list lines that start with that symbol. The callbacks
 * in TPrzywracanieKosztorysow stand in for the user and the store: they give scripted answers and
 * record what was asked. The tests then compare the returned count, the recorded calls and the
 * files on disk.
 */
#include "archive/ArchiwumKosztorysow.h"
#include "core/CpLiteral.h"
#include "support/TempDir.h"
#include "support/TrescPliku.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace lurax;
using namespace lurax::archiwum;

namespace {

struct ArchiwumKosztorysowTest : ::testing::Test {
    test::TempDir dir;
    std::string arch, dane, tmp;
    void SetUp() override {
        arch = dir.Path() + "/arch/KAL1/";
        dane = dir.Path() + "/dane/";
        tmp = dir.Path() + "/tmp/";
        for (const auto& p : {arch, dane, tmp}) fs::create_directories(p);
    }
    // The zip source only borrows the bytes of tresc, and libzip reads them in zip_close, so the
    // string has to live until then. A failed ASSERT leaves this helper alone, not the test that
    // called it.
    void Luz(const std::string& symbol, const std::string& tresc) {
        int blad = 0;
        zip_t* z = zip_open((arch + symbol + ".LUZ").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &blad);
        ASSERT_NE(z, nullptr);
        ASSERT_GE(zip_file_add(z, (symbol + ".LUR").c_str(), zip_source_buffer(z, tresc.data(), tresc.size(), 0), 0),
                  0);
        ASSERT_EQ(zip_close(z), 0);
    }
};

TEST(ArchiwumKosztorysow, TreeExpansionAndDeletionTexts) {
    EXPECT_EQ(SymbolLinii("KS1-24-001   Nazwa"), "KS124001");
    EXPECT_EQ(SymbolLinii("A1   pierwszy"), "A1");
    // The limit lies between the two values: 29 still opens the tree expanded, 30 does not.
    EXPECT_TRUE(RozwinacDrzewo(29));
    EXPECT_FALSE(RozwinacDrzewo(30));
    const struct {
        int ile;
        std::string plik;
        std::string usunieto;
    } przypadki[] = {{1, "1 plik\r"_cp, "Usunięto 1 kosztorys z archiwum."_cp},
                     {2, "2 pliki\r"_cp, "Usunięto 2 kosztorysy z archiwum."_cp},
                     {5, "5 plików\r"_cp, "Usunięto 5 kosztorysów z archiwum."_cp}};
    // The Polish noun changes with the number, so 1, 2 and 5 stand for its three forms.
    for (const auto& p : przypadki) {
        EXPECT_EQ(TekstPytaniaUsuwania(p.ile, "/a/KAL1/"), "Na pewno usunąć "_cp + p.plik + "z katalogu /a/KAL1/")
            << p.ile;
        EXPECT_EQ(TekstUsunieto(p.ile), p.usunieto);
    }
}

TEST_F(ArchiwumKosztorysowTest, AllAtTheFirstExistingOverwritesTheRestWithoutAsking) {
    for (const char* s : {"A1", "A2", "A3"}) {
        Luz(s, std::string("nowy ") + s);
        dir.Write(std::string("dane/") + s + ".lur", "stary");
    }
    // A4 has no file in dane, so it is restored without a question.
    Luz("A4", "nowy A4");
    std::vector<std::string> pytania;
    std::vector<std::string> slownik;
    TPrzywracanieKosztorysow u;
    u.pokryc = [&](const std::string& s) {
        pytania.push_back(s);
        return TOdpowiedzPokryj::Wszystkie;
    };
    u.powtorz = [](const std::string&) { return false; };
    u.poPrzywroceniu = [&](const std::string& s) { slownik.push_back(s); };
    u.blad = [](const std::exception& e) { ADD_FAILURE() << e.what(); };
    const int n =
        PrzywrocKosztorysy({"A1   pierwszy", "A2   drugi", "A3   trzeci", "A4   czwarty"}, arch, dane, tmp, u);
    EXPECT_EQ(n, 4);
    // Wszystkie given for A1 also covers A2 and A3, which exist too.
    EXPECT_EQ(pytania, (std::vector<std::string>{"A1"}));
    EXPECT_EQ(slownik, (std::vector<std::string>{"A1", "A2", "A3", "A4"}));
    for (const char* s : {"A1", "A2", "A3", "A4"}) EXPECT_EQ(TrescPliku(dane + s + ".lur"), std::string("nowy ") + s);
    EXPECT_TRUE(fs::is_empty(tmp));
}

TEST_F(ArchiwumKosztorysowTest, AnswersSkipOrStopAndAFailureKeepsTheOldFile) {
    Luz("B1", "nowy B1");
    Luz("B3", "nowy B3");
    for (const char* s : {"B1", "B2", "B3"}) dir.Write(std::string("dane/") + s + ".lur", "stary");
    dir.Write("arch/KAL1/B2.LUZ", "to nie jest zip");
    // One answer per estimate: B1 is skipped, B2 is accepted but its archive is no zip, and B3
    // ends the run. Nothing is restored, hence the count of 0.
    std::vector<TOdpowiedzPokryj> odpowiedzi = {TOdpowiedzPokryj::Nie, TOdpowiedzPokryj::Tak, TOdpowiedzPokryj::Anuluj};
    std::size_t nr = 0;
    std::vector<std::string> bledy;
    TPrzywracanieKosztorysow u;
    // at() throws on a fourth question instead of reading past the answers.
    u.pokryc = [&](const std::string&) { return odpowiedzi.at(nr++); };
    u.powtorz = [](const std::string&) { return false; };
    u.blad = [&](const std::exception& e) { bledy.push_back(e.what()); };
    EXPECT_EQ(PrzywrocKosztorysy({"B1   a", "B2   b", "B3   c"}, arch, dane, tmp, u), 0);
    EXPECT_EQ(nr, 3u);
    ASSERT_EQ(bledy.size(), 1u);
    EXPECT_EQ(bledy[0].rfind("Nie udało sie rozpakować pliku: \r"_cp, 0), 0u);
    for (const char* s : {"B1", "B2", "B3"}) EXPECT_EQ(TrescPliku(dane + s + ".lur"), "stary") << s;
}

TEST_F(ArchiwumKosztorysowTest, DeletesMarkedArchivesAndCountsThem) {
    Luz("C1", "x");
    Luz("C2", "x");
    // Neither C9, which has no archive, nor the symbol with a parent folder adds to the count.
    EXPECT_EQ(UsunKosztorysy({"C1   a", "C2   b", "C9   brak", "../C1   zly"}, arch), 2);
    EXPECT_TRUE(fs::is_empty(arch));
}

// Into the store: an estimate held open elsewhere is asked about until it is free, Anuluj at
// that question stops the run, and nothing is written over it before the new one is unpacked.
TEST_F(ArchiwumKosztorysowTest, IntoTheStoreAHeldEstimateIsAskedAboutAndCancelStops) {
    Luz("S1", "nowy S1");
    Luz("S2", "nowy S2");
    Luz("S3", "nowy S3");
    std::map<std::string, std::string> magazyn = {{"S1", "stary"}, {"S2", "stary"}};
    std::map<std::string, int> zajety = {{"S1", 1}, {"S2", 5}};  // how many checks find it held
    std::vector<bool> powtorz = {true, false};                   // S1: free on the retry; S2: Anuluj
    std::size_t pytania = 0, ponowienia = 0;
    TPrzywracanieKosztorysow u;
    u.pokryc = [&](const std::string&) { return ++pytania, TOdpowiedzPokryj::Tak; };
    u.powtorz = [&](const std::string& t) {
        EXPECT_EQ(t.rfind("Nie można pokryć pliku\r"_cp, 0), 0u);
        return static_cast<bool>(powtorz.at(ponowienia++));
    };
    u.wMagazynie = [&](const std::string& s) { return magazyn.count(s) > 0; };
    // The counter drops after each comparison: S1 starts at 1, so the first check finds it held
    // and the second finds it free.
    u.zablokowany = [&](const std::string& s) { return zajety[s]-- > 0; };
    u.doMagazynu = [&](const std::string& plik, const std::string& s) { magazyn[s] = TrescPliku(plik); };
    EXPECT_EQ(PrzywrocKosztorysy({"S1   a", "S2   b", "S3   c"}, arch, dane, tmp, u), 1);
    // The retry for S1 does not repeat the overwrite question, so S1 and S2 are asked about once
    // each.
    EXPECT_EQ(pytania, 2u);
    EXPECT_EQ(ponowienia, 2u);
    EXPECT_EQ(magazyn["S1"], "nowy S1");
    EXPECT_EQ(magazyn["S2"], "stary");
    // S3 is neither in the store nor held, so its absence shows that the run ended at S2.
    EXPECT_EQ(magazyn.count("S3"), 0u);
    EXPECT_TRUE(fs::is_empty(dane));
}

}  // namespace
