#include "support/PgServer.h"

#include "support/ServiceProcess.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace lurax::test {
namespace {

// The newest installed server's programs.
std::string ServerBin() {
    std::error_code ec;
    std::string best;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
        const auto bin = entry.path() / "bin";
        if (std::filesystem::exists(bin / "initdb", ec) && std::filesystem::exists(bin / "pg_ctl", ec) &&
            bin.string() > best)
            best = bin.string();
    }
    return best;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TPgServer& TPgServer::Shared() {
    static TPgServer server;
    return server;
}

// The server started by pg_ctl keeps what it inherited open, so the programs run here
// write to a file, never to a pipe the test would wait on.
bool TPgServer::Run(const std::vector<std::string>& argv) {
    std::vector<std::string> full;
    if (!user_.empty())
        full = {std::filesystem::exists("/usr/sbin/runuser") ? "/usr/sbin/runuser" : "runuser", "-u", user_, "--"};
    full.insert(full.end(), argv.begin(), argv.end());
    std::vector<char*> args;
    for (auto& a : full) args.push_back(a.data());
    args.push_back(nullptr);
    const std::string output = folder_.empty() ? "/dev/null" : folder_ + "/programs.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    for (int i = 0; i < 6000; ++i) {  // a minute at most
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
}

bool TPgServer::InitDb(const std::string& data) {
    return Run({bin_ + "/initdb", "-D", data, "-U", dbUser_, "--auth=trust", "--no-sync", "-E", "UTF8", "--locale=C"});
}

// initdb costs seconds of processor time and every test process needs a cluster, so one
// cluster made by initdb is kept beside the temporary folders (per user of the server and
// version of the package) and each process starts from a copy of it. The template is made
// under a lock and appears whole by a rename; a copy that fails leaves the caller to initdb.
bool TPgServer::CopyTemplate(const std::string& data) {
    const std::string version = std::filesystem::path(bin_).parent_path().filename().string();
    const std::string base = (std::filesystem::temp_directory_path() /
                              ("lurax-pg-template-" + (user_.empty() ? dbUser_ : user_) + "-" + version))
                                 .string();
    const int lock = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0) return false;
    bool ok = false;
    if (flock(lock, LOCK_EX) == 0) {
        std::error_code ec;
        if (!std::filesystem::exists(base + "/PG_VERSION", ec)) {
            std::filesystem::remove_all(base, ec);
            const std::string making = folder_ + "/template";
            if (InitDb(making)) std::filesystem::rename(making, base, ec);
        }
        ok = std::filesystem::exists(base + "/PG_VERSION", ec) && Run({"cp", "-a", base, data});
        flock(lock, LOCK_UN);
    }
    close(lock);
    return ok;
}

TPgServer::TPgServer() {
    bin_ = ServerBin();
    if (bin_.empty()) {
        missing_ = true;
        problem_ = "PostgreSQL's server programs are not installed (Debian package postgresql)";
        return;
    }
    if (geteuid() == 0) {
        const passwd* pw = getpwnam("postgres");
        if (!pw) {
            missing_ = true;
            problem_ = "running as root without the system user \"postgres\" that initdb needs";
            return;
        }
        user_ = dbUser_ = "postgres";
    } else {
        const passwd* pw = getpwuid(geteuid());
        dbUser_ = pw ? pw->pw_name : "postgres";
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "lurax-pg-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        problem_ = "cannot make a temporary folder";
        return;
    }
    folder_ = pattern;
    if (!user_.empty()) {
        const passwd* pw = getpwnam(user_.c_str());
        if (chown(folder_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
            problem_ = "cannot hand the temporary folder to " + user_;
            return;
        }
    }
    const std::string data = folder_ + "/data", log = folder_ + "/log";
    if (!CopyTemplate(data) && !InitDb(data)) {
        problem_ = "initdb failed: " + ReadAll(folder_ + "/programs.log");
        return;
    }
    // Only the socket in the folder; no syncs (the tests need no durability of the server).
    const std::string options = "-k " + folder_ + " -c listen_addresses= -c fsync=off -c max_connections=200";
    if (!Run({bin_ + "/pg_ctl", "-D", data, "-l", log, "-o", options, "-w", "-t", "30", "start"})) {
        problem_ = "the server did not start: " + ReadAll(log);
        return;
    }
    usable_ = true;
}

TPgServer::~TPgServer() {
    if (usable_) Run({bin_ + "/pg_ctl", "-D", folder_ + "/data", "-m", "immediate", "-w", "stop"});
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

std::string TPgServer::NewDatabase() {
    const std::string name = "lurax" + std::to_string(getpid()) + "_" + std::to_string(++databases_);
    if (!Run({bin_ + "/createdb", "-h", folder_, "-U", dbUser_, name})) return {};
    return "postgresql:///" + name + "?host=" + folder_ + "&user=" + dbUser_;
}

std::unique_ptr<TServiceProcess> StartServiceOn(const std::string& store, std::vector<std::string> extra) {
    if (store == "postgresql") {
        const std::string address = TPgServer::Shared().NewDatabase();
        if (address.empty()) return nullptr;
        extra.insert(extra.begin(), {"--store", address});
    }
    return std::make_unique<TServiceProcess>(extra);
}

}  // namespace lurax::test
