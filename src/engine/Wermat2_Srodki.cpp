#include "engine/Wermat2_Srodki.h"

#include "core/BlkStream.h"
#include "engine/Wermat2_Ext.h"

namespace lurax {

void TPozSrodki::Wczytaj(TStream& stream, int wersja) {
    WczytajNaglowek(stream, wersja);
    if (BlkGetInt(stream) != 0) throw EWermatReadError("Nieprawidłowe dane");
}

void TPozSrodki::Zapisz(TStream& stream) const {
    ZapiszNaglowek(stream);
    BlkWriteInt(stream, GetCount());
}

}  // namespace lurax
