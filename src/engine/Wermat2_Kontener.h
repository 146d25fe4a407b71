// The estimate container: what the frame of a stored estimate shares between its writer and
// its reader (Wermat2_Kontener*.cpp), and the bounded view through which every block is read.
// The container's entry points are methods of `TWermat2` (Wermat2.h).
//
// Main thread only, like the whole estimate model (the view itself belongs to the thread
// that reads).
#pragma once

#include "core/Classes.h"
#include "core/Types.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace lurax {

inline constexpr std::string_view kNazwaKontenera = "Wermat";
inline constexpr int kWersjaKontenera = 10;

// A read-only window on a source stream that ends at `koniec` (an absolute position of the
// source). Positions stay those of the source, so block ends and item references read
// inside the window mean what they mean outside; a read past the window's end comes back
// short, which makes the all-or-nothing reads raise the read error instead of taking the
// bytes of the next block. Sizes are the window's end, so lengths and counts checked
// against the bytes that remain are checked against the block. The source keeps its kind
// (the display flags travel or not as in the source).
class TWidokBloku : public TStream {
public:
    TWidokBloku(TStream& zrodlo, std::int64_t koniec);

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() override { return Koniec(); }
    void SetSize(std::int64_t newSize) override;
    TStreamKind Kind() const override { return fZrodlo.Kind(); }

    TStream& Zrodlo() const { return fZrodlo; }

private:
    // Over memory the position is the memory's: reads of this window and of windows inside
    // it go straight there and move only that.
    std::int64_t Tu() const { return fOdczyt ? fOdczyt->Pozycja() : fPozycja; }

    // The end, held to the source's size the first time a size is asked: a damaged end
    // (2^31) must not size what is read into memory, and asking a file for its size costs
    // system calls, so the views that only read never ask.
    std::int64_t Koniec() {
        if (!fKoniecZnany) {
            fKoniec = std::min(fKoniec, fZrodlo.Size());
            fKoniecZnany = true;
        }
        return fKoniec;
    }

    TStream& fZrodlo;
    std::int64_t fKoniec;
    std::int64_t fPozycja;
    bool fKoniecZnany = false;
};

// The rest of a block copied into memory once, for the flat blocks that hold a value or a
// few per item (overhead sets, per-item texts): each value then comes straight from memory
// instead of through the window and its source. Only for blocks without nested blocks and
// without offsets into the source, since positions here start at 0. A short block still
// ends where it ended, and the kind stays the source's (the display flags travel alike).
class TBlokWPamieci : public TMemoryStream {
public:
    explicit TBlokWPamieci(TStream& blok);
    TStreamKind Kind() const override { return fRodzaj; }

private:
    TStreamKind fRodzaj;
};

// A fixed-length run of values read in one transfer and decoded from its bytes: records
// of many small values (a use, the coefficients of an item) otherwise cost a call and a
// bounds check per value. A short stream raises the read error before any value is taken.
template <std::size_t N>
class TRekordStaly {
public:
    explicit TRekordStaly(TStream& stream) { stream.ReadBuffer(fBajty, N); }

    template <typename T>
    T Wez() {
        static_assert(std::is_trivially_copyable_v<T>);
        T x;
        Kopiuj(&x, sizeof x);
        return x;
    }
    Extended WezExtended() {
        Extended x{};
        Kopiuj(&x, 10);
        return x;
    }
    // Straight into the amount that keeps it: through a value, the ten bytes are written
    // over a zero and loaded back as one 80-bit value, a load that spans several stores and
    // so waits for them to reach the cache, on every amount read. The field's bytes past
    // the ten are left as they are.
    void WezExtended(Extended& cel) { Kopiuj(&cel, 10); }
    bool WezBool() { return Wez<std::uint8_t>() != 0; }

private:
    void Kopiuj(void* cel, std::size_t n) {
        std::memcpy(cel, fBajty + fTu, n);
        fTu += n;
    }
    char fBajty[N];
    std::size_t fTu = 0;
};

}  // namespace lurax
