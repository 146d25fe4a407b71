// Several copies of the program share tables: these tests run the other copy as a forked
// child process, which reports through its exit status.
#include "DbfTestUtil.h"

#include "catalogs/dbase/DbfCursor.h"
#include "catalogs/dbase/DbfError.h"
#include "catalogs/dbase/DbfTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using namespace lurax::dbase;
using lurax::dbase::test::TempDir;

namespace {

// Runs `body` in a child process; its result (0 = as expected) is the exit status.
int InChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    // The child leaves through _exit: a plain return would let a second copy of the test runner go
    // on with the remaining tests, and exit would run handlers inherited from the parent.
    if (pid == 0) {
        int rc = 99;
        try {
            rc = body();
        } catch (...) {
            // An exception that reached the forked runner would be taken as the runner's own, so
            // it ends here as status 98.
            rc = 98;
        }
        ::_exit(rc);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal gives -1, which no exit status can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives 0 for a refusal of kind Locked, 2 for another EDbfError and 1 when nothing is thrown;
// other exceptions pass on to InChild.
int LockedWhen(const std::function<void()>& open) {
    try {
        open();
    } catch (const EDbfError& e) {
        return e.Kind() == DbfErrorKind::Locked ? 0 : 2;
    }
    return 1;
}

// N equals the record number, which the tests use to recognise records; KTO and M stay blank.
void MakeTable(const std::filesystem::path& path, int records) {
    auto t = Table::Create(path, {NumField("N", 8, 0), CharField("KTO", 1), MemoField("M")});
    for (int i = 1; i <= records; ++i) {
        Record r = t->NewRecord();
        r.SetInteger(0, i);
        t->Append(r);
    }
}

}  // namespace

TEST(DbfSharing, ExclusiveOpeningIsRefusedAsBusyWhileASharedReaderGoesOn) {
    TempDir dir;
    const auto path = dir / "WSP.DBF";
    MakeTable(path, 3);
    auto reader = Table::Open(path);
    Cursor c(*reader);
    ASSERT_TRUE(c.First());

    EXPECT_EQ(InChild([&] { return LockedWhen([&] { Table::Open(path, {.exclusive = true}); }); }), 0);
    EXPECT_EQ(InChild([&] { return LockedWhen([&] { Table::Remove(path); }); }), 0);
    // Another shared user reads and writes alongside.
    EXPECT_EQ(InChild([&] {
                  auto t = Table::Open(path);
                  Record r = t->Read(2);
                  r.SetString(1, "c");
                  t->Write(r);
                  return t->Read(3).GetInteger(0) == 3 ? 0 : 1;
              }),
              0);
    EXPECT_TRUE(c.Next());
    // The cursor stood on record 1 while the child wrote, so moving on must fetch record 2 as it
    // is in the file now.
    EXPECT_EQ(c.Current().GetString(1), "c");
    EXPECT_TRUE(c.Next());
    EXPECT_EQ(c.Current().GetInteger(0), 3);
}

TEST(DbfSharing, AnExclusiveHolderKeepsSharedUsersOut) {
    TempDir dir;
    const auto path = dir / "EXC.DBF";
    MakeTable(path, 1);
    {
        auto owner = Table::Open(path, {.exclusive = true});
        EXPECT_EQ(InChild([&] { return LockedWhen([&] { Table::Open(path); }); }), 0);
        EXPECT_EQ(InChild([&] { return LockedWhen([&] { Table::Open(path, {.readOnly = true}); }); }), 0);
    }
    // With owner out of scope its hold is gone; a refusal here would show as 98, a wrong count as
    // 1.
    EXPECT_EQ(InChild([&] { return Table::Open(path)->RecordCount() == 1 ? 0 : 1; }), 0);
}

TEST(DbfSharing, AppendsOfTwoProcessesAtOnceLoseNothing) {
    TempDir dir;
    const auto path = dir / "APP.DBF";
    MakeTable(path, 0);
    constexpr int kEach = 300;
    // Record i carries the number i, its writer's letter and a memo of i such letters, so mixed-up
    // records or memo blocks show. The table is opened inside, after the fork, giving the two
    // processes separate handles.
    auto appendAll = [&](const char* who) {
        auto t = Table::Open(path);
        for (int i = 1; i <= kEach; ++i) {
            Record r = t->NewRecord();
            r.SetInteger(0, i);
            r.SetString(1, who);
            r.SetString(2, std::string(static_cast<std::size_t>(i), *who));
            t->Append(r);
        }
    };
    // InChild would wait for the child to finish; here the parent must append meanwhile.
    const pid_t pid = ::fork();
    if (pid == 0) {
        int rc = 0;
        try {
            appendAll("b");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child: %s\n", e.what());
            rc = 1;
        }
        ::_exit(rc);
    }
    appendAll("a");
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    auto t = Table::Open(path);
    ASSERT_EQ(t->RecordCount(), 2u * kEach);
    // The number expected next from "a" and from "b"; the two sequences may interleave freely.
    int next[2] = {1, 1};
    Cursor c(*t);
    for (bool ok = c.First(); ok; ok = c.Next()) {
        const std::string who = c.Current().GetString(1);
        ASSERT_TRUE(who == "a" || who == "b");
        const int k = who == "a" ? 0 : 1;
        ASSERT_EQ(c.Current().GetInteger(0), next[k]);  // each writer's records in its own order
        ASSERT_EQ(c.Current().GetString(2), std::string(static_cast<std::size_t>(next[k]), who[0]));
        ++next[k];
    }
    EXPECT_EQ(next[0], kEach + 1);
    EXPECT_EQ(next[1], kEach + 1);
}
