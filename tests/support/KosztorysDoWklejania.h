// A small estimate built through the engine's API for the tests that turn marked estimate
// objects into catalogue entries: groups with reference units, items of any kind, and
// resource uses of given symbols, units and names. Names are given in code page 1250 and
// kept, as the estimate keeps them, in the internal letter code.
#pragma once

#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"

#include <string>

namespace lurax::test {

struct KosztorysDoWklejania {
    TWermat2 k;
    // Titled "Dom", reference unit 10 pieces.
    KosztorysDoWklejania() {
        k.setTypJednostek(0);
        k.Nazwy().setPodzialBudObRR(false);
        k.Nazwy().setPole(TNazwyKoszt::kProstaNazwa, "Dom");
        k.JednOdnies().setSJM("020");
        k.JednOdnies().setIlosc(10);
    }
    // A group named (and numbered) `nazwa` whose reference is `odniesienie` pieces.
    TGrupa* Grupa(const std::string& nazwa, Extended odniesienie, TGrupa* nadrzedna = nullptr) {
        TGrupa* g = k.Grupy().DodajNowa();
        g->setNadrzedna(nadrzedna);
        g->setSymbol(nazwa);
        g->setNazwa(NaKodWewn(nazwa));
        g->JednOdnies().setSJM("020");
        g->JednOdnies().setIlosc(odniesienie);
        return g;
    }
    // An item in pieces.
    static TPozycja* Pozycja(TPozycje& lista, std::uint8_t typ, const std::string& symbol, const std::string& nazwa,
                             Extended ilosc) {
        TPozycja* p = lista.DodajNowa();
        p->setTyp(typ);
        p->setSymbol(symbol);
        p->setNazwa(NaKodWewn(nazwa));
        p->setSJMnor("020");
        p->setSJM("020");
        p->UstawIlosc("020", true, ilosc);
        return p;
    }
    TPozSrodek* Uzyj(TPozycja* p, std::uint8_t typ, const std::string& symbol, const std::string& jm,
                     const std::string& nazwa, Extended norma) {
        TSrodek* s = k.Srodki().ZnajdzLubDodaj(typ, symbol, jm, NaKodWewn(nazwa));
        return p->Srodki().Dodaj(*s, *s->CenyT().ZnajdzLubDodaj(false, 0, 0, 1),
                                 *s->CenyI().ZnajdzLubDodaj(false, false, 0, 1), norma);
    }
};

}  // namespace lurax::test
