// The bounded view through which every block of the estimate container is read, and a
// block copied into memory. The container's frame is in Wermat2_Kontener_Ramka.cpp, its own
// blocks in Wermat2_Kontener_Bloki.cpp.
#include "engine/Wermat2_Kontener.h"

#include "core/Exceptions.h"

#include <algorithm>

namespace lurax {

// ---- TWidokBloku

TWidokBloku::TWidokBloku(TStream& zrodlo, std::int64_t koniec)
    : fZrodlo(zrodlo), fKoniec(koniec), fPozycja(zrodlo.Position()) {
    // A block that ends beyond its parent ends with its parent, and one that ends beyond
    // the stream with the stream (Koniec).
    if (auto* nadrzedny = dynamic_cast<TWidokBloku*>(&zrodlo)) fKoniec = std::min(fKoniec, nadrzedny->fKoniec);
    if (TMemoryStream* pamiec = zrodlo.PamiecOdczytu()) {
        fOdczyt = pamiec;
        fKoniec = std::min(fKoniec, pamiec->Size());
        fKoniecZnany = true;
        fKoniecOdczytu = fKoniec;
    }
}

std::int64_t TWidokBloku::Read(void* buffer, std::int64_t count) {
    const std::int64_t tu = Tu();
    const std::int64_t zostalo = fKoniec - tu;
    if (count > zostalo) count = zostalo;
    if (count <= 0) return 0;
    const std::int64_t n = fZrodlo.Read(buffer, count);
    if (n > 0) fPozycja = tu + n;
    return n;
}

std::int64_t TWidokBloku::Write(const void*, std::int64_t) { throw EWriteError(kSWriteError); }

std::int64_t TWidokBloku::Seek(std::int64_t offset, TSeekOrigin origin) {
    const std::int64_t tu = Tu();
    std::int64_t cel = offset;
    if (origin == soCurrent) cel = tu + offset;
    else if (origin == soEnd) cel = Koniec() + offset;
    if (cel == tu) return tu;
    fPozycja = fZrodlo.Seek(cel, soBeginning);
    return fPozycja;
}

void TWidokBloku::SetSize(std::int64_t) { throw EWriteError(kSWriteError); }

// ---- TBlokWPamieci

TBlokWPamieci::TBlokWPamieci(TStream& blok) : fRodzaj(blok.Kind()) {
    const std::int64_t n = blok.Size() - blok.Position();
    if (n > 0) WczytajZ(blok, n);
}

}  // namespace lurax
