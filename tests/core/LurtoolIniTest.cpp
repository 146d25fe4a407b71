// lurtool ini-get and ini-set seen from outside: a settings file written by one and read
// by the other, Polish text in UTF-8 on the command line and cp1250 in the file.
#include "support/RunTool.h"

#include "core/CpLiteral.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using lurax::testing::RunLurtool;
using namespace lurax;

TEST(LurtoolIni, SetThenGetAcrossLetterCase) {
    const test::TempDir dir;
    const std::string file = dir / "LUR2006.INI";

    auto r = RunLurtool({"ini-set", file, "Ustawienia", "Kolor", "$000000FF"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    r = RunLurtool({"ini-set", file, "USTAWIENIA", "Nagłówek", "Łódź, ul. Źródlana"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    r = RunLurtool({"ini-set", file, "ustawienia", "kolor", "$00FF0000"});
    EXPECT_EQ(r.exitCode, 0) << r.err;

    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[Ustawienia]\r\nkolor=$00FF0000\r\nNagłówek=Łódź, ul. Źródlana\r\n\r\n"_cp);

    r = RunLurtool({"ini-get", file, "ustawienia", "NAGŁÓWEK"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "Łódź, ul. Źródlana\n");
    r = RunLurtool({"ini-get", file, "Ustawienia", "Brak"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Brak"), std::string::npos);
    r = RunLurtool({"ini-get", file, "Inna", "Kolor"});
    EXPECT_EQ(r.exitCode, 1);
    r = RunLurtool({"ini-get", file, "Ustawienia"});
    EXPECT_EQ(r.exitCode, 2);
}
