/*
 * Gives items new numbers from a start value and a step, over a whole estimate, one group or the
 * tail of a group. PrzenumerujListe handles one list and returns the next free number, which
 * carries the sequence across groups. The overload taking the manager stores a copy first and then
 * runs the same renumbering.
 */
#include "estimate/dialogs/small/KosztPrzenum.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Listy.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/WermatMgr.h"

namespace lurax {

std::int32_t StartPrzenumerowania(TZakresPrzenum zakres, const TPozycja& biezaca) {
    return zakres == TZakresPrzenum::Pozycje ? biezaca.Numer() : 10;
}

std::int32_t PrzenumerujListe(TPozycje& lista, int od, std::int32_t n, std::int32_t krok) {
    for (int i = od; i <= lista.GetCount(); ++i) {
        lista.GetItem(i)->setNumer(n);
        n += krok;
    }
    // Sorting waits until the loop ends, because moving items earlier would change the positions
    // still to be visited.
    lista.Sortuj();
    return n;
}

void PrzenumerujPozycje(TWermat2& k, TZakresPrzenum zakres, TPozycja& biezaca, std::int32_t start, std::int32_t krok) {
    TWermatUpdate zmiana(k);
    switch (zakres) {
        case TZakresPrzenum::Kosztorys: {
            TGrupy& grupy = k.Grupy();
            std::int32_t n = start;
            // With start 10 and step 10, a group of three items takes 10, 20 and 30, and the next
            // group begins at 40.
            for (int i = 1; i <= grupy.GetCount(); ++i) n = PrzenumerujListe(grupy.Grupa(i)->Pozycje(), 1, n, krok);
            grupy.Sortuj();
            break;
        }
        case TZakresPrzenum::Grupa: PrzenumerujListe(biezaca.getLista(), 1, start, krok); break;
        // Items before the current one keep their numbers, so a low start can sort the renumbered
        // ones ahead of them.
        case TZakresPrzenum::Pozycje: PrzenumerujListe(biezaca.getLista(), biezaca.getIndeks(), start, krok); break;
    }
}

void PrzenumerujPozycje(TWermatMgr& mgr, TZakresPrzenum zakres, TPozycja& biezaca, std::int32_t start,
                        std::int32_t krok) {
    mgr.DodajKopie("Przenumerowanie pozycji"_cp);
    PrzenumerujPozycje(mgr.getWermat(), zakres, biezaca, start, krok);
}

}  // namespace lurax
