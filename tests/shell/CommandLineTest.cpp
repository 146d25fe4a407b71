/*
 * Checks how program arguments are matched, split and turned into start options. UstawParametry
 * takes the argument list and the folder that relative paths start from; the other calls then read
 * the result from state shared by the whole program. Each case therefore sets its own list first,
 * which replaces the one before it.
 */
#include "core/CommandLine.h"

#include <gtest/gtest.h>

namespace lurax {
namespace {

// `value` also picks the call under test: nullptr goes to JestParametr, while text, even empty,
// goes to WartoscParametru.
struct SwitchCase {
    std::vector<std::string> args;
    const char* sw;
    bool found;
    const char* value;  // nullptr: a plain switch
};

TEST(CommandLine, SwitchesMatchAsTheProgramAlwaysDid) {
    const SwitchCase cases[] = {
        {{"OTWORZ=C:\\A.LUR"}, "otworz=", true, "C:\\A.LUR"},               // any case, value kept
        {{"xotworz=a.lur"}, "otworz=", false, ""},                          // only at the front
        {{"a", "otworz=1.lur", "otworz=2.lur"}, "otworz=", true, "1.lur"},  // the first counts
        {{"otworz="}, "otworz=", true, ""},
        {{"katexe=/opt/lx"}, "katEXE=", true, "/opt/lx"},
        {{"nossl"}, "NoSSL", true, nullptr},
        {{"NoSSL=1"}, "NoSSL", false, nullptr},  // plain: whole argument
        {{"BezSprDLLx"}, "BezSprDLL", false, nullptr},
        {{}, "instbde", false, nullptr},
    };
    for (const auto& c : cases) {
        UstawParametry(c.args, "/start");
        SCOPED_TRACE(c.sw);
        if (c.value) {
            // The preset text proves that a missing switch empties the output: the "xotworz=" row
            // expects "", not "left over".
            std::string v = "left over";
            EXPECT_EQ(WartoscParametru(c.sw, v), c.found);
            EXPECT_EQ(v, c.value);
        } else {
            EXPECT_EQ(JestParametr(c.sw), c.found);
        }
    }
}

TEST(CommandLine, FileToOpenIsMadeAbsoluteAndMayComeBare) {
    // The path is joined to the folder and "dir/.." cancels out, leaving /home/u/Kos1.LUR.
    UstawParametry({"otworz=dir/../Kos1.LUR"}, "/home/u");
    EXPECT_EQ(ParametryStartu().Otworz, "/home/u/Kos1.LUR");
    UstawParametry({"otworz=/abs/k.luz"}, "/home/u");
    EXPECT_EQ(ParametryStartu().Otworz, "/abs/k.luz");
    // A file manager passes the bare name; an argument that is a switch is never taken so.
    UstawParametry({"host=x.lur", "BezSprDLL", "przedmiar.ATH"}, "/d");
    EXPECT_EQ(ParametryStartu().Otworz, "/d/przedmiar.ATH");
    EXPECT_TRUE(ParametryStartu().BezSprDLL);
    // An unaccepted extension leaves the path empty, and nothing remains of the file set before.
    UstawParametry({"notatki.txt"}, "/d");
    EXPECT_EQ(ParametryStartu().Otworz, "");
}

TEST(CommandLine, ServiceOptionsAreKeptForTheClient) {
    UstawParametry({"URL=https://h:1/p", "prot=http", "host=srv", "port=81", "path=lx", "NOSSL", "ash=/x/help.ash",
                    "instbde", "katINI=/k"},
                   "/");
    const auto& p = ParametryStartu();
    EXPECT_EQ(p.Usluga.Url, "https://h:1/p");
    EXPECT_EQ(p.Usluga.Prot, "http");
    EXPECT_EQ(p.Usluga.Host, "srv");
    EXPECT_EQ(p.Usluga.Port, "81");
    EXPECT_EQ(p.Usluga.Path, "lx");
    EXPECT_TRUE(p.Usluga.NoSSL);
    EXPECT_FALSE(p.Usluga.JestProxy);
    EXPECT_EQ(p.Ash, "/x/help.ash");
    EXPECT_TRUE(p.InstBde);
    EXPECT_EQ(p.KatIni, "/k");
}

TEST(CommandLine, ProxyPasswordIsNeverTakenFromTheCommandLine) {
    // The first three colons part host, port and user; all the rest, "tajne:haslo" with its own
    // colon, is the password and is dropped.
    UstawParametry({"a", "proxy=gw:3128:jan:tajne:haslo"}, "/");
    const auto& u = ParametryStartu().Usluga;
    EXPECT_TRUE(u.JestProxy);
    EXPECT_EQ(u.ProxyHost, "gw");
    EXPECT_EQ(u.ProxyPort, "3128");
    EXPECT_EQ(u.ProxyUzytkownik, "jan");
    EXPECT_TRUE(u.ProxyHasloPominiete);
    // The stored arguments are searched too, since they can be read back without going through the
    // parsed options.
    for (const auto& arg : Parametry()) EXPECT_EQ(arg.find("tajne"), std::string::npos) << arg;
    std::string v;
    EXPECT_TRUE(WartoscParametru("proxy=", v));
    EXPECT_EQ(v, "gw:3128:jan");

    UstawParametry({"proxy=gw:8080"}, "/");
    EXPECT_EQ(ParametryStartu().Usluga.ProxyPort, "8080");
    EXPECT_FALSE(ParametryStartu().Usluga.ProxyHasloPominiete);
}

}  // namespace
}  // namespace lurax
