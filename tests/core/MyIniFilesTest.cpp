/*
 * Checks the settings file and the typed access to its lines. A TMyIniFile holds named sections in
 * the order first met, and a section is a plain list of text lines that the IniRead and IniWrite
 * functions search and change in place. Changes therefore live in memory until Save writes them to
 * FileName, and Load replaces whatever memory held. The file tests work in temporary directories;
 * the typed tests need no file at all.
 */
#include "core/MyIniFiles.h"

#include "core/Classes.h"
#include "core/CpLiteral.h"
#include "core/Exceptions.h"

#include "support/TempDir.h"
#include "support/TrescPliku.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace lurax;
namespace fs = std::filesystem;

namespace {

using test::TempDir;

// Binary mode keeps the line ends exactly as given. The stream is a temporary, closed at the end
// of the statement, so the file is complete before anything loads it.
void WriteAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

// Lines before the first header are dropped, as are blank ones, and blanks around a line are
// trimmed while those inside stay. CR, LF and CR LF each end a line. "[]" opens a section with an
// empty name.
TEST(MyIniFile, LoadMergesRepeatedHeadersAndKeepsLinesVerbatim) {
    TMyIniFile ini;
    ini.LoadFromText(
        "orphan=1\r\n"
        "[Druk]\r\n"
        "  Kolor = 5  \r\n"
        "; komentarz\r\n"
        "\r\n"
        "Kolor=7\n"
        "[Inne]\rA=1\r"
        "[DRUK]\r\n"
        "Kolor=9\r\n"
        "[]\r\n"
        "x\r\n");
    ASSERT_EQ(ini.SectionCount(), 3);
    EXPECT_EQ(ini.SectionName(0), "Druk");  // the name as first met
    EXPECT_EQ(ini.SectionName(1), "Inne");
    EXPECT_EQ(ini.SectionName(2), "");
    const TMyIniSection expected = {"Kolor = 5", "; komentarz", "Kolor=7", "Kolor=9"};
    EXPECT_EQ(ini.Section("druk"), expected);
    // "Kolor = 5" has a blank before "=", so it does not answer to Kolor; the first real line does.
    EXPECT_EQ(IniReadInt(ini.Section("Druk"), "Kolor", 0), 7);
    EXPECT_EQ(ini.Section("Inne"), TMyIniSection{"A=1"});
    EXPECT_EQ(ini.Section(""), TMyIniSection{"x"});
    // Looking up sections that exist, in whatever letter case, adds none.
    EXPECT_EQ(ini.SectionCount(), 3);
}

TEST(MyIniFile, SectionNamesFollowPolishLetterCase) {
    TMyIniFile ini;
    ini.LoadFromText("[Ćwiczenia Łąka]\r\na=1\r\n[ćWICZENIA łĄKA]\r\nb=2\r\n"_cp);
    ASSERT_EQ(ini.SectionCount(), 1);
    EXPECT_EQ(ini.Section("ĆWICZENIA ŁĄKA"_cp).size(), 2u);
    // Section creates a missing section, so this read already adds "x" as the second one, which
    // the last check relies on.
    EXPECT_EQ(IniReadStr(ini.Section("x"), "ą"_cp, "d"), "d");
    IniWriteStr(ini.Section("x"), "Żółw"_cp, "1");
    EXPECT_EQ(IniReadStr(ini.Section("X"), "żÓŁW"_cp, ""), "1");
    EXPECT_EQ(ini.SectionName(1), "x");
}

TEST(MyIniFile, SaveWritesCrLfAndEmptySections) {
    TempDir dir;
    TMyIniFile ini;
    ini.FileName = dir.File("LUR2006.INI");
    ini.Load();  // a missing file: empty settings, no error
    EXPECT_EQ(ini.SectionCount(), 0);
    IniWriteInt(ini.Section("Okno"), "Lewo", 10);
    // The lookup alone creates the section, and Save writes it as a bare header.
    ini.Section("Pusta");  // only looked up
    IniWriteStr(ini.Section("Okno"), "Tytul", " z blankiem");
    ini.Save();
    EXPECT_EQ(TrescPliku(ini.FileName), "[Okno]\r\nLewo=10\r\nTytul= z blankiem\r\n\r\n[Pusta]\r\n\r\n");

    TMyIniFile back;
    back.FileName = ini.FileName;
    back.Load();
    EXPECT_EQ(back.SaveToText(), ini.SaveToText());
    EXPECT_EQ(IniReadStr(back.Section("okno"), "tytul", ""), " z blankiem");  // value not trimmed
}

TEST(MyIniFile, LoadReplacesContentsAndMissingFileEmptiesThem) {
    TempDir dir;
    TMyIniFile ini;
    ini.FileName = dir.File("a.ini");
    WriteAll(ini.FileName, "[A]\nx=1\n");
    // Present only in memory; Load must discard it, which leaves "A" as the single section.
    ini.Section("Stara");
    ini.Load();
    ASSERT_EQ(ini.SectionCount(), 1);
    EXPECT_EQ(ini.SectionName(0), "A");
    ini.FileName = dir.File("missing.ini");
    ini.Load();
    EXPECT_EQ(ini.SectionCount(), 0);
    // FindSection returns null for a missing name, where Section would create it.
    EXPECT_EQ(ini.FindSection("A"), nullptr);
}

namespace {
// Fails every write after the first `allowed` bytes: a full disk in the middle of a save.
class FullDiskIniIo : public PosixFileIo {
public:
    // Refuses a write that would pass the limit as a whole instead of writing part of it, and sets
    // errno as a full disk does. With the limit left at 0, the first write of any bytes fails.
    int64_t Write(int fd, const void* buffer, int64_t count) override {
        if (written_ + count > allowed_) {
            errno = ENOSPC;
            return -1;
        }
        written_ += count;
        return PosixFileIo::Write(fd, buffer, count);
    }
    int64_t allowed_ = 0;
    int64_t written_ = 0;
};
}  // namespace

TEST(MyIniFile, FailedSaveKeepsTheOldFile) {
    TempDir dir;
    TMyIniFile ini;
    ini.FileName = dir.File("LUR2006.INI");
    IniWriteStr(ini.Section("A"), "k", "stare");
    ini.Save();
    const std::string old = TrescPliku(ini.FileName);

    IniWriteStr(ini.Section("A"), "k", std::string(5000, 'n'));
    FullDiskIniIo io;
    {
        // The replacement ends with this block, so the file is read back through normal I/O. `io`
        // is declared outside because it must outlive the scope that refers to it.
        ScopedFileIo scope(io);
        EXPECT_THROW(ini.Save(), EStreamError);
    }
    EXPECT_EQ(TrescPliku(ini.FileName), old);
    EXPECT_EQ(IniReadStr(ini.Section("A"), "k", "").size(), 5000u);  // memory unchanged
    // No temporary file is left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(fs::path(ini.FileName).parent_path())) ++files;
    EXPECT_EQ(files, 1);
}

// A directory stands at the path: it exists but cannot be read as a file, so Load raises, whereas
// a missing file just gives empty settings.
TEST(MyIniFile, UnreadableFileRaises) {
    TempDir dir;
    TMyIniFile ini;
    ini.FileName = dir.File("katalog");
    fs::create_directory(ini.FileName);
    EXPECT_THROW(ini.Load(), EStreamError);
}

// Only "1" and "on", in any letter case, mean true. Any other value that is present means false,
// even an empty one or " 1" with a leading blank; the default counts only when the key is missing.
TEST(MyIniTyped, Booleans) {
    struct Case {
        const char* line;
        bool def, expected;
    } cases[] = {
        {"B=1", false, true},    {"B=On", false, true},    {"B=oN", false, true}, {"B=0", true, false},
        {"B=true", true, false}, {"B=yes", true, false},   {"B=", true, false},   {"B= 1", true, false},
        {"Inna=1", true, true},  {"Inna=1", false, false},
    };
    for (const auto& c : cases) {
        TMyIniSection s{c.line};
        EXPECT_EQ(IniReadBool(s, "b", c.def), c.expected) << c.line;
    }
    TMyIniSection s;
    IniWriteBool(s, "T", true);
    IniWriteBool(s, "F", false);
    EXPECT_EQ(s, (TMyIniSection{"T=1", "F=0"}));
}

// Hex values are written as $ and eight digits, so -1 becomes $FFFFFFFF and reads back as -1.
// Unlike booleans, an empty or unreadable number falls back to the default.
TEST(MyIniTyped, IntegersAndHex) {
    TMyIniSection s;
    IniWriteHex(s, "Kolor", 255);
    IniWriteHex(s, "Ujemny", -1);
    IniWriteInt(s, "N", -42);
    EXPECT_EQ(s, (TMyIniSection{"Kolor=$000000FF", "Ujemny=$FFFFFFFF", "N=-42"}));
    EXPECT_EQ(IniReadInt(s, "Kolor", 0), 255);
    EXPECT_EQ(IniReadInt(s, "Ujemny", 0), -1);
    EXPECT_EQ(IniReadInt(s, "N", 0), -42);
    s.push_back("Zle=abc");
    s.push_back("Pusty=");
    EXPECT_EQ(IniReadInt(s, "Zle", 7), 7);
    EXPECT_EQ(IniReadInt(s, "Pusty", 7), 7);
    EXPECT_EQ(IniReadInt(s, "Brak", 7), 7);
}

TEST(MyIniTyped, RealsUseTheDecimalComma) {
    TMyIniSection s{"A=2,5", "B=2.5", "C=-1,25E3"};
    // Only the comma is a decimal sign here: "2.5" cannot be read and yields the default 9.
    EXPECT_EQ(IniReadFloat(s, "A", 0), 2.5L);
    EXPECT_EQ(IniReadFloat(s, "B", 9), 9.0L);
    EXPECT_EQ(IniReadFloat(s, "C", 0), -1250.0L);
    struct Case {
        Extended x;
        const char* text;
    } cases[] = {{2.5L, "2,5"},   {0.1L, "0,1"},   {100.0L, "100"}, {-3.0L, "-3"}, {1.0L / 3, "0,333333333333333"},
                 {1e-5L, "1E-5"}, {1e20L, "1E20"}, {0.0L, "0"}};
    for (const auto& c : cases) {
        IniWriteFloat(s, "X", c.x);
        EXPECT_EQ(IniReadStr(s, "X", ""), c.text);
        // Written text keeps 15 significant digits, so 1/3 does not come back exactly; the
        // tolerance is relative to the value, and for 0 it demands an exact match.
        EXPECT_NEAR(static_cast<double>(IniReadFloat(s, "X", 99)), static_cast<double>(c.x),
                    std::abs(static_cast<double>(c.x)) * 1e-14);
    }
}

TEST(MyIniTyped, WriteKeepsPositionDeleteAndWholeSections) {
    TMyIniSection s{"; uwaga", "A=1", "B=2", "a=3"};
    // The whole line is replaced, including the spelling of the key: "A=1" becomes "a=x". The
    // later "a=3" stays hidden behind it until the first match is deleted.
    IniWriteStr(s, "a", "x");  // the first match, in place
    IniWriteStr(s, "C", "");
    EXPECT_EQ(s, (TMyIniSection{"; uwaga", "a=x", "B=2", "a=3", "C="}));
    EXPECT_EQ(IniReadStr(s, "C", "def"), "");  // present but empty
    EXPECT_TRUE(IniDeleteKey(s, "A"));
    EXPECT_EQ(IniReadStr(s, "A", ""), "3");
    // A line without "=" has no key, so a comment cannot be deleted this way.
    EXPECT_FALSE(IniDeleteKey(s, "; uwaga"));
    std::string v = "stale";
    // A failed search empties the output, so no stale value survives.
    EXPECT_FALSE(IniFindValue(s, "Z", v));
    EXPECT_EQ(v, "");
    std::vector<std::string> copy;
    IniReadSection(s, copy);
    EXPECT_EQ(copy, s);
    IniWriteSection(s, {"N=1"});
    EXPECT_EQ(s, TMyIniSection{"N=1"});
}
