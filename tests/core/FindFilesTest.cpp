/*
 * Runs file searches over a small real folder tree and compares the relative names, in order, with
 * fixed lists. SetUp builds the tree afresh for each fixture test, and Run points the finder at
 * it, executes it and copies out the names. One finder is often run several times with changed
 * settings, so the lists also show that a new run replaces the earlier entries. Sorting,
 * callbacks, failures and the bare mask matcher are checked too.
 */
#include "support/TempDir.h"
#include "core/FindFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace lurax {
namespace {

// root: a.dbf  B.DBF  c.mdx  D.MDX  notes.txt  .hidden.dbf  ro.dbf (read-only)
//       sub/e.dbf  sub/deep/f.MDX  sub/deep/g.dbf
struct FindFilesTest : ::testing::Test {
    test::TempDir dir;
    void SetUp() override {
        for (const char* f : {"a.dbf", "B.DBF", "c.mdx", "D.MDX", "notes.txt", ".hidden.dbf", "ro.dbf", "sub/e.dbf",
                              "sub/deep/f.MDX", "sub/deep/g.dbf"})
            dir.Write(f);
        // Mode 0444 takes away every write bit, which is what the read-only filter looks for.
        chmod((dir / "ro.dbf").c_str(), 0444);
    }
    std::vector<std::string> Run(TFindFiles& ff) {
        ff.Directory = dir.Path();
        ff.Execute();
        std::vector<std::string> out;
        for (int i = 0; i < ff.Files.GetCount(); ++i) out.push_back(ff.Files.GetItem(i)->GetRelName());
        return out;
    }
    using V = std::vector<std::string>;
};

TEST_F(FindFilesTest, MasksMatchWithoutCaseInMaskOrderPerFolder) {
    TFindFiles ff;
    ff.Mask = "*.dbf;*.MDX";
    // Results are grouped by mask, and inside a group capitals come first, as in byte order: B.DBF
    // before a.dbf. The dot file is left out by default.
    EXPECT_EQ(Run(ff), (V{"B.DBF", "a.dbf", "ro.dbf", "D.MDX", "c.mdx"}));
    ff.Recurse = true;
    // The mask order starts again in each folder: in sub/deep, g.dbf (first mask) precedes f.MDX
    // (second mask).
    EXPECT_EQ(Run(ff),
              (V{"B.DBF", "a.dbf", "ro.dbf", "D.MDX", "c.mdx", "sub/e.dbf", "sub/deep/g.dbf", "sub/deep/f.MDX"}));
    ff.Mask = "*.dbf;a.*";  // a file matching two masks is listed twice
    ff.Recurse = false;
    EXPECT_EQ(Run(ff), (V{"B.DBF", "a.dbf", "ro.dbf", "a.dbf"}));
    ff.Mask = "?.*";
    // The four are a.dbf, B.DBF, c.mdx and D.MDX; the other names have more than one character
    // before the dot.
    EXPECT_EQ(Run(ff).size(), 4u);
}

TEST_F(FindFilesTest, EntryFields) {
    TFindFiles ff;
    ff.Mask = "g.DBF";
    ff.Recurse = true;
    Run(ff);
    ASSERT_EQ(ff.Files.GetCount(), 1);
    const TFileObj& f = *ff.Files.GetItem(0);
    // BaseDir is expected with symbolic links resolved and a closing slash, so the test
    // canonicalises the temporary path before comparing.
    const std::string base = std::filesystem::canonical(dir.Path()).string() + "/";
    EXPECT_EQ(f.BaseDir, base);
    EXPECT_EQ(f.SubDir, "sub/deep/");
    EXPECT_EQ(f.Name, "g");
    EXPECT_EQ(f.Ext, ".dbf");
    EXPECT_EQ(f.GetFullName(), base + "sub/deep/g.dbf");
    EXPECT_EQ(f.GetFileName(), "g.dbf");
    EXPECT_EQ(f.Size, 1);
    EXPECT_EQ(f.Attr, faArchive);
}

TEST_F(FindFilesTest, AttributeFilters) {
    TFindFiles ff;
    ff.Mask = "*.dbf";
    ff.aReadOnly = fmYes;
    EXPECT_EQ(Run(ff), (V{"ro.dbf"}));
    ff.aReadOnly = fmNo;
    ff.aHidden = fmDontCare;
    // A leading dot makes a file hidden, and fmDontCare lets it in. Setting aReadOnly to fmNo does
    // not drop ro.dbf.
    EXPECT_EQ(Run(ff), (V{".hidden.dbf", "B.DBF", "a.dbf", "ro.dbf"}));
    ff.aHidden = fmNo;
    ff.aArchive = fmNo;  // all five fmNo: nothing, even plain files
    EXPECT_TRUE(Run(ff).empty());

    TFindFiles dirs;
    dirs.Mask = "*";
    dirs.aDirectory = fmYes;
    // Recurse is off, so sub/deep is not listed.
    EXPECT_EQ(Run(dirs), (V{"sub"}));
    dirs.aDirectory = fmDontCare;
    dirs.Mask = "s*";
    EXPECT_EQ(Run(dirs), (V{"sub"}));
    dirs.Mask = "*.*";
    // Seven is six visible files plus the folder sub; .hidden.dbf stays out.
    EXPECT_EQ(Run(dirs).size(), 7u);  // *.* also matches "sub", which has no extension
}

TEST_F(FindFilesTest, SortsByPathAndByDate) {
    TFindFiles ff;
    ff.Mask = "*.dbf;*.mdx";
    ff.Recurse = true;
    Run(ff);
    // Oldest first: give each file a distinct age, newest being a.dbf.
    const char* ages[] = {"sub/deep/g.dbf", "c.mdx",  "D.MDX",          "sub/e.dbf",
                          "B.DBF",          "ro.dbf", "sub/deep/f.MDX", "a.dbf"};
    for (int i = 0; i < 8; ++i) {
        // Steps of 100 seconds keep the times distinct even where only whole seconds are stored:
        // a.dbf, the last, gets 1000700.
        utimbuf t{1000000 + i * 100, 1000000 + i * 100};
        utime((dir / ages[i]).c_str(), &t);
    }
    // The files' times changed after the previous run, so the search is repeated to list entries
    // with the new ones.
    Run(ff);
    ff.Files.Sort(2);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(ff.Files.GetItem(i)->GetRelName(), ages[i]);
    ff.Files.Sort(0);
    V byName;
    for (int i = 0; i < 8; ++i) byName.push_back(ff.Files.GetItem(i)->GetRelName());
    // Paths are compared without regard to case, so B.DBF falls between a.dbf and c.mdx, and
    // sub/deep precedes sub/e.dbf because d comes before e.
    EXPECT_EQ(byName,
              (V{"a.dbf", "B.DBF", "c.mdx", "D.MDX", "ro.dbf", "sub/deep/f.MDX", "sub/deep/g.dbf", "sub/e.dbf"}));
}

TEST(FindFilesSort, CaseDecidesOnlyBetweenEqualNames) {
    TFileList list;
    for (const char* n : {"B", "a", "A", "b"}) {
        auto f = std::make_unique<TFileObj>();
        f->Name = n;
        list.Add(std::move(f));
    }
    list.Sort(1);
    std::string order;
    for (int i = 0; i < 4; ++i) order += list.GetItem(i)->Name;
    EXPECT_EQ(order, "aAbB");
    EXPECT_THROW(list.GetItem(4), EListError);
}

TEST_F(FindFilesTest, EventsAcceptStopAndProgress) {
    TFindFiles ff;
    ff.Mask = "*.dbf";
    ff.Recurse = true;
    std::vector<int> progress;
    ff.OnProgress = [&](int p, const std::string&, bool&) { progress.push_back(p); };
    ff.OnAddFile = [](TFileObj& f, bool& accept, bool&) {
        // An exception from the callback costs only the current entry; the search goes on to the
        // remaining files.
        if (f.Name == "a") throw std::runtime_error("dropped with the entry");
        accept = f.Name != "ro";
    };
    EXPECT_EQ(Run(ff), (V{"B.DBF", "sub/e.dbf", "sub/deep/g.dbf"}));
    // The values fit folders finished against folders known so far: 0 at the start, 1 of 2 = 50, 2
    // of 3 = 67, 3 of 3 = 100.
    EXPECT_EQ(progress, (std::vector<int>{0, 50, 67, 100}));

    ff.OnAddFile = [](TFileObj& f, bool&, bool& stop) { stop = f.Name == "a"; };
    EXPECT_THROW(Run(ff), EAbort);
    // The entry whose callback asked to stop is kept as well, since it was not refused.
    EXPECT_EQ(ff.Files.GetCount(), 2);  // B.DBF and a.dbf stay
}

TEST_F(FindFilesTest, ErrorsAndTheCurrentFolder) {
    const auto before = std::filesystem::current_path();
    TFindFiles ff;
    EXPECT_THROW(ff.Execute(), EFindFilesError);
    ff.Directory = dir.Path();
    ff.Mask = "";
    try {
        ff.Execute();
        ADD_FAILURE();
    } catch (const EFindFilesError& e) {
        EXPECT_EQ(e.Message(), "Missing \"Mask\" property");
    }
    ff.Mask = "*";
    ff.Directory = dir / "missing";
    try {
        ff.Execute();
        ADD_FAILURE();
    } catch (const EFindFilesError& e) {
        EXPECT_EQ(e.Message(), "Can not access the directory \"" + (dir / "missing") + "\".");
    }
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST(FindFilesMask, Patterns) {
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    };
    // The mask "*." takes only names without a dot, whereas "*.*" takes those too. The Polish pair
    // needs case folding beyond ASCII, and an empty mask matches nothing.
    const Case cases[] = {
        {"CENNIK.DBF", "*.dbf", true},
        {"cennik.dbf", "*.DBF", true},
        {"cennik.dbfx", "*.dbf", false},
        {"README", "*.*", true},
        {"README", "*.", true},
        {"a.b", "*.", false},
        {"ŁÓDŹ.txt", "łódź.*", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"x", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

}  // namespace
}  // namespace lurax
