// Excavation data of composite elements.
#include "knr/KnrNScalWykop.h"

#include "core/Exceptions.h"
#include "core/ext_Liczby.h"
#include "core/ext_Tekst.h"
#include "core/ext_Wzor.h"
#include "engine/Wermat2_Obiekty_Skladniki.h"

#include <cstdio>

namespace lurax {

std::string TRekordNorBNS::Tekst(std::string_view pole) { return Pole(w_, std::string(pole)); }

Extended TRekordNorBNS::Liczba(std::string_view pole) { return PoleLiczba(w_, std::string(pole)); }

// w_ is a reference, so the write lands in the caller's row, which must outlive this object.
void TRekordNorBNS::UstawTekst(std::string_view pole, const std::string& wartosc) { w_[std::string(pole)] = wartosc; }

void TRekordNorBNS::UstawLiczbe(std::string_view pole, Extended wartosc) {
    // The table keeps two decimals.
    char buf[32];
    // A value of 1.239 is stored as "1.24", so reading the field back gives the rounded number.
    std::snprintf(buf, sizeof buf, "%.2Lf", wartosc);
    w_[std::string(pole)] = buf;
}

std::string PodstawZmienneWykopu(const std::string& wzor, const TDaneNorB& dane) {
    // Declared outside the lambda because a pointer to it is returned; the next lookup that
    // matches overwrites it.
    std::string bufor;
    return PodstawZmienne(wzor, [&](std::string_view nazwa) -> const std::string* {
        for (int k = TDaneNorB::kD; k <= TDaneNorB::kP; ++k) {
            if (dane.NazwaZmiennej(k) != nazwa) continue;
            bufor = FixStr2(dane.getZmienna(k));
            return &bufor;
        }
        return nullptr;
    });
}

Extended PoliczWzorWykopu(const std::string& wzor, const TDaneNorB& dane, bool cicho) {
    try {
        // Substitution runs inside the try as well, so with cicho an Exception from either step
        // gives 0; other exception types pass through.
        return ObliczWzor(PodstawZmienneWykopu(wzor, dane));
    } catch (const Exception&) {
        if (cicho) return 0;
        throw;
    }
}

}  // namespace lurax
