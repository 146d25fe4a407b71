// The printout preview opened from a dialog.
#include "estimate/qt/PodgladWydruku.h"

#include "print/Wydruki.h"
#include "print/qt/estimate/KosztorysWydruki.h"
#include "ui/WindowFactory.h"
#include "ui/uLurForm.h"

namespace lurax {

namespace {
constexpr const char* kPodglad = "TWydrukiPodglad";
}

bool JestPodgladWydruku() { return WindowFactory().Jest(kPodglad); }

TLurForm* PokazPodgladWydruku(TLurForm* okno, std::shared_ptr<TWydruk> wydruk, const std::string& tytul, int odstep,
                              bool szerokoscStrony) {
    const TKlasaOkna* k = WindowFactory().Klasa(kPodglad);
    if (!k || !k->Utworz) return nullptr;
    // An empty mode asks for no page-width zoom.
    TZadanieOkna z(szerokoscStrony ? kPodgladSzerokoscStrony : "");
    z.Tytul = tytul;
    z.Zrodlo = okno;
    // The reference moves into the request, so `wydruk` must not be used below.
    z.Dane = std::move(wydruk);
    TLurForm* p = k->Utworz(z);
    // Only the height changes: `okno` at y 100 with `odstep` 30 puts the preview at y 130, its x
    // kept.
    if (p && okno && odstep >= 0) p->move(p->x(), okno->y() + odstep);
    return p;
}

}  // namespace lurax
