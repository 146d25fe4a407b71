// Converted estimates saved into the reference service's store and read back, and the two
// lurtool commands on the same tables.
#include "support/StaryWermat.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pliki.h"
#include "engine/net/WermatMgr_Net.h"
#include "net/net_Session.h"
#include "support/NetTestSupport.h"
#include "support/RunTool.h"
#include "support/ScriptedPrompter.h"
#include "support/ServiceProcess.h"
#include "support/SerwisLogowanie.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lurax {
namespace {

using test::W;

// Rows run as the reader expects them: the " 0" header, the title and group name rows, then item 1
// as a type 10 row followed by a type 11 row with the same group and item number.
std::vector<TWierszWermat1> Tabela() {
    TWierszWermat1 p = W(" 01", 1, 10, "", "1.0000 1.0000 1.0000");
    p.SJM = "020";
    p.P1 = 3;
    return {W(" 0", 0, 0, "T", "TradTTT"), W(" 03", 0, 1, "", "Szkoła"_cp), W(" 01", 0, 9, "", "Dach"), p,
            W(" 01", 1, 11, "0202010301000", "Pokrycie")};
}

class Wermat1Service : public test::NetClientTest {
protected:
    void SetUp() override {
        NetClientTest::SetUp();
        // A failure here ends SetUp before the network store is installed. The test body is then
        // skipped, but TearDown still runs.
        ASSERT_TRUE(test::ZalogujDoSerwisu(service, "Ala", "haslo-Ala"));
        ZainstalujWermatMgrNet();
    }
    void TearDown() override {
        // The store is unset while the client is still open, so nothing can go through it to a
        // closed connection.
        UstawMagazynKosztorysow(nullptr);
        ZamknijKlienta();
        NetClientTest::TearDown();
    }
    test::TServiceProcess service;
    test::TempDir dir;
    test::ScriptedPrompter prompter;
};

TEST_F(Wermat1Service, AConvertedEstimateIsStoredAndReadBack) {
    test::ZapiszStaryWermat(dir.Path(), "SZK01001", Tabela());
    ASSERT_TRUE(KonwertujWermat1(dir.Path(), "SZK01001", "NOW01001", nullptr));
    // A successful conversion reports through its result alone; a box here would mean an error was
    // shown.
    EXPECT_TRUE(prompter.boxes.empty());
    TWermat2 k;
    k.WczytajZSieci("NOW01001", true);
    EXPECT_EQ(k.Nazwy().getPole(2), "Szkoła"_cp);
    ASSERT_EQ(k.Grupy().GetCount(), 1);
    // The type 10 and type 11 rows together make one item, not two.
    ASSERT_EQ(k.Grupy().Grupa(1)->Pozycje().GetCount(), 1);
    // The thirteen digits 0202010301000 are split 4-2-2-2-3, giving 0202-01-03-01-000.
    EXPECT_EQ(k.Grupy().Grupa(1)->Pozycje().GetItem(1)->Symbol(), "0202-01-03-01-000");
}

TEST(Wermat1Tool, TablesAndDosEstimatesBecomeEstimateFiles) {
    test::TempDir dir, dane;
    test::ZapiszStaryWermat(dir.Path(), "SZK01001", Tabela());
    const std::string out = dir / "NOW01001.lur";
    auto r = testing::RunLurtool({"wermat1-import", dir.Path(), "SZK01001", out});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    TWermat2 k;
    k.WczytajZPliku(out, true);
    EXPECT_EQ(k.Nazwy().getPole(2), "Szkoła"_cp);

    r = testing::RunLurtool({"wermat1-import", dir.Path(), "BRAK0001", dir / "x.lur"});
    // A missing table must give a failing exit code and leave no empty or half-written output
    // behind.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.lur"));

    test::ZapiszStaryWermat(dane.Path(), "zrodlo", Tabela());
    std::filesystem::rename(dane / "zrodlo.DBF", dane / "zrodlo.dbf");
    dane.Write("tryb", "ok");
    const std::string dos = dir / "DOS01001.lur";
    r = testing::RunLurtool({"dos-import", "--converter", std::string(LURAX_FIXTURES_DIR) + "/dos/konwerter.sh",
                             "--data", dane.Path(), "KOSZT1", dos});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    TWermat2 d;
    d.WczytajZPliku(dos, true);
    EXPECT_EQ(d.Grupy().GetCount(), 1);
    // VEVADEZ.EXE is never created in the folder, so the converter cannot start. Only the exit
    // code is checked, because dos already exists from the run before.
    r = testing::RunLurtool({"dos-import", "--converter", dane / "VEVADEZ.EXE", "--data", dane.Path(), "KOSZT1", dos});
    EXPECT_EQ(r.exitCode, 1);
}

}  // namespace
}  // namespace lurax
