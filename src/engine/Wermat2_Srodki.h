// Resource uses of an item (`TPozSrodki`). Main thread only.
#pragma once

#include "engine/Wermat2_Obiekty.h"

namespace lurax {

class TPozycja;

class TPozSrodki : public TWermatLista {
public:
    explicit TPozSrodki(TPozycja& pozycja) : TWermatLista("#PSR#", true), fPozycja(pozycja) {}
    const char* ClassName() const override { return "TPozSrodki"; }
    TPozycja& Pozycja() const { return fPozycja; }
    bool PierwszyKjs() const { return false; }

    void Wczytaj(TStream& stream, int wersja);
    void Zapisz(TStream& stream) const;

private:
    TPozycja& fPozycja;
};

}  // namespace lurax
