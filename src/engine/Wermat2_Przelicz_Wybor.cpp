// The look-ups a calculation keeps from run to run (see the header).
#include "engine/Wermat2_Przelicz_Wybor.h"

#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Srodki.h"

#include "core/ext_Zaokr.h"

namespace lurax {
namespace {

TWyboryRachunku::TZnak ZnakModelu(const TWermat2& k, std::uint64_t zmiany) {
    TWyboryRachunku::TZnak z;
    z.Struktura = k.LicznikStruktury();
    z.Kolejnosc = k.LicznikCichychZmian();
    z.Zmiany = zmiany;
    z.T = k.JestT();
    return z;
}

// Materials only: on the investor's side the variants marked as the investor's, on the
// contractor's side the variants whose purchase-cost mode makes them the investor's.
void WybierzCeny(const TWermat2& k, std::vector<const TSrCena*>& ceny) {
    ceny.clear();
    const TSrodki& srodki = k.Srodki();
    const bool t = k.JestT();
    for (int i = 1; i <= srodki.GetCount(); ++i) {
        const TSrodek& s = *srodki.Srodek(i);
        if ((s.Typ() & 0x7F) != kTypMaterial) continue;
        if (t) {
            for (int j = 1; j <= s.CenyT().GetCount(); ++j) {
                const TSrCenaT* c = s.CenyT().GetItem(j);
                if (c->WM() == 3 || c->WM() == 4) ceny.push_back(c);
            }
        } else {
            for (int j = 1; j <= s.CenyI().GetCount(); ++j) {
                const TSrCenaI* c = s.CenyI().GetItem(j);
                if (c->MatInw()) ceny.push_back(c);
            }
        }
    }
}

}  // namespace

// A variant's value changes with every calculation; which variants count changes only with
// the notices and counters in the mark, so the sum walks the kept list in the same order as
// a walk over all resources would (the same additions, to the last bit).
Extended TWyboryRachunku::SumaMatInw(const TWermat2& k) {
    const TZnak znak = ZnakModelu(k, fZmianyCen);
    if (!fCenyWazne || !(fZnakCen == znak)) {
        WybierzCeny(k, fCeny);
        fZnakCen = znak;
        fCenyWazne = true;
        ++fWyboryCen;
    }
    Extended suma = 0;
    for (const TSrCena* c : fCeny) suma += c->getWartoscKZ();
    return suma;
}

// A top group's amount is its own or the sum of its subgroups': it follows the groups' own
// amounts and the tree, nothing a calculation changes.
void TWyboryRachunku::KwotyWGrupach(TWermat2& k, bool kwoty[2]) {
    TZnak znak = ZnakModelu(k, fZmianyKwot);
    znak.Podgrupy = k.Grupy().PokoleniePodgrup();
    if (!fKwotyWazne || !(fZnakKwot == znak)) {
        bool w[2] = {false, false};
        TGrupyRO& glowne = k.getGrupyGlowne();
        for (int i = 1; i <= glowne.GetCount(); ++i) {
            const TGrupa& g = *glowne.Grupa(i);
            w[0] = w[0] || Rozne(g.getKwKoszt(), 0);
            w[1] = w[1] || Rozne(g.getKwZysku(), 0);
        }
        fKwoty[0] = w[0];
        fKwoty[1] = w[1];
        // The top groups are known only now (getGrupyGlowne may have rebuilt them).
        znak = ZnakModelu(k, fZmianyKwot);
        znak.Podgrupy = k.Grupy().PokoleniePodgrup();
        fZnakKwot = znak;
        fKwotyWazne = true;
        ++fWyboryKwot;
    }
    kwoty[0] = fKwoty[0];
    kwoty[1] = fKwoty[1];
}

}  // namespace lurax
