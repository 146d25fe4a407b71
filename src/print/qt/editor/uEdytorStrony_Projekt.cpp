// The page editor's designer tools (Ctrl+F12): default labels, removing every block, one font
// for every block and loading another template's body.
#include "print/qt/editor/uEdytorStrony_Projekt.h"

#include "core/CpLiteral.h"
#include "core/Prompter.h"
#include "print/BlokiDanych.h"
#include "print/EdytorStrony.h"
#include "print/Szablony_Types.h"
#include "print/Wermat2_Szablony.h"
#include "ui/bajery.h"

#include <array>

namespace lurax {

void TEdytorStronyProjekt::Wlacz() {
    if (wlaczony_) return;
    wlaczony_ = true;
    okno_.PokazNarzedzia();
}

void TEdytorStronyProjekt::Domyslne() {
    recSzablon& szablon = okno_.SzablonProjektu();
    SzablonDomyslny(szablon);
    okno_.UstawMaski(MaskaPoziomowSzablonu(szablon), MaskaWartosciSzablonu(szablon));
    okno_.PrzebudujStrone();
}

void TEdytorStronyProjekt::WyczyscBloki() { okno_.UsunBlokiStrony(); }

void TEdytorStronyProjekt::WspolnaCzcionka(const std::string& nazwa) {
    okno_.CzcionkaPaska(nazwa);
    TBlokiDanych& bloki = okno_.BlokiProjektu();
    for (int i = 0; i < bloki.Ilosc(); ++i) {
        recBlok& b = bloki.Blok(i);
        b.CzcionkaOpisu.Nazwa = nazwa;
        b.CzcionkaWartosci.Nazwa = nazwa;
    }
    okno_.PrzebudujStrone();
}

void TEdytorStronyProjekt::WczytajWzorzec() {
    // Every item a _cp literal: Debian's clang 14 crashes on a braced list of strings that
    // starts with a plain literal and goes on with _cp ones.
    const std::vector<std::string> zestawy = {
        "Wzorce systemowe (WYDRSYS.DBF)"_cp, "Wzorce użytkownika (WYDRUKI.DBF)"_cp, "Wzorce z bieżącego kosztorysu"_cp};
    static constexpr std::array<std::string_view, 3> kTytuly = {"Wzorce systemowe", "Wzorce użytkownika"_cpv,
                                                                "Wzorce z kosztorysu"};
    for (;;) {
        int z = 0;
        if (!okno_.WybierzWzorzec("Zestawy wzorców"_cp, "Wybierz zestaw:", zestawy, z) || z < 0 || z > 2) return;
        TWermatSzablony& zbior = z == 0 ? SzablonySystemowe() : z == 1 ? SzablonyUzytkownika() : okno_.ZbiorProjektu();
        const std::string tytul(kTytuly[static_cast<std::size_t>(z)]);
        if (zbior.GetCount() == 0) {
            OkienkoInfo(tytul, "Brak wzorców w zestawie"_cp);
            continue;
        }
        std::vector<std::string> linie;
        for (int i = 1; i <= zbior.GetCount(); ++i) linie.push_back(OpisSzablonu(zbior.GetItem(i)));
        int t = 0;
        if (!okno_.WybierzWzorzec(tytul, "Wybierz wzorzec:", linie, t) || t < 0 || t >= zbior.GetCount()) continue;
        // Only the body is taken: the template keeps its keys.
        const recSzablon& wzor = zbior.GetItem(t + 1);
        recSzablon& szablon = okno_.SzablonProjektu();
        const std::uint8_t typ = szablon.Typ;
        const bool przedmiar = szablon.Przedmiar, tradycyjny = szablon.Tradycyjny, wlasny = szablon.Wlasny;
        KopiujSzablon(wzor, szablon);
        szablon.Typ = typ, szablon.Przedmiar = przedmiar, szablon.Tradycyjny = tradycyjny, szablon.Wlasny = wlasny;
        okno_.PoWczytaniuWzorca();
        return;
    }
}

}  // namespace lurax
