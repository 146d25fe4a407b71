// A PostgreSQL server of Debian's package for the tests of the service: a cluster made with
// initdb (once, then copied) in a temporary folder, listening only on a Unix socket in that folder, stopped and
// removed with the object. initdb refuses to run as root, so under root the server runs as
// the "postgres" system user that the package creates. One server per test process; each
// test takes a database of its own.
// Threads: the test's main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace lurax::test {

class TPgServer {
public:
    // The process's server, started on first use.
    static TPgServer& Shared();
    ~TPgServer();
    TPgServer(const TPgServer&) = delete;
    TPgServer& operator=(const TPgServer&) = delete;

    // False when the package cannot run here; `Problem` says why.
    bool Usable() const { return usable_; }
    // Why the server is not usable: whether the package is missing (a skip) or it failed.
    const std::string& Problem() const { return problem_; }
    bool Missing() const { return missing_; }
    // A new empty database's address for the service ("postgresql://...").
    std::string NewDatabase();

private:
    TPgServer();
    bool Run(const std::vector<std::string>& argv);
    bool InitDb(const std::string& data);
    bool CopyTemplate(const std::string& data);

    std::string bin_;
    std::string folder_;
    std::string user_;    // the system user that runs the server ("" = this process's)
    std::string dbUser_;  // the cluster's superuser
    bool usable_ = false;
    bool missing_ = false;
    std::string problem_;
    int databases_ = 0;
};

class TServiceProcess;
// A service on the store named ("sqlite": its own data folder; "postgresql": a new database
// of the shared server, which must be usable).
std::unique_ptr<TServiceProcess> StartServiceOn(const std::string& store, std::vector<std::string> extra = {});

}  // namespace lurax::test

// In a fixture's SetUp: skips the test where PostgreSQL cannot run at all, fails it where
// the server should run but does not.
#define LURAX_REQUIRE_POSTGRES()                              \
    do {                                                      \
        auto& pg_ = ::lurax::test::TPgServer::Shared();       \
        if (!pg_.Usable()) {                                  \
            if (pg_.Missing()) GTEST_SKIP() << pg_.Problem(); \
            FAIL() << pg_.Problem();                          \
        }                                                     \
    } while (0)
