// Buffered read-only streams for readers that issue many small reads and seeks (the estimate
// reader): a 1024-byte buffer over any source stream, a shared-read file stream, the
// buffered file stream that combines them, and a file read whole into memory. A stream
// object belongs to one thread at a time.
#pragma once

#include "core/Classes.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace lurax {

// Reads its source through a 1024-byte buffer; seeks within the buffered bytes do not touch
// the source. Read-only: Write and SetSize raise EStreamError "TBufStream is read only".
// The source must not be moved by anyone else while this stream reads it.
class TBufStream : public TStream {
public:
    static constexpr int kBufferSize = 1024;

    // With `ownsSource` the source is freed with this stream.
    TBufStream(TStream* source, bool ownsSource);
    explicit TBufStream(std::unique_ptr<TStream> source);
    ~TBufStream() override;

    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void* buffer, int64_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return source_->Size(); }
    void SetSize(int64_t newSize) override;

    TStream& Source() { return *source_; }

private:
    bool Refill();

    std::unique_ptr<TStream> owned_;  // the source when owned
    TStream* source_;
    std::unique_ptr<char[]> buffer_;
    int position_ = 0;        // next byte of the buffer to hand out
    int filled_ = 0;          // bytes in the buffer
    int64_t sourcePosition_;  // the source's position: just after the buffered bytes
};

// Extra open flags of TFileStreamEx.
inline constexpr unsigned kFileFlagSequentialScan = 0x08000000;

// An existing file opened for reading while other programs may still read and write it.
// Raises EFOpenError "Cannot open file %s" when the file cannot be opened.
class TFileStreamEx : public THandleStream {
public:
    TFileStreamEx(const std::string& fileName, unsigned flags);
    ~TFileStreamEx() override;

    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
};

// The estimate reader's stream: a buffered read-only stream over a sequential-scan file.
class TBufFileStream : public TBufStream {
public:
    explicit TBufFileStream(const std::string& fileName);

    TStreamKind Kind() const override { return TStreamKind::BufferedFile; }
    // The file underneath, for its handle and modification time.
    TFileStreamEx& FileStream() { return *file_; }
    int Handle() const { return file_->Handle(); }

private:
    TFileStreamEx* file_;  // owned by the base
};

// A whole file read into memory with one read, for readers that walk all of it (the estimate
// reader): their many small reads and seeks are then copies from memory, not system calls.
// It reads as a file does (no display flags, the file's date for the change history); the
// file is closed once read. Raises EFOpenError "Cannot open file %s" when the file cannot be
// opened and EReadError when it cannot be read whole.
class TPlikWPamieci : public TMemoryStream {
public:
    explicit TPlikWPamieci(const std::string& fileName);

    TStreamKind Kind() const override { return TStreamKind::FileInMemory; }
    const std::string& FileName() const { return fileName_; }
    // The file's modification time when it was read.
    std::optional<std::chrono::system_clock::time_point> ModificationTime() const { return czas_; }

private:
    std::string fileName_;
    std::optional<std::chrono::system_clock::time_point> czas_;
};

}  // namespace lurax
