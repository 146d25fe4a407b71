// Numbering of the price variants and the unit prices a run keeps by number.
#include "engine/Wermat2_Przelicz_Uzycia.h"

#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Obiekty_Wartosci.h"
#include "engine/Wermat2_Obiekty_PoziomyCen.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Srodki.h"

#include "core/ext_Zaokr.h"

namespace lurax {

TCenaUzycia::TCenaUzycia(Extended cena)
    : Cena(Ograniczona(cena)), BrakCeny(Rowne(Cena, 0)), PrzekroczenieCeny(!MiesciSie(6, Cena)) {}

TStawkiPoziomow::TStawkiPoziomow(const TPoziomyCen& poziomy)
    : StawkaKz(StawkaPoziomow(poziomy, TPoziomyCen::kStawkaKz)),
      Wsp{WspPoziomow(poziomy, 1), WspPoziomow(poziomy, 2), WspPoziomow(poziomy, 3)} {}

const TStawkiPoziomow& TUzyciaRachunku::Stawki(const TPoziomyCen& poziomy, std::uint64_t przebieg) {
    if (przebieg != fPrzebiegStawek || &poziomy != fPoziomyStawek) {
        fStawki = TStawkiPoziomow(poziomy);
        fPrzebiegStawek = przebieg;
        fPoziomyStawek = &poziomy;
    }
    return fStawki;
}

std::uint32_t TUzyciaRachunku::Przygotuj(const TSrodki& srodki) {
    if (fPokolenie != 0) return fPokolenie;
    std::int32_t nr = 1;
    for (int i = 1; i <= srodki.GetCount(); ++i) {
        const TSrodek& s = *srodki.Srodek(i);
        for (int j = 1; j <= s.CenyT().GetCount(); ++j) s.CenyT().GetItem(j)->setNrRachunku(nr++);
        for (int j = 1; j <= s.CenyI().GetCount(); ++j) s.CenyI().GetItem(j)->setNrRachunku(nr++);
    }
    // A new number for every numbering: a use that kept an earlier one looks again.
    fCeny.assign(static_cast<size_t>(nr), TCenaPrzebiegu{});
    if (++fOstatnie == 0) ++fOstatnie;
    fPokolenie = fOstatnie;
    return fPokolenie;
}

const TCenaPrzebiegu* TUzyciaRachunku::Cena(std::int32_t nr, const TSrCena& cena, const Extended wspPoziomow[3],
                                            std::uint64_t przebieg, bool t) {
    if (nr <= 0 || static_cast<size_t>(nr) >= fCeny.size()) return nullptr;
    TCenaPrzebiegu& c = fCeny[static_cast<size_t>(nr)];
    if (c.Przebieg != przebieg) {
        c.Uzycia = TCenaUzycia(cena.getCenaWsp(wspPoziomow, przebieg));
        if (t) c.WM = static_cast<const TSrCenaT&>(cena).WM();
        else c.MatInw = static_cast<const TSrCenaI&>(cena).MatInw();
        c.Przebieg = przebieg;
    }
    return &c;
}

}  // namespace lurax
