// Starts the reference service on a free loopback port for a test and stops it after;
// talks to its control endpoint. Only 127.0.0.1 is ever contacted.
#pragma once

#include <string>
#include <vector>

namespace lurax::test {

class TServiceProcess {
public:
    // `descriptorLimit`: the most files the service may open (its soft and hard limit), when
    // not 0.
    explicit TServiceProcess(std::vector<std::string> extraArguments = {}, int descriptorLimit = 0);
    ~TServiceProcess();
    TServiceProcess(const TServiceProcess&) = delete;
    TServiceProcess& operator=(const TServiceProcess&) = delete;

    int Port() const { return port_; }
    int Pid() const { return pid_; }
    // Stops the service now: politely (SIGTERM, as a system shutdown) or not at all (SIGKILL,
    // as a crash or a power cut of the process). The exit status, -1 when it did not exit.
    int Stop(bool kill9 = false);
    // Starts the stopped service again on the same port with the same folder and arguments
    // (its stored users and estimates kept, its sessions gone), as after a restart of the
    // server; false when it does not listen again.
    bool Start();
    std::string Url(const std::string& scheme = "http") const;
    const std::string& Folder() const { return folder_; }
    // What the service wrote to its log (standard error) so far.
    std::string Log() const;

    // The control endpoint: GET without a body, else POST.
    std::string Control(const std::string& what, const std::string& body = {}) const;
    // One fault rule, items separated by ";" as on the command line.
    void Fault(const std::string& rule) const;
    void Reset() const { Control("reset"); }
    // What the service received for a command.
    long long Count(const std::string& command) const;
    long long RecordValue(const std::string& command, const std::string& key) const;
    std::string LastBody(const std::string& command) const;

private:
    std::string LogPath() const;
    // Spawns the service with `argv_` and waits for its port file; false on failure.
    bool Spawn();
    std::vector<std::string> argv_;
    std::string folder_;
    int pid_ = -1;
    int port_ = 0;
};

// Runs a program with an argument vector (no shell); its exit status, -1 when it cannot run.
int RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr);

// The service's sample catalogue scripts copied into `folder` with `dodatek` (SQL) run after
// them: the folder for "--catalog". A test's own rows beside the sample's.
std::string KatalogZDodatkiem(const std::string& folder, const std::string& dodatek);

// A plain HTTP exchange with the service from outside the client (control calls).
std::string HttpCall(const std::string& url, const std::string* postBody);

}  // namespace lurax::test
