/*
 * Moves one price from a search result into a price object of an estimate, with several points
 * where the user can stop it. PobierzCeneIcb first has SprawdzJednostki compare the units, then
 * takes the candidates from CenyDoWyboruIcb, converts the chosen one and asks for confirmation.
 * The price object is written in the last step alone, so an Abort before that leaves it as it was.
 */
#include "prices/IcbCena.h"

#include "core/units/zbiorJednos.h"
#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "core/ext_Kody.h"
#include "core/ext_Liczby.h"
#include "engine/Wermat2_Srodki.h"

namespace lurax {

namespace {

// "%5.2f": two decimals, at least five characters wide.
std::string Cena52(Extended x) {
    // A four-character result such as 7.50 gets one leading space; text of five or more characters
    // is left whole.
    std::string s = FixStr2(x);
    if (s.size() < 5) s.insert(0, 5 - s.size(), ' ');
    return s;
}

std::string OpisJednostki(const std::string& kod, const std::string& nazwa) {
    return kod + "-" + (nazwa.empty() ? ZKoduWewnEksport(NazwaJednostki(kod)) : nazwa);
}

// False when the units do not fit (the user agreed to take the price as it is).
bool SprawdzJednostki(const TMyIcbRMS& wynik, const std::string& jmSrodka) {
    std::string problem;
    // The unknown symbol is tested first, so the fit is checked only for a result unit that is
    // known.
    if (JednostkaNieznana(wynik.JmKod)) problem = "Nieznany symbol jednostki: \"" + wynik.JmKod + "\" !";
    else if (!JednostkaPasuje(jmSrodka, wynik.JmKod))
        problem = "Niezgodność jednostek: \""_cp + OpisJednostki(wynik.JmKod, wynik.JmNazwa) + "\" > \"" +
                  OpisJednostki(jmSrodka, std::string()) + "\" !";
    if (problem.empty()) return true;
    if (PokazOkienko("UWAGA !", problem + "\rCena zostanie przeniesiona bez przeliczania.", mbQuestion,
                     mbOk | mbAnuluj) != mrOk)
        Abort();
    return false;
}

}  // namespace

// Entry i of both lists belongs to the same price, since dodaj skips a zero in both;
// PobierzCeneIcb relies on this to turn the chosen line into a value.
void CenyDoWyboruIcb(const TMyIcbRMS& wynik, std::vector<std::string>& linie, std::vector<float>& ceny) {
    linie.clear();
    ceny.clear();
    auto dodaj = [&](const std::string& opis, float c) {
        if (c == 0) return;
        linie.push_back(opis + Cena52(c));
        ceny.push_back(c);
    };
    dodaj("Cena producenta: ", wynik.CenaProducenta);
    dodaj("Cena hurtowa:    ", wynik.CenaHurtowa);
    dodaj("Cena końcowa:    "_cp, wynik.CenaKoncowa);
}

void PobierzCeneIcb(const TMyIcbRMS& wynik, TSrCena& cena, const TWyborCenyIcb& wybierz) {
    const std::string jmSrodka = cena.Srodek() ? cena.Srodek()->SJM() : std::string();
    const bool pasuje = SprawdzJednostki(wynik, jmSrodka);

    auto* inwestor = dynamic_cast<TSrCenaI*>(&cena);
    const Extended dotychczasowa = inwestor ? inwestor->getCenaWpisana() : cena.Cena();
    const std::string zKZ = inwestor && inwestor->WliczoneKZ() ? "(z KZ)" : "";

    std::vector<std::string> linie;
    std::vector<float> ceny;
    CenyDoWyboruIcb(wynik, linie, ceny);
    Extended nowa = 0;
    if (ceny.size() >= 2) {
        int i = 0;
        // A missing callback, a cancelled choice and an index outside the list all end here,
        // before ceny is indexed.
        if (!wybierz || !wybierz(linie, i) || i < 0 || i >= static_cast<int>(ceny.size())) Abort();
        nowa = ceny[static_cast<std::size_t>(i)];
    } else if (ceny.size() == 1) {
        nowa = ceny[0];
    }
    // When the user accepted units that do not fit, the number goes on unconverted.
    if (pasuje) nowa = PrzeliczJednostke(wynik.JmKod, jmSrodka, true, nowa);

    if (!OkienkoTakNie("Potwierdź"_cp, "Dotychczasowa cena: " + FixStr2(dotychczasowa) + " " + zKZ +
                                           "\rWybrana teraz cena: " + FixStr2(nowa) + " \rCzy na pewno wymienić ?"_cp))
        Abort();
    if (inwestor) inwestor->setCenaBezKZ(nowa);
    else if (auto* oferta = dynamic_cast<TSrCenaT*>(&cena)) oferta->setCena(nowa);
}

}  // namespace lurax
