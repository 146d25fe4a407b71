/*
 * Writes length-prefixed strings and reads back strings, scalars and raw bytes, low byte first. A
 * string starts with a marker that tells how wide its length is; the reader decodes the length
 * from it and passes it to the raw byte read, which checks it against what is left in the stream.
 * A failed read or check throws with the record number held in fRekord at that moment.
 */
#include "print/CzytnikWydruku.h"

#include "core/BlkStream.h"
#include "core/CpLiteral.h"
#include "core/Granice.h"
#include "print/LineDruk.h"

#include <cstring>

namespace lurax {

void WydrukPiszStr(TStream& s, std::string_view tekst) {
    const std::size_t n = tekst.size();
    if (n <= 255) {
        BlkWriteByte(s, znacznik::kStr8);
        BlkWriteByte(s, static_cast<std::uint8_t>(n));
    } else if (n <= 65535) {
        BlkWriteByte(s, znacznik::kStr16);
        BlkWriteWord(s, static_cast<std::uint16_t>(n));
    } else {
        // Longer than the old record can count (attachments holding pictures): other
        // readers refuse the marker cleanly.
        BlkWriteByte(s, znacznik::kStr32);
        BlkWriteInt(s, static_cast<std::int32_t>(n));
    }
    BlkWrite(s, tekst.data(), static_cast<std::int64_t>(n));
}

void TCzytnikWydruku::Blad(int numer) {
    throw EReadFileError("Błąd czytania z pliku ["_cp + std::to_string(numer) + "]");
}

void TCzytnikWydruku::Blad() const { Blad(fRekord); }

std::int64_t TCzytnikWydruku::Zostalo() const { return lurax::Zostalo(fS); }

void TCzytnikWydruku::SprawdzIlosc(std::int64_t n, std::int64_t minimum) const {
    if (!MiesciSie(n, minimum, Zostalo())) Blad();
}

void TCzytnikWydruku::Znacznik(std::uint8_t oczekiwany) {
    // Set before the read, so a stream that ends here is already reported under the expected
    // marker.
    fRekord = oczekiwany;
    if (Bajt() != oczekiwany) Blad();
}

std::uint8_t TCzytnikWydruku::Bajt() {
    std::uint8_t b = 0;
    if (fS.Read(&b, 1) != 1) Blad();
    return b;
}

std::int32_t TCzytnikWydruku::Int() {
    std::uint8_t b[4];
    if (fS.Read(b, 4) != 4) Blad();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                     static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
}

float TCzytnikWydruku::Single() {
    const std::uint32_t u = static_cast<std::uint32_t>(Int());
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

std::string TCzytnikWydruku::Bajty(std::int64_t n) {
    // The length is checked before the string is allocated, so a damaged count raises the record's
    // error instead of requesting a huge buffer.
    if (!MiesciSie(n, 1, Zostalo())) Blad();
    std::string s(static_cast<std::size_t>(n), '\0');
    if (n > 0 && fS.Read(s.data(), n) != n) Blad();
    return s;
}

std::string TCzytnikWydruku::Str() {
    // The number stays set after the return; a caller must set its own record again if later
    // errors are to name it.
    fRekord = znacznik::kNapis;
    std::int64_t n = 0;
    switch (Bajt()) {
        case znacznik::kStr8: n = Bajt(); break;
        case znacznik::kStr16:
            n = Bajt();
            n |= static_cast<std::int64_t>(Bajt()) << 8;
            break;
        case znacznik::kStr32: n = static_cast<std::uint32_t>(Int()); break;
        default: Blad();
    }
    return Bajty(n);
}

}  // namespace lurax
