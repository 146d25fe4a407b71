/*
 * Keeps, for each of three kinds, a total beside eight partial factors. The setters turn the
 * 1-based kind into an array row, adjust partials and total together, refresh the overrun flag and
 * then notify through Zmiana. Copying and reading fill the same fields without notice, so the
 * caller has to announce them, as TPozycja::setWspRMS does. Reading and writing must walk the
 * fields in the same order.
 */
#include "engine/Wermat2_Obiekty_WspRMS.h"

#include "core/BlkStream.h"
#include "core/ext_Zaokr.h"
#include "engine/Wermat2_Kontener.h"
#include "engine/Wermat2_Obiekty_Wartosci.h"
#include "engine/Wermat2_Pozycja.h"

#include <cstdio>

namespace lurax {

// The totals have initialisers in the class but the partials have none, so they are filled here. A
// partial of 1 stands for an unused place.
TWspRMS::TWspRMS(TPozycja* pozycja) : TWermatObj("*WSP*"), fPozycja(pozycja) {
    for (auto& rodzaj : fCzesci)
        for (Single& c : rodzaj) c = 1;
}

std::unique_ptr<TWspRMS> TWspRMS::CreateKopia(TPozycja* pozycja, const TWspRMS& z) {
    auto w = std::make_unique<TWspRMS>(pozycja);
    w->Kopiuj(z);
    return w;
}

// The owner and OnChange are not taken over, so the target keeps reporting to its own item.
void TWspRMS::Kopiuj(const TWspRMS& z) {
    for (int r = 0; r < 3; ++r) {
        fWsp[r] = z.fWsp[r];
        fPrzekroczenie[r] = z.fPrzekroczenie[r];
        for (int i = 0; i < kCzesci; ++i) fCzesci[r][i] = z.fCzesci[r][i];
    }
    setFlagi(0);
}

namespace {
// Serves both the kind and the partial's index, so the number in the message may be either.
[[noreturn]] void BladZakresu(int i) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "TWspRMS.Wsp_ - przekroczenie zakresu: %i", i);
    throw EWermatError(buf);
}
}  // namespace

int TWspRMS::Rodzaj(int k) const {
    if (k < 1 || k > 3) BladZakresu(k);
    return k - 1;
}

void TWspRMS::SprawdzCzesc(int i) const {
    if (i < 1 || i > kCzesci) BladZakresu(i);
}

Single TWspRMS::getWsp(int k) const { return fWsp[Rodzaj(k)]; }

Single TWspRMS::getWspX(int k, int i) const {
    SprawdzCzesc(i);
    return fCzesci[Rodzaj(k)][i - 1];
}

// Counts up to the first partial that is exactly 1: 1.2, 0.9, 1, ... gives 2.
int TWspRMS::IloscWsp(int k) const {
    const int r = Rodzaj(k);
    int n = 0;
    while (n < kCzesci && fCzesci[r][n] != 1.0f) ++n;
    return n;
}

bool TWspRMS::Przekroczenie(int k) const { return fPrzekroczenie[Rodzaj(k)]; }

// Sets total and flag together; a total written elsewhere must refresh the flag too, as Wczytaj
// does.
void TWspRMS::UstawSume(int r, Single x) {
    fWsp[r] = x;
    fPrzekroczenie[r] = !MiesciSie(4, x);
}

void TWspRMS::setWsp(int k, Extended x) {
    const int r = Rodzaj(k);
    Single s = static_cast<Single>(x);
    // Rounding comes before the comparison: 1.2004 on a total of 1.2 is no change, so the partials
    // stay and no notice goes out.
    ZaokraglijDoSingle(s, 0.001L);
    if (s == fWsp[r]) return;
    UstawSume(r, s);
    for (Single& c : fCzesci[r]) c = 1;
    Zmiana();
}

void TWspRMS::setWspX(int k, int i, Single x) {
    SprawdzCzesc(i);
    const int r = Rodzaj(k);
    if (fCzesci[r][i - 1] == x) return;
    fCzesci[r][i - 1] = x;
    if (lurax::Rowne(x, 1)) {
        // Closes the gap: with 1.2, 0.9, 1.1, setting the second to 1 leaves 1.2, 1.1 and a total
        // of 1.32.
        for (int j = i - 1; j < kCzesci - 1; ++j) fCzesci[r][j] = fCzesci[r][j + 1];
        fCzesci[r][kCzesci - 1] = 1;
    }
    Extended iloczyn = 1;
    for (Single c : fCzesci[r]) iloczyn *= c;
    Single s = static_cast<Single>(iloczyn);
    ZaokraglijDoSingle(s, 0.001L);
    UstawSume(r, s);
    Zmiana();
}

void TWspRMS::DodajWsp(int k, Extended x) {
    const int r = Rodzaj(k);
    if (lurax::Rowne(x, 1)) return;
    const int n = IloscWsp(k);
    if (n == 0) {
        // A total set directly has no partials, so it becomes the first one: total 1.2 and factor
        // 1.1 give partials 1.2 and 1.1.
        fCzesci[r][0] = fWsp[r];
        fCzesci[r][1] = static_cast<Single>(x);
    } else if (n == kCzesci) {
        // All places are taken, so the last two merge and the product is kept.
        fCzesci[r][6] = fCzesci[r][6] * fCzesci[r][7];
        fCzesci[r][7] = static_cast<Single>(x);
    } else {
        fCzesci[r][n] = static_cast<Single>(x);
    }
    UstawSume(r, static_cast<Single>(static_cast<Extended>(fWsp[r]) * x));
    Zmiana();
}

void TWspRMS::DodajWspRMS(Extended x) {
    for (int k = 1; k <= 3; ++k) DodajWsp(k, x);
}

bool TWspRMS::Rowne(const TWspRMS& inne) const {
    for (int r = 0; r < 3; ++r) {
        if (fWsp[r] != inne.fWsp[r]) return false;
        for (int i = 0; i < kCzesci; ++i)
            if (fCzesci[r][i] != inne.fCzesci[r][i]) return false;
    }
    return true;
}

void TWspRMS::Zmiana() {
    if (fPozycja) fPozycja->Changed(this, kZmianaWartosci, kMaskaEl1do8);
    if (OnChange) OnChange(*this);
}

void TWspRMS::Wczytaj(TStream& stream, int wersja) {
    WczytajNaglowek(stream, wersja);
    TRekordStaly<3 * (1 + kCzesci) * sizeof(Single)> rekord(stream);
    for (int r = 0; r < 3; ++r) {
        fWsp[r] = rekord.Wez<Single>();
        for (Single& c : fCzesci[r]) c = rekord.Wez<Single>();
        // The flag is not stored in the stream and is derived again from the total.
        fPrzekroczenie[r] = !MiesciSie(4, fWsp[r]);
    }
}

void TWspRMS::Zapisz(TStream& stream) const {
    ZapiszNaglowek(stream);
    for (int r = 0; r < 3; ++r) {
        BlkWriteSingle(stream, fWsp[r]);
        for (Single c : fCzesci[r]) BlkWriteSingle(stream, c);
    }
}

void TWspRMS::OpiszPola(void* node, const TOpisCallback& callback) {
    TWermatObj::OpiszPola(node, callback);
    static const char* const nazwy[3] = {"WspR", "WspM", "WspS"};
    static const char* const czesci[3] = {"WspRx[%d]", "WspMx[%d]", "WspSx[%d]"};
    for (int r = 0; r < 3; ++r) callback(node, OpisPolaExt(nazwy[r], fWsp[r]), nullptr);
    char buf[32];
    for (int r = 0; r < 3; ++r)
        for (int i = 1; i <= IloscWsp(r + 1); ++i) {
            std::snprintf(buf, sizeof buf, czesci[r], i);
            callback(node, OpisPolaExt(buf, fCzesci[r][i - 1]), nullptr);
        }
}

}  // namespace lurax
