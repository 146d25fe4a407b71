#include "core/Classes.h"

#include "core/Exceptions.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <utility>
#include <mutex>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lurax {

// ---- TStream ---------------------------------------------------------------------------------

int64_t TStream::Size() {
    const int64_t position = Seek(0, soCurrent);
    const int64_t size = Seek(0, soEnd);
    Seek(position, soBeginning);
    return size;
}

void TStream::SetSize(int64_t) {}

void TStream::ReadBufferPrzezRead(void* buffer, int64_t count) {
    if (count != 0 && Read(buffer, count) != count) throw EReadError(kSReadError);
}

void TStream::WriteBufferPrzezWrite(const void* buffer, int64_t count) {
    if (count != 0 && Write(buffer, count) != count) throw EWriteError(kSWriteError);
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    constexpr int64_t kChunk = 64 * 1024;
    std::vector<char> buffer(static_cast<size_t>(std::min(count, kChunk)));
    for (int64_t left = count; left > 0;) {
        const int64_t n = std::min(left, kChunk);
        source.ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        left -= n;
    }
    return count;
}

// ---- TMemoryStream ---------------------------------------------------------------------------

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
    const int64_t size = Size();
    if (count <= 0 || position_ < 0 || position_ >= size) return 0;
    const int64_t n = std::min(count, size - position_);
    std::memcpy(buffer, data_.get() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
    if (count <= 0 || position_ < 0) return 0;
    const int64_t end = position_ + count;
    if (end > capacity_) Urosnij(end);
    // Only a gap left by a seek past the end is the stream's without being written.
    if (position_ > size_) std::memset(data_.get() + size_, 0, static_cast<size_t>(position_ - size_));
    std::memcpy(data_.get() + position_, buffer, static_cast<size_t>(count));
    position_ = end;
    if (end > size_) size_ = end;
    return count;
}

namespace {
// From this size on a buffer is mapped: a whole estimate written without a reserve grew
// through a dozen copies, each into memory touched for the first time, and the allocator
// gave the memory of a freed undo copy back to the system, so that the next copy's reserve
// was faulted in afresh. A mapping grows by moving its pages, and a freed one is kept for
// the next (TZapasMap).
constexpr int64_t kOdMapy = int64_t{4} << 20;
// A mapping is placed and sized on large-page bounds: the system then faults it in 2 MB at a
// time where it offers large pages on request. The kernel places a plain mapping, and moves
// a remapped one, on 4 KB bounds only, and a 40 MB write then faulted in ten thousand small
// pages (a third of its time).
constexpr std::size_t kDuzaStrona = std::size_t{2} << 20;

std::size_t NaDuzeStrony(int64_t n) {
    return (static_cast<std::size_t>(n) + kDuzaStrona - 1) / kDuzaStrona * kDuzaStrona;
}

// `n` bytes of address space on a large-page bound, not yet usable; nullptr if refused.
void* ZarezerwujWyrownane(std::size_t n) {
    void* p = ::mmap(nullptr, n + kDuzaStrona, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    const auto poczatek = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t wyrownany = (poczatek + kDuzaStrona - 1) / kDuzaStrona * kDuzaStrona;
    if (wyrownany > poczatek) ::munmap(p, wyrownany - poczatek);
    const std::size_t ogon = poczatek + n + kDuzaStrona - (wyrownany + n);
    if (ogon > 0) ::munmap(reinterpret_cast<void*>(wyrownany + n), ogon);
    return reinterpret_cast<void*>(wyrownany);
}

// Mapped buffers given back, kept for the next large stream. A first touch of fresh memory
// costs 20-60 us per 4 KB page on the machines measured (a 40 MB undo copy spent more on
// faulting its buffer in than on writing the estimate), and an undo copy, a save or an
// autosave of a large estimate usually follows the freeing of one of the same size. Two
// buffers at most (the copy being taken and the one being dropped), none larger than
// 512 MB; any thread may give or take.
class TZapasMap {
public:
    struct TMapa {
        char* Adres = nullptr;
        std::size_t Rozmiar = 0;
    };

    // The smallest kept buffer of at least `n` bytes, or none. One more than twice as large
    // stays kept: a small estimate's undo copies would each hold it for as long as they live.
    TMapa Wez(std::size_t n) {
        std::lock_guard lock(m_);
        TMapa* najlepsza = nullptr;
        for (TMapa& m : mapy_)
            if (m.Adres && m.Rozmiar >= n && m.Rozmiar <= 2 * n && (!najlepsza || m.Rozmiar < najlepsza->Rozmiar))
                najlepsza = &m;
        if (!najlepsza) return {};
        return std::exchange(*najlepsza, TMapa{});
    }

    void Oddaj(char* adres, std::size_t rozmiar) noexcept {
        TMapa zwolnij{adres, rozmiar};
        if (rozmiar <= kNajwiekszaKept) {
            std::lock_guard lock(m_);
            TMapa* miejsce = &mapy_[0];
            for (TMapa& m : mapy_)
                if (m.Rozmiar < miejsce->Rozmiar) miejsce = &m;  // an empty place, else the smallest
            if (miejsce->Rozmiar < rozmiar) std::swap(*miejsce, zwolnij);
        }
        if (zwolnij.Adres) ::munmap(zwolnij.Adres, zwolnij.Rozmiar);
    }

private:
    static constexpr std::size_t kNajwiekszaKept = std::size_t{512} << 20;
    std::mutex m_;
    std::array<TMapa, 2> mapy_{};
};

// Never destroyed: streams may be freed by static destructors after it would have been.
TZapasMap& ZapasMap() {
    static TZapasMap* z = new TZapasMap;
    return *z;
}
}  // namespace

void TZwolnijBufor::operator()(char* p) const noexcept {
    if (Obce) return;
    if (Mapa > 0) ZapasMap().Oddaj(p, Mapa);
    else delete[] p;
}

bool TMemoryStream::Zmapuj(int64_t pojemnosc) {
    const std::size_t n = NaDuzeStrony(pojemnosc);
    const std::size_t mapa = data_ ? data_.get_deleter().Mapa : 0;
    if (mapa > n) {
        // Shrunk where it lies (the start is on a large-page bound already); this cannot fail.
        if (::mremap(data_.get(), mapa, n, 0) == MAP_FAILED) return false;
        data_.get_deleter().Mapa = n;
        capacity_ = static_cast<int64_t>(n);
        return true;
    }
    if (mapa < n) {
        // A kept buffer is already faulted in: copying the bytes there costs less.
        const TZapasMap::TMapa zapas = ZapasMap().Wez(n);
        if (zapas.Adres) {
            if (size_ > 0) std::memcpy(zapas.Adres, data_.get(), static_cast<size_t>(size_));
            data_ = std::unique_ptr<char[], TZwolnijBufor>(zapas.Adres, TZwolnijBufor{zapas.Rozmiar});
            capacity_ = static_cast<int64_t>(zapas.Rozmiar);
            return true;
        }
    }
    void* cel = ZarezerwujWyrownane(n);
    if (!cel) return false;
    void* p = nullptr;
    if (mapa > 0) {
        // The pages move to the new place without a copy; the reservation is replaced.
        p = ::mremap(data_.get(), mapa, n, MREMAP_MAYMOVE | MREMAP_FIXED, cel);
        // A failed move may already have unmapped the reservation, and another thread may
        // have mapped there since: the address range is left alone rather than unmapped.
        if (p == MAP_FAILED) return false;
        (void)data_.release();  // remapped: the old address is no longer ours to unmap
    } else {
        p = ::mmap(cel, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (p == MAP_FAILED) {
            ::munmap(cel, n);
            return false;
        }
    }
    // Asked before the first touch: the bytes copied in below would otherwise fault the
    // first megabytes in 4 KB pages (a thousand faults on every write that outgrew the heap).
    ::madvise(p, n, MADV_HUGEPAGE);
    if (mapa == 0 && size_ > 0) std::memcpy(p, data_.get(), static_cast<size_t>(std::min(size_, pojemnosc)));
    data_ = std::unique_ptr<char[], TZwolnijBufor>(static_cast<char*>(p), TZwolnijBufor{n});
    capacity_ = static_cast<int64_t>(n);
    return true;
}

void TMemoryStream::Przenies(int64_t pojemnosc) {
    // A view (no room of its own) keeps all its bytes in the room it is given.
    pojemnosc = std::max(pojemnosc, size_);
    if (pojemnosc >= kOdMapy && Zmapuj(pojemnosc)) return;
    // Not value-initialised: the bytes past the size are written before they are read.
    std::unique_ptr<char[], TZwolnijBufor> nowe(new char[static_cast<size_t>(pojemnosc)]);
    if (size_ > 0) std::memcpy(nowe.get(), data_.get(), static_cast<size_t>(std::min(size_, pojemnosc)));
    data_ = std::move(nowe);
    capacity_ = pojemnosc;
}

void TMemoryStream::Urosnij(int64_t size) {
    if (size <= capacity_) return;
    // Geometric, so that writing value after value costs no copy per value.
    Przenies(std::max(size, capacity_ + capacity_ / 2));
}

void TMemoryStream::UstawRozmiar(int64_t size) {
    size = std::max<int64_t>(size, 0);
    Urosnij(size);
    if (size > size_) std::memset(data_.get() + size_, 0, static_cast<size_t>(size - size_));
    size_ = size;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    switch (origin) {
        case soBeginning: position_ = offset; break;
        case soCurrent: position_ += offset; break;
        case soEnd: position_ = Size() + offset; break;
    }
    return position_;
}

void TMemoryStream::SetSize(int64_t newSize) {
    if (newSize > capacity_) Przenies(newSize);  // a size asked for is taken exactly
    UstawRozmiar(newSize);
    position_ = std::min(position_, Size());
}

void TMemoryStream::Rezerwuj(int64_t pojemnosc) {
    if (pojemnosc > capacity_) Przenies(pojemnosc);
}

void TMemoryStream::Przytnij() {
    if (capacity_ == size_) return;
    // A mapping already ends on the large page that holds the last byte.
    if (data_ && data_.get_deleter().Mapa > 0 && NaDuzeStrony(size_) == data_.get_deleter().Mapa) return;
    if (size_ == 0) {
        data_.reset();
        capacity_ = 0;
        return;
    }
    Przenies(size_);
}

void TMemoryStream::Clear() {
    data_.reset();
    capacity_ = 0;
    size_ = 0;
    position_ = 0;
}

void TMemoryStream::Pokaz(const char* p, int64_t n) {
    Clear();
    if (!p || n <= 0) return;
    // Never written through: capacity 0 sends every write through a copy of its own first.
    data_ = std::unique_ptr<char[], TZwolnijBufor>(const_cast<char*>(p), TZwolnijBufor{0, true});
    size_ = n;
}

void TMemoryStream::LoadFromStream(TStream& stream) {
    stream.SetPosition(0);
    WczytajZ(stream, stream.Size());
}

void TMemoryStream::WczytajZ(TStream& zrodlo, int64_t count) {
    // Read straight into the room, which the read then fills: nothing is cleared first.
    size_ = 0;
    position_ = 0;
    if (count < 0) throw EReadError(kSReadError);
    Rezerwuj(count);
    zrodlo.ReadBuffer(data_.get(), count);
    size_ = count;
}

void TMemoryStream::SaveToStream(TStream& stream) const { stream.WriteBuffer(data_.get(), size_); }

void TMemoryStream::LoadFromFile(const std::string& fileName) {
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}

void TMemoryStream::SaveToFile(const std::string& fileName) const {
    TFileStream file(fileName, fmCreate);
    SaveToStream(file);
}

// ---- File I/O layer --------------------------------------------------------------------------

int PosixFileIo::Open(const std::string& path, int flags, int mode) {
    int fd;
    do fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    // A folder opens for reading on Linux; as a stream it is a file that cannot be opened.
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

int64_t PosixFileIo::Read(int fd, void* buffer, int64_t count) {
    ssize_t n;
    do n = ::read(fd, buffer, static_cast<size_t>(count));
    while (n < 0 && errno == EINTR);
    return n;
}

int64_t PosixFileIo::Write(int fd, const void* buffer, int64_t count) {
    ssize_t n;
    do n = ::write(fd, buffer, static_cast<size_t>(count));
    while (n < 0 && errno == EINTR);
    return n;
}

int64_t PosixFileIo::Seek(int fd, int64_t offset, int whence) { return ::lseek(fd, offset, whence); }

int PosixFileIo::Truncate(int fd, int64_t size) { return ::ftruncate(fd, size); }

int PosixFileIo::Sync(int fd) { return ::fsync(fd); }

int PosixFileIo::Close(int fd) { return ::close(fd); }

std::optional<std::chrono::system_clock::time_point> PosixFileIo::ModificationTime(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    using namespace std::chrono;
    return system_clock::time_point(
        duration_cast<system_clock::duration>(seconds(st.st_mtim.tv_sec) + nanoseconds(st.st_mtim.tv_nsec)));
}

void PosixFileIo::AdviseSequential(int fd) { ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL); }

int64_t PosixFileIo::ReadAt(int fd, void* buffer, int64_t count, int64_t offset) {
    ssize_t n;
    do n = ::pread(fd, buffer, static_cast<size_t>(count), static_cast<off_t>(offset));
    while (n < 0 && errno == EINTR);
    return n;
}

int64_t PosixFileIo::WriteAt(int fd, const void* buffer, int64_t count, int64_t offset) {
    ssize_t n;
    do n = ::pwrite(fd, buffer, static_cast<size_t>(count), static_cast<off_t>(offset));
    while (n < 0 && errno == EINTR);
    return n;
}

int64_t PosixFileIo::FileSize(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

namespace {

PosixFileIo gPosixIo;
std::atomic<FileIo*> gFileIo{&gPosixIo};

}  // namespace

FileIo& CurrentFileIo() { return *gFileIo.load(); }

FileIo* SetFileIo(FileIo* io) { return gFileIo.exchange(io ? io : &gPosixIo); }

// ---- THandleStream ---------------------------------------------------------------------------

THandleStream::THandleStream(int handle, FileIo* io) : handle_(handle), io_(io ? io : &CurrentFileIo()) {}

// Loops because a read or write may move fewer bytes than asked without being at the end.
int64_t THandleStream::Read(void* buffer, int64_t count) {
    int64_t done = 0;
    while (done < count) {
        const int64_t n = io_->Read(handle_, static_cast<char*>(buffer) + done, count - done);
        if (n <= 0) break;
        done += n;
    }
    return done;
}

int64_t THandleStream::Write(const void* buffer, int64_t count) {
    int64_t done = 0;
    while (done < count) {
        const int64_t n = io_->Write(handle_, static_cast<const char*>(buffer) + done, count - done);
        if (n <= 0) break;
        done += n;
    }
    return done;
}

int64_t THandleStream::Seek(int64_t offset, TSeekOrigin origin) {
    const int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
    const int64_t position = io_->Seek(handle_, offset, whence);
    // Carrying on after a failed seek would read or write at the wrong place.
    if (position < 0) throw EStreamError("Stream seek error");
    return position;
}

void THandleStream::SetSize(int64_t newSize) {
    Seek(newSize, soBeginning);
    if (io_->Truncate(handle_, newSize) != 0) throw EWriteError(kSWriteError);
}

void THandleStream::FlushBuffers() {
    if (io_->Sync(handle_) != 0) throw EWriteError(kSWriteError);
}

std::optional<std::chrono::system_clock::time_point> THandleStream::ModificationTime() const {
    return io_->ModificationTime(handle_);
}

// ---- TFileStream -----------------------------------------------------------------------------

std::string FileErrorMessage(const char* pattern, const std::string& fileName) {
    std::string message = pattern;
    const auto at = message.find("%s");
    if (at != std::string::npos) message.replace(at, 2, FromUtf8(fileName));
    return message;
}

namespace {

int OpenFlags(unsigned mode) {
    if ((mode & 0xFF00) == fmCreate) return O_RDWR | O_CREAT | O_TRUNC;
    switch (mode & 0x3) {
        case fmOpenWrite: return O_WRONLY;
        case fmOpenReadWrite: return O_RDWR;
        default: return O_RDONLY;
    }
}

int OpenHandle(FileIo& io, const std::string& fileName, unsigned mode) {
    const int handle = io.Open(fileName, OpenFlags(mode), 0666);
    if (handle >= 0) return handle;
    if ((mode & 0xFF00) == fmCreate) throw EFCreateError(FileErrorMessage(kSFCreateError, fileName));
    throw EFOpenError(FileErrorMessage(kSFOpenError, fileName));
}

}  // namespace

TFileStream::TFileStream(const std::string& fileName, unsigned mode)
    : THandleStream(-1, &CurrentFileIo()), fileName_(fileName) {
    handle_ = OpenHandle(*io_, fileName, mode);
}

TFileStream::~TFileStream() {
    if (handle_ >= 0) io_->Close(handle_);
}

}  // namespace lurax
