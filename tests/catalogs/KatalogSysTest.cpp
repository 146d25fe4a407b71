// The system-data folder as the program's start sets it: every table bound to it lands in the
// running copy's temporary folder, never in the folder the program was started from.
#include "catalogs/zbioryInne2.h"
#include "catalogs/zbioryNor.h"
#include "catalogs/zbioryNorS.h"
#include "catalogs/zbioryWydr.h"
#include "core/CommandLine.h"
#include "core/Katalogi.h"
#include "core/ProgramState.h"

#include "support/TempDir.h"
#include "support/ZmiennaSrodowiska.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace lurax {
namespace {

namespace fs = std::filesystem;

class KatalogSysStart : public ::testing::Test {
protected:
    // The members are built before SetUp, so XDG_RUNTIME_DIR already names the test's folder when
    // UstawKatalogi runs.
    void SetUp() override {
        fs::create_directories(dir / "start");
        poprzedni_ = fs::current_path();
        fs::current_path(dir / "start");
        UstawParametry({}, "/");
        UstawKatalogi();
    }
    void TearDown() override {
        ZwolnijKatalogi();
        KatalogExe.clear();
        // Leaves the start folder before dir, destroyed after TearDown, removes it.
        fs::current_path(poprzedni_);
        ResetProgramState();
    }

    // Must stay before runtime, whose initialiser uses its path.
    test::TempDir dir;
    test::ZmiennaSrodowiska runtime{"XDG_RUNTIME_DIR", dir.Path()};
    fs::path poprzedni_;
};

TEST_F(KatalogSysStart, SystemTablesLiveInTheCopysTemporaryFolder) {
    ASSERT_FALSE(KatalogTmp.empty());
    EXPECT_EQ(KatalogSys, KatalogTmp + NazwaKataloguSystemowego());
    EXPECT_TRUE(fs::is_directory(KatalogSys));

    std::vector<std::unique_ptr<TZbiorDBF>> tabele;
    // The tables are only constructed here, not opened, so the loop checks the names they would
    // use.
    tabele.push_back(std::make_unique<TWydrSysDBF>());
    tabele.push_back(std::make_unique<TNorBSwDBF>());
    tabele.push_back(std::make_unique<TRusztDBF>());
    tabele.push_back(std::make_unique<TWykAthDBF>());
    tabele.push_back(std::make_unique<TWykDBF>());
    tabele.push_back(std::make_unique<TCpvDBF>());
    tabele.push_back(std::make_unique<TPkppDBF>());
    for (auto& t : tabele) {
        SCOPED_TRACE(t->NazwaKlasy());
        // For a folder name ending in a slash, parent_path only drops the slash, so the folder
        // itself is compared.
        EXPECT_EQ(fs::path(t->PelnaNazwa()).parent_path(), fs::path(KatalogSys).parent_path());
    }

    // The system print templates are written there on first use.
    TWydrSysDBF wydruki;
    wydruki.OtworzLubUtworz(true);
    wydruki.Zamknij();
    EXPECT_TRUE(fs::exists(fs::path(KatalogSys) / "WYDRSYS.DBF"));
    // Nothing may have been written to the current folder, where the program was started.
    EXPECT_TRUE(fs::is_empty(dir / "start"));

    // Copied because ZwolnijKatalogi clears KatalogSys.
    const std::string sys = KatalogSys;
    // TearDown calls this again, so a second call with the folders already released has to work.
    ZwolnijKatalogi();
    EXPECT_TRUE(KatalogSys.empty());
    EXPECT_FALSE(fs::exists(sys));
}

}  // namespace
}  // namespace lurax
