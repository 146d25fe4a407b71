/*
 * Exercises the helpers that touch the operating system: disk figures, target folders, file
 * attributes, the desktop's trash, XDG folders and started programs. The tests work on real files,
 * mostly inside temporary folders, while message boxes get scripted answers and the ShellOpen test
 * swaps in a launcher that only records argument lists. Environment variables and the working
 * folder belong to the whole process, so a test that sets them by hand must restore them before it
 * ends.
 */
#include "support/ScriptedPrompter.h"
#include "support/TempDir.h"
#include "support/TrescPliku.h"
#include "support/ZmiennaSrodowiska.h"
#include "core/CpLiteral.h"
#include "core/ext_Czekanie.h"
#include "core/ext_System.h"
#include "platform/PrivateTemp.h"
#include "platform/Process.h"
#include "platform/Trash.h"
#include "platform/XdgDirs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace lurax {
namespace {

namespace fs = std::filesystem;

TEST(Disk, FiguresOfAPathAndOfDrives) {
    const Extended size = DiskSizeMB(std::string("/tmp")), free = DiskFreeMB(std::string("/tmp"));
    EXPECT_GT(size, 0);
    EXPECT_GE(free, 0);
    EXPECT_LE(free, size);
    // Drive number 0 means the current folder, so both calls must report the same size. A numbered
    // drive and a missing path both give -1 as the free space.
    EXPECT_EQ(DiskSizeMB(0), DiskSizeMB(fs::current_path().string()));
    EXPECT_EQ(DiskFreeMB(1), -1);  // no drive letters here
    EXPECT_EQ(DiskFreeMB(std::string("/no/such/path")), -1);
    // Letters count from 1, so c gives 3; a path without a drive letter gives 0.
    EXPECT_EQ(DriveNumber("c:\\x"), 3);
    EXPECT_EQ(DriveNumber("/home"), 0);
    std::vector<std::string> roots;
    DriveList(roots, {2, 3, 4, 5, 6});
    EXPECT_FALSE(roots.empty());
}

TEST(Paths, TargetFolder) {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    std::string full;
    EXPECT_THROW(SprawdzKatalogDocelowy("", false, full), ESafeException);
    try {
        SprawdzKatalogDocelowy("A:\\DANE", false, full);
        ADD_FAILURE();
    } catch (const ESafeException& e) {
        EXPECT_EQ(e.Message(), "Nieprawidłowy dysk A: !"_cp);
    }
    // A folder that exists raises no question, and the result comes back with a closing slash.
    SprawdzKatalogDocelowy(dir.Path(), false, full);
    EXPECT_EQ(full, dir.Path() + "/");
    EXPECT_TRUE(prompter.boxes.empty());

    // The refusal must end in EAbort, with one question asked and nothing created on disk.
    prompter.answers = {mrNie};
    EXPECT_THROW(SprawdzKatalogDocelowy(dir / "nowy", false, full), EAbort);
    // An ASSERT, because the next check indexes the first box and must not run on an empty list.
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text,
              "Katalog \"" + dir / "nowy/" + "\" nie istnieje.\rCzy chcesz go teraz utworzyć ?"_cp);
    EXPECT_FALSE(fs::exists(dir / "nowy"));
    prompter.answers = {mrTak};
    // One consent is enough for the whole path: nowy, nowy/a and nowy/a/b are all missing at this
    // point.
    SprawdzKatalogDocelowy(dir / "nowy/a/b", false, full);
    EXPECT_TRUE(fs::is_directory(dir / "nowy/a/b"));
    // With true as the second argument the folder is created without a new answer being scripted.
    SprawdzKatalogDocelowy(dir / "bez/pytania", true, full);
    EXPECT_TRUE(fs::is_directory(dir / "bez/pytania"));

    std::string out;
    // The blanks around the folder are trimmed, the drive C: is taken from the second argument and
    // a closing backslash is added. A path with slashes gets no drive, only the closing slash.
    PathOnDriveOf("  \\DANE ", "C:\\LUR\\x.mem", out);
    EXPECT_EQ(out, "C:\\DANE\\");
    PathOnDriveOf("/dane", "/x/y", out);
    EXPECT_EQ(out, "/dane/");
}

TEST(Files, AttributesTrashAndDirStack) {
    test::TempDir dir;
    const std::string file = dir.Write("ro.txt");
    // Mode 0444 has no write bit, so for an ordinary user the access check below succeeds only if
    // the reset put one back.
    chmod(file.c_str(), 0444);
    EXPECT_TRUE(ResetFileAttributes(file));
    EXPECT_EQ(access(file.c_str(), W_OK), 0);
    EXPECT_FALSE(ResetFileAttributes(dir / "missing"));

    // The trash of a private data folder, in the desktop's trash layout.
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied because setenv may invalidate the pointer from getenv. The pointer
    // itself is used later only to tell an unset variable from an empty one.
    const std::string oldValue = old ? old : "";
    // Pointing the variable into the temporary folder keeps the deleted files out of the user's
    // own trash.
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    const std::string doc = dir.Write("kosztorys 1.ath", "abc");
    dir.Write("folder/in.txt");
    EXPECT_TRUE(DeleteToRecycleBin(doc));
    // The same file name from another folder must not overwrite the first one in the trash; it is
    // stored with .2 appended.
    EXPECT_TRUE(DeleteToRecycleBin(dir.Write("again/kosztorys 1.ath", "def")));
    EXPECT_TRUE(DeleteToRecycleBin(dir / "folder"));
    EXPECT_FALSE(DeleteToRecycleBin(dir / "missing"));
    const std::string trash = platform::HomeTrashDir();
    EXPECT_EQ(trash, dir / "data/Trash");
    EXPECT_FALSE(fs::exists(doc));
    EXPECT_EQ(TrescPliku(trash + "/files/kosztorys 1.ath"), "abc");
    EXPECT_EQ(TrescPliku(trash + "/files/kosztorys 1.ath.2"), "def");
    EXPECT_TRUE(fs::exists(trash + "/files/folder/in.txt"));
    const std::string info = TrescPliku(trash + "/info/kosztorys 1.ath.trashinfo");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that leaves the date open. In the path the blank is written as %20 while slashes stay.
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + dir.Path() + "/kosztorys%201.ath\nDeletionDate=", 0), 0u) << info;
    struct stat st {};
    stat(trash.c_str(), &st);
    // The mask drops the file type bits, leaving only the permissions to compare.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    old ? setenv("XDG_DATA_HOME", oldValue.c_str(), 1) : unsetenv("XDG_DATA_HOME");

    const auto before = fs::current_path();
    PushDir();
    fs::current_path(dir.Path());
    PopDir();
    EXPECT_EQ(fs::current_path(), before);
}

TEST(Paths, FoldersProposedAreTheUsersDocumentsUnlessChosen) {
    test::TempDir home;
    // Both variables are redirected: HOME is the base of the fallback folders, and XDG_CONFIG_HOME
    // decides where user-dirs.dirs is read from.
    test::ZmiennaSrodowiska h("HOME", home.Path()), c("XDG_CONFIG_HOME", home / ".config");
    // No documents folder: the home folder.
    EXPECT_EQ(platform::XdgDocumentsFolder(), home.Path() + "/");
    fs::create_directories(home / "Documents");
    EXPECT_EQ(platform::XdgDocumentsFolder(), home / "Documents/");
    // The desktop's own name for it wins, once it exists.
    fs::create_directories(home / ".config");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next call reads it.
    std::ofstream(home / ".config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                   << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n";
    // Dokumenty is named in the settings but does not exist yet, so Documents still wins.
    EXPECT_EQ(platform::XdgDocumentsFolder(), home / "Documents/");
    fs::create_directories(home / "Dokumenty");
    const std::string dokumenty = home / "Dokumenty/";
    EXPECT_EQ(platform::XdgDocumentsFolder(), dokumenty);
    // Settings of another system's drives, or none, propose the documents folder.
    for (const char* windows : {"", "C:\\", "A:\\", "C:\\LUR-INW\\MEM1\\", "c:"})
        EXPECT_EQ(platform::FolderOrDocuments(windows), dokumenty) << windows;
    EXPECT_EQ(platform::FolderOrDocuments("/srv/kosztorysy/"), "/srv/kosztorysy/");
}

// Where a chooser opens: the first candidate that is a folder here, by an absolute path.
TEST(Paths, ChoosersOpenAtTheFirstFolderThatExistsElseTheDocuments) {
    test::TempDir home;
    test::ZmiennaSrodowiska h("HOME", home.Path()), c("XDG_CONFIG_HOME", home / ".config");
    fs::create_directories(home / "Documents");
    fs::create_directories(home / "a");
    fs::create_directories(home / "b");
    // Relative names are passed over even where the working folder holds them.
    const fs::path roboczy = fs::current_path();
    // The working folder now holds a and b, so the rows with relative names would find real
    // folders if those names were tried.
    fs::current_path(home.Path());
    fs::create_directories("C:\\");
    const std::string dokumenty = home / "Documents/";
    struct Przypadek {
        std::vector<std::string> kandydaci;
        std::string wynik;
    };
    const Przypadek przypadki[] = {
        {{}, dokumenty},
        {{""}, dokumenty},
        {{"C:\\", "A:\\LUR\\"}, dokumenty},          // another system's drives
        {{"a", "./b"}, dokumenty},                   // never the working folder
        {{home / "gone"}, dokumenty},                // removed since it was used
        {{home / "a/x.wyd"}, dokumenty},             // a file is no folder
        {{home / "gone", home / "b"}, home / "b/"},  // the next one that exists
        {{home / "a/", home / "b"}, home / "a/"},    // the first one wins
        {{"", "C:\\", home / "b"}, home / "b/"},
    };
    // The file must exist before the loop runs; otherwise its row would only repeat the case of a
    // removed folder.
    std::ofstream(home / "a/x.wyd") << "x";
    for (const Przypadek& p : przypadki) {
        std::string opis;
        for (const std::string& k : p.kandydaci) opis += "[" + k + "]";
        EXPECT_EQ(platform::ProposedFolder(p.kandydaci), p.wynik) << opis;
    }
    // Later tests in the same process start from this folder again.
    fs::current_path(roboczy);
}

TEST(Files, PrivateTempFolder) {
    test::TempDir dir;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::string oldValue = old ? old : "";
    setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
    // The umask can narrow the mode given here, but the folder must end up as 0700 either way.
    mkdir((dir / "lurax").c_str(), 0777);  // too open: tightened
    EXPECT_EQ(platform::PrivateTempBase(), dir / "lurax/");
    struct stat st {};
    stat((dir / "lurax").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Frees the name for the link below; remove deletes a folder only when it is empty.
    fs::remove(dir / "lurax");
    fs::create_directory_symlink("/tmp", dir / "lurax");  // a planted link is refused
    std::string why;
    // A refusal gives an empty path and puts the reason into the optional string.
    EXPECT_EQ(platform::PrivateTempBase(&why), "");
    EXPECT_NE(why, "");
    old ? setenv("XDG_RUNTIME_DIR", oldValue.c_str(), 1) : unsetenv("XDG_RUNTIME_DIR");
}

TEST(Programs, ArgumentsReachTheProgramUnchanged) {
    test::TempDir dir;
    const std::string out = dir / "args.txt";
    const std::vector<std::string> args = {"a b", "c\"d", "'e' f", "$HOME;rm -rf x", ""};
    // With sh -c the first argument after the script becomes $0, here the output file, and the
    // rest are what "for a" walks through. The brackets make blanks and the empty argument visible
    // in the output.
    std::vector<std::string> argv = {"sh", "-c", "for a; do printf '[%s]\\n' \"$a\"; done > \"$0\"", out};
    argv.insert(argv.end(), args.begin(), args.end());
    EXPECT_EQ(RunAndWait(argv), 0);
    EXPECT_EQ(TrescPliku(out), "[a b]\n[c\"d]\n['e' f]\n[$HOME;rm -rf x]\n[]\n");
    EXPECT_EQ(RunAndWait({"sh", "-c", "exit 3"}), 3);
    // An exit code is returned as it is, but a program that cannot be started throws.
    EXPECT_THROW(RunAndWait({"/no/such/program"}), ESysCallError);
}

TEST(Programs, BatchRunsCommandsInTurnAndEndsAHangingOne) {
    test::TempDir dir;
    // Neither the failing command nor the one that cannot be started stops the batch or turns its
    // result to false; the second touch still runs.
    EXPECT_TRUE(RunBatch({{"touch", dir / "one"}, {"false"}, {"/no/such"}, {"touch", dir / "two"}}, 15));
    EXPECT_TRUE(fs::exists(dir / "one") && fs::exists(dir / "two"));
    EXPECT_EQ(BusyCursorDepth(), 0u);

    const auto start = std::chrono::steady_clock::now();
    // The limit of 1 cuts off the 30-second sleep, and the commands after it are not started. The
    // bound of ten seconds below leaves room for a slow machine yet stays well under 30.
    EXPECT_FALSE(RunBatch({{"sleep", "30"}, {"touch", dir / "three"}}, 1));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(fs::exists(dir / "three"));
}

TEST(Programs, TheDosDataAreReadFromTheFolderGiven) {
    test::TempDir dir;
    test::ScriptedPrompter prompter;
    // Filled beforehand to show that a failed read empties the list instead of leaving old lines
    // in it.
    std::vector<std::string> lines{"old"};
    EXPECT_FALSE(ReadDosDataPaths(dir.Path() + "/missing", lines));
    EXPECT_TRUE(lines.empty());
    dir.Write("RIZIROZ.MEM");
    ASSERT_TRUE(ReadDosDataPaths(dir.Path(), lines));
    const std::string folder = dir.Path() + "/";
    EXPECT_EQ(lines, (std::vector<std::string>{folder, "", folder, ""}));
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST(Programs, WindowsOnlyHelpersSaySoAndFail) {
    test::TempDir dir;
    dir.Write("RIZIROZ.MEM");
    try {
        ReplaceProgramAndRestart("upd", "x", dir / "missing");
    } catch (const ESafeException&) {
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Brak pliku programu do podmiany");
    }
    // Here the replacement file exists, so the call gets past the missing-file error and ends in
    // ESafeException.
    EXPECT_THROW(ReplaceProgramAndRestart("upd", "x", dir / "RIZIROZ.MEM"), ESafeException);
}

TEST(Programs, ShellOpenPassesOnlySafeTargetsAsOneArgument) {
    test::TempDir dir;
    std::vector<std::vector<std::string>> launched;
    // The launcher holds a reference to the local list, so it has to be reset before this test
    // returns.
    platform::SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    const std::string file = dir.Write("a b.pdf");
    EXPECT_TRUE(ShellOpen("https://example.org/a?b=c d"));
    EXPECT_TRUE(ShellOpen("MAILTO:biuro@example.org"));
    EXPECT_TRUE(ShellOpen(file));
    // Other schemes, an option-like word, a missing file, an empty text and an address with a line
    // break must all return false.
    for (const std::string bad :
         {"file:///etc/passwd", "javascript:alert(1)", "smb://host/x", "--help", "/no/such/file", "", "http://a\nb"})
        EXPECT_FALSE(ShellOpen(bad)) << bad;
    platform::SetLauncher({});
    // Three accepted targets make three launches, which also shows that no refused one reached the
    // launcher. Index 2 is the file, passed as one argument despite its blank.
    ASSERT_EQ(launched.size(), 3u);
    EXPECT_EQ(launched[2], (std::vector<std::string>{"xdg-open", file}));
}

}  // namespace
}  // namespace lurax
