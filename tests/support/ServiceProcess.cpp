/*
 * Runs the service under test as a child process with a temporary folder of its own, and talks to
 * it over HTTP on the loopback address. The constructor settles the argument vector, and Spawn
 * launches it and learns the port from a file in that folder. Start reuses the same vector after a
 * Stop, with the earlier port written in. The control calls all build their address from that
 * port, so they need a service that is listening. A positive pid_ stands for a child that still
 * has to be reaped.
 */
#include "support/ServiceProcess.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace lurax::test {
namespace {

// Returning any other number than the bytes offered would make curl abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// Waits for the child with a bound; false when it is still running.
bool WaitExit(int pid, std::chrono::milliseconds limit, int* status) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        // Success here also reaps the child, so the caller must not signal or wait for this pid
        // again.
        if (waitpid(pid, status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

// Runs a program found through PATH and gathers its standard output; its error output is
// discarded. Returns the exit code, or -1 when it could not start, was ended by a signal or had to
// be killed. The output is read to its end first, so the 20 seconds count only from then.
int RunProgram(const std::vector<std::string>& argv, std::string* output) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int pipeFds[2] = {-1, -1};
    if (pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to be closed before reading, or the read loop would
    // never see the end of the output.
    close(pipeFds[1]);
    std::string out;
    if (rc == 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    if (rc != 0) return -1;
    int status = 0;
    if (!WaitExit(pid, std::chrono::seconds(20), &status)) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    if (output) *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Fills `folder`, which must exist, with a copy of the catalogue that lies beside the service's
// binary, with `dodatek` appended to sample.sql. Returns the same folder. A missing schema.sql or
// prefetch.txt raises from copy_file.
std::string KatalogZDodatkiem(const std::string& folder, const std::string& dodatek) {
    namespace fs = std::filesystem;
    const fs::path zrodlo = fs::path(LURAX_SERVICE).parent_path() / "catalog";
    for (const char* plik : {"schema.sql", "prefetch.txt"})
        fs::copy_file(zrodlo / plik, fs::path(folder) / plik, fs::copy_options::overwrite_existing);
    std::ifstream in(zrodlo / "sample.sql", std::ios::binary);
    std::ofstream out(fs::path(folder) / "sample.sql", std::ios::binary);
    // The newline in between starts the addition on a line of its own even if the sample does not
    // end with one.
    out << in.rdbuf() << "\n" << dodatek << "\n";
    return folder;
}

// Sends a GET, or a POST when a body is given. Only a failed transfer fails the test; an HTTP
// error status does not, and its body is returned like any other.
std::string HttpCall(const std::string& url, const std::string* postBody) {
    CURL* curl = curl_easy_init();
    std::string answer;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // An empty proxy also overrides proxy settings from the environment, which could otherwise
    // divert loopback calls.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 5000L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    if (postBody) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->c_str());
        // The explicit size lets the body contain zero bytes. Curl does not copy the body, so it
        // must live until the transfer is done.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(postBody->size()));
    }
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    EXPECT_EQ(rc, CURLE_OK) << url;
    return answer;
}

TServiceProcess::TServiceProcess(std::vector<std::string> extraArguments, int descriptorLimit) {
    std::string pattern = (std::filesystem::temp_directory_path() / "lurax-svc-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    folder_ = pattern;
    const std::string portFile = folder_ + "/port";
    // Port 0 leaves the choice of a free port open, and the port file tells which it became. Start
    // looks for "--port" and replaces the element after it, so the two must stay separate
    // neighbours.
    std::vector<std::string> argv = {LURAX_SERVICE, "--port",         "0", "--port-file", portFile,
                                     "--test",      "--idle-timeout", "60"};
    // The store goes to this test's own folder unless the test names one.
    const bool ownStore = std::none_of(extraArguments.begin(), extraArguments.end(),
                                       [](const std::string& a) { return a == "--data" || a == "--store"; });
    if (ownStore) argv.insert(argv.end(), {"--data", folder_ + "/data"});
    // Bodies wait in the test's folder too (a PostgreSQL store's would go to the user's).
    if (std::find(extraArguments.begin(), extraArguments.end(), "--temp") == extraArguments.end())
        argv.insert(argv.end(), {"--temp", folder_ + "/tmp"});
    argv.insert(argv.end(), extraArguments.begin(), extraArguments.end());
    // prlimit sets the limit and runs the service in its own place (the same process).
    if (descriptorLimit > 0)
        argv.insert(argv.begin(),
                    {"/usr/bin/prlimit",
                     "--nofile=" + std::to_string(descriptorLimit) + ":" + std::to_string(descriptorLimit), "--"});
    argv_ = std::move(argv);
    Spawn();
}

// Restarts a stopped service on its earlier port; refuses while a child is held or when no port
// was ever learned. True only if the service reports that same port again.
bool TServiceProcess::Start() {
    if (pid_ > 0 || port_ == 0) return false;
    // The port it had, so that the program finds it where it was.
    for (std::size_t i = 0; i + 1 < argv_.size(); ++i)
        if (argv_[i] == "--port") argv_[i + 1] = std::to_string(port_);
    // A port file left from the previous run would make Spawn take the service for listening
    // before it is.
    std::filesystem::remove(folder_ + "/port");
    const int port = port_;
    // Spawn waits only while port_ is 0, so the old value is put aside first.
    port_ = 0;
    const bool listening = Spawn();
    if (!listening) port_ = port;  // the address stays the one the program knows
    return listening && port_ == port;
}

bool TServiceProcess::Spawn() {
    const std::string portFile = folder_ + "/port";
    std::vector<char*> args;
    for (auto& a : argv_) args.push_back(a.data());
    args.push_back(nullptr);
    // Its log goes to a file of the folder, for the tests that read it; a failed test shows it.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Appending keeps the log of earlier runs when the service is restarted in the same folder.
    posix_spawn_file_actions_addopen(&actions, 2, LogPath().c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << LURAX_SERVICE;
        return false;
    }
    pid_ = pid;
    // The port file appears once the service listens. A sanitizer build on a loaded machine
    // may take several seconds to get there, so the wait is long but ends at once when the
    // service has exited.
    for (int i = 0; i < 3000 && port_ == 0; ++i) {
        std::ifstream in(portFile);
        // A file that is missing or still empty fails to parse and counts as port 0, so the loop
        // goes on.
        if (!(in >> port_)) port_ = 0;
        if (port_ != 0) break;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child was just reaped, so its pid is forgotten here and Stop will not signal a
            // number that may belong to another process.
            pid_ = -1;
            ADD_FAILURE() << "the service exited before it listened (status " << status << ")";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Reached without a port after 3000 rounds of 10 ms, about 30 seconds. The pid is kept, so
    // Stop can still end the child.
    if (port_ == 0) ADD_FAILURE() << "the service did not start";
    return port_ != 0;
}

// Asks the service to end, or kills it outright with `kill9`, and returns its exit code. The
// result is -1 when there is no child, when a signal ended it, or when it outlived the 5 seconds
// and was killed.
int TServiceProcess::Stop(bool kill9) {
    if (pid_ <= 0) return -1;
    int status = 0;
    kill(pid_, kill9 ? SIGKILL : SIGTERM);
    if (!WaitExit(pid_, std::chrono::seconds(5), &status)) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        status = -1;
    }
    pid_ = -1;
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TServiceProcess::~TServiceProcess() {
    // Stopping comes first, so the log is complete when printed and the service no longer writes
    // into the folder being removed.
    Stop();
    if (::testing::Test::HasFailure() && !folder_.empty()) std::fprintf(stderr, "service log:\n%s", Log().c_str());
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

std::string TServiceProcess::LogPath() const { return folder_ + "/service.log"; }

std::string TServiceProcess::Log() const {
    std::ifstream in(LogPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string TServiceProcess::Url(const std::string& scheme) const {
    return scheme + "://127.0.0.1:" + std::to_string(port_) + "/svc";
}

std::string TServiceProcess::Control(const std::string& what, const std::string& body) const {
    const std::string url = "http://127.0.0.1:" + std::to_string(port_) + "/_control/" + what;
    return HttpCall(url, body.empty() ? nullptr : &body);
}

// Takes rules separated by semicolons and sends one per line: "a;b" goes out as "a\nb". Any answer
// but "OK\n" fails the test without ending it.
void TServiceProcess::Fault(const std::string& rule) const {
    std::string lines = rule;
    for (char& c : lines)
        if (c == ';') c = '\n';
    EXPECT_EQ(Control("fault", lines), "OK\n") << rule;
}

// Reads the number after "key=" in the command's record: with "count=3" and key "count" it skips 6
// characters and gives 3. A missing key gives -1, which keeps it apart from a recorded 0.
long long TServiceProcess::RecordValue(const std::string& command, const std::string& key) const {
    const std::string record = Control("record?cmd=" + command);
    const auto pos = record.find(key + "=");
    return pos == std::string::npos ? -1 : std::atoll(record.c_str() + pos + key.size() + 1);
}

long long TServiceProcess::Count(const std::string& command) const { return RecordValue(command, "count"); }

std::string TServiceProcess::LastBody(const std::string& command) const { return Control("body?cmd=" + command); }

}  // namespace lurax::test
