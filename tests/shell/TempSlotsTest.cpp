/*
 * Checks how copies of the program claim one of five numbered temporary folders, each guarded by a
 * lock file beside it, and how the program's folder variables are built on such a slot. Most tests
 * drive TempSlot directly in a temporary folder. The last goes through UstawKatalogi and
 * ZwolnijKatalogi, which work on global state, so it has to release what it sets up.
 */
#include "core/CommandLine.h"
#include "core/CpLiteral.h"
#include "core/Katalogi.h"
#include "core/ProgramState.h"
#include "platform/TempSlots.h"

#include "support/TempDir.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace lurax {
namespace {

namespace fs = std::filesystem;
using platform::SlotError;
using platform::TempSlot;

// Uses lstat, which does not follow links: a link counts as present even if its target is gone, so
// the tests can tell a removed link from a removed target.
bool Exists(const std::string& p) {
    struct stat st {};
    return lstat(p.c_str(), &st) == 0;
}

class TempSlots : public ::testing::Test {
protected:
    test::TempDir dir;
    // Ends with a slash because slot names are appended directly; it is built from dir, so it must
    // be declared after it.
    std::string base = dir.Path() + "/";
};

TEST_F(TempSlots, FiveCopiesTakeSlotsInOrderAndASixthIsRefused) {
    std::array<TempSlot, 5> sloty;
    for (int n = 0; n < 5; ++n) {
        ASSERT_EQ(sloty[n].Take(base), SlotError::None);
        EXPECT_EQ(sloty[n].Number(), n);
        EXPECT_EQ(sloty[n].Folder(), base + "LURTMP" + std::to_string(n) + "/");
        EXPECT_TRUE(fs::is_directory(sloty[n].Folder() + "KAL1"));
        EXPECT_TRUE(fs::is_regular_file(sloty[n].Folder() + "lock.tmp"));
    }
    TempSlot sixth;
    EXPECT_EQ(sixth.Take(base), SlotError::TooMany);
    EXPECT_FALSE(sixth.Held());

    // A slot given back is removed and taken again by the next copy.
    sloty[2].Release();
    EXPECT_FALSE(Exists(base + "LURTMP2"));
    EXPECT_FALSE(Exists(base + "LURTMP2.lock"));
    // Slot 2 is the only free one, so the refused object can be used again and must get that
    // number.
    ASSERT_EQ(sixth.Take(base), SlotError::None);
    EXPECT_EQ(sixth.Number(), 2);
}

TEST_F(TempSlots, StaleFolderIsClearedWithoutFollowingLinks) {
    // Left by a copy that died: its lock is free, its folder still full.
    dir.Write("LURTMP0/KAL1/old.dbf");
    dir.Write("LURTMP0/lock.tmp");
    fs::permissions(dir / "LURTMP0/lock.tmp", fs::perms::owner_read);
    // A link planted in a stale folder must not lead the cleanup elsewhere.
    const std::string keep = dir.Write("elsewhere/keep.txt");
    fs::create_directory_symlink(dir / "elsewhere", dir / "LURTMP0/link");

    TempSlot slot;
    ASSERT_EQ(slot.Take(base), SlotError::None);
    EXPECT_EQ(slot.Number(), 0);
    EXPECT_FALSE(Exists(slot.Folder() + "KAL1/old.dbf"));
    EXPECT_FALSE(Exists(slot.Folder() + "link"));
    // Only the link itself may go; the file behind it has to survive.
    EXPECT_TRUE(Exists(keep));
}

TEST_F(TempSlots, LockFileThatIsALinkIsNeverUsed) {
    const std::string target = dir.Write("target", "");
    fs::create_symlink(target, dir / "LURTMP0.lock");
    TempSlot slot;
    ASSERT_EQ(slot.Take(base), SlotError::None);
    // Nobody holds slot 0, yet it is passed over because of the link, and the next number is
    // taken.
    EXPECT_EQ(slot.Number(), 1);
}

TEST_F(TempSlots, FoldersOfTheRunAreSetAndGivenBack) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    // Copied before setenv, which may invalidate the pointer; later the pointer serves only as a
    // null test.
    const std::string savedRuntime = saved ? saved : "";
    setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
    const std::string priv = base + "lurax/";

    UstawParametry({"katexe=/opt/lurax"}, "/");
    UstawKatalogi();
    EXPECT_EQ(KatalogExe, "/opt/lurax/");
    EXPECT_EQ(KatalogExe2(), KatalogExe);
    EXPECT_EQ(KatalogTmp, priv + "LURTMP0/");
    EXPECT_EQ(KatalogDanych, KatalogTmp + "KAL1/");
    EXPECT_EQ(KatalogBibliotek, KatalogTmp + "LUR/");
    EXPECT_EQ(KatalogRob(), KatalogDanych + "ROB/");
    EXPECT_EQ(NazwaKataloguDanych(), "KAL1/");
    EXPECT_EQ((fs::status(priv).permissions() & fs::perms::all), fs::perms::owner_all);
    ASSERT_NE(Ustawienia(), nullptr);
    IniPiszBool("Sekcja", "Klucz", true);
    // Read back in different letter case, so section and key names must match regardless of case.
    EXPECT_TRUE(IniCzytajBool("sekcja", "klucz", false));

    // With every other slot held the start stops with the program's message.
    std::array<std::unique_ptr<TempSlot>, 4> others;
    for (auto& s : others) {
        s = std::make_unique<TempSlot>();
        ASSERT_EQ(s->Take(priv), SlotError::None);
    }
    std::string second;
    try {
        UtworzKatalogTmp(second);
        ADD_FAILURE() << "a sixth slot was given";
    } catch (const EBladUruchomienia& e) {
        EXPECT_EQ(e.Message(), "Zbyt dużo uruchomionych kopii programu"_cp);
    }

    // Copied first, so the check does not depend on what the release leaves in the global.
    const std::string tmp = KatalogTmp;
    ZwolnijKatalogi();
    EXPECT_FALSE(Exists(tmp));
    EXPECT_EQ(Ustawienia(), nullptr);
    EXPECT_EQ(NumerSlotu(), -1);
    KatalogExe.clear();
    if (saved) setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
}

}  // namespace
}  // namespace lurax
