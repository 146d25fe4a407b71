// The record stream of printout files and style sheets: the strings and scalars it is made
// of, and the reader's state (the file's version, the position scale, the nesting depth).
// Every read is bounded by the bytes left in the stream; a short or damaged record raises
// EReadFileError "Błąd czytania z pliku [n]" with the number of the record being read.
// Any thread, one stream per thread.
#pragma once

#include "core/Classes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lurax {

// Record markers.
namespace znacznik {
inline constexpr std::uint8_t kStyl = 0x01, kBlok = 0x03, kLinie = 0x04, kLinia = 0x05, kPole = 0x06, kPodbloki = 0x0C,
                              kKoniecBloku = 0x0F, kStr8 = 0x65, kStr16 = 0x66, kStr32 = 0x67, kNapis = 101;
}

inline constexpr int kWersjaWydruku = 7;
// Blocks nest a few levels in every printout; a deeper chain is a damaged or hostile file.
inline constexpr int kMaksZaglebienie = 64;

void WydrukPiszStr(TStream& s, std::string_view tekst);

class TCzytnikWydruku {
public:
    explicit TCzytnikWydruku(TStream& s) : fS(s) {}

    int Wersja = kWersjaWydruku;
    float Skala = 1.0f;  // current printout scale / the file's resolution
    int Zaglebienie = 0;

    // Raises the record's error unless the next byte is the marker; the marker's number
    // becomes the record reported by the reads that follow.
    void Znacznik(std::uint8_t oczekiwany);
    void Rekord(int numer) { fRekord = numer; }
    int Rekord() const { return fRekord; }
    [[noreturn]] void Blad() const;
    [[noreturn]] static void Blad(int numer);

    std::uint8_t Bajt();
    bool Bool() { return Bajt() != 0; }
    std::int32_t Int();
    float Single();
    std::string Str();
    std::string Bajty(std::int64_t n);
    // Bytes left after the position.
    std::int64_t Zostalo() const;
    // Raises the record's error unless 0 <= n and n records of at least `minimum` bytes fit.
    void SprawdzIlosc(std::int64_t n, std::int64_t minimum) const;
    TStream& Strumien() { return fS; }

private:
    TStream& fS;
    int fRekord = 0;
};

}  // namespace lurax
