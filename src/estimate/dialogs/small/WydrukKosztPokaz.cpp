// The printout of the error and occurrence lists.
#include "estimate/dialogs/small/WydrukKosztPokaz.h"

#include "core/ext_Tekst.h"

namespace lurax {

void TWydrukKosztPokaz::UstawStyle() {
    TWydruk::UstawStyle();
    TStyle& s = Tekst().Style;
    // The lines hold estimate names in the internal letter code: the Baltic set decodes it.
    s.UstawStyl("NORM", 0, "Courier New", 0, 100).SetCharset(186);
    s.UstawStyl("BOLD", 0, "Courier New", 1, 100).SetCharset(186);
}

void TWydrukKosztPokaz::Przygotuj() {
    TWydruk::Przygotuj();
    const std::vector<TLiniaListy> linie = Linie ? Linie() : std::vector<TLiniaListy>{};
    TMLine& korzen = Tekst().Korzen();
    korzen.Wstepne.MoznaDzielic = true;
    const int ostatnia = static_cast<int>(linie.size()) - 1;
    for (int i = 0; i <= ostatnia; ++i) {
        const TLiniaListy& l = linie[static_cast<std::size_t>(i)];
        const char* styl = l.Czerwona ? "BOLD" : "NORM";
        TLinia& w = korzen.NowaLinia();
        w.Styl = styl;
        w.DodajDoLewej(SkrocTekst(l.Tekst, 100), 132, styl);
        DoProgress(i, ostatnia);
        if (Przerwano()) return;
    }
}

}  // namespace lurax
