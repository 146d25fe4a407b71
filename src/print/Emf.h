// Enhanced metafiles, the form in which a printout file stores its pictures: a writer that
// turns our display lists into a small subset of records, a reader that plays the records a
// text-and-picture recording holds back into a display list, and the record names for the log.
// Any thread; nothing here is shared.
#pragma once

#include "print/Obraz.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace lurax {

class TCzytnikWydruku;

std::string ZapiszEmf(const TObraz& obraz);
// Records it cannot play are skipped and logged; the bytes must have passed `SprawdzEmf`.
std::shared_ptr<TObraz> CzytajEmf(std::string_view bajty);
// True when the header (type 1, " EMF", nBytes) and every record's size hold together.
bool SprawdzEmf(std::string_view bajty);
// Reads one picture (its header gives the length) from a printout record stream, checked;
// damage raises the field record's error.
std::string CzytajBajtyEmf(TCzytnikWydruku& c);
// "EMR_HEADER", ... for the log; "?" for a type it does not know.
std::string NazwaRekorduEmf(std::uint32_t typ);

}  // namespace lurax
