// Finding the user's PKPP table and the example the program builds in its place.
#include "wki/WkiPkppTabela.h"

#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lurax {
namespace {

namespace fs = std::filesystem;

constexpr int kWierszyPrzykladu = 21;

class PkppTabela : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(wlasny);
        fs::create_directories(przyklad);
    }
    // A PKPP table of `wierszy` rows under the given folder and file name.
    static void Tabela(const std::string& folder, const std::string& nazwa, int wierszy) {
        TPkppDBF t;
        t.DatabaseName = folder;
        t.TableName = nazwa;
        t.UtworzZbior();
        t.Aktywuj();
        for (int i = 0; i < wierszy; ++i) {
            t.Append();
            t.UstawPoleStr(TPkppDBF::KOD, "9." + std::to_string(i));
            t.Post();
        }
        t.Zamknij();
    }

    test::TempDir dir;
    std::string wlasny = dir / "konto/";
    std::string przyklad = dir / "lur/";
};

// A table put in the account's folder by hand keeps whatever case its name was given.
TEST_F(PkppTabela, OwnTableIsFoundWhateverTheCaseOfItsName) {
    Tabela(wlasny, "PKPP", 2);
    fs::rename(wlasny + "PKPP.DBF", wlasny + "pkpp.dbf");
    fs::rename(wlasny + "PKPP.MDX", wlasny + "pkpp.mdx");
    TPkppDBF t;
    EXPECT_FALSE(OtworzTabelePkpp(t, wlasny, przyklad));
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(fs::path(t.PelnaNazwa()).filename(), "pkpp.dbf");
    t.Zamknij();
    EXPECT_FALSE(fs::exists(przyklad + "PKPP_PRZYKLAD.DBF"));

    // Taking a new table replaces that one rather than leaving two tables side by side.
    const std::string nowa = dir / "NOWA.DBF";
    Tabela(dir.Path(), "NOWA", 3);
    WczytajWlasnaTabelePkpp(nowa, wlasny);
    int tabel = 0;
    for (const auto& e : fs::directory_iterator(wlasny))
        tabel += e.path().extension() == ".dbf" || e.path().extension() == ".DBF";
    EXPECT_EQ(tabel, 1);
    EXPECT_FALSE(OtworzTabelePkpp(t, wlasny, przyklad));
    EXPECT_EQ(t.RecordCount(), 3);
}

// An example cut short (the program killed while building it) or left half built is built
// again whole; a whole one is used as it stands.
TEST_F(PkppTabela, ExampleCutShortIsBuiltAgain) {
    Tabela(przyklad, "PKPP_PRZYKLAD", 3);
    dir.Write("lur/PKPP_PRZYKLAD.tmp/PKPP_PRZYKLAD.DBF", "left by a build that was killed");
    TPkppDBF t;
    EXPECT_TRUE(OtworzTabelePkpp(t, wlasny, przyklad));
    EXPECT_EQ(t.RecordCount(), kWierszyPrzykladu);
    EXPECT_TRUE(t.ZnajdzKlucz("2.A.1"));
    t.Zamknij();
    EXPECT_FALSE(fs::exists(przyklad + "PKPP_PRZYKLAD.tmp"));
    EXPECT_FALSE(fs::exists(wlasny + "PKPP.DBF"));

    const auto zmiana = fs::last_write_time(przyklad + "PKPP_PRZYKLAD.DBF");
    EXPECT_TRUE(OtworzTabelePkpp(t, wlasny, przyklad));
    EXPECT_EQ(t.RecordCount(), kWierszyPrzykladu);
    EXPECT_EQ(fs::last_write_time(przyklad + "PKPP_PRZYKLAD.DBF"), zmiana);
}

}  // namespace
}  // namespace lurax
