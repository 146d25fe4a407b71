// Helpers of the dBASE engine tests: running Debian's python3
// as an independent reader or writer, and raw byte edits of table files.
#pragma once

#include "support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lurax::dbase::test {

using lurax::test::TempDir;

// Debian's own interpreter: the python3 modules of Debian packages are visible only to it.
inline const char* kDebianPython = "/usr/bin/python3";

// True when Debian's interpreter can import `module`.
bool PythonHas(const std::string& module);

// Runs Debian's python3 on `script` with `args`; returns its standard output and sets
// `status` to its exit status.
std::string RunPython(const std::string& script, const std::vector<std::string>& args, int& status);

// Runs a program (full path first) with its arguments, without a shell; standard output as
// RunPython.
std::string RunProgram(const std::vector<std::string>& args, int& status);

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);
void PatchBytes(const std::filesystem::path& path, std::uint64_t offset, const std::string& bytes);

}  // namespace lurax::dbase::test
