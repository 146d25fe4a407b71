/*
 * Replaces a file in one step: the content is written and flushed under a temporary name, renamed
 * over the target, and then the folder is synchronised. An exception on the way removes the
 * temporary file and goes on to the caller.
 */
#include "core/ZapisPliku.h"
#include "core/Exceptions.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace lurax {
namespace {

// For a.txt in process 42 this gives a.txt.~42.tmp, in the same folder, so the rename need not
// cross file systems.
std::string NazwaTymczasowa(const std::string& plik) {
    return plik + ".~" + std::to_string(static_cast<long>(::getpid())) + ".tmp";
}

// Makes the rename itself durable; a folder that cannot be synchronised is no error of the
// save (the data are on disk already).
void SynchronizujFolder(const std::string& plik) {
    std::filesystem::path folder = std::filesystem::path(plik).parent_path();
    // A bare file name has no parent path; its folder is the current one.
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void ZapiszPrzezTymczasowy(const std::string& plik, const std::function<void(TStream&)>& zapis) {
    const std::string tymczasowy = NazwaTymczasowa(plik);
    try {
        {
            TFileStream f(tymczasowy, fmCreate);
            zapis(f);
            f.FlushBuffers();
        }
        if (std::rename(tymczasowy.c_str(), plik.c_str()) != 0) {
            // Saved at once, since building the message may change errno.
            const int err = errno;
            throw EFCreateError(FileErrorMessage("Cannot create file %s", plik) + " (" + std::strerror(err) + ")");
        }
    } catch (...) {
        std::remove(tymczasowy.c_str());
        throw;
    }
    SynchronizujFolder(plik);
}

void ZapiszPrzezTymczasowy(const std::string& plik, std::string_view tresc) {
    ZapiszPrzezTymczasowy(plik,
                          [tresc](TStream& s) { s.WriteBuffer(tresc.data(), static_cast<int64_t>(tresc.size())); });
}

}  // namespace lurax
