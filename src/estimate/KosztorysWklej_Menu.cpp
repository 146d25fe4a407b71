// The paste menu: which places a marked kind is offered, which of them the current row
// allows, and their captions in the copy or the move form, for one object or many.
#include "estimate/KosztorysPrzerzut.h"
#include "estimate/KosztorysWklej.h"

#include "core/CpLiteral.h"
#include "engine/Wermat2_Grupa.h"
#include "engine/Wermat2_Pozycja.h"

namespace lurax {

namespace {

// Column number of the mark flag; groups and items are both asked for it, and a row that has it
// set is refused as a place to paste into.
constexpr int kKolumnaZnaku = 3;

// A missing group gives false, so each place that needs a group is disabled when the row has none.
bool Niezaznaczona(const TGrupa* g) { return g && !g->getFlaga(kKolumnaZnaku); }

}  // namespace

TMenuWklejania MenuWklejania(std::uint8_t rodzaj, bool pojedynczy, bool przenies, const TMiejsceWklejania& m) {
    // From here on merged items count as items, so both kinds get the same places and captions.
    if (rodzaj == kPrzerzutScalone) rodzaj = kPrzerzutPozycje;
    const bool grupy = rodzaj == kPrzerzutGrupy, pozycje = rodzaj == kPrzerzutPozycje,
               srodki = rodzaj == kPrzerzutSrodki;
    const TGrupa* g = m.Grupa;
    const TPozycja* p = m.Pozycja;
    // A component lying inside a merged item counts too, not just the merged item itself.
    const bool wScalonej = p && (p->JestScalona() || p->Nadrzedna());
    const bool grupaWolna = Niezaznaczona(g);
    const bool pozycjaWolna = p && !p->getFlaga(kKolumnaZnaku);

    const std::string czasownik = przenies ? "Przenieś "_cp : "Wklej ";
    const std::string tutaj = przenies ? " w to miejsce" : " w tym miejscu";
    const std::string koniec = przenies ? " na koniec" : " na końcu"_cp;
    // A merged item with no components has no end to speak of: one copied item then reads "Wklej
    // pozycję do tej pozycji", otherwise "Wklej pozycję na końcu tej pozycji".
    const std::string koniecPoz = p && p->JestScalona() && p->PozycjeScal().GetCount() == 0 ? " do" : koniec;
    const std::string koniecGr = g && g->Pozycje().GetCount() == 0 ? " do" : koniec;
    // Items go under the singular form even when many are marked; the plural is left for other
    // kinds.
    const std::string grupa = pozycje ? "grupę"_cp : pojedynczy ? "grupę"_cp : "grupy";
    const std::string e = pojedynczy ? "ę"_cp : "e";
    const std::string scalone = "jako pozycj" + e + " scalon" + (pojedynczy ? "ą"_cp : "e");
    const std::string oddzielne = grupy ? "oddzielne pozycje" : pozycje ? "pozycj" + e : "jako pozycj" + e;

    TMenuWklejania menu;
    // Enabled is joined with visible, so the row conditions passed below need not repeat the test
    // of the kind. A hidden entry still gets its caption.
    auto ustaw = [&menu](int tag, bool widoczna, bool wlaczona, std::string opis) {
        menu[tag] = {widoczna, widoczna && wlaczona, std::move(opis)};
    };
    ustaw(kWklejGrTutaj, grupy || pozycje, m.WierszGrupy && grupaWolna, czasownik + "jako " + grupa + tutaj);
    ustaw(kWklejGrKoniec, grupy || pozycje, true, czasownik + "jako " + grupa + " na końcu kosztorysu"_cp);
    // `grupaWolna` must stay first: it proves `g` is not null before the level is read. A group of
    // level 3 can take a subgroup, one of level 4 cannot.
    ustaw(kWklejPodGrupy, grupy || pozycje, grupaWolna && g->getPoziom() < 4,
          czasownik + "jako pod" + grupa + " tej grupy");
    ustaw(kWklejPScTutaj, grupy, m.WierszPozycji && grupaWolna, czasownik + scalone + tutaj);
    ustaw(kWklejPScKonPoz, grupy && wScalonej, pozycjaWolna, czasownik + scalone + koniecPoz + " tej pozycji");
    ustaw(kWklejPScKonGr, grupy, grupaWolna, czasownik + scalone + koniecGr + " tej grupy");
    const bool pozOferowane = grupy || pozycje || srodki;
    ustaw(kWklejPozTutaj, pozOferowane, m.WierszPozycji && grupaWolna, czasownik + oddzielne + tutaj);
    ustaw(kWklejPozKonPoz, pozOferowane && wScalonej, pozycjaWolna, czasownik + oddzielne + koniecPoz + " tej pozycji");
    ustaw(kWklejPozKonGr, pozOferowane, grupaWolna, czasownik + oddzielne + koniecGr + " tej grupy");
    ustaw(kWklejSrodki, srodki, p && p->Typ() == kTypNorma,
          czasownik + "jako nakład"_cp + (pojedynczy ? "" : "y") + " do tej pozycji");
    ustaw(kWklejSkladniki, rodzaj == kPrzerzutSkladniki, p != nullptr, czasownik + "składniki do tej pozycji"_cp);
    return menu;
}

}  // namespace lurax
