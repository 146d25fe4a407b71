/*
 * Hands out small reads from a buffer, opens files for shared reading and loads a whole file into
 * memory. Read drains the buffer and calls Refill when it is used up; Seek moves only an index
 * while the target is buffered, else it moves the source and drops the buffer. Both depend on one
 * relation: sourcePosition_ minus filled_ is the source offset of the buffer's first byte.
 */
#include "core/BufStream.h"

#include "core/Exceptions.h"

#include <algorithm>
#include <cstring>

#include <fcntl.h>

namespace lurax {

namespace {

[[noreturn]] void RaiseReadOnly() { throw EStreamError("TBufStream is read only"); }

}  // namespace

// ---- TBufStream ------------------------------------------------------------------------------

TBufStream::TBufStream(TStream* source, bool ownsSource)
    : owned_(ownsSource ? source : nullptr),
      source_(source),
      buffer_(new char[kBufferSize]),
      sourcePosition_(source->Position()) {}

TBufStream::TBufStream(std::unique_ptr<TStream> source) : TBufStream(source.release(), true) {}

TBufStream::~TBufStream() = default;

bool TBufStream::Refill() {
    const int64_t got = source_->Read(buffer_.get(), kBufferSize);
    position_ = 0;
    // A negative result counts as nothing read, so filled_ never drops below zero and Read stops
    // as it does at the end of the data.
    filled_ = static_cast<int>(std::max<int64_t>(got, 0));
    sourcePosition_ += filled_;
    return filled_ > 0;
}

int64_t TBufStream::Read(void* buffer, int64_t count) {
    int64_t done = 0;
    while (count > 0) {
        // A short refill does not end the loop, only an empty one does. With 24 bytes left in the
        // buffer, a read of 1500 copies 24, then 1024, then 452 when the refills are full.
        if (position_ == filled_ && !Refill()) break;
        const int n = static_cast<int>(std::min<int64_t>(count, filled_ - position_));
        std::memcpy(static_cast<char*>(buffer) + done, buffer_.get() + position_, static_cast<size_t>(n));
        position_ += n;
        done += n;
        count -= n;
    }
    return done;
}

int64_t TBufStream::Write(const void*, int64_t) { RaiseReadOnly(); }

void TBufStream::SetSize(int64_t) { RaiseReadOnly(); }

int64_t TBufStream::Seek(int64_t offset, TSeekOrigin origin) {
    const int64_t bufferStart = sourcePosition_ - filled_;
    int64_t target;
    switch (origin) {
        case soBeginning: target = offset; break;
        // The source stands ahead of the reader by the unread bytes. With sourcePosition_ 2048,
        // filled_ 1024 and position_ 100, the reader is at 1124.
        case soCurrent: target = bufferStart + position_ + offset; break;
        case soEnd: target = source_->Size() + offset; break;
        default: return 0;
    }
    // The end of the buffered range counts as inside too: the next read refills from there
    // anyway, and asking for the position must not cost a system call.
    if (target >= bufferStart && target <= sourcePosition_) {
        position_ = static_cast<int>(target - bufferStart);
        return target;
    }
    sourcePosition_ = source_->Seek(target, soBeginning);
    // With filled_ at zero the buffer start equals sourcePosition_, so the next read refills from
    // the new place.
    position_ = filled_ = 0;
    return sourcePosition_;
}

// ---- TFileStreamEx ---------------------------------------------------------------------------

namespace {

int OpenShared(FileIo& io, const std::string& fileName, unsigned flags) {
    // Linux never stops others from reading or writing a file we read: the sharing is implied.
    const int handle = io.Open(fileName, O_RDONLY, 0);
    if (handle < 0) throw EFOpenError(FileErrorMessage(kSFOpenError, fileName));
    if (flags & kFileFlagSequentialScan) io.AdviseSequential(handle);
    return handle;
}

}  // namespace

TFileStreamEx::TFileStreamEx(const std::string& fileName, unsigned flags)
    : THandleStream(-1, &CurrentFileIo()), fileName_(fileName) {
    // The open needs io_, which the base sets. If it throws, this class's destructor does not run.
    handle_ = OpenShared(*io_, fileName, flags);
}

TFileStreamEx::~TFileStreamEx() {
    if (handle_ >= 0) io_->Close(handle_);
}

// ---- TBufFileStream --------------------------------------------------------------------------

TBufFileStream::TBufFileStream(const std::string& fileName)
    : TBufStream(std::make_unique<TFileStreamEx>(fileName, kFileFlagSequentialScan)),
      file_(static_cast<TFileStreamEx*>(&Source())) {}

// ---- TPlikWPamieci ---------------------------------------------------------------------------

TPlikWPamieci::TPlikWPamieci(const std::string& fileName) : fileName_(fileName) {
    // A local stream, so the file is closed when the constructor ends, also by an exception.
    TFileStreamEx plik(fileName, kFileFlagSequentialScan);
    czas_ = plik.ModificationTime();
    // The size from the open file, and no seek: the bytes come with one read.
    WczytajZ(plik, plik.Io().FileSize(plik.Handle()));
}

}  // namespace lurax
