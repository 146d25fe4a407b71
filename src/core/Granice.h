// Counts and lengths read from outside input, checked against the bytes that remain before
// anything is allocated for them. Every reader of files and answers (block streams, ATH,
// dBASE, RTF, printout files, XML tables, first-generation estimates) asks here, so a lie in
// a header (a length of 2^31, a negative count, an end beyond the file) is refused before
// memory is taken for it, whatever the reader's own error is.
//
// Any thread.
#pragma once

#include "core/Classes.h"
#include "core/Exceptions.h"

#include <cstdint>

namespace lurax {

// True when `ile` elements of at least `bajtow` bytes each can lie in `zostalo` bytes.
constexpr bool MiesciSie(std::int64_t ile, std::int64_t bajtow, std::int64_t zostalo) noexcept {
    if (ile < 0 || bajtow < 0 || zostalo < 0) return false;
    return ile == 0 || bajtow == 0 || ile <= zostalo / bajtow;
}

// The bytes between the stream's position and its end (0 at or past the end).
inline std::int64_t Zostalo(TStream& stream) {
    const std::int64_t pozycja = stream.Position();
    const std::int64_t rozmiar = stream.Size();
    return pozycja < 0 || pozycja >= rozmiar ? 0 : rozmiar - pozycja;
}

// Raises the stream's read error (EReadError "Stream read error") unless `ile` elements of at
// least `bajtow` bytes each fit in what is left of the stream.
inline void WymagajMiejsca(TStream& stream, std::int64_t ile, std::int64_t bajtow = 1) {
    if (!MiesciSie(ile, bajtow, Zostalo(stream))) throw EReadError(kSReadError);
}

}  // namespace lurax
