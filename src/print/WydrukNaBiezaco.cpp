#include "print/WydrukNaBiezaco.h"

#include "engine/ElementyWydruku.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Obiekty_ParamWydruku.h"
#include "engine/WermatMgr.h"
#include "engine/WermatMgr_Uslugi.h"
#include "print/PamiecWydruku.h"
#include "print/Wydruki.h"
#include "print/WydrukiWermat_Fabryka.h"

namespace lurax {

namespace {

// One element built and laid out into `strona`; its page count.
int Element(TWermatMgr& mgr, int e, int pierwsza, const TStronaGotowa& strona) {
    std::unique_ptr<IElementWydruku> el = FabrykaWydrukowWermata().UtworzElement(e);
    TWydruk* w = el ? WydrukElementu(*el) : nullptr;
    if (!w) return 0;
    const bool zWyk = ElementZeZbioremWyk(e);
    el->Ustaw(mgr.getWermat(), {}, {}, zWyk ? mgr.zbiorWyk : nullptr,
              ElementZeZbioremNorm(e) ? mgr.zbiorNorma : nullptr);
    int stron = 0;
    w->OnNextPage = [&](TWydruk&, const std::shared_ptr<const TStronaWydruku>& s) {
        ++stron;
        strona(s);
    };
    TMLineWydruk& d = w->Tekst();
    d.TrzymajStrony = false;
    d.NaBiezaco = true;
    // Numbered before building: the first parts are laid out while the rest is built.
    el->UstawPierwszaStrone(pierwsza);
    el->Przygotuj();
    if (e == kElementMaterialyInw && el->BrakDanych()) return -1;
    el->Odtworz();
    return stron;
}

}  // namespace

std::vector<TElementNaBiezaco> DrukujNaBiezaco(TWermatMgr& mgr, const TStronaGotowa& strona) {
    const TParamWydruku& p = mgr.getWermat().ParamWydruku();
    const std::uint16_t z = p.getZakres();
    std::vector<TElementNaBiezaco> wynik;
    int pierwsza = 1;
    for (int poz = 1; poz <= p.IloscKolejnosci(); ++poz) {
        const int e = p.getKolejnosc(poz);
        if (!ElementWZbiorze(z, e) || e < 1 || e > TWermatMgr::kElementow) continue;
        const int stron = Element(mgr, e, pierwsza, strona);
        OddajPamiecWydruku();  // each element's memory back before the next is built
        if (stron < 0) continue;
        wynik.push_back({e, pierwsza, stron});
        pierwsza += stron;
    }
    return wynik;
}

}  // namespace lurax
