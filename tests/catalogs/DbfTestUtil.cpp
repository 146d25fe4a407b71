/*
 * Starts other programs for the tests and reads, writes or patches whole files as bytes. RunPython
 * and PythonHas both end in RunProgram, which collects the child's standard output through a pipe
 * and then its exit status.
 */
#include "DbfTestUtil.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace lurax::dbase::test {
namespace fs = std::filesystem;

std::string RunPython(const std::string& script, const std::vector<std::string>& args, int& status) {
    std::vector<std::string> argv = {kDebianPython, "-c", script};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, status);
}

std::string RunProgram(const std::vector<std::string>& args, int& status) {
    int out[2];
    if (::pipe(out) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child needs only the write end; its standard error is left as it is.
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The pointers in cargv point into this copy, which must outlive the spawn; a null pointer
    // ends the list.
    std::vector<std::string> argv = args;
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string output;
    if (rc == 0) {
        // Reading ends when no write end is open, hence the close above. Waiting before reading
        // could hang on a child that fills the pipe.
        std::array<char, 4096> buf;
        ssize_t n;
        while ((n = ::read(out[0], buf.data(), buf.size())) > 0) output.append(buf.data(), static_cast<size_t>(n));
        int ws = 0;
        ::waitpid(pid, &ws, 0);
        status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    } else {
        // A program that cannot be started gives -1, like one killed by a signal.
        status = -1;
    }
    ::close(out[0]);
    return output;
}

bool PythonHas(const std::string& module) {
    if (::access(kDebianPython, X_OK) != 0) return false;
    int status = 0;
    RunPython("import " + module, {}, status);
    return status == 0;
}

std::string ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void PatchBytes(const fs::path& path, std::uint64_t offset, const std::string& bytes) {
    // Opening for both reading and writing keeps the remaining bytes; output alone would empty the
    // file.
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(offset));
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace lurax::dbase::test
