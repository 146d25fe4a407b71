// Byte streams: the abstract stream, the memory stream and streams over file handles.
// A stream object belongs to one thread at a time; nothing here is locked. The file I/O
// layer (`FileIo`) is process-wide: swap it only at start or in tests, while no file stream
// is open on another thread.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lurax {

enum TSeekOrigin : int { soBeginning = 0, soCurrent = 1, soEnd = 2 };

// What kind of stream an object is; readers and writers of the estimate ask (display flags
// travel only in memory streams, the change history wants the file behind a file stream).
// FileInMemory is a file read whole into memory: it reads as a file does.
enum class TStreamKind { Memory, File, BufferedFile, FileInMemory, Other };

class TMemoryStream;

class TStream {
public:
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
    virtual ~TStream() = default;

    // Bytes actually read or written; fewer than asked at the end or on failure.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    virtual int64_t Write(const void* buffer, int64_t count) = 0;
    // The new position from the beginning.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

    int64_t Position() { return Seek(0, soCurrent); }
    void SetPosition(int64_t position) { Seek(position, soBeginning); }
    virtual int64_t Size();
    virtual void SetSize(int64_t newSize);

    // All or nothing: a short transfer raises EReadError / EWriteError. On a memory stream
    // they copy straight from and to its memory, and reads of a window onto one straight
    // from that memory (the estimate container moves tens of thousands of small values,
    // and a virtual call for each was a tenth of the time).
    void ReadBuffer(void* buffer, int64_t count);
    void WriteBuffer(const void* buffer, int64_t count);
    // Copies `count` bytes from the source's position; 0 copies the whole source from its start.
    int64_t CopyFrom(TStream& source, int64_t count);

    virtual TStreamKind Kind() const { return TStreamKind::Other; }

    // The memory that reads of this stream may take straight (nullptr for none): a memory
    // stream's own, or that of the memory stream under a window onto it.
    TMemoryStream* PamiecOdczytu() const { return fOdczyt; }
    // The next `count` bytes where they lie, the position moved past them, when reads go
    // straight to memory and the bytes are all there (before the end of a window); nullptr,
    // nothing moved, otherwise. Readers of many small records decode them in place.
    const char* WezWprost(int64_t count);

protected:
    // Set by a memory stream to itself: the transfers above take its direct path.
    TMemoryStream* fPamiec = nullptr;
    // Reads go straight to this memory up to the position `fKoniecOdczytu` (a window onto a
    // memory stream reads its bytes without a virtual call per value, never past its end).
    TMemoryStream* fOdczyt = nullptr;
    int64_t fKoniecOdczytu = INT64_MAX;

private:
    void ReadBufferPrzezRead(void* buffer, int64_t count);
    void WriteBufferPrzezWrite(const void* buffer, int64_t count);
};

// Bytes in memory. The transfers are final: ReadBuffer and WriteBuffer bypass them, so a
// derived stream may change only what it reports (its kind), not how bytes move.
// The memory grows geometrically and is never cleared where bytes are about to be written
// over it: on an estimate of tens of megabytes, zeroing fresh pages first cost more than the
// writing. Only bytes a stream gains without a write (SetSize, a write past the end) are zero.
// Frees a memory stream's buffer, mapped or not (a view's bytes are another owner's).
struct TZwolnijBufor {
    std::size_t Mapa = 0;  // bytes mapped from the system; 0: from new[]
    bool Obce = false;     // a view's: not freed here
    void operator()(char* p) const noexcept;
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() {
        fPamiec = this;
        fOdczyt = this;
    }

    int64_t Read(void* buffer, int64_t count) final;
    int64_t Write(const void* buffer, int64_t count) final;
    int64_t Seek(int64_t offset, TSeekOrigin origin) final;
    int64_t Size() final { return size_; }
    void SetSize(int64_t newSize) override;
    TStreamKind Kind() const override { return TStreamKind::Memory; }

    int64_t Pozycja() const { return position_; }
    char* Memory() { return data_.get(); }
    const char* Memory() const { return data_.get(); }
    // Frees the memory.
    void Clear();
    // Reads `n` bytes at `p` where they lie, which their owner keeps unchanged and alive as
    // long as this stream shows them: nothing is copied and nothing freed with the stream (a
    // preparing thread reads an undo copy so, and can stop at any value). The view has no room
    // of its own: a write or a larger size first copies the bytes into memory of its own.
    void Pokaz(const char* p, int64_t n);
    // Makes room for `pojemnosc` bytes without changing the size or the bytes; a stream kept
    // and refilled (the manager's saves, undo copies) then writes without growing.
    void Rezerwuj(int64_t pojemnosc);
    int64_t Pojemnosc() const { return capacity_; }
    // Gives back the reserve past the size (a kept copy must not hold the room of a larger one).
    void Przytnij();

    void LoadFromStream(TStream& stream);
    // Replaces the content with `count` bytes read from the source's position, straight into
    // the memory (all or nothing: a short source raises EReadError and leaves it empty).
    void WczytajZ(TStream& zrodlo, int64_t count);
    void SaveToStream(TStream& stream) const;
    // File names are UTF-8.
    void LoadFromFile(const std::string& fileName);
    void SaveToFile(const std::string& fileName) const;

    // The direct transfers: false when the bytes are not all there (reading) or the memory
    // must grow first (writing); the caller then takes the general path.
    bool CzytajWprost(void* buffer, int64_t count, int64_t koniec = INT64_MAX) {
        if (position_ < 0 || count < 0 || count > std::min(size_, koniec) - position_) return false;
        if (count == 0) return true;  // an empty buffer may be null, which memcpy may not take
        std::memcpy(buffer, data_.get() + position_, static_cast<size_t>(count));
        position_ += count;
        return true;
    }
    const char* WezWprost(int64_t count, int64_t koniec) {
        if (position_ < 0 || count < 0 || count > std::min(size_, koniec) - position_) return nullptr;
        const char* p = data_.get() + position_;
        position_ += count;
        return p;
    }
    bool PiszWprost(const void* buffer, int64_t count) {
        if (position_ < 0 || position_ > size_ || count < 0 || count > capacity_ - position_) return false;
        if (count == 0) return true;
        std::memcpy(data_.get() + position_, buffer, static_cast<size_t>(count));
        position_ += count;
        if (position_ > size_) size_ = position_;
        return true;
    }

private:
    // Makes the stream `size` bytes long; bytes it gains are zero.
    void UstawRozmiar(int64_t size);
    // Room for at least `size` bytes, growing by at least half again; the bytes are kept.
    void Urosnij(int64_t size);
    void Przenies(int64_t pojemnosc);
    // Large buffers are mapped from the system: growing one remaps its pages instead of
    // copying them into fresh memory. False when the system refuses (the caller copies).
    bool Zmapuj(int64_t pojemnosc);

    // `capacity_` bytes; those past size_ are not the stream's
    std::unique_ptr<char[], TZwolnijBufor> data_;
    int64_t capacity_ = 0;
    int64_t size_ = 0;
    int64_t position_ = 0;
};

inline void TStream::ReadBuffer(void* buffer, int64_t count) {
    if (fOdczyt != nullptr && fOdczyt->CzytajWprost(buffer, count, fKoniecOdczytu)) return;
    ReadBufferPrzezRead(buffer, count);
}

inline const char* TStream::WezWprost(int64_t count) {
    return fOdczyt != nullptr ? fOdczyt->WezWprost(count, fKoniecOdczytu) : nullptr;
}

inline void TStream::WriteBuffer(const void* buffer, int64_t count) {
    if (fPamiec != nullptr && fPamiec->PiszWprost(buffer, count)) return;
    WriteBufferPrzezWrite(buffer, count);
}

// ---- File I/O layer --------------------------------------------------------------------
// Every system call of the file streams goes through one `FileIo`, so a test can simulate a
// full disk, a failing flush or a crash in the middle of a save. The calls follow POSIX: -1
// and errno on failure. Derive from `PosixFileIo` to override only what a test needs.
class FileIo {
public:
    virtual ~FileIo() = default;
    virtual int Open(const std::string& path, int flags, int mode) = 0;
    virtual int64_t Read(int fd, void* buffer, int64_t count) = 0;
    virtual int64_t Write(int fd, const void* buffer, int64_t count) = 0;
    virtual int64_t Seek(int fd, int64_t offset, int whence) = 0;
    virtual int Truncate(int fd, int64_t size) = 0;
    virtual int Sync(int fd) = 0;
    virtual int Close(int fd) = 0;
    // Last modification time of the open file.
    virtual std::optional<std::chrono::system_clock::time_point> ModificationTime(int fd) = 0;
    // A hint that the file will be read from start to end.
    virtual void AdviseSequential(int /*fd*/) {}
    // Positioned transfers and the size of an open file, for the table engine, whose files
    // are read and written in place at record offsets.
    virtual int64_t ReadAt(int fd, void* buffer, int64_t count, int64_t offset) = 0;
    virtual int64_t WriteAt(int fd, const void* buffer, int64_t count, int64_t offset) = 0;
    virtual int64_t FileSize(int fd) = 0;
};

class PosixFileIo : public FileIo {
public:
    int Open(const std::string& path, int flags, int mode) override;
    int64_t Read(int fd, void* buffer, int64_t count) override;
    int64_t Write(int fd, const void* buffer, int64_t count) override;
    int64_t Seek(int fd, int64_t offset, int whence) override;
    int Truncate(int fd, int64_t size) override;
    int Sync(int fd) override;
    int Close(int fd) override;
    std::optional<std::chrono::system_clock::time_point> ModificationTime(int fd) override;
    void AdviseSequential(int fd) override;
    int64_t ReadAt(int fd, void* buffer, int64_t count, int64_t offset) override;
    int64_t WriteAt(int fd, const void* buffer, int64_t count, int64_t offset) override;
    int64_t FileSize(int fd) override;
};

// The layer new file streams use (a stream keeps the layer it was opened with).
FileIo& CurrentFileIo();
// Installs `io` (nullptr: the POSIX default) and returns the previous layer.
FileIo* SetFileIo(FileIo* io);

// Installs a layer for the lifetime of a scope (tests).
class ScopedFileIo {
public:
    explicit ScopedFileIo(FileIo& io) : previous_(SetFileIo(&io)) {}
    ~ScopedFileIo() { SetFileIo(previous_); }
    ScopedFileIo(const ScopedFileIo&) = delete;
    ScopedFileIo& operator=(const ScopedFileIo&) = delete;

private:
    FileIo* previous_;
};

// ---- Streams over file handles ------------------------------------------------------------

// Open modes: one access mode, optionally or-ed with a share mode. `fmCreate` creates the
// file or empties an existing one and opens it for reading and writing.
inline constexpr unsigned fmOpenRead = 0x0000;
inline constexpr unsigned fmOpenWrite = 0x0001;
inline constexpr unsigned fmOpenReadWrite = 0x0002;
inline constexpr unsigned fmCreate = 0xFF00;
// Share modes are accepted for the callers' sake; Linux has no mandatory share locks, so
// they do not restrict other programs.
inline constexpr unsigned fmShareCompat = 0x0000;
inline constexpr unsigned fmShareExclusive = 0x0010;
inline constexpr unsigned fmShareDenyWrite = 0x0020;
inline constexpr unsigned fmShareDenyRead = 0x0030;
inline constexpr unsigned fmShareDenyNone = 0x0040;

// A stream over a file handle it does not own.
class THandleStream : public TStream {
public:
    explicit THandleStream(int handle, FileIo* io = nullptr);

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t newSize) override;
    TStreamKind Kind() const override { return TStreamKind::File; }

    int Handle() const { return handle_; }
    FileIo& Io() const { return *io_; }
    // Writes the file's data through to the disk; a failure raises EWriteError.
    void FlushBuffers();
    std::optional<std::chrono::system_clock::time_point> ModificationTime() const;

protected:
    int handle_;
    FileIo* io_;
};

// A stream over a file it opens by name and closes when destroyed.
class TFileStream : public THandleStream {
public:
    // Raises EFCreateError "Cannot create file %s" or EFOpenError "Cannot open file %s".
    TFileStream(const std::string& fileName, unsigned mode);
    ~TFileStream() override;

    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
};

// The message of a file error: the pattern with the (UTF-8) file name in cp1250.
std::string FileErrorMessage(const char* pattern, const std::string& fileName);

}  // namespace lurax
