// Copying a file for the user: into a folder, a table with its companions, a failed copy
// that keeps the old target, and the retry question's three answers.
#include "shell/KopiujPlik.h"

#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"
#include "support/FaultyFileIo.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/TrescPliku.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace lurax {
namespace {

namespace fs = std::filesystem;

struct KopiujPlikTest : ::testing::Test {
    test::TempDir dir;
    test::ScriptedPrompter pytania;
};

TEST_F(KopiujPlikTest, IntoAFolderAndATableWithItsCompanions) {
    const std::string zrodlo = dir.Write("we/przedmiar.xls", "arkusz");
    fs::create_directories(dir / "wy");
    ASSERT_TRUE(KopiujPlik(zrodlo, dir / "wy/"));
    EXPECT_EQ(TrescPliku(dir / "wy/przedmiar.xls"), "arkusz");

    dir.Write("we/MATER.DBF", "tabela");
    dir.Write("we/MATER.DBT", "memo");
    dir.Write("wy/MATER.DBF", "stara");
    dir.Write("wy/MATER.MDX", "stary indeks");  // the new table has no index: this must go
    ASSERT_TRUE(KopiujPlik(dir / "we/MATER.DBF", dir / "wy"));
    EXPECT_EQ(TrescPliku(dir / "wy/MATER.DBF"), "tabela");
    EXPECT_EQ(TrescPliku(dir / "wy/MATER.DBT"), "memo");
    EXPECT_FALSE(fs::exists(dir / "wy/MATER.MDX"));
    EXPECT_TRUE(pytania.boxes.empty());
    for (const auto& e : fs::directory_iterator(dir / "wy"))
        EXPECT_EQ(e.path().filename().string().find("tmp"), std::string::npos) << e.path();
}

// Tables copied from other systems mix the case of their names: the companions go with the
// table whatever their case, and the target's old companion of another case goes.
TEST_F(KopiujPlikTest, CompanionsOfAnotherCase) {
    dir.Write("we/mater.DBF", "tabela");
    dir.Write("we/mater.dbt", "memo");
    dir.Write("wy/MATER.MDX", "stary indeks");
    ASSERT_TRUE(KopiujPlik(dir / "we/mater.DBF", dir / "wy/mater.DBF"));
    EXPECT_EQ(TrescPliku(dir / "wy/mater.DBF"), "tabela");
    EXPECT_EQ(TrescPliku(dir / "wy/mater.dbt"), "memo");
    EXPECT_FALSE(fs::exists(dir / "wy/MATER.MDX"));
}

// A full disk: the user is asked; retry fails again, then skip gives up and the old target
// is still there, whole.
TEST_F(KopiujPlikTest, FailedCopyKeepsTheTargetRetryThenSkip) {
    const std::string zrodlo = dir.Write("nowy.xls", std::string(5000, 'n'));
    const std::string cel = dir.Write("cel.xls", "stary");
    test::FullDiskIo pelny;
    ScopedFileIo zakres(pelny);
    pytania.answers = {mrOk, mrExtra};
    EXPECT_FALSE(KopiujPlikOpcje(zrodlo, cel, true, false));
    ASSERT_EQ(pytania.boxes.size(), 2u);
    EXPECT_EQ(pytania.boxes[0].caption, "Błąd przy kopiowaniu !"_cp);
    EXPECT_EQ(pytania.boxes[0].text.rfind("Nie można skopiwać pliku:\r  \""_cp, 0), 0u);
    EXPECT_EQ(TrescPliku(cel), "stary");
    EXPECT_FALSE(fs::exists(cel + ".lurax-tmp"));
}

TEST_F(KopiujPlikTest, StopEndsTheOperationSilently) {
    const std::string zrodlo = dir.Write("nowy.xls", "n");
    test::FailingSyncIo zlySync;
    ScopedFileIo zakres(zlySync);
    pytania.answers = {mrAnuluj};
    EXPECT_THROW(KopiujPlik(zrodlo, dir / "cel.xls"), EAbort);
    EXPECT_FALSE(fs::exists(dir / "cel.xls"));
}

}  // namespace
}  // namespace lurax
