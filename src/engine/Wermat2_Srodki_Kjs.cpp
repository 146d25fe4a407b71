// One-off equipment costs of a resource: assembly, loading and transport by distance.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Srodki.h"

#include "core/BlkStream.h"
#include "core/ext_Zaokr.h"

namespace lurax {

void TSrKjs::Ustaw(int i, Extended x) {
    if (x == fKwoty[i]) return;
    fKwoty[i] = x;
    fSrodek.Zmiana(kZmianaNormy);
}

// Sends no change notice; UzupelnijZKatalogu sends one after calling it.
void TSrKjs::Zeruj() {
    for (Extended& k : fKwoty) k = 0;
}

void TSrKjs::Assign(const TSrKjs& inny) {
    for (int i = 0; i < 4; ++i) fKwoty[i] = inny.fKwoty[i];
    fSrodek.Zmiana(kZmianaNormy);
}

void TSrKjs::UzupelnijZKatalogu(IZbiorWermata* zbior) {
    // A resource with this symbol keeps its amounts, and no notice goes out.
    if (fSrodek.Symbol() == "00000 ") return;
    Extended pola[4];
    // The fields are copied only when the lookup succeeds; a null or inactive set, or a failed
    // lookup, zeroes all four amounts.
    if (zbior && zbior->Aktywny() && zbior->KosztyJednorazowe(fSrodek.Symbol(), pola))
        for (int i = 0; i < 4; ++i) fKwoty[i] = pola[i];
    else Zeruj();
    fSrodek.Zmiana(kZmianaNormy);
}

// Each amount that differs sends its own notice through Ustaw; equal ones send none.
void TSrKjs::setKwoty(const TKwoty& kwoty) {
    for (int i = 0; i < 4; ++i) Ustaw(i, kwoty[static_cast<std::size_t>(i)]);
}

Extended TSrKjs::Koszt(const TKwoty& kwoty, int km) {
    Extended c = kwoty[0] + kwoty[1] + kwoty[2];
    // The fourth amount is added for each started 5 km beyond the first 10: 10 km adds none, 11 or
    // 15 km one, 16 km two.
    for (long n = static_cast<long>(km) - 10; n > 0; n -= 5) c += kwoty[3];
    ZaokraglijDo(c, 0.01L);
    return c;
}

bool TSrKjs::Puste() const {
    for (Extended k : fKwoty)
        if (Rozne(k, 0)) return false;
    return true;
}

// The amounts must be read in the order Zapisz writes them; no notice is sent.
void TSrKjs::Wczytaj(TStream& stream, int wersja) {
    WczytajNaglowek(stream, wersja);
    for (Extended& k : fKwoty) BlkReadExtended(stream, k);
}

void TSrKjs::Zapisz(TStream& stream) const {
    ZapiszNaglowek(stream);
    for (Extended k : fKwoty) BlkWriteExtended(stream, k);
}

void TSrKjs::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    static const char* const nazwy[4] = {"Montaz ", "Zalad  ", "Transp1", "Transp2"};
    for (int i = 0; i < 4; ++i) callback(node, OpisPolaExt(nazwy[i], fKwoty[i]), nullptr);
}

}  // namespace lurax
