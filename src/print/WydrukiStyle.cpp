/*
 * Builds a small calculated estimate that uses the various kinds of printed element, and moves
 * styles from a sheet into print parameters. PrzykladStylu creates the tree from the top down,
 * group, composite item, sub-item, then resources and measurement lines, because each helper works
 * on a parent that already exists, and it calculates last. The parameters filled by
 * ZapiszStyleWParametrach are keyed by style name.
 */
#include "print/WydrukiStyle.h"

#include "core/CpLiteral.h"
#include "core/ext_Kody.h"
#include "engine/Wermat2.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Obiekty_Skladniki.h"
#include "engine/Wermat2_Pozycja.h"
#include "engine/Wermat2_Srodki.h"
#include "print/LineDruk.h"

namespace lurax {
namespace {

TGrupa* Grupa(TWermat2& k, TGrupa* nadrzedna, const std::string& nazwa) {
    TGrupa* g = k.Grupy().DodajNowa();
    g->setNadrzedna(nadrzedna);
    g->setSymbol("01");
    g->setNazwa(NaKodWewn2(nazwa));
    return g;
}

// Fills an item that is already in its list: the number is the list's current count, so the first
// item gets 1. Called before insertion, it would have no such position to take.
TPozycja* Pozycja(TPozycja* p, std::uint8_t typ, const std::string& symbol, const std::string& nazwa) {
    p->setTyp(typ);
    p->setSymbol(symbol);
    p->setNazwa(NaKodWewn2(nazwa));
    p->setSJMnor("020");
    p->setSJM("020");
    p->UstawIlosc("020", true, 1);
    p->setNumer(p->getLista().GetCount());
    return p;
}

void Uzyj(TWermat2& k, TPozycja* p, std::uint8_t typ, Extended norma, Extended cena, const std::string& symbol,
          const std::string& nazwa) {
    TSrodek* s = k.Srodki().ZnajdzLubDodaj(typ, symbol, "020", NaKodWewn2(nazwa));
    TSrCenaT* t = s->CenyT().ZnajdzLubDodaj(false, 0, 0, cena);
    TSrCenaI* i = s->CenyI().ZnajdzLubDodaj(false, false, 0, cena);
    p->Srodki().Dodaj(*s, *t, *i, norma);
}

}  // namespace

std::unique_ptr<TWermat2> PrzykladStylu(const TWermat2* wzor) {
    auto k = std::make_unique<TWermat2>("00101010");
    // Kind and price levels are taken over before any item exists, so the final calculation works
    // with them. A null `wzor` leaves the new estimate's own settings.
    if (wzor) {
        k->setTypKosztorysu(wzor->getTypKosztorysu());
        k->PoziomyCenT().Assign(wzor->PoziomyCenT());
        k->PoziomyCenI().Assign(wzor->PoziomyCenI());
    }
    TNazwyKoszt& n = k->Nazwy();
    n.setPodzialBudObRR(true);
    n.setPole(TNazwyKoszt::kBudowa, NaKodWewn2("- Budowa -"));
    n.setPole(TNazwyKoszt::kObiekt, NaKodWewn2("- Obiekt -"));
    n.setPole(TNazwyKoszt::kRodzajRobot, NaKodWewn2("- RodzajRobot -"));
    TGrupa* g1 = Grupa(*k, nullptr, "Stan surowy budynku");
    TGrupa* g2 = Grupa(*k, g1, "Podgrupa");
    TGrupa* g3 = Grupa(*k, g2, "Kolejna podgrupa");
    TPozycja* scalona =
        Pozycja(g3->Pozycje().DodajNowa(), kTypScalona, "A301-00-00-00-00", "Przykładowa pozycja scalona"_cp);
    TPozycja* p = Pozycja(scalona->PozycjeScal().DodajNowa(), 0, "202-02-02-02-02",
                          "Ławy fundamentowe żelbetowe prostokątne szer do 0,8 m z betonu B-20"_cp);
    Uzyj(*k, p, kTypRobocizna, 2.5L, 18, "", "Robotnik budowlany");
    Uzyj(*k, p, kTypMaterial, 0.3L, 6.5L, "1101010", "Gwoździe budowlane"_cp);
    Uzyj(*k, p, kTypMaterial, 1.02L, 210, "1101020", "Beton żwirowy B-20"_cp);
    Uzyj(*k, p, kTypMaterial, 0.02L, 720, "1101030", "Deski iglaste obrzynane 19-25 mm kl.3"_cp);
    Uzyj(*k, p, kTypSprzet, 0.1L, 95, "0101", "Środek transportowy do 5,0 Mg"_cp);
    TSkladnik* s1 = p->Skladniki().DodajNowy();
    s1->setNazwa(NaKodWewn2("Nazwa składnika"_cp));
    s1->setWzor("2");
    TSkladnik* s2 = p->Skladniki().DodajNowy();
    s2->setNazwa(NaKodWewn2("Nazwa składnika 2"_cp));
    // One measurement line is a bare number, the other an expression with brackets: 585/45 +
    // 56/54, about 14.04.
    s2->setWzor("(12*45+45)/45+(56/54)");
    // Must stay after the last change to the tree, or the amounts would not reflect it.
    k->Przelicz();
    return k;
}

// The list is built on first use and lives to the end of the program, so the returned reference
// stays valid; the views point at literals.
const std::array<std::string_view, 23>& StyleTabel() {
    static const std::array<std::string_view, 23> style = {
        "stRazemOpis",       "stRazem",   "teOgolem",   "teVAT",      "teMatInw",  "tePodsumo", "tePoziom0",
        "tePoziom1",         "tePoziom2", "tePoziom3",  "tePoziom4",  "tePoziom5", "kaGrupa",   "kaPozycja",
        "kaSrodki",          "kaSumy",    "kaSumyRMTS", "kaOpisSumy", "kaKoniec",  "prGrupa",   "prPozycja",
        "prNaglowekSrodkow", "tabela"};
    return style;
}

void ZapiszStyleWParametrach(TStyle& arkusz, TParamWydruku& param) {
    // Starts at 1 because index 0 is the default style.
    for (int i = 1; i < arkusz.Count(); ++i) {
        const TStyl& s = arkusz.Items(i);
        // The colour is stored unsigned here and cast back to signed when
        // TWydrukWermata::UstawStyle applies the stored styles.
        param.setStyl(s.Nazwa, {s.Czcionka, static_cast<std::uint32_t>(s.Kolor), s.Atrybuty});
    }
}

}  // namespace lurax
