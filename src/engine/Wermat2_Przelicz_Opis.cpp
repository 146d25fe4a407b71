// The totals of a calculated estimate as text lines, for checking a calculation from the
// command line: one value per line for the estimate, one line per group.
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Przelicz.h"
#include "engine/Wermat2_Wartosci.h"

#include "core/ext_Liczby.h"

namespace lurax {
namespace {

const char* const kSkladniki[TWartosci::kPola] = {"R", "M", "Kz", "S", "Ko", "Z", "Razem"};

std::string Kwota(Extended x) { return FixStr(2, x); }

}  // namespace

std::vector<std::string> OpisWartosciKosztorysu(TWermat2& k) {
    k.Przelicz();
    const TWartosciKosztorys& w = k.Wartosci();
    std::vector<std::string> linie;
    auto linia = [&](const std::string& nazwa, Extended x) { linie.push_back(nazwa + "\t" + Kwota(x)); };
    for (int i = 0; i < TWartosci::kPola; ++i) linia(kSkladniki[i], w.WartosciWszystkie().Kwota(i));
    linia("KwotaKosztow", w.WartoscKwotaKosztow);
    linia("KwotaZysku", w.WartoscKwotaZysku);
    linia("Doplata", w.WartoscDoplaty);
    linia("Netto", w.WartoscKosztNetto);
    linia("VAT", w.WartoscVAT);
    linia("Brutto", w.WartoscKosztBrutto);
    linia("MatInw", w.WartoscMatInw);
    // A group's line: its full symbol and name, then its sums with subgroups: the ordinary
    // items' components, the labour surcharge and the total of all items.
    for (int i = 1; i <= k.Grupy().GetCount(); ++i) {
        const TGrupa& g = *k.Grupy().Grupa(i);
        const TWartosciGrupa& wg = g.Wartosci();
        std::string t = "Grupa " + g.getSymbolPelny() + " " + g.getNazwa();
        for (int j = 0; j < TWartosci::kPola - 1; ++j)
            t += std::string("\t") + kSkladniki[j] + " " + Kwota(wg.WartosciPozZwykle().Kwota(j));
        t += "\tDoplataR " + Kwota(wg.WartosciDoplataR().Ogolem);
        t += "\tRazem " + Kwota(wg.WartosciPozRazem().Ogolem);
        linie.push_back(t);
    }
    return linie;
}

}  // namespace lurax
