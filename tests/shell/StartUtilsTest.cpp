/*
 * Checks the start helpers as plain calls: version texts made from dates, the arguments of a
 * restart, and the reminder that counts days of use. Dates, arguments and settings are passed in,
 * so only the file version test needs the disk.
 */
#include "core/CpLiteral.h"
#include "core/StartUtils.h"
#include "core/ext_Liczby.h"

#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"

#include <ctime>
#include <gtest/gtest.h>
#include <sys/time.h>

namespace lurax {
namespace {

// Days 1 to 9 are digits and later days go on with letters from a for 10, so 12 gives c and 31
// gives v.
TEST(Versions, DateBasedTextCodesTheDayInOneCharacter) {
    EXPECT_EQ(WersjaZDaty(EncodeDate(2013, 5, 12)), "13.05.c");
    EXPECT_EQ(WersjaZDaty(EncodeDate(2009, 11, 9)), "09.11.9");
    EXPECT_EQ(WersjaZDaty(EncodeDate(2000, 1, 31)), "00.01.v");

    test::TempDir dir;
    const std::string file = dir.Write("lurax");
    std::tm tm{};
    // Years count from 1900 and months from 0, so this is 12 May 2013; noon keeps the day clear of
    // midnight.
    tm.tm_year = 113, tm.tm_mon = 4, tm.tm_mday = 12, tm.tm_hour = 12, tm.tm_isdst = -1;
    const timeval when[2] = {{std::mktime(&tm), 0}, {std::mktime(&tm), 0}};
    ASSERT_EQ(utimes(file.c_str(), when), 0);
    EXPECT_EQ(WersjaPliku(file), "13.05.c");
    EXPECT_EQ(WersjaPliku(dir / "missing"), "");
    EXPECT_EQ(WersjaProgramuNET().substr(7), "NET");
}

TEST(Restart, KeepsEveryArgumentButInstbdeAndAddsTheIniFolderOnce) {
    using V = std::vector<std::string>;
    // Names match in any letter case, and a katINI already given keeps its value.
    EXPECT_EQ(ArgumentyAutostartu("/opt/lx/lurax", {"otworz=/a b.lur", "INSTBDE", "NoSSL"}, "/run/t/"),
              (V{"/opt/lx/lurax", "otworz=/a b.lur", "NoSSL", "katINI=/run/t/"}));
    EXPECT_EQ(ArgumentyAutostartu("/opt/lx/lurax", {"KATINI=/k"}, "/run/t/"), (V{"/opt/lx/lurax", "KATINI=/k"}));
}

TEST(KnrReminder, CountsDaysOfUseAndRemindsAfterThirteen) {
    test::ScriptedPrompter prompter;
    TMyIniSection s;
    PrzypomnienieWykopKNR(s, 100, 101);  // off by default: nothing at all
    EXPECT_TRUE(s.empty());

    IniWriteBool(s, "WYKOP_KNR_przypomnij", true);
    IniWriteInt(s, "WYKOP_KNR_licznik", 12);
    PrzypomnienieWykopKNR(s, 100, 100);  // the same day does not count
    EXPECT_EQ(IniReadInt(s, "WYKOP_KNR_licznik", -1), 12);
    PrzypomnienieWykopKNR(s, 100, 101);
    EXPECT_EQ(IniReadInt(s, "WYKOP_KNR_licznik", -1), 13);
    EXPECT_TRUE(prompter.boxes.empty());
    // The counter stands at 13 before this new day, so the box appears and counting restarts from
    // 0.
    PrzypomnienieWykopKNR(s, 101, 102);
    EXPECT_EQ(IniReadInt(s, "WYKOP_KNR_licznik", -1), 0);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].caption, "*** P R Z Y P O M N I E N I E ***");
    EXPECT_EQ(prompter.boxes[0].text.substr(0, 30), "Po ostatnim dokopiowaniu KNR-ó"_cp);
}

}  // namespace
}  // namespace lurax
